/*
 * Runs forms without a real window: a HeadlessUi is set up first, then a form is loaded into it
 * and user actions such as clicks, keys and drags are played on its controls. Handlers append
 * strings to the form's log, and the tests compare that log as a whole, so both the events and
 * their order are checked. Pop-ups and beeps are read back from the HeadlessUi, while shapes are
 * checked through the list that drawing() returns. Answers to a pop-up have to be given before the
 * call that opens it.
 */
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

// The shared screen for most tests here. Its handlers write to one log in the order they run, so a
// test with several phases clears the log before it compares the next one.
class MouseSheet : public Form {
public:
    ControlArray<TextBox> ImText1{*this, "ImText1"};
    ControlArray<Button> SSCommand1{*this, "SSCommand1"};
    Grid vaSpread1{*this, "vaSpread1"};
    ComboBox Combo1{*this, "Combo1"};
    Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    MenuItem Menu01{*this, "Menu01"};
    ControlArray<MenuItem> Menu01_01{*this, "Menu01_01"};
    Shape shpMark{*this, "shpMark"};
    Line Line1{*this, "Line1"};
    std::vector<std::string> log;

    MouseSheet() : Form("MouseSheet", "シート") {
        ImText1.addRange(0, 1);
        SSCommand1.addRange(0, 1);
        ImText1.onMouseDown([this](int i, int b, int s, int x, int y) { note("down", i, b, s, x, y); });
        ImText1.onMouseUp([this](int i, int b, int s, int x, int y) { note("up", i, b, s, x, y); });
        ImText1.onClick([this](int i) { log.push_back("click " + std::to_string(i)); });
        SSCommand1.onMouseEnter([this](int i) { log.push_back("enter " + std::to_string(i)); });
        SSCommand1.onMouseLeave([this](int i) { log.push_back("leave " + std::to_string(i)); });
        onMouseMove = [this](int, int, int, int) { log.push_back("form move"); };

        for (const char* e : {"昭和", "平成", "令和"}) Combo1.AddItem(e);
        SSActiveToolBars1.addTool("ID_コピー", "コピー");
        SSActiveToolBars1.addTool("ID_貼り付け", "貼り付け");
        SSActiveToolBars1.addTool("ID_クリア", "クリア");
        SSActiveToolBars1.addMenu("ID_編集", "編集", {"ID_コピー", "ID_貼り付け", "", "ID_クリア"});
        SSActiveToolBars1.setToolEnabled("ID_貼り付け", false);
        SSActiveToolBars1.onCommand = [this](const std::string& id) { log.push_back(id); };
        // Hiding the parent does not empty its pop-up: PopupMenu(Menu01) still offers the
        // children, whose own visibility decides whether they are listed.
        Menu01.setVisible(false);
        for (int i = 1; i <= 3; ++i) Menu01_01.add(i).setParent(&Menu01);
        Menu01_01[1].setCaption("コピー");
        // A caption of "-" turns the item into a separator. It still takes a place in the entries,
        // so item 3 is found at position 2.
        Menu01_01[2].setCaption("-");
        Menu01_01[3].setCaption("自動的に番号を振りなおす");
        Menu01_01.onClick([this](int i) { log.push_back("menu " + std::to_string(i)); });
    }
    // Puts one mouse event on one line, so a left press with Shift on element 1 at 150,30 reads
    // "down 1 b1 s1 150,30".
    void note(const char* what, int i, int b, int s, int x, int y) {
        log.push_back(std::string(what) + " " + std::to_string(i) + " b" + std::to_string(b) + " s" +
                      std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

}  // namespace

TEST(Mouse, PressReleaseAndClickInTheOrderScreensRelyOn) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    f.ImText1[1].mouseClick(vbLeftButton, vbShiftMask, 150, 30);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 1 b1 s1 150,30", "up 1 b1 s1 150,30", "click 1"}));
    EXPECT_TRUE(f.ImText1[1].hasFocus());
    // The right button fires no Click and moves no focus.
    f.log.clear();
    f.ImText1[0].rightClick();
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 0 b2 s0 0,0", "up 0 b2 s0 0,0"}));
    EXPECT_TRUE(f.ImText1[1].hasFocus());
    f.ImText1[0].setEnabled(false);
    // Acting on a disabled control raises an error instead of being ignored, so a script cannot go
    // on as if the press had worked.
    EXPECT_THROW(f.ImText1[0].mouseDown(vbLeftButton), UserActionError);
}

TEST(Mouse, HoverEntersAndLeavesOneControlAtATime) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    f.SSCommand1[0].mouseMove();
    f.SSCommand1[0].mouseMove(0, 0, 20, 20);  // still over it: no second enter
    // Moving straight to the other button must first leave the old one, which gives "leave 0"
    // before "enter 1".
    f.SSCommand1[1].mouseMove();
    EXPECT_TRUE(f.SSCommand1[1].mouseOver());
    f.mouseMove();  // onto the form's own surface
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter 0", "leave 0", "enter 1", "leave 1", "form move"}));
    EXPECT_EQ(f.hoveredControl(), nullptr);
    // A disabled button does not light up.
    f.log.clear();
    f.SSCommand1[0].setEnabled(false);
    f.SSCommand1[0].mouseMove();
    EXPECT_TRUE(f.log.empty());
}

