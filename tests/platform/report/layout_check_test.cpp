// The layout check of printed pages: rules through or beside characters, characters over
// characters, characters under their readable floor, circles through words, strikes beside their
// text or missing from a line of it, and print inside the paper's blank margin, each case a small page.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/report/layout_check.h"
#include "platform/report/render.h"
#include "platform/report/template.h"

using namespace report;

namespace {

TextCmd text(int x, int y, const std::string& s, int size = 300, int w = 0, Align align = Align::Left) {
    return TextCmd{x, y, w, 0, s, Font{"ＭＳ 明朝", size, size}, {}, align, VAlign::Top, false, true};
}
TextCmd narrowFont(int x, int y, const std::string& s, int width) {
    TextCmd t = text(x, y, s);
    t.font.width = width;
    return t;
}
LineCmd rule(int x1, int y1, int x2, int y2, bool strike = false) {
    return LineCmd{x1, y1, x2, y2, Pen{1, 10, 0}, 1, strike, strike};
}

// A tick's stroke: DrawCheckMark's pen.
LineCmd slant(int x1, int y1, int x2, int y2) { return LineCmd{x1, y1, x2, y2, Pen{1, 50, 0}, 1, false, false}; }

std::vector<std::string> faults(std::vector<DrawCmd> cmds, PageSetup setup = {}) {
    return layoutFaults(PageImage{setup, std::move(cmds)});
}

std::string joined(const std::vector<GlyphBox>& line) {
    std::u32string s;
    for (const auto& g : line) s += g.ch;
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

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
    // The ink lies inside the em square.
    EXPECT_GT(left[0][0].inkX0, left[0][0].x);
    EXPECT_LT(left[0][0].inkX1, left[0][0].x + left[0][0].w);
    EXPECT_NEAR(left[0][0].inkY0, left[0][0].y, 30);
    EXPECT_LT(left[0][0].inkY1, left[0][0].y + left[0][0].h);
    auto right = layoutText(text(1000, 2000, "12", 300, 2000, Align::Right));
    ASSERT_EQ(right[0].size(), 2u);
    EXPECT_NEAR(right[0][1].x + right[0][1].w, 3000, 2);
    EXPECT_NEAR(right[0][0].w, 150, 5);
    auto fitted = layoutText(text(1000, 2000, "あいうえお", 300, 1000));
    EXPECT_NEAR(fitted[0][4].x + fitted[0][4].w, 2000, 2);
    // A memo's lines one under the other, within its box.
    TextCmd memo = text(1000, 2000, "あいうえおかきくけこ", 300, 1500);
    memo.wrap = true;
    memo.h = 720;
    const auto lines = layoutText(memo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1][0].y - lines[0][0].y, 360, 1);
}

