#include "app/SO_FILE.h"
#include "app/backup/SOU_COPY.h"
#include "app/frm_db_password.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <regex>

#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "core/db/tool_lock.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/work_files.h"
#include "platform/forms/headless.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/found_file.h"
#include "platform/shell/instance_lock.h"
#include "platform/shell/presence.h"
#include "platform/shell/replacement.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "support/fault_run.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/planted.h"
#include "support/second_mount.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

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

// A disk with no room for the list's file: the cause is said, and the list still shows (empty), so
// the user can make room and go on; the next start with room makes the file.
TEST_F(FileListTest, AListWhoseFileCannotBeMadeShowsEmptyAndSaysWhy) {
    {
        testing_support::FullDisk disk(0);
        ui.answerMsgBox("ディスクの空き容量が不足", forms::vbOK);
        ui.answerMsgBox("ディスクの空き容量が不足", forms::vbOK);  // the last file number, kept as the list closes
        auto& list = ui.load<SO_FILE>();
        list.Show();
        EXPECT_TRUE(list.isLoaded() && list.isVisible()) << "the program's first window is gone";
        EXPECT_EQ(ui.messages().size(), 1u) << "said once";
        EXPECT_EQ(list.vaSpread1.GetText(1, 1), "");
        list.Unload();
    }
    auto& again = ui.load<SO_FILE>();
    again.Show();
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/SO_FILE.MDB"));
    again.Unload();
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
    // Each box says where the default is set, and where the appraiser it needs is registered.
    std::vector<std::string> said;
    for (const auto& m : ui.messages()) said.push_back(m.prompt);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "規定県コードを先に入力してください。\r\nこのあと開く「県・市区町村登録」の画面で、規定県コードを入力するか、"
                        "左の県名の一覧から県をクリックしてください（この画面は、ファイル選択画面の「規定県・評価員コード登録」ボタンでも開きます）。",
                        "規定評価員コードを先に入力してください。\r\nこのあと開く「県・市区町村登録」の画面で、規定評価員コードを入力するか、"
                        "その欄に出る評価員の一覧からクリックしてください。評価員がまだ登録されていない場合は、先にファイル選択画面の"
                        "「県別マスタ」ボタンで「鑑定評価員」を選び、評価員を登録してください。"}));
    EXPECT_EQ(list.SSMenu[1].caption(), "規定県・評価員コード登録");
    EXPECT_EQ(list.SSMenu[4].caption(), "県別マスタ");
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

// A file opened again finds its settings as the first opening left them and writes nothing: not
// the settings database (whose fixed choices are stored already), nor any other file of its folder.
TEST_F(FileListTest, OpeningAFileAgainWritesNothingOfIt) {
    setDefaults();
    const auto openRow = [&](int row) {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.vaSpread1.setActiveCell(1, row);
        list.SSActiveToolBars1.run("ID_開く");
        ASSERT_FALSE(list.isLoaded());
        ui.load<SO_FILE>();  // back at the list
    };
    openRow(7);
    const fs::path folder = dir.path() / "SOUZO/0007";
    ASSERT_TRUE(fs::exists(folder / "SO_SET01.MDB"));
    const auto before = testing_support::folderState(folder);
    openRow(7);
    EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(folder)), std::vector<std::string>{});
    EXPECT_EQ(core::fileSettings().Set01Options[38], 1);
    EXPECT_EQ(core::fileSettings().Set01Options[39], 0);
}

// A valuation file opened for the first time takes its settings from the template of the master
// folder as a file of its own: an identity neither the template nor another file's settings carry
// (a batch's record of either never takes it for its file).
TEST_F(FileListTest, AFilesSettingsFromTheTemplateAreAFileOfTheirOwn) {
    setDefaults();
    const fs::path tmpl = dir.path() / "MST/SO_SET01.MDB";
    SOU_SOUZO::CreateSettingsTemplate(tmpl.string());
    dao::releaseIdleConnections();
    for (int row : {7, 8}) {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.onFileOpened = [] {};
        list.vaSpread1.setActiveCell(1, row);
        list.SSActiveToolBars1.run("ID_開く");
        ASSERT_FALSE(list.isLoaded()) << row;
    }
    dao::releaseIdleConnections();
    const fs::path seven = dir.path() / "SOUZO/0007/SO_SET01.MDB", eight = dir.path() / "SOUZO/0008/SO_SET01.MDB";
    EXPECT_NE(testing_support::identityOf(seven), "");
    EXPECT_NE(testing_support::identityOf(seven), testing_support::identityOf(tmpl));
    EXPECT_NE(testing_support::identityOf(eight), testing_support::identityOf(tmpl));
    EXPECT_NE(testing_support::identityOf(seven), testing_support::identityOf(eight));
}

