// The case-list framework of the exchange wizards: a grid is laid out, filled and searched for a
// case kind named by its label, through one table of the 22 kinds (column set, list query shape,
// row filler, search, condition grid). Labels are compared exactly; an unknown label does nothing.
//
//   Sou_jirei::SetJireiListHeader(grid, "取引事例(一般の標準地)");
//   Sou_jirei::FillJireiList(grid, "取引事例(一般の標準地)", folder + "/SO_T01.MDB", "", 0);
//   Sou_jirei::SearchJirei(grid, "取引事例(一般の標準地)", conditionGrid);   // after the dialog
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "caselist/column_sets.h"
#include "caselist/row_fillers.h"
#include "core/filter/sort_keys.h"

namespace forms {
class Grid;
}

namespace caselist {

enum class ListShape { Grouped, Rental, Flat, FlatWithScale };

// A search: condition grid, list grid, label. Reads the state the last fill left.
using SearchFn = void (*)(forms::Grid& conditions, forms::Grid& list, const std::string& label);

struct ListKind {
    const char* label;
    std::optional<SetId> columns;  // laid out by SetJireiListHeader
    ListShape shape;
    RowFiller filler;              // nullptr: the row stays empty
    SearchFn search;               // nullptr: the search leaves the list unchanged
    int conditionGrid;             // the search dialog's grid of the kind; -1 keeps the last one
};

const ListKind* findListKind(const std::string& label);

// What the fill leaves for the searches and the cross-reference.
struct ListState {
    std::string JireiListDbPath;
    int JireiDaikiboKbn = 0;
    int SpdIndex = 0;  // the condition grid last chosen (KAN_JireiSearch.SpdIndex)
    // Called once a long fill or search has written its first screen of rows and shown them.
    std::function<void(int rows)> onFirstScreen;
};

// Rows written before a long fill or search shows what it has.
inline constexpr int kFirstScreenRows = 40;
// Shows the rows written so far when the grid was drawing before the fill (called at row
// kFirstScreenRows; the grid stops drawing again afterwards).
void showFirstScreen(forms::Grid& grid, bool wasDrawing, int rows);
ListState& listState();
void resetListState();

// The condition grid the search dialog shows for a label: its own, or the one it showed last.
int ConditionGridIndex(const std::string& label);

}  // namespace caselist

namespace Sou_jirei {

void SetJireiListHeader(forms::Grid& grid, const std::string& kind);
// The kinds' header setters: SetJireiListHeader with a label of the kind's column set.
inline void SetJireiListHeaderT01(forms::Grid& g) { SetJireiListHeader(g, "取引事例(一般の標準地)"); }
inline void SetJireiListHeaderT02(forms::Grid& g) { SetJireiListHeader(g, "取引事例(大規模工場用地)"); }
inline void SetJireiListHeaderT03(forms::Grid& g) { SetJireiListHeader(g, "取引事例(ゴルフ場用地)"); }
inline void SetJireiListHeaderKoT01(forms::Grid& g) { SetJireiListHeader(g, "取引事例(公示)"); }
inline void SetJireiListHeaderK01(forms::Grid& g) { SetJireiListHeader(g, "(一般)公示地・基準地カード(住宅地・商業地)"); }
inline void SetJireiListHeaderQvS01(forms::Grid& g) { SetJireiListHeader(g, "(新書式)純収益算定・直接法"); }
inline void SetJireiListHeaderS01(forms::Grid& g) { SetJireiListHeader(g, "(一般)純収益算定・直接法"); }
inline void SetJireiListHeaderS02(forms::Grid& g) { SetJireiListHeader(g, "(一般)収益事例マスタ(間接法)"); }
inline void SetJireiListHeaderS03(forms::Grid& g) { SetJireiListHeader(g, "(大規模工業用地)純収益算定・直接法"); }
inline void SetJireiListHeaderS04(forms::Grid& g) { SetJireiListHeader(g, "(大規模工場用地)収益事例マスタ(間接法)"); }
inline void SetJireiListHeaderS05(forms::Grid& g) { SetJireiListHeader(g, "賃貸"); }
inline void SetJireiListHeaderCoS05(forms::Grid& g) { SetJireiListHeader(g, "賃貸事例(調査)"); }
inline void SetJireiListHeaderZ01(forms::Grid& g) { SetJireiListHeader(g, "造成"); }
// The older 29-column development layout and its filler (SetJireiListHeaderZ01Old,
// FillJireiRowZ01Old) have no caller and are left out.
void FillJireiList(forms::Grid& grid, const std::string& kind, const std::string& dbPath,
                   const std::string& nameFilter, int daikiboKbn);
// The older transaction layouts ("取引事例(公示)", "取引事例(調査)") listed straight from a Jet file,
// read-only through dao::JetFile: the rows FillJireiList shows once that file is converted. False
// (the grid left alone) for another kind or a file that is not a Jet file.
bool FillJireiListFromJet(forms::Grid& grid, const std::string& kind, const std::string& jetPath);
// The search of the kind over the database of the last fill, with the condition grid the search
// dialog showed (KAN_JireiSearch.vaSpread2(SpdIndex)).
void SearchJirei(forms::Grid& grid, const std::string& kind, forms::Grid& conditions);
void FlagFilledKeyRows(forms::Grid& grid, const std::string& kind);

// Orders the rows by the sort dialog's keys. An item is a column title of the list; a title the
// list has more than once ("番号") names its first column. Items the list lacks are passed over.
void SortJireiList(forms::Grid& grid, const std::vector<core::SortKey>& keys);

}  // namespace Sou_jirei
