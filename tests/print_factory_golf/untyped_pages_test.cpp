// What nobody typed prints as nobody typed it: the large-factory and golf-course reports of lands
// nobody typed into print the same boxes, bring the same check lines and answer the check sheet the
// same before and after every page of their series was opened and left without a key typed.
#include <gtest/gtest.h>

#include "print/checks/page_status.h"
#include "print_factory_golf/fixture.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "support_print/untyped_pages.h"

namespace {

class UntypedSeriesPages : public fg_testing::FactoryGolfFixture {
protected:
    void SetUp() override {
        FactoryGolfFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
    }
    template <class Screen>
    untyped_pages::Picture picture(const char* window, const std::vector<std::string>& lands, const untyped_pages::Answers& answers) {
        return untyped_pages::picture(open<Screen>(window), ui, lands, answers);
    }
};

// Two large-factory lands registered with their registry's values and nothing else, one valued by
// appraisal and one by survey report, so that every page of the series takes one of them; printed,
// every page opened and left, printed again, and again after a restart and a second round.
TEST_F(UntypedSeriesPages, EveryLargeFactoryPageOpenedAndLeftLeavesTheReportAsNeverOpened) {
    addLand(1, "大工場-1", 4, 1);
    addLand(2, "大工場-2", 4, 2);
    const std::vector<std::string> lands{"大工場-1", "大工場-2"};
    const auto answers = [](const std::string& land) {
        SO_KEISAN::SetPageStatusDaikibo(land);
        return SO_KEISAN::PageStatusDaikibo;
    };
    for (const auto& land : lands) untyped_pages::fillRegistry(land, 250000);
    untyped_pages::expectOpenedAndLeftChangesNothing(SOU_SOUZO::LargeFactorySheetSeries(), ui, folder(), lands,
                                                     [&] { return picture<SO_PRN_03>("SO_PRN_03", lands, answers); });
}

// A golf-course land and a prospective residential land of the golf series, each with its registry's
// values (the golf page 4 shows the registry's area in a box of its own as it shows a land).
TEST_F(UntypedSeriesPages, EveryGolfPageOpenedAndLeftLeavesTheReportAsNeverOpened) {
    addLand(1, "ゴルフ-1", 6, 0);
    addLand(2, "見込地-1", 5, 0);
    const std::vector<std::string> lands{"ゴルフ-1", "見込地-1"};
    const auto answers = [](const std::string& land) {
        SO_KEISAN::SetPageStatusGolf(land);
        return SO_KEISAN::PageStatusGolf;
    };
    untyped_pages::fillRegistry("ゴルフ-1", 1052300);
    untyped_pages::fillRegistry("見込地-1", 35000);
    untyped_pages::expectOpenedAndLeftChangesNothing(SOU_SOUZO::GolfSheetSeries(), ui, folder(), lands,
                                                     [&] { return picture<SO_PRN_05>("SO_PRN_05", lands, answers); });
}

// Every page of both series, its row stored by a visit, takes a 0 typed into each of its boxes as 0.
TEST_F(UntypedSeriesPages, EveryBoxOfEveryPageStoresA0TypedAfterAVisit) {
    addLand(1, "大工場-1", 4, 1);
    addLand(2, "大工場-2", 4, 2);
    addLand(3, "ゴルフ-1", 6, 0);
    for (const SOU_SOUZO::SheetSeries* series : {&SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()}) {
        std::vector<std::string> said;
        untyped_pages::visitEveryPage(*series, ui, said);
        EXPECT_EQ(untyped_pages::typedZerosLeftEmpty(*series, ui), std::vector<std::string>{});
    }
}

// A figure typed as the only entry of a land's row (0, 0.0 or 100), into each figure box of every page
// of both series after every page was opened and left: the row holds it as an entry, it is stored and
// shown again as typed, and the report prints the page where it was typed (its check does not say the
// page holds nothing for the land).
TEST_F(UntypedSeriesPages, AFigureTypedAsARowsOnlyEntryIsAnEntry) {
    std::vector<std::string> lands;
    const std::tuple<const char*, int, int> kinds[] = {{"大工場", 4, 1}, {"大工場", 4, 2}, {"ゴルフ", 6, 0}, {"見込地", 5, 0}};
    for (const auto& [name, kind, leasehold] : kinds)
        for (int i = 1; i <= 50; ++i) {
            lands.push_back(std::string(name) + std::to_string(leasehold) + "-" + std::to_string(i));
            addLand(double(lands.size()), lands.back(), kind, leasehold);
        }
    const std::vector<std::string> factoryLands(lands.begin(), lands.begin() + 100), golfLands(lands.begin() + 100, lands.end());
    const auto printed = [&](const SOU_SOUZO::SheetSeries* series) {
        if (series == &SOU_SOUZO::LargeFactorySheetSeries())
            return picture<SO_PRN_03>("SO_PRN_03", factoryLands, [](const std::string& land) {
                SO_KEISAN::SetPageStatusDaikibo(land);
                return SO_KEISAN::PageStatusDaikibo;
            });
        return picture<SO_PRN_05>("SO_PRN_05", golfLands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusGolf(land);
            return SO_KEISAN::PageStatusGolf;
        });
    };
    for (const SOU_SOUZO::SheetSeries* series : {&SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()}) {
        std::vector<std::string> said;
        untyped_pages::visitEveryPage(*series, ui, said);
        for (const char* typed : {"0", "0.0", "100"}) {
            SCOPED_TRACE(typed);
            std::vector<untyped_pages::TypedAlone> alone;
            untyped_pages::typeEachBoxAlone(*series, ui, typed, alone);
            alone = untyped_pages::keptBoxes(alone);
            EXPECT_GT(alone.size(), 50u);
            EXPECT_EQ(untyped_pages::typedAloneMisread(ui, alone), std::vector<std::string>{});
            EXPECT_EQ(untyped_pages::typedAloneNamedMissing(*series, printed(series), alone), std::vector<std::string>{});
        }
    }
}

