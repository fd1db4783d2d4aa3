// The print of comparison tables: the pages and templates of each size, the numbers and cells on
// them, the graph page, and the PDF (kept where MEROVIN_FORM_PDFS says, to look at its pages).
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/base/context.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "support_print/layout_guard.h"
#include "output/print_settings.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_P01.h"
#include "output/frm_msg_list.h"
#include "support_print/print_check.h"
#include "tables/hjn_store.h"

namespace fs = std::filesystem;

namespace {

struct PrintedPage {
    std::vector<std::string> texts;
    std::vector<report::TextCmd> cmds;
    int lines = 0;
    int rects = 0;
    std::vector<report::RectCmd> markers;
    int offsetX = 0, offsetY = 0;
    // A text right-aligned ending at x (the differential column ends at 6900).
    bool endsAt(int x) const {
        for (const auto& c : cmds)
            if (c.x + c.w == x && c.align == report::Align::Right) return true;
        return false;
    }
    bool has(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
    const report::TextCmd* find(const std::string& t) const {
        for (const auto& c : cmds)
            if (c.text == t) return &c;
        return nullptr;
    }
};

class HjnPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        MduPrint_V7::ResetPrintEngine();
        fs::create_directories(dir.path() / "program");
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        core::folders().ProgramFolder = (dir.path() / "program").string();
        core::openFile().CurrentFileFolder = dir.str() + "/";
        ed.Load();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) {
                PrintedPage out;
                out.offsetX = pv.page(p).setup.offsetX;
                out.offsetY = pv.page(p).setup.offsetY;
                for (const auto& c : pv.page(p).commands) {
                    if (const auto* t = std::get_if<report::TextCmd>(&c)) {
                        out.texts.push_back(t->text);
                        out.cmds.push_back(*t);
                    } else if (std::holds_alternative<report::LineCmd>(c)) {
                        ++out.lines;
                    } else if (const auto* r = std::get_if<report::RectCmd>(&c)) {
                        if (r->w == 200 && r->h == 200) ++out.rects, out.markers.push_back(*r);  // the graph's markers
                    }
                }
                pages.push_back(std::move(out));
            }
        });
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        if (ed.isLoaded()) {
            tables::hjnState().CurrentHjnKey = {};
            ed.Unload();
        }
        tables::resetHjnState();
        core::resetContext();
    }
    // A table of n grades: numeric titles 100, 200, ... (or words), differentials i - 1 (or all 0),
    // cells (j - i) by the "[差]" rule.
    void put(const std::string& item, int n, int category, bool zeroDiffs = false) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "街路条件", item, 1, 1};
        t.category = category;
        t.digits = 2;
        t.resize(n);
        for (int i = 1; i <= n; ++i) {
            t.titles[i - 1] = category == 2 ? std::to_string(i * 100) : "等級" + std::to_string(i);
            t.differentials[i - 1] = zeroDiffs ? 0 : i - 1;
            for (int j = 1; j <= n; ++j) t.setRate(i, j, zeroDiffs ? 0 : j - i);
        }
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    // A numeric table of the titles and differentials given (表示桁数 `digits`), cells j - i.
    void putGraded(const std::string& item, const std::vector<std::string>& titles, const std::vector<double>& diffs,
                   int digits) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "街路条件", item, 1, 1};
        t.category = 2;
        t.digits = digits;
        const int n = static_cast<int>(titles.size());
        t.resize(n);
        for (int i = 1; i <= n; ++i) {
            t.titles[i - 1] = titles[i - 1];
            t.differentials[i - 1] = diffs[i - 1];
            for (int j = 1; j <= n; ++j) t.setRate(i, j, j - i);
        }
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    // Prints the listed items (mode 1 preview, 2 PDF) with the table and graph options given.
    // `check`: the run as the dialog's command starts it, its print check first (answered as a user
    // who goes on, its lines kept there); else the print routine alone.
    std::vector<std::string> print(std::vector<std::string> items, bool table, bool graph, bool lastRank, int mode,
                                   const std::string& pdf = {}, testsupport::CheckList* check = nullptr) {
        std::vector<std::string> templates;
        SO_HJN_0 list(ed);
        list.Load();
        list.DATA_LOAD(true);
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r)
            if (std::find(items.begin(), items.end(), list.vaSpread1.GetText(5, r)) != items.end())
                list.vaSpread1.SetText(1, r, "1");
        SO_HJN_P01 dialog(list);
        dialog.Load();
        dialog.Check1[0].setChecked(table);
        dialog.Check1[1].setChecked(graph);
        dialog.Check1[2].setChecked(lastRank);
        if (check) {
            testsupport::answerCheckList(ui, *check, dialog.name());
            if (mode == 2) ui.answerFileDialog(pdf);
        } else if (!pdf.empty()) {
            MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        }
        if (!pdf.empty()) ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        if (check) {
            dialog.Command1[mode == 2 ? 3 : mode].click();
        } else {
            layout_guard::PrintRoutineAlone alone;
            dialog.PRN_MAIN(mode);
        }
        EXPECT_EQ(dialog.Text1.text(), mode == 1 ? "プレビューを表示しました。" : "印刷終了しました！");
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) EXPECT_EQ(list.vaSpread1.GetText(1, r), "0");
        templates = dialog.TemplatesUsed;
        dialog.Unload();
        list.Unload();
        return templates;
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    SO_HJN_1 ed;
    std::vector<PrintedPage> pages;
};

