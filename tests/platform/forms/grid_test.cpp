#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {
class Sheet : public Form {
public:
    Grid vaSpread1{*this, "vaSpread1", 0};
    Sheet() : Form("Sheet") {
        vaSpread1.setMaxCols(4);
        vaSpread1.setMaxRows(5);
    }
};
}  // namespace

TEST(Grid, TheLatestOfCellRowColumnAndSheetSettingsWins) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(2); g.setRow(3); g.setBackColor(0xFF);      // one cell
    g.setCol(2); g.setRow(-1); g.setBackColor(0xFF00);   // then its column
    EXPECT_EQ(g.cellLong(2, 3, CellProp::BackColor), 0xFF00);
    g.setCol(-1); g.setRow(3); g.setBackColor(0xFF0000); // then the row
    EXPECT_EQ(g.cellLong(2, 3, CellProp::BackColor), 0xFF0000);
    EXPECT_EQ(g.cellLong(2, 4, CellProp::BackColor), 0xFF00);
    g.setMaxRows(8);                                      // new rows take the column setting
    EXPECT_EQ(g.cellLong(2, 8, CellProp::BackColor), 0xFF00);
}

TEST(Grid, NumberCellsRoundAndShowSeparatorsAndUserTypingIsChecked) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(3); g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(1);
    g.setTypeFloatSeparator(true);
    g.setTypeFloatMin(0);
    g.setTypeFloatMax(1000000);
    g.SetText(3, 1, "1234.56");
    EXPECT_EQ(g.GetText(3, 1), "1234.6");
    EXPECT_EQ(g.displayText(3, 1), "1,234.6");
    g.SetText(3, 2, "abc");
    EXPECT_EQ(g.GetText(3, 2), "");
    int changes = 0;
    g.onCellChange = [&](int c, int r) { ++changes; };
    EXPECT_FALSE(g.typeCell(3, 2, "2000000"));
    EXPECT_EQ(g.GetText(3, 2), "1000000.0");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g.ActiveRow(), 2);
}

// A list writes a column's cells one after another: each write still keeps its text as the settings
// in force then have it (whichever of the sheet's, the column's, the row's and the cell's own came
// last), and a column inserted or deleted takes its settings along.
TEST(Grid, EachWriteFollowsTheCellTypeInForceWhenItIsMade) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    auto set = [&](int col, int row, long type, int places) {
        g.setCol(col);
        g.setRow(row);
        g.setCellType(type);
        if (places >= 0) g.setTypeFloatDecimalPlaces(places);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int col, row;
        const char* typed;
        const char* stored;
    };
    const Step steps[] = {
        {"a plain cell", [] {}, 2, 1, "7", "7"},
        {"the column made a number", [&] { set(2, -1, CellTypeFloat, 1); }, 2, 2, "7", "7.0"},
        {"its decimal places changed", [&] { set(2, -1, CellTypeFloat, 3); }, 2, 3, "7", "7.000"},
        {"the sheet set later", [&] { set(-1, -1, CellTypeInteger, -1); }, 2, 4, "7.6", "8"},
        {"a row set later still", [&] { set(-1, 5, CellTypeEdit, -1); }, 2, 5, "7.6", "7.6"},
        {"the column set after the sheet", [&] { set(2, -1, CellTypeFloat, 2); }, 2, 4, "7", "7.00"},
        {"the row's setting stays the later", [] {}, 2, 5, "7.25", "7.25"},
        {"a cell's own", [&] { set(2, 1, CellTypeInteger, -1); }, 2, 1, "7.4", "7"},
        {"the column beside, the sheet's", [] {}, 3, 2, "7.6", "8"},
        {"a column inserted before it", [&] { g.setCol(1); g.Action(ActionInsertCol); }, 3, 3, "7", "7.00"},
        {"the inserted one, the sheet's", [] {}, 1, 3, "7", "7"},
        {"that column deleted again", [&] { g.setCol(1); g.Action(ActionDeleteCol); }, 2, 3, "7", "7.00"},
    };
    for (const Step& s : steps) {
        s.change();
        g.SetText(s.col, s.row, s.typed);
        EXPECT_EQ(g.GetText(s.col, s.row), s.stored) << s.what;
    }
}

