// The gesture fuzz: every form of the program (the list the entry walk opens), shown in the
// program's frame over a filled valuation file, takes a seeded run of a hand's gestures
// (gestures.h): clicks at points spread over the whole window (its empty parts, splitter handles,
// the strips between panes, headers, scroll bars, list rows past the last), double clicks, drags,
// keys, typing, pastes and the wheel, into whatever window comes up in front (message boxes,
// dialogs, menus). Nothing may crash or hang, nor, in the sanitizer build (build-clang), draw a
// report from AddressSanitizer or UndefinedBehaviorSanitizer. The forms are dealt to shards
// (`GestureFuzz.Shard<n>`, which exist where MEROVIN_GESTURE_FUZZ is set); each form's run has a
// seed of its own, made from the run's seed and the form's name.
//
// Every run writes its gestures to a journal as it plays them (the form and its seed, then one
// line per gesture), so the sequence of a run that crashed is kept. scripts/fuzz-gestures.py runs
// the shards: with fixed seeds and a few gestures a form in CI (--ci), with fresh seeds for as long
// as it is given by hand, keeping each failing sequence, shortened, in tests/entry_walk_qt/gestures/,
// where `KeptGestures.<name>` plays it again in every test run. `GestureCases.*` hold single faults.
//
// By hand (with MEROVIN_GESTURE_FUZZ=1): MEROVIN_FUZZ_SEED=<n> (the run's seed), MEROVIN_FUZZ_GESTURES=<n>
// (per form), MEROVIN_FUZZ_ONLY=SO_03,SO_02 (those forms only),
// MEROVIN_FUZZ_JOURNAL=<file> (where the journal goes; else gestures-shard<n>.txt here),
// MEROVIN_FUZZ_FILE=plain (the every-form file rather than the filled one),
// MEROVIN_FUZZ_HANG=<seconds> (how long nothing may move before the run counts as hung),
// MEROVIN_FUZZ_CACHE=<folder> (where the filled file is kept; else beside the program),
// MEROVIN_FUZZ_HAND=clicks (the clicks-only hand, below), MEROVIN_FUZZ_SAY=1 (the journal names
// what stands where each gesture is aimed);
// MEROVIN_FUZZ_REPLAY=<file> plays a journal or a kept sequence in `GestureReplay.OfTheFileNamed`.
//
// The clicks-only hand (gestures::Hand::Clicks, clicks_hand.h) plays clicks, double clicks, drags
// and the wheel that enter no value and run no command but one that leaves or moves, and answers
// every message box by its careful button: such a run stores nothing. Each form's run compares
// every field of every database of the program and data folders with the file it started from
// (nothing may differ but what stored_writes.h lets a form write as it is opened and left), and
// after every message box the run meets, every form bound to a record still shows that record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "cases/ui/SO_T01_2.h"
#include "clicks_hand.h"
#include "core/base/context.h"
#include "masters/appraisers.h"
#include "masters/base_data.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "entry_walk.h"
#include "gestures.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/forms/toolbar.h"
#include "platform/shell/dialogs.h"
#include "sheets/SO_03.h"
#include "store/navigation.h"
#include "store/registry.h"
#include "stored_writes.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"
#include "untouched_fixture.h"
#include "walk_ui.h"

namespace fs = std::filesystem;

namespace gesture_fuzz {

constexpr int kFuzzShards = 4;

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

bool listed(const char* list, const std::string& name) {
    return list && *list && ("," + std::string(list) + ",").find("," + name + ",") != std::string::npos;
}

// The form's own seed: the run's, and its name.
std::uint64_t seedOf(std::uint64_t run, const std::string& form) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : form) h = (h ^ c) * 1099511628211ull;
    return h ^ (run * 0x9E3779B97F4A7C15ull);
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