TEST(Mouse, GridReportsTheCellUnderThePointer) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    auto& g = f.vaSpread1;
    g.setMaxCols(4);
    g.setMaxRows(30);
    // One wider column, one taller row and a hidden column make the cells uneven, so a lookup that
    // divides by a single cell size would fail below.
    g.setColWidth(2, 20);
    g.setRowHeight(5, 30);
    g.setColHiddenAt(3, true);
    // Every cell's own corner and last twip name that cell, hidden ones skipped.
    for (int c = 0; c <= 4; ++c) {
        if (c == 3) continue;
        for (int r = 0; r <= 30; ++r) {
            int x = 0, y = 0, w = 0, h = 0, col = 0, row = 0;
            g.GetCellPos(c, r, x, y, w, h);
            ASSERT_TRUE(g.GetCellFromScreenCoord(col, row, x, y));
            EXPECT_EQ(col, c) << c << "," << r;
            EXPECT_EQ(row, r) << c << "," << r;
            // The cell covers x up to x + w - 1. The point x + w already lies past it, so the pair
            // of corners pins both edges.
            g.GetCellFromScreenCoord(col, row, x + w - 1, y + h - 1);
            EXPECT_EQ(col, c);
            EXPECT_EQ(row, r);
        }
    }
    int col = 0, row = 0;
    g.GetCellFromScreenCoord(col, row, 1000000, 1000000);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    // Far beyond the last cell the lookup gives -1 for both indexes; left of the grid it returns
    // false.
    EXPECT_FALSE(g.GetCellFromScreenCoord(col, row, -1, 5));
}

TEST(PopupMenu, MenuItemsOfTheFormPopUpAndRunTheChoice) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    f.Menu01_01[1].setChecked(true);
    ui.answerPopup("自動的に番号を振りなおす");
    f.PopupMenu(f.Menu01);
    ASSERT_EQ(ui.popups().size(), 1u);
    const auto& shown = ui.popups()[0].entries;
    ASSERT_EQ(shown.size(), 3u);
    // The id joins the array's name and the item's index, so position 0 in the pop-up is item 1 of
    // the array.
    EXPECT_EQ(shown[0].id, "Menu01_01(1)");
    EXPECT_TRUE(shown[0].checked);
    EXPECT_TRUE(shown[1].isSeparator());
    EXPECT_EQ(f.log, std::vector<std::string>{"menu 3"});
    // Hidden items are not offered; a dismissed menu runs nothing; positions reach the backend.
    f.Menu01_01[3].setVisible(false);
    ui.answerPopup(std::nullopt);
    f.PopupMenu(f.Menu01, 300, 450);
    EXPECT_EQ(ui.popups()[1].entries.size(), 2u);
    EXPECT_EQ(ui.popups()[1].at.form, &f);
    EXPECT_EQ(ui.popups()[1].at.y, 450);
    // The one line left is "menu 3" from the first pop-up; dismissing the second added nothing.
    EXPECT_EQ(f.log.size(), 1u);
    // Choosing what is not offered is a script error, and so is a pop-up nobody expected.
    ui.answerPopup("自動的に番号を振りなおす");
    EXPECT_THROW(f.PopupMenu(f.Menu01), ScriptError);
    EXPECT_THROW(f.PopupMenu(f.Menu01), ScriptError);
}

