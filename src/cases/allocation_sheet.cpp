/*
 * Splits the total price of a property into land, building, other items and incidental costs on a
 * sheet whose cells are kept as text. An entry first goes through CellChanged, which refills the
 * neighbouring input rows; CalcSheet then works down the rows in order, each step reading cells
 * that earlier steps wrote, and ends by rewriting the sheet's lines in the remark. A blank cell
 * means "not known" and is passed on to the cells that depend on it, and Results turns that into
 * flags for the caller. The master's worked example at the end does a similar calculation on a
 * plain array with its own row numbers.
 */
#include "cases/allocation_sheet.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "platform/profile/ini_file.h"
#include "platform/text/decimal_text.h"
#include "platform/text/width.h"
#include "platform/text/whole_number.h"

namespace cases::allocation {

namespace {

// Handed out by reference for cells without a list, so it has to outlive the call.
const std::vector<std::string> kNoItems;
// The calculations compare the chosen text itself with kAuto, kManual, kSame, kInclude and
// kExclude below, so the wording here and there must stay identical.
const std::vector<std::string> kOtherItems{"付帯費用に含めない", "付帯費用に含める"};
const std::vector<std::string> kAutoItems{"自動計算", "手入力"};
const std::vector<std::string> kTotalItems{"自動計算", "アンケート総額"};
const std::vector<std::string> kRateItems{"建物現価率と同じ", "手入力"};

const char* const kYen = "円           【３次】";

// Titles of each row: column 1, column 2.
struct RowTitle {
    const char* c1;
    const char* c2;
    const char* unit;  // column 4
    const char* note;  // column 7
};

// Entry 0 is a filler, so a row number indexes the table directly. The formulas in the notes are
// display text only: a change to a calculation in CalcSheet needs its note changed by hand.
const RowTitle kTitles[kRows + 1] = {
    {"", "", "", ""},
    {"消費税", "", "%", ""},
    {"地積", "", "㎡", ""},
    {"事例から金額読込", "土地価格", kYen, ""},
    {"アンケート回答", "土地（単価）", "円/㎡      【３次】", "［3］÷［2］　※手入力可"},
    {"", "建物価格（税込）", kYen, ""},
    {"", "うち消費税額", kYen, "［5］-(［5］÷(1+［1］/100))"},
    {"", "その他立木等（税込）", kYen, ""},
    {"", "うち消費税額", kYen, "［7］-(［7］÷(1+［1］/100))"},
    {"", "取引総額(税込)", kYen, "［3］＋［5］＋［7］　"},
    {"", "うち消費税額", kYen, "［6］＋［8］"},
    {"構造", "", "", ""},
    {"建物再調達原価（税抜・付帯費用抜）", "", "円/㎡", ""},
    {"建物再調達原価総額（税抜・付帯費用抜）", "", "円", "[12]×[35]"},
    {"設計監理料", "", "%", ""},
    {"残価率", "", "%", ""},
    {"建築年月日", "", "", ""},
    {"契約年月日", "", "", ""},
    {"経過年数", "", "年", ""},
    {"経済的残存耐用年数", "躯体", "年", ""},
    {"経済的残存耐用年数", "仕上", "年", ""},
    {"経済的残存耐用年数", "設備", "年", ""},
    {"耐用年数", "躯体", "年", ""},
    {"耐用年数", "仕上", "年", ""},
    {"耐用年数", "設備", "年", ""},
    {"割合", "躯体", "%", ""},
    {"割合", "仕上", "%", ""},
    {"割合", "設備", "%", ""},
    {"現価率", "躯体", "%", "１－（１－[15]）×[18]÷[22]"},
    {"現価率", "仕上", "%", "１－（１－[15]）×[18]÷[23]"},
    {"現価率", "設備", "%", "１－（１－[15]）×[18]÷[24]"},
    {"建物現価率", "", "%", "［25］×［28］+［26］×［29］+［27］×［30］"},
    {"観察減価率", "", "%", ""},
    {"総合現価率", "", "%", "[31]×(100－[32])"},
    {"建物価格(税抜)", "", kYen, "［13］×（1＋［14］）×［33］"},
    {"延床面積", "", "㎡", ""},
    {"建物単価（税抜・付帯費用抜）", "", "円／㎡　　【３次】", "［34］÷［35］"},
    {"消費税", "", "円", "［34］×［1］"},
    {"建物価格(税込)", "", "円", "［34］＋［37］"},
    {"複合不動産の取引総額（付帯費用込・税抜）", "", kYen, ""},
    {"その他立木価格(税抜)", "", "円", "［7］－［8］"},
    {"新築時の付帯費用割合", "", "%", "第一式"},
    {"付帯費用現価率", "", "%", "第一式"},
    {"付帯費用割合", "", "%", "第二式"},
    {"付帯費用現価率", "", "%", "第二式"},
    {"建付地価格（付帯費用抜・税抜）", "", kYen, ""},
    {"建付地単価（付帯費用抜・税抜）", "", "円/㎡　 　【３次】", "［45］÷［2］　→　土地単価へ"},
    {"付帯費用", "", "円", "［39］－［34］－［40］－［45］"},
    {"その他価格(その他立木等(税抜)+付帯費用)", "", kYen, "［40］＋［47］"},
    {"取引時の付帯費用割合", "", "%", "［47］／（［34］＋［45］）"},
};

bool isDateRow(int row) { return row == 16 || row == 17; }

// Callers that want k decimals pass -k: with -1, 87.34 becomes 87.3, and with the default 0 it
// becomes 87.
double roundHalf(double v, int digits = 0) {
    return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, static_cast<std::int16_t>(digits));
}

const char* const kAuto = "自動計算";
const char* const kManual = "手入力";
const char* const kSame = "建物現価率と同じ";
const char* const kInclude = "付帯費用に含める";
const char* const kExclude = "付帯費用に含めない";

std::string sheetFormat(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }

}  // namespace

