// The report-sheet shell on a small page of its own (under the name of page 11, SO_14, which lists
// the lands valued by appraisal): the upsert rule of the values, the load rules, the side list and
// the steps between lands, leaving the page, Enter, long texts and price symbols.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "support/folder_state.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "page_fixture.h"
#include "sheets/sheet_page.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/ui/SO_KIN.h"

namespace {

sheets::SheetTraits smallTraits() {
    sheets::SheetTraits s;
    s.formName = "SO_14";
    s.caption = "試しの頁";
    s.numberFirst = 1;
    s.numberLast = 5;
    s.checkFirst = 0;
    s.checkLast = 3;
    s.checksOffOnLoad = {1, 3};
    s.chkFirst = 0;
    s.chkLast = 1;
    s.textFirst = 1;
    s.textLast = 3;
    s.memoTexts = {2};
    s.hintLabels = 2;
    s.afterLoad = {sheets::AfterLoad::Calculate, sheets::AfterLoad::LockPass, sheets::AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    s.tabs = {"一", "二"};
    s.longTexts = {{2, 0, 10}};
    s.enterMoves = {{{'T', 1}, {'N', 4}}, {{'N', 2}, {'T', 3}}, {{'N', 5}, {'N', -1}}};
    s.symbolBoxes = {2};
    s.symbols = {{"ID_円／㎡", "円／㎡"}, {"ID_平均", "＄Ｈ"}};
    return s;
}

// Box 3 = box 1 + box 2; the lock pass locks box 4 when box 5 is not 0.
class SmallPage : public sheets::SheetPage {
public:
    int calculations = 0;
    int defaults = 0;
    SmallPage() : SheetPage(smallTraits()) {
        for (int i = 1; i <= 5; ++i) ImNumber1.add(i).setFormat("###,###,##0");
        for (int i = 0; i <= 3; ++i) SSCheck1.add(i);
        for (int i = 0; i <= 1; ++i) Chk.add(i);
        for (int i = 1; i <= 3; ++i) ImText1.add(i).setMaxLength(100);
        ImText1[2].setMultiLine(true);
        ImText1[2].setMaxLength(0);
        Label2.add(0);
        Label2.add(1);
        MsgPanel.add(0).setVisible(false);
        row({&ImNumber1[1], &ImNumber1[2], &ImNumber1[3], &ImNumber1[4], &ImNumber1[5]}, &sspPage[0]);
        row({&ImText1[1], &ImText1[2], &ImText1[3], &MsgPanel[0]}, &sspPage[1]);
        finishWindow();
    }

protected:
    void setDefaults() override {
        ++defaults;
        ImNumber1[4].setValue(100.0);
    }
    void recalculate() override {
        ++calculations;
        ImNumber1[3].setValue(ImNumber1[1].value() + ImNumber1[2].value());
    }
    void lockPass() override { ImNumber1[4].setLocked(ImNumber1[5].value() != 0); }
};

class Shell : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        forms::registerForm("SO_14", [] { return std::unique_ptr<forms::Form>(new SmallPage()); });
    }
    void TearDown() override {
        SheetFixture::TearDown();
        forms::unregisterForm("SO_14");
    }
    SmallPage& openFromMenu() {
        forms::Form menu("SO_MENU1");
        auto* page = SOU_SOUZO::OpenPageFromMenu("SO_14", menu);
        EXPECT_NE(page, nullptr);
        return static_cast<SmallPage&>(*page);
    }
};

}  // namespace

