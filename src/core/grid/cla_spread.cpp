/*
 * Reads and changes the cells, columns and rows of one bound grid, mostly by resolving special
 * column and row numbers, pointing the grid's current Col and Row at the cell with address() and
 * then using a grid property or action. StartObject must bind a grid first. Col and Row are shared
 * with the screen and stay on the last cell touched. The numbers attached to combo choices are
 * kept in itemData_, not in the grid. Row moves, spans and the Enter search are built from the
 * single-cell members.
 */
#include "core/grid/cla_spread.h"

#include <cmath>
#include <filesystem>

#include "core/base/settings.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/number_format.h"

namespace core {
namespace {

// Formatting members work on the addressed cell alone and leave the screen's BlockMode as it was.
class BlockGuard {
public:
    explicit BlockGuard(forms::Grid& g) : g_(g), saved_(g.BlockMode()) { g_.setBlockMode(false); }
    ~BlockGuard() { g_.setBlockMode(saved_); }

private:
    forms::Grid& g_;
    bool saved_;
};

// Takes up to n bytes from the 1-based position pos1. A start beyond the end gives an empty
// string, where substr alone would throw: mid("2024", 7, 2) is empty.
std::string mid(const std::string& s, std::size_t pos1, std::size_t n) {
    if (pos1 - 1 >= s.size()) return {};
    return s.substr(pos1 - 1, n);
}

bool isNumericType(long t) {
    return t == forms::CellTypeFloat || t == forms::CellTypeInteger || t == forms::CellTypeNumber ||
           t == forms::CellTypePercent;
}

std::string numberText(double v) { return forms::formatNumber(v, 10, false, 0); }

// The cast to unsigned char keeps a byte of 128 or more from becoming a negative code.
long charCode(const std::string& s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

// Lets the KELMAR column routines work on a forms::Grid through their own interface. It holds only
// a reference, so the grid must outlive it.
class ColumnsOf : public KELMAR::GridColumns {
public:
    explicit ColumnsOf(forms::Grid& g) : g_(g) {}
    int MaxCols() const override { return g_.MaxCols(); }
    bool ColHidden(int col) const override { return g_.colHidden(col); }
    double ColWidth(int col) const override { return g_.ColWidth(col); }
    void SetColHidden(int col, bool hidden) override { g_.setColHiddenAt(col, hidden); }
    void SetColWidth(int col, double width) override { g_.setColWidth(col, width); }

private:
    forms::Grid& g_;
};

}  // namespace

ClaSpread::ClaSpread() = default;

ClaSpread::~ClaSpread() {
    EndObject();
    itemData_.clear();
}

// Members reach the grid through here, so a call before StartObject or after EndObject raises a
// numbered error instead of following a null pointer.
forms::Grid& ClaSpread::grid() {
    if (!bound_) throw forms::NumberedError(91, "オブジェクト変数または With ブロック変数が設定されていません。");
    return *bound_;
}

// -2 is the active column and -3 the last one; other numbers pass through. MaxCols is read at the
// moment of the call, so it matters whether a caller has already changed it.
long ClaSpread::col(long c) {
    if (c == -2) return grid().ActiveCol();
    if (c == -3) return grid().MaxCols();
    return c;
}

long ClaSpread::row(long r) {
    if (r == -2) return grid().ActiveRow();
    if (r == -3) return grid().MaxRows();
    return r;
}

// Moves the grid's current cell, not the cursor, which stays put until ActionActiveCell runs.
// Nothing restores the old Col and Row, so a later property access applies to the cell addressed
// last.
void ClaSpread::address(long c, long r) {
    grid().setCol(static_cast<int>(c));
    grid().setRow(static_cast<int>(r));
}

// The grid is not owned and must stay alive until EndObject or the next StartObject. Combo item
// data from an earlier grid are kept; CboItemDataClear drops them.
void ClaSpread::StartObject(forms::Grid& obSheet) {
    Spd = &obSheet;
    bound_ = &obSheet;
    hiddenActive_ = false;
    checkSpd_ = true;
}

void ClaSpread::EndObject() {
    Spd = nullptr;
    bound_ = nullptr;
    hiddenActive_ = false;
}

// Modes 1 and 2 set or clear the column with one write to row -1. Mode 3 goes row by row, since
// each new value depends on the old one: "1" becomes "0", anything else, an empty value included,
// becomes "1". Other modes change nothing.
void ClaSpread::CheckALL(int ChkKbn, long CheckCol) {
    forms::Grid& g = grid();
    if (ChkKbn == 1 || ChkKbn == 2) {
        address(CheckCol, -1);
        g.setValue(ChkKbn == 1 ? "1" : "0");
    } else if (ChkKbn == 3) {
        for (int r = 1; r <= g.MaxRows(); ++r) {
            address(CheckCol, r);
            g.setValue(g.Value() == "1" ? "0" : "1");
        }
    }
}

// ------------------------------------------------------------------ rows and columns

void ClaSpread::DeleteCol(long lnCol, int nMode) {
    forms::Grid& g = grid();
    if (g.MaxCols() == 0) return;
    g.setCol(static_cast<int>(col(lnCol)));
    g.Action(forms::ActionDeleteCol);
    // The count shrinks after the delete; shrinking first would cut off the last column while it
    // still holds data.
    if (nMode == 1) g.setMaxCols(g.MaxCols() - 1);
}

void ClaSpread::DeleteRow(long lnRow, int nMode) {
    forms::Grid& g = grid();
    if (g.MaxRows() == 0) return;
    g.setRow(static_cast<int>(row(lnRow)));
    g.Action(forms::ActionDeleteRow);
    if (nMode == 1) g.setMaxRows(g.MaxRows() - 1);
}

void ClaSpread::InsertCol(long lnCol, int nMode) {
    forms::Grid& g = grid();
    // The count grows first, so the insert does not push out the last column. As col() runs
    // afterwards, -3 means the new last column: with 5 columns, InsertCol(-3, 1) inserts at 6.
    if (nMode == 1) g.setMaxCols(g.MaxCols() + 1);
    g.setCol(static_cast<int>(col(lnCol)));
    g.Action(forms::ActionInsertCol);
}

void ClaSpread::InsertRow(long lnRow, int nMode) {
    forms::Grid& g = grid();
    if (nMode == 1) g.setMaxRows(g.MaxRows() + 1);
    g.setRow(static_cast<int>(row(lnRow)));
    g.Action(forms::ActionInsertRow);
}

void ClaSpread::MoveActiveCell(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    grid().Action(forms::ActionActiveCell);
}

void ClaSpread::MoveActiveCol(long lnCol) {
    long c = col(lnCol);
    address(c, grid().ActiveRow());
    grid().Action(forms::ActionActiveCell);
}

void ClaSpread::MoveActiveRow(long lnRow) {
    long r = row(lnRow);
    address(grid().ActiveCol(), r);
    grid().Action(forms::ActionActiveCell);
}

// Inserts an empty column at the destination, copies the source into it and, with nMode 0, deletes
// the source. The insert shifts a source that lies beyond the destination. Moving 5 to 2 among 6
// columns: the insert makes 7, the source now stands at 6, is copied to 2, and 6 is deleted.
// Moving 2 to 5 ends at 4, since deleting column 2 closes the gap.
void ClaSpread::MoveColData(long lnDstCol, long lnSrcCol, int nMode) {
    forms::Grid& g = grid();
    if (g.MaxCols() == 0) return;
    InsertCol(lnDstCol, 1);
    long s = col(lnSrcCol), d = col(lnDstCol);
    if (d < s) ++s;
    g.setCol(static_cast<int>(s));
    g.setCol2(static_cast<int>(s));
    g.setRow(-1);
    g.setRow2(-1);
    g.setDestCol(static_cast<int>(d));
    g.setDestRow(-1);
    g.Action(forms::ActionCopyRange);
    // The width is carried over separately. The grid's own ColWidth is read because the ColWidth
    // of this class rounds to a whole number.
    g.setColWidth(static_cast<int>(d), g.ColWidth(static_cast<int>(s)));
    if (nMode == 0) DeleteCol(s, 1);
}

// Follows the steps of MoveColData, but copies cell by cell: only the value, the text colour and
// the background are carried over.
void ClaSpread::MoveRowData(long lnDstRow, long lnSrcRow, int nMode) {
    forms::Grid& g = grid();
    if (g.MaxRows() == 0) return;
    InsertRow(lnDstRow, 1);
    long s = row(lnSrcRow), d = row(lnDstRow);
    if (d < s) ++s;
    for (long c = 1; c <= g.MaxCols(); ++c) {
        CellValue(c, d, CellValue(c, s));
        CellForeColor(c, d, CellForeColor(c, s));
        CellBackColor(c, d, CellBackColor(c, s));
    }
    if (nMode == 0) DeleteRow(s, 1);
}

// Overwrites an existing column; nothing is inserted and the column count stays. The range starts
// at row 0, so the heading is copied too.
void ClaSpread::CopyColData(long lnDstCol, long lnSrcCol) {
    forms::Grid& g = grid();
    if (g.MaxCols() == 0) return;
    long s = col(lnSrcCol), d = col(lnDstCol);
    g.setCol(static_cast<int>(s));
    g.setCol2(static_cast<int>(s));
    g.setRow(0);
    g.setRow2(g.MaxRows());
    g.setDestCol(static_cast<int>(d));
    g.setDestRow(0);
    g.Action(forms::ActionCopyRange);
    g.setColWidth(static_cast<int>(d), g.ColWidth(static_cast<int>(s)));
    for (long r = 1; r <= g.MaxRows(); ++r) {
        CellLock(d, r, CellLock(s, r));
        CellHAlign(d, r, CellHAlign(s, r));
        CellForeColor(d, r, CellForeColor(s, r));
        CellBackColor(d, r, CellBackColor(s, r));
    }
}

// Swaps two rows through a temporary one. With destination 2 and source 5, the insert at 2 moves
// the old row 2 to 3 and the source to 6; then 2 takes 6, 6 takes 3, and deleting 3 brings row 6
// back to 5. Both numbers are resolved before the insert, so -3 means the last row as the caller
// sees it.
void ClaSpread::ChangeRowData(long lnDstRow, long lnSrcRow) {
    forms::Grid& g = grid();
    if (g.MaxRows() == 0) return;
    long s = row(lnSrcRow), d = row(lnDstRow);
    if (s == d) return;
    InsertRow(d, 1);
    if (d < s) ++s;
    for (long c = 1; c <= g.MaxCols(); ++c) {
        CellValue(c, d, CellValue(c, s));
        CellForeColor(c, d, CellForeColor(c, s));
        CellBackColor(c, d, CellBackColor(c, s));
        // Row d already holds the source's cell, so s can now take the old destination, which the
        // insert put at d + 1.
        CellValue(c, s, CellValue(c, d + 1));
        CellForeColor(c, s, CellForeColor(c, d + 1));
        CellBackColor(c, s, CellBackColor(c, d + 1));
    }
    DeleteRow(d + 1, 1);
}

// ------------------------------------------------------------------ formatting

bool ClaSpread::CellLock(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    // The guard precedes the access because, with BlockMode on, it could apply to the screen's
    // block rather than this one cell. The colour, alignment and border members do the same. Only
    // BlockMode is put back, not Col and Row.
    BlockGuard guard(grid());
    address(c, r);
    return grid().Lock();
}

void ClaSpread::CellLock(long lnCol, long lnRow, bool bLock) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setLock(bLock);
}

long ClaSpread::CellForeColor(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    return grid().ForeColor();
}

void ClaSpread::CellForeColor(long lnCol, long lnRow, long lnColor) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    if (grid().CellType() == forms::CellTypeButton) grid().setTypeButtonTextColor(lnColor);
    else grid().setForeColor(lnColor);
}

