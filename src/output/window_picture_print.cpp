#include "output/window_picture_print.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "output/print_engine.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/report/page.h"
#include "platform/shell/safe_file.h"

namespace output {

void PrintWindowPicture(const std::string& pngFile, int widthPixels, int heightPixels, int mode, int quiet) {
    // Hundredths of a millimetre on landscape A4. A screen pixel is 15 twips; 567 twips are 1 cm.
    constexpr long kPageWidth = 29700, kPageHeight = 21000;
    constexpr double kPixel = 15.0 * 1000.0 / 567.0;
    constexpr long kEdge = 1000;
    const double w = widthPixels * kPixel, h = heightPixels * kPixel;
    const double scale = std::min({1.0, (kPageWidth - 2 * kEdge) / w, (kPageHeight - 2 * kEdge) / h});
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    MduPrint_V7::Page page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), mode, bx, by, 0, 0, true, true, "", 0, 0);
    page->drawPicture(kEdge, kEdge, static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)),
                      pngFile);
    MduPrint_V7::EndTemplatePage(page, mode);
    MduPrint_V7::EndPrintJob(mode, 1, quiet);
}

TemporaryPicture::TemporaryPicture(const std::string& kind) {
    static int taken = 0;
    // In the user's own temporary folder: a name in the machine's shared one could be another
    // user's link, and the picture shows what the window held.
    const std::string folder = shell::privateTemporaryFolder();
    if (!folder.empty()) path_ = folder + "/merovin_" + kind + "_" + std::to_string(++taken) + ".png";
}

TemporaryPicture::~TemporaryPicture() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);  // lets go: the printed window's temporary picture
}

bool PrintFormPicture(const forms::Form& form, int mode) {
    TemporaryPicture file("form");
    const auto size = forms::ui().captureForm(form, file.path());  // lets go: the printed window's own temporary picture
    if (!size) return false;
    PrintWindowPicture(file.path(), size->width, size->height, mode);
    return true;
}

}  // namespace output
