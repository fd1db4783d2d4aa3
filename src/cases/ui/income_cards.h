// The income and development master cards as the report pages open them: Qv_SO_S01.Disp (the
// direct-method income master, on the key of core::caseHandOver().DirectCaseKey, empty for a new
// master) and Qv_SO_Z01.Disp (the development case master, on DevelopmentCaseKey), each modeless for
// the calling page, which hides itself and reloads its land when the card closes.
//
// Neither card is built yet: they are not available, the pages keep the buttons that lead there
// disabled, and an open answers false without showing anything.
#pragma once

namespace forms {
class Form;
}

namespace cases::ui {

bool DirectMethodCardAvailable();
bool DevelopmentCardAvailable();
// True when the card opened (the caller then hides itself with SheetReturnFlag = 1).
bool OpenDirectMethodCard(forms::Form& caller);
bool OpenDevelopmentCard(forms::Form& caller);

}  // namespace cases::ui
