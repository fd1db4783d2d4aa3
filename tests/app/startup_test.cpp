#include "app/startup.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/db/database_password.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "core/base/settings.h"
#include "masters/master_catalogue.h"
#include "store/master_databases.h"
#include "upgrade/folder_work.h"
#include "app/shipped_base_files.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "platform/shell/digest.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "support/fault_run.h"
#include "support/disk_full.h"
#include "support/replace_faults.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A program folder with a "Kihon" holding the five start-up sub-folders.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
            fs::create_directories(dir.path() / "Kihon" / sub);
    }
    void TearDown() override { core::resetContext(); }

    std::string iniPath() const { return dir.file("SETFOLDER.Ini"); }

    // Records every progress text.
    struct Progress : MduMAStartup::ProgressSink {
        std::vector<std::string> texts;
        void DispMsg(const std::string& t) override { texts.push_back(t); }
    };

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(StartupTest, FolderSettingsDefaultPerMissingOrEmptyKey) {
    EXPECT_FALSE(KELMAR::ReadFolderSettings());
    EXPECT_EQ(core::folders().RootFolder, dir.str());
    EXPECT_EQ(core::folders().ValuationRootFolder, dir.str() + "/SOUZO");
    EXPECT_EQ(core::folders().CaseMasterFolder, dir.str() + "/MST_KAN");
    EXPECT_FALSE(fs::exists(iniPath())) << "reading must not write the file";

    QvGlobal::WriteIni("KAN_SETFOLDER", "マスタパス", iniPath(), "/data/マスタ");
    QvGlobal::WriteIni("KAN_SETFOLDER", "文章マスタパス", iniPath(), "");
    EXPECT_TRUE(KELMAR::ReadFolderSettings());
    EXPECT_EQ(core::folders().MasterFolder, "/data/マスタ");
    EXPECT_EQ(core::folders().SentenceMasterFolder, dir.str() + "/BUN");
    // The code classes load from the folders in force, whichever screen creates them.
    EXPECT_EQ(core::folders().UniCodeLoadFolder, dir.str() + "/CODE");
    EXPECT_EQ(core::folders().PubCodeLoadFolder, "/data/マスタ");
}

TEST_F(StartupTest, UncreatableFolderFallsBackToAllDefaults) {
    writeFile(dir.path() / "blocker", "a file where a folder should be");
    QvGlobal::WriteIni("KAN_SETFOLDER", "相続データパス", iniPath(), dir.file("blocker") + "/SOUZO");
    QvGlobal::WriteIni("KAN_SETFOLDER", "マスタパス", iniPath(), dir.file("mymst"));
    KELMAR::ReadFolderSettings();

    ui.answerMsgBox("設定されているフォルダが作成できません。", forms::vbOK);
    EXPECT_TRUE(MduMAStartup::PrepareDataFolders(nullptr));
    EXPECT_TRUE(ui.pending().empty());
    // Every key rewritten with its default, also the one that was valid.
    EXPECT_EQ(QvGlobal::ReadIni("KAN_SETFOLDER", "マスタパス", iniPath()), dir.str() + "/MST");
    EXPECT_EQ(core::folders().ValuationRootFolder, dir.str() + "/SOUZO");
    EXPECT_TRUE(fs::is_directory(dir.path() / "SOUZO"));
}

TEST_F(StartupTest, BaseDataIsInstalledOnceAndStamped) {
    writeFile(dir.path() / "Kihon/Mst/MST_010.MDB", "m10");
    writeFile(dir.path() / "Kihon/Mst/readme.txt", "not installed");
    writeFile(dir.path() / "Kihon/Mst/sub.ini", "[a]");
    KELMAR::ReadFolderSettings();
    ASSERT_TRUE(MduMAStartup::CreateDataFolders());

    Progress first;
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", &first), -1);
    EXPECT_EQ(readFile(dir.path() / "MST/MST_010.MDB"), "m10");
    EXPECT_FALSE(fs::exists(dir.path() / "MST/readme.txt"));
    ASSERT_EQ(first.texts.size(), 2u);
    EXPECT_EQ(first.texts[0], "只今準備中です・・・(MST_010.MDB:1/2)");
    std::string stamp = QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini"));
    EXPECT_EQ(stamp, MduMAStartup::ProgramVersionStamp());
    EXPECT_EQ(stamp.size(), 12u);

    // Same version: nothing copied again, nothing announced, a user's deletion stays.
    fs::remove(dir.path() / "MST/MST_010.MDB");
    Progress second;
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", &second), -1);
    EXPECT_TRUE(second.texts.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "MST/MST_010.MDB"));
    // A stamp written with a leading zero or blank reads as the same twelve digits: still current.
    for (const std::string& written : {"0" + stamp, " " + stamp}) {
        QvGlobal::WriteIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini"), written);
        Progress again;
        EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", &again), -1);
        EXPECT_TRUE(again.texts.empty()) << "[" << written << "]";
        EXPECT_FALSE(fs::exists(dir.path() / "MST/MST_010.MDB"));
    }

    // A newer stamp is not current: missing files come back and the stamp is set to ours.
    QvGlobal::WriteIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini"), "999900000000");
    writeFile(dir.path() / "MST/MST_011.MDB", "user's own");
    writeFile(dir.path() / "Kihon/Mst/MST_011.MDB", "shipped");
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr), -1);
    EXPECT_TRUE(fs::exists(dir.path() / "MST/MST_010.MDB"));
    EXPECT_EQ(readFile(dir.path() / "MST/MST_011.MDB"), "user's own") << "existing files are never overwritten";
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini")),
              MduMAStartup::ProgramVersionStamp());
}

