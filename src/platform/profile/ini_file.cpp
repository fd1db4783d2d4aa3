#include "platform/profile/ini_file.h"

#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

namespace profile {
namespace {

// Works on the CP932 bytes of the file so that lines the program never touches survive
// unchanged, whatever they hold.

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Names compared the way the lookups compare them: decoded first, so the two CP932 encodings of
// one character (the NEC and IBM rows of "Ⅰ" or "纊") name the same section or key, then letter
// case folded for ASCII and the full-width Latin letters. Bytes that do not decode are compared
// as they stand, marked so they never equal a decoded name.
std::string fold(std::string_view cp932) {
    // Blanks around a name are not part of it, in the file as in a lookup.
    cp932 = trim(cp932);
    std::string utf8;
    try {
        utf8 = text::fromCp932Strict(cp932);
    } catch (const text::EncodingError&) {
        std::string raw(1, '\xFF');
        raw.append(cp932);
        return raw;
    }
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        // U+FF21..U+FF3A (EF BC A1..BA) -> U+FF41..U+FF5A (EF BD 81..9A)
        if (b == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            unsigned char t = static_cast<unsigned char>(utf8[i + 2]);
            if (t >= 0xA1 && t <= 0xBA) {
                out += '\xEF';
                out += '\xBD';
                out += static_cast<char>(t - 0xA1 + 0x81);
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
    }
    return out;
}

// Position of the first byte c that is not the trail byte of a two-byte character.
std::size_t findChar(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (s[i] == c) return i;
        if (text::isCp932LeadByte(b)) ++i;
    }
    return std::string_view::npos;
}

enum class Kind { Other, Comment, Section, Key };

struct Line {
    std::string raw;     // CP932, without its line end
    Kind kind = Kind::Other;
    std::string folded;  // folded section or key name
    bool hasEquals = false;
};

Line classify(std::string raw) {
    Line l;
    l.raw = std::move(raw);
    std::string_view t = trim(l.raw);
    if (t.empty()) return l;
    if (t.front() == ';') {
        l.kind = Kind::Comment;
    } else if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        std::size_t close = findChar(inner, ']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        l.kind = Kind::Section;
        l.folded = fold(trim(inner));
    } else {
        std::size_t eq = findChar(t, '=');
        l.kind = Kind::Key;
        l.hasEquals = eq != std::string_view::npos;
        l.folded = fold(trim(t.substr(0, eq)));
    }
    return l;
}

std::string_view lineName(const Line& l) {
    std::string_view t = trim(l.raw);
    if (l.kind == Kind::Section) {
        std::string_view inner = t.substr(1);
        std::size_t close = findChar(inner, ']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        return trim(inner);
    }
    return trim(t.substr(0, findChar(t, '=')));
}

std::string_view lineValue(const Line& l) {
    if (!l.hasEquals) return {};
    std::string_view t = trim(l.raw);
    return trim(t.substr(findChar(t, '=') + 1));
}

bool hasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool validSectionName(std::string_view s) { return !hasLineBreakOrNul(s) && s.find(']') == std::string_view::npos; }

bool validKey(std::string_view s) {
    if (hasLineBreakOrNul(s) || s.find('=') != std::string_view::npos) return false;
    std::string_view t = trim(s);
    return t.empty() || (t.front() != '[' && t.front() != ';');
}

// A settings file larger than this is no settings file (one put under its name in a shared folder).
constexpr std::uint64_t kMaxIniFile = 16 * 1024 * 1024;

bool readWholeFile(const std::string& fileGiven, std::string& out, std::string* why = nullptr) {
    return shell::readWholeFile(shell::resolveCase(fileGiven), out, why, kMaxIniFile);
}

std::string stripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

}  // namespace

struct IniDocument::Impl {
    std::vector<Line> lines;
    // Loaded from a file that is there but could not be read: saving it would lose what it holds.
    bool unread = false;

    // Index of the section header, or -1.
    long findSection(std::string_view foldedName) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Kind::Section && lines[i].folded == foldedName) return static_cast<long>(i);
        return -1;
    }
    // One past the section's last line (the next header or the end).
    std::size_t sectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
        return i;
    }
    long findKey(std::size_t header, std::string_view foldedKey) const {
        std::size_t end = sectionEnd(header);
        for (std::size_t i = header + 1; i < end; ++i)
            if (lines[i].kind == Kind::Key && lines[i].folded == foldedKey) return static_cast<long>(i);
        return -1;
    }
    // Where a new line of the section goes: after its last non-blank line.
    std::size_t insertionPoint(std::size_t header) const {
        std::size_t end = sectionEnd(header);
        while (end > header + 1 && trim(lines[end - 1].raw).empty()) --end;
        return end;
    }
    std::size_t appendSection(std::string_view cpName) {
        if (!lines.empty() && !trim(lines.back().raw).empty()) lines.push_back(classify(""));
        std::string header(1, '[');
        header.append(cpName);
        header.push_back(']');
        lines.push_back(classify(std::move(header)));
        return lines.size() - 1;
    }
};

