// The three forms of the general report built so far, through the template kit: every item of each
// template is written by some branch of its printer and is on the form's item list; every item lies in
// its cell of the printed PDF; the longest texts a page accepts print uncut.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/page_fixture.h"
#include "store/file_settings_store.h"
#include "store/page_values.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

// Names of the items printed once per transaction case. The slot number 1 to 5 is appended to
// each, so 取引試算 becomes 取引試算1 to 取引試算5.
const char* const kCaseItems[] = {"事例番号", "番号", "所在", "取引和暦", "取引年", "取引月", "類型", "取引地積", "形状",
                                  "接面道路", "交通施設", "法令", "取引金額", "更地金額", "取引事情", "取引時点",
                                  "取引建付", "取引標準", "取引推定", "取引地域", "取引試算", "事情内容", "取引月率",
                                  "標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他",
                                  "地域-街路", "地域-交通", "地域-環境", "地域-行政", "地域-他"};

// Builds the item list of the S-2-1 form: the 34 case items times 5 slots, plus the three
// page-level names, 173 in all. Both the coverage test and the workbook key test use it, so a
// renamed item must match the template and both layout files.
std::set<std::string> salesItems() {
    std::set<std::string> out{"ヘッダ標準地番号", "比準価格", "比準価格決定"};
    for (int i = 1; i <= 5; ++i)
        for (const char* base : kCaseItems) out.insert(base + std::to_string(i));
    return out;
}

// Expected items of the S-1-1 form. The coverage test also falls back to this list for a template
// whose path has neither S-2-1 nor S-4-1 in it.
const std::set<std::string> kCoverItems{
    "ヘッダ標準地番号", "担当部署", "不動産鑑定業者の所在地", "不動産鑑定業者名", "ＴＥＬ番号", "ＦＡＸ番号",
    "不動産鑑定士資格", "不動産鑑定士名", "価格和暦", "価格年", "価格月", "価格日", "発行番号1", "発行番号2",
    "発行和暦", "発行年", "発行月", "発行日", "利害関係の有無", "利害内容", "鑑定和暦", "鑑定年", "鑑定月", "鑑定日",
    "実地和暦", "実地年", "実地月", "実地日", "実地調査を行った不動産鑑定士", "立会人の氏名及び職業",
    "実地調査を行った範囲", "実地調査の一部を実施", "標準地番号", "所在地番", "住居表示", "地積", "標準価格",
    "鑑定評価額"};

// Expected items of the S-4-1 form. The two names starting with Line are expected on the printed
// form but are taken out again for the workbook test.
const std::set<std::string> kLeaseCoverItems{
    "ヘッダ標準地番号", "価格和暦", "価格年", "価格月", "価格日", "実地和暦", "実地年", "実地月", "実地日", "鑑定和暦",
    "鑑定年", "鑑定月", "鑑定日", "利害関係の有無", "利害内容", "実地調査を行った不動産鑑定士", "立会人の氏名及び職業",
    "実地調査を行った範囲", "実地調査の一部を実施", "標準地番号", "所在地番", "地積", "Line鑑定評価", "Line調査報告",
    "鑑定区分", "標準価格", "借地権割合-鑑定評価", "鑑定評価額", "借地権価格", "借地権割合-調査報告"};

