// The large-factory and golf-course cards: their own boxes, land classes and sections, a case
// entered on each with the worked prices, saved and found again under the card's own indices, the
// time-adjustment table, and the rules in which they differ from the general card.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "calc/SO_JITEN.h"
#include "card_fixture.h"
#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"

namespace {

using FactoryCardTest = CardFileTest<SO_T02_1>;
using GolfCardTest = CardFileTest<SO_T03_1>;

// Every stored value of a card, by control.
std::map<std::string, std::string> snapshotOf(cases::TransactionCardScreen& card) {
    std::map<std::string, std::string> v;
    for (forms::Control* c : card.controls()) {
        const std::string key = c->displayName();
        if (c->name() == "ImText1" || c->name() == "ImT1") {
            v[key] = static_cast<forms::TextBox*>(c)->text();
        } else if (c->name() == "ImNumber1" || c->name() == "ImN1") {
            auto* n = static_cast<forms::NumberBox*>(c);
            v[key] = n->isNull() ? "(空)" : std::to_string(n->value());
        } else if (c->name() == "Option1") {
            v[key] = static_cast<forms::OptionButton*>(c)->value() ? "1" : "0";
        } else if (c->name() == "Check1" || c->name() == "SSCheck1") {
            v[key] = std::to_string(static_cast<forms::CheckBox*>(c)->value());
        }
    }
    forms::Grid& g = card.vaSpread1[0];
    for (int r = 1; r <= 12; ++r)
        for (int col = 1; col <= 5; ++col) v["grid" + std::to_string(r) + "," + std::to_string(col)] = g.GetText(col, r);
    return v;
}

// Every typed box that the arithmetic does not derive gets a value of its own.
void fillEveryBox(cases::TransactionCardScreen& card) {
    for (forms::Control* c : card.controls()) {
        if (c->locked()) continue;
        if (c->name() == "ImText1") {
            auto* t = static_cast<forms::TextBox*>(c);
            // What the box holds (a box of two bytes takes one full-width character); an era box an era.
            const std::string text = forms::cutToLength("値" + std::to_string(c->index()), t->maxLength(), t->lengthUnit());
            if (t->text().empty()) t->type(t->typedTextProblem(text).empty() ? text : "令和");
        } else if (c->name() == "ImNumber1") {
            auto* n = static_cast<forms::NumberBox*>(c);
            if (n->value() == 0) n->type(std::to_string(c->index() % 7 + 1));
        }
    }
}

// The value stored in 実数テーブル of the kind's file for a control number of the form.
// The value a case stored under a control (the file holds other cases too).
double storedNumber(const std::string& path, const std::string& name, double number, const std::string& form,
                    int control) {
    dao::Database db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND "
                               "コントロール番号 = ?",
                               {name, number, form, static_cast<double>(control)});
    return rs.Eof() ? -1 : rs["値"].toDouble();
}


