/*
 * Installs the handler that builds a fresh wizard for each call, so no state carries over between
 * two imports.
 */
#include "exchange/viewing_info/register.h"

#include "exchange/viewing_info/SO_WizEturan.h"
#include "exchange/wizard_entries.h"

namespace exchange::viewing {

void RegisterViewingImport() {
    ::SO_WizEturan::RegisterDialog([](const std::string& kindLabel) {
        SO_WizEturan w;
        w.Disp(kindLabel);
        if (w.isLoaded()) w.Unload();
    });
}

}  // namespace exchange::viewing
