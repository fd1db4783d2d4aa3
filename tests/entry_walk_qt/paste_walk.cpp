#include "paste_walk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <variant>

#include "core/quantity/quantity_words.h"
#include "entry_walk.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/number_format.h"
#include "support_qt/user.h"
#include "walk_ui.h"

namespace entry_walk {

namespace {

using forms::Control;
using forms::ControlKind;

// Faults noted of one control: the rest repeat them.
constexpr int kFaultsPerBoxPasted = 3;

std::string pastedShown(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\n' ? std::string("⏎") : c == '\r' ? std::string("␍") : c == '\t' ? std::string("⇥") : std::string(1, c);
    return out + "'";
}

std::string repeatedPiece(const char* piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// What lands in a grid's cell of a text pasted on it: the part before its first tab or line break
// (the rest goes to the cells after and below, as a sheet's rows do).
std::string firstPartPasted(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.substr(0, text.find_first_of("\t\r\n"));
}

}  // namespace

int SaidBoxes::show(const forms::MessageBoxRequest& r) {
    prompts.push_back(r.prompt);
    switch (r.style & 7) {
    case forms::vbOKCancel:
    case forms::vbYesNoCancel:
    case forms::vbRetryCancel: return forms::vbCancel;
    case forms::vbYesNo: return forms::vbNo;
    case forms::vbAbortRetryIgnore: return forms::vbAbort;
    default: return forms::vbOK;
    }
}

std::vector<Pasted> pastedFigures() {
    return {{"１２", "１２"},        {"－５", "－５", true}, {"-5", "-5"},         {" 12 ", " 12 ", true},
            {"12\r\n", "12", true}, {"1\n2", "1 2"},       {"1\t2", "1 2"},      {"1,234.5", "1,234.5"},
            {"１２３", "１２３"},    {"百二十", "百二十"}};
}

std::vector<Pasted> pastedTexts(int limit, bool inBytes, bool multiLine) {
    // A box of several lines keeps a pasted line break, which Enter types there.
    std::vector<Pasted> out = {{"１２ab", "１２ab"},
                               {"11番\n3号", multiLine ? "11番\n3号" : "11番 3号", true},
                               {"北\t一条", "北 一条"},
                               {" 11番 ", " 11番 "},
                               {"11番3号\r\n", multiLine ? "11番3号\n" : "11番3号"}};
    if (limit > 0) {
        // Beyond the length by one character of two bytes; just the length and one past it in
        // half-width kana, one byte each.
        const std::string beyond = repeatedPiece("あ", inBytes ? limit / 2 + 1 : limit + 1);
        out.push_back({beyond, beyond, true});
        // (Counted in characters a kana is any character; a page of notes is held to its length by
        // the text above alone: thousands of keys typed twice more would add nothing.)
        if (inBytes && limit <= 255) {
            const std::string kana = repeatedPiece("ｱ", limit);
            out.push_back({kana, kana});
            out.push_back({kana + "ｲ", kana + "ｲ"});
        }
    }
    return out;
}

struct PasteWalker::Target {
    Control* control = nullptr;
    int col = 0, row = 0;  // a grid's cell, from 1
    bool number = false;
    // Never below 0: an area, an amount of money or a code, as the words beside it name it
    // (core::QuantityNamed), or a figure its screen holds to 0 and up itself.
    bool neverBelowZero = false;
    core::Quantity quantity = core::Quantity::Other;
    std::string text;                  // what a text box or a cell held as the walk came to it
    std::optional<double> value;       // what a number box held
    bool cell() const { return col > 0; }
    std::string name() const {
        return control->displayName() + (cell() ? "[" + std::to_string(col) + "," + std::to_string(row) + "]" : "");
    }
};

void PasteWalker::fault(const Target& t, const std::string& what) {
    const std::string line = where_ + ": " + t.name() + ": " + what;
    int n = 0;
    for (const std::string& f : faults) n += f.rfind(where_ + ": " + t.name() + ": ", 0) == 0;
    if (n < kFaultsPerBoxPasted) faults.push_back(line);
}

void PasteWalker::restore(forms::Form& form, const Target& t) {
    for (Control* c : form.controls()) c->giveUpHeldTyping();
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) f->Hide();
    if (t.cell()) {
        if (QLineEdit* editor = openCellEditor(qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, *t.control))); editor)
            on_screen::User().press(Qt::Key_Escape);
    }
    forms::Form::Loading loading(form);
    if (t.cell()) static_cast<forms::Grid*>(t.control)->SetText(t.col, t.row, t.text);
    else if (auto* n = dynamic_cast<forms::NumberBox*>(t.control)) n->setValue(t.value);
    else if (auto* b = dynamic_cast<forms::TextBox*>(t.control)) b->setText(t.text);
    else if (auto* combo = dynamic_cast<forms::ComboBox*>(t.control)) combo->setText(t.text);
    on_screen::settle();
}

