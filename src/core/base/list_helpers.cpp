/*
 * Reads and sets the selection of list controls by text or by item data, and moves the focus or
 * sends keys to controls. A list index of -1 means that nothing is chosen. The selecting functions
 * clear the choice first, so a search without a match leaves the list unselected. Most calls that
 * may fail on a form or control swallow the error, since their callers get no result to test.
 */
#include "core/base/list_helpers.h"

#include "core/base/general.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/profile/ini_file.h"

namespace QvGlobal {

namespace {
void fill(forms::ListControl& combo, const std::vector<std::pair<std::string, int>>& items) {
    // An error part-way leaves the items added so far.
    try {
        combo.Clear();
        for (const auto& [text, data] : items) combo.AddItem(text, data, -1);
    } catch (...) {
    }
}
}  // namespace

void SelectComboItemData(forms::ListControl& combo, const std::string& text) {
    combo.setListIndex(-1);
    if (text.empty()) return;
    int i = combo.findItemData(static_cast<long>(profile::leadingInt(text)));
    if (i >= 0) combo.setListIndex(i);
}

void SelectComboText(forms::ListControl& combo, const std::string& text) {
    combo.setListIndex(-1);
    for (int i = 0; i < combo.ListCount(); ++i) {
        if (combo.List(i) == text) {
            combo.setListIndex(i);
            return;
        }
    }
}

std::string SelectedListText(const forms::ListControl& list) {
    int i = list.ListIndex();
    // The upper bound is tested as well, so an index past the end counts as no choice.
    return i >= 0 && i < list.ListCount() ? list.List(i) : std::string();
}

long SelectedItemData(const forms::ListControl& list) {
    int i = list.ListIndex();
    // 0 is also the item data of real entries such as "上へ", so a caller that must tell them apart
    // has to look at ListIndex.
    return i >= 0 && i < list.ListCount() ? list.ItemData(i) : 0;
}

void FillSearchDirectionList(forms::ListControl& combo) { fill(combo, SearchDirectionItems()); }
void FillSearchRangeList(forms::ListControl& combo) { fill(combo, SearchRangeItems()); }

void FocusControl(forms::Form& form, forms::Control& control) {
    // Two separate tries: a form that cannot be activated does not keep the control from getting
    // the focus.
    try {
        form.activate();
    } catch (...) {
    }
    try {
        control.setFocus();
    } catch (...) {
    }
}

void DropDownList() {
    forms::Form* form = forms::activeForm();
    forms::Control* target = form ? form->activeControl() : nullptr;
    if (!target) return;
    try {
        // Only the error for a user action that is not possible is caught here; others go on to
        // the caller.
        target->pressKey(forms::vbKeyDown, forms::vbAltMask);
    } catch (const forms::UserActionError&) {
        // The field went away meanwhile (disabled or hidden): the keys go nowhere.
    }
    forms::DoEvents();
}

}  // namespace QvGlobal

namespace KELMAR {
void UnloadQuietly(forms::Form& form) {
    try {
        form.Unload();
    } catch (...) {
    }
}
}  // namespace KELMAR
