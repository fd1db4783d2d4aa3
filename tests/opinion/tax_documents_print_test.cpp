// The provisional-value reports and the price list printed to PDF on every layout and form, with
// realistic and with the longest values: every template item written, the values in their columns,
// no rule through printed text and no text over other text. MEROVIN_FORM_PDFS=<folder> keeps the
// PDFs (and pages as PNG: pdftoppm -r 60 -png).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "output/print_target.h"
#include "support/no_printers.h"
#include "opinion/document_print.h"
#include "output/form_kit.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class DocumentPrint : public TaxDocumentFixture {
protected:
    std::string pdf(const std::string& name) { return dir.file(name + ".pdf"); }

    void keep(const std::string& file) {
        form_kit::keepPdf(file);
    }
    int pages(const std::string& file) {
        const std::string info = form_kit::run({"pdfinfo", file});
        const auto at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
    void toPdf(opinion::TaxOfficeDocument& d, const std::string& file) {
        ui.answerFileDialog(file);
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        d.SSActiveToolBars1.run("ID_PDF出力");
        keep(file);
    }

    // The first page's word of the appraiser's number heading: in its column (x 29 mm to 47.5 mm) above
    // the first row, beginning with `first`.
    static const form_kit::Word* headingWord(const std::vector<form_kit::Word>& words, const std::string& first) {
        for (const auto& v : words)
            if (v.page == 1 && v.text.rfind(first, 0) == 0 && v.x0 > 2900 && v.x1 < 4750 && v.y1 < 4900) return &v;
        return nullptr;
    }
    // The first page's marginal note, drawn in 明朝 at 315 (it begins with ※).
    static const form_kit::Word* marginalNote(const std::vector<form_kit::Word>& words) {
        for (const auto& v : words)
            if (v.page == 1 && v.text.rfind("※", 0) == 0 && v.y0 > 19000) return &v;
        return nullptr;
    }

    // Lands whose texts fill their columns to the limit.
    void longestLands() {
        for (int kind = 1; kind <= 6; ++kind)
            for (int i = 1; i <= 16; ++i) {
                Land l;
                l.number = repeat("標", 26) + std::to_string(kind) + "-" + (i < 10 ? "0" : "") + std::to_string(i);
                l.kind = kind;
                l.leasehold = 1 + i % 2;
                l.city = "";
                // Every fourth land: a location of one line and an address of exactly 30 bytes in its
                // brackets (two items); the others the longest.
                l.place = i % 4 ? repeat("所", 100) : repeat("所", 10);
                l.address = i % 4 ? repeat("住", 98) : repeat("住", 13);
                l.user = repeat("氏", 60);
                registerLand(l);
            }
    }

    void fillReport(opinion::ProvisionalReport& w, bool longest) {
        auto& g = w.vaSpread1;
        w.ImText1[0].setText("令和");
        w.ImNumber1[0].setValue(7);
        w.ImNumber1[1].setValue(longest ? 12 : 1);
        w.ImNumber1[2].setValue(longest ? 28 : 15);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            g.SetText(1, r, "1");
            g.SetText(4, r, longest ? form_kit::longestCell(g, 4, r) : r % 3 == 0 ? "1234" : r % 3 == 1 ? "185.5" : "99");
            g.SetText(5, r, longest ? form_kit::longestCell(g, 5, r) : r % 2 ? "60" : "62.5");
            if (w.traits().general) {
                g.SetText(6, r, r % 2 ? "1" : "0");
                g.SetText(9, r, longest ? form_kit::longestCell(g, 9, r, "備") : r % 4 == 0 ? "見込鑑定評価額 190千円" : "");
            } else {
                g.SetText(6, r, longest ? form_kit::longestCell(g, 6, r, "備") : "標準価格");
            }
        }
    }
};

