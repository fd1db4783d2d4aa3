// The golf-course published-price card sheet (AG-2): every option word of the template under the mark
// the sheet draws for its value, in both columns; the column and strike line by the card's kind; the
// point number; the station's narrow font; the environment's 規模 only when there is one; two cards on
// a report printer's page, each keeping its own list texts; a missing card; and the card's カード印刷.
#include "print_cases/sheet_fixture.h"

#include "cases/published_cases.h"
#include "cases/published_ui/published_card_screen.h"
#include "cases/published_ui/published_cards.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "platform/forms/grid.h"
#include "print/checks/page_checks.h"
#include "output/frm_msg_list.h"
#include "support_print/layout_guard.h"
#include "support/check_list.h"

namespace {

using namespace sheet_test;

using CardValues = std::vector<std::pair<int, dao::Variant>>;

// Cards go into a database file of the test's own, and the sheet is then printed from it. Two
// routes lead to the results: in preview mode the finished pages collect in `pages`, which the
// base fixture supplies, while in PDF mode the test reads the glyphs back from the written file.
class GolfPublishedSheet : public SheetTest {
protected:
    std::string k04() { return inFile("SO_K04.MDB"); }
    // Stores one card: a row in 主テーブル for its head and one row per entry of `values`. The first
    // call creates the database file, so a test that never adds a card has no file at all. Name
    // and number together identify a card, which is why the tests count up a suffix in the name.
    void addCard(const std::string& name, double number, int kind, const CardValues& values = {},
                 const std::string& pointName = "", double code = 0, double serial = 0) {
        if (!fs::exists(k04())) Sou_jirei::CreateK04Database(k04());
        auto db = dao::Database::open(k04());
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２) VALUES (?, ?, ?, ?, ?, ?)",
                   {name, number, kind, pointName, code, serial});
        // The type of the variant picks the table, so one item number can stand twice in a card:
        // {22, 200.0} goes to 実数テーブル and {22, "ＡＢＣＤＥＦＧ"} to 文字テーブル, and neither replaces the
        // other.
        for (const auto& [n, v] : values)
            db.execute(std::string("INSERT INTO ") + (v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, ?, ?, ?, ?)",
                       {name, number, std::string("SO_K04_1"), n, v});
    }
    // From the card print dialog: the sheet's own page, to the preview (mode 1) or the PDF (mode 2).
    void printAlone(const std::string& name, double number, int mode = 1) {
        forms::Form dialog("SOU_JireiPrn");
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        // The null page makes the sheet open a page of its own. The print job stays open
        // afterwards, so several calls in a row gather their pages in one job until endJob closes
        // it.
        SO_JRI_PRN::PrintAG2(&dialog, nullptr, name, number, "", 0, mode, 0, true, 0);
    }
    void endJob(int mode = 1) {
        // The check matters for a missing card, where nothing was printed and there may be no job
        // to end.
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(mode, 1, mode == 2 ? 1 : 0);
    }
    // The mark around a word centred on x. With w 0 it is a 400 by 400 square around the point;
    // otherwise it is w + 200 wide and reaches from y - 200 to y + 250. For やや at (6800, 17700)
    // with w 700 that gives x 6350, y 17500, width 900 and height 450.
    static report::RectCmd markRect(long x, long y, long w) {
        return w ? report::RectCmd{int(x - w / 2 - 100), int(y - 200), int(w + 200), 450}
                 : report::RectCmd{int(x - 200), int(y - 200), 400, 400};
    }
    // Finds the first text command with exactly this text and x; a negative y leaves the height
    // unchecked. The result points into the page's own command list, so the page image has to
    // outlive it, and nullptr means that no such text was drawn.
    static const report::TextCmd* textAt(const report::PageImage& p, const std::string& s, int x, int y = -1) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->text == s && t->x == x && (y < 0 || t->y == y)) return t;
        return nullptr;
    }
};

// A value of the card, the template word its mark must enclose and the mark (left column; w 0: the
// small square).
struct GolfWord {
    // The item number in 文字テーブル under which the value is stored.
    int n;
    const char* value;
    // What the template shows at the mark, which can differ from the stored value: 林道 is marked at
    // 他, and 未線引 at 非線引.
    const char* word;
    // The centre in the left column; the right column lies 10000 further on, so 国 at 6150 becomes
    // 16150.
    long x, y, w;
};

