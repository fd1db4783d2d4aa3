#include "print/cases/case_print.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "print/cases/SO_PRN_02.h"

namespace print {

void RegisterCasePrint() {
    forms::registerForm("SO_PRN_02", [] { return std::unique_ptr<forms::Form>(new SO_PRN_02()); });
    forms::registerForm("SOU_JireiPrn", [] { return std::unique_ptr<forms::Form>(new SOU_JireiPrn()); });
    ::SOU_JireiPrn::RegisterDialog(
        [](forms::Form& card, const std::string& kindLabel, const std::string& databasePath, int listFlag,
           const std::string& caseName, double caseNumber, const std::string& landCategory, bool show) {
            print::SOU_JireiPrn dialog;
            dialog.Load();
            dialog.Disp(card, kindLabel, databasePath, listFlag != 0, caseName, caseNumber, landCategory, show);
            if (dialog.isLoaded()) dialog.Unload();
        },
        // The card kinds whose sheets are built.
        [](const std::string& screen) {
            return screen == "SO_T01_1" || screen == "SO_T02_1" || screen == "SO_T03_1" || screen == "SO_K01_1" ||
                   screen == "SO_K02_1" || screen == "SO_K03_1" || screen == "SO_K04_1";
        });
}

}  // namespace print
