#include "caselist/row_fillers.h"

#include "core/common/kelmar_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <unordered_map>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/list_support.h"
#include "cases/case_values.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_era.h"
#include "platform/dao/names.h"
#include "platform/forms/grid.h"
#include "platform/text/whole_number.h"

namespace caselist {
namespace {

// ---- transaction kinds: one column table per kind ----

enum class Src : char { Main, Text, Number, NumberAsText, Prefecture, Location, Month, Division };
struct Cell {
    int col;
    Src src;
    const char* field = nullptr;  // Main
    int control = 0;              // Text / Number / NumberAsText / Prefecture
};

struct TransactionRow {
    const char* form;
    int locationControls[3];  // three text pieces, then the memo piece
    int locationMemo;
    bool golf;
    std::vector<Cell> cells;
    int sortFirst;  // first sort-key column
    int buildingCol;  // where the list window's row has 建物単価 (実数 9) and the wizard's none
};

Cell M(int c, const char* f) { return {c, Src::Main, f, 0}; }
Cell T(int c, int n) { return {c, Src::Text, nullptr, n}; }
Cell N(int c, int n) { return {c, Src::Number, nullptr, n}; }
Cell X(int c, int n) { return {c, Src::NumberAsText, nullptr, n}; }
Cell Pref(int c, int n) { return {c, Src::Prefecture, nullptr, n}; }

const TransactionRow& rowT01() {
    static const TransactionRow r{
        "SO_T01_1", {88, 59, 94}, 95, false,
        {T(7, 60), T(8, 91), T(9, 92), N(10, 69), N(11, 65), M(14, "土地推定価格"), M(15, "借地推定価格"),
         M(16, "土地規模"), M(17, "土地単価"), M(18, "土地取引価格"), N(19, 6), N(20, 5), M(21, "土地事情補正"),
         M(22, "土地時点修正"), M(23, "土地建付減価"), M(24, "土地標準化補正"), M(25, "借地取引価格"),
         M(26, "借地事情補正"), M(27, "借地時点修正"), M(28, "借地個別条件"), M(29, "借地借地条件"), T(30, 3),
         T(31, 9), T(32, 10), N(33, 13), T(34, 16), N(35, 10), T(36, 23), N(37, 17), T(38, 27), N(39, 62),
         N(40, 63), Pref(41, 64), T(42, 88), T(43, 96), N(44, 73), N(45, 81), N(46, 85), N(47, 86), N(48, 90),
         N(49, 94), N(50, 95), T(51, 61), T(52, 46), T(53, 47), T(54, 54), X(55, 23), T(56, 48), N(57, 26),
         N(58, 27)},
        59, 21};
    return r;
}

const TransactionRow& rowT02() {
    static const TransactionRow r{
        "SO_T02_1", {101, 37, 102}, 103, false,
        {T(7, 61), T(8, 98), T(9, 99), N(10, 67), N(11, 72), M(14, "土地推定価格"), M(15, "借地推定価格"),
         M(16, "土地規模"), M(17, "土地単価"), M(18, "土地取引価格"), N(19, 6), N(20, 5), M(21, "土地事情補正"),
         M(22, "土地時点修正"), M(23, "土地建付減価"), M(24, "土地標準化補正"), M(25, "借地取引価格"),
         M(26, "借地事情補正"), M(27, "借地時点修正"), M(28, "借地個別条件"), M(29, "借地借地条件"), T(30, 3),
         T(31, 9), T(32, 10), N(33, 13), T(34, 16), N(35, 10), T(36, 23), N(37, 17), T(38, 28), T(39, 30),
         T(40, 32), T(41, 38), N(42, 69), N(43, 70), Pref(44, 71), T(45, 101), T(46, 104), N(47, 76), N(48, 86),
         N(49, 90), N(50, 91), N(51, 95), N(52, 99), N(53, 100), T(54, 64), T(55, 46), T(56, 47), T(57, 54),
         X(58, 23), T(59, 48), N(60, 26), N(61, 27)},
        62, 21};
    return r;
}

const TransactionRow& rowT03() {
    static const TransactionRow r{
        "SO_T03_1", {96, 63, 97}, 98, true,
        {T(7, 64), T(8, 93), T(9, 94), N(10, 56), N(11, 61), M(14, "土地推定価格"), M(15, "土地規模"),
         M(16, "土地単価"), M(17, "土地取引価格"), N(18, 6), N(19, 5), M(20, "土地事情補正"), M(21, "土地時点修正"),
         M(22, "土地建付減価"), M(23, "土地標準化補正"), T(24, 3), N(25, 13), T(26, 16), N(27, 10), T(28, 23),
         N(29, 17), T(30, 27), T(31, 28), N(32, 58), N(33, 59), Pref(34, 60), T(35, 96), T(36, 99), N(37, 64),
         N(38, 74), N(39, 78), N(40, 79), T(41, 65), T(42, 46), T(43, 47), T(44, 54), X(45, 23), T(46, 48),
         N(47, 26), N(48, 27)},
        49, 20};
    return r;
}

const char* golfDivisionText(double code) {
    if (code == 1) return "原価法における素地";
    if (code == 2) return "転換後造成後の更地";
    if (code == 3) return "見込地等";
    if (code == 4) return "ゴルフ場用地等";
    return nullptr;
}

bool isYearMonth(const std::string& s) {
    if (s.size() != 7 || s[4] != '/') return false;
    for (int i : {0, 1, 2, 3, 5, 6})
        if (!std::isdigit(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) return false;
    return true;
}

// "yyyy/mm" of the era texts of many rows, each distinct text converted once.
class EraMonths {
public:
    const std::string& of(const std::string& era) {
        auto it = seen_.find(era);
        if (it == seen_.end()) it = seen_.emplace(era, KELMAR::FormatEraDate(era, "yyyy/mm")).first;
        return it->second;
    }

private:
    std::unordered_map<std::string, std::string> seen_;
};

// What each value row of a kind's form fills in its list row, by table (Text, Number, Memo as
// 0, 1, 2) and control: the cells it is written to, and the piece of the location it gives (0-2
// the text pieces, 3 the memo's). One map for the writer of a case read alone and for a listing
// that writes many cases as their rows stream past. Two column maps: the wizard's row (listWindow
// false) and the list window's, which has 建物単価 (実数 9) at buildingCol and every later column
// one further right.
class TransactionCells {
public:
    struct Target {
        Src src;  // Text, Number, NumberAsText or Prefecture
        int col;
    };
    struct Use {
        std::vector<Target> cells;
        int piece = -1;
    };

    // Made once for each kind and column map.
    static const TransactionCells& of(const TransactionRow& def, bool listWindow) {
        static const TransactionCells made[3][2] = {{{rowT01(), false}, {rowT01(), true}},
                                                    {{rowT02(), false}, {rowT02(), true}},
                                                    {{rowT03(), false}, {rowT03(), true}}};
        return made[&def == &rowT02() ? 1 : &def == &rowT03() ? 2 : 0][listWindow ? 1 : 0];
    }

    TransactionCells(const TransactionRow& def, bool listWindow) {
        auto at = [&](int col) { return listWindow && col >= def.buildingCol ? col + 1 : col; };
        for (int k = 0; k < 3; ++k) use(0, def.locationControls[k]).piece = k;
        use(2, def.locationMemo).piece = 3;
        if (listWindow) use(1, 9).cells.push_back({Src::Number, def.buildingCol});
        for (const Cell& c : def.cells)
            if (c.src != Src::Main) use(c.src == Src::Text ? 0 : 1, c.control).cells.push_back({c.src, at(c.col)});
    }

    // nullptr where the row fills nothing.
    const Use* find(int table, int control) const {
        const auto& t = byControl_[static_cast<std::size_t>(table)];
        if (control < 0 || control >= static_cast<int>(t.size())) return nullptr;
        const Use& u = t[static_cast<std::size_t>(control)];
        return u.cells.empty() && u.piece < 0 ? nullptr : &u;
    }
    int controls(int table) const { return static_cast<int>(byControl_[static_cast<std::size_t>(table)].size()); }
    // The tables and controls that fill anything, each once.
    const std::vector<std::pair<int, int>>& used() const { return used_; }

private:
    Use& use(int table, int control) {
        auto& t = byControl_[static_cast<std::size_t>(table)];
        if (static_cast<int>(t.size()) <= control) t.resize(static_cast<std::size_t>(control) + 1);
        Use& u = t[static_cast<std::size_t>(control)];
        if (u.cells.empty() && u.piece < 0) used_.emplace_back(table, control);
        return u;
    }
    std::vector<Use> byControl_[3];
    std::vector<std::pair<int, int>> used_;
};

// A value row's cells (x: its value as the one-case reader reads it).
void writeValue(const RowOut& out, const TransactionCells::Use& use, const dao::Variant& x) {
    for (const TransactionCells::Target& c : use.cells) {
        switch (c.src) {
        case Src::Text: out.text(c.col, trimmedText(x)); break;
        case Src::Number: out.number(c.col, valueNumber(x)); break;
        case Src::NumberAsText: out.text(c.col, trimBlanks(valueText(x))); break;
        case Src::Prefecture:
            if (const double code = valueNumber(x); code > 0) out.text(c.col, prefectureName(code));
            break;
        default: break;
        }
    }
}

// The cells of a row that its main row fills, with the location its pieces make (the text pieces,
// then the memo's; "" where the case has no such row). `main` gives a field of the case's main row
// by name.
template <class MainField>
void writeMain(const TransactionRow& def, const RowOut& out, MainField&& main, const std::array<std::string, 4>& pieces,
               bool listWindow, EraMonths* months) {
    auto at = [&](int col) { return listWindow && col >= def.buildingCol ? col + 1 : col; };
    std::string name = textOf(main("管理名"));
    const double number = numberOf(main("管理番号"));
    std::string caseLabel = textOf(main("事例名"));
    const double caseNo = numberOf(main("事例番号"));
    // The municipality, 所在 and the lot numbers: the municipality joined by the program's one rule,
    // 地番 and その他の地番等 apart.
    std::string location = KELMAR::JoinMunicipality(pieces[0], pieces[1] + KELMAR::JoinLots(pieces[2], pieces[3]));
    if (location.empty()) location = textOf(main("所在"));
    // The sort keys first, the last column first of all: the row's cells are made at once rather
    // than grown column by column.
    const std::string loc60 = padText(location, 60);
    std::string key = padText(name, 40);
    key += keyDigits(number);
    const int keys = at(def.sortFirst);
    auto joined = [](std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (std::string_view p : parts) size += p.size();
        std::string s;
        s.reserve(size);
        for (std::string_view p : parts) s += p;
        return s;
    };
    out.text(keys + 2, joined({"000", loc60, key}));
    out.text(keys, joined({key, "000", loc60}));
    out.text(keys + 1, joined({padText(caseLabel, 20), keyDigits(caseNo), "000", loc60}));
    out.text(2, std::move(name));
    out.number(3, number);
    out.text(4, std::move(caseLabel));
    out.number(5, caseNo);
    const double division = numberOf(main("土地区分"));
    if (const char* t = def.golf ? golfDivisionText(division) : landDivisionText(division)) out.text(6, t);

    out.text(12, std::move(location));

    const std::string era = textOf(main("取引年号")) + digits(numberOf(main("取引年")), 2) + "年" +
                            digits(numberOf(main("取引月")), 2) + "月";
    const std::string month = months ? months->of(era) : KELMAR::FormatEraDate(era, "yyyy/mm");
    if (isYearMonth(month)) out.text(13, month);
    for (const Cell& c : def.cells)
        if (c.src == Src::Main) out.number(at(c.col), numberOf(main(c.field)));
}

// The row of a case whose value rows v holds.
template <class MainField>
void writeTransaction(const TransactionRow& def, forms::Grid& grid, int row, MainField&& main, CardValues& v,
                      bool listWindow, EraMonths* months = nullptr) {
    const RowOut out{grid, row};
    const TransactionCells& cells = TransactionCells::of(def, listWindow);
    const int form = v.formSlot(def.form);  // one slot for the row's many lookups
    auto valueAt = [&](int table, int control) {
        return table == 0 ? v.textAt(form, control) : table == 1 ? v.numberAt(form, control) : v.memoAt(form, control);
    };
    std::array<std::string, 4> pieces;
    for (const auto& [table, control] : cells.used())
        if (const TransactionCells::Use* use = cells.find(table, control); use->piece >= 0)
            if (const dao::Variant* x = valueAt(table, control)) pieces[static_cast<std::size_t>(use->piece)] = trimmedText(*x);
    writeMain(def, out, main, pieces, listWindow, months);
    for (const auto& [table, control] : cells.used())
        if (const dao::Variant* x = valueAt(table, control)) writeValue(out, *cells.find(table, control), *x);
}

void fillTransaction(const TransactionRow& def, forms::Grid& grid, dao::Database& db, int row,
                     const std::string& caseName, double caseNumber, bool listWindow) {
    auto main = mainRow(db, "主テーブル", "管理名", "管理番号", caseName, caseNumber);
    // The key read back from the main row keys every lookup (a missing case leaves the row alone).
    if (main.Eof()) return;
    CardValues v(db, textOf(field(main, "管理名")), numberOf(field(main, "管理番号")));
    writeTransaction(def, grid, row, [&](const char* f) { return field(main, f); }, v, listWindow);
}

// Era name + year, month, day -> "yyyymmdd" through the era-date class; "" when it does not convert.
std::string westernDate(const std::string& era, double y, double m, double d) {
    core::ClsDate date;
    date.setEra(era);
    date.setWarekiDate(digits(y, 2) + digits(m, 2) + digits(d, 2));
    date.GetSeireki();
    return date.SeirekiDate();
}

std::string slashed(const std::string& yyyymmdd) {
    if (yyyymmdd.size() < 8) return {};
    return yyyymmdd.substr(0, 4) + "/" + yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2);
}

// ---- key-value income kinds ----

struct IncomeCell {
    int col;
    bool text;  // 文字テーブル, else 実数テーブル
    const char* form;
    int control;
};

template <class MainField>
void writeIncome(forms::Grid& grid, int row, MainField&& main, CardValues& v, const std::vector<IncomeCell>& cells,
                 bool withCaseNumber, int sortFirst) {
    RowOut out{grid, row};
    const std::string name = textOf(main("管理名"));
    const double number = numberOf(main("管理番号"));
    const std::string caseLabel = textOf(main("事例名"));
    const double caseNo = withCaseNumber ? numberOf(main("事例番号")) : 0;
    // The sort keys first, the last column first of all (the row's cells made at once).
    const std::string key = padText(name, 40) + digits(number, 6);
    out.text(sortFirst + 2, "000" + key);
    out.text(sortFirst, key + "000");
    out.text(sortFirst + 1,
             "000" + padText(caseLabel, 20) + (withCaseNumber ? digits(caseNo, 6) : "000000") + "000000");
    out.text(2, name);
    out.number(3, number);
    int divisionCol = 4;
    if (withCaseNumber) {
        out.text(4, caseLabel);
        out.number(5, caseNo);
        divisionCol = 6;
    }
    out.clear(divisionCol);
    if (const char* t = landDivisionText(numberOf(main("土地区分")))) out.text(divisionCol, t);
    if (!withCaseNumber) out.text(5, caseLabel);
    for (const IncomeCell& c : cells) {
        if (c.text)
            out.textIf(c.col, v.text(c.form, c.control));
        else
            out.numberIf(c.col, v.number(c.form, c.control));
    }
}

constexpr int kIncomeTables = CardValues::Text | CardValues::Number;

void fillIncome(forms::Grid& grid, dao::Database& db, int row, const std::string& caseName, double caseNumber,
                const std::vector<IncomeCell>& cells, bool withCaseNumber, int sortFirst) {
    auto main = mainRow(db, "主テーブル", "管理名", "管理番号", caseName, caseNumber);
    if (main.Eof()) return;
    CardValues v(db, textOf(field(main, "管理名")), numberOf(field(main, "管理番号")), kIncomeTables);
    writeIncome(grid, row, [&](const char* f) { return field(main, f); }, v, cells, withCaseNumber, sortFirst);
}

const char* indirectForm(bool large, int page) {
    static const char* const general[] = {"SO_S02_1", "SO_S02_2", "SO_S02_6"};
    static const char* const factory[] = {"SO_S04_1", "SO_S04_2", "SO_S04_6"};
    return (large ? factory : general)[page == 1 ? 0 : page == 2 ? 1 : 2];
}

std::vector<IncomeCell> indirectCells(bool large) {
    const char* f1 = indirectForm(large, 1);
    const char* f2 = indirectForm(large, 2);
    const char* f6 = indirectForm(large, 6);
    return {
        {7, true, f1, 6},   {9, false, f6, large ? 22 : 10}, {10, false, f6, large ? 10 : 22},
        {11, true, f1, 10}, {12, true, f1, 12},  {13, true, f1, 14},  {14, false, f1, 4},
        {15, false, f1, 11}, {16, true, f2, 9}, {17, false, f2, large ? 0 : 2},
        {18, true, f2, 28}, {19, false, f2, large ? 1 : 18}};
}

// Construction date of an indirect-method row: era, year "00" 年, month "00" 月 -> yyyy/mm.
void writeConstruction(forms::Grid& grid, int row, CardValues& v, bool large) {
    const char* f1 = indirectForm(large, 1);
    std::string t;
    if (auto e = v.text(f1, 11)) t += trimBlanks(textOf(*e));
    if (auto y = v.number(f1, 8)) t += digits(numberOf(*y), 2) + "年";
    if (auto m = v.number(f1, 9)) t += digits(numberOf(*m), 2) + "月";
    const std::string ym = KELMAR::FormatEraDate(t, "yyyy/mm");
    RowOut out{grid, row};
    out.text(8, isYearMonth(ym) ? ym : std::string());
}

void fillIndirect(forms::Grid& grid, dao::Database& db, int row, const std::string& caseName, double caseNumber,
                  bool large) {
    fillIncome(grid, db, row, caseName, caseNumber, indirectCells(large), true, 20);
    auto main = mainRow(db, "主テーブル", "管理名", "管理番号", caseName, caseNumber);
    if (main.Eof()) return;
    CardValues v(db, textOf(field(main, "管理名")), numberOf(field(main, "管理番号")), kIncomeTables);
    writeConstruction(grid, row, v, large);
}

// The cells of the older direct-method kinds (general, large factory). The list window's rows add
// the yields and expense ratios after 地積; the wizard's stop there.
std::vector<IncomeCell> directIncomeCells(bool large, bool listRow) {
    std::vector<IncomeCell> c =
        large ? std::vector<IncomeCell>{{6, false, "SO_S03_5", 5}, {7, false, "SO_S03_5", 10}, {8, false, "SO_S03_2", 5},
                                        {9, true, "SO_S03_1", 0},  {10, true, "SO_S03_1", 1},  {11, true, "SO_S03_1", 4},
                                        {12, true, "SO_S03_1", 5}, {13, false, "SO_S03_1", 18}, {14, false, "SO_S03_1", 17}}
              : std::vector<IncomeCell>{{6, false, "SO_S01_6", 10}, {7, false, "SO_S01_6", 20}, {8, false, "SO_S01_2", 42},
                                        {9, false, "SO_S01_2", 43}, {10, true, "SO_S01_1", 5},  {11, true, "SO_S01_1", 6},
                                        {12, true, "SO_S01_1", 9},  {13, true, "SO_S01_1", 10}, {14, false, "SO_S01_1", 20},
                                        {15, false, "SO_S01_1", 17}};
    if (!listRow) return c;
    const std::vector<IncomeCell> more =
        large ? std::vector<IncomeCell>{{15, false, "SO_S03_5", 13}, {16, false, "SO_S03_5", 3}, {17, false, "SO_S03_4", 24},
                                        {18, false, "SO_S03_5", 15}, {19, false, "SO_S03_5", 11}, {20, false, "SO_S03_4", 41}}
              : std::vector<IncomeCell>{{16, false, "SO_S01_4", 0},  {17, false, "SO_S01_4", 4},  {18, false, "SO_S01_4", 3},
                                        {19, false, "SO_S01_4", 7},  {20, false, "SO_S01_6", 8},  {21, false, "SO_S01_5", 24},
                                        {22, false, "SO_S01_6", 21}, {23, false, "SO_S01_5", 25}};
    c.insert(c.end(), more.begin(), more.end());
    return c;
}

// ---- many cases at once ----

using CaseKey = std::pair<std::string, double>;
// Cases per query: two bound values each, well under the smallest limit on bound values.
constexpr std::size_t kCasesPerRead = 200;

// A field of one main row of a read of many cases, found by name as `field` finds it; each name
// is looked up once per query.
class ReadMainField {
public:
    ReadMainField(const dao::Recordset& rs, std::unordered_map<const char*, int>& seen,
                  const std::vector<dao::Variant>& row)
        : rs_(&rs), seen_(&seen), row_(&row) {}
    // The row's own value, not a copy: the writers read it once.
    const dao::Variant& operator()(const char* name) const {
        static const dao::Variant null{dao::Null};
        auto it = seen_->find(name);
        if (it == seen_->end()) it = seen_->emplace(name, rs_->fieldIndex(name)).first;
        if (it->second < 0 || it->second >= static_cast<int>(row_->size())) return null;
        return (*row_)[static_cast<std::size_t>(it->second)];
    }

private:
    const dao::Recordset* rs_;
    std::unordered_map<const char*, int>* seen_;
    const std::vector<dao::Variant>* row_;
};

// "WITH k(i, n, no) AS (VALUES (0, ?1, ?2), (1, ?3, ?4) ...) ", the keys bound in `params`.
std::string keyTable(const std::vector<CaseKey>& keys, std::vector<dao::Variant>& params) {
    std::string sql = "WITH k(i, n, no) AS (VALUES ";
    for (std::size_t j = 0; j < keys.size(); ++j) {
        sql += (j ? ", (" : "(") + std::to_string(j) + ", ?" + std::to_string(2 * j + 1) + ", ?" +
               std::to_string(2 * j + 2) + ")";
        params.emplace_back(keys[j].first);
        params.emplace_back(keys[j].second);
    }
    return sql + ") ";
}

// The main-table columns that `field` would find for the names given, in the table's order, as
// " m.\"a\", m.\"b\"": reading only these finds each name in the same column (nothing found stays so).
std::string mainColumns(dao::Database& db, const std::vector<const char*>& names) {
    auto all = db.openRecordset("SELECT * FROM 主テーブル WHERE 0");
    std::vector<bool> wanted(static_cast<std::size_t>(all.fieldCount()), false);
    for (const char* n : names)
        if (const int i = all.fieldIndex(n); i >= 0) wanted[static_cast<std::size_t>(i)] = true;
    std::string out;
    for (int i = 0; i < all.fieldCount(); ++i) {
        if (!wanted[static_cast<std::size_t>(i)]) continue;
        std::string quoted = "\"";
        for (char ch : all.field(i).name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        out += (out.empty() ? " m." : ", m.") + quoted + "\"";
    }
    return out.empty() ? " m.*" : out;
}

// The cases of `keys` in a key-value case file, a few hundred to a query: each case's main row as
// mainRow finds it (the fields given), then the value rows of the tables given under the key read back from it, in
// the same union the case would read alone (so every value reads with the same field types);
// only the forms given, as the writers look up no others. write(i, main, values) runs for each
// case found, in the keys' order.
template <class Write>
void forCases(dao::Database& db, const std::vector<CaseKey>& keys, int tables, const std::vector<const char*>& forms,
              const std::vector<const char*>& fields, Write&& write) {
    if (keys.empty()) return;
    const std::string columns = mainColumns(db, fields);
    for (std::size_t from = 0; from < keys.size(); from += kCasesPerRead) {
        const std::vector<CaseKey> chunk(keys.begin() + static_cast<std::ptrdiff_t>(from),
                                         keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), from + kCasesPerRead)));
        std::vector<dao::Variant> params;
        const std::string with = keyTable(chunk, params);
        auto main = db.openRecordset(with + "SELECT" + columns + ", k.i FROM k CROSS JOIN 主テーブル AS m "
                                            "ON m.管理名 = k.n AND m.管理番号 = k.no",
                                     params);
        const int last = main.fieldCount() - 1;
        std::vector<std::vector<dao::Variant>> rows(chunk.size());
        for (; !main.Eof(); main.MoveNext()) {
            const auto j = text::wholeNumber<std::size_t>(numberOf(main[last].value())).value_or(rows.size());
            if (j >= rows.size() || !rows[j].empty()) continue;
            rows[j].reserve(static_cast<std::size_t>(last));
            for (int c = 0; c < last; ++c) rows[j].push_back(main[c].value());
        }
        std::unordered_map<const char*, int> seen;
        std::vector<std::size_t> found;
        std::vector<CaseKey> stored;
        std::vector<CardValues> values;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (rows[j].empty()) continue;
            const ReadMainField f(main, seen, rows[j]);
            found.push_back(j);
            stored.emplace_back(textOf(f("管理名")), numberOf(f("管理番号")));
            values.emplace_back(db, stored.back().first, stored.back().second, 0);
            values.back().preloaded(tables);
        }
        if (found.empty()) continue;
        params.clear();
        std::string sql = keyTable(stored, params);
        std::string formList;
        for (const char* form : forms) {
            params.emplace_back(std::string(form));
            formList += (formList.empty() ? "?" : ", ?") + std::to_string(params.size());
        }
        static const char* const names[] = {"文字テーブル", "実数テーブル", "メモテーブル"};
        bool first = true;
        for (int i = 0; i < 3; ++i) {
            const int bit = 1 << i;
            if (!(tables & bit)) continue;
            sql += first ? "" : " UNION ALL ";
            first = false;
            sql += "SELECT " + std::to_string(bit) + ", t.フォーム名, t.コントロール番号, t.値, k.i FROM k CROSS JOIN " +
                   names[i] + " AS t ON t.管理名 = k.n AND t.管理番号 = k.no";
            if (!formList.empty()) sql += " AND t.フォーム名 IN (" + formList + ")";
        }
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto j = text::wholeNumber<std::size_t>(numberOf(rs[4].value())).value_or(values.size());
            if (j >= values.size()) continue;
            values[j].put(text::wholeNumber<int>(numberOf(rs[0].value())).value_or(0), rs[1].toText(),
                          text::wholeNumber<int>(numberOf(rs[2].value())).value_or(0), rs[3].value());
        }
        for (std::size_t x = 0; x < found.size(); ++x)
            write(from + found[x], ReadMainField(main, seen, rows[found[x]]), values[x]);
    }
}

