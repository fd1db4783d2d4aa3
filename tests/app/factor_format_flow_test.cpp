// The regional-factor format editor from the main menu ("地域格差比準項目") on the open file's
// folder, and from the file list ("ID_地域格差比準項目") on the base set.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

class FactorFormatFlow : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        tables::resetHjnState();
        tables::resetYou4State();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        fs::create_directories(dir.path() / "MST");
        auto& o = core::openFile();
        o.CurrentFileNumber = 1;
        o.CurrentFileFolder = dir.str() + "/SOUZO/0001/";
        o.BaseDataFolder = dir.str() + "/SOUZO/Kihon/";
        // Test programs run side by side: the file list must not refuse to start as a second copy.
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
    }
    void TearDown() override {
        tables::resetHjnState();
        tables::resetYou4State();
        core::resetContext();
        core::resetFileSettings();
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

TEST_F(FactorFormatFlow, MainMenuOpensTheFilesFormats) {
    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand1[3].enabled());
    ui.onModal("SO_YOU_4", [&](forms::Form& f) {
        auto& e = static_cast<SO_YOU_4&>(f);
        EXPECT_EQ(e.caption(), "地域格差　　比準項目 [" + dir.str() + "/SOUZO/0001/]");
        EXPECT_TRUE(e.SS1[1].visible());
        EXPECT_EQ(e.SS1[1].MaxRows(), 72);
        EXPECT_EQ(e.SS1[1].GetText(2, 0), "条件　(住宅地)");
        e.SSActiveToolBars1.run("ID_戻る");
    });
    menu.SSCommand1[3].click();
    // Opened with no zone and no name: the file is created, nothing is saved on closing.
    ASSERT_TRUE(fs::exists(dir.path() / "SOUZO" / "0001" / "SO_YOU_4.MDB"));
    EXPECT_TRUE(T_sisan::ListYou4Formats((dir.path() / "SOUZO" / "0001" / "SO_YOU_4.MDB").string()).empty());
    menu.ReturnToFileList = 0;
}

TEST_F(FactorFormatFlow, TheFileListOpensTheBaseSet) {
    auto& list = ui.load<SO_FILE>();
    ASSERT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_地域格差比準項目"));
    ui.onModal("SO_YOU_4", [&](forms::Form& f) {
        auto& e = static_cast<SO_YOU_4&>(f);
        EXPECT_EQ(e.caption(), "地域格差　　比準項目 [" + dir.str() + "/SOUZO/Kihon/]");
        EXPECT_EQ(core::openFile().CurrentHijunName, "標準");
        e.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSActiveToolBars1.run("ID_地域格差比準項目");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO" / "Kihon" / "SO_YOU_4.MDB"));
}

}  // namespace
