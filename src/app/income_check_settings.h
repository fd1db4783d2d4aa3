// The settings of the income-approach figures check (収益還元法適用数値検討): one ini file per land
// class, "KAN_OPT_002_" + class + ".ini", section "設定値", each key the text of one input cell of
// the three setting grids of KAN_OPT_002_SET. The working copy lives in the valuation file's folder,
// the defaults (初期値) in the case-master folder. The range test of one figure reads such a file.
#pragma once

#include <string>
#include <vector>

namespace income_check {

inline constexpr const char* kSection = "設定値";

// The five land classes, in the order the combo lists them.
const std::vector<std::string>& LandClasses();
// "住宅" -> "住宅地", "商業" -> "商業地", "工業" -> "工業地", "大規模" and "ゴルフ場" as they are;
// anything else -> "".
std::string ClassOfShortWord(const std::string& word);
// 宅地区分 1 住宅地, 2 商業地, 3 工業地, 4 大規模, 5 and 6 ゴルフ場; anything else "".
std::string ClassOfLandKind(int landKind);
// "KAN_OPT_002_" + class + ".ini".
std::string SettingsFileName(const std::string& landClass);

// The structures of the building columns, in grid order.
const std::vector<std::string>& Structures();
// 構造２ of a case ("ＬＳ", "Ｓ", "ＲＣ", "ＳＲＣ", trailing blanks ignored) to its column; anything
// else (wood, empty) is "W".
std::string StructureOf(const std::string& structure2);

// One input cell of a setting grid with its key, in the order the file is written.
struct SettingCell {
    int grid;  // 0, 1, 2
    int row;
    int col;
    std::string key;
    std::string initial;  // the value a new window shows
};
const std::vector<SettingCell>& SettingCells();

// The number a settings text reads as: its leading digits ("" and text read 0).
double SettingNumber(const std::string& text);
// A number cell's text as a settings value: trailing zeros of the decimals dropped ("500.00" -> "500").
std::string SettingText(const std::string& cellText);

// Range_Check of one figure against a settings file: for "支払賃料" with a prefecture and a
// municipality, the first regional row 2-5 of that place gives the range; else (or when that row
// has neither bound) the item's own start and end. A start without an end requires equality;
// otherwise the bounds are inclusive and a missing bound does not limit. True = within the setting.
bool RangeCheck(const std::string& settingsFile, const std::string& item, double value, double prefecture,
                double municipality);

}  // namespace income_check