// ---- rental kinds ----

void fillRental(forms::Grid& grid, dao::Database& db, int row, const std::string& caseName, double caseNumber,
                bool withMark) {
    auto main = mainRow(db, "賃貸事例１", "管理１", "管理２", caseName, caseNumber);
    FlatValues v(db, "賃貸事例２", "賃貸事例３", caseName, caseNumber);
    RowOut out{grid, row};
    const int s = withMark ? 0 : -1;  // the 35-column set lacks column 4
    out.text(2, caseName);
    out.number(3, caseNumber);
    if (withMark) {
        const double mark = numberOf(field(main, "事例区分公開"));
        out.text(4, mark == 1 ? "Ｑ" : mark == 9 ? "秘" : "");
    }
    const std::string caseLabel = textOf(field(main, "事例番号"));
    const double caseNo = v.n2(1, 4), city = v.n2(1, 3);
    out.text(5 + s, caseLabel);
    out.numberIf(6 + s, v.v2(1, 4));
    out.text(7 + s, textOf(field(main, "評価員")));
    out.numberIf(8 + s, v.v2(1, 3));
    const std::string address = textOf(field(main, "所在地番"));
    const std::string location = Sou_jirei::GetMasterPrintText(1, v.n2(1, 2), city, address);
    out.text(9 + s, location);
    out.text(10 + s, textOf(field(main, "ビルアパート名")));
    auto date = [&](int col, const Value& gate, const char* eraField, int page, int y, int m, int d, bool dayFixed) {
        if (!gate || numberOf(*gate) == 0) return;
        const double Y = v.n2(page, y), Mo = v.n2(page, m), D = dayFixed ? 1 : v.n2(page, d);
        const std::string joined = digits(Y, 2) + digits(Mo, 2) + digits(D, 2);
        if (Y == 0 || Mo == 0 || joined.size() != 6) return;
        const std::string w = westernDate(textOf(field(main, eraField)), Y, Mo, D);
        const std::string full = w.size() >= 8 ? w : std::string(8, ' ');
        std::string shown = dayFixed ? full.substr(0, 4) + "/" + full.substr(4, 2) : slashed(full);
        if (w.size() < 8) shown = dayFixed ? "/" : "//";
        out.text(col, shown);
    };
    date(11 + s, v.v3(1, 5), "調査和暦", 1, 5, 6, 7, false);
    date(12 + s, v.v3(1, 17), "賃貸和暦", 1, 11, 12, 13, false);
    for (int i = 0; i <= 5; ++i) out.numberIf(13 + s + i, v.v2(3, i));
    out.text(19 + s, textOf(field(main, "土地の種別")));
    out.text(20 + s, textOf(field(main, "構造")));
    out.numberIf(21 + s, v.v2(2, 8));
    out.numberIf(22 + s, v.v2(2, 2));
    out.numberIf(23 + s, v.v2(1, 10));
    out.text(24 + s, textOf(field(main, "方位")));
    out.text(25 + s, textOf(field(main, "間取り")));
    out.text(26 + s, textOf(field(main, "契約用途")));
    out.text(27 + s, textOf(field(main, "契約賃貸")));
    out.text(28 + s, textOf(field(main, "最寄り駅")));
    out.numberIf(29 + s, v.v2(2, 9));
    out.text(30 + s, textOf(field(main, "最寄りバス停")));
    out.numberIf(31 + s, v.v2(2, 10));
    date(32 + s, v.v3(2, 4), "建築和暦", 2, 3, 4, 0, true);
    const std::string loc60 = padText(location, 60);
    out.text(33 + s, padText(caseName, 40) + digits(caseNumber, 6) + digits(city, 3) + loc60);
    out.text(34 + s, padText(caseLabel, 20) + digits(caseNo, 6) + digits(city, 3) + loc60);
    out.text(35 + s, digits(city, 3) + loc60 + padText(caseName, 40) + digits(caseNumber, 6));
    out.numberIf(36 + s, v.v3(1, 3));
}

}  // namespace
}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

