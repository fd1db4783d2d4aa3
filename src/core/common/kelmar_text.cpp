#include "core/common/kelmar_text.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/common/width.h"
#include "platform/text/cp932.h"

namespace KELMAR {

std::string UnroundedNumberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return "0";  // no "-0"
    char buf[400];  // the longest fixed form of a double
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

namespace {

std::string rtrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimTextBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The leading part of a text within n Shift-JIS bytes, but at least one character when n > 0, so
// a cut always moves on.
std::string leadingPiece(const std::string& text, int n) {
    std::string piece = text::sjisLeft(text, static_cast<std::size_t>(n > 0 ? n : 0));
    if (piece.empty() && n > 0 && !text.empty()) piece = text.substr(0, text::utf8CharLength(text, 0));
    return piece;
}

// Lines of a widened text at n bytes each; a CR (with the LF after it) or a lone LF ends a line.
std::vector<std::string> cutLines(const std::string& text, int n, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty() && lines.size() < maxLines) {
        const std::string head = leadingPiece(rest, n);
        const std::size_t br = head.find_first_of("\r\n");
        if (br != std::string::npos) {
            lines.push_back(rest.substr(0, br));
            std::size_t skip = br + 1;
            if (rest[br] == '\r' && skip < rest.size() && rest[skip] == '\n') ++skip;
            rest.erase(0, skip);
        } else {
            lines.push_back(head);
            rest.erase(0, head.size());
        }
    }
    return lines;
}

}  // namespace

std::string FormatOneDecimal(double value, std::int16_t force) {
    std::string t = PRINT_V7::FormatNumber(value, std::string_view("###,###,###.#"));
    // The length test is on the digits: a minus sign does not make -12 a long text.
    const std::size_t digits = !t.empty() && t[0] == '-' ? t.size() - 1 : t.size();
    if (digits <= 2 || force == -1) t = PRINT_V7::FormatNumber(value, std::string_view("###,###,##0.0"));
    return t;
}

double RoundDistance(double metres) {
    if (metres == 0 || metres < 50) return metres;
    if (metres < 100) return CALCLIB::RoundByMode(metres, CALCLIB::ModeHalfUp, 1);
    return CALCLIB::RoundFraction(metres, 0, 2, 2);
}

int AnsiByteLength(const std::string& text) {
    const std::size_t nul = text.find('\0');
    return static_cast<int>(text::sjisLength(nul == std::string::npos ? text : text.substr(0, nul)));
}

std::string CheckByteLength(const std::string& text, double limitBytes) {
    if (trimTextBlanks(text).empty()) return "";
    if (static_cast<double>(text::sjisLength(rtrimBlanks(text))) > limitBytes) return "文字数がオーバーしています。";
    return "";
}

std::string CheckLineLength(const std::string& text, int lineChars, int lines) {
    const std::string kept = rtrimBlanks(text);
    if (trimTextBlanks(kept).empty() || lineChars <= 0 || lines <= 0) return "";
    // A half-width character takes half the room of a full-width one (a Shift-JIS byte); a
    // character that does not fit at the end of a line starts the next, as the print lays it out.
    const std::size_t perLine = 2 * static_cast<std::size_t>(lineChars);
    std::size_t taken = 0, blank = 0;  // lines the text takes; empty lines at its end do not count
    std::size_t at = 0;
    while (at <= kept.size()) {
        const std::size_t br = kept.find_first_of("\r\n", at);
        const std::string_view line = std::string_view(kept).substr(at, br == std::string::npos ? std::string::npos : br - at);
        std::size_t rows = 0, used = 0;
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t n = text::utf8CharLength(line, i);
            const std::size_t w = text::sjisLength(line.substr(i, n));
            if (rows == 0 || used + w > perLine) ++rows, used = 0;
            used += w;
            i += n;
        }
        if (rows == 0) {
            ++blank;
        } else {
            taken += blank + rows;
            blank = 0;
        }
        if (br == std::string::npos) break;
        at = br + (kept[br] == '\r' && br + 1 < kept.size() && kept[br + 1] == '\n' ? 2 : 1);
    }
    return taken > static_cast<std::size_t>(lines) ? "文字数がオーバーしています。" : "";
}

std::string FlattenToBytes(const std::string& text, int n) {
    const std::string wide = core::toWide(rtrimBlanks(text));
    if (wide.empty()) return text;
    if (n <= 0) return "";
    std::string joined;
    for (const std::string& line : cutLines(wide, n, static_cast<std::size_t>(-1))) {
        joined += line;
        if (text::sjisLength(joined) >= static_cast<std::size_t>(n)) break;
    }
    return text::sjisLeft(joined, static_cast<std::size_t>(n));
}

int CountWrappedLines(const std::string& text, int n) {
    if (text.empty()) return 0;
    const std::vector<std::string> lines = cutLines(core::toWide(text), n, 30);
    for (std::size_t i = lines.size(); i > 0; --i)
        if (!lines[i - 1].empty()) return static_cast<int>(i);
    return 0;
}

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string RemoveCrLfTrim(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        s.push_back(text[i]);
    }
    return trimTextBlanks(s);
}

std::string QuoteText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\"";
        else out.push_back(c);
    }
    return out + "\"";
}

std::string FlagText01(const std::string& text) { return text.empty() || text == "0" ? text : "1"; }

std::string PresenceText(const std::string& text) { return text.empty() || text == "無" ? text : "有"; }

}  // namespace KELMAR
