// Drawing a finished page with QPainter. Used by the devices, the preview surface and the benchmark;
// screen code never includes it.
#pragma once

#include "platform/report/page.h"

class QPainter;
class QImage;

namespace report {

// Draws the page so that one template unit (1/100 mm) is `unitPx` device pixels, applying the
// page set-up's scale and offsets. The painter's state is restored afterwards.
void renderPage(QPainter& painter, const PageImage& page, double unitPx);

// The page as an image at the given resolution, white paper of the page set-up's size.
QImage renderPageImage(const PageImage& page, double dpi);

}  // namespace report
