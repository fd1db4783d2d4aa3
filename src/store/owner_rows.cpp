/*
 * Mirrors one owner's rows in a sorted map and writes to the table only what differs from it. The
 * constructor resolves the field names and builds the SQL texts; the first put, drop or dropIf
 * calls load, and from then on the map answers the lookups while table and map are changed
 * together. moveTo starts over with another owner, and startEmpty takes the place of the read.
 * Rows that other code changes after the load are not noticed, and the Database must outlive the
 * object, which holds a reference to it.
 */
#include "store/owner_rows.h"

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"

namespace store {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The table's own spelling of a field.
std::string fieldOf(const dao::TableInfo& t, const std::string& name) {
    for (const auto& f : t.fields)
        if (f.name == name) return f.name;  // the usual case, without folding either name
    for (const auto& f : t.fields)
        if (dao::sameName(f.name, name)) return f.name;
    // The constructor resolves its fields before it builds any SQL, so an unknown name stops it
    // there.
    dao::raise(dao::err::ItemNotFound, name);
}

// Numbers match whatever their numeric kind, so a stored integer 12 equals a given 12.0; the rest
// goes by Variant's own ==.
bool sameKey(const dao::Variant& stored, const dao::Variant& given) {
    if (stored.isNumber() && given.isNumber()) return stored.toDouble() == given.toDouble();
    return stored == given;
}

// The stored value reads exactly as the one to write (Null as Null, a number as the same double,
// a text as the same text).
bool sameValue(const dao::Variant& stored, const dao::Variant& given) {
    if (stored.isNull() || given.isNull()) return stored.isNull() && given.isNull();
    if (stored.isNumber() != given.isNumber()) return false;
    return sameKey(stored, given);
}

// Order of kinds within a key: Null and empty first, then numbers, then the rest, which Less
// compares as text.
int rank(const dao::Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.isNumber() ? 1 : 2; }

}  // namespace

// Keys of which neither comes first are one item to the map. {Null} sorts before {5}, {5} before
// {"A"}, and two Nulls tie; when all shared fields tie the shorter key comes first, so {5}
// precedes {5, 1}.
bool OwnerRows::Less::operator()(const std::vector<dao::Variant>& a, const std::vector<dao::Variant>& b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Most keys are plain numbers (control, row and column numbers).
        if (a[i].kind() == dao::Variant::Kind::Double && b[i].kind() == dao::Variant::Kind::Double) {
            const double x = a[i].toDouble(), y = b[i].toDouble();
            if (x != y) return x < y;
            continue;
        }
        const int ra = rank(a[i]), rb = rank(b[i]);
        if (ra != rb) return ra < rb;
        if (ra == 1) {
            const double x = a[i].toDouble(), y = b[i].toDouble();
            if (x != y) return x < y;
        } else if (ra == 2) {
            if (const int c = dao::compareJapanese(a[i].text(), b[i].text()); c != 0) return c < 0;
        }
    }
    return a.size() < b.size();
}

OwnerRows::OwnerRows(dao::Database& db, const std::string& table, const std::vector<std::string>& ownerFields,
                     std::vector<dao::Variant> owner, const std::vector<std::string>& itemFields, const std::string& valueField)
    : db_(db), owner_(std::move(owner)), items_(itemFields.size()) {
    const dao::TableInfo t = db.table(table);
    const std::string name = quoted(t.name);
    std::vector<std::string> keys;
    for (const auto& f : ownerFields) keys.push_back(quoted(fieldOf(t, f)));
    for (const auto& f : itemFields) keys.push_back(quoted(fieldOf(t, f)));
    const std::string value = quoted(fieldOf(t, valueField));
    std::string cols, marks, sets, ownerWhere;
    // The order built here fixes the parameter numbers used in put. With three owner fields and
    // one item field, insert_ takes the owner as 1 to 3, the item as 4 and the value as 5;
    // updateKeys_ takes the same five and then the rowid as 6.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string sep = i ? ", " : "";
        cols += sep + keys[i];
        marks += sep + "?";
        sets += sep + keys[i] + " = ?";
        if (i < ownerFields.size()) ownerWhere += (i ? " AND " : "") + keys[i] + " = ?";
    }
    select_ = "SELECT rowid, " + cols + ", " + value + " FROM " + name + " WHERE " + ownerWhere + " ORDER BY rowid";
    insert_ = "INSERT INTO " + name + " (" + cols + ", " + value + ") VALUES (" + marks + ", ?)";
    updateValue_ = "UPDATE " + name + " SET " + value + " = ? WHERE rowid = ?";
    updateKeys_ = "UPDATE " + name + " SET " + sets + ", " + value + " = ? WHERE rowid = ?";
    deleteRow_ = "DELETE FROM " + name + " WHERE rowid = ?";
}

