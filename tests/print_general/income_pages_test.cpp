// The summary page S-1-2, the income and cost page S-2-2 and the direct-method pages S-2-3, S-2-4:
// what each reader writes from the stored pages and the case masters, branch by branch, in print and
// in workbook output; every template item written by some branch; items in their cells.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/xlsx/xlsx.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"
#include "store/file_settings_store.h"
#include "store/page_values.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

// A name missing from `text` means the page routine did not touch that item, while a name with ""
// means it was reached and left blank. The tests keep the two apart: `count()` checks that
// something was not written, and `at()` checks a written value and throws when the name is absent,
// which fails the test.
struct Printed {
    std::string templ;
    std::map<std::string, std::string> text;  // items reached, with what they hold
    std::set<std::string> hidden;             // items reached and hidden
};

// Turns a template path into the key the tests group pages by, for example ".../Qv_S-1-2.crf" into
// "Qv_S-1-2". Just the last extension goes, and the hyphens stay.
std::string stemOf(const std::string& path) { return fs::path(path).stem().string(); }

// Two routes lead to an assertion. On paper, `page()` and the case helpers fill the databases,
// `screen()` opens the print screen and `print()` calls one page routine, whose result arrives
// through the page hook. For workbooks, cells of the screen's grid are clicked, `workbook()` runs
// the whole print and `cell()` looks the result up. Data has to be stored before the print that
// should show it.
class IncomePages : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        // The engine state and the output globals are reached through global functions and outlive
        // a test, so they are set back before anything is printed. Otherwise the `ExcelOutputKind`
        // that `workbook()` leaves behind would still be set in the next test of the same process.
        MduPrint_V7::ResetPrintEngine();
        MduOutput::outputGlobals() = MduOutput::OutputGlobals{};
        copyPrintTemplatesAndLayouts(dir.path());
        print::RegisterGeneralPrint();
        core::fileSettings().Set01Options[13] = 1;
        dao::Database set = SOU_SOUZO::CreateSettingsDatabase(SOU_SOUZO::SettingsPath());
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 38, 1)");
        // Land n is also row n of the print screen's grid, so a click on (10, 2) marks column 10
        // for 住宅地-2.
        addLand(1, "住宅地-1", 1, 1);
        addLand(2, "住宅地-2", 1, 1);
        for (const char* land : {"住宅地-1", "住宅地-2"}) {
            // The two values differ on purpose: the reason text must show 165.50, and a printer
            // that took value 4 instead of value 1 would show the 20.
            putRow("SO_02", "実数テーブル", land, 1, 1, 165.5);  // area
            putRow("SO_02", "実数テーブル", land, 1, 4, 20.0);   // appraisal date's day
        }
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    // Stores `v` as the land's page, opening the page's database when an earlier call already made
    // it. Tests therefore keep one `PageValues`, change a value and call this again before the
    // next print; changing `v` alone has no effect on what prints.
    void page(const std::string& name, const std::string& land, const store::PageValues& v) {
        const std::string path = SOU_SOUZO::PageDatabasePath(name);
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(name, path);
        store::savePage(db, land, v);
    }

    // A direct-method case of the master with its fields and values.
    void directCase(const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                    const std::map<std::pair<double, double>, double>& values) {
        // The name and number form the key under which an income page adopts the case: the page
        // repeats them in texts {1, 1} and numbers {1, 1}. Both places must agree, as with "A01"
        // and 3 in `DirectPages`, or nothing of the case prints.
        case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", name, number,
                                        fields, values);
    }
    // A development case, with its standard-content row when `side` is given.
    void developmentCase(const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                         const std::map<std::pair<double, double>, double>& values,
                         const std::map<std::string, dao::Variant>* side) {
        const std::string file = folder() + "/Qv_SO_Z01.MDB";
        // All development cases of a test share one file, so it is created for the first case
        // alone. The cost page test then adds "Y" beside "Z".
        if (!fs::exists(file)) store::createDatabase(file, cases::developmentLayout().database("Qv_SO_Z01"));
        auto db = dao::Database::open(file);
        cases::FlatCase c;
        c.key = {name, number};
        // The names of the given fields go to the writer next to the case itself, so a field left
        // out of `fields` is also left out of this list.
        std::vector<std::string> written;
        for (const auto& [k, v] : fields) {
            c.fields[k] = v;
            written.push_back(k);
        }
        for (const auto& [k, v] : values) c.values[{k.first, k.second}] = v;
        // Without `side` the case keeps its default, empty standard content. The cost page test
        // uses this for "Y" and expects the 標準内容 items to stay untouched.
        if (side) c.side = *side;
        // The whole case goes in as one transaction. If the writer throws, `commitTrans` is not
        // reached and no half of a case is committed.
        db.beginTrans();
        cases::writeFlatCase(db, cases::developmentLayout(), c, written);
        db.commitTrans();
    }

    // Opens the print screen, displays it and hooks its page event. Settings and stored pages may
    // still change afterwards: many tests keep one screen and print from it again after new saves.
    SO_PRN_01& screen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        EXPECT_NE(w, nullptr);
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        // Runs for every page a routine fills and copies texts and visibility out, because the
        // page is handed over by reference for the call. A test that assigns its own hook replaces
        // this one, and `printed` then stays empty unless the new hook fills it.
        s.onPageFilled = [this](report::Page& p) {
            Printed out;
            out.templ = stemOf(p.templ().path);
            for (const auto& name : p.itemsReached()) {
                const report::Item* item = p.findItem(name);
                // A name that was reached but has no item on the page is passed over, so `text`
                // holds items that really exist there.
                if (!item) continue;
                out.text[name] = item->text;
                if (!item->visible) out.hidden.insert(name);
            }
            printed.push_back(out);
        };
        return s;
    }

    // One form of one land printed straight to a PDF, without the pre-print check.
    Printed print(SO_PRN_01& s, int col, const std::string& land) {
        // Cleared first so that the last entry below can only come from this call. The PDF path is
        // the same for all calls in a test, so a later print takes the place of the earlier file.
        printed.clear();
        MduPrint_V7::printGlobals().PdfOutputPath = dir.file("page.pdf");
        s.PrintMode = 2;
        layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
        // `col` is the form's column in the screen's grid, the same number `clickCell` takes: 8
        // for S-1-2, 10 for S-2-2, 11 for S-2-3 and 12 for S-2-4. Another number prints nothing
        // and gives back an empty `Printed`.
        if (col == 8) s.PRN_S_1_2(land, 0, true);
        else if (col == 10) s.PRN_S_2_2(land, 0, true);
        else if (col == 11) s.PRN_S_2_3(land, 0, true);
        else if (col == 12) s.PRN_S_2_4(land, 0, true);
        // Ends the job the page routine opened. It has to come before the PDF is read, as the
        // longest-prose test does right after `print()`.
        MduPrint_V7::EndPrintJob(2, 1, 1);
        // If a routine fills several pages, the last one is returned; the others remain in
        // `printed`.
        return printed.empty() ? Printed{} : printed.back();
    }

    // A workbook run of the marked forms; the item's cell read back through the layout file.
    std::unique_ptr<xlsx::Workbook> workbook(SO_PRN_01& s, int kind, const std::string& land = "住宅地-1") {
        // The kind has to be set before the run starts, since `PRN_MAIN` takes no kind of its own
        // here. The callers pass 1 and 2 in turn.
        MduOutput::outputGlobals().ExcelOutputKind = kind;
        const std::string base = dir.file("原本.xlsx");
        // The source workbook is built once per test and serves both kinds. It needs a sheet for
        // each of the four forms; the names are the same ones `cell()` uses as sections of the
        // layout file.
        if (!fs::exists(base)) {
            xlsx::NewWorkbook wb(base);
            for (const char* sheet : {"S-1-2", "S-2-2", "S-2-3", "S-2-4"}) {
                wb.addSheet(sheet);
                wb.set(sheet, "A1", std::string(sheet));
            }
            wb.save();
        }
        // Each kind writes into its own folder, "xls1" or "xls2". The file is named after the land
        // in both, so with a shared folder the second run would meet the first run's workbook.
        const fs::path out = dir.path() / ("xls" + std::to_string(kind));
        fs::create_directories(out);
        s.BaseExcelPath = base;
        s.NewExcelPath = out.string();
        // The run can bring up the message list as a modal form. The handler hides it at once so
        // that `PRN_MAIN` can go on without a user.
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
        EXPECT_TRUE(s.PRN_MAIN(true));
        EXPECT_TRUE(MduOutput::FailedWrites().empty());
        // A run writes one workbook per marked land. This opens the one for `land`; a test that
        // marked a second land opens the other file itself from the same folder.
        return xlsx::Workbook::open((out / (land + ".xlsx")).string());
    }
    std::string cell(xlsx::Workbook& book, const std::string& sheet, const std::string& item) {
        // The layout file maps an item to a cell address, with the sheet as section and the item
        // as key. A missing key yields "?" and not "", because several tests expect an empty cell
        // and would otherwise accept an item that has no address at all.
        const std::string address = QvGlobal::ReadIni(sheet, item, dir.file("HyokaExcel_H31.ini"));
        EXPECT_FALSE(address.empty()) << sheet << " " << item;
        return address.empty() ? "?" : book.text(sheet, address);
    }
    // A workbook run of the land's pages marked in `cols`, in each layout kind: every cell as given
    // for that kind.
    struct BookCell {
        const char* sheet;
        const char* item;
        const char* kind1;
        const char* kind2;
    };
    // `N` is deduced from the array, so a test passes its table without a count. Row 1 is clicked
    // in every column given, which makes this helper good for 住宅地-1 alone.
    template <std::size_t N>
    void expectCellsByKind(std::initializer_list<int> cols, const BookCell (&cells)[N]) {
        // Each kind goes through a full round: open the screen, mark the columns, run, compare,
        // and leave by the 戻る command before the next kind starts.
        for (int kind : {1, 2}) {
            auto& s = screen();
            for (int col : cols) s.vaSpread1.clickCell(col, 1);
            auto book = workbook(s, kind);
            // An `ASSERT_` returns from this helper and not from the test that called it, so a
            // missing workbook skips the remaining checks of both kinds while the caller carries
            // on.
            ASSERT_TRUE(book);
            for (const BookCell& c : cells)
                EXPECT_EQ(cell(*book, c.sheet, c.item), kind == 1 ? c.kind1 : c.kind2) << c.sheet << " " << c.item << " " << kind;
            s.SSActiveToolBars1.run("ID_戻る");
        }
    }

    std::vector<Printed> printed;
};

