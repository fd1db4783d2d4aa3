// Page 9 of the general series, 土地残余法により求める収益価格 (SO_12): the income price of the
// leasehold by the land-residual method, from the leasehold figures of the direct-method master that
// the income-approach page adopted (taken over on every load), or an old indirect-method income case
// picked from SO_12_G, or recorded as 算定不可能.
#pragma once

#include <string>

#include "sheets/income_arithmetic.h"
#include "sheets/sheet_page.h"

namespace sheets {

class SO_12 : public SheetPage {
public:
    SO_12();
    ~SO_12() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 直接法, 間接法, 算定不可能
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};
    forms::Frame frameDirect{*this, "frameDirect"};
    forms::Frame frameIndirect{*this, "frameIndirect"};
    forms::Label SetLabel{*this, "SetLabel"};

    void KEISAN_SO_12_1();
    void KEISAN_SO_12_2(int index);
    void GET_SO_04(const std::string& number);
    void GET_Qv_SO_S01(int kind, const std::string& name, double number);
    void GET_SO_S02(int kind, const std::string& name, double number);
    void LOAD_Qv_SO_S01();
    void ClearDirectMethod();
    void LockAdoptedSlots();
    // One-line entries under the other names of the same routines.
    void LockLinkedValues() { LockAdoptedSlots(); }
    void ClosePicker() { HidePickList(); }

protected:
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_12_1(); }
    void beforePut() override { KEISAN_SO_12_1(); }
    void numberEnter(int index) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    bool pageListEnter(int target, const std::string& text) override;

private:
    void buildLayout();
    void optionClicked(int index);
    void openDirectList();
    void pickIndirectCase();
    void clearButton(int index);
    IncomeMethod method() const;
};

}  // namespace sheets
