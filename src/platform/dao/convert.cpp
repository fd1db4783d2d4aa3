// Field types <-> SQLite columns, and the SQL that creates tables and indexes.
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/names.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dao {

// Maps field definitions to SQLite DDL and back, and carries values between Variant and columns.
// On the schema side, columnSql writes the type names that parseDeclType recognises, so the two
// have to change together. On the value side, toStorage coerces a value to its field's type and
// range, bindVariant hands it to a statement without knowing the field, and readColumnInto
// rebuilds a typed value from whatever SQLite holds. Failures are raised as DAO errors, mostly
// carrying the field name. Nothing here keeps state between calls.
std::string quoteId(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += "\"\"";
        else out.push_back(c);
    }
    out += "\"";
    return out;
}

static std::string quoteText(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "''";
        else out.push_back(c);
    }
    out += "'";
    return out;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a kanji of three bytes
// counts as one. This agrees with SQLite's length() on text, which the CHECK from columnSql uses,
// so toStorage and the table apply the same limit.
size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// For Text this is a limit in characters, and a size of zero or less means 255. Memo's 0 stands
// for no limit, so it must not be used as a maximum.
int fieldSizeOf(const FieldDef& f) {
    switch (f.type) {
    case DataType::Boolean: return 1;
    case DataType::Byte: return 1;
    case DataType::Integer: return 2;
    case DataType::Long: return 4;
    case DataType::Currency: return 8;
    case DataType::Single: return 4;
    case DataType::Double: return 8;
    case DataType::Date: return 8;
    case DataType::Text: return f.size > 0 ? f.size : 255;
    case DataType::Memo: return 0;
    }
    return 0;
}

std::string sqlIndexName(const std::string& table, const IndexDef& def) {
    // Jet names cannot hold '.', so "table.index[.PK]" is unambiguous and unique per file.
    return table + "." + def.name + (def.primary ? ".PK" : "");
}

static std::string literalOf(const FieldDef& f, const Variant& v) {
    // A default given as text for a non-text field is written as a number when it parses as one;
    // otherwise it stays a quoted string.
    if (v.isText() && f.type != DataType::Text && f.type != DataType::Memo) {
        double d;
        if (parseNumber(v.text(), d)) return Variant(d).toText();
        return quoteText(v.text());
    }
    switch (v.kind()) {
    case Variant::Kind::Text: return quoteText(v.text());
    // Any nonzero value reads back as True in readColumnInto, so -1 works here.
    case Variant::Kind::Boolean: return v.toBool() ? "-1" : "0";
    case Variant::Kind::Currency: {
        return text::FixedDecimals(v.toDouble(), 4);
    }
    // A number set as default on a text field is quoted, so 5 becomes '5'.
    default: return f.type == DataType::Text || f.type == DataType::Memo ? quoteText(v.toText()) : v.toText();
    }
}

