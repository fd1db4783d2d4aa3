// The rental case card Qv_SO_S05 with its worksheets, and pane 1 of the direct-method master that
// adopts rental cases: the arithmetic on values (worked numbers), the card's life cycle, pick lists
// and Enter order, the extra-items dialog, the yield and rent worksheets, the difference table and
// the round trip master → rental card → master.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "support/case_folders.h"
#include "support/form_boxes.h"
#include "support/tab_steps.h"
#include "calc/SO_JITEN.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/KAN_CHINTAI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_H.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_CHIN3Mst.h"
#include "cases/ui/SO_SFKK.h"
#include "cases/ui/rental_arithmetic.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "masters/codes/code_databases.h"
#include "masters/ui/SOU_BUN.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace {

using cases::ui::Qv_SO_S05;
using namespace cases::rental;

// --- arithmetic on values ----------------------------------------------------------------------

TEST(RentalArithmetic, PerSquareMetreCandidatesAndCorrectionBlock) {
    RentalNumbers v;
    v.n1[10] = 55.5;
    v.n1[17] = 100000;
    CalcS05Card(v);
    EXPECT_EQ(v.n1[18], 1802);  // 1,801.80... half up

    struct Case {
        double years, expectEffective, expectPaid;
        bool panel;
    };
    for (const Case& c : {Case{5, 116549, 93451, true}, Case{0, 105000, 105000, true}}) {
        RentalNumbers w;
        w.n1[21] = 1200000;
        w.n1[23] = 600000;
        w.n1[15] = 5;
        w.n1[16] = c.years;
        w.n1[17] = 100000;
        w.n1[19] = 110000;
        const RentalShown shown = CalcS05Card(w);
        EXPECT_EQ(w.n1[27], c.expectEffective) << c.years;
        EXPECT_EQ(w.n1[26], c.expectPaid) << c.years;
        EXPECT_EQ(shown.effectiveCandidatePanel, c.panel);
        EXPECT_FALSE(shown.paidCandidatePanel);
    }
    // No yield, or neither rent: no candidates, no panel.
    for (double yield : {0.0, 5.0}) {
        RentalNumbers w;
        w.n1[21] = 1200000;
        w.n1[23] = 600000;
        w.n1[15] = yield;
        if (yield == 0) w.n1[17] = 100000;
        w.n1[26] = w.n1[27] = 7;
        EXPECT_FALSE(CalcS05Card(w).effectiveCandidatePanel);
        EXPECT_EQ(w.n1[26], 0);
        EXPECT_EQ(w.n1[27], 0);
    }
    // 事情補正 and the copies into the correction block.
    RentalNumbers w;
    w.n1[25] = -10;
    w.n1[18] = 1500;
    w.n1[20] = 1800;
    CalcS05Card(w);
    EXPECT_EQ(w.n3[2], 90);
    EXPECT_EQ(w.n3[0], 1800);
    EXPECT_EQ(w.n3[1], 1500);
    EXPECT_EQ(CorrectedRent(2000, 90, 102.5, 100), 2278);
    EXPECT_EQ(CorrectedRent(2000, 0, 0, 0), 2000);
}

TEST(RentalArithmetic, AnAmountOfZeroLeavesNoStaleRentPerSquareMetre) {
    RentalNumbers v;
    v.n1[10] = 50;
    v.n1[17] = 100000;
    CalcS05Card(v);
    ASSERT_EQ(v.n1[18], 2000);
    v.n1[17] = 0;
    CalcS05Card(v);
    EXPECT_EQ(v.n1[18], 0);
    EXPECT_EQ(v.n3[1], 0);  // and nothing stale reaches the correction block
    // Without an area the per-㎡ fields are not touched.
    v.n1[10] = 0;
    v.n1[18] = 1234;
    CalcS05Card(v);
    EXPECT_EQ(v.n1[18], 1234);
}

TEST(RentalArithmetic, CandidateAssignment) {
    RentalNumbers v;
    v.n1[10] = 50;
    v.n1[26] = 93451;
    v.n1[27] = 116549;
    EXPECT_TRUE(AssignRentCandidate(v, "支払賃料候補値代入"));
    EXPECT_EQ(v.n1[17], 93451);
    EXPECT_TRUE(AssignRentCandidate(v, "支払実質候補値代入"));
    EXPECT_EQ(v.n1[19], 116549);
    EXPECT_EQ(v.n1[20], 2331);
    EXPECT_FALSE(AssignRentCandidate(v, "その他"));
}

