// What the tax-office documents would print blank is named before anything of them goes out, in the
// print check list the report screens bring before their output: one line a box, under the document
// or the land whose row it is; 中止 prints nothing and asks for no PDF file, このまま出力 prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "opinion/SO_OPT_01.h"
#include "opinion/document_frame.h"
#include "opinion/document_print.h"
#include "output/print_engine.h"
#include "output/form_kit.h"
#include "support_print/print_check.h"
#include "platform/report/preview.h"
#include "store/sheet_series.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

class DocumentBlanks : public TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) { previewed += pv.pageCount(); });
    }
    std::string pdf(const std::string& name) { return dir.file(name + ".pdf"); }
    forms::Form& openWindow(const std::string& name) {
        forms::Form* f = SOU_SOUZO::OpenWindow(name);
        EXPECT_NE(f, nullptr) << name;
        f->Show();
        return *f;
    }
    // The document's PDF, answered as a user who goes on at the list (or stops); true when the file was
    // written.
    bool toPdf(opinion::TaxOfficeDocument& d, const std::string& name, bool stop) {
        const std::string file = pdf(name);
        answerBlanks(stop);
        if (!stop) {
            ui.answerFileDialog(file);
            ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        }
        d.SSActiveToolBars1.run("ID_PDF出力");
        EXPECT_TRUE(ui.pending().empty()) << name;
        if (!stop) form_kit::keepPdf(file);
        return fs::exists(file);
    }
    // With nothing blank the document prints to PDF without the list.
    void expectPrintsWithoutTheList(opinion::TaxOfficeDocument& d, const std::string& name) {
        const int lists = blankLists;
        ui.answerFileDialog(pdf(name));
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        d.SSActiveToolBars1.run("ID_PDF出力");
        EXPECT_EQ(blankLists, lists) << name << blankList();
        EXPECT_TRUE(fs::exists(pdf(name)));
        EXPECT_TRUE(ui.pending().empty()) << name;
    }
    int previewed = 0;
};

}  // namespace

