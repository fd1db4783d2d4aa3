// The residential published-price card sheet (AS-4-1): the column of the card's kind, the strike line
// and page of the card print dialog, a report printer's page holding two cards, the point number, the
// marks against the template's words, and the missing card.
#include "print_cases/sheet_fixture.h"

#include "cases/published_cases.h"
#include "cases/published_ui/published_card_screen.h"
#include "cases/published_ui/published_cards.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "print/checks/page_checks.h"
#include "output/frm_msg_list.h"
#include "support_print/layout_guard.h"
#include "support/check_list.h"

namespace {

using namespace sheet_test;

// Works on a card database of the test's own. Most tests print in preview mode and look at the
// drawing commands in `pages`; those concerned with the template's words write a PDF and read its
// glyphs, since the words are set by the template and not by the drawing commands.
class PublishedSheet : public SheetTest {
protected:
    std::string k01() { return inFile("SO_K01.MDB"); }
    void addCard(const std::string& name, double number, int kind, const std::vector<std::pair<int, dao::Variant>>& values = {},
                 const std::string& pointName = "", double code = 0, double serial = 0) {
        // The file is created with the first card of a test and reused for the later ones, so
        // cards add up within a test.
        if (!fs::exists(k01())) Sou_jirei::CreateK01Database(k01());
        auto db = dao::Database::open(k01());
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２) VALUES (?, ?, ?, ?, ?, ?)",
                   {name, number, kind, pointName, code, serial});
        // A text goes to 文字テーブル and a number to 実数テーブル under the same item number. That is how 22
        // can hold both 200.0 and 北 on one card.
        for (const auto& [n, v] : values)
            db.execute(std::string("INSERT INTO ") + (v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, ?, ?, ?, ?)",
                       {name, number, std::string("SO_K01_1"), n, v});
    }
    // From the card print dialog: the sheet's own page.
    void printAlone(const std::string& name, double number) {
        // Clearing first and ending the job last makes each call complete in itself: afterwards
        // `pages` holds the page of this card, or nothing if the card was not found.
        pages.clear();
        forms::Form dialog("SOU_JireiPrn");
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS41(&dialog, nullptr, name, number, "", 0, 1, 0, true, 0);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
    }
    // Looks for the exact rectangle of a mark. With w 0 it is a square 200 to each side of the
    // point; for やや at (10500, 17300) with w 700 it runs from 10050 to 10950 and from 17100 to
    // 17550.
    static bool hasMark(const report::PageImage& p, long x, long y, long w) {
        return w ? hasRect(p, int(x - w / 2 - 100), int(y - 200), int(x + w / 2 + 100), int(y + 250))
                 : hasRect(p, int(x - 200), int(y - 200), int(x + 200), int(y + 200));
    }
};