// The worksheet's steps on its eleven fields (Ａ, Ａ/㎡, Ｃ, Ｃ/㎡, Ｄ, Ｄ/㎡, ｒ, ｎ, χ, Ｂ, Ｂ/㎡): the
// amounts per ㎡ as their quotients, Ｂ and Ｂ/㎡ half up to whole yen; without a yield Ｂ stays as it
// is and Ｂ/㎡ still follows it; without an area nothing per ㎡ is touched; an amount of 0 over an
// area is 0 per ㎡.
TEST(RentalArithmetic, RealRentWorksheetSteps) {
    using F = std::array<double, 11>;
    struct Row {
        const char* what;
        F before, after;
    };
    const Row rows[] = {
        {"worked example: 113,790.62", {100000, 0, 1000000, 0, 500000, 0, 5, 5, 50, 0, 0},
         {100000, 2000, 1000000, 20000, 500000, 10000, 5, 5, 50, 113791, 2276}},
        {"no period: the key money does not enter", {100000, 0, 1000000, 0, 500000, 0, 5, 0, 50, 0, 0},
         {100000, 2000, 1000000, 20000, 500000, 10000, 5, 0, 50, 104167, 2083}},
        {"no yield on a fresh sheet: Ｂ stays 0", {100000, 0, 1000000, 0, 500000, 0, 0, 5, 50, 0, 0},
         {100000, 2000, 1000000, 20000, 500000, 10000, 0, 5, 50, 0, 0}},
        {"no yield: Ｂ stays as it is, Ｂ/㎡ follows it", {100000, 0, 0, 0, 0, 0, 0, 5, 50, 113791, 999},
         {100000, 2000, 0, 0, 0, 0, 0, 5, 50, 113791, 2276}},
        {"no area: nothing per ㎡", {100000, 1234, 1000000, 5, 500000, 6, 5, 5, 0, 0, 555},
         {100000, 1234, 1000000, 5, 500000, 6, 5, 5, 0, 113791, 555}},
        {"an amount of 0 over an area is 0 per ㎡", {0, 2000, 0, 20000, 0, 10000, 0, 0, 50, 0, 2276},
         {0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0}},
        {"a quotient per ㎡ is not rounded", {100001, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0},
         {100001, 100001 / 3.0, 0, 0, 0, 0, 0, 0, 3, 0, 0}},
        {"Ｂ/㎡ to whole yen", {100000, 0, 0, 0, 0, 0, 12, 0, 3, 0, 0},
         {100000, 100000 / 3.0, 0, 0, 0, 0, 12, 0, 3, 100000, 33333}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        F f = r.before;
        ChintaiKeisan(f);
        for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(f[i], r.after[i]) << i;
    }
}

TEST(RentalArithmetic, DifferenceTableElapsedTimeAndCaptions) {
    DifferenceRow row;
    row.effective = 3000;
    row.circumstance = 100;
    row.time = 102;
    row.standardise = 100;
    DifferenceKeisan(row, 5, 0, 0, false);
    EXPECT_EQ(row.building, 105);
    EXPECT_EQ(row.regional, 100);
    EXPECT_EQ(row.trialEffective, 2914);
    DifferenceKeisan(row, 0, 0, 0, true);
    EXPECT_EQ(row.regional, 0);
    EXPECT_EQ(row.trialEffective, 3060);  // factor 1 for a regional rate of 0
    DifferenceKeisan(row, 0, -3, 0, false);
    EXPECT_EQ(row.regional, 97);
    const double trial[] = {2914, 0, 3000};
    EXPECT_EQ(NonZeroMean(trial, 3), 2957);
    EXPECT_EQ(KeikaKeisan(2010, 4, 2024, 1), "13年9ケ月");
    EXPECT_EQ(KeikaKeisan(2010, 4, 2011, 4), "1年");
    EXPECT_EQ(KeikaKeisan(2010, 4, 2010, 4), "");
    EXPECT_EQ(KijunkaiCaption(3, 0, 2500), "※基準階 3 F  【月額支払賃料 2,500 円/㎡】");
    EXPECT_EQ(KijunkaiFloors(3, 1), "※基準階 3 F 1 B ");
}

TEST(RentalArithmetic, ElapsedTimeCountsOnlyBetweenTwoDates) {
    struct Case {
        double y1, m1, y2, m2;
        const char* text;
    } cases[] = {
        {2010, 4, 2024, 1, "13年9ケ月"},
        {2023, 11, 2024, 2, "3ケ月"},
        {2010, 13, 2013, 1, ""},  // a 13th month is no date: no months, not "2年12ケ月" or "3年"
        {2010, 4, 2013, 13, ""},
        {2010, 0, 2013, 1, ""},
        {2010, -1, 2013, 1, ""},
        {0, 4, 2013, 4, ""},
        {2010, 4, 2010, 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeikaKeisan(c.y1, c.m1, c.y2, c.m2), c.text) << c.y1 << "/" << c.m1 << " - " << c.y2 << "/" << c.m2;
}

// --- the card ------------------------------------------------------------------------------------

class RentalCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        testing_support::prepareCaseFolders(dir);
        core::openFile().PriceTimeYear = 2021;
        card = &ui.load<Qv_SO_S05>();
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(master), static_cast<forms::Form*>(card)})
            if (f && f->isLoaded()) {
                try {
                    f->Unload();
                } catch (...) {
                }
            }
        cases::releaseStoreCards();
        reset();
    }
    static void reset() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        cases::ui::rentalHandOver() = {};
    }
    std::string inFile(const std::string& name) const { return dir.file("0007") + "/" + name; }

    // A stored case: key, area, rents, the correction block.
    void enterCase(const std::string& name, double number, double area, double paid, double effective) {
        card->ImT_S05_1[0].setText(name);
        card->ImN_S05_1[0].setValue(number);
        ui.answerMsgBox("のデータは存在しません", forms::vbYes);
        card->ImN_S05_1[0].pressEnter();
        card->ImN_S05_1[10].setValue(area);
        card->ImN_S05_1[17].setValue(paid);
        card->ImN_S05_1[19].setValue(effective);
        card->ImN_S05_3[4].setValue(102);
        card->ImT_S05_1[2].setText("ｽｷｰﾑ");
        card->ImN_S05_1[4].setValue(number + 10);
        card->ImT_S05_1[10].setText("ビル" + std::to_string(static_cast<int>(number)));
        card->SSActiveToolBars1.run("ID_保存");
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    Qv_SO_S05* card = nullptr;
    Qv_SO_S01* master = nullptr;
};

