// What the boxes of a form show, read and filled as a whole: the tests that a card's new case
// leaves nothing of the case before compare a fresh card with a cleared one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace testing_support {

// What every box of a form shows, by name and index. The list grids, the search boxes of the side
// list and the zoom switch of the drawings belong to the window, not to the case, and stay out.
inline std::map<std::string, std::string> formBoxes(forms::Form& f) {
    std::map<std::string, std::string> out;
    for (forms::Control* c : f.controls()) {
        if (c->name() == "imTxtSearch" || c->name() == "ImTxtKanriNo" || c->name() == "chkZoom") continue;
        const std::string id = c->name() + "(" + std::to_string(c->index()) + ")";
        switch (c->kind()) {
        case forms::ControlKind::TextBox: out[id] = static_cast<forms::TextBox*>(c)->text(); break;
        case forms::ControlKind::NumberBox: out[id] = std::to_string(static_cast<forms::NumberBox*>(c)->value()); break;
        case forms::ControlKind::CheckBox: out[id] = std::to_string(static_cast<forms::CheckBox*>(c)->value()); break;
        case forms::ControlKind::OptionButton:
            out[id] = static_cast<forms::OptionButton*>(c)->value() ? "on" : "off";
            break;
        case forms::ControlKind::Grid: {
            if (c->name() == "Spd" || c->name() == "vaSpread2") break;
            auto* g = static_cast<forms::Grid*>(c);
            for (int row = 1; row <= g->MaxRows(); ++row)
                for (int col = 1; col <= g->MaxCols(); ++col)
                    if (!g->GetText(col, row).empty())
                        out[id + "[" + std::to_string(col) + "," + std::to_string(row) + "]"] = g->GetText(col, row);
            break;
        }
        default: break;
        }
    }
    return out;
}

// The boxes whose content differs between two readings, as "name(index): before -> after".
inline std::vector<std::string> changedBoxes(const std::map<std::string, std::string>& a,
                                             const std::map<std::string, std::string>& b) {
    std::vector<std::string> out;
    for (const auto& [id, v] : b) {
        auto it = a.find(id);
        const std::string before = it == a.end() ? "<none>" : it->second;
        if (before != v) out.push_back(id + ": " + before + " -> " + v);
    }
    for (const auto& [id, v] : a)
        if (!b.count(id)) out.push_back(id + ": " + v + " -> <none>");
    return out;
}

// Every box of a form given something, as a user filling it would (the list and search boxes of
// the side list excepted).
inline void fillEveryBox(forms::Form& f, const std::string& text = "平成", double number = 3) {
    for (forms::Control* c : f.controls()) {
        if (c->name() == "imTxtSearch" || c->name() == "ImTxtKanriNo") continue;
        switch (c->kind()) {
        case forms::ControlKind::TextBox: {
            // As much as the box takes: a text longer than its box is held whole, and said.
            auto* t = static_cast<forms::TextBox*>(c);
            t->setText(forms::cutToLength(text, t->maxLength(), t->lengthUnit()));
            break;
        }
        case forms::ControlKind::NumberBox: static_cast<forms::NumberBox*>(c)->setValue(number); break;
        case forms::ControlKind::CheckBox: static_cast<forms::CheckBox*>(c)->setValue(1); break;
        case forms::ControlKind::OptionButton: static_cast<forms::OptionButton*>(c)->setValue(true); break;
        default: break;
        }
    }
}

}  // namespace testing_support