// Tells of a run that stands still (a gesture that never returns, a loop that never ends) and ends
// the process, naming the form and the last gesture; the journal holds the whole sequence.
class Watchdog {
public:
    explicit Watchdog(int seconds) : seconds_(seconds), thread_([this] { watch(); }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    void note(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
    }

private:
    void watch() {
        std::uint64_t seen = gestures::Run::progress();
        auto since = std::chrono::steady_clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::uint64_t now = gestures::Run::progress();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - since > std::chrono::seconds(seconds_)) {
                std::lock_guard<std::mutex> lock(mutex_);
                std::fprintf(stderr, "GESTURE FUZZ HANG: nothing moved for %d s; %s\n", seconds_, what_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }
    int seconds_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string what_;
    std::thread thread_;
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
};

std::unique_ptr<forms::Form> make(const std::string& name) {
    if (auto f = forms::createForm(name)) return f;
    for (const every_form::Factory& factory : every_form::factories())
        if (auto f = factory(); f && f->name() == name) return f;
    return nullptr;
}

// A kept sequence or a journal: the file it ran over, and each form's run in turn (most keep one;
// a fault that needs what an earlier form left in the process keeps that form's run before it).
struct Sequence {
    struct Run {
        std::string form;
        std::vector<gestures::Gesture> gestures;
    };
    bool filled = true;
    bool clicks = false;  // played by the clicks-only hand: nothing may be stored
    std::vector<Run> runs;
};

Sequence readSequence(const fs::path& p) {
    Sequence s;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# form ", 0) == 0) {
            std::istringstream words(line.substr(7));
            s.runs.emplace_back();
            words >> s.runs.back().form;
            std::string word;
            while (words >> word) {
                if (word == "plain") s.filled = false;
                if (word == "clicks") s.clicks = true;
            }
            continue;
        }
        if (auto g = gestures::fromLine(line); g && !s.runs.empty()) s.runs.back().gestures.push_back(*g);
    }
    return s;
}

// Plays a sequence on a desk of its own, each form's run in turn; what went wrong beyond a crash.
std::string replay(const Sequence& s, const std::string& journalPath) {
    Desk desk(s.filled);
    Journal journal(journalPath);
    Watchdog watchdog(envNumber("MEROVIN_FUZZ_HANG", 120));
    std::string problems;
    for (const Sequence::Run& r : s.runs) {
        journal.line("# form " + r.form + " replayed" + (s.filled ? "" : " plain") + (s.clicks ? " clicks" : ""));
        watchdog.note("replaying " + r.form + ", journal " + journalPath);
        std::size_t next = 0;
        auto source = [&]() -> std::optional<gestures::Gesture> {
            // A sequence of the clicks-only hand plays only what that hand may play where it lands
            // now (a sequence shortened, or played on another screen, may aim at a tick).
            while (s.clicks && next < r.gestures.size() && !clicks_hand::takes(r.gestures[next])) ++next;
            if (next >= r.gestures.size()) return std::nullopt;
            return r.gestures[next++];
        };
        const std::string stuck =
            desk.run([&] { return make(r.form); }, source, static_cast<int>(r.gestures.size()), journal, s.clicks);
        if (!stuck.empty()) problems += r.form + ": " + stuck + "\n";
    }
    return problems;
}

// Every form of the program once, by name, in name order: a form's place does not depend on what
// ran before in the process (a card registers its companion pages as it is made).
std::vector<std::pair<std::string, every_form::Factory>> everyFormByName() {
    cases::registerCompanionScreens();
    std::map<std::string, every_form::Factory> byName;
    for (const every_form::Factory& f : every_form::factories()) {
        std::unique_ptr<forms::Form> probe = f();
        if (probe && !byName.count(probe->name())) byName.emplace(probe->name(), f);
    }
    return {byName.begin(), byName.end()};
}

// One shard of the fuzz: the forms dealt to it, each with its own seed.
class GestureFuzz : public ::testing::Test {
public:
    explicit GestureFuzz(int shard) : shard_(shard) {}
    void TestBody() override;
    void TearDown() override { core::resetContext(); }

private:
    int shard_;
};

void GestureFuzz::TestBody() {
    QElapsedTimer clock;
    clock.start();
    const char* only = std::getenv("MEROVIN_FUZZ_ONLY");
    const char* file = std::getenv("MEROVIN_FUZZ_FILE");
    const std::uint64_t seed = static_cast<std::uint64_t>(envNumber("MEROVIN_FUZZ_SEED", 1));
    const int count = envNumber("MEROVIN_FUZZ_GESTURES", 12);
    const bool filled = !(file && std::string(file) == "plain");
    const char* hand = std::getenv("MEROVIN_FUZZ_HAND");
    const bool clicks = hand && std::string(hand) == "clicks";
    const char* journalPath = std::getenv("MEROVIN_FUZZ_JOURNAL");
    Journal journal(journalPath && *journalPath ? journalPath : "gestures-shard" + std::to_string(shard_) + ".txt");
    std::fprintf(stderr, "gesture fuzz: seed %llu, %d gestures a form, journal %s\n", static_cast<unsigned long long>(seed),
                 count, journal.path().c_str());
    const auto all = everyFormByName();
    Desk desk(filled);
    // A hang is what stands still once the file is made.
    Watchdog watchdog(envNumber("MEROVIN_FUZZ_HANG", 120));
    std::vector<std::string> problems;
    int forms = 0;
    long long played = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i].first;
        if (only ? !listed(only, name) : static_cast<int>(i % kFuzzShards) != shard_) continue;
        journal.line("# form " + name + " seed " + std::to_string(seed) + (filled ? "" : " plain") + (clicks ? " clicks" : ""));
        watchdog.note("form " + name + ", seed " + std::to_string(seed) + ", journal " + journal.path());
        gestures::Maker maker(seedOf(seed, name), clicks ? gestures::Hand::Clicks : gestures::Hand::Any,
                              clicks ? gestures::Maker::Takes(clicks_hand::takes) : gestures::Maker::Takes());
        auto source = [&]() -> std::optional<gestures::Gesture> {
            ++played;
            return maker.next();
        };
        const std::string stuck = desk.run(all[i].second, source, count, journal, clicks);
        if (!stuck.empty()) problems.push_back(name + " (seed " + std::to_string(seed) + "): " + stuck);
        ++forms;
    }
    std::fprintf(stderr, "gesture fuzz shard %d%s: %d forms, %lld gestures, %lld ms\n", shard_, clicks ? " (clicks)" : "", forms, played,
                 static_cast<long long>(clock.elapsed()));
    std::string failed;
    for (const std::string& p : problems) failed += p + "\n";
    EXPECT_TRUE(problems.empty()) << failed;
}

