// The case list's special extractions: the cases the report pages of the open valuation file adopt
// (採用呼出, search mode 7) and the cases sharing their location with another case of the kind
// (所在重複抽出, search mode 4). The list window runs them on its grid; a card on its own list grid
// after KAN_JireiIchiran::pu_ReDisp_Ini. Both only read.
//
//   KAN_JireiIchiran::pu_ReDisp_Ini(folder + "SO_T01.MDB", "取引事例(一般の標準地)", 0);
//   KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(card.Spd);
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace forms {
class Grid;
}

namespace KAN_JireiIchiran {

// The adopted cases of the list object's kind, once each, still in the case database, of lands the
// registry holds (card kinds: of the land classes of the kind); sorted by the grid's last sort keys.
// The four old income kinds: an empty grid. No message.
void Jirei_Kensaku_SaiyoJirei(forms::Grid& obSh_Result);
void ListAdoptedT01(forms::Grid& g);
void ListAdoptedT02(forms::Grid& g);
void ListAdoptedT03(forms::Grid& g);
void ListAdoptedQv_S01(forms::Grid& g);
void ListAdoptedS05(forms::Grid& g);
void ListAdoptedQv_Z01(forms::Grid& g);
void ListAdoptedK01(forms::Grid& g);
void ListAdoptedK02(forms::Grid& g);
void ListAdoptedK03(forms::Grid& g);
void ListAdoptedK04(forms::Grid& g);

// The cases whose location (transaction kinds: 所在, 地番 and その他地番; 賃貸 and 造成: 所在地番;
// card kinds: 所在) equals another case's, sorted by city code, location and number. None: beep and
// "重複データは存在しません！". A kind outside the nine leaves the grid as it is. Nothing is written
// into the case database.
void Jirei_Kensaku_JufukuShozai(forms::Grid& obSh_Result);
void ListDuplicateLocationsT01(forms::Grid& g);
void ListDuplicateLocationsT02(forms::Grid& g);
void ListDuplicateLocationsT03(forms::Grid& g);
void ListDuplicateLocationsRental(forms::Grid& g);
void ListDuplicateLocationsDevelopment(forms::Grid& g);
void ListDuplicateLocationsK01(forms::Grid& g);
void ListDuplicateLocationsK02(forms::Grid& g);
void ListDuplicateLocationsK03(forms::Grid& g);
void ListDuplicateLocationsK04(forms::Grid& g);

// The keys the two extractions list, in their order before the sort (the list object's kind).
std::vector<std::pair<std::string, double>> AdoptedCaseKeys();
std::vector<std::pair<std::string, double>> DuplicateLocationKeys();

// The extraction that last filled the list window (−1 none, 0 by name, 1 all, 2 conditions, 3 old
// land types, 4 shared locations, 5 duplicates, 6 same area, 7 adopted).
int& CaseListSearchMode();

// The list window's tool-bar commands 採用呼出 and 所在重複抽出 on its grid (search modes 7 and 4);
// nothing when the window is not open.
void ExtractAdoptedCases();
void ExtractDuplicateLocations();

}  // namespace KAN_JireiIchiran
