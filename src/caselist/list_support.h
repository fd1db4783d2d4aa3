// What the fillers, searches and the cross-reference share: reading one case's rows in a few
// queries, writing cells of one grid row, the fixed-width sort-key pieces and the condition-grid
// readers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/database.h"

namespace forms {
class Grid;
}

namespace caselist {

using Value = std::optional<dao::Variant>;  // nullopt: no row

// Null, Empty and non-numbers read 0.
double numberOf(const dao::Variant& v);
double numberOf(const Value& v);
// Null reads "", numbers as their shortest text.
std::string textOf(const dao::Variant& v);
std::string trimBlanks(const std::string& s);  // half-width blanks at both ends
std::string trimmedText(const dao::Variant& v);  // trimBlanks(textOf(v)), a stored text not copied twice
std::string numberText(double v);

// Fixed-width pieces of the sort keys: a text padded with blanks and cut to n characters; a
// number as six (or three) zero-filled digits, all digits kept when longer.
std::string padText(const std::string& s, int n);
std::string digits(double v, int width);
// The number field of a sort key: six zero-filled digits; a longer number is led by a mark above
// "9" (":" for seven digits, ";" for eight ...) so that it still sorts after 999999.
std::string keyDigits(double v);

// The value rows of one case in a key-value database: 文字テーブル, 実数テーブル and メモテーブル,
// by (form name, control number). The tables asked for are read at once in one query; any other
// table on its first use.
class CardValues {
public:
    enum Tables { Text = 1, Number = 2, Memo = 4, All = 7 };
    CardValues(dao::Database& db, const std::string& name, double number, int tables = All);
    Value text(const std::string& form, int control);
    Value number(const std::string& form, int control);
    Value memo(const std::string& form, int control);
    // The same without a copy: nullptr where there is no row; valid until the next put or reset.
    const dao::Variant* textAt(const std::string& form, int control);
    const dao::Variant* numberAt(const std::string& form, int control);
    const dao::Variant* memoAt(const std::string& form, int control);
    // The same with the form given by its slot (formSlot), for a row's many look-ups of one form.
    const dao::Variant* textAt(int formSlot, int control);
    const dao::Variant* numberAt(int formSlot, int control);
    const dao::Variant* memoAt(int formSlot, int control);
    // A row read elsewhere (a read of many cases at once) in the table given (Text, Number or Memo);
    // the first of a form and control stands, as when the case reads its own rows. preloaded marks
    // the tables whose rows are all given, so they are not read again.
    void put(int table, const std::string& form, int control, dao::Variant value);
    // A form's slot for the look-ups by slot.
    int formSlot(const std::string& form) { return formIndex(form); }
    void preloaded(int tables) { loaded_ |= tables; }

private:
    // A table's rows in the order read, found through an order by form and control made on the
    // first look-up after a put (rows read in key order are in that order already).
    struct Row {
        int form;
        int control;
        dao::Variant value;
    };
    struct Rows {
        std::vector<Row> rows;
        std::vector<int> order;  // rows by (form, control), the first read first among equals
        bool ordered = true;
    };
    void load(int tables);
    int formIndex(const std::string& form);
    int slotOf(const std::string& form) const;
    const dao::Variant* find(Rows& m, int form, int control) const;
    dao::Database* db_;
    std::string key1_;
    double key2_;
    int loaded_ = 0;
    std::vector<std::string> forms_;
    Rows text_, number_, memo_;
};

// A value of a number table as the one-case reader (its union of texts) reads it: a real read as a
// real (a listing of many cases reads it so) is taken through the text SQLite makes of it
// (dao::realText, "23.0") for a text, and for a number where that text is not plain decimal
// ("1.0e+20"); a real in plain decimal reads as itself to the 15 digits a cell shows.
std::string valueText(const dao::Variant& v);
double valueNumber(const dao::Variant& v);

// The value rows of one case of a flat kind: tables 2 and 3 by (頁番号, 値番号).
class FlatValues {
public:
    FlatValues(dao::Database& db, const std::string& table2, const std::string& table3, const std::string& name,
               double number);
    Value v2(int page, int index) const;
    Value v3(int page, int index) const;
    double n2(int page, int index) const { return numberOf(v2(page, index)); }

