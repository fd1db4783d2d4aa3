#include "caselist/list_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>


#include "core/base/paths.h"
#include "maps/address.h"
#include "masters/lookups.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/text/whole_number.h"

namespace caselist {

double numberOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isNumber()) return v.toDouble();
    return forms::NumberFormat::parse(v.toText()).value_or(0);
}

double numberOf(const Value& v) { return v ? numberOf(*v) : 0; }

std::string textOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isNumber()) return numberText(v.toDouble());
    return v.toText();
}

std::string trimmedText(const dao::Variant& v) {
    if (!v.isText()) return trimBlanks(textOf(v));
    // The stored text trimmed in place (textOf gives it as it is).
    const std::string& s = v.text();
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string trimBlanks(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string numberText(double v) {
    // A whole number of up to 15 digits is its digits (most values of a list are).
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, static_cast<long long>(v));
        return std::string(b, r.ptr);
    }
    // As "%.15g" writes it (to_chars with a precision is defined as printf's), without the locale.
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
    return std::string(b, r.ptr);
}

std::string padText(const std::string& s, int n) {
    // The bytes of the first n characters, then the blanks that make up n.
    int count = 0;
    std::size_t end = 0;
    for (; end < s.size() && count < n; ++count) {
        const unsigned char c = static_cast<unsigned char>(s[end]);
        end += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    end = std::min(end, s.size());
    std::string out;
    out.reserve(end + static_cast<std::size_t>(n - count));
    out.append(s, 0, end);
    out.append(static_cast<std::size_t>(n - count), ' ');
    return out;
}

std::string digits(double v, int width) {
    // As "%0*lld" writes it: the sign, then zeros up to the width.
    const long long n = std::llround(v);
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, n);
    const std::size_t len = static_cast<std::size_t>(r.ptr - b);
    if (len >= static_cast<std::size_t>(width)) return std::string(b, len);
    std::string out(static_cast<std::size_t>(width), '0');
    if (n < 0) {
        out[0] = '-';
        out.replace(out.size() - (len - 1), len - 1, b + 1, len - 1);
    } else {
        out.replace(out.size() - len, len, b, len);
    }
    return out;
}

std::string keyDigits(double v) {
    std::string d = digits(v, 6);
    if (d.size() > 6 && d[0] != '-') d.insert(d.begin(), static_cast<char>(':' + (d.size() - 7)));
    return d;
}

CardValues::CardValues(dao::Database& db, const std::string& name, double number, int tables)
    : db_(&db), key1_(name), key2_(number) {
    if (tables) load(tables);
}

int CardValues::formIndex(const std::string& form) {
    for (std::size_t i = forms_.size(); i-- > 0;)
        if (forms_[i] == form) return static_cast<int>(i);
    forms_.push_back(form);
    return static_cast<int>(forms_.size() - 1);
}

void CardValues::load(int tables) {
    static const char* const names[] = {"文字テーブル", "実数テーブル", "メモテーブル"};
    std::string sql;
    std::vector<dao::Variant> params;
    for (int i = 0; i < 3; ++i) {
        const int bit = 1 << i;
        if (!(tables & bit) || (loaded_ & bit)) continue;
        if (!sql.empty()) sql += " UNION ALL ";
        sql += "SELECT " + std::to_string(bit) + ", フォーム名, コントロール番号, 値 FROM " + names[i] +
               " WHERE 管理名 = ? AND 管理番号 = ?";
        params.emplace_back(key1_);
        params.emplace_back(key2_);
        loaded_ |= bit;
    }
    if (sql.empty()) return;
    auto rs = db_->openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int t = text::wholeNumber<int>(numberOf(rs[0].value())).value_or(0);
        put(t, rs[1].toText(), text::wholeNumber<int>(numberOf(rs[2].value())).value_or(0), rs[3].value());
    }
}

