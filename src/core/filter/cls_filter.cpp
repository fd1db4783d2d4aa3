/*
 * Holds the descriptors of a filter and turns each into a parameterised piece of a WHERE clause.
 * Descriptors are looked up through at(), which takes a position from 1, a field name, or a title
 * after "[", and throws FilterRangeError when there is none. ColType fixes how many condition
 * values a descriptor has, and the GetSQLCase methods read those values and choose the comparison
 * from which are filled. A piece is empty when the match mode is empty; otherwise its text starts
 * with " AND" and has one "?" for each entry of params, in the same order. CopyData and
 * CopyDataETC fill the filter from a table-format object through an adapter.
 */
#include "core/filter/cls_filter.h"

#include <charconv>
#include <cmath>

#include "core/common/mdu_cls_tsub.h"
#include "core/common/width.h"
#include "platform/dao/like.h"

namespace core {

FilterRangeError::FilterRangeError() : std::out_of_range("インデックスが有効範囲にありません。") {}
FilterTypeError::FilterTypeError() : std::invalid_argument("型が一致しません。") {}

namespace {

// Text of nothing but spaces and tabs becomes empty, which the SQL methods take as no value.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Numbers typed in full width through the input method read as their half-width forms, as the
// runtime's numeric conversion takes them.
bool parseNumber(const std::string& text, double& out) {
    return dao::parseNumber(toNarrow(text), out);
}

// Plain decimal text with "." as the decimal point.
std::string filterNumberText(double v) {
    // Negative zero ends here too, which would otherwise be written as "-0".
    if (v == 0) return "0";
    char buf[64];
    // Below 1e15 the number is written without an exponent, so 1200 gives "1200" and 0.5 gives
    // "0.5"; larger ones may get one. If the text does not fit the buffer, std::to_string takes
    // over.
    auto fmt = std::fabs(v) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

// Zero-padded whole number with `width` digits (a minus sign goes in front).
std::string padded(double v, long width) {
    // The value is rounded first, and the sign does not count towards the width: with width 4, 12
    // gives "0012" and -12 gives "-0012". Longer numbers are not cut.
    double r = std::round(v);
    std::string digits = filterNumberText(std::fabs(r));
    if (static_cast<long>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return (r < 0 ? "-" : "") + digits;
}

// Number of characters of a UTF-8 text.
size_t charCount(const std::string& s) {
    // Skips UTF-8 continuation bytes (binary 10xxxxxx), so "所在" counts as 2 characters although it
    // takes 6 bytes.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Opens a parenthesis that the caller has to close. Modes other than kMatchYes negate the
// condition, an empty one included, so callers must test for an empty mode first.
std::string connectorFor(const std::string& match) {
    return match == kMatchYes ? " AND (" : " AND NOT (";
}

}  // namespace

// Filler for the positions skipped when ColName names a descriptor beyond the end.
FilterColumn FilterColumn::zero() {
    FilterColumn c;
    c.EqualOrFromTo = false;
    c.WildCard = false;
    c.Comma = false;
    c.MatchSelectEnable = false;
    return c;
}

bool ColumnKind(const std::string& t) { return MduClsTSub::ColumnKind(t); }

// Sets the size of the value arrays in ColType. Types not recognised here, an empty one included,
// get a single value, which is too few for the range pieces.
int FilterValueCount(const std::string& t) {
    if (t == "String" || t == "Memo") return 3;
    if (t == "Date" || ColumnKind(t)) return 2;
    return 1;
}

// A number is returned unchecked. A text starting with "[" is compared with the titles, without a
// closing bracket, so "[所在" looks for the title "所在"; other texts are compared with the field
// names. The first match wins.
long ClsFilter::ColIndex(const FilterRef& ref) const {
    const auto& v = ref.value();
    if (const long* idx = std::get_if<long>(&v)) return *idx;
    const std::string& name = std::get<std::string>(v);
    const bool byTitle = !name.empty() && name[0] == '[';
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (byTitle ? cols_[i].ColTitle == name.substr(1) : cols_[i].ColName == name)
            return static_cast<long>(i) + 1;
    }
    // One past the end means not found; at() turns it into FilterRangeError.
    return ItemCount() + 1;
}

FilterColumn& ClsFilter::at(const FilterRef& ref) {
    long i = ColIndex(ref);
    if (i < 1 || i > ItemCount()) throw FilterRangeError();
    return cols_[static_cast<size_t>(i - 1)];
}

const FilterColumn& ClsFilter::at(const FilterRef& ref) const {
    // Keeps the range check in one place; the other overload only looks up, so nothing is changed
    // through the cast.
    return const_cast<ClsFilter*>(this)->at(ref);
}

std::string ClsFilter::ColName(const FilterRef& ref) const { return at(ref).ColName; }

// Index 0 appends, an existing index only renames and keeps the rest of the descriptor, and a
// larger one extends the list. With 2 descriptors, index 5 adds fillers at 3 and 4 and the named
// one at 5.
void ClsFilter::ColName(long lnIndex, const std::string& szColName) {
    if (lnIndex < 0) throw FilterRangeError();
    if (lnIndex == 0) {
        cols_.emplace_back();
        cols_.back().ColName = szColName;
        return;
    }
    if (lnIndex > ItemCount()) {
        cols_.resize(static_cast<size_t>(lnIndex - 1), FilterColumn::zero());
        cols_.emplace_back();
    }
    cols_[static_cast<size_t>(lnIndex - 1)].ColName = szColName;
}

std::string ClsFilter::ColType(const FilterRef& ref) const { return at(ref).ColType; }

void ClsFilter::ColType(const FilterRef& ref, const std::string& szColType) {
    FilterColumn& c = at(ref);
    c.ColType = szColType;
    const size_t n = static_cast<size_t>(FilterValueCount(szColType));
    // Values that still fit are kept, but the two flag lists start again as all true, so Enable
    // and ComboEdit have to be set after the type.
    c.COLDATA.resize(n);
    c.Enable.assign(n, true);
    c.ComboEdit.assign(n, true);
}

std::string ClsFilter::COLDATA(const FilterRef& ref, long k) const {
    const FilterColumn& c = at(ref);
    if (k < 1 || k > static_cast<long>(c.COLDATA.size())) throw FilterRangeError();
    return c.COLDATA[static_cast<size_t>(k - 1)];
}

// Unlike the getter, which throws, the setter ignores an unknown descriptor or a k outside the
// value count; the caller gets no sign that nothing was stored.
void ClsFilter::COLDATA(const FilterRef& ref, long k, const std::string& v) noexcept {
    try {
        FilterColumn& c = at(ref);
        if (k >= 1 && k <= static_cast<long>(c.COLDATA.size())) c.COLDATA[static_cast<size_t>(k - 1)] = v;
    } catch (...) {
    }
}

std::string ClsFilter::CboData(const FilterRef& ref, long k) const {
    const FilterColumn& c = at(ref);
    if (k < 1 || k > static_cast<long>(c.CboData.size())) return {};
    return c.CboData[static_cast<size_t>(k - 1)];
}

void ClsFilter::CboData(const FilterRef& ref, long k, const std::string& v) noexcept {
    try {
        FilterColumn& c = at(ref);
        if (k < 1) return;
        // Grows the list up to k, leaving skipped choices empty: setting choice 3 of an empty list
        // makes 1 and 2 empty texts.
        if (k > static_cast<long>(c.CboData.size())) c.CboData.resize(static_cast<size_t>(k));
        c.CboData[static_cast<size_t>(k - 1)] = v;
    } catch (...) {
    }
}

void ClsFilter::ClearCboData(const FilterRef& ref) noexcept {
    try {
        at(ref).CboData.clear();
    } catch (...) {
    }
}

long ClsFilter::CboCount(const FilterRef& ref) const { return static_cast<long>(at(ref).CboData.size()); }

// Puts a tab between choices and none at the ends; without choices the result is empty.
std::string ClsFilter::SpdCboData(const FilterRef& ref) const {
    std::string out;
    const FilterColumn& c = at(ref);
    for (size_t i = 0; i < c.CboData.size(); ++i) {
        if (i) out += '\t';
        out += c.CboData[i];
    }
    return out;
}

bool ClsFilter::Enable(const FilterRef& ref, long k) const {
    const FilterColumn& c = at(ref);
    // A k out of range reads as false, but an unknown descriptor still throws from at().
    return k >= 1 && k <= static_cast<long>(c.Enable.size()) && c.Enable[static_cast<size_t>(k - 1)];
}

void ClsFilter::Enable(const FilterRef& ref, long k, bool b) noexcept {
    try {
        FilterColumn& c = at(ref);
        if (k >= 1 && k <= static_cast<long>(c.Enable.size())) c.Enable[static_cast<size_t>(k - 1)] = b;
    } catch (...) {
    }
}

bool ClsFilter::ComboEdit(const FilterRef& ref, long k) const {
    const FilterColumn& c = at(ref);
    return k >= 1 && k <= static_cast<long>(c.ComboEdit.size()) && c.ComboEdit[static_cast<size_t>(k - 1)];
}

void ClsFilter::ComboEdit(const FilterRef& ref, long k, bool b) noexcept {
    try {
        FilterColumn& c = at(ref);
        if (k >= 1 && k <= static_cast<long>(c.ComboEdit.size())) c.ComboEdit[static_cast<size_t>(k - 1)] = b;
    } catch (...) {
    }
}

// Joins the filled values with OR inside the connector's parenthesis. The values A, empty and B
// give two comparisons and the parameters A and B. The field name goes into the text itself; the
// values go only into params.
SqlPiece ClsFilter::alternatives(const std::string& connector, const std::string& field,
                                 const std::vector<std::string>& values, bool numeric,
                                 bool wildCard) const {
    SqlPiece p;
    p.text = connector;
    bool any = false;
    for (const std::string& v : values) {
        if (v.empty()) continue;
        if (any) p.text += " OR ";
        any = true;
        if (numeric) {
            double d = 0;
            // A numeric value that does not parse abandons the whole piece instead of being
            // skipped.
            if (!parseNumber(v, d)) throw FilterTypeError();
            p.text += " (" + field + " = ?) ";
            p.params.emplace_back(d);
        } else if (wildCard) {
            p.text += " (VBLIKE(" + field + ", ?)) ";
            // Only the typed text is escaped, so the stars around it stay wildcards and the value
            // is found anywhere in the field.
            p.params.emplace_back("*" + dao::likeEscape(v) + "*");
        } else {
            p.text += " (" + field + " = ?) ";
            p.params.emplace_back(v);
        }
    }
    // With no filled value the piece looks for an empty field instead of dropping the condition.
    if (!any) p.text += " (" + field + " = '') ";
    p.text += ")";
    return p;
}

// A coded descriptor is compared as a single value or a range using its first two values; others
// match any of three alternatives. The mode is tested before the value count, so a descriptor
// without a mode never throws for having too few values.
SqlPiece ClsFilter::GetSQLCaseString(const FilterRef& field) {
    FilterColumn& c = at(field);
    if (c.Match.empty()) return {};
    const std::string conn = connectorFor(c.Match);
    const std::string& F = c.ColName;
    if (c.Coded) {
        if (c.COLDATA.size() < 2) throw FilterRangeError();
        for (size_t k = 0; k < 2; ++k) {
            std::string v = trim(c.COLDATA[k]);
            double d = 0;
            // Short numeric codes are padded to the field length because they are compared as
            // text: "9" sorts after "10", but "0009" before "0010". The padded form is stored back
            // into the filter.
            if (c.FieldLength != 0 && static_cast<long>(charCount(v)) < c.FieldLength && parseNumber(v, d))
                v = padded(d, c.FieldLength);
            c.COLDATA[k] = v;
        }
        const std::string& v1 = c.COLDATA[0];
        const std::string& v2 = c.COLDATA[1];
        SqlPiece p;
        if (v1.empty() && v2.empty()) {
            p.text = conn + "     (" + F + " = '' " + ") " + ")";
        } else if (v2.empty()) {
            // A lone first value means "from here on" or "exactly this", depending on
            // EqualOrFromTo.
            p.text = conn + "     (" + F + " " + (c.EqualOrFromTo ? ">=" : "=") + " ?) " + ")";
            p.params.emplace_back(v1);
        } else {
            // Also taken when only the upper value is filled; the lower bound is then an empty
            // text.
            p.text = conn + "     (" + F + " >= ?) " + " AND (" + F + " <= ?) " + ")";
            p.params.emplace_back(v1);
            p.params.emplace_back(v2);
        }
        return p;
    }
    if (c.COLDATA.size() < 3) throw FilterRangeError();
    return alternatives(conn, F, {c.COLDATA[0], c.COLDATA[1], c.COLDATA[2]}, false, c.WildCard);
}

// Uses the caller's values, however many, in place of the descriptor's own; only the mode, field
// name and wildcard switch come from the descriptor.
SqlPiece ClsFilter::GetSQLCaseStringPattern01(const FilterRef& field, const std::vector<std::string>& szValue,
                                              bool bNumeric) {
    const FilterColumn& c = at(field);
    // No mode means no condition, as for every other piece; without this test an empty mode
    // produced " AND NOT (" and turned the list's selection upside down.
    if (c.Match.empty()) return {};
    return alternatives(connectorFor(c.Match), c.ColName, szValue, bNumeric, c.WildCard);
}

SqlPiece ClsFilter::GetSQLCaseDate(const FilterRef& field) {
    const FilterColumn& c = at(field);
    if (c.Match.empty()) return {};
    if (c.COLDATA.size() < 2) throw FilterRangeError();
    // Drops the slashes so that the date is compared as a run of digits. Nothing is padded, so
    // month and day must come with two digits each. The stored values keep their slashes.
    auto digits = [](std::string s) {
        std::string out;
        for (char ch : s)
            if (ch != '/') out += ch;
        return out;
    };
    const std::string d1 = digits(c.COLDATA[0]);
    const std::string d2 = digits(c.COLDATA[1]);
    const std::string conn = connectorFor(c.Match);
    const std::string& F = c.ColName;
    SqlPiece p;
    if (d1.empty() && d2.empty()) {
        p.text = conn + "     (" + F + " = '' " + ") " + ")";
    } else if (!d2.empty()) {
        p.text = conn + "     (" + F + " >= ?) " + " AND (" + F + " <= ?) " + ")";
        p.params.emplace_back(d1);
        p.params.emplace_back(d2);
    } else {
        p.text = conn + "     (" + F + " " + (c.EqualOrFromTo ? ">=" : "=") + " ?) " + ")";
        p.params.emplace_back(d1);
    }
    return p;
}

SqlPiece ClsFilter::GetSQLCaseNumber(const FilterRef& field) {
    FilterColumn& c = at(field);
    if (c.Match.empty()) return {};
    if (c.COLDATA.size() < 2) throw FilterRangeError();
    double v[2] = {0, 0};
    for (size_t k = 0; k < 2; ++k) {
        const std::string& t = c.COLDATA[k];
        // Blank text counts as 0, and the branches below treat 0 as not given.
        if (!trim(t).empty() && !parseNumber(t, v[k])) throw FilterTypeError();
    }
    // Stored only after both values have parsed, so a type error leaves the filter as it was.
    // Full-width "１２" becomes "12" and a blank becomes "0".
    c.COLDATA[0] = filterNumberText(v[0]);
    c.COLDATA[1] = filterNumberText(v[1]);
    const std::string conn = connectorFor(c.Match);
    const std::string& F = c.ColName;
    SqlPiece p;
    if (v[0] == 0 && v[1] == 0) {
        p.text = conn + "     (" + F + " = 0 " + ") " + ")";
    } else if (v[1] == 0) {
        p.text = conn + "     (" + F + " " + (c.EqualOrFromTo ? ">=" : "=") + " ?) " + ")";
        p.params.emplace_back(v[0]);
    } else {
        // With only 50 as the upper value, the range runs from 0 to 50.
        p.text = conn + "     (" + F + " >= ?) " + " AND (" + F + " <= ?) " + ")";
        p.params.emplace_back(v[0]);
        p.params.emplace_back(v[1]);
    }
    return p;
}

namespace {

// The filter seen as a table-format object: descriptor i is column i, its first condition value
// the column's value.
class FilterColumns : public TableFormatObject {
public:
    // Keeps a reference only, so the filter must outlive the adapter; CopyData and CopyDataETC
    // create it for a single call.
    explicit FilterColumns(ClsFilter& f) : f_(f) {}
    std::string TableName() const override { return {}; }
    long ItemCount() const override { return f_.ItemCount(); }
    std::string ColName(long i) const override { return f_.ColName(FilterRef(i)); }
    // Names go through ClsFilter::ColIndex, so a title after "[" works here too, and an unknown
    // name gives ItemCount() + 1.
    long ResolveColumn(const ColumnRef& ref) const override {
        return ref.isIndex() ? ref.index() : f_.ColIndex(FilterRef(ref.name()));
    }
    std::string ColType(const ColumnRef& ref) const override { return f_.ColType(filterRef(ref)); }
    std::string ColTitle(const ColumnRef& ref) const override { return f_.ColTitle(filterRef(ref)); }
    dao::Variant COLDATA(const ColumnRef& ref) const override { return dao::Variant(f_.COLDATA(filterRef(ref), 1)); }
    void COLDATA(const ColumnRef& ref, const dao::Variant& v) noexcept override {
        // The method is noexcept, so an exception from converting the value has to be caught here
        // or it would end the program.
        try {
            f_.COLDATA(filterRef(ref), 1, v.toText());
        } catch (...) {
        }
    }

private:
    static FilterRef filterRef(const ColumnRef& ref) {
        return ref.isIndex() ? FilterRef(ref.index()) : FilterRef(ref.name());
    }
    ClsFilter& f_;
};

}  // namespace

// An exception ends the copy without notice, and what was written before it stays in the filter.
void ClsFilter::CopyData(const TableFormatObject& obTFmt) noexcept {
    try {
        FilterColumns target(*this);
        MduClsTSub::CopyColumns(obTFmt, target);
    } catch (...) {
    }
}

void ClsFilter::CopyDataETC(const TableFormatObject& obTFmt) noexcept {
    try {
        FilterColumns target(*this);
        MduClsTSub::CopyColumnsExtra(obTFmt, target);
    } catch (...) {
    }
}

}  // namespace core
