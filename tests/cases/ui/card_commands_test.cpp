// The card's commands as the user meets them on the general card: new, save under the typed key,
// clear and delete with their questions, previous and next by key, the key copied into the case
// number, the nearest-facility guards, and the commands whose screens are missing left disabled.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cases/time_adjustment.h"
#include "core/base/context.h"
#include "card_fixture.h"
#include "support/form_boxes.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/card_commands.h"
#include "platform/dao/database.h"
#include "platform/forms/toolbar.h"
#include "support/store_dump.h"

namespace {

class CardCommandsTest : public CardTest {
protected:
    long long rows(const std::string& name, double number) {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        return db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {name, number})[0]
            .toLong();
    }
    // A case stored with its address, the card then emptied.
    void store(const std::string& name, double number, const std::string& address) {
        cases::ClearCardAndKey(*card);
        card->ImT1[0].setText(name);
        card->ImN1[0].setValue(number);
        card->ImText1[59].setText(address);
        ASSERT_TRUE(cases::SaveShownKey(*card));
    }
    void open(const std::string& name, double number) {
        card->ImT1[0].setText(name);
        card->ImN1[0].setValue(number);
        card->SwitchToTypedKey();
        ASSERT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{name, number}));
    }
    void run(const std::string& id) { card->SSActiveToolBars1.run(id); }
    cases::CaseKey& openKey() { return cases::caseState().CurrentCaseT01; }
};

