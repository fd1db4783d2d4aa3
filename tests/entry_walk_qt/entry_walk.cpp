#include "entry_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/number_format.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"

namespace entry_walk {

namespace {

using forms::Control;
using forms::ControlKind;

// Grids hold many cells: what is compared of one stops here.
constexpr int kCellsCompared = 4000;
// Cells walked per column of a grid: the first rows that take typing (a fault of the rows below
// the first one shows on the second).
constexpr int kRowsPerColumn = 2;
// Faults noted of one control: the rest repeat them.
constexpr int kFaultsPerTarget = 3;

std::string str(const QString& s) { return s.toStdString(); }

std::string shown(const std::string& s) { return "'" + s + "'"; }

// How many times the loaded forms began showing another record.
int recordsShown() {
    int n = 0;
    for (forms::Form* f : forms::loadedForms()) n += f->recordsShown();
    return n;
}

// What code set in place of figures the user typed, without a word, on every loaded form.
std::vector<std::string> silentReplacements() {
    std::vector<std::string> all;
    for (forms::Form* f : forms::loadedForms())
        for (std::string& s : f->takeSilentReplacements()) all.push_back(f->name() + "." + s);
    return all;
}

}  // namespace

// What every control of every loaded form holds: texts, figures, ticks, choices of drop-down lists,
// cells and the page of a tab strip (the captions of labels and the lines marked in a list are
// hints that follow the field last entered, held by none).
Snapshot snapshot() {
    Snapshot s;
    s.reserve(512);
    for (forms::Form* f : forms::loadedForms()) {
        // A pick list shows what suits the field it serves: another field, another list.
        if (f->isToolWindow()) continue;
        const std::string form = f->name() + ".";
        for (Control* c : f->controls()) {
            const std::string key = form + c->displayName();
            switch (c->kind()) {
            case ControlKind::TextBox: s.emplace_back(key, static_cast<forms::TextBox*>(c)->text()); break;
            case ControlKind::NumberBox: {
                auto* n = static_cast<forms::NumberBox*>(c);
                s.emplace_back(key, n->text() + (n->heldText() ? " (holding " + *n->heldText() + ")" : ""));
                break;
            }
            case ControlKind::CheckBox: s.emplace_back(key, std::to_string(static_cast<forms::CheckBox*>(c)->value())); break;
            case ControlKind::OptionButton: s.emplace_back(key, static_cast<forms::OptionButton*>(c)->value() ? "1" : "0"); break;
            case ControlKind::ComboBox: {
                auto* b = static_cast<forms::ComboBox*>(c);
                s.emplace_back(key, b->text() + " #" + std::to_string(b->ListIndex()));
                break;
            }
            case ControlKind::Tabs: s.emplace_back(key, std::to_string(static_cast<forms::Tabs*>(c)->current())); break;
            case ControlKind::Grid: {
                auto* g = static_cast<forms::Grid*>(c);
                int n = 0;
                for (int r = 1; r <= g->MaxRows() && n < kCellsCompared; ++r)
                    for (int col = 1; col <= g->MaxCols() && n < kCellsCompared; ++col, ++n) {
                        std::string v = g->GetText(col, r);
                        if (!v.empty()) s.emplace_back(key + "[" + std::to_string(col) + "," + std::to_string(r) + "]", std::move(v));
                    }
                break;
            }
            default: break;
            }
        }
    }
    return s;
}

std::vector<std::string> differing(const Snapshot& got, const Snapshot& want) {
    std::vector<std::string> keys;
    bool aligned = got.size() == want.size();
    for (std::size_t i = 0; aligned && i < got.size(); ++i) aligned = got[i].first == want[i].first;
    if (aligned) {
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i].second != want[i].second) keys.push_back(got[i].first);
        return keys;
    }
    const std::map<std::string, std::string> a(got.begin(), got.end()), b(want.begin(), want.end());
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end() ? !v.empty() : it->second != v) keys.push_back(k);
    }
    for (const auto& [k, v] : b)
        if (!a.count(k) && !v.empty()) keys.push_back(k);
    return keys;
}

std::string valueIn(const Snapshot& s, const std::string& key) {
    for (const auto& [k, v] : s)
        if (k == key) return v;
    return {};
}

namespace {

// The caption a layout item shows: its own text, or a label's.
std::string shownCaption(const forms::LayoutItem& i) {
    if (!i.control) return i.caption;
    return i.control->kind() == ControlKind::Label ? i.control->caption() : std::string();
}

}  // namespace

std::vector<DateGroup> dateGroups(const forms::Form& form) {
    std::vector<DateGroup> out;
    std::vector<const Control*> containers = {nullptr};
    for (Control* c : form.controls()) containers.push_back(c);
    for (const Control* k : containers) {
        const forms::Layout* l = form.findLayout(k);
        if (!l) continue;
        for (const forms::LayoutRow& r : l->rows) {
            const std::vector<forms::LayoutItem>& it = r.items;
            auto number = [&](std::size_t i) { return i < it.size() && it[i].control && it[i].control->kind() == ControlKind::NumberBox; };
            auto captioned = [&](std::size_t i, const char* unit) { return i < it.size() && shownCaption(it[i]).rfind(unit, 0) == 0; };
            for (std::size_t i = 0; i < it.size(); ++i) {
                if (!number(i) || !captioned(i + 1, "年")) continue;
                DateGroup g;
                g.year = it[i].control;
                if (i > 0 && it[i - 1].control && it[i - 1].control->kind() == ControlKind::TextBox) g.era = it[i - 1].control;
                if (number(i + 2) && captioned(i + 3, "月")) {
                    g.month = it[i + 2].control;
                    if (number(i + 4) && captioned(i + 5, "日")) g.day = it[i + 4].control;
                }
                if (g.era || g.month) out.push_back(g);
            }
        }
    }
    return out;
}

bool ofDate(const DateGroup& g, const Control* c) {
    return c && (c == g.era || c == g.year || c == g.month || c == g.day);
}

bool holdsTyping(const Control& c) {
    if (auto* n = dynamic_cast<const forms::NumberBox*>(&c)) return n->heldText().has_value();
    if (auto* b = dynamic_cast<const forms::TextBox*>(&c)) return b->holdsRefusedText();
    return false;
}

const std::vector<NoDate>& datesThatDoNotExist() {
    static const std::vector<NoDate> all = {
        {NoDate::Month, "13", "12"},    {NoDate::Month, "0", "12"},  {NoDate::Day, "0", "1から"},
        {NoDate::Day, "30", "2月", true}, {NoDate::Era, "3", "令和"},  {NoDate::Era, "慶応", "令和", false, false},
        // A day, a month and a year outside their era, the era's first and last day in the message.
        {NoDate::Day, "8", "昭和は元年12月25日から64年1月7日まで", false, false,
         {{NoDate::Era, "昭和"}, {NoDate::Year, "64"}, {NoDate::Month, "1"}}},
        {NoDate::Month, "5", "平成は元年1月8日から31年4月30日まで", false, false, {{NoDate::Era, "平成"}, {NoDate::Year, "31"}}},
        {NoDate::Year, "32", "平成は元年1月8日から31年4月30日まで", false, false, {{NoDate::Era, "平成"}}},
    };
    return all;
}

std::pair<int, int> partOf(const DateCellGroupRef& g, int part) {
    switch (part) {
    case NoDate::Era: return g.era;
    case NoDate::Year: return g.year;
    case NoDate::Month: return g.month;
    case NoDate::Day: return g.day;
    }
    return {0, 0};
}

forms::Control* partOf(const DateGroup& g, NoDate::Part part) {
    switch (part) {
    case NoDate::Era: return g.era;
    case NoDate::Year: return g.year;
    case NoDate::Month: return g.month;
    case NoDate::Day: return g.day;
    }
    return nullptr;
}

namespace {

// Full-width figures as the input method gives them: "１２．５".
std::string fullWidth(const std::string& ascii) {
    QString out;
    for (QChar ch : QString::fromStdString(ascii)) {
        const ushort u = ch.unicode();
        out += (u >= 0x21 && u <= 0x7e) ? QChar(u - 0x21 + 0xff01) : ch;
    }
    return str(out);
}

}  // namespace

std::optional<double> figure(const std::string& text) { return forms::NumberFormat::parse(text); }

bool numberCell(int type) {
    return type == forms::CellTypeFloat || type == forms::CellTypeInteger || type == forms::CellTypeNumber ||
           type == forms::CellTypePercent;
}

// The widget that takes the keys of a control's widget (an editable combo's line edit).
QWidget* typingWidget(QWidget* w) {
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) return box->lineEdit();
    return w;
}

// Shown with room of its own: not in a pane drawn to nothing (a card's pane beside its list).
bool hasRoom(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->width() <= 0 || w->height() <= 0) return false;
        if (w->isWindow()) return true;
    }
    return true;
}

bool within(const QWidget* w, const QWidget* outer) { return w && outer && (w == outer || outer->isAncestorOf(w)); }

std::string describe(const QWidget* w) {
    if (!w) return "nothing";
    std::string name = str(w->objectName());
    for (const QWidget* p = w; name.empty() && p; p = p->parentWidget()) name = str(p->objectName());
    return std::string(w->metaObject()->className()) + (name.empty() ? "" : " " + name) + " of " +
           str(w->window()->windowTitle());
}

QLineEdit* openCellEditor(QAbstractItemView* view) {
    if (!view) return nullptr;
    QWidget* editor = view->indexWidget(view->currentIndex());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* box = qobject_cast<QComboBox*>(editor)) return box->lineEdit();
    return nullptr;
}

forms::Form* shownPickList() {
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) return f;
    return nullptr;
}

namespace {

// The part of a widget a click can reach: inside the scrolling areas around it and its window.
QRect reachable(const QWidget* w) {
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            r &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        if (p->isWindow()) {
            r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            break;
        }
    }
    return r;
}

}  // namespace