// A value too long for its box is narrowed down to the readable floor; beyond it the text wraps
// where the box has room for more lines. A value is never cut: it is narrowed further (which the
// check reports, a number only under NumberFloor); only prose its item declares so is cut, with a
// mark (the check reports any other cut). A line never breaks inside a number.
TEST(LayoutCheck, LongValuesKeepTheirReadableFloor) {
    EXPECT_DOUBLE_EQ(ReadableFloor(300), 0.6);
    EXPECT_NEAR(ReadableFloor(200), 0.882, 0.001);  // 5 pt of a 200 font
    EXPECT_DOUBLE_EQ(ReadableFloor(160), 1.0);      // a font under 5 pt is never narrowed
    struct Case {
        const char* what;
        TextCmd cmd;
        std::vector<std::string> lines;
        bool cut;
        const char* says;  // the fault the check finds; "" none
    };
    TextCmd tall = text(1000, 1000, "所在及び地番所在及び地番", 300, 2000);
    tall.h = 700;
    tall.valign = VAlign::Middle;  // as a template's items stand in their cells
    TextCmd smaller = tall;
    smaller.h = 450;
    TextCmd low = tall;
    low.h = 400;
    TextCmd memo = text(1000, 1000, "積算価格2,222,222円である", 300, 2000);
    memo.wrap = true;
    memo.h = 2000;
    TextCmd full = text(1000, 1000, "あいうえおかきくけこさしすせそたちつてと", 300, 1500);
    full.wrap = true;
    full.h = 720;
    full.pitch = 360;
    TextCmd prose = full;
    prose.prose = true;
    TextCmd number = text(1000, 1000, "99,999,999.9", 350, 1235);
    number.h = 700;
    number.valign = VAlign::Middle;
    TextCmd narrowest = number;
    narrowest.w = 600;
    TextCmd bracketed = text(1000, 1000, "(-1,234,567.8)", 300, 1100);
    bracketed.h = 700;
    bracketed.valign = VAlign::Middle;
    const Case cases[] = {
        {"narrowed to 60 % on one line", text(1000, 1000, "あいうえお", 300, 900), {"あいうえお"}, false, ""},
        {"narrowed under the floor with no room for a line, never cut", text(1000, 1000, "あいうえお", 300, 750),
         {"あいうえお"}, false, "under the readable 60 %"},
        {"wrapped onto the second line its box has room for", tall, {"所在及び地番", "所在及び地番"}, false, ""},
        {"two smaller lines in a box of 1.5 lines", smaller, {"所在及び地番所在及び", "地番"}, false, ""},
        {"a box one line high narrows its one line", low, {"所在及び地番所在及び地番"}, false, "under the readable"},
        {"a number stays on its one line, narrowed to 56 %", number, {"99,999,999.9"}, false, ""},
        {"a number narrowed under a third of its width is reported", narrowest, {"99,999,999.9"}, false, "a number keeps"},
        {"a signed number in brackets is a number", bracketed, {"(-1,234,567.8)"}, false, ""},
        {"a number moves whole to the next line", memo, {"積算価格", "2,222,222円で", "ある"}, false, ""},
        {"a memo of fixed pitch narrows, then narrows further, never cut", full,
         {"あいうえおかきくけこ", "さしすせそたちつてと"}, false, "under the readable 60 %"},
        {"prose the item lets be cut", prose, {"あいうえおかきく", "けこさしすせそ…"}, true, ""},
    };
    EXPECT_TRUE(isNumberText(U"△1,234"));
    EXPECT_TRUE(isNumberText(U"12.5％"));
    EXPECT_FALSE(isNumberText(U"1,234円"));
    EXPECT_FALSE(isNumberText(U"住宅地-1"));
    EXPECT_FALSE(isNumberText(U"()"));
    // A glyph width set narrower than the floor (a print's own character setting) prints at it.
    const auto narrow = layoutText(narrowFont(1000, 1000, "備考の文章", 120));
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_NEAR(narrow[0][0].w, 180, 1);
    for (const auto& c : cases) {
        const auto placed = layoutText(c.cmd);
        std::vector<std::string> got;
        for (const auto& l : placed) got.push_back(joined(l));
        EXPECT_EQ(got, c.lines) << c.what;
        ASSERT_FALSE(placed.empty()) << c.what;
        EXPECT_EQ(placed.back().back().ch == U'\u2026', c.cut) << c.what;
        // The page reads but for the fault the case has: no other character under its floor, none
        // outside its box, and wrapped lines clear of the cell's rules.
        std::vector<DrawCmd> page{c.cmd};
        if (c.cmd.h > 0) page.push_back(RectCmd{c.cmd.x - 60, c.cmd.y, c.cmd.w + 120, c.cmd.h, Pen{1, 10, 0}, false, 0});
        const auto found = faults(page);
        if (*c.says) {
            EXPECT_FALSE(found.empty()) << c.what;
            for (const auto& f : found) EXPECT_NE(f.find(c.says), std::string::npos) << c.what << ": " << f;
        } else {
            EXPECT_EQ(found, std::vector<std::string>{}) << c.what;
        }
        for (const auto& l : placed)
            for (const auto& g : l) {
                EXPECT_GE(g.x, c.cmd.x - 1) << c.what;
                EXPECT_LE(g.x + g.w, c.cmd.x + c.cmd.w + 1) << c.what;
            }
    }
}

