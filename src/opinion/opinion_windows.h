// The expert-opinion windows as the rest of the program reaches them: the worksheet joins the
// windows the main menu and the document navigation open by name, and the worksheet reaches the
// dialogs of other folders (the number change of the main program, the comparison sheet still to
// come) through the hooks those folders install.
#pragma once

#include <functional>
#include <string>

namespace opinion {

// Registers SO_OPT_11 (menu button 25, document code 25) and its dialogs, and the tax-office
// documents built so far (the provisional-value reports and the price list), by name.
void RegisterOpinionWindows();

// SO_KeyChange.Disp(mode), installed by the main program.
void SetKeyChangeDialog(std::function<void(int mode)> dialog);
void OpenKeyChange(int mode);

// SO_OPT_11_H.Disp(principal number, land number): the location-correction comparison sheet.
// Until it is installed the worksheet offers no button that opens it.
void SetComparisonSheet(std::function<void(const std::string& principal, const std::string& land)> sheet);
bool ComparisonSheetAvailable();
void OpenComparisonSheet(const std::string& principal, const std::string& land);

}  // namespace opinion
