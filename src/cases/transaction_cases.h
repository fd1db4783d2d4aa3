// Loading and saving transaction cases on their cards: SO_T01_1 with SO_T01_2 (general), SO_T02_1
// with SO_T02_2 (large factory), SO_T03_1 (golf course). The card (shown or hidden) is the medium
// through which every other subsystem reads and writes a transaction case.
//
//   Sou_jirei::LoadT01("A", 1, "", true);                  // the case onto the general card
//   auto r = Sou_jirei::SaveT01("A", 1);                   // and back, one transaction
//   if (r == cases::SaveResult::Saved) ...
#pragma once

#include <optional>
#include <string>

#include "cases/case_state.h"

namespace forms { class Form; }

namespace cases {


// The kind label, database file and card form names of transaction kind 1, 2 or 3.
const char* transactionKindLabel(int kind);
const char* transactionDatabaseFile(int kind);

// Loads a case of kind 1-3 onto its card (LoadT01 .. LoadT03 are this with their kind). The path names
// the database to read ("" = the kind's file in the open valuation file). With `ask`, a missing case
// asks whether to keep the card's contents as a new case of its own. A database that cannot be read
// (damaged, or a file of another kind at that path) is reported as an error naming the file, before
// the card changes. The card's loading flag is lowered on every path.
void LoadTransactionCase(int kind, const std::string& caseName, double caseNumber, const std::string& path, bool ask);
// Empties the card of the kind and its leasehold supplement (Sou_jirei::ClearCardForm with keyFlag,
// which also resets the allocation sheet) with their reactions held back: the card and the
// supplement mirror the construction date, and a recalculation midway would copy the half not yet
// cleared back into the other.
void ClearTransactionCard(int kind, forms::Form& card, forms::Form* supplement, int keyFlag);

// Saves the card of kind 1-3 under the key into the kind's database of the open valuation file,
// creating it when missing (SaveT01 .. SaveT03). `ask` given: an existing case is overwritten only
// after msg1's question (OverwriteAnswer 2 keeps answering yes). The main row and every value row go
// in one transaction; the allocation sheet is saved after it. Errors are thrown with nothing written.
SaveResult SaveTransactionCase(int kind, const std::string& caseName, double caseNumber,
                               std::optional<int> ask = std::nullopt);
// The same as the card is left (another case, a list, a tool, closing): a card that shows what it
// showed as the case was loaded or saved (or emptied for a new case) writes nothing, so a case
// only looked at keeps what it stores (texts longer than their boxes whole) and no empty case is made.
// A card that changed is worked out (the card's arithmetic) before it is written.
SaveResult SaveTransactionCaseIfChanged(int kind, const std::string& caseName, double caseNumber);

}  // namespace cases

namespace Sou_jirei {

void LoadT01(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
void LoadT02(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
void LoadT03(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
cases::SaveResult SaveT01(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);
cases::SaveResult SaveT02(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);
cases::SaveResult SaveT03(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);

// Shows the drawings of a case on a card with a drawing pane (the transaction cards, Qv_SO_S05 and
// Qv_SO_Z01): captions J_Map1/J_Map2 from 図形１ of "SO_MAP.MDB", pictures Pic(0)/Pic(1), or the panel
// SSPanel1(i) "このファイルは表示できません" for a file that is no image. Never fails.
void LoadCardMapImages(forms::Form& card, const std::string& caseName, double caseNumber);

}  // namespace Sou_jirei