// Prose is cut only beyond what its screen lets the user enter: within it the text is printed whole
// (narrowed as a value is, which the check reports where its box holds less), beyond it cut with
// the mark; blank lines at a memo's end take no line of its box. A text whose box a print fixes
// smaller than its screen takes is narrowed as far as it must; an identifier stays on one line.
TEST(LayoutCheck, ProseIsCutOnlyBeyondWhatItsScreenTakes) {
    struct Case {
        const char* what;
        TextCmd cmd;
        std::vector<std::string> lines;
        const char* says;  // the fault the check finds; "" none
    };
    TextCmd two = text(1000, 1000, "", 300, 1500);  // two lines of five characters
    two.wrap = true;
    two.h = 720;
    two.pitch = 360;
    two.prose = true;
    auto with = [](TextCmd t, const char* s, int lines, int chars) {
        t.text = s;
        t.screenLines = lines;
        t.screenChars = chars;
        return t;
    };
    TextCmd field = with(two, "あいうえおかきくけこさしすせそたちつてと", 0, 20);
    field.pitch = 0;
    field.h = 400;  // one line even at the floor
    TextCmd narrow = text(1000, 1000, "所在及び地番所在及び地番", 300, 1100);
    narrow.h = 320;
    narrow.valign = VAlign::Middle;
    TextCmd beyond = narrow;
    beyond.beyond = true;
    TextCmd number = text(1000, 1000, "標準地番号1-01", 240, 1200);
    number.wrap = true;
    number.h = 700;
    TextCmd identifier = number;
    identifier.identifier = true;
    identifier.wrap = false;
    const Case cases[] = {
        {"blank lines at the end take no line", with(two, "あいうえお\nかきくけこ\n\n\n", 0, 0), {"あいうえお", "かきくけこ"}, ""},
        {"a third line beyond a screen of two is cut", with(two, "あいうえお\nかきくけこ\nさしすせそ", 2, 5),
         {"あいうえお", "かきくけこ…"}, ""},
        {"a screen of three lines in a box of two is reported", with(two, "あいうえお\nかきくけこ\nさしすせそ", 3, 5),
         {"あいうえお", "かきくけこ…"}, "prints 10 of the 15 characters its screen takes"},
        {"a field the box holds only narrowed is kept whole", field, {"あいうえおかきくけこさしすせそたちつてと"},
         "under the readable 60 %"},
        {"a value narrowed under its floor", narrow, {"所在及び地番所在及び地番"}, "under the readable 60 %"},
        {"the same beyond its box: narrowed as it must", beyond, {"所在及び地番所在及び地番"}, ""},
        {"a number breaks after its dash", number, {"標準地番号", "1-01"}, ""},
        {"an identifier stays on its line", identifier, {"標準地番号1-01"}, ""},
    };
    for (const auto& c : cases) {
        const auto placed = layoutText(c.cmd);
        std::vector<std::string> got;
        for (const auto& l : placed) got.push_back(joined(l));
        EXPECT_EQ(got, c.lines) << c.what;
        const auto found = faults({c.cmd});
        if (*c.says) {
            EXPECT_FALSE(found.empty()) << c.what;
            for (const auto& f : found) EXPECT_NE(f.find(c.says), std::string::npos) << c.what << ": " << f;
        } else {
            EXPECT_EQ(found, std::vector<std::string>{}) << c.what;
        }
    }
    EXPECT_EQ(screenTakes(U"あいうえお\nかきくけこ\nさ", 2, 5), 11u);
    EXPECT_EQ(screenTakes(U"あいうえおかき", 2, 5), 7u);     // the sixth character goes on the next line
    EXPECT_EQ(screenTakes(U"あいうえおかきくけこさ", 2, 5), 10u);
    EXPECT_EQ(screenTakes(U"ab\nあいう", 0, 3), 5u);          // a field: the line break is no line
}

