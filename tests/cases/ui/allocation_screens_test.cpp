// The companion screens of the general card: the allocation-method sheet with its master, and the
// leasehold supplement, driven as a user drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

#include "card_fixture.h"
#include "cases/allocation_store.h"
#include "cases/ui/Qv_SO_T01_HAI.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/SO_T01_2.h"
#include "masters/base_data.h"
#include "core/common/cls_text_file.h"
#include "platform/dao/database.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "cases/transaction_cases.h"
#include "core/db/work_files.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/store_dump.h"
#include "support/replace_faults.h"
#include "platform/shell/replacement.h"

namespace {

class AllocationScreens : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        dao::Database db = dao::Database::create(dir.file("MST_KAN/MST_001.MDB"));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 50)},
                        {}});
        db.execute("INSERT INTO マスタ VALUES (1, 1925, '昭和'), (2, 1988, '平成'), (3, 2018, '令和')");
        db.close();
        // The card loaded its sheet before the era master was there.
        card->allocationSheet()->LoadEraTable();
    }

    // A new case "配分"-1 on the card, with the dates and areas of a land-and-building sale.
    void enterCase() {
        card->Disp(nullptr);
        card->ImT1[0].focus();
        card->ImT1[0].type("配分");
        card->ImT1[0].pressEnter();
        card->ImN1[0].type("1");
        ui.answerMsgBox("のデータは存在しません", forms::vbNo);
        card->ImN1[0].pressEnter();
        card->ImText1[104].setText("平成");
        card->ImNumber1[96].setValue(20);
        card->ImNumber1[97].setValue(4);
        card->ImText1[8].setText("令和");
        card->ImNumber1[2].setValue(2);
        card->ImNumber1[3].setValue(4);
        card->ImNumber1[10].setValue(200);
        card->ImNumber1[28].setValue(120);
    }

    Qv_SO_T01_SAR& sheet() { return *card->allocationSheet(); }
};

}  // namespace

TEST_F(AllocationScreens, LandPriceDerivedOnTheSheetReachesTheCardAndSurvivesAReload) {
    enterCase();
    ASSERT_NE(card->allocationSheet(), nullptr);
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_TRUE(card->CSCmdHai[2].enabled());

    ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
        auto& s = static_cast<Qv_SO_T01_SAR&>(w);
        EXPECT_EQ(s.caption(), "配分法【第二式】");
        forms::Grid& g = s.vaSpread1[0];
        EXPECT_EQ(g.GetText(3, 2), "200.00");
        EXPECT_EQ(g.GetText(3, 16), "平成");
        EXPECT_EQ(g.GetText(3, 17), "令和");
        EXPECT_EQ(g.GetText(3, 35), "120.00");
        EXPECT_TRUE(g.rowHidden(41));
        EXPECT_FALSE(g.rowHidden(43));
        EXPECT_EQ(g.GetText(3, 18), "12");  // 平成20年4月 to 令和2年4月
        g.typeCell(3, 1, "0");
        g.typeCell(3, 9, "105000000");
        g.typeCell(3, 13, "20000000");
        g.chooseCombo(2, 33, 1);
        g.typeCell(3, 33, "100");
        g.typeCell(3, 43, "10");
        g.chooseCombo(2, 44, 1);
        g.typeCell(3, 44, "50");
        EXPECT_EQ(g.GetText(3, 45), "80000000");
        EXPECT_EQ(g.GetText(3, 46), "400000");
        // Cancel on the question keeps the sheet open and the card unchanged.
        ui.answerMsgBox("事例カードへ代入します。", forms::vbCancel);
        s.CSCmdBtn1[0].click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(card->ImNumber1[6].value(), 0);
        ui.answerMsgBox("事例カードへ代入します。", forms::vbOK);
        s.CSCmdBtn1[0].click();
    });
    card->CSCmdHai[2].click();
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(card->ImNumber1[6].value(), 80000000);
    EXPECT_EQ(card->ImNumber1[7].value(), 400000);
    EXPECT_EQ(card->ImNumber1[8].value(), 20000000);
    EXPECT_EQ(card->ImNumber1[5].value(), 105000000);
    EXPECT_EQ(card->ImNumber1[1].value(), 5000000);

    ASSERT_TRUE(card->SaveCurrentCase());
    ASSERT_TRUE(std::filesystem::exists(inFile("SO_T01_DENTAKU.MDB")));
    card->Unload();
    cases::releaseTransactionCards();

    // A new card shows the case again: the sheet comes back from its database.
    card = &ui.load<SO_T01_1>();
    cases::caseState().CurrentCaseT01 = {"配分", 1};
    card->Disp(nullptr);
    const auto& back = sheet().sheet();
    EXPECT_EQ(back.at(3, 9), "105000000");
    EXPECT_EQ(back.at(3, 13), "20000000");
    EXPECT_EQ(back.at(2, 33), "手入力");
    EXPECT_EQ(back.at(2, 44), "手入力");
    EXPECT_EQ(back.at(3, 43), "10.0");
    EXPECT_EQ(back.at(3, 16), "平成");     // from the card
    EXPECT_EQ(card->ImNumber1[6].value(), 80000000);
    // Opened again with the second formula, it derives the same land price.
    ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
        auto& s = static_cast<Qv_SO_T01_SAR&>(w);
        EXPECT_EQ(s.vaSpread1[0].GetText(3, 45), "80000000");
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdHai[2].click();

    // The same sheet through a backup record and back into a cleared sheet.
    const std::string rec = dir.file("rec.txt");
    {
        core::ClsTextFile out;
        ASSERT_TRUE(out.WriteOpenText(rec, true));
        ASSERT_TRUE(sheet().SAVE_SO_DENTAKU_TXT("SO2020", out));
        ASSERT_TRUE(out.CloseText());
    }
    sheet().ClearData();
    EXPECT_EQ(sheet().sheet().at(3, 9), "");
    core::ClsTextFile in;
    ASSERT_TRUE(in.ReadOpenText(rec));
    sheet().LOAD_SO_DENTAKU_TXT("SO2020", in, true);
    EXPECT_EQ(sheet().sheet().at(3, 45), "80000000");
    EXPECT_EQ(sheet().sheet().at(3, 16), "平成");
}

