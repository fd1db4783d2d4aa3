/*
 * Matches a trimmed text against the group names and turns the running lot product into a
 * percentage.
 */
#include "masters/factor_groups.h"

#include <cmath>

#include "core/common/calclib.h"
#include "masters/pick_rows.h"

namespace masters {

int FactorGroupOf(std::string_view text) {
    const std::string t = trimBlanks(text);
    for (int g = 0; g < kFactorGroupCount; ++g)
        if (t == kFactorGroups[g]) return g;
    return -1;
}

double LotProduct::total() const {
    if (!seen_ || (afterZero_ == AfterZero::Restarts && product_ == 0)) return 0;
    auto tenth = [](double v) { return CALCLIB::RoundByMode(std::isfinite(v) ? v : 0, CALCLIB::ModeHalfUp, -1); };
    // Lines of 10 and -5 give 1.1 * 0.95 = 1.045, so 104.5 and then 4.5.
    return tenth(tenth(product_ * 100) - 100);
}

}  // namespace masters