// Whole numbers take a short way through the number cells: it must store what the long way does.
TEST(Grid, WholeNumbersStoredAsAnyNumberIs) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(2); g.setRow(-1);
    g.setCellType(CellTypeInteger);
    g.setCol(3); g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(2);
    struct Case {
        const char* typed;
        const char* integer;
        const char* twoPlaces;
    };
    const Case cases[] = {
        {"0", "0", "0.00"},           {"-0", "0", "0.00"},
        {"7", "7", "7.00"},           {"-12", "-12", "-12.00"},
        {"007", "7", "7.00"},         {"123456789012345", "123456789012345", "123456789012345.00"},
        {"1234567890123456", "1234567890123456", "1234567890123456.00"},
        {"12a", "", ""},              {"1,234", "1234", "1234.00"},
        {"-", "", ""},                {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g.SetText(2, 1, c.typed);
        g.SetText(3, 1, c.typed);
        EXPECT_EQ(g.GetText(2, 1), c.integer);
        EXPECT_EQ(g.GetText(3, 1), c.twoPlaces);
    }
}

TEST(Grid, RowAndColumnEditsKeepTheSheetSize) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    for (int r = 1; r <= 5; ++r) g.SetText(1, r, "r" + std::to_string(r));
    g.setRow(2); g.Action(ActionDeleteRow);
    EXPECT_EQ(g.GetText(1, 2), "r3");
    EXPECT_EQ(g.GetText(1, 5), "");
    EXPECT_EQ(g.MaxRows(), 5);
    g.setRow(1); g.Action(ActionInsertRow);
    EXPECT_EQ(g.GetText(1, 1), "");
    EXPECT_EQ(g.GetText(1, 2), "r1");
    EXPECT_EQ(g.DataRowCnt(), 5);
    EXPECT_THROW(g.Action(99), std::invalid_argument);
}

TEST(Grid, BlockCopyGoesToTheClipboardAsTabbedLines) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.SetText(1, 3, "a"); g.SetText(2, 3, "b"); g.SetText(1, 4, "c");
    g.setSelection(-1, 3, -1, 4);  // whole rows 3-4
    g.Action(ActionClipboardCopy);
    EXPECT_EQ(ui.clipboardText(), "a\tb\t\t\r\nc\t\t\t\r\n");
    g.setSelection(1, 1, 2, 1);
    g.Action(ActionClipboardPaste);
    EXPECT_EQ(g.GetText(1, 1), "a");
    EXPECT_EQ(g.GetText(2, 1), "b");
}

// Rows and columns pasted into a sheet: each part goes into its cell as typing it would, or is
// said. A figure the cell refuses typed (a negative below its range, written with a full-width
// minus; too many decimals) is not pasted, a text beyond its cell's length keeps what fits, a text
// no figure is written with leaves the number cell as it was; one message names each with its cell
// and what the cell takes. What fits goes in without a word.
TEST(Grid, APastedBlockIsTakenAsTypingEachPartWouldOrSaid) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(1); g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatMin(0);
    g.setTypeFloatMax(9999);
    g.setCol(2); g.setRow(-1);
    g.setCellType(CellTypeEdit);
    g.setTypeMaxEditLen(6);
    for (int r = 1; r <= 3; ++r) g.SetText(1, r, "7");
    ui.answerMsgBox("数値の欄には数値を貼り付けてください。\r\n数値ではない「abc（3行1列）」は貼り付けていません。\r\n\r\n"
                    "貼り付けた値のうち、入力するときと同じく次の値は受け付けていません。\r\n"
                    "「-5」（1行1列）：この欄に入力できるのは0.00から9999.00までです。\r\n"
                    "「1.234」（2行1列）：この欄の小数点以下は2桁までです。\r\n"
                    "「札幌市中央区」（2行2列）：この欄に入力できるのは全角3文字（半角6文字）までです。入りきらない分は貼り付けていません。",
                    vbOK);
    g.pasteText(1, 1, 2, 3, "－５\t北\r\n１.２３４\t札幌市中央区\r\nabc\t中央\r\n");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(g.GetText(1, 1), "7.00");
    EXPECT_EQ(g.GetText(2, 1), "北");
    EXPECT_EQ(g.GetText(1, 2), "7.00");
    EXPECT_EQ(g.GetText(2, 2), "札幌市");
    EXPECT_EQ(g.GetText(1, 3), "7.00");
    EXPECT_EQ(g.GetText(2, 3), "中央");
    // What the cells take goes in without a word, full width and blanks around a figure as typed.
    ui.clearMessages();
    g.pasteText(1, 1, 2, 1, " １２ \t東");
    EXPECT_EQ(g.GetText(1, 1), "12.00");
    EXPECT_EQ(g.GetText(2, 1), "東");
    EXPECT_TRUE(ui.messages().empty());
}

