// Sort keys chosen in the sort dialog, as the list screens keep them between runs: in a
// "QvSystem.ini", section "Sort(" + form name + ")", keys "項目" + n (item name, empty when not
// used) and "ソート順" + n ("昇順" or "降順"; any other text reads as ascending), n = 1..100.
#pragma once

#include <string>
#include <vector>

namespace core {

struct SortKey {
    std::string item;
    bool ascending = true;

    bool operator==(const SortKey&) const = default;
};

inline constexpr int kMaxSortKeys = 100;
inline constexpr const char* kAscendingText = "昇順";
inline constexpr const char* kDescendingText = "降順";

// "Sort(" + form name + ")".
std::string SortSectionName(const std::string& formName);

// The used keys in order (slots with an empty item name are skipped). iniFile is the full path of
// the QvSystem.ini the screen keeps them in.
std::vector<SortKey> ReadSortKeys(const std::string& iniFile, const std::string& formName);
// Rewrites the whole section: slots 1..100, the keys first, the rest empty. Keys beyond 100 are
// not kept. Answers the profile write's result (nonzero on success).
int WriteSortKeys(const std::string& iniFile, const std::string& formName, const std::vector<SortKey>& keys);

}  // namespace core