TEST_F(AllocationScreens, SheetCommandsAskFirstAndKeepTheCard) {
    enterCase();
    ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
        auto& s = static_cast<Qv_SO_T01_SAR&>(w);
        forms::Grid& g = s.vaSpread1[0];
        EXPECT_EQ(s.caption(), "配分法【第一式】");
        EXPECT_TRUE(g.rowHidden(43));
        g.typeCell(3, 5, "110000");
        EXPECT_EQ(g.GetText(3, 6), "10000");
        // The card's prices into the sheet after the question.
        card->ImNumber1[6].setValue(30000000);
        ui.answerMsgBox("現在の事例から総額と単価を取得します。", forms::vbOK);
        g.clickCell(1, 3);
        EXPECT_EQ(g.GetText(3, 3), "30000000");
        // クリア asks; Cancel keeps the values.
        ui.answerMsgBox("クリアします。", forms::vbCancel);
        s.cmdClear.click();
        EXPECT_EQ(g.GetText(3, 3), "30000000");
        ui.answerMsgBox("クリアします。", forms::vbOK);
        s.cmdClear.click();
        EXPECT_EQ(g.GetText(3, 3), "");
        EXPECT_EQ(g.GetText(3, 1), "10");
        EXPECT_EQ(g.GetText(3, 2), "200.00");  // the card's values again
        g.typeCell(8, 5, "覚え書き");
        g.typeCell(3, 12, "150000");
        EXPECT_EQ(g.GetText(3, 13), "18000000");  // 150,000 x 120 ㎡
        s.close();                                // the close box hides, never unloads
    });
    card->CSCmdHai[1].click();
    EXPECT_TRUE(sheet().isLoaded());
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(card->ImNumber1[6].value(), 30000000);  // nothing written back
    EXPECT_EQ(sheet().sheet().at(3, 12), "150000");     // kept while hidden
    EXPECT_EQ(profile::readString(dir.file("program/Qv_SO_T01_SAR.Ini"), "Qv_SO_T01_SAR", "Memo05"), "覚え書き");
}