long ClaSpread::CellButtonColor(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    return grid().TypeButtonColor();
}

void ClaSpread::CellButtonColor(long lnCol, long lnRow, long lnColor) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setBackColor(lnColor);
    grid().setTypeButtonColor(lnColor);
}

long ClaSpread::CellBackColor(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    // On a button cell the visible colour is the button's own, which the writer below sets along
    // with BackColor.
    return grid().CellType() == forms::CellTypeButton ? grid().TypeButtonColor() : grid().BackColor();
}

void ClaSpread::CellBackColor(long lnCol, long lnRow, long lnColor) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setBackColor(lnColor);
    if (grid().CellType() == forms::CellTypeButton) grid().setTypeButtonColor(lnColor);
}

// ------------------------------------------------------------------ values

std::string ClaSpread::CellText(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    return grid().Text();
}

void ClaSpread::CellText(long lnCol, long lnRow, const std::string& vText) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    grid().setText(vText);
}

std::string ClaSpread::CellValue(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    forms::Grid& g = grid();
    address(c, r);
    // The type decides where the value lives, and CellType answers for the addressed cell, so
    // address() must come first.
    long type = g.CellType();
    if (type == forms::CellTypeDate || type == forms::CellTypeCheckBox) return g.Value();
    if (type == forms::CellTypeButton) return g.TypeButtonText();
    return g.GetText(static_cast<int>(c), static_cast<int>(r));
}

