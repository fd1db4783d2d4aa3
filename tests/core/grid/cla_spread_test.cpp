/*
 * Drives the ClaSpread wrapper over a headless grid and checks what it does to rows, columns,
 * cells and combo data. The shared fixture loads a form with one grid and binds the wrapper to it
 * before each test; the wrapper keeps no cells of its own, so tests change the grid through one of
 * the two and read it back through either. A test first sets the grid's size, then sets up cell
 * types, then writes values, because a cell's settings decide how a value is shown. Columns come
 * before rows in the calls, row 0 is the heading, and negative numbers stand for places such as
 * the active row or a whole column.
 */
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/grid/cla_spread.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using core::ClaSpread;
using namespace forms;

namespace {

class Sheet : public Form {
public:
    Grid vaSpread1{*this, "vaSpread1", 0};
    Sheet() : Form("Sheet") {}
};

// The member order counts: ui comes first because form refers to what it loads, and g refers into
// form. SetUp binds the wrapper, without which its calls raise.
struct Fixture : ::testing::Test {
    HeadlessUi ui;
    Sheet& form = ui.load<Sheet>();
    Grid& g = form.vaSpread1;
    ClaSpread spd;
    void SetUp() override { spd.StartObject(g); }
    // Sets the size through the grid itself; tests call it before they touch cells.
    void size(int cols, int rows) {
        g.setMaxCols(cols);
        g.setMaxRows(rows);
    }
};

using ClaSpreadRows = Fixture;
using ClaSpreadCells = Fixture;
using ClaSpreadCombo = Fixture;

}  // namespace

TEST_F(ClaSpreadRows, DeleteAndInsertFollowTheAddressingConvention) {
    size(3, 5);
    for (int r = 1; r <= 5; ++r) spd.CellValue(1, r, "r" + std::to_string(r));
    spd.MoveActiveCell(1, 2);
    // -2 is the active row, here row 2, so r2 goes and r3 moves up into its place.
    spd.DeleteRow(-2, 1);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(spd.CellValue(1, 2), "r3");
    // -3 is the last row. The grid goes from 4 rows to 5, r5 stays in row 4 and the blank row ends
    // up as row 5.
    spd.InsertRow(-3, 1);  // raises to 5 first: inserts before the new last row
    EXPECT_EQ(g.MaxRows(), 5);
    EXPECT_EQ(spd.CellValue(1, 4), "r5");
    EXPECT_EQ(spd.CellValue(1, 5), "");

    // Without rows there is no active row to delete, and the call must leave the count at 0.
    g.setMaxRows(0);
    spd.DeleteRow(-2, 1);
    EXPECT_EQ(g.MaxRows(), 0);
}

// The wrapper reads widths as whole numbers, with halves going to the even neighbour: 12.5 gives
// 12 and 13.5 gives 14. The grid itself keeps the fraction, as the saved layout test shows with
// 7.5. Column -1 sets every column.
TEST_F(ClaSpreadRows, WidthsRoundHalfToEven) {
    size(3, 2);
    spd.ColWidth(-1, 10);
    EXPECT_EQ(spd.ColWidth(1), 10);
    EXPECT_EQ(spd.ColWidth(3), 10);
    spd.ColWidth(2, 12.5);
    EXPECT_EQ(spd.ColWidth(2), 12);
    spd.ColWidth(2, 13.5);
    EXPECT_EQ(spd.ColWidth(2), 14);
}

TEST_F(ClaSpreadRows, ChangeRowDataSwapsValuesAndColours) {
    size(2, 6);
    for (int r = 1; r <= 6; ++r) spd.CellValue(1, r, "v" + std::to_string(r));
    spd.CellBackColor(1, 2, 0x1111);
    spd.CellForeColor(2, 5, 0x2222);
    // Rows 2 and 5 trade places with their colours, each set in a different column. The row count
    // is checked afterwards, so no helper row may be left behind.
    spd.ChangeRowData(2, 5);
    EXPECT_EQ(spd.CellValue(1, 2), "v5");
    EXPECT_EQ(spd.CellValue(1, 5), "v2");
    EXPECT_EQ(spd.CellBackColor(1, 5), 0x1111);
    EXPECT_EQ(spd.CellForeColor(2, 2), 0x2222);
    EXPECT_EQ(g.MaxRows(), 6);
    // Swapping a row with itself must not empty it.
    spd.ChangeRowData(3, 3);
    EXPECT_EQ(spd.CellValue(1, 3), "v3");
}