TEST_F(DocumentPrint, ProvisionalReportsOnEveryLayout) {
    thirtyLands();
    struct Window {
        const char* name;
        std::vector<std::string> templates;
    };
    std::set<std::string> seen;
    for (const char* name : {"SO_OPT_02", "SO_OPT_022", "SO_OPT_023"}) {
        auto& w = openDocument<opinion::ProvisionalReport>(name);
        fillReport(w, false);
        w.ImText1[1].setText("課税部　資産評価官");
        w.Option1[1].setValue(true);
        for (auto& o : w.Option3) {
            o.setValue(true);
            const auto& L = w.traits().layouts[static_cast<std::size_t>(o.index())];
            if (w.traits().general) w.Option4[o.index() % 2].setValue(true);
            const std::string file = pdf(std::string(name) + "-" + std::to_string(o.index()));
            toPdf(w, file);
            const int rows = w.vaSpread1.MaxRows();
            EXPECT_EQ(pages(file), (rows - 1) / L.lines + 1) << L.file;
            seen.insert(L.file);
        }
        w.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_EQ(seen.size(), 15u);
}

TEST_F(DocumentPrint, ProvisionalReportsWithTheLongestValues) {
    layout_guard::AtTheirLongest atLongest;
    longestLands();
    titlePageOf(true);
    std::map<std::string, std::set<std::string>> listed;
    for (const char* name : {"SO_OPT_02", "SO_OPT_022", "SO_OPT_023"}) {
        auto& w = openDocument<opinion::ProvisionalReport>(name);
        fillReport(w, true);
        for (auto& o : w.Option3) {
            o.setValue(true);
            const auto& L = w.traits().layouts[static_cast<std::size_t>(o.index())];
            for (int remark = 0; remark < (w.traits().general ? 2 : 1); ++remark) {
                if (w.traits().general) w.Option4[remark].setValue(true);
                // Under 「鑑定評価額」記載方式 the remark is the appraised price the import writes, in
                // the box the form gives it at 500/450 (about twelve characters; the field holds 60).
                if (w.traits().general)
                    for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
                        w.vaSpread1.SetText(9, r, remark ? "99,999,999.9千円" : form_kit::longestCell(w.vaSpread1, 9, r, "備"));
                const std::string file = pdf(std::string(name) + "-long-" + std::to_string(o.index()) + std::to_string(remark));
                // The land numbers of 30 characters print whole on their line, narrower than a reader
                // reads: the check names each under its land before the file is written.
                frmMsgList::ForgetFindings(name);  // asked each run, the same findings too
                answerBlanks();
                toPdf(w, file);
                for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) {
                    const std::string number = w.vaSpread1.GetText(2, r);
                    if (!number.empty())
                        EXPECT_TRUE(form_kit::namesTooNarrow(blanks, number, "標準地番号")) << name << " " << number << blankList();
                }
            }
            auto& names = listed[L.file];
            for (int k = 1; k <= L.lines; ++k)
                for (const char* item : {"A", "B", "BB", "C"}) names.insert(item + std::to_string(k));
            if (L.lines == 6)
                for (int k = 1; k <= 6; ++k) names.insert("BBB" + std::to_string(k));
            if (L.lines == 10 && std::string(name) != "SO_OPT_023")
                for (const char* item : {"Label9", "Label12", "Label15", "Label23"}) names.insert(item);
        }
        w.SSActiveToolBars1.run("ID_戻る");
    }
    // A standard land's number is one word on its line however long: never broken.
    {
        const auto words = form_kit::pdfWords(pdf("SO_OPT_02-long-00"));
        const std::string number = repeat("標", 26) + "1-01";
        bool whole = false;
        for (const auto& w : words) whole = whole || w.text == number;
        EXPECT_TRUE(whole) << number;
    }
    // Every item of every template is written by one of the runs, and nothing else.
    for (const auto& [file, names] : listed)
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(file), opinion::ItemsWrittenTo(file), names);
}

