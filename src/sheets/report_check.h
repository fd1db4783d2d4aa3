// The pre-print check a page runs when it loads a land (the decision pages SO_06 and SO_08), so the
// earlier pages' stored results they read are up to date. The check chain lives above the sheets and
// installs itself here; without one installed nothing runs.
#pragma once

#include <functional>
#include <string>

namespace forms { class Form; }

namespace sheets {

using ReportCheck = std::function<void(forms::Form& page, const std::string& standardLandNumber)>;
void SetReportCheck(ReportCheck check);
void RunReportCheck(forms::Form& page, const std::string& standardLandNumber);

}  // namespace sheets