// The first argument is the target and the second the source. With 0 the column is moved, so c1 c2
// c3 c4 becomes c4 c1 c2 c3. With 1 the source stays and the grid grows by one: c3 c4 c1 c2 c3.
TEST_F(ClaSpreadRows, MoveColDataMovesOrDuplicates) {
    size(4, 2);
    for (int c = 1; c <= 4; ++c) spd.CellValue(c, 1, "c" + std::to_string(c));
    spd.MoveColData(1, 4, 0);
    EXPECT_EQ(g.MaxCols(), 4);
    EXPECT_EQ(spd.CellValue(1, 1), "c4");
    EXPECT_EQ(spd.CellValue(2, 1), "c1");
    EXPECT_EQ(spd.CellValue(4, 1), "c3");
    spd.MoveColData(1, 4, 1);
    EXPECT_EQ(g.MaxCols(), 5);
    EXPECT_EQ(spd.CellValue(1, 1), "c3");
    EXPECT_EQ(spd.CellValue(5, 1), "c3");
}

TEST_F(ClaSpreadRows, CopyColDataCopiesContentsWidthAndCellSettings) {
    size(3, 3);
    spd.CellValue(1, 0, "見出し");
    spd.CellValue(1, 2, "x");
    spd.ColWidth(1, 20);
    spd.CellLock(1, 2, true);
    spd.CellHAlign(1, 3, 1);
    // The target comes first: column 1 is copied onto column 3, with its heading in row 0.
    spd.CopyColData(3, 1);
    EXPECT_EQ(spd.CellValue(3, 0), "見出し");
    EXPECT_EQ(spd.CellValue(3, 2), "x");
    EXPECT_EQ(spd.ColWidth(3), 20);
    EXPECT_TRUE(spd.CellLock(3, 2));
    EXPECT_EQ(spd.CellHAlign(3, 3), 1);
}

// -4 stands for the whole row or column. Hiding row 3 with the flag on moves the active cell from
// row 7 to row 4, just after the hidden row, and keeps its column. With the flag off, the active
// cell stays even in a column that is now hidden.
TEST_F(ClaSpreadRows, HidingMovesTheActiveCellOnlyWhenAsked) {
    size(4, 8);
    spd.MoveActiveCell(2, 7);
    spd.HiddenActive(true);
    spd.CellHidden(-4, 3, true);
    EXPECT_EQ(g.ActiveRow(), 4);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_TRUE(spd.CellHidden(-4, 3));
    spd.HiddenActive(false);
    spd.CellHidden(2, -4, true);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_TRUE(spd.CellHidden(2, -4));
    spd.StartObject(g);  // rebinding resets the flag
    EXPECT_FALSE(spd.HiddenActive());
}

// Works out where the cursor goes next and returns it through c and r without moving it. The fifth
// argument tells whether cells that cannot be entered are passed over; the last chooses the
// direction.
TEST_F(ClaSpreadRows, GetNextColRowSkipsWhatCannotBeEntered) {
    size(4, 8);
    long c = 0, r = 0;
    spd.GetNextColRow(3, 1, c, r, true, 1);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3L, 1L));
    spd.CellLock(3, 5, true);
    // Down from row 4: the locked row 5 is passed over, so 6. Without skipping, the same call
    // answers 5.
    spd.GetNextColRow(3, 4, c, r, true, 2);
    EXPECT_EQ(r, 6);
    spd.GetNextColRow(3, 4, c, r, false, 2);
    EXPECT_EQ(r, 5);
    g.setEditEnterAction(4);
    // -1 takes the direction from the grid's own EditEnterAction, set to 4 just before, and that
    // goes one column to the right.
    spd.GetNextColRow(2, 4, c, r, true, -1);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3L, 4L));
    spd.SetupCellTypeLabel(4, 8, "", false, 0, 0, false);
    spd.GetNextColRow(3, 8, c, r, true, 5);  // nothing enterable after: ends on the last row
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3L, 8L));
    // Direction 5 wraps: from the last column of row 2 it goes on to column 1 of row 3.
    spd.GetNextColRow(4, 2, c, r, true, 5);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1L, 3L));
}

TEST_F(ClaSpreadRows, CheckAllTicksClearsAndInverts) {
    size(2, 3);
    spd.SetupCellTypeCheck(1, -1, true, "");
    spd.CellValueBool(1, 1, true);
    spd.CellValueBool(1, 3, true);
    // The first argument is the action: 1 ticks, 2 clears, 3 inverts. The ticks 1, 0, 1 therefore
    // become 0, 1, 0.
    spd.CheckALL(3, 1);
    EXPECT_EQ(spd.CellValue(1, 1), "0");
    EXPECT_EQ(spd.CellValue(1, 2), "1");
    EXPECT_EQ(spd.CellValue(1, 3), "0");
    spd.CheckALL(1, 1);
    EXPECT_EQ(spd.CellValue(1, 1), "1");
    spd.CheckALL(2, 1);
    EXPECT_EQ(spd.CellValue(1, 2), "0");
}

