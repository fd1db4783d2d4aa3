// Page 1 (SO_03) on the headless backend: adopting cases through the selection dialog, the copy of a
// case into its slot, the arithmetic on the page, the flags, clearing, inserting, deleting and
// swapping slots with their breakdown columns, and what is saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "caselist/ui/KAN_JireiSaiyo.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "support/store_dump.h"
#include "cases/transaction_databases.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/common/file_settings.h"
#include "page_fixture.h"
#include "platform/forms/message_box.h"
#include "calc/correction/SO_03_H.h"
#include "print/SO_Bun_Prev.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"
#include "sheets/SO_03.h"
#include "sheets/general_sheets.h"
#include "store/page_entries.h"
#include "store/page_databases.h"

namespace fs = std::filesystem;

namespace {

struct TestCase {
    std::string name;
    double number;
    double landClass;
    double price;
    double situation = 100, time = 100, building = 100, standard = 100;
    double hyphen = 0;
    std::string location = "東京都千代田区一番町";
    std::string card = "一番町";
};

class SalesPage : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
        core::fileSettings().Set01Options[13] = 1;  // trial prices to the yen
    }

    std::string caseDb() const { return folder() + "/SO_T01.MDB"; }

    void addCase(const TestCase& c) {
        if (!fs::exists(caseDb())) Sou_jirei::CreateT01Database(caseDb());
        dao::Database db = dao::Database::open(caseDb());
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {c.name, c.number, c.landClass, c.location, std::string("令和"), 6.0, 4.0, 200.0, c.price, c.situation, c.time,
             c.building, c.hyphen, c.standard, 0.0});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {c.name, c.number, std::string("SO_T01_1"), 59.0, c.card});
    }
    void deleteCase(const std::string& name, double number) {
        dao::Database db = dao::Database::open(caseDb());
        db.execute("DELETE FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
    }

    SO_03& open() {
        forms::Form menu("SO_MENU1");
        auto* page = SOU_SOUZO::OpenPageFromMenu("SO_03", menu);
        EXPECT_NE(page, nullptr);
        return static_cast<SO_03&>(*page);
    }

    // The selection dialog puts the grid rows into the slots (row 0 empties the slot), then 採用.
    void adopt(SO_03& page, std::vector<int> rows) {
        testsupport::adoptRows(ui, rows);
        page.CSCmdBtn2[5].click();
    }

    // A breakdown cell of slot group g (column 3g + 1 text, 3g + 2 and 3g + 3 numbers).
    void putBreakdown(const std::string& land, int kind, int col, double value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        db.execute("INSERT INTO SS実数テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES (?,2,?,1,?,?)",
                   {land, double(kind), double(col), value});
    }
    std::vector<int> breakdownColumns(const std::string& land) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        auto rs = db.openRecordset("SELECT 列番号 FROM SS実数テーブル WHERE 標準地番号 = ? ORDER BY 列番号", {land});
        std::vector<int> cols;
        for (; !rs.Eof(); rs.MoveNext()) cols.push_back(static_cast<int>(rs["列番号"].toDouble()));
        return cols;
    }

    void threeCases() {
        addCase({"一般", 1, 1, 100000, 95, 103.2, 0, 98, 1});
        addCase({"一般", 2, 3, 80000, 100, 102, 100, 100});
        addCase({"一般", 3, 1, 120000, 110, 101, 95, 105});
        addCase({"借地", 4, 2, 70000});  // leasehold only: not offered on this page
    }
};

}  // namespace