// A file open in another program (another user on a shared folder): opening it says who has it
// and where, and opens it only when the user says so; back at the list it is no longer open here.
TEST_F(FileListTest, AFileOpenInAnotherProgramIsNamedBeforeItOpens) {
    setDefaults();
    const std::string folder = dir.file("SOUZO/0003");
    fs::create_directories(folder);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        core::NoteValuationFileOpen(folder);
        (void)!::write(ready[1], "r", 1);
        char c;
        (void)!::read(go[0], &c, 1);
        core::NoteValuationFileClosed();
        std::_Exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    auto& list = ui.load<SO_FILE>();
    list.Show();
    ui.answerMsgBox("3行目のファイルは、他のプログラムで開かれています。", forms::vbNo);
    EXPECT_FALSE(list.OpenValuationFile(1, 3));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.lastMessage().find("プロセス番号 " + std::to_string(other)), std::string::npos) << ui.lastMessage();
    EXPECT_NE(ui.lastMessage().find("コンピュータ名 "), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(list.isLoaded()) << "not opened";
    ui.answerMsgBox("3行目のファイルは、他のプログラムで開かれています。", forms::vbYes);
    EXPECT_TRUE(list.OpenValuationFile(1, 3));
    EXPECT_EQ(core::openFile().CurrentFileNumber, 3);
    EXPECT_EQ(core::OthersWithValuationFileOpen(folder).size(), 1u);
    (void)!::write(go[1], "g", 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    // Back at the list, this program's record of the file goes.
    ui.load<SO_FILE>();
    std::size_t records = 0;
    for (const auto& e : fs::directory_iterator(folder)) records += e.path().filename().string().rfind(".merovin-open-", 0) == 0;
    EXPECT_EQ(records, 0u);
}

// Another member of the office has a file of its data folder open through a mount whose locks do
// not reach this program (her program there, renewing its presence): a double click on an empty row
// for a new file, or on a row of hers, is refused before anything is written, in words and without
// an error number: no folder of the row, no settings, no record of the open; the list stays as it
// was, showing, and nothing opens. A row without the default codes makes no folder either.
TEST_F(FileListTest, ARowRefusedWhereTheLocksDoNotReachWritesNothingAndTheListStays) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    KELMAR::InstallCausesInWords();  // as the start does
    struct Uninstall {
        ~Uninstall() { forms::setCauseDescriber({}); }
    } uninstall;
    const std::string souzo = dir.file("SOUZO");
    // Without the default codes: told to enter them, and the row's folder is not made.
    {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        ui.answerMsgBox("規定県コードを先に入力してください。", forms::vbOK);
        ui.onModal("KAN_MST_003", [](forms::Form& f) { f.Hide(); });
        list.vaSpread1.dblClickCell(1, 4);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_FALSE(fs::exists(souzo + "/0004")) << "a folder made for a file that was not opened";
        list.Unload();
    }
    setDefaults();
    ::chmod(dir.path().c_str(), 0711);  // the other member passes through to the folder
    fs::create_directories(souzo + "/0005");
    testing_support::SharedDataFolders shared({souzo}, dir.file("program"));
    // Her mount of the share (another computer's view of it), whose locks do not reach this program.
    testing_support::SecondMount view(souzo, dir.file("view"), testing_support::SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // a share whose type tells nothing: the look at her finds it out
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    // Her program with a database of the folder open through the mount, present there.
    testing_support::MemberProgram her(
        [&] {
            for (const std::string& f : {souzo + "/HERS.MDB", souzo + "/0005/HERS.MDB"}) {
                static std::vector<dao::Database> open;
                open.push_back(dao::Database::create(view.of(f)));
                open.back().execute("CREATE TABLE t(x)");
            }
        },
        shared.group());
    ASSERT_TRUE(her.saved());
    // What of the user's own lies in the folder: each entry with its size and time of change.
    auto ours = [&] {
        std::string out;
        for (const auto& e : fs::recursive_directory_iterator(souzo)) {
            struct stat st {};
            if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
            out += e.path().string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_nsec) + "\n";
        }
        return out;
    };
    for (const int row : {3, 5}) {
        SCOPED_TRACE("row " + std::to_string(row));
        auto& list = ui.load<SO_FILE>();
        list.Show();
        const std::string before = ours();
        bool opened = false;
        list.onFileOpened = [&] { opened = true; };
        const int current = core::openFile().CurrentFileNumber;
        ui.clearMessages();
        ui.answerMsgBox("ロックが、このプログラムまで届いていません", forms::vbOK);
        list.vaSpread1.dblClickCell(1, row);
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("ｴﾗｰ番号"), std::string::npos) << m.prompt;
        EXPECT_EQ(ours(), before) << "written into the folder";
        EXPECT_FALSE(opened);
        EXPECT_TRUE(list.isLoaded());
        EXPECT_TRUE(list.isVisible()) << "the list is gone";
        EXPECT_EQ(core::openFile().CurrentFileNumber, current) << "the open file changed";
        // Closed, the list cannot keep its last row there either: said in words as well.
        ui.answerMsgBox("ロックが、このプログラムまで届いていません", forms::vbOK);
        list.Unload();
        EXPECT_TRUE(ui.pending().empty());
        for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("ｴﾗｰ番号"), std::string::npos) << m.prompt;
    }
    her.kill();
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

// The rebuild builds the new list beside the old one: a failure at any step of putting it in its
// place leaves the old list byte for byte and says so; a kill at any write leaves, once the next
// start has been, the old list or the new one, whole, and no work file.
TEST_F(FileListTest, ARebuildKeepsTheOldListUntilTheNewOneStands) {
    fs::create_directories(dir.path() / "SOUZO/0001");
    {
        auto db = titlePage(dir.file("SOUZO/0001/SO_01.MDB"));
        auto head = db.openTable("主テーブル", "IDX1");
        head.AddNew();
        head["頁番号"] = 1;
        head["タイトル"] = "新しい題";
        head.Update();
    }
    SOU_SOUZO::WriteFileListRow(1, {"昨日の題", "令和", 3});
    const std::string list = dir.file("SOUZO/SO_FILE.MDB");
    const std::string old = testing_support::readFile(list);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path() / "SOUZO"))
            if (e.path().filename().string().rfind(".merovin-", 0) != 0) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    auto rebuild = [&](const char* last) {
        auto& form = ui.load<SO_FILE>();
        form.Show();
        ui.answerMsgBox("ファイル選択のタイトルを再構築します。", forms::vbYes);
        ui.answerMsgBox(last, forms::vbOK);
        form.SSActiveToolBars1.run("ID_再構築");
        form.Unload();
    };
    int count = 0;
    struct NoFailure {
        ~NoFailure() { shell::faults::setStepFailure(nullptr); }
    } noFailure;
    // The steps of the list's replacement (the other files the form opens are no part of it).
    auto ofTheList = [](const std::string& path) { return path.find("SO_FILE.MDB") != std::string::npos; };
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string& path) { return count += ofTheList(path), 0; });
    rebuild("処理は終了しました。");
    const int steps = count;
    ASSERT_GE(steps, 3);
    const auto before = names();
    EXPECT_EQ(SOU_SOUZO::ReadFileListRow(1)->title, "新しい題");
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        testing_support::writeFile(list, old);
        count = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string& path) { return ofTheList(path) && ++count == n ? EROFS : 0; });
        rebuild("ファイル選択は元のままです。");
        shell::faults::setStepFailure(nullptr);
        EXPECT_EQ(SOU_SOUZO::ReadFileListRow(1)->title, "昨日の題");
        EXPECT_EQ(names(), before);
    }
    auto run = [&] { rebuild("処理は終了しました。"); };
    testing_support::writeFile(list, old);
    const long long writes = testing_support::RunChild(run).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        testing_support::writeFile(list, old);
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        // The next start.
        KELMAR::RemoveStaleTemporaries();
        const auto row = SOU_SOUZO::ReadFileListRow(1);
        ASSERT_TRUE(row.has_value());
        EXPECT_TRUE(row->title == "新しい題" || row->title == "昨日の題") << row->title;
        // A save of the list's own (the last file opened) cut short leaves the database's journal.
        auto now = names();
        std::erase(now, "SO_FILE.MDB-journal");
        EXPECT_EQ(now, before) << "no work file";
    }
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

// A stand-in browser on PATH: each address it is given becomes a line of a file.
class StandInBrowser {
public:
    explicit StandInBrowser(const TempDir& dir) : log_(dir.file("opened.txt")) {
        fs::create_directories(dir.path() / "bin");
        const std::string opener = dir.file("bin/xdg-open");
        testing_support::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log_ + "'\n");
        fs::permissions(opener, fs::perms(0755));
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "/usr/bin:/bin";
        setenv("PATH", (dir.file("bin") + ":" + saved_).c_str(), 1);
    }
    ~StandInBrowser() { setenv("PATH", saved_.c_str(), 1); }
    // The addresses opened so far, once `count` of them have arrived (the opener runs in the background).
    std::vector<std::string> opened(std::size_t count) const {
        std::vector<std::string> lines;
        testing_support::waitFor([&] {
            lines.clear();
            if (fs::exists(log_)) {
                std::string text = testing_support::readFile(log_), line;
                for (char c : text)
                    if (c == '\n') lines.push_back(line), line.clear();
                    else line += c;
            }
            return lines.size() >= count;
        });
        return lines;
    }

private:
    std::string log_;
    std::string saved_;
};