TEST_F(PublishedSheet, TheDialogPrintsTheCardInItsKindsColumnAndStrikesTheOther) {
    // The blanks around やや不整形 have to be ignored by the sheet, which still owes both of its marks.
    // The zeros under 20 and 21 are there to show that they leave their fields blank.
    const std::vector<std::pair<int, dao::Variant>> values = {
        {16, std::string("市道")}, {46, std::string("準都計")}, {53, std::string(" やや不整形 ")}, {54, std::string("三方路地")},
        {47, std::string("田園住")}, {13, 6.0}, {17, 2.0}, {21, 0.0}, {22, 200.0}, {23, 180.0}, {20, 0.0},
        {22, std::string("北")}, {23, std::string("中央")}, {24, std::string("m")}};
    struct Row {
        int kind;
        long dx;
        bool strikeLeft, strikeRight;
    };
    // On this sheet the columns lie 10300 apart. Kind 0 uses the left column, and neither column
    // is struck.
    const Row rows[] = {{1, 0, false, true}, {2, 10300, true, false}, {0, 0, false, false}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "K" + std::to_string(n++);
        addCard(name, 1, r.kind, values, "北-", 5, 3);
        printAlone(name, 1);
        ASSERT_EQ(pages.size(), 1u) << r.kind;
        const auto& p = pages[0];
        // The strike is a diagonal through the unused column, from its foot on the left to its
        // head on the right; the two lines meet the column border at 15200.
        EXPECT_EQ(hasLine(p, 4300, 19300, 15200, 2700), r.strikeLeft) << r.kind;
        EXPECT_EQ(hasLine(p, 15200, 19300, 25500, 2700), r.strikeRight) << r.kind;
        EXPECT_TRUE(hasMark(p, 11450 + r.dx, 4100, 0)) << r.kind;           // 市道: the third word
        EXPECT_TRUE(hasMark(p, 13900 + r.dx, 11300, 1100)) << r.kind;       // 準都計 in 都計外's place
        EXPECT_TRUE(hasMark(p, 10500 + r.dx, 17300, 700)) << r.kind;        // やや
        EXPECT_TRUE(hasMark(p, 13100 + r.dx, 17300, 1500)) << r.kind;       // 不整形地
        EXPECT_TRUE(hasMark(p, 13400 + r.dx, 12100, 1000)) << r.kind;       // 田園住
        // 三方路地 is not printed as a whole: the sheet writes its digit alone, into the parentheses
        // of the list.
        const auto* digit = text(p, "三");
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->x, 12100 + r.dx);
        // The station is put together from two items, 北 with 線 and 中央 with 駅, and ends with a
        // blank that belongs to the expected text.
        const auto* station = text(p, "北線 中央駅 ");
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->x, 9100 + r.dx);
        EXPECT_NE(text(p, "6.0"), nullptr);
        EXPECT_NE(text(p, "2"), nullptr);  // "0.#" drops the point
        EXPECT_EQ(text(p, "0"), nullptr);  // 建蔽率 0 and 規模 0 print nothing
        EXPECT_EQ(text(p, "0.00"), nullptr);
    }
    // Checked after the loop, when cards of both kinds have printed and the list items of the two
    // columns can all have been written.
    const auto& items = SO_JRI_PRN::SheetItemsWritten("AS-4-1");
    for (const char* item : {"Label127", "Label77", "Label112", "Label86", "Label126", "Label97", "Label125", "Label99",
                             "lblYotoDenen", "lblYotoDenen1"})
        EXPECT_TRUE(items.count(item)) << item;
}

// 道路の種別 left empty (or blank) marks no word; a kind the list does not name marks 他.
TEST_F(PublishedSheet, AnEmptyRoadKindMarksNothing) {
    // The centres of the road words 国, 県, 市, 私 and 他 in the left column.
    const long xs[] = {9250, 10350, 11450, 12550, 13700};
    struct Row {
        const char* road;
        int marked;  // index into xs, -1 none
    };
    // The second row holds a full-width blank, which has to count as empty just like no text. 農道
    // is not in the list and therefore falls to 他, index 4.
    const Row rows[] = {{"", -1}, {"　", -1}, {"農道", 4}, {"市道", 2}, {"私道", 3}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "R" + std::to_string(n++);
        addCard(name, 1, 1, {{16, std::string(r.road)}});
        printAlone(name, 1);
        ASSERT_EQ(pages.size(), 1u);
        // All five places are looked at for each card, so a mark on a second word fails as surely
        // as a missing one.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(hasMark(pages[0], xs[i], 4100, 0), i == r.marked) << "「" << r.road << "」 " << i;
    }
}

TEST_F(PublishedSheet, PointNumberTexts) {
    struct Row {
        int kind;
        const char* name;
        double code, serial;
        const char* expected;
    };
    // A kind 2 card shows (県) before the code 5 and (林) instead of the code 13. With a serial of 0
    // both dash and serial are left out, as in "中央- 5".
    const Row rows[] = {
        {2, "北-", 5, 3, "北-(県) 5 － 3"},
        {2, "北-", 13, 4, "北- (林) － 4"},
        {1, "中央-", 0, 3, "中央-  － 3"},
        {1, "中央-", 5, 0, "中央- 5"},
        {1, "", 0, 7, "  － 7"},  // the code 0 is a text of its own, so the dash stays
    };
    int n = 0;
    for (const Row& r : rows) {
        const std::string key = "P" + std::to_string(n++);
        addCard(key, 1, r.kind, {}, r.name, r.code, r.serial);
        printAlone(key, 1);
        ASSERT_EQ(pages.size(), 1u);
        const auto* t = text(pages[0], r.expected);
        ASSERT_NE(t, nullptr) << r.expected;
        // The text starts at 6600 in the left column and at 6600 + 10300 = 16900 in the right.
        EXPECT_EQ(t->x, 6600 + (r.kind == 2 ? 10300 : 0)) << r.expected;
    }
}

