// SO_JRI_PRN: the sheets of the older-format income cases, front and back. Direct method: AS-2-1 /
// AS-2-2 from "SO_S01.MDB" (general land) and AF-2-1 / AF-2-2 from "SO_S03.MDB" (large factory).
// Indirect method: AS-3-1 / AS-3-2 from "SO_S02.MDB" and AF-3-1 / AF-3-2 from "SO_S04.MDB". Each adds
// its page (AS-3-2: one or two) to the caller's print job; a front sheet lists a missing case in the
// shared message list, a back sheet is silent. Without a standard-land number the direct-method
// sheets head the page with the case's 事例名.
//
//   SO_JRI_PRN::PrintAS21(&form, "A", 1, "住宅地-1", 1);
//   SO_JRI_PRN::PrintAS22(&form, "A", 1, "住宅地-1", 1);
//   MduPrint_V7::EndPrintJob(1, 1, 0);
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace SO_JRI_PRN {

void PrintAS21(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAF21(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAS22(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAF22(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAS31(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAF31(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAS32(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);
void PrintAF32(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand = "",
               int printMode = 0);

// The card print dialog's panels of the old income kinds, opened from the case list: 4 "(一般)純収益算定・
// 直接法", 5 "(一般)収益事例マスタ(間接法)", 6 "(大規模工業用地)純収益算定・直接法", 7 "(大規模工場用地)収益
// 事例マスタ(間接法)"; 0 for any other kind label.
int IncomePanelOfKind(const std::string& kindLabel);
// The sheets of one case for panel 4-7, each when its "印刷する" option (10, 12, 14 ... 24) is chosen;
// the general direct-method record is brought up to date first (SO_KEISAN::CheckShuekiForPrint), as
// the report does. False for any other panel.
bool PrintIncomePanel(int panel, const std::function<bool(int)>& chosen, forms::Form* form,
                      const std::string& caseName, double caseNumber, int printMode);

}  // namespace SO_JRI_PRN
