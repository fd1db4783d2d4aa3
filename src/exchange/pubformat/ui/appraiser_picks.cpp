#include "exchange/pubformat/ui/appraiser_picks.h"

#include <cstdio>
#include <string>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/pickers.h"
#include "platform/dao/val.h"
#include "platform/forms/forms.h"

namespace exchange::pubformat {

AppraiserPick ListPrefectures(forms::Form& form, forms::ListBox& list, const forms::NumberBox& prefecture) {
    list.setVisible(false);
    KELMAR::FillPickerList(list, masters::joinPath(core::folders().CaseMasterFolder, "MST_002.MDB"), 2, 8);
    const double def = dao::vbVal(KELMAR::ReadKelmarIni("KenCode", ""));
    if (prefecture.value() == 0 && def != 0 && def - 1 < list.ListCount()) {
        forms::Form::Loading loading(form);
        list.setListIndex(static_cast<int>(def) - 1);
    }
    list.setVisible(list.ListCount() > 0);
    return AppraiserPick::Prefecture;
}

AppraiserPick ListAppraisers(forms::ListBox& list, const forms::NumberBox& prefecture) {
    list.setVisible(false);
    char file[32];
    std::snprintf(file, sizeof file, "MST_004_%02d.MDB", static_cast<int>(prefecture.value()));
    KELMAR::FillPickerList(list, masters::joinPath(core::folders().CaseMasterFolder, file), 0, 20);
    list.setVisible(list.ListCount() > 0);
    return AppraiserPick::Name;
}

void TakeAppraiserPick(const forms::Form& form, forms::ListBox& list, AppraiserPick serves,
                       forms::NumberBox& prefecture, forms::TextBox& name) {
    if (form.isLoading()) return;
    const std::string entry = list.text();
    if (entry.empty()) return;
    if (serves == AppraiserPick::Prefecture) {
        prefecture.setValue(dao::vbVal(entry.size() >= 5 ? entry.substr(entry.size() - 5) : entry));
        list.setVisible(false);
        name.setFocus();
    } else if (serves == AppraiserPick::Name) {
        std::string text = QvGlobal::MidSjisBytes(entry, 1, 20);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        name.setText(text);
        list.setVisible(false);
    }
}

}  // namespace exchange::pubformat
