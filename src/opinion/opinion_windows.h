// The expert-opinion windows as the rest of the program reaches them: the worksheet joins the
// windows the main menu and the document navigation open by name, and the worksheet reaches the
// dialogs of other folders (the number change of the main program) and its comparison sheet
// through hooks, so that a test can stand in for either.
#pragma once

#include <functional>
#include <string>

class SO_OPT_11;

namespace opinion {

// Registers SO_OPT_11 (menu button 25, document code 25) and its dialogs, and the tax-office
// documents built so far (the provisional-value reports and the price list), by name.
void RegisterOpinionWindows();

// SO_KeyChange.Disp(mode), installed by the main program.
void SetKeyChangeDialog(std::function<void(int mode)> dialog);
void OpenKeyChange(int mode);

// SO_OPT_11_H.Disp(principal number, land number) over the worksheet: the location-correction
// comparison sheet, true when the user had its results written into the worksheet. Installed by
// RegisterOpinionWindows; without one the worksheet offers no button that opens it.
using ComparisonSheetHook = std::function<bool(SO_OPT_11& worksheet, const std::string& principal, const std::string& land)>;
void SetComparisonSheet(ComparisonSheetHook sheet);
bool ComparisonSheetAvailable();
bool OpenComparisonSheet(SO_OPT_11& worksheet, const std::string& principal, const std::string& land);

}  // namespace opinion