namespace {

std::string digestOf(const std::string& bytes) {
    shell::Digest d;
    d.add(bytes);
    return d.hex();
}

// Every file of the data folders the base data go into, by path, with its bytes (a database by
// their digest; the folders' stamp files apart: the start writes them).
std::map<std::string, std::string> baseTargetFiles(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const char* folder : {"MST", "MST_KAN", "CODE", "SOUZO/Kihon", "Kakaku"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& e : fs::directory_iterator(root / folder))
            if (e.is_regular_file() && e.path().filename() != "QvSystem.ini") {
                const std::string bytes = readFile(e.path());
                out[std::string(folder) + "/" + e.path().filename().string()] = bytes.size() <= 200 ? bytes : "SHA-256 " + digestOf(bytes);
            }
    }
    return out;
}

}  // namespace

// A start sets aside a file of the rules for older installations' files only when it holds exactly
// what a version below the rule's threshold shipped under its name (known by its digest); it then
// installs this version's copy. Every other file of those names keeps its bytes whatever the
// folders' stamps say: missing (a folder copied without its QvSystem.ini), older, current or newer.
// The start once deleted, for good and without a word, the municipalities registered in MST_KAN
// and MST, the appraisers registered, typed masters and codes, and the base comparison tables
// whenever the stamp was missing or older.
TEST_F(StartupTest, AStartSetsAsideOnlyAFileAsAnEarlierVersionShippedIt) {
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    KELMAR::ReadFolderSettings();
    // This version's base data.
    const std::map<std::string, std::string> today = {
        {"Mst/MST_002.MDB", "general master 2 as shipped today"},  {"Mst/MST_021.MDB", "general master 21 as shipped today"},
        {"Mst/MST_118.MDB", "general master 118 as shipped today"}, {"CODE/CODE_017.MDB", "code 17 as shipped today"},
        {"CODE/CODE_024.MDB", "code 24 as shipped today"},          {"MST_KAN/mst_001.MDB", "appraisers as shipped today"},
    };
    for (const auto& [path, bytes] : today) writeFile(dir.path() / "Kihon" / path, bytes);
    // Earlier versions' copies, known by what they hold: two below their rules' thresholds, one above.
    const std::string master2Of2018 = "general master 2 as shipped in 2018", code17Of2015 = "code 17 as shipped in 2015",
                      master118Of2021 = "general master 118 as shipped in 2021";
    auto& shipped = MduMAStartup::ShippedBaseFiles();
    const auto listed = shipped.size();
    shipped.push_back({"MST", "MST_002.MDB", "201800010000", digestOf(master2Of2018)});
    shipped.push_back({"CODE", "CODE_017.MDB", "201500010000", digestOf(code17Of2015)});
    shipped.push_back({"MST", "MST_118.MDB", "202100010000", digestOf(master118Of2021)});
    struct Unlist {
        std::vector<MduMAStartup::ShippedBaseFile>& list;
        std::size_t size;
        ~Unlist() { list.resize(size); }
    } unlist{shipped, listed};

    struct Start {
        const char* what;
        bool stampFile;
        std::string stamp;  // "" with a stamp file: the file holds no stamp of the folder
    };
    const std::string current = MduMAStartup::ProgramVersionStamp();
    const std::vector<Start> starts = {
        {"no stamp file", false, ""},        {"a stamp file without the folder's stamp", true, ""},
        {"an older stamp", true, "201000000000"}, {"the current stamp", true, current},
        {"a newer stamp", true, "999900000000"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        for (const char* folder : {"MST", "MST_KAN", "CODE", "SOUZO", "Kakaku", "share"}) fs::remove_all(dir.path() / folder);
        ASSERT_TRUE(MduMAStartup::CreateDataFolders());
        fs::create_directories(dir.path() / "MST_KAN");
        // The user's and this version's files under the rules' names, and the earlier versions' copies.
        ASSERT_TRUE(KELMAR::CreatePrefectureMasterDatabase(4, 40, dir.file("MST_KAN/MST_003_13.MDB")));  // registered here
        writeFile(dir.path() / "MST_KAN/MST_003_01.MDB", "municipalities typed for Hokkaido");
        writeFile(dir.path() / "MST_KAN/Mst_001.MDB", "appraisers as shipped today, and the user's own typed");
        writeFile(dir.path() / "MST_KAN/yuu_13.mdb", "the older program's file");
        writeFile(dir.path() / "MST_KAN/mst_005_13.mdb", "the older program's other file");
        writeFile(dir.path() / "MST/mst_003_13.mdb", "municipalities typed in the masters");
        writeFile(dir.path() / "MST/Mst_021.MDB", "general master 21 as shipped today, and a line typed");
        writeFile(dir.path() / "MST/Mst_002.MDB", master2Of2018);
        writeFile(dir.path() / "MST/MST_118.MDB", master118Of2021);
        writeFile(dir.path() / "CODE/CODE_017.MDB", code17Of2015);
        writeFile(dir.path() / "CODE/CODE_024.MDB", "code 24 the user keeps");
        writeFile(dir.path() / "SOUZO/Kihon/SO_HJN.MDB", "the base comparison tables the user made");
        writeFile(dir.path() / "Kakaku/令和05年地価.mdb", "prices the user took in");
        if (start.stampFile)
            for (const auto& [folder, key] : std::vector<std::pair<std::string, std::string>>{
                     {"MST", "Mst"}, {"MST_KAN", "MST_KAN"}, {"CODE", "CODE"}, {"SOUZO/Kihon", "SOUZO\\kihon"}, {"Kakaku", "Kakaku"}}) {
                QvGlobal::WriteIni("ﾊﾞｰｼﾞｮﾝ", "other", dir.file(folder + "/QvSystem.ini"), "1");
                if (!start.stamp.empty()) QvGlobal::WriteIni("ﾊﾞｰｼﾞｮﾝ", key, dir.file(folder + "/QvSystem.ini"), start.stamp);
            }
        const auto before = baseTargetFiles(dir.path());

        ASSERT_TRUE(MduMAStartup::InstallBaseData(nullptr));
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();

        auto expected = before;
        const bool installs = start.stamp != current;
        if (installs) {
            // The earlier copies below their thresholds go to the trash and today's take their place.
            expected.erase("MST/Mst_002.MDB");
            expected["MST/MST_002.MDB"] = today.at("Mst/MST_002.MDB");
            expected["CODE/CODE_017.MDB"] = today.at("CODE/CODE_017.MDB");
        }
        EXPECT_EQ(baseTargetFiles(dir.path()), expected);
        const fs::path trash = dir.path() / "share/Trash/files";
        std::map<std::string, std::string> trashed;
        if (fs::is_directory(trash))
            for (const auto& e : fs::directory_iterator(trash)) trashed[e.path().filename().string()] = readFile(e.path());
        std::map<std::string, std::string> setAside;
        if (installs) setAside = {{"Mst_002.MDB", master2Of2018}, {"CODE_017.MDB", code17Of2015}};
        EXPECT_EQ(trashed, setAside);
        EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini")), current);
    }
}

// Setting an earlier version's copy aside is one replacement of the folder: refused at any of its
// steps (the folder turning read-only there), the start leaves the earlier copy whole or today's in
// its place, never neither, and every other file as it was; no work file stays after the next start.
TEST_F(StartupTest, ABaseFileSetAsideRefusedAtAnyStepLeavesTheEarlierCopyOrTodaysWhole) {
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    KELMAR::ReadFolderSettings();
    const std::string todays = "general master 2 as shipped today", earlier = "general master 2 as shipped in 2018";
    writeFile(dir.path() / "Kihon/Mst/MST_002.MDB", todays);
    auto& shipped = MduMAStartup::ShippedBaseFiles();
    shipped.push_back({"MST", "MST_002.MDB", "201800010000", digestOf(earlier)});
    struct Unlist {
        std::vector<MduMAStartup::ShippedBaseFile>& list;
        ~Unlist() { list.pop_back(); }
    } unlist{shipped};
    const fs::path mst = dir.path() / "MST";
    auto layOut = [&] {
        fs::remove_all(mst);
        fs::remove_all(dir.path() / "share");
        ASSERT_TRUE(MduMAStartup::CreateDataFolders());
        writeFile(mst / "MST_002.MDB", earlier);
        writeFile(mst / "mst_003_13.mdb", "municipalities typed");
        writeFile(mst / "Mst_021.MDB", "a master the user typed into");
    };
    auto install = [&] { MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr); };
    auto ofTheMasters = [&](const std::string& path) { return path.rfind(mst.string() + "/", 0) == 0; };
    layOut();
    const int steps = testing_support::ReplacementSteps(install, ofTheMasters);
    EXPECT_EQ(readFile(mst / "MST_002.MDB"), todays);
    ASSERT_GE(steps, 2);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layOut();
        {
            testing_support::RefusedStep refused(n, EROFS, ofTheMasters);
            auto boxes = testing_support::RuleBoxes::install({});
            install();
            boxes->uninstall();
        }
        const std::string now = readFile(mst / "MST_002.MDB");
        EXPECT_TRUE(now == earlier || now == todays) << now;
        EXPECT_EQ(readFile(mst / "mst_003_13.mdb"), "municipalities typed");
        EXPECT_EQ(readFile(mst / "Mst_021.MDB"), "a master the user typed into");
        // The next start.
        KELMAR::RemoveStaleTemporaries();
        install();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(mst)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"MST_002.MDB", "Mst_021.MDB", "QvSystem.ini", "mst_003_13.mdb"})) << "no work file";
        const std::string after = readFile(mst / "MST_002.MDB");
        EXPECT_TRUE(after == earlier || after == todays) << after;
    }
}

