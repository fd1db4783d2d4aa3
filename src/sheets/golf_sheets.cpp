/*
 * Fills the form registry with a window name and a factory for each golf-course page. Registering
 * builds no page: each lambda captures nothing and creates its form only when the registry calls
 * it.
 */
#include "sheets/golf_sheets.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "sheets/SO_32.h"
#include "sheets/SO_33.h"
#include "sheets/SO_34.h"
#include "sheets/SO_35.h"
#include "sheets/SO_36.h"
#include "sheets/SO_37.h"
#include "sheets/SO_38.h"
#include "sheets/SO_39.h"
#include "sheets/SO_07_G.h"

namespace sheets {

// Each lambda names the base pointer as its return type, so every factory has the same signature
// whichever page it builds, and ownership of the new form passes to the caller. The string is the
// key a page is opened by.
void RegisterGolfSheets() {
    forms::registerForm("SO_32", [] { return std::unique_ptr<forms::Form>(new SO_32()); });
    forms::registerForm("SO_33", [] { return std::unique_ptr<forms::Form>(new SO_33()); });
    forms::registerForm("SO_33_G2", [] { return std::unique_ptr<forms::Form>(new SO_33_G2()); });
    forms::registerForm("SO_34", [] { return std::unique_ptr<forms::Form>(new SO_34()); });
    forms::registerForm("SO_35", [] { return std::unique_ptr<forms::Form>(new SO_35()); });
    forms::registerForm("SO_36", [] { return std::unique_ptr<forms::Form>(new SO_36()); });
    forms::registerForm("SO_37", [] { return std::unique_ptr<forms::Form>(new SO_37()); });
    forms::registerForm("SO_38", [] { return std::unique_ptr<forms::Form>(new SO_38()); });
    forms::registerForm("SO_39", [] { return std::unique_ptr<forms::Form>(new SO_39()); });
    forms::registerForm("SO_37_G", [] { return std::unique_ptr<forms::Form>(new SO_37_G()); });
}

}  // namespace sheets
