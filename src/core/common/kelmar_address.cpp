/*
 * Rewrites, cuts and joins Japanese address text without keeping any state. Functions that step
 * over single characters decode to UTF-32 first, so that an index is a character, and encode the
 * result again; those that only look for whole words search the UTF-8 bytes directly. The 丁目
 * functions change just the figures before the first 丁目, and FirstLotOnly relies on
 * CutTrailingWord for the words that follow a lot.
 */
#include "core/common/kelmar_address.h"

#include <vector>

#include "core/common/width.h"
#include "platform/text/utf8.h"

namespace KELMAR {

namespace {

// The position gives the value: 一 at index 0 is 1. 十 at index 9 is no single digit, so the
// conversion treats it apart.
const std::u32string kNumerals = U"一二三四五六七八九十";

bool isNumeral(char32_t c) { return kNumerals.find(c) != std::u32string::npos; }

bool isDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return true;
    return c >= U'０' && c <= U'９';
}

std::u32string u32(const std::string& s) { return text::utf8::decode(s); }
std::string u8(const std::u32string& s) { return text::utf8::encode(s); }

}  // namespace

// Answers -1 for yes and 0 for no; an empty string or one of several characters is 0.
std::int16_t IsKanjiNumeral(const std::string& c) {
    const std::u32string s = u32(c);
    return s.size() == 1 && isNumeral(s[0]) ? -1 : 0;
}

std::int16_t IsDigitChar(const std::string& c) {
    const std::u32string s = u32(c);
    return s.size() == 1 && isDigit(s[0]) ? -1 : 0;
}

std::string ChomeNumeralsToDigits(const std::string& text) {
    const std::u32string s = u32(text);
    const std::size_t chome = s.find(U"丁目");
    if (chome == std::u32string::npos) return text;
    // Walks back over the unbroken run of numerals that touches 丁目; with none there, the text
    // comes out unchanged.
    std::size_t begin = chome;
    while (begin > 0 && isNumeral(s[begin - 1])) --begin;
    std::u32string digits;
    for (std::size_t i = begin; i < chome; ++i) {
        const char32_t c = s[i];
        if (c != U'十') {
            digits.push_back(static_cast<char32_t>(U'１' + (kNumerals.find(c))));
            continue;
        }
        // 十 depends on its neighbours within the run: alone it is １０, in 二十 it adds the ０, and in
        // 十三 it is the leading １.
        const bool before = i > begin;
        const bool after = i + 1 < chome;
        if (!before && !after) digits += U"１０";
        else if (before && !after) digits.push_back(U'０');
        else if (!before && after) digits.push_back(U'１');
        // numerals on both sides: 十 writes nothing (二十三 -> ２３)
    }
    return u8(s.substr(0, begin) + digits + s.substr(chome));
}

std::string ChomeDigitsToNumerals(const std::string& text) {
    std::u32string s = u32(text);
    const std::size_t chome = s.find(U"丁目");
    if (chome == std::u32string::npos) return text;
    static const std::u32string kFigures = U"〇一二三四五六七八九";
    // Figures are replaced one for one, so １２丁目 becomes 一二丁目. Half-width digits are stepped over
    // and stay as they are.
    for (std::size_t i = chome; i > 0 && isDigit(s[i - 1]); --i) {
        const char32_t c = s[i - 1];
        if (c >= U'０' && c <= U'９') s[i - 1] = kFigures[c - U'０'];
    }
    return u8(s);
}