// JAPANESE is not one of SQLite's built-in collations, so the connection must have it registered
// before this SQL runs.
std::string columnSql(const FieldDef& f) {
    std::string s = quoteId(f.name) + " ";
    switch (f.type) {
    case DataType::Boolean: s += "BOOLEAN"; break;
    case DataType::Byte: s += "TINYINT"; break;
    case DataType::Integer: s += "SMALLINT"; break;
    // The distinct name COUNTER is what lets parseDeclType restore autoIncrement. The numbering
    // itself comes from the trigger in counterTriggerSql, as SQLite gives the word no special
    // meaning.
    case DataType::Long: s += f.autoIncrement ? "COUNTER" : "INTEGER"; break;
    case DataType::Currency: s += "CURRENCY"; break;
    case DataType::Single: s += "FLOAT"; break;
    case DataType::Double: s += "DOUBLE"; break;
    case DataType::Date: s += "DATETIME"; break;
    case DataType::Text: s += "VARCHAR(" + std::to_string(fieldSizeOf(f)) + ") COLLATE JAPANESE"; break;
    case DataType::Memo: s += "LONGTEXT COLLATE JAPANESE"; break;
    }
    if (f.required) s += " NOT NULL";
    if (!f.defaultValue.isEmpty() && !f.defaultValue.isNull()) s += " DEFAULT " + literalOf(f, f.defaultValue);
    // A Text field Name of size 10 gets CONSTRAINT "len:Name" CHECK(length("Name")<=10). A CHECK
    // that evaluates to NULL passes in SQLite, so Null is still accepted unless NOT NULL is
    // present; the same goes for the "nz:" check below.
    if (f.type == DataType::Text)
        s += " CONSTRAINT " + quoteId("len:" + f.name) + " CHECK(length(" + quoteId(f.name) + ")<=" +
             std::to_string(fieldSizeOf(f)) + ")";
    if ((f.type == DataType::Text || f.type == DataType::Memo) && !f.allowZeroLength)
        s += " CONSTRAINT " + quoteId("nz:" + f.name) + " CHECK(" + quoteId(f.name) + "<>'')";
    return s;
}

std::string createTableSql(const TableDef& def) {
    std::string s = "CREATE TABLE " + quoteId(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        if (i) s += ", ";
        s += columnSql(def.fields[i]);
    }
    return s + ")";
}

// A primary index is an ordinary unique index here, not a PRIMARY KEY clause. SQLite treats NULLs
// in a unique index as distinct, so only NOT NULL on the columns keeps Nulls out.
std::string createIndexSql(const std::string& table, const IndexDef& def) {
    std::string s = std::string("CREATE ") + (def.unique || def.primary ? "UNIQUE " : "") + "INDEX " +
                    quoteId(sqlIndexName(table, def)) + " ON " + quoteId(table) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        if (i) s += ", ";
        std::string f = def.fields[i];
        // A leading '-' asks for descending order and a leading '+' for ascending: "-Date" becomes
        // "Date" DESC. Just one sign is removed, and an unsigned name is ascending.
        bool desc = !f.empty() && f[0] == '-';
        if (desc || (!f.empty() && f[0] == '+')) f.erase(0, 1);
        s += quoteId(f) + (desc ? " DESC" : "");
    }
    return s + ")";
}

// Numbers a row after it has gone in with NULL, so the column itself must accept NULL. MAX skips
// that NULL: with 1, 2 and 5 present the new row gets 6, and in an empty table IFNULL makes it 1.
// A value supplied by the caller is left alone. Deleting the highest row frees its number for
// reuse.
std::vector<std::string> counterTriggerSql(const std::string& table, const FieldDef& f) {
    const std::string q = quoteId(f.name), t = quoteId(table);
    return {"CREATE TRIGGER " + quoteId(table + ".counter." + f.name) + " AFTER INSERT ON " + t + " WHEN NEW." + q +
            " IS NULL BEGIN UPDATE " + t + " SET " + q + " = (SELECT IFNULL(MAX(" + q + "),0)+1 FROM " + t +
            ") WHERE rowid = NEW.rowid; END"};
}

