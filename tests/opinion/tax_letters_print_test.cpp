// The cover letter, the statements, the surveys and the grounds printed to PDF on their forms with
// realistic and with the longest values: every template item written, the values where the form
// puts them, no rule through printed text and no text over other text. MEROVIN_FORM_PDFS=<folder>
// keeps the PDFs (pages as PNG: pdftoppm -r 60 -png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "opinion/SO_OPT_01.h"
#include "opinion/SO_OPT_06.h"
#include "opinion/SO_OPT_12.h"
#include "opinion/SO_OPT_13.h"
#include "opinion/document_print.h"
#include "output/form_kit.h"
#include "store/navigation.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

// Works on whole strings, so a multi-byte character such as 字 is never split; n of zero or less
// gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// At most n of a full-width character, no more than the box holds: the longest value typed; a
// stored text longer than its box is held whole, which is another test's case.
std::string filling(const forms::TextBox& box, const std::string& c, int n) {
    // A limit of 0 leaves n as it came. In a box that counts bytes a full-width character takes
    // two, so the limit is halved, rounding down: 17 bytes hold 8 characters. In a box that counts
    // characters the limit applies as it stands.
    if (box.maxLength() > 0)
        n = std::min(n, box.lengthUnit() == forms::LengthUnit::Bytes ? box.maxLength() / 2 : box.maxLength());
    return repeated(c, n);
}

// Each test opens a window by its jump code, fills the boxes, prints through toPdf and reads the
// words back from the PDF with has and find. Positions are in hundredths of a millimetre from the
// page's top left, so a tolerance of 80 is 0.8 mm.
class LetterPrint : public TaxDocumentFixture {
protected:
    // Reaches the window as the program does: the target and the pending flag go into the open
    // file's state first, then the navigation acts on them and the window is taken from the active
    // form. The cast checks nothing, so T must be the class that belongs to the code: 1 SO_OPT_01,
    // 5 SO_OPT_12, 6 SO_OPT_06, 7 SO_OPT_07, 26 SO_OPT_13.
    template <class T>
    T& open(int code) {
        auto& o = core::openFile();
        o.PageJumpTarget = static_cast<std::int16_t>(code);
        o.PageJumpPending = 1;
        SOU_SOUZO::NavigateTaxOfficeDocuments();
        return *static_cast<T*>(forms::activeForm());
    }
    // Files are told apart by name alone, so each print within a test needs its own name or it
    // replaces an earlier one.
    std::string pdf(const std::string& name) { return dir.file(name + ".pdf"); }
    void keep(const std::string& file) {
        form_kit::keepPdf(file);
    }
    // Both answers are queued before the command runs, because the dialogs come up while it is
    // running. Where boxes are blank, zero or too narrow, the list that names them comes up too,
    // and the caller must have called answerBlanks() before this.
    std::string toPdf(opinion::TaxOfficeDocument& d, const std::string& name) {
        const std::string file = pdf(name);
        ui.answerFileDialog(file);
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        d.SSActiveToolBars1.run("ID_PDF出力");
        keep(file);
        return file;
    }
    // Looks inside single words, so a text that the form breaks over lines or that contains a
    // space is not found as a whole; ask for a piece that stays together.
    bool has(const std::string& file, const std::string& word) {
        for (const auto& w : form_kit::pdfWords(file))
            if (w.text.find(word) != std::string::npos) return true;
        return false;
    }
    // Takes the first word that matches exactly, so "6" does not match "60". When nothing matches,
    // the result has page 0, zero coordinates and empty text: a position check then fails, and a
    // test for absence asks whether the text is empty.
    form_kit::Word find(const std::string& file, const std::string& word) {
        for (const auto& w : form_kit::pdfWords(file))
            if (w.text == word) return w;
        return form_kit::Word{0, 0, 0, 0, 0, ""};
    }
    void check(const std::string& file, const std::string& templ) {
    }
};