// Besides driving the grid, these types decide which cells the text record in
// allocation_record.cpp holds and in which form. Changing a type therefore shifts the fields of
// records already written. A position outside the sheet counts as a label, which the other methods
// leave alone.
int CellType(int col, int row) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return kLabel;
    switch (col) {
    case 1:
        if (row == 3) return kButton;
        if (row == 7) return kCombo;
        return kLabel;
    case 2:
        if (row == 18 || row == 33 || row == 39 || row == 42 || row == 44) return kCombo;
        return kLabel;
    case 3:
        if (row == 11 || isDateRow(row)) return kEdit;
        return kNumber;
    case 4:
    case 5:
        // In the two date rows column 3 holds the era as text, column 4 the year and column 5 the
        // month. Column 6 plays no part in the count of years.
        return isDateRow(row) ? kNumber : kLabel;
    case 6:
        if (isDateRow(row)) return kNumber;
        if (row == 37 || row == 38) return kEdit;
        return kLabel;
    case 8: return kEdit;
    default: return kLabel;
    }
}

// The type check comes first, so the row tests only have to tell the combo cells apart; the last
// return serves rows 42 and 44.
const std::vector<std::string>& ComboItems(int col, int row) {
    if (CellType(col, row) != kCombo) return kNoItems;
    if (col == 1) return kOtherItems;
    if (row == 18 || row == 33) return kAutoItems;
    if (row == 39) return kTotalItems;
    return kRateItems;
}

std::string InitialText(int col, int row) {
    if (row < 1 || row > kRows) return "";
    const RowTitle& t = kTitles[row];
    const int type = CellType(col, row);
    // Entry cells start empty, even where the title table has a text for their row.
    if (type != kLabel && type != kButton) return "";
    switch (col) {
    case 1: return t.c1;
    case 2: return t.c2;
    case 4: return t.unit;
    case 6: return row == 3 ? "【３次】" : "";
    case 7: return row == 45 ? Row45Note(Formula::First) : t.note;
    default: return "";
    }
}

// Takes the row first, while setNumber and at take the column first. A blank cell reads as 0,
// which is why CalcSheet tests for blanks separately.
double Sheet::number(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return 0;
    return profile::leadingNumber(cells[col][row]);
}

void Sheet::setNumber(int col, int row, double v) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return;
    cells[col][row] = NumberText(v);
}

