// The check that a finished page reads cleanly: no rule runs through a printed character, no
// character is printed over a character of another line, a circle drawn around a word does not cut
// through it, and a named strike line strikes its text through the middle. The template kit runs it
// over every page the tests print; characters are placed as renderPage places them (layoutText).
//
// A rule (line, rectangle edge; axis-parallel) crosses a character when it passes through the
// middle third of the character across its direction and covers at least half of it along it.
// Two characters of different lines collide when they share more than 30 % of the smaller one.
// A named horizontal line must touch at least one character and pass through the middle third of
// every character it touches. Blanks print nothing and are not checked.
#pragma once

#include <string>
#include <vector>

#include "platform/report/page.h"

namespace report {

// One fault per offending pair (rule and text line, two text lines, circle and text line); empty
// when the page reads cleanly.
std::vector<std::string> layoutFaults(const PageImage& page);

}  // namespace report
