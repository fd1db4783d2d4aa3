/*
 * Drives the main menu without a real screen: a test builds a temporary valuation folder, loads
 * the menu, clicks buttons or runs toolbar tools, and checks captions, colours, visibility and the
 * launch code. That code lives in two places, SheetMenuCode in the open-file context and the menu
 * database behind ReadRememberedMenuCode, and the database trails the context by one launch. A
 * code is the category times 100 plus the button index, so button 17 of category 1 gives 117.
 * Launchers and form registrations outlive a single test, so tests that replace them must think of
 * the ones that follow.
 */
#include "app/SO_MENU1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/SO_SET_01.h"
#include "calc/KAN_HENDO_DLG.h"
#include "calc/correction/SO_HOSEI_PRN.h"
#include "calc/KAN_HENDO_window.h"
#include "cases/case_state.h"
#include "cases/published_ui/published_cards.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/frmPointMap1.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "store/navigation.h"
#include "platform/forms/form_registry.h"
#include "sheets/general_sheets.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class MenuTest : public ::testing::Test {
protected:
    // The context is reset before the folders and the file number are filled in, so nothing of an
    // earlier test shows through. File number 1 and the directory SOUZO/0001 belong together: the
    // menu looks for its databases under the four-digit form of the number, and changing one
    // without the other would leave the tests looking in the wrong place.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        fs::create_directories(dir.path() / "MST");
        core::openFile().CurrentFileNumber = 1;
    }
    // Runs while the fixture's members still exist, so the context and the settings are back to
    // their defaults before ui and dir are destroyed.
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }
    fs::path fileFolder() const { return dir.path() / "SOUZO" / "0001"; }
    void addRegistry() { writeFile(fileFolder() / "SO_02.MDB", "registry stand-in"); }

    // Registers a launcher for one test and takes it away afterwards.
    struct Registered {
        // The body uses the member array_, because the parameter has already been moved from.
        // RegisterLaunch hands back the launcher it replaces, and that is kept for the destructor.
        Registered(std::string array, int index, SO_MENU1::Launch open) : array_(std::move(array)), index_(index) {
            previous_ = SO_MENU1::RegisterLaunch(array_, index_, std::move(open));
        }
        // Puts the former launcher back on leaving the scope, also when a failed ASSERT returns
        // from the test early. Two guards in one test are undone in reverse order.
        ~Registered() { SO_MENU1::RegisterLaunch(array_, index_, previous_); }
        std::string array_;
        int index_;
        SO_MENU1::Launch previous_;
    };

    // Declared before ui and therefore destroyed after it, so the folder is still there while ui
    // is being taken down.
    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(MenuTest, OpensOnTheCategoryOfTheLastLaunch) {
    struct Case {
        int code;
        int category;
    };
    // The hundreds of the code choose the panel: 312 gives 3, 126 gives 1, 26 gives 0. There are
    // seven panels, 0 to 6, so 999 would need a ninth category that does not exist and falls back
    // to 0, as does the negative code -5.
    for (Case c : {Case{300, 3}, Case{312, 3}, Case{10, 0}, Case{26, 0}, Case{0, 0}, Case{1, 0}, Case{126, 1},
                   Case{130, 1}, Case{215, 2}, Case{999, 0}, Case{-5, 0}}) {
        // Has to come before Load, which is when the menu reads the stored code and picks its
        // category.
        SOU_SOUZO::WriteRememberedMenuCode(c.code);
        SO_MENU1 menu;
        menu.Load();
        EXPECT_EQ(menu.currentCategory(), c.category) << "code " << c.code;
        // The code itself is kept as read even when its category falls back: 999 opens category 0
        // but stays 999 in the context.
        EXPECT_EQ(core::openFile().SheetMenuCode, c.code);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(menu.SSPanel1[i].visible(), i == c.category) << "code " << c.code << " panel " << i;
            EXPECT_EQ(menu.SSCommandMenu[i].backColor(), i == c.category ? SO_MENU1::CategoryColor(i)
                                                                         : forms::kDefaultColor);
        }
        // With the flag at 0, Unload ends the menu without asking for the file list; the
        // ReturnToTheFileList test checks that difference.
        menu.ReturnToFileList = 0;
        menu.Unload();
    }
}

TEST_F(MenuTest, NewFileOpensOnTitleCategoryAndCreatesMenuDatabase) {
    auto& menu = ui.load<SO_MENU1>();
    // Nothing in the fixture makes this file, so its presence shows that loading the menu creates
    // the database.
    EXPECT_TRUE(fs::exists(fileFolder() / "SO_MENU1.MDB"));
    EXPECT_EQ(menu.currentCategory(), 0);
    EXPECT_EQ(core::openFile().SheetMenuCode, 0);
    EXPECT_EQ(menu.caption(), "メインメニュー [" + dir.str() + "/SOUZO/0001]");
    EXPECT_EQ(menu.SSCommandMenu[3].caption(), "ゴルフ場");
    menu.SSCommandMenu[3].click();
    EXPECT_EQ(menu.currentCategory(), 3);
    // Colours are packed as red + green * 256 + blue * 65536, so this is a pure blue of strength
    // 192, with white text (0xFFFFFF) on it. Choosing a category must also give the button chosen
    // before its default colour back, which the last check covers.
    EXPECT_EQ(menu.SSCommandMenu[3].backColor(), 0 + 0 * 256 + 192 * 65536);
    EXPECT_EQ(menu.SSCommandMenu[3].foreColor(), 0xFFFFFF);
    EXPECT_EQ(menu.SSCommandMenu[0].backColor(), forms::kDefaultColor);
}

