// The 47 prefectures in the order of the JIS X 0401 codes. This table is the one place the
// names are written; the prefecture master (mst_002.MDB) is generated from it and every
// lookup of a prefecture name reads it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace masters {

constexpr int kPrefectureCount = 47;

// Entry i holds the name of prefecture code i + 1 (北海道 ... 沖縄県).
std::span<const std::string_view> prefectureTable();

// The name of a prefecture code 1-47; empty for any other code.
std::string prefectureName(double code);

// Program-wide PrefectureNames: entries 1-47 (index 0 unused), empty until loaded.
std::vector<std::string>& PrefectureNames();

}  // namespace masters

namespace KELMAR {

// Fills PrefectureNames with the 47 names; called once at start-up.
void LoadPrefectureNames();
// The entry of PrefectureNames for codes 1-47, empty for any other code.
std::string PrefectureNameByCode(double code);

}  // namespace KELMAR