void CardValues::put(int table, const std::string& form, int control, dao::Variant value) {
    const int f = formIndex(form);
    Rows& m = table == Text ? text_ : table == Number ? number_ : memo_;
    if (m.ordered && !m.rows.empty()) {
        const Row& last = m.rows.back();
        m.ordered = last.form < f || (last.form == f && last.control <= control);
    }
    m.rows.push_back({f, control, std::move(value)});
}

int CardValues::slotOf(const std::string& form) const {
    for (std::size_t i = forms_.size(); i-- > 0;)
        if (forms_[i] == form) return static_cast<int>(i);
    return -1;
}

const dao::Variant* CardValues::find(Rows& m, int f, int control) const {
    if (f < 0 || m.rows.empty()) return nullptr;
    auto less = [&](int a, int b) {
        const Row &x = m.rows[static_cast<std::size_t>(a)], &y = m.rows[static_cast<std::size_t>(b)];
        return x.form != y.form ? x.form < y.form : x.control < y.control;
    };
    if (!m.ordered && m.order.size() != m.rows.size()) {
        m.order.resize(m.rows.size());
        for (std::size_t i = 0; i < m.order.size(); ++i) m.order[i] = static_cast<int>(i);
        std::stable_sort(m.order.begin(), m.order.end(), less);
    }
    // The first row of (form, control) in that order, as a seek finds it.
    if (m.ordered) {
        // Rows read in key order are in that order already.
        const auto it = std::lower_bound(m.rows.begin(), m.rows.end(), std::pair{f, control}, [](const Row& r, const std::pair<int, int>& k) {
            return r.form < k.first || (r.form == k.first && r.control < k.second);
        });
        return it == m.rows.end() || it->form != f || it->control != control ? nullptr : &it->value;
    }
    std::size_t lo = 0, hi = m.rows.size();
    auto at = [&](std::size_t i) -> const Row& { return m.rows[m.ordered ? i : static_cast<std::size_t>(m.order[i])]; };
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const Row& r = at(mid);
        if (r.form < f || (r.form == f && r.control < control)) lo = mid + 1;
        else hi = mid;
    }
    if (lo == m.rows.size() || at(lo).form != f || at(lo).control != control) return nullptr;
    return &at(lo).value;
}
const dao::Variant* CardValues::textAt(const std::string& form, int control) {
    if (!(loaded_ & Text)) load(Text);
    return find(text_, slotOf(form), control);
}
const dao::Variant* CardValues::textAt(int formSlot, int control) {
    if (!(loaded_ & Text)) load(Text);
    return find(text_, formSlot, control);
}
Value CardValues::text(const std::string& form, int control) {
    const dao::Variant* v = textAt(form, control);
    return v ? Value(*v) : std::nullopt;
}
const dao::Variant* CardValues::numberAt(const std::string& form, int control) {
    if (!(loaded_ & Number)) load(Number);
    return find(number_, slotOf(form), control);
}
const dao::Variant* CardValues::numberAt(int formSlot, int control) {
    if (!(loaded_ & Number)) load(Number);
    return find(number_, formSlot, control);
}
Value CardValues::number(const std::string& form, int control) {
    const dao::Variant* v = numberAt(form, control);
    return v ? Value(*v) : std::nullopt;
}
const dao::Variant* CardValues::memoAt(const std::string& form, int control) {
    if (!(loaded_ & Memo)) load(Memo);
    return find(memo_, slotOf(form), control);
}
const dao::Variant* CardValues::memoAt(int formSlot, int control) {
    if (!(loaded_ & Memo)) load(Memo);
    return find(memo_, formSlot, control);
}
Value CardValues::memo(const std::string& form, int control) {
    const dao::Variant* v = memoAt(form, control);
    return v ? Value(*v) : std::nullopt;
}

namespace {
// A real whose text SQLite writes in plain decimal ("%!.15g" below 1e15 and from 1e-4 on).
bool plainReal(double d) {
    const double a = std::fabs(d);
    return a == 0 || (a >= 1e-4 && a < 1e15);
}
}  // namespace

std::string valueText(const dao::Variant& v) {
    if (v.kind() == dao::Variant::Kind::Double) return dao::realText(v.toDouble());
    return textOf(v);
}

