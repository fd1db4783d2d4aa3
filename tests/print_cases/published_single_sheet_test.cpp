// The one-card published-price sheets, AS-4-2 (industrial land) and AF-4 (large factory land): a page
// of its own per card with the kind boxed, the marks against the template's words, the point number,
// narrowed transport texts, the missing card and the cards' own print command.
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

// What the two sheets differ in, as the tests see it.
struct OneCardSheet {
    // Compared as text by the helpers: AS-4-2 picks its own print routine and any other value gets
    // the AF-4 one. With .crf appended it is also the name of the template file.
    const char* name;      // template
    const char* database;  // card database
    const char* screen;
    // In addCard 2 creates the K02 database and any other number the K03 one. The same number
    // later opens the card's screen, so it has to agree with the database and screen names of the
    // row.
    int cardKind;          // cases::published kind number
    // Horizontal centres of the two kind boxes, not their left edges; hasMark adds half the width
    // and a margin to each side.
    long kindX[2];         // 公示地, 基準地
    // Left edge of the joined point number, compared exactly and without a tolerance.
    long numberX;
    // This and the next three name template items that hold a whole line of option words.
    // wordMarks replaces their text by these names, and the first test expects the print routine
    // to have written each one.
    const char* roadList;
    const char* areaList;
    const char* shapeList;
    const char* frontList;
    // The two replacement lines for shapeList differ in their second word, 三角地 or 袋地等. Both words
    // are measured around the same centre, triangleX.
    const char* shapeText;
    const char* baggedText;
    long triangleX;
};

// Some tests take the rows by position: 0 is AS-4-2 with dialog panel 9, 1 is AF-4 with panel 10
// and the database SO_K03.MDB. Reordering them breaks those tests.
const OneCardSheet kSheets[] = {
    {"AS-4-2", "SO_K02.MDB", "SO_K02_1", 2, {4200, 4900}, 5600, "Label25", "Label28", "Label73", "Label75",
     "整形地　・　三角地", "整形地　・　袋地等", 21100},
    {"AF-4", "SO_K03.MDB", "SO_K03_1", 3, {3100, 3800}, 4500, "Label27", "Label30", "Label75", "Label77",
     "整形地・三角地", "整形地・袋地等", 20540},
};

struct CardValue {
    // Item number within its table. It may repeat for values of different types, because number,
    // text and memo go to separate tables: 13 below is both a number and a memo, 22 both a number
    // and a text.
    int n;
    dao::Variant v;
    bool memo = false;
};

class PublishedSingleSheet : public SheetTest {
protected:
    // Writes one card straight into the sheet's database, without its screen: the key and point
    // number into the main table, then one row per value. The key is name plus number, so tests
    // that add several cards vary the name.
    void addCard(const OneCardSheet& sh, const std::string& name, double number, int kind,
                 const std::vector<CardValue>& values = {}, const std::string& pointName = "", double code = 0,
                 double serial = 0) {
        const std::string path = inFile(sh.database);
        // The database is created by the first card only; later cards of the same test join it.
        // Creating it again for each card is avoided by this check.
        if (!fs::exists(path)) (sh.cardKind == 2 ? Sou_jirei::CreateK02Database : Sou_jirei::CreateK03Database)(path);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２) VALUES (?, ?, ?, ?, ?, ?)",
                   {name, number, kind, pointName, code, serial});
        // The memo flag is tested before the type, because a memo value is text as well and would
        // otherwise land in the ordinary text table.
        for (const auto& v : values)
            db.execute(std::string("INSERT INTO ") +
                           (v.memo ? "メモテーブル" : v.v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, ?, ?, ?, ?)",
                       {name, number, std::string(sh.screen), v.n, v.v});
    }
    // Adds one call's output to the current print job and leaves that job open, so several calls
    // can gather their pages. The caller has to end the job before it looks at the pages.
    static void print(const OneCardSheet& sh, const std::string& name, double number, const std::string& land = "") {
        forms::Form dialog("SOU_JireiPrn");
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        (std::string(sh.name) == "AS-4-2" ? SO_JRI_PRN::PrintAS42 : SO_JRI_PRN::PrintAF4)(&dialog, name, number, land, 0,
                                                                                        1, 0, true, 0);
    }
    // Prints one card as a complete job. Ending it is conditional because a call that prints
    // nothing may not have loaded a report control.
    void printAlone(const OneCardSheet& sh, const std::string& name, double number) {
        pages.clear();
        print(sh, name, number);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
    }
    // Looks for the rectangle of a mark around a word centred on x. With x 4200, y 2900 and w 500
    // it runs from 3850 to 4550 and from 2700 to 3150; with w 0 it is a square reaching 200 to
    // each side.
    static bool hasMark(const report::PageImage& p, long x, long y, long w) {
        return w ? hasRect(p, int(x - w / 2 - 100), int(y - 200), int(x + w / 2 + 100), int(y + 250))
                 : hasRect(p, int(x - 200), int(y - 200), int(x + 200), int(y + 200));
    }
};

