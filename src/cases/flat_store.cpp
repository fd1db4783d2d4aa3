/*
 * Moves one case between its database file, a FlatCase in memory and the controls of a card.
 * Reading fills the FlatCase from the case row, the optional side row and two tables of numbered
 * value rows; the put functions copy it into boxes and a code table, and the take functions
 * collect it back for writing. Both directions address a value by the pair (頁番号, 値番号).
 * writeFlatCase begins no transaction and relies on its caller's, while copyFlatCase brings its
 * own. Stepping through the cases and testing for an empty list share one query builder, oneKey.
 */
#include "cases/flat_store.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "core/base/general.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/utf8.h"
#include "store/transaction.h"

namespace cases {

namespace {

using store::Dbl;
using store::Primary;
using store::Txt;

std::vector<dao::Variant> keyParams(const CaseKey& k) { return {k.name, k.number}; }

std::string keyWhere() { return " WHERE 管理１ = ? AND 管理２ = ?"; }

// The key columns come first and the given fields follow, so a caller lists only its own fields.
// The primary key over both columns allows one row per case.
store::TableLayout keyedTable(const std::string& name, const std::vector<store::FieldLayout>& fields) {
    store::TableLayout t{name, {Txt("管理１", 40), Dbl("管理２")}, {Primary({"管理１", "管理２"})}};
    for (const auto& f : fields) t.fields.push_back(f);
    return t;
}

// The primary key spans all four address columns, so a case holds at most one 値 for a given (頁番号,
// 値番号).
store::TableLayout valueRowsTable(const std::string& name) {
    return {name,
            {Txt("管理１", 40), Dbl("管理２"), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
            {Primary({"管理１", "管理２", "頁番号", "値番号"})}};
}

// The value rows of the key in a value table; a row whose address is no number is left out.
void readRows(dao::Database& db, const std::string& table, const CaseKey& key, std::map<ValueKey, dao::Variant>& out) {
    auto rs = db.openRecordset("SELECT 頁番号, 値番号, 値 FROM " + table + keyWhere(), keyParams(key));
    for (; !rs.Eof(); rs.MoveNext()) {
        // The try sits inside the loop, so a row that fails to convert does not cost the rows
        // after it.
        try {
            out[{rs[0].toDouble(), rs[1].toDouble()}] = rs[2].value();
        } catch (const std::exception&) {
            // A damaged row: its control keeps what it shows.
        }
    }
}

std::map<std::string, dao::Variant> wholeRow(dao::Recordset& rs) {
    std::map<std::string, dao::Variant> row;
    for (int i = 0; i < rs.fieldCount(); ++i) row[rs.field(i).name] = rs[i].value();
    return row;
}

// The difference between nothing and 0 matters to putNumbers and putCodes: nothing leaves the box
// or code alone, 0 overwrites it.
std::optional<double> numberOf(const std::map<ValueKey, dao::Variant>& rows, double page, double number) {
    // Keys are doubles compared exactly. Whole numbers have exact doubles, so a 3 read from the
    // file and a 3 counted by a loop meet.
    auto it = rows.find({page, number});
    if (it == rows.end()) return std::nullopt;
    if (it->second.isNull()) return 0.0;
    try {
        return it->second.toDouble();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeRows(dao::Database& db, const std::string& table, const CaseKey& key,
               const std::map<ValueKey, dao::Variant>& rows) {
    auto rs = db.openTable(table, "IDX1");
    for (const auto& [address, value] : rows) {
        // The values stand in the order of the index columns. The result decides between adding a
        // row with its full address and editing the stored one, so saving the same case twice does
        // not run into the primary key.
        rs.Seek("=", {key.name, key.number, address.first, address.second});
        if (rs.NoMatch()) {
            rs.AddNew();
            rs["管理１"] = key.name;
            rs["管理２"] = key.number;
            rs["頁番号"] = address.first;
            rs["値番号"] = address.second;
        } else {
            rs.Edit();
        }
        rs["値"] = value;
        rs.Update();
    }
}

void writeKeyedRow(dao::Database& db, const std::string& table, const CaseKey& key,
                   const std::map<std::string, dao::Variant>& fields, const std::vector<std::string>& names) {
    auto rs = db.openTable(table, "IDX1");
    rs.Seek("=", {key.name, key.number});
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    // The key is set on an edited row too: the seek can match a key that differs in width or
    // letter case, and the row then takes the spelling of `key`.
    rs["管理１"] = key.name;
    rs["管理２"] = key.number;
    for (const auto& n : names) {
        auto it = fields.find(n);
        // A name without an entry in `fields` is passed over, so an edited row keeps what it holds
        // there.
        if (it != fields.end()) rs[n] = it->second;
    }
    rs.Update();
}

bool isKeyField(const std::string& name) { return name == "管理１" || name == "管理２"; }

// Null both when no such control exists and when it is of another type than T; the helpers below
// test for this one result.
template <class T>
T* flatControl(forms::Form& f, const char* array, int index) {
    return dynamic_cast<T*>(f.find(array, index));
}

}  // namespace

store::DatabaseLayout FlatLayout::database(const std::string& name) const {
    store::DatabaseLayout d{name, {keyedTable(caseTable, caseFields)}, true, false};
    if (!sideTable.empty()) d.tables.push_back(keyedTable(sideTable, sideFields));
    d.tables.push_back(valueRowsTable(valueTable));
    d.tables.push_back(valueRowsTable(codeTable));
    return d;
}

dao::Variant FlatCase::field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? dao::Variant(dao::Null) : it->second;
}

std::string FlatCase::text(const std::string& name, bool trimTrailing) const {
    const dao::Variant v = field(name);
    std::string s = v.isNull() ? std::string() : v.toText();
    if (trimTrailing) {
        // For "AB  " the last non-blank is at 1 and the text is cut from 2 on; a text of blanks
        // alone gives npos and is cut whole. Only the ASCII blank counts, a full-width one stays.
        const auto end = s.find_last_not_of(' ');
        s.erase(end == std::string::npos ? 0 : end + 1);
    }
    return s;
}

std::optional<double> FlatCase::value(double page, double number) const { return numberOf(values, page, number); }
std::optional<double> FlatCase::code(double page, double number) const { return numberOf(codes, page, number); }

std::optional<FlatCase> readFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& key) {
    FlatCase c;
    {
        auto rs = db.openRecordset("SELECT * FROM " + layout.caseTable + keyWhere(), keyParams(key));
        // The case row alone decides whether the case exists; without it the other tables are not
        // queried.
        if (rs.Eof()) return std::nullopt;
        c.fields = wholeRow(rs);
    }
    // The key as the file spells it (keys compare without regard to width and letter case).
    c.key = {c.text("管理１", false), KELMAR::NullToZero(c.field("管理２")).toDouble()};
    if (!layout.sideTable.empty()) {
        auto rs = db.openRecordset("SELECT * FROM " + layout.sideTable + keyWhere(), keyParams(key));
        // A layout with a side table may still have no side row for this case; c.side then stays
        // unset and writeFlatCase leaves the table alone.
        if (!rs.Eof()) c.side = wholeRow(rs);
    }
    readRows(db, layout.valueTable, key, c.values);
    readRows(db, layout.codeTable, key, c.codes);
    return c;
}

// Adds to the maps already in `c`: a row found replaces the entry of its address, and entries
// without a row stay. c.key must be set beforehand.
void readFlatValues(dao::Database& db, const FlatLayout& layout, FlatCase& c) {
    readRows(db, layout.valueTable, c.key, c.values);
    readRows(db, layout.codeTable, c.key, c.codes);
}

// Looks in the case table only, so value rows under a key without a case row do not make a case.
bool flatCaseExists(dao::Database& db, const FlatLayout& layout, const CaseKey& key) {
    return !db.openRecordset("SELECT 管理２ FROM " + layout.caseTable + keyWhere(), keyParams(key)).Eof();
}

void writeFlatCase(dao::Database& db, const FlatLayout& layout, const FlatCase& c,
                   const std::vector<std::string>& fieldsWritten) {
    writeKeyedRow(db, layout.caseTable, c.key, c.fields, fieldsWritten);
    if (!layout.sideTable.empty() && c.side) {
        std::vector<std::string> names;
        // The side row has no list of written fields: every field of the layout is offered, and
        // those absent from the map are passed over by writeKeyedRow.
        for (const auto& f : layout.sideFields) names.push_back(f.name);
        writeKeyedRow(db, layout.sideTable, c.key, *c.side, names);
    }
    writeRows(db, layout.valueTable, c.key, c.values);
    writeRows(db, layout.codeTable, c.key, c.codes);
}

bool copyFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& from, const CaseKey& to,
                  const std::set<std::string>& leftEmpty) {
    // A name of blanks alone counts as empty and is turned away before a transaction begins.
    if (from.name.find_first_not_of(' ') == std::string::npos) return false;
    try {
        // Declared inside the try block, so an exception destroys it before the commit is reached.
        // Both tables of a case and its value rows therefore appear under the new key together or
        // not at all.
        store::Transaction transaction(db);
        auto copyKeyed = [&](const std::string& table, const std::set<std::string>& skip) {
            auto source = db.openRecordset("SELECT * FROM " + table + keyWhere() + " ORDER BY 管理１, 管理２",
                                           keyParams(from));
            // Rows are only added, with no seek beforehand. A row already stored under `to` makes
            // Update fail on the primary key, which ends the whole copy; copying a case onto its
            // own key fails the same way.
            auto target = db.openTable(table);
            for (; !source.Eof(); source.MoveNext()) {
                target.AddNew();
                target["管理１"] = to.name;
                target["管理２"] = to.number;
                for (int i = 0; i < source.fieldCount(); ++i) {
                    const std::string& name = source.field(i).name;
                    // SELECT * returns the key columns as well; copying them would put the old key
                    // back over the one just set.
                    if (!isKeyField(name) && !skip.count(name)) target[name] = source[i].value();
                }
                target.Update();
            }
        };
        auto copyValues = [&](const std::string& table) {
            auto source = db.openRecordset("SELECT 頁番号, 値番号, 値 FROM " + table + keyWhere() +
                                               " ORDER BY 管理１, 管理２",
                                           keyParams(from));
            auto target = db.openTable(table);
            for (; !source.Eof(); source.MoveNext()) {
                target.AddNew();
                target["管理１"] = to.name;
                target["管理２"] = to.number;
                target["頁番号"] = source[0].value();
                target["値番号"] = source[1].value();
                target["値"] = KELMAR::NullToZero(source[2].value());
                target.Update();
            }
        };
        copyKeyed(layout.caseTable, leftEmpty);
        // `leftEmpty` concerns the case row only; the side row is copied with all its fields.
        if (!layout.sideTable.empty()) copyKeyed(layout.sideTable, {});
        copyValues(layout.valueTable);
        copyValues(layout.codeTable);
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Serves both for an end of the list and for the neighbour of a key: the condition picks the
// candidates, the order puts the wanted one first and LIMIT 1 takes it. With no condition,
// ascending gives the first case and descending the last.
std::optional<CaseKey> oneKey(dao::Database& db, const FlatLayout& layout, const std::string& where, bool descending,
                              std::vector<dao::Variant> params, std::optional<int> kind) {
    std::string sql = "SELECT 管理１, 管理２ FROM " + layout.caseTable;
    std::string condition = where;
    if (kind) {
        // The kind's condition comes last in the text, so its parameter must come last too. "管理１ =
        // ? AND 管理２ = ?" with a kind ends up with three marks and three parameters. An empty
        // `where` must not be followed by AND.
        condition += std::string(condition.empty() ? "" : " AND ") + "一般大規模区分 = ?";
        params.push_back(*kind);
    }
    if (!condition.empty()) sql += " WHERE " + condition;
    const char* order = descending ? " DESC" : "";
    // DESC applies to one column, so it is repeated for both; otherwise numbers within the same
    // name would still run upwards when going back.
    sql += std::string(" ORDER BY 管理１") + order + ", 管理２" + order + " LIMIT 1";
    auto rs = db.openRecordset(sql, params);
    if (rs.Eof()) return std::nullopt;
    return CaseKey{KELMAR::NullToText(rs[0].value()).toText(), KELMAR::NullToZero(rs[1].value()).toDouble()};
}

}  // namespace

bool flatKindHasCases(dao::Database& db, const FlatLayout& layout, std::optional<int> largeFactoryKind) {
    return oneKey(db, layout, "", false, {}, largeFactoryKind).has_value();
}

FlatStep stepFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& current, int direction,
                      std::optional<int> kind) {
    FlatStep step;
    if (!flatKindHasCases(db, layout, kind)) return step;
    // Only 1 means back; each other value steps forward.
    const bool back = direction == 1;
    // Looked up with the same kind filter, so a stored case of another kind counts as not in the
    // list. The key found also carries the file's spelling, which the comparison below starts
    // from.
    const auto here = oneKey(db, layout, "管理１ = ? AND 管理２ = ?", false, keyParams(current), kind);
    std::optional<CaseKey> found;
    if (!here) {
        // Not in the list: previous goes to the first case, next to the last (the first from no key).
        found = oneKey(db, layout, "", !back && !current.isNoKey(), {}, kind);
    } else {
        // Compares the pair as a whole: the name first, the number only between equal names. Back
        // from (A, 2) accepts (A, 1) and the names before A, and the descending order puts the
        // nearest of them first. Forward does the same in ascending order.
        found = oneKey(db, layout, back ? "(管理１, 管理２) < (?, ?)" : "(管理１, 管理２) > (?, ?)", back,
                       keyParams(*here), kind);
        if (!found) {
            step.outcome = back ? FlatStep::AtStart : FlatStep::AtEnd;
            // At either end the caller gets its own key back, not the file's spelling of it.
            step.key = current;
            return step;
        }
    }
    step.outcome = FlatStep::Moved;
    step.key = *found;
    return step;
}

void putNumbers(forms::Form& card, const std::vector<NumberGroup>& groups, const FlatCase& c) {
    // The control index doubles as 値番号: a group with page 3, first 11 and last 12 fills boxes 11
    // and 12 from rows (3, 11) and (3, 12).
    for (const auto& g : groups)
        for (int i = g.first; i <= g.last; ++i)
            if (auto v = c.value(g.page, i)) setFlatNumber(card, g.array, i, *v);
}

// Each index of a group becomes an entry, even one without a control, since flatNumber then gives
// 0. A group must therefore name only boxes the card has, or the next write stores that 0.
void takeNumbers(forms::Form& card, const std::vector<NumberGroup>& groups, FlatCase& c) {
    for (const auto& g : groups)
        for (int i = g.first; i <= g.last; ++i) c.values[{g.page, double(i)}] = flatNumber(card, g.array, i);
}

// Testing for the field itself keeps an absent field apart from a Null one: absent leaves the box
// alone, Null empties it.
void putTexts(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatCase& c, bool trimTrailing) {
    for (const auto& b : bindings)
        if (c.fields.count(b.field)) setFlatText(card, b.array, b.index, c.text(b.field, trimTrailing));
}

// `written` is added to and not cleared, so one list can gather several sets of bindings before it
// goes to writeFlatCase as the fields to store.
void takeTexts(forms::Form& card, const std::vector<TextBinding>& bindings, FlatCase& c,
               std::vector<std::string>& written) {
    for (const auto& b : bindings) {
        c.fields[b.field] = flatText(card, b.array, b.index);
        written.push_back(b.field);
    }
}

// The case fields are searched first, so a name present in both lists takes its size from the case
// table.
int flatFieldSize(const FlatLayout& layout, const std::string& field) {
    for (const auto* fields : {&layout.caseFields, &layout.sideFields})
        for (const store::FieldLayout& f : *fields)
            if (f.name == field) return f.kind == store::FieldKind::Text ? f.size : 0;
    return 0;
}

void fitTextBoxesToFields(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatLayout& layout) {
    for (const auto& b : bindings) {
        auto* box = flatControl<forms::TextBox>(card, b.array, b.index);
        const int size = flatFieldSize(layout, b.field);
        if (!box || size <= 0) continue;
        // A limit already as tight (bytes never hold more characters than they count) stays.
        if (box->maxLength() > 0 && box->maxLength() <= size) continue;
        // The unit goes with the size: field sizes count characters, and the same number taken as
        // bytes would stop Japanese text early.
        box->setMaxLength(size, forms::LengthUnit::Chars);
    }
}

void checkTextsFitFields(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatLayout& layout) {
    for (const auto& b : bindings) {
        auto* box = flatControl<forms::TextBox>(card, b.array, b.index);
        const int size = flatFieldSize(layout, b.field);
        if (!box || size <= 0) continue;
        // The text is UTF-8, so it is split into characters before counting: "東京" is 2 characters
        // but 6 bytes.
        if (static_cast<int>(text::utf8::chars(box->text()).size()) <= size) continue;
        // The first box that is too long ends the check, so the user is told of one box at a time.
        // Call this before anything is written.
        throw std::runtime_error("「" + core::fieldCaption(card, *box) + "」は" + std::to_string(size) + "文字までです。");
    }
}

// The code table is indexed (index, page), the reverse of the row address (page, index). A code
// without a row leaves its entry as it was.
void putCodes(TextCodeTable& codes, const std::vector<CodeGroup>& groups, const FlatCase& c) {
    for (const auto& g : groups)
        for (int i = g.first; i <= g.last; ++i)
            if (auto v = c.code(g.page, i)) codes(i, int(g.page)) = *v;
}

void takeCodes(const TextCodeTable& codes, const std::vector<CodeGroup>& groups, FlatCase& c) {
    for (const auto& g : groups)
        for (int i = g.first; i <= g.last; ++i) c.codes[{g.page, double(i)}] = codes(i, int(g.page));
}

void setFlatText(forms::Form& f, const char* array, int index, const std::string& text) {
    if (auto* t = flatControl<forms::TextBox>(f, array, index)) t->setText(text);
}
std::string flatText(forms::Form& f, const char* array, int index) {
    auto* t = flatControl<forms::TextBox>(f, array, index);
    return t ? t->text() : std::string();
}
void setFlatNumber(forms::Form& f, const char* array, int index, double value) {
    if (auto* n = flatControl<forms::NumberBox>(f, array, index)) n->setValue(value);
}
double flatNumber(forms::Form& f, const char* array, int index) {
    auto* n = flatControl<forms::NumberBox>(f, array, index);
    return n ? n->value() : 0.0;
}
void zeroFlatNumbers(forms::Form& f, const char* array, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (auto* n = flatControl<forms::NumberBox>(f, array, i)) {
            n->setValue(0.0);
            // Negative values put into the box later show in the ordinary colour until the
            // negative colour is set again.
            n->setNegativeColor(n->foreColor());
        }
}
void emptyFlatTexts(forms::Form& f, const char* array, int first, int last) {
    for (int i = first; i <= last; ++i) setFlatText(f, array, i, "");
}
void setFlatOption(forms::Form& f, const char* array, int index, bool on) {
    if (auto* o = flatControl<forms::OptionButton>(f, array, index)) o->setValue(on);
}
bool flatOption(forms::Form& f, const char* array, int index) {
    auto* o = flatControl<forms::OptionButton>(f, array, index);
    return o && o->value();
}
void setFlatCheck(forms::Form& f, const char* array, int index, bool on) {
    if (auto* c = flatControl<forms::CheckBox>(f, array, index)) c->setValue(on ? 1 : 0);
}
bool flatCheck(forms::Form& f, const char* array, int index) {
    auto* c = flatControl<forms::CheckBox>(f, array, index);
    // Only the value 1 reads as on; any other state of the box reads as off.
    return c && c->value() == 1;
}

std::string flatMissingCaseQuestion(const CaseKey& key) {
    return key.name + "－" + PRINT_V7::FormatPattern(key.number, "######") +
           "のデータは存在しません！　このデータを編集しますか？";
}

// Finds the numeric beginning by hand and gives strtod only that part: "12.5m" gives 12.5 and
// "-.5" gives -0.5. Forms that strtod alone would accept, such as "inf" or hexadecimal, read as 0.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    }
    // A sign or a point without any digit is no number, so "-" and "." give 0.
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // `j` looks ahead and `i` follows only when a digit comes after the e and its sign: "3e2"
        // reads 300, while "3e" and "3e+" read 3.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

// Counterpart of leadingNumber: 0 becomes the empty text, and the empty text reads back as 0.
std::string cellTextOf(double value) { return value == 0 ? std::string() : dao::Variant(value).toText(); }

}  // namespace cases
