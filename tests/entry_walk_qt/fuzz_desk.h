// The desk the gesture fuzz and the failure sweep play on: the program's frame with the Qt backend
// in it, the valuation files the forms run over (the every-form file, and the file filled through
// the screens, made once per build by a process of its own and kept beside the test program), the
// message boxes watched, and each form opened as the program opens it and left with everything
// it opened.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "cases/ui/SO_T01_2.h"
#include "clicks_hand.h"
#include "core/base/context.h"
#include "entry_walk.h"
#include "gestures.h"
#include "masters/appraisers.h"
#include "masters/base_data.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "store/navigation.h"
#include "stored_writes.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"
#include "untouched_fixture.h"
#include "walk_ui.h"

namespace gesture_fuzz {

namespace fs = std::filesystem;

inline int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

inline bool listed(const char* list, const std::string& name) {
    return list && *list && ("," + std::string(list) + ",").find("," + name + ",") != std::string::npos;
}


// The backend: the Qt one, whose modal forms, input boxes, colour dialogs and menus come up for
// real while gestures are played (the gestures go into them), and are put away at once, as the
// entry walk has them, while the file is filled and the forms are left; no file is chosen.
class FuzzUi : public entry_walk::WalkUi {
public:
    using WalkUi::WalkUi;
    bool live = false;
    void showForm(forms::Form& form, bool modal) override {
        if (live) forms::qt::QtUi::showForm(form, modal);
        else WalkUi::showForm(form, modal);
    }
    std::optional<std::string> inputBox(const std::string& p, const std::string& t, const std::string& d) override {
        return live ? QtUi::inputBox(p, t, d) : std::nullopt;
    }
    std::optional<long> colorDialog(long initial) override { return live ? QtUi::colorDialog(initial) : std::nullopt; }
    std::optional<std::string> popupMenu(const std::vector<forms::PopupEntry>& e, const forms::PopupPlace& at) override {
        return live ? QtUi::popupMenu(e, at) : std::nullopt;
    }
};

// The journal: the form and its seed, then each gesture before it is played, written through at
// once, so a crash leaves the whole sequence.
class Journal {
public:
    explicit Journal(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w")) {}
    ~Journal() {
        if (file_) std::fclose(file_);
    }
    void line(const std::string& text) {
        if (!file_) return;
        std::fputs((text + "\n").c_str(), file_);
        std::fflush(file_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_;
};

// The valuation files the forms run over: the every-form file, made in the process, and the file
// filled through the screens (the untouched-forms fixture's, its texts made longer than their boxes
// take, as an import stores them). Filling runs the screens, which leave what they keep in memory
// behind; so the filled file is made once by a process of its own (`GestureFiles.MakeFilled`) and
// kept beside the test program for its build (MEROVIN_FUZZ_CACHE names another folder), and every
// run, a kept sequence's too, starts from the same memory. Each run gets its kind back as it was made.
class Files {
public:
    static Files& get() {
        static Files files;
        return files;
    }
    const testing_support::TempDir& work() const { return work_; }
    // The folder the filled file is kept in for this build of the program.
    static fs::path cache() {
        const char* named = std::getenv("MEROVIN_FUZZ_CACHE");
        if (named && *named) return named;
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        const auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
        const fs::path root = exe.parent_path() / "gesture-fuzz-files";
        const fs::path own = root / (std::to_string(stamp) + "-" + std::to_string(fs::file_size(exe, ec)));
        // The files of earlier builds go.
        for (const auto& e : fs::directory_iterator(root, ec))
            if (e.path() != own && e.path().filename().string().find('.') == std::string::npos) fs::remove_all(e.path(), ec);
        return own;
    }
    // Made, by a process of its own for the filled file.
    void make(bool filled) {
        if (fs::exists(copy(filled))) return;
        if (!filled) {
            clear();
            every_form::prepareValuationFile(work_);
            keep(false);
            return;
        }
        std::error_code ec;
        const QString exe = QString::fromStdString(fs::read_symlink("/proc/self/exe", ec).string());
        QProcess maker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MEROVIN_FUZZ_MAKE_FILLED", "1");
        env.insert("MEROVIN_FUZZ_CACHE", QString::fromStdString(cache().string()));
        maker.setProcessEnvironment(env);
        maker.setProcessChannelMode(QProcess::ForwardedChannels);
        maker.start(exe, {QStringLiteral("--gtest_filter=GestureFiles.MakeFilled")});
        maker.waitForFinished(-1);
        if (!fs::exists(copy(true)))
            throw std::runtime_error("the filled valuation file was not made (GestureFiles.MakeFilled)");
    }
    // The file as it stands now kept as the kind's.
    void keep(bool filled) {
        dao::releaseIdleConnections();
        const fs::path to = copy(filled);
        const fs::path part = to.string() + "." + std::to_string(::getpid());
        fs::create_directories(to.parent_path());
        fs::copy(work_.path(), part, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        std::error_code ec;
        fs::rename(part, to, ec);
        if (ec) fs::remove_all(part);
    }
    void restore(bool filled) {
        clear();
        fs::copy(copy(filled), work_.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        every_form::pointAtValuationFile(work_);
    }
    void clear() {
        dao::releaseIdleConnections();
        for (const auto& e : fs::directory_iterator(work_.path())) fs::remove_all(e.path());
    }
    // The copy a run's file is made from.
    fs::path copy(bool filled) const { return filled ? cache() / "filled" : kept_.path() / "plain"; }

private:
    testing_support::TempDir work_, kept_;
};

// The message boxes of a run: each is shown as before, and once it is answered and what it stood in
// has run its course (`check`, before the next gesture), every form bound to a record must still
// show that record.
class WatchedBoxes : public forms::MessageBoxBackend {
public:
    explicit WatchedBoxes(std::shared_ptr<forms::MessageBoxBackend> shown) : shown_(std::move(shown)) {}
    int show(const forms::MessageBoxRequest& r) override {
        const int answer = shown_->show(r);
        answered_.push_back(r.prompt);
        return answer;
    }
    std::shared_ptr<forms::MessageBoxBackend> shown() const { return shown_; }
    void check(std::vector<std::string>& problems) {
        if (answered_.empty()) return;
        std::string after;
        for (const std::string& p : answered_) after += (after.empty() ? "" : " / ") + p;
        answered_.clear();
        for (const forms::Form* f : forms::loadedForms()) {
            const auto record = f->recordOnScreen();
            if (record && record->bound != record->shown)
                problems.push_back("after the message \"" + after + "\", " + f->name() + " is bound to " + record->bound +
                                   " but shows " + record->shown);
        }
    }

private:
    std::shared_ptr<forms::MessageBoxBackend> shown_;
    std::vector<std::string> answered_;
};

// The program's frame, the backend, and the valuation file of the kind asked for under the forms.
class Desk {
public:
    // `filled` picks the file; a desk that is to make the filled file itself is given no kind (nullopt).
    explicit Desk(std::optional<bool> filled) : filled_(filled.value_or(true)) {
        // The user's own settings and trash are the run's.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_.file("config")));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home_.file("data")));
        // And the program's one-instance lock: another test's process holding the user's own would
        // end the file list as it opens, in one run and not in the next.
        fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_.str()));
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(runtime_.file("state")));
        frame.setCentralWidget(mdi);
        frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(forms::qt::guessedFrameMargins()));
        frame.show();
        forms::qt::installQtUi(mdi);
        ui = std::make_shared<FuzzUi>(mdi);
        forms::setUiBackend(ui);
        shell::setDialogBackend(std::make_shared<entry_walk::NoFiles>());
        on_screen::settle();
        if (filled) Files::get().make(*filled);
    }

    // The filled file made through the screens, kept for the processes of this build.
    void fill() {
        Files& files = Files::get();
        files.clear();
        const testing_support::TempDir& dir = files.work();
        untouched_fixture::prepare(dir);
        {
            on_screen::RealBoxes boxes;
            boxes.carefully();
            std::vector<std::unique_ptr<forms::Form>> made;
            auto open = [&](const std::string& n) -> forms::Form* {
                every_form::pointAtValuationFile(dir);
                auto f = forms::createForm(n);
                if (!f) return nullptr;
                f->Load();
                if (!f->isLoaded()) return nullptr;
                f->Show(false);
                on_screen::settle();
                made.push_back(std::move(f));
                return made.back().get();
            };
            untouched_fixture::fillEveryPage(open, [] { on_screen::settle(); }, [](const std::string&) {});
        }
        leaveEverything();
        untouched_fixture::lengthenStoredTexts(dir);
        installMasters(dir);
        files.keep(true);
    }

    // The masters as an installation has them (the base copies, an appraiser register), so that a
    // click that writes a master over another's lines is seen; some texts longer than their
    // masters take, as an import stores them.
    static void installMasters(const testing_support::TempDir& dir) {
        testing_support::TempDir kihon;
        masters::writeMasterBaseCopies(kihon.str());
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"Mst", "MST"}, {"MST_KAN", "MST_KAN"}}) {
            std::set<std::string> there;
            for (const auto& e : fs::directory_iterator(dir.path() / to)) there.insert(QString::fromStdString(e.path().filename().string()).toUpper().toStdString());
            for (const auto& e : fs::directory_iterator(kihon.path() / from))
                if (!there.count(QString::fromStdString(e.path().filename().string()).toUpper().toStdString()))
                    fs::copy_file(e.path(), dir.path() / to / e.path().filename());
        }
        masters::ensureAppraiserRegister();
        masters::AppraiserLine line;
        line.details = {"東京都世田谷区三軒茶屋一丁目一番地の一", "", "鑑定事務所", "", "03-0000-0000", "", "第1号"};
        line.qualification = 3;
        line.name = "鑑定　太郎";
        masters::writeAppraiser(1, line);
        line.name = "鑑定　花子";
        line.qualification = 2;
        masters::writeAppraiser(3, line);
        dao::Database(dao::Database::open(masters::masterPath(14)))
            .execute("INSERT INTO 主テーブル (内容) VALUES ('" + std::string(40, 'x') + "')");
        dao::Database(dao::Database::open(masters::masterPath(5))).execute("UPDATE 主テーブル SET 内容 = '" + std::string(24, 'y') + "' WHERE 行番号 = 2");
        dao::releaseIdleConnections();
    }
    ~Desk() { forms::setUiBackend(nullptr); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    // The file as it was made, and the context pointing at it.
    void restore() { Files::get().restore(filled_); }
    const testing_support::TempDir& dir() const { return Files::get().work(); }
    // The user's own settings and trash.
    const testing_support::TempDir& home() const { return home_; }

    // Every form unloaded, the newest first, its questions answered by their default buttons.
    void leaveEverything() {
        ui->live = false;
        on_screen::RealBoxes boxes;
        frame.activateWindow();
        QApplication::processEvents();
        for (int n = 0; n < 30 && !forms::loadedForms().empty(); ++n) {
            forms::Form* f = forms::loadedForms().back();
            try {
                f->Unload();
            } catch (const std::exception&) {
            }
            on_screen::settle();
        }
        // What would not go is hidden, so the next form is the one in front.
        for (forms::Form* f : forms::loadedForms()) try {
                f->Hide();
            } catch (const std::exception&) {
            }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frame && w->isVisible() && w->windowType() != Qt::ToolTip) w->hide();
        on_screen::settle();
    }

    // A form opened over the file as it stands, as the program opens it; nullptr when it is not
    // linked in or does not show.
    std::unique_ptr<forms::Form> open(const std::function<std::unique_ptr<forms::Form>()>& factory) {
        std::unique_ptr<forms::Form> form;
        try {
            // What it says as it opens is answered carefully, as the entry walk answers it.
            on_screen::RealBoxes boxes;
            boxes.carefully();
            form = factory();
            if (!form) return nullptr;
            form->Load();
            if (!form->isLoaded()) return nullptr;
            // A page of a series as the program opens one: its land list filled, its first land shown.
            if (auto* page = dynamic_cast<SOU_SOUZO::SeriesWindow*>(form.get())) page->Disp(nullptr);
            else form->Show(false);
            on_screen::settle();
        } catch (const std::exception&) {
            leaveEverything();
            return nullptr;
        }
        if (!form->isLoaded() || !form->isVisible()) {
            leaveEverything();
            return nullptr;
        }
        return form;
    }

    // One form's run: opened over the file as it was made, then the gestures of `source` (at most
    // `count`), then everything left. Empty, or what went wrong beyond a crash. A run of the clicks
    // hand adds what it stored and the records forms lost after a message box.
    std::string run(const std::function<std::unique_ptr<forms::Form>()>& factory, const gestures::Run::Source& source,
                    int count, Journal& journal, bool clicks = false) {
        // Nothing of the run before: the file, the user's settings, the clipboard.
        restore();
        for (const auto& e : fs::directory_iterator(home_.path())) fs::remove_all(e.path());
        QApplication::clipboard()->clear();
        stored_writes::StoreAgainstCopy store(dir().path(), Files::get().copy(filled_));
        if (clicks) store.mark();
        std::unique_ptr<forms::Form> form = open(factory);
        if (!form) return {};
        const std::string name = form->name();
        std::vector<std::string> problems;
        auto boxes = std::make_shared<WatchedBoxes>(forms::setMessageBoxBackend(nullptr));
        forms::setMessageBoxBackend(boxes);
        // The gestures go into the windows that come up.
        ui->live = true;
        int played = 0;
        std::string stuck;
        // MEROVIN_FUZZ_SAY names what stands where each gesture is aimed, in the journal.
        const bool say = !qEnvironmentVariableIsEmpty("MEROVIN_FUZZ_SAY");
        gestures::Run run(source, [&](const gestures::Gesture& g) {
            journal.line(gestures::toLine(g));
            if (say && g.kind != gestures::Gesture::Key && g.kind != gestures::Gesture::Type && g.kind != gestures::Gesture::Paste)
                journal.line("#   at " + clicks_hand::describeAt(g.at.x(), g.at.y()));
        });
        auto shown = [] {
            for (forms::Form* f : forms::loadedForms())
                if (f->isVisible()) return true;
            return QApplication::activeModalWidget() != nullptr;
        };
        run.play(
            [&] {
                if (clicks) boxes->check(problems);
                return played++ < count && shown();
            },
            &stuck);
        if (clicks) boxes->check(problems);
        forms::setMessageBoxBackend(boxes->shown());
        leaveEverything();
        form.reset();
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
        if (clicks)
            for (const std::string& line : store.changes(name)) problems.push_back("stored without a key typed: " + line);
        if (!stuck.empty()) problems.insert(problems.begin(), stuck);
        std::string out;
        for (std::size_t i = 0; i < problems.size() && i < 30; ++i) out += (i ? "\n  " : "") + problems[i];
        if (problems.size() > 30) out += "\n  and " + std::to_string(problems.size() - 30) + " more";
        return out;
    }

    QMainWindow frame;
    QMdiArea* mdi = new QMdiArea(&frame);
    std::shared_ptr<FuzzUi> ui;

private:
    bool filled_;
    testing_support::TempDir home_;
    testing_support::TempDir runtime_;
};

inline std::unique_ptr<forms::Form> make(const std::string& name) {
    if (auto f = forms::createForm(name)) return f;
    for (const every_form::Factory& factory : every_form::factories())
        if (auto f = factory(); f && f->name() == name) return f;
    return nullptr;
}

// Every form of the program once, by name, in name order: a form's place does not depend on what
// ran before in the process (a card registers its companion pages as it is made).
inline std::vector<std::pair<std::string, every_form::Factory>> everyFormByName() {
    cases::registerCompanionScreens();
    std::map<std::string, every_form::Factory> byName;
    for (const every_form::Factory& f : every_form::factories()) {
        std::unique_ptr<forms::Form> probe = f();
        if (probe && !byName.count(probe->name())) byName.emplace(probe->name(), f);
    }
    return {byName.begin(), byName.end()};
}

}  // namespace gesture_fuzz