TEST_F(FactoryCardTest, BoxesClassesAndSections) {
    EXPECT_EQ(card->caption(), "【大規模工業用地】　取引事例カード");
    EXPECT_EQ(card->ImNumber1.LBound(), 0);
    EXPECT_EQ(card->ImNumber1.UBound(), 100);
    EXPECT_EQ(card->ImNumber1.Count(), 101);
    EXPECT_EQ(card->ImText1.LBound(), 0);
    EXPECT_EQ(card->ImText1.UBound(), 112);
    EXPECT_EQ(card->ImText1.Count(), 112);  // no 62
    EXPECT_FALSE(card->ImText1.exists(62));
    EXPECT_EQ(card->Option1.Count(), 3);
    EXPECT_EQ(card->MenuButton[3].caption(), "借地権価格");
    EXPECT_EQ(card->CSCmdBtn2[6].caption(), "事例番号クリア");
    // Its menus: the file restore in the file menu, the appraisal restore named after its format.
    const auto& file = card->SSActiveToolBars1.tool("ID_ﾌｧｲﾙ").children;
    EXPECT_NE(std::find(file.begin(), file.end(), "ID_相続税FD復元"), file.end());
    EXPECT_EQ(card->SSActiveToolBars1.tool("ID_鑑定FD復元").caption, "Brontalファイル復元");
    // "一覧開放" empties the side list without counting as a search.
    card->PanSearchDisp_Click(3);
    EXPECT_FALSE(card->ListSearched());
    // The companions: the leasehold supplement SO_T02_2 and the allocation sheet.
    ASSERT_NE(card->supplementForm(), nullptr);
    EXPECT_EQ(card->supplementForm()->name(), "SO_T02_2");
    EXPECT_NE(card->allocationSheet(), nullptr);
    EXPECT_TRUE(card->CSCmdBtn1[1].enabled());
    EXPECT_TRUE(card->CSCmdHai[1].enabled());
    EXPECT_TRUE(card->CSCmdBtn2[1].enabled());
    EXPECT_TRUE(card->CSCmdBtn2[2].enabled());
    struct Limit {
        int box;
        int bytes;
    } limits[] = {{68, 2}, {106, 7}, {103, 120}, {7, 96}, {37, 60}, {98, 18}, {100, 24}};
    for (const Limit& l : limits) EXPECT_EQ(card->ImText1[l.box].maxLength(), l.bytes) << l.box;
    card->ImNumber1[24].type("-99.99");
    EXPECT_DOUBLE_EQ(card->ImNumber1[24].value(), -99.99);
    // Beyond its range a figure is said and the box keeps what it had (道路距離, a distance, from 0).
    card->ImNumber1[47].type("99999");
    ui.answerMsgBox("この欄に入力できるのは0から99999までです。", forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[47].type("123456"));
    EXPECT_DOUBLE_EQ(card->ImNumber1[47].value(), 99999);
    card->ImNumber1[47].pressKey(forms::vbKeyEscape);
    ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[12].type("-3"));
    EXPECT_EQ(card->ImNumber1[12].heldText().value_or(""), "-3");
    card->ImNumber1[12].pressKey(forms::vbKeyEscape);
    EXPECT_FALSE(card->ImNumber1[12].heldText());
    card->MenuButton_Click(2);
    EXPECT_EQ(card->MenuButton[2].backColor(), 0xC000);
    EXPECT_NE(card->MenuButton[0].backColor(), 0xC000);
}