// Sets only type, size and autoIncrement, leaving the rest of f as it was. An unknown or empty
// declaration yields Memo and false, so f is usable either way.
bool parseDeclType(const std::string& declIn, FieldDef& f) {
    std::string decl;
    for (char c : declIn) decl.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    auto starts = [&](const char* p) { return decl.rfind(p, 0) == 0; };
    int size = 0;
    auto lp = decl.find('(');
    // "VARCHAR(50)" gives 50; brackets without a readable number give 0, which becomes 255 for the
    // text types.
    if (lp != std::string::npos) size = text::leadingWholeNumber<int>(decl.c_str() + lp + 1).value_or(0);
    // With a bracket, the base is everything before it, so "VARCHAR (20)" leaves a trailing space
    // that is trimmed below. Without one it is the first word: "DOUBLE PRECISION" gives DOUBLE.
    std::string base = decl.substr(0, lp == std::string::npos ? decl.find(' ') : lp);
    if (base.empty() && lp == std::string::npos) base = decl;
    while (!base.empty() && base.back() == ' ') base.pop_back();
    f.autoIncrement = false;
    f.size = 0;
    // TEXT is tested here with its size and again below without: TEXT(20) is a Text field, bare
    // TEXT a Memo.
    if (base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR" || base == "NCHAR" || (base == "TEXT" && size > 0)) {
        f.type = DataType::Text;
        f.size = size > 0 ? size : 255;
    } else if (base == "LONGTEXT" || base == "MEMO" || base == "TEXT" || base == "CLOB" || base == "NTEXT")
        f.type = DataType::Memo;
    else if (base == "BOOLEAN" || base == "BIT" || base == "YESNO" || base == "LOGICAL") f.type = DataType::Boolean;
    else if (base == "TINYINT" || base == "BYTE") f.type = DataType::Byte;
    else if (base == "SMALLINT" || base == "SHORT") f.type = DataType::Integer;
    else if (base == "COUNTER" || base == "AUTOINCREMENT") { f.type = DataType::Long; f.autoIncrement = true; }
    else if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "BIGINT") f.type = DataType::Long;
    else if (base == "CURRENCY" || base == "MONEY") f.type = DataType::Currency;
    else if (base == "FLOAT" || base == "SINGLE" || base == "REAL4" || base == "FLOAT4") f.type = DataType::Single;
    else if (base == "DOUBLE" || base == "REAL" || base == "FLOAT8" || base == "NUMERIC" || base == "NUMBER" ||
             base == "DECIMAL" || starts("DOUBLE"))
        f.type = DataType::Double;
    else if (base == "DATETIME" || base == "DATE" || base == "TIME" || base == "TIMESTAMP") f.type = DataType::Date;
    else {
        f.type = DataType::Memo;
        return false;
    }
    return true;
}

namespace {

[[noreturn]] void conversionError(const FieldMeta& f) { raise(err::ConversionError, f.def.name); }

double numberOf(const FieldMeta& f, const Variant& v) {
    if (v.isText()) {
        double d;
        if (!parseNumber(v.text(), d)) conversionError(f);
        return d;
    }
    return v.toDouble();
}

std::int64_t integerIn(const FieldMeta& f, const Variant& v, std::int64_t lo, std::int64_t hi) {
    std::int64_t n;
    if (v.kind() == Variant::Kind::Long || v.kind() == Variant::Kind::Boolean) n = v.toLong();
    else {
        double d = numberOf(f, v);
        // Casting a double beyond the 64-bit range is undefined, so it is stopped before the cast.
        // The negated test also catches NaN, for which both comparisons are false.
        if (!(d > -9.2e18 && d < 9.2e18)) raise(err::NumericOverflow, f.def.name);
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        n = static_cast<std::int64_t>(std::nearbyint(d));
    }
    if (n < lo || n > hi) raise(err::NumericOverflow, f.def.name);
    return n;
}

}  // namespace