std::string NumberText(double v) {
    // Keeps an infinite or undefined result from ever being stored as a cell's text.
    if (!std::isfinite(v)) return "0";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return text::FixedDecimals(v, 0);
    // Fractions keep up to four decimals without trailing zeros: 12.5 goes from "12.5000" to
    // "12.5". A tiny negative such as -0.00001 shrinks to "-0" and is returned as "0".
    std::string s = text::FixedDecimals(v, 4);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string FormulaCaption(Formula f) { return f == Formula::First ? "配分法【第一式】" : "配分法【第二式】"; }

std::string Row45Note(Formula f) {
    if (f == Formula::First) return "（[39]－[13]×[41]×[42]－[34]－［40］）÷（１＋[41]×[42]）";
    return "［39］÷（1＋［43］×［44］）－［34］－［40］";
}

// Each formula hides the other's pair of incidental-cost rows. Hiding only affects the display:
// the values stay in their cells.
bool RowHidden(const Sheet& s, int row) {
    if (s.formula == Formula::First) return row == 43 || row == 44;
    return row == 41 || row == 42;
}

void ClearSheet(Sheet& s) {
    for (int col = 1; col <= kCols; ++col)
        for (int row = 1; row <= kRows; ++row) {
            // Column 8 is an entry column too, but its texts survive a clearing.
            if (col == 8) continue;
            const int t = CellType(col, row);
            if (t != kLabel && t != kButton) s.cells[col][row].clear();
        }
    s.setNumber(3, 1, 10);
    s.at(2, s.rowB()) = kSame;
    s.at(2, 18) = kAuto;
    s.at(2, 33) = kAuto;
    s.at(2, 39) = kAuto;
    s.at(1, 7) = kInclude;
    // The remark and the record of the sheet's own lines in it go together, because MakeTokkiText
    // looks for the second inside the first.
    s.remark.clear();
    s.remarkLines.clear();
    s.check = 1;
    s.digits = "整数";
    s.unit = "百万円";
}

namespace {

// The prices include tax, so the tax is what remains after dividing it out: 11,000,000 at 10 %
// gives 11,000,000 - 10,000,000 = 1,000,000. Tax amounts typed into rows 6 and 8 are replaced.
void fillTaxParts(Sheet& s) {
    const double rate = s.number(1);
    s.setNumber(3, 6, roundHalf(s.number(5) - s.number(5) / (1 + rate / 100)));
    s.setNumber(3, 8, roundHalf(s.number(7) - s.number(7) / (1 + rate / 100)));
    s.setNumber(3, 10, s.number(6) + s.number(8));
}

// Writes the tax into the row right below the price, so it fits only rows 5 and 7.
void fillTaxPart(Sheet& s, int priceRow) {
    const double rate = s.number(1);
    s.setNumber(3, priceRow + 1, roundHalf(s.number(priceRow) - s.number(priceRow) / (1 + rate / 100)));
    s.setNumber(3, 10, s.number(6) + s.number(8));
}

void fillLandUnit(Sheet& s) {
    const double area = s.number(2);
    // Without an area the unit price is 0 instead of a division by zero.
    s.setNumber(3, 4, area == 0 ? 0 : roundHalf(s.number(3) / area));
}

void fillTotal(Sheet& s) { s.setNumber(3, 9, s.number(3) + s.number(5) + s.number(7)); }

}  // namespace

// Refills only the input rows that hang on the changed cell and leaves the rest to CalcSheet. Rows
// 4 and 9 have no case, so a unit price or total typed there stands until one of its sources
// changes. The result is true for columns 1 to 7 even if nothing was refilled.
bool CellChanged(Sheet& s, int col, int row) {
    if (col == 8) return false;
    if (col < 1 || col > 7) return false;
    switch (row) {
    case 1: fillTaxParts(s); break;
    case 2: fillLandUnit(s); break;
    case 3:
        fillLandUnit(s);
        fillTotal(s);
        break;
    case 5:
        fillTaxPart(s, 5);
        fillTotal(s);
        break;
    case 6:
    case 8:
    // A typed tax amount changes only the sum. A value typed into row 10 itself gives way to [6] +
    // [8].
    case 10: s.setNumber(3, 10, s.number(6) + s.number(8)); break;
    case 7:
        fillTaxPart(s, 7);
        fillTotal(s);
        break;
    case 12: s.setNumber(3, 13, roundHalf(s.number(12) * s.number(35))); break;
    default: break;
    }
    return true;
}

int ElapsedYears(int buildYear, int buildMonth, int contractYear, int contractMonth) {
    // Counts whole months and ignores days. From April 2010 to September 2020 is 125 months, 10.4
    // years, so 10; one month later it is 10.5 and becomes 11.
    const int months = (contractYear * 12 + contractMonth) - (buildYear * 12 + buildMonth);
    return static_cast<int>(roundHalf(months / 12.0));
}

// The era's base is the year before its first year: base 2018 and year 5 give 2023. 0 stands for
// "not known" and comes back for an empty era, a missing look-up function or an era the function
// answers with 0.
int WesternYear(const EraBase& eras, const std::string& era, double year) {
    if (era.empty() || !eras) return 0;
    const int base = eras(era);
    if (base == 0) return 0;
    return base + text::wholeNumber<int>(year).value_or(0);
}

std::optional<int> SheetElapsedYears(const Sheet& s, const EraBase& eras) {
    const int by = WesternYear(eras, s.at(3, 16), s.number(16, 4));
    const int cy = WesternYear(eras, s.at(3, 17), s.number(17, 4));
    // The year cells are tested on their own because WesternYear returns the bare base for year 0,
    // which would pass as a real year.
    if (by == 0 || cy == 0 || s.number(16, 4) == 0 || s.number(17, 4) == 0) return std::nullopt;
    return ElapsedYears(by, text::wholeNumber<int>(s.number(16, 5)).value_or(0), cy,
                        text::wholeNumber<int>(s.number(17, 5)).value_or(0));
}

// Works out the present-value rates of frame, finish and equipment, their weighted mean and the
// overall rate in row 33. Without years the rates are cleared, but a rate typed under 手入力 stays.
void CalcGenkaRitsu(Sheet& s, std::optional<double> years) {
    const int k = s.rateDecimals();
    // The equipment share is whatever the other two leave: 40 and 35 give 25. With no frame share
    // it is 0, and a typed value is overwritten.
    s.setNumber(3, 27, s.number(25) == 0 ? 0 : roundHalf(100 - s.number(25) - s.number(26)));
    if (!years) {
        for (int row : {28, 29, 30, 31}) s.at(3, row).clear();
        if (s.at(2, 33).empty()) s.at(2, 33) = kAuto;
        if (s.at(2, 33) != kManual) s.at(3, 33).clear();
        return;
    }
    const double residual = s.number(15);
    const double r = 1 - residual / 100;
    for (int i = 0; i < 3; ++i) {
        const double life = s.number(22 + i);
        double rate = 0;
        // A part that has reached the end of its life keeps the residual rate. Otherwise it loses
        // value evenly: residual 10 %, life 40 and 10 years give 1 - 0.9 × 10 / 40 = 77.5 %. The
        // test for 0 below matters only when the years are negative, since a life of 0 is caught
        // here otherwise.
        if (life <= *years) rate = residual;
        else if (life != 0) rate = roundHalf((1 - r * *years / life) * 100, -k);
        s.setNumber(3, 28 + i, rate);
    }
    // Mean weighted by the shares: 40, 35 and 25 % with rates 77.5, 60 and 50 give 31 + 21 + 12.5
    // = 64.5.
    s.setNumber(3, 31, roundHalf(s.number(25) / 100 * s.number(28) + s.number(26) / 100 * s.number(29) +
                                     s.number(27) / 100 * s.number(30),
                                 -k));
    if (s.at(2, 33).empty()) s.at(2, 33) = kAuto;
    if (s.at(2, 33) != kManual) {
        // The observed reduction is taken off the mean rate: 20 % on 64.5 gives 51.6.
        const double m = s.number(32) == 0 ? 1 : 1 - s.number(32) / 100;
        s.setNumber(3, 33, roundHalf(m * s.number(31), -k));
    }
}

// The order of the steps is binding, since each reads cells written by the ones before. Empty
// selections receive their defaults on the way, so the sheet is changed even where no figure can
// be worked out.
void CalcSheet(Sheet& s, const EraBase& eras) {
    // A cell left blank because what it is worked out of is missing: the cells worked out of it
    // are blank too, never a figure made of a 0 nobody entered.
    auto blank = [&](int row) { return s.at(3, row).empty(); };
    auto setOrBlank = [&](int row, bool known, double v) {
        // The value passed in is computed even when known is false, so the callers still have to
        // guard their divisors.
        if (known) s.setNumber(3, row, v);
        else s.at(3, row).clear();
    };

    // 1-2: row 7's selection and the tax-exclusive total beside row 10.
    if (s.at(1, 7).empty()) s.at(1, 7) = kInclude;
    s.at(1, 10) = "税抜： " + sheetFormat(s.number(9) - s.number(10), "#,##0") + "円";

    // 3-4: elapsed years.
    if (s.at(2, 18).empty()) s.at(2, 18) = kAuto;
    std::optional<double> years;
    if (s.at(2, 18) == kManual) {
        years = s.number(18);
    } else if (const std::optional<int> worked = SheetElapsedYears(s, eras)) {
        years = *worked;
        // The worked figure is also written to the sheet, so row 18 shows the years that the rates
        // below use.
        s.setNumber(3, 18, *worked);
    } else {
        s.at(3, 18).clear();
    }

    // 5: residual economic lives.
    for (int i = 0; i < 3; ++i) setOrBlank(19 + i, years.has_value(), s.number(22 + i) - years.value_or(0));

    // 6: present-value rates, once the sheet has been shown.
    if (s.activated) CalcGenkaRitsu(s, years);

    // 7-9: the building; a replacement cost without a present-value rate gives no building price.
    const bool building = s.number(13) == 0 || !blank(33);
    // Rows 14 and 33 are percentages: 30,000,000 with 5 % and 51.6 % gives 31,500,000 × 0.516 =
    // 16,254,000. The next three rows read this cell and so must follow it.
    setOrBlank(34, building, roundHalf(s.number(13) * (1 + s.number(14) / 100) * s.number(33) / 100));
    setOrBlank(36, building, s.number(35) == 0 ? 0 : roundHalf(s.number(34) / s.number(35)));
    setOrBlank(37, building, roundHalf(s.number(34) * s.number(1) / 100));
    setOrBlank(38, building, s.number(34) + s.number(37));

    // 10: the total of the compound property.
    if (s.at(2, 39).empty()) s.at(2, 39) = kAuto;
    // The survey total takes the tax from the answers and needs no building price. The automatic
    // total takes off the tax worked out in row 37 instead, so it is blank while the building is.
    // The label in column 4 is rewritten to show which of the two applies.
    if (s.at(2, 39) == "アンケート総額") {
        s.setNumber(3, 39, s.number(9) - s.number(10));
        s.at(4, 39) = std::string(kYen) + " ［9］-［10］";
    } else {
        setOrBlank(39, building, s.number(9) - s.number(37) - s.number(8));
        s.at(4, 39) = std::string(kYen) + " ［9］-［37］-［8］";
    }

    // 11: other items outside the incidental costs.
    const double c = s.at(1, 7) == kExclude ? s.number(7) - s.number(8) : 0;
    // Other items are a separate amount only under 付帯費用に含めない; otherwise this row is 0 and they
    // stay inside the incidental costs of row 47.
    s.setNumber(3, 40, c);

    // 12: the incidental costs' present-value rate.
    const int a = s.rowA(), b = s.rowB();
    // Has to come before the next line, which would fill the empty selection with 建物現価率と同じ and
    // leave this test nothing to find.
    if (s.at(2, b).empty() && s.number(33) == 0) s.at(2, b) = kManual;
    if (s.at(2, b).empty()) s.at(2, b) = kSame;
    if (s.at(2, b) == kSame) setOrBlank(b, !blank(33), s.number(33));

    // 13-16: the land with building and the incidental costs.
    const bool land = building && !blank(39) && (s.number(a) == 0 || !blank(b));
    const double e = s.number(a) / 100, d = s.number(b) / 100;
    const double den = 1 + e * d;
    double v = 0;
    if (den != 0) {
        // The first formula takes the incidental costs as e × d of replacement cost plus land, the
        // second as e × d of land, building and other items; both are solved for the land. With
        // [39] 50,000,000, [13] 20,000,000, [34] 10,000,000, c 0 and e × d 0.05, the first gives
        // 39,000,000 / 1.05 = 37,142,857 and the second 47,619,048 - 10,000,000 = 37,619,048.
        if (s.formula == Formula::First) v = (s.number(39) - s.number(13) * e * d - s.number(34) - c) / den;
        else v = s.number(39) / den - s.number(34) - c;
    }
    setOrBlank(45, land, roundHalf(v));
    setOrBlank(46, land, s.number(2) == 0 ? 0 : roundHalf(s.number(45) / s.number(2)));
    // The incidental costs are the remainder, so the parts add up to [39] again and the rounding
    // of the land price ends up here.
    setOrBlank(47, land, s.number(39) - s.number(45) - s.number(34) - c);
    setOrBlank(48, land, c + s.number(47));
    const double base = s.number(34) + s.number(45);
    setOrBlank(49, land, base == 0 ? 0 : roundHalf(s.number(47) / base * 100));

    // 17.
    MakeTokkiText(s);
}

std::string RemarkAmount(double x, const std::string& unit) {
    double divisor = 1000000;
    std::string name = "百万円";
    std::string pattern = "#,##0.#";
    if (unit == "千円") {
        divisor = 1000;
        name = "千円";
        pattern = "#,##0";
    } else if (unit == "１円") {
        divisor = 1;
        name = "円";
        pattern = "#,##0";
    }
    // The unit is used only above one whole unit: under 百万円, 1,500,000 is divided to 1.5, while
    // exactly 1,000,000 and negative amounts are written out in yen. An unknown unit text counts
    // as 百万円.
    if (x > divisor) return PRINT_V7::FormatNumber(x / divisor, pattern) + name;
    return sheetFormat(x, "#,##0") + "円";
}

namespace {

// The remark's lines of the figures under the sheet's choice (none under "なし"), in full width.
std::string figureLines(Sheet& s) {
    const int a = s.rowA(), b = s.rowB();
    auto amount = [&](double x) { return RemarkAmount(x, s.unit); };
    auto rate = [&](double x) { return sheetFormat(x, s.rateDecimals() == 1 ? "#,##0.0" : "#,##0"); };
    // An open choice is settled from the figures and written back to the sheet: 2 when an
    // incidental share or rate is there, otherwise 0. Only 0 is told apart here; 1 and 2 yield the
    // same lines.
    if (s.option < 0 || s.option > 2) s.option = (s.number(a) != 0 || s.number(b) != 0) ? 2 : 0;
    if (s.option == 0) return {};
    const std::string crlf = "\r\n";
    std::string optional;
    // Factors that are 0 are left out of the sentence instead of being printed as zero.
    if (s.number(33) != 0) optional += "×建物現価" + rate(s.number(33)) + "％";
    if (s.number(14) != 0) optional += "×（１＋設計監理料率" + sheetFormat(s.number(14), "#,##0.0") + "％）";
    if (s.number(40) != 0) optional += "－その他立木価格" + amount(s.number(40));
    const std::string shareText = s.at(3, a);
    std::string line;
    if (s.formula == Formula::Second) {
        line = "建付地価格＝（取引価格" + amount(s.number(39)) + "÷（１＋付帯" + shareText + "％×付帯現価" +
               rate(s.number(b)) + "％）－建物再調達原価" + amount(s.number(13)) + optional + "＝" +
               amount(s.number(45));
    } else {
        line = "建付地価格＝（取引価格" + amount(s.number(39)) + "－建物再調達原価" + amount(s.number(13)) + "×付帯" +
               shareText + "％×付帯現価" + rate(s.number(b)) + "％－建物再調達原価" + amount(s.number(13)) +
               optional + "）÷（１＋付帯" + shareText + "％×付帯現価" + rate(s.number(b)) + "％）＝" +
               amount(s.number(45));
    }
    std::string text = line + crlf + "建付地価格（単価）＝" + amount(s.number(45)) + "÷規模" +
                       sheetFormat(s.number(2), "#,##0.00") + "㎡＝" + sheetFormat(s.number(46), "#,##0") + "円／㎡";
    if (s.check != 0) {
        text += crlf + "アンケート回答　取引価格" + amount(s.number(9));
        if (s.number(3) != 0) text += "、土地価格" + amount(s.number(3));
        if (s.number(5) != 0) text += "、建物価格" + amount(s.number(5));
        if (s.number(7) != 0) text += "、その他立木等価格" + amount(s.number(7));
        if (s.number(10) != 0) text += "、消費税" + amount(s.number(10));
        text += "。";
    }
    return text::toWide(text);
}

// A text with every line break (CR LF, LF or CR alone) as LF, and where each of its bytes came from
// (one entry more: the text's end).
struct Flat {
    std::string text;
    std::vector<std::size_t> from;
};
Flat flatBreaks(const std::string& t) {
    Flat f;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A CR LF pair gets one entry, the place of its CR. "a\r\nb" becomes "a\nb" with the
        // places 0, 1, 3 and the end, 4.
        f.from.push_back(i);
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        f.text += t[i] == '\r' ? '\n' : t[i];
    }
    f.from.push_back(t.size());
    return f;
}

// Where `lines` stand in `text` (begin, end), a line break of one form matching one of another: the
// box on screen gives its text back with LF alone once it is typed into, and the remark is stored
// as the box gave it. nullopt where they do not stand there.
std::optional<std::pair<std::size_t, std::size_t>> findLines(const std::string& text, const std::string& lines) {
    // An empty search text would match at the very start, so it has to count as not found.
    if (lines.empty()) return std::nullopt;
    const Flat flat = flatBreaks(text);
    const std::string wanted = flatBreaks(lines).text;
    const std::size_t at = flat.text.find(wanted);
    if (at == std::string::npos) return std::nullopt;
    // The end is the origin of the byte after the match, so a closing CR LF is covered whole. A
    // match reaching the text's end uses the extra entry.
    return std::pair{flat.from[at], flat.from[at + wanted.size()]};
}

}  // namespace