TEST_F(PublishedSheet, TwoCardsOnTheReportPrintersPageKeepTheirOwnListTexts) {
    // Both cards need a word from the same two lists, but not the same one, so a rewrite that
    // reached the wrong column would show.
    addCard("A", 1, 1, {{46, std::string("準都計")}, {53, std::string("袋地等")}}, "中央-", 5);
    addCard("B", 1, 2, {{46, std::string("都計外")}, {53, std::string("三角地")}}, "北-", 5);
    SO_KEISAN::StartCheckRun();
    const std::string pdf = pdfPath("as41-two-cards");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    std::unique_ptr<report::Page> page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("AS-4-1.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
    forms::Form printer("SO_PRN_02");
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS41(&printer, &page, "A", 1, "住宅地-1", 0, 2, 0, true, 0);
    SO_JRI_PRN::PrintAS41(&printer, &page, "B", 1, "住宅地-1", 0, 2, 0, true, 0);
    ASSERT_TRUE(page);
    // The layer comes after both cards: it prints the list items with the texts they have at that
    // moment.
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, 2);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 0);  // the caller's page: the sheet ends none
    const auto glyphs = pdfGlyphs(pdf);
    // The first card's words under its marks stay: 準都計 and 袋地等 left, 都計外 and 三角地 right.
    struct Want {
        const char* word;
        long x, y;
    };
    // The right column's places are the left ones plus 10300: 13900 becomes 24200 and 12900
    // becomes 23200.
    for (const Want& w : {Want{"準都計", 13900, 11300}, Want{"袋地等", 12900, 16900}, Want{"都計外", 24200, 11300},
                          Want{"三角地", 23200, 16900}}) {
        const auto found = findWord(glyphs, 1, w.word, w.x, w.y + 25);
        ASSERT_FALSE(found.empty()) << w.word;
        const double cx = (found.front().x0 + found.back().x1) / 2;
        EXPECT_NEAR(cx, w.x, 400) << w.word;
        EXPECT_NEAR(found.front().y0, w.y - 150, 200) << w.word;
    }
    // Both cards exist, so the run must not have reported a missing one.
    EXPECT_EQ(SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows(), 0);
}

// An option word of the template and the mark the sheet draws around it (w 0: the small square), in
// the left column; `item` names the list the row rewrites first (left, right column).
struct ColumnMark {
    // The part of the printed list that the mark has to enclose.
    const char* word;
    long x, y, w;
    // The default null means that the template's own text is tested as it stands; rows that need a
    // rewritten list name the item of each column and the full new text.
    const char* left = nullptr;
    const char* right = nullptr;
    const char* text = nullptr;
};

