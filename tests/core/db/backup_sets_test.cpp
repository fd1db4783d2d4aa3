#include "core/base/context.h"
#include "core/db/backup_sets.h"
#include "platform/archive/archive.h"
#include "platform/forms/message_box.h"
#include "platform/shell/disk.h"
#include "platform/text/cp932.h"
#include "support/small_disk.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

std::uint64_t fakeFree = 0;
std::optional<std::uint64_t> smallDisk(const std::string&) { return fakeFree; }

// Message boxes answered by a script; `onShow` may act first (a disk being changed).
class DiskBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        shown.push_back(r.prompt);
        if (onShow) onShow(r.prompt);
        if (answers.empty()) return forms::vbOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> shown;
    std::deque<int> answers;
    std::function<void(const std::string&)> onShow;
};

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
}

struct BackupSets : ::testing::Test {
    TempDir dir;
    std::shared_ptr<DiskBoxes> boxes = std::make_shared<DiskBoxes>();
    std::shared_ptr<forms::MessageBoxBackend> previous;
    BackupSets() {
        previous = forms::setMessageBoxBackend(boxes);
        core::folders().ProgramFolder = dir.file("prog");
        fs::create_directories(dir.path() / "prog");
        setenv("XDG_DATA_HOME", dir.file("home").c_str(), 1);
    }
    ~BackupSets() override {
        shell::setFreeBytesHook(nullptr);
        forms::setMessageBoxBackend(previous);
        core::resetContext();
    }
    void writeWork() {
        writeFile(dir.path() / "TMP" / "SO_MAP.txt", "\"H20\",1\r\n");
        writeFile(dir.path() / "TMP" / "東京-12_SOT01位.bmp", randomBytes(100000, 3));
    }
    // Moves what the drive holds now onto disk k (a folder of its own), as if the disk were taken out.
    void takeOutDisk(int k) {
        fs::create_directories(dir.path() / ("disk" + std::to_string(k)));
        for (auto& e : fs::directory_iterator(dir.path() / "drive"))
            fs::rename(e.path(), dir.path() / ("disk" + std::to_string(k)) / e.path().filename());
    }
};

}  // namespace

TEST_F(BackupSets, DescriptorLinesAndTheCountsThatPass) {
    core::writeBackupListFile(dir.file("a.LST"), "Merovinバックアップファイル", 3);
    const std::string text = text::fromCp932(readFile(dir.path() / "a.LST"));
    EXPECT_EQ(text, "AppTitle = " + forms::programTitle() + "\r\nAppVersion = " + core::BackupAppVersion() +
                        "\r\nFileType = Merovinバックアップファイル\r\nBackUpDiskCount = 3\r\n");
    EXPECT_EQ(core::readBackupDiskCount(dir.file("A.lst")), 3);  // any letter case
    EXPECT_EQ(core::BackupAppVersion(true).size(), 14u);
    // For its owner only, as the pieces it describes, also over a descriptor others could read.
    const ::mode_t mask = ::umask(022);
    EXPECT_EQ(fs::status(dir.path() / "a.LST").permissions() & fs::perms::all, fs::perms(0600));
    fs::permissions(dir.path() / "a.LST", fs::perms(0644));
    core::writeBackupListFile(dir.file("a.LST"), "Merovinバックアップファイル", 3);
    EXPECT_EQ(fs::status(dir.path() / "a.LST").permissions() & fs::perms::all, fs::perms(0600));
    ::umask(mask);

    struct Case {
        const char* fourth;
        std::optional<int> count;
    } cases[] = {
        {"BackUpDiskCount = 1", 1},        {"BackUpDiskCount=12 ", 12},     {"BackUpDiskCount = 2=3", 2},
        {"BackUpDiskCount 4", std::nullopt}, {"BackUpDiskCount = 0", std::nullopt},
        {"BackUpDiskCount = abc", std::nullopt}, {"BackUpDiskCount = 99999999999", std::nullopt},
        {"BackUpDiskCount = 1001", std::nullopt}, {"BackUpDiskCount = 1000", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourth);
        writeFile(dir.path() / "b.LST", std::string("AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\n") + c.fourth + "\r\n");
        EXPECT_EQ(core::readBackupDiskCount(dir.file("b.LST")), c.count);
    }
    writeFile(dir.path() / "c.LST", "AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\n");
    EXPECT_EQ(core::readBackupDiskCount(dir.file("c.LST")), std::nullopt);
    EXPECT_EQ(core::readBackupDiskCount(dir.file("none.LST")), std::nullopt);
}