TEST_F(HjnPrintTest, TwentyFiveGradesFitOnePageWithNumberedColumns) {
    put("文字25", 25, 1);
    const auto tpl = print({"文字25"}, true, true, false, 1);
    ASSERT_EQ(tpl, std::vector<std::string>{"SO_HJN_3.crf"}) << "a text table prints no graph";
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& p = pages[0];
    EXPECT_TRUE(p.has("1."));
    EXPECT_TRUE(p.has("30.")) << "the column numbers run over the whole page";
    EXPECT_TRUE(p.has("25."));
    EXPECT_FALSE(p.has("26."  "x"));
    EXPECT_TRUE(p.has("等級25"));
    EXPECT_FALSE(p.has(" 1 /  1"));
    EXPECT_FALSE(p.has("1 / 1")) << "one page: no page number";
    const auto* first = p.find("1.");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, 3800);
    EXPECT_EQ(first->x, 7250);
    EXPECT_TRUE(p.find("2.") && p.find("2.")->x == 7950);
    EXPECT_TRUE(p.has("住宅地"));
    EXPECT_TRUE(p.has("道路幅員") || p.has("文字25"));
}

// The tables are drawn from the corner of the printable area: every page, graph included, is moved
// in from the paper's edge.
TEST_F(HjnPrintTest, PagesKeepAMarginFromThePapersEdge) {
    put("数値5", 5, 2);
    print({"数値5"}, true, true, true, 1);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& p : pages) {
        EXPECT_GE(p.offsetX, 500);
        EXPECT_GE(p.offsetY, 500);
    }
}

// The dialog offers a PDF file beside the preview; with no printer set up, 印刷開始 says so and
// leaves the dialog open instead of failing with an error number.
// The comparison table print's check is found on its pages: each box the table and its graph write,
// left blank, is named before anything goes out.
TEST_F(HjnPrintTest, EachBoxThePagesWriteIsNamedWhenItWouldPrintBlank) {
    put("数値5", 5, 2);
    SO_HJN_0 list(ed);
    list.Load();
    list.DATA_LOAD(true);
    print_check::expectEveryWrittenBlankNamed([&] {
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) list.vaSpread1.SetText(1, r, "1");
        testsupport::CheckList checkList;
        SO_HJN_P01 dialog(list);
        dialog.Load();
        dialog.Check1[0].setChecked(true);
        dialog.Check1[1].setChecked(true);
        testsupport::answerCheckList(ui, checkList, "SO_HJN_P01", true);
        dialog.Command1[1].click();  // プレビュー, stopped at the list
        EXPECT_TRUE(dialog.isLoaded());
        dialog.Unload();
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
    list.Unload();
}

TEST_F(HjnPrintTest, PdfFromTheDialogAndNoPrinterIsSaidPlainly) {
    put("数値5", 5, 2);
    SO_HJN_0 list(ed);
    list.Load();
    list.DATA_LOAD(true);
    auto tick = [&] {
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) list.vaSpread1.SetText(1, r, "1");
    };
    {
        tick();
        SO_HJN_P01 dialog(list);
        dialog.Load();
        EXPECT_EQ(dialog.Command1[3].caption(), "PDF出力");
        const std::string pdf = dir.file("table.pdf");
        ui.answerFileDialog(pdf);
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        dialog.Command1[3].click();
        EXPECT_TRUE(fs::exists(pdf));
        EXPECT_FALSE(dialog.isLoaded());
    }
    {
        tick();
        const char* before = std::getenv("CUPS_SERVER");
        const std::string saved = before ? before : "";
        setenv("CUPS_SERVER", (dir.path() / "no-print-server").c_str(), 1);
        SO_HJN_P01 dialog(list);
        dialog.Load();
        ui.answerMsgBox("プリンタが登録されていません。\nプレビューまたはPDF出力をお使いください。", forms::vbOK);
        dialog.Command1[0].click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_TRUE(dialog.isLoaded());
        EXPECT_EQ(list.vaSpread1.GetText(1, 1), "1");  // nothing printed, nothing unticked
        dialog.Unload();
        if (before) setenv("CUPS_SERVER", saved.c_str(), 1);
        else unsetenv("CUPS_SERVER");
    }
    list.Unload();
}