// Several values share one place because the sheet rewrites the list there: 準都計 takes the place of
// 都計外 at 10265, and 都, 道, 府 and 区 that of 県 at 7250. A value that draws two marks has a row for
// each, as やや不整形 does for やや and 不整形地. The blanks around " 袋地等 " are deliberate: the sheet has to
// recognise the value in spite of them.
const std::vector<GolfWord> kAG2Words = {
    {15, "有", "有", 7250, 3800, 0}, {15, "無", "無", 9150, 3800, 0},
    {16, "国道", "国", 6150, 4200, 0}, {16, "都道府県道", "県", 7250, 4200, 0}, {16, "都道", "都", 7250, 4200, 0},
    {16, "道道", "道", 7250, 4200, 0}, {16, "府道", "府", 7250, 4200, 0}, {16, "区道", "区", 7250, 4200, 0},
    {16, "市道", "市", 8350, 4200, 0}, {16, "町道", "町", 8350, 4200, 0}, {16, "村道", "村", 8350, 4200, 0},
    {16, "私道", "私", 9450, 4200, 0}, {16, "林道", "他", 10600, 4200, 0},
    {18, "良", "良", 6700, 4600, 0}, {18, "普通", "普通", 8550, 4600, 600}, {18, "劣", "劣", 10350, 4600, 0},
    {35, "有", "上", 6600, 8750, 0}, {36, "有", "下", 8100, 8750, 0}, {37, "有", "ガス", 9700, 8750, 600},
    {38, "有", "有", 6150, 9150, 0}, {38, "無", "無", 11350, 9150, 0},
    {46, "市街化", "市", 6215, 11800, 0}, {46, "調整", "調", 7115, 11800, 0}, {46, "非線引", "非線引", 8465, 11800, 1200},
    {46, "未線引", "非線引", 8465, 11800, 1200}, {46, "都計外", "都計外", 10265, 11800, 1200},
    {46, "準都計", "準都計", 10265, 11800, 1200},
    {47, "１住専", "１住専", 6600, 12200, 1000}, {47, "２住専", "２住専", 7950, 12200, 1000}, {47, "住居", "住居", 9300, 12200, 700},
    {47, "近商", "近商", 6600, 12600, 700}, {47, "商業", "商業", 7950, 12600, 700}, {47, "準工業", "準工業", 9300, 12600, 1000},
    {47, "工業", "工業", 10650, 12600, 700}, {47, "１低専", "１低専", 6600, 13000, 1000},
    {47, "２低専", "２低専", 7950, 13000, 1000}, {47, "１中専", "１中専", 9300, 13000, 1000},
    {47, "２中専", "２中専", 6600, 13400, 1000}, {47, "１住居", "１住居", 7950, 13400, 1000},
    {47, "２住居", "２住居", 9300, 13400, 1000}, {47, "準住居", "準住居", 6600, 13800, 1000},
    {47, "指定無", "指定無", 7950, 13800, 1000}, {47, "田園住", "田園住", 9300, 13800, 1000},
    {48, "防火", "防火", 7200, 15000, 700}, {48, "準防火", "準防火", 8900, 15000, 1000}, {48, "無", "無", 10550, 15000, 0},
    {53, "整形地", "整形地", 6605, 17300, 1100}, {53, "三角地", "三角地", 8945, 17300, 1100},
    {53, " 袋地等 ", "袋地等", 8945, 17300, 1100}, {53, "やや不整形", "やや", 6800, 17700, 700},
    {53, "やや不整形", "不整形地", 10000, 17700, 1200}, {53, "相当不整形", "相当", 8300, 17700, 700},
    {53, "不整形", "不整形地", 10000, 17700, 1200},
    {54, "中間画地", "中間", 6440, 18100, 700}, {54, "角地", "角地", 7700, 18100, 800},
    {54, "準角地", "準角地", 7800, 18100, 1000}, {54, "無道路地", "無道路地", 10230, 18100, 1800},
};

// Separators between the words of a list may fall inside a mark. The empty string stands for a
// neighbour that was not there, since a Glyph nobody filled in has no character.
bool golfPunctuation(const std::string& ch) {
    return ch.empty() || ch == "、" || ch == "・" || ch == "（" || ch == "）" || ch == "\u3000" || ch == " ";
}

