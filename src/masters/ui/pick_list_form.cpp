#include "masters/ui/pick_list_form.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/settings.h"
#include "masters/pick_rows.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/text/decimal_text.h"

namespace masters::ui {

namespace {

PickListForm::Locator& locator() {
    static PickListForm::Locator l;
    return l;
}

// 0: the backend's screen.
int gScreenWidth = 0;
int gScreenHeight = 0;

// Where the backend shows the control; without a window, its own geometry from the origin.
PickAnchor defaultAnchor(forms::Control& c) {
    PickAnchor a;
    if (auto r = forms::ui().controlOnScreen(c)) {
        a.screenX = r->left;
        a.screenY = r->top;
        a.width = r->width;
        a.height = r->height;
        return a;
    }
    const auto& g = c.geometry();
    a.screenX = g.left;
    a.screenY = g.top;
    a.width = g.width;
    a.height = g.height;
    return a;
}

}  // namespace

void PickListForm::setLocator(Locator l) { locator() = std::move(l); }

void PickListForm::setScreenSize(int w, int h) {
    gScreenWidth = w;
    gScreenHeight = h;
}

int PickListForm::screenWidth() { return gScreenWidth > 0 ? gScreenWidth : forms::ui().screenWidthTwips(); }
int PickListForm::screenHeight() { return gScreenHeight > 0 ? gScreenHeight : forms::ui().screenHeightTwips(); }

PickListForm::PickListForm(const std::string& formName) : forms::Form(formName, "マスタ") {
    setDialog(true);
    setToolWindow(true);
    setSize(rect_.width, rect_.height);
    ImText1.add(0).setSize(900, 0);
    ImText1[0].setImeMode(forms::ImeMode::Off);
    cmdFillter.add(0).setCaption("抽出解除（全表示）");
    cmdFillter[0].setSize(1900, 0);
    cmdFillter.add(1).setCaption("抽出");
    cmdFillter[1].setSize(700, 0);
    Check1.add(0).setCaption("抽出");
    imNumber1.add(2);
    Label1.setCaption("分科会");
    cmdShowMst.setCaption("マスタ表示");
    cmdOK.setCaption("OK");
    cmdAdd.setCaption("逆登録");
    lblMsg.setCaption("");
    // The hint wraps where the list narrows to stand clear of the fields round it.
    lblMsg.setWordWrap(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImText1[0], &cmdFillter[0], &cmdFillter[1]})
        c->setParent(&panFillter);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check1[0], &imNumber1[2], &Label1})
        c->setParent(&panBunka);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&panFillter, &panBunka, &cmdShowMst, &cmdOK,
                                                                     &cmdAdd, &lblMsg})
        c->setParent(&picBottom);
    panBunka.setVisible(false);
    panFillter.setVisible(false);
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setForeColor(0xFFFFFF);
    layoutForm();

    // The 分科会 filter is kept under the form's own name.
    onLoad = [this] {
        bunkakai_ = 0;
        imNumber1[2].setValue(leadingNumber(KELMAR::ReadKelmarIni(name(), "imNumber1(2)")));
        Check1[0].setValue(leadingNumber(KELMAR::ReadKelmarIni(name(), "Check1(0)")) != 0 ? 1 : 0);
    };
    onUnload = [this] {
        KELMAR::WriteKelmarIni(name(), "imNumber1(2)", text::FixedDecimals(imNumber1[2].value(), 0));
        KELMAR::WriteKelmarIni(name(), "Check1(0)", Check1[0].checked() ? "1" : "0");
    };
    // The close box hides the list; its owner keeps it loaded.
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {
            cancel = true;
            Hide();
        }
    };
    List1.onClick = [this] { pick(); };
    // Releasing the right button over the list puts it away without a pick.
    List1.onMouseUp = [this](int button, int, int, int) {
        if (button == forms::vbRightButton) Hide();
    };
    List1.onDblClick = [this] { pick(); };
    List1.onKeyDown = [this](int& key, int) {
        if (key == forms::vbKeyReturn) {
            key = 0;
            pick();
        }
    };
    cmdOK.onClick = [this] { pick(); };
    cmdAdd.onClick = [this] {
        if (AddItemClick) AddItemClick();
    };
    cmdShowMst.onClick = [this] { showMaster(); };
    cmdFillter.onClick([this](int i) {
        if (i == 0) ImText1[0].setText("");
        if (i == 0 || i == 1) fillList();
    });
    Check1.onClick([this](int) {
        if (!isLoading()) fillList();
    });
    imNumber1.onChange([this](int) {
        if (!isLoading()) fillList();
    });
}

PickListForm::~PickListForm() = default;

