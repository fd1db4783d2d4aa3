// Grid: the spreadsheet control as a plain object. It offers the way the screens' steps drive it
// - choose a cell, row, column or the sheet with Col/Row (-1 = all), read or write a
// property, start an operation with Action - and direct cell access. Screens normally drive
// it through core/grid's ClaSpread. The Qt view is a table view over this object.
//
// Properties are kept per cell, per row, per column and for the sheet; a read takes the most
// recently written of the four, so a column set up after a cell wins (screens set up columns last).
// Rows beyond MaxRows keep no data; growing the sheet gives rows with the column settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/figure_words.h"

namespace forms {

// Cell type codes (the control's CellType values).
enum CellTypeCode : int {
    CellTypeDate = 0,
    CellTypeEdit = 1,
    CellTypeFloat = 2,
    CellTypeInteger = 3,
    CellTypeStaticText = 5,
    CellTypeTime = 6,
    CellTypeButton = 7,
    CellTypeComboBox = 8,
    CellTypeCheckBox = 10,
    CellTypeNumber = 13,
    CellTypePercent = 14,
};

// Action codes the program uses.
enum GridAction : int {
    ActionActiveCell = 0,
    ActionGotoCell = 1,
    ActionSelectBlock = 2,
    ActionClear = 3,
    ActionDeleteCol = 4,
    ActionDeleteRow = 5,
    ActionInsertCol = 6,
    ActionInsertRow = 7,
    ActionClearText = 11,
    ActionDeselectBlock = 13,
    ActionSetCellBorder = 16,
    ActionCopyRange = 19,
    ActionClipboardCopy = 22,
    ActionClipboardPaste = 24,
};

// Per-cell properties.
enum class CellProp : std::uint8_t {
    CellType, Lock, ForeColor, BackColor, HAlign, VAlign, FontBold,
    BorderColor, BorderType, BorderStyle, Note,
    EditCharCase, EditCharSet, EditMultiLine, EditPassword, MaxEditLen, MaxEditLenChars,
    FloatCurrencyChar, FloatDecimalChar, FloatDecimalPlaces, FloatMax, FloatMin, FloatMoney,
    FloatSeparator, FloatSepChar,
    DateCentury, DateFormat, DateMax, DateMin, DateSeparator,
    Time24Hour, TimeSeparator,
    CheckCenter, CheckText, CheckPictureOff, CheckPictureOn,
    ButtonColor, ButtonTextColor, ButtonText,
    ComboList, ComboEditable,
    TextShadow, TextWordWrap,
    Count
};
using PropValue = std::variant<long, double, std::string>;

struct CellSpan {
    int col, row, cols, rows;
};

class Grid : public Control {
public:
    Grid(Form& form, std::string name, int index = -1);
    ~Grid() override;
    const char* typeName() const override { return "fpSpread"; }

    // --- sheet ---
    int MaxCols() const { return maxCols_; }
    int MaxRows() const { return maxRows_; }
    void setMaxCols(int n);
    void setMaxRows(int n);
    // Gives every row room for all columns at once, so that filling a large sheet does not grow
    // each row cell by cell. Shows and keeps nothing new: an unwritten cell still reads as empty.
    void reserveCells();
    // The same for one row, for a row whose cells are written in no particular order.
    void reserveCells(int row);
    // The last row holding any value (0 when none).
    int DataRowCnt() const;
    int ActiveCol() const { return activeCol_; }
    int ActiveRow() const { return activeRow_; }
    // Moves the active cell from code (no events).
    void setActiveCell(int col, int row);