TEST_F(RentalCardTest, OpensBlankAsksForANewKeyAndRecalculates) {
    card->Disp(nullptr, nullptr, 0);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(std::filesystem::exists(inFile("SO_S05.MDB")));
    EXPECT_FALSE(card->PanLeft.visible());
    EXPECT_FALSE(card->SSActiveToolBars1.toolEnabled("ID_図面設定"));
    EXPECT_EQ(card->ImN_S05_3[4].value(), 100);
    // A key that is not stored: No leaves a cleared card with the typed key.
    card->ImT_S05_1[0].setText("A");
    card->ImN_S05_1[0].setValue(1);
    card->ImN_S05_1[17].setValue(5);
    ui.answerMsgBox("A－1のデータは存在しません！　このデータを編集しますか？", forms::vbNo);
    card->ImN_S05_1[0].pressEnter();
    EXPECT_EQ(card->ImT_S05_1[0].text(), "A");
    EXPECT_EQ(card->ImN_S05_1[17].value(), 0);
    // Typing the amounts recomputes on Enter.
    card->ImN_S05_1[10].setValue(55.5);
    card->ImN_S05_1[17].setValue(100000);
    card->ImN_S05_1[17].pressEnter();
    EXPECT_EQ(card->ImN_S05_1[18].value(), 1802);
    EXPECT_EQ(card->ImN_S05_3[1].value(), 1802);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, CommandsReadAsTheCardNamesThem) {
    const std::pair<const char*, const char*> captions[] = {
        {"ID_前の事例", "前の事例"},
        {"ID_次の事例", "次の事例"},
        {"ID_保存", "保存"},
        {"ID_印刷", "印刷"},
        {"ID_終了", "戻る"},
        {"ID_クリア", "クリア"},
        {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"},
        {"ID_データ授受", "データ授受..."},
        {"ID_データ授受公示", "データ授受（公示）"},
        {"ID_データ授受調査", "データ授受（調査）"},
        {"ID_管理・事例番号置換", "管理・事例番号置換"},
        {"ID_FD復元", "ﾌｧｲﾙ復元"},
        {"ID_MerovinZip読込", "MerovinZip復元"},
        {"ID_BrontalシステムのＦＤ復元", "鑑定ﾌｧｲﾙ復元..."},
        {"ID_BrontalZip読込", "BrontalZip読込..."},
        {"ID_埼玉SFKK", "埼玉SFKK..."},
        {"ID_図面設定", "図面設定"},
        {"ID_一覧表示", "一覧表示"},
        {"ID_一覧非表示", "一覧非表示"},
        {"ID_図面パネル", "図面表示"},
        {"ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)"},
        {"ID_編集", "編集(&E)"},
        {"ID_ツール", "ツール(&T)"},
    };
    for (const auto& [id, caption] : captions) {
        ASSERT_TRUE(card->SSActiveToolBars1.hasTool(id)) << id;
        EXPECT_EQ(card->SSActiveToolBars1.tool(id).caption, caption) << id;
    }
}

// 一覧表示 opens the side list as wide as it was left.
TEST_F(RentalCardTest, TheListCommandShowsTheSideListAtItsSavedWidth) {
    core::fileSettings().Set01Options[55] = 1;  // the list starts hidden
    card->Disp(nullptr, nullptr, 0);
    enterCase("A", 1, 40, 80000, 90000);
    KELMAR::WriteKelmarIni("Qv_SO_S05", "PanLeftWidth", "4200");
    card->CSCmdBtn_S05_1[9].click();
    ASSERT_EQ(card->Spd.MaxRows(), 1);
    ASSERT_FALSE(card->PanLeft.visible());
    card->SSActiveToolBars1.run("ID_一覧表示");
    EXPECT_TRUE(card->PanLeft.visible());
    EXPECT_EQ(card->Spt.paneSizes().at(0), 4200);
    EXPECT_TRUE(ui.pending().empty());
}

// The side list's column widths are kept from one opening of the card to the next.
TEST_F(RentalCardTest, TheSideListKeepsItsColumnWidths) {
    card->Disp(nullptr, nullptr, 0);
    card->Spd.setColWidth(3, 21);
    card->Unload();
    EXPECT_FALSE(KELMAR::ReadKelmarIni("Qv_SO_S05", "Spd_Col3").empty());
    card->Spd.setColWidth(3, 5);  // as a card of the next run of the program starts
    card->Disp(nullptr, nullptr, 0);
    EXPECT_EQ(card->Spd.ColWidth(3), 21);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, CandidatesPanelsQuestionsAndTheBatchEntry) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("B", 2, 50, 100000, 110000);
    card->ImN_S05_1[21].setValue(1200000);
    card->ImN_S05_1[23].setValue(600000);
    card->ImN_S05_1[15].setValue(5);
    card->ImN_S05_1[16].setValue(5);
    card->CalcS05Card();
    EXPECT_EQ(card->ImN_S05_1[27].value(), 116549);
    EXPECT_TRUE(card->PanelChin2_S05_1.visible());
    EXPECT_FALSE(card->PanelChin1_S05_1.visible());
    ui.answerMsgBox("候補値 116,549円を、", forms::vbNo);
    card->CSCmdBtn_S05_1[7].click();
    EXPECT_EQ(card->ImN_S05_1[19].value(), 110000);
    ui.answerMsgBox("月額実質賃料に代入しても良いですか？", forms::vbYes);
    card->CSCmdBtn_S05_1[7].click();
    EXPECT_EQ(card->ImN_S05_1[19].value(), 116549);
    EXPECT_FALSE(card->PanelChin2_S05_1.visible());
    // The batch conversion's entry asks nothing.
    ::Qv_SO_S05::SetChinKoho("支払賃料候補値代入");
    EXPECT_EQ(card->ImN_S05_1[17].value(), card->ImN_S05_1[26].value());
    // 事情の有無 "無" resets the correction.
    card->ImN_S05_1[25].setValue(-10);
    card->CalcS05Card();
    EXPECT_EQ(card->ImN_S05_3[2].value(), 90);
    card->ImT_S05_1[28].setText("無");
    EXPECT_EQ(card->ImN_S05_1[25].value(), 0);
    EXPECT_EQ(card->ImN_S05_3[2].value(), 100);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, StepsDeletesAKeyWithAnApostropheAndKeepsTheCardWhenTheSaveFails) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("O'Neil", 1, 40, 80000, 90000);
    enterCase("P", 1, 40, 70000, 75000);
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_次の事例");
    card->SSActiveToolBars1.run("ID_前の事例");
    EXPECT_EQ(card->ImT_S05_1[0].text(), "O'Neil");
    EXPECT_EQ(card->ImN_S05_1[17].value(), 80000);
    ui.answerMsgBox("この事例を削除しても良いですか？", forms::vbYes);
    card->SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        for (const char* table : {"賃貸事例１", "賃貸事例２", "賃貸事例３"}) {
            auto rs = db.openRecordset(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE 管理１ = ?", {"O'Neil"});
            EXPECT_EQ(rs["n"].value().toDouble(), 0) << table;
        }
        auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 賃貸事例１ WHERE 管理１ = ?", {"P"});
        EXPECT_EQ(rs["n"].value().toDouble(), 1);
    }
    EXPECT_EQ(card->ImT_S05_1[0].text(), "");
    // Leaving with a store that cannot be written: the card stays with what was typed.
    card->ImT_S05_1[0].setText("P");
    card->ImN_S05_1[0].setValue(1);
    card->SSActiveToolBars1.run("ID_保存");
    card->ImN_S05_1[17].setValue(12345);
    std::filesystem::remove(inFile("SO_S05.MDB"));
    std::filesystem::create_directories(inFile("SO_S05.MDB"));
    ui.answerMsgBox("保存できませんでした。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_終了");
    EXPECT_TRUE(card->isLoaded());
    EXPECT_EQ(card->ImN_S05_1[17].value(), 12345);
    std::filesystem::remove_all(inFile("SO_S05.MDB"));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, ExtraItemsAreSavedWhateverTheDialogAnswers) {
    core::openFile().DefaultPrefectureCode = "11";
    card->Unload();
    card->Load();
    card->Disp(nullptr, nullptr, 0);
    EXPECT_TRUE(card->SSActiveToolBars1.toolVisible("ID_埼玉SFKK"));
    enterCase("S", 1, 30, 60000, 60000);
    card->ImT_S05_1[8].setText("大字本町1-2");
    ui.onModal("SO_SFKK", [](forms::Form& f) {
        auto& d = static_cast<SO_SFKK&>(f);
        EXPECT_EQ(d.ImText1[6].text(), "大字本町1-2");
        d.SSCheck1[0].setValue(1);
        bool cancel = false;
        d.onQueryUnload(cancel, 0);  // the close box only hides
        EXPECT_TRUE(cancel);
    });
    card->SSActiveToolBars1.run("ID_埼玉SFKK");
    card->SSActiveToolBars1.run("ID_保存");
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    auto rs = db.openRecordset("SELECT 公開サイン FROM 賃貸事例１ WHERE 管理１ = ?", {"S"});
    EXPECT_EQ(rs["公開サイン"].value().toDouble(), 1);
}

// The extra items' Tab follows their Enter order (カナ, where the caret opens, → 所在及び地番 → 緯度 →
// 経度 → （秘）), Shift+Tab back.
TEST(ExtraItems, TabFollowsTheEnterOrder) {
    forms::HeadlessUi ui;
    auto& d = ui.load<SO_SFKK>();
    d.Show();
    const std::vector<forms::Control*> order = {&d.ImText1[0], &d.ImText1[6], &d.ImNumber1[21], &d.ImNumber1[0], &d.SSCheck1[0]};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        order[i]->focus();
        order[i]->pressKey(forms::vbKeyReturn);
        EXPECT_EQ(d.activeControl(), order[i + 1]) << "Enter from " << order[i]->displayName();
        order[i]->focus();
        order[i]->pressKey(forms::vbKeyTab);
        EXPECT_EQ(d.activeControl(), order[i + 1]) << "Tab from " << order[i]->displayName();
        order[i + 1]->pressKey(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(d.activeControl(), order[i]) << "Shift+Tab from " << order[i + 1]->displayName();
    }
    d.Unload();
}

