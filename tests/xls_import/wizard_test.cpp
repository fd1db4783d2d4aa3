// The wizard SO_IMP_XLS headless: the steps, the scan of a folder, the checks before "開始", the import
// of the three series, a re-import, one workbook that fails as a whole, and a workbook the engine reads.
#include "import_fixture.h"

#include <chrono>

#include "core/base/settings.h"
#include "exchange/xls_import/SO_IMP_XLS.h"
#include "exchange/xls_import/import_engine.h"
#include "platform/xlsx/office.h"

using namespace xls_test;

namespace {

// Drives the real form through its controls. The tests write workbooks under books/, scan that
// folder, click the buttons, and then read the grid and the stored files.
class WizardTest : public ImportTest {
protected:
    // The base set-up comes first because it prepares the ui that loads the form. Show(false)
    // returns at once, which lets the tests go on to click the buttons.
    void SetUp() override {
        ImportTest::SetUp();
        wizard = &ui.load<SO_IMP_XLS>();
        wizard->InitWizard();
        wizard->Show(false);
    }
    void TearDown() override {
        // A test may already have unloaded the form to have its settings written, so this is
        // checked first.
        if (wizard->isLoaded()) wizard->Unload();
        ImportTest::TearDown();
    }
    void write(const std::string& file, const std::vector<Sheet>& sheets) {
        // Cells are placed by the formal form's layout file, so the import must map items with a
        // layout that agrees with it.
        makeWorkbook(dir.file("books/" + file), sheets, programLayout(true));
    }
    // The survey sheet of a general land, its access items telling its land use.
    static Sheet survey(const std::string& number, const std::string& accessItem = "交通-最寄商店街への接近性") {
        Sheet s{"S-3", {{"標準地番号", number}, {"所在地番", "港区南青山1-1"}, {"地積", "#200"}, {"行政-建蔽率-基準", "#60"}}, {}, {}};
        // The filled access item decides the land use found by the scan. An empty name leaves
        // every access item blank, and with it the land use.
        if (!accessItem.empty()) s.values[accessItem] = "普通";
        return s;
    }
    static Sheet cover(const std::string& year, const std::string& era = "令和") {
        return {"S-1-1", {{"価格和暦", era}, {"価格年", year}, {"担当部署", "評価 第一課"}, {"標準価格", "#100000"}}, {}, {}};
    }
    static Sheet summary() {
        return {"S-1-2", {{"標準価格", "#99999"}, {"公番号1", "#3"}, {"公示価格等", "#88000"}}, {}, {}};
    }
    void scan(const std::string& folder) {
        wizard->imTxt[0].setText(folder);
        wizard->CmdNext.click();
        // A failed ASSERT leaves this helper but not the calling test, so callers check the row
        // count themselves before using rows.
        ASSERT_EQ(wizard->currentStep(), 1);
    }
    int rows() { return wizard->Spd.MaxRows(); }
    std::string at(int col, int row) { return wizard->cellText(col, row); }
    int rowOf(const std::string& file) {
        for (int r = 1; r <= rows(); ++r)
            if (at(SO_IMP_XLS::kColFile, r) == file) return r;
        // Grid rows count from 1, so 0 can stand for a file that is not listed.
        return 0;
    }
    double registryKind(const std::string& no) {
        const auto v = field("SO_02.MDB", "SELECT 宅地区分 FROM 主テーブル WHERE 標準地番号 = ?", {dao::Variant(no)});
        // A land that is not registered gives kMissing, which keeps it apart from a registered
        // land of some kind.
        return v.isEmpty() ? kMissing : v.toDouble();
    }

    SO_IMP_XLS* wizard = nullptr;
};

}  // namespace

