#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/shell/dialogs.h"

using namespace forms;

namespace {

// A small dialog: a number, OK and cancel; Disp returns 1 after OK, 2 otherwise.
class AskRows : public Form {
public:
    ControlArray<NumberBox> ImNum{*this, "ImNum"};
    Button CmdOK{*this, "CmdOK"};
    Button CmdCancel{*this, "CmdCancel"};
    int result = 2;
    AskRows() : Form("AskRows", "行数指定") {
        ImNum.add(0).setFormat("###");
        CmdOK.setCaption("OK(&O)");
        CmdCancel.setCaption("閉じる(&Q)");
        CmdCancel.setCancel(true);
        CmdOK.onClick = [this] { result = 1; Hide(); };
        CmdCancel.onClick = [this] { result = 2; Hide(); };
        onQueryUnload = [this](bool& cancel, int mode) {
            if (mode == 0) { cancel = true; Hide(); }
        };
    }
    int Disp() { result = 2; Show(true); return result; }
};

class Entry : public Form {
public:
    TextBox A{*this, "A"};
    Label L{*this, "L"};
    TextBox Disabled{*this, "Disabled"};
    ComboBox C{*this, "C"};
    TextBox Memo{*this, "Memo"};
    Toolbar Bar{*this, "SSActiveToolBars1"};
    std::vector<std::string> ran;
    Entry() : Form("Entry") {
        Disabled.setEnabled(false);
        Memo.setMultiLine(true);
        Memo.setTabStop(false);
        Bar.addTool("ID_戻る", "戻る");
        Bar.addTool("ID_保存", "保存");
        Bar.addToggle("ID_SOCHECK", "重複起動チェックを行う");
        Bar.addBand("main", {"ID_戻る", "", "ID_保存"});
        Bar.onCommand = [this](const std::string& id) {
            ran.push_back(id);
            if (id == "ID_保存") throw NumberedError(3022, "重複しています。");
        };
    }
};

}  // namespace

TEST(Focus, EnterFollowsTabOrderSkippingWhatCannotTakeFocus) {
    HeadlessUi ui;
    auto& f = ui.load<Entry>();
    f.A.focus();
    f.A.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.C);  // label and disabled box passed over
    f.C.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.A);  // wraps from the last
    f.Memo.focus();
    f.Memo.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.Memo);  // a new line, not a move
}

TEST(Focus, KeyPressHandlerCanSwallowEnterAndMoveItself) {
    HeadlessUi ui;
    auto& f = ui.load<Entry>();
    std::vector<std::string> events;
    f.A.onKeyPress = [&](int& k) { if (k == vbKeyReturn) { k = 0; f.Memo.setFocus(); } };
    f.A.onLostFocus = [&] { events.push_back("A lost"); };
    f.Memo.onGotFocus = [&] { events.push_back("Memo got"); };
    f.A.focus();
    f.A.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.Memo);
    EXPECT_EQ(events, (std::vector<std::string>{"A lost", "Memo got"}));
}

TEST(Modal, DispReturnsWhatTheUserChose) {
    HeadlessUi ui;
    auto& d = ui.load<AskRows>();
    ui.onModal("AskRows", [](Form& w) {
        auto& f = static_cast<AskRows&>(w);
        f.ImNum[0].type("3");
        f.CmdOK.click();
    });
    EXPECT_EQ(d.Disp(), 1);
    EXPECT_EQ(d.ImNum[0].value(), 3);

    ui.onModal("AskRows", [](Form& w) { w.close(); });  // the close box hides it
    EXPECT_EQ(d.Disp(), 2);
    EXPECT_TRUE(d.isLoaded());

    ui.onModal("AskRows", [](Form& w) { static_cast<AskRows&>(w).ImNum[0].pressKey(vbKeyEscape); });
    EXPECT_EQ(d.Disp(), 2);
    EXPECT_TRUE(ui.pending().empty());
}

TEST(Modal, AnUnscriptedModalFormOrOneLeftOpenFailsClearly) {
    HeadlessUi ui;
    auto& d = ui.load<AskRows>();
    EXPECT_THROW(d.Disp(), ScriptError);
    ui.onModal("AskRows", [](Form&) {});
    try {
        d.Disp();
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("still open"), std::string::npos);
    }
}

TEST(MessageBoxes, ScriptedAnswersAndUnexpectedBoxes) {
    HeadlessUi ui;
    ui.answerMsgBox("削除しても良いですか", vbYes);
    EXPECT_EQ(MsgBox("1行目のデーターを全て削除しても良いですか？", vbYesNo + vbQuestion), vbYes);
    EXPECT_EQ(ui.lastMessage(), "1行目のデーターを全て削除しても良いですか？");
    try {
        MsgBox("処理は終了しました。");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("処理は終了しました。"), std::string::npos);
    }
    ui.answerMsgBox("別の文", vbOK);
    EXPECT_THROW(MsgBox("処理は終了しました。"), ScriptError);
}

