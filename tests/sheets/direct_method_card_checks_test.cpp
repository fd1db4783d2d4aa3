// The direct-method card's survey-sheet link, its consistency checks, its input mechanics and the two
// expense worksheets of pane 4, on the headless forms with a valuation file of fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/KAN_Kousokouka.h"
#include "cases/ui/Qv_SO_IJIKANRI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/worksheet_settings.h"
#include "masters/ui/frmListBox_KAN.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "case_store_fixture.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/master_databases.h"
#include "masters/prefecture_masters.h"
#include "masters/pick_rows.h"
#include "core/base/context.h"

namespace {

class DirectCardChecks : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        card = &ui.load<Qv_SO_S01>();
    }
    void TearDown() override {
        cases::caseState().CurrentCaseS01 = {};
        if (card->isLoaded()) {
            cases::caseState().NoSaveBeforeLoadS01 = 1;
            card->Unload();
        }
        cases::releaseStoreCards();
        cases::resetCaseState();
        GeneralPagesFixture::TearDown();
    }
    void line(int r, const std::string& cls, int lo, int hi, double area = 0, double rent = 0) {
        auto& g = card->vaSpread_S01_3;
        g.SetText(2, r, cls);
        g.SetText(3, r, lo ? std::to_string(lo) : "");
        g.SetText(4, r, hi ? std::to_string(hi) : "");
        g.SetText(6, r, area ? std::to_string(area) : "");
        g.SetText(10, r, rent ? std::to_string(rent) : "");
    }
    void clearGrid() {
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 15; ++c) card->vaSpread_S01_3.SetText(c, r, "");
    }
    // A setting of the file (SO_SET01.MDB and the settings loaded from it).
    void setting(int slot, double value) {
        const std::string path = SOU_SOUZO::SettingsPath();
        dao::Database set = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSettingsDatabase(path);
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        set.execute("DELETE FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = ?", {double(slot)});
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, ?, ?)", {double(slot), value});
        core::fileSettings().Set01Options[slot] = static_cast<std::int16_t>(value);
    }
    Qv_SO_S01* card = nullptr;
};

// --- regional-factor strike --------------------------------------------------------------------------

// The strike of ⑦ is allowed only before a price time of 2005: ticked it makes ⑦ 0, refused or
// removed it brings a ⑦ of 0 back to 100.
TEST_F(DirectCardChecks, TheRegionalStrikeNeedsAPriceTimeBefore2005) {
    struct Case {
        double eraYear;  // 平成
        bool kept;
        double factor;
    } cases[] = {{16, true, 0}, {17, false, 100}};
    for (int s : {0, 1}) card->ImN_S01_2[4 + 14 * s].setValue(2000.0);  // rows with a rent
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eraYear);
        setPriceTime("平成", c.eraYear);
        card->SSCheck_S01_2[1].setValue(0);
        card->ImN_S01_2[24].setValue(100.0);
        card->SSCheck_S01_2[1].click();
        EXPECT_EQ(card->SSCheck_S01_2[1].value() != 0, c.kept);
        EXPECT_EQ(card->ImN_S01_2[24].value(), c.factor);
    }
    // Unticked: a ⑦ of 0 becomes 100.
    setPriceTime("平成", 16);
    card->SSCheck_S01_2[0].setValue(0);
    card->SSCheck_S01_2[0].click();
    ASSERT_NE(card->SSCheck_S01_2[0].value(), 0);
    EXPECT_EQ(card->ImN_S01_2[10].value(), 0);
    card->SSCheck_S01_2[0].click();
    EXPECT_EQ(card->ImN_S01_2[10].value(), 100);
}

// --- survey-sheet link ---------------------------------------------------------------------------

