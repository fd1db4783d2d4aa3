#include "cases/published_ui/import_keys.h"
#include <string>
#include "cases/published_ui/published_fill.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_era.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pickers.h"

namespace cases::kouki_ui {

void TickAll(forms::Grid& grid, bool on) {
    for (int r = 1; r <= grid.MaxRows(); ++r) grid.SetText(1, r, on ? "1" : "0");
}

void TickRange(forms::Grid& grid, int from, int to) {
    if (from < 1 || to < from) return;
    for (int r = from; r <= to && r <= grid.MaxRows(); ++r) grid.SetText(1, r, "1");
}

void OpenCityList(forms::ListBox& list) {
    const int pref = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
    if (pref == 0) return;
    list.setSize(2500, 5000);
    masters::apply(KELMAR::FillMunicipalityList(pref), list);
}

void OpenEraList(forms::ListBox& list) {
    list.setSize(1000, 2000);
    KELMAR::FillMasterPicker(2, list);
    list.setVisible(true);
}

void TakeListChoice(const KeyPanel& p, int target, bool standardEra) {
    const int i = p.list.ListIndex();
    if (i < 0) return;
    const std::string item = p.list.List(i);
    p.list.setVisible(false);
    if (target == 0) {
        double code = 0;
        std::string name;
        cases::kouki::SplitCityItem(item, code, name);
        p.numbers[0].setValue(code);
        p.texts[0].setText(name);
        QvGlobal::FocusControl(p.form, p.numbers[1]);
    } else {
        const std::string era = KELMAR::TrimBlanks(item);
        if (const int offset = cases::kouki::EraOffset(era, standardEra)) {
            p.numbers[1].setValue(offset);
            p.texts[1].setText(era);
        }
        QvGlobal::FocusControl(p.form, p.numbers[2]);
    }
}

}  // namespace cases::kouki_ui
