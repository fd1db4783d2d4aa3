// The two older worksheet forms on the headless backend: SO_OPT_04 (56 columns, and its earlier
// ten-column layout) and SO_OPT_08 (14 columns) opened from fixture files, their row arithmetic,
// the imports both ways, the row and sort commands, the entry points, and the faults their saves
// and imports must not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "older_worksheets_fixture.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "support/store_dump.h"
#include "store/sheet_series.h"
#include "upgrade/data_upgrades.h"

using namespace opinion_testing;

namespace {

class OlderWorksheet : public OlderFixture {};

double stored(const std::string& path, const char* table, int row, int col) {
    dao::Database db = dao::Database::open(path);
    auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 行番号 = ? AND 列番号 = ?",
                               {static_cast<double>(row), static_cast<double>(col)});
    return rs.Eof() ? -1 : rs[0].toDouble();
}

}  // namespace

// --- SO_OPT_04: arithmetic ---

TEST_F(OlderWorksheet, PrincipalPriceByEachRoundingAndFromTheOpinionPrice) {
    auto& s = openStatement();
    type4(2, 1, "101");
    type4(7, 1, "100");
    type4(8, 1, "105");
    type4(9, 1, "98");
    // 100 x 100/105 x 0.98 = 93.333: 上３桁四捨五入 (the default) 93,333 yen -> 93,300.
    EXPECT_EQ(at4(10, 1), "93.3");
    struct Case {
        int option;
        const char* want;
    };
    for (Case k : {Case{2, "93.0"}, Case{1, "93.3"}, Case{0, "93.3"}}) {
        s.Option3[k.option].mouseClick();
        EXPECT_EQ(at4(10, 1), k.want) << k.option;
    }
    // An empty 標準化補正 or 時点修正 counts as 100 and stays empty.
    type4(2, 2, "102");
    type4(7, 2, "250.5");
    EXPECT_EQ(at4(10, 2), "251.0");
    EXPECT_EQ(at4(8, 2), "");
    EXPECT_EQ(at4(9, 2), "");
    // 時点修正率は意見価格より計算する: the typed opinion price gives the time adjustment.
    s.Option3[1].setValue(true);
    s.Check1[2].setValue(1);
    type4(2, 3, "103");
    type4(7, 3, "100");
    // 103.27 as it comes in from a paste (a typed second decimal is not taken).
    s.vaSpread1.setActiveCell(10, 3);
    s.vaSpread1.SetText(10, 3, "103.27");
    s.vaSpread1.onCellChange(10, 3);
    EXPECT_EQ(at4(9, 3), "103.3");
    EXPECT_EQ(at4(10, 3), "103.3");
    // Away from column 10 the opinion price stays and the rate follows it.
    type4(7, 3, "101");
    EXPECT_EQ(at4(10, 3), "103.3");
    EXPECT_EQ(at4(9, 3), "102.3");
    // Colours: with the box on the time adjustment is the computed one.
    EXPECT_EQ(s.vaSpread1.cellLong(9, 3, forms::CellProp::ForeColor), opinion::kRed);
    EXPECT_EQ(s.vaSpread1.cellLong(10, 3, forms::CellProp::ForeColor), opinion::kBlack);
}

TEST_F(OlderWorksheet, BranchRowsTakeTheirPrincipalAndTheLocationCorrection) {
    auto& s = openStatement();
    s.Option3[1].setValue(true);
    type4(2, 1, "101");
    type4(7, 1, "50");
    EXPECT_EQ(at4(10, 1), "50.0");
    // Only rows with an opinion price are offered as principals.
    type4(2, 2, "102");
    s.vaSpread1.moveTo(12, 3);
    EXPECT_EQ(std::get<std::string>(s.vaSpread1.cellProp(12, 3, forms::CellProp::ComboList)), "101");
    type4(2, 3, "201");
    type4(12, 3, "101");
    EXPECT_EQ(at4(15, 3), "50.0");
    EXPECT_EQ(at4(21, 3), "100.0");
    EXPECT_EQ(at4(22, 3), "50.0");
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 21);  // 通常入力 goes on to the correction
    type4(21, 3, "96");
    EXPECT_EQ(at4(22, 3), "48.0");
    // A new principal price reaches the branch.
    type4(7, 1, "60");
    EXPECT_EQ(at4(15, 3), "60.0");
    EXPECT_EQ(at4(22, 3), "57.6");
    // Without a base, an appraised row keeps its price; another row loses it unless ticked.
    type4(2, 4, "301");
    type4(3, 4, "鑑");
    type4(22, 4, "88");
    EXPECT_EQ(at4(22, 4), "88.0");
    type4(2, 5, "302");
    s.vaSpread1.SetText(22, 5, "77");
    s.KEISAN(5);
    EXPECT_EQ(at4(22, 5), "");
    s.vaSpread1.SetText(22, 5, "77");
    s.vaSpread1.clickCell(56, 5);
    EXPECT_EQ(at4(22, 5), "77.0");
    // 意見価格より計算: the correction follows the typed branch price.
    s.Option4[1].setValue(true);
    type4(22, 3, "54");
    EXPECT_EQ(at4(21, 3), "90.0");
    // A row without a number passes nothing on.
    type4(7, 6, "100");
    s.Oya_Kakaku_Chenge(6);
    EXPECT_EQ(at4(15, 3), "60.0");
}

