/*
 * Holds a sheet of cells and decides what text each may take, from code or from the user. Settings
 * live at four levels (sheet, column, row, cell), and the one made last wins. Texts go through
 * SetText, which brings numbers and check boxes to one written form. User actions such as
 * typeCell, clickCell, chooseCombo and pasteText test locks first and then write through the
 * setters that code uses. A typed part of a date that makes no day yet waits in held_ until the
 * date's other cells fit. Views learn of changes through notify.
 */
#include "platform/forms/grid.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <cstdio>
#include <stdexcept>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"

namespace forms {
namespace {

// One setting made at one level. The stamp comes from a counter that grows with every set, so
// comparing stamps tells which of two levels was set later.
struct Entry {
    CellProp id;
    std::uint32_t stamp;
    PropValue value;
};
using Style = std::vector<Entry>;

// A style holds at most one entry per property, in no order, so the first match is the only one.
// The pointer leads into the vector: the next new property put into the same style can move it.
const Entry* findEntry(const Style& s, CellProp id) {
    for (const Entry& e : s)
        if (e.id == id) return &e;
    return nullptr;
}

// Replacing in place keeps one entry per property and renews its stamp, so setting a property
// again makes it the latest setting, even when the value is the same.
void putEntry(Style& s, CellProp id, std::uint32_t stamp, PropValue v) {
    for (Entry& e : s)
        if (e.id == id) {
            e.stamp = stamp;
            e.value = std::move(v);
            return;
        }
    s.push_back({id, stamp, std::move(v)});
}

// The value of a property that no level has set. The kind held matters: asLong, asDouble and
// asText convert between kinds, but a caller of get or cellProp sees the kind given here. A
// property without a case reads as 0.
PropValue defaultValue(CellProp p) {
    switch (p) {
    case CellProp::CellType: return 1L;
    case CellProp::ForeColor:
    case CellProp::BackColor:
    case CellProp::BorderColor:
    case CellProp::ButtonColor:
    case CellProp::ButtonTextColor: return static_cast<long>(kDefaultColor);
    case CellProp::VAlign: return 2L;
    case CellProp::EditCharCase: return 1L;
    case CellProp::FloatDecimalPlaces: return 2L;
    case CellProp::FloatMax: return 99999999999.99;
    case CellProp::FloatMin: return -99999999999.99;
    case CellProp::FloatSepChar: return 44L;
    case CellProp::FloatDecimalChar: return 46L;
    case CellProp::FloatCurrencyChar: return 92L;
    case CellProp::DateFormat: return 3L;
    case CellProp::DateSeparator: return 47L;
    case CellProp::TimeSeparator: return 58L;
    case CellProp::Time24Hour: return 1L;
    case CellProp::DateMax: return std::string("20871231");
    case CellProp::DateMin: return std::string("18120729");
    case CellProp::Note:
    case CellProp::CheckText:
    case CellProp::CheckPictureOff:
    case CellProp::CheckPictureOn:
    case CellProp::ButtonText:
    case CellProp::ComboList: return std::string();
    default: return 0L;
    }
}

// Reads any kind of value as a whole number. A double loses its fraction toward zero (2.9 gives 2,
// -2.9 gives -2), and a text that is no figure gives 0.
long asLong(const PropValue& v) {
    if (auto* l = std::get_if<long>(&v)) return *l;
    if (auto* d = std::get_if<double>(&v)) return static_cast<long>(*d);
    auto n = NumberFormat::parse(std::get<std::string>(v));
    return n ? static_cast<long>(*n) : 0;
}

double asDouble(const PropValue& v) {
    if (auto* l = std::get_if<long>(&v)) return static_cast<double>(*l);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return NumberFormat::parse(std::get<std::string>(v)).value_or(0.0);
}

std::string asText(const PropValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* l = std::get_if<long>(&v)) return std::to_string(*l);
    return formatNumber(std::get<double>(v), 10, false, 0);
}

// The types whose stored text is a figure: normalising, typing, pasting and display all branch on
// this. sortRowsByCellType lists the same four by itself, so a new number type has to be added in
// both places.
bool isNumericType(long t) {
    return t == CellTypeFloat || t == CellTypeInteger || t == CellTypeNumber || t == CellTypePercent;
}

// An empty text gives no parts at all, while "a\t\tb" gives "a", "" and "b". So an empty combo
// list has no items, and a blank line of a paste writes nothing.
std::vector<std::string> splitTabs(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::string::size_type start = 0;
    while (true) {
        auto p = s.find('\t', start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table: validDate tests the month before it asks for the
// days.
int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// A date typed into a date cell: digits in the order of the cell's format, separators optional.
// Checks the calendar and, with four-digit years, the cell's range (yyyymmdd texts).
bool validDate(const std::string& typed, long format, bool century, const std::string& min, const std::string& max) {
    // Each run of digits becomes a part, and digits collects them all without separators.
    // "2024/2/9" gives the parts 2024, 2 and 9; "20240209" gives a single part, to be split by
    // widths.
    std::vector<int> parts;
    std::string digits, run;
    for (char ch : typed) {
        if (ch >= '0' && ch <= '9') {
            run += ch;
            digits += ch;
        } else if (!run.empty()) {
            parts.push_back(text::leadingWholeNumber<int>(run).value_or(0));
            run.clear();
        }
    }
    if (!run.empty()) parts.push_back(text::leadingWholeNumber<int>(run).value_or(0));
    int yLen = century ? 4 : 2;
    // Without separators the digits split by the format's widths.
    if (parts.size() == 1) {
        parts.clear();
        // With format 3 and a four-digit year the widths are 4, 2 and 2, so "20240229" becomes
        // 2024, 2 and 29. Seven digits run out at the day and nine leave one over; both are
        // refused.
        std::vector<int> widths = format == 3 ? std::vector<int>{yLen, 2, 2}
                                : format == 4 ? std::vector<int>{yLen, 2}
                                : format == 5 ? std::vector<int>{2, 2}
                                              : std::vector<int>{};
        std::size_t pos = 0;
        for (int w : widths) {
            if (pos + w > digits.size()) return false;
            parts.push_back(text::leadingWholeNumber<int>(digits.substr(pos, w)).value_or(0));
            pos += w;
        }
        if (pos != digits.size()) return false;
    }
    // A part the format does not have keeps its value from here. For month and day alone the year
    // is 2000, a leap year, so 29 February passes.
    int y = 2000, m = 1, d = 1;
    if (format == 3 && parts.size() == 3) y = parts[0], m = parts[1], d = parts[2];
    else if (format == 4 && parts.size() == 2) y = parts[0], m = parts[1];
    else if (format == 5 && parts.size() == 2) m = parts[0], d = parts[1];
    else return format != 3 && format != 4 && format != 5;  // other formats are not checked
    if (m < 1 || m > 12 || d < 1 || d > daysIn(y, m)) return false;
    // The range is compared as text, which follows the calendar because the parts are padded with
    // zeros: "20240229" comes after "20231231". A year with a month counts as the first of that
    // month. A two-digit year has no century to compare, so the range is left out.
    if (century && format != 5) {
        char key[16];
        std::snprintf(key, sizeof key, "%04d%02d%02d", y, m, format == 4 ? 1 : d);
        if ((!min.empty() && std::string(key) < min) || (!max.empty() && std::string(key) > max)) return false;
    }
    return true;
}

// Widths count half-width characters and heights count points; GetCellPos turns both into twips.
constexpr double kDefaultColWidth = 8.0;
constexpr double kDefaultRowHeight = 13.0;
constexpr int kTwipsPerWidthUnit = 120;  // one half-width character
constexpr int kTwipsPerPoint = 20;

}  // namespace

// A cell's own settings, kept apart: most cells have none, and a cell is made for every column of
// every row a value reaches (a list of 200,000 rows and 62 columns holds 12 million of them).
class CellStyle {
public:
    CellStyle() = default;
    // A copy gets a Style of its own, so changing one cell after a range was copied leaves the
    // other cell alone.
    CellStyle(const CellStyle& o) : s_(o.s_ ? std::make_unique<Style>(*o.s_) : nullptr) {}
    // noexcept lets a vector of cells move them when it grows; without it std::vector would copy
    // every cell, text and settings, at each growth.
    CellStyle(CellStyle&&) noexcept = default;
    CellStyle& operator=(const CellStyle& o) {
        if (this != &o) s_ = o.s_ ? std::make_unique<Style>(*o.s_) : nullptr;
        return *this;
    }
    CellStyle& operator=(CellStyle&&) noexcept = default;
    // Null when the cell has no settings of its own, so readers must test it.
    const Style* get() const { return s_.get(); }
    // Creates the settings on first use. Call it only to write: a cell with a Style, even an empty
    // one, no longer gets the quick path in Impl::rule.
    Style& make() {
        if (!s_) s_ = std::make_unique<Style>();
        return *s_;
    }
    // Back to null, not to an empty Style, so the cell counts again as one without settings.
    void clear() { s_.reset(); }

private:
    std::unique_ptr<Style> s_;
};

// One cell as stored. A cell missing from its row's vector reads as an empty value without
// settings of its own, so a row need only be as long as the last column written or reserved.
struct CellData {
    std::string value;
    // Index of the chosen item in the cell's combo list, or -1 when nothing is chosen or the value
    // is not in the list. It changes together with value.
    int sel = -1;
    bool written = false;  // a heading the screen set: shown as set, blank too
    bool usersOwn = false;  // typed, pasted, ticked or chosen by the user (Control::typedOrChosen)
    CellStyle style;
};
// What belongs to a row travels with it: sortRows moves whole RowData objects, so settings, height
// and the hidden flag go along with the values.
struct RowData {
    std::vector<CellData> cells;
    Style style;
    // Negative means not set: RowHeight then gives the default height, whatever that is at the
    // time.
    double height = -1;
    bool hidden = false;
};
// Columns are kept by index beside the rows, so inserting or deleting one has to change cols and
// the cells of each row alike.
struct ColData {
    Style style;
    double width = -1;
    bool hidden = false;
};

// The sheet's data. Index 0 of rows and cols is the heading, so a sheet of n rows holds n + 1 of
// them. A row's cells may be fewer than cols, but not more.
struct Grid::Impl {
    std::vector<RowData> rows{1};
    std::vector<ColData> cols{1};
    Style sheet;
    // Grows by one with each set. styleChangeCount is built on it too, so it must not be set back.
    std::uint32_t stamp = 1;
    // Bumped by every change of the sheet's or a column's settings (set, columns resized, moved,
    // inserted or deleted): the column rules below are kept while it stands.
    std::uint64_t columnSettings = 1;
    // A column's text rule (cell type and decimal places) from the sheet's and the column's settings
    // alone, as a cell takes it where neither its row nor the cell itself sets either: a grid filled
    // cell by cell asks for it with every value.
    struct ColumnRule {
        std::uint64_t settings = 0;  // columnSettings when it was read; 0: not read
        long type = 0;
        int places = 0;
    };
    // Mutable because const readers fill it. An entry counts only while its settings equals
    // columnSettings, so nothing has to be cleared when a setting changes.
    mutable std::vector<ColumnRule> columnRules;
    std::uint64_t edits = 0;   // values written
    std::uint64_t layout = 0;  // rows and columns resized, moved, inserted, deleted or cleared
    double defaultWidth = kDefaultColWidth;
    double defaultHeight = kDefaultRowHeight;

    // Null both outside the sheet and for a cell its row has not grown to, so callers take null as
    // a blank cell and not as an error.
    const CellData* cell(int c, int r) const {
        if (r < 0 || r >= static_cast<int>(rows.size())) return nullptr;
        const auto& cells = rows[r].cells;
        if (c < 0 || c >= static_cast<int>(cells.size())) return nullptr;
        return &cells[c];
    }
    // Grows the row up to column c, which can move its cells: a CellData pointer taken earlier
    // from the same row must not be used afterwards. Null only outside the sheet.
    CellData* cellForWrite(int c, int r) {
        if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0 || c >= static_cast<int>(cols.size())) return nullptr;
        auto& cells = rows[r].cells;
        if (static_cast<int>(cells.size()) <= c) cells.resize(c + 1);
        return &cells[c];
    }
    // The most recent of cell, row, column and sheet settings (c or r -1 skip that level).
    const Entry* latest(int c, int r, CellProp p) const {
        // Settings compete by age and not by level. With a column colour stamped 5, a row colour
        // stamped 9 and the cell's own stamped 7, the row's is returned, as it was made last.
        const Entry* best = findEntry(sheet, p);
        auto consider = [&](const Style& s) {
            const Entry* e = findEntry(s, p);
            if (e && (!best || e->stamp > best->stamp)) best = e;
        };
        if (c >= 0 && c < static_cast<int>(cols.size())) consider(cols[c].style);
        if (r >= 0 && r < static_cast<int>(rows.size())) consider(rows[r].style);
        if (c >= 0 && r >= 0)
            if (const CellData* d = cell(c, r))
                if (const Style* own = d->style.get()) consider(*own);
        return best;
    }
    long longOf(int c, int r, CellProp p) const {
        const Entry* e = latest(c, r, p);
        return e ? asLong(e->value) : asLong(defaultValue(p));
    }
    // Only these two properties bear on the text rule, so a row that sets no more than a colour
    // can still use its column's rule.
    static bool setsRule(const Style& s) {
        return findEntry(s, CellProp::CellType) || findEntry(s, CellProp::FloatDecimalPlaces);
    }
    // The cell type and decimal places of a cell (d: the cell, when it is there), as cellLong
    // reads them.
    void rule(int c, int r, const CellData* d, long& type, int& places) const {
        // Most rows and cells carry no settings of their own: their column's rule, already read, stands.
        if (c >= 0 && c < static_cast<int>(cols.size()) && static_cast<std::size_t>(c) < columnRules.size() &&
            columnRules[static_cast<std::size_t>(c)].settings == columnSettings && r >= 0 &&
            r < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(r)].style.empty() && !(d && d->style.get())) {
            type = columnRules[static_cast<std::size_t>(c)].type;
            places = columnRules[static_cast<std::size_t>(c)].places;
            return;
        }
        readRule(c, r, d, type, places);
    }
    // The full reading behind rule, kept out of line so that the quick test stays small. It fills
    // the column's entry only when neither the row nor the cell sets type or places, since such a
    // setting holds for that cell and not for the whole column.
    [[gnu::noinline]] void readRule(int c, int r, const CellData* d, long& type, int& places) const {
        const bool own = (r >= 0 && r < static_cast<int>(rows.size()) && setsRule(rows[r].style)) ||
                         (d && d->style.get() && setsRule(*d->style.get()));
        if (!own && c >= 0 && c < static_cast<int>(cols.size())) {
            // The list can be shorter than cols after columns were added. New entries carry
            // settings 0, which cannot pass for current, as columnSettings starts at 1.
            if (columnRules.size() < cols.size()) columnRules.resize(cols.size());
            ColumnRule& k = columnRules[static_cast<std::size_t>(c)];
            if (k.settings != columnSettings) {
                // Row -1 leaves out the row and the cell, so only sheet and column settings enter
                // the kept rule.
                k.type = longOf(c, -1, CellProp::CellType);
                k.places = static_cast<int>(longOf(c, -1, CellProp::FloatDecimalPlaces));
                k.settings = columnSettings;
            }
            type = k.type;
            places = k.places;
            return;
        }
        type = longOf(c, r, CellProp::CellType);
        places = static_cast<int>(longOf(c, r, CellProp::FloatDecimalPlaces));
    }
    PropValue get(int c, int r, CellProp p) const {
        const Entry* best = latest(c, r, p);
        return best ? best->value : defaultValue(p);
    }
    // A negative index widens the target: both negative mean the sheet, r alone a whole column, c
    // alone a whole row. A place outside the sheet takes nothing, though the stamp still moves on.
    void set(int c, int r, CellProp p, PropValue v) {
        std::uint32_t s = stamp++;
        // A negative r covers the sheet and the columns, the two levels the kept column rules are
        // read from. Without this count, rule would go on giving the old cell type.
        if (r < 0) ++columnSettings;
        if (c < 0 && r < 0) {
            putEntry(sheet, p, s, std::move(v));
        } else if (r < 0) {
            if (c < static_cast<int>(cols.size())) putEntry(cols[c].style, p, s, std::move(v));
        } else if (c < 0) {
            if (r < static_cast<int>(rows.size())) putEntry(rows[r].style, p, s, std::move(v));
        } else if (CellData* d = cellForWrite(c, r)) {
            putEntry(d->style.make(), p, s, std::move(v));
        }
    }
};

Grid::Grid(Form& form, std::string name, int index)
    : Control(form, ControlKind::Grid, std::move(name), index), impl_(std::make_unique<Impl>()) {}

Grid::~Grid() = default;

// ------------------------------------------------------------------ sheet

std::uint64_t Grid::valueChangeCount() const { return impl_->edits + impl_->layout; }
// A caller that kept the number learns from a different one that settings or layout may have
// changed. Action counts up layout for every code, so a new number does not prove a new look.
std::uint64_t Grid::styleChangeCount() const { return impl_->stamp + impl_->layout; }

// The value in place, without the "0" that GetText gives for an unset check box; null where no
// cell is stored. The pointer does not outlast a growth of its row.
const std::string* Grid::storedValue(int col, int row) const {
    const CellData* d = impl_->cell(col, row);
    return d ? &d->value : nullptr;
}

// Resizes the columns and cuts rows that are longer; shorter rows are left to grow when written.
// Shrinking throws away values and settings beyond n, and widening again later brings blank
// columns.
void Grid::setMaxCols(int n) {
    ++impl_->layout;
    // After a shrink and a later growth the same index stands for a fresh column, so the kept
    // rules must be read anew.
    ++impl_->columnSettings;
    n = std::max(0, n);
    maxCols_ = n;
    impl_->cols.resize(n + 1);
    for (auto& row : impl_->rows)
        if (static_cast<int>(row.cells.size()) > n + 1) row.cells.resize(n + 1);
    if (activeCol_ > n) activeCol_ = n;
    notify(Prop::Items);
}

// Shrinking drops the rows beyond n with all they hold. New rows come without cells, which are
// made when written. The column rules stay good, as no column is touched.
void Grid::setMaxRows(int n) {
    ++impl_->layout;
    n = std::max(0, n);
    maxRows_ = n;
    impl_->rows.resize(n + 1);
    if (activeRow_ > n) activeRow_ = n;
    notify(Prop::Items);
}

// Gives every row its full width at once, so that filling the cells later neither grows a row step
// by step nor moves the cells already in it.
void Grid::reserveCells() {
    const std::size_t width = impl_->cols.size();
    for (auto& row : impl_->rows)
        if (row.cells.size() < width) row.cells.resize(width);
}

void Grid::reserveCells(int row) {
    if (row < 0 || row > maxRows_) return;
    auto& cells = impl_->rows[static_cast<std::size_t>(row)].cells;
    if (cells.size() < impl_->cols.size()) cells.resize(impl_->cols.size());
}

// Searches from the bottom up and stops at the first row with a value from column 1 on, so blank
// rows in between count: values in rows 1 and 7 give 7. Row headings do not count, and a sheet
// without values gives 0.
int Grid::DataRowCnt() const {
    for (int r = maxRows_; r >= 1; --r) {
        const auto& cells = impl_->rows[r].cells;
        for (std::size_t c = 1; c < cells.size(); ++c)
            if (!cells[c].value.empty()) return r;
    }
    return 0;
}

// Moves the active cell without asking: onLeaveCell is fired by moveTo, which comes here
// afterwards. The indexes are not checked. The edit state is dropped, since it belonged to the
// cell left.
void Grid::setActiveCell(int col, int row) {
    activeCol_ = col;
    activeRow_ = row;
    editMode_ = false;
    editSelSet_ = false;
    notify(Prop::Focus);
}

// Calls fn for the given place or, in block mode, for the block between col_, row_ and col2_,
// row2_, whichever corner comes first: columns 5 and 2 with rows 1 to 3 visit columns 2 to 5,
// three rows each. A -1 is handed on as -1 and stands for a whole row, column or sheet, so fn has
// to deal with it.
void Grid::forRange(int col, int row, const std::function<void(int, int)>& fn) const {
    int c1 = col, c2 = col, r1 = row, r2 = row;
    if (blockMode_) {
        c1 = std::min(col_, col2_);
        c2 = std::max(col_, col2_);
        r1 = std::min(row_, row2_);
        r2 = std::max(row_, row2_);
        if (col_ == -1 || col2_ == -1) c1 = c2 = -1;
        if (row_ == -1 || row2_ == -1) r1 = r2 = -1;
    }
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r) fn(c, r);
}