std::vector<std::string> controlsUnder(const forms::qt::QtUi& ui, const Control& served, const QRect& place, const Control* list) {
    std::vector<std::string> out;
    const forms::Form& form = served.form();
    for (Control* c : form.controls()) {
        if (c == &served || c == list || !c->enabled() || !c->visibleOnForm()) continue;
        switch (c->kind()) {
        case ControlKind::TextBox:
        case ControlKind::NumberBox:
        case ControlKind::ComboBox:
        case ControlKind::Grid:
        case ControlKind::ListBox:
        case ControlKind::ListView:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: break;
        default: continue;
        }
        QWidget* w = ui.widgetOf(form, *c);
        if (!w || !w->isVisible() || !hasRoom(w)) continue;
        // Touching at an edge is no cover: a pixel of the list's frame over a box's border.
        const QRect r = reachable(w).marginsRemoved(QMargins(2, 2, 2, 2));
        if (!r.isValid() || !r.intersects(place)) continue;
        // Of a grid, a cell that takes entry (its fixed cells hold nothing to type or tick).
        if (auto* table = qobject_cast<QTableView*>(w); table && table->model()) {
            const QRect under = (place & r).translated(-table->viewport()->mapToGlobal(QPoint(0, 0))) & table->viewport()->rect();
            // Over its headers or its frame only: nothing to type into.
            if (under.isEmpty()) continue;
            std::string cells;
            const int lastRow = table->rowAt(under.bottom()) < 0 ? table->model()->rowCount() - 1 : table->rowAt(under.bottom());
            const int lastCol = table->columnAt(under.right()) < 0 ? table->model()->columnCount() - 1 : table->columnAt(under.right());
            for (int row = std::max(0, table->rowAt(under.top())); row <= lastRow && cells.empty(); ++row)
                for (int col = std::max(0, table->columnAt(under.left())); col <= lastCol; ++col) {
                    const QModelIndex i = table->model()->index(row, col);
                    if (i.isValid() && (table->model()->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) &&
                        table->visualRect(i).marginsRemoved(QMargins(2, 2, 2, 2)).intersects(under)) {
                        cells = "[" + std::to_string(col + 1) + "," + std::to_string(row + 1) + "]";
                        break;
                    }
                }
            if (cells.empty()) continue;
            out.push_back(c->displayName() + cells);
            continue;
        }
        out.push_back(c->displayName());
    }
    return out;
}

namespace {

const char* wayName(int way) {
    static const char* names[] = {"Enter", "Tab", "Shift+Tab", "a click on the next field", "a click on the background",
                                  "a command button"};
    return names[way];
}

}  // namespace

struct Walker::Target {
    Control* control = nullptr;
    int col = 0, row = 0;  // a grid's cell, from 1
    bool cell() const { return col > 0; }
    std::string name() const {
        return control->displayName() + (cell() ? "[" + std::to_string(col) + "," + std::to_string(row) + "]" : "");
    }
    std::string key() const {
        return control->form().name() + "." + control->displayName() +
               (cell() ? "[" + std::to_string(col) + "," + std::to_string(row) + "]" : "");
    }
    bool multiLine() const {
        return control->kind() == ControlKind::TextBox && static_cast<forms::TextBox*>(control)->multiLine();
    }
};

struct Walker::Result {
    Snapshot values;
    std::vector<std::string> prompts;
    bool done = false;  // reached, typed and left
};

struct Walker::Reference {
    Result result;
    Control* next = nullptr;  // where Enter took the focus
    int nextCol = 0, nextRow = 0;
};

// What a text box keeps of a text typed into it: as much as its field holds, the keys beyond
// refused (a length limit, as the stored field has).
std::string keptOf(const Control& c, const std::string& text) {
    if (auto* box = dynamic_cast<const forms::TextBox*>(&c)) return forms::cutToLength(text, box->maxLength(), box->lengthUnit());
    if (auto* box = dynamic_cast<const forms::ComboBox*>(&c)) return forms::cutToLength(text, box->maxLength(), box->lengthUnit());
    return text;
}

// The text a control is typed with: figures it keeps whole (two different ones), texts of digits.
std::vector<std::string> valuesFor(Control& c, int col, int row) {
    std::vector<std::string> out;
    auto problem = [&](const std::string& t) -> std::string {
        if (c.kind() == ControlKind::NumberBox) return static_cast<forms::NumberBox&>(c).typedTextProblem(t);
        if (c.kind() == ControlKind::Grid) return static_cast<forms::Grid&>(c).typedTextProblem(col, row, t);
        return {};
    };
    bool number = c.kind() == ControlKind::NumberBox ||
                  (c.kind() == ControlKind::Grid && numberCell(static_cast<forms::Grid&>(c).cellType(col, row)));
    // A box of one byte takes one figure; a box that takes names of a list (an era) two of them.
    if (!number) {
        if (auto* box = dynamic_cast<forms::TextBox*>(&c); box && !box->typedTextProblem("12").empty()) {
            for (const char* v : {"令和", "平成", "昭和"})
                if (box->typedTextProblem(v).empty() && out.size() < 2) out.push_back(keptOf(c, v));
            if (!out.empty()) return out;
        }
        return {keptOf(c, "12"), keptOf(c, "34")};
    }
    for (const char* v : {"12", "25", "10", "7", "3", "1", "5", "0"})
        if (problem(v).empty() && out.size() < 2) out.push_back(v);
    return out;
}

namespace {

// What a number field says of letters typed or pasted into it.
bool lettersRefused(const std::string& message) {
    return message.rfind("この欄には数値を入力してください。\r\n", 0) == 0 &&
           (message.find("貼り付けた") != std::string::npos || message.find("は入力できません") != std::string::npos);
}

std::string beyondFor(Control& c, int col, int row) {
    for (const char* v : {"99999999999999", "-99999999999999"}) {
        const std::string p = c.kind() == ControlKind::NumberBox ? static_cast<forms::NumberBox&>(c).typedTextProblem(v)
                                                                  : static_cast<forms::Grid&>(c).typedTextProblem(col, row, v);
        if (!p.empty()) return v;
    }
    return {};
}

}  // namespace

void Walker::fault(const Target& t, const std::string& what) {
    int& n = faultsPer_[t.key()];
    if (++n > kFaultsPerTarget) return;
    faults.push_back(where_ + ": " + t.name() + ": " + what);
}

void Walker::clearPickLists(forms::Form& form, bool keepHeld) {
    // Something left waiting by the last value (a figure held for correction) is given up, and
    // a pick list left open is put away by a click beside it, as a user does before the next box.
    if (!keepHeld)
        for (Control* c : form.controls()) c->giveUpHeldTyping();
    for (QComboBox* box : ui_.windowOf(form)->findChildren<QComboBox*>())
        if (box->view() && box->view()->isVisible()) box->hidePopup();
    if (!shownPickList()) return;
    if (auto at = on_screen::backgroundPoint(ui_.windowOf(form))) {
        on_screen::User().clickAt(*at);
    }
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) f->Hide();
    on_screen::settle();
}

void Walker::checkListPlace(const Target& t) {
    // The list the click opened stands over no field of the window of the field it serves (a
    // click meant for one would pick a line): checked once for each field and list. A pick list
    // of its own window, or a list the form shows over its rows.
    QWidget* formWindow = ui_.windowOf(t.control->form());
    forms::Form* list = shownPickList();
    auto* window = list && list->servedField() == t.control ? dynamic_cast<forms::qt::FormWindow*>(ui_.windowOf(*list)) : nullptr;
    QWidget* shown = window;
    QRect place = window ? window->placedFrame() : QRect();
    std::string what = list ? "its pick list (" + list->caption() + ")" : std::string();
    const Control* own = nullptr;
    if (!window && formWindow)
        for (QListWidget* rows : formWindow->findChildren<QListWidget*>())
            if (rows->property("merovinFloating").toBool() && rows->isVisible()) {
                auto* fw = dynamic_cast<forms::qt::FormWindow*>(formWindow);
                own = fw ? fw->controlOf(rows) : nullptr;
                shown = rows;
                place = QRect(rows->mapToGlobal(QPoint(0, 0)), rows->size());
                what = "the list " + (own ? own->displayName() : std::string("of the form"));
            }
    if (!shown || !listsPlaced_.insert(t.key() + "|" + what).second) return;
    std::string covered;
    for (const std::string& c : controlsUnder(ui_, *t.control, place, own)) covered += (covered.empty() ? "" : ", ") + c;
    if (!covered.empty()) fault(t, what + " stands over " + covered);
    // By hand: a picture of the window with the list where it stands (its frame drawn round it).
    if (const char* folder = std::getenv("MEROVIN_WALK_LISTS")) {
        QWidget* top = ui_.windowOf(t.control->form())->window();
        QPixmap shot = top->grab();
        QPainter p(&shot);
        const QPoint origin = top->mapToGlobal(QPoint(0, 0));
        if (window) p.drawPixmap(window->geometry().topLeft() - origin, window->grab());
        p.setPen(Qt::red);
        p.drawRect(place.translated(-origin).adjusted(0, 0, -1, -1));
        p.end();
        shot.save(QDir(QString::fromUtf8(folder)).filePath(QString::fromStdString(where_ + "-" + t.name() + ".png")));
    }
}

