// File list and menu rows, printed page numbers, and the allocation-sheet placement rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/page_numbers.h"
#include "support/temp_dir.h"

using namespace SOU_SOUZO;

namespace {

// The context is global, so it is reset on both sides of a test; otherwise a folder or file number
// set by one test would reach the next.
class ValuationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 7;
        // Must follow the two assignments above, since the folder's path is worked out from the
        // root folder and the file number.
        std::filesystem::create_directories(store::valuationFileFolder());
    }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
};

// The smallest form that can carry the grid which the page-number functions take as their
// argument.
class PrintWindow : public forms::Form {
public:
    PrintWindow() : forms::Form("SO_PRN_01") {}
    forms::Grid vaSpread2{*this, "vaSpread2"};
};

}  // namespace

TEST_F(ValuationFileTest, RememberedFileNumber) {
    EXPECT_EQ(ReadLastFileNumber(), 1);  // no SO_FILE.MDB
    CreateFileListDatabase("SO_FILE", FileListPath());
    EXPECT_EQ(ReadLastFileNumber(), 1);  // no row 0
    WriteLastFileNumber(12);
    EXPECT_EQ(ReadLastFileNumber(), 12);
    dao::Database db = dao::Database::open(FileListPath());
    dao::Recordset rs = db.openTable("ファイル選択", "IDX1");
    rs.Seek("=", {0.0});
    // The remembered number sits as text in the title field of row 0, with a blank in front ("
    // 12"), yet it reads back as the number 12.
    EXPECT_EQ(rs["タイトル"].toText(), " 12");
}

TEST_F(ValuationFileTest, FileListRows) {
    EXPECT_FALSE(ReadFileListRow(3).has_value());
    // Nothing here creates the list database beforehand, so the first write has to do it. Writing
    // row 3 again replaces its content.
    WriteFileListRow(3, {"北区の評価", "令和", 1});
    WriteFileListRow(3, {"北区の評価（改）", "令和", 2});
    WriteFileListRow(4, {"", "", 0});  // a deleted file keeps a blank row
    const auto r = ReadFileListRow(3);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->title, "北区の評価（改）");
    EXPECT_EQ(r->era, "令和");
    EXPECT_EQ(r->year, 2);
    // A deleted file still yields a row, with an empty title, whereas row 5, never written, yields
    // no value. Callers have to tell the two apart.
    EXPECT_EQ(ReadFileListRow(4)->title, "");
    EXPECT_FALSE(ReadFileListRow(5).has_value());
}

TEST_F(ValuationFileTest, RememberedMenuCode) {
    EXPECT_FALSE(ReadRememberedMenuCode().has_value());
    WriteRememberedMenuCode(215);
    EXPECT_EQ(ReadRememberedMenuCode(), 215);
    EXPECT_EQ(MenuGroupOfCode(*ReadRememberedMenuCode()), 2);
    WriteRememberedMenuCode(1001);
    EXPECT_EQ(ReadRememberedMenuCode(), 1001);
    // The group is the hundreds digit, but only for codes 100 to 399: 215 gives 2, while 99, 400
    // and 1001 give 0.
    const std::pair<int, int> groups[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {300, 3}, {399, 3}, {400, 0}, {1001, 0}, {-1, 0}};
    for (auto [code, group] : groups) EXPECT_EQ(MenuGroupOfCode(code), group) << code;
    dao::Database db = dao::Database::open(MenuDatabasePath());
    dao::Recordset rs = db.openRecordset("SELECT COUNT(*) FROM 相続税評価メニュー");
    // The write of 1001 replaced 215 instead of adding a second row.
    EXPECT_EQ(rs[0].toLong(), 1);
}