// Every document of the tax-office menu, opened empty (the rows of the documents of rows ticked, with
// nothing but their land), names its blanks before anything is drawn: 中止 leaves the preview
// unopened, このまま出力 previews the document's pages. A document the menu offers and the table
// lacks fails the test.
TEST_F(DocumentBlanks, EveryDocumentOfTheMenuNamesItsBlanksBeforeItPrints) {
    thirtyLands();
    struct Doc {
        const char* window;
        const char* command;
        std::vector<const char*> before, after;  // questions the print asks before and after the list
    };
    const Doc docs[] = {
        {"SO_OPT_01", "ID_プレビュー", {}, {}},
        {"SO_OPT_02", "ID_プレビュー", {}, {}},
        {"SO_OPT_022", "ID_プレビュー", {}, {}},
        {"SO_OPT_023", "ID_プレビュー", {}, {}},
        {"SO_OPT_03", "ID_プレビュー", {}, {}},
        {"SO_OPT_12", "ID_プレビュー", {}, {}},
        {"SO_OPT_05", "ID_プレビュー", {}, {}},
        {"SO_OPT_09", "ID_プレビュー", {}, {}},
        {"SO_OPT_06", "ID_プレビュー", {}, {}},
        {"SO_OPT_07", "ID_プレビュー", {}, {}},
        {"SO_OPT_13", "ID_プレビュー", {}, {}},
        {"SO_OPT_11", "ID_評定根基プレビュー", {"評定根基を出力します。"}, {"頁番号を印刷しますか？"}},
        {"SO_OPT_11", "ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", {}, {}},
        {"SO_OPT_11", "ID_意見調書プレビュー", {}, {"頁番号を印刷しますか？"}},
        {"SO_OPT_11", "ID_意見調書一覧表プレビュー", {}, {"頁番号を印刷しますか？"}},
        {"SO_OPT_04", "ID_プレビュー", {}, {"頁番号を印刷しますか？"}},
        {"SO_OPT_04", "ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", {}, {}},
        {"SO_OPT_08", "ID_プレビュー", {}, {"頁番号を印刷しますか？"}},
    };
    std::set<std::string> covered;
    for (const Doc& d : docs) {
        SCOPED_TRACE(std::string(d.window) + " " + d.command);
        covered.insert(d.window);
        forms::Form& f = openWindow(d.window);
        auto* toolbar = dynamic_cast<forms::Toolbar*>(f.find("SSActiveToolBars1"));
        ASSERT_NE(toolbar, nullptr);
        // A ticked row of the documents that print their ticked rows; the worksheets' row its number only.
        if (auto* p = dynamic_cast<opinion::ProvisionalReport*>(&f)) p->vaSpread1.SetText(1, 1, "1");
        if (auto* p = dynamic_cast<opinion::SO_OPT_03*>(&f)) p->list().SetText(1, 1, "1");
        if (!dynamic_cast<opinion::TaxOfficeDocument*>(&f)) {
            auto* g = dynamic_cast<forms::Grid*>(f.find("vaSpread1", 0));
            ASSERT_NE(g, nullptr);
            g->SetText(1, 1, "1");
            g->SetText(2, 1, "L1");
        }
        for (int stop = 1; stop >= 0; --stop) {
            for (const char* q : d.before) ui.answerMsgBox(q, forms::vbYes);
            answerBlanks(stop);
            if (!stop)
                for (const char* q : d.after) ui.answerMsgBox(q, forms::vbNo);
            const int lists = blankLists;
            previewed = 0;
            toolbar->run(d.command);
            EXPECT_TRUE(ui.pending().empty());
            EXPECT_EQ(blankLists, lists + 1);
            EXPECT_FALSE(blanks.empty());
            if (stop) EXPECT_EQ(previewed, 0) << "中止 printed" << blankList();
            else EXPECT_GT(previewed, 0) << "このまま出力 printed nothing" << blankList();
        }
        f.Unload();
    }
    // Every document the menu offers is in the table.
    for (const auto& j : opinion::TaxOfficeDocumentJumps()) {
        const auto* page = SOU_SOUZO::TaxOfficeDocumentByNumber(j.code);
        ASSERT_NE(page, nullptr) << j.caption;
        EXPECT_TRUE(covered.count(std::string(page->window))) << j.caption << " (" << page->window << ") is not in the table";
    }
}

// The cover letter names its blank boxes: the date, the appraiser's number under the heading the
// title page gives it (登録番号), the name, the documents sent (none ticked) and the counts of lands
// and sheets; a group's lands without its sheets (and sheets without lands) are named by group.
// 中止 writes no PDF; このまま出力 writes it; a letter with nothing blank prints without the list.
TEST_F(DocumentBlanks, TheCoverLetterNamesItsBlanks) {
    {
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        db.execute("UPDATE 主テーブル SET 番号 = 2, 評価員番号 = '', 評価員名 = '' WHERE 頁番号 = 1");
    }
    auto& w = static_cast<opinion::SO_OPT_01&>(openWindow("SO_OPT_01"));
    const std::string doc = w.caption();
    EXPECT_FALSE(toPdf(w, "letter-stopped", true));
    EXPECT_EQ(blanks, (std::vector<std::string>{notEntered(doc, "日付"), notEntered(doc, "登録番号（表題入力）"),
                                                notEntered(doc, "氏名（表題入力の評価員名）"),
                                                notEntered(doc, "送付する書類") + "。送付する書類にチェックを付けてください",
                                                notEntered(doc, "標準地の地点数と枚数")}));
    EXPECT_TRUE(toPdf(w, "letter-blank", false));
    w.ImText1[0].setText("令和");
    w.ImNumber1[0].setValue(7), w.ImNumber1[1].setValue(3), w.ImNumber1[2].setValue(10);
    w.Check1[0].setValue(1);
    w.Check1[4].setValue(1);  // その他 without its names
    w.ImNumber1[3].setValue(2);   // general lands without sheets
    w.ImNumber1[8].setValue(10);  // large-factory sheets without lands
    EXPECT_FALSE(toPdf(w, "letter-counts", true));
    EXPECT_EQ(blanks, (std::vector<std::string>{notEntered(doc, "登録番号（表題入力）"), notEntered(doc, "氏名（表題入力の評価員名）"),
                                                notEntered(doc, "その他の書類名"), notEntered(doc, "一般の標準地の枚数"),
                                                notEntered(doc, "大規模工場用地の地点数")}));
    w.SSActiveToolBars1.run("ID_戻る");
    titlePageOf(false);
    auto& again = static_cast<opinion::SO_OPT_01&>(openWindow("SO_OPT_01"));
    again.ImNumber1[7].setValue(20);
    again.ImNumber1[4].setValue(1);
    again.ImText1[1].setText("標準地位置図");
    expectPrintsWithoutTheList(again, "letter-filled");
    again.SSActiveToolBars1.run("ID_戻る");
}

