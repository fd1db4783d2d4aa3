// What nobody typed prints as nobody typed it: the general report of lands nobody typed into prints
// the same boxes, brings the same check lines and answers the check sheet the same before and after
// every page of the series was opened and left without a key typed, and what a page stores as it is
// left says nothing typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>

#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/forms/controls.h"
#include "platform/report/preview.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/general_sheets.h"
#include "sheets/page_fixture.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "sheets/survey/survey_sheets.h"
#include "general_print_fixture.h"
#include "support_print/untyped_pages.h"

namespace fs = std::filesystem;

namespace {

class UntypedGeneralPages : public general_print_testing::GeneralPrintFixture {};

// Residential lands (one valued by appraisal, one by survey report, so that every page of the series
// takes one of them), a commercial and an industrial land, each with its registry's values and
// nothing else: the report of each, then every page opened and left (each survey sheet among them,
// the commercial and industrial sheets copying in the municipality), then the report again, and
// again after the program started anew and every page was opened and left once more.
TEST_F(UntypedGeneralPages, EveryPageOpenedAndLeftLeavesTheReportAsNeverOpened) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);
    addLand(3, "市原-3", 2, 1);
    addLand(4, "市原-4", 3, 1);
    const std::vector<std::string> lands{"市原-1", "市原-2", "市原-3", "市原-4"};
    for (const auto& land : lands) untyped_pages::fillRegistry(land, 165.29);
    untyped_pages::expectOpenedAndLeftChangesNothing(SOU_SOUZO::GeneralSheetSeries(), ui, folder(), lands,
                                                     [&] { return picture(lands); });
}

// A page with something typed on it prints what nobody typed there blank and names it: the
// appraised value of a decision page with its reasons typed and no standard price (its individual
// factors, with no line of the breakdown, are those of no individual difference: 0.0), the
// half-year rate not typed beside one typed 0.0 (which prints, and answers item 13), a leasehold
// ratio worked out of a price nobody entered, and one nobody typed, on their pages and on the
// leasehold cover alike (a ratio typed 0 beside the grounds prints 0 on both as typed, is named
// nowhere and answers the check sheet's item 24 ある); the cover's area nobody entered prints its unit
// alone, and is named.
TEST_F(UntypedGeneralPages, WhatNobodyTypedOnAPageWithEntriesPrintsBlankAndIsNamed) {
    using untyped_pages::Blank;
    struct Case {
        const char* land;
        int leasehold;
        const char* page;
        const char* box;
        int index;
        const char* typed;
        std::vector<Blank> blanks;
        std::vector<std::string> printed;  // "<template> <item>=<text>"
        int item13 = 0;                    // the check sheet's answer to item 13, where it is asked
        untyped_pages::Typing then{};  // typed on the page afterwards
        std::vector<Blank> zeros{};  // typed 0: printed 0, named nowhere
    } const cases[] = {
        {"市原-1", 1, "SO_08", "ImText1", 6, "標準価格に個性率を乗じて決定した。",
         {{"S-1-2", "鑑定評価額", "鑑定評価額"}, {"S-1-2", "鑑定単価", "鑑定単価"}},
         {"S-1-2 個性街路=0.0", "S-1-2 個性交通=0.0", "S-1-2 個性環境=0.0", "S-1-2 個性画地=0.0", "S-1-2 個性行政=0.0",
          "S-1-2 個性その他=0.0", "S-1-2 個性率=0.0"}},
        {"市原-2", 1, "SO_08", "ImNumber1", 25, "0", {{"S-1-2", "地価変動下期", "地価変動下期"}}, {"S-1-2 地価変動上期=0.0"},
         SO_KEISAN::kPageStatusYes},
        {"市原-3", 1, "SO_16", "ImText1", 6, "借地権の鑑定評価額を決定した。",
         {{"S-4-3", "鑑定評価額", "鑑定評価額"}, {"S-4-3", "鑑定評価額-借地権割合", "鑑定評価額・借地権割合"}}, {}},
        {"市原-4", 1, "SO_15", "ImText1", 1, "借地権の標準価格を査定した。",
         {{"S-4-3", "標準価格", "標準価格"}, {"S-4-3", "標準価格-借地権割合", "標準価格・借地権割合"},
          {"S-4-1", "借地権割合-鑑定評価", "借地権割合・鑑定評価"}},
         {}},
        {"市原-5", 2, "SO_10", "ImText1", 1, "借地権価格の査定根拠。",
         {{"S-4-5", "借地権割合", "借地権割合"}, {"S-4-1", "借地権割合-調査報告", "借地権割合・調査報告"}}, {}},
        {"市原-6", 2, "SO_10", "ImText1", 1, "借地権価格の査定根拠。", {}, {}, 0, {"ImNumber1", 2, "0"},
         {{"S-4-5", "借地権割合", "借地権割合"}, {"S-4-1", "借地権割合-調査報告", "借地権割合・調査報告"}}},
    };
    std::vector<std::string> lands;
    for (const Case& c : cases) {
        addLand(double(lands.size() + 1), c.land, 1, c.leasehold);
        lands.emplace_back(c.land);
    }
    for (const Case& c : cases) {
        untyped_pages::typeOnPage(ui, c.page, c.land, c.box, c.index, c.typed);
        if (c.then.box) untyped_pages::typeOnPage(ui, c.page, c.land, c.then.box, c.then.index, c.then.typed);
    }
    const auto p = picture(lands);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.land) + " " + c.page + " " + c.typed);
        untyped_pages::expectLand(p, c.land, c.blanks, c.printed, c.item13);
        for (const Blank& z : c.zeros) untyped_pages::expectTypedZero(p, c.land, z);
        if (!c.zeros.empty()) EXPECT_NE(std::find(p.answers.begin(), p.answers.end(), std::string(c.land) + " 24=1"), p.answers.end());
        untyped_pages::expectUnitAloneNamed(p, c.land, "S-4-1", "地積", "㎡");
    }
}

