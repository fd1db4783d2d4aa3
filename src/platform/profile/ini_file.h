// Profile (.ini) files as the installations' settings files hold them: CP932 text, a line
// "[section]" followed by "key=value" lines, sections and keys found without regard to letter
// case (ASCII and full-width Latin), keys that may have an empty name ("=13"), reads capped at
// 254 bytes. Every other line of the file (comments, blank lines, lines without "=") is kept
// byte for byte when the file is written back.
//
// Nothing is cached: each read opens the file, each write rewrites it through the safe-write
// helper (platform/shell/safe_file.h), so a crash or a full disk never leaves half a file; a new
// file gets 0666 less the umask and a rewritten one keeps its mode. Section and key names are
// compared after decoding. Texts in and out are UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace profile {

// The longest value a read returns, in CP932 bytes (longer values are cut there, as the files' other
// readers cut them).
inline constexpr std::size_t kReadCap = 254;

using Entry = std::pair<std::string, std::string>;  // key, value

// ---- Single values ------------------------------------------------------------------------

// The value of section/key, cut to kReadCap CP932 bytes at a character boundary; the empty text
// when the file, the section or the key is missing or the file cannot be read. A value enclosed
// in a matching pair of quotes is returned without them.
std::string readString(const std::string& file, std::string_view section, std::string_view key);

// The same without the read cap; nullopt when the key is missing.
std::optional<std::string> readValue(const std::string& file, std::string_view section, std::string_view key);

// Lenient numbers: the leading number of the value, 0 when there is none ("12abc" -> 12).
// readInteger cuts the decimals off (toward zero); callers that must round do it themselves.
double readNumber(const std::string& file, std::string_view section, std::string_view key);
long long readInteger(const std::string& file, std::string_view section, std::string_view key);

// Writes key=value, creating the file and the section when missing. False when the folder is
// missing or read-only, or when a name or the value would break the line structure (a line break
// in any of them, "=" in a key, "]" in a section name).
bool writeString(const std::string& file, std::string_view section, std::string_view key, std::string_view value);

bool deleteKey(const std::string& file, std::string_view section, std::string_view key);
bool deleteSection(const std::string& file, std::string_view section);

// ---- Whole sections -----------------------------------------------------------------------

// The section's entries in file order (values neither capped nor unquoted). Lines of the
// section that carry no "=" come back as a key with an empty value; comment lines (";") are left out.
std::vector<Entry> readSection(const std::string& file, std::string_view section);

// The section's lines as the file holds them (blanks around key and value trimmed), comment and
// blank lines left out, one entry a line.
std::vector<std::string> readSectionLines(const std::string& file, std::string_view section);

// True when the file holds the section.
bool hasSection(const std::string& file, std::string_view section);

// Replaces the section's lines by the entries (the section is created when missing).
bool writeSection(const std::string& file, std::string_view section, const std::vector<Entry>& entries);
// Replaces the section's lines by lines written as they stand ("key=value", or text without "=",
// as a whole section is written). False, nothing written, for a line holding a
// line break or NUL or one that would read as a section header.
bool writeSectionLines(const std::string& file, std::string_view section, const std::vector<std::string>& lines);

// Section names in file order.
std::vector<std::string> sectionNames(const std::string& file);

// ---- Helpers ------------------------------------------------------------------------------

// The leading number of a text, as the profile readers see numbers: blanks skipped, an optional
// sign, digits with an optional decimal part and exponent; 0 when the text starts otherwise.
double leadingNumber(std::string_view text);
// A number as an int: its fraction dropped (toward zero), clamped to the int range, 0 for NaN. A
// plain cast of a number out of range is undefined; every text or setting that becomes an int
// goes through here (or leadingInt).
int clampToInt(double value);
// The leading number of a text as an int, by clampToInt.
int leadingInt(std::string_view text);

// Equality of section and key names as the profile lookups decide it.
bool namesEqual(std::string_view a, std::string_view b);

// ---- A file held in memory ----------------------------------------------------------------

// One parse of a file for callers that read or change many keys at once (the settings store).
class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    IniDocument(IniDocument&&) noexcept;
    IniDocument& operator=(IniDocument&&) noexcept;

    // Reads the file; a missing or unreadable file gives an empty document (one from a file that
    // is there but could not be read is never saved: save() refuses it).
    static IniDocument load(const std::string& file);
    // The file to be edited and saved whole: none where it is there but cannot be read (no
    // permission, a folder in its place, too large), for what it holds would go with the save;
    // an empty document where there is no file yet. Every edit of a file goes through it.
    static std::optional<IniDocument> loadToEdit(const std::string& file);
    // From CP932 bytes.
    static IniDocument parse(std::string_view cp932);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The value as readString gives it (quotes stripped, cut to kReadCap): several keys of one
    // file read with one reading of it.
    std::string readString(std::string_view section, std::string_view key) const;
    std::vector<Entry> section(std::string_view section) const;
    std::vector<std::string> sectionLines(std::string_view section) const;
    std::vector<std::string> sections() const;
    bool hasSection(std::string_view section) const;

    // False (and nothing changed) for names or values that would break the line structure.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool remove(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);
    bool replaceSection(std::string_view section, const std::vector<Entry>& entries);
    bool replaceSectionLines(std::string_view section, const std::vector<std::string>& lines);

    // The CP932 bytes of the document, lines ended by CR LF.
    std::string serialize() const;
    // Writes the document through shell::SafeWriter. False on any failure (the file stays as it was),
    // and, writing nothing, for one loaded from a file that is there but could not be read.
    bool save(const std::string& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace profile