// A block pasted at one cell: a part that lands past the sheet's last column or row, or on a cell
// that takes no typing (locked, hidden), is left out and said with where it would have gone; a
// blank part, or one the cell shows already, is nothing lost. A block chosen first takes what fits it.
TEST(Grid, PartsOfAPasteThatLandOnNoCellThatTakesThemAreSaid) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    const int lastCol = g.MaxCols(), lastRow = g.MaxRows();
    g.setCellProp(2, 1, CellProp::Lock, 1L);
    g.SetText(2, 1, "計");
    g.setColHiddenAt(3, true);
    g.setActiveCell(1, 1);
    ui.answerMsgBox("入力できない欄や表の外にあたる「b（1行2列）、c（1行3列）」は貼り付けていません。", vbOK);
    g.pasteText(1, 1, 1, 1, "a\tb\tc\t\r\n\t計");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(g.GetText(1, 1), "a");
    EXPECT_EQ(g.GetText(2, 1), "計");
    EXPECT_EQ(g.GetText(3, 1), "") << "nothing lands in a hidden column";
    ui.clearMessages();
    ui.answerMsgBox("「y（" + std::to_string(lastRow) + "行" + std::to_string(lastCol + 1) + "列）、z（" + std::to_string(lastRow + 1) + "行" +
                        std::to_string(lastCol) + "列）」は貼り付けていません。",
                    vbOK);
    g.pasteText(lastCol, lastRow, lastCol, lastRow, "x\ty\r\nz");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(g.GetText(lastCol, lastRow), "x");
    // A block chosen: what lies past it is the block's choice.
    ui.clearMessages();
    g.pasteText(4, 2, 4, 2, "p");
    g.pasteText(4, 3, 5, 3, "q\tr\ts");
    EXPECT_TRUE(ui.messages().empty());
    // At a cell that takes no typing, meeting none that does: as typing there, nothing and no word.
    g.pasteText(2, 1, 2, 1, "貼り付けた文");
    EXPECT_EQ(g.GetText(2, 1), "計");
    EXPECT_TRUE(ui.messages().empty());
    // A sheet that takes no typing at all (one only read, one locked whole) takes no paste either.
    for (const bool readOnly : {true, false}) {
        g.SetText(1, 2, "元");
        if (readOnly) g.setOperationMode(1);
        else g.setLocked(true);
        g.pasteText(1, 2, 1, 2, "a\tb\r\nc");
        g.pasteText(1, 2, 2, 3, "d\te\r\nf");
        EXPECT_EQ(g.GetText(1, 2), "元") << readOnly;
        EXPECT_EQ(g.GetText(1, 3), "") << readOnly;
        EXPECT_TRUE(ui.messages().empty()) << readOnly;
        g.setOperationMode(0);
        g.setLocked(false);
    }
}

TEST(Grid, DateCellsTakeOnlyCalendarDatesInTheirRange) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(1); g.setRow(-1);
    g.setCellType(CellTypeDate);
    g.setTypeDateCentury(true);
    g.setTypeDateFormat(3);
    g.setTypeDateMin("18120729");
    g.setTypeDateMax("20871231");
    struct Case { const char* typed; bool taken; };
    for (Case c : {Case{"2024/02/29", true}, Case{"20230229", false}, Case{"2024/13/01", false},
                   Case{"2090/01/01", false}, Case{"1800/01/01", false}, Case{"20240105", true}, Case{"2024/1/5", true}}) {
        g.SetText(1, 1, "");
        EXPECT_EQ(g.typeCell(1, 1, c.typed), c.taken) << c.typed;
        EXPECT_EQ(g.GetText(1, 1), c.taken ? c.typed : "") << c.typed;
    }
}

