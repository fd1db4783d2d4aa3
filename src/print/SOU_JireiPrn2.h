// SOU_JireiPrn2: the case list print dialog (the ticked cases of a transaction list as a list). Only
// its entry point is here: the dialog is not built yet, so Available() is false, the commands that
// open it stay disabled, and Disp refuses with an error rather than pretend a print.
#pragma once

#include <string>

namespace forms {
class Form;
}

namespace SOU_JireiPrn2 {

bool Available();

// The calling list window, the kind label, the case database, True (the ticked cases), an empty
// 管理名, 管理番号 0, an empty text and show True.
void Disp(forms::Form& list, const std::string& kindLabel, const std::string& databasePath, bool ticked,
          const std::string& caseName, double caseNumber, const std::string& text, bool show);

}  // namespace SOU_JireiPrn2
