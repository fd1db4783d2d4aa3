#include "app/SO_FILE.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "platform/shell/instance_lock.h"
#include "store/file_list.h"
#include "platform/dao/database.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        fs::create_directories(f.MasterFolder);
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
    }
    void TearDown() override { core::resetContext(); }

    void setDefaults() {
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("KenName", "", "東京都");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定　太郎");
    }

    TempDir dir;
    forms::HeadlessUi ui;
};

// The fields of a report title page that the list reads.
dao::Database titlePage(const std::string& path) {
    using dao::DataType;
    using dao::FieldDef;
    auto db = dao::Database::create(path);
    db.createTable({"主テーブル",
                    {FieldDef::of("頁番号", DataType::Double), FieldDef::text("タイトル", 100),
                     FieldDef::text("価格和暦", 4)},
                    {{"IDX1", {"頁番号"}, true}}});
    db.createTable({"実数テーブル",
                    {FieldDef::of("頁番号", DataType::Double), FieldDef::of("値番号", DataType::Double),
                     FieldDef::of("値", DataType::Double)},
                    {{"IDX1", {"頁番号", "値番号"}, true}}});
    return db;
}

}  // namespace

TEST_F(FileListTest, FirstLoadCreatesTheListAndPreselectsFileOne) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/SO_FILE.MDB"));
    EXPECT_EQ(core::openFile().CurrentFileNumber, 1);
    EXPECT_EQ(list.vaSpread1.ActiveRow(), 1);
    EXPECT_EQ(list.LabelKen.caption(), "規定県コード：未設定");
    EXPECT_EQ(list.LabelName.caption(), "規定評価員名：未設定");
    EXPECT_EQ(list.caption(), "ファイル選択 [" + dir.file("SOUZO") + "]");
}

TEST_F(FileListTest, RowsShowTitlesAndPriceTimesAndTheLastChoice) {
    setDefaults();
    fs::create_directories(dir.path() / "SOUZO");
    SOU_SOUZO::WriteFileListRow(3, {"港区南青山", "令和", 7});
    SOU_SOUZO::WriteFileListRow(5, {"年のない行", "令和", 0});
    SOU_SOUZO::WriteFileListRow(9, {"元年", "令和", 1});
    SOU_SOUZO::WriteLastFileNumber(9);

    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_EQ(list.vaSpread1.GetText(1, 3), "港区南青山");
    EXPECT_EQ(list.vaSpread1.GetText(2, 3), "令和7年");
    EXPECT_EQ(list.vaSpread1.GetText(1, 5), "年のない行");
    EXPECT_EQ(list.vaSpread1.GetText(2, 5), "");
    EXPECT_EQ(list.vaSpread1.GetText(2, 9), "令和元年");
    EXPECT_EQ(list.vaSpread1.ActiveRow(), 9);
    EXPECT_EQ(list.LabelKen.caption(), "規定県コード：[13]:東京都");
    EXPECT_EQ(list.LabelName.caption(), "規定評価員名：[00012]:鑑定　太郎");
}

TEST_F(FileListTest, OpeningWithoutDefaultCodesOpensTheRegistrationInstead) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    bool opened = false;
    list.onFileOpened = [&] { opened = true; };
    ui.answerMsgBox("規定県コードを先に入力してください。", forms::vbOK);
    ui.onModal("KAN_MST_003", [](forms::Form& f) { f.Hide(); });
    EXPECT_FALSE(list.OpenValuationFile(1, 4));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(opened);
    EXPECT_TRUE(list.isLoaded());

    KELMAR::WriteKelmarIni("KenCode", "", "13");
    ui.answerMsgBox("規定評価員コードを先に入力してください。", forms::vbOK);
    ui.onModal("KAN_MST_003", [](forms::Form& f) { f.Hide(); });
    EXPECT_FALSE(list.OpenValuationFile(1, 4));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(FileListTest, OpeningAFileSetsItUpAndHandsOver) {
    setDefaults();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    bool opened = false;
    list.onFileOpened = [&] { opened = true; };
    core::fileSettings().Set01Options[5] = 42;  // must not survive into the opened file

    list.vaSpread1.setActiveCell(1, 7);
    list.SSActiveToolBars1.run("ID_開く");

    EXPECT_TRUE(opened);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(core::openFile().CurrentFileNumber, 7);
    EXPECT_EQ(core::openFile().CurrentFileFolder, dir.file("SOUZO/0007") + "/");
    EXPECT_EQ(core::openFile().BaseDataFolder, dir.file("SOUZO") + "/Kihon/");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0007/SO_SET01.MDB"));
    EXPECT_NE(core::fileSettings().Set01Options[5], 42);
    EXPECT_EQ(SOU_SOUZO::ReadLastFileNumber(), 7);
}

