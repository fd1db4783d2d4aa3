#include "core/base/window_pos.h"

#include "core/base/context.h"

namespace MduWnd {

std::string WindowPosIniPath() {
    std::string f = core::folders().ProgramFolder;
    if (f.empty() || f.back() != '/') f += '/';
    return f + "WindowPos.ini";
}

void SaveWindowPos(const FormPlace& form, const std::string& name) {
    try {
        profile::saveWindowPlacement(WindowPosIniPath(), name.empty() ? form.Name : name,
                                     {form.Left, form.Top, form.Width, form.Height}, form.Sizable, form.WindowState);
    } catch (...) {
    }
}

profile::Placement RestoreWindowPos(const FormPlace& form, const std::string& name, bool useSavedSize,
                                    const ScreenSize& screen, double minWidth, double minHeight, double maxWidth,
                                    double maxHeight) {
    profile::PlacementRequest r;
    r.current = {form.Left, form.Top, form.Width, form.Height};
    r.sizable = form.Sizable;
    r.useSavedSize = useSavedSize;
    r.minWidth = minWidth;
    r.minHeight = minHeight;
    r.maxWidth = maxWidth;
    r.maxHeight = maxHeight;
    r.screenWidth = screen.Width;
    r.screenHeight = screen.Height;
    try {
        return profile::restoreWindowPlacement(WindowPosIniPath(), name.empty() ? form.Name : name, r);
    } catch (...) {
        return profile::computePlacement({}, r);
    }
}

}  // namespace MduWnd