// A list changes as a whole, so its other words are tested in the rewritten text too. 三角地 and 袋地等
// share one mark, as do 都計外 and 準都計, and each has a row with the list that shows it.
const std::vector<ColumnMark> kAS41Marks = {
    {"有", 10350, 3700, 0}, {"無", 12250, 3700, 0},
    {"国", 9250, 4100, 0}, {"県", 10350, 4100, 0}, {"市", 11450, 4100, 0}, {"私", 12550, 4100, 0}, {"他", 13700, 4100, 0},
    {"都", 10350, 4100, 0, "Label127", "Label77", "国　・　都　・　市　・　私　・　他"},
    {"村", 11450, 4100, 0, "Label127", "Label77", "国　・　県　・　村　・　私　・　他"},
    {"良", 9800, 4500, 0}, {"普通", 11650, 4500, 600}, {"劣", 13450, 4500, 0},
    {"上水道", 9700, 8100, 1200}, {"下水道", 11600, 8100, 1200}, {"都市ガス", 13600, 8100, 1600},
    {"有", 9250, 8500, 0}, {"無", 14450, 8500, 0},
    {"市街化", 9700, 11300, 1100}, {"調整", 11000, 11300, 700}, {"非線引", 12400, 11300, 1200}, {"都計外", 13900, 11300, 1100},
    {"準都計", 13900, 11300, 1100, "Label112", "Label86", "市街化・調整・非線引・準都計"},
    {"１住専", 9600, 11700, 900}, {"２住専", 10900, 11700, 900}, {"住居", 12100, 11700, 600}, {"近商", 13100, 11700, 600},
    {"商業", 14100, 11700, 600}, {"準工業", 9600, 12100, 1000}, {"工業", 11000, 12100, 700}, {"工専", 12200, 12100, 700},
    {"田園住", 13400, 12100, 1000, "lblYotoDenen", "lblYotoDenen1", "田園住"},
    {"１低専", 9600, 12500, 1000}, {"２低専", 11000, 12500, 1000}, {"１中専", 12500, 12500, 1000}, {"２中専", 13900, 12500, 1000},
    {"１住居", 9600, 12900, 1000}, {"２住居", 11000, 12900, 1000}, {"準住居", 12500, 12900, 1000}, {"指定無", 13900, 12900, 1000},
    {"防火", 10300, 14100, 800}, {"準防火", 12100, 14100, 1400}, {"無", 13650, 14100, 0},
    {"整形地", 10600, 16900, 1600, "Label126", "Label97", "整　形　地　　　・　　　三　角　地"},
    {"三角地", 12900, 16900, 1500, "Label126", "Label97", "整　形　地　　　・　　　三　角　地"},
    {"袋地等", 12900, 16900, 1500, "Label126", "Label97", "整　形　地　　　・　　　袋　地　等"},
    {"やや", 10500, 17300, 700}, {"相当", 11600, 17300, 700}, {"不整形地", 13100, 17300, 1500},
    {"中間", 9700, 17700, 800, "Label125", "Label99", "中間・角地・（　）方路地"},
    {"角地", 10800, 17700, 800, "Label125", "Label99", "中間・角地・（　）方路地"},
    {"準角地", 10900, 17700, 1000, "Label125", "Label99", "中間・準角地・（　）方路地"},
    {"無道路地", 13100, 17700, 1800, "Label125", "Label99", "中間・準角地・無道路地"},
};

// The full-width parentheses, the dots and the blanks between the words carry no choice, so a mark
// may cover them; an empty string means there was no neighbour on that side.
bool publishedPunctuation(const std::string& ch) {
    return ch.empty() || ch == "、" || ch == "・" || ch == "（" || ch == "）" || ch == "\u3000" || ch == " ";
}

// No card is printed here. The test writes the list texts into the template itself and works out
// each mark's rectangle from the table, which isolates the question whether words and marks fit
// together.
TEST_F(PublishedSheet, TemplateWordsLieUnderTheirMarksInBothColumns) {
    layout_guard::FilledByTheTest wordsOnly;
    const std::string pdf = pdfPath("marks-AS-4-1");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    for (int column = 0; column < 2; ++column)
        for (const auto& r : kAS41Marks) {
            auto page = form_kit::openPdfPage("AS-4-1.crf");
            if (const char* item = column ? r.right : r.left) {
                MduPrint_V7::SetItemText(page, item, r.text);
                // An item may be hidden in the template, so setting its text alone would not be
                // enough to get the word printed.
                MduPrint_V7::CrObjects(page, item).Visible(true);
            }
            MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
            MduPrint_V7::EndTemplatePage(page, 2);
        }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const auto glyphs = pdfGlyphs(pdf);
    const double tol = 30;
    int pageNo = 0;
    // Walks columns and rows in the same order as the writing loop, so that the running count
    // matches the PDF page of each row; the first page is 1.
    for (int column = 0; column < 2; ++column)
        for (const auto& r : kAS41Marks) {
            ++pageNo;
            const long x = r.x + (column ? 10300 : 0);
            // Repeats the rectangle of hasMark as bare edges, for comparison with the glyph boxes:
            // 400 wide for the small square, otherwise w + 200, with 50 more below.
            const double x1 = r.w ? x - r.w / 2 - 100 : x - 200, x2 = r.w ? x + r.w / 2 + 100 : x + 200;
            const double y1 = r.y - 200, y2 = r.w ? r.y + 250 : r.y + 200;
            Glyph before, after;
            const auto word = findWord(glyphs, pageNo, r.word, x, r.y + 25, &before, &after);
            ASSERT_FALSE(word.empty()) << r.word << " at " << x << "," << r.y << " not printed";
            const double wx0 = word.front().x0, wx1 = word.back().x1, wy0 = word.front().y0, wy1 = word.front().y1;
            EXPECT_TRUE(wx0 >= x1 - tol && wx1 <= x2 + tol && wy0 >= y1 - tol && wy1 <= y2 + tol)
                << r.word << " [" << wx0 << ", " << wy0 << ", " << wx1 << ", " << wy1 << "] is not inside its mark ["
                << x1 << ", " << y1 << ", " << x2 << ", " << y2 << "]";
            for (const Glyph* n : {&before, &after}) {
                // Separators and glyphs of another printed line, more than 100 higher or lower,
                // are passed over.
                if (publishedPunctuation(n->ch) || std::abs(n->y0 - wy0) > 100) continue;
                const double nx = (n->x0 + n->x1) / 2;
                EXPECT_FALSE(nx > x1 && nx < x2) << "the neighbour " << n->ch << " of " << r.word << " lies inside its mark";
            }
        }
}

