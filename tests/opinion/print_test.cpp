// The worksheet's four prints to PDF: every item of each template written, each item in its cell,
// the values where the form's columns are, no rule through printed text and no text over other
// text (every printed page goes through the template kit's layout check), with realistic and with
// the longest values. MEROVIN_FORM_PDFS=<folder> keeps the PDFs.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "opinion_fixture.h"
#include "output/form_kit.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/check_list.h"
#include "platform/report/render.h"

using namespace opinion_testing;

namespace {

class WorksheetPrint : public WorksheetFixture {
protected:
    void put(int col, int row, const std::string& t) { sheet->vaSpread1.SetText(col, row, t); }

    // Seven lands as an appraiser enters them: a 公示地 and a 基準地 with their children, an appraised
    // base, a branch land.
    void realistic() {
        auto& s = open();
        s.ImText1[0].setText("世田谷");
        s.ImNumber1[1].setValue(1.1);
        s.Check1[4].setValue(1);
        s.Check1[8].setValue(1);
        struct Row {
            const char *number, *place, *user, *kind, *point, *use, *serial, *published, *std, *time, *last, *base;
            const char *d30, *d31, *d32, *d33, *d34, *branch, *lastDiff, *diff, *other;
        } rows[] = {
            {"世田谷-1", "世田谷区三軒茶屋一丁目25番3", "山田　太郎", "公", "目黒", "5", "1", "350.0", "100", "103.5", "340.0", "", "", "", "", "", "", "", "", "", "駅徒歩5分の住宅地"},
            {"世田谷-2", "世田谷区太子堂二丁目10番1", "佐藤　花子", "", "", "", "", "", "", "", "330.0", "世田谷-1", "2", "-3", "0", "0", "1", "", "", "", ""},
            {"世田谷-2-1", "世田谷区太子堂二丁目12番", "鈴木　一郎", "", "", "", "", "", "", "", "300.0", "", "", "", "", "", "", "1", "95.0", "96.0", ""},
            {"世田谷-3", "世田谷区用賀四丁目8番2", "", "基", "世田谷", "5", "8", "410.0", "98.5", "101.2", "400.0", "", "", "", "", "", "", "", "", "", ""},
            {"世田谷-4", "世田谷区成城六丁目3番", "高橋　次郎", "鑑", "", "", "", "280.0", "", "102.0", "270.0", "", "", "", "", "", "", "", "", "", "高級住宅地"},
            {"世田谷-5", "世田谷区上用賀一丁目4番", "", "", "", "", "", "", "", "", "390.0", "世田谷-3", "0", "2.5", "-1", "0", "0", "", "", "", ""},
            {"世田谷-6", "世田谷区砧七丁目1番", "", "", "", "", "", "", "", "", "265.0", "世田谷-4", "-2", "0", "1.5", "0", "0", "", "", "", ""},
        };
        int r = 0;
        for (const auto& x : rows) {
            ++r;
            put(1, r, "1");
            put(2, r, x.number);
            put(4, r, x.place);
            put(5, r, x.user);
            put(6, r, x.last);
            put(14, r, "60");
            put(18, r, x.kind);
            put(19, r, x.point);
            put(20, r, x.use);
            put(21, r, x.serial);
            put(22, r, x.published);
            put(23, r, x.std);
            put(24, r, x.time);
            put(27, r, x.base);
            put(30, r, x.d30), put(31, r, x.d31), put(32, r, x.d32), put(33, r, x.d33), put(34, r, x.d34);
            put(3, r, x.branch);
            put(15, r, x.lastDiff);
            put(16, r, x.diff);
            put(38, r, x.other);
            put(9, r, "101.0");
        }
        put(7, 2, "338.0");
        put(7, 3, "310.0");
        put(7, 5, "276.0");
        put(7, 6, "392.0");
        put(7, 7, "268.0");
        s.ReCALC();
        s.ReCALC();
    }

