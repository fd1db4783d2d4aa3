// List, combo and focus helpers of QvGlobal and KELMAR over the forms layer's controls.
#pragma once

#include <string>

namespace forms {
class Control;
class Form;
class ListControl;
}  // namespace forms

namespace QvGlobal {

// Empty text: the selection is cleared. Otherwise the selection is cleared and the first item
// whose item data equals the text's number is chosen ("03" chooses item data 3).
void SelectComboItemData(forms::ListControl& combo, const std::string& text);
// Clears the selection, then chooses the first item whose text equals the text exactly.
void SelectComboText(forms::ListControl& combo, const std::string& text);
// The chosen item's text, or the empty text.
std::string SelectedListText(const forms::ListControl& list);
// The chosen item's item data, or 0.
long SelectedItemData(const forms::ListControl& list);
// "上へ" (0), "下へ" (1) / "現在の列" (0), "全体" (1); errors ignored.
void FillSearchDirectionList(forms::ListControl& combo);
void FillSearchRangeList(forms::ListControl& combo);
// Focus to the form, then to the control; each step ignores its error.
void FocusControl(forms::Form& form, forms::Control& control);
// Sends Alt+Down to the control that has the focus (a combo box opens its list) and lets the
// keys be processed; nothing when no field has the focus.
void DropDownList();

}  // namespace QvGlobal

namespace KELMAR {
// Unloads the form and clears any error.
void UnloadQuietly(forms::Form& form);
}  // namespace KELMAR
