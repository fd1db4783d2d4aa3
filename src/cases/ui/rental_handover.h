// What the direct-method master and the rental card hand each other on the round trip master →
// rental card → master: the rental key being handed over, how the rental card was opened, the master
// row to select again, and the master's own record and series so that it reopens as it was.
#pragma once

#include <string>

#include "cases/case_state.h"

namespace cases::ui {

struct RentalHandOver {
    std::string S05KeyName;     // the rental key handed over
    double S05KeyNumber = 0;
    int S05OpenMode = 0;        // 4 while the rental card runs for the master
    int S05ReturnRow = 0;       // the master's rental row (1-3) to select on return
    CaseKey masterKey;          // the master record to reopen
    int masterLargeFactory = 0; // the master's series (0 general, 1 large factory)
};
RentalHandOver& rentalHandOver();

}  // namespace cases::ui