// The large-factory provisional report names the land whose 概報評価額 is empty (and the general and
// golf reports theirs), before the PDF file is asked for.
TEST_F(DocumentBlanks, TheProvisionalReportsNameAnEmptyProvisionalValue) {
    thirtyLands();
    for (const char* name : {"SO_OPT_022", "SO_OPT_02", "SO_OPT_023"}) {
        SCOPED_TRACE(name);
        auto& w = static_cast<opinion::ProvisionalReport&>(openWindow(name));
        auto& g = w.vaSpread1;
        w.ImText1[0].setText("令和");
        w.ImNumber1[0].setValue(7), w.ImNumber1[1].setValue(1), w.ImNumber1[2].setValue(15);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            g.SetText(1, r, "1");
            g.SetText(4, r, r == 2 ? "" : "1234");
            g.SetText(5, r, "60");
        }
        const std::string land = g.GetText(2, 2);
        EXPECT_FALSE(toPdf(w, std::string(name) + "-stopped", true));
        EXPECT_EQ(blanks, std::vector<std::string>{notEntered(land, "概報評価額")});
        EXPECT_TRUE(toPdf(w, std::string(name) + "-blank", false));
        w.SSActiveToolBars1.run("ID_戻る");
    }
}

// The price list names each land whose 土地価格本年 is empty (four of six here), with the list's own
// boxes; once the prices are typed it prints without the list.
TEST_F(DocumentBlanks, ThePriceListNamesEachLandWithoutItsPriceOfTheYear) {
    thirtyLands();
    auto& w = priceList();
    auto& g = w.list();
    fillPriceListHead(w);
    w.Option4[1].setValue(true);  // 簡易1枚様式(宅地): no leasehold column, no second sheet
    fillPriceListReference(w);    // the indexes' base, not printed
    w.reference().SetText(1, 1, "0");
    std::vector<std::string> expected;
    for (int r = 1; r <= 6; ++r) {
        fillPriceListRow(g, r);
        g.SetText(8, r, r % 3 == 0 ? "213.3" : "");
        // Without it the index of this year is not worked out either.
        for (const char* what : {"土地価格本年", "指数（本年）"})
            if (r % 3) expected.push_back(notEntered(g.GetText(4, r), what));
    }
    w.KeisanAll();
    EXPECT_FALSE(toPdf(w, "prices-stopped", true));
    EXPECT_EQ(blanks, expected) << blankList();
    EXPECT_TRUE(toPdf(w, "prices-blank", false));
    for (int r = 1; r <= 6; ++r) g.SetText(8, r, "213.3");
    w.KeisanAll();
    expectPrintsWithoutTheList(w, "prices-filled");
    w.SSActiveToolBars1.run("ID_戻る");
}

