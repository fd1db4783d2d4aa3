/*
 * Hands the form registry a factory that builds a fresh SO_PRN_01 on each call.
 */
#include "print/general/general_print.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "print/general/SO_PRN_01.h"

namespace print {

void RegisterGeneralPrint() {
    forms::registerForm("SO_PRN_01", [] { return std::unique_ptr<forms::Form>(new SO_PRN_01()); });
}

}  // namespace print
