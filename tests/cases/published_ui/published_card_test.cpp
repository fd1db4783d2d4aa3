// The published land-price cards: their arithmetic (rule words, totals, price), a point entered by
// keyboard along the Enter chains of each card, the save points, moving between cases, deleting,
// the environment defaults and the four kinds kept apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cases/published_cases.h"
#include "cases/published_ui/published_arithmetic.h"
#include "masters/sentences.h"
#include "platform/dao/database.h"
#include "published_fixture.h"
#include "support/form_boxes.h"
#include "support/store_dump.h"

namespace {

using cases::published::CardScreen;

// --- arithmetic ---------------------------------------------------------------------------------

TEST(PublishedArithmetic, TotalsByRuleWord) {
    struct Case {
        const char* rule;
        std::vector<double> rows;
        double total;
    } cases[] = {
        {"和", {}, 100},
        {"積整", {}, 100},
        {"積小", {}, 100},
        {"和", {3.0, -2.0, 0, 0, 0}, 101.0},
        {"積整", {2.5, -1.0}, 101},          // 101.475
        {"積小", {2.5, -1.0}, 101.5},        // 101.475 to one decimal
        {"積小", {1.25}, 101.3},             // 101.25 half up
        {"積整", {0, 10, 0}, 110},           // zero rows take no part
        {"積整", {-100}, 0},                 // a product of 0
        {"積整", {-150}, -50},               // beyond -100 the product is negative
        {"積整", {-102.7}, -3},              // -2.7 half away from zero, as the shared rounding does
        {"積小", {-102.75}, -2.8},           // one decimal: half away from zero
        {"", {5}, 0},                        // a caption that is none of the words
        {"乗", {5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.rows.size()));
        EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedTotal(c.rule, c.rows), c.total);
    }
}

TEST(PublishedArithmetic, PriceAndItsFactors) {
    EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedPrice(250000, 101, 101), 250000);
    EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedPrice(1234567.5, 0, 0), 1234568);  // zero totals count as 1
    EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedPrice(0, 100, 100), 0);
    EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedPrice(100000, 110, 0), 110000);
    // A negative individual total enters as 100 / total: no division by zero, no crash.
    EXPECT_DOUBLE_EQ(SO_KEISAN::PublishedPrice(100000, 0, -50), -200000);
}

TEST(PublishedArithmetic, RuleWordsFromTheFileSlots) {
    using W = std::array<std::string, 2>;
    EXPECT_EQ(SO_KEISAN::PublishedRuleWords({0, 0, 0, 0, 0, 0}, W{"和", "和"}), (W{"和", "和"}));
    EXPECT_EQ(SO_KEISAN::PublishedRuleWords({0, 1, 0, 0, 0, 1}, W{"和", "和"}), (W{"積整", "積小"}));
    EXPECT_EQ(SO_KEISAN::PublishedRuleWords({1, 1, 1, 1, 0, 0}, W{"和", "和"}), (W{"積小", "和"}));  // the last wins
    EXPECT_EQ(SO_KEISAN::PublishedRuleWords({0, 0, 0, 0, 0, 0}, W{"積整", "x"}), (W{"積整", "x"}));   // none: kept
}

// --- the residential card --------------------------------------------------------------------------

// Types a value into the box that has the focus and presses Enter (Tab in a box of several lines,
// where Enter begins a line).
void typeEnter(CardScreen& card, const std::string& text) {
    forms::Control* c = card.activeControl();
    ASSERT_NE(c, nullptr);
    auto* t = dynamic_cast<forms::TextBox*>(c);
    if (t) t->type(text);
    else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) n->type(text);
    if (t && t->multiLine()) c->pressKey(forms::vbKeyTab);
    else c->pressEnter();
}

std::string focusName(CardScreen& card) {
    forms::Control* c = card.activeControl();
    if (!c) return "(none)";
    return (c->name() == "ImText1" ? "T" : c->name() == "ImNumber1" ? "N" : c->name()) + std::to_string(c->index());
}