TEST_F(OlderWorksheet, EnvironmentSolvedBackByBothRules) {
    auto& s = openStatement();
    s.Option3[1].setValue(true);
    s.Option4[3].setValue(true);
    s.Disp_Color();
    EXPECT_FALSE(s.vaSpread1.colHidden(16));
    EXPECT_TRUE(s.vaSpread1.colHidden(24));
    type4(2, 1, "101");
    type4(7, 1, "200");
    type4(2, 2, "201");
    for (const char* m : {"総和小数点1位", "相乗小数点1位"}) {
        method4(m);
        s.vaSpread1.SetText(16, 2, "-2");
        s.vaSpread1.SetText(17, 2, "1");
        type4(12, 2, "101");
        EXPECT_EQ(s.vaSpread1.ActiveCol(), 12);  // 環境条件を逆計算 stays
        type4(22, 2, "190");
        EXPECT_EQ(at4(21, 2), "95.0") << m;
        EXPECT_EQ(at4(18, 2), "-4.0") << m;
        for (int col : {12, 18, 21, 22}) s.vaSpread1.SetText(col, 2, "");
    }
    // 内訳より計算: the grades give the correction.
    s.Option4[2].setValue(true);
    method4("総和小数点1位");
    type4(12, 2, "101");
    type4(16, 2, "2.5");
    type4(17, 2, "-3");
    type4(18, 2, "0");
    EXPECT_EQ(at4(21, 2), "99.5");
    EXPECT_EQ(at4(22, 2), "199.0");
    // 総和整数 rounds the sum to an integer: 100, and the branch price follows it.
    method4("総和整数");
    type4(17, 2, "-2");
    type4(17, 2, "-3");
    EXPECT_EQ(at4(21, 2), "100.0");
    EXPECT_EQ(at4(22, 2), "200.0");
}

// The older form's breakdown dialog totals its items as the worksheet's twin does, a sum as it stands
// (99.5 under 総和整数 too), and writes the grades as the cells' texts; the row then takes its correction
// from the grades by its own rule (100), so its price and its printed correction agree.
TEST_F(OlderWorksheet, BreakdownDialogTotalsAsItsTwinAndTheRowRoundsByItsRule) {
    auto& s = openStatement();
    s.Option3[1].setValue(true);
    s.Option4[2].setValue(true);
    s.Disp_Color();
    type4(2, 1, "101");
    type4(7, 1, "200");
    type4(2, 2, "201");
    type4(12, 2, "101");
    struct Case {
        const char* method;
        double dialog;
        const char *row, *price;
    } cases[] = {{"総和小数点1位", 99.5, "99.5", "199.0"}, {"総和整数", 99.5, "100.0", "200.0"},
                 {"相乗整数", 99, "99.0", "198.0"}};
    for (const Case& c : cases) {
        method4(c.method);
        for (int col = 16; col <= 54; ++col) s.vaSpread1.SetText(col, 2, "");  // the dialog starts empty
        double shown = 0;
        answerBreakdownDialog(ui, "SO_OPT_04_1", shown);
        s.vaSpread1.clickCell(24, 2);
        EXPECT_DOUBLE_EQ(shown, c.dialog) << c.method;
        EXPECT_EQ(at4(16, 2), "2.5") << c.method;
        EXPECT_EQ(at4(27, 2), "2.5") << c.method;   // item 1's grade, as its text
        EXPECT_EQ(at4(21, 2), c.row) << c.method;
        EXPECT_EQ(at4(22, 2), c.price) << c.method;
    }
}

TEST_F(OlderWorksheet, PublishedPricesAndTheirRefresh) {
    auto& s = openStatement();
    type4(2, 1, "101");
    type4(3, 1, "公");
    type4(4, 1, "世田谷");
    type4(5, 1, "5");
    type4(6, 1, "3");
    EXPECT_EQ(at4(7, 1), "12.3");
    EXPECT_EQ(at4(10, 1), "12.3");
    // 基 reads the survey file; another kind is never looked up.
    type4(2, 2, "102");
    type4(3, 2, "基");
    type4(4, 2, "世田谷");
    type4(5, 2, "5");
    type4(6, 2, "8");
    EXPECT_EQ(at4(7, 2), "410.0");
    type4(2, 3, "103");
    type4(3, 3, "鑑");
    type4(4, 3, "世田谷");
    type4(5, 3, "5");
    type4(6, 3, "8");
    EXPECT_EQ(at4(7, 3), "");
    // The label a print gives a published number.
    EXPECT_EQ(s.Oya_Name_Get(1, ""), "公 5－3");
    EXPECT_EQ(s.Oya_Name_Get(3, "102"), "基 5－8");
    s.vaSpread1.SetText(4, 4, "鑑定地  ");
    s.vaSpread1.SetText(2, 4, "104");
    s.vaSpread1.SetText(3, 4, "鑑");
    EXPECT_EQ(s.Oya_Name_Get(4, ""), "鑑定地");
    s.vaSpread1.SetText(5, 1, "5");
    s.vaSpread1.SetText(6, 1, "12");
    EXPECT_EQ(s.Oya_Name_Get(1, ""), "公 5－12");
    // The refresh brings a changed price and passes it on.
    {
        dao::Database db = dao::Database::open((dir.path() / "KAKAKU" / "令和06地価公示.MDB").string());
        db.execute("UPDATE 価格テーブル SET 価格 = 20000 WHERE 宅地番号 = '世田谷'");
    }
    s.vaSpread1.SetText(6, 1, "3");
    type4(2, 5, "201");
    type4(12, 5, "101");
    ui.answerMsgBox("年の調査価格を取得します。", forms::vbYes);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
    EXPECT_EQ(at4(7, 1), "20.0");
    EXPECT_EQ(at4(15, 5), "20.0");
    // A file missing: the refresh says so, a 公 row keeps its price.
    fs::remove(dir.path() / "KAKAKU" / "令和06地価調査.MDB");
    s.Kakaku_FileChck();
    ui.answerMsgBox("価格情報ファイルが不足しています。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
    fs::remove(dir.path() / "KAKAKU" / "令和06地価公示.MDB");
    s.Kakaku_FileChck();
    type4(6, 1, "1");
    EXPECT_EQ(at4(7, 1), "20.0");
}

// --- SO_OPT_04: store ---

TEST_F(OlderWorksheet, StoredStatementComesBackAndZeroShowsEmpty) {
    stamp("SO_OPT_04.MDB", "20081201");
    writeSheet("SO_OPT_04.MDB", "世田谷", 30,
               {num(1, 1, 1), txt(1, 2, "101"), txt(1, 3, "公"), txt(1, 4, "世田谷"), num(1, 5, 5), num(1, 6, 3), num(1, 7, 100),
                num(1, 8, 105), num(1, 9, 98), num(1, 10, 93.3), num(1, 15, 0), txt(1, 23, "駅近"), txt(1, 25, "街路"),
                txt(1, 54, "5.0"), num(1, 55, 1), txt(2, 2, "201"), txt(2, 12, "101"), num(2, 15, 93.3), num(2, 21, 96),
                num(2, 22, 89.6)});
    auto& s = openStatement();
    EXPECT_EQ(s.ImText1[0].text(), "世田谷");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 100);  // 30 stored rows still show 100
    EXPECT_EQ(at4(1, 1), "1");
    EXPECT_EQ(at4(3, 1), "公");
    EXPECT_EQ(at4(10, 1), "93.3");
    EXPECT_EQ(at4(15, 1), "");
    EXPECT_EQ(at4(54, 1), "5.0");
    EXPECT_EQ(at4(55, 1), "1");
    EXPECT_EQ(at4(22, 2), "89.6");
    // The ticked column 55 keeps column 10 black.
    EXPECT_EQ(s.vaSpread1.cellLong(10, 1, forms::CellProp::ForeColor), opinion::kBlack);
    EXPECT_EQ(s.vaSpread1.cellLong(10, 2, forms::CellProp::ForeColor), opinion::kRed);
    const std::string path = folder() + "/SO_OPT_04.MDB";
    auto storedRows = [&] {
        dao::Database db = dao::Database::open(path);
        return std::make_pair(db.openRecordset("SELECT 最大行 FROM 主テーブル WHERE 頁番号 = 1")[0].toDouble(),
                              db.openRecordset("SELECT COUNT(*) FROM SS文字テーブル")[0].toDouble());
    };
    // Left as it came up, the statement is not written again: its 30 rows stay as stored.
    const auto asStored = storedRows();
    reopenStatement();
    EXPECT_EQ(storedRows(), asStored);
    EXPECT_EQ(asStored.first, 30);
    // Saved after a change: the data rows only, every cell, and the stamp.
    type4(23, 1, "駅近く");
    auto& again = reopenStatement();
    EXPECT_EQ(again.vaSpread1.MaxRows(), 100);
    {
        dao::Database db = dao::Database::open(path);
        auto n = db.openRecordset("SELECT COUNT(*) FROM SS実数テーブル");
        auto t = db.openRecordset("SELECT COUNT(*) FROM SS文字テーブル");
        EXPECT_EQ(n[0].toDouble() + t[0].toDouble(), 2 * 56);
        auto head = db.openRecordset("SELECT 最大行 FROM 主テーブル WHERE 頁番号 = 1");
        EXPECT_EQ(head[0].toDouble(), 2);
    }
    EXPECT_EQ(stored(path, "SS実数テーブル", 1, 15), 0);
    EXPECT_EQ(at4(15, 1), "");
    EXPECT_GT(QvGlobal::ReadIni("SO_OPT_04.MDB", "Ver", iniFile()), "20041201");
    // An empty worksheet stores 最大行 0 and opens with 100 rows.
    ui.answerMsgBox("全てのデータをクリアします。", forms::vbOK);
    again.SSActiveToolBars1.run("ID_全クリア");
    auto& empty = reopenStatement();
    EXPECT_EQ(empty.vaSpread1.MaxRows(), 100);
    dao::Database db = dao::Database::open(path);
    EXPECT_EQ(db.openRecordset("SELECT 最大行 FROM 主テーブル")[0].toDouble(), 0);
}

