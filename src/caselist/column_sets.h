// The column sets of the case-list grids as data: one table per set, one row per column (title,
// cell, width, hidden), and the one routine that lays any of them out on a grid.
//
//   caselist::ApplyColumnSet(spd, caselist::columnSet(caselist::SetId::T01));
#pragma once

#include <string>
#include <vector>

namespace core {
class ClaSpread;
}

namespace caselist {

enum class CellKind { Plain, Text, Number, Check };

struct ColumnDef {
    std::string title;
    CellKind cell = CellKind::Plain;
    int length = 0;        // text: characters
    double min = 0, max = 0;
    int places = 0;
    bool separator = false;
    bool right = false;    // text cell right aligned
    double width = 10;
    bool hidden = false;
};

enum class SetId { T01, T02, T03, KoT01, K01, QvS01, S01, S03, S02, S04, Z01, S05, CoS05,
                   // the list window's transaction layouts (62, 65 and 52 columns)
                   ListT01, ListT02, ListT03,
                   // the list window's rental (45), new-format direct-method (38), development (32)
                   // and published land-price card (24) layouts
                   ListS05, ListQvS01, ListZ01, ListK01 };

struct ColumnSet {
    SetId id;
    std::vector<ColumnDef> columns;  // column 1 first
    bool lockData = false;            // columns 2..last locked, column 1 left open for ticking
    int count() const { return static_cast<int>(columns.size()); }
    // The column of a title (first match, 1-based); 0 when none.
    int column(const std::string& title) const;
};

const ColumnSet& columnSet(SetId id);

// Replaces every column of the bound grid by the set and leaves it without rows: titles, cell
// types, widths, three frozen columns, whole-row selection, header height 20, hidden columns,
// locks and black text.
void ApplyColumnSet(core::ClaSpread& spd, const ColumnSet& set);

}  // namespace caselist