void FillJireiRowT01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillTransaction(rowT01(), g, db, row, name, number, false);
}
void FillJireiRowT02(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillTransaction(rowT02(), g, db, row, name, number, false);
}
void FillJireiRowT03(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillTransaction(rowT03(), g, db, row, name, number, false);
}

}  // namespace Sou_jirei

namespace KAN_JireiIchiran {

void Jirei_Data_Disp_T01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillTransaction(caselist::rowT01(), grid, db, y, name, number, true);
}
void Jirei_Data_Disp_T02(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillTransaction(caselist::rowT02(), grid, db, y, name, number, true);
}
void Jirei_Data_Disp_T03(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillTransaction(caselist::rowT03(), grid, db, y, name, number, true);
}

}  // namespace KAN_JireiIchiran

namespace Sou_jirei {

namespace {

std::string torihikiDateText(dao::Recordset& main, const FlatValues& v) {
    if (!main.isOpen() || main.Eof()) return {};
    std::string era = trimBlanks(textOf(field(main, "契約日和暦")));
    double y = v.n2(1, 38), m = v.n2(1, 37), d = v.n2(1, 39);
    if (era.empty() || y == 0 || m == 0 || d == 0) {
        era = trimBlanks(textOf(field(main, "取引和暦")));
        y = v.n2(1, 24);
        m = v.n2(1, 25);
        d = v.n2(1, 26);
    }
    if (era.empty() || y == 0 || m == 0 || d == 0) return {};
    const std::string w = westernDate(era, y, m, d);
    return w.size() >= 8 ? slashed(w) : std::string();
}

}  // namespace

std::string GetTorihikiDateText(dao::Database& db, const std::string& name, double number) {
    auto main = mainRow(db, "取引宅地１", "管理１", "管理２", name, number);
    if (main.Eof()) return {};
    FlatValues v(db, "取引宅地２", "", name, number);
    return torihikiDateText(main, v);
}

void FillJireiRowKoT01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    auto main = mainRow(db, "取引宅地１", "管理１", "管理２", name, number);
    FlatValues v(db, "取引宅地２", "", name, number);
    FillJireiRowKoT01(g, main, v, row, name, number);
}

