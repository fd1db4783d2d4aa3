// Any bytes as an ini file: no crash; writing the document back and reading it again changes
// nothing; a value set is read back as set, and setting it does not disturb other sections.
// The first line of the input (up to a NUL) names a section, a key and a value, "|"-separated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"

namespace {

std::string piece(std::string_view& s) {
    const std::size_t bar = s.find('|');
    std::string out(s.substr(0, bar));
    s = bar == std::string_view::npos ? std::string_view() : s.substr(bar + 1);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    std::string_view head = all.substr(0, cut);
    const std::string_view file = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);

    profile::IniDocument doc = profile::IniDocument::parse(file);
    const std::string once = doc.serialize();
    if (profile::IniDocument::parse(once).serialize() != once) std::abort();
    const auto sections = doc.sections();
    for (const auto& s : sections) {
        if (!text::isValidUtf8(s)) std::abort();
        for (const auto& [k, v] : doc.section(s))
            if (!text::isValidUtf8(k) || !text::isValidUtf8(v)) std::abort();
        (void)doc.sectionLines(s);
    }

    const std::string section = text::fromCp932(piece(head));
    const std::string key = text::fromCp932(piece(head));
    const std::string value = text::fromCp932(piece(head));
    std::string before;
    for (const auto& s : sections)
        if (!profile::namesEqual(s, section)) before += s + "\n";
    if (doc.set(section, key, value)) {
        // What was set comes back as its CP932 form reads, without the blanks around it.
        std::string expected = text::fromCp932(text::toCp932(value));
        while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
        while (!expected.empty() && (expected.front() == ' ' || expected.front() == '\t')) expected.erase(0, 1);
        const auto got = doc.value(section, key);
        if (!got || *got != expected) std::abort();
        profile::IniDocument again = profile::IniDocument::parse(doc.serialize());
        if (!again.value(section, key)) std::abort();
        std::string after;
        for (const auto& s : again.sections())
            if (!profile::namesEqual(s, section)) after += s + "\n";
        if (after != before) std::abort();
    }
    doc.removeSection(section);
    if (doc.hasSection(section)) std::abort();
    return 0;
}