TEST_F(BackupSets, ASetThatFitsTravelsAsOnePieceAndRestores) {
    writeWork();
    fs::create_directories(dir.path() / "drive");
    SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), dir.file("drive"), "Qv_SO_MAPT01_Bk");
    EXPECT_TRUE(boxes->shown.empty()) << boxes->shown.front();
    EXPECT_TRUE(fs::exists(dir.path() / "drive" / "Qv_SO_MAPT01_Bk.000"));
    EXPECT_EQ(core::readBackupDiskCount(dir.file("drive/Qv_SO_MAPT01_Bk.LST")), 1);
    EXPECT_NE(readFile(dir.path() / "drive" / "Qv_SO_MAPT01_Bk.LST").find("FileType = Brontal"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "drive" / "Qv_SO_MAPT01_Bk.lzh"));

    writeFile(dir.path() / "target" / "old.txt", "before");
    ASSERT_TRUE(Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "Qv_SO_MAPT01_Bk", true));
    EXPECT_EQ(readFile(dir.path() / "target" / "東京-12_SOT01位.bmp"), randomBytes(100000, 3));
    EXPECT_EQ(readFile(dir.path() / "target" / "SO_MAP.txt"), "\"H20\",1\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "target" / "old.txt"));
    EXPECT_EQ(readFile(dir.path() / "prog" / "restbak" / "old.txt"), "before");
}

TEST_F(BackupSets, AThreePieceSetGoesDiskByDiskAndComesBackWhole) {
    writeWork();
    fs::create_directories(dir.path() / "drive");
    fakeFree = 40000;  // pieces of 90 %: 40000, 40000 and the rest
    shell::setFreeBytesHook(smallDisk);
    int disk = 1;
    boxes->onShow = [&](const std::string& prompt) {
        if (prompt.find("枚目") != std::string::npos) takeOutDisk(disk++);
    };
    SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), dir.file("drive"), "Qv_SO_MAPT01_Bk");
    takeOutDisk(disk);
    ASSERT_EQ(disk, 3) << (boxes->shown.empty() ? "" : boxes->shown.back());
    EXPECT_NE(boxes->shown[0].find("2枚目"), std::string::npos);
    EXPECT_EQ(core::readBackupDiskCount(dir.file("disk1/Qv_SO_MAPT01_Bk.LST")), 3);
    EXPECT_TRUE(fs::exists(dir.path() / "disk3" / "Qv_SO_MAPT01_Bk.002"));
    EXPECT_FALSE(fs::exists(dir.path() / "disk2" / "Qv_SO_MAPT01_Bk.LST"));
    shell::setFreeBytesHook(nullptr);

    // The restore asks for every disk, the first one included, and joins the pieces in order.
    boxes->shown.clear();
    int wanted = 1;
    boxes->onShow = [&](const std::string& prompt) {
        if (prompt.find("枚目のディスク") == std::string::npos) return;
        fs::remove_all(dir.path() / "drive");
        fs::copy(dir.path() / ("disk" + std::to_string(wanted++)), dir.path() / "drive");
    };
    fs::remove_all(dir.path() / "drive");
    fs::copy(dir.path() / "disk1", dir.path() / "drive");
    ASSERT_TRUE(Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "Qv_SO_MAPT01_Bk", true));
    EXPECT_EQ(boxes->shown.size(), 3u);
    EXPECT_EQ(readFile(dir.path() / "target" / "東京-12_SOT01位.bmp"), randomBytes(100000, 3));
}

