// Full-width and half-width forms of Japanese text (the widening and narrowing the screens ask for):
// ASCII and the blank against their full-width forms, half-width katakana against full-width
// katakana (a voiced mark joins its kana). Other characters stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/width.h"

namespace core {

inline std::string toWide(std::string_view s) { return text::toWide(s); }
inline std::string toNarrow(std::string_view s) { return text::toNarrow(s); }

}  // namespace core
