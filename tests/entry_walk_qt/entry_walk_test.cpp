// The entry walk over every form of the program (the list the window-fit test opens), in each
// state a user brings about on it, on the real widgets of a 1366x768 screen. The forms are dealt
// to shards that CTest runs side by side; each shard passes when its forms show no fault beyond
// the known ones listed below, and each known one of a form it walks.
//
// By hand: MEROVIN_WALK_ONLY=SO_02,SO_08 walks those forms only (in any one shard; a known finding
// not met is printed then, not failed);
// MEROVIN_WALK_LIST=1 prints each form and state walked with its targets, trials and time, and the
// boxes whose Enter has a step of its own; MEROVIN_WALK_PAINT=1 paints the windows while walking;
// MEROVIN_WALK_LISTS=<folder> keeps a picture of each pick list where it stands as it first opens;
// MEROVIN_WALK_PASS=1 prints the way Enter alone, and Tab alone, take through each form.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "entry_walk.h"
#include "walk_forms.h"
#include "platform/forms/form.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"

namespace {

constexpr int kShards = 16;


struct Known {
    const char* form;  // the fault line's form (any of its states)
    const char* says;  // a part of the fault line
    const char* why;
};

// What the walk finds that is the screen's own way rather than a fault of entry: reported, not
// failed. An entry its form no longer shows fails the shard, so the list is what the forms do.
const std::vector<Known>& knownFaults() {
    static const std::vector<Known> known = {
        // The rent worksheet works its figures out on Enter (and on ＯＫ) only: a term left by
        // another way leaves them as they were until then.
        {"KAN_CHINTAI", "and left by", "the screen's own rule: the worksheet works its figures out on Enter only"},
        // Enter on a complete key of the comparison-table editor loads that stored table.
        {"SO_HJN_1", "and Enter: it holds", "Enter on the complete key reloads the table with its stored code"},
        {"KAN_MST2", "", "Enter stores the entry and shows the master again, which empties the boxes"},
        // The case cards work themselves out as a number box is left, and carry their date and
        // their notes to the companion page as they do: a trial that leaves the box Enter moved
        // to sees the card worked out once more.
        {"SO_T01_1", "SO_T01_2.ImText1", "the card works out and fills its companion page as a number box is left"},
        {"SO_T02_1", "SO_T02_2.ImText1", "the card works out and fills its companion page as a number box is left"},
        {"SO_K01_1", "ImN1(2)", "Enter moves on to a figure whose leaving works the card out (empty totals 100)"},
        {"SO_K02_1", "ImN1(2)", "Enter moves on to a figure whose leaving works the card out (empty totals 100)"},
        {"SO_K03_1", "ImN1(2)", "Enter moves on to a figure whose leaving works the card out (empty totals 100)"},
        {"SO_K04_1", "ImN1(2)", "Enter moves on to a figure whose leaving works the card out (empty totals 100)"},
        {"Qv_SO_S01", "ImN_S01_1(3)", "Enter moves on to the box whose leaving sets the card's title"},
        {"SO_HJN_1", "ImNumber1(0)", "the table of a key is loaded by Enter only"},
        // Enter in any of the appraiser's fields puts the name into the list's row; the other ways
        // leave it to the save as the line is left.
        {"MST_001", "vaSpread1", "the screen's own rule: Enter puts the name into the list"},
        // Boxes that fill their list from a master as they get the focus: the master is missing
        // here, and only the ways of leaving that go to such a box say so.
        {"KAN_YEAR", "対象のファイルが存在しません", "the screen's own rule: the era box fills its list as it gets the focus"},
        {"KAN_JITENCNV", "対象のファイルが存在しません", "the screen's own rule: the era box fills its list as it gets the focus"},
        {"KAN_MST_003", "対象のファイルが存在しません",
         "the screen's own rule: the appraiser code box looks in the prefecture's appraiser list as it gets the focus and says it missing"},
    };
    return known;
}

const Known* knownAs(const std::string& fault) {
    for (const Known& k : knownFaults()) {
        const std::string form = k.form;
        const bool ofForm = fault.rfind(form + ":", 0) == 0 || fault.rfind(form + " [", 0) == 0;
        if (ofForm && fault.find(k.says) != std::string::npos) return &k;
    }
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
    const bool list = std::getenv("MEROVIN_WALK_LIST") != nullptr;
    const bool paint = std::getenv("MEROVIN_WALK_PAINT") != nullptr;
    entry_walk::WalkFrame frame(paint);
    on_screen::RealBoxes boxes;
    boxes.carefully();
    entry_walk::Walker walker(frame.ui(), boxes);
    const char* only = std::getenv("MEROVIN_WALK_ONLY");
    entry_walk::Counts had;
    const entry_walk::FormsWalked walked = entry_walk::walkFormsOfShard(
        frame, GetParam(), kShards, only, paint,
        [&](forms::Form& form, const std::string& where) {
            had = walker.counts;
            walker.walk(form, where);
        },
        [&](const std::string& name, const std::string& state, long long ms) {
            if (list)
                std::fprintf(stderr, "WALK %s [%s] %d targets %d trials %lld ms\n", name.c_str(), state.c_str(),
                             walker.counts.targets - had.targets, walker.counts.trials - had.trials, ms);
        });
    const std::set<std::string>& walkedForms = walked.names;  // what a known finding can be looked for in
    const std::vector<std::string>& problems = walked.problems;
    std::string failed, expected;
    int failures = 0;
    std::set<const Known*> met;
    for (const std::string& f : walker.faults) {
        if (const Known* k = knownAs(f)) {
            expected += f + "   <- " + k->why + "\n";
            met.insert(k);
        } else {
            failed += f + "\n";
            ++failures;
        }
    }
    // A known finding its form no longer shows is taken off the list, so the list stays what the
    // forms do. Only a full run of the shard tells: one of a form not walked says nothing, and a
    // form walked alone meets what the forms before it in its shard left (a master read by one).
    for (const Known& k : knownFaults())
        if (walkedForms.count(k.form) && !met.count(&k)) {
            const std::string line = std::string("listed as known but not found: ") + k.form + " \"" + k.says + "\" (" + k.why + ")\n";
            if (only) {
                std::fprintf(stderr, "%s", line.c_str());
                continue;
            }
            failed += line;
            ++failures;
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
