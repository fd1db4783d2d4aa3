// The regional-differential breakdown print: the land list and its marks, the breakdown of each series
// loaded from the page databases, the sheets each mark prints (templates, groups, continuation pages,
// contents as printed), the templates themselves and the PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "calc/correction/SO_HOSEI_PRN.h"
#include "calc/correction/regional_correction.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/frm_msg_list.h"
#include "support_print/print_check.h"
#include "output/print_engine.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

class BreakdownPrint : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        core::openFile().BaseDataFolder = folder();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) {
                std::vector<std::string> texts;
                for (const auto& c : pv.page(p).commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&c)) {
                        texts.push_back(t->text);
                        if (t->item == "住居") residenceFonts.push_back(t->font);
                    }
                pages.push_back(std::move(texts));
            }
        });
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    static bool has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

    // A land with its registry rows, its page's case keys and a saved grid: every item row's standard
    // land reads "S<row>", case a's content "A<row>"; the cells the cases below name.
    void addBreakdownLand(double seq, const std::string& land, int kind,
                          const std::map<std::pair<int, int>, double>& cells = {}) {
        addLand(seq, land, kind);
        putRow("SO_02", "文字テーブル", land, 1, 1, std::string("一番町1番"));
        putRow("SO_02", "文字テーブル", land, 1, 10, std::string("千代田区"));
        putRow("SO_02", "文字テーブル", land, 1, 2, std::string("一番町1-1"));
        putRow("SO_02", "実数テーブル", land, 1, 1, 1234.5);
        const std::string sales = kind == 4 ? "SO_17" : kind >= 5 ? "SO_34" : "SO_03";
        const std::string points = kind == 4 ? "SO_21" : kind >= 5 ? "SO_37" : "SO_07";
        const int series = kind == 5 ? 6 : kind;
        putHead(sales, land);
        putRow(sales, "文字テーブル", land, 1, 1, std::string("A"));
        putRow(sales, "実数テーブル", land, 1, 1, 12.0);
        putRow(sales, "文字テーブル", land, 1, 4, std::string("B"));
        putHead(points, land);
        putRow(points, "文字テーブル", land, 1, 1, std::string("公"));
        putRow(points, "実数テーブル", land, 1, 1, 3.0);
        const auto& rows = calc::FactorRowsOf(series);
        std::map<store::CellKey, std::optional<double>> numbers;
        std::map<store::CellKey, std::optional<std::string>> texts;
        for (int r = 3; r < 3 + int(rows.size()); ++r) {
            texts[{2, double(series), double(r), 3}] = "S" + std::to_string(r);
            texts[{2, double(series), double(r), 4}] = "A" + std::to_string(r);
        }
        texts[{2, double(series), 3, 3}] = std::string("6");        // 道路幅員
        texts[{2, double(series), 3, 4}] = std::string("");
        numbers[{2, double(series), 3, 5}] = -2.0;                  // 格差 of case a
        numbers[{2, double(series), 2, 5}] = 98.0;                  // totals: case a
        numbers[{2, double(series), 2, 6}] = 97.5;
        numbers[{2, double(series), 2, 7}] = 1.0;                   // case b's check: "／"
        numbers[{2, double(series), 2, 8}] = 104.0;
        for (const auto& [at, v] : cells) numbers[{2, double(series), double(at.first), double(at.second)}] = v;
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(sales));
        store::replaceGrid(db, land, 2, series, numbers, texts);
    }

    SO_HOSEI_PRN& dialog() {
        if (!dlg_) {
            dlg_ = std::make_unique<SO_HOSEI_PRN>();
            dlg_->Load();
            dlg_->LOAD_DATA();
        }
        return *dlg_;
    }
    void mark(int row, int col) { dialog().vaSpread1.SetText(col, row, "1"); }

    // The description of a breakdown sheet `file` with the totals of the continuation sheet and its
    // list of lines as `lines` gives them ("\"list\": 10"), for sheets made for a page count.
    fs::path sheetOfLines(const std::string& file, const std::string& lines) {
        const fs::path forms = sourceDataFolder().parent_path() / "src/tools/crfkit/forms";
        auto read = [](const fs::path& p) {
            std::ifstream in(p);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        };
        std::string first = read(forms / "SO_HOSEI_01-1.json");
        const std::string from = "\"list\": 49, \"h\": 450";
        first.replace(first.find(from), from.size(), lines.find("\"h\"") == std::string::npos ? lines + ", \"h\": 450" : lines);
        const fs::path inner = dir.path() / "lines.json";
        std::ofstream(inner) << first;
        std::string sheet = read(forms / "SO_HOSEI_01-2.json");
        sheet.replace(sheet.find("SO_HOSEI_01-2.crf"), 17, file);
        sheet.replace(sheet.find("\"SO_HOSEI_01-1.json\""), 20, "\"" + inner.string() + "\"");
        const fs::path desc = dir.path() / "sheet.json";
        std::ofstream(desc) << sheet;
        return desc;
    }

    std::vector<std::vector<std::string>> pages;
    std::vector<report::Font> residenceFonts;
    std::unique_ptr<SO_HOSEI_PRN> dlg_;
};

}  // namespace