TEST_F(WizardTest, StepsChecksScanAndTheImportOfTheThreeSeries) {
    // 次へ without a folder; 開始 before any scan.
    ui.answerMsgBox("取込元を選択してください。", forms::vbOK);
    // The answer is prepared before the click, because the message box opens while the click is
    // being handled.
    wizard->CmdNext.click();
    EXPECT_EQ(wizard->currentStep(), 0);
    wizard->imTxt[0].setText(dir.file("books"));
    ui.answerMsgBox("取込対象が選択されていません。", forms::vbOK);
    // The folder is valid here but nothing has been scanned, so the complaint is about the empty
    // selection and not about the folder.
    wizard->CmdOK.click();
    wizard->imTxt[0].setText(dir.file("nowhere"));
    ui.answerMsgBox("エクセル保存されているフォルダが見つかりません。", forms::vbOK);
    wizard->CmdOK.click();
    wizard->imTxt[0].setText(" ");
    ui.answerMsgBox("エクセルが保存されているフォルダを指定してください。", forms::vbOK);
    // A folder of blanks counts as not given, and has a different message from a path that does
    // not exist.
    wizard->CmdOK.click();

    // The three workbooks use different sheet prefixes: none for general land, Ｆ for the large
    // factory and Ｇ for golf. The prefix decides the kind shown in the grid and the writers used.
    write("a_general.xlsx", {survey("住-1"), cover("7"), summary(),
                             {"S-2-1", {{"事例番号1", "A-12"}, {"取引金額1", "#5000"}, {"所在1", "港区"}}, {}, {}},
                             {"S-2-3", {{"T_構造", "ＲＣ  3 F"}, {"N_基準建蔽率", "#60"}}, {}, {}}});
    write("b_factory.xlsx", {{"Ｆ-3", {{"標準地番号", "工-1"}, {"地積", "#50000"}}, {}, {}},
                             {"Ｆ-1-1", {{"価格年", "#7"}}, {}, {}},
                             {"Ｆ-1-2", {{"標準価格", "1,234.5"}}, {}, {}},
                             {"Ｆ-2-1", {{"事例番号1", "F-3"}, {"取引金額1", "#7000"}}, {}, {}}});
    write("c_golf.xlsx", {{"Ｇ-3", {{"標準地番号", "ゴ-1"}, {"交通-駅直線距離", "#0.5"}}, {}, {}},
                          {"Ｇ-1-1", {{"鑑定評価額-総額", "#1"}, {"担当部署", "ゴルフ 担当"}}, {}, {}},
                          {"Ｇ-2-2", {{"事例番号1", "G-1"}, {"更地金額1", "#800"}}, {}, {}}});
    // This workbook tests two things: an extension in capitals must be listed, and a sheet without
    // access items must leave the land use blank.
    write("D_NOUSE.XLSX", {survey("住-2", "")});
    write("e_macro.xlsm", {survey("住-9")});
    testing_support::writeFile(dir.path() / "books/f.csv", "a,b\n");

    scan(dir.file("books"));
    ASSERT_EQ(rows(), 4) << "xlsx in capitals is listed, xlsm and csv are not";
    // Rows are found by file name, so the checks do not depend on the order of the listing.
    const int g = rowOf("a_general.xlsx"), f = rowOf("b_factory.xlsx"), c = rowOf("c_golf.xlsx"), d = rowOf("D_NOUSE.XLSX");
    EXPECT_EQ(at(SO_IMP_XLS::kColKind, g), "一般の標準地");
    EXPECT_EQ(at(SO_IMP_XLS::kColNumber, g), "住-1");
    EXPECT_EQ(at(SO_IMP_XLS::kColLandUse, g), "住宅地");
    EXPECT_EQ(at(SO_IMP_XLS::kColKind, f), "大規模工場");
    EXPECT_EQ(at(SO_IMP_XLS::kColLandUse, f), "大工場");
    EXPECT_EQ(at(SO_IMP_XLS::kColLandUse, c), "ゴルフ");
    EXPECT_EQ(at(SO_IMP_XLS::kColLandUse, d), "") << "none of the access items is filled";
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(at(SO_IMP_XLS::kColMark, r), "1");
    EXPECT_EQ(at(SO_IMP_XLS::kColPath, g), dir.file("books/a_general.xlsx"));

    // A ticked row without 標準地区分 stops the start.
    ui.answerMsgBox("標準地区分を選択してください。", forms::vbOK);
    wizard->CmdOK.click();
    // The check comes before any writing, so a refused start leaves no registry file.
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_02.MDB")));

    // Back and on with the folder in other letter case: the list and the ticks stay.
    wizard->setCellText(SO_IMP_XLS::kColMark, d, "0");
    wizard->CmdBack.click();
    EXPECT_EQ(wizard->currentStep(), 0);
    std::string sameFolder = dir.file("books");
    // The cast to unsigned char is needed, since toupper is undefined for negative char values.
    for (auto& ch : sameFolder) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    wizard->imTxt[0].setText(sameFolder);
    // The folder differs just in letter case, so the list is not rebuilt and the tick taken off
    // above remains. A new scan would have set it to 1 again.
    wizard->CmdNext.click();
    EXPECT_EQ(at(SO_IMP_XLS::kColMark, d), "0");
    wizard->imTxt[0].setText(dir.file("books"));

    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    wizard->CmdOK.click();
    EXPECT_EQ(ui.messages().back().style & forms::vbInformation, forms::vbInformation);
    // The kinds come from the series: 1 for general residential land, 4 for the large factory and
    // 6 for golf.
    EXPECT_EQ(registryKind("住-1"), 1);
    EXPECT_EQ(registryKind("工-1"), 4);
    EXPECT_EQ(registryKind("ゴ-1"), 6);
    EXPECT_EQ(registryKind("住-2"), kMissing) << "an unticked row";
    EXPECT_EQ(field("SO_02.MDB", "SELECT 借地権 FROM 主テーブル WHERE 標準地番号 = 'ゴ-1'").toInt(), 1);
    EXPECT_EQ(text("SO_02.MDB", "住-1", 1, 1), "港区南青山1-1");
    // The file has one title page, so a later cover overwrites an earlier one. The golf workbook
    // comes last, and the factory cover gives no 担当部署.
    EXPECT_EQ(field("SO_01.MDB", "SELECT 担当部署1 FROM 主テーブル").toText(), "ゴルフ") << "the last cover imported";
    // This is the amount of the summary sheet, not the 100000 of the cover.
    EXPECT_EQ(real("SO_06.MDB", "住-1", 1, 1), 99999);
    // The year is stored less one: the cover's 7 gives 6.
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 24), 6) << "the price year of the cover";
    EXPECT_EQ(real("SO_H1.MDB", "住-1", 1, 17), 60);
    // The case number A-12 is split at the hyphen. The name A goes to the page, and A and 12
    // together are the key of the case row.
    EXPECT_EQ(text("SO_03.MDB", "住-1", 1, 1), "A");
    EXPECT_EQ(field("SO_T01.MDB", "SELECT 所在 FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = 12").toText(), "港区");
    // The structure cell is ＲＣ  3 F; the word before the blanks is the structure.
    EXPECT_EQ(field("Qv_SO_S01.MDB", "SELECT 構造２ FROM 直接法１ WHERE 管理１ = '住-1'").toText(), "ＲＣ");
    EXPECT_EQ(field("Qv_SO_S01.MDB", "SELECT 基準建ぺい率手入力 FROM 直接法１ WHERE 管理１ = '住-1'").toInt(), 0)
        << "the survey sheet's ratio is the sheet's";
    // The cell is text, not a number, so R3 reads it and stops at the comma, leaving 1.
    EXPECT_EQ(real("SO_20.MDB", "工-1", 1, 1), 1) << "1,234.5 by R3 in the large-factory series";
    EXPECT_EQ(field("SO_T02.MDB", "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'F' AND 管理番号 = 3").toInt(), 1);
    EXPECT_EQ(real("SO_H4.MDB", "工-1", 1, 1), kMissing);
    EXPECT_EQ(real("SO_02.MDB", "工-1", 1, 1), 50000);
    EXPECT_EQ(real("SO_H5.MDB", "ゴ-1", 1, 13), 500) << "0.5 km is 500 m";
    EXPECT_EQ(field("SO_T03.MDB", "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'G' AND 管理番号 = 1").toInt(), 1);
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_23.MDB"))) << "a page no sheet feeds";

    // The same workbooks again: one land each, updated in place.
    write("a_general.xlsx", {survey("住-1"), cover("7"), {"S-1-2", {{"標準価格", "#12345"}}, {}, {}}});
    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    // The rewritten workbook has no S-2-1 or S-2-3 sheet, so whatever still stands of the case
    // A-12 comes from the first run.
    wizard->CmdOK.click();
    // The three lands are 住-1, 工-1 and ゴ-1; a fourth row would mean that a land was registered
    // twice.
    EXPECT_EQ(field("SO_02.MDB", "SELECT COUNT(*) FROM 主テーブル").toInt(), 3);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = '住-1'").toInt(), 1);
    EXPECT_EQ(real("SO_06.MDB", "住-1", 1, 1), 12345);
    EXPECT_EQ(text("SO_03.MDB", "住-1", 1, 1), "A") << "values the workbook no longer supplies stay";

    // The folder and the form kind are kept in the file's ExcelImport.ini.
    wizard->Option1.setValue(true);
    // Settings are written when the form is unloaded, so the option must be set before this and
    // the ini file read after it.
    wizard->Unload();
    const std::string ini = inFile("ExcelImport.ini");
    EXPECT_EQ(QvGlobal::ReadIni("SO_IMP_XLS", "取込元フルパス", ini), dir.file("books"));
    EXPECT_EQ(QvGlobal::ReadIni("SO_IMP_XLS", "様式フラグ", ini), "1");
    auto& again = ui.load<SO_IMP_XLS>();
    again.InitWizard();
    EXPECT_TRUE(again.Option1.value());
    EXPECT_EQ(again.imTxt[0].text(), dir.file("books"));
    again.Unload();
}

