#include "tables/SO_HJN_P01.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "core/base/dialogs.h"
#include "platform/report/page.h"
#include "platform/forms/message_box.h"
#include "platform/report/print_queue.h"
#include "platform/forms/grid.h"
#include "tables/SO_HJN_0.h"
#include "tables/hjn_store.h"

namespace {

// The graph's frame is x 9500 to 26500 and y 3300 to 16300, its first point at the axes' corner
// (kX0, kY0).
constexpr double kX0 = 9500, kY0 = 16300;

// The page layouts of a table of n grades: template, pitches, and the blocks of 30 rows and
// columns on the multi-page layouts.
struct HjnPageLayout {
    int pages = 0;       // 0: nothing printed
    int blocks = 1;      // row (and column) blocks per side
    int rowPitch = 700;
    int colPitch = 1000;
    int perBlock = 21;   // rows and matrix columns per page
};

HjnPageLayout hjnLayoutFor(int n) {
    if (n >= 0 && n <= 21) return {1, 1, 700, 1000, 21};
    if (n <= 30) return {1, 1, 500, 700, 30};
    if (n <= 60) return {4, 2, 500, 700, 30};
    if (n <= 90) return {9, 3, 500, 700, 30};
    if (n <= 100) return {16, 4, 500, 700, 30};
    return {};
}

// A differential by the table's 表示桁数: 1 "0", 2 "0.0", 3 "0.00"; another value prints none.
std::string hjnDigitsText(double v, int digits) {
    const char* pattern = digits == 1 ? "0" : digits == 2 ? "0.0" : digits == 3 ? "0.00" : nullptr;
    return pattern ? PRINT_V7::FormatPattern(v, pattern) : std::string();
}

std::string hjnHashes(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return v == 0 ? std::string() : std::string(buf);
}

// Text left-aligned from x, or right-aligned ending at x.
void hjnLeft(MduPrint_V7::Page& page, long x, long y, const std::string& s, long width = 6000) {
    MduPrint_V7::DrawTextInBox(page, x, y, width, 0, 1, s);
}
void hjnRight(MduPrint_V7::Page& page, long xEnd, long y, const std::string& s, long width = 3000) {
    MduPrint_V7::DrawTextInBox(page, xEnd - width, y, width, 0, 3, s);
}

// The width a label takes at a font width: half-width characters take half.
long hjnLabelWidth(const std::string& s, long fontWidth) {
    long w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += c < 0x80 ? fontWidth / 2 : fontWidth;
        i += n;
    }
    return w;
}

// The labels of the graph page: a label goes where it keeps clear of those already placed, else it is
// left out (a table of many steps labels as many as fit apart).
struct HjnLabels {
    struct Box {
        long x0, y0, x1, y1;
    };
    std::vector<Box> placed;
    std::vector<long> stepLines;  // the x of every vertical line of the chart
    bool fits(const Box& b) const {
        for (const auto& p : placed)
            if (b.x0 < p.x1 + 100 && p.x0 < b.x1 + 100 && b.y0 < p.y1 && p.y0 < b.y1) return false;
        for (long x : stepLines)
            if (x > b.x0 + 20 && x < b.x1 - 20 && b.y0 < 16300) return false;
        return true;
    }
};

bool hjnShowsDifferentials(const T_sisan::HjnTable& t) {
    for (double g : t.differentials)
        if (g != 0) return true;
    return false;
}

}  // namespace