TEST_F(PublishedCardTest, ResidentialPointEnteredAlongTheEnterChainAndSaved) {
    core::fileSettings().Set01Options[1] = 1;  // total 1 by 積整
    core::fileSettings().Set01Options[3] = 1;  // total 2 by 和
    CardScreen& card = openFromMenu(1);
    EXPECT_EQ(card.caption(), "【一般】　公示地･基準地カード（住宅地･商業地）");
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.ImT1[0].text(), "");
    EXPECT_FALSE(card.PanLeft.visible());
    EXPECT_EQ(card.Label2[0].caption(), "積整");
    EXPECT_EQ(card.Label2[1].caption(), "和");
    EXPECT_EQ(card.lblKakaku.caption(), "0");
    EXPECT_TRUE(card.Option1[0].value());

    card.ImT1[0].setFocus();
    typeEnter(card, "中央");
    EXPECT_EQ(focusName(card), "ImN10");
    ui.answerMsgBox("このまま編集しますか", forms::vbYes);
    typeEnter(card, "5");
    EXPECT_EQ(focusName(card), "ImT11");
    typeEnter(card, "中央");
    typeEnter(card, "5");
    typeEnter(card, "12");
    EXPECT_EQ(focusName(card), "N13");
    EXPECT_EQ(card.CurrentPage(), 0);

    // Page 1 along its chain, then page 2.
    const std::vector<std::pair<const char*, const char*>> page1 = {
        {"N13", "6.0"}, {"T15", "有"}, {"T16", "市道"}, {"T18", "幹線"}, {"T19", "街路1"}, {"T20", "街路2"},
        {"T22", "ＪＲ線"}, {"T23", "東京"}, {"N17", "800"}, {"T24", "ｍ"}, {"T28", "東京駅"}, {"N18", "3"},
        {"T29", "km"}, {"T59", "区役所"}, {"N38", "500"}, {"T30", "銀座"}, {"N19", "1.5"}, {"T31", "km"},
        {"T32", "公園"}, {"N35", "200"}, {"T21", "ｍ"}, {"T33", "接近1"}, {"T34", "接近2"}, {"T35", "有"},
        {"T36", "有"}, {"T37", "有"}, {"T38", "無"}, {"T40", "無"}, {"T41", "平坦"}, {"T42", "普通"},
        {"N20", "150.5"}, {"T12", "環境1"}, {"T1", "環境2"}, {"T0", "環境3"}, {"T46", "市街化"}, {"T47", "1住居"},
        {"N21", "60"}, {"N22", "200"}, {"N23", "200"}, {"T48", "準防"}, {"T50", "行政1"}, {"T51", "行政2"},
        {"T52", "行政3"}};
    for (const auto& [box, value] : page1) {
        SCOPED_TRACE(box);
        EXPECT_EQ(focusName(card), box);
        typeEnter(card, value);
        card.HidePickers();
    }
    EXPECT_EQ(card.CurrentPage(), 1);
    const std::vector<std::pair<const char*, const char*>> page2 = {
        {"N25", "165"}, {"N26", "10"}, {"N27", "16.5"}, {"T53", "長方形"}, {"T54", "一方路"}, {"T56", "画地1"},
        {"T57", "画地2"}, {"T60", ""}, {"T61", ""}, {"T62", ""}, {"N40", ""}, {"N41", ""}, {"N42", ""}, {"N43", ""},
        {"T63", ""}, {"N32", "250000"}, {"T58", "令和"}, {"N36", "5"}, {"N37", "1"}, {"T2", "時点1"},
        {"N8", "2.5"}, {"T3", "時点2"}, {"N9", "-1.0"}, {"T7", "個別1"}, {"N7", "3.0"}, {"T8", "個別2"},
        {"N14", "-2.0"}, {"T9", ""}, {"N15", ""}, {"T10", ""}, {"N16", ""}, {"T11", ""}, {"N4", ""}};
    for (const auto& [box, value] : page2) {
        SCOPED_TRACE(box);
        EXPECT_EQ(focusName(card), box);
        typeEnter(card, value);
        card.HidePickers();
    }
    EXPECT_EQ(focusName(card), "N4");  // the last box keeps the focus

    // The worked example: 101 (積整), 101.0 (和), 250,000.
    EXPECT_DOUBLE_EQ(card.ImNumber1[31].value(), 101);
    EXPECT_DOUBLE_EQ(card.ImNumber1[30].value(), 101);
    EXPECT_EQ(card.lblKakaku.caption(), "250,000");
    // Rows 3-5 of the time correction take no part.
    card.ImNumber1[10].setValue(50);
    card.recalculate();
    EXPECT_DOUBLE_EQ(card.ImNumber1[31].value(), 101);

    // 基準地: the price caption follows.
    card.Option1[1].click();
    EXPECT_EQ(card.Label1[12].caption(), "標 準 価 格");

    // Saved under the key; a fresh card reads every value back.
    ASSERT_EQ(Sou_jirei::SaveK01("中央", 5), cases::SaveResult::Saved);
    card.ClearCardAndKey();
    EXPECT_EQ(card.ImText1[22].text(), "");
    Sou_jirei::LoadK01("中央", 5, "", true);
    EXPECT_EQ(card.ImT1[1].text(), "中央");
    EXPECT_DOUBLE_EQ(card.ImN1[2].value(), 12);
    EXPECT_EQ(card.ImText1[22].text(), "ＪＲ線");
    EXPECT_EQ(card.ImText1[0].text(), "環境3");
    EXPECT_DOUBLE_EQ(card.ImNumber1[20].value(), 150.5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[38].value(), 500);
    EXPECT_TRUE(card.Option1[1].value());
    EXPECT_EQ(card.Label1[12].caption(), "標 準 価 格");
    EXPECT_EQ(card.lblKakaku.caption(), "250,000");
    EXPECT_FALSE(card.SSCheck.value());
}