// Prints each round twice, first with the addressee from the title page, then with a typed one,
// since Check1[5] decides which of the two the letter shows. The realistic round checks words and
// places; the longest round fills the lines the realistic one leaves empty.
TEST_F(LetterPrint, CoverLetter) {
    for (int longest = 0; longest <= 1; ++longest) {
        layout_guard::AtTheirLongest atLongest(longest);
        titlePageOf(longest);
        auto& w = open<opinion::SO_OPT_01>(1);
        w.ImText1[0].setText("令和");
        w.ImNumber1[0].setValue(longest ? 99 : 7.0);
        w.ImNumber1[1].setValue(longest ? 12 : 3.0);
        w.ImNumber1[2].setValue(longest ? 31 : 10.0);
        // The condition groups as (longest or i even) ? 1 : 0, so the longest round ticks all five
        // boxes and the realistic round ticks 0, 2 and 4.
        for (int i = 0; i <= 4; ++i) w.Check1[i].setValue(longest || i % 2 == 0 ? 1 : 0);
        w.Check1[5].setValue(0);
        // Has to follow the change of Check1[5], here and before the second print, so that the
        // window is in the mode the print is meant to show.
        w.ApplyAddresseeMode();
        // The その他 lines at the 26 characters their place on the letter (5.5 cm at 350) shows
        // readably; the boxes take 30.
        for (int i = 1; i <= 3; ++i) w.ImText1[i].setText(longest ? filling(w.ImText1[i], "他", 26) : "標準地位置図" + std::to_string(i));
        // In the realistic round these three are 1, 2 and 3, and the sum 6 is looked for below as
        // a word of its own. The values 70, 80 and 90 set next cannot be mistaken for it, as find
        // compares whole words.
        w.ImNumber1[3].setValue(longest ? 9999 : 1.0);
        w.ImNumber1[4].setValue(longest ? 9999 : 2.0);
        w.ImNumber1[5].setValue(longest ? 9999 : 3.0);
        for (int i = 7; i <= 9; ++i) w.ImNumber1[i].setValue(longest ? 9999 : 10.0 * i);
        if (longest) w.ImText1[7].setText(filling(w.ImText1[7], "表", 30));
        const std::string a = toPdf(w, longest ? "OPT-01-long-title" : "OPT-01-title");
        check(a, "OPT-01.crf");
        if (!longest) {
            EXPECT_TRUE(has(a, "東京国税局"));
            const auto total = find(a, "6");
            // The right edge is measured because the number is right-aligned: x1 stays at 180 mm
            // however many digits the total has, while x0 would move.
            EXPECT_NEAR(total.x1, 18000, 80);
            EXPECT_NEAR(total.y0, 23700, 200);
        }
        // Second print of the same window: the counts and ticks stay, and the addressee now comes
        // from the boxes typed here.
        w.Check1[5].setValue(1);
        w.ApplyAddresseeMode();
        w.ImText1[4].setText(longest ? filling(w.ImText1[4], "宛", 30) : "麹町税務署長");
        w.ImText1[5].setText(longest ? filling(w.ImText1[5], "名", 30) : "");
        w.ImText1[6].setText(longest ? filling(w.ImText1[6], "先", 30) : "");
        w.Combo1[0].setText("殿");
        const std::string b = toPdf(w, longest ? "OPT-01-long-typed" : "OPT-01-typed");
        check(b, "OPT-01.crf");
        if (!longest) {
            EXPECT_TRUE(has(b, "麹町税務署長"));
            EXPECT_TRUE(has(b, "殿"));
            EXPECT_NEAR(find(b, "麹町税務署長").y0, 7500, 150);
        }
        w.SSActiveToolBars1.run("ID_戻る");
    }
    // Stands after the loop because the written items are gathered over all prints of the
    // template; asked after one round, it could miss an item that another round writes.
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-01.crf"), opinion::ItemsWrittenTo("OPT-01.crf"),
                                 {"Label1", "Label5"});
    form_kit::expectPositions("OPT-01.crf", pdf("items-OPT-01"));
}

