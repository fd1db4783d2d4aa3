/*
 * Turns sort keys into numbered ini entries and back; reader and writer share the section name,
 * the key names and the slot count.
 */
#include "core/filter/sort_keys.h"

#include "core/base/settings.h"

namespace core {

std::string SortSectionName(const std::string& formName) { return "Sort(" + formName + ")"; }

std::vector<SortKey> ReadSortKeys(const std::string& iniFile, const std::string& formName) {
    const std::string section = SortSectionName(formName);
    std::vector<SortKey> keys;
    for (int n = 1; n <= kMaxSortKeys; ++n) {
        std::string item = QvGlobal::ReadIni(section, "項目" + std::to_string(n), iniFile);
        // An empty slot does not end the list: items in slots 1 and 3 come back as the first and
        // second key.
        if (item.empty()) continue;
        const bool asc = QvGlobal::ReadIni(section, "ソート順" + std::to_string(n), iniFile) != kDescendingText;
        keys.push_back({std::move(item), asc});
    }
    return keys;
}

int WriteSortKeys(const std::string& iniFile, const std::string& formName, const std::vector<SortKey>& keys) {
    std::string data;
    for (int n = 1; n <= kMaxSortKeys; ++n) {
        const SortKey* k = n <= static_cast<int>(keys.size()) ? &keys[static_cast<size_t>(n - 1)] : nullptr;
        // Each name=value entry ends with a NUL, as the section format of the Windows profile
        // functions needs.
        data += "項目" + std::to_string(n) + "=" + (k ? k->item : std::string()) + '\0';
        data += "ソート順" + std::to_string(n) + "=" + ((k && !k->ascending) ? kDescendingText : kAscendingText) + '\0';
    }
    return QvGlobal::WriteIniSection(SortSectionName(formName), iniFile, data);
}

}  // namespace core
