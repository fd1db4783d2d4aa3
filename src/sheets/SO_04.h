// Page 2 of the general series, 収益還元法 (SO_04): the income value of the standard land by the direct
// method from a direct-method income master (its freehold figures, copied afresh on every load and
// recomputed), with the indirect-method block of an old income case, or the approach marked
// 算定不可能 with its reasons.
#pragma once

#include <string>

#include "sheets/income_arithmetic.h"
#include "sheets/sheet_page.h"

namespace sheets {

class SO_04 : public SheetPage {
public:
    SO_04();
    ~SO_04() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 直接法, 間接法, 算定不可能
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};
    forms::Button cmdNew{*this, "cmdNew"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Frame frameDirect{*this, "frameDirect"};
    forms::Label SetLabel{*this, "SetLabel"};
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};

    void KEISAN_SO_04_1();
    void KEISAN_SO_04_2();
    void GET_Qv_SO_S01(int kind, const std::string& name, double number);
    void GET_SO_S02(int kind, const std::string& name, double number);
    void LOAD_Qv_SO_S01();
    void DispLabelShuekiBun();
    void LockAdoptedSlots();
    // One-line entries under the other names of the same routines.
    void LockLinkedValues() { LockAdoptedSlots(); }
    void ClosePicker() { HidePickList(); }
    static bool DirectCardExists(const std::string& name, double number);

protected:
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_04_1(); }
    void beforePut() override { KEISAN_SO_04_1(); }
    void textChange(int) override { DispLabelShuekiBun(); }
    void numberEnter(int index) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    bool pageListEnter(int target, const std::string& text) override;

private:
    void buildLayout();
    void optionClicked(int index);
    void optionMouse(int index);
    void clearButton(int index);
    void openDirectList();
    IncomeMethod method() const;
};

}  // namespace sheets