TEST_F(SalesPage, AdoptedCasesAreCopiedComputedAndSaved) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    ASSERT_TRUE(p.isVisible());
    adopt(p, {1, 2, 3});
    EXPECT_EQ(p.selectionDialog()->vaSpread1.MaxRows(), 3);  // the leasehold case is not a candidate
    EXPECT_EQ(p.ImText1[1].text(), "一般");
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    EXPECT_EQ(p.ImText1[2].text(), "東京都千代田区一番町");
    EXPECT_EQ(p.ImText1[3].text(), "令和");
    EXPECT_EQ(p.ImNumber1[3].value(), 6);
    EXPECT_EQ(p.ImNumber1[5].value(), 100000);
    EXPECT_EQ(p.ImText1[17].text(), "一番町");
    EXPECT_TRUE(p.SSCheck1[0].checked());  // 土地建付ハイホン
    EXPECT_TRUE(p.ImNumber1[5].locked());  // copied boxes are read-only
    EXPECT_FALSE(p.SSCheck1[0].enabled());
    EXPECT_FALSE(p.ImNumber1[11].locked());  // the regional differential stays editable

    // The worked case in slot ａ with a regional differential of 105.
    p.ImNumber1[11].focus();
    p.ImNumber1[11].type("105");
    p.ImNumber1[11].pressEnter();
    EXPECT_EQ(p.ImNumber1[10].value(), 110849);
    EXPECT_EQ(p.ImNumber1[12].value(), 105570);
    EXPECT_EQ(p.ImNumber1[22].value(), 81600);   // 80,000 x 1.02
    EXPECT_EQ(p.ImNumber1[24].value(), 81600);
    // 120,000 x 100/110 x 1.01 x 100/95 x 100/105 = 110,458.0
    EXPECT_EQ(p.ImNumber1[34].value(), 110458);
    EXPECT_EQ(p.ImNumber1[61].value(), 99209);  // (105,570 + 81,600 + 110,458) / 3 = 99,209.3
    EXPECT_EQ(p.ImNumber2[0].value(), 105570);
    EXPECT_EQ(p.ImNumber2[5].value(), 99209);

    p.ImNumber1[62].type("99,000");
    p.Chk[0].click();
    p.Chk[2].click();
    EXPECT_EQ(p.ImNumber1[63].value(), 108014);  // (105,570 + 110,458) / 2
    p.ImText1[16].type("ａ事例＄Ａ円／㎡を重視した。");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(p.isLoaded());

    // Everything is there again, and the comparative price was never touched by the arithmetic.
    auto& again = open();
    EXPECT_EQ(again.ImNumber1[12].value(), 105570);
    EXPECT_EQ(again.ImNumber1[11].value(), 105);
    EXPECT_EQ(again.ImNumber1[62].value(), 99000);
    EXPECT_EQ(again.ImNumber1[63].value(), 108014);
    EXPECT_TRUE(again.Chk[2].checked());
    EXPECT_EQ(again.ImText1[16].text(), "ａ事例＄Ａ円／㎡を重視した。");
    EXPECT_EQ(again.ImText1[13].text(), "");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, ReadoptingKeepsFactorsAndReplacingClearsOnlyThatSlot) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    p.ImNumber1[11].type("105");
    p.ImNumber1[23].type("90");
    p.ImNumber1[23].pressEnter();
    putBreakdown("住-1", 1, 5, 1.5);   // slot ａ
    putBreakdown("住-1", 1, 8, 2.5);   // slot ｂ
    // Same cases again: the differentials stay; ｂ replaced by case 3: only ｂ cleared.
    adopt(p, {1, 3});
    EXPECT_EQ(p.ImNumber1[11].value(), 105);
    EXPECT_EQ(p.ImNumber1[13].value(), 3);
    EXPECT_EQ(p.ImNumber1[23].value(), 100);
    EXPECT_EQ(breakdownColumns("住-1"), std::vector<int>({5}));
    // Removing a case in the dialog empties its slot to the defaults.
    adopt(p, {1, 0});
    EXPECT_EQ(p.ImNumber1[13].value(), 0);
    EXPECT_EQ(p.ImText1[4].text(), "");
    EXPECT_EQ(p.ImNumber1[18].value(), 100);
    EXPECT_FALSE(p.ImNumber1[17].locked());
    // Cancel changes nothing.
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSelect&>(f).CSCmdBtn1[5].click(); });
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, TheDialogRefusesDuplicatesAndCasesItDoesNotOffer) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    int refused = 0;
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSelect&>(f);
        d.Check1[0].setValue(0);  // without marks a case may stand in two slots until 採用
        testsupport::putRowInSlot(ui, d, 1, 0);
        testsupport::putRowInSlot(ui, d, 1, 2);
        ui.answerMsgBox("【a】事例と【c】事例が同一の管理番号です。", forms::vbOK);
        EXPECT_FALSE(d.Accept());
        EXPECT_TRUE(d.isVisible());
        ++refused;
        d.cmdClear[2].click();
        d.ImText1[1].setText("借地");  // a key the page's land division does not take
        d.ImNumber1[1].setValue(4.0);
        ui.answerMsgBox("【b】事例（借地－4）は採用できる事例の中にありません。", forms::vbOK);
        EXPECT_FALSE(d.Accept());
        ++refused;
        d.cmdClear[1].click();
        d.CSCmdBtn1[6].click();
    });
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(p.ImText1[1].text(), "一般");
    EXPECT_EQ(p.ImText1[4].text(), "");
    EXPECT_TRUE(ui.pending().empty());
}

// A case deleted from the master after its adoption stays named in its slot, with everything it
// brought, and the page says that its case is gone; what it brought is the page's own now (not
// locked), its trial price in the average as the report check keeps it. Nothing stored changes by the visit.
TEST_F(SalesPage, ACaseDeletedMeanwhileIsShownGoneWithItsFigures) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    p.ImNumber1[11].type("105");
    p.SSActiveToolBars1.run("ID_戻る");
    deleteCase("一般", 2);
    const auto before = testing_support::linesOf(testing_support::dumpStore(folder()), "SO_03.MDB");
    ASSERT_FALSE(before.empty());
    auto& again = open();
    EXPECT_EQ(again.ImText1[4].text(), "一般");
    EXPECT_EQ(again.ImNumber1[13].value(), 2);
    EXPECT_EQ(again.ImText1[18].text(), "一番町");
    EXPECT_EQ(again.ImNumber1[17].value(), 80000);
    EXPECT_FALSE(again.ImNumber1[17].locked());
    EXPECT_EQ(again.ImNumber1[12].value(), 105570);
    EXPECT_EQ(again.ImNumber1[24].value(), 81600);
    EXPECT_EQ(again.ImNumber1[61].value(), 93585);   // (105,570 + 81,600) / 2
    EXPECT_TRUE(again.caseGone(1));
    EXPECT_FALSE(again.caseGone(0));
    EXPECT_EQ(again.ImText1[4].foreColor(), 0x0000FF);
    EXPECT_EQ(again.ImNumber1[13].foreColor(), 0x0000FF);
    EXPECT_NE(again.ImText1[4].toolTip().find("取引事例マスタにありません"), std::string::npos);
    EXPECT_EQ(again.ImText1[1].foreColor(), forms::kDefaultColor);
    EXPECT_TRUE(again.GoneCaseLine.visible());
    EXPECT_EQ(again.GoneCaseLine.caption(), "※ｂ事例は取引事例マスタにありません。");
    again.SSActiveToolBars1.run("ID_戻る");
    const auto after = testing_support::linesOf(testing_support::dumpStore(folder()), "SO_03.MDB");
    EXPECT_TRUE(testing_support::storeChanges(before, after).empty())
        << testing_support::describe(testing_support::storeChanges(before, after));

    // Clearing the slot ends it; a case of the same key adopted again is a case like any other.
    auto& third = open();
    ui.answerMsgBox("Ｂ事例をクリアしますか？", forms::vbOK);
    third.CSCmdBtn1[2].click();
    EXPECT_FALSE(third.caseGone(1));
    EXPECT_EQ(third.ImText1[4].foreColor(), forms::kDefaultColor);
    EXPECT_TRUE(third.ImText1[4].toolTip().empty());
    EXPECT_FALSE(third.GoneCaseLine.visible());
}