TEST_F(DocumentPrint, ProvisionalValuesStandInTheirColumns) {
    thirtyLands();
    auto& w = openDocument<opinion::SO_OPT_02>("SO_OPT_02");
    fillReport(w, false);
    w.Option3[0].setValue(true);  // 12行
    w.Option5[1].setValue(true);  // every amount with its decimal
    toPdf(w, pdf("columns"));
    const auto words = form_kit::pdfWords(pdf("columns"));
    auto find = [&](const std::string& t) {
        for (const auto& x : words)
            if (x.text == t) return x;
        return form_kit::Word{0, 0, 0, 0, 0, ""};
    };
    // The first land: number at 2200, amount right-aligned at 13200, ratio at 15900, line 1 at y 9800.
    const auto number = find("世田谷1-1");
    EXPECT_NEAR(number.x0, 2200, 80);
    EXPECT_NEAR(number.y0, 9800, 150);
    const auto amount = find("185.5");
    EXPECT_NEAR(amount.x1, 13200, 80);
    const auto ratio = find("60");
    EXPECT_NEAR(ratio.x1, 15900, 80);
    EXPECT_EQ(find("鑑定").page, 1);
    for (const char* templ : {"OPT-02.crf", "OPT-02-1.crf", "OPT-02-4.crf", "OPT-024.crf", "OPT-027.crf"})
        form_kit::expectPositions(templ, pdf(std::string("items-") + templ));
    w.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(DocumentPrint, PriceListOnEveryForm) {
    thirtyLands();
    auto& w = priceList();
    auto& g = w.list();
    fillPriceListHead(w);
    w.ImText1[3].setText("※ 価格は１平方メートル当たり");
    w.Option1[0].setValue(true);
    fillPriceListReference(w);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        fillPriceListRow(g, r);
        g.SetText(8, r, r % 3 ? "213.3" : "12");
        g.SetText(15, r, r % 2 ? "60" : "");
        g.SetText(30, r, "概ね妥当");
        g.SetText(34, r, r == 1 ? "新" : "");
    }
    w.KeisanAll();
    const std::pair<int, std::vector<const char*>> forms[] = {
        {0, {"OPT-03-1.crf", "OPT-03-2.crf"}}, {1, {"OPT-03-3.crf"}}, {2, {"OPT-03-3.crf"}}, {3, {"OPT-03-3.crf"}},
        {4, {"OPT-03-1.crf", "OPT-03-2.crf"}}, {5, {"OPT-03-4.crf", "OPT-03-5.crf"}}, {6, {"OPT-03-6.crf", "OPT-03-7.crf"}}};
    for (const auto& [f, templates] : forms) {
        w.Option4[f].setValue(true);
        const std::string file = pdf("price-" + std::to_string(f));
        // The forms with the leasehold column (all but the three of OPT-03-3) print the empty ratios
        // as 0: said before each file, the same findings too.
        const bool leaseholdColumn = f == 0 || f >= 4;
        if (leaseholdColumn) answerBlanks();
        toPdf(w, file);
        EXPECT_TRUE(ui.pending().empty()) << f;
        if (f == 0) {
            EXPECT_TRUE(named(notEntered("世田谷1-2", "借地権割合", "0"))) << blankList();
            EXPECT_FALSE(named(notEntered("世田谷1-1", "借地権割合", "0"))) << blankList();
        }
        const int perPage = (f == 5 || f == 6 ? 10 : 15) - 1;
        const int sheets = ((30 - 1) / perPage + 1) * int(templates.size());
        EXPECT_EQ(pages(file), sheets) << f;
        // Every sheet's price date reads as a date: its era and year, then 年１月１日 right after.
        std::set<int> dated;
        const auto words = form_kit::pdfWords(file);
        for (const auto& d : words) {
            const auto at = d.text.find("年１月１日");
            if (at == std::string::npos) continue;
            bool year = at > 0 && std::isdigit(static_cast<unsigned char>(d.text[at - 1]));
            for (const auto& v : words)
                year = year || (v.page == d.page && std::abs(v.y1 - d.y1) < 60 && std::abs(v.x1 - d.x0) < 150 && !v.text.empty() &&
                                std::isdigit(static_cast<unsigned char>(v.text.back())));
            if (year) dated.insert(d.page);
        }
        EXPECT_EQ(int(dated.size()), sheets) << f;
        if (f != 6) EXPECT_NE(headingWord(words, f >= 1 && f <= 3 ? "評" : "鑑"), nullptr) << f;
    }
    EXPECT_EQ(blankLists, 4);
    w.SSActiveToolBars1.run("ID_戻る");
}

