/*
 * Sends each map command to the loaded page as one script call and turns the page's reply into a
 * bool. Most commands go through a shared helper that reports a failed call in the fatal-error
 * box, so callers need only test the result. Resizing, printing, capturing and waiting for an
 * answer talk to the page directly and show no box. Printing depends on a fixed order of resize,
 * paint, print and second resize. The coordinate wait reads three page fields that serve as a
 * mailbox and empties them before it returns.
 */
#include "maps/map_page.h"

#include <chrono>

#include "core/base/general.h"
#include "maps/coordinates.h"
#include "platform/browser/web_view.h"

namespace MduMap {

namespace {

// Makes the call and converts its result: true when the page ran it, otherwise the box with number
// 5 and the page's own error text, then false. The function name is a plain string that the
// compiler cannot check against the page, so a renamed page function must be changed here by hand.
bool run(Page& page, const std::string& function, std::vector<browser::ScriptArg> args = {}) {
    const browser::CallResult r = page.call(function, std::move(args));
    if (r.ok) return true;
    QvGlobal::ShowFatalError(5, r.error);
    return false;
}

browser::ScriptArg text(const std::string& s) { return s; }
// Widens to a fixed 64-bit integer, because the size of long differs between platforms while the
// script argument should not.
browser::ScriptArg whole(long v) { return static_cast<std::int64_t>(v); }

}  // namespace

bool InitLayer(Page& page) { return run(page, "initLayer"); }
bool SetMapCenter(Page& page, const std::string& latitude, const std::string& longitude) {
    return run(page, "setMapCenter", {text(latitude), text(longitude)});
}
bool SetZoom(Page& page, long level) { return run(page, "setZoom", {whole(level)}); }
bool GetMapScale(Page& page) { return run(page, "getMapScale"); }
bool ZoomToScale(Page& page, long scale) { return run(page, "zoomToScale", {whole(scale)}); }
bool AllMarkerZoom(Page& page, long value) { return run(page, "AllMaerkerZoom", {whole(value)}); }
bool LoadLayer(Page& page, const std::string& file, const std::string& layer, long flag) {
    return run(page, "loadLayer", {text(file), text(layer), whole(flag)});
}
bool AttachEventLayer(Page& page, const std::string& windowName) {
    return run(page, "attachEventLayer", {text(windowName)});
}
bool DisplayLayer(Page& page, const std::string& layer, long flag) {
    return run(page, "displayLayer", {text(layer), whole(flag)});
}
bool ClearLayer(Page& page, const std::string& layer) { return run(page, "clearLayer", {text(layer)}); }
bool DisplayFeature(Page& page, const std::string& layer, const std::string& id, long flag) {
    return run(page, "displayFeature", {text(layer), text(id), whole(flag)});
}
bool DeleteFeature(Page& page, const std::string& layer, const std::string& id) {
    return run(page, "deleteFeature", {text(layer), text(id)});
}
bool ChangeLatLonMode(Page& page, long flag) { return run(page, "ChgLatlon", {whole(flag)}); }
// Shares one page function with DeactivateMarker; the last argument, 1 here and 0 there, selects
// the state.
bool ActivateMarker(Page& page, const std::string& layer, const std::string& id) {
    return run(page, "ActiveMarker", {text(layer), text(id), whole(1)});
}
bool DeactivateMarker(Page& page, const std::string& layer, const std::string& id) {
    return run(page, "ActiveMarker", {text(layer), text(id), whole(0)});
}
bool LayerRedraw(Page& page, const std::string& layer) { return run(page, "LayerRedraw", {text(layer)}); }
bool OpenMeasure(Page& page) { return run(page, "openMeasure"); }
// The page's closeMeasure took its own element; through the bridge it needs no argument.
bool CloseMeasure(Page& page) { return run(page, "closeMeasure"); }
bool SetSearchBlock(Page& page, long flag) { return run(page, "setSearchBlock", {whole(flag)}); }
bool SetSakuzuBlock(Page& page, long flag) { return run(page, "setSakuzuBlock", {whole(flag)}); }
bool ChangeMapStyle(Page& page, long style) {
    const char* name = style == 1 ? "250002" : style == 2 ? "Grey" : style == 3 ? "Blank" : "";
    return run(page, "chgMap", {text(name)});
}
bool DrawLine(Page& page, const std::string& lineLayer, const std::string& fromLayer, const std::string& fromId,
              const std::string& toLayer, const std::string& toId) {
    return run(page, "DrawLine", {text(lineLayer), text(fromLayer), text(fromId), text(toLayer), text(toId)});
}
bool SetLabel(Page& page, const std::string& layer, const std::string& key, long value) {
    return run(page, "setLabel", {text(layer), text("ID_" + key), whole(value)});
}
bool RefreshProperty(Page& page) { return run(page, "refreshProperty"); }
bool SetLabelProperty(Page& page, const std::string& fontName, double fontSize, long bold, long italic,
                      long strikethrough, long underline, long color) {
    // The font size stays a double so that a size such as 10.5 keeps its fraction; the style flags
    // go as whole numbers and the colour as HTML text.
    return run(page, "setLabelProperty", {text(fontName), fontSize, whole(bold), whole(italic), whole(strikethrough),
                                          whole(underline), text(ColorToHtml(color))});
}
bool SetLineProperty(Page& page, const std::string& fontName, double fontSize, long bold, long italic,
                     long strikethrough, long underline, long fontColor, long lineColor, int lineVisible) {
    // Nine values become eight page arguments, since the line colour and its visibility share the
    // last one. The page reads them by position, so their order must not change.
    return run(page, "setLineProperty",
               {text(fontName), fontSize, whole(bold), whole(italic), whole(strikethrough), whole(underline),
                text(ColorToHtml(fontColor)), text(ColorToHtml(lineColor) + "," + std::to_string(lineVisible))});
}
// Does nothing when no page is loaded, and drops the result of the call otherwise, so a failed
// resize neither shows a box nor stops the caller's sequence.
bool DispResize(Page& page, double width, double height) {
    if (page.isLoaded()) page.call("DispResize", {width, height});
    return true;
}
bool SetMove(Page& page, const std::string& direction) { return run(page, "setMove", {text(direction)}); }

bool PrintMap(Page& page, const std::string& title, const std::string& pdfPath) {
    // 190 x 277 mm inside the margins of an upright A4 page, at the 96 dots an inch of the page's
    // pixels: the map comes out of the printer as it is on the page, not turned on its paper.
    DispResize(page, 718, 1047);
    // The new size must be painted before the print starts; without this wait the output could
    // still show the old layout.
    page.waitForPaint();
    // An empty path chooses the printer, where the title is used; a given path chooses the PDF,
    // where it is not. The result is kept until the second resize is done, so that step also runs
    // after a failed print.
    const bool ok = pdfPath.empty() ? page.printPage(title) : page.printToPdf(pdfPath);
    DispResize(page, 0, 0);
    return ok;
}

// Hands back the capture's own result without the error box, so a caller that wants a message must
// show one itself.
bool RenderBrowserToPicture(Page& page, const std::string& path, int width, int height, bool grey) {
    return page.capture(path, width, height, grey);  // lets go for its callers
}

// Polls in rounds and copies the three fields out after each, so the outputs hold the last values
// read even when no full answer came. The result is true either way: a caller must look at the
// coordinates and the status to know whether it succeeded. The longest wait is about 21 x 330 =
// 6930 ms.
bool WaitForPageAnswer(Page& page, std::string& latitude, std::string& longitude, std::string& status) {
    for (int round = 0; round < 21; ++round) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(11 * 30);
        page.waitUntil([&] {
            // The condition also turns true at the round's own deadline of 330 ms, so a round
            // normally ends here and the 380 ms limit passed below is only a backstop.
            return (!page.field("boxLat").empty() && !page.field("boxLon").empty() && page.field("boxsts").empty()) ||
                   std::chrono::steady_clock::now() >= until;
        }, 11 * 30 + 50);
        latitude = page.field("boxLat");
        longitude = page.field("boxLon");
        status = page.field("boxsts");
        // A non-empty status keeps the loop going even with both coordinates present; after the
        // last round that status is what the caller receives.
        if (!latitude.empty() && !longitude.empty() && status.empty()) break;
    }
    // Emptied on success and on timeout alike, otherwise the next wait could take this answer for
    // its own.
    page.clearField("boxLat");
    page.clearField("boxLon");
    page.clearField("boxsts");
    return true;
}

}  // namespace MduMap
