/*
 * Reads a Like pattern into tokens and matches them against the text code point by code point.
 * like folds the text when asked, decodes both sides, lets tokenize read the pattern and then
 * walks text and tokens together, asking matchOne about single characters. Apart from Star, a
 * token stands for exactly one code point, so falling back to the latest star is the only
 * backtracking needed. likeEscape writes patterns for the same reader, bracketing what tokenize
 * would take as special.
 */
#include "platform/dao/like.h"

#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

#include <vector>

namespace dao {

namespace {

std::u32string decode(std::string_view s) { return text::utf8::decode(s); }

struct Token {
    enum Kind { Literal, Any, Digit, Star, Class } kind;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges{};
};

bool isDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }

std::vector<Token> tokenize(std::u32string p, bool fold) {
    // Half-width kana and their marks join as the text's do, so "ﾎﾟ" is one character, as "ポ" is.
    if (fold) p = text::widenKana(p);
    auto F = [fold](char32_t c) { return fold ? text::foldCaseWidth(c) : c; };
    std::vector<Token> out;
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == '*') {
            if (out.empty() || out.back().kind != Token::Star) out.push_back({Token::Star});
        } else if (c == '?') out.push_back({Token::Any});
        else if (c == '#') out.push_back({Token::Digit});
        else if (c == '[') {
            // A '-' makes a range only with a character on both sides inside the brackets: "[a-c]"
            // is one range, while "[a-]" is 'a' or '-'. "[!]" gives a negated class with no
            // ranges, which matches any one character.
            size_t j = i + 1;
            Token t{Token::Class};
            if (j < p.size() && p[j] == '!') { t.negate = true; ++j; }
            size_t start = j;
            while (j < p.size() && p[j] != ']') ++j;
            if (j >= p.size()) raise(err::InvalidPattern);
            if (j == start && !t.negate) { i = j; continue; }  // "[]" matches the empty text
            for (size_t k = start; k < j; ++k) {
                if (k + 2 < j && p[k + 1] == '-') {
                    if (p[k + 2] < p[k]) raise(err::InvalidPattern);
                    t.ranges.push_back({F(p[k]), F(p[k + 2])});
                    k += 2;
                } else t.ranges.push_back({F(p[k]), F(p[k])});
            }
            out.push_back(std::move(t));
            i = j;
        } else out.push_back({Token::Literal, F(c)});
    }
    return out;
}

bool matchOne(const Token& t, char32_t c) {
    switch (t.kind) {
    case Token::Literal: return t.ch == c;
    case Token::Any: return true;
    case Token::Digit: return isDigit(c);
    case Token::Class: {
        bool in = false;
        for (auto& r : t.ranges)
            if (c >= r.first && c <= r.second) { in = true; break; }
        return in != t.negate;
    }
    case Token::Star: return false;
    }
    return false;
}

}  // namespace

bool like(std::string_view text, std::string_view pattern, bool ignoreCase) {
    std::u32string s = ignoreCase ? decode(foldText(text)) : decode(text);
    // The pattern is read before folding, so a full-width '＊' stays a plain character.
    std::vector<Token> toks = tokenize(decode(pattern), ignoreCase);
    // Single-character tokens with '*' backtracking to the last star.
    size_t si = 0, ti = 0, starTok = std::string::npos, starS = 0;
    // With "*bd" on "abcbd", the star first takes nothing; 'a' fails, so it takes 'a'. 'b' then
    // matches but 'c' is not 'd', so the star grows to "ab", then "abc", after which "bd" fits.
    while (si < s.size()) {
        if (ti < toks.size() && toks[ti].kind == Token::Star) {
            starTok = ti++;
            starS = si;
        } else if (ti < toks.size() && matchOne(toks[ti], s[si])) {
            ++ti;
            ++si;
        } else if (starTok != std::string::npos) {
            ti = starTok + 1;
            si = ++starS;
        } else return false;
    }
    while (ti < toks.size() && toks[ti].kind == Token::Star) ++ti;
    return ti == toks.size();
}

std::string likeEscape(std::string_view literal) {
    std::string out;
    // Going byte by byte is enough, since the four special characters are ASCII and never occur
    // inside a longer UTF-8 sequence.
    for (char c : literal) {
        if (c == '*' || c == '?' || c == '#' || c == '[') {
            out.push_back('[');
            out.push_back(c);
            out.push_back(']');
        } else out.push_back(c);
    }
    return out;
}

}  // namespace dao
