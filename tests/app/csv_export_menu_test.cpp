// Where the CSV exports and the viewing import open: the file list's "CSV出力" (refused without a
// default prefecture) and "QvMap情報出力" with the list's current row, the main menu's V-LOT button,
// and the transaction card's "閲覧情報取込".
#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cases/store_cards.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/viewing_info/SO_WizEturan.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder tree and fresh settings. The temporary folder is declared before
// the headless forms, so it is destroyed after them and still exists while they close.
class ExportEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        // Points the user's configuration and data folders into the temporary one, so that what is
        // looked up through them does not touch the real ones.
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        for (const char* d : {"MST", "MST_KAN", "SOUZO/0001"}) fs::create_directories(dir.file(d));
        // Turns off the check for a second running copy, which could stop the file list from
        // starting while other test programs run.
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
    }
    void TearDown() override {
        cases::releaseStoreCards();
        core::resetContext();
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(ExportEntryTest, FileListExports) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_CSV出力"));
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_Map情報出力"));
    // No default prefecture is stored yet, so the command has to stop at this box; no handler for
    // the export form is registered at this point.
    ui.answerMsgBox("規定県登録を確認してください。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_CSV出力");
    // With a prefecture stored, the same command now gets as far as the export form.
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    std::string rows;
    ui.onModal("FrmWizExportHeader", [&](forms::Form& f) {
        // The text is copied out before the unload, while the form's controls are still there to
        // read.
        rows = static_cast<exchange::csv::FrmWizExportHeader&>(f).ImText1[0].text();
        f.Unload();
    });
    list.SSActiveToolBars1.run("ID_CSV出力");
    EXPECT_EQ(rows, "1");
    ui.onModal("SO_WizExportMap", [&](forms::Form& f) {
        rows = static_cast<exchange::csv::SO_WizExportMap&>(f).ImText1[0].text();
        f.Unload();
    });
    // Emptied so that the "1" checked below must come from the map export and not from the form
    // before it.
    rows.clear();
    list.SSActiveToolBars1.run("ID_Map情報出力");
    EXPECT_EQ(rows, "1");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(ExportEntryTest, MenuVlotAndCardViewingImport) {
    auto& o = core::openFile();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = dir.file("SOUZO/0001") + "/";
    SOU_SOUZO::WriteFileListRow(1, {"今年の評価", "令和", 7});
    {
        auto& menu = ui.load<SO_MENU1>();
        ASSERT_TRUE(menu.SSCommand5[3].enabled());
        menu.SSCommandMenu[4].click();
        // The file has no standard land, so the V-LOT button answers with this box. That is enough
        // to show the button reaches its command without building the data for an export.
        ui.answerMsgBox("標準地が存在しません！　［標準地登録］を先に入力して下さい。", forms::vbOK);
        menu.SSCommand5[3].click();
        menu.ReturnToFileList = 0;
        menu.Unload();
    }
    auto& card = ui.load<SO_T01_1>();
    ASSERT_TRUE(card.SSActiveToolBars1.toolEnabled("ID_閲覧情報取込"));
    std::string title;
    ui.onModal("SO_WizEturan", [&](forms::Form& f) {
        title = static_cast<exchange::viewing::SO_WizEturan&>(f).lblTitle[0].caption();
        f.Unload();
    });
    card.SSActiveToolBars1.run("ID_閲覧情報取込");
    // The caption tells which kind of import the wizard was opened for: from this card it must be
    // the transaction cases of the general standard lands.
    EXPECT_EQ(title, "取引事例(一般の標準地)閲覧情報取込ウィザード");
    card.Unload();
    EXPECT_TRUE(ui.pending().empty());
}