// The heading of the appraiser's number is drawn in 明朝 at 353, as high again as the marginal
// note's 315 in the same face: 鑑定評価 / 員番号 (評価員 / 番　号 on the one-sheet forms) on the lines
// at y 3300 and 4100, 登録番号 alone on the line at y 3600, 300 below the first.
TEST_F(DocumentPrint, TheAppraiserNumberHeadingHasItsOwnSizeAndLines) {
    thirtyLands();
    auto numberKind = [&](double kind) {
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(1.0)});
        head.Edit();
        head["番号"] = kind;
        head.Update();
    };
    for (int f : {0, 1, 5}) {
        SCOPED_TRACE(f);
        double firstLine = 0;
        for (double kind : {1.0, 2.0}) {
            numberKind(kind);
            auto& w = priceList();
            fillPriceListHead(w);
            w.ImText1[3].setText("※ 価格は１平方メートル当たり");
            for (int r = 1; r <= w.list().MaxRows(); ++r) w.list().SetText(1, r, "1");
            w.Option4[f].setValue(true);
            const std::string file = pdf("heading-" + std::to_string(f) + "-" + std::to_string(int(kind)));
            answerBlanks();
            toPdf(w, file);
            w.SSActiveToolBars1.run("ID_戻る");
            const auto words = form_kit::pdfWords(file);
            const form_kit::Word* heading = headingWord(words, kind == 2 ? "登" : f >= 1 && f <= 3 ? "評" : "鑑");
            const form_kit::Word* note = marginalNote(words);
            ASSERT_NE(heading, nullptr) << kind;
            ASSERT_NE(note, nullptr);
            EXPECT_NEAR((heading->y1 - heading->y0) / (note->y1 - note->y0), 353.0 / 315.0, 0.03) << kind;
            if (kind == 1) firstLine = heading->y0;
            else EXPECT_NEAR(heading->y0 - firstLine, 300, 20);
        }
    }
}