TEST(Grid, EditLengthCountsCharactersWhereTheCellSaysSo) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(2); g.setRow(-1);
    g.setCellType(CellTypeEdit);
    g.setTypeMaxEditLen(10);
    EXPECT_FALSE(g.typeCell(2, 1, "札幌市中央区"));
    EXPECT_EQ(g.GetText(2, 1), "札幌市中央");  // ten bytes
    g.setTypeMaxEditLenChars(true);
    EXPECT_TRUE(g.typeCell(2, 2, "札幌市中央区"));
    EXPECT_EQ(g.GetText(2, 2), "札幌市中央区");
    EXPECT_FALSE(g.typeCell(2, 3, "あいうえおかきくけこさ"));
    EXPECT_EQ(g.GetText(2, 3), "あいうえおかきくけこ");
}

// Decimals typed with as many places as the cell keeps are kept as typed; any other text goes through
// the rounding; both give what the rounding of the number gives.
TEST(Grid, DecimalTextsKeepTheirPlacesOrAreRounded) {
    struct Case {
        const char* typed;
        const char* twoPlaces;
    } cases[] = {{"1.50", "1.50"},   {"1.5", "1.50"},     {"01.50", "1.50"},   {"-0.00", "0.00"},  {"-0.05", "-0.05"},
                 {"0.00", "0.00"},   {"2.675", "2.68"},   {"1.005", "1.01"},   {".50", "0.50"},    {"1.", "1.00"},
                 {"-12.34", "-12.34"}, {"1234567890123.45", "1234567890123.45"}, {"12345678901234.56", "12345678901234.56"}};
    for (const Case& c : cases) EXPECT_EQ(Grid::normaliseAs(CellTypeFloat, 2, c.typed), c.twoPlaces) << c.typed;
    // Every fixed text of up to fifteen digits reads back as the rounding of its number writes it.
    std::mt19937_64 gen(7);
    for (int i = 0; i < 20000; ++i) {
        const int places = 1 + static_cast<int>(gen() % 4);
        const long long whole = static_cast<long long>(gen() % 100000000000LL) / (1 + static_cast<long long>(gen() % 100000));
        std::string digits = std::to_string(gen() % 10000);
        digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
        const std::string text = (gen() % 3 == 0 ? "-" : "") + std::to_string(whole) + "." + digits.substr(0, places);
        const double v = *NumberFormat::parse(text);
        NumberFormat f("0." + std::string(static_cast<std::size_t>(places), '0'));
        EXPECT_EQ(Grid::normaliseAs(CellTypeFloat, places, text), formatNumber(f.round(v), places, false)) << text;
    }
}

// Long texts that share their first bytes, short ones that are prefixes of others, numbers among
// texts: the order of the texts byte by byte, numbers by value, descending where asked, stable.
TEST(Grid, SortRowsOrdersLongAndShortTextsByTheirBytes) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    const std::vector<std::string> keys = {"管理00000   000002000", "管理00000   000001000", "管理0000",  "管理00000",
                                           "2019/05",               "2019/01",               "2019/01a", "10",
                                           "9",                     "管理00000   000001000", "",         "abcdefgh"};
    g.setMaxCols(2);
    g.setMaxRows(static_cast<int>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        g.SetText(1, static_cast<int>(i + 1), keys[i]);
        g.SetText(2, static_cast<int>(i + 1), std::to_string(i));
    }
    std::vector<std::size_t> expected(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) expected[i] = i;
    auto numeric = [](const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; };
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        if (numeric(keys[a]) && numeric(keys[b])) return std::stod(keys[a]) > std::stod(keys[b]);
        return keys[a] > keys[b];
    });
    g.sortRows(1, g.MaxRows(), {1}, {true});
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(g.GetText(2, static_cast<int>(i + 1)), std::to_string(expected[i])) << i;
}

