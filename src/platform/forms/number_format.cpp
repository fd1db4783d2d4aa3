#include "platform/forms/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/text/decimal_text.h"

namespace forms {

NumberFormat::NumberFormat(const std::string& pattern) : pattern_(pattern) {
    bool afterPoint = false;
    int zerosBefore = 0;
    intDigits_ = 0;
    for (char ch : pattern) {
        if (ch == '.') {
            afterPoint = true;
        } else if (ch == ',') {
            if (!afterPoint) separators_ = true;
        } else if (ch == '#' || ch == '0') {
            if (afterPoint) {
                ++decimals_;
                if (ch == '0') minDecimals_ = decimals_;
            } else {
                ++intDigits_;
                if (ch == '0') ++zerosBefore;
            }
        }
    }
    minIntDigits_ = zerosBefore;
}

double NumberFormat::largest() const {
    if (intDigits_ == 0 && decimals_ == 0) return 0;
    return std::pow(10.0, intDigits_) - std::pow(10.0, -decimals_);
}

double NumberFormat::round(double v) const {
    double scale = std::pow(10.0, decimals_);
    // The small bias keeps 2.675 (stored as 2.67499..) rounding as typed.
    double r = std::floor(std::fabs(v) * scale + 0.5 + 1e-9) / scale;
    return v < 0 ? -r : r;
}

double NumberFormat::cut(double v) const {
    double scale = std::pow(10.0, decimals_);
    double r = std::floor(std::fabs(v) * scale + 1e-9) / scale;
    return v < 0 ? -r : r;
}

std::string NumberFormat::format(double v) const {
    std::string s = formatNumber(v, decimals_, separators_, minDecimals_);
    if (minIntDigits_ == 0) {
        // "###" shows nothing for 0, "#.##" shows ".5" for 0.5.
        std::string::size_type p = (s[0] == '-') ? 1 : 0;
        if (s.compare(p, 1, "0") == 0 && (s.size() == p + 1 || s[p + 1] == '.')) s.erase(p, 1);
    }
    return s;
}

std::string formatNumber(double v, int decimals, bool separators, int minDecimals) {
    if (minDecimals < 0) minDecimals = decimals;
    std::string s = text::FixedDecimals(v, decimals);
    if (s.empty()) return s;
    auto point = s.find('.');
    if (point != std::string::npos) {
        // Optional decimals ('#') are dropped when zero.
        std::string::size_type keep = point + 1 + minDecimals;
        while (s.size() > keep && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (separators) {
        auto end = s.find('.');
        if (end == std::string::npos) end = s.size();
        std::string::size_type start = (s[0] == '-') ? 1 : 0;
        std::string out = s.substr(0, start);
        for (std::string::size_type i = start; i < end; ++i) {
            out += s[i];
            std::string::size_type left = end - i - 1;
            if (left > 0 && left % 3 == 0) out += ',';
        }
        out += s.substr(end);
        s = std::move(out);
    }
    return s;
}

std::optional<double> NumberFormat::parse(const std::string& text) {
    // The usual text, plain ASCII digits with a sign and a point, is read as it stands.
    if (!text.empty()) {
        const char* b = text.data();
        const char* e = b + text.size();
        const char* p = (*b == '-' || *b == '+') ? b + 1 : b;
        bool digit = false, point = false, plain = p < e;
        for (const char* q = p; q < e && plain; ++q) {
            if (*q >= '0' && *q <= '9') digit = true;
            else if (*q == '.' && !point) point = true;
            else plain = false;
        }
        if (plain && digit) {
            double v = 0;
            const auto r = std::from_chars(*b == '+' ? p : b, e, v);
            if (r.ec == std::errc() && r.ptr == e) return v;
        }
    }
    std::string t;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // Full-width digits, minus, comma and point (EF BC 90..99, EF BC 8D, EF BC 8C, EF BC 8E).
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            unsigned char d = text[i + 2];
            if (d >= 0x90 && d <= 0x99) t += static_cast<char>('0' + (d - 0x90));
            else if (d == 0x8D) t += '-';
            else if (d == 0x8C) t += ',';
            else if (d == 0x8E) t += '.';
            else return std::nullopt;
            i += 3;
            continue;
        }
        t += static_cast<char>(c);
        ++i;
    }
    auto b = t.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    t = t.substr(b, t.find_last_not_of(" \t") - b + 1);
    std::string digits;
    bool point = false, any = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if ((c == '-' || c == '+') && i == 0) {
            if (c == '-') digits += c;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == ',' && !point) {
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    return std::strtod(digits.c_str(), nullptr);
}

std::string typedFigureProblem(const std::string& text, int decimals, double min, double max, bool separators) {
    if (text.find_first_not_of(" \t") == std::string::npos) return {};
    const auto n = NumberFormat::parse(text);
    if (!n) return "数値を入力してください。";
    const NumberFormat kept(decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0");
    if (kept.cut(*n) != *n)
        return decimals > 0 ? "この欄の小数点以下は" + std::to_string(decimals) + "桁までです。"
                            : std::string("この欄には整数を入力してください。");
    if (min < max && (*n < min || *n > max))
        return "この欄に入力できるのは" + formatNumber(min, decimals, separators) + "から" +
               formatNumber(max, decimals, separators) + "までです。";
    return {};
}

std::string refusedCharactersMessage(const std::string& text, bool pasted) {
    // A long paste is named by its beginning, never split inside a character.
    std::string shown;
    std::size_t chars = 0, i = 0;
    for (; i < text.size() && chars < 20; ++chars) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        shown += text.substr(i, n);
        i += n;
    }
    for (char& c : shown)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (i < text.size()) shown += "…";
    if (pasted) return "この欄には数値を入力してください。\r\n貼り付けた「" + shown + "」は数値ではないため、貼り付けていません。";
    return "この欄には数値を入力してください。\r\n「" + shown + "」は入力できません。";
}

std::optional<std::string> pastedFigure(const std::string& text) {
    static const std::pair<const char*, char> wide[] = {
        {"０", '0'}, {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'}, {"６", '6'}, {"７", '7'},
        {"８", '8'}, {"９", '9'}, {"．", '.'}, {"，", ','}, {"＋", '+'}, {"－", '-'}, {"−", '-'}, {"ー", '-'}};
    std::string t;
    for (std::size_t i = 0; i < text.size();) {
        bool taken = false;
        for (const auto& [from, to] : wide) {
            const std::size_t n = std::char_traits<char>::length(from);
            if (text.compare(i, n, from) == 0) {
                t += to;
                i += n;
                taken = true;
                break;
            }
        }
        if (!taken) {
            if (text.compare(i, 3, "\u3000") == 0) {
                t += ' ';
                i += 3;
            } else {
                t += text[i++];
            }
        }
    }
    const auto first = t.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    t = t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
    // The shape the keys of a figure make: a sign, digits and commas, a point and digits.
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == ',')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i != t.size()) return std::nullopt;
    return t;
}

}  // namespace forms
