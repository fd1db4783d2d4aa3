// Page 3 (SO_05) through the headless forms: a new land's defaults, a development case picked from
// the fixture store and copied again on every load, the regional grid with its lists and row
// commands, the method options, saving and reloading, and the bulk not-applicable command.
#include <gtest/gtest.h>

#include "case_store_fixture.h"
#include "core/base/context.h"
#include "masters/codes/code_databases.h"
#include "masters/ui/frmListBox_KAN.h"
#include "page_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_05.h"
#include "sheets/cost_arithmetic.h"
#include "sheets/general_sheets.h"
#include "store/page_entries.h"
#include "store/page_databases.h"
#include "support/store_dump.h"

namespace {

using P = std::pair<double, double>;

class CostPage : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
        core::folders().UnifiedCodeFolder = dir.file("CODE");
        std::filesystem::create_directories(dir.path() / "CODE");
        core::fileSettings().RoundingRules.Flags[3] = 1;  // cost price to three figures
        addLand(1, "A-1");
        addLand(2, "A-2");
    }
    sheets::SO_05& open() {
        forms::Form menu("SO_MENU1");
        auto* page = SOU_SOUZO::OpenPageFromMenu("SO_05", menu);
        EXPECT_NE(page, nullptr);
        return static_cast<sheets::SO_05&>(*page);
    }
    void putCase(double number, double raw) {
        case_store_testing::putDevelopmentCase(
            folder(), "造成", number, {{"一般大規模区分", 0}, {"事例番号", "市"}, {"所在地番", "○○市△△町一丁目12番3"}},
            {{P{1, 4}, 8},   {P{5, 0}, raw}, {P{5, 1}, 100}, {P{5, 3}, 100}, {P{5, 4}, raw}, {P{5, 5}, 12000},
             {P{5, 6}, 100}, {P{5, 8}, 100}, {P{5, 9}, 12000}, {P{5, 10}, 3000}, {P{5, 11}, 100}, {P{5, 13}, 100},
             {P{5, 14}, 3000}, {P{5, 15}, 80}, {P{5, 16}, 0}});
    }
    // Picks the case of the given number from the development-case list.
    void pickCase(sheets::SO_05& p, const std::string& key) {
        p.CSCmdBtn1[3].click();
        auto* list = p.caseList();
        ASSERT_TRUE(list->isVisible());
        for (int i = 0; i < list->List1.ListCount(); ++i)
            if (list->List1.List(i).find(key) != std::string::npos) {
                list->List1.choose(i);
                return;
            }
        FAIL() << "no line with " << key;
    }
};

TEST_F(CostPage, ANewLandShowsNeutralFactorsAndNoPrice) {
    auto& p = open();
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImText1[0].text(), "A-1");
    for (int k : {3, 4, 7, 8, 11, 12, 16, 18, 27}) EXPECT_EQ(p.ImNumber1[k].value(), 100) << k;
    EXPECT_EQ(p.ImNumber1[26].value(), 100);
    EXPECT_EQ(p.ImNumber1[19].value(), 0);
    EXPECT_FALSE(p.SSOption1[0].value());
    EXPECT_FALSE(p.SSOption1[2].value());
    EXPECT_TRUE(p.CSCmdBtn1[4].enabled());  // the development card opens from here
}

TEST_F(CostPage, ADevelopmentCaseIsPickedComputedSavedAndCopiedAgainOnLoad) {
    putCase(5, 30000);
    auto& p = open();
    p.ImNumber1[18].type("90");
    pickCase(p, "造成");
    EXPECT_EQ(p.ImText1[1].text(), "造成");
    EXPECT_EQ(p.ImNumber1[1].value(), 5);
    EXPECT_EQ(p.ImText1[3].text(), "市");
    EXPECT_EQ(p.ImNumber1[20].value(), 8);
    EXPECT_EQ(p.ImText1[4].text().rfind("○○市△△町一丁目", 0), 0u);  // the lot number cut off
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImNumber1[18].value(), 100);  // maturity back to 100 on a pick
    EXPECT_TRUE(p.ImNumber1[2].locked());
    EXPECT_TRUE(p.ImText1[4].locked());
    // (30,000 + 12,000 + 3,000) / 0.8 = 56,250; no regional factors: cost price to three figures.
    EXPECT_EQ(p.ImNumber1[28].value(), 56250);
    EXPECT_EQ(p.ImNumber1[17].value(), 56250);
    EXPECT_EQ(p.ImNumber1[19].value(), 56300);

    // Next land and back: saved, and the master's current figures come back.
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_FALSE(p.ImNumber1[2].locked());
    putCase(5, 34000);  // the master changed meanwhile (the case is written again)
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImNumber1[2].value(), 34000);
    EXPECT_EQ(p.ImNumber1[19].value(), 61300);  // 49,000 / 0.8 = 61,250
    EXPECT_TRUE(ui.pending().empty());
}

