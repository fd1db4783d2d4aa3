#include "core/base/file_ops.h"
#include "platform/imaging/image.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::TempDir;
using testing_support::writeFile;

TEST(ConvertImageFile, EachModeWritesItsFormatBesideTheSource) {
    TempDir dir;
    const auto img = imaging::Image::blank(40, 30, imaging::ColorKind::Color, 200);
    struct Case {
        int mode;
        const char* source;
        imaging::Format from;
        const char* result;
        imaging::Format to;
    } cases[] = {
        {1, "a.bmp", imaging::Format::Bmp, "a.jpg", imaging::Format::Jpeg},
        {2, "b.jpg", imaging::Format::Jpeg, "b.bmp", imaging::Format::Bmp},
        {3, "c.tif", imaging::Format::Tiff, "c.bmp", imaging::Format::Bmp},
        {4, "d.tiff", imaging::Format::Tiff, "d.jpg", imaging::Format::Jpeg},
        {5, "地図.png", imaging::Format::Png, "地図.jpg", imaging::Format::Jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        img.save(dir.file(c.source), c.from);
        EXPECT_EQ(KELMAR::ConvertImageFile(dir.file(c.source), c.mode), c.result);
        EXPECT_EQ(imaging::formatOf(dir.file(c.result)), c.to);
        EXPECT_NEAR(imaging::Image::load(dir.file(c.result)).dpiX(), 200, 0.5);
    }
}

TEST(ConvertImageFile, NothingForAMissingFileAndNoOldFileAsTheResult) {
    TempDir dir;
    EXPECT_EQ(KELMAR::ConvertImageFile("", 1), "");
    EXPECT_EQ(KELMAR::ConvertImageFile(dir.file("none.bmp"), 1), "");
    // The conversion fails, yet an older "x.jpg" lies beside the source: it is not the result.
    writeFile(dir.file("x.bmp"), "BM but broken");
    imaging::Image::blank(5, 5).save(dir.file("x.jpg"), imaging::Format::Jpeg);
    EXPECT_EQ(KELMAR::ConvertImageFile(dir.file("x.bmp"), 1), "");
    imaging::Image::blank(5, 5).save(dir.file("y.bmp"), imaging::Format::Bmp);
    EXPECT_EQ(KELMAR::ConvertImageFile(dir.file("y.bmp"), 9), "");
}
