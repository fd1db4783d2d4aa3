// The data side of the case selection dialog (事例選択) of the report pages: its four kinds
// (取引事例(一般の標準地), 取引事例(大規模工場用地), 取引事例(ゴルフ場用地), 賃貸), their grid
// layouts (55, 58, 45 and 37 columns, the sort keys in the last columns), their rows (the list
// window's writers with a column map), their extractions (the list window's engine), their sort
// orders and the management-name listing.
//
//   caselist::select::SetupSpd(1, grid, true);
//   caselist::select::Extract(1, conditions, grid, path, "((土地区分 = 1) or (土地区分 = 3))", "");
//   caselist::select::Sort(grid, 1, "取引時点の降順");
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dao/variant.h"

namespace dao {
class Database;
}
namespace forms {
class Grid;
}

namespace caselist::select {

// 1 general, 2 large factory, 3 golf, 4 rental (賃貸); 0 for any other caption.
int KindOf(const std::string& caption);
// The caption the dialog shows for a kind.
std::string DialogCaption(int kind);
// Columns of the kind's layout (0 for none).
int ColumnCount(int kind);
// Lays the grid out for the kind, without rows: columns 1-3 frozen, whole-row selection, every
// column unlocked and black, column 1 hidden unless marks are shown, the sort keys hidden.
void SetupSpd(int kind, forms::Grid& grid, bool marksShown);
// The sort-order names of Combo1, in the order offered.
std::vector<std::string> SortNames(int kind);
// Sorts rows 1..last by the named order, each key as its column's cell type. A name the kind
// does not offer sorts by the grid's last keys (the rows stay when there were none).
void Sort(forms::Grid& grid, int kind, const std::string& name);

// One row of the kind's layout for one case of the open case database (the row must exist).
void WriteRow(int kind, dao::Database& db, int row, const std::string& name, double number, forms::Grid& grid);
// WriteRow for each key in turn, into rows firstRow, firstRow + 1 ...; the cases are read many
// to a query.
void WriteRows(int kind, dao::Database& db, int firstRow, const std::vector<std::pair<std::string, double>>& keys,
               forms::Grid& grid);

// Checks the user's like patterns of the condition grid (a "[" without its "]"); the text of the
// message to show, or "" when they are sound.
std::string PatternProblem(int kind, const forms::Grid& conditions);
// The kind's condition extraction over the database at `path` into the grid. pageCondition is
// the page's own SQL condition (transaction kinds); station, when not empty, one more alternative
// of the 最寄り駅名 row (general and large-factory kinds).
void Extract(int kind, forms::Grid& conditions, forms::Grid& grid, const std::string& path,
             const std::string& pageCondition, const std::string& station);

// The management-name listing: query text and bound values (every case for an empty name; the
// page condition applies to the transaction kinds only).
std::pair<std::string, std::vector<dao::Variant>> KeyQuery(dao::Database& db, int kind, const std::string& name,
                                                            const std::string& pageCondition);
// The distinct management names (pick list of the name box), page condition applied likewise.
std::pair<std::string, std::vector<dao::Variant>> NameQuery(dao::Database& db, int kind,
                                                             const std::string& pageCondition);
// True when the case is in the kind's main table (and meets the page condition).
bool CaseExists(dao::Database& db, int kind, const std::string& name, double number,
                const std::string& pageCondition);

// Of the given keys, those CaseExists finds (no page condition), in their order: one query.
std::vector<std::pair<std::string, double>> ExistingCases(dao::Database& db, int kind,
                                                          const std::vector<std::pair<std::string, double>>& keys);

// "[表示件数: 1,234]".
std::string CountText(int rows);

}  // namespace caselist::select