TEST_F(PublishedCardTest, PriceShownRoundedAndTotalsAtZeroCountAsOne) {
    CardScreen& card = openFromMenu(1);
    card.Label2[0].setCaption("");  // a rule word cleared by hand: that total is 0
    card.ImNumber1[32].setValue(1234567.5);
    card.recalculate();
    EXPECT_DOUBLE_EQ(card.ImNumber1[31].value(), 0);
    EXPECT_DOUBLE_EQ(card.ImNumber1[30].value(), 100);
    EXPECT_EQ(card.lblKakaku.caption(), "1,234,568");

    // Time rows 3-5 take no part; the five individual rows are 7, 14, 15, 16 and 4, all counted.
    card.Label2[0].setCaption("和");
    for (int i : {10, 11, 12}) card.ImNumber1[i].setValue(50);
    card.ImNumber1[8].setValue(2);
    for (int i : {7, 14, 15, 16, 4}) card.ImNumber1[i].setValue(1);
    card.ImNumber1[32].setValue(105000);
    card.recalculate();
    EXPECT_DOUBLE_EQ(card.ImNumber1[31].value(), 102);
    EXPECT_DOUBLE_EQ(card.ImNumber1[30].value(), 105);
    EXPECT_EQ(card.lblKakaku.caption(), "102,000");
}

// --- save points ----------------------------------------------------------------------------------

TEST_F(PublishedCardTest, MovingToAnotherKeySavesUnderTheLoadedKeyNotTheTypedOne) {
    CardScreen& card = openFromMenu(1);
    card.ImT1[0].setText("A");
    card.ImN1[0].setValue(1);
    ui.answerMsgBox("このまま編集しますか", forms::vbNo);
    card.ImN1[0].setFocus();
    card.ImN1[0].pressEnter();
    card.ImText1[22].setText("A線");
    card.ImNumber1[32].setValue(100000);

    // The user types the key of another case and presses Enter: A-1 is saved under A-1.
    card.ImT1[0].setText("B");
    card.ImN1[0].setValue(2);
    ui.answerMsgBox("このまま編集しますか", forms::vbNo);
    card.ImN1[0].setFocus();
    card.ImN1[0].pressEnter();
    EXPECT_EQ(cases::caseState().CurrentCaseK01.name, "B");
    EXPECT_EQ(card.ImText1[22].text(), "");  // "No": cleared but the key
    card.ImText1[22].setText("B線");

    // Previous by database: B-2 saved, A-1 shown with its own values.
    card.CSCmdBtn1[6].click();
    EXPECT_EQ(card.ImT1[0].text(), "A");
    EXPECT_EQ(card.ImText1[22].text(), "A線");
    EXPECT_DOUBLE_EQ(card.ImNumber1[32].value(), 100000);
    card.CSCmdBtn1[7].click();
    EXPECT_EQ(card.ImT1[0].text(), "B");
    EXPECT_EQ(card.ImText1[22].text(), "B線");

    // Closing saves the loaded case and forgets the key.
    card.ImText1[23].setText("B駅");
    card.Unload();
    EXPECT_TRUE(cases::caseState().CurrentCaseK01.isNoKey());
    CardScreen& again = openFromMenu(1);
    Sou_jirei::LoadK01("B", 2, "", true);
    EXPECT_EQ(again.ImText1[23].text(), "B駅");
}