TEST_F(FileListTest, DeletingAskedTwiceMovesTheFolderToTheTrash) {
    fs::create_directories(dir.path() / "SOUZO/0002");
    testing_support::writeFile(dir.path() / "SOUZO/0002/SO_01.MDB", "x");
    SOU_SOUZO::WriteFileListRow(2, {"消す行", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 2);

    ui.answerMsgBox("2行目のデーターを全て削除しても良いですか？", forms::vbNo);
    list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0002"));

    ui.answerMsgBox("2行目のデーターを全て削除しても良いですか？", forms::vbYes);
    ui.answerMsgBox("【再確認】", forms::vbCancel);
    list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0002"));

    ui.answerMsgBox("2行目のデーターを全て削除しても良いですか？", forms::vbYes);
    ui.answerMsgBox("【再確認】", forms::vbOK);
    list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ削除");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO/0002"));
    EXPECT_TRUE(fs::exists(dir.path() / "share/Trash/files/0002/SO_01.MDB"));
    EXPECT_EQ(list.vaSpread1.GetText(1, 2), "");
    auto row = SOU_SOUZO::ReadFileListRow(2);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->title, "");
    EXPECT_EQ(row->year, 0);
}

TEST_F(FileListTest, RebuildReadsTheTitlePagesOfTheFolders) {
    for (int n : {1, 4}) {
        fs::create_directories(dir.path() / ("SOUZO/000" + std::to_string(n)));
        auto db = titlePage(dir.file("SOUZO/000" + std::to_string(n) + "/SO_01.MDB"));
        auto head = db.openTable("主テーブル", "IDX1");
        head.AddNew();
        head["頁番号"] = 1;
        head["タイトル"] = "ファイル" + std::to_string(n) + "  ";
        head["価格和暦"] = "令和";
        head.Update();
        auto values = db.openTable("実数テーブル", "IDX1");
        values.AddNew();
        values["頁番号"] = 1;
        values["値番号"] = 0;
        values["値"] = 5 + n;
        values.Update();
    }
    SOU_SOUZO::WriteFileListRow(2, {"古い行", "令和", 3});
    auto& list = ui.load<SO_FILE>();
    list.Show();

    ui.answerMsgBox("ファイル選択のタイトルを再構築します。", forms::vbYes);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_再構築");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(list.vaSpread1.GetText(1, 1), "ファイル1");
    EXPECT_EQ(list.vaSpread1.GetText(2, 4), "令和9年");
    EXPECT_EQ(list.vaSpread1.GetText(1, 2), "") << "rows without a title page leave the list";
    EXPECT_EQ(core::openFile().CurrentFileNumber, 1);
}

TEST_F(FileListTest, TitleLineOfTheOpenFile) {
    fs::create_directories(dir.path() / "SOUZO");
    SOU_SOUZO::WriteFileListRow(12, {"港区南青山  ", "令和", 1});
    KELMAR::MakeFileTitleLine(0, 12, 0);
    EXPECT_EQ(core::openFile().FileTitleLine, "") << "flag other than 1 does nothing";
    KELMAR::MakeFileTitleLine(1, 12, 0);
    EXPECT_EQ(core::openFile().FileTitleLine, "№ 0012 ： 『 港区南青山』  価格時点：令和元年");
    KELMAR::MakeFileTitleLine(1, 12, 1);
    EXPECT_EQ(core::openFile().FileTitleLine, "№ 0012 ：『 港区南青山 』 \n価格時点：『 令和元年1月1日 』 ");
    KELMAR::MakeFileTitleLine(1, 13, 0);
    EXPECT_EQ(core::openFile().FileTitleLine, "№ 0013");
}

TEST_F(FileListTest, SecondInstanceEndsTheProgramUnlessTheCheckIsOff) {
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    shell::InstanceLock other("Merovin-Merovin");  // another instance holds the named lock
    ASSERT_TRUE(other.owned());

    KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "1");
    ui.answerMsgBox("は既に起動されています。", forms::vbOK);
    auto& refused = ui.load<SO_FILE>();
    EXPECT_TRUE(refused.programMustEnd());
    EXPECT_TRUE(ui.pending().empty());

    KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
    auto& allowed = ui.load<SO_FILE>();
    EXPECT_FALSE(allowed.programMustEnd());
    EXPECT_FALSE(allowed.SSActiveToolBars1.toolChecked("ID_SOCHECK"));
    QvGlobal::ReleaseInstanceLock();  // the lock object remembers this test's folder
    unsetenv("XDG_RUNTIME_DIR");
}
