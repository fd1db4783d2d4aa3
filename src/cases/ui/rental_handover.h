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

// The rental card's shared state under its own names, kept by the case store.
inline std::string& CurrentCaseName() { return caseState().CurrentCaseS05.name; }
inline double& CurrentCaseNumber() { return caseState().CurrentCaseS05.number; }
// 1 while an opener loads the card: its next load neither saves first nor loads the drawings.
inline int& RentalCardReloadPending() { return caseState().NoSaveBeforeLoadS05; }
// True while the store fills the card: change handlers do nothing.
inline bool& CaseCardLoading() { return caseState().CardLoadingS05; }
// The codes of the fields filled from lists (row = index, column = page 1 or 2).
inline TextCodeTable& RentalCodeValues() { return caseState().TextCodesS05; }
// 1 while a batch tool uses the card as a record buffer.
int& CaseCardBufferMode();

}  // namespace cases::ui