bool Walker::reach(forms::Form& form, const Target& t, bool keepHeld) {
    on_screen::User user;
    clearPickLists(form, keepHeld);
    QWidget* w = ui_.widgetOf(form, *t.control);
    // Put away or greyed by what was typed before: nothing to reach.
    if (!t.control->enabled() || !t.control->visibleOnForm() || t.control->locked()) return false;
    if (!w || !w->isVisible()) {
        fault(t, "has no widget in view");
        return false;
    }
    if (t.cell()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view) return false;
        QWidget* hit = user.clickOnCell(view, t.row - 1, t.col - 1);
        if (!within(hit, view)) {
            fault(t, "a click aimed at the cell lands on " + describe(hit));
            return false;
        }
        auto& g = static_cast<forms::Grid&>(*t.control);
        if (g.ActiveCol() != t.col || g.ActiveRow() != t.row) {
            fault(t, "a click on the cell leaves the active cell at [" + std::to_string(g.ActiveCol()) + "," +
                         std::to_string(g.ActiveRow()) + "]");
            return false;
        }
        if (!within(QApplication::focusWidget(), view)) {
            fault(t, "a click on the cell leaves the focus on " + describe(QApplication::focusWidget()));
            return false;
        }
        checkListPlace(t);
        // Locked by the screen as its row is entered (a figure the row works out unless the user
        // fixes it): nothing to type into.
        if (!g.takesEntry(t.col, t.row)) return false;
        return true;
    }
    QWidget* typing = typingWidget(w);
    user.scrollIntoView(w);
    const bool had = within(QApplication::focusWidget(), w);
    QWidget* hit = user.clickOn(typing);
    if (!within(hit, w)) {
        fault(t, "a click aimed at it lands on " + describe(hit));
        return false;
    }
    QWidget* now = QApplication::focusWidget();
    if (!within(now, w)) {
        fault(t, "a click on it leaves the focus on " + describe(now));
        return false;
    }
    if (!t.control->hasFocus()) {
        Control* held = form.activeControl();
        fault(t, "a click on it gives it the keyboard but the form's focus stays on " +
                     (held ? held->displayName() : std::string("nothing")));
    }
    checkListPlace(t);
    // A click into the box that has the caret already only moves the caret (and a path box keeps
    // its caret on entry): the user selects what it holds to type over it.
    if (auto* line = qobject_cast<QLineEdit*>(typing); line && line->selectedText() != line->text()) {
        // A click into a combo's text places the caret, as in any combo.
        bool highlights = t.control->kind() != ControlKind::ComboBox;
        if (auto* box = dynamic_cast<forms::TextBox*>(t.control)) highlights = box->selectsOnEntry();
        if (auto* box = dynamic_cast<forms::NumberBox*>(t.control)) highlights = box->highlightText();
        if (!had && highlights)
            fault(t, "a click into it does not select what it holds (" + str(line->text()) + ")");
        user.press(Qt::Key_End);
        user.press(Qt::Key_Home, Qt::ShiftModifier);
    }
    if (qobject_cast<QPlainTextEdit*>(typing)) user.selectAll();
    return true;
}

Walker::Result Walker::trial(forms::Form& form, const Target& t, const std::string& text, Way way,
                             const Reference* ref, bool paste) {
    Result r;
    on_screen::User user;
    // A way that cannot be taken here (no field Enter moves to, no button, no background) is
    // skipped before anything is typed.
    if (way == Way::ClickNext && (!ref || !ref->next)) return r;
    if (way == Way::Button && !commandButton(form)) return r;
    if (way == Way::ClickBackground && !on_screen::backgroundPoint(ui_.windowOf(form))) return r;
    ++counts.trials;
    clearPickLists(form);
    silentReplacements();  // what earlier steps left is theirs
    recordsBefore_ = recordsShown();
    const std::size_t promptsBefore = boxes_.prompts.size();
    if (!reach(form, t)) return r;
    QWidget* w = ui_.widgetOf(form, *t.control);
    auto* view = t.cell() ? qobject_cast<QAbstractItemView*>(w) : nullptr;
    auto shownNow = [&]() -> std::optional<std::string> {
        if (t.cell()) {
            if (QLineEdit* e = openCellEditor(view)) return str(e->text());
            return std::nullopt;
        }
        if (auto* line = qobject_cast<QLineEdit*>(typingWidget(w))) return str(line->text());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return str(edit->toPlainText());
        return std::nullopt;
    };
    // Left by a click on the background, the last key is typed after the click.
    std::string early = text;
    if (way == Way::ClickBackground && text.size() > 1) {
        std::size_t last = text.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
        if (last > 0) early = text.substr(0, last);
    }
    if (paste) user.paste(QString::fromStdString(text));
    else user.type(early.c_str());
    if (way == Way::ClickBackground) {
        const auto at = on_screen::backgroundPoint(ui_.windowOf(form));
        if (!at) return r;  // a window all controls: no background to click
        user.clickAt(*at);
        QWidget* now = QApplication::focusWidget();
        const bool stays = t.cell() ? openCellEditor(view) && within(now, view) : within(now, w);
        if (!stays) fault(t, "after a click on the form's background the keys go to " + describe(now));
        user.type(text.substr(early.size()).c_str());
    }
    const auto seen = shownNow();
    // What was typed is in the box as typed, or the box shows the figure it makes of it.
    const bool figureTyped = figure(text).has_value() || (t.control->kind() != ControlKind::NumberBox && !t.cell());
    if (!paste && seen && figureTyped && *seen != text && figure(*seen) != figure(text) && !t.cell()) {
        fault(t, "typed " + shown(text) + ": the box shows " + shown(*seen));
    }
    switch (way) {
    case Way::Enter: user.press(t.multiLine() ? Qt::Key_Tab : Qt::Key_Return); break;
    case Way::ClickBackground: user.press(t.multiLine() || finishByTab_ ? Qt::Key_Tab : Qt::Key_Return); break;
    case Way::Tab: user.press(Qt::Key_Tab); break;
    case Way::BackTab: user.press(Qt::Key_Backtab, Qt::ShiftModifier); break;
    case Way::ClickNext: {
        if (!ref) return r;
        QWidget* aim = nullptr;
        QWidget* hit = nullptr;
        if (ref->next && ref->next->kind() == ControlKind::Grid) {
            auto* next = qobject_cast<QAbstractItemView*>(ui_.widgetOf(ref->next->form(), *ref->next));
            if (!next) return r;
            aim = next;
            hit = user.clickOnCell(next, ref->nextRow - 1, ref->nextCol - 1);
        } else if (ref->next) {
            aim = ui_.widgetOf(ref->next->form(), *ref->next);
            if (!aim || !aim->isVisible()) return r;
            user.scrollIntoView(aim);
            hit = user.clickOn(typingWidget(aim));
        } else {
            return r;
        }
        if (!within(hit, aim)) {
            fault(t, "after typing, a click aimed at " + ref->next->displayName() + " lands on " + describe(hit));
            return r;
        }
        break;
    }
    case Way::Button: {
        // A button of the form whose command is held back for the click: the click leaves the
        // box as any command's does, and runs nothing.
        forms::Button* button = commandButton(form);
        if (!button) return r;
        auto held = button->onClick;
        button->onClick = nullptr;
        QWidget* bw = ui_.widgetOf(form, *button);
        user.scrollIntoView(bw);
        QWidget* hit = user.clickOn(bw);
        button->onClick = held;
        if (!within(hit, bw)) {
            // A pick list over a command is put away by the user before the command is clicked.
            auto* over = hit ? dynamic_cast<forms::qt::FormWindow*>(hit->window()) : nullptr;
            if (!(over && over->isToolWindow()))
                fault(t, "after typing, a click aimed at the button " + button->caption() + " lands on " + describe(hit));
            return r;
        }
        break;
    }
    }
    on_screen::settle();
    r.values = snapshot();
    r.prompts.assign(boxes_.prompts.begin() + static_cast<std::ptrdiff_t>(promptsBefore), boxes_.prompts.end());
    r.done = true;
    if (way == Way::Enter || way == Way::Tab || way == Way::BackTab) checkFocusLanding(form);
    return r;
}

forms::Button* Walker::commandButton(forms::Form& form) const {
    for (Control* c : form.controls())
        if (auto* b = dynamic_cast<forms::Button*>(c); b && !b->twoState() && b->enabled() && b->visibleOnForm())
            if (QWidget* bw = ui_.widgetOf(form, *b); bw && bw->isVisible() && hasRoom(bw)) return b;
    return nullptr;
}

void Walker::checkFocusLanding(forms::Form& form) {
    // A box the keys move to takes typing: Enter, Tab and Shift+Tab pass by one that does not
    // (grey or not), which only a click may bring the caret into.
    QWidget* now = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(now);
    auto* edit = qobject_cast<QPlainTextEdit*>(now);
    if (!(line && line->isReadOnly()) && !(edit && edit->isReadOnly())) return;
    if (!within(now, ui_.windowOf(form))) return;
    auto* fw = dynamic_cast<forms::qt::FormWindow*>(ui_.windowOf(form));
    const Control* c = fw ? fw->controlOf(now) : nullptr;
    if (!c) return;
    Target t;
    t.control = const_cast<Control*>(c);
    fault(t, "takes the focus by the keys but ignores typing");
}

void Walker::compare(const Target& t, const std::string& how, const Result& got, const Reference& want) {
    if (!got.done || !want.result.done) return;
    std::vector<std::string> keys = differing(got.values, want.result.values);
    if (!keys.empty()) {
        std::string what = how + ": ";
        for (std::size_t i = 0; i < keys.size() && i < 4; ++i)
            what += (i ? ", " : "") + keys[i] + " " + shown(valueIn(got.values, keys[i])) + " (Enter: " +
                    shown(valueIn(want.result.values, keys[i])) + ")";
        if (keys.size() > 4) what += ", and " + std::to_string(keys.size() - 4) + " more";
        fault(t, what);
    }
    if (got.prompts != want.result.prompts) {
        auto list = [](const std::vector<std::string>& p) {
            std::string s;
            for (const auto& m : p) s += (s.empty() ? "" : " / ") + m;
            return "[" + s + "]";
        };
        fault(t, how + ": the messages " + list(got.prompts) + " (Enter: " + list(want.result.prompts) + ")");
    }
}