// --- S-1-2 and S-2-2 -------------------------------------------------------------------------------

TEST_F(IncomePages, SummaryPricesAndTheirSlash) {
    // One price and method are written to both pages, as value 22 of the income page and value 19
    // of the cost page, so each row checks two items. A negative price gives the slash, method 3
    // gives it even for 123456, 0 stays blank, and method 2 prints the price.
    auto& s = screen();
    struct Row {
        double price;
        int method;
        const char* want;
    } rows[] = {{-5, 1, "／"}, {123456, 3, "／"}, {0, 1, ""}, {123456, 2, "123,456"}};  // 0: never worked out
    for (const Row& r : rows) {
        store::PageValues income, cost;
        income.head["算定方法"] = r.method;
        income.numbers[{1, 22}] = r.price;
        cost.head["算定方法"] = r.method;
        cost.numbers[{1, 19}] = r.price;
        page("SO_04", "住宅地-1", income);
        page("SO_05", "住宅地-1", cost);
        const Printed p = print(s, 8, "住宅地-1");
        EXPECT_EQ(p.text.at("収益価格"), r.want) << r.price << " " << r.method;
        EXPECT_EQ(p.text.at("積算価格"), r.want) << r.price << " " << r.method;
    }
}

// A land's forms of a run share its page reads; another land, and the next run, read the file afresh.
TEST_F(IncomePages, SharedReadsLastOnlyWhileTheLandIsPrinted) {
    auto& s = screen();
    store::PageValues income;
    income.head["算定方法"] = 1;
    income.numbers[{1, 22}] = 1000;
    page("SO_04", "住宅地-1", income);
    {
        // The shared reads last as long as this object. Its inner block is what ends them, so the
        // last print of the test has to stand outside.
        const GeneralLandReads reads("住宅地-1");
        EXPECT_EQ(print(s, 8, "住宅地-1").text.at("収益価格"), "1,000");
        // Both lands get 2000 while land 1's reads are still held. Land 2 must show the new figure
        // at once, since the object covers land 1; land 1 is checked after the block, where a
        // leftover read would still give 1,000.
        income.numbers[{1, 22}] = 2000;
        page("SO_04", "住宅地-1", income);
        page("SO_04", "住宅地-2", income);
        EXPECT_EQ(print(s, 8, "住宅地-2").text.at("収益価格"), "2,000");
    }
    EXPECT_EQ(print(s, 8, "住宅地-1").text.at("収益価格"), "2,000");
}

// The same stored figures are printed under method 2, under method 1, with option 73 on and with a
// price of 0, so any difference between the prints comes from the one thing changed in between.
TEST_F(IncomePages, IncomeBreakdownOnlyByTheFirstMethod) {
    auto& s = screen();
    store::PageValues v;
    v.head["算定方法"] = 2;
    // Fills values 2 to 8 with 2000 to 8000. Value 7 is a rate and is overwritten on the next
    // line, so the loop must come first.
    for (int k = 2; k <= 8; ++k) v.numbers[{1, double(k)}] = 1000 * k;
    v.numbers[{1, 7}] = 0.0525;
    v.numbers[{1, 21}] = 5.5;
    v.numbers[{1, 22}] = 48000;
    v.numbers[{1, 23}] = 7920000;
    v.memos[{1, 3}] = "収益還元法を適用した。";
    page("SO_04", "住宅地-1", v);
    Printed p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("収益価格理由"), "収益還元法を適用した。");
    // Under method 2 the breakdown items are not even reached, which is why this asks for the
    // name's absence and not for an empty text.
    EXPECT_FALSE(p.text.count("総収益"));

    v.head["算定方法"] = 1;
    page("SO_04", "住宅地-1", v);
    p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("総収益"), "2,000");
    EXPECT_EQ(p.text.at("未収入率"), "0.0525");
    EXPECT_EQ(p.text.at("還元利回り"), "5.5");
    EXPECT_EQ(p.text.at("収益価格総額"), "7,920,000");
    EXPECT_EQ(p.text.at("収益価格"), "48,000");
    core::fileSettings().Set01Options[73] = 1;
    p = print(s, 10, "住宅地-1");
    // With option 73 on, the stored fraction 0.0525 prints as a percentage with two decimals. The
    // two leading blanks are part of the expected text.
    EXPECT_EQ(p.text.at("未収入率"), "  5.25%");

    // An income price of 0 blanks the rate and both prices, though the rate is stored.
    v.numbers[{1, 22}] = 0;
    page("SO_04", "住宅地-1", v);
    p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("還元利回り"), "");
    EXPECT_EQ(p.text.at("収益価格総額"), "");
    EXPECT_EQ(p.text.at("収益価格"), "");
}

