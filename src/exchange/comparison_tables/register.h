// The comparison-table exchange wizards' entry points: the table editors' restores and single-kind
// exchange (exchange/wizard_entries.h) and the main menu's two exchanges.
#pragma once

namespace forms {
class Form;
}

namespace exchange::comparison {

// Registers KAN_HI_TXT_REST_Zip, KAN_HI_TXT_REST and SO_WizHijun with their entry points (program start, tests).
void RegisterComparisonTableWizards();

// The main menu's "比準表・要因項目ﾃﾞｰﾀ授受" and "比準表・要因項目ﾌｧｲﾙ授受" (all kinds), modal.
void OpenHijunAll(forms::Form* caller);
void OpenHijunFDAll(forms::Form* caller);

}  // namespace exchange::comparison
