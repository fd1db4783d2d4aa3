// Where a control sits inside its scrolling panel (KELMAR.GetControlOffset and its two halves):
// its Left / Top plus those of its containers; a scrolling panel met on the way gives its scroll
// position and ends the chain. Twips.
#pragma once

#include <cstdint>

namespace forms {
class Control;
}

namespace KELMAR {

std::int32_t ControlOffsetLeft(const forms::Control& control);
std::int32_t ControlOffsetTop(const forms::Control& control);
void GetControlOffset(const forms::Control& control, std::int32_t& left, std::int32_t& top);

}  // namespace KELMAR