TEST_F(IncomePages, CostPageWithItsDevelopmentCase) {
    core::fileSettings().Set01Options[36] = 1;
    const std::map<std::string, dao::Variant> side{{"造成標準内容１", "盛土"}, {"造成標準内容２", "擁壁"},
                                                   {"造成標準内容３", "道路"}, {"付帯標準内容１", "設計"},
                                                   {"付帯標準内容２", "金利"}};
    // On value page 5, values 2, 7 and 12 are the monthly rates of the land, the construction cost
    // and the incidental cost. A positive, a zero and a negative one are given to see "+0.35",
    // "0.00" and "-0.20". On value page 4, the 9 in value 3 is there to show up if a printer
    // counts the incidental rates from the wrong place.
    developmentCase("Z", 1, {{"事例番号", "造-1"}, {"事情の有無", "無"}, {"事情の内容", "事情なし"}},
                    {{{5, 2}, 0.35}, {{5, 7}, 0}, {{5, 12}, -0.2}, {{4, 0}, 1.5}, {{4, 1}, -2}, {{4, 2}, 0},
                     {{4, 3}, 9}, {{4, 4}, 3}, {{4, 5}, -1}},
                    &side);
    developmentCase("Y", 2, {{"事情の有無", "有"}, {"事情の内容", "事情なし"}}, {}, nullptr);
    auto& s = screen();
    s.Option4Value("1");
    store::PageValues v;
    v.texts[{1, 1}] = "Z";
    v.numbers[{1, 1}] = 1;
    // Under this setting the printed case label is the page's own text 3 and number 20, "造-1" and
    // 12, and not the key "Z" and 1 that finds the case in the master.
    v.texts[{1, 3}] = "造-1";
    v.numbers[{1, 20}] = 12;
    v.texts[{1, 4}] = "千代田区一番町";
    // Values 21 and 22 are the first two regional factors, and 23 is left out deliberately: the 環境
    // line must then print "0.0" and not stay blank.
    const std::pair<int, double> numbers[] = {{2, 30000}, {3, 100}, {4, 101.5}, {5, 30450}, {16, 102.9}, {17, 48591},
                                              {18, 100}, {19, 48591}, {21, 5}, {22, -2}, {27, 85}, {28, 60000}};
    for (const auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
    v.memos[{1, 2}] = "原価法を適用した。";
    page("SO_05", "住宅地-1", v);
    Printed p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("造成事例番号1"), "造-1");
    EXPECT_EQ(p.text.at("造成事例番号2"), "12");
    EXPECT_EQ(p.text.at("取得価格-事情補正"), "100.0");
    EXPECT_EQ(p.text.at("有効率"), "85.0");
    EXPECT_EQ(p.text.at("積算価格"), "48,591");
    EXPECT_EQ(p.text.at("地域要因-街路"), "+5.0");
    EXPECT_EQ(p.text.at("地域要因-交通"), "-2.0");
    EXPECT_EQ(p.text.at("地域要因-環境"), "0.0");
    // With 事情の有無 at "無" the page prints "正常" and ignores the stored wording. Case "Y" below has
    // the same wording with "有", and there the wording itself prints.
    EXPECT_EQ(p.text.at("素地-事情の内容"), "正常");
    EXPECT_EQ(p.text.at("素地-月率変動率"), "+0.35");
    EXPECT_EQ(p.text.at("造成工事費-月率変動率"), "0.00");
    EXPECT_EQ(p.text.at("付帯費用-月率変動率"), "-0.20");
    EXPECT_EQ(p.text.at("造成工事費-標準内容2"), "擁壁");
    EXPECT_EQ(p.text.at("造成工事費-標準率1"), "+1.5");
    EXPECT_EQ(p.text.at("造成工事費-標準率3"), "0.0");
    // The incidental-cost rates are values 4 and 5; value 3 never prints.
    EXPECT_EQ(p.text.at("付帯費用-標準率1"), "+3.0");
    EXPECT_EQ(p.text.at("付帯費用-標準率2"), "-1.0");

    // Another case: circumstances present, no standard-content row.
    v.texts[{1, 1}] = "Y";
    v.numbers[{1, 1}] = 2;
    page("SO_05", "住宅地-1", v);
    p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("素地-事情の内容"), "事情なし");
    EXPECT_FALSE(p.text.count("造成工事費-標準内容1"));
    // Case "Y" has no values at all, yet its rate items are still written, as 0.0. The texts of
    // the standard content are the ones that disappear with the missing row.
    EXPECT_EQ(p.text.at("造成工事費-標準率1"), "0.0");

    // A cost price of 0: only the reason.
    v.numbers[{1, 19}] = 0;
    page("SO_05", "住宅地-1", v);
    p = print(s, 10, "住宅地-1");
    EXPECT_EQ(p.text.at("原価法理由"), "原価法を適用した。");
    EXPECT_FALSE(p.text.count("造成所在"));
    EXPECT_FALSE(p.text.count("素地-事情の内容"));
}

// The summary and income/cost pages in a workbook run, kind by kind: the income rate a fraction in the
// second kind only, the cost page's rate a fraction and its case label with the case number, the
// prices, the appraised value's factors and the time rates (a rate of 0 too) as figures.
TEST_F(IncomePages, WorkbookCellsOfTheSummaryAndIncomeCostPages) {
    core::fileSettings().Set01Options[36] = 1;
    core::fileSettings().Set01Options[65] = 1;  // the income pages keep their figures through the check
    store::PageValues income;
    income.head["算定方法"] = 1;
    const std::pair<int, double> in[] = {{2, 4800000}, {3, 1200000}, {4, 3600000}, {5, 1200000}, {6, 2400000},
                                         {7, 0.05},    {8, 240000},  {21, 4.5},    {22, 980000},  {23, 53333333}};
    for (const auto& [k, x] : in) income.numbers[{1, double(k)}] = x;
    income.memos[{1, 3}] = "収益還元法を適用した。";
    page("SO_04", "住宅地-1", income);
    store::PageValues cost;
    // This key has no case behind it, and texts {1, 3} is not set. The workbook then gets the
    // label "Z - 7", joined from name and number, and the number alone in the second item.
    cost.texts[{1, 1}] = "Z";
    cost.numbers[{1, 1}] = 7;
    cost.texts[{1, 4}] = "千代田区一番町";
    // Only figures the check leaves as they are (the case is not in the master).
    const std::pair<int, double> co[] = {{19, 48591}, {21, 5}, {22, -2}, {27, 85}};
    for (const auto& [k, x] : co) cost.numbers[{1, double(k)}] = x;
    page("SO_05", "住宅地-1", cost);
    store::PageValues published;
    published.numbers[{1, 4}] = 500000;
    published.texts[{1, 3}] = "令和5年後半";
    published.numbers[{1, 9}] = 2.5;
    published.texts[{1, 4}] = "令和6年前半";  // a rate of 0 beside its text
    published.numbers[{1, 25}] = 1.26;             // printed +1.3, a cell of 1.3 %
    page("SO_07", "住宅地-1", published);
    // The two last columns are the cell texts for kind 1 and kind 2. Of these items just 還元利回り
    // differs: 4.5 is written as it stands in kind 1 and divided by 100 in kind 2. 未収入率 is stored
    // as a fraction already and stays 0.05 in both.
    const BookCell cells[] = {
        {"S-2-2", "総収益", "4,800,000", "4,800,000"},
        {"S-2-2", "土地に帰属する純収益", "2,400,000", "2,400,000"},
        {"S-2-2", "未収入率", "0.05", "0.05"},
        {"S-2-2", "未収入円", "240,000", "240,000"},
        {"S-2-2", "還元利回り", "4.5", "0.045"},
        {"S-2-2", "収益価格総額", "53,333,333", "53,333,333"},
        {"S-2-2", "収益価格", "980,000", "980,000"},
        {"S-2-2", "収益価格理由", "収益還元法を適用した。", "収益還元法を適用した。"},
        {"S-2-2", "造成事例番号1", "Z - 7", "Z - 7"},
        {"S-2-2", "造成事例番号2", "7", "7"},
        {"S-2-2", "造成所在", "千代田区一番町", "千代田区一番町"},
        {"S-2-2", "有効率", "0.85", "0.85"},
        {"S-2-2", "積算価格", "48,591", "48,591"},
        {"S-2-2", "地域要因-交通", "-2", "-2"},
        {"S-1-2", "収益価格", "980,000", "980,000"},
        {"S-1-2", "積算価格", "48,591", "48,591"},
        // A time rate is a figure (2.5 is 0.025); a rate of 0 beside its line's text reads 0.0%, as on paper.
        {"S-1-2", "時点格差2", "0.025", "0.025"},
        {"S-1-2", "時点格差3", "0.0%", "0.0%"},
        {"S-1-2", "地価変動上期", "0.013", "0.013"},
    };
    expectCellsByKind({8, 10}, cells);
}

