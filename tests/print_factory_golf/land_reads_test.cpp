// A land's pages printed with its reads held once for all of them (as a run prints them) are the pages
// printed one by one; what a land read is read anew for the next; several cards read at once are the
// cards read one at a time.
#include <gtest/gtest.h>

#include "output/mdu_output.h"
#include "print/series/case_cards.h"
#include "print_factory_golf/report_data.h"
#include "support_print/layout_guard.h"

namespace {

using fg_testing::ReportData;

class LandReads : public ReportData {
protected:
    // Every page here comes from the page routines themselves, not from the screen's print.
    layout_guard::PrintRoutineAlone routinesAlone;
    void SetUp() override {
        ReportData::SetUp();
        setting(38, 1);
        factoryLandA();
    }

    // The cover, the summary and the sales comparison of the land, in a run's order.
    std::vector<FilledPage> printLand(SO_PRN_03& s, bool held) {
        filled.clear();
        if (held) s.BeginLandReads("大工場-A");
        s.PRN_F_1_1("大工場-A", 0, true);
        s.PRN_F_1_2("大工場-A", 0, true);
        s.PRN_F_2_1("大工場-A", 0, true);
        s.PRN_F_4_1("大工場-A", 0, true);
        if (held) s.EndLandReads();
        return filled;
    }
};

TEST_F(LandReads, PagesAreTheSameWithTheLandsReadsHeld) {
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    const auto alone = printLand(s, false);
    const auto held = printLand(s, true);
    ASSERT_EQ(alone.size(), 4u);
    ASSERT_EQ(held.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(held[i].texts, alone[i].texts) << "page " << i + 1;
    // The cover's figures, the breakdown of the individual factors and the cards' items are there.
    EXPECT_FALSE(held[0].texts.at("標準価格").empty());
    EXPECT_FALSE(held[0].texts.at("鑑定評価額").empty());
    EXPECT_FALSE(held[1].texts.at("個性率文章").empty());
    for (const char* item : {"形状1", "形状5", "交通施設3", "地域-街路2"}) EXPECT_FALSE(held[2].texts.at(item).empty()) << item;
}

TEST_F(LandReads, WhatALandReadIsReadAnewForTheNext) {
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    printLand(s, true);
    const std::string era = filled[2].texts.count("取引和暦1") ? filled[2].texts.at("取引和暦1") : "";
    EXPECT_FALSE(era.empty());
    const std::string price = filled[0].texts.at("標準価格");
    // Between two lands of a run: the era setting is turned off and the standard price changes.
    setting(38, 0);
    store::PageValues reconciliation;
    reconciliation.numbers[{1, 1}] = 12345;
    save("SO_20", "大工場-A", reconciliation);
    printLand(s, true);
    EXPECT_EQ(filled[2].texts.count("取引和暦1") ? filled[2].texts.at("取引和暦1") : "", "");
    EXPECT_EQ(filled[0].texts.at("標準価格"), "12,345");
    EXPECT_NE(price, "12,345");
}

TEST_F(LandReads, CardsReadTogetherAreTheCardsReadOneByOne) {
    print::CaseCardReader cards("SO_T02.MDB", "SO_T02_1");
    ASSERT_TRUE(cards.isOpen());
    // Cases with cards, one asked twice, one without a card, one with another case's name.
    const std::vector<std::pair<std::string, double>> keys{{"T1", 1}, {"T3", 3}, {"T1", 1}, {"無い", 9}, {"T2", 5}, {"T5", 5}};
    const auto together = cards.readAll(keys);
    ASSERT_EQ(together.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto one = cards.read(keys[i].first, keys[i].second);
        EXPECT_EQ(together[i].found, one.found) << i;
        EXPECT_EQ(together[i].numbers, one.numbers) << i;
        EXPECT_EQ(together[i].texts, one.texts) << i;
        EXPECT_EQ(together[i].fields.size(), one.fields.size()) << i;
        for (const char* f : {"事例名", "事例番号", "管理名"}) EXPECT_EQ(together[i].field(f), one.field(f)) << i << f;
    }
    EXPECT_TRUE(together[0].found);
    EXPECT_FALSE(together[0].texts.empty());
    EXPECT_FALSE(together[3].found);
    EXPECT_FALSE(together[4].found);
    EXPECT_TRUE(cards.readAll({}).empty());
}

}  // namespace
