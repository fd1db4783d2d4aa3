// SO_14: page 11 of the general series, "評価できなかった理由・その他の手法により求めた価格". Two free
// texts of a leasehold valued by appraisal: why the comparison, income and rent-difference methods
// could not be used, and the price found by other methods (with the formula of the leasehold's
// standard price as a tool). No arithmetic.
#pragma once

#include <vector>

#include "sheets/sheet_page.h"

namespace sheets {

// What the other-methods page of a series differs in: its window, caption and series, the sentence
// library of the price text, the price symbols it offers, and the price box's size (normal and large
// font).
struct OtherMethodsTwin {
    const char* page = "SO_14";
    const char* caption = "評価できなかった理由・その他の手法により求めた価格";
    Series series = Series::General;
    const char* priceSentences = "BUN_009";
    std::vector<SymbolTool> symbols;
    int priceHeight = 2280, priceLargeHeight = 2790;
    int reasonsLargeHeight = 1890;
};

class SO_14 : public SheetPage {
public:
    SO_14();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Frame Frame2{*this, "Frame2"};   // 価格記号

protected:
    explicit SO_14(const OtherMethodsTwin& twin);

private:
    void buildLayout();
    OtherMethodsTwin twin_;
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