TEST(LayoutCheck, FindsWhatMakesAPageHardToRead) {
    struct Case {
        const char* what;
        std::vector<DrawCmd> cmds;
        std::size_t faults;
        const char* says;
    };
    TextCmd question = text(1000, 1000, "上の行の問い", 300);
    TextCmd second = text(1000, 1330, "二行目の問い", 300);
    TextCmd third = text(1000, 1660, "三行目の問い", 300);
    const Case cases[] = {
        {"a row rule through the middle of a value", {text(1000, 1000, "123,456"), rule(600, 1150, 4000, 1150)}, 1,
         "crosses 「123,456」"},
        {"a rule under the value, clear of it", {text(1000, 1000, "123,456"), rule(600, 1330, 4000, 1330)}, 0, ""},
        {"a rule through the top of the characters", {text(1000, 1000, "評価額"), rule(600, 1040, 4000, 1040)}, 1,
         "crosses 「評価額」"},
        {"a rule touching the foot of the characters", {text(1000, 1000, "評価額"), rule(600, 1275, 4000, 1275)}, 1,
         "closer than 0.5 pt"},
        {"a column rule beside a right-aligned number", {text(0, 1000, "1,234", 300, 3000, Align::Right), rule(3005, 600, 3005, 2000)},
         1, "closer than 0.5 pt"},
        {"a column rule 1 mm from the number", {text(0, 1000, "1,234", 300, 3000, Align::Right), rule(3100, 600, 3100, 2000)}, 0, ""},
        {"a rule that ends before the character", {text(1000, 1000, "評"), rule(600, 1150, 950, 1150)}, 0, ""},
        {"a column rule through a dash", {text(1000, 1000, "－"), rule(1150, 600, 1150, 2000)}, 1, "crosses 「－」"},
        {"a frame through a caption", {text(1000, 1000, "標準地番号"), RectCmd{600, 1100, 3000, 1000, Pen{}, false, 0}}, 1,
         "crosses 「標準地番号」"},
        {"two captions in one place", {text(1000, 1000, "備考"), text(1000, 1000, "備考")}, 1, "printed over each other"},
        {"two lines 100 apart", {text(1000, 1000, "上の行"), text(1000, 1100, "下の行")}, 1, "printed over each other"},
        {"stacked lines whose characters touch", {text(1000, 1000, "上の行"), text(1000, 1250, "下の行")}, 1,
         "printed over each other"},
        {"two lines a font height apart", {text(1000, 1000, "上の行"), text(1000, 1300, "下の行")}, 0, ""},
        {"a long value running into the next", {text(1000, 1000, "１２３４５６"), text(2500, 1000, "×")}, 1,
         "printed over each other"},
        {"a slightly narrower font", {narrowFont(1000, 1000, "備考の文章", 260)}, 0, ""},
        {"a caption of 176 units, 4.99 pt", {text(1000, 1000, "指数(％)", 176)}, 1, "4.99 pt high"},
        {"a caption of 177 units, 5.02 pt", {text(1000, 1000, "指数(％)", 177)}, 0, ""},
        {"a strike through the middle", {text(1000, 1000, "該当しない"), rule(900, 1150, 2700, 1150, true)}, 0, ""},
        {"a strike along the top", {text(1000, 1000, "該当しない"), rule(900, 1040, 2700, 1040, true)}, 1, "runs along the edge"},
        {"a strike between lines", {text(1000, 1000, "該当しない"), rule(900, 1400, 2700, 1400, true)}, 1, "strikes no text"},
        {"a named line of the form through a caption",
         {text(1000, 1000, "市・区・町・村"), LineCmd{900, 1150, 3000, 1150, Pen{1, 10, 0}, 1, true, false}}, 1, "crosses"},
        {"a question of three lines struck on every line",
         {question, second, third, rule(900, 1150, 3000, 1150, true), rule(900, 1480, 3000, 1480, true),
          rule(900, 1810, 3000, 1810, true)},
         0, ""},
        {"a question of three lines struck on its first and last", {question, second, third, rule(900, 1150, 3000, 1150, true),
                                                                    rule(900, 1810, 3000, 1810, true)},
         1, "no strike runs through 「二行目の問い」"},
        {"a strike of one question beside another question further down",
         {question, text(1000, 1800, "次の問い"), rule(900, 1150, 3000, 1150, true)}, 0, ""},
        {"a circle around a word", {text(1000, 1000, "ある"), EllipseCmd{800, 880, 1000, 540, Pen{}}}, 0, ""},
        {"a circle through a word", {text(1000, 1000, "なっている"), EllipseCmd{1000, 950, 1500, 400, Pen{}}}, 1,
         "cuts through"},
        {"a circle touching its word", {text(1000, 1000, "有"), EllipseCmd{990, 990, 320, 320, Pen{}}}, 1, "cuts through"},
        {"a tick over its word", {text(1000, 1000, "私道"), slant(1000, 1040, 1200, 1240), slant(1200, 1240, 1400, 1040)}, 2,
         "slanting line"},
        {"a tick beside its word", {text(1330, 1000, "私道"), slant(1080, 1080, 1110, 1160), slant(1110, 1160, 1310, 960)}, 0,
         ""},
        {"a long stroke striking out a block", {text(1000, 1000, "複合不動産"), slant(900, 1400, 9000, 900)}, 0, ""},
        {"a circle over its cell's rule", {text(1100, 1000, "有"), EllipseCmd{960, 900, 600, 500, Pen{}}, rule(1000, 800, 1000, 1600)},
         1, "crosses the rule"},
        {"a circle inside its cell", {text(1300, 1000, "有"), EllipseCmd{1160, 900, 600, 500, Pen{}}, rule(1000, 800, 1000, 1600)},
         0, ""},
        {"a one-line question struck twice", {text(1000, 1000, "査定根拠の入力があるか"), rule(900, 1130, 4500, 1130, true),
                                               rule(900, 1180, 4500, 1180, true)},
         1, "struck twice"},
        {"a map drawn over a heading", {text(1000, 1000, "【地形図】"), PictureCmd{900, 800, 5000, 5000, "map.png"}}, 1,
         "covers 「【地形図】」"},
        {"a legend drawn over its map", {PictureCmd{900, 800, 5000, 5000, "map.png"}, text(1000, 1000, "●：事例地")}, 0, ""},
        {"a caption 3 mm from the paper's edge", {text(300, 1000, "表題")}, 1, "from the paper's left edge"},
        {"a frame 4 mm from the foot of A4", {RectCmd{1000, 1000, 5000, 28300, Pen{}, false, 0}}, 1, "bottom edge"},
    };
    for (const auto& c : cases) {
        const auto found = faults(c.cmds);
        EXPECT_EQ(found.size(), c.faults) << c.what << (found.empty() ? "" : ": " + found.front());
        if (c.faults && !found.empty()) EXPECT_NE(found.front().find(c.says), std::string::npos) << c.what << ": " << found.front();
    }
}

