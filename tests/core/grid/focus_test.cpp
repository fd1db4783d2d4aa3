/*
 * Checks the code that moves the focus between a form's controls, and helpers for the input
 * method, the clipboard, grid cells, lists, number boxes and scroll panels, on small forms in a
 * headless UI. clsFocus is given a form through SetControls first; after that a call names the
 * control to start from, and flags say whether a grid is walked or a multi-line box may be left.
 * The clipboard calls take the active control by reference, so the tests set the pointer again
 * before each one.
 */
#include <gtest/gtest.h>

#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;
using core::clsFocus;
using core::ClsIME;

namespace {

// Tab indexes 0 text box, 1 label, 2 disabled text box, 3 combo box.
class Four : public Form {
public:
    // The tab indexes follow the order of these members, so moving one changes the expected
    // targets.
    TextBox Text1{*this, "Text1"};
    Label Label1{*this, "Label1"};
    TextBox Text2{*this, "Text2"};
    ComboBox Combo1{*this, "Combo1"};
    Four() : Form("Four") { Text2.setEnabled(false); }
};

// Holds two controls that keep the focus unless a flag lets it go: the grid, which is walked by
// its cells, and the multi-line box. After is where the focus lands once Memo is left.
class WithGrid : public Form {
public:
    TextBox Text1{*this, "Text1"};
    Grid Spd{*this, "Spd"};
    TextBox Memo{*this, "Memo"};
    TextBox After{*this, "After"};
    WithGrid() : Form("WithGrid") {
        Spd.setMaxCols(3);
        Spd.setMaxRows(2);
        Memo.setMultiLine(true);
    }
};

}  // namespace

TEST(ClsFocus, EnterSkipsLabelsAndDisabledBoxesAndWraps) {
    HeadlessUi ui;
    auto& f = ui.load<Four>();
    clsFocus focus;
    focus.SetControls(f);
    EXPECT_EQ(focus.upperBound(), 3);
    f.Text1.focus();
    // From index 0 the label at 1 and the disabled box at 2 are passed over; from 3, the last, the
    // search goes on at 0.
    focus.NextControls(&f.Text1, false);
    EXPECT_EQ(f.activeControl(), &f.Combo1);
    focus.NextControls(&f.Combo1, false);
    EXPECT_EQ(f.activeControl(), &f.Text1);
    EXPECT_EQ(focus.CurrentControl(), &f.Text1);
}

TEST(ClsFocus, GetNextControlAndPrevControls) {
    HeadlessUi ui;
    auto& f = ui.load<Four>();
    clsFocus focus;
    focus.SetControls(f);
    EXPECT_EQ(focus.GetNextControl(&f.Combo1, false), &f.Text1);  // last: the first focusable
    EXPECT_EQ(focus.GetNextControl(&f.Text1, false), &f.Combo1);  // the disabled box is passed over
    f.Combo1.setTabStop(false);
    EXPECT_EQ(focus.GetNextControl(&f.Text1, false), &f.Combo1);  // TabStop is not tested there
    f.Combo1.setTabStop(true);
    f.Combo1.focus();
    focus.PrevControls(&f.Text1, false);  // from the first slot: the last focusable
    EXPECT_EQ(f.activeControl(), &f.Combo1);
    // Leaves a disabled box, a label and another disabled box in front of Combo1; from here the
    // walk back does not wrap.
    f.Text1.setEnabled(false);
    focus.PrevControls(&f.Combo1, false);  // nothing enabled before it: stays
    EXPECT_EQ(f.activeControl(), &f.Combo1);
}

TEST(ClsFocus, GridsAreWalkedCellByCellBeforeTheFocusLeaves) {
    HeadlessUi ui;
    auto& f = ui.load<WithGrid>();
    clsFocus focus;
    focus.SetControls(f);
    f.Spd.focus();
    // Row 2 is the last row, so after column 3 no cell is left and the next step leaves the grid.
    f.Spd.setActiveCell(1, 2);
    f.Spd.setColHiddenAt(2, true);
    focus.NextControls(&f.Spd, false);
    EXPECT_EQ(f.Spd.ActiveCol(), 1);  // without blnSpread nothing happens
    focus.NextControls(&f.Spd, true);
    EXPECT_EQ(f.Spd.ActiveCol(), 3);  // the hidden column is skipped
    focus.NextControls(&f.Spd, true);
    EXPECT_EQ(f.activeControl(), &f.Memo);
    focus.NextControls(&f.Memo, false);
    EXPECT_EQ(f.activeControl(), &f.Memo);
    focus.NextControls(&f.Memo, false, true);
    EXPECT_EQ(f.activeControl(), &f.After);
}

TEST(ClsIME, SwitchesOnlyWhileHoldingTheContext) {
    HeadlessUi ui;
    auto& f = ui.load<WithGrid>();
    ClsIME ime;
    EXPECT_FALSE(ime.SetIMEMode(false));
    EXPECT_TRUE(ime.SetContext(f.Spd));
    EXPECT_TRUE(ime.SetIMEMode(false));
    EXPECT_FALSE(f.Spd.imeOpen());
    EXPECT_TRUE(ime.ReleaseContext());
    // With the context released the switch is refused and the state stays as it was. Releasing
    // once more still succeeds.
    EXPECT_FALSE(ime.SetIMEMode(true));
    EXPECT_FALSE(f.Spd.imeOpen());
    EXPECT_TRUE(ime.ReleaseContext());
}

