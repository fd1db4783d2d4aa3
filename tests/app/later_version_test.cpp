// A valuation file written by a later version of the program ("SouzoFile.ini" stamped above this
// version): every path of the file list that would open it refuses it with the same message and
// leaves every file of both rows - names, bytes and times - as it was; the data-set restore says
// before it writes that the set comes from a later version.
#include "app/SO_FILE.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_import.h"
#include "app/frmDlgFileRemake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"
#include "upgrade/folder_work.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

constexpr const char* kRefused = "このファイルは新しいバージョンのプログラムで更新されています。";

class LaterVersionTest : public ::testing::Test {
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
        for (const char* d : {"SOUZO", "MST", "MST_KAN", "usb"}) fs::create_directories(dir.file(d));
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        // The settings template a file without its own gets.
        SOU_SOUZO::CreateSettingsDatabase(dir.file("MST/SO_SET01.MDB")).close();
        makeFile(4, "20990100");  // written by a later version
        makeFile(6, "");          // one of this version
        SOU_SOUZO::WriteFileListRow(4, {"後の版の評価書", "令和", 80});
        SOU_SOUZO::WriteFileListRow(6, {"今の版の評価書", "令和", 7});
        core::openFile().CurrentFileNumber = 6;
    }
    void TearDown() override { core::resetContext(); }

    std::string folderOf(int row) const {
        char name[8];
        std::snprintf(name, sizeof name, "%04d", row);
        return dir.file(std::string("SOUZO/") + name);
    }
    // A file with a land on its registry and survey sheet, in plain (unprotected) databases, and
    // its settings; `stamp` the version its "SouzoFile.ini" names for the whole set.
    void makeFile(int row, const std::string& stamp) {
        const std::string folder = folderOf(row);
        fs::create_directories(folder);
        auto reg = SOU_SOUZO::CreateSO02Database(folder + "/SO_02.MDB");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (1, ?, 1, 1)", {"住" + std::to_string(row)});
        reg.close();
        auto sheet = SOU_SOUZO::CreatePageDatabase("SO_H1", folder + "/SO_H1.MDB");
        sheet.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {"住" + std::to_string(row)});
        sheet.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 5, 11)", {"住" + std::to_string(row)});
        sheet.close();
        fs::copy_file(dir.file("MST/SO_SET01.MDB"), folder + "/SO_SET01.MDB");
        if (!stamp.empty()) QvGlobal::WriteIni("MDB", "Ver", folder + "/SouzoFile.ini", stamp);
        dao::releaseIdleConnections();
    }
    // Every file under the valuation root with its bytes and its time.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files() const {
        dao::releaseIdleConnections();
        std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.file("SOUZO")))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir.path()).string()] = {readFile(e.path()), e.last_write_time()};
        return out;
    }
    // The files of the rows' folders (the file list's own files at the root apart).
    std::map<std::string, std::pair<std::string, fs::file_time_type>> rowFiles() const {
        auto all = files();
        std::erase_if(all, [](const auto& f) { return f.first.find('/', std::string("SOUZO/").size()) == std::string::npos; });
        return all;
    }

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

// Opening the row from the list: the message, then the list as it was and the file untouched (its
// settings not loaded, its databases neither protected nor upgraded, the menu not shown).
TEST_F(LaterVersionTest, TheFileListRefusesToOpenItAndTouchesNothing) {
    // A work file this program once recorded there: the start's clean-up passes it by too.
    testing_support::writeFile(folderOf(4) + "/SO_T01.TXT", "work");
    KELMAR::RecordWorkFile(folderOf(4) + "/SO_T01.TXT");
    const auto before = rowFiles();
    // The list's first activation cleans and protects every file's folder once.
    auto& list = ui.load<SO_FILE>();
    list.Show();
    EXPECT_EQ(rowFiles(), before);
    bool opened = false;
    list.onFileOpened = [&] { opened = true; };
    const int current = core::openFile().CurrentFileNumber;
    list.vaSpread1.setActiveCell(1, 4);
    ui.answerMsgBox(kRefused, forms::vbOK);
    list.SSActiveToolBars1.run("ID_開く");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.lastMessage().find("SouzoFile.ini] [MDB]"), std::string::npos) << ui.lastMessage();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(core::openFile().CurrentFileNumber, current);
    EXPECT_EQ(rowFiles(), before);
    // A file of this version opens as before.
    list.vaSpread1.setActiveCell(1, 6);
    list.SSActiveToolBars1.run("ID_開く");
    EXPECT_TRUE(opened);
}