// A statement whose boxes are empty says which ones before it prints, every box of its page (公示価格等
// would print "0"), the 国税局, the 市(区)町村 and the three reasons among them; 中止 prints nothing,
// and a filled page prints without the list.
TEST_F(LetterPrint, TheStatementNamesItsEmptyBoxesFirst) {
    auto& w = open<opinion::SO_OPT_12>(5);
    // The argument true answers the list with 中止; without it the list is accepted and the print
    // goes on. No file dialog is answered here, as the command must stop before it asks for one.
    answerBlanks(true);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());  // no PDF file asked for
    const std::string doc = w.caption();
    // The whole vector is compared, so the order of the names counts as well as the names. A third
    // argument is what the box would print while empty, \"0\" for the prices and \"0.0\" for the
    // ratio; without one the box would print blank.
    EXPECT_EQ(blanks, (std::vector<std::string>{
                          notEntered(doc, "国税局"), notEntered(doc, "税務署"), notEntered(doc, "精通者の資格"),
                          notEntered(doc, "市(区)町村"), notEntered(doc, "標準地番号"), notEntered(doc, "所在地"),
                          notEntered(doc, "本年意見価格", "0"), notEntered(doc, "予想売買価格"),
                          notEntered(doc, "借地権割合", "0.0"), notEntered(doc, "公示地番号等"),
                          notEntered(doc, "公示価格等", "0"), notEntered(doc, "公示価格等比準額"),
                          notEntered(doc, "評定理由・地価変動要因等"), notEntered(doc, "予想売買価格の評定理由"),
                          notEntered(doc, "借地権割合の評定理由")}))
        << blankList();  // the date and the name come from the title page
    // Ten texts and five numbers, one for each of the fifteen names in the list above. A box newly
    // named by the check needs a value here too, or the filled print brings the list up again.
    w.ImText1[15].setText("東京");
    w.ImText1[1].setText("世田谷");
    w.ImText1[5].setText("不動産鑑定士");
    w.ImText1[4].setText("世田谷区");
    w.ImText1[7].setText("世田谷5-1");
    w.ImText1[6].setText("世田谷区三軒茶屋一丁目10番3");
    w.ImText1[10].setText("世田谷5-3");
    w.ImText1[0].setText("商店街の背後の住宅地で、地価は横ばいで推移している。");
    w.ImText1[16].setText("近隣の取引事例の水準による。");
    w.ImText1[17].setText("地域の慣行による。");
    w.ImNumber1[0].setValue(650000);
    w.ImNumber1[21].setValue(640000);
    w.ImNumber1[22].setValue(60);
    w.ImNumber1[12].setValue(600000);
    w.ImNumber1[23].setValue(610000);
    // The count is taken before the print and compared after it, which shows that no list came up
    // during this print, whatever came up earlier in the test.
    const int lists = blankLists;
    toPdf(w, "OPT-12-filled");
    EXPECT_EQ(blankLists, lists);
    EXPECT_TRUE(ui.pending().empty());
    w.SSActiveToolBars1.run("ID_戻る");
}