// Each value printed as a card of its own in each column: the sheet draws its mark where the table
// says, and the word the template prints (after the sheet's list rewrite) lies inside it, clear of its
// neighbours.
TEST_F(GolfPublishedSheet, EveryOptionWordLiesUnderTheMarkOfItsValueInBothColumns) {
    std::vector<report::PageImage> drawn;
    // The marks are checked on the page image and the words in the PDF, so the test needs both.
    // The observer collects the images while the PDF is being written, in the order in which the
    // cards print.
    SO_JRI_PRN::SetSheetPageObserver([&](report::Page& p) { drawn.push_back(p.image()); });
    const std::string pdf = pdfPath("marks-AG-2");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    int n = 0;
    for (int kind : {1, 2})
        for (const auto& r : kAG2Words) {
            // W0, W1 and so on: a fresh name for each card keeps the lookup from finding an
            // earlier one, as all of them have the number 1.
            const std::string name = "W" + std::to_string(n++);
            CardValues values;
            if (*r.value) values.push_back({r.n, std::string(r.value)});
            addCard(name, 1, kind, values);
            printAlone(name, 1, 2);
        }
    // The job ends once, after the last card, so that all the pages land in one PDF in loop order:
    // the left column's cards first, then the right column's.
    endJob(2);
    // The observer holds a reference to the local `drawn`, so it has to go before the test
    // returns. It is removed ahead of the first ASSERT, because a failed ASSERT leaves the
    // function at once and would leave the reference dangling.
    SO_JRI_PRN::SetSheetPageObserver(nullptr);
    // One page per card, 2 × 57 = 114. The loop below indexes `drawn` by position and relies on
    // this count.
    ASSERT_EQ(drawn.size(), 2 * kAG2Words.size());
    const auto glyphs = pdfGlyphs(pdf);
    // Slack for the glyph boxes, which may stick out of the mark by this much on each side.
    const double tol = 30;
    // Serves both counts: the image is taken at the old value, from 0, and the increment then
    // gives the PDF page, which counts from 1. The loops must run in the same order as the
    // printing loops above.
    int pageNo = 0;
    for (int kind : {1, 2})
        for (const auto& r : kAG2Words) {
            const auto& image = drawn[std::size_t(pageNo++)];
            const long x = r.x + (kind == 2 ? 10000 : 0);
            const auto m = markRect(x, r.y, r.w);
            EXPECT_TRUE(hasRect(image, m.x, m.y, m.x + m.w, m.y + m.h)) << r.value << " in column " << kind;
            // Besides its own: the second mark of an irregular shape (an empty road kind marks nothing).
            const std::string v = r.value;
            // やや不整形 marks やや and 不整形地, so two rectangles are right there, while plain 不整形 draws
            // one. Counting them also catches a mark drawn at a wrong place in addition to the
            // right one.
            const std::size_t marks = 1 + (v == "やや不整形" || v == "相当不整形" ? 1 : 0);
            EXPECT_EQ(rects(image).size(), marks) << r.value << " in column " << kind;
            Glyph before, after;
            // The point searched is y + 25, the middle of a wide mark's height from y - 200 to y +
            // 250. The glyphs on either side of the word come back in `before` and `after`.
            const auto word = findWord(glyphs, pageNo, r.word, double(x), double(r.y + 25), &before, &after);
            ASSERT_FALSE(word.empty()) << r.word << " not printed on page " << pageNo;
            const double wx0 = word.front().x0, wx1 = word.back().x1, wy0 = word.front().y0, wy1 = word.front().y1;
            EXPECT_TRUE(wx0 >= m.x - tol && wx1 <= m.x + m.w + tol && wy0 >= m.y - tol && wy1 <= m.y + m.h + tol)
                << r.value << " (column " << kind << "): " << r.word << " [" << wx0 << ", " << wy0 << ", " << wx1 << ", "
                << wy1 << "] is not inside its mark [" << m.x << ", " << m.y << ", " << m.x + m.w << ", " << m.y + m.h << "]";
            for (const Glyph* g : {&before, &after}) {
                // A glyph whose top is more than 100 away belongs to another printed line and is
                // no neighbour in the list.
                if (golfPunctuation(g->ch) || std::abs(g->y0 - wy0) > 100) continue;
                // The neighbour is judged by its centre, so a glyph whose edge merely touches the
                // mark still passes.
                const double gx = (g->x0 + g->x1) / 2;
                EXPECT_FALSE(gx > m.x && gx < m.x + m.w) << "the neighbour " << g->ch << " of " << r.word << " lies inside its mark";
            }
        }
    // Read after cards of both kinds have printed, so that the set can hold the list items of
    // either column.
    const auto& items = SO_JRI_PRN::SheetItemsWritten("AG-2");
    for (const char* item : {"Label25", "Label83", "Label28", "Label86", "Label52", "Label110", "Label54", "Label112",
                             "lblYotoDenen", "lblYotoDenen1"})
        EXPECT_TRUE(items.count(item)) << item;
}