// 事例カードへ代入 over prices typed on the card: a figure the sheet works out replaces the typed
// one and the card says which by which, as it does for ★; a result the sheet never worked out
// (its total or its building cost never entered, 読込 never used, its その他 made of nothing
// entered) leaves the typed price and says so; whatever happens is said in one message after the
// question.
TEST_F(AllocationScreens, ThePutNamesEveryTypedPriceItReplacesAndBlanksNone) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;  // the card's boxes typed, in this order
        std::function<void(forms::Grid&)> fill;  // the sheet's entries (formula two)
        double land, building, other, total;  // the card's 土地, 建物, その他, 総額 afterwards
        std::vector<std::string> said;
    };
    const std::vector<std::pair<int, const char*>> plain = {{6, "48000000"}, {8, "12000000"}, {5, "60000000"}};
    const std::vector<Case> cases = {
        {"an untouched sheet", plain, [](forms::Grid&) {}, 48000000, 12000000, 0, 60000000,
         {"配分法計算表で求めた金額がないため、事例カードには何も代入していません。",
          "建物は配分法計算表で求めていないため、入力された 12,000,000 のままにしました。",
          "土地は配分法計算表で求めていないため、入力された 48,000,000 のままにしました。",
          "総額は配分法計算表で求めていないため、入力された 60,000,000 のままにしました。"}},
        {"the total only", plain,
         [](forms::Grid& g) {
             g.typeCell(3, 1, "0");
             g.typeCell(3, 9, "105000000");
         },
         // The building kept, the card's total is again the sum of its parts: said as such.
         105000000, 12000000, 0, 117000000,
         {"建物は配分法計算表で求めていないため、入力された 12,000,000 のままにしました。",
          "土地に入力された 48,000,000 を、配分法計算表の 105,000,000 に置き換えました。",
          "総額に入力された 60,000,000 を、土地、建物、その他の合計の 117,000,000 に置き換えました。"}},
        {"a sheet worked out", plain,
         [](forms::Grid& g) {
             g.typeCell(3, 1, "0");
             g.typeCell(3, 9, "105000000");
             g.typeCell(3, 13, "20000000");
             g.chooseCombo(2, 33, 1);
             g.typeCell(3, 33, "100");
             g.typeCell(3, 43, "10");
             g.chooseCombo(2, 44, 1);
             g.typeCell(3, 44, "50");
         },
         80000000, 20000000, 5000000, 105000000,
         {"建物に入力された 12,000,000 を、配分法計算表の 20,000,000 に置き換えました。",
          "土地に入力された 48,000,000 を、配分法計算表の 80,000,000 に置き換えました。",
          "総額に入力された 60,000,000 を、配分法計算表の 105,000,000 に置き換えました。"}},
        {"a building price alone over a card with その他",
         {{6, "60000000"}, {8, "12000000"}, {1, "1500000"}, {5, "73500000"}},
         [](forms::Grid& g) { g.typeCell(3, 5, "15000000"); },
         15000000, 12000000, 1500000, 28500000,
         {"建物は配分法計算表で求めていないため、入力された 12,000,000 のままにしました。",
          "その他は配分法計算表で求めていないため、入力された 1,500,000 のままにしました。",
          "土地に入力された 60,000,000 を、配分法計算表の 15,000,000 に置き換えました。",
          "総額に入力された 73,500,000 を、土地、建物、その他の合計の 28,500,000 に置き換えました。"}},
    };
    enterCase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet().ClearData();
        for (const auto& [box, figure] : c.typed) {
            card->ImNumber1[box].type(figure);
            card->ImNumber1[box].pressEnter();
        }
        ui.clearMessages();
        ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
            auto& s = static_cast<Qv_SO_T01_SAR&>(w);
            c.fill(s.vaSpread1[0]);
            ui.answerMsgBox("事例カードへ代入します。", forms::vbOK);
            ui.answerMsgBox("配分法計算表", forms::vbOK);
            s.CSCmdBtn1[0].click();
        });
        card->CSCmdHai[2].click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(card->ImNumber1[6].value(), c.land);
        EXPECT_EQ(card->ImNumber1[8].value(), c.building);
        EXPECT_EQ(card->ImNumber1[1].value(), c.other);
        EXPECT_EQ(card->ImNumber1[5].value(), c.total);
        ASSERT_EQ(ui.messages().size(), 2u);
        const std::string said = ui.messages()[1].prompt;
        for (const std::string& line : c.said) EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
        EXPECT_EQ(ui.messages()[1].style & 0xF0, forms::vbInformation);
    }
}

TEST_F(AllocationScreens, MasterEditedOnItsScreenIsReadByTheSheet) {
    enterCase();
    ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
        auto& s = static_cast<Qv_SO_T01_SAR&>(w);
        ui.onModal("Qv_SO_T01_HAI", [&](forms::Form& e) {
            auto& editor = static_cast<Qv_SO_T01_HAI&>(e);
            forms::Grid& g = editor.vaSpread1[0];
            EXPECT_EQ(g.GetText(15, 1), "ＲＣ");
            g.typeCell(15, 2, "250000");
            g.typeCell(15, 11, "50");
            g.typeCell(15, 14, "50");
            g.typeCell(15, 15, "30");
            // Two groups of one structure are refused; the editor stays open.
            g.typeCell(23, 1, "ＲＣ");
            ui.answerMsgBox("構造が重複している列があります！", forms::vbOK);
            editor.CSCmdBtn1[0].click();
            EXPECT_TRUE(editor.isVisible());
            EXPECT_FALSE(std::filesystem::exists(cases::allocation::MasterFilePath()));
            g.typeCell(23, 1, "木造");
            editor.CSCmdBtn1[0].click();
            EXPECT_FALSE(editor.isVisible());
        });
        s.cmdMst[0].click();
        EXPECT_EQ(s.Combo1.ListCount(), 6);
        s.Combo1.choose("ＲＣ");
        ui.answerMsgBox("マスタを読み込みます。", forms::vbOK);
        s.cmdMst[1].click();
        EXPECT_EQ(s.vaSpread1[0].GetText(3, 12), "250000");
        EXPECT_EQ(s.vaSpread1[0].GetText(3, 22), "50");
        EXPECT_EQ(s.vaSpread1[0].GetText(3, 26), "30.0");
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdHai[1].click();
    const std::string master = cases::allocation::MasterFilePath();
    EXPECT_EQ(profile::readString(master, "4", "建物再調達原価（税抜・付帯費用抜）"), "250000");
    EXPECT_EQ(profile::readString(master, "6", "構造"), "木造");
}

