/*
 * Follows the scanner settings from the ini section to a finished drawing: defaults on writing,
 * the JPEG quality and grey choice, the scan frame, and a real scan through SANE's test device.
 * The program folder is a temporary one, so the ini values written by one test do not reach
 * another. The conversion tests hand over settings built in memory, where a key left out and a key
 * holding an odd value can give different results. The scan test goes the whole way, from setup to
 * request to job to saved bitmap.
 */
#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/scanner_settings.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

struct ScannerSettingsTest : ::testing::Test {
    // Declared in the fixture itself, so it exists before the constructor body points the program
    // folder at it and is removed only after the destructor body has reset the context.
    TempDir dir;
    ScannerSettingsTest() { core::folders().ProgramFolder = dir.str(); }
    ~ScannerSettingsTest() override { core::resetContext(); }
    // Sets just the keys named, so that a test can tell a missing key from one stored empty.
    maps::ScannerSettings with(std::initializer_list<std::pair<std::string, std::string>> values) {
        maps::ScannerSettings s;
        for (const auto& [k, v] : values) s.set(k, v);
        return s;
    }
};

}  // namespace

TEST_F(ScannerSettingsTest, AnEmptySectionWritesTheNineteenDefaults) {
    auto s = maps::ReadScannerSettings();
    // Reading does not fill in defaults: an absent key comes back empty. They enter when settings
    // are written.
    EXPECT_EQ(s["解像度"], "");
    maps::WriteScannerSettings(maps::ScannerSettings{});
    std::vector<std::string> written;
    for (const auto& [key, def] : maps::ScannerKeys()) {
        EXPECT_EQ(KELMAR::ReadKelmarIni("スキャナ設定", key), def) << key;
        written.push_back(key);
    }
    EXPECT_EQ(written.size(), 19u);
    // A group without a choice is stored empty, as the dialog has it.
    maps::WriteScannerSettings(with({{"用紙サイズ", ""}}));
    // The key was present, so its empty value is kept; only a missing key is given its default.
    EXPECT_EQ(KELMAR::ReadKelmarIni("スキャナ設定", "用紙サイズ"), "");
}

TEST_F(ScannerSettingsTest, QualityAndGreyKeys) {
    struct Case {
        const char* compress;
        const char* quality;
        int expected;
    } cases[] = {{"1", "80", 80}, {"1", "10", 100}, {"1", "101", 100}, {"1", "15", 15}, {"1", "abc", 100},
                 {"true", "80", 100}, {"2", "80", 100}, {"0", "50", 100}, {"1", "80.5", 80}, {"1", "81.5", 82}};
    // The stored quality counts only when 圧縮 is exactly "1" and the number is in range; otherwise
    // it is 100. 15 is accepted, 10 and 101 are not. Halves go to the even neighbour: 80.5 gives
    // 80, 81.5 gives 82.
    for (const auto& c : cases)
        EXPECT_EQ(maps::DrawingJpegQuality(with({{"圧縮", c.compress}, {"クオリティー", c.quality}})), c.expected)
            << c.compress << " " << c.quality;
    EXPECT_TRUE(maps::GrayCapture(with({{"グレースケール", "1"}})));
    EXPECT_FALSE(maps::GrayCapture(with({{"グレースケール", "2"}})));
}