// The first mark found in the order 丁目, 番, 丁田 decides the cut. 丁目 and 丁田 are kept, while 番 goes
// together with the digits before it: 本町12番3 becomes 本町. Text with none of them is cut at a marker
// such as 外 or a dash, else its trailing digits go.
std::string StripLotNumber(const std::string& text) {
    const std::u32string s = u32(text);
    std::u32string kept;
    const std::size_t chome = s.find(U"丁目");
    const std::size_t ban = s.find(U"番");
    const std::size_t choden = s.find(U"丁田");
    if (chome != std::u32string::npos) {
        kept = s.substr(0, chome + 2);
    } else if (ban != std::u32string::npos) {
        std::size_t i = ban;
        while (i > 0 && isDigit(s[i - 1])) --i;
        kept = s.substr(0, i);
    } else if (choden != std::u32string::npos) {
        kept = s.substr(0, choden + 2);
    } else {
        std::size_t n = s.size();
        while (n > 0 && s[n - 1] == U' ') --n;
        const std::u32string body = s.substr(0, n);
        std::size_t marker = std::u32string::npos;
        for (const char32_t* m : {U"外", U"他", U"ほか", U"のうち", U"－", U"ー", U"-", U"、", U"，"}) {
            const std::size_t p = body.find(m);
            // npos is the largest value, so a marker that is absent never wins and the leftmost
            // one present does.
            if (p < marker) marker = p;
        }
        bool done = false;
        if (marker != std::u32string::npos) {
            std::size_t i = marker;
            while (i > 0 && (body[i - 1] == U' ' || body[i - 1] == U'　' || isDigit(body[i - 1]))) --i;
            // With nothing but digits and spaces before the marker, this cut would leave an empty
            // address, so the trailing strip below decides instead.
            if (i > 0) {
                kept = body.substr(0, i);
                done = true;
            }
        }
        if (!done) {
            std::size_t i = n;
            while (i > 0) {
                // Widened before the comparison, so a half-width dash matches its full-width form.
                const char32_t w = u32(core::toWide(u8(std::u32string(1, body[i - 1]))))[0];
                if (isDigit(body[i - 1]) || w == U'－' || w == U'ー') --i;
                else break;
            }
            kept = body.substr(0, i);
        }
    }
    // A following "字" (a section name) belongs to the address: 本町２丁目字北 -> 本町２丁目字.
    if (kept.size() < s.size() && s[kept.size()] == U'字') kept.push_back(U'字');
    return u8(kept);
}

std::string CutTrailingWord(const std::string& text, const std::string& word) {
    if (word.empty()) return text;
    // Only the last occurrence counts, and it is cut only where it ends the text or the rest ends
    // in 筆: 12番外3筆 becomes 12番, but 外神田 keeps its 外.
    const std::size_t p = text.rfind(word);
    if (p == std::string::npos) return text;
    const std::string tail = text.substr(p);
    const std::string fude = "筆";
    const bool endsWithFude = tail.size() >= fude.size() && tail.compare(tail.size() - fude.size(), fude.size(), fude) == 0;
    if (tail == word || endsWithFude) return text.substr(0, p);
    return text;
}

std::string FirstLotOnly(const std::string& text) {
    if (text.empty()) return text;
    const std::u32string s = u32(text);
    // Starts at the full length, so text without a separator is kept whole; otherwise the leftmost
    // separator wins.
    std::size_t cut = s.size();
    for (char32_t c : std::u32string(U"　 ，,、､・･．.")) {
        const std::size_t p = s.find(c);
        if (p < cut) cut = p;
    }
    std::string t = u8(s.substr(0, cut));
    // Each word is tried on what the one before it left, so several endings can fall in turn.
    for (const char* w : {"ほか", "他", "のうち", "外"}) t = CutTrailingWord(t, w);
    return t;
}

std::string JoinMunicipality(const std::string& municipality, const std::string& place) {
    if (municipality.empty() || place.find(municipality) != std::string::npos) return place;
    // The name's last units, from the longest: those after a 都, 道, 府, 県, 郡 or 市 (its characters
    // read in place: each is the bytes it was read from, a stray byte alone).
    const std::string_view name(municipality);
    // Going from the left tries the longest tail first. For 東京都千代田区 and 千代田区丸の内, the tail after 都
    // opens the place, so only 東京都 is put in front and 千代田区 is not doubled.
    for (std::size_t at = 0; at < name.size();) {
        std::size_t end = at;
        text::utf8::next(name, end);
        if (end >= name.size()) break;  // the last character ends no unit
        const std::string_view c = name.substr(at, end - at);
        at = end;
        if (c != "都" && c != "道" && c != "府" && c != "県" && c != "郡" && c != "市") continue;
        const std::string_view tail = name.substr(at);
        if (place.compare(0, tail.size(), tail) == 0) return municipality.substr(0, at) + place;
    }
    return municipality + place;
}

std::string JoinLots(const std::string& lot, const std::string& otherLots) {
    // With one side empty the sum is just the other side, without a stray 、.
    if (lot.empty() || otherLots.empty()) return lot + otherLots;
    return lot + "、" + otherLots;
}

}  // namespace KELMAR