TEST_F(AllocationScreens, LeaseholdSupplementFeedsTheCardsChain) {
    enterCase();
    auto* sup = dynamic_cast<SO_T01_2*>(card->supplementForm());
    ASSERT_NE(sup, nullptr);
    EXPECT_TRUE(sup->isLoaded());
    EXPECT_FALSE(sup->isVisible());
    card->ImText1[9].setText("底地");
    ui.onModal("SO_T01_2", [&](forms::Form& w) {
        auto& s = static_cast<SO_T01_2&>(w);
        EXPECT_EQ(s.LabelKubun[0].caption(), "底地の取引事例");
        EXPECT_EQ(s.ImT1[0].text(), "配分");
        EXPECT_EQ(s.ImN1[0].value(), 1);
        // Lease conditions: +5 and -3 make the total +2.
        s.ImNumber1[70].focus();
        s.ImNumber1[70].type("5");
        s.ImNumber1[70].pressEnter();
        EXPECT_EQ(s.activeControl(), &s.ImText1[38]);
        // Tab goes as Enter does, Shift+Tab back.
        struct Step { forms::Control* from; bool back; forms::Control* to; } steps[] = {
            {&s.ImNumber1[70], false, &s.ImText1[38]}, {&s.ImText1[38], false, &s.ImNumber1[71]},
            {&s.ImText1[38], true, &s.ImNumber1[70]},  {&s.ImT1[0], false, &s.ImN1[0]},
            // Every box that takes typing is on the way: the unit price, the building's era, the
            // land's total and the standard ratio, the circumstances' percentage.
            {&s.ImNumber1[7], false, &s.ImNumber1[2]}, {&s.ImNumber1[2], false, &s.ImText1[3]},
            {&s.ImNumber1[4], false, &s.ImText1[2]},   {&s.ImNumber1[11], false, &s.ImNumber1[13]},
            {&s.ImNumber1[13], false, &s.ImNumber1[15]}, {&s.ImText1[10], false, &s.ImNumber1[22]},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(st.from->displayName() + (st.back ? " Shift+Tab" : " Tab"));
            st.from->setFocus();
            st.from->pressKey(forms::vbKeyTab, st.back ? forms::vbShiftMask : 0);
            ASSERT_NE(s.activeControl(), nullptr);
            EXPECT_EQ(s.activeControl()->displayName(), st.to->displayName());
        }
        s.ImNumber1[71].focus();
        s.ImNumber1[71].type("-3");
        s.ImNumber1[80].focus();
        EXPECT_EQ(s.ImNumber1[91].value(), 2.0);
        s.ImNumber1[80].pressEnter();
        EXPECT_EQ(s.CurrentPage(), 1);
        EXPECT_EQ(s.activeControl(), &s.ImText1[14]);
        s.ImNumber1[90].focus();
        s.ImNumber1[90].pressEnter();
        EXPECT_EQ(s.activeControl(), &s.cmdPage[1]);
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_FALSE(s.isVisible());
    });
    card->CSCmdBtn1[1].click();
    EXPECT_FALSE(sup->isVisible());
    EXPECT_EQ(sup->ImNumber1[91].value(), 2.0);
    ASSERT_TRUE(card->SaveCurrentCase());

    // Saved with the case under the supplement's own name, and loaded with it.
    card->Unload();
    cases::releaseTransactionCards();
    card = &ui.load<SO_T01_1>();
    cases::caseState().CurrentCaseT01 = {"配分", 1};
    card->Disp(nullptr);
    sup = dynamic_cast<SO_T01_2*>(card->supplementForm());
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->ImNumber1[70].value(), 5.0);
    EXPECT_EQ(sup->ImNumber1[71].value(), -3.0);
    EXPECT_EQ(sup->ImNumber1[91].value(), 2.0);
}

TEST_F(AllocationScreens, SupplementRoundingCommandsOnTheUnitPrice) {
    // The large-factory twin without its card: the unit price as the command leaves it.
    SO_T01_2 twin(2);
    twin.Load();
    EXPECT_EQ(twin.name(), "SO_T02_2");
    auto* sup = &twin;
    struct Case {
        const char* id;
        double expected;
    };
    // 12,345 千円 over 100 ㎡: 123,450 円/㎡.
    for (const Case& c : {Case{"ID_上３桁四捨五入", 123000}, Case{"ID_上３桁切り捨て", 123000},
                          Case{"ID_小数点第１位四捨五入", 123450}, Case{"ID_小数点第１位切り捨て", 123450}}) {
        sup->ImNumber1[7].setValue(100);
        sup->ImNumber1[25].setValue(12345);
        sup->RunToolCommand(c.id);
        EXPECT_EQ(sup->ImNumber1[2].value(), c.expected) << c.id;
    }
    sup->ImNumber1[7].setValue(0);
    sup->RunToolCommand("ID_上３桁四捨五入");
    EXPECT_EQ(sup->ImNumber1[2].value(), 0);
    twin.Unload();
}

TEST_F(AllocationScreens, EnterInTheSheetFollowsItsRows) {
    card->Disp(nullptr);
    Qv_SO_T01_SAR& s = sheet();
    forms::Grid& g = s.vaSpread1[0];
    struct Move {
        int col, row, nextCol, nextRow;
    };
    s.SetFormulaKind(false);
    for (const Move& m : {Move{3, 1, 3, 3}, Move{3, 6, 1, 7}, Move{3, 9, 3, 12}, Move{3, 15, 6, 16}, Move{4, 16, 2, 18},
                          Move{2, 18, 3, 22}, Move{3, 26, 3, 32}, Move{3, 32, 2, 33}, Move{2, 33, 2, 39},
                          Move{3, 41, 2, 42}, Move{2, 41, 2, 42}, Move{8, 5, 8, 6}, Move{3, 3, 3, 4}}) {
        g.setActiveCell(m.col, m.row);
        s.MoveNextCell();
        EXPECT_EQ(g.ActiveCol(), m.nextCol) << m.col << "," << m.row;
        EXPECT_EQ(g.ActiveRow(), m.nextRow) << m.col << "," << m.row;
    }
    g.setActiveCell(3, 45);
    s.MoveNextCell();
    EXPECT_EQ(g.ActiveRow(), 45);  // the results: no move
    g.SetText(2, 18, "手入力");
    g.setActiveCell(2, 18);
    s.MoveNextCell();
    EXPECT_EQ(g.ActiveRow(), 18);
    EXPECT_EQ(g.ActiveCol(), 3);
}

