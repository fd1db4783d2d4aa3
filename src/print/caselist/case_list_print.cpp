/*
 * Makes the dialog reachable in two ways: a factory under its form name, and a handler that builds
 * a new dialog for each call, loads it, passes the arguments to Disp and unloads it.
 */
#include "print/caselist/case_list_print.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "print/SOU_JireiPrn2.h"
#include "print/caselist/SOU_JireiPrn2_form.h"

namespace print {

void RegisterCaseListPrint() {
    forms::registerForm("SOU_JireiPrn2", [] { return std::unique_ptr<forms::Form>(new SOU_JireiPrn2()); });
    ::SOU_JireiPrn2::RegisterDialog([](forms::Form& list, const std::string& kindLabel, const std::string& path,
                                       bool ticked, const std::string& caseName, double caseNumber,
                                       const std::string& text, bool show) {
        print::SOU_JireiPrn2 dialog;
        dialog.Load();
        dialog.Disp(list, kindLabel, path, ticked, caseName, caseNumber, text, show);
        // A finished print or キャンセル has already unloaded the dialog by then.
        if (dialog.isLoaded()) dialog.Unload();
    });
}

}  // namespace print