// Every value a row of the price list prints is named when it would print blank, on both sheets of the
// standard form: the previous year's price, the 地区区分, the appraiser's 登録番号 and the seven texts of
// the second sheet among them, under the land whose row it is.
TEST_F(DocumentBlanks, ThePriceListNamesEveryValueOfARowThatWouldPrintBlank) {
    thirtyLands();
    {
        dao::Database db = page("SO_01");
        db.execute("UPDATE 主テーブル SET 番号 = 2 WHERE 頁番号 = 1");  // the appraisers are numbered by 登録番号
    }
    auto& w = priceList();
    auto& g = w.list();
    fillPriceListHead(w);
    w.ImText1[0].setText("世田谷");
    w.Option4[0].setValue(true);  // 標準2枚様式
    fillPriceListReference(w);
    w.reference().SetText(1, 1, "0");
    const int row = rowOf(g, 4, "世田谷1-1");
    fillPriceListRow(g, row);
    g.SetText(8, row, "213.3");
    w.KeisanAll();
    struct Blank {
        int col;
        const char* name;
    } const cases[] = {{9, "土地価格前年"}, {7, "地区区分"}, {3, "登録番号"}, {17, "標準地の形状"},
                       {18, "標準地の利用の現況"}, {19, "標準地の周辺の土地の利用の現況"}, {20, "標準地の前面道路の状況"},
                       {21, "標準地の公共処理施設"}, {22, "標準地の主要交通施設"}, {23, "標準地に係る都市計画法"}};
    ASSERT_EQ(w.AppraiserNumberKind, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kept = g.GetText(c.col, row);
        g.SetText(c.col, row, "");
        EXPECT_FALSE(toPdf(w, "row-stopped", true));
        EXPECT_TRUE(named(notEntered("世田谷1-1", c.name))) << blankList();
        g.SetText(c.col, row, kept);
    }
    // The row whole: nothing to name.
    expectPrintsWithoutTheList(w, "row-filled");
    w.SSActiveToolBars1.run("ID_戻る");
}

// Golf-course and prospective residential lands have no leasehold ratio (no report page gives one):
// the check asks for none, whatever leasehold mode the registry keeps for them, but their column
// prints as every land's does, 0 for a ratio zero or empty (the standard form at 254 mm, the Okinawa
// form at 246 mm, beside the previous year's ratio as held at 260 mm); a general land's empty ratio
// is named, as it prints 0.
TEST_F(DocumentBlanks, ThePriceListAsksNoLeaseholdRatioOfAGolfLand) {
    thirtyLands();
    auto& w = priceList();
    auto& g = w.list();
    fillPriceListHead(w);
    w.ImText1[0].setText("世田谷");
    fillPriceListReference(w);
    w.reference().SetText(1, 1, "0");
    for (const char* land : {"世田谷1-1", "世田谷5-1", "世田谷6-2"}) {
        const int r = rowOf(g, 4, land);
        fillPriceListRow(g, r);
        g.SetText(8, r, "213.3");
        g.SetText(15, r, "");
    }
    g.SetText(35, rowOf(g, 4, "世田谷6-2"), "55");
    w.KeisanAll();
    ASSERT_EQ(g.GetText(26, rowOf(g, 4, "世田谷5-1")), "Ａ");  // the registry's mode, all the same
    const struct {
        int option;
        long edge;
    } forms_[] = {{0, 25400}, {6, 24600}};
    for (const auto& f : forms_) {
        SCOPED_TRACE(f.option);
        w.Option4[f.option].setValue(true);
        const std::string name = "golf-" + std::to_string(f.option);
        if (f.option == 0) {
            EXPECT_FALSE(toPdf(w, "golf-stopped", true));
            EXPECT_EQ(blanks, std::vector<std::string>{notEntered("世田谷1-1", "借地権割合", "0")}) << blankList();
            ASSERT_TRUE(toPdf(w, name, false));
        } else {
            // The other form asks the same again before its file, and nothing new.
            ASSERT_TRUE(toPdf(w, name, false));
            EXPECT_EQ(blanks, std::vector<std::string>{notEntered("世田谷1-1", "借地権割合", "0")}) << blankList();
        }
        // Each of the three rows prints 0 at the column's right edge; the golf land's previous ratio
        // prints as held on the Okinawa form.
        int zeros = 0, previous = 0;
        for (const auto& word : form_kit::pdfWords(pdf(name))) {
            if (word.page != 1) continue;
            if (word.text == "0" && std::abs(word.x1 - f.edge) < 150) ++zeros;
            if (word.text == "55" && std::abs(word.x1 - 26000) < 150) ++previous;
        }
        EXPECT_EQ(zeros, 3);
        EXPECT_EQ(previous, f.option == 6 ? 1 : 0);
    }
    w.SSActiveToolBars1.run("ID_戻る");
}

