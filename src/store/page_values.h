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
#include <set>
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

// A box of a land's row by where its value is stored: a field of 主テーブル or a key of one of the
// value tables.
struct BoxKey {
    enum class Table : char { Head = 'H', Number = 'N', Text = 'T', Memo = 'M', GridNumber = 'n', GridText = 't' };
    Table table = Table::Number;
    std::string field;                   // Head
    double group = 0, index = 0;         // 頁番号, 値番号 (the grids: 頁番号 only)
    double grid = 0, row = 0, col = 0;   // SS番号, 行番号, 列番号
    auto operator<=>(const BoxKey&) const = default;

    static BoxKey head(std::string field) { return {Table::Head, std::move(field)}; }
    static BoxKey number(ValueKey k) { return {Table::Number, {}, k.group, k.index}; }
    static BoxKey text(ValueKey k) { return {Table::Text, {}, k.group, k.index}; }
    static BoxKey memo(ValueKey k) { return {Table::Memo, {}, k.group, k.index}; }
    static BoxKey gridNumber(CellKey k) { return {Table::GridNumber, {}, k.group, 0, k.grid, k.row, k.col}; }
    static BoxKey gridText(CellKey k) { return {Table::GridText, {}, k.group, 0, k.grid, k.row, k.col}; }
};

// What the program keeps beside a land's row of a report page, in a table of its own that neither
// the Parts' readers nor the exchange formats see (page_entries.h): the boxes the user typed or
// chose, and the boxes holding what looks like an entry and is none (copied in from the registry or
// the title page, a default, a figure worked out), each with the value it held then. A box the
// record does not name, or whose value another writer has changed since, reads as the rows of
// earlier versions read: by what it holds.
struct EntryRecord {
    std::map<BoxKey, dao::Variant> entered;  // an Empty value: the record kept none (it is the user's whatever it holds)
    std::map<BoxKey, dao::Variant> shown;
    bool operator==(const EntryRecord&) const = default;
};

// What a save tells the record of the boxes it writes (savePage).
struct EntryUpdate {
    enum class By {
        Page,  // a page's own save: `covers` are every box of the page, `record` what they are now
        Code,  // figures code worked out (the pre-print check): what was entered stays so, the rest is none
        User,  // a command of the user's (a price taken over for every land): each value written is an entry
    } by = By::Page;
    std::set<BoxKey> covers;
    EntryRecord record;
};

struct PageValues {
    std::map<std::string, dao::Variant> head;                   // page's own head fields by name
    std::map<ValueKey, std::optional<double>> numbers;          // 実数テーブル; nullopt stores Null
    std::map<ValueKey, std::optional<std::string>> texts;       // 文字テーブル
    std::map<ValueKey, std::optional<std::string>> memos;       // メモテーブル
    std::map<CellKey, std::optional<double>> gridNumbers;       // SS実数テーブル
    std::map<CellKey, std::optional<std::string>> gridTexts;    // SS文字テーブル
    // As loaded: the land's record of what was typed or chosen on the row (nullopt: none, as for
    // every row an earlier version stored). A save takes its record from an EntryUpdate instead.
    std::optional<EntryRecord> entries;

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

// Leaves out of a map of values each one `asShown` holds the same under its key.
template <class Map>
void dropSame(Map& values, const Map& asShown) {
    for (auto it = values.begin(); it != values.end();) {
        const auto shown = asShown.find(it->first);
        if (shown != asShown.end() && shown->second == it->second) it = values.erase(it);
        else ++it;
    }
}
// After a save: what it wrote of a map is what the store holds now.
template <class Map>
void takeWritten(Map& asShown, const Map& written) {
    for (const auto& [k, x] : written) asShown[k] = x;
}

// Whether a figure a box shows stands for the stored one as the box can show it: the same, or a Null
// shown as 0 or empty. A tick, option or code shown otherwise is a load's default for what no box
// holds, and is stored as shown; a figure shown with fewer decimals is stored as the box holds it,
// the page's arithmetic and the report checks working on it as shown.
bool showsStoredFigure(std::optional<double> shown, std::optional<double> stored);
// The same for a field of any kind; a text stands for the stored one when it is the stored text
// or its beginning (a box shows no more).
bool showsStoredValue(const dao::Variant& shown, const dao::Variant& stored);

// Leaves out of `values` each value that stands in `asShown` as it is: a value a page showed as it
// loaded a land and the user left as it was is not written again, so what the store holds stays as
// stored where the page cannot show it (a text longer than its box takes, a Null it shows as 0).
void dropUnchanged(PageValues& values, const PageValues& asShown);
// The values of `shown` whose keys `stored` holds in the same table: what a page showed of the
// values it loaded.
PageValues shownOfStored(const PageValues& shown, const PageValues& stored);
// After a save: what it wrote is what the store holds now.
void noteWritten(PageValues& asShown, const PageValues& written);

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
// The same with what the save tells the land's record of what was typed or chosen (page_entries.h),
// written in the same transaction. A save without one leaves the record as it stands.
bool savePage(dao::Database& db, const std::string& standardLandNumber, const PageValues& values,
              const EntryUpdate& entries);

// Saves several lands in one transaction: every land's values or, on any error, none of them (a run
// over all lands of a page). Blank numbers are skipped. `entries` gives what each save tells its
// land's record (a land it lacks: nothing).
void savePages(dao::Database& db, const std::map<std::string, PageValues>& lands,
               const std::map<std::string, EntryUpdate>& entries = {});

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

// The stored values a document of many lands (a grid, a row per land) showed as it loaded them, by
// land: what the user leaves as shown is not written again (dropUnchanged), whatever order the rows
// are in.
class ShownValues {
public:
    void clear() { shown_.clear(); }
    void note(const std::string& land, ValueKey key, std::string shown) { shown_[land].texts[key] = std::move(shown); }
    // A figure is noted where it stands for the stored one (showsStoredFigure).
    void note(const std::string& land, ValueKey key, std::optional<double> shown, std::optional<double> stored) {
        if (showsStoredFigure(shown, stored)) shown_[land].numbers[key] = shown;
    }
    void dropUnchanged(const std::string& land, PageValues& values) const;
    // After a save: what it wrote is what the store holds now.
    void written(const std::string& land, const PageValues& values);

private:
    std::map<std::string, PageValues> shown_;
};

// The same for a document page: values it showed as it loaded and that are still as shown are not
// written again; the values of `shown` whose keys `stored` holds, what it showed of them.
void dropUnchanged(DocumentValues& values, const DocumentValues& asShown);
DocumentValues shownOfStored(const DocumentValues& shown, const DocumentValues& stored);
void noteWritten(DocumentValues& asShown, const DocumentValues& written);

// Saves one document page (head row keyed by 頁番号 = page) in one transaction.
void saveDocumentPage(dao::Database& db, double page, const DocumentValues& values);
// Loads one document page: its head row and the value rows whose 頁番号 is `page` (only the head for
// the land-keyed documents).
DocumentValues loadDocumentPage(dao::Database& db, double page);

}  // namespace store