TEST_F(DirectCardChecks, AnIndustrialLandLinksItsOwnSheetNormalisesTextsAndLocksWhatItCopied) {
    addLand(1, "C-1", 3);
    putHead("SO_H3", "C-1");
    putRow("SO_H3", "文字テーブル", "C-1", 1, 29, "市街化区域");
    putRow("SO_H3", "文字テーブル", "C-1", 1, 30, "第一種中高層住居専用地域");
    putRow("SO_H3", "文字テーブル", "C-1", 1, 32, "工業専用");  // not a known form
    putRow("SO_H3", "文字テーブル", "C-1", 1, 6, " 市道 ");
    const std::pair<int, double> numbers[] = {{11, 500}, {12, 20}, {13, 25}, {21, 60}, {9, 200}, {10, 180}, {2, 6}, {23, 35.5}, {24, 139.5}};
    for (const auto& [n, v] : numbers) putRow("SO_H3", "実数テーブル", "C-1", 1, n, v);
    // The H1 sheet holds other figures under the same land: it must not be read.
    putHead("SO_H1", "C-1");
    putRow("SO_H1", "実数テーブル", "C-1", 1, 9, 999.0);

    card->ImT_S01_1[13].setText("準防");
    card->ImN_S01_1[16].setValue(150.0);  // typed by hand and kept
    card->SSCheck_S01_1[1].setValue(1);
    card->ImT_S01_1[2].setText("C-1");
    card->SetChokusetsuhouLayout();

    EXPECT_EQ(card->ImT_S01_1[9].text(), "市街化区域");
    EXPECT_EQ(card->ImT_S01_1[10].text(), "１中専");
    EXPECT_EQ(card->ImT_S01_1[14].text(), "市道");
    EXPECT_EQ(card->ImT_S01_1[13].text(), "準防");
    EXPECT_TRUE(card->ImT_S01_1[13].enabled());
    EXPECT_FALSE(card->ImT_S01_1[10].enabled());
    EXPECT_EQ(card->ImT_S01_1[10].backColor(), forms::Color(0xC0FFFF));
    EXPECT_EQ(card->ImN_S01_1[17].value(), 500);
    EXPECT_EQ(card->ImN_S01_1[18].value(), 20);
    EXPECT_EQ(card->ImN_S01_1[19].value(), 25);
    EXPECT_EQ(card->ImN_S01_1[14].value(), 60);
    EXPECT_EQ(card->ImN_S01_1[15].value(), 200);
    EXPECT_EQ(card->ImN_S01_1[16].value(), 150);
    EXPECT_TRUE(card->ImN_S01_1[16].enabled());
    EXPECT_FALSE(card->ImN_S01_1[14].enabled());
    EXPECT_EQ(card->ImN_S01_1[20].value(), 6);
    EXPECT_DOUBLE_EQ(card->ImNumber1[0].value(), 35.5);
    EXPECT_TRUE(card->SSCheck_S01_1[0].enabled());
    EXPECT_FALSE(card->MsgPanel_S01_1[0].visible());
    // The ratio was 0 before the copy: the hint shows until the next link.
    EXPECT_TRUE(card->MsgPanel_S01_1[3].visible());
    card->SSCheck_S01_1[1].setValue(0);
    card->SetChokusetsuhouLayout();
    EXPECT_FALSE(card->MsgPanel_S01_1[3].visible());
    EXPECT_EQ(card->ImN_S01_1[16].value(), 180);
    EXPECT_FALSE(card->ImN_S01_1[16].enabled());
}

TEST_F(DirectCardChecks, ALandWithoutSheetLeavesEveryFieldEditableAndWarnsOnlyWithAKey) {
    addLand(1, "A-9", 1);
    card->ImT_S01_1[2].setText("A-9");
    card->ImT_S01_1[10].setText("商業");
    card->SetChokusetsuhouLayout();
    EXPECT_TRUE(card->ImT_S01_1[10].enabled());
    EXPECT_EQ(card->ImT_S01_1[10].text(), "商業");
    EXPECT_FALSE(card->SSCheck_S01_1[0].enabled());
    EXPECT_FALSE(card->MsgPanel_S01_1[0].visible());
    card->ImT_S01_1[0].setText("直接");
    card->SetChokusetsuhouLayout();
    EXPECT_TRUE(card->MsgPanel_S01_1[0].visible());
}

// --- input rule of parking lines -----------------------------------------------------------------

TEST_F(DirectCardChecks, ParkingLinesKeepTheInputRuleOrTheFirstBreakIsNamed) {
    struct Case {
        const char* use;
        const char* tick;
        const char* ratio;
        const char* expected;  // "" keeps the rule
    };
    const Case cases[] = {
        {"地下駐車場", "1", "", ""},
        {"地下駐車場", "1", "50", " 3行目は画面右側にある補足説明の入力ﾙｰﾙと違います。"},
        {"地下駐車場", "0", "", " 3行目は画面右側にある補足説明の入力ﾙｰﾙと違います。"},
        {"事務所", "1", "", " 3行目は画面右側にある補足説明の入力ﾙｰﾙと違います。"},
    };
    for (const Case& c : cases) {
        clearGrid();
        card->vaSpread_S01_3.SetText(5, 3, c.use);
        card->vaSpread_S01_3.SetText(6, 3, "300");
        card->vaSpread_S01_3.SetText(8, 3, c.tick);
        card->vaSpread_S01_3.SetText(7, 3, c.ratio);
        card->CheckS01InputRule();
        SCOPED_TRACE(std::string(c.use) + c.tick + c.ratio);
        EXPECT_EQ(card->SSPanel1_S01_3[3].visible(), *c.expected != 0);
        // The row number is formatted "##": a leading blank is no part of the message the user reads.
        if (*c.expected) EXPECT_NE(card->SSPanel1_S01_3[3].caption().find("3行目は画面右側"), std::string::npos);
    }
    // Only the first break is named, and rows after it are not checked for ratios over 100 %.
    clearGrid();
    card->vaSpread_S01_3.SetText(5, 1, "事務所");
    card->vaSpread_S01_3.SetText(8, 1, "1");
    card->vaSpread_S01_3.SetText(5, 2, "事務所");
    card->vaSpread_S01_3.SetText(7, 2, "100.1");
    card->CheckS01InputRule();
    EXPECT_NE(card->SSPanel1_S01_3[3].caption().find("1行目"), std::string::npos);
    EXPECT_FALSE(card->SSPanel1_S01_3[0].visible());
    card->vaSpread_S01_3.SetText(8, 1, "");
    card->CheckS01InputRule();
    EXPECT_TRUE(card->SSPanel1_S01_3[0].visible());
    card->vaSpread_S01_3.SetText(7, 2, "100");
    card->CheckS01InputRule();
    EXPECT_FALSE(card->SSPanel1_S01_3[0].visible());
}

// --- standard floor and floors -------------------------------------------------------------------

