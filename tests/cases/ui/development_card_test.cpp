// The development case card through the headless forms: the worked example typed and stored, the cost
// grids' row commands, the hints and warnings, the pick refusals, the environment defaults, the
// circumstance reset and the delete of a case in one transaction.
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "support/form_boxes.h"
#include "support/tab_steps.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/store_cards.h"
#include "core/base/settings.h"
#include "masters/sentences.h"
#include "masters/ui/SOU_BUN.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"

namespace {

class DevelopmentCardTest : public CardFileTest<Qv_SO_Z01> {
protected:
    void TearDown() override {
        CardFileTest<Qv_SO_Z01>::TearDown();
        cases::releaseStoreCards();
    }
    // The worked example on the card: A 10000, E 60, P 20000, T 105, D1 5 %, one direct item of
    // 30,000,000, J1 105, G 100.
    void typeExample(const std::string& name, double number) {
        Qv_SO_Z01& c = *card;
        cases::caseState().CurrentCaseZ01 = {name, number};
        c.ImT_Z01_1[0].setText(name);
        c.ImN_Z01_1[0].setValue(number);
        c.ImN_Z01_1[8].setValue(10000.0);
        c.ImN_Z01_1[9].setValue(6000.0);
        c.ImN_Z01_1[8].pressKey(48);  // a key in 造成全面積: the ratio follows
        c.ImN_Z01_1[30].setValue(20000.0);
        c.ImN_Z01_1[31].setValue(105.0);
        c.ImN_Z01_4[0].setValue(5.0);
        c.ImN_Z01_4[14].setValue(100.0);
        c.ImN_Z01_5[3].setValue(105.0);
        c.vaSpread_Z01_4[0].SetText(1, 1, "造成工事");
        c.vaSpread_Z01_4[0].SetText(2, 1, "30000000");
        c.CalcZouseiCost();
    }
    static void goTo(forms::Grid& g, int row) {
        g.clickCell(2, row);
    }
    double stored(double page, double index) {
        auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
        auto rs = db.openRecordset("SELECT 値 FROM 造成２ WHERE 管理１ = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {cases::caseState().CurrentCaseZ01.name, page, index});
        return rs.Eof() ? -1 : rs[0].toDouble();
    }
};

TEST_F(DevelopmentCardTest, TheWorkedExampleIsComputedOnTheCardAndStored) {
    typeExample("造成A", 1);
    Qv_SO_Z01& c = *card;
    EXPECT_EQ(c.ImN_Z01_1[13].value(), 60);
    EXPECT_EQ(c.ImN_Z01_1[33].value(), 21000);
    EXPECT_EQ(c.vaSpread_Z01_4[0].GetText(3, 1), "31500000");
    EXPECT_EQ(c.vaSpread_Z01_4[0].GetText(2, 14), "3000");
    EXPECT_EQ(c.vaSpread_Z01_4[1].GetText(3, 13), "3150");
    EXPECT_EQ(c.vaSpread_Z01_4[0].GetText(2, 2), "");  // an empty row stays empty
    EXPECT_DOUBLE_EQ(c.ImN_Z01_5[6].value(), 95.2);
    EXPECT_EQ(c.ImN_Z01_5[9].value(), 3151);
    EXPECT_EQ(c.ImN_Z01_5[16].value(), 40252);
    EXPECT_EQ(c.ImN_Z01_4[13].value(), 40252);
    EXPECT_EQ(c.ImN_Z01_4[15].value(), 40300);
    c.SSActiveToolBars1.run("ID_保存");
    EXPECT_EQ(stored(4, 15), 40300);
    EXPECT_EQ(stored(4, 1000 + 10 * 1 + 3), 31'500'000);
    EXPECT_EQ(stored(1, 31), 105);  // J1 stands for the raw land's own time adjustment
    EXPECT_TRUE(ui.pending().empty());
}

// The amount after standardisation of an item row with an amount is worked out from it: the cell
// takes no typing and keeps its figure. Without an amount it is the user's, kept and counted. The
// same after the case is stored and loaded again.
TEST_F(DevelopmentCardTest, AnAmountAfterStandardisationItsRowWorksOutTakesNoTyping) {
    typeExample("造成L", 1);
    Qv_SO_Z01& c = *card;
    c.vaSpread_Z01_4[1].SetText(2, 3, "2000000");  // an indirect item with an amount
    c.CalcZouseiCost();
    struct Cell {
        int grid, row;
        const char* holds;  // after "12" is typed into its column 3
        bool worked;
    };
    const Cell cells[] = {
        {0, 1, "31500000", true}, {1, 3, "2100000", true},
        {0, 2, "12", false},      {1, 1, "12", false},     {2, 7, "12", false},
    };
    auto check = [&](const char* when) {
        for (const Cell& k : cells) {
            auto& g = c.vaSpread_Z01_4[k.grid];
            SCOPED_TRACE(std::string(when) + ": grid " + std::to_string(k.grid) + " row " + std::to_string(k.row));
            EXPECT_EQ(g.takesEntry(3, k.row), !k.worked);
            EXPECT_EQ(g.typeCell(3, k.row, "12"), !k.worked);
            EXPECT_EQ(g.GetText(3, k.row), k.holds);
            EXPECT_TRUE(g.takesEntry(2, k.row));  // the amount stays the user's
        }
        // Typed figures count in their grid's totals.
        EXPECT_EQ(c.vaSpread_Z01_4[0].GetText(3, 13), "31500012");
        EXPECT_EQ(c.vaSpread_Z01_4[1].GetText(3, 10), "2100012");
        EXPECT_EQ(c.vaSpread_Z01_4[2].GetText(3, 8), "12");
    };
    check("typed");
    c.SSActiveToolBars1.run("ID_保存");
    EXPECT_EQ(stored(4, 1000 + 10 * 1 + 3), 31'500'000);
    EXPECT_EQ(stored(4, 1000 + 10 * 2 + 3), 12);
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    c.SSActiveToolBars1.run("ID_クリア");
    EXPECT_TRUE(c.vaSpread_Z01_4[0].takesEntry(3, 1)) << "a cleared card has no amount";
    c.ImT_Z01_1[0].setText("造成L");
    c.ImN_Z01_1[0].setValue(1.0);
    c.ImN_Z01_1[0].pressEnter();
    check("loaded");
    // The amount taken away, the figure stays and is the user's again.
    auto& direct = c.vaSpread_Z01_4[0];
    EXPECT_TRUE(direct.typeCell(2, 1, ""));
    EXPECT_EQ(direct.GetText(3, 1), "31500000");
    EXPECT_TRUE(direct.typeCell(3, 1, "30000000"));
    EXPECT_EQ(direct.GetText(3, 13), "30000012");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, TheRawLandTimeAdjustmentTypedOnTopIsTheOneSaved) {
    Qv_SO_Z01& c = *card;
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    c.SSActiveToolBars1.run("ID_クリア");
    EXPECT_EQ(c.ImN_Z01_5[3].value(), 100);  // section 5 comes pre-filled
    cases::caseState().CurrentCaseZ01 = {"造成T", 1};
    c.ImT_Z01_1[0].setText("造成T");
    c.ImN_Z01_1[0].setValue(1.0);
    c.ImN_Z01_1[30].type("250000");
    c.ImN_Z01_1[31].type("102");
    EXPECT_EQ(c.ImN_Z01_5[3].value(), 102) << "one figure, shown in both sections";
    c.SSActiveToolBars1.run("ID_保存");
    EXPECT_EQ(stored(1, 31), 102);
    EXPECT_EQ(stored(5, 3), 102);
    EXPECT_EQ(stored(1, 33), 255000);
    EXPECT_EQ(c.ImN_Z01_1[31].value(), 102);
    // Typed in section 5, the figure is section 1's too.
    c.ImN_Z01_5[3].type("98.5");
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[31].value(), 98.5);
    c.SSActiveToolBars1.run("ID_保存");
    EXPECT_DOUBLE_EQ(stored(1, 31), 98.5);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, GridRowsAreInsertedAndDeletedWithinTheItemRows) {
    Qv_SO_Z01& c = *card;
    auto& g = c.vaSpread_Z01_4[2];  // incidental costs, items 1-7
    c.ImN_Z01_1[8].setValue(1000.0);
    for (int r = 1; r <= 7; ++r) {
        g.SetText(1, r, "費目" + std::to_string(r));
        g.SetText(2, r, std::to_string(r * 1000));
    }
    goTo(g, 2);
    ui.answerMsgBox("2行目に行を挿入しても良いですか？", forms::vbOK);
    c.CSCmdBtn_Z01_4[4].click();
    EXPECT_EQ(g.GetText(1, 2), "");
    EXPECT_EQ(g.GetText(2, 2), "");
    EXPECT_EQ(g.GetText(1, 3), "費目2");
    EXPECT_EQ(g.GetText(1, 7), "費目6");  // 費目7 fell off the last item row
    EXPECT_EQ(g.GetText(2, 8), "21000");  // the totals follow at once
    goTo(g, 7);
    ui.answerMsgBox("7行目を削除しても良いですか？", forms::vbOK);
    c.CSCmdBtn_Z01_4[5].click();
    EXPECT_EQ(g.GetText(1, 7), "");
    EXPECT_EQ(g.GetText(2, 8), "15000");
    // Cancel changes nothing but still recomputes; a row outside the items asks nothing.
    g.SetText(2, 1, "2000");
    goTo(g, 1);
    ui.answerMsgBox("1行目を削除しても良いですか？", forms::vbCancel);
    c.CSCmdBtn_Z01_4[5].click();
    EXPECT_EQ(g.GetText(1, 1), "費目1");
    EXPECT_EQ(g.GetText(2, 8), "16000");
    goTo(g, 8);
    c.CSCmdBtn_Z01_4[4].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, HintsAndWarnings) {
    Qv_SO_Z01& c = *card;
    cases::caseState().CurrentCaseZ01 = {"A", 1};
    c.ImT_Z01_1[0].setText("あいうえおかきくけこ");
    EXPECT_FALSE(c.MsgPanelKanriNo[0].visible());
    c.ImT_Z01_1[0].setText("あいうえおかきくけこさ");
    EXPECT_TRUE(c.MsgPanelKanriNo[0].visible());

    c.ImT_Z01_1[21].setText("無");
    c.ImT_Z01_1[23].setText("限定");
    c.ImT_Z01_1[24].setText("その他");
    EXPECT_EQ(c.MsgPanel_Z01_1[2].caption(), "↓その他入力あり");
    EXPECT_TRUE(c.MsgPanel_Z01_1[2].visible());
    c.ImT_Z01_1[21].setText("");
    EXPECT_EQ(c.MsgPanel_Z01_1[2].caption(), "↓事情の有無空欄");

    c.ImT_Z01_1[22].setText("売急ぎ");
    c.ImN_Z01_1[32].setValue(5.0);
    EXPECT_TRUE(c.MsgPanel_Z01_1[1].visible());
    c.ImN_Z01_1[32].setValue(-5.0);
    EXPECT_FALSE(c.MsgPanel_Z01_1[1].visible());

    // 事情の有無 "無": the correction and the three texts go.
    c.ImT_Z01_1[21].setText("無");
    EXPECT_EQ(c.ImN_Z01_1[32].value(), 0);
    EXPECT_EQ(c.ImT_Z01_1[22].text(), "");
    EXPECT_EQ(c.ImT_Z01_1[24].text(), "");

    c.ImT_Z01_2[1].setText("北");
    c.SSCheck_Z01_2.click();
    EXPECT_TRUE(c.MsgPanel_Z01_2[0].visible());
    c.ImT_Z01_2[1].setText("無");
    EXPECT_FALSE(c.MsgPanel_Z01_2[0].visible());

    c.ImN_Z01_1[18].setValue(20.0);
    EXPECT_TRUE(c.MsgPanel_Z01_1[0].visible());
    EXPECT_EQ(c.MsgPanel_Z01_1[0].caption(), "標準地番号で林地の場合、13現況林地を選択してください。");
    c.ImN_Z01_1[18].setValue(3.0);
    EXPECT_FALSE(c.MsgPanel_Z01_1[0].visible());
}

TEST_F(DevelopmentCardTest, PicksWriteTextsAndCodesAndRefuseParties) {
    Qv_SO_Z01& c = *card;
    c.ImT_Z01_1[14].setText("売主");
    c.ImT_Z01_1[14].focus();
    ui.answerMsgBox("「貸主」は、対象外です", forms::vbOK);
    c.pr_fmListBox_ListEnter("貸主                   00009");
    EXPECT_EQ(c.ImT_Z01_1[14].text(), "売主");
    c.ImT_Z01_1[14].focus();
    c.pr_fmListBox_ListEnter("買主                   00002");
    EXPECT_EQ(c.ImT_Z01_1[14].text(), "買主");
    EXPECT_EQ(cases::caseState().TextCodesZ01(14, 1), 2);
    // A code box takes the picked row's code.
    c.ImN_Z01_1[2].focus();
    c.pr_fmListBox_ListEnter("東京都  00013");
    EXPECT_EQ(c.ImN_Z01_1[2].value(), 13);
    c.ImN_Z01_1[18].focus();
    c.pr_fmListBox_ListEnter("林地  00020");
    EXPECT_EQ(c.ImN_Z01_1[18].value(), 20);
    c.ImT_Z01_3[3].focus();
    ui.answerMsgBox("「袋地等」は、対象外です", forms::vbOK);
    c.pr_fmListBox_ListEnter("袋地等             00007");
    EXPECT_EQ(c.ImT_Z01_3[3].text(), "");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, EnvironmentDefaultsRoundTripAndNormaliseGas) {
    Qv_SO_Z01& c = *card;
    ui.answerMsgBox("保存済の環境条件規定値はありません！", forms::vbOK);
    c.CSCmd_T01_2[2].click();
    c.ImT_Z01_2[15].setText("普通");
    cases::caseState().TextCodesZ01(15, 2) = 2;
    c.ImT_Z01_2[20].setText("都市ガス");
    cases::caseState().TextCodesZ01(20, 2) = 2;
    c.ImN_Z01_2[8].setValue(350.0);
    ui.answerMsgBox("環境条件の規定値として保存します。", forms::vbOK);
    c.CSCmd_T01_2[3].click();
    c.ImT_Z01_2[15].setText("");
    c.ImN_Z01_2[8].setValue(0.0);
    cases::caseState().TextCodesZ01.clear();
    ui.answerMsgBox("環境条件の規定値を読込ます。", forms::vbOK);
    c.CSCmd_T01_2[2].click();
    EXPECT_EQ(c.ImT_Z01_2[15].text(), "普通");
    EXPECT_EQ(cases::caseState().TextCodesZ01(15, 2), 2);
    EXPECT_EQ(c.ImT_Z01_2[20].text(), "有");
    EXPECT_EQ(cases::caseState().TextCodesZ01(20, 2), 1);
    EXPECT_EQ(c.ImN_Z01_2[8].value(), 350);
    EXPECT_EQ(QvGlobal::ReadIni("Qv_SO_Z01-環境", "SO_Z01CODE#(2-15)", core::folders().ProgramFolder + "/KankyoZ01.ini"), "2");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, DeleteRemovesEveryTableOfTheKeyAtOnce) {
    Qv_SO_Z01& c = *card;
    // An empty card asks nothing.
    c.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    typeExample("造成B", 2);
    c.ImT_Z01_4[0].setText("規模");
    c.SSActiveToolBars1.run("ID_保存");
    ASSERT_EQ(stored(4, 15), 40300);
    ui.answerMsgBox("この事例を削除しても良いですか？", forms::vbYes);
    c.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
    for (const char* table : {"造成１", "造成２", "造成３", "造成補正"})
        EXPECT_TRUE(db.openRecordset(std::string("SELECT * FROM ") + table + " WHERE 管理１ = '造成B'").Eof()) << table;
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "");
    EXPECT_EQ(c.ImN_Z01_4[15].value(), 0);
    EXPECT_TRUE(cases::caseState().CurrentCaseZ01.isNoKey());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardTest, PreviousAndNextWalkTheCasesOfTheCardsSeries) {
    Qv_SO_Z01& c = *card;
    // Two general cases and a large-factory one between them by name.
    typeExample("A", 1);
    c.SSActiveToolBars1.run("ID_保存");
    typeExample("B", 1);
    c.SSOption_Z01_1[5].setValue(true);
    c.SSActiveToolBars1.run("ID_保存");
    typeExample("C", 1);
    c.SSActiveToolBars1.run("ID_保存");
    cases::caseState().CurrentCaseZ01 = {};
    c.Disp(nullptr, 0);
    c.ImT_Z01_1[0].setText("A");
    c.ImN_Z01_1[0].setValue(1.0);
    c.ImN_Z01_1[0].pressEnter();
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "A");
    c.SSActiveToolBars1.run("ID_次の事例");
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "C");  // B is a large-factory case
    EXPECT_EQ(c.ImN_Z01_4[15].value(), 40300);
    c.SSActiveToolBars1.run("ID_前の事例");
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "A");
    EXPECT_TRUE(c.SSOption_Z01_1[4].value());
    EXPECT_TRUE(ui.pending().empty());
}

