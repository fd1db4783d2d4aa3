// The allocation-method sheet (配分法, Qv_SO_T01_SAR) as data: its 49-row grid layout, the values a
// case keeps in it, and its arithmetic as functions over those values, so the screen, the store, the
// backup record and the tests compute one sheet the same way.
//
//   cases::allocation::Sheet s;
//   cases::allocation::ClearSheet(s);
//   s.setNumber(3, 39, 105000000);          // column 3, row 39
//   cases::allocation::CalcSheet(s, eras);  // every derived row, then the remark text
//
// Cells are addressed (column, row) as on the grid: column 3 holds the value of a row, [n] below
// is the value of row n. Number cells hold plain decimal texts ("" counts as 0).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cases::allocation {

inline constexpr int kRows = 49;
inline constexpr int kCols = 8;

// Grid cell types (the grid's own codes).
inline constexpr int kEdit = 1;
inline constexpr int kLabel = 5;
inline constexpr int kButton = 7;
inline constexpr int kCombo = 8;
inline constexpr int kNumber = 13;

// The type of cell (col, row) of the sheet's grid; kLabel outside the grid.
int CellType(int col, int row);
// The items of a selection cell (empty for other cells).
const std::vector<std::string>& ComboItems(int col, int row);
// The text a label or button cell shows when the sheet is built (titles, units, notes).
std::string InitialText(int col, int row);

// The sheet's two formula kinds.
enum class Formula { First, Second };  // 配分法【第一式】 (from the land side), 【第二式】 (from the total)

// Western year before era year 1 of an era name; 0 for an unknown or empty era.
using EraBase = std::function<int(const std::string& era)>;

struct Sheet {
    // cells[col][row] for col 1..8, row 1..49.
    std::array<std::array<std::string, kRows + 1>, kCols + 1> cells;  // strings start empty (no braces: clang 14 fails on the nested initializer)
    Formula formula = Formula::First;
    std::string remark;                 // ImText1(2), その他特記事項
    // The lines the sheet last wrote into the remark (with the line break it put before them), as
    // they stand there; everything else the remark holds is the user's. Not stored: a loaded sheet
    // finds them again (RecogniseRemarkLines).
    std::string remarkLines;
    std::string digits = "整数";        // Combo2(0) 現価率桁数
    std::string unit = "百万円";        // Combo2(1) 金額単位
    int option = -1;                    // Option1: 0 なし, 1 上書き, 2 追加, -1 none chosen
    int check = 1;                      // Check1(0) アンケート回答を記載
    bool activated = false;             // the present-value rates wait for the first showing

    std::string& at(int col, int row) { return cells[col][row]; }
    const std::string& at(int col, int row) const { return cells[col][row]; }
    // Column 3 of the row (or another column) as a number; a text that reads as none is 0.
    double number(int row, int col = 3) const;
    void setNumber(int col, int row, double v);
    // Incidental-cost rows of the formula: share A (41 or 43) and present-value rate B (42 or 44).
    int rowA() const { return formula == Formula::First ? 41 : 43; }
    int rowB() const { return formula == Formula::First ? 42 : 44; }
    // Decimals of the present-value rates: 1 under "小数点1桁", else 0.
    int rateDecimals() const { return digits == "小数点1桁" ? 1 : 0; }
};

// Caption of the formula kind ("配分法【第一式】" / "配分法【第二式】") and the note of row 45.
std::string FormulaCaption(Formula f);
std::string Row45Note(Formula f);
// Rows hidden under the formula: the other kind's two incidental-cost rows.
bool RowHidden(const Sheet& s, int row);

// A number as the sheet writes it into a cell: no grouping, no trailing zeros.
std::string NumberText(double v);

// ClearData without the stored defaults: every cell but labels, buttons and column 8 empty, then
// the defaults (tax 10, the selections, the remark empty, the box ticked, "整数", "百万円").
void ClearSheet(Sheet& s);

// The cells a changed cell fills before the recomputation (the grid's change event). Answers
// false when the change needs no recomputation (the memo column).
bool CellChanged(Sheet& s, int col, int row);

