// Stepping a report page or survey sheet to the next or previous standard land of the registry, when
// its own land list holds no rows (and to pick a first land when a page opens from the main menu).
// The lands are those that belong on the calling window (series.h, LandFilterOfWindow), in print
// order (整理番号, ties by 標準地番号).
#pragma once

#include <string>

namespace SOU_SOUZO {

// The 標準地番号 after `number` in the calling window's lands; an empty number, or one that is not
// among them, gives the first land. Empty when there is none, with a message: "対象になる宅地は存在しま
// せん！" when the window has no lands, "この宅地が最後のデータです" past the last one. An unknown window
// name gives an empty text at once. seiriNumber is not used.
std::string NextStandardLand(const std::string& windowName, const std::string& number, int seiriNumber = 0);
// The same backwards; "この宅地が最初のデータです" before the first land.
std::string PreviousStandardLand(const std::string& windowName, const std::string& number, int seiriNumber = 0);

}  // namespace SOU_SOUZO