// The side list: the cases of the name on the card, walked in list order by the tool bar and by
// moving the list's row; a delete and 一覧開放 follow; 種別 cases (search mode 3) listed.
TEST_F(DevelopmentCardTest, SideListListsTheNameStepsAndFollowsTheCommands) {
    Qv_SO_Z01& c = *card;
    for (const auto& [name, number] : {std::pair{"A", 1.0}, {"A", 2.0}, {"A", 3.0}, {"B", 1.0}}) {
        typeExample(name, number);
        c.SSActiveToolBars1.run("ID_保存");
    }
    cases::caseState().CurrentCaseZ01 = {};
    c.Disp(nullptr, 0);
    EXPECT_FALSE(c.PanLeft.visible());
    ASSERT_TRUE(c.CSCmdBtn_Z01_1[7].enabled());
    ui.answerMsgBox("管理番号を指定してください！", forms::vbOK);
    c.CSCmdBtn_Z01_1[7].click();
    EXPECT_EQ(c.Spd.MaxRows(), 0);

    c.ImT_Z01_1[0].setText("A");
    c.ImN_Z01_1[0].setValue(2.0);
    c.ImN_Z01_1[0].pressEnter();
    c.CSCmdBtn_Z01_1[7].click();
    ASSERT_EQ(c.Spd.MaxRows(), 3);
    EXPECT_EQ(c.Spd.MaxCols(), 32);  // the case list's development layout
    EXPECT_TRUE(c.PanLeft.visible());
    EXPECT_TRUE(c.SSActiveToolBars1.toolVisible("ID_一覧非表示"));
    EXPECT_FALSE(c.SSActiveToolBars1.toolVisible("ID_一覧表示"));
    EXPECT_EQ(c.Spd.ActiveRow(), 2);  // the case on the card
    c.SSActiveToolBars1.run("ID_次の事例");
    EXPECT_EQ(c.ImN_Z01_1[0].value(), 3);
    EXPECT_EQ(c.ImN_Z01_4[15].value(), 40300);
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    c.SSActiveToolBars1.run("ID_次の事例");
    c.Spd.clickCell(2, 1);
    EXPECT_EQ(c.ImN_Z01_1[0].value(), 1);
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    c.SSActiveToolBars1.run("ID_前の事例");
    c.SSActiveToolBars1.run("ID_一覧非表示");
    EXPECT_TRUE(c.SSActiveToolBars1.toolVisible("ID_一覧表示"));
    c.SSActiveToolBars1.run("ID_一覧表示");
    EXPECT_TRUE(c.SSActiveToolBars1.toolVisible("ID_一覧非表示"));

    // Deleting the case on row 1 lists the name again and loads the row's case.
    ui.answerMsgBox("この事例を削除しても良いですか？", forms::vbYes);
    c.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    ASSERT_EQ(c.Spd.MaxRows(), 2);
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "A");
    EXPECT_EQ(c.ImN_Z01_1[0].value(), 2);
    // クリア answered No still lists again.
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbNo);
    c.SSActiveToolBars1.run("ID_クリア");
    EXPECT_EQ(c.Spd.MaxRows(), 2);

    c.PanSearchDisp[3].click();
    EXPECT_EQ(c.Spd.MaxRows(), 0);
    EXPECT_FALSE(c.PanLeft.visible());
    EXPECT_FALSE(c.SSActiveToolBars1.toolVisible("ID_一覧表示"));
    EXPECT_FALSE(c.SSActiveToolBars1.toolVisible("ID_一覧非表示"));

    // Search mode 3: B carries land kind 41, which development cases cannot use.
    {
        auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
        db.execute("UPDATE 造成１ SET 土地の種別 = '宅地見込地' WHERE 管理１ = 'B'");
        db.execute("DELETE FROM 造成３ WHERE 管理１ = 'B' AND 頁番号 = 1 AND 値番号 = 8");
        db.execute("INSERT INTO 造成３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('B', 1, 1, 8, 41)");
    }
    dao::releaseIdleConnections();
    c.ZpfSearchReDisp(false, "3");
    ASSERT_EQ(c.Spd.MaxRows(), 1);
    EXPECT_EQ(c.Spd.GetText(2, 1), "B");
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "A");  // the card's case is not listed: nothing loads
    EXPECT_TRUE(ui.pending().empty());
}

// 事例一覧 opens the case list window for 造成 and the card's series; the case picked there comes onto
// the card, and the side list repeats the window's search by the mode it saved.
TEST_F(DevelopmentCardTest, CaseListWindowPicksACaseAndHandsItsSearchToTheSideList) {
    Qv_SO_Z01& c = *card;
    typeExample("A", 1);
    c.SSActiveToolBars1.run("ID_保存");
    typeExample("B", 1);
    c.ImN_Z01_1[30].setValue(30000.0);
    c.SSActiveToolBars1.run("ID_保存");
    typeExample("L", 1);
    c.SSOption_Z01_1[5].setValue(true);  // a large-factory case
    c.SSActiveToolBars1.run("ID_保存");
    cases::caseState().CurrentCaseZ01 = {};
    c.Disp(nullptr, 0);
    ASSERT_TRUE(c.CSCmdBtn_Z01_1[0].enabled());
    ui.onModal("KAN_JireiSearch",
               [](forms::Form& d) { static_cast<caselist::ui::KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        EXPECT_EQ(list.vaSpread1.MaxCols(), 32);
        list.CSCmdBtn1[1].click();
        ASSERT_EQ(list.vaSpread1.MaxRows(), 2);  // the general series only
        for (int r = 1; r <= 2; ++r)
            if (list.vaSpread1.GetText(2, r) == "B") list.vaSpread1.dblClickCell(2, r);
    });
    c.CSCmdBtn_Z01_1[0].click();
    EXPECT_EQ(c.ImT_Z01_1[0].text(), "B");
    EXPECT_EQ(c.ImN_Z01_1[30].value(), 30000);
    EXPECT_EQ(c.ImN_Z01_1[33].value(), 31500);  // computed on the loaded case
    EXPECT_EQ(KELMAR::ReadKelmarIni("造成_検索", "検索方法"), "1");
    ASSERT_EQ(c.Spd.MaxRows(), 2);
    EXPECT_EQ(c.Spd.GetText(2, c.Spd.ActiveRow()), "B");
    EXPECT_TRUE(c.PanLeft.visible());
    EXPECT_TRUE(ui.pending().empty());
    // Closing keeps the list pane's width for the next opening.
    c.Unload();
    EXPECT_FALSE(KELMAR::ReadKelmarIni("Qv_SO_Z01", "PanLeftWidth").empty());
}

}  // namespace

// クリア leaves nothing of the case before: every box, grid cell and choice shows what a fresh card
// shows (section 5's neutral 100s among them), and the key is forgotten.
TEST_F(DevelopmentCardTest, ClearEmptiesEveryBoxOfTheCard) {
    Qv_SO_Z01& c = *card;
    c.Disp(nullptr, 0);
    const auto fresh = testing_support::formBoxes(c);
    typeExample("造成C", 1);
    testing_support::fillEveryBox(c, "有");
    c.ImT_Z01_1[0].setText("造成C");
    c.ImN_Z01_1[0].setValue(1);
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    c.SSActiveToolBars1.run("ID_クリア");
    EXPECT_EQ(testing_support::changedBoxes(fresh, testing_support::formBoxes(c)), std::vector<std::string>{});
    EXPECT_TRUE(cases::caseState().CurrentCaseZ01.isNoKey());
}

// Tab goes where Enter goes (the card's Enter table, a section's end to the next section's button),
// Shift+Tab back to the field whose Enter leads here; Tab out of the key number loads nothing.
TEST_F(DevelopmentCardTest, TabFollowsTheEnterTable) {
    Qv_SO_Z01& c = *card;
    c.Disp(nullptr, 0);
    const std::vector<testing_support::TabStep> steps = {
        {&c.ImT_Z01_1[0], false, &c.ImN_Z01_1[0]},  {&c.ImN_Z01_1[0], false, &c.ImT_Z01_1[1]},
        {&c.ImN_Z01_1[7], false, &c.ImT_Z01_1[29]}, {&c.ImT_Z01_1[30], false, &c.ImT_Z01_1[6]},
        {&c.ImT_Z01_1[10], false, &c.ImN_Z01_1[14]}, {&c.ImN_Z01_1[45], false, &c.MenuButton[1]},
        {&c.ImN_Z01_2[8], false, &c.ImT_Z01_2[25]}, {&c.ImT_Z01_2[25], false, &c.MenuButton[2]},
        {&c.ImN_Z01_4[5], false, &c.ImN_Z01_4[14]}, {&c.ImN_Z01_5[3], false, &c.ImN_Z01_5[7]},
        {&c.ImT_Z01_1[1], true, &c.ImN_Z01_1[0]},   {&c.ImT_Z01_1[29], true, &c.ImN_Z01_1[7]},
        {&c.ImN_Z01_5[7], true, &c.ImN_Z01_5[3]},   {&c.ImT_Z01_2[25], true, &c.ImN_Z01_2[8]},
    };
    testing_support::expectTabSteps(c, steps);
    EXPECT_TRUE(cases::caseState().CurrentCaseZ01.isNoKey());
}

// "文章メンテナンス" opens the sentence window on library "BUN_063" for 隣接不動産等周囲の状態, and what
// it puts back lands in that box.
TEST_F(DevelopmentCardTest, SentenceMaintenanceFillsTheSurroundingsBox) {
    Qv_SO_Z01& c = *card;
    core::folders().SentenceMasterFolder = dir.file("BUN");
    c.ImT_Z01_2[18].setText("元の文");
    EXPECT_TRUE(c.CSCmdBtn_Z01_2[0].enabled());
    std::string key;
    ui.onModal("SOU_BUN", [&](forms::Form& f) {
        auto& s = static_cast<masters::ui::SOU_BUN&>(f);
        key = masters::sentencePick().SentencePickKey;
        EXPECT_EQ(s.target(), &c.ImT_Z01_2[18]);
        EXPECT_EQ(masters::sentencePick().SentencePickMaxLength, 40);
        s.ImText1[1].setText("北側は住宅地、南側は農地");
        s.SSActiveToolBars1.run("ID_代入して閉じる");
    });
    c.CSCmdBtn_Z01_2[0].click();
    EXPECT_EQ(key, "BUN_063");
    EXPECT_EQ(c.ImT_Z01_2[18].text(), "北側は住宅地、南側は農地");
    EXPECT_TRUE(ui.pending().empty());
}

