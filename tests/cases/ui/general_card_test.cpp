// The general transaction card as a whole: its boxes and limits, a case entered by keyboard in the
// card's Enter order with its derived prices, saving on every move and finding every value again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "cases/transaction_cases.h"
#include "masters/general_masters.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/controls.h"

namespace {

TEST_F(CardTest, BoxesKeepTheirFormatsRangesAndLengths) {
    EXPECT_EQ(card->caption(), "【一般】　取引事例カード");
    EXPECT_EQ(card->ImNumber1.LBound(), 0);
    EXPECT_EQ(card->ImNumber1.UBound(), 97);
    EXPECT_EQ(card->ImNumber1.Count(), 98);
    EXPECT_EQ(card->ImText1.LBound(), 2);
    EXPECT_EQ(card->ImText1.UBound(), 104);
    EXPECT_EQ(card->ImText1.Count(), 103);

    // What a box keeps is taken as typed; what it cannot keep is said with its range (or its
    // decimals) and the box keeps what it had (Escape gives the text up).
    struct Typed {
        int box;
        const char* typed;
        double value;
        const char* said;
    } numbers[] = {
        {12, "999.9", 999.9, ""},
        {12, "-5", 999.9, "この欄に入力できるのは0.0から999.9までです。"},  // 事情補正 ％ takes no negative value
        {12, "1234", 999.9, "この欄に入力できるのは0.0から999.9までです。"},
        {42, "-99.9", -99.9, ""},
        {42, "-99.99", -99.9, "この欄に入力できるのは-99.90から99.99までです。"},  // the land chain's monthly rate
        {43, "-99.99", -99.99, ""},                                             // the leasehold chain's
        {62, "35.1234567", 35.1234567, ""},  // seven decimals of latitude
        {62, "35.12345678", 35.1234567, "この欄の小数点以下は7桁までです。"},
        {2, "99", 99, ""},
        {2, "123", 99, "この欄に入力できるのは-99から99までです。"},
        {46, "12", 0, "この欄に入力できるのは-9から9までです。"},
        {6, "1,234,567,890,123", 0, "この欄に入力できるのは0から999,999,999,999までです。"},
        {10, "12.34", 12.34, ""},
        {10, "12.345", 12.34, "この欄の小数点以下は2桁までです。"},
    };
    for (const Typed& t : numbers) {
        SCOPED_TRACE(t.typed);
        forms::NumberBox& box = card->ImNumber1[t.box];
        const bool whole = *t.said == 0;
        if (!whole) ui.answerMsgBox(t.said, forms::vbOK);
        EXPECT_EQ(box.type(t.typed), whole) << t.box;
        EXPECT_DOUBLE_EQ(box.value(), t.value) << t.box;
        box.pressKey(forms::vbKeyEscape);
    }
    // Letters in a number box leave it as it was.
    ui.answerMsgBox("数値を入力してください。", forms::vbOK);
    card->ImNumber1[10].type("abc");
    card->ImNumber1[10].pressKey(forms::vbKeyEscape);
    EXPECT_DOUBLE_EQ(card->ImNumber1[10].value(), 12.34);

    struct Limit {
        int box;
        int bytes;
    } limits[] = {{65, 2}, {8, 4}, {98, 7}, {61, 12}, {2, 60}, {95, 120}, {14, 40}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.box);
        EXPECT_EQ(card->ImText1[l.box].maxLength(), l.bytes);
        card->ImText1[l.box].setText(std::string(200, 'x'));  // from code (a stored text): held whole
        EXPECT_EQ(card->ImText1[l.box].text().size(), 200u);
        card->ImText1[l.box].setText("");
    }
    // Typed, two full-width characters (four bytes) are refused whole, and the box says so.
    card->ImText1[65].setText("");
    ui.answerMsgBox("この欄に入力できるのは全角1文字（半角2文字）までです。", forms::vbOK);
    EXPECT_FALSE(card->ImText1[65].type("歩道"));
    EXPECT_EQ(card->ImText1[65].text(), "");
    EXPECT_TRUE(card->ImText1[65].type("歩"));
    EXPECT_EQ(card->ImT1[0].maxLength(), 40);
}

