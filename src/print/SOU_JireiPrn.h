// SOU_JireiPrn: the case print dialog (one case card, or a case list). Only its entry point is
// here: the dialog is not built yet, so Available() is false, the commands that open it stay
// disabled, and Disp refuses with an error rather than pretend a print.
#pragma once

#include <string>

namespace forms {
class Form;
}

namespace SOU_JireiPrn {

bool Available();

// Opens the print dialog for one case: the calling card, the kind label, the case database, list
// flag 0, the case key, the land-category text ("更地等", "借地権等", "更地＋借地権等", or "") and
// show True.
void Disp(forms::Form& card, const std::string& kindLabel, const std::string& databasePath, int listFlag,
          const std::string& caseName, double caseNumber, const std::string& landCategory, bool show);

}  // namespace SOU_JireiPrn