// The binding shift of an even duplex page moves the drawing with it: what was 1 cm from the left
// edge is then inside the margin printers leave blank; a scale moves it too.
TEST(LayoutCheck, PrintableMarginOfTheSheetAsPrinted) {
    const std::vector<DrawCmd> page{text(1000, 1000, "表題"), rule(1000, 2000, 20000, 2000)};
    PageSetup plain;
    EXPECT_TRUE(faults(page, plain).empty());
    PageSetup shifted;
    shifted.offsetX = -1100;
    const auto f = faults(page, shifted);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NE(f[0].find("left edge"), std::string::npos) << f[0];
    PageSetup scaled;
    scaled.scalePercent = 105;  // the rule then ends 0.5 mm from the right edge
    const auto g = faults(page, scaled);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NE(g[0].find("right edge"), std::string::npos) << g[0];
}

namespace {

const char* kMarks = R"({
 "format": "merovin-crf", "version": 1, "paper": "A4", "orientation": "portrait",
 "layers": [
  {"name": "レイヤ1",
   "drawing": [
    {"text": "住宅地（優良、標準、混在、農家集落）", "box": [1000, 2000, 10000, 300], "align": "left",
     "font": {"name": "ＭＳ 明朝", "size": 280}},
    {"text": "１住専", "box": [1000, 2600, 940, 350], "align": "center", "font": {"name": "ＭＳ 明朝", "size": 280}}
   ],
   "items": [
    {"name": "Q", "kind": "line", "line": [900, 4150, 6000, 4150], "strike": true, "strikes": [[900, 4480, 6000, 4480]],
     "visible": false}
   ]}
 ]})";

}  // namespace

