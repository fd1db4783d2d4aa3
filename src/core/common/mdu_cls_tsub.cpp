/*
 * These routines read, convert and copy the columns of a table-format object and store the object
 * as a record keyed by F_CODE. Values coming from a recordset pass through TransferValue; values
 * going out in a statement pass through statementValue and are bound as parameters. InsertRecord
 * builds on the others: it takes a number from NextCode, puts it into the object's F_CODE, and
 * only then writes the columns, because UpdateRecord and DeleteRecord find their record through
 * that column. Record and statement failures come back as return values, and one unreadable column
 * does not stop a copy.
 */
#include "core/common/mdu_cls_tsub.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

namespace MduClsTSub {

namespace {

const char* const kKey = "F_CODE";
// Counts column positions, not values, so the skipped F_CODE uses one up too. A statement
// therefore binds at most 127 values plus the key of its WHERE.
constexpr long kSetBlock = 127;

std::string bracket(const std::string& name) { return "[" + name + "]"; }

// Switches the destination's change event off for the length of a copy.
class QuietWrites {
public:
    // The old state is read before the event is switched off, so an object that was already quiet
    // stays quiet after the copy. Failures are swallowed because a copy must go on even for an
    // object that cannot report or change the flag.
    explicit QuietWrites(TableFormatObject& obj) : obj_(obj) {
        try {
            was_ = obj_.DirtyEvent();
        } catch (...) {
            was_ = false;
        }
        try {
            obj_.DirtyEvent(false);
        } catch (...) {
        }
    }
    ~QuietWrites() {
        try {
            obj_.DirtyEvent(was_);
        } catch (...) {
        }
    }
    QuietWrites(const QuietWrites&) = delete;
    QuietWrites& operator=(const QuietWrites&) = delete;

private:
    // Held by reference: the object must outlive the guard.
    TableFormatObject& obj_;
    bool was_ = false;
};

// A count that cannot be read becomes 0, which makes the copy loops do nothing instead of
// throwing.
long itemCount(const TableFormatObject& obj) {
    try {
        return obj.ItemCount();
    } catch (...) {
        return 0;
    }
}

// A whole number of the text when it is one inside [lo, hi] after rounding half to even.
bool wholeNumber(const std::string& text, double lo, double hi, double& out) {
    double d = 0;
    if (!dao::parseNumber(text, d)) return false;
    // Rounding comes before the range test: for a Byte, 255.4 becomes 255 and passes, while 255.5
    // becomes 256 and is refused. `out` is written only on success.
    d = std::nearbyint(d);
    if (d < lo || d > hi) return false;
    out = d;
    return true;
}

// The value a column gives a statement: texts as texts (Null as ""), numeric types as numbers,
// Booleans and dates as themselves, nothing (Empty) as Null.
dao::Variant statementValue(const std::string& type, const dao::Variant& v) {
    if (IsTextType(type)) return dao::Variant(NullToEmpty(v).toText());
    if (ColumnKind(type)) return dao::Variant(ToNumber(v).toDouble());
    // Reached only by types that are neither text nor numeric, such as Boolean and Date; a Null in
    // a numeric column has already become 0 above.
    if (v.isEmpty() || v.isNull()) return dao::Null;
    if (type == "Boolean") return dao::Variant(v.toBool());
    if (type == "Date") return dao::Variant::date(v.toDate());
    return v;
}

// The object's key as a bound value; false when it has no F_CODE column or no usable code.
bool keyValue(const TableFormatObject& obj, dao::Variant& out) {
    if (!obj.CheckIndex(kKey)) return false;
    const dao::Variant v = obj.COLDATA(kKey);
    if (v.isEmpty() || v.isNull()) return false;
    // A code held as text must parse as a number and is bound as one. Text that does not parse is
    // refused, not taken as 0, so no statement runs against a wrong record.
    if (v.isText()) {
        double d = 0;
        if (!dao::parseNumber(v.text(), d)) return false;
        out = dao::Variant(d);
        return true;
    }
    out = dao::Variant(v.toDouble());
    return true;
}

// Rows changed by the statement, -1 when the database refused it.
long long run(dao::Database& db, const core::SqlPiece& s) {
    try {
        return db.execute(s.text, s.params);
    } catch (...) {
        // -1 keeps a refused statement apart from an accepted one that changed 0 rows;
        // UpdateRecord and ExecuteSql rely on the difference.
        return -1;
    }
}

}  // namespace

long FindColumnIndex(const TableFormatObject& obj, const std::string& name) {
    const long n = obj.ItemCount();
    for (long i = 1; i <= n; ++i)
        if (obj.ColName(i) == name) return i;
    // One past the end is outside the valid range, so ColumnType answers an unknown name with an
    // empty type.
    return n + 1;
}

long ResolveColumn(const TableFormatObject& obj, const ColumnRef& ref) {
    return ref.isIndex() ? ref.index() : FindColumnIndex(obj, ref.name());
}

std::string ColumnType(const TableFormatObject& obj, const ColumnRef& ref) {
    const long i = ResolveColumn(obj, ref);
    // An index inside a ColumnRef arrives here unchecked, so this test covers both a bad number
    // and a name that was not found.
    if (i < 1 || i > obj.ItemCount()) return {};
    return obj.ColType(ColumnRef(i));
}

int DaoFieldType(const TableFormatObject& obj, const ColumnRef& ref) {
    const std::string t = ColumnType(obj, ref);
    if (t == "Boolean") return 1;
    if (t == "Byte") return 2;
    if (t == "Integer") return 3;
    if (t == "Long") return 4;
    if (t == "Currency") return 5;
    if (t == "Single") return 6;
    if (t == "Double") return 7;
    if (t == "Date") return 8;
    if (t == "String") return 10;
    if (t == "Memo") return 12;
    return 0;
}

bool ColumnKind(const std::string& t) {
    return t == "Byte" || t == "Integer" || t == "Long" || t == "Single" || t == "Double" || t == "Currency";
}

bool IsTextType(const std::string& t) { return t == "String" || t == "Memo"; }

dao::Variant NullToEmpty(const dao::Variant& value) { return value.isNull() ? dao::Variant(std::string()) : value; }

dao::Variant ToNumber(const dao::Variant& value) {
    // Null and empty text are settled first, so the conversion below only sees values with some
    // content.
    if (value.isNull() || (value.isText() && value.text().empty())) return dao::Variant(0);
    std::string text;
    try {
        text = value.toText();
    } catch (...) {
        return dao::Variant(0.0);
    }
    // Separators are removed before the number is read, since reading would otherwise stop at the
    // first one: "1,234.5" becomes "1234.5" and gives 1234.5, not 1.
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',') plain.push_back(c);
    return dao::Variant(QvGlobal::LeadingNumber(plain));
}