void FillJireiRowKoT01(forms::Grid& g, dao::Recordset& main, const FlatValues& v, int row, const std::string& name,
                       double number) {
    RowOut out{g, row};
    out.text(2, name);
    out.number(3, number);
    const std::string caseLabel = textOf(field(main, "事例番号"));
    out.text(4, caseLabel);
    out.numberIf(5, v.v2(1, 4));
    out.text(6, textOf(field(main, "評価員")));
    out.numberIf(7, v.v2(1, 3));
    const double caseNo = v.n2(1, 4), city = v.n2(1, 3);
    const std::string location = textOf(field(main, "所在地番")) + trimBlanks(textOf(field(main, "地番")));
    out.text(8, location);
    out.text(12, torihikiDateText(main, v));
    std::string kind = textOf(field(main, "土地の種別"));
    kind.erase(kind.find_last_not_of(' ') + 1);
    if (kind != "宅地見込地" && kind != "宅地見込地（森林）") {
        const int cols[] = {10, 11, 13, 14, 15, 16, 17};
        for (int i = 0; i < 7; ++i) out.numberIf(cols[i], v.v2(4, i));
        out.numberIf(9, v.v2(4, 7));
    } else {
        const int cols[] = {10, 11, 13, 14, 15};
        for (int i = 0; i < 5; ++i) out.numberIf(cols[i], v.v2(5, i));
        out.clear(16);
        out.numberIf(17, v.v2(5, 5));
        out.numberIf(9, v.v2(5, 6));
    }
    out.text(18, textOf(field(main, "土地の種別")));
    out.text(19, textOf(field(main, "類型")));
    out.text(20, textOf(field(main, "現況地目")));
    out.text(21, textOf(field(main, "区域区分")));
    out.text(22, textOf(field(main, "主たる用途地域")));
    out.numberIf(23, v.v2(2, 0));
    const double scale = numberOf(field(main, "規模区分"));
    const double area = (scale == 1 ? v.n2(1, 8) : scale == 2 ? v.n2(1, 9) : 0) - v.n2(1, 10);
    out.number(24, area);
    out.text(25, textOf(field(main, "最寄り駅")));
    out.numberIf(26, v.v2(2, 2));
    out.text(27, textOf(field(main, "最寄りバス停")));
    out.numberIf(28, v.v2(2, 4));
    const std::string loc60 = padText(location, 60);
    out.text(29, padText(name, 40) + digits(number, 6) + digits(city, 3) + loc60);
    out.text(30, padText(caseLabel, 20) + digits(caseNo, 6) + digits(city, 3) + loc60);
    out.text(31, digits(city, 3) + loc60 + padText(name, 40) + digits(number, 6));
}