// A 0 typed after every page was opened and left (their rows stored with nothing entered): the
// half-year rate typed 0 on page 6 and on page 5 prints 0.0 and answers item 13, the leasehold ratio
// typed 0 beside its grounds prints 0 on S-4-5 and S-4-1, is named nowhere and answers item 24.
TEST_F(UntypedGeneralPages, AFigureTyped0AfterThePagesWereOpenedAndLeftPrintsAsTyped) {
    using untyped_pages::Blank;
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 1);
    addLand(3, "市原-3", 1, 2);
    const std::vector<std::string> lands{"市原-1", "市原-2", "市原-3"};
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 25, "0");
    untyped_pages::typeOnPage(ui, "SO_07", "市原-2", "ImNumber1", 50, "0");
    untyped_pages::typeOnPage(ui, "SO_10", "市原-3", "ImText1", 1, "借地権価格の査定根拠。");
    untyped_pages::typeOnPage(ui, "SO_10", "市原-3", "ImNumber1", 2, "0");
    const auto p = picture(lands);
    untyped_pages::expectLand(p, "市原-1", {{"S-1-2", "地価変動下期", "地価変動下期"}}, {"S-1-2 地価変動上期=0.0"}, SO_KEISAN::kPageStatusYes);
    untyped_pages::expectLand(p, "市原-2", {{"S-1-2", "地価変動上期", "地価変動上期"}}, {"S-1-2 地価変動下期=0.0"}, SO_KEISAN::kPageStatusYes);
    for (const Blank& z : {Blank{"S-4-5", "借地権割合", "借地権割合"}, Blank{"S-4-1", "借地権割合-調査報告", "借地権割合・調査報告"}})
        untyped_pages::expectTypedZero(p, "市原-3", z);
    EXPECT_NE(std::find(p.answers.begin(), p.answers.end(), "市原-3 24=1"), p.answers.end()) << untyped_pages::listed(p.answers);
    for (const auto& l : said) ADD_FAILURE() << l;
}

