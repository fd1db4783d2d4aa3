// The rental-case writer of the public-format export: the marked rental cases of the case list,
// read from SO_S05.MDB (賃貸事例１ texts, 賃貸事例２ numbers, 賃貸事例３ codes), become PCF lines of
// "PCF.TXT" in the valuation-file folder; the note 特記事項 is split into four columns by GET_BUN.
//
//   exchange::pubformat::ExportRun run{&wizard.vaSpread1, marked, &uni, &pub, status, progress, stop};
//   auto result = exchange::pubformat::WriteRentalCases(folder, "SO_S05.MDB", run);
//
// Safe forms chosen here:
// - A case whose line cannot be written (a character without a Shift-JIS form) is
//   named; the run then fails and nothing is copied, so no file goes out short of a marked case.
// - The text is written beside its name and put in place when it is whole; a full disk fails the
//   run and leaves no cut file behind. The file is recorded as a work file of the folder, so closing
//   the wizard removes it.
// - GET_BUN cuts on whole characters: a character is never halved nor lost at a cut, also when it
//   has no Shift-JIS form and so counts otherwise than two bytes.
#pragma once

#include <array>
#include <string>

#include "exchange/pubformat/ui/transaction_writer.h"

namespace exchange::pubformat {

inline constexpr const char* kRentalFileName = "PCF.TXT";

// The note split into ten slots: at line breaks (an empty line takes no slot) and after `limit`
// Shift-JIS bytes of its full-width form; what does not fit into ten slots is dropped.
std::array<std::string, 10> GET_BUN(const std::string& text, int limit);

// JIREI_S05 of the export: the marked rental cases of the list into <folder>/PCF.TXT. No database:
// nothing is written and nothing is said.
ExportResult WriteRentalCases(const std::string& folder, const std::string& databaseName, ExportRun& run);

}  // namespace exchange::pubformat