// An option mark goes around the word whose characters lie in its box, 0.5 pt clear of it and of
// the words beside and below it, and holds that word alone: where no side could pass between the word
// and the punctuation set close beside it, the line opens the room (the word where it stands); a box
// over no word keeps clear of the words around it.
TEST(LayoutCheck, OptionMarksFitTheWordTheyMark) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;  // the box the print gives, as DrawOptionMark computes it from its table
    };
    const Case cases[] = {
        {"a word between commas", 2860, 1900, 3620, 2350},
        {"the word after the bracket, the box's side in it", 2020, 1900, 2780, 2350},
        {"the last word, its bracket close after it and the box deep", 4540, 1900, 5780, 2800},
        {"a box over no word, between two rows", 1000, 2200, 1940, 2700},
        {"the word after a comma, the box's side in the comma's box", 3740, 1900, 4400, 2350},
    };
    for (const auto& c : cases) {
        Page page(parseTemplate(kMarks));
        page.setPen(1, 30, 0);
        page.drawMarkAround(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1);
        page.drawLayer("レイヤ1", 0, 0);
        page.fitMarks();
        EXPECT_EQ(layoutFaults(page.image()), std::vector<std::string>{}) << c.what;
    }
    // A mark around its word and the punctuation beside it takes them in: the check names them.
    {
        Page page(parseTemplate(kMarks));
        page.drawLayer("レイヤ1", 0, 0);
        RectCmd wide{1900, 1950, 1000, 400, Pen{1, 30, 0}, false, 0};
        wide.mark = true;
        wide.askX = 2020, wide.askY = 1900, wide.askW = 760, wide.askH = 450;
        auto image = page.image();
        image.commands.push_back(wide);
        const auto found = layoutFaults(image);
        int takesIn = 0;
        for (const auto& f : found) takesIn += f.find("around 「優良」 takes in") != std::string::npos;
        EXPECT_EQ(takesIn, 2) << (found.empty() ? "" : found.front());  // 「（」 and 「、」
    }
    // A side standing in the character box of the comma before the word, 0.6 pt from its ink
    // (which sits low at the box's left), reads as touching it: the check names it.
    {
        const TextCmd line = text(1000, 2000, "標準、混在", 280);
        const auto placed = layoutText(line);
        ASSERT_EQ(placed.size(), 1u);
        ASSERT_EQ(placed[0].size(), 5u);
        const GlyphBox &comma = placed[0][2], &last = placed[0][4];
        const int pen = 30, left = int(std::ceil(comma.inkX1 + 0.6 * 2540 / 72 + pen / 2.0));
        ASSERT_LT(left + pen / 2, comma.x + comma.w / 2) << "in the half of its box the comma's ink lies in";
        RectCmd inComma{left, 1950, int(last.inkX1) + 40 - left, 400, Pen{1, pen, 0}, false, 0};
        inComma.mark = true;
        inComma.askX = int(placed[0][3].x), inComma.askY = 1900, inComma.askW = 560, inComma.askH = 450;
        EXPECT_EQ(faults({line, inComma}),
                  std::vector<std::string>{"mark (" + std::to_string(left) + ", 1950)-(" + std::to_string(int(last.inkX1) + 40) +
                                           ", 2350) around 「混在」 stands inside the character box of 「、」 of 「標準、混在」 at (1000, 2000)"});
    }
    // Without the fit the same boxes run through the words.
    Page raw(parseTemplate(kMarks));
    raw.setPen(1, 30, 0);
    raw.drawRect(2020, 1900, 760, 450);
    raw.drawLayer("レイヤ1", 0, 0);
    EXPECT_FALSE(layoutFaults(raw.image()).empty());
}