TEST_F(MenuTest, TitleLineIsTheTwoLineFormOfTheOpenFile) {
    // Row 1 is the row of the open file, number 1. The year 7 of 令和 is shown as 令和7年1月1日: the
    // menu's form of the title adds the first of January, which the list's one-line form does not
    // have.
    SOU_SOUZO::WriteFileListRow(1, {"港区南青山", "令和", 7});
    core::openFile().FileTitleLine = "№ 0001 ： 『 港区南青山』  価格時点：令和7年";  // as the list left it
    auto& menu = ui.load<SO_MENU1>();
    const std::string twoLines = "№ 0001 ：『 港区南青山 』 \n価格時点：『 令和7年1月1日 』 ";
    EXPECT_EQ(menu.ImText2[0].text(), twoLines);
    // Loading the menu replaces the line in the context as well as the one on the form, so later
    // readers of FileTitleLine get the two-line form.
    EXPECT_EQ(core::openFile().FileTitleLine, twoLines);

    // The row changes while the menu is loaded. Disp_Title reads it again, so the new title and
    // year 8 appear without loading the menu a second time.
    SOU_SOUZO::WriteFileListRow(1, {"新しい題", "令和", 8});
    menu.Disp_Title();
    EXPECT_EQ(menu.ImText2[0].text(), "№ 0001 ：『 新しい題 』 \n価格時点：『 令和8年1月1日 』 ");
}

// 最寄検索 opens the nearest-facility search on its own: the subject's boxes open for typing, the
// place picked or geocoded there, and no 評価書へ代入.
TEST_F(MenuTest, TheNearestSearchOpensOnItsOwn) {
    auto& menu = ui.load<SO_MENU1>();
    // Set after the menu has loaded, so the search must take the code at the time it opens. The
    // text "13" arrives in the number box as 13.
    core::openFile().DefaultPrefectureCode = "13";
    bool ran = false;
    // The handler is registered before the click because the window opens and closes inside that
    // click. Its checks count only if it was called at all, which is what ran proves afterwards.
    ui.onModal("frmPointMap1", [&](forms::Form& f) {
        auto& w = static_cast<maps::ui::frmPointMap1&>(f);
        EXPECT_EQ(w.mode(), 1);
        EXPECT_EQ(w.kind(), "駅");
        EXPECT_EQ(w.ImNumber1[2].value(), 13);
        EXPECT_FALSE(w.ImNumber1[3].locked());
        EXPECT_TRUE(w.Combo3.enabled());
        EXPECT_TRUE(w.CSCmdTool[1].visible());
        EXPECT_TRUE(w.vaSpread1.colHidden(maps::ui::frmPointMap1::kColTake));
        ran = true;
        // Ends the modal window so that the click which opened it can return; no place is handed
        // back.
        w.CloseWithoutResult();
    });
    menu.SSCommandMenu[5].click();
    menu.SSCommandPointMap[0].click();
    EXPECT_TRUE(ran);
}