// Every page of the series, its row stored by a visit, takes a 0 typed into each of its boxes as 0.
TEST_F(UntypedGeneralPages, EveryBoxOfEveryPageStoresA0TypedAfterAVisit) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    EXPECT_EQ(untyped_pages::typedZerosLeftEmpty(SOU_SOUZO::GeneralSheetSeries(), ui), std::vector<std::string>{});
}

// A 0 or a 100 typed as the only entry of a row an earlier visit stored with nothing entered: the
// check takes the page's data as there (it does not say it does not exist), the report prints what
// was typed, and the page shown again shows the figure typed, not an empty box.
TEST_F(UntypedGeneralPages, A0Or100TypedAsTheOnlyEntryOfARowAVisitStoredIsEntered) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    // Page 6: a line of the individual factors' breakdown typed 0 on one land, another typed 100 on the
    // other; page 4: the standard price typed 100.
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 1, "0");
    untyped_pages::typeOnPage(ui, "SO_08", "市原-2", "ImNumber1", 2, "100");
    untyped_pages::typeOnPage(ui, "SO_06", "市原-2", "ImNumber1", 1, "100");
    const auto p = picture({"市原-1", "市原-2"});
    for (const char* line : {"[市原-1] の対象標準地の鑑定評価額の決定データが存在しません（6頁）。",
                             "[市原-2] の対象標準地の鑑定評価額の決定データが存在しません（6頁）。",
                             "[市原-2] の試算価格の調整と標準価格の査定データが存在しません（4頁）。"})
        EXPECT_EQ(std::find(p.lines.begin(), p.lines.end(), line), p.lines.end()) << line;
    untyped_pages::expectLand(p, "市原-2", {}, {"S-1-1 標準価格=100"}, 0);
    // Shown again as typed.
    const auto shown = [&](const char* window, const char* land, int box) {
        forms::Form menu("SO_MENU1");
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        auto* head = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
        for (int step = 0; step < 4 && head->text() != land; ++step) untyped_pages::toolbarOf(*page)->run("ID_次の宅地");
        const std::string text = dynamic_cast<forms::NumberBox*>(page->find("ImNumber1", box))->text();
        untyped_pages::toolbarOf(*page)->run("ID_戻る");
        return text;
    };
    EXPECT_EQ(shown("SO_08", "市原-1", 1), "0.0");
    EXPECT_EQ(shown("SO_08", "市原-2", 2), "100.0");
    EXPECT_EQ(shown("SO_06", "市原-2", 1), "100");
    for (const auto& l : said) ADD_FAILURE() << l;
}

// A row an earlier version stored (no record of what was typed beside it) reads as that version read
// it: opened and left it stays as it was, byte for byte; a box typed on it then keeps every figure
// that looked entered an entry, and what looked like nothing (a 0 of a visit) stays none.
TEST_F(UntypedGeneralPages, ARowOfAnEarlierVersionReadsAsItDidAndKeepsItsEntries) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);  // so that every page of the series has a land to open on
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 1, "-5");
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImText1", 9, "画地");
    // Page 6's row as an earlier version leaves it: no record beside it, and a 0 its visit stored in
    // a box nobody typed into.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute(std::string("DELETE FROM \"") + store::kEntryRecordTable + "\"");
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = '市原-1' AND 頁番号 = 1 AND 値番号 = 2");
    }
    const auto row = [] {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
        return store::loadPage(db, "市原-1");
    };
    ASSERT_EQ(row().values.entries, std::nullopt);
    const auto bytes = untyped_pages::storedBytes(folder());
    const auto fields = testing_support::dumpStore(folder());
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    EXPECT_TRUE(untyped_pages::storedBytes(folder()).at("SO_08.MDB") == bytes.at("SO_08.MDB"))
        << "opened and left, it changed\n" << testing_support::describe(testing_support::storeChanges(fields, testing_support::dumpStore(folder())));
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImText1", 6, "個性率を乗じて決定した。");
    const store::LoadedPage after = row();
    ASSERT_TRUE(after.values.entries);
    EXPECT_TRUE(store::EnteredBox("SO_08", after.values, store::BoxKey::number({1, 1})));
    EXPECT_TRUE(store::EnteredBox("SO_08", after.values, store::BoxKey::text({1, 9})));
    EXPECT_TRUE(store::EnteredBox("SO_08", after.values, store::BoxKey::memo({1, 6})));
    EXPECT_FALSE(store::EnteredBox("SO_08", after.values, store::BoxKey::number({1, 2})));
    for (const auto& l : said) ADD_FAILURE() << l;
}

