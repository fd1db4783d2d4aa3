// The built-in item names the editor's item list offers per condition and zone, and the items whose
// row titles come from their grade master.
#pragma once

#include <string>
#include <vector>

namespace tables {

// The names of the condition (街路条件, 交通条件, 環境条件, 行政条件) for the zone; none for another
// condition or zone.
const std::vector<std::string>& BuiltInItemNames(const std::string& condition, const std::string& zone);
// True for the items whose row titles are chosen from a master list (SO_HJN_4).
bool HasGradeMasterDialog(const std::string& item);

}  // namespace tables