// 工専 is no word of this sheet; the frontage digit goes into the list's parentheses of its column.
TEST_F(GolfPublishedSheet, NoMarkForIndustrialOnlyZoningAndTheFrontageDigitInItsParentheses) {
    std::vector<report::PageImage> drawn;
    SO_JRI_PRN::SetSheetPageObserver([&](report::Page& p) { drawn.push_back(p.image()); });
    const std::string pdf = pdfPath("digits-AG-2");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    // This card becomes page 1 of the PDF; the frontage cards follow on pages 2 to 9.
    addCard("Z", 1, 1, {{47, std::string("工専")}});
    printAlone("Z", 1, 2);
    const char* ways[] = {"一方路地", "二方路地", "三方路地", "四方路地"};
    int n = 0;
    for (int kind : {1, 2})
        for (const char* way : ways) {
            const std::string name = "D" + std::to_string(n++);
            addCard(name, 1, kind, {{54, std::string(way)}});
            printAlone(name, 1, 2);
        }
    endJob(2);
    SO_JRI_PRN::SetSheetPageObserver(nullptr);
    // One card with 工専 and four frontages in each of the two columns: 1 + 2 × 4 = 9.
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(rects(drawn[0]).size(), 0u);  // an empty road kind marks nothing
    const auto glyphs = pdfGlyphs(pdf);
    const char* digits[] = {"一", "二", "三", "四"};
    // Pages 2 to 5 are the left column and 6 to 9 the right. (page - 2) % 4 recovers the frontage:
    // page 7 gives 1, which is 二 in the right column.
    for (int page = 2; page <= 9; ++page) {
        const long dx = page > 5 ? 10000 : 0;
        const auto digit = findWord(glyphs, page, digits[(page - 2) % 4], double(9100 + dx), 18125);
        const auto open = findWord(glyphs, page, "（", double(8700 + dx), 18125);
        const auto close = findWord(glyphs, page, "）", double(9400 + dx), 18125);
        ASSERT_FALSE(digit.empty() || open.empty() || close.empty()) << page;
        // The digit is measured against the middle of each parenthesis, not its edge, so the boxes
        // may overlap by up to half a parenthesis. The tops may differ by 60, which holds the
        // digit to the line of the list.
        EXPECT_GT(digit.front().x0, (open.front().x0 + open.front().x1) / 2) << page;
        EXPECT_LT(digit.front().x1, (close.front().x0 + close.front().x1) / 2) << page;
        EXPECT_NEAR(digit.front().y0, open.front().y0, 60) << page;
    }
}

