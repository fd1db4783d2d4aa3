/*
 * Keeps the design of the worksheet grid in one table, built on first use, and applies it to a
 * grid column by column. A column's number is its index in the table, so the header row and
 * ColumnTitle draw on the same titles. The cell helpers go by the type the grid reports for a
 * cell, not by the table. FastStoredNumber predicts what a cell keeps after NumberText is written,
 * so a change to the digits of one has to be carried into the other.
 */
#include "opinion/worksheet_columns.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/forms/grid.h"
#include "platform/forms/typed_cells.h"

namespace opinion {

namespace {

// Float and Number take the same limits and decimals but become different cell types. IsNumberCell
// accepts the first and not the second, so changing a column's kind also changes where its value
// is kept.
enum Kind { Check, Edit, Float, Combo, Button, Number };

struct Column {
    const char* title;
    Kind kind;
    double min = 0, max = 0;  // float limits
    int decimals = 1;
    int length = 0;           // edit length in characters (0: 100, what the store holds)
    bool separator = false;
    // -1 leaves the grid's own colour; 0 could not mean that, since it is black.
    long back = -1;
    long fore = -1;
    double width = 0;         // 0: the grid's default
};

std::vector<Column> columns() {
    constexpr double big = 99999999.9;
    // Entry 0 is a filler that keeps a null title, which is why the readers test the title before
    // using it.
    std::vector<Column> c(75);
    auto f81 = [&](const char* t, bool sep = false) { return Column{t, Float, -big, big, 1, 0, sep}; };
    auto f31 = [&](const char* t) { return Column{t, Float, -999.9, 999.9, 1}; };
    c[1] = {"印", Check};
    c[2] = {"主要・枝の標準地番号　", Edit, 0, 0, 0, 30};
    c[3] = {"枝区分", Float, 0, 1, 0};
    c[4] = {"所在地番", Edit, 0, 0, 0, 60};
    c[5] = {"利用者の氏名", Edit};
    c[6] = f81("前年意見価格 （千円）", true);
    c[7] = f81("本年意見価格 （千円）", true);
    c[8] = f81("←前年×率　（％）");
    c[9] = f81("変動率(上期)");
    c[10] = f81("変動率(下期)");
    c[11] = f81("変動率(年間)");
    c[12] = f81("予想売買価格 （千円）");
    c[13] = f81("予想／本年　（％）");
    c[14] = f81("借地権割合・付近宅地割合");
    c[15] = f81("(枝)前年主要との格差");
    c[16] = f81("(枝)本年主要との格差");
    c[17] = f81("枝の意見価格 （千円）");
    c[18] = {"主要 標準 地区 分", Combo};
    c[19] = {"公示・基準地", Combo};
    c[20] = {"区分", Float, -999, 999, 0};
    c[21] = {"番号", Float, -999, 999, 0};
    c[22] = f81("公示価格等 （千円）");
    c[23] = f31("標準化補正");
    c[24] = f31("時点修正");
    c[25] = f81("①意見価格 （千円）");
    c[26] = {"①手入力", Check};
    c[27] = {"比準する主要標準地番号選択", Combo};
    c[28] = f81("比準する価格 （千円）");
    c[29] = {"場所的修正内訳", Button};
    c[30] = f31("街路条件");
    c[31] = f31("交通条件");
    c[32] = f31("環境条件");
    c[33] = f31("行政条件");
    c[34] = f31("その他条件");
    c[35] = f31("場所的修正");
    c[36] = f81("②意見価格 （千円）");
    c[37] = {"②手入力", Check};
    c[38] = {"③その他", Edit, 0, 0, 0, 60};
    // Thirty text columns, titled just at both ends; SetupWorksheetColumns hides them.
    for (int i = 39; i <= 68; ++i) c[i] = {i == 39 ? "内訳内容開始" : i == 68 ? "内訳内容終了" : "", Edit};
    c[69] = {"緯度", Number, -999.98999999, 999.98999999, 8};
    c[70] = {"経度", Number, -999.98999999, 999.98999999, 8};
    c[71] = {"県ｺｰﾄﾞ", Number, 0, 99999999, 0};
    c[72] = {"県名", Edit};
    c[73] = {"市区町村ｺｰﾄﾞ", Number, 0, 99999999, 0};
    c[74] = {"市区町村名", Edit, 0, 0, 0, 60};
    // Colours and widths follow the assignments above, because assigning a whole Column puts both
    // back to their defaults.
    for (int i : {9, 10, 11}) c[i].back = kLightGreen;
    for (int i : {11, 13, 17}) c[i].fore = kRed;
    for (int i : {15, 16, 17}) c[i].back = kLightBlue;
    // priceCheck in the row arithmetic paints column 25 with kPaleYellow again when its price no
    // longer disagrees, so the two colours must stay the same.
    for (int i = 18; i <= 25; ++i) c[i].back = kPaleYellow;
    const std::pair<int, double> widths[] = {{1, 2.75}, {2, 6.5}, {3, 2.75}, {4, 18.25}, {5, 7.25}, {6, 7.5},
                                             {7, 7.5},  {8, 5.37}, {9, 5.37}, {10, 5.37}, {11, 5.37}, {27, 8.58},
                                             {28, 7.5}, {29, 4.62}, {30, 3.87}, {31, 3.87}, {32, 3.87}, {33, 3.87},
                                             {34, 3.87}, {35, 5.0}, {36, 8.25}, {37, 3.12}, {73, 6.5}, {74, 8.58}};
    for (const auto& [i, w] : widths) c[i].width = w;
    return c;
}

const std::vector<Column>& table() {
    static const std::vector<Column> t = columns();
    return t;
}

}  // namespace

void SetupWorksheetColumns(forms::Grid& g) {
    const auto& t = table();
    g.setReDraw(false);
    for (int col = 1; col <= 74; ++col) {
        const Column& d = t[col];
        g.SetText(col, 0, d.title ? d.title : "");
        g.setCol(col);
        // Row -1 stands for the whole column, so the type, limits and colours set below reach all
        // its rows. Column and row must be chosen before any of them.
        g.setRow(-1);
        switch (d.kind) {
        case Check: g.setCellType(forms::CellTypeCheckBox); break;
        case Edit:
            g.setCellType(forms::CellTypeEdit);
            g.setTypeMaxEditLen(d.length ? d.length : 100);
            // Counts the limit in characters instead of bytes, so a kanji uses up one place.
            g.setTypeMaxEditLenChars(true);
            break;
        case Float:
        case Number:
            g.setCellType(d.kind == Float ? forms::CellTypeFloat : forms::CellTypeNumber);
            g.setTypeFloatMin(d.min);
            g.setTypeFloatMax(d.max);
            g.setTypeFloatDecimalPlaces(d.decimals);
            g.setTypeFloatSeparator(d.separator);
            break;
        case Combo:
            g.setCellType(forms::CellTypeComboBox);
            g.setTypeComboBoxEditable(true);
            // Column 18 alone gets its choices here; the lists of columns 19 and 27 are not filled
            // by this setup.
            if (col == 18) g.setTypeComboBoxList("公\t基\t鑑\t他");
            break;
        case Button:
            // Plain text: the setup by itself puts no button into the cell.
            g.setCellType(forms::CellTypeStaticText);
            break;
        }
        if (d.back >= 0) g.setBackColor(d.back);
        if (d.fore >= 0) g.setForeColor(d.fore);
        if (d.width > 0) g.setColWidth(col, d.width);
    }
    for (int col = 39; col <= 68; ++col) g.setColHiddenAt(col, true);
    g.setReDraw(true);
}

const std::string& ColumnTitle(int col) {
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> v;
        for (const auto& c : table()) v.push_back(c.title ? c.title : "");
        return v;
    }();
    static const std::string none;
    // An index outside 1 to 74 gives a static empty text, so the returned reference stays valid in
    // either case.
    return col >= 1 && col <= 74 ? titles[static_cast<std::size_t>(col)] : none;
}