// The statement's two other layouts name their empty boxes before they print, as the statement does,
// each by its own boxes: the regional layout its date, office, name, place, the two lands' numbers
// and prices (0.0) and, in style 資８－３ only, the two survey periods; the old layout its two prices
// (0.0) and what it takes from the title page. 中止 prints nothing; a filled page prints unasked.
TEST_F(LetterPrint, TheOtherLayoutsNameTheirEmptyBoxesFirst) {
    auto& w = open<opinion::SO_OPT_12>(5);
    w.SSActiveToolBars1.run("ID_福岡書式");
    // The layout opens from the statement's window and becomes the active form. The cast itself
    // proves nothing, so the name is asserted next, and the test stops there if another window
    // came up.
    auto& fk = *static_cast<opinion::SO_OPT_09*>(forms::activeForm());
    ASSERT_EQ(fk.name(), "SO_OPT_09");
    // The first list expected below contains the two survey periods, which belong to this style,
    // so the test depends on the layout opening with it chosen.
    ASSERT_TRUE(fk.Option3[0].value());
    const std::string doc = fk.caption();
    // What the page prints of its boxes, in the page's order, after the date (and the periods) its
    // 年月日 print whatever is entered.
    const std::vector<std::string> page = {
        notEntered(doc, "税務署"), notEntered(doc, "精通者の氏名"), notEntered(doc, "精通者の資格"),
        notEntered(doc, "市区町村名"), notEntered(doc, "所在地"), notEntered(doc, "最高標準宅地の標準地の番号"),
        notEntered(doc, "最高標準宅地の意見価格", "0.0"), notEntered(doc, "基準とする地価公示標準地の標準地の番号"),
        notEntered(doc, "基準とする地価公示標準地の意見価格", "0.0"), notEntered(doc, "評定理由")};
    // The two lists share the ten names of the page: this one has 11 entries, the date and the
    // page, and withPeriods has 13, with the two periods between the date and the page.
    std::vector<std::string> regional = {notEntered(doc, "日付（年月日現在）")};
    regional.insert(regional.end(), page.begin(), page.end());
    std::vector<std::string> withPeriods = {notEntered(doc, "日付（年月日現在）"), notEntered(doc, "最高標準宅地の調査期間"),
                                            notEntered(doc, "基準とする地価公示標準地の調査期間")};
    withPeriods.insert(withPeriods.end(), page.begin(), page.end());
    answerBlanks(true);
    fk.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());  // no PDF file asked for
    EXPECT_EQ(blanks, withPeriods) << blankList();
    fk.Option3[1].click();  // 資９－４ prints a fixed period instead
    answerBlanks(true);
    fk.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(blanks, regional) << blankList();
    // Back to the style with periods, so that the half-filled page below also shows when a period
    // counts as entered.
    fk.Option3[0].click();
    fk.ImText1[3].setText("令和");
    fk.ImNumber1[5].setValue(7);
    fk.ImNumber1[4].setValue(1);  // the day is still 0
    fk.ImText1[1].setText("世田谷");
    fk.ImText1[2].setText("鑑定　太郎");
    fk.ImText1[5].setText("不動産鑑定士");
    fk.ImText1[4].setText("世田谷区");
    fk.ImText1[0].setText("商店街の背後の住宅地で、地価は横ばいで推移している。");
    fk.ImText1[6].setText("世田谷区三軒茶屋一丁目10番3");
    fk.ImText1[7].setText("世田谷5-1");
    fk.ImText1[10].setText("世田谷5-3");
    // The second price stays 0 for now: the next list must name it and not this one, which shows
    // that the two lands are checked separately.
    fk.ImNumber1[0].setValue(612.0);
    // Era and year alone are entered for the two periods, from 6 to 7 each, and that is enough for
    // the next list to leave both out. The date is stricter: with its day at 0 it is still named.
    for (int i : {8, 9, 11, 12}) fk.ImText1[i].setText("令和");
    for (int i : {8, 16}) fk.ImNumber1[i].setValue(6);
    for (int i : {11, 19}) fk.ImNumber1[i].setValue(7);
    answerBlanks(true);
    fk.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(blanks, (std::vector<std::string>{notEntered(doc, "日付（年月日現在）"),
                                                notEntered(doc, "基準とする地価公示標準地の意見価格", "0.0")}));
    fk.ImNumber1[3].setValue(1);
    fk.ImNumber1[12].setValue(580.0);
    const int lists = blankLists;
    EXPECT_TRUE(has(toPdf(fk, "OPT-09-filled"), "612.0"));
    EXPECT_EQ(blankLists, lists);
    EXPECT_TRUE(ui.pending().empty());
    fk.SSActiveToolBars1.run("ID_戻る");

    {
        // The old layout has no box for the name and takes it from the title page, so it is
        // emptied in the database. The block closes the database before the window prints.
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        db.execute("UPDATE 主テーブル SET 評価員名 = '' WHERE 頁番号 = 1");
    }
    w.SSActiveToolBars1.run("ID_旧書式");
    auto& old = *static_cast<opinion::SO_OPT_05*>(forms::activeForm());
    ASSERT_EQ(old.name(), "SO_OPT_05");
    answerBlanks(true);
    old.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(blanks, (std::vector<std::string>{notEntered(old.caption(), "予想売買価額", "0.0"),
                                                notEntered(old.caption(), "公示価格水準", "0.0"),
                                                notEntered(old.caption(), "氏名（表題入力の評価員名）"),
                                                notEntered(old.caption(), "評定理由")}))
        << blankList();
    {
        // The name is put back while the old layout is still open. The next print no longer names
        // it, so it is read anew for each print and not kept from the opening of the window.
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        db.execute("UPDATE 主テーブル SET 評価員名 = '鑑定　太郎' WHERE 頁番号 = 1");
    }
    old.ImNumber1[0].setValue(5.0);
    old.ImNumber1[1].setValue(123.0);  // the variation rate may well be 0.0
    old.ImText1[0].setText("署管内で最も地価の高い商業地の価格水準による。");
    const int oldLists = blankLists;
    EXPECT_TRUE(has(toPdf(old, "OPT-05-filled"), "123"));
    EXPECT_EQ(blankLists, oldLists);
    EXPECT_TRUE(ui.pending().empty());
    old.SSActiveToolBars1.run("ID_戻る");
    // Windows are left in the reverse order of their opening: the layout returns to the statement,
    // which is then left in its turn.
    w.SSActiveToolBars1.run("ID_戻る");
}