// ------------------------------------------------------------------ properties

PropValue Grid::prop(CellProp p) const { return impl_->get(col_, row_, p); }

// The value is copied for each place, as a block gives it to many cells. A whole column is a
// single entry and not one per cell, so rows added later inherit it.
void Grid::setProp(CellProp p, PropValue v) {
    forRange(col_, row_, [&](int c, int r) { impl_->set(c, r, p, v); });
    if (redraw_) notify(Prop::Items);
}

long Grid::propLong(CellProp p) const { return asLong(prop(p)); }
double Grid::propDouble(CellProp p) const { return asDouble(prop(p)); }
std::string Grid::propText(CellProp p) const { return asText(prop(p)); }

std::string Grid::TypeCheckPicture(int index) const {
    return propText(index == 0 ? CellProp::CheckPictureOff : CellProp::CheckPictureOn);
}

void Grid::setTypeCheckPicture(int index, std::string picture) {
    setProp(index == 0 ? CellProp::CheckPictureOff : CellProp::CheckPictureOn, std::move(picture));
}

PropValue Grid::cellProp(int col, int row, CellProp p) const { return impl_->get(col, row, p); }

// ------------------------------------------------------------------ alternating row colours

void Grid::SetOddEvenRowColor(Color oddBack, Color oddFore, Color evenBack, Color evenFore) {
    oddBack_ = oddBack;
    oddFore_ = oddFore;
    evenBack_ = evenBack;
    evenFore_ = evenFore;
    notify(Prop::Items);
}

void Grid::resetOddEvenRowColor() { SetOddEvenRowColor(kDefaultColor, kDefaultColor, kDefaultColor, kDefaultColor); }

// A row setting like any other, so it competes by age: it covers a cell colour set earlier and
// gives way to one set later.
void Grid::setRowForeColor(int row, Color color) {
    if (row < 0 || row > maxRows_) return;
    impl_->set(-1, row, CellProp::ForeColor, static_cast<long>(color));
    notify(Prop::Items);
}

// A colour set at any level beats the alternating ones, which carry no stamp and only fill the
// gaps. Row 1 takes the odd colour and row 2 the even one; headings take neither.
Color Grid::shownColor(int col, int row, bool back) const {
    CellProp p = back ? CellProp::BackColor : CellProp::ForeColor;
    if (const Entry* e = impl_->latest(col, row, p))
        if (auto v = std::get_if<long>(&e->value)) return *v;
    if (row < 1 || col < 1) return kDefaultColor;
    bool odd = row % 2 == 1;
    return back ? (odd ? oddBack_ : evenBack_) : (odd ? oddFore_ : evenFore_);
}

Color Grid::shownBackColor(int col, int row) const { return shownColor(col, row, true); }
Color Grid::shownForeColor(int col, int row) const { return shownColor(col, row, false); }
long Grid::cellLong(int col, int row, CellProp p) const {
    // Read in place: a grid filled cell by cell asks for a cell's type with every value.
    const Entry* e = impl_->latest(col, row, p);
    return e ? asLong(e->value) : asLong(defaultValue(p));
}

