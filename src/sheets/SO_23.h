// SO_23 (５万㎡の宅地としての価格の決定): page 7 of the large-factory report. The five prices of the
// pages before it (comparison, income and cost prices of pages 1-3, page 4's standard price, page 6's
// appraised value per ㎡) beside the appraiser's price of the land as a 50,000 ㎡ residential site
// (value 1, "＄Ｎ") and its grounds (memo 1) with the price placeholders. The page computes nothing.
#pragma once

#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

class SO_23 : public SheetPage {
public:
    SO_23();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // 0 文章メンテナンス, 1 置換後のイメージ
    forms::Frame Frame2{*this, "Frame2"};                              // 価格記号

    // The five reference prices into ImNumber2(0)-(4): 0 for a page or row not there.
    void DATA_GET_KIN(const std::string& number);

protected:
    void copyAdoptedCases() override { DATA_GET_KIN(ImText1[0].text()); }

private:
    void buildLayout();
};

}  // namespace sheets
