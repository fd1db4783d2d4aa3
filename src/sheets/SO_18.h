// SO_18 (収益還元法): page 2 of the large-factory report. The income price of the standard land by the
// direct method from a large-factory direct-method master of "Qv_SO_S01.MDB" (its land's own masters
// only, copied afresh on every load after the survey sheet SO_H4 was synchronised into it), or the
// approach marked 算定不可能 with its reasons. The income price per ㎡ (value 19) is read by pages 4,
// 6 and 7; 算定方法 and the master key (文字 1/1, 実数 1/1) by page 10.
//
// The keys travel in the hand-over of core::caseHandOver(): DirectMasterKeyName / DirectMasterKeyNumber
// (DirectCaseKey), NewDirectMasterLand / NewDirectMasterNumber (IncomeNewCaseKey),
// IndirectCaseKeyName / IndirectCaseKeyNumber (IndirectCaseKey).
//
// The older indirect block (an old income case of "SO_S04.MDB") is not shown and cannot be chosen;
// its values are cleared, loaded, saved, copied afresh and worked out with the page.
#pragma once

#include <string>

#include <vector>

#include "sheets/case_sources.h"
#include "sheets/income_arithmetic.h"
#include "sheets/sheet_page.h"

namespace sheets {

class SO_18 : public SheetPage {
public:
    SO_18();
    ~SO_18() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 直接法, 間接法 (hidden), 算定不可能
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};        // 文章, 直接法クリア, 間接法クリア, 理由クリア
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};        // 0 the master list
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};            // 1 the master card
    forms::Button cmdNew{*this, "cmdNew"};                                   // 新規作成
    forms::Frame frameDirect{*this, "frameDirect"};
    forms::Panel SSPanel2{*this, "SSPanel2"};                                // the indirect block (hidden)
    forms::Label SetLabel{*this, "SetLabel"};                                // ※税務署エクセル仕様で実行中
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};

    void KEISAN_SO_18_1();
    void KEISAN_SO_18_2();
    // The master of the key into the page (nothing without "Qv_SO_S01.MDB"; a key no longer stored
    // empties the key and leaves the figures).
    void GET_Qv_SO_S01(int kind, const std::string& name, double number);
    // The old indirect case of "SO_S04.MDB" into the indirect block.
    void GET_SO_S04(int kind, const std::string& name, double number);
    // The large-factory masters of 宅地区分 1 or 3 into the pick list.
    void LOAD_Qv_SO_S01();
    void DispLabelShuekiBun();
    // The read-only pass of the copied boxes and the card buttons.
    void LockCopiedValues();

protected:
    void setDefaults() override;
    void lockPass() override { LockCopiedValues(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_18_1(); }
    void textChange(int) override { DispLabelShuekiBun(); }
    void numberEnter(int index) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    bool pageListEnter(int target, const std::string& text) override;

private:
    void buildLayout();
    void optionClicked(int index);
    void clearDirect();
    void clearButton(int index);
    void openDirectList();
    void openCard(bool fresh);
    void pickIndirectCase();
    IncomeMethod method() const;
    std::vector<PickedKey> listKeys_;   // the whole key of each line of the master list
};

}  // namespace sheets