void Grid::setCellProp(int col, int row, CellProp p, PropValue v) {
    impl_->set(col, row, p, std::move(v));
    if (redraw_) notify(Prop::Items);
}

std::string Grid::Text() const { return GetText(col_, row_); }

// A -1 reaches data rows and columns only, from 1 up, so a write to the whole sheet leaves the
// headings. Each cell goes through SetText and gets the text in the form of its own type.
void Grid::setText(const std::string& t) {
    auto apply = [&](int c, int r) {
        int cFrom = c < 0 ? 1 : c, cTo = c < 0 ? maxCols_ : c;
        int rFrom = r < 0 ? 1 : r, rTo = r < 0 ? maxRows_ : r;
        for (int cc = cFrom; cc <= cTo; ++cc)
            for (int rr = rFrom; rr <= rTo; ++rr) SetText(cc, rr, t);
    };
    forRange(col_, row_, apply);
}

std::string Grid::Value() const { return GetText(col_, row_); }
void Grid::setValue(const std::string& v) { setText(v); }

// The list is one text with tabs between the items and is split anew at each call, so fetch it
// once when several items are needed.
std::vector<std::string> Grid::comboItems(int col, int row) const {
    return splitTabs(asText(impl_->get(col, row, CellProp::ComboList)));
}

int Grid::comboSel(int col, int row) const {
    const CellData* d = impl_->cell(col, row);
    return d ? d->sel : -1;
}

// Sets index and text together, so that both name the same item. With the items "A", "B" and "C",
// index 1 stores "B"; -1 or an index past the list clears the cell. Unlike SetText it counts an
// edit even when nothing changes.
void Grid::setComboSel(int col, int row, int index) {
    auto items = comboItems(col, row);
    CellData* d = impl_->cellForWrite(col, row);
    if (!d) return;
    ++impl_->edits;
    d->usersOwn = valueSetIsUsers();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        d->sel = -1;
        d->value.clear();
    } else {
        d->sel = index;
        d->value = items[index];
    }
    if (redraw_) notify(Prop::Value);
}

int Grid::TypeComboBoxCount() const { return static_cast<int>(comboItems(col_, row_).size()); }
int Grid::TypeComboBoxCurSel() const { return comboSel(col_, row_); }

void Grid::setTypeComboBoxCurSel(int index) {
    // Whole rows and columns (-1) are passed over, as a choice needs a single cell's list.
    forRange(col_, row_, [&](int c, int r) {
        if (c >= 0 && r >= 0) setComboSel(c, r, index);
    });
}

std::string Grid::TypeComboBoxString() const {
    auto items = comboItems(col_, row_);
    if (comboIndex_ < 0 || comboIndex_ >= static_cast<int>(items.size())) return {};
    return items[comboIndex_];
}

bool Grid::ColHidden() const { return colHidden(col_); }
void Grid::setColHidden(bool on) { setColHiddenAt(col_, on); }
bool Grid::RowHidden() const { return rowHidden(row_); }
void Grid::setRowHidden(bool on) { setRowHiddenAt(row_, on); }

// Measures the shown text in Shift-JIS bytes, where a full-width character counts two, and adds
// one to spare: "abc" gives 4 and "行数" gives 5.
double Grid::MaxTextCellWidth() const {
    return static_cast<double>(text::sjisLength(displayText(col_, row_))) + 1.0;
}

// ------------------------------------------------------------------ values

namespace {
// "0" or a whole number of at most 15 digits without leading zeros: parsing, rounding and printing it
// gives it back (with the decimal places' zeros), so those steps are skipped for the many such cells
// the case lists write.
bool plainWhole(const std::string& t) {
    // Fifteen digits are the most a double is sure to give back unchanged. "120" and "-5" pass;
    // "-0" and "007" do not, as they would be printed differently.
    std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    const std::size_t n = t.size() - i;
    if (n == 0 || n > 15) return false;
    if (t[i] == '0') return n == 1 && i == 0;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}
// A text as a cell of `places` decimals keeps it already: digits with exactly that many decimals, no
// leading zero, no minus on zero, at most fifteen digits (they read back as written).
bool plainFixed(const std::string& t, int places) {
    // With two places "12.50" and "-0.75" pass, while ".50", "01.50", "12.5" and "-0.00" go on to
    // the full parsing.
    if (places <= 0) return false;
    const std::size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
    const std::size_t point = t.find('.', start);
    if (point == std::string::npos || point == start || t.size() - point - 1 != static_cast<std::size_t>(places) ||
        t.size() - start - 1 > 15)
        return false;
    if (t[start] == '0' && point != start + 1) return false;
    bool nonZero = false;
    for (std::size_t i = start; i < t.size(); ++i) {
        if (i == point) continue;
        if (t[i] < '0' || t[i] > '9') return false;
        nonZero = nonZero || t[i] != '0';
    }
    return nonZero || start == 0;
}
}  // namespace

// Gives the text a data cell would store for t, without storing it. The decimal places are looked
// up only for types that have them.
std::string Grid::normalise(int col, int row, const std::string& t) const {
    const long type = cellLong(col, row, CellProp::CellType);
    const int places = isNumericType(type) && type != CellTypeInteger
                           ? static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces))
                           : 0;
    return normaliseAs(type, places, t);
}

// The lookup half of normalise: with the rule in hand, normaliseAs can be called for many texts
// without reading the settings each time.
Grid::TextRule Grid::textRule(int col, int row) const {
    TextRule rule;
    rule.type = cellLong(col, row, CellProp::CellType);
    if (isNumericType(rule.type) && rule.type != CellTypeInteger)
        rule.places = static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces));
    return rule;
}

// Depends on nothing but its arguments. With two places "7" becomes "7.00" by appending alone;
// figures in another form are parsed, rounded and printed. A text that is no figure leaves a
// number cell empty. In a check box 1, -1, True and figures other than 0 give "1", the rest "0".
std::string Grid::normaliseAs(long type, int places, const std::string& t) {
    if (isNumericType(type)) {
        if (type == CellTypeInteger) places = 0;
        if (plainWhole(t)) return places > 0 ? t + "." + std::string(static_cast<std::size_t>(places), '0') : t;
        if (plainFixed(t, places)) return t;
        auto v = NumberFormat::parse(t);
        if (!v) return {};
        NumberFormat f(places > 0 ? "0." + std::string(places, '0') : "0");
        return formatNumber(f.round(*v), places, false);
    }
    if (type == CellTypeCheckBox) {
        if (t == "1" || t == "-1" || t == "True" || t == "true" || t == "TRUE") return "1";
        auto v = NumberFormat::parse(t);
        return v && *v != 0 ? "1" : "0";
    }
    return t;
}

namespace {
// normaliseAs of a text in place: kept as it is where it already reads so.
void normaliseText(long type, int places, std::string& t) {
    if (isNumericType(type)) {
        if (type == CellTypeInteger) places = 0;
        if (plainWhole(t)) {
            if (places > 0) {
                t += '.';
                t.append(static_cast<std::size_t>(places), '0');
            }
            return;
        }
        if (plainFixed(t, places)) return;
        // Plain decimals whose places beyond the cell's are zeros ("23.0" in a whole cell) read as
        // the same number cut there.
        if (const std::size_t point = t.find('.'); point != std::string::npos && point + 1 + places < t.size() &&
                                                   t.find_first_not_of('0', point + 1 + places) == std::string::npos) {
            // In a whole cell "23.0" is cut before the point to "23"; with two places "1.500" is
            // cut after the second decimal to "1.50". The result must still pass the plain test,
            // or the text goes on to the full parsing.
            std::string cut = t.substr(0, places > 0 ? point + 1 + places : point);
            if (places > 0 ? plainFixed(cut, places) : plainWhole(cut)) {
                t = std::move(cut);
                return;
            }
        }
    }
    t = Grid::normaliseAs(type, places, t);
}
}  // namespace

// An unset check box reads as "0" even where no cell is stored, so callers can compare with "0"
// and "1" alone.
std::string Grid::GetText(int col, int row) const {
    const CellData* d = impl_->cell(col, row);
    if (!d) {
        return (col >= 1 && row >= 1 && cellLong(col, row, CellProp::CellType) == CellTypeCheckBox) ? "0" : "";
    }
    if (d->value.empty() && col >= 1 && row >= 1 && cellLong(col, row, CellProp::CellType) == CellTypeCheckBox)
        return "0";
    return d->value;
}

// Hands a copy to the overload below, which changes its argument in place. The range is tested
// first, so an address outside the sheet costs no copy.
void Grid::SetText(int col, int row, const std::string& t) {
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_) return;
    SetText(col, row, std::string(t));
}

// Texts from code, typing and pasting all end here. The order is fixed: bring the text to the
// cell's form, look up the combo choice, leave if nothing changes, let go of a held part, then
// store and tell the view. A place outside the sheet is passed over silently.
void Grid::SetText(int col, int row, std::string&& t) {
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_) return;
    // The grid holds a row for every row and a column for every column up to the maxima.
    auto& cells = impl_->rows[static_cast<std::size_t>(row)].cells;
    // The row is grown before d is taken, because growing can move the cells and d is used down to
    // the end.
    if (cells.size() <= static_cast<std::size_t>(col)) cells.resize(static_cast<std::size_t>(col) + 1);
    CellData* d = &cells[static_cast<std::size_t>(col)];
    // The cell type read once (its column's, where neither the row nor the cell sets it): a grid
    // filled cell by cell looks it up for every value.
    long type = CellTypeEdit;
    int places = 0;
    // Headings keep the Edit type set above, so the heading of a number column stays the text it
    // was given.
    if (col != 0 && row != 0) impl_->rule(col, row, d, type, places);
    // Only numbers and check boxes change what they are given.
    std::string& v = t;
    const bool asGiven = col == 0 || row == 0 || (!isNumericType(type) && type != CellTypeCheckBox);
    if (!asGiven) normaliseText(type, isNumericType(type) && type != CellTypeInteger ? places : 0, v);
    // Done before the comparison with the old value: the list may have changed while the text
    // stayed the same, and then the index has to follow.
    if (row >= 1 && col >= 1 && type == CellTypeComboBox) {
        auto items = comboItems(col, row);
        auto it = std::find(items.begin(), items.end(), v);
        // A value the list does not offer (a stored choice of a list changed since) stays as it came.
        d->sel = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }
    // A heading set blank for the first time leaves the value as it was, yet displayText must stop
    // showing the column letter. So the view is told here, before the early return below.
    if (row == 0 && !d->written) {
        d->written = true;
        if (d->value == v && redraw_) notify(Prop::Value);
    }
    const bool users = valueSetIsUsers();
    // The same text again is no edit and sends no notice. It can still become the user's own; the
    // same text from code does not take that mark away.
    if (d->value == v) {
        if (users) d->usersOwn = true;
        return;
    }
    // A text set from code takes the place of what the cell held for its date.
    if (!held_.empty() && !retaking_) releaseHeld(col, row);
    ++impl_->edits;
    d->usersOwn = users;
    d->value = std::move(v);
    // A stored text longer than the cell or a choice its list no longer offers is held as it came,
    // and told once the form is shown.
    if (row >= 1 && col >= 1 && !d->value.empty() && (type == CellTypeEdit || type == CellTypeComboBox) &&
        !cellBeyondWords(col, row).empty()) {
        // A cell is listed again only when its value differs from the one last told of, and it
        // stands in beyond_ only once.
        const auto told = std::find_if(beyondTold_.begin(), beyondTold_.end(), [&](const auto& t) { return t.first == std::pair(col, row); });
        if (told == beyondTold_.end() || told->second != d->value) {
            if (std::find(beyond_.begin(), beyond_.end(), std::pair(col, row)) == beyond_.end()) beyond_.emplace_back(col, row);
            form().noteHeldBeyond(*this);
        }
    }
    if (redraw_) notify(Prop::Value);
}

