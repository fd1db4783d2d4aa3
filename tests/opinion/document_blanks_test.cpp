// What the tax-office documents would print blank is named before anything of them goes out, in the
// print check list the report screens bring before their output: one line a box, under the document
// or the land whose row it is; 中止 prints nothing and asks for no PDF file, このまま出力 prints.
#include <gtest/gtest.h>

#include <set>

#include "opinion/SO_OPT_01.h"
#include "opinion/document_frame.h"
#include "output/form_kit.h"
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
    const int lists = blankLists;
    ui.answerFileDialog(pdf("letter-filled"));
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    again.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(blankLists, lists);
    EXPECT_TRUE(fs::exists(pdf("letter-filled")));
    EXPECT_TRUE(ui.pending().empty());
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
    std::vector<std::string> expected;
    for (int r = 1; r <= 6; ++r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, std::to_string(r));
        g.SetText(8, r, r % 3 == 0 ? "213.3" : "");
        if (r % 3) expected.push_back(notEntered(g.GetText(4, r), "土地価格本年"));
    }
    EXPECT_FALSE(toPdf(w, "prices-stopped", true));
    EXPECT_EQ(blanks, expected);
    EXPECT_TRUE(toPdf(w, "prices-blank", false));
    for (int r = 1; r <= 6; ++r) g.SetText(8, r, "213.3");
    const int lists = blankLists;
    ui.answerFileDialog(pdf("prices-filled"));
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(blankLists, lists);
    EXPECT_TRUE(fs::exists(pdf("prices-filled")));
    w.SSActiveToolBars1.run("ID_戻る");
}

// The statement of grounds goes out with its blanks when the user goes on (the date and the name come
// from the title page).
TEST_F(DocumentBlanks, TheStatementOfGroundsPrintsWithItsBlanksWhenTheUserGoesOn) {
    auto& w = static_cast<opinion::TaxOfficeDocument&>(openWindow("SO_OPT_12"));
    EXPECT_FALSE(toPdf(w, "grounds-stopped", true));
    EXPECT_TRUE(named(notEntered(w.caption(), "公示価格等", "0円"))) << blankList();
    EXPECT_TRUE(toPdf(w, "grounds-blank", false));
    w.SSActiveToolBars1.run("ID_戻る");
}