TEST_F(SalesPage, FlagsHintsAndTheArithmeticOnThePage) {
    addLand(1, "住-1");
    auto& p = open();
    // A typed slot: the hyphen flag sets 建付減価 to 0; typing a value unticks it.
    p.ImNumber1[5].type("100000");
    p.SSCheck1[0].click();
    EXPECT_EQ(p.ImNumber1[8].value(), 0);
    EXPECT_TRUE(p.SSCheck1[0].checked());
    p.ImNumber1[8].type("95");
    p.ImNumber1[8].pressEnter();
    EXPECT_FALSE(p.SSCheck1[0].checked());
    // The reset flag puts 100 back and is unticked by the arithmetic.
    p.ImNumber1[11].type("80");
    p.SSCheck1[1].click();
    EXPECT_EQ(p.ImNumber1[11].value(), 100);
    EXPECT_FALSE(p.SSCheck1[1].checked());
    // A typed trial price shows the differential it implies, which goes into the slot's 地域格差: the
    // price worked out again is the one typed (100,000 x 100/80).
    p.ImNumber1[8].type("100");
    p.ImNumber1[8].pressEnter();
    EXPECT_EQ(p.ImNumber1[10].value(), 100000);
    p.ImNumber1[12].focus();
    p.ImNumber1[12].type("125,000");
    p.ImNumber1[12].pressEnter();
    EXPECT_EQ(p.Label2[0].caption(), "地域格差＝80.0");
    EXPECT_EQ(p.ImNumber1[11].value(), 80);
    EXPECT_EQ(p.ImNumber1[12].value(), 125000);
    EXPECT_TRUE(p.ImText1[4].hasFocus());  // from the trial price on to the next case
    // Price 0: factors back to 100, nothing counted.
    p.ImNumber1[5].type("0");
    p.ImNumber1[6].type("90");
    p.ImNumber1[5].pressEnter();
    EXPECT_EQ(p.ImNumber1[6].value(), 100);
    EXPECT_EQ(p.ImNumber1[61].value(), 0);
    // Three figures when the file rounds so.
    core::fileSettings().Set01Options[13] = 0;
    p.ImNumber1[5].type("100000");
    p.ImNumber1[6].type("95");
    p.ImNumber1[7].type("103.2");
    p.ImNumber1[8].type("0");
    p.ImNumber1[9].type("98");
    p.ImNumber1[11].type("105");
    p.ImNumber1[11].pressEnter();
    EXPECT_EQ(p.ImNumber1[10].value(), 110849);
    EXPECT_EQ(p.ImNumber1[12].value(), 106000);
    EXPECT_TRUE(ui.pending().empty());
}

