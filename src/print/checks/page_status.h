// The answers of a report series' check sheet for one standard land (general S-5, large factory F-5,
// golf course G-4), worked out from the title page, the registry and the land's report pages. Nothing
// is written. The print screens call the routine for one land and read its array at once: to paint
// the check-item grid, to count the negative answers and to print the check sheet.
//
//   SO_KEISAN::SetPageStatusIppan("住宅地-1");
//   for (int n = 1; n <= 24; ++n) paint(n, SO_KEISAN::PageStatusIppan[n]);
//   int no = SO_KEISAN::CountPageStatus(SO_KEISAN::PageStatusIppan, SO_KEISAN::kPageStatusNo);
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace SO_KEISAN {

// Answer of one item.
inline constexpr std::int16_t kPageStatusNone = 0;          // not answered (no registry database)
inline constexpr std::int16_t kPageStatusYes = 1;           // ある, なっている, 一致, 入力有
inline constexpr std::int16_t kPageStatusNo = 2;            // ない, なっていない, 不一致, 無又は不完全
inline constexpr std::int16_t kPageStatusNotRequired = 3;   // not asked in the land's leasehold mode

// Indexed by item number from 1 (element 0 is unused): general 1-24 (25 and 26 stay 0), large factory
// 1-24, golf course 1-13. Each call clears its whole array first; the arrays hold the answers of the
// land last asked for.
using PageStatusArray = std::array<std::int16_t, 27>;
extern PageStatusArray PageStatusIppan;
extern PageStatusArray PageStatusDaikibo;
extern PageStatusArray PageStatusGolf;

void SetPageStatusIppan(const std::string& standardLandNumber);
void SetPageStatusDaikibo(const std::string& standardLandNumber);
void SetPageStatusGolf(const std::string& standardLandNumber);

// How many items hold `status` (the print screens count the answers 2 of a land).
int CountPageStatus(const PageStatusArray& answers, std::int16_t status);

}  // namespace SO_KEISAN
