// SO_32 (原価法): page 1 of the golf-course report. ①直接法 from three raw-land cases of "SO_T03.MDB"
// (slots a-c, copied afresh on every load) with the golf-course construction cost, the incidental
// costs and the depreciation; ②直接法 and ③間接法 from corrected acquisition, construction and
// incidental costs; 不適用 with its reason. The method chosen (頁番号 3) names the 積算価格 that pages
// 5 and 7 take (value 43, 60 or 78); the summary averages the three 積算価格 and multiplies by the
// registry's area. The arithmetic is sheets/golf_arithmetic.h, shared with the golf report check.
//
// The card of a slot opens on its key in CaseCardKey (cases::caseState().CurrentCaseT03).
//
// Slot k (0..2): ImText1 3k+1 (管理名), 3k+2 (所在), 3k+3 (era), 14+k (card location); ImNumber1 10k+1
// (管理番号) .. 10k+10 (計算値), 79+k (推定価格); SSCheck1(k) no regional difference.
#pragma once

#include <memory>
#include <string>

#include "sheets/case_slots.h"


namespace sheets {

class SO_32 : public CaseSlotPage {
public:
    SO_32();
    ~SO_32() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};                                  // "算定方法"
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};   // ①②③, 不適用 (頁番号 3)
    forms::Frame SSFrame2{*this, "SSFrame2"};                                  // "積算価格" summary
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};        // 0 文章, 1-3 事例クリア, 4-6 method clears
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};        // 5 呼出
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};            // 1-3 the case card
    forms::Label SetLabel{*this, "SetLabel"};                                  // "※税務署エクセル仕様で実行中"

    // ①直接法 and the summary; the regional-difference hint of box 10, 20 or 30; ②直接法; ③間接法.
    void KEISAN_SO_32_1();
    void KEISAN_SO_32_2(int index);
    void KEISAN_SO_32_3();
    void KEISAN_SO_32_4();
    void SummarizeCostPrices();

    // Copies case (name, number) of "SO_T03.MDB" into slot k (0..2); a case no longer there empties the
    // slot's key and card location; a missing database leaves the slot as it is.
    void GET_SO_T03(int k, const std::string& caseName, double caseNumber);
    // The registry's area into ImNumber2(1).
    void DATA_GET_KIN(const std::string& number);
    void ClearCaseSlot(int k);   // 1..3
    void ClearMethod1();
    void LockAdoptedSlots();
    void AdoptCases();           // 呼出 (CSCmdBtn2(5))
    void ShowSection(int i) { SelectPageTab(i); }
    // "ID_一括不適用": 不適用 with the reason shown for every land of the list, all stored or none.
    void ApplyNotApplicableToAll();


protected:
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_32_1(); }
    void numberEnter(int index) override;
    void checkClicked(int index) override;
    bool pageCommand(const std::string& id) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;

private:
    void buildLayout();
    void buildMethod1(forms::Panel& page);
    void buildMethods23(forms::Panel& page2, forms::Panel& page3);
    void clearButton(int i);
};

}  // namespace sheets