TEST_F(PublishedSingleSheet, EachCardFillsAPageOfItsOwnWithItsKindBoxed) {
    // One set of values serves both sheets, so the checks below can show where they differ. The
    // spaces around やや不整形 are deliberate: the sheet still has to find its words.
    const std::vector<CardValue> values = {
        {16, std::string("町道")},   {49, std::string("準都計")}, {53, std::string(" やや不整形 ")},
        {54, std::string("三方路地")}, {47, std::string("田園住")}, {48, std::string("準防火")},
        {13, 6.0},                   {17, 2.0},                  {21, 0.0},
        {22, 200.0},                 {23, 180.0},                {20, 0.0},
        {22, std::string("北")},     {23, std::string("中央")},  {24, std::string("m")},
        {39, std::string("騒音")},   {38, std::string("有")},    {43, std::string("平坦")},
        {42, std::string("良好")},   {13, std::string("格差は小さい"), true}};
    for (const OneCardSheet& sh : kSheets) {
        const bool large = std::string(sh.name) == "AF-4";
        // Kind 0 is neither of the two kinds and has to leave both boxes unmarked. The comparisons
        // with kind below therefore check the absence of a mark as much as its presence.
        for (int kind : {1, 2, 0}) {
            const std::string name = std::string("K") + char('0' + kind);
            addCard(sh, name, 1, kind, values, "工-", 5, 3);
            printAlone(sh, name, 1);
            ASSERT_EQ(pages.size(), 1u) << sh.name << kind;
            const auto& p = pages[0];
            const std::string at = std::string(sh.name) + " kind " + std::to_string(kind);
            EXPECT_EQ(hasMark(p, sh.kindX[0], 2900, 500), kind == 1) << at;
            EXPECT_EQ(hasMark(p, sh.kindX[1], 2900, 500), kind == 2) << at;
            // The bracketed prefecture mark belongs to kind 2 alone. Name 工-, code 5 and serial 3
            // give 工-(県) 5 － 3 there and 工- 5 － 3 for the kinds 1 and 0.
            const auto* number = text(p, kind == 2 ? "工-(県) 5 － 3" : "工- 5 － 3");
            ASSERT_NE(number, nullptr) << at;
            EXPECT_EQ(number->x, sh.numberX) << at;
            EXPECT_TRUE(hasMark(p, 10080, 4200, 0)) << at;          // 町道: the third word
            EXPECT_TRUE(hasMark(p, 11200, 15200, 840)) << at;       // 準都計 in 都計外's place
            // One stored text yields two marks here: やや不整形 is split into its degree and the
            // irregular shape, each boxed at its own place in the same row.
            EXPECT_TRUE(hasMark(p, 19280, 5000, 560)) << at;        // やや
            EXPECT_TRUE(hasMark(p, 21240, 5000, 1120)) << at;       // 不整形地
            EXPECT_TRUE(hasMark(p, 10920, 16000, 840)) << at;       // 田園住
            EXPECT_TRUE(hasMark(p, 8960, 18000, 840)) << at;        // 準防火
            EXPECT_TRUE(hasMark(p, 7840, 11400, 0)) << at;          // 公害 有
            // Of 三方路地 the digit is printed as a text of its own, placed at the brackets of the
            // frontage line.
            const auto* digit = text(p, "三");
            ASSERT_NE(digit, nullptr) << at;
            EXPECT_EQ(digit->x, 21100) << at;
            // The line and the station as stored, no words added.
            ASSERT_NE(text(p, "北"), nullptr) << at;
            EXPECT_EQ(text(p, "北")->x, 7700) << at;
            ASSERT_NE(text(p, "中央"), nullptr) << at;
            EXPECT_NE(text(p, "騒音"), nullptr) << at;
            EXPECT_NE(text(p, "平坦"), nullptr) << at;
            EXPECT_EQ(text(p, "良好") != nullptr, !large) << at;  // AF-4 prints one ground text
            EXPECT_NE(text(p, "6.0"), nullptr) << at;
            EXPECT_NE(text(p, "2"), nullptr) << at;   // "0.#" drops the point
            EXPECT_EQ(text(p, "0"), nullptr) << at;   // 建蔽率 0 and 規模 0 print nothing
            EXPECT_EQ(text(p, "0.00"), nullptr) << at;
            EXPECT_EQ(text(p, "格差は小さい") != nullptr, large) << at;  // AF-4's neighbouring-land remarks
        }
        // The written items are asked for by name, because a misspelt or skipped item need not
        // show up in the page checks above.
        const auto& items = SO_JRI_PRN::SheetItemsWritten(sh.name);
        for (const char* item : {sh.roadList, sh.areaList, sh.shapeList, sh.frontList, "lblYotoDenen"})
            EXPECT_TRUE(items.count(item)) << sh.name << " " << item;
        // An equality and not a plain expectation: AF-4 has to write the neighbouring-land item
        // and AS-4-2 must not.
        EXPECT_EQ(items.count("近傍1") == 1, std::string(sh.name) == "AF-4");
    }
}

