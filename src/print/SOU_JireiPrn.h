// SOU_JireiPrn: the case card print dialog as the cards and the case list reach it. The dialog
// itself (print/cases) registers here when the program starts, so the cards need not link the
// printing; until then Available() is false and Disp refuses.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace SOU_JireiPrn {

// True once the dialog is registered.
bool Available();
// True when the sheets of that card screen ("SO_T01_1", ...) print: its "カード印刷" is enabled.
bool Available(const std::string& cardScreen);

// The card screen of a case kind label ("取引事例(一般の標準地)" -> "SO_T01_1"); "" for a kind without a
// card the dialog prints. The case list opens the dialog for the card screen of its kind.
std::string CardScreen(const std::string& kindLabel);

// Opens the print dialog: the calling card, the kind label, the case database, the list flag (1: the
// ticked cases of the case list), the case key, the land-category text ("更地等", "借地権等",
// "更地＋借地権等", or "") and whether to show it.
void Disp(forms::Form& card, const std::string& kindLabel, const std::string& databasePath, int listFlag,
          const std::string& caseName, double caseNumber, const std::string& landCategory, bool show);

using DispRoutine = std::function<void(forms::Form&, const std::string&, const std::string&, int, const std::string&,
                                       double, const std::string&, bool)>;
using ScreenCheck = std::function<bool(const std::string&)>;
void RegisterDialog(DispRoutine disp, ScreenCheck printsScreen);

}  // namespace SOU_JireiPrn