TEST_F(GolfPublishedSheet, TheDialogPrintsTheCardInItsKindsColumnAndStrikesTheOther) {
    const std::string station24 = "ＡＢＣＤＥＦＧ線 ＨＩ駅 ";  // 16 + 1 + 6 + 1 = 24 bytes
    // Numbers and texts use the same item numbers here, such as 200.0 and a station line both
    // under 22. The zeros test what is left blank, and the items filled with 印刷しない must not turn
    // up on the page at all.
    const CardValues values = {{13, 6.0}, {17, 2.0}, {21, 0.0}, {22, 200.0}, {23, 180.0}, {20, 0.0}, {25, 1500.0},
                               {22, std::string("ＡＢＣＤＥＦＧ")}, {23, std::string("ＨＩ")}, {24, std::string("m")},
                               {12, std::string("環境１")}, {1, std::string("環境２")}, {0, std::string("印刷しない")},
                               {50, std::string("行政１")}, {51, std::string("印刷しない")}, {52, std::string("印刷しない")}};
    struct Row {
        int kind;
        long dx;
        bool strikeLeft, strikeRight;
    };
    // Kind 1 fills the left column and strikes the right, and kind 2 does the reverse. Kind 0
    // fills the left column as kind 1 does but strikes neither.
    const Row rows[] = {{1, 0, false, true}, {2, 10000, true, false}, {0, 0, false, false}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "K" + std::to_string(n++);
        addCard(name, 1, r.kind, values, "北-", 5, 3);
        // The pages of the previous kind are dropped, so that the count of one below speaks for
        // this card alone.
        pages.clear();
        printAlone(name, 1);
        endJob();
        ASSERT_EQ(pages.size(), 1u) << r.kind;
        const auto& p = pages[0];
        // The strike runs from the column's lower left corner to its upper right, from (2000,
        // 19300) to (12000, 2200) on the left; the right column's line is the same one moved by
        // 10000.
        EXPECT_EQ(hasLine(p, 2000, 19300, 12000, 2200), r.strikeLeft) << r.kind;
        EXPECT_EQ(hasLine(p, 12000, 19300, 22000, 2200), r.strikeRight) << r.kind;
        // The same code 5 gets (県) in front of it on a kind 2 card and stays bare on the others.
        EXPECT_NE(textAt(p, r.kind == 2 ? "北-(県) 5 － 3" : "北- 5 － 3", int(3100 + r.dx)), nullptr) << r.kind;
        EXPECT_FALSE(hasRect(p, int(10600 + r.dx - 200), 4000, int(10600 + r.dx + 200), 4400)) << r.kind;  // no 他: no road kind
        const auto* station = textAt(p, station24, int(6000 + r.dx));
        ASSERT_NE(station, nullptr) << r.kind;
        const auto* other = textAt(p, "環境１", int(6000 + r.dx));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(station->font.width, other->font.width);  // 24 bytes: the page font
        EXPECT_NE(text(p, "6.0"), nullptr);
        EXPECT_NE(text(p, "2"), nullptr);  // "0.#" drops the point
        EXPECT_NE(text(p, "1,500"), nullptr);
        EXPECT_NE(textAt(p, "環境２", int(6000 + r.dx)), nullptr);
        EXPECT_NE(textAt(p, "行政１", int(6000 + r.dx)), nullptr);
        EXPECT_EQ(text(p, "印刷しない"), nullptr);  // 文字 0, 51 and 52 are not on this sheet
        EXPECT_EQ(text(p, "0"), nullptr);          // 建蔽率 0 prints nothing
        EXPECT_EQ(text(p, "0.00"), nullptr);       // nor 規模 0, and no unit for it
        // The unit would stand at 11400 in the left column, at the height 10250. Position is part
        // of the check because only the unit of this field has to be absent.
        EXPECT_EQ(textAt(p, "㎡", int(11400 + r.dx), 10250), nullptr);
    }
    // A station of 25 bytes narrows; a 規模 prints with its unit after it.
    addCard("L", 1, 2, {{22, std::string("ＡＢＣＤＥＦＧ")}, {23, std::string("ＨＩ1")}, {20, 123456.5}});
    pages.clear();
    printAlone("L", 1);
    endJob();
    ASSERT_EQ(pages.size(), 1u);
    // One half-width digit more than `station24` makes 16 + 1 + 7 + 1 = 25 bytes, and from there
    // the text is drawn with a font width of 200.
    const auto* narrow = textAt(pages[0], "ＡＢＣＤＥＦＧ線 ＨＩ1駅 ", 16000);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->font.width, 200);
    const auto* area = text(pages[0], "123,456.50");
    ASSERT_NE(area, nullptr);
    // The number is aligned to the right: its end is fixed at 21300 whatever its length, and the
    // unit follows 100 further on.
    EXPECT_EQ(area->x + area->w, 21300);
    EXPECT_NE(textAt(pages[0], "㎡", 21400, 10250), nullptr);
}

TEST_F(GolfPublishedSheet, PointNumberTexts) {
    struct Row {
        int kind;
        const char* name;
        double code, serial;
        const char* expected;
    };
    // The text is the name, a blank, the code, then " － " and the serial. A code of 0 leaves its
    // place empty but keeps both blanks, hence "中央-  － 3"; a serial of 0 drops the dash with it.
    // On a kind 2 card the code 13 is replaced by (林), while 5 keeps its number behind (県).
    const Row rows[] = {
        {2, "北-", 5, 3, "北-(県) 5 － 3"},
        {2, "北-", 13, 4, "北- (林) － 4"},
        {1, "中央-", 0, 3, "中央-  － 3"},
        {1, "中央-", 5, 0, "中央- 5"},
        {0, "", 0, 7, "  － 7"},
    };
    int n = 0;
    for (const Row& r : rows) {
        const std::string key = "P" + std::to_string(n++);
        addCard(key, 1, r.kind, {}, r.name, r.code, r.serial);
        pages.clear();
        printAlone(key, 1);
        endJob();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(textAt(pages[0], r.expected, r.kind == 2 ? 13100 : 3100), nullptr) << r.expected;
    }
}