// A page with something typed on it prints what nobody typed there blank and names it, in both
// series: the appraised value of a decision page with its reasons typed and no standard price (its
// individual factors, with no line of the breakdown, are those of no individual difference: 0.0), the
// half-year rate not typed beside one typed 0.0 (which prints, and answers item 13),
// a leasehold ratio worked out of a price nobody entered, and one nobody typed, on their pages and on
// the leasehold cover alike (a ratio typed 0 beside the grounds prints 0 on both as typed, is named
// nowhere and answers item 24 ある); the cover's area nobody entered prints its unit alone, and is
// named.
TEST_F(UntypedSeriesPages, WhatNobodyTypedOnAPageWithEntriesPrintsBlankAndIsNamed) {
    using untyped_pages::Blank;
    struct Case {
        const char* land;
        int kind, leasehold;
        const char* page;
        const char* box;
        int index;
        const char* typed;
        std::vector<Blank> blanks;
        std::vector<std::string> printed;  // "<template> <item>=<text>"
        int item13 = 0;                    // the check sheet's answer to item 13, where it is asked
        untyped_pages::Typing then{};  // typed on the page afterwards
        std::vector<Blank> zeros{};  // typed 0: printed 0, named nowhere
    };
    const auto factors = [](const std::string& form) {
        std::vector<std::string> out;
        for (const char* f : {"個性街路", "個性交通", "個性環境", "個性画地", "個性行政", "個性その他", "個性率"})
            out.push_back(form + " " + f + "=0.0");
        return out;
    };
    const auto value = [](const char* form) {
        return std::vector<Blank>{{form, "鑑定評価額", "鑑定評価額"}, {form, "鑑定単価", "鑑定単価"}};
    };
    const Case cases[] = {
        {"大工場-1", 4, 1, "SO_22", "ImText1", 6, "標準価格に個性率を乗じて決定した。", value("F-1-2"), factors("F-1-2")},
        {"大工場-2", 4, 1, "SO_22", "ImNumber1", 25, "0", {{"F-1-2", "地価変動下期", "地価変動下期"}}, {"F-1-2 地価変動上期=0.0"},
         SO_KEISAN::kPageStatusYes},
        {"大工場-3", 4, 1, "SO_31", "ImText1", 1, "借地権の鑑定評価額を決定した。",
         {{"F-4-3", "鑑定評価額", "鑑定評価額"}, {"F-4-3", "鑑定評価額-借地権割合", "鑑定評価額・借地権割合"}}, {}},
        {"大工場-4", 4, 1, "SO_30", "ImText1", 1, "借地権の標準価格を査定した。",
         {{"F-4-3", "標準価格", "標準価格"}, {"F-4-3", "標準価格-借地権割合", "標準価格・借地権割合"},
          {"F-4-1", "借地権割合-鑑定評価", "借地権割合・鑑定評価"}},
         {}},
        {"大工場-5", 4, 2, "SO_25", "ImText1", 1, "借地権価格の査定根拠。",
         {{"F-4-5", "借地権割合", "借地権割合"}, {"F-4-1", "借地権割合-調査報告", "借地権割合・調査報告"}}, {}},
        {"大工場-6", 4, 2, "SO_25", "ImText1", 1, "借地権価格の査定根拠。", {}, {}, 0, {"ImNumber1", 2, "0"},
         {{"F-4-5", "借地権割合", "借地権割合"}, {"F-4-1", "借地権割合-調査報告", "借地権割合・調査報告"}}},
        {"ゴルフ-1", 6, 0, "SO_38", "ImText1", 6, "標準価格に個性率を乗じて決定した。", value("G-1-2"), factors("G-1-2")},
        {"ゴルフ-2", 6, 0, "SO_38", "ImNumber1", 25, "0", {{"G-1-2", "地価変動下期", "地価変動下期"}}, {"G-1-2 地価変動上期=0.0"},
         SO_KEISAN::kPageStatusYes},
    };
    std::vector<std::string> factoryLands, golfLands;
    for (const Case& c : cases) {
        auto& lands = c.kind == 4 ? factoryLands : golfLands;
        addLand(double(factoryLands.size() + golfLands.size() + 1), c.land, c.kind, c.leasehold);
        lands.emplace_back(c.land);
    }
    for (const Case& c : cases) {
        untyped_pages::typeOnPage(ui, c.page, c.land, c.box, c.index, c.typed);
        if (c.then.box) untyped_pages::typeOnPage(ui, c.page, c.land, c.then.box, c.then.index, c.then.typed);
    }
    const auto factory = picture<SO_PRN_03>("SO_PRN_03", factoryLands, [](const std::string& land) {
        SO_KEISAN::SetPageStatusDaikibo(land);
        return SO_KEISAN::PageStatusDaikibo;
    });
    const auto golf = picture<SO_PRN_05>("SO_PRN_05", golfLands, [](const std::string& land) {
        SO_KEISAN::SetPageStatusGolf(land);
        return SO_KEISAN::PageStatusGolf;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.land) + " " + c.page + " " + c.typed);
        const auto& p = c.kind == 4 ? factory : golf;
        untyped_pages::expectLand(p, c.land, c.blanks, c.printed, c.item13);
        for (const Blank& z : c.zeros) untyped_pages::expectTypedZero(p, c.land, z);
        if (!c.zeros.empty()) EXPECT_NE(std::find(p.answers.begin(), p.answers.end(), std::string(c.land) + " 24=1"), p.answers.end());
        if (c.kind == 4) untyped_pages::expectUnitAloneNamed(p, c.land, "F-4-1", "地積", "㎡");
    }
}

}  // namespace