void Walker::afterPick(forms::Form& form, const Target& t) {
    on_screen::User user;
    clearPickLists(form);
    QWidget* w = ui_.widgetOf(form, *t.control);
    auto* combo = qobject_cast<QComboBox*>(w);
    // A drop-down list is opened by the click on it; a field is entered first (its list opens).
    if (combo && (combo->count() == 0 || !t.control->enabled() || !t.control->visibleOnForm())) return;
    if (!combo && !reach(form, t)) return;
    std::string picked;
    if (combo) {
        user.scrollIntoView(combo);
        user.clickOn(combo, QPoint(combo->width() - 6, combo->height() / 2));
        QAbstractItemView* list = combo->view();
        if (!list || !list->isVisible()) {
            fault(t, "a click on its arrow opens no list");
            return;
        }
        // The line below the one shown, by the keys (a click just as the list opens is taken by
        // the toolkit for the press that opened it).
        user.press(combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        user.press(Qt::Key_Return);
        if (list->isVisible()) {
            fault(t, "Enter on a line of its list leaves the list open");
            combo->hidePopup();
            return;
        }
        picked = "its drop-down list";
    } else if (forms::Form* listForm = shownPickList()) {
        QWidget* window = ui_.windowOf(*listForm);
        QAbstractItemView* list = nullptr;
        if (window)
            for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model() && v->model()->rowCount() > 0) {
                    list = v;
                    break;
                }
        if (!list) return;
        // The line the list shows marked (it opened there), else its first.
        QModelIndex at = list->currentIndex();
        if (!at.isValid()) at = list->model()->index(0, 0);
        list->scrollTo(at);
        on_screen::settle(2);
        const QPoint point = list->viewport()->mapToGlobal(list->visualRect(at).center());
        user.clickAt(point);
        if (listForm->isVisible()) user.doubleClickAt(point);
        if (listForm->isVisible())
            for (Control* c : listForm->controls())
                if (c->kind() == ControlKind::Button && c->visibleOnForm() && c->enabled() &&
                    (c->caption().rfind("OK", 0) == 0 || c->caption().rfind("ＯＫ", 0) == 0 || c->caption() == "決定"))
                    if (QWidget* ok = ui_.widgetOf(*listForm, *c)) {
                        user.clickOn(ok);
                        break;
                    }
        if (listForm->isVisible()) {
            fault(t, "its pick list (" + listForm->caption() + ") stays open after a click, a double-click and OK on a line");
            listForm->Hide();
            return;
        }
        picked = "its pick list (" + listForm->caption() + ")";
    } else {
        return;
    }
    on_screen::settle();
    // The next key reaches the control that shows the caret: the one the form holds the focus in.
    QWidget* now = QApplication::focusWidget();
    forms::Form* active = forms::activeForm();
    Control* held = active ? active->activeControl() : nullptr;
    QWidget* heldWidget = held ? ui_.widgetOf(*active, *held) : nullptr;
    if (!now || !now->isVisible() || !within(now, heldWidget)) {
        fault(t, "after a pick from " + picked + " the keys go to " + describe(now) + ", the form's focus being on " +
                     (held ? held->displayName() : std::string("nothing")));
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(now);
    if (!line || line->isReadOnly()) return;
    const QString before = line->text();
    user.type("5");
    if (line->text() == before) fault(t, "after a pick from " + picked + " a key typed into " + held->displayName() + " is lost");
    user.press(Qt::Key_Escape);
}

namespace {

// A control of the form, by the key of its value, that takes no typing (a figure the screen works out).
bool worksOut(const forms::Form& form, const std::string& key) {
    for (Control* c : form.controls())
        if (form.name() + "." + c->displayName() == key) return c->refusesTyping();
    return false;
}

}  // namespace

void Walker::walkTarget(forms::Form& form, const Target& t) {
    ++counts.targets;
    const std::vector<std::string> values = valuesFor(*t.control, t.col, t.row);
    if (values.empty()) return;
    const bool number = t.control->kind() == ControlKind::NumberBox ||
                        (t.cell() && numberCell(static_cast<forms::Grid*>(t.control)->cellType(t.col, t.row)));
    const Snapshot before = snapshot();
    std::vector<Reference> refs;
    const int shownBefore = recordsShown();
    for (const std::string& v : values) {
        Reference ref;
        ref.result = trial(form, t, v, Way::Enter, nullptr);
        if (!ref.result.done) return;
        if (!form.isLoaded() || !form.isVisible()) return;
        // Where Enter went: the field clicked in the way of a click on the next field.
        if (forms::Form* f = forms::activeForm(); f == &form)
            if (Control* c = form.activeControl(); c && c != t.control) {
                const bool box = c->kind() == ControlKind::TextBox || c->kind() == ControlKind::NumberBox ||
                                 (c->kind() == ControlKind::ComboBox && static_cast<forms::ComboBox*>(c)->style() != 2);
                if (box) ref.next = c;
                if (auto* g = dynamic_cast<forms::Grid*>(c)) {
                    // A tick or a button under the click would be pressed: no field to click.
                    const int type = g->cellType(g->ActiveCol(), g->ActiveRow());
                    if (type != forms::CellTypeCheckBox && type != forms::CellTypeButton && g->takesEntry(g->ActiveCol(), g->ActiveRow())) {
                        ref.next = g;
                        ref.nextCol = g->ActiveCol();
                        ref.nextRow = g->ActiveRow();
                    }
                }
            }
        // Enter moves on from a box typed into, unless something was said (a figure refused, a
        // key looked up), the screen put its window away, or its Enter order ends in the box (the
        // last box of a chain keeps the focus).
        const bool last = form.enterOrder && form.enterOrder(*t.control) == t.control;
        if (!t.cell() && !t.multiLine() && !last && ref.result.prompts.empty() && forms::activeForm() == &form &&
            form.activeControl() == t.control)
            fault(t, "typed " + shown(v) + " and Enter: the focus stays in it");
        if (t.cell() && t.control->hasFocus()) {
            auto* g = static_cast<forms::Grid*>(t.control);
            if (g->ActiveCol() != t.col || g->ActiveRow() != t.row) {
                ref.next = g;
                ref.nextCol = g->ActiveCol();
                ref.nextRow = g->ActiveRow();
            }
        }
        // The value typed lands in the control typed into.
        const std::string now = valueIn(ref.result.values, t.key());
        const std::string held = t.control->kind() == ControlKind::ComboBox ? now.substr(0, now.rfind(" #")) : now;
        const bool lands = number ? figure(now.substr(0, now.find(' '))) == figure(v) : held == v;
        if (!lands && ref.result.prompts.empty())
            fault(t, "typed " + shown(v) + " and Enter: it holds " + shown(now));
        // ... and nowhere else.
        const Snapshot& from = refs.empty() ? before : refs.back().result.values;
        checkTypedKept(t, v, ref.result, from);
        for (const std::string& k : differing(ref.result.values, from)) {
            const std::string got = valueIn(ref.result.values, k), had = valueIn(from, k);
            // Keys lost to a box that held something: what it held, the text typed added to it
            // (in a box that takes typing: one the screen works out may come to such a figure).
            if (k != t.key() && !had.empty() && got.size() == had.size() + v.size() && got.find(v) != std::string::npos &&
                (got.rfind(had, 0) == 0 || got.find(had) == v.size()) && !worksOut(form, k))
                fault(t, "typed " + shown(v) + " and Enter: " + k + " takes it too (" + shown(got) + ")");
        }
        refs.push_back(std::move(ref));
    }
    // A box whose Enter shows another record (a key) is not typed again once the others hold
    // figures: it would empty them for the checks that follow.
    if (recordsShown() != shownBefore) showsRecords_.insert(t.key());
    // Tab first. Where Enter and Tab say different things (Enter looks the key typed up, or checks
    // the entry, as the screen's Enter does and no other way of leaving the box), Enter has a step
    // of its own: the other ways are measured against Tab then, and the step is noted.
    std::vector<Reference> byTab = refs;
    bool enterStep = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!form.isLoaded() || !form.isVisible()) return;
        Result got = trial(form, t, values[i], Way::Tab, &refs[i]);
        if (got.done && got.prompts != refs[i].result.prompts) enterStep = true;
        byTab[i].result = std::move(got);
    }
    if (enterStep) {
        std::string said;
        for (const Reference& r : refs)
            if (said.empty() && !r.result.prompts.empty()) said = r.result.prompts.front();
        for (const Reference& r : byTab)
            if (said.empty() && !r.result.prompts.empty()) said = "Tab: " + r.result.prompts.front();
        notes.push_back(where_ + ": " + t.name() + ": Enter has a step of its own (" + said + ")");
    } else {
        for (std::size_t i = 0; i < values.size(); ++i)
            compare(t, "typed " + shown(values[i]) + " and left by Tab", byTab[i].result, refs[i]);
    }
    const std::vector<Way> ways = {Way::BackTab, Way::ClickNext, Way::ClickBackground, Way::Button};
    finishByTab_ = enterStep;
    for (Way way : ways) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!form.isLoaded() || !form.isVisible()) return;
            const Result got = trial(form, t, values[i], way, &refs[i]);
            compare(t, "typed " + shown(values[i]) + " and left by " + wayName(static_cast<int>(way)), got,
                    enterStep ? byTab[i] : refs[i]);
        }
    }
    finishByTab_ = false;
    // Enter's own step (a key looked up) answers to what the box held before: the figures typed
    // full width and pasted are checked as the other ways are, by Tab.
    const Way finish = enterStep ? Way::Tab : Way::Enter;
    const std::vector<Reference>& measure = enterStep ? byTab : refs;
    const std::size_t last = values.size() - 1;
    if (number) {
        // Figures from the input method, and pasted with Ctrl+V, are the figures typed.
        compare(t, "typed " + shown(fullWidth(values[0])) + " and left", trial(form, t, fullWidth(values[0]), finish, &refs[0]),
                measure[0]);
        compare(t, "pasted " + shown(fullWidth(values[last])) + " with Ctrl+V and left",
                trial(form, t, fullWidth(values[last]), finish, &refs[last], true), measure[last]);
    } else {
        compare(t, "pasted " + shown(values[0]) + " with Ctrl+V and left", trial(form, t, values[0], finish, &refs[0], true),
                measure[0]);
    }
    if (enterStep) return;
    if (!form.isLoaded() || !form.isVisible()) return;
    on_screen::User user;
    // Ctrl+A takes the whole content again after the caret was moved, so a figure typed replaces it.
    if (!t.cell() && reach(form, t)) {
        user.press(Qt::Key_End);
        user.selectAll();
        user.type(values[0].c_str());
        user.press(t.multiLine() ? Qt::Key_Tab : Qt::Key_Return);
        Result r;
        r.values = snapshot();
        r.done = true;
        r.prompts = refs[0].result.prompts;
        compare(t, "Ctrl+A, typed " + shown(values[0]) + " and Enter", r, refs[0]);
    }
    if (!number && form.isLoaded() && form.isVisible()) {
        // Letters and full-width figures, as the input method gives them, land in a text as typed.
        const std::string words = "ab" + fullWidth("12");
        const Result r = trial(form, t, words, finish, nullptr);
        std::string now = valueIn(r.values, t.key());
        if (t.control->kind() == ControlKind::ComboBox) now = now.substr(0, now.rfind(" #"));
        const std::string kept = keptOf(*t.control, words);
        if (r.done && r.prompts.empty() && now != kept)
            fault(t, "typed " + shown(words) + " and left: it holds " + shown(now) + (kept == words ? "" : " (it keeps " + shown(kept) + ")"));
        // A text the cell cannot keep (too long for it) is said and held for correction: given up.
        if (t.cell())
            if (auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, *t.control)); openCellEditor(view))
                on_screen::User().press(Qt::Key_Escape);
    }
    if (!number || !form.isLoaded() || !form.isVisible()) return;
    // A figure beyond what the control holds is said; after the message the correction goes into
    // the control that refused it.
    const std::string beyond = beyondFor(*t.control, t.col, t.row);
    // What the control holds now: a box the first figure (Ctrl+A typed it), a cell the last one
    // pasted, either the last once a refused figure is corrected.
    std::size_t holding = t.cell() ? last : 0;
    if (!beyond.empty() && reach(form, t)) {
        holding = last;
        const std::size_t before = boxes_.prompts.size();
        user.type(beyond.c_str());
        user.press(Qt::Key_Return);
        if (boxes_.prompts.size() == before) {
            fault(t, "typed " + shown(beyond) + " and Enter: nothing is said");
        } else {
            QWidget* w = ui_.widgetOf(form, *t.control);
            QWidget* now = QApplication::focusWidget();
            const bool there = t.cell() ? openCellEditor(qobject_cast<QAbstractItemView*>(w)) && within(now, w) : within(now, w);
            if (!there) fault(t, "typed " + shown(beyond) + ": after the message the keys go to " + describe(now));
            user.type(values[last].c_str());
            user.press(Qt::Key_Return);
            Result r;
            r.values = snapshot();
            r.done = true;
            r.prompts = refs[last].result.prompts;
            compare(t, "typed " + shown(beyond) + ", the message answered, " + shown(values[last]) + " typed over it and Enter",
                    r, refs[last]);
        }
        for (Control* c : form.controls()) c->giveUpHeldTyping();
        if (t.cell())
            if (auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, *t.control)); openCellEditor(view))
                user.press(Qt::Key_Escape);
    }
    // Letters are refused by a figure, typed or pasted: nothing changes but that the box is left,
    // and the field says why, of a paste each time (of a key the first time; later keys beep).
    auto withoutRefusal = [](Result r, bool& said) {
        said = false;
        for (auto it = r.prompts.begin(); it != r.prompts.end();) {
            if (!lettersRefused(*it)) {
                ++it;
                continue;
            }
            said = true;
            it = r.prompts.erase(it);
        }
        return r;
    };
    if (form.isLoaded() && form.isVisible()) {
        bool said = false;
        Result r = withoutRefusal(trial(form, t, "ab", Way::Enter, &refs[holding]), said);
        compare(t, "typed 'ab' and Enter", r, refs[holding]);
    }
    if (form.isLoaded() && form.isVisible()) {
        bool said = false;
        Result r = withoutRefusal(trial(form, t, "abc", Way::Enter, &refs[holding], true), said);
        if (r.done && !said) fault(t, "pasted 'abc' with Ctrl+V and Enter: nothing says why it went nowhere");
        compare(t, "pasted 'abc' with Ctrl+V and Enter", r, refs[holding]);
    }
}

