// Installs the case-drawing window where the cards and the main menu open it.
#pragma once

namespace maps::ui {

void RegisterDrawingWindows();

}  // namespace maps::ui