void MakeTokkiText(Sheet& s) {
    // The sheet rewrites only what it wrote itself: the text the user typed before, after or in
    // place of its lines stays (and stays as typed, half width included).
    std::string before = s.remark, after;
    // If the lines are no longer found, for instance because the user edited them, the whole
    // remark counts as the user's and the new lines go to its end.
    if (const auto span = findLines(s.remark, s.remarkLines)) {
        before = s.remark.substr(0, span->first);
        after = s.remark.substr(span->second);
    }
    s.remarkLines = figureLines(s);
    // The line break is kept as part of the sheet's lines, so that it disappears with them when
    // the choice changes to none: "memo" becomes "memo", break, lines, and then "memo" again.
    if (!s.remarkLines.empty() && !before.empty() && before.back() != '\n') s.remarkLines = "\r\n" + s.remarkLines;
    s.remark = before + s.remarkLines + after;
}

// Has to run before CalcSheet changes the figures of a loaded sheet. Otherwise the lines already
// in the remark would pass for the user's text and a second set would be added.
void RecogniseRemarkLines(Sheet& s) {
    // The sheet is not stored with the formula it was last open with: the lines of either count.
    s.remarkLines.clear();
    for (Formula f : {s.formula, s.formula == Formula::First ? Formula::Second : Formula::First}) {
        // Works on a copy, because figureLines may settle the option and the formula is switched
        // for the trial.
        Sheet figures = s;
        figures.formula = f;
        const std::string lines = figureLines(figures);
        if (findLines(s.remark, lines)) {
            s.remarkLines = lines;
            return;
        }
    }
}

