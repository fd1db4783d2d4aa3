// The general card's "図面設定": the card saves its case, hides, the drawing window opens on that
// case; a drawing dropped there is registered when the window closes, and the card, shown again,
// shows it.
#include "card_fixture.h"

#include "cases/ui/card_commands.h"
#include "maps/map_windows.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_windows.h"
#include "platform/imaging/image.h"
#include "store/aux_databases.h"

TEST_F(CardTest, DrawingSettingOpensTheCasesDrawingsAndTheCardShowsThemAfterwards) {
    maps::ui::RegisterDrawingWindows();
    struct Uninstall {
        ~Uninstall() { ::KAN_MAP::RegisterWindow({}); }
    } uninstall;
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