TEST_F(ValuationFileTest, PrintedPageNumbers) {
    forms::HeadlessUi ui;
    auto& w = ui.load<PrintWindow>();
    auto& g = w.vaSpread2;
    g.setMaxCols(8);
    g.setMaxRows(3);
    // Row 0 holds the form names over the number columns 7 and 8; column 4 holds the land number.
    // Land and form name together identify a stored page number.
    g.SetText(7, 0, "様式１");
    g.SetText(8, 0, "様式２");
    g.SetText(4, 1, "A-1");
    g.SetText(4, 2, "A-2");
    g.SetText(4, 3, "A-1");  // the same land on a second line: the later line wins
    g.SetText(7, 1, "3");
    g.SetText(8, 1, "");
    g.SetText(7, 2, "5");
    g.SetText(8, 2, "6");
    g.SetText(7, 3, "4");

    // Nothing stored yet: an empty file is made, a warning shown, the grid left alone.
    ui.answerMsgBox("保存している頁番号はありません！", forms::vbOK);
    EXPECT_FALSE(LoadPrintPageNumber(g));
    EXPECT_TRUE(std::filesystem::exists(PageNumberPath()));
    EXPECT_EQ(g.GetText(7, 2), "5");

    ui.answerMsgBox("頁番号を保存しました。", forms::vbOK);
    SavePrintPageNumbers(g);

    // Only the number columns are emptied. The land numbers in column 4 stay, because the load
    // finds each line's numbers through them.
    ClearPrintPageNumbers(g);
    EXPECT_EQ(g.GetText(7, 2), "");
    EXPECT_EQ(g.GetText(4, 2), "A-2");
    EXPECT_TRUE(LoadPrintPageNumber(g));
    EXPECT_EQ(g.GetText(7, 1), "4");
    EXPECT_EQ(g.GetText(8, 1), "");  // a blank saved as 0 loads back blank
    EXPECT_EQ(g.GetText(7, 2), "5");
    EXPECT_EQ(g.GetText(8, 2), "6");

    // A land no longer shown keeps its rows.
    g.setMaxRows(1);
    ui.answerMsgBox("頁番号を保存しました。", forms::vbOK);
    SavePrintPageNumbers(g);
    dao::Database db = dao::Database::open(PageNumberPath());
    dao::Recordset rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル");
    // Two lands times two forms make 4 rows. The second save saw only A-1, so a save that first
    // emptied the table would leave 2.
    EXPECT_EQ(rs[0].toLong(), 4);
    // An answer still waiting here would mean that one of the expected messages was never shown.
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(ValuationFileTest, AllocationSheetPlacementRule) {
    // For a grid the cell type decides: vaSpread1 goes to the grid text table with type 1, to the
    // grid number table with 10, and nowhere with 3. Plain controls are given type 0 here.
    struct Case { const char* control; int cellType; CardTable table; };
    const Case cases[] = {
        {"Imtext1", 0, CardTable::Text},        {"Combo2", 0, CardTable::Text},
        {"ImNumber1", 0, CardTable::Number},    {"Check1", 0, CardTable::Number},
        {"ImN_T01_S", 0, CardTable::Number},    {"vaSpread1", 1, CardTable::GridText},
        {"SS1", 8, CardTable::GridText},        {"Vspread1", 2, CardTable::GridNumber},
        {"vaSpread1", 10, CardTable::GridNumber}, {"vaSpread1", 13, CardTable::GridNumber},
        {"vaSpread1", 3, CardTable::None},      {"vaSpread1", 5, CardTable::None},
        {"vaSpread1", 7, CardTable::None},      {"ImText1", 0, CardTable::None},  // names compare exactly
        {"Label1", 0, CardTable::None},
    };
    for (const auto& c : cases) EXPECT_EQ(CardValueTable(c.control, c.cellType), c.table) << c.control << c.cellType;

    const std::string path = store::valuationFilePath("SO_T01_DENTAKU.MDB");
    KELMAR::CreateCardDatabase(path);
    dao::Database db = dao::Database::open(path);
    CardValueKey k;
    k.caseName = "甲";
    k.caseNumber = 12;
    k.controlName = "vaSpread1";
    k.index = 0;
    k.row = 1;
    k.col = 2;
    // A number typed with a thousands separator is accepted for a numeric cell.
    EXPECT_TRUE(PutCardValue(db, k, "1,500", 2));
    k.col = 3;
    EXPECT_TRUE(PutCardValue(db, k, "", 2));
    k.col = 2;
    EXPECT_TRUE(PutCardValue(db, k, "2500", 2));  // the same cell again: one row
    // Cell type 3 has no table, so the call returns false and adds nothing, as the row count below
    // confirms.
    EXPECT_FALSE(PutCardValue(db, k, "x", 3));
    k.controlName = "ImNumber1";
    EXPECT_TRUE(PutCardValue(db, k, "", 0));
    dao::Recordset grid = db.openRecordset("SELECT 列番号, データ FROM SS数値テーブル ORDER BY 列番号");
    // Columns 2 and 3 give one row each. Column 2 holds 2500 in place of the earlier 1,500, and
    // the blank put into column 3 reads as 0.
    ASSERT_EQ(grid.RecordCount(), 2);
    EXPECT_EQ(grid[1].toDouble(), 2500);
    grid.MoveNext();
    EXPECT_EQ(grid[1].toDouble(), 0);
    dao::Recordset numbers = db.openRecordset("SELECT データ FROM 数値テーブル");
    EXPECT_EQ(numbers[0].toDouble(), 0);
}
