// Whether a land's row on a report page holds anything entered. A page opened and left without a
// key typed stores its row all the same (every box as it showed it: empty, at its default, or what
// it worked out of nothing); the report's print, its pre-print check and its check sheet take such a
// row as they take the row of a page never opened, so that what nobody typed prints as nobody typed it.
//
//   if (lp->found && !store::HoldsEntries("SO_08", *lp)) ...   // printed and checked as no row
#pragma once

#include <optional>
#include <string_view>

#include "store/page_values.h"

namespace store {

// True when some value of the land's page row is an entry: a figure other than empty, 0 or 100 (the
// neutral factor a page starts from), a text or memo not blank, a tick, a choice in the head row, a
// grid cell. On the pages of the half-year land-price changes a rate typed, 0 among them, is an
// entry and their eras and years (which each load takes from the title page) are none; the golf
// survey sheet's "市街地", ticked as it starts, is none. A row not found holds none; a found row of
// any other database (the registry, a document) holds some.
bool HoldsEntries(std::string_view page, const LoadedPage& row);
// The same over the values of a row (its head row found).
bool HoldsEntries(std::string_view page, const PageValues& values);

// A figure as stored: empty when its row is missing or holds nothing (a box nobody typed into is
// stored empty), where a print or an answer tells a typed 0 from none.
std::optional<double> StoredFigure(const PageValues& values, ValueKey key);

}  // namespace store
