/*
 * Turns free text into a single file name and joins it to a folder. The text is decoded and
 * rewritten character by character, trimmed, guarded against device names and only then cut to the
 * folder's byte limit. DistinctFileNames repeats this with a numbered tail until the path is new
 * to it; it compares only paths it gave out itself and does not look for files on disk.
 */
#include "platform/shell/files.h"
#include "platform/text/utf8.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace shell {

namespace {

bool unsafeInName(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;  // control characters
    if (c >= 0xDC80 && c <= 0xDCFF) return true;                            // bytes that are no UTF-8
    switch (c) {
    case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
    default: return false;
    }
}

bool reservedDeviceName(const std::string& stem) {
    // Only the part before the first dot counts, less its trailing blanks: "con .txt" is tested as
    // "CON".
    std::string upper = stem.substr(0, stem.find('.'));
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    static const char* const names[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* n : names)
        if (upper == n) return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// Leading dots and blanks, trailing dots and blanks.
void trimName(std::string& s) {
    std::size_t b = 0;
    while (b < s.size() && (s[b] == '.' || s[b] == ' ')) ++b;
    s.erase(0, b);
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
}

std::size_t nameMaxOf(const std::string& folder) {
    long n = folder.empty() ? -1 : ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

}  // namespace

std::string fileNameFor(std::string_view userText, std::string_view extension, const std::string& folder) {
    std::string stem;
    std::size_t i = 0;
    while (i < userText.size()) {
        char32_t c = text::utf8::next(userText, i);
        if (unsafeInName(c)) c = '_';
        if (c == '.' && !stem.empty() && stem.back() == '.') continue;
        text::utf8::append(stem, c);
    }
    trimName(stem);
    // Comes after the trim, which can bare a device name (" NUL" becomes "NUL"), and before the
    // cut, so the added "_" counts towards the limit.
    if (reservedDeviceName(stem)) stem.insert(0, "_");
    std::size_t max = nameMaxOf(folder);
    std::size_t room = extension.size() < max ? max - extension.size() : 1;
    // Lengths are in bytes: with room 4, two 3-byte characters are cut back to 3, keeping the
    // first one whole.
    if (stem.size() > room) {
        // Cut at a character boundary (never inside a UTF-8 sequence).
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
        // The cut may leave a dot or blank at the end again.
        trimName(stem);
    }
    if (stem.empty()) stem = "_";
    return stem + std::string(extension);
}

std::string pathInFolder(const std::string& folder, std::string_view userText, std::string_view extension) {
    std::string name = fileNameFor(userText, extension, folder);
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string DistinctFileNames::pathFor(const std::string& text) {
    const auto known = byText_.find(text);
    if (known != byText_.end()) return known->second;
    std::string path = pathInFolder(folder_, text, tail_);
    // The number travels in the extension, so a long text is shortened around it and the number
    // survives. With tail ".pdf", "a/b" gets "a_b.pdf" and "a:b" then gets "a_b (2).pdf".
    for (int n = 2; taken_.count(path); ++n) path = pathInFolder(folder_, text, " (" + std::to_string(n) + ")" + tail_);
    taken_.insert(path);
    byText_[text] = path;
    return path;
}

}  // namespace shell
