/*
 * Drives the folder dialog through a scripted headless UI and checks what it leaves behind in the
 * ini file, the shared folder settings and the disk. Each test first registers a script for the
 * modal window, then calls Disp, which runs that script while the dialog is open. The script types
 * into the path boxes and presses buttons; the results are read back once Disp has returned. The
 * global context is reset around each test, and all paths lie in a temporary directory.
 */
#include "app/KAN_SETFOLDER.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

class FolderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        // create_directories makes missing parents too, so "SOUZO/kihon" also yields SOUZO under
        // Kihon.
        for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
            fs::create_directories(dir.path() / "Kihon" / sub);
    }
    void TearDown() override { core::resetContext(); }
    std::string ini() const { return dir.file("SETFOLDER.Ini"); }
    std::string read(const char* key) const { return QvGlobal::ReadIni("KAN_SETFOLDER", key, ini()); }

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(FolderSettingsTest, DefaultsWithoutIniAreSavedAndPreparedOnClose) {
    KAN_SETFOLDER dlg;
    ui.onModal("KAN_SETFOLDER", [&](forms::Form& f) {
        auto& d = static_cast<KAN_SETFOLDER&>(f);
        EXPECT_EQ(d.ImText1[0].text(), dir.str() + "/");
        EXPECT_EQ(d.ImText1[1].text(), dir.str() + "/SOUZO");
        EXPECT_EQ(d.ImText1[5].text(), dir.str() + "/MST_KAN");
        d.Command2[3].click();
    });
    // Closing through Command2[3] without touching a box still writes the defaults, so the next
    // reads find keys in an ini file that did not exist before.
    EXPECT_EQ(dlg.Disp(), -1);
    EXPECT_FALSE(dlg.isLoaded());
    EXPECT_EQ(read("ルートパス"), dir.str() + "/");
    EXPECT_EQ(read("事例マスタパス"), dir.str() + "/MST_KAN");
    EXPECT_TRUE(fs::is_directory(dir.path() / "SOUZO"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "MST"));
}

TEST_F(FolderSettingsTest, RootChangeRewritesTheOthersAndNewFoldersAreMade) {
    const std::string root = dir.str() + "/新データ";
    KAN_SETFOLDER dlg;
    ui.onModal("KAN_SETFOLDER", [&](forms::Form& f) {
        auto& d = static_cast<KAN_SETFOLDER&>(f);
        // Setting box 0 alone recomputes boxes 1 to 5 at once, before anything is saved. This root
        // has no trailing separator, yet exactly one stands before each subfolder name.
        d.ImText1[0].setText(root);
        EXPECT_EQ(d.ImText1[1].text(), root + "/SOUZO");
        EXPECT_EQ(d.ImText1[2].text(), root + "/MST");
        EXPECT_EQ(d.ImText1[3].text(), root + "/BUN");
        EXPECT_EQ(d.ImText1[4].text(), root + "/CODE");
        EXPECT_EQ(d.ImText1[5].text(), root + "/MST_KAN");
        d.Command2[3].click();
    });
    dlg.Disp();
    EXPECT_EQ(read("相続データパス"), root + "/SOUZO");
    EXPECT_EQ(core::folders().ValuationRootFolder, root + "/SOUZO");
    EXPECT_TRUE(fs::is_directory(root + "/SOUZO"));
    EXPECT_TRUE(fs::is_directory(root + "/MST_KAN"));
}

TEST_F(FolderSettingsTest, EmptyAndDuplicateFoldersKeepTheDialogOpen) {
    QvGlobal::WriteIni("KAN_SETFOLDER", "マスタパス", ini(), dir.str() + "/既存マスタ");
    KAN_SETFOLDER dlg;
    ui.onModal("KAN_SETFOLDER", [&](forms::Form& f) {
        auto& d = static_cast<KAN_SETFOLDER&>(f);
        EXPECT_EQ(d.ImText1[2].text(), dir.str() + "/既存マスタ") << "the file's value over the default";
        d.ImText1[3].setText("");
        // The answer must be queued before the click, because the message box comes up inside the
        // click handler.
        ui.answerMsgBox("文章マスタパスが指定されていません。", forms::vbOK);
        d.Command2[3].click();
        EXPECT_TRUE(d.isLoaded());

        // Box 3 differs from box 2 by case only and box 4 matches it exactly; the message quotes
        // the path in box 2's spelling.
        d.ImText1[3].setText(dir.str() + "/mst");
        d.ImText1[4].setText(dir.str() + "/MST");
        d.ImText1[2].setText(dir.str() + "/MST");
        ui.answerMsgBox(dir.str() + "/MST" + "が重複しています。", forms::vbOK);
        d.close();  // the close box validates too
        EXPECT_TRUE(d.isLoaded());

        d.ImText1[4].setText(dir.str() + "/MST/");  // a trailing separator makes it another folder
        d.ImText1[3].setText(dir.str() + "/BUN");
        d.Command2[3].click();
        EXPECT_FALSE(d.isLoaded());
    });
    dlg.Disp();
    EXPECT_EQ(read("統一コードパス"), dir.str() + "/MST/");
    EXPECT_FALSE(fs::exists(dir.path() / "既存マスタ")) << "the replaced folder was never created";
}

TEST_F(FolderSettingsTest, DuplicateIgnoringCaseAndResetToDefaults) {
    KAN_SETFOLDER dlg;
    ui.onModal("KAN_SETFOLDER", [&](forms::Form& f) {
        auto& d = static_cast<KAN_SETFOLDER&>(f);
        d.ImText1[3].setText(dir.str() + "/Same");
        d.ImText1[4].setText(dir.str() + "/SAME");
        ui.answerMsgBox("が重複しています。", forms::vbOK);
        d.Command2[3].click();
        EXPECT_TRUE(d.isLoaded());
        // Command2[0] puts the default paths back, which removes the clash between boxes 3 and 4,
        // so the next Command2[3] can save and close.
        d.Command2[0].click();
        EXPECT_EQ(d.ImText1[3].text(), dir.str() + "/BUN");
        d.Command2[3].click();
    });
    dlg.Disp();
    EXPECT_EQ(read("文章マスタパス"), dir.str() + "/BUN");
    // Only indexes 1 to 5 have a subfolder name; 0 is the root itself and 6 lies past the last
    // box, and both give an empty string.
    EXPECT_EQ(KAN_SETFOLDER::DefaultSubfolderName(6), "");
    EXPECT_EQ(KAN_SETFOLDER::DefaultSubfolderName(0), "");
}

TEST_F(FolderSettingsTest, BrowseStartsAtTheDefaultSubfolderAndTakesTheChoice) {
    KAN_SETFOLDER dlg;
    ui.onModal("KAN_SETFOLDER", [&](forms::Form& f) {
        auto& d = static_cast<KAN_SETFOLDER&>(f);
        // An empty optional stands for a cancelled folder dialog.
        ui.answerFolderDialog(std::nullopt);
        d.cmdPath[2].click();
        EXPECT_EQ(d.ImText1[2].text(), dir.str() + "/MST") << "cancel keeps the box";
        ui.answerFolderDialog(dir.str() + "/選んだ");
        d.cmdPath[2].click();
        EXPECT_EQ(d.ImText1[2].text(), dir.str() + "/選んだ");
        d.Command2[3].click();
    });
    dlg.Disp();
    EXPECT_EQ(read("マスタパス"), dir.str() + "/選んだ");
}