TEST_F(DirectCardChecks, StandardFloorMessagesNameWhatIsMissingOrDiffers) {
    card->ImN_S01_1[7].setValue(0);
    EXPECT_EQ(card->GetKijunkaiMessages(), "注意!①建物の利用状況で入力した最有効建築面積が未入力です！");
    card->ImN_S01_1[7].setValue(200.0);
    EXPECT_EQ(card->GetKijunkaiMessages(),
              "注意!(３)㎡当たりの月額支払賃料算出根拠の⑩標準地基準階の賃料にて「基準階」が未入力です！");
    line(1, "", 1, 2);
    line(2, "", 3, 10, 0, 11500);
    card->ImN_S01_2[44].setValue(3);
    card->ImN_S01_2[43].setValue(12000);
    EXPECT_EQ(card->GetKijunkaiMessages(),
              "(確認) 基準階の月額支払賃料は 12,000 円/㎡ですが、内訳には 11,500 円/㎡と入力されています！");
    EXPECT_EQ(cases::caseState().KijunkaiRowS01, 2);
    card->CheckKijunkaiUnitRent();
    EXPECT_TRUE(card->SSPanel1_S01_2[4].visible());
    EXPECT_EQ(card->SSPanel1_S01_2[4].caption(), "確認！(２)総収益算出内訳には、11,500 円/㎡と入力されています！");
    card->ImN_S01_2[45].setValue(1);  // both floors: undecidable, no message
    EXPECT_EQ(card->GetKijunkaiMessages(), "");
    card->ImN_S01_2[44].setValue(0);
    EXPECT_EQ(card->GetKijunkaiMessages(), "(確認) 基準階 地下1階が内訳に存在しません！");
    line(3, "地下", 1, 0);
    EXPECT_EQ(card->GetKijunkaiMessages(), "");
}

TEST_F(DirectCardChecks, FloorMessagesCompareTheBuildingWithTheBreakdown) {
    struct Case {
        std::vector<std::tuple<const char*, int, int, double>> lines;
        double floorsAbove, floorsBelow;
        std::string expected;
    };
    const std::string floors = "(確認) 想定建物の階層と総収益内訳の階層の整合性を確認してください！";
    const std::string same = "(確認) 総収益内訳の床面積が想定建物の建築面積［250.50㎡］と同じ行がありません！";
    const std::string over = "(確認) 総収益内訳の床面積が想定建物の建築面積［250.50㎡］を超える内訳行があります！";
    const Case cases[] = {
        {{{"", 1, 5, 250.5}}, 5, 0, ""},
        {{{"", 1, 4, 250.5}}, 5, 0, floors},
        {{{"", 1, 6, 250.5}, {"", 5, 5, 250.5}}, 5, 0, floors},
        {{{"一括", 1, 6, 250.5}}, 5, 0, floors},
        {{{"", 1, 5, 250.5}}, 5, 1, floors},
        {{{"", 1, 5, 250.5}, {"地下", 1, 1, 100}}, 5, 1, ""},
        {{{"", 1, 5, 240}}, 5, 0, same},
        {{{"", 1, 5, 260}}, 5, 0, over + "\r\n" + same},
        {{{"", 1, 4, 240}, {"一括", 5, 5, 300}}, 5, 0, over + "\r\n" + same},
        {{{"一括", 1, 5, 900}}, 5, 0, ""},
    };
    card->ImN_S01_1[7].setValue(250.5);
    for (const Case& c : cases) {
        clearGrid();
        double total = 0;
        int r = 1;
        for (const auto& [cls, lo, hi, area] : c.lines) {
            line(r++, cls, lo, hi, area);
            total += area;
        }
        card->vaSpread_S01_3.SetText(6, 8, std::to_string(total));
        card->ImN_S01_1[10].setValue(c.floorsAbove);
        card->ImN_S01_1[11].setValue(c.floorsBelow);
        SCOPED_TRACE(r);
        EXPECT_EQ(card->GetFloorConsistencyMessages(), c.expected);
    }
    // Both boxes: the standard-floor message first, then the floor messages; pane 0 only the latter.
    clearGrid();
    line(1, "", 1, 4, 250.5);
    card->vaSpread_S01_3.SetText(6, 8, "250.5");
    card->ImN_S01_2[44].setValue(0);
    card->ImN_S01_2[45].setValue(0);
    card->CheckChokusetsuhouFloors();
    EXPECT_TRUE(card->ImTErrMsg[3].visible());
    EXPECT_EQ(card->ImTErrMsg[3].text().rfind("注意!(３)", 0), 0u);
    EXPECT_TRUE(card->ImTErrMsg[0].visible());
    EXPECT_EQ(card->ImTErrMsg[0].text(), floors);
    EXPECT_EQ(card->ImTErrMsg[3].text().find(floors), card->ImTErrMsg[3].text().size() - floors.size());
}

