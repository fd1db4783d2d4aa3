// The image viewer's model and file drops, without a window.
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

struct Viewer : Form {
    ImageView IkDisp1{*this, "IkDisp1"};
    Picture Pic{*this, "Pic", 0};
    Viewer() : Form("Viewer", "切り取り") {
        // Geometry counts 15 units to the pixel, whereas the tests below give drag positions and
        // points in view pixels.
        IkDisp1.setGeometry(0, 0, 15 * 600, 15 * 400);  // 600 x 400 pixels
    }
};

}  // namespace

TEST(ImageView, ZoomFitRulersAndPointsInImagePixels) {
    HeadlessUi ui;
    auto& f = ui.load<Viewer>();
    auto& v = f.IkDisp1;
    v.setImage("/x/map.bmp", {2000, 1000}, 200, 200);
    EXPECT_DOUBLE_EQ(v.zoom(), 100);
    v.setFitToView(true);
    // The width limits the fit: 600 / 2000 gives 30 %, while the height alone would allow 400 /
    // 1000, 40 %.
    EXPECT_DOUBLE_EQ(v.effectiveZoom(), 30);  // 600 / 2000
    v.setRulers(true);
    EXPECT_NEAR(v.effectiveZoom(), 29, 0.001);  // (600 - 20) / 2000
    v.setZoom(36);
    // A zoom set by hand ends the fit, or the points below would still be reckoned at 29 %.
    EXPECT_FALSE(v.fitToView());
    EXPECT_EQ(v.imagePointAt(5, 100), std::nullopt);  // over the ruler
    // The ruler's 20 pixels come off before the zoom is undone: 36 / 0.36 is 100 and 72 / 0.36 is
    // 200.
    EXPECT_EQ(v.imagePointAt(20 + 36, 20 + 72), (std::pair{100, 200}));
    v.scrollTo(50, 10);
    EXPECT_EQ(v.imagePointAt(20, 20), (std::pair{50, 10}));
    EXPECT_NEAR(v.pixelsToMm(200), 25.4, 1e-9);
    v.setZoom(5000);
    EXPECT_DOUBLE_EQ(v.zoom(), 1600);
}

TEST(ImageView, ASelectionIsDrawnOrMovedInImagePixels) {
    HeadlessUi ui;
    auto& f = ui.load<Viewer>();
    auto& v = f.IkDisp1;
    v.setImage("/x/map.bmp", {2000, 1000}, 200, 200);
    v.setZoom(50);
    int changes = 0;
    v.onSelectionChange = [&] { ++changes; };
    v.dragSelection(110, 60, 10, 10);  // drawn from right to left
    ASSERT_TRUE(v.selection());
    // At 50 % the corners double to 220,120 and 20,20, stored as left, top, width and height.
    EXPECT_EQ(*v.selection(), (PixelRect{20, 20, 200, 100}));
    // A print-sized frame keeps its size and moves, also past the image's edge.
    v.setSelection(PixelRect{429, 606, 1142, 788});
    v.setFixedSelectionSize(true);
    v.dragSelection(100, 100, 140, 80);
    // The drag of 40,-20 becomes 80,-40 in the image, and the bottom edge lands at 566 + 788 =
    // 1354, beyond the 1000 rows.
    EXPECT_EQ(*v.selection(), (PixelRect{509, 566, 1142, 788}));
    // Setting the selection from code counts too: one drawing, one set, one move.
    EXPECT_EQ(changes, 3);
    v.setSelection(PixelRect{0, 0, 0, 5});
    EXPECT_FALSE(v.selection());
    v.setEnabled(false);
    EXPECT_THROW(v.dragSelection(0, 0, 10, 10), UserActionError);
}

TEST(FileDrop, TheControlTakesItElseTheForm) {
    HeadlessUi ui;
    auto& f = ui.load<Viewer>();
    std::vector<std::string> onPicture, onForm;
    f.onFilesDropped = [&](const std::vector<std::string>& files, int) { onForm = files; };
    // Pic has no handler of its own yet; the form's is enough for it to accept.
    EXPECT_TRUE(f.Pic.acceptsFileDrop());
    EXPECT_TRUE(f.Pic.dropFiles({"/a/b.png"}));
    EXPECT_EQ(onForm, (std::vector<std::string>{"/a/b.png"}));
    f.Pic.onFilesDropped = [&](const std::vector<std::string>& files, int shift) {
        onPicture = files;
        EXPECT_EQ(shift, vbShiftMask);
    };
    EXPECT_TRUE(f.Pic.dropFiles({"/a/1.jpg", "/a/2.jpg"}, vbShiftMask));
    EXPECT_EQ(onPicture.size(), 2u);
    // Pic's handler is still set here, so the empty list alone is the reason for the refusal.
    EXPECT_FALSE(f.Pic.dropFiles({}));
    f.onFilesDropped = nullptr;
    EXPECT_FALSE(f.IkDisp1.dropFiles({"/a/c.png"}));
    EXPECT_FALSE(f.IkDisp1.acceptsFileDrop());
    f.Pic.setEnabled(false);
    EXPECT_FALSE(f.Pic.acceptsFileDrop());
    EXPECT_THROW(f.Pic.dropFiles({"/a/d.png"}), UserActionError);
}