// Stores text by the type of the cell. A date or time without the cell's separator is taken as
// packed digits and split at fixed positions; text that already holds the separator, or is empty,
// goes in unchanged.
void ClaSpread::CellValue(long lnCol, long lnRow, const std::string& v) {
    long c = col(lnCol), r = row(lnRow);
    forms::Grid& g = grid();
    address(c, r);
    long type = g.CellType();
    if (type == forms::CellTypeCheckBox) {
        g.setValue(v);
        return;
    }
    if (type == forms::CellTypeButton) {
        g.setTypeButtonText(v);
        return;
    }
    std::string t = v;
    if (type == forms::CellTypeDate) {
        std::string sep(1, static_cast<char>(g.TypeDateSeparator() & 0xFF));
        if (!v.empty() && v.find(sep) == std::string::npos) {
            bool century = g.TypeDateCentury();
            long format = g.TypeDateFormat();
            // With century the year takes four digits: for "/" and format 3, "20240315" becomes
            // "2024/03/15", and format 4 turns "202403" into "2024/03". Without century, format 3
            // turns "240315" into "24/03/15". Formats not listed leave the text as it is.
            if (century && format == 3) t = mid(v, 1, 4) + sep + mid(v, 5, 2) + sep + mid(v, 7, 2);
            else if (century && format == 4) t = mid(v, 1, 4) + sep + mid(v, 5, 2);
            else if (century && format == 5) t = mid(v, 1, 2) + sep + mid(v, 3, 2);
            else if (!century && format == 3) t = mid(v, 1, 2) + sep + mid(v, 3, 2) + sep + mid(v, 5, 2);
            else if (!century && (format == 4 || format == 5)) t = mid(v, 1, 2) + sep + mid(v, 3, 2);
        }
    } else if (type == forms::CellTypeTime) {
        std::string sep(1, static_cast<char>(g.TypeTimeSeparator() & 0xFF));
        // Only the first four digits are used: with ":" as separator, "093045" becomes "09:30".
        if (!v.empty() && v.find(sep) == std::string::npos) t = mid(v, 1, 2) + sep + mid(v, 3, 2);
    }
    g.SetText(static_cast<int>(c), static_cast<int>(r), t);
}

void ClaSpread::CellValue(long lnCol, long lnRow, double vValue) { CellValue(lnCol, lnRow, numberText(vValue)); }

void ClaSpread::CellValueBool(long lnCol, long lnRow, bool vValue) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    if (grid().CellType() == forms::CellTypeCheckBox) CellValue(c, r, std::string(vValue ? "1" : "0"));
    else CellValue(c, r, std::string(vValue ? "True" : "False"));
}