TEST_F(CardCommandsTest, SaveAndNewUseTheTypedKeyOpenKeepsTheLoadedOne) {
    store("A", 1, "一丁目");
    open("A", 1);
    // A new key typed without Enter: 保存 stores the card under it; the open case stays A-1.
    card->ImN1[0].setValue(2);
    card->ImText1[59].setText("二丁目");
    run("ID_保存");
    EXPECT_EQ(rows("A", 2), 1);
    EXPECT_EQ(openKey(), (cases::CaseKey{"A", 1}));

    // 新規作成 saves under the typed key too, then empties the card and forgets the key.
    card->ImText1[59].setText("二丁目の二");
    run("ID_新規作成");
    EXPECT_EQ(card->ImT1[0].text(), "");
    EXPECT_DOUBLE_EQ(card->ImN1[0].value(), 0);
    EXPECT_EQ(card->ImText1[59].text(), "");
    EXPECT_TRUE(openKey().isNoKey());
    open("A", 2);
    EXPECT_EQ(card->ImText1[59].text(), "二丁目の二");
    open("A", 1);
    EXPECT_EQ(card->ImText1[59].text(), "一丁目");

    // No key: nothing written, nothing said.
    run("ID_新規作成");
    card->ImText1[59].setText("どこか");
    ui.clearMessages();
    run("ID_保存");
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(rows("", 0), 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardCommandsTest, ClearAndDeleteAskFirst) {
    store("B", 1, "一丁目");
    store("B", 2, "二丁目");
    open("B", 1);

    ui.answerMsgBox("画面をクリアしても良いですか", forms::vbNo);
    run("ID_画面クリア");
    EXPECT_EQ(card->ImText1[59].text(), "一丁目");
    EXPECT_EQ(openKey(), (cases::CaseKey{"B", 1}));
    ui.answerMsgBox("画面をクリアしても良いですか", forms::vbYes);
    run("ID_画面クリア");
    EXPECT_EQ(card->ImText1[59].text(), "");
    EXPECT_TRUE(openKey().isNoKey());
    EXPECT_EQ(rows("B", 1), 1) << "clearing deletes nothing";

    open("B", 2);
    ui.answerMsgBox("このデータを削除しても良いですか", forms::vbNo);
    run("ID_ﾃﾞｰﾀ削除");
    EXPECT_EQ(rows("B", 2), 1);
    EXPECT_EQ(card->ImText1[59].text(), "二丁目");
    ui.answerMsgBox("このデータを削除しても良いですか", forms::vbYes);
    run("ID_ﾃﾞｰﾀ削除");
    EXPECT_EQ(rows("B", 2), 0);
    EXPECT_EQ(rows("B", 1), 1);
    EXPECT_EQ(card->ImText1[59].text(), "");
    EXPECT_TRUE(openKey().isNoKey());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardCommandsTest, PreviousAndNextStepThroughTheFileByKey) {
    store("C", 1, "一");
    store("C", 2, "二");
    store("C", 3, "三");
    open("C", 2);
    card->ImText1[60].setText("評価員");  // typed on C-2: saved when the card moves on
    ASSERT_TRUE(card->CSCmdBtn1[2].enabled());
    card->CSCmdBtn1[2].click();
    EXPECT_EQ(openKey(), (cases::CaseKey{"C", 1}));
    EXPECT_EQ(card->ImText1[59].text(), "一");
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    card->CSCmdBtn1[2].click();
    EXPECT_EQ(openKey(), (cases::CaseKey{"C", 1}));
    card->CSCmdBtn1[3].click();
    EXPECT_EQ(card->ImText1[59].text(), "二");
    EXPECT_EQ(card->ImText1[60].text(), "評価員");
    card->CSCmdBtn1[3].click();
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    card->CSCmdBtn1[3].click();
    EXPECT_EQ(openKey(), (cases::CaseKey{"C", 3}));
    EXPECT_EQ(card->ImText1[59].text(), "三");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CardCommandsTest, KeyCopiedIntoTheCaseNumberOnOk) {
    card->ImT1[0].setText("D");
    card->ImN1[0].setValue(12);
    ui.answerMsgBox("管理番号を事例番号へコピーします。よろしいですか？", forms::vbCancel);
    card->CSCmdBtn2[5].click();
    EXPECT_EQ(card->ImT1[1].text(), "");
    ui.answerMsgBox("管理番号を事例番号へコピーします。よろしいですか？", forms::vbOK);
    card->CSCmdBtn2[5].click();
    EXPECT_EQ(card->ImT1[1].text(), "D");
    EXPECT_DOUBLE_EQ(card->ImN1[1].value(), 12);
}

TEST_F(CardCommandsTest, NearestFacilityNeedsCodesThenPosition) {
    // The city check comes first, then the position; neither reaches the search window.
    card->ImNumber1[64].setValue(13);
    card->ImNumber1[65].setValue(0);
    card->ImNumber1[62].setValue(35.6);
    card->ImNumber1[63].setValue(139.7);
    ui.answerMsgBox("事例地の県コードまたは市区町村コードを入力してください。", forms::vbOK);
    cases::NearestFacility(*card, 0);
    card->ImNumber1[65].setValue(113);
    card->ImNumber1[62].setValue(0);
    ui.answerMsgBox("事例地の緯度経度を取得してください。", forms::vbOK);
    cases::NearestFacility(*card, 0);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(card->ImText1[23].text(), "");
}

TEST_F(CardCommandsTest, CommandsWhoseScreensAreMissingStayDisabled) {
    auto& tb = card->SSActiveToolBars1;
    for (const char* id : {"ID_新規作成", "ID_保存", "ID_画面クリア", "ID_ﾃﾞｰﾀ削除", "ID_計算設定", "ID_消費税抜価格",
                           "ID_開く"})
        EXPECT_TRUE(tb.toolEnabled(id)) << id;
    for (const char* id : {"ID_カード印刷", "ID_相続税FD復元", "ID_MerovinZip読込", "ID_鑑定FD復元",
                           "ID_BrontalZip読込", "ID_データ授受ウイザード", "ID_図面設定", "ID_地図表示"})
        EXPECT_FALSE(tb.toolEnabled(id)) << id;
    EXPECT_TRUE(card->CSCmdBtn1[0].enabled());  // the case list is built
    EXPECT_TRUE(card->PanSearchDisp[2].enabled());
    EXPECT_TRUE(card->CSCmdTuki[0].enabled());  // the monthly change-rate master is built
    EXPECT_TRUE(card->CSCmdBtn2[1].enabled());  // the time-adjustment table is built
    EXPECT_FALSE(card->cmdPointMap[0].enabled());
    EXPECT_TRUE(card->CSCmdBtn2[5].enabled());
    EXPECT_TRUE(card->CSCmdBtn1[3].enabled());
}

TEST_F(CardCommandsTest, LandCategoryTextOfThePrint) {
    for (int i = 0; i < 3; ++i) card->Option1[i].setValue(false);
    EXPECT_EQ(cases::LandCategoryText(*card), "");
    card->Option1[2].click();
    EXPECT_EQ(cases::LandCategoryText(*card), "更地＋借地権等");
    card->Option1[1].click();
    EXPECT_EQ(cases::LandCategoryText(*card), "借地権等");
}

}  // namespace