// The sheet's 建築年月日 and 契約年月日 are dates in its cells: a month 13, 2月30日 or an era outside
// the list is refused as the cell is left, with what the cell takes, and never reaches the sheet.
TEST_F(AllocationScreens, TheSheetsDatesRefuseADateThatDoesNotExist) {
    card->Disp(nullptr);
    forms::Grid& g = sheet().vaSpread1[0];
    for (int row : {16, 17}) {
        SCOPED_TRACE(row);
        g.SetText(3, row, "令和");
        g.SetText(4, row, "6");
        EXPECT_EQ(g.typedTextProblem(5, row, "13"), "この欄に入力できるのは1から12までです。");
        EXPECT_FALSE(g.typeCell(5, row, "13"));
        EXPECT_NE(g.GetText(5, row), "13");
        EXPECT_EQ(g.typedTextProblem(3, row, "3"), "この欄に入力できるのは明治、大正、昭和、平成、令和です。");
        EXPECT_FALSE(g.typeCell(3, row, "3"));
        EXPECT_EQ(g.GetText(3, row), "令和");
        EXPECT_TRUE(g.typeCell(5, row, "2"));
        EXPECT_EQ(g.typedTextProblem(6, row, "30"), "この欄に入力できるのは1から29までです。\r\n令和6年2月は29日までです。");
    }
    // The master's dates are the same kind of cells.
    Qv_SO_T01_HAI master;
    master.Load();
    forms::Grid& m = master.vaSpread1[0];
    m.SetText(3, 5, "平成");
    EXPECT_EQ(m.typedTextProblem(5, 5, "13"), "この欄に入力できるのは1から12までです。");
    EXPECT_EQ(m.typedTextProblem(3, 6, "X"), "この欄に入力できるのは明治、大正、昭和、平成、令和です。");
    master.Unload();
}

TEST_F(AllocationScreens, SupplementPickOfACorrectionMovesToItsRate) {
    card->Disp(nullptr);
    auto* sup = dynamic_cast<SO_T01_2*>(card->supplementForm());
    ASSERT_NE(sup, nullptr);
    ui.onModal("SO_T01_2", [&](forms::Form& w) {
        auto& s = static_cast<SO_T01_2&>(w);
        ui.answerMsgBox("対象のファイルが存在しません", forms::vbOK);
        s.ImText1[57].focus();
        EXPECT_EQ(s.PickTarget(), 57);
        s.pr_fmListBox_ListEnter("特約あり  ");
        EXPECT_EQ(s.ImText1[57].text(), "特約あり");
        EXPECT_EQ(s.activeControl(), &s.ImNumber1[90]);
        EXPECT_EQ(s.PickTarget(), -1);
        s.close();  // the close box hides it and keeps what was typed
    });
    card->CSCmdBtn1[1].click();
    EXPECT_TRUE(sup->isLoaded());
    EXPECT_FALSE(sup->isVisible());
    EXPECT_EQ(sup->ImText1[57].text(), "特約あり");
}

// The era master as the program installs it ("mst_001.MDB" in the case-master folder, the base
// years of the eras as codes) serves the sheet that asks for "MST_001.MDB", and looking leaves no
// second, empty file behind.
TEST_F(CardTest, ElapsedYearsComeFromTheInstalledEraMaster) {
    const std::string kihon = dir.file("program/Kihon");
    std::filesystem::create_directories(kihon);
    masters::writeMasterBaseCopies(kihon);
    for (const auto& e : std::filesystem::directory_iterator(kihon + "/MST_KAN"))
        std::filesystem::copy_file(e.path(), dir.path() / "MST_KAN" / e.path().filename());
    ASSERT_TRUE(std::filesystem::exists(dir.file("MST_KAN/mst_001.MDB")));
    card->allocationSheet()->LoadEraTable();

    card->Disp(nullptr);
    card->ImT1[0].focus();
    card->ImT1[0].type("経過");
    card->ImT1[0].pressEnter();
    card->ImN1[0].type("1");
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->ImN1[0].pressEnter();
    card->ImText1[104].setText("平成");
    card->ImNumber1[96].setValue(20);
    card->ImNumber1[97].setValue(3);
    card->ImText1[8].setText("令和");
    card->ImNumber1[2].setValue(6);
    card->ImNumber1[3].setValue(11);
    std::string elapsed;
    ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
        auto& s = static_cast<Qv_SO_T01_SAR&>(w);
        elapsed = s.vaSpread1[0].GetText(3, 18);
        s.CSCmdBtn1[1].click();
    });
    card->CSCmdHai[2].click();
    EXPECT_EQ(elapsed, "17");  // 平成20年3月 (2008) to 令和6年11月 (2024): 200 months
    EXPECT_FALSE(std::filesystem::exists(dir.file("MST_KAN/MST_001.MDB")));
}

