#include "platform/profile/window_placement.h"

#include "platform/profile/ini_file.h"

#include <charconv>
#include <cmath>

namespace profile {
namespace {

std::string singleText(double v) {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, r.ptr);
}

// Whole twips, halves to even: the positions stored in "WindowPos.ini" come back where they were.
double whole(const std::string& s) { return std::nearbyint(leadingNumber(s)); }

// Size limits of a window: a minimum replaces a width at or below it, a maximum replaces a width at
// or above it.
double limit(double size, double screen, double minimum, double maximum) {
    double v = size < screen ? size : screen;
    if (minimum > 0 && minimum >= v) v = minimum;
    if (maximum > 0 && v >= maximum) v = maximum;
    return v;
}

}  // namespace

bool saveWindowPlacement(const std::string& file, std::string_view section, const WindowRect& rect, bool sizable,
                         int state) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    doc.set(section, "FormTop", singleText(rect.top));
    doc.set(section, "FormLeft", singleText(rect.left));
    if (sizable) {
        doc.set(section, "FormWidth", singleText(rect.width));
        doc.set(section, "FormHeight", singleText(rect.height));
    }
    doc.set(section, "FormState", std::to_string(state));
    // lets go: a window's place written into its settings file as it stands (its other keys kept): an edit of values
    return doc.save(file);
}

SavedWindow readSavedWindow(const std::string& file, std::string_view section) {
    SavedWindow s;
    s.top = readString(file, section, "FormTop");
    s.left = readString(file, section, "FormLeft");
    s.width = readString(file, section, "FormWidth");
    s.height = readString(file, section, "FormHeight");
    s.state = readString(file, section, "FormState");
    return s;
}

Placement computePlacement(const SavedWindow& saved, const PlacementRequest& r) {
    Placement p;
    p.rect = r.current;
    const int state = static_cast<int>(whole(saved.state));
    const bool noSavedPlace = saved.top.empty();

    double w = r.current.width, h = r.current.height;
    if (r.sizable && r.useSavedSize && !noSavedPlace) {
        double sw = leadingNumber(saved.width), sh = leadingNumber(saved.height);
        if (!(sw == 0 && sh == 0)) {
            w = sw;
            h = sh;
        }
    }

    if (state == kWindowNormal) {
        // The vertical centring uses the window's current height, so a window first opened at its
        // designed size sits centred whatever size is stored.
        p.rect.top = h < r.screenHeight ? (noSavedPlace ? (r.screenHeight - r.current.height) / 2 : whole(saved.top)) : 0;
        p.rect.left = w < r.screenWidth ? (noSavedPlace ? (r.screenWidth - w) / 2 : whole(saved.left)) : 0;
        p.rect.width = limit(w, r.screenWidth, r.minWidth, r.maxWidth);
        p.rect.height = limit(h, r.screenHeight, r.minHeight, r.maxHeight);
    } else if (state == kWindowMinimized) {
        p.rect.left = 0;
        p.rect.top = 0;
    }
    p.maximized = state == kWindowMaximized;
    return p;
}

Placement restoreWindowPlacement(const std::string& file, std::string_view section, const PlacementRequest& request) {
    return computePlacement(readSavedWindow(file, section), request);
}

}  // namespace profile
