/*
 * Builds and drives the step wizard frame: the constructor creates the controls and their
 * handlers, finishLayout arranges them for one of two layouts, and ShowStep switches the panels.
 * On Start, start() runs the wizard's checks and then runNoted, which runs the job and turns what
 * it throws into notes; tell() composes the last message from them. stop_ carries a stop from the
 * Stop button, a close or the job itself to the poll in CheckStop, and later decides the message.
 * A derived constructor has to call setBarStart, where wanted, before finishLayout, because the
 * layout is chosen there once.
 */
#include "exchange/ui/step_wizard.h"

#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"

namespace exchange::ui {

// The number of instructions fixes steps_, and the last panel becomes the ready step with Start
// and Stop. The list needs at least one text, since PanWiz[steps_ - 1] is used below; three texts
// give panels 0 to 2 with panel 2 as the ready step.
StepWizard::StepWizard(const std::string& name, std::string title, const std::vector<std::string>& instructions)
    : forms::Form(name, title), title_(std::move(title)), steps_(static_cast<int>(instructions.size())) {
    setDialog(true);
    lblTitle.add(0).setFont("ＭＳ ゴシック", 15.75, true);
    lblTitle.add(1);
    picTitle.setBackColor(0xFFFFFF);
    for (int i = 0; i < steps_; ++i) {
        PanWiz.add(i).setVisible(false);
        lblStep.add(i).setCaption("STEP " + std::to_string(i + 1) + " " + instructions[static_cast<std::size_t>(i)]);
        lblStep[i].setForeColor(0xC00000);
        lblStep[i].setFont("ＭＳ ゴシック", 9.75, true);
        lblStep[i].setParent(&PanWiz[i]);
    }
    lblReady.setCaption("情報の収集が完了しました。『開始』ﾎﾞﾀﾝを押すと処理を開始します。");
    CmdOK.setCaption("開始(&G)");
    cmdBreak.setCaption("中止(&X)");
    cmdBreak.setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblReady, &CmdOK, &cmdBreak})
        c->setParent(&PanWiz[steps_ - 1]);
    CmdBack.setCaption("< 戻る(&B)...");
    CmdNext.setCaption("次へ(&N) >...");
    CmdCancel.setCaption("ｷｬﾝｾﾙ");
    Text1.setLocked(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&CmdBack, &CmdNext, &CmdCancel, &Text1, &CSMeter1})
        c->setParent(&PanCtl);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTitle[0], &lblTitle[1]}) c->setParent(&picTitle);

    CmdBack.onClick = [this] {
        if (step_ > 0) ShowStep(step_ - 1);
    };
    CmdNext.onClick = [this] {
        if (barStart_) SetStatusText("");
        if (!checkLeave(step_)) return;
        // Runs only after checkLeave has agreed, and before ShowStep, so currentStep() still names
        // the step being left.
        if (barStart_) leaveStep(step_);
        if (step_ < steps_ - 1) ShowStep(step_ + 1);
    };
    CmdCancel.onClick = [this] { close(); };
    CmdOK.onClick = [this] { start(); };
    // Only raises the flag; nothing is interrupted until the job calls CheckStop.
    cmdBreak.onClick = [this] { stop_ = true; };
    // A close during a run is a stop the user asked for: the job ends at its next poll.
    onQueryUnload = [this](bool& cancel, int) {
        if (!running_) return;
        stop_ = true;
        // The close is refused because the job is still on the call stack and start() goes on
        // using this window's controls after it.
        cancel = true;
    };
}

void StepWizard::finishLayout() {
    row({&lblTitle[0]}, &picTitle);
    row({&lblTitle[1]}, &picTitle);
    row({&lblReady}, &PanWiz[steps_ - 1]);
    if (barStart_) {
        // Start and Stop join the bar; Stop is shown but disabled until a job runs.
        CmdOK.setParent(&PanCtl);
        cmdBreak.setParent(&PanCtl);
        cmdBreak.setVisible(true);
        cmdBreak.setEnabled(false);
        Text1.setVisible(false);
        CSMeter1.setVisible(false);
        sspMsg.setParent(&PanCtl);
        PBar.setParent(&PanCtl);
        row({forms::stretch(), &cmdBreak}, &PanWiz[steps_ - 1]);
        row({&sspMsg}, &PanCtl);
        row({&PBar}, &PanCtl);
        row({&CmdCancel, forms::stretch(), &CmdBack, &CmdNext, forms::caption("", 600), &CmdOK}, &PanCtl);
        onLoad = [this] { MduWnd::RestoreWindowPos(*this, true); };
        onUnload = [this] { MduWnd::SaveWindowPos(*this, true); };
    } else {
        sspMsg.setVisible(false);
        PBar.setVisible(false);
        row({&CmdOK, &cmdBreak, forms::stretch()}, &PanWiz[steps_ - 1]);
        row({&Text1}, &PanCtl);
        row({&CSMeter1}, &PanCtl);
        row({&CmdCancel, forms::stretch(), &CmdBack, &CmdNext}, &PanCtl);
    }
    row({&picTitle});
    // One row for the step panels: only the current one shows, and it takes the whole row.
    std::vector<forms::LayoutItem> panels(static_cast<std::size_t>(steps_));
    for (int i = 0; i < steps_; ++i) panels[static_cast<std::size_t>(i)].control = &PanWiz[i];
    row(std::move(panels));
    // back() is the panel row just added. The bar's row has to come after this line, or the bar
    // would stretch instead of the panels.
    layout().rows.back().expand = true;
    row({&PanCtl});
}