TEST(Toolbar, CommandsByIdAndErrorsAtTheEventBoundary) {
    HeadlessUi ui;
    auto& f = ui.load<Entry>();
    f.Bar.run("ID_戻る");
    ui.answerMsgBox("ｴﾗｰ番号：3022 重複しています。", vbOK);
    f.Bar.run("ID_保存");  // the handler throws; the form shows the error box
    EXPECT_EQ(f.ran, (std::vector<std::string>{"ID_戻る", "ID_保存"}));
    f.Bar.run("ID_SOCHECK");
    EXPECT_TRUE(f.Bar.toolChecked("ID_SOCHECK"));
    f.Bar.setToolEnabled("ID_戻る", false);
    EXPECT_THROW(f.Bar.run("ID_戻る"), UserActionError);
    EXPECT_THROW(f.Bar.run("ID_ない"), UserActionError);
}

TEST(Errors, ACancelledDialogIsSilent) {
    HeadlessUi ui;
    auto& f = ui.load<Entry>();
    f.Bar.onCommand = [](const std::string&) { throw CancelledError(); };
    f.Bar.run("ID_戻る");  // no box expected
    EXPECT_TRUE(ui.messages().empty());
}

TEST(Dialogs, FileAndFolderChoosersAreScripted) {
    HeadlessUi ui;
    ui.answerFileDialog(std::string("/tmp/a.pdf"));
    ui.answerFolderDialog(std::nullopt);
    shell::FileDialogRequest r;
    r.title = "PDF保存";
    EXPECT_EQ(shell::chooseFile(r), "/tmp/a.pdf");
    EXPECT_EQ(shell::chooseFolder({}), "");
    EXPECT_THROW(shell::chooseFile(r), ScriptError);
}

TEST(ToolWindow, ShownWithoutActivationAndItsListStillPicks) {
    HeadlessUi ui;
    Form owner("Owner");
    TextBox field(owner, "Text1");
    int ownerActivations = 0;
    owner.onActivate = [&] { ++ownerActivations; };
    owner.Show();
    field.focus();

    Form pick("Pick");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    int pickActivations = 0, clicks = 0;
    pick.onActivate = [&] { ++pickActivations; };
    list.onClick = [&] { ++clicks; };
    for (const char* t : {"渋谷", "原宿"}) list.AddItem(t);
    EXPECT_TRUE(pick.isToolWindow());
    pick.Show();
    EXPECT_TRUE(pick.isVisible());
    EXPECT_EQ(pickActivations, 0);
    EXPECT_EQ(ownerActivations, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_TRUE(field.hasFocus());
    list.choose(1);
    EXPECT_EQ(clicks, 1);
    // A modal show is a dialog the user works in: it is activated.
    ui.onModal("Pick", [](Form& f) { f.Hide(); });
    pick.Show(true);
    EXPECT_EQ(pickActivations, 1);
}

namespace {

// A view that holds typing in an editor until it is asked to commit it.
class EditorView : public FormView {
public:
    explicit EditorView(TextBox& target) : target_(target) {}
    void formChanged(Form&) override {}
    bool commitEdits(Form&) override {
        ++commits;
        if (!pending.empty()) target_.setText(pending);
        pending.clear();
        return true;
    }
    std::string pending;
    int commits = 0;

private:
    TextBox& target_;
};

}  // namespace

// Whichever way the user leaves or acts - a tool command, a button, the close box, an unload
// from code - what is still in an editor reaches the controls first.
TEST(Commit, PendingEditsReachTheControlsBeforeTheyAreRead) {
    HeadlessUi ui;
    struct Screen : Form {
        TextBox Text1{*this, "Text1"};
        Button Save{*this, "Save"};
        Toolbar Bar{*this, "SSActiveToolBars1"};
        std::vector<std::string> seen;
        Screen() : Form("Screen") {
            Bar.addTool("ID_保存", "保存");
            Bar.addBand("main", {"ID_保存"});
            Bar.onCommand = [this](const std::string&) { seen.push_back("tool " + Text1.text()); };
            Save.onClick = [this] { seen.push_back("button " + Text1.text()); };
            onQueryUnload = [this](bool&, int mode) { seen.push_back("unload " + Text1.text()); };
        }
    };
    auto& f = ui.load<Screen>();
    EditorView view(f.Text1);
    f.setView(&view);
    view.pending = "一";
    f.Bar.run("ID_保存");
    view.pending = "二";
    f.Save.click();
    view.pending = "三";
    f.close();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"tool 一", "button 二", "unload 三"}));
    f.Load();
    view.pending = "四";
    f.Unload();
    EXPECT_EQ(f.seen.back(), "unload 四");
    f.setView(nullptr);
}

