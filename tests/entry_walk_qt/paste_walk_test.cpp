// The paste walk over every form of the program (the list the entry walk opens), in each state a
// user brings about on it, on the real widgets of a 1366x768 screen: every box and cell is pasted
// into and typed into with the same texts (paste_walk.h), and what the paste leaves is what the
// typing leaves, or the paste says what it changed. The forms are dealt to shards as in the entry
// walk; a shard passes when its forms show no fault.
//
// By hand: MEROVIN_PASTE_ONLY=SO_02,SO_08 walks those forms only (in any one shard);
// MEROVIN_PASTE_LIST=1 prints each form and state walked with its targets, trials and time.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/context.h"
#include "paste_walk.h"
#include "platform/forms/figure_words.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "walk_forms.h"

namespace {

constexpr int kPasteShards = 8;

class PasteWalk : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { every_form::prepareValuationFile(dir); }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    testing_support::TempDir dir;
};

}  // namespace

TEST_P(PasteWalk, EveryBoxOfTheShardTakesAPasteAsTypingOrSaysWhatItChanged) {
    // The reading of the words beside a figure holds here as in the program (linked whole with the
    // core), or no box of the walk would be held to 0 and up.
    ASSERT_TRUE(forms::NeverBelowZero({"地積", "㎡", ""}));
    QElapsedTimer clock;
    clock.start();
    const bool list = std::getenv("MEROVIN_PASTE_LIST") != nullptr;
    entry_walk::WalkFrame frame(false);
    auto said = std::make_shared<entry_walk::SaidBoxes>();
    forms::setMessageBoxBackend(said);
    entry_walk::PasteWalker walker(frame.ui(), *said);
    int targets = 0, trials = 0;
    const entry_walk::FormsWalked walked = entry_walk::walkFormsOfShard(
        frame, GetParam(), kPasteShards, std::getenv("MEROVIN_PASTE_ONLY"), false,
        [&](forms::Form& form, const std::string& where) {
            targets = walker.targets;
            trials = walker.trials;
            walker.walk(form, where);
        },
        [&](const std::string& name, const std::string& state, long long ms) {
            if (list)
                std::fprintf(stderr, "PASTE %s [%s] %d targets %d trials %lld ms\n", name.c_str(), state.c_str(),
                             walker.targets - targets, walker.trials - trials, ms);
        });
    std::string failed;
    for (const std::string& f : walker.faults) failed += f + "\n";
    for (const std::string& p : walked.problems) failed += p + "\n";
    std::fprintf(stderr, "paste walk shard %d: %zu forms, %d targets, %d trials, %lld ms\n", GetParam(), walked.names.size(),
                 walker.targets, walker.trials, static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(failed.empty()) << failed;
}

INSTANTIATE_TEST_SUITE_P(Shards, PasteWalk, ::testing::Range(0, kPasteShards));