TEST_F(HjnPrintTest, FortyFiveGradesTakeFourPagesAndTheirGraph) {
    put("数値45", 45, 2);
    const auto tpl = print({"数値45"}, true, true, false, 1);
    ASSERT_EQ(tpl, (std::vector<std::string>{"SO_HJN_3.crf", "SO_HJN_5.crf", "SO_HJN_5.crf", "SO_HJN_3.crf",
                                             "SO_HJN_4.crf"}));
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_TRUE(pages[0].has("1 / 4"));
    // Page 2: rows 31..45 with matrix columns 1..30.
    EXPECT_TRUE(pages[1].has("31."));
    EXPECT_TRUE(pages[1].has("45."));
    EXPECT_FALSE(pages[1].has("46."));
    EXPECT_TRUE(pages[1].has("～4500"));
    EXPECT_TRUE(pages[1].has("-30.0")) << "row 31 against grade 1";
    // Page 4: rows 31..45 with the cells of matrix columns 31..45, numbers 31..60 printed.
    EXPECT_TRUE(pages[3].has("60."));
    EXPECT_TRUE(pages[3].has("14.0")) << "row 31 against grade 45";
    // The graph page: its items and a chart of the 44 first grades.
    EXPECT_TRUE(pages[4].has("～100"));
    EXPECT_GT(pages[4].lines, 44 * 4);
    EXPECT_EQ(pages[4].rects, 44);
    EXPECT_TRUE(pages[0].endsAt(6900)) << "the differential column";
}

// Both graph sheets (up to 21 grades, and more): every point of the chart carries its differential
// inside the frame (the first on the zero line, left of the axis), and every point lies in the
// frame (the first on the axes' corner, the last of a rising table on the frame's far corner).
TEST_F(HjnPrintTest, GraphsLabelEveryPointAndKeepTheirMarkersInTheFrame) {
    struct Case {
        const char* item;
        int grades;
        bool lastRank;
        const char* sheet;
    } cases[] = {{"数値10", 10, true, "SO_HJN_2.crf"}, {"数値21", 21, false, "SO_HJN_2.crf"}, {"数値25", 25, false, "SO_HJN_4.crf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        put(c.item, c.grades, 2);
        pages.clear();
        EXPECT_EQ(print({c.item}, false, true, c.lastRank, 1), std::vector<std::string>{c.sheet});
        ASSERT_EQ(pages.size(), 1u);
        const PrintedPage& p = pages[0];
        const int points = c.lastRank ? c.grades : c.grades - 1;
        EXPECT_EQ(int(p.markers.size()), points);
        for (const auto& m : p.markers)  // (the first at the axes' corner, the last at the frame's far one)
            EXPECT_TRUE(m.x + m.w / 2 >= 9500 && m.x + m.w / 2 <= 26500 && m.y + m.h / 2 >= 3300 && m.y + m.h / 2 <= 16300)
                << "marker at " << m.x << "," << m.y;
        for (int k = 1; k <= points; ++k) {
            const std::string label = std::to_string(k - 1) + ".0";
            int inChart = 0;
            for (const auto& t : p.cmds)
                if (t.text == label && t.y >= 3300 && (k == 1 || t.y + 330 <= 16300) &&
                    (k == 1 ? t.x + t.w <= 9500 : t.x + t.w - 165 * int(label.size()) >= 9500 && t.x + t.w <= 26500))
                    ++inChart;
            std::string where;
            for (const auto& t : p.cmds)
                if (t.text == label) where += " (" + std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.w) + ")";
            EXPECT_GE(inChart, 1) << "the differential of point " << k << " (" << label << ")" << where;
        }
        const report::TextCmd* first = nullptr;
        for (const auto& t : p.cmds)
            if (t.text == "0.0" && t.x + t.w <= 9500 && t.y > 3300) first = &t;
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->y + 165, 16300, 60) << "the first point's differential stands on the zero line";
    }
}

