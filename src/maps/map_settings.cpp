/*
 * Reads the label and line styles from the ini file of the open valuation file and fills the gaps
 * with defaults. Both styles go through one reader that takes the section name and the bold
 * default; the line style then adds its two extra values. Nothing is cached, so each call reads
 * the file again and follows a change of the open file.
 */
#include "maps/map_settings.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/text/whole_number.h"

namespace frmMapSetting {

namespace {

// Accepts a number only when nothing but spaces follows it: "12 " gives 12, "12pt" and an empty
// text are refused. The output may be overwritten even on refusal, so use it only after true.
bool numeric(const std::string& t, double& v) {
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    while (end && (*end == ' ')) ++end;
    return end && *end == '\0';
}

LabelStyle read(const char* section, long boldDefault) {
    const std::string file = SettingsPath();
    auto get = [&](const char* key) { return QvGlobal::ReadIni(section, key, file); };
    LabelStyle s;
    s.fontName = get("FontName");
    if (s.fontName.empty()) s.fontName = "ＭＳ ゴシック";
    double v = 0;
    s.fontSize = numeric(get("FontSize"), v) ? v : 12;
    // With a default of 0 the leading number is enough; with any other default the whole text must
    // be numeric, so a missing entry gives -1 for labels but a stored 0 still switches bold off.
    s.bold = boldDefault == 0 ? QvGlobal::LeadingInt(get("FontBold")) : numeric(get("FontBold"), v) ? text::wholeNumber<long>(v).value_or(boldDefault) : boldDefault;
    s.italic = QvGlobal::LeadingInt(get("FontItalic"));
    s.strikethrough = QvGlobal::LeadingInt(get("FontStrikethrough"));
    s.underline = QvGlobal::LeadingInt(get("FontUnderline"));
    s.color = numeric(get("FontColor"), v) ? text::wholeNumber<long>(v).value_or(0x8000FF) : 0x8000FF;
    return s;
}

}  // namespace

std::string SettingsPath() {
    char buf[16];
    // Pads the file number to four digits, so 7 gives the folder "0007"; 16 characters hold any
    // 32-bit int with its sign.
    std::snprintf(buf, sizeof buf, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + buf + "/VuRedAduriva.ini";
}

LabelStyle GetLabelProperty() { return read("LabelSetting", -1); }

void GetLabelProperty(std::string& strFontName, double& sinFontSize, long& lngFontBold, long& lngFontItalic,
                      long& lngFontStrikethru, long& lngFontUnderline, long& lngFontColor) {
    const LabelStyle s = GetLabelProperty();
    strFontName = s.fontName;
    sinFontSize = s.fontSize;
    lngFontBold = s.bold;
    lngFontItalic = s.italic;
    lngFontStrikethru = s.strikethrough;
    lngFontUnderline = s.underline;
    lngFontColor = s.color;
}

LabelStyle GetLineProperty() {
    LabelStyle s = read("LineSetting", 0);
    double v = 0;
    s.lineColor = numeric(QvGlobal::ReadIni("LineSetting", "LineColor", SettingsPath()), v) ? text::wholeNumber<long>(v).value_or(0x8000) : 0x8000;
    s.lineVisible = QvGlobal::LeadingInt(QvGlobal::ReadIni("LineSetting", "TAISYOU_VISIBLE_LINE", SettingsPath()));
    return s;
}

}  // namespace frmMapSetting
