// A master file taken over from the sibling product's folder: the target there before is kept in
// its Backup folder and replaced whole and read back, or stays byte for byte with the reason
// thrown, whichever step of the replacement fails.
#include "masters/take_over.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/shell/replacement.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

TEST(TakeOver, AMasterTakenOverStandsWholeOrLeavesTheOldOneAsItWas) {
    testing_support::TempDir dir;
    const std::string source = dir.file("brontal/MST/MST_003_13.mdb"), target = dir.file("MST_KAN/MST_003_13.MDB");
    writeFile(source, "the sibling's master");
    bool thrown = false;
    auto state = [&] {
        shell::recoverReplacements(dir.file("MST_KAN"));  // the next start
        std::string hidden;
        for (const auto& e : fs::directory_iterator(dir.file("MST_KAN")))
            if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
        const std::string now = readFile(target);
        return (now == "the user's master" ? std::string(thrown ? "old, said" : "old") : now == "the sibling's master" ? "new" : "mixed") + hidden;
    };
    const auto refused = testing_support::RefuseEachStep(
        [&] {
            fs::remove_all(dir.file("MST_KAN"));
            writeFile(target, "the user's master");
            thrown = false;
        },
        [&] {
            try {
                masters::takeOverFile(source, target);
            } catch (const std::runtime_error&) {
                thrown = true;
            }
        },
        state, "old, said", "new", [&](const std::string& p) { return p.find("/MST_KAN/Backup") == std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "the master goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}