void Walker::checkTypedKept(const Target& t, const std::string& typed, const Result& got, const Snapshot& from) {
    const std::vector<std::string> replaced = silentReplacements();
    if (got.done && !got.prompts.empty()) {
        // What the screen said it replaced is its own figure from here on, even should the rule
        // come back to the figure typed.
        for (auto it = typedLeft_.begin(); it != typedLeft_.end();)
            it = it->first != t.key() && valueIn(got.values, it->first) != valueIn(from, it->first) ? typedLeft_.erase(it) : std::next(it);
    }
    if (!got.done || !got.prompts.empty()) return;
    for (const std::string& r : replaced)
        fault(t, "typed " + shown(typed) + " and Enter: the figure typed in " + r.substr(r.find('.') + 1) +
                     " and nothing is said");
    // Cells keep no mark of what was typed: a cell the walk typed into and left holding its
    // figure that changes, unless the form showed another record meanwhile.
    if (recordsShown() != recordsBefore_) return;
    for (const auto& [key, left] : typedLeft_) {
        if (key == t.key() || left.col == 0) continue;
        const std::string had = valueIn(from, key), now = valueIn(got.values, key);
        if (had != left.held || now == had) continue;
        auto* g = static_cast<forms::Grid*>(left.control);
        // Turned grey meanwhile or not, the figure was the user's: replacing it is said.
        if (!g->visibleOnForm()) continue;
        fault(t, "typed " + shown(typed) + " and Enter: the figure typed in " + key.substr(key.find('.') + 1) + " (" +
                     shown(had) + ") becomes " + shown(now) + " and nothing is said");
    }
}

void Walker::noteTypedLeft(const Target& t, const std::vector<std::string>& values) {
    const std::string held = valueIn(snapshot(), t.key());
    const auto f = figure(held.substr(0, held.find(' ')));
    bool typed = false;
    for (const std::string& v : values) typed = typed || (f && f == figure(v));
    if (typed) typedLeft_[t.key()] = {t.control, t.col, t.row, held};
    else typedLeft_.erase(t.key());
}

void Walker::retypeEach(forms::Form& form, const std::vector<Target>& targets) {
    // Every figure box now holds a figure typed: each is typed once more with another figure, and
    // the figures typed in the others stay (a box worked out of it is grey, or the screen says
    // which figure it replaced). From the last box back, so a key box that loads another record
    // (first on its form) comes last.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const Target& t = *it;
        if (!form.isLoaded() || !form.isVisible()) return;
        auto left = typedLeft_.find(t.key());
        if (left == typedLeft_.end() || showsRecords_.count(t.key())) continue;
        if (!t.control->enabled() || !t.control->visibleOnForm()) continue;
        if (!t.cell() && t.control->refusesTyping()) continue;
        const std::vector<std::string> values = valuesFor(*t.control, t.col, t.row);
        std::string other;
        for (const std::string& v : values)
            if (figure(left->second.held.substr(0, left->second.held.find(' '))) != figure(v)) other = v;
        if (other.empty()) continue;
        const Snapshot from = snapshot();
        const Result got = trial(form, t, other, Way::Enter, nullptr);
        checkTypedKept(t, other, got, from);
        if (got.done) noteTypedLeft(t, {other});
    }
}

void Walker::walkPages(forms::Form& form) {
    // After a page of a tab strip is chosen, the next key reaches the control that shows the caret.
    on_screen::User user;
    for (Control* c : form.controls()) {
        if (c->kind() != ControlKind::Tabs || !c->enabled() || !c->visibleOnForm()) continue;
        auto* tabs = qobject_cast<QTabWidget*>(ui_.widgetOf(form, *c));
        if (!tabs || !tabs->isVisible()) continue;
        for (int i = 0; i < tabs->count(); ++i) {
            const int page = (tabs->currentIndex() + 1) % tabs->count();
            QTabBar* bar = tabs->tabBar();
            user.clickAt(bar->mapToGlobal(bar->tabRect(page).center()));
            QWidget* now = QApplication::focusWidget();
            Target t;
            t.control = c;
            if (now && !now->isVisible()) fault(t, "after a click on page " + std::to_string(page + 1) + " the keys go to the hidden " + describe(now));
            Control* held = form.activeControl();
            QWidget* heldWidget = held ? ui_.widgetOf(form, *held) : nullptr;
            if (auto* line = qobject_cast<QLineEdit*>(now); line && !line->isReadOnly() && line->isVisible()) {
                if (!within(line, heldWidget))
                    fault(t, "after a click on page " + std::to_string(page + 1) + " the caret is in " + describe(now) +
                                 " while the form's focus is on " + (held ? held->displayName() : std::string("nothing")));
            }
        }
    }
}

std::vector<int> scrollPositions(const QWidget* w) {
    std::vector<int> at;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) at.push_back(area->verticalScrollBar()->value());
        if (p->isWindow()) break;
    }
    return at;
}
bool canScroll(const QWidget* w, int notches) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            const QScrollBar* bar = area->verticalScrollBar();
            if (notches > 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum()) return true;
        }
        if (p->isWindow()) break;
    }
    return false;
}

std::string changes(const Snapshot& after, const Snapshot& before) {
    std::string out;
    const std::vector<std::string> keys = differing(after, before);
    for (std::size_t i = 0; i < keys.size() && i < 4; ++i)
        out += (i ? ", " : "") + keys[i] + " " + shown(valueIn(after, keys[i])) + " (was " + shown(valueIn(before, keys[i])) + ")";
    if (keys.size() > 4) out += ", and " + std::to_string(keys.size() - 4) + " more";
    return out;
}

Snapshot typedValues(const Snapshot& s, const forms::Form& form) {
    std::set<std::string> worked;
    for (Control* c : form.controls())
        if (c->refusesTyping()) worked.insert(form.name() + "." + c->displayName());
    Snapshot out;
    for (const auto& kv : s)
        if (!worked.count(kv.first)) out.push_back(kv);
    return out;
}

const char* partName(NoDate::Part p) {
    switch (p) {
    case NoDate::Era: return "the era";
    case NoDate::Year: return "the year";
    case NoDate::Month: return "the month";
    case NoDate::Day: return "the day";
    }
    return "";
}