TEST_F(MenuTest, OnlyScreensThatExistAreEnabled) {
    auto& menu = ui.load<SO_MENU1>();
    EXPECT_TRUE(menu.SSCommand1[24].enabled());
    EXPECT_EQ(menu.SSCommand1[24].caption(), "システム設定");
    EXPECT_TRUE(menu.SSCommand1[0].enabled()) << "the title page is built";
    EXPECT_TRUE(menu.SSCommand1[2].enabled()) << "the comparison-table editor is built";
    EXPECT_TRUE(menu.SSCommand1[3].enabled()) << "the regional-factor format editor is built";
    // The development case master: the launchers of both series.
    EXPECT_TRUE(menu.SSCommand2[20].enabled());
    EXPECT_EQ(menu.SSCommand2[20].caption(), "造成事例");
    EXPECT_TRUE(menu.SSCommand3[19].enabled());
    EXPECT_FALSE(menu.SSCommand2[19].visible()) << "a hidden button of the form";
    EXPECT_TRUE(menu.SSCommand5[0].enabled()) << "the public-format import is built";
    EXPECT_TRUE(menu.SSCommandNabi[0].enabled()) << "the re-valuation navigator is built";
    EXPECT_TRUE(menu.SSCommandPointMap[0].enabled()) << "the nearest-facility search is built";
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_戻る"));
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_印刷設定"));
    // The direct-method income card: its tool and the launchers of both series.
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_Qv収益（直接）カード"));
    EXPECT_TRUE(menu.SSCommand2[18].enabled());
    EXPECT_TRUE(menu.SSCommand3[17].enabled());
    for (const char* tool : {"ID_標準地番号一括変換", "ID_一括削除", "ID_収益チェックマスタ", "ID_エクセル評価書取込"})
        EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled(tool)) << tool;
    EXPECT_EQ(menu.SSActiveToolBars1.tool("ID_地図表示").caption, "全対象地の位置表示");
    // The map of every registered land and the map settings of the file.
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_地図表示"));
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_MAP設定"));
    // A disabled button cannot be clicked: nothing opens, nothing is shown.
    EXPECT_THROW(menu.SSCommand2[0].click(), forms::UserActionError);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MenuTest, TheBreakdownListOpensFromItsButton) {
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    ASSERT_TRUE(menu.SSCommand1[4].enabled());
    EXPECT_EQ(menu.SSCommand1[4].caption(), "地域格差内訳一覧表");
    int shown = 0;
    // The window is modal: the click returns only once this handler has run the back tool. The
    // count of 1 therefore also rules out a second opening from the same click.
    ui.onModal("SO_HOSEI_PRN", [&](forms::Form& f) {
        ++shown;
        static_cast<SO_HOSEI_PRN&>(f).SSActiveToolBars1.run("ID_戻る");
    });
    menu.SSCommand1[4].click();  // no registry yet: the list is empty and the dialog still opens
    EXPECT_EQ(shown, 1);
}

TEST_F(MenuTest, PagesNeedTheRegistryCardsDoNot) {
    int pages = 0, cards = 0;
    // Counting launchers replace the real ones, so no card or page opens and the test sees only
    // what the menu does around a launch. They are registered before the menu loads, because
    // loading decides which buttons are enabled.
    Registered page("SSCommand2", 0, [&](SO_MENU1&) { ++pages; });
    Registered card("SSCommand2", 17, [&](SO_MENU1&) { ++cards; });
    SOU_SOUZO::WriteRememberedMenuCode(5);
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    menu.SSCommandMenu[1].click();
    // The answer is queued ahead of the click, since the message box appears and is answered
    // inside it. The refusal leaves the menu visible, the flag at 1 and the launcher uncalled.
    ui.answerMsgBox("標準地を先に登録してください！", forms::vbOK);
    menu.SSCommand2[0].click();
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.ReturnToFileList, 1);
    EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), 5) << "nothing saved on a refusal";

    menu.SSCommand2[17].click();
    EXPECT_EQ(cards, 1);
    // The launcher here does nothing but count, so it must be the menu itself that hides, not the
    // card.
    EXPECT_FALSE(menu.isVisible()) << "the menu hides while a card is open";
    EXPECT_EQ(menu.ReturnToFileList, 0);
    EXPECT_EQ(core::openFile().SheetMenuCode, 117);

    // The registry is looked for at the click, not at loading: the same menu that refused the page
    // above accepts it as soon as the file exists. Show is needed first, because the card launch
    // left the menu hidden.
    addRegistry();
    menu.Show();
    menu.SSCommand2[0].click();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(core::openFile().SheetMenuCode, 100);
}

TEST_F(MenuTest, GeneralCaseCardOpensAndReturnsToTheMenu) {
    // Clears what earlier tests may have left in the state shared by the case cards, so the card
    // opens as it would for a fresh file.
    cases::resetCaseState();
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    menu.SSCommandMenu[1].click();
    ASSERT_TRUE(menu.SSCommand2[17].enabled()) << "the general transaction card is built";
    // A file without rounding settings: the card asks for them as it first opens.
    bool asked = false;
    // The rounding dialog opens within the click on the card button, so its handler has to be in
    // place beforehand. Pressing its button lets the card go on opening.
    ui.onModal("SO_T01_OPT", [&](forms::Form& f) {
        asked = true;
        f.find("Command1", 1)->click();
    });
    menu.SSCommand2[17].click();
    EXPECT_TRUE(asked);
    cases::TransactionCard* card = cases::loadedTransactionCard(1);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->cardForm().isVisible());
    EXPECT_EQ(card->cardForm().caption(), "【一般】　取引事例カード");
    EXPECT_FALSE(menu.isVisible());
    // Unload returns true when the form really closed. The menu is shown again as part of that
    // close, with no call from the test.
    EXPECT_TRUE(card->cardForm().Unload());
    EXPECT_TRUE(menu.isVisible()) << "closing the card shows the menu again";
    cases::releaseTransactionCards();
    menu.ReturnToFileList = 0;
    menu.Unload();
}