void FillJireiRowK01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number,
                     const std::string& label) {
    auto main = mainRow(db, "主テーブル", "管理名", "管理番号", name, number);
    if (main.Eof()) return;
    RowOut out{g, row};
    const std::string key = textOf(field(main, "管理名"));
    const double no = numberOf(field(main, "管理番号"));
    out.text(2, key);
    out.number(3, no);
    out.clear(4);
    const double cls = numberOf(field(main, "土地区分"));
    if (cls == 1) out.text(4, "公示地");
    if (cls == 2) out.text(4, "基準地");
    const std::string area = textOf(field(main, "事例名"));
    const double n1 = numberOf(field(main, "事例番号")), n2 = numberOf(field(main, "事例番号2"));
    out.text(5, area);
    out.number(6, n1);
    out.number(7, n2);
    out.number(8, numberOf(field(main, "公示価格")));
    const std::string form = cardForm(label);
    CardValues v(db, key, no, CardValues::Text);
    out.textIf(9, v.text(form, zoningControl(label)));
    out.text(10, textOf(field(main, "用途地域")));
    out.textIf(11, v.text(form, 23));
    out.textIf(12, v.text(form, 28));
    out.text(13, padText(key, 40) + digits(no, 6) + "000");
    out.text(14, "000" + padText(area, 20) + digits(n1, 6) + digits(n2, 6));
    out.text(15, "000" + padText(key, 40) + digits(no, 6));
}