double valueNumber(const dao::Variant& v) {
    if (v.kind() == dao::Variant::Kind::Double && !plainReal(v.toDouble())) return numberOf(dao::Variant(dao::realText(v.toDouble())));
    return numberOf(v);
}

FlatValues::FlatValues(dao::Database& db, const std::string& table2, const std::string& table3,
                       const std::string& name, double number) {
    std::string sql;
    std::vector<dao::Variant> params;
    for (const auto& [which, table] : {std::pair{2, table2}, std::pair{3, table3}}) {
        if (table.empty()) continue;
        if (!sql.empty()) sql += " UNION ALL ";
        sql += "SELECT " + std::to_string(which) + ", 頁番号, 値番号, 値 FROM " + table +
               " WHERE 管理１ = ? AND 管理２ = ?";
        params.emplace_back(name);
        params.emplace_back(number);
    }
    if (sql.empty()) return;
    auto rs = db.openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        auto& m = numberOf(rs[0].value()) == 2 ? t2_ : t3_;
        m.emplace(std::make_pair(text::wholeNumber<int>(numberOf(rs[1].value())).value_or(0), text::wholeNumber<int>(numberOf(rs[2].value())).value_or(0)),
                  rs[3].value());
    }
}

Value FlatValues::v2(int page, int index) const {
    auto it = t2_.find({page, index});
    if (it == t2_.end()) return std::nullopt;
    return it->second;
}
Value FlatValues::v3(int page, int index) const {
    auto it = t3_.find({page, index});
    if (it == t3_.end()) return std::nullopt;
    return it->second;
}

dao::Recordset mainRow(dao::Database& db, const std::string& table, const std::string& nameField,
                       const std::string& numberField, const std::string& name, double number) {
    return db.openRecordset("SELECT * FROM " + table + " WHERE " + nameField + " = ? AND " + numberField + " = ?",
                            {name, number});
}

dao::Variant field(dao::Recordset& rs, const std::string& name) {
    if (!rs.isOpen() || rs.Eof()) return dao::Variant(dao::Null);
    const int i = rs.fieldIndex(name);
    if (i < 0) return dao::Variant(dao::Null);
    return rs[i].value();
}

namespace {
thread_local const std::vector<int>* activeRemap = nullptr;
// The column a write goes to; 0 when the active map drops it.
int remapped(int col) {
    if (!activeRemap) return col;
    if (col < 0 || col >= static_cast<int>(activeRemap->size())) return 0;
    return (*activeRemap)[static_cast<std::size_t>(col)];
}
}  // namespace

struct ListingNames::Names {
    KELMAR::PrefectureNames prefectures;
    std::map<double, std::string> prefectureOfCode;  // each code's name, as prefectures gives it
    std::map<std::pair<double, double>, std::string> cities;
};

namespace {
thread_local ListingNames::Names* activeNames = nullptr;
}  // namespace

// A nested listing shares the names its caller has read.
ListingNames::ListingNames() : previous_(activeNames) {
    if (!activeNames) names_ = std::make_unique<Names>();
    activeNames = names_ ? names_.get() : previous_;
}
ListingNames::~ListingNames() { activeNames = previous_; }

std::string prefectureName(double code) {
    if (code <= 0) return {};
    if (!activeNames) return MduMap::GetPrefectureName(code);
    if (std::isnan(code)) return activeNames->prefectures(code);
    auto [it, fresh] = activeNames->prefectureOfCode.try_emplace(code);
    if (fresh) it->second = activeNames->prefectures(code);
    return it->second;
}

std::string cityPrintName(double prefecture, double municipality) {
    if (!activeNames) return MduMap::GetCityPrintName(prefecture, municipality);
    auto [it, fresh] = activeNames->cities.try_emplace({prefecture, municipality});
    if (fresh) it->second = MduMap::GetCityPrintName(prefecture, municipality);
    return it->second;
}

ColumnRemap::ColumnRemap(const std::vector<int>& map) : previous_(activeRemap) { activeRemap = &map; }
ColumnRemap::~ColumnRemap() { activeRemap = previous_; }