dao::Variant ConvertFieldText(const TableFormatObject& obj, const std::string& text, long n, bool& error) {
    error = false;
    const std::string type = ColumnType(obj, ColumnRef(n));
    // Sets the error flag and hands back the column's empty value in one step, so each type below
    // can return directly. A column of unknown type ends at the last line with an Empty value and
    // no error.
    auto fail = [&](dao::Variant empty) {
        error = true;
        return empty;
    };
    double d = 0;
    if (type == "Byte") return wholeNumber(text, 0, 255, d) ? dao::Variant(static_cast<long>(d)) : fail(dao::Variant(0));
    if (type == "Integer")
        return wholeNumber(text, -32768, 32767, d) ? dao::Variant(static_cast<long>(d)) : fail(dao::Variant(0));
    if (type == "Long")
        return wholeNumber(text, -2147483648.0, 2147483647.0, d) ? dao::Variant(static_cast<long>(d))
                                                                 : fail(dao::Variant(0));
    if (type == "Single") {
        // The range is tested before the narrowing, because casting a double beyond the float
        // range is undefined. The cast itself drops the digits a Single cannot hold.
        if (!dao::parseNumber(text, d) || std::fabs(d) > FLT_MAX) return fail(dao::Variant(0));
        return dao::Variant(static_cast<double>(static_cast<float>(d)));
    }
    if (type == "Double") return dao::parseNumber(text, d) ? dao::Variant(d) : fail(dao::Variant(0));
    if (type == "Currency") {
        // parseNumber serves only as a check here; the scaled amount is converted from the text,
        // not from `d`.
        if (!dao::parseNumber(text, d)) return fail(dao::Variant(0));
        try {
            return dao::Variant::currencyScaled(dao::Variant(text).toCurrencyScaled());
        } catch (...) {
            return fail(dao::Variant(0));
        }
    }
    if (type == "Boolean") {
        try {
            return dao::Variant(dao::Variant(text).toBool());
        } catch (...) {
            return fail(dao::Variant(false));
        }
    }
    if (type == "Date") {
        try {
            return dao::Variant::date(dao::Variant(text).toDate());
        } catch (...) {
            return fail(dao::Variant(0));
        }
    }
    if (IsTextType(type)) return dao::Variant(text);
    return dao::Variant();
}