TEST_F(Shell, SavingWritesEveryControlOfTheRangesAndLoadingGivesThemBack) {
    addLand(1, "A-1");
    auto& p = openFromMenu();
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImText1[0].text(), "A-1");
    p.ImNumber1[1].type("1,200");
    p.ImNumber1[2].clear();
    p.SSCheck1[0].setValue(1);
    p.SSCheck1[1].setValue(1);
    p.Chk[1].setValue(1);
    p.ImText1[1].type("所在");
    p.ImText1[2].type("理由の文");
    p.DATA_PUT("A-1");
    // One row per control of each range: 5 numbers + 4 + 2 check boxes, 2 short texts and 1 memo.
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-1"), 11);
    EXPECT_EQ(countRows("SO_14", "文字テーブル", "A-1"), 2);
    EXPECT_EQ(countRows("SO_14", "メモテーブル", "A-1"), 1);
    p.DATA_PUT("A-1");  // a second save updates the same rows
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-1"), 11);

    p.DATA_CLA(1, 1);
    EXPECT_EQ(p.ImNumber1[4].value(), 100);  // the page's default
    p.DATA_GET("A-1");
    EXPECT_EQ(p.ImNumber1[1].value(), 1200);
    EXPECT_FALSE(p.ImNumber1[2].isNull());  // an empty box comes back as 0
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_TRUE(p.SSCheck1[0].checked());
    EXPECT_FALSE(p.SSCheck1[1].checked());  // forced off on every load
    EXPECT_TRUE(p.Chk[1].checked());
    EXPECT_EQ(p.ImText1[1].text(), "所在");
    EXPECT_EQ(p.ImText1[2].text(), "理由の文");
    EXPECT_EQ(p.ImNumber1[3].value(), 1200);  // the after-load arithmetic ran
}

// A page opened over a land it holds no row for and left by 戻る stores its row as it showed it: a box
// nobody typed into empty (Null, which every reader takes as 0), a typed 0 as 0, its defaults and
// what it worked out as they stand, a text nobody typed as "".
TEST_F(Shell, ALandLeftUntouchedStoresItsBoxesEmptyAndATyped0As0) {
    addLand(1, "A-1");
    auto& p = openFromMenu();
    ASSERT_EQ(p.ImText1[0].text(), "A-1");
    ASSERT_TRUE(p.ImNumber1[5].type("0"));
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_14"));
    const store::LoadedPage stored = store::loadPage(db, "A-1");
    ASSERT_TRUE(stored.found);
    const auto figure = [&](int i) { return stored.values.numbers.at({1, double(i)}); };
    EXPECT_EQ(figure(1), std::nullopt);
    EXPECT_EQ(figure(2), std::nullopt);
    EXPECT_EQ(figure(3), std::optional<double>(0));    // worked out
    EXPECT_EQ(figure(4), std::optional<double>(100));  // the default
    EXPECT_EQ(figure(5), std::optional<double>(0));    // typed
    EXPECT_EQ(stored.values.text({1, 1}), "");
}

// A land whose row is stored already loads an empty box as 0, as it shows it: a 0 typed there later
// is stored all the same (a rate or ratio typed 0 is not dropped as unchanged), and it is a figure
// typed for that land alone: the next land's empty box, shown as 0 too, stays empty.
TEST_F(Shell, A0TypedOnALandStoredBeforeIsStoredForThatLandAlone) {
    addLand(1, "A-1");
    addLand(2, "A-2");
    {
        auto& p = openFromMenu();
        ASSERT_EQ(p.ImText1[0].text(), "A-1");
        p.SSActiveToolBars1.run("ID_次の宅地");
        ASSERT_EQ(p.ImText1[0].text(), "A-2");
        p.SSActiveToolBars1.run("ID_戻る");
    }
    const auto stored = [&](const char* land, int i) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_14"));
        return store::StoredFigure(store::loadPage(db, land).values, {1, double(i)});
    };
    ASSERT_EQ(stored("A-1", 1), std::nullopt);
    ASSERT_EQ(stored("A-2", 1), std::nullopt);
    auto& p = openFromMenu();
    ASSERT_EQ(p.ImText1[0].text(), "A-1");
    EXPECT_EQ(p.ImNumber1[1].nullableValue(), std::optional<double>(0));
    ASSERT_TRUE(p.ImNumber1[1].type("0"));
    p.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(p.ImText1[0].text(), "A-2");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("A-1", 1), std::optional<double>(0));
    EXPECT_EQ(stored("A-2", 1), std::nullopt);
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

