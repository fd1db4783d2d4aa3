// Writes into a card's boxes by control array and index, as the converters of the exchange wizard
// fill their hidden cards; a box the card does not have is passed over.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace exchange::cards::boxes {

inline void text(forms::Form& f, const char* array, int i, const std::string& v) {
    if (auto* t = dynamic_cast<forms::TextBox*>(f.find(array, i))) t->setText(v);
}
// No value leaves the box as it is.
inline void text(forms::Form& f, const char* array, int i, const std::optional<std::string>& v) {
    if (v) text(f, array, i, *v);
}
inline void number(forms::Form& f, const char* array, int i, double v) {
    if (auto* n = dynamic_cast<forms::NumberBox*>(f.find(array, i))) n->setValue(v);
}
inline void option(forms::Form& f, const char* array, int i, bool on) {
    if (auto* o = dynamic_cast<forms::OptionButton*>(f.find(array, i))) o->setValue(on);
}

}  // namespace exchange::cards::boxes