NoDateVerdict judgeNoDate(const Control& box, const NoDate& d, const std::vector<std::string>& told) {
    NoDateVerdict v;
    bool kept = false;
    if (auto* n = dynamic_cast<const forms::NumberBox*>(&box)) {
        v.held = n->heldText().has_value();
        kept = !v.held && figure(n->text()) == figure(d.text);
    } else if (auto* b = dynamic_cast<const forms::TextBox*>(&box)) {
        v.held = b->holdsRefusedText();
        kept = !v.held && b->text() == d.text;
    }
    bool named = false;
    for (const std::string& m : told) named = named || m.find(d.named) != std::string::npos;
    if (kept) v.fault = std::string("it holds it") + (told.empty() ? ", nothing said" : "");
    else if (told.empty()) v.fault = "nothing is said";
    else if (!named) v.fault = "the message (" + told.front() + ") does not say what the box takes";
    return v;
}

void Walker::wheelTrial(forms::Form& form, const Target& t, const std::string& how) {
    QWidget* w = ui_.widgetOf(form, *t.control);
    if (!w || !w->isVisible() || !hasRoom(w)) return;
    on_screen::User user;
    QWidget* aim = typingWidget(w);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) aim = view->viewport();
    ++counts.trials;
    Control* held = form.activeControl();
    QWidget* keys = QApplication::focusWidget();
    // A drop-down turns its lines under the wheel: it is the one that must scroll the window.
    const bool turns = qobject_cast<QComboBox*>(w) || qobject_cast<QTabWidget*>(w);
    for (int notches : {2, -2}) {
        user.scrollIntoView(aim);
        const QRect r = reachable(aim);
        if (r.width() < 4 || r.height() < 4) return;
        const Snapshot before = snapshot();
        const std::vector<int> was = scrollPositions(aim);
        const bool room = canScroll(aim, notches);
        user.wheelAt(r.center(), notches);
        if (!form.isLoaded() || !form.isVisible()) return;
        const std::string what = "the wheel turned " + std::string(notches > 0 ? "down" : "up") + " over it " + how;
        if (const std::string changed = changes(snapshot(), before); !changed.empty()) fault(t, what + " changes " + changed);
        if (form.activeControl() != held || QApplication::focusWidget() != keys)
            fault(t, what + " takes the focus (to " + describe(QApplication::focusWidget()) + ")");
        if (turns && room && scrollPositions(aim) == was) fault(t, what + " does not scroll the window");
    }
}

void Walker::wheelOverCellDropDowns(forms::Form& form) {
    // A grid cell's drop-down opened by the keys (F2): the wheel over it scrolls the rows, the cell
    // keeps its line. One cell of each drop-down column.
    on_screen::User user;
    for (Control* c : form.controls()) {
        auto* g = dynamic_cast<forms::Grid*>(c);
        if (!g || !g->enabled() || !g->visibleOnForm() || g->locked() || g->OperationMode() == 1) continue;
        auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, *g));
        if (!view || !view->isVisible() || !hasRoom(view)) continue;
        for (int col = 1; col <= g->MaxCols(); ++col)
            for (int row = 1; row <= std::min(g->MaxRows(), kRowsPerColumn); ++row) {
                if (g->cellType(col, row) != forms::CellTypeComboBox || !g->takesEntry(col, row)) continue;
                if (!(view->model()->flags(view->model()->index(row - 1, col - 1)) & Qt::ItemIsEditable)) continue;
                Target t;
                t.control = g;
                t.col = col;
                t.row = row;
                if (!walked_.insert(t.key() + " wheel").second) break;
                if (!form.isLoaded() || !form.isVisible() || !reach(form, t)) return;
                user.press(Qt::Key_F2);
                auto* editor = qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex()));
                if (!editor) break;
                ++counts.trials;
                const Snapshot before = snapshot();
                const int line = editor->currentIndex();
                for (int notches : {2, -2}) {
                    user.wheelAt(editor->mapToGlobal(editor->rect().center()), notches);
                    if (!view->indexWidget(view->currentIndex())) break;
                }
                if (view->indexWidget(view->currentIndex()) == editor && editor->currentIndex() != line)
                    fault(t, "the wheel over its drop-down opened by F2 turns it to line " + std::to_string(editor->currentIndex() + 1));
                if (const std::string changed = changes(snapshot(), before); !changed.empty())
                    fault(t, "the wheel over its drop-down opened by F2 changes " + changed);
                if (view->indexWidget(view->currentIndex())) user.press(Qt::Key_Escape);
                break;
            }
    }
}

bool takesTheWheelTrial(const Control& c) {
    if (!c.enabled() || !c.visibleOnForm()) return false;
    switch (c.kind()) {
    case ControlKind::TextBox:
    case ControlKind::NumberBox:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox:
    case ControlKind::ListView:
    case ControlKind::Grid:
    case ControlKind::Tabs: return true;
    default: return false;
    }
}

bool focusByTheKeys(forms::Form& form, Control& c) {
    if (!c.canFocus() || c.kind() == ControlKind::Tabs) return false;
    if (c.hasFocus()) {
        for (Control* other : form.controls())
            if (other != &c && other->canFocus() && other->enabled() && other->visibleOnForm() && other->kind() != ControlKind::Tabs) {
                other->setFocus();
                if (other->hasFocus()) break;
            }
        on_screen::settle();
        if (c.hasFocus()) return false;
    }
    c.setFocus();
    on_screen::settle();
    return c.hasFocus();
}

void Walker::wheelTrials(forms::Form& form) {
    for (Control* c : form.controls()) {
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!takesTheWheelTrial(*c)) continue;
        Target t;
        t.control = c;
        if (!walked_.insert(t.key() + " wheel").second) continue;
        clearPickLists(form);
        if (!c->hasFocus()) wheelTrial(form, t, "with the focus elsewhere");
        if (!form.isLoaded() || !form.isVisible() || !focusByTheKeys(form, *c)) continue;
        clearPickLists(form);
        if (c->hasFocus()) wheelTrial(form, t, "with the focus brought by the keys");
    }
    if (form.isLoaded() && form.isVisible()) wheelOverCellDropDowns(form);
    clearPickLists(form);
}

void Walker::noDateTrial(forms::Form& form, const DateGroup& g, const NoDate& d) {
    Control* box = partOf(g, d.part);
    auto usable = [](const Control* c) { return c && c->enabled() && c->visibleOnForm() && !c->locked(); };
    if (!usable(box) || !form.isLoaded() || !form.isVisible()) return;
    on_screen::User user;
    if (d.february) {
        Target month;
        month.control = g.month;
        if (!usable(g.month) || !reach(form, month)) return;
        user.type("2");
        user.press(Qt::Key_Return);
        for (Control* c : form.controls()) c->giveUpHeldTyping();
        if (static_cast<forms::NumberBox*>(g.month)->value() != 2) return;
    }
    // The parts that come first, each typed and left by Enter as a user does: a part the date the
    // boxes held before refuses aloud leaves this trial to the others.
    for (const auto& [part, text] : d.first) {
        Target first;
        first.control = partOf(g, part);
        if (!usable(first.control) || !reach(form, first, true)) return;
        const std::size_t said = boxes_.prompts.size();
        user.type(text);
        user.press(Qt::Key_Return);
        // A part held for the date as a whole waits for the parts after it.
        if (boxes_.prompts.size() != said) {
            user.press(Qt::Key_Escape);
            for (Control* c : form.controls()) c->giveUpHeldTyping();
            return;
        }
        clearPickLists(form, true);
    }
    Target t;
    t.control = box;
    if (!reach(form, t, true)) return;
    ++counts.trials;
    const Snapshot before = snapshot();
    const std::size_t said = boxes_.prompts.size();
    user.type(d.text);
    user.press(Qt::Key_Return);
    // The date is judged as it is left: Enter on through the parts after, as they stand.
    for (int k = 0; k < 3 && form.isLoaded() && boxes_.prompts.size() == said && form.activeControl() != box &&
                    ofDate(g, form.activeControl());
         ++k)
        user.press(Qt::Key_Return);
    if (!form.isLoaded() || !form.isVisible()) return;
    const std::vector<std::string> told(boxes_.prompts.begin() + static_cast<std::ptrdiff_t>(said), boxes_.prompts.end());
    const std::string what = std::string("typed ") + shown(d.text) + " as " + partName(d.part) + (d.february ? " of February" : "") +
                             " and Enter";
    const NoDateVerdict verdict = judgeNoDate(*box, d, told);
    const bool held = verdict.held;
    if (!verdict.fault.empty()) fault(t, what + ": " + verdict.fault);
    // The date told of, the keys go to a part that holds what makes it none (the first typed).
    Control* now = form.activeControl();
    if (held && !(now && ofDate(g, now) && holdsTyping(*now)))
        fault(t, what + ": the focus leaves the parts that hold the date (to " + (now ? now->displayName() : std::string("nothing")) + ")");
    // Given up with Escape, the box holds what it held: nothing of the date is kept anywhere. (A
    // figure the screen works out may come out anew from what the boxes hold.)
    if (held) user.press(Qt::Key_Escape);
    for (Control* c : form.controls()) c->giveUpHeldTyping();
    on_screen::settle();
    // What the parts held for the date was never a value of theirs.
    auto taken = [&](Snapshot s) {
        for (auto& kv : s)
            if (const auto at = kv.second.find(" (holding "); at != std::string::npos) kv.second.erase(at);
        return typedValues(s, form);
    };
    if (const std::string changed = changes(taken(snapshot()), taken(before)); !changed.empty())
        fault(t, what + (held ? ", then Escape" : "") + ": " + changed);
}

