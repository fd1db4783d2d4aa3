/*
 * Computes rents, per-㎡ amounts, elapsed time and comparison factors on plain numbers, without
 * touching a form. The callers copy their boxes into arrays addressed by box index, and the
 * functions write results back into the same arrays. Zero generally stands for "not entered": it
 * skips a division or counts as a neutral factor. CalcS05Card produces the two candidates that
 * AssignRentCandidate later copies over the entered rents.
 */
#include "cases/ui/rental_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "core/common/calclib.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"

namespace cases::rental {

std::string LeftChars(const std::string& text, int n) {
    std::size_t i = 0;
    for (int k = 0; k < n && i < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long the UTF-8 sequence is, so the cut falls between characters:
        // two characters of "a円b" advance 1 and then 3 bytes and keep 4.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return text.substr(0, std::min(i, text.size()));
}

double RoundWhole(double v) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 0); }

RentalShown CalcS05Card(RentalNumbers& v) {
    auto& n = v.n1;
    const double area = n[10];
    if (area != 0) {
        // Pairs of amount and per-㎡ result; in the last pair the result index is the lower one.
        static const int kPairs[][2] = {{17, 18}, {19, 20}, {21, 22}, {23, 24}, {29, 28}};
        for (const auto& p : kPairs) n[p[1]] = n[p[0]] != 0 ? RoundWhole(n[p[0]] / area) : 0;
    }
    // These copies follow the loop above so that they carry the per-㎡ values of this run.
    v.n3[2] = 100 + n[25];
    v.n3[0] = n[20];
    v.n3[1] = n[18];
    const double P = n[17], E = n[19], D = n[21], K = n[23];
    const double r = n[15] / 100, years = n[16];
    RentalShown shown;
    if (r == 0 || (P == 0 && E == 0)) {
        n[26] = 0;
        n[27] = 0;
        return shown;
    }
    const double u = D * r;
    double m = u / 12;
    if (years != 0) {
        // The bracket is the yearly share that repays K with interest over the term. At 2 % and 2
        // years it is 0.02 + 0.02 / 0.0404, about 0.515, so a K of 1000 costs about 515 a year.
        const double a = K * (r + r / (std::pow(1 + r, years) - 1));
        m = (u + a) / 12;
    }
    // A yield so small that the power comes out as 1 divides by zero; the monthly amount then
    // counts as 0.
    if (!std::isfinite(m)) m = 0;
    n[26] = RoundWhole(E - m);
    n[27] = RoundWhole(P + m);
    shown.effectiveCandidatePanel = n[19] != n[27];
    return shown;
}

bool AssignRentCandidate(RentalNumbers& v, const std::string& kind) {
    auto& n = v.n1;
    if (kind == "支払賃料候補値代入") {
        // n[18] and the copies in n3 keep their old values until CalcS05Card runs again.
        n[17] = n[26];
        return true;
    }
    if (kind == "支払実質候補値代入") {
        n[19] = n[27];
        if (n[10] != 0 && n[27] != 0) n[20] = RoundWhole(n[27] / n[10]);
        return true;
    }
    return false;
}

double CorrectedRent(double v, double a, double b, double c) { return KELMAR::ApplyCorrectionRates(v, a, b, c); }

void ChintaiKeisan(std::array<double, 11>& f) {
    const double area = f[8];
    // The amounts per ㎡ are the quotients; the boxes keep them in whole yen.
    if (area != 0)
        for (int i : {0, 2, 4}) f[i + 1] = f[i] != 0 ? f[i] / area : 0;
    const double r = f[6] / 100, n = f[7];
    // Without a yield Ｂ is the user's.
    if (r != 0) {
        const double b =
            n == 0 ? f[0] + f[2] * r / 12 : f[0] + (f[2] * r + f[4] * (r + r / (std::pow(1 + r, n) - 1))) / 12;
        if (std::isfinite(b)) f[9] = RoundWhole(b);
    }
    if (area != 0) f[10] = f[9] != 0 ? RoundWhole(f[9] / area) : 0;
}

std::string KeikaKeisan(double y1, double m1, double y2, double m2) {
    // Both ends are year/month dates: a month outside 1-12 or a year outside 1-9999 is no date, and
    // no date counts no months.
    auto isDate = [](double y, double m) {
        const long year = std::lround(y), month = std::lround(m);
        return std::isfinite(y) && std::isfinite(m) && year >= 1 && year <= 9999 && month >= 1 && month <= 12;
    };
    if (!isDate(y1, m1) || !isDate(y2, m2)) return {};
    const long months = 12 * (std::lround(y2) - std::lround(y1)) + (std::lround(m2) - std::lround(m1));
    // Division truncates toward zero: 165 months give 13 years and 9 months, while -14 gives -1
    // and -2, so a reversed period shows negative parts.
    const long years = months / 12;
    const long rest = months - 12 * years;
    std::string out;
    if (years != 0) out += std::to_string(years) + "年";
    if (rest != 0) out += std::to_string(rest) + "ケ月";
    return out;
}

void DifferenceKeisan(DifferenceRow& row, double buildingSum, double regionalSum, double floorSum, bool neighbourhood) {
    auto oneDecimal = [](double x) { return CALCLIB::RoundByMode(x, CALCLIB::ModeHalfUp, -1); };
    row.building = oneDecimal(100 + oneDecimal(buildingSum));
    row.regional = oneDecimal(100 + oneDecimal(regionalSum));
    row.floor = oneDecimal(100 + oneDecimal(floorSum));
    // The rounded sum is tested, so 0.04 counts as 0 too. A regional column of 0 then enters the
    // product below as 1.
    if (oneDecimal(regionalSum) == 0) row.regional = neighbourhood ? 0 : 100;
    // A column marked "over" divides into 100 and the other multiplies: 105 gives 100/105, a time
    // column of 98 gives 0.98.
    auto factor = [](double col, bool over) { return col == 0 ? 1.0 : over ? 100 / col : col / 100; };
    const double f = factor(row.circumstance, true) * factor(row.time, false) * factor(row.standardise, true) *
                     factor(row.building, true) * factor(row.regional, true) * factor(row.floor, true);
    row.trialEffective = row.effective == 0 ? 0 : RoundWhole(row.effective * f);
    row.trialPaid = row.paid == 0 ? 0 : RoundWhole(row.paid * f);
}

double NonZeroMean(const double* values, int count) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (values[i] != 0) {
            sum += values[i];
            ++n;
        }
    // Zeros do not lower the mean: 1000, 0 and 1501 give 2501 / 2 = 1250.5, rounded to 1251.
    return n == 0 || sum == 0 ? 0 : RoundWhole(sum / n);
}

std::string KijunkaiFloors(double up, double down) {
    std::string s = "※基準階 ";
    if (up != 0) s += PRINT_V7::FormatPattern(up, "#0") + " F ";
    if (down != 0) s += PRINT_V7::FormatPattern(down, "#0") + " B ";
    return s;
}

std::string KijunkaiCaption(double up, double down, double paid) {
    return KijunkaiFloors(up, down) + " 【月額支払賃料 " + PRINT_V7::FormatPattern(paid, "###,###,##0") + " 円/㎡】";
}

}  // namespace cases::rental
