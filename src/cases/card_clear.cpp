/*
 * Resets case card forms, colours their case-number fields and builds their titles, finding
 * controls by name and index at run time. Clearing runs in two passes: every control goes through
 * one rule chain, then the form's name selects the defaults to put back, which the first pass
 * would otherwise overwrite. Forms differ in which controls they have, so a lookup that finds
 * nothing is skipped. Titles are built from the current case key in the shared case state together
 * with what the form's boxes hold at that moment, so both must be filled before a title is set.
 */
#include "cases/card_clear.h"

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "core/base/general.h"
#include "core/common/print_v7_number.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace Sou_jirei {

namespace {

constexpr forms::Color kLightGrey = 0xC0C0C0;    // 192-192-192
constexpr forms::Color kLightYellow = 0xC0FFFF;  // 255-255-192 as &HBBGGRR

// Gives null both for a missing control and for one of another type, so callers test the pointer
// before using it.
template <class T>
T* control(forms::Form& f, const char* name, int index) {
    return dynamic_cast<T*>(f.find(name, index));
}

// Repainting is off while the cells are written, and the previous state is put back rather than
// forced on, so a caller that had already switched it off keeps it off. Rows and columns count
// from 1; row 0 and column 0 are not touched.
void clearCells(forms::Grid& g) {
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    for (int row = 1; row <= g.MaxRows(); ++row)
        for (int col = 1; col <= g.MaxCols(); ++col) g.SetText(col, row, "");
    g.setReDraw(redraw);
}

// Called for one button at a time; after the pass over the form, the button with index 0 is the
// one selected in each group cleared this way.
void selectFirstOption(forms::OptionButton& o) { o.setValue(o.index() == 0); }

// The rules, tried in order; the first that matches decides.
void clearControl(forms::Control& c, bool keys) {
    // Named rules must stay ahead of the general rules by kind, because several treat index 0
    // differently. A named rule that also tests the kind lets a control of another kind fall
    // through to the later rules.
    const std::string& n = c.name();
    const bool key = c.index() == 0 && !keys;  // a key box that keeps its content
    if (n == "sspKakaku" || n == "lblKakaku") {
        c.setCaption("");
    } else if (n == "ImT1" && c.kind() == forms::ControlKind::TextBox) {
        if (!key) static_cast<forms::TextBox&>(c).setText("");
    } else if (n == "ImText1" && c.kind() == forms::ControlKind::TextBox) {
        // Unlike ImT1, index 0 is no key here: it is emptied whatever the flag says. The general
        // text box rule further down would keep it.
        static_cast<forms::TextBox&>(c).setText("");
    } else if (n == "ImN1" && c.kind() == forms::ControlKind::NumberBox) {
        if (!key) static_cast<forms::NumberBox&>(c).setValue(0.0);
    } else if (n == "ImNumber1" && c.kind() == forms::ControlKind::NumberBox) {
        auto& b = static_cast<forms::NumberBox&>(c);
        // Negative numbers take the normal text colour, so they do not stand out by colour.
        b.setNegativeColor(b.foreColor());
        b.setHighlightText(true);
        b.setValue(0.0);
    } else if (n == "Option1" && c.kind() == forms::ControlKind::OptionButton) {
        selectFirstOption(static_cast<forms::OptionButton&>(c));
    } else if ((n == "Check1" || n == "SSCheck1") && c.kind() == forms::ControlKind::CheckBox) {
        static_cast<forms::CheckBox&>(c).setValue(0);
    } else if (n == "vaSpread1" && c.kind() == forms::ControlKind::Grid) {
        clearCells(static_cast<forms::Grid&>(c));
    } else if (n == "J_Map1" || n == "J_Map2") {
        c.setCaption("");
    } else if (n == "Pic" && c.kind() == forms::ControlKind::Picture) {
        static_cast<forms::Picture&>(c).setImagePath("");
    } else if (c.kind() == forms::ControlKind::NumberBox) {
        if (!key) static_cast<forms::NumberBox&>(c).setValue(0.0);
    } else if (c.kind() == forms::ControlKind::TextBox) {
        // The two named boxes keep their text even when the key boxes are cleared.
        if (n != "imTxtSearch" && n != "ImTxtKanriNo" && !key) static_cast<forms::TextBox&>(c).setText("");
    } else if (c.kind() == forms::ControlKind::OptionButton) {
        selectFirstOption(static_cast<forms::OptionButton&>(c));
    } else if (c.kind() == forms::ControlKind::CheckBox) {
        auto& b = static_cast<forms::CheckBox&>(c);
        // chkZoom keeps its value unless it is a three-dimensional check box; other check boxes
        // reaching this rule are unchecked.
        if (b.threeD() || n != "chkZoom") b.setValue(0);
    } else if (c.kind() == forms::ControlKind::Grid) {
        if (n != "Spd" && n != "vaSpread2") clearCells(static_cast<forms::Grid&>(c));
    } else if (n == "MsgPanelYoin" && c.kind() == forms::ControlKind::Panel) {
        c.setVisible(false);
    }
}

// The two boxes are coloured as a pair: an empty text with number 3 turns both yellow. If either
// box is missing, neither is coloured.
void markFields(forms::Form& card) {
    auto* t = control<forms::TextBox>(card, "ImT1", 1);
    auto* n = control<forms::NumberBox>(card, "ImN1", 1);
    if (!t || !n) return;
    const forms::Color colour = t->text().empty() && n->value() == 0 ? kLightGrey : kLightYellow;
    t->setBackColor(colour);
    n->setBackColor(colour);
}

void setNumber(forms::Form& f, const char* name, int index, double v) {
    if (auto* b = control<forms::NumberBox>(f, name, index)) b->setValue(v);
}

void selectOption(forms::Form& f, const char* name, int index) {
    if (auto* o = control<forms::OptionButton>(f, name, index)) o->setValue(true);
}

// A form that is not a TransactionCard has no allocation sheet to clear and passes through
// unchanged.
void clearSheet(forms::Form& card) {
    if (auto* t = dynamic_cast<cases::TransactionCard*>(&card)) t->clearAllocationSheet();
}

// "######": the number rounded to a whole number, 0 as the empty text.
std::string wholeNumber(double v) { return PRINT_V7::FormatPattern(v, "######"); }

}  // namespace

