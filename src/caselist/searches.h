// The searches of the case lists: each opens the database of the last list fill, selects the
// cases with one query whose user values are bound parameters, tests every case against the
// condition grid's other rows and fills one list row per case kept, in the query's order.
#pragma once

#include <string>

namespace dao {
class Database;
}
namespace forms {
class Grid;
}

namespace caselist {

// The list window's condition extraction of a transaction kind (1 general, 2 large factory, 3 golf)
// over the database at `path`: the wizard's search with every condition row tested, written by
// the list window's rows.
void ListSearchTransaction(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path);
// The list window's extraction of a published land-price card kind: the wizard's card search written
// by the list window's 24-column rows.
struct SelectionRun;
// The list window's extraction of an older income kind (1 general and 3 large-factory direct
// method, 2 and 4 the indirect-method kinds) over the database at `path`; for the selection dialog
// (run given) with the page's condition added to the query.
void ListSearchIncome(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path,
                      const SelectionRun* run = nullptr);
// The selection dialog's extraction of a transaction kind: the list window's tests, the page's
// condition added to the query, the user's * and ? kept as wildcards, the target's nearest station
// (when given) one more alternative of the station row, and the selection grid's rows.
struct SelectionRun {
    std::string pageCondition;
    std::string station;
    int stationRow = 31;
    void (*filler)(forms::Grid&, dao::Database&, int, const std::string&, double) = nullptr;
};
void SelectSearchTransaction(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path,
                             const SelectionRun& run);
void ListSearchCards(forms::Grid& conditions, forms::Grid& list, const std::string& kind, const std::string& path);

}  // namespace caselist

namespace Sou_jirei {

void SearchJireiT01(forms::Grid& conditions, forms::Grid& list);
void SearchJireiT02(forms::Grid& conditions, forms::Grid& list);
void SearchJireiT03(forms::Grid& conditions, forms::Grid& list);
// The same three wizard searches under their other names.
inline void SearchTransactionT01(forms::Grid& c, forms::Grid& l) { SearchJireiT01(c, l); }
inline void SearchTransactionT02(forms::Grid& c, forms::Grid& l) { SearchJireiT02(c, l); }
inline void SearchTransactionT03(forms::Grid& c, forms::Grid& l) { SearchJireiT03(c, l); }
void SearchJireiKoT01(forms::Grid& conditions, forms::Grid& list);
void SearchJireiK01(forms::Grid& conditions, forms::Grid& list, const std::string& kind);
void SearchJireiQvS01(forms::Grid& conditions, forms::Grid& list);
void SearchJireiS01(forms::Grid& conditions, forms::Grid& list);
void SearchJireiS03(forms::Grid& conditions, forms::Grid& list);
void SearchJireiS02(forms::Grid& conditions, forms::Grid& list);
void SearchJireiS04(forms::Grid& conditions, forms::Grid& list);
void SearchJireiZ01(forms::Grid& conditions, forms::Grid& list, const std::string& kind);
// The rental search: the list window's rental extraction with the wizard's rows.
void SearchJireiS05(forms::Grid& conditions, forms::Grid& list, const std::string& kind);
void SearchRental(forms::Grid& conditions, forms::Grid& list, const std::string& kind);

}  // namespace Sou_jirei
