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

}  // namespace SO_JRI_PRN