TEST_F(StartupTest, MissingSourceOrKihonIsReported) {
    KELMAR::ReadFolderSettings();
    fs::remove_all(dir.path() / "Kihon/Kakaku");
    ui.answerMsgBox("H24年以降のMerovinがインストールされていません。", forms::vbOK);
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Kakaku", nullptr), 0);

    fs::remove_all(dir.path() / "Kihon");
    ui.answerMsgBox("H18年以降のMerovinがインストールされていません。", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::PrepareDataFolders(nullptr));
    EXPECT_TRUE(ui.pending().empty());
}

// Base masters made with today's layouts bring their stamps: a new installation takes them over
// and rebuilds nothing. A master of an older installation without a stamp keeps the upgrade
// running over the folder, so the stamps of the new files are not taken over there.
TEST_F(StartupTest, BaseMastersBringTheirStampsUnlessAnOlderMasterIsThere) {
    const fs::path kihonMst = dir.path() / "Kihon/Mst";
    std::vector<std::string> made;
    for (int n : {2, 10, 134}) {
        char name[32];
        std::snprintf(name, sizeof name, "MST_%03d.MDB", n);
        const auto* row = masters::catalogueRow(n);
        ASSERT_TRUE(KELMAR::CreateMasterDatabase(static_cast<int>(masters::layoutOf(n)), row ? row->bytes : 0,
                                                 (kihonMst / name).string()));
        made.push_back(name);
    }
    ASSERT_TRUE(upgrade::StampBaseData(kihonMst.string(), made));
    KELMAR::ReadFolderSettings();

    const auto inode = [](const fs::path& p) {
        struct stat sb {};
        return ::stat(p.c_str(), &sb) == 0 ? sb.st_ino : 0;
    };
    // A new installation: installed as shipped, each file with an identity of its own, stamped,
    // and left alone by the upgrade.
    ASSERT_TRUE(MduMAStartup::CreateDataFolders());
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr), -1);
    const auto installed = inode(dir.path() / "MST/MST_002.MDB");
    ASSERT_TRUE(MduMAStartup::PrepareDataFolders(nullptr));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(inode(dir.path() / "MST/MST_002.MDB"), installed) << "not rebuilt";
    std::set<std::string> identities;
    for (const auto& name : made) {
        EXPECT_EQ(testing_support::dumpDatabase(dir.path() / "MST" / name, name), testing_support::dumpDatabase(kihonMst / name, name)) << name;
        EXPECT_NE(testing_support::identityOf(dir.path() / "MST" / name), testing_support::identityOf(kihonMst / name)) << name;
        identities.insert(testing_support::identityOf(dir.path() / "MST" / name));
        EXPECT_EQ(QvGlobal::ReadIni(name, "Ver", dir.file("MST/SouzoFile.ini")), upgrade::ProgramStamp()) << name;
    }
    EXPECT_EQ(identities.size(), made.size());

    // An older installation: its own master 3 has no stamp. The new files are installed without
    // stamps and the upgrade brings all of them, the old one too, to today's layouts.
    const fs::path older = dir.path() / "older";
    fs::create_directories(older / "MST");
    ASSERT_TRUE(KELMAR::CreateMasterDatabase(static_cast<int>(masters::layoutOf(3)), 60, (older / "MST/mst_003.MDB").string()));
    QvGlobal::WriteIni("KAN_SETFOLDER", "マスタパス", iniPath(), (older / "MST").string());
    KELMAR::ReadFolderSettings();
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr), -1);
    EXPECT_TRUE(fs::exists(older / "MST/MST_002.MDB"));
    EXPECT_EQ(identities.count(testing_support::identityOf(older / "MST/MST_002.MDB")), 0u) << "another installation's copy is a file of its own";
    EXPECT_EQ(QvGlobal::ReadIni("MST_002.MDB", "Ver", (older / "MST/SouzoFile.ini").string()), "");
    const auto unstamped = inode(older / "MST/MST_002.MDB");
    ASSERT_TRUE(MduMAStartup::PrepareDataFolders(nullptr));
    EXPECT_TRUE(ui.pending().empty());
    for (const std::string name : {"MST_002.MDB", "MST_010.MDB", "MST_134.MDB", "mst_003.MDB"})
        EXPECT_EQ(QvGlobal::ReadIni(name, "Ver", (older / "MST/SouzoFile.ini").string()), upgrade::ProgramStamp()) << name;
    EXPECT_NE(inode(older / "MST/MST_002.MDB"), unstamped) << "rebuilt by the upgrade";
}