namespace {

// A value cell of the case's stored sheet as the store holds it (行番号 the grid column, 列番号 the
// row); nothing when the store has no such row.
std::optional<double> storedSheetValue(const std::string& file, int col, int row) {
    auto db = dao::Database::open(file);
    auto rs = db.openRecordset(
        "SELECT データ FROM SS数値テーブル WHERE 項目 = '配分法計算表' AND 番号1 = ? AND 番号2 = ? AND 行番号 = ? AND 列番号 = ?",
        {std::string("配分"), 1.0, static_cast<double>(col), static_cast<double>(row)});
    if (rs.Eof()) return std::nullopt;
    return rs["データ"].value().isNull() ? 0.0 : rs["データ"].value().toDouble();
}

// The remark of the sheet as stored (its pieces in order: ImText1 at 2, 1002, ...).
std::string storedRemark(const std::string& file) {
    auto db = dao::Database::open(file);
    auto rs = db.openRecordset(
        "SELECT データ FROM 文字テーブル WHERE 項目 = '配分法計算表' AND 番号1 = ? AND 番号2 = ? AND コントロール名 = 'ImText1' "
        "ORDER BY インデックス番号",
        {std::string("配分"), 1.0});
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) out += rs["データ"].value().isNull() ? std::string() : rs["データ"].value().toText();
    return out;
}

}  // namespace

// その他特記事項 typed on the sheet, put into the card and saved, comes back as typed at every later
// opening, before the program is closed and after it starts again, and every later 代入 and save
// store it again: under the sheet's first choice (no figures: なし) alone, and under 追加 with the
// sheet's lines of the figures after it, which follow a figure changed after the restart.
TEST_F(AllocationScreens, TheTypedRemarkStaysThroughEveryOpeningSaveAndRestart) {
    const std::string file = inFile("SO_T01_DENTAKU.MDB");
    const struct {
        const char* what;
        std::vector<std::tuple<int, int, const char*>> cells;  // typed on the sheet first (formula two)
        int option;                                            // Option1 clicked, -1 none
        bool said;                                             // a 代入 of these figures speaks
    } rows[] = {
        {"nothing but the remark", {}, -1, true},
        {"the worked example under 追加",
         {{3, 1, "0"}, {3, 9, "105000000"}, {3, 13, "20000000"}, {3, 43, "10"}}, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        enterCase();
        // Typed, put into the card (the sheet hides) and saved.
        ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
            auto& s = static_cast<Qv_SO_T01_SAR&>(w);
            for (const auto& [col, r, text] : row.cells) s.vaSpread1[0].typeCell(col, r, text);
            if (row.option >= 0) s.Option1[row.option].click();
            s.ImText1[2].focus();
            s.ImText1[2].type("特記ABC" + (row.option == 2 ? "\r\n" + s.ImText1[2].text() : std::string()));
            ui.answerMsgBox("事例カードへ代入します。", forms::vbOK);
            if (row.said) ui.answerMsgBox("配分法計算表", forms::vbOK);
            s.CSCmdBtn1[0].click();
        });
        card->CSCmdHai[2].click();
        ASSERT_TRUE(card->SaveCurrentCase());
        // The typed line as typed, the sheet's lines (under 追加) after it once.
        auto kept = [&](const std::string& text) {
            if (row.option != 2) return text == "特記ABC";
            const auto lines = text.find("建付地価格＝");
            return text.rfind("特記ABC\r\n建付地価格＝", 0) == 0 && text.find("建付地価格＝", lines + 1) == std::string::npos;
        };
        EXPECT_TRUE(kept(sheet().sheet().remark)) << sheet().sheet().remark;
        EXPECT_EQ(storedRemark(file), sheet().sheet().remark);
        auto reopen = [&](bool said, const std::function<void(Qv_SO_T01_SAR&)>& then) {
            ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
                auto& s = static_cast<Qv_SO_T01_SAR&>(w);
                then(s);
                ui.answerMsgBox("事例カードへ代入します。", forms::vbOK);
                if (said) ui.answerMsgBox("配分法計算表", forms::vbOK);
                s.CSCmdBtn1[0].click();
            });
            card->CSCmdHai[2].click();
            ASSERT_TRUE(card->SaveCurrentCase());
        };
        // Opened again before the program closes.
        reopen(row.said, [&](Qv_SO_T01_SAR& s) { EXPECT_TRUE(kept(s.ImText1[2].text())) << s.ImText1[2].text(); });
        EXPECT_EQ(storedRemark(file), sheet().sheet().remark);
        // After a restart: a new card shows the case and its sheet from the files.
        card->Unload();
        cases::releaseTransactionCards();
        card = &ui.load<SO_T01_1>();
        cases::caseState().CurrentCaseT01 = {"配分", 1};
        card->Disp(nullptr);
        card->allocationSheet()->LoadEraTable();
        reopen(row.said, [&](Qv_SO_T01_SAR& s) { EXPECT_TRUE(kept(s.ImText1[2].text())) << s.ImText1[2].text(); });
        EXPECT_EQ(storedRemark(file), sheet().sheet().remark);
        if (row.option == 2) {
            // A figure changed: the typed line stays, the lines of the figures are the new ones, once.
            reopen(true, [&](Qv_SO_T01_SAR& s) {
                s.vaSpread1[0].typeCell(3, 9, "126000000");
                const std::string now = s.ImText1[2].text();
                EXPECT_TRUE(kept(now)) << now;
                EXPECT_NE(now.find("取引価格１２６百万円"), std::string::npos) << now;
            });
        }
        card->Unload();
        cases::releaseTransactionCards();
        std::filesystem::remove(file);
        std::filesystem::remove(inFile("SO_T01.MDB"));
        card = &ui.load<SO_T01_1>();
        card->allocationSheet()->LoadEraTable();
    }
}

