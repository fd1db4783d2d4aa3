// Alternating row colours and row text colours of the grid, the picture's drawing surface, and the
// run guard that refuses a second command while a print or batch run lets events through.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

class StripedList : public Form {
public:
    Grid vaSpread1{*this, "vaSpread1", 0};
    StripedList() : Form("StripedList") {
        vaSpread1.setMaxCols(3);
        vaSpread1.setMaxRows(5);
        const char* names[] = {"e", "d", "c", "b", "a"};
        for (int r = 1; r <= 5; ++r) vaSpread1.SetText(1, r, names[r - 1]);
    }
};

constexpr Color kWhite = 0xFFFFFF, kPale = 0xF0E8E0, kNavy = 0x800000, kRed = 0x0000FF, kYellow = 0x00FFFF;

}  // namespace

TEST(GridRowColours, StripesByPlaceRowTextColoursWithTheRowAndWrittenColoursWin) {
    HeadlessUi ui;
    auto& g = ui.load<StripedList>().vaSpread1;
    EXPECT_EQ(g.shownBackColor(1, 1), kDefaultColor);
    g.SetOddEvenRowColor(kWhite, kDefaultColor, kPale, kNavy);
    struct Case { int col, row; Color back, fore; };
    const Case striped[] = {{1, 1, kWhite, kDefaultColor}, {3, 2, kPale, kNavy}, {2, 5, kWhite, kDefaultColor}};
    for (const auto& c : striped) {
        EXPECT_EQ(g.shownBackColor(c.col, c.row), c.back) << c.row;
        EXPECT_EQ(g.shownForeColor(c.col, c.row), c.fore) << c.row;
    }
    EXPECT_EQ(g.shownBackColor(1, 0), kDefaultColor);  // headers keep the style's

    // A row's text colour and a cell's back colour, written, win over the stripes.
    g.setRowForeColor(1, kRed);  // row "e"
    g.setCellProp(2, 2, CellProp::BackColor, kYellow);
    EXPECT_EQ(g.shownForeColor(3, 1), kRed);
    EXPECT_EQ(g.shownBackColor(2, 2), kYellow);
    EXPECT_EQ(g.shownBackColor(1, 2), kPale);

    // Sorting moves the row with its text colour; the stripes stay where they are.
    g.sortRows(1, 5, {1});
    EXPECT_EQ(g.GetText(1, 5), "e");
    EXPECT_EQ(g.shownForeColor(1, 5), kRed);
    EXPECT_EQ(g.shownForeColor(1, 1), kDefaultColor);
    EXPECT_EQ(g.shownBackColor(1, 4), kPale);

    // Growing the sheet stripes the new rows; the reset takes the stripes away, written colours stay.
    g.setMaxRows(8);
    EXPECT_EQ(g.shownBackColor(1, 8), kPale);
    g.resetOddEvenRowColor();
    EXPECT_EQ(g.shownBackColor(1, 8), kDefaultColor);
    EXPECT_EQ(g.shownForeColor(1, 2), kDefaultColor);
    EXPECT_EQ(g.shownForeColor(2, 5), kRed);
}

namespace {

class GraphWindow : public Form {
public:
    Picture Pic1{*this, "Pic1"};
    GraphWindow() : Form("GraphWindow", "グラフ") {
        Pic1.setGeometry(0, 0, 11000, 6000);
        Pic1.setForeColor(kWhite);
    }
};

}  // namespace

