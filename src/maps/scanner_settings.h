// The scanner and image-quality settings of the case drawings: section "スキャナ設定" of the program
// folder's Kelmar.ini, read where a value is needed and written by the settings dialog, and what a
// scan makes of them (the scan frame in its unit, the request to the scanning layer).
//
//   auto s = maps::ReadScannerSettings();            // missing keys read as the dialog's defaults
//   auto setup = maps::ScanSetupFrom(s);             // frame, depth, feeding ... as the table has them
//   imaging::ScanJob job(setup.request);
#pragma once

#include "platform/imaging/scanner.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace maps {

inline constexpr const char* kScannerSection = "スキャナ設定";

// The keys in the order the dialog reads and writes them, each with the text shown when it is
// missing or empty.
const std::vector<std::pair<std::string, std::string>>& ScannerKeys();

// The stored texts by key (a missing key: the empty text).
struct ScannerSettings {
    std::vector<std::pair<std::string, std::string>> values;
    const std::string& operator[](const std::string& key) const;
    void set(const std::string& key, const std::string& value);
};

ScannerSettings ReadScannerSettings();
// Every key in table order, each text as it stands; a key the settings do not hold: its default.
void WriteScannerSettings(const ScannerSettings& settings);

// The JPEG quality of new and re-encoded drawings: 100 unless "圧縮" is exactly "1", then
// "クオリティー" rounded when it lies within 15 ... 100, else 100.
int DrawingJpegQuality(const ScannerSettings& settings);
// "グレースケール" is exactly "1".
bool GrayCapture(const ScannerSettings& settings);

struct ScanSetup {
    imaging::ScanRequest request;
    std::optional<int> uiMode;       // the scanner's own window: 2 hidden, 0 shown (multi-function), 1 shown then closed
    std::optional<int> pixelType;    // TWAIN numbering: 0 black and white, 1 grey, 3 palette, 2 RGB
    int bitsPerPixel = 0;            // "ビットピクセル" (an empty key: 0)
    std::optional<int> feeding;      // 0 flatbed, 1 feeder one side, 2 feeder both sides
    std::optional<int> frameUnit;    // 0 inches, 1 centimetres, 5 pixels
    // The frame's right and bottom edges in that unit (single precision, as the frame holds them).
    std::optional<float> frameRight;
    std::optional<float> frameBottom;
};

// What a scan makes of the settings (paper 0 A4 210x297, 1 B5 182x257, 2 A5 148x210, 3 420x594 mm;
// unit 0 inches, 1 centimetres, 2 pixels at the resolution). The request names "TWAINソース"
// as its device; the device clamps the area to what its bed covers.
ScanSetup ScanSetupFrom(const ScannerSettings& settings);

// The sources as the settings dialog's "取得" reads them: the default device first, then every
// device followed by a comma ("test:0,test:0,test:1,"); nullopt when scanning is not available.
std::optional<std::string> ScannerSourceText();

}  // namespace maps
