#include "cases/card_wordings.h"

namespace Sou_jirei {

namespace {

std::string wordingTrimmed(std::string s) {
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

std::string NormalizeKakuchiKeijou(const std::string& text) {
    const std::string t = wordingTrimmed(text);
    for (const char* w : {"正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "ほぼ整形"})
        if (t == w) return "整形地";
    if (t == "台形" || t == "ほぼ台形") return "やや不整形";
    if (t == "不整形") return "相当不整形地";
    return t;
}

std::string NormalizeKouzou(const std::string& structure, const std::string& fallback) {
    static const std::pair<const char*, const char*> kNames[] = {{"ＳＲＣ", "鉄骨鉄筋コンクリート造"},
                                                                 {"ＲＣ", "鉄筋コンクリート造"},
                                                                 {"Ｓ", "鉄骨造"},
                                                                 {"Ｗ", "木造"},
                                                                 {"Ｂ", "ブロック造"}};
    for (const auto& [mark, name] : kNames)
        if (structure == mark || structure == name) return name;
    return wordingTrimmed(fallback);
}

}  // namespace Sou_jirei