namespace {

TEST_F(CardCommandsTest, RightClickOnAUnitPriceOffersItsRoundingAndZoomEnlargesTheDrawings) {
    card->ImNumber1[6].setValue(12345678);
    card->ImNumber1[10].setValue(100);
    ui.answerPopup("ID_(土地)上３桁四捨五入");
    card->ImNumber1[7].rightClick();
    EXPECT_DOUBLE_EQ(card->ImNumber1[7].value(), 123000);
    ui.answerPopup(std::nullopt);
    card->ImNumber1[7].rightClick();
    EXPECT_DOUBLE_EQ(card->ImNumber1[7].value(), 123000);
    ui.answerPopup(std::nullopt);
    card->ImNumber1[8].rightClick();  // the tax command's menu
    card->ImNumber1[6].rightClick();  // no menu here
    EXPECT_EQ(ui.popups().size(), 3u);
    EXPECT_TRUE(ui.pending().empty());

    card->chkZoom.click();
    EXPECT_EQ(card->sspPanel[0].geometry().width, 4200);
    EXPECT_EQ(card->Pic[1].geometry().height, 7500);
    card->chkZoom.click();
    EXPECT_EQ(card->sspPanel[0].geometry().width, 3200);
    EXPECT_EQ(card->Pic[0].geometry().width, 2700);
}

}  // namespace

namespace {

using testing_support::fillEveryBox;
auto boxes = testing_support::formBoxes;
auto changed = testing_support::changedBoxes;

}  // namespace

// 新規作成 leaves nothing of the case before: every box of the card, its leasehold supplement and
// its allocation sheet shows what a fresh card shows, and the next key starts from there.
TEST_F(CardCommandsTest, NewCaseClearsEveryBoxOfTheCardAndItsCompanions) {
    card->Disp(nullptr);
    forms::Form& supplement = *card->supplementForm();
    Qv_SO_T01_SAR& sheet = *card->allocationSheet();
    const auto freshCard = boxes(*card);
    const auto freshSupplement = boxes(supplement);
    const auto freshSheet = sheet.sheet();

    // 世田谷-2, built 平成20年3月, every box filled, stored.
    fillEveryBox(*card);
    fillEveryBox(supplement);
    card->ImT1[0].setText("世田谷");
    card->ImN1[0].setValue(2);
    card->ImText1[104].setText("平成");
    card->ImNumber1[96].setValue(20);
    card->ImNumber1[97].setValue(3);
    sheet.GET_KAN();
    ASSERT_EQ(sheet.sheet().at(3, 16), "平成");
    ASSERT_TRUE(cases::SaveShownKey(*card));
    open("世田谷", 2);
    ASSERT_EQ(card->ImNumber1[96].value(), 20);

    // The time adjustment's candidate of the case shown goes with it.
    core::openFile().PriceTimeYear = 2026;
    Sou_jirei::CalcJitenSyuusei(*card, 0, 0);
    ASSERT_NE(card->Label_Jiten_Syuusei.caption(), "");
    run("ID_新規作成");
    EXPECT_EQ(card->Label_Jiten_Syuusei.caption(), "");
    EXPECT_EQ(card->Label_Jiten_Syuusei2.caption(), "");
    EXPECT_EQ(changed(freshCard, boxes(*card)), std::vector<std::string>{});
    EXPECT_EQ(changed(freshSupplement, boxes(supplement)), std::vector<std::string>{});
    // The sheet's inputs (options in column 2, values in column 3, the two dates' year and month);
    // the captions it works out from them may differ.
    std::vector<std::string> cells;
    for (int col = 2; col <= 5; ++col)
        for (int row = 1; row < static_cast<int>(freshSheet.cells[col].size()); ++row)
            if ((col <= 3 || row == 16 || row == 17) && sheet.sheet().at(col, row) != freshSheet.at(col, row))
                cells.push_back("[" + std::to_string(col) + "," + std::to_string(row) + "] " + freshSheet.at(col, row) +
                                " -> " + sheet.sheet().at(col, row));
    EXPECT_EQ(cells, std::vector<std::string>{});
    EXPECT_EQ(sheet.sheet().remark, freshSheet.remark);

    // A new key typed and entered: still nothing of 世田谷-2, on the card or in what is saved.
    card->ImT1[0].focus();
    card->ImT1[0].type("世田谷");
    card->ImT1[0].pressEnter();
    card->ImN1[0].type("3");
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->ImN1[0].pressEnter();
    EXPECT_EQ(card->ImText1[104].text(), "");
    EXPECT_EQ(card->ImNumber1[96].value(), 0);
    EXPECT_EQ(card->ImNumber1[97].value(), 0);
    EXPECT_EQ(sheet.sheet().at(3, 16), "");
    EXPECT_EQ(sheet.sheet().at(4, 16), "");
    // Saved by the user's own save: an emptied card left untouched makes no case.
    cases::SaveCase(*card);
    open("世田谷", 3);
    EXPECT_EQ(card->ImNumber1[96].value(), 0);
    EXPECT_EQ(card->ImText1[104].text(), "");
}

