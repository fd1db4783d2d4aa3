// The summary pages F-1-2 and G-1-2 print every line of the published-price page's time breakdown
// that the user typed, each on the form's line of its number, from either side of the page, the
// longest a line takes whole.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/form_kit.h"
#include "output/mdu_output.h"
#include "print_factory_golf/report_data.h"
#include "support_print/layout_guard.h"

namespace {

using fg_testing::ReportData;
using fg_testing::repeat;

// Builds each page's values in memory, saves them for a land, prints that one page to a PDF of its
// own, then checks the result twice: the items filled into the form, and the lines found in the
// PDF. The test runs every series, side and case, 2 x 2 x 3 = 12 passes. All passes share the
// fixture's screens, its filled pages and the global PDF path, so each pass sets these again
// before it prints.
class SummaryTimeLines : public ReportData {
protected:
    // Every page here comes from the page routines themselves, not from the screen's print.
    layout_guard::PrintRoutineAlone routinesAlone;
    // The two land names appear again in the series table, where pages are saved and printed under
    // them, so they must stay the same in both places.
    void SetUp() override {
        ReportData::SetUp();
        registry("大工場-A", 1, 4, 1, false);
        registry("ゴルフ-1", 2, 6, 1, false);
    }
};

struct Line {
    std::string text;
    double rate;
    const char* printed;   // the rate as the form prints it ("" : nothing)
};

TEST_F(SummaryTimeLines, EveryTypedLinePrintsOnItsOwnLine) {
    const std::string longest = repeat("時", 50);   // the 100 bytes the screen's box takes
    const struct Case {
        const char* what;
        bool longest;
        std::array<Line, 5> lines;
    } cases[] = {
        {"five periods",
         false,
         {{{"令和６年１月から６月", 1.2, "1.2%"},
           {"令和６年７月から１２月", 0.8, "0.8%"},
           {"令和７年１月から６月", -0.5, "-0.5%"},
           {"令和７年７月から価格時点", 0, "0.0%"},
           {"工場用地の需要回復", 2.0, "2.0%"}}}},
        {"a line left empty between",
         false,
         {{{"令和６年", 1.5, "1.5%"}, {"令和７年前半", -0.3, "-0.3%"}, {"", 0, ""}, {"令和７年後半", 0.2, "0.2%"},
           {"", 0, ""}}}},
        {"every line at its longest",
         true,
         {{{longest, -999.9, "-999.9%"},
           {longest, -999.9, "-999.9%"},
           {longest, -999.9, "-999.9%"},
           {longest, -999.9, "-999.9%"},
           {longest, -999.9, "-999.9%"}}}},
    };
    // The static_cast in print is unchecked, so an entry's screen must return the very type its
    // print casts to.
    const struct Series {
        const char* templ;
        const char* page;
        const char* land;
        std::function<print::SeriesReportScreen&()> screen;
        std::function<void(print::SeriesReportScreen&)> print;
    } series[] = {
        {"Qv_F-1-2", "SO_21", "大工場-A", [this]() -> print::SeriesReportScreen& { return factory(); },
         [](print::SeriesReportScreen& s) { static_cast<SO_PRN_03&>(s).PRN_F_1_2("大工場-A", 0, true); }},
        {"Qv_G-1-2", "SO_37", "ゴルフ-1", [this]() -> print::SeriesReportScreen& { return golf(); },
         [](print::SeriesReportScreen& s) { static_cast<SO_PRN_05&>(s).PRN_G_1_2("ゴルフ-1", 0, true); }},
    };
    for (const Series& se : series) {
        for (const bool published : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(se.templ) + (published ? " 公示地 " : " 基準地 ") + c.what);
                store::PageValues v;
                v.numbers[{1, published ? 4.0 : 29.0}] = published ? 1010000 : 500000;
                for (int n = 1; n <= 5; ++n) {
                    const Line& l = c.lines[static_cast<std::size_t>(n - 1)];
                    // For n = 3 the published side uses text 5 and number 11, the other side text
                    // 23 and number 36.
                    v.texts[{1, double(published ? n + 2 : n + 20)}] = l.text;
                    v.numbers[{1, double(published ? n + 8 : n + 33)}] = l.rate;
                }
                // The page as the screen leaves it, the other side empty.
                std::filesystem::remove(SOU_SOUZO::PageDatabasePath(se.page));
                save(se.page, se.land, v);
                // Lives to the end of the pass, so it covers both the printing and the check of
                // the PDF.
                layout_guard::AtTheirLongest atTheirLongest(c.longest);
                auto& s = se.screen();
                // Pages left from an earlier pass carry the same template name and could be taken
                // for this one's.
                filled.clear();
                collect(s);
                s.PrintMode = 2;
                const std::string pdf = dir.file(std::string(se.page) + (published ? "公" : "基") + c.what + ".pdf");
                MduPrint_V7::printGlobals().PdfOutputPath = pdf;
                se.print(s);
                MduPrint_V7::EndPrintJob(2, 1, 1);
                const FilledPage* f = filledOf(se.templ);
                // Ends the whole test, not just this pass, since f is dereferenced below.
                ASSERT_NE(f, nullptr);
                std::vector<std::string> typed;
                for (int n = 1; n <= 5; ++n) {
                    const Line& l = c.lines[static_cast<std::size_t>(n - 1)];
                    const std::string k = std::to_string(n);
                    EXPECT_EQ(f->texts.at("時点内訳" + k), l.text) << n;
                    EXPECT_EQ(f->texts.at("時点格差" + k), l.printed) << n;
                    // Empty lines leave nothing to look for in the PDF, so the second case lists
                    // three.
                    if (!l.text.empty()) typed.push_back(l.text);
                }
                expectEveryLineWhole(pdf, typed);
                // The name omits the case, which stays unique only while a single case is marked
                // longest.
                if (c.longest) form_kit::keepPdf(pdf, std::string(se.templ) + (published ? "-公" : "-基") + "-time-lines.pdf");
            }
        }
    }
}

}  // namespace