TEST_F(FactoryCardTest, ACaseIsComputedSavedAndFoundAgainUnderItsOwnIndices) {
    writeFactorCodes();
    setRounding("3", "3");
    card->Disp(nullptr);
    startNewCase(ui, *card, "工場", "1");
    EXPECT_EQ(cases::caseState().CurrentCaseT02, (cases::CaseKey{"工場", 1}));
    ASSERT_EQ(card->activeControl(), &card->ImNumber1[71]);
    card->Option1[0].click();

    // The worked case: 10,000 ㎡ for 500,000,000 円, 売急ぎ 10 ％, time 102.0, vacant land,
    // 街路 +5 in the grid, road price ① 40,000 円／㎡ as the price level.
    card->ImText1[8].type("令和");
    card->ImNumber1[2].type("2");
    card->ImNumber1[3].type("3");
    card->ImNumber1[4].type("16");
    card->ImNumber1[10].type("10000");
    card->ImNumber1[6].type("500,000,000");
    card->ImText1[11].type("売急ぎ");
    card->ImNumber1[12].type("10");
    card->ImText1[12].type("低い");
    card->ImText1[64].type("更地");
    card->ImNumber1[31].type("102");
    forms::Grid& grid = card->vaSpread1[0];
    grid.SetText(1, 1, "街路");
    grid.SetText(2, 1, "1101");
    grid.SetText(3, 1, "幅員");
    grid.typeCell(5, 1, "5");
    card->ImText1[107].type("令和");
    card->ImNumber1[75].type("3");
    card->ImNumber1[76].type("40,000");
    ui.answerMsgBox("円/㎡を複写しても良いですか？", forms::vbYes);
    card->CSCmd_T01_4[3].click();
    card->ImNumber1[87].type("1");
    card->ImNumber1[89].type("100");
    card->recalculate();

    EXPECT_EQ(card->ImNumber1[7].value(), 50000);
    EXPECT_EQ(card->ImNumber1[45].value(), 50000);   // ★ follows the land unit price
    EXPECT_EQ(card->ImNumber1[5].value(), 500000000);
    EXPECT_EQ(card->ImNumber1[29].value(), 50000);
    EXPECT_EQ(card->ImNumber1[30].value(), 90.0);
    EXPECT_EQ(card->ImNumber1[32].value(), 0);
    EXPECT_TRUE(card->Check1[0].checked());
    EXPECT_EQ(card->ImNumber1[58].value(), 5.0);     // 街路 of the breakdown
    EXPECT_EQ(card->ImNumber1[33].value(), 105.0);
    EXPECT_EQ(card->ImNumber1[34].value(), 53968);   // 50,000 x 100/90 x 1.02 x 100/105
    EXPECT_EQ(card->ImText1[111].text(), "令和");
    EXPECT_EQ(card->ImNumber1[83].value(), 3);
    EXPECT_EQ(card->ImNumber1[84].value(), 1);
    EXPECT_EQ(card->ImNumber1[86].value(), 40000);
    EXPECT_EQ(card->ImNumber1[90].value(), 40000);
    EXPECT_NEAR(card->ImNumber1[91].value(), 1.35, 1e-9);

    // Every other box, then to the next case and back.
    fillEveryBox(*card);
    card->recalculate();
    const auto entered = snapshotOf(*card);
    startNewCase(ui, *card, "工場", "2");
    EXPECT_EQ(card->ImNumber1[34].value(), 0);
    EXPECT_EQ(card->ImText1[37].text(), "");
    card->ImN1[0].type("1");
    card->ImN1[0].pressEnter();
    const auto found = snapshotOf(*card);
    for (const auto& [key, value] : entered) EXPECT_EQ(found.at(key), value) << key;

    // Stored by this card's numbering: ★ under 45, the large-factory その他 under 74.
    const std::string file = inFile("SO_T02.MDB");
    EXPECT_DOUBLE_EQ(storedNumber(file, "工場", 1, "SO_T02_1", 45), 50000);
    EXPECT_DOUBLE_EQ(storedNumber(file, "工場", 1, "SO_T02_1", 74), card->ImNumber1[74].value());
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_T01.MDB")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(FactoryCardTest, EnterFollowsTheLargeFactoryCard) {
    card->Disp(nullptr);
    struct Step {
        char array;
        int from;
        char toArray;
        int to;
        int panel;   // -1: not checked
    } steps[] = {
        {'N', 47, 'T', 28, 1},    // the bus stop's distance leads into the 状態 section
        {'N', 76, 'T', 108, -1},  // road price ① to ②'s era
        {'N', 78, 'T', 109, -1},  // ② to ③'s era
        {'N', 80, 'T', 66, -1},
        {'T', 29, 'T', 5, -1},
        {'T', 18, 'T', 0, -1},
        // The boxes before ones the card works out go on to the next box the user types in: 建付減価
        // past 標準化補正 and 推定価格 to the factor grid, 個別条件 past 借地条件 (the supplement's) to
        // the leasehold price level, the day of each price year on to its road price; the leasehold
        // estimate, grey, clicked, the same. The second station block between the other accesses
        // and the energy costs.
        {'N', 32, 'G', 0, -1},
        {'N', 38, 'T', 112, -1},
        {'N', 84, 'N', 85, -1},
        {'N', 93, 'N', 94, -1},
        {'N', 36, 'T', 112, -1},
        {'T', 34, 'T', 69, -1},
        {'T', 70, 'N', 46, -1},
        {'T', 73, 'T', 43, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.array) + std::to_string(s.from));
        forms::Control& from = s.array == 'T' ? static_cast<forms::Control&>(card->ImText1[s.from])
                                              : static_cast<forms::Control&>(card->ImNumber1[s.from]);
        from.focus();
        from.pressEnter();
        forms::Control& to = s.toArray == 'T'   ? static_cast<forms::Control&>(card->ImText1[s.to])
                             : s.toArray == 'G' ? static_cast<forms::Control&>(card->vaSpread1[s.to])
                                                : static_cast<forms::Control&>(card->ImNumber1[s.to]);
        ASSERT_NE(card->activeControl(), nullptr);
        EXPECT_EQ(card->activeControl()->displayName(), to.displayName());
        if (s.panel >= 0) EXPECT_EQ(card->CurrentPanel(), s.panel);
    }
    // The last line of the 画地 conditions goes to the chain of the land class, from the month's
    // rate; the end of its price level to the other chain, whose end goes on to the 事例番号.
    card->Option1[0].click();
    card->ImText1[57].focus();
    card->ImText1[57].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImNumber1[24]);
    EXPECT_EQ(card->CurrentPanel(), 2);
    for (const auto& [from, to] : {std::pair<int, forms::Control*>{89, &card->ImNumber1[44]}, std::pair<int, forms::Control*>{98, &card->ImT1[1]}}) {
        card->ImNumber1[from].focus();
        card->ImNumber1[from].pressEnter();
        EXPECT_EQ(card->activeControl(), to) << "from N" << from;
    }
    card->Option1[1].click();
    card->ImText1[57].focus();
    card->ImText1[57].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImNumber1[44]);
    EXPECT_EQ(card->CurrentPanel(), 3);
    for (const auto& [from, to] : {std::pair<int, forms::Control*>{98, &card->ImNumber1[24]}, std::pair<int, forms::Control*>{89, &card->ImT1[1]}}) {
        card->ImNumber1[from].focus();
        card->ImNumber1[from].pressEnter();
        EXPECT_EQ(card->activeControl(), to) << "from N" << from;
    }
}

