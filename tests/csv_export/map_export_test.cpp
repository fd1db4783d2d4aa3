// The map-information export SO_WizExportMap: its file name, the 63 columns of 対象地 and 精通者
// records with their value lists, the skipped lands, the steps and pick lists.
#include "exchange/csv_export/SO_WizExportMap.h"

#include <filesystem>

#include "core/base/settings.h"
#include "csv_fixture.h"
#include "platform/forms/message_box.h"

using exchange::csv::SO_WizExportMap;
namespace fs = std::filesystem;

namespace {

class MapExportTest : public CsvExportTest {
protected:
    void SetUp() override {
        CsvExportTest::SetUp();
        core::openFile().DefaultPrefectureCode = "13";
        core::openFile().DefaultAppraiserCode = "123";
        core::openFile().DefaultAppraiserName = "鑑定太郎";
        titlePage(5, "令和", 5);
        // A residential land of Chiyoda with its survey sheet and price list.
        land(5, 1, "千代田-1", 1, {{1, "丸の内一丁目１番"}, {2, "丸の内1-1-1"}}, {{1, 250.5}, {12, 13}, {13, 1}});
        numbers(5, "SO_OPT_03", "千代田-1", {{{1, 8}, 1500}, {{1, 9}, 25.5}, {{1, 10}, 2.5}});
        numbers(5, "SO_H1", "千代田-1",
                {{{1, 12}, 15}, {{1, 13}, 20}, {{1, 2}, 6}, {{1, 3}, 1.5}, {{2, 1}, 1}, {{1, 6}, 60}, {{1, 7}, 200},
                 {{1, 20}, 35.6812}, {{1, 21}, 139.7671}});
        texts(5, "SO_H1", "千代田-1",
              {{36, "ほぼ長方形"}, {6, "区道"}, {5, "舗装"}, {37, "三方路地"}, {19, "有"}, {17, "有"}, {18, "無"}, {11, "東京"},
               {28, "１住居"}, {29, "準防火地域"}, {27, "市街化調整"}});
        texts(5, "SO_H1", "千代田-1", {{35, "戸建住宅"}, {4, "中規模一般住宅が\r\n建ち並ぶ住宅地域"}}, "メモテーブル");
        // A prospective residential land: its values from SO_H5; a land without a municipality code.
        land(5, 2, "千代田-2", 5, {{1, "外神田"}}, {{12, 13}, {13, 1}});
        numbers(5, "SO_H5", "千代田-2", {{{1, 3}, 800}, {{2, 1}, 2}});
        texts(5, "SO_H5", "千代田-2", {{33, "南東"}, {36, "北"}, {44, "近接"}, {21, "都計外"}, {22, "指定無"}});
        land(5, 3, "千代田-3", 1, {}, {{12, 13}});
        // The expert-opinion worksheet: one land, one published point, one without codes.
        worksheet(5, 1, {{2, "千代田-1"}, {4, "丸の内一丁目"}, {69, "35.68"}, {70, "139.76"}, {71, "13"}, {73, "1"}},
                  {{6, 1400}, {7, 1500}, {11, 7.1}});
        worksheet(5, 2, {{2, "公示 1"}, {18, "公示"}, {71, "13"}, {73, "1"}}, {});
        worksheet(5, 3, {{2, "精-3"}, {71, "0"}, {73, "1"}}, {});
    }
    void run(const std::string& rows, const std::function<void(SO_WizExportMap&)>& script) {
        SO_WizExportMap w;
        ui.onModal("SO_WizExportMap", [&](forms::Form&) {
            script(w);
            w.CmdCancel.click();
        });
        w.Disp("", rows);
    }
    void toReady(SO_WizExportMap& w, int kind) {
        w.CmdNext.click();
        w.Option1[kind].click();
        w.CmdNext.click();
        w.ImText1[1].setText(dir.file("out"));
        w.CmdNext.click();
    }
};

}  // namespace

