// Small stateless routines of the store module that other parts of the program call: reading-order
// tests for the master pickers, print formatting, map destination kinds, units and names.
#pragma once

#include <string>

namespace forms { class Grid; }

namespace SOU_SOUZO {

// True for the case masters listed by their reading (内容２ then 内容) instead of in index order. The
// general masters' test, IsReadingSortedMaster, reads the master catalogue (masters/master_catalogue.h).
bool IsReadingSortedCaseMaster(int caseMasterNumber);

// "##0.#" with a trailing "." dropped: 12 -> "12", 12.34 -> "12.3", 0.04 -> "0"; 0 -> "0".
std::string FormatOneDecimal(double value);

// The kind of facility the map searches for a regional-factor item text ("バス停", "幹線道路", "空港",
// "圏域の中心", "商業施設", "公共施設", "駅", "その他").
std::string ClassifyDestination(const std::string& itemText);

// "KO_" (1), "CO_" (2), "SO_" (3) or "CRD_" (any other kind) followed by the name.
std::string PrefixCaseFileName(const std::string& name, int kind);

// Value in metres: the unit "km" or "㎞" (any width, any case) multiplies by 1000.
double DistanceInMetres(double value, const std::string& unit);

// "街路" -> "街路条件", "行政" -> "行政的条件" ...; other texts unchanged.
std::string FactorGroupFullName(const std::string& shortName);

// Grid Enter actions chosen by the cursor-direction setting.
inline constexpr int EnterActionDown = 2;
inline constexpr int EnterActionRight = 4;

// The Enter action for the regional-factor grids: the key of the section in the valuation root's
// "Kelmar.ini" holding "右" gives EnterActionRight, anything else EnterActionDown. The grids apply it.
int EnterDirectionAction(const std::string& section, const std::string& key);
// Sets the grid's Enter action from that setting.
void ApplyEnterDirection(const std::string& section, const std::string& key, forms::Grid& grid);

// File choosers of the worksheet tools. An empty title becomes "ファイルを指定して下さい。", an empty
// filter "すべてのﾌｧｲﾙ(*.*)|*.*" (pairs of description and pattern separated by "|"), an empty folder
// the program folder. Cancel gives the empty text; the open dialog also gives it for a file that
// does not exist.
std::string ShowOpenFileDialog(const std::string& title, const std::string& initialFolder,
                               const std::string& filter, const std::string& fileName);
std::string ShowSaveFileDialog(const std::string& title, const std::string& initialFolder,
                               const std::string& filter);

}  // namespace SOU_SOUZO
