// The restore of the sibling product's comparison-table backups, opened from the editor: the zip
// form (KAN_HI_TXT_REST_Zip) and the older form of a descriptor and LZH pieces (KAN_HI_TXT_REST).
#include "support/disk_full.h"
#include "exchange/comparison_tables/KAN_HI_TXT_REST.h"

#include <filesystem>
#include <map>

#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "exchange/wizard_entries.h"
#include "exchange_fixture.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/shell/replacement.h"
#include "platform/text/cp932.h"
#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "tables/SO_HJN_1.h"

using OlderRestore = exchange::comparison::KAN_HI_TXT_REST;
using ZipRestore = exchange::comparison::KAN_HI_TXT_REST_Zip;
namespace fs = std::filesystem;

namespace {

// HI_HJN.TXT as the sibling writes it: "H11" and the count, then one line per table with the
// item after its cells. The second table's zone holds a comma inside its quotes.
const char* const kSiblingText =
    "\"H11\",4\r\n"
    "\"標準住宅地\",\"鑑定\",\"街路条件\",\"幅員\",1,1,2,3,3,0,2,4,\"4.0\",\"0\",\"0\",\"2.25\",\"6.0\",\"2.5\",\"-2.2\",\"0\",\"x\"\r\n"
    "\"優良,住宅地\",\"鑑定\",\"街路条件\",\"幅員\",2,1,2,1,1,0,1,3,\"5.0\",\"0\",\"0\",\"y\"\r\n"
    "\"普通商業地\",\"鑑定\",\"街路条件\",\"角地\",3,1,1,1,1,0,1,3,\"有\",\"0\",\"0\",\"z\"\r\n"
    "\"標準住宅地\",\"鑑定\",\"交通条件\",\"駅距離\",1,2,2,2,1,0,1,3,\"500\",\"0\",\"0\",\"w\"\r\n";

class SiblingRestoreTest : public ExchangeTablesTest {
protected:
    void SetUp() override {
        ExchangeTablesTest::SetUp();
        put(base(), table("住宅地", "標準", "街路条件", "幅員", 1));
        put(base(), table("商業地", "標準", "街路条件", "幅員", 2));
        core::openFile().CurrentSheetName = "SO_HJN_1";
    }
    std::string siblingZip(const std::string& text = kSiblingText, const std::string& password = dao::databasePassword()) {
        testing_support::writeFile(dir.file("src/HI_HJN.TXT"), text::toCp932(text));
        const std::string zip = dir.file("out/Brontal_QvBk_HI00_2025.zip");
        archives::createZip(zip, {{dir.file("src/HI_HJN.TXT"), "HI_HJN.TXT"}}, password);
        return zip;
    }
};

}  // namespace