// The report printer's page: the 公示地 card, then the 基準地 card; each keeps the area and shape
// words under its own marks. With the 基準地 card missing the caller strikes its column and the
// sheet lists it.
TEST_F(GolfPublishedSheet, TwoCardsOnTheReportPrintersPageAndAMissingOne) {
    // The two cards choose different words for the same lists, 準都計 against 都計外 and 袋地等 against
    // 三角地. If one card's rewrite reached the other's column, a word would go missing below.
    addCard("A", 1, 1, {{46, std::string("準都計")}, {53, std::string("袋地等")}, {54, std::string("無道路地")}}, "中央-", 5);
    addCard("B", 1, 2, {{46, std::string("都計外")}, {53, std::string("三角地")}, {54, std::string("角地")}}, "北-", 5);
    // Starts the list of messages afresh, so that the single row counted at the end comes from
    // this test.
    SO_KEISAN::StartCheckRun();
    const std::string pdf = pdfPath("ag2-two-cards");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    forms::Form printer("PRN_AG_2");
    std::vector<report::PageImage> drawn;
    // Plays the part of the report printer: it opens the template page, prints both cards on it
    // and ends the page itself. The template layer is drawn after the cards, because they first
    // have to put their own words into the lists.
    auto reportPage = [&](const char* second, bool strikeRight) {
        std::unique_ptr<report::Page> page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("AG-2.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
        if (strikeRight) MduPrint_V7::DrawLine(page, 12000, 19300, 22000, 2200);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAG2(&printer, &page, "A", 1, "ゴルフ-1", 0, 2, 0, true, 0);
        SO_JRI_PRN::PrintAG2(&printer, &page, second, 1, "ゴルフ-1", 0, 2, 0, true, 0);
        // Inside the lambda a failed ASSERT leaves only the lambda. The test goes on, and the
        // missing image then shows in the count of `drawn`.
        ASSERT_TRUE(page);
        drawn.push_back(page->image());
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
    };
    reportPage("B", false);
    reportPage("Z", true);
    // Both report pages belong to the same job and become pages 1 and 2 of one PDF.
    MduPrint_V7::EndPrintJob(2, 1, 1);
    EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 0);  // the caller's page: the sheet ends none
    ASSERT_EQ(drawn.size(), 2u);
    // The sheet strikes nothing on a page it was given.
    EXPECT_FALSE(hasLine(drawn[0], 2000, 19300, 12000, 2200));
    EXPECT_FALSE(hasLine(drawn[0], 12000, 19300, 22000, 2200));
    const auto glyphs = pdfGlyphs(pdf);
    struct Want {
        int page;
        const char* word;
        long x, y;
    };
    // On page 2 no card fills the right column, so its lists must still read 都計外 and 三角地 although
    // the left card has rewritten its own to 準都計 and 袋地等.
    for (const Want& w : {Want{1, "準都計", 10265, 11800}, Want{1, "袋地等", 8945, 17300}, Want{1, "無道路地", 10230, 18100},
                          Want{1, "都計外", 20265, 11800}, Want{1, "三角地", 18945, 17300}, Want{1, "角地", 17700, 18100},
                          Want{2, "準都計", 10265, 11800}, Want{2, "袋地等", 8945, 17300}, Want{2, "都計外", 20265, 11800},
                          Want{2, "三角地", 18945, 17300}}) {
        const auto found = findWord(glyphs, w.page, w.word, double(w.x), double(w.y + 25));
        ASSERT_FALSE(found.empty()) << w.word;
        EXPECT_NEAR((found.front().x0 + found.back().x1) / 2, w.x, 200) << w.page << " " << w.word;
        EXPECT_NEAR(found.front().y0, w.y - 150, 200) << w.page << " " << w.word;
    }
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1),
              "[ゴルフ-1] で採用している、Z－1の事例が、公基カードの中に存在しません。確認をしてください！");
}

TEST_F(GolfPublishedSheet, AMissingCardFromTheDialogIsListedAndPrintsNoPage) {
    // Creates the database, so that the lookups below fail for want of the card and not of the
    // file.
    addCard("A", 1, 1);
    SO_KEISAN::StartCheckRun();
    pages.clear();
    // The blanks around the name are trimmed: the message speaks of Z－3. Its brackets are empty
    // because printAlone passes an empty place name.
    printAlone(" Z ", 3);
    // An empty name with number 0 means that no card was chosen, which is no error: it adds no
    // second row.
    printAlone("", 0);
    endJob();
    EXPECT_TRUE(pages.empty());
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1), "[] で採用している、Z－3の事例が、公基カードの中に存在しません。確認をしてください！");
}