TEST(SplashWait, EndsAfterOneToTwoSecondsAlsoAcrossMidnight) {
    struct Case { long start, now; bool over; };
    for (const auto& c : std::initializer_list<Case>{
             {120000, 120000, false}, {120000, 120001, false}, {120000, 120002, true},
             {120059, 120100, true},  // a minute boundary shortens the wait
             {235959, 235959, false}, {235959, 0, true}, {235958, 1, true}}) {
        EXPECT_EQ(MduMAStartup::SplashWaitOver(c.start, c.now), c.over) << c.start << " " << c.now;
    }
}

// An error that ends the start is said in a plain box by its number and description (the file
// system's in Japanese); a cancelled dialog ends it without a word.
TEST_F(StartupTest, AnErrorThatEndsTheStartIsSaidByItsNumber) {
    struct Case {
        std::function<void()> raise;
        const char* said;  // nullptr: no message
    };
    const Case cases[] = {
        {[] { throw forms::NumberedError(53, "ファイルが見つかりません。"); }, "ｴﾗｰ番号：53 ファイルが見つかりません。"},
        {[] { throw std::runtime_error("予期しないエラー"); }, "ｴﾗｰ番号：5 予期しないエラー"},
        {[] { throw forms::CancelledError(); }, nullptr},
        // The file system's own words are English: said in the user's, with the file.
        {[] { throw fs::filesystem_error("status", "/srv/merovin/SOUZO/SO_FILE.MDB", std::make_error_code(std::errc::permission_denied)); },
         "ファイルが読み取り専用か、書き込みが禁止されています。\r\n[/srv/merovin/SOUZO/SO_FILE.MDB]"},
    };
    for (const Case& c : cases) {
        ui.clearMessages();
        if (c.said) ui.answerMsgBox(c.said, forms::vbOK);
        try {
            c.raise();
        } catch (const std::exception& e) {
            MduMAStartup::ReportStartError(e);
        }
        EXPECT_TRUE(ui.pending().empty());
        if (!c.said) {
            EXPECT_TRUE(ui.messages().empty());
            continue;
        }
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].prompt, c.said);
        EXPECT_EQ(ui.messages()[0].style, forms::vbOKOnly) << "no icon, OK alone";
        EXPECT_EQ(ui.messages()[0].title, "");
    }
}