// A figure still being typed when a command, a button, the close box or an unload takes it is
// left as Tab leaves it first: the screen's LostFocus works out what follows from it, so what
// the command reads (and stores) follows the figure. The keys stay in the box, and leaving it
// afterwards works nothing out again from the same figure.
TEST(Commit, TheFigureBeingTypedIsWorkedOutBeforeACommandTakesIt) {
    HeadlessUi ui;
    struct Screen : Form {
        NumberBox Area{*this, "Area"};
        NumberBox Price{*this, "Price"};
        NumberBox Unit{*this, "Unit"};
        Button Flat{*this, "Flat"};      // takes no focus (a tool-like button)
        Button Save{*this, "Save"};
        Toolbar Bar{*this, "SSActiveToolBars1"};
        std::vector<std::string> seen;
        int worked = 0;
        Screen() : Form("Screen") {
            for (NumberBox* b : {&Area, &Price, &Unit}) b->setFormat("###,###,###");
            Area.setValue(100);
            Unit.setLocked(true);
            Flat.setTabStop(false);
            Bar.addTool("ID_保存", "保存");
            Bar.addBand("main", {"ID_保存"});
            // The screen's arithmetic runs as a typed figure's box is left.
            Price.onLostFocus = [this] {
                if (!Price.typedSinceEntered()) return;
                ++worked;
                Unit.setValue(Price.value() / Area.value());
            };
            Bar.onCommand = [this](const std::string&) { seen.push_back("tool " + Unit.text()); };
            Flat.onClick = [this] { seen.push_back("flat " + Unit.text()); };
            Save.onClick = [this] { seen.push_back("button " + Unit.text()); };
            onQueryUnload = [this](bool&, int) { seen.push_back("unload " + Unit.text()); };
        }
    };
    auto& f = ui.load<Screen>();
    f.Show();
    ASSERT_TRUE(f.Price.type("10000"));
    f.Bar.run("ID_保存");
    EXPECT_TRUE(f.Price.hasFocus()) << "the keys stay in the box";
    ASSERT_TRUE(f.Price.type("20000"));
    f.Flat.click();
    ASSERT_TRUE(f.Price.type("30000"));
    f.Save.click();
    f.Price.focus();
    ASSERT_TRUE(f.Price.type("40000"));
    f.close();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"tool 100", "flat 200", "button 300", "unload 400"}));
    EXPECT_EQ(f.worked, 4) << "each figure worked out once";
    f.Load();
    f.Show();
    ASSERT_TRUE(f.Price.type("50000"));
    f.Unload();
    EXPECT_EQ(f.seen.back(), "unload 500");

    // Left by the keys after a command took it: nothing worked out again; a box only entered, or
    // one holding a figure it cannot keep, works nothing out for a command.
    f.Load();
    f.Show();
    f.worked = 0;
    ASSERT_TRUE(f.Price.type("60000"));
    f.Bar.run("ID_保存");
    f.Price.pressKey(vbKeyTab);
    EXPECT_EQ(f.worked, 1);
    f.Price.focus();
    f.Bar.run("ID_保存");
    EXPECT_EQ(f.worked, 1);
    ui.answerMsgBox("", vbOK);
    EXPECT_FALSE(f.Price.type("1,000,000,000"));
    ui.answerMsgBox("", vbOK);
    f.Bar.run("ID_保存");
    EXPECT_EQ(f.worked, 1);
    EXPECT_EQ(f.seen.back(), "tool 600") << "the command waits for the figure held";
    f.Price.giveUpHeldTyping();
    f.Unload();
}

TEST(Keys, EscapeReachesTheCancelButtonFromAFocusedButton) {
    HeadlessUi ui;
    auto& f = ui.load<AskRows>();
    ui.onModal("AskRows", [](Form& form) {
        auto& d = static_cast<AskRows&>(form);
        d.CmdOK.focus();
        d.CmdOK.pressKey(vbKeyEscape);
    });
    EXPECT_EQ(f.Disp(), 2);
    EXPECT_FALSE(f.isVisible());
}

