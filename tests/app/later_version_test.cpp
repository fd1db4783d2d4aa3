// A valuation file written by a later version of the program ("SouzoFile.ini" stamped above this
// version): every path of the file list that would open it refuses it with the same message and
// leaves every file of both rows - names, bytes and times - as it was; the data-set and all-masters
// restores say before they write that a set comes from a later version.
#include "app/SO_FILE.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_import.h"
#include "app/frmDlgFileRemake.h"
#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/SO_WizExportMap.h"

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
#include "core/db/backup_sets.h"
#include "core/db/database_password.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "support/folder_state.h"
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
    // A set in "usb" as the backup of `name` packs a folder (one piece): made here from the folder's
    // files, as a later version's backup of them would be.
    void packSet(const std::string& folder, const std::string& name) {
        std::string command = "a -n1 -d1 \"" + dir.file("usb/" + name + ".lzh") + "\"";
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) command += " \"" + e.path().string() + "\"";
        std::string output;
        ASSERT_EQ(archives::Unlha(command, output, 255), 0) << output;
        fs::rename(dir.file("usb/" + name + ".lzh"), dir.file("usb/" + name + ".000"));
        core::writeBackupListFile(dir.file("usb/" + name + ".LST"), "相続税バックアップファイル", 1);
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
    packSet(folderOf(4), "Merovin_Bk");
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
    // Restored as the later version wrote it: the same files with the same bytes, nothing protected,
    // upgraded or added (no protection record of this program's either).
    std::map<std::string, std::string> restored, set;
    for (const auto& e : fs::directory_iterator(folderOf(9))) restored[e.path().filename().string()] = readFile(e.path());
    for (const auto& e : fs::directory_iterator(folderOf(4))) set[e.path().filename().string()] = readFile(e.path());
    EXPECT_EQ(restored, set);
}

// Every other path of the file list that would open or write the row leaves each of its files as it
// was (name, bytes, time, mode): its backup, a restore or a migration into it, the rebuilt titles
// (its row keeps what the list held), the two CSV exports over a range that holds it (the row is
// named and skipped, the other rows written) and the change of the database password (refused
// whole, so that no file is left on the old one).
TEST_F(LaterVersionTest, EveryOtherPathOfTheListLeavesItAsItWas) {
    packSet(folderOf(6), "Merovin_Bk");  // a set of this version, for the restore into it
    // An older installation with a file, for the migration into it.
    fs::create_directories(dir.file("old/SOUZO/0002"));
    SOU_SOUZO::CreateFileListDatabase("SO_FILE", dir.file("old/SOUZO/SO_FILE.MDB"));
    {
        auto db = dao::Database::open(dir.file("old/SOUZO/SO_FILE.MDB"));
        db.execute("INSERT INTO ファイル選択 (行番号, タイトル, 和暦, 年) VALUES (2, '旧の評価書', '平成', 30)");
    }
    testing_support::writeFile(dir.file("old/SOUZO/0002/SO_01.MDB"), "old");
    dao::releaseIdleConnections();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    auto window = [&](const std::string& id, std::function<void(KAN_BAKREST&)> script) {
        list.vaSpread1.setActiveCell(1, 4);
        ui.onModal("KAN_BAKREST", [&](forms::Form& f) {
            auto& w = static_cast<KAN_BAKREST&>(f);
            script(w);
            if (w.isLoaded()) w.Unload();
        });
        list.SSActiveToolBars1.run(id);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"its backup",
         [&] {
             window("ID_ﾊﾞｯｸｱｯﾌﾟ", [&](KAN_BAKREST& w) {
                 w.ImTxtDrive[0].setText(dir.file("usb"));
                 ui.answerMsgBox(kRefused, forms::vbOK);
                 w.Command1[0].click();
             });
         }},
        // A restore or a migration into it is refused as into any row that holds files.
        {"a restore into it",
         [&] {
             list.vaSpread1.setActiveCell(1, 4);
             ui.answerMsgBox("復元先には既にデータが入っています。", forms::vbOK);
             list.SSActiveToolBars1.run("ID_復元");
         }},
        {"a migration into it",
         [&] {
             window("ID_旧システム移行ツール", [&](KAN_BAKREST& w) {
                 w.ImTxtPath.setText(dir.file("old"));
                 ASSERT_EQ(w.Combo1[1].ListCount(), 2);
                 w.Combo1[1].choose(1);
                 w.KanDataCheck[0].setValue(1);
                 ui.answerMsgBox("復元先には既にデータが入っています。", forms::vbOK);
                 w.Command1[6].click();
             });
         }},
        {"the titles rebuilt",
         [&] {
             ui.answerMsgBox("ファイル選択のタイトルを再構築します。", forms::vbYes);
             ui.answerMsgBox("処理は終了しました。", forms::vbOK);
             list.SSActiveToolBars1.run("ID_再構築");
             EXPECT_EQ(SOU_SOUZO::ReadFileListRow(4).value_or(SOU_SOUZO::FileListRow{}).title, "後の版の評価書");
             EXPECT_EQ(list.vaSpread1.GetText(1, 4), "後の版の評価書");
         }},
        {"the title-items CSV",
         [&] {
             ui.onModal("FrmWizExportHeader", [&](forms::Form& f) {
                 auto& w = static_cast<exchange::csv::FrmWizExportHeader&>(f);
                 w.ImText1[0].setText("4,6");
                 w.CmdNext.click();
                 w.ImText1[1].setText(dir.file("usb"));
                 w.CmdNext.click();
                 ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
                 // One last message: what was written, and the file left out with why.
                 ui.answerMsgBox("次のファイルは新しいバージョンのプログラムで更新されているため、出力しませんでした。", forms::vbOK);
                 w.CmdOK.click();
                 EXPECT_EQ(ui.lastMessage().rfind("完了しました。\n\n【書き込んだもの】", 0), 0u) << ui.lastMessage();
                 EXPECT_NE(ui.lastMessage().find("【書き込まなかったもの】\n・次のファイルは"), std::string::npos);
                 w.CmdCancel.click();
             });
             list.SSActiveToolBars1.run("ID_CSV出力");
             const std::string csv = text::fromCp932(readFile(dir.file("usb/SoCsv.csv")));
             EXPECT_NE(csv.find("住6"), std::string::npos) << "the file of this version is written";
             EXPECT_EQ(csv.find("住4"), std::string::npos) << "the later version's file is not read";
         }},
        {"the map-information CSV",
         [&] {
             ui.onModal("SO_WizExportMap", [&](forms::Form& f) {
                 auto& w = static_cast<exchange::csv::SO_WizExportMap&>(f);
                 w.ImText1[0].setText("4,6");
                 w.ImText1[5].setText("12");
                 w.CmdNext.click();
                 w.Option1[0].click();
                 w.CmdNext.click();
                 w.ImText1[1].setText(dir.file("usb"));
                 w.CmdNext.click();
                 ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
                 ui.answerMsgBox("件のデータが、県・市区町村コードが入っていないため出力できませんでした。", forms::vbOK);
                 w.CmdOK.click();
                 EXPECT_NE(ui.lastMessage().find("次のファイルは新しいバージョンのプログラムで更新されているため、出力しませんでした。"),
                           std::string::npos);
                 w.CmdCancel.click();
             });
             list.SSActiveToolBars1.run("ID_Map情報出力");
         }},
        {"the database password changed",
         [&] {
             const auto r = KELMAR::ChangeDatabasePassword("another-password-1");
             EXPECT_FALSE(r.done);
             EXPECT_NE(r.message.find("新しいバージョンのプログラムで更新されたファイルがあるため"), std::string::npos) << r.message;
             EXPECT_NE(r.message.find(folderOf(4)), std::string::npos) << r.message;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = testing_support::folderState(folderOf(4));
        c.run();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(folderOf(4))), std::vector<std::string>{});
        if (std::string(c.what).find("CSV") != std::string::npos) {
            bool named = false;
            for (const auto& m : ui.messages()) named = named || m.prompt.find("\r\n4行目") != std::string::npos;
            EXPECT_TRUE(named) << "the row skipped is named";
        }
    }
}

