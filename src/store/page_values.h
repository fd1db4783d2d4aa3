// The generic save and load of a page's values for one standard land: the head row of 主テーブル and
// the five value tables keyed by (標準地番号, 頁番号 = control group, 値番号 = control index) and, for grid
// cells, (標準地番号, 頁番号, SS番号, 行番号, 列番号). A page builds a PageValues from its controls
// (number boxes and check boxes to `numbers`, short texts to `texts`, long prose to `memos`, grid cells
// to `gridNumbers`/`gridTexts`) and gets the same shape back when it loads.
//
// A save is one transaction: it stores every value or, on any error, none of them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dao/variant.h"

namespace dao { class Database; }

namespace store {

struct ValueKey {
    double group = 1;   // 頁番号: the control group
    double index = 0;   // 値番号: the control index
    auto operator<=>(const ValueKey&) const = default;
};

struct CellKey {
    double group = 1;   // 頁番号
    double grid = 0;    // SS番号: the grid's index in the page's grid array
    double row = 1;     // 行番号, from 1
    double col = 1;     // 列番号, from 1
    auto operator<=>(const CellKey&) const = default;
};

struct PageValues {
    std::map<std::string, dao::Variant> head;                   // page's own head fields by name
    std::map<ValueKey, std::optional<double>> numbers;          // 実数テーブル; nullopt stores Null
    std::map<ValueKey, std::optional<std::string>> texts;       // 文字テーブル
    std::map<ValueKey, std::optional<std::string>> memos;       // メモテーブル
    std::map<CellKey, std::optional<double>> gridNumbers;       // SS実数テーブル
    std::map<CellKey, std::optional<std::string>> gridTexts;    // SS文字テーブル

