// Where the pop-up pick list goes beside a field or grid cell, in twips of the screen.
#pragma once

#include <optional>

namespace masters {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The field the list serves.
struct PickAnchor {
    int screenX = 0;          // screen position of the control's client origin
    int screenY = 0;
    int width = 0;            // the control's size
    int height = 0;
    bool isGrid = false;
    // A grid's cell rectangle inside the grid; empty when the grid cannot give it.
    std::optional<TwipsRect> cell;
};

// The list's rectangle: to the right of (blnRight) or below the field or cell, 3240 high and at
// least 1900 wide (wd, hi replace the sizes when non-zero; never under 1900 x 2500), flipped
// above when it would run off the bottom and shifted left to end at the screen's right edge.
TwipsRect pickListRect(const PickAnchor& anchor, bool blnRight, int wd, int hi, int screenWidth,
                       int screenHeight);

// The case-master pick list's rectangle (SetPos of frmListBox_KAN): as pickListRect, except that a
// grid without a cell rectangle counts it as zeros, a grid's list is at least 2500 wide, the list
// flips above a grid cell by a further 200 and above another field by a further 80, and with
// topLeftOnly the size stays current (currentWidth x currentHeight) and only the place is
// computed. Empty when both the computed left and top are negative: the list is not moved.
std::optional<TwipsRect> caseMasterPickListRect(const PickAnchor& anchor, bool blnRight, int wd, int hi,
                                                int screenWidth, int screenHeight, bool topLeftOnly,
                                                int currentWidth, int currentHeight);

// ScreenWidth and ScreenHeight of the pick list: w + 100 when w is at least 1800, else 1900;
// h + the bottom strip's height, at least 2500.
int pickListWidth(int w);
int pickListHeight(int h, int bottomStripHeight);

}  // namespace masters
