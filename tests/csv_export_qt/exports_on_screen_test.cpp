// The CSV export wizards and the viewing import shown by the Qt backend, every step, each in a
// window of a sensible size. With MEROVIN_PICTURES set to a folder the pictures are kept there for a
// look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/csv_export/SO_WizExportVLOT.h"
#include "exchange/viewing_info/SO_WizEturan.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/file_list.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Fills a temporary program folder with two small files, then walks four wizards through their
// steps and captures the window at each one. SetUp writes the folders, the open file and the
// databases that the wizards read, so it has to finish before a wizard is prepared. Both tests go
// through picture(), which fails on a window that is not captured or is too small. The start
// button is never clicked, so layout is checked here and no output is.
class ExportsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        f.CaseMasterFolder = dir.file("MST_KAN");
        for (const char* d : {"program", "SOUZO/0005", "SOUZO/0006", "MST_KAN", "out"}) fs::create_directories(dir.file(d));
        auto& o = core::openFile();
        o.CurrentFileNumber = 5;
        // Ends in a slash because database names are appended to it directly, as in "SO_02.MDB"
        // below.
        o.CurrentFileFolder = dir.file("SOUZO/0005") + "/";
        o.DefaultPrefectureCode = "13";
        o.DefaultAppraiserCode = "123";
        o.DefaultAppraiserName = "鑑定太郎";
        SOU_SOUZO::WriteFileListRow(5, {"港区南青山（令和7年分）", "令和", 7});
        SOU_SOUZO::WriteFileListRow(6, {"港区南青山（令和6年分）", "令和", 6});
        auto reg = SOU_SOUZO::CreateSO02Database(o.CurrentFileFolder + "SO_02.MDB");
        const char* kinds[] = {"1", "2", "3", "4", "5", "6"};
        // Twelve lands run through the six kinds twice: i = 1 and i = 7 both get kind 1, i = 12
        // gets kind 6. Location and area differ by row too: i = 3 gives 南青山3丁目21番 and 123.5.
        for (int i = 1; i <= 12; ++i) {
            const std::string land = "港-" + std::to_string(i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, 1)",
                        {double(i), land, std::atof(kinds[(i - 1) % 6])});
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)",
                        {land, "南青山" + std::to_string(i) + "丁目" + std::to_string(i * 7) + "番"});
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 3, '鈴木一郎')", {land});
            reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {land, 120.5 + i});
        }
        // File 5 gets an empty transaction database; only file 6 receives rows, which makes it the
        // source to choose in the import wizard.
        Sou_jirei::CreateT01Database(o.CurrentFileFolder + "SO_T01.MDB");
        Sou_jirei::CreateT01Database(dir.file("SOUZO/0006/SO_T01.MDB"));
        auto src = dao::Database::open(dir.file("SOUZO/0006/SO_T01.MDB"));
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "港区" + std::to_string(i);
            src.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, 1, ?, ?)", {name, "南青山の取引", double(i)});
            for (auto [c, v] : std::vector<std::pair<double, double>>{{70, 12}, {66, 7}, {67, 1}, {68, double(i)}})
                src.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, ?)", {name, c, v});
            for (auto [c, v] : std::vector<std::pair<double, std::string>>{{89, "閲覧一郎"}, {90, "令和"}, {91, "L-2025-" + std::to_string(i)}})
                src.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, ?)", {name, c, v});
        }
        KELMAR::SaveLastDrive(dir.file("out"));
    }
    // The context outlives the fixture and still names folders in dir, which is deleted once this
    // has run.
    void TearDown() override { core::resetContext(); }
    void picture(forms::Form& w, const std::string& name) {
        // Handles the events still queued from the last click or Show, so that the capture shows
        // the current step.
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt->captureForm(w, path);
        // Guards the dereferences below. A failed ASSERT leaves only this helper, so the calling
        // test goes on to its next step.
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 500) << name;
        EXPECT_GE(size->height, 400) << name;
    }
    testing_support::TempDir dir;
    forms::qt::QtUi* qt = &forms::qt::installQtUi();
};

}  // namespace

TEST_F(ExportsOnScreen, TitleAndMapExports) {
    {
        exchange::csv::FrmWizExportHeader w;
        w.Prepare("", "5");
        w.Show(false);
        picture(w, "title_step1");
        w.CmdNext.click();
        picture(w, "title_step2");
        w.CmdNext.click();
        picture(w, "title_step3");
        w.Unload();
    }
    exchange::csv::SO_WizExportMap w;
    w.Prepare("", "1-10，15");
    w.Show(false);
    picture(w, "map_step1");
    w.CmdNext.click();
    picture(w, "map_step2");
    w.CmdNext.click();
    picture(w, "map_step3");
    w.CmdNext.click();
    picture(w, "map_step4");
    w.Unload();
}

TEST_F(ExportsOnScreen, VlotAndViewingImport) {
    {
        exchange::csv::SO_WizExportVLOT w;
        w.Prepare("");
        w.Show(false);
        picture(w, "vlot_step1");
        w.CmdNext.click();
        // Column 1 holds the tick and the arguments are column, then row: this ticks row 2.
        w.vaSpread1.SetText(1, 2, "1");
        picture(w, "vlot_step2");
        w.CmdNext.click();
        picture(w, "vlot_step3");
        w.Unload();
    }
    exchange::viewing::SO_WizEturan w;
    w.Prepare("取引事例(一般の標準地)");
    w.Show(false);
    // Looks the entry up by its file number, 6, not by its position in the list. It must be chosen
    // before CmdNext, since the next step ticks a row of that file's transactions.
    w.Combo1[1].choose(w.Combo1[1].findItemData(6));
    picture(w, "eturan_step1");
    w.CmdNext.click();
    w.grid().SetText(1, 1, "1");
    picture(w, "eturan_step2");
    w.CmdNext.click();
    picture(w, "eturan_step3");
    w.Unload();
}