TEST_F(FileListTest, WebPagesOpenFromTheirSettingsInTheBrowser) {
    StandInBrowser browser(dir);
    auto& list = ui.load<SO_FILE>();
    list.Show();
    for (const char* id : {"ID_お問い合わせ", "ID_QvMapｻｲﾄ起動", "ID_ｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動"})
        EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled(id)) << id;

    // No server configured: the user is told and nothing opens.
    ui.answerMsgBox("接続先のアドレスが設定されていません。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_QvMapｻｲﾄ起動");
    EXPECT_TRUE(ui.pending().empty());

    KELMAR::WriteKelmarIni("Web", "Server", "https://maps.example.jp");
    list.SSActiveToolBars1.run("ID_QvMapｻｲﾄ起動");
    browser.opened(1);
    list.SSActiveToolBars1.run("ID_ｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動");
    browser.opened(2);
    // A page given as a full address is used as it stands; the inquiry carries the version.
    KELMAR::WriteKelmarIni("Web", "Inquiry", "https://maker.example.jp/KanteiInq/?Item=SOUZO");
    list.SSActiveToolBars1.run("ID_お問い合わせ");
    const auto opened = browser.opened(3);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://maps.example.jp/~jirei/VeZur2024/QvMapLogin.html");
    EXPECT_EQ(opened[1], "https://maps.example.jp/~jirei/VeZur2024/QvMapImportLogin.html?type=2");
    EXPECT_TRUE(std::regex_match(opened[2], std::regex(R"(https://maker\.example\.jp/KanteiInq/\?Item=SOUZO&Ver=[1-9]\d*\.\d+\.\d+)")))
        << opened[2];

    // Only web addresses are opened.
    KELMAR::WriteKelmarIni("Web", "Server", "file:///etc");
    EXPECT_EQ(SO_FILE::WebPageAddress("MapSite"), "");
    EXPECT_EQ(SO_FILE::WebPageAddress("Other"), "");
    EXPECT_EQ(list.fMapUrlDisp("https://example.jp/a b?c=1&d=2"), 0);
    EXPECT_EQ(browser.opened(4).back(), "https://example.jp/a b?c=1&d=2");
}

TEST_F(FileListTest, HandingOverWithoutADefaultPrefectureKeepsTheList) {
    // The list unloads to open a file while the default prefecture code is missing: it stays.
    auto& list = ui.load<SO_FILE>();
    list.Show();
    bool opened = false;
    list.onFileOpened = [&] { opened = true; };
    core::openFile().CurrentFileNumber = 6;
    list.OpenMenuOnUnload = 0;
    ui.answerMsgBox("先に、規定県コードを登録してください。", forms::vbOK);
    bool registration = false;
    ui.onModal("KAN_MST_003", [&](forms::Form& f) {
        registration = true;
        f.Hide();
    });
    EXPECT_FALSE(list.Unload());
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(registration);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_FALSE(opened);
    EXPECT_EQ(list.OpenMenuOnUnload, 1);
    EXPECT_EQ(SOU_SOUZO::ReadLastFileNumber(), 6);
    EXPECT_EQ(ui.messages().back().style, forms::vbInformation);

    // The next unload closes the list as usual, without the menu.
    EXPECT_TRUE(list.Unload());
    EXPECT_FALSE(opened);
}

TEST_F(FileListTest, PanelsAndTheirArrangement) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    // Top panel, tab panel with the click panels, the grid taking the spare height, bottom panel
    // with the hint, the message panel, the status bar.
    const forms::Layout* body = list.findLayout(nullptr);
    ASSERT_NE(body, nullptr);
    std::vector<const forms::Control*> order;
    for (const auto& r : body->rows) order.push_back(r.items.front().control);
    const std::vector<const forms::Control*> expected{&list.SSPanelTop, &list.SSPanelTab, &list.vaSpread1,
                                                      &list.SSPanelBottom, &list.SSMsg, &list.StatusBar1};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(body->rows[2].expand);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.SSMenu[i].parent(), &list.SSPanelTab) << i;
    EXPECT_EQ(list.Label1.parent(), &list.SSPanelBottom);
    EXPECT_EQ(list.LabelMsg[0].caption(), "ただ今、データチェック中・・・");
    EXPECT_EQ(list.LabelMsg[1].caption(), "しばらくこのままでお待ちください・・・・");
    EXPECT_EQ(list.LabelMsg[1].parent(), &list.SSMsg);
    EXPECT_FALSE(list.SSMsg.visible());
    // Loading again does not lay the rows out twice.
    list.ArrangeControls();
    EXPECT_EQ(list.findLayout(nullptr)->rows.size(), expected.size());
}

#include "exchange/ui/KAN_WizMST1.h"
#include "masters/ui/FrmPost.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST2.h"