// A strike item strikes every line it names, and a drawn text with depth below its line takes the
// lines it needs there, its first line where one line stands. A drawn value declared beyond its
// place, too long for those lines at its readable width, prints whole on them narrowed across, no
// lower than its floor, which the check accepts of it alone.
TEST(LayoutCheck, StrikesOfEveryLineAndTextsWithDepth) {
    Page page(parseTemplate(kMarks));
    page.itemByName("Q").visible = true;
    const auto lines = page.templ().findItem("Q")->strikes;
    ASSERT_EQ(lines.size(), 1u);
    page.drawLayer("レイヤ1", 0, 0);
    int strikes = 0;
    for (const auto& c : page.commands())
        if (const auto* l = std::get_if<LineCmd>(&c); l && l->strike) ++strikes;
    EXPECT_EQ(strikes, 2);

    Page drawn(parseTemplate(kMarks));
    drawn.setFont(Font{"ＭＳ 明朝", 300, 300});
    drawn.drawTextWithDepth(1000, 8000, 1500, 900, "備考の文章が長い場合");
    const auto& t = std::get<TextCmd>(drawn.commands().back());
    const auto placed = layoutText(t);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0][0].y, 8000, 1);
    EXPECT_LE(placed[1][0].inkY1, 8900);

    const std::string place = "東京都千代田区丸の内一丁目一番地「丸の内一丁目一番一号」";  // 28 characters
    for (bool beyond : {false, true}) {
        SCOPED_TRACE(beyond ? "beyond" : "a value");
        Page row(parseTemplate(kMarks));
        row.setFont(Font{"ＭＳ 明朝", 200, 200});
        row.drawTextWithDepth(1000, 8000, 2000, 400, place, beyond);  // two lines of 11 at 5 pt across
        const auto& p = std::get<TextCmd>(row.commands().back());
        EXPECT_EQ(p.beyond, beyond);
        const auto lines = layoutText(p);
        ASSERT_EQ(lines.size(), 2u);
        std::string printed;
        for (const auto& l : lines) {
            printed += joined(l);
            for (const auto& g : l) EXPECT_GE(g.h, ReadableFloor(200) * 200 - 0.5);
        }
        EXPECT_EQ(printed, place);
        const auto found = layoutFaults(row.image());
        if (beyond) EXPECT_EQ(found, std::vector<std::string>{});
        else EXPECT_FALSE(found.empty());
        for (const auto& f : found) EXPECT_NE(f.find("under the readable 88 %"), std::string::npos) << f;
    }
}

// How narrow a text prints, as the print check reads it: the least share of its natural width a
// character keeps where the engine lays the text out, whether it fits its box (measured without
// laying it out) or is narrowed, wrapped or made smaller; and the values of a page printed below
// the readable floor, by their place, item and text.
TEST(LayoutCheck, HowNarrowATextPrints) {
    auto laidOut = [](const TextCmd& t) {
        double share = 1;
        for (const auto& line : layoutText(t))
            for (const auto& g : line)
                if (g.ch != U' ' && g.ch != U'\u3000' && g.w > 0 && g.natural > 0) share = std::min(share, g.w / g.natural);
        return share;
    };
    TextCmd fits = text(1000, 1000, "標準地番号", 300, 3000);
    TextCmd narrowed = text(1000, 1000, "世田谷区三軒茶屋一丁目１２３４番５", 300, 3000);
    narrowed.beyond = true;
    TextCmd number = text(1000, 1000, "-999,999,999,999", 300, 1200);
    TextCmd half = text(1000, 1000, "ABC 123", 300, 3000);
    half.halfWidth = 120;
    TextCmd wrapped = text(1000, 1000, "所在及び地番の長い文字列が欄に入りきらない", 300, 2000);
    wrapped.h = 900;
    wrapped.wrap = true;
    TextCmd loose = text(1000, 1000, "長い文字列が欄に入りきらない", 300, 1000);
    loose.fit = false;
    for (const TextCmd* t : {&fits, &narrowed, &number, &half, &wrapped, &loose})
        EXPECT_NEAR(narrowestShare(*t), laidOut(*t), 1e-9) << t->text;
    EXPECT_NEAR(narrowestShare(fits), 1.0, 1e-9);
    EXPECT_LT(narrowestShare(narrowed), ValueReadableShare);
    EXPECT_NEAR(narrowestShare(loose), 1.0, 1e-9) << "a text not fitted to its box is not narrowed";

    TextCmd item = narrowed;
    item.item = "所在1";
    const auto found = valuesBelowReadable(PageImage{{}, {fits, item, number}});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].command, 1u);
    EXPECT_EQ(found[0].item, "所在1");
    EXPECT_EQ(found[0].text, narrowed.text);
    EXPECT_NEAR(found[0].share, laidOut(narrowed), 1e-9);
    EXPECT_EQ(found[1].command, 2u);
    EXPECT_EQ(found[1].item, "");

    // The shares a print keeps from page to page: a text alike in place and characters but not in
    // its font or box is measured as itself, on later pages too and after the store was emptied.
    TextCmd raised = narrowed;  // the same hash
    raised.designHeight = 200;
    ReadableShares shares(3);
    for (int pageNo = 0; pageNo < 3; ++pageNo) {
        const PageImage page{{}, {fits, item, number, raised, half, wrapped}};
        const auto again = valuesBelowReadable(page, shares);
        const auto measured = valuesBelowReadable(page);
        ASSERT_EQ(again.size(), measured.size()) << "page " << pageNo;
        for (std::size_t k = 0; k < again.size(); ++k) {
            EXPECT_EQ(again[k].command, measured[k].command);
            EXPECT_EQ(again[k].share, measured[k].share);
        }
        for (const TextCmd* t : {&fits, &narrowed, &raised, &half, &wrapped}) EXPECT_EQ(shares.of(*t), narrowestShare(*t)) << t->text;
    }
    EXPECT_NE(shares.of(raised), shares.of(narrowed));
}

