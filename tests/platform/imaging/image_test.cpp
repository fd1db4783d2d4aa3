/*
 * Runs pictures through saving, loading, converting, cropping, colour reduction, the clipboard and
 * scaled previews, and checks sizes, pixels, resolution and bytes on the way back. Most tests
 * start from the same computed picture, so an expected pixel can be read from a fresh copy instead
 * of a stored fixture. Files live in a temporary directory created per test, which lets two tests
 * list that directory to prove that a failed write left nothing extra. The last test repeats one
 * save while its steps are refused in turn, and compares the whole directory state after it.
 */
#include "platform/forms/headless.h"
#include "platform/imaging/image.h"
#include "support/temp_dir.h"
#include "support/replace_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace imaging;
using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A colour picture with distinct corners, 300 dpi.
Image sample() {
    Image img = Image::blank(120, 80, ColorKind::Color, 300);
    // Three bytes a pixel with no padding, so a row is 120 * 3 = 360 bytes, the stride handed to
    // fromRows below.
    std::string rows(120 * 80 * 3, '\0');
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            unsigned char* p = reinterpret_cast<unsigned char*>(&rows[(y * 120 + x) * 3]);
            p[0] = x < 60 ? 255 : 0;
            p[1] = y < 40 ? 200 : 20;
            // The largest sum is 119 + 79 = 198, so this channel is a smooth diagonal ramp that
            // never wraps.
            p[2] = (x + y) % 256;
        }
    return Image::fromRows(reinterpret_cast<const unsigned char*>(rows.data()), 120, 80, 24, 360, true, 300);
}

// Largest difference over the three low bytes, not their sum, so a tolerance bounds every channel
// alone: 0x0A0005 against 0x000000 gives 10. The casts to int come before the subtraction because
// unsigned values would wrap when b is the larger.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return d;
}

}  // namespace

