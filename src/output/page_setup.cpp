#include "output/page_setup.h"

#include <cctype>
#include <cfenv>
#include <cmath>

namespace MduPrint_V7 {

long RoundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    // A cast out of range is undefined: settings text such as "1e300" clamps instead.
    if (std::isnan(r)) return 0;
    if (r >= 9.2e18) return 9200000000000000000L;
    if (r <= -9.2e18) return -9200000000000000000L;
    return long(r);
}

int PaperCodeOf(const std::string& paperName) {
    if (paperName == "A3") return 8;
    if (paperName == "A5") return 11;
    if (paperName == "B4") return 12;
    if (paperName == "B5") return 13;
    return 9;
}

int CorrectedScale(int scale, const std::string& paperOverride, int templatePaperCode, const std::string& paperName) {
    double s = (scale < 50 || scale > 400) ? 100 : scale;
    // Without an override the enlargement is that of an A4 layout; a B4 or A3 template printed on the
    // paper it was laid out for keeps its size (and follows the same ratios as an override otherwise).
    if (paperOverride.empty() && templatePaperCode != 8 && templatePaperCode != 12) {
        if (paperName == "B4") s *= 1.22;
        else if (paperName == "A3") s *= 1.41;
    } else if (templatePaperCode == 8) {
        if (paperName == "B4") s *= 0.86;
        else if (paperName == "A4") s *= 0.7;
    } else if (templatePaperCode == 9) {
        if (paperName == "B4") s *= 1.22;
        else if (paperName == "A3") s *= 1.41;
    } else if (templatePaperCode == 12) {
        if (paperName == "A4") s /= 1.22;
        else if (paperName == "A3") s *= 1.41 / 1.22;
    }
    return int(RoundHalfEven(s));
}

bool KeepsBaseOffsets(const std::string& templatePath) {
    if (templatePath.size() < 12) return false;
    std::string tail = templatePath.substr(templatePath.size() - 12);
    for (auto& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
    return tail == "CRD_S5_1.CRF" || tail == "CRD_S5_2.CRF" || tail == "CRD_S5_3.CRF" || tail == "CRD_S5_4.CRF";
}

PageOffset PageOffsets(long baseX, long baseY, double shiftX, double shiftY, int duplex, bool landscape,
                       int duplexKind, long pageNumber) {
    const long x0 = RoundHalfEven(baseX + shiftX * 100);
    const long y0 = RoundHalfEven(baseY + shiftY * 100);
    if (duplex != 1) return {x0, y0};
    const bool even = pageNumber % 2 == 0;
    if (!landscape) {
        if (!even) return {x0, y0};
        return {RoundHalfEven(-baseX - shiftX * 100 - 1100), y0};
    }
    const long y = RoundHalfEven(shiftY * 100);
    if (duplexKind == 1 && even) return {RoundHalfEven(-baseX - shiftX * 100 - 700), y};
    return {x0, y};
}

int PrinterDuplex(int duplex, int duplexKind) {
    if (duplex != 1) return 1;
    return duplexKind == 1 ? 3 : 2;
}

int PageStyleOfPen(int style) {
    switch (style) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    case 4: return 5;
    default: return style;
    }
}

}  // namespace MduPrint_V7
