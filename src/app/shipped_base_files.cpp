/*
 * Looks up which version first shipped a file, matching folder and name without regard to ASCII
 * case, in one table that callers can extend through the returned reference.
 */
#include "app/shipped_base_files.h"

#include <algorithm>
#include <cctype>

namespace MduMAStartup {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

std::vector<ShippedBaseFile>& ShippedBaseFiles() {
    static std::vector<ShippedBaseFile> files = {
#include "app/shipped_base_files.inc"
    };
    return files;
}

std::string ShippedVersionOf(const std::string& folder, const std::string& name, const std::string& sha256) {
    const std::string f = upper(folder), n = upper(name);
    std::string earliest;
    // Versions compare as text, which follows their age only at equal length: of "201200110027"
    // and "201900110015" the first is kept.
    for (const auto& s : ShippedBaseFiles())
        if (s.sha256 == sha256 && upper(s.folder) == f && upper(s.name) == n && (earliest.empty() || s.version < earliest))
            earliest = s.version;
    return earliest;
}

}  // namespace MduMAStartup