namespace {

// Two columns side by side above a last row; the boxes are made in another order than they stand.
class Columns : public Form {
public:
    TextBox Last{*this, "Last"};
    TextBox B2{*this, "B2"};
    TextBox A1{*this, "A1"};
    TextBox B1{*this, "B1"};
    TextBox A2{*this, "A2"};
    Label Note{*this, "Note"};
    Panel Left{*this, "Left"};
    Panel Right{*this, "Right"};
    Columns() : Form("Columns") {
        A1.setParent(&Left);
        A2.setParent(&Left);
        B1.setParent(&Right);
        B2.setParent(&Right);
        row({&A1}, &Left);
        row({&A2}, &Left);
        row({&B1}, &Right);
        row({&B2}, &Right);
        row({&Left, &Right});
        row({&Note, &Last});
    }
};

// A Tab (or Shift+Tab) from each box and where the focus went.
struct TabStep {
    TextBox* from;
    bool back;
    TextBox* to;
};
void expectTabSteps(Form& f, const std::vector<TabStep>& steps) {
    for (const TabStep& s : steps) {
        SCOPED_TRACE(s.from->displayName() + (s.back ? " Shift+Tab" : " Tab"));
        s.from->focus();
        s.from->pressKey(vbKeyTab, s.back ? vbShiftMask : 0);
        EXPECT_EQ(f.activeControl(), s.to);
    }
}

}  // namespace

TEST(Focus, TabGoesInReadingOrderAndShiftTabBack) {
    HeadlessUi ui;
    auto& f = ui.load<Columns>();
    f.Show();
    const std::vector<TabStep> steps = {
        {&f.A1, false, &f.A2}, {&f.A2, false, &f.B1}, {&f.B1, false, &f.B2}, {&f.B2, false, &f.Last},
        {&f.Last, false, &f.A1}, {&f.A1, true, &f.Last}, {&f.B1, true, &f.A2}, {&f.Last, true, &f.B2},
    };
    expectTabSteps(f, steps);
    // Enter without a handler of the screen goes the same way; a box that cannot take the focus is passed.
    f.B1.setEnabled(false);
    f.A2.focus();
    f.A2.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.B2);
}

TEST(Focus, TabFollowsTheScreensEnterOrder) {
    HeadlessUi ui;
    auto& f = ui.load<Columns>();
    f.Show();
    // The screen's Enter order: A1 to B2, B2 to A2; the others say nothing.
    f.enterOrder = [&](const Control& from) -> Control* {
        if (&from == &f.A1) return &f.B2;
        if (&from == &f.B2) return &f.A2;
        return nullptr;
    };
    const std::vector<TabStep> steps = {
        {&f.A1, false, &f.B2}, {&f.B2, false, &f.A2}, {&f.A2, false, &f.B1},  // A2: reading order
        {&f.B2, true, &f.A1}, {&f.A2, true, &f.B2}, {&f.B1, true, &f.A2},
    };
    expectTabSteps(f, steps);
    // A target that cannot take the focus: the reading order holds.
    f.B2.setVisible(false);
    f.A1.focus();
    f.A1.pressKey(vbKeyTab);
    EXPECT_EQ(f.activeControl(), &f.A2);
}

// A box that takes no typing (locked: a figure the screen fills itself) is grey and passed by:
// Tab, Shift+Tab and Enter go round it, a screen moving the focus to it moves it on to the next
// box that takes typing, and one clicked keeps the focus (to be read or copied) until Enter moves on.
TEST(Focus, ABoxThatTakesNoTypingIsPassedBy) {
    HeadlessUi ui;
    auto& f = ui.load<Columns>();
    f.Show();
    f.A2.setLocked(true);
    expectTabSteps(f, {{&f.A1, false, &f.B1}, {&f.B1, true, &f.A1}});
    f.A1.focus();
    f.A1.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.B1);
    f.A1.focus();
    EXPECT_TRUE(f.A2.setFocus());
    EXPECT_EQ(f.activeControl(), &f.B1);
    f.A2.focus();
    EXPECT_EQ(f.activeControl(), &f.A2);
    EXPECT_FALSE(f.A2.type("5"));
    f.A2.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.B1);
    // The screen's Enter order naming the locked box: on to the first box after it that takes typing.
    f.enterOrder = [&](const Control& from) -> Control* { return &from == &f.A1 ? &f.A2 : nullptr; };
    expectTabSteps(f, {{&f.A1, false, &f.B1}});
    // A screen whose Enter stays in the box (the last of a chain) keeps it there when the box
    // takes typing; a locked one clicked goes on all the same.
    f.A1.onKeyDown = [](int& key, int) {
        if (key == vbKeyReturn) key = 0;
    };
    f.A2.onKeyDown = f.A1.onKeyDown;
    f.A1.focus();
    f.A1.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.A1);
    f.A2.focus();
    f.A2.pressEnter();
    EXPECT_EQ(f.activeControl(), &f.B1);
}