// Both older forms opened and left without a key typed store nothing: no head row where the file
// never held the form, a stored one as it was (its row count too); the statement read from the
// earlier layout is the exception below.
TEST_F(OlderWorksheet, LeftAsTheyCameUpTheOlderFormsStoreNothing) {
    auto rowsOf = [&](const char* file) {
        const std::string path = folder() + "/" + file;
        if (!std::filesystem::exists(path)) return std::vector<std::string>{};
        return testing_support::dumpDatabase(path, file);
    };
    openStatement();
    reopenStatement();
    openList();
    reopenList();
    EXPECT_EQ(rowsOf("SO_OPT_04.MDB"), std::vector<std::string>{});
    EXPECT_EQ(rowsOf("SO_OPT_08.MDB"), std::vector<std::string>{});
    for (const char* file : {"SO_OPT_04.MDB", "SO_OPT_08.MDB"}) std::filesystem::remove(folder() + "/" + file);
    stamp("SO_OPT_04.MDB", "20081201");
    writeSheet("SO_OPT_04.MDB", "世田谷", 30, {txt(1, 2, "101"), num(1, 5, 5)});
    writeSheet("SO_OPT_08.MDB", "渋谷", 30, {txt(1, 2, "B"), num(1, 5, 300)});
    reopenStatement();
    reopenList();
    const auto statement = rowsOf("SO_OPT_04.MDB"), opinions = rowsOf("SO_OPT_08.MDB");
    reopenStatement();
    reopenList();
    EXPECT_EQ(rowsOf("SO_OPT_04.MDB"), statement);
    EXPECT_EQ(rowsOf("SO_OPT_08.MDB"), opinions);
}

TEST_F(OlderWorksheet, AnUnstampedFileIsReadInTheEarlierTenColumnLayout) {
    // No stamp: written before stamps existed, in ten columns.
    writeSheet("SO_OPT_04.MDB", "目黒", 2,
               {num(1, 1, 1), txt(1, 2, "101"), num(1, 3, 100), num(1, 4, 105), num(1, 5, 98), num(1, 6, 93.3), num(1, 7, 0),
                num(1, 8, 0), num(1, 9, 0), txt(1, 10, "駅前"), txt(2, 2, "201"), num(2, 7, 93.3), num(2, 8, 96),
                num(2, 9, 89.6), txt(2, 10, "")});
    ASSERT_TRUE(SO_OPT_04::StoredInEarlierLayout());
    auto& s = openStatement();
    const std::pair<int, const char*> row1[] = {{1, "1"}, {2, "101"}, {7, "100.0"}, {8, "105.0"}, {9, "98.0"},
                                                 {10, "93.3"}, {15, ""}, {21, ""}, {22, ""}, {23, "駅前"}, {3, ""}};
    for (const auto& [col, want] : row1) EXPECT_EQ(at4(col, 1), want) << col;
    EXPECT_EQ(at4(15, 2), "93.3");
    EXPECT_EQ(at4(21, 2), "96.0");
    EXPECT_EQ(at4(22, 2), "89.6");
    // The first save writes the current layout and stamps it.
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(SO_OPT_04::StoredInEarlierLayout());
    EXPECT_EQ(stored(folder() + "/SO_OPT_04.MDB", "SS実数テーブル", 2, 22), 89.6);
    openStatement();
    EXPECT_EQ(at4(23, 1), "駅前");
    EXPECT_EQ(at4(21, 2), "96.0");
}

