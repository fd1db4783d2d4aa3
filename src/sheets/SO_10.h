// SO_10: page 14 of the general series, "鑑定評価によらなかった査定根拠". For a leasehold found by
// investigation (借地権 = 2) the appraiser states the leasehold ratio; the leasehold price follows from
// the standard price (or page 6's value per ㎡) by the file's rule, or is typed beside a candidate.
// A long text gives the grounds and can start from the built-in evaluation conditions.
#pragma once

#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

// What the grounds page of a series differs in: its window and page database, its series, and the
// pages its standard price (value 1) and its appraised values (8 per ㎡, 7 in total) come from.
struct SurveyGroundsTwin {
    const char* page = "SO_10";
    Series series = Series::General;
    const char* standardPage = "SO_06";
    const char* decisionPage = "SO_08";
    // Number boxes whose format or range on this twin's screen differ from the general page's.
    std::vector<NumberBoxSpec> numberBoxes;
};

class SO_10 : public SheetPage {
public:
    SO_10();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};   // the candidate, under 手入力 only
    forms::Frame Frame2{*this, "Frame2"};       // 価格記号

    // The standard price of page 4 and the values of page 6 into ImNumber2(0)-(2).
    void DATA_GET_KIN(const std::string& number);
    // The leasehold price by the file's rule, its share of the appraised value, the candidate.
    void KEISAN_SO_10_1();
    // The rule caption and the candidate panel from the file's settings.
    void DISP_INIT();
    // "ID_評価条件代入" (replace) and "ID_評価条件" (insert at the caret), each after a question.
    void PutConditions(bool replace);

protected:
    explicit SO_10(const SurveyGroundsTwin& twin);
    void DATA_CLA(int firstNumber, int firstText) override;
    void copyAdoptedCases() override { DATA_GET_KIN(ImText1[0].text()); }
    void recalculate() override { KEISAN_SO_10_1(); }
    void beforePut() override { KEISAN_SO_10_1(); }
    void pageLoad() override { DISP_INIT(); }
    void firstActivation() override { DISP_INIT(); }
    bool pageCommand(const std::string& id) override;

private:
    void buildLayout();
    SurveyGroundsTwin twin_;
};

}  // namespace sheets