// Counts copies of s, not characters or bytes: repeat("＄Ａ", 189) has 378 characters. With n of 0
// or less the result is empty.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// SetUp gives each test the templates, the registered printers and the settings; the lands and
// their figures come only from fixture(), which a test calls itself when it prints real data.
class GeneralForms : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        // The engine's state outlives a test, so it is reset here and again in TearDown; otherwise
        // one test's print settings could reach the next.
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        print::RegisterGeneralPrint();
        core::fileSettings().Set01Options[13] = 1;
        core::fileSettings().Set01Options[68] = 1;
        dao::Database set = SOU_SOUZO::CreateSettingsDatabase(SOU_SOUZO::SettingsPath());
        // The table is created only when the new settings database lacks it, since the insert
        // below needs it either way.
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 38, 1)");
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    // Five cases on land 1 (Ａ, with a conflict of interest) and the longest texts its pages take;
    // land 2 (Ｉ).
    void fixture() {
        {
            // The block ends the life of this database handle before the registry is filled.
            dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
            db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 担当部署2, 所在地１, 所在地２, 名称１, 名称２, 電話番号, ＦＡＸ, "
                       "評価員名, 価格和暦) VALUES (1, '評価部', '第一課', ?, ?, ?, ?, '03-1234-5678', '03-1234-5679', "
                       "'鑑定　一郎', '令和')",
                       {repeat("東", 30), repeat("京", 30), repeat("名", 30), repeat("称", 30)});
            // Year 1 of the era: the cover is later expected to show it in 価格年 as 元, not as the
            // digit 1.
            db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 1)");
        }
        addLand(1, "住宅地-1", 1, 1);
        addLand(2, "住宅地-2", 1, 2);
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            // Only land 1 gets the flag, while both lands are given the 利 text below, so the run
            // covers a land with the flag and one without it.
            db.execute("UPDATE 主テーブル SET 利害関係 = 1 WHERE 標準地番号 = '住宅地-1'");
        }
        for (const char* land : {"住宅地-1", "住宅地-2"}) {
            // Pairs of value number and text. Numbers 10 and 1 belong together: the print is
            // expected to show 千代田区 directly followed by the fifty 所.
            const std::pair<int, std::string> texts[] = {{1, repeat("所", 50)}, {10, "千代田区"}, {2, repeat("住", 40)},
                                                         {4, "令和"}, {6, "令和"}, {7, "令和"}, {5, "第１２３号"},
                                                         {9, "東鑑"}, {14, repeat("士", 20)}, {11, repeat("立", 30)},
                                                         {12, repeat("範", 100)}, {13, repeat("一", 100)},
                                                         {8, repeat("利", 100)}};
            for (const auto& [v, t] : texts) putRow("SO_02", "文字テーブル", land, 1, v, t);
            const std::pair<int, double> numbers[] = {{1, 123456789.99}, {2, 6}, {3, 12}, {4, 20}, {5, 6}, {6, 12},
                                                      {7, 25}, {9, 6}, {10, 12}, {11, 1}};
            for (const auto& [v, x] : numbers) putRow("SO_02", "実数テーブル", land, 1, v, x);
        }
        // The two lands hold their figures on different pages: land 1 on SO_06, SO_08, SO_15 and
        // SO_16, land 2 on SO_10. The ratio 99.9 is stored for both, on SO_15 and on SO_10.
        putRow("SO_06", "実数テーブル", "住宅地-1", 1, 1, 99999999.0);
        putRow("SO_08", "実数テーブル", "住宅地-1", 1, 8, 99999999.0);
        putRow("SO_15", "実数テーブル", "住宅地-1", 1, 1, 99999999.0);
        putRow("SO_15", "実数テーブル", "住宅地-1", 1, 2, 99.9);
        putRow("SO_16", "実数テーブル", "住宅地-1", 1, 7, 99999999.0);
        putRow("SO_10", "実数テーブル", "住宅地-2", 1, 1, 99999999.0);
        putRow("SO_10", "実数テーブル", "住宅地-2", 1, 2, 99.9);

        const std::string caseDb = folder() + "/SO_T01.MDB";
        Sou_jirei::CreateT01Database(caseDb);
        dao::Database db = dao::Database::open(caseDb);
        const std::string names[] = {"甲", "乙", "丙", "丁", "戊"};
        store::PageValues page;
        // Each pass stores one case and the slot of the sales page that refers to it. Apart from
        // names and numbers the five cases carry the same figures, which is why slot 5 can later
        // be checked against the trial price of slot 1.
        for (int i = 1; i <= 5; ++i) {
            const std::string& n = names[i - 1];
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, "
                       "土地規模, 土地取引価格, 土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                       "VALUES (?,?,?,?,1,'千代田区','令和',6,3,200,123456789,100,100,100,0,100)",
                       {n, double(i), "取引" + n, double(1000 + i)});
            // Control number to figure. The -0.255 at 42 is a rounding case: the form is expected
            // to show it as -0.26 in 取引月率.
            const std::map<int, double> card{{0, 1}, {5, 123456789}, {7, 987654321}, {2, 6}, {3, 3}, {4, 15},
                                             {42, -0.255}, {13, 12.5}, {52, 4}, {53, 6}, {54, 8}, {17, 1500},
                                             {21, 60}, {22, 200}, {45, 80}, {23, 300}, {46, 2}, {47, 15}, {48, 1},
                                             {49, 20}, {55, -12.5}, {56, 3}, {57, -1}, {58, 2.5}, {59, 0}, {60, -4}};
            for (const auto& [c, v] : card)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                           {n, double(i), double(c), v});
            const std::map<int, std::string> texts{
                {8, "令和"}, {61, "更地"}, {62, "建付地（一部借地）"}, {53, "ほぼ長方形"}, {63, "北西"}, {15, "舗装"},
                {16, "市道"}, {77, "南東"}, {80, "東"}, {83, "西"}, {54, "角地"}, {23, "新千代田一番町"}, {67, "北北東"},
                {24, "ｍ"}, {66, "バス"}, {46, "市街化区域"}, {47, "第一種中高層住居専用地域"}, {48, "準防火地域"},
                {68, "高度地区"}, {70, "最高"}, {71, "景観地区"}, {73, "指定"}, {11, "売急ぎ"}, {13, "やや売急ぎ"}};
            for (const auto& [c, v] : texts)
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                           {n, double(i), double(c), v});
            // A slot takes three texts and twelve numbers. Slot 1 uses texts 1 to 3 and numbers 1
            // to 12, slot 5 uses texts 13 to 15 and numbers 49 to 60. The name here and the number
            // i below repeat the key under which the case was stored above.
            page.texts[{1, double(3 * i - 2)}] = n;
            page.texts[{1, double(3 * i - 1)}] = repeat("所", 24);
            page.texts[{1, double(3 * i)}] = "令和";
            page.numbers[{1, double(12 * i - 11)}] = i;
            page.numbers[{1, double(12 * i - 10)}] = 123456.78;
            page.numbers[{1, double(12 * i - 9)}] = 6;
            page.numbers[{1, double(12 * i - 8)}] = 12;
            page.numbers[{1, double(12 * i - 7)}] = 999999999;
            // Fills 12i-6 to 12i-1 with 106 down to 101. The next line then replaces the 102 at
            // 12i-2, so it has to stay after this loop.
            for (int k = 6; k >= 1; --k) page.numbers[{1, double(12 * i - k)}] = 100 + k;
            page.numbers[{1, double(12 * i - 2)}] = 99999999;
            page.numbers[{1, double(12 * i)}] = 99999999;
            // The column is 3i + 2, so slots 1 to 5 write to columns 5, 8, 11, 14 and 17, with the
            // same five rows in each.
            for (int row : {16, 30, 47, 61, 72}) page.gridNumbers[{2, 1, double(row), double(3 * i + 2)}] = -12.5;
        }
        // Numbers 61 and 62 follow directly after the last slot, whose final number is 60.
        page.numbers[{1, 61}] = 99999999;
        page.numbers[{1, 62}] = 99999999;
        // The longest reason the page takes (756 bytes), every placeholder a price.
        page.memos[{1, 16}] = repeat("＄Ａ", 189);
        const std::string so03 = SOU_SOUZO::PageDatabasePath("SO_03");
        dao::Database pageDb = SOU_SOUZO::CreatePageDatabase("SO_03", so03);
        store::savePage(pageDb, "住宅地-1", page);
    }

    // The trial price of slot a as the check left it.
    double caseOnePrice() {
        // Number 12 is the last one of slot 1. The fixture stores 99999999 there, so the value is
        // worth reading only after PRN_MAIN has run.
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
        return store::loadPage(db, "住宅地-1").values.number({1, 12});
    }

    // Looks the item up by name in the template itself, so the expected box follows the layout. An
    // unknown name gives an empty item, not an error.
    form_kit::KitItem kitItem(const std::string& crf, const std::string& name) {
        for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(crf)))
            if (k.name == name) return k;
        return {};
    }
};

}  // namespace

