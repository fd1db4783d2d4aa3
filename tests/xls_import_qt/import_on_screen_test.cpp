// The workbook import on screen (Qt backend): both steps of the wizard with a scanned folder, and the
// general pages and survey sheet of a land the import filled, each shown whole. With
// MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye (run under xvfb at
// 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "../xls_import/import_fixture.h"
#include "exchange/xls_import/SO_IMP_XLS.h"
#include "exchange/xls_import/import_engine.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/general_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "store/navigation.h"

using namespace xls_test;

namespace {

// Adds one helper to the import fixture, so the wizard steps and the imported pages are captured
// and measured the same way.
class WorkbookImportOnScreen : public ImportTest {
protected:
    // Pending Qt events are handled first, so queued layout and paint work is done before the
    // capture. The sizes are lower bounds, not exact values.
    void picture(forms::qt::QtUi& qt, forms::Form& form, const std::string& name, int minWidth, int minHeight) {
        QApplication::processEvents();
        // Without the variable the picture goes into the fixture's own directory, so the capture
        // is checked either way.
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(form, path);
        // Stops before the empty optional is dereferenced. A fatal assertion in a helper returns
        // from the helper only, and the test body carries on.
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, minWidth) << name;
        EXPECT_GE(size->height, minHeight) << name;
    }
};

}  // namespace

TEST_F(WorkbookImportOnScreen, TheWizardAndTheImportedPagesShowWhole) {
    // The figures agree with each other: 165.29 × 250000 = 41322500, a street factor of -2 gives
    // 98, and 263000 × 98 / 100 = 257740, entered as 257700. "約180" and "／" put text where similar
    // entries hold numbers.
    const std::vector<Sheet> general = {
        {"S-3",
         {{"標準地番号", "住-1"}, {"所在地番", "世田谷区成城六丁目1234番5"}, {"住居表示", "（ 成城6-12-3 ）"},
          {"地積", "#165.29"}, {"幅員", "#6"}, {"舗装", "有"}, {"交通-駅名", "成城学園前"}, {"交通-駅道路距離", "#850"},
          {"交通-最寄商店街への接近性", "徒歩5分"}, {"行政-用途地域", "１低専"}, {"行政-建蔽率-基準", "#50"},
          {"行政-容積率-基準", "#100"}, {"標準的-規模", "#165"}, {"標準的-形状", "長方形"}},
         {{"街路-ﾁｪｯｸ-市町村道", true}, {"標準的-ﾁｪｯｸ-中間画地", true}},
         {}},
        {"S-1-1", {{"価格和暦", "令和"}, {"価格年", "#7"}, {"担当部署", "資産評価 第一課"}}, {}, {}},
        {"S-1-2",
         {{"比準価格", "#252000"}, {"積算価格", "／"}, {"収益価格", "#238000"}, {"標準価格", "#250000"},
          {"標準価格の決定の理由", "比準価格を中心に収益価格を関連づけて決定した。"}, {"鑑定評価額", "#41322500"},
          {"鑑定単価", "#250000"}, {"個性街路", "#-2"}, {"個性率", "#98"}}, {}, {}},
        {"S-2-1",
         {{"事例番号1", "世田谷-12"}, {"所在1", "世田谷区成城七丁目"}, {"取引和暦1", "R"}, {"取引年1", "#6"},
          {"取引月1", "#4"}, {"取引地積1", "約180"}, {"取引金額1", "#260000"}, {"更地金額1", "#260000"},
          {"取引事情1", "#100"}, {"取引時点1", "#101.2"}, {"取引標準1", "#100"}, {"取引推定1", "#263000"},
          {"取引地域1", "#98"}, {"取引試算1", "#257700"}, {"比準価格", "#252000"}}, {}, {}}};
    std::filesystem::create_directories(dir.path() / "books/seijo");
    // Twelve books with the same content, differing only in file name; the row count expected in
    // step two depends on this number.
    for (int i = 1; i <= 12; ++i)
        makeWorkbook(dir.file("books/seijo/成城" + std::to_string(i) + ".xlsx"), general, programLayout(true));

    sheets::RegisterGeneralSheets();
    survey::RegisterSurveySheets();
    auto& qt = forms::qt::installQtUi();
    {
        // The inner block destroys the wizard before any page is opened.
        SO_IMP_XLS wizard;
        wizard.Load();
        wizard.InitWizard();
        // The folder must be set before the click on Next, which leads to the list of its books.
        wizard.imTxt[0].setText(dir.file("books/seijo"));
        wizard.Show(false);
        picture(qt, wizard, "xlsimp_step1", 600, 450);
        wizard.CmdNext.click();
        ASSERT_EQ(wizard.Spd.MaxRows(), 12);
        picture(qt, wizard, "xlsimp_step2", 600, 450);
        wizard.Unload();
    }
    // The import calls the engine directly instead of finishing the wizard, and takes only the
    // first book. The pages below need its data.
    MduOutput::Workbook book;
    ASSERT_TRUE(MduOutput::OpenExcelWorkbook(book, dir.file("books/seijo/成城1.xlsx"), ""));
    xls_import::ImportWorkbookWhole(book, "住-1", "住宅地", nullptr);

    forms::Form menu("SO_MENU1");
    SOU_SOUZO::SetMainMenu([](bool) {});
    // Each page is unloaded before the next one opens.
    for (const char* page : {"SO_03", "SO_06", "SO_08", "SO_H1"}) {
        forms::Form* shown = SOU_SOUZO::OpenPageFromMenu(page, menu);
        ASSERT_NE(shown, nullptr) << page;
        picture(qt, *shown, std::string("xlsimp_") + page, 600, 400);
        shown->Unload();
    }
    // Windows are closed while the menu callback is still set; it is cleared last.
    SOU_SOUZO::CloseAllWindows();
    SOU_SOUZO::SetMainMenu(nullptr);
}
