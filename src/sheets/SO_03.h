// SO_03 (取引事例比較法): page 1 of the general report. Up to five transaction cases ａ..ｅ adopted from
// "SO_T01.MDB", each with its correction chain (price x 事情補正 x 時点修正 x 建付減価の補正 x
// 標準化補正 = 推定価格) and regional differential (x 地域格差 = the case's 試算価格), the average of
// the trial prices, the 比準価格 the appraiser enters, and the reasons for it (比準価格決定の理由) with
// price symbols. Its page database is "SO_03.MDB".
//
// Slot k (1..5) keeps its controls at fixed indexes: ImText1 3k-2 (管理名), 3k-1 (所在), 3k (era),
// 16+k (card location); ImNumber1 12k-11 (管理番号) .. 12k (試算価格); SSCheck1 2k-2 (HyphenFlag: no
// building-on-land correction), 2k-1 (reset of the regional differential); Chk k-1 (ﾁｪｯｸ平均).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sheets/sales_comparison_page.h"

namespace dao {
class Database;
}
class SO_03_H;

// What the sales-comparison page of one series differs in: its page database, the case master its
// slots copy from and the card that shows a case, the case kind the selection dialog offers, the
// regional-factor correction input. The large-factory page SO_17 is this page on SO_T02.
struct SalesComparisonTwin {
    const char* page = "SO_03";                 // window and "SO_03.MDB"
    const char* caption = "取引事例比較法";
    sheets::Series series = sheets::Series::General;
    const char* caseDatabase = "SO_T01.MDB";
    const char* cardForm = "SO_T01_1";          // the card whose 文字テーブル row holds the card location
    int cardLocationControl = 59;
    int cardKind = 1;                           // OpenCaseCard: 1 general, 2 large factory
    const char* caseKind = "取引事例(一般の標準地)";  // KAN_JireiSelect's case kind
    SO_03_H* (*correctionInput)() = nullptr;    // the correction window to show (new, not loaded)
};

class SO_03 : public sheets::SalesComparisonPage {
public:
    // Slot buttons and the page's commands.
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};      // 1..5: the case card
    forms::ControlArray<forms::Button> cmdInsert{*this, "cmdInsert"};  // 1..5: 行挿入
    forms::ControlArray<forms::Button> cmdDelete{*this, "cmdDelete"};  // 1..5: 行削除
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 文章, 1..5 事例クリア, 6 置換後のイメージ
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};  // 4 地域要因補正一覧入力, 5 抽出
    forms::ControlArray<forms::Button> SSCommand2{*this, "SSCommand2"};  // 16 事例入替
    forms::ControlArray<forms::Frame> FraCase{*this, "FraCase"};       // one group per slot
    forms::ControlArray<forms::Label> Label3{*this, "Label3"};
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};
    forms::Frame FraSymbols{*this, "FraSymbols"};                      // "価格記号"
    forms::Label SetLabel{*this, "SetLabel"};                          // "※税務署エクセル仕様で実行中"

    SO_03();
    ~SO_03() override;

    // The arithmetic (KEISAN_SO_03_1): estimated and trial prices of the five slots, the average,
    // the copies on the second sub-page, the check average.
    void KEISAN_SO_03_1();
    // The regional differential implied by the trial price typed into box 12k, shown in Label2(k-1).
    void KEISAN_SO_03_2(int boxIndex);
    // 平均 and ﾁｪｯｸ平均 (also SO_03.CalcCheckAverage).
    void CalcCaseAverages();
    void CalcCheckAverage() { CalcCaseAverages(); }
    // True when the last arithmetic left a slot it could not compute (its prices are left empty).
    bool CalculationFailed() const { return calculationFailed_; }

    // Copies case (name, number) of "SO_T01.MDB" into slot k (0..4); a case no longer there empties
    // the slot's key and card location only. A missing database leaves the slot as it is.
    void GET_SO_T01(int k, const std::string& caseName, double caseNumber);
    // The lock pass (LockAdoptedCases, LockAdoptedSlots): the copied boxes of adopted slots read-only.
    void LockAdoptedCases();
    void LockAdoptedSlots() { LockAdoptedCases(); }

    // 抽出 (CSCmdBtn2(5)): adopts cases through KAN_JireiSelect.
    void AdoptCases();
    // The regional-factor breakdown columns of the land in SO_03.MDB (three per slot group g:
    // 3g+1 .. 3g+3): moved from group a to group b, or deleted (g = 1..7; ClearSlotBreakdown).
    void ShiftCaseFactorColumns(int a, int b);
    void ClearCaseFactorColumns(int g);
    void ClearSlotBreakdown(int s) { ClearCaseFactorColumns(s); }

    // The regional-factor input round trip (CSCmdBtn2(4)): the land saved, SO_03_H shown, and when
    // its figures are let in, TakeRegionalFactorResults copies them (average, comparative price, and
    // per slot the differential, the reset flag and the trial price).
    void ShowRegionalFactorInput();
    // SO_03.OpenRegionalInput: the same round trip under the name the adopt buttons use.
    void OpenRegionalInput() { ShowRegionalFactorInput(); }

    // The nineteen boxes of a slot (CaseSlotControls / SlotControlTable) are the page's table of
    // moved boxes: nothing to build.
    void InitCaseSlotMap() {}
    void SetSlotControlTable() { InitCaseSlotMap(); }

    const SalesComparisonTwin& twin() const { return twin_; }

protected:
    explicit SO_03(const SalesComparisonTwin& twin);
    void setDefaults() override;
    void lockPass() override { LockAdoptedCases(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_03_1(); }
    void numberEnter(int index) override;
    void checkClicked(int index) override;
    void chkClicked(int index) override { CalcCaseAverages(); }

private:
    void buildBoxes();
    void buildLayout();
    void buildCommands();
    void moveBreakdownGroup(int from, int to);
    int seriesKind() const;
    SalesComparisonTwin twin_;
    bool calculationFailed_ = false;
};
