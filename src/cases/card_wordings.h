// The card's wordings of a plot shape and of a building structure, as imports turn the wordings of
// other systems into them.
#pragma once

#include <string>

namespace Sou_jirei {

// "正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "ほぼ整形" -> "整形地"; "台形", "ほぼ台形" -> "やや不整形";
// "不整形" -> "相当不整形地"; any other text right-trimmed.
std::string NormalizeKakuchiKeijou(const std::string& text);
// "ＳＲＣ" -> "鉄骨鉄筋コンクリート造", "ＲＣ" -> "鉄筋コンクリート造", "Ｓ" -> "鉄骨造", "Ｗ" -> "木造",
// "Ｂ" -> "ブロック造" (each full name also to itself); any other structure gives the right-trimmed fallback.
std::string NormalizeKouzou(const std::string& structure, const std::string& fallback);

}  // namespace Sou_jirei