TEST_F(IncomePages, PublishedPointAndChangeRates) {
    core::fileSettings().Set01Options[36] = 1;
    auto& s = screen();
    store::PageValues v;
    // Both points priced: the 公示 point wins.
    v.numbers[{1, 4}] = 500000;
    // Value 29 is the 基準地 price and value 4 the 公示 price. The region name, numbers, date and
    // adjustments printed below come from the 公示 group as long as value 4 is not 0.
    v.numbers[{1, 29}] = 400000;
    v.texts[{1, 2}] = "  千代田  ";
    v.numbers[{1, 2}] = 13;
    v.numbers[{1, 3}] = 5;
    v.texts[{1, 37}] = "令和";
    // Year 1 of an era prints as "元", not as "1". The 13 in value 2 likewise prints as its
    // land-use mark, "(林)".
    v.numbers[{1, 51}] = 1;
    v.numbers[{1, 52}] = 1;
    v.numbers[{1, 5}] = 101.3;
    // An adjustment of 0 prints a slash here, unlike a factor or a time rate, where 0 beside a
    // text prints 0.0.
    v.numbers[{1, 6}] = 0;
    v.numbers[{1, 8}] = 512000;
    v.texts[{1, 3}] = "令和5年後半";  // the first line of the page's breakdown, where users type first
    v.numbers[{1, 9}] = 7;
    v.texts[{1, 4}] = "令和6年前半";
    v.numbers[{1, 10}] = 1.26;
    v.texts[{1, 5}] = "令和6年後半";  // value 0 with a text
    v.texts[{1, 8}] = "街路";
    v.numbers[{1, 14}] = -1.5;
    v.texts[{1, 9}] = "";  // value 0 and no text: not written
    // The two change rates round to one decimal, 1.26 to +1.3 and -0.34 to -0.3, and carry no
    // percent sign. The time rates above round in the same way but do carry one.
    v.numbers[{1, 25}] = 1.26;
    v.numbers[{1, 50}] = -0.34;
    page("SO_07", "住宅地-1", v);
    Printed p = print(s, 8, "住宅地-1");
    EXPECT_EQ(p.text.at("地域名"), "千代田");
    EXPECT_EQ(p.text.at("公番号1"), "(林)");
    EXPECT_EQ(p.text.at("公番号2"), "5");
    EXPECT_FALSE(p.text.count("基番号1"));
    EXPECT_EQ(p.text.at("公示等和暦"), "令和");
    EXPECT_EQ(p.text.at("公示等年"), "元");
    EXPECT_EQ(p.text.at("公示価格等"), "500,000");
    EXPECT_EQ(p.text.at("標準化補正"), "／");
    EXPECT_EQ(p.text.at("規比準価格"), "512,000");
    // The page's lines that hold something fill the form's four lines in order, the first included.
    EXPECT_FALSE(p.text.count("時点内訳1"));
    EXPECT_EQ(p.text.at("時点内訳2"), "令和5年後半");
    EXPECT_EQ(p.text.at("時点格差2"), "+7.0%");
    EXPECT_EQ(p.text.at("時点内訳3"), "令和6年前半");
    EXPECT_EQ(p.text.at("時点格差3"), "+1.3%");
    EXPECT_EQ(p.text.at("時点格差4"), "0.0%");
    EXPECT_FALSE(p.text.count("時点格差5"));
    EXPECT_EQ(p.text.at("標準格差1"), "-1.5");
    EXPECT_FALSE(p.text.count("標準格差2"));
    EXPECT_EQ(p.text.at("地価変動上期"), "+1.3");
    EXPECT_EQ(p.text.at("地価変動下期"), "-0.3");

    // Only the 基準地 priced.
    v.numbers[{1, 4}] = 0;
    v.numbers[{1, 27}] = 3;
    page("SO_07", "住宅地-1", v);
    p = print(s, 8, "住宅地-1");
    EXPECT_EQ(p.text.at("基番号1"), "3");
    EXPECT_EQ(p.text.at("公示価格等"), "400,000");
    EXPECT_FALSE(p.text.count("公番号1"));

    // Every line of the page's time breakdown filled: all five print, none is left off.
    v.numbers[{1, 4}] = 500000;
    for (int n = 1; n <= 5; ++n) {
        v.texts[{1, double(n + 2)}] = "期間" + std::to_string(n);
        v.numbers[{1, double(n + 8)}] = n;
    }
    page("SO_07", "住宅地-1", v);
    p = print(s, 8, "住宅地-1");
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(p.text.at("時点内訳" + std::to_string(n + 1)), "期間" + std::to_string(n));
        EXPECT_EQ(p.text.at("時点格差" + std::to_string(n + 1)), "+" + std::to_string(n) + ".0%");
    }
    // The previous step put the 公示 price back. It has to be 0 again, together with value 29 below,
    // or the next print would still show a point.
    v.numbers[{1, 4}] = 0;

    // Neither: only the change rates.
    v.numbers[{1, 29}] = 0;
    page("SO_07", "住宅地-1", v);
    p = print(s, 8, "住宅地-1");
    EXPECT_FALSE(p.text.count("地域名"));
    EXPECT_FALSE(p.text.count("時点格差2"));
    EXPECT_EQ(p.text.at("地価変動上期"), "+1.3");
}

// The reason text's ＄Ｍ is the land area, the registry's first value, not the appraisal date's day.
TEST_F(IncomePages, AppraisedValueReasonTakesTheLandArea) {
    auto& s = screen();
    store::PageValues v;
    v.numbers[{1, 6}] = 0;  // passed as 100
    v.numbers[{1, 7}] = 165500000;
    v.numbers[{1, 8}] = 1000000;
    // Value 13 becomes 3, value 16 becomes 1, value 10 becomes -2 and the rest 0, since `k == 10`
    // counts as 1 or 0 in the product. The prints below are therefore -2.0 for 街路, 3.0 for 画地 and
    // 0.0 for 交通.
    for (int k = 10; k <= 16; ++k) v.numbers[{1, double(k)}] = k == 13 ? 3 : k == 16 ? 1 : -2 * (k == 10);
    v.memos[{1, 6}] = "地積＄Ｍ㎡、個性率＄Ｒ";
    page("SO_08", "住宅地-1", v);
    const Printed p = print(s, 8, "住宅地-1");
    const std::string reason = p.text.at("鑑定評価額決定の理由");
    EXPECT_NE(reason.find("地積165.50㎡"), std::string::npos) << reason;
    // The stored rate of 0 enters the sentence as 100.0, so an unset rate reads as "no adjustment"
    // in the prose.
    EXPECT_NE(reason.find("個性率100.0"), std::string::npos) << reason;
    EXPECT_EQ(p.text.at("個性街路"), "-2.0");
    EXPECT_EQ(p.text.at("個性画地"), "3.0");
    EXPECT_EQ(p.text.at("個性交通"), "0.0");
    EXPECT_EQ(p.text.at("鑑定評価額"), "165,500,000");
    EXPECT_EQ(p.text.at("鑑定単価"), "1,000,000");
}

// The longest prose the pages take (their sentence pickers' limits: 1,650 bytes for the two reasons,
// 1,320 for the market, 550 for the individual factors) prints whole, placeholders filled.
TEST_F(IncomePages, LongestProsePrintsUncut) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    store::PageValues reconciliation;
    reconciliation.numbers[{1, 1}] = 99999999;
    // Counted at two bytes a full-width character, 818 characters and the three of "＄Ｈ円" make
    // 1,642 bytes, just within 1,650. The 660 and 275 characters below fill their limits exactly:
    // 1,320 and 550 bytes. Filling the placeholder then makes the printed text longer than what
    // was stored.
    reconciliation.memos[{1, 1}] = repeat("標", 818) + "＄Ｈ円";
    reconciliation.memos[{1, 2}] = repeat("市", 660);
    page("SO_06", "住宅地-1", reconciliation);
    store::PageValues decision;
    decision.numbers[{1, 7}] = 99999999999;
    decision.memos[{1, 6}] = repeat("鑑", 818) + "＄Ｎ円";
    decision.memos[{1, 7}] = repeat("個", 275);
    page("SO_08", "住宅地-1", decision);
    auto& s = screen();
    print(s, 8, "住宅地-1");
    // The PDF yields the prose in pieces, since a long text is broken over lines. Joined without
    // separators, an unbroken run of 818 equal characters followed by the price can be found only
    // if no line was lost in between.
    std::string all;
    for (const auto& word : form_kit::pdfWords(dir.file("page.pdf"))) all += word.text;
    EXPECT_NE(all.find(repeat("標", 818) + "99,999,999円"), std::string::npos);
    EXPECT_NE(all.find(repeat("市", 660)), std::string::npos);
    EXPECT_NE(all.find(repeat("鑑", 818) + "99,999,999,999円"), std::string::npos);
    EXPECT_NE(all.find(repeat("個", 275)), std::string::npos);
}

// --- S-2-3 and S-2-4 -------------------------------------------------------------------------------

class DirectPages : public IncomePages {
protected:
    // Land 1 adopts case "A01", number 3, and land 2 gets no income page, which the test without
    // an adopted case relies on. The case itself is not stored here: each test sets `values` and
    // `fields` first and then calls `store()`.
    void SetUp() override {
        IncomePages::SetUp();
        store::PageValues v;
        v.head["算定方法"] = 1;
        v.texts[{1, 1}] = "A01";
        v.numbers[{1, 1}] = 3;
        page("SO_04", "住宅地-1", v);
    }
    // The working copy of the adopted case. Changes to `values` or `fields` reach the pages after
    // the next `store()` and not before.
    std::map<std::pair<double, double>, double> values;
    std::map<std::string, dao::Variant> fields{{"宅地区分", 1}, {"用途２", "共同住宅"}, {"構造２", "RC"},
                                               {"区域区分", "市街化区域"}, {"用途地域", "1住居"},
                                               {"地域地区", "その他"}, {"その他地域地区", "高度地区"},
                                               {"地域地区２", ""}, {"防火区分", "無"}};
    void store() { directCase("A01", 3, fields, values); }
};

