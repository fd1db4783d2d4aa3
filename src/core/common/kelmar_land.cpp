/*
 * Applies fixed rules to land-kind codes, form names and gas texts, and computes floor-area-ratio
 * candidates and rate corrections. The land-kind check does no lookup of its own: the caller
 * passes in whether the code is in force, and the number it returns selects the message in
 * LandKindErrorText. The candidate text widens the road by SpecificRoadAddition before it
 * multiplies. That arithmetic runs in Currency, and its failures become a zero addition or an
 * empty text.
 */
#include "core/common/kelmar_land.h"

#include <cmath>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"

namespace KELMAR {

namespace {

std::string trimLandBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string LandKindNameByCode(const std::string& code) {
    static const struct { const char* code; const char* name; } kNames[] = {
        {"14", "住宅地（混在）"}, {"15", "住宅地（農家）"}, {"16", "住宅地（別荘その他）"},
        {"24", "商業地（準高度）"}, {"25", "商業地（普通）"}, {"26", "商業地（近隣）"},
        {"27", "商業地（路線）"}, {"31", "工業地（工場）"}, {"35", "工業地（流通業務）"},
        {"41", "宅地見込地"}, {"42", "宅地見込地（森林）"}, {"51", "林地"}, {"52", "現況林地"},
        {"0", "その他"}};
    const std::string c = trimLandBlanks(code);
    // Codes are compared as texts, so "014" finds nothing although "14" does.
    for (const auto& e : kNames)
        if (c == e.code) return e.name;
    return "";
}

std::int32_t CheckLandKindCodeWith(const std::string& code, const std::string& family,
                                   std::optional<bool> codeInForce) {
    const std::string c = trimLandBlanks(code);
    if (c.empty()) return -3;
    const bool earlier = codeInForce.has_value() && !*codeInForce;
    if (family == "賃貸" || family == "造成") {
        if (c == "51" || c == "52" || c == "41" || c == "42") return -2;
    }
    // The family rule comes first: code 51 missing from the list gives -2 for 賃貸 and -1 for a
    // family without that rule.
    return earlier ? -1 : 0;
}

std::string LandKindErrorText(std::int32_t result) {
    switch (result) {
    case -3: return "土地の種別が選択されていません。";
    case -2: return "土地の種別にこの事例では使えないコードです。";
    case -1: return "土地の種別に古いコードが入っています。";
    default: return "";
    }
}

std::string CaseKindFromFormName(const std::string& formName) {
    // Must precede the prefix rule, which would cut these two names down to SO_S01 and SO_Z01.
    if (formName == "Qv_SO_S01" || formName == "Qv_SO_Z01") return formName;
    if (startsWith(formName, "Qv_")) return formName.substr(3, 6);
    return formName.substr(0, 6);
}

std::string NormalizeGasText(const std::string& text) {
    return startsWith(text, "都市ガス") || startsWith(text, "簡易ガス") ? "有" : text;
}

std::string NormalizeGasCode(const std::string& text) { return text == "2" ? "1" : text; }

std::string MapAreaDivisionCode(const std::string& text) {
    if (text == "4") return "8";
    if (text == "5") return "9";
    return text;
}

core::Currency SpecificRoadAddition(core::Currency w, core::Currency l) {
    using core::Currency;
    try {
        if (w >= Currency::fromInt(6) && w < Currency::fromInt(12) && l > Currency{} && l <= Currency::fromInt(70)) {
            // Width 6 and distance 60 give 6 × 10 / 70 = 0.857..., cut to 0.85. A distance of
            // exactly 70 gives 0.
            const Currency d = (Currency::fromInt(12) - w) * (Currency::fromInt(70) - l) / Currency::fromInt(70);
            return Currency::fromDouble(CALCLIB::RoundByMode(d.toDouble(), CALCLIB::ModeTruncate, -2));
        }
    } catch (const std::exception&) {
    }
    return Currency{};
}

std::string FloorAreaRatioCandidateText(const std::string& zoneText, double width, double designated,
                                        core::Currency distance) {
    using core::Currency;
    const std::string zone = trimLandBlanks(zoneText);
    if (zone.empty() && width == 0) return "";
    // From 12 m on, the road width no longer limits the ratio and the designated one is shown
    // alone.
    if (width >= 12) return "(候補= " + PRINT_V7::FormatPattern(designated, "####") + "％)" + "指定容積率";
    static const char* const kResidential[] = {"１住専", "２住専", "住居",  "１低専", "２低専",
                                               "１中専", "２中専", "１住居", "２住居", "準住居"};
    bool residential = false;
    for (const char* z : kResidential)
        if (zone == z) residential = true;
    // Kept as a whole number so that the factor times 100 is exactly 40 or 60 in the product
    // below.
    const int tenths = residential ? 4 : 6;
    // A narrower road counts as 4 m; a width of 0 stays 0 and leads to a candidate of 0.
    if (width > 0 && width < 4) width = 4;

    Currency w, d;
    std::int64_t candidate = 0;
    try {
        w = Currency::fromDouble(width);
        d = SpecificRoadAddition(w, distance);
        // Cuts to a whole percentage. A residential zone with width 6 and distance 60 gives (6 +
        // 0.85) × 40 = 274.
        candidate = ((w + d) * Currency::fromInt(tenths * 10)).trunc().raw() / Currency::Scale;
    } catch (const std::exception&) {
        return "";
    }
    const std::string factor = residential ? "0.4" : "0.6";
    const std::string widthText = PRINT_V7::FormatPattern(width, "##0.0");
    const std::string widthPart =
        d.isZero() ? widthText + "m×" : "(" + widthText + "m+" + d.toString() + "m)×";
    std::string text;
    if (candidate != 0) {
        text = "(候補= " + PRINT_V7::FormatPattern(static_cast<double>(candidate), "####") + "％)" + zone + widthPart +
               factor + "×100";
    }
    // A lower designated ratio replaces the text built above and moves the computed value to its
    // end. With candidate 160, a designated 100 is shown as the candidate and the text ends with
    // 160; a designated 200 changes nothing.
    if (designated != 0 && designated < static_cast<double>(candidate)) {
        text = "(候補= " + PRINT_V7::FormatPattern(designated, "####") + "％)" + "指定容積率優先＜" + zone + widthPart +
               factor + "×100＝" + std::to_string(candidate);
    }
    return text;
}

double ApplyCorrectionRates(double value, double a, double b, double c) {
    if (value == 0) return 0;
    // The first and third rates divide and the second multiplies: 1000 with rates 80, 90 and 100
    // gives 1000 × 1.25 × 0.9 × 1 = 1125.
    const double fa = a == 0 ? 1.0 : 100.0 / a;
    const double fb = b == 0 ? 1.0 : b / 100.0;
    const double fc = c == 0 ? 1.0 : 100.0 / c;
    const double v = value * fa * fb * fc;
    // An overflowing product or a NaN input gives 0 and is not rounded.
    if (!std::isfinite(v)) return 0;
    return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 0);
}

}  // namespace KELMAR