SO_HJN_P01::SO_HJN_P01(SO_HJN_0& list) : Form("SO_HJN_P01", "【印刷】"), list_(list) {
    setDialog(true);
    forms::Toolbar& tb = SSActiveToolBars1;
    tb.addTool("ID_印刷設定", "印刷設定...");
    tb.addTool("ID_終了", "終了");
    tb.addMenu("ID_ファイル", "【ファイル】", {"ID_印刷設定", "", "ID_終了"});
    tb.addBand("menu", {"ID_ファイル"}, true);
    tb.onCommand = [this](const std::string& id) {
        if (id == "ID_印刷設定") {
            PrinterOpt::ShowFor("SO_HJN_P01");
        } else if (id == "ID_終了") {
            Unload();
        }
    };
    Frame1.setCaption("比準表");
    static const char* const checks[] = {"比準表を印刷する", "グラフを印刷する", "(最終ランクまで)"};
    for (int i = 0; i < 3; ++i) {
        Check1.add(i).setCaption(checks[i]);
        Check1[i].setParent(&Frame1);
    }
    Text1.setLocked(true);
    Text1.setSize(6000, 0);
    static const char* const buttons[] = {"印刷開始", "プレビュー", "キャンセル", "PDF出力"};
    for (int i = 0; i < 4; ++i) Command1.add(i).setCaption(buttons[i]);
    Command1[2].setCancel(true);
    row({&Check1[0]}, &Frame1);
    row({&Check1[1]}, &Frame1);
    row({"　　", &Check1[2]}, &Frame1);
    row({&Frame1});
    row({&Text1});
    row({&ProgressBar1});
    row({forms::stretch(), &Command1[0], &Command1[1], &Command1[3], &Command1[2]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        Check1[0].setChecked(true);
        Text1.setText("");
    };
    Command1.onClick([this](int i) {
        if (i == 0 && report::printQueues().empty()) {
            // Nothing to print on: the dialog stays, for the preview or a PDF file.
            forms::MsgBox("プリンタが登録されていません。\nプレビューまたはPDF出力をお使いください。", forms::vbExclamation);
            return;
        }
        // What the tables would print blank comes up before anything goes out or a file is asked for.
        const int mode = i == 3 ? 2 : i;
        if (i <= 1 || i == 3)
            if (!MduPrint_V7::ConfirmBeforeOutput(name(), "比準表", [&] { PRN_MAIN(mode); })) return;
        MduPrint_V7::CheckedOutput checked;
        if (i == 3) {
            const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "比準表");
            if (path.empty()) return;
            MduPrint_V7::printGlobals().PdfOutputPath = path;
            PRN_MAIN(2);
        } else if (i <= 1) {
            PRN_MAIN(i);
        }
        Unload();
    });
}

void SO_HJN_P01::Disp(SO_HJN_0& list) {
    SO_HJN_P01 dialog(list);
    dialog.Load();
    dialog.setCaption("【印刷】 [" + core::openFile().CurrentFileFolder + "]");
    dialog.Show(true);
    if (dialog.isLoaded()) dialog.Unload();
}

void SO_HJN_P01::PRN_MAIN(int mode) {
    forms::Grid& g = list_.vaSpread1;
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) != 0) ++count;
    if (count == 0) return;
    ProgressBar1.setRange(0, count);
    ProgressBar1.setValue(0);
    QvGlobal::GetPaperScale("SO_HJN_P01");
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    MduPrint_V7::BeginPrintJob(mode, 0);
    const std::string path = T_sisan::HjnPath();
    int done = 0;
    bool first = true;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
        const std::string zone = g.GetText(2, r), setName = g.GetText(3, r), condition = g.GetText(4, r),
                          item = g.GetText(5, r);
        if (QvGlobal::FileExists(path)) {
            Text1.setText("ただ今、「" + zone + "－" + setName + "－" + item + "」印刷中・・・");
            if (Check1[0].checked()) PRN_01_1(zone, setName, item, condition, 0, first, mode);
            if (Check1[1].checked()) PRN_01_2(zone, setName, item, condition, 0, first, mode);
            first = false;
        }
        if (!MduPrint_V7::Rehearsing()) g.SetText(1, r, "0");
        ProgressBar1.setValue(++done);
    }
    if (MduPrint_V7::Rehearsing()) {  // the print check's run
        MduPrint_V7::EndPrintJob(mode, 1, 0);
        ProgressBar1.setValue(0);
        Text1.setText("");
        return;
    }
    Text1.setText(MduPrint_V7::FinishedRunText(mode));
    MduPrint_V7::EndPrintJob(mode, 1, 0);
}