TEST_F(BreakdownPrint, TheListShowsEveryLandAndItsMarksAreSetAndCleared) {
    addBreakdownLand(2, "商-1", 2);
    addBreakdownLand(1, "住-1", 1);
    addLand(3, "大-1", 4);
    addLand(4, "見-1", 5);
    addLand(5, "ゴ-1", 6);
    addLand(6, "他-1", 9);
    auto& d = dialog();
    auto& g = d.vaSpread1;
    ASSERT_EQ(g.MaxRows(), 6);
    const char* numbers[] = {"住-1", "商-1", "大-1", "見-1", "ゴ-1", "他-1"};
    const char* words[] = {"住宅地", "商業地", "大工場", "見込地", "ゴルフ", ""};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(g.GetText(SO_HOSEI_PRN::kColNumber, r), numbers[r - 1]);
        EXPECT_EQ(g.GetText(SO_HOSEI_PRN::kColKind, r), words[r - 1]);
    }
    auto marks = [&] {
        std::string s;
        for (int r = 1; r <= g.MaxRows(); ++r)
            for (int c = 6; c <= 8; ++c) s += g.GetText(c, r) == "1" ? "1" : "0";
        return s;
    };
    g.clickCell(SO_HOSEI_PRN::kColOn, 2);
    EXPECT_EQ(marks(), "000111000000000000");
    g.clickCell(SO_HOSEI_PRN::kColOff, 2);
    d.SSActiveToolBars1.run("ID_全ON");
    EXPECT_EQ(marks(), std::string(18, '1'));
    d.SSActiveToolBars1.run("ID_全OFF");
    g.setSelection(7, 1, 7, 6);  // the 公基 column
    d.CSCmdBtn1[4].click();
    EXPECT_EQ(marks(), "010010010010010010");
    // With nothing marked nothing is printed.
    d.CSCmdBtn1[5].click();
    ui.answerMsgBox("印刷したい様式に印をつけて下さい。", forms::vbOK);
    d.PRN_MAIN(1);
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(BreakdownPrint, AnEmptyRegistrySaysSoAndTheDialogIsNotShown) {
    SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    SO_HOSEI_PRN d;
    d.Load();
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    d.Disp();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(BreakdownPrint, EachSeriesLoadsItsOwnGridKeysAndItemNames) {
    addBreakdownLand(1, "大-1", 4);
    T_sisan::You4Format f;
    f.zone = "大規模工場用地";
    f.name = "標準";
    f.rowCount = tables::You4Layout(4).rows;
    f.rows[9] = {"", "", "その他の街路", "", "", "", 0};
    f.rows[3] = {"", "", "名前は付かない", "", "", "", 0};
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    auto& d = dialog();
    d.LoadBreakdown("大-1");
    ASSERT_NE(d.BreakdownGrid(), nullptr);
    auto& g = *d.BreakdownGrid();
    EXPECT_EQ(&g, &d.vaSpread2[4]);
    EXPECT_EQ(g.GetText(2, 9), "その他の街路");
    EXPECT_EQ(g.GetText(2, 3), "道路幅員");  // a fixed label keeps its name
    EXPECT_EQ(g.GetText(4, 1), "A");
    EXPECT_EQ(g.GetText(5, 1), "12");
    EXPECT_EQ(g.GetText(19, 1), "公");
    EXPECT_EQ(g.GetText(3, 10), "S10");
    EXPECT_EQ(g.GetText(5, 3), "-2");
    EXPECT_EQ(g.GetText(5, 2), "98");
    // A land use without a format: a beep, the names cleared, the saved cells still loaded.
    addBreakdownLand(2, "ゴ-1", 6);
    d.LoadBreakdown("ゴ-1");
    EXPECT_EQ(d.SeriesKind(), 6);
    EXPECT_EQ(d.BreakdownGrid()->GetText(2, 7), "");
    EXPECT_EQ(d.BreakdownGrid()->GetText(4, 8), "A8");
}

// The breakdown print's check is found on its sheets: each box the marked sheets write, left blank,
// is named before anything goes out, under its land.
TEST_F(BreakdownPrint, EachBoxTheSheetsWriteIsNamedWhenItWouldPrintBlank) {
    addBreakdownLand(1, "住-1", 1);
    addBreakdownLand(2, "ゴ-1", 6);
    mark(1, 6);
    mark(2, 8);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, "SO_HOSEI_PRN", true);
        dialog().PRN_MAIN(1);
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(BreakdownPrint, EachMarkPrintsItsSheetsWithContinuationPages) {
    addBreakdownLand(1, "住-1", 1);
    addBreakdownLand(2, "ゴ-1", 6);
    mark(1, 6);
    mark(2, 8);
    auto& d = dialog();
    d.PRN_MAIN(1);
    EXPECT_EQ(d.Text1.caption(), "プレビューを表示しました。");  // a preview prints nothing
    EXPECT_EQ(d.CSMeter1.value(), 2);
    // 住宅地: cases a-d, then case e, each over a first and a continuation page (70 item rows);
    // ゴルフ場 on the five-case sheet: the B4 layout with cases a-c.
    EXPECT_EQ(d.TemplatesUsed, (std::vector<std::string>{"SO_HOSEI_01-1.crf", "SO_HOSEI_01-2.crf", "SO_HOSEI_01-1.crf",
                                                         "SO_HOSEI_01-2.crf", "SO_HOSEI_06-1-B4.crf", "SO_HOSEI_06-2-B4.crf"}));
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_TRUE(has(pages[0], "事例ａ"));
    EXPECT_TRUE(has(pages[0], "事例ｄ"));
    EXPECT_TRUE(has(pages[0], "A-12"));      // 管理名 and 管理番号
    EXPECT_TRUE(has(pages[0], "B"));         // 管理番号 0: the name alone
    EXPECT_TRUE(has(pages[0], "6ｍ"));       // 道路幅員
    EXPECT_TRUE(has(pages[0], "-2.0"));
    EXPECT_TRUE(has(pages[0], "S51％"));     // 49 lines: rows 3-51 on the first page; 容積率 in ％
    EXPECT_FALSE(has(pages[0], "S52％"));
    EXPECT_FALSE(has(pages[0], "98.0"));     // totals only with the last row
    EXPECT_TRUE(has(pages[1], "S72"));
    EXPECT_TRUE(has(pages[1], "98.0"));
    EXPECT_TRUE(has(pages[1], "97.5"));
    EXPECT_TRUE(has(pages[1], "／"));        // case b's check
    EXPECT_TRUE(has(pages[1], "0.0"));       // a zero on a 条件格差 row
    EXPECT_TRUE(has(pages[2], "事例ｅ"));
    EXPECT_FALSE(has(pages[2], "事例ａ"));
    EXPECT_TRUE(has(pages[4], "ゴルフ場"));
    EXPECT_TRUE(has(pages[4], "事例ｃ"));
    EXPECT_TRUE(has(pages[5], "S68"));
    EXPECT_TRUE(has(pages[0], "千代田区一番町1番"));
}

// Differentials and their totals print in one decimal ("0.0") rounded half away from zero, as the
// program's print patterns round: 2.25 prints 2.3 and -2.25 prints -2.3 (printf would give 2.2 and
// -2.2), a total of 97.25 prints 97.3 and a 比準格差 of 1.05 prints 1.1.
TEST_F(BreakdownPrint, DifferentialsPrintInOneDecimalHalvesAwayFromZero) {
    addBreakdownLand(1, "住-1", 1, {{{3, 5}, 2.25}, {{3, 6}, 1.05}, {{4, 5}, -2.25}, {{2, 5}, 97.25}, {{2, 6}, 96.25}});
    mark(1, 6);
    dialog().PRN_MAIN(1);
    ASSERT_GE(pages.size(), 2u);
    for (const char* shown : {"2.3", "1.1", "-2.3"}) EXPECT_TRUE(has(pages[0], shown)) << shown;
    for (const char* not_shown : {"2.2", "-2.2"}) EXPECT_FALSE(has(pages[0], not_shown)) << not_shown;
    EXPECT_TRUE(has(pages[1], "97.3"));
    EXPECT_TRUE(has(pages[1], "96.3"));
}

// "住居" takes the smaller type (260 high, 130 wide) only beyond 60 Shift-JIS bytes.
TEST_F(BreakdownPrint, ALongResidenceTakesTheSmallerType) {
    const std::string sixty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";  // 30 full-width: 60 bytes
    addBreakdownLand(1, "住-1", 1);
    for (const std::string& residence : {sixty, sixty + "1"}) {
        SCOPED_TRACE(residence.size());
        dlg_.reset();
        pages.clear();
        residenceFonts.clear();
        dao::Database::open(SOU_SOUZO::RegistryPath())
            .execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = '住-1' AND 頁番号 = 1 AND 値番号 = 2", {residence});
        mark(1, 6);
        dialog().PRN_MAIN(1);
        ASSERT_FALSE(residenceFonts.empty());
        for (const report::Font& f : residenceFonts) {
            EXPECT_EQ(f.height == 260 && f.width == 130, residence.size() > sixty.size()) << f.height << "x" << f.width;
        }
    }
}

TEST_F(BreakdownPrint, RowsBeyondOneContinuationPageGoOnToFurtherPages) {
    // A continuation sheet of ten lines: 70 rows take the first page (49) and three more.
    const fs::path desc = sheetOfLines("SO_HOSEI_01-2.crf", "\"list\": 10");
    int st = 0;
    const std::string log = form_kit::run({"python3", (sourceDataFolder().parent_path() / "src/tools/crfkit/crfkit.py").string(),
                                           "--form", desc.string(), "--out", (dir.path() / "Cor_V8").string()},
                                          &st, true);
    ASSERT_EQ(st, 0) << log;
    addBreakdownLand(1, "住-1", 1);
    mark(1, 7);
    // The test's sheet of ten lines leaves a page's item names to the continuation: the check says so.
    ui.onModal("frmMsgList", [](forms::Form& f) { static_cast<frmMsgList&>(f).cmdGoOn.click(); });
    dialog().PRN_MAIN(1);
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(has(pages[1], "S60"));
    EXPECT_TRUE(has(pages[2], "S71"));
    EXPECT_TRUE(has(pages[3], "S72"));
    EXPECT_TRUE(has(pages[3], "公示地"));
}

TEST_F(BreakdownPrint, RowsThatExactlyFillTheFirstPageNeedNoContinuation) {
    // A first sheet of exactly the 70 item rows of 住宅地: it carries the last row, and so the totals.
    const fs::path desc = sheetOfLines("SO_HOSEI_01-1.crf", "\"list\": 70, \"h\": 300");
    int st = 0;
    const std::string log = form_kit::run({"python3", (sourceDataFolder().parent_path() / "src/tools/crfkit/crfkit.py").string(),
                                           "--form", desc.string(), "--out", (dir.path() / "Cor_V8").string()},
                                          &st, true);
    ASSERT_EQ(st, 0) << log;
    addBreakdownLand(1, "住-1", 1);
    mark(1, 7);
    {
        // Rows squeezed to one line each leave the long item names no second line: this form is
        // the test's, made for the page count, and its layout is not looked at.
        layout_guard::Collect squeezed;
        dialog().PRN_MAIN(1);
    }
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "S72"));
    EXPECT_EQ(dialog().TemplatesUsed, std::vector<std::string>{"SO_HOSEI_01-1.crf"});
}

