// The rental-case import of the public format: a PCF text ("*PCF*.TXT") is copied into the work
// folder and its lines listed (ListRentalText), and the ticked lines are stored as rental cases of
// the open valuation file's SO_S05.MDB (JIREI_S05, SAVE_SO_S05): the card's texts in 賃貸事例１,
// its numbers in 賃貸事例２ and the unified codes in 賃貸事例３; codes become the code files' texts,
// western dates era dates.
//
// Safe forms chosen here:
// - Each list row keeps the line it was listed from, as the transaction import does: a line the
//   listing left out never shifts later rows onto other cases.
// - A text whose bytes are not Shift-JIS is refused, not stored garbled.
// - 所在地番 keeps the first 60 characters of a longer join instead of losing the address; any
//   other text longer than its field is left out on its own, the rest of the case is stored and the
//   case named at the end of the run.
// - A case is stored in one transaction with its land type put into today's wording; a case that
//   cannot be stored is undone and stops the run (ImportResult::error), the cases before it stay.
#pragma once

#include <string>

#include "exchange/pubformat/ui/transaction_reader.h"

namespace exchange {
class clsPubFmt2025;
}

namespace exchange::pubformat {

inline constexpr const char* kRentalImportPattern = "*PCF*.TXT";

// The source copied to <work folder>/PCF.TXT (the folder emptied first) and every line that reads
// with the layout's column count listed; columns 3 and 4 only for lines of this system (TOVALEN).
Listing ListRentalText(const std::string& source, const std::string& workFolder, const ListingHooks& hooks = {});

// One rental case into the open store, in one transaction of its own (in a run, a part of the run's
// write batch): 1 written, 0 left alone (無視 or ｷｬﾝｾﾙ); core::SaveError naming the case when it
// cannot be stored.
int SAVE_SO_S05(dao::Database& db, const clsPubFmt2025& record, const std::string& name, double number);
// The era code of an era name (KELMAR::GetEraCode).
double GET_NENGO_CODE(const std::string& eraName);

// JIREI_S05 of the import: the ticked lines of the list into <szPath>/<szDBName> ("SO_S05.MDB"),
// made with the rental tables when missing.
ImportResult JIREI_S05(const std::string& szPath, const std::string& szDBName, ImportRun& run);

}  // namespace exchange::pubformat