// データ結合 from it and into it, ﾃﾞｰﾀ複写 from it and onto it, and the re-creation of its
// databases: each is refused before it lists, asks or writes anything.
TEST_F(LaterVersionTest, MergeCopyAndRecreationRefuseItFromEitherSide) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"データ結合 from it",
         [&] {
             ui.onModal("SO_import", [&](forms::Form& f) {
                 auto& d = static_cast<SO_import&>(f);
                 d.ImNumber1[0].setValue(4);
                 d.ImNumber1[1].setValue(6);
                 ui.answerMsgBox(kRefused, forms::vbOK);
                 d.CSCmdBtn1[9].click();
                 EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
                 d.CSCmdBtn1[3].click();
             });
             SO_import dialog;
             dialog.Disp(4);
             if (dialog.isLoaded()) dialog.Unload();
         }},
        {"データ結合 into it",
         [&] {
             ui.onModal("SO_import", [&](forms::Form& f) {
                 auto& d = static_cast<SO_import&>(f);
                 d.ImNumber1[1].setValue(4);
                 ui.answerMsgBox(kRefused, forms::vbOK);
                 d.CSCmdBtn1[9].click();
                 EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
                 d.CSCmdBtn1[3].click();
             });
             SO_import dialog;
             dialog.Disp(6);
             if (dialog.isLoaded()) dialog.Unload();
         }},
        {"ﾃﾞｰﾀ複写 from it",
         [&] {
             ui.answerMsgBox(kRefused, forms::vbOK);
             SOU_COPY d;
             d.Load();
             EXPECT_FALSE(d.DATA_COPY(4, 7));
             d.Unload();
             EXPECT_FALSE(fs::exists(folderOf(7)));
         }},
        {"ﾃﾞｰﾀ複写 onto it",
         [&] {
             ui.answerMsgBox(kRefused, forms::vbOK);
             SOU_COPY d;
             d.Load();
             EXPECT_FALSE(d.DATA_COPY(6, 4));
             d.Unload();
         }},
        {"its databases re-created",
         [&] {
             auto& d = ui.load<frmDlgFileRemake>();
             d.InitDialog();
             QvGlobal::SelectComboItemData(d.Combo1[1], "4");
             for (int k = 0; k < 7; ++k) d.Check1[k].setValue(k == 0 ? 1 : 0);
             ui.answerMsgBox(kRefused, forms::vbOK);
             d.RunRemake();
             d.Unload();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = rowFiles();
        const int current = core::openFile().CurrentFileNumber;
        c.run();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(rowFiles(), before);
        EXPECT_EQ(core::openFile().CurrentFileNumber, current);
    }
}

// A data set a later version backed up: the restore says so before it writes, Cancel leaves the
// row as it was, OK restores the set as it is (and protects nothing of it).
TEST_F(LaterVersionTest, TheRestoreOfALaterSetSaysSoBeforeItWrites) {
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 4);
    ui.onModal("KAN_BAKREST", [&](forms::Form& f) {
        auto& w = static_cast<KAN_BAKREST&>(f);
        w.ImTxtDrive[0].setText(dir.file("usb"));
        ui.answerMsgBox("バックアップしました。", forms::vbOK);
        w.Command1[0].click();
        if (w.isLoaded()) w.Command1[1].click();
    });
    list.SSActiveToolBars1.run("ID_ﾊﾞｯｸｱｯﾌﾟ");
    ASSERT_TRUE(fs::exists(dir.file("usb/Merovin_Bk.LST")));
    const auto later = rowFiles();
    auto restoreIntoRow = [&](int row, int answer) {
        list.vaSpread1.setActiveCell(1, row);
        ui.onModal("KAN_BAKREST", [&](forms::Form& f) {
            auto& w = static_cast<KAN_BAKREST&>(f);
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
            ui.answerMsgBox("このバックアップは新しいバージョンのプログラムで作成されています。", answer);
            if (answer == forms::vbOK) ui.answerMsgBox("復元しました！", forms::vbOK);
            w.Command1[2].click();
            if (w.isLoaded()) w.Command1[3].click();
        });
        list.SSActiveToolBars1.run("ID_復元");
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    };
    restoreIntoRow(9, forms::vbCancel);
    EXPECT_EQ(rowFiles(), later) << "nothing of row 9 was written";
    EXPECT_FALSE(fs::exists(folderOf(9)) && !fs::is_empty(folderOf(9)));
    restoreIntoRow(9, forms::vbOK);
    // Restored as the later version wrote it: the same bytes, nothing protected or upgraded.
    for (const char* name : {"SO_02.MDB", "SO_H1.MDB", "SO_SET01.MDB", "SouzoFile.ini"})
        EXPECT_EQ(readFile(folderOf(9) + "/" + name), readFile(folderOf(4) + "/" + name)) << name;
}