void Walker::partPutRightTrial(forms::Form& form, const DateGroup& g) {
    auto usable = [](const Control* c) { return c && c->enabled() && c->visibleOnForm() && !c->locked(); };
    if (!usable(g.era) || !usable(g.year) || !usable(g.month) || (g.day && !usable(g.day))) return;
    if (!form.isLoaded() || !form.isVisible()) return;
    on_screen::User user;
    const std::size_t said = boxes_.prompts.size();
    std::vector<std::pair<Control*, const char*>> parts = {{g.era, "令和"}, {g.year, "2"}, {g.month, "4"}};
    if (g.day) parts.push_back({g.day, "30"});
    for (const auto& [c, text] : parts) {
        Target part;
        part.control = c;
        if (!reach(form, part, true)) return;
        user.type(text);
        user.press(Qt::Key_Return);
        if (!form.isLoaded() || !form.isVisible()) return;
        // The screen's own step on these parts (a list opened, a date looked up): none of this trial's.
        if (boxes_.prompts.size() != said) {
            for (Control* b : form.controls()) b->giveUpHeldTyping();
            return;
        }
    }
    Target t;
    t.control = g.month;
    ++counts.trials;
    const std::string what = "令和, 4月" + std::string(g.day ? "30日" : "") + " and the year 1 left by Enter, then 5 typed into the month clicked";
    Target year;
    year.control = g.year;
    if (!reach(form, year, true)) return;
    user.type("1");
    user.press(Qt::Key_Return);
    if (!form.isLoaded() || !form.isVisible()) return;
    QWidget* month = ui_.widgetOf(form, *g.month);
    if (!month || !month->isVisible()) return;
    user.scrollIntoView(month);
    user.clickOn(typingWidget(month));
    if (!within(QApplication::focusWidget(), month)) {
        fault(t, what + ": the click on the month leaves the keys in " + describe(QApplication::focusWidget()));
        for (Control* b : form.controls()) b->giveUpHeldTyping();
        clearPickLists(form);
        return;
    }
    user.selectAll();
    user.type("5");
    user.press(Qt::Key_Tab);
    on_screen::settle();
    if (boxes_.prompts.size() != said) fault(t, what + ": " + boxes_.prompts[said] + " is said");
    auto* y = static_cast<forms::NumberBox*>(g.year);
    auto* m = static_cast<forms::NumberBox*>(g.month);
    if (holdsTyping(*g.year) || holdsTyping(*g.month) || y->value() != 1 || m->value() != 5)
        fault(t, what + ": the boxes hold " + y->text() + (y->heldText() ? " (holding " + *y->heldText() + ")" : "") + "年" +
                     m->text() + (m->heldText() ? " (holding " + *m->heldText() + ")" : "") + "月");
    for (Control* b : form.controls()) b->giveUpHeldTyping();
    clearPickLists(form);
}

namespace {

bool ofDate(const DateCellGroupRef& g, int col, int row) {
    const std::pair<int, int> at{col, row};
    return at == g.era || at == g.year || at == g.month || at == g.day;
}

// A cell of the grid outside the date that a click reaches and that takes entry, in view.
std::optional<std::pair<int, int>> cellOutside(const forms::Grid& sheet, QAbstractItemView* view, const DateCellGroupRef& g) {
    for (int row = 1; row <= sheet.MaxRows(); ++row)
        for (int col = 1; col <= sheet.MaxCols(); ++col) {
            if (ofDate(g, col, row) || !sheet.takesEntry(col, row)) continue;
            const QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
            if (!r.isEmpty() && view->viewport()->rect().contains(r)) return std::make_pair(col, row);
        }
    return std::nullopt;
}

}  // namespace

bool Walker::typeIntoCell(forms::Form& form, Control& grid, std::pair<int, int> cell, const char* text) {
    Target c;
    c.control = &grid;
    c.col = cell.first;
    c.row = cell.second;
    if (cell.first < 1 || !static_cast<forms::Grid&>(grid).takesEntry(c.col, c.row) || !reach(form, c, true)) return false;
    on_screen::User user;
    user.type(text);
    user.press(Qt::Key_Return);
    return form.isLoaded() && form.isVisible();
}

void Walker::partPutRightCellTrial(forms::Form& form, Control& grid, const DateCellGroupRef& g) {
    auto* sheet = static_cast<forms::Grid*>(&grid);
    if (g.era.first < 1 || g.year.first < 1 || g.month.first < 1 || !form.isLoaded() || !form.isVisible()) return;
    for (const std::pair<int, int>& p : {g.era, g.year, g.month, g.day})
        if (p.first >= 1 && !sheet->takesEntry(p.first, p.second)) return;
    auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, grid));
    if (!view || !view->isVisible() || !hasRoom(view)) return;
    on_screen::User user;
    auto typeInto = [&](std::pair<int, int> cell, const char* text) { return typeIntoCell(form, grid, cell, text); };
    auto giveUp = [&] {
        if (openCellEditor(view)) user.press(Qt::Key_Escape);
        for (Control* c : form.controls()) c->giveUpHeldTyping();
        clearPickLists(form);
    };
    const std::size_t said = boxes_.prompts.size();
    std::vector<std::pair<std::pair<int, int>, const char*>> parts = {{g.era, "令和"}, {g.year, "2"}, {g.month, "4"}};
    if (g.day.first >= 1) parts.push_back({g.day, "30"});
    for (const auto& [cell, text] : parts) {
        if (!typeInto(cell, text)) return giveUp();
        // The screen's own step on these cells (a list opened, a date looked up): none of this trial's.
        if (boxes_.prompts.size() != said) return giveUp();
    }
    Target t;
    t.control = &grid;
    t.col = g.month.first;
    t.row = g.month.second;
    ++counts.trials;
    const std::string what = "令和, 4月" + std::string(g.day.first >= 1 ? "30日" : "") +
                             " and the year 1 left by Enter, then 5 typed into the month clicked";
    if (!typeInto(g.year, "1")) return giveUp();
    QWidget* hit = user.clickOnCell(view, g.month.second - 1, g.month.first - 1);
    if (!within(hit, view) || sheet->ActiveCol() != g.month.first || sheet->ActiveRow() != g.month.second) {
        fault(t, what + ": the click on the month leaves the active cell at [" + std::to_string(sheet->ActiveCol()) + "," +
                     std::to_string(sheet->ActiveRow()) + "]");
        return giveUp();
    }
    user.type("5");
    user.press(Qt::Key_Return);
    on_screen::settle();
    if (boxes_.prompts.size() != said) fault(t, what + ": " + boxes_.prompts[said] + " is said");
    auto figure = [&](std::pair<int, int> c) { return forms::NumberFormat::parse(sheet->GetText(c.first, c.second)); };
    if (sheet->heldText(g.year.first, g.year.second) || sheet->heldText(g.month.first, g.month.second) || figure(g.year) != 1.0 ||
        figure(g.month) != 5.0)
        fault(t, what + ": the cells hold " + sheet->typedText(g.year.first, g.year.second) + "年" +
                     sheet->typedText(g.month.first, g.month.second) + "月");
    giveUp();
}

void Walker::noDateCellTrial(forms::Form& form, Control& grid, const DateCellGroupRef& g, const NoDate& d) {
    auto* sheet = static_cast<forms::Grid*>(&grid);
    const std::pair<int, int> at = partOf(g, d.part);
    if (at.first < 1 || !form.isLoaded() || !form.isVisible() || !grid.enabled() || !grid.visibleOnForm()) return;
    auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, grid));
    if (!view || !view->isVisible() || !hasRoom(view)) return;
    on_screen::User user;
    auto typeInto = [&](std::pair<int, int> cell, const char* text) { return typeIntoCell(form, grid, cell, text); };
    auto giveUp = [&] {
        if (openCellEditor(view)) user.press(Qt::Key_Escape);
        for (Control* c : form.controls()) c->giveUpHeldTyping();
    };
    std::vector<std::pair<NoDate::Part, const char*>> first = d.first;
    if (d.february) first.insert(first.begin(), {NoDate::Month, "2"});
    for (const auto& [part, text] : first) {
        const std::size_t said = boxes_.prompts.size();
        if (!typeInto(partOf(g, part), text)) return;
        if (boxes_.prompts.size() != said) return giveUp();
        // A part held for the date as a whole waits for the parts after it.
        clearPickLists(form, true);
    }
    Target t;
    t.control = &grid;
    t.col = at.first;
    t.row = at.second;
    if (!sheet->takesEntry(t.col, t.row)) return;
    ++counts.trials;
    const Snapshot before = snapshot();
    const std::size_t said = boxes_.prompts.size();
    if (!typeInto(at, d.text)) return;
    if (!form.isLoaded() || !form.isVisible()) return;
    // The date is judged as it is left: a part held for it waits, and a click on a cell outside
    // the date leaves it.
    if (boxes_.prompts.size() == said && sheet->heldText(t.col, t.row)) {
        if (const std::optional<std::pair<int, int>> outside = cellOutside(*sheet, view, g)) {
            user.clickOnCell(view, outside->second - 1, outside->first - 1);
        } else {
            for (int k = 0; k < 4 && boxes_.prompts.size() == said; ++k) user.press(Qt::Key_Tab);
        }
    }
    if (!form.isLoaded() || !form.isVisible()) return;
    const std::vector<std::string> told(boxes_.prompts.begin() + static_cast<std::ptrdiff_t>(said), boxes_.prompts.end());
    const std::string what = std::string("typed ") + shown(d.text) + " as " + partName(d.part) + (d.february ? " of February" : "") +
                             " and Enter";
    QLineEdit* editor = openCellEditor(view);
    const bool held = editor && str(editor->text()) == d.text;
    bool named = false;
    for (const std::string& m : told) named = named || m.find(d.named) != std::string::npos;
    if (!held && sheet->GetText(t.col, t.row) == d.text) fault(t, what + ": it holds it" + (told.empty() ? ", nothing said" : ""));
    else if (told.empty()) fault(t, what + ": nothing is said");
    else if (!named) fault(t, what + ": the message (" + told.front() + ") does not say what the cell takes");
    giveUp();
    on_screen::settle();
    if (const std::string changed = changes(typedValues(snapshot(), form), typedValues(before, form)); !changed.empty())
        fault(t, what + (held ? ", then Escape" : "") + ": " + changed);
}