TEST_F(BreakdownPrint, ContentsPrintByTheirItemNames) {
    struct Case {
        const char* item;
        const char* value;
        const char* printed;
    } cases[] = {
        {"最寄り駅への接近性", "999", "999ｍ"}, {"最寄り駅への接近性", "1000", "1㎞"}, {"都心への距離", "1500", "1.5㎞"},
        {"都心への距離", "850", "850ｍ"},       {"都心への距離", "近い", "近い"},   {"都心への距離", "", ""},
        {"道路幅員", "6", "6ｍ"},               {"道路幅員", "", ""},              {"建蔽率（法定）", "60", "60％"},
        {"容積率（実効）", "", ""},             {"上水道", "有", "有"},
    };
    for (const auto& c : cases) EXPECT_EQ(SO_HOSEI_PRN::ContentText(c.item, c.value), c.printed) << c.item << " " << c.value;
}

TEST_F(BreakdownPrint, TemplatesCarryTheItemsThePrintWritesInTheirCells) {
    // The totals on the continuation sheets: the grid's last row is never on the first.
    auto listed = [](int groups, bool totals) {
        std::set<std::string> out{"宅地区分", "整理番号", "標準地番号", "所在", "住居", "所有", "地積", "項目", "内容1"};
        for (int j = 2; j <= groups + 1; ++j) {
            for (const char* base : {"番号", "管理番号", "内容", "格差", "比準格差"}) out.insert(base + std::to_string(j));
            if (totals)
                for (const char* base : {"地域格差", "地域比準格差"}) out.insert(base + std::to_string(j));
        }
        return out;
    };
    for (const char* series : {"01", "02", "03", "04", "06"})
        for (const char* page : {"1", "2"})
            for (const char* paper : {"", "-B4"}) {
                const std::string crf = std::string("SO_HOSEI_") + series + "-" + page + paper + ".crf";
                SCOPED_TRACE(crf);
                const int groups = std::string(series) == "06" ? 3 : *paper ? 5 : 4;
                std::set<std::string> names;
                for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(crf))) names.insert(k.name);
                EXPECT_EQ(names, listed(groups, std::string(page) == "2"));
            }
    for (const char* crf : {"SO_HOSEI_01-2.crf", "SO_HOSEI_06-1.crf", "SO_HOSEI_06-1-B4.crf"})
        form_kit::expectPositions(crf, dir.file(std::string(crf) + ".pdf"));
}

