/*
 * Judges a mouse gesture by what stands under its point at that moment: the window there, the
 * child widget in it, the form control that widget shows, and last the control's kind, with the
 * tool id, button caption or cell type where the kind needs it. takes and describeAt find the
 * widget and control by the same steps, so a journal line names the thing the verdict was about.
 * Nothing is clicked or changed here, so an answer holds only while the screen stays as it was
 * when asked. Bare points are accepted, while a button or tool not recognised as leaving or moving
 * is refused.
 */
#include "clicks_hand.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <set>

#include "gestures.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/toolbar.h"
#include "store/sheet_series.h"

namespace clicks_hand {

namespace {

// A caption as it reads: without its access key ("閉じる(&C)") and the blanks round it.
std::string plainCaption(std::string text) {
    // Everything from the "(&" on goes, so "閉じる(&C)" becomes "閉じる"; an access key inside the word
    // loses only its mark, "&Cancel" becoming "Cancel".
    if (const std::size_t at = text.find("(&"); at != std::string::npos) text.erase(at);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    // The full-width blank takes several bytes, so both blanks are compared as strings and not as
    // single characters.
    for (const std::string blank : {" ", "　"}) {
        while (text.rfind(blank, 0) == 0) text.erase(0, blank.size());
        while (text.size() >= blank.size() && text.compare(text.size() - blank.size(), blank.size(), blank) == 0)
            text.erase(text.size() - blank.size());
    }
    return text;
}

// The whole plain caption has to match: a longer caption that merely contains 一覧 or 次 is not taken
// for one that moves.
bool leavesByCaption(const std::string& caption) {
    static const std::set<std::string> words = {
        // Leaving, or declining what a window asks.
        "戻る", "閉じる", "終了", "キャンセル", "ｷｬﾝｾﾙ", "Cancel", "中止", "いいえ",
        // Moving to the next or the previous record, page or step.
        "次へ", "前へ", "次", "前", "次頁", "前頁", "◀", "▶", "<", ">", "|<", ">|",
        // Showing another screen over the one in hand: a case's card, a master, a list.
        "表示", "マスタ表示", "一覧"};
    return words.count(plainCaption(caption)) != 0;
}

// Built at the first call and kept for the whole run. The page ids come from the series and
// document tables, so a page added to those is accepted with no change here.
const std::set<std::string>& movingTools() {
    static const std::set<std::string> tools = [] {
        std::set<std::string> t = {"ID_戻る",     "ID_評価書に戻る", "ID_保存せずに戻る", "ID_終了",   "ID_閉じる",
                                   "ID_次の宅地", "ID_前の宅地",     "ID_次の事例",       "ID_前の事例", "ID_次へ",
                                   "ID_前へ",     "ID_一覧表示",     "ID_一覧非表示",     "ID_図面パネル"};
        for (const SOU_SOUZO::SheetSeries* s :
             {&SOU_SOUZO::GeneralSheetSeries(), &SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()})
            for (const SOU_SOUZO::SheetPage& p : s->pages) t.emplace(p.toolId);
        for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages()) t.emplace(d.toolId);
        return t;
    }();
    return tools;
}

// The form control a widget shows (a form's window may stand inside the frame as a child window).
const forms::Control* controlAt(QWidget* w) {
    // The nearest form window settles it, even when it knows no control for the widget; takes then
    // treats the widget as one of the toolkit's own.
    for (QWidget* a = w; a; a = a->parentWidget())
        if (auto* fw = dynamic_cast<forms::qt::FormWindow*>(a)) return fw->controlOf(w);
    return nullptr;
}

// Headers, the grid's other parts and the space beyond the last cell enter nothing and are
// accepted; only a cell that a single click would change or press is refused.
bool takesCell(const forms::Grid& grid, QWidget* w, QPoint global) {
    auto* view = qobject_cast<QTableView*>(w->parentWidget());
    if (!view || view->viewport() != w) return true;
    const QModelIndex at = view->indexAt(view->viewport()->mapFromGlobal(global));
    if (!at.isValid()) return true;
    // The view's model counts from 0 and the grid from 1: model column 21, row 0 is cell 22,1.
    const int type = grid.cellType(at.column() + 1, at.row() + 1);
    return type != forms::CellTypeCheckBox && type != forms::CellTypeComboBox && type != forms::CellTypeButton;
}

}  // namespace

std::string toolAt(const forms::Toolbar& bar, QWidget* w, QPoint global) {
    QAction* action = nullptr;
    if (auto* b = qobject_cast<QToolButton*>(w)) action = b->defaultAction();
    else if (auto* menus = qobject_cast<QMenuBar*>(w)) action = menus->actionAt(menus->mapFromGlobal(global));
    // An action with a menu only opens it, so it counts as no tool; the entry picked from it is
    // judged by itself as a click in a pop-up.
    if (!action || action->menu()) return {};
    const std::string caption = action->text().toStdString();
    // The action is matched to its tool by caption, compared as it stands with any access key.
    // Tools with children are passed over, and the first id wins where two share a caption.
    for (const std::string& id : bar.toolIds())
        if (bar.tool(id).children.empty() && bar.tool(id).caption == caption) return id;
    // The "?" keeps an unmatched caption from passing for an id: it is not empty and is in no
    // list, so takes refuses it, and the journal still shows what stood there.
    return "?" + caption;
}

