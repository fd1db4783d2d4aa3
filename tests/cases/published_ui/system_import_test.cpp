// The system price-data import: the yearly price table of the program's "kakaku" folder listed by
// city and year, each ticked point loaded under its key, filled and saved as a case of the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cases/published_cases.h"
#include "cases/published_ui/SO_KOUKI_1.h"
#include "platform/dao/database.h"
#include "published_fixture.h"

namespace {

using cases::published::CardScreen;

// Lays a small price table under program/kakaku of the test's own folder and drives the import
// dialog SO_KOUKI_1 from a script. The table has to be written before the script presses the list
// button, because the dialog looks for a file named after the era year.
class SystemImportTest : public PublishedCardTest {
protected:
    // kakaku/<file> with 価格テーブル and its points.
    void writeTable(const std::string& file) {
        std::filesystem::create_directories(dir.path() / "program" / "kakaku");
        dao::Database db = dao::Database::create(dir.file("program/kakaku/" + file));
        db.execute(
            "CREATE TABLE 価格テーブル (県コード INTEGER, 市区町村コード INTEGER, 宅地番号 TEXT, 区分 INTEGER, 連番 INTEGER, "
            "\"対象年（西暦）\" TEXT, 価格 INTEGER, \"区・町・村名\" TEXT, 緯度 REAL, 経度 REAL, 都道府県名 TEXT, "
            "前面道路の幅員 REAL, 前面道路の舗装状況 TEXT, 前面道路区分 TEXT, 前面道路の方位区分 TEXT, 最寄り駅名 TEXT, "
            "最寄り駅迄の道路距離 REAL, 水道 TEXT, 下水 TEXT, ガス TEXT, 地積 REAL, 区域区分 TEXT, 法規制用途区分 TEXT, "
            "建ぺい率 INTEGER, 容積率 INTEGER, \"防火・準防火\" TEXT, 形状区分 TEXT, 所在並びに地番 TEXT, 住居表示 TEXT, "
            "周辺の土地の利用の現況 TEXT)");
        // Only the columns the tests vary are parameters; the rest are the same for each point.
        // Land names are bound, not pasted into the SQL, so 千代田'西 with its quote goes in
        // unescaped.
        auto add = [&db](double pref, double city, const std::string& land, double use, double serial, const std::string& year,
                         double price, const std::string& ward, const std::string& paving, const std::string& water,
                         const std::string& shape) {
            db.execute("INSERT INTO 価格テーブル VALUES (?,?,?,?,?,?,?,?,35.5,139.5,'東京都',6,?,'区道','南','東京',800,?,'',"
                       "'ガス',120,'（都）','1住居',60,200,'準防',?,'千代田区一番町1','一番町1-1','住宅地')",
                       {pref, city, land, use, serial, year, price, ward, paving, water, shape});
        };
        // Of these six points four belong to prefecture 13 and 2023, and three of those to city
        // 101. The 2022 point and the one of prefecture 27 are there to be filtered out.
        add(13, 101, "千代田", 5, 1, "2023", 1500000, "千代田区", "", "水道", "");
        add(13, 101, "千代田", 0, 3, "2023", 900000, "千代田区", "未舗装", "", "台形");
        add(13, 101, "千代田'西", 5, 2, "2023", 800000, "千代田区", "舗装", "井戸", "不整形");
        add(13, 102, "中央", 5, 1, "2023", 2000000, "中央区", "", "水道", "");
        add(13, 101, "千代田", 5, 1, "2022", 1400000, "千代田区", "", "水道", "");
        add(27, 101, "大阪", 5, 1, "2023", 700000, "北区", "", "水道", "");
    }