// A second start while another program changes the database password: the start ends with a
// message naming that program and touches neither the password nor the change's journal.
TEST_F(StartupTest, ASecondStartDuringAPasswordChangeWaitsForIt) {
    KELMAR::ReadFolderSettings();
    writeFile(KELMAR::DatabasePasswordJournal(), "#folder\t" + dir.str() + "\n");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t changer = ::fork();
    ASSERT_GE(changer, 0);
    if (changer == 0) {
        auto lock = core::ToolLock::acquire(KELMAR::DatabasePasswordLock(), "パスワード変更");
        (void)!::write(ready[1], "r", 1);
        char c;
        (void)!::read(go[0], &c, 1);
        ::_exit(lock ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ui.answerMsgBox("他のプログラムがデータベースのパスワードを変更しています。", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::Main(false));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.lastMessage().find(std::to_string(changer)), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(fs::exists(KELMAR::DatabasePasswordJournal()));
    (void)!::write(go[1], "g", 1);
    int status = 0;
    ::waitpid(changer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QvGlobal::ReleaseInstanceLock();
}

// Two starts at the same moment: the start that holds the folder's lock for its own start is waited
// for, never taken for a password change; the second start then goes on as a later one would.
TEST_F(StartupTest, TwoStartsAtTheSameMomentRunOneAfterTheOther) {
    KELMAR::ReadFolderSettings();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        auto lock = core::ToolLock::acquire(KELMAR::DatabasePasswordLock(), "起動");
        (void)!::write(ready[1], "r", 1);
        ::usleep(800 * 1000);
        ::_exit(lock ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(MduMAStartup::Main(false)) << ui.lastMessage();
    EXPECT_EQ(ui.lastMessage(), "") << "no message: the other start was waited for";
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QvGlobal::ReleaseInstanceLock();
}

namespace startup_test {

// The user's home and its settings, state and runtime folders in `home` while this lives: what a
// start writes for the user lands there.
class HomeFolders {
public:
    explicit HomeFolders(const std::string& home) : home_(home) {
        fs::create_directories(home_);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const char* was = std::getenv(name);
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        }
        ::setenv("HOME", home_.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~HomeFolders() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    HomeFolders(const HomeFolders&) = delete;
    HomeFolders& operator=(const HomeFolders&) = delete;
    // What lies in the home now, a path a line ("" nothing).
    std::string written() const {
        std::string out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(home_, ec)) out += e.path().string() + "\n";
        return out;
    }

private:
    std::string home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace startup_test

// A program folder the user may not write (another user's, or none) is said as it is, not as a
// lock of another program's, and before the start writes anything of the user's.
TEST_F(StartupTest, AProgramFolderTheUserMayNotWriteIsSaidAsItIs) {
    core::folders().ProgramFolder = dir.file("none");
    ui.answerMsgBox("プログラムフォルダ「" + dir.file("none") + "」に書き込めません（フォルダがありません）", forms::vbOK);
    {
        // The refused start writes nothing of the user's: no settings, no instance lock.
        const startup_test::HomeFolders home(dir.file("home"));
        EXPECT_FALSE(MduMAStartup::Main(false));
        EXPECT_EQ(home.written(), "");
    }
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    if (::geteuid() != 0) return;
    // Another user's private folder: looked at as that user would.
    fs::create_directories(dir.path() / "others");
    fs::permissions(dir.path() / "others", fs::perms::owner_all);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec);
    core::folders().ProgramFolder = dir.file("others");
    const pid_t user = ::fork();
    ASSERT_GE(user, 0);
    if (user == 0) {
        if (::setgid(4242) != 0 || ::setuid(4242) != 0) ::_exit(3);
        ui.answerMsgBox("プログラムフォルダ「" + dir.file("others") + "」は他の利用者のものです。", forms::vbOK);
        const bool started = MduMAStartup::Main(false);
        ::_exit(started ? 1 : ui.pending().empty() ? 0 : 2);
    }
    int status = 0;
    ::waitpid(user, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A user outside the group of an office's shared folder (or not yet in it: a group given takes
// effect at the next login) who has it set as a data folder is told so with the group and what to
// do, once; this start goes on in the program folder's own data folders, and the setting stays.
TEST_F(StartupTest, ADataFolderOfAGroupTheUserIsNotInIsSaidWithTheGroupAndTheStartGoesOnWithoutIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    const fs::path program = dir.path() / "taro", office = dir.path() / "office";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"}) fs::create_directories(program / "Kihon" / sub);
    fs::create_directories(office / "SOUZO");
    fs::permissions(dir.path(), fs::perms(0755));
    ASSERT_EQ(::chown((office / "SOUZO").c_str(), 0, 4243), 0);
    ::chmod((office / "SOUZO").c_str(), 02770);
    core::folders().ProgramFolder = program.string();
    const std::string ini = (program / "SETFOLDER.Ini").string();
    QvGlobal::WriteIni("KAN_SETFOLDER", "相続データパス", ini, (office / "SOUZO").string());
    for (const auto& e : fs::recursive_directory_iterator(program)) ASSERT_EQ(::lchown(e.path().c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chown(program.c_str(), 4242, 4242), 0);
    const pid_t user = ::fork();
    ASSERT_GE(user, 0);
    if (user == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(4242) != 0 || ::setuid(4242) != 0) ::_exit(3);
        KELMAR::ReadFolderSettings();
        ui.answerMsgBox("相続データパス：" + (office / "SOUZO").string() + "　グループ「4243」のフォルダ", forms::vbOK);
        const bool prepared = MduMAStartup::PrepareDataFolders(nullptr);
        const bool told = ui.pending().empty() && ui.messages().size() == 1 &&
                          ui.messages()[0].prompt.find("（sudo usermod -a -G 4243 " + shell::userNameOf(4242) + "）") !=
                              std::string::npos;
        const bool own = core::folders().ValuationRootFolder == program.string() + "/SOUZO" &&
                         fs::is_directory(program / "SOUZO/Kihon");
        const bool kept = QvGlobal::ReadIni("KAN_SETFOLDER", "相続データパス", ini) == (office / "SOUZO").string();
        ::_exit(!prepared ? 4 : !told ? 5 : !own ? 6 : !kept ? 7 : 0);
    }
    int status = 0;
    ::waitpid(user, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no second user, 4: the start ended, 5: not told as it should be (or told more), "
                                         "6: not in the program folder's own folders, 7: the setting changed";
    EXPECT_TRUE(fs::is_empty(office / "SOUZO"));
}

// A password file copied from another user's installation is sealed under that user's key: the
// start says so and what to do, and with the user's yes keeps it under another name and goes on
// with the built-in default (the office's password to be typed in its setting); with no, or while
// a change of the password is unfinished, it ends and the file stays. The password never shows.
TEST_F(StartupTest, APasswordFileCopiedFromAnotherUserIsSetAsideWithTheUsersYes) {
    const fs::path alice = dir.path() / "alice";
    fs::create_directories(alice);
    ASSERT_TRUE(dao::writePasswordFile((alice / "KelmarKey.dat").string(), "office-key-1"));
    fs::copy_file(alice / "KelmarKey.dat", dir.path() / "KelmarKey.dat");
    const std::string copied = readFile(dir.path() / "KelmarKey.dat");
    auto asideFiles = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".unreadable") found.push_back(e.path());
        return found;
    };

    writeFile(KELMAR::DatabasePasswordJournal(), "");
    ui.answerMsgBox("前回のパスワードの変更も終わっていないため、起動できません。", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::Main(false));
    fs::remove(KELMAR::DatabasePasswordJournal());
    QvGlobal::ReleaseInstanceLock();

    ui.answerMsgBox("他の利用者やパソコンから写しても使えません", forms::vbNo);
    EXPECT_FALSE(MduMAStartup::Main(false));
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(readFile(dir.path() / "KelmarKey.dat"), copied);
    EXPECT_TRUE(asideFiles().empty());
    QvGlobal::ReleaseInstanceLock();

    ui.answerMsgBox("「データベースのパスワード設定...」で入力してください", forms::vbYes);
    EXPECT_TRUE(MduMAStartup::Main(false)) << ui.lastMessage();
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_FALSE(fs::exists(dir.path() / "KelmarKey.dat"));
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("KelmarKey-", 0), 0u);
    EXPECT_EQ(readFile(aside[0]), copied);
    EXPECT_FALSE(KELMAR::HasOwnDatabasePassword());
    EXPECT_EQ(dao::databasePassword(), dao::defaultDatabasePassword());
    QvGlobal::ReleaseInstanceLock();

    ui.clearMessages();
    EXPECT_TRUE(MduMAStartup::Main(false)) << ui.lastMessage();
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("パスワード設定ファイル"), std::string::npos) << m.prompt;
    QvGlobal::ReleaseInstanceLock();
}

// The user's own password file whose key others may read (a home copied without its modes) is no
// copy from elsewhere: the start says what keeps the key from being taken and the one command that
// mends it, and ends with both files as they were, offering no setting aside; mended, it starts with
// the password.
TEST_F(StartupTest, APasswordFileWhoseKeyOthersMayReadIsSaidWithTheCommandNotSetAside) {
    ASSERT_TRUE(dao::writePasswordFile(dir.file("KelmarKey.dat"), "office-key-1"));
    const std::string key = dir.file("KelmarSeal.key"), sealed = readFile(dir.path() / "KelmarKey.dat");
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    const std::string keyBytes = readFile(key);

    ui.answerMsgBox("chmod 600 '" + key + "'", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::Main(false));
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    ASSERT_EQ(ui.messages().size(), 1u) << ui.lastMessage();
    EXPECT_EQ(ui.messages()[0].prompt.find("「はい」"), std::string::npos) << ui.messages()[0].prompt;
    EXPECT_EQ(readFile(dir.path() / "KelmarKey.dat"), sealed);
    EXPECT_EQ(readFile(key), keyBytes);
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".unreadable") << e.path();
    QvGlobal::ReleaseInstanceLock();

    ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
    ui.clearMessages();
    EXPECT_TRUE(MduMAStartup::Main(false)) << ui.lastMessage();
    EXPECT_TRUE(KELMAR::HasOwnDatabasePassword());
    EXPECT_EQ(dao::databasePassword(), "office-key-1");
    QvGlobal::ReleaseInstanceLock();
    dao::setDatabasePassword(dao::defaultDatabasePassword());
}

// A folder of another user's is theirs even where it lets this user write (open to all), and a
// link another user planted in the user's own folder (while it stood open) would have the settings
// read from and written to a file of theirs: neither starts, and nothing is written.
TEST_F(StartupTest, AnotherUsersFolderOrLinkIsRefusedAlsoWhereTheUserMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const fs::path others = dir.path() / "others";
    fs::create_directories(others);
    fs::permissions(others, fs::perms::all);
    ASSERT_EQ(::chown(others.c_str(), 4242, 4242), 0);
    core::folders().ProgramFolder = others.string();
    ui.answerMsgBox("プログラムフォルダ「" + others.string() + "」は他の利用者のものです。", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::Main(false));
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_TRUE(fs::is_empty(others));

    core::folders().ProgramFolder = dir.str();
    const fs::path theirs = dir.path() / "theirs.ini";
    writeFile(theirs, "[KAN_SETFOLDER]\r\n");
    fs::create_symlink(theirs, dir.path() / "Kelmar.ini");
    ASSERT_EQ(::lchown((dir.path() / "Kelmar.ini").c_str(), 4242, 4242), 0);
    ui.answerMsgBox("プログラムフォルダの「" + dir.file("Kelmar.ini") + "」は他の利用者が置いたリンクです。", forms::vbOK);
    EXPECT_FALSE(MduMAStartup::Main(false));
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(readFile(theirs), "[KAN_SETFOLDER]\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO"));
    QvGlobal::ReleaseInstanceLock();
}

// The user's program folder is theirs alone whatever bits it carries: with the set-group-id bit
// (and its group let in) what the start makes in it is not the group's to write.
TEST_F(StartupTest, TheProgramFolderIsNeverSharedWhateverItsBits) {
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::set_gid);
    ASSERT_NE(fs::status(dir.path()).permissions() & fs::perms::set_gid, fs::perms::none);
    const mode_t before = ::umask(022);
    EXPECT_TRUE(MduMAStartup::Main(false)) << ui.lastMessage();
    ::umask(before);
    std::vector<std::string> open;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        if (!e.is_symlink() && (e.status().permissions() & fs::perms::group_write) != fs::perms::none)
            open.push_back(e.path().string());
    EXPECT_TRUE(open.empty()) << open.front();
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO"));
    QvGlobal::ReleaseInstanceLock();
}

// Past a file-size limit the started program is not ended by the signal: the write fails as on a
// full disk, and says so.
TEST_F(StartupTest, AFileSizeLimitIsAFullDiskNotTheEndOfTheProgram) {
    KELMAR::ReadFolderSettings();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        MduMAStartup::Main(false);
        const std::string path = dir.file("big.MDB");
        auto db = dao::Database::create(path);
        db.createTable({"t", {dao::FieldDef::of("v", dao::DataType::Memo)}, {}});
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &lim);
        int number = 0;
        try {
            for (int i = 0; i < 100; ++i) db.execute("INSERT INTO t VALUES (?)", {std::string(4000, 'x')});
        } catch (const dao::DaoError& e) {
            number = e.number();
        }
        ::_exit(number == dao::err::DiskFull ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed as on a full disk";
}

// A first start on a full disk installs what fits, stamps no folder it could not finish and says
// which in one message; the next start, with room, copies the rest and only then stamps the
// version, removing nothing that the first one installed (a base table changed since stays).
TEST_F(StartupTest, BaseDataCutShortByAFullDiskIsFinishedByTheNextStart) {
    writeFile(dir.path() / "Kihon/SOUZO/kihon/A.MDB", "small");
    writeFile(dir.path() / "Kihon/SOUZO/kihon/B.MDB", std::string(64 * 1024, 'b'));
    writeFile(dir.path() / "Kihon/CODE/CODE_001.MDB", std::string(64 * 1024, 'c'));
    writeFile(dir.path() / "Kihon/Mst/MST_010.MDB", "m10");
    KELMAR::ReadFolderSettings();
    ASSERT_TRUE(MduMAStartup::CreateDataFolders());
    const std::string souzo = dir.file("SOUZO/Kihon/QvSystem.ini"), code = dir.file("CODE/QvSystem.ini");
    const std::string v0 = MduMAStartup::ProgramVersionStamp();
    {
        testing_support::DiskFull full(16 * 1024);
        ui.answerMsgBox("基本データを準備できなかったフォルダがあります。", forms::vbOK);
        ASSERT_TRUE(MduMAStartup::InstallBaseData(nullptr));
    }
    EXPECT_TRUE(ui.pending().empty()) << "the unfinished folders were said";
    ASSERT_EQ(ui.messages().size(), 1u);
    const std::string said = ui.messages()[0].prompt;
    EXPECT_NE(said.find(dir.str() + "/SOUZO/Kihon』（1個のファイル）"), std::string::npos) << said;
    EXPECT_NE(said.find(dir.str() + "/CODE』（1個のファイル）"), std::string::npos) << said;
    EXPECT_EQ(said.find("/MST』"), std::string::npos) << "the masters were finished: " << said;
    EXPECT_EQ(readFile(dir.path() / "SOUZO/Kihon/A.MDB"), "small");
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO/Kihon/B.MDB"));
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "SOUZO\\kihon", souzo), "") << "what is stamped is what was installed";
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "CODE", code), "");
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", dir.file("MST/QvSystem.ini")), v0);

    // The user works with what is there; then a start with room finishes the base data.
    writeFile(dir.path() / "SOUZO/Kihon/A.MDB", "changed by the user");
    ASSERT_TRUE(MduMAStartup::InstallBaseData(nullptr));
    EXPECT_EQ(ui.messages().size(), 1u) << "nothing more to say";
    EXPECT_EQ(readFile(dir.path() / "SOUZO/Kihon/B.MDB"), std::string(64 * 1024, 'b'));
    EXPECT_EQ(readFile(dir.path() / "CODE/CODE_001.MDB"), std::string(64 * 1024, 'c'));
    EXPECT_EQ(readFile(dir.path() / "SOUZO/Kihon/A.MDB"), "changed by the user") << "nothing installed is removed again";
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "SOUZO\\kihon", souzo), v0);
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "CODE", code), v0);

    // From then on the folders are current: nothing is copied again.
    fs::remove(dir.path() / "SOUZO/Kihon/B.MDB");
    ASSERT_TRUE(MduMAStartup::InstallBaseData(nullptr));
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO/Kihon/B.MDB"));
}