    // Readers' conventions: Null or missing reads as 0 / "" (KELMAR.NullToZero / NullToText).
    double number(ValueKey k, double missing = 0) const;
    std::string text(ValueKey k) const;
    std::string memo(ValueKey k) const;
    double gridNumber(CellKey k) const;
    std::string gridText(CellKey k) const;
    // Check boxes and option buttons are on exactly when the stored value is 1.
    bool checked(ValueKey k) const { return number(k) == 1; }
    bool hasNumber(ValueKey k) const { return numbers.count(k) != 0; }
};

// Leaves out of `values` each text that stands in `asShown` with the same text: a text a page
// showed as it loaded a land and the user left as it was is not written again, so a stored text
// longer than its box takes (put there by an import) stays whole. Figures are written as shown:
// the page's arithmetic works on them as its boxes hold them.
void dropUnchangedTexts(PageValues& values, const PageValues& asShown);
// The texts of `shown` whose keys `stored` holds in the same table: what a page showed of the
// texts it loaded.
PageValues shownTextsOfStored(const PageValues& shown, const PageValues& stored);

// What a load found.
struct LoadedPage {
    bool found = false;                 // false: no head row; the page clears itself
    std::string standardLandNumber;     // as stored, trailing blanks removed
    std::optional<double> sequenceNumber;  // 整理番号 where the page has it (Null stays empty)
    PageValues values;                  // head holds every field of 主テーブル beyond the skeleton
};

// Saves the values of one land on an open page database. A blank number does nothing and returns
// false. The head row is upserted (標準地番号 and the given head fields; 整理番号 is never set), then
// every value row (upsert on IDX1); rows the page does not pass are left as they are.
// `numberNewHeadRow` (the workbook import) gives a head row it adds 整理番号 = the largest one + 1
// (1 in an empty table); page windows leave it empty.
bool savePage(dao::Database& db, const std::string& standardLandNumber, const PageValues& values,
              bool numberNewHeadRow = false);

// Saves several lands in one transaction: every land's values or, on any error, none of them (a run
// over all lands of a page). Blank numbers are skipped.
void savePages(dao::Database& db, const std::map<std::string, PageValues>& lands);

// The largest 整理番号 of 主テーブル + 1, or 1 when the table holds none.
double nextSequenceNumber(dao::Database& db);

// Loads one land. A blank number, or a number without a head row, gives found = false and reads
// nothing else (stray value rows of that number are ignored).
// `withGrids` false leaves the two grid tables unread (for readers that use no grid cell).
LoadedPage loadPage(dao::Database& db, const std::string& standardLandNumber, bool withGrids = true);
// loadPage for many lands at once, in one read transaction and one query per table: what each land
// gets is what loadPage gives it (the lands matched as the page tables' text collation matches them).
std::map<std::string, LoadedPage> loadPages(dao::Database& db, const std::vector<std::string>& standardLandNumbers,
                                            bool withGrids = true);
// The two grid tables of a land loaded without them, added to its page: together what loadPage with
// its grids gives.
void loadPageGrids(dao::Database& db, const std::string& standardLandNumber, LoadedPage& page);

// The value tables alone, for the land-keyed tax-office documents (SO_OPT_02, SO_OPT_022, SO_OPT_023,
// SO_OPT_03), whose 主テーブル holds the document's head under 頁番号 (saveDocumentPage with no values).
// `values.head` is ignored. Same transaction and blank-number rules as savePage.
bool saveLandValues(dao::Database& db, const std::string& standardLandNumber, const PageValues& values);
PageValues loadLandValues(dao::Database& db, const std::string& standardLandNumber, bool withGrids = true);
// saveLandValues for many lands in one transaction (the grid documents' whole save): the stored
// numbers and texts are read once and only the values that differ are written, so saving a
// document of thousands of lands costs about as much as inserting its rows.
void saveManyLandValues(dao::Database& db, const std::vector<std::pair<std::string, PageValues>>& lands);

// Rewrites one grid of a land as a block (the regional-factor correction input): deletes every row of
// (標準地番号, 頁番号, SS番号) from both grid tables, then stores the given cells; one transaction.
// A blank number does nothing.
void replaceGrid(dao::Database& db, const std::string& standardLandNumber, double group, double grid,
                 const std::map<CellKey, std::optional<double>>& numbers,
                 const std::map<CellKey, std::optional<std::string>>& texts);

// Tax-office documents keyed by 頁番号 and 値番号 alone: the same shapes without a land.
// `options` and `checks` go to オプションテーブル and チェックテーブル.
struct DocumentValues {
    std::map<std::string, dao::Variant> head;                   // 主テーブル fields of the document
    std::map<ValueKey, std::optional<double>> numbers;
    std::map<ValueKey, std::optional<std::string>> texts;
    std::map<ValueKey, std::optional<std::string>> memos;
    std::map<ValueKey, std::optional<double>> options;
    std::map<ValueKey, std::optional<double>> checks;
    std::map<CellKey, std::optional<double>> gridNumbers;
    std::map<CellKey, std::optional<std::string>> gridTexts;
};

// The stored texts a document of many lands (a grid, a row per land) showed as it loaded them,
// by land: what the user leaves as shown is not written again (dropUnchangedTexts), whatever order
// the rows are in.
class ShownTexts {
public:
    void clear() { shown_.clear(); }
    void note(const std::string& land, ValueKey key, std::string shown) { shown_[land].texts[key] = std::move(shown); }
    void dropUnchanged(const std::string& land, PageValues& values) const;
    // After a save: what it wrote is what the store holds now.
    void written(const std::string& land, const PageValues& values);

private:
    std::map<std::string, PageValues> shown_;
};

// The same for a document page: texts it showed as it loaded and that are still as shown are not
// written again; the texts of `shown` whose keys `stored` holds, what it showed of them.
void dropUnchangedTexts(DocumentValues& values, const DocumentValues& asShown);
DocumentValues shownTextsOfStored(const DocumentValues& shown, const DocumentValues& stored);

// Saves one document page (head row keyed by 頁番号 = page) in one transaction.
void saveDocumentPage(dao::Database& db, double page, const DocumentValues& values);
// Loads one document page: its head row and the value rows whose 頁番号 is `page` (only the head for
// the land-keyed documents).
DocumentValues loadDocumentPage(dao::Database& db, double page);

}  // namespace store