    // --- addressing by Col / Row ---
    int Col() const { return col_; }
    int Row() const { return row_; }
    int Col2() const { return col2_; }
    int Row2() const { return row2_; }
    void setCol(int c) { col_ = c; }
    void setRow(int r) { row_ = r; }
    void setCol2(int c) { col2_ = c; }
    void setRow2(int r) { row2_ = r; }
    int DestCol() const { return destCol_; }
    int DestRow() const { return destRow_; }
    void setDestCol(int c) { destCol_ = c; }
    void setDestRow(int r) { destRow_ = r; }
    // With BlockMode the property writes apply to Col..Col2 x Row..Row2.
    bool BlockMode() const { return blockMode_; }
    void setBlockMode(bool on) { blockMode_ = on; }
    // Starts an operation (GridAction); unknown codes throw std::invalid_argument.
    void Action(int code);

    // --- properties of the addressed cell / row (Col -1) / column (Row -1) / sheet ---
    PropValue prop(CellProp p) const;
    void setProp(CellProp p, PropValue v);
    long propLong(CellProp p) const;
    double propDouble(CellProp p) const;
    std::string propText(CellProp p) const;

#define MEROVIN_GRID_LONG(Name, Id) \
    long Name() const { return propLong(CellProp::Id); } \
    void set##Name(long v) { setProp(CellProp::Id, v); }
#define MEROVIN_GRID_BOOL(Name, Id) \
    bool Name() const { return propLong(CellProp::Id) != 0; } \
    void set##Name(bool v) { setProp(CellProp::Id, v ? 1L : 0L); }
#define MEROVIN_GRID_DOUBLE(Name, Id) \
    double Name() const { return propDouble(CellProp::Id); } \
    void set##Name(double v) { setProp(CellProp::Id, v); }
#define MEROVIN_GRID_TEXT(Name, Id) \
    std::string Name() const { return propText(CellProp::Id); } \
    void set##Name(std::string v) { setProp(CellProp::Id, std::move(v)); }
    MEROVIN_GRID_LONG(CellType, CellType)
    MEROVIN_GRID_BOOL(Lock, Lock)
    MEROVIN_GRID_LONG(ForeColor, ForeColor)
    MEROVIN_GRID_LONG(BackColor, BackColor)
    MEROVIN_GRID_LONG(TypeHAlign, HAlign)
    MEROVIN_GRID_LONG(TypeVAlign, VAlign)
    MEROVIN_GRID_BOOL(FontBold, FontBold)
    MEROVIN_GRID_LONG(CellBorderColor, BorderColor)
    MEROVIN_GRID_LONG(CellBorderType, BorderType)
    MEROVIN_GRID_LONG(CellBorderStyle, BorderStyle)
    MEROVIN_GRID_TEXT(CellNote, Note)
    MEROVIN_GRID_LONG(TypeEditCharCase, EditCharCase)
    MEROVIN_GRID_LONG(TypeEditCharSet, EditCharSet)
    MEROVIN_GRID_BOOL(TypeEditMultiLine, EditMultiLine)
    MEROVIN_GRID_BOOL(TypeEditPassword, EditPassword)
    MEROVIN_GRID_LONG(TypeMaxEditLen, MaxEditLen)
    // The edit length counts characters rather than Shift-JIS bytes (as the stored field does).
    MEROVIN_GRID_BOOL(TypeMaxEditLenChars, MaxEditLenChars)
    MEROVIN_GRID_LONG(TypeFloatCurrencyChar, FloatCurrencyChar)
    MEROVIN_GRID_LONG(TypeFloatDecimalChar, FloatDecimalChar)
    MEROVIN_GRID_LONG(TypeFloatDecimalPlaces, FloatDecimalPlaces)
    MEROVIN_GRID_DOUBLE(TypeFloatMax, FloatMax)
    MEROVIN_GRID_DOUBLE(TypeFloatMin, FloatMin)
    MEROVIN_GRID_BOOL(TypeFloatMoney, FloatMoney)
    MEROVIN_GRID_BOOL(TypeFloatSeparator, FloatSeparator)
    MEROVIN_GRID_LONG(TypeFloatSepChar, FloatSepChar)
    MEROVIN_GRID_BOOL(TypeDateCentury, DateCentury)
    MEROVIN_GRID_LONG(TypeDateFormat, DateFormat)
    MEROVIN_GRID_TEXT(TypeDateMax, DateMax)
    MEROVIN_GRID_TEXT(TypeDateMin, DateMin)
    MEROVIN_GRID_LONG(TypeDateSeparator, DateSeparator)
    MEROVIN_GRID_LONG(TypeTime24Hour, Time24Hour)
    MEROVIN_GRID_LONG(TypeTimeSeparator, TimeSeparator)
    MEROVIN_GRID_BOOL(TypeCheckCenter, CheckCenter)
    MEROVIN_GRID_TEXT(TypeCheckText, CheckText)
    MEROVIN_GRID_LONG(TypeButtonColor, ButtonColor)
    MEROVIN_GRID_LONG(TypeButtonTextColor, ButtonTextColor)
    MEROVIN_GRID_TEXT(TypeButtonText, ButtonText)
    MEROVIN_GRID_TEXT(TypeComboBoxList, ComboList)
    MEROVIN_GRID_BOOL(TypeComboBoxEditable, ComboEditable)
    MEROVIN_GRID_BOOL(TypeTextShadow, TextShadow)
    MEROVIN_GRID_BOOL(TypeTextWordWrap, TextWordWrap)
#undef MEROVIN_GRID_LONG
#undef MEROVIN_GRID_BOOL
#undef MEROVIN_GRID_DOUBLE
#undef MEROVIN_GRID_TEXT
    // Check-box pictures (0 = empty box, 1 = ticked): a picture name or file; empty = the grid's own.
    std::string TypeCheckPicture(int index) const;
    void setTypeCheckPicture(int index, std::string picture);