    // Every column at the longest its cell takes, as the grid's own ranges and lengths have it
    // (-99,999,999.9 for the prices and rates, 60 characters of location and remarks, 30 of land
    // number); the user's name, which the worksheet keeps up to 100 characters, at the 40 the forms'
    // rows show.
    void longest() {
        auto& s = open();
        s.ImText1[0].setText("東西南北中央国税局管");  // 20 bytes
        s.ImNumber1[1].setValue(0);
        s.Check1[4].setValue(1);
        s.Check1[7].setValue(0);
        forms::Grid& g = sheet->vaSpread1;
        for (int r = 1; r <= 24; ++r) {
            put(1, r, "1");
            const std::string number = form_kit::fullWidth(28, "標") + std::to_string(10 + r % 90);
            put(2, r, number);
            put(3, r, r % 6 == 0 ? "1" : "");
            put(4, r, form_kit::longestCell(g, 4, r, "所"));
            put(5, r, form_kit::fullWidth(40, "氏"));
            for (int col = 6; col <= 17; ++col) put(col, r, form_kit::longestCell(g, col, r));
            put(18, r, r % 2 ? "他" : "公");
            put(19, r, "番号番号番号番号");
            for (int col : {20, 21, 22, 23, 24, 25, 28, 30, 31, 32, 33, 34, 35, 36}) put(col, r, form_kit::longestCell(g, col, r));
            put(27, r, number);
            put(38, r, form_kit::longestCell(g, 38, r, "備"));
        }
    }

    std::string pdf(const std::string& name) { return dir.file(name + ".pdf"); }

    // `listed`: the print check list comes up (values at the longest printed too narrow to read) and is
    // answered as a user who goes on.
    void print(const std::string& id, const std::string& file, bool statement, bool pageNumbers = true, bool listed = false) {
        // The order of the run: its question, the marks, the print check, the file, then the page numbers.
        if (statement) ui.answerMsgBox("評定根基を出力します。", forms::vbYes);
        if (listed) testsupport::answerCheckList(ui, checks, sheet->name());
        ui.answerFileDialog(file);
        if (id != "ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ") ui.answerMsgBox("頁番号を印刷しますか？", pageNumbers ? forms::vbYes : forms::vbNo);
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        checks.lines.clear();
        sheet->SSActiveToolBars1.run(id);
    }
    testsupport::CheckList checks;

    int pages(const std::string& file) {
        const std::string info = form_kit::run({"pdfinfo", file});
        const auto at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }

    void keep(const std::string& file) {
        form_kit::keepPdf(file);
    }
};

}  // namespace

TEST_F(WorksheetPrint, StatementOfGroundsWithRealisticValues) {
    realistic();
    print("ID_評定根基PDF出力", pdf("statement"), true);
    keep(pdf("statement"));
    EXPECT_EQ(pages(pdf("statement")), 2);  // six principal lands, five a page
    const auto words = form_kit::pdfWords(pdf("statement"));
    auto find = [&](const std::string& t) {
        for (const auto& w : words)
            if (w.text == t) return w;
        return form_kit::Word{0, 0, 0, 0, 0, ""};
    };
    // The 公示地 of slot 1: price 350 right-aligned at 4400, its first opinion price at 11200.
    const auto price = find("350");
    EXPECT_EQ(price.page, 1);
    EXPECT_NEAR(price.x1, 4400, 80);
    EXPECT_NEAR(price.y0, 4300 + 2800, 120);
    const auto first = find("362");
    EXPECT_NEAR(first.x1, 11200, 80);
    EXPECT_EQ(find("世田谷-1").page, 1);
    EXPECT_EQ(find("公").page, 1);
    // Two lands a page, with the appraiser's name.
    sheet->Option5[1].setValue(true);
    sheet->Check1[10].setValue(1);
    print("ID_評定根基PDF出力", pdf("statement2"), true);
    keep(pdf("statement2"));
    EXPECT_EQ(pages(pdf("statement2")), 3);
}