TEST_F(CardTest, NewCardIsNeutral) {
    EXPECT_EQ(card->ImNumber1[31].value(), 100);
    EXPECT_EQ(card->ImNumber1[33].value(), 100);
    EXPECT_EQ(card->ImNumber1[38].value(), 100);
    EXPECT_EQ(card->ImNumber1[39].value(), 100);
    EXPECT_EQ(card->ImNumber1[30].value(), 100);
    EXPECT_EQ(card->ImNumber1[40].value(), 100);
    EXPECT_EQ(card->ImNumber1[37].value(), 100);
    EXPECT_TRUE(card->Check1[0].checked());
    EXPECT_EQ(card->ImNumber1[34].value(), 0);
    EXPECT_EQ(card->ImNumber1[86].value(), 0);
    EXPECT_TRUE(card->Option1[2].value());
    EXPECT_FALSE(card->PanLeft.visible());
    EXPECT_FALSE(card->SSActiveToolBars1.toolVisible("ID_一覧表示"));
    EXPECT_FALSE(card->SSActiveToolBars1.toolEnabled("ID_地図表示"));
    EXPECT_FALSE(card->CSCmd_Map.enabled());
    EXPECT_EQ(card->CurrentPanel(), 0);
    EXPECT_TRUE(card->viewingInfoLocked());
    EXPECT_TRUE(card->ImText1[89].locked());
}

}  // namespace