TEST_F(FactoryCardTest, CoverageHintAndRowDeleteFollowTheGeneralCard) {
    // 実効 = 法定 + 10 on a corner lot outside fire zones: no hint.
    card->ImText1[54].type("角地");
    card->ImNumber1[21].type("60");
    card->ImNumber1[48].type("70");
    EXPECT_FALSE(card->MsgPanel_T01_3[0].visible());
    card->ImNumber1[48].type("60");
    EXPECT_TRUE(card->MsgPanel_T01_3[0].visible());
    EXPECT_EQ(card->MsgPanel_T01_3[0].caption(), "接面状況が中間画地または無道路地以外の場合、基準建蔽率　候補値70％");
    // A 中間画地 clears the other frontage roads of this card.
    card->ImNumber1[55].type("4");
    card->ImText1[87].type("北");
    card->ImText1[54].type("中間画地");
    EXPECT_EQ(card->ImNumber1[55].value(), 0);
    EXPECT_EQ(card->ImText1[87].text(), "");

    forms::Grid& g = card->vaSpread1[0];
    g.SetText(1, 1, "街路");
    g.SetText(5, 1, "5");
    g.SetText(1, 2, "画地");
    g.SetText(5, 2, "3");
    card->recalculate();
    ui.clearMessages();
    card->DeleteHoseiRow(1);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(g.GetText(1, 1), "画地");
    g.setActiveCell(5, 1);
    ui.answerMsgBox("1行目を削除しても良いですか？", forms::vbCancel);
    card->CSCmd_T01_4[1].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(FactoryCardTest, TheTimeTableWritesTheLandChainsRateAndAdjustment) {
    card->Disp(nullptr);
    card->ImText1[8].type("令和");
    card->ImNumber1[2].type("5");
    card->ImNumber1[3].type("3");
    card->ImNumber1[4].type("20");
    card->ImNumber1[24].type("0.43");
    auto& in = core::timeAdjustment();
    in.ValuationYear = 2024;
    in.ValuationMonth = 1;
    in.ValuationDay = 1;
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_DOUBLE_EQ(w.ImNumber1[0].value(), 2023);
        EXPECT_DOUBLE_EQ(w.ImNumber1[1].value(), 3);
        EXPECT_DOUBLE_EQ(w.ImNumber1[2].value(), 20);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0.43);
        w.CSCmdBtn1[0].click();
    });
    card->CSCmdBtn2[1].click();
    EXPECT_EQ(core::openFile().CurrentSheetName, "SO_T02_1-1");
    EXPECT_DOUBLE_EQ(card->ImNumber1[24].value(), 0.43);
    EXPECT_DOUBLE_EQ(card->ImNumber1[31].value(), 103.9);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfCardTest, BoxesClassesAndSections) {
    EXPECT_EQ(card->caption(), "【ゴルフ場用地】　取引事例カード");
    EXPECT_EQ(card->ImText1.LBound(), 0);
    EXPECT_EQ(card->ImText1.UBound(), 106);
    EXPECT_EQ(card->ImText1.Count(), 107);
    EXPECT_EQ(card->ImNumber1.UBound(), 79);
    for (int i : {14, 15, 16, 19}) EXPECT_FALSE(card->ImNumber1.exists(i)) << i;
    ASSERT_EQ(card->Option1.Count(), 4);
    EXPECT_EQ(card->Option1[3].caption(), "ゴルフ場用地等");
    EXPECT_EQ(card->MenuButton[2].caption(), "ゴルフ場の歴史");
    EXPECT_EQ(card->MenuButton[3].caption(), "土地価格");
    EXPECT_EQ(card->supplementForm(), nullptr);
    const auto& file = card->SSActiveToolBars1.tool("ID_ﾌｧｲﾙ").children;
    EXPECT_NE(std::find(file.begin(), file.end(), "ID_国土交通省統一フォーマット読込"), file.end());
    EXPECT_FALSE(card->SSActiveToolBars1.toolEnabled("ID_国土交通省統一フォーマット読込"));
    const auto& data = card->SSActiveToolBars1.tool("ID_データ").children;
    EXPECT_EQ(std::find(data.begin(), data.end(), "ID_BrontalZip読込"), data.end());
    EXPECT_NE(card->allocationSheet(), nullptr);
    EXPECT_TRUE(card->CSCmdHai[2].enabled());
    EXPECT_FALSE(card->CSCmdBtn2.exists(2));
    EXPECT_FALSE(card->CSCmdBtn1.exists(1));
    EXPECT_EQ(card->ImText1[69].maxLength(), 2);
    EXPECT_EQ(card->ImText1[98].maxLength(), 120);
    card->ImNumber1[17].type("9999.9");
    ui.answerMsgBox("から9999.9までです。", forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[17].type("123456"));
    EXPECT_DOUBLE_EQ(card->ImNumber1[17].value(), 9999.9);
    card->ImNumber1[17].pressKey(forms::vbKeyEscape);
    card->MenuButton_Click(1);
    EXPECT_EQ(card->MenuButton[1].backColor(), 0xC00000);
}

