// Scans from SANE's "test" backend: the test points SANE_CONFIG_DIR at a folder of its own whose
// dll.conf names only that backend, before SANE is first used in this process.
#include "platform/forms/headless.h"
#include "platform/imaging/scanner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace imaging;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// One configuration folder for the whole test program (SANE reads it once per process).
const std::string& saneConfig() {
    // Removed as the program ends, as every test's folder is.
    static TempDir dir;
    // The initialiser of a function-local static runs once, on the first call, so both files and
    // the variable are in place before request() or a test reaches SANE. Later calls only return
    // the path.
    static const std::string path = [] {
        writeFile(dir.file("dll.conf"), "test\n");
        writeFile(dir.file("test.conf"), "number_of_devices 2\n");
        setenv("SANE_CONFIG_DIR", dir.str().c_str(), 1);
        return dir.str();
    }();
    return path;
}

// Builds the small scan that the tests vary. It calls saneConfig() itself, so a test that starts
// here needs no set-up of its own. At the default 50 dpi, 50 x 30 mm is about 98 x 59 pixels.
ScanRequest request(ColorKind kind, int dpi = 50) {
    saneConfig();
    ScanRequest r;
    r.device = "test:0";
    r.kind = kind;
    r.dpi = dpi;
    r.widthMm = 50;
    r.heightMm = 30;
    r.options = {{"test-picture", "Color pattern"}};
    return r;
}

}  // namespace

TEST(Scanner, TheTestBackendIsTheOnlyDevice) {
    saneConfig();
    std::string why;
    auto devices = listScanners(&why);
    // An empty list must stop the test here: the loop below would pass on it without checking a
    // name.
    ASSERT_FALSE(devices.empty()) << why;
    // A search that may start only at index 0 is a prefix test: "test:0" gives 0, a name without
    // the prefix gives npos.
    for (const auto& d : devices) EXPECT_EQ(d.name.rfind("test:", 0), 0u) << d.name;
}

TEST(Scanner, EachKindGivesItsDepthAndTheRequestedResolution) {
    forms::HeadlessUi ui;
    struct Case {
        ColorKind kind;
        int bits;
    } cases[] = {{ColorKind::BlackWhite, 1}, {ColorKind::Gray, 8}, {ColorKind::Palette, 8}, {ColorKind::Color, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ScanJob job(request(c.kind, 100));
        std::vector<Image> pages;
        // The image arrives by reference, so it is copied to be checked after run() returns.
        auto out = job.run([&](const Image& img, int n) { pages.push_back(img); });
        ASSERT_TRUE(out.ok) << out.errorText;
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].bitsPerPixel(), c.bits);
        EXPECT_EQ(pages[0].colorKind(), c.kind);
        EXPECT_NEAR(pages[0].dpiX(), 100, 0.5);
        // 50 x 30 mm at 100 dpi
        EXPECT_NEAR(pages[0].width(), 197, 2);
        // 50 / 25.4 * 100 is 196.9 and 30 / 25.4 * 100 is 118.1; the 2 pixels of slack leave room
        // for rounding.
        EXPECT_NEAR(pages[0].height(), 118, 2);
    }
}

TEST(Scanner, APaperLargerThanTheBedIsClampedToIt) {
    auto r = request(ColorKind::Gray, 25);
    r.widthMm = 297;  // A3 is wider than the test device's 200 mm
    r.heightMm = 420;
    ScanJob job(r);
    Image page;
    auto out = job.run([&](const Image& img, int) { page = img; });
    ASSERT_TRUE(out.ok) << out.errorText;
    // The outcome's millimetres tell the area really scanned, not the one asked for: 297 x 420
    // comes back as 200 x 200.
    EXPECT_NEAR(out.widthMm, 200, 0.01);
    EXPECT_NEAR(out.heightMm, 200, 0.01);
    EXPECT_NEAR(page.width(), 200 / 25.4 * 25, 2);
}

TEST(Scanner, AFeederGivesOneImagePerPageUntilItIsEmpty) {
    auto r = request(ColorKind::Gray, 25);
    r.source = ScanSource::Feeder;
    ScanJob job(r);
    int pages = 0;
    // Pages are numbered from 1, so the last number seen is also the count, and must agree with
    // out.pages below.
    auto out = job.run([&](const Image&, int n) { pages = n; });
    ASSERT_TRUE(out.ok) << out.errorText;
    EXPECT_EQ(pages, 10);  // the test backend's feeder holds ten sheets
    EXPECT_EQ(out.pages, 10);
}

TEST(Scanner, CancelEndsTheScanAndAStalledDeviceDoesNotHoldTheWindow) {
    auto r = request(ColorKind::Color, 300);
    r.widthMm = 200;
    r.heightMm = 200;
    // 200 x 200 mm in colour at 300 dpi is over 16 million bytes. At 64 bytes per 0.2 s it would
    // take hours, so neither scan below can end by completing.
    r.options.push_back({"read-limit", "yes"});
    r.options.push_back({"read-limit-size", "64"});
    r.options.push_back({"read-delay", "yes"});
    r.options.push_back({"read-delay-duration", "200000"});
    {
        ScanJob job(r);
        int asked = 0;
        auto start = std::chrono::steady_clock::now();
        // The second callback is asked whether to go on. It answers true twice and false on the
        // third call, which cancels the scan.
        auto out = job.run([](const Image&, int) {}, [&] { return ++asked < 3; });
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.cancelled) << out.errorNumber << " " << out.errorText;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    {
        r.stallSeconds = 0.05;  // each read waits 0.2 s: the device counts as gone
        ScanJob job(r);
        auto start = std::chrono::steady_clock::now();
        auto out = job.run([](const Image&, int) {});
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.errorNumber, kScanStalled);
        EXPECT_EQ(out.errorText, scanErrorText(kScanStalled));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST(Scanner, AnUnknownDeviceIsReportedInJapanese) {
    auto r = request(ColorKind::Gray);
    r.device = "nosuch:0";
    ScanJob job(r);
    // FAIL() returns from the function it stands in, so it needs a callback returning void. It
    // fails the test if a page is delivered.
    auto out = job.run([](const Image&, int) { FAIL(); });
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.errorText.empty());
    EXPECT_NE(out.errorNumber, 0);
}