TEST(Grid, SortRowsMovesWholeRowsStablyOnTheKeyColumns) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    const char* rows[][2] = {{"b", "2"}, {"a", "10"}, {"a", "9"}, {"", "1"}, {"a", "9"}};
    for (int r = 1; r <= 5; ++r) {
        g.SetText(1, r, rows[r - 1][0]);
        g.SetText(2, r, rows[r - 1][1]);
        g.SetText(3, r, std::to_string(r));
    }
    g.setRowHiddenAt(1, true);
    g.setColsFrozen(3);
    g.sortRows(1, 5, {1, 2});
    std::string order;
    for (int r = 1; r <= 5; ++r) order += g.GetText(3, r);
    EXPECT_EQ(order, "43521");      // text, then numbers as numbers (9 before 10), equal rows kept in order
    EXPECT_TRUE(g.rowHidden(5));    // the row's settings travel with it
    EXPECT_FALSE(g.rowHidden(1));
    EXPECT_EQ(g.ColsFrozen(), 3);
    g.sortRows(2, 3, {3});          // a part of the sheet only
    EXPECT_EQ(g.GetText(3, 2), "3");
    EXPECT_EQ(g.GetText(3, 1), "4");
}

TEST(Grid, ASortWithoutKeysUsesTheKeysOfTheLastSort) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    auto fill = [&] {
        const char* rows[] = {"b", "c", "a"};
        for (int r = 1; r <= 3; ++r) g.SetText(1, r, rows[r - 1]);
    };
    g.setMaxCols(1);
    g.setMaxRows(3);
    fill();
    g.sortRows(1, 3, {});  // no keys yet: the rows stay
    EXPECT_EQ(g.GetText(1, 1), "b");
    g.sortRows(1, 3, {1}, {true});
    fill();
    g.sortRows(1, 3, {});  // refilled, sorted again by the kept keys
    EXPECT_EQ(g.GetText(1, 1) + g.GetText(1, 2) + g.GetText(1, 3), "cba");
    EXPECT_EQ(g.sortKeyCols(), std::vector<int>{1});
}

// Tab, Shift+Tab, the arrows and the Enter move go past hidden columns and rows and past locked or
// static cells where other cells take typing; in a grid that takes none (a list) they step over
// hidden ones only; at the sheet's end the active cell stays.
TEST(Grid, KeysMovePastHiddenAndLockedCells) {
    HeadlessUi ui;
    auto& f = ui.load<Sheet>();
    auto& g = f.vaSpread1;
    g.setMaxCols(6);
    g.setMaxRows(4);
    g.setColHiddenAt(3, true);
    g.setColHiddenAt(4, true);
    g.setRowHiddenAt(2, true);
    g.setCellProp(5, 1, CellProp::Lock, 1L);
    g.setCellProp(6, 3, CellProp::CellType, static_cast<long>(CellTypeStaticText));
    g.setEditEnterAction(4);
    struct Step {
        int col, row, key, shift, toCol, toRow;
    } steps[] = {
        {2, 1, vbKeyTab, 0, 6, 1},             // past hidden 3, 4 and locked 5
        {6, 1, vbKeyTab, 0, 1, 3},             // on to the next row shown (row 2 is hidden)
        {1, 3, vbKeyTab, vbShiftMask, 6, 1},   // back past the hidden row
        {6, 1, vbKeyTab, vbShiftMask, 2, 1},
        {2, 1, vbKeyRight, 0, 6, 1},
        {2, 3, vbKeyRight, 0, 5, 3},           // 5 is open on row 3
        {5, 3, vbKeyRight, 0, 5, 3},           // static 6 at the edge: it stays
        {2, 1, vbKeyDown, 0, 2, 3},
        {2, 4, vbKeyUp, 0, 2, 3},
        {2, 1, vbKeyReturn, 0, 6, 1},          // Enter moves right as set, the same way
        {6, 4, vbKeyReturn, 0, 6, 4},          // the last cell: it stays
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.col) + "," + std::to_string(s.row) + " key " + std::to_string(s.key));
        g.setActiveCell(s.col, s.row);
        g.pressKey(s.key, s.shift);
        EXPECT_EQ(g.ActiveCol(), s.toCol);
        EXPECT_EQ(g.ActiveRow(), s.toRow);
    }
    // A read-only list: locked cells are stepped onto, hidden ones still passed.
    g.setOperationMode(1);
    g.setActiveCell(2, 1);
    g.pressKey(vbKeyRight);
    EXPECT_EQ(g.ActiveCol(), 5);
    g.setActiveCell(2, 1);
    g.pressKey(vbKeyDown);
    EXPECT_EQ(g.ActiveRow(), 3);
}