// The unit price and the total are taken over from the card as they are, not worked out again;
// only the tax rows are computed here.
void TakeCardPrices(Sheet& s, const CardPrices& p) {
    s.setNumber(3, 3, p.land);
    s.setNumber(3, 4, p.landUnit);
    s.setNumber(3, 5, p.building);
    fillTaxPart(s, 5);
    s.setNumber(3, 7, p.other);
    fillTaxPart(s, 7);
    s.setNumber(3, 9, p.total);
}

// Blank cells come out as 0 in the amounts, so the flags tell a worked 0 from a missing figure.
// Land needs a worked total and other items need worked land, but the building stands on its own.
SheetResult Results(const Sheet& s) {
    SheetResult r{s.number(34), s.number(36), s.number(45), s.number(46), s.number(48), s.number(39)};
    auto figure = [&](int row) { return !s.at(3, row).empty(); };
    r.totalWorked = s.number(9) != 0 && figure(39);
    r.landWorked = r.totalWorked && figure(45);
    // [48] holds the other items and the incidental costs: with neither entered it is no price.
    r.otherWorked = r.landWorked && figure(48) && (s.number(7) != 0 || s.number(s.rowA()) != 0);
    r.landUnitWorked = r.landWorked && s.number(2) != 0;
    // CalcSheet writes a building price of 0 when no replacement cost is entered, so a filled row
    // 34 alone proves nothing.
    r.buildingWorked = s.number(13) != 0 && figure(34);
    r.buildingUnitWorked = r.buildingWorked && s.number(35) != 0;
    return r;
}