// Another program deleted the land (標準地登録 → 標準地削除) while this page had it open: what is typed
// is not saved under a land no longer registered, and the page says why.
TEST_F(Shell, APageOfALandDeletedMeanwhileIsNotSaved) {
    addLand(1, "A-1");
    addLand(2, "A-2");
    auto& p = openFromMenu();
    p.ImNumber1[1].type("1,200");
    ASSERT_TRUE(p.SaveShownLand());
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 標準地番号 = 'A-1'");
        dao::Database pages = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_14"));
        pages.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = 'A-1'");
    }
    dao::releaseIdleConnections();
    p.ImNumber1[1].type("3,400");
    ui.answerMsgBox("標準地「A-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
    EXPECT_FALSE(p.SaveShownLand());
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-1"), 0) << "nothing stored under the deleted land";
    EXPECT_THROW(p.DATA_PUT("A-1"), std::exception);
    p.DATA_PUT("A-2");  // a land still registered saves as before
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-2"), 11);
    // Closing says it once more, and the page goes: there is nothing it could keep its values in.
    ui.answerMsgBox("標準地「A-1」は標準地登録にありません", forms::vbOK);
    EXPECT_TRUE(p.Unload());
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-1"), 0);
}

TEST_F(Shell, LoadingReadsOnlyTheRowsOfTheRulesTable) {
    addLand(1, "A-1");
    addLand(2, "A-2");
    auto& p = openFromMenu();
    putHead("SO_14", "A-2");
    putRow("SO_14", "実数テーブル", "A-2", 2, 0, 2.0);       // only 1 ticks
    putRow("SO_14", "実数テーブル", "A-2", 2, 2, -1.0);
    putRow("SO_14", "文字テーブル", "A-2", 1, 2, "文字表の行");  // the memo box reads メモテーブル only
    putRow("SO_14", "実数テーブル", "A-2", 1, 9, 99.0);      // outside the range
    putRow("SO_14", "実数テーブル", "A-2", 2, 3, 1.0);
    p.DATA_CLA(1, 1);
    p.DATA_GET("A-2");
    EXPECT_FALSE(p.SSCheck1[0].checked());
    EXPECT_FALSE(p.SSCheck1[2].checked());
    EXPECT_FALSE(p.SSCheck1[3].checked());  // forced off
    EXPECT_EQ(p.ImText1[2].text(), "");
}

TEST_F(Shell, ALandWithoutRowsShowsClearedControlsAndStillRunsTheAfterLoadSteps) {
    addLand(1, "A-1");
    addLand(2, "A-2");
    auto& p = openFromMenu();
    p.ImNumber1[1].type("500");
    p.ImNumber1[5].type("7");
    p.ImText1[1].type("前の土地");
    p.ImNumber1[1].pressEnter();
    const int before = p.calculations;
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImText1[0].text(), "A-2");
    EXPECT_EQ(p.ImNumber1[1].value(), 0);
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[4].value(), 100);
    EXPECT_FALSE(p.ImNumber1[4].locked());
    EXPECT_GT(p.calculations, before);
    EXPECT_TRUE(p.SSActiveToolBars1.toolEnabled("ID_13.(鑑)鑑定評価額及び借地権割合決定") ||
                !SOU_SOUZO::IsWindowBuilt("SO_16"));
    EXPECT_FALSE(p.SSActiveToolBars1.toolEnabled("ID_11.(鑑)その他の手法により求めた価格"));  // its own tool
    // The button to the survey sheets works only once one of them is built.
    EXPECT_EQ(p.cmdHyotaku.enabled(), SOU_SOUZO::IsWindowBuilt("SO_H1") || SOU_SOUZO::IsWindowBuilt("SO_H2") ||
                                          SOU_SOUZO::IsWindowBuilt("SO_H3"));
    // The land left was saved on the way.
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(p.ImText1[0].text(), "A-1");
    EXPECT_EQ(p.ImNumber1[1].value(), 500);
    EXPECT_EQ(p.ImText1[1].text(), "前の土地");
    EXPECT_TRUE(p.ImNumber1[4].locked());  // the lock pass after the load
}

