// The cover letter (鑑定評価等送付書) with which the appraiser sends the valuation documents to the
// tax office: date, addressee (from the title page or typed), the price year, the appraiser and the
// firm from the title page, the enclosed documents ticked, and the counts of standard lands and
// sheets per land group with their totals. One page in "SO_OPT_01.MDB".
#pragma once

#include "opinion/document_frame.h"

namespace opinion {

class SO_OPT_01 : public TaxOfficeDocument {
public:
    SO_OPT_01();

    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Panel> SSPanelAtena{*this, "SSPanelAtena"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};

    // 1 鑑定評価員番号, 2 登録番号, 0 not given by the title page.
    int AppraiserNumberKind = 0;

    void LOAD_SO_01();
    void ApplyAddresseeMode();
    void ShowAddressPanel() { ApplyAddresseeMode(); }
    void PrintCoverLetter(int mode) { PrintDocument(mode); }

protected:
    void setDefaults() override;
    void afterLoad() override;
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;

private:
    void totals();
    void titleResting();
};

}  // namespace opinion