TEST_F(RentalCardTest, PickListsCutWholeCharactersAndEnterFollowsTheCardsOrder) {
    card->Disp(nullptr, nullptr, 0);
    // 階層 words: four bytes taken; a double-byte character across the cut is left out whole.
    card->ImT_S05_1[13].setFocus();
    card->pr_fmListBox_ListEnter("1階層    00003");
    EXPECT_EQ(card->ImT_S05_1[13].text(), "1階");
    EXPECT_EQ(cases::caseState().TextCodesS05(13, 1), 3);
    // The building era of list code 2 keeps 1988.
    card->ImT_S05_2[4].setFocus();
    card->pr_fmListBox_ListEnter("平成    00002");
    EXPECT_EQ(cases::caseState().TextCodesS05(4, 2), 1988);
    card->ImT_S05_2[4].setText("不詳");
    EXPECT_EQ(card->ImN_S05_2[3].value(), 0);
    // Enter: 補正率 → the section button of 全体建物・立地; the last correction → the first section.
    card->ImN_S05_1[25].setFocus();
    card->ImN_S05_1[25].pressEnter();
    EXPECT_TRUE(card->MenuButton[1].hasFocus());
    card->ImN_S05_3[5].setFocus();
    card->ImN_S05_3[5].pressEnter();
    EXPECT_TRUE(card->MenuButton[0].hasFocus());
    card->ImT_S05_1[0].setFocus();
    card->ImT_S05_1[0].pressEnter();
    EXPECT_TRUE(card->ImN_S05_1[0].hasFocus());
    // 管理名 over 20 bytes is reported, not cut.
    card->ImT_S05_1[0].setText("あいうえおかきくけこさ");
    EXPECT_TRUE(card->MsgPanelKanriNo[0].visible());
    EXPECT_EQ(card->MsgPanelKanriNo[0].caption(), "文字数がオーバーしています。");
    card->ImT_S05_1[0].setText("あいうえおかきくけこ");
    EXPECT_FALSE(card->MsgPanelKanriNo[0].visible());
}

TEST_F(RentalCardTest, PostalSearchFillsCodeAndAddress) {
    {
        auto db = dao::Database::create(dir.file("MST_KAN") + "/YUU_13.MDB");
        db.createTable({"KEN_ALL",
                        {dao::FieldDef::text("フィールド1", 255), dao::FieldDef::text("フィールド3", 255),
                         dao::FieldDef::text("フィールド6", 255), dao::FieldDef::text("フィールド9", 255)},
                        {}});
        db.execute("INSERT INTO KEN_ALL VALUES ('13101','1000000','ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ','以下に掲載がない場合'),"
                   "('13101','1010032','ｲﾜﾓﾄﾁｮｳ','岩本町')");
    }
    card->Disp(nullptr, nullptr, 0);
    card->ImN_S05_1[2].setValue(13);
    card->ImN_S05_1[3].setValue(101);
    card->ImT_S05_1[6].setFocus();
    card->ImT_S05_1[6].setText("ｲﾜ");
    card->ImT_S05_1[6].pressEnter();
    auto* list = card->pickList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1.ListCount(), 2);
    list->List1.choose(1);
    EXPECT_EQ(card->ImT_S05_1[7].text(), "1010032");
    EXPECT_EQ(cases::caseState().TextCodesS05(7, 1), 1010032);
    EXPECT_EQ(card->ImT_S05_1[8].text(), "岩本町");
    EXPECT_TRUE(card->ImT_S05_1[8].hasFocus());
    // "文章メンテナンス" works on 備考.
    forms::TextBox* target = nullptr;
    ui.onModal("SOU_BUN", [&](forms::Form& f) {
        target = static_cast<masters::ui::SOU_BUN&>(f).target();
        f.Hide();
    });
    card->CSCmdBtn_S05_2[1].click();
    EXPECT_EQ(target, &card->ImT_S05_2[20]);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, YieldTableAndRealRentWorksheetWriteIntoTheCard) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("Y", 1, 50, 100000, 0);
    ui.onModal("SO_CHIN3Mst", [](forms::Form& f) {
        auto& t = static_cast<SO_CHIN3Mst&>(f);
        EXPECT_TRUE(t.vaSpread1.colHidden(5));
        EXPECT_FALSE(t.vaSpread1.colHidden(4));
        t.vaSpread1.SetText(2, 2, "駅前");
        t.vaSpread1.SetText(3, 2, "5");
        t.vaSpread1.SetText(4, 2, "5");
        t.TakeRow(2);
    });
    card->CSCmdBtn_S05_1[4].click();
    EXPECT_EQ(card->ImN_S05_1[15].value(), 5);
    EXPECT_EQ(card->ImN_S05_1[16].value(), 5);
    {
        auto db = dao::Database::open(inFile("SO_CHIN3.MDB"));
        auto rs = db.openRecordset("SELECT 地域名, r FROM 実質賃料計算表 WHERE 行 = 2");
        EXPECT_EQ(rs["地域名"].value().toText(), "駅前");
        EXPECT_EQ(rs["r"].value().toDouble(), 5);
    }
    card->ImN_S05_1[21].setValue(1000000);
    card->ImN_S05_1[23].setValue(500000);
    ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
        auto& w = static_cast<KAN_CHINTAI&>(f);
        f.onActivate();
        EXPECT_EQ(w.ImNumber1[9].value(), 113791);
        w.OK();
    });
    card->CSCmdBtn_S05_1[1].click();
    EXPECT_EQ(card->ImN_S05_1[19].value(), 113791);
    EXPECT_EQ(card->ImN_S05_1[20].value(), 2276);
    // Without a yield the worksheet's Ｂ is the user's: ＯＫ hands over what it shows.
    card->ImN_S05_1[15].setValue(0);
    ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
        f.onActivate();
        // Tab goes as Enter does, down the sheet: Ａ → Ｃ → Ｄ → ｒ → ｎ, past the values per ㎡, which
        // the contract area works out; Shift+Tab back.
        auto& w = static_cast<KAN_CHINTAI&>(f);
        const std::vector<testing_support::TabStep> steps = {
            {&w.ImNumber1[0], false, &w.ImNumber1[2]}, {&w.ImNumber1[2], false, &w.ImNumber1[4]},
            {&w.ImNumber1[4], false, &w.ImNumber1[6]}, {&w.ImNumber1[6], false, &w.ImNumber1[7]},
            {&w.ImNumber1[6], true, &w.ImNumber1[4]},
        };
        testing_support::expectTabSteps(w, steps);
        EXPECT_EQ(w.ImNumber1[9].value(), 0);
        EXPECT_FALSE(w.ImNumber1[9].refusesTyping());
        w.ImNumber1[9].setValue(120000);
        w.OK();
    });
    card->CSCmdBtn_S05_1[1].click();
    EXPECT_EQ(card->ImN_S05_1[19].value(), 120000);
    EXPECT_EQ(card->ImN_S05_1[20].value(), 2400);
    // Left at 0, Ｂ is handed over as 0.
    ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
        f.onActivate();
        static_cast<KAN_CHINTAI&>(f).OK();
    });
    card->CSCmdBtn_S05_1[1].click();
    EXPECT_EQ(card->ImN_S05_1[19].value(), 0);
    EXPECT_EQ(card->ImN_S05_1[20].value(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

// An amount per ㎡ on the worksheet is the quotient the box shows in whole yen: 100,001 / 3 shows and
// hands over 33,334.
TEST_F(RentalCardTest, TheRealRentWorksheetHandsOverItsAmountsPerSquareMetre) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("Q", 1, 3, 100001, 0);
    ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
        auto& w = static_cast<KAN_CHINTAI&>(f);
        f.onActivate();
        EXPECT_EQ(w.ImNumber1[1].value(), 33334);
        w.OK();
    });
    card->CSCmdBtn_S05_1[1].click();
    EXPECT_EQ(card->ImN_S05_1[18].value(), 33334);
    EXPECT_TRUE(ui.pending().empty());
}

