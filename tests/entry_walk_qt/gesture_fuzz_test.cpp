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
#include "fuzz_desk.h"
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

// The form's own seed: the run's, and its name.
std::uint64_t seedOf(std::uint64_t run, const std::string& form) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : form) h = (h ^ c) * 1099511628211ull;
    return h ^ (run * 0x9E3779B97F4A7C15ull);
}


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