// A figure typed as the only entry of a land's row (0, 0.0 or 100, the figures a page starts from or
// leaves empty), into each figure box of every page of the series after every page was opened and
// left: the row holds it as an entry, it is stored and shown again as typed, and the report prints
// the page where it was typed (its check does not say the page holds nothing for the land).
TEST_F(UntypedGeneralPages, AFigureTypedAsARowsOnlyEntryIsAnEntry) {
    std::vector<std::string> lands;
    const std::pair<int, int> kinds[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}};
    for (const auto& [kind, leasehold] : kinds)
        for (int i = 1; i <= 40; ++i) {
            lands.push_back("市原-" + std::to_string(kind) + std::to_string(leasehold) + "-" + std::to_string(i));
            addLand(double(lands.size()), lands.back(), kind, leasehold);
        }
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    for (const char* typed : {"0", "0.0", "100"}) {
        SCOPED_TRACE(typed);
        std::vector<untyped_pages::TypedAlone> alone;
        untyped_pages::typeEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, typed, alone);
        alone = untyped_pages::keptBoxes(alone);
        EXPECT_GT(alone.size(), 100u);
        EXPECT_EQ(untyped_pages::typedAloneMisread(ui, alone), std::vector<std::string>{});
        EXPECT_EQ(untyped_pages::typedAloneNamedMissing(SOU_SOUZO::GeneralSheetSeries(), picture(lands), alone),
                  std::vector<std::string>{});
    }
}

// The price time changed on the title page (令和8 → 令和9) after the half-year rates were typed for
// its periods: the pages show the new periods, the rates stay as typed, and the check names each
// rate typed for another period than the price time's, whatever pages were opened and left since,
// until it is typed again.
TEST_F(UntypedGeneralPages, ARateTypedForTheLastPriceTimesPeriodIsNamedUntilTypedAgain) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);  // so that every page of the series has a land to open on
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 25, "1.5");
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 50, "-0.5");
    const auto line = [](const char* half, const char* was, const char* is) {
        return std::string("[市原-1] の地価変動率（") + half + "）は" + was + "について入力されたもので、価格時点の前年の期間（" + is +
               "）のものではありません（5頁・6頁）。確認して下さい！";
    };
    const std::string first7 = line("前半期", "令和7年1月1日～同年7月1日", "令和8年1月1日～同年7月1日");
    const std::string second7 = line("後半期", "令和7年7月1日～翌年1月1日", "令和8年7月1日～翌年1月1日");
    const auto named = [&](const std::string& l) {
        const auto p = picture({"市原-1"});
        return std::find(p.lines.begin(), p.lines.end(), l) != p.lines.end();
    };
    EXPECT_FALSE(named(first7));
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 実数テーブル SET 値 = 9 WHERE 頁番号 = 1 AND 値番号 = 0");
    }
    EXPECT_TRUE(named(first7));
    EXPECT_TRUE(named(second7));
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    EXPECT_TRUE(named(first7));
    EXPECT_TRUE(named(second7));
    // The rates stay as typed, and the periods they were typed for.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_07"));
        const store::LoadedPage rates = store::loadPage(db, "市原-1");
        EXPECT_EQ(store::StoredFigure(rates.values, {1, 25}), std::optional<double>(1.5));
        EXPECT_EQ(store::StoredFigure(rates.values, {1, 50}), std::optional<double>(-0.5));
        EXPECT_EQ(rates.values.number({1, 24}), 7);
        EXPECT_EQ(rates.values.number({1, 49}), 7);
    }
    // The first half typed again, on page 5: its period is the price time's now.
    untyped_pages::typeOnPage(ui, "SO_07", "市原-1", "ImNumber1", 25, "2.0");
    EXPECT_FALSE(named(first7));
    EXPECT_TRUE(named(second7));
}

