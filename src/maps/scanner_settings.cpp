/*
 * Reads and writes the scanner section of the ini file as plain texts and turns those texts into
 * numbers only where a value is used. ScannerKeys fixes which keys exist, and both reading and
 * writing walk that table, so a key outside it is neither loaded nor stored. ScanSetupFrom
 * translates the stored choices into a scan request and a frame, leaving an optional value unset
 * when its choice is unknown. The remaining functions decide the JPEG quality and grey capture and
 * list the devices.
 */
#include "maps/scanner_settings.h"

#include "core/base/settings.h"

#include <cmath>
#include <limits>

namespace maps {

namespace {

double scanNumber(const std::string& text) { return QvGlobal::LeadingNumber(text); }

// Halves go to the even neighbour, as the settings were always rounded.
int scanWhole(const std::string& text) {
    // With the default rounding mode "2.5" gives 2 and "3.5" gives 4.
    const double v = std::nearbyint(scanNumber(text));
    // Written as a negated test so that NaN also ends in 0; converting a value outside the range
    // of int would be undefined.
    if (!(v > std::numeric_limits<int>::min() && v < std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(v);
}

// The lookup returns a reference, so a missing key needs an object that outlives the call.
const std::string& emptyText() {
    static const std::string e;
    return e;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& ScannerKeys() {
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {"UI表示", "0"},       {"解像度", "180"},     {"ピクセルタイプ", "0"}, {"ビットピクセル", "1"},
        {"用紙サイズ", "0"},   {"給紙方法", "0"},     {"取込単位", "0"},       {"IK6 Mode", "0"},
        {"ブライトネス", "0"}, {"コントラスト", "0"}, {"ガンマ", "2.2"},       {"ハイライト", "255"},
        {"しきい値", "128"},   {"シャドウ", "0"},     {"インジケータ", "0"},   {"クオリティー", "100"},
        {"圧縮", "0"},         {"グレースケール", "0"}, {"TWAINソース", ""},
    };
    return keys;
}

const std::string& ScannerSettings::operator[](const std::string& key) const {
    for (const auto& [k, v] : values)
        if (k == key) return v;
    return emptyText();
}

void ScannerSettings::set(const std::string& key, const std::string& value) {
    // Replacing in place keeps each key once; the lookup returns the first match, so an appended
    // duplicate would never be seen.
    for (auto& [k, v] : values)
        if (k == key) {
            v = value;
            return;
        }
    values.emplace_back(key, value);
}

ScannerSettings ReadScannerSettings() {
    ScannerSettings s;
    for (const auto& [key, def] : ScannerKeys()) s.values.emplace_back(key, KELMAR::ReadKelmarIni(kScannerSection, key));
    return s;
}

void WriteScannerSettings(const ScannerSettings& settings) {
    // Texts as given (an option group without a choice stores the empty text); a key the
    // settings do not hold at all gets its default.
    for (const auto& [key, def] : ScannerKeys()) {
        // The lookup gives the empty text both for a missing key and for one stored empty, so
        // presence has to be found separately.
        bool present = false;
        for (const auto& kv : settings.values) present = present || kv.first == key;
        KELMAR::WriteKelmarIni(kScannerSection, key, present ? settings[key] : def);
    }
}

int DrawingJpegQuality(const ScannerSettings& s) {
    if (s["圧縮"] != "1") return 100;
    const double q = scanNumber(s["クオリティー"]);
    // The range is tested before rounding: 14.6 gives 100, not 15, while 84.5 gives 84.
    if (q < 15 || q > 100) return 100;
    return static_cast<int>(std::nearbyint(q));
}

bool GrayCapture(const ScannerSettings& s) { return s["グレースケール"] == "1"; }

ScanSetup ScanSetupFrom(const ScannerSettings& s) {
    ScanSetup out;
    imaging::ScanRequest& r = out.request;
    r.device = s["TWAINソース"];

    // Compared without rounding, so a text such as "0.5" matches no choice and leaves uiMode
    // unset.
    const double ui = scanNumber(s["UI表示"]);
    if (ui == 0) out.uiMode = 2;
    else if (ui == 1) out.uiMode = 0;
    else if (ui == 2) out.uiMode = 1;

    // The stored number is the button's position in the dialog, not the TWAIN number: 2 (palette)
    // becomes 3 and 3 (RGB) becomes 2.
    switch (scanWhole(s["ピクセルタイプ"])) {
    case 0: out.pixelType = 0; r.kind = imaging::ColorKind::BlackWhite; break;
    case 1: out.pixelType = 1; r.kind = imaging::ColorKind::Gray; break;
    case 2: out.pixelType = 3; r.kind = imaging::ColorKind::Palette; break;
    case 3: out.pixelType = 2; r.kind = imaging::ColorKind::Color; break;
    default: break;  // neither set: the scanner's own kind, colour here
    }

    const int dpi = scanWhole(s["解像度"]);
    r.dpi = dpi > 0 ? dpi : 0;

    const double feed = scanNumber(s["給紙方法"]);
    if (feed == 0) out.feeding = 0;
    else if (feed == 1) out.feeding = 1;
    else if (feed == 2) out.feeding = 2;
    // An unknown feeding choice leaves out.feeding unset but still requests the flatbed.
    r.source = out.feeding == 1 ? imaging::ScanSource::Feeder
               : out.feeding == 2 ? imaging::ScanSource::FeederDuplex
                                  : imaging::ScanSource::Flatbed;

    double widthMm = 0, heightMm = 0;
    switch (scanWhole(s["用紙サイズ"])) {
    case 0: widthMm = 210, heightMm = 297; break;
    case 1: widthMm = 182, heightMm = 257; break;
    case 2: widthMm = 148, heightMm = 210; break;
    case 3: widthMm = 420, heightMm = 594; break;
    default: break;
    }
    const int unit = scanWhole(s["取込単位"]);
    // An unknown paper or unit leaves the frame unset and the request's size untouched.
    if (widthMm > 0 && unit >= 0 && unit <= 2) {
        if (unit == 0) {
            out.frameUnit = 0;
            // A4 gives about 8.27 x 11.69 here, 21.0 x 29.7 in centimetres, and at 180 dpi about
            // 1488.2 x 2104.7 pixels.
            out.frameRight = static_cast<float>(widthMm / 25.4);
            out.frameBottom = static_cast<float>(heightMm / 25.4);
        } else if (unit == 1) {
            out.frameUnit = 1;
            out.frameRight = static_cast<float>(widthMm / 10);
            out.frameBottom = static_cast<float>(heightMm / 10);
        } else {
            out.frameUnit = 5;
            out.frameRight = static_cast<float>(dpi * widthMm / 25.4);
            out.frameBottom = static_cast<float>(dpi * heightMm / 25.4);
        }
        // The request takes millimetres whatever unit the frame uses.
        r.widthMm = widthMm;
        r.heightMm = heightMm;
    }

    r.brightness = scanWhole(s["ブライトネス"]);
    r.contrast = scanWhole(s["コントラスト"]);
    const int threshold = scanWhole(s["しきい値"]);
    // The text itself is tested for being empty, because its number would be 0, which is a valid
    // threshold. Other values are clamped: 300 becomes 255 and -5 becomes 0.
    r.threshold = s["しきい値"].empty() ? 128 : std::max(0, std::min(255, threshold));
    out.bitsPerPixel = scanWhole(s["ビットピクセル"]);
    return out;
}

std::optional<std::string> ScannerSourceText() {
    std::string why;
    auto devices = imaging::listScanners(&why);
    if (devices.empty()) return std::nullopt;
    // The first device is written twice: once as the preselection and again in the list, which is
    // how the dialog's ListSourcesFrom takes the text apart.
    std::string text = devices.front().name + ",";
    for (const auto& d : devices) text += d.name + ",";
    return text;
}

}  // namespace maps