TEST_F(FileListTest, CaseMasterCommandsOpenTheirScreens) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    for (const char* id : {"ID_事例マスタ", "ID_事例県別マスタ", "ID_郵便番号マスタ", "ID_CD取込ｳｨｻﾞｰﾄﾞ"})
        EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled(id)) << id;
    for (int i : {3, 4, 5}) EXPECT_TRUE(list.SSMenu[i].enabled()) << i;
    ui.onModal("KAN_WizMST1", [](forms::Form& f) {
        auto& w = static_cast<exchange::ui::KAN_WizMST1&>(f);
        EXPECT_EQ(w.currentStep(), 0);  // all three kinds, from the first step
        w.CmdCancel.click();
    });
    list.SSMenu[3].click();

    // Without a default prefecture the postal-code editor does not open.
    ui.answerMsgBox("規定県ｺｰﾄﾞが設定されていません。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_郵便番号マスタ");
    EXPECT_TRUE(list.isVisible());

    ui.onModal("KAN_MST2", [](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_MST2&>(f);
        EXPECT_EQ(s.currentMaster(), 8);
        s.Tool_Menu("ID_戻る");
    });
    list.SSMenu[5].click();

    setDefaults();
    list.Disp_SET();
    core::openFile().PrefectureCodeSetting = "13";
    ui.onModal("KAN_MST1", [](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_MST1&>(f);
        EXPECT_EQ(s.currentMaster(), 1);
        EXPECT_EQ(s.ImNumber1[0].value(), 13);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSActiveToolBars1.run("ID_事例県別マスタ");

    // The postal-code editor takes the list's place until it closes.
    list.SSActiveToolBars1.run("ID_郵便番号マスタ");
    EXPECT_FALSE(list.isVisible());
    auto* editor = dynamic_cast<masters::ui::FrmPost*>(KELMAR::FindLoadedForm("FrmPost"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentPrefecture(), 13);
    ui.answerMsgBox("県ｺｰﾄﾞ = 13が存在しません。", forms::vbOK);  // no postal codes installed here
    editor->SSActiveToolBars1.run("ID_FILE_HOME");
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(ui.pending().empty());
}

#include "masters/codes/code_databases.h"
#include "masters/ui/KAN_CODE1.h"
#include "masters/ui/KAN_CODE2.h"

TEST_F(FileListTest, UnifiedCodeCommandsOpenTheirScreens) {
    core::folders().UnifiedCodeFolder = dir.file("CODE");
    auto& list = ui.load<SO_FILE>();
    list.Show();
    for (const char* id : {"ID_国土交通省統一コード（一般）", "ID_国土交通省統一コード(要因)"})
        EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled(id)) << id;

    ui.onModal("KAN_CODE1", [](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_CODE1&>(f);
        EXPECT_EQ(s.currentList(), 3);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSActiveToolBars1.run("ID_国土交通省統一コード（一般）");

    // The factor screen stays open beside the list, once; it saves its edits when the list goes.
    list.SSActiveToolBars1.run("ID_国土交通省統一コード(要因)");
    auto* factors = dynamic_cast<masters::ui::KAN_CODE2*>(KELMAR::FindLoadedForm("KAN_CODE2"));
    ASSERT_NE(factors, nullptr);
    EXPECT_TRUE(factors->isVisible());
    EXPECT_TRUE(list.isVisible());
    list.SSActiveToolBars1.run("ID_国土交通省統一コード(要因)");
    EXPECT_EQ(KELMAR::FindLoadedForm("KAN_CODE2"), factors);
    factors->vaSpread2.typeCell(2, 1, "道路の系統");
    factors->Unload();
    EXPECT_EQ(masters::codes::readCodeRows(dir.file("CODE/CODE_026_010101.MDB"))[0].text, "道路の系統");
    list.SSActiveToolBars1.run("ID_国土交通省統一コード(要因)");  // opens afresh
    EXPECT_NE(KELMAR::FindLoadedForm("KAN_CODE2"), nullptr);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(FileListTest, MasterConversionRunsEveryStepAgainWhenTheUserAgrees) {
    fs::create_directories(core::folders().CaseMasterFolder);
    const std::string master = core::folders().MasterFolder + "/mst_002.MDB";
    {
        auto db = dao::Database::create(master);
        db.execute("CREATE TABLE 主テーブル (内容 VARCHAR(50) COLLATE JAPANESE)");
        db.execute("INSERT INTO 主テーブル VALUES ('一')");
    }
    // Stamped already: only the conversion command makes the steps run again.
    const std::string stamps = core::folders().MasterFolder + "/SouzoFile.ini";
    QvGlobal::WriteIni("mst_002.MDB", "Ver", stamps, "20260100");
    QvGlobal::WriteIni("mst_010.MDB", "Ver", stamps, "20260100");
    QvGlobal::WriteIni("mst_134.MDB", "Ver", stamps, "20260100");
    dao::releaseIdleConnections();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_マスタコンバート"));

    ui.answerMsgBox("最新バージョンへコンバートします", forms::vbCancel);
    list.SSActiveToolBars1.run("ID_マスタコンバート");
    EXPECT_EQ(QvGlobal::ReadIni("mst_002.MDB", "Ver", stamps), "20260100");

    ui.answerMsgBox("最新バージョンへコンバートします", forms::vbOK);
    ui.answerMsgBox("完了しました！", forms::vbOK);
    list.SSActiveToolBars1.run("ID_マスタコンバート");
    dao::releaseIdleConnections();
    EXPECT_GT(QvGlobal::ReadIni("mst_002.MDB", "Ver", stamps), "20230000");
    auto db = dao::Database::open(master);
    EXPECT_EQ(db.openRecordset("SELECT 内容 FROM 主テーブル")[0].toText(), "一");
    db.execute("INSERT INTO 主テーブル (内容) VALUES (?)", {std::string(200, 'x')});  // today's 255 characters
}

// A folder (holding a file) at the name of the masters' version stamps, left there by another member
// of the office: the conversion the user starts lets go of no folder, neither into the trash nor
// otherwise, and says in words which name is in the way; what the folder holds stays where it was.
TEST_F(FileListTest, MasterConversionLetsGoOfNoFolderAtTheStampsName) {
    fs::create_directories(core::folders().CaseMasterFolder);
    for (const std::string& folder : {core::folders().MasterFolder, core::folders().CaseMasterFolder})
        testing_support::writeFile(fs::path(folder) / "SouzoFile.ini" / "memo.txt", "kept");
    auto& list = ui.load<SO_FILE>();
    list.Show();
    ui.answerMsgBox("最新バージョンへコンバートします", forms::vbOK);
    ui.answerMsgBox("の場所に、ファイルではなくフォルダがあります。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_マスタコンバート");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.messages().back().prompt.find(core::folders().MasterFolder + "/SouzoFile.ini"), std::string::npos);
    for (const std::string& folder : {core::folders().MasterFolder, core::folders().CaseMasterFolder}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(fs::is_directory(fs::path(folder) / "SouzoFile.ini"));
        EXPECT_EQ(testing_support::readFile(fs::path(folder) / "SouzoFile.ini" / "memo.txt"), "kept");
    }
}

// The list's own messages carry the icons of their kind: the missing default prefecture before a CSV
// export is a notice, a failed master conversion an error, and the conversion's question stands in
// its three paragraphs.
TEST_F(FileListTest, TheListsMessagesCarryTheirIcons) {
    {
        auto db = dao::Database::create(core::folders().MasterFolder + "/mst_002.MDB");  // an older master
        db.execute("CREATE TABLE 主テーブル (内容 VARCHAR(50) COLLATE JAPANESE)");
    }
    dao::releaseIdleConnections();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    ui.answerMsgBox("規定県登録を確認してください。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_CSV出力");
    ui.answerMsgBox("最新バージョンへコンバートします", forms::vbOK);
    ui.answerMsgBox("マスタの更新ができませんでした。", forms::vbOK);
    ui.answerMsgBox("コンバートに失敗しました。", forms::vbOK);
    {
        testing_support::DiskFull full(0);  // no master can be written
        list.SSActiveToolBars1.run("ID_マスタコンバート");
    }
    struct Expected {
        std::string prompt;
        int icon;
    };
    const Expected expected[] = {
        {"規定県登録を確認してください。", forms::vbInformation},
        {"[マスタ]と[事例マスタ]を最新バージョンへコンバートします。\r\n\r\n"
         "この処理は通常は、実行する必要はありません。\r\n"
         "マスタ等でエラーがでる場合のみ実行してください。\r\n\r\n"
         "実行します。よろしいですか？",
         forms::vbQuestion},
        {"コンバートに失敗しました。", forms::vbCritical},
    };
    for (const Expected& e : expected) {
        const auto& shown = ui.messages();
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const forms::MessageBoxRequest& m) {
            return m.prompt == e.prompt;
        });
        ASSERT_NE(it, shown.end()) << e.prompt;
        EXPECT_EQ(it->style & 0xF0, e.icon) << e.prompt;
    }
    EXPECT_TRUE(ui.pending().empty());
}

// A right click on a row opens the copy dialog from the active row to the row clicked; the active
// row stays where it was.
TEST_F(FileListTest, ARightClickOnARowOffersToCopyTheActiveRowThere) {
    fs::create_directories(dir.path() / "SOUZO/0003");
    testing_support::writeFile(dir.path() / "SOUZO/0003/SO_01.MDB", "source 1");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    int shown = 0;
    ui.onModal("SOU_COPY", [&](forms::Form& f) {
        ++shown;
        auto& d = static_cast<SOU_COPY&>(f);
        EXPECT_EQ(d.Kubun.caption(), "相続税評価");
        EXPECT_EQ(d.ImNumber1[0].value(), 3);
        EXPECT_EQ(d.ImNumber1[1].value(), 9);
        d.Command1[0].click();
        if (d.isLoaded()) d.Command1[1].click();
    });
    ui.answerMsgBox("3行目のデーターを9行目にデーターを複写しても良いですか？", forms::vbOK);
    list.vaSpread1.rightClickCell(1, 9);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0009/SO_01.MDB"), "source 1");
    EXPECT_EQ(list.vaSpread1.GetText(1, 9), "港区の評価");
    // The header row offers nothing.
    list.vaSpread1.rightClickCell(1, 0);
    EXPECT_EQ(shown, 1);
}

// A row copied to another is a valuation file of its own: its databases hold what the source's
// hold, each under an identity of its own; a file that is no database is copied byte for byte.
TEST_F(FileListTest, ARowsCopiedDatabasesAreFilesOfTheirOwn) {
    fs::create_directories(dir.path() / "SOUZO/0003");
    const fs::path source = dir.path() / "SOUZO/0003/SO_01.MDB";
    {
        auto db = titlePage(source.string());
        db.execute("INSERT INTO 主テーブル VALUES (1, '港区の評価', '令和')");
    }
    dao::releaseIdleConnections();
    testing_support::writeFile(dir.path() / "SOUZO/0003/memo.txt", "the appraiser's memo");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    ui.onModal("SOU_COPY", [&](forms::Form& f) {
        auto& d = static_cast<SOU_COPY&>(f);
        d.Command1[0].click();
        if (d.isLoaded()) d.Command1[1].click();
    });
    ui.answerMsgBox("3行目のデーターを9行目にデーターを複写しても良いですか？", forms::vbOK);
    list.vaSpread1.rightClickCell(1, 9);
    EXPECT_TRUE(ui.pending().empty());
    dao::releaseIdleConnections();
    const fs::path copy = dir.path() / "SOUZO/0009/SO_01.MDB";
    EXPECT_EQ(testing_support::dumpDatabase(copy, "SO_01.MDB"), testing_support::dumpDatabase(source, "SO_01.MDB"));
    EXPECT_NE(testing_support::identityOf(copy), "");
    EXPECT_NE(testing_support::identityOf(copy), testing_support::identityOf(source));
    EXPECT_TRUE(dao::Database::open(copy.string()).integrityCheck().empty());
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0009/memo.txt"), "the appraiser's memo");
}

TEST_F(FileListTest, ARowCopyBringsTheFolderAndTheTitleToAnotherRow) {
    fs::create_directories(dir.path() / "SOUZO/0003/sub");
    testing_support::writeFile(dir.path() / "SOUZO/0003/SO_01.MDB", "source 1");
    testing_support::writeFile(dir.path() / "SOUZO/0003/SO_02.MDB", "source 2");
    testing_support::writeFile(dir.path() / "SOUZO/0003/sub/inner.txt", "not a file of the folder itself");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_ﾃﾞｰﾀ複写"));
    list.vaSpread1.setActiveCell(1, 3);
    auto copyTo = [&](int target, std::function<void()> answers) {
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            EXPECT_EQ(d.Kubun.caption(), "相続税評価");
            EXPECT_EQ(d.ImNumber1[0].value(), 3);
            d.ImNumber1[1].setValue(target);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        answers();
        list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ複写");
    };
    // The same row and no row are refused.
    copyTo(3, [&] { ui.answerMsgBox("選択された行は同じです。", forms::vbOK); });
    copyTo(0, [&] { ui.answerMsgBox("複写先を指定してください。", forms::vbOK); });
    // Row 3 to the empty row 7, in an office's shared data folder: the copy is the group's.
    std::optional<testing_support::SharedDataFolders> shared(std::in_place, std::vector<fs::path>{dir.path() / "SOUZO"}, dir.path());
    copyTo(7, [&] { ui.answerMsgBox("3行目のデーターを7行目にデーターを複写しても良いですか？", forms::vbOK); });
    EXPECT_EQ(shared->problems(), "");
    shared.reset();
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0007/SO_01.MDB"), "source 1");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0007/SO_02.MDB"));
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO/0007/sub"));
    EXPECT_EQ(core::openFile().CurrentFileNumber, 7);
    auto row = SOU_SOUZO::ReadFileListRow(7);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->title, "港区の評価");
    EXPECT_EQ(list.vaSpread1.GetText(1, 7), "港区の評価");
    EXPECT_EQ(list.vaSpread1.GetText(2, 7), "令和6年");

    // Onto a row holding files: Cancel at the warning changes nothing.
    fs::create_directories(dir.path() / "SOUZO/0008/keep");
    testing_support::writeFile(dir.path() / "SOUZO/0008/SO_01.MDB", "old");
    copyTo(8, [&] {
        ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("注意！ 複写先の8行目には既にファイルが存在します", forms::vbCancel);
        ui.answerMsgBox("データ複写を中止します！", forms::vbOK);
    });
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0008/SO_01.MDB"), "old");
    // A copy that fails halfway (the disk fills on the second file) leaves the target as it was.
    testing_support::writeFile(dir.path() / "SOUZO/0003/SO_02.MDB", std::string(64 * 1024, 'x'));
    {
        testing_support::DiskFull full(16 * 1024);
        copyTo(8, [&] {
            ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("注意！", forms::vbOK);
            ui.answerMsgBox("複写先は元のままです。", forms::vbOK);
        });
    }
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0008/SO_01.MDB"), "old");
    EXPECT_FALSE(fs::exists(dir.path() / "SOUZO/0008/SO_02.MDB"));
    // OK: the old files go to the trash, the folder's subfolders stay.
    copyTo(8, [&] {
        ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("注意！", forms::vbOK);
    });
    EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0008/SO_01.MDB"), "source 1");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO/0008/keep"));
    EXPECT_TRUE(fs::exists(dir.path() / "share/Trash/files/SO_01.MDB"));
    EXPECT_TRUE(ui.pending().empty());
    // No staging folder is left beside the rows.
    for (const auto& e : fs::directory_iterator(dir.path() / "SOUZO"))
        EXPECT_EQ(e.path().filename().string().find(".copy-"), std::string::npos) << e.path();
}