// Whole months from the first day of one era month to another's, over 12, rounded half up.
int ElapsedYears(int buildYear, int buildMonth, int contractYear, int contractMonth);
// The Western year of an era date; 0 when the era is empty or unknown.
int WesternYear(const EraBase& eras, const std::string& era, double year);
// The elapsed years from the build date (row 16) to the contract date (row 17); none while either
// lacks its era or its year, since a date not entered gives no age.
std::optional<int> SheetElapsedYears(const Sheet& s, const EraBase& eras);

// CalcGenkaRitsu: the present-value rates (rows 27-31 and 33) for the elapsed years; the sheet
// runs it only once it has been shown. Without elapsed years the rates that take them stay blank.
void CalcGenkaRitsu(Sheet& s, std::optional<double> years);
// CalcSheet: every derived row in order, each written at once as it shows, then the remark text.
void CalcSheet(Sheet& s, const EraBase& eras);
// MakeTokkiText: the remark's lines of the figures as they stand (ImText1(2)). They take the place of
// the lines the sheet wrote before, where the remark still holds them as written (a line break
// of one form, CR LF or LF alone, standing for the other), else they follow
// the remark; "なし" takes them out. What the user typed in the remark stays as typed.
void MakeTokkiText(Sheet& s);
// After a stored sheet is loaded: the remark's lines the sheet would write for its figures, where
// the remark holds them, are taken as the sheet's own; all else there is the user's.
void RecogniseRemarkLines(Sheet& s);
// An amount in the remark's unit ("百万円", "千円", "１円"), before the full-width conversion.
std::string RemarkAmount(double amount, const std::string& unit);

// The prices the card hands to the sheet (the button of row 3): 土地, 土地単価, 建物, その他, 総額.
struct CardPrices {
    double land = 0, landUnit = 0, building = 0, other = 0, total = 0;
};
void TakeCardPrices(Sheet& s, const CardPrices& p);

// What the sheet hands back to the card (PUT_KAN), and which of it the sheet worked out: a result
// is worked out when what it is worked out of was entered and its cell holds a figure (the total
// [9] for [39] and the land; for the other items also the other items [7] or the incidental share
// [A]; the replacement cost [13] for the building, the areas for the unit prices). A result not
// worked out is no price: it never replaces one on the card.
struct SheetResult {
    double building = 0;      // [34]
    double buildingUnit = 0;  // [36]
    double land = 0;          // [45]
    double landUnit = 0;      // [46]
    double other = 0;         // [48]
    double total = 0;         // [39]
    bool buildingWorked = false, buildingUnitWorked = false, landWorked = false, landUnitWorked = false,
         otherWorked = false, totalWorked = false;
};
SheetResult Results(const Sheet& s);

// The calculation-condition keys of the sheet's selection cells (row titles), in grid order, for
// the rows the formula shows: (col, row, key).
struct OptionCell {
    int col, row;
    std::string key;
};
std::vector<OptionCell> OptionCells(const Sheet& s);

// ---- the allocation master's worked example (one column group of Qv_SO_T01_HAI) ----

inline constexpr int kMasterRows = 38;
inline constexpr int kMasterGroups = 10;

// One group: value[r] for rows 1..38 (row 1 the structure name in `structure`), era/year/month of
// the build (row 5) and contract (row 6) dates.
struct MasterGroup {
    std::string structure;
    std::array<double, kMasterRows + 1> value{};
    std::string buildEra, contractEra;
    double buildYear = 0, buildMonth = 0, contractYear = 0, contractMonth = 0;
};
// The master's rows kept in the template file: (row, key title).
struct MasterRow {
    int row;
    const char* key;
};
const std::vector<MasterRow>& MasterKeptRows();
// CalcGenkaRitsu of the master: one group's whole-number rates (rows 16-20 and 22).
void CalcGenkaRitsu(MasterGroup& g, double years);
// CalcMaster of one group; `sameAsBuilding` is the row-36 selection "建物現価率と同じ" (it may turn
// to "手入力" as the sheet's does). Rates are whole numbers.
void CalcMasterGroup(MasterGroup& g, std::string& option36, const EraBase& eras);

}  // namespace cases::allocation
