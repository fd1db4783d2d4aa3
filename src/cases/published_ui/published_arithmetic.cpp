/*
 * Combines correction percentages around a base of 100 and applies the totals to a price, keeping
 * no state between calls.
 */
#include "cases/published_ui/published_arithmetic.h"

#include "core/common/calclib.h"

namespace SO_KEISAN {

double PublishedTotal(const std::string& rule, const std::vector<double>& rows) {
    if (rule == "和") {
        double t = 100;
        for (double v : rows) t += v;
        return t;
    }
    if (rule != "積整" && rule != "積小") return 0;
    double t = 100;
    // Rows 2.5 and -1.0 give 100 × 1.025 × 0.99 = 101.475, which rounds to 101 under "積整" and
    // 101.5 under "積小".
    for (double v : rows)
        if (v != 0) t = (1 + v / 100) * t;
    return CALCLIB::RoundByMode(t, CALCLIB::ModeHalfUp, rule == "積整" ? 0 : -1);
}

double PublishedPrice(double price, double timeTotal, double individualTotal) {
    const double timeFactor = timeTotal == 0 ? 1 : timeTotal / 100;
    // The individual total divides: a total of 125 gives the factor 0.8, so 100000 becomes 80000.
    const double individualFactor = individualTotal == 0 ? 1 : 100 / individualTotal;
    return CALCLIB::RoundByMode(price * timeFactor * individualFactor, CALCLIB::ModeHalfUp, 0);
}

std::array<std::string, 2> PublishedRuleWords(const std::array<double, 6>& slots, std::array<std::string, 2> current) {
    static const char* const words[] = {"和", "積整", "積小"};
    for (int total = 0; total < 2; ++total)
        for (int i = 0; i < 3; ++i)
            if (slots[static_cast<std::size_t>(total * 3 + i)] == 1) current[static_cast<std::size_t>(total)] = words[i];
    return current;
}

}  // namespace SO_KEISAN