TEST_F(MenuTest, TheDrawingWindowOpensFromItsToolAndReturnsToTheMenu) {
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    ASSERT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_事例地の図面設定"));
    menu.SSActiveToolBars1.run("ID_事例地の図面設定");
    EXPECT_FALSE(menu.isVisible());
    // Gives access to the window the tool has just opened. The object outlives its own closing,
    // which is why isLoaded can still be asked through the same reference after the back tool has
    // run.
    auto& w = maps::ui::KAN_MAP::open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    EXPECT_TRUE(fs::exists(fileFolder() / "SO_MAP.MDB"));
    EXPECT_EQ(KELMAR::ReadKelmarIni("位置図 (取引事例他)", "WIDTH"), "411");
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(menu.isVisible()) << "closing the window shows the menu again";
    menu.ReturnToFileList = 0;
    menu.Unload();
}

// The two tools that open a screen in the menu's place record it as the buttons do: the drawing
// window as 126 (after storing the previous launch), the direct-method card as 120; the menu reopens
// on 一般の標準地 for both.
TEST_F(MenuTest, ScreensOpenedFromToolsAreRememberedByTheirCodes) {
    struct Case {
        const char* tool;
        int code;
        // The two tools differ here. The drawing tool first writes the previous launch, so the
        // database holds 24 while the window is open; the card tool changes only the context, so
        // the database still holds the 0 written at the start of the round.
        int storedAtOnce;  // what the menu database holds while the screen is open
        std::function<void()> close;
    };
    const Case cases[] = {
        {"ID_事例地の図面設定", 126, 24, [] { maps::ui::KAN_MAP::open().SSActiveToolBars1.run("ID_戻る"); }},
        {"ID_Qv収益（直接）カード", 120, 0,
         [] {
             // The card has no accessor used here, so it is searched for among the loaded forms by
             // type and visibility. The lambda returns right after closing it, both to stop
             // walking the list once a form has gone and to keep the failure below for the case
             // where none was found.
             for (forms::Form* f : forms::loadedForms())
                 if (auto* c = dynamic_cast<Qv_SO_S01*>(f); c && c->isVisible()) {
                     c->SSActiveToolBars1.run("ID_終了");
                     return;
                 }
             ADD_FAILURE() << "the card is not open";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        SOU_SOUZO::WriteRememberedMenuCode(0);
        {
            // Lives in a block of its own so that it is unloaded and destroyed before the second
            // menu reads the database. Nothing of the first can then reach the second except
            // through the stored code.
            SO_MENU1 menu;
            menu.Load();
            menu.Show();
            // Makes the context and the database differ, 24 against 0. Without that, storing the
            // previous launch could not be told apart from storing nothing.
            core::openFile().SheetMenuCode = 24;  // the previous launch, not yet stored
            ASSERT_TRUE(menu.SSActiveToolBars1.toolEnabled(c.tool));
            menu.SSActiveToolBars1.run(c.tool);
            EXPECT_EQ(core::openFile().SheetMenuCode, c.code);
            EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), c.storedAtOnce);
            EXPECT_FALSE(menu.isVisible()) << "the menu gives way to the screen";
            c.close();
            EXPECT_TRUE(menu.isVisible()) << "closing the screen shows the menu again";
            menu.ReturnToFileList = 0;
            menu.Unload();
        }
        // Unload writes the code still waiting in the context, so both rounds end with their own
        // code stored, 126 or 120. The hundreds of either give category 1 for the menu opened
        // next.
        EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), c.code);
        SO_MENU1 again;
        again.Load();
        EXPECT_EQ(again.currentCategory(), 1);
        again.ReturnToFileList = 0;
        again.Unload();
    }
    cases::releaseStoreCards();
}

TEST_F(MenuTest, PublishedLandPriceCardsOpenOnNoCaseAndReturnToTheMenu) {
    cases::resetCaseState();
    auto& menu = ui.load<SO_MENU1>();
    // Kind selects the card and is independent of the category: kinds 1 and 2 both sit in category
    // 1. The expected code follows from category and index, for example 3 * 100 + 10 = 310.
    struct Launch {
        int category;
        const char* array;
        int index;
        int kind;
        int code;
        const char* caption;
    } launches[] = {{1, "SSCommand2", 21, 1, 121, "【一般】　公示地･基準地カード（住宅地･商業地）"},
                    {1, "SSCommand2", 22, 2, 122, "【一般】　公示地･基準地カード（工業地）"},
                    {2, "SSCommand3", 20, 3, 220, "【大規模工場用地】　公示地･基準地カード"},
                    {3, "SSCommand4", 10, 4, 310, "【ゴルフ場用地】公示地･基準地カード"}};
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.code);
        menu.Show();
        menu.SSCommandMenu[l.category].click();
        auto* array = l.category == 1 ? &menu.SSCommand2 : l.category == 2 ? &menu.SSCommand3 : &menu.SSCommand4;
        ASSERT_TRUE((*array)[l.index].enabled());
        // A key is planted on purpose. The empty first text box after the click then proves that
        // the menu cleared it; with an empty key beforehand the check would pass whatever the menu
        // did.
        cases::published::CurrentCardKey(l.kind) = {"前", 1};  // the menu opens the card on no case
        (*array)[l.index].click();
        EXPECT_EQ(core::openFile().SheetMenuCode, l.code);
        auto& card = cases::published::publishedCard(l.kind);
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(card.caption(), l.caption);
        EXPECT_EQ(card.ImT1[0].text(), "");
        EXPECT_FALSE(menu.isVisible());
        EXPECT_TRUE(card.Unload());
        EXPECT_TRUE(menu.isVisible()) << "closing the card shows the menu again";
    }
    cases::releaseStoreCards();
    menu.ReturnToFileList = 0;
    menu.Unload();
}