TEST_F(DocumentPrint, PriceListWithTheLongestValuesAndEveryItem) {
    layout_guard::AtTheirLongest atLongest;
    longestLands();
    titlePageOf(true);
    auto& w = priceList();
    auto& g = w.list();
    w.ImText1[0].setText(repeat("東", 10));
    w.ImText1[1].setText("令和");
    w.ImNumber1[0].setValue(1);
    w.ImNumber1[1].setValue(12);
    w.ImNumber1[2].setValue(28);
    w.ImText1[2].setText(repeat("鑑", 5));
    w.ImText1[3].setText(repeat("欄", 60));
    fillPriceListReference(w);
    for (int c : {8, 9, 13}) w.reference().SetText(c, 1, "99999999.9");
    w.reference().SetText(15, 1, "-999.9");
    w.reference().SetText(6, 1, repeat("氏", 30));
    w.reference().SetText(7, 1, repeat("地", 24));
    // The reference row's site data on the second sheet as long as the list's rows.
    for (int c = 17; c <= 23; ++c) w.reference().SetText(c, 1, repeat("字", c == 19 ? 90 : 60));
    w.reference().SetText(31, 1, repeat("積", 20));
    for (int r = 1; r <= g.MaxRows(); ++r) {
        fillPriceListRow(g, r);
        g.SetText(2, r, repeat("整", 24));
        g.SetText(3, r, r % 2 ? "最高標準宅地" : "1234567890");
        g.SetText(7, r, repeat("地", 24));
        for (int c : {8, 9, 13}) g.SetText(c, r, "99999999.9");
        for (int c : {10, 11, 12, 14, 15}) g.SetText(c, r, "-999.9");
        g.SetText(16, r, "99999999.99");
        for (int c = 17; c <= 23; ++c) g.SetText(c, r, repeat("字", c == 19 ? 90 : 60));
        g.SetText(27, r, r % 3 == 0 ? "" : repeat("印", 30));
        // The location, its residence indication and the user at the most their fields hold (100,
        // 100 and 60 characters), the area text at 20, the previous leasehold ratio as a ratio.
        if (r % 4) g.SetText(5, r, repeat("所", 100)), g.SetText(25, r, repeat("住", 100));
        g.SetText(6, r, repeat("氏", 60));
        g.SetText(28, r, r == 3 ? repeat("所", 60) : "");  // one row prints its own location text
        g.SetText(29, r, r % 5 == 0 ? "" : repeat("利", 60));
        g.SetText(30, r, repeat("意", 60));
        g.SetText(31, r, repeat("積", 20));
        for (int c : {32, 33, 34}) g.SetText(c, r, repeat("長", 40));
        g.SetText(35, r, "(-999.9)");
    }
    const std::pair<int, std::vector<const char*>> forms[] = {
        {0, {"OPT-03-1.crf", "OPT-03-2.crf"}}, {1, {"OPT-03-3.crf"}}, {4, {"OPT-03-1.crf", "OPT-03-2.crf"}},
        {5, {"OPT-03-4.crf", "OPT-03-5.crf"}}, {6, {"OPT-03-6.crf", "OPT-03-7.crf"}}};
    for (int pass = 0; pass < 2; ++pass) {
        w.Check1[1].setValue(pass);
        w.Check1[3].setValue(pass);
        w.Check1[2].setValue(0);
        w.reference().SetText(1, 1, pass ? "1" : "0");
        for (const auto& [f, templates] : forms) {
            w.Option4[f].setValue(true);
            const std::string file = pdf("price-long-" + std::to_string(f) + "-" + std::to_string(pass));
            frmMsgList::ForgetFindings("SO_OPT_03");  // asked each run, the same findings too
            answerBlanks();
            toPdf(w, file);
            // The land numbers of 30 characters and, but where the simple form's row holds them, the
            // locations of 100 print whole narrower than a reader reads: the check names each under
            // its land before the file is written.
            for (int r = 1; r <= g.MaxRows(); ++r) {
                const std::string land = g.GetText(27, r).empty() ? g.GetText(4, r) : g.GetText(27, r);
                SCOPED_TRACE(std::to_string(f) + " " + land);
                EXPECT_TRUE(form_kit::namesTooNarrow(blanks, land, "標準地番号")) << form_kit::tooNarrowLines(blanks);
                if (f != 1 && r % 4 && g.GetText(28, r).empty())
                    EXPECT_TRUE(form_kit::namesTooNarrow(blanks, land, "所在及び地番")) << form_kit::tooNarrowLines(blanks);
            }
        }
    }
    // Every item of the seven templates is written by one of the runs.
    for (const char* t : {"OPT-03-1.crf", "OPT-03-2.crf", "OPT-03-3.crf", "OPT-03-4.crf", "OPT-03-5.crf", "OPT-03-6.crf", "OPT-03-7.crf"}) {
        std::set<std::string> inTemplate;
        for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(t))) inTemplate.insert(k.name);
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(t), opinion::ItemsWrittenTo(t), inTemplate);
        form_kit::expectPositions(t, pdf(std::string("items-") + t));
    }
    w.SSActiveToolBars1.run("ID_戻る");
}

