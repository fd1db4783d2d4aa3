// The older forms' prints: the statement (OPT-04, five or two lands a page) and its list in the
// older columns (OPT-04-1-OLD) of SO_OPT_04, the opinion list (OPT-08-OLD) of SO_OPT_08; every
// item written and in its cell, values at the columns' edges, no rule through printed text, with
// realistic and with the longest values. MEROVIN_FORM_PDFS=<folder> keeps the PDFs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "older_worksheets_fixture.h"
#include "opinion/document_print.h"
#include "output/form_kit.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/check_list.h"

using namespace opinion_testing;

namespace {

class OlderPrints : public OlderFixture {
protected:
    std::string pdf(const std::string& name) { return dir.file(name + ".pdf"); }
    int pages(const std::string& file) {
        const std::string info = form_kit::run({"pdfinfo", file});
        const auto at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
    void keep(const std::string& file) {
        form_kit::keepPdf(file);
    }
    // The statement's prints to a PDF file (the form offers the printer and the preview).
    // `listed`: the print check list comes up (values at the longest printed too narrow to read) and
    // is answered as a user who goes on.
    void statementPdf(const std::string& file, bool list, bool pageNumbers = true, bool listed = false) {
        if (listed) testsupport::answerCheckList(ui, checks, statement->name());
        ui.answerFileDialog(file);
        if (!list) ui.answerMsgBox("頁番号を印刷しますか？", pageNumbers ? forms::vbYes : forms::vbNo);
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        if (list) statement->PrintBasisList(3);
        else statement->PrintBasis(3);
        keep(file);
    }
    testsupport::CheckList checks;
    void listPdf(const std::string& file, bool listed = false) {
        if (listed) testsupport::answerCheckList(ui, checks, list->name());
        ui.answerFileDialog(file);
        ui.answerMsgBox("頁番号を印刷しますか？", forms::vbYes);
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        list->SSActiveToolBars1.run("ID_PDF出力");
        keep(file);
    }

    // Seven lands as an appraiser keeps them: a 公示地 and a 基準地, an appraised land, branches.
    void realisticStatement() {
        auto& s = openStatement();
        s.ImText1[0].setText("世田谷");
        s.Check1[4].setValue(1);
        s.Option3[1].setValue(true);
        struct Row {
            const char *number, *kind, *point, *use, *serial, *published, *std, *time, *base, *d16, *d17, *d18, *d19, *d20,
                *correction, *other;
        } rows[] = {
            {"世田谷-1", "公", "目黒", "5", "1", "350.0", "100", "103.5", "", "", "", "", "", "", "", "駅徒歩5分の住宅地"},
            {"世田谷-2", "", "", "", "", "", "", "", "世田谷-1", "2", "-3", "0", "0", "1", "", ""},
            {"世田谷-3", "基", "世田谷", "5", "8", "410.0", "98.5", "101.2", "", "", "", "", "", "", "", ""},
            {"世田谷-4", "鑑", "", "", "", "280.0", "", "102.0", "", "", "", "", "", "", "", "高級住宅地"},
            {"世田谷-5", "", "", "", "", "", "", "", "世田谷-3", "0", "2.5", "-1", "0", "0", "", "閑静な住宅地"},
            {"世田谷-6", "", "", "", "", "", "", "", "世田谷-4", "-2", "0", "1.5", "0", "0", "97", ""},
            {"世田谷-7", "他", "成城", "", "", "", "", "", "世田谷-1", "", "", "", "", "", "", ""},
        };
        int r = 0;
        for (const auto& x : rows) {
            ++r;
            auto put = [&](int col, const char* t) { s.vaSpread1.SetText(col, r, t); };
            put(1, "1");
            put(2, x.number), put(3, x.kind), put(4, x.point), put(5, x.use), put(6, x.serial), put(7, x.published);
            put(8, x.std), put(9, x.time), put(12, x.base), put(16, x.d16), put(17, x.d17), put(18, x.d18), put(19, x.d19);
            put(20, x.d20), put(21, x.correction), put(23, x.other);
        }
        s.vaSpread1.SetText(22, 7, "345.0");  // a branch's price typed by hand
        s.vaSpread1.SetText(56, 7, "1");
        s.RecalculateAll();
        for (int k = 1; k <= 7; ++k) s.Oya_Kakaku_Get(k), s.KEISAN(k);
    }
    // The widest values every column takes, on 24 lands.
    void longestStatement() {
        auto& s = openStatement();
        s.ImText1[0].setText("東西南北中央国税局管");  // 20 bytes
        s.Check1[4].setValue(1);
        std::string number, other, point;
        for (int i = 0; i < 30; ++i) number += "標";
        for (int i = 0; i < 60; ++i) other += "備";
        for (int i = 0; i < 8; ++i) point += "番";
        for (int r = 1; r <= 24; ++r) {
            auto put = [&](int col, const std::string& t) { s.vaSpread1.SetText(col, r, t); };
            put(1, "1");
            put(2, number);
            put(3, r % 2 ? "他" : "公");
            put(4, point);
            put(5, "-999");
            put(6, "999");
            for (int col : {7, 10, 15, 22}) put(col, "99999999.9");
            for (int col : {8, 9, 21}) put(col, "-999.9");
            for (int col = 16; col <= 20; ++col) put(col, "-999.0");
            put(12, number);
            put(23, other);
        }
    }
    void realisticList() {
        auto& l = openList();
        l.ImText1[0].setText("世田谷");
        struct Row {
            const char *number, *place, *user, *price, *ratio, *up, *down, *year, *sale, *diff, *branchRatio, *branch,
                *saleRatio;
        } rows[] = {
            {"世田谷-1", "世田谷区三軒茶屋一丁目25番3", "山田　太郎", "350.0", "60", "101.0", "102.0", "103.0", "371.0", "", "", "", "106.0"},
            {"世田谷-2", "世田谷区太子堂二丁目10番1", "佐藤　花子", "330.0", "60", "100.5", "101.0", "101.5", "", "95", "60", "313.5", ""},
            {"世田谷区成城六丁目の標準地番号", "世田谷区成城六丁目三番地十五号の一角にある画地", "株式会社　世田谷不動産管理", "280.0", "", "", "", "", "", "", "", "", ""},
        };
        int r = 0;
        for (const auto& x : rows) {
            ++r;
            const char* cells[] = {"1", x.number, x.place, x.user, x.price, x.ratio, x.up, x.down, x.year, x.sale, x.diff,
                                   x.branchRatio, x.branch, x.saleRatio};
            for (int col = 1; col <= 14; ++col) l.vaSpread1.SetText(col, r, cells[col - 1]);
        }
    }
    void longestList() {
        auto& l = openList();
        l.ImText1[0].setText("東西南北中央国税局管");
        std::string number, place, user;
        for (int i = 0; i < 30; ++i) number += "標";
        for (int i = 0; i < 60; ++i) place += "所";
        for (int i = 0; i < 60; ++i) user += "氏";
        for (int r = 1; r <= 24; ++r) {
            auto put = [&](int col, const std::string& t) { l.vaSpread1.SetText(col, r, t); };
            put(1, "1");
            put(2, number), put(3, place), put(4, user);
            for (int col : {5, 10, 13}) put(col, "99999999.9");
            for (int col : {6, 7, 8, 9, 11, 12, 14}) put(col, "-999.9");
        }
    }
};

std::set<std::string> slotNames(std::initializer_list<const char*> names, int n) {
    std::set<std::string> out;
    for (const char* name : names)
        for (int j = 1; j <= n; ++j) out.insert(name + std::to_string(j));
    return out;
}

// Whether the text was printed with its right edge at x.
bool endsAt(const std::vector<form_kit::Word>& words, const std::string& t, double x) {
    for (const auto& w : words)
        if (w.text == t && std::abs(w.x1 - x) < 80) return true;
    return false;
}

form_kit::Word find(const std::vector<form_kit::Word>& words, const std::string& t) {
    for (const auto& w : words)
        if (w.text == t) return w;
    return form_kit::Word{0, 0, 0, 0, 0, ""};
}

}  // namespace

TEST_F(OlderPrints, StatementOfGroundsFiveAndTwoLandsAPage) {
    realisticStatement();
    EXPECT_EQ(at4(10, 1), "362.3");  // 350 x 1.035
    statementPdf(pdf("statement"), false);
    EXPECT_EQ(pages(pdf("statement")), 2);  // seven marked lands, five a page
    const auto words = form_kit::pdfWords(pdf("statement"));
    const auto price = find(words, "350");
    EXPECT_EQ(price.page, 1);
    EXPECT_NEAR(price.x1, 4400, 80);
    EXPECT_NEAR(price.y0, 4300 + 2800, 120);
    EXPECT_NEAR(find(words, "362.3").x1, 11200, 80);
    EXPECT_EQ(find(words, "世田谷-6").page, 2);
    // Two lands a page: four pages; with 内訳より計算 the breakdown line takes the other grounds' place.
    statement->Option5[1].setValue(true);
    statement->Option4[2].setValue(true);
    statementPdf(pdf("statement2"), false);
    EXPECT_EQ(pages(pdf("statement2")), 4);
    const auto two = form_kit::pdfWords(pdf("statement2"));
    EXPECT_EQ(find(two, "駅徒歩5分の住宅地").page, 0);
    EXPECT_NE(find(two, "街路条件").page, 0);
    // To the preview as the form's command does.
    std::vector<report::PageImage> shown;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        for (int p = 1; p <= pv.pageCount(); ++p) shown.push_back(pv.page(p));
    });
    ui.answerMsgBox("頁番号を印刷しますか？", forms::vbNo);
    statement->SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(shown.size(), 4u);
    shown.clear();
    statement->SSActiveToolBars1.run("ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(OlderPrints, ListsWithRealisticValues) {
    realisticStatement();
    statementPdf(pdf("older-list"), true);
    const auto words = form_kit::pdfWords(pdf("older-list"));
    EXPECT_TRUE(endsAt(words, "362.3", 14000));  // 意見価格 of the 公示地
    EXPECT_TRUE(endsAt(words, "362.3", 18200));  // the same as the branch's base
    EXPECT_TRUE(endsAt(words, "350.0", 10400));
    realisticList();
    listPdf(pdf("opinion-list"));
    EXPECT_EQ(pages(pdf("opinion-list")), 1);
    const auto list = form_kit::pdfWords(pdf("opinion-list"));
    EXPECT_NEAR(find(list, "313.5").x1, 28100, 80);
    EXPECT_NEAR(find(list, "(106.0)").x1, 22700, 80);
    EXPECT_EQ(find(list, "世田谷署").page, 1);
}