    // The script runs inside the modal call, so the tool command returns only after it. The flag
    // matters: if the command never opened the dialog, the script's checks would be skipped
    // without a failure.
    void runSystemImport(CardScreen& card, std::function<void(SO_KOUKI_1&)> script) {
        bool ran = false;
        ui.onModal("SO_KOUKI_1", [&](forms::Form& f) {
            ran = true;
            script(dynamic_cast<SO_KOUKI_1&>(f));
            // The script may have closed the dialog itself; unloading it otherwise ends the modal
            // call.
            if (f.isLoaded()) f.Unload();
        });
        card.RunToolCommand("ID_システムデータ読込");
        EXPECT_TRUE(ran);
    }
};

TEST_F(SystemImportTest, PointsOfTheYearListedImportedAndSaved) {
    writeTable("令和05地価公示.MDB");
    CardScreen& card = openFromMenu(1);
    runSystemImport(card, [&](SO_KOUKI_1& d) {
        EXPECT_EQ(d.kind(), "0");
        // The first number box holds the year before the era began, so 平成24 is 1988 + 24 = 2012,
        // one year too early for the import.
        d.ImText1[1].setText("平成");
        d.ImNumber1[1].setValue(1988);
        d.ImNumber1[2].setValue(24);
        ui.answerMsgBox("平成25年以降の価格時点を指定して下さい！", forms::vbOK);
        d.CSCmdBtn1[4].click();
        // 平成25 passes the year check, but only the 令和05 table was written, so the next refusal is
        // about the file.
        d.ImNumber1[2].setValue(25);
        ui.answerMsgBox("取り込むファイルが存在しません！", forms::vbOK);
        d.CSCmdBtn1[4].click();

        d.ImText1[1].setText("令和");
        d.ImNumber1[1].setValue(2018);
        d.ImNumber1[2].setValue(5);
        // 2018 + 5 = 2023 matches the 対象年 of the points, while the file name carries the era year
        // in two digits.
        EXPECT_EQ(d.PriceTablePath(), dir.file("program") + "/kakaku/令和05地価公示.MDB");
        // City 0: every point of the prefecture in that year, by city, ward, 区分 and 連番.
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 4);
        // GetText takes the column first, then the row. 区分 0 sorts before 5, so the point with 連番
        // 3 heads the list although it was inserted second.
        EXPECT_EQ(d.vaSpread1.GetText(2, 1), "千代田");
        EXPECT_EQ(d.vaSpread1.GetText(3, 1), "");    // 区分 0 left blank
        EXPECT_EQ(d.vaSpread1.GetText(4, 1), "3");
        EXPECT_EQ(d.vaSpread1.GetText(11, 4), "102");
        EXPECT_EQ(d.vaSpread1.GetText(9, 1), "R05/01/01");
        // City 101 with its ward drops the 中央 point, leaving three rows.
        d.ImNumber1[0].setValue(101);
        d.ImText1[0].setText("千代田区");
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 3);
        // Nothing is ticked yet, so the import only warns. Button 0 then ticks the rows, and the
        // second press of button 2 imports them.
        ui.answerMsgBox("取り込むデータをチェックして下さい", forms::vbOK);
        d.CSCmdBtn1[2].click();
        d.CSCmdBtn1[0].click();
        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        d.CSCmdBtn1[2].click();
        EXPECT_EQ(d.vaSpread1.GetText(1, 1), "1");  // the ticks stay
    });

    // The case name is the land name followed by 区分, and the case number is 連番: 千代田 with 5 and 1
    // becomes 千代田5, 1.
    Sou_jirei::LoadK01("千代田5", 1, "", false);
    EXPECT_EQ(card.ImT1[1].text(), "千代田");
    EXPECT_DOUBLE_EQ(card.ImNumber1[32].value(), 1500000);
    EXPECT_EQ(card.ImText1[15].text(), "有");    // empty paving
    EXPECT_EQ(card.ImText1[19].text(), "道路の方位：南");
    EXPECT_EQ(card.ImText1[35].text(), "有");
    EXPECT_EQ(card.ImText1[36].text(), "無");    // empty sewerage
    // The table's wording is turned into the card's own: （都） becomes 非線引, 準防 becomes 準防火, and an
    // empty shape becomes 整形地.
    EXPECT_EQ(card.ImText1[46].text(), "非線引");
    EXPECT_EQ(card.ImText1[48].text(), "準防火");
    EXPECT_EQ(card.ImText1[53].text(), "整形地");
    EXPECT_EQ(card.ImText1[58].text(), "令和");
    EXPECT_DOUBLE_EQ(card.ImNumber1[41].value(), 35.5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[43].value(), 101);
    EXPECT_EQ(card.ImText1[63].text(), "千代田区");
    EXPECT_EQ(card.ImText1[60].text(), "千代田区一番町1");
    // 区分 0 adds nothing to the name, so this point is plain 千代田. Its 未舗装 gives 無 and its 台形 gives
    // やや不整形.
    Sou_jirei::LoadK01("千代田", 3, "", false);
    EXPECT_EQ(card.ImText1[15].text(), "無");
    EXPECT_EQ(card.ImText1[53].text(), "やや不整形");
    // The quote in the name must survive both the save and this load by key.
    Sou_jirei::LoadK01("千代田'西5", 2, "", false);
    EXPECT_EQ(card.ImText1[35].text(), "井戸");  // any other supply text stays
}

TEST_F(SystemImportTest, StandardPointsTakeThePrefectureInTheirNameAndGolfNumbers) {
    writeTable("令和05地価調査.MDB");
    CardScreen& card = openFromMenu(4);
    card.Option1[1].click();
    runSystemImport(card, [&](SO_KOUKI_1& d) {
        EXPECT_EQ(d.kind(), "1");
        d.ImText1[1].setText("令和");
        d.ImNumber1[1].setValue(2018);
        d.ImNumber1[2].setValue(5);
        d.ImNumber1[0].setValue(101);
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 3);
        // The same year is dated July 1 here, against January 1 in the list of the other card.
        EXPECT_EQ(d.vaSpread1.GetText(9, 1), "R05/07/01");
        // Only the first row is ticked, again the point with 区分 0 and 連番 3.
        d.vaSpread1.SetText(1, 1, "1");
        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        d.CSCmdBtn1[2].click();
    });
    // The last character of the prefecture name follows in brackets, 東京都 giving (都); 区分 0 again
    // adds no digit.
    Sou_jirei::LoadK04("千代田(都)", 3, "", false);
    EXPECT_TRUE(card.Option1[1].value());
    EXPECT_EQ(card.ImText1[60].text(), "令和");
    EXPECT_DOUBLE_EQ(card.ImNumber1[34].value(), 7);
    EXPECT_DOUBLE_EQ(card.ImNumber1[36].value(), 120);  // map area
    EXPECT_DOUBLE_EQ(card.ImNumber1[37].value(), 35.5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[39].value(), 101);
    // The name rule checked by itself, with a prefecture that ends in 府.
    EXPECT_EQ(SO_KOUKI_1::SystemCaseName("中央", 0, true, "大阪府"), "中央(府)");
}

}  // namespace
