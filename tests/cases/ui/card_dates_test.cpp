// The date boxes of the transaction cards refuse, as they are left, a date that does not exist:
// 令和6年13月 as the general card's 取引時点, the era 「3」 on the large-factory card. The box says
// what it takes, keeps the text for correction, the card's save waits, and nothing of it reaches
// the stored case.
#include <gtest/gtest.h>

#include <string>

#include "card_fixture.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "cases/ui/SO_T02_1.h"
#include "platform/dao/database.h"

namespace {

using GeneralCardDates = CardFileTest<SO_T01_1>;
using FactoryCardDates = CardFileTest<SO_T02_1>;

const char* const kMonths = "この欄に入力できるのは1から12までです。";
const char* const kEras = "この欄に入力できるのは明治、大正、昭和、平成、令和です。";

// A field of the case's 主テーブル row as stored (Null when the row is missing).
dao::Variant storedField(const std::string& file, const std::string& field, const std::string& name, double number) {
    dao::Database db = dao::Database::open(file);
    auto rs = db.openRecordset("SELECT " + field + " FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
    return rs.Eof() ? dao::Variant() : rs[field].value();
}

TEST_F(GeneralCardDates, TheMonth13OfTheTransactionDateIsRefusedAndNeverStored) {
    card->Disp(nullptr);
    startNewCase(ui, *card, "一般", "1");
    card->ImText1[8].focus();
    card->ImText1[8].type("令和");
    card->ImNumber1[2].type("6");
    ui.answerMsgBox(kMonths, forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[3].type("13"));
    EXPECT_NE(card->ImNumber1[3].value(), 13);
    EXPECT_EQ(card->ImNumber1[3].heldText().value_or(""), "13") << "held for correction";
    // Enter and the next case wait, saying it again.
    ui.answerMsgBox(kMonths, forms::vbOK);
    card->ImNumber1[3].pressEnter();
    ui.answerMsgBox(kMonths, forms::vbOK);
    card->ImT1[0].focus();
    EXPECT_TRUE(card->ImNumber1[3].hasFocus());
    card->ImNumber1[3].pressKey(forms::vbKeyEscape);
    EXPECT_TRUE(card->ImNumber1[3].type("12"));
    // 2月30日 neither: said as the date is left.
    EXPECT_TRUE(card->ImNumber1[3].type("2"));
    EXPECT_FALSE(card->ImNumber1[4].type("30"));
    ui.answerMsgBox("この欄に入力できるのは1から29までです。\r\n令和6年2月は29日までです。", forms::vbOK);
    card->ImNumber1[4].pressEnter();
    card->ImNumber1[4].pressKey(forms::vbKeyEscape);
    EXPECT_TRUE(card->ImNumber1[4].type("29"));
    startNewCase(ui, *card, "一般", "2");
    const std::string file = inFile("SO_T01.MDB");
    EXPECT_EQ(storedField(file, "取引年号", "一般", 1).toText(), "令和");
    EXPECT_DOUBLE_EQ(storedField(file, "取引年", "一般", 1).toDouble(), 6);
    EXPECT_DOUBLE_EQ(storedField(file, "取引月", "一般", 1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(storedField(file, "取引日", "一般", 1).toDouble(), 29);
    EXPECT_TRUE(ui.pending().empty());
}

// 取引時点 昭和64年1月8日 (a day of 平成) is refused as the date is left, the era's days said; the
// card works nothing out from it (the time adjustment stays what the boxes held before) and stores
// the day typed once it is put right.
TEST_F(GeneralCardDates, ADayOutsideItsEraIsRefusedAndNothingIsWorkedOutFromIt) {
    core::openFile().PriceTimeYear = 2024;
    cases::caseState().JitenAutoCalc = 1;
    card->Disp(nullptr);
    startNewCase(ui, *card, "一般", "1");
    card->ImNumber1[42].setValue(0.5);
    card->ImText1[8].focus();
    card->ImText1[8].type("昭和");
    EXPECT_TRUE(card->ImNumber1[2].type("64"));
    EXPECT_TRUE(card->ImNumber1[3].type("1"));
    const double before = card->ImNumber1[31].value();
    const char* const showa = "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。";
    EXPECT_FALSE(card->ImNumber1[4].type("8"));
    EXPECT_EQ(card->ImNumber1[4].heldText().value_or(""), "8");
    EXPECT_EQ(card->ImNumber1[31].value(), before) << "nothing is worked out from a day that never was";
    ui.answerMsgBox(showa, forms::vbOK);
    card->ImNumber1[4].pressEnter();
    card->ImNumber1[4].pressKey(forms::vbKeyEscape);
    EXPECT_TRUE(card->ImNumber1[4].type("7"));
    startNewCase(ui, *card, "一般", "2");
    const std::string file = inFile("SO_T01.MDB");
    EXPECT_EQ(storedField(file, "取引年号", "一般", 1).toText(), "昭和");
    EXPECT_DOUBLE_EQ(storedField(file, "取引年", "一般", 1).toDouble(), 64);
    EXPECT_DOUBLE_EQ(storedField(file, "取引日", "一般", 1).toDouble(), 7);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(FactoryCardDates, AnEraOutsideTheListIsRefusedAndNeverStored) {
    card->Disp(nullptr);
    startNewCase(ui, *card, "工場", "1");
    card->ImText1[8].focus();
    EXPECT_TRUE(card->ImText1[8].type("3"));
    ui.answerMsgBox(kEras, forms::vbOK);
    card->ImText1[8].pressEnter();
    EXPECT_TRUE(card->ImText1[8].hasFocus());
    ui.answerMsgBox(kEras, forms::vbOK);
    card->ImT1[0].focus();
    EXPECT_TRUE(card->ImText1[8].hasFocus()) << "the next case waits for the era";
    card->ImText1[8].pressKey(forms::vbKeyEscape);
    EXPECT_EQ(card->ImText1[8].text(), "");
    EXPECT_TRUE(card->ImText1[8].type("令和"));
    card->ImNumber1[2].type("5");
    startNewCase(ui, *card, "工場", "2");
    const std::string file = inFile("SO_T02.MDB");
    EXPECT_EQ(storedField(file, "取引年号", "工場", 1).toText(), "令和");
    EXPECT_DOUBLE_EQ(storedField(file, "取引年", "工場", 1).toDouble(), 5);
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