// The Tokyo form's location cell prints the location and the residence indication their fields hold
// whole, never cut: readable up to about 115 characters over the five lines the row gives them (the
// form's row of 14 mm and its line pitch), narrower beyond.
TEST_F(DocumentPrint, TheTokyoFormPrintsTheWholeLocationItsFieldsHold) {
    struct Case {
        int place, address;
        bool readable;
    } cases[] = {{60, 40, true}, {100, 98, false}};
    int n = 0;
    for (const auto& c : cases) {
        registerLand({"住宅地-" + std::to_string(++n), 1, 1, repeat("所", c.place - 1) + "地", repeat("住", c.address - 1) + "表",
                      "山田　太郎", ""});
    }
    auto& w = priceList();
    w.ImText1[1].setText("令和");
    w.ImNumber1[0].setValue(7), w.ImNumber1[1].setValue(1), w.ImNumber1[2].setValue(15);
    w.ImText1[2].setText("鑑定　太郎");
    w.ImText1[0].setText("世田谷");
    w.Option4[5].setValue(true);
    // Complete rows: the boxes the print would name as blank are filled.
    fillPriceListReference(w);  // the indexes' base, not printed
    w.reference().SetText(1, 1, "0");
    for (int r = 1; r <= w.list().MaxRows(); ++r) {
        fillPriceListRow(w.list(), r);
        w.list().SetText(8, r, "213.3");
    }
    w.KeisanAll();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ++n;
        for (int r = 1; r <= w.list().MaxRows(); ++r) w.list().SetText(1, r, r == n ? "1" : "0");
        const std::string file = pdf("tokyo-location-" + std::to_string(n));
        layout_guard::Collect collect;
        // The whole location narrower than a reader reads: named under its land before it prints.
        const int lists = blankLists;
        if (!c.readable) answerBlanks();
        toPdf(w, file);
        EXPECT_EQ(blankLists, lists + (c.readable ? 0 : 1));
        if (!c.readable) EXPECT_TRUE(form_kit::namesTooNarrow(blanks, "住宅地-2", "所在及び地番")) << blankList();
        for (const auto& f : collect.faults())
            if (c.readable || f.find(" is cut") != std::string::npos) ADD_FAILURE() << f;
        std::string printed;
        for (const auto& word : form_kit::pdfWords(file))
            if (word.page == 1) printed += word.text;
        EXPECT_NE(printed.find(repeat("所", c.place - 1) + "地"), std::string::npos) << printed;
        EXPECT_NE(printed.find("（" + repeat("住", c.address - 1) + "表）"), std::string::npos) << printed;
    }
    w.SSActiveToolBars1.run("ID_戻る");
}

// A provisional report whose submission date is blank, or whose title page has no appraiser number,
// says what would print blank before any page goes out; Yes prints all the same.
TEST_F(DocumentPrint, AProvisionalReportWithBlankHeaderBoxesSaysSo) {
    thirtyLands();
    auto& w = openDocument<opinion::ProvisionalReport>("SO_OPT_02");
    fillReport(w, false);
    w.ImNumber1[2].setValue(0);
    {
        dao::Database db = dao::Database::open(folder() + "/SO_01.MDB");
        db.execute("UPDATE 主テーブル SET 評価員番号 = ''");
    }
    answerBlanks(true);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());  // no PDF file asked for
    EXPECT_EQ(blanks, (std::vector<std::string>{notEntered(w.caption(), "提出日"),
                                                notEntered(w.caption(), "鑑定評価員番号（表題入力）")}));
    answerBlanks();
    toPdf(w, pdf("blank-header"));
    EXPECT_GT(pages(pdf("blank-header")), 0);
    EXPECT_TRUE(ui.pending().empty());
    w.SSActiveToolBars1.run("ID_戻る");
}