// ﾃﾞｰﾀ複写 copies the row's files, never the program's records beside them (who has a file open, a
// folder's tool lock, the work files a folder holds), and takes none of the target's away: onto a
// row another program has open it is refused before anything is asked, naming that program, and
// where another program's tool holds the source or the target it is refused with its holder, the
// target as it was; where it used to copy the source's records into the target and send the
// target's, another program's live lock and open record among them, to the trash with its files.
TEST_F(FileListTest, ARowCopyLeavesTheProgramsRecordsAndAnotherProgramsRowAlone) {
    const fs::path source = dir.path() / "SOUZO/0003", target = dir.path() / "SOUZO/0008";
    fs::create_directories(source);
    fs::create_directories(target);
    testing_support::writeFile(source / "SO_01.MDB", "source 1");
    testing_support::writeFile(source / (std::string(shell::kOpenRecordPrefix) + "pc1-1"), "another program's record");
    testing_support::writeFile(target / "SO_01.MDB", "old");
    testing_support::writeFile(target / shell::kWorkFileListName, "the target's list of work files");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    auto copyTo8 = [&](std::function<void()> answers) {
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            d.ImNumber1[1].setValue(8);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        answers();
        list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ複写");
        EXPECT_TRUE(ui.pending().empty());
    };
    // Another program that holds the target open, or a tool's lock of a folder, until told to end.
    struct Other {
        pid_t pid = -1;
        int go[2] = {-1, -1};
        explicit Other(const std::function<void()>& hold) {
            int ready[2];
            if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
            pid = ::fork();
            if (pid == 0) {
                hold();
                (void)!::write(ready[1], "r", 1);
                char c;
                (void)!::read(go[0], &c, 1);
                std::_Exit(0);
            }
            char c;
            (void)!::read(ready[0], &c, 1);
        }
        ~Other() {
            (void)!::write(go[1], "g", 1);
            ::waitpid(pid, nullptr, 0);
        }
    };
    const auto before = testing_support::folderState(target.string());
    {
        const Other open([&] { core::NoteValuationFileOpen(target.string()); });
        copyTo8([&] { ui.answerMsgBox("8行目のファイルは、他のプログラムで開かれています。", forms::vbOK); });
        EXPECT_NE(ui.lastMessage().find("プロセス番号 " + std::to_string(open.pid)), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(testing_support::folderState(target.string()).size(), before.size() + 1) << "its open record, nothing else";
    }
    for (const fs::path& held : {source, target}) {
        SCOPED_TRACE(held.string());
        std::unique_ptr<core::ToolLock> lock;
        const Other tool([&] { lock = core::ToolLock::acquire(core::FolderLockFile(held.string()), "再構築"); });
        copyTo8([&] {
            ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("注意！", forms::vbOK);
            ui.answerMsgBox("複写先は元のままです。", forms::vbOK);
        });
        EXPECT_NE(ui.lastMessage().find("再構築"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(testing_support::readFile(target / "SO_01.MDB"), "old");
        EXPECT_TRUE(fs::exists(core::FolderLockFile(held.string()))) << "the other program's lock stays";
    }
    copyTo8([&] {
        ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("注意！", forms::vbOK);
    });
    EXPECT_EQ(testing_support::readFile(target / "SO_01.MDB"), "source 1");
    EXPECT_TRUE(fs::exists(target / shell::kWorkFileListName)) << "the target's list of its work files stays";
    for (const auto& e : fs::directory_iterator(target))
        EXPECT_NE(e.path().filename().string().rfind(shell::kOpenRecordPrefix, 0), 0u) << e.path();
    EXPECT_FALSE(fs::exists(dir.path() / ("share/Trash/files/" + std::string(shell::kWorkFileListName))));
}

// The list's row 0, 「 1」, is its record of the file opened last, written as the list closes
// (nobody typed it): no file's row. ﾃﾞｰﾀ複写 from row 0 (the source box emptied) or from a row
// without a file is refused before anything is asked, every stored field of the list and of the
// target as it was, where it used to empty the target (after its warning) and give it the title
// 「 1」; nothing writes a file's title into row 0.
TEST_F(FileListTest, TheListsRecordOfTheFileOpenedLastIsNoFilesRowToCopy) {
    testing_support::writeFile(dir.path() / "SOUZO/0008/SO_01.MDB", "the file of row 8");
    SOU_SOUZO::WriteFileListRow(8, {"八番の評価", "令和", 6});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.Unload();  // the list remembers the file opened last as it closes
    ASSERT_EQ(SOU_SOUZO::ReadLastFileNumber(), 1);
    dao::releaseIdleConnections();
    const auto listBefore = testing_support::dumpDatabase(SOU_SOUZO::FileListPath(), "SO_FILE.MDB");
    ASSERT_EQ(testing_support::linesOf(listBefore, "SO_FILE.MDB").size(), 2u) << ::testing::PrintToString(listBefore);
    struct Case {
        int source;
        const char* said;
    } cases[] = {{0, "複写元を指定してください。"}, {5, "複写元の5行目にはデータがありません。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto boxes = testing_support::RuleBoxes::install({});
        SOU_COPY dialog;
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        dialog.Disp("相続税評価", c.source, 8);
        boxes->uninstall();
        ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
        EXPECT_NE(boxes->prompts[0].find(c.said), std::string::npos) << boxes->prompts[0];
        dao::releaseIdleConnections();
        EXPECT_EQ(testing_support::dumpDatabase(SOU_SOUZO::FileListPath(), "SO_FILE.MDB"), listBefore);
        EXPECT_EQ(testing_support::readFile(dir.path() / "SOUZO/0008/SO_01.MDB"), "the file of row 8");
    }
    SOU_SOUZO::WriteFileListRow(0, {"誰かの評価", "令和", 7});
    EXPECT_FALSE(SOU_SOUZO::ReadFileListRow(0));
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::dumpDatabase(SOU_SOUZO::FileListPath(), "SO_FILE.MDB"), listBefore);
    EXPECT_EQ(SOU_SOUZO::ReadLastFileNumber(), 1);
}

// Onto a row holding files, a move that fails at any point of the replacement (the old files
// aside, the new ones in) leaves every file of both rows as it was and nothing in the trash; a
// replacement that ends puts the source's files in and the old set, under its names, in the trash.
TEST_F(FileListTest, ARowCopyThatFailsAtAnyMoveLeavesTheTargetAsItWas) {
    const fs::path souzo = dir.path() / "SOUZO";
    fs::create_directories(souzo / "0003");
    fs::create_directories(souzo / "0008/keep");
    testing_support::writeFile(souzo / "0003/SO_01.MDB", "source 1");
    testing_support::writeFile(souzo / "0003/SO_02.MDB", "source 2");
    testing_support::writeFile(souzo / "0003/SO_03.MDB", "source 3");
    testing_support::writeFile(souzo / "0008/SO_01.MDB", "old 1");
    testing_support::writeFile(souzo / "0008/SO_09.MDB", "old 9");
    testing_support::writeFile(souzo / "0008/keep/inner.txt", "kept");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    SOU_SOUZO::WriteFileListRow(8, {"旧い評価", "平成", 30});
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    const fs::path trash = dir.path() / "share/Trash/files";
    auto trashed = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(trash, ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // The three new files take their names, each a move that may fail.
    constexpr std::size_t kMoves = 3;
    std::size_t movesSeen = 0;
    auto copyTo8 = [&](std::optional<std::size_t> failAt, const char* lastWord) {
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            d.beforeMove = [&, failAt](std::size_t n) {
                movesSeen = std::max(movesSeen, n + 1);
                if (failAt && n == *failAt) throw std::runtime_error("move refused");
            };
            d.ImNumber1[1].setValue(8);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        ui.answerMsgBox("3行目のデーターを8行目にデーターを複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("注意！ 複写先の", forms::vbOK);
        if (lastWord) ui.answerMsgBox(lastWord, forms::vbOK);
        list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ複写");
        EXPECT_TRUE(ui.pending().empty());
    };
    // Every file with its bytes, time, mode and inode; a folder by its name (a rename in it is a change of its time).
    auto state = [&] {
        testing_support::FolderState s = testing_support::folderState(souzo, {"SO_FILE.MDB"});
        for (auto& [path, f] : s)
            if (f.folder) f.changedAt = 0;
        return s;
    };
    const testing_support::FolderState before = state();
    for (std::size_t at = 0; at < kMoves; ++at) {
        copyTo8(at, "複写先は元のままです。");
        EXPECT_EQ(testing_support::folderChanges(before, state()),
                  std::vector<std::string>{})
            << "a failure at move " << at;
        EXPECT_EQ(trashed(), std::vector<std::string>{}) << "a failure at move " << at;
        const auto row = SOU_SOUZO::ReadFileListRow(8);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->title, "旧い評価") << "a failure at move " << at;
    }
    EXPECT_EQ(movesSeen, kMoves);

    copyTo8(std::nullopt, nullptr);
    EXPECT_EQ(testing_support::readFile(souzo / "0008/SO_01.MDB"), "source 1");
    EXPECT_EQ(testing_support::readFile(souzo / "0008/SO_02.MDB"), "source 2");
    EXPECT_EQ(testing_support::readFile(souzo / "0008/SO_03.MDB"), "source 3");
    EXPECT_FALSE(fs::exists(souzo / "0008/SO_09.MDB"));
    EXPECT_EQ(testing_support::readFile(souzo / "0008/keep/inner.txt"), "kept");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(souzo / "0008")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"SO_01.MDB", "SO_02.MDB", "SO_03.MDB", "keep"}));
    EXPECT_EQ(trashed(), (std::vector<std::string>{"SO_01.MDB", "SO_09.MDB"}));
    EXPECT_EQ(testing_support::readFile(trash / "SO_01.MDB"), "old 1");
    EXPECT_EQ(testing_support::readFile(trash / "SO_09.MDB"), "old 9");
    EXPECT_EQ(SOU_SOUZO::ReadFileListRow(8)->title, "港区の評価");
    for (const auto& e : fs::directory_iterator(souzo))
        EXPECT_EQ(e.path().filename().string().find(".copy-"), std::string::npos) << e.path();
}

// The data folder reached through a mount whose locks do not reach the others (a FUSE mount): a row
// copied to a new row or onto one holding files is refused, naming the mount, and nothing is
// written there, not the new row's folder either; the list stays.
TEST_F(FileListTest, ARowCopyThroughAMountThatKeepsNoLocksWritesNothing) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const fs::path souzo = dir.path() / "SOUZO";
    fs::create_directories(souzo / "0003");
    fs::create_directories(souzo / "0008");
    testing_support::writeFile(souzo / "0003/SO_01.MDB", "source 1");
    testing_support::writeFile(souzo / "0008/SO_01.MDB", "old 1");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    SOU_SOUZO::WriteFileListRow(8, {"旧い評価", "平成", 30});
    testing_support::SecondMount view(souzo.string(), dir.file("view"), testing_support::SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    core::folders().ValuationRootFolder = view.path();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    const testing_support::FolderState before = testing_support::folderState(souzo);
    list.vaSpread1.setActiveCell(1, 3);
    for (const int target : {7, 8}) {
        SCOPED_TRACE("onto row " + std::to_string(target));
        ui.clearMessages();
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            d.ImNumber1[1].setValue(target);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
        if (target == 8) ui.answerMsgBox("注意！ 複写先の", forms::vbOK);
        ui.answerMsgBox("FUSE のマウント（種類 fuse", forms::vbOK);
        list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ複写");
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("ｴﾗｰ番号"), std::string::npos) << m.prompt;
        EXPECT_NE(ui.lastMessage().find("には何も書き込みませんでした"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(souzo)), std::vector<std::string>{});
        EXPECT_TRUE(list.isVisible());
    }
}