TEST(ToolWindow, AClickOutsideOrEscapePutsItAwayWithoutAPick) {
    HeadlessUi ui;
    auto& owner = ui.load<Columns>();
    Button cancel(owner, "Cancel");
    cancel.setCancel(true);
    int cancelled = 0;
    cancel.onClick = [&] { ++cancelled; };
    owner.Show();

    Form pick("Pick");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    int picks = 0;
    list.onClick = [&] { ++picks; };
    list.AddItem("令和");

    struct Case { const char* what; std::function<void()> act; bool staysShown; };
    const std::vector<Case> cases = {
        {"a click in the field it serves", [&] { owner.A1.mouseClick(); }, true},
        {"a click on another field", [&] { owner.B1.mouseClick(); }, false},
        {"a press on the window's own surface", [&] { owner.mouseDown(vbLeftButton); }, false},
        {"Escape in the field", [&] { owner.A1.pressKey(vbKeyEscape); }, false},
        {"a press inside the list", [&] { list.mouseDown(vbLeftButton); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.A1.focus();
        pick.Show();
        ASSERT_EQ(pick.servedField(), &owner.A1);
        c.act();
        EXPECT_EQ(pick.isVisible(), c.staysShown);
        EXPECT_EQ(picks, 0);
        EXPECT_EQ(list.ListIndex(), -1);
    }
    // Escape went to the list, not to the window's cancel button; with no list shown it is the window's.
    EXPECT_EQ(cancelled, 0);
    pick.Hide();
    owner.A1.pressKey(vbKeyEscape);
    EXPECT_EQ(cancelled, 1);
    // Escape in a list that took the focus on purpose (its filter box) puts it away too.
    TextBox filter(pick, "Filter");
    owner.A1.focus();
    pick.Show();
    filter.pressKey(vbKeyEscape);
    EXPECT_FALSE(pick.isVisible());
}

// A reference held by a window that outlives the form: the form until it unloads (by code or
// the close box) or is destroyed, then nothing; a form loaded again gives a new reference.
TEST(FormRef, LetsGoWhenTheFormUnloadsClosesOrIsDestroyed) {
    HeadlessUi ui;
    for (int how = 0; how < 3; ++how) {
        auto form = std::make_unique<Entry>();
        form->Load();
        FormRef ref(*form);
        const FormRef copy = ref;
        ASSERT_EQ(ref.get(), form.get());
        if (how == 0) EXPECT_TRUE(form->Unload());
        else if (how == 1) form->close();
        else form.reset();
        EXPECT_EQ(ref.get(), nullptr) << how;
        EXPECT_FALSE(copy) << how;
        if (form) {
            form->Load();
            EXPECT_EQ(ref.get(), nullptr) << how;
            EXPECT_EQ(FormRef(*form).get(), form.get()) << how;
        }
    }
    // A form that refuses to close stays held.
    auto kept = std::make_unique<Entry>();
    kept->onQueryUnload = [](bool& cancel, int) { cancel = true; };
    kept->Load();
    FormRef ref(kept.get());
    kept->close();
    EXPECT_EQ(ref.get(), kept.get());
    EXPECT_FALSE(FormRef(nullptr));
}

// A window whose save as it closes fails (the handler throws, after the error is shown) asks
// whether to close without it, by each way it is closed: No keeps it loaded, Yes closes it.
TEST(Closing, ASaveThatFailsAsTheWindowClosesAsksBeforeAnythingIsLost) {
    HeadlessUi ui;
    for (const bool byUnload : {false, true}) {
        SCOPED_TRACE(byUnload ? "Unload" : "close");
        auto& f = ui.load<Entry>();
        int saves = 0;
        f.onQueryUnload = [&](bool&, int) {
            ++saves;
            throw std::runtime_error("ディスクに書き込めません。");
        };
        auto leave = [&] { return byUnload ? f.Unload() : (f.close(), !f.isLoaded()); };
        ui.answerMsgBox("ディスクに書き込めません。", vbOK);
        ui.answerMsgBox("変更を保存できませんでした。\n保存せずに閉じますか？", vbNo);
        EXPECT_FALSE(leave());
        EXPECT_TRUE(f.isLoaded());
        ui.answerMsgBox("ディスクに書き込めません。", vbOK);
        ui.answerMsgBox("保存せずに閉じますか？", vbYes);
        EXPECT_TRUE(leave());
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(saves, 2);
        EXPECT_TRUE(ui.pending().empty());
    }
}