// The boxes of the rows that would print blank or as 0 are named before anything goes out (and before
// a PDF file is asked for): the expected leasehold ratio of a provisional report's land valued with its
// leasehold (not of one without), and on the price list the leasehold ratio and the second sheet's
// number and area, which the list takes from the user and from the survey-sheet import; once imported
// and typed they print, and nothing is asked.
TEST_F(DocumentPrint, BlankRatiosNumbersAndAreasOfTheRowsAreNamedFirst) {
    thirtyLands();
    Land neither;  // a leasehold mode that is neither appraised nor surveyed: no ratio is expected
    neither.number = "世田谷1-9";
    neither.kind = 1;
    neither.leasehold = 3;
    neither.place = "三軒茶屋9丁目";
    registerLand(neither);
    auto& rep = general();
    fillReport(rep, false);
    auto& rg = rep.vaSpread1;
    std::string leased, plain;
    for (int r = 1; r <= rg.MaxRows(); ++r) {
        const std::string kind = rg.GetText(7, r);
        if (kind == "Ａ" && leased.empty()) leased = rg.GetText(2, r);
        if (kind.empty() && plain.empty()) plain = rg.GetText(2, r);
    }
    ASSERT_FALSE(leased.empty());
    ASSERT_FALSE(plain.empty());
    rg.SetText(5, rowOf(rg, 2, leased), "");
    rg.SetText(5, rowOf(rg, 2, plain), "");
    answerBlanks(true);
    rep.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(blanks, std::vector<std::string>{notEntered(leased, "見込借地権割合", "0")});
    rep.SSActiveToolBars1.run("ID_戻る");

    {
        dao::Database db = page("SO_02");
        store::PageValues v;
        v.numbers[{1, 1}] = 165.3;  // 計算に用いる地積
        store::saveLandValues(db, "世田谷1-1", v);
    }
    auto& w = priceList();
    auto& g = w.list();
    w.ImText1[1].setText("令和");
    w.ImNumber1[0].setValue(7);
    w.ImNumber1[1].setValue(1);
    w.ImNumber1[2].setValue(10);
    w.ImText1[2].setText("鑑定　太郎");
    w.Option4[0].setValue(true);
    const int row = rowOf(g, 4, "世田谷1-1");
    ASSERT_EQ(g.GetText(26, row), "Ａ");
    // A row complete but for its number, its price of this year, its leasehold ratio and its area.
    fillPriceListReference(w);
    w.reference().SetText(1, 1, "0");
    fillPriceListRow(g, row);
    for (int c : {2, 15, 16, 31}) g.SetText(c, row, "");
    w.KeisanAll();
    answerBlanks(true);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(blanks, (std::vector<std::string>{
                          notEntered(w.caption(), "市区町村名"), notEntered("世田谷1-1", "整理番号"),
                          notEntered("世田谷1-1", "土地価格本年"), notEntered("世田谷1-1", "指数（本年）"),
                          notEntered("世田谷1-1", "借地権割合", "0"),
                          notEntered("世田谷1-1", "2枚目の標準地の地積") +
                              "。標準宅地調書(対象地の画地条件)より読込で標準地登録の地積を取り込めます"}))
        << blankList();
    ui.answerMsgBox("標準宅地調書(対象地の画地条件)より", forms::vbOK);
    w.SSActiveToolBars1.run("ID_標準宅地調書(対象地の画地条件)より読込");
    g.SetText(2, row, "12");
    g.SetText(8, row, "213.3");
    g.SetText(15, row, "60");
    w.KeisanAll();
    w.ImText1[0].setText("世田谷");
    const std::string file = pdf("price-filled");
    toPdf(w, file);
    EXPECT_TRUE(ui.pending().empty());
    const std::string sheet2 = form_kit::run({"pdftotext", "-f", "2", "-l", "2", "-layout", "-enc", "UTF-8", file, "-"});
    EXPECT_NE(sheet2.find("165.30"), std::string::npos) << sheet2;
    EXPECT_NE(sheet2.find("12 "), std::string::npos) << sheet2;
    w.SSActiveToolBars1.run("ID_戻る");
}