TEST_F(DirectCardChecks, CandidateMonthsComeFromTheFirstPlainLineOfTheStandardFloor) {
    line(1, "", 3, 5);
    line(2, "一括", 3, 3);
    card->vaSpread_S01_3.SetText(12, 1, "6");
    card->vaSpread_S01_3.SetText(13, 1, "2");
    card->vaSpread_S01_3.SetText(12, 2, "10");
    card->ImN_S01_2[42].setValue(2500);
    card->ImN_S01_2[44].setValue(3);
    card->ImN_S01_3[5].setValue(10);
    card->ImN_S01_3[6].setValue(1.5);
    card->SyncKijunkaiMonths();
    EXPECT_EQ(card->ImN_S01_2[50].value(), 6);
    EXPECT_EQ(card->ImN_S01_2[51].value(), 2);
    EXPECT_EQ(card->ImN_S01_2[49].value(), 10);
    EXPECT_NE(card->ImN_S01_2[52].value(), 0);
    // The standard-floor search itself takes the last matching row.
    EXPECT_EQ(Sou_jirei::FindKijunkaiRowOnCard(), 2);
}

// --- breakdown grid and Enter --------------------------------------------------------------------

TEST_F(DirectCardChecks, BreakdownEditsDeriveRatiosAndRowCommandsMoveLines) {
    auto& g = card->vaSpread_S01_3;
    g.typeCell(6, 1, "40");
    g.typeCell(9, 1, "30");
    EXPECT_EQ(QvGlobal::LeadingNumber(g.GetText(7, 1)), 75.0);
    g.typeCell(7, 1, "80");
    EXPECT_EQ(QvGlobal::LeadingNumber(g.GetText(9, 1)), 32.0);
    g.typeCell(14, 1, "1000000");
    g.typeCell(12, 1, "0");
    EXPECT_EQ(g.GetText(14, 1), "");

    for (int r = 1; r <= 5; ++r) g.SetText(5, r, "用" + std::to_string(r));
    g.setActiveCell(5, 2);
    ui.answerMsgBox("2行目に行を挿入しても良いですか？", forms::vbOK);
    card->CSCmdBtn_S01_3[0].click();
    EXPECT_EQ(g.GetText(5, 2), "");
    EXPECT_EQ(g.GetText(5, 3), "用2");
    EXPECT_EQ(g.GetText(5, 5), "用4");
    ui.answerMsgBox("2行目を削除しても良いですか？", forms::vbOK);
    card->CSCmdBtn_S01_3[1].click();
    EXPECT_EQ(g.GetText(5, 2), "用2");
    EXPECT_EQ(g.GetText(5, 5), "");
    g.SetText(1, 1, "1");
    g.setActiveCell(5, 2);
    ui.answerMsgBox("1行目のデータを複写しても良いですか？", forms::vbOK);
    card->CSCmdBtn_S01_3[2].click();
    EXPECT_EQ(g.GetText(5, 2), "用1");
    EXPECT_EQ(g.GetText(1, 2), "0");
    EXPECT_EQ(g.GetText(5, 3), "用2");
    ui.answerMsgBox("3行目を削除しても良いですか？", forms::vbCancel);
    g.setActiveCell(5, 3);
    card->CSCmdBtn_S01_3[1].click();
    EXPECT_EQ(g.GetText(5, 3), "用2");
    g.setActiveCell(5, 1);
    card->CSCmdBtn_S01_3[2].click();  // 同上 on row 1: nothing, no question
    g.setActiveCell(5, 6);
    card->CSCmdBtn_S01_3[0].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectCardChecks, EnterFollowsTheCardsOrderAndALongNameWarns) {
    card->Show();
    const std::tuple<forms::Control*, forms::Control*> moves[] = {
        {&card->ImT_S01_1[2], &card->ImN_S01_1[4]},   {&card->ImT_S01_1[11], &card->ImT_S01_1[17]},
        {&card->ImN_S01_1[9], &card->ImN_S01_1[12]},  {&card->ImN_S01_3[17], &card->ImN_S01_3[29]},
        {&card->ImN_S01_4[20], &card->ImN_S01_4[6]},  {&card->ImN_S01_5[6], &card->ImT_S01_5[0]},
        {&card->ImT_S01_5[2], &card->MenuButton[5]},  {&card->ImN_S01_6[23], &card->ImN_S01_6[27]},
        {&card->ImN_S01_6[27], &card->ImT_S01_6[0]},
        {&card->ImN_S01_4[19], &card->ImN_S01_4[3]},
    };
    for (const auto& [from, to] : moves) {
        from->setFocus();
        from->pressEnter();
        EXPECT_EQ(card->activeControl(), to) << from->name() << "(" << from->index() << ")";
    }
    // Enter in the capital expenditure's rate works the card out as leaving it does: the capital
    // expenditure follows its rate.
    card->ImN_S01_4[8].setValue(200000.0);
    card->ImN_S01_1[13].setValue(10.0);
    card->ImN_S01_4[11].setValue(2000000.0);
    card->ImN_S01_6[27].setFocus();
    card->ImN_S01_6[27].type("10");
    card->ImN_S01_6[27].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImT_S01_6[0]);
    EXPECT_EQ(card->ImN_S01_6[25].value(), 200000);
    card->ImT_S01_1[0].setText(std::string(21, 'a'));
    EXPECT_TRUE(card->MsgPanelKanriNo[0].visible());
    EXPECT_EQ(card->MsgPanelKanriNo[0].caption(), "文字数がオーバーしています。");
    card->ImT_S01_1[0].setText(std::string(20, 'a'));
    EXPECT_FALSE(card->MsgPanelKanriNo[0].visible());
}

// --- figures the card works out ----------------------------------------------------------------------

// A figure the card works out from others takes no typing (Enter passes it by) and keeps its figure;
// what it comes of is typed and stays. ④延床面積 is typed until the breakdown gives a floor-area
// total; the initial investment and the building's public charges are worked out under a rule of
// the file and typed under "手入力する" or without a rule.
TEST_F(DirectCardChecks, TheFiguresTheCardWorksOutTakeNoTyping) {
    for (int slot : {32, 33, 34, 35, 58, 59}) setting(slot, 0);
    card->Show();
    struct Typed {
        forms::NumberBox* box;
        const char* text;
        double holds;
    };
    const Typed typed[] = {
        {&card->ImN_S01_1[17], "200", 200},         {&card->ImN_S01_3[20], "25", 25},
        {&card->ImN_S01_4[1], "60", 60},            {&card->ImN_S01_4[19], "25", 25},
        {&card->ImN_S01_4[0], "5", 5},              {&card->ImN_S01_4[4], "1", 1},
        {&card->ImN_S01_1[13], "500", 500},         // no floor area in the breakdown
        {&card->ImN_S01_4[11], "2000000", 2000000}, // no rule of the file
        {&card->ImN_S01_5[10], "9000", 9000},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.box->displayName());
        t.box->setFocus();
        EXPECT_TRUE(t.box->type(t.text));
        t.box->pressEnter();
        EXPECT_EQ(t.box->value(), t.holds);
    }
    card->CalcChokusetsuhou();
    for (const Typed& t : typed) EXPECT_EQ(t.box->value(), t.holds) << t.box->displayName();
    struct Worked {
        forms::NumberBox* box;
        double holds;
    };
    const Worked worked[] = {
        {&card->ImN_S01_1[22], 0},  {&card->ImN_S01_2[12], 0},       {&card->ImN_S01_2[46], 0},
        {&card->ImN_S01_3[23], 75}, {&card->ImN_S01_3[24], 75},      {&card->ImN_S01_3[4], 0},
        {&card->ImN_S01_4[2], 15},  {&card->ImN_S01_4[9], 500},      {&card->ImN_S01_5[0], 2000000},
        {&card->ImN_S01_5[27], 200}, {&card->ImN_S01_6[8], 4},       {&card->ImN_S01_6[26], 2000000},
    };
    for (const Worked& w : worked) {
        SCOPED_TRACE(w.box->displayName());
        EXPECT_TRUE(w.box->refusesTyping());
        EXPECT_FALSE(w.box->type("12"));
        EXPECT_EQ(w.box->value(), w.holds);
    }
    // Enter from 運用利回り passes ⑯ by to the next figure typed.
    card->ImN_S01_3[3].setFocus();
    card->ImN_S01_3[3].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImN_S01_3[5]);

    // A floor-area total of the breakdown is ④延床面積, said over the 500 typed; without it the
    // figure is typed again.
    line(1, "", 0, 0, 300, 0);
    ui.answerMsgBox("④延床面積に入力された 500.00 を、延床面積の計から求めた 300.00 に置き換えました。", forms::vbOK);
    card->CalcChokusetsuhou();
    EXPECT_EQ(card->ImN_S01_1[13].value(), 300);
    EXPECT_FALSE(card->ImN_S01_1[13].type("500"));
    clearGrid();
    card->CalcChokusetsuhou();
    EXPECT_EQ(card->ImN_S01_1[13].value(), 300);
    EXPECT_FALSE(card->ImN_S01_1[13].refusesTyping());

    // 上3桁自動計算 and 百円未満切り捨て: both are worked out, 6,789 円/㎡ over 300 ㎡ giving
    // 2,036,700 and so 2,040,000, half of it taxed at 14 ‰ 14,280 and so 14,200.
    setting(32, 1);
    setting(34, 1);
    card->ImN_S01_4[8].setValue(6789.0);
    card->ImN_S01_5[8].setValue(50.0);
    card->ImN_S01_5[9].setValue(14.0);
    card->CalcChokusetsuhou();
    EXPECT_EQ(card->ImN_S01_4[11].value(), 2040000);
    EXPECT_EQ(card->ImN_S01_5[10].value(), 14200);
    EXPECT_FALSE(card->ImN_S01_4[11].type("12"));
    EXPECT_FALSE(card->ImN_S01_5[10].type("12"));
    EXPECT_EQ(card->ImN_S01_4[11].value(), 2040000);
    EXPECT_EQ(card->ImN_S01_5[10].value(), 14200);
    // 手入力する: typed, and the typed figure is what the card goes on with.
    setting(33, 1);
    setting(35, 1);
    card->CalcChokusetsuhou();
    for (auto [box, text, holds] : {std::tuple{&card->ImN_S01_4[11], "1234567", 1234567.0},
                                    std::tuple{&card->ImN_S01_5[10], "9999", 9999.0}}) {
        SCOPED_TRACE(box->displayName());
        box->setFocus();
        EXPECT_TRUE(box->type(text));
        box->pressEnter();
        EXPECT_EQ(box->value(), holds);
    }
    EXPECT_EQ(card->ImN_S01_5[0].value(), 1234567);
    EXPECT_EQ(card->Label1[232].caption(), "手入力");
    card->HidePickList();
}