    // Text and Value of the addressed cell (Text writes also apply to -1 ranges).
    std::string Text() const;
    void setText(const std::string& text);
    std::string Value() const;
    void setValue(const std::string& value);
    // Combo cells: items and selection of the addressed cell.
    int TypeComboBoxCount() const;
    int TypeComboBoxCurSel() const;
    void setTypeComboBoxCurSel(int index);
    int TypeComboBoxIndex() const { return comboIndex_; }
    void setTypeComboBoxIndex(int i) { comboIndex_ = i; }
    std::string TypeComboBoxString() const;
    // Hidden state of column Col / row Row.
    bool ColHidden() const;
    void setColHidden(bool on);
    bool RowHidden() const;
    void setRowHidden(bool on);
    // Width the text of (Col, Row) needs, in column-width units.
    double MaxTextCellWidth() const;

    // --- direct access ---
    // Counters a caller that keeps cells beside the grid compares: the values grow with every value
    // written, the styles with every property set; both with every change of rows or columns.
    // While one is unchanged, what was read of that kind is still what the grid holds.
    std::uint64_t valueChangeCount() const;
    std::uint64_t styleChangeCount() const;
    // The value as the cell stores it (nullptr: none stored), without GetText's reading of an
    // empty check box as "0": for a caller that knows the cell's type.
    const std::string* storedValue(int col, int row) const;
    std::string GetText(int col, int row) const;
    // Whether the cell's value is the user's own: typed, pasted, ticked or chosen there, or set
    // within a UsersChoice (Control::typedOrChosen, cell by cell).
    bool cellTypedOrChosen(int col, int row) const;
    void setCellTypedOrChosen(int col, int row, bool on);
    void SetText(int col, int row, const std::string& text);
    void SetText(int col, int row, std::string&& text);  // the text kept as it is where the cell keeps it so
    // How a cell turns a text into what it holds, for callers that compute over a copy of many
    // cells and write back once: the cell type and, for numbers, the decimal places.
    struct TextRule {
        long type = 0;
        int places = 0;
    };
    TextRule textRule(int col, int row) const;
    // The text a cell of that rule holds after SetText (combo boxes aside: SetText also checks
    // their list).
    static std::string normaliseAs(long type, int places, const std::string& text);
    static std::string normaliseAs(const TextRule& rule, const std::string& text) {
        return normaliseAs(rule.type, rule.places, text);
    }
    PropValue cellProp(int col, int row, CellProp p) const;
    long cellLong(int col, int row, CellProp p) const;
    void setCellProp(int col, int row, CellProp p, PropValue v);
    int cellType(int col, int row) const { return static_cast<int>(cellLong(col, row, CellProp::CellType)); }
    // The combo items of a cell (TypeComboBoxList split at tabs).
    std::vector<std::string> comboItems(int col, int row) const;
    int comboSel(int col, int row) const;
    void setComboSel(int col, int row, int index);
    // The text a cell shows (formatted numbers, combo text, check state as "1"/"0").
    std::string displayText(int col, int row) const;