IniDocument::IniDocument() : d(std::make_unique<Impl>()) {}
IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument doc;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        doc.d->lines.push_back(classify(std::string(line)));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return doc;
}

IniDocument IniDocument::load(const std::string& file) {
    std::string bytes, why;
    if (!readWholeFile(file, bytes, &why)) {
        IniDocument empty;
        empty.d->unread = !why.empty();
        return empty;
    }
    return parse(bytes);
}

std::optional<IniDocument> IniDocument::loadToEdit(const std::string& file) {
    IniDocument doc = load(file);
    if (doc.d->unread) return std::nullopt;
    return doc;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    long h = d->findSection(fold(text::toCp932(section)));
    if (h < 0) return std::nullopt;
    long k = d->findKey(static_cast<std::size_t>(h), fold(text::toCp932(key)));
    if (k < 0) return std::nullopt;
    return text::fromCp932(lineValue(d->lines[static_cast<std::size_t>(k)]));
}

std::vector<Entry> IniDocument::section(std::string_view section) const {
    std::vector<Entry> out;
    long h = d->findSection(fold(text::toCp932(section)));
    if (h < 0) return out;
    std::size_t end = d->sectionEnd(static_cast<std::size_t>(h));
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
        const Line& l = d->lines[i];
        if (l.kind != Kind::Key) continue;
        out.emplace_back(text::fromCp932(lineName(l)), text::fromCp932(lineValue(l)));
    }
    return out;
}

std::vector<std::string> IniDocument::sectionLines(std::string_view section) const {
    std::vector<std::string> out;
    long h = d->findSection(fold(text::toCp932(section)));
    if (h < 0) return out;
    std::size_t end = d->sectionEnd(static_cast<std::size_t>(h));
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
        const Line& l = d->lines[i];
        if (l.kind != Kind::Key) continue;
        std::string s(lineName(l));
        if (l.hasEquals) {
            s.push_back('=');
            s.append(lineValue(l));
        }
        out.push_back(text::fromCp932(s));
    }
    return out;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const Line& l : d->lines)
        if (l.kind == Kind::Section) out.push_back(text::fromCp932(lineName(l)));
    return out;
}

bool IniDocument::hasSection(std::string_view section) const {
    return d->findSection(fold(text::toCp932(section))) >= 0;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!validSectionName(section) || !validKey(key) || hasLineBreakOrNul(value)) return false;
    std::string cpSection = text::toCp932(section), cpKey = text::toCp932(key), cpValue = text::toCp932(value);
    long h = d->findSection(fold(cpSection));
    if (h < 0) {
        std::size_t header = d->appendSection(cpSection);
        d->lines.insert(d->lines.begin() + static_cast<long>(header) + 1, classify(cpKey + "=" + cpValue));
        return true;
    }
    long k = d->findKey(static_cast<std::size_t>(h), fold(cpKey));
    if (k >= 0) {
        Line& l = d->lines[static_cast<std::size_t>(k)];
        l = classify(std::string(lineName(l)) + "=" + cpValue);
        return true;
    }
    std::size_t at = d->insertionPoint(static_cast<std::size_t>(h));
    d->lines.insert(d->lines.begin() + static_cast<long>(at), classify(cpKey + "=" + cpValue));
    return true;
}

bool IniDocument::remove(std::string_view section, std::string_view key) {
    long h = d->findSection(fold(text::toCp932(section)));
    if (h < 0) return true;
    long k = d->findKey(static_cast<std::size_t>(h), fold(text::toCp932(key)));
    if (k >= 0) d->lines.erase(d->lines.begin() + k);
    return true;
}

bool IniDocument::removeSection(std::string_view section) {
    std::string f = fold(text::toCp932(section));
    for (long h; (h = d->findSection(f)) >= 0;) {
        std::size_t end = d->sectionEnd(static_cast<std::size_t>(h));
        d->lines.erase(d->lines.begin() + h, d->lines.begin() + static_cast<long>(end));
    }
    return true;
}

bool IniDocument::replaceSection(std::string_view section, const std::vector<Entry>& entries) {
    for (const auto& [k, v] : entries)
        if (!validKey(k) || hasLineBreakOrNul(v)) return false;
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& [k, v] : entries) lines.push_back(k + "=" + v);
    return replaceSectionLines(section, lines);
}

