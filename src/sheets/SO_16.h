// SO_16: page 13 of the general series, "鑑定評価額及び借地権割合の決定". The leasehold's standard price of
// page 12 graded by the land's individual factors gives the leasehold's appraised value per ㎡; its
// total over the land's area, the share of the land's total value and the leasehold ratio against
// page 6's value per ㎡ follow by the file's rules.
#pragma once

#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

class SO_16 : public SheetPage {
public:
    SO_16();

    forms::Button cmdClear{*this, "cmdClear"};                         // "内訳クリア"
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // sentences, previews, 標準的
    forms::Panel SSPanelKosei{*this, "SSPanelKosei"};                  // ■個性率の内訳
    forms::Frame Frame2{*this, "Frame2"};                              // 価格記号

    // The three rule captions from the file's settings.
    void DISP_INIT();
    // Pages 8, 9, 10, 12 and 6 and the registry's area into ImNumber2(0)-(6).
    void DATA_GET_KIN(const std::string& number);
    // Factor totals, individuality rate, the leasehold's value per ㎡, its total, the two ratios.
    void KEISAN_SO_16_1();
    // "内訳クリア" (asks first).
    void ClearBreakdown();
    // CSCmdBtn1(4): "標準的" into the one-line breakdown text (asks first).
    void PutStandardWording();

protected:
    void copyAdoptedCases() override { DATA_GET_KIN(ImText1[0].text()); }
    void recalculate() override { KEISAN_SO_16_1(); }
    void beforePut() override { KEISAN_SO_16_1(); }
    void pageLoad() override { DISP_INIT(); }
    void firstActivation() override {
        DISP_INIT();
        KEISAN_SO_16_1();
    }
    void textChange(int index) override;

private:
    void buildLayout();
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
