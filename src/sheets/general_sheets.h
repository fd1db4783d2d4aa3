// The pages of the general series join the navigation here: the main menu (and a test) calls
// RegisterGeneralSheets once, which registers each page's form under its window name, so the menu's
// buttons, the page tools and the series navigator can open it.
#pragma once

namespace sheets {

void RegisterGeneralSheets();

}  // namespace sheets
