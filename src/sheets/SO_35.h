// SO_35 (収益還元法): page 4 of the golf-course report. The net income of the course (sales and other
// income less the costs, less the buildings' share) capitalised at the rate into the 収益価格 in total
// and per ㎡ of the registry's area (KEISAN_SO_35_1), or 算定不可能 with the reason. The method is kept
// in 主テーブル 算定方法 (1 直接法, 2 算定不可能); pages 5 and 7 read value 9.
#pragma once

#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

class SO_35 : public SheetPage {
public:
    SO_35();

    forms::Frame SSFrame1{*this, "SSFrame1"};                                  // "算定方法"
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};   // 直接法, 算定不可能
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};        // 文章, 直接法クリア, 理由クリア

    // The registry's area of the land into ImNumber2(0) (kept when the registry has none).
    void DATA_GET_MEN(const std::string& number);
    void KEISAN_SO_35_1();

protected:
    void setDefaults() override;
    void copyAdoptedCases() override { DATA_GET_MEN(ImText1[0].text()); }
    void recalculate() override { KEISAN_SO_35_1(); }
    void beforePut() override { KEISAN_SO_35_1(); }
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;

private:
    void buildLayout();
    void optionClicked(int index);
    void clearButton(int index);
};

}  // namespace sheets
