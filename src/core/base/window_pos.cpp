#include "core/base/window_pos.h"

#include <cstdlib>

#include "core/base/context.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/text/whole_number.h"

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

namespace {

FormPlace placeOf(const forms::Form& f, bool sizable) {
    FormPlace p;
    p.Name = f.name();
    p.Left = f.left() < 0 ? 0 : f.left();
    p.Top = f.top() < 0 ? 0 : f.top();
    p.Width = f.width();
    p.Height = f.height();
    // A document window keeps its size and maximised state with its place; a fixed dialog its
    // place only, unless the caller says it is sizable.
    p.Sizable = sizable || !f.isDialog();
    p.WindowState = f.windowState() == 2 ? 2 : 0;
    return p;
}

bool havePlaces() { return !core::folders().ProgramFolder.empty(); }

bool nothingKept(const std::string& name) {
    try {
        return profile::readSavedWindow(WindowPosIniPath(), name).top.empty();
    } catch (...) {
        return true;
    }
}

}  // namespace

void RestoreWindowPos(forms::Form& form, bool sizable) {
    if (!havePlaces()) return;
    const ScreenSize screen{static_cast<double>(forms::ui().screenWidthTwips()),
                            static_cast<double>(forms::ui().screenHeightTwips())};
    const FormPlace place = placeOf(form, sizable);
    // Nothing kept and no size of its own (the window is as large as its content): centred by its
    // size of 0, its corner would stand at the middle of the screen. It is left without a place,
    // and the screen centres it on the window it is opened from.
    if ((form.width() <= 0 || form.height() <= 0) && nothingKept(form.name())) return;
    const profile::Placement p = RestoreWindowPos(place, form.name(), place.Sizable, screen);
    form.setPosition(static_cast<int>(p.rect.left), static_cast<int>(p.rect.top));
    if (place.Sizable && p.rect.width > 0 && p.rect.height > 0)
        form.setSize(static_cast<int>(p.rect.width), static_cast<int>(p.rect.height));
    if (p.maximized && !form.isDialog()) {
        // Maximised again, with the size it had before for when it is restored.
        if (place.Sizable) {
            try {
                const profile::SavedWindow saved = profile::readSavedWindow(WindowPosIniPath(), form.name());
                const int w = text::leadingWholeNumber<int>(saved.width).value_or(0), h = text::leadingWholeNumber<int>(saved.height).value_or(0);
                if (w > 0 && h > 0) form.setSize(w, h);
            } catch (...) {
            }
        }
        form.setWindowState(2);
    }
}

void SaveWindowPos(const forms::Form& form, bool sizable) {
    if (havePlaces() && form.hasPosition()) SaveWindowPos(placeOf(form, sizable), form.name());
}

}  // namespace MduWnd
