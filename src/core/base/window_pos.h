// Window positions in "WindowPos.ini" of the program folder (module MduWnd). The forms layer
// describes its window with FormPlace and applies the returned placement; sizes are twips.
#pragma once

#include "platform/profile/window_placement.h"

#include <string>

namespace forms {
class Form;
}

namespace MduWnd {

struct FormPlace {
    std::string Name;        // the form's name: the section when the caller passes none
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Sizable = false;    // border style 2
    int WindowState = 0;     // 0 normal, 1 minimized, 2 maximized
};

struct ScreenSize {
    double Width = 0, Height = 0;  // usable screen in twips
};

std::string WindowPosIniPath();

// Never raises: a window's place is a convenience, and a failed write only loses it.
void SaveWindowPos(const FormPlace& form, const std::string& name);

profile::Placement RestoreWindowPos(const FormPlace& form, const std::string& name, bool useSavedSize,
                                    const ScreenSize& screen, double minWidth = 0, double minHeight = 0,
                                    double maxWidth = 0, double maxHeight = 0);

// A form's own place under its name: restored when it loads, saved when it unloads. Sizable
// forms keep their size too. Without a program folder (tools, tests that set none) there is
// no WindowPos.ini and nothing happens; a form never placed on screen saves nothing.
void RestoreWindowPos(forms::Form& form, bool sizable = false);
void SaveWindowPos(const forms::Form& form, bool sizable = false);

}  // namespace MduWnd