TEST_F(GolfCardTest, ACaseIsComputedSavedAndFoundAgain) {
    writeFactorCodes();
    setRounding("3", "3");
    card->Disp(nullptr);
    startNewCase(ui, *card, "ゴルフ", "1");
    EXPECT_EQ(cases::caseState().CurrentCaseT03, (cases::CaseKey{"ゴルフ", 1}));
    ASSERT_EQ(card->activeControl(), &card->ImNumber1[60]);
    card->Option1[3].click();

    card->ImNumber1[10].type("800000");
    card->ImNumber1[6].type("2,400,000,000");
    card->ImText1[11].type("買進み");
    card->ImNumber1[12].type("20");
    card->ImText1[12].type("高い");
    card->ImText1[65].type("更地");
    card->ImNumber1[31].type("96");
    forms::Grid& grid = card->vaSpread1[0];
    grid.SetText(1, 1, "環境");
    grid.SetText(2, 1, "1301");
    grid.SetText(3, 1, "自然環境");
    grid.typeCell(5, 1, "-4");
    card->recalculate();
    // 3,000 円／㎡, 買進み 20 ％, time 96.0, standardisation 96.0: 3,000 x 100/120 x 0.96 x 100/96.
    EXPECT_EQ(card->ImNumber1[7].value(), 3000);
    EXPECT_EQ(card->ImNumber1[1].value(), 3000);
    EXPECT_EQ(card->ImNumber1[30].value(), 120.0);
    EXPECT_EQ(card->ImNumber1[49].value(), -4.0);   // 環境 of the breakdown
    EXPECT_EQ(card->ImNumber1[33].value(), 96.0);
    EXPECT_EQ(card->ImNumber1[34].value(), 2500);

    fillEveryBox(*card);
    card->recalculate();
    const auto entered = snapshotOf(*card);
    startNewCase(ui, *card, "ゴルフ", "2");
    EXPECT_EQ(card->ImText1[1].text(), "");
    card->ImN1[0].type("1");
    card->ImN1[0].pressEnter();
    const auto found = snapshotOf(*card);
    for (const auto& [key, value] : entered) EXPECT_EQ(found.at(key), value) << key;
    EXPECT_TRUE(card->Option1[3].value());
    const std::string file = inFile("SO_T03.MDB");
    EXPECT_DOUBLE_EQ(storedNumber(file, "ゴルフ", 1, "SO_T03_1", 1), 3000);
    dao::Database db = dao::Database::open(file);
    auto rs = db.openRecordset("SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ?", {std::string("ゴルフ")});
    EXPECT_DOUBLE_EQ(rs["土地区分"].toDouble(), 4);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfCardTest, LotTypeCopyAndEnterRules) {
    // 類型 更地 ticks "( － )表示にする" and empties the deduction; another type with 0 gives 100.
    card->ImText1[65].type("更地");
    EXPECT_TRUE(card->Check1[0].checked());
    EXPECT_EQ(card->ImNumber1[32].value(), 0);
    card->ImText1[65].type("建付地");
    EXPECT_FALSE(card->Check1[0].checked());
    EXPECT_EQ(card->ImNumber1[32].value(), 100);

    // The leasehold copy has nowhere to go: no box changes, the card is still recomputed.
    card->ImNumber1[6].type("1,000,000");
    card->ImNumber1[10].type("100");
    card->ImNumber1[7].setValue(10000);
    card->ImText1[102].type("令和");
    card->ImNumber1[64].type("8,000");
    const auto before = snapshotOf(*card);
    card->ImNumber1[34].setValue(0);
    card->CopySoroKakaku(2);
    EXPECT_EQ(card->ImNumber1[34].value(), before.count("ImNumber1(34)") ? std::stod(before.at("ImNumber1(34)")) : -1);
    EXPECT_EQ(card->ImText1[106].text(), "");
    card->CopySoroKakaku(1);
    EXPECT_EQ(card->ImText1[106].text(), "令和");
    EXPECT_EQ(card->ImNumber1[74].value(), 8000);
    EXPECT_EQ(card->ImNumber1[72].value(), 1);

    card->Disp(nullptr);
    card->Option1[0].click();  // 原価法における素地: the course's history comes next
    card->ImText1[58].focus();
    card->ImText1[58].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImText1[1]);
    EXPECT_EQ(card->CurrentPanel(), 2);
    card->Option1[3].click();
    card->ImText1[58].focus();
    card->ImText1[58].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImNumber1[31]);
    EXPECT_EQ(card->CurrentPanel(), 3);
    card->ImText1[62].focus();
    card->ImText1[62].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->ImNumber1[31]);
    // 推定価格, which the card works out, clicked: Enter goes on to the factor grid below it.
    card->ImNumber1[34].focus();
    card->ImNumber1[34].pressEnter();
    EXPECT_EQ(card->activeControl(), &card->vaSpread1[0]);
}

