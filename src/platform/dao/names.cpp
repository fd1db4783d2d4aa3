#include "platform/dao/names.h"

#include "platform/text/width.h"

namespace dao {

std::string foldText(std::string_view s) { return text::foldCaseWidth(s); }

bool sameName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return foldText(a) == foldText(b);
}

int compareJapanese(std::string_view a, std::string_view b) {
    // Identical bytes fold identically: find the first difference. Two ASCII bytes there are whole
    // characters (and no mark joins the kana before them), so when neither is a lower-case letter
    // they decide as they stand; anything else is compared folded.
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) {
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -1 : 1;  // folding never empties a character, so the longer is greater
    }
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80 && !(x >= 'a' && x <= 'z') && !(y >= 'a' && y <= 'z')) return x < y ? -1 : 1;
    // Index seeks compare keys many times over: fold as we go rather than build two texts.
    return text::compareFolded(a, b);
}

}  // namespace dao
