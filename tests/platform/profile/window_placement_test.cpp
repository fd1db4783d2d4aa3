/*
 * Checks how a window's place is worked out from five saved strings and a request, first as a pure
 * calculation and then through an ini file. The table and the limits test call computePlacement
 * directly, so no file is involved. The last test saves two windows into one file in a temporary
 * folder, looks at the raw bytes, then restores from it. Its saves must come first, since the
 * later checks read what they wrote.
 */
#include "platform/profile/window_placement.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::readFile;
using testing_support::TempDir;

namespace {

// A 6000 by 4000 window centres here at Left (15360 - 6000) / 2 = 4680 and Top (11520 - 4000) / 2
// = 3760.
constexpr double kScreenW = 15360, kScreenH = 11520;

// The current place (100, 200) matches no saved or centred place in the table, so a result of
// (100, 200) shows that the window was left where it stood.
profile::PlacementRequest request(double w, double h, bool sizable, bool useSaved) {
    profile::PlacementRequest r;
    r.current = {100, 200, w, h};
    r.sizable = sizable;
    r.useSavedSize = useSaved;
    r.screenWidth = kScreenW;
    r.screenHeight = kScreenH;
    return r;
}

TEST(WindowPlacement, TableOfCases) {
    struct Case {
        const char* what;
        // The strings run top, left, width, height, state, while the rectangles run left, top:
        // saved "300", "500" is expected as {500, 300}.
        profile::SavedWindow saved;
        profile::PlacementRequest req;
        profile::WindowRect expect;
        // State "2" sets this and keeps the request's own rectangle, the saved place and size
        // unused.
        bool maximized;
    } cases[] = {
        {"never saved: centred", {}, request(6000, 4000, false, false), {4680, 3760, 6000, 4000}, false},
        {"saved place, fixed size", {"300", "500", "", "", "0"}, request(6000, 4000, false, false),
         {500, 300, 6000, 4000}, false},
        {"saved size used", {"300", "500", "8000", "6000", "0"}, request(6000, 4000, true, true),
         {500, 300, 8000, 6000}, false},
        {"saved size ignored without the flag", {"300", "500", "8000", "6000", "0"},
         request(6000, 4000, true, false), {500, 300, 6000, 4000}, false},
        {"both saved sizes 0: current size", {"300", "500", "0", "0", "0"}, request(6000, 4000, true, true),
         {500, 300, 6000, 4000}, false},
        {"wider than the screen: screen width at Left 0", {"300", "500", "20000", "6000", "0"},
         request(6000, 4000, true, true), {0, 300, kScreenW, 6000}, false},
        {"taller than the screen: Top 0", {"300", "500", "8000", "12000", "0"}, request(6000, 4000, true, true),
         {500, 0, 8000, kScreenH}, false},
        {"saved on a screen area that no longer exists", {"30000", "40000", "", "", "0"},
         request(6000, 4000, false, false), {40000, 30000, 6000, 4000}, false},
        {"saved minimized: (0,0) at its own size", {"300", "500", "8000", "6000", "1"},
         request(6000, 4000, true, true), {0, 0, 6000, 4000}, false},
        {"saved maximized", {"300", "500", "8000", "6000", "2"}, request(6000, 4000, true, true),
         {100, 200, 6000, 4000}, true},
        {"unreadable state counts as normal", {"300.5", "500", "", "", "x"}, request(6000, 4000, false, false),
         {500, 300, 6000, 4000}, false},
    };
    for (const auto& c : cases) {
        auto p = profile::computePlacement(c.saved, c.req);
        EXPECT_DOUBLE_EQ(p.rect.left, c.expect.left) << c.what;
        EXPECT_DOUBLE_EQ(p.rect.top, c.expect.top) << c.what;
        EXPECT_DOUBLE_EQ(p.rect.width, c.expect.width) << c.what;
        EXPECT_DOUBLE_EQ(p.rect.height, c.expect.height) << c.what;
        EXPECT_EQ(p.maximized, c.maximized) << c.what;
    }
}

TEST(WindowPlacement, SizeLimits) {
    auto r = request(6000, 4000, true, true);
    r.minWidth = 7000;
    r.maxHeight = 3000;
    // Empty saved sizes fall back to the current 6000 by 4000, which the limits then raise to 7000
    // and lower to 3000.
    auto p = profile::computePlacement({"0", "0", "", "", "0"}, r);
    EXPECT_DOUBLE_EQ(p.rect.width, 7000);
    EXPECT_DOUBLE_EQ(p.rect.height, 3000);
}

TEST(WindowPlacement, SaveThenRestoreThroughFile) {
    TempDir t;
    const std::string f = t.file("WindowPos.ini");
    ASSERT_TRUE(profile::saveWindowPlacement(f, "SO_FILE", {1200, 800.5, 9000, 7000}, true, 0));
    ASSERT_TRUE(profile::saveWindowPlacement(f, "SO_Cursol", {10, 20, 3000, 2000}, false, 0));
    // Read after both saves, so the match also proves that the second section left the first
    // whole.
    std::string bytes = readFile(f);
    EXPECT_NE(bytes.find("[SO_FILE]\r\nFormTop=800.5\r\nFormLeft=1200\r\nFormWidth=9000\r\nFormHeight=7000\r\nFormState=0\r\n"),
              std::string::npos);
    // Saved with the flag false, this window has no width in the file, and a missing key reads as
    // empty.
    EXPECT_EQ(profile::readSavedWindow(f, "SO_Cursol").width, "");
    // The section was written as SO_FILE: names match whatever their case.
    auto p = profile::restoreWindowPlacement(f, "so_file", request(6000, 4000, true, true));
    EXPECT_DOUBLE_EQ(p.rect.left, 1200);
    EXPECT_DOUBLE_EQ(p.rect.top, 800);  // whole twips, half to even
    EXPECT_DOUBLE_EQ(p.rect.width, 9000);
    // No file at all: centred.
    auto c = profile::restoreWindowPlacement(t.file("none.ini"), "X", request(6000, 4000, true, true));
    EXPECT_DOUBLE_EQ(c.rect.left, (kScreenW - 6000) / 2);
}

}  // namespace
