// The published land-price cases (公示地 and 基準地) of the four kinds SO_K01-SO_K04: one schema and
// one load and save for the four, differing in the file, the card SO_K0n_1, its arithmetic and its
// current case. The card (shown or hidden) is the medium, as for the transaction cases.
//
//   Sou_jirei::LoadK01("A", 12, "", true);             // onto SO_K01_1, recomputed
//   if (cases::wasSaved(Sou_jirei::SaveK01("A", 12))) ...
#pragma once

#include <optional>
#include <string>

#include "cases/case_state.h"

namespace cases {

// The kind label and database file of published-price kind 1-4.
const char* publishedKindLabel(int kind);
const char* publishedDatabaseFile(int kind);

// Loads a case of kind 1-4 onto its card. The path names the database to read ("" = the kind's file
// in the open valuation file). A missing file or case asks (with `ask`) whether to keep editing what
// the card shows; "No", or no question, clears the card but its key boxes. The case is read whole
// before the card changes: a file that cannot be read is reported naming it, the card unchanged.
void LoadPublishedCase(int kind, const std::string& caseName, double caseNumber, const std::string& path, bool ask);

// Saves the card of kind 1-4 under the key into the open valuation file's database of the kind,
// created when missing; with `ask`, an existing case only after msg1's question. The main row and
// every value row go in one transaction; errors are thrown with nothing written.
SaveResult SavePublishedCase(int kind, const std::string& caseName, double caseNumber,
                             std::optional<int> ask = std::nullopt);
// The same as the card is left: a card that shows what it showed as the point was loaded or saved
// (or emptied for a new one) writes nothing; one that changed is worked out before it is written.
SaveResult SavePublishedCaseIfChanged(int kind, const std::string& caseName, double caseNumber);

}  // namespace cases

namespace Sou_jirei {

// The path must name a file that does not exist yet; errors reach the caller.
void CreateK01Database(const std::string& path);
void CreateK02Database(const std::string& path);
void CreateK03Database(const std::string& path);
void CreateK04Database(const std::string& path);

void LoadK01(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
void LoadK02(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
void LoadK03(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
void LoadK04(const std::string& caseName, double caseNumber, const std::string& path, bool ask);
cases::SaveResult SaveK01(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);
cases::SaveResult SaveK02(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);
cases::SaveResult SaveK03(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);
cases::SaveResult SaveK04(const std::string& caseName, double caseNumber, std::optional<int> ask = std::nullopt);

}  // namespace Sou_jirei