TEST_F(PublishedSheet, AMissingCardIsListedAndPrintsNoPage) {
    // The database has to exist for the lookup of Z to end in a missing card.
    addCard("A", 1, 1);
    SO_KEISAN::StartCheckRun();
    pages.clear();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    // The name is trimmed and reported as Z－3 together with the place 住宅地-7. The second call, with
    // no name and number 0, stands for no card chosen and stays silent, so one row remains.
    SO_JRI_PRN::PrintAS41(nullptr, nullptr, " Z ", 3, "住宅地-7", 0, 1, 0, true, 0);
    SO_JRI_PRN::PrintAS41(nullptr, nullptr, "", 0, "住宅地-7", 0, 1, 0, true, 0);
    if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
    EXPECT_TRUE(pages.empty());
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1),
              "[住宅地-7] で採用している、Z－3の事例が、公基カードの中に存在しません。確認をしてください！");
}

TEST_F(PublishedSheet, TheResidentialCardPrintsItsCardFromCardPrint) {
    EXPECT_TRUE(SOU_JireiPrn::Available("SO_K01_1"));
    addCard("A", 1, 2, {{16, std::string("国道")}}, "北-", 5);
    cases::published::OpenPublishedCard(1, nullptr, "A", 1);
    auto& card = cases::published::publishedCard(1);
    ASSERT_EQ(card.ImT1[0].text(), "A");
    testsupport::CheckList checks;
    // Set by the handler to prove that the dialog really opened; the expectations in there would
    // otherwise be skipped without a failure.
    bool shown = false;
    // Registered before the tool bar command, which opens the dialog and has it answered within
    // the same call. The handler prepares the answer to the check list first and only then clicks
    // the preview.
    ui.onModal("SOU_JireiPrn", [&](forms::Form& f) {
        auto& d = static_cast<print::SOU_JireiPrn&>(f);
        shown = true;
        EXPECT_EQ(d.CardPanelNumber, 8);
        EXPECT_FALSE(d.Frame2.visible());  // no image quality for these sheets
        testsupport::answerCheckList(ui, checks, d.name());  // the sparse card's unchosen choices, gone on from
        d.CSCmdBtn1[2].click();            // プレビュー
    });
    card.SSActiveToolBars1.run("ID_カード印刷");
    EXPECT_TRUE(shown);
    EXPECT_EQ(checks.shown, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasLine(pages[0], 4300, 19300, 15200, 2700));  // a 基準地: the left column struck
    EXPECT_TRUE(hasRect(pages[0], 9250 + 10300 - 200, 3900, 9250 + 10300 + 200, 4300));  // 国道
    if (card.isLoaded()) card.Unload();
}

}  // namespace