TEST_F(WizardTest, EachWorkbookTakesThePriceTimeOfItsOwnCover) {
    // The leading digits fix the order of import, which matters: the workbook without a cover must
    // follow one whose year could leak into it.
    write("1_first.xlsx", {survey("住-1"), cover("7"), summary()});
    write("2_nocover.xlsx", {survey("住-2"), summary()});
    // The cover stands behind the summary sheet, so reading the sheets strictly in order would
    // store the summary before its price year is known.
    write("3_laterCover.xlsx", {survey("住-3"), summary(), cover("3")});
    scan(dir.file("books"));
    ASSERT_EQ(rows(), 3);
    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    wizard->CmdOK.click();
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 24), 6);
    EXPECT_EQ(real("SO_07.MDB", "住-2", 1, 24), -1) << "no cover: year 0, not the previous workbook's 7";
    // Year 3 less one gives 2.
    EXPECT_EQ(real("SO_07.MDB", "住-3", 1, 49), 2) << "a cover after the summary sheet still counts";
}

TEST_F(WizardTest, TheReferenceFormReadsThroughItsOwnLayoutFile) {
    write("1_ref.xlsx", {survey("住-1"), cover("7"), summary()});
    scan(dir.file("books"));
    // The form is chosen after the scan, and the import still follows it.
    wizard->Option1.setValue(true);
    // The reference form's file maps the standard price of S-1-2 to an empty cell: the import follows it.
    std::string layout = ::text::fromCp932(testing_support::readFile(programLayout(false)));
    // The search starts at the section heading, because other sections, such as that of the cover,
    // have a 標準価格 item too.
    const auto at = layout.find("標準価格=", layout.find("[S-1-2]"));
    // The replaced part runs up to the line feed and takes the carriage return with it, so the new
    // text ends in one to keep the file's line ends.
    layout.replace(at, layout.find('\n', at) - at, "標準価格=Z99\r");
    // The layout file is in CP932, so the text is converted back before it is written.
    testing_support::writeFile(programLayout(false), ::text::toCp932(layout));
    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    wizard->CmdOK.click();
    EXPECT_EQ(MduOutput::outputGlobals().ExcelOutputKind, 1);
    // An item mapped to an empty cell stores 0, so the page exists and the result is not kMissing.
    EXPECT_EQ(real("SO_06.MDB", "住-1", 1, 1), 0) << "the formal form would give 99999";
    // The cover's year 7 still arrives through the reference layout, since just one item was
    // moved.
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 24), 6);
}