// Traces the one-launch delay. Button 0 of category 3 stores the 0 from before and puts 300 in the
// context; button 8 stores 300 and puts 308 there; Unload stores 308. A new menu then reads 308
// and opens on category 3.
TEST_F(MenuTest, DatabaseHoldsThePreviousLaunchUntilTheNextSaves) {
    addRegistry();
    Registered a("SSCommand4", 0, [](SO_MENU1&) {});
    Registered b("SSCommand4", 8, [](SO_MENU1&) {});
    auto& menu = ui.load<SO_MENU1>();
    menu.SSCommandMenu[3].click();
    menu.SSCommand4[0].click();
    EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), 0) << "the first launch saves the code before it";
    menu.Show();
    menu.SSCommand4[8].click();
    EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), 300);
    menu.Unload();
    EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), 308);
    SO_MENU1 again;
    again.Load();
    EXPECT_EQ(again.currentCategory(), 3);
}

TEST_F(MenuTest, ReturnToTheFileList) {
    addRegistry();
    Registered card("SSCommand3", 16, [](SO_MENU1&) {});
    // Shared by the three menus below, so the expected values run on: 1 after the close box, 2
    // after the back tool, and still 2 after the unload from code.
    int returns = 0;
    {
        // The close box goes back even after a command set the flag to 0.
        SO_MENU1 menu;
        menu.onReturnToFileList = [&] { ++returns; };
        menu.Show();
        menu.SSCommandMenu[2].click();
        menu.SSCommand3[16].click();
        EXPECT_EQ(menu.ReturnToFileList, 0);
        menu.Show();
        // close stands for the user's close box and is not the same as Unload: here the list is
        // asked for although the launch left the flag at 0, while the last block, with the same
        // flag, calls Unload and gets no return.
        menu.close();
        EXPECT_FALSE(menu.isLoaded());
        EXPECT_EQ(returns, 1);
    }
    {
        SO_MENU1 menu;
        menu.onReturnToFileList = [&] { ++returns; };
        menu.Show();
        menu.SSActiveToolBars1.run("ID_戻る");
        EXPECT_FALSE(menu.isLoaded());
        EXPECT_EQ(returns, 2);
    }
    {
        // Unloaded from code by a screen that takes over: no file list.
        SO_MENU1 menu;
        menu.onReturnToFileList = [&] { ++returns; };
        menu.Show();
        menu.SSCommandMenu[2].click();
        menu.SSCommand3[16].click();
        menu.Unload();
        EXPECT_EQ(returns, 2);
    }
}

TEST_F(MenuTest, PrefectureMarkFromTheSettingsPage) {
    auto& menu = ui.load<SO_MENU1>();
    menu.DATA_GET_SET_01();
    EXPECT_EQ(core::openFile().PrefectureMark, "(県)") << "no settings database";
    // Brings the settings database into being with its rows. The UPDATE statements below change
    // existing rows only and would have no effect without them.
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    {
        // The inner block closes the database before the menu reads the changed values.
        auto db = dao::Database::open((fileFolder() / "SO_SET01.MDB").string());
        // Numbers 14 and 16 are both set and 15 and 17 are both cleared, so two marks compete and
        // the result shows which one the menu prefers.
        db.execute("UPDATE 実数テーブル SET 値 = 1 WHERE 頁番号 = 1 AND 値番号 IN (14, 16)");
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 頁番号 = 1 AND 値番号 IN (15, 17)");
    }
    menu.DATA_GET_SET_01();
    EXPECT_EQ(core::openFile().PrefectureMark, "(府)") << "a later value wins";
}

TEST_F(MenuTest, DefaultOfficeLabels) {
    auto& menu = ui.load<SO_MENU1>();
    EXPECT_EQ(menu.LabelKen.caption(), "規定県コード：未設定");
    EXPECT_EQ(menu.LabelName.caption(), "規定評価員名：未設定");
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "42");
    KELMAR::WriteKelmarIni("HyoukainName", "", "山田太郎");
    // The labels do not follow the settings by themselves; Disp_SET reads them again. The
    // assessor's code is padded to five digits, 42 becoming 00042, while the prefecture code is
    // shown as stored.
    menu.Disp_SET();
    EXPECT_EQ(menu.LabelKen.caption(), "規定県コード：[13]:東京都");
    EXPECT_EQ(menu.LabelName.caption(), "規定評価員名：[00042]:山田太郎");
}