TEST_F(PublishedCardTest, DeleteAsksRemovesTheCaseAndClearsTheKey) {
    CardScreen& card = openFromMenu(1);
    card.ImT1[0].setText("D");
    card.ImN1[0].setValue(3);
    card.ImText1[22].setText("消す線");
    ASSERT_EQ(Sou_jirei::SaveK01("D", 3), cases::SaveResult::Saved);
    Sou_jirei::LoadK01("D", 3, "", true);

    ui.answerMsgBox("このデータを削除しても良いですか", forms::vbNo);
    card.RunToolCommand("ID_ﾃﾞｰﾀ削除");
    EXPECT_EQ(card.ImT1[0].text(), "D");
    ui.answerMsgBox("このデータを削除しても良いですか", forms::vbYes);
    card.RunToolCommand("ID_ﾃﾞｰﾀ削除");
    EXPECT_EQ(card.ImT1[0].text(), "");
    EXPECT_EQ(card.ImText1[22].text(), "");
    EXPECT_TRUE(cases::caseState().CurrentCaseK01.isNoKey());
    dao::Database db = dao::Database::open(fileFolder() + "/SO_K01.MDB");
    EXPECT_TRUE(db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = 'D'").Eof());
    EXPECT_TRUE(db.openRecordset("SELECT * FROM 文字テーブル WHERE 管理名 = 'D'").Eof());
    // Closing now saves nothing under the deleted key.
    card.Unload();
    dao::Database after = dao::Database::open(fileFolder() + "/SO_K01.MDB");
    EXPECT_TRUE(after.openRecordset("SELECT * FROM 主テーブル").Eof());
}

TEST_F(PublishedCardTest, ClearAsksAndNewSavesUnderTheTypedKey) {
    CardScreen& card = openFromMenu(1);
    card.ImT1[0].setText("N");
    card.ImN1[0].setValue(1);
    card.ImText1[15].setText("有");
    ui.answerMsgBox("画面をクリアしても良いですか", forms::vbNo);
    card.RunToolCommand("ID_画面クリア");
    EXPECT_EQ(card.ImText1[15].text(), "有");
    card.RunToolCommand("ID_新規作成");  // saves N-1 first
    EXPECT_EQ(card.ImT1[0].text(), "");
    Sou_jirei::LoadK01("N", 1, "", true);
    EXPECT_EQ(card.ImText1[15].text(), "有");
    ui.answerMsgBox("画面をクリアしても良いですか", forms::vbYes);
    card.RunToolCommand("ID_画面クリア");
    EXPECT_EQ(card.ImText1[15].text(), "");
    EXPECT_TRUE(cases::caseState().CurrentCaseK01.isNoKey());
}

TEST_F(PublishedCardTest, EnvironmentDefaultsSavedAndReadBack) {
    CardScreen& card = openFromMenu(1);
    ui.answerMsgBox("保存済の環境条件規定値はありません！", forms::vbOK);
    card.CSCmd_T01_2[2].click();
    card.ImText1[35].setText("有");
    card.ImText1[0].setText("その他3");
    card.ImNumber1[20].setValue(123.45);
    card.ImText1[22].setText("線");  // not an environment field
    ui.answerMsgBox("環境条件の規定値として保存します。", forms::vbCancel);
    card.CSCmd_T01_2[3].click();
    EXPECT_FALSE(std::filesystem::exists(dir.file("program/KankyoK01.ini")));
    ui.answerMsgBox("環境条件の規定値として保存します。", forms::vbOK);
    card.CSCmd_T01_2[3].click();
    card.ClearCardAndKey();
    ui.answerMsgBox("環境条件の規定値を読込ます。", forms::vbOK);
    card.CSCmd_T01_2[2].click();
    EXPECT_EQ(card.ImText1[35].text(), "有");
    EXPECT_EQ(card.ImText1[0].text(), "その他3");
    EXPECT_DOUBLE_EQ(card.ImNumber1[20].value(), 123.45);
    EXPECT_EQ(card.ImText1[22].text(), "");
}

TEST_F(PublishedCardTest, RouteChecksComeFirstAndEmptyDestinationsSaySo) {
    CardScreen& card = openFromMenu(1);
    ui.answerMsgBox("事例地の県コードまたは市区町村コードを入力してください。", forms::vbOK);
    card.CmdGMap[0].click();
    EXPECT_EQ(ui.lastMessage(), "事例地の県コードまたは市区町村コードを入力してください。");
    card.ImNumber1[43].setValue(101);
    ui.answerMsgBox("公基準地の緯度経度を取得してください。", forms::vbOK);
    card.CmdGMap[0].click();
    EXPECT_EQ(ui.lastMessage(), "公基準地の緯度経度を取得してください。");
    card.ImNumber1[41].setValue(35.68);
    card.ImNumber1[42].setValue(139.76);
    ui.answerMsgBox("最寄り公共施設を入力してください。", forms::vbOK);
    card.CmdGMap[1].click();
    EXPECT_EQ(ui.lastMessage(), "最寄り公共施設を入力してください。");
    EXPECT_EQ(CardScreen::EncodeUriComponent("東京 駅"), "%E6%9D%B1%E4%BA%AC%20%E9%A7%85");
}

// --- the other kinds ----------------------------------------------------------------------------------

TEST_F(PublishedCardTest, IndustrialCardChainsSwitchSections) {
    CardScreen& card = openFromMenu(2);
    EXPECT_EQ(card.caption(), "【一般】　公示地･基準地カード（工業地）");
    EXPECT_EQ(card.MenuButton.Count(), 3);
    // The section buttons read as their sections, without the gap of the number picture.
    EXPECT_EQ(card.MenuButton[0].caption(), "街路・接近条件");
    EXPECT_EQ(card.MenuButton[2].caption(), "画地条件等／補正の内訳");
    card.ImText1[33].setFocus();
    card.ImText1[33].pressEnter();
    EXPECT_EQ(focusName(card), "T34");
    EXPECT_EQ(card.CurrentPage(), 1);
    card.HidePickers();
    card.ImText1[52].setFocus();
    card.ImText1[52].pressEnter();
    EXPECT_EQ(focusName(card), "N25");
    EXPECT_EQ(card.CurrentPage(), 2);
    card.ImText1[58].setFocus();
    card.ImText1[58].pressEnter();
    EXPECT_EQ(focusName(card), "T55");
    card.ImNumber1[4].setFocus();
    card.ImNumber1[4].pressEnter();
    EXPECT_EQ(focusName(card), "N4");
    card.HidePickers();
    ui.answerMsgBox("高速道路ICを入力してください。", forms::vbOK);
    card.ImNumber1[38].setValue(101);
    card.ImNumber1[36].setValue(35);
    card.ImNumber1[37].setValue(139);
    card.CmdGMap[1].click();
    EXPECT_EQ(ui.lastMessage(), "高速道路ICを入力してください。");
}

TEST_F(PublishedCardTest, LargeFactoryCardEndsInTheSentenceBox) {
    CardScreen& card = openFromMenu(3);
    EXPECT_EQ(card.MenuButton.Count(), 4);
    EXPECT_FALSE(card.ImText1[42].visible());
    // 近傍宅地の格差 counts Shift-JIS bytes, as every text field of the card does.
    EXPECT_EQ(card.ImText1[13].maxLength(), 1800);
    EXPECT_EQ(card.ImText1[13].lengthUnit(), forms::LengthUnit::Bytes);
    card.ImText1[25].setFocus();
    card.ImText1[25].pressEnter();
    EXPECT_EQ(focusName(card), "N3");
    card.ImText1[41].setFocus();
    card.ImText1[41].pressEnter();
    EXPECT_EQ(focusName(card), "T43");
    card.HidePickers();
    card.ImNumber1[4].setFocus();
    card.ImNumber1[4].pressEnter();
    EXPECT_EQ(focusName(card), "T13");
    EXPECT_EQ(card.CurrentPage(), 3);
    card.ImText1[13].pressEnter();
    EXPECT_EQ(focusName(card), "T13");

    // Its registration action opens the sentence editor on BUN_052 for this box.
    card.ImText1[13].setText("近傍の宅地より劣る");
    bool opened = false;
    ui.onModal("SOU_BUN", [&](forms::Form& f) {
        opened = true;
        const auto& pick = masters::sentencePick();
        EXPECT_EQ(pick.SentencePickKey, "BUN_052");
        EXPECT_EQ(pick.SentencePickMaxLength, 1800);
        EXPECT_EQ(pick.SentencePickForm, &card);
        EXPECT_EQ(pick.SentencePickIndex, 13);
        EXPECT_EQ(pick.SentencePickText, "近傍の宅地より劣る");
        static_cast<forms::TextBox*>(f.find("ImText1", 1))->setText("近傍の宅地とほぼ同等");
        ui.answerMsgBox("この文章を評価書に代入しますか？", forms::vbYes);
        f.Hide();
    });
    card.ImText1[13].dblClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(card.ImText1[13].text(), "近傍の宅地とほぼ同等");
}

TEST_F(PublishedCardTest, GolfCardKeepsItsOwnNumbersAndDefaults) {
    CardScreen& card = openFromMenu(4);
    EXPECT_EQ(card.MenuButton.Count(), 2);
    EXPECT_EQ(card.MenuButton[1].caption(), "公示（基準）地の画地条件等／補正の内訳");
    for (int missing : {0, 51, 52, 59}) EXPECT_FALSE(card.ImText1.exists(missing)) << missing;
    card.ImText1[50].setFocus();
    card.ImText1[50].pressEnter();
    EXPECT_EQ(focusName(card), "N25");
    EXPECT_EQ(card.CurrentPage(), 1);
    card.HidePickers();
    card.ImText1[1].setFocus();
    card.ImText1[1].pressEnter();
    EXPECT_EQ(focusName(card), "T46");
    card.HidePickers();
    card.ImNumber1[39].setValue(101);
    card.ImNumber1[37].setValue(35);
    card.ImNumber1[38].setValue(139);
    ui.answerMsgBox("最寄り商業施設を入力してください。", forms::vbOK);
    card.CmdGMap[1].click();
    EXPECT_EQ(ui.lastMessage(), "最寄り商業施設を入力してください。");

    for (int i : {1, 12, 35, 36, 37, 38, 40, 41, 42}) card.ImText1[i].setText("値" + std::to_string(i));
    card.ImNumber1[20].setValue(9);
    ui.answerMsgBox("環境条件の規定値として保存します。", forms::vbOK);
    card.CSCmd_T01_2[3].click();
    const std::string ini = dir.file("program/KankyoK04.ini");
    EXPECT_EQ(QvGlobal::ReadIni("SO_K04_1-環境", "ImText1(12)", ini), "値12");
    EXPECT_EQ(QvGlobal::ReadIni("SO_K04_1-環境", "ImText1(0)", ini), "");
}

TEST_F(PublishedCardTest, TheSameKeyIsTwoCasesInTwoKinds) {
    CardScreen& k01 = openFromMenu(1);
    CardScreen& k02 = openFromMenu(2);
    k01.ImT1[0].setText("同");
    k01.ImN1[0].setValue(1);
    k01.ImNumber1[32].setValue(111);
    k02.ImT1[0].setText("同");
    k02.ImN1[0].setValue(1);
    k02.ImNumber1[32].setValue(222);
    ASSERT_EQ(Sou_jirei::SaveK01("同", 1), cases::SaveResult::Saved);
    ASSERT_EQ(Sou_jirei::SaveK02("同", 1), cases::SaveResult::Saved);
    k01.ClearCardAndKey();
    k02.ClearCardAndKey();
    Sou_jirei::LoadK02("同", 1, "", true);
    Sou_jirei::LoadK01("同", 1, "", true);
    EXPECT_DOUBLE_EQ(k01.ImNumber1[32].value(), 111);
    EXPECT_DOUBLE_EQ(k02.ImNumber1[32].value(), 222);
}

}  // namespace

