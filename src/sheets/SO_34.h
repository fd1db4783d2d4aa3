// SO_34 (取引事例比較法): page 3 of the golf-course report. Three golf transaction cases ａ..ｃ of
// "SO_T03.MDB" (copied afresh on every load), each corrected to the standard land (事情補正, 時点修正,
// 建付減価, 標準化補正 = 推定価格, unrounded, in 36-38) and by the regional differential into its trial
// price; their average, the check average, the 比準価格 that pages 5 and 7 read (value 35), the
// reasons and why none could be found. Slot commands move the slot's column group of the regional
// breakdown in "SO_34.MDB" (graded by SO_34_H) together with the slot, in one transaction.
//
// Slot k (0..2) keeps its controls at ImText1 3k+1 (管理名), 3k+2 (所在), 3k+3 (era), 12+k (card
// location); ImNumber1 11k+1 (管理番号) .. 11k+11 (trial price), 36+k (推定価格); SSCheck1 2k ("－"),
// 2k+1 (reset of 地域格差); Chk k. The arithmetic is sheets/golf_arithmetic.h, shared with the check.
//
// Its slots move as the general page's do (SalesComparisonPage); beside SO_03 it keeps its own
// arithmetic: three slots on another index layout, an unrounded 推定価格 kept apart, an implied
// differential through every factor, two long texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sheets/sales_comparison_page.h"

namespace dao {
class Database;
}
class SO_03_H;

namespace sheets {

class SO_34 : public SalesComparisonPage {
public:
    SO_34();
    ~SO_34() override;

    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};        // 1..3 the case card
    forms::ControlArray<forms::Button> cmdInsert{*this, "cmdInsert"};    // 1..3 行挿入
    forms::ControlArray<forms::Button> cmdDelete{*this, "cmdDelete"};    // 1..3 行削除
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};    // 0, 4 文章, 1-3 事例クリア, 5 置換後のイメージ
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};    // 4 地域要因補正一覧入力, 5 呼出
    forms::ControlArray<forms::Button> SSCommand2{*this, "SSCommand2"};  // 16 事例入替
    forms::ControlArray<forms::Frame> FraCase{*this, "FraCase"};
    forms::Frame FraSymbols{*this, "FraSymbols"};                        // "価格記号"
    forms::Label SetLabel{*this, "SetLabel"};                            // "※税務署エクセル仕様で実行中"
    forms::Label NoPriceNote{*this, "NoPriceNote"};                      // adopted cases without a price

    void KEISAN_SO_34_1();
    void KEISAN_SO_34_2(int index);   // 11, 22, 33
    void ZpfCheckAverage();
    void GET_SO_T03(int k, const std::string& caseName, double caseNumber);
    void LockAdoptedSlots();
    void AdoptCases();                // 呼出 (CSCmdBtn2(5))
    void OpenRegionalFactorInput();

    // The slot's boxes are the page's table of moved boxes: nothing to build.
    void ZpfSetJireiTable() {}
    // The breakdown rows of a slot's group (DropRegionalDetail) and a group moved (ZpfMoveHoseiRows).
    void DropRegionalDetail(int s);
    void ZpfMoveHoseiRows(int from, int to);

protected:
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_34_1(); }
    void numberEnter(int index) override;
    void checkClicked(int index) override;
    void chkClicked(int) override { ZpfCheckAverage(); }
    void putExtra(store::PageValues& v) override;

private:
    void buildBoxes();
    void buildLayout();
    void buildCommands();
};

}  // namespace sheets