std::vector<OptionCell> OptionCells(const Sheet& s) {
    std::vector<OptionCell> out;
    for (int row = 1; row <= kRows; ++row) {
        if (RowHidden(s, row)) continue;
        for (int col = 1; col <= 2; ++col) {
            if (CellType(col, row) != kCombo) continue;
            // The title stands in the neighbouring column: the combo of row 7 is in column 1 and
            // is named by column 2, the others the other way round.
            const int other = col == 1 ? 2 : 1;
            out.push_back({col, row, InitialText(other, row)});
        }
    }
    return out;
}

// ---- the master's worked example ----

const std::vector<MasterRow>& MasterKeptRows() {
    // These numbers are the indexes of the value array in CalcMasterGroup, not sheet rows: the
    // incidental share is 35 here and row 41 on the sheet.
    static const std::vector<MasterRow> rows{
        {1, "構造"},         {2, "建物再調達原価（税抜・付帯費用抜）"}, {3, "設計監理料"},   {4, "残価率"},
        {11, "耐用年数躯体"}, {12, "耐用年数仕上"},                     {13, "耐用年数設備"}, {14, "割合躯体"},
        {15, "割合仕上"},     {16, "割合設備"},                         {21, "観察減価率"},   {35, "新築時の付帯費用割合"},
        {36, "付帯費用現価率"},
    };
    return rows;
}