// Gives a date without slashes, "2024/03/15" as "20240315", the packed form that the CellValue
// writer splits again. Only "/" is removed; another separator stays.
std::string ClaSpread::CellValueEx(long lnCol, long lnRow) {
    long r = row(lnRow);
    address(lnCol, r);
    std::string v = CellValue(lnCol, r);
    if (grid().cellType(static_cast<int>(lnCol), static_cast<int>(r)) == forms::CellTypeDate)
        v.erase(std::remove(v.begin(), v.end(), '/'), v.end());
    return v;
}

// The CellValue0 reader and writers form a pair: a zero is stored in a numeric cell as an empty
// value, and an empty numeric cell reads as "0". Cells of other types pass through unchanged.
std::string ClaSpread::CellValue0(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    std::string v = CellValue(c, r);
    if (v.empty() && isNumericType(grid().cellType(static_cast<int>(c), static_cast<int>(r)))) return "0";
    return v;
}

void ClaSpread::CellValue0(long lnCol, long lnRow, const std::string& vValue) {
    long c = col(lnCol), r = row(lnRow);
    std::string v = vValue;
    if (isNumericType(grid().cellType(static_cast<int>(c), static_cast<int>(r)))) {
        // The parsed number is compared, not the text, so the spelling of a zero does not matter.
        // Text that does not parse goes on to CellValue unchanged.
        auto n = forms::NumberFormat::parse(v);
        if (n && *n == 0) v.clear();
    }
    CellValue(c, r, v);
}

void ClaSpread::CellValue0(long lnCol, long lnRow, double vValue) { CellValue0(lnCol, lnRow, numberText(vValue)); }

// ------------------------------------------------------------------ combo cells

void ClaSpread::CboItemDataClear() { itemData_.clear(); }

// Finds the values stored for exactly this column and row. Row 0 stands for the whole column, and
// falling back to it is up to the caller. The pointer leads into itemData_, so it must not be kept
// across a change of that list.
ClaSpread::ComboItemDataEntry* ClaSpread::entry(long c, long r) {
    for (auto& e : itemData_)
        if (e.col == c && e.row == r) return &e;
    return nullptr;
}

// Empties the entry but leaves it in the list. The CellCboItemData reader still finds it and
// answers 0 without turning to the values of the whole column, whereas SelCbo4ItemData does go on
// to them.
void ClaSpread::CboItemDataRemove(long lnCol, long lnRow) {
    long key = lnRow < 0 ? 0 : lnRow;
    for (auto& e : itemData_)
        if (e.col == lnCol && e.row == key) {
            e.itemData.clear();
            e.highest = -1;
        }
}

long ClaSpread::CellCboItemData(long lnCol, long lnRow, long lnListIndex) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    // -2 asks for the current choice, which the grid reports for the addressed cell, hence
    // address() first. With nothing chosen the index is -1 and the answer 0.
    if (lnListIndex == -2) lnListIndex = grid().TypeComboBoxCurSel();
    const ComboItemDataEntry* e = entry(lnCol, lnRow < 0 ? 0 : lnRow);
    if (!e) e = entry(lnCol, 0);
    if (lnListIndex == -1) return 0;
    // An index beyond the stored values reads as the empty value rather than stopping the screen.
    if (!e || lnListIndex < 0 || lnListIndex > e->highest) return 0;
    return e->itemData[static_cast<std::size_t>(lnListIndex)];
}

void ClaSpread::CellCboItemData(long lnCol, long lnRow, long lnListIndex, long lnValue) {
    long c = col(lnCol), r = row(lnRow);
    address(c, r);
    if (lnListIndex < 0) return;
    // Negative rows share key 0, the entry for the whole column.
    long key = lnRow < 0 ? 0 : lnRow;
    ComboItemDataEntry* e = entry(lnCol, key);
    if (!e) {
        itemData_.push_back({lnCol, key, {}, -1});
        e = &itemData_.back();
    }
    // highest must stay equal to the size of itemData minus one, since the readers use it as their
    // bound. Writing index 3 into a new entry makes four values, 0, 0, 0 and then lnValue, and
    // sets highest to 3.
    if (lnListIndex > e->highest) {
        e->itemData.resize(static_cast<std::size_t>(lnListIndex) + 1, 0);
        e->highest = lnListIndex;
    }
    e->itemData[static_cast<std::size_t>(lnListIndex)] = lnValue;
}

void ClaSpread::SelCbo4ItemData(long lnCol, long lnRow, long lnItemData) {
    // Searches from the end, so the last of several equal values wins. Gaps filled with 0 match a
    // search for 0 as well.
    auto lastMatch = [&](const ComboItemDataEntry* e) -> long {
        if (!e) return -1;
        for (long i = e->highest; i >= 0; --i)
            if (e->itemData[static_cast<std::size_t>(i)] == lnItemData) return i;
        return -1;
    };
    long index = lastMatch(entry(lnCol, lnRow < 0 ? 0 : lnRow));
    if (index < 0) index = lastMatch(entry(lnCol, 0));
    // Without a match the index is still -1, which leaves the cell with no choice selected.
    CellCboSelIndex(lnCol, lnRow, static_cast<int>(index));
}

std::string ClaSpread::CellCboData(long lnCol, long lnRow) {
    address(col(lnCol), row(lnRow));
    return grid().TypeComboBoxList();
}

void ClaSpread::CellCboData(long lnCol, long lnRow, const std::string& szValue) {
    address(col(lnCol), row(lnRow));
    grid().setTypeComboBoxList(szValue);
}