TEST(Clipboard, CopyCutPasteOfFieldsAndGridBlocks) {
    HeadlessUi ui;
    auto& f = ui.load<WithGrid>();
    f.Spd.setMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) f.Spd.SetText(c, r, std::to_string(r) + std::to_string(c));
    Control* active = &f.Spd;
    // -1 stands for the whole extent in that direction. A cell's text is its row digit and column
    // digit, so "32" is row 3, column 2. Tabs part the cells, and each row, the last too, ends in
    // CR LF.
    f.Spd.setSelection(-1, 3, -1, 4);  // whole rows 3-4
    KELMAR::CopySelection(active);
    EXPECT_EQ(active, nullptr);
    EXPECT_EQ(ui.clipboardText(), "31\t32\t33\r\n41\t42\t43\r\n");
    f.Spd.setSelection(2, -1, 2, -1);  // whole column 2
    active = &f.Spd;
    KELMAR::CopySelection(active);
    EXPECT_EQ(ui.clipboardText(), "12\r\n22\r\n32\r\n42\r\n");

    f.Text1.setText("東京都");
    f.Text1.setSelection(0, 2);
    active = &f.Text1;
    KELMAR::CutSelection(active);
    EXPECT_EQ(ui.clipboardText(), "東京");
    EXPECT_EQ(f.Text1.text(), "都");
    active = &f.After;
    KELMAR::PasteSelection(active);
    EXPECT_EQ(f.After.text(), "東京");

    ui.setClipboardPicture();
    ui.answerMsgBox("データの型が一致しません！", vbOK);
    active = &f.After;
    KELMAR::PasteSelection(active);
    EXPECT_EQ(f.After.text(), "東京");
}

TEST(KelmarControls, CorrectionRowsAndTheOtherDetailCell) {
    HeadlessUi ui;
    auto& f = ui.load<WithGrid>();
    Grid& g = f.Spd;
    g.setMaxCols(5);
    g.setMaxRows(3);
    EXPECT_EQ(KELMAR::CheckCorrectionRows(g), "");
    g.SetText(1, 1, "条件");
    g.SetText(2, 1, "12");
    // The blanks, half-width before and full-width after, must not hide その他; column 4 of this row
    // is empty, which makes it an error.
    g.SetText(3, 1, " その他　");
    EXPECT_EQ(KELMAR::CheckCorrectionRows(g),
              "【補正の内容】で、その他で[その他を選択した時の内容]が入っていない行があります。");
    KELMAR::ToggleOtherDetailCell(g, 1);
    EXPECT_EQ(g.cellLong(4, 1, CellProp::Lock), 0);
    EXPECT_EQ(g.cellLong(4, 1, CellProp::BackColor), 0xFFFFFF);
    g.SetText(3, 1, "角地");
    g.SetText(4, 1, "内容");
    // With a choice other than その他 the cell is locked and also loses its text, so no stale detail
    // stays behind.
    KELMAR::ToggleOtherDetailCell(g, 1);
    EXPECT_EQ(g.cellLong(4, 1, CellProp::Lock), 1);
    EXPECT_EQ(g.GetText(4, 1), "");
}

TEST(KelmarControls, ListSelectionByBytePrefix) {
    HeadlessUi ui;
    auto& f = ui.load<Four>();
    f.Combo1.AddItem("AB東京\t1");
    f.Combo1.AddItem("東京都庁");
    // The length counts bytes: 東京 takes four in CP932. The first item contains the word but does
    // not begin with it, so item 1 is chosen.
    KELMAR::SelectListByBytePrefix(f.Combo1, "東京", 4);
    EXPECT_EQ(f.Combo1.ListIndex(), 1);
    KELMAR::SelectListByBytePrefix(f.Combo1, "大阪", 4);
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
}

TEST(KelmarControls, ReadOnlyAndSpins) {
    HeadlessUi ui;
    Form f("F");
    NumberBox n(f, "ImNumber1", 0);
    KELMAR::SetControlReadOnly(n, true);
    EXPECT_TRUE(n.locked());
    EXPECT_EQ(n.foreColor(), 0xC00000);
    EXPECT_EQ(n.negativeColor(), 0xC00000);
    KELMAR::DisableNumberSpins(f);
    EXPECT_FALSE(n.spinEnabled());
    f.Load();
    n.focus();
    EXPECT_FALSE(n.type("5"));  // a read-only box refuses typing
}

TEST(KelmarControls, ScrollControlIntoViewMovesOnlyWhenNeeded) {
    HeadlessUi ui;
    Form f("F");
    ScrollPanel p(f, "SSScrollMain");
    p.setGeometry(0, 0, 6340, 4340);  // 6000 x 4000 visible
    TextBox t(f, "ImText1", 1);
    t.setParent(&p);
    t.setGeometry(1000, 1000, 2000, 300);
    KELMAR::ScrollControlIntoView(p, &t, 0, 0);
    EXPECT_EQ(p.VPosition(), 0);
    // The field now ends at 9000 + 300 = 9300, so the panel scrolls to 5300, just far enough to
    // show its lower edge. For a field above the view, as in the next step, it scrolls to the
    // field's top instead.
    t.setGeometry(1000, 9000, 2000, 300);
    KELMAR::ScrollControlIntoView(p, &t, 0, 0);
    EXPECT_EQ(p.VPosition(), 9300 - 4000);
    t.setGeometry(1000, 500, 2000, 300);
    KELMAR::ScrollControlIntoView(p, &t, 0, 0);
    EXPECT_EQ(p.VPosition(), 500);
    // A field the layout places: its twips say nothing of where it stands, so the view decides.
    f.row({&t}, &p);
    t.setGeometry(1000, 9000, 2000, 300);
    KELMAR::ScrollControlIntoView(p, &t, 0, 0);
    EXPECT_EQ(p.VPosition(), 500);
    EXPECT_EQ(p.keepTarget(), &t);
}
