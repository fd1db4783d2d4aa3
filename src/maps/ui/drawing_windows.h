// Installs the case-drawing window and the map window where the cards and the main menu open them.
#pragma once

namespace maps::ui {

void RegisterDrawingWindows();

}  // namespace maps::ui