// Golf-course and prospective residential lands have no report page that gives a leasehold ratio,
// though the registry gives each a leasehold mode (Ａ or Ｉ): their provisional report asks for no
// expected ratio (no check list names one), and prints its column as every report does, 0 for a
// ratio zero or empty and a ratio typed as typed.
TEST_F(DocumentPrint, TheGolfReportAsksNoLeaseholdRatioAndPrintsZeroForNone) {
    thirtyLands();
    auto& w = openDocument<opinion::ProvisionalReport>("SO_OPT_023");
    fillReport(w, false);
    auto& g = w.vaSpread1;
    ASSERT_GT(g.MaxRows(), 1);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        EXPECT_TRUE(g.GetText(7, r) == "Ａ" || g.GetText(7, r) == "Ｉ") << g.GetText(2, r);
        g.SetText(5, r, r == 1 ? "55.5" : r == 2 ? "0" : "");
    }
    const std::string file = pdf("golf-ratio");
    toPdf(w, file);  // no check list comes up: nothing is named
    EXPECT_TRUE(ui.pending().empty());
    // Every line but the first prints 0 at the column's right edge (15900), the first 55.5.
    int zeros = 0, typed = 0;
    for (const auto& word : form_kit::pdfWords(file)) {
        if (std::abs(word.x1 - 15900) > 150) continue;
        if (word.text == "0") ++zeros;
        if (word.text == "55.5") ++typed;
    }
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(zeros, g.MaxRows() - 1);
    w.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(DocumentPrint, AMissingSecondSheetEndsTheJob) {
    thirtyLands();
    auto& w = priceList();
    for (int r = 1; r <= 3; ++r) w.list().SetText(1, r, "1");
    w.Option4[0].setValue(true);
    // A list without its date and appraiser says so before anything goes out; 中止 prints nothing.
    answerBlanks(true);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(named(notEntered(w.caption(), "提出日（作成日）"))) << blankList();
    EXPECT_TRUE(named(notEntered(w.caption(), "鑑定評価員名"))) << blankList();
    w.ImText1[1].setText("令和");
    w.ImNumber1[0].setValue(7);
    w.ImNumber1[1].setValue(1);
    w.ImNumber1[2].setValue(10);
    w.ImText1[2].setText("鑑定　太郎");
    w.ImText1[0].setText("世田谷");
    fillPriceListReference(w);  // the indexes' base, not printed
    w.reference().SetText(1, 1, "0");
    for (int r = 1; r <= 3; ++r) {  // nothing of the rows prints blank either
        fillPriceListRow(w.list(), r);
        w.list().SetText(8, r, "213.3");
    }
    w.KeisanAll();
    const fs::path sheet2 = dir.path() / "Cor_V8" / "OPT-03-2.crf";
    fs::rename(sheet2, dir.file("OPT-03-2.keep"));
    ui.answerFileDialog(pdf("cut"));
    ui.answerMsgBox("この様式は印刷出来ません！", forms::vbOK);
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    EXPECT_EQ(pages(pdf("cut")), 1);
    fs::rename(dir.file("OPT-03-2.keep"), sheet2);
    // Nothing ticked: the refusal comes before any file is asked for.
    for (int r = 1; r <= 3; ++r) w.list().SetText(1, r, "0");
    ui.answerMsgBox("印刷したい宅地に印をつけてください。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    // No printer: 印刷開始 offers the preview and the PDF file instead of failing.
    for (int r = 1; r <= 3; ++r) w.list().SetText(1, r, "1");
    {
        testing_support::NoPrinters none;
        bool offered = false;
        ui.onModal("FrmPrintTarget", [&](forms::Form& f) {
            auto& d = static_cast<output::FrmPrintTarget&>(f);
            offered = d.LabelNoPrinter.visible() && !d.Command1[0].enabled() && d.Command1[2].enabled();
            d.Command1[2].click();
        });
        ui.answerFileDialog(pdf("instead"));
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        w.SSActiveToolBars1.run("ID_印刷開始");
        EXPECT_TRUE(offered);
        EXPECT_EQ(pages(pdf("instead")), 2);  // the list and its second sheet
    }
    EXPECT_TRUE(ui.pending().empty());
    w.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace
