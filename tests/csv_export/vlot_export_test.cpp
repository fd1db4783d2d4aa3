// The V-LOT export SO_WizExportVLOT: the land list, ticking, the 17 plain columns per land kind,
// the work file and its copy.
#include "exchange/csv_export/SO_WizExportVLOT.h"

#include <filesystem>

#include "csv_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "support/disk_full.h"
#include "support/folder_state.h"
#include "core/base/settings.h"

using exchange::csv::SO_WizExportVLOT;
namespace fs = std::filesystem;

namespace {

std::string fixedStamp() { return "20250115_143005"; }

class VlotExportTest : public CsvExportTest {
protected:
    void SetUp() override {
        CsvExportTest::SetUp();
        land(5, 1, "千代田-1", 1, {{1, "丸の内一丁目１番,２番"}, {2, "丸の内1-1-1"}, {3, "山田"}}, {{1, 250.5}, {12, 13}, {13, 1}});
        numbers(5, "SO_H1", "千代田-1", {{{1, 2}, 6}, {{1, 3}, 1.2}, {{2, 1}, 1}, {{1, 20}, 35.6812}, {{1, 21}, 139.7671}});
        texts(5, "SO_H1", "千代田-1", {{11, "東京\t駅"}});
        numbers(5, "SO_OPT_03", "千代田-1", {{{1, 9}, 25.5}, {{1, 10}, 2.5}});
        numbers(5, "SO_06", "千代田-1", {{{1, 1}, 1500000}});
        land(5, 2, "千代田-2", 3, {{1, "大手町"}}, {{12, 13}, {13, 103}});
        numbers(5, "SO_H3", "千代田-2", {{{1, 3}, 400}, {{2, 1}, 0}, {{1, 23}, 35.1}, {{1, 24}, 139.1}});
        land(5, 3, "千代田-3", 5, {{1, "外神田"}}, {});
        texts(5, "SO_H5", "千代田-3", {{10, "秋葉原"}, {11, "違う"}});
        numbers(5, "SO_36", "千代田-3", {{{1, 1}, 90000}});
        land(5, 4, "千代田-4", 6, {}, {});
        land(5, 5, "千代田-5", 0, {{1, "無区分"}}, {});
    }
    void toReady(SO_WizExportVLOT& w, const std::string& out) {
        w.ImText1[1].setText(out);
        w.CmdNext.click();
        w.CmdNext.click();
    }
};

}  // namespace

TEST_F(VlotExportTest, TickedLandsOfEveryKind) {
    SO_WizExportVLOT w;
    w.stamp = fixedStamp;
    w.Prepare("");
    EXPECT_EQ(w.caption(), "V-LOT用CSV作成ウィザード 1/3");
    ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "住宅地");
    EXPECT_EQ(w.vaSpread1.GetText(4, 4), "ゴルフ");
    EXPECT_EQ(w.vaSpread1.GetText(4, 5), "");
    EXPECT_EQ(w.vaSpread1.GetText(7, 1), "250.5");
    EXPECT_EQ(w.vaSpread1.GetText(7, 2), "");  // an area of 0 shows nothing
    w.ImText1[1].setText(dir.file("out"));
    w.CmdNext.click();
    // The second of the three steps is numbered 2.
    EXPECT_EQ(w.caption(), "V-LOT用CSV作成ウィザード 2/3");
    EXPECT_EQ(w.lblStep[1].caption(), "STEP 2 作成したい標準地に印を付けます。");
    w.CmdNext.click();
    ui.answerMsgBox("対象データが選択されていません。", forms::vbOK);
    w.CmdOK.click();
    w.CmdBack.click();
    // Row 1 clicked, Shift with row 3: rows 1-3 ticked; 全On then covers the rest.
    w.vaSpread1.clickCell(1, 1);
    ui.setShift(true);
    w.vaSpread1.clickCell(1, 3);
    ui.setShift(false);
    EXPECT_EQ(w.vaSpread1.GetText(1, 2), "1");
    EXPECT_EQ(w.vaSpread1.GetText(1, 4), "0");
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    const std::string name = "V-Lot相続_20250115_143005.CSV";
    EXPECT_EQ(w.workFile(), folder(5) + name);
    EXPECT_TRUE(fs::exists(folder(5) + name));
    const std::string raw = text::fromCp932(testing_support::readFile(dir.file("out/" + name)));
    EXPECT_EQ(raw.find('"'), std::string::npos);
    const auto rows = read(dir.file("out/" + name));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "標準地番号");
    EXPECT_EQ(rows[0][16], "経度");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].size(), 17u) << i;
    const auto& a = rows[1];
    EXPECT_EQ(a[0], "千代田-1");
    EXPECT_EQ(a[1], "1");
    EXPECT_EQ(a[5], "千代田区丸の内一丁目１番，２番");  // its "," keeps the columns
    EXPECT_EQ(a[6], "6");
    EXPECT_EQ(a[7], "25500");
    EXPECT_EQ(a[8], "1500000");
    EXPECT_EQ(a[9], "2.5");
    EXPECT_EQ(a[11], "250.5");
    EXPECT_EQ(a[13], "東京駅");
    EXPECT_EQ(a[14], "1200");  // 1.2 km
    EXPECT_EQ(a[15], "35.6812");
    EXPECT_EQ(rows[2][5], "港区大手町");
    EXPECT_EQ(rows[2][14], "400");
    EXPECT_EQ(rows[2][15], "35.1");
    EXPECT_EQ(rows[3][13], "秋葉原");  // SO_H5: text 10
    EXPECT_EQ(rows[3][8], "90000");   // SO_36
    // The land without a kind: six fields, then the line end.
    ASSERT_EQ(rows[5].size(), 7u);
    EXPECT_EQ(rows[5][6], "");
    EXPECT_NE(raw.find("千代田-5,0,千代田-5,0,0,無区分,\r\n"), std::string::npos);
    // A second run in the same second keeps the first file.
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(fs::exists(dir.file("out/V-Lot相続_20250115_143005_2.CSV")));
    EXPECT_EQ(text::fromCp932(testing_support::readFile(dir.file("out/" + name))), raw);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// The output folder is the file's own folder: the work file is the file, nothing is copied onto itself.
