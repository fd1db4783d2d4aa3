// Deleting a case of any kind together with what belongs to it elsewhere: its value rows, its
// drawing rows in the valuation file's "SO_MAP.MDB" and, for transaction cases, its allocation-method
// sheet in "SO_T0n_DENTAKU.MDB". The caller asks the user first; the deletion asks nothing.
//
// A deletion is one unit: every table of the case database changes in one transaction, and the
// drawing and allocation rows go in their own transactions, committed only after the case itself.
// A failure is reported to the caller (its error handler shows it) and leaves the case in place.
#pragma once

#include <string>

namespace Sou_jirei {

// Deletes a case of the kind from the database at the path. Key-value kinds lose their 主テーブル row
// and every value row of the key (card and supplement); flat kinds their rows in tables 1-3 and the
// correction table 4 where the kind has one; the kinds with "(公示)" or "(調査)" go the way of their
// flat tables. Drawing rows go for every kind but the direct-method and published-price kinds; the
// allocation sheet for the three transaction kinds.
// False when there was nothing to delete (no key, no file); errors are thrown.
bool DeleteJirei(const std::string& databasePath, const std::string& caseName, double caseNumber,
                 const std::string& kind);

// The flat deletes of the rental, new-format direct-method and development cases (every table of
// the kind): false for no key or a missing file; a failure is thrown with the database unchanged.
bool DeleteChintaiCase(const std::string& databasePath, const std::string& caseName, double caseNumber);
bool DeleteChokusetsuCase(const std::string& databasePath, const std::string& caseName, double caseNumber);
bool DeleteZouseiCase(const std::string& databasePath, const std::string& caseName, double caseNumber);

// The allocation sheet of a transaction case in the open valuation file's allocation database of its
// kind; nothing for any other kind or a missing file.
void DeleteCaseAllocationSheet(const std::string& caseName, double caseNumber, const std::string& kind);
// Deletes the rows of (項目, 番号1, 番号2, 番号3) from the four tables of an allocation database, in
// one transaction; a missing file deletes nothing.
void DeleteAllocationRows(const std::string& databasePath, const std::string& item, const std::string& key1,
                          double key2, double key3);

}  // namespace Sou_jirei