TEST_F(GolfCardTest, EnvironmentDefaultsTouchOnlyTheEnvironmentBoxes) {
    for (int i : {35, 36, 37, 40, 41, 42, 43, 44, 45}) card->ImText1[i].type("環" + std::to_string(i));
    card->ImNumber1[20].type("1234.5");
    card->ImText1[38].type("施設");
    card->ImNumber1[21].type("60");
    ui.answerMsgBox("環境条件の規定値として保存します。", forms::vbOK);
    card->CSCmd_T01_2[3].click();
    const std::string file = dir.file("program/KankyoT03.ini");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(QvGlobal::ReadIni("SO_T03_1-環境", "ImText1(40)", file), "環40");
    EXPECT_EQ(QvGlobal::ReadIni("SO_T03_1-環境", "ImText1(38)", file), "");

    for (int i : {35, 36, 37, 40, 41, 42, 43, 44, 45}) card->ImText1[i].type("");
    card->ImNumber1[20].type("");
    card->ImText1[38].type("別");
    const auto before = snapshotOf(*card);
    ui.answerMsgBox("環境条件の規定値を読込ます。", forms::vbOK);
    card->CSCmd_T01_2[2].click();
    const auto after = snapshotOf(*card);
    for (const auto& [key, value] : before) {
        bool environment = key == "ImNumber1(20)";
        for (int i : {35, 36, 37, 40, 41, 42, 43, 44, 45})
            environment = environment || key == "ImText1(" + std::to_string(i) + ")";
        if (!environment) EXPECT_EQ(after.at(key), value) << key;
    }
    EXPECT_EQ(card->ImText1[45].text(), "環45");
    EXPECT_DOUBLE_EQ(card->ImNumber1[20].value(), 1234.5);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfCardTest, ViewingDateDoubleClickEmptiesItOnlyWhenUnlocked) {
    card->ImText1[92].setText("令和");
    card->ImText1[92].dblClick();
    EXPECT_EQ(card->ImText1[92].text(), "令和");  // locked
    card->LockViewingInfo(false);
    card->ImText1[92].dblClick();
    EXPECT_EQ(card->ImText1[92].text(), "");
    EXPECT_EQ(card->PickTarget(), 92);
    card->ImText1[91].setText("鑑定 花子");
    card->ImNumber1[57].setValue(123);
    card->ImText1[91].dblClick();
    EXPECT_EQ(card->ImText1[91].text(), "");
    EXPECT_EQ(card->ImNumber1[57].value(), 0);
}

}  // namespace