// One transaction: a save that fails part-way keeps what was stored.
TEST_F(OlderWorksheet, AFailedSaveKeepsTheStoredWorksheets) {
    auto& s = openStatement();
    type4(2, 1, "101");
    type4(7, 1, "309");
    ASSERT_TRUE(s.DATA_PUT());
    {
        dao::Database db = dao::Database::open(folder() + "/SO_OPT_04.MDB");
        db.execute("ALTER TABLE SS文字テーブル RENAME TO 退避");
    }
    type4(7, 1, "400");
    ui.answerMsgBox("保存できません", forms::vbOK);
    EXPECT_FALSE(s.DATA_PUT());
    EXPECT_EQ(stored(folder() + "/SO_OPT_04.MDB", "SS実数テーブル", 1, 7), 309);
    // Closing keeps the window open with what was typed.
    ui.answerMsgBox("保存できません", forms::vbOK);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(at4(7, 1), "400.0");
    // The same for the opinion list.
    auto& l = openList();
    type8(2, 1, "101");
    type8(5, 1, "250");
    ASSERT_TRUE(l.DATA_PUT());
    {
        dao::Database db = dao::Database::open(folder() + "/SO_OPT_08.MDB");
        db.execute("ALTER TABLE SS文字テーブル RENAME TO 退避");
    }
    type8(5, 1, "260");
    ui.answerMsgBox("保存できません", forms::vbOK);
    EXPECT_FALSE(l.DATA_PUT());
    EXPECT_EQ(stored(folder() + "/SO_OPT_08.MDB", "SS実数テーブル", 1, 5), 250);
    // A text longer than the store holds is refused, never cut.
    std::string longText(101, 'x');
    s.vaSpread1.SetText(30, 1, longText);
    ui.answerMsgBox("100文字を超えている", forms::vbOK);
    EXPECT_FALSE(s.DATA_PUT());
    EXPECT_EQ(at4(30, 1), longText);
    ui.answerMsgBox("入力し直さない限りそのまま保存します。", forms::vbOK);  // held whole, told once
}

// --- SO_OPT_04: commands ---

TEST_F(OlderWorksheet, MarksRowsClipboardRowCountAndTheSortThatSavesFirst) {
    auto& s = openStatement();
    for (int r = 1; r <= 3; ++r) type4(2, r, std::to_string(10 - r));
    type4(23, 4, "番号のない行");
    s.SSActiveToolBars1.run("ID_全ON");
    EXPECT_EQ(at4(1, 3), "1");
    EXPECT_EQ(at4(1, 4), "0");
    s.SSActiveToolBars1.run("ID_全OFF");
    EXPECT_EQ(at4(1, 1), "0");
    // A one-row clipboard fills all five rows of the selection.
    s.vaSpread1.setSelection(23, 1, 23, 1);
    type4(23, 1, "備考");
    s.SSActiveToolBars1.run("ID_記憶");
    s.vaSpread1.setSelection(23, 2, 23, 6);
    s.SSActiveToolBars1.run("ID_貼り付け");
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(at4(23, r), "備考") << r;
    s.vaSpread1.setSelection(0, 0, 0, 0);
    // Deleting the last data row keeps the row count; inserting adds one.
    s.vaSpread1.setActiveCell(2, 6);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 100);
    EXPECT_EQ(at4(23, 6), "");
    s.vaSpread1.setActiveCell(2, 1);
    s.SSActiveToolBars1.run("ID_行挿入");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 101);
    EXPECT_EQ(s.ImNumber1[0].value(), 101);
    EXPECT_EQ(at4(2, 2), "9");
    // The row count: fewer rows than the data asks; No shows the old count again.
    s.ImNumber1[0].setValue(3);
    ui.answerMsgBox("行のデータが入力されています。", forms::vbNo);
    s.CSCmdBtn1[3].click();
    EXPECT_EQ(s.ImNumber1[0].value(), 101);
    EXPECT_EQ(s.vaSpread1.MaxRows(), 101);
    s.ImNumber1[0].setValue(120);
    ui.answerMsgBox("120行表示しました。", forms::vbOK);
    s.CSCmdBtn1[3].click();
    EXPECT_EQ(s.vaSpread1.MaxRows(), 120);
    // The sort saves first: leaving without saving brings the order before the sort back.
    ui.answerMsgBox("全てのデータをクリアします。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_全クリア");
    type4(2, 1, "9");
    type4(2, 2, "10");
    type4(2, 3, "7");
    ui.answerMsgBox("並替を行っても良いですか？", forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地番号順に並替");
    EXPECT_EQ(at4(2, 1), "7");
    EXPECT_EQ(at4(2, 2), "9");
    EXPECT_EQ(at4(2, 3), "10");
    s.SSActiveToolBars1.run("ID_保存をせずに戻る");
    openStatement();
    EXPECT_EQ(at4(2, 1), "9");
    EXPECT_EQ(at4(2, 3), "7");
    // Enter walks the row by the table: with 環境条件を逆計算 past column 18, with the number
    // columns hidden from 2 to 7.
    statement->Option4[3].setValue(true);
    statement->vaSpread1.setActiveCell(17, 1);
    int enter = 13;
    statement->vaSpread1.onKeyDown(enter, 0);
    EXPECT_EQ(statement->vaSpread1.ActiveCol(), 19);
    statement->Check1[3].setValue(1);
    EXPECT_TRUE(statement->vaSpread1.colHidden(4));
    statement->vaSpread1.setActiveCell(2, 5);
    enter = 13;
    statement->vaSpread1.onKeyDown(enter, 0);
    EXPECT_EQ(statement->vaSpread1.ActiveCol(), 7);
}

