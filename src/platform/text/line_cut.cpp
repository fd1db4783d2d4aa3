#include "platform/text/line_cut.h"

#include <vector>

namespace text {

namespace {

constexpr const char* kLeftOutHead = "（ほか ";
constexpr const char* kLeftOutTail = " 行）";
constexpr const char* kCutMark = "…";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// The lines a line stands for: a note of lines left out by an earlier cut counts as those lines.
std::size_t weightOf(const std::string& line) {
    const std::string bare = withoutLineEnd(line);
    const std::string head = kLeftOutHead, tail = kLeftOutTail;
    if (bare.size() <= head.size() + tail.size() || bare.compare(0, head.size(), head) != 0 ||
        bare.compare(bare.size() - tail.size(), tail.size(), tail) != 0)
        return 1;
    const std::string digits = bare.substr(head.size(), bare.size() - head.size() - tail.size());
    std::size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 100000000) return 1;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n == 0 ? 1 : n;
}

// The byte offsets where the UTF-8 characters of `s` begin.
std::vector<std::size_t> characterStarts(const std::string& s) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
    return at;
}

// The longest line of the text with its middle half taken out ("…" in its place); false when no
// line is long enough to lose anything.
bool shortenLongestLine(std::vector<std::string>& lines) {
    std::size_t longest = 0, length = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t n = characterStarts(withoutLineEnd(lines[i])).size();
        if (n > length) longest = i, length = n;
    }
    if (length < 4) return false;
    const std::string bare = withoutLineEnd(lines[longest]);
    const std::string end = lines[longest].substr(bare.size());
    const std::vector<std::size_t> at = characterStarts(bare);
    const std::size_t keep = length / 4;
    lines[longest] = bare.substr(0, at[keep]) + kCutMark + bare.substr(at[length - keep]) + end;
    return true;
}

// Whole UTF-8 characters taken off the end until `fits` takes what is left.
std::string cutCharacters(std::string s, const std::function<bool(const std::string&)>& fits) {
    while (!s.empty() && !fits(s)) {
        std::size_t n = s.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        s.resize(n);
    }
    return s;
}

}  // namespace

std::string linesLeftOut(std::size_t count) { return kLeftOutHead + std::to_string(count) + kLeftOutTail; }

std::string cutLines(const std::string& text, const std::function<bool(const std::string&)>& fits) {
    const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines = linesOf(text);
    for (;;) {
        std::string whole;
        for (const std::string& l : lines) whole += l;
        if (fits(whole)) return whole;
        if (lines.size() >= 2) {
            // The first i lines, the note of the rest and the last line; the more lines, the longer
            // it is, so the most that fit are found by halving.
            const std::string last = lines.back();
            std::vector<std::size_t> weight;
            for (std::size_t k = 0; k + 1 < lines.size(); ++k) weight.push_back(weightOf(lines[k]));
            auto candidate = [&](std::size_t i) {
                std::string out;
                std::size_t left = 0;
                for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
                    if (k < i) out += lines[k];
                    else left += weight[k];
                }
                return out + linesLeftOut(left) + lineEnd + last;
            };
            if (fits(candidate(0))) {
                std::size_t low = 0, high = lines.size() - 1;  // candidate(low) fits, the whole text does not
                while (high - low > 1) {
                    const std::size_t mid = low + (high - low) / 2;
                    if (fits(candidate(mid))) low = mid;
                    else high = mid;
                }
                return candidate(low);
            }
        }
        // A line too long even alone (a path without a blank): its middle goes, the longest first.
        if (!shortenLongestLine(lines)) return cutCharacters(whole, fits);
    }
}

}  // namespace text