// One land's forms in a run read the adopted case and the sales page once (the reason text and the
// price printed from the same read); outside the run the files are read afresh.
TEST_F(DirectPages, OneLandsFormsShareTheCaseAndTheSalesPage) {
    values = {{{1, 7}, 120.5}, {{5, 2}, 1000}};
    store();
    store::PageValues sales, reconciliation;
    sales.numbers[{1, 62}] = 50000;
    page("SO_03", "住宅地-1", sales);
    reconciliation.memos[{1, 1}] = "比準価格＄Ｊ円";
    page("SO_06", "住宅地-1", reconciliation);
    auto& s = screen();
    {
        const GeneralLandReads reads("住宅地-1");
        EXPECT_EQ(print(s, 11, "住宅地-1").text.at("N_建築面積"), "120.50");
        EXPECT_EQ(print(s, 8, "住宅地-1").text.at("比準価格"), "50,000");
        // Case and sales page are rewritten while the reads are held. S-2-4 has not been printed
        // yet at this point, so its old 1,000 below can come only from the case that S-2-3 read
        // earlier: the forms share one read of the case.
        values = {{{1, 7}, 200}, {{5, 2}, 2000}};
        store();
        sales.numbers[{1, 62}] = 60000;
        page("SO_03", "住宅地-1", sales);
        EXPECT_EQ(print(s, 12, "住宅地-1").text.at("N_修繕費"), "1,000");
        const Printed summary = print(s, 8, "住宅地-1");
        EXPECT_EQ(summary.text.at("比準価格"), "50,000");
        EXPECT_EQ(summary.text.at("標準価格の決定の理由"), "比準価格50,000円");
    }
    EXPECT_EQ(print(s, 11, "住宅地-1").text.at("N_建築面積"), "200.00");
    EXPECT_EQ(print(s, 12, "住宅地-1").text.at("N_修繕費"), "2,000");
    const Printed summary = print(s, 8, "住宅地-1");
    EXPECT_EQ(summary.text.at("比準価格"), "60,000");
    EXPECT_EQ(summary.text.at("標準価格の決定の理由"), "比準価格60,000円");
}

TEST_F(DirectPages, BuildingRentsAndRentalCases) {
    // Rental cases lie 14 values apart on value page 2: case a starts at 0, b at 14 and c at 28.
    // Case a has its value 12 and case b its value 13, and either is enough to print the case. On
    // value page 3 the floor rows lie 100 apart, so {3, 807} is the efficiency of row 8.
    values = {{{1, 10}, 5}, {{1, 17}, 200}, {{1, 22}, 90},
              {{3, 301}, 1}, {{3, 303}, 2}, {{3, 304}, 5}, {{3, 307}, 90}, {{3, 807}, 88.5},
              {{2, 12}, 2000}, {{2, 9}, 0}, {{2, 0}, 17}, {{2, 3}, 170},
              {{2, 14 + 13}, 2100}, {{2, 14 + 9}, 102},
              {{2, 28 + 4}, 2500},  // case c: assessed rents 0, nothing printed
              {{6, 2}, -1}};
    fields["算出区分３"] = "基準階";
    // This flag puts a slash in the second case's regional factor. The first case has no flag and
    // no value, and prints 0.0.
    fields["地域スラッシュ２"] = 1;
    fields["㎡管理番号１"] = "賃-A";
    store();
    auto& s = screen();
    Printed p = print(s, 11, "住宅地-1");
    // The zoning text takes one line per entry that says something. The "その他" district is replaced
    // by its own wording, 高度地区, while the empty second district and the fire zone "無" add no line,
    // which leaves two lines.
    EXPECT_EQ(p.text.at("T_用途地域等"), "1住居\r\n高度地区");
    EXPECT_EQ(p.text.at("T_階層地上"), "5 F");
    EXPECT_FALSE(p.text.count("T_階層地下"));
    EXPECT_EQ(p.text.at("N_地積"), "200");
    EXPECT_EQ(p.text.at("N_有効率"), "90.0");
    EXPECT_EQ(p.text.at("T_区分3"), "○ 基準階");
    EXPECT_EQ(p.text.at("T_区分1"), "");
    EXPECT_EQ(p.text.at("N_内訳有効率8"), "88.5");
    EXPECT_FALSE(p.text.count("N_下階8"));
    EXPECT_EQ(p.text.at("T_事例番号1"), "賃-A");
    EXPECT_EQ(p.text.at("N_事例番号_1"), "17");
    EXPECT_EQ(p.text.at("N_建物格差修正1"), "／  ");
    EXPECT_EQ(p.text.at("N_地域要因1"), "0.0");
    EXPECT_EQ(p.text.at("N_地域要因2"), "／");
    EXPECT_EQ(p.text.at("N_建物格差修正2"), "102.0");
    EXPECT_FALSE(p.text.count("N_事例の実際実質賃料3"));

    // Option 4 at "2" blanks the case numbers. Both items are still written, as "", so this is
    // checked with `at()` and not as an absence.
    s.Option4Value("2");
    p = print(s, 11, "住宅地-1");
    EXPECT_EQ(p.text.at("T_事例番号1"), "");
    EXPECT_EQ(p.text.at("N_事例番号_1"), "");

    // Four zoning lines take the smaller pitch.
    fields["地域地区２"] = "景観地区";
    fields["防火区分"] = "準防火地域";
    store();
    int pitch = 0;
    // Takes the place of the hook from `screen()`, because the line pitch is not part of
    // `Printed`. The return value of the `print()` below is therefore empty and goes unused.
    s.onPageFilled = [&](report::Page& pg) { pitch = pg.findItem("T_用途地域等")->linePitch; };
    print(s, 11, "住宅地-1");
    EXPECT_EQ(pitch, 230);
}

TEST_F(DirectPages, ExpensesRatesAndLandIncome) {
    values = {{{5, 9}, 14}, {{5, 8}, 60}, {{4, 16}, 0.0512}, {{4, 12}, 0.04}, {{4, 7}, 0.95}, {{4, 10}, 1.5},
              {{6, 0}, 5000000}, {{6, 2}, 3000000}, {{6, 4}, -10}, {{6, 8}, 4.5}, {{6, 9}, 99}};
    store();
    auto& s = screen();
    Printed p = print(s, 12, "住宅地-1");
    EXPECT_EQ(p.text.at("N_内訳_公租公課_建物3"), "14.00");
    EXPECT_EQ(p.text.at("N_元利逓増償還率"), "0.0512");
    EXPECT_TRUE(p.hidden.count("Label_償還率％"));
    EXPECT_TRUE(p.hidden.count("Label_税率"));
    EXPECT_FALSE(p.hidden.count("Label_評価割合"));  // shown whenever the case is found
    EXPECT_EQ(p.text.at("N_未収入期間を考慮した修正率"), "0.9500");
    EXPECT_EQ(p.text.at("N_純収益"), "3,000,000");
    // A negative land income leaves the rate and the price empty but prints the net incomes.
    EXPECT_TRUE(p.text.count("N_土地に帰属する純収益"));
    EXPECT_FALSE(p.text.count("N_還元利回り"));
    EXPECT_FALSE(p.text.count("N_土地の収益価格"));

    // With options 71 and 75 on, the tax rate of 14 per thousand prints as 1.40 per cent and the
    // "/1000" label is hidden. The repayment rate of 0.0512 prints as 5.12 and its percent label
    // comes into view.
    core::fileSettings().Set01Options[71] = 1;
    core::fileSettings().Set01Options[75] = 1;
    // The land income turns positive, and the rate and price held back in the print above appear
    // from the same stored values, 4.5 and 99.
    values[{6, 4}] = 10;
    store();
    p = print(s, 12, "住宅地-1");
    EXPECT_EQ(p.text.at("N_内訳_公租公課_建物3"), "1.40");
    EXPECT_EQ(p.text.at("N_元利逓増償還率"), "5.12");
    EXPECT_FALSE(p.hidden.count("Label_償還率％"));
    EXPECT_FALSE(p.hidden.count("Label_税率"));
    EXPECT_TRUE(p.hidden.count("Label_/1000"));
    EXPECT_EQ(p.text.at("N_還元利回り"), "4.5");
    EXPECT_EQ(p.text.at("N_土地の収益価格"), "99");

    // A negative net income: no land item at all.
    values[{6, 2}] = -1;
    store();
    p = print(s, 12, "住宅地-1");
    EXPECT_FALSE(p.text.count("N_土地_建物に帰属する純収益"));
    EXPECT_FALSE(p.text.count("N_還元利回り"));
}

// No income page, or no such case: nothing of the case; the labels keep their set-up.
TEST_F(DirectPages, NoAdoptedCaseWritesOnlyTheHeader) {
    // The case is stored, so the empty page below comes from land 2 adopting nothing and not from
    // an empty master.
    store();
    auto& s = screen();
    const Printed p = print(s, 12, "住宅地-2");
    EXPECT_EQ(p.text.at("ヘッダ標準地番号"), "住宅地-2");
    EXPECT_FALSE(p.text.count("N_修繕費"));
    EXPECT_TRUE(p.hidden.count("Label_評価割合"));
    EXPECT_FALSE(p.hidden.count("Label_公租公課％"));
}

