// SOU_JireiPrn2: the case list print dialog (the ticked cases of a transaction list as a list), as
// the case list reaches it. The dialog itself (print/caselist) registers here when the program
// starts, so the case list need not link the printing; until then Available() is false and Disp
// refuses.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace SOU_JireiPrn2 {

// True once the dialog is registered.
bool Available();

// The calling list window, the kind label, the case database, True (the ticked cases), an empty
// 管理名, 管理番号 0, an empty text and show True.
void Disp(forms::Form& list, const std::string& kindLabel, const std::string& databasePath, bool ticked,
          const std::string& caseName, double caseNumber, const std::string& text, bool show);

using DispRoutine = std::function<void(forms::Form&, const std::string&, const std::string&, bool,
                                       const std::string&, double, const std::string&, bool)>;
void RegisterDialog(DispRoutine disp);

}  // namespace SOU_JireiPrn2
