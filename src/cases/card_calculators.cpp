/*
 * Turns plain numbers and texts into yen prices and floor-area ratios, and keeps two rounding
 * settings in an ini file. Each price is computed in double, checked for overflow and then rounded
 * by CALCLIB. The floor-area ratio is worked out in Currency instead, so that cutting it to a
 * whole number is not disturbed by binary fractions. A zone text becomes a numerator first, and
 * the caller passes that numerator on to the ratio calculation. Apart from the settings file and
 * the open file's number and folder, the results depend on the arguments alone.
 */
#include "cases/card_calculators.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/currency.h"
#include "core/common/kelmar_land.h"

namespace SO_KEISAN {

// Time is a direct percentage, the other three factors are divisors. With 105, 102, 98 and 110,
// 100000 becomes 95238.1, 97142.9, 99125.4 and finally 90113.97, which rounds to 90114. Rounding
// happens once, at the end, so the order of the factors does not show in the yen.
double CalcHijunTanka(double price, double jijouHosei, double jitenShuusei, double hyoujunkaHosei,
                      double chiikiKakusa) {
    const double circumstance = jijouHosei == 0 ? 1.0 : 100.0 / jijouHosei;
    const double time = jitenShuusei == 0 ? 1.0 : jitenShuusei / 100.0;
    const double standard = hyoujunkaHosei == 0 ? 1.0 : 100.0 / hyoujunkaHosei;
    const double regional = chiikiKakusa == 0 ? 1.0 : 100.0 / chiikiKakusa;
    const double v = price * circumstance * time * standard * regional;
    // An overflowing product or a NaN input must not reach the rounding, so it gives 0.
    if (!std::isfinite(v)) return 0;
    return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 0);
}

}  // namespace SO_KEISAN

namespace cases {

namespace calculators_detail {

std::string trimmedBlanks(const std::string& s) {
    // Half-width and full-width blanks at either end.
    std::string t = s;
    // Restarts after every removal, so half-width and full-width blanks may be mixed in any order.
    // The full-width blank is three bytes in UTF-8; the size test at the back keeps size() - 3
    // from wrapping round, while compare(0, 3) at the front copes with a shorter text by itself.
    auto strip = [](std::string& x, bool back) {
        for (;;) {
            if (x.empty()) return;
            if (back) {
                if (x.back() == ' ' || x.back() == '\t') { x.pop_back(); continue; }
                if (x.size() >= 3 && x.compare(x.size() - 3, 3, "\xE3\x80\x80") == 0) { x.resize(x.size() - 3); continue; }
            } else {
                if (x.front() == ' ' || x.front() == '\t') { x.erase(0, 1); continue; }
                if (x.compare(0, 3, "\xE3\x80\x80") == 0) { x.erase(0, 3); continue; }
            }
            return;
        }
    };
    strip(t, true);
    strip(t, false);
    return t;
}

}  // namespace calculators_detail

// The folder name is the file number padded to four digits: number 12 gives the folder "0012"
// below the valuation root.
std::string CalcSettingsFile() {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num) +
           "JireiOpt.ini";
}

int ParseRoundingSetting(const std::string& text) {
    const std::string t = calculators_detail::trimmedBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    long v = 0;
    bool digits = false;
    // The bound on v stops the loop long before a long can overflow. "1234567" stops after six
    // digits with 123456, the unread 7 then fails the end-of-text test, and the result is 0.
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 100000) {
        v = v * 10 + (t[i++] - '0');
        digits = true;
    }
    // A text that is not a whole number ("1.5", "a") reads as 0, as the dialog's conversion failed.
    if (!digits || i != t.size()) return 0;
    return static_cast<int>(negative ? -v : v);
}

RoundingSettings ReadRoundingSettings(const std::string& file) {
    RoundingSettings s;
    try {
        s.land = ParseRoundingSetting(QvGlobal::ReadIni("Calc", "Tochi", file));
        s.building = ParseRoundingSetting(QvGlobal::ReadIni("Calc", "Tatemono", file));
    } catch (const std::exception&) {
        // A failure in either read resets both values, so a half-read pair is never returned.
        s = {};
    }
    return s;
}

void WriteRoundingSettings(const std::string& file, const RoundingSettings& settings) {
    QvGlobal::WriteIni("Calc", "Tochi", file, std::to_string(settings.land));
    QvGlobal::WriteIni("Calc", "Tatemono", file, std::to_string(settings.building));
}

// 123456 at 10 % is 112232.73: Cut gives 112232, HalfUp gives 112233.
double TaxExclusivePrice(double taxIncluded, double ratePercent, TaxRounding rounding) {
    const double divisor = 1.0 + ratePercent / 100.0;
    if (divisor == 0) return 0;
    const double v = taxIncluded / divisor;
    if (!std::isfinite(v)) return 0;
    return CALCLIB::RoundByMode(v, rounding == TaxRounding::Cut ? CALCLIB::ModeTruncate : CALCLIB::ModeHalfUp, 0);
}

int ZoneMultiplierNumerator(const std::string& zone) {
    std::string z = zone;
    while (!z.empty() && (z.back() == ' ' || z.back() == '\t')) z.pop_back();
    while (z.size() >= 3 && z.compare(z.size() - 3, 3, "\xE3\x80\x80") == 0) z.resize(z.size() - 3);
    if (z.empty()) return 0;
    static const char* const residential[] = {"１住専", "２住専", "住居",  "１低専", "２低専",
                                              "１中専", "２中専", "１住居", "２住居", "準住居"};
    // The match is exact, full-width digits included; a non-empty text that is not in the list
    // gets 6.
    for (const char* r : residential)
        if (z == r) return 4;
    return 6;
}

FloorAreaRatio ComputeFloorAreaRatio(double width, double distance, int numerator, int designated) {
    using core::Currency;
    FloorAreaRatio r;
    if (width >= 12) {
        // Leaves alpha and base at 0, since neither is computed for a wide road.
        r.wideRoad = true;
        r.frameCaption = "※幅員１２ｍ以上の敷地の容積率算出";
        r.resultLabel = "指定容積率(" + std::to_string(designated) + ")　＝　基準容積率　＝";
        r.result = designated;
        return r;
    }
    r.frameCaption = "※幅員１２ｍ未満の敷地、特定道路に近い敷地の容積率算出";
    try {
        const Currency w = Currency::fromDouble(width);
        const Currency alpha = KELMAR::SpecificRoadAddition(w, Currency::fromDouble(distance));
        r.alpha = alpha.toDouble();
        // (W + alpha) x numerator / 10 x 100 is exact in four decimals; cut to a whole number.
        const Currency product = (w + alpha) * Currency::fromInt(numerator * 10);
        // A width of 0 or below is no road: no ratio rather than a negative one.
        r.base = w.sign() > 0 ? static_cast<long>(product.trunc().raw() / Currency::Scale) : 0;
    } catch (const std::exception&) {
        // alpha may already be stored when the product overflows, so both are reset together.
        r.alpha = 0;
        r.base = 0;
    }
    r.resultLabel = "基準容積率　＝";
    r.result = r.base;
    // A designated ratio of 0 means none and must not win. For width 8, an addition of 2 and
    // numerator 4 the base is (8 + 2) x 40 = 400, so a designated 300 wins; a designated 400 would
    // leave the base in place.
    if (designated != 0 && designated < r.base) {
        r.designatedFirst = true;
        r.resultLabel = " 指定容積率優先(" + std::to_string(designated) + ")＜基準容積率　＝";
        r.result = designated;
    }
    return r;
}

}  // namespace cases