// The chart's steps: from the axes' corner (9500, 16300), each step goes 17000 / H across per unit
// of ||t(k)| - |t(k+1)|| and 13000 / V up per unit of ||g(k)| - |g(k+1)||, H and V the spans from
// the first to the last plotted grade (no step across when H is 0); the last point of a rising table
// lands on the frame's far corner (26500, 3300). The titles under the axis end at each step's line,
// on the row 16400 after an odd step and 16800 after an even one; the first title's own place,
// (9500, 16400), lies within 0.5 pt of the corner point's marker, so it takes the other row.
// Where the steps go back and forth their sum outruns the span: they share the frame instead, so no
// point leaves it.
TEST_F(HjnPrintTest, GraphStepsFollowTheSpansOfTitlesAndDifferentials) {
    struct Label {
        const char* text;
        int xEnd, y;
    };
    struct Case {
        const char* item;
        std::vector<std::string> titles;
        std::vector<double> diffs;
        bool lastRank;
        std::vector<std::pair<int, int>> points;
        std::vector<Label> labels;
    } cases[] = {
        {"上昇", {"100", "200", "400", "500"}, {0, 10, 15, 40}, true,
         {{9500, 16300}, {13750, 13050}, {22250, 11425}, {26500, 3300}},
         {{"100", 9500, 16800}, {"200", 13750, 16400}, {"400", 22250, 16800}, {"500", 26500, 16400}}},
        // Differentials from -20 to 0: their magnitudes fall, each step still rises by its size.
        {"負", {"50", "100", "150"}, {-20, -10, 0}, true, {{9500, 16300}, {18000, 9800}, {26500, 3300}},
         {{"50", 9500, 16800}, {"100", 18000, 16400}, {"150", 26500, 16800}}},
        // Five grades without "(最終ランクまで)": the chart ends at the fourth.
        {"四等級", {"100", "200", "300", "400", "500"}, {0, 10, 20, 30, 40}, false,
         {{9500, 16300}, {15167, 11967}, {20833, 7633}, {26500, 3300}},
         {{"100", 9500, 16800}, {"200", 15167, 16400}, {"300", 20833, 16800}, {"400", 26500, 16400}}},
        // All titles alike (H = 0): the steps go straight up.
        {"同題", {"100", "100", "100"}, {0, 5, 10}, true, {{9500, 16300}, {9500, 9800}, {9500, 3300}}, {}},
        // Titles that go back (H = 300, steps 500) and differentials that do (V = 10, steps 30).
        {"往復題", {"100", "300", "200", "400"}, {0, 10, 20, 30}, true,
         {{9500, 16300}, {16300, 11967}, {19700, 7633}, {26500, 3300}},
         {{"300", 16300, 16400}, {"200", 19700, 16800}, {"400", 26500, 16400}}},
        {"往復差", {"100", "200", "300"}, {0, 20, 10}, true, {{9500, 16300}, {18000, 7633}, {26500, 3300}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        putGraded(c.item, c.titles, c.diffs, 2);
        pages.clear();
        print({c.item}, false, true, c.lastRank, 1);
        ASSERT_EQ(pages.size(), 1u);
        const PrintedPage& p = pages[0];
        ASSERT_EQ(p.markers.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_NEAR(p.markers[k].x + 100, c.points[k].first, 1) << "point " << k + 1;
            EXPECT_NEAR(p.markers[k].y + 100, c.points[k].second, 1) << "point " << k + 1;
        }
        for (const Label& l : c.labels) {
            const report::TextCmd* at = nullptr;
            for (const auto& t : p.cmds)
                if (t.text == l.text && t.y >= 16300) at = &t;
            ASSERT_NE(at, nullptr) << l.text;
            EXPECT_NEAR(at->x + at->w, l.xEnd, 1) << l.text;
            EXPECT_EQ(at->align, report::Align::Right) << l.text;
            EXPECT_EQ(at->y, l.y) << l.text;
        }
    }
}

// A step's differential stands left-aligned 300 right of its point, on the point's line, where that
// keeps clear of the chart; the last point lies on the frame's far edge, so its figure stays inside
// the frame elsewhere. (Figures of 330 wide characters: "10.0" is 4 x 165 wide.)
TEST_F(HjnPrintTest, GraphDifferentialsStandRightOfTheirPoints) {
    putGraded("上昇", {"100", "200", "400", "500"}, {0, 10, 15, 40}, 2);
    pages.clear();
    print({"上昇"}, false, true, true, 1);
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& p = pages[0];
    auto inChart = [&](const char* text) -> const report::TextCmd* {
        for (const auto& t : p.cmds)
            if (t.text == text && t.y < 16300 && t.x + t.w > 9500) return &t;  // not the grades' column
        return nullptr;
    };
    struct Place {
        const char* text;
        int pointX, pointY;
    } places[] = {{"10.0", 13750, 13050}, {"15.0", 22250, 11425}};
    for (const Place& at : places) {
        SCOPED_TRACE(at.text);
        const report::TextCmd* t = inChart(at.text);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->x + t->w - 4 * 165, at.pointX + 300, 1);
        EXPECT_EQ(t->y, at.pointY);
    }
    const report::TextCmd* last = inChart("40.0");
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->x + last->w, 26500);
}