// Empty means the value fits. It is worked out from the present settings each time, so a text that
// was too long fits again once the length is raised.
std::string Grid::cellBeyondWords(int col, int row) const {
    const CellData* d = impl_->cell(col, row);
    if (!d || d->value.empty()) return {};
    const long type = cellLong(col, row, CellProp::CellType);
    if (type == CellTypeEdit)
        return heldBeyondLength(d->value, static_cast<int>(cellLong(col, row, CellProp::MaxEditLen)),
                                cellLong(col, row, CellProp::MaxEditLenChars) ? LengthUnit::Chars : LengthUnit::Bytes);
    if (type == CellTypeComboBox && d->sel < 0 && !cellLong(col, row, CellProp::ComboEditable)) {
        const auto items = comboItems(col, row);
        if (std::find(items.begin(), items.end(), d->value) == items.end()) return "「" + d->value + "」（一覧にない値です）";
    }
    return {};
}

std::string Grid::heldBeyondWords() const {
    // Sorted as a copy, by row and then by column, so the message follows reading order while
    // beyond_ stays as it is for heldBeyondTold.
    std::vector<std::pair<int, int>> cells = beyond_;
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    std::string out;
    for (const auto& [col, row] : cells) {
        // A cell that takes no entry (a list's row) is shown whole and kept as stored: nothing to tell.
        if (!takesEntry(col, row)) continue;
        // A listed cell may fit by now, as its value or its limits can have changed since.
        const std::string words = cellBeyondWords(col, row);
        if (words.empty()) continue;
        const std::string heading = GetText(col, 0);
        out += (out.empty() ? "" : "、") + std::to_string(row) + "行目の" +
               (heading.empty() ? std::to_string(col) + "列目" : "「" + heading + "」") + "：" + words;
    }
    return out;
}

// To be called once the words have been shown. It empties the list and remembers the value told
// for each cell, by which SetText knows what is new.
void Grid::heldBeyondTold() {
    for (const auto& cell : std::exchange(beyond_, {})) {
        const CellData* d = impl_->cell(cell.first, cell.second);
        const std::string v = d ? d->value : std::string();
        auto told = std::find_if(beyondTold_.begin(), beyondTold_.end(), [&](const auto& t) { return t.first == cell; });
        if (told != beyondTold_.end()) told->second = v;
        else beyondTold_.emplace_back(cell, v);
    }
}

bool Grid::cellTypedOrChosen(int col, int row) const {
    const CellData* d = impl_->cell(col, row);
    return d && d->usersOwn;
}

void Grid::setCellTypedOrChosen(int col, int row, bool on) {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return;
    if (CellData* d = impl_->cellForWrite(col, row)) d->usersOwn = on;
}

// The text as shown, and as blockText copies it, in place of the stored value: a heading gets its
// letter or number, a figure its separators, a button its caption. A password shows eight
// asterisks whatever its length, so the length stays hidden too.
std::string Grid::displayText(int col, int row) const {
    long type = cellLong(col, row, CellProp::CellType);
    std::string v = GetText(col, row);
    if (row == 0 || col == 0) {
        if (!v.empty()) return v;
        // A column letter stands only where the screen gave no heading: a blank one stays blank.
        if (row == 0 && col >= 1) {
            if (const CellData* d = impl_->cell(col, row); d && d->written) return v;
            std::string name;  // A, B, ..., Z, AA, ...
            // The letters count from 1 without a zero, hence the n - 1. Column 28: 27 % 26 is 1,
            // so "B"; then 27 / 26 is 1, which gives "A" in front, so the name is "AB".
            for (int n = col; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
            return name;
        }
        return col == 0 && row >= 1 ? std::to_string(row) : std::string();
    }
    if (type == CellTypeButton) return asText(impl_->get(col, row, CellProp::ButtonText));
    if (type == CellTypeCheckBox) return asText(impl_->get(col, row, CellProp::CheckText));
    if (isNumericType(type) && !v.empty()) {
        int places = type == CellTypeInteger ? 0 : static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces));
        bool sep = cellLong(col, row, CellProp::FloatSeparator) != 0;
        std::string s = formatNumber(std::stod(v), places, sep);
        if (type == CellTypePercent) s += "%";
        return s;
    }
    if (type == CellTypeEdit && cellLong(col, row, CellProp::EditPassword)) return std::string(v.size() ? 8 : 0, '*');
    return v;
}

// ------------------------------------------------------------------ sizes and hiding

double Grid::ColWidth(int col) const {
    if (col < 0 || col >= static_cast<int>(impl_->cols.size())) return impl_->defaultWidth;
    // Negative means that no width was set: the row headings then take 4 characters and other
    // columns the default.
    double w = impl_->cols[col].width;
    return w < 0 ? (col == 0 ? 4.0 : impl_->defaultWidth) : w;
}

// -1 sets the default, which columns added later take, and the width of every column now there
// except the row headings.
void Grid::setColWidth(int col, double width) {
    if (col == -1) {
        impl_->defaultWidth = width;
        for (std::size_t c = 1; c < impl_->cols.size(); ++c) impl_->cols[c].width = width;
    } else if (col >= 0 && col < static_cast<int>(impl_->cols.size())) {
        impl_->cols[col].width = width;
    }
    notify(Prop::Layout);
}

double Grid::RowHeight(int row) const {
    if (row < 0 || row >= static_cast<int>(impl_->rows.size())) return impl_->defaultHeight;
    double h = impl_->rows[row].height;
    return h < 0 ? impl_->defaultHeight : h;
}

// -1 gives every data row this height and changes the default, which the heading row follows as
// long as it has no height of its own.
void Grid::setRowHeight(int row, double height) {
    if (row == -1) {
        impl_->defaultHeight = height;
        for (std::size_t r = 1; r < impl_->rows.size(); ++r) impl_->rows[r].height = height;
    } else if (row >= 0 && row < static_cast<int>(impl_->rows.size())) {
        impl_->rows[row].height = height;
    }
    notify(Prop::Layout);
}

bool Grid::colHidden(int col) const {
    return col >= 0 && col < static_cast<int>(impl_->cols.size()) && impl_->cols[col].hidden;
}

// -1 hides or shows the data columns and leaves the row headings as they are.
void Grid::setColHiddenAt(int col, bool on) {
    if (col == -1) {
        for (std::size_t c = 1; c < impl_->cols.size(); ++c) impl_->cols[c].hidden = on;
    } else if (col >= 0 && col < static_cast<int>(impl_->cols.size())) {
        impl_->cols[col].hidden = on;
    }
    notify(Prop::Layout);
}

bool Grid::rowHidden(int row) const {
    return row >= 0 && row < static_cast<int>(impl_->rows.size()) && impl_->rows[row].hidden;
}

void Grid::setRowHiddenAt(int row, bool on) {
    if (row == -1) {
        for (std::size_t r = 1; r < impl_->rows.size(); ++r) impl_->rows[r].hidden = on;
    } else if (row >= 0 && row < static_cast<int>(impl_->rows.size())) {
        impl_->rows[row].hidden = on;
    }
    notify(Prop::Layout);
}

// Spans do not overlap: those the new one touches are removed first, so spanAt has one answer. An
// old span over columns 2 to 4 goes when a new one starts at column 4 of the same row. A span of a
// single cell is not stored, so adding one just undoes what lay there.
void Grid::AddCellSpan(int col, int row, int cols, int rows) {
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(),
                                [&](const CellSpan& s) {
                                    return s.col < col + cols && col < s.col + s.cols && s.row < row + rows &&
                                           row < s.row + s.rows;
                                }),
                 spans_.end());
    if (cols > 1 || rows > 1) spans_.push_back({col, row, cols, rows});
    notify(Prop::Layout);
}

// Null for a cell in no span. The pointer leads into spans_ and must not be kept across
// AddCellSpan.
const CellSpan* Grid::spanAt(int col, int row) const {
    for (const CellSpan& s : spans_)
        if (col >= s.col && col < s.col + s.cols && row >= s.row && row < s.row + s.rows) return &s;
    return nullptr;
}

// Adds up in twips what lies before the cell, without hidden columns and rows and without regard
// to scrolling. With both headings shown and default sizes, cell (3, 2) lies at x 480 + 960 + 960
// = 2400 and y 260 + 260 = 520, and is 960 wide and 260 high.
void Grid::GetCellPos(int col, int row, int& x, int& y, int& width, int& height) const {
    x = 0;
    y = 0;
    for (int c = rowHeaders_ ? 0 : 1; c < col; ++c)
        if (!colHidden(c)) x += static_cast<int>(ColWidth(c) * kTwipsPerWidthUnit);
    for (int r = colHeaders_ ? 0 : 1; r < row; ++r)
        if (!rowHidden(r)) y += static_cast<int>(RowHeight(r) * kTwipsPerPoint);
    width = static_cast<int>(ColWidth(col) * kTwipsPerWidthUnit);
    height = static_cast<int>(RowHeight(row) * kTwipsPerPoint);
}

// ------------------------------------------------------------------ behaviour

void Grid::setEditMode(bool on) {
    if (editMode_ == on) return;
    editMode_ = on;
    editSelSet_ = false;
    notify(Prop::State);
}

std::string Grid::editSelText() const { return editSelSet_ ? editSel_ : GetText(activeCol_, activeRow_); }

void Grid::setEditSelText(const std::string& t) {
    // Without a partial selection reported by a view the editor holds the whole cell selected.
    std::string current = GetText(activeCol_, activeRow_);
    std::string next = t;
    if (editSelSet_) {
        // With "12345" in the cell and "34" selected, "9" gives "1295". When the selection is not
        // found in the value, the new text goes at the end.
        auto p = current.find(editSel_);
        next = p == std::string::npos ? current + t : current.substr(0, p) + t + current.substr(p + editSel_.size());
    }
    SetText(activeCol_, activeRow_, next);
    editSelSet_ = false;
}

// While this is off, SetText, setProp and the sorts store without telling the view; switching it
// on sends one Items notice for all of them. Calls that change sizes or the number of rows and
// columns notify regardless.
void Grid::setReDraw(bool on) {
    redraw_ = on;
    if (on) notify(Prop::Items);
}

namespace {

// One sort key of a row: a number when the text reads as one, else the text itself (the cell's own,
// which stays put while the rows are sorted), with its first eight bytes as one integer so that most
// comparisons decide without reading the text.
struct SortKey {
    // A number's value, or a text's first eight bytes read as one big-endian integer.
    union {
        // numeric tells which member is in use, so compare has to test it before reading either.
        double number;
        std::uint64_t prefix;
    };
    // Not owned: it points into the cell's string or into the copy that sortRows makes, and
    // neither may change while the keys are in use. It is filled for numbers too, which are
    // compared as text with a key that is no number.
    const char* text = nullptr;
    std::uint32_t len = 0;
    bool numeric = false;

