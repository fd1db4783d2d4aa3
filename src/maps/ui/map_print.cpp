#include "maps/ui/map_print.h"

#include "output/print_engine.h"
#include "output/print_settings.h"
#include "output/print_target.h"
#include "output/window_picture_print.h"
#include "platform/browser/web_view.h"
#include "platform/forms/message_box.h"

namespace maps::ui {

namespace {

// The map laid out at the printed page's size (277 x 190 mm at 96 dots an inch), as PrintMap does.
constexpr int kPrintWidth = 1047, kPrintHeight = 718;

bool previewMap(MduMap::Page& page) {
    output::TemporaryPicture file("map");
    MduMap::DispResize(page, kPrintWidth, kPrintHeight);
    page.waitForPaint();
    const bool taken = MduMap::RenderBrowserToPicture(page, file.path(), kPrintWidth, kPrintHeight);  // lets go: the map's own temporary picture
    MduMap::DispResize(page, 0, 0);
    if (!taken) return false;
    output::PrintWindowPicture(file.path(), kPrintWidth, kPrintHeight, output::kToPreview);
    return true;
}

}  // namespace

bool PrintMapAsChosen(MduMap::Page& page, const std::string& title) {
    const int mode = output::ChoosePrintTarget("地図を印刷します。よろしいですか？", title + ".pdf");
    if (mode == output::kNoOutput) return false;
    bool ok = false;
    if (mode == output::kToPreview) ok = previewMap(page);
    else if (mode == output::kToPdf) ok = MduMap::PrintMap(page, title, MduPrint_V7::printGlobals().PdfOutputPath);
    else ok = MduMap::PrintMap(page, title);
    if (!ok) {
        const std::string why = page.lastError();
        forms::MsgBox("地図を印刷できませんでした。" + (why.empty() ? std::string() : "\n" + why), forms::vbExclamation);
        return false;
    }
    if (mode == output::kToPdf) MduPrint_V7::OfferToOpenPdf(MduPrint_V7::printGlobals().PdfOutputPath);
    return true;
}

}  // namespace maps::ui