// The worksheet's effective rent and, over a contract area, its amounts per ㎡ come of the terms:
// grey, and a figure typed there is refused, so no recalculation throws it away. Without an area
// the amounts per ㎡ are the user's. A term typed and left without Enter still gives the card the
// rent it works out (Ａ 100,000, Ｃ 1,000,000, Ｄ 500,000, ｒ 5, ｎ 5, χ 50: Ｂ 113,791, 2,276 a ㎡).
TEST_F(RentalCardTest, TheRealRentWorksheetGreysWhatItWorksOut) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("W", 1, 50, 90000, 0);
    card->ImN_S05_1[15].setValue(5);
    card->ImN_S05_1[16].setValue(5);
    card->ImN_S05_1[21].setValue(1000000);
    card->ImN_S05_1[23].setValue(500000);
    ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
        auto& w = static_cast<KAN_CHINTAI&>(f);
        f.onActivate();
        for (int i : {1, 3, 5, 9, 10}) EXPECT_TRUE(w.ImNumber1[i].refusesTyping()) << i;
        for (int i : {0, 2, 4, 6, 7, 8}) EXPECT_FALSE(w.ImNumber1[i].refusesTyping()) << i;
        w.ImNumber1[8].setValue(0);
        w.KEISAN();
        for (int i : {1, 3, 5}) EXPECT_FALSE(w.ImNumber1[i].refusesTyping()) << i;
        EXPECT_TRUE(w.ImNumber1[9].refusesTyping());
        w.ImNumber1[1].setValue(1234);
        w.KEISAN();
        EXPECT_EQ(w.ImNumber1[1].value(), 1234);
        w.ImNumber1[8].setValue(50);
        w.ImNumber1[0].setValue(100000);  // typed, no Enter
        w.OK();
    });
    card->CSCmdBtn_S05_1[1].click();
    EXPECT_EQ(card->ImN_S05_1[17].value(), 100000);
    EXPECT_EQ(card->ImN_S05_1[18].value(), 2000);
    EXPECT_EQ(card->ImN_S05_1[19].value(), 113791);
    EXPECT_EQ(card->ImN_S05_1[20].value(), 2276);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, TimeTableRateAndLandKindCheck) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("T", 1, 50, 100000, 110000);
    // The time-adjustment table takes the rental and valuation dates and writes its rate back.
    card->ImT_S05_1[17].setText("令和");
    card->ImN_S05_1[11].setValue(2);
    card->ImN_S05_1[12].setValue(1);
    card->ImN_S05_1[13].setValue(1);
    card->ImT_S05_1[1].setText("令和");
    card->ImN_S05_1[1].setValue(3);
    card->ImN_S05_3[3].setValue(0.5);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        f.onActivate();
        EXPECT_EQ(core::timeAdjustment().TransactionYear, 2020);
        EXPECT_EQ(core::timeAdjustment().ValuationYear, 2021);
        static_cast<SO_JITEN&>(f).CSCmdBtn1[0].click();
    });
    card->ImN_S05_3[3].dblClick();
    EXPECT_EQ(card->ImN_S05_3[4].value(), 106);
    EXPECT_EQ(card->Label2_S05_3[0].caption(), "2,332");  // 2,200 x 106 / 100
    // Land kinds not used for rental cases are shown, not refused.
    card->ImT_S05_1[12].setText("");
    EXPECT_TRUE(card->MsgPanel_S05_1[5].visible());
    EXPECT_EQ(card->MsgPanel_S05_1[5].caption(), "←土地の種別が選択されていません。");
    // A word typed from the land-kind list keeps that entry's code, here one rental cases do not use.
    masters::codes::writeCodeRows(dir.file("CODE/CODE_106.MDB"), {{41, "工業地", "", ""}});
    card->ImT_S05_1[12].setText("工業地");
    EXPECT_EQ(cases::caseState().TextCodesS05(12, 1), 41);
    EXPECT_EQ(card->MsgPanel_S05_1[5].caption(), "←土地の種別にこの事例では使えないコードです。");
    EXPECT_EQ(card->MsgPanel_S05_1[6].backColor(), 0x0000FFu);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, YieldTableRowsInsertDeleteAndKeepTheirEdits) {
    SO_CHIN3Mst table;
    table.Load();
    for (int r = 1; r <= SO_CHIN3Mst::kRows; ++r) table.vaSpread1.SetText(2, r, "地域" + std::to_string(r));
    table.vaSpread1.setActiveCell(2, 3);
    ui.answerMsgBox("挿入すると最後の行のデータは欠落します。よろしいですか？", forms::vbCancel);
    table.InsertRow();
    EXPECT_EQ(table.vaSpread1.GetText(2, 3), "地域3");
    ui.answerMsgBox("挿入すると最後の行のデータは欠落します。", forms::vbOK);
    table.InsertRow();
    EXPECT_EQ(table.vaSpread1.GetText(2, 3), "");
    EXPECT_EQ(table.vaSpread1.GetText(2, 10), "地域9");
    ui.answerMsgBox("3行目を削除します。よろしいですか？", forms::vbOK);
    table.DeleteRow();
    EXPECT_EQ(table.vaSpread1.GetText(2, 3), "地域3");
    EXPECT_EQ(table.vaSpread1.GetText(2, 10), "");
    // A region name over 20 characters keeps its first 20; the rows are stored on unloading.
    table.vaSpread1.SetText(2, 1, std::string(25, 'x'));
    table.Unload();
    SO_CHIN3Mst again;
    again.Load();
    again.DATA_GET();
    EXPECT_EQ(again.vaSpread1.GetText(2, 1), std::string(20, 'x'));
    EXPECT_EQ(again.vaSpread1.GetText(2, 9), "地域9");
    EXPECT_EQ(again.vaSpread1.GetText(3, 9), "");  // 0 reads back as an empty cell
    again.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// --- the master's pane 1 and the round trip ------------------------------------------------------

TEST_F(RentalCardTest, MasterAdoptsGradesTransfersAndComesBackFromTheRentalCard) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("R", 1, 50, 100000, 150000);
    enterCase("R", 2, 40, 90000, 120000);
    card->SSActiveToolBars1.run("ID_終了");
    ASSERT_FALSE(card->isLoaded());

    master = &ui.load<Qv_SO_S01>();
    cases::caseState().CurrentCaseS01 = {};
    master->Disp(nullptr, 0, 1);
    master->ImT_S01_1[0].setText("M");
    master->ImN_S01_1[0].setValue(1);
    cases::caseState().CurrentCaseS01 = {"M", 1};
    master->ImN_S01_2[43].setValue(2500);
    master->ImN_S01_2[44].setValue(3);
    EXPECT_EQ(master->Kijunkai_S01_3.caption(), "※基準階 3 F  【月額支払賃料 2,500 円/㎡】");

    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [this](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSelect&>(f);
        ASSERT_EQ(d.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(d.vaSpread1.GetText(2, 1), "R");
        testsupport::putRowInSlot(ui, d, 1, 0);
        testsupport::putRowInSlot(ui, d, 2, 1);
        d.Accept();
    });
    master->CSCmdBtn_S01_2[11].click();
    EXPECT_EQ(master->ImT_S01_2[0].text(), "R");
    EXPECT_EQ(master->ImN_S01_2[4].value(), 3000);   // 実質賃料 per ㎡
    EXPECT_EQ(master->ImN_S01_2[5].value(), 2000);   // 支払賃料 per ㎡
    EXPECT_EQ(master->ImN_S01_2[7].value(), 102);    // 時点修正
    EXPECT_EQ(master->ImN_S01_2[9].value(), 100);
    EXPECT_EQ(master->ImN_S01_2[14].value(), 2);
    EXPECT_TRUE(master->ImN_S01_2[4].locked());
    EXPECT_FALSE(master->ImN_S01_2[32].locked());

    // The difference table: +5 building points for ａ give 2,914.
    ui.onModal("Qv_SO_S01_H", [](forms::Form& f) {
        auto& t = static_cast<Qv_SO_S01_H&>(f);
        f.onActivate();
        EXPECT_EQ(t.vaSpread1.GetText(3, 1), "ビル1");
        // Each case's neighbourhood box says what it marks.
        for (int c : {6, 9, 12}) EXPECT_EQ(t.vaSpread2.displayText(c, 8), "／(近隣地域)") << c;
        t.vaSpread2.SetText(7, 2, "5");
        t.vaSpread2.onCellChange(7, 2);
        EXPECT_EQ(t.vaSpread1.GetText(13, 1), "2914");
        t.vaSpread2.SetText(7, 26, "1.5");
        t.vaSpread2.SetText(6, 25, "空港まで");
        t.vaSpread2.SetText(6, 26, std::string(70, 'x'));
        t.vaSpread2.SetText(7, 26, "");
        t.vaSpread2.onCellChange(7, 26);
        t.Unload();
    });
    ui.answerMsgBox("計算表の結果を事例マスタに転送して閉じますか？", forms::vbYes);
    master->CSCmdBtn_S01_2[7].click();
    EXPECT_EQ(master->ImN_S01_2[9].value(), 105);
    EXPECT_EQ(master->ImN_S01_2[12].value(), 2914);
    {
        auto db = dao::Database::open(inFile("Qv_SO_S01_H.MDB"));
        auto rs = db.openRecordset("SELECT 要因, 内容 FROM 主テーブル WHERE 番号１ = 1 AND 要因 LIKE '交通(空港%' ORDER BY 要因");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["内容"].value().toText(), "空港まで");
        rs.MoveNext();
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["要因"].value().toText(), "交通(空港距離)[工]");
        EXPECT_EQ(rs["内容"].value().toText(), std::string(60, 'x'));
    }

    // "マスタ編集" on row b: the master closes, the rental card opens on R-2, and closing it
    // reopens the master on its record, in the large-factory series, with row b selected.
    master->ImN_S01_2[14].setFocus();
    EXPECT_EQ(master->selectedRentalRow(), 2);
    master->CSCmdBtn_S01_2[5].click();
    EXPECT_FALSE(master->isVisible());
    Qv_SO_S05& rental = cases::ui::rentalCardScreen();
    EXPECT_TRUE(rental.isVisible());
    EXPECT_EQ(rental.ImT_S05_1[0].text(), "R");
    EXPECT_EQ(rental.ImN_S05_1[0].value(), 2);
    rental.ImN_S05_1[17].setValue(80000);
    rental.SSActiveToolBars1.run("ID_終了");
    EXPECT_TRUE(master->isVisible());
    EXPECT_EQ(master->DaikiboKbn(), 1);
    EXPECT_TRUE(master->SSOption_S01_1[4].value());
    EXPECT_EQ(master->ImT_S01_1[0].text(), "M");
    EXPECT_EQ(master->selectedRentalRow(), 2);
    EXPECT_EQ(master->ImN_S01_2[19].value(), 2000);  // refreshed from the store: 80,000 / 40
    EXPECT_EQ(master->ImN_S01_2[9].value(), 105);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCardTest, AKeyThatIsNotStoredIsNotAdopted) {
    master = &ui.load<Qv_SO_S01>();
    master->Disp(nullptr, 0, 0);
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, inFile("SO_S05.MDB"));
    cases::ui::rentalHandOver().S05KeyName = "X";
    cases::ui::rentalHandOver().S05KeyNumber = 9;
    ui.answerMsgBox("X－9の賃貸事例のカードが存在しません！", forms::vbOK);
    EXPECT_FALSE(master->SO_S05_GET(0));
    EXPECT_EQ(master->ImT_S01_2[0].text(), "");
    EXPECT_FALSE(master->ImN_S01_2[4].locked());
    EXPECT_FALSE(master->CSCmdBtn_S01_2[5].enabled());
    ui.answerMsgBox("事例が選択されていません。", forms::vbOK);
    master->OpenRentalCard();
    // A selected row without a key asks for one first.
    master->MarkRentalRow(1);
    ui.answerMsgBox("先に賃貸事例の管理番号を代入してください。", forms::vbOK);
    master->CSCmdBtn_S01_2[5].click();
    EXPECT_TRUE(master->isVisible());
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