TEST_F(GolfPublishedSheet, TheGolfCardPrintsItsCardFromCardPrint) {
    EXPECT_TRUE(SOU_JireiPrn::Available("SO_K04_1"));
    addCard("A", 1, 1, {{16, std::string("国道")}}, "中央-", 5);
    cases::published::OpenPublishedCard(4, nullptr, "A", 1);
    auto& card = cases::published::publishedCard(4);
    ASSERT_EQ(card.ImT1[0].text(), "A");
    testsupport::CheckList checks;
    // The expectations inside the handler run only if the dialog opens; without this flag a dialog
    // that never came up would go unnoticed.
    bool shown = false;
    // The handler has to be in place before the tool bar command runs, since the dialog is
    // answered from within that call. In the same way the answer to the check list is prepared
    // before the preview button is clicked.
    ui.onModal("SOU_JireiPrn", [&](forms::Form& f) {
        auto& d = static_cast<print::SOU_JireiPrn&>(f);
        shown = true;
        EXPECT_EQ(d.CardPanelNumber, 11);
        EXPECT_FALSE(d.Frame2.visible());  // no image quality for these sheets
        testsupport::answerCheckList(ui, checks, d.name());  // the sparse card's unchosen choices, gone on from
        d.CSCmdBtn1[2].click();            // プレビュー
    });
    card.SSActiveToolBars1.run("ID_カード印刷");
    EXPECT_TRUE(shown);
    EXPECT_EQ(checks.shown, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasLine(pages[0], 12000, 19300, 22000, 2200));  // a 公示地: the right column struck
    EXPECT_TRUE(hasRect(pages[0], 6150 - 200, 4000, 6150 + 200, 4400));  // 国道
    if (card.isLoaded()) card.Unload();
}

