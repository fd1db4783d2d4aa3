#include "cases/card_wordings.h"

#include <initializer_list>

#include "core/common/kelmar_text.h"

namespace Sou_jirei {

namespace {

// The other structure's text of an imported case loses its trailing blanks of either width and tabs.
std::string structureTextTrimmed(std::string s) {
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.pop_back();
        } else if (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) {  // full-width blank
            s.resize(s.size() - 3);
        } else {
            return s;
        }
    }
}

}  // namespace

// Only trailing half-width blanks go: a full-width blank or a tab after a word is part of the text,
// as for every other imported wording.
std::string NormalizeKakuchiKeijou(const std::string& text) {
    const std::string t = KELMAR::TrimTrailingBlanks(text);
    for (const char* w : {"正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "ほぼ整形"})
        if (t == w) return "整形地";
    if (t == "台形" || t == "ほぼ台形") return "やや不整形";
    // The card's shape list spells it 相当不整形, and the sheets print its mark by that word.
    if (t == "不整形") return "相当不整形";
    return t;
}

namespace {

// The full name of a listed structure word (its mark or the name itself), or nothing.
const char* listedStructure(const std::string& trimmed) {
    static const std::pair<const char*, const char*> kNames[] = {{"ＳＲＣ", "鉄骨鉄筋コンクリート造"},
                                                                 {"ＲＣ", "鉄筋コンクリート造"},
                                                                 {"Ｓ", "鉄骨造"},
                                                                 {"Ｗ", "木造"},
                                                                 {"Ｂ", "ブロック造"}};
    for (const auto& [mark, name] : kNames)
        if (trimmed == mark || trimmed == name) return name;
    return nullptr;
}

}  // namespace

std::string NormalizeKouzou(const std::string& structure, const std::string&) {
    const std::string s = KELMAR::TrimTrailingBlanks(structure);
    const char* name = listedStructure(s);
    return name ? name : s;
}

std::string StructureWordOrOther(const std::string& structure, const std::string& otherStructure) {
    const char* name = listedStructure(structureTextTrimmed(structure));
    return name ? name : structureTextTrimmed(otherStructure);
}

namespace {

// The imported wordings lose their trailing half-width blanks only.
std::string importTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool isOneOf(const std::string& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (t == w) return true;
    return false;
}

}  // namespace

std::string NormalizeHosou(const std::string& text) {
    return isOneOf(importTrimmed(text), {"アスファルト", "コンクリート", "他"}) ? "有" : "無";
}

std::string NormalizeSekkin(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (isOneOf(t, {"否", "行き止まり", "階段"})) return "劣";
    if (t == "優") return "良";
    return t;
}

std::string NormalizeSuidouGas(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (isOneOf(t, {"水道", "専用水道", "引込可", "処理区域内", "処理区域外", "都市ガス", "簡易ガス"})) return "有";
    return t;  // "無" stays as it is
}

std::string NormalizeNashi(const std::string& text) {
    return isOneOf(importTrimmed(text), {"", "特になし", "特にナシ", "ナシ", "なし", "無", "無し"}) ? "無" : "有";
}

std::string NormalizeKuikiKubun(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (t == "市街化区域") return "市街化";
    if (isOneOf(t, {"未線引都市計画区域", "非線引都市計画区域", "（都）"})) return "非線引";
    if (isOneOf(t, {"市街化調整区域", "「調区」"})) return "調整";
    if (isOneOf(t, {"都市計画区域外", "都計外"})) return "都計外";
    if (t == "準都市計画区域") return "準都計";
    return t;
}

std::string NormalizeJunkou(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (t == "準工") return "準工業";
    if (t == "無") return "指定無";
    return t;
}

std::string NormalizeJunbou(const std::string& text) {
    const std::string t = importTrimmed(text);
    return t == "準防" ? "準防火" : t;
}

std::string NormalizeDouroShurui(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (isOneOf(t, {"都道", "道道", "府道", "県道"})) return "都道府県道";
    if (isOneOf(t, {"市道", "町道", "村道"})) return "市町村道";
    return t;
}

std::string NormalizeSettou(const std::string& text) {
    const std::string t = importTrimmed(text);
    if (t == "二方路") return "二方路地";
    if (t == "三方路") return "三方路地";
    if (t == "四方路") return "四方路地";
    if (t == "不整形") return "不整形地";
    return t;
}

}  // namespace Sou_jirei
