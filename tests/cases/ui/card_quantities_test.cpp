// The transaction cards' areas, prices and codes take no figure below 0, as the registry's 地積 and
// its codes do; a rate may be below 0 and takes one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "card_fixture.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T03_1.h"
#include "platform/forms/grid.h"
#include "platform/dao/database.h"
#include "support/store_dump.h"

namespace {

// The card's boxes by what they hold: 規模, 建物延床面積, 土地, 土地単価, 建物, その他, 総額, 県ｺｰﾄﾞ and
// 市区町村ｺｰﾄﾞ; 時点修正, a rate.
// The distances: 道路距離 to the bus stop or the station (-1: the card has none) and 都心への距離
// (ＩＣからの距離 on the golf-course card), whose unit is a box of its own.
struct CardBoxesHeld {
    int other, prefecture, municipality, roadDistance, cityDistance;
};
template <class Card>
CardBoxesHeld held();
template <>
CardBoxesHeld held<SO_T01_1>() { return {1, 64, 65, 44, 18}; }
template <>
CardBoxesHeld held<SO_T02_1>() { return {74, 71, 72, 47, 18}; }
template <>
CardBoxesHeld held<SO_T03_1>() { return {11, 60, 61, -1, 18}; }

template <class Card>
class CardQuantities : public CardFileTest<Card> {};
using Cards = ::testing::Types<SO_T01_1, SO_T02_1, SO_T03_1>;
TYPED_TEST_SUITE(CardQuantities, Cards);

}  // namespace

// 規模 typed −5 (the case, here as a user types it once 200 stands there) is refused: the
// box says what it takes and keeps 200, and the case is saved with 200, not −5.
TYPED_TEST(CardQuantities, AnAreaAPriceOrACodeTakesNoFigureBelowZero) {
    auto* card = this->card;
    auto& ui = this->ui;
    startNewCase(ui, *card, "負", "1");
    const CardBoxesHeld b = held<TypeParam>();
    const struct {
        const char* what;
        int box;
        bool belowZero;  // a figure below 0 is taken
    } rows[] = {
        {"規模", 10, false},     {"建物延床面積", 28, false}, {"土地", 6, false},
        {"土地単価", 7, false},  {"建物", 8, false},          {"その他", b.other, false},
        {"総額", 5, false},      {"県ｺｰﾄﾞ", b.prefecture, false}, {"市区町村ｺｰﾄﾞ", b.municipality, false},
        {"道路距離", b.roadDistance, false}, {"都心への距離", b.cityDistance, false}, {"間口", 26, false},
        {"奥行", 27, false},     {"標高", card->name() == "SO_T01_1" ? 71 : card->name() == "SO_T02_1" ? 73 : 62, true},
        {"時点修正", 31, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.box < 0) continue;
        forms::NumberBox& box = card->ImNumber1[row.box];
        if (box.locked()) continue;  // worked out by the card
        ASSERT_TRUE(box.type("2"));
        box.pressEnter();
        ui.clearMessages();
        if (!row.belowZero) ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
        EXPECT_EQ(box.type("-5"), row.belowZero);
        EXPECT_DOUBLE_EQ(box.value(), row.belowZero ? -5 : 2);
        if (!row.belowZero) {
            EXPECT_EQ(ui.messages().size(), 1u);
            box.pressKey(forms::vbKeyEscape);
        }
    }
    // The allocation sheet's cells alike: its 地積 and its amounts take nothing below 0, a rate does.
    const forms::Grid& sheet = card->allocationSheet()->vaSpread1[0];
    for (const auto& [row, taken] : {std::pair{2, false}, std::pair{3, false}, std::pair{12, false}, std::pair{14, true}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet.typedTextProblem(3, row, "-5").empty(), taken);
    }
    // 規模 as stored: what the box kept.
    card->ImNumber1[10].type("200");
    card->ImNumber1[10].pressEnter();
    ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[10].type("-5"));
    card->ImNumber1[10].pressKey(forms::vbKeyEscape);
    ASSERT_TRUE(card->SaveCurrentCase());
    const std::string kind = card->name() == "SO_T01_1" ? "SO_T01" : card->name() == "SO_T02_1" ? "SO_T02" : "SO_T03";
    auto db = dao::Database::open(this->inFile(kind + ".MDB"));
    auto rs = db.openRecordset("SELECT 土地規模 FROM 主テーブル WHERE 管理名 = '負' AND 管理番号 = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs["土地規模"].value().toDouble(), 200);
    EXPECT_EQ(card->allocationSheet()->sheet().at(3, 2), "200.00");
}

// A case an older program stored with an area and an amount below 0 (規模 −5, その他 −3): the card
// shows them as stored, the save of the card as it showed them stores them unchanged, and only what
// is typed over them is held to 0 and up.
TYPED_TEST(CardQuantities, FiguresStoredBelowZeroShowAndStayAsStored) {
    auto* card = this->card;
    auto& ui = this->ui;
    const CardBoxesHeld b = held<TypeParam>();
    startNewCase(ui, *card, "旧", "1");
    // What the older program stored: put by code, as a load puts it.
    card->ImNumber1[10].setValue(-5);
    card->ImNumber1[b.other].setValue(-3);
    ASSERT_TRUE(card->SaveCurrentCase());
    const std::string store = card->name().substr(0, 6) + ".MDB";
    dao::releaseIdleConnections();
    const auto before = testing_support::dumpStore(this->fileFolder());
    cases::LoadTransactionCase(card->name()[5] - '0', "旧", 1, "", true);
    EXPECT_DOUBLE_EQ(card->ImNumber1[10].value(), -5);
    EXPECT_EQ(card->ImNumber1[10].text(), "-5.00");
    EXPECT_DOUBLE_EQ(card->ImNumber1[b.other].value(), -3);
    ASSERT_TRUE(card->SaveCurrentCase());
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(this->fileFolder()))), "");
    {
        auto db = dao::Database::open(this->inFile(store));
        auto rs = db.openRecordset("SELECT 土地規模 FROM 主テーブル WHERE 管理名 = '旧' AND 管理番号 = 1");
        ASSERT_FALSE(rs.Eof());
        EXPECT_DOUBLE_EQ(rs["土地規模"].value().toDouble(), -5);
    }
    // Typed over, the box takes no figure below 0 and keeps the stored one.
    ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
    EXPECT_FALSE(card->ImNumber1[10].type("-6"));
    card->ImNumber1[10].pressKey(forms::vbKeyEscape);
    EXPECT_DOUBLE_EQ(card->ImNumber1[10].value(), -5);
}