// Prints both lands through the real print window and collects, template by template, the items
// the printer reached; then reads the finished PDF back for values, positions and pictures.
TEST_F(GeneralForms, EveryItemIsWrittenAndListed) {
    fixture();
    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
    ASSERT_NE(w, nullptr);
    auto& s = static_cast<SO_PRN_01&>(*w);
    s.Disp(nullptr, false);
    s.SSCheck11.setChecked(true);
    std::map<std::string, std::set<std::string>> reached;
    std::string current;
    // Runs for each filled page and has to be set before PRN_MAIN. Items are merged per template,
    // so a branch taken for just one land or one page still counts as reached.
    s.onPageFilled = [&](report::Page& p) {
        const std::string name = p.templ().path;
        reached[name].insert(p.itemsReached().begin(), p.itemsReached().end());
    };
    MduPrint_V7::printGlobals().PdfOutputPath = dir.file("forms.pdf");
    s.PrintMode = 2;
    s.pu_iPdfKbn = 1;
    s.pu_sPdfFolderPath = dir.str();
    // The three forms this test covers (the others have tests of their own).
    for (const char* id : {"ID_S-1-1全てﾁｪｯｸOn", "ID_S-2-1全てﾁｪｯｸOn", "ID_S-4-1全てﾁｪｯｸOn"}) s.SSActiveToolBars1.run(id);
    // Both answers must be in place before printing starts: the message list is closed as soon as
    // it opens, and the question whether to open the PDF is answered with no.
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    ASSERT_TRUE(s.PRN_MAIN(false));
    form_kit::keepPdf(dir.file("評価書.pdf"), "general_forms_longest.pdf");
    // Exactly three templates must have been printed. This stops the loop below from passing on an
    // empty or partial map.
    ASSERT_EQ(reached.size(), 3u);
    for (const auto& [file, items] : reached) {
        std::set<std::string> listed = file.find("S-2-1") != std::string::npos   ? salesItems()
                                       : file.find("S-4-1") != std::string::npos ? kLeaseCoverItems
                                                                                  : kCoverItems;
        form_kit::expectItemCoverage(file, items, listed);
    }

    // Values and the longest texts, each in its own box and uncut.
    const auto words = form_kit::pdfWords(dir.file("評価書.pdf"));
    // The words are joined without separators, so a long text that the PDF breaks into several
    // words or lines can still be found as one run.
    std::string all;
    for (const auto& word : words) all += word.text;
    // The price is read back from the page database after the print. The reason held 189
    // placeholders, so 189 copies of the formatted price in a row must appear; one missing copy
    // means a cut.
    const std::string trial = PRINT_V7::FormatPattern(caseOnePrice(), "#,##0");
    EXPECT_NE(all.find(repeat(trial, 189)), std::string::npos) << "the reason is cut";
    EXPECT_NE(all.find(repeat("範", 100)), std::string::npos);
    EXPECT_NE(all.find(repeat("利", 100)), std::string::npos);
    EXPECT_NE(all.find("千代田区" + repeat("所", 50)), std::string::npos);
    EXPECT_NE(all.find(repeat("東", 30) + repeat("京", 30)), std::string::npos);
    // Some occurrence of the value lies in the item's box (a value can stand in several columns).
    auto inBox = [&](int page, const std::string& crf, const std::string& item, const std::string& text) {
        // A match needs the right page, the exact text and a word lying inside the item's box,
        // with 30 units of slack on each side.
        const auto k = kitItem(crf, item);
        bool found = false;
        for (const auto& word : words)
            if (word.page == page && word.text == text)
                found = found || (word.x0 >= k.x - 30 && word.x1 <= k.x + k.w + 30 && word.y0 >= k.y - 30 &&
                                  word.y1 <= k.y + k.h + 30);
        EXPECT_TRUE(found) << item << " " << text;
    };
    inBox(1, "Qv_S-1-1.crf", "地積", "123,456,789.99");
    inBox(1, "Qv_S-1-1.crf", "標準価格", "99,999,999");
    inBox(1, "Qv_S-1-1.crf", "価格年", "元");
    inBox(2, "Qv_S-2-1.crf", "取引試算5", trial);
    inBox(2, "Qv_S-2-1.crf", "取引地積3", "200.00");
    inBox(2, "Qv_S-2-1.crf", "取引金額1", "123,456,789");
    inBox(2, "Qv_S-2-1.crf", "取引月率4", "-0.26");
    inBox(3, "Qv_S-4-1.crf", "借地権割合-鑑定評価", "99.9");

    // The pages as pictures, against their references (MEROVIN_UPDATE_PICTURES=1 rewrites them).
    const fs::path work = dir.path() / "pictures";
    // The work folder lies in the test's temporary directory, while the reference pictures are
    // kept in the source tree.
    fs::create_directories(work);
    form_kit::expectPictures(dir.file("評価書.pdf"), sourceDataFolder().parent_path() / "tests/print_general/pictures", "general_report", work);
}

