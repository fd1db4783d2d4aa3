#include "sheets/general_sheets.h"

#include <memory>

#include "platform/forms/form_registry.h"

namespace sheets {

void RegisterGeneralSheets() {
    // One line per page of the general series.
}

}  // namespace sheets