TEST_F(MenuTest, HoverLook) {
    auto& menu = ui.load<SO_MENU1>();
    menu.HoverLaunchButton("SSCommand3", 0, true);
    EXPECT_EQ(menu.SSCommand3[0].backColor(), SO_MENU1::CategoryColor(2));
    EXPECT_EQ(menu.SSCommand3[0].foreColor(), 0xFFFFFF);
    menu.HoverLaunchButton("SSCommand3", 0, false);
    // Red, green and blue are all 224, which is the light grey 0xE0E0E0, with black text.
    EXPECT_EQ(menu.SSCommand3[0].backColor(), 224 + 224 * 256 + 224 * 65536);
    EXPECT_EQ(menu.SSCommand3[0].foreColor(), 0);
}

TEST_F(MenuTest, ThePointerLightsUpLaunchButtonsAndTheFormTakesTheCategoryColour) {
    // The program's own launchers go back afterwards: later tests open the title page through them.
    auto title0 = SO_MENU1::RegisterLaunch("SSCommand1", 0, [](SO_MENU1&) {});
    auto survey0 = SO_MENU1::RegisterLaunch("SSCommand3", 0, [](SO_MENU1&) {});
    auto& menu = ui.load<SO_MENU1>();
    const forms::Color grey = 224 + 224 * 256 + 224 * 65536;
    // Title buttons: flat until the pointer comes over them.
    auto& title = menu.SSCommand1[0];
    EXPECT_EQ(title.appearance(), 4);
    EXPECT_EQ(title.backColor(), grey);
    title.mouseMove();
    EXPECT_EQ(title.backColor(), SO_MENU1::CategoryColor(0));
    EXPECT_EQ(title.foreColor(), 0xFFFFFF);
    EXPECT_EQ(title.appearance(), 3);
    EXPECT_EQ(title.backStyle(), 0);
    menu.mouseMove();  // onto the form: the button is left
    EXPECT_EQ(title.backColor(), grey);
    EXPECT_EQ(title.foreColor(), 0);
    EXPECT_EQ(title.appearance(), 4);
    EXPECT_EQ(title.backStyle(), 1);
    // Large-factory buttons lose bold on leaving, and moving to the next button leaves the first.
    menu.ChooseCategory(2);
    EXPECT_EQ(menu.backColor(), SO_MENU1::CategoryColor(2));
    auto& page = menu.SSCommand3[0];
    // Made bold first, so that losing it when the pointer leaves can be seen.
    page.setFont("", 0, true);
    page.mouseMove();
    EXPECT_EQ(page.backColor(), SO_MENU1::CategoryColor(2));
    menu.SSCommand3[1].mouseMove();  // disabled: no look of its own, but the first is left
    EXPECT_FALSE(page.fontBold());
    EXPECT_EQ(page.backColor(), grey);
    // The form's hidden buttons exist and stay hidden.
    for (int i : {19, 23, 28, 29, 49}) EXPECT_FALSE(menu.SSCommand1[i].visible()) << i;
    EXPECT_FALSE(menu.SSCommand2[19].visible());
    EXPECT_FALSE(menu.SSCommand3[6].visible());
    EXPECT_EQ(menu.SSCommand4[7].caption(), "標準的な土地の開発計画の概要");
    EXPECT_FALSE(menu.SSCommand4[7].visible());
    SO_MENU1::RegisterLaunch("SSCommand1", 0, title0);
    SO_MENU1::RegisterLaunch("SSCommand3", 0, survey0);
}

TEST_F(MenuTest, SystemSettingsHideTheMenuAndBringItBack) {
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    menu.SSCommand1[24].click();
    EXPECT_EQ(core::openFile().SheetMenuCode, 24);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_NE(menu.systemSettings(), nullptr);
    // The menu hands out the window it holds, and the object is still there after the window has
    // closed, so the reference can be asked afterwards whether it is loaded.
    SO_SET_01& settings = *menu.systemSettings();
    EXPECT_TRUE(settings.isVisible());
    // The test raises the activation itself before using the window's toolbar.
    settings.activate();
    settings.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(settings.isLoaded());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(fs::exists(fileFolder() / "SO_SET01.MDB"));
    // Leaving the menu stores the launch still waiting in the context, so the database now holds
    // 24, the code of the settings button.
    menu.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(SOU_SOUZO::ReadRememberedMenuCode(), 24);
}

