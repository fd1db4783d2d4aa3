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
// The rate and the region name taken at the last Disp.
double HendoRitu();
std::string ChiikiName();

}  // namespace KAN_HENDO