// Under 総和整数 the row's correction is the integer the statement prints, and the price beside it is
// worked out from that figure: differentials 2.5 and -3 print 100 beside 200 (never beside 199).
TEST_F(WorksheetPrint, TheStatementPrintsTheCorrectionTheRowIsPricedBy) {
    auto& s = open();
    method("総和整数");
    put(1, 1, "1"), put(2, 1, "L1"), put(18, 1, "鑑"), put(22, 1, "200");
    put(1, 2, "1"), put(2, 2, "L2"), put(27, 2, "L1"), put(30, 2, "2.5"), put(32, 2, "-3");
    s.ReCALC();
    EXPECT_EQ(at(35, 2), "100.0");
    EXPECT_EQ(at(36, 2), "200.0");   // 千円単位四捨五入
    // Two rows of a worksheet without its signature: the blanks are named, then printed.
    ui.answerMsgBox("評定根基を出力します。", forms::vbYes);
    answerBlanks();
    ui.answerFileDialog(pdf("integer"));
    ui.answerMsgBox("頁番号を印刷しますか？", forms::vbYes);
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    s.SSActiveToolBars1.run("ID_評定根基PDF出力");
    keep(pdf("integer"));
    const auto words = form_kit::pdfWords(pdf("integer"));
    auto at = [&](double right) {
        std::vector<std::string> texts;
        for (const auto& w : words)
            if (std::abs(w.x1 - right) < 80) texts.push_back(w.text);
        return texts;
    };
    EXPECT_EQ(at(16700), std::vector<std::string>{"100"});
    EXPECT_EQ(at(18800), std::vector<std::string>{"200"});
}

TEST_F(WorksheetPrint, ListsWithRealisticValues) {
    realistic();
    print("ID_意見調書PDF出力", pdf("summary"), false);
    print("ID_意見調書一覧表PDF出力", pdf("list"), false);
    for (const char* f : {"summary", "list"}) keep(pdf(f));
    EXPECT_EQ(pages(pdf("summary")), 1);
    // The statement's list goes to the preview only.
    std::vector<report::PageImage> shown;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        for (int p = 1; p <= pv.pageCount(); ++p) shown.push_back(pv.page(p));
    });
    sheet->SSActiveToolBars1.run("ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    ASSERT_EQ(shown.size(), 1u);
    form_kit::keepPages(shown, "OPT-04-1.pdf");
    // A row's land number (an item) stands on the line of the numbers drawn beside it: the feet of
    // their last digits on one baseline.
    auto foot = [&](const std::string& text) {
        for (const auto& c : shown[0].commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == text) return report::layoutText(*t).back().back().inkY1;
        ADD_FAILURE() << text << " not printed";
        return 0.0;
    };
    EXPECT_NEAR(foot("世田谷-1"), foot("340.0"), 8);
    EXPECT_NEAR(foot("世田谷-3"), foot("400.0"), 8);
}

