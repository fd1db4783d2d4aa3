// KAN_JireiIchiran: the case list window and its searches as the case cards use them: opened
// modally to pick a case (the picked case is loaded into the calling card and the search handed
// over to the card's side list), and used without showing it to fill a card's side list. Only the
// entry points are here: the window and its extractions are not built yet, so Available() is
// false, the card commands that open the list stay disabled, and the calls refuse with an error
// rather than pretend a result.
#pragma once

#include <string>

namespace forms {
class Form;
class Grid;
}  // namespace forms

namespace KAN_JireiIchiran {

// True once the window and its extractions exist.
bool Available();

// Opens the list modally for the caller's kind: caller form, kind label, case database path, the
// management name to start on, copy flag (True: the pick goes to the caller), 大規模区分.
void Disp(forms::Form& caller, const std::string& kindLabel, const std::string& databasePath,
          const std::string& caseName, bool copy, int daikiboKbn);

// Prepares the hidden list object for a card's own search (path, kind, tables, layout).
void pu_ReDisp_Ini(const std::string& databasePath, const std::string& kindLabel, int daikiboKbn);
// The cases of a management name into the grid (every case for an empty name): mode 0; the cases
// whose key occurs more than once: mode 1; the cases of the same area: mode 3.
void KanriBangou_Kensaku(const std::string& caseName, forms::Grid& result, int mode);
// Closes what the list object keeps open.
void PrintSyozai_Close();
// The condition extraction of each transaction kind.
void Jirei_Kensaku_T01(forms::Grid& conditions, forms::Grid& result);
void Jirei_Kensaku_T02(forms::Grid& conditions, forms::Grid& result);
void Jirei_Kensaku_T03(forms::Grid& conditions, forms::Grid& result);
// Cases sharing one location; cases adopted by report pages.
void Jirei_Kensaku_JufukuShozai(forms::Grid& result);
void Jirei_Kensaku_SaiyoJirei(forms::Grid& result);
// Sorts a list grid by a named sort order of the list.
void ZpfSpdSort(forms::Grid& grid, const std::string& sortName, const std::string& kindLabel);
// The list layout of each transaction kind (column 2 管理名, column 3 管理番号).
void ZpfSetupSpd_T01(forms::Grid& grid);
void ZpfSetupSpd_T02(forms::Grid& grid);
void ZpfSetupSpd_T03(forms::Grid& grid);
// After a pick with the copy flag: the search handed to the caller card (its ImTxtKanriNo,
// imTxtSearch and vaSpread2), then the card's ZpfSearchReDisp(false).
void HandSearchToCaller(forms::Form& caller);
// After the list's batch tools: the last search again, then the caller's ZpfSearchReDisp(false).
void RerunLastExtraction();

}  // namespace KAN_JireiIchiran
