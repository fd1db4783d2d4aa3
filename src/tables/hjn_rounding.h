// The small shared routines of T_sisan: the rounding of a differential by a table's rules, the
// condition names of the factor grids, the grade master of an item and the table set in force.
//
//   int digits = 1 - 表示桁数;                           // 0 整数, -1 小数１位, -2 小数２位
//   double d = T_sisan::RoundHasu(4.76, digits, 端数処理 - 1);
#pragma once

#include <optional>
#include <string>

namespace forms {
class Grid;
}

namespace T_sisan {

// Rounds `value` at the digit `digits` names (0 units, -1 first decimal, 1 tens) by `mode`:
// 0 切り捨て, 1 切り上げ (adds 0.9), 2 四捨五入 (also when omitted), 3 丸め計算 (last digit to 0 or 5),
// any other 0. With significantDigits, values of 100 or more keep that many digits and `digits` is
// handed back; smaller values come back unchanged. Negative values round by their magnitude.
double RoundHasu(double value, int& digits, std::optional<int> mode = std::nullopt,
                 std::optional<int> significantDigits = std::nullopt);
// The same for a digit position that is not wanted back.
double RoundHasuAt(double value, int digits, int mode);

// The condition name of a factor grid's row: the group heading at or above it (rows above 2 only).
std::string GetJoukenOfRow(const forms::Grid& grid, int row);
// 街路条件 1 … その他条件 6; any other text 0.
int GetJoukenNo(const std::string& name);
// The master database of an item's grades, or the empty text for an item without one.
std::string GetItemMasterPath(const std::string& item);
// Sets CurrentHijunName for the standard land (may be empty): "標準" on the base set, else the
// land's own choice, then the file's setting, else the empty text.
void SetHijunName(const std::string& land);

// The zone and condition names by number (1-6); the empty text for another number.
std::string ZoneName(int number);
std::string ConditionName(int number);

}  // namespace T_sisan