std::string ColumnCaption(int col) { return forms::TypedCells::captionOf(ColumnTitle(col)); }

bool IsFigureCell(const forms::Grid& g, int col, int row) {
    const int t = g.cellType(col, row);
    return t == forms::CellTypeFloat || t == forms::CellTypeInteger || t == forms::CellTypeNumber;
}

bool IsNumberCell(const forms::Grid& g, int col, int row) {
    const int t = g.cellType(col, row);
    return t == forms::CellTypeFloat || t == forms::CellTypeInteger || t == forms::CellTypeCheckBox;
}

bool FastStoredNumber(double v, int places, double& out) {
    static constexpr double kPow10[] = {1, 10, 100, 1000, 10000};
    // Four decimals is the most the table of powers covers, so the eight-decimal latitude and
    // longitude are left to the text. `out` is untouched whenever the answer is false.
    if (places < 0 || places > 4 || !std::isfinite(v)) return false;
    const double a = std::fabs(v);
    // NumberText writes very small numbers with an exponent, which a cell does not take.
    if (a >= 1e6 || (a != 0 && a < 1e-4)) return false;
    const double scale = kPow10[places];
    // Rounds the absolute value half up, so that the sign put back below makes it half away from
    // zero. For 12.34 at one decimal, y is 123.9, k is 123 and the result 12.3; -12.34 gives
    // -12.3.
    const double y = a * scale + 0.5 + 1e-9;
    const double k = std::floor(y);
    // Ten significant digits err in proportion to the number, so the margin grows with it.
    const double margin = a * scale * 1e-9 + 1e-12;
    // Too close to a tie on either side: 12.25 at one decimal gives y just above 123, within the
    // margin, and is refused.
    if (y - k <= margin || y - k >= 1 - margin) return false;
    out = (v < 0 ? -k : k) / scale;
    return true;
}

std::string NumberText(double v) {
    if (v == 0) return "0";
    // The text of printf's "%.10g", without its locale and format parsing (the walk over a sheet
    // writes many numbers). Whole numbers of up to ten digits, the most common, as integers.
    char b[40];
    // The bounds keep the cast within range and match the ten digits below: 9999999999 is written
    // plainly, while 10000000000 goes on to the general form and becomes 1e+10.
    if (v == std::floor(v) && v > -1e10 && v < 1e10) {
        const auto w = std::to_chars(b, b + sizeof b, static_cast<long long>(v));
        return std::string(b, w.ptr);
    }
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 10);
    return std::string(b, r.ptr);
}

long CharCount(const std::string& s) {
    long n = 0;
    // Counts the bytes that begin a character and passes over the continuation bytes (10xxxxxx): 印
    // has three bytes and counts once.
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace opinion