// The row copy refused at any step of its replacement (the disk turning read-only there) leaves the
// target's files byte for byte, or, past the point where the new set stands, the new set; killed at
// any write, the next start finds in the target the old set or the new one, whole, and nothing hidden.
TEST_F(FileListTest, ARowCopyRefusedOrKilledAtAnyStepLeavesTheOldSetOrTheNewOne) {
    const fs::path souzo = dir.path() / "SOUZO";
    fs::create_directories(souzo / "0003");
    testing_support::writeFile(souzo / "0003/SO_01.MDB", "source 1");
    testing_support::writeFile(souzo / "0003/SO_02.MDB", "source 2");
    SOU_SOUZO::WriteFileListRow(3, {"港区の評価", "令和", 6});
    auto layOld = [&] {
        fs::remove_all(souzo / "0008");
        testing_support::writeFile(souzo / "0008/SO_01.MDB", "old 1");
        testing_support::writeFile(souzo / "0008/SO_09.MDB", "old 9");
    };
    auto entries = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(souzo / "0008"))
            out[e.path().filename().string()] = e.is_directory() ? "<folder>" : testing_support::readFile(e.path());
        return out;
    };
    const std::map<std::string, std::string> oldSet{{"SO_01.MDB", "old 1"}, {"SO_09.MDB", "old 9"}};
    const std::map<std::string, std::string> newSet{{"SO_01.MDB", "source 1"}, {"SO_02.MDB", "source 2"}};
    auto copy = [&](const char* last) {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.vaSpread1.setActiveCell(1, 3);
        ui.onModal("SOU_COPY", [&](forms::Form& f) {
            auto& d = static_cast<SOU_COPY&>(f);
            d.ImNumber1[1].setValue(8);
            d.Command1[0].click();
            if (d.isLoaded()) d.Command1[1].click();
        });
        ui.answerMsgBox("3行目のデーターを8行目にデーターを複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("注意！ 複写先の", forms::vbOK);
        if (last) ui.answerMsgBox(last, forms::vbOK);
        list.SSActiveToolBars1.run("ID_ﾃﾞｰﾀ複写");
        list.Unload();
    };
    std::vector<shell::faults::Step> kinds;
    struct NoFailure {
        ~NoFailure() { shell::faults::setStepFailure(nullptr); }
    } noFailure;
    shell::faults::setStepFailure([&](shell::faults::Step k, const std::string&) { return kinds.push_back(k), 0; });
    layOld();
    copy(nullptr);
    EXPECT_EQ(entries(), newSet);
    ASSERT_GE(kinds.size(), 6u);
    // Up to the old file moved aside the copy can still be undone; after it only the trash is left.
    const auto undoable = static_cast<std::size_t>(std::find(kinds.rbegin(), kinds.rend(), shell::faults::Step::Aside).base() - kinds.begin());
    for (std::size_t n = 1; n <= kinds.size(); ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layOld();
        std::size_t count = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count == n ? EROFS : 0; });
        const char* last = n <= undoable ? "複写先は元のままです。"
                           : kinds[n - 1] == shell::faults::Step::LetGo ? "ごみ箱に移動できませんでした"
                                                                        : nullptr;
        copy(last);
        shell::faults::setStepFailure(nullptr);
        EXPECT_TRUE(ui.pending().empty());
        std::map<std::string, std::string> now = entries();
        std::erase_if(now, [](const auto& e) { return e.first[0] == '.'; });
        EXPECT_EQ(n <= undoable ? entries() : now, n <= undoable ? oldSet : newSet);
    }
    auto run = [&] { copy(nullptr); };
    layOld();
    const long long writes = testing_support::RunChild(run).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        KELMAR::RemoveStaleTemporaries();
        // The dead program's tool lock is no data: the next tool there takes it over.
        auto now = entries();
        now.erase(shell::kFolderLockName);
        EXPECT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
    }
}

