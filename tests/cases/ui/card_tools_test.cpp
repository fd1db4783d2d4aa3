// The card's calculators as the user meets them: the calculation settings dialog and what it
// writes, the tax-exclusive building price, and the floor-area-ratio calculator, each opened from
// its command on the general card, confirmed or cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "card_fixture.h"
#include "cases/card_calculators.h"
#include "cases/ui/KAN_TOKU.h"
#include "cases/ui/SO_T01_OPT.h"
#include "cases/ui/frmDlgTax.h"
#include "core/base/settings.h"
#include "platform/forms/toolbar.h"

namespace {

int chosen(forms::ControlArray<forms::OptionButton>& options) {
    for (int i = 0; i < 5; ++i)
        if (options[i].value()) return i;
    return -1;
}

TEST_F(CardTest, CalcSettingsAreReadChosenAndWrittenPerValuationFile) {
    {
        std::ofstream out(inFile("JireiOpt.ini"));
        out << "[Calc]\nTochi=7\nTatemono=2\n";
    }
    card->ImNumber1[6].setValue(12345678);
    card->ImNumber1[10].setValue(100);
    card->ImNumber1[8].setValue(1000000);
    card->ImNumber1[28].setValue(3);

    // "7" chooses no land option; OK writes 0 for it and the building choice made.
    int seenLand = 99, seenBuilding = 99;
    ui.onModal("SO_T01_OPT", [&](forms::Form& f) {
        auto& d = static_cast<SO_T01_OPT&>(f);
        seenLand = chosen(d.Option1);
        seenBuilding = chosen(d.Option2);
        d.Option2[4].click();
        d.Command1[0].click();
    });
    card->SSActiveToolBars1.run("ID_計算設定");
    EXPECT_EQ(seenLand, -1);
    EXPECT_EQ(seenBuilding, 2);
    auto s = cases::ReadRoundingSettings(inFile("JireiOpt.ini"));
    EXPECT_EQ(s.land, 0);
    EXPECT_EQ(s.building, 4);
    EXPECT_DOUBLE_EQ(card->ImNumber1[9].value(), 333333);  // recomputed, decimals cut

    // Cancel writes nothing and leaves the unit prices.
    ui.onModal("SO_T01_OPT", [](forms::Form& f) {
        auto& d = static_cast<SO_T01_OPT&>(f);
        d.Option1[1].click();
        d.Command1[1].click();
    });
    card->SSActiveToolBars1.run("ID_計算設定");
    s = cases::ReadRoundingSettings(inFile("JireiOpt.ini"));
    EXPECT_EQ(s.land, 0);
    EXPECT_EQ(s.building, 4);

    // The one-off rounding commands do not change the stored setting.
    card->SSActiveToolBars1.run("ID_(土地)上３桁四捨五入");
    EXPECT_DOUBLE_EQ(card->ImNumber1[7].value(), 123000);
    card->ImNumber1[10].setValue(0);
    card->SSActiveToolBars1.run("ID_(土地)小数点第１位切り捨て");
    EXPECT_DOUBLE_EQ(card->ImNumber1[7].value(), 0);
    EXPECT_EQ(cases::ReadRoundingSettings(inFile("JireiOpt.ini")).land, 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardTest, AFileWithoutSettingsAsksForThemWhenTheCardFirstOpens) {
    std::filesystem::remove(inFile("JireiOpt.ini"));
    card->ReadCalcSettings();
    ui.onModal("SO_T01_OPT", [](forms::Form& f) {
        auto& d = static_cast<SO_T01_OPT&>(f);
        d.Option1[1].click();
        d.Option2[3].click();
        d.Command1[0].click();
    });
    card->Disp(nullptr);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(card->landRoundingSetting(), "1");
    EXPECT_EQ(card->buildingRoundingSetting(), "3");
}

// Under 「なし」 no unit price is computed: the empty box says so and how to set it, until a
// setting computes it (or the box is typed).
TEST_F(CardTest, AnEmptyUnitPriceUnderNoSettingSaysWhy) {
    setRounding("0", "0");
    card->ImNumber1[6].type("12,345,678");
    EXPECT_FALSE(card->UnitPriceNote[0].visible());  // no area yet
    card->ImNumber1[10].type("100");
    EXPECT_EQ(card->ImNumber1[7].value(), 0);
    ASSERT_TRUE(card->UnitPriceNote[0].visible());
    EXPECT_NE(card->UnitPriceNote[0].caption().find("［計算設定］"), std::string::npos);
    EXPECT_FALSE(card->UnitPriceNote[1].visible());
    card->ImNumber1[8].type("1,000,000");
    card->ImNumber1[28].type("3");
    EXPECT_TRUE(card->UnitPriceNote[1].visible());

    ui.onModal("SO_T01_OPT", [](forms::Form& f) {
        auto& d = static_cast<SO_T01_OPT&>(f);
        d.Option1[1].click();
        d.Command1[0].click();
    });
    card->SSActiveToolBars1.run("ID_計算設定");
    EXPECT_DOUBLE_EQ(card->ImNumber1[7].value(), 123000);
    EXPECT_FALSE(card->UnitPriceNote[0].visible());
    EXPECT_TRUE(card->UnitPriceNote[1].visible());  // the building's setting is still 「なし」
    card->ImNumber1[9].type("333,333");
    EXPECT_FALSE(card->UnitPriceNote[1].visible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardTest, BuildingPriceWithoutTax) {
    // No price: the message and no dialog.
    card->ImNumber1[8].setValue(0);
    ui.answerMsgBox("価格が入力されていません！", forms::vbOK);
    card->SSActiveToolBars1.run("ID_消費税抜価格");
    EXPECT_TRUE(ui.pending().empty());

    card->ImNumber1[8].setValue(123456);
    card->ImNumber1[28].setValue(2);
    setRounding("3", "3");
    // First time: 10 % and 切り捨て; 四捨五入 chosen gives 112233. A rate of 0 is refused with the
    // dialog left open and the values kept; "No" at the question keeps it open too.
    ui.onModal("frmDlgTax", [&](forms::Form& f) {
        auto& d = static_cast<frmDlgTax&>(f);
        EXPECT_DOUBLE_EQ(d.ImNumber1[0].value(), 123456);
        EXPECT_DOUBLE_EQ(d.ImNumber1[1].value(), 10);
        EXPECT_TRUE(d.Option1[0].value());
        EXPECT_DOUBLE_EQ(d.ImNumber1[2].value(), 112232);
        d.Option1[1].click();
        EXPECT_DOUBLE_EQ(d.ImNumber1[2].value(), 112233);
        d.ImNumber1[1].setValue(0);
        ui.answerMsgBox("消費税率が入力されていません！", forms::vbOK);
        d.Command1[0].click();
        EXPECT_TRUE(d.isVisible());
        d.ImNumber1[1].type("10");
        ui.answerMsgBox("税抜価格を代入します。", forms::vbNo);
        d.Command1[0].click();
        EXPECT_TRUE(d.isVisible());
        ui.answerMsgBox("税抜価格を代入します。\r\nよろしいですか？", forms::vbYes);
        d.Command1[0].click();
    });
    card->SSActiveToolBars1.run("ID_消費税抜価格");
    EXPECT_DOUBLE_EQ(card->ImNumber1[8].value(), 112233);
    EXPECT_DOUBLE_EQ(card->ImNumber1[9].value(), 56117);  // the building unit price follows

    // The rate and rounding are remembered; cancel changes nothing.
    ui.onModal("frmDlgTax", [&](forms::Form& f) {
        auto& d = static_cast<frmDlgTax&>(f);
        EXPECT_DOUBLE_EQ(d.ImNumber1[1].value(), 10);
        EXPECT_TRUE(d.Option1[1].value());
        d.ImNumber1[1].type("8");
        d.Command1[1].click();
    });
    card->SSActiveToolBars1.run("ID_消費税抜価格");
    EXPECT_DOUBLE_EQ(card->ImNumber1[8].value(), 112233);
    EXPECT_EQ(KELMAR::ReadKelmarIni("frmDlgTax", "ImNumber1(1)"), "8.0");
    EXPECT_EQ(KELMAR::ReadKelmarIni("frmDlgTax", "Option1(1)"), "True");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardTest, FloorAreaRatioCalculatorTakesTheRatioAndZoneBack) {
    card->ImNumber1[13].setValue(8);
    card->ImText1[47].setText("１住居");
    card->ImNumber1[22].setValue(300);
    card->ImNumber1[23].setValue(200);
    ASSERT_TRUE(card->CSCmd_TOOL[0].enabled());

    ui.onModal("KAN_TOKU", [&](forms::Form& f) {
        auto& d = static_cast<KAN_TOKU&>(f);
        EXPECT_DOUBLE_EQ(d.ImNumber1[1].value(), 8);
        EXPECT_EQ(d.ImText1[0].text(), "１住居");
        EXPECT_EQ(d.lblJyousu.caption(), "4");
        d.ImNumber1[2].type("35");
        EXPECT_DOUBLE_EQ(d.ImNumber1[4].value(), 2);
        EXPECT_DOUBLE_EQ(d.ImNumber1[3].value(), 400);
        EXPECT_DOUBLE_EQ(d.ImNumber1[0].value(), 300);
        EXPECT_EQ(d.LabelAtai.caption(), " 指定容積率優先(300)＜基準容積率　＝");
        EXPECT_TRUE(d.Frame2.visible());
        // A commercial zone on a narrow road without the addition.
        d.ImText1[0].setText("商業");
        d.ImNumber1[1].type("5.5");
        EXPECT_DOUBLE_EQ(d.ImNumber1[4].value(), 0);
        EXPECT_DOUBLE_EQ(d.ImNumber1[3].value(), 330);
        EXPECT_DOUBLE_EQ(d.ImNumber1[0].value(), 300);
        // A wide road: the designated ratio, the input frame hidden.
        d.ImNumber1[1].type("12");
        EXPECT_FALSE(d.Frame2.visible());
        EXPECT_FALSE(d.sspSiki.visible());
        EXPECT_EQ(d.Frame1.caption(), "※幅員１２ｍ以上の敷地の容積率算出");
        d.ImNumber1[1].type("7");
        d.ImNumber1[2].type("10");
        d.ImNumber1[0].type("650");  // typed over: not recomputed from the result box itself
        ui.answerMsgBox("基準容積率 = 650%\r\n主たる用途地域 = 商業", forms::vbNo);
        d.Command1[0].click();
        EXPECT_TRUE(d.isVisible());
        // Recomputed: (7 + 4.22) x 0.6 x 100 = 673.2, min with 300; the ratio typed is named as it goes.
        ui.answerMsgBox("基準容積率に入力された 650 を、前面道路の幅員、特定道路までの距離と用途地域から求めた 300 に置き換えました。",
                        forms::vbOK);
        d.ImNumber1[2].type("11");
        EXPECT_DOUBLE_EQ(d.ImNumber1[0].value(), 300);
        ui.answerMsgBox("に変更します。よろしいですか？", forms::vbYes);
        d.Command1[0].click();
    });
    card->CSCmd_TOOL[0].click();
    EXPECT_DOUBLE_EQ(card->ImNumber1[23].value(), 300);
    EXPECT_EQ(card->ImText1[47].text(), "商業");
    EXPECT_DOUBLE_EQ(card->ImNumber1[13].value(), 8);  // the road width is the card's own

    // Cancel takes nothing back.
    ui.onModal("KAN_TOKU", [](forms::Form& f) {
        auto& d = static_cast<KAN_TOKU&>(f);
        // Tab goes round as Enter does: 0 -> 1 -> 2 -> the zone -> 0; Shift+Tab back.
        struct Step { forms::Control* from; bool back; forms::Control* to; } steps[] = {
            {&d.ImNumber1[0], false, &d.ImNumber1[1]}, {&d.ImNumber1[1], false, &d.ImNumber1[2]},
            {&d.ImNumber1[2], false, &d.ImText1[0]},   {&d.ImText1[0], false, &d.ImNumber1[0]},
            {&d.ImText1[0], true, &d.ImNumber1[2]},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(st.from->displayName() + (st.back ? " Shift+Tab" : " Tab"));
            st.from->setFocus();
            st.from->pressKey(forms::vbKeyTab, st.back ? forms::vbShiftMask : 0);
            EXPECT_EQ(d.activeControl(), st.to);
        }
        d.ImText1[0].setText("１低専");
        d.Command1[1].click();
    });
    card->CSCmd_TOOL[0].click();
    EXPECT_EQ(card->ImText1[47].text(), "商業");
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