TEST_F(DirectPages, WorkbookRatesAreFractionsOnce) {
    core::fileSettings().Set01Options[65] = 1;  // the income pages keep their figures through the check
    values = {{{1, 17}, 200}, {{1, 22}, 90}, {{4, 10}, 1.5}, {{4, 16}, 0.0512}, {{4, 0}, 5.0}, {{6, 2}, 1}, {{6, 4}, 1},
              {{6, 8}, 4.5}};
    store();
    core::fileSettings().Set01Options[75] = 1;
    // Land 2 prices its income page itself.
    store::PageValues income;
    // No case name is set on this page, so land 2 prices itself from values 21 and 22 and does not
    // need the master.
    income.head["算定方法"] = 1;
    income.numbers[{1, 21}] = 5.5;
    income.numbers[{1, 22}] = 48000;
    page("SO_04", "住宅地-2", income);
    store::PageValues cost;
    cost.numbers[{1, 19}] = 48000;
    cost.numbers[{1, 27}] = 85;
    page("SO_05", "住宅地-2", cost);
    for (int kind : {1, 2}) {
        auto& s = screen();
        // Marks two forms for land 1 and one for land 2, so one run has to write two workbooks and
        // keep their sheets apart.
        for (int col : {11, 12}) s.vaSpread1.clickCell(col, 1);
        s.vaSpread1.clickCell(10, 2);
        auto book = workbook(s, kind);
        ASSERT_TRUE(book);
        // The design-fee rate goes as a fraction once into a kind-1 workbook and divided by 100 once
        // more into a kind-2 one (1.5 % as 0.00015), as the workbook import reads it back.
        EXPECT_EQ(cell(*book, "S-2-4", "N_内訳_設計管理料率"), kind == 2 ? "0.00015" : "0.015") << kind;
        EXPECT_EQ(cell(*book, "S-2-4", "N_基本利率"), "0.05") << kind;
        EXPECT_EQ(cell(*book, "S-2-3", "N_有効率"), "0.9") << kind;
        // The area is written in the second kind only. Through `cell()` the empty text is a true
        // empty cell, as a missing layout key would give "?".
        EXPECT_EQ(cell(*book, "S-2-3", "N_地積"), kind == 1 ? "" : "200") << kind;
        EXPECT_EQ(cell(*book, "S-2-4", "N_元利逓増償還率"), kind == 2 ? "0.0512" : "5.12") << kind;
        auto second = xlsx::Workbook::open((dir.path() / ("xls" + std::to_string(kind)) / "住宅地-2.xlsx").string());
        ASSERT_TRUE(second);
        EXPECT_EQ(cell(*second, "S-2-2", "還元利回り"), kind == 2 ? "0.055" : "5.5") << kind;
        EXPECT_EQ(cell(*second, "S-2-2", "有効率"), "0.85") << kind;
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

// The direct-method pages' workbook cells, kind by kind, where the workbook differs from the page:
// a second district line, the totals row's rate, zero figures kept as text or as numbers, shares
// and rates as fractions.
TEST_F(DirectPages, WorkbookCellsOfTheDirectMethodPages) {
    core::fileSettings().Set01Options[65] = 1;  // the income pages keep their figures through the check
    fields["地域地区２"] = "景観地区";
    // {3, 107} is the first floor row and {3, 807} the totals row: the first reads 0.9 in both
    // kinds, the second stays 88.5 in kind 1. In the tax rates, 60 becomes 0.6 and 14 becomes 1.4,
    // since the first is taken per hundred and the second goes from per thousand to per cent.
    values = {{{1, 17}, 200},  {{1, 18}, 12.5}, {{3, 107}, 90},   {{3, 807}, 88.5}, {{5, 4}, 1234.5}, {{5, 24}, 0},
              {{4, 19}, 30},   {{4, 22}, 40},   {{4, 15}, 25},    {{6, 2}, 1},      {{6, 4}, 1},      {{6, 8}, 4.5},
              {{5, 8}, 60},    {{5, 9}, 14}};
    store();
    const BookCell cells[] = {
        {"S-2-3", "T_用途地域等", "1住居\r\n高度地区\r\n景観地区", "1住居\r\n高度地区\r\n景観地区"},
        {"S-2-3", "N_間口", "", "12.5"},
        {"S-2-3", "N_内訳有効率1", "0.9", "0.9"},
        {"S-2-3", "N_内訳有効率8", "88.5", "0.9"},
        {"S-2-3", "N_年額支払賃料", "", ""},
        {"S-2-4", "N_内訳_維持管理費2", "1,234.5", "1,234.5"},
        {"S-2-4", "N_総費用_経費率", "", ""},
        {"S-2-4", "N_仕上割合", "0.3", "0.3"},
        {"S-2-4", "N_設備割合", "0", "0"},
        {"S-2-4", "N_内訳_元利逓増償還率_躯体部分", "0", "0"},
        {"S-2-4", "N_内訳_元利逓増償還率_仕上部分", "40", "0.4"},
        {"S-2-4", "N_内訳_元利逓増償還率_設備部分", "25", "0.25"},
        {"S-2-4", "N_内訳_公租公課_建物2", "0.6", "0.6"},
        {"S-2-4", "N_内訳_公租公課_建物3", "1.4", "1.4"},
        {"S-2-4", "N_還元利回り", "4.5", "0.045"},
    };
    expectCellsByKind({11, 12}, cells);
}

// --- the forms ----------------------------------------------------------------------------------

std::set<std::string> templateItems(const std::string& crf) {
    // Reads the item names from the template itself. The direct-method pages are compared with
    // this set, so a new item there is expected at once, while the summary and cost pages have
    // their lists written out below.
    std::set<std::string> out;
    for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(crf))) out.insert(k.name);
    return out;
}

std::set<std::string> summaryItems() {
    std::set<std::string> out{"ヘッダ標準地番号", "比準価格", "収益価格", "積算価格", "標準価格", "標準価格の決定の理由",
                              "市場の特性", "地域名", "公番号1", "公番号2", "基番号1", "基番号2", "公示等和暦",
                              "公示等年", "公示等月", "公示価格等", "時点修正", "標準化補正", "地域要因", "規比準価格",
                              "地価変動上期", "地価変動下期", "個性率文章", "個性街路", "個性交通", "個性環境",
                              "個性画地", "個性行政", "個性その他", "個性率", "鑑定評価額", "鑑定単価",
                              "鑑定評価額決定の理由"};
    // Adds six names per round. The time lines are shifted by one, 2 to 6, while the standard and
    // regional lines run from 1 to 5.
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        // The five time lines print on the form's lines 2 to 6.
        out.insert("時点内訳" + std::to_string(n + 1));
        out.insert("時点格差" + std::to_string(n + 1));
        for (const char* b : {"標準内訳", "標準格差", "地域内訳", "地域格差"}) out.insert(b + k);
    }
    return out;
}

// Used by three tests, so a name added here has to exist in the template, be reached by some
// branch, have a key in both layout files and get a text from the filled land at the end of the
// file.
const std::set<std::string> kIncomeCostItems{
    "ヘッダ標準地番号", "総収益", "総費用", "純収益", "建物に帰属する純収益", "土地に帰属する純収益", "未収入率",
    "未収入円", "還元利回り", "収益価格総額", "収益価格", "収益価格理由", "原価法理由", "造成事例番号1", "造成事例番号2",
    "造成所在", "取得価格", "取得価格-事情補正", "取得価格-時点修正", "取得価格-補修正後", "造成工事費",
    "造成工事費-標準化補正", "造成工事費-時点修正", "造成工事費-補修正後", "付帯費用", "付帯費用-事情補正",
    "付帯費用-時点修正", "付帯費用-補修正後", "有効率", "有効価格", "地域格差", "再調達原価", "熟成度修正", "積算価格",
    "地域要因-街路", "地域要因-交通", "地域要因-環境", "地域要因-行政", "地域要因-その他", "素地-事情の内容",
    "素地-月率変動率", "造成工事費-月率変動率", "付帯費用-月率変動率", "造成工事費-標準内容1", "造成工事費-標準内容2",
    "造成工事費-標準内容3", "付帯費用-標準内容1", "付帯費用-標準内容2", "造成工事費-標準率1", "造成工事費-標準率2",
    "造成工事費-標準率3", "付帯費用-標準率1", "付帯費用-標準率2"};