TEST_F(PublishedSingleSheet, PointNumbersAndNarrowedTransportTexts) {
    struct Row {
        int kind;
        const char* name;
        double code, serial;
        const char* expected;
    };
    // The rows vary one part at a time. Code 13 prints the word 林 in brackets in place of the
    // number, code 0 leaves its place blank so that two spaces remain, and serial 0 drops the dash
    // together with the serial.
    const Row rows[] = {
        {2, "工-", 5, 3, "工-(県) 5 － 3"},
        {2, "工-", 13, 4, "工- (林) － 4"},  // forest land: no prefecture mark
        {1, "工-", 0, 3, "工-  － 3"},
        {1, "工-", 5, 0, "工- 5"},
    };
    // 42 bytes stay in the page font, 43 are narrowed (港湾, 鉄道, 道路).
    const std::string fits = std::string(40, 'a') + "港", narrow = std::string(41, 'a') + "港";
    for (const OneCardSheet& sh : kSheets) {
        // The count restarts with each sheet, which is harmless since the two sheets keep their
        // cards in different databases.
        int n = 0;
        for (const Row& r : rows) {
            const std::string key = "P" + std::to_string(n++);
            addCard(sh, key, 1, r.kind, {{37, fits}, {40, narrow}, {41, std::string("国道1号")}}, r.name, r.code, r.serial);
            printAlone(sh, key, 1);
            ASSERT_EQ(pages.size(), 1u);
            const auto* t = text(pages[0], r.expected);
            ASSERT_NE(t, nullptr) << sh.name << " " << r.expected;
            EXPECT_EQ(t->x, sh.numberX) << r.expected;
            const auto* wide = text(pages[0], fits);
            const auto* narrowed = text(pages[0], narrow);
            const auto* plainText = text(pages[0], "国道1号");
            ASSERT_TRUE(wide && narrowed && plainText);
            // The short road name serves as the measure of the page font, so this check does not
            // depend on the width the template happens to use. The 42-byte text is 40 letters plus
            // one kanji counted as two.
            EXPECT_EQ(wide->font.width, plainText->font.width) << sh.name;
            EXPECT_EQ(narrowed->font.width, 260) << sh.name;
            EXPECT_LT(narrowed->font.width, wide->font.width) << sh.name;
        }
    }
}