TEST_F(MapExportTest, StandardLandRecords) {
    run("5", [&](SO_WizExportMap& w) {
        EXPECT_EQ(w.caption(), "QvMap情報CSVエクスポートウィザード 1/4");
        EXPECT_EQ(w.ImNumber1[0].value(), 13);
        EXPECT_EQ(w.ImText1[5].text(), "123");
        EXPECT_EQ(w.lblFileName.caption(), "R05SO_130000123.CSV");
        toReady(w, 0);
        ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("1件のデータが、県・市区町村コードが入っていないため出力できませんでした。\r\n千代田-3", forms::vbOK);
        w.CmdOK.click();
        // The run's last message: done, the file written, the rows left out.
        EXPECT_EQ(ui.lastMessage().rfind("完了しました。\n\n【書き込んだもの】\n・CSVファイル[", 0), 0u) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("【書き込まなかったもの】\n・1件のデータが"), std::string::npos);
        EXPECT_EQ(w.recordCount(), 2);
    });
    const auto rows = read(dir.file("out/R05SO_130000123.CSV"));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) ASSERT_EQ(r.size(), 63u);
    EXPECT_EQ(rows[0][0], "ID");
    EXPECT_EQ(rows[0][62], "フラグ");
    const auto& a = rows[1];
    EXPECT_EQ(a[0], "1");
    EXPECT_EQ(a[1], "2023");  // 令和 (2018) + 5
    EXPECT_EQ(a[2], "13");
    EXPECT_EQ(a[3], "001");
    EXPECT_EQ(a[4], "00");
    EXPECT_EQ(a[7], "東京都");
    EXPECT_EQ(a[8], "千代田区");
    EXPECT_EQ(a[10], "千代田-1");
    EXPECT_EQ(a[13], "1500000");
    EXPECT_EQ(a[14], "25500");
    EXPECT_EQ(a[17], "ほぼ長方形");
    EXPECT_EQ(a[20], "戸建住宅");
    EXPECT_EQ(a[24], "区道");
    EXPECT_EQ(a[28], "");  // 舗装 is no listed text
    EXPECT_EQ(a[30], "三方路");
    EXPECT_EQ(a[31], "ガス");
    EXPECT_EQ(a[32], "水道");
    EXPECT_EQ(a[33], "");
    EXPECT_EQ(a[34], "東京");
    EXPECT_EQ(a[36], "1500");  // 1.5 km
    EXPECT_EQ(a[37], "１住居");
    EXPECT_EQ(a[39], "準防火");
    EXPECT_EQ(a[44], "「調区」");
    EXPECT_EQ(a[45], "3");
    EXPECT_EQ(a[46], "R05");
    EXPECT_EQ(a[54], "中規模一般住宅が建ち並ぶ住宅地域");
    EXPECT_EQ(a[55], "1");
    EXPECT_EQ(a[56], "35.6812");
    EXPECT_EQ(a[60], "123");
    EXPECT_EQ(a[61], "鑑定太郎");
    EXPECT_EQ(a[62], "1");
    const auto& b = rows[2];
    EXPECT_EQ(b[0], "2");
    EXPECT_EQ(b[17], "");  // SO_H5 reads no shape
    EXPECT_EQ(b[25], "南東");
    EXPECT_EQ(b[29], "北");
    EXPECT_EQ(b[35], "近接");
    EXPECT_EQ(b[36], "800");  // 近接: the distance as entered
    EXPECT_EQ(b[37], "");     // 指定無
    EXPECT_EQ(b[44], "「都計外」");
    EXPECT_EQ(b[45], "9");
    // The codes are quoted in a 対象地 record.
    const std::string raw = testing_support::readFile(dir.file("out/R05SO_130000123.CSV"));
    EXPECT_NE(raw.find(",\"13\",\"001\",\"00\",\"000\",\"0\","), std::string::npos);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MapExportTest, ExpertOpinionRecords) {
    run("5", [&](SO_WizExportMap& w) {
        toReady(w, 1);
        ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("1件のデータが、県・市区町村コードが入っていないため出力できませんでした。\r\n精-3", forms::vbOK);
        w.CmdOK.click();
    });
    const auto rows = read(dir.file("out/R05SS_130000123.CSV"));
    ASSERT_EQ(rows.size(), 2u);  // the published point is left out without a word
    const auto& a = rows[1];
    ASSERT_EQ(a.size(), 63u);
    EXPECT_EQ(a[2], "13");
    EXPECT_EQ(a[3], "1");
    EXPECT_EQ(a[10], "千代田-1");
    EXPECT_EQ(a[12], "丸の内一丁目");
    EXPECT_EQ(a[13], "1500000");
    EXPECT_EQ(a[14], "1400000");
    EXPECT_EQ(a[15], "7.1");
    EXPECT_EQ(a[18], "0");
    EXPECT_EQ(a[55], "1");  // the region of the registry's land of the same number
    EXPECT_EQ(a[56], "35.68");
    const std::string raw = testing_support::readFile(dir.file("out/R05SS_130000123.CSV"));
    EXPECT_NE(raw.find(",13,1,\"00\",\"000\",\"0\","), std::string::npos);  // bare codes
}