// Every item of the four templates is written by some branch of its printer; the direct-method
// pages share their templates with the card print, whose own two items the report leaves alone.
TEST_F(DirectPages, EveryTemplateItemIsWrittenBySomeBranch) {
    fields["宅地区分"] = 2;
    values.clear();
    // Gives every value from 0 to 900 on all six value pages a figure from 1 to 7; 13 gets 7 and
    // 14 gets 1. None is 0 or negative, so no branch that blanks or slashes such figures can keep
    // an item from being reached.
    for (int p = 1; p <= 6; ++p)
        for (int n = 0; n <= 900; ++n) values[{double(p), double(n)}] = 1 + n % 7;
    store();
    const std::map<std::string, dao::Variant> side{{"造成標準内容１", "盛土"}};
    developmentCase("Z", 1, {{"事情の有無", "無"}}, {}, &side);
    store::PageValues cost;
    cost.texts[{1, 1}] = "Z";
    cost.numbers[{1, 1}] = 1;
    for (int k = 2; k <= 28; ++k) cost.numbers[{1, double(k)}] = k;
    page("SO_05", "住宅地-1", cost);
    store::PageValues income;
    income.head["算定方法"] = 1;
    income.texts[{1, 1}] = "A01";
    income.numbers[{1, 1}] = 3;
    for (int k = 2; k <= 23; ++k) income.numbers[{1, double(k)}] = k;
    page("SO_04", "住宅地-1", income);
    for (const char* p : {"SO_03", "SO_06", "SO_08"}) {
        store::PageValues v;
        for (int k = 1; k <= 62; ++k) v.numbers[{1, double(k)}] = k;
        page(p, "住宅地-1", v);
    }
    store::PageValues published;
    for (int k = 1; k <= 60; ++k) {
        published.numbers[{1, double(k)}] = k;
        published.texts[{1, double(k)}] = "t";
    }
    page("SO_07", "住宅地-1", published);
    // A page prints one kind of point, so land 1 covers the 公示 items and land 2, with this price
    // at 0, the 基準地 items. The two prints of S-1-2 below are merged for that reason.
    published.numbers[{1, 4}] = 0;  // the 基準地 point
    page("SO_07", "住宅地-2", published);

    auto& s = screen();
    std::map<std::string, std::set<std::string>> reached;
    // Adds the names one print reached to the set of its template. The loop variable binds to a
    // member of the returned `Printed`, which keeps the whole temporary alive for the loop, and
    // `printed.back()` is still the page just printed.
    auto collect = [&](int col, const std::string& land) {
        for (const auto& [name, text] : print(s, col, land).text) reached[printed.back().templ].insert(name);
    };
    collect(8, "住宅地-1");
    collect(8, "住宅地-2");
    collect(10, "住宅地-1");
    collect(11, "住宅地-1");
    collect(12, "住宅地-1");
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("Qv_S-1-2.crf"), reached["Qv_S-1-2"], summaryItems());
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("Qv_S-2-2.crf"), reached["Qv_S-2-2"], kIncomeCostItems);
    std::set<std::string> direct = templateItems("Qv_S-2-3.crf");
    direct.erase("T_所在");
    direct.erase("T_評価員名");
    // Compared as whole sets, so it fails for an item nobody writes and equally for a name that is
    // written beyond the expected ones.
    EXPECT_EQ(reached["Qv_S-2-3"], direct);
    EXPECT_EQ(reached["Qv_S-2-4"], templateItems("Qv_S-2-4.crf"));
}

TEST_F(IncomePages, ItemsLieInTheirCells) {
    for (const char* form : {"Qv_S-1-2.crf", "Qv_S-2-2.crf"}) {
        SCOPED_TRACE(form);
        form_kit::expectPositions(form, dir.file(std::string(form) + ".pdf"));
    }
}

// Every item a workbook gets is keyed in both layout files (an item without a key is passed over).
TEST_F(IncomePages, EveryWorkbookItemIsKeyedInBothLayoutFiles) {
    std::map<std::string, std::set<std::string>> sheets{{"S-1-2", summaryItems()}, {"S-2-2", kIncomeCostItems}};
    sheets["S-2-3"] = templateItems("Qv_S-2-3.crf");
    sheets["S-2-4"] = templateItems("Qv_S-2-4.crf");
    // Besides the two items of the card print, the five 区分 marks are taken out here, although the
    // paper page does write them.
    for (const char* cardOnly : {"T_所在", "T_評価員名", "T_区分1", "T_区分2", "T_区分3", "T_区分4", "T_区分5"})
        sheets["S-2-3"].erase(cardOnly);
    // Drops the names that begin with "Label_". `erase` hands back the next iterator, because the
    // erased one may no longer be advanced.
    for (auto it = sheets["S-2-4"].begin(); it != sheets["S-2-4"].end();)
        it = it->rfind("Label_", 0) == 0 ? sheets["S-2-4"].erase(it) : std::next(it);
    for (const char* file : {"HyokaExcel_H31.ini", "HyokaExcel_H31ALL.ini"}) {
        // Reads the layout files in the source data folder and not the copies in the test's own
        // directory, so no printing is needed for this check.
        const std::string path = (sourceDataFolder() / file).string();
        for (const auto& [sheet, items] : sheets)
            for (const auto& item : items)
                EXPECT_FALSE(QvGlobal::ReadIni(sheet, item, path).empty()) << file << " [" << sheet << "] " << item;
    }
}

}  // namespace

namespace {

// What the summary and income/cost pages of one land hold when every item is filled: `longest` the
// widest figures and the fullest texts the pages take, otherwise a plausible land.
struct FullLand {
    // Chooses between the two sets of values, so one body of test code can fill the pages for
    // both.
    bool longest;
    // `repeat` applies to the full text alone; the plain one is returned once whatever is passed.
    std::string text(const std::string& plain, const std::string& full, int repeat = 1) const {
        if (!longest) return plain;
        std::string out;
        for (int i = 0; i < repeat; ++i) out += full;
        return out;
    }
    // The extreme figures are chosen for printed width: 99,999,999 for a price, 9,999,999,999 for
    // a total, -99.9 for a rate so that a sign is included, and 999.9 for a percentage. They are
    // not meant to agree with each other.
    double money(double plain) const { return longest ? 99999999 : plain; }
    double total(double plain) const { return longest ? 9999999999 : plain; }
    double rate(double plain) const { return longest ? -99.9 : plain; }
    double percent(double plain) const { return longest ? 999.9 : plain; }
};

// The glyphs of every text drawn on the page: all of a text's characters shown (none cut off by its
// box) and each inside the box it was given.
void expectTextsWholeAndInTheirBoxes(const report::PageImage& image, const std::string& what) {
    for (const auto& cmd : image.commands) {
        const auto* t = std::get_if<report::TextCmd>(&cmd);
        // Other drawing commands, empty texts and boxes without width or height are left out, as
        // there is nothing to measure in them.
        if (!t || t->text.empty() || t->w <= 0 || t->h <= 0) continue;
        std::size_t shown = 0, expected = 0;
        for (const auto& line : report::layoutText(*t))
            for (const auto& g : line) {
                ++shown;
                // Blanks, half and full width, count as shown but may stand outside the box, for
                // instance at the end of a line.
                if (g.ch == U' ' || g.ch == U'\u3000') continue;
                // Two units of slack are allowed on each side of the box.
                EXPECT_TRUE(g.x >= t->x - 2 && g.x + g.w <= t->x + t->w + 2 && g.y >= t->y - 2 && g.y + g.h <= t->y + t->h + 2)
                    << what << ": 「" << t->text << "」 runs out of its box at (" << g.x << ", " << g.y << ")";
            }
        for (std::size_t i = 0; i < t->text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(t->text[i]);
            // Counts characters, not bytes: in UTF-8 the bytes of the form 10xxxxxx continue a
            // character and are skipped. Line breaks are not counted either, as no glyph is
            // expected for them. "地\r\n積" is 8 bytes and counts as 2.
            if ((c & 0xC0) != 0x80 && c != '\n' && c != '\r') ++expected;
        }
        EXPECT_EQ(shown, expected) << what << ": 「" << t->text << "」 is cut off";
    }
}

}  // namespace

