// KAN_HENDO: the monthly change-rate master (月率変動率マスタ). Each region is one profile file
// "KAN_HENDO_<pp><ccc><地域名>.ini" in the valuation file's folder holding its consecutive periods
// and their monthly rates. Mode 0 keeps the regions (main menu), mode 1 also shows a case period
// and offers the month-weighted average rate to the card that opened it. The window is
// KAN_HENDO::Window (KAN_HENDO_window.h); the callers only need these functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// The average monthly rate: total rate ÷ months, half away from zero to two decimals; 0 for 0 months.
double AverageRate(double totalRate, double months);
// The periods of a new region, newest first: from `end` back to `start` ("yyyy/mm/dd") by the
// interval (0 one year, 1 half year, 2 quarter, 3 one month); the oldest period starts at `start`.
// Empty when either date is empty or unreadable.
std::vector<std::pair<std::string, std::string>> FillPeriods(const std::string& start, const std::string& end,
                                                               int interval);

}  // namespace KAN_HENDO
