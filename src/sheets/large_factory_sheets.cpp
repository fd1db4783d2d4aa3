/*
 * Ties window names to page classes, so that a page can be asked for by its string name without
 * the caller knowing its type. Each entry pairs a name with a small factory lambda, and the page
 * object is built when that lambda is called.
 */
#include "sheets/large_factory_sheets.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "sheets/SO_07_G.h"
#include "sheets/income_case_lists.h"
#include "sheets/SO_17.h"
#include "sheets/SO_18.h"
#include "sheets/SO_19.h"
#include "sheets/SO_20.h"
#include "sheets/SO_21.h"
#include "sheets/SO_22.h"
#include "sheets/SO_23.h"
#include "sheets/SO_24.h"
#include "sheets/SO_25.h"
#include "sheets/SO_26.h"
#include "sheets/SO_27.h"
#include "sheets/SO_28.h"
#include "sheets/SO_29.h"
#include "sheets/SO_30.h"
#include "sheets/SO_31.h"

namespace sheets {

// A further page needs its header above and an entry here. The name is a plain string that the
// compiler does not compare with the class, so the two must be changed together.
void RegisterLargeFactorySheets() {
    // The lambda captures nothing and returns a new page at each call. Ownership passes out
    // through a base-class pointer, so destroying the page relies on forms::Form having a virtual
    // destructor.
    forms::registerForm("SO_17", [] { return std::unique_ptr<forms::Form>(new SO_17()); });
    forms::registerForm("SO_18", [] { return std::unique_ptr<forms::Form>(new SO_18()); });
    forms::registerForm("SO_19", [] { return std::unique_ptr<forms::Form>(new SO_19()); });
    forms::registerForm("SO_20", [] { return std::unique_ptr<forms::Form>(new SO_20()); });
    forms::registerForm("SO_21", [] { return std::unique_ptr<forms::Form>(new SO_21()); });
    forms::registerForm("SO_22", [] { return std::unique_ptr<forms::Form>(new SO_22()); });
    forms::registerForm("SO_23", [] { return std::unique_ptr<forms::Form>(new SO_23()); });
    forms::registerForm("SO_24", [] { return std::unique_ptr<forms::Form>(new SO_24()); });
    forms::registerForm("SO_25", [] { return std::unique_ptr<forms::Form>(new SO_25()); });
    forms::registerForm("SO_26", [] { return std::unique_ptr<forms::Form>(new SO_26()); });
    forms::registerForm("SO_29", [] { return std::unique_ptr<forms::Form>(new SO_29()); });
    forms::registerForm("SO_30", [] { return std::unique_ptr<forms::Form>(new SO_30()); });
    forms::registerForm("SO_28", [] { return std::unique_ptr<forms::Form>(new SO_28()); });
    forms::registerForm("SO_31", [] { return std::unique_ptr<forms::Form>(new SO_31()); });
    forms::registerForm("SO_27", [] { return std::unique_ptr<forms::Form>(new SO_27()); });
    // The _G names are entries of their own beside the plain ones: SO_18 and SO_18_G lead to
    // different classes.
    forms::registerForm("SO_18_G", [] { return std::unique_ptr<forms::Form>(new SO_18_G()); });
    forms::registerForm("SO_27_G", [] { return std::unique_ptr<forms::Form>(new SO_27_G()); });
    forms::registerForm("SO_21_G", [] { return std::unique_ptr<forms::Form>(new SO_21_G()); });
}

}  // namespace sheets
