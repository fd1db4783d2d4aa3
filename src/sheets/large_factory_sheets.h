// The pages of the large-factory series join the navigation here: the main menu (and a test) calls
// RegisterLargeFactorySheets once, which registers each built page under its window name, so the
// menu's buttons, the page tools and the series navigator can open it.
#pragma once

namespace sheets {

void RegisterLargeFactorySheets();

}  // namespace sheets
