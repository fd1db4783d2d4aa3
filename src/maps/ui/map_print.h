// 印刷 of the map windows: the map to the printer, the preview or a PDF file, as the user chooses
// (output::ChoosePrintTarget); no printer leaves the other two. The preview shows the map as a
// picture of the printed size on one A4 landscape page.
#pragma once

#include <string>

#include "maps/map_page.h"

namespace maps::ui {

// False when nothing was printed (cancelled, or a failure the user was told about).
bool PrintMapAsChosen(MduMap::Page& page, const std::string& title);

}  // namespace maps::ui
