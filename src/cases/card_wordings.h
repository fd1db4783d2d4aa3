// The card's wordings, as imports turn the wordings of other systems (the older record layout among
// them) into them. Each compares the whole text, exactly, after its trailing half-width blanks are
// cut (a full-width blank stays part of the word).
#pragma once

#include <string>

namespace Sou_jirei {

// "正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "ほぼ整形" -> "整形地"; "台形", "ほぼ台形" -> "やや不整形";
// "不整形" -> "相当不整形" (the word of the card's shape list); any other text right-trimmed.
std::string NormalizeKakuchiKeijou(const std::string& text);
// "ＳＲＣ" -> "鉄骨鉄筋コンクリート造", "ＲＣ" -> "鉄筋コンクリート造", "Ｓ" -> "鉄骨造", "Ｗ" -> "木造",
// "Ｂ" -> "ブロック造" (each full name also to itself); any other structure comes back right-trimmed
// (half-width "RC", "ＲＣ造" unchanged). The second text, the other structure, is ignored.
std::string NormalizeKouzou(const std::string& structure, const std::string& fallback);
// The structure word of an imported case (the public-format import, the older land-price data): the
// full name of a listed word, otherwise the other structure's text; both texts lose their trailing
// blanks of either width.
std::string StructureWordOrOther(const std::string& structure, const std::string& otherStructure);

// "アスファルト", "コンクリート", "他" -> "有"; anything else "無".
std::string NormalizeHosou(const std::string& text);
// "否", "行き止まり", "階段" -> "劣"; "優" -> "良"; anything else unchanged.
std::string NormalizeSekkin(const std::string& text);
// The water, sewage and gas supply words -> "有"; "無" stays; anything else unchanged.
std::string NormalizeSuidouGas(const std::string& text);
// Empty and the words for "none" ("特になし", "ナシ", "無し" ...) -> "無"; anything else "有".
std::string NormalizeNashi(const std::string& text);
// The zoning area words -> "市街化", "非線引", "調整", "都計外", "準都計"; anything else unchanged.
std::string NormalizeKuikiKubun(const std::string& text);
// "準工" -> "準工業"; "無" -> "指定無"; anything else unchanged.
std::string NormalizeJunkou(const std::string& text);
// "準防" -> "準防火"; anything else unchanged.
std::string NormalizeJunbou(const std::string& text);
// "都道", "道道", "府道", "県道" -> "都道府県道"; "市道", "町道", "村道" -> "市町村道"; anything else unchanged.
std::string NormalizeDouroShurui(const std::string& text);
// "二方路", "三方路", "四方路" -> "二方路地" ...; "不整形" -> "不整形地"; anything else unchanged.
std::string NormalizeSettou(const std::string& text);

}  // namespace Sou_jirei
