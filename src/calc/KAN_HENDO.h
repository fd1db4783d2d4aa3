// KAN_HENDO: the monthly change-rate master (月率変動率マスタ) of the comparison and rate tables.
// Only its entry point is here: the screen itself is not built yet, so Available() is false, the
// commands that open it stay disabled, and Disp refuses with an error rather than pretend a result.
#pragma once

#include <string>

namespace KAN_HENDO {

// True once the master can be shown.
bool Available();

// Shows the master modally: mode 0 maintenance, 1 pick a rate for a card; the region JIS code
// (prefecture "00" + municipality "000") and the region name to start on. True when a rate was taken.
bool Disp(int mode, const std::string& jisCode, const std::string& regionName);
// Months of one rate period (start s, end e) that lie inside the case period (transaction t,
// valuation v); dates as "yyyy/mm/dd", empty when absent, months counted by
// KELMAR::CountAdjustmentMonths. 0 unless all four are present. A period whose start is after its end
// (row 1 after a load with a valuation date before the table) lies in no case period: 0. Otherwise
// t and v both inside the period: t to v; v inside: s to v; t inside: t to e; the period inside the
// case period: s to e; else 0. Never below 0, so a case period that overlaps no period counts 0
// months everywhere and the average rate is 0.
double CaseMonths(const std::string& s, const std::string& e, const std::string& t, const std::string& v);

// The rate and the region name taken at the last Disp.
double HendoRitu();
std::string ChiikiName();

}  // namespace KAN_HENDO
