// What the fit test shares with its main: the size of the screen the run was started on.
#pragma once

#include <QSize>

namespace window_fit {

inline QSize& screenWanted() {
    static QSize size(1366, 768);
    return size;
}

// Run on a display with a window manager: frames are real, and the walk waits for them.
inline bool& onDisplay() {
    static bool on = false;
    return on;
}

}  // namespace window_fit