// Calls print and not printAlone, so that all four calls share one job. The page counter can be
// read after every call, while the page images are looked at only once the job has ended.
TEST_F(PublishedSingleSheet, EachCallAddsOnePageOrNoneForAMissingCard) {
    for (const OneCardSheet& sh : kSheets) {
        addCard(sh, "A", 1, 1);
        // A new check run drops the message rows of the sheet before; without it the second pass
        // would count two rows instead of one.
        SO_KEISAN::StartCheckRun();
        SO_JRI_PRN::ResetSheetCounters();
        pages.clear();
        // The key is stored in no card and has spaces around it. The message expected below shows
        // it trimmed and joined to the number: Z－3.
        print(sh, " Z ", 3, "工業地-7");  // missing: one message row, no page
        EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 0);
        print(sh, "", 0, "工業地-7");     // empty key: nothing at all
        EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 0);
        print(sh, "A", 1, "工業地-7");
        EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 1);
        print(sh, "A", 1, "工業地-7");
        EXPECT_EQ(SO_JRI_PRN::SheetPagesPrinted(), 2);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        ASSERT_EQ(pages.size(), 2u) << sh.name;
        const auto* head = text(pages[0], "工業地-7");
        EXPECT_NE(head, nullptr) << sh.name;  // the standard-land number in the header
        const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
        // One row after four calls: the missing card added it, while the empty key and the two
        // printed cards added none.
        ASSERT_EQ(rows.MaxRows(), 1) << sh.name;
        EXPECT_EQ(rows.GetText(1, 1),
                  "[工業地-7] で採用している、Z－3の事例が、公基カードの中に存在しません。確認をしてください！");
    }
    // Without the card database: silent.
    fs::remove(inFile("SO_K03.MDB"));
    // Clears the row that the last pass left behind, so that a count of 0 speaks for the call
    // below alone.
    SO_KEISAN::StartCheckRun();
    print(kSheets[1], "A", 1, "工業地-7");
    EXPECT_EQ(SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows(), 0);
}

// An option word of the template and the mark the sheet draws around it (w 0: the small square);
// `item` names the list the row rewrites first.
struct WordMark {
    const char* word;
    // x is the centre of the mark and y its row, in the same terms as hasMark takes them.
    long x, y, w;
    // Null means that the word stands in the template as it is and nothing is rewritten.
    const char* item = nullptr;
    const char* text = nullptr;
};

// Lists every option word with its mark, one row for each. Some words share a place, such as 都
// with 県 at 8960 and 町 with 市 at 10080; the one the template lacks comes with the line that
// replaces its own.
std::vector<WordMark> wordMarks(const OneCardSheet& sh) {
    const char* road = sh.roadList;
    const char* area = sh.areaList;
    const char* front = sh.frontList;
    std::vector<WordMark> m = {
        {"公示地", sh.kindX[0], 2900, 500}, {"基準地", sh.kindX[1], 2900, 500},
        {"有", 7840, 3800, 0}, {"無", 8680, 3800, 0},
        {"国", 7840, 4200, 0}, {"県", 8960, 4200, 0}, {"市", 10080, 4200, 0}, {"私", 11200, 4200, 0}, {"他", 12320, 4200, 0},
        {"都", 8960, 4200, 0, road, "国　・　都　・　市　・　私　・　他"},
        {"町", 10080, 4200, 0, road, "国　・　県　・　町　・　私　・　他"},
        {"良", 7840, 4600, 0}, {"普通", 8820, 4600, 560}, {"劣", 9800, 4600, 0},
        {"有", 7840, 11400, 0}, {"無", 8680, 11400, 0},
        {"市街化", 8120, 15200, 840}, {"調整", 9100, 15200, 560}, {"非線引", 10080, 15200, 840}, {"都計外", 11200, 15200, 840},
        {"準都計", 11200, 15200, 840, area, "市街化・調整・非線引・準都計"},
        {"１住専", 8120, 15600, 840}, {"２住専", 9240, 15600, 840}, {"住居", 10220, 15600, 560}, {"近商", 11060, 15600, 560},
        {"商業", 11900, 15600, 560}, {"準工業", 8120, 16000, 840}, {"工業", 9100, 16000, 560}, {"工専", 9940, 16000, 560},
        {"田園住", 10920, 16000, 840, "lblYotoDenen", "田園住"},
        {"１低専", 8120, 16400, 840}, {"２低専", 9240, 16400, 840}, {"１中専", 10360, 16400, 840}, {"２中専", 11480, 16400, 840},
        {"１住居", 8120, 16800, 840}, {"２住居", 9240, 16800, 840}, {"準住居", 10360, 16800, 840}, {"指定無", 11480, 16800, 840},
        {"防火", 7980, 18000, 560}, {"準防火", 8960, 18000, 840}, {"無", 9800, 18000, 0},
        {"整形地", 19420, 4600, 840, sh.shapeList, sh.shapeText}, {"三角地", sh.triangleX, 4600, 840, sh.shapeList, sh.shapeText},
        {"袋地等", sh.triangleX, 4600, 840, sh.shapeList, sh.baggedText},
        {"やや", 19280, 5000, 560}, {"相当", 20120, 5000, 560}, {"不整形地", 21240, 5000, 1120},
        {"中間", 19300, 5400, 600, front, "中間・角地・（　）方路地"}, {"角地", 20200, 5400, 600, front, "中間・角地・（　）方路地"},
        {"準角地", 20350, 5400, 900, front, "中間・準角地・（　）方路地"},
        {"無道路地", 21700, 5400, 1200, front, "中間・準角地・無道路地"},
    };
    return m;
}

