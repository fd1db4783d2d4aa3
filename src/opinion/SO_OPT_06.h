// The two surveys of the tax office's district: the land-price trend survey (SO_OPT_06, six long
// texts written with standard sentences) and the leasehold-ratio survey (SO_OPT_07, three fixed
// pages for the highest residential, commercial and industrial land, each with one long text).
// Both print the price year and the appraiser from the title page above their own values.
#pragma once

#include "opinion/document_frame.h"

namespace opinion {

class SO_OPT_06 : public TaxOfficeDocument {
public:
    SO_OPT_06();
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
};

class SO_OPT_07 : public TaxOfficeDocument {
public:
    SO_OPT_07();
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Panel> SSPanelPage{*this, "SSPanelPage"};

    using TaxOfficeDocument::DATA_GET;
    // Saves the page on screen, then clears and loads `page`.
    void DATA_GET(double page);
    // The page switch of the page panels.
    void Disp_PanelPage(int page);
    double shownPage() const { return currentPage_; }
    void PrintLeaseholdSurvey(int mode) { PrintDocument(mode); }

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
    double currentPage() const override { return currentPage_; }
    void firstActivation() override;
    bool saveDocument() override;

private:
    double currentPage_ = 0;
};

// The price-year line of the surveys: 価格和暦, a blank and the era year ("元" for 1); a single blank
// without the title page's row, "" without the title page.
std::string SurveyYearLine(bool gannen);

}  // namespace opinion