// Two full cards, every text at the card screen's longest, print clear of the words the form prints.
TEST_F(GolfPublishedSheet, ValuesOfTwoFullCardsStayClearOfTheFormsWords) {
    CardValues v;
    const std::pair<int, int> texts[] = {{1, 30}, {12, 30}, {19, 30}, {20, 30}, {28, 30}, {30, 30}, {32, 30}, {33, 30},
                                         {34, 30}, {40, 30}, {50, 30}, {56, 30}, {57, 30}, {41, 10}, {42, 10}};
    for (const auto& [n, bytes] : texts) {
        std::string t = "値" + std::to_string(n);
        while (int(t.size()) - 1 < bytes - 2) t += "ー";  // "値" is 3 bytes in UTF-8, 2 in Shift-JIS
        v.push_back({n, t});
    }
    for (const auto& [n, t] : std::vector<std::pair<int, const char*>>{
             {22, "ＪＲ東日本中央"}, {23, "東京都庁前"}, {24, "ｍ"}, {29, "ｍ"}, {31, "ｍ"}, {21, "ｍ"}, {15, "有"},
             {16, "市道"}, {18, "普通"}, {35, "有"}, {36, "有"}, {37, "有"}, {38, "無"}, {46, "準都計"}, {47, "田園住"},
             {48, "準防火"}, {53, "やや不整形"}, {54, "二方路地"}})
        v.push_back({n, std::string(t)});
    for (const auto& [n, x] : std::vector<std::pair<int, double>>{
             {13, 999.9}, {17, 99999.9}, {18, 99999.9}, {19, 99999.9}, {35, 99999.9}, {20, 99999999.99}, {21, 999},
             {22, 9999}, {23, 9999}, {25, 99999999}, {26, 9999.9}, {27, 9999.9}})
        v.push_back({n, x});
    // B is of kind 2 with the code 5, so its point number carries (県) as well, on top of the long
    // name and a serial of three digits.
    addCard("A", 1, 1, v, "ゴルフ場の名前", 13, 999);
    addCard("B", 1, 2, v, "ゴルフ場の名前", 5, 999);
    // The same template is printed twice, once with the cards and once bare. Comparing the words
    // of the two files tells the printed values from the form's own words.
    const std::string filled = pdfPath("full-AG-2"), blank = pdfPath("empty-AG-2");
    MduPrint_V7::printGlobals().PdfOutputPath = filled;
    std::unique_ptr<report::Page> page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("AG-2.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
    forms::Form printer("PRN_AG_2");
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAG2(&printer, &page, "A", 1, "ゴルフ-12", 0, 2, 0, true, 0);
    SO_JRI_PRN::PrintAG2(&printer, &page, "B", 1, "ゴルフ-12", 0, 2, 0, true, 0);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, 2);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    // The path may change only now that the first job has ended; the bare form then goes into a
    // file of its own.
    MduPrint_V7::printGlobals().PdfOutputPath = blank;
    auto empty = form_kit::openPdfPage("AG-2.crf");
    MduPrint_V7::DrawLayer(empty, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(empty, 2);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const auto form = form_kit::pdfWords(blank), all = form_kit::pdfWords(filled);
    // A word counts as the form's if its text is part of a form word's text and it lies within
    // that word, give or take 5 units. Containment allows for a form word that comes back in
    // pieces from the filled page.
    auto same = [](const form_kit::Word& a, const form_kit::Word& b) {
        return b.text.find(a.text) != std::string::npos && a.x0 > b.x0 - 5 && a.x1 < b.x1 + 5 && std::abs(a.y0 - b.y0) < 5;
    };
    int values = 0;
    for (const auto& w : all) {
        bool printedByForm = false;
        // A word in a list word's very place is the list the sheet rewrote.
        for (const auto& f : form)
            printedByForm = printedByForm || same(w, f) || (std::abs(w.x0 - f.x0) < 5 && std::abs(w.y0 - f.y0) < 5);
        if (printedByForm) continue;
        ++values;
        // The start of the word decides its column: a value starting left of 12000 must end before
        // 12000, and one in the right column before 22000.
        EXPECT_LT(w.x1, w.x0 < 12000 ? 12000 : 22000) << w.text << " runs out of its column";
        for (const auto& f : form) {
            // The boxes must cut into each other by more than 20 units in both directions to
            // count. A value ending at 11420 beside a form word starting at 11400 still passes.
            const bool overlap = w.x0 < f.x1 - 20 && f.x0 < w.x1 - 20 && w.y0 < f.y1 - 20 && f.y0 < w.y1 - 20;
            EXPECT_FALSE(overlap) << "the value " << w.text << " [" << w.x0 << ", " << w.y0 << ", " << w.x1 << ", " << w.y1
                                  << "] runs into " << f.text << " [" << f.x0 << ", " << f.y0 << ", " << f.x1 << ", " << f.y1 << "]";
        }
    }
    // Keeps the loop from passing on nothing, for example if the values had not been printed at
    // all.
    EXPECT_GT(values, 60);
}

// The case list's card print for golf published-price cards: the ticked cards, one page each, each in
// its kind's column.
TEST_F(GolfPublishedSheet, TheCaseListPrintsTheTickedGolfCardsIntoOnePdf) {
    EXPECT_EQ(SOU_JireiPrn::CardScreen("(ゴルフ場用地)公示地・基準地カード"), "SO_K04_1");
    addCard("A", 1, 1, {}, "中央-", 5);
    addCard("B", 2, 2, {}, "北-", 7);
    addCard("C", 3, 1, {}, "南-", 9);
    // Each row holds the tick, the name and the number. B stands before A and C is not ticked, so
    // the PDF should have B on page 1 and A on page 2: the order of the list counts, not that of
    // the database.
    TickedCaseList cases{{"1", "B", "2"}, {"0", "C", "3"}, {"1", "A", "1"}};
    auto d = std::make_unique<print::SOU_JireiPrn>();
    d->Load();
    d->setCaseList(&cases.grid);
    d->Disp(cases.list, "(ゴルフ場用地)公示地・基準地カード", k04(), true, "", 0, "", false);
    EXPECT_EQ(d->CardPanelNumber, 11);
    const std::string pdf = pdfPath("ag2-list");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    d->PrintMode = 2;
    d->QuietEnd = true;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN();
    const auto glyphs = pdfGlyphs(pdf);
    // The two names are looked for in different columns, B's on the right as kind 2 and A's on the
    // left as kind 1; their left edges are then held to 13100 and 3100.
    const auto b = findWord(glyphs, 1, "北-(県)", 14000, 2450), a = findWord(glyphs, 2, "中央-", 4000, 2450);
    ASSERT_FALSE(b.empty());
    ASSERT_FALSE(a.empty());
    EXPECT_NEAR(b.front().x0, 13100, 60);
    EXPECT_NEAR(a.front().x0, 3100, 60);
    // The highest page number among the glyphs stands for the number of pages, so a page without
    // any text would not be counted.
    int lastPage = 0;
    for (const auto& g : glyphs) lastPage = std::max(lastPage, g.page);
    EXPECT_EQ(lastPage, 2);
    EXPECT_TRUE(findWord(glyphs, 1, "南-", 4000, 2450).empty() && findWord(glyphs, 2, "南-", 4000, 2450).empty());
}

}  // namespace
