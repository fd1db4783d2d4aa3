// What the print screens do to a template's objects: properties of named objects of every kind,
// list items filled line by line, layers switched for print, lines at coordinates, and templates
// found whatever the letter case of their names.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "support/temp_dir.h"

using namespace MduPrint_V7;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Every kind of object, on two layers; the picture object starts empty (the reader names its file).
const char* kObjects = R"({
 "format": "merovin-crf", "version": 1, "paper": "A4", "orientation": "portrait",
 "layers": [
  {"name": "レイヤ1", "items": [
    {"name": "所在", "kind": "text", "box": [1000, 1000, 8000, 600], "font": {"size": 300}},
    {"name": "摘要", "kind": "memo", "box": [1000, 2000, 4000, 2400], "font": {"size": 300}},
    {"name": "Label_税率", "kind": "label", "box": [1000, 5000, 3000, 600], "text": "税率"},
    {"name": "写真", "kind": "picture", "box": [10000, 1000, 4000, 3000]},
    {"name": "区切線", "kind": "line", "line": [1000, 7000, 19000, 7000], "pen": {"width": 20}},
    {"name": "枠", "kind": "rect", "box": [1000, 8000, 6000, 3000]},
    {"name": "丸_有", "kind": "ellipse", "box": [8000, 8000, 700, 500], "visible": false},
    {"name": "丸_無", "kind": "ellipse", "box": [9000, 8000, 700, 500], "visible": false},
    {"name": "項目", "kind": "list", "box": [1000, 12000, 6000, 4000], "lines": 5, "font": {"size": 300}}
  ]},
  {"name": "地図", "visible": false, "items": [
    {"name": "地図注記", "kind": "label", "box": [1000, 20000, 6000, 600], "text": "地図あり"}
  ]}
 ]})";

struct ObjectsFolder {
    TempDir dir;
    ObjectsFolder() {
        core::resetContext();
        core::resetFileSettings();
        ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        fs::create_directories(dir.path() / "Cor_V8");
        std::ofstream(dir.path() / "Cor_V8" / "QvCrd_S1.crf") << kObjects;
    }
    ~ObjectsFolder() { ResetPrintEngine(); }
};

Page openObjects(const std::string& name) {
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath(name), 1, bx, by, 0, 0, true, true, "", 0, 0);
    return page;
}

template <class T>
std::vector<T> drawn(const Page& page) {
    std::vector<T> out;
    for (const auto& c : page->commands())
        if (const auto* t = std::get_if<T>(&c)) out.push_back(*t);
    return out;
}

}  // namespace

TEST(TemplateObjects, TemplateNamesAreFoundWhateverTheirLetterCase) {
    ObjectsFolder f;
    for (const char* name : {"QvCrd_S1.crf", "QvCRD_S1.CRF", "\\qvcrd_s1.Crf"}) {
        Page page = openObjects(name);
        ASSERT_TRUE(page) << name;
        EXPECT_EQ(page->templ().findItem("所在")->name, "所在");
    }
    Page page;
    long bx = 0, by = 0;
    EXPECT_ANY_THROW(OpenTemplatePage(page, TemplatePath("QvCrd_S2.crf"), 1, bx, by, 0, 0, true, true, "", 0, 0));
}