namespace {

// 事例一覧 opens the case list window for the rental kind; the picked case comes onto the card and
// the card's side list is filled by the mode the list used.
TEST_F(RentalCardTest, CaseListWindowPicksACaseAndFillsTheSideList) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("A", 1, 40, 80000, 90000);
    enterCase("B", 2, 50, 100000, 110000);
    ASSERT_TRUE(card->CSCmdBtn_S05_1[0].enabled());
    ui.onModal("KAN_JireiSearch",
               [](forms::Form& d) { static_cast<caselist::ui::KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        EXPECT_EQ(list.vaSpread1.MaxCols(), 45);
        list.CSCmdBtn1[1].click();
        ASSERT_EQ(list.vaSpread1.MaxRows(), 2);
        const int rowA = list.vaSpread1.GetText(2, 1) == "A" ? 1 : 2;
        list.vaSpread1.dblClickCell(2, rowA);
    });
    card->CSCmdBtn_S05_1[0].click();
    EXPECT_EQ(card->ImT_S05_1[0].text(), "A");
    EXPECT_EQ(card->ImN_S05_1[17].value(), 80000);
    EXPECT_EQ(card->Spd.MaxRows(), 2);
    EXPECT_EQ(card->Spd.MaxCols(), 45);
    EXPECT_EQ(card->Spd.GetText(2, card->Spd.ActiveRow()), "A");
    EXPECT_TRUE(card->PanLeft.visible());
    EXPECT_TRUE(ui.pending().empty());
}

