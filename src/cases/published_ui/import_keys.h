// The key panel the two import dialogs share: municipality, era and year boxes, their pick list and
// the tick column of the point list.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace cases::kouki_ui {

struct KeyPanel {
    forms::Form& form;
    forms::ControlArray<forms::NumberBox>& numbers;  // 0 city, 1 era offset, 2 era year
    forms::ControlArray<forms::TextBox>& texts;      // 0 city name, 1 era name
    forms::ListBox& list;
};

void TickAll(forms::Grid& grid, bool on);
// Ticks the rows from..to (a Shift range); nothing when the range is empty.
void TickRange(forms::Grid& grid, int from, int to);
void OpenCityList(forms::ListBox& list);
void OpenEraList(forms::ListBox& list);
// Puts the picked municipality (target 0) or era (target 1) into the key boxes and moves on.
void TakeListChoice(const KeyPanel& panel, int target, bool standardEra);

}  // namespace cases::kouki_ui