// The file name follows the last item's lower bound; rows come in the order of the text, again
// when repeated; a file without a title page gives "00" and creates nothing; bounds past 9999 are refused.
TEST_F(MapExportTest, RowsFileNameAndChecks) {
    land(2, 1, "港-1", 1, {}, {{12, 13}, {13, 103}});
    run("5,2-2,5", [&](SO_WizExportMap& w) {
        w.ImText1[5].setText("");
        ui.answerMsgBox("評価員を選択してください。", forms::vbOK);
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 0);
        w.ImText1[5].setText("77");
        w.Check1[1].setValue(0);
        toReady(w, 0);
        w.ImText1[0].setText("1-40000");
        ui.answerMsgBox("行番号は9999までです。", forms::vbOK);
        w.CmdOK.click();
        w.ImText1[0].setText("5，２－2，5");
        ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("2件のデータが", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.ImText1[0].text(), "5,2-2,5");
    });
    const auto rows = read(dir.file("out/R05SO_130000077.CSV"));
    ASSERT_EQ(rows.size(), 5u);  // no title line; 5, 2, 5
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[2][10], "港-1");
    EXPECT_EQ(rows[2][46], "00");
    EXPECT_EQ(rows[3][0], "4");
    EXPECT_FALSE(fs::exists(folder(2) + "SO_01.MDB"));
    // The boxes are kept in the open file's Kelmar.ini.
    EXPECT_EQ(QvGlobal::ReadIni("SO_WizExportMap", "ImText1(5)", folder(5) + "Kelmar.ini"), "77");
    EXPECT_TRUE(ui.pending().empty());
}

// The pick lists: the prefecture list preselects the default; an appraiser fills both boxes.
TEST_F(MapExportTest, PickLists) {
    ASSERT_TRUE(KELMAR::CreatePrefectureMasterDatabase(2, 20, dir.file("MST_KAN/MST_004_13.MDB")));
    {
        auto db = dao::Database::open(dir.file("MST_KAN/MST_004_13.MDB"));
        db.execute("INSERT INTO マスタ (コード, 評価員) VALUES (5, '評価花子'), (6, NULL)");
    }
    SO_WizExportMap w;
    w.Prepare("", "5");
    w.ImNumber1[0].setValue(0.0);
    w.ImNumber1[0].focus();
    // The default prefecture's line is chosen at once, which puts the list away.
    EXPECT_EQ(w.ImNumber1[0].value(), 13);
    EXPECT_EQ(w.listTarget(), 0);
    w.ImText1[0].focus();
    w.ImNumber1[0].focus();
    ASSERT_EQ(w.listTarget(), 1);
    ASSERT_EQ(w.List1.ListCount(), 47);
    w.List1.choose(26);
    EXPECT_EQ(w.ImNumber1[0].value(), 27);
    w.ImNumber1[0].setValue(13);
    w.ImText1[6].focus();
    ASSERT_EQ(w.listTarget(), 2);
    ASSERT_EQ(w.List1.ListCount(), 1);
    w.List1.choose(0);
    EXPECT_EQ(w.ImText1[5].text(), "05");
    EXPECT_EQ(w.ImText1[6].text().substr(0, 12), "評価花子");
    EXPECT_FALSE(w.List1.visible());
    w.Unload();
}

// A target it cannot write (a folder in the place of the file): the last message names the failure
// and the rows left out, and never 「完了」.
TEST_F(MapExportTest, AFileThatCannotBeWrittenEndsWithoutCompletion) {
    std::filesystem::create_directories(dir.file("out/R05SO_130000123.CSV"));
    run("5", [&](SO_WizExportMap& w) {
        toReady(w, 0);
        ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("CSVファイルを書き込めません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("【書き込まなかったもの】\n・1件のデータが"), std::string::npos) << ui.lastMessage();
    });
    EXPECT_TRUE(ui.pending().empty());
}

// 中止 after the first row, over the file of an earlier run the user agreed to overwrite: that file
// stays as it was, never the lines written so far in its place, and the last message says so.
TEST_F(MapExportTest, AStopLeavesTheFileThatWasThereAsItWas) {
    const std::string csv = dir.file("out/R05SO_130000123.CSV");
    testing_support::writeFile(csv, "last week's export");
    run("5,5", [&](SO_WizExportMap& w) {
        toReady(w, 0);
        ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbOK);
        w.onRowDone = [&](long) {
            w.cmdBreak.click();
            ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
            ui.answerMsgBox("処理を中止しました。", forms::vbOK);
        };
        w.CmdOK.click();
        EXPECT_NE(ui.lastMessage().find("中止したため書き込みませんでした。前からあったCSVファイルは元のままです"), std::string::npos)
            << ui.lastMessage();
    });
    EXPECT_EQ(testing_support::readFile(csv), "last week's export");
    EXPECT_TRUE(ui.pending().empty());
}
