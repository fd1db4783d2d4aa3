// The print check's finder of values a page would print narrower than a reader reads them: a number,
// an identifier or a text whose field holds more than its box is printed whole, narrowed as far as
// it must (report::layoutText), and where that is below report::ValueReadableShare of its width the
// print check names it before anything is output, by what its template calls it (or its first
// characters, a text drawn at page positions that is no named value), under the land or case it was
// written for. Run with every rehearsal's finders (MduPrint_V7::RehearsalFindings).
#pragma once

#include <string>
#include <vector>

#include "output/print_rehearsal.h"

namespace MduPrint_V7 {

void FindUnreadableValues(const RehearsedPage& page, std::vector<Finding>& found);

// What the check says of a value printed at `share` of its width.
std::string PrintedTooNarrow(const std::string& what, double share);

}  // namespace MduPrint_V7
