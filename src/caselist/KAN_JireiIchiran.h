// KAN_JireiIchiran: the case list window and its searches as the case cards use them: opened
// modally to pick a case (the picked case is loaded into the calling card and the search handed
// over to the card's side list), and used without showing it to fill a card's side list. The
// window is one object: the card's service calls and the shown window share the state below.
//
// Served kinds: the three transaction kinds (取引事例(一般の標準地), 取引事例(大規模工場用地),
// 取引事例(ゴルフ場用地)) and the flat kinds 賃貸, 造成 and (新書式)純収益算定・直接法
// (caselist/flat_kinds.h). For any other kind caption the listings leave the grid empty.
//
//   KAN_JireiIchiran::pu_ReDisp_Ini(folder + "/SO_T01.MDB", "取引事例(一般の標準地)", 0);
//   KAN_JireiIchiran::Jirei_Kensaku_T01(card.vaSpread2, card.Spd);
//   KAN_JireiIchiran::ZpfSpdSort(card.Spd, "取引時点の降順", "取引事例(一般の標準地)");
#pragma once

#include <string>
#include <vector>

namespace forms {
class Form;
class Grid;
}  // namespace forms

namespace KAN_JireiIchiran {

// True once the window and its extractions exist.
bool Available();

// What a card that opens the list offers it, besides its controls found by name (ImTxtKanriNo,
// imTxtSearch, vaSpread2).
class Caller {
public:
    virtual ~Caller() = default;
    // The card's side list filled again by its search mode.
    virtual void ZpfSearchReDisp(bool b_Save, const std::string& s_SearchIdx) = 0;
    // Writes the key into the card's key boxes and loads the case onto the card.
    virtual void LoadListCase(const std::string& name, double number) = 0;
};

// The window's state (kept from Disp or pu_ReDisp_Ini until the next call).
struct State {
    std::string szListKubun, szListDbPath;
    std::string szMainTable, szTextTable, szNumberTable, szMemoTable;
    int lnCondTitleCol = 1, lnCondLastCol = 5;
    int DaikiboKbn = 0;
    int nSearchMode = -1;
    // Combo1's text: the sort order the window shows (KanriBangou_Kensaku's modes 1 and 3 set it).
    std::string sortName;
};
State& state();

// The transaction kind of a caption: 1 general, 2 large factory, 3 golf; 0 otherwise.
int transactionKind(const std::string& kindCaption);
// True for the kinds the window lists: the three transaction kinds, 賃貸, 造成,
// (新書式)純収益算定・直接法 and the four published land-price card kinds (their layouts, rows and
// extractions: caselist/flat_kinds.h).
bool Served(const std::string& kindCaption);

// Opens the list modally for the caller's kind: caller form, kind label, case database path, the
// management name to start on, copy flag (True: the pick goes to the caller), 大規模区分.
void Disp(forms::Form& MaeForm, const std::string& Kubun, const std::string& fileName,
          const std::string& KanriBangou, bool bCopySpd, int nQv_SO_S01_DaikiboKbn);

// Prepares the hidden list object for a card's own search (path, kind, tables, layout).
void pu_ReDisp_Ini(const std::string& s_JireiFileName, const std::string& s_JireiKubun, int nQv_SO_S01_DaikiboKbn);
// Accepts the direct-method card's grid and columns and does nothing else.
void pu_SearchSet_S01(forms::Grid& obSh, int l_JireiKensakuST, int l_JireiKensakuED, const std::string& s_JireiKubun);
// The cases of a management name into the grid (every case for an empty name): mode 0; the cases
// alike in location, parcel number, price, area and date: mode 1; the cases sharing their area:
// mode 3. The rows end sorted by 管理名 and 管理番号.
void KanriBangou_Kensaku(const std::string& KanriName, forms::Grid& obSh_Result, int nJufuku);
// The duplicate (mode 1) or same-area (mode 3) listing of a transaction kind: query text and its
// bound values (the form name and the 所在 and 地番 controls of the kind).
struct DuplicateQuery {
    std::string sql;
    std::vector<std::string> forms;
    std::vector<int> controls;
};
DuplicateQuery GetDuplicateCaseQuery(int mode);
DuplicateQuery GetDuplicateCaseQueryT01(int mode);
DuplicateQuery GetDuplicateCaseQueryT02(int mode);
DuplicateQuery GetDuplicateCaseQueryT03(int mode);
// Closes what the list object keeps open (nothing stays open between calls).
void PrintSyozai_Close();
// The condition extraction of each transaction kind.
void Jirei_Kensaku_T01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_T02(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_T03(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
// The condition extraction of the older income kinds, which no card opens: (一般)純収益算定・直接法
// "SO_S01.MDB", (一般)収益事例マスタ(間接法) "SO_S02.MDB", (大規模工業用地)純収益算定・直接法
// "SO_S03.MDB", (大規模工場用地)収益事例マスタ(間接法) "SO_S04.MDB", over the state's database; rows by
// Jirei_Data_Disp_S01 .. S04 (caselist/row_fillers.h).
void Jirei_Kensaku_S01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_S02(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_S03(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
void Jirei_Kensaku_S04(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
// The older income kind of a caption: 1 to 4 as above; 0 otherwise.
int incomeKind(const std::string& kindCaption);
// The condition extraction of the state's kind (nothing for a kind without one).
void Jirei_Kensaku(forms::Grid& conditions, forms::Grid& result);
// Cases sharing one location; cases adopted by report pages (caselist/special_extractions.h).
void Jirei_Kensaku_JufukuShozai(forms::Grid& result);
void Jirei_Kensaku_SaiyoJirei(forms::Grid& result);
// Sorts a list grid by a named sort order of the list (blanks around the name ignored). A name the
// kind does not offer sorts by the grid's last keys.
void ZpfSpdSort(forms::Grid& grid, const std::string& sortName, const std::string& kindLabel);
// The sort-order names a kind offers, in the order of the window's list.
std::vector<std::string> SortOrderNames(const std::string& kindLabel);
// The list layout of each transaction kind (column 2 管理名, column 3 管理番号).
void ZpfSetupSpd_T01(forms::Grid& grid);
void ZpfSetupSpd_T02(forms::Grid& grid);
void ZpfSetupSpd_T03(forms::Grid& grid);
// The layout of the state's kind.
void ZpfSetupSpd(forms::Grid& grid, const std::string& kindLabel);
// "[表示件数: 1,234]".
std::string CountText(int rows);
// After a pick with the copy flag: the search handed to the caller card (its ImTxtKanriNo,
// imTxtSearch and vaSpread2), then the card's ZpfSearchReDisp(false).
void HandSearchToCaller(forms::Form& caller);
// After the list's batch tools: the last search again, then the caller's ZpfSearchReDisp(false).
void RerunLastExtraction();

}  // namespace KAN_JireiIchiran
