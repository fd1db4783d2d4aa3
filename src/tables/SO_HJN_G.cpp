/*
 * Draws the numeric table in the editor's grid as a step graph in a modal window. The first
 * activation draws it, and later clicks on the check box redraw it from the grid, which is read
 * afresh each time. Graph_Disply turns titles and differentials into two parallel lists, has
 * calc::StepGraphPoints place them, and then paints the axes before the steps. A category other
 * than 2 closes the window from inside the drawing call.
 */
#include "tables/SO_HJN_G.h"

#include <cmath>

#include "calc/comparison_table_rules.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_1.h"

namespace {
constexpr forms::Color kGraphGrey = forms::rgb(192, 192, 192);
constexpr forms::Color kGraphYellow = forms::rgb(255, 255, 0);
constexpr forms::Color kGraphCyan = forms::rgb(0, 255, 255);
constexpr forms::Color kGraphRed = forms::rgb(255, 0, 0);
}  // namespace

SO_HJN_G::SO_HJN_G(SO_HJN_1& editor) : Form("SO_HJN_G", "グラフ"), editor_(editor) {
    setDialog(true);
    Label1.setCaption("グ  　　ラ　　  フ");
    Label1.setFont("ＭＳ Ｐ明朝", 14.25, true);
    Label1.setForeColor(forms::rgb(0, 0, 128));
    Label1.setAlignment(forms::Align::Center);
    Pic1.setBackColor(forms::rgb(0, 0, 64));
    Pic1.setSize(11000, 6000);
    Chk1.setCaption("最終ランクをグラフ化する。");
    row({&Label1});
    row({&Pic1});
    row({&Chk1, forms::stretch()});
    onActivate = [this] {
        // The flag is set before drawing, so an activation that arrives around the message box
        // does not start a second drawing.
        if (drawn_) return;
        drawn_ = true;
        Graph_Disply();
    };
    // The tick taken by the mouse or the keys: the graph follows what the box shows.
    Chk1.onClick = [this] {
        if (drawn_) Graph_Disply();
    };
}

void SO_HJN_G::Disp(SO_HJN_1& editor) {
    SO_HJN_G window(editor);
    window.Load();
    window.Show(true);
    if (window.isLoaded()) window.Unload();
}

void SO_HJN_G::Graph_Disply() {
    if (editor_.categoryIndex() != 2) {
        forms::MsgBox("カテゴリータイプが数値のものだけ表示します。", forms::vbInformation);
        Pic1.Cls();
        Unload();
        return;
    }
    const forms::Grid& g = editor_.SS1;
    int a = 0;
    // Searching upward finds the last filled title; blank rows above it still count as grades.
    for (int r = g.MaxRows(); r >= 1; --r)
        if (!KELMAR::TrimBlanks(g.GetText(1, r)).empty()) {
            a = r;
            break;
        }
    if (a <= 1) {
        Pic1.Cls();
        return;
    }
    // Five filled titles give c = 4 with the box clear and 5 with it ticked.
    const int c = Chk1.checked() ? a : a - 1;
    std::vector<double> t, d;
    for (int i = 1; i <= c; ++i) {
        t.push_back(QvGlobal::LeadingNumber(g.GetText(1, i)));
        d.push_back(QvGlobal::LeadingNumber(g.GetText(2, i)));
    }
    // No spread in the titles or the differentials: nothing to scale, the surface stays as it was.
    if (std::fabs(t.back() - t.front()) == 0 || std::fabs(d.back() - d.front()) == 0) return;
    const auto points = calc::StepGraphPoints(t, d, {1500, 10500, 19500, 10000});
    if (points.empty()) return;

    // Scale comes first because the drawing below is in its units; y grows downward, so 500 is the
    // top of the vertical axis and 10500 its foot.
    Pic1.Scale(0, 0, 22000, 12000);
    Pic1.Cls();
    Pic1.setDrawWidth(1);
    Pic1.setDrawStyle(2);
    for (int y = 1500; y <= 9500; y += 1000) Pic1.Line(1500, y, 21500, y, kGraphGrey);
    Pic1.setDrawStyle(0);
    Pic1.setDrawWidth(2);
    Pic1.Line(1500, 10500, 1500, 500, kGraphGrey);
    Pic1.Line(1500, 10500, 21500, 10500, kGraphGrey);
    Pic1.setDrawWidth(1);
    auto text = [&](double x, double y, const std::string& s, const char* font, double size, forms::Color colour) {
        Pic1.setFont(font, size);
        Pic1.setForeColor(colour);
        Pic1.PrintAt(x, y, s);
    };
    text(200, 4500, "格", "ＭＳ Ｐ明朝", 13, kGraphYellow);
    text(200, 6000, "差", "ＭＳ Ｐ明朝", 13, kGraphYellow);
    text(9500, 11200, "カ テ ゴ リ ー", "ＭＳ Ｐ明朝", 13, kGraphGrey);
    text(1600, 10100, KELMAR::TrimBlanks(g.GetText(2, 1)), "ＭＳ Ｐゴシック", 11, kGraphYellow);
    text(1500, 10500, g.GetText(1, 1), "ＭＳ Ｐゴシック", 9, kGraphGrey);
    double r = points[0].x, y = points[0].y;
    auto dot = [&](double x0, double y0) {
        Pic1.setDrawWidth(6);
        Pic1.Circle(x0, y0, 10, kGraphYellow);
        // Left at 6, the pen would thicken the step lines of the next pass.
        Pic1.setDrawWidth(1);
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double x = points[i].x, y2 = points[i].y;
        Pic1.setDrawStyle(2);
        Pic1.Line(x, 10500, x, 500, kGraphGrey);
        Pic1.setDrawStyle(0);
        // Titles alternate between two heights so that neighbours in narrow steps overlap less;
        // point i takes its texts from grid row i + 1.
        text(x, i % 2 == 1 ? 10800 : 10500, g.GetText(1, static_cast<int>(i) + 1), "ＭＳ Ｐゴシック", 9, kGraphGrey);
        Pic1.Line(r, y, x, y2, kGraphCyan);
        text(x, y2, g.GetText(2, static_cast<int>(i) + 1), "ＭＳ Ｐゴシック", 11, kGraphYellow);
        Pic1.Line(r, y2, x, y2, kGraphRed);
        Pic1.Line(r, 10500, r, y2, kGraphRed);
        Pic1.Line(x, 10500, x, y2, kGraphRed);
        // The previous point's dot comes after the lines that meet there, so it stays on top; the
        // last point gets its dot after the loop.
        dot(r, y);
        r = x;
        y = y2;
    }
    dot(r, y);
}