    SortKey() : prefix(0) {}
    // asText keeps digits from being read as a number, so "10" then comes before "9".
    static SortKey of(const std::string& t, bool asText) {
        SortKey k;
        k.text = t.data();
        k.len = static_cast<std::uint32_t>(std::min<std::size_t>(t.size(), UINT32_MAX));
        if (!asText && mayBeNumber(t))
            if (const std::optional<double> v = NumberFormat::parse(t)) {
                k.numeric = true;
                k.number = *v;
                return k;
            }
        std::uint64_t p = 0;
        // Shorter texts are filled up with zero bytes: "ab" becomes 0x6162000000000000 and sorts
        // before "abc". The cast to unsigned matters, as a negative char, found in Japanese text,
        // would set all the higher bits.
        for (std::size_t i = 0; i < 8; ++i) p = (p << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        k.prefix = p;
        return k;
    }
    // Only digits, signs, points, commas, blanks and full-width forms (EF BC ..) can make a number: a
    // date "2023/04" or a key text is never parsed.
    static bool mayBeNumber(const std::string& t) {
        bool digit = false;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(t[i]);
            if (ch >= '0' && ch <= '9') digit = true;
            else if (ch == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBC) {
                // The third byte is not looked at: a full-width letter taken for a digit costs
                // only a parse that fails.
                digit = true;
                i += 2;
            } else if (ch != ' ' && ch != '\t' && ch != '-' && ch != '+' && ch != '.' && ch != ',') {
                return false;
            }
        }
        return digit;
    }
    // Numbers by value when both are numbers, else the texts byte by byte (a number's text as well).
    static int compare(const SortKey& x, const SortKey& y) {
        if (x.numeric && y.numeric) return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
        if (!x.numeric && !y.numeric) {
            // With the first byte in the highest place, the order of the integers is the order of
            // the bytes, so a difference here is final.
            if (x.prefix != y.prefix) return x.prefix < y.prefix ? -1 : 1;
            // Equal first eight bytes of two short texts: the shorter comes first.
            if (x.len <= 8 && y.len <= 8) return x.len == y.len ? 0 : x.len < y.len ? -1 : 1;
        }
        return std::string_view(x.text, x.len).compare(std::string_view(y.text, y.len));
    }
};

// The rows' order, stable, by keys[row * nk + k] (descending where down[k]). A few keys travel with
// their row number through the sort, so that comparing reads neighbouring memory.
template <std::size_t N>
std::vector<std::size_t> sortedOrderOf(const std::vector<SortKey>& keys, const std::vector<char>& down) {
    struct Rec {
        SortKey k[N];
        std::uint32_t row;
    };
    const std::size_t n = keys.size() / N;
    std::vector<Rec> recs(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < N; ++k) recs[i].k[k] = keys[i * N + k];
        recs[i].row = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(recs.begin(), recs.end(), [&](const Rec& a, const Rec& b) {
        // The first key that differs decides. Rows equal in all keys give false both ways, so
        // stable_sort keeps their present order, under descending keys as well.
        for (std::size_t k = 0; k < N; ++k)
            if (const int c = SortKey::compare(a.k[k], b.k[k]); c != 0) return down[k] ? c > 0 : c < 0;
        return false;
    });
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = recs[i].row;
    return order;
}

// Gives the old index for each new place: {2, 0, 1} means that the third row comes first. One to
// four keys use the compact records; more of them sort plain indexes and read the keys through
// these, with the same order as result. nk must not be 0.
std::vector<std::size_t> sortedOrder(const std::vector<SortKey>& keys, std::size_t nk, const std::vector<char>& down) {
    switch (nk) {
    case 1: return sortedOrderOf<1>(keys, down);
    case 2: return sortedOrderOf<2>(keys, down);
    case 3: return sortedOrderOf<3>(keys, down);
    case 4: return sortedOrderOf<4>(keys, down);
    default: break;
    }
    const std::size_t n = keys.size() / nk;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < nk; ++k)
            if (const int c = SortKey::compare(keys[a * nk + k], keys[b * nk + k]); c != 0) return down[k] ? c > 0 : c < 0;
        return false;
    });
    return order;
}

}  // namespace

// Sorts whole rows between firstRow and lastRow, clipped to the data rows. Empty key columns
// repeat the keys of the last sort; given ones replace them and drop the text flags, so figures
// compare as numbers again.
void Grid::sortRows(int firstRow, int lastRow, const std::vector<int>& keyColsGiven,
                    const std::vector<bool>& descendingGiven) {
    ++impl_->layout;
    if (!keyColsGiven.empty()) {
        sortKeyCols_ = keyColsGiven;
        sortKeyDown_ = descendingGiven;
        sortKeyAsText_.clear();
    }
    const std::vector<int>& keyCols = sortKeyCols_;
    const std::vector<bool>& descending = sortKeyDown_;
    firstRow = std::max(1, firstRow);
    lastRow = std::min(maxRows_, lastRow);
    if (lastRow <= firstRow || keyCols.empty()) return;
    auto& rows = impl_->rows;
    const std::size_t n = static_cast<std::size_t>(lastRow - firstRow + 1);
    const std::size_t nk = keyCols.size();
    std::vector<SortKey> keys(n * nk);
    // The longer texts copied side by side in row order, as the comparisons read them; the rows' cells
    // lie apart in memory, so they are fetched some rows ahead of their reading.
    std::string texts;
    // Stands in for a cell that its row does not hold, which sorts as an empty text. It has to
    // outlive the keys that point to it.
    static const std::string empty;
    auto keyCell = [&](std::size_t i, std::size_t k) -> const std::string* {
        const auto& cells = rows[firstRow + i].cells;
        const int c = keyCols[k];
        return c >= 0 && c < static_cast<int>(cells.size()) ? &cells[c].value : nullptr;
    };
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < nk; ++k) {
            // Two stages: the string object is fetched 16 rows ahead and its characters 8 rows
            // ahead, since their address has to be read from the object first.
            if (i + kAhead < n)
                if (const std::string* t = keyCell(i + kAhead, k)) __builtin_prefetch(t);
            if (i + kAhead / 2 < n)
                if (const std::string* t = keyCell(i + kAhead / 2, k)) __builtin_prefetch(t->data());
        }
        for (std::size_t k = 0; k < nk; ++k) {
            const std::string* cell = keyCell(i, k);
            const std::string& t = cell ? *cell : empty;
            const bool asText = k < sortKeyAsText_.size() && sortKeyAsText_[k];
            const SortKey& key = keys[i * nk + k] = SortKey::of(t, asText);
            // The copy can move while it grows, so pointers into it are set only in the loop
            // below. Both loops pick keys by the same test and in the same order, which is what
            // makes the running offset right.
            if (key.len > 8) texts.append(t.data(), key.len);
        }
    }
    // Their places in the copy, in the order they were copied.
    std::size_t copied = 0;
    for (SortKey& key : keys)
        if (key.len > 8) {
            key.text = texts.data() + copied;
            copied += key.len;
        }
    std::vector<char> down(nk);
    // A key without a direction given sorts ascending.
    for (std::size_t k = 0; k < nk; ++k) down[k] = k < descending.size() && descending[k];
    const std::vector<std::size_t> order = sortedOrder(keys, nk, down);
    std::vector<RowData> sorted;
    sorted.reserve(n);
    // The rows go out into a second list and then back, as placing them directly would overwrite
    // rows still needed. The keys are no longer read by now, so the cells they point to may move.
    for (std::size_t i : order) sorted.push_back(std::move(rows[firstRow + i]));
    std::move(sorted.begin(), sorted.end(), rows.begin() + firstRow);
    if (redraw_) notify(Prop::Items);
}

// Compares figures by value only in key columns of a number type, so that codes such as "010" in a
// text column sort as text. The type is taken from the first row to be sorted and holds for the
// whole column.
void Grid::sortRowsByCellType(int firstRow, int lastRow, const std::vector<int>& keyCols,
                              const std::vector<bool>& descending) {
    ++impl_->layout;
    // Without keys the last sort is repeated, its text flags included.
    if (keyCols.empty()) {
        sortRows(firstRow, lastRow, keyCols, descending);
        return;
    }
    std::vector<bool> asText;
    const int probe = std::max(1, firstRow);
    for (int c : keyCols) {
        const int t = cellType(c, probe);
        asText.push_back(!(t == CellTypeFloat || t == CellTypeInteger || t == CellTypeNumber ||
                           t == CellTypePercent));
    }
    sortKeyCols_ = keyCols;
    sortKeyDown_ = descending;
    sortKeyAsText_ = std::move(asText);
    // The keys go in through the members and sortRows is given none: keys passed to it would make
    // it clear the text flags.
    sortRows(firstRow, lastRow, {}, {});
}

// Just stores the block: the corners are neither checked nor put in order, and the active cell
// stays. Four zeros mean no selection, which is how ActionDeselectBlock calls it.
void Grid::setSelection(int col, int row, int col2, int row2) {
    selCol_ = col;
    selRow_ = row;
    selCol2_ = col2;
    selRow2_ = row2;
    notify(Prop::Focus);
}

bool Grid::takesBlocks() const { return opMode_ == 0 && !editPermanent_ && !locked(); }

// The active cell is one corner and stays; the other is remembered, so the next Shift with an
// arrow goes on from it. Active cell (3, 3) with the corner (1, 5) selects columns 1 to 3 of rows
// 3 to 5.
void Grid::extendSelection(int col, int row) {
    requireUsable("select in");
    if (!takesBlocks() || col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return;
    if (!hasFocus()) setFocus();
    cornerCol_ = col;
    cornerRow_ = row;
    setSelection(std::min(activeCol_, col), std::min(activeRow_, row), std::max(activeCol_, col), std::max(activeRow_, row));
}

// Hands over the scroll asked for by ActionGotoCell once; after that the request is gone. With
// none waiting, col and row are left as they were.
bool Grid::takeScrollRequest(int& col, int& row) {
    if (!scrollPending_) return false;
    scrollPending_ = false;
    col = scrollCol_;
    row = scrollRow_;
    return true;
}

// Puts tabs between the cells and "\r\n" after each row, the last one too, which pasteText takes
// apart again. The texts go out as displayed: a figure with its separators, a check box as its
// caption.
std::string Grid::blockText(int col, int row, int col2, int row2) const {
    std::string out;
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            if (c > col) out += '\t';
            out += displayText(c, r);
        }
        out += "\r\n";
    }
    return out;
}

