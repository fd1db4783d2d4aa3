#include "exchange/comparison_tables/register.h"

#include "exchange/comparison_tables/KAN_HI_TXT_REST.h"
#include "exchange/comparison_tables/SO_WizHijun.h"
#include "exchange/comparison_tables/SO_WizHijunAll.h"
#include "exchange/comparison_tables/SO_WizHijunFDAll.h"
#include "exchange/wizard_entries.h"

namespace exchange::comparison {

namespace {

template <class Wizard>
void showRestore() {
    Wizard w;
    w.Prepare();
    if (w.isLoaded()) w.Show(true);
    if (w.isLoaded()) w.Unload();
}

}  // namespace

void RegisterComparisonTableWizards() {
    ::KAN_HI_TXT_REST_Zip::RegisterDialog([] { showRestore<KAN_HI_TXT_REST_Zip>(); });
    ::KAN_HI_TXT_REST::RegisterDialog([] { showRestore<KAN_HI_TXT_REST>(); });
    ::SO_WizHijun::RegisterDialog([](forms::Form* caller, int mode) {
        SO_WizHijun w;
        w.Disp(caller, mode);
        if (w.isLoaded()) w.Unload();
    });
}

void OpenHijunAll(forms::Form* caller) {
    SO_WizHijunAll w;
    w.Disp(caller, -1);
    if (w.isLoaded()) w.Unload();
}

void OpenHijunFDAll(forms::Form* caller) {
    SO_WizHijunFDAll w;
    w.Disp(caller, -1);
    if (w.isLoaded()) w.Unload();
}

}  // namespace exchange::comparison