// Differentials and cells are written by 表示桁数 as the print patterns write them ("0", "0.0",
// "0.00"), halves away from zero: 2.5 prints 3 and 0.125 prints 0.13 on the table, in the graph's
// column and in the cells.
TEST_F(HjnPrintTest, DifferentialsRoundHalvesAwayFromZero) {
    putGraded("整数", {"100", "200", "300"}, {0, 2.5, 6}, 1);
    putGraded("二位", {"100", "200", "300"}, {0, 0.125, 1}, 3);
    {
        T_sisan::HjnTable t = *T_sisan::ReadHjnTable(T_sisan::HjnPath(), tables::HjnKey{"住宅地", "標準", "街路条件", "整数", 0, 0});
        t.setRate(1, 2, -2.5);
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    print({"整数", "二位"}, true, true, true, 1);
    ASSERT_EQ(pages.size(), 4u);
    auto endingAt = [](const PrintedPage& p, const std::string& text, int x) {
        for (const auto& c : p.cmds)
            if (c.text == text && c.x + c.w == x) return true;
        return false;
    };
    // The list's order: 二位 (its table, its graph), then 整数.
    EXPECT_TRUE(endingAt(pages[0], "0.13", 6900));
    EXPECT_TRUE(endingAt(pages[1], "0.13", 7300));
    EXPECT_TRUE(endingAt(pages[2], "3", 6900)) << "the table's differential of 2.5";
    EXPECT_FALSE(endingAt(pages[2], "2", 6900));
    EXPECT_TRUE(pages[2].has("-3")) << "a cell of -2.5";
    EXPECT_TRUE(endingAt(pages[3], "3", 7300)) << "the graph's column";
}

TEST_F(HjnPrintTest, ZeroDifferentialsPrintNoColumnAndNoChart) {
    put("無格差", 5, 2, true);
    print({"無格差"}, true, true, true, 1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].endsAt(6900)) << "no differential column";
    EXPECT_TRUE(pages[0].has("0.0")) << "the cells are printed";
    EXPECT_EQ(pages[1].rects, 0) << "no chart";
}