// A development case deleted from its master after it was adopted: the page keeps the key and the
// figures it stored, the key turns red, the page names it, and the figures are the page's own now,
// open to typing (no card stands behind them to copy them again).
TEST_F(CostPage, ADeletedDevelopmentCaseKeepsItsFiguresOpenToTyping) {
    putCase(5, 30000);
    auto& p = open();
    pickCase(p, "造成");
    ASSERT_TRUE(p.ImNumber1[2].locked());
    p.SSActiveToolBars1.run("ID_戻る");
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("Qv_SO_Z01.MDB"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 造成１");
        db.execute("DELETE FROM 造成２");
    }
    auto& q = open();
    EXPECT_EQ(q.ImText1[1].text(), "造成");
    EXPECT_EQ(q.ImNumber1[1].value(), 5);
    EXPECT_EQ(q.ImNumber1[2].value(), 30000);
    EXPECT_EQ(q.ImNumber1[19].value(), 56300);
    EXPECT_TRUE(q.adoptedCaseGone(1));
    EXPECT_EQ(q.ImText1[1].foreColor(), 0x0000FF);
    EXPECT_TRUE(q.GoneCaseLine.visible());
    for (int k : {2, 6, 10, 27}) EXPECT_FALSE(q.ImNumber1[k].locked()) << k;
    EXPECT_FALSE(q.ImText1[4].locked());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CostPage, NoDevelopmentCaseOfTheKindIsSaid) {
    case_store_testing::putDevelopmentCase(folder(), "大規模", 1, {{"一般大規模区分", 1}}, {});
    auto& p = open();
    ui.answerMsgBox("造成事例マスタデータが存在しません！", forms::vbOK);
    p.CSCmdBtn1[3].click();
    EXPECT_FALSE(p.caseList()->isVisible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CostPage, TheRegionalGridWithItsListsRowCommandsAndStorage) {
    masters::codes::writeCodeRows(dir.file("CODE/CODE_026_010201.MDB"), masters::codes::builtInFactorRows("010201"));
    auto& p = open();
    p.ImNumber1[2].type("100000");
    p.ImNumber1[2].pressEnter();
    forms::Grid& g = p.vaSpread3;
    g.clickCell(5, 2);
    g.clickCell(1, 1);
    ASSERT_TRUE(p.caseList()->isVisible());
    p.caseList()->List1.choose("街路");
    EXPECT_EQ(g.GetText(1, 1), "街路");
    g.clickCell(2, 1);
    ASSERT_GT(p.caseList()->List1.ListCount(), 0);
    p.caseList()->List1.choose(0);
    EXPECT_FALSE(g.GetText(3, 1).empty());
    g.typeCell(5, 1, "5");
    g.SetText(1, 2, "環境");  // as a pick leaves it, without a code
    g.typeCell(5, 2, "-3");
    EXPECT_DOUBLE_EQ(p.ImNumber1[21].value(), 5.0);
    EXPECT_DOUBLE_EQ(p.ImNumber1[23].value(), -3.0);
    EXPECT_DOUBLE_EQ(p.ImNumber1[26].value(), 101.9);
    EXPECT_DOUBLE_EQ(p.ImNumber1[16].value(), 101.9);
    EXPECT_EQ(p.ImNumber1[17].value(), 98184);  // the free rule: 100,000 / 1.0185
    EXPECT_TRUE(p.MsgPanelYoin[4].visible());  // row 2 has no code
    EXPECT_EQ(p.MsgPanelYoin[4].caption(), "【補正の内容】で、コードが入っていない行があります。");

    // Saved and loaded back, a 0 difference coming back blank.
    g.SetText(1, 3, "行政");
    g.typeCell(5, 3, "0");
    p.SSActiveToolBars1.run("ID_次の宅地");
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(g.GetText(1, 1), "街路");
    EXPECT_EQ(g.GetText(5, 2), "-3.0");
    EXPECT_EQ(g.GetText(5, 3), "");
    EXPECT_DOUBLE_EQ(p.ImNumber1[26].value(), 101.9);

    // Inserting at row 1 moves the rows down; deleting row 1 brings them back.
    g.clickCell(3, 1);
    ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbOK);
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(g.GetText(1, 1), "");
    EXPECT_EQ(g.GetText(1, 2), "街路");
    g.clickCell(3, 1);
    ui.answerMsgBox("1行目を削除しても良いですか？", forms::vbOK);
    p.CSCmdBtn2[1].click();
    EXPECT_EQ(g.GetText(1, 1), "街路");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CostPage, RegionalFactorOfMinusHundredGivesNoPriceAndSaysWhy) {
    auto& p = open();
    p.ImNumber1[2].type("50000");
    p.vaSpread3.SetText(1, 1, "街路");  // as the two lists leave a row
    p.vaSpread3.SetText(2, 1, "1");
    p.vaSpread3.SetText(3, 1, "幅員");
    p.vaSpread3.typeCell(5, 1, "-100");
    EXPECT_EQ(p.ImNumber1[19].value(), 0);
    EXPECT_TRUE(p.MsgPanelYoin[4].visible());
    EXPECT_EQ(p.MsgPanelYoin[4].caption(), std::string(sheets::CostRegionalFactorWarning));
}