// S-1-2 and S-2-2 with every item filled, once with a plausible land and once with the longest values:
// each item prints (a 公示 point on one land, a 基準地 point on the other), whole and inside its box;
// the layout check of every printed page sees rules and other text kept clear.
TEST_F(IncomePages, SummaryAndIncomeCostPagesWithEveryItemFilled) {
    core::fileSettings().Set01Options[36] = 1;
    for (const bool longest : {false, true}) {
        SCOPED_TRACE(longest ? "longest" : "realistic");
        const FullLand v{longest};
        const std::map<std::string, dao::Variant> side{
            {"造成標準内容１", v.text("盛土・整地", "盛土・切土・整地・擁壁・排水施設・道路・公園工事")}, {"造成標準内容２", v.text("擁壁", "擁壁・排水施設・側溝・上下水道・ガス管埋設工事")},
            {"造成標準内容３", v.text("道路", "道路・公園・集会所・上水道・下水道・ガス管埋設")}, {"付帯標準内容１", v.text("設計監理", "設計監理・測量・開発許可申請・表示登記・保存登記")},
            {"付帯標準内容２", v.text("金利", "金利・販売費・一般管理費・公租公課・仲介手数料")}};
        developmentCase("造成-1", 1, {{"事例番号", "造-1"}, {"事情の有無", "有"}, {"事情の内容", v.text("売り急ぎ", "相続納税の売急ぎ")}},
                        {{{5, 2}, v.rate(0.35)}, {{5, 7}, v.rate(-0.12)}, {{5, 12}, v.rate(0.2)}, {{4, 0}, v.rate(1.5)},
                         {{4, 1}, v.rate(-2)}, {{4, 2}, v.rate(0.5)}, {{4, 4}, v.rate(3)}, {{4, 5}, v.rate(-1)}},
                        &side);
        const std::string reason = v.text("収益還元法（直接法）により求めた。", "収益還元法（直接法）により賃貸想定の純収益を還元利回りで還元して求めた。", 6);
        for (const char* land : {"住宅地-1", "住宅地-2"}) {
            // Land 1 gets the 公示 group of values and land 2 the 基準地 group, since one page cannot
            // print both.
            const bool pub = std::string(land) == "住宅地-1";
            store::PageValues sales;
            sales.numbers[{1, 62}] = v.money(996000);
            page("SO_03", land, sales);
            store::PageValues income;
            income.head["算定方法"] = 1;
            // Value 7 is a fraction and value 21 a rate below 100, so their widest forms, 0.9999
            // and 99.9, are given here and not taken from the helpers.
            const std::pair<int, double> in[] = {{2, v.total(4800000)}, {3, v.total(1200000)}, {4, v.total(3600000)},
                                                 {5, v.total(1200000)}, {6, v.total(2400000)}, {7, longest ? 0.9999 : 0.05},
                                                 {8, v.total(240000)},  {21, longest ? 99.9 : 4.5}, {22, v.money(980000)},
                                                 {23, v.total(53333333)}};
            for (const auto& [k, x] : in) income.numbers[{1, double(k)}] = x;
            income.memos[{1, 3}] = reason;
            page("SO_04", land, income);
            store::PageValues cost;
            cost.texts[{1, 1}] = "造成-1";
            cost.numbers[{1, 1}] = 1;
            cost.texts[{1, 4}] = v.text("千代田区一番町１２番３", "千代田区一番町１２番３ほか１５筆");
            const std::pair<int, double> co[] = {{2, v.money(30000)},  {3, v.percent(100)},  {4, v.percent(101.5)},
                                                 {5, v.money(30450)},  {6, v.money(15000)},  {7, v.percent(98)},
                                                 {8, v.percent(100.5)}, {9, v.money(14774)}, {10, v.money(5000)},
                                                 {11, v.percent(100)}, {12, v.percent(100.2)}, {13, v.money(5010)},
                                                 {16, v.percent(102.9)}, {17, v.money(48591)}, {18, v.percent(100)},
                                                 {19, v.money(950000)}, {21, v.rate(5)},     {22, v.rate(-2)},
                                                 {23, v.rate(1.5)},    {24, v.rate(-0.5)},   {25, v.rate(0.3)},
                                                 {27, v.percent(85)},  {28, v.money(60000)}};
            for (const auto& [k, x] : co) cost.numbers[{1, double(k)}] = x;
            cost.memos[{1, 2}] = v.text("造成事例から積算価格を求めた。", "近隣の造成事例の素地価格に造成工事費及び付帯費用を加算して求めた。", 6);
            page("SO_05", land, cost);
            store::PageValues reconciliation;
            reconciliation.numbers[{1, 1}] = v.money(998000);
            reconciliation.memos[{1, 1}] = v.text("比準価格＄Ｊ円を中心に標準価格を＄Ｈ円と決定した。",
                                                  "比準価格＄Ｊ円を中心に、収益価格＄Ｓ円及び積算価格＄Ｇ円を比較考量して標準価格を＄Ｈ円と決定した。", 4);
            reconciliation.memos[{1, 2}] = v.text("需要者は地元の個人が中心である。", "需要者は主に地元の個人及び近隣の法人であり、市場は安定して推移している。", 4);
            page("SO_06", land, reconciliation);
            store::PageValues published;
            // Each name holds the position just before a block of five, as the loop adds n from 1
            // to 5. For the 公示 point, texts 3 to 7, 8 to 12 and 13 to 17 belong to rates 9 to 13,
            // 14 to 18 and 19 to 23. For the 基準地 point, texts 21 to 35 belong to rates 34 to 48.
            // `t` itself is the region name.
            const int t = pub ? 2 : 20, tr = pub ? 8 : 33, s = pub ? 7 : 25, sv = pub ? 13 : 38, r = pub ? 12 : 30,
                      rv = pub ? 18 : 43;
            published.texts[{1, double(t)}] = v.text("千代田", "千代田一二三四五六七八九十一二三四五六七");
            published.numbers[{1, pub ? 2.0 : 27.0}] = longest ? 13 : 5;
            published.numbers[{1, pub ? 3.0 : 28.0}] = longest ? 99 : 12;
            published.texts[{1, pub ? 37.0 : 38.0}] = "令和";
            published.numbers[{1, pub ? 51.0 : 53.0}] = longest ? 99 : 6;
            published.numbers[{1, pub ? 52.0 : 54.0}] = longest ? 12 : 1;
            published.numbers[{1, pub ? 4.0 : 29.0}] = v.money(1010000);
            published.numbers[{1, pub ? 5.0 : 30.0}] = v.percent(101.5);
            published.numbers[{1, pub ? 6.0 : 31.0}] = v.percent(102);
            published.numbers[{1, pub ? 7.0 : 32.0}] = v.percent(98);
            published.numbers[{1, pub ? 8.0 : 33.0}] = v.money(1025000);
            for (int n = 1; n <= 5; ++n) {
                published.texts[{1, double(t + n)}] = v.text("令和" + std::to_string(5 + n) + "年上期", "令和六年一月〜六月の変動率");
                published.numbers[{1, double(tr + n)}] = v.rate(0.3 * n);
                published.texts[{1, double(s + n)}] = v.text("画地条件", "画地条件（不整形地）");
                published.numbers[{1, double(sv + n)}] = v.rate(-1.0 * n);
                published.texts[{1, double(r + n)}] = v.text("環境条件", "環境条件（住環境良好）");
                published.numbers[{1, double(rv + n)}] = v.rate(0.5 * n);
            }
            published.numbers[{1, 25}] = v.rate(1.2);
            published.numbers[{1, 50}] = v.rate(-0.8);
            page("SO_07", land, published);
            store::PageValues decision;
            for (int k = 10; k <= 16; ++k) decision.numbers[{1, double(k)}] = v.rate(0.5 * (k - 9));
            decision.numbers[{1, 6}] = v.percent(103);
            decision.numbers[{1, 7}] = v.total(165165000);
            decision.numbers[{1, 8}] = v.money(998000);
            decision.memos[{1, 7}] = v.text("角地であり個性率を＋３．０％とした。", "角地でありかつ南側道路に面するため日照・通風に優れ、個性率を加算した。", 3);
            decision.memos[{1, 6}] = v.text("地積＄Ｍ㎡の標準地の鑑定評価額を決定した。",
                                            "標準価格＄Ｈ円に個性率を乗じ、地積＄Ｍ㎡の標準地の鑑定評価額を＄Ｖ円と決定した。", 4);
            page("SO_08", land, decision);
        }

        auto& s = screen();
        std::vector<report::PageImage> images;
        // Keeps the texts and also a drawn image of each page. The layer is drawn on a copy, so
        // the page that goes on to the PDF is not drawn twice. Both lists grow together, which
        // lets index i pair an image with its texts further down.
        s.onPageFilled = [&](report::Page& p) {
            Printed out;
            out.templ = stemOf(p.templ().path);
            for (const auto& name : p.itemsReached())
                if (const report::Item* item = p.findItem(name)) out.text[name] = item->text;
            printed.push_back(out);
            report::Page whole = p;
            whole.drawLayer("レイヤ1", 0, 0, 0);
            images.push_back(whole.image());
        };
        const std::string pdf = dir.file(std::string("summary-income-cost-") + (longest ? "longest" : "realistic") + ".pdf");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        s.PrintMode = 2;
        // In the second round the three pages of the first are still in the list and would break
        // the count of 3 below.
        printed.clear();
        layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
        // Three pages go into one job. S-2-2 is needed for one land only, as it does not depend on
        // the kind of point.
        s.PRN_S_1_2("住宅地-1", 0, true);
        s.PRN_S_1_2("住宅地-2", 0, true);
        s.PRN_S_2_2("住宅地-1", 0, true);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        ASSERT_EQ(printed.size(), 3u);
        std::map<std::string, std::set<std::string>> filled;
        for (const auto& p : printed)
            for (const auto& [name, text] : p.text)
                if (!text.empty()) filled[p.templ].insert(name);
        for (const auto& [templ, items] : std::map<std::string, std::set<std::string>>{{"Qv_S-1-2", summaryItems()},
                                                                                        {"Qv_S-2-2", kIncomeCostItems}})
            for (const auto& item : items) EXPECT_TRUE(filled[templ].count(item)) << templ << " prints nothing for " << item;
        for (std::size_t i = 0; i < images.size(); ++i)
            expectTextsWholeAndInTheirBoxes(images[i], printed[i].templ);
        form_kit::keepPdf(pdf);
    }
}
