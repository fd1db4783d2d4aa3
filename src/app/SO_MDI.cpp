#include "app/SO_MDI.h"

#include <algorithm>
#include <utility>

#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"
#include "app/frm_connect.h"
#include "app/mdu_ftp_ver.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/navigation.h"
#include "platform/profile/ini_file.h"

namespace {

constexpr const char* kConnectSection = "接続確認";
constexpr const char* kConnectKey = "接続";

}  // namespace

SO_MDI::SO_MDI(MdiFrame& frame) : frame_(frame), fileList_(std::make_unique<SO_FILE>()) {
    fileList_->onFileOpened = [this] { OpenMenu(); };
    fileList_->onExitRequested = [this] { RequestClose(1); };
    fileList_->onMainWindowReset = [this] {
        const MduWnd::FormPlace now = frame_.place();
        frame_.showAt({0, 0, now.Width, now.Height});
        frame_.showMaximized();
    };
    // The list's own close box closes the main window (which asks first), rather than leaving an
    // empty frame behind.
    auto previous = fileList_->onQueryUnload;
    fileList_->onQueryUnload = [this, previous](bool& cancel, int mode) {
        if (previous) previous(cancel, mode);
        if (cancel || mode != 0 || closing_ || closed_) return;
        cancel = true;
        RequestClose(0);
    };
}

void SO_MDI::OpenMenu() {
    if (closing_ || closed_) return;
    // The previous menu was unloaded before the list came back; nothing of it runs any more.
    if (menu_) removeChild(*menu_);
    menu_ = std::make_unique<SO_MENU1>();
    menu_->onReturnToFileList = [this] {
        if (menu_) removeChild(*menu_);
        if (!closing_ && !closed_) fileList_->Show();
    };
    addChild(*menu_);
    menu_->Show();
}

SO_MDI::~SO_MDI() = default;

SO_FILE& SO_MDI::fileList() { return *fileList_; }

std::string SO_MDI::ConnectIniPath() {
    return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Connect.ini";
}

void SO_MDI::placeFrame(int maximise) {
    // The frame opens maximised until it has a place of its own (other windows may have saved
    // theirs before it first closed).
    if (maximise != 0 || !QvGlobal::FileExists(MduWnd::WindowPosIniPath()) ||
        profile::readSavedWindow(MduWnd::WindowPosIniPath(), kName).state.empty()) {
        frame_.showMaximized();
        return;
    }
    MduWnd::FormPlace place = frame_.place();
    place.Name = kName;
    place.Sizable = true;
    MduWnd::ScreenSize screen{static_cast<double>(forms::ui().screenWidthTwips()),
                              static_cast<double>(forms::ui().screenHeightTwips())};
    profile::Placement p = MduWnd::RestoreWindowPos(place, kName, true, screen);
    if (p.maximized)
        frame_.showMaximized();
    else
        frame_.showAt(p.rect);
}

void SO_MDI::Disp(int maximise) {
    maximise_ = maximise;
    // The list applies the single-instance rule as it loads: a refused start shows its message
    // alone, before any frame is on the screen.
    fileList_->Load();
    if (fileList_->programMustEnd()) {
        // Another instance holds the valuation files; the list has said so. End without asking.
        fileList_->Unload();
        closed_ = true;
        startRefused_ = true;
        frame_.closeFrame();
        return;
    }
    placeFrame(maximise);
    fileList_->Show();
    // The check may wait many seconds for the network (a server that does not answer, a name
    // that does not resolve): the list takes input first, the check goes on behind it.
    forms::ui().defer(0, [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock() || closing_ || closed_) return;
        if (beginCheck()) awaitCheck();
    });
}

void SO_MDI::setPanelVisible(bool on) {
    if (on) {
        if (!panel_) panel_ = std::make_unique<SSConnect>();
        panel_->Show();
        forms::DoEvents();
    } else if (panel_) {
        panel_->Unload();
    }
}

void SO_MDI::ConnectionCheck() {
    if (!beginCheck()) return;
    waitingInCheck_ = true;
    endCheck();
}

bool SO_MDI::beginCheck() {
    const std::string ini = ConnectIniPath();
    if (!QvGlobal::FileExists(ini)) QvGlobal::WriteIni(kConnectSection, kConnectKey, ini, "0");
    const int state = QvGlobal::LeadingInt(QvGlobal::ReadIni(kConnectSection, kConnectKey, ini));
    intSelect = 1;
    if (state == 1) {
        FrmConnect question;
        question.Disp();
        intSelect = question.intSelect;
        question.Unload();
    }
    if (intSelect == 0) return false;  // declined: no network, the question returns at the next start

    // Written first, so a check that never ends leads to the question at the next start.
    QvGlobal::WriteIni(kConnectSection, kConnectKey, ini, "1");
    checking_ = true;
    setPanelVisible(true);
    check_ = std::make_unique<MduMAStartup::UpdateCheck>(1);
    return true;
}

void SO_MDI::awaitCheck() {
    if (!check_) return;
    if (!check_->ready()) {
        forms::ui().defer(20, [this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock()) awaitCheck();
        });
        return;
    }
    endCheck();
}