// Every document's check is found on its own pages: each box a document's print writes, left blank
// (the print's rehearsal blanks it where it is written), is named on the list before the output, by
// what its template calls it, unless the template says why it may print blank. The cover letter
// writes no box of a template (its values are drawn); the worksheets check by their own table.
TEST_F(DocumentBlanks, EveryDocumentNamesEachBoxItsPagesWriteWhenItWouldPrintBlank) {
    thirtyLands();
    for (const char* window : {"SO_OPT_02", "SO_OPT_022", "SO_OPT_023", "SO_OPT_03", "SO_OPT_12", "SO_OPT_05", "SO_OPT_09",
                               "SO_OPT_06", "SO_OPT_07", "SO_OPT_13"}) {
        SCOPED_TRACE(window);
        auto& d = static_cast<opinion::TaxOfficeDocument&>(openWindow(window));
        // Rows ticked, filled as a user fills them; the pages' own boxes a little.
        if (auto* p = dynamic_cast<opinion::ProvisionalReport*>(&d))
            for (int r = 1; r <= 3; ++r) p->vaSpread1.SetText(1, r, "1");
        if (auto* p = dynamic_cast<opinion::SO_OPT_03*>(&d)) {
            fillPriceListHead(*p);
            fillPriceListReference(*p);
            for (int r = 1; r <= 3; ++r) fillPriceListRow(p->list(), r), p->list().SetText(8, r, "213.3");
            p->KeisanAll();
        }
        for (int i = 0; i <= 7; ++i)
            if (d.ImText1.exists(i) && d.ImText1[i].text().empty())
                d.ImText1[i].setText(forms::cutToLength("世田谷" + std::to_string(i), d.ImText1[i].maxLength(), d.ImText1[i].lengthUnit()));
        print_check::expectEveryWrittenBlankNamed([&] {
            answerBlanks(true);
            d.SSActiveToolBars1.run("ID_プレビュー");
            const auto left = ui.pending();
            EXPECT_TRUE(left.empty()) << (left.empty() ? std::string() : left.front());
            return blanks;
        });
        d.Unload();
    }
}

// The statement of grounds goes out with its blanks when the user goes on (the date and the name come
// from the title page).
TEST_F(DocumentBlanks, TheStatementOfGroundsPrintsWithItsBlanksWhenTheUserGoesOn) {
    auto& w = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_12"));
    EXPECT_FALSE(toPdf(w, "grounds-stopped", true));
    EXPECT_TRUE(named(notEntered(w.caption(), "公示価格等", "0"))) << blankList();
    EXPECT_TRUE(toPdf(w, "grounds-blank", false));
    w.SSActiveToolBars1.run("ID_戻る");
}

// A factor of the standardisation or the regional comparison whose figure prints without its name says
// nothing of what it corrects: the statement names each such line of its breakdown, a factor with
// both (or neither) not.
TEST_F(DocumentBlanks, TheStatementOfGroundsNamesAFactorPrintedWithoutItsName) {
    auto& w = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_12"));
    w.ImText1[8].setText("街路");
    w.ImNumber1[14].setValue(-1.5);
    w.ImNumber1[15].setValue(2.0);  // 標準化補正: its second factor's name left empty
    w.ImNumber1[18].setValue(3.0);  // 地域要因の比較: its first factor's name left empty
    w.ImText1[13].setText("交通");
    w.ImNumber1[19].setValue(1.0);
    EXPECT_FALSE(toPdf(w, "grounds-factors", true));
    const std::string doc = w.caption();
    EXPECT_TRUE(named(notEntered(doc, "標準化補正の内訳（2行目）の要因名"))) << blankList();
    EXPECT_TRUE(named(notEntered(doc, "地域要因の比較の内訳（1行目）の要因名"))) << blankList();
    for (const char* named : {"標準化補正の内訳（1行目）", "地域要因の比較の内訳（2行目）"})
        for (const auto& l : blanks) EXPECT_EQ(l.find(named), std::string::npos) << l;
    w.SSActiveToolBars1.run("ID_戻る");
}