namespace {

using cases::published::CardScreen;

// Walks a chain of boxes by Enter from its first box: each Enter must land on the next.
void walkChain(CardScreen& card, const std::vector<std::string>& chain) {
    auto box = [&card](const std::string& b) -> forms::Control& {
        const int i = std::stoi(b.substr(1));
        return b[0] == 'T' ? static_cast<forms::Control&>(card.ImText1[i]) : card.ImNumber1[i];
    };
    box(chain.front()).setFocus();
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        SCOPED_TRACE(chain[i]);
        card.HidePickers();
        box(chain[i]).pressEnter();
        EXPECT_EQ(focusName(card), chain[i + 1]);
        if (focusName(card) != chain[i + 1]) box(chain[i + 1]).setFocus();
    }
}

TEST_F(PublishedCardTest, EveryCardWalksItsEnterChainsAcrossItsSections) {
    const std::vector<std::string> tail = {"N32", "T60", "N33", "N34", "T2", "N8", "T3", "N9", "T7", "N7", "T8", "N14",
                                           "T9", "N15", "T10", "N16", "T11", "N4"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    CardScreen& k02 = openFromMenu(2);
    walkChain(k02, {"N13", "T15", "T16", "T18", "T19", "T20", "T14", "T22", "T23", "N17", "T24", "T28", "N18", "T29",
                    "T30", "N19", "T31", "T25", "T0", "N0", "T1", "T12", "N1", "T21", "T26", "N2", "T59", "T27", "T32",
                    "T33", "T34", "T35", "T36", "T38", "T39", "T37", "T40", "T41", "T43", "T42", "N20", "T44", "T45",
                    "T46", "T49", "T47", "N21", "N22", "N23", "T48", "T50", "T51", "T52", "N25"});
    // The site's conditions lead through the position frame beside them (its surroundings, of
    // several lines, keep Enter) to the corrections.
    walkChain(k02, {"N25", "N26", "N27", "T53", "T54", "T56", "T57", "T58", "T55", "T61", "T62", "T63"});
    walkChain(k02, with({"N35", "N36", "N37", "N38", "T64"}, tail));
    k02.Unload();

    CardScreen& k03 = openFromMenu(3);
    walkChain(k03, {"T31", "T25", "N3", "T0"});
    walkChain(k03, {"T40", "T41", "T43", "N20", "T44"});
    walkChain(k03, {"N25", "N26", "N27", "T53", "T54", "T56", "T57", "T58", "T55", "T61", "T62", "T63"});
    walkChain(k03, with({"N36", "N37", "N38", "T64"}, with(tail, {"T13"})));
    k03.Unload();

    CardScreen& k04 = openFromMenu(4);
    walkChain(k04, {"N13", "T15", "T16", "T18", "T19", "T20", "T22", "T23", "N17", "T24", "T28", "N18", "T29", "T30",
                    "N19", "T31", "T32", "N35", "T21", "T33", "T34", "T35", "T36", "T37", "T38", "T40", "T41", "T42",
                    "N20", "T12", "T1", "T46", "T47", "N21", "N22", "N23", "T48", "T50", "N25"});
    walkChain(k04, {"N25", "N26", "N27", "T53", "T54", "T56", "T57", "T61", "T62", "T63"});
    walkChain(k04, with({"N36", "N37", "N38", "N39", "T64"}, tail));
    EXPECT_EQ(k04.CurrentPage(), 1);
}

TEST_F(PublishedCardTest, PicksWriteTheirBoxAndMoveOn) {
    CardScreen& card = openFromMenu(1);
    // The city-centre unit's pick goes on to the commercial centre (Enter goes to the public facility).
    card.ImText1[29].setFocus();
    EXPECT_EQ(card.PickerOwner(), 29);
    card.pr_fmListBox_ListEnter("km   ");
    EXPECT_EQ(card.ImText1[29].text(), "km");
    EXPECT_EQ(focusName(card), "T30");
    // 道路の種別 takes the first 8 Shift-JIS bytes of the item.
    card.ImText1[16].setFocus();
    EXPECT_EQ(card.PickerOwner(), 16);
    card.pr_fmListBox_KAN_ListEnter("都道府県道路");
    EXPECT_EQ(card.ImText1[16].text(), "都道府県");
    EXPECT_EQ(focusName(card), "T18");
    // The city list writes the code of the item's last five characters.
    card.ImNumber1[43].setFocus();
    EXPECT_EQ(card.PickerOwner(), 143);
    card.pr_fmListBox_KAN_ListEnter("千代田区  101");
    EXPECT_DOUBLE_EQ(card.ImNumber1[43].value(), 101);
    EXPECT_EQ(focusName(card), "T63");
    // A field without a list closes any open list.
    card.ImText1[19].setFocus();
    EXPECT_EQ(card.PickerOwner(), -1);
}

TEST_F(PublishedCardTest, TheListPaneStepsThroughItsRowsAndSavesOnTheWay) {
    CardScreen& card = openFromMenu(1);
    for (int n : {1, 2}) {
        card.ImT1[0].setText("L");
        card.ImN1[0].setValue(n);
        card.ImText1[22].setText("線" + std::to_string(n));
        ASSERT_EQ(Sou_jirei::SaveK01("L", n), cases::SaveResult::Saved);
    }
    card.ClearCardAndKey();
    card.Spd.setMaxRows(2);
    for (int r = 1; r <= 2; ++r) {
        card.Spd.SetText(2, r, "L");
        card.Spd.SetText(3, r, std::to_string(r));
    }
    card.UpdateListPane();
    EXPECT_TRUE(card.PanLeft.visible());
    card.ShowListRow(1);
    EXPECT_EQ(card.ImText1[22].text(), "線1");
    card.ImText1[22].setText("線1改");
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    card.CSCmdBtn1[6].click();
    EXPECT_EQ(card.ImN1[0].value(), 1);
    card.CSCmdBtn1[7].click();
    EXPECT_EQ(card.ImText1[22].text(), "線2");
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    card.CSCmdBtn1[7].click();
    card.CSCmdBtn1[6].click();
    EXPECT_EQ(card.ImText1[22].text(), "線1改");  // saved when the card left it
    // A row outside the list loads nothing.
    card.ShowListRow(5);
    EXPECT_EQ(card.ImN1[0].value(), 1);
    // 一覧開放 empties the list and hides the pane.
    card.PanSearchDisp[3].click();
    EXPECT_EQ(card.Spd.MaxRows(), 0);
    EXPECT_FALSE(card.PanLeft.visible());
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

// Tab walks the card as Enter does (a jump to another section too), Shift+Tab comes back the same
// way; the key boxes lead into the body.
TEST_F(PublishedCardTest, TabFollowsTheEnterChainAndShiftTabGoesBack) {
    CardScreen& card = openFromMenu(1);
    card.ImT1[0].setFocus();
    const std::vector<const char*> chain = {
        "ImT10", "ImN10", "ImT11", "ImN11", "ImN12", "N13", "T15", "T16", "T18", "T19", "T20", "T22", "T23",
        "N17", "T24", "T28", "N18", "T29", "T59", "N38", "T30", "N19", "T31", "T32", "N35", "T21", "T33",
        "T34", "T35", "T36", "T37", "T38", "T40", "T41", "T42", "N20", "T12", "T1", "T0", "T46", "T47", "N21",
        "N22", "N23", "T48", "T50", "T51", "T52", "N25", "N26", "N27", "T53", "T54", "T56", "T57", "T60", "T61", "T62", "N40",
        "N41", "N42", "N43", "T63", "N32",
        "T58", "N36", "N37", "T2", "N8", "T3", "N9", "T7", "N7", "T8", "N14", "T9", "N15", "T10", "N16",
        "T11", "N4"};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        ASSERT_EQ(focusName(card), chain[i]);
        card.activeControl()->pressKey(forms::vbKeyTab);
        EXPECT_EQ(focusName(card), chain[i + 1]) << "Tab from " << chain[i];
        card.HidePickers();
    }
    struct Back { forms::Control* from; const char* to; } backs[] = {
        {&card.ImText1[16], "T15"}, {&card.ImNumber1[17], "T23"}, {&card.ImText1[0], "T1"},
        {&card.ImNumber1[25], "T52"}, {&card.ImText1[2], "N37"}, {&card.ImNumber1[13], "ImN12"},
    };
    for (const Back& b : backs) {
        b.from->setFocus();
        b.from->pressKey(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(focusName(card), b.to) << "Shift+Tab from " << b.from->displayName();
        card.HidePickers();
    }
    EXPECT_TRUE(cases::caseState().CurrentCaseK01.isNoKey());  // moving by Tab loads nothing
}

// 新規作成 and 画面クリア leave nothing of the case before: every box shows what a fresh card shows.
TEST_F(PublishedCardTest, NewAndClearEmptyEveryBoxOfEachCard) {
    for (int kind = 1; kind <= 4; ++kind) {
        for (const char* command : {"ID_新規作成", "ID_画面クリア"}) {
            SCOPED_TRACE(std::to_string(kind) + " " + command);
            CardScreen& card = openFromMenu(kind);
            const auto fresh = testing_support::formBoxes(card);
            testing_support::fillEveryBox(card, "有");
            card.ImT1[0].setText("N");
            card.ImN1[0].setValue(kind);
            if (std::string(command) == "ID_画面クリア") ui.answerMsgBox("画面をクリアしても良いですか", forms::vbYes);
            card.RunToolCommand(command);
            EXPECT_EQ(testing_support::changedBoxes(fresh, testing_support::formBoxes(card)), std::vector<std::string>{});
            card.HidePickers();
            card.Unload();
        }
    }
    EXPECT_TRUE(ui.pending().empty());
}

// A published-price card left as it showed its point writes nothing (the next or previous point,
// closing): a text longer than its box stays whole; a key of no point answered いいえ and left
// untouched makes no point; what was typed is saved as the card is left.
TEST_F(PublishedCardTest, ACardLeftAsItShowedItsPointWritesNothing) {
    CardScreen& card = openFromMenu(1);
    for (const auto& [name, line] : {std::pair<std::string, std::string>{"A", "A線"}, {"B", "B線"}}) {
        card.ImT1[0].setText(name);
        card.ImN1[0].setValue(1);
        card.ImText1[22].setText(line);
        ASSERT_EQ(Sou_jirei::SaveK01(name, 1), cases::SaveResult::Saved);
    }
    const int room = card.ImText1[22].maxLength();
    ASSERT_GT(room, 0);
    {
        dao::Database db = dao::Database::open(fileFolder() + "/SO_K01.MDB");
        db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 管理名 = 'A' AND コントロール番号 = 22",
                   {std::string(static_cast<std::size_t>(room), 'x') + "（続きの文）"});
    }
    dao::releaseIdleConnections();
    const auto before = testing_support::dumpStore(fileFolder());
    auto unchanged = [&](const std::string& step) {
        dao::releaseIdleConnections();
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(fileFolder()))), "") << step;
    };
    // The text longer than its box is held whole, said once each time the case is shown.
    const std::string held = "・最寄り駅への距離：全角" + std::to_string((room + 6 * 2 + 1) / 2) + "文字";
    ui.answerMsgBox(held, forms::vbOK);
    Sou_jirei::LoadK01("A", 1, "", true);
    card.CSCmdBtn1[7].click();
    EXPECT_EQ(card.ImT1[0].text(), "B");
    ui.answerMsgBox(held, forms::vbOK);
    card.CSCmdBtn1[6].click();
    EXPECT_EQ(card.ImText1[22].text(), std::string(static_cast<std::size_t>(room), 'x') + "（続きの文）");
    EXPECT_EQ(card.ImT1[0].text(), "A");
    unchanged("stepped through");
    // Asked for by another spelling of its key, it shows as the file spells it, and is left so.
    for (const char* asked : {"a", "Ａ", "ａ"}) {
        Sou_jirei::LoadK01(asked, 1, "", true);
        EXPECT_EQ(card.ImT1[0].text(), "A") << asked;
        EXPECT_TRUE(card.SaveCurrentKey()) << asked;
        EXPECT_TRUE(card.SaveTypedKey()) << asked;
        unchanged(std::string("asked as ") + asked);
    }

    card.ImT1[0].setText("C");
    card.ImN1[0].setValue(9);
    ui.answerMsgBox("このまま編集しますか", forms::vbNo);
    card.ImN1[0].setFocus();
    card.ImN1[0].pressEnter();
    EXPECT_EQ(cases::caseState().CurrentCaseK01.name, "C");
    ui.answerMsgBox(held, forms::vbOK);
    card.CSCmdBtn1[6].click();
    EXPECT_TRUE(ui.pending().empty());
    unchanged("an emptied card left");

    card.ImText1[23].setText("A駅");
    card.Unload();
    CardScreen& again = openFromMenu(1);
    Sou_jirei::LoadK01("A", 1, "", true);
    EXPECT_EQ(again.ImText1[23].text(), "A駅");
    ui.answerMsgBox(held, forms::vbOK);  // said as the card is shown next
}