TEST_F(MenuTest, MonthlyRateCommandSetsThePeriodAndOpensTheMaster) {
    // A title page with the price time 令和7年 (2025).
    {
        store::DatabaseLayout layout;
        layout.name = "SO_01";
        layout.tables = {
            {"主テーブル", {store::Dbl("頁番号"), store::Txt("価格和暦", 4)}, {store::Primary({"頁番号"})}},
            {"実数テーブル", {store::Dbl("頁番号"), store::Dbl("値番号"), store::Dbl("値")},
             {store::Primary({"頁番号", "値番号"})}},
        };
        // Keeps the new database open so the object returned by createDatabase can take the
        // INSERTs. The surrounding block closes it again before the menu is loaded.
        layout.keepOpen = true;
        dao::Database db = store::createDatabase((fileFolder() / "SO_01.MDB").string(), layout);
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        // Value 0 of page 1 is the year within the era. 令和1年 is 2019, so 7 gives 2018 + 7 = 2025,
        // the year both windows below must show.
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    // A page jump left over from earlier work; loading the menu must clear it.
    core::openFile().PageJumpPending = 5;
    auto& menu = ui.load<SO_MENU1>();
    EXPECT_EQ(core::openFile().PageJumpPending, 0);
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_変動率マスタ"));
    EXPECT_EQ(menu.SSActiveToolBars1.tool("ID_変動率マスタ").caption, "月率変動率マスタ");

    // No region yet: the master opens in maintenance mode and asks for one at once.
    ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
        auto& d = static_cast<KAN_HENDO_DLG&>(f);
        EXPECT_DOUBLE_EQ(d.ImNumber1[5].value(), 2025);
        EXPECT_EQ(d.StartDate(), "2022/01/01");
        d.Command1[1].click();
    });
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_FALSE(w.sspJirei.visible());
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
        EXPECT_DOUBLE_EQ(w.ImNumber1[3].value(), 2025);
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    menu.OpenMonthlyRateMaster();
    // Both handlers were used, so the dialog and the master each really opened. Without this check
    // their inner expectations could be skipped unnoticed.
    EXPECT_TRUE(ui.pending().empty());
    const auto& period = core::timeAdjustment();
    // The period runs over one year: the transaction date is 1 January 2024 and the valuation date
    // 1 January 2025.
    EXPECT_EQ(period.TransactionYear, 2024);
    EXPECT_EQ(period.TransactionMonth, 1);
    EXPECT_EQ(period.TransactionDay, 1);
    EXPECT_EQ(period.ValuationYear, 2025);
    EXPECT_EQ(period.ValuationMonth, 1);
    EXPECT_EQ(period.ValuationDay, 1);
}

namespace {

// A page of the general series as the menu sees it: registered by name, shown with Disp(menu), and
// going back through the navigator when it closes.
class StandInPage : public forms::Form, public SOU_SOUZO::SeriesWindow {
public:
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Form* previous = nullptr;
    StandInPage() : Form("SO_03") {
        ImNumber1.add(0);
        ImText1.add(0);
        // Closing the page is what starts the way back: the navigator gets the number 0, the text
        // of the first box and the page itself, and with no jump pending it shows the menu. A page
        // without this handler would close and leave the menu hidden.
        onUnload = [this] { SOU_SOUZO::NavigateGeneralSeries(0, ImText1[0].text(), this); };
    }
    void Disp(forms::Form* previousWindow) override {
        previous = previousWindow;
        Show();
    }
};

}  // namespace

TEST_F(MenuTest, BuiltPagesOpenThroughTheNavigationAndComeBack) {
    // The registrations are changed before the menu loads, because loading fixes which page
    // buttons are enabled: index 0 follows SO_03 and index 1 follows SO_04.
    forms::registerForm("SO_03", [] { return std::make_unique<StandInPage>(); });
    forms::unregisterForm("SO_04");  // page 2 stands for a page not built
    addRegistry();
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    EXPECT_TRUE(menu.SSCommand2[0].enabled());
    EXPECT_FALSE(menu.SSCommand2[1].enabled()) << "SO_04 is not built";
    menu.SSCommandMenu[1].click();
    menu.SSCommand2[0].click();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(core::openFile().SheetMenuCode, 100);
    StandInPage* page = nullptr;
    // The cast is unchecked and rests on the name alone, which holds because this test registered
    // StandInPage under SO_03.
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_03") page = static_cast<StandInPage*>(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->previous, &menu);

    // The title row changes while the page is open, so finding the new text on the menu afterwards
    // shows that coming back reads the row again.
    SOU_SOUZO::WriteFileListRow(1, {"新しい題", "令和", 5});
    page->Unload();
    EXPECT_TRUE(menu.isVisible()) << "no jump pending: back to the menu";
    EXPECT_NE(menu.ImText2[0].text().find("新しい題"), std::string::npos) << "the general series refreshes the title";
    forms::unregisterForm("SO_03");
    EXPECT_TRUE(SOU_SOUZO::CloseAllWindows());
    sheets::RegisterGeneralSheets();  // the pages built, as the program registers them
}