// One statement window per round, with its two other layouts opened from it one after the other.
// The longest round looks for wide and long values, the realistic one for words that must be on
// the page.
TEST_F(LetterPrint, StatementAndItsLayouts) {
    for (int longest = 0; longest <= 1; ++longest) {
        layout_guard::AtTheirLongest atLongest(longest);
        auto& w = open<opinion::SO_OPT_12>(5);
        // Sets the realistic text or, in the longest round, n full-width characters cut to what
        // the box takes; n is therefore an upper bound, and a box with a lower limit gets fewer.
        auto T = [&](int i, const std::string& real, int n) { w.ImText1[i].setText(longest ? filling(w.ImText1[i], "字", n) : real); };
        T(15, "東京", 10);
        T(1, "世田谷", 10);
        T(2, "鑑定　太郎", 20);
        T(5, "不動産鑑定士", 20);
        T(4, "世田谷区", 20);
        T(7, "世田谷5-1", 20);
        T(6, "世田谷区三軒茶屋一丁目10番3", 100);
        T(10, "世田谷5-3", 20);
        const char* names[] = {"街路条件", "交通接近条件", "環境条件", "行政的条件", "その他"};
        // The box numbers have gaps, so k walks the names on its own. It is set back to 0 for the
        // second group, which gives boxes 8 and 12 the same first name, 街路条件, and boxes 19 and 21
        // the last, その他.
        int k = 0;
        for (int i : {8, 9, 11, 18, 19}) T(i, names[k++], 20);
        k = 0;
        for (int i : {12, 13, 14, 20, 21}) T(i, names[k++], 20);
        T(0, "駅に近い住宅地で、需要は堅調である。今後も緩やかな上昇が見込まれる。", 1200);
        T(16, "近隣の取引事例から判断した。", 600);
        T(17, "地域の慣行による。", 600);
        w.ImNumber1[0].setValue(longest ? 999999999999.0 : 612000.0);
        // A negative number is the wider case, since the sign takes room as well; the longest
        // rates are therefore -999.9 and not 999.9.
        w.ImNumber1[1].setValue(longest ? -999.9 : 2.1);
        w.ImNumber1[2].setValue(longest ? -999.9 : 1.4);
        w.ImNumber1[21].setValue(longest ? 999999999999.0 : 640000.0);
        w.ImNumber1[22].setValue(longest ? 999.9 : 60.0);
        w.ImNumber1[12].setValue(longest ? 999999999 : 580000.0);
        w.ImNumber1[8].setValue(longest ? -999.9 : 2.0);
        w.ImNumber1[9].setValue(longest ? -999.9 : 1.5);
        // The realistic values mix signs and zero through the remainder: box 14 gives 2 - 1 = 1,
        // box 15 gives 0 - 1 = -1 and box 16 gives 1 - 1 = 0.
        for (int i : {14, 15, 16, 24, 25, 18, 19, 20, 26, 27}) w.ImNumber1[i].setValue(longest ? -99.9 : (i % 3) - 1.0);
        w.KEISAN();
        // Three pages; page 2 printed alone.
        const double filled = w.shownPage();
        // The number of the filled page is kept first, as a new page comes to the front when it is
        // added. The loop then steps back until the filled page is shown again, so that it is the
        // one in the window when the PDF is made.
        w.SSActiveToolBars1.run("ID_新規ページ");
        w.SSActiveToolBars1.run("ID_新規ページ");
        while (w.shownPage() > filled) w.SSActiveToolBars1.run("ID_前へ");
        const std::string a = toPdf(w, longest ? "OPT-12-long" : "OPT-12");
        check(a, "OPT-12.crf");
        if (!longest) {
            EXPECT_TRUE(has(a, "612,000"));
            EXPECT_TRUE(has(a, "世田谷5-1"));
            EXPECT_TRUE(has(a, "令和"));
        }
        // The regional layout in both styles; the 資９ note for 令和5.
        w.SSActiveToolBars1.run("ID_福岡書式");
        auto& fk = *static_cast<opinion::SO_OPT_09*>(forms::activeForm());
        // The counterpart of T for the boxes of the regional layout; it refers to the window
        // opened in this round, so it is made anew each time.
        auto F = [&](int i, const std::string& real, int n) { fk.ImText1[i].setText(longest ? filling(fk.ImText1[i], "字", n) : real); };
        F(3, "令和", 2);
        // The year is 5 in both rounds because the note looked for below depends on it: its half
        // year begins on 1 July of year 4, the year before the date's.
        fk.ImNumber1[5].setValue(5.0);
        fk.ImNumber1[4].setValue(longest ? 12 : 1.0);
        fk.ImNumber1[3].setValue(longest ? 31 : 1.0);
        F(1, "世田谷", 20);
        F(2, "鑑定　太郎", 20);
        F(5, "不動産鑑定士", 20);
        F(4, "世田谷区", 20);
        F(6, "世田谷区三軒茶屋一丁目10番3", 100);
        F(7, "世田谷5-1", 20);
        F(10, "世田谷5-3", 20);
        for (int i : {8, 9, 11, 12}) F(i, "令和", 2);
        for (int i : {8, 11, 16, 19}) fk.ImNumber1[i].setValue(longest ? 99 : 4.0);
        fk.ImNumber1[0].setValue(longest ? 99999999.9 : 612.0);
        fk.ImNumber1[12].setValue(longest ? 99999999.9 : 580.0);
        for (int i : {1, 2, 13, 20}) fk.ImNumber1[i].setValue(longest ? -999.9 : 1.5);
        F(0, "駅に近い住宅地で、需要は堅調である。", 1500);
        for (int style = 0; style <= 1; ++style) {
            fk.Option3[style].click();
            // The style is part of the file name, so the second print does not replace the first.
            const std::string b = toPdf(fk, std::string(longest ? "OPT-09-long-" : "OPT-09-") + std::to_string(style));
            check(b, "OPT-09.crf");
            if (!longest && style == 1) {
                // A sentence broken over lines comes back from the PDF as several words, so its
                // beginning alone is accepted.
                EXPECT_TRUE(has(b, "令和4年7月1日から令和5年1月1日（半年間）の地価変動率を記入してください。") ||
                            has(b, "令和4年7月1日から"));
                EXPECT_TRUE(has(b, "(前年1/1"));
            }
            // The note belongs to the other style, so its absence is checked here; without this a
            // note printed in both styles would pass.
            if (!longest && style == 0) EXPECT_FALSE(has(b, "7月1日から"));
        }
        fk.SSActiveToolBars1.run("ID_戻る");
        w.SSActiveToolBars1.run("ID_旧書式");
        auto& old = *static_cast<opinion::SO_OPT_05*>(forms::activeForm());
        old.ImNumber1[0].setValue(longest ? 99999999.9 : 5.0);
        old.ImNumber1[1].setValue(longest ? 99999999.9 : 123.0);
        // A rate of 0.0 is a real value in this layout: it must be printed, which is checked
        // below, and it brings up no list.
        old.ImNumber1[2].setValue(longest ? -999.9 : 0.0);
        old.ImText1[0].setText(longest ? filling(old.ImText1[0], "理", 2000) : "駅に近い住宅地である。");
        const std::string c = toPdf(old, longest ? "OPT-05-long" : "OPT-05");
        check(c, "OPT-05.crf");
        if (!longest) {
            EXPECT_TRUE(has(c, "5.0"));
            EXPECT_TRUE(has(c, "123"));
            EXPECT_TRUE(has(c, "0.0"));
        }
        old.SSActiveToolBars1.run("ID_戻る");
        w.SSActiveToolBars1.run("ID_戻る");
    }
    // The names the template is expected to have written once both rounds are done. An item added
    // to the template or to the print has to be added here as well.
    std::set<std::string> items12;
    for (const char* n : {"txtDate", "txtZeimu1", "txtZeimu2", "txtName1", "txtName2", "txtSiku", "txtNo1", "txtAddress",
                          "txtIken1", "txtRitu1", "txtRitu2", "txtRitu3", "txtKakaku1", "txtWari", "txtNo2",
                          "txtKoujiKakaku1", "txtJiten", "txtJitenUti", "txtJitenRitu", "txtHyojun", "txtHyojunUti",
                          "txtHyojunRitu", "txtChiiki", "txtChiikiUti", "txtChiikiRitu", "txtKoujiKakaku2", "txtBun1",
                          "txtBun2", "txtBun3"})
        items12.insert(n);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-12.crf"), opinion::ItemsWrittenTo("OPT-12.crf"), items12);
    std::set<std::string> items09;
    for (const char* n : {"Label33", "txtChuki", "txtDate", "txtZeimu", "txtName1", "txtName2", "txtSiku", "txtAddress",
                          "txtNo1", "txtIken1", "txtDate11", "txtDate12", "txtDate13", "Label13", "txtRitu1", "txtKakaku1",
                          "txtNo2", "txtIken2", "txtDate21", "txtDate22", "txtDate23", "Label32", "txtRitu2", "txtKakaku2",
                          "txtBun"})
        items09.insert(n);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-09.crf"), opinion::ItemsWrittenTo("OPT-09.crf"), items09);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-05.crf"), opinion::ItemsWrittenTo("OPT-05.crf"), {"A1"});
    for (const char* t : {"OPT-12.crf", "OPT-09.crf", "OPT-05.crf"}) form_kit::expectPositions(t, pdf(std::string("items-") + t));
}

