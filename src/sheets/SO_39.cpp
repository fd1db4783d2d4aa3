/*
 * Builds a two-tab form of typed figures and work descriptions from a table of traits. The
 * constructor passes the traits to SheetPage, lays out the boxes on both tabs and then finishes
 * the window. After that the page's own code runs only when a sentence button is clicked, which
 * opens the sentence library for the text beside it.
 */
#include "sheets/SO_39.h"

#include "masters/commands.h"

namespace sheets {

namespace {

// Shared by the text boxes and the sentence dialog, so both work to the same length.
constexpr int kSo39SentenceLimit = 280;

SheetTraits so39Traits() {
    SheetTraits s;
    s.formName = "SO_39";
    s.caption = "標準的な土地の開発計画の概要";
    s.series = Series::Golf;
    // These ranges have to match the boxes buildLayout creates, ImNumber1 1-15 and ImText1 1-5,
    // and the two tab names its subPage(0) and subPage(1).
    s.numberFirst = 1;
    s.numberLast = 15;
    s.textFirst = 1;
    s.textLast = 5;
    s.memoTexts = {1, 2, 3, 4, 5};
    s.afterLoad = {AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    s.tabs = {"開発区域面積", "概要"};
    s.clipboardTools = false;
    // The average fill is the end of the figures; the water connection leads to the outline's texts.
    s.enterMoves = {{{'N', 13}, {'N', -1}}, {{'N', 15}, {'T', 1}}};
    return s;
}

}  // namespace

SO_39::SO_39() : SheetPage(so39Traits()) {
    buildLayout();
    finishWindow();
}

void SO_39::buildLayout() {
    using forms::stretch;
    forms::Panel& figures = subPage(0);
    forms::Panel& outline = subPage(1);
    figures.setCaption("開発区域面積");
    outline.setCaption("概要");
    // Creates the box before a row takes its address, so every number call has to stand above the
    // rows that show it.
    auto number = [&](int i, const char* format) -> forms::NumberBox& {
        auto& n = ImNumber1.add(i);
        n.setFormat(format);
        n.setParent(&figures);
        return n;
    };
    for (int i : {1, 2}) number(i, "###,###,##0.00");
    for (int i = 3; i <= 6; ++i) number(i, "###,##0.0");
    number(7, "###,##0");
    number(8, "###,##0.00");
    for (int i = 9; i <= 12; ++i) number(i, "##0.0");
    // Metres, though in the short format of the percentages above.
    number(13, "##0.0");
    for (int i : {14, 15}) number(i, "###,##0.0");

    row({"開発区域面積", "約", &ImNumber1[1], "㎡", "うち公共用地面積", "約", &ImNumber1[2], "㎡", stretch()}, &figures);
    row({"開発区域の範囲", "東", &ImNumber1[3], "ｍ", "西", &ImNumber1[4], "ｍ", "南", &ImNumber1[5], "ｍ", "北",
         &ImNumber1[6], "ｍ", stretch()},
        &figures);
    row({"造成画地数", &ImNumber1[7], "画地", "１画地平均面積", &ImNumber1[8], "㎡", stretch()}, &figures);
    row({"造成後の公共用地率", "約", &ImNumber1[9], "％", "内訳　公共減歩率", "約", &ImNumber1[10], "％",
         "既存公共用地率", "約", &ImNumber1[11], "％", stretch()},
        &figures);
    row({"有効宅地化率", &ImNumber1[12], "％", "平均盛土（切土）高", &ImNumber1[13], "ｍ", stretch()}, &figures);
    row({"（電気工事・水道工事の概要）", "引込延長　電気", &ImNumber1[14], "ｍ", "水道", &ImNumber1[15], "ｍ", stretch()},
        &figures);

    const char* headings[] = {"", "（擁壁工事の概要）", "（道路工事の概要）", "（排水工事の概要）",
                              "（公園緑地工事の概要）", "（その他）"};
    // Texts count from 1 and buttons from 0: text 3 goes with button 2. The empty headings[0] only
    // keeps the indices equal.
    for (int i = 1; i <= 5; ++i) {
        auto& t = ImText1.add(i);
        t.setMultiLine(true);
        t.setMaxLength(kSo39SentenceLimit);
        t.setSize(11505, 900);
        t.setParent(&outline);
        auto& b = CSCmdBtn1.add(i - 1);
        b.setCaption("文章メンテナンス");
        b.setParent(&outline);
        row({headings[i], stretch(), &b}, &outline);
        row({&t, stretch()}, &outline);
    }
    // Adds back the 1 taken off when the buttons were made.
    CSCmdBtn1.onClick([this](int i) { openSentences(i + 1); });
}

// Takes the text's index, 1 to 5, which also picks the library: button 2 gives box 3 and
// "BUN_033". Index 0 is a filler without a box.
void SO_39::openSentences(int box) {
    static const char* const keys[] = {"", "BUN_031", "BUN_032", "BUN_033", "BUN_034", "BUN_035"};
    HidePickList();
    masters::showSentencesFor(*this, box, ImText1[box], keys[box], kSo39SentenceLimit);
}

}  // namespace sheets