// Enter through each slot's last boxes: the standardisation, 地域格差, 試算価格 (each box on to the
// next), then the next slot's 管理名; after slot ｅ the comparative price. 推定価格, worked out, is
// passed by.
TEST_F(SalesPage, EnterGoesFromTheDifferentialToTheTrialPriceAndOnToTheNextCase) {
    addLand(1, "住-1");
    auto& p = open();
    for (int k = 0; k < 5; ++k) {
        const int n = 12 * k;
        SCOPED_TRACE("slot " + std::to_string(k + 1));
        p.ImNumber1[n + 9].focus();
        p.ImNumber1[n + 9].pressEnter();
        EXPECT_TRUE(p.ImNumber1[n + 11].hasFocus()) << "the standardisation on to 地域格差";
        p.ImNumber1[n + 11].pressEnter();
        EXPECT_TRUE(p.ImNumber1[n + 12].hasFocus()) << "地域格差 on to 試算価格";
        EXPECT_FALSE(p.ImNumber1[n + 12].refusesTyping());
        p.ImNumber1[n + 12].pressEnter();
        if (k < 4) EXPECT_TRUE(p.ImText1[3 * k + 4].hasFocus()) << "試算価格 on to the next case's 管理名";
        else EXPECT_TRUE(p.ImNumber1[62].hasFocus()) << "試算価格 of ｅ on to 比準価格";
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, APriceThatCannotBeComputedIsNeverSavedAsAStaleFigure) {
    addLand(1, "住-1");
    auto& p = open();
    p.ImNumber1[5].type("100000");
    p.ImNumber1[5].pressEnter();
    EXPECT_EQ(p.ImNumber1[12].value(), 100000);
    EXPECT_FALSE(p.MsgPanel[1].visible());
    p.ImNumber1[5].type("999,999,999");
    p.ImNumber1[6].type("50");
    p.ImNumber1[6].pressEnter();
    EXPECT_TRUE(p.CalculationFailed());
    EXPECT_TRUE(p.MsgPanel[1].visible());
    EXPECT_NE(p.MsgPanel[1].caption().find("ａ事例は価格が大きすぎて計算できません"), std::string::npos);
    EXPECT_TRUE(p.ImNumber1[10].isNull());
    EXPECT_TRUE(p.ImNumber1[12].isNull());
    EXPECT_EQ(p.ImNumber1[61].value(), 0);
    p.SSActiveToolBars1.run("ID_戻る");
    auto& again = open();
    EXPECT_EQ(again.ImNumber1[12].value(), 0);  // stored empty, not the old 100,000
    EXPECT_TRUE(again.MsgPanel[1].visible());
}

TEST_F(SalesPage, InsertDeleteAndSwapMoveSlotsWithTheirBreakdownColumns) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2, 3});
    p.ImNumber1[11].type("105");
    p.ImNumber1[35].type("95");
    p.ImNumber1[35].pressEnter();
    p.Chk[2].click();
    putBreakdown("住-1", 1, 5, 1);   // ａ
    putBreakdown("住-1", 1, 8, 2);   // ｂ
    putBreakdown("住-1", 1, 11, 3);  // ｃ

    // Swap ａ and ｃ: all nineteen values and the columns.
    ui.onModal("KAN_JireiSaiyo", [this](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSaiyo&>(f);
        d.Cbo[0].setListIndex(3);  // ｃ事例
        d.Cbo[1].setListIndex(3);
        ui.answerMsgBox("移行元と移行先が同じです。", forms::vbOK);
        d.Cmd[0].click();
        EXPECT_TRUE(d.isVisible());
        d.Cbo[1].setListIndex(1);  // ａ事例
        d.Cmd[0].click();
    });
    p.SSCommand2[16].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 3);
    EXPECT_EQ(p.ImNumber1[11].value(), 95);
    EXPECT_TRUE(p.Chk[0].checked());
    EXPECT_EQ(p.ImNumber1[25].value(), 1);
    EXPECT_EQ(p.ImNumber1[35].value(), 105);
    EXPECT_TRUE(p.SSCheck1[4].checked());  // ａ's hyphen went with it
    EXPECT_EQ(p.ImText1[19].text(), "一番町");
    EXPECT_EQ(breakdownColumns("住-1"), std::vector<int>({5, 8, 11}));
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        auto rs = db.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 列番号 = 5");
        EXPECT_EQ(rs["値"].toDouble(), 3);  // ｃ's column is now ａ's
    }

    // Insert at ａ: ａ..ｄ move to ｂ..ｅ, ａ is empty with factors 100.
    ui.answerMsgBox("行挿入します。現在の最後の事例はクリアされます。", forms::vbOK);
    p.cmdInsert[1].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 0);
    EXPECT_EQ(p.ImNumber1[6].value(), 100);
    EXPECT_EQ(p.ImNumber1[13].value(), 3);
    EXPECT_EQ(p.ImNumber1[37].value(), 1);
    EXPECT_EQ(breakdownColumns("住-1"), std::vector<int>({8, 11, 14}));
    // Delete ｂ: everything after it moves up.
    ui.answerMsgBox("行削除します。", forms::vbOK);
    p.cmdDelete[2].click();
    EXPECT_EQ(p.ImNumber1[13].value(), 2);
    EXPECT_EQ(p.ImNumber1[25].value(), 1);
    EXPECT_EQ(p.ImNumber1[37].value(), 0);
    EXPECT_EQ(breakdownColumns("住-1"), std::vector<int>({8, 11}));
    // Cancelled questions change nothing; clearing asks first.
    ui.answerMsgBox("行削除します。", forms::vbCancel);
    p.cmdDelete[2].click();
    EXPECT_EQ(p.ImNumber1[13].value(), 2);
    ui.answerMsgBox("Ｂ事例をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[2].click();
    EXPECT_EQ(p.ImNumber1[13].value(), 0);
    EXPECT_EQ(p.ImNumber1[18].value(), 100);
    // A slot outside 1..5 is refused.
    SO_03::CaseSlotValues r;
    ui.answerMsgBox("[ZpfSetCtlToStr]パラメータエラー nJireiNo = 6", forms::vbOK);
    EXPECT_FALSE(p.ZpfSetCtlToStr(6, r));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, AnEmptySlotRefusesTheCardAndAnAdoptedOneHandsItsCaseOver) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    ui.answerMsgBox("先に事例を代入してください。", forms::vbOK);
    p.cmdOpen[1].click();
    EXPECT_TRUE(p.isVisible());
    adopt(p, {2});
    p.ImNumber1[11].type("90");
    // The file's rounding settings of the cards, so the card asks nothing when it opens.
    QvGlobal::WriteIni("Calc", "Tochi", folder() + "/JireiOpt.ini", "3");
    QvGlobal::WriteIni("Calc", "Tatemono", folder() + "/JireiOpt.ini", "3");
    p.cmdOpen[1].click();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(core::openFile().SheetReturnFlag, 1);
    auto* card = KELMAR::FindLoadedForm("SO_T01_1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(static_cast<forms::TextBox*>(card->find("ImT1", 0))->text(), "一般");
    // The page comes back when the card closes, reloads the land and copies the case again.
    card->Unload();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(core::openFile().SheetReturnFlag, 0);
    EXPECT_EQ(p.ImNumber1[1].value(), 2);
    // The slot shows the case as the card saved it.
    dao::Database db = dao::Database::open(caseDb());
    auto rs = db.openRecordset("SELECT 土地取引価格 FROM 主テーブル WHERE 管理名 = '一般' AND 管理番号 = 2");
    EXPECT_EQ(p.ImNumber1[5].value(), KELMAR::NullToZero(rs["土地取引価格"].value()).toDouble());
}

