// The general card's monthly-rate button: the change-rate master opens in pick mode for the case's
// region, and the average it offers becomes the card's monthly rate and time adjustment.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/KAN_HENDO.h"
#include "calc/KAN_HENDO_window.h"
#include "card_fixture.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "platform/profile/ini_file.h"

namespace {

TEST_F(CardTest, MonthlyRateMasterGivesTheCaseItsAverageRate) {
    core::openFile().PriceTimeYear = 2024;
    // Region 13101住宅地: 2023/07/01-2024/01/01 at 0.5, 2023/01/01-2023/07/01 at 0.3.
    profile::IniDocument doc;
    doc.set("ROW00", "RowCount", "2");
    const char* rows[2][8] = {{"2023", "7", "1", "2024", "1", "1", "6", "0.50"},
                              {"2023", "1", "1", "2023", "7", "1", "6", "0.30"}};
    static const char* const keys[] = {"開始日（西暦）", "開始日（月）", "開始日（日）", "終了日（西暦）",
                                       "終了日（月）", "終了日（日）", "月数", "変動率"};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) doc.set("ROW0" + std::to_string(r + 1), keys[c], rows[r][c]);
    ASSERT_TRUE(doc.save(inFile("KAN_HENDO_13101住宅地.ini")));

    card->Disp(nullptr);
    card->ImText1[8].type("令和");
    card->ImNumber1[2].type("5");
    card->ImNumber1[3].type("3");
    card->ImNumber1[4].type("20");
    card->ImNumber1[64].setValue(13);
    card->ImNumber1[65].setValue(101);
    auto& in = core::timeAdjustment();
    in.ValuationYear = 2024;
    in.ValuationMonth = 1;
    in.ValuationDay = 1;
    ASSERT_TRUE(card->CSCmdTuki[0].enabled());
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_TRUE(w.sspJirei.visible());
        EXPECT_DOUBLE_EQ(w.ImNumber1[0].value(), 2023);
        EXPECT_DOUBLE_EQ(w.ImNumber1[1].value(), 3);
        EXPECT_DOUBLE_EQ(w.ImNumber1[2].value(), 20);
        EXPECT_EQ(w.ChiikiName(), "住宅地");
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 9);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0.43);
        w.CSCmdBtn1[0].click();
    });
    card->CSCmdTuki[0].click();
    EXPECT_DOUBLE_EQ(card->ImNumber1[42].value(), 0.43);
    // 20 March 2023 counts from April: 9 months to 1 January 2024, 100 + 9 x 0.43. Without the
    // file's automatic calculation the card offers it as the candidate beside the box.
    auto* candidate = card->find("Label_Jiten_Syuusei");
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(candidate->caption(), "(候補= 103.9 )");

    // With it, the box takes it.
    cases::caseState().JitenAutoCalc = 1;
    ui.onModal("KAN_HENDO", [](forms::Form& f) { static_cast<KAN_HENDO::Window&>(f).CSCmdBtn1[0].click(); });
    card->CSCmdTuki[0].click();
    EXPECT_NEAR(card->ImNumber1[31].value(), 103.9, 1e-9);
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
