// What nobody typed prints as nobody typed it: the general report of lands nobody typed into prints
// the same boxes, brings the same check lines and answers the check sheet the same before and after
// every page of the series was opened and left without a key typed, and what a page stores as it is
// left says nothing typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
#include "support_print/untyped_pages.h"

namespace fs = std::filesystem;

namespace {

class UntypedGeneralPages : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        MduOutput::outputGlobals() = MduOutput::OutputGlobals{};
        copyPrintTemplatesAndLayouts(dir.path());
        sheets::RegisterGeneralSheets();
        survey::RegisterSurveySheets();
        print::RegisterGeneralPrint();
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        // The title page as a new file has it: the price date, 令和8年.
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 8)");
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    SO_PRN_01& openScreen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        EXPECT_NE(w, nullptr);
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return s;
    }
    untyped_pages::Picture picture(const std::vector<std::string>& lands) {
        return untyped_pages::picture(openScreen(), ui, lands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusIppan(land);
            return SO_KEISAN::PageStatusIppan;
        });
    }
};

// Two residential lands registered and nothing else (one valued by appraisal, one by survey
// report, so that every page of the series takes one of them): the report of each, then every page
// opened and left, then the report again.
TEST_F(UntypedGeneralPages, EveryPageOpenedAndLeftLeavesTheReportAsNeverOpened) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);
    const std::vector<std::string> lands{"市原-1", "市原-2"};
    const auto before = picture(lands);
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    EXPECT_EQ(untyped_pages::pagesWithoutRows(SOU_SOUZO::GeneralSheetSeries(), lands), std::vector<std::string>{});
    const auto after = picture(lands);
    untyped_pages::expectSame(before, after);
    for (const auto& l : said) ADD_FAILURE() << l;
}

// A page with something typed on it prints what nobody typed there blank and names it: the
// appraised value of a decision page with its reasons typed and no standard price (its individual
// factors, with no line of the breakdown, are those of no individual difference: 0.0), the
// half-year rate not typed beside one typed 0.0 (which prints, and answers item 13), a leasehold
// ratio worked out of a price nobody entered, and one nobody typed, on their pages and on the
// leasehold cover alike (a ratio typed 0 beside the grounds prints 0 on both, named); the cover's area
// nobody entered prints its unit alone, and is named.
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
        std::vector<Blank> zeros{};  // printed 0 where 0 stands for none, and named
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
        for (const Blank& z : c.zeros) untyped_pages::expectZeroNamed(p, c.land, z);
        untyped_pages::expectUnitAloneNamed(p, c.land, "S-4-1", "地積", "㎡");
    }
}

// A 0 typed after every page was opened and left (their rows stored with nothing entered): the
// half-year rate typed 0 on page 6 and on page 5 prints 0.0 and answers item 13, the leasehold ratio
// typed 0 beside its grounds prints 0 on S-4-5 and S-4-1 and is named as a 0.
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
        untyped_pages::expectZeroNamed(p, "市原-3", z);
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

}  // namespace