TEST_F(SalesPage, ThePreviewFillsInThePriceSymbols) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    p.ImNumber1[11].type("105");
    p.ImNumber1[11].pressEnter();
    p.ImNumber1[62].type("95,000");
    p.ImText1[16].type("ａ事例＄Ａ円／㎡、ｂ事例＄Ｂ円／㎡、平均＄Ｈ円／㎡から比準価格を＄Ｊ円／㎡とした。＄Ｃ");
    std::string shown;
    ui.onModal("SO_Bun_Prev", [&](forms::Form& f) {
        auto& v = static_cast<SO_Bun_Prev&>(f);
        shown = v.ImText1[0].text();
        v.cmdClose.click();
    });
    p.CSCmdBtn1[6].click();
    EXPECT_EQ(shown, "ａ事例105,570円／㎡、ｂ事例81,600円／㎡、平均93,585円／㎡から比準価格を95,000円／㎡とした。0");
    EXPECT_EQ(SO_Bun_Prev::ReplacePriceSymbols("＄Ｈ＄Ｘ", {{"＄Ｈ", "1"}}), "1＄Ｘ");
}

TEST_F(SalesPage, TheRegionalFactorInputHandsItsDifferentialsToThePage) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    const double pricesOnPage[] = {p.ImNumber1[12].value(), p.ImNumber1[24].value()};
    ui.onModal("SO_03_H", [&](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        // The cases' 比準価格 as the page holds them, read again: each its own, never the next case's key.
        h.LOAD_SAIYO_SO_03("住-1");
        for (int r = 1; r <= 2; ++r) {
            ASSERT_NE(pricesOnPage[r - 1], 0) << r;
            EXPECT_EQ(std::atof(h.vaSpread1.GetText(13, r).c_str()), pricesOnPage[r - 1]) << h.vaSpread1.GetText(13, r);
        }
        EXPECT_EQ(h.caption(), "地域要因一覧補正入力（一般） － 住宅地 ［住-1］");
        EXPECT_EQ(h.vaSpread1.GetText(1, 1), "一般");
        EXPECT_EQ(h.vaSpread1.GetText(5, 1), "100000");
        EXPECT_EQ(h.vaSpread1.GetText(10, 1), "110849");
        EXPECT_EQ(h.vaSpread1.GetText(5, 3), "0");  // slot c is empty: its block is locked
        EXPECT_TRUE(h.grid().cellLong(10, 3, forms::CellProp::Lock));
        EXPECT_TRUE(h.grid().cellLong(19, 3, forms::CellProp::Lock));  // 公示 belongs to page 5
        EXPECT_TRUE(h.picKakaku.visible());
        h.grid().typeCell(5, 3, "3");      // a: 街路 +3 +2
        h.grid().typeCell(5, 4, "2");
        h.grid().typeCell(8, 17, "-20");   // b: 交通接近 -20
        EXPECT_EQ(h.grid().GetText(5, 16), "5.0");
        EXPECT_EQ(h.grid().GetText(5, 2), "105");
        EXPECT_EQ(h.vaSpread1.GetText(13, 1), "105570");
        EXPECT_EQ(h.vaSpread1.GetText(13, 2), "102000");  // 81,600 x 100/80
        EXPECT_EQ(h.ImNumber1[0].value(), 103785);
        h.ImNumber1[1].type("104,000");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImNumber1[11].value(), 105);
    EXPECT_EQ(p.ImNumber1[23].value(), 80);
    EXPECT_EQ(p.ImNumber1[12].value(), 105570);
    EXPECT_EQ(p.ImNumber1[24].value(), 102000);
    EXPECT_EQ(p.ImNumber1[61].value(), 103785);
    EXPECT_EQ(p.ImNumber1[62].value(), 104000);
    // Answered No: the page keeps its figures, the grid is kept for the next opening.
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.grid().GetText(5, 3), "3.0");
        h.grid().typeCell(5, 3, "45");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbNo);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImNumber1[11].value(), 105);
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.grid().GetText(5, 3), "45.0");
        EXPECT_EQ(h.grid().GetText(5, 2), "147");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImNumber1[11].value(), 147);
    EXPECT_TRUE(ui.pending().empty());
}

