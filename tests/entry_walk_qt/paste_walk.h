// The paste walk: on a form shown on the real widgets, every enabled, visible text box, number box
// and grid cell that takes entry is pasted into (Ctrl+V) with each text of a table that a paste
// may carry otherwise than typing does (full-width figures and minus, a negative, blanks and the
// line end of a copied cell, a line break, a tab, a text beyond the box's length in its unit) and
// left by Tab, some of them by the box's edit menu too; the same text is typed with the keys into the same box as it stood and left the
// same way. The paste must leave the box holding what typing leaves (the same value, or the same
// text held refused), or hold just what it carried where typing the same is taken too, else say
// what it changed: a message the typing did not bring. A box or cell that holds an area, an amount
// of money or a code (as the words beside it name it, core::QuantityNamed: its row's unit or
// label, a cell's heading, row label or unit beside it) takes neither the negative pasted nor the
// one typed.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/message_box.h"

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace entry_walk {

class WalkUi;

// Message boxes answered at once, the careful way (キャンセル, いいえ, the only OK), their prompts kept.
class SaidBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override;
    std::vector<std::string> prompts;
};

// A text pasted, and the keys that type the same (line breaks and tabs, which no key types into a
// one-line box, typed as the spaces a one-line box takes them for; a line end after the last line
// none of the text).
struct Pasted {
    std::string text;
    std::string keys;
    bool byMenu = false;  // pasted by the box's edit menu too (a right click, 貼り付け)
};
// The texts pasted into a box or cell that takes figures, and into one that takes text (`limit`:
// the length it holds, in Shift-JIS bytes or characters as it counts; 0 for none).
std::vector<Pasted> pastedFigures();
std::vector<Pasted> pastedTexts(int limit, bool inBytes, bool multiLine);

class PasteWalker {
public:
    PasteWalker(WalkUi& ui, SaidBoxes& said) : ui_(ui), said_(said) {}
    void walk(forms::Form& form, const std::string& where);
    std::vector<std::string> faults;
    int targets = 0, trials = 0;

private:
    struct Target;
    struct Outcome {
        bool done = false;
        std::string value;              // what the box or cell holds as its value
        bool held = false;              // it holds a text refused, for correction
        std::string heldText;
        std::string holds;              // both, as a fault line says them
        std::vector<std::string> said;  // the messages
    };
    void walkTarget(forms::Form& form, const Target& t);
    // The target as it stood, then the text pasted (or its keys typed) and Tab.
    enum class How { Typed, CtrlV, Menu };
    Outcome trial(forms::Form& form, const Target& t, const std::string& text, How how);
    bool reach(forms::Form& form, const Target& t);
    void restore(forms::Form& form, const Target& t);
    void readOutcome(forms::Form& form, const Target& t, Outcome& o) const;
    void fault(const Target& t, const std::string& what);
    WalkUi& ui_;
    SaidBoxes& said_;
    std::string where_;
};

}  // namespace entry_walk