    using Rows = std::map<std::pair<int, int>, dao::Variant>;
    // Table 2's rows read elsewhere (the first of a page and index stands).
    explicit FlatValues(Rows table2) : t2_(std::move(table2)) {}

private:
    Rows t2_, t3_;
};

// The row of a case in a main table keyed by two fields; empty recordset when missing.
dao::Recordset mainRow(dao::Database& db, const std::string& table, const std::string& nameField,
                       const std::string& numberField, const std::string& name, double number);
// A field of that row ("" / Null when the recordset has no row or no such field).
dao::Variant field(dao::Recordset& rs, const std::string& name);

// While one is alive (on this thread), RowOut writes column c into column map[c] and skips a
// column mapped to 0 or past the map: one writer serves a second layout (the selection grid).
class ColumnRemap {
public:
    explicit ColumnRemap(const std::vector<int>& map);
    ~ColumnRemap();
    ColumnRemap(const ColumnRemap&) = delete;
    ColumnRemap& operator=(const ColumnRemap&) = delete;

private:
    const std::vector<int>* previous_;
};

// The master names a list row shows: the prefecture name of a code (empty for 0 and below) and the
// municipality print name of a code pair. While a ListingNames is alive (on this thread) the rows
// share its reading of the masters, each code read once; otherwise every call reads the master.
std::string prefectureName(double code);
std::string cityPrintName(double prefecture, double municipality);
class ListingNames {
public:
    ListingNames();
    ~ListingNames();
    ListingNames(const ListingNames&) = delete;
    ListingNames& operator=(const ListingNames&) = delete;
    struct Names;

private:
    std::unique_ptr<Names> names_;
    Names* previous_;
};

// Writing the cells of one row.
struct RowOut {
    forms::Grid& g;
    int row;
    void text(int col, const std::string& s) const;
    void text(int col, std::string&& s) const;
    void number(int col, double v) const;
    void clear(int col) const { text(col, {}); }
    // Only when the row exists (a missing row leaves the cell as it was).
    void textIf(int col, const Value& v, bool trim = true) const;
    void numberIf(int col, const Value& v) const;
    // A number table's value (valueNumber).
    void valueIf(int col, const Value& v) const;
    // The same of a row found in place (nullptr: no row).
    void textIf(int col, const dao::Variant* v, bool trim = true) const;
    void valueIf(int col, const dao::Variant* v) const;
};

// Condition grid: cell text, its leading number ("Val"), the non-empty trimmed cells of columns
// 2-5 (or one column).
std::string cellText(const forms::Grid& g, int col, int row);
double cellNumber(const forms::Grid& g, int col, int row);
double leadingNumber(const std::string& text);
std::vector<std::string> alternatives(const forms::Grid& g, int row, int firstCol = 2, int lastCol = 5);
// A range row: lower bound in column 2, upper bound in column 4 (0 = none). True when the value
// passes (no bound passes everything).
bool rangePasses(const forms::Grid& g, int row, double value);
bool rangeSet(const forms::Grid& g, int row);
// The non-zero numbers of columns 2-5 of the rows given.
std::vector<double> codes(const forms::Grid& g, std::initializer_list<int> rows);

// "更地等" 1, "借地権等" 2, "更地＋借地権等" 3; 0 for anything else.
int landDivisionCode(const std::string& text);
const char* landDivisionText(double code);

// The card form of a published land-price card kind ("SO_K01_1" ..) and the control of its zoning area.
std::string cardForm(const std::string& label);
int zoningControl(const std::string& label);
// A row of the published-price card list of the open kind from a card's main fields (by name) and its
// card values (Jirei_Data_Disp_K01 for one card, FillCaseRows for many).
void writeCardRow(forms::Grid& grid, int y, const std::function<dao::Variant(const char*)>& main, CardValues& v);

// Beep and the warning box of an empty result.
void emptyResult(const std::string& message, int icon);

}  // namespace caselist