TEST(PictureDrawing, StrokesKeepTheUserScalePenAndFont) {
    HeadlessUi ui;
    auto& pic = ui.load<GraphWindow>().Pic1;
    pic.Scale(0, 0, 22000, 12000);
    EXPECT_EQ(pic.ScaleWidth(), 22000);
    pic.setDrawStyle(2);  // dotted grid line
    pic.Line(1500, 1500, 21500, 1500, 0xC0C0C0);
    pic.setDrawStyle(0);
    pic.setDrawWidth(2);
    pic.Line(1500, 10500, 1500, 500);  // the picture's ForeColor
    pic.setDrawWidth(6);
    pic.Circle(1500, 10500, 10, kYellow);
    pic.setFont("ＭＳ Ｐ明朝", 13);
    pic.PrintAt(200, 4500, "格");
    pic.Print("差");  // on the next line, back at the left edge

    const auto& s = pic.strokes();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].kind, PictureStroke::Segment);
    EXPECT_EQ(s[0].style, 2);
    EXPECT_EQ(s[0].color, 0xC0C0C0);
    EXPECT_EQ(s[0].x2, 21500);
    EXPECT_EQ(s[1].color, kWhite);
    EXPECT_EQ(s[1].width, 2);
    EXPECT_EQ(s[2].kind, PictureStroke::Circle);
    EXPECT_EQ(s[2].radius, 10);
    EXPECT_EQ(s[2].width, 6);
    EXPECT_EQ(s[3].text, "格");
    EXPECT_EQ(s[3].fontName, "ＭＳ Ｐ明朝");
    EXPECT_EQ(s[3].fontSize, 13);
    EXPECT_EQ(s[4].x1, 0);
    // One line of 13 points (260 twips and a fifth) in a scale of 12000 units over 6000 twips.
    EXPECT_NEAR(s[4].y1 - s[3].y1, 13 * 20 * 1.2 * 2, 1e-9);

    pic.Cls();
    EXPECT_TRUE(pic.strokes().empty());
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_THROW(pic.Scale(0, 0, 0, 100), std::invalid_argument);
}

namespace {

class RunScreen : public Form {
public:
    Button cmdPrint{*this, "cmdPrint"};
    Button cmdStop{*this, "cmdStop"};
    Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    int runs = 0, nestedRuns = 0, stops = 0, commands = 0;
    bool closed = false;
    std::function<void()> duringRun;  // what the user does while the run lets events through

    RunScreen() : Form("RunScreen", "印刷") {
        SSActiveToolBars1.addTool("ID_印刷", "印刷");
        SSActiveToolBars1.addTool("ID_中止", "中止");
        cmdPrint.onClick = [this] { run(); };
        cmdStop.onClick = [this] { ++stops; };
        SSActiveToolBars1.onCommand = [this](const std::string& id) {
            ++commands;
            if (id == "ID_印刷") run();
        };
        onUnload = [this] { closed = true; };
    }
    void run() {
        if (isRunning()) ++nestedRuns;
        RunGuard guard(*this, {&cmdStop}, {"ID_中止"});
        ++runs;
        if (duringRun) duringRun();
    }
};

}  // namespace

TEST(RunGuard, ASecondCommandDuringARunIsRefusedAndTheStopStillWorks) {
    HeadlessUi ui;
    auto& s = ui.load<RunScreen>();
    s.Show();
    s.duringRun = [&] {
        s.cmdPrint.click();                      // a second print: refused
        s.SSActiveToolBars1.run("ID_印刷");      // the same through the tool bar
        s.close();                               // the close box: the form stays loaded
        EXPECT_TRUE(s.isLoaded());
        s.cmdStop.click();                       // the run's own stop passes
        s.SSActiveToolBars1.run("ID_中止");
    };
    s.cmdPrint.click();
    EXPECT_EQ(s.runs, 1);
    EXPECT_EQ(s.nestedRuns, 0);
    EXPECT_EQ(s.stops, 1);
    EXPECT_EQ(s.commands, 1);  // only the stop tool
    EXPECT_EQ(ui.beeps(), 3);
    EXPECT_FALSE(s.isRunning());

    // After the run everything is the user's again.
    s.duringRun = nullptr;
    s.SSActiveToolBars1.run("ID_印刷");
    EXPECT_EQ(s.runs, 2);
    s.close();
    EXPECT_TRUE(s.closed);
}

// A run that can be stopped takes the close box as its stop: the close box asks the run (the form
// stays loaded) instead of being refused; after the run it closes the form again.
TEST(RunGuard, TheCloseBoxAsksAStoppableRunToStop) {
    HeadlessUi ui;
    auto& s = ui.load<RunScreen>();
    s.Show();
    int asked = 0;
    s.onCloseDuringRun = [&] { ++asked; };
    s.duringRun = [&] {
        s.close();
        EXPECT_TRUE(s.isLoaded());
    };
    s.cmdPrint.click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ui.beeps(), 0);
    EXPECT_FALSE(s.closed);
    s.close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(s.closed);
}