// The lands of every kind with the longest header their registry holds (a land number of 30
// characters, the location, the residence and the owner of 255 with a municipality of 30 in front of
// the location, the area and the sequence number at the end of their boxes' ranges), every case's and
// every other point's key at its longest (a name of 50 characters and a six-digit number), every
// item's content at the 8 characters its column shows readably on one line (the cells take 30: the
// form says its contents hold more than it shows readably) and every differential and total at
// -999.9: the sheets of cases, of the other points and of five cases of every series pass the
// layout check.
TEST_F(BreakdownPrint, SheetsWithTheLongestHeaderAndDifferentials) {
    layout_guard::AtTheirLongest atLongest;
    for (int kind = 1; kind <= 6; ++kind) {
        const std::string land = form_kit::fullWidth(28, "標") + std::to_string(10 + kind);
        addBreakdownLand(999990 + kind, land, kind);
        const int series = kind == 5 ? 6 : kind;
        const bool golf = kind >= 5;
        const std::string sales = kind == 4 ? "SO_17" : golf ? "SO_34" : "SO_03";
        const std::string points = kind == 4 ? "SO_21" : golf ? "SO_37" : "SO_07";
        putRow("SO_02", "文字テーブル", land, 1, 3, form_kit::fullWidth(255, "有"));
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_02"));
            for (auto [index, text] : {std::pair{1, form_kit::fullWidth(255, "所")},
                                       std::pair{10, form_kit::fullWidth(30, "市")},
                                       std::pair{2, form_kit::fullWidth(255, "住")}})
                db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                           {text, land, double(index)});
            db.execute("UPDATE 実数テーブル SET 値 = 999999999.99 WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 1", {land});
        }
        {
            // The keys of the five cases (three on a golf page) and of the two other points.
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(sales));
            db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
            db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
            for (int k = 0; k < (golf ? 3 : 5); ++k) {
                db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                           {land, double(3 * k + 1), form_kit::fullWidth(50, "管")});
                db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, -999999)",
                           {land, double((golf ? 11 : 12) * k + 1)});
            }
            // Every item's content and differentials of every case and point, and the totals.
            std::map<store::CellKey, std::optional<double>> numbers;
            std::map<store::CellKey, std::optional<std::string>> texts;
            const auto& rows = calc::FactorRowsOf(series);
            for (int c = 4; c <= calc::kLastCaseCol; c += 3) {
                numbers[{2, double(series), 2, double(c + 1)}] = -999.9;
                numbers[{2, double(series), 2, double(c + 2)}] = -999.9;
                for (int r = 3; r < 3 + int(rows.size()); ++r) {
                    texts[{2, double(series), double(r), double(c)}] = form_kit::fullWidth(30, "内");  // as its cell takes
                    numbers[{2, double(series), double(r), double(c + 1)}] = -999.9;
                    numbers[{2, double(series), double(r), double(c + 2)}] = -999.9;
                }
            }
            store::replaceGrid(db, land, 2, series, numbers, texts);
        }
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(points));
            db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
            db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
            for (int i : {1, 19})
                db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                           {land, double(i), form_kit::fullWidth(50, "公")});
            for (int i : {1, 26})
                db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, -999999)", {land, double(i)});
        }
    }
    auto& d = dialog();
    d.SSActiveToolBars1.run("ID_全ON");
    const std::string pdf = (form_kit::keptPdfFolder(dir.path()) / "breakdown_longest.pdf").string();
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    // The contents of 30 characters print whole in their cells narrower than a reader reads: the
    // check names them under each land before anything goes out.
    testsupport::CheckList check;
    testsupport::answerCheckList(ui, check, d.name());
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    d.PRN_MAIN(2);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(check.shown, 1);
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_TRUE(form_kit::namesTooNarrow(check.lines, form_kit::fullWidth(28, "標") + std::to_string(10 + kind), "内容"))
            << kind << form_kit::tooNarrowLines(check.lines);
    const std::string text = form_kit::run({"pdftotext", pdf, "-"});
    EXPECT_NE(text.find("999,999,999.99"), std::string::npos);
    EXPECT_NE(text.find("-999.9"), std::string::npos);
    EXPECT_EQ(d.TemplatesUsed.size(), 4u * 8 + 2u * 6);  // every series' sheets
}