// 最新表示 runs again the extraction the case list window ran last: here the cases that share
// their location with another case, in the list's order (the extraction's own, unsorted).
TEST_F(RentalCardTest, TheSideListRerunsTheSharedLocationExtraction) {
    card->Disp(nullptr, nullptr, 0);
    const struct {
        const char* name;
        double number;
        const char* location;
    } cases[] = {{"A", 1, "本町1-1"}, {"B", 2, "栄町2-2"}, {"C", 3, "本町1-1"}};
    for (const auto& c : cases) {
        enterCase(c.name, c.number, 40, 80000, 90000);
        card->ImT_S05_1[8].setText(c.location);
        card->SSActiveToolBars1.run("ID_保存");
    }
    KELMAR::WriteKelmarIni("賃貸_検索", "検索方法", "4");
    card->PanSearchDisp[2].click();
    ASSERT_EQ(card->Spd.MaxRows(), 2);
    std::set<std::string> listed{card->Spd.GetText(2, 1), card->Spd.GetText(2, 2)};
    EXPECT_EQ(listed, (std::set<std::string>{"A", "C"}));
    EXPECT_TRUE(card->PanLeft.visible());
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

namespace {

// A case deleted while the side list shows it by name: its row goes, and the next row's case
// loads without asking for the deleted key.
TEST_F(RentalCardTest, DeletingACaseOfTheSideListLoadsTheNextRow) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("A", 1, 40, 80000, 90000);
    enterCase("A", 2, 50, 100000, 110000);
    card->CSCmdBtn_S05_1[9].click();
    ASSERT_EQ(card->Spd.MaxRows(), 2);
    card->Spd.clickCell(2, 1);
    ASSERT_EQ(card->ImN_S05_1[0].value(), 1);
    ui.answerMsgBox("この事例を削除しても良いですか？", forms::vbYes);
    card->SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    ASSERT_EQ(card->Spd.MaxRows(), 1);
    EXPECT_EQ(card->ImT_S05_1[0].text(), "A");
    EXPECT_EQ(card->ImN_S05_1[0].value(), 2);
    EXPECT_EQ(card->ImN_S05_1[17].value(), 100000);
    EXPECT_TRUE(ui.pending().empty());
}

// The direct-method master's 抽出 opens the case list window for its kind and land class; the
// picked record comes onto the card and the side list shows the list window's layout.
TEST_F(RentalCardTest, DirectMethodMasterPicksItsRecordFromTheCaseList) {
    const std::string path = inFile("Qv_SO_S01.MDB");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
    {
        auto db = dao::Database::open(path);
        for (auto [name, no, cls] : {std::tuple{"D", 1.0, 0.0}, {"D", 2.0, 0.0}, {"L", 1.0, 1.0}}) {
            db.execute("INSERT INTO 直接法１ (管理１, 管理２, 一般大規模区分) VALUES (?, ?, ?)", {name, no, cls});
            db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, 1, 4, 1)", {name, no});
        }
    }
    dao::releaseIdleConnections();
    master = &ui.load<Qv_SO_S01>();
    master->Disp(nullptr, 0, 0);
    ASSERT_TRUE(master->CSCmdBtn_S01_1[0].enabled());
    ui.onModal("KAN_JireiSearch",
               [](forms::Form& d) { static_cast<caselist::ui::KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        list.CSCmdBtn1[1].click();
        ASSERT_EQ(list.vaSpread1.MaxRows(), 2);  // the general class only
        for (int r = 1; r <= 2; ++r)
            if (list.vaSpread1.GetText(3, r) == "2") list.vaSpread1.dblClickCell(2, r);
    });
    master->CSCmdBtn_S01_1[0].click();
    EXPECT_EQ(master->ImT_S01_1[0].text(), "D");
    EXPECT_EQ(master->ImN_S01_1[0].value(), 2);
    EXPECT_EQ(master->Spd.MaxCols(), 38);
    EXPECT_EQ(master->Spd.MaxRows(), 2);
    EXPECT_TRUE(ui.pending().empty());
}

// The direct-method master's list follows its tool bar: a deleted record leaves the list and the
// next listed record comes onto the card; a clear keeps the list and empties only the card.
TEST_F(RentalCardTest, DirectMethodMasterListFollowsDeleteAndClear) {
    const std::string path = inFile("Qv_SO_S01.MDB");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
    {
        auto db = dao::Database::open(path);
        for (double no : {1.0, 2.0, 3.0}) {
            db.execute("INSERT INTO 直接法１ (管理１, 管理２, 一般大規模区分) VALUES ('D', ?, 0)", {no});
            db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('D', ?, 1, 4, 1)", {no});
            db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('D', ?, 1, 17, ?)", {no, 100 * no});
        }
    }
    dao::releaseIdleConnections();
    master = &ui.load<Qv_SO_S01>();
    master->Disp(nullptr, 0, 0);
    master->ImT_S01_1[0].setText("D");
    master->ImN_S01_1[0].setValue(1.0);
    master->CSCmdBtn_S01_1[7].click();  // 管理呼出
    ASSERT_EQ(master->Spd.MaxRows(), 3);
    ASSERT_EQ(master->ImN_S01_1[17].value(), 100);

    ui.answerMsgBox("この事例を削除しても良いですか？", forms::vbYes);
    master->SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    ASSERT_EQ(master->Spd.MaxRows(), 2);
    for (int r = 1; r <= 2; ++r) EXPECT_NE(master->Spd.GetText(3, r), "1") << r;
    EXPECT_EQ(master->ImT_S01_1[0].text(), "D");
    EXPECT_EQ(master->ImN_S01_1[0].value(), 2);
    EXPECT_EQ(master->ImN_S01_1[17].value(), 200);

    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    master->SSActiveToolBars1.run("ID_クリア");
    EXPECT_EQ(master->Spd.MaxRows(), 2);
    EXPECT_EQ(master->ImT_S01_1[0].text(), "");
    EXPECT_EQ(master->ImN_S01_1[17].value(), 0);
    {
        auto db = dao::Database::open(path);
        EXPECT_FALSE(db.openRecordset("SELECT * FROM 直接法１ WHERE 管理２ = 2").Eof());
        EXPECT_TRUE(db.openRecordset("SELECT * FROM 直接法２ WHERE 管理２ = 1").Eof());
    }
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

}  // namespace

// クリア (the rental card's new case) empties every box of the card, the derived per-㎡ rents
// among them; the card's caption names the case shown after a save and after a step.
TEST_F(RentalCardTest, ClearEmptiesEveryBoxAndTheCaptionFollowsTheCase) {
    card->Disp(nullptr, nullptr, 0);
    enterCase("世田谷賃", 1, 50, 94000, 94000);
    EXPECT_EQ(card->ImN_S05_1[20].value(), 1880);
    EXPECT_EQ(card->LabelTop.caption().substr(0, card->LabelTop.caption().find("\r\n")), "世田谷賃－1");
    enterCase("世田谷賃", 2, 40, 80000, 80000);
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_前の事例");
    card->SSActiveToolBars1.run("ID_前の事例");
    EXPECT_EQ(card->ImN_S05_1[0].value(), 1);
    EXPECT_EQ(card->LabelTop.caption().substr(0, card->LabelTop.caption().find("\r\n")), "世田谷賃－1");

    // Every box holding something, then a new case.
    for (auto* a : {&card->ImN_S05_1, &card->ImN_S05_2, &card->ImN_S05_3})
        for (int i : a->indexes())
            if (i > 0 || a != &card->ImN_S05_1) (*a)[i].setValue(7);
    for (auto* a : {&card->ImT_S05_1, &card->ImT_S05_2})
        for (int i : a->indexes())
            if (i > 0 || a != &card->ImT_S05_1) (*a)[i].setText("x");
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    card->SSActiveToolBars1.run("ID_クリア");
    for (auto* a : {&card->ImN_S05_1, &card->ImN_S05_2, &card->ImN_S05_3})
        for (int i : a->indexes()) {
            const bool hundred = a == &card->ImN_S05_3 && (i == 4 || i == 5);  // the neutral corrections
            EXPECT_EQ((*a)[i].value(), hundred ? 100 : 0) << (*a)[i].displayName();
        }
    for (auto* a : {&card->ImT_S05_1, &card->ImT_S05_2})
        for (int i : a->indexes()) EXPECT_EQ((*a)[i].text(), "") << (*a)[i].displayName();
    EXPECT_TRUE(ui.pending().empty());
}