// Rows arrive in rowid order and emplace keeps the first of equal keys, so the lowest rowid stands
// for the item.
void OwnerRows::load() {
    loaded_ = true;
    dao::Recordset rs = db_.openRecordset(select_, owner_);
    const std::size_t owners = owner_.size();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<dao::Variant> item(items_);
        bool exact = true;
        // Column 0 is the rowid, the owner fields start at 1, the item fields at 1 + owners, and
        // the value comes last: column 5 for three owner fields and one item field.
        for (std::size_t i = 0; i < owners; ++i) exact = exact && sameKey(rs[static_cast<int>(1 + i)].value(), owner_[i]);
        for (std::size_t j = 0; j < items_; ++j) item[j] = rs[static_cast<int>(1 + owners + j)].value();
        Row row{static_cast<std::int64_t>(rs[0].value().toLong()), exact, rs[static_cast<int>(1 + owners + items_)].value()};
        // The first in IDX1's order among keys that compare equal, as a Seek finds it.
        rows_.emplace(std::move(item), std::move(row));
    }
}

std::vector<dao::Variant> OwnerRows::keyParams(const std::vector<dao::Variant>& item) const {
    std::vector<dao::Variant> p = owner_;
    p.insert(p.end(), item.begin(), item.end());
    return p;
}

// The new owner needs as many values as the old one, since the SQL texts stay. Only add_ holds
// owner values and is bound again; change_ goes by rowid.
void OwnerRows::moveTo(std::vector<dao::Variant> owner) {
    owner_ = std::move(owner);
    rows_.clear();
    loaded_ = false;
    if (add_.isPrepared())
        for (std::size_t i = 0; i < owner_.size(); ++i) add_.bind(static_cast<int>(i) + 1, owner_[i]);
}

// Call it after moveTo, which would reset loaded_. Rows the table did hold would not be found, and
// put would add second ones beside them.
void OwnerRows::startEmpty() {
    rows_.clear();
    loaded_ = true;
}

// The item must hold one value per item field, in the constructor's order.
void OwnerRows::put(const std::vector<dao::Variant>& item, const dao::Variant& value) {
    if (!loaded_) load();
    // Items usually come in key order: one past the last is new without a search.
    auto it = !rows_.empty() && rows_.key_comp()(std::prev(rows_.end())->first, item) ? rows_.end() : rows_.lower_bound(item);
    // lower_bound stops at the first key not less than the item, so the item is absent when that
    // key is greater or there is none. The same position then serves as the insertion hint.
    if (it == rows_.end() || rows_.key_comp()(item, it->first)) {
        const int owners = static_cast<int>(owner_.size());
        if (!add_.isPrepared()) {
            add_ = db_.prepare(insert_);
            for (int i = 0; i < owners; ++i) add_.bind(i + 1, owner_[static_cast<std::size_t>(i)]);
        }
        for (std::size_t j = 0; j < items_; ++j) add_.bind(owners + 1 + static_cast<int>(j), item[j]);
        add_.bind(owners + 1 + static_cast<int>(items_), value);
        add_.run();
        rows_.emplace_hint(it, item, Row{add_.lastInsertRowid(), true, value});
        return;
    }
    Row& row = it->second;
    // Less can hold two spellings equal, so the owner and item fields are compared again with
    // sameKey before the stored key is left alone.
    bool exact = row.spelledAsGiven;
    for (std::size_t j = 0; j < items_ && exact; ++j) exact = sameKey(it->first[j], item[j]);
    if (exact) {
        if (sameValue(row.value, value)) return;
        if (!change_.isPrepared()) change_ = db_.prepare(updateValue_);
        change_.bind(1, value);
        change_.bind(2, dao::Variant(static_cast<long long>(row.rowid)));
        change_.run();
        // Set only after the statement has run, so a failed update leaves the old value in the
        // map.
        row.value = value;
        return;
    }
    // Found under another spelling of the key: the given one is written with the value.
    std::vector<dao::Variant> p = keyParams(item);
    p.push_back(value);
    p.emplace_back(static_cast<long long>(row.rowid));
    db_.execute(updateKeys_, p);
    // Copied out because erase destroys the entry that row refers to. The erase has to come first:
    // a map key cannot be changed in place, and emplace would keep the old entry for an equal key.
    const std::int64_t rowid = row.rowid;
    rows_.erase(it);
    rows_.emplace(item, Row{rowid, true, value});
}

// The lookup goes by Less, so the row is also found under another spelling of the key.
void OwnerRows::drop(const std::vector<dao::Variant>& item) {
    if (!loaded_) load();
    auto it = rows_.find(item);
    if (it == rows_.end()) return;
    db_.execute(deleteRow_, {dao::Variant(static_cast<long long>(it->second.rowid))});
    rows_.erase(it);
}

void OwnerRows::dropIf(const std::function<bool(const std::vector<dao::Variant>&)>& test) {
    if (!loaded_) load();
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (!test(it->first)) {
            ++it;
            continue;
        }
        db_.execute(deleteRow_, {dao::Variant(static_cast<long long>(it->second.rowid))});
        // erase returns the following entry, which keeps the loop valid while it deletes.
        it = rows_.erase(it);
    }
}

}  // namespace store
