// The pick-list fills put into a screen's own list box.
#include "masters/pickers.h"
#include "masters/pick_rows.h"
#include "platform/forms/controls.h"

namespace masters {

void apply(const PickerFill& fill, forms::ListBox& list) {
    list.Clear();
    if (fill.backColor != -1) list.setBackColor(fill.backColor);
    bool any = false;
    for (const auto& r : fill.rows) {
        list.AddItem(r);
        any = any || !trimBlanks(r).empty();
    }
    // An empty list (a master with no rows yet) is not shown: it would only cover the screen.
    list.setVisible(fill.visible && any);
}

}  // namespace masters

namespace KELMAR {

void FillMasterPicker(int number, forms::ListBox& list, const std::string& path) {
    masters::apply(FillMasterPicker(number, path), list);
}

void FillPickerList(forms::ListBox& list, const std::string& masterPath, int listKind, int textLength,
                    const masters::CaseSource& source) {
    masters::apply(FillPickerList(masterPath, listKind, textLength, source), list);
}

}  // namespace KELMAR