namespace {

// The comparison tables "標準" of the valuation file itself: a residential format whose 道路幅員 is
// graded by a linear table and 最寄り駅への接近性 by a numeric matrix, and a named その他 row.
void writeComparisonTables() {
    core::openFile().BaseDataFolder = core::openFile().CurrentFileFolder;
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    f.rowCount = 72;
    f.rows[3] = {"道路幅員", "リニア", "道路幅員", "道路の幅員", "道路の幅員", "道路の幅員", 0};
    f.rows[18] = {"駅距離", "マトリクス", "最寄り駅への接近性", "最寄り駅の接近性", "最寄り駅の接近性", "最寄り駅の接近性", 0};
    f.rows[62] = {"", "", "眺望", "", "", "", 0};
    f.rows[5] = {"", "", "地勢", "", "地勢・地盤", "", 0};
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    T_sisan::HjnTable width;
    width.key = {"住宅地", "標準", "街路条件", "道路幅員", 1, 1};
    width.category = 2;
    width.digits = 2;
    width.rounding = 3;
    width.titles = {"4", "6", "8"};
    width.differentials = {0, 3, 5};
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), width);
    T_sisan::HjnTable station;
    station.key = {"住宅地", "標準", "交通条件", "駅距離", 1, 2};
    station.category = 2;
    station.resize(3);
    station.titles = {"500", "1000", "2000"};
    station.differentials = {0, 0, 0};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) station.setRate(i, j, (j - i) * 2.0);
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), station);
}

}  // namespace