// lnIndex goes in and out: -2 is replaced by the index of the current choice, so the caller learns
// it. -1 means no choice and gives an empty text. Otherwise TypeComboBoxIndex picks the entry that
// TypeComboBoxString then reads.
std::string ClaSpread::CellCboSelValue(long lnCol, long lnRow, long& lnIndex) {
    address(col(lnCol), row(lnRow));
    forms::Grid& g = grid();
    if (lnIndex == -2) lnIndex = g.TypeComboBoxCurSel();
    if (lnIndex == -1) return {};
    g.setTypeComboBoxIndex(static_cast<int>(lnIndex));
    return g.TypeComboBoxString();
}

void ClaSpread::CellCboSelValue(long lnCol, long lnRow, long, const std::string& szValue) {
    address(col(lnCol), row(lnRow));
    forms::Grid& g = grid();
    // The choice is cleared first, so a text missing from the list leaves none selected. The
    // comparison is exact and the first equal entry wins; the index argument is not used.
    g.setTypeComboBoxCurSel(-1);
    for (int i = 0; i < g.TypeComboBoxCount(); ++i) {
        g.setTypeComboBoxIndex(i);
        if (g.TypeComboBoxString() == szValue) {
            g.setTypeComboBoxCurSel(i);
            break;
        }
    }
}

int ClaSpread::CellCboSelIndex(long lnCol, long lnRow) {
    address(col(lnCol), row(lnRow));
    return grid().TypeComboBoxCurSel();
}

void ClaSpread::CellCboSelIndex(long lnCol, long lnRow, int lnIndex) {
    address(col(lnCol), row(lnRow));
    grid().setTypeComboBoxCurSel(lnIndex);
}

int ClaSpread::CellHAlign(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    return static_cast<int>(grid().TypeHAlign());
}

void ClaSpread::CellHAlign(long lnCol, long lnRow, int nAlign) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setTypeHAlign(nAlign);
}

int ClaSpread::CellVAlign(long lnCol, long lnRow) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    return static_cast<int>(grid().TypeVAlign());
}

void ClaSpread::CellVAlign(long lnCol, long lnRow, int nAlign) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setTypeVAlign(nAlign);
}

bool ClaSpread::CellFontBold(long lnCol, long lnRow) {
    address(col(lnCol), row(lnRow));
    return grid().FontBold();
}

void ClaSpread::CellFontBold(long lnCol, long lnRow, bool bBold) {
    address(col(lnCol), row(lnRow));
    grid().setFontBold(bBold);
}

// ------------------------------------------------------------------ sizes and hiding

long ClaSpread::ColWidth(long lnCol) {
    // By default nearbyint rounds halves to the even number, so 8.5 reads as 8 and 9.5 as 10. The
    // writer passes fractions on to the grid.
    return static_cast<long>(std::nearbyint(grid().ColWidth(static_cast<int>(col(lnCol)))));
}

void ClaSpread::ColWidth(long lnCol, double lnWidth) { grid().setColWidth(static_cast<int>(col(lnCol)), lnWidth); }

long ClaSpread::RowHeight(long lnRow) {
    return static_cast<long>(std::nearbyint(grid().RowHeight(static_cast<int>(row(lnRow)))));
}

void ClaSpread::RowHeight(long lnRow, double lnHeight) { grid().setRowHeight(static_cast<int>(row(lnRow)), lnHeight); }

// -4 leaves a direction out: (3, -4) asks about column 3 and (-4, 5) about row 5. -2 is resolved
// here rather than by col() and row().
bool ClaSpread::CellHidden(long lnCol, long lnRow) {
    forms::Grid& g = grid();
    bool result = false;
    if (lnCol != -4) {
        g.setCol(static_cast<int>(lnCol == -2 ? g.ActiveCol() : lnCol));
        result = g.ColHidden();
    }
    if (lnRow != -4) {
        g.setRow(static_cast<int>(lnRow == -2 ? g.ActiveRow() : lnRow));
        result = g.RowHidden();
    }
    return result;
}

// Takes -4 and -2 as the reader does. With hiddenActive_ on, hiding also moves the active cell to
// a visible column or row; StartObject turns that off.
void ClaSpread::CellHidden(long lnCol, long lnRow, bool bHidden) {
    forms::Grid& g = grid();
    if (lnCol != -4) {
        long x = lnCol == -2 ? g.ActiveCol() : lnCol;
        g.setCol(static_cast<int>(x));
        g.setColHidden(bHidden);
        if (bHidden && hiddenActive_) {
            // The column is already hidden here, so the search passes over it. It looks to the
            // right first, then from the last column back to 0. With 6 columns, hiding 5 while 6
            // is hidden tries 5 and 6, then 6, 5 and 4, and stops at 4. If nothing visible is
            // found, the active cell stays.
            long found = -1;
            for (long i = x; i <= g.MaxCols() && found < 0; ++i)
                if (!g.colHidden(static_cast<int>(i))) found = i;
            for (long i = g.MaxCols(); i >= 0 && found < 0; --i)
                if (!g.colHidden(static_cast<int>(i))) found = i;
            if (found >= 0) {
                address(found, g.ActiveRow());
                g.Action(forms::ActionActiveCell);
            }
        }
    }
    if (lnRow != -4) {
        long y = lnRow == -2 ? g.ActiveRow() : lnRow;
        g.setRow(static_cast<int>(y));
        g.setRowHidden(bHidden);
        if (bHidden && hiddenActive_) {
            long found = -1;
            for (long i = y; i <= g.MaxRows() && found < 0; ++i)
                if (!g.rowHidden(static_cast<int>(i))) found = i;
            for (long i = g.MaxRows(); i >= 0 && found < 0; --i)
                if (!g.rowHidden(static_cast<int>(i))) found = i;
            if (found >= 0) {
                address(g.ActiveCol(), found);
                g.Action(forms::ActionActiveCell);
            }
        }
    }
}

