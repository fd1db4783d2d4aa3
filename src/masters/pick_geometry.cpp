/*
 * Computes where a pop-up list goes and how large it is. Both rectangle functions follow one
 * order: find the corner beside the field or cell, settle the size, flip upward, then shift left.
 * The order matters because the flip and the shift use the final height and width.
 */
#include "masters/pick_geometry.h"

#include <algorithm>

namespace masters {

TwipsRect pickListRect(const PickAnchor& a, bool blnRight, int wd, int hi, int screenWidth, int screenHeight) {
    int x = a.screenX;
    int y = a.screenY;
    int cellWidth = 0, cellHeight = 0;
    // A cell's rectangle is relative to its grid, so it is added to the grid's screen origin.
    if (a.isGrid) {
        const TwipsRect cell = a.cell.value_or(TwipsRect{3500, 510, 800, 500});
        cellWidth = cell.width;
        cellHeight = cell.height;
        x += cell.left;
        y += cell.top;
        if (blnRight) x += cell.width;
        else y += cell.height;
    } else {
        if (blnRight) x += a.width;
        else y += a.height;
    }

    int height = 3240;
    int width = a.isGrid ? cellWidth : (a.width > 1900 ? a.width : 1900);
    if (hi != 0) height = hi;
    if (wd != 0) width = wd;
    // The minimum applies after wd and hi, so a requested width of 1000 still becomes 1900.
    width = std::max(width, 1900);
    height = std::max(height, 2500);

    if (a.isGrid) {
        // With the cell at top 8500 and height 500, y is 9000; on a screen 12000 high a 3240 list
        // would end at 12240, so y becomes 5260 and the list ends at the cell's top.
        if (y + height > screenHeight) y = y - height - cellHeight;
    } else {
        if (y + a.height > screenHeight - 3000) y = y - height - a.height;
    }
    if (x + width > screenWidth) x = screenWidth - width;
    return {x, y, width, height};
}

std::optional<TwipsRect> caseMasterPickListRect(const PickAnchor& a, bool blnRight, int wd, int hi, int screenWidth,
                                                int screenHeight, bool topLeftOnly, int currentWidth, int currentHeight) {
    int x = a.screenX;
    int y = a.screenY;
    int cellWidth = 0, cellHeight = 0;
    if (a.isGrid) {
        const TwipsRect cell = a.cell.value_or(TwipsRect{0, 0, 0, 0});
        cellWidth = cell.width;
        cellHeight = cell.height;
        x += cell.left;
        y += cell.top;
        if (blnRight) x += cell.width;
        else y += cell.height;
    } else {
        if (blnRight) x += a.width;
        else y += a.height;
    }

    int width = currentWidth;
    int height = currentHeight;
    // With topLeftOnly the current size still feeds the flip and shift tests below.
    if (!topLeftOnly) {
        height = hi != 0 ? hi : 3240;
        width = wd != 0 ? wd : (a.isGrid ? cellWidth : (a.width > 1900 ? a.width : 1900));
        width = std::max(width, a.isGrid ? 2500 : 1900);
        height = std::max(height, 2500);
    }

    if (a.isGrid) {
        if (y + height > screenHeight) y = y - height - cellHeight - 200;
    } else {
        if (y + a.height > screenHeight - 3000) y = y - height - a.height - 80;
    }
    if (x + width > screenWidth) x = screenWidth - width;
    // One negative coordinate alone still gives a rectangle; both must be negative to leave the
    // list where it is.
    if (x < 0 && y < 0) return std::nullopt;
    return TwipsRect{x, y, width, height};
}

// The two branches meet at 1800, which gives 1900, so the width never jumps.
int pickListWidth(int w) { return w >= 1800 ? w + 100 : 1900; }

int pickListHeight(int h, int bottomStripHeight) { return std::max(h + bottomStripHeight, 2500); }

}  // namespace masters
