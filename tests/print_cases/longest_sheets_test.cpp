// The case sheets at the longest values their cases hold: each case stored from its card with every
// box at the longest it takes (the cards' own limits), then printed by its sheet printer; every page
// passes the layout check (values whole and readable) and is kept (MEROVIN_FORM_PDFS).
#include "print_cases/sheet_fixture.h"

#include "cases/published_cases.h"
#include "cases/published_ui/published_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "support_print/layout_guard.h"

namespace {

using namespace sheet_test;

class LongestSheets : public SheetTest {
protected:
    // The card of a transaction kind with every box at its longest but the case key's, stored as
    // case "L" 1 with `division` (1 vacant land, 2 leasehold, 3 both, 4 the golf card's 素地).
    void storeLongestTransaction(int kind, int division) {
        auto& tc = cases::transactionCard(kind);
        forms::Form& f = tc.cardForm();
        const std::set<std::string> keys = {"ImT1(0)", "ImN1(0)", "imTxtSearch", "ImTxtKanriNo"};
        form_kit::fillAtTheirLongest(f, "字", keys);
        if (forms::Form* s = tc.supplementForm()) form_kit::fillAtTheirLongest(*s, "字", keys);
        if (auto* o = dynamic_cast<forms::OptionButton*>(f.find("Option1", division - 1))) o->setValue(true);
        forms::Form::BlockEvents quiet(f);
        ASSERT_TRUE(cases::wasSaved(cases::SaveTransactionCase(kind, "L", 1)));
    }
    // The published card of a kind with every box at its longest but the key's, stored as case "L" 1
    // of `division` (1 公示地, 2 基準地).
    void storeLongestPublished(int kind, int division) {
        auto& card = cases::published::publishedCard(kind);
        form_kit::fillAtTheirLongest(card, "字", {"ImT1(0)", "ImN1(0)", "imTxtSearch", "ImTxtKanriNo"});
        card.Option1[division - 1].setValue(true);
        forms::Form::BlockEvents quiet(card);
        ASSERT_TRUE(cases::wasSaved(cases::SavePublishedCase(kind, "L", 1)));
    }
    // The longest standard-land number (30 characters) and symbol the sheets print in their head.
    const std::string land = form_kit::fullWidth(30, "標");
};

}  // namespace

TEST_F(LongestSheets, TransactionSheetsOfTheThreeKinds) {
    layout_guard::AtTheirLongest atLongest;
    storeDrawings({{"取引事例(一般の標準地)", "L"}, {"取引事例(大規模工場用地)", "L"}, {"取引事例(ゴルフ場用地)", "L"}});
    const std::string pdf = pdfPath("transaction-longest");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    storeLongestTransaction(1, 3);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    for (int page : {1, 2}) SO_JRI_PRN::PrintAS11(nullptr, "L", 1, land, "ａ", 2, page, 0, 0, true, 0);
    SO_JRI_PRN::PrintAS12(nullptr, "L", 1, land, "ａ", 2, 0, true, 0);
    storeLongestTransaction(2, 3);
    for (int page : {1, 2}) SO_JRI_PRN::PrintAF11(nullptr, "L", 1, land, "ａ", 2, page, 0, 0, true, 0);
    SO_JRI_PRN::PrintAF12(nullptr, "L", 1, land, "ａ", 2, 0, true, 0);
    for (int division : {1, 4}) {
        storeLongestTransaction(3, division);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAG11(nullptr, "L", 1, land, "ａ", 2, 0, 0, true, 0);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(LongestSheets, PublishedSheetsOfTheFourKinds) {
    layout_guard::AtTheirLongest atLongest;
    const std::string pdf = pdfPath("published-longest");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    for (int division : {1, 2}) {
        storeLongestPublished(1, division);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS41(nullptr, nullptr, "L", 1, land, 1, 2, 0, true, 0);
        storeLongestPublished(2, division);
        SO_JRI_PRN::PrintAS42(nullptr, "L", 1, land, 1, 2, 0, true, 0);
        storeLongestPublished(3, division);
        SO_JRI_PRN::PrintAF4(nullptr, "L", 1, land, 1, 2, 0, true, 0);
        storeLongestPublished(4, division);
        SO_JRI_PRN::PrintAG2(nullptr, nullptr, "L", 1, land, 1, 2, 0, true, 0);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    EXPECT_TRUE(fs::exists(pdf));
}