    double ColWidth(int col) const;
    void setColWidth(int col, double width);
    double RowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool colHidden(int col) const;
    void setColHiddenAt(int col, bool on);
    bool rowHidden(int row) const;
    void setRowHiddenAt(int row, bool on);

    void AddCellSpan(int col, int row, int cols, int rows);
    const std::vector<CellSpan>& spans() const { return spans_; }
    // The span covering a cell, or nullptr.
    const CellSpan* spanAt(int col, int row) const;

    // Position and size of a cell inside the grid in twips (headers included).
    void GetCellPos(int col, int row, int& x, int& y, int& width, int& height) const;
    // The cell at x, y twips inside the grid (headers included, as GetCellPos counts), as the mouse
    // events report the pointer; -1 for a column or row beyond the last. False when outside.
    bool GetCellFromScreenCoord(int& col, int& row, int x, int y) const;

    // --- behaviour ---
    // Where Enter moves in the grid: 0 none, 1 up, 2 down, 3 left, 4 right, 5 next (wrapping).
    int EditEnterAction() const { return enterAction_; }
    void setEditEnterAction(int a) { enterAction_ = a; }
    bool EditMode() const { return editMode_; }
    void setEditMode(bool on);
    bool EditModePermanent() const { return editPermanent_; }
    void setEditModePermanent(bool on) { editPermanent_ = on; notify(Prop::State); }
    // Selection of the editor in edit mode (the whole cell text when not set).
    std::string editSelText() const;
    void setEditSelText(const std::string& text);
    // 0 normal, 1 read only, 2 row mode, 3 single row selection.
    int OperationMode() const { return opMode_; }
    void setOperationMode(int m) { opMode_ = m; notify(Prop::State); }
    bool DisplayColHeaders() const { return colHeaders_; }
    void setDisplayColHeaders(bool on) { colHeaders_ = on; notify(Prop::Layout); }
    bool DisplayRowHeaders() const { return rowHeaders_; }
    void setDisplayRowHeaders(bool on) { rowHeaders_ = on; notify(Prop::Layout); }
    // Input-method state while typing in the grid (ClsIME); number grids switch it off.
    bool imeOpen() const { return imeOpen_; }
    void setImeOpen(bool on) { imeOpen_ = on; notify(Prop::State); }
    // Redraw off batches view updates; back on refreshes once.
    bool ReDraw() const { return redraw_; }
    void setReDraw(bool on);
    void Refresh() { notify(Prop::Items); }
    // Columns that stay in view at the left when the grid scrolls sideways.
    int ColsFrozen() const { return colsFrozen_; }
    void setColsFrozen(int n) { colsFrozen_ = n < 0 ? 0 : n; notify(Prop::Layout); }
    // Sorts rows first..last (whole rows: values and row settings move together), stable, on the
    // key columns in order, each ascending unless `descending` says otherwise at its position; two
    // cells that both read as numbers compare as numbers, any other pair as texts.
    // The key list stays on the grid: a sort without key columns sorts by the list of the last sort
    // with keys (none yet: the rows stay as they are).
    void sortRows(int firstRow, int lastRow, const std::vector<int>& keyCols,
                  const std::vector<bool>& descending = {});
    // The same with each key compared as its column's cell type says (the cell type of the first
    // sorted row): number cells by value, every other cell as text, even when it reads as a number.
    void sortRowsByCellType(int firstRow, int lastRow, const std::vector<int>& keyCols,
                            const std::vector<bool>& descending = {});
    const std::vector<int>& sortKeyCols() const { return sortKeyCols_; }
    const std::vector<bool>& sortKeyDescending() const { return sortKeyDown_; }