namespace {

// The card saved with its sheet once (the worked example of formula two), then changed on the card
// and through the sheet's 代入 without a save: what a save now writes into SO_T01.MDB and
// SO_T01_DENTAKU.MDB, with the folder as it was kept aside to put back between runs.
class CardAndSheetSave : public AllocationScreens {
protected:
    void SetUp() override {
        AllocationScreens::SetUp();
        enterCase();
        putThroughTheSheet({{3, 1, "0"}, {3, 9, "105000000"}, {3, 13, "20000000"}, {3, 43, "10"}}, false);
        ASSERT_TRUE(card->SaveCurrentCase());
        card->ImNumber1[10].setValue(210);
        putThroughTheSheet({{3, 9, "205000000"}, {3, 13, "30000000"}}, true);
        folder = fileFolder();
        kept = dir.file("kept");
        std::filesystem::copy(folder, kept, std::filesystem::copy_options::recursive);
        before = testing_support::dumpStore(folder);
    }

    // `replaces`: the card holds figures the sheet replaces, and says so.
    void putThroughTheSheet(const std::vector<std::tuple<int, int, const char*>>& cells, bool replaces) {
        ui.onModal("Qv_SO_T01_SAR", [&](forms::Form& w) {
            auto& s = static_cast<Qv_SO_T01_SAR&>(w);
            for (const auto& [col, row, text] : cells) s.vaSpread1[0].typeCell(col, row, text);
            ui.answerMsgBox("事例カードへ代入します。", forms::vbOK);
            if (replaces) ui.answerMsgBox("配分法計算表", forms::vbOK);
            s.CSCmdBtn1[0].click();
        });
        card->CSCmdHai[2].click();
    }

    // The folder as it was before the save (whatever a run left in it goes).
    void putBack() {
        dao::releaseIdleConnections();
        std::filesystem::remove_all(folder);
        std::filesystem::copy(kept, folder, std::filesystem::copy_options::recursive);
    }

    // The save as the card makes it, in a child process; the child fails when the save did.
    static void save() {
        if (cases::SaveTransactionCase(1, "配分", 1) != cases::SaveResult::Saved) throw std::runtime_error("not saved");
    }

    std::string folder, kept;
    std::vector<std::string> before;
};

}  // namespace

// Each save stores the sheet with the card's figures as they stand at that save: the land area of a
// new case typed after its sheet was filled (the sheet once kept 0, and a save behind the card
// afterwards), and no age without a build date (it once stored -2,024 years).
TEST_F(AllocationScreens, EachSaveStoresTheSheetWithTheCardsFiguresOfThatSave) {
    enterCase();
    const std::string file = inFile("SO_T01_DENTAKU.MDB");
    struct Save {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<int, double>> stored;  // (row, value) of column 3
        std::vector<int> blank;                      // rows the sheet shows blank
    };
    const std::vector<Save> saves = {
        {"規模 165.50", [&] { card->ImNumber1[10].setValue(165.5); }, {{2, 165.5}, {18, 12}}, {}},
        {"規模 170.25", [&] { card->ImNumber1[10].setValue(170.25); }, {{2, 170.25}}, {}},
        // On the card and on its supplement: an empty card takes the supplement's as it is worked out.
        {"建築時期 emptied",
         [&] {
             card->ImText1[104].setText("");
             card->ImNumber1[96].setValue(0);
             card->ImNumber1[97].setValue(0);
             auto& supplement = dynamic_cast<SO_T01_2&>(*card->supplementForm());
             supplement.ImText1[2].setText("");
             supplement.ImNumber1[5].setValue(0);
             supplement.ImNumber1[6].setValue(0);
         },
         {{2, 170.25}, {18, 0}, {19, 0}, {20, 0}, {21, 0}}, {18, 19, 20, 21}},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.what);
        s.change();
        ASSERT_TRUE(card->SaveCurrentCase());
        for (const auto& [row, value] : s.stored) EXPECT_EQ(storedSheetValue(file, 3, row), value) << "row " << row;
        for (int row : s.blank) EXPECT_EQ(sheet().sheet().at(3, row), "") << "row " << row;
    }
}