TEST(ImageFiles, EveryFormatRoundTripsWithItsKindAndResolution) {
    TempDir dir;
    const Image img = sample();
    struct Case {
        Format format;
        const char* name;
        int tolerance;  // lossy formats: per channel
        bool keepsDpi;
    } cases[] = {
        {Format::Bmp, "a.bmp", 0, true},  {Format::Png, "a.png", 0, true},  {Format::Tiff, "a.tif", 0, true},
        {Format::Jpeg, "a.jpg", 40, true}, {Format::Gif, "a.gif", 64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img.save(dir.file(c.name), c.format, 95);
        EXPECT_EQ(formatOf(dir.file(c.name)), c.format);
        Image back = Image::load(dir.file(c.name));
        // The size is asserted, not expected, so that no pixel is read from a picture of the wrong
        // size.
        ASSERT_EQ(back.width(), 120);
        ASSERT_EQ(back.height(), 80);
        // The points keep clear of the colour edges at x = 60 and y = 40, where lossy coding blurs
        // neighbours into each other.
        for (auto [x, y] : {std::pair{5, 5}, {115, 5}, {5, 75}, {115, 75}, {30, 20}, {90, 60}})
            EXPECT_LE(channelDistance(back.pixel(x, y), img.pixel(x, y)), c.tolerance) << x << "," << y;
        if (c.keepsDpi) {
            // Not an exact match: BMP and PNG store whole pixels per metre, so 300 dpi becomes
            // 11811 and reads back as 299.9994.
            EXPECT_NEAR(back.dpiX(), 300, 0.5);
        }
    }
}

TEST(ImageFiles, KindComesFromTheFirstBytesNotTheName) {
    TempDir dir;
    sample().save(dir.file("really_png.jpg"), Format::Png);
    writeFile(dir.file("text.jpg"), "not a picture at all");
    EXPECT_EQ(formatOf(dir.file("really_png.jpg")), Format::Png);
    EXPECT_EQ(formatOf(dir.file("text.jpg")), Format::Unknown);
    EXPECT_EQ(formatOf(dir.file("missing.bmp")), Format::Unknown);
    EXPECT_THROW(Image::load(dir.file("text.jpg")), ImageError);
    EXPECT_EQ(formatOfExtension("x/Y.JPEG"), Format::Jpeg);
    // The dot belongs to the directory, so it must not count as the start of an extension.
    EXPECT_EQ(formatOfExtension("x.d/noext"), Format::Unknown);
}

TEST(ImageFiles, JpegQualityChangesTheFileAndConvertingInPlaceKeepsTheOldFileOnFailure) {
    TempDir dir;
    Image img = sample();
    const std::string hi = img.encode(Format::Jpeg, 100), lo = img.encode(Format::Jpeg, 15);
    EXPECT_GT(hi.size(), lo.size());

    img.save(dir.file("a.bmp"), Format::Bmp);
    // Source and target are one path, so the source has to be read completely before it is
    // replaced.
    convertFile(dir.file("a.bmp"), dir.file("a.bmp"), Format::Jpeg, 80);  // re-encoded under its own name
    EXPECT_EQ(formatOf(dir.file("a.bmp")), Format::Jpeg);

    // Starts with the BMP signature but holds no usable header, so the conversion fails on
    // decoding.
    writeFile(dir.file("bad.bmp"), "BMbroken");
    const std::string before = readFile(dir.file("bad.bmp"));
    EXPECT_THROW(convertFile(dir.file("bad.bmp"), dir.file("bad.bmp"), Format::Jpeg), ImageError);
    EXPECT_EQ(readFile(dir.file("bad.bmp")), before);
    // No temporary is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    // The converted a.bmp and the untouched bad.bmp.
    EXPECT_EQ(files, 2);
}

TEST(ImageFiles, CropOutsideThePictureIsWhiteAndKeepsTheResolution) {
    const std::string black(100, '\0');
    Image img = Image::fromRows(reinterpret_cast<const unsigned char*>(black.data()), 10, 10, 8, 10, false, 200);
    // Pixel (x, y) of the part is (x - 5, y + 5) of the picture: (0, 0) falls at column -5, (7, 2)
    // at (2, 7), and (7, 8) at row 13, past the last row 9.
    Image part = img.crop({-5, 5, 10, 10});
    ASSERT_EQ(part.width(), 10);
    EXPECT_EQ(part.pixel(0, 0), 0xFFFFFFu);   // left of the picture
    EXPECT_EQ(part.pixel(7, 2), 0x000000u);   // inside
    EXPECT_EQ(part.pixel(7, 8), 0xFFFFFFu);   // below it
    EXPECT_NEAR(part.dpiX(), 200, 0.5);
    EXPECT_THROW(img.crop({0, 0, 0, 5}), ImageError);
}

TEST(ImageFiles, ColourKindsAndBitDepths) {
    Image img = sample();
    EXPECT_EQ(img.colorKind(), ColorKind::Color);
    Image bw = img.toBlackWhite(128);
    EXPECT_EQ(bw.colorKind(), ColorKind::BlackWhite);
    EXPECT_EQ(bw.bitsPerPixel(), 1);
    EXPECT_EQ(img.toGray().bitsPerPixel(), 8);
    EXPECT_EQ(img.toPalette().colorKind(), ColorKind::Palette);
    // A 1-bit picture saved as BMP stays 1-bit.
    TempDir dir;
    bw.save(dir.file("bw.bmp"), Format::Bmp);
    EXPECT_EQ(Image::load(dir.file("bw.bmp")).bitsPerPixel(), 1);
    makeFileGray(dir.file("bw.bmp"));
    EXPECT_EQ(formatOf(dir.file("bw.bmp")), Format::Bmp);
}

TEST(ImageFiles, ClipboardCarriesAPicture) {
    // Constructed before the first clipboard call: those functions take no ui, yet a picture set
    // through this object is what they read.
    forms::HeadlessUi ui;
    EXPECT_FALSE(clipboardHasImage());
    EXPECT_TRUE(clipboardImage().isNull());
    setClipboardImage(sample());
    ASSERT_TRUE(clipboardHasImage());
    Image back = clipboardImage();
    EXPECT_EQ(back.width(), 120);
    EXPECT_EQ(back.pixel(115, 75), sample().pixel(115, 75));
    ui.setClipboardPicture("junk");  // something that is no picture reads as none
    EXPECT_TRUE(clipboardImage().isNull());
}

TEST(ImageFiles, InfoFromTheHeaderAndScaledPreviews) {
    TempDir dir;
    const Image big = Image::blank(1500, 1000, ColorKind::Color, 200);
    struct Case {
        const char* name;
        Format format;
    } cases[] = {{"p.jpg", Format::Jpeg}, {"p.png", Format::Png}, {"p.bmp", Format::Bmp}, {"p.tif", Format::Tiff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        big.save(dir.file(c.name), c.format, 90);
        auto info = infoOf(dir.file(c.name));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->format, c.format);
        EXPECT_EQ(info->width, 1500);
        EXPECT_EQ(info->height, 1000);
        EXPECT_NEAR(info->dpiX, 200, 0.5);
        Image view = loadForView(dir.file(c.name), 400, 300);
        // Width is the tighter limit: 400 / 1500 is less than 300 / 1000, and 1000 * 400 / 1500 =
        // 266.67 is cut to 266.
        EXPECT_EQ(view.width(), 400);  // 3:2 within 400 x 300
        EXPECT_EQ(view.height(), 266);
    }
    EXPECT_FALSE(infoOf(dir.file("missing.png")));
    // The JPEG start bytes alone are not enough, since no size follows. The space after the last
    // escape also ends it; a letter b there would be taken as another hex digit.
    writeFile(dir.file("fake.jpg"), "\xFF\xD8\xFF but nothing more");
    EXPECT_FALSE(infoOf(dir.file("fake.jpg")));
    // A small picture is never enlarged.
    Image::blank(50, 40).save(dir.file("s.png"), Format::Png);
    EXPECT_EQ(loadForView(dir.file("s.png"), 400, 300).width(), 50);
}

// A picture saved over another (a drawing converted or greyed in place) takes its place whole and
// read back, or leaves it byte for byte with nothing beside it, whichever step of the save fails.
TEST(ImageFiles, APictureSavedOverAnotherStandsWholeOrLeavesItAsItWas) {
    TempDir dir;
    const std::string path = dir.file("drawing.bmp");
    const Image img = sample();
    // Comparing with these bytes relies on save writing exactly what encode returns for the same
    // format and quality, hence 90 in both places.
    const std::string before = Image::blank(12, 8, ColorKind::Color, 96).encode(Format::Bmp), after = img.encode(Format::Jpeg, 90);
    // Sums up the directory in one string, the drawing's content first and then every name, so a
    // leftover temporary shows up as an extra word after "old drawing.bmp".
    auto state = [&] {
        std::set<std::string> entries;  // in name order, whatever the disk's listing
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries.insert(e.path().filename().string());
        std::string names;
        for (const auto& n : entries) names += " " + n;
        const std::string now = readFile(path);
        return (now == before ? std::string("old") : now == after ? std::string("new") : std::string("mixed")) + names;
    };
    bool thrown = false;
    const auto refused = testing_support::RefuseEachStep(
        [&] { writeFile(path, before); },
        [&] {
            try {
                img.save(path, Format::Jpeg, 90);
            } catch (const ImageError&) {
                // Never reset between runs, so it proves that at least one refused save threw, not
                // that each did.
                thrown = true;
            }
        },
        state, "old drawing.bmp", "new drawing.bmp");
    EXPECT_GT(refused.steps, 3) << "written, read back and put in place as steps of the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(thrown) << "a save that did not stand says so";
}