// A letter's long text takes what its box prints whole: as many full-width characters (twice as many
// Shift-JIS bytes) as the statement's box holds readably, so nothing the screen takes is cut on paper.
// A text stored longer (an older file's) is named before the print, and stays stored as it was.
TEST_F(DocumentBlanks, LongTextsTakeWhatTheirBoxesPrintWhole) {
    struct Text {
        const char* window;
        int index;
        const char* templ;
        const char* item;
    };
    const Text texts[] = {
        {"SO_OPT_05", 0, "OPT-05.crf", "A1"},        {"SO_OPT_06", 0, "OPT-06.crf", "A1"},
        {"SO_OPT_06", 5, "OPT-06.crf", "A6"},        {"SO_OPT_07", 6, "OPT-07.crf", "A1"},
        {"SO_OPT_09", 0, "OPT-09.crf", "txtBun"},    {"SO_OPT_09", 6, "OPT-09.crf", "txtAddress"},
        {"SO_OPT_12", 0, "OPT-12.crf", "txtBun1"},   {"SO_OPT_12", 6, "OPT-12.crf", "txtAddress"},
        {"SO_OPT_12", 16, "OPT-12.crf", "txtBun2"},  {"SO_OPT_12", 17, "OPT-12.crf", "txtBun3"},
        {"SO_OPT_13", 1, "OPT-13-1.crf", "評定根拠1"}, {"SO_OPT_13", 3, "OPT-13-1.crf", "評定根拠2"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(std::string(t.window) + " " + t.item);
        const int chars = MduPrint_V7::ScreenChars({{t.templ, t.item}});
        ASSERT_GT(chars, 0);
        auto& d = static_cast<opinion::TaxOfficeDocument&>(openWindow(t.window));
        EXPECT_EQ(d.ImText1[t.index].maxLength(), 2 * chars);
        EXPECT_EQ(d.ImText1[t.index].lengthUnit(), forms::LengthUnit::Bytes);
        d.Unload();
    }

    // 評定理由 of SO_OPT_05 stored 10 characters longer than its box takes.
    const int holds = MduPrint_V7::ScreenChars({{"OPT-05.crf", "A1"}});
    auto& w = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_05"));
    w.ImText1[0].setText("理由");
    w.Unload();
    std::string longer;
    for (int i = 0; i < holds + 10; ++i) longer += "字";
    {
        dao::Database db = dao::Database::open(path("SO_OPT_05.MDB"));
        db.execute("UPDATE メモテーブル SET 値 = ? WHERE 値番号 = 0", {longer});
    }
    auto stored = [&] {
        dao::Database db = dao::Database::open(path("SO_OPT_05.MDB"));
        return db.openRecordset("SELECT 値 FROM メモテーブル WHERE 値番号 = 0")["値"].toText();
    };
    // Said as the document opens, held whole in its box, named by the print's check.
    const std::string opening = "・評定理由：全角" + std::to_string(holds + 10) + "文字（欄に入るのは全角" + std::to_string(holds) + "文字";
    ui.answerMsgBox(opening, forms::vbOK);
    auto& again = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_05"));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(again.ImText1[0].text(), longer);
    answerBlanks(true);
    again.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(ui.pending().empty());
    const std::string said = opinion::StoredBeyondItsBox("評定理由", longer, holds);
    EXPECT_TRUE(std::any_of(blanks.begin(), blanks.end(), [&](const std::string& l) { return l.find(said) != std::string::npos; }))
        << said << blankList();
    again.Unload();
    EXPECT_EQ(stored(), longer);
    // Another box typed into and saved: the text stays whole. The text itself edited (its last
    // character taken off): what is stored is the whole text as edited, never its beginning.
    ui.answerMsgBox(opening, forms::vbOK);
    auto& edited = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_05"));
    for (auto& t : edited.ImText1)
        if (t.index() != 0 && t.text().empty() && !t.locked() && t.enabled() && t.visible()) {
            t.type("世田谷");
            break;
        }
    edited.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored(), longer);
    ui.answerMsgBox(opening, forms::vbOK);
    auto& shortened = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_05"));
    const std::string oneLess = longer.substr(0, longer.size() - std::string("字").size());
    EXPECT_TRUE(shortened.ImText1[0].type(oneLess));
    shortened.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(stored(), oneLess);
}