// The card and its sheet are one save: with another program reading the sheet's file, or the disk
// filling up at any size, the save says it saved nothing, and neither file changed; the card once
// committed its own file first and left the sheet's old figures beside its new ones.
TEST_F(CardAndSheetSave, AFailedSaveLeavesTheCardAndTheSheetAsTheyWere) {
    const auto measured = testing_support::RunChild(save);
    ASSERT_EQ(measured.exitCode, 0);
    const auto after = testing_support::dumpStore(folder);
    ASSERT_FALSE(testing_support::linesOf(testing_support::storeChanges(before, after).added, "SO_T01.MDB").empty());
    ASSERT_FALSE(testing_support::linesOf(testing_support::storeChanges(before, after).added, "SO_T01_DENTAKU.MDB").empty());
    putBack();

    {
        SCOPED_TRACE("another program reading the sheet's file");
        const std::string sheetFile = inFile("SO_T01_DENTAKU.MDB");
        const testing_support::Holding reader([&] {
            // Kept for the child's life: its read keeps the file's shared lock.
            new dao::ReadScope;
            auto* db = new dao::Database(dao::Database::open(sheetFile, dao::OpenOptions{.readOnly = true}));
            return !db->tableNames().empty();
        });
        ASSERT_TRUE(reader.ok());
        ui.clearMessages();
        ui.answerMsgBox("保存できません", forms::vbOK);
        EXPECT_FALSE(card->SaveCurrentCase());
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_NE(ui.messages()[0].prompt.find("事例カードも配分法計算表も保存前のままです。"), std::string::npos)
            << ui.messages()[0].prompt;
    }
    EXPECT_TRUE(testing_support::dumpStore(folder) == before)
        << testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(folder)), 10);
    putBack();

    int refused = 0;
    for (long long room : {0LL, 1024LL, 2048LL, 4096LL, 6144LL, 8192LL, 10240LL, 12288LL, 14336LL, 16384LL, 65536LL}) {
        SCOPED_TRACE("room " + std::to_string(room));
        bool saved = false;
        {
            testing_support::FullDisk disk(room);
            try {
                save();
                saved = true;
            } catch (const forms::NumberedError& e) {
                EXPECT_NE(std::string(e.what()).find("事例カードも配分法計算表も保存前のままです。"), std::string::npos) << e.what();
            }
        }
        const auto got = testing_support::dumpStore(folder);
        if (saved) {
            EXPECT_TRUE(got == after) << testing_support::describe(testing_support::storeChanges(after, got), 10);
        } else {
            ++refused;
            EXPECT_TRUE(got == before) << testing_support::describe(testing_support::storeChanges(before, got), 10);
        }
        putBack();
    }
    EXPECT_GT(refused, 0);
}

// A save killed at any of its writes - the two files' pages, their journals, the batch's record -
// is undone or finished by the next open as one: both files as before, or both as after.
TEST_F(CardAndSheetSave, AKillAtAnyWriteLeavesTheCardAndTheSheetBothOldOrBothNew) {
    const auto measured = testing_support::RunChild(save);
    ASSERT_EQ(measured.exitCode, 0);
    ASSERT_GT(measured.writes, 2);
    const auto after = testing_support::dumpStore(folder);
    ASSERT_NE(after, before);
    int undone = 0;
    for (long long at = 1; at <= measured.writes; ++at) {
        putBack();
        EXPECT_TRUE(testing_support::RunChild(save, at).killed) << "write " << at;
        KELMAR::RemoveStaleTemporaries();  // the next start
        const auto got = testing_support::dumpStore(folder);
        EXPECT_TRUE(got == before || got == after)
            << "write " << at << "\n" << testing_support::describe(testing_support::storeChanges(before, got), 10);
        undone += got == before;
    }
    EXPECT_GT(undone, 0);
}

// The allocation master copied out over an earlier copy, or restored over the master in use: the
// file there takes the other whole and read back, or stays byte for byte and the user is told,
// whichever step of the copy fails.
TEST_F(AllocationScreens, TheMasterCopiedOutOrBackStandsWholeOrLeavesTheFileThereAsItWas) {
    const std::string master = cases::allocation::MasterFilePath();
    const std::string usb = dir.file("usb");
    const std::string other = usb + "/" + std::filesystem::path(master).filename().string();
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out ? "ファイル複写" : "ファイル復元");
        const std::string target = out ? other : master;
        const std::string before = out ? "[1]\r\n構造=the copy of last year\r\n" : "[1]\r\n構造=the master in use\r\n";
        const std::string after = out ? "[1]\r\n構造=the master in use\r\n" : "[1]\r\n構造=the copy of last year\r\n";
        std::vector<std::string> prompts;
        auto lay = [&] {
            testing_support::writeFile(master, text::toCp932("[1]\r\n構造=the master in use\r\n"));
            testing_support::writeFile(other, text::toCp932("[1]\r\n構造=the copy of last year\r\n"));
        };
        auto run = [&] {
            auto boxes = testing_support::RuleBoxes::install({});
            Qv_SO_T01_HAI_TXT d;
            d.Load();
            d.Option1[out ? 0 : 1].setValue(true);
            d.ImText1[0].setText(usb);
            d.Start();
            d.Unload();
            boxes->uninstall();
            prompts = boxes->prompts;
        };
        auto state = [&] {
            shell::recoverReplacements(std::filesystem::path(target).parent_path().string());  // the next start
            const std::string now = text::fromCp932(testing_support::readFile(target));
            const std::string last = prompts.empty() ? std::string() : prompts.back();
            if (now == before) return std::string("old") + (last.find(out ? "複写できません。" : "復元できません。") == 0 ? ", said" : ", told: " + last);
            if (now == after) return std::string("new") + (last == "完了しました。" ? ", said" : ", told: " + last);
            return std::string("mixed");
        };
        const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, said", "new, said", [&](const std::string& p) {
            return p.rfind(std::filesystem::path(target).parent_path().string() + "/", 0) == 0;
        });
        EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
        EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    }
}