// Tables at their longest: two decimals, every rate and differential with seven characters
// (-999.00 to 999.00, the range of the editor's cells), word titles of the 100 characters their
// cells take and numeric ones of eight digits, on a one-page table, a four-page one and a graph.
// Every page passes the layout check; the titles print whole, narrower than a reader reads (the
// title column shows twelve readably, on three lines): the print check names them first.
TEST_F(HjnPrintTest, TablesAndGraphsWithTheLongestValues) {
    layout_guard::AtTheirLongest atLongest;
    auto longest = [](const std::string& item, int n, int category) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "街路条件", item, 1, 1};
        t.category = category;
        t.digits = 3;
        t.resize(n);
        for (int i = 1; i <= n; ++i) {
            t.titles[i - 1] = category == 2 ? std::to_string(99999999 - (n - i)) : form_kit::fullWidth(100, "級");
            // From -999.00 to 999.00 over the grades (a differential of -999.00 at the first).
            t.differentials[i - 1] = std::round((-999.0 + 1998.0 * (i - 1) / (n - 1)) * 100) / 100;
            for (int j = 1; j <= n; ++j) t.setRate(i, j, (i + j) % 2 ? -999.0 : 999.0);
        }
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    };
    longest("文字長25", 25, 1);
    longest("数値長45", 45, 2);
    // The one-page forms at their fullest: 21 grades on SO_HJN_1 (and its graph), 30 on SO_HJN_3.
    longest("文字長21", 21, 1);
    longest("数値長21", 21, 2);
    longest("文字長30", 30, 1);
    longest("数値長30", 30, 2);
    const std::string pdf = (form_kit::keptPdfFolder(dir.path()) / "hjn_longest.pdf").string();
    testsupport::CheckList check;
    print({"文字長25", "数値長45", "文字長21", "数値長21", "文字長30", "数値長30"}, true, true, false, 2, pdf, &check);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(check.shown, 1);
    EXPECT_TRUE(form_kit::namesTooNarrow(check.lines, "比準表", "格差の段階（左）")) << check.listed();
    const std::string text = form_kit::run({"pdftotext", pdf, "-"});
    EXPECT_NE(text.find("-999.00"), std::string::npos);
}

// The graph page heads itself with the four key texts at the 100 characters their fields hold:
// each prints whole, on the lines of its own box, and the page passes the layout check.
TEST_F(HjnPrintTest, TheGraphPageShowsKeyTextsOfAHundredCharactersWhole) {
    T_sisan::HjnTable t;
    t.key = {form_kit::fullWidth(100, "域"), form_kit::fullWidth(100, "準"), form_kit::fullWidth(100, "条"),
             form_kit::fullWidth(100, "項"), 1, 1};
    t.category = 2;
    t.digits = 1;
    t.resize(5);
    for (int i = 1; i <= 5; ++i) {
        t.titles[i - 1] = std::to_string(i * 100);
        t.differentials[i - 1] = i - 1;
        for (int j = 1; j <= 5; ++j) t.setRate(i, j, j - i);
    }
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    const auto tpl = print({t.key.item}, false, true, false, 1);
    ASSERT_EQ(tpl, (std::vector<std::string>{"SO_HJN_2.crf"}));
    ASSERT_EQ(pages.size(), 1u);
    for (const std::string& key : {t.key.zone, t.key.setName, t.key.condition, t.key.item})
        EXPECT_TRUE(pages[0].has(key)) << key;
}

TEST_F(HjnPrintTest, TablesAndGraphsGoToPdf) {
    put("数値25", 25, 2);
    put("数値45", 45, 2);
    put("数値100", 100, 2);
    put("文字5", 5, 1);
    put("数値10", 10, 2);
    const std::string pdf = (form_kit::keptPdfFolder(dir.path()) / "hjn_print.pdf").string();
    const auto tpl = print({"数値25", "数値45", "数値100", "文字5", "数値10"}, true, true, false, 2, pdf);
    EXPECT_EQ(tpl.size(), 1u + 1 + 5 + 17 + 1 + 2);
    EXPECT_EQ(std::count(tpl.begin(), tpl.end(), "SO_HJN_1.crf"), 2);
    EXPECT_EQ(std::count(tpl.begin(), tpl.end(), "SO_HJN_2.crf"), 1);
    EXPECT_EQ(std::count(tpl.begin(), tpl.end(), "SO_HJN_5.crf"), 2 + 12);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 10000u);
}

}  // namespace
