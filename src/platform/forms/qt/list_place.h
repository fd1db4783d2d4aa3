// Where a pick list stands beside the field it serves: a search over the geometry alone (the
// field, the room on the screen, what the user can click around it, the list's sizes), so the
// same window gives the same place every time, on any desktop and off screen alike.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

namespace forms::qt {

struct ListRoom {
    QRect field;                // the field (a grid's cell) on the screen
    QRect room;                 // the screen's room, from below the command bars down
    std::vector<QRect> spots;   // what the list must stand clear of
    QMargins frame;             // the window manager's frame round the list
    QSize natural;              // the list's own size, inside its frame
    int leastWidth = 0;         // the narrowest it may become, inside its frame
    // The least height it takes, inside its frame, at a width (its note wraps as it narrows).
    std::function<int(int width)> leastHeight;
};

// The frame the list takes on the screen (its frame included): below the field, along it, then
// to its right (next to it or past the fields of its row), then to its left, level with the field
// or reaching up past it by as little as it must; at its own size first, else shorter (its lines
// scroll), else narrower too. None when no such place stands clear of every spot.
std::optional<QRect> clearPlace(const ListRoom& r);

// Where no such place is: the place nearest the field anywhere in the room clear of every spot,
// at the list's own size, else its least; none when the room has none.
std::optional<QRect> nearestPlace(const ListRoom& r);

}  // namespace forms::qt
