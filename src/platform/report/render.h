// Drawing a finished page with QPainter. Used by the devices, the preview surface and the benchmark;
// screen code never includes it.
#pragma once

#include <string>
#include <vector>

#include "platform/report/page.h"

class QPainter;
class QImage;

namespace report {

// Draws the page so that one template unit (1/100 mm) is `unitPx` device pixels, applying the
// page set-up's scale and offsets. The painter's state is restored afterwards.
void renderPage(QPainter& painter, const PageImage& page, double unitPx);

// The page as an image at the given resolution, white paper of the page set-up's size.
QImage renderPageImage(const PageImage& page, double dpi);

// One character of a text as renderPage places it, in page units: its advance across and the
// font's height (the em square), narrowed with its line where the line is fitted to its box; the
// part of it that takes ink; and its advance in the natural shape of the command's font (as high
// as wide, at the command's own height), against which its narrowing is measured.
struct GlyphBox {
    double x, y, w, h;
    char32_t ch;
    double inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    double natural = 0;
    int nominalHeight = 0;  // the command's font height (a text made smaller to fit is lower)
};
// The characters of a text command, one list per printed line (a wrapped text's lines in order;
// lines beyond its box, which are not printed, are left out; prose too long for its box at the
// readable floor ends in the mark "…" where it is cut; every other text is printed whole).
std::vector<std::vector<GlyphBox>> layoutText(const TextCmd& text);

// The least share of its font's natural width any character of a text keeps as layoutText places
// it (a text made smaller counts too; a text raised to 5 pt on paper is measured against its form's
// own size), blanks aside: 1 for a text drawn at its font's natural shape. A line that fits its
// box is measured without being laid out.
double narrowestShare(const TextCmd& text);

// Does a text hold a number and nothing else: digits with their separators, signs, brackets and
// percent marks, blanks between them? Such a text is never cut nor broken over lines: where its box
// is too narrow at the readable floor it is narrowed further, down to NumberFloor (below that the
// layout check reports it; the engine still prints it whole).
bool isNumberText(const std::u32string& text);
constexpr double NumberFloor = 0.35;  // of the natural width: a third and a little more

// A blank a memo ends with (blanks, line breaks): it prints nothing and takes no line of its box.
bool memoBlank(char32_t c);

// How much of a text its screen lets the user enter: its first `lines` lines of up to `chars`
// full-width characters each (half-width ones count half; a longer line goes on on the screen's
// next line, as its box wraps it), or with 0 lines the first `chars` full-width characters however
// its lines run (a field). The number of the text's characters that part holds.
std::size_t screenTakes(const std::u32string& text, int lines, int chars);

// The least share of its font's natural width and height a printed character keeps when its text
// is narrowed or made smaller to fit its box: 60 %, and never below 5 pt (176 units) unless the font
// is smaller than that itself.
inline double ReadableFloor(int fontHeight) {
    const double fivePoints = 2540.0 / 72.0 * 5;
    const double share = fivePoints / (fontHeight > 0 ? fontHeight : 1);
    return share > 1 ? 1.0 : share > 0.6 ? share : 0.6;
}

// The floor of one text: its font's; a text raised to 5 pt on a page printed reduced keeps across
// what its form's own size keeps (TextCmd::designHeight).
inline double ReadableFloor(const TextCmd& t) {
    if (t.designHeight > 0 && t.font.height > 0)
        return ReadableFloor(t.designHeight) * t.designHeight / t.font.height;
    return ReadableFloor(t.font.height);
}

}  // namespace report
