// The published points page 5 lists and copies, read from the card databases of the open file.
#include <filesystem>

#include "sheet_fixture.h"
#include "sheets/published_points.h"

namespace {

using namespace sheets;

// These tests check how a slot and a land kind select a pick kind, and how that kind's card
// database is then read, as a list or as one point. Each outcome has its own status, so a missing
// database, an empty one and one without a matching point stay distinct. The tests build their
// card data step by step, so the order of the calls matters.
class PublishedPointsTest : public SheetTest {};

// The first argument chooses between public and benchmark points, the second is the land kind.
// Kinds 1 and 2 share card 1, 3 takes card 2, 4 takes card 3, and 5 and 6 share card 4; kinds 0
// and 7 give -1.
TEST_F(PublishedPointsTest, PickKindsOfSlotsAndLandKinds) {
    EXPECT_EQ(PickKindFor(0, 1), kPickPublicK01);
    EXPECT_EQ(PickKindFor(0, 2), kPickPublicK01);
    EXPECT_EQ(PickKindFor(0, 3), kPickPublicK02);
    EXPECT_EQ(PickKindFor(1, 2), kPickBenchmarkK01);
    EXPECT_EQ(PickKindFor(1, 3), kPickBenchmarkK02);
    EXPECT_EQ(PickKindFor(0, 0), -1);
    EXPECT_EQ(PickKindFor(1, 4), kPickBenchmarkK03);  // large factory land: the SO_K03 cards
    EXPECT_EQ(PickKindCard(kPickBenchmarkK03), 3);
    EXPECT_EQ(PickKindFor(0, 5), kPickPublicK04);     // golf lands, 宅地見込地 and ゴルフ場: the SO_K04 cards
    EXPECT_EQ(PickKindFor(1, 6), kPickBenchmarkK04);
    EXPECT_EQ(PickKindCard(kPickBenchmarkK04), 4);
    EXPECT_EQ(PickKindFor(0, 7), -1);
    EXPECT_EQ(PickKindCard(kPickBenchmarkK02), 2);
    EXPECT_EQ(PickKindLandClass(kPickBenchmarkK02), 2);
    EXPECT_EQ(PickKindLandClass(kPickBenchmarkK04), 2);
    // A number that is no pick kind gives land class 0, which matches neither class 1 nor class 2.
    EXPECT_EQ(PickKindLandClass(8), 0);
}

TEST_F(PublishedPointsTest, ListStatusesAndRowsOfOneClass) {
    EXPECT_EQ(ReadPublishedPoints(1, 1).status, PublishedListStatus::NoDatabase);

    // Creating the database without a point moves the status from NoDatabase to Empty.
    Sou_jirei::CreateK01Database(inFile("SO_K01.MDB"));
    EXPECT_EQ(ReadPublishedPoints(1, 1).status, PublishedListStatus::Empty);

    addPoint(1, {.caseName = "基準", .caseNumber = 3, .landClass = 2, .label = "世田谷", .number = 5, .price = 410000});
    // Only 基準地 points: a 公示地 list has nothing to show.
    EXPECT_EQ(ReadPublishedPoints(1, 1).status, PublishedListStatus::NoneOfClass);

    addPoint(1, {.caseName = "公示", .caseNumber = 12, .landClass = 1, .label = "目黒", .number = 7, .number2 = 2,
                 .price = 520000});
    // Number 2 is added after number 12 yet must be listed first, so neither insertion order nor a
    // comparison as text, where "12" precedes "2", would pass.
    addPoint(1, {.caseName = "公示", .caseNumber = 2, .landClass = 1, .label = "港", .number = 1, .price = 900000});
    PublishedPointList list = ReadPublishedPoints(1, 1);
    ASSERT_EQ(list.status, PublishedListStatus::Listed);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].caseNumber, 2);   // index order: 管理名, then 管理番号
    EXPECT_EQ(list.rows[1].label, "目黒");
    EXPECT_EQ(list.rows[1].number2, 2);
    EXPECT_EQ(list.rows[1].price, 520000);
    // Points in card 1 do not count for card 2, whose database does not exist yet.
    EXPECT_EQ(ReadPublishedPoints(2, 1).status, PublishedListStatus::NoDatabase);
}

TEST_F(PublishedPointsTest, OnePointWithItsCardDate) {
    EXPECT_EQ(ReadPublishedPoint(kPickPublicK02, "X", 1).lookup, PointLookup::NoDatabase);
    addPoint(2, {.caseName = "工業", .caseNumber = 4, .landClass = 1, .label = "大田", .number = 9, .number2 = 1,
                 .price = 300000, .timeTotal = 102.0, .standardTotal = 98.0, .timeItem1 = "変動率",
                 .timeRate1 = 2.0, .standardItem1 = "形状", .standardRate1 = -2.0, .era = "令和", .year = 6,
                 .month = 1});
    PublishedPointRead read = ReadPublishedPoint(kPickPublicK02, "工業", 4);
    // The assertion ends the test here unless the point was found, since the optional fields are
    // dereferenced below.
    ASSERT_EQ(read.lookup, PointLookup::Found);
    const PublishedPoint& p = read.point;
    EXPECT_EQ(p.label, "大田");
    EXPECT_EQ(*p.number, 9);
    EXPECT_EQ(*p.price, 300000);
    EXPECT_EQ(*p.timeTotal, 102.0);
    EXPECT_EQ(p.timeItems[0], "変動率");
    EXPECT_EQ(*p.standardRates[0], -2.0);
    EXPECT_FALSE(p.timeRates[1].has_value());   // an empty card field stays empty
    EXPECT_EQ(p.priceEra, "令和");              // SO_K02_1 text 60, numbers 33 and 34
    EXPECT_EQ(p.priceYear, 6);
    EXPECT_EQ(p.priceMonth, 1);
    // The database and the name match but number 5 is not stored, hence NotFound; pick kind 9 has
    // no card database at all, hence NoDatabase.
    EXPECT_EQ(ReadPublishedPoint(kPickPublicK02, "工業", 5).lookup, PointLookup::NotFound);
    EXPECT_EQ(ReadPublishedPoint(9, "工業", 4).lookup, PointLookup::NoDatabase);
}

}  // namespace