// Separators are put in by position according to the cell's settings, so 240102 becomes 24/01/02.
// A text that already has them and an empty text stay as they are, and format 2 is not split at
// all.
TEST_F(ClaSpreadCells, DateAndTimeValuesAreSplitByTheCellSettings) {
    size(6, 3);
    struct Case { bool century; int format; const char* in; const char* out; };
    const Case cases[] = {
        {false, 3, "240102", "24/01/02"}, {false, 3, "24/1/2", "24/1/2"}, {false, 3, "", ""},
        {true, 4, "202401", "2024/01"},   {true, 3, "20240102", "2024/01/02"}, {true, 2, "01022024", "01022024"},
    };
    for (const Case& c : cases) {
        spd.SetupCellTypeDate(1, 1, 0, c.century, c.format, "/");
        spd.CellValue(1, 1, c.in);
        EXPECT_EQ(spd.CellValue(1, 1), c.out) << c.in;
    }
    spd.SetupCellTypeDate(1, 1, 0, true, 3, "/");
    spd.CellValue(1, 1, "20240102");
    // CellValueEx answers the bare digits, for code that stores or compares the date.
    EXPECT_EQ(spd.CellValueEx(1, 1), "20240102");
    spd.SetupCellTypeTime(2, 1, 0, 1, ":");
    spd.CellValue(2, 1, "930");
    // The time is cut after two characters and not padded, so 930 becomes 93:0. Callers have to
    // pass four digits, 0930.
    EXPECT_EQ(spd.CellValue(2, 1), "93:0");
    spd.CellValue(2, 1, "0930");
    EXPECT_EQ(spd.CellValue(2, 1), "09:30");
}

// CellValue0 treats empty and zero as one in number cells: an empty cell reads \"0\", and writing
// 0.0 leaves the cell empty. Other cell types give their text unchanged.
TEST_F(ClaSpreadCells, NumericEmptiesAndCheckValues) {
    size(3, 2);
    spd.SetupCellTypeFloat(1, -1, 1, "99999", "0", 2, false, true);
    EXPECT_EQ(spd.CellValue0(1, 1), "0");
    spd.CellValue0(1, 1, 0.0);
    EXPECT_EQ(spd.CellValue(1, 1), "");
    spd.CellValue0(1, 1, 12.5);
    EXPECT_EQ(spd.CellValue(1, 1), "12.50");
    EXPECT_EQ(spd.CellValue0(2, 1), "");  // an edit cell passes through
    spd.SetupCellTypeCheck(3, 1, true, "");
    spd.CellValueBool(3, 1, true);
    EXPECT_EQ(spd.CellValue(3, 1), "1");
    spd.CellValueBool(3, 1, false);
    EXPECT_EQ(spd.CellValue(3, 1), "0");
}

TEST_F(ClaSpreadCells, ButtonCellsTakeTheirColoursAsButtons) {
    size(2, 2);
    spd.SetupCellTypeButton(1, 1, true, "参照");
    EXPECT_EQ(spd.CellValue(1, 1), "参照");
    // On a button cell the text colour goes to the button's own property, so reading CellForeColor
    // still gives the default. The back colour uses the ordinary property and reads back as set.
    spd.CellForeColor(1, 1, 0xFF);
    EXPECT_EQ(g.cellLong(1, 1, CellProp::ButtonTextColor), 0xFF);
    EXPECT_EQ(spd.CellForeColor(1, 1), kDefaultColor);
    spd.CellBackColor(1, 1, 0xC0C0C0);
    EXPECT_EQ(g.cellLong(1, 1, CellProp::BackColor), 0xC0C0C0);
    EXPECT_EQ(spd.CellBackColor(1, 1), 0xC0C0C0);
}

TEST_F(ClaSpreadCells, EditSetupAndSpansAndTheBlockModeGuard) {
    size(4, 4);
    spd.SetupCellTypeEditUni(1, 1, 0, 100, 6, 1, false);
    EXPECT_EQ(spd.CellCharSet(1, 1), 0);
    spd.SetupCellTypeEditUni(1, 1, 2, 100, 3, 1, false);
    EXPECT_EQ(spd.CellCharSet(1, 1), 3);
    spd.AddCellSpan(1, 1, 2, 1);
    EXPECT_EQ(spd.CellType(2, 1), CellTypeEdit);
    // The covered cell has taken over the alignment of the span's first cell, set to 2 above.
    EXPECT_EQ(spd.CellHAlign(2, 1), 2);
    spd.SetupCellTypeLabel(3, 3, "ラベル", false, 0, 0, false);
    spd.AddCellSpan(3, 3, 2, 1);
    EXPECT_EQ(spd.CellType(4, 3), CellTypeEdit);  // a label anchor copies nothing
    ASSERT_NE(g.spanAt(4, 3), nullptr);
    // With block mode on, a cell setting could spread over a block. The wrapper has to touch just
    // the named cell and leave the mode as it found it.
    g.setBlockMode(true);
    spd.CellLock(1, 1, true);
    EXPECT_TRUE(g.BlockMode());
    EXPECT_FALSE(spd.CellLock(1, 2));
}

