/*
 * Connects window names to the page classes by registering a factory for each one, so no page is
 * constructed until its factory runs. The strings are the names by which the forms are opened, so
 * renaming one here also means changing the places that open it.
 */
#include "sheets/general_sheets.h"

#include <memory>

#include "cases/ui/SO_T01_1.h"
#include "platform/forms/form_registry.h"
#include "sheets/SO_03.h"
#include "sheets/SO_06.h"
#include "sheets/SO_07.h"
#include "sheets/SO_08.h"
#include "sheets/SO_09.h"
#include "sheets/SO_10.h"
#include "sheets/SO_11.h"
#include "sheets/SO_14.h"
#include "sheets/SO_13.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"
#include "sheets/SO_04.h"
#include "sheets/SO_05.h"
#include "sheets/SO_12.h"
#include "sheets/income_case_lists.h"

namespace sheets {

// The transaction card is registered only if its name is still free, which leaves an earlier
// registration in place. The pages after it are registered without that check.
void RegisterGeneralSheets() {
    // The general transaction card, to which page 1 hands its slots.
    if (!forms::isFormRegistered("SO_T01_1"))
        forms::registerForm("SO_T01_1", [] { return std::unique_ptr<forms::Form>(new SO_T01_1()); });
    // One line per page of the general series.
    forms::registerForm("SO_03", [] { return std::unique_ptr<forms::Form>(new SO_03()); });
    // These three factories return a pointer to the concrete page, which converts to the base
    // pointer, so the classes must keep deriving from forms::Form.
    forms::registerForm("SO_06", [] { return std::make_unique<SO_06>(); });
    forms::registerForm("SO_07", [] { return std::make_unique<SO_07>(); });
    forms::registerForm("SO_08", [] { return std::make_unique<SO_08>(); });
    forms::registerForm("SO_09", [] { return std::unique_ptr<forms::Form>(new SO_09()); });
    forms::registerForm("SO_10", [] { return std::unique_ptr<forms::Form>(new SO_10()); });
    forms::registerForm("SO_15", [] { return std::unique_ptr<forms::Form>(new SO_15()); });
    forms::registerForm("SO_11", [] { return std::unique_ptr<forms::Form>(new SO_11()); });
    forms::registerForm("SO_13", [] { return std::unique_ptr<forms::Form>(new SO_13()); });
    forms::registerForm("SO_14", [] { return std::unique_ptr<forms::Form>(new SO_14()); });
    forms::registerForm("SO_16", [] { return std::unique_ptr<forms::Form>(new SO_16()); });
    forms::registerForm("SO_04", [] { return std::unique_ptr<forms::Form>(new SO_04()); });
    forms::registerForm("SO_05", [] { return std::unique_ptr<forms::Form>(new SO_05()); });
    forms::registerForm("SO_12", [] { return std::unique_ptr<forms::Form>(new SO_12()); });
    // The two income case lists are windows of their own, named after the pages SO_04 and SO_12
    // with "_G" added.
    forms::registerForm("SO_04_G", [] { return std::unique_ptr<forms::Form>(new SO_04_G()); });
    forms::registerForm("SO_12_G", [] { return std::unique_ptr<forms::Form>(new SO_12_G()); });
}

}  // namespace sheets