void SO_HJN_P01::PRN_01_1(const std::string& zone, const std::string& setName, const std::string& item,
                          const std::string& condition, int duplex, bool, int mode) {
    if (zone.empty() && setName.empty() && item.empty()) return;
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) return;
    tables::HjnKey key{zone, setName, condition, item, 0, 0};
    const auto table = T_sisan::ReadHjnTable(path, key);
    if (!table) return;
    const int n = table->grades();
    const HjnPageLayout layout = hjnLayoutFor(n);
    if (layout.pages == 0) return;
    const bool single = layout.pages == 1;
    const bool numbered = n > 21 || !single;
    const bool showDiff = hjnShowsDifferentials(*table);
    for (int p = 0; p < layout.pages; ++p) {
        const int rowBlock = p % layout.blocks, colBlock = p / layout.blocks;
        const char* tpl = n <= 21 ? "SO_HJN_1.crf" : rowBlock == colBlock ? "SO_HJN_3.crf" : "SO_HJN_5.crf";
        const std::string tplPath = MduPrint_V7::TemplatePath(tpl);
        if (!QvGlobal::FileExists(tplPath)) return;
        MduPrint_V7::Page page;
        long bx = 500, by = 500;
        MduPrint_V7::OpenTemplatePage(page, tplPath, mode, bx, by, duplex, 0, true, true, "", 0, 0);
        page->setup().offsetX += kPageMargin;
        page->setup().offsetY += kPageMargin;
        TemplatesUsed.push_back(tpl);
        const int firstRow = rowBlock * layout.perBlock + 1;
        const int firstCol = colBlock * layout.perBlock + 3;
        // On one-page layouts the titles also head the matrix columns (items the layer draws).
        if (single)
            for (int k = 1; k <= n; ++k) {
                const std::string& title = table->titles[static_cast<std::size_t>(k) - 1];
                if (table->category == 2) MduPrint_V7::SetItemText(page, "右" + std::to_string(k), "～" + title);
                else MduPrint_V7::SetItemText(page, "左" + std::to_string(k), title);
            }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::SetPageFont(page, 300, 300);
        if (!single) hjnLeft(page, 26500, 1500, hjnHashes(p + 1) + " / " + hjnHashes(layout.pages), 3000);
        hjnLeft(page, 3700, 2300, zone, 5400);
        hjnLeft(page, 9300, 2300, setName, 7800);
        hjnLeft(page, 17300, 2300, condition, 4800);
        hjnLeft(page, 22300, 2300, item, 6800);
        if (numbered) {
            // Three-digit numbers ("100.") fit the narrow columns of the larger tables in narrower digits.
            if (layout.colPitch < 1000) MduPrint_V7::SetPageFont(page, 250, 300);
            for (int j = 1; j <= layout.perBlock; ++j)
                hjnLeft(page, layout.colPitch * (j - 1) + 7250, 3800, hjnHashes(firstCol + j - 3) + ".", layout.colPitch);
            MduPrint_V7::SetPageFont(page, 300, 300);
        }
        for (int k = firstRow; k < firstRow + layout.perBlock && k <= n; ++k) {
            const long y = layout.rowPitch * (k - firstRow + 1) + 3900;
            MduPrint_V7::DrawTextInBox(page, k == 100 ? 100 : 0, y, k == 100 ? 1900 : 2000, 0, 3, std::to_string(k) + ".");
            const std::string& title = table->titles[static_cast<std::size_t>(k) - 1];
            // A word title, its cell holding up to 100 characters, prints whole on its row's line,
            // narrowed as far as it must (the check names one too long to read there).
            if (table->category == 2) hjnRight(page, 4900, y, "～" + title, 2700);
            else MduPrint_V7::DrawValueInColumn(page, {"格差の段階（左）", false, {}, true}, 2200, y, 2700, 1, title, 2700);
            if (showDiff) hjnRight(page, 6900, y, hjnDigitsText(table->differentials[static_cast<std::size_t>(k) - 1], table->digits), 1900);
        }
        if (!single) MduPrint_V7::SetPageFont(page, 250, 300);
        for (int l = firstRow; l < firstRow + layout.perBlock && l <= table->matrixRows; ++l) {
            const long y = layout.rowPitch * (l - firstRow + 1) + 3900;
            for (int m = firstCol; m < firstCol + layout.perBlock && m <= table->matrixColumns; ++m) {
                const auto v = table->rate(l, m - 2);
                if (!v) continue;
                hjnRight(page, layout.colPitch * (m - firstCol + 1) + 7050, y, hjnDigitsText(*v, table->digits),
                         layout.colPitch - 100);
            }
        }
        MduPrint_V7::EndTemplatePage(page, mode);
    }
}