void PickListForm::layoutForm() {
    // The list fills the window the owner sized, in both directions.
    row(std::vector<forms::LayoutItem>{forms::grow(List1)}, nullptr, true);
    row({&picBottom});
    row({&ImText1[0], &cmdFillter[1], &cmdFillter[0]}, &panFillter);
    row({&Check1[0], &imNumber1[2], &Label1}, &panBunka);
    row({&panFillter}, &picBottom);
    row({&panBunka}, &picBottom);
    row({&lblMsg}, &picBottom);
    std::vector<forms::LayoutItem> buttons(4);
    buttons[0].control = &cmdShowMst;
    buttons[1].control = &cmdAdd;
    buttons[2] = forms::stretch();
    buttons[3].control = &cmdOK;
    row(std::move(buttons), &picBottom);
}

PickAnchor PickListForm::anchorFor(forms::Control& control, int& col, int& row) const {
    PickAnchor a = locator() ? locator()(control) : defaultAnchor(control);
    if (control.kind() == forms::ControlKind::Grid) {
        auto& grid = static_cast<forms::Grid&>(control);
        a.isGrid = true;
        if (col < 1) col = grid.ActiveCol();
        if (row < 1) row = grid.ActiveRow();
        int x = 0, y = 0, w = 0, h = 0;
        grid.GetCellPos(col, row, x, y, w, h);
        if (w > 0 && h > 0) a.cell = TwipsRect{x, y, w, h};
        else a.cell.reset();
    }
    return a;
}

void PickListForm::place(const TwipsRect& r, bool resize) {
    rect_ = r;
    if (resize) setSize(rect_.width, rect_.height);
    setPosition(rect_.left, rect_.top);
}

void PickListForm::AddItem(const std::string& szText) {
    cmdShowMst.setEnabled(false);
    if (!szText.empty()) List1.AddItem(szText);
}

void PickListForm::ScreenWidth(int w) {
    rect_.width = pickListWidth(w);
    setSize(rect_.width, rect_.height);
}

void PickListForm::ScreenHeight(int h) {
    rect_.height = pickListHeight(h, picBottom.geometry().height);
    setSize(rect_.width, rect_.height);
}

void PickListForm::ScreenLeft(const forms::Form& window, int x) {
    rect_.left = std::max(window.left(), 0) + x;
    setPosition(rect_.left, rect_.top);
}

void PickListForm::ScreenTop(const forms::Form& window, int y) {
    rect_.top = std::max(window.top(), 0) + y;
    setPosition(rect_.left, rect_.top);
}

void PickListForm::Preselect(int index) {
    if (index < 0 || index >= List1.ListCount()) return;
    // Selecting fires Click; while picking_ is set that click picks nothing.
    const bool was = picking_;
    picking_ = true;
    List1.setListIndex(index);
    picking_ = was;
}

bool PickListForm::hasEntries() const {
    for (int i = 0; i < List1.ListCount(); ++i)
        if (!trimBlanks(List1.List(i)).empty()) return true;
    return false;
}

void PickListForm::showOrHide() {
    if (!hasEntries()) {
        Hide();
        return;
    }
    // A tool window: the owner's window stays active and its field keeps the focus.
    Show(false);
}

namespace {

// A box the screen fills itself: it takes the focus but no typing.
bool refusesTyping(const forms::Control& c) {
    return (c.kind() == forms::ControlKind::TextBox || c.kind() == forms::ControlKind::NumberBox) && c.locked();
}

// The pick hands the keys on to a box that takes them: where the owner moved its focus to one it
// fills itself (a print name worked out from the code picked), the next box along the form's
// order that takes typing gets it, so the next key the user types is not lost.
void handBackToTyping(forms::Form& owner) {
    forms::Control* at = owner.activeControl();
    if (!at || !refusesTyping(*at) || !at->hasFocus()) return;
    std::vector<const forms::Control*> seen{at};
    for (forms::Control* next = owner.nextInTabOrder(*at); next; next = owner.nextInTabOrder(*next)) {
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) return;
        seen.push_back(next);
        if (!refusesTyping(*next)) {
            next->setFocus();
            return;
        }
    }
}

}  // namespace

void PickListForm::pick() {
    if (picking_) return;
    // Nothing chosen (OK or Enter before a line was picked): the list goes away and the field
    // keeps what was typed in it.
    if (List1.ListIndex() < 0) {
        Hide();
        return;
    }
    const std::string text = List1.List(List1.ListIndex());
    forms::Control* served = servedField();
    forms::Form* owner = served ? &served->form() : nullptr;
    Hide();
    if (ListEnter) {
        // What the owner puts in the field the list serves is the user's choice (what it copies
        // elsewhere for it is not).
        const forms::UsersChoice chosen(served);
        ListEnter(pickedText(text));
    }
    // The owner may have gone with the pick (a list that closes its window): only a loaded one.
    const std::vector<forms::Form*> loaded = forms::loadedForms();
    if (!owner || std::find(loaded.begin(), loaded.end(), owner) == loaded.end()) owner = forms::activeForm();
    if (owner && owner != this) handBackToTyping(*owner);
}

}  // namespace masters::ui
