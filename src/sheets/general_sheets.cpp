#include "sheets/general_sheets.h"

#include <memory>

#include "platform/forms/form_registry.h"
#include "sheets/SO_06.h"
#include "sheets/SO_07.h"
#include "sheets/SO_08.h"

namespace sheets {

void RegisterGeneralSheets() {
    // One line per page of the general series.
    forms::registerForm("SO_06", [] { return std::make_unique<SO_06>(); });
    forms::registerForm("SO_07", [] { return std::make_unique<SO_07>(); });
    forms::registerForm("SO_08", [] { return std::make_unique<SO_08>(); });
}

}  // namespace sheets