bool PasteWalker::reach(forms::Form& form, const Target& t) {
    on_screen::User user;
    if (!t.control->enabled() || !t.control->visibleOnForm() || (!t.cell() && t.control->locked())) return false;
    QWidget* w = ui_.widgetOf(form, *t.control);
    if (!w || !w->isVisible()) return false;
    if (t.cell()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view) return false;
        QWidget* hit = user.clickOnCell(view, t.row - 1, t.col - 1);
        auto& g = static_cast<forms::Grid&>(*t.control);
        return within(hit, view) && g.ActiveCol() == t.col && g.ActiveRow() == t.row && g.takesEntry(t.col, t.row) &&
               !openCellEditor(view);
    }
    QWidget* typing = typingWidget(w);
    user.scrollIntoView(w);
    QWidget* hit = user.clickOn(typing);
    if (!within(hit, w) || !within(QApplication::focusWidget(), w)) return false;
    user.selectAll();
    return true;
}

void PasteWalker::readOutcome(forms::Form& form, const Target& t, Outcome& o) const {
    std::string held;
    if (t.cell()) {
        auto* g = static_cast<forms::Grid*>(t.control);
        o.value = g->GetText(t.col, t.row);
        auto* view = qobject_cast<QAbstractItemView*>(ui_.widgetOf(form, *t.control));
        if (QLineEdit* editor = openCellEditor(view); editor && g->ActiveCol() == t.col && g->ActiveRow() == t.row) {
            o.held = true;
            held = editor->text().toStdString();
        }
    } else if (auto* n = dynamic_cast<forms::NumberBox*>(t.control)) {
        o.value = n->text();
        o.held = n->heldText().has_value();
        held = n->heldText().value_or("");
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(t.control)) {
        o.value = combo->text();
    } else {
        auto* b = static_cast<forms::TextBox*>(t.control);
        o.value = b->text();
        o.held = b->holdsRefusedText();
        held = b->text();
    }
    o.heldText = held;
    o.holds = pastedShown(o.value) + (o.held ? " (holding " + pastedShown(held) + ")" : "");
}

