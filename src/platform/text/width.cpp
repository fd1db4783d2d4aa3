/*
 * Converts Japanese text between half-width and full-width forms, and compares strings by a form
 * that ignores case and width. Both widening directions run through one loop, widen(), which joins
 * a half-width kana with the mark after it and hands other characters to a callback. toNarrow()
 * searches the same table backwards and splits voiced kana again. foldCaseWidth() builds the
 * folded string, while compareFolded() pulls the same bytes from two FoldedBytes streams. The
 * string fold and FoldedBytes::fill() repeat the same rules, so a change to one must be made in
 * the other or comparison and stored folds disagree.
 */
#include "platform/text/width.h"

#include "platform/text/utf8.h"

namespace text {

namespace {

// Full-width forms of the half-width katakana U+FF61 to U+FF9F, in that order.
constexpr char32_t kKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3,
    0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C};

constexpr char32_t kVoiced = 0xFF9E;
constexpr char32_t kSemiVoiced = 0xFF9F;

// The range also holds the punctuation at its start and the two marks at its end, so a mark that
// joined nothing widens through the table like a kana.
bool isHalfKana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// ｳ, ｶ..ﾄ and ﾊ..ﾎ take the voiced mark; ﾊ..ﾎ the semi-voiced one.
bool canVoice(char32_t half) { return (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E) || half == 0xFF73; }
bool canSemiVoice(char32_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

// The full-width form of the half-width kana `half`, with `next` joined when it is a mark the
// kana takes; `joined` tells whether it was.
char32_t wideKana(char32_t half, char32_t next, bool& joined) {
    // There is no bounds check: the caller must have tested `half` with isHalfKana().
    const char32_t w = kKana[half - 0xFF61];
    joined = true;
    // Voiced kana directly follow their plain form: U+FF76 gives U+30AB, and with the mark U+30AC.
    // U+FF73 is the exception, because U+30A6 + 1 is the small U+30A7, so its voiced form is given
    // outright.
    if (next == kVoiced && canVoice(half)) return half == 0xFF73 ? 0x30F4 : w + 1;
    if (next == kSemiVoiced && canSemiVoice(half)) return w + 2;
    joined = false;
    return w;
}

// Expects 0x20..0x7E. The blank is handled first because the offset would turn it into U+FF00; 'A'
// (0x41) becomes U+FF21.
char32_t wideAscii(char32_t c, WideAscii ascii) {
    if (c == U' ') return 0x3000;
    if (ascii == WideAscii::Windows) {
        switch (c) {
        case U'"': return 0x201D;
        case U'\'': return 0x2019;
        case U'\\': return 0xFFE5;
        default: break;
        }
    }
    return c - 0x21 + 0xFF01;
}

// `other` never receives a half-width kana, as those are taken before it is called. The result can
// be shorter than the input, since a kana and its mark become one character.
template <typename Other>
std::u32string widen(std::u32string_view in, Other other) {
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (isHalfKana(c)) {
            bool joined = false;
            // At the end of the text 0 stands for the next character; it equals neither mark, so
            // nothing joins.
            out.push_back(wideKana(c, i + 1 < in.size() ? in[i + 1] : 0, joined));
            if (joined) ++i;
        } else {
            out.push_back(other(c));
        }
    }
    return out;
}

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

}  // namespace

std::u32string toWide(std::u32string_view text, WideAscii ascii) {
    return widen(text, [ascii](char32_t c) { return c >= 0x20 && c <= 0x7E ? wideAscii(c, ascii) : c; });
}

std::string toWide(std::string_view text, WideAscii ascii) { return utf8::encode(toWide(utf8::decode(text), ascii)); }

std::u32string widenKana(std::u32string_view text) {
    return widen(text, [](char32_t c) { return c; });
}

std::u32string toNarrow(std::u32string_view in) {
    std::u32string out;
    out.reserve(in.size());
    for (char32_t c : in) {
        // Each `continue` here and in the switch goes on with the next character of the text,
        // skipping the table search.
        if (c >= 0xFF01 && c <= 0xFF5E) { out.push_back(c - 0xFF01 + 0x21); continue; }
        switch (c) {
        // These are the Windows forms. The Unicode forms, such as U+FF02 for the double quote,
        // were already caught by the range above, so both styles narrow to the same ASCII.
        case 0x3000: out.push_back(U' '); continue;
        case 0x201D: out.push_back(U'"'); continue;
        case 0x2019: out.push_back(U'\''); continue;
        case 0xFFE5: out.push_back(U'\\'); continue;
        // Needs its own case, since the search below leaves U+FF73 out of its w + 1 test.
        case 0x30F4: out += U"\uFF73\uFF9E"; continue;
        default: break;
        }
        bool done = false;
        // Tries each half-width kana for one whose plain, voiced or semi-voiced form is `c`.
        // U+30D1 stops at U+FF8A, whose wide form is U+30CF, by the w + 2 test and yields U+FF8A
        // U+FF9F.
        for (char32_t h = 0xFF61; h <= 0xFF9F && !done; ++h) {
            const char32_t w = kKana[h - 0xFF61];
            if (c == w) {
                out.push_back(h);
                done = true;
            } else if (canVoice(h) && h != 0xFF73 && c == w + 1) {
                out.push_back(h);
                out.push_back(kVoiced);
                done = true;
            } else if (canSemiVoice(h) && c == w + 2) {
                out.push_back(h);
                out.push_back(kSemiVoiced);
                done = true;
            }
        }
        if (!done) out.push_back(c);
    }
    return out;
}

