/*
 * Restores, saves and centres form positions in twips, passing a snapshot of the form to MduWnd
 * and applying the rectangle it returns.
 */
#include "output/window_place.h"

#include "core/base/context.h"
#include "core/base/window_pos.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace output_detail {

namespace {

MduWnd::FormPlace placeOf(const forms::Form& f, bool sizable) {
    MduWnd::FormPlace p;
    p.Name = f.name();
    // Negative coordinates become 0, so a form at -120 is recorded at the screen edge.
    p.Left = f.left() < 0 ? 0 : f.left();
    p.Top = f.top() < 0 ? 0 : f.top();
    p.Width = f.width();
    p.Height = f.height();
    p.Sizable = sizable;
    return p;
}

bool havePlaces() { return !core::folders().ProgramFolder.empty(); }

}  // namespace

void RestorePlace(forms::Form& f, bool sizable) {
    if (!havePlaces()) return;
    const MduWnd::ScreenSize screen{double(forms::ui().screenWidthTwips()), double(forms::ui().screenHeightTwips())};
    const auto p = MduWnd::RestoreWindowPos(placeOf(f, sizable), f.name(), sizable, screen);
    f.setPosition(int(p.rect.left), int(p.rect.top));
    // A fixed-size form, or a stored size that is not positive, keeps its current size.
    if (sizable && p.rect.width > 0 && p.rect.height > 0) f.setSize(int(p.rect.width), int(p.rect.height));
}

void SavePlace(const forms::Form& f, bool sizable) {
    // A form that has no position yet is not saved.
    if (havePlaces() && f.hasPosition()) MduWnd::SaveWindowPos(placeOf(f, sizable), f.name());
}

void CentrePlace(forms::Form& f) {
    const int w = forms::ui().screenWidthTwips(), h = forms::ui().screenHeightTwips();
    // A 7800 wide form on a 19200 wide screen starts at 5700; one larger than the screen starts at
    // 0.
    f.setPosition(std::max(0, (w - f.width()) / 2), std::max(0, (h - f.height()) / 2));
}

}  // namespace output_detail