void FillJireiRowQvS01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    auto main = mainRow(db, "直接法１", "管理１", "管理２", name, number);
    FlatValues v(db, "直接法２", "直接法３", name, number);
    RowOut out{g, row};
    out.text(2, name);
    out.number(3, number);
    const double division = numberOf(field(main, "宅地区分"));
    out.clear(4);
    if (const char* t = landDivisionText(division)) out.text(4, t);
    const std::string landNo = textOf(field(main, "宅地番号"));
    out.text(5, landNo);
    out.numberIf(6, v.v2(1, 4));
    out.numberIf(7, v.v2(1, 5));
    out.text(8, textOf(field(main, "評価員")));
    out.numberIf(9, v.v2(1, 3));
    const bool lease = division == 2;
    out.numberIf(10, v.v2(6, lease ? 21 : 10));
    out.numberIf(11, v.v2(2, 42));
    out.numberIf(12, v.v2(2, 43));
    out.text(13, textOf(field(main, "用途１")));
    out.text(14, textOf(field(main, "用途２")));
    out.text(15, textOf(field(main, "区域区分")));
    out.text(16, textOf(field(main, "用途地域")));
    out.numberIf(17, v.v2(1, 20));
    out.numberIf(18, v.v2(1, 17));
    for (int i = 0; i < 8; ++i) out.numberIf(19 + i, v.v2(6, (lease ? 11 : 0) + i));
    const double city = v.n2(1, 3);
    out.text(27, padText(name, 40) + digits(number, 6) + digits(city, 3));
    out.text(28, digits(city, 3) + padText(landNo, 20) + digits(v.n2(1, 4), 6) + digits(v.n2(1, 5), 6));
    out.text(29, digits(city, 3) + padText(name, 40) + digits(number, 6));
    out.numberIf(30, v.v3(1, 3));
}

void FillJireiRowS01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillIncome(g, db, row, name, number, caselist::directIncomeCells(false, false), false, 16);
}

void FillJireiRowS01Select(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    // The wizard's row with the yields, expense rates and rates of the card's pages 4-6 after it.
    fillIncome(g, db, row, name, number,
               {{6, false, "SO_S01_6", 10}, {7, false, "SO_S01_6", 20}, {8, false, "SO_S01_2", 42},
                {9, false, "SO_S01_2", 43}, {10, true, "SO_S01_1", 5}, {11, true, "SO_S01_1", 6},
                {12, true, "SO_S01_1", 9}, {13, true, "SO_S01_1", 10}, {14, false, "SO_S01_1", 20},
                {15, false, "SO_S01_1", 17}, {16, false, "SO_S01_4", 0}, {17, false, "SO_S01_4", 4},
                {18, false, "SO_S01_4", 3}, {19, false, "SO_S01_4", 7}, {20, false, "SO_S01_6", 8},
                {21, false, "SO_S01_5", 24}, {22, false, "SO_S01_6", 21}, {23, false, "SO_S01_5", 25}},
               false, 24);
}

void FillJireiRowS03(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillIncome(g, db, row, name, number, caselist::directIncomeCells(true, false), false, 15);
}

void FillJireiRowS02(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillIndirect(g, db, row, name, number, false);
}
void FillJireiRowS04(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillIndirect(g, db, row, name, number, true);
}

void FillJireiRowZ01(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    RowOut out{g, row};
    out.text(2, name);
    out.number(3, number);
    // Each step stands alone: a step that fails leaves its cells and the next one runs.
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception&) {
        }
    };
    dao::Recordset main;
    step([&] { main = mainRow(db, "造成１", "管理１", "管理２", name, number); });
    FlatValues v = [&] {
        // A file without one of the value tables still gives the other's values.
        for (auto [t2, t3] : {std::pair{"造成２", "造成３"}, std::pair{"造成２", ""}, std::pair{"", "造成３"}}) {
            try {
                return FlatValues(db, t2, t3, name, number);
            } catch (const std::exception&) {
            }
        }
        return FlatValues(db, "", "", name, number);
    }();
    const std::string caseLabel = textOf(field(main, "事例番号"));
    const double pref = v.n2(1, 2), city = v.n2(1, 3), caseNo = v.n2(1, 4);
    step([&] { out.text(4, caseLabel); });
    step([&] { out.numberIf(5, v.v2(1, 4)); });
    step([&] { out.text(6, textOf(field(main, "評価員"))); });
    step([&] { out.numberIf(7, v.v2(1, 3)); });
    const std::string address = textOf(field(main, "所在地番"));
    std::string location = address;
    step([&] { location = Sou_jirei::GetMasterPrintText(1, pref, city, address); });
    step([&] { out.text(8, location); });
    step([&] { out.text(9, textOf(field(main, "団体名"))); });
    step([&] {
        auto gate = v.v3(1, 5);
        if (!gate || numberOf(*gate) == 0) return;
        const double y = v.n2(1, 5), m = v.n2(1, 6), d = v.n2(1, 7);
        const std::string joined = digits(y, 2) + digits(m, 2) + digits(d, 2);
        if (y == 0 || m == 0 || joined.size() != 6) return;
        const std::string w = westernDate(textOf(field(main, "調査和暦")), y, m, d);
        if (w.size() >= 8) out.text(10, slashed(w));
    });
    const int prices[] = {0, 4, 9, 14, 16};
    for (int i = 0; i < 5; ++i) step([&] { out.numberIf(11 + i, v.v2(5, prices[i])); });
    step([&] { out.text(16, textOf(field(main, "土地の種別"))); });
    step([&] { out.text(17, textOf(field(main, "区域区分"))); });
    step([&] { out.text(18, textOf(field(main, "主たる用途地域"))); });
    step([&] { out.numberIf(19, v.v2(2, 0)); });
    const int areas[] = {8, 9, 10, 12};
    for (int i = 0; i < 4; ++i) step([&] { out.numberIf(20 + i, v.v2(1, areas[i])); });
    step([&] { out.text(24, textOf(field(main, "最寄り駅"))); });
    step([&] { out.numberIf(25, v.v2(2, 1)); });
    step([&] { out.text(26, textOf(field(main, "最寄りバス停"))); });
    step([&] { out.numberIf(27, v.v2(2, 3)); });
    const std::string loc60 = padText(location, 60);
    out.text(28, padText(name, 40) + digits(number, 6) + digits(city, 3) + loc60);
    out.text(29, padText(caseLabel, 20) + digits(caseNo, 6) + digits(city, 3) + loc60);
    out.text(30, digits(city, 3) + loc60 + padText(name, 40) + digits(number, 6));
    step([&] { out.numberIf(31, v.v3(1, 3)); });
}