TEST_F(SalesPage, TheCorrectionGradesTheCasesThroughTheComparisonTables) {
    core::fileSettings().Set01Options[7] = 1;  // 積整
    addLand(1, "住-1");
    threeCases();
    writeComparisonTables();
    // The survey sheet: road 5 m, station 1.2 km; case a's card: road 7 m, station 0.8 ｋｍ.
    putHead("SO_H1", "住-1");
    putRow("SO_H1", "実数テーブル", "住-1", 1, 2, 5.0);
    putRow("SO_H1", "実数テーブル", "住-1", 1, 3, 1.2);
    putRow("SO_H1", "実数テーブル", "住-1", 2, 1, 1.0);
    {
        dao::Database db = dao::Database::open(caseDb());
        for (auto [n, v] : {std::pair{13.0, 7.0}, std::pair{17.0, 0.8}, std::pair{73.0, 90000.0}})
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {std::string("一般"), 1.0, std::string("SO_T01_1"), n, v});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {std::string("一般"), 1.0, std::string("SO_T01_1"), 24.0, std::string("ｋｍ")});
        // 地勢・地盤: both texts joined by a comma on case a, the first alone on case b; case b's
        // station distance is in m.
        for (auto [no, n, t] : {std::tuple{1.0, 41.0, "平坦"}, {1.0, 42.0, "普通"}, {2.0, 41.0, "平坦"}, {2.0, 24.0, "m"}})
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {std::string("一般"), no, std::string("SO_T01_1"), n, std::string(t)});
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {std::string("一般"), 2.0, std::string("SO_T01_1"), 17.0, 1.5});
    }
    auto& p = open();
    adopt(p, {1, 2});
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        auto& g = h.grid();
        EXPECT_EQ(h.lblHijunName.caption(), "標準");
        EXPECT_EQ(h.Label2[2].caption(), "積整");
        EXPECT_EQ(h.sspMode.caption(), "事例カード内容");
        EXPECT_EQ(g.GetText(3, 3), "5.0");
        EXPECT_EQ(g.GetText(3, 18), "1200");   // kilometres shown in metres
        EXPECT_EQ(g.GetText(4, 3), "7.0");
        EXPECT_EQ(g.GetText(4, 18), "800");
        EXPECT_EQ(g.GetText(7, 18), "1.5");  // unit m
        EXPECT_EQ(g.GetText(4, 5), "平坦,普通");
        EXPECT_EQ(g.GetText(7, 5), "平坦");
        EXPECT_TRUE(g.cellLong(4, 3, forms::CellProp::Lock));  // card contents are read-only in card mode
        EXPECT_EQ(g.GetText(2, 62), "眺望");
        EXPECT_FALSE(g.rowHidden(62));
        EXPECT_TRUE(g.rowHidden(63));           // その他2: no name in the format
        EXPECT_EQ(h.vaSpread1.GetText(15, 1), "90000");
        // Linear: gs 1.5, gc 4 give 2.463… → 2.5; matrix: 1200 against 800 → grade 3 row, grade 2 column.
        EXPECT_EQ(g.GetText(6, 3), "2.5");
        EXPECT_EQ(g.GetText(6, 18), "-2.0");
        EXPECT_EQ(g.GetText(6, 2), "100");      // 積整 of 2.5 and -2.0 = 100.45 → 100
        ui.answerMsgBox("ａ事例の比準率を確定率に代入しても良いですか？", forms::vbOK);
        g.clickCell(6, 1);                      // ←複写
        EXPECT_EQ(g.GetText(5, 3), "2.5");
        EXPECT_EQ(g.GetText(5, 18), "-2.0");
        g.typeCell(5, 18, "-4.0");
        EXPECT_EQ(g.GetText(5, 2), "98");       // 1.025 x 0.96 = 98.4
        EXPECT_EQ(h.vaSpread1.GetText(13, 1), "113111");
        h.ImNumber1[1].type("98,000");
        EXPECT_EQ(g.GetText(4, 47), "目標= 15.0");
        // A refused re-read leaves the column as it is.
        ui.answerMsgBox("内容を再読み込みしても良いですか？", forms::vbNo);
        g.clickCell(3, 1);
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImNumber1[11].value(), 98);
    EXPECT_EQ(p.ImNumber1[12].value(), 113111);
    EXPECT_EQ(p.ImNumber1[62].value(), 98000);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, ManualContentsAreKeptInTheBreakdownStore) {
    core::fileSettings().Set01Options[43] = 1;
    addLand(1, "住-1");
    threeCases();
    writeComparisonTables();
    auto& p = open();
    adopt(p, {1, 2});
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.sspMode.caption(), "手入力内容");
        EXPECT_FALSE(h.grid().cellLong(4, 62, forms::CellProp::Lock));
        // The nearest-facility tool shows on 交通接近 rows only, disabled while the map window is missing.
        h.grid().clickCell(4, 18);
        EXPECT_TRUE(h.SSActiveToolBars1.toolVisible("ID_最寄り検索"));
        EXPECT_FALSE(h.SSActiveToolBars1.toolEnabled("ID_最寄り検索"));
        h.grid().clickCell(4, 3);
        EXPECT_FALSE(h.SSActiveToolBars1.toolVisible("ID_最寄り検索"));
        h.grid().typeCell(4, 62, "海が見える");
        h.grid().typeCell(3, 62, "山");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbNo);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    {
        dao::Database db = dao::Database::open(folder() + "/SO_HOSEI.MDB");
        auto rs = db.openRecordset("SELECT 内容, 行番号 FROM 主テーブル WHERE 事例種類 = 'SO_T01' AND 管理番号 = '一般' AND 番号１ = 1 "
                                   "AND 条件 = 'その他' AND 要因 = '眺望'");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["内容"].value().toText(), "海が見える");
        EXPECT_EQ(rs["行番号"].value().toDouble(), 62);
        auto total = db.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル WHERE 要因 = '合計格差' AND 条件 = ''");
        EXPECT_EQ(total["n"].value().toDouble(), 3);  // the standard land and the two adopted cases
        auto unnamed = db.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル WHERE 要因 = ''");
        EXPECT_EQ(unnamed["n"].value().toDouble(), 0);  // hidden rows without a name are not written
    }
    // Without the page grid the contents come back from the store alone.
    {
        dao::LettingGo go;  // the test lays the file as it wants it
        dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03")).execute("DELETE FROM SS文字テーブル");
    }
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.grid().GetText(4, 62), "海が見える");
        EXPECT_EQ(h.grid().GetText(3, 62), "山");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbNo);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SalesPage, TheSelectionDialogExtractsMarksColoursAndAdoptsIntoThePage) {
    addLand(1, "住-1");
    addLand(2, "住-2");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    // Another land adopts 一般-3 on its page 1.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住-2', 1, 1, '一般')");
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住-2', 1, 1, 3)");
    }
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
        auto& s = static_cast<caselist::ui::KAN_JireiSearch&>(f);
        s.vaSpread2[s.SpdIndex].SetText(2, 1, "更地等");
        s.vaSpread2[s.SpdIndex].SetText(3, 1, "借地権等");
        s.SSActiveToolBars1.run("ID_抽出開始");
    });
    ui.onModal("KAN_JireiSelect", [this](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSelect&>(f);
        auto& g = d.vaSpread1;
        // The page's condition keeps 1 and 3; the grid asks 1 or 2: the cases of division 1.
        ASSERT_EQ(g.MaxRows(), 2);
        EXPECT_EQ(g.GetText(3, 1) + g.GetText(3, 2), "13");
        EXPECT_EQ(g.GetText(1, 1), "ａ");
        EXPECT_EQ(g.shownForeColor(4, 1), 255);
        EXPECT_EQ(g.shownBackColor(4, 2), 0xFFFFEE);  // adopted by 住-2
        EXPECT_NE(g.shownBackColor(4, 1), 0xFFFFEE);  // adopted by this land only
        testsupport::putRowInSlot(ui, d, 2, 2);
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "ｃ");
        // ａ = ｃ (marks off, so that both keep the case): refused, the dialog stays.
        d.Check1[0].setValue(0);
        testsupport::putRowInSlot(ui, d, 2, 0);
        ui.answerMsgBox("【a】事例と【c】事例が同一の管理番号です。", forms::vbOK);
        d.CSCmdBtn1[6].click();
        EXPECT_TRUE(d.isVisible());
        d.Check1[0].setValue(1);
        testsupport::putRowInSlot(ui, d, 1, 0);
        d.CSCmdBtn1[6].click();
    });
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    EXPECT_EQ(p.ImText1[4].text(), "一般");
    EXPECT_EQ(p.ImNumber1[13].value(), 2);
    EXPECT_EQ(p.ImText1[7].text(), "一般");
    EXPECT_EQ(p.ImNumber1[25].value(), 3);
    EXPECT_EQ(p.ImNumber1[29].value(), 120000);

    // 事例入替: nothing chosen is refused; ｃ事例 to ａ事例 swaps them on the page.
    ui.onModal("KAN_JireiSaiyo", [this](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSaiyo&>(f);
        ui.answerMsgBox("移行元と移行先が同じです。", forms::vbOK);
        d.Cmd[0].click();
        d.Cbo[0].setListIndex(3);
        d.Cbo[1].setListIndex(1);
        d.Cmd[0].click();
    });
    p.SSCommand2[16].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 3);
    EXPECT_EQ(p.ImNumber1[25].value(), 1);
    EXPECT_TRUE(ui.pending().empty());
}