// checkContent governs only the length and zero-length tests on text; numeric ranges and
// conversions are enforced regardless. Null and Empty both become Null, and an untyped field takes
// the value unchanged.
Variant toStorage(const FieldMeta& f, const Variant& v, bool checkContent) {
    if (v.isNull() || v.isEmpty()) return Null;  // a required field is checked at Update, as Jet did
    if (f.untyped) return v;
    switch (f.def.type) {
    case DataType::Text:
    case DataType::Memo: {
        std::string s = v.kind() == Variant::Kind::Boolean ? std::to_string(v.toLong()) : v.toText();
        if (checkContent) {
            // Compared in characters, so five kanji fit a field of size 5 although they take
            // fifteen bytes.
            if (f.def.type == DataType::Text && utf8Length(s) > static_cast<size_t>(fieldSizeOf(f.def)))
                raise(err::FieldTooSmall, f.def.name);
            if (s.empty() && !f.def.allowZeroLength) raise(err::ZeroLengthString, f.def.name);
        }
        return Variant(std::move(s));
    }
    case DataType::Boolean: {
        if (v.isText()) {
            const std::string& t = v.text();
            // Only these spellings are taken as words. Other text has to parse as a number, where
            // "0" is False and "2" is True.
            if (t == "True" || t == "true" || t == "TRUE") return Variant(true);
            if (t == "False" || t == "false" || t == "FALSE") return Variant(false);
        }
        return Variant(numberOf(f, v) != 0);
    }
    case DataType::Byte: return Variant(static_cast<long long>(integerIn(f, v, 0, 255)));
    case DataType::Integer: return Variant(static_cast<long long>(integerIn(f, v, -32768, 32767)));
    case DataType::Long:
        return Variant(static_cast<long long>(integerIn(f, v, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max())));
    case DataType::Single: {
        double d = numberOf(f, v);
        // Checked before the narrowing, since a double outside float's range has no defined
        // conversion.
        if (std::fabs(d) > 3.402823466e38) raise(err::NumericOverflow, f.def.name);
        // The trip through float drops the digits a Single cannot hold, so 0.1 is stored as about
        // 0.100000001.
        return Variant(static_cast<double>(static_cast<float>(d)));
    }
    case DataType::Double: return Variant(numberOf(f, v));
    case DataType::Currency: {
        std::int64_t scaled;
        try {
            // A value that is already Currency keeps its scaled integer and avoids a detour
            // through double.
            scaled = v.kind() == Variant::Kind::Currency ? v.toCurrencyScaled()
                                                         : Variant::currency(numberOf(f, v)).toCurrencyScaled();
        } catch (const DaoError& e) {
            // A type mismatch is reported as a conversion error naming the field; other errors
            // pass through unchanged.
            if (e.number() == err::TypeMismatch) conversionError(f);
            throw;
        }
        return Variant::currencyScaled(scaled);
    }
    case DataType::Date: {
        try {
            return Variant::date(v.toDate());
        } catch (const DaoError&) {
            conversionError(f);
        }
    }
    }
    return v;
}

std::string realText(double value) {
    // A whole number of up to fifteen digits is its digits and ".0" (most reals stored are).
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        char w[24];
        const auto r = std::to_chars(w, w + sizeof w, static_cast<long long>(value));
        std::string out(w, r.ptr);
        out += ".0";
        return out;
    }
    // SQLite renders a real so (vdbeMemRenderNum); a NaN is stored as Null and never read back.
    char b[64];
    // The '!' flag keeps a decimal point in the result, so 1e15 comes out as 1.0e+15.
    sqlite3_snprintf(sizeof b, b, "%!.15g", value);
    return b;
}