// A caption of the form is never broken so that a character stands alone on a line of its own (a word
// broken across lines reads as two, 「借地権割 / 合」): a caption that fits whole, or one broken where
// the form breaks it, or whose last line is a unit in its brackets, reads cleanly; a value is not the
// form's to break. And a block's edge is one line: a rule that takes up where another ends stands in
// its line, not a little beside it (the right rule of a row 1 mm right of the rows above); rules 2 mm
// or more apart are two edges, a small box drawn round a word is no edge, and a rule beside another
// along its length is another rule.
TEST(LayoutCheck, CaptionsKeepTheirWordsAndBlocksTheirEdges) {
    auto caption = [](int x, int w, const std::string& s, bool isCaption = true) {
        TextCmd t = text(x, 1000, s, 180, w);
        t.h = 700;
        t.caption = isCaption;
        return t;
    };
    auto thin = [](int x1, int y1, int x2, int y2, bool form = true) {
        return LineCmd{x1, y1, x2, y2, Pen{1, 10, 0}, 1, false, false, form};
    };
    auto frame = [](int x, int y, int w, int h, bool form = true) {
        RectCmd r{x, y, w, h, Pen{}, false, 0};
        r.form = form;
        return r;
    };
    struct Case {
        const char* what;
        std::vector<DrawCmd> cmds;
        std::size_t faults;
        const char* says;
    } const cases[] = {
        {"a heading broken before its last character", {caption(1000, 780, "借地権割合")}, 1, "「借地権割 / 合」"},
        {"the heading in a cell it fits", {caption(1000, 1000, "借地権割合")}, 0, ""},
        {"a heading the form breaks itself", {caption(1000, 780, "借地権\n割合")}, 0, ""},
        {"a unit on a line of its own", {caption(1000, 800, "保証金等(月)")}, 0, ""},
        {"a value broken so", {caption(1000, 780, "借地権割合", false)}, 0, ""},
        {"a column's side 1 mm right of the side above it", {thin(5000, 1000, 5000, 2000), thin(5100, 2000, 5100, 3000)}, 1,
         "stands 2.83 pt right of"},
        {"a row's rule 1 mm below the rule it takes up", {thin(1000, 2000, 5000, 2000), thin(5000, 2100, 9000, 2100)}, 1,
         "stands 2.83 pt below"},
        {"the sides in one line", {thin(5000, 1000, 5000, 2000), thin(5000, 2000, 5000, 3000)}, 0, ""},
        {"sides 2 mm apart: a step of the form", {thin(5000, 1000, 5000, 2000), thin(5200, 2000, 5200, 3000)}, 0, ""},
        {"a rule beside another along its length", {thin(5000, 1000, 5000, 3000), thin(5100, 2000, 5100, 4000)}, 0, ""},
        {"a graph's bars a print draws", {thin(1000, 3000, 1173, 3000, false), thin(1173, 2867, 1346, 2867, false)}, 0, ""},
        {"a box round a word under a rule", {thin(1000, 2500, 5000, 2500), frame(5000, 1900, 500, 500)}, 0, ""},
        {"a frame's side under a rule", {thin(19800, 1000, 19800, 2000), frame(1000, 2000, 18900, 3000)}, 1,
         "the edge of their block is not one line"},
    };
    for (const auto& c : cases) {
        const auto found = faults(c.cmds);
        EXPECT_EQ(found.size(), c.faults) << c.what << (found.empty() ? "" : ": " + found.front());
        if (c.faults && !found.empty()) EXPECT_NE(found.front().find(c.says), std::string::npos) << c.what << ": " << found.front();
    }
}