// Item data set for row -1 belongs to the whole column, and a single cell without its own data
// reads it from there. In place of an index, -2 means the selected item and -1 no item, which
// reads 0.
TEST_F(ClaSpreadCombo, ItemDataPerCellOrColumn) {
    size(2, 3);
    spd.SetupCellTypeComboBox(1, -1, false);
    spd.CellCboData(1, -1, "甲\t乙\t丙");
    spd.CellCboItemData(1, -1, 0, 10);
    spd.CellCboItemData(1, -1, 2, 30);
    spd.CellCboItemData(1, -1, 1, 30);
    EXPECT_EQ(spd.CellCboItemData(1, 2, 1), 30);  // from the column entry
    EXPECT_EQ(spd.CellCboItemData(1, 2, -1), 0);
    spd.SelCbo4ItemData(1, 2, 30);                 // the later of two equal values
    EXPECT_EQ(spd.CellCboSelIndex(1, 2), 2);
    EXPECT_EQ(spd.CellCboItemData(1, 2, -2), 30);
    long index = -2;
    EXPECT_EQ(spd.CellCboSelValue(1, 2, index), "丙");
    EXPECT_EQ(index, 2);
    // A text that is not in the list clears the selection: the index becomes -1.
    spd.CellCboSelValue(1, 2, 0, "丁");
    EXPECT_EQ(spd.CellCboSelIndex(1, 2), -1);
    spd.CellCboSelValue(1, 2, 0, "乙");
    EXPECT_EQ(spd.CellValue(1, 2), "乙");
}

// Reading item data never raises: with nothing stored, beyond the stored values or after a removal
// the answer is 0. The table still has one entry after the removal and the read that follows it,
// and CboItemDataClear empties it.
TEST_F(ClaSpreadCombo, MissingItemDataReadsAsTheEmptyValue) {
    size(2, 2);
    spd.SetupCellTypeComboBox(2, 1, false);
    EXPECT_EQ(spd.CellCboItemData(2, 1, 0), 0);   // beyond the stored values: empty
    spd.CellCboItemData(2, 1, 0, 5);
    EXPECT_EQ(spd.CellCboItemData(2, 1, 3), 0);   // beyond what was stored
    spd.CboItemDataRemove(2, 1);
    EXPECT_EQ(spd.CellCboItemData(2, 1, 0), 0);
    ASSERT_EQ(spd.itemDataTable().size(), 1u);
    spd.CboItemDataClear();
    EXPECT_TRUE(spd.itemDataTable().empty());
}

// A plain TEST, because the fixture would bind the wrapper. CheckSpd lets a caller ask first; any
// other use, such as ColWidth here, raises a numbered error.
TEST(ClaSpread, AnUnboundWrapperRaises) {
    ClaSpread spd;
    EXPECT_FALSE(spd.CheckSpd());
    EXPECT_THROW(spd.ColWidth(1), NumberedError);
}

TEST_F(ClaSpreadRows, ColumnLayoutIsKeptInKelmarIni) {
    testing_support::TempDir dir;
    core::resetContext();
    // The layout file is looked for in the program folder, so this has to be set before saving.
    core::folders().ProgramFolder = dir.str();
    size(3, 1);
    spd.ColWidth(1, 12);
    spd.ColWidth(2, 7.5);
    spd.CellHidden(3, -4, true);
    spd.SaveColumns("Hyoka", "Spd");
    std::string ini = text::fromCp932(testing_support::readFile(dir.path() / "Kelmar.ini"));
    EXPECT_NE(ini.find("Spd_MaxCols=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Spd_Col3="), std::string::npos) << ini;

    // Every width and the hidden flag are overwritten first, so the values checked below must come
    // from the file.
    spd.ColWidth(-1, 8);
    spd.CellHidden(3, -4, false);
    EXPECT_TRUE(spd.RestoreColumns("Hyoka", "Spd"));
    EXPECT_EQ(g.ColWidth(1), 12);
    EXPECT_EQ(g.ColWidth(2), 7.5);
    EXPECT_TRUE(g.colHidden(3));
    // The saved layout counts 3 columns. With 4 in the grid it no longer fits, so RestoreColumns
    // answers false and applies nothing.
    g.setMaxCols(4);  // a different column count leaves the layout alone
    EXPECT_FALSE(spd.RestoreColumns("Hyoka", "Spd"));
    core::resetContext();
}