// A half-year's rate stored with its period's year left blank (the year box cleared as the rate was
// typed, on page 5 or 6) is named in words, never with a blank year: the check cannot tell whether
// it was typed for the price time's period. A rate typed in the year whose 1 July begins a new era
// (令和2's price time: 平成31年1月1日 and 令和元年7月1日) is the price time's, whichever era its page shows.
TEST_F(UntypedGeneralPages, ARatesPeriodWithABlankYearIsSaidInWordsAndAnEraChangeIsTheSameYear) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);
    const auto typeRateWithoutYear = [&](const char* window, int year, int rate, const char* figure) {
        SCOPED_TRACE(window);
        forms::Form menu("SO_MENU1");
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        ASSERT_NE(page, nullptr);
        auto* y = dynamic_cast<forms::NumberBox*>(page->find("ImNumber1", year));
        auto* r = dynamic_cast<forms::NumberBox*>(page->find("ImNumber1", rate));
        ASSERT_TRUE(y && r);
        ASSERT_TRUE(y->type(""));
        ASSERT_TRUE(r->type(figure));
        untyped_pages::toolbarOf(*page)->run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    };
    typeRateWithoutYear("SO_07", 24, 25, "1.5");
    typeRateWithoutYear("SO_08", 49, 50, "-0.5");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_07"));
        const store::LoadedPage rates = store::loadPage(db, "市原-1");
        ASSERT_EQ(store::StoredFigure(rates.values, {1, 25}), std::optional<double>(1.5));
        ASSERT_EQ(store::StoredFigure(rates.values, {1, 50}), std::optional<double>(-0.5));
        ASSERT_EQ(rates.values.number({1, 24}), 0);
        ASSERT_EQ(rates.values.number({1, 49}), 0);
    }
    const auto periodLines = [&] {
        std::vector<std::string> out;
        for (const std::string& l : picture({"市原-1"}).lines)
            if (l.find("の地価変動率（") != std::string::npos) out.push_back(l);
        return out;
    };
    const auto blankYear = [](const char* half, const char* is) {
        return std::string("[市原-1] の地価変動率（") + half + "）は期間の年が空欄のまま入力されたもので、価格時点の前年の期間（" + is +
               "）のものか分かりません（5頁・6頁）。確認して下さい！";
    };
    EXPECT_EQ(periodLines(), (std::vector<std::string>{blankYear("前半期", "令和7年1月1日～同年7月1日"),
                                                        blankYear("後半期", "令和7年7月1日～翌年1月1日")}));
    // The price time 令和2年1月1日, the rates typed again with their periods as each page shows them.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 実数テーブル SET 値 = 2 WHERE 頁番号 = 1 AND 値番号 = 0");
    }
    for (const auto& [window, first, second] : {std::tuple{"SO_07", "1.0", "-1.0"}, std::tuple{"SO_08", "1.2", "-1.2"}}) {
        SCOPED_TRACE(window);
        untyped_pages::typeOnPage(ui, window, "市原-1", "ImNumber1", 25, first);
        untyped_pages::typeOnPage(ui, window, "市原-1", "ImNumber1", 50, second);
        EXPECT_EQ(periodLines(), std::vector<std::string>{});
    }
}

}  // namespace