TEST_F(WizardTest, AWorkbookThatFailsLeavesNothingAndTheOthersAreImported) {
    write("1_good.xlsx", {survey("住-1"), cover("7")});
    // The case number has a name but no number after the hyphen, and this workbook fails on it.
    // Its survey and cover sheets are in order, so the checks below show that a failure also takes
    // back what good sheets of the same workbook supplied.
    write("2_bad.xlsx", {survey("住-2"), cover("5"), {"S-2-1", {{"事例番号1", "A-"}, {"取引金額1", "#5000"}}, {}, {}}});
    write("3_good.xlsx", {survey("住-3"), cover("7")});
    scan(dir.file("books"));
    // Two boxes are expected in this order: first the one naming the failed file, then the closing
    // message with the count of failures.
    ui.answerMsgBox("2_bad.xlsx", forms::vbOK);
    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    wizard->CmdOK.click();
    EXPECT_NE(ui.messages()[ui.messages().size() - 2].prompt.find("このファイルは取り込まれませんでした。"), std::string::npos);
    EXPECT_NE(ui.lastMessage().find("取り込めなかったファイル：1件"), std::string::npos);
    EXPECT_EQ(registryKind("住-1"), 1);
    EXPECT_EQ(registryKind("住-2"), kMissing) << "nothing of the failed workbook is stored";
    EXPECT_EQ(real("SO_H1.MDB", "住-2", 1, 17), kMissing);
    // The workbook after the failed one is still imported, so one failure does not end the run.
    EXPECT_EQ(registryKind("住-3"), 1);
    // The only case sheet was in the failed workbook, so its case file must not exist at all.
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_T01.MDB")));
    // No work folder is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.file("0007"))) EXPECT_FALSE(e.is_directory()) << e.path();
}

