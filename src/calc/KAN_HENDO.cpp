#include "calc/KAN_HENDO.h"

#include <algorithm>

#include "core/common/kelmar_era.h"
#include "platform/forms/backend.h"

namespace KAN_HENDO {

bool Available() { return false; }

bool Disp(int, const std::string&, const std::string&) {
    throw forms::NumberedError(5, "月率変動率マスタはまだありません。");
}

double CaseMonths(const std::string& s, const std::string& e, const std::string& t, const std::string& v) {
    if (s.empty() || e.empty() || t.empty() || v.empty() || s > e) return 0;
    auto months = [](const std::string& from, const std::string& to) {
        return std::max(0.0, KELMAR::CountAdjustmentMonths(from, to));
    };
    if (s <= t && t <= v && v <= e) return months(t, v);
    if (s <= v && v <= e) return months(s, v);
    if (s <= t && t <= e) return months(t, e);
    if (t <= s && e <= v) return months(s, e);
    return 0;
}

double HendoRitu() { return 0; }
std::string ChiikiName() { return {}; }

}  // namespace KAN_HENDO