// A cell the row works out takes no typing and keeps its figure (a figure typed there would be
// replaced as the cell is left); where the row gives none, or 手入力 keeps it, the cell is typed.
TEST_F(OlderWorksheet, CellsTheRowWorksOutTakeNoTyping) {
    auto& s = openStatement();
    auto& g = s.vaSpread1;
    type4(2, 1, "101");
    type4(7, 1, "100");
    type4(2, 3, "201");
    type4(12, 3, "101");
    type4(2, 4, "301");
    type4(3, 4, "鑑");
    type4(2, 5, "302");
    ASSERT_EQ(at4(10, 1), "100.0");
    ASSERT_EQ(at4(22, 3), "100.0");
    auto check = [&](const char* state, std::initializer_list<WorkedCell> cells) { expectWorkedCells(g, state, cells); };
    // 通常入力: the opinion prices are worked out, the corrections typed; an appraised row without a
    // principal keeps the price typed, another row has it cleared.
    check("通常入力", {{10, 1, nullptr, "100.0"},
                      {22, 3, nullptr, "100.0"},
                      {22, 5, nullptr, ""},
                      {21, 3, "96", "96.0"},
                      {22, 4, "88", "88.0"},
                      {9, 1, "98", "98.0"}});
    EXPECT_EQ(at4(10, 1), "98.0");
    // Enter from 時点修正 of a row without a published price passes the opinion price by.
    ASSERT_TRUE(g.moveTo(9, 5));
    int enter = 13;
    g.onKeyDown(enter, 0);
    EXPECT_EQ(g.ActiveCol(), 12);
    // 手入力 keeps the principal's opinion price: it is typed.
    g.clickCell(55, 1);
    check("手入力", {{10, 1, "120", "120.0"}});
    // A paste carries the rows as copied: an appraised land's price lands on a row that would clear
    // its own, and is kept as the row becomes appraised.
    g.setSelection(3, 4, 22, 4);
    s.SSActiveToolBars1.run("ID_記憶");
    ASSERT_FALSE(g.takesEntry(22, 5));
    g.setSelection(3, 5, 22, 5);
    s.SSActiveToolBars1.run("ID_貼り付け");
    EXPECT_EQ(at4(3, 5), "鑑");
    EXPECT_EQ(at4(22, 5), "88.0");
    EXPECT_TRUE(g.takesEntry(22, 5));
    // 時点修正率は意見価格より計算する: the time adjustment comes of the opinion price typed.
    type4(2, 2, "102");
    type4(7, 2, "100");
    s.Check1[2].setValue(1);
    s.Disp_Col();
    check("意見価格より時点修正", {{9, 2, nullptr, nullptr}, {10, 2, "103", "103.0"}});
    EXPECT_EQ(at4(9, 2), "103.0");
    s.Check1[2].setValue(0);
    s.Disp_Col();
    // 内訳より計算: the correction of the grades and the price of it; 環境条件を逆計算: the
    // environment grade and the correction of the price typed.
    s.Option4[2].setValue(true);
    s.Disp_Color();
    check("内訳より計算", {{21, 3, nullptr, nullptr}, {22, 3, nullptr, nullptr}, {18, 3, "-2", "-2.0"}});
    s.Option4[3].setValue(true);
    s.Disp_Color();
    check("環境条件を逆計算", {{18, 3, nullptr, nullptr}, {21, 3, nullptr, nullptr}, {22, 3, "90", "90.0"}});
    // 意見価格より計算: the correction of the branch price typed.
    s.Option4[1].setValue(true);
    s.Disp_Color();
    check("意見価格より計算", {{21, 3, nullptr, nullptr}, {22, 3, "54", "54.0"}, {21, 5, "97", "97.0"}});
}

// --- SO_OPT_08 ---

TEST_F(OlderWorksheet, OpinionListRatesByTheirModes) {
    auto& l = openList();
    EXPECT_EQ(l.vaSpread1.MaxRows(), 200);  // never saved
    type8(2, 1, "101");
    type8(7, 1, "101");
    type8(8, 1, "102");
    EXPECT_EQ(at8(9, 1), "103.0");  // 103.02
    EXPECT_EQ(l.vaSpread1.cellLong(9, 1, forms::CellProp::ForeColor), opinion::kRed);
    // A zero rate counts as factor 1.
    type8(2, 2, "102");
    type8(7, 2, "0");
    type8(8, 2, "102");
    EXPECT_EQ(at8(9, 2), "102.0");
    // Mode 1: the year stays, the second half follows.
    l.Option1[1].setValue(true);
    EXPECT_EQ(l.vaSpread1.cellLong(8, 1, forms::CellProp::ForeColor), opinion::kRed);
    type8(2, 3, "103");
    l.vaSpread1.SetText(9, 3, "103");
    type8(7, 3, "101");
    EXPECT_EQ(at8(8, 3), "102.0");  // 101.980...
    EXPECT_EQ(at8(9, 3), "103.0");
    // Mode 2: both halves from the year.
    l.Option1[2].setValue(true);
    type8(2, 4, "104");
    type8(9, 4, "103");
    EXPECT_EQ(at8(7, 4), "101.5");  // sqrt(103) x 10 = 101.488
    EXPECT_EQ(at8(8, 4), "101.5");
    EXPECT_EQ(at8(9, 4), "103.0");  // 103.0225
    // The branch price and the predicted price with its ratio.
    l.Option1[0].setValue(true);
    type8(2, 5, "105");
    type8(5, 5, "1234.5");
    type8(11, 5, "90");
    EXPECT_EQ(at8(13, 5), "1110.0");
    ui.answerMsgBox("予想/本年価格の率に入力された 105.0 を、予想売買価格と本年意見価格から求めた 105.3 に置き換えました。",
                    forms::vbOK);
    type8(14, 5, "105");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(at8(10, 5), "1300.0");  // 1,296,225 yen to three figures
    EXPECT_EQ(at8(14, 5), "105.3");   // then the ratio that price gives: 1300 / 1234.5 = 105.306...
    EXPECT_FALSE(l.vaSpread1.takesEntry(14, 5));
    type8(10, 5, "");
    EXPECT_EQ(at8(14, 5), "");
    // A ratio typed before the prices stands until both are there; the price that completes them
    // works it out again, and the screen says which figure it replaced.
    type8(2, 6, "106");
    type8(14, 6, "105");
    type8(10, 6, "1300");
    EXPECT_EQ(at8(14, 6), "105.0");
    ui.answerMsgBox("予想/本年価格の率に入力された 105.0 を、予想売買価格と本年意見価格から求めた 105.3 に置き換えました。",
                    forms::vbOK);
    type8(5, 6, "1234.5");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(at8(14, 6), "105.3");
    l.vaSpread1.SetText(1, 5, "1");
    l.ImNumber1[1].setValue(1.05);
    struct Case {
        int option;
        const char* want;
    };
    for (Case k : {Case{1, "1300.0"}, Case{0, "1296.2"}, Case{2, "1296.0"}}) {
        l.Option3[k.option].setValue(true);
        ui.answerMsgBox("予想売買価格を計算してもよいですか？", forms::vbYes);
        l.CSCmdBtn1[6].click();
        EXPECT_EQ(at8(10, 5), k.want) << k.option;
    }
    EXPECT_EQ(at8(14, 5), "105.0");
    l.ImNumber1[1].setValue(0);
    ui.answerMsgBox("率を入力してください", forms::vbOK);
    l.CSCmdBtn1[6].click();
    // Recalculation of the ticked rows by the mode chosen.
    l.Option1[2].setValue(true);
    l.vaSpread1.SetText(1, 4, "1");
    l.vaSpread1.SetText(9, 4, "104.04");
    ui.answerMsgBox("変動率計算モードより計算してもよいですか？", forms::vbYes);
    l.SSActiveToolBars1.run("ID_再計算");
    EXPECT_EQ(at8(7, 4), "102.0");
}

