/*
 * Accepts survey sheet names by exact form, so "SO_H5" passes but "SO_H6" and "SO_H10" do not, and
 * reads a calling form's land number.
 */
#include "store/ui/land_list_host.h"

#include "platform/forms/form.h"
#include "platform/forms/controls.h"

namespace SOU_SOUZO {

bool IsSurveySheetName(const std::string& name) {
    return name.size() == 5 && name.rfind("SO_H", 0) == 0 && name[4] >= '1' && name[4] <= '5';
}

std::string CallerLandNumber(forms::Form* caller) {
    if (!caller) return {};
    if (auto* box = dynamic_cast<forms::TextBox*>(caller->find("ImText1", 0))) return box->text();
    return {};
}

}  // namespace SOU_SOUZO
