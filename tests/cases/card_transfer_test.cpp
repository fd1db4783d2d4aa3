// The generic transfer of a card form's controls to the value tables of a case and back.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/card_transfer.h"
#include "cases/transaction_databases.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/headless.h"
#include "store/transaction.h"
#include "test_cards.h"

namespace {

class CardTransferTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        db = dao::Database::open(inFile("SO_T01.MDB"));
    }

    // As the case stores call it: inside the case's one transaction.
    void put(forms::Form& f, const std::string& name = "A", double number = 1) {
        store::Transaction t(db);
        PutFormControls(db, f, name, number);
        t.commit();
    }
    std::string get(forms::Form& f, const std::string& name = "A", double number = 1, std::string override = {}) {
        Sou_jirei::GetFormControls(db, f, name, number, override);
        return override;
    }

    dao::Variant value(const char* table, double control, const char* form = "SO_T01_1") {
        auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                       " WHERE 管理名 = 'A' AND 管理番号 = 1 AND フォーム名 = ? AND コントロール番号 = ?",
                                   {form, control});
        return rs.Eof() ? dao::Variant() : rs[0].value();
    }
    long long count(const std::string& sql) { return db.openRecordset(sql)[0].toLong(); }

    forms::HeadlessUi ui;
    GeneralCardForm& card = ui.load<GeneralCardForm>();
    dao::Database db;
};

TEST_F(CardTransferTest, ControlsMapToTheirRows) {
    card.ImNumber1[5].setValue(1234.5);
    card.ImNumber1[6].clear();  // an empty box writes Null
    card.ImText1[2].setText("東京都新宿区");
    card.ImText1[50].setText(std::string(150, 'x'));  // a long box keeps its text as a memo
    card.SSCheck1[0].setValue(1);
    card.Check1[0].setValue(1);
    card.Option1[1].setValue(true);
    auto& g = card.vaSpread1[0];
    g.SetText(1, 2, "街路");
    g.SetText(2, 2, "12.5");
    g.SetText(3, 2, "-3");
    g.SetText(4, 2, "1");
    g.SetText(5, 2, "見出し");
    card.Spd.SetText(1, 1, "一覧");
    card.vaSpread2.SetText(1, 1, "条件");
    card.ImTxtKanriNo.setText("A");
    card.ImT1[0].setText("A");
    put(card);

    EXPECT_EQ(value("実数テーブル", 5).toDouble(), 1234.5);
    EXPECT_TRUE(value("実数テーブル", 6).isNull());
    EXPECT_EQ(value("文字テーブル", 2).toText(), "東京都新宿区");
    EXPECT_EQ(value("メモテーブル", 50).toText(), std::string(150, 'x'));
    EXPECT_TRUE(value("文字テーブル", 50).isEmpty());
    EXPECT_EQ(value("実数テーブル", 200).toDouble(), 1);
    EXPECT_EQ(value("実数テーブル", 300).toDouble(), 0);
    EXPECT_EQ(value("実数テーブル", 301).toDouble(), 1);
    EXPECT_EQ(value("実数テーブル", 302).toDouble(), 0);
    // Rows of every stored control: 98 numbers, 1 check, 3 options; 101 short and 2 long texts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 実数テーブル"), 98 + 1 + 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 文字テーブル"), 101);
    EXPECT_EQ(count("SELECT COUNT(*) FROM メモテーブル"), 2);
    // Grid: edit cells as texts, float, number and check cells as numbers, static cells not at all.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SS文字テーブル"), GeneralCardForm::kRows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SS実数テーブル"), 3 * GeneralCardForm::kRows);
    auto cell = [&](const char* table, int row, int col) {
        auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 行番号 = ? AND 列番号 = ?",
                                   {row, col});
        return rs.Eof() ? dao::Variant() : rs[0].value();
    };
    EXPECT_EQ(cell("SS文字テーブル", 2, 1).toText(), "街路");
    EXPECT_EQ(cell("SS文字テーブル", 1, 1).toText(), "");  // an empty edit cell keeps a row
    EXPECT_EQ(cell("SS実数テーブル", 2, 2).toDouble(), 12.5);
    EXPECT_EQ(cell("SS実数テーブル", 2, 3).toDouble(), -3);
    EXPECT_EQ(cell("SS実数テーブル", 2, 4).toDouble(), 1);
    EXPECT_EQ(cell("SS実数テーブル", 1, 4).toDouble(), 0);
    // Keys, the standard check box, search boxes and the two list grids are not the case's values.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 文字テーブル WHERE 値 IN ('A', '一覧', '条件')"), 0);

    forms::Form small("SO_T01_1");
    forms::ControlArray<forms::CheckBox> standard{small, "Check1"};
    standard.add(3).setValue(1);
    forms::ControlArray<forms::CheckBox> threeD{small, "SSCheck9"};
    threeD.add(4).setThreeD(true);
    put(small, "A", 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 実数テーブル WHERE 管理番号 = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 実数テーブル WHERE 管理番号 = 2 AND コントロール番号 = 204"), 1);
}