// Tab goes where Enter goes on the rental card (its Enter table, a section's end to the next
// section's button and from it into the section), Shift+Tab back; Tab out of the key number loads
// nothing.
TEST_F(RentalCardTest, TabFollowsTheRentalCardsEnterTable) {
    card->Disp(nullptr, nullptr, 0);
    auto& c = *card;
    const std::vector<testing_support::TabStep> steps = {
        {&c.ImT_S05_1[0], false, &c.ImN_S05_1[0]},  {&c.ImN_S05_1[0], false, &c.ImT_S05_1[1]},
        {&c.ImT_S05_1[2], false, &c.ImN_S05_1[4]},  {&c.ImT_S05_1[10], false, &c.ImT_S05_1[12]},
        {&c.ImN_S05_1[17], false, &c.ImN_S05_1[18]}, {&c.ImN_S05_1[25], false, &c.MenuButton[1]},
        {&c.ImT_S05_2[3], false, &c.ImN_S05_2[0]},  {&c.ImN_S05_2[24], false, &c.MenuButton[2]},
        {&c.ImN_S05_3[5], false, &c.MenuButton[0]}, {&c.MenuButton[1], false, &c.ImT_S05_2[0]},
        {&c.ImN_S05_1[4], true, &c.ImT_S05_1[2]},   {&c.ImT_S05_1[12], true, &c.ImT_S05_1[10]},
        {&c.ImN_S05_2[0], true, &c.ImT_S05_2[3]},
    };
    testing_support::expectTabSteps(c, steps);
    c.HidePickList();
    EXPECT_TRUE(cases::caseState().CurrentCaseS05.isNoKey());
}

// The direct-method master: Tab along its Enter table (the title's jumps, the rental pane's rows,
// a pane's end to the next pane's button and from it into the pane) and Shift+Tab back.
TEST_F(RentalCardTest, TabFollowsTheDirectMethodMastersEnterTable) {
    master = &ui.load<Qv_SO_S01>();
    cases::caseState().CurrentCaseS01 = {};
    master->Disp(nullptr, 0, 0);
    auto& m = *master;
    const std::vector<testing_support::TabStep> steps = {
        {&m.ImT_S01_1[0], false, &m.ImN_S01_1[0]},  {&m.ImN_S01_1[0], false, &m.ImT_S01_1[1]},
        {&m.ImT_S01_1[4], false, &m.ImT_S01_1[5]},  {&m.ImT_S01_1[11], false, &m.ImT_S01_1[17]},
        {&m.ImT_S01_1[16], false, &m.ImNumber1[0]}, {&m.ImN_S01_1[12], false, &m.ImT_S01_1[6]},
        {&m.ImT_S01_2[1], false, &m.ImN_S01_2[3]},  {&m.ImN_S01_2[39], false, &m.ImN_S01_2[44]},
        {&m.ImN_S01_3[17], false, &m.ImN_S01_3[29]}, {&m.ImN_S01_4[10], false, &m.ImN_S01_4[11]},
        {&m.ImT_S01_1[6], true, &m.ImN_S01_1[12]},   {&m.ImN_S01_3[29], true, &m.ImN_S01_3[17]},
        {&m.ImN_S01_2[3], true, &m.ImT_S01_2[1]},    {&m.ImNumber1[1], false, &m.MenuButton[1]},
        {&m.MenuButton[1], false, &m.ImT_S01_2[0]},
    };
    testing_support::expectTabSteps(m, steps);
    m.HidePickList();
    EXPECT_TRUE(cases::caseState().CurrentCaseS01.isNoKey());
}

// クリア on the direct-method master leaves nothing of the record before: every box, grid cell and
// choice shows what a fresh master shows, and the key is forgotten.
TEST_F(RentalCardTest, DirectMethodMastersClearEmptiesEveryBox) {
    master = &ui.load<Qv_SO_S01>();
    cases::caseState().CurrentCaseS01 = {};
    master->Disp(nullptr, 0, 0);
    auto& m = *master;
    const auto fresh = testing_support::formBoxes(m);
    std::vector<bool> notes;
    for (int i : m.ImTErrMsg.indexes()) notes.push_back(m.ImTErrMsg[i].visible());
    testing_support::fillEveryBox(m, "有");
    m.ImT_S01_1[0].setText("M");
    m.ImN_S01_1[0].setValue(1);
    cases::caseState().CurrentCaseS01 = {"M", 1};
    m.vaSpread_S01_3.SetText(1, 1, "1F");
    ui.answerMsgBox("画面をクリアしても良いですか？", forms::vbYes);
    m.SSActiveToolBars1.run("ID_クリア");
    // The check notes are no boxes: shown as on the new card, whatever their last text.
    auto boxesOf = [&notes](Qv_SO_S01& f) {
        auto b = testing_support::formBoxes(f);
        std::size_t k = 0;
        for (int i : f.ImTErrMsg.indexes()) {
            EXPECT_EQ(f.ImTErrMsg[i].visible(), notes[k++]) << i << " " << f.ImTErrMsg[i].text();
            b.erase("ImTErrMsg(" + std::to_string(i) + ")");
        }
        return b;
    };
    auto before = fresh;
    for (int i : m.ImTErrMsg.indexes()) before.erase("ImTErrMsg(" + std::to_string(i) + ")");
    EXPECT_EQ(testing_support::changedBoxes(before, boxesOf(m)), std::vector<std::string>{});
    EXPECT_TRUE(cases::caseState().CurrentCaseS01.isNoKey());
}

// A box holding more than its field keeps (a limit gone wrong, a text a command put there) stops
// 保存 with a message that says the save failed and names the box as the card shows it; nothing
// of the case is stored, and the card keeps what it shows.
TEST_F(RentalCardTest, ASaveThatFailsNamesTheBoxByItsCaption) {
    card->Disp(nullptr, nullptr, 0);
    EXPECT_EQ(card->ImT_S05_1[6].maxLength(), 6);
    enterCase("Q", 1, 40, 80000, 90000);
    card->ImT_S05_1[6].setMaxLength(0);
    card->ImT_S05_1[6].setText("ｻﾝｹﾞﾝｼﾞｬﾔ");
    card->ImN_S05_1[17].setValue(85000);
    ui.answerMsgBox("保存できませんでした。「郵便番号 検索文字（半角ｶﾅ）」は6文字までです。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_保存");
    EXPECT_TRUE(ui.pending().empty());
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    auto rs = db.openRecordset("SELECT 郵便検索 FROM 賃貸事例１ WHERE 管理１ = ?", {std::string("Q")});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["郵便検索"].value().toText(), "");
    EXPECT_EQ(card->ImN_S05_1[17].value(), 85000);
    EXPECT_EQ(card->ImT_S05_1[6].text(), "ｻﾝｹﾞﾝｼﾞｬﾔ");
}