TEST_F(OlderWorksheet, OpinionListStoreSettingsAndSorts) {
    writeSheet("SO_OPT_08.MDB", "渋谷", 30,
               {txt(1, 2, "B"), num(1, 5, 300), num(1, 6, 0), txt(2, 2, "A"), num(2, 5, 100), txt(3, 2, "C"), num(3, 5, 200)});
    QvGlobal::WriteIni("SO_OPT_08", "Option1", folder() + "/Kelmar.ini", "2");
    auto& l = openList();
    EXPECT_TRUE(l.Option1[2].value());
    EXPECT_EQ(l.vaSpread1.MaxRows(), 100);
    EXPECT_EQ(l.ImText1[0].text(), "渋谷");
    EXPECT_EQ(at8(6, 1), "");
    ui.answerMsgBox("並替を行っても良いですか？", forms::vbOK);
    l.SSActiveToolBars1.run("ID_本年意見価格降順並替");
    EXPECT_EQ(at8(2, 1), "B");
    EXPECT_EQ(at8(2, 3), "A");
    ui.answerMsgBox("並替を行っても良いですか？", forms::vbOK);
    l.SSActiveToolBars1.run("ID_標準地番号順に並替");
    EXPECT_EQ(at8(2, 1), "A");
    l.Option3[2].setValue(true);
    auto& again = reopenList();
    EXPECT_TRUE(again.Option3[2].value());
    EXPECT_EQ(at8(2, 1), "A");
    EXPECT_EQ(again.vaSpread1.MaxRows(), 100);
    dao::Database db = dao::Database::open(folder() + "/SO_OPT_08.MDB");
    EXPECT_EQ(db.openRecordset("SELECT 最大行 FROM 主テーブル")[0].toDouble(), 3);
    // Enter skips the computed rates: mode 2 from column 6 to 9, and from 14 to the next row.
    again.Option1[2].setValue(true);
    again.vaSpread1.setActiveCell(6, 1);
    int enter = 13;
    again.vaSpread1.onKeyDown(enter, 0);
    EXPECT_EQ(again.vaSpread1.ActiveCol(), 9);
    again.vaSpread1.setActiveCell(14, 1);
    enter = 13;
    again.vaSpread1.onKeyDown(enter, 0);
    EXPECT_EQ(again.vaSpread1.ActiveCol(), 2);
    EXPECT_EQ(again.vaSpread1.ActiveRow(), 2);
}

// A rate or branch price the row works out takes no typing and keeps its figure; the ratio to this
// year's price is typed while there is no predicted price, gives that price, and is then the ratio
// the two prices give, worked out like the rates.
TEST_F(OlderWorksheet, OpinionListCellsTheRowWorksOutTakeNoTyping) {
    auto& l = openList();
    auto& g = l.vaSpread1;
    type8(2, 1, "101");
    type8(7, 1, "101");
    type8(8, 1, "102");
    type8(5, 1, "1234.5");
    type8(11, 1, "90");
    type8(2, 2, "102");
    type8(5, 2, "25");
    type8(2, 3, "103");
    ASSERT_EQ(at8(9, 1), "103.0");
    ASSERT_EQ(at8(13, 1), "1110.0");
    auto check = [&](const char* state, std::initializer_list<WorkedCell> cells) { expectWorkedCells(g, state, cells); };
    // 25 % of 25.0 is 6,250 yen, kept as 6.3: the ratio is then 6.3 / 25 = 25.2, and grey; the
    // screen says which ratio it replaced.
    ui.answerMsgBox("予想/本年価格の率に入力された 25.0 を、予想売買価格と本年意見価格から求めた 25.2 に置き換えました。",
                    forms::vbOK);
    check("上半期・下半期を入力", {{9, 1, nullptr, "103.0"},
                                   {13, 1, nullptr, "1110.0"},
                                   {14, 2, "25", "25.2"},
                                   {14, 2, nullptr, "25.2"},
                                   {9, 3, "104", "104.0"},
                                   {13, 3, "50", "50.0"}});
    EXPECT_EQ(at8(10, 2), "6.3");
    // Enter from 借地権割合 of the branch passes its worked-out price by.
    ASSERT_TRUE(g.moveTo(12, 1));
    int enter = 13;
    g.onKeyDown(enter, 0);
    EXPECT_EQ(g.ActiveCol(), 14);
    l.Option1[1].setValue(true);
    l.Disp_Color();
    check("年間を固定", {{8, 1, nullptr, nullptr}, {9, 1, "103", "103.0"}, {7, 1, "101", "101.0"}});
    l.Option1[2].setValue(true);
    l.Disp_Color();
    check("年間より上半期・下半期",
          {{7, 1, nullptr, nullptr}, {8, 1, nullptr, nullptr}, {9, 1, "103", "103.0"}});
}