// The zip form opened from the editor's "鑑定ﾌｧｲﾙ復元": two zones to one target (the later table
// wins), a blank mapping row left out, the name box, an unticked row read and skipped.
TEST_F(SiblingRestoreTest, ZipBackupIntoTheOpenFile) {
    const std::string zip = siblingZip();
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    ed.ImText1[0].setText("残す");
    ui.onModal("KAN_HI_TXT_REST_Zip", [&](forms::Form& f) {
        auto& w = static_cast<OlderRestore&>(f);
        EXPECT_EQ(w.caption(), "Brontalの比準表データ復元ウィザード　 Step 1/3");
        EXPECT_EQ(w.lblTitle[0].caption(), "Brontalの比準計算で作成したデータ復元");
        EXPECT_EQ(w.lblTxtName.caption(), "QvBk_HI00*.zip");
        ui.answerMsgBox("取込元が指定されていません。", forms::vbOK);
        w.CmdNext.click();
        ui.answerFileDialog(zip);
        w.cmdRef.click();
        ASSERT_EQ(w.tableGrid().MaxRows(), 4);
        EXPECT_EQ(w.tableGrid().GetText(1, 4), "1");
        // A comma inside a quoted item stays in its column.
        EXPECT_EQ(w.tableGrid().GetText(2, 2), "優良,住宅地");
        EXPECT_EQ(w.tableGrid().GetText(3, 2), "鑑定");
        ASSERT_EQ(w.Spd.MaxRows(), 3);
        EXPECT_EQ(w.Spd.GetText(1, 1), "標準住宅地");
        EXPECT_EQ(w.Spd.GetText(1, 3), "普通商業地");
        w.tableGrid().clickCell(1, 4);  // 駅距離 unticked: read, not restored
        w.CmdNext.click();
        EXPECT_EQ(w.caption(), "Brontalの比準表データ復元ウィザード　 Step 2/3");
        ui.answerMsgBox("少なくとも1つは「変更する相続の用途区分」を選択してください。", forms::vbOK);
        w.CmdNext.click();
        w.Spd.SetText(2, 1, "住宅地");
        w.Spd.SetText(2, 2, "住宅地");
        w.ImText1[1].setText("相続用");
        w.CmdNext.click();
        EXPECT_EQ(w.lblStep[2].caption(), "STEP 4 準備完了！");
        ui.answerMsgBox("2件データを復元しました。", forms::vbInformation);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.tableGrid().GetText(1, 1), "0");
        EXPECT_EQ(w.tableGrid().GetText(1, 3), "1");  // a zone mapped to nothing stays ticked
        w.CmdCancel.click();
    });
    ed.SSActiveToolBars1.run("ID_鑑定比準計算ＦＤ復元");
    // 優良住宅地's table came later in the text: it replaced 標準住宅地's of the same key.
    auto width = get(folder(1), "住宅地", "相続用", "街路条件", "幅員");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->grades(), 1);
    EXPECT_EQ(width->titles[0], "5.0");
    EXPECT_EQ(width->key.zoneNumber, 1);
    EXPECT_FALSE(get(folder(1), "住宅地", "相続用", "交通条件", "駅距離"));
    EXPECT_FALSE(get(folder(1), "", "相続用", "街路条件", "角地"));
    // The editor is left empty, and the work folder is gone.
    EXPECT_EQ(ed.ImText1[0].text(), "");
    EXPECT_FALSE(fs::exists(dir.file("program/TMP")));
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_HI_TXT_REST_Zip", "復元先"), dir.file("out"));
    ed.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// A typed zone the base master lacks is restored with 0, also where the open file already numbers