// A case adopted with its time adjustment as its card stores it (what the batch tool writes); an
// adopted case without a price shows the factors of an empty slot and the page says why.
TEST_F(SalesPage, AnAdoptedCaseWithoutAPriceIsNamedWithWhatToSet) {
    addLand(1, "住-1");
    addCase({"一般", 1, 1, 0, 100, 102.1, 100, 100});
    addCase({"一般", 2, 1, 50000, 100, 102.1, 100, 100});
    auto& p = open();
    adopt(p, {1, 2});
    EXPECT_EQ(p.ImNumber1[19].value(), 102.1);
    EXPECT_EQ(p.ImNumber1[22].value(), 51050);
    EXPECT_EQ(p.ImNumber1[7].value(), 100);
    EXPECT_TRUE(p.MsgPanel[1].visible());
    EXPECT_NE(p.MsgPanel[1].caption().find("※ａ事例は取引価格がないため"), std::string::npos);
    EXPECT_NE(p.MsgPanel[1].caption().find("［計算設定］"), std::string::npos);

    // Once the card has its price the note goes; an empty slot never gives it.
    dao::Database db = dao::Database::open(caseDb());
    db.execute("UPDATE 主テーブル SET 土地取引価格 = 40000 WHERE 管理番号 = 1");
    db.close();
    p.SSActiveToolBars1.run("ID_戻る");
    auto& again = open();
    EXPECT_EQ(again.ImNumber1[7].value(), 102.1);
    EXPECT_FALSE(again.MsgPanel[1].visible());
    EXPECT_TRUE(ui.pending().empty());
}

// The cases the user adopts are the land's entries, the figures the page copies of them are the
// cases': the row holding only the adoptions holds entries, and shown again and left as it was the
// page writes nothing.
TEST_F(SalesPage, AnAdoptedCaseIsTheUsersChoiceAndItsCopiedFiguresAreNot) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    EXPECT_TRUE(p.ImText1[1].typedOrChosen());
    EXPECT_TRUE(p.ImNumber1[1].typedOrChosen());
    EXPECT_FALSE(p.ImNumber1[5].typedOrChosen());
    p.SSActiveToolBars1.run("ID_戻る");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        const store::LoadedPage row = store::loadPage(db, "住-1");
        EXPECT_TRUE(store::HoldsEntries("SO_03", row));
        EXPECT_TRUE(store::EnteredBox("SO_03", row.values, store::BoxKey::text({1, 1})));
        EXPECT_FALSE(store::EnteredBox("SO_03", row.values, store::BoxKey::number({1, 5})));
    }
    const auto before = testing_support::dumpStore(folder());
    auto& again = open();
    EXPECT_TRUE(again.ImText1[1].typedOrChosen());
    again.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(folder())).empty());
}

// Slots moved by 事例入替 and 行削除 carry the user's choice with them: the cases adopted stay the
// user's in the slots they go to, and the row left holds them as entries.
TEST_F(SalesPage, SlotsMovedKeepTheUsersChoiceWithThem) {
    addLand(1, "住-1");
    threeCases();
    auto& p = open();
    adopt(p, {1, 2});
    ASSERT_TRUE(p.ImText1[1].typedOrChosen());
    ASSERT_TRUE(p.ImText1[4].typedOrChosen());
    const std::string first = p.ImText1[1].text(), second = p.ImText1[4].text();
    p.SwapCaseSlots(1, 2);
    ASSERT_EQ(p.ImText1[1].text(), second);
    ASSERT_EQ(p.ImText1[4].text(), first);
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(p.ImText1[3 * k - 2].typedOrChosen());
        EXPECT_TRUE(p.ImNumber1[12 * k - 11].typedOrChosen());
    }
    ui.answerMsgBox("行削除します。", forms::vbOK);
    p.cmdDelete[1].click();
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_EQ(p.ImText1[1].text(), first);
    EXPECT_TRUE(p.ImText1[1].typedOrChosen());
    EXPECT_TRUE(p.ImNumber1[1].typedOrChosen());
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
    const store::LoadedPage row = store::loadPage(db, "住-1");
    EXPECT_TRUE(store::HoldsEntries("SO_03", row));
    EXPECT_TRUE(store::EnteredBox("SO_03", row.values, store::BoxKey::text({1, 1})));
    EXPECT_TRUE(store::EnteredBox("SO_03", row.values, store::BoxKey::number({1, 1})));
    EXPECT_FALSE(store::EnteredBox("SO_03", row.values, store::BoxKey::text({1, 4})));
}
