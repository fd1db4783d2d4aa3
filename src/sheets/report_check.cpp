#include "sheets/report_check.h"

namespace sheets {

namespace {
ReportCheck& installedReportCheck() {
    static ReportCheck check;
    return check;
}
}  // namespace

void SetReportCheck(ReportCheck check) { installedReportCheck() = std::move(check); }

void RunReportCheck(forms::Form& page, const std::string& standardLandNumber) {
    if (const auto& check = installedReportCheck(); check && !standardLandNumber.empty()) check(page, standardLandNumber);
}

}  // namespace sheets