TEST_F(CardTransferTest, SavingAgainEditsRowsInPlace) {
    card.SSCheck1[0].setValue(1);
    card.ImText1[3].setText("宅地");
    put(card);
    const long long rows = count("SELECT COUNT(*) FROM 実数テーブル");
    card.SSCheck1[0].setValue(0);
    card.ImText1[3].setText("");
    put(card);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 実数テーブル"), rows);
    EXPECT_EQ(value("実数テーブル", 200).toDouble(), 0);
    EXPECT_EQ(value("文字テーブル", 3).toText(), "");

    GeneralCardForm& other = ui.load<GeneralCardForm>();
    other.SSCheck1[0].setValue(1);
    get(other);
    EXPECT_EQ(other.SSCheck1[0].value(), 0);
}

TEST_F(CardTransferTest, LoadFillsWhatWasSavedAndLeavesTheRest) {
    card.ImNumber1[7].setValue(50000);
    card.ImText1[104].setText("備考");
    card.Option1[2].setValue(true);
    card.vaSpread1[0].SetText(2, 3, "12.5");
    card.vaSpread1[0].SetText(2, 4, "0");
    card.vaSpread1[0].SetText(1, 5, "その他");
    put(card);
    // A row of a control the form no longer has stays harmless; a control without a row keeps its value.
    db.execute("DELETE FROM 実数テーブル WHERE コントロール番号 = 97");
    db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, 'SO_T01_1', 150, 9)");

    GeneralCardForm& other = ui.load<GeneralCardForm>();
    other.ImNumber1[97].setValue(42);
    other.Option1[0].setValue(true);
    const std::string used = get(other);
    EXPECT_EQ(used, "SO_T01_1");  // the empty override names the form
    EXPECT_EQ(other.ImNumber1[7].value(), 50000);
    EXPECT_EQ(other.ImNumber1[97].value(), 42);
    EXPECT_EQ(other.ImText1[104].text(), "備考");
    EXPECT_FALSE(other.Option1[0].value());
    EXPECT_TRUE(other.Option1[2].value());
    EXPECT_EQ(other.vaSpread1[0].GetText(2, 3), "12.50");  // 12.500 in the cell's own format
    EXPECT_EQ(other.vaSpread1[0].GetText(2, 4), "");       // 0 comes back empty
    EXPECT_EQ(other.vaSpread1[0].GetText(1, 5), "その他");

    // Another case, or another form's rows, fill nothing.
    GeneralCardForm& third = ui.load<GeneralCardForm>();
    get(third, "A", 2);
    EXPECT_EQ(third.ImNumber1[7].value(), 0);
    SupplementForm& supplement = ui.load<SupplementForm>();
    get(supplement);
    EXPECT_EQ(supplement.ImNumber1[7].value(), 0);
}

TEST_F(CardTransferTest, OverrideReadsAnotherFormsRows) {
    SupplementForm& general = ui.load<SupplementForm>("SO_T01_2");
    general.ImNumber1[12].setValue(3.5);
    general.ImText1[20].setText("地代");
    put(general);
    SupplementForm& large = ui.load<SupplementForm>("SO_T02_2");
    EXPECT_EQ(get(large, "A", 1, "SO_T01_2"), "SO_T01_2");
    EXPECT_EQ(large.ImNumber1[12].value(), 3.5);
    EXPECT_EQ(large.ImText1[20].text(), "地代");
}

TEST_F(CardTransferTest, BoxWithoutLimitMovesBetweenShortAndLongTables) {
    card.ImText1[4].setMaxLength(0);
    card.ImText1[4].setText(std::string(101, 'y'));
    put(card);
    EXPECT_TRUE(value("文字テーブル", 4).isEmpty());
    EXPECT_EQ(value("メモテーブル", 4).toText(), std::string(101, 'y'));
    card.ImText1[4].setText("短い");
    put(card);
    EXPECT_EQ(value("文字テーブル", 4).toText(), "短い");
    EXPECT_TRUE(value("メモテーブル", 4).isEmpty());

    GeneralCardForm& other = ui.load<GeneralCardForm>();
    other.ImText1[4].setMaxLength(0);
    get(other);
    EXPECT_EQ(other.ImText1[4].text(), "短い");
}

TEST_F(CardTransferTest, AFailingControlStopsTheWalk) {
    // A grid text beyond the 100 characters of SS文字テーブル cannot be stored.
    card.vaSpread1[0].SetText(1, 3, std::string(101, 'z'));
    try {
        put(card);
        FAIL() << "the long grid text was taken";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::err::FieldTooSmall);
    }
}

TEST_F(CardTransferTest, ReadingSurvivesMissingTables) {
    card.ImNumber1[3].setValue(4);
    card.ImText1[3].setText("商業地");
    put(card);
    {
        dao::LettingGo go;  // the file without them, as the test makes it
        db.dropTable("文字テーブル");
        db.dropTable("SS文字テーブル");
    }
    GeneralCardForm& other = ui.load<GeneralCardForm>();
    other.ImText1[3].setText("元のまま");
    get(other);
    EXPECT_EQ(other.ImNumber1[3].value(), 4);
    EXPECT_EQ(other.ImText1[3].text(), "元のまま");
}

}  // namespace