// Tells which neighbouring glyphs may lie inside a mark: separators, brackets and blanks. An empty
// text counts too, as a word at the end of a line has no neighbour there.
bool singleSheetPunctuation(const std::string& ch) {
    return ch.empty() || ch == "、" || ch == "・" || ch == "（" || ch == "）" || ch == "\u3000" || ch == " ";
}

// Draws the real templates into a PDF and measures the glyphs, so a mark's coordinates are held
// against where the word is truly printed. A changed template or font shows up here, even if the
// page-image tests still pass.
TEST_F(PublishedSingleSheet, TemplateWordsLieUnderTheirMarks) {
    for (const OneCardSheet& sh : kSheets) {
        const auto marks = wordMarks(sh);
        const std::string pdf = pdfPath(std::string("marks-") + sh.name);
        // Has to be set before the first page is drawn, as the job writes to this path.
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        // Each mark gets a page of its own, because rewritten lines exclude one another: the road
        // line cannot hold 都 and 県 at once. The second loop relies on the same order, with page
        // numbers starting at 1.
        for (const auto& r : marks) {
            auto page = form_kit::openPdfPage(std::string(sh.name) + ".crf");
            if (r.item) {
                MduPrint_V7::SetItemText(page, r.item, r.text);
                MduPrint_V7::CrObjects(page, r.item).Visible(true);
            }
            // Drawn after the text has been replaced; the other way round the page would show the
            // template's own line.
            MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
            MduPrint_V7::EndTemplatePage(page, 2);
        }
        MduPrint_V7::EndPrintJob(2, 1, 1);
        const auto glyphs = pdfGlyphs(pdf);
        const double tol = 30;
        int pageNo = 0;
        for (const auto& r : marks) {
            ++pageNo;
            // The same rectangle as in hasMark, worked out again for glyph positions. 有 at 7840,
            // 3800 gives 7640 to 8040 across and 3600 to 4000 down.
            const double x1 = r.w ? r.x - r.w / 2 - 100 : r.x - 200, x2 = r.w ? r.x + r.w / 2 + 100 : r.x + 200;
            const double y1 = r.y - 200, y2 = r.w ? r.y + 250 : r.y + 200;
            Glyph before, after;
            // The position is needed besides the word, since 有 and 無 occur in several rows. The 25
            // added to y is the middle of a worded box, which reaches 200 up and 250 down.
            const auto word = findWord(glyphs, pageNo, r.word, r.x, r.y + 25, &before, &after);
            ASSERT_FALSE(word.empty()) << sh.name << " " << r.word << " at " << r.x << "," << r.y << " not printed";
            const double wx0 = word.front().x0, wx1 = word.back().x1, wy0 = word.front().y0, wy1 = word.front().y1;
            EXPECT_TRUE(wx0 >= x1 - tol && wx1 <= x2 + tol && wy0 >= y1 - tol && wy1 <= y2 + tol)
                << sh.name << " " << r.word << " [" << wx0 << ", " << wy0 << ", " << wx1 << ", " << wy1
                << "] is not inside its mark [" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << "]";
            for (const Glyph* n : {&before, &after}) {
                // Glyphs more than 100 above or below belong to another line and say nothing about
                // this mark.
                if (singleSheetPunctuation(n->ch) || std::abs(n->y0 - wy0) > 100) continue;
                // A neighbour counts as enclosed when its middle is inside the mark, so one that
                // merely touches the edge is accepted.
                const double nx = (n->x0 + n->x1) / 2;
                EXPECT_FALSE(nx > x1 && nx < x2) << sh.name << ": the neighbour " << n->ch << " of " << r.word
                                                 << " lies inside its mark";
            }
        }
    }
}

