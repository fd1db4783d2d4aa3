// The entry walk over every form of the program (the list the window-fit test opens), in each
// state a user brings about on it, on the real widgets of a 1366x768 screen. The forms are dealt
// to shards that CTest runs side by side; each shard passes when its forms show no fault beyond
// the known ones listed below.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "entry_walk.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"

namespace {

constexpr int kShards = 16;

class NoFiles : public shell::DialogBackend {
public:
    std::string chooseFile(const shell::FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const shell::FolderDialogRequest&) override { return {}; }
};

// Input boxes, colour dialogs and pop-up menus a key or a click brings up are given up at once.
class WalkUi : public every_form::PutAwayModals {
public:
    using PutAwayModals::PutAwayModals;
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<long> colorDialog(long) override { return std::nullopt; }
    std::optional<std::string> popupMenu(const std::vector<forms::PopupEntry>&, const forms::PopupPlace&) override {
        return std::nullopt;
    }
};

struct Known {
    const char* start;  // the fault line starts so
    const char* why;
};

// Faults the walk knows and that are mended elsewhere: reported, not failed.
const std::vector<Known>& knownFaults() {
    static const std::vector<Known> known = {};
    return known;
}

const Known* knownAs(const std::string& fault) {
    for (const Known& k : knownFaults())
        if (fault.rfind(k.start, 0) == 0) return &k;
    return nullptr;
}

class EntryWalk : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { every_form::prepareValuationFile(dir); }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
};

}  // namespace

TEST_P(EntryWalk, EveryFormOfTheShard) {
    QElapsedTimer clock;
    clock.start();
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    // The program's frame, maximised on the screen as it shows itself.
    frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(forms::qt::guessedFrameMargins()));
    frame.show();
    forms::qt::installQtUi(mdi);
    auto ui = std::make_shared<WalkUi>(mdi);
    forms::setUiBackend(ui);
    shell::setDialogBackend(std::make_shared<NoFiles>());
    on_screen::RealBoxes boxes;
    boxes.carefully();
    on_screen::settle();
    entry_walk::Walker walker(*ui, boxes);
    const char* only = std::getenv("MEROVIN_WALK_ONLY");
    const bool list = std::getenv("MEROVIN_WALK_LIST") != nullptr;
    const bool paint = std::getenv("MEROVIN_WALK_PAINT") != nullptr;
    if (!paint) frame.setUpdatesEnabled(false);
    std::vector<std::string> problems;
    std::set<std::string> seen;
    const std::vector<every_form::Factory> all = every_form::factories();
    auto settle = [] { on_screen::settle(); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!only && static_cast<int>(i % kShards) != GetParam()) continue;
        // Each state on a form freshly opened: what was typed in one state does not stop the way
        // to the next (a wizard refusing 次へ over the values typed on its first step).
        std::vector<std::string> states;
        std::string name;
        for (int round = -1; round < static_cast<int>(states.size()); ++round) {
            std::unique_ptr<forms::Form> form;
            try {
                form = all[i]();
                if (!form) break;
                name = form->name();
                if (round < 0 && !seen.insert(name).second) break;
                if (only && *only && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) break;
                form->Load();
                if (!form->isLoaded()) break;
                form->Show(false);
                // What the walk looks at is where keys and clicks land and what the controls hold:
                // the windows are laid out and shown as a user has them, only not painted (which
                // takes half the walk's time), unless MEROVIN_WALK_PAINT asks for it.
                if (!paint)
                    if (QWidget* w = ui->windowOf(*form)) w->window()->setUpdatesEnabled(false);
                on_screen::settle();
            } catch (const std::exception& e) {
                problems.push_back(name + ": could not be opened (" + e.what() + ")");
                break;
            }
            QElapsedTimer formClock;
            formClock.start();
            const entry_walk::Counts had = walker.counts;
            int state = 0;
            every_form::visitStates(
                *form,
                [&](const std::string& s) {
                    if (round < 0) {
                        states.push_back(s);
                        return true;
                    }
                    if (state++ < round) return true;
                    walker.walk(*form, name + (s.empty() ? "" : " [" + s + "]"));
                    return false;
                },
                settle);
            if (list && round >= 0)
                std::fprintf(stderr, "WALK %s [%s] %d targets %d trials %lld ms\n", name.c_str(), states[round].c_str(),
                             walker.counts.targets - had.targets, walker.counts.trials - had.trials,
                             static_cast<long long>(formClock.elapsed()));
            // The frame active again first: the off-screen platform keeps a destroyed active window.
            frame.activateWindow();
            QApplication::processEvents();
            try {
                if (form->isLoaded()) form->Unload();
            } catch (const std::exception&) {
            }
            for (forms::Form* f : forms::loadedForms())
                if (f != form.get()) f->Unload();
            form.reset();
            for (int k = 0; k < 3; ++k) QApplication::processEvents();
        }
    }
    forms::setUiBackend(nullptr);
    std::string failed, expected;
    int failures = 0;
    for (const std::string& f : walker.faults) {
        if (const Known* k = knownAs(f)) expected += f + "   <- " + k->why + "\n";
        else {
            failed += f + "\n";
            ++failures;
        }
    }
    for (const std::string& p : problems) {
        failed += p + "\n";
        ++failures;
    }
    std::fprintf(stderr, "entry walk shard %d: %d targets, %d trials, %lld ms\n", GetParam(), walker.counts.targets,
                 walker.counts.trials, static_cast<long long>(clock.elapsed()));
    if (!expected.empty()) std::fprintf(stderr, "known, not failed:\n%s", expected.c_str());
    if (list)
        for (const std::string& n : walker.notes) std::fprintf(stderr, "NOTE %s\n", n.c_str());
    EXPECT_EQ(failures, 0) << failed;
}

INSTANTIATE_TEST_SUITE_P(Shards, EntryWalk, ::testing::Range(0, kShards));