// The all-masters restore asks of a set a later version made, as the data-set restore does, before
// anything of its folder changes: Cancel keeps the folder as it was, the other sets are restored.
TEST_F(LaterVersionTest, TheAllMastersRestoreAsksOfALaterSetBeforeItWrites) {
    auto master = dao::Database::create(dir.file("MST/MST_009.MDB"));
    master.createTable({"主テーブル", {dao::FieldDef::text("内容", 20)}, {}});
    master.execute("INSERT INTO 主テーブル VALUES ('後の版')");
    master.close();
    QvGlobal::WriteIni("MST_009.MDB", "Ver", dir.file("MST/SouzoFile.ini"), "20990100");
    dao::releaseIdleConnections();
    packSet(dir.file("MST"), "Merovin_Mst_Bk");
    auto cases = dao::Database::create(dir.file("MST_KAN/MST_002.MDB"));
    cases.createTable({"主テーブル", {dao::FieldDef::text("内容", 20)}, {}});
    cases.execute("INSERT INTO 主テーブル VALUES ('事例マスタ')");
    cases.close();
    dao::releaseIdleConnections();
    packSet(dir.file("MST_KAN"), "Merovin_MSTKAN_Bk");
    // Both folders changed since: what the restore would replace.
    fs::remove(dir.file("MST/MST_009.MDB"));
    {
        auto db = dao::Database::open(dir.file("MST_KAN/MST_002.MDB"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
    }
    dao::releaseIdleConnections();
    const auto mstBefore = testing_support::folderState(dir.file("MST"));
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("usb"));
        ui.answerMsgBox("[Merovin_Mst_Bk]1枚目", forms::vbOK);
        ui.answerMsgBox("[Merovin_Mst_Bk]\r\nこのバックアップは新しいバージョンのプログラムで作成されています。", forms::vbCancel);
        ui.answerMsgBox("[Merovin_MSTKAN_Bk]1枚目", forms::vbOK);
        ui.answerMsgBox("2件中 1件のマスタを復元しました。", forms::vbOK);
        w.Command1[2].click();
        w.Command1[3].click();
    });
    w.Disp("復 元", "ALL");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::folderChanges(mstBefore, testing_support::folderState(dir.file("MST"))), std::vector<std::string>{});
    auto restored = dao::Database::open(dir.file("MST_KAN/MST_002.MDB"));
    EXPECT_EQ(restored.openRecordset("SELECT 内容 FROM 主テーブル")[0].toText(), "事例マスタ");
}
