// The layout check of printed pages: rules through characters, characters over characters, circles
// through words and strikes beside their text, each case a small page.
#include <gtest/gtest.h>

#include "platform/report/layout_check.h"
#include "platform/report/render.h"

using namespace report;

namespace {

TextCmd text(int x, int y, const std::string& s, int size = 300, int w = 0, Align align = Align::Left) {
    return TextCmd{x, y, w, 0, s, Font{"ＭＳ 明朝", size, size}, {}, align, VAlign::Top, false, true};
}
LineCmd rule(int x1, int y1, int x2, int y2, bool named = false) { return LineCmd{x1, y1, x2, y2, Pen{1, 10, 0}, 1, named}; }

std::vector<std::string> faults(std::vector<DrawCmd> cmds) { return layoutFaults(PageImage{PageSetup{}, std::move(cmds)}); }

}  // namespace

TEST(LayoutCheck, GlyphsAreLaidOutAsTheyArePrinted) {
    // Left, right and fitted lines; half-width characters take half the advance.
    auto left = layoutText(text(1000, 2000, "評価額"));
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0].size(), 3u);
    EXPECT_NEAR(left[0][0].x, 1000, 1);
    EXPECT_NEAR(left[0][1].x, 1300, 5);
    EXPECT_NEAR(left[0][0].y, 2000, 1);
    EXPECT_NEAR(left[0][0].h, 300, 1);
    auto right = layoutText(text(1000, 2000, "12", 300, 2000, Align::Right));
    ASSERT_EQ(right[0].size(), 2u);
    EXPECT_NEAR(right[0][1].x + right[0][1].w, 3000, 2);
    EXPECT_NEAR(right[0][0].w, 150, 5);
    auto fitted = layoutText(text(1000, 2000, "あいうえお", 300, 750));
    EXPECT_NEAR(fitted[0][4].x + fitted[0][4].w, 1750, 2);
    // A memo's lines one under the other, within its box.
    TextCmd memo = text(1000, 2000, "あいうえおかきくけこ", 300, 1500);
    memo.wrap = true;
    memo.h = 720;
    const auto lines = layoutText(memo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1][0].y - lines[0][0].y, 360, 1);
}

TEST(LayoutCheck, FindsWhatMakesAPageHardToRead) {
    struct Case {
        const char* what;
        std::vector<DrawCmd> cmds;
        std::size_t faults;
        const char* says;
    };
    const Case cases[] = {
        {"a row rule through the middle of a value", {text(1000, 1000, "123,456"), rule(500, 1150, 4000, 1150)}, 1,
         "crosses 「123,456」"},
        {"a rule under the value", {text(1000, 1000, "123,456"), rule(500, 1320, 4000, 1320)}, 0, ""},
        {"a rule along its top edge", {text(1000, 1000, "123,456"), rule(500, 1020, 4000, 1020)}, 0, ""},
        {"a rule that ends before the character's middle", {text(1000, 1000, "評"), rule(500, 1150, 1100, 1150)}, 0, ""},
        {"a column rule through a dash", {text(1000, 1000, "－"), rule(1150, 500, 1150, 2000)}, 1, "crosses 「－」"},
        {"a column rule between two characters", {text(1000, 1000, "１２"), rule(1300, 500, 1300, 2000)}, 0, ""},
        {"a frame through a caption", {text(1000, 1000, "標準地番号"), RectCmd{500, 1100, 3000, 1000, Pen{}, false, 0}}, 1,
         "crosses 「標準地番号」"},
        {"two captions in one place", {text(1000, 1000, "備考"), text(1000, 1000, "備考")}, 1, "printed over each other"},
        {"two lines 100 apart", {text(1000, 1000, "上の行"), text(1000, 1100, "下の行")}, 1, "printed over each other"},
        {"two lines a font height apart", {text(1000, 1000, "上の行"), text(1000, 1300, "下の行")}, 0, ""},
        {"a long value running into the next", {text(1000, 1000, "１２３４５６"), text(2500, 1000, "×")}, 1,
         "printed over each other"},
        {"a strike through the middle", {text(1000, 1000, "該当しない"), rule(900, 1150, 2700, 1150, true)}, 0, ""},
        {"a strike along the top", {text(1000, 1000, "該当しない"), rule(900, 1040, 2700, 1040, true)}, 1, "runs along the edge"},
        {"a strike between lines", {text(1000, 1000, "該当しない"), rule(900, 1400, 2700, 1400, true)}, 1, "strikes no text"},
        {"a circle around a word", {text(1000, 1000, "ある"), EllipseCmd{800, 880, 1000, 540, Pen{}}}, 0, ""},
        {"a circle through a word", {text(1000, 1000, "なっている"), EllipseCmd{1000, 950, 1500, 400, Pen{}}}, 1,
         "cuts through 「なっている」"},
    };
    for (const auto& c : cases) {
        const auto found = faults(c.cmds);
        EXPECT_EQ(found.size(), c.faults) << c.what << (found.empty() ? "" : ": " + found.front());
        if (c.faults && !found.empty()) EXPECT_NE(found.front().find(c.says), std::string::npos) << c.what << ": " << found.front();
    }
}