    // Alternating row colours (the control's SetOddEvenRowColor): odd and even data rows show these
    // back and text colours wherever no cell, row, column or sheet colour was written; -1 keeps the
    // style's own. They belong to the row's place, so rows sorted or inserted keep the stripes.
    void SetOddEvenRowColor(Color oddBack, Color oddFore, Color evenBack, Color evenFore);
    // Back to the style's colours on every row.
    void resetOddEvenRowColor();
    Color oddRowBackColor() const { return oddBack_; }
    Color evenRowBackColor() const { return evenBack_; }
    // The text colour of a whole row (what ForeColor writes with Col -1); it moves with the row.
    void setRowForeColor(int row, Color color);
    // The colours a cell shows: the latest written for it (cell, row, column, sheet), else its
    // row's alternating colour, else -1 (the style's).
    Color shownBackColor(int col, int row) const;
    Color shownForeColor(int col, int row) const;

    // Selected block (-1 = whole rows / whole columns).
    int SelBlockCol() const { return selCol_; }
    int SelBlockRow() const { return selRow_; }
    int SelBlockCol2() const { return selCol2_; }
    int SelBlockRow2() const { return selRow2_; }
    void setSelection(int col, int row, int col2, int row2);
    bool hasSelection() const { return selCol_ != 0 || selRow_ != 0; }
    // Whether the user selects blocks of cells here (a drag, Shift with a click or an arrow): a
    // grid in normal operation whose active cell is not kept open for typing.
    bool takesBlocks() const;
    // The user's block: from the active cell to (col, row), the active cell staying where it is.
    void extendSelection(int col, int row);

    // A cell the view should scroll into view (Action 1); the view clears it.
    bool takeScrollRequest(int& col, int& row);

    // --- events, in the control's names ---
    std::function<void(int col, int row)> onCellClick;
    std::function<void(int col, int row)> onCellDblClick;
    std::function<void(int col, int row)> onRightClick;
    std::function<void(int col, int row)> onCellChange;
    std::function<void(int col, int row, int newCol, int newRow, bool& cancel)> onLeaveCell;
    std::function<void(int col, int row, bool buttonDown)> onButtonClicked;
    std::function<void(int col, int row)> onComboSelChange;
    std::function<void(int col, int row, int mode, bool changeMade)> onEditModeChange;