// With no field, or an untyped one, the storage class alone decides the kind of the result;
// otherwise the declared type does.
void readColumnInto(sqlite3_stmt* st, int col, const FieldMeta* f, Variant& out) {
    // The column's value taken once: each sqlite3_column_* call takes the connection's lock again.
    // A connection serves one thread at a time here, so its current row's value is read bare.
    sqlite3_value* x = sqlite3_column_value(st, col);
    // The type is taken before any text conversion, because SQLite leaves it undefined afterwards.
    const int t = sqlite3_value_type(x);
    if (t == SQLITE_NULL) {
        out = Null;
        return;
    }
    // A text into the room the previous one left (a pass over many rows reads into the same values).
    auto text = [&] {
        // The text is fetched before the byte count, so the count belongs to the UTF-8 form. An
        // empty blob yields a null pointer, read here as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(x));
        out.setText(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(x))));
    };
    if (!f || f->untyped) {
        switch (t) {
        case SQLITE_INTEGER: out = Variant(static_cast<long long>(sqlite3_value_int64(x))); return;
        case SQLITE_FLOAT: out = Variant(sqlite3_value_double(x)); return;
        default: text(); return;
        }
    }
    switch (f->def.type) {
    case DataType::Text:
    case DataType::Memo: text(); return;
    default: break;
    }
    if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        // A text left in a number column by outside SQL: hand it back as it is.
        text();
        return;
    }
    switch (f->def.type) {
    case DataType::Boolean: out = Variant(sqlite3_value_int64(x) != 0); return;
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long:
        // A real found in an integer column is rounded as integerIn does, not cut off: 2.7 reads
        // as 3.
        if (t == SQLITE_FLOAT) out = Variant(static_cast<long long>(std::nearbyint(sqlite3_value_double(x))));
        else out = Variant(static_cast<long long>(sqlite3_value_int64(x)));
        return;
    case DataType::Currency:
        // Whole amounts are held as integers, because bindVariant binds them so and the column's
        // numeric affinity turns whole reals into integers. A stored 5 becomes 50000 in
        // ten-thousandths.
        if (t == SQLITE_INTEGER) out = Variant::currencyScaled(sqlite3_value_int64(x) * 10000);
        else out = Variant::currency(sqlite3_value_double(x));
        return;
    // A date without a time part may be held as an integer; sqlite3_value_double converts either
    // form.
    case DataType::Date: out = Variant::date(sqlite3_value_double(x)); return;
    default: out = Variant(sqlite3_value_double(x)); return;
    }
}

Variant readColumn(sqlite3_stmt* st, int col, const FieldMeta* f) {
    Variant v;
    readColumnInto(st, col, f, v);
    return v;
}

// Parameter numbers start at 1, as SQLite counts them.
void bindVariant(sqlite3_stmt* st, int i, const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null: sqlite3_bind_null(st, i); break;
    case Variant::Kind::Boolean:
    case Variant::Kind::Long: sqlite3_bind_int64(st, i, v.toLong()); break;
    case Variant::Kind::Currency: {
        std::int64_t s = v.toCurrencyScaled();
        // A scaled 50000 is bound as the integer 5, while 123400 is bound as the real 12.34.
        // readColumnInto reverses both forms.
        if (s % 10000 == 0) sqlite3_bind_int64(st, i, s / 10000);
        else sqlite3_bind_double(st, i, static_cast<double>(s) / 10000.0);
        break;
    }
    case Variant::Kind::Double:
    case Variant::Kind::Date: sqlite3_bind_double(st, i, v.toDouble()); break;
    case Variant::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before the statement
        // runs. The explicit length keeps embedded zero bytes.
        sqlite3_bind_text(st, i, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        break;
    }
}

void bindAll(sqlite3_stmt* st, const std::vector<Variant>& params) {
    int n = sqlite3_bind_parameter_count(st);
    // Too many values raise the same error as too few; the message gives the expected count first.
    if (static_cast<int>(params.size()) != n)
        raise(err::TooFewParameters, std::to_string(n) + " != " + std::to_string(params.size()));
    for (int i = 0; i < n; ++i) bindVariant(st, i + 1, params[static_cast<size_t>(i)]);
}

// An exact match anywhere in the list wins over an earlier one that matches only when folded, and
// it spares the folding in the usual case. Returns -1 when neither pass finds the name.
int TableMeta::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].def.name == name) return static_cast<int>(i);
    std::string f = foldText(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].folded == f) return static_cast<int>(i);
    return -1;
}

// Tries exact names first, then sameName. The pointer refers into the table's own list, so it must
// not outlive a change to that list; nullptr means no such index.
const IndexMeta* TableMeta::index(std::string_view name) const {
    for (const auto& ix : indexes)
        if (ix.def.name == name) return &ix;
    for (const auto& ix : indexes)
        if (sameName(ix.def.name, name)) return &ix;
    return nullptr;
}

}  // namespace dao