bool IniDocument::replaceSectionLines(std::string_view section, const std::vector<std::string>& lines) {
    if (!validSectionName(section)) return false;
    for (const std::string& line : lines) {
        if (hasLineBreakOrNul(line)) return false;
        std::string_view t = trim(line);
        if (!t.empty() && t.front() == '[') return false;  // it would start a section of its own
    }
    std::string cpSection = text::toCp932(section);
    long h = d->findSection(fold(cpSection));
    std::size_t header;
    if (h < 0) {
        header = d->appendSection(cpSection);
    } else {
        header = static_cast<std::size_t>(h);
        // The section's own lines go; blank lines that separate it from the next stay.
        std::size_t end = d->insertionPoint(header);
        d->lines.erase(d->lines.begin() + static_cast<long>(header) + 1, d->lines.begin() + static_cast<long>(end));
    }
    std::vector<Line> fresh;
    for (const std::string& line : lines) fresh.push_back(classify(text::toCp932(line)));
    d->lines.insert(d->lines.begin() + static_cast<long>(header) + 1, fresh.begin(), fresh.end());
    return true;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const Line& l : d->lines) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

// lets go for its callers
bool IniDocument::save(const std::string& file) const { return !d->unread && shell::writeFileSafely(file, serialize()); }

// ---- Free functions -------------------------------------------------------------------------

std::string IniDocument::readString(std::string_view section, std::string_view key) const {
    long h = d->findSection(fold(text::toCp932(section)));
    if (h < 0) return {};
    long k = d->findKey(static_cast<std::size_t>(h), fold(text::toCp932(key)));
    if (k < 0) return {};
    std::string v = stripQuotes(lineValue(d->lines[static_cast<std::size_t>(k)]));
    return text::fromCp932(text::cp932Left(v, kReadCap));
}

std::string readString(const std::string& file, std::string_view section, std::string_view key) {
    return IniDocument::load(file).readString(section, key);
}

std::optional<std::string> readValue(const std::string& file, std::string_view section, std::string_view key) {
    return IniDocument::load(file).value(section, key);
}

double readNumber(const std::string& file, std::string_view section, std::string_view key) {
    return leadingNumber(readString(file, section, key));
}

long long readInteger(const std::string& file, std::string_view section, std::string_view key) {
    double v = readNumber(file, section, key);
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    return static_cast<long long>(v);
}

bool writeString(const std::string& file, std::string_view section, std::string_view key, std::string_view value) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    // A key that already holds the value leaves the file as it is: no rewrite and no disk flush for
    // the settings a window puts back unchanged as it closes.
    if (const auto now = doc.value(section, key); now && *now == value) return true;
    // lets go: keys written into a settings file as it stands (its other keys kept, the old file whole until the new one stands): an edit of values, not a file replaced
    return doc.set(section, key, value) && doc.save(file);
}

bool deleteKey(const std::string& file, std::string_view section, std::string_view key) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    if (!doc.value(section, key)) return true;
    // lets go: a key taken out of a settings file as it stands (its other keys kept): an edit of values, not a file replaced
    return doc.remove(section, key) && doc.save(file);
}

bool deleteSection(const std::string& file, std::string_view section) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    if (!doc.hasSection(section)) return true;
    // lets go: a section taken out of a settings file as it stands (its other sections kept): an edit of values, not a file replaced
    return doc.removeSection(section) && doc.save(file);
}

std::vector<Entry> readSection(const std::string& file, std::string_view section) {
    return IniDocument::load(file).section(section);
}

std::vector<std::string> readSectionLines(const std::string& file, std::string_view section) {
    return IniDocument::load(file).sectionLines(section);
}

bool hasSection(const std::string& file, std::string_view section) {
    return IniDocument::load(file).hasSection(section);
}

bool writeSection(const std::string& file, std::string_view section, const std::vector<Entry>& entries) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    // lets go: a section of a settings file written as it stands (its other sections kept): an edit of values, not a file replaced
    return doc.replaceSection(section, entries) && doc.save(file);
}

bool writeSectionLines(const std::string& file, std::string_view section, const std::vector<std::string>& lines) {
    std::optional<IniDocument> loaded = IniDocument::loadToEdit(file);
    if (!loaded) return false;
    IniDocument& doc = *loaded;
    // lets go: a section of a settings file written as it stands (its other sections kept): an edit of values, not a file replaced
    return doc.replaceSectionLines(section, lines) && doc.save(file);
}

std::vector<std::string> sectionNames(const std::string& file) { return IniDocument::load(file).sections(); }

double leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    std::string_view num = s.substr(start, i - start);
    if (!num.empty() && num.front() == '+') num.remove_prefix(1);
    double v = 0;
    // from_chars ignores the process locale, which Qt may have set to one with a decimal comma.
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    if (r.ec != std::errc()) return 0;
    return std::isfinite(v) ? v : 0;
}

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

int leadingInt(std::string_view text) { return clampToInt(leadingNumber(text)); }

bool namesEqual(std::string_view a, std::string_view b) {
    return fold(text::toCp932(a)) == fold(text::toCp932(b));
}

}  // namespace profile