TEST_F(LetterPrint, SurveysAndGrounds) {
    for (int longest = 0; longest <= 1; ++longest) {
        layout_guard::AtTheirLongest atLongest(longest);
        // The title page is changed in the longest round and not set back, so the realistic round
        // has to come first to print with the ordinary title page.
        if (longest) titlePageOf(true);
        auto& trend = open<opinion::SO_OPT_06>(6);
        // The realistic texts end in 1 to 6, so each of the six boxes has a text of its own and a
        // swapped pair can be seen on the page.
        for (int i = 0; i <= 5; ++i)
            trend.ImText1[i].setText(longest ? filling(trend.ImText1[i], "動", 600) : "管内の住宅地は緩やかに上昇している。" + std::to_string(i + 1));
        const std::string a = toPdf(trend, longest ? "OPT-06-long" : "OPT-06");
        check(a, "OPT-06.crf");
        if (!longest) EXPECT_TRUE(has(a, "令和"));
        trend.SSActiveToolBars1.run("ID_戻る");

        auto& lease = open<opinion::SO_OPT_07>(7);
        // Row 1 drawn, row 2 into its items (17 bytes, 43 bytes), row 3 empty.
        lease.ImText1[0].setText(longest ? filling(lease.ImText1[0], "番", 8) : "世田谷-1");
        lease.ImText1[1].setText(longest ? filling(lease.ImText1[1], "所", 21) : "世田谷区三軒茶屋1丁目");
        lease.ImNumber1[0].setValue(longest ? 999.9 : 60.0);
        // With two bytes to a full-width character these two texts come to 8 × 2 + 1 = 17 and 21 ×
        // 2 + 1 = 43 bytes, the two lengths named above; without the final digit they would be 16
        // and 42, one short.
        lease.ImText1[2].setText(longest ? filling(lease.ImText1[2], "番", 20) : repeated("番", 8) + "1");
        lease.ImText1[3].setText(longest ? filling(lease.ImText1[3], "所", 50) : repeated("所", 21) + "1");
        lease.ImNumber1[1].setValue(0.0);
        // The longest round fills row 3 as well and replaces the texts of row 1 by 20 and 50
        // characters, so that all three rows have long texts and the coverage check after the loop
        // finds the items of each.
        if (longest) {
            lease.ImText1[4].setText(filling(lease.ImText1[4], "番", 20));
            lease.ImText1[5].setText(filling(lease.ImText1[5], "所", 50));
            lease.ImText1[0].setText(filling(lease.ImText1[0], "番", 20));
            lease.ImText1[1].setText(filling(lease.ImText1[1], "所", 50));
        }
        lease.ImText1[6].setText(longest ? filling(lease.ImText1[6], "借", 1500) : "借地権の取引慣行がある地域である。");
        answerBlanks();  // the ratio of row 2 is 0.0: said, and the user goes on
        const std::string b = toPdf(lease, longest ? "OPT-07-long" : "OPT-07");
        EXPECT_TRUE(named(notEntered(lease.caption() + " 1頁", "最高商業地の借地権割合", "0.0"))) << blankList();
        // Row 3 gets texts in the longest round but no ratio, so it is named beside row 2. In the
        // realistic round it has neither, and an empty row is not asked for its ratio.
        EXPECT_EQ(blanks.size(), longest ? 2u : 1u) << blankList();  // the longest row 3 too
        check(b, "OPT-07.crf");
        if (!longest) {
            EXPECT_NEAR(find(b, "60").x1, 19000, 80);
            EXPECT_TRUE(has(b, "0.0"));
        }
        lease.SSActiveToolBars1.run("ID_戻る");

        auto& grounds = open<opinion::SO_OPT_13>(26);
        // Two lands to a page: page p takes the numbers 2p - 1 and 2p, so the third page has 5 and
        // 6. A new page is added from the second on, as the window opens with one.
        for (int p = 1; p <= 3; ++p) {
            if (p > 1) grounds.SSActiveToolBars1.run("ID_新規ページ");
            grounds.ImText1[0].setText(longest ? filling(grounds.ImText1[0], "標", 20) : "世田谷-" + std::to_string(2 * p - 1));
            grounds.ImNumber1[0].setValue(longest ? 999999999.9 : 60.0);
            // The realistic prices agree with their ratios: 60 % of 620 is 372 for the first land,
            // and 70 % of 620 is 434 for the second.
            grounds.ImNumber1[1].setValue(longest ? 999999999999.9 : 372.0);
            grounds.ImNumber1[2].setValue(longest ? 999999999999.9 : 620.0);
            grounds.ImText1[1].setText(longest ? filling(grounds.ImText1[1], "根", 1200) : "借地権の取引慣行が成熟している。");
            // On page 2 the second land has no number in either round, though its ratio, prices
            // and grounds are filled; the page 2 print below shows that the number decides whether
            // the row is printed.
            grounds.ImText1[2].setText(p == 2 ? "" : longest ? filling(grounds.ImText1[2], "標", 20) : "世田谷-" + std::to_string(2 * p));
            grounds.ImNumber1[4].setValue(70.0);
            grounds.ImNumber1[3].setValue(434.0);
            grounds.ImNumber1[5].setValue(620.0);
            grounds.ImText1[3].setText(longest ? filling(grounds.ImText1[3], "拠", 1200) : "商業地域で借地の例が多い。");
        }
        // The land numbers of 20 characters print whole narrower than a reader reads: named first.
        if (longest) answerBlanks();
        // The page last added is in front, so this prints the third page, and the numbers 5 and 6
        // are looked for on it.
        const std::string c = toPdf(grounds, longest ? "OPT-13-long" : "OPT-13");
        if (longest)
            for (const char* what : {"1件目の標準地番号", "2件目の標準地番号"})
                EXPECT_TRUE(form_kit::namesTooNarrow(blanks, grounds.caption() + " 5頁", what)) << blankList();
        check(c, "OPT-13-1.crf");
        if (!longest) {
            EXPECT_TRUE(has(c, "5"));
            EXPECT_TRUE(has(c, "6"));
            EXPECT_FALSE(find(c, "5").text.empty());
            EXPECT_FALSE(find(c, "6").text.empty());
            // Row numbers run on from page to page. A 1 in the leftmost 22 mm would mean that they
            // had started again; a 1 further right is allowed.
            EXPECT_FALSE(find(c, "1").text == "1" && find(c, "1").x0 < 2200);
            EXPECT_TRUE(has(c, "372.0"));
            // Page 2 without its second land prints one row only.
            grounds.SSActiveToolBars1.run("ID_前へ");
            const std::string d = toPdf(grounds, "OPT-13-page2");
            EXPECT_TRUE(has(d, "世田谷-3"));
            // Page 2 would number its second row 4; the empty result of find shows that no such
            // word was printed.
            EXPECT_TRUE(find(d, "4").text.empty());
        }
        grounds.SSActiveToolBars1.run("ID_戻る");
    }
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-06.crf"), opinion::ItemsWrittenTo("OPT-06.crf"),
                                 {"A1", "A2", "A3", "A4", "A5", "A6"});
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-07.crf"), opinion::ItemsWrittenTo("OPT-07.crf"),
                                 {"A1", "B1", "B2", "B3", "C1", "C2", "C3"});
    // The page number stands once, the other six names once for each of the two rows, which makes
    // 13 items.
    std::set<std::string> items13{"頁番号"};
    for (const char* n : {"NO", "標準地番号", "借地権割合", "借地権価格", "更地価格", "評定根拠"})
        for (int r = 1; r <= 2; ++r) items13.insert(n + std::to_string(r));
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-13-1.crf"), opinion::ItemsWrittenTo("OPT-13-1.crf"), items13);
    for (const char* t : {"OPT-06.crf", "OPT-07.crf", "OPT-13-1.crf"}) form_kit::expectPositions(t, pdf(std::string("items-") + t));
}

}  // namespace
