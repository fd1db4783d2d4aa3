// The road every new user walks, end to end on the headless backend: start the program, register
// the default prefecture and an appraiser, open valuation file 1, reach the main menu, open the
// system settings and come back to the file list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/SO_SET_01.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "store/ui/SO_01.h"
#include "platform/forms/headless.h"
#include "app/flow_frame.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

}  // namespace

TEST(UserFlow, NewUserReachesTheMenuAndComesBack) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    forms::HeadlessUi ui;

    // Start: folders and base data, then the main window with the file list. No update server is
    // configured, so the check gets no answer and asks about the map functions.
    ASSERT_TRUE(MduMAStartup::Main(false));
    EXPECT_TRUE(fs::is_directory(dir.path() / "SOUZO"));
    FlowFrame frame;
    SO_MDI mdi(frame);
    ui.answerMsgBox("Tovalenサーバーとの接続確認がとれませんでした。", forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    SO_FILE& list = mdi.fileList();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.LabelKen.caption(), "規定県コード：未設定");

    // Opening before the defaults are registered leads to the registration screen.
    ui.answerMsgBox("規定県コードを先に入力してください。", forms::vbOK);
    ui.onModal("KAN_MST_003", [](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_MST_003&>(f);
        s.vaSpread2.clickCell(1, 13);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.vaSpread1.dblClickCell(1, 1);
    EXPECT_EQ(list.LabelKen.caption(), "規定県コード：[13]:東京都");
    ASSERT_EQ(mdi.menu(), nullptr);

    // Register an appraiser, then choose it as the default by its code. The prefecture's appraiser
    // list, missing on a fresh installation, is said missing (and not made); the code is typed.
    ui.onModal("MST_001", [](forms::Form& f) {
        auto& s = static_cast<masters::ui::MST_001&>(f);
        s.ImText1[7].type("鑑定三郎");
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSMenu[2].click();
    ui.onModal("KAN_MST_003", [&ui](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_MST_003&>(f);
        ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
        s.ImNumber1[1].setFocus();
        s.ImNumber1[1].type("1");
        s.ImNumber1[1].pressEnter();
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSMenu[1].click();
    EXPECT_EQ(list.LabelName.caption().rfind("規定評価員名：[00001]:", 0), 0u) << list.LabelName.caption();

    // Open valuation file 1: the main menu takes the list's place.
    list.vaSpread1.dblClickCell(1, 1);
    EXPECT_TRUE(ui.pending().empty());
    SO_MENU1* menu = mdi.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(core::openFile().CurrentFileNumber, 1);
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0001/SO_SET01.MDB"));

    // The system settings open from the menu and bring it back when they close.
    menu->SSCommand1[24].click();
    ASSERT_NE(menu->systemSettings(), nullptr);
    EXPECT_TRUE(menu->systemSettings()->isVisible());
    // The prefecture registered on the way here (東京都) gives the new file its mark.
    EXPECT_TRUE(menu->systemSettings()->Option1[15].value());
    EXPECT_FALSE(menu->systemSettings()->Option1[14].value());
    EXPECT_FALSE(menu->isVisible());
    menu->systemSettings()->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());

    // Back to the file list, which remembers file 1.
    menu->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(mdi.fileList().isVisible());
    EXPECT_EQ(mdi.fileList().vaSpread1.ActiveRow(), 1);
    EXPECT_TRUE(ui.pending().empty());

    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}

// The title page is entered from the menu; closing it brings the menu back with the new title line,
// and the file list shows the title and the price time.
TEST(UserFlow, TheTitleEnteredFromTheMenuShowsInTheFileList) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    forms::HeadlessUi ui;
    ASSERT_TRUE(MduMAStartup::Main(false));
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    FlowFrame frame;
    SO_MDI mdi(frame);
    ui.answerMsgBox("Tovalenサーバーとの接続確認がとれませんでした。", forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    SO_MENU1* menu = mdi.menu();
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(menu->SSCommand1[0].enabled());
    menu->SSCommand1[0].click();
    EXPECT_FALSE(menu->isVisible());
    auto* page = dynamic_cast<SO_01*>(menu->titlePage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    page->ImText1[0].type("令和７年分 東京");
    page->ImText1[1].type("令和");
    page->ImNumber1[0].type("7");
    page->SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(page->isLoaded());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->ImText2[0].text(), "№ 0003 ：『 令和７年分 東京 』 \n価格時点：『 令和7年1月1日 』 ");

    menu->SSActiveToolBars1.run("ID_戻る");
    SO_FILE& list = mdi.fileList();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.vaSpread1.GetText(1, 3), "令和７年分 東京");
    EXPECT_EQ(list.vaSpread1.GetText(2, 3), "令和7年");
    EXPECT_TRUE(ui.pending().empty());

    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}