// --- the imports both ways ---

TEST_F(OlderWorksheet, ImportsBetweenTheTwoForms) {
    // The statement from the list: principal rows only (branch price 0), numbered without gaps.
    writeSheet("SO_OPT_08.MDB", "渋谷", 4,
               {txt(1, 2, "101"), num(1, 5, 250), num(1, 13, 0), txt(2, 2, "101-1"), num(2, 5, 240), num(2, 13, 230),
                txt(3, 2, "102"), num(3, 5, 0), num(3, 13, 0), txt(4, 2, "103"), num(4, 5, 180)});
    auto& s = openStatement();
    type4(2, 1, "old");
    ui.answerMsgBox("取り込みを開始しても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_精通者意見価格調書(宅地用)一覧表より取込");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 2);
    EXPECT_EQ(at4(2, 1), "101");
    EXPECT_EQ(at4(22, 1), "250.0");
    EXPECT_EQ(at4(2, 2), "102");
    EXPECT_EQ(at4(22, 2), "");
    EXPECT_EQ(at4(10, 1), "");  // nothing recalculated
    // The list from the statement: number, opinion price (column 22, else 10) and the annual rate.
    s.vaSpread1.setMaxRows(4);
    s.vaSpread1.SetText(22, 2, "");
    s.vaSpread1.SetText(10, 2, "175");
    s.vaSpread1.SetText(9, 2, "101.5");
    s.vaSpread1.SetText(2, 3, "");
    s.vaSpread1.SetText(23, 3, "番号のない行");
    s.vaSpread1.SetText(2, 4, "104");
    s.SSActiveToolBars1.run("ID_戻る");
    auto& l = openList();
    ui.answerMsgBox("取り込みを開始しても良いですか？", forms::vbYes);
    l.SSActiveToolBars1.run("ID_評定根基等明細書より取込");
    EXPECT_EQ(l.vaSpread1.MaxRows(), 4);  // every stored row has its number cell
    EXPECT_EQ(at8(2, 1), "101");
    EXPECT_EQ(at8(5, 1), "250.0");
    EXPECT_EQ(at8(5, 2), "175.0");
    EXPECT_EQ(at8(9, 2), "101.5");
    EXPECT_EQ(at8(2, 4), "104");
    EXPECT_EQ(at8(5, 4), "");
    // A statement in the earlier layout is refused; the list stays.
    QvGlobal::WriteIni("SO_OPT_04.MDB", "Ver", iniFile(), "20030401");
    ui.answerMsgBox("ファイル形式が旧バージョンなので", forms::vbOK);
    l.SSActiveToolBars1.run("ID_評定根基等明細書より取込");
    EXPECT_EQ(at8(2, 1), "101");
}

// The imports read their source before the grid changes: a source that cannot be read leaves
// the grid, and closing keeps the stored worksheet.
TEST_F(OlderWorksheet, AnImportThatCannotReadItsSourceLeavesTheGrid) {
    auto& s = openStatement();
    type4(2, 1, "101");
    type4(7, 1, "100");
    {
        std::ofstream bad(folder() + "/SO_OPT_08.MDB", std::ios::binary);
        bad << "not a database";
    }
    ui.answerMsgBox("取り込みを開始しても良いですか？", forms::vbYes);
    ui.answerMsgBox("SO_OPT_08.MDB を読み込めません。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_精通者意見価格調書(宅地用)一覧表より取込");
    EXPECT_EQ(at4(2, 1), "101");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 100);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored(folder() + "/SO_OPT_04.MDB", "SS実数テーブル", 1, 7), 100);
    // The list's import likewise.
    fs::remove(folder() + "/SO_OPT_08.MDB");
    auto& l = openList();
    type8(2, 1, "201");
    {
        std::ofstream bad(folder() + "/SO_OPT_04.MDB", std::ios::binary | std::ios::trunc);
        bad << "broken";
    }
    ui.answerMsgBox("取り込みを開始しても良いですか？", forms::vbYes);
    ui.answerMsgBox("SO_OPT_04.MDB を読み込めません。", forms::vbOK);
    l.SSActiveToolBars1.run("ID_評定根基等明細書より取込");
    EXPECT_EQ(at8(2, 1), "201");
    // A missing source only says what to enter first.
    fs::remove(folder() + "/SO_OPT_04.MDB");
    ui.answerMsgBox("評定根基等明細書を先に入力してください", forms::vbOK);
    l.SSActiveToolBars1.run("ID_評定根基等明細書より取込");
}

// The maintainers' price-file command is hidden and never replaces a file.
TEST_F(OlderWorksheet, ThePriceFileCommandIsHiddenAndNeverOverwrites) {
    auto& s = openStatement();
    EXPECT_FALSE(s.SSActiveToolBars1.toolVisible("ID_価格ファイル作成"));
    const fs::path made = dir.path() / "KAKAKU" / "平成19地価公示.MDB";
    ui.answerMsgBox("を作成しました。", forms::vbOK);
    s.CreatePriceFile();
    ASSERT_TRUE(fs::exists(made));
    {
        dao::Database db = dao::Database::open(made.string());
        db.execute("INSERT INTO 価格テーブル (県ｺｰﾄﾞ, 宅地番号, 区分, 番号, 価格) VALUES (13, '世田谷', 5, 1, 1000)");
    }
    ui.answerMsgBox("は既に存在しました。", forms::vbOK);
    s.CreatePriceFile();
    dao::Database db = dao::Database::open(made.string());
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 価格テーブル")[0].toDouble(), 1);
}

// --- entry points ---