TEST_F(OlderPrints, LongestValuesStayInTheirColumns) {
    layout_guard::AtTheirLongest atLongest;
    longestStatement();
    statementPdf(pdf("statement-long"), false);
    statementPdf(pdf("older-list-long"), true, true, true);
    EXPECT_EQ(pages(pdf("statement-long")), 5);
    EXPECT_EQ(pages(pdf("older-list-long")), 2);
    // The list numbers its lands over the pages: land 24 opens page 2.
    const auto words = form_kit::pdfWords(pdf("older-list-long"));
    EXPECT_EQ(find(words, "24").page, 2);
    longestList();
    listPdf(pdf("opinion-list-long"), true);
    EXPECT_EQ(pages(pdf("opinion-list-long")), 2);
}

TEST_F(OlderPrints, EveryItemIsWrittenAndLiesInItsCell) {
    longestStatement();
    statementPdf(pdf("a"), false);  // 通常入力: the other grounds in A
    statement->Option4[2].setValue(true);
    statementPdf(pdf("b"), false);  // 内訳より計算: the breakdown in AA
    statementPdf(pdf("c"), true, true, true);
    longestList();
    listPdf(pdf("d"), true);
    const auto statementItems = slotNames({"A", "AA"}, 5);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-04.crf"), opinion::ItemsWrittenTo("OPT-04.crf"),
                                 statementItems);
    const auto listItems = slotNames({"B", "C", "D", "主要標準地番号選択", "その他"}, 23);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-04-1-OLD.crf"), opinion::ItemsWrittenTo("OPT-04-1-OLD.crf"),
                                 listItems);
    const auto opinionItems = slotNames({"B", "C", "D"}, 23);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-08-OLD.crf"), opinion::ItemsWrittenTo("OPT-08-OLD.crf"),
                                 opinionItems);
    for (const char* templ : {"OPT-04-1-OLD.crf", "OPT-08-OLD.crf"})
        form_kit::expectPositions(templ, pdf(std::string("items-") + templ));
}

TEST_F(OlderPrints, NothingMarkedAndAMissingTemplate) {
    auto& s = openStatement();
    s.vaSpread1.SetText(2, 1, "101");
    ui.answerMsgBox("印刷したい宅地に印をつけてください。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    s.vaSpread1.SetText(1, 1, "1");
    fs::remove(dir.path() / "Cor_V8" / "OPT-04-1-OLD.crf");
    // The check makes no page of a missing template: the run says the template is missing.
    ui.answerMsgBox("この様式は印刷出来ません！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    EXPECT_TRUE(ui.pending().empty());
}