// A column whose type is none of the known ones keeps its value.
void ClearColumns(TableFormatObject& obj) {
    const long n = obj.ItemCount();
    for (long i = 1; i <= n; ++i) {
        const std::string t = ColumnType(obj, ColumnRef(i));
        if (ColumnKind(t) || t == "Date") obj.COLDATA(ColumnRef(i), dao::Variant(0));
        else if (t == "Boolean") obj.COLDATA(ColumnRef(i), dao::Variant(false));
        else if (IsTextType(t)) obj.COLDATA(ColumnRef(i), dao::Variant(std::string()));
    }
}

void CopyColumns(const TableFormatObject& source, TableFormatObject& destination) {
    const long n = itemCount(destination);
    QuietWrites quiet(destination);
    // Each column has its own try, so a failure at column 3 still lets column 4 be copied. Names
    // and types are not compared: both objects must have the same column order.
    for (long i = 1; i <= n; ++i) {
        try {
            destination.COLDATA(ColumnRef(i), source.COLDATA(ColumnRef(i)));
        } catch (...) {
            // A column the source lacks or cannot give is skipped.
        }
    }
}

void CopyColumnsExtra(const TableFormatObject& source, TableFormatObject& destination) {
    const long n = itemCount(source);
    QuietWrites quiet(destination);
    for (long i = 1; i <= n; ++i) {
        try {
            const std::string name = source.ColName(i);
            // Names the destination lacks are passed over. When the source has the same name
            // twice, the later column is written last and its value stays.
            if (destination.CheckIndex(ColumnRef(std::string(name))))
                destination.COLDATA(ColumnRef(std::string(name)), source.COLDATA(ColumnRef(i)));
        } catch (...) {
        }
    }
}

dao::Variant TransferValue(const TableFormatObject& obj, long column, const dao::Variant& value) {
    if (IsTextType(ColumnType(obj, ColumnRef(column)))) return NullToEmpty(value);
    return ToNumber(value);
}

bool RecordToColumns(dao::Recordset& rs, TableFormatObject& obj) {
    const long n = itemCount(obj);
    QuietWrites quiet(obj);
    for (long i = 1; i <= n; ++i) {
        try {
            const int f = rs.fieldIndex(obj.ColName(i));
            // The column is left alone when the recordset has no such field, so a query may select
            // just part of the columns.
            if (f < 0) continue;
            obj.COLDATA(ColumnRef(i), TransferValue(obj, i, rs[f].value()));
        } catch (...) {
            // The column keeps its value.
        }
    }
    return true;
}

// Neither starts the edit nor saves it: the caller does both around this call. F_CODE is written
// like any other column.
bool ColumnsToRecord(const TableFormatObject& obj, dao::Recordset& rs) {
    const long n = itemCount(obj);
    for (long i = 1; i <= n; ++i) {
        try {
            const int f = rs.fieldIndex(obj.ColName(i));
            if (f < 0) continue;
            rs[f] = TransferValue(obj, i, obj.COLDATA(ColumnRef(i)));
        } catch (...) {
        }
    }
    return true;
}

bool ReadPrimary(dao::Database& db, TableFormatObject& obj) {
    try {
        dao::Variant code;
        if (!keyValue(obj, code)) return false;
        auto rs = db.openRecordset("SELECT * FROM " + bracket(obj.TableName()) + " WHERE " + bracket(kKey) + " = ?",
                                   {code});
        // Tested before any column is touched, so a missing record leaves the object as it was. If
        // several records match, the first is read.
        if (rs.Eof()) return false;
        return RecordToColumns(rs, obj);
    } catch (...) {
        return false;
    }
}

long NextCode(dao::Database& db, const TableFormatObject& obj) {
    try {
        auto rs = db.openRecordset("SELECT MAX(" + bracket(kKey) + ") AS F_MAX FROM " + bracket(obj.TableName()));
        long n = 0;
        // MAX over an empty table is Null, which ToNumber turns into 0, so the first code is 1; a
        // maximum of 41 gives 42. Nothing is reserved here: another caller can get the same number
        // until a row with it is inserted.
        if (!rs.Eof()) n = static_cast<long>(ToNumber(rs["F_MAX"].value()).toLong());
        return n + 1;
    } catch (...) {
        return 0;
    }
}

bool InsertKeyRow(dao::Database& db, TableFormatObject& obj) {
    const long code = NextCode(db, obj);
    if (code == 0) return false;
    core::SqlPiece s{"INSERT INTO " + bracket(obj.TableName()) + " (" + bracket(kKey) + ") VALUES (?)",
                     {dao::Variant(code)}};
    if (run(db, s) < 1) return false;
    // The object takes the code only once the row is in, so a refused insert leaves its F_CODE
    // unchanged.
    obj.COLDATA(kKey, dao::Variant(code));
    return true;
}

