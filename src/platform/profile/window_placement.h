// Window positions and sizes kept in a profile file, one section per window, and the placement
// rule applied when a window opens again: keys "FormTop", "FormLeft", "FormWidth", "FormHeight"
// (twips, single-precision decimal text) and "FormState" (0 normal, 1 minimized, 2 maximized).
// Qt-free: the caller passes the usable screen size and applies the result to its window.
#pragma once

#include <string>
#include <string_view>

namespace profile {

enum WindowStateValue : int { kWindowNormal = 0, kWindowMinimized = 1, kWindowMaximized = 2 };

struct WindowRect {
    double left = 0, top = 0, width = 0, height = 0;  // twips
};

// What a file holds for one window, as texts (empty when missing).
struct SavedWindow {
    std::string top, left, width, height, state;
};

struct PlacementRequest {
    WindowRect current;          // the window's geometry before placing
    bool sizable = false;        // border style 2: the size is saved and may be restored
    bool useSavedSize = false;
    double minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;  // 0: no limit
    double screenWidth = 0, screenHeight = 0;                          // usable screen, twips
};

struct Placement {
    WindowRect rect;        // where the window goes (its own size when only moved)
    bool maximized = false; // otherwise shown normal: a saved minimized state is never restored
};

// Saves the window under section; width and height only for a sizable window.
bool saveWindowPlacement(const std::string& file, std::string_view section, const WindowRect& rect, bool sizable,
                         int state);

SavedWindow readSavedWindow(const std::string& file, std::string_view section);

// The placement rule on the saved texts (pure).
Placement computePlacement(const SavedWindow& saved, const PlacementRequest& request);

// readSavedWindow + computePlacement; a missing file centres the window.
Placement restoreWindowPlacement(const std::string& file, std::string_view section, const PlacementRequest& request);

}  // namespace profile
