#include "cases/ui/income_cards.h"

namespace cases::ui {

// The cards join here once they are built.
bool DirectMethodCardAvailable() { return false; }
bool DevelopmentCardAvailable() { return false; }
bool OpenDirectMethodCard(forms::Form&) { return false; }
bool OpenDevelopmentCard(forms::Form&) { return false; }

}  // namespace cases::ui
