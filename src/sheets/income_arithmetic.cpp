#include "sheets/income_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"

namespace sheets {

namespace income_math {

// A result that is no finite number (an overflow) counts as 0 rather than keeping the box's former,
// now stale value.
double finite(double x) { return std::isfinite(x) ? x : 0.0; }
double H(double x) { return CALCLIB::RoundByMode(finite(x), CALCLIB::ModeHalfUp, 0); }
double H1(double x) { return CALCLIB::RoundByMode(finite(x), CALCLIB::ModeHalfUp, -1); }
double S3(double x) { return CALCLIB::RoundByMode(finite(x), CALCLIB::ModeThreeFigures, 0); }
double bySettings(double x, std::int16_t item) { return finite(CALCLIB::RoundBySettings(finite(x), item, 0)); }
// A denominator correction (事情, 標準化, 地域): 100 over the box; a box of 0 is neutral.
double d(double x) { return x == 0 ? 1.0 : 100.0 / x; }
// A numerator correction (時点): the box over 100; 0 is neutral.
double u(double x) { return x == 0 ? 1.0 : x / 100.0; }

// The direct-method chain shared by both pages: 純収益, the part left to the land or leasehold, and
// that part after the vacancy factor α in total and per ㎡. α is the user's own figure and stays as
// typed when the part left is negative.
template <std::size_t N>
void directChain(std::array<double, N>& n, double area) {
    n[4] = H(n[2] - n[3]);
    n[6] = H(n[4] - n[5]);
    if (n[6] >= 0) {
        n[8] = H(n[6] * n[7]);
        n[9] = area == 0 ? 0.0 : H(n[8] / area);
    } else {
        n[8] = n[9] = 0;
    }
}

}  // namespace income_math

bool KEISAN_SO_04_1(IncomeNumbers& v, IncomeMethod method, bool taxOfficeMode) {
    using namespace income_math;
    if (taxOfficeMode) return false;
    auto& n = v.n;
    directChain(n, v.area);
    n[13] = H(n[11] * n[12]);
    n[18] = H(n[13] * d(n[14]) * u(n[15]) * d(n[16]) * d(n[17]));
    n[21] = H1(n[19] - n[20]);
    switch (method) {
    case IncomeMethod::Direct:
        if (n[21] == 0 || v.area == 0) {
            n[22] = n[23] = 0;
        } else {
            n[23] = bySettings(n[8] / (n[21] / 100.0), 6);
            n[22] = bySettings(n[23] / v.area, 4);
        }
        break;
    case IncomeMethod::Indirect:
        n[22] = n[21] == 0 ? 0.0 : S3(n[18] / (n[21] / 100.0));
        break;
    case IncomeMethod::NotComputable:
        n[22] = n[23] = 0;
        break;
    case IncomeMethod::None:
        break;
    }
    return true;
}

std::optional<double> KEISAN_SO_04_2(IncomeNumbers& v) {
    using namespace income_math;
    auto& n = v.n;
    n[13] = H(n[11] * n[12]);
    const double corrected = H(n[13] * d(n[14]) * u(n[15]) * d(n[16]));
    if (corrected == 0 || n[18] == 0) return std::nullopt;
    return H1(corrected / n[18] * 100.0);
}

bool KEISAN_SO_12_1(ResidualNumbers& v, IncomeMethod method, bool taxOfficeMode) {
    using namespace income_math;
    if (taxOfficeMode) return false;
    auto& n = v.n;
    directChain(n, v.area);
    n[13] = H(n[11] * n[12]);
    n[20] = H(n[13] * d(n[14]) * u(n[15]) * d(n[16]) * d(n[17]) * d(n[18]) * d(n[19]));
    n[23] = H1(n[21] - n[22]);
    switch (method) {
    case IncomeMethod::Direct:
        if (n[23] != 0 && v.area != 0) {
            n[25] = bySettings(n[8] / (n[23] / 100.0), 6);
            n[24] = bySettings(n[25] / v.area, 4);
        } else {
            n[24] = n[25] = 0;
        }
        break;
    case IncomeMethod::NotComputable:
        n[24] = n[25] = 0;
        break;
    case IncomeMethod::Indirect:
    case IncomeMethod::None:
        // The leasehold price stays as the user entered it.
        break;
    }
    return true;
}

std::optional<double> KEISAN_SO_12_2(ResidualNumbers& v) {
    using namespace income_math;
    auto& n = v.n;
    n[13] = H(n[11] * n[12]);
    // The a地域条件 box is the one being solved for, so it takes no part.
    const double corrected = H(n[13] * d(n[14]) * u(n[15]) * d(n[16]) * d(n[17]) * d(n[19]));
    if (corrected == 0 || n[20] == 0) return std::nullopt;
    return H1(corrected / n[20] * 100.0);
}

std::string impliedFactorCaption(double factor) {
    using namespace income_math;
    return "地域格差＝" + PRINT_V7::FormatPattern(factor, "##0.0");
}

namespace {

double factoryFinite(double x) { return std::isfinite(x) ? x : 0.0; }
double factoryWhole(double x) { return CALCLIB::RoundByMode(factoryFinite(x), CALCLIB::ModeHalfUp, 0); }
double factoryDown(double x) { return x == 0 ? 1.0 : 100.0 / x; }
double factoryUp(double x) { return x == 0 ? 1.0 : x / 100.0; }

// Where a large-factory direct chain keeps its figures (SO_18 freehold, SO_27 leasehold).
struct FactoryChain {
    int gross, costs, net, building, land, alpha, adjusted, r, g, rate, total, unit;
};
constexpr FactoryChain kFreeholdChain{4, 5, 6, 7, 8, 20, 21, 22, 23, 18, 24, 19};
constexpr FactoryChain kLeaseholdChain{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 11};

// 純収益, the land's share, the α-corrected income (0 for a negative share, α kept as typed), ｒ − ｇ.
void factoryChainIncome(double* n, const FactoryChain& c) {
    n[c.net] = factoryWhole(n[c.gross] - n[c.costs]);
    n[c.land] = factoryWhole(n[c.net] - n[c.building]);
    if (n[c.land] >= 0) {
        n[c.adjusted] = factoryWhole(n[c.land] * n[c.alpha]);
    } else {
        n[c.adjusted] = 0;
    }
    n[c.rate] = CALCLIB::RoundByMode(factoryFinite(n[c.r] - n[c.g]), CALCLIB::ModeHalfUp, -1);
}

// The direct method's total (kind 12) and price per ㎡ (kind 10) of the large-factory column; 0 for a
// rate or an area of 0.
void factoryChainPrice(double* n, const FactoryChain& c, double area) {
    if (n[c.rate] == 0 || area == 0) {
        n[c.total] = 0;
        n[c.unit] = 0;
        return;
    }
    n[c.total] = factoryFinite(CALCLIB::RoundBySettings(factoryFinite(n[c.adjusted] / (n[c.rate] / 100.0)), 12, 1));
    n[c.unit] = factoryFinite(CALCLIB::RoundBySettings(factoryFinite(n[c.total] / area), 10, 1));
}

}  // namespace

bool KEISAN_SO_18_1(FactoryIncomeNumbers& v, IncomeMethod method, bool taxOfficeMode) {
    if (taxOfficeMode) return false;
    auto& n = v.n;
    factoryChainIncome(n.data(), kFreeholdChain);
    n[15] = factoryWhole(n[11] * factoryDown(n[12]) * factoryUp(n[13]) * factoryDown(n[14]));
    n[17] = factoryWhole(n[15] * factoryDown(n[16]));
    switch (method) {
    case IncomeMethod::Direct: factoryChainPrice(n.data(), kFreeholdChain, v.area); break;
    case IncomeMethod::Indirect:
        n[19] = n[18] == 0 ? 0.0
                           : CALCLIB::RoundByMode(factoryFinite(n[17] / (n[18] / 100.0)), CALCLIB::ModeThreeFigures, 0);
        break;
    case IncomeMethod::NotComputable:
        n[24] = 0;
        n[19] = 0;
        break;
    case IncomeMethod::None:
        break;
    }
    return true;
}

std::optional<double> KEISAN_SO_18_2(const FactoryIncomeNumbers& v) {
    if (v.n[15] == 0 || v.n[17] == 0) return std::nullopt;
    return CALCLIB::RoundByMode(factoryFinite(v.n[15] / v.n[17] * 100), CALCLIB::ModeHalfUp, -1);
}

bool KEISAN_SO_27_1(FactoryResidualNumbers& v, IncomeMethod method, bool taxOfficeMode) {
    if (taxOfficeMode) return false;
    auto& n = v.n;
    factoryChainIncome(n.data(), kLeaseholdChain);
    if (method == IncomeMethod::Direct) {
        factoryChainPrice(n.data(), kLeaseholdChain, v.area);
    } else if (method == IncomeMethod::NotComputable) {
        n[22] = 0;
        n[11] = 0;
    }
    return true;
}

}  // namespace sheets
