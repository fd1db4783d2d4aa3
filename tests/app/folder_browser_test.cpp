#include "app/KAN_EXP.h"
#include "app/file_properties.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        fs::create_directories(dir.path() / "data" / "0001");
        fs::create_directories(dir.path() / "data" / "Bフォルダ");
        writeFile(dir.path() / "data" / "a.mdb", "x");
        writeFile(dir.path() / "data" / "z.txt", "y");
        writeFile(dir.path() / "data" / "README", "z");
    }
    void TearDown() override { core::resetContext(); }
    std::string data() const { return dir.str() + "/data"; }

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(FolderBrowserTest, ListsFoldersFirstWithTypesAndNavigates) {
    KAN_EXP exp;
    ui.onModal("KAN_EXP", [&](forms::Form& f) {
        auto& e = static_cast<KAN_EXP&>(f);
        ASSERT_EQ(e.items().size(), 5u);
        EXPECT_EQ(e.items()[0].type, "ファイル フォルダ");
        EXPECT_EQ(e.items()[1].type, "ファイル フォルダ");
        for (std::size_t i = 2; i < 5; ++i) EXPECT_NE(e.items()[i].type, "ファイル フォルダ");
        EXPECT_EQ(e.ListView1.column(2).text, "種類");
        EXPECT_EQ(e.items()[0].modified.size(), 19u);

        // A file does nothing, a folder is entered.
        e.SortBy(1);
        EXPECT_EQ(e.items()[0].name, "0001");
        EXPECT_EQ(e.items()[4].name, "z.txt");
        e.ListView1.dblClickItem(e.ListView1.findText("README"));
        EXPECT_EQ(e.ImTxtDrive.text(), data());
        e.ListView1.dblClickItem(1);
        EXPECT_EQ(e.ImTxtDrive.text(), data() + "/0001");
        EXPECT_TRUE(e.items().empty());
        e.cmdFolderParent.click();
        EXPECT_EQ(e.ImTxtDrive.text(), data());
        e.cmdCancel.click();
    });
    exp.Disp(data());
    EXPECT_FALSE(exp.isLoaded());
}

TEST_F(FolderBrowserTest, SortTwiceReversesAndMissingLocationIsEmpty) {
    KAN_EXP exp;
    ui.onModal("KAN_EXP", [&](forms::Form& f) {
        auto& e = static_cast<KAN_EXP&>(f);
        EXPECT_TRUE(e.items().empty()) << "no location";
        e.ImTxtDrive.setText(data());
        e.ListView1.clickColumn(1);
        EXPECT_EQ(e.items().front().name, "0001");
        e.ListView1.clickColumn(1);
        EXPECT_EQ(e.items().front().name, "z.txt");
        e.ListView1.clickColumn(2);
        EXPECT_EQ(e.items().front().type, "MDB ファイル");
        e.ImTxtDrive.setText(data() + "/無い");
        EXPECT_TRUE(e.items().empty());
        EXPECT_EQ(e.ListView1.count(), 0);
        ui.answerMsgBox("ファイル又はフォルダが選択されていません。", forms::vbOK);
        e.SSActiveToolBars1.run("ID_プロパティ");
        ui.answerFolderDialog(data() + "/Bフォルダ");
        e.cmdFolder.click();
        EXPECT_EQ(e.ImTxtDrive.text(), data() + "/Bフォルダ");
        e.cmdCancel.click();
    });
    exp.Disp(dir.str() + "/存在しない");
}

TEST_F(FolderBrowserTest, EachTypeGetsTheIconOfItsFirstEntryAndTheViewsSwitch) {
    writeFile(dir.path() / "data" / "b.mdb", "x");
    KAN_EXP exp;
    ui.onModal("KAN_EXP", [&](forms::Form& f) {
        auto& e = static_cast<KAN_EXP&>(f);
        // Folders, MDB, TXT and extensionless files: four types, one icon each in both lists.
        EXPECT_EQ(e.imgIco.count(), 4);
        EXPECT_EQ(e.imgIcoSmall.count(), 4);
        EXPECT_TRUE(e.HasTypeIcon("MDB ファイル"));
        EXPECT_FALSE(e.HasTypeIcon("XLS ファイル"));
        const int b = e.ListView1.findText("b.mdb");
        ASSERT_GT(b, 0);
        EXPECT_EQ(e.ListView1.item(b).icon, "MDB ファイル");
        EXPECT_EQ(e.ListView1.item(b).smallIcon, "MDB ファイル");
        EXPECT_EQ(e.ListView1.item(b).tag, "b.mdb");
        // The icon is the file manager's icon of the type's first entry listed.
        const std::string mdbIcon = e.imgIco.find("MDB ファイル")->picture.iconOf;
        EXPECT_TRUE(mdbIcon == data() + "/a.mdb" || mdbIcon == data() + "/b.mdb") << mdbIcon;
        EXPECT_EQ(e.imgIco.find("ファイル フォルダ")->picture.iconOf.find(data()), 0u);
        const std::pair<const char*, int> views[] = {{"ID_大きいアイコン", forms::lvwIcon},
                                                     {"ID_小さいアイコン", forms::lvwSmallIcon},
                                                     {"ID_リスト", forms::lvwList},
                                                     {"ID_レポート", forms::lvwReport}};
        for (auto& [id, view] : views) {
            e.SSActiveToolBars1.run(id);
            EXPECT_EQ(e.ListView1.view(), view) << id;
        }
        // A refresh keeps the icons it has.
        e.SSActiveToolBars1.run("ID_再表示");
        EXPECT_EQ(e.imgIco.count(), 4);
        e.cmdCancel.click();
    });
    exp.Disp(data());
}

TEST_F(FolderBrowserTest, ParentStopsAtTheDriveRoot) {
    KAN_EXP exp;
    ui.onModal("KAN_EXP", [&](forms::Form& f) {
        auto& e = static_cast<KAN_EXP&>(f);
        e.ImTxtDrive.setText("/");
        e.cmdFolderParent.click();
        EXPECT_EQ(e.ImTxtDrive.text(), "/");
        e.cmdCancel.click();
    });
    exp.Disp("");
}

// With no file manager of the desktop to answer, the properties come in our own dialog.
TEST_F(FolderBrowserTest, PropertiesWithoutAFileManagerShowOurOwnDialog) {
    writeFile(dir.path() / "bin" / "dbus-send", "#!/bin/sh\nexit 1\n");
    fs::permissions(dir.path() / "bin" / "dbus-send", fs::perms(0755));
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (dir.str() + "/bin:" + oldPath).c_str(), 1);
    KAN_EXP exp;
    ui.onModal("KAN_EXP", [&](forms::Form& f) {
        auto& e = static_cast<KAN_EXP&>(f);
        e.ListView1.clickItem(e.ListView1.findText("README"));
        ui.onModal("FileProperties", [&](forms::Form& p) {
            auto& d = static_cast<FileProperties&>(p);
            EXPECT_EQ(d.ImText1[0].text(), "README");
            EXPECT_EQ(d.ImText1[1].text(), "ファイル");
            EXPECT_EQ(d.ImText1[2].text(), data());
            EXPECT_EQ(d.ImText1[3].text(), "1 バイト");
            EXPECT_EQ(d.ImText1[6].text().size(), 9u);
            d.cmdClose.click();
        });
        e.SSActiveToolBars1.run("ID_プロパティ");
        e.cmdCancel.click();
    });
    exp.Disp(data());
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(ui.pending().empty());
    const auto folder = FileProperties::Read(data() + "/0001");
    EXPECT_EQ(folder.kind, "ファイル フォルダ");
    EXPECT_EQ(folder.size, "");
}
