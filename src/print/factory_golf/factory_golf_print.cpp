/*
 * Registers a creator for each of the four print windows under its window name; calling a creator
 * builds a new screen and passes its ownership on as a unique_ptr, so no screen object exists
 * until one is asked for.
 */
#include "print/factory_golf/factory_golf_print.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/factory_golf/SO_PRN_04.h"
#include "print/factory_golf/SO_PRN_05.h"
#include "print/factory_golf/SO_PRN_06.h"

namespace print {

void RegisterFactoryGolfPrint() {
    forms::registerForm("SO_PRN_03", [] { return std::unique_ptr<forms::Form>(new SO_PRN_03()); });
    forms::registerForm("SO_PRN_04", [] { return std::unique_ptr<forms::Form>(new SO_PRN_04()); });
    forms::registerForm("SO_PRN_05", [] { return std::unique_ptr<forms::Form>(new SO_PRN_05()); });
    forms::registerForm("SO_PRN_06", [] { return std::unique_ptr<forms::Form>(new SO_PRN_06()); });
}

}  // namespace print