TEST_F(BackupSets, AMissingPieceOrAnUnboundedCountStopsWithAMessage) {
    writeFile(dir.path() / "drive" / "Qv_KAN_MAP_Bk.LST",
              "AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\nBackUpDiskCount = 4000000000\r\n");
    EXPECT_FALSE(Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "Qv_SO_MAPT02_Bk", true));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_NE(boxes->shown[0].find("にはバックアップファイルは存在しないか"), std::string::npos);

    // Two disks announced by an older program's list (which names no piece: the user is asked
    // whether to take it), the second disk holds no piece: the error question, Cancel ends it.
    writeFile(dir.path() / "drive" / "Qv_KAN_MAP_Bk.LST",
              "AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\nBackUpDiskCount = 2\r\n");
    writeFile(dir.path() / "drive" / "Qv_KAN_MAP_Bk.000", "piece");
    boxes->shown.clear();
    boxes->onShow = [&](const std::string& prompt) {
        if (prompt.find("2枚目") != std::string::npos) fs::remove(dir.path() / "drive" / "Qv_KAN_MAP_Bk.000");
    };
    boxes->answers = {forms::vbOK, forms::vbOK, forms::vbOK, forms::vbCancel};
    EXPECT_FALSE(Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "", false));
    ASSERT_EQ(boxes->shown.size(), 4u);
    EXPECT_NE(boxes->shown[0].find("確かめられません"), std::string::npos) << boxes->shown[0];
    // The question names the piece it misses, not the number alone.
    EXPECT_EQ(boxes->shown[3], "エラー番号53が発生しました。\r\n\r\nエラー内容：バックアップファイルが見つかりません。\r\n[" +
                                   dir.file("drive") + "/Qv_KAN_MAP_Bk.001]\r\n\r\n 継続しますか？");
}

// A set of one piece written where an older set of the same name lies replaces it only once it
// stands there whole: a folder of the user's under the piece's name is named and left with what it
// holds, a destination that cannot be written keeps the old set, and a set that goes through leaves
// the old set's further pieces in the trash and no work file beside it.
TEST_F(BackupSets, AOnePieceSetReplacesTheOldSetOnlyOnceItStandsWhole) {
    writeWork();
    const fs::path drive = dir.path() / "drive";
    fs::create_directories(drive);
    const std::string name = "Qv_SO_MAPT01_Bk";
    auto entries = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(drive))
            out[e.path().filename().string()] = e.is_directory() ? "<folder>" : readFile(e.path());
        return out;
    };
    // Yesterday's set of three pieces.
    core::writeBackupListFile((drive / (name + ".LST")).string(), "Merovinバックアップファイル", 3);
    for (const char* ext : {".000", ".001", ".002"}) writeFile(drive / (name + ext), std::string("old piece ") + ext);
    const auto old = entries();
    std::optional<testing_support::ReadOnlyFolder> readOnly;

    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a folder of the user's at the list's name",
         [&] {
             fs::rename(drive / (name + ".LST"), dir.path() / "list.keep");
             fs::create_directories(drive / (name + ".LST") / "notes");
             writeFile(drive / (name + ".LST") / "notes" / "a.txt", "mine");
         },
         [&] {
             fs::remove_all(drive / (name + ".LST"));
             fs::rename(dir.path() / "list.keep", drive / (name + ".LST"));
         },
         "フォルダです"},
        {"a destination that cannot be written", [&] { readOnly.emplace(drive.string()); }, [&] { readOnly.reset(); },
         "書き込みが禁止されています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const auto before = entries();
        boxes->shown.clear();
        EXPECT_FALSE(SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), drive.string(), name));
        ASSERT_FALSE(boxes->shown.empty());
        EXPECT_NE(boxes->shown.back().find(c.message), std::string::npos) << boxes->shown.back();
        EXPECT_EQ(entries(), before);
        c.mend();
        EXPECT_EQ(entries(), old);
    }
    boxes->shown.clear();
    ASSERT_TRUE(SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), drive.string(), name));
    EXPECT_TRUE(boxes->shown.empty()) << boxes->shown.front();
    const auto now = entries();
    EXPECT_EQ(now.size(), 2u) << "the piece and its list, no work file and no old piece";
    EXPECT_EQ(core::readBackupDiskCount((drive / (name + ".LST")).string()), 1);
    EXPECT_EQ(archives::list((drive / (name + ".000")).string()).size(), 2u);
    EXPECT_TRUE(fs::exists(dir.path() / "home" / "Trash" / "files" / (name + ".001")));
    EXPECT_TRUE(fs::exists(dir.path() / "home" / "Trash" / "files" / (name + ".002")));
}

// An extraction into an empty target has nothing to keep: no empty "restbak" is left in the program
// folder (one left by an earlier extraction goes too).
TEST_F(BackupSets, AnExtractionIntoAnEmptyTargetLeavesNoEmptySafetyFolder) {
    writeWork();
    fs::create_directories(dir.path() / "drive");
    ASSERT_TRUE(SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), dir.file("drive"), "Qv_SO_MAPT01_Bk"));
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier safety copy" : "none before");
        fs::remove_all(dir.path() / "target");
        if (earlier) writeFile(dir.path() / "prog" / "restbak" / "old.txt", "kept by the last extraction");
        ASSERT_TRUE(Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "Qv_SO_MAPT01_Bk", true));
        EXPECT_EQ(readFile(dir.path() / "target" / "SO_MAP.txt"), "\"H20\",1\r\n");
        EXPECT_FALSE(fs::exists(dir.path() / "prog" / "restbak"));
    }
}