std::string describeAt(int x, int y) {
    const QPoint at(x, y);
    QWidget* top = gestures::windowAt(at);
    if (!top) return "nothing";
    QWidget* w = top->childAt(top->mapFromGlobal(at));
    if (!w) w = top;
    std::string out = w->metaObject()->className();
    if (const forms::Control* c = controlAt(w)) {
        out = c->form().name() + "." + c->name() + (c->index() >= 0 ? "(" + std::to_string(c->index()) + ")" : "") + " " + out;
        if (c->kind() == forms::ControlKind::Button) out += " " + static_cast<const forms::Button*>(c)->caption();
        if (c->kind() == forms::ControlKind::Toolbar) out += " " + toolAt(static_cast<const forms::Toolbar&>(*c), w, at);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        out += " " + b->text().toStdString();
    }
    return out;
}

bool leavesOrMoves(const std::string& toolId) { return movingTools().count(toolId) != 0; }

bool leavesOrMoves(const forms::Button& button) {
    // A page's tabs (cmdPage, SSCommandPage) show another part of it.
    const std::string& name = button.name();
    // The length is tested first because size() - 4 would wrap round on a shorter name. The test
    // is on the ending and minds case: cmdPage passes, cmdPages does not.
    const bool tab = name.size() >= 4 && name.compare(name.size() - 4, 4, "Page") == 0;
    return tab || leavesByCaption(button.caption());
}

bool takes(const gestures::Gesture& g) {
    using gestures::Gesture;
    // Accepted before looking at the point, so the wheel passes even over a drop-down or a list.
    if (g.kind == Gesture::Wheel || g.kind == Gesture::Close || g.kind == Gesture::PutAway) return true;
    // Whatever is not a mouse gesture, typing included, is refused here. A drag is judged like a
    // click, by the one point g.at.
    if (g.kind != Gesture::Click && g.kind != Gesture::DoubleClick && g.kind != Gesture::Drag) return false;
    QWidget* top = gestures::windowAt(g.at);
    if (!top) return true;
    // A pop-up list or menu: what is clicked in it is picked.
    if (QApplication::activePopupWidget() || qobject_cast<QMenu*>(top)) return false;
    QWidget* w = top->childAt(top->mapFromGlobal(g.at));
    if (!w) return true;
    if (auto* box = qobject_cast<QMessageBox*>(top)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        // Beside the buttons a click answers nothing; among them only the one carefulButton picks
        // for this box may be pressed.
        return !b || b == gestures::carefulButton(box);
    }
    // Has to come before the control's kind is looked at: the bar of a list would otherwise risk
    // being refused along with the list.
    if (qobject_cast<QScrollBar*>(w)) return true;
    const forms::Control* c = controlAt(w);
    if (!c) {
        // A window of the toolkit's own (an input box, a colour dialog): its cancel only.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return leavesByCaption(b->text().toStdString());
        // An item view receives its clicks on an inner viewport, hence the look at the parent too.
        // A plain text box passes, since a click there only places the cursor.
        return !(qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                 qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractItemView*>(w->parentWidget()));
    }
    // What a screen does on a double-click is a command of its own: the box's word into its master,
    // today's date, a row picked.
    if (g.kind == Gesture::DoubleClick &&
        (c->onDblClick || (c->kind() == forms::ControlKind::Grid && static_cast<const forms::Grid&>(*c).onCellDblClick)))
        return false;
    // These kinds are refused wherever on them the click falls, even if it would leave the value
    // as it was.
    switch (c->kind()) {
    case forms::ControlKind::CheckBox:
    case forms::ControlKind::OptionButton:
    case forms::ControlKind::ComboBox:
    case forms::ControlKind::ListBox:
    case forms::ControlKind::ListView:
    case forms::ControlKind::Picture:
    case forms::ControlKind::WebView:
        return false;
    case forms::ControlKind::Button:
        return leavesOrMoves(static_cast<const forms::Button&>(*c));
    case forms::ControlKind::Toolbar: {
        const std::string id = toolAt(static_cast<const forms::Toolbar&>(*c), w, g.at);
        // An empty id is a menu heading or a bare stretch of the bar, where no command runs.
        return id.empty() || leavesOrMoves(id);
    }
    case forms::ControlKind::Grid:
        return takesCell(static_cast<const forms::Grid&>(*c), w, g.at);
    default:
        // Kinds not named above, such as text boxes, are accepted, so a new kind of control that
        // takes a value by a click needs its own case.
        return true;
    }
}

}  // namespace clicks_hand