// it; 小数２位 and the sibling's sizes arrive whole.
TEST_F(SiblingRestoreTest, TypedZoneAndDigits) {
    put(folder(1), table("新しい地域", "既存", "街路条件", "幅員", 7));
    const std::string zip = siblingZip();
    ZipRestore w;
    w.Prepare();
    w.ImText1[0].setText(zip);
    w.cmdDisp.click();
    w.CmdNext.click();
    w.Spd.SetText(2, 1, "新しい地域");
    w.CmdNext.click();
    ui.answerMsgBox("2件データを復元しました。", forms::vbInformation);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    auto t = get(folder(1), "新しい地域", "鑑定", "街路条件", "幅員");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->key.zoneNumber, 0);
    EXPECT_EQ(t->digits, 3);
    EXPECT_EQ(t->grades(), 2);
    ASSERT_TRUE(t->rate(2, 2));
    EXPECT_DOUBLE_EQ(*t->rate(1, 2), 2.25);
    EXPECT_TRUE(get(folder(1), "新しい地域", "鑑定", "交通条件", "駅距離"));
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// Nothing of an earlier extraction is listed when the next archive does not open.
TEST_F(SiblingRestoreTest, AnArchiveThatDoesNotOpenListsNothing) {
    ZipRestore w;
    w.Prepare();
    w.ImText1[0].setText(siblingZip());
    w.cmdDisp.click();
    ASSERT_EQ(w.tableGrid().MaxRows(), 4);
    w.ImText1[0].setText(siblingZip(kSiblingText, "another"));
    // Said, not passed over in silence.
    ui.answerMsgBox("バックアップファイルを展開できません。\r\n書庫が壊れているか、パスワードが違います。", forms::vbOK);
    w.cmdDisp.click();
    EXPECT_EQ(w.tableGrid().MaxRows(), 0);
    EXPECT_FALSE(w.loaded());
    ui.answerMsgBox("データが選択されていません。", forms::vbOK);
    w.CmdNext.click();
    EXPECT_EQ(w.currentStep(), 0);
    // A work folder on a full disk: the cause is said and nothing is listed.
    w.ImText1[0].setText(siblingZip());
    ui.answerMsgBox("バックアップファイルを展開できません。\r\nディスクの空き容量が不足しています。", forms::vbOK);
    {
        testing_support::DiskFull full(64);
        w.cmdDisp.click();
    }
    EXPECT_EQ(w.tableGrid().MaxRows(), 0);
    EXPECT_FALSE(w.loaded());
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// The first record: a count alone (version H10); a later tag (zip form reads on, the older form
// reads the tag as the count and finds nothing); a count above the lines lists what is there.
TEST_F(SiblingRestoreTest, FirstRecordsAndCounts) {
    const std::string line = "\"標準住宅地\",\"鑑定\",\"街路条件\",\"幅員\",1,1,2,3,3,0,1,3,\"4.0\",\"0\",\"0\",\"x\"\r\n";
    struct Case {
        const char* what;
        std::string text;
        int rows;
        const char* message;
    };
    const Case cases[] = {
        {"count alone", "1\r\n" + line, 1, nullptr},
        {"later tag", "\"H30\",1\r\n" + line, 1, nullptr},
        {"count above the lines", "\"H11\",5\r\n" + line, 1, nullptr},
        {"a grid beyond the editor", "\"H11\",1\r\n\"a\",\"b\",\"c\",\"d\",1,1,1,1,1,0,500,500\r\n", 0, "1件目のデータ"},
        {"no tables", "\"H11\",0\r\n", -1, "対象データが存在しません！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipRestore w;
        w.Prepare();
        w.ImText1[0].setText(siblingZip(c.text));
        if (c.message) ui.answerMsgBox(c.message, forms::vbOK);
        w.cmdDisp.click();
        if (c.rows < 0) {
            EXPECT_FALSE(w.isLoaded());
            continue;
        }
        EXPECT_EQ(w.tableGrid().MaxRows(), c.rows);
        w.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

// The older form: a backup on two pieces with its descriptor, loaded on entering STEP 1 from the
// remembered folder; the second piece is asked for; Cancel there fails the load.
TEST_F(SiblingRestoreTest, OlderBackupOnTwoPieces) {
    testing_support::writeFile(dir.file("src/HI_HJN.TXT"), text::toCp932(kSiblingText));
    // Bytes that do not compress, so that the archive cuts into two pieces.
    std::string pad;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 30000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        pad += static_cast<char>(x & 0xFF);
    }
    testing_support::writeFile(dir.file("src/pad.dat"), pad);
    const std::string lzh = dir.file("work/QvBk_HI00.lzh");
    fs::create_directories(dir.file("work"));
    archives::createLzh(lzh, {{dir.file("src/HI_HJN.TXT"), "HI_HJN.TXT"}, {dir.file("src/pad.dat"), "pad.dat"}});
    const std::string disk = dir.file("disk");
    fs::create_directories(disk);
    std::string folder = disk;
    int mode = 1, count = 0;
    double size = 0;
    ASSERT_EQ(QvGlobal::SplitFileToPieces(lzh, folder, mode, size, count), 0);
    ASSERT_EQ(count, 2);
    testing_support::writeFile(dir.file("disk/QvBk_HI00.LST"),
                               text::toCp932("AppTitle = Brontal\r\nAppVersion = 1.0.0\r\nFileType = 比準表\r\nBackUpDiskCount = 2\r\n"));
    QvGlobal::WriteIni("FD", "Path", dir.file("program/Sisan.ini"), disk);
    // An earlier extraction in TMP is kept in "restbak" and never listed.
    testing_support::writeFile(KELMAR::RunWorkFolder("TMP") + "/old.txt", "old");
    {
        OlderRestore w;
        w.Load();
        EXPECT_EQ(w.ImText1[0].text(), disk);
        ui.answerMsgBox("2枚目のディスクをセットして[OK]をクリックして下さい。", forms::vbOK);
        w.ShowStep(0);
        ASSERT_EQ(w.tableGrid().MaxRows(), 4);
        EXPECT_TRUE(fs::exists(dir.file("program/restbak/old.txt")));
        EXPECT_FALSE(fs::exists(KELMAR::RunWorkFolder("TMP") + "/old.txt"));
        // A second load: Cancel at the second disk fails it and lists nothing.
        ui.answerMsgBox("2枚目のディスクをセットして[OK]をクリックして下さい。", forms::vbCancel);
        ui.answerMsgBox("復元に失敗しました。", forms::vbOK);
        w.cmdDisp.click();
        EXPECT_EQ(w.tableGrid().MaxRows(), 0);
        w.ImText1[0].setText(dir.file("out"));
        w.Unload();
    }
    EXPECT_EQ(QvGlobal::ReadIni("FD", "Path", dir.file("program/Sisan.ini")), dir.file("out"));
    // A folder without the descriptor.
    OlderRestore w;
    w.Load();
    w.ShowStep(0);
    ui.answerMsgBox(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！", forms::vbOK);
    w.cmdDisp.click();
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// An earlier extraction in TMP kept in "restbak" in place of the safety copies of the restore before:
// those stay byte for byte until the new ones stand whole and read back, and a copy that cannot be
// made stops the load.
TEST_F(SiblingRestoreTest, TheSafetyCopiesOfAnEarlierExtractionReplaceThePreviousOnesWholeOrNotAtAll) {
    testing_support::writeFile(dir.file("src/HI_HJN.TXT"), text::toCp932(kSiblingText));
    const std::string lzh = dir.file("work/QvBk_HI00.lzh");
    fs::create_directories(dir.file("work"));
    archives::createLzh(lzh, {{dir.file("src/HI_HJN.TXT"), "HI_HJN.TXT"}});
    const std::string disk = dir.file("disk");
    fs::create_directories(disk);
    std::string folder = disk;
    int mode = 1, count = 0;
    double size = 0;
    ASSERT_EQ(QvGlobal::SplitFileToPieces(lzh, folder, mode, size, count), 0);
    testing_support::writeFile(dir.file("disk/QvBk_HI00.LST"), text::toCp932("AppTitle = Brontal\r\nAppVersion = 1.0.0\r\nFileType = 比準表\r\nBackUpDiskCount = " +
                                                                          std::to_string(count) + "\r\n"));
    QvGlobal::WriteIni("FD", "Path", dir.file("program/Sisan.ini"), disk);
    const std::string keep = dir.file("program/restbak");
    auto lay = [&] {
        fs::remove_all(keep);
        fs::remove_all(dir.file("program/TMP"));
        testing_support::writeFile(keep + "/previous.txt", "the restore before");
        testing_support::writeFile(KELMAR::RunWorkFolder("TMP") + "/old.txt", "old");
    };
    auto run = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"継続しますか", forms::vbCancel}});
        OlderRestore w;
        w.Load();
        w.ShowStep(0);
        w.Unload();
        boxes->uninstall();
    };
    auto state = [&] {
        shell::recoverReplacements(keep);  // the next start
        std::map<std::string, std::string> kept;
        for (const auto& e : fs::directory_iterator(keep)) kept[e.path().filename().string()] = testing_support::readFile(e.path());
        if (kept == std::map<std::string, std::string>{{"previous.txt", "the restore before"}})
            return std::string("the previous copies");
        if (kept == std::map<std::string, std::string>{{"old.txt", "old"}}) return std::string("the new copies");
        return "mixed: " + std::to_string(kept.size());
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "the previous copies", "the new copies",
                                                         [&](const std::string& p) { return p.rfind(keep + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the safety copies go through the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}

// A full disk under the restore: the last message says it stopped and what it restored, never 「完了」.
TEST_F(SiblingRestoreTest, AFullDiskEndsTheRestoreWithoutCompletion) {
    const std::string zip = siblingZip();
    ZipRestore w;
    w.Prepare();
    w.ImText1[0].setText(zip);
    w.cmdDisp.click();
    w.CmdNext.click();
    w.Spd.SetText(2, 1, "新しい地域");
    w.CmdNext.click();
    ui.answerMsgBox("復元を途中で中止しました。", forms::vbOK);
    {
        testing_support::FullDisk disk(0);
        w.CmdOK.click();
    }
    EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    EXPECT_FALSE(get(folder(1), "新しい地域", "鑑定", "街路条件", "幅員"));
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}
