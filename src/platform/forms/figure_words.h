// What the words beside a figure say of it, judged by the program: the forms layer only hands the
// words over (the captions of a box's row, a cell's row label, unit and heading) and holds typing
// to the answer.
#pragma once

#include <string>

namespace forms {

// The words a screen shows beside a figure, as a user reads them: for a box of a row, the caption
// or label just before it (its label, or the unit of a figure before it) and the one just after it
// (its unit); for a grid's cell, its row's label (its first caption cell, else its header), the
// text cell right of it (its unit) and its column's heading; for a box, also the caption its row
// starts with (the row's label). Empty where none is shown.
struct FigureWords {
    std::string before;
    std::string after;
    std::string heading;
    std::string rowLabel;
};
// Whether a figure with these words beside it is never below 0 (a figure typing then takes only
// from 0 up): the program's judgement of what the words name, installed once for the process. The
// forms layer has none of its own: without a rule every figure may be below 0.
using NeverBelowZeroRule = bool (*)(const FigureWords& words);
// Installs `rule` (nullptr for none) and answers the one it replaces.
NeverBelowZeroRule setNeverBelowZeroRule(NeverBelowZeroRule rule);
bool NeverBelowZero(const FigureWords& words);

}  // namespace forms