void Grid::pasteText(int col, int row, int col2, int row2, const std::string& t) {
    // A sheet only read, or locked whole, takes a paste as it takes typing: not at all, without a word.
    if (opMode_ == 1 || locked()) return;
    // While this stands, SetText marks what it stores as the user's own.
    const UsersWrite users(*this);
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // A line break at the very end adds no empty line, as the loop stops once start reaches the
    // end of the text.
    while (start < t.size()) {
        auto p = t.find('\n', start);
        std::string line = t.substr(start, p == std::string::npos ? std::string::npos : p - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (p == std::string::npos) break;
        start = p + 1;
    }
    // A paste at one cell spreads right and down as far as its text goes; a paste on a block stays
    // inside the block.
    bool single = col == col2 && row == row2;
    std::string refused;  // parts no number cell could take, as the message names them
    int refusedCount = 0;
    // Parts a cell refuses typed (beyond its range or length, a part of no date): left out or cut
    // to what the cell holds, each with what the cell says of it.
    std::string kept;
    int keptCount = 0;
    auto where = [](int r, int c) { return "（" + std::to_string(r) + "行" + std::to_string(c) + "列）"; };
    std::vector<HeldCell> waiting;
    // Parts of a paste at one cell that land past the sheet or on a cell that takes no typing
    // (worked out, a caption, hidden): left out, and said, unless blank or what the cell shows
    // already. (A block chosen takes what fits it, as the screens that fill a block row by row do.)
    std::string outside;
    int outsideCount = 0;
    auto leftOut = [&](const std::string& part, int r, int c) {
        if (!single || part.find_first_not_of(" \t") == std::string::npos) return;
        if (r <= maxRows_ && c <= maxCols_ && (displayText(c, r) == part || GetText(c, r) == part)) return;
        if (++outsideCount <= 5) outside += (outside.empty() ? "" : "、") + part + where(r, c);
    };
    // A paste at a cell that takes no typing, meeting no cell that does, is what typing there is:
    // nothing, without a word (a list of messages, a sheet of worked-out figures).
    bool metTypingCell = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int r = row + static_cast<int>(i);
        auto parts = splitTabs(lines[i]);
        if (r > maxRows_ || (!single && r > row2)) {
            for (std::size_t j = 0; j < parts.size(); ++j) leftOut(parts[j], r, col + static_cast<int>(j));
            continue;
        }
        for (std::size_t j = 0; j < parts.size(); ++j) {
            int c = col + static_cast<int>(j);
            if (c > maxCols_ || (!single && c > col2)) {
                leftOut(parts[j], r, c);
                continue;
            }
            long type = cellLong(c, r, CellProp::CellType);
            if (cellLong(c, r, CellProp::Lock) || type == CellTypeStaticText || type == CellTypeButton || colHidden(c) ||
                rowHidden(r)) {
                leftOut(parts[j], r, c);
                continue;
            }
            metTypingCell = true;
            std::string part = parts[j];
            if (isNumericType(type) && part.find_first_not_of(" \t") != std::string::npos) {
                // A number cell keeps what it held rather than lose it to a text that is no figure.
                const std::optional<std::string> figure = pastedFigure(part);
                if (!figure) {
                    if (++refusedCount <= 5) refused += (refused.empty() ? "" : "、") + part + where(r, c);
                    continue;
                }
                part = *figure;
            }
            // A part of a date its date alone refuses waits for the other parts of the paste.
            if (dateOf(c, r) && ownTypedTextProblem(c, r, part).empty() && !wholeCheckProblem(c, r, part).empty()) {
                // The text is good for the cell itself but not together with the date's other
                // cells as they stand, such as a day 31 pasted before the new month. It is tried
                // again when the other parts are in.
                waiting.push_back({c, r, part});
                continue;
            }
            if (std::string problem = typedTextProblem(c, r, part); !problem.empty()) {
                // Only a text cell can take a shortened value; elsewhere a refused part is left
                // out whole.
                const bool cut = type == CellTypeEdit;
                // The message quotes the first five parts, while the count runs on so that the
                // others can be given as a number.
                if (++keptCount <= 5) {
                    while (!problem.empty() && (problem.back() == '\n' || problem.back() == '\r')) problem.pop_back();
                    kept += "\r\n「" + part + "」" + where(r, c) + "：" + problem + (cut ? "入りきらない分は貼り付けていません。" : "");
                }
                if (!cut) continue;
                const long len = cellLong(c, r, CellProp::MaxEditLen);
                part = cutToLength(part, static_cast<int>(len),
                                   cellLong(c, r, CellProp::MaxEditLenChars) ? LengthUnit::Chars : LengthUnit::Bytes);
            }
            SetText(c, r, part);
        }
    }
    // As the parts typed in turn: each taken once the others make a day with it.
    for (bool again = true; again;) {
        // Each part taken can make another one fit, so the search starts over after a success. It
        // ends because every further round has taken one part out of the list. The break is
        // needed, as erase makes w invalid.
        again = false;
        for (auto w = waiting.begin(); w != waiting.end(); ++w)
            if (typedTextProblem(w->col, w->row, w->text).empty()) {
                SetText(w->col, w->row, w->text);
                waiting.erase(w);
                again = true;
                break;
            }
    }
    // What is left makes no day even with the whole paste in place and is told of like the other
    // refused parts.
    for (const HeldCell& w : waiting)
        if (++keptCount <= 5) kept += "\r\n「" + w.text + "」" + where(w.row, w.col) + "：" + typedTextProblem(w.col, w.row, w.text);
    notify(Prop::Items);
    if (refusedCount > 5) refused += "ほか" + std::to_string(refusedCount - 5) + "件";
    if (keptCount > 5) kept += "\r\nほか" + std::to_string(keptCount - 5) + "件";
    if (!metTypingCell) outsideCount = 0;
    if (outsideCount > 5) outside += "ほか" + std::to_string(outsideCount - 5) + "件";
    std::string said;
    if (refusedCount > 0) said = "数値の欄には数値を貼り付けてください。\r\n数値ではない「" + refused + "」は貼り付けていません。";
    if (keptCount > 0)
        said += (said.empty() ? "" : "\r\n\r\n") + std::string("貼り付けた値のうち、入力するときと同じく次の値は受け付けていません。") + kept;
    if (outsideCount > 0)
        said += (said.empty() ? "" : "\r\n\r\n") + std::string("入力できない欄や表の外にあたる「") + outside + "」は貼り付けていません。";
    if (!said.empty()) MsgBox(said, vbExclamation);
}

// Wrong characters typed beep each time, but the message comes only if lettersTold_ is not yet
// set; a refused paste brings the message every time.
void Grid::refuseCharacters(int, int, const std::string& text, bool pasted) {
    if (!pasted) {
        Beep();
        if (lettersTold_) return;
        lettersTold_ = true;
    }
    MsgBox(refusedCharactersMessage(text, pasted), vbExclamation);
}

// Carries out a command on the place set beforehand in col_ and row_, with col2_ and row2_ as the
// other corner of a block. layout is counted before the code is looked at, so it grows even for a
// command that changes no cell.
void Grid::Action(int code) {
    Impl& d = *impl_;
    ++d.layout;
    switch (code) {
    case ActionActiveCell:
        setActiveCell(col_, row_);
        return;
    case ActionGotoCell:
        // Leaves a request to be fetched with takeScrollRequest; the active cell does not move.
        scrollPending_ = true;
        scrollCol_ = col_;
        scrollRow_ = row_;
        notify(Prop::Focus);
        return;
    case ActionSelectBlock:
        setSelection(col_, row_, col2_, row2_);
        return;
    case ActionDeselectBlock:
        setSelection(0, 0, 0, 0);
        return;
    case ActionClear:
    case ActionClearText: {
        // -1 stands for all data rows or columns; the headings are left out.
        int c1 = col_ == -1 ? 1 : std::min(col_, col2_), c2 = col_ == -1 ? maxCols_ : std::max(col_, col2_);
        int r1 = row_ == -1 ? 1 : std::min(row_, row2_), r2 = row_ == -1 ? maxRows_ : std::max(row_, row2_);
        if (!blockMode_ && col_ != -1) c2 = c1;
        if (!blockMode_ && row_ != -1) r2 = r1;
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (CellData* cell = d.cellForWrite(c, r)) {
                    cell->value.clear();
                    cell->sel = -1;
                    // ActionClear also drops the cell's own settings, so the cell takes those of
                    // its row, column and sheet again. ActionClearText keeps them.
                    if (code == ActionClear) cell->style.clear();
                }
        notify(Prop::Items);
        return;
    }
    case ActionDeleteCol:
        if (col_ < 1 || col_ > maxCols_) return;
        // A row that has not grown to this column has nothing to erase.
        for (auto& row : d.rows)
            if (static_cast<int>(row.cells.size()) > col_) row.cells.erase(row.cells.begin() + col_);
        d.cols.erase(d.cols.begin() + col_);
        // The blank column at the end keeps cols at its size: the number of columns stays, and
        // those behind the deleted one move up by one.
        d.cols.emplace_back();
        // The kept rules go by index, and from col_ on each index now means another column.
        ++d.columnSettings;
        notify(Prop::Items);
        return;
    case ActionDeleteRow:
        if (row_ < 1 || row_ > maxRows_) return;
        // As with columns, a blank row fills up at the end and maxRows_ stays.
        d.rows.erase(d.rows.begin() + row_);
        d.rows.emplace_back();
        notify(Prop::Items);
        return;
    case ActionInsertCol:
        if (col_ < 1 || col_ > maxCols_) return;
        for (auto& row : d.rows) {
            // The cells from here on shift right. A row that thereby gets too long loses its last
            // cell, as the width of the sheet does not grow.
            if (static_cast<int>(row.cells.size()) > col_) row.cells.insert(row.cells.begin() + col_, CellData{});
            if (static_cast<int>(row.cells.size()) > maxCols_ + 1) row.cells.resize(maxCols_ + 1);
        }
        d.cols.insert(d.cols.begin() + col_, ColData{});
        d.cols.resize(maxCols_ + 1);
        ++d.columnSettings;
        notify(Prop::Items);
        return;
    case ActionInsertRow:
        if (row_ < 1 || row_ > maxRows_) return;
        d.rows.insert(d.rows.begin() + row_, RowData{});
        // The former last row is dropped here with its values.
        d.rows.resize(maxRows_ + 1);
        notify(Prop::Items);
        return;
    case ActionSetCellBorder:
        notify(Prop::Items);
        return;
    case ActionCopyRange: {
        // A -1 row means whole columns and a -1 column whole rows. These are copied from index 0,
        // headings included, and so start at index 0 in the target as well.
        bool wholeCols = row_ == -1 || row2_ == -1;
        bool wholeRows = col_ == -1 || col2_ == -1;
        int c1 = wholeRows ? 0 : std::min(col_, col2_), c2 = wholeRows ? maxCols_ : std::max(col_, col2_);
        int r1 = wholeCols ? 0 : std::min(row_, row2_), r2 = wholeCols ? maxRows_ : std::max(row_, row2_);
        int dc = wholeRows ? 0 : destCol_, dr = wholeCols ? 0 : destRow_;
        // Everything is read before anything is written, because source and target may overlap:
        // copying rows 1 to 3 onto row 2 would otherwise read row 2 after it was overwritten.
        std::vector<std::vector<CellData>> buf;
        for (int r = r1; r <= r2; ++r) {
            buf.emplace_back();
            for (int c = c1; c <= c2; ++c) {
                const CellData* cell = d.cell(c, r);
                buf.back().push_back(cell ? *cell : CellData{});
            }
        }
        std::vector<Style> colStyles, rowStyles;
        // Whole columns take their column settings along and whole rows their row settings.
        // Widths, heights and hidden flags stay with the target.
        if (wholeCols)
            for (int c = c1; c <= c2; ++c) colStyles.push_back(d.cols[c].style);
        if (wholeRows)
            for (int r = r1; r <= r2; ++r) rowStyles.push_back(d.rows[r].style);
        // The target takes value, choice and settings; what falls outside the sheet is dropped.
        // The settings keep their stamps, so one made later on the target's row or column still
        // wins over them.
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (CellData* target = d.cellForWrite(dc + (c - c1), dr + (r - r1))) *target = buf[r - r1][c - c1];
        for (std::size_t i = 0; i < colStyles.size(); ++i) {
            int c = dc + static_cast<int>(i);
            if (c >= 0 && c <= maxCols_) d.cols[c].style = colStyles[i];
        }
        ++d.columnSettings;
        for (std::size_t i = 0; i < rowStyles.size(); ++i) {
            int r = dr + static_cast<int>(i);
            if (r >= 0 && r <= maxRows_) d.rows[r].style = rowStyles[i];
        }
        notify(Prop::Items);
        return;
    }
    case ActionClipboardCopy: {
        int c1 = selCol_ == -1 ? 1 : std::min(selCol_, selCol2_), c2 = selCol_ == -1 ? maxCols_ : std::max(selCol_, selCol2_);
        int r1 = selRow_ == -1 ? 1 : std::min(selRow_, selRow2_), r2 = selRow_ == -1 ? maxRows_ : std::max(selRow_, selRow2_);
        // Without a selection the active cell alone is copied.
        if (!hasSelection()) c1 = c2 = activeCol_, r1 = r2 = activeRow_;
        ui().setClipboardText(blockText(c1, r1, c2, r2));
        return;
    }
    case ActionClipboardPaste: {
        if (!ui().clipboardHasText()) return;
        int c1 = selCol_ == -1 ? 1 : std::min(selCol_, selCol2_), c2 = selCol_ == -1 ? maxCols_ : std::max(selCol_, selCol2_);
        int r1 = selRow_ == -1 ? 1 : std::min(selRow_, selRow2_), r2 = selRow_ == -1 ? maxRows_ : std::max(selRow_, selRow2_);
        // A single cell as target lets pasteText spread beyond it.
        if (!hasSelection()) c1 = c2 = activeCol_, r1 = r2 = activeRow_;
        pasteText(c1, r1, c2, r2, ui().clipboardText());
        return;
    }
    default:
        throw std::invalid_argument("grid Action " + std::to_string(code) + " is not supported");
    }
}

