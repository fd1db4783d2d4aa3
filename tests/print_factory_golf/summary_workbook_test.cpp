// The summary pages F-1-2 / G-1-2 and the income and cost pages F-2-2 / G-2-2 in a workbook run, kind
// by kind: each item's cell as the layout file of the kind places it.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/mdu_output.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "print_factory_golf/report_data.h"

namespace {

using fg_testing::ReportData;
namespace fs = std::filesystem;

class SummaryWorkbook : public ReportData {
protected:
    // A golf land's income, reconciliation and appraised-value pages.
    void golfLand(const std::string& land) {
        registry(land, 1, 6, 1, false);
        store::PageValues income;
        income.head["算定方法"] = 1;
        const std::pair<int, double> in[] = {{1, 98765432}, {2, 1234567}, {3, 45678901}, {4, 52000000},
                                             {5, 12000000}, {6, 40000000}, {8, 6.25},    {9, 88888888},
                                             {10, 640000000}};
        for (const auto& [v, x] : in) income.numbers[{1, double(v)}] = x;
        income.memos[{1, 1}] = std::string("収益価格の理由。");
        save("SO_35", land, income);
        store::PageValues reconciliation;
        reconciliation.numbers[{1, 1}] = 77777777;
        reconciliation.memos[{1, 1}] = std::string("標準価格を＄Ｈ円と決定した。");
        reconciliation.memos[{1, 2}] = std::string("市場の特性。");
        save("SO_36", land, reconciliation);
        store::PageValues decision;
        const std::pair<int, double> de[] = {{6, 99}, {7, 765432100}, {8, 620000}, {10, -1.5}, {13, 2}, {16, 0.5}};
        for (const auto& [v, x] : de) decision.numbers[{1, double(v)}] = x;
        decision.memos[{1, 6}] = std::string("標準価格＄Ｈ円から鑑定評価額＄Ｎ円を決定した。");
        decision.memos[{1, 7}] = std::string("個性率による。");
        save("SO_38", land, decision);
        store::PageValues published;
        published.numbers[{1, 29}] = 25000;
        for (int n = 1; n <= 5; ++n) {
            published.texts[{1, double(n + 20)}] = "期間" + std::to_string(n);
            published.numbers[{1, double(n + 33)}] = n == 4 ? 0 : -0.5 * n;
        }
        save("SO_37", land, published);
    }

    // The land's summary and income/cost pages printed into the screen's workbook on their own (no
    // run, so no check works the pages' figures out again); the workbook as they leave it.
    template <class Screen>
    xlsx::Workbook& print(Screen& s, int kind, const std::string& land, const char* const (&sheets)[2],
                          int (Screen::*summary)(const std::string&, int, bool),
                          int (Screen::*detail)(const std::string&, int, bool)) {
        MduOutput::outputGlobals().ExcelOutputKind = kind;
        const std::string base = dir.file(std::string("原本") + sheets[0] + ".xlsx");
        if (!fs::exists(base)) {
            xlsx::NewWorkbook wb(base);
            for (const char* sheet : sheets) {
                wb.addSheet(sheet);
                wb.set(sheet, "A1", std::string(sheet));
            }
            wb.save();
        }
        const fs::path out = dir.path() / (land + std::to_string(kind));
        fs::create_directories(out);
        s.NewExcelPath = out.string();
        s.ExcelSavePass = "";
        auto& book = WorkbookOf::book(s);
        EXPECT_TRUE(MduOutput::OpenExcelWorkbook(book, base, ""));
        s.ExcelFlag = true;
        (s.*summary)(land, 0, true);
        (s.*detail)(land, 0, true);
        s.ExcelFlag = false;
        return *book;
    }