TEST_F(OlderWorksheet, DocumentCodesFourAndEightOpenTheForms) {
    EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt("SO_OPT_04"));
    EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt("SO_OPT_08"));
    auto& o = core::openFile();
    o.PageJumpTarget = 4;
    o.PageJumpPending = 1;
    SOU_SOUZO::NavigateTaxOfficeDocuments(4);
    auto* s = dynamic_cast<SO_OPT_04*>(forms::activeForm());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(o.PageJumpPending, 0);
    EXPECT_TRUE(s->SSActiveToolBars1.toolEnabled("ID_精通者意見価格調書(宅地用)"));
    // Its document menu leads to the list, whose menu leads back; each saves on the way.
    s->vaSpread1.SetText(2, 1, "101");
    s->SSActiveToolBars1.run("ID_精通者意見価格調書(宅地用)");
    auto* l = dynamic_cast<SO_OPT_08*>(forms::activeForm());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(stored(folder() + "/SO_OPT_04.MDB", "SS実数テーブル", 1, 1), 0);
    l->SSActiveToolBars1.run("ID_精通者意見価格調書(宅地用)の評定根基等明細書");
    auto* back = dynamic_cast<SO_OPT_04*>(forms::activeForm());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->vaSpread1.GetText(2, 1), "101");
    back->SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(menuShown, 1);
}

// --- conversion into the current worksheet ---

TEST_F(OlderWorksheet, OldDataConversionFollowsTheColumnCorrespondence) {
    stamp("SO_OPT_04.MDB", "20081201");
    std::vector<StoredCell> cells = {num(1, 1, 1),     txt(1, 2, "101"), txt(1, 3, "公"),  txt(1, 4, "世田谷"), num(1, 5, 5),
                                     num(1, 6, 3),     num(1, 7, 100),   num(1, 8, 105),   num(1, 9, 98),       num(1, 10, 93.3),
                                     num(1, 55, 1),    txt(2, 2, "201"), txt(2, 12, "101"), num(2, 15, 93.3),    num(2, 16, -2),
                                     num(2, 17, 1),    num(2, 18, 0.5),  num(2, 19, 0),     num(2, 20, 1.5),     num(2, 21, 96),
                                     num(2, 22, 89.6), txt(2, 23, "駅近"), num(2, 56, 1)};
    for (int i = 25; i <= 54; ++i) cells.push_back(txt(2, i, "k" + std::to_string(i)));
    writeSheet("SO_OPT_04.MDB", "世田谷", 2, cells);
    QvGlobal::WriteIni("SO_OPT_04", "Option4", folder() + "/Kelmar.ini", "2");
    KELMAR::UpgradeTaxOfficeDocuments(1, -1);
    const std::string cur = folder() + "/SO_OPT_11.MDB";
    ASSERT_TRUE(fs::exists(cur));
    auto& w = open();
    const std::pair<int, const char*> row1[] = {{1, "1"},      {2, "101"},   {18, "公"},    {19, "世田谷"}, {20, "5"},
                                                 {21, "3"},     {22, "100.0"}, {23, "105.0"}, {24, "98.0"},   {25, "93.3"},
                                                 {26, "1"},     {7, "93.3"}};
    for (const auto& [col, want] : row1) EXPECT_EQ(w.vaSpread1.GetText(col, 1), want) << col;
    const std::pair<int, const char*> row2[] = {{27, "101"},  {28, "93.3"}, {30, "-2.0"}, {31, "1.0"}, {32, "0.5"},
                                                 {34, "1.5"},  {35, "96.0"}, {36, "89.6"}, {37, "1"},   {38, "駅近"},
                                                 {39, "k25"},  {68, "k54"},  {7, "89.6"}};
    for (const auto& [col, want] : row2) EXPECT_EQ(w.vaSpread1.GetText(col, 2), want) << col;
    EXPECT_EQ(w.ImText1[0].text(), "世田谷");
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_11", "Option4", folder() + "/Kelmar.ini"), "2");
}

// The conversion ordered from the worksheet forces the statement whatever its stamp; the list of
// opinions is taken only while its own stamp is below 20081001, forced or not.
TEST_F(OlderWorksheet, ForcedConversionTakesTheListOnlyBelowItsStamp) {
    struct Case {
        const char* listStamp;
        bool listTaken;
    } cases[] = {{"20081001", false}, {"20090101", false}, {"20080930", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listStamp);
        for (const char* f : {"SO_OPT_04.MDB", "SO_OPT_08.MDB", "SO_OPT_11.MDB"}) fs::remove(folder() + "/" + f);
        QvGlobal::WriteIni("SO_OPT_11.MDB", "Ver", iniFile(), "");
        stamp("SO_OPT_04.MDB", "20081201");  // current: converted only because it is forced
        writeSheet("SO_OPT_04.MDB", "世田谷", 1, {num(1, 1, 1), txt(1, 2, "101"), num(1, 10, 93.3)});
        stamp("SO_OPT_08.MDB", c.listStamp);
        writeSheet("SO_OPT_08.MDB", "世田谷", 1, {txt(1, 2, "201"), num(1, 6, 6)});
        KELMAR::UpgradeTaxOfficeDocuments(1, -1);
        const std::string cur = folder() + "/SO_OPT_11.MDB";
        ASSERT_TRUE(fs::exists(cur));
        EXPECT_EQ(stored(cur, "SS実数テーブル", 1, 7), 93.3);  // the statement's row, column 10 into 7
        EXPECT_EQ(stored(cur, "SS実数テーブル", 2, 14), c.listTaken ? 6 : -1);  // the list's row appended
    }
}

// The older form the same: the rounding chosen by the keys after the rows were stored works every row
// out again, and the statement opened again shows that rounding's prices.
TEST_F(OlderWorksheet, ARoundingChosenByTheKeysWorksEveryRowOutAndIsStoredSo) {
    openStatement();
    type4(2, 1, "101");
    type4(7, 1, "100");
    type4(8, 1, "105");
    type4(9, 1, "98");
    ASSERT_EQ(at4(10, 1), "93.3");  // 上３桁四捨五入
    reopenStatement();
    // 千円単位四捨五入: 93.333 -> 93.
    statement->Option3[2].focus();
    statement->Option3[2].click();
    EXPECT_EQ(at4(10, 1), "93.0");
    reopenStatement();
    EXPECT_EQ(at4(10, 1), "93.0");
}