bool InsertAllColumns(dao::Database& db, const TableFormatObject& obj) {
    try {
        core::SqlPiece s;
        std::string names, marks;
        const long n = obj.ItemCount();
        for (long i = 1; i <= n; ++i) {
            if (i > 1) {
                names += ", ";
                marks += ", ";
            }
            names += bracket(obj.ColName(i));
            marks += "?";
            // Names, markers and values grow in the same pass, which keeps the nth value under the
            // nth name. A column that cannot be read ends the insert, unlike in SetClause, where
            // an unreadable type skips the column.
            s.params.push_back(statementValue(obj.ColType(ColumnRef(i)), obj.COLDATA(ColumnRef(i))));
        }
        s.text = "INSERT INTO " + bracket(obj.TableName()) + " (" + names + ") VALUES (" + marks + ")";
        return ExecuteSql(db, s);
    } catch (...) {
        return false;
    }
}

bool InsertRecord(dao::Database& db, TableFormatObject& obj, bool bNewCode) {
    try {
        if (bNewCode) {
            const long code = NextCode(db, obj);
            if (code == 0) return false;
            // The code must be in the object before the insert, because InsertAllColumns takes
            // F_CODE from there like every other column.
            obj.COLDATA(kKey, dao::Variant(code));
            return InsertAllColumns(db, obj);
        }
        bool reserved = false;
        // Each try asks for a new maximum, so a code that another insert took in the meantime is
        // passed on the next round.
        for (int attempt = 0; attempt < kInsertAttempts && !reserved; ++attempt) reserved = InsertKeyRow(db, obj);
        if (!reserved) return false;
        // Works on the reserved row because InsertKeyRow has put its code into the object; the
        // removal below finds the row the same way.
        if (UpdateRecord(db, obj)) return true;
        // The reserved record would stay behind empty: take it away again.
        DeleteRecord(db, obj);
        return false;
    } catch (...) {
        return false;
    }
}

// `p` is the last position handled: start it at 0 and pass it back unchanged. With 300 columns the
// calls leave it at 127, 254 and 301, the last being past the end, which stops the loop in
// UpdateRecord. The text stays empty when a block holds nothing to write.
core::SqlPiece SetClause(const TableFormatObject& obj, long& p) {
    core::SqlPiece s;
    std::string list;
    const long n = obj.ItemCount();
    for (int k = 0; k < kSetBlock; ++k) {
        ++p;
        if (p > n) break;
        const std::string name = obj.ColName(p);
        if (name == kKey) continue;
        std::string type;
        try {
            type = obj.ColType(ColumnRef(p));
        } catch (...) {
            continue;
        }
        if (!list.empty()) list += ", ";
        list += bracket(name) + " = ?";
        s.params.push_back(statementValue(type, obj.COLDATA(ColumnRef(p))));
    }
    if (!list.empty()) s.text = "SET " + list;
    return s;
}

bool UpdateRecord(dao::Database& db, const TableFormatObject& obj) {
    try {
        dao::Variant code;
        if (!keyValue(obj, code)) return false;
        const std::string head = "UPDATE " + bracket(obj.TableName()) + " ";
        const std::string where = " WHERE " + bracket(kKey) + " = ?";
        bool ok = true;
        bool first = true;
        long p = 0;
        while (p < obj.ItemCount()) {
            core::SqlPiece set = SetClause(obj, p);
            // `p` has already moved on, so skipping an empty block cannot loop forever.
            if (set.empty()) continue;
            set.text = head + set.text + where;
            // The code goes last because the WHERE marker follows all the SET markers.
            set.params.push_back(code);
            const long long changed = run(db, set);
            // The first statement tells whether the record is there at all.
            if (changed < 0 || (first && changed == 0)) ok = false;
            first = false;
        }
        if (first) {
            // Nothing but the key to write: the record must still exist.
            auto rs = db.openRecordset("SELECT " + bracket(kKey) + " FROM " + bracket(obj.TableName()) + where, {code});
            ok = !rs.Eof();
        }
        return ok;
    } catch (...) {
        return false;
    }
}

bool DeleteRecord(dao::Database& db, const TableFormatObject& obj) {
    try {
        dao::Variant code;
        if (!keyValue(obj, code)) return false;
        return ExecuteSql(db, {"DELETE FROM " + bracket(obj.TableName()) + " WHERE " + bracket(kKey) + " = ?", {code}});
    } catch (...) {
        return false;
    }
}

// 0 changed rows count as success, which is why deleting a code that no record has answers true.
bool ExecuteSql(dao::Database& db, const core::SqlPiece& statement) { return run(db, statement) >= 0; }

}  // namespace MduClsTSub