    // The screen's workbook, which only a run opens otherwise.
    struct WorkbookOf : print::SeriesReportScreen {
        static MduOutput::Workbook& book(print::SeriesReportScreen& s) { return s.*(&WorkbookOf::book_); }
    };
};

struct Cell {
    const char* sheet;
    const char* item;
    const char* kind1;
    const char* kind2;
};

// The large factory's income rate is a fraction in the second kind only, the golf course's in either;
// the summary's time rates are figures, a rate of 0 beside its text 0.0% as on paper;
// the cost page's effective rate is a fraction and its case label carries the case number; a price
// of its own keeps the rate and both prices.
TEST_F(SummaryWorkbook, CellsOfTheSummaryAndIncomePagesByKind) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "no spreadsheet engine";
    factoryLandA();
    golfLand("ゴルフ-1");
    const Cell factoryCells[] = {
        {"Ｆ-1-2", "収益価格", "99,999,999", "99,999,999"},
        {"Ｆ-1-2", "積算価格", "2,222,222", "2,222,222"},
        {"Ｆ-1-2", "標準価格", "99,999,999", "99,999,999"},
        {"Ｆ-1-2", "個性街路", "1.5", "1.5"},
        {"Ｆ-1-2", "個性率", "2.5", "2.5"},
        {"Ｆ-1-2", "鑑定評価額", "1,234,567,890", "1,234,567,890"},
        {"Ｆ-1-2", "鑑定単価", "999,999", "999,999"},
        // A time rate is a figure (2.5 is 0.025); a rate of 0 beside its line's text reads 0.0%, as on paper.
        {"Ｆ-1-2", "時点格差1", "0.0%", "0.0%"},
        {"Ｆ-1-2", "時点格差2", "0.025", "0.025"},
        {"Ｆ-1-2", "時点内訳3", "時点3", "時点3"},
        {"Ｆ-1-2", "時点格差3", "-0.008", "-0.008"},
        {"Ｆ-1-2", "時点格差4", "0.012", "0.012"},
        {"Ｆ-1-2", "時点内訳5", "時点5", "時点5"},
        {"Ｆ-1-2", "時点格差5", "0.004", "0.004"},
        {"Ｆ-2-2", "総収益", "123,456,789", "123,456,789"},
        {"Ｆ-2-2", "土地に帰属する純収益", "60,000,000", "60,000,000"},
        {"Ｆ-2-2", "未収入率", "0.05", "0.05"},
        {"Ｆ-2-2", "未収入円", "1,234,567", "1,234,567"},
        {"Ｆ-2-2", "還元利回り", "4.5", "0.045"},
        {"Ｆ-2-2", "収益価格総額", "987,654,321", "987,654,321"},
        {"Ｆ-2-2", "収益価格", "99,999,999", "99,999,999"},
        {"Ｆ-2-2", "造成事例番号1", "Z01 - 1", "Z01 - 1"},
        {"Ｆ-2-2", "造成事例番号2", "1", "1"},
        {"Ｆ-2-2", "取得価格-事情補正", "1234567", "1234567"},
        {"Ｆ-2-2", "有効率", "0.65", "0.65"},
        {"Ｆ-2-2", "熟成度修正", "95", "95"},
        {"Ｆ-2-2", "積算価格", "2,222,222", "2,222,222"},
        {"Ｆ-2-2", "地域要因-交通", "-2", "-2"},
    };
    const Cell golfCells[] = {
        {"Ｇ-1-2", "収益価格", "88,888,888", "88,888,888"},
        {"Ｇ-1-2", "標準価格", "77,777,777", "77,777,777"},
        {"Ｇ-1-2", "個性街路", "-1.5", "-1.5"},
        {"Ｇ-1-2", "個性画地", "2", "2"},
        {"Ｇ-1-2", "個性率", "0.5", "0.5"},
        {"Ｇ-1-2", "鑑定評価額", "765,432,100", "765,432,100"},
        {"Ｇ-1-2", "鑑定単価", "620,000", "620,000"},
        {"Ｇ-1-2", "時点内訳1", "期間1", "期間1"},
        {"Ｇ-1-2", "時点格差3", "-0.015", "-0.015"},
        {"Ｇ-1-2", "時点内訳4", "期間4", "期間4"},
        {"Ｇ-1-2", "時点格差4", "0.0%", "0.0%"},
        {"Ｇ-1-2", "時点内訳5", "期間5", "期間5"},
        {"Ｇ-1-2", "時点格差5", "-0.025", "-0.025"},
        {"Ｇ-2-2", "売上高", "98,765,432", "98,765,432"},
        {"Ｇ-2-2", "売上高1", "1,234,567", "1,234,567"},
        {"Ｇ-2-2", "総費用", "45,678,901", "45,678,901"},
        {"Ｇ-2-2", "土地に帰属する純収益", "40,000,000", "40,000,000"},
        {"Ｇ-2-2", "還元利回り", "0.0625", "0.0625"},
        {"Ｇ-2-2", "収益価格総額", "640,000,000", "640,000,000"},
        {"Ｇ-2-2", "収益価格", "88,888,888", "88,888,888"},
    };
    for (int kind : {1, 2}) {
        const std::string layout = dir.file(kind == 2 ? "HyokaExcel_H31ALL.ini" : "HyokaExcel_H31.ini");
        auto check = [&](xlsx::Workbook& book, const Cell& c) {
            const std::string address = QvGlobal::ReadIni(c.sheet, c.item, layout);
            ASSERT_FALSE(address.empty()) << c.sheet << " " << c.item;
            EXPECT_EQ(book.text(c.sheet, address), kind == 1 ? c.kind1 : c.kind2) << c.sheet << " " << c.item << " " << kind;
        };
        {
            auto& s = factory();
            auto& book = print(s, kind, "大工場-A", {"Ｆ-1-2", "Ｆ-2-2"}, &SO_PRN_03::PRN_F_1_2, &SO_PRN_03::PRN_F_2_2);
            for (const Cell& c : factoryCells) check(book, c);
        }
        {
            auto& s = golf();
            auto& book = print(s, kind, "ゴルフ-1", {"Ｇ-1-2", "Ｇ-2-2"}, &SO_PRN_05::PRN_G_1_2, &SO_PRN_05::PRN_G_2_2);
            for (const Cell& c : golfCells) check(book, c);
        }
    }
}

}  // namespace