void Walker::dateTrials(forms::Form& form) {
    for (const DateGroup& g : dateGroups(form)) {
        Target t;
        t.control = g.year;
        if (!walked_.insert(t.key() + " dates").second) continue;
        for (const NoDate& d : datesThatDoNotExist()) {
            clearPickLists(form);
            noDateTrial(form, g, d);
        }
        clearPickLists(form);
        partPutRightTrial(form, g);
    }
    // The dates a grid takes in its cells, as its screen names them.
    for (Control* c : form.controls()) {
        auto* g = dynamic_cast<forms::Grid*>(c);
        if (!g || !g->enabled() || !g->visibleOnForm() || g->locked() || g->OperationMode() == 1) continue;
        for (const forms::Grid::DateCellGroup& cells : g->dateCells()) {
            const DateCellGroupRef ref{{cells.eraCol, cells.eraRow}, {cells.yearCol, cells.yearRow},
                                       {cells.monthCol, cells.monthRow}, {cells.dayCol, cells.dayRow}};
            Target t;
            t.control = g;
            t.col = cells.yearCol;
            t.row = cells.yearRow;
            if (!walked_.insert(t.key() + " dates").second) continue;
            for (const NoDate& d : datesThatDoNotExist()) {
                clearPickLists(form);
                noDateCellTrial(form, *g, ref, d);
            }
            clearPickLists(form);
            partPutRightCellTrial(form, *g, ref);
        }
    }
    clearPickLists(form);
}

namespace {

// A box a user types into, enabled and shown with room of its own: the keys must come to it.
bool dueToTheKeys(const forms::qt::QtUi& ui, const forms::Form& form, const Control* c) {
    const bool box = c->kind() == ControlKind::TextBox || c->kind() == ControlKind::NumberBox ||
                     (c->kind() == ControlKind::ComboBox && static_cast<const forms::ComboBox*>(c)->style() != 2);
    if (!box || !c->enabled() || !c->visibleOnForm() || c->locked() || c->refusesTyping()) return false;
    QWidget* w = ui.widgetOf(form, *c);
    return w && w->isVisible() && hasRoom(w);
}

}  // namespace

void Walker::keysPass(forms::Form& form, bool byTab, Control* opening) {
    std::vector<Control*> due;
    for (Control* c : form.controls())
        if (dueToTheKeys(ui_, form, c)) due.push_back(c);
    if (due.empty()) return;
    // The boxes in the order the screen lays them out, the one it gives the caret as it opens first.
    std::vector<Control*> order;
    if (std::find(due.begin(), due.end(), opening) != due.end()) order.push_back(opening);
    for (Control* c : form.tabSequence())
        if (std::find(due.begin(), due.end(), c) != due.end() && std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    for (Control* c : due)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    // Enter in a box of a form with a default button presses the button: the keys go on by Tab.
    bool defaultButton = false;
    for (Control* c : form.controls())
        if (auto* b = dynamic_cast<forms::Button*>(c); b && b->isDefault() && b->enabled() && b->visibleOnForm()) defaultButton = true;
    on_screen::User user;
    const std::string key = byTab ? "Tab" : "Enter";
    auto standing = [&] { return form.isLoaded() && form.isVisible() && forms::activeForm() == &form; };
    // Where a way of the keys ends (back on a box passed, or kept), it is taken up again from the
    // first box not passed yet. A way taken up so that the keys never come to from the form's first
    // box (nor a box they come to) is out of their reach: its first box is the fault.
    std::set<const Control*> seen;
    std::map<const Control*, std::set<const Control*>> steps;
    std::vector<Control*> takenUp;
    std::string path;
    for (Control* first : order) {
        if (!standing() || seen.count(first)) continue;
        clearPickLists(form);
        if (!focusByTheKeys(form, *first)) continue;
        seen.insert(first);
        if (first != order.front()) takenUp.push_back(first);
        path += (path.empty() ? "" : " | ") + first->displayName();
        Control* at = first;
        for (std::size_t presses = 0; presses < 4 * due.size() + 40;) {
            // Tab steps through a sheet's cells and on from its last: the walk goes to that cell at once.
            if (auto* g = dynamic_cast<forms::Grid*>(at); g && g->OperationMode() == 0 && !g->locked()) {
                for (int r = g->MaxRows(), done = 0; r >= 1 && !done; --r)
                    for (int c = g->MaxCols(); c >= 1 && !done; --c)
                        if (g->takesEntry(c, r) && !g->colHidden(c) && !g->rowHidden(r)) {
                            g->setActiveCell(c, r);
                            done = 1;
                        }
                on_screen::settle();
            }
            // Enter in a box; Tab past a button (Enter would press it), a tick, a list or a grid's cells.
            const bool lineBreak = at->kind() == ControlKind::TextBox && static_cast<forms::TextBox*>(at)->multiLine();
            const bool enter = !byTab && !lineBreak && !defaultButton && dueToTheKeys(ui_, form, at);
            user.press(enter ? Qt::Key_Return : Qt::Key_Tab);
            ++presses;
            for (Control* c : form.controls()) c->giveUpHeldTyping();
            if (!standing()) break;
            Control* now = form.activeControl();
            // The last box of the screen's order keeps the focus by Enter: Tab goes on from it.
            if (now == at && enter) {
                user.press(Qt::Key_Tab);
                ++presses;
                if (!standing()) break;
                now = form.activeControl();
            }
            if (!now || now == at) break;
            steps[at].insert(now);
            if (!seen.insert(now).second) break;
            path += " > " + now->displayName();
            at = now;
        }
    }
    if (std::getenv("MEROVIN_WALK_PASS")) std::fprintf(stderr, "PASS %s %s: %s\n", where_.c_str(), key.c_str(), path.c_str());
    if (!form.isLoaded()) return;
    std::set<const Control*> reached = {order.front()};
    for (std::vector<const Control*> next = {order.front()}; !next.empty();) {
        const Control* c = next.back();
        next.pop_back();
        for (const Control* to : steps[c])
            if (reached.insert(to).second) next.push_back(to);
    }
    for (Control* c : takenUp) {
        // Gone grey meanwhile (the screen works it out now that Enter worked the form out): not due.
        if (reached.count(c) || !dueToTheKeys(ui_, form, c)) continue;
        Target t;
        t.control = c;
        fault(t, key + " from no other field comes to it");
    }
    if (form.isVisible()) clearPickLists(form);
}

std::vector<Control*> frontAndReachable(const forms::qt::QtUi& ui, forms::Form& form) {
    // The window worked in is the active one, as a user brings it to the front before typing.
    if (QWidget* window = ui.windowOf(form)) {
        window->window()->activateWindow();
        on_screen::settle();
    }
    std::vector<Control*> out;
    for (Control* c : form.controls()) {
        if (!c->enabled() || !c->visibleOnForm()) continue;
        QWidget* w = ui.widgetOf(form, *c);
        if (w && w->isVisible() && hasRoom(w)) out.push_back(c);
    }
    return out;
}

void Walker::walk(forms::Form& form, const std::string& where) {
    where_ = where;
    std::vector<Target> targets;
    std::vector<Target> picks;
    for (Control* c : frontAndReachable(ui_, form)) {
        QWidget* w = ui_.widgetOf(form, *c);
        Target t;
        t.control = c;
        switch (c->kind()) {
        case ControlKind::TextBox:
        case ControlKind::NumberBox:
            if (c->locked()) continue;
            targets.push_back(t);
            picks.push_back(t);
            break;
        case ControlKind::ComboBox:
            if (static_cast<forms::ComboBox*>(c)->style() != 2) targets.push_back(t);
            picks.push_back(t);
            break;
        case ControlKind::Grid: {
            auto* g = static_cast<forms::Grid*>(c);
            if (g->OperationMode() == 1 || g->locked()) break;
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view) break;
            // A column's first rows left to right, its second ones right to left: a figure the row
            // works out of the cells after it is typed before them as well as after.
            std::vector<std::vector<Target>> rounds(kRowsPerColumn);
            for (int col = 1; col <= g->MaxCols(); ++col) {
                int taken = 0;
                for (int row = 1; row <= g->MaxRows() && taken < kRowsPerColumn; ++row) {
                    if (!g->takesEntry(col, row)) continue;
                    if (!(view->model()->flags(view->model()->index(row - 1, col - 1)) & Qt::ItemIsEditable)) continue;
                    const int type = g->cellType(col, row);
                    if (type == forms::CellTypeComboBox || type == forms::CellTypeDate || type == forms::CellTypeTime) continue;
                    Target cell = t;
                    cell.col = col;
                    cell.row = row;
                    rounds[static_cast<std::size_t>(taken)].push_back(cell);
                    ++taken;
                }
            }
            for (std::size_t k = 0; k < rounds.size(); ++k) {
                if (k % 2) std::reverse(rounds[k].begin(), rounds[k].end());
                targets.insert(targets.end(), rounds[k].begin(), rounds[k].end());
            }
            break;
        }
        default: break;
        }
    }
    // A later state of the form (its list or drawing pane shown, a wizard's next step) walks what
    // it shows anew: the boxes of an earlier state are the same boxes.
    if (form.name() != walkedForm_) {
        walkedForm_ = form.name();
        walked_.clear();
    }
    typedLeft_.clear();
    showsRecords_.clear();
    // First, on the form as it opens: the keys alone come to every box that takes typing (the
    // trials after fill the boxes, and a code typed skips the name the screen takes from it).
    Control* const opening = form.activeControl();
    keysPass(form, false, opening);
    if (form.isLoaded() && form.isVisible()) keysPass(form, true, opening);
    std::vector<Target> figures;
    for (const Target& t : targets) {
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!walked_.insert(t.key()).second) continue;
        walkTarget(form, t);
        const bool number = t.control->kind() == ControlKind::NumberBox ||
                            (t.cell() && numberCell(static_cast<forms::Grid*>(t.control)->cellType(t.col, t.row)));
        if (number && form.isLoaded() && form.isVisible()) {
            noteTypedLeft(t, valuesFor(*t.control, t.col, t.row));
            figures.push_back(t);
        }
    }
    retypeEach(form, figures);
    for (const Target& t : picks) {
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!walked_.insert(t.key() + " pick").second) continue;
        afterPick(form, t);
    }
    if (form.isLoaded() && form.isVisible()) walkPages(form);
    if (form.isLoaded() && form.isVisible()) wheelTrials(form);
    if (form.isLoaded() && form.isVisible()) dateTrials(form);
    clearPickLists(form);
}

}  // namespace entry_walk