TEST_F(DirectCardChecks, PickListsOpenOnTheFieldAndWriteWhatIsTaken) {
    addLand(1, "A-1");
    addLand(2, "B-2");
    card->Show();
    card->ImT_S01_1[2].setFocus();
    auto* list = card->pickList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1.ListCount(), 2);
    list->ListEnter(list->List1.List(1));
    EXPECT_EQ(card->ImT_S01_1[2].text(), "B-2");
    EXPECT_EQ(card->activeControl(), &card->ImT_S01_1[3]);  // and the appraisers' list is open for it
    // A number box of pane 2 closes whatever list is open.
    card->ImT_S01_1[2].setFocus();
    EXPECT_TRUE(list->isVisible());
    card->ImN_S01_3[3].setFocus();
    EXPECT_FALSE(list->isVisible());

    // The category column of the breakdown: four fixed items, written into the active row.
    card->vaSpread_S01_3.moveTo(2, 3);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1.ListCount(), 4);
    list->ListEnter("一括");
    EXPECT_EQ(card->vaSpread_S01_3.GetText(2, 3), "一括");
    // Its reopen action empties the cell first.
    card->vaSpread_S01_3.dblClickCell(2, 3);
    EXPECT_EQ(card->vaSpread_S01_3.GetText(2, 3), "");
    EXPECT_TRUE(list->isVisible());
}

TEST_F(DirectCardChecks, EmptyAppraiserAndPrefectureStartOnTheFilesDefaults) {
    std::filesystem::create_directories(dir.file("MST_KAN"));
    masters::seedPrefectureMaster();
    const std::string appraisers = dir.file("MST_KAN") + "/MST_004_13.MDB";
    KELMAR::CreatePrefectureMasterDatabase(2, 0, appraisers);
    dao::Database::open(appraisers).execute(
        "INSERT INTO マスタ (コード, 評価員, 分科会コード) VALUES (5, '田中', 1), (9, '佐藤', 1), (12, '鈴木', 1)");
    KELMAR::WriteKelmarIni("HyoukainName", "", "佐藤");
    core::openFile().DefaultPrefectureCode = "13";
    card->Show();
    card->ImN_S01_1[2].setValue(0);
    card->ImN_S01_1[2].setFocus();
    auto* list = card->pickList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->List1.ListIndex(), 0);
    EXPECT_EQ(masters::rowCode(list->List1.List(list->List1.ListIndex())), 13);
    EXPECT_EQ(card->ImN_S01_1[2].value(), 0) << "preselected, not taken";
    list->ListEnter(list->List1.List(list->List1.ListIndex()));
    EXPECT_EQ(card->ImN_S01_1[2].value(), 13);

    card->ImT_S01_1[3].setText("");
    card->ImT_S01_1[3].setFocus();
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->List1.ListIndex(), 0);
    EXPECT_EQ(masters::rowCode(list->List1.List(list->List1.ListIndex())), 9);
    EXPECT_EQ(card->ImT_S01_1[3].text(), "");

    // A field that already holds a value opens the list without a choice made for the user.
    card->ImT_S01_1[3].setText("田中");
    card->ImN_S01_3[3].setFocus();
    card->ImT_S01_1[3].setFocus();
    EXPECT_EQ(list->List1.ListIndex(), -1);
}

// --- the worksheets ------------------------------------------------------------------------------

