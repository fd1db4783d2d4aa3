// SO_14: page 11 of the general series, "評価できなかった理由・その他の手法により求めた価格". Two free
// texts of a leasehold valued by appraisal: why the comparison, income and rent-difference methods
// could not be used, and the price found by other methods (with the formula of the leasehold's
// standard price as a tool). No arithmetic.
#pragma once

#include "sheets/sheet_page.h"

namespace sheets {

class SO_14 : public SheetPage {
public:
    SO_14();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Frame Frame2{*this, "Frame2"};   // 価格記号

private:
    void buildLayout();
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