void RowOut::text(int col, const std::string& s) const {
    if (const int c = remapped(col)) g.SetText(c, row, s);
}
void RowOut::text(int col, std::string&& s) const {
    if (const int c = remapped(col)) g.SetText(c, row, std::move(s));
}
void RowOut::number(int col, double v) const {
    if (const int c = remapped(col)) g.SetText(c, row, numberText(v));
}
void RowOut::textIf(int col, const Value& v, bool trim) const {
    if (v) text(col, trim ? trimBlanks(textOf(*v)) : textOf(*v));
}
void RowOut::numberIf(int col, const Value& v) const {
    if (v) number(col, numberOf(*v));
}
void RowOut::valueIf(int col, const Value& v) const {
    if (v) number(col, valueNumber(*v));
}
void RowOut::textIf(int col, const dao::Variant* v, bool trim) const {
    if (v) text(col, trim ? trimmedText(*v) : textOf(*v));
}
void RowOut::valueIf(int col, const dao::Variant* v) const {
    if (v) number(col, valueNumber(*v));
}

std::string cellText(const forms::Grid& g, int col, int row) { return g.GetText(col, row); }

double leadingNumber(const std::string& text) {
    // Val: leading blanks skipped, separators not read, the number up to the first other character.
    std::string t;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.' || ((c == '-' || c == '+') && t.empty()))
            t += c;
        else if (c == ',')
            continue;
        else
            break;
    }
    if (t.empty()) return 0;
    return std::strtod(t.c_str(), nullptr);
}

double cellNumber(const forms::Grid& g, int col, int row) { return leadingNumber(g.GetText(col, row)); }

std::vector<std::string> alternatives(const forms::Grid& g, int row, int firstCol, int lastCol) {
    std::vector<std::string> out;
    for (int c = firstCol; c <= lastCol; ++c) {
        std::string t = g.GetText(c, row);
        if (!t.empty()) out.push_back(trimBlanks(t));
    }
    return out;
}

bool rangeSet(const forms::Grid& g, int row) { return cellNumber(g, 2, row) != 0 || cellNumber(g, 4, row) != 0; }

bool rangePasses(const forms::Grid& g, int row, double value) {
    const double lo = cellNumber(g, 2, row), hi = cellNumber(g, 4, row);
    if (lo == 0 && hi == 0) return true;
    if (hi == 0) return value >= lo;
    if (lo == 0) return value <= hi;
    return lo <= value && value <= hi;
}

std::vector<double> codes(const forms::Grid& g, std::initializer_list<int> rows) {
    std::vector<double> out;
    for (int r : rows)
        for (int c = 2; c <= 5; ++c)
            if (double v = cellNumber(g, c, r); v != 0) out.push_back(v);
    return out;
}

int landDivisionCode(const std::string& text) {
    if (text == "更地等") return 1;
    if (text == "借地権等") return 2;
    if (text == "更地＋借地権等") return 3;
    return 0;
}

const char* landDivisionText(double code) {
    if (code == 1) return "更地等";
    if (code == 2) return "借地権等";
    if (code == 3) return "更地＋借地権等";
    return nullptr;
}

std::string cardForm(const std::string& label) {
    if (label == "(一般)公示地・基準地カード(住宅地・商業地)") return "SO_K01_1";
    if (label == "(一般)公示地・基準地カード(工業地)") return "SO_K02_1";
    if (label == "(大規模工業用地)公示地・基準地カード") return "SO_K03_1";
    if (label == "(ゴルフ場用地)公示地・基準地カード") return "SO_K04_1";
    return {};
}

int zoningControl(const std::string& label) {
    const std::string f = cardForm(label);
    return (f == "SO_K02_1" || f == "SO_K03_1") ? 49 : 46;
}

void emptyResult(const std::string& message, int icon) {
    forms::Beep();  // the beep comes first, then the box
    forms::MsgBox(message, icon);
}

}  // namespace caselist