TEST_F(ScannerSettingsTest, TheScanFrameInEachUnit) {
    auto a3cm = maps::ScanSetupFrom(with({{"用紙サイズ", "3"}, {"取込単位", "1"}}));
    EXPECT_EQ(a3cm.frameUnit, 1);
    EXPECT_FLOAT_EQ(*a3cm.frameRight, 42.0f);
    EXPECT_FLOAT_EQ(*a3cm.frameBottom, 59.4f);
    // The same frame in pixels depends on the resolution: 42.0 cm / 2.54 * 200 dpi = 3307.0867,
    // and 59.4 cm gives 4677.1655.
    auto a3px = maps::ScanSetupFrom(with({{"用紙サイズ", "3"}, {"取込単位", "2"}, {"解像度", "200"}}));
    EXPECT_EQ(a3px.frameUnit, 5);
    EXPECT_FLOAT_EQ(*a3px.frameRight, 3307.0867f);
    EXPECT_FLOAT_EQ(*a3px.frameBottom, 4677.1655f);
    // With no settings at all the frame is 21.0 by 29.7 cm in inches: 21.0 / 2.54 = 8.267716.
    auto a4in = maps::ScanSetupFrom(with({}));
    EXPECT_FLOAT_EQ(*a4in.frameRight, 8.267716f);
    EXPECT_FLOAT_EQ(*a4in.frameBottom, 11.692913f);
    EXPECT_EQ(a4in.pixelType, 0);
    EXPECT_EQ(a4in.request.kind, imaging::ColorKind::BlackWhite);
    EXPECT_EQ(a4in.uiMode, 2);
    // Unknown values are not treated like missing ones: paper "7" leaves the frame unset and UI
    // "5" leaves the mode unset, where a missing UI key gives 2.
    auto odd = maps::ScanSetupFrom(with({{"用紙サイズ", "7"}, {"取込単位", "9"}, {"ピクセルタイプ", "3"}, {"UI表示", "5"}}));
    EXPECT_FALSE(odd.frameRight.has_value());
    EXPECT_FALSE(odd.uiMode.has_value());
    EXPECT_EQ(odd.pixelType, 2);
    EXPECT_EQ(odd.bitsPerPixel, 0);  // a missing "ビットピクセル" sends 0, not 24
    // Pixel types 2 and 3 change places on the way to the device: stored "2" is sent as 3, and
    // stored "3" above as 2.
    auto feeder = maps::ScanSetupFrom(with({{"給紙方法", "1"}, {"ピクセルタイプ", "2"}}));
    EXPECT_EQ(feeder.request.source, imaging::ScanSource::Feeder);
    EXPECT_EQ(feeder.request.kind, imaging::ColorKind::Palette);
    EXPECT_EQ(feeder.pixelType, 3);
}

TEST_F(ScannerSettingsTest, AScanFromTheTestDeviceBecomesADrawingFile) {
    TempDir sane;
    writeFile(sane.file("dll.conf"), "test\n");
    // Must be set before the first SANE call, because SANE reads its configuration once per
    // process.
    setenv("SANE_CONFIG_DIR", sane.str().c_str(), 1);
    forms::HeadlessUi ui;

    auto sources = maps::ScannerSourceText();
    ASSERT_TRUE(sources.has_value());
    // The text opens with the selected source, followed by the list of sources, so the only device
    // appears twice.
    EXPECT_EQ(sources->rfind("test:0,test:0,", 0), 0u) << *sources;

    // "白黒2値 bmp" at 100 dpi on A4: the test device offers grey up to 200 x 200 mm only.
    auto setup = maps::ScanSetupFrom(with({{"TWAINソース", "test:0"}, {"ピクセルタイプ", "0"}, {"解像度", "100"}}));
    // Asks the test device for a known picture, which the pixel counts at the end rely on.
    setup.request.options = {{"test-picture", "Grid"}};
    imaging::ScanJob job(setup.request);
    const std::string drawing = dir.file("東京-12_SOT01位.bmp");
    // The page is saved inside the callback, so the file is there once run returns.
    auto out = job.run([&](const imaging::Image& page, int) { page.save(drawing, imaging::Format::Bmp); });
    ASSERT_TRUE(out.ok) << out.errorText;
    // The device's limit of 200 mm wins over the 210 mm width of A4.
    EXPECT_NEAR(out.widthMm, 200, 0.01);
    auto img = imaging::Image::load(drawing);
    EXPECT_EQ(imaging::formatOf(drawing), imaging::Format::Bmp);
    // The device delivers grey, so one bit per pixel shows that the page was reduced to black and
    // white.
    EXPECT_EQ(img.bitsPerPixel(), 1);
    EXPECT_NEAR(img.width(), 787, 2);  // 200 mm at 100 dpi
    EXPECT_NEAR(img.dpiX(), 100, 0.5);
    // The grid has black lines on white.
    int black = 0;
    // Counts the black pixels along the middle row; some but not all must be black, which rules
    // out a page of one colour.
    for (int x = 0; x < img.width(); ++x) black += img.pixel(x, img.height() / 2) == 0;
    EXPECT_GT(black, 0);
    EXPECT_LT(black, img.width());
    // Setting this variable to a folder keeps a PNG copy there for viewing, since the temporary
    // folder goes away with the test.
    if (const char* keep = std::getenv("MEROVIN_TEST_PICTURES")) img.save(std::string(keep) + "/scan_drawing.png", imaging::Format::Png);
}