// A set of several pieces whose every disk is the one drive (a memory stick left in as each disk is
// asked for): each piece joins the pieces and the list written before it, none of the set goes, and
// the set comes back whole from that drive.
TEST_F(BackupSets, ASetOfSeveralPiecesOnOneDriveKeepsEveryPieceOfIt) {
    writeWork();
    const fs::path drive = dir.path() / "drive";
    fs::create_directories(drive);
    const std::string name = "Qv_SO_MAPT01_Bk";
    // Yesterday's set of two pieces on the drive.
    for (const char* ext : {".000", ".001"}) writeFile(drive / (name + ext), std::string("old piece ") + ext);
    core::writeBackupListFile((drive / (name + ".LST")).string(), "Merovinバックアップファイル", 2);
    fakeFree = 40000;
    shell::setFreeBytesHook(smallDisk);
    ASSERT_TRUE(SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), drive.string(), name));
    shell::setFreeBytesHook(nullptr);
    ASSERT_EQ(core::readBackupDiskCount((drive / (name + ".LST")).string()), 3);
    for (const char* ext : {".000", ".001", ".002"}) EXPECT_TRUE(fs::exists(drive / (name + ext))) << ext;
    const auto list = core::readBackupSetList((drive / (name + ".LST")).string());
    ASSERT_TRUE(list && list->vouches());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(core::BackupPieceMismatch(*list, k, (drive / (name + ".00" + std::to_string(k))).string()), "") << k;
    boxes->shown.clear();
    ASSERT_TRUE(Sou_jirei::ExtractLzhBackup(drive.string(), dir.file("target"), name, true));
    EXPECT_EQ(readFile(dir.path() / "target" / "東京-12_SOT01位.bmp"), randomBytes(100000, 3));
}

// An extraction over what the target held keeps that in "restbak" in place of the safety copies of
// the extraction before: those stay byte for byte until the new ones stand whole and read back, and
// a copy that cannot be made stops the extraction with the target as it was.
TEST_F(BackupSets, AnExtractionKeepsThePreviousSafetyCopiesUntilItsOwnStandWhole) {
    writeWork();
    fs::create_directories(dir.path() / "drive");
    ASSERT_TRUE(SO_TXT_COPY::PackLzhBackup(dir.file("TMP"), dir.file("drive"), "Qv_SO_MAPT01_Bk"));
    const fs::path keep = dir.path() / "prog" / "restbak";
    auto lay = [&] {
        fs::remove_all(keep);
        fs::remove_all(dir.path() / "target");
        fs::remove_all(dir.path() / "home");
        writeFile(keep / "previous.txt", "the extraction before");
        writeFile(dir.path() / "target" / "old.txt", "before");
        boxes->shown.clear();
    };
    auto state = [&] {
        shell::recoverReplacements(keep.string());  // the next start
        std::map<std::string, std::string> kept;
        for (const auto& e : fs::directory_iterator(keep)) kept[e.path().filename().string()] = readFile(e.path());
        if (kept == std::map<std::string, std::string>{{"previous.txt", "the extraction before"}})
            return std::string("the previous copies") + (readFile(dir.path() / "target" / "old.txt") == "before" ? ", the target as it was" : "") +
                   (!boxes->shown.empty() && boxes->shown.back().find("控えを作れません") != std::string::npos ? ", said" : "");
        if (kept == std::map<std::string, std::string>{{"old.txt", "before"}})
            return std::string("the new copies") + (fs::exists(dir.path() / "home" / "Trash" / "files" / "previous.txt") ? ", the previous in the trash" : "");
        return "mixed: " + std::to_string(kept.size());
    };
    const auto refused = testing_support::RefuseEachStep(
        lay, [&] { Sou_jirei::ExtractLzhBackup(dir.file("drive"), dir.file("target"), "Qv_SO_MAPT01_Bk", true); }, state,
        "the previous copies, the target as it was, said", "the new copies, the previous in the trash",
        [&](const std::string& p) { return p.rfind(keep.string() + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the safety copies go through the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}