namespace {
class SheetBetweenBoxes : public Form {
public:
    TextBox Before{*this, "Before"};
    Grid vaSpread1{*this, "vaSpread1", 0};
    TextBox After{*this, "After"};
    SheetBetweenBoxes() : Form("SheetBetweenBoxes") {
        vaSpread1.setMaxCols(3);
        vaSpread1.setMaxRows(2);
        Before.setTabIndex(0);
        vaSpread1.setTabIndex(1);
        After.setTabIndex(2);
    }
};
}  // namespace

// Tab steps through the cells of a sheet and goes on to the next field from its last cell (Shift+Tab
// back from its first); from a list it goes on at once: the keys never stay caught in a grid.
TEST(Grid, TabLeavesTheSheetFromItsLastCellAndAListAtOnce) {
    HeadlessUi ui;
    auto& f = ui.load<SheetBetweenBoxes>();
    auto& g = f.vaSpread1;
    g.setFocus();
    g.setActiveCell(2, 2);
    g.pressKey(vbKeyTab);
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(g.ActiveCol(), 3);
    g.pressKey(vbKeyTab);
    EXPECT_TRUE(f.After.hasFocus());
    g.setFocus();
    g.setActiveCell(1, 1);
    g.pressKey(vbKeyTab, vbShiftMask);
    EXPECT_TRUE(f.Before.hasFocus());
    g.setOperationMode(1);
    g.setFocus();
    g.setActiveCell(1, 1);
    g.pressKey(vbKeyTab);
    EXPECT_TRUE(f.After.hasFocus());
}