void SO_HJN_P01::PRN_01_2(const std::string& zone, const std::string& setName, const std::string& item,
                          const std::string& condition, int duplex, bool, int mode) {
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) return;
    const auto table = T_sisan::ReadHjnTable(path, tables::HjnKey{zone, setName, condition, item, 0, 0});
    if (!table || table->category != 2) return;
    const int n = table->grades();
    const int pitch = n > 21 ? 500 : 700;
    const std::string tplPath = MduPrint_V7::TemplatePath(n > 21 ? "SO_HJN_4.crf" : "SO_HJN_2.crf");
    if (!QvGlobal::FileExists(tplPath)) return;
    MduPrint_V7::Page page;
    long bx = 500, by = 500;
    MduPrint_V7::OpenTemplatePage(page, tplPath, mode, bx, by, duplex, 0, true, true, "", 0, 0);
    page->setup().offsetX += kPageMargin;
    page->setup().offsetY += kPageMargin;
    TemplatesUsed.push_back(n > 21 ? "SO_HJN_4.crf" : "SO_HJN_2.crf");
    // The page is ended whatever goes wrong while it is drawn.
    try {
        MduPrint_V7::SetItemText(page, "用途", zone);
        MduPrint_V7::SetItemText(page, "比準表名", setName);
        MduPrint_V7::SetItemText(page, "条件", table->key.condition);
        MduPrint_V7::SetItemText(page, "項目名", item);
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::SetPageFont(page, 300, 300);
        const bool showDiff = hjnShowsDifferentials(*table);
        std::vector<double> t, g;
        for (int i = 1; i <= n; ++i) {
            const std::string& title = table->titles[static_cast<std::size_t>(i) - 1];
            t.push_back(QvGlobal::LeadingNumber(title));
            g.push_back(table->differentials[static_cast<std::size_t>(i) - 1]);
            if (i > 30) continue;
            const long y = pitch * i + 3900;
            hjnRight(page, 4900, y, "～" + title, 2700);
            if (showDiff) hjnRight(page, 7300, y, hjnDigitsText(g.back(), table->digits), 2000);
        }
        const int c = Check1[2].checked() ? n : n - 1;
        if (c >= 1) {
            const double h = std::fabs(t[static_cast<std::size_t>(c) - 1] - t[0]);
            const double v = std::fabs(g[static_cast<std::size_t>(c) - 1] - g[0]);
            // No vertical spread, no chart: nothing to divide by.
            if (v != 0) {
                // The steps scale by the spans from the first grade to the last, which they fill when the
                // table rises; steps that go back and forth add up to more than the span, and then share
                // the frame by their sum, so that no point leaves it.
                double across = 0, up = 0;
                for (int k = 1; k < c; ++k) {
                    across += std::fabs(std::fabs(t[k - 1]) - std::fabs(t[k]));
                    up += std::fabs(std::fabs(g[k - 1]) - std::fabs(g[k]));
                }
                const double o = h == 0 ? 0 : 17000 / std::max(h, across);
                const double m = 13000 / std::max(v, up);
                MduPrint_V7::SetPen(page, 2, 5, 0);
                for (long y = 3300; y <= 16300; y += 1300) MduPrint_V7::DrawLine(page, 9500, y, 26500, y);
                MduPrint_V7::SetPen(page, 1, 10, 0);
                MduPrint_V7::DrawLine(page, 9500, 16300, 9500, 3300);
                MduPrint_V7::DrawLine(page, 9500, 16300, 26500, 16300);
                auto titleText = [&](int i) { return table->titles[static_cast<std::size_t>(i) - 1]; };
                auto diffText = [&](int i) { return hjnDigitsText(g[static_cast<std::size_t>(i) - 1], table->digits); };
                HjnLabels labels;
                // The x of the points on the axis: their markers reach 1 mm below it, over the titles' row.
                std::vector<long> axisMarks;
                // A title under the axis, right-aligned at x: on its own row (16400 after an odd step and
                // for the first title, 16800 after an even one), else on the other where it would print
                // over a title already there or within 0.5 pt of the marker of a point on the axis (the
                // first point's, at the axes' corner, reaches 1 mm below it); left out where neither
                // keeps clear.
                auto axisLabel = [&](long xEnd, const std::string& text, int step) {
                    const long w = hjnLabelWidth(text, 300);
                    const long own = step % 2 == 0 && step > 0 ? 16800L : 16400L;
                    constexpr long kReach = 100 + 10 + 25;  // half the marker, half its pen, 0.5 pt more
                    auto clearOfMarks = [&](long x0, long x1, long row) {
                        for (long mx : axisMarks)
                            if (x0 < mx + kReach && mx - kReach < x1 && row + 13 < 16400 + 10 + 25) return false;
                        return true;
                    };
                    for (long row : {own, own == 16400L ? 16800L : 16400L}) {
                        const HjnLabels::Box b{xEnd - w, row, xEnd, row + 300};
                        if (!labels.fits(b) || !clearOfMarks(b.x0, b.x1, row)) continue;
                        labels.placed.push_back(b);
                        MduPrint_V7::SetPageFont(page, 300, 300);
                        hjnRight(page, xEnd, row, text, 2000);
                        return;
                    }
                };
                // A differential beside its point, inside the chart and clear of its lines and of the
                // other labels (0.5 pt from the ink of its digits): right of the point, else left of
                // it, a little higher or lower where that keeps clear; left out where nothing does.
                // The first point's stands left of the chart, against the axis, as the axis's figure.
                // The chart's points, and the lines and marks drawn between them (the steps' levels,
                // their bars up from the axis, the line from point to point, the square at each point).
                std::vector<double> px{kX0}, py{kY0};
                for (int k = 1; k <= c - 1; ++k) {
                    px.push_back(px.back() + o * std::fabs(std::fabs(t[k - 1]) - std::fabs(t[k])));
                    py.push_back(py.back() - m * std::fabs(std::fabs(g[k - 1]) - std::fabs(g[k])));
                }
                struct Stroke { double x1, y1, x2, y2, half; };
                std::vector<Stroke> strokes;
                for (std::size_t k = 1; k < px.size(); ++k) {
                    strokes.push_back({px[k - 1], py[k - 1], px[k], py[k], 10});
                    strokes.push_back({px[k - 1], py[k], px[k], py[k], 5});
                    strokes.push_back({px[k - 1], 16300, px[k - 1], py[k], 5});
                    strokes.push_back({px[k], 16300, px[k], py[k], 5});
                }
                for (std::size_t k = 0; k < px.size(); ++k)
                    for (const Stroke& side : {Stroke{px[k] - 100, py[k] - 100, px[k] + 100, py[k] - 100, 10},
                                               Stroke{px[k] - 100, py[k] + 100, px[k] + 100, py[k] + 100, 10},
                                               Stroke{px[k] - 100, py[k] - 100, px[k] - 100, py[k] + 100, 10},
                                               Stroke{px[k] + 100, py[k] - 100, px[k] + 100, py[k] + 100, 10}})
                        strokes.push_back(side);
                // Does a stroke come within `keep` of the box? (Sampled along it: strokes are short.)
                auto touches = [](const Stroke& st, double x0, double y0, double x1, double y1, double keep) {
                    const double len = std::hypot(st.x2 - st.x1, st.y2 - st.y1);
                    const int n = std::max(1, int(len / 20));
                    for (int i = 0; i <= n; ++i) {
                        const double sx = st.x1 + (st.x2 - st.x1) * i / n, sy = st.y1 + (st.y2 - st.y1) * i / n;
                        const double dx = std::max({0.0, x0 - sx, sx - x1}), dy = std::max({0.0, y0 - sy, sy - y1});
                        if (std::hypot(dx, dy) < keep + st.half) return true;
                    }
                    return false;
                };
                auto clearOfLines = [&](long left, long right, long top, bool inside) {
                    const long inkTop = top - 13, inkFoot = top + 304, keep = 25;
                    if (!inside) return true;  // left of the chart, where its lines do not reach
                    for (long gy = 3300; gy <= 16300; gy += 1300)
                        if (gy > inkTop - keep && gy < inkFoot + keep) return false;
                    for (long x : labels.stepLines)
                        if (x > left - keep && x < right + keep) return false;
                    for (const Stroke& st : strokes)
                        if (touches(st, left, inkTop, right, inkFoot, keep)) return false;
                    return left >= 9500 + keep && right <= 26500 - keep;
                };
                auto pointLabel = [&](long atX, long atY, const std::string& text, bool first) {
                    const long w = hjnLabelWidth(text, 330);
                    std::vector<long> lefts{9400 - 60 - w};  // the first: left of its marker at the corner
                    if (!first) {
                        // 300 right of the point, else in the middle of the step that ends at it (the last
                        // point's place when the frame ends there), else beside the point or in the step
                        // after it.
                        long next = 26500, prev = 9500;
                        for (long x : labels.stepLines) {
                            if (x > atX) next = std::min(next, x);
                            if (x < atX) prev = std::max(prev, x);
                        }
                        const long own = prev + (atX - prev - w) / 2;
                        lefts = {atX + 300, own, own + 40, own - 40, atX - 300 - w, atX + (next - atX - w) / 2,
                                 atX - 150 - w, atX + 150, atX - 500 - w, atX + 500};
                    }
                    for (long left : lefts)
                        for (long dy : {0L, -200L, 200L, -400L, 400L, -600L, 600L, -800L, 800L, -1000L, 1000L}) {
                            const long top = atY + dy;
                            if (top - 13 < 3300 + 25 || (top + 304 > 16300 - 25 && !first)) continue;
                            const HjnLabels::Box b{left, top, left + w, top + 330};
                            if (!clearOfLines(left, left + w, top, !first) || !labels.fits(b)) continue;
                            labels.placed.push_back(b);
                            MduPrint_V7::SetPageFont(page, 330, 330);
                            hjnRight(page, left + w, top, text, 2000);
                            return;
                        }
                };
                {
                    double sx = kX0;
                    labels.stepLines.push_back(std::lround(kX0));
                    for (int k = 1; k <= c - 1; ++k) {
                        sx += o * std::fabs(std::fabs(t[k - 1]) - std::fabs(t[k]));
                        labels.stepLines.push_back(std::lround(sx));
                    }
                }
                for (std::size_t k = 0; k < px.size(); ++k)
                    if (std::lround(py[k]) == std::lround(kY0)) axisMarks.push_back(std::lround(px[k]));
                axisLabel(std::lround(kX0), titleText(1), 0);
                // On the axis, its first point's line (a little above it, clear of the first title under it).
                pointLabel(9500, std::lround(kY0) - 185, diffText(1), true);
                double x = kX0, y = kY0;
                for (int k = 1; k <= c - 1; ++k) {
                    const double x2 = x + o * std::fabs(std::fabs(t[k - 1]) - std::fabs(t[k]));
                    MduPrint_V7::SetPen(page, 2, 10, 0);
                    MduPrint_V7::DrawLine(page, std::lround(x2), 16300, std::lround(x2), 3300);
                    axisLabel(std::lround(x2), titleText(k + 1), k);
                    const double y2 = y - m * std::fabs(std::fabs(g[k - 1]) - std::fabs(g[k]));
                    MduPrint_V7::SetPen(page, 1, 20, 0);
                    MduPrint_V7::DrawLine(page, std::lround(x), std::lround(y), std::lround(x2), std::lround(y2));
                    pointLabel(std::lround(x2), std::lround(y2), diffText(k + 1), false);
                    MduPrint_V7::SetPen(page, 1, 10, 0);
                    MduPrint_V7::DrawLine(page, std::lround(x), std::lround(y2), std::lround(x2), std::lround(y2));
                    MduPrint_V7::DrawLine(page, std::lround(x), 16300, std::lround(x), std::lround(y2));
                    MduPrint_V7::DrawLine(page, std::lround(x2), 16300, std::lround(x2), std::lround(y2));
                    MduPrint_V7::SetPen(page, 1, 20, 0);
                    MduPrint_V7::DrawRectangle(page, std::lround(x) - 100, std::lround(y) - 100, std::lround(x) + 100,
                                               std::lround(y) + 100);
                    x = x2;
                    y = y2;
                }
                MduPrint_V7::SetPen(page, 1, 20, 0);
                MduPrint_V7::DrawRectangle(page, std::lround(x) - 100, std::lround(y) - 100, std::lround(x) + 100,
                                           std::lround(y) + 100);
            }
        }
    } catch (const std::exception&) {
    }
    MduPrint_V7::EndTemplatePage(page, mode);
}