// Every base file installed by a start whose stamp writes failed (the disk full once the files
// were in): the folder is not marked finished, and the next start with room stamps the installed
// copies that still hold the base's bytes - a copy the user changed meanwhile is left to the
// upgrade steps.
TEST_F(StartupTest, StampsAFullDiskKeptFromAFirstStartAreWrittenByTheNextStart) {
    const fs::path kihonMst = dir.path() / "Kihon/Mst";
    writeFile(kihonMst / "MST_010.MDB", "m10");
    writeFile(kihonMst / "SO_SET01.MDB", "settings");
    ASSERT_TRUE(upgrade::StampBaseData(kihonMst.string(), {"MST_010.MDB", "SO_SET01.MDB"}));
    KELMAR::ReadFolderSettings();
    ASSERT_TRUE(MduMAStartup::CreateDataFolders());
    const std::string stamps = dir.file("MST/SouzoFile.ini"), folderStamp = dir.file("MST/QvSystem.ini");
    // The stamp file cannot be written (a folder stands in its place).
    fs::create_directories(stamps);
    std::vector<std::string> incomplete;
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr, &incomplete), 0);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_NE(incomplete[0].find("版の記録"), std::string::npos) << incomplete[0];
    EXPECT_EQ(readFile(dir.path() / "MST/SO_SET01.MDB"), "settings");
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", folderStamp), "") << "not finished";
    // The next start, with room.
    fs::remove(stamps);
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr), -1);
    for (const char* name : {"MST_010.MDB", "SO_SET01.MDB"})
        EXPECT_EQ(QvGlobal::ReadIni(name, "Ver", stamps), upgrade::ProgramStamp()) << name;
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Mst", folderStamp), MduMAStartup::ProgramVersionStamp());

    // A copy changed by the user before the stamps could be written takes no stamp it does not
    // hold; then no stamp is written, and the upgrade steps of the folder keep running.
    const fs::path other = dir.path() / "other";
    fs::create_directories(other / "MST");
    QvGlobal::WriteIni("KAN_SETFOLDER", "マスタパス", iniPath(), (other / "MST").string());
    KELMAR::ReadFolderSettings();
    fs::create_directories(other / "MST/SouzoFile.ini");
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr, &incomplete), 0);
    fs::remove(other / "MST/SouzoFile.ini");
    writeFile(other / "MST/SO_SET01.MDB", "changed by the user");
    EXPECT_EQ(MduMAStartup::InstallBaseDataFolder(dir.str() + "/Kihon", "Mst", nullptr), -1);
    EXPECT_EQ(QvGlobal::ReadIni("SO_SET01.MDB", "Ver", (other / "MST/SouzoFile.ini").string()), "");
    EXPECT_EQ(QvGlobal::ReadIni("MST_010.MDB", "Ver", (other / "MST/SouzoFile.ini").string()), "");
}