// ------------------------------------------------------------------ borders and type settings

void ClaSpread::CellBorderColor(long lnCol, long lnRow, long lnColor) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    // The action applies the border settings to the addressed cell, so the property must be set
    // before it runs.
    grid().setCellBorderColor(lnColor);
    grid().Action(forms::ActionSetCellBorder);
}

void ClaSpread::CellBorderType(long lnCol, long lnRow, int nType) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setCellBorderType(nType);
    grid().Action(forms::ActionSetCellBorder);
}

void ClaSpread::CellBorderStyle(long lnCol, long lnRow, int nStyle) {
    long c = col(lnCol), r = row(lnRow);
    BlockGuard guard(grid());
    address(c, r);
    grid().setCellBorderStyle(nStyle);
    grid().Action(forms::ActionSetCellBorder);
}

int ClaSpread::CellType(long lnCol, long lnRow) {
    address(lnCol, row(lnRow));
    return static_cast<int>(grid().CellType());
}

// From here to CellFloatSeparator, column and row go to the grid as given: -2 and -3 are not
// resolved. AddCellSpan uses these readers to copy a cell's settings.
int ClaSpread::CellLength(long lnCol, long lnRow) { address(lnCol, lnRow); return static_cast<int>(grid().TypeMaxEditLen()); }
void ClaSpread::CellLength(long lnCol, long lnRow, int v) { address(lnCol, lnRow); grid().setTypeMaxEditLen(v); }
int ClaSpread::CellCharSet(long lnCol, long lnRow) { address(lnCol, lnRow); return static_cast<int>(grid().TypeEditCharSet()); }
void ClaSpread::CellCharSet(long lnCol, long lnRow, int v) { address(lnCol, lnRow); grid().setTypeEditCharSet(v); }
int ClaSpread::CellCharCase(long lnCol, long lnRow) { address(lnCol, lnRow); return static_cast<int>(grid().TypeEditCharCase()); }
void ClaSpread::CellCharCase(long lnCol, long lnRow, int v) { address(lnCol, lnRow); grid().setTypeEditCharCase(v); }
bool ClaSpread::CellMultiLine(long lnCol, long lnRow) { address(lnCol, lnRow); return grid().TypeEditMultiLine(); }
void ClaSpread::CellMultiLine(long lnCol, long lnRow, bool v) { address(lnCol, lnRow); grid().setTypeEditMultiLine(v); }
std::string ClaSpread::CellFloatMax(long lnCol, long lnRow) { address(lnCol, lnRow); return numberText(grid().TypeFloatMax()); }
void ClaSpread::CellFloatMax(long lnCol, long lnRow, const std::string& v) {
    address(lnCol, lnRow);
    // A text that does not parse as a number sets the limit to 0.
    grid().setTypeFloatMax(forms::NumberFormat::parse(v).value_or(0));
}
std::string ClaSpread::CellFloatMin(long lnCol, long lnRow) { address(lnCol, lnRow); return numberText(grid().TypeFloatMin()); }
void ClaSpread::CellFloatMin(long lnCol, long lnRow, const std::string& v) {
    address(lnCol, lnRow);
    grid().setTypeFloatMin(forms::NumberFormat::parse(v).value_or(0));
}
int ClaSpread::CellFloatPlaces(long lnCol, long lnRow) { address(lnCol, lnRow); return static_cast<int>(grid().TypeFloatDecimalPlaces()); }
void ClaSpread::CellFloatPlaces(long lnCol, long lnRow, int v) { address(lnCol, lnRow); grid().setTypeFloatDecimalPlaces(v); }
bool ClaSpread::CellFloatMoney(long lnCol, long lnRow) { address(lnCol, lnRow); return grid().TypeFloatMoney(); }
void ClaSpread::CellFloatMoney(long lnCol, long lnRow, bool v) { address(lnCol, lnRow); grid().setTypeFloatMoney(v); }
bool ClaSpread::CellFloatSeparator(long lnCol, long lnRow) { address(lnCol, lnRow); return grid().TypeFloatSeparator(); }
void ClaSpread::CellFloatSeparator(long lnCol, long lnRow, bool v) { address(lnCol, lnRow); grid().setTypeFloatSeparator(v); }

// ------------------------------------------------------------------ cell types

namespace {
// The SetupCellType members resolve -3 alone. -1 passes through, so the grid receives it as a
// whole row or column.
long last(long v, long max) { return v == -3 ? max : v; }
}  // namespace

void ClaSpread::SetupCellTypeEdit(long lnCol, long lnRow, int nAlign, int nLength, int nCharSet, int nCase,
                                  bool bMultiLine) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeEditMultiLine(bMultiLine);
    g.setTypeEditPassword(false);
    g.setTypeEditCharCase(nCase);
    g.setTypeEditCharSet(nCharSet);
    g.setTypeMaxEditLen(nLength);
    g.setTypeHAlign(nAlign);
}

