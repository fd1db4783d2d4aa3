// General transaction cases (SO_T01_1 and its supplement) of a valuation file onto the large-factory
// and golf-course transaction cards: copied item by item, nothing recomputed.
#include "exchange/cards/KAN_WizCRD.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "cases/card_transfer.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/text/whole_number.h"

namespace exchange::cards {

namespace {

// One item: source 'N' 実数, 'T' 文字 (or メモ), 'M' メモ; target 'N' ImNumber1, 'T' ImText1.
struct Item {
    // The letter is part of an item's identity, since the number tables and text tables count
    // separately: 'M' 95 and 'N' 95 are two different items. It also picks the reader in
    // GeneralCase and, on the target side, the control array that is written.
    char from;
    int source;
    char to;
    int target;
};

// The items every target card takes from the same general items (tables B to I).
const std::vector<Item>& largeFactoryItems() {
    // Built on the first call and shared from then on. golfItems() derives its list from this one,
    // so a row added or renumbered here also changes the golf-course card unless that function
    // moves or drops it. The targets keep clear of the boxes that Table A fills in
    // ConvertGeneralCase (ImText1 2 to 6 and 8, ImNumber1 2, 3, 4, 7 and 10).
    static const std::vector<Item> items = {
        // B: browsing and outline.
        {'N', 70, 'N', 68}, {'T', 89, 'T', 96}, {'T', 90, 'T', 97}, {'N', 66, 'N', 64}, {'N', 67, 'N', 65},
        {'N', 68, 'N', 66}, {'T', 91, 'T', 98}, {'T', 92, 'T', 99}, {'N', 69, 'N', 67}, {'T', 93, 'T', 100},
        {'N', 64, 'N', 71}, {'N', 65, 'N', 72}, {'T', 88, 'T', 101}, {'T', 60, 'T', 61}, {'T', 59, 'T', 37},
        {'T', 94, 'T', 102}, {'M', 95, 'T', 103}, {'T', 98, 'T', 106}, {'N', 71, 'N', 73}, {'T', 96, 'T', 104},
        {'T', 97, 'T', 105}, {'N', 62, 'N', 69}, {'N', 63, 'N', 70}, {'T', 61, 'T', 64}, {'T', 62, 'T', 65},
        {'T', 7, 'T', 7}, {'T', 99, 'T', 107}, {'N', 72, 'N', 75}, {'N', 73, 'N', 76}, {'T', 100, 'T', 108},
        {'N', 74, 'N', 77}, {'N', 75, 'N', 78}, {'T', 101, 'T', 109}, {'N', 76, 'N', 79}, {'N', 77, 'N', 80},
        {'N', 28, 'N', 28}, {'T', 104, 'T', 110}, {'N', 96, 'N', 81}, {'N', 97, 'N', 82}, {'N', 6, 'N', 6},
        {'N', 0, 'N', 45}, {'N', 8, 'N', 8}, {'N', 9, 'N', 9}, {'N', 5, 'N', 5}, {'T', 9, 'T', 9},
        {'T', 10, 'T', 10}, {'N', 11, 'N', 11}, {'T', 11, 'T', 11}, {'N', 12, 'N', 12}, {'T', 12, 'T', 12},
        {'T', 13, 'T', 13}, {'T', 14, 'T', 14},
        // C: street.
        {'T', 63, 'T', 66}, {'N', 13, 'N', 13}, {'T', 64, 'T', 67}, {'T', 65, 'T', 68}, {'N', 14, 'N', 14},
        {'N', 16, 'N', 16}, {'T', 15, 'T', 15}, {'T', 16, 'T', 16}, {'T', 17, 'T', 17}, {'T', 18, 'T', 18},
        {'T', 19, 'T', 19}, {'T', 20, 'T', 20}, {'T', 21, 'T', 21},
        // D: access.
        {'T', 22, 'T', 22}, {'T', 23, 'T', 23}, {'T', 66, 'T', 71}, {'T', 67, 'T', 72}, {'N', 17, 'N', 17},
        {'T', 24, 'T', 24}, {'T', 25, 'T', 74}, {'T', 26, 'T', 75}, {'T', 27, 'T', 76}, {'T', 86, 'T', 77},
        {'N', 44, 'N', 47}, {'T', 28, 'T', 28}, {'N', 18, 'N', 18}, {'T', 29, 'T', 29}, {'T', 32, 'T', 39},
        {'N', 35, 'N', 35}, {'T', 55, 'T', 42}, {'T', 33, 'T', 33}, {'T', 34, 'T', 34},
        // E: environment (地勢 and 地盤 are joined apart).
        {'T', 38, 'T', 49}, {'T', 39, 'T', 52}, {'N', 20, 'N', 43}, {'T', 43, 'T', 60}, {'T', 44, 'T', 63},
        {'T', 45, 'T', 35},
        // F: administrative.
        {'T', 46, 'T', 46}, {'T', 47, 'T', 47}, {'N', 21, 'N', 21}, {'N', 45, 'N', 48}, {'N', 22, 'N', 22},
        {'N', 23, 'N', 23}, {'T', 48, 'T', 48}, {'T', 68, 'T', 78}, {'T', 69, 'T', 79}, {'N', 46, 'N', 49},
        {'T', 70, 'T', 80}, {'N', 47, 'N', 50}, {'T', 71, 'T', 81}, {'T', 72, 'T', 82}, {'N', 48, 'N', 51},
        {'T', 73, 'T', 83}, {'N', 49, 'N', 52}, {'T', 74, 'T', 84}, {'T', 75, 'T', 85}, {'N', 50, 'N', 53},
        {'T', 76, 'T', 86}, {'N', 51, 'N', 54}, {'T', 50, 'T', 50}, {'T', 51, 'T', 51},
        // G: the site.
        {'N', 25, 'N', 25}, {'N', 26, 'N', 26}, {'N', 27, 'N', 27}, {'T', 53, 'T', 53}, {'T', 54, 'T', 54},
        {'T', 77, 'T', 87}, {'N', 52, 'N', 55}, {'T', 78, 'T', 88}, {'T', 79, 'T', 89}, {'T', 80, 'T', 90},
        {'N', 53, 'N', 56}, {'T', 81, 'T', 91}, {'T', 82, 'T', 92}, {'T', 83, 'T', 93}, {'N', 54, 'N', 57},
        {'T', 84, 'T', 94}, {'T', 85, 'T', 95}, {'T', 56, 'T', 56}, {'T', 57, 'T', 57},
        // H: land price.
        {'N', 29, 'N', 29}, {'N', 30, 'N', 30}, {'N', 31, 'N', 31}, {'N', 42, 'N', 24}, {'N', 32, 'N', 32},
        {'N', 33, 'N', 33}, {'N', 34, 'N', 34}, {'N', 55, 'N', 58}, {'N', 56, 'N', 59}, {'N', 57, 'N', 60},
        {'N', 58, 'N', 61}, {'N', 59, 'N', 62}, {'N', 60, 'N', 63}, {'T', 102, 'T', 111}, {'N', 78, 'N', 83},
        {'N', 79, 'N', 84}, {'N', 80, 'N', 85}, {'N', 81, 'N', 86}, {'N', 82, 'N', 87}, {'N', 83, 'N', 88},
        {'N', 84, 'N', 89}, {'N', 85, 'N', 90}, {'N', 86, 'N', 91},
        // I: leasehold price.
        {'N', 41, 'N', 41}, {'N', 40, 'N', 40}, {'N', 39, 'N', 39}, {'N', 43, 'N', 44}, {'N', 38, 'N', 38},
        {'N', 37, 'N', 37}, {'N', 36, 'N', 36}, {'T', 103, 'T', 112}, {'N', 87, 'N', 92}, {'N', 88, 'N', 93},
        {'N', 89, 'N', 94}, {'N', 90, 'N', 95}, {'N', 91, 'N', 96}, {'N', 92, 'N', 97}, {'N', 93, 'N', 98},
        {'N', 94, 'N', 99}, {'N', 95, 'N', 100},
    };
    return items;
}

// The golf-course card: the large-factory items with its own numbers; -1 drops an item.
const std::vector<Item>& golfItems() {
    // The lambda runs once, on the first call, and derives the list in three steps: drop the
    // leasehold rows, renumber or drop by the map, then append the extra rows. A row the map
    // doesn't mention keeps its large-factory target. So text 89 goes to 91 instead of 96, text 9
    // is dropped, and number 28 stays at 28.
    static const std::vector<Item> items = [] {
        // Source item -> golf target where it differs from the large-factory card.
        const std::map<std::pair<char, int>, int> moved = {
            {{'N', 70}, 57},  {{'T', 89}, 91},  {{'T', 90}, 92},  {{'N', 66}, 53},  {{'N', 67}, 54},  {{'N', 68}, 55},
            {{'T', 91}, 93},  {{'T', 92}, 94},  {{'N', 69}, 56},  {{'T', 93}, 95},  {{'N', 64}, 60},  {{'N', 65}, 61},
            {{'T', 88}, 96},  {{'T', 60}, 64},  {{'T', 59}, 63},  {{'T', 94}, 97},  {{'M', 95}, 98},  {{'T', 98}, 101},
            {{'N', 71}, 62},  {{'T', 96}, 99},  {{'T', 97}, 100}, {{'N', 62}, 58},  {{'N', 63}, 59},  {{'T', 61}, 65},
            {{'T', 62}, 66},  {{'T', 99}, 102}, {{'N', 72}, 63},  {{'N', 73}, 64},  {{'T', 100}, 103}, {{'N', 74}, 65},
            {{'N', 75}, 66},  {{'T', 101}, 104}, {{'N', 76}, 67}, {{'N', 77}, 68},  {{'T', 104}, 105}, {{'N', 96}, 69},
            {{'N', 97}, 70},  {{'N', 0}, 1},    {{'T', 9}, -1},   {{'T', 10}, -1},  {{'N', 11}, -1},  {{'T', 63}, 67},
            {{'T', 64}, 68},  {{'T', 65}, 69},  {{'N', 14}, -1},  {{'N', 16}, -1},  {{'T', 66}, 70},  {{'T', 67}, 71},
            {{'T', 25}, 25},  {{'T', 26}, 26},  {{'T', 27}, 27},  {{'T', 86}, 72},  {{'N', 44}, 0},   {{'T', 28}, -1},
            {{'N', 18}, -1},  {{'T', 29}, -1},  {{'T', 32}, 32},  {{'T', 55}, 55},  {{'T', 38}, -1},  {{'T', 39}, -1},
            {{'N', 20}, 20},  {{'T', 43}, 43},  {{'T', 44}, 44},  {{'T', 45}, 45},  {{'N', 45}, 37},  {{'T', 68}, 73},
            {{'T', 69}, 74},  {{'N', 46}, 38},  {{'T', 70}, 75},  {{'N', 47}, 39},  {{'T', 71}, 76},  {{'T', 72}, 77},
            {{'N', 48}, 40},  {{'T', 73}, 78},  {{'N', 49}, 41},  {{'T', 74}, 79},  {{'T', 75}, 80},  {{'N', 50}, 42},
            {{'T', 76}, 81},  {{'N', 51}, 43},  {{'T', 77}, 82},  {{'N', 52}, 44},  {{'T', 78}, 83},  {{'T', 79}, 84},
            {{'T', 80}, 85},  {{'N', 53}, 45},  {{'T', 81}, 86},  {{'T', 82}, 87},  {{'T', 83}, 88},  {{'N', 54}, 46},
            {{'T', 84}, 89},  {{'T', 85}, 90},  {{'N', 42}, 36},  {{'N', 55}, 47},  {{'N', 56}, 48},  {{'N', 57}, 49},
            {{'N', 58}, 50},  {{'N', 59}, 51},  {{'N', 60}, 52},  {{'T', 102}, 106}, {{'N', 78}, 71}, {{'N', 79}, 72},
            {{'N', 80}, 73},  {{'N', 81}, 74},  {{'N', 82}, 75},  {{'N', 83}, 76},  {{'N', 84}, 77},  {{'N', 85}, 78},
            {{'N', 86}, 79},
        };
        // The leasehold section (table I) has no place on the golf-course card.
        const std::vector<std::pair<char, int>> leasehold = {{'N', 41}, {'N', 40}, {'N', 39}, {'N', 43}, {'N', 38},
                                                             {'N', 37}, {'N', 36}, {'T', 103}};
        std::vector<Item> out;
        // Each row is taken by value because its target may be rewritten below; the shared
        // large-factory list has to keep its own numbers.
        for (Item it : largeFactoryItems()) {
            const std::pair<char, int> key{it.from, it.source};
            bool dropped = false;
            for (const auto& l : leasehold) dropped = dropped || l == key;
            // The other nine rows of table I, numbers 87 to 95. With the eight keys listed above,
            // this covers the whole section. The test on 'N' matters: memo 95 has the same number
            // but belongs to table B and must stay.
            if (it.from == 'N' && it.source >= 87 && it.source <= 95) dropped = true;
            if (dropped) continue;
            if (auto m = moved.find(key); m != moved.end()) {
                if (m->second < 0) continue;
                // Only the box number changes, while both letters stay as they were: {'M', 95,
                // 'T', 103} becomes {'M', 95, 'T', 98}.
                it.target = m->second;
            }
            out.push_back(it);
        }
        // Items only the golf-course card keeps.
        for (const Item& added : std::initializer_list<Item>{{'T', 35, 'T', 35}, {'T', 36, 'T', 36}, {'T', 37, 'T', 37},
                                                             {'T', 40, 'T', 40}, {'T', 41, 'T', 41}, {'T', 42, 'T', 42},
                                                             {'T', 49, 'T', 49}, {'N', 24, 'N', 24}, {'T', 52, 'T', 52},
                                                             {'T', 58, 'T', 58}})
            out.push_back(added);
        // The appended rows use box numbers that are free by now. Text 49, for example, can go to
        // ImText1(49) because the row that fills that box on the large-factory card (text 38) was
        // dropped above, and number 24 can go to ImNumber1(24) because number 42 was moved to 36.
        // An added row must not share a target with a remaining one, or the later write replaces
        // the earlier.
        return out;
    }();
    return items;
}

// The general case's stored values of one case, read once (form "SO_T01_1").
struct GeneralCase {
    // Holds null columns as well, so a reader has to test both for a missing key and for a null
    // value, as mainValue does below.
    std::map<std::string, dao::Variant> main;
    // Keyed by control number. Numbers are held as text and converted when asked for.
    std::map<int, std::string> numbers, texts, memos;
    // Keyed by row, then column.
    std::map<std::pair<int, int>, std::string> gridTexts, gridNumbers;