namespace {

// Every stored value of the card, by control.
std::map<std::string, std::string> snapshot(SO_T01_1& card) {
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

// "T12" for ImText1(12), "N7" for ImNumber1(7); "" for anything else.
std::string boxName(forms::Control* c) {
    if (!c) return "(none)";
    if (c->name() == "ImText1") return "T" + std::to_string(c->index());
    if (c->name() == "ImNumber1") return "N" + std::to_string(c->index());
    return c->displayName();
}

// The card's Enter order from 県ｺｰﾄﾞ to the land chain, as the printed card runs.
const std::vector<std::string> kEnterPath = {
    "N64", "N65", "T60", "T59", "T94", "T95", "T2",  "T96", "T97", "N62", "N63", "T98", "N71", "T3",  "T4",  "T5",  "T6",  "T61",
    "T62", "T7",  "T8",  "N2",  "N3",  "N4",  "N10", "N28", "T104", "N96", "N97", "N6", "N7",  "N0",  "N8",  "N9",
    "N1",  "T9",  "T10", "N11", "T11", "N12", "T12", "T13", "T14", "T99", "N72", "N73", "T100", "N74", "N75", "T101", "N76", "N77", "T63", "N13", "T64", "T65",
    "N14", "N15", "N16", "T15", "T16", "T17", "T18", "T19", "T20", "T21", "T22", "T23", "T66", "T67", "N17", "T24",
    "T25", "T26", "T27", "T86", "N44", "T28", "N18", "T29", "T87", "N61", "T30", "N19", "T31", "T32", "N35", "T55",
    "T33", "T34", "T35", "T36", "T37", "T38", "T39", "T40", "T41", "T42", "N20", "T43", "T44", "T45", "T46", "T47",
    "N21", "N45", "N22", "N23", "T48", "T68", "T69", "N46", "T70", "N47", "T71", "T72", "N48", "T73", "N49", "T74",
    "T75", "N50", "T76", "N51", "T49", "N24", "T50", "T51", "T52", "N26", "N27", "T53", "T54", "T77", "N52", "T78",
    "T79", "T80", "N53", "T81", "T82", "T83", "N54", "T84", "T85", "T56", "T57", "T58", "N42", "N31", "N32",
};

// What the keyboard types into a box on the way; boxes not listed get a value of their own so that
// every one of them is stored, "" leaves a box as the card filled it.
const std::map<std::string, std::string> kTyped = {
    {"N64", "13"},         {"N65", "101"},        {"T60", "鑑定 太郎"},  {"T59", "千代田一丁目"}, {"T94", "1番1"},
    {"N62", "35.6812362"}, {"N63", "139.7671248"}, {"T3", "住宅地"},    {"T61", "更地"},       {"T8", "令和"},
    {"N2", "2"},           {"N3", "3"},           {"N4", "16"},         {"N10", "200"},        {"N28", "100"},
    {"T104", "平成"},      {"N96", "10"},         {"N97", "4"},         {"N6", "20,000,000"},  {"N7", ""},
    {"N0", ""},            {"N8", "8,000,000"},   {"N9", ""},           {"N1", "500,000"},     {"T11", "売急ぎ"},
    {"N12", "10"},         {"T12", "低い"},       {"T54", "角地"},      {"N21", "60"},         {"N45", "60"},
    {"N22", "200"},        {"N23", "200"},        {"T47", "１住居"},    {"T48", "準防"},       {"N13", "6"},
    {"N31", "102"},        {"N32", ""},
};

std::string typedValue(const std::string& box, forms::Control* c) {
    if (auto it = kTyped.find(box); it != kTyped.end()) return it->second;
    const int i = c->index();
    if (c->kind() == forms::ControlKind::NumberBox) return std::to_string(i % 9 + 1);
    // What the box holds (a box of two bytes takes one full-width character); an era box an era.
    auto* t = static_cast<forms::TextBox*>(c);
    const std::string text = forms::cutToLength("値" + std::to_string(i), t->maxLength(), t->lengthUnit());
    return t->typedTextProblem(text).empty() ? text : "令和";
}

TEST_F(CardTest, CaseEnteredByKeyboardIsSavedAndFoundAgain) {
    writeFactorCodes();
    setRounding("3", "3");
    card->Disp(nullptr);

    // The key: a case that does not exist yet starts empty.
    card->ImT1[0].focus();
    card->ImT1[0].type("一般");
    card->ImT1[0].pressEnter();
    ASSERT_EQ(card->activeControl(), &card->ImN1[0]);
    card->ImN1[0].type("1");
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->ImN1[0].pressEnter();
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"一般", 1}));
    ASSERT_EQ(card->activeControl(), &card->ImNumber1[64]);
    card->Option1[0].click();  // 更地等: the land chain follows the site conditions
    card->ImNumber1[64].focus();

    // Every box in the card's Enter order.
    for (const std::string& expected : kEnterPath) {
        forms::Control* c = card->activeControl();
        ASSERT_EQ(boxName(c), expected);
        const std::string value = typedValue(expected, c);
        if (!value.empty()) {
            if (c->kind() == forms::ControlKind::TextBox) static_cast<forms::TextBox*>(c)->type(value);
            else static_cast<forms::NumberBox*>(c)->type(value);
        }
        if (expected == "N32") break;
        c->pressEnter();
        if (expected == "T21") EXPECT_EQ(card->CurrentPanel(), 1);
    }
    EXPECT_EQ(card->CurrentPanel(), 2);  // the land chain's section

    // One correction of the factor grid, picked from its lists: 街路 +5.
    forms::Grid& grid = card->vaSpread1[0];
    grid.clickCell(5, 2);
    grid.clickCell(1, 1);
    ASSERT_TRUE(card->codeList()->isVisible());
    card->codeList()->List1.choose("街路");
    EXPECT_EQ(grid.GetText(1, 1), "街路");
    grid.clickCell(2, 1);
    ASSERT_GT(card->codeList()->List1.ListCount(), 0);
    card->codeList()->List1.choose(0);
    EXPECT_FALSE(grid.GetText(3, 1).empty());
    EXPECT_NE(grid.GetText(2, 1), "");
    grid.typeCell(5, 1, "5");

    // The derived prices of the worked case: 100,000 円／㎡, 売急ぎ 10 ％, time 102.0, no deduction,
    // standardisation 105.0: 107,937 円／㎡.
    EXPECT_EQ(card->ImNumber1[7].value(), 100000);  // 20,000,000 / 200 ㎡
    EXPECT_EQ(card->ImNumber1[0].value(), 100000);
    EXPECT_EQ(card->ImNumber1[9].value(), 80000);
    EXPECT_EQ(card->ImNumber1[5].value(), 28500000);
    EXPECT_EQ(card->ImNumber1[25].value(), 200);
    EXPECT_EQ(card->ImNumber1[29].value(), 100000);
    EXPECT_EQ(card->ImNumber1[30].value(), 90.0);
    EXPECT_EQ(card->ImNumber1[31].value(), 102.0);
    EXPECT_EQ(card->ImNumber1[32].value(), 0);
    EXPECT_TRUE(card->Check1[0].checked());
    EXPECT_EQ(card->ImNumber1[55].value(), 5.0);
    EXPECT_EQ(card->ImNumber1[33].value(), 105.0);
    EXPECT_EQ(card->ImNumber1[34].value(), 107937);
    EXPECT_EQ(card->MsgPanel_T01_3[0].caption(),
              "防火／準防火地域で接面状況が中間画地または無道路地以外の場合、基準建蔽率　候補値80％");
    EXPECT_TRUE(card->MsgPanel_T01_3[0].visible());
    EXPECT_NE(card->Label_KYouseki_T01_3.caption(), "");
    const auto entered = snapshot(*card);

    // To the next case: the case in hand is saved, the new key starts empty.
    card->ImT1[0].focus();
    card->ImN1[0].type("2");
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->ImN1[0].pressEnter();
    EXPECT_TRUE(std::filesystem::exists(inFile("SO_T01.MDB")));
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"一般", 2}));
    EXPECT_EQ(card->ImText1[59].text(), "");
    EXPECT_EQ(card->ImNumber1[34].value(), 0);
    EXPECT_EQ(card->vaSpread1[0].GetText(1, 1), "");

    // And back: every value is there.
    card->ImN1[0].type("1");
    card->ImN1[0].pressEnter();
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"一般", 1}));
    const auto found = snapshot(*card);
    for (const auto& [key, value] : entered) EXPECT_EQ(found.at(key), value) << key;
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