TEST_F(WorksheetPrint, LongestValuesStayInTheirColumns) {
    layout_guard::AtTheirLongest atLongest;
    longest();
    print("ID_評定根基PDF出力", pdf("statement-long"), true);
    print("ID_意見調書PDF出力", pdf("summary-long"), false, true, true);
    print("ID_意見調書一覧表PDF出力", pdf("list-long"), false, true, true);
    // The statement two lands a page with the appraiser's name (OPT-04-2), the remarks as typed.
    sheet->Option5[1].setValue(true);
    sheet->Check1[10].setValue(1);
    sheet->Option4[0].setValue(true);
    print("ID_評定根基PDF出力", pdf("statement2-long"), true);
    for (const char* f : {"statement-long", "summary-long", "list-long", "statement2-long"}) keep(pdf(f));
    EXPECT_EQ(pages(pdf("summary-long")), 2);
    EXPECT_EQ(pages(pdf("list-long")), 1);
    // The statement's list, to the preview only.
    std::vector<report::PageImage> shown;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        for (int p = 1; p <= pv.pageCount(); ++p) shown.push_back(pv.page(p));
    });
    testsupport::answerCheckList(ui, checks, sheet->name());  // numbers at the longest too narrow to read
    sheet->SSActiveToolBars1.run("ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    EXPECT_FALSE(shown.empty());
    form_kit::keepPages(shown, "OPT-04-1-longest.pdf");
    // Every slot of the forms: the statement five lands a page with the appraiser's name, its
    // remarks as typed (A) and as the breakdown (AA); the statement's list over a full page of
    // principal lands; the expert-opinion list with every land a branch (P, Q and R).
    sheet->Option5[0].setValue(true);
    for (int mode : {0, 2}) {
        sheet->Option4[mode].setValue(true);
        print("ID_評定根基PDF出力", pdf("statement5-long-" + std::to_string(mode)), true);
        keep(pdf("statement5-long-" + std::to_string(mode)));
    }
    for (int r = 1; r <= 24; ++r) put(3, r, "");
    shown.clear();
    testsupport::answerCheckList(ui, checks, sheet->name());  // numbers at the longest too narrow to read
    sheet->SSActiveToolBars1.run("ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    form_kit::keepPages(shown, "OPT-04-1-full-longest.pdf");
    for (int r = 1; r <= 24; ++r) put(3, r, "1");
    print("ID_意見調書一覧表PDF出力", pdf("branches-long"), false, true, true);
    keep(pdf("branches-long"));
}

TEST_F(WorksheetPrint, EveryItemIsWrittenAndLiesInItsCell) {
    realistic();
    sheet->Check1[7].setValue(1);
    print("ID_評定根基PDF出力", pdf("a"), true);
    sheet->Option4[0].setValue(true);  // 通常入力: the remarks go to item A
    print("ID_評定根基PDF出力", pdf("b"), true);
    sheet->Check1[10].setValue(1);
    print("ID_評定根基PDF出力", pdf("c"), true);
    print("ID_意見調書PDF出力", pdf("d"), false);
    print("ID_意見調書一覧表PDF出力", pdf("e"), false);
    MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
    sheet->SSActiveToolBars1.run("ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    // Items of slots the seven lands do not reach are written by longer lists: every name a slot can take.
    auto slotNames = [](std::initializer_list<const char*> names, int n) {
        std::set<std::string> out;
        for (const char* name : names)
            for (int j = 1; j <= n; ++j) out.insert(name + std::to_string(j));
        return out;
    };
    auto within = [](const std::set<std::string>& written, const std::set<std::string>& all) {
        for (const auto& w : written) EXPECT_TRUE(all.count(w)) << w << " written but not in the template";
    };
    const auto statement = slotNames({"A", "AA"}, 5);
    within(SO_OPT_11::ItemsWritten("OPT-04.crf"), statement);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-04.crf"), statement, statement);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-04-2.crf"), statement, statement);
    const auto list = slotNames({"B", "C", "D", "主要標準地番号選択", "その他"}, 23);
    within(SO_OPT_11::ItemsWritten("OPT-04-1.crf"), list);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-04-1.crf"), list, list);
    const auto summary = slotNames({"B", "C", "D"}, 23);
    within(SO_OPT_11::ItemsWritten("OPT-08.crf"), summary);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-08.crf"), summary, summary);
    const auto opinions = slotNames({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R"}, 24);
    within(SO_OPT_11::ItemsWritten("OPT-08-1.crf"), opinions);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("OPT-08-1.crf"), opinions, opinions);
    // The seven lands wrote the first seven slots of every list item.
    for (const char* name : {"A", "B", "I", "R"}) EXPECT_TRUE(SO_OPT_11::ItemsWritten("OPT-08-1.crf").count(name + std::string("7")));
    for (const char* templ : {"OPT-04.crf", "OPT-04-2.crf", "OPT-04-1.crf", "OPT-08.crf", "OPT-08-1.crf"})
        form_kit::expectPositions(templ, pdf(std::string("items-") + templ));
}

TEST_F(WorksheetPrint, NothingMarkedAndAMissingTemplate) {
    auto& s = open();
    s.vaSpread1.SetText(2, 1, "101");
    // No mark is said before any file is asked for.
    ui.answerMsgBox("印刷したい宅地に印をつけてください。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_意見調書PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(fs::exists(pdf("none")));
    // A template missing after page 1 ends the job with the pages printed so far.
    for (int r = 1; r <= 30; ++r) {
        s.vaSpread1.SetText(1, r, "1");
        s.vaSpread1.SetText(2, r, "L" + std::to_string(r));
    }
    answerBlanks();  // rows of their numbers only
    ui.answerFileDialog(pdf("cut"));
    ui.answerMsgBox("頁番号を印刷しますか？", forms::vbYes);
    const fs::path tmpl = dir.path() / "Cor_V8" / "OPT-08.crf";
    fs::copy_file(tmpl, dir.file("OPT-08.keep"));
    // With 30 lands the summary needs two pages; remove the template before printing: the first
    // page's open fails, the job still ends and the user is told.
    fs::remove(tmpl);
    ui.answerMsgBox("この様式は印刷出来ません！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_意見調書PDF出力");
    EXPECT_TRUE(s.isLoaded());
    fs::copy_file(dir.file("OPT-08.keep"), tmpl);
}