    static std::optional<std::string> find(const std::map<int, std::string>& m, int k) {
        auto it = m.find(k);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
    // Looks in the table the letter names and turns to the other one when the number isn't there.
    // An entry that is present but empty counts as found, so it ends the search. With no entry in
    // either table the result is empty.
    std::string text(char from, int k) const {
        if (from == 'M') return find(memos, k).value_or(find(texts, k).value_or(""));
        return find(texts, k).value_or(find(memos, k).value_or(""));
    }
    // A missing or empty entry gives 0, so the caller can't tell it from a stored zero. Otherwise
    // the leading number of the text counts: "12.5" gives 12.5, and text that doesn't start with a
    // number gives 0.
    double number(int k) const {
        const std::string s = find(numbers, k).value_or("");
        return s.empty() ? 0 : std::strtod(s.c_str(), nullptr);
    }
};

// Returns false only when the main table has no row for the key. The item and grid tables are
// optional: one that is absent leaves its map empty, and the readers of GeneralCase then answer
// with empty text or 0.
bool readGeneral(dao::Database& db, const std::string& name, double number, GeneralCase& c) {
    const std::vector<dao::Variant> key{dao::Variant(name), dao::Variant(number)};
    {
        // The inner block ends this recordset's life before the item tables are queried.
        auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", key);
        if (rs.Eof()) return false;
        for (int i = 0; i < rs.fieldCount(); ++i) c.main[rs.field(i).name] = rs[i].value();
    }
    const std::vector<std::string> tables = db.tableNames();
    // Tested before each query so that a file without one of these tables is still read. The name
    // has to match exactly.
    auto has = [&](const std::string& t) {
        for (const std::string& n : tables)
            if (n == t) return true;
        return false;
    };
    const std::pair<const char*, std::map<int, std::string>*> plain[] = {
        {"実数テーブル", &c.numbers}, {"文字テーブル", &c.texts}, {"メモテーブル", &c.memos}};
    for (const auto& [table, out] : plain) {
        if (!has(table)) continue;
        auto rs = db.openRecordset(std::string("SELECT コントロール番号, 値 FROM ") + table +
                                       " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1'",
                                   key);
        // Null values are left out, so they later count as missing. If a control number occurs
        // twice, the row read last wins.
        for (; !rs.Eof(); rs.MoveNext())
            if (!rs[1].isNull()) (*out)[text::wholeNumber<int>(rs[0].toDouble()).value_or(0)] = rs[1].toText();
    }
    const std::pair<const char*, std::map<std::pair<int, int>, std::string>*> grids[] = {
        {"SS文字テーブル", &c.gridTexts}, {"SS実数テーブル", &c.gridNumbers}};
    for (const auto& [table, out] : grids) {
        if (!has(table)) continue;
        // Restricted to control number 0 of the form, which leaves row and column enough to
        // identify a cell.
        auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 値 FROM ") + table +
                                       " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 0",
                                   key);
        for (; !rs.Eof(); rs.MoveNext())
            if (!rs[2].isNull())
                (*out)[{text::wholeNumber<int>(rs[0].toDouble()).value_or(0), text::wholeNumber<int>(rs[1].toDouble()).value_or(0)}] = rs[2].toText();
    }
    return true;
}

// A box that isn't on the form, or is of another type, makes the cast null and the value is passed
// over. A wrong target number in the item lists therefore raises no error; the text just doesn't
// appear.
void putText(forms::Form& f, int i, const std::string& v) {
    if (auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", i))) t->setText(v);
}
void putNumber(forms::Form& f, int i, double v) {
    if (auto* n = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i))) n->setValue(v);
}

// Up to ten significant digits without trailing zeros: 1250.50 becomes "1250.5". From eleven
// digits before the decimal point the form turns exponential: 12345678901 gives "1.23456789e+10".
std::string storedNumberText(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace

// kind 2 large factory, 3 golf course.
bool ConvertGeneralCase(int kind, KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber) {
    GeneralCase c;
    // Read before the card is touched, so a case that isn't found leaves the card as it was.
    if (!readGeneral(db, caseName, caseNumber, c)) return false;
    cases::TransactionCard& store = cases::transactionCard(kind);
    // The reference cast throws std::bad_cast if the form is of another type. The supplement, by
    // contrast, may be null and is tested before each use.
    auto& card = dynamic_cast<cases::TransactionCardScreen&>(store.cardForm());
    forms::Form* supp = store.supplementForm();
    // Has to come before the writes: main-table fields that are absent or null are skipped below,
    // and their boxes keep whatever this call left in them.
    cases::ClearTransactionCard(kind, card, supp, 1);
    // A reference, so that the guard below changes the shared flag itself and not a copy.
    bool& loading = kind == 2 ? cases::caseState().CardLoadingT02 : cases::caseState().CardLoadingT03;
    const bool wasLoading = loading;
    loading = true;
    // Puts back the earlier value, not simply false, so a load that was already running keeps its
    // flag. It acts on an exception too. As it lives to the end of the function, the flag is still
    // up while the allocation sheet is read.
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{loading, wasLoading};

    card.ImT1[0].setText(caseName);
    card.ImN1[0].setValue(caseNumber);
    // Gives nothing both for a column the table lacks and for a null, so callers write only where
    // the case has a value.
    auto mainValue = [&](const char* f) -> std::optional<dao::Variant> {
        auto it = c.main.find(f);
        if (it == c.main.end() || it->second.isNull()) return std::nullopt;
        return it->second;
    };
    if (auto land = mainValue("土地区分"); land && land->toDouble() != 0) {
        // Stored choices count from 1, the option buttons from 0: a stored 3 sets Option1[2]. A
        // number outside the button array selects nothing.
        const int option = text::wholeNumber<int>(land->toDouble()).value_or(0) - 1;
        if (option >= 0 && card.Option1.exists(option)) card.Option1[option].setValue(true);
    }
    // Table A.
    if (auto v = mainValue("事例名")) card.ImT1[1].setText(v->toText());
    if (auto v = mainValue("事例番号")) card.ImN1[1].setValue(v->toDouble());
    const std::pair<const char*, int> mainTexts[] = {{"所在", 2}, {"種別", 3}, {"種別混在", 4}, {"種別その他", 6}, {"取引年号", 8}};
    for (const auto& [f, box] : mainTexts)
        if (auto v = mainValue(f)) putText(card, box, v->toText());
    // Only the golf-course card takes this field here.
    if (kind == 3)
        if (auto v = mainValue("種別見込地")) putText(card, 5, v->toText());
    const std::pair<const char*, int> mainNumbers[] = {{"取引年", 2}, {"取引月", 3}, {"取引日", 4}, {"土地規模", 10}, {"土地単価", 7}};
    for (const auto& [f, box] : mainNumbers)
        if (auto v = mainValue(f)) putNumber(card, box, v->toDouble());
    if (auto v = mainValue("土地建付ハイホン")) card.Check1[0].setValue(text::wholeNumber<int>(v->toDouble()).value_or(0) == 1 ? 1 : 0);
    // The supplement's key.
    if (supp) {
        if (auto* t = dynamic_cast<forms::TextBox*>(supp->find("ImT1", 0))) t->setText(caseName);
        if (auto* n = dynamic_cast<forms::NumberBox*>(supp->find("ImN1", 0))) n->setValue(caseNumber);
        // Copied from the card's boxes rather than from the case, so card and supplement agree
        // even when the case has no 事例名 or 事例番号.
        if (auto* t = dynamic_cast<forms::TextBox*>(supp->find("ImT1", 1))) t->setText(card.ImT1[1].text());
        if (auto* n = dynamic_cast<forms::NumberBox*>(supp->find("ImN1", 1))) n->setValue(card.ImN1[1].value());
    }
    // Tables B to I.
    for (const Item& it : kind == 2 ? largeFactoryItems() : golfItems()) {
        // Unlike Table A, a missing item is written as well, as empty text or 0.
        if (it.to == 'T') putText(card, it.target, it.from == 'N' ? storedNumberText(c.number(it.source)) : c.text(it.from, it.source));
        else putNumber(card, it.target, c.number(it.source));
    }
    card.SSCheck1[0].setValue(c.number(200) == 1 ? 1 : 0);
    if (kind == 2) {
        // 地勢 and 地盤 in one box.
        std::string ground;
        if (const std::string a = c.text('T', 41); !a.empty()) ground = "地勢：" + a;
        if (const std::string b = c.text('T', 42); !b.empty()) ground += (ground.empty() ? "" : "　") + std::string("地盤：") + b;
        putText(card, 36, ground);
        if (supp) {
            // These three items also stand on the card itself, in ImText1(110), ImNumber1(81) and
            // ImNumber1(82); a change of numbering has to cover both places.
            putText(*supp, 2, c.text('T', 104));
            putNumber(*supp, 5, c.number(96));
            putNumber(*supp, 6, c.number(97));
        }
    } else {
        putText(card, 0, "m");  // the unit beside the bus stop's distance
    }
    // The breakdown grid.
    forms::Grid& grid = card.vaSpread1[0];
    // All 60 cells are written, whether stored or not. Columns 2 and 5 hold numbers and show "0"
    // when nothing is stored; the other three hold text and stay blank. Mind the argument order:
    // SetText takes the column first, the maps take the row first.
    for (int r = 1; r <= 12; ++r)
        for (int col = 1; col <= 5; ++col) {
            if (col == 2 || col == 5) {
                auto v = c.gridNumbers.find({r, col});
                grid.SetText(col, r, v == c.gridNumbers.end() ? "0" : storedNumberText(std::strtod(v->second.c_str(), nullptr)));
            } else {
                auto v = c.gridTexts.find({r, col});
                grid.SetText(col, r, v == c.gridTexts.end() ? std::string() : v->second);
            }
        }
    // The general case's leasehold supplement, item for item.
    if (kind == 2 && supp) {
        std::string from = "SO_T01_2";
        // Comes after the supplement's own boxes were set above, so for a box that both write,
        // this call has the last word.
        Sou_jirei::GetFormControls(db, *supp, caseName, caseNumber, from);
    }
    // The general case's own allocation sheet.
    const std::string sheet = QvGlobal::AddPathSeparator(wizard.sourceFolder()) + "SO_T01_DENTAKU.MDB";
    // Set before the sheet is read, and left on this path when the function returns, unlike the
    // loading flag.
    core::openFile().CurrentMdbPath = sheet;
    // A card without an allocation sheet is accepted, and the conversion still reports success.
    if (Qv_SO_T01_SAR* s = card.allocationSheet()) s->DATA_GET(true, sheet);
    return true;
}

}  // namespace exchange::cards
