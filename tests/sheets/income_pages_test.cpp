// Pages 2 (SO_04) and 9 (SO_12) and the list SO_12_G through the headless forms: a direct-method
// master adopted from the page's list and copied afresh on every load, the land check of page 2, the
// method options, page 9 taking over page 2's choice, an indirect case picked from SO_12_G, the
// worked prices, saving and reloading.
#include <gtest/gtest.h>

#include "case_store_fixture.h"
#include "core/base/context.h"
#include "core/base/sheet_handover.h"
#include "masters/ui/frmListBox.h"
#include "page_fixture.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/form_registry.h"
#include "sheets/SO_04.h"
#include "sheets/SO_05.h"
#include "sheets/SO_12.h"
#include "sheets/general_sheets.h"
#include "sheets/income_case_lists.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace {

using P = std::pair<double, double>;

class IncomePages : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
        auto& flags = core::fileSettings().RoundingRules.Flags;
        flags[4] = 1;
        flags[6] = 1;
        addLand(1, "A-1");
        addLand(2, "A-2");
    }
    template <class Page>
    Page& open(const char* window) {
        forms::Form menu("SO_MENU1");
        auto* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        EXPECT_NE(page, nullptr);
        return static_cast<Page&>(*page);
    }
    // The worked master: freehold and leasehold figures alike, with its own stored results.
    void putMaster(const std::string& name, double number, int landKind, const std::string& land) {
        case_store_testing::putDirectMaster(
            folder(), name, number, landKind, land,
            {{P{1, 2}, 13},        {P{1, 3}, 101},      {P{1, 4}, 1},        {P{1, 5}, 0},         {P{1, 17}, 200},
             {P{6, 0}, 1'000'000}, {P{6, 1}, 300'000},  {P{6, 3}, 200'000},  {P{6, 6}, 0.9},       {P{4, 0}, 5.0},
             {P{4, 4}, 1.0},       {P{6, 9}, 1},        {P{6, 10}, 1},       {P{6, 11}, 1'000'000}, {P{6, 12}, 300'000},
             {P{6, 14}, 200'000},  {P{6, 17}, 0.9},     {P{6, 22}, 5.0},     {P{6, 23}, 1.0},      {P{6, 21}, 7}});
    }
    template <class Page>
    void pickMaster(Page& p, const std::string& name) {
        p.CSCmdBtn2[0].click();
        auto* list = p.pickList();
        ASSERT_TRUE(list->isVisible());
        for (int i = 0; i < list->List1.ListCount(); ++i)
            if (list->List1.List(i).find(name) != std::string::npos) {
                list->List1.choose(i);
                return;
            }
        FAIL() << "no line with " << name;
    }
};

TEST_F(IncomePages, PageTwoAdoptsTheLandsMasterAndComputesTheWorkedPrice) {
    putMaster("収益", 3, 3, "A-1");
    auto& p = open<sheets::SO_04>("SO_04");
    ASSERT_TRUE(p.isVisible());
    EXPECT_TRUE(p.cmdNew.enabled());  // no master adopted yet: a new one can be made
    pickMaster(p, "収益");
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImText1[1].text(), "収益");
    EXPECT_EQ(p.ImNumber1[1].value(), 3);
    EXPECT_EQ(p.ImNumber2[0].value(), 200);
    EXPECT_EQ(p.ImNumber1[4].value(), 700'000);
    EXPECT_EQ(p.ImNumber1[6].value(), 500'000);
    EXPECT_EQ(p.ImNumber1[8].value(), 450'000);
    EXPECT_EQ(p.ImNumber1[9].value(), 2'250);
    EXPECT_DOUBLE_EQ(p.ImNumber1[21].value(), 4.0);
    EXPECT_EQ(p.ImNumber1[23].value(), 11'250'000);
    EXPECT_EQ(p.ImNumber1[22].value(), 56'300);
    EXPECT_TRUE(p.ImNumber1[2].locked());
    EXPECT_TRUE(p.ImNumber1[19].locked());

    // Saved on the way to the next land, and read back (the master copied again) on the way back.
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_FALSE(p.ImNumber1[2].locked());
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImNumber1[22].value(), 56'300);
    auto db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
    auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = 'A-1' AND 頁番号 = 1 AND 値番号 = 22");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["値"].value().toDouble(), 56'300);  // what pages 4 and 6 read
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(IncomePages, PageTwoRefusesAnotherLandsMaster) {
    putMaster("他地", 1, 1, "B-9");
    auto& p = open<sheets::SO_04>("SO_04");
    ui.answerMsgBox("マスタの宅地番号と、作業中の宅地番号が違うので読み込めません。", forms::vbOK);
    pickMaster(p, "他地");
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_FALSE(p.SSOption1[0].value());
    EXPECT_TRUE(ui.pending().empty());
}

// The 管理番号 of the direct and the indirect case, a number that names a case, takes no figure below
// 0 (「－５」 too): the box says what it takes and keeps what it held.
TEST_F(IncomePages, PageTwosCaseNumbersTakeNothingBelowZero) {
    auto& p = open<sheets::SO_04>("SO_04");
    for (int box : {1, 10}) {
        SCOPED_TRACE(box);
        forms::NumberBox& n = p.ImNumber1[box];
        ASSERT_FALSE(n.locked());
        EXPECT_TRUE(n.takesNothingBelowZero());
        for (const char* typed : {"-5", "－５"}) {
            ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
            EXPECT_FALSE(n.type(typed));
            n.pressKey(forms::vbKeyEscape);
            EXPECT_EQ(n.value(), 0);
        }
    }
    EXPECT_TRUE(ui.pending().empty());
    p.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(IncomePages, PageTwoMethodOptions) {
    putMaster("収益", 3, 3, "A-1");
    auto& p = open<sheets::SO_04>("SO_04");
    pickMaster(p, "収益");
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbCancel);
    p.SSOption1[2].click();
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImText1[1].text(), "収益");
    p.SSOption1[1].click();  // 間接法 cannot be chosen here
    EXPECT_FALSE(p.SSOption1[1].value());
    p.SSOption1[0].click();
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbOK);
    p.SSOption1[2].click();
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_EQ(p.ImNumber1[22].value(), 0);
    EXPECT_TRUE(p.MsgPanel[0].visible());  // 算定不可能 without reasons
    EXPECT_EQ(p.MsgPanel[0].caption(), "↓算定方法が【算定不可能】で文章が未入力です。");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(IncomePages, PageTwoReasonsAreWarnedAboutNotCut) {
    auto& p = open<sheets::SO_04>("SO_04");
    p.SSOption1[2].click();
    EXPECT_TRUE(p.MsgPanel[0].visible());
    p.ImText1[3].type(std::string(300, 'a') + "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ");
    EXPECT_TRUE(p.MsgPanel[1].visible());
    EXPECT_EQ(p.MsgPanel[1].caption(), "文字数がオーバーしています。");
    EXPECT_FALSE(p.MsgPanel[0].visible());  // the reasons are there now
    p.SSActiveToolBars1.run("ID_次の宅地");
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_GT(p.ImText1[3].text().size(), 416u);  // kept whole
}

TEST_F(IncomePages, PageTwoImpliedRegionalFactor) {
    auto& p = open<sheets::SO_04>("SO_04");
    p.ImNumber1[11].type("2000");
    p.ImNumber1[12].type("0.9");
    p.ImNumber1[18].type("2000");
    p.ImNumber1[18].pressEnter();
    EXPECT_EQ(p.Label2[0].caption(), "地域格差＝90.0");
    // The factor goes into 地域格差: the figure worked out again is the one typed.
    EXPECT_EQ(p.ImNumber1[17].value(), 90);
    EXPECT_EQ(p.ImNumber1[18].value(), 2'000);
}

TEST_F(IncomePages, PageNineTakesOverPageTwosMasterAndItsLeaseholdFigures) {
    putMaster("収益", 3, 3, "A-1");
    {
        auto& p2 = open<sheets::SO_04>("SO_04");
        pickMaster(p2, "収益");
        p2.SSActiveToolBars1.run("ID_戻る");
    }
    auto& p = open<sheets::SO_12>("SO_12");
    ASSERT_TRUE(p.isVisible());
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImText1[1].text(), "収益");
    EXPECT_FALSE(p.CSCmdBtn1[1].visible());  // a master is set: no direct clearing
    EXPECT_EQ(p.ImNumber1[8].value(), 450'000);
    EXPECT_EQ(p.ImNumber1[25].value(), 11'250'000);
    EXPECT_EQ(p.ImNumber1[24].value(), 56'300);
    EXPECT_TRUE(p.ImNumber1[21].locked());
    EXPECT_TRUE(ui.pending().empty());
}

// Page 9's direct-method key is page 2's, taken again at every load: it shows the key and takes no
// typing, nor a master from page 9's own list (which says where the master is adopted), so nothing
// typed or picked there is gone at the next showing; the key stored is page 2's.
TEST_F(IncomePages, PageNinesKeyIsPageTwosAndTakesNoTypingNorAPick) {
    putMaster("収益", 3, 3, "A-1");
    putMaster("別件", 58, 3, "A-1");
    {
        auto& p2 = open<sheets::SO_04>("SO_04");
        pickMaster(p2, "収益");
        p2.SSActiveToolBars1.run("ID_戻る");
    }
    auto& p = open<sheets::SO_12>("SO_12");
    ASSERT_EQ(p.ImText1[0].text(), "A-1");
    EXPECT_TRUE(p.ImText1[1].refusesTyping());
    EXPECT_TRUE(p.ImNumber1[1].refusesTyping());
    EXPECT_FALSE(p.ImNumber1[1].type("58"));
    EXPECT_FALSE(p.ImText1[1].type("別件"));
    ui.answerMsgBox("直接法の管理番号は、収益還元法で採用した管理番号が採用されます。\n収益還元法で直接法のマスタを採用してください。", forms::vbOK);
    p.CSCmdBtn2[0].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(p.pickList() && p.pickList()->isVisible());
    EXPECT_EQ(p.ImText1[1].text(), "収益");
    EXPECT_EQ(p.ImNumber1[1].value(), 3);
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_12"));
    EXPECT_EQ(store::loadPage(db, "A-1").values.number({1, 1}), 3);
    // A land page 2 adopted no master for: an empty key, as locked.
    auto& q = open<sheets::SO_12>("SO_12");
    q.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(q.ImText1[0].text(), "A-2");
    EXPECT_EQ(q.ImNumber1[1].value(), 0);
    EXPECT_FALSE(q.ImNumber1[1].type("58"));
    q.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(IncomePages, PageNineWithAFreeholdOnlyMasterOrPageTwoNotComputable) {
    putMaster("更地", 4, 1, "A-1");
    {
        auto& p2 = open<sheets::SO_04>("SO_04");
        pickMaster(p2, "更地");
        p2.SSActiveToolBars1.run("ID_戻る");
    }
    auto& p = open<sheets::SO_12>("SO_12");
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_EQ(p.ImNumber1[24].value(), 0);
    EXPECT_TRUE(p.CSCmdBtn1[1].visible());
}

TEST_F(IncomePages, PageNinePicksAnIndirectCaseFromItsList) {
    case_store_testing::putOldIncomeCase(folder(), 2, "更地のみ", 1, {{"土地区分", 1}});
    case_store_testing::putOldIncomeCase(folder(), 2, "間接", 7, {{"土地区分", 2}, {"事例名", "公示"}, {"事例番号", 12}},
                                         {{{"SO_S02_6", 32}, 1000}, {{"SO_S02_6", 35}, 1.0}, {{"SO_S02_6", 33}, 100},
                                          {{"SO_S02_6", 34}, 100}, {{"SO_S02_4", 0}, 6.0}, {{"SO_S02_4", 4}, 1.5}});
    auto& p = open<sheets::SO_12>("SO_12");
    ui.onModal("SO_12_G", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_12_G&>(f);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 1);  // 土地区分 1 is not listed here
        EXPECT_EQ(list.vaSpread1.GetText(1, 1), "公示－12");
        list.vaSpread1.dblClickCell(1, 0);  // the header picks nothing
        EXPECT_TRUE(list.isVisible());
        list.vaSpread1.dblClickCell(1, 1);
    });
    p.CSCmdBtn2[1].click();
    EXPECT_TRUE(p.SSOption1[1].value());
    EXPECT_EQ(p.ImText1[2].text(), "間接");
    EXPECT_EQ(p.ImNumber1[10].value(), 7);
    EXPECT_EQ(p.ImNumber1[13].value(), 1'000);
    EXPECT_EQ(p.ImNumber1[20].value(), 1'000);
    EXPECT_DOUBLE_EQ(p.ImNumber1[23].value(), 4.5);
    EXPECT_EQ(p.ImNumber1[24].value(), 0);  // no leasehold price but by the direct method
    EXPECT_EQ(core::caseHandOver().ResidualCasePicked, 0);

    // The implied regional factor of a typed standard income.
    p.ImNumber1[20].type("1250");
    p.ImNumber1[20].pressEnter();
    EXPECT_EQ(p.Label2[0].caption(), "地域格差＝80.0");
    EXPECT_EQ(p.ImNumber1[18].value(), 80);
    EXPECT_EQ(p.ImNumber1[20].value(), 1'250);

    // Closing the list picks nothing.
    ui.onModal("SO_12_G", [](forms::Form& f) { static_cast<sheets::SO_12_G&>(f).CSCmdBtn1[0].click(); });
    p.CSCmdBtn2[1].click();
    EXPECT_EQ(p.ImText1[2].text(), "間接");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(IncomePages, TheIncomeListsSayWhenThereIsNothingToPick) {
    case_store_testing::putOldIncomeCase(folder(), 2, "更地のみ", 1, {{"土地区分", 1}});
    core::caseHandOver().ResidualCasePickKind = 1;
    ui.answerMsgBox("対象事例データが存在しません！", forms::vbOK);
    sheets::SO_12_G list;
    bool openAfterActivation = true;
    ui.onModal("SO_12_G", [&](forms::Form& f) { openAfterActivation = f.isLoaded(); });
    list.Show(true);
    EXPECT_FALSE(openAfterActivation);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(core::caseHandOver().ResidualCasePicked, 0);
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

namespace {

class PageJumps : public IncomePages {};

TEST_F(PageJumps, ThePageToolsMoveBetweenPagesTwoThreeAndNineOnTheSameLand) {
    auto& p2 = open<sheets::SO_04>("SO_04");
    p2.Spd.clickCell(3, 2);
    ASSERT_EQ(p2.ImText1[0].text(), "A-2");
    ASSERT_TRUE(p2.SSActiveToolBars1.toolEnabled("ID_3.原価法"));
    p2.SSActiveToolBars1.run("ID_3.原価法");
    EXPECT_FALSE(p2.isLoaded());
    sheets::SO_05* p3 = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_05") p3 = static_cast<sheets::SO_05*>(f);
    ASSERT_NE(p3, nullptr);
    EXPECT_TRUE(p3->isVisible());
    EXPECT_EQ(p3->ImText1[0].text(), "A-2");
    ASSERT_TRUE(p3->SSActiveToolBars1.toolEnabled("ID_9.(鑑)土地残余法より求める収益価格"));
    p3->SSActiveToolBars1.run("ID_9.(鑑)土地残余法より求める収益価格");
    sheets::SO_12* p9 = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_12") p9 = static_cast<sheets::SO_12*>(f);
    ASSERT_NE(p9, nullptr);
    EXPECT_EQ(p9->ImText1[0].text(), "A-2");
    p9->SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(menuShown, 1);
}

}  // namespace