// A number outside 0 to steps_ - 1 is ignored. The old panel is hidden while step_ still names it,
// and enterStep runs with step_ already changed. Back and Next are set after enterStep, so an
// override cannot keep its own state for them.
void StepWizard::ShowStep(int n) {
    if (n < 0 || n >= steps_) return;
    if (barStart_) {
        // What the last run showed of its end goes once the user moves on.
        if (shownDone_) {
            shownDone_ = false;
            SetProgressRange(0, 100, 0);
            SetStatusText("");
        }
        setCaption(title_ + " " + std::to_string(n + 1) + "/" + std::to_string(steps_));
        PanWiz[step_].setVisible(false);
        step_ = n;
        PanWiz[step_].setVisible(true);
        enterStep(n);
        CmdBack.setEnabled(n != 0);
        CmdNext.setEnabled(n != steps_ - 1);
        // The bar stays usable during a run, so the user can come back to the last step while the
        // job works; running_ keeps Start disabled then.
        CmdOK.setEnabled(n == steps_ - 1 && !running_);
        return;
    }
    setCaption(title_ + "　 Step " + std::to_string(n + 1) + "/" + std::to_string(steps_));
    PanWiz[step_].setVisible(false);
    step_ = n;
    PanWiz[step_].setVisible(true);
    enterStep(n);
    CmdBack.setEnabled(n != 0);
    CmdNext.setEnabled(n != steps_ - 1);
}

void StepWizard::SetStatusText(const std::string& text) {
    if (barStart_) {
        sspMsg.setCaption(text);
        // Lets the new text be painted and a click on Stop or a close arrive during a job. Other
        // handlers of the window can therefore run inside this call.
        forms::DoEvents();
    } else {
        Text1.setText(text);
    }
}

