// The pages of the golf-course series join the navigation here: the main menu (and a test) calls
// RegisterGolfSheets once, which registers each built page under its window name, so the menu's
// buttons, the page tools (also on the survey sheet SO_H5) and the series navigator can open it.
#pragma once

namespace sheets {

void RegisterGolfSheets();

}  // namespace sheets
