// The open valuation file's settings: option slots, text settings and the rounding table.
// One instance, reached through fileSettings(), filled when a file is opened (from its "SO_SET01.MDB")
// and read by the rounding and by every screen that honours a setting. resetFileSettings() brings back
// a freshly started program (rounding defaults in force, every option 0) for tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

inline constexpr int Set01OptionCount = 89;   // slots 0-88 of the settings page
inline constexpr int RoundingKindCount = 18;  // price kinds 1-18 = land column * 6 + item
inline constexpr int RoundingSizeClassCount = 11;

// The rounding table of the open file. Indexes are those the settings screen and the stored values
// use: land column 0-2 (0 general,
// 1 large factory, 2 golf course; 3 unused), item 1-6 (0 unused), size class 1-11 (0 unused).
struct RoundingRuleTable {
    // 1 = the kind's check box is ticked (fixed rule); stored as 実数テーブル value 199 + kind.
    std::array<std::int16_t, RoundingKindCount + 1> Flags{};
    // "四捨五入", "切り上げ" or "切り捨て" as stored; any other text rounds to three figures.
    std::array<std::array<std::string, 7>, 4> Method{};
    // Digit position per size class, kept as stored (a real) and rounded when used.
    std::array<std::array<std::array<double, RoundingSizeClassCount + 1>, 7>, 4> Digits{};

    // The built-in defaults: every flag 1, every method "四捨五入", digits 2 for size classes 1-4 and
    // 3 for 5-11, for land columns 0-2 and items 1-6. Other cells are left as they are.
    void ResetToDefaults();
};

struct FileSettings {
    // Slot n holds value number n of the settings page; 1 = the option is chosen.
    std::array<double, Set01OptionCount> Set01Options{};
    // Slot 1: "元となる価格" ("標準価格" or "１㎡価格"). Slot 0 unused.
    std::array<std::string, 2> Set01Texts{};
    RoundingRuleTable RoundingRules;

    FileSettings() { RoundingRules.ResetToDefaults(); }
};

FileSettings& fileSettings();

// Back to a freshly started program: options 0, texts empty, rounding defaults.
void resetFileSettings();

}  // namespace core