// After a Yes the flag stays set, which is how start() and tell() know later that the run was
// stopped; a job has to end at the first true, or its next poll asks again. A No clears the flag,
// so the job goes on and a later click asks anew.
bool StepWizard::CheckStop() {
    if (!stop_) return false;
    if (forms::MsgBox("処理を中止します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) return true;
    stop_ = false;
    return false;
}

// The range is kept at least one wide when the high end is not above the low end: (-5, 0, 7)
// becomes the range 0 to 1 with the value 0.
void StepWizard::SetProgressRange(double low, double high, double value) {
    const double lo = low < 0 ? 0 : low;
    const double hi = high > lo ? high : lo + 1;
    meter().setRange(lo, hi);
    meter().setValue(value < lo || value > hi ? lo : value);
}

void StepWizard::StepProgress() {
    if (meter().value() < meter().max()) meter().setValue(meter().value() + 1);
}

void StepWizard::browseFolderInto(forms::TextBox& box) {
    std::string start = box.text();
    while (!start.empty() && start.back() == ' ') start.pop_back();
    // An empty box, or one naming a folder that does not exist, opens the browser without a start
    // folder.
    const std::string answer = !start.empty() && QvGlobal::FolderExists(start)
                                   ? QvGlobal::BrowseFolderFrom(this, "", start, 0)
                                   : QvGlobal::BrowseFolder(this);
    if (!answer.empty()) box.setText(answer);
}

void StepWizard::fixFolderBox(forms::TextBox& box, forms::Button* browse, forms::Button* viewer) {
    box.setLocked(true);
    box.setTabStop(false);
    box.setBackColor(0x8000000F);
    if (browse) browse->setVisible(false);
    if (viewer) viewer->setVisible(false);
}

void StepWizard::setAllChecks(forms::Grid& grid, bool on) { KELMAR::SetCheckColumn(grid, on ? 1 : 2, 1); }

long StepWizard::checkedRows(forms::Grid& grid) { return KELMAR::CountCheckedRows(grid, 1); }

void StepWizard::showFolderOf(const forms::TextBox& box) {
    std::string path = box.text();
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (folderViewer()) folderViewer()(path);
    else mdlFileOperaiotn::ExploreFolder(this, path);
}

std::function<void(const std::string&)>& StepWizard::folderViewer() {
    static std::function<void(const std::string&)> viewer;
    return viewer;
}

void StepWizard::noteWritten(const std::string& what) { notes_.written.push_back(what); }
bool StepWizard::wroteNothing() const { return !stop_ && !runFailed() && notes_.written.empty(); }
void StepWizard::noteNotWritten(const std::string& what) { notes_.notWritten.push_back(what); }
void StepWizard::noteFailure(const std::string& why) { notes_.failures.push_back(why); }

// The headline is used only when nothing failed. With the failure A and the written item B, the
// text is A, then 処理を終えられませんでした。, then the 【書き込んだもの】 list with ・B.
std::string StepWizard::RunMessage(const std::string& headline, const RunNotes& notes) {
    std::string out;
    for (const std::string& why : notes.failures) out += why + "\n";
    out += notes.failures.empty() ? headline : std::string("処理を終えられませんでした。");
    auto list = [&](const char* title, const std::vector<std::string>& items) {
        if (items.empty()) return;
        out += std::string("\n\n") + title;
        for (const std::string& i : items) out += "\n・" + i;
    };
    list("【書き込んだもの】", notes.written);
    list("【書き込まなかったもの】", notes.notWritten);
    // A run that wrote nothing and left nothing out says so.
    if (notes.written.empty() && notes.notWritten.empty() && !notes.failures.empty()) out += "\n書き込んだものはありません。";
    return out;
}

// The job. A failure thrown out of it is the run's failure: said in the run's last message, with
// what was written before it.
void StepWizard::runNoted() {
    // Cleared at the start of a run and not at its end, so that tell(), afterJob and runNotes()
    // can still read the notes.
    notes_ = {};
    try {
        runJob();
    } catch (const forms::CancelledError&) {
        // The store has said why already: the run stops there.
        stop_ = true;
    } catch (const forms::UserActionError&) {
        // Passed on to the caller of start(): the Restore object there still resets the buttons,
        // but tell() and afterJob are not reached.
        throw;
    } catch (const std::exception& e) {
        // An error without a number is noted with its text alone.
        const int number = forms::errorNumber(e);
        noteFailure(number != 0 ? "ｴﾗｰ番号：" + std::to_string(number) + " " + e.what() : std::string(e.what()));
    }
}

// The run's last message, once the buttons are back and the status line is empty.
void StepWizard::tell() {
    if (!finalMessage()) return;
    const bool bad = runFailed() || !notes_.notWritten.empty();
    forms::MsgBox(RunMessage(stop_ && !runFailed() ? stoppedMessage() : wroteNothing() ? nothingDoneMessage() : doneMessage(), notes_),
                  bad || stop_ ? forms::vbExclamation : forms::vbInformation);
}

void StepWizard::start() {
    if (barStart_) {
        // A stop confirmed in the last run left this set; uncleared, the first poll of the new job
        // would ask to stop.
        stop_ = false;
        // A start given up at its check or question runs nothing: the end of the last run stays shown.
        if (!checkStart()) return;
        if (shownDone_) {
            shownDone_ = false;
            SetProgressRange(0, 100, 0);
            SetStatusText("");
        }
        running_ = true;
        CmdOK.setEnabled(false);
        cmdBreak.setEnabled(true);
        forms::DoEvents();
        // The destructor puts the buttons back on every way out of the block, also when runNoted
        // throws. The block ends before tell(), so running_ is already false while the message is
        // read.
        struct Restore {
            StepWizard& w;
            ~Restore() {
                w.running_ = false;
                w.cmdBreak.setEnabled(false);
                w.CmdOK.setEnabled(true);
                w.SetStatusText("");
            }
        };
        {
            Restore restore{*this};
            shownDone_ = false;
            runNoted();
        }
        // A run that did what it was asked shows so while its message is read and after, until the
        // user moves on or starts again (it used to fall back to 0 % at once, as if nothing had run).
        const bool done = !stop_ && !runFailed() && !wroteNothing();
        // Has to follow the block above, because Restore empties the status line and would wipe
        // the done text.
        SetProgressRange(0, 100, done ? 100 : 0);
        if (done) SetStatusText(doneMessage());
        shownDone_ = done;
        tell();
        afterJob();
        return;
    }
    // The steps are checked again from the first one, since the user may have gone back and
    // changed an answer; the first that fails is shown and no job runs.
    for (int i = 0; i < steps_; ++i) {
        if (!checkStep(i)) {
            ShowStep(i);
            return;
        }
    }
    stop_ = false;
    running_ = true;
    CmdOK.setVisible(false);
    cmdBreak.setVisible(true);
    // Disables Back, Next and Cancel together. Stop sits on the last step's panel, outside this
    // bar, and stays usable.
    PanCtl.setEnabled(false);
    struct Restore {
        StepWizard& w;
        ~Restore() {
            w.running_ = false;
            w.CmdOK.setVisible(true);
            w.cmdBreak.setVisible(false);
            w.PanCtl.setEnabled(true);
        }
    };
    {
        Restore restore{*this};
        runNoted();
    }
    tell();
    afterJob();
}

}  // namespace exchange::ui