// A member whose installation has not been given the office's database password sets the office's
// folder: the list says once which file is of another password and how the office's password is
// set (no fatal-error box), shows no row but says why in its status line, and refuses to open,
// rebuild or write any of the office's files; once the password is typed in its setting, the
// office's files are listed. A folder of the office's without its list is the office's the same way,
// and gets no list of this installation's password.
TEST_F(FileListTest, AListOfAnotherPasswordIsSaidRefusesItsFilesAndIsListedOnceThePasswordIsSet) {
    setDefaults();
    const std::string own = dao::defaultDatabasePassword(), office = "office-key-1";
    dao::setDatabasePassword(office);
    fs::create_directories(dir.path() / "SOUZO/0003");
    SOU_SOUZO::WriteFileListRow(3, {"港区南青山", "令和", 7});
    {
        auto db = dao::Database::create(dir.file("SOUZO/0003/SO_01.MDB"), {.encrypted = true});
        db.createTable({"主テーブル", {dao::FieldDef::text("タイトル", 100)}, {}});
    }
    dao::releaseIdleConnections();
    dao::setDatabasePassword(own);
    const std::string list = dir.file("SOUZO/SO_FILE.MDB");
    const auto listBytes = testing_support::readFile(list);
    const auto folderBefore = testing_support::folderState(dir.path() / "SOUZO");

    ui.answerMsgBox("「" + list + "」は、このプログラムに設定されているものとは別のデータベースのパスワードで保護されているため、開けません。",
                    forms::vbOK);
    auto& l = ui.load<SO_FILE>();
    l.Show();
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_EQ(ui.messages().size(), 1u) << ui.lastMessage();
    EXPECT_NE(ui.messages()[0].title, "致命的ｴﾗｰ");
    EXPECT_NE(ui.messages()[0].prompt.find("ﾒﾝﾃﾅﾝｽ(M) →「データベースのパスワード設定...」"), std::string::npos);
    EXPECT_TRUE(l.ListOfAnotherPassword());
    EXPECT_NE(l.StatusBar1.caption().find("別のデータベースのパスワードで保護されているため、一覧を表示できません"), std::string::npos);
    EXPECT_EQ(l.vaSpread1.GetText(1, 3), "");

    // Every command that reads the list's files or brings files into its folder (the migration of
    // an older installation's file would protect it with this installation's password there).
    for (const char* command : {"ID_開く", "ID_再構築", "ID_ﾃﾞｰﾀ削除", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ結合", "ID_FILEREMAKE", "ID_CSV出力",
                                "ID_Map情報出力", "ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元", "ID_旧システム移行ツール"}) {
        SCOPED_TRACE(command);
        l.vaSpread1.setActiveCell(1, 3);
        ui.answerMsgBox("別のデータベースのパスワードで保護されているため、開けません。", forms::vbOK);
        l.RunCommand(command);
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    }
    ui.answerMsgBox("別のデータベースのパスワードで保護されているため、開けません。", forms::vbOK);
    EXPECT_FALSE(l.OpenValuationFile(1, 3));
    EXPECT_EQ(testing_support::readFile(list), listBytes);
    EXPECT_EQ(testing_support::folderChanges(folderBefore, testing_support::folderState(dir.path() / "SOUZO")),
              std::vector<std::string>{})
        << "nothing written";

    // A password typed in its setting in the list `on`, and what the list then says beyond the change.
    auto setPassword = [&](SO_FILE& on, const std::string& password, const std::string& thenSaid) {
        ui.onModal("FrmDbPassword", [&, password, thenSaid](forms::Form& f) {
            auto& d = static_cast<FrmDbPassword&>(f);
            d.ImText1[0].setText(password);
            d.ImText1[1].setText(password);
            ui.answerMsgBox("パスワードを変更します", forms::vbYes);
            ui.answerMsgBox("パスワードを変更しました", forms::vbOK);
            d.Command1[0].click();
            if (!thenSaid.empty()) ui.answerMsgBox(thenSaid, forms::vbOK);
        });
        on.RunCommand("ID_ﾊﾟｽﾜｰﾄﾞ設定");
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    };

    // A password typed otherwise than the office's is said at once not to open the list's files.
    setPassword(l, "office-key-2", "設定したパスワードでも、このデータフォルダのファイル（" + list + "）は開けません。");
    EXPECT_TRUE(l.ListOfAnotherPassword());
    EXPECT_EQ(testing_support::readFile(list), listBytes);

    // The office's password typed in its setting: the office's files are the list's again.
    setPassword(l, office, "");
    EXPECT_FALSE(l.ListOfAnotherPassword());
    EXPECT_EQ(l.vaSpread1.GetText(1, 3), "港区南青山");
    EXPECT_EQ(testing_support::readFile(list), listBytes) << "the office's list is not re-keyed";
    l.Unload();
    dao::releaseIdleConnections();
    dao::setDatabasePassword(own);

    // The office's folder without its list (lost, or its files copied in): no list of this
    // installation's password is made there, and the folder is the office's as above; once the
    // office's password is set, the list is made with it.
    fs::remove(list);
    const auto withoutList = testing_support::folderState(dir.path() / "SOUZO");
    const std::string file = dir.file("SOUZO/0003/SO_01.MDB");
    ui.clearMessages();
    ui.answerMsgBox("「" + file + "」は、このプログラムに設定されているものとは別のデータベースのパスワードで保護されているため、開けません。",
                    forms::vbOK);
    auto& again = ui.load<SO_FILE>();
    again.Show();
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_TRUE(again.ListOfAnotherPassword());
    EXPECT_FALSE(fs::exists(list));
    ui.answerMsgBox("「" + file + "」は", forms::vbOK);
    again.vaSpread1.setActiveCell(1, 1);
    again.RunCommand("ID_再構築");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::folderChanges(withoutList, testing_support::folderState(dir.path() / "SOUZO")),
              std::vector<std::string>{})
        << "nothing written";
    setPassword(again, office, "");
    EXPECT_FALSE(again.ListOfAnotherPassword());
    dao::releaseIdleConnections();
    EXPECT_TRUE(dao::opensWithPassword(list, office));
    again.Unload();
    dao::releaseIdleConnections();
    dao::setDatabasePassword(own);
}