void ClaSpread::SetupCellTypeEditUni(long lnCol, long lnRow, int nAlign, int nLength, int nCharSet, int nCase,
                                     bool bMultiLine) {
    SetupCellTypeEdit(lnCol, lnRow, nAlign, nLength, nCharSet == 6 ? 0 : nCharSet, nCase, bMultiLine);
}

void ClaSpread::SetupCellTypeFloat(long lnCol, long lnRow, int nAlign, const std::string& szMax,
                                   const std::string& szMin, int nPlaces, bool bMoney, bool bSeparator) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeFloat);
    // The characters are given as ASCII codes: 44 is the comma, 92 the backslash, which Japanese
    // fonts show as a yen sign, and 46 the period.
    g.setTypeFloatSepChar(44);
    g.setTypeFloatCurrencyChar(92);
    g.setTypeFloatDecimalChar(46);
    g.setTypeFloatDecimalPlaces(nPlaces);
    g.setTypeFloatMax(forms::NumberFormat::parse(szMax).value_or(0));
    g.setTypeFloatMin(forms::NumberFormat::parse(szMin).value_or(0));
    g.setTypeFloatMoney(bMoney);
    g.setTypeFloatSeparator(bSeparator);
    g.setTypeHAlign(nAlign);
}

void ClaSpread::SetupCellTypeCheck(long lnCol, long lnRow, bool bCenter, const std::string& szText) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeCheckBox);
    g.setTypeCheckCenter(bCenter);
    g.setTypeCheckText(szText);
    // Picture 0 is the unchecked state, 1 the checked one. LoadChkPicture must have stored the
    // names before this call; loading them later does not change cells already set up.
    if (!checkOff_.empty()) g.setTypeCheckPicture(0, checkOff_);
    if (!checkOn_.empty()) g.setTypeCheckPicture(1, checkOn_);
}

void ClaSpread::SetupCellTypeDate(long lnCol, long lnRow, int nAlign, bool bCentury, int nFormat,
                                  const std::string& szSeparator) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeDate);
    g.setTypeDateCentury(bCentury);
    g.setTypeDateFormat(nFormat);
    g.setTypeDateMax("20871231");
    g.setTypeDateMin("18120729");
    // Only the first byte of the text is kept, or 0 for an empty one. The CellValue writer reads
    // it back to split packed digits.
    g.setTypeDateSeparator(charCode(szSeparator) & 0xFF);
    g.setTypeHAlign(nAlign);
}

void ClaSpread::SetupCellTypeTime(long lnCol, long lnRow, int nAlign, int nFormat, const std::string& szSeparator) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeTime);
    g.setTypeTime24Hour(nFormat);
    g.setTypeTimeSeparator(charCode(szSeparator) & 0xFF);
    g.setTypeHAlign(nAlign);
}

void ClaSpread::SetupCellTypeButton(long lnCol, long lnRow, bool bCenter, const std::string& szText) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    {
        BlockGuard guard(g);
        address(c, r);
        g.setCellType(forms::CellTypeButton);
        g.setTypeCheckCenter(bCenter);
    }
    // The caption is written after the guard has put BlockMode back, so it follows the screen's
    // own mode.
    g.setTypeButtonText(szText);
}

void ClaSpread::SetupCellTypeComboBox(long lnCol, long lnRow, bool bEdit) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeComboBox);
    // The choices are supplied separately, through CellCboData.
    g.setTypeComboBoxEditable(bEdit);
}

void ClaSpread::SetupCellTypeLabel(long lnCol, long lnRow, const std::string& szText, bool bWordWrap, int nHAlign,
                                   int nVAlign, bool bShadow) {
    forms::Grid& g = grid();
    long c = last(lnCol, g.MaxCols()), r = last(lnRow, g.MaxRows());
    BlockGuard guard(g);
    address(c, r);
    g.setCellType(forms::CellTypeStaticText);
    g.setTypeTextWordWrap(bWordWrap);
    g.setTypeHAlign(nHAlign);
    g.setTypeVAlign(nVAlign);
    g.setText(szText);
    g.setTypeTextShadow(bShadow);
}

void ClaSpread::SetupCellMaxWidth(long lnCol, long lnRow, double dWidth) {
    forms::Grid& g = grid();
    long c = col(lnCol);
    address(c, lnRow);
    // -1 fits the column to the addressed cell's text and can only widen it: from width 10, a text
    // of 14 gives 14 and a text of 8 changes nothing. A width given outright is set even if it is
    // narrower.
    if (dWidth == -1) {
        dWidth = g.MaxTextCellWidth();
        if (dWidth <= g.ColWidth(static_cast<int>(c))) return;
    }
    g.setColWidth(static_cast<int>(c), dWidth);
}

std::string ClaSpread::CellNoteText(long lnCol, long lnRow) {
    forms::Grid& g = grid();
    address(last(lnCol, g.MaxCols()), last(lnRow, g.MaxRows()));
    return g.CellNote();
}

void ClaSpread::CellNoteText(long lnCol, long lnRow, const std::string& szCellNoteText) {
    forms::Grid& g = grid();
    address(last(lnCol, g.MaxCols()), last(lnRow, g.MaxRows()));
    g.setCellNote(szCellNoteText);
}