std::string toNarrow(std::string_view text) { return utf8::encode(toNarrow(utf8::decode(text))); }

char32_t foldCaseWidth(char32_t c) {
    if (c < 0x80) return upper(c);
    // Goes through ASCII so that case folds too: U+FF41 becomes 'a' and then 'A'.
    if (c >= 0xFF01 && c <= 0xFF5E) return upper(c - 0xFF01 + 0x21);
    if (c == 0x3000) return U' ';
    if (c == 0xFFE5) return U'\\';
    if (isHalfKana(c)) return kKana[c - 0xFF61];
    return c;
}

std::string foldCaseWidth(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(upper(b)));
            ++i;
            continue;
        }
        const char32_t c = utf8::next(s, i);
        if (isHalfKana(c)) {
            // The following character is read with a copy of the position. `i` moves past it only
            // if it joined; otherwise the next round folds it in its own right.
            std::size_t j = i;
            bool joined = false;
            const char32_t w = wideKana(c, j < s.size() ? utf8::next(s, j) : 0, joined);
            if (joined) i = j;
            utf8::append(out, w);
            continue;
        }
        utf8::append(out, foldCaseWidth(c));
    }
    return out;
}

namespace {

// The bytes of foldCaseWidth(s), produced one at a time.
class FoldedBytes {
public:
    explicit FoldedBytes(std::string_view s) : s_(s) {}
    bool next(unsigned char& b) {
        // Refills only when the buffered character is used up; both counters start at 0, so the
        // first call fills as well.
        if (pos_ == len_ && !fill()) return false;
        b = buf_[pos_++];
        return true;
    }

private:
    // Folds the next character, with its mark if one joins, into buf_ and resets pos_. Returns
    // false at the end of the input, leaving the buffer spent, so further calls to next() also
    // return false.
    bool fill() {
        if (i_ >= s_.size()) return false;
        char32_t c;
        const unsigned char lead = static_cast<unsigned char>(s_[i_]);
        if (lead < 0x80) {
            c = upper(lead);
            ++i_;
        } else {
            c = utf8::next(s_, i_);
            if (isHalfKana(c)) {
                std::size_t j = i_;
                bool joined = false;
                c = wideKana(c, j < s_.size() ? utf8::next(s_, j) : 0, joined);
                if (joined) i_ = j;
            } else {
                c = foldCaseWidth(c);
            }
        }
        // The bytes utf8::append would write, without building a string for each character.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            // Codes U+DC80..U+DCFF stand for single bytes: U+DC80 is written as 0x80, not as a
            // three-byte sequence.
            buf_[0] = static_cast<unsigned char>(c - 0xDC00);
            len_ = 1;
        } else if (c < 0x80) {
            buf_[0] = static_cast<unsigned char>(c);
            len_ = 1;
        } else if (c < 0x800) {
            buf_[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
            buf_[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            len_ = 2;
        } else if (c < 0x10000) {
            buf_[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            buf_[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            buf_[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            len_ = 3;
        } else {
            std::string out;
            utf8::append(out, c);
            len_ = static_cast<int>(out.size());
            for (int k = 0; k < len_ && k < 4; ++k) buf_[k] = static_cast<unsigned char>(out[k]);
        }
        pos_ = 0;
        return true;
    }
    // Only a view: the caller's text must outlive this object.
    std::string_view s_;
    std::size_t i_ = 0;
    unsigned char buf_[4] = {};
    int len_ = 0;
    int pos_ = 0;
};

}  // namespace

int compareFolded(std::string_view a, std::string_view b) {
    // A byte-identical start folds identically: skip it, keeping two whole characters before the
    // first difference (a half-width kana joins the mark after it).
    std::size_t same = 0;
    const std::size_t n = std::min(a.size(), b.size());
    while (same < n && a[same] == b[same]) ++same;
    if (same == a.size() && same == b.size()) return 0;
    // With U+FF76 U+FF9E against U+FF76 U+FF9F the bytes first differ at offset 5, inside the
    // mark. The first step back reaches the mark's lead byte at 3, the second the kana at 0, so
    // each mark is folded together with its kana.
    for (int back = 0; back < 2 && same > 0; ++back) {
        --same;
        while (same > 0 && (static_cast<unsigned char>(a[same]) & 0xC0) == 0x80) --same;
    }
    a.remove_prefix(same);
    b.remove_prefix(same);
    FoldedBytes x(a), y(b);
    for (;;) {
        unsigned char p = 0, q = 0;
        const bool hasP = x.next(p), hasQ = y.next(q);
        // If one folded form is a prefix of the other, the shorter sorts first.
        if (!hasP || !hasQ) return hasP == hasQ ? 0 : hasP ? 1 : -1;
        if (p != q) return p < q ? -1 : 1;
    }
}

}  // namespace text