// Follows the sheet's method above, but rounds to whole percentages and has no manual rate: v[22]
// is overwritten each time.
void CalcGenkaRitsu(MasterGroup& g, double years) {
    auto& v = g.value;
    v[16] = v[14] == 0 ? 0 : roundHalf(100 - v[14] - v[15]);
    const double r = 1 - v[4] / 100;
    for (int i = 0; i < 3; ++i) {
        const double life = v[11 + i];
        if (life <= years) v[17 + i] = v[4];
        else if (life != 0) v[17 + i] = roundHalf((1 - r * years / life) * 100);
        else v[17 + i] = 0;
    }
    v[20] = roundHalf(v[14] / 100 * v[17] + v[15] / 100 * v[18] + v[16] / 100 * v[19]);
    const double m = v[21] == 0 ? 1 : 1 - v[21] / 100;
    v[22] = roundHalf(m * v[20]);
}

void CalcMasterGroup(MasterGroup& g, std::string& option36, const EraBase& eras) {
    auto& v = g.value;
    const int by = WesternYear(eras, g.buildEra, g.buildYear);
    const int cy = WesternYear(eras, g.contractEra, g.contractYear);
    const double years = ElapsedYears(by, static_cast<int>(g.buildMonth), cy, static_cast<int>(g.contractMonth));
    v[7] = years;
    for (int i = 0; i < 3; ++i) v[8 + i] = v[11 + i] - years;
    CalcGenkaRitsu(g, years);
    // The unit price is rounded before it is multiplied by the area, while the sheet works the
    // other way round. 200,000 with 5 % and 52 % gives 109,200, and 150.5 ㎡ then gives 16,434,600.
    v[23] = roundHalf(v[2] * (1 + v[3] / 100) * v[22] / 100);
    v[25] = roundHalf(v[23] * v[24]);
    v[27] = roundHalf(v[25] * (1 + v[26] / 100));
    v[33] = roundHalf(v[32] * (1 + v[26] / 100));
    // The total in v[28] includes tax, so building and other items are taken off with their tax as
    // well. v[34] then puts the three parts together with the building and other items free of
    // tax.
    v[29] = roundHalf(v[28] - v[27] - v[33]);
    v[31] = v[30] == 0 ? 0 : roundHalf(v[29] / v[30]);
    v[34] = v[25] + v[29] + v[32];
    // The same order of defaults as in CalcSheet, and the choice is written back to the caller's
    // text.
    if (option36.empty() && v[22] == 0) option36 = kManual;
    if (option36.empty()) option36 = kSame;
    if (option36 == kSame) v[36] = v[22];
    const double bFactor = 1 + v[35] / 100 * v[36] / 100;
    // Matches the sheet's second formula, except that a divisor of 0 drops the division instead of
    // giving 0.
    v[37] = bFactor == 0 ? roundHalf(v[34] - v[25] - v[32]) : roundHalf(v[34] / bFactor - v[25] - v[32]);
    v[38] = v[30] == 0 ? 0 : roundHalf(v[37] / v[30]);
}

}  // namespace cases::allocation