TEST_F(PublishedSingleSheet, TheIndustrialAndLargeFactoryCardsPrintFromCardPrint) {
    struct Row {
        const OneCardSheet& sheet;
        int panel;
    };
    for (const Row& r : {Row{kSheets[0], 9}, Row{kSheets[1], 10}}) {
        const OneCardSheet& sh = r.sheet;
        EXPECT_TRUE(SOU_JireiPrn::Available(sh.screen)) << sh.screen;
        addCard(sh, "A", 1, 2, {{16, std::string("国道")}}, "工-", 5);
        pages.clear();
        cases::published::OpenPublishedCard(sh.cardKind, nullptr, "A", 1);
        auto& card = cases::published::publishedCard(sh.cardKind);
        ASSERT_EQ(card.ImT1[0].text(), "A");
        testsupport::CheckList checks;
        bool shown = false;
        // Registered before the command runs, because the dialog is modal and is handled while the
        // command is still going on. The captured locals belong to this pass, so each pass
        // registers its own handler.
        ui.onModal("SOU_JireiPrn", [&](forms::Form& f) {
            auto& d = static_cast<print::SOU_JireiPrn&>(f);
            // The checks in this handler run only if the dialog opens; the flag makes the test
            // fail if it never does.
            shown = true;
            EXPECT_EQ(d.CardPanelNumber, r.panel);
            EXPECT_FALSE(d.Frame2.visible());  // no image quality for these sheets
            // The answer has to be in place before the click, since the check list appears while
            // the preview is being made.
            testsupport::answerCheckList(ui, checks, d.name());  // the sparse card's unchosen choices, gone on from
            d.CSCmdBtn1[2].click();            // プレビュー
        });
        card.SSActiveToolBars1.run("ID_カード印刷");
        EXPECT_TRUE(shown);
        EXPECT_EQ(checks.shown, 1);
        ASSERT_EQ(pages.size(), 1u) << sh.name;
        EXPECT_TRUE(hasMark(pages[0], sh.kindX[1], 2900, 500)) << sh.name;  // a 基準地
        EXPECT_TRUE(hasMark(pages[0], 7840, 4200, 0)) << sh.name;           // 国道
        if (card.isLoaded()) card.Unload();
    }
}

TEST_F(PublishedSingleSheet, TheCaseListPrintsTheTickedLargeFactoryCardsAPageEach) {
    const OneCardSheet& sh = kSheets[1];
    addCard(sh, "A", 1, 1, {}, "大-", 1);
    addCard(sh, "B", 2, 2, {}, "大-", 2);
    // Neither in name nor in number order, and with the missing Z-9 in the middle. This shows that
    // the pages follow the list and that a missing card does not stop the ones after it.
    TickedCaseList cases{{"1", "B", "2"}, {"1", "Z", "9"}, {"1", "A", "1"}};
    auto d = std::make_unique<print::SOU_JireiPrn>();
    d->Load();
    d->setCaseList(&cases.grid);
    d->Disp(cases.list, "(大規模工業用地)公示地・基準地カード", inFile(sh.database), true, "", 0, "", false);
    EXPECT_EQ(d->CardPanelNumber, 10);
    d->PrintMode = 1;
    bool listShown = false;
    // Closes the message list as soon as it opens, so that the print can go on.
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        listShown = true;
        f.Unload();
    });
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN();
    EXPECT_TRUE(listShown);  // Z-9 is not a card of the file
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(hasMark(pages[0], sh.kindX[1], 2900, 500));  // B, a 基準地, first as ticked
    // The cards have no serial, so the number ends with the code; the prefecture mark shows that
    // this page is B.
    EXPECT_NE(text(pages[0], "大-(県) 2"), nullptr);
    EXPECT_TRUE(hasMark(pages[1], sh.kindX[0], 2900, 500));
    EXPECT_NE(text(pages[1], "大- 1"), nullptr);
}

}  // namespace