// Needs no lands or cases: each form is checked from its template, which SetUp has copied, so
// fixture() is not called.
TEST_F(GeneralForms, ItemsLieInTheirCells) {
    for (const char* form : {"Qv_S-1-1.crf", "Qv_S-2-1.crf", "Qv_S-4-1.crf"}) {
        SCOPED_TRACE(form);
        form_kit::expectPositions(form, dir.file(std::string(form) + ".pdf"));
    }
}

// Every item a form writes to its worksheet is keyed in both layout files (an item without a key is
// passed over silently by the workbook output).
TEST_F(GeneralForms, EveryWorkbookItemIsKeyedInBothLayoutFiles) {
    std::map<std::string, std::set<std::string>> sheets{{"S-1-1", kCoverItems}, {"S-2-1", salesItems()}, {"S-4-1", kLeaseCoverItems}};
    // The worksheet list of S-4-1 differs from the printed one: the two Line items go, and three
    // whole-date names are added beside the separate era, year, month and day items.
    sheets["S-4-1"].erase("Line鑑定評価");
    sheets["S-4-1"].erase("Line調査報告");
    for (const char* composite : {"価格時点", "実地調査日", "鑑定評価日"}) sheets["S-4-1"].insert(composite);
    // An empty answer from ReadIni counts as a missing key. EXPECT lets the loops go on, so one
    // run reports every item that lacks a key in either file.
    for (const char* file : {"HyokaExcel_H31.ini", "HyokaExcel_H31ALL.ini"}) {
        const std::string path = (sourceDataFolder() / file).string();
        for (const auto& [sheet, items] : sheets)
            for (const auto& item : items)
                EXPECT_FALSE(QvGlobal::ReadIni(sheet, item, path).empty()) << file << " [" << sheet << "] " << item;
    }
}