// Before joining the cells, gives those the span will cover the settings of its top left cell.
// This is done for edit and float cells only; with other types the covered cells keep theirs. A
// span 3 wide and 2 high from (2, 3) covers columns 2 to 4 in rows 3 and 4, so five cells are set
// up besides the first.
void ClaSpread::AddCellSpan(long c0, long r0, long w, long h) {
    int type = CellType(c0, r0);
    if (type == forms::CellTypeEdit || type == forms::CellTypeFloat) {
        int align = CellHAlign(c0, r0);
        int length = CellLength(c0, r0), charSet = CellCharSet(c0, r0), charCase = CellCharCase(c0, r0);
        bool multi = CellMultiLine(c0, r0);
        std::string mx = CellFloatMax(c0, r0), mn = CellFloatMin(c0, r0);
        int places = CellFloatPlaces(c0, r0);
        bool money = CellFloatMoney(c0, r0), sep = CellFloatSeparator(c0, r0);
        for (long c = c0; c < c0 + w; ++c)
            for (long r = r0; r < r0 + h; ++r) {
                if (c == c0 && r == r0) continue;
                if (type == forms::CellTypeEdit) SetupCellTypeEdit(c, r, align, length, charSet, charCase, multi);
                else SetupCellTypeFloat(c, r, align, mx, mn, places, money, sep);
            }
    }
    grid().AddCellSpan(static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(w), static_cast<int>(h));
}

// ------------------------------------------------------------------ Enter

void ClaSpread::GetNextColRow(long c, long r, long& nc, long& nr, bool bCellLock, int dir) {
    // Works out where Enter leads and leaves the move itself to the caller. Directions 1 to 4 are
    // up, down, left and right, and give back the start cell when nothing suitable lies that way.
    // Direction 5 runs along the row and on into the next. With bCellLock off the neighbour is
    // taken as it is; with it on, cells are tried one after another.
    forms::Grid& g = grid();
    nc = c;
    nr = r;
    // -1 stands for the direction the grid itself has set for Enter.
    if (dir == -1) dir = g.EditEnterAction();
    // Each test addresses the cell it tries, so the grid's Col and Row end on the last one tried,
    // not on the start cell.
    auto enterable = [&](long cc, long rr) {
        return !CellLock(cc, rr) && CellType(cc, rr) != forms::CellTypeStaticText && !CellHidden(cc, rr);
    };
    long maxC = g.MaxCols(), maxR = g.MaxRows();
    switch (dir) {
    case 1:
        if (r <= 1) return;
        if (!bCellLock) { nr = r - 1; return; }
        for (long i = r - 1; i >= 1; --i)
            if (enterable(c, i)) { nr = i; return; }
        return;
    case 2:
        if (r >= maxR) return;
        if (!bCellLock) { nr = r + 1; return; }
        for (long i = r + 1; i <= maxR; ++i)
            if (enterable(c, i)) { nr = i; return; }
        return;
    case 3:
        if (c <= 1) return;
        if (!bCellLock) { nc = c - 1; return; }
        for (long i = c - 1; i >= 1; --i)
            if (enterable(i, r)) { nc = i; return; }
        return;
    case 4:
        if (c >= maxC) return;
        if (!bCellLock) { nc = c + 1; return; }
        for (long i = c + 1; i <= maxC; ++i)
            if (enterable(i, r)) { nc = i; return; }
        return;
    case 5:
        if (c >= maxC && r >= maxR) return;
        if (!bCellLock) {
            // At the end of a row the next cell is the first of the next row.
            if (c < maxC) nc = c + 1;
            else { nc = 1; nr = r + 1; }
            return;
        }
        // The starting row is searched from the column after c, later rows from column 1. With 4
        // columns and a start at column 4 of row 2, the first pass is empty and the search goes on
        // at column 1 of row 3.
        for (long rr = r; rr <= maxR; ++rr) {
            nr = rr;
            for (long cc = (rr == r ? c + 1 : 1); cc <= maxC; ++cc)
                if (enterable(cc, rr)) { nc = cc; return; }
        }
        return;
    default:
        return;
    }
}

// ------------------------------------------------------------------ pictures and layout

bool ClaSpread::LoadChkPicture(const std::string& on, const std::string& off, bool bLoadRes) {
    // Stores just the name, and only if it is one of the two resource names or the UTF-8 path of
    // an existing file. A rejected name leaves the earlier one in place.
    auto load = [&](const std::string& name, std::string& into) {
        bool ok = bLoadRes ? (name == "BMP_CHECK_ON" || name == "BMP_CHECK_OFF")
                           : std::filesystem::is_regular_file(std::filesystem::u8path(name));
        if (ok) into = name;
        return ok;
    };
    // Both calls are made before the results are combined; written directly with &&, a rejected
    // first name would keep the second from being stored.
    bool a = load(on, checkOn_);
    bool b = load(off, checkOff_);
    return a && b;
}

void ClaSpread::ClearChkPicture() {
    checkOn_.clear();
    checkOff_.clear();
}

void ClaSpread::SaveColumns(const std::string& section, const std::string& prefix) {
    // With no grid bound, grid() raises here, before the save routine is called.
    ColumnsOf cols(grid());
    KELMAR::SaveGridColumns(cols, section, prefix);
}

bool ClaSpread::RestoreColumns(const std::string& section, const std::string& prefix) {
    ColumnsOf cols(grid());
    return KELMAR::RestoreGridColumns(cols, section, prefix);
}

}  // namespace core