// A card left as it showed its case writes nothing, by each way it is left (the next or previous
// case, closing): a case only looked at keeps what it stores, a text longer than its box whole; a
// key that names no case, answered いいえ (the card emptied for a new one) and left untouched, makes
// no case. What the user typed is saved as the card is left, and 保存 writes the card as it stands.
TEST_F(CardCommandsTest, ACardLeftAsItShowedItsCaseWritesNothing) {
    store("C", 1, "一丁目");
    store("C", 2, "二丁目");
    const int room = card->ImText1[59].maxLength();
    ASSERT_GT(room, 0);
    const std::string whole = std::string(static_cast<std::size_t>(room), 'x') + "（続きの文）";
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 管理名 = 'C' AND 管理番号 = 1 AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 59",
                   {whole});
    }
    dao::releaseIdleConnections();
    const auto before = testing_support::dumpStore(fileFolder());
    auto unchanged = [&](const std::string& step) {
        dao::releaseIdleConnections();
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(fileFolder()))), "") << step;
    };
    open("C", 1);
    cases::StepCase(*card, false);
    cases::StepCase(*card, true);
    EXPECT_EQ(openKey(), (cases::CaseKey{"C", 1}));
    unchanged("stepped through");
    ASSERT_TRUE(card->SaveCurrentCase());
    unchanged("left");
    // Asked for by another spelling of its key, it shows as the file spells it, and is left so.
    for (const char* asked : {"c", "Ｃ", "ｃ"}) {
        cases::LoadTransactionCase(1, asked, 1, "", true);
        EXPECT_EQ(card->ImT1[0].text(), "C") << asked;
        EXPECT_TRUE(card->SaveCurrentCase()) << asked;
        EXPECT_TRUE(cases::SaveShownKey(*card)) << asked;
        unchanged(std::string("asked as ") + asked);
    }

    // A key of no case, its card emptied: left untouched, no case is made.
    card->ImT1[0].setText("D");
    card->ImN1[0].setValue(9);
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->SwitchToTypedKey();
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_TRUE(card->SaveCurrentCase());
    EXPECT_EQ(rows("D", 9), 0);
    unchanged("an emptied card left");

    // Typed into: saved as the card is left.
    card->ImText1[59].setText("九丁目");
    cases::StepCase(*card, true);
    EXPECT_EQ(rows("D", 9), 1);
    open("D", 9);
    EXPECT_EQ(card->ImText1[59].text(), "九丁目");

    // 保存 writes what the card shows, though nothing changed since.
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card->ImT1[0].setText("E");
    card->ImN1[0].setValue(1);
    card->SwitchToTypedKey();
    run("ID_保存");
    EXPECT_EQ(rows("E", 1), 1);
}