// The shards exist where the fuzz is asked for (scripts/fuzz-gestures.py sets MEROVIN_GESTURE_FUZZ):
// CI runs them under the sanitizers, and the kept sequences below hold what they found.
const bool fuzzRegistered = [] {
    if (qEnvironmentVariableIsEmpty("MEROVIN_GESTURE_FUZZ")) return false;
    for (int shard = 0; shard < kFuzzShards; ++shard)
        ::testing::RegisterTest("GestureFuzz", ("Shard" + std::to_string(shard)).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [shard]() -> ::testing::Test* { return new GestureFuzz(shard); });
    return true;
}();

// The filled file, made by a process of its own for the others (Files::make starts it).
const bool makerRegistered = [] {
    if (qEnvironmentVariableIsEmpty("MEROVIN_FUZZ_MAKE_FILLED")) return false;
    struct MakeFilled : ::testing::Test {
        void TestBody() override {
            if (fs::exists(Files::cache() / "filled")) return;
            Desk desk(std::nullopt);
            desk.fill();
        }
        void TearDown() override { core::resetContext(); }
    };
    ::testing::RegisterTest("GestureFiles", "MakeFilled", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new MakeFilled; });
    return true;
}();

// Every sequence the fuzz once failed on, kept in tests/entry_walk_qt/gestures/, is a case of its own.
class KeptGestures : public ::testing::Test {
public:
    explicit KeptGestures(fs::path file) : file_(std::move(file)) {}
    void TestBody() override {
        const Sequence s = readSequence(file_);
        ASSERT_FALSE(s.runs.empty()) << file_ << " names no form (# form <name>)";
        EXPECT_EQ(replay(s, "gestures-kept-" + file_.stem().string() + ".txt"), "");
    }
    void TearDown() override { core::resetContext(); }

private:
    fs::path file_;
};

const bool keptRegistered = [] {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(MEROVIN_GESTURE_SEQUENCES, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        ::testing::RegisterTest("KeptGestures", f.stem().string().c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [f]() -> ::testing::Test* { return new KeptGestures(f); });
    return true;
}();

}  // namespace gesture_fuzz

// A journal or a kept sequence played again (MEROVIN_FUZZ_REPLAY); skipped without one.
TEST(GestureReplay, OfTheFileNamed) {
    using namespace gesture_fuzz;
    const char* path = std::getenv("MEROVIN_FUZZ_REPLAY");
    if (!path || !*path) GTEST_SKIP() << "MEROVIN_FUZZ_REPLAY names no file";
    const Sequence s = readSequence(path);
    ASSERT_FALSE(s.runs.empty()) << path << " names no form (# form <name>)";
    const char* journalPath = std::getenv("MEROVIN_FUZZ_JOURNAL");
    EXPECT_EQ(replay(s, journalPath && *journalPath ? journalPath : "gestures-replay.txt"), "");
    core::resetContext();
}