// Tab walks the card as Enter does (the printed card's order, 郵便番号 and 標高 after 位置情報);
// Shift+Tab back. A box the card fills itself
// takes neither the focus nor typing.
TEST_F(CardTest, TabWalksTheEnterPathAndComputedBoxesAreLocked) {
    card->Disp(nullptr);
    card->Option1[0].click();  // 更地等: T58 goes on to the land chain
    card->ImT1[0].focus();
    card->ImT1[0].pressKey(forms::vbKeyTab);
    EXPECT_EQ(card->activeControl(), &card->ImN1[0]);
    card->ImN1[0].pressKey(forms::vbKeyTab);  // no save, no load: only the move
    EXPECT_EQ(card->activeControl(), &card->ImNumber1[64]);
    const std::vector<std::string>& tabPath = kEnterPath;
    for (std::size_t i = 0; i + 1 < tabPath.size(); ++i) {
        forms::Control* c = card->activeControl();
        ASSERT_EQ(boxName(c), tabPath[i]);
        c->pressKey(forms::vbKeyTab);
        EXPECT_EQ(boxName(card->activeControl()), tabPath[i + 1]) << "Tab from " << tabPath[i];
    }
    // Back by Shift+Tab, among them 取引時点's year to its era (not to a box of the right column),
    // and 種別 back through 標高 and 郵便番号 to 位置情報.
    struct Back { int number; const char* to; } backs[] = {{2, "T8"}, {42, "T58"}, {31, "N42"}, {12, "T11"}, {71, "T98"}};
    for (const Back& b : backs) {
        card->ImNumber1[b.number].focus();
        card->ImNumber1[b.number].pressKey(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(boxName(card->activeControl()), b.to) << "Shift+Tab from N" << b.number;
    }
    // (4) 取引価格 comes from 概要's 取引価格等 土地: shown, never typed.
    EXPECT_TRUE(card->ImNumber1[29].locked());
    EXPECT_FALSE(card->ImNumber1[29].tabStop());
    card->ImNumber1[29].setValue(100000);  // as the recalculation shows it
    const double shown = card->ImNumber1[29].value();
    EXPECT_FALSE(card->ImNumber1[29].type("5"));
    EXPECT_EQ(card->ImNumber1[29].value(), shown);
    for (const auto& [from, to] : {std::pair{3, "N71"}, std::pair{98, "N63"}}) {
        card->ImText1[from].focus();
        card->ImText1[from].pressKey(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(boxName(card->activeControl()), to) << "Shift+Tab from T" << from;
    }
}

// From the end of the price chains the keys go on to the 事例番号 and to the top of the card: the
// viewing information while it is unlocked (閲覧評価員's code with the rest, locked as the card
// opens), past it while it is locked.
TEST_F(CardTest, EnterGoesRoundTheCardThroughTheCaseNumberAndTheViewingInformation) {
    card->Disp(nullptr);
    EXPECT_TRUE(card->ImNumber1[70].refusesTyping());
    const auto walk = [&](forms::Control& from, const std::vector<std::string>& path) {
        from.focus();
        for (const std::string& to : path) {
            forms::Control* c = card->activeControl();
            c->pressEnter();
            EXPECT_EQ(boxName(card->activeControl()), to) << "Enter from " << boxName(c);
        }
    };
    card->Option1[0].click();  // 更地等: the land chain first, its end to the leasehold chain's
    walk(card->ImNumber1[84], {"N43"});
    walk(card->ImNumber1[93], {"ImT1(1)", "ImN1(1)", "N64"});
    card->Option1[1].click();  // 借地権等: the other way round
    walk(card->ImNumber1[93], {"N42"});
    walk(card->ImNumber1[84], {"ImT1(1)"});
    card->ToolCommand("ID_閲覧情報ﾛｯｸ解除");
    EXPECT_FALSE(card->ImNumber1[70].refusesTyping());
    walk(card->ImT1[1], {"ImN1(1)", "N70", "T89", "T90", "N66", "N67", "N68", "T91", "T92", "N69", "T93", "N64"});
}

// The boxes whose Enter opens a section first: the section shown and the box focused, by the kind
// of land where it decides. The last box of the leasehold chain (借地条件) is one the card works out
// from its supplement: Enter in it, once clicked, goes on to the price level's era, as Enter in 個別条件
// before it does.
TEST_F(CardTest, EnterStepsShowTheirSectionAndGoOn) {
    card->Disp(nullptr);
    struct Step {
        int option;  // Option1 clicked first, -1: none
        int from;    // ImText1, or ImNumber1 where negative
        int to;      // the same
        int panel;   // -1: not checked
    } steps[] = {
        {-1, 21, 22, 1},  // 交通接近 to 状態
        {0, 58, -42, 2},  // 更地等: the land chain, from the month's rate
        {1, 58, -43, 3},  // otherwise the leasehold chain
        {-1, -37, 103, 3},
        {-1, -38, 103, 3},
    };
    const auto at = [&](int i) -> forms::Control& {
        return i >= 0 ? static_cast<forms::Control&>(card->ImText1[i]) : card->ImNumber1[-i];
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        if (s.option >= 0) card->Option1[s.option].click();
        at(s.from).focus();
        at(s.from).pressEnter();
        EXPECT_EQ(card->activeControl(), &at(s.to));
        if (s.panel >= 0) EXPECT_EQ(card->CurrentPanel(), s.panel);
    }
}

// The pick list of 取引時点's era never takes a click meant elsewhere, nor a line nobody chose.
TEST_F(CardTest, EraPickListGoesAwayWithoutAPick) {
    std::vector<std::string> eras(3);
    eras[0] = "令和";
    eras[1] = "平成";
    masters::writeLinedMaster(2, eras);
    card->Disp(nullptr);
    auto* list = card->masterList();
    ASSERT_NE(list, nullptr);
    struct Case { const char* what; std::function<void()> act; };
    const std::vector<Case> cases = {
        {"OK with nothing chosen", [&] { list->cmdOK.click(); }},
        {"Escape in the era box", [&] { card->ImText1[8].pressKey(forms::vbKeyEscape); }},
        {"a click on the year box", [&] { card->ImNumber1[2].mouseClick(); }},
        {"a click on the card itself", [&] { card->mouseDown(forms::vbLeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->ImText1[8].focus();
        card->ImText1[8].type("令和");
        ASSERT_TRUE(list->isVisible());
        c.act();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(card->ImText1[8].text(), "令和");
        EXPECT_TRUE(card->isLoaded());  // Escape went to the list, not to the card
        card->ImText1[2].focus();
    }
    // Focused again, the box opens its list again.
    card->ImText1[8].focus();
    EXPECT_TRUE(list->isVisible());
}

// The factor grid's condition and code cells take nothing typed: a click on the cell that is
// already active opens its list as moving into it does, and the condition list is the card's own
// list of six, not the caption and 分科会 strip of a master the shared list showed before.
TEST_F(CardTest, FactorGridCellsOpenTheirListsOnAClickOnTheActiveCell) {
    writeFactorCodes();
    card->Disp(nullptr);
    auto* list = card->codeList();
    ASSERT_NE(list, nullptr);
    // The appraisers of a prefecture shown first, with their 分科会 filter.
    list->GET_MST(dir.file("MST_KAN/mst_004_13.MDB"), 0, 20, card->name(), false, 0, 3);
    ASSERT_TRUE(list->panBunka.visible());
    list->Hide();

    forms::Grid& g = card->vaSpread1[0];
    ASSERT_EQ(g.ActiveCol(), 1);
    ASSERT_EQ(g.ActiveRow(), 1);
    g.clickCell(1, 1);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1.ListCount(), 6);
    EXPECT_EQ(list->List1.List(3), "画地");
    EXPECT_EQ(list->caption(), "マスタ");
    EXPECT_FALSE(list->panBunka.visible());
    list->List1.setListIndex(3);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(g.GetText(1, 1), "画地");

    // Into the code cell: its list of site conditions; a second click on it keeps that list.
    g.clickCell(2, 1);
    ASSERT_TRUE(list->isVisible());
    const int codes = list->List1.ListCount();
    EXPECT_GT(codes, 0);
    g.clickCell(2, 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->List1.ListCount(), codes);
    // The percentage cell opens nothing.
    g.clickCell(5, 1);
    EXPECT_FALSE(list->isVisible());
}