PasteWalker::Outcome PasteWalker::trial(forms::Form& form, const Target& t, const std::string& text, How how) {
    Outcome o;
    if (!form.isLoaded() || !form.isVisible()) return o;
    restore(form, t);
    if (!reach(form, t)) return o;
    ++trials;
    on_screen::User user;
    const std::size_t before = said_.prompts.size();
    if (how == How::CtrlV) {
        user.paste(QString::fromStdString(text));
    } else if (how == How::Menu) {
        if (!user.pasteByMenu(QApplication::focusWidget(), QString::fromStdString(text))) return o;
    } else {
        // A line break is Enter, which a box of several lines takes as one; a long run of keys
        // (a text the length of the box) goes to the box it starts in without a pause between keys.
        std::string::size_type from = 0;
        for (;;) {
            const std::string::size_type end = text.find('\n', from);
            const QString part = QString::fromStdString(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (part.size() > 16) {
                if (QWidget* w = on_screen::keyTarget()) on_screen::typeText(w, part);
                on_screen::settle();
            } else {
                user.type(part);
            }
            if (end == std::string::npos) break;
            user.press(Qt::Key_Return);
            from = end + 1;
        }
    }
    if (!form.isLoaded() || !form.isVisible()) return o;
    user.press(Qt::Key_Tab);
    if (!form.isLoaded() || !form.isVisible()) return o;
    readOutcome(form, t, o);
    o.said.assign(said_.prompts.begin() + static_cast<std::ptrdiff_t>(before), said_.prompts.end());
    o.done = true;
    return o;
}

void PasteWalker::walkTarget(forms::Form& form, const Target& t) {
    ++targets;
    int limit = 0;
    bool bytes = true, multiLine = false;
    if (auto* b = dynamic_cast<forms::TextBox*>(t.control)) {
        limit = b->maxLength();
        bytes = b->lengthUnit() == forms::LengthUnit::Bytes;
        multiLine = b->multiLine();
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(t.control)) {
        limit = combo->maxLength();
        bytes = combo->lengthUnit() == forms::LengthUnit::Bytes;
    } else if (t.cell()) {
        auto* g = static_cast<forms::Grid*>(t.control);
        limit = static_cast<int>(g->cellLong(t.col, t.row, forms::CellProp::MaxEditLen));
        bytes = g->cellLong(t.col, t.row, forms::CellProp::MaxEditLenChars) == 0;
    }
    auto compare = [&](const Pasted& p, How how) {
        const std::string keys = t.cell() ? firstPartPasted(p.text) : p.keys;
        const Outcome pasted = trial(form, t, p.text, how);
        const Outcome typed = trial(form, t, keys, How::Typed);
        if (t.neverBelowZero)
            for (const auto& [outcome, way] : {std::pair{&pasted, "pasted "}, std::pair{&typed, "typed "}})
                if (outcome->done && figure(outcome->value).value_or(0) < 0)
                    fault(t, way + pastedShown(way == std::string("typed ") ? keys : p.text) + " and left by Tab: it holds " +
                                 outcome->holds + ", below 0, where it holds " +
                                 (t.quantity == core::Quantity::Area    ? "an area"
                                  : t.quantity == core::Quantity::Money ? "an amount of money"
                                  : t.quantity == core::Quantity::Code  ? "a code"
                                                                        : "a figure its screen holds to 0 and up") +
                                 ", which is never below 0");
        if (!pasted.done || !typed.done || pasted.holds == typed.holds) return;
        // The same refusal: the same text held, the same said (what the box held before aside).
        if (pasted.held && typed.held && pasted.heldText == typed.heldText && pasted.said == typed.said) return;
        // A change the paste brought is said: some message of its own, which the typing did not bring.
        for (const std::string& m : pasted.said)
            if (std::find(typed.said.begin(), typed.said.end(), m) == typed.said.end()) return;
        // Holding just what it carried (typing goes otherwise only by the way keys come one by
        // one: a code box that tidies each key) changes nothing, unless typing it is refused.
        std::string carried = t.cell() ? firstPartPasted(p.text) : p.text;
        // A box of several lines keeps each line break as Enter types it.
        for (std::string::size_type at; multiLine && (at = carried.find("\r\n")) != std::string::npos;) carried.erase(at, 1);
        const bool asCarried =
            !pasted.held && (t.number ? figure(pasted.value) && figure(pasted.value) == figure(forms::pastedFigure(carried).value_or(""))
                                      : pasted.value == carried);
        if (asCarried && !typed.held) return;
        std::string typingSaid;
        for (const std::string& m : typed.said) typingSaid += (typingSaid.empty() ? " (typing says: " : " | ") + m;
        if (!typingSaid.empty()) typingSaid += ")";
        fault(t, std::string(how == How::Menu ? "pasted by the edit menu " : "pasted ") + pastedShown(p.text) +
                     " and left by Tab: it holds " + pasted.holds + " where typing " + pastedShown(keys) + " leaves " + typed.holds +
                     typingSaid + ", and nothing says what the paste changed");
    };
    for (const Pasted& p : t.number ? pastedFigures() : pastedTexts(limit, bytes, multiLine)) {
        if (!form.isLoaded() || !form.isVisible()) break;
        compare(p, How::CtrlV);
        // A cell's edit menu is its open editor's: a right click on a cell is the screen's own.
        if (p.byMenu && !t.cell() && form.isLoaded() && form.isVisible()) compare(p, How::Menu);
    }
    restore(form, t);
}

void PasteWalker::walk(forms::Form& form, const std::string& where) {
    where_ = where;
    std::vector<Target> targets;
    for (Control* c : frontAndReachable(ui_, form)) {
        QWidget* w = ui_.widgetOf(form, *c);
        Target t;
        t.control = c;
        if (auto* b = dynamic_cast<forms::TextBox*>(c)) {
            if (b->locked() || !(qobject_cast<QLineEdit*>(w) || (b->multiLine() && qobject_cast<QPlainTextEdit*>(w)))) continue;
            t.text = b->text();
            targets.push_back(t);
        } else if (auto* combo = dynamic_cast<forms::ComboBox*>(c)) {
            // A drop-down that takes typing.
            auto* box = qobject_cast<QComboBox*>(w);
            if (combo->locked() || !box || !box->isEditable() || !box->lineEdit()) continue;
            t.text = combo->text();
            targets.push_back(t);
        } else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) {
            if (n->locked()) continue;
            t.number = true;
            t.value = n->nullableValue();
            t.quantity = core::QuantityNamed(form.wordsBeside(*n).value_or(forms::FigureWords{}));
            t.neverBelowZero = n->takesNothingBelowZero() || t.quantity != core::Quantity::Other;
            targets.push_back(t);
        } else if (auto* g = dynamic_cast<forms::Grid*>(c)) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view || g->OperationMode() == 1 || g->locked()) continue;
            // Of each column, the first cell of each kind that takes typing, of text or figures
            // (a sheet whose rows hold different figures, 規模 in ㎡ below a code, has each).
            for (int col = 1; col <= g->MaxCols(); ++col) {
                std::set<std::string> kinds;
                for (int row = 1; row <= g->MaxRows(); ++row) {
                    if (!g->takesEntry(col, row) || g->colHidden(col) || g->rowHidden(row)) continue;
                    if (!(view->model()->flags(view->model()->index(row - 1, col - 1)) & Qt::ItemIsEditable)) continue;
                    const int type = g->cellType(col, row);
                    if (type != forms::CellTypeEdit && !numberCell(type)) continue;
                    const core::Quantity quantity = numberCell(type) ? core::QuantityNamed(g->wordsBeside(col, row)) : core::Quantity::Other;
                    const bool never = numberCell(type) && (g->takesNothingBelowZero(col, row) || quantity != core::Quantity::Other);
                    std::string kind = std::to_string(type) + (never ? "|never below 0" : "");
                    for (const forms::CellProp p : {forms::CellProp::MaxEditLen, forms::CellProp::MaxEditLenChars,
                                                    forms::CellProp::FloatDecimalPlaces, forms::CellProp::FloatMin,
                                                    forms::CellProp::FloatMax})
                        kind += "|" + std::visit([](const auto& v) {
                            std::ostringstream o;
                            o << v;
                            return o.str();
                        }, g->cellProp(col, row, p));
                    if (!kinds.insert(kind).second) continue;
                    Target cell = t;
                    cell.col = col;
                    cell.row = row;
                    cell.number = numberCell(type);
                    cell.quantity = quantity;
                    cell.neverBelowZero = never;
                    cell.text = g->GetText(col, row);
                    targets.push_back(cell);
                }
            }
        }
    }
    for (const Target& t : targets) {
        if (!form.isLoaded() || !form.isVisible()) return;
        walkTarget(form, t);
    }
}

}  // namespace entry_walk