    // --- user actions ---
    // Clicks a cell: LeaveCell (may cancel), the active cell moves, Click; a check cell toggles,
    // a button cell fires ButtonClicked. Header cells (0) only fire Click.
    void clickCell(int col, int row);
    // Whether a click flips the cell's tick after its Click event (an unlocked check cell of a grid
    // that takes clicks).
    bool clickToggles(int col, int row) const;
    void dblClickCell(int col, int row);
    void rightClickCell(int col, int row);
    // Types into a cell as a user would: the cell becomes active, the text is taken as the
    // cell type allows (number cells parse and round, lengths are cut), Change fires.
    // Date cells take only calendar dates inside TypeDateMin..TypeDateMax (four-digit years).
    // Answers false when the cell is locked or static, or the text was refused.
    bool typeCell(int col, int row, const std::string& text);
    // Why a text a user typed into a cell would not be kept as it stands: the message that says
    // so (beyond the cell's range, more decimals than it keeps, not a number, beyond its length),
    // empty when the cell takes it whole. typeCell still cuts and clamps; an editor asks first.
    std::string typedTextProblem(int col, int row, const std::string& text) const;
    // The words the grid shows beside a cell (forms::FigureWords): its row's label, the text cell
    // right of it, its column's heading.
    FigureWords wordsBeside(int col, int row) const;
    // A number cell whose figure is never below 0 by those words (forms::NeverBelowZero) takes no
    // figure below 0 typed, whatever its FloatMin; what code sets is never held to it.
    bool takesNothingBelowZero(int col, int row) const;
    // A grid whose headings name what its figures serve rather than what they are (the rounding
    // digits of each price column): its headings are no words of its cells.
    void setHeadingsDescribeFigures(bool on) { headingsDescribeFigures_ = on; }
    // A check typed cell texts must pass besides their cell type's limits (a month of a date, a
    // day its month has): the message says what the cell takes, empty when the text is taken or
    // the cell is none of the check's. It speaks before the cell's range, with the narrower
    // limits; typeCell refuses what it refuses. Empty texts and texts from code pass it by.
    void addCellEntryCheck(std::function<std::string(int col, int row, const std::string& text)> check) {
        cellChecks_.push_back(std::move(check));
    }
    // The check of what a cell of a date (noteDateCells) makes with the other cells of that date,
    // after the cell's own limits. A text typed into such a cell that the date alone refuses
    // (令和1年 beside 4月30日) is held without a word while the active cell moves among the cells
    // of the date, for the user may put another part right first (5月); it shows in the cell but
    // is not its value. Once the cells make a day every held part is taken as typed. Leaving the
    // date (another cell, another field, a command, closing) says what is wrong and gives the held
    // cell the keys back with its text; Escape gives it up, and a text set from code replaces it.
    void addCellWholeCheck(std::function<std::string(int col, int row, const std::string& text)> check) {
        wholeChecks_.push_back(std::move(check));
    }
    // What a cell shows: the text held for its date, else what it holds.
    std::string typedText(int col, int row) const;
    const std::string* heldText(int col, int row) const;
    // A text typed into a cell of a date: held when the date alone refuses it (true), else nothing.
    bool holdForItsDate(int col, int row, const std::string& text);
    // The cell typed anew: what it held for its date goes.
    void releaseHeld(int col, int row);
    bool holdsForTheWhole() const override { return !held_.empty(); }
    bool insistOnHeldTyping() override;
    bool giveUpHeldTyping() override;
    std::string heldTypingProblem() const override;
    void focusHeldTyping() override;
    // The cells holding from code a text longer than they take, or a choice their list does not
    // offer, as the user is told of them ("3行目の「所在」：全角60文字（…）"); empty when none.
    std::string heldBeyondWords() const override;
    void heldBeyondTold() override;
    // The cell given the keys back with its held text (insistOnHeldTyping): the view opens its
    // editor holding that text, once.
    bool takeEditRequest(int& col, int& row);
    // The cells that make one date (its era, year, month and day; a column of 0 where the date has
    // no such part), as a screen's date check names them: what takes a date in the grid.
    struct DateCellGroup {
        int eraCol = 0, eraRow = 0, yearCol = 0, yearRow = 0, monthCol = 0, monthRow = 0, dayCol = 0, dayRow = 0;
    };
    void noteDateCells(const DateCellGroup& cells) { dateCells_.push_back(cells); }
    const std::vector<DateCellGroup>& dateCells() const { return dateCells_; }
    // A cell the keyboard may move to: its row and column shown, not static text, and in a grid
    // that takes typing not locked.
    bool takesEntry(int col, int row) const;
    // Chooses an item of a combo cell: ComboSelChange and Change fire.
    bool chooseCombo(int col, int row, int index);
    // Moves the active cell as a user would (LeaveCell may cancel); false when cancelled.
    bool moveTo(int col, int row);

    // Characters no figure is written with, typed or pasted into a number cell (the view refuses
    // them before they reach the cell, which keeps what it held): a paste is said each time; a key
    // beeps, and the first of the grid says why.
    void refuseCharacters(int col, int row, const std::string& text, bool pasted);