// Page 1 (取引事例比較法) of a land of three, its land list shown beside it: a click on any point
// of the strip between the list and the page (the list's frame, the pane's margin, the splitter's
// handle), at every height, leaves the program running, the land shown and every value as it was.
TEST(GestureCases, ClicksOnTheStripBesideTheLandListOfPageOne) {
    using namespace gesture_fuzz;
    Desk desk(false);
    desk.restore();
    {
        dao::Database registry = dao::Database::open(SOU_SOUZO::RegistryPath());
        registry.execute("UPDATE 主テーブル SET 標準地番号 = '世田谷-1' WHERE 整理番号 = 1");
        auto head = registry.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = 5.0;
        head["標準地番号"] = std::string("世田谷-2");
        head["宅地区分"] = 1;
        head["借地権"] = 1;
        head.Update();
    }
    std::unique_ptr<forms::Form> form = desk.open([] { return forms::createForm("SO_03"); });
    ASSERT_NE(form, nullptr);
    auto& page = static_cast<SO_03&>(*form);
    if (page.SSActiveToolBars1.toolVisible("ID_一覧表示")) page.SSActiveToolBars1.run("ID_一覧表示");
    on_screen::settle();
    auto* split = qobject_cast<QSplitter*>(desk.ui->widgetOf(page, page.Spt));
    auto* list = qobject_cast<QTableView*>(desk.ui->widgetOf(page, page.Spd));
    QWidget* pane = desk.ui->widgetOf(page, page.PanRight);
    ASSERT_TRUE(split && list && pane && list->isVisible()) << "the land list is not shown beside the page";
    ASSERT_EQ(page.Spd.MaxRows(), 3);
    const std::string land = page.ImText1[0].text();
    const entry_walk::Snapshot before = entry_walk::snapshot();
    // From the list's frame (past its cells) to inside the page's pane, over the whole height of the panes.
    const int left = list->viewport()->mapToGlobal(QPoint(list->viewport()->width(), 0)).x();
    const int right = pane->mapToGlobal(QPoint(3, 0)).x();
    const int top = split->mapToGlobal(QPoint(0, 0)).y();
    const int bottom = split->mapToGlobal(QPoint(0, split->height() - 1)).y();
    ASSERT_LT(left, right);
    int clicks = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x, ++clicks) {
            gestures::Gesture g;
            g.at = QPoint(x, y);
            gestures::play(g);
        }
        on_screen::settle(1);
        ASSERT_TRUE(page.isLoaded() && page.isVisible()) << "the page went at the height " << y - top;
    }
    on_screen::settle();
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(page.ImText1[0].text(), land);
    EXPECT_EQ(entry_walk::changes(entry_walk::snapshot(), before), "");
    desk.leaveEverything();
    core::resetContext();
}

// Every form of the list gives the clicks-only hand something to set off: of the controls on its
// window a click acts on (boxes, buttons, tools, cells, lists, ticks, tabs), it may click at least
// one, so that no form is walked by its close box alone, as one made only of commands that may write
// and of values would be.
TEST(GestureCases, TheClicksHandReachesAControlOfEveryForm) {
    using namespace gesture_fuzz;
    Desk desk(true);
    std::string bare;
    int forms = 0;
    for (const auto& [name, factory] : everyFormByName()) {
        desk.restore();
        std::unique_ptr<forms::Form> form = desk.open(factory);
        if (!form) continue;
        ++forms;
        int acting = 0, reached = 0;
        std::string excluded;
        for (forms::Form* f : forms::loadedForms()) {
            for (forms::Control* c : f->controls()) {
                QWidget* w = desk.ui->widgetOf(*f, *c);
                if (!w || !w->isVisible() || !w->isEnabled()) continue;
                switch (c->kind()) {
                case forms::ControlKind::Label:
                case forms::ControlKind::Panel:
                case forms::ControlKind::Frame:
                case forms::ControlKind::ScrollPanel:
                case forms::ControlKind::ProgressMeter:
                case forms::ControlKind::Timer:
                case forms::ControlKind::ImageList:
                case forms::ControlKind::Shape:
                case forms::ControlKind::Line:
                    continue;
                default:
                    break;
                }
                ++acting;
                const std::vector<QWidget*> parts = c->kind() == forms::ControlKind::Toolbar ? [&] {
                    std::vector<QWidget*> tools;
                    for (QToolButton* b : w->findChildren<QToolButton*>())
                        if (b->isVisible() && b->defaultAction()) tools.push_back(b);
                    return tools;
                }() : std::vector<QWidget*>{w};
                for (QWidget* part : parts) {
                    gestures::Gesture g;
                    g.at = part->mapToGlobal(part->rect().center());
                    const bool tool = c->kind() == forms::ControlKind::Toolbar;
                    if (clicks_hand::takes(g) && (!tool || !clicks_hand::toolAt(static_cast<forms::Toolbar&>(*c), part, g.at).empty())) {
                        ++reached;
                        break;
                    }
                }
                if (c->kind() == forms::ControlKind::Button) excluded += " " + static_cast<forms::Button*>(c)->caption();
            }
        }
        if (acting > 0 && reached == 0) bare += name + ":" + excluded + "\n";
        desk.leaveEverything();
        form.reset();
    }
    EXPECT_GT(forms, 100);
    EXPECT_EQ(bare, "") << "the clicks-only hand may click no control of these forms (the buttons they hold)";
    core::resetContext();
}