// What a cell cannot keep as a user typed it is named before anything is stored: the range, the
// decimals, a number at all, the length; typeCell itself still cuts and clamps.
TEST(Grid, TypedTextProblemsNameWhatTheCellCannotKeep) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    g.setCol(1), g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(1);
    g.setTypeFloatMin(-999.9);
    g.setTypeFloatMax(999.9);
    g.setCol(2), g.setRow(-1);
    g.setCellType(CellTypeInteger);
    g.setTypeFloatMin(0);
    g.setTypeFloatMax(99);
    g.setCol(3), g.setRow(-1);
    g.setCellType(CellTypeEdit);
    g.setTypeMaxEditLen(4);
    struct Case {
        int col;
        const char* text;
        const char* said;
    } cases[] = {
        {1, "101.5", ""},          {1, "", ""},
        {1, "1015", "-999.9から999.9まで"}, {1, "-1000", "-999.9から999.9まで"},
        {1, "101.55", "小数点以下は1桁まで"}, {1, "abc", "数値を入力"},
        {2, "12", ""},            {2, "1.5", "整数"},
        {2, "-1", "0から99まで"},   {3, "ab", ""},
        {3, "ｱｲｳｴ", ""},          {3, "あいう", "全角2文字（半角4文字）まで"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string said = g.typedTextProblem(c.col, 1, c.text);
        if (*c.said) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
    EXPECT_FALSE(g.typeCell(1, 1, "1015"));
    EXPECT_EQ(g.GetText(1, 1), "999.9");
}

namespace {

// What the rule was asked last, and its answer: never below 0 where the heading is "HEAD".
FigureWords askedWords;
bool headedRule(const FigureWords& w) {
    askedWords = w;
    return w.heading == "HEAD";
}

}  // namespace

// A number cell's words go to the rule the program installs: its row's label (the row's first
// caption cell, else its header), the text cell right of it and its column's heading, which a grid
// may say are no words of its figures. Typing is held to the answer; what code sets is not.
TEST(Grid, TheInstalledRuleOverACellsWordsHoldsTypingToZeroAndUp) {
    HeadlessUi ui;
    auto& g = ui.load<Sheet>().vaSpread1;
    const NeverBelowZeroRule before = setNeverBelowZeroRule(&headedRule);
    g.setCol(1); g.setRow(-1); g.setCellType(CellTypeStaticText);
    g.setCol(3); g.setRow(-1); g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(0);
    g.setTypeFloatMin(-1000);
    g.setTypeFloatMax(1000);
    g.setCol(4); g.setRow(-1); g.setCellType(CellTypeStaticText);
    g.SetText(1, 1, "label");
    g.SetText(0, 2, "header");
    g.SetText(4, 1, "unit");
    g.SetText(3, 0, "HEAD");
    EXPECT_TRUE(g.takesNothingBelowZero(3, 1));
    EXPECT_EQ(askedWords.before, "label");
    EXPECT_EQ(askedWords.after, "unit");
    EXPECT_EQ(askedWords.heading, "HEAD");
    g.takesNothingBelowZero(3, 2);
    EXPECT_EQ(askedWords.before, "header") << "a row without a caption cell";
    EXPECT_FALSE(g.takesNothingBelowZero(1, 1)) << "no number cell";
    EXPECT_NE(g.typedTextProblem(3, 1, "-5").find("この欄に入力できるのは0から"), std::string::npos) << g.typedTextProblem(3, 1, "-5");
    g.SetText(3, 1, "-5");
    EXPECT_EQ(g.GetText(3, 1), "-5") << "set by code, held as it is";
    g.setHeadingsDescribeFigures(false);
    EXPECT_FALSE(g.takesNothingBelowZero(3, 1));
    EXPECT_EQ(askedWords.heading, "");
    EXPECT_EQ(g.typedTextProblem(3, 1, "-5"), "");
    setNeverBelowZeroRule(before);
}

// A stored text longer than its cell takes, and a choice its list no longer offers, are held as
// they came, told once the form is shown and quiet (not again for the same value); typing may
// shorten or change such a text, never make it longer than it came.
TEST(Grid, CellsHoldStoredValuesBeyondThemWholeAndSayItOnce) {
    HeadlessUi ui;
    auto& f = ui.load<Sheet>();
    auto& g = f.vaSpread1;
    g.setCol(2), g.setRow(-1);
    g.setCellType(CellTypeEdit);
    g.setTypeMaxEditLen(10);
    g.setCol(3), g.setRow(-1);
    g.setCellType(CellTypeComboBox);
    g.setTypeComboBoxList("住宅\t商業");
    g.SetText(2, 0, "所在");
    f.Show();
    const std::string stored = "東京都千代田区丸の内";  // 20 bytes
    auto load = [&] {
        f.dispatch([&] {
            Form::LoadingRecord loading(f);
            g.SetText(2, 1, stored);
            g.SetText(3, 2, "工業");
            g.SetText(3, 3, "商業");
        });
    };
    ui.answerMsgBox("・vaSpread1(0)：1行目の「所在」：全角10文字（欄に入るのは全角5文字（半角10文字）まで）、2行目の3列目：「工業」（一覧にない値です）", vbOK);
    load();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(g.GetText(2, 1), stored);
    EXPECT_EQ(g.GetText(3, 2), "工業");
    EXPECT_EQ(g.GetText(3, 3), "商業");
    load();  // the same values again: nothing more said
    // A row that takes no entry (a list's) shows it whole and keeps it without a word.
    g.setCol(2), g.setRow(4);
    g.setLock(true);
    f.dispatch([&] {
        Form::LoadingRecord loading(f);
        g.SetText(2, 4, stored + "一丁目");
    });
    EXPECT_TRUE(ui.messages().size() == 1) << ui.messages().back().prompt;
    EXPECT_EQ(g.GetText(2, 4), stored + "一丁目");
    EXPECT_EQ(g.typedTextProblem(2, 1, "東京都中央区丸の内"), "");
    EXPECT_NE(g.typedTextProblem(2, 1, stored + "一").find("それより長くはできません"), std::string::npos);
    EXPECT_TRUE(g.typeCell(2, 1, "東京都中央区日本橋"));
    EXPECT_EQ(g.GetText(2, 1), "東京都中央区日本橋");
}
