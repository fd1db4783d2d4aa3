// The check that a finished page reads cleanly, as it comes out of the printer: no rule runs
// through or within 0.5 pt of any part of a printed character, no character is printed over a
// character of another line, no character is narrowed or made smaller below its readable floor
// (ReadableFloor; a number across down to NumberFloor) or printed under 5 pt, no text is cut (but a
// memo's prose its form declares so), a short slanting line (a tick) keeps 0.5 pt clear of every
// character, a circle drawn around a word keeps 0.5 pt clear of it and of its cell's rules, a named
// strike line strikes its text through the middle, once, and a struck text is struck on every one
// of its lines, no picture is drawn over a character, and nothing is printed within the 5 mm of the
// paper's edges that printers leave blank (the page set-up's scale and offsets, the binding shift of
// a duplex sheet among them, applied). The template kit runs it over every page the tests print;
// characters are placed as renderPage places them (layoutText), each with the part of its em square
// that takes ink.
//
// Rules are the axis-parallel lines and the sides of rectangles; named lines are strikes (horizontal)
// or marks of their own. Two lines of one struck text lie one under the other, share some width and
// are less than a line's height apart. Blanks print nothing and are not checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/report/page.h"

namespace report {

// One fault per offending pair (rule and text line, two text lines, circle and text line); empty
// when the page reads cleanly.
std::vector<std::string> layoutFaults(const PageImage& page);

// Narrower than this share of its natural width a printed character is no longer read at the
// forms' sizes (2.5 to 3.5 mm): the strokes of a kanji run together and the counters of digits
// close. It is the floor down to which the engine narrows any text before it wraps it (ReadableFloor);
// a value (a number, an identifier, a text whose field holds more than its box) it narrows further
// rather than cut it, and a print names what it would print so narrow before it outputs anything
// (valuesBelowReadable).
constexpr double ValueReadableShare = 0.6;

// A text of a finished page printed narrower than ValueReadableShare of its font's natural width
// (or made smaller than that), as the engine lays it out: the command's place among the page's commands,
// the template item it fills (empty: a text the print drew at page positions), its text and the
// least share of the natural width any of its characters keeps.
struct NarrowValue {
    std::size_t command = 0;
    std::string item;
    std::string text;
    double share = 1;
};
std::vector<NarrowValue> valuesBelowReadable(const PageImage& page);
// The least shares of texts already measured, kept for the pages of one print: a form's captions and
// the values alike from page to page are measured once. It holds at most `limit` texts.
class ReadableShares {
public:
    explicit ReadableShares(std::size_t limit = 20000) : limit_(limit) {}
    double of(const TextCmd& text);

private:
    std::size_t limit_, kept_ = 0;
    std::unordered_map<std::uint64_t, std::vector<std::pair<TextCmd, double>>> byHash_;
};
std::vector<NarrowValue> valuesBelowReadable(const PageImage& page, ReadableShares& shares);

// The margin along the paper's edges that printers leave blank (5 mm).
constexpr int kPrintableMargin = 500;

// What a page prints, in page units before its set-up's scale and offsets: the ink of its
// characters, its lines and frames (to the middle of their pen), circles and pictures.
struct PrintedExtent {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
PrintedExtent printedExtent(const std::vector<DrawCmd>& commands);

}  // namespace report