void SO_MDI::endCheck() {
    if (check_) check_->finish();
    check_.reset();
    setPanelVisible(false);
    checking_ = false;
    waitingInCheck_ = false;

    const std::string ini = ConnectIniPath();
    auto& session = core::session();
    if (!session.MapFunctionsEnabled) {
        if (forms::MsgBox("Tovalenサーバーとの接続確認がとれませんでした。\n正常に地図機能が動作しない可能性があります。\n"
                          "地図機能を有効にしますか？\n",
                          forms::vbYesNo) == forms::vbYes)
            session.MapFunctionsEnabled = true;
        QvGlobal::WriteIni(kConnectSection, kConnectKey, ini, "1");
    } else {
        QvGlobal::WriteIni(kConnectSection, kConnectKey, ini, "0");
    }
}

void SO_MDI::SaveWindowPos() {
    MduWnd::FormPlace place = frame_.place();
    place.Name = kName;
    place.Sizable = true;
    MduWnd::SaveWindowPos(place, kName);
}

void SO_MDI::owari(bool& cancel, int /*unloadMode*/) {
    // A window holding a typed text it cannot keep (a date that never was) would refuse to close
    // after the others had closed: nothing closes, and the user is told which window and why.
    heldIn_ = nullptr;
    for (forms::Form* f : forms::loadedForms()) {
        forms::Control* held = f->holdingTyping();
        if (!held || f->isToolWindow() || !f->isVisible()) continue;
        const std::string caption = f->caption().empty() ? f->name() : f->caption();
        forms::MsgBox("Merovinを終了できません。\r\n\r\n画面「" + caption + "」に、このままでは保存できない入力があります。\r\n" +
                          held->heldTypingProblem() +
                          "\r\n\r\nその欄を直すか、Escキーで入力を取り消してから終了してください。\r\n"
                          "どの画面も閉じていません（保存もしていません）。",
                      forms::vbExclamation);
        heldIn_ = held;
        cancel = true;
        return;
    }
    // The windows open beside the list and the menu close as each closes by itself, saving what
    // they save then: the question says so, naming them.
    std::string open;
    for (forms::Form* f : forms::loadedForms()) {
        if (f == fileList_.get() || f == panel_.get() || f == menu_.get() || f->isToolWindow() || !f->isVisible()) continue;
        const std::string caption = f->caption().empty() ? f->name() : f->caption();
        if (open.find("「" + caption + "」") == std::string::npos) open += "「" + caption + "」";
    }
    std::string question = "Merovinを終了しても良いですか？";
    if (!open.empty())
        question += "\r\n\r\n開いている画面" + open + "は、閉じるときと同じく、入力した内容を保存してから閉じます。";
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion) == forms::vbNo) cancel = true;
}

bool SO_MDI::RequestClose(int unloadMode) {
    if (closed_) return true;
    if (waitingInCheck_) return false;  // the check waited for in place ends first (its wait is bounded)
    SaveWindowPos();
    // いいえ leaves every window as it stood: the one the user worked in comes back to the front
    // (the frame's close box brought the frame above it).
    forms::Form* working = forms::activeForm();
    bool cancel = false;
    owari(cancel, unloadMode);
    if (cancel) {
        // The window whose typing stands in the way comes to the front with its field, else the
        // one the user worked in.
        if (forms::Control* held = std::exchange(heldIn_, nullptr)) {
            held->focusHeldTyping();
            forms::ui().bringToFront(held->form());
        } else if (working && working->isLoaded() && working->isVisible()) {
            forms::ui().bringToFront(*working);
        }
        return false;
    }
    closing_ = true;
    SaveWindowPos();
    // The windows of the report series first, without navigating on: each saves its land as it
    // closes, and one that refuses (unsaved input it cannot store) keeps the program open.
    if (!SOU_SOUZO::CloseAllWindows()) {
        closing_ = false;
        return false;
    }
    // Every other form first, each through its own unload (what it saves on closing, or its
    // refusal); the file list last. The windows on the screen go first, newest first: a screen
    // takes the forms it keeps hidden with it (a card its supplement, which refuses to go on its
    // own). A form that refuses and stays on the screen keeps the program open; one that only
    // stepped aside (hid itself, giving way to its owner) is asked again later.
    std::vector<forms::Form*> steppedAside;
    for (int guard = 0; guard < 1000; ++guard) {
        forms::Form* next = nullptr;
        forms::Form* newestShown = nullptr;
        bool waiting = false;
        for (forms::Form* f : forms::loadedForms()) {
            if (f == fileList_.get() || f == panel_.get()) continue;
            if (std::find(steppedAside.begin(), steppedAside.end(), f) != steppedAside.end()) {
                waiting = true;
                continue;
            }
            next = f;
            if (f->isVisible()) newestShown = f;
        }
        if (newestShown) next = newestShown;
        if (!next) {
            if (!waiting) break;
            closing_ = false;  // only forms that will not go on their own are left
            return false;
        }
        if (next->Unload()) {
            steppedAside.clear();  // their owner may have taken them along; ask again
        } else if (next->isVisible()) {
            closing_ = false;
            return false;
        } else {
            steppedAside.push_back(next);
        }
    }
    children_.clear();
    // A check still waiting for the network is no longer wanted.
    if (check_) check_->cancel();
    check_.reset();
    checking_ = false;
    if (panel_) panel_->Unload();
    fileList_->Unload();
    closed_ = true;
    frame_.closeFrame();
    return true;
}

void SO_MDI::addChild(forms::Form& form) {
    if (std::find(children_.begin(), children_.end(), &form) == children_.end()) children_.push_back(&form);
}

void SO_MDI::removeChild(forms::Form& form) {
    children_.erase(std::remove(children_.begin(), children_.end(), &form), children_.end());
}