// The defaults must follow the loop, which has just set number boxes to 0 and option groups to
// their first button.
void ClearCardForm(forms::Form& card, int keyFlag) {
    for (forms::Control* c : card.controls()) clearControl(*c, keyFlag == 1);
    const std::string& name = card.name();
    if (name == "SO_T01_1") {
        clearSheet(card);
        setNumber(card, "ImNumber1", 80, 1);
        setNumber(card, "ImNumber1", 89, 1);
        selectOption(card, "Option1", 2);
        // Has to come after the clearing, because it reads the boxes. They have index 1, so they
        // are emptied for either keyFlag and come out light grey.
        markFields(card);
    } else if (name == "SO_T02_1") {
        clearSheet(card);
        setNumber(card, "ImNumber1", 85, 1);
        setNumber(card, "ImNumber1", 94, 1);
        selectOption(card, "Option1", 2);
        markFields(card);
    } else if (name == "SO_T03_1") {
        clearSheet(card);
        setNumber(card, "ImNumber1", 73, 1);
        markFields(card);
    } else if (name == "Qv_SO_S01") {
        selectOption(card, "SSOption_S01_1", 2);
    }
}

void ClearCardMapImages(forms::Form& card) {
    for (const char* label : {"J_Map1", "J_Map2"})
        if (auto* c = card.find(label)) c->setCaption("");
    for (int i = 0; i < 2; ++i) {
        if (auto* p = control<forms::Picture>(card, "Pic", i)) p->setImagePath("");
        if (auto* panel = card.find("SSPanel1", i)) panel->setVisible(false);
    }
}

void MarkCaseNameFields(const std::string& kind) {
    const char* form = kind == cases::kKindT01   ? "SO_T01_1"
                       : kind == cases::kKindT02 ? "SO_T02_1"
                       : kind == cases::kKindT03 ? "SO_T03_1"
                                                 : nullptr;
    if (!form) return;
    if (forms::Form* card = KELMAR::FindLoadedForm(form)) markFields(*card);
}

void SetCardTitle(forms::Form& card) {
    try {
        const auto& st = cases::caseState();
        const std::string& name = card.name();
        // A missing box reads as an empty text or as 0, the same as an empty box, so the tests for
        // an untitled card also work on a form without it.
        auto text = [&](const char* array, int index) {
            auto* t = control<forms::TextBox>(card, array, index);
            return t ? t->text() : std::string();
        };
        auto number = [&](const char* array, int index) {
            auto* b = control<forms::NumberBox>(card, array, index);
            return b ? b->value() : 0.0;
        };
        auto setCaption = [&](const char* control, const std::string& caption) {
            if (auto* c = card.find(control)) c->setCaption(caption);
        };
        if (name == "Qv_SO_S01") {
            const auto& k = st.CurrentCaseS01;
            // A card without a key or a land is titled by nothing, as a cleared one is.
            const bool none = k.name.empty() && k.number == 0 && text("ImT_S01_1", 2).empty();
            const std::string head = k.name + "－" + wholeNumber(k.number);
            const std::string land = "（" + text("ImT_S01_1", 2) + "）";
            // The box takes the title on one line, the label breaks it before the land: "A－12（B）"
            // against "A－12" and "（B）" below it.
            if (auto* box = control<forms::TextBox>(card, "ImText2", 0)) box->setText(none ? "" : head + land);
            setCaption("LabelTop", none ? "" : head + "\r\n" + land);
        } else if (name == "Qv_SO_S05" || name == "Qv_SO_Z01") {
            const bool rental = name == "Qv_SO_S05";
            const auto& k = rental ? st.CurrentCaseS05 : st.CurrentCaseZ01;
            const char* texts = rental ? "ImT_S05_1" : "ImT_Z01_1";
            const char* numbers = rental ? "ImN_S05_1" : "ImN_Z01_1";
            // All four parts must be empty for a blank title. Otherwise name A, number 12, text B
            // and number 3 give "A－12" above "（B－3）", and a part that is 0 leaves its place after
            // the dash empty.
            if (k.name.empty() && k.number == 0 && text(texts, 2).empty() && number(numbers, 4) == 0) {
                setCaption("LabelTop", "");
                return;
            }
            setCaption("LabelTop", k.name + "－" + wholeNumber(k.number) + "\r\n（" + text(texts, 2) + "－" +
                                       wholeNumber(number(numbers, 4)) + "）");
        }
    } catch (...) {
    }
}

void SetCardTitle(const std::string& formName) {
    if (forms::Form* card = KELMAR::FindLoadedForm(formName)) SetCardTitle(*card);
}

}  // namespace Sou_jirei
