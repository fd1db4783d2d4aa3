// The cards' "図面設定" (the general transaction card and the development card): the card saves its
// case, hides, the drawing window opens on that case; a drawing set there is registered when the
// window closes, and the card, shown again, shows it.
#include "card_fixture.h"

#include "cases/development/Qv_SO_Z01.h"
#include "cases/store_cards.h"
#include "cases/ui/card_commands.h"
#include "maps/map_windows.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_windows.h"
#include "platform/imaging/image.h"
#include "store/aux_databases.h"

namespace {

// The drawing windows for one case, taken away after it: a case run after it in the same process
// finds the screens as a card without them (its commands disabled).
struct DrawingWindows {
    DrawingWindows() { maps::ui::RegisterDrawingWindows(); }
    ~DrawingWindows() {
        ::KAN_MAP::RegisterWindow({});
        ::frmPointMap1::RegisterWindow({});
        ::KELMAR::RegisterMapWindow({}, {});
        ::KELMAR::RegisterMapRefresh({});
        ::frmMapSetting::RegisterDialog({});
        maps::ui::RegisterCaptureWindow({});
    }
};

}  // namespace

TEST_F(CardTest, DrawingSettingOpensTheCasesDrawingsAndTheCardShowsThemAfterwards) {
    DrawingWindows windows;
    cases::InstallCardCommands(*card);
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    card->Disp(nullptr);
    cases::caseState().CurrentCaseT01 = {"図", 3};
    card->ImT1[0].setText("図");
    card->ImN1[0].setValue(3);
    card->ImText1[59].setText("渋谷区神南1-1");
    card->updateKeyTools();
    ASSERT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_図面設定"));
    card->SSActiveToolBars1.run("ID_図面設定");
    EXPECT_FALSE(card->isVisible());
    auto& w = maps::ui::KAN_MAP::open();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    EXPECT_EQ(w.vaSpread1.GetText(2, 1) + w.vaSpread1.GetText(3, 1), "図3");
    EXPECT_EQ(w.vaSpread1.GetText(8, 1), "渋谷区神南1-1");

    std::filesystem::create_directories(dir.path() / "in");
    const std::string jpg = dir.file("in/site.jpg");
    imaging::Image::blank(120, 80).save(jpg, imaging::Format::Jpeg);
    w.vaSpread1.setActiveCell(4, 1);
    ui.answerMsgBox("図-3に指定した図面", forms::vbYes);
    w.Pic[0].dropFiles({jpg});
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "site.jpg");
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->find("J_Map1")->caption(), "site.jpg");
}

class DevelopmentDrawingsTest : public CardFileTest<Qv_SO_Z01> {
protected:
    void TearDown() override {
        CardFileTest<Qv_SO_Z01>::TearDown();
        cases::releaseStoreCards();
    }
};

TEST_F(DevelopmentDrawingsTest, DrawingSettingFollowsTheKeyAndOpensTheCasesDrawings) {
    DrawingWindows windows;
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    Qv_SO_Z01& c = *card;
    EXPECT_FALSE(c.SSActiveToolBars1.toolEnabled("ID_図面設定"));  // no key yet
    cases::caseState().CurrentCaseZ01 = {"造成D", 4};
    c.ImT_Z01_1[0].setText("造成D");
    c.ImN_Z01_1[0].setValue(4.0);  // the key boxes' changes turn the tool on
    ASSERT_TRUE(c.SSActiveToolBars1.toolEnabled("ID_図面設定"));
    c.OnToolbarCommand("ID_図面設定");
    EXPECT_FALSE(c.isVisible());
    auto& w = maps::ui::KAN_MAP::open();
    EXPECT_EQ(w.Combo1.text(), "造成");
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);  // the card saved its case first
    EXPECT_EQ(w.vaSpread1.GetText(2, 1), "造成D");
    EXPECT_FALSE(w.vaSpread1.colHidden(5));
    w.vaSpread1.SetText(5, 1, "地形.jpg");
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.J_Map2.caption(), "地形.jpg");
}