// The drawing pane: "ID_図面パネル" opens it at its default width, 拡大表示 widens it and its frames,
// "<< 閉じる" closes it; the width and the zoom come back at the next opening of the card.
TEST_F(DevelopmentCardTest, TheDrawingPaneOpensClosesAndKeepsItsWidth) {
    Qv_SO_Z01& c = *card;
    c.Disp(nullptr, 0);
    EXPECT_FALSE(c.PanPic.visible());
    ASSERT_TRUE(c.SSActiveToolBars1.toolEnabled("ID_図面パネル"));
    c.SSActiveToolBars1.run("ID_図面パネル");
    ASSERT_TRUE(c.PanPic.visible());
    EXPECT_EQ(c.Spt.paneSizes().at(2), 3795);
    EXPECT_EQ(c.sspPanel[0].caption(), "【位置図】");
    EXPECT_EQ(c.sspPanel[1].caption(), "【地形図】");
    c.chkZoom.click();
    EXPECT_EQ(c.Spt.paneSizes().at(2), 5970);
    EXPECT_EQ(c.Pic[0].geometry().width, 5250);
    EXPECT_EQ(c.sspPanel[1].geometry().height, 4258);
    c.cmdClosePic.click();
    EXPECT_FALSE(c.PanPic.visible());
    c.SSActiveToolBars1.run("ID_図面パネル");
    c.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_Z01", "PanPicWidth"), "5970");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_Z01", "chkZoom"), "1");
    c.Disp(nullptr, 0);
    EXPECT_TRUE(c.PanPic.visible());
    EXPECT_EQ(c.Spt.paneSizes().at(2), 5970);
    EXPECT_TRUE(c.chkZoom.checked());
}

// The case list's "カード印刷" of development cases shows the card print dialog for the ticked rows.
TEST_F(DevelopmentCardTest, TheCaseListPrintsTheTickedDevelopmentCards) {
    cases::ui::RegisterListCardPrints();
    Qv_SO_Z01& c = *card;
    typeExample("A", 1);
    c.SSActiveToolBars1.run("ID_保存");
    cases::caseState().CurrentCaseZ01 = {};
    c.Disp(nullptr, 0);
    bool dialogShown = false;
    ui.onModal("KAN_JireiSearch",
               [](forms::Form& d) { static_cast<caselist::ui::KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        list.CSCmdBtn1[1].click();
        ASSERT_EQ(list.vaSpread1.MaxRows(), 1);
        EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_カード印刷"));
        list.vaSpread1.SetText(1, 1, "1");
        ui.onModal("Qv_SO_Z01_P01", [&](forms::Form& d) {
            dialogShown = true;
            d.Hide();
        });
        list.SSActiveToolBars1.run("ID_カード印刷");
        list.SSActiveToolBars1.run("ID_閉じる");
    });
    c.CSCmdBtn_Z01_1[0].click();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(ui.pending().empty());
}
