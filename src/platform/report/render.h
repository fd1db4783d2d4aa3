// Drawing a finished page with QPainter. Used by the devices, the preview surface and the benchmark;
// screen code never includes it.
#pragma once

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
// font's height (the em square), narrowed with its line where the line is fitted to its box.
struct GlyphBox {
    double x, y, w, h;
    char32_t ch;
};
// The characters of a text command, one list per printed line (a wrapped text's lines in order;
// lines beyond its box, which are not printed, are left out).
std::vector<std::vector<GlyphBox>> layoutText(const TextCmd& text);

}  // namespace report