TEST_F(CostPage, NotApplicableAsksBeforeItClearsTheCase) {
    putCase(5, 30000);
    auto& p = open();
    pickCase(p, "造成");
    p.vaSpread3.SetText(1, 1, "街路");
    p.ImText1[2].type("理由");
    ui.answerMsgBox("不適用に設定されましたので、造成事例ﾃﾞｰﾀｸﾘｱします。", forms::vbCancel);
    p.SSOption1[2].click();
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImText1[1].text(), "造成");
    ui.answerMsgBox("不適用に設定されましたので、造成事例ﾃﾞｰﾀｸﾘｱします。", forms::vbOK);
    p.SSOption1[2].click();
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[1].value(), 0);
    EXPECT_EQ(p.ImNumber1[3].value(), 100);
    EXPECT_EQ(p.vaSpread3.GetText(1, 1), "");
    EXPECT_EQ(p.ImText1[2].text(), "理由");  // the reason stays
    EXPECT_FALSE(p.ImNumber1[2].locked());
    EXPECT_EQ(p.ImNumber1[19].value(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CostPage, EveryLandBecomesNotApplicableWithTheShownReason) {
    addLand(3, "A-3");
    auto& p = open();
    ui.answerMsgBox("算定不可能理由が入力されていません。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括算定不可能");
    p.SSActiveToolBars1.run("ID_次の宅地");
    p.ImText1[2].type("造成事例が得られない");
    ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括算定不可能");
    EXPECT_EQ(p.ImText1[0].text(), "A-2");  // the land shown before, with its own header
    EXPECT_EQ(p.ImNumber1[0].value(), 2);
    for (const char* land : {"A-1", "A-2", "A-3"}) {
        p.DATA_CLA(1, 1);
        p.DATA_GET(land);
        EXPECT_TRUE(p.SSOption1[2].value()) << land;
        EXPECT_EQ(p.ImText1[2].text(), "造成事例が得られない") << land;
    }
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

// What the user picks from the page's lists is the user's choice, what the page copies in for it is
// the case's: a development case picked and a condition of the regional grid picked are the land's
// entries, the case's figures none; shown again the page marks them so, and left as it was shown it
// writes nothing.
TEST_F(CostPage, WhatIsPickedFromItsListsIsTheUsersAndWhatItCopiesInIsNot) {
    putCase(5, 30000);
    masters::codes::writeCodeRows(dir.file("CODE/CODE_026_010201.MDB"), masters::codes::builtInFactorRows("010201"));
    auto& p = open();
    pickCase(p, "造成");
    forms::Grid& g = p.vaSpread3;
    g.clickCell(5, 2);
    g.clickCell(1, 1);
    ASSERT_TRUE(p.caseList()->isVisible());
    p.caseList()->List1.choose("街路");
    EXPECT_TRUE(p.ImText1[1].typedOrChosen());
    EXPECT_FALSE(p.ImNumber1[20].typedOrChosen());
    EXPECT_TRUE(g.cellTypedOrChosen(1, 1));
    p.SSActiveToolBars1.run("ID_戻る");
    const auto stored = [&] {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_05"));
        return store::loadPage(db, "A-1");
    };
    {
        const store::LoadedPage row = stored();
        EXPECT_TRUE(store::EnteredBox("SO_05", row.values, store::BoxKey::text({1, 1})));
        EXPECT_TRUE(store::EnteredBox("SO_05", row.values, store::BoxKey::head("地域条件１")));
        EXPECT_FALSE(store::EnteredBox("SO_05", row.values, store::BoxKey::number({1, 20})));
        EXPECT_FALSE(store::EnteredBox("SO_05", row.values, store::BoxKey::text({1, 3})));
    }
    const auto before = testing_support::dumpStore(folder());
    auto& again = open();
    EXPECT_TRUE(again.ImText1[1].typedOrChosen());
    EXPECT_FALSE(again.ImNumber1[20].typedOrChosen());
    EXPECT_TRUE(again.vaSpread3.cellTypedOrChosen(1, 1));
    again.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(folder())).empty());
    EXPECT_TRUE(ui.pending().empty());
}
