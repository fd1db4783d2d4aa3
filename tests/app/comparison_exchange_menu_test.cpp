// The main menu opens the comparison-table exchanges: "比準表・要因項目ﾃﾞｰﾀ授受" (button 5 and its
// tool) and "比準表・要因項目ﾌｧｲﾙ授受" (button 6).
#include "app/SO_MENU1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(ComparisonExchangeMenu, ButtonsAndToolOpenTheWizards) {
    testing_support::TempDir dir;
    // The context and the settings are shared by the whole process, so what an earlier test left
    // is cleared before the folders are pointed at the temporary one.
    core::resetContext();
    core::resetFileSettings();
    auto& f = core::folders();
    f.ProgramFolder = dir.str();
    f.RootFolder = dir.str();
    f.ValuationRootFolder = dir.str() + "/SOUZO";
    fs::create_directories(dir.path() / "SOUZO" / "0001");
    fs::create_directories(dir.path() / "SOUZO" / "Kihon");
    auto& o = core::openFile();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = dir.str() + "/SOUZO/0001/";
    o.BaseDataFolder = dir.str() + "/SOUZO/Kihon/";
    forms::HeadlessUi ui;
    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand1[5].enabled());
    ASSERT_TRUE(menu.SSCommand1[6].enabled());
    EXPECT_TRUE(menu.SSActiveToolBars1.toolEnabled("ID_比準表・要因項目データ授受"));
    int opened = 0;
    // The first wizard is named twice because button 5 and the tool both open it; each opening
    // uses up one handler. The handler has to unload the wizard, or the click that opened it would
    // not come back from the modal form.
    for (const char* name : {"SO_WizHijunAll", "SO_WizHijunFDAll", "SO_WizHijunAll"})
        ui.onModal(name, [&](forms::Form& w) {
            ++opened;
            w.Unload();
        });
    menu.SSCommand1[5].click();
    menu.SSCommand1[6].click();
    menu.SSActiveToolBars1.run("ID_比準表・要因項目データ授受");
    EXPECT_EQ(opened, 3);
    // Opening them made the open file's two databases.
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO" / "0001" / "SO_HJN.MDB"));
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO" / "0001" / "SO_YOU_4.MDB"));
    menu.ReturnToFileList = 0;
    menu.Unload();
    // A handler still waiting here would mean that one of the wizards never opened.
    EXPECT_TRUE(ui.pending().empty());
    core::resetContext();
}