// ------------------------------------------------------------------ user actions

bool Grid::moveTo(int col, int row) {
    // Being there already counts as success and fires no onLeaveCell.
    if (col == activeCol_ && row == activeRow_) return true;
    // A part held for its date keeps the active cell among the cells of that date.
    if (!held_.empty() && dateOf(col, row) != dateOf(held_.front().col, held_.front().row)) {
        insistOnHeldTyping();
        return false;
    }
    bool cancel = false;
    if (onLeaveCell) {
        int oc = activeCol_, orow = activeRow_;
        // A leave that failed did not finish what leaving does: the cell stays the one it bound.
        if (!form().dispatch([&] { onLeaveCell(oc, orow, col, row, cancel); })) cancel = true;
    }
    if (cancel) return false;
    setActiveCell(col, row);
    return true;
}

// The order of a click: focus, the move with its onLeaveCell, the selection let go, onCellClick,
// and then the check box or button. A refused move ends it, so no click is reported for a cell
// that was not reached. A click on a heading takes the focus and fires onCellClick but moves
// nothing.
void Grid::clickCell(int col, int row) {
    requireUsable("click");
    if (!hasFocus()) setFocus();
    if (col >= 1 && row >= 1 && !moveTo(col, row)) return;
    // A plain click chooses one cell: a block selected before is let go.
    if (col >= 1 && row >= 1 && hasSelection() && takesBlocks()) setSelection(0, 0, 0, 0);
    if (onCellClick) form().dispatch([&] { onCellClick(col, row); });
    if (col < 1 || row < 1 || opMode_ == 1 || locked()) return;
    // Read after onCellClick, whose handler may have changed the type or the lock.
    long type = cellLong(col, row, CellProp::CellType);
    bool cellLocked = cellLong(col, row, CellProp::Lock) != 0;
    if (clickToggles(col, row)) {
        {
            // Only the toggle itself is the user's: the braces end this before the handlers run,
            // so what they write counts as set by code.
            const UsersWrite users(*this);
            SetText(col, row, GetText(col, row) == "1" ? "0" : "1");
        }
        bool down = GetText(col, row) == "1";
        if (onButtonClicked) form().dispatch([&] { onButtonClicked(col, row, down); });
        if (onCellChange) form().dispatch([&] { onCellChange(col, row); });
    } else if (type == CellTypeButton && !cellLocked) {
        if (onButtonClicked) form().dispatch([&] { onButtonClicked(col, row, false); });
    }
}

bool Grid::clickToggles(int col, int row) const {
    if (col < 1 || row < 1 || opMode_ == 1 || locked()) return false;
    return cellLong(col, row, CellProp::CellType) == CellTypeCheckBox && cellLong(col, row, CellProp::Lock) == 0;
}

void Grid::dblClickCell(int col, int row) {
    requireUsable("double-click");
    if (!hasFocus()) setFocus();
    if (col >= 1 && row >= 1 && !moveTo(col, row)) return;
    if (onCellDblClick) form().dispatch([&] { onCellDblClick(col, row); });
}

void Grid::rightClickCell(int col, int row) {
    requireUsable("right-click");
    if (onRightClick) form().dispatch([&] { onRightClick(col, row); });
}

// Types into a cell as a user would. True means the text was taken as it stands; false means that
// the move or the text was refused, or the text was shortened, brought into range or held for its
// date. An address outside the sheet throws.
bool Grid::typeCell(int col, int row, const std::string& t) {
    requireUsable("type into");
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_)
        throw UserActionError(displayName() + ": cell (" + std::to_string(col) + ", " + std::to_string(row) +
                              ") is outside the sheet");
    if (!hasFocus()) setFocus();
    if (!moveTo(col, row)) return false;
    long type = cellLong(col, row, CellProp::CellType);
    if (opMode_ == 1 || locked() || cellLong(col, row, CellProp::Lock) || type == CellTypeStaticText ||
        type == CellTypeButton || type == CellTypeCheckBox)
        return false;
    // New typing replaces what was held for this cell, so the old part goes before the new text is
    // judged.
    releaseHeld(col, row);
    if (holdForItsDate(col, row, t)) return false;
    return takeTyped(col, row, t);
}

// Checks and stores a typed text, for typeCell and for held parts taken later. Focus and locks are
// not tested here. Returns false when the text is refused, and also when what was stored differs
// from it.
bool Grid::takeTyped(int col, int row, const std::string& t) {
    const long type = cellLong(col, row, CellProp::CellType);
    if (!cellCheckProblem(col, row, t).empty() || !wholeCheckProblem(col, row, t).empty()) return false;
    std::string v = t;
    bool exact = true;
    if (type == CellTypeEdit) {
        long len = cellLong(col, row, CellProp::MaxEditLen);
        // What the cell takes whole (within its length, or no longer than a text held beyond it).
        if (len > 0 && !ownTypedTextProblem(col, row, t).empty()) {
            v = cutToLength(t, static_cast<int>(len),
                            cellLong(col, row, CellProp::MaxEditLenChars) ? LengthUnit::Chars : LengthUnit::Bytes);
            exact = v == t;
        }
    } else if (isNumericType(type) && !t.empty()) {
        auto n = NumberFormat::parse(t);
        if (!n) return false;
        double mn = leastTyped(col, row);
        double mx = asDouble(impl_->get(col, row, CellProp::FloatMax));
        int places = type == CellTypeInteger ? 0 : static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces));
        NumberFormat f(places > 0 ? "0." + std::string(places, '0') : "0");
        double kept = f.cut(*n);
        // Limits count only when the lower one is below the upper one. In a whole cell with
        // FloatMin 0 and FloatMax 100 a typed "150" is stored as "100", and the result is false.
        if (mn < mx) kept = std::clamp(kept, mn, mx);
        exact = kept == *n;
        v = formatNumber(kept, places, false);
    } else if (type == CellTypeDate && !t.empty()) {
        if (!validDate(t, cellLong(col, row, CellProp::DateFormat), cellLong(col, row, CellProp::DateCentury) != 0,
                       asText(impl_->get(col, row, CellProp::DateMin)), asText(impl_->get(col, row, CellProp::DateMax))))
            return false;
    } else if (type == CellTypeComboBox && !cellLong(col, row, CellProp::ComboEditable)) {
        auto items = comboItems(col, row);
        if (std::find(items.begin(), items.end(), t) == items.end()) return false;
    }
    // Compared in stored form, so onCellChange runs only when the cell really changed: "5" typed
    // over "5.00" in a cell of two places fires nothing.
    std::string before = GetText(col, row);
    {
        const UsersWrite users(*this);
        SetText(col, row, v);
    }
    if (GetText(col, row) != before && onCellChange) form().dispatch([&] { onCellChange(col, row); });
    // The new value may be what other held parts of the same date were waiting for.
    retakeHeld(col, row);
    return exact;
}

// The address of the group serves as its identity: moveTo and retakeHeld compare pointers to tell
// whether two cells belong to one date. Null for a cell in no date.
const Grid::DateCellGroup* Grid::dateOf(int col, int row) const {
    for (const DateCellGroup& g : dateCells_)
        if ((g.eraCol == col && g.eraRow == row) || (g.yearCol == col && g.yearRow == row) ||
            (g.monthCol == col && g.monthRow == row) || (g.dayCol == col && g.dayRow == row))
            return &g;
    return nullptr;
}

// The first check that objects gives the words, and empty means that none does. A blank text
// passes, so a part of a date can be emptied.
std::string Grid::wholeCheckProblem(int col, int row, const std::string& t) const {
    if (t.find_first_not_of(" \t") == std::string::npos) return {};
    for (const auto& check : wholeChecks_)
        if (std::string p = check(col, row, t); !p.empty()) return p;
    return {};
}

// A held part has not reached the cell, whose stored value is still the old one, so the held text
// is looked for first.
std::string Grid::typedText(int col, int row) const {
    if (const std::string* held = heldText(col, row)) return *held;
    return GetText(col, row);
}

const std::string* Grid::heldText(int col, int row) const {
    for (const HeldCell& h : held_)
        if (h.col == col && h.row == row) return &h.text;
    return nullptr;
}

// Holds a text back when the cell itself accepts it but the date's other cells do not go with it,
// and then returns true. The cell keeps its stored value, and retakeHeld tries the text again
// after each typed change to the date.
bool Grid::holdForItsDate(int col, int row, const std::string& t) {
    // What the cell refuses by itself is refused as it is left, as any cell's.
    if (!dateOf(col, row) || !ownTypedTextProblem(col, row, t).empty() || wholeCheckProblem(col, row, t).empty()) return false;
    releaseHeld(col, row);
    held_.push_back({col, row, t});
    noteHeldTyping(true);
    notify(Prop::Items);
    return true;
}

// Forgets the held text without storing it. noteHeldTyping(false) waits until the last part has
// gone, as other cells may still hold theirs.
void Grid::releaseHeld(int col, int row) {
    const auto at = std::find_if(held_.begin(), held_.end(), [&](const HeldCell& h) { return h.col == col && h.row == row; });
    if (at == held_.end()) return;
    held_.erase(at);
    if (held_.empty()) noteHeldTyping(false);
    notify(Prop::Items);
}

// Runs after a value was stored, to try the parts still held for the same date. retaking_ stops
// the calls that takeTyped makes back to here, and keeps SetText from letting go of held parts
// meanwhile.
void Grid::retakeHeld(int col, int row) {
    if (retaking_ || held_.empty()) return;
    const DateCellGroup* date = dateOf(col, row);
    if (!date) return;
    retaking_ = true;
    try {
        // A part taken may let another go, which may let a third go.
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = 0; i < held_.size(); ++i) {
                // A copy, because releaseHeld erases the element before takeTyped uses its text.
                const HeldCell h = held_[i];
                if (dateOf(h.col, h.row) != date || !typedTextProblem(h.col, h.row, h.text).empty()) continue;
                releaseHeld(h.col, h.row);
                takeTyped(h.col, h.row, h.text);
                again = true;
                // The indexes no longer fit after the erase, so the search starts again from the
                // front.
                break;
            }
        }
    } catch (...) {
        // Left set, the flag would keep all later parts from being retaken.
        retaking_ = false;
        throw;
    }
    retaking_ = false;
}

// Speaks of the first held part only, judged against the cells as they are now, so it can be empty
// while something is still held.
std::string Grid::heldTypingProblem() const {
    return held_.empty() ? std::string() : typedTextProblem(held_.front().col, held_.front().row, held_.front().text);
}

// True means that a held part still makes no day and the caller has to keep the user in the grid.
// Parts that fit by now are stored first; only one that remains brings the message and takes the
// focus back to its cell.
bool Grid::insistOnHeldTyping() {
    if (held_.empty()) return false;
    // commitEdits or the message box can lead back here; the inner call then reports the held part
    // without a second message.
    if (insisting_) return true;
    // A guard object, so the flag is cleared on every way out, exceptions included.
    struct Insisting {
        bool& on;
        explicit Insisting(bool& b) : on(b) { on = true; }
        ~Insisting() { on = false; }
    } insisting{insisting_};
    // What is still being typed into another cell belongs to the cells first; then the other parts
    // may have come to make a day.
    form().commitEdits();
    for (std::size_t i = 0; i < held_.size();) {
        const HeldCell h = held_[i];
        if (typedTextProblem(h.col, h.row, h.text).empty()) {
            releaseHeld(h.col, h.row);
            takeTyped(h.col, h.row, h.text);
            // Storing one part can make an earlier one fit, hence the return to the front.
            i = 0;
        } else {
            ++i;
        }
    }
    if (held_.empty()) return false;
    noteTypingTold();
    MsgBox(typedTextProblem(held_.front().col, held_.front().row, held_.front().text), vbExclamation);
    focusHeldTyping();
    return true;
}