TEST_F(DirectCardChecks, MaintenanceWorksheetComputesTheRateKeepsItsInputsPerFileAndWritesTheCard) {
    card->ImT_S01_1[2].setText("A-1");
    card->vaSpread_S01_3.SetText(9, 8, "500");
    card->vaSpread_S01_3.SetText(11, 8, "2000000");
    card->ImN_S01_3[1].setValue(24'000'000);
    card->ImN_S01_3[15].setValue(1'200'000);
    card->ImN_S01_3[10].setValue(300'000);
    ui.onModal("Qv_SO_IJIKANRI", [&](forms::Form& f) {
        auto& s = static_cast<Qv_SO_IJIKANRI&>(f);
        EXPECT_EQ(s.ImNumber1[1].value(), 1);  // a land never opened: ③ 1, the rest 0
        EXPECT_EQ(s.ImNumber1[0].value(), 0);
        s.ImNumber1[0].setValue(100);
        s.ImNumber1[8].setValue(3);
        s.ImNumber1[11].setValue(4);
        EXPECT_EQ(s.ImNumber1[3].value(), 600'000);
        EXPECT_EQ(s.ImNumber1[7].value(), 25'500'000);
        EXPECT_EQ(s.ImNumber1[9].value(), 765'000);
        EXPECT_DOUBLE_EQ(s.ImNumber1[12].value(), 0.3);
        EXPECT_EQ(s.ImNumber1[13].value(), 600'000);
        EXPECT_EQ(s.ImNumber1[14].value(), 1'965'000);
        EXPECT_DOUBLE_EQ(s.ImNumber1[15].value(), 7.7);
        s.ImNumber1[11].setValue(3);
        EXPECT_DOUBLE_EQ(s.ImNumber1[12].value(), 0.3);
        ui.answerMsgBox("建物維持管理費率を評価書に代入しても良いですか？", forms::vbOK);
        s.CSCmdBtn1[0].click();
    });
    card->CSCmdBtn_S01_4[0].click();
    EXPECT_DOUBLE_EQ(card->ImN_S01_5[4].value(), 7.7);

    // "キャンセル" keeps the new inputs but leaves the card alone.
    ui.onModal("Qv_SO_IJIKANRI", [&](forms::Form& f) {
        auto& s = static_cast<Qv_SO_IJIKANRI&>(f);
        EXPECT_EQ(s.ImNumber1[0].value(), 100);
        EXPECT_EQ(s.ImNumber1[11].value(), 3);
        s.ImNumber1[0].setValue(200);
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdBtn_S01_4[0].click();
    EXPECT_DOUBLE_EQ(card->ImN_S01_5[4].value(), 7.7);

    // The values live in this valuation file's settings: land A-1 of another file starts afresh.
    const cases::ui::WorksheetSettings here("Qv_SO_IJIKANRI", "A-1");
    EXPECT_EQ(here.number("ImNumber1(0)"), 200);
    EXPECT_EQ(here.file(), store::valuationFilePath("Kelmar.ini"));
    core::openFile().CurrentFileNumber = 2;
    std::filesystem::create_directories(dir.path() / "SOUZO" / "0002");
    EXPECT_EQ(cases::ui::WorksheetSettings("Qv_SO_IJIKANRI", "A-1").number("ImNumber1(0)"), 0);
    EXPECT_TRUE(KELMAR::ReadKelmarIni("Qv_SO_IJIKANRIA-1", "ImNumber1(0)").empty());
}

TEST_F(DirectCardChecks, ATypedLandNumberCannotReachAnotherSection) {
    EXPECT_EQ(cases::ui::WorksheetSection("KAN_Kousokouka", "1-1"), "KAN_Kousokouka1-1");
    EXPECT_EQ(cases::ui::WorksheetSection("KAN_Kousokouka", "x]\r\n[y"), "KAN_Kousokoukax%5D%0D%0A%5By");
    const cases::ui::WorksheetSettings odd("KAN_Kousokouka", "A]=1\n[B");
    odd.write("ImNumber1(0)", 5.0);
    const cases::ui::WorksheetSettings other("KAN_Kousokouka", "B");
    other.write("ImNumber1(0)", 7.0);
    EXPECT_EQ(odd.number("ImNumber1(0)"), 5);
    EXPECT_EQ(other.number("ImNumber1(0)"), 7);
}

TEST_F(DirectCardChecks, PublicChargesSheetTakesThePriceAssessesTheTaxesAndWritesTheTotal) {
    addLand(1, "A-1", 1);
    putHead("SO_08", "A-1");
    putRow("SO_08", "実数テーブル", "A-1", 1, 8, 100'000.0);
    putRow("SO_08", "実数テーブル", "A-1", 1, 6, 80.0);
    card->ImT_S01_1[2].setText("A-1");
    card->ImN_S01_1[17].setValue(400.0);
    ui.onModal("KAN_Kousokouka", [&](forms::Form& f) {
        auto& s = static_cast<KAN_Kousokouka&>(f);
        EXPECT_EQ(s.ImNumber1[4].value(), 400);
        EXPECT_EQ(s.ImNumber1[2].value(), 87'500);  // 100,000 / 0.8 x 0.7
        for (int i : {7, 13, 36, 19, 25, 42}) EXPECT_EQ(s.ImNumber1[i].value(), 87'500) << i;
        EXPECT_EQ(s.fpSpread1.GetText(1, 1), "イ：専用住宅");
        EXPECT_EQ(s.fpSpread1.GetText(3, 5), "0.75");
        // 住宅地 with ratio 0.5 on 400 ㎡: Ｂ 200, the non-residential fractions 1/3 and 2/3.
        s.ImNumber1[5].setValue(0.5);
        EXPECT_EQ(s.ImNumber1[6].value(), 200);
        EXPECT_EQ(s.ImNumber1[8].value(), 200);
        EXPECT_EQ(s.ImNumber1[34].value(), 3);
        EXPECT_EQ(s.ImNumber1[45].value(), 2);
        EXPECT_EQ(s.ImNumber1[40].value(), 3);
        // Ａ 100,000 typed, small residential 200 ㎡, defaults: 100,000 x 200 / 6 x 0.014.
        s.Option1[1].click();
        s.ImNumber1[3].setValue(100'000);
        EXPECT_FALSE(s.SSPanelKouji.visible());
        EXPECT_EQ(s.ImNumber1[12].value(), 46'667);
        const double all = s.ImNumber1[12].value() + s.ImNumber1[18].value() + s.ImNumber1[38].value() +
                           s.ImNumber1[24].value() + s.ImNumber1[31].value() + s.ImNumber1[44].value();
        EXPECT_EQ(s.ImNumber1[32].value(), std::floor(all / 100) * 100);
        s.Check1[2].click();
        EXPECT_EQ(s.ImNumber1[32].value(),
                  std::floor((s.ImNumber1[12].value() + s.ImNumber1[18].value() + s.ImNumber1[38].value()) / 100) * 100);
        // 地価調査 computes as 地価公示 and leaves 地価公示 chosen.
        s.Option1[2].click();
        EXPECT_TRUE(s.Option1[0].value());
        EXPECT_EQ(s.ImNumber1[2].value(), 87'500);
        ui.answerInputBox(std::string("1.5"));
        s.cmdIkkatu[0].click();
        EXPECT_EQ(s.ImNumber1[35].value(), 1.5);
        ui.answerMsgBox("公租公課（土地）を評価書に代入しても良いですか？", forms::vbOK);
        s.CSCmdBtn1[0].click();
    });
    card->CSCmdBtn_S01_4[1].click();
    EXPECT_GT(card->ImN_S01_5[6].value(), 0);
    EXPECT_EQ(std::fmod(card->ImN_S01_5[6].value(), 100), 0);
    EXPECT_EQ(card->ImT_S01_5[0].text(), "査定額");
    // Reopened: every input comes back, the criteria from "KousoTochi.ini".
    ui.onModal("KAN_Kousokouka", [&](forms::Form& f) {
        auto& s = static_cast<KAN_Kousokouka&>(f);
        EXPECT_EQ(s.ImNumber1[5].value(), 0.5);
        EXPECT_EQ(s.ImNumber1[35].value(), 1.5);
        EXPECT_EQ(s.Check1[2].value(), 1);
        EXPECT_EQ(s.fpSpread1.GetText(2, 6), "3/4以上");
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdBtn_S01_4[1].click();
    EXPECT_FALSE(QvGlobal::ReadIni("KAN_Kousokouka", "区分1", dir.file("KousoTochi.ini")).empty());
}

TEST_F(DirectCardChecks, PublicChargesEdgeCases) {
    // A commercial land: ratio 0 puts the whole land into the non-residential row at 1/1.
    addLand(1, "B-1", 2);
    card->ImT_S01_1[2].setText("B-1");
    card->ImN_S01_1[17].setValue(500.0);
    ui.onModal("KAN_Kousokouka", [&](forms::Form& f) {
        auto& s = static_cast<KAN_Kousokouka&>(f);
        EXPECT_EQ(s.ImNumber1[33].value(), 500);
        EXPECT_EQ(s.ImNumber1[34].value(), 1);
        EXPECT_EQ(s.ImNumber1[40].value(), 1);
        EXPECT_EQ(s.ImNumber1[45].value(), 1);
        // 戸建住宅 on 500 ㎡: ratio 1, Ｂ 500, small residential 200, other residential 300.
        s.ImNumber1[33].setValue(0);
        s.Check1[1].click();
        EXPECT_EQ(s.ImNumber1[5].value(), 1);
        EXPECT_FALSE(s.ImNumber1[5].enabled());
        EXPECT_EQ(s.ImNumber1[6].value(), 500);
        EXPECT_EQ(s.ImNumber1[8].value(), 200);
        EXPECT_EQ(s.ImNumber1[14].value(), 300);
        // 手入力: the typed price stays and the box is editable.
        s.Combo1[0].choose(1);
        EXPECT_FALSE(s.ImNumber1[0].locked());
        // A 代入 button beyond the criteria rows does nothing.
        s.fpSpread1.clickCell(4, 9);
        EXPECT_EQ(s.ImNumber1[5].value(), 1);
        s.fpSpread1.clickCell(4, 2);
        EXPECT_EQ(s.ImNumber1[5].value(), 0.5);
        // The standard price of the fixed-asset panel is out of reach until that way is chosen,
        // and the published price's boxes go with their panel then.
        EXPECT_FALSE(s.ImNumber1[3].visibleOnForm());
        s.Option1[1].click();
        EXPECT_TRUE(s.ImNumber1[3].visibleOnForm());
        for (forms::Control* c : std::initializer_list<forms::Control*>{&s.ImNumber1[0], &s.ImNumber1[2], &s.Combo1[0]})
            EXPECT_FALSE(c->visibleOnForm()) << c->displayName();
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdBtn_S01_4[1].click();
    EXPECT_EQ(card->ImN_S01_5[6].value(), 0);
}

// --- the file's settings unreadable ------------------------------------------------------------------

// The settings the card's figures follow cannot be read (SO_SET01 damaged): a case asked for is not
// shown, the card keeps the key it had (none) and its key boxes, and leaving it stores nothing, so
// the case's typed yields (kept by 手入力, setting 31) are not worked out anew without their rule.
TEST_F(DirectCardChecks, AFileWhoseSettingsCannotBeReadLoadsNoCaseAndStoresNothing) {
    setting(31, 1);
    case_store_testing::putDirectMaster(folder(), "D1", 1, 1, "A-1", {{{6, 22}, 4.5}, {{6, 23}, 3.25}, {{3, 11}, 1200000}});
    dao::releaseIdleConnections();
    const std::string cases = folder() + "/Qv_SO_S01.MDB";
    const std::string stored = testing_support::readFile(cases);
    testing_support::damageFile(SOU_SOUZO::SettingsPath());
    card->Show();
    ui.answerMsgBox("SO_SET01.MDB", forms::vbOK);
    card->dispatch([&] { card->LoadListCase("D1", 1); });
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(cases::caseState().CurrentCaseS01.isNoKey());
    EXPECT_EQ(card->ImT_S01_1[0].text(), "");
    EXPECT_EQ(card->ImN_S01_1[0].value(), 0);
    card->Unload();
    dao::releaseIdleConnections();
    EXPECT_TRUE(testing_support::readFile(cases) == stored) << "the case was stored";
}

}  // namespace
