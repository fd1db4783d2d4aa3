// The income and development master cards as the report pages open them: Qv_SO_S01.Disp (the
// direct-method income master, on the key of core::caseHandOver().DirectCaseKey, empty for a new
// master of the page's land, IncomeNewCaseKey) and Qv_SO_Z01.Disp (the development case master, on
// DevelopmentCaseKey), each modeless for the calling page, which hides itself and reloads its land
// when the card closes.
//
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace cases::ui {

bool DirectMethodCardAvailable();
bool DevelopmentCardAvailable();
// True when the card opened (the caller then hides itself with SheetReturnFlag = 1).
bool OpenDirectMethodCard(forms::Form& caller);
bool OpenDevelopmentCard(forms::Form& caller);
// The main menu's launchers: the card on no record, for the general (0) or large-factory (1) series.
bool OpenDirectMethodCardFromMenu(forms::Form* caller, int largeFactory);
bool OpenDevelopmentCardFromMenu(forms::Form* caller, int largeFactory);

// "ID_収益チェック" of the card opens the income-approach check settings with the use word of the
// land's class; the settings window registers itself here (it lives above this library).
std::function<void(forms::Form& card, const std::string& useWord)>& incomeCheckOpener();

}  // namespace cases::ui