TEST_F(MenuTest, TaxOfficeDocumentsLightUpOnceTheirWindowIsRegistered) {
    // Pairs a button index of the title category with the name of the window it opens. The indexes
    // have gaps, so they cannot be worked out from the position in the table.
    const std::pair<int, const char*> documents[] = {
        {10, "SO_OPT_01"}, {15, "SO_OPT_02"}, {16, "SO_OPT_022"}, {17, "SO_OPT_023"}, {18, "SO_OPT_03"},
        {20, "SO_OPT_12"}, {21, "SO_OPT_06"}, {22, "SO_OPT_07"},  {25, "SO_OPT_11"},  {26, "SO_OPT_13"},
    };
    {
        auto& menu = ui.load<SO_MENU1>();
        for (const auto& [index, window] : documents) {
            EXPECT_TRUE(menu.SSCommand1[index].visible()) << window;
            // Every document of the menu is built.
            EXPECT_TRUE(menu.SSCommand1[index].enabled()) << window;
        }
        menu.ReturnToFileList = 0;
        menu.Unload();
    }
    // A document window that is not registered is shown, not offered.
    forms::unregisterForm("SO_OPT_06");
    {
        // A fresh load, because a menu already loaded would keep the button states it settled on
        // before the window was unregistered.
        auto& menu = ui.load<SO_MENU1>();
        EXPECT_TRUE(menu.SSCommand1[21].visible());
        EXPECT_FALSE(menu.SSCommand1[21].enabled());
        menu.ReturnToFileList = 0;
        menu.Unload();
    }
    // Registered later: its button is on and opens it, the menu giving way.
    forms::registerForm("SO_OPT_06", [] { return std::make_unique<forms::Form>("SO_OPT_06"); });
    SO_MENU1 menu;
    menu.Load();
    menu.Show();
    EXPECT_TRUE(menu.SSCommand1[21].enabled());
    menu.SSCommand1[21].click();
    EXPECT_FALSE(menu.isVisible());
    // The title category is 0, so the code is just the index: 0 * 100 + 21.
    EXPECT_EQ(core::openFile().SheetMenuCode, 21);
    forms::Form* shown = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_OPT_06") shown = f;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    forms::unregisterForm("SO_OPT_06");
    EXPECT_TRUE(SOU_SOUZO::CloseAllWindows());
    menu.ReturnToFileList = 0;
    // Closing all windows may already have taken the menu along, so it is unloaded only if it is
    // still loaded.
    if (menu.isLoaded()) menu.Unload();
}

// The large-factory panel opens pages 1 to 6 and 8 to 15; page 7 has no button of its own (its page
// tools reach it).
TEST_F(MenuTest, TheLargeFactoryPanelOpensItsPages) {
    auto& menu = ui.load<SO_MENU1>();
    // Index i opens page i + 1, so the loop covers pages 1 to 15 and the index left out, 6, is
    // page 7.
    for (int i = 0; i <= 14; ++i)
        if (i != 6) EXPECT_TRUE(menu.SSCommand3[i].enabled()) << i;
    EXPECT_FALSE(menu.SSCommand3[6].visible());
}

// The print buttons of the large-factory and golf panels open the report and case-card print
// screens; closing one brings the menu back.
TEST_F(MenuTest, TheSeriesPrintButtonsOpenTheirPrintScreens) {
    // A real registry this time, not the text file of addRegistry, because the print screens
    // themselves are opened here.
    SOU_SOUZO::CreateSO02Database((fileFolder() / "SO_02.MDB").string());
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    struct Button {
        forms::ControlArray<forms::Button>* array;
        int index;
        const char* window;
        int category, code;
    };
    const Button buttons[] = {{&menu.SSCommand3, 21, "SO_PRN_03", 2, 221},
                              {&menu.SSCommand3, 22, "SO_PRN_04", 2, 222},
                              {&menu.SSCommand4, 11, "SO_PRN_05", 3, 311},
                              {&menu.SSCommand4, 12, "SO_PRN_06", 3, 312}};
    for (const auto& b : buttons) {
        // Works in each round because closing the print screen at the end of the round before has
        // made the menu visible again.
        menu.SSCommandMenu[b.category].click();
        ASSERT_TRUE((*b.array)[b.index].enabled()) << b.window;
        (*b.array)[b.index].click();
        EXPECT_EQ(core::openFile().SheetMenuCode, b.code);
        forms::Form* w = nullptr;
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == b.window) w = f;
        ASSERT_NE(w, nullptr) << b.window;
        EXPECT_TRUE(w->isVisible()) << b.window;
        EXPECT_FALSE(menu.isVisible()) << b.window;
        EXPECT_TRUE(w->Unload());
        EXPECT_TRUE(menu.isVisible()) << b.window;
    }
    menu.ReturnToFileList = 0;
    menu.Unload();
}

// A main menu destroyed (another made for the next file, a window closed for good) leaves the
// pages nothing of it to call as they close: the menu that lives comes back, a gone one shows nothing.
TEST_F(MenuTest, APageClosingAfterItsMenuIsGoneCallsNothingOfIt) {
    {
        // Destroyed as it stands, its Unload never run (a question kept it open).
        auto gone = std::make_unique<SO_MENU1>();
        gone->Load();
    }
    SOU_SOUZO::ShowMainMenu(true);
    EXPECT_TRUE(forms::loadedForms().empty()) << "a menu that is gone was shown";
    auto& menu = ui.load<SO_MENU1>();
    // Hidden first, so that being visible afterwards can only come from ShowMainMenu. It also
    // shows that the destroyed menu has not kept the new one from being found.
    menu.Hide();
    SOU_SOUZO::ShowMainMenu(false);
    EXPECT_TRUE(menu.isVisible()) << "the menu that lives comes back";
    menu.ReturnToFileList = 0;
    menu.Unload();
}
