// The base data the build ships: every database a file of its own, each with an identity no other
// shipped file carries (a batch's record of one never takes another for it), and the same
// identities from every build of the same sources.
#include "masters/codes/code_databases.h"
#include "platform/dao/database.h"

#include "support/store_dump.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

bool isDatabase(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".MDB";
}

// Every database below `folder` by its path there, with its identity.
std::map<std::string, std::string> identitiesUnder(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && isDatabase(e.path())) out[fs::relative(e.path(), folder).string()] = testing_support::identityOf(e.path());
    dao::releaseIdleConnections();
    return out;
}

}  // namespace

TEST(ShippedBaseData, EveryDatabaseCarriesAnIdentityOfItsOwn) {
    const fs::path kihon = fs::path(MEROVIN_PROGRAM_DIR) / "Kihon";
    const auto identities = identitiesUnder(kihon);
    ASSERT_GT(identities.size(), 200u) << "the build's base data in " << kihon;
    std::map<std::string, std::string> byIdentity;
    for (const auto& [file, identity] : identities) {
        EXPECT_FALSE(identity.empty()) << file;
        const auto [it, fresh] = byIdentity.emplace(identity, file);
        EXPECT_TRUE(fresh) << file << " carries the identity of " << it->second;
    }
}

// The code lists, made as copies of one empty file, each take an identity of their own from the
// build's seed: two builds give the same ones.
TEST(ShippedBaseData, TheCodeListsCopiedFromOneFileTakeIdentitiesOfTheBuildsSeed) {
    testing_support::TempDir dir;
    struct NoSeed {
        ~NoSeed() { dao::setBuildIdentitySeed(""); }
    } noSeed;
    std::map<std::string, std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        dao::setBuildIdentitySeed("a build's seed");
        const fs::path folder = dir.path() / std::to_string(run);
        ASSERT_GT(masters::codes::writeBaseCodeDatabases(folder.string()), 100);
        runs[run] = identitiesUnder(folder);
    }
    EXPECT_EQ(runs[0], runs[1]);
    std::map<std::string, std::string> byIdentity;
    for (const auto& [file, identity] : runs[0]) EXPECT_TRUE(byIdentity.emplace(identity, file).second) << file;
}