// Every kind's sheets to one PDF (kept where MEROVIN_FORM_PDFS says, to look at its pages).
TEST_F(BreakdownPrint, SheetsOfEveryKindGoToAPdf) {
    const char* lands[] = {"住-1", "商-1", "工-1", "大-1", "見-1", "ゴ-1"};
    for (int k = 1; k <= 6; ++k) addBreakdownLand(k, lands[k - 1], k);
    for (const char* land : lands) putRow("SO_02", "文字テーブル", land, 1, 3, std::string("国土太郎"));
    {
        // 最寄り駅への接近性 (row 18): 999 and 1000 metres.
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        for (auto [col, v] : {std::pair{3.0, "999"}, std::pair{4.0, "1000"}})
            db.execute("UPDATE SS文字テーブル SET 値 = ? WHERE 標準地番号 = '住-1' AND SS番号 = 1 AND 行番号 = 18 AND 列番号 = ?",
                       {std::string(v), col});
    }
    dao::Database::open(SOU_SOUZO::RegistryPath())
        .execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = '商-1' AND 頁番号 = 1 AND 値番号 = 2",
                 {std::string("東京都千代田区霞が関一丁目一番一号中央合同庁舎第二号館別館地下一階")});  // over 60 bytes
    auto& d = dialog();
    d.SSActiveToolBars1.run("ID_全ON");
    const std::string pdf = (form_kit::keptPdfFolder(dir.path()) / "breakdown_print.pdf").string();
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    d.PRN_MAIN(2);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = form_kit::run({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.find("大規模工場用地"), std::string::npos);
    for (const char* t : {"6ｍ", "999ｍ", "1㎞", "S50％", "／"}) EXPECT_NE(text.find(t), std::string::npos) << t;
    // Kinds 1-4: four sheets of two pages each; kinds 5 and 6: three sheets of two pages.
    EXPECT_EQ(d.TemplatesUsed.size(), 4u * 8 + 2u * 6);
}
