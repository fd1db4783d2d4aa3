// The appraised-value pages of the three series (page 6 of the general and large-factory reports,
// golf page 7) and the two leasehold decision pages that work out the individual factors the same
// way: the breakdown rule the file chooses (和, 積整, 積小) is only shown beside the factors, the
// group totals always combine as their product, to one decimal.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "half_year_steps.h"
#include "sheets/SO_08.h"
#include "sheets/SO_16.h"
#include "sheets/SO_22.h"
#include "sheets/SO_31.h"
#include "sheets/SO_38.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"

using sheet_testing::GeneralPagesFixture;

namespace {

class AppraisedValuePages : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        addLand(1, "住-1", 1, 1);   // general, leasehold appraised
        addLand(2, "大-1", 4, 1);   // large factory, leasehold appraised
        addLand(3, "G-1", 5, 0);    // golf series (宅地見込地)
        setPriceTime("令和", 8);
    }

    // Where a page keeps its six breakdown lines and its 個性率.
    struct Page {
        const char* window;
        std::function<sheets::SheetPage&(AppraisedValuePages&)> open;
        int groupFirst;              // ImText1 of line 1's group; the lines follow one by one
        std::array<int, 6> rates;    // ImNumber1 of each line's percentage
        int rateBox;                 // ImNumber1 of 個性率
    };
    static std::vector<Page> pages() {
        const std::array<int, 6> decision = {1, 2, 3, 4, 5, 9};
        return {
            {"SO_08", [](AppraisedValuePages& t) -> sheets::SheetPage& { return t.open<sheets::SO_08>("SO_08"); }, 9, decision, 6},
            {"SO_22", [](AppraisedValuePages& t) -> sheets::SheetPage& { return t.open<sheets::SO_22>("SO_22"); }, 9, decision, 6},
            {"SO_38", [](AppraisedValuePages& t) -> sheets::SheetPage& { return t.open<sheets::SO_38>("SO_38"); }, 9, decision, 6},
            {"SO_16", [](AppraisedValuePages& t) -> sheets::SheetPage& { return t.open<sheets::SO_16>("SO_16"); }, 9, decision, 6},
            {"SO_31", [](AppraisedValuePages& t) -> sheets::SheetPage& { return t.open<sheets::SO_31>("SO_31"); }, 8,
             {3, 4, 5, 6, 7, 8}, 9},
        };
    }

    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }
};

TEST_F(AppraisedValuePages, TheBreakdownRuleShownDoesNotChangeTheRate) {
    struct Line {
        const char* group;
        const char* rate;
    };
    struct Case {
        std::vector<Line> lines;
        double rate;   // what 和 (and 積整) would give instead, in the comment
    } cases[] = {
        {{{"街路", "5"}, {"環境", "-3"}}, 101.9},                         // 100 x 1.05 x 0.97 = 101.85; 和 102.0
        {{{"街路", "1.5"}, {"画地", "-10"}, {"画地", "-5"}}, 86.8},       // 100 x 1.015 x 0.855; 和 87.0
    };
    const std::pair<int, const char*> rules[] = {{0, "和"}, {9, "和"}, {10, "積整"}, {11, "積小"}};
    for (const Page& page : pages()) {
        for (const auto& [slot, caption] : rules) {
            auto& o = core::fileSettings().Set01Options;
            for (int s : {9, 10, 11}) o[s] = s == slot ? 1 : 0;
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(page.window) + " " + caption + " " + c.lines[0].rate);
                sheets::SheetPage& p = page.open(*this);
                EXPECT_EQ(p.Label2[0].caption(), caption);
                for (std::size_t i = 0; i < c.lines.size(); ++i) {
                    p.ImText1[page.groupFirst + static_cast<int>(i)].setText(c.lines[i].group);
                    enter(p.ImNumber1[page.rates[i]], c.lines[i].rate);
                }
                EXPECT_EQ(p.ImNumber1[page.rateBox].value(), c.rate);
                // Left with its lines emptied, so that the next case starts from none.
                for (int i = 0; i < 6; ++i) {
                    p.ImText1[page.groupFirst + i].setText("");
                    p.ImNumber1[page.rates[i]].setValue(0.0);
                }
                p.SSActiveToolBars1.run("ID_戻る");
            }
        }
    }
}

// The second half-year follows what is typed into the first on every decision page.
TEST_F(AppraisedValuePages, TheSecondHalfYearFollowsTheFirst) {
    for (const Page& page : pages()) {
        // The leasehold decision pages carry no change-rate strip.
        if (std::string(page.window) == "SO_16" || std::string(page.window) == "SO_31") continue;
        sheets::SheetPage& p = page.open(*this);
        testsupport::walkHalfYearSteps(p, page.window);
        p.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty()) << page.window;
    }
}

}  // namespace

// The decision page shows the half-year rates of the rate page (page 5, golf 6): left as it came
// up over a land the rate page was never stored for, it makes no row there; a rate typed stores them.
TEST_F(AppraisedValuePages, RatesLeftAsTheyCameUpMakeNoRowOfTheRatePage) {
    const struct {
        const char* rates;
        std::function<sheets::SheetPage&()> open;
        const char* land;
    } rows[] = {
        {"SO_07", [this]() -> sheets::SheetPage& { return open<sheets::SO_08>("SO_08"); }, "住-1"},
        {"SO_21", [this]() -> sheets::SheetPage& { return open<sheets::SO_22>("SO_22"); }, "大-1"},
        {"SO_37", [this]() -> sheets::SheetPage& { return open<sheets::SO_38>("SO_38"); }, "G-1"},
    };
    for (const auto& row : rows) {
        sheets::SheetPage& p = row.open();
        ASSERT_EQ(p.ImText1[0].text(), row.land);
        p.SSActiveToolBars1.run("ID_戻る");
        EXPECT_EQ(countRows(row.rates, "主テーブル", row.land), 0) << row.rates;
        EXPECT_EQ(countRows(row.rates, "実数テーブル", row.land), 0) << row.rates;
        sheets::SheetPage& again = row.open();
        enter(again.ImNumber1[25], "1.0");
        again.SSActiveToolBars1.run("ID_戻る");
        EXPECT_EQ(countRows(row.rates, "主テーブル", row.land), 1) << row.rates;
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(row.rates));
        EXPECT_EQ(store::loadPage(db, row.land).values.number({1, 25}), 1.0) << row.rates;
    }
}