// What the start finished or undid of the tools that asked to be told is said in one message, each
// in its tool's words with its folder and truly (finished where the new files stand, undone where
// the old ones do); a replacement that asked for nothing (a settings write) is not told.
TEST_F(StartupTest, AStartTellsWhatItFinishedOrUndidOfADeadRunsTools) {
    KELMAR::ReadFolderSettings();
    shell::setOwnFolder(dir.str());
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    const fs::path target = dir.path() / "stick";
    auto replaceKilled = [&](const std::string& folder, const std::string& words, bool pastTheJournal) {
        fs::create_directories(folder);
        writeFile(fs::path(folder) / "Set.000", "old piece");
        writeFile(fs::path(folder) / "Set.LST", "old list");
        const auto end = testing_support::RunChild([&] {
            shell::Replacement r(folder);
            if (!words.empty()) r.tellAtStart(words);
            r.write("Set.000").write("new piece");
            r.write("Set.LST").write("new list");
            if (pastTheJournal)
                r.beforeSwap = [](std::size_t i) {
                    if (i == 1) ::kill(::getpid(), SIGKILL);
                };
            else
                shell::faults::setStepFailure([](shell::faults::Step s, const std::string&) {
                    if (s == shell::faults::Step::ReadBack) ::kill(::getpid(), SIGKILL);
                    return 0;
                });
            r.commit();
        });
        ASSERT_TRUE(end.killed);
    };
    replaceKilled((target / "finished").string(), "バックアップ（Merovin_Bk）", true);
    replaceKilled((target / "undone").string(), "旧データコンバート", false);
    replaceKilled((target / "untold").string(), "", true);
    auto boxes = testing_support::RuleBoxes::install({});
    MduMAStartup::RecoverInterruptedWork(false);
    boxes->uninstall();
    ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
    const std::string& said = boxes->prompts[0];
    EXPECT_NE(said.find("・バックアップ（Merovin_Bk）：この起動で最後まで済ませました。\n　[" + (target / "finished").string() + "]"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("・旧データコンバート：取り消しました。ファイルは作業の前のままです。\n　[" + (target / "undone").string() + "]"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("untold"), std::string::npos) << said;
    EXPECT_EQ(readFile(target / "finished" / "Set.LST"), "new list");
    EXPECT_EQ(readFile(target / "undone" / "Set.LST"), "old list");
    EXPECT_EQ(readFile(target / "untold" / "Set.LST"), "new list");
    EXPECT_FALSE(fs::exists(dir.path() / shell::kReplacingNotesName));
    // Told once: the next start says nothing.
    boxes = testing_support::RuleBoxes::install({});
    MduMAStartup::RecoverInterruptedWork(false);
    boxes->uninstall();
    EXPECT_TRUE(boxes->prompts.empty()) << ::testing::PrintToString(boxes->prompts);
}

// A start that finds a master holding the office's personal data plain (the appraiser register an
// earlier version made) encrypts it, every stored field kept, and says which it protected; the
// start after says nothing of it.
TEST_F(StartupTest, AStartProtectsTheMastersHoldingPersonalDataOnceAndSaysSo) {
    KELMAR::ReadFolderSettings();
    ASSERT_TRUE(MduMAStartup::CreateDataFolders());
    const std::string appraisers = core::folders().MasterFolder + "/MST_001.MDB";
    {
        auto db = dao::Database::create(appraisers);
        db.createTable({"主テーブル", {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::text("電話番号", 20)},
                        {{"IDX1", {"行番号"}, true, true}}});
        db.execute("INSERT INTO 主テーブル VALUES (1, '03-1234-5678')");
    }
    const auto fields = testing_support::dumpDatabase(appraisers, "x");
    auto boxes = testing_support::RuleBoxes::install({});
    ASSERT_TRUE(MduMAStartup::PrepareDataFolders(nullptr));
    boxes->uninstall();
    int said = 0;
    for (const std::string& p : boxes->prompts)
        if (p.find("個人情報") != std::string::npos) {
            ++said;
            EXPECT_NE(p.find(appraisers), std::string::npos) << p;
        }
    EXPECT_EQ(said, 1) << ::testing::PrintToString(boxes->prompts);
    EXPECT_FALSE(dao::isPlainDatabaseFile(appraisers));
    EXPECT_EQ(testing_support::dumpDatabase(appraisers, "x"), fields);
    boxes = testing_support::RuleBoxes::install({});
    ASSERT_TRUE(MduMAStartup::PrepareDataFolders(nullptr));
    boxes->uninstall();
    for (const std::string& p : boxes->prompts) EXPECT_EQ(p.find("個人情報"), std::string::npos) << p;
}
