/*
 * Hands a form's place to MduWnd and moves the form to the place MduWnd answers; both directions
 * build that place with placeOf and do nothing while ProgramFolder is empty.
 */
#include "core/filter/dialog_place.h"

#include "core/base/context.h"
#include "core/base/window_pos.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace core {

namespace {

MduWnd::FormPlace placeOf(const forms::Form& f) {
    MduWnd::FormPlace p;
    p.Name = f.name();
    // A negative left or top is handed on as 0.
    p.Left = f.left() < 0 ? 0 : f.left();
    p.Top = f.top() < 0 ? 0 : f.top();
    p.Width = f.width();
    p.Height = f.height();
    return p;
}

bool havePlaces() { return !folders().ProgramFolder.empty(); }

}  // namespace

void RestoreDialogPlace(forms::Form& form) {
    try {
        if (!havePlaces()) return;
        MduWnd::ScreenSize screen{static_cast<double>(forms::ui().screenWidthTwips()),
                                  static_cast<double>(forms::ui().screenHeightTwips())};
        profile::Placement p = MduWnd::RestoreWindowPos(placeOf(form), form.name(), false, screen);
        // Only the position is applied, not the size; an exception here or above is swallowed.
        form.setPosition(static_cast<int>(p.rect.left), static_cast<int>(p.rect.top));
    } catch (...) {
    }
}

void SaveDialogPlace(const forms::Form& form) {
    if (havePlaces() && form.hasPosition()) MduWnd::SaveWindowPos(placeOf(form), form.name());
}

}  // namespace core