TEST_F(Shell, TheSideListStepsBetweenLandsAndSaysWhereItEnds) {
    addLand(2, "A-2");
    addLand(1, "A-1");
    addLand(3, "S-1", 1, 2);  // another leasehold mode: not on this page's list
    auto& p = openFromMenu();
    ASSERT_EQ(p.Spd.MaxRows(), 2);
    EXPECT_EQ(p.ImText1[0].text(), "A-1");  // the first land in 整理番号 order
    EXPECT_EQ(p.ImNumber1[0].value(), 1);
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(p.ImText1[0].text(), "A-1");
    p.ImNumber1[1].type("11");
    p.Spd.clickCell(3, 2);  // a row of the list
    EXPECT_EQ(p.ImText1[0].text(), "A-2");
    p.ImNumber1[1].type("22");
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImNumber1[1].value(), 22);
    // Refreshing the list keeps the land and saves what it shows under that land only.
    p.PanSearchDisp[2].click();
    EXPECT_EQ(p.ImText1[0].text(), "A-2");
    EXPECT_EQ(p.ImNumber1[1].value(), 22);
    p.DATA_CLA(1, 1);
    p.DATA_GET("A-1");
    EXPECT_EQ(p.ImNumber1[1].value(), 11);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(Shell, APageWithoutLandsClosesAndTheMenuComesBack) {
    addLand(1, "S-1", 1, 2);
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    forms::Form menu("SO_MENU1");
    auto* page = SOU_SOUZO::OpenPageFromMenu("SO_14", menu);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isLoaded());
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(core::openFile().PageJumpPending, 0);
}

// A damaged page database (its bytes changed where the engine reads first), the page asked for
// from the menu: one box, naming the damaged file and the valuation file's restore (not another
// password), the page gone and the menu back, and no file of the folder written.
TEST_F(Shell, APageOverItsDamagedDatabaseSaysSoOnceAndTheMenuComesBack) {
    addLand(1, "S-1");
    putHead("SO_14", "S-1");
    putRow("SO_14", "実数テーブル", "S-1", 1, 1, 42.0);
    dao::releaseIdleConnections();
    const std::string file = SOU_SOUZO::PageDatabasePath("SO_14");
    std::string bytes = testing_support::readFile(file);
    ASSERT_GT(bytes.size(), 300u);
    for (std::size_t i = 100; i < 300; ++i) bytes[i] = static_cast<char>((i * 7919) & 0xFF);
    testing_support::writeFile(file, bytes);
    const auto before = testing_support::folderState(dir.path());
    KELMAR::InstallCausesInWords();
    ui.answerMsgBox("壊れている", forms::vbOK);
    forms::Form menu("SO_MENU1");
    forms::Form* page = SOU_SOUZO::OpenPageFromMenu("SO_14", menu);
    forms::setCauseDescriber({});
    EXPECT_TRUE(page == nullptr || !page->isLoaded());
    ASSERT_EQ(ui.messages().size(), 1u);
    const std::string& said = ui.messages()[0].prompt;
    EXPECT_NE(said.find("「" + file + "」は壊れているため"), std::string::npos) << said;
    EXPECT_NE(said.find("ﾌｧｲﾙ(F) →「復元...」"), std::string::npos) << said;
    for (const char* not_ : {"パスワード", "ｴﾗｰ番号", "3049", "3031"}) EXPECT_EQ(said.find(not_), std::string::npos) << said;
    EXPECT_EQ(menuShown, 1);
    for (const forms::Form* f : forms::loadedForms()) ADD_FAILURE() << f->name() << " stays loaded";
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(dir.path())), std::vector<std::string>{});
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(Shell, LeavingThePageSavesAndHandsOverToTheNavigator) {
    addLand(1, "A-1");
    forms::unregisterForm("SO_05");  // page 3 stands for a page not built (other tests register it)
    auto& p = openFromMenu();
    p.ImNumber1[1].type("321");
    core::openFile().PageJumpTarget = 5;  // a jump pending from before
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(core::openFile().PageJumpTarget, 0);
    auto& again = openFromMenu();
    EXPECT_EQ(again.ImNumber1[1].value(), 321);
    // A page tool names the page to open: a page not built yet leads back to the menu.
    again.ToolbarCommand("ID_3.原価法");
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(menuShown, 2);
}

