// The cross-reference of adopted cases: ticks (column 1) the list rows of the cases that the
// registered standard lands of a valuation file adopted on their report pages, and the rental or
// development cases whose land-type code is missing, old or not allowed. Both report the count.
//
//   Sou_jirei::MarkAdoptedJirei("取引事例(一般の標準地)", grid, "", 0);   // the open file
#pragma once

#include <string>

namespace forms {
class Grid;
}

namespace Sou_jirei {

void MarkAdoptedJirei(const std::string& kind, forms::Grid& grid, const std::string& folder, int daikiboKbn);

// The marking routine of each kind: the number of list rows newly ticked. `folder` ends in a separator.
int MarkAdoptedT01(forms::Grid& grid, const std::string& folder);
int MarkAdoptedT02(forms::Grid& grid, const std::string& folder);
int MarkAdoptedT03(forms::Grid& grid, const std::string& folder);
int MarkAdoptedQvS01(forms::Grid& grid, const std::string& folder);
int MarkAdoptedS01(forms::Grid& grid, const std::string& folder);
int MarkAdoptedS02(forms::Grid& grid, const std::string& folder);
int MarkAdoptedS03(forms::Grid& grid, const std::string& folder);
int MarkAdoptedS04(forms::Grid& grid, const std::string& folder);
int MarkAdoptedZ01(forms::Grid& grid, const std::string& folder);
int MarkAdoptedS05(forms::Grid& grid, const std::string& folder);
int MarkAdoptedK01(forms::Grid& grid, const std::string& folder);
int MarkAdoptedK02(forms::Grid& grid, const std::string& folder);
int MarkAdoptedK03(forms::Grid& grid, const std::string& folder);
int MarkAdoptedK04(forms::Grid& grid, const std::string& folder);

void MarkJireiByTochiShubetsu(const std::string& dbPath, const std::string& kind, forms::Grid& grid);

}  // namespace Sou_jirei