    // Copies the rows of a block as tab-separated text, rows ending with CR LF.
    std::string blockText(int col, int row, int col2, int row2) const;
    // Writes tab/line separated text into the block starting at (col, row), clipped to the sheet.
    // A part a number cell cannot take (no figure) leaves the cell as it was, and is said.
    void pasteText(int col, int row, int col2, int row2, const std::string& text);

private:
    struct Impl;
    Impl& impl() const { return *impl_; }
    void handleKey(int keyCode, int shift, int keyAscii) override;
    std::string normalise(int col, int row, const std::string& text) const;
    // Where a key moves the active cell (1 up, 2 down, 3 left, 4 right, 5 next, 6 previous):
    // past hidden rows and columns, and past locked cells where another cell takes typing;
    // false when it stays.
    bool keyTarget(int dir, int& col, int& row) const;
    void forRange(int col, int row, const std::function<void(int, int)>& fn) const;
    Color shownColor(int col, int row, bool back) const;
    std::unique_ptr<Impl> impl_;
    // What a cell holds beyond what it takes, as told; empty when it holds none.
    std::string cellBeyondWords(int col, int row) const;
    // The cells noted holding beyond (col, row), and the values already told of.
    std::vector<std::pair<int, int>> beyond_;
    std::vector<std::pair<std::pair<int, int>, std::string>> beyondTold_;
    std::vector<std::function<std::string(int, int, const std::string&)>> cellChecks_;
    std::vector<std::function<std::string(int, int, const std::string&)>> wholeChecks_;
    std::string cellCheckProblem(int col, int row, const std::string& text) const;
    std::string wholeCheckProblem(int col, int row, const std::string& text) const;
    // typedTextProblem without the date's check.
    std::string ownTypedTextProblem(int col, int row, const std::string& text) const;
    const DateCellGroup* dateOf(int col, int row) const;
    // A text typed into a cell taken as its value (typeCell past its move), and the held parts of
    // its date that the cells now make a day with.
    bool takeTyped(int col, int row, const std::string& text);
    void retakeHeld(int col, int row);
    struct HeldCell {
        int col, row;
        std::string text;
    };
    std::vector<HeldCell> held_;
    bool retaking_ = false, insisting_ = false;
    int editCol_ = 0, editRow_ = 0;
    bool lettersTold_ = false;
    std::vector<DateCellGroup> dateCells_;
    Color oddBack_ = kDefaultColor, oddFore_ = kDefaultColor, evenBack_ = kDefaultColor, evenFore_ = kDefaultColor;
    int maxCols_ = 0;
    int maxRows_ = 0;
    int activeCol_ = 1;
    int activeRow_ = 1;
    int col_ = 1, row_ = 1, col2_ = 1, row2_ = 1, destCol_ = 1, destRow_ = 1;
    bool blockMode_ = false;
    int comboIndex_ = 0;
    int enterAction_ = 0;
    bool editMode_ = false;
    bool editPermanent_ = false;
    int opMode_ = 0;
    bool colHeaders_ = true;
    bool rowHeaders_ = true;
    bool imeOpen_ = true;
    bool redraw_ = true;
    bool headingsDescribeFigures_ = true;
    // The least figure typing takes in a cell (FloatMin, 0 where its figure is never below 0).
    double leastTyped(int col, int row) const;
    int colsFrozen_ = 0;
    std::vector<bool> sortKeyAsText_;  // keys compared as texts (sortRowsByCellType)
    int selCol_ = 0, selRow_ = 0, selCol2_ = 0, selRow2_ = 0;
    int cornerCol_ = 0, cornerRow_ = 0;  // the corner of the user's block that Shift+arrows move
    bool scrollPending_ = false;
    int scrollCol_ = 0, scrollRow_ = 0;
    std::vector<CellSpan> spans_;
    std::vector<int> sortKeyCols_;
    std::vector<bool> sortKeyDown_;
    std::string editSel_;
    bool editSelSet_ = false;
};

}  // namespace forms
