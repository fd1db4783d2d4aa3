// The map page's commands (MduMap), the windows' page bridge (MapPageBridge): one operation per
// page function of Map/index.html and Map/index_capture.html, each a script call with its
// arguments as values (a name or address with a quote, a backslash or a line break reaches the page
// as the same text, never as script).
// Every command returns true when the page ran it; otherwise it shows the fatal-error box with
// the reason and returns false, and the caller stops its sequence.
//
//   MduMap::SetLineProperty(WebKokudo, "ＭＳ ゴシック", 12, -1, 0, 0, 0, 0xFF0000, 0x8000, 1);
//     -> setLineProperty("ＭＳ ゴシック", 12, -1, 0, 0, 0, "#0000FF", "#008000,1")
#pragma once

#include <string>

namespace browser {
class WebView;
}

namespace MduMap {

using Page = browser::WebView;

bool InitLayer(Page& page);
bool SetMapCenter(Page& page, const std::string& latitude, const std::string& longitude);
bool SetZoom(Page& page, long level);
bool GetMapScale(Page& page);  // the page answers in boxZoom
bool ZoomToScale(Page& page, long scale);
bool AllMarkerZoom(Page& page, long value);
bool LoadLayer(Page& page, const std::string& file, const std::string& layer, long flag);
bool AttachEventLayer(Page& page, const std::string& windowName);
bool DisplayLayer(Page& page, const std::string& layer, long flag);
bool ClearLayer(Page& page, const std::string& layer);
bool DisplayFeature(Page& page, const std::string& layer, const std::string& id, long flag);
bool DeleteFeature(Page& page, const std::string& layer, const std::string& id);
bool ChangeLatLonMode(Page& page, long flag);
inline bool ChgLatlon(Page& page, long flag) { return ChangeLatLonMode(page, flag); }
bool ActivateMarker(Page& page, const std::string& layer, const std::string& id);
bool DeactivateMarker(Page& page, const std::string& layer, const std::string& id);
bool LayerRedraw(Page& page, const std::string& layer);
bool OpenMeasure(Page& page);
bool CloseMeasure(Page& page);
bool SetSearchBlock(Page& page, long flag);
bool SetSakuzuBlock(Page& page, long flag);
// Style 1 "250002", 2 "Grey", 3 "Blank", any other the standard map ("").
bool ChangeMapStyle(Page& page, long style);
inline bool ChgMap(Page& page, long style) { return ChangeMapStyle(page, style); }
bool DrawLine(Page& page, const std::string& lineLayer, const std::string& fromLayer, const std::string& fromId,
              const std::string& toLayer, const std::string& toId);
// The item key goes to the page as "ID_" + key.
bool SetLabel(Page& page, const std::string& layer, const std::string& key, long value);
bool RefreshProperty(Page& page);
bool SetLabelProperty(Page& page, const std::string& fontName, double fontSize, long bold, long italic,
                      long strikethrough, long underline, long color);
// The line colour and its visibility travel as one text: "#RRGGBB,flag".
bool SetLineProperty(Page& page, const std::string& fontName, double fontSize, long bold, long italic,
                     long strikethrough, long underline, long fontColor, long lineColor, int lineVisible);
// Errors ignored; always true.
bool DispResize(Page& page, double width, double height);
// One pan step in a direction: "上", "下", "左", "右", "左上", "右上", "左下", "右下".
bool SetMove(Page& page, const std::string& direction);
// The map printed on a whole A4 landscape page (the page's map laid out at the page's size for the
// print, its tiles loaded first): on the print queue, or into `pdfPath` when one is given. False
// with the page's lastError.
bool PrintMap(Page& page, const std::string& title, const std::string& pdfPath = {});
// The page drawn into a picture file of that size (BMP, PNG or JPEG by its extension).
bool RenderBrowserToPicture(Page& page, const std::string& path, int width, int height, bool grey = false);

// Waits for a coordinate answer (boxLat, boxLon, boxsts) for at most 21 rounds of 11 x 30 ms, stops
// at both coordinates with an empty status, then clears the three fields; true.
bool WaitForPageAnswer(Page& page, std::string& latitude, std::string& longitude, std::string& status);

}  // namespace MduMap