TEST(PopupMenu, ToolbarGroupPopsUpAtThePointer) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    // A handler set on the element takes the place of the array's: no "down 0" line is expected.
    // The pop-up runs inside the press, so its command is logged before the release.
    f.ImText1[0].onMouseDown = [&f](int button, int, int, int) {
        if (button == vbRightButton) f.SSActiveToolBars1.popup("ID_編集");
    };
    ui.answerPopup("ID_クリア");
    f.ImText1[0].rightClick();
    EXPECT_EQ(f.log, (std::vector<std::string>{"ID_クリア", "up 0 b2 s0 0,0"}));
    ASSERT_EQ(ui.popups().size(), 1u);
    EXPECT_FALSE(ui.popups()[0].entries[1].enabled);  // 貼り付け is disabled
    EXPECT_EQ(ui.popups()[0].at.control, nullptr);    // at the pointer
    ui.answerPopup("貼り付け");
    // The error starts in the press handler and comes out through rightClick to the test.
    EXPECT_THROW(f.ImText1[0].rightClick(), ScriptError);
}

TEST(BusyPointer, PutsBackThePointerHoweverTheRoutineEnds) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    // Ends by throwing, so the outer guard is undone by stack unwinding. The nested guard works on
    // the form's own pointer, which returns to the default while the screen is still busy.
    auto failing = [&] {
        BusyPointer busy;
        EXPECT_TRUE(isBusy());
        {
            BusyPointer nested(f);
            EXPECT_EQ(f.mousePointer(), vbHourglass);
        }
        EXPECT_EQ(f.mousePointer(), vbDefault);
        throw std::runtime_error("失敗");
    };
    EXPECT_THROW(failing(), std::runtime_error);
    EXPECT_EQ(screenPointer(), vbDefault);
    EXPECT_FALSE(isBusy(&f));
    // A pointer set by hand stays what it was when a guard ends.
    setScreenPointer(vbArrowHourglass);
    { BusyPointer busy; }
    EXPECT_EQ(screenPointer(), vbArrowHourglass);
    // The arrow with hourglass counts as busy too, even with no guard alive.
    EXPECT_TRUE(isBusy());
    setScreenPointer(vbDefault);
    f.SSCommand1[0].setMousePointer(vbCustom);
    EXPECT_EQ(f.SSCommand1[0].mousePointer(), vbCustom);
}

TEST(DropDown, AltDownOpensTheFocusedComboAndAChoiceClosesIt) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    int opened = 0;
    f.Combo1.onDropDown = [&] { ++opened; };
    f.Show();
    EXPECT_EQ(activeForm(), &f);
    f.Combo1.focus();
    f.Combo1.pressKey(vbKeyDown, vbAltMask);
    EXPECT_TRUE(f.Combo1.droppedDown());
    EXPECT_EQ(opened, 1);
    f.Combo1.choose("平成");
    EXPECT_FALSE(f.Combo1.droppedDown());
    f.Combo1.dropDown();
    f.Combo1.pressKey(vbKeyEscape);
    EXPECT_FALSE(f.Combo1.droppedDown());
    f.Combo1.setLocked(true);
    f.Combo1.dropDown();
    // On a locked combo the call does nothing: the list stays closed and no error is raised.
    EXPECT_FALSE(f.Combo1.droppedDown());
    f.Unload();
    EXPECT_EQ(activeForm(), nullptr);
}