// Makes the first held cell active through setActiveCell, which asks no leave handler, and leaves
// a request to edit it for takeEditRequest to hand over.
void Grid::focusHeldTyping() {
    if (!hasFocus()) takeFocus();
    if (held_.empty()) return;
    const HeldCell h = held_.front();
    setActiveCell(h.col, h.row);
    editCol_ = h.col;
    editRow_ = h.row;
    notify(Prop::Focus);
}

// Drops all held parts, and the cells keep the values they had stored. True tells that there was
// something to drop.
bool Grid::giveUpHeldTyping() {
    if (held_.empty()) return false;
    held_.clear();
    editCol_ = editRow_ = 0;
    noteHeldTyping(false);
    notify(Prop::Items);
    return true;
}

// Hands over the request once. The held part can have gone in the meantime; then the answer is
// false although col and row have been filled.
bool Grid::takeEditRequest(int& col, int& row) {
    if (editCol_ < 1) return false;
    col = editCol_;
    row = editRow_;
    editCol_ = editRow_ = 0;
    return heldText(col, row) != nullptr;
}

// Index -1 clears the choice, and an index past the list throws. Both handlers run even when the
// item was chosen already, onComboSelChange first and then onCellChange.
bool Grid::chooseCombo(int col, int row, int index) {
    requireUsable("choose in");
    if (!hasFocus()) setFocus();
    if (!moveTo(col, row)) return false;
    if (opMode_ == 1 || locked() || cellLong(col, row, CellProp::Lock)) return false;
    if (cellLong(col, row, CellProp::CellType) != CellTypeComboBox) return false;
    if (index < -1 || index >= static_cast<int>(comboItems(col, row).size()))
        throw UserActionError(displayName() + ": combo item " + std::to_string(index) + " does not exist");
    {
        const UsersWrite users(*this);
        setComboSel(col, row, index);
    }
    if (onComboSelChange) form().dispatch([&] { onComboSelChange(col, row); });
    if (onCellChange) form().dispatch([&] { onCellChange(col, row); });
    return true;
}

// Tells whether the keys may stop at a cell. Hidden, locked and caption cells do not count,
// whereas check boxes and buttons do.
bool Grid::takesEntry(int col, int row) const {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_ || colHidden(col) || rowHidden(row)) return false;
    if (opMode_ != 0 || locked()) return false;
    return cellLong(col, row, CellProp::Lock) == 0 && cellType(col, row) != CellTypeStaticText;
}

// Finds where a key leads without moving anything. dir is 1 up, 2 down, 3 left, 4 right, 5 onward
// and 6 back through the rows. On false, col and row are left as they were.
bool Grid::keyTarget(int dir, int& col, int& row) const {
    if (maxCols_ < 1 || maxRows_ < 1) return false;
    // Goes one step, or gives false at the edge. Directions 5 and 6 run on past the end of a row:
    // from the last column 5 goes to column 1 of the next row.
    auto step = [&](int& c, int& r) {
        switch (dir) {
        case 1: return r > 1 ? (--r, true) : false;
        case 2: return r < maxRows_ ? (++r, true) : false;
        case 3: return c > 1 ? (--c, true) : false;
        case 4: return c < maxCols_ ? (++c, true) : false;
        case 5:
            if (c < maxCols_) ++c;
            else if (r < maxRows_) c = 1, ++r;
            else return false;
            return true;
        case 6:
            if (c > 1) --c;
            else if (r > 1) c = maxCols_, --r;
            else return false;
            return true;
        default: return false;
        }
    };
    // The first cell along the way that takes typing. In a grid that takes none (a list, a
    // read-only or wholly locked sheet) the first one shown; in one that does, with none left that
    // way, the active cell stays.
    const bool entry = opMode_ == 0 && !locked();
    // No row chosen yet (a list showing none): Down chooses the first.
    int c = std::clamp(activeCol_, 1, maxCols_), r = std::clamp(activeRow_, dir == 2 ? 0 : 1, maxRows_);
    int shownCol = 0, shownRow = 0;
    while (step(c, r)) {
        if (colHidden(c) || rowHidden(r)) continue;
        // The answer for a grid in which no cell takes entry.
        if (!shownCol) shownCol = c, shownRow = r;
        if (!entry) break;
        if (takesEntry(c, r)) {
            col = c, row = r;
            return true;
        }
    }
    if (!shownCol) return false;
    if (entry)
        for (int rr = 1; rr <= maxRows_; ++rr)
            for (int cc = 1; cc <= maxCols_; ++cc)
                if (takesEntry(cc, rr)) return false;
    col = shownCol, row = shownRow;
    return true;
}

// Turns a key into a direction and moves through moveTo, so a leave handler can refuse. Space does
// no more than click a check box, Enter goes the way enterAction_ says (0 stays put), and keys
// without a case are ignored.
void Grid::handleKey(int keyCode, int shift, int keyAscii) {
    int dir = 0;
    switch (keyCode) {
    case vbKeyUp: dir = 1; break;
    case vbKeyDown: dir = 2; break;
    case vbKeyLeft: dir = 3; break;
    case vbKeyRight: dir = 4; break;
    case vbKeyTab: dir = (shift & vbShiftMask) ? 6 : 5; break;
    case vbKeyReturn: dir = enterAction_; break;
    case vbKeySpace:
        if (cellLong(activeCol_, activeRow_, CellProp::CellType) == CellTypeCheckBox) clickCell(activeCol_, activeRow_);
        return;
    default: return;
    }
    // Shift with an arrow widens or narrows the block from the active cell, which stays.
    if ((shift & vbShiftMask) && dir >= 1 && dir <= 4 && takesBlocks() && activeCol_ >= 1 && activeRow_ >= 1) {
        // While a block stands, its remembered corner is the end that moves; without a block the
        // active cell is the start.
        int c = hasSelection() && cornerCol_ >= 1 ? cornerCol_ : activeCol_;
        int r = hasSelection() && cornerRow_ >= 1 ? cornerRow_ : activeRow_;
        const int dc = dir == 3 ? -1 : dir == 4 ? 1 : 0, dr = dir == 1 ? -1 : dir == 2 ? 1 : 0;
        // Past hidden columns and rows, within the sheet.
        for (int nc = c + dc, nr = r + dr; nc >= 1 && nr >= 1 && nc <= maxCols_ && nr <= maxRows_; nc += dc, nr += dr) {
            if ((dc && colHidden(nc)) || (dr && rowHidden(nr))) continue;
            c = nc;
            r = nr;
            break;
        }
        extendSelection(c, r);
        return;
    }
    int c = activeCol_, r = activeRow_;
    // Tab goes on to the next field from a grid that takes no typing (a list) and from the last
    // cell that does (Shift+Tab from the first), so the keys never stay caught in a sheet.
    const bool found = keyTarget(dir, c, r);
    if (keyCode == vbKeyTab && (opMode_ != 0 || locked() || !found || (c == activeCol_ && r == activeRow_))) {
        // Out of the grid: a part held for its date is told of first.
        if (!insistOnHeldTyping()) form().focusNext(*this, dir == 6);
        return;
    }
    if (found && (c != activeCol_ || r != activeRow_)) {
        if (hasSelection() && takesBlocks()) setSelection(0, 0, 0, 0);
        moveTo(c, r);
    }
}

// These checks look at one cell alone, those in wholeChecks_ at a cell together with others. The
// difference decides whether a text is refused or, in a date, held.
std::string Grid::cellCheckProblem(int col, int row, const std::string& t) const {
    if (t.find_first_not_of(" \t") == std::string::npos) return {};
    for (const auto& check : cellChecks_)
        if (std::string p = check(col, row, t); !p.empty()) return p;
    return {};
}

// The cell's own objection comes first, since its words are the nearer ones to what was typed.
// Empty means that neither kind of check objects.
std::string Grid::typedTextProblem(int col, int row, const std::string& t) const {
    if (std::string p = ownTypedTextProblem(col, row, t); !p.empty()) return p;
    return wholeCheckProblem(col, row, t);
}

// Judges a text by the cell's type, checks, length and range and gives the words for the user,
// without storing anything. Combo lists and the calendar of date cells are not covered: takeTyped
// tests those.
std::string Grid::ownTypedTextProblem(int col, int row, const std::string& t) const {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return {};
    const long type = cellLong(col, row, CellProp::CellType);
    if (!cellChecks_.empty()) {
        // Not a figure or too many decimals first; then the check's limits, narrower than the range.
        if (isNumericType(type)) {
            const int places = type == CellTypeInteger ? 0 : static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces));
            if (std::string p = typedFigureProblem(t, places, 0, 0, false); !p.empty()) return p;
        }
        if (std::string p = cellCheckProblem(col, row, t); !p.empty()) return p;
    }
    if (type == CellTypeEdit) {
        const long len = cellLong(col, row, CellProp::MaxEditLen);
        const LengthUnit unit = cellLong(col, row, CellProp::MaxEditLenChars) ? LengthUnit::Chars : LengthUnit::Bytes;
        // A length of 0 or less means no limit.
        if (len <= 0 || textLength(t, unit) <= static_cast<std::size_t>(len)) return {};
        const std::string most = mostTextHolds(static_cast<int>(len), unit);
        // A text the cell holds beyond its length as code gave it (a stored one) may be changed or
        // shortened, never lengthened.
        const std::string held = GetText(col, row);
        if (textLength(held, unit) > static_cast<std::size_t>(len)) {
            // Neither bytes nor characters may grow. In a cell of 10 bytes that holds 12 plain
            // letters, a text of 11 letters is taken although it is still beyond the limit, and
            // one of 13 is not.
            if (text::sjisLength(t) <= text::sjisLength(held) && textLength(t, LengthUnit::Chars) <= textLength(held, LengthUnit::Chars))
                return {};
            return "この欄に入るのは" + most + "までです。欄に入る長さを超えて持っている文は、それより長くはできません。";
        }
        return "この欄に入力できるのは" + most + "までです。";
    }
    if (!isNumericType(type)) return {};
    const int places = type == CellTypeInteger ? 0 : static_cast<int>(cellLong(col, row, CellProp::FloatDecimalPlaces));
    return typedFigureProblem(t, places, leastTyped(col, row), asDouble(impl_->get(col, row, CellProp::FloatMax)),
                              cellLong(col, row, CellProp::FloatSeparator) != 0);
}

// Collects the words by which NeverBelowZero judges a number cell: the column's heading, the row's
// label and the text to the right. The heading counts only with headingsDescribeFigures_ on.
FigureWords Grid::wordsBeside(int col, int row) const {
    FigureWords w;
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return w;
    if (headingsDescribeFigures_) w.heading = GetText(col, 0);
    // The row's label: its first caption cell, else its header.
    for (int c = 1; c < col && w.before.empty(); ++c)
        if (cellLong(c, row, CellProp::CellType) == CellTypeStaticText) w.before = GetText(c, row);
    if (w.before.empty()) w.before = GetText(0, row);
    if (col < maxCols_) {
        const long beside = cellLong(col + 1, row, CellProp::CellType);
        if (beside == CellTypeStaticText || beside == CellTypeEdit) w.after = GetText(col + 1, row);
    }
    return w;
}

bool Grid::takesNothingBelowZero(int col, int row) const {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_ || !isNumericType(cellLong(col, row, CellProp::CellType)))
        return false;
    return NeverBelowZero(wordsBeside(col, row));
}

// Raises the lower limit to 0 where the words beside the cell rule out negative figures, but does
// not lower it: a FloatMin of -100 becomes 0, and one of 5 stays 5.
double Grid::leastTyped(int col, int row) const {
    const double least = asDouble(impl_->get(col, row, CellProp::FloatMin));
    return takesNothingBelowZero(col, row) ? std::max(0.0, least) : least;
}

}  // namespace forms