void FillJireiRowS05(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillRental(g, db, row, name, number, true);
}
void FillJireiRowKoS05(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillRental(g, db, row, name, number, true);
}
void FillJireiRowCoS05(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number) {
    fillRental(g, db, row, name, number, false);
}

}  // namespace Sou_jirei

namespace KAN_JireiIchiran {

// The older income kinds' list rows: the wizard's writer with the list's column maps (the
// indirect-method kinds' 22 columns are the wizard's own).
void Jirei_Data_Disp_S01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillIncome(grid, db, y, name, number, caselist::directIncomeCells(false, true), false, 24);
}
void Jirei_Data_Disp_S03(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillIncome(grid, db, y, name, number, caselist::directIncomeCells(true, true), false, 21);
}
void Jirei_Data_Disp_S02(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillIndirect(grid, db, y, name, number, false);
}
void Jirei_Data_Disp_S04(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::fillIndirect(grid, db, y, name, number, true);
}

}  // namespace KAN_JireiIchiran

namespace caselist {

namespace {
// The main fields the income rows read.
const std::vector<const char*> kIncomeMainFields = {"管理名", "管理番号", "事例名", "事例番号", "土地区分"};
}  // namespace

void FillCaseRows(CaseRows kind, dao::Database& db, int firstRow, const std::vector<std::pair<std::string, double>>& keys,
                  forms::Grid& grid) {
    auto at = [firstRow](std::size_t i) { return firstRow + static_cast<int>(i); };
    ListingNames names;  // one reading of the masters for every row
    switch (kind) {
    case CaseRows::T01:
    case CaseRows::T02:
    case CaseRows::T03: {
        const TransactionRow& def = kind == CaseRows::T01 ? rowT01() : kind == CaseRows::T02 ? rowT02() : rowT03();
        EraMonths months;
        std::vector<const char*> fields = {"管理名", "管理番号", "事例名", "事例番号", "土地区分",
                                           "所在",   "取引年号", "取引年", "取引月"};
        for (const Cell& c : def.cells)
            if (c.src == Src::Main) fields.push_back(c.field);
        forCases(db, keys, CardValues::All, {def.form}, fields, [&](std::size_t i, const ReadMainField& main, CardValues& v) {
            writeTransaction(def, grid, at(i), main, v, true, &months);
        });
        return;
    }
    case CaseRows::S01: {
        const std::vector<IncomeCell> cells = directIncomeCells(false, true);
        std::vector<const char*> forms;
        for (const IncomeCell& c : cells)
            if (std::find_if(forms.begin(), forms.end(), [&](const char* f) { return std::string(f) == c.form; }) == forms.end())
                forms.push_back(c.form);
        forCases(db, keys, kIncomeTables, forms, kIncomeMainFields, [&](std::size_t i, const ReadMainField& main, CardValues& v) {
            writeIncome(grid, at(i), main, v, cells, false, 24);
        });
        return;
    }
    case CaseRows::Cards: {
        const std::string form = cardForm(KAN_JireiIchiran::state().szListKubun);
        forCases(db, keys, CardValues::Text | CardValues::Number, {form.c_str()},
                 {"管理名", "管理番号", "土地区分", "事例名", "事例番号", "事例番号2", "公示価格", "用途地域"},
                 [&](std::size_t i, const ReadMainField& main, CardValues& v) {
                     writeCardRow(grid, at(i), [&](const char* f) { return main(f); }, v);
                 });
        return;
    }
    case CaseRows::S02:
    case CaseRows::S04: {
        const bool large = kind == CaseRows::S04;
        const std::vector<IncomeCell> cells = indirectCells(large);
        forCases(db, keys, kIncomeTables, {indirectForm(large, 1), indirectForm(large, 2), indirectForm(large, 6)}, kIncomeMainFields,
                 [&](std::size_t i, const ReadMainField& main, CardValues& v) {
                     writeIncome(grid, at(i), main, v, cells, true, 20);
                     writeConstruction(grid, at(i), v, large);
                 });
        return;
    }
    }
}


namespace {

// Whether the value tables of a case file read as the one-case reader's union reads them: the
// union's first table, 文字テーブル, holds its values as texts (a real of the number table is read
// as its text, valueText), and the form names and control numbers of the three tables are of one
// type.
bool valuesReadAsTexts(dao::Database& db) {
    auto typeOf = [&](const char* table, const char* field) -> int {
        for (const dao::FieldDef& f : db.table(table).fields)
            if (dao::sameName(f.name, field)) return static_cast<int>(f.type);
        return -1;
    };
    const int value = typeOf("文字テーブル", "値");
    if (value != static_cast<int>(dao::DataType::Text) && value != static_cast<int>(dao::DataType::Memo)) return false;
    for (const char* field : {"フォーム名", "コントロール番号"}) {
        const int first = typeOf("文字テーブル", field);
        if (first < 0) return false;
        for (const char* table : {"実数テーブル", "メモテーブル"})
            if (typeOf(table, field) != first) return false;
    }
    // The memo table's values read as texts, the number table's as reals or texts, as the writer
    // takes them.
    auto oneOf = [](int type, std::initializer_list<dao::DataType> types) {
        for (dao::DataType t : types)
            if (type == static_cast<int>(t)) return true;
        return false;
    };
    return oneOf(typeOf("メモテーブル", "値"), {dao::DataType::Text, dao::DataType::Memo}) &&
           oneOf(typeOf("実数テーブル", "値"), {dao::DataType::Double, dao::DataType::Single, dao::DataType::Text, dao::DataType::Memo});
}

// Where a value row's key (its name and number as stored) stands beside a case's key in the order
// of the tables' key indexes (Null, then numbers, then texts under the file's collation, then
// other bytes): below zero before it (a row of no case listed here), zero the case's own row,
// above zero a later case's.
int keyOrder(const dao::Statement::StoredValue& keyName, const dao::Statement::StoredValue& keyNumber,
             const std::string& name, double number) {
    using Stored = dao::Statement::Stored;
    if (keyName.type != Stored::Text) return keyName.type == Stored::Blob ? 1 : -1;
    // A case's rows carry its key as it is (the common case, a plain comparison).
    if (keyName.bytes != name)
        if (const int c = dao::compareJapanese(keyName.bytes, name)) return c;
    switch (keyNumber.type) {
    case Stored::Null: return -1;
    case Stored::Integer:
    case Stored::Real: return keyNumber.number < number ? -1 : keyNumber.number > number ? 1 : 0;
    default: return 1;
    }
}

// A value row's control number (column col, as stored in `stored`) as the one-case reader takes it.
int controlOf(const dao::Statement& rows, int col, const dao::Statement::StoredValue& stored) {
    using Stored = dao::Statement::Stored;
    const double d = stored.type == Stored::Integer || stored.type == Stored::Real ? stored.number : numberOf(rows.column(col));
    return text::wholeNumber<int>(d).value_or(0);
}

}  // namespace

std::size_t FillListedTransactionRows(int kind, dao::Database& db, const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& keys, int firstRow,
                                      forms::Grid& grid) {
    if (keys.empty() || !valuesReadAsTexts(db)) return 0;
    // Four queries side by side, each case's value rows found through their tables' key indexes.
    const dao::WideCache cache(db);
    const TransactionRow& def = kind == 2 ? rowT02() : kind == 3 ? rowT03() : rowT01();
    std::vector<const char*> fields = {"管理名", "管理番号", "事例名", "事例番号", "土地区分", "所在", "取引年号", "取引年", "取引月"};
    for (const Cell& c : def.cells)
        if (c.src == Src::Main) fields.push_back(c.field);
    const std::string columns = mainColumns(db, fields);
    // The fields of a main row found by name as the one-case reader finds them.
    const dao::Recordset shape = db.openRecordset("SELECT" + columns + " FROM 主テーブル AS m WHERE 0");
    const std::string where = name.empty() ? std::string() : " WHERE m.管理名 = ?";
    // One order for the main rows and every value table's rows: the key, as the tables' key
    // indexes hold it (the rowid where two main rows share a key). Each value table is read alone
    // in that order, and its rows go to the case whose key they carry, as the case alone reads them.
    // The collation named, so that a file whose key columns were declared otherwise is still read
    // in the order the rows are matched in (its listing then stops at the first key out of it).
    const std::string order = " ORDER BY m.管理名 COLLATE JAPANESE, m.管理番号, m.rowid";
    dao::Statement main = db.prepare("SELECT" + columns + " FROM 主テーブル AS m" + where + order);
    if (!name.empty()) main.bind(1, name);
    struct Values {
        dao::Statement rows;
        bool more = false;
    };
    std::vector<Values> values;
    static const char* const tables[] = {"文字テーブル", "実数テーブル", "メモテーブル"};
    for (int i = 0; i < 3; ++i) {
        // The form compared row by row (the unary plus), so that the key index gives the order, and
        // byte by byte, as the one-case reader finds a form among its rows. The number table's
        // reals are read as reals: the writer takes them as their texts read.
        Values v{db.prepare(std::string("SELECT t.管理名, t.管理番号, t.コントロール番号, t.値 FROM ") + tables[i] +
                                    " AS t WHERE +t.フォーム名 = ? COLLATE BINARY" + (name.empty() ? "" : " AND t.管理名 = ?") +
                                    " ORDER BY t.管理名 COLLATE JAPANESE, t.管理番号")};
        v.rows.bind(1, std::string(def.form));
        if (!name.empty()) v.rows.bind(2, name);
        v.more = v.rows.step();
        values.push_back(std::move(v));
    }
    ListingNames names;  // one reading of the masters for every row
    EraMonths months;
    std::unordered_map<const char*, int> seen;
    const TransactionCells& cells = TransactionCells::of(def, true);
    // The cases a chunk at a time: the chunk's main rows, then each value table's rows of the
    // chunk, each written to its cells as it is read, then the cells of the main rows, so that each
    // read and the writer run many rows at once and the chunk's rows stay in the cache.
    constexpr std::size_t kChunk = 32;
    std::vector<std::vector<dao::Variant>> mains;
    std::vector<std::array<std::string, 4>> pieces;  // each case's location pieces
    // The case that took each control last: the first row of a control stands, as for a case alone.
    std::vector<std::size_t> took[3];
    for (int t = 0; t < 3; ++t) took[t].assign(static_cast<std::size_t>(cells.controls(t)), SIZE_MAX);
    dao::Variant value;  // a value row's value, read into the same room row after row
    std::size_t served = 0;
    const int width = shape.fieldCount();
    bool more = main.step(), stop = false;
    while (more && !stop && served < keys.size()) {
        std::size_t n = 0;
        for (; more && n < kChunk && served + n < keys.size(); more = main.step()) {
            if (mains.size() <= n) {
                mains.emplace_back(static_cast<std::size_t>(width));
                pieces.emplace_back();
            }
            // Into the chunk's room for it, which keeps its texts' room from case to case.
            std::vector<dao::Variant>& row = mains[n];
            for (int c = 0; c < width; ++c) main.columnInto(c, row[static_cast<std::size_t>(c)]);
            const ReadMainField f(shape, seen, row);
            const dao::Variant &key1 = f("管理名"), &key2 = f("管理番号");
            // The key the listing found here is this main row's, the one a seek on it finds first.
            const auto& [keyName, keyNumber] = keys[served + n];
            if (!key1.isText() || !key2.isNumber() || key1.text() != keyName || numberOf(key2) != keyNumber) {
                stop = true;
                break;
            }
            for (std::string& p : pieces[n]) p.clear();
            if (static_cast<int>(served + n) + 1 >= firstRow) grid.reserveCells(static_cast<int>(served + n) + 1);
            ++n;
        }
        for (int table = 0; table < 3; ++table) {
            Values& t = values[static_cast<std::size_t>(table)];
            for (std::size_t j = 0; j < n; ++j) {
                const std::size_t at = served + j;
                const bool shown = static_cast<int>(at) + 1 >= firstRow;
                const RowOut out{grid, static_cast<int>(at) + 1};
                const auto& [keyName, keyNumber] = keys[at];
                for (; t.more; t.more = t.rows.step()) {
                    dao::Statement::StoredValue key[3];  // name, number, control
                    t.rows.stored(0, 3, key);
                    const int place = keyOrder(key[0], key[1], keyName, keyNumber);
                    if (place > 0) break;  // a later case's
                    if (place < 0 || !shown) continue;  // of no case listed, or of one written already
                    const int control = controlOf(t.rows, 2, key[2]);
                    const TransactionCells::Use* use = cells.find(table, control);
                    if (!use || took[table][static_cast<std::size_t>(control)] == at) continue;
                    took[table][static_cast<std::size_t>(control)] = at;
                    t.rows.columnInto(3, value);
                    writeValue(out, *use, value);
                    if (use->piece >= 0) pieces[j][static_cast<std::size_t>(use->piece)] = trimmedText(value);
                }
            }
        }
        for (std::size_t j = 0; j < n; ++j, ++served)
            if (static_cast<int>(served) + 1 >= firstRow)
                writeMain(def, RowOut{grid, static_cast<int>(served) + 1}, ReadMainField(shape, seen, mains[j]), pieces[j], true, &months);
    }
    return served;
}

}  // namespace caselist