TEST(Shapes, DrawingDescribesTheVisibleFiguresBackToFront) {
    HeadlessUi ui;
    auto& f = ui.load<MouseSheet>();
    f.shpMark.setGeometry(1000, 500, 3000, 1500);
    f.shpMark.setShape(vbShapeCircle);
    f.shpMark.setBorderWidth(3);
    f.shpMark.setBorderColor(0x0000FF);
    f.shpMark.setFillStyle(vbFSSolid);
    f.shpMark.setFillColor(0x80FFFF);
    f.Line1.setPoints(0, 2400, 6000, 2400);
    f.Line1.setBorderStyle(vbBSDot);
    auto ops = drawing(f);
    ASSERT_EQ(ops.size(), 2u);
    // A circle takes the shorter side, centred in its box.
    EXPECT_EQ(ops[0].kind, DrawOp::Ellipse);
    // The box is 3000 by 1500, so the diameter is 1500. The spare 1500 is split in two, giving
    // 1000 + 750 = 1750 on the left and 1750 + 1500 = 3250 on the right.
    EXPECT_EQ(ops[0].x1, 1750);
    EXPECT_EQ(ops[0].x2, 3250);
    EXPECT_EQ(ops[0].y1, 500);
    EXPECT_EQ(ops[0].borderWidth, 3);
    EXPECT_EQ(ops[0].fillStyle, vbFSSolid);
    EXPECT_EQ(ops[1].kind, DrawOp::Segment);
    EXPECT_EQ(ops[1].borderStyle, vbBSDot);
    EXPECT_EQ(f.Line1.geometry().width, 6000);
    f.Line1.ZOrder(1);  // to the back
    // The list is a snapshot, so it has to be fetched again after a change.
    ops = drawing(f);
    EXPECT_EQ(ops[0].control, &f.Line1);
    f.shpMark.setShape(vbShapeRoundedRectangle);
    f.shpMark.setVisible(false);
    ops = drawing(f);
    ASSERT_EQ(ops.size(), 1u);
    f.shpMark.setVisible(true);
    // The line was sent to the back and is drawn first, which leaves the shape at position 1.
    EXPECT_EQ(drawing(f)[1].kind, DrawOp::RoundedRectangle);
    EXPECT_GT(drawing(f)[1].cornerRadius, 0);
}

TEST(Backend, BeepAndPictureClipboard) {
    HeadlessUi ui;
    Beep();
    Beep();
    EXPECT_EQ(ui.beeps(), 2);
    // The forms:: prefix is needed because the local variable ui hides the function of the same
    // name.
    EXPECT_FALSE(forms::ui().clipboardHasImage());
    forms::ui().setClipboardImage("\x89PNG");
    EXPECT_TRUE(forms::ui().clipboardHasImage());
    EXPECT_EQ(forms::ui().clipboardImage(), "\x89PNG");
    forms::ui().setClipboardText("文字");
    // Text replaces the picture, so the two are not held side by side.
    EXPECT_FALSE(forms::ui().clipboardHasImage());
}

TEST(Splitter, ALockedPaneCannotBeDraggedOpen) {
    HeadlessUi ui;
    // The form is declared before the controls built on it, so it is destroyed after them.
    Form f("Card", "カード");
    Splitter spt(f, "Spt");
    Panel left(f, "PanLeft"), right(f, "PanRight");
    spt.addPane(left, 3600);
    spt.addPane(right);
    int moves = 0;
    spt.onMove = [&] { ++moves; };
    spt.dragBar(0, 2000);
    EXPECT_EQ(spt.paneSizes()[0], 2000);
    spt.setPaneSize(0, 0);
    spt.setPaneLocked(0, true);
    EXPECT_TRUE(spt.paneLocked(0));
    EXPECT_FALSE(spt.paneLocked(1));
    EXPECT_THROW(spt.dragBar(0, 3000), UserActionError);
    EXPECT_EQ(spt.paneSizes()[0], 0);
    EXPECT_THROW(spt.dragBar(1, 100), UserActionError);  // no bar after the last pane
    spt.setPaneLocked(0, false);
    spt.dragBar(0, 1500);
    // Counts the drags to 2000 and 1500. The two refused drags and the setPaneSize call from code
    // do not fire onMove.
    EXPECT_EQ(moves, 2);
}
