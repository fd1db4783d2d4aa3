// The shared state of the case record store: the key of the case on each card, the loading flags
// that silence a card's change handlers while the store fills it, the background flags of the tools
// that load a case only to read or batch-edit it, and the table names of the last kind asked for.
// One instance (caseState()), with one reset for tests. BatchRunning, CurrentMdbPath and the
// overwrite answer of msg1 are program-wide and live in core/base/context.h.
#pragma once

#include <array>
#include <string>

namespace cases {

// A case key: 管理名 and 管理番号 (the flat tables call them 管理１ and 管理２). An empty name with
// the number 0 is no key: nothing is loaded, saved or deleted for it.
struct CaseKey {
    std::string name;
    double number = 0;
    bool isNoKey() const;
    bool operator==(const CaseKey&) const = default;
};

// What a save did. Only Saved wrote anything.
enum class SaveResult {
    Saved,
    NoKey,      // an empty name and the number 0: nothing to save
    Skipped,    // "無視" at the overwrite question
    Cancelled,  // "ｷｬﾝｾﾙ" at the overwrite question (tools stop their series)
};
inline bool wasSaved(SaveResult r) { return r == SaveResult::Saved; }

// True when the name, blanks trimmed, is empty and the number is 0.
bool IsNoKey(const std::string& name, double number);

// The codes picked with a card's text boxes: row = the text box's index, column = its group
// (TextCodesS01 uses column 1 only). Kept by the flat cards, stored in table 3 of their kind.
struct TextCodeTable {
    std::array<std::array<double, 4>, 37> cells{};
    double& operator()(int row, int column) { return cells.at(row).at(column); }
    double operator()(int row, int column) const { return cells.at(row).at(column); }
    void clear() { cells = {}; }
};
struct CaseState {
    // The key of the case shown on each card, set by the loaders. On the cards' side the same keys
    // are CardOpenCaseName / CardOpenCaseNumber (T01), CardOpenCaseNameT02 / CardOpenCaseNumberT02
    // and CardOpenCaseNameT03 / CardOpenCaseNumberT03.
    CaseKey CurrentCaseT01, CurrentCaseT02, CurrentCaseT03;
    CaseKey CurrentCaseK01, CurrentCaseK02, CurrentCaseK03, CurrentCaseK04;
    CaseKey CurrentCaseS01, CurrentCaseS05, CurrentCaseZ01;

    // True while a loader fills the card (CardLoading on the card's side); change handlers return.
    bool CardLoadingT01 = false, CardLoadingT02 = false, CardLoadingT03 = false;
    bool CardLoadingS01 = false, CardLoadingS05 = false, CardLoadingZ01 = false;

    // 1 while a tool loads a case only to read or batch-edit it: no drawings, no save first.
    int BackgroundLoadT01 = 0, BackgroundLoadT02 = 0, BackgroundLoadT03 = 0;
    int NoSaveBeforeLoadS01 = 0, NoSaveBeforeLoadS05 = 0, NoSaveBeforeLoadZ01 = 0;

    // JireiTableNames: the tables of the kind last given to Sou_jirei::SetJireiTables, 1-4 (slot 0 unused).
    std::array<std::string, 5> JireiTableNames{};
    // Condition-grid columns the search builders read: SearchColumnFirst + 1 .. SearchColumnLast.
    int SearchColumnFirst = 1;
    int SearchColumnLast = 5;

    // JitenAutoCalc (JitenWriteFlag on the cards' side): 1 when the file's setting "事例カード時点修正率" is "自動計算" (the time adjustment
    // then writes its rate into the card), 0 for "手入力". The cards set it when displayed.
    int JitenAutoCalc = 0;

    // TextCodesS01, TextCodesS05, TextCodesZ01: the codes picked into the flat cards' text boxes.
    TextCodeTable TextCodesS01, TextCodesS05, TextCodesZ01;
    // KijunkaiRowS01: the direct-method breakdown row of the standard floor last looked up (0 none).
    int KijunkaiRowS01 = 0;
};

CaseState& caseState();
void resetCaseState();

// The module state under the names the search builders and row fillers read.
inline int& S01NoSaveBeforeLoad() { return caseState().NoSaveBeforeLoadS01; }
inline std::string& JireiTable1() { return caseState().JireiTableNames[1]; }
inline std::string& JireiTable2() { return caseState().JireiTableNames[2]; }
inline std::string& JireiTable3() { return caseState().JireiTableNames[3]; }
inline std::string& JireiTable4() { return caseState().JireiTableNames[4]; }
inline int& JireiCondFirstCol() { return caseState().SearchColumnFirst; }
inline int& JireiCondLastCol() { return caseState().SearchColumnLast; }
// The keys of the transaction cards under the names the exchange converters use.
inline CaseKey& CurrentKeyT01() { return caseState().CurrentCaseT01; }
inline CaseKey& CurrentKeyT02() { return caseState().CurrentCaseT02; }
inline CaseKey& CurrentKeyT03() { return caseState().CurrentCaseT03; }
// The master codes behind the rental and development cards' text items.
inline TextCodeTable& RentalCardCodes() { return caseState().TextCodesS05; }
inline TextCodeTable& DirectIncomeCardCodes() { return caseState().TextCodesS01; }
inline TextCodeTable& DevelopmentCardCodes() { return caseState().TextCodesZ01; }

}  // namespace cases
