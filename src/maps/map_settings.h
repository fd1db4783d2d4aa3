// The label and line styles of the map layers, as the valuation file keeps them in its
// "VuRedAduriva.ini" ([LabelSetting], [LineSetting]); the read side that the map windows use.
#pragma once

#include <string>

namespace frmMapSetting {

struct LabelStyle {
    std::string fontName;
    double fontSize = 12;
    long bold = 0, italic = 0, strikethrough = 0, underline = 0;
    long color = 0;
    long lineColor = 0;    // line style only
    int lineVisible = 0;   // line style only
};

// The settings file of the open valuation file.
std::string SettingsPath();
// [LabelSetting]: font "ＭＳ ゴシック" when empty, size 12 and bold -1 when not numeric, colour 8388863
// (0x8000FF) when not numeric.
LabelStyle GetLabelProperty();
// The same read into separate values.
void GetLabelProperty(std::string& strFontName, double& sinFontSize, long& lngFontBold, long& lngFontItalic,
                      long& lngFontStrikethru, long& lngFontUnderline, long& lngFontColor);
// [LineSetting]: the same font defaults with bold 0, colour 0x8000FF, line colour 0x8000, and the
// line's visibility from TAISYOU_VISIBLE_LINE.
LabelStyle GetLineProperty();

}  // namespace frmMapSetting
