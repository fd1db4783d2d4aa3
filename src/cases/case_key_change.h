// Giving a case of a key-value kind (the three transaction kinds, the four published land-price
// kinds) a new case key in its database, and carrying the new key to what refers to the case by
// it in the open valuation file: its drawing rows in "SO_MAP.MDB" and, for transaction cases, its
// allocation-method sheet in "SO_T0n_DENTAKU.MDB". A key another case already holds is refused.
//
//   auto r = Sou_jirei::ChangeCaseKey(kind, path, {"A", 1}, {"B", 1});   // KeyChange::Changed
#pragma once

#include <string>

#include "cases/case_state.h"

namespace cases {

enum class KeyChange {
    Changed,  // the case now has the new key
    Taken,    // another case holds the new key: nothing changed
    Same,     // the new key is the old one (or no key): nothing to do
};

}  // namespace cases

namespace Sou_jirei {

// The case's rows in every table of its database change in one transaction; the drawing and
// allocation rows in their own, committed after it. A failure is thrown with the case unchanged.
// A case that does not exist under the old key changes nothing and answers Changed (as the
// statements that find no row).
cases::KeyChange ChangeCaseKey(const std::string& kind, const std::string& databasePath, const cases::CaseKey& from,
                               const cases::CaseKey& to);

// The case number (事例名, 事例番号) of a case in 主テーブル; false when the case is not there.
bool SetCaseNumber(const std::string& databasePath, const cases::CaseKey& key, const std::string& caseName,
                   double caseNumber);

}  // namespace Sou_jirei