TEST_F(WizardTest, AWorkbookTheEngineReadsIsConvertedOnceForScanAndImport) {
    // Without the engine the test fails instead of being skipped, so a machine lacking it cannot
    // report success.
    if (!xlsx::officeAvailable()) GTEST_FAIL() << "the spreadsheet engine is not installed";
    const std::string source = book("engine.xlsx");
    Sheet s = survey("住-5");
    s.checks["街路-ﾁｪｯｸ-市町村道"] = true;
    makeWorkbook(source, {s, cover("7")}, programLayout(true));
    std::filesystem::create_directories(dir.path() / "xls");
    // The workbook is built as xlsx and then converted to the old xls format, which the import
    // cannot read directly and must pass through the engine.
    xlsx::convertWorkbook(source, "", dir.file("xls/engine.xls"), "");
    scan(dir.file("xls"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(at(SO_IMP_XLS::kColNumber, 1), "住-5");
    EXPECT_EQ(at(SO_IMP_XLS::kColLandUse, 1), "住宅地");
    ui.answerMsgBox("エクセルからのデータ取込が完了しました。", forms::vbOK);
    wizard->CmdOK.click();
    EXPECT_EQ(registryKind("住-5"), 1);
    EXPECT_EQ(real("SO_01.MDB", "", 1, 0), 7);
    EXPECT_EQ(text("SO_H1.MDB", "住-5", 1, 6), "市町村道") << "a check box of the converted workbook";
    EXPECT_EQ(real("SO_02.MDB", "住-5", 1, 1), 200) << "a number cell of the converted workbook";
    // Scan and import share the form's cache. A count of 2 would mean that the import converted
    // the file again.
    EXPECT_EQ(wizard->cache().conversions(), 1);
}

TEST_F(WizardTest, AnEngineThatDoesNotAnswerInTimeIsReported) {
    if (!xlsx::officeAvailable()) GTEST_FAIL() << "the spreadsheet engine is not installed";
    std::filesystem::create_directories(dir.path() / "slow");
    // Not a zip package: the engine is asked, and gets one second.
    testing_support::writeFile(dir.path() / "slow/old.xls", std::string(4096, '\x01'));
    // The limit must be set before the scan, since the scan is what asks the engine to open the
    // file.
    wizard->cache().timeoutSeconds = 1;
    const auto began = std::chrono::steady_clock::now();
    ui.answerMsgBox("取込元のエクセルファイルが開けませんでした。", forms::vbOK);
    // The helper also checks that the wizard reaches step 1, so an unreadable workbook is reported
    // and left out without stopping the scan.
    scan(dir.file("slow"));
    EXPECT_EQ(rows(), 0);
    // The bound is far above the one-second limit, leaving time to start and stop the engine, yet
    // a scan that waits without end would still miss it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}