TEST_F(Shell, EnterFollowsThePageTableAndLongTextsAreOnlyWarnedAbout) {
    addLand(1, "A-1");
    auto& p = openFromMenu();
    p.ImText1[1].focus();
    p.ImText1[1].pressEnter();
    EXPECT_TRUE(p.ImNumber1[4].hasFocus());
    p.ImNumber1[2].focus();
    p.ImNumber1[2].pressEnter();
    EXPECT_TRUE(p.ImText1[3].hasFocus());
    p.ImNumber1[3].focus();
    p.ImNumber1[3].pressEnter();  // not in the table: the next index
    EXPECT_TRUE(p.ImNumber1[4].hasFocus());
    p.ImNumber1[5].focus();
    p.ImNumber1[5].pressEnter();  // the table keeps it
    EXPECT_TRUE(p.ImNumber1[5].hasFocus());
    p.ImText1[3].focus();
    p.ImText1[3].pressEnter();  // a text box not in the table: on to the next field of the page
    EXPECT_TRUE(p.ImNumber1[1].hasFocus());

    EXPECT_FALSE(p.MsgPanel[0].visible());
    p.ImText1[2].type("あいうえおか");  // 12 bytes over a limit of 10
    EXPECT_TRUE(p.MsgPanel[0].visible());
    EXPECT_EQ(p.MsgPanel[0].caption(), "文字数がオーバーしています。");
    EXPECT_EQ(p.ImText1[2].text(), "あいうえおか");  // kept whole
    p.ImText1[2].type("あい");
    EXPECT_FALSE(p.MsgPanel[0].visible());
}

TEST_F(Shell, PriceSymbolsGoOnlyIntoTheSymbolBoxes) {
    addLand(1, "A-1");
    auto& p = openFromMenu();
    p.ImText1[2].focus();
    p.ImText1[2].type("価格は");
    p.ImText1[2].setSelection(3, 0);
    p.SSActiveToolBars1.run("ID_平均");
    EXPECT_EQ(p.ImText1[2].text(), "価格は＄Ｈ");
    p.ImText1[1].focus();
    p.ImText1[1].type("所在");
    p.SSActiveToolBars1.run("ID_平均");
    EXPECT_EQ(p.ImText1[1].text(), "所在");
    EXPECT_TRUE(p.isLoaded());
}

TEST_F(Shell, TheLandCallUpKeepsEachLandsValuesUnderItsOwnNumber) {
    addLand(1, "A-1");
    addLand(2, "A-2");
    auto& p = openFromMenu();
    p.ImNumber1[1].type("77");
    // The list writes the chosen land into the header before the page reloads.
    ui.onModal("SO_KIN", [](forms::Form& f) { static_cast<SO_KIN&>(f).vaSpread1.dblClickCell(3, 2); });
    p.SSActiveToolBars1.run("ID_呼出");
    EXPECT_EQ(p.ImText1[0].text(), "A-2");
    EXPECT_EQ(p.ImNumber1[1].value(), 0);
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "A-2"), 0);  // nothing of A-1 stored under A-2
    p.DATA_CLA(1, 1);
    p.DATA_GET("A-1");
    EXPECT_EQ(p.ImNumber1[1].value(), 77);
    EXPECT_TRUE(ui.pending().empty());
}