TEST(TemplateObjects, ReadersSetPropertiesOfEveryKindAndUnknownNamesAreErrors) {
    ObjectsFolder f;
    Page page = openObjects("QvCrd_S1.crf");

    // Hidden and shown, by kind: a label, a line and a rectangle leave the page; the list stays.
    CrObjects(page, "Label_税率").Visible(false);
    CrObjects(page, "区切線").Visible(false);
    EXPECT_TRUE(CrObjects(page, "枠").Visible());
    CrObjects(page, "丸_無").Visible(true);  // the circle of the choice the case holds
    EXPECT_FALSE(CrObjects(page, "区切線").Visible());

    // Texts with the readers' size and alignment properties.
    auto loc = CrObjects(page, "所在");
    loc.Alignment(2);
    loc.ZenFontWidth(160);
    loc.HanFontWidth(80);
    loc.Text("東京都千代田区1-1");
    EXPECT_EQ(loc.Alignment(), 2);
    EXPECT_EQ(loc.ZenFontHeight(), 300);  // the height stays when only the width narrows
    auto memo = CrObjects(page, "摘要");
    memo.ZenFontHeight(230);
    memo.LinePitch(230);
    memo.DefaultPitch(false);
    memo.Text("一行目\n二行目\n三行目\n四行目");
    EXPECT_EQ(memo.ZenFontWidth(), 300);
    EXPECT_THROW(loc.Alignment(7), std::invalid_argument);

    // A picture object takes its file from the reader; only pictures do.
    CrObjects(page, "写真").fileName("/tmp/地図.png");
    EXPECT_THROW(CrObjects(page, "所在").fileName("x.png"), report::UnknownItemError);

    // List lines one by one, as many as the item has.
    ASSERT_EQ(ListLineCount(page, "項目"), 5);
    SetListLine(page, "項目", 0, "街路条件");
    SetListLine(page, "項目", 4, "条件格差");
    EXPECT_THROW(SetListLine(page, "項目", 5, "溢れ"), std::out_of_range);
    EXPECT_THROW(SetListLine(page, "所在", 0, "x"), report::UnknownItemError);

    // A name the template lacks is an error for every kind of access.
    EXPECT_THROW(CrObjects(page, "無い項目"), report::UnknownItemError);
    EXPECT_THROW(SetItemText(page, "無い項目", "x"), report::UnknownItemError);
    EXPECT_THROW(ListLineCount(page, "無い項目"), report::UnknownItemError);
    EXPECT_THROW(CrLayers(page, "無いレイヤ"), report::UnknownItemError);

    // The layer switched on for print draws, the other layer its objects as set.
    EXPECT_FALSE(CrLayers(page, "地図").VisibleAtPrint());
    CrLayers(page, "地図").VisibleAtPrint(true);
    SetPen(page, 0, 50, 0);
    DrawLine(page, 500, 500, 20000, 500);
    DrawLayer(page, "レイヤ1", 0, 0, 0);
    DrawLayer(page, "地図", 0, 0, 0);

    const auto texts = drawn<report::TextCmd>(page);
    auto find = [&](const std::string& t) -> const report::TextCmd* {
        for (const auto& c : texts)
            if (c.text == t) return &c;
        return nullptr;
    };
    EXPECT_EQ(find("税率"), nullptr);
    ASSERT_NE(find("地図あり"), nullptr);
    const auto* l = find("東京都千代田区1-1");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->font.width, 160);
    EXPECT_EQ(l->halfWidth, 80);
    EXPECT_EQ(l->align, report::Align::Center);
    const auto* m = find("一行目\n二行目\n三行目\n四行目");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->font.height, 230);
    EXPECT_EQ(m->pitch, 230);
    // List lines land in their own rows: line i at the item's top + i * (height / lines).
    const auto* first = find("街路条件");
    const auto* last = find("条件格差");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->y, 12000);
    EXPECT_EQ(last->y, 12000 + 4 * 800);
    EXPECT_EQ(last->h, 800);

    const auto lines = drawn<report::LineCmd>(page);
    ASSERT_EQ(lines.size(), 1u);  // the drawn line; the hidden template line is not printed
    EXPECT_EQ(lines[0].x2, 20000);
    EXPECT_EQ(lines[0].pen.width, 50);
    EXPECT_EQ(drawn<report::RectCmd>(page).size(), 1u);
    const auto circles = drawn<report::EllipseCmd>(page);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].x, 9000);
    const auto pics = drawn<report::PictureCmd>(page);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].file, "/tmp/地図.png");
}

// A wider line pitch spreads the memo's lines further apart (its first ink higher, its last lower in
// the middle-aligned box); a narrowed glyph width makes the same text end sooner.
TEST(TemplateObjects, PitchAndGlyphWidthChangeWhatIsPrinted) {
    ObjectsFolder f;
    // First and last rows with ink, and the rightmost ink column, in a pixel box.
    struct Ink { int top = -1, bottom = -1, right = -1; };
    auto ink = [](const QImage& img, int x0, int x1, int y0, int y1) {
        Ink k;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (k.top < 0) k.top = y;
                    k.bottom = y;
                    k.right = std::max(k.right, x);
                }
        return k;
    };
    const double dpi = 254;  // 10 px per mm
    Ink memoDefault, memoPitched, textFull, textNarrow;
    for (bool changed : {false, true}) {
        Page page = openObjects("QvCrd_S1.crf");
        auto memo = CrObjects(page, "摘要");
        memo.Text("一行目\n二行目\n三行目\n四行目\n五行目");
        CrObjects(page, "所在").Text("東京都千代田区");
        if (changed) {
            memo.LinePitch(460);
            memo.DefaultPitch(false);
            CrObjects(page, "所在").ZenFontWidth(150);
        }
        DrawLayer(page, "レイヤ1", 0, 0, 0);
        const QImage img = report::renderPageImage(page->image(), dpi);
        (changed ? memoPitched : memoDefault) = ink(img, 100, 500, 200, 440);
        (changed ? textNarrow : textFull) = ink(img, 100, 900, 100, 160);
    }
    ASSERT_GE(memoDefault.top, 0);
    ASSERT_GE(memoPitched.top, 0);
    EXPECT_LT(memoPitched.top, memoDefault.top - 10);
    EXPECT_GT(memoPitched.bottom, memoDefault.bottom + 10);
    ASSERT_GT(textFull.right, 100);
    EXPECT_LT(textNarrow.right - 100, (textFull.right - 100) * 0.6);
}