TEST_F(VlotExportTest, OutputFolderOfTheFileItself) {
    SO_WizExportVLOT w;
    w.stamp = fixedStamp;
    w.Prepare("");
    toReady(w, folder(5));
    w.CmdBack.click();
    w.vaSpread1.clickCell(1, 1);
    w.CmdNext.click();
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.copiedFile(), w.workFile());
    EXPECT_EQ(read(w.workFile()).size(), 2u);
    w.Unload();
}

TEST_F(VlotExportTest, NoRegistryClosesTheWizard) {
    core::openFile().CurrentFileNumber = 9;
    SO_WizExportVLOT w;
    ui.answerMsgBox("標準地が存在しません！　［標準地登録］を先に入力して下さい。", forms::vbOK);
    w.Disp("");
    EXPECT_TRUE(w.refused());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(ui.pending().empty());
}

// The open file rewritten by a later version since it was opened (another program on the shared
// folder): the wizard says so and closes, reading nothing of it and leaving no work file there.
TEST_F(VlotExportTest, AFileALaterVersionRewroteIsRefusedUntouched) {
    QvGlobal::WriteIni("MDB", "Ver", folder(5) + "SouzoFile.ini", "20990100");
    dao::releaseIdleConnections();
    const auto before = testing_support::folderState(folder(5));
    SO_WizExportVLOT w;
    ui.answerMsgBox("このファイルは新しいバージョンのプログラムで更新されています。", forms::vbOK);
    w.Disp("");
    EXPECT_TRUE(w.refused());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(folder(5))), std::vector<std::string>{});
}

// The location of a land whose 所在及び地番 already holds its municipality: the municipality once,
// as the title-items CSV, the registry map and the report pages join it.
TEST_F(VlotExportTest, TheMunicipalityIsNotPutTwiceInFrontOfALocationThatHoldsIt) {
    land(5, 6, "千代田-6", 1, {{1, "千代田区丸の内二丁目1番"}}, {{12, 13}, {13, 1}});
    SO_WizExportVLOT w;
    w.stamp = fixedStamp;
    w.Prepare("");
    ASSERT_EQ(w.vaSpread1.MaxRows(), 6);
    w.ImText1[1].setText(dir.file("out"));
    w.CmdNext.click();
    for (int r = 1; r <= 6; ++r) w.vaSpread1.SetText(1, r, w.vaSpread1.GetText(5, r) == "千代田-6" || w.vaSpread1.GetText(2, r) == "千代田-6" ? "1" : "0");
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    const auto rows = read(dir.file("out/V-Lot相続_20250115_143005.CSV"));
    bool seen = false;
    for (const auto& row : rows)
        if (!row.empty() && row[0] == "千代田-6") {
            EXPECT_EQ(row[5], "千代田区丸の内二丁目1番");
            seen = true;
        }
    EXPECT_TRUE(seen);
    w.Unload();
}

// A full disk under the run: the last message says the file was not written, and never 「完了」.
TEST_F(VlotExportTest, AFullDiskEndsWithoutCompletion) {
    SO_WizExportVLOT w;
    w.stamp = fixedStamp;
    w.Prepare("");
    toReady(w, dir.file("out"));
    w.CmdBack.click();
    w.vaSpread1.clickCell(1, 1);
    w.CmdNext.click();
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("CSVファイルを書き込めません。", forms::vbOK);
    {
        testing_support::DiskFull full(16);
        w.CmdOK.click();
    }
    EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(w.copiedFile().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/V-Lot相続_" + fixedStamp() + ".CSV")));
    EXPECT_TRUE(ui.pending().empty());
    w.Unload();
}

// A folder standing under the output file's name takes no copy: nothing lands inside it and the
// run names the failure, without 「完了」.
TEST_F(VlotExportTest, AFolderUnderTheFilesNameTakesNoCopyAndTheRunSaysSo) {
    SO_WizExportVLOT w;
    w.stamp = fixedStamp;
    w.Prepare("");
    const fs::path taken = fs::path(dir.file("out")) / ("V-Lot相続_" + fixedStamp() + ".CSV");
    fs::create_directories(taken);
    toReady(w, dir.file("out"));
    w.CmdBack.click();
    w.vaSpread1.clickCell(1, 1);
    w.CmdNext.click();
    ui.answerMsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("は同じ名前のフォルダのため、複写できません。", forms::vbOK);
    ui.answerMsgBox("CSVファイルを出力先[", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(w.copiedFile().empty());
    EXPECT_TRUE(fs::is_empty(taken));
    EXPECT_TRUE(ui.pending().empty());
    w.Unload();
}
