// Backup and restore of whole data sets from the file list, and the migration tool.
#include "app/SO_FILE.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/FrmSet01MakeMsg.h"
#include "app/startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/backup_sets.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/shell/disk.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/replacement.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "tables/hjn_store.h"
#include "store/page_entries.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/replace_faults.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/small_disk.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

std::string folderOf(const TempDir& d, const char* name) { return d.file(name); }

// Every row of every table of every database of a folder, as text.
std::map<std::string, std::vector<std::string>> tablesOf(const std::string& folder) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".MDB") continue;
        auto db = dao::Database::open(e.path().string());
        for (const auto& t : db.tableNames()) {
            auto& rows = out[e.path().filename().string() + "/" + t];
            for (auto rs = db.openRecordset("SELECT * FROM [" + t + "]"); !rs.Eof(); rs.MoveNext()) {
                std::string line;
                for (int i = 0; i < rs.fieldCount(); ++i) line += rs[rs.field(i).name].toText() + "|";
                rows.push_back(line);
            }
            std::sort(rows.begin(), rows.end());
        }
    }
    return out;
}

void makeTitlePage(const std::string& path, const std::string& title, const std::string& era, double year) {
    using dao::DataType;
    using dao::FieldDef;
    auto db = dao::Database::create(path);
    db.createTable({"主テーブル",
                    {FieldDef::of("頁番号", DataType::Double), FieldDef::text("タイトル", 100), FieldDef::text("価格和暦", 4)},
                    {{"IDX1", {"頁番号"}, true}}});
    db.createTable({"実数テーブル",
                    {FieldDef::of("頁番号", DataType::Double), FieldDef::of("値番号", DataType::Double),
                     FieldDef::of("値", DataType::Double)},
                    {{"IDX1", {"頁番号", "値番号"}, true}}});
    db.execute("INSERT INTO 主テーブル (頁番号, タイトル, 価格和暦) VALUES (1, ?, ?)", {title, era});
    db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, ?)", {year});
}

void makeRegistry(const std::string& path, int lands) {
    using dao::DataType;
    using dao::FieldDef;
    auto db = dao::Database::create(path);
    db.createTable({"主テーブル", {FieldDef::text("標準地番号", 20), FieldDef::of("整理番号", DataType::Double)},
                    {{"IDX1", {"標準地番号"}, true}}});
    for (int i = 1; i <= lands; ++i)
        db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"中央-" + std::to_string(i), static_cast<double>(i)});
}

// The headless screen with a hook where a run lets the window's events through (a click or the
// close box in the middle of a run).
class EventUi : public forms::HeadlessUi {
public:
    std::function<void()> onEvents;
    void doEvents() override {
        if (onEvents) onEvents();
    }
};

class BackupRestoreTest : public ::testing::Test {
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
        f.SentenceMasterFolder = dir.file("BUN");
        f.UnifiedCodeFolder = dir.file("CODE");
        for (const char* d : {"SOUZO", "MST", "MST_KAN", "BUN", "CODE", "usb"}) fs::create_directories(dir.file(d));
        fs::create_directories(dir.file("SOUZO/KIHON"));
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        SOU_SOUZO::WriteFileListRow(3, {"三番の評価書", "平成", 30});
    }
    void TearDown() override { core::resetContext(); }

    // 移行 of the older installation's file 2 at `old` into row 6, the settings' note answered OK
    // after `atNote`: the messages it showed.
    std::vector<std::string> migrateIntoRowSix(const std::string& old, const std::function<void()>& atNote) {
        auto boxes = testing_support::RuleBoxes::install({});
        KAN_BAKREST w;
        w.setFileList(6, nullptr);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtPath.setText(old);
            w.Combo1[1].choose(1);
            w.KanDataCheck[0].setValue(1);
            ui.onModal("FrmSet01MakeMsg", [&](forms::Form& f) {
                atNote();
                static_cast<FrmSet01MakeMsg&>(f).cmdOK.click();
            });
            w.Command1[6].click();
            w.Command1[7].click();
        });
        w.Disp("移行ツール", "SO_FILE");
        boxes->uninstall();
        dao::releaseIdleConnections();
        return boxes->prompts;
    }

    void makeFile(int n) {
        const std::string folder = dir.file("SOUZO/000" + std::to_string(n));
        fs::create_directories(folder);
        makeTitlePage(folder + "/SO_01.MDB", "三番の評価書", "平成", 30);
        makeRegistry(folder + "/SO_02.MDB", 40);
        testing_support::writeFile(folder + "/SO_JITEN.ini", "\"SO2022\",0\r\n");
    }

    // The masters' backup (all of them, or the set named) into the folder "usb", its closing
    // message answered.
    void backUpMasters(const char* set = "ALL") {
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            ui.answerMsgBox("バックアップしました。", forms::vbOK);
            w.Command1[0].click();
        });
        w.Disp("バックアップ", set);
    }
    // The one-disk set of the masters named restored from the folder "usb", its messages answered.
    void restoreMasters(const char* set) {
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
            ui.answerMsgBox("復元しました！", forms::vbOK);
            w.Command1[2].click();
        });
        w.Disp("復 元", set);
    }
    // A backup into the folder "usb" that ends with a message after which the window stays, closed then.
    void backUpAndClose(const char* set, const std::string& said) {
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            ui.answerMsgBox(said, forms::vbOK);
            w.Command1[0].click();
            EXPECT_TRUE(w.isLoaded());
            w.Command1[1].click();
        });
        w.Disp("バックアップ", set);
    }
    // Runs a list command whose window the script drives; the window is closed afterwards when the
    // script left it open.
    void runWindow(SO_FILE& list, const std::string& id, std::function<void(KAN_BAKREST&)> script) {
        ui.onModal("KAN_BAKREST", [&](forms::Form& f) {
            auto& w = static_cast<KAN_BAKREST&>(f);
            script(w);
            if (w.isLoaded()) w.Command1[1].click();
        });
        list.SSActiveToolBars1.run(id);
    }
    // The file list with the file of row 3 backed up into the folder "usb".
    SO_FILE& listWithRow3BackedUp() {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.vaSpread1.setActiveCell(1, 3);
        runWindow(list, "ID_ﾊﾞｯｸｱｯﾌﾟ", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            ui.answerMsgBox("バックアップしました。", forms::vbOK);
            w.Command1[0].click();
        });
        return list;
    }
    // The backup in "usb" restored into the file of row 5 (or the restore given up at its disk question).
    void restoreIntoRow5(SO_FILE& list, int atTheDisk = forms::vbOK) {
        list.vaSpread1.setActiveCell(1, 5);
        runWindow(list, "ID_復元", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("1枚目のディスクをセットして", atTheDisk);
            ui.answerMsgBox(atTheDisk == forms::vbOK ? "復元しました！" : "", forms::vbOK);
            w.Command1[2].click();
        });
    }

    // File 3 made and backed up to usb/ from the list (shown, row 3 active), which is returned.
    SO_FILE& backedUpFileThree() {
        makeFile(3);
        return listWithRow3BackedUp();
    }

    TempDir dir;
    EventUi ui;
};

}  // namespace

TEST_F(BackupRestoreTest, FileThreeBacksUpAndRestoresIntoEmptyRowFiveWithEveryTable) {
    makeFile(3);
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    runWindow(list, "ID_ﾊﾞｯｸｱｯﾌﾟ", [&](KAN_BAKREST& w) {
        EXPECT_EQ(w.LabelBackName.caption(), "Merovin_Bk");
        EXPECT_EQ(w.lblRow[0].caption(), "3");
        w.ImTxtDrive[0].setText(dir.file("usb"));
        ui.answerMsgBox("バックアップしました。", forms::vbOK);
        w.Command1[0].click();
    });
    ASSERT_TRUE(fs::exists(dir.file("usb/Merovin_Bk.LST")));
    ASSERT_TRUE(fs::exists(dir.file("usb/Merovin_Bk.000")));
    EXPECT_EQ(core::readBackupDiskCount(dir.file("usb/Merovin_Bk.LST")), 1);

    restoreIntoRow5(list);
    EXPECT_EQ(tablesOf(dir.file("SOUZO/0003")), tablesOf(dir.file("SOUZO/0005")));
    EXPECT_TRUE(fs::exists(dir.file("SOUZO/0005/SO_JITEN.ini")));
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005/Merovin_Bk.000")));
    // A restore into an empty row kept nothing: no empty safety folder beside the rows.
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/restbak")));
    // The row shows the restored title and price time, and the list database has its record.
    EXPECT_EQ(list.vaSpread1.GetText(1, 5), "三番の評価書");
    EXPECT_EQ(list.vaSpread1.GetText(2, 5), "平成30年");
    const auto row = SOU_SOUZO::ReadFileListRow(5);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->era, "平成");
    EXPECT_EQ(row->year, 30);

    // A row whose folder holds data is refused by the list before the window opens.
    ui.answerMsgBox("復元先には既にデータが入っています。", forms::vbOK);
    list.SSActiveToolBars1.run("ID_復元");
    EXPECT_TRUE(ui.pending().empty());
}

// A backup's piece and its list are written alike, as the folder they are written to has it for
// a file of the user's cases: the user's alone in a folder of theirs, also from an office's shared
// data folder, and the group's as well in an office's shared folder; a master set alike.
TEST_F(BackupRestoreTest, ThePieceAndItsListAreWrittenWithTheModeOfTheirFolder) {
    const mode_t before = ::umask(022);
    for (const char* d : {"SOUZO", "MST"}) fs::permissions(dir.file(d), fs::perms(02770));
    fs::create_directories(dir.file("office"));
    fs::permissions(dir.file("office"), fs::perms(02770));
    makeFile(3);
    makeRegistry(dir.file("MST/MST_001.MDB"), 5);
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 3);
    auto modeOf = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    for (const auto& [folder, mode] : {std::pair{std::string("usb"), fs::perms(0600)}, std::pair{std::string("office"), fs::perms(0660)}}) {
        const std::string target = folder;  // for the lambdas: clang lets them take no structured binding
        runWindow(list, "ID_ﾊﾞｯｸｱｯﾌﾟ", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[0].setText(dir.file(target));
            ui.answerMsgBox("バックアップしました。", forms::vbOK);
            w.Command1[0].click();
        });
        KAN_BAKREST masters;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            masters.ImTxtDrive[0].setText(dir.file(target));
            ui.answerMsgBox("バックアップしました", forms::vbOK);
            masters.Command1[0].click();
            if (masters.isLoaded()) masters.Command1[1].click();
        });
        masters.Disp("バックアップ", "MST");
        for (const char* name : {"Merovin_Bk.000", "Merovin_Bk.LST", "Merovin_Mst_Bk.000", "Merovin_Mst_Bk.LST"}) {
            ASSERT_TRUE(fs::exists(dir.file(target + "/" + name))) << target << "/" << name;
            EXPECT_EQ(modeOf(dir.file(target + "/" + name)), mode) << target << "/" << name;
        }
    }
    ::umask(before);
}

// The backup packs the valuation file's own data only, and says in Japanese what it stored and
// what the restore put back.
TEST_F(BackupRestoreTest, TheBackupPacksOnlyTheFilesOwnDataAndSaysWhatItStored) {
    makeFile(3);
    const std::string folder = dir.file("SOUZO/0003");
    testing_support::writeFile(folder + "/KelmarLock.Ini", "[SO_01.MDB]\r\nVer=20220818\r\n");
    testing_support::writeFile(folder + "/memo.txt", "the appraiser's own note");
    for (const char* work : {"SOUZOKU_ZOKUSEI_2025.ptf", "PCF.TXT"}) {
        testing_support::writeFile(folder + "/" + work, "left by an export");
        KELMAR::RecordWorkFile(folder + "/" + work);
    }
    auto& list = listWithRow3BackedUp();
    std::set<std::string> packed;
    for (const auto& e : archives::list(dir.file("usb/Merovin_Bk.000"))) packed.insert(e.name);
    EXPECT_EQ(packed, (std::set<std::string>{"SO_01.MDB", "SO_02.MDB", "SO_JITEN.ini", "memo.txt"}));
    const std::string stored = ui.messages().back().prompt;
    EXPECT_NE(stored.find("格納：SO_01.MDB"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("Freezing"), std::string::npos) << stored;

    restoreIntoRow5(list);
    const std::string restored = ui.messages().back().prompt;
    EXPECT_NE(restored.find("展開：SO_02.MDB"), std::string::npos) << restored;
    EXPECT_EQ(restored.find("Melting"), std::string::npos) << restored;
    EXPECT_TRUE(fs::exists(dir.file("SOUZO/0005/memo.txt")));
    for (const char* notOwn : {"SOUZOKU_ZOKUSEI_2025.ptf", "PCF.TXT", ".merovin-lock", ".merovin-workfiles"})
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005/") + notOwn)) << notOwn;
}

// A backup leaves nothing of its set beside the data it packed (a later backup would pack it), and
// its message lists what was stored in whole lines ending with the count.
TEST_F(BackupRestoreTest, TheBackupLeavesNoSetFilesInTheDataFolderAndReportsWholeLines) {
    makeFile(3);
    const std::string folder = dir.file("SOUZO/0003");
    for (int i = 1; i <= 14; ++i) testing_support::writeFile(folder + "/note" + std::to_string(i) + ".txt", "note");
    auto before = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    };
    const auto names = before();
    listWithRow3BackedUp();
    EXPECT_EQ(archives::list(dir.file("usb/Merovin_Bk.000")).size(), 17u);
    // (The folder's lock and password record are the program's settings, not the set's.)
    std::set<std::string> after = before(), expected = names;
    for (const char* settings : {".merovin-lock", "KelmarLock.Ini"}) {
        after.erase(settings);
        expected.erase(settings);
    }
    EXPECT_EQ(after, expected);
    const std::string stored = ui.messages().back().prompt;
    EXPECT_EQ(stored.rfind("バックアップしました。\r\n\r\n", 0), 0u) << stored;
    EXPECT_NE(stored.find("17 個のファイルを格納しました。"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("格納：\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("行）\r\n17 個"), std::string::npos) << stored;
}

// The whole valuation root compared field by field around a restore of file 3's set into row 5: row
// 5 gets every stored field of file 3, the file list its row, and nothing else changes (file 3, a
// neighbouring file 4).
TEST_F(BackupRestoreTest, ARestoreBringsEveryStoredFieldIntoItsRowAndChangesNothingElse) {
    makeFile(3);
    makeFile(4);
    for (int n : {3, 4}) {
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("SOUZO/000" + std::to_string(n) + "/SO_03.MDB"));
        for (int i = 1; i <= 3; ++i) {
            testing_support::fillEveryField(page, "主テーブル", {{"標準地番号", "中央-" + std::to_string(i)}}, n * 10 + i);
            testing_support::fillEveryField(page, "メモテーブル", {{"標準地番号", "中央-" + std::to_string(i)}, {"頁番号", 1}, {"値番号", 4}},
                                            n * 10 + i);
            // What the user typed on the land, kept beside its rows: restored with them.
            store::EntryRecord typed;
            typed.entered[store::BoxKey::memo({1, 4})];
            typed.shown[store::BoxKey::number({1, double(i)})] = dao::Variant(double(n * 10 + i));
            store::WriteEntryRecord(page, "中央-" + std::to_string(i), typed);
        }
    }
    // On an office's shared data folder: what the backup and the restore make there is the group's.
    testing_support::SharedDataFolders shared({dir.path() / "SOUZO"}, dir.path());
    auto& list = listWithRow3BackedUp();
    const fs::path root = dir.path() / "SOUZO";
    const auto before = testing_support::dumpStore(root);
    // The backup handed to the restore, and the file it was made of, keep their names, bytes and times.
    const testing_support::OutsideFiles backup(dir.path() / "usb", {}), fileThree(root / "0003", {});
    restoreIntoRow5(list);
    EXPECT_EQ(backup.changes(), "");
    EXPECT_EQ(fileThree.changes(), "");
    EXPECT_EQ(shared.problems(), "");
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(root));
    std::vector<std::string> expected, restored, others;
    for (const std::string& l : before)
        if (l.rfind("0003/", 0) == 0) expected.push_back("0005/" + l.substr(5));
    std::sort(expected.begin(), expected.end());
    for (const std::string& l : changes.added) (l.rfind("0005/", 0) == 0 ? restored : others).push_back(l);
    EXPECT_EQ(restored, expected) << testing_support::describe(changes);
    // Beside row 5's files, the file list's row 5 alone, and nothing of any other row or file.
    ASSERT_EQ(others.size(), 1u) << testing_support::describe(changes);
    EXPECT_NE(others[0].find("\t行番号=5\t"), std::string::npos) << others[0];
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
}

// A restore that cannot finish leaves the row's folder as it was.
TEST_F(BackupRestoreTest, FailedRestoresLeaveTheDataFolderUntouched) {
    auto& list = backedUpFileThree();
    const auto before = tablesOf(dir.file("SOUZO/0003"));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::pair<std::string, int>> answers;
    };
    const std::string piece = dir.file("usb/Merovin_Bk.000");
    const std::string good = testing_support::readFile(piece);
    const std::vector<Case> cases = {
        {"cancel at the disk question", [] {}, {{"1枚目のディスクをセットして", forms::vbCancel}, {"復元に失敗しました。", forms::vbOK}}},
        {"a piece that is not the one its list names", [&] { testing_support::writeFile(piece, good.substr(0, good.size() / 2)); },
         {{"1枚目のディスクをセットして", forms::vbOK},
          {"一覧ファイルに記録されたこのバックアップのものではありません", forms::vbCancel},
          {"復元に失敗しました。", forms::vbOK}}},
        {"a damaged archive its list names", [&] {
             testing_support::writeFile(piece, good.substr(0, good.size() / 2));
             core::writeBackupListFile(dir.file("usb/Merovin_Bk.LST"), "相続税バックアップファイル", 1);
         },
         {{"1枚目のディスクをセットして", forms::vbOK}, {"展開できません", forms::vbOK}, {"復元に失敗しました。", forms::vbOK}}},
    };
    // The row's own folder: the restore runs into row 3 itself, whose folder already holds data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::writeFile(piece, good);
        core::writeBackupListFile(dir.file("usb/Merovin_Bk.LST"), "相続税バックアップファイル", 1);
        c.spoil();
        KAN_BAKREST w;
        w.setFileList(3, &list.vaSpread1);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            for (const auto& a : c.answers) ui.answerMsgBox(a.first, a.second);
            w.Command1[2].click();
            EXPECT_TRUE(w.isLoaded());
            w.Command1[3].click();
        });
        w.Disp("復 元", "SO_FILE");
        EXPECT_EQ(tablesOf(dir.file("SOUZO/0003")), before);
        EXPECT_TRUE(ui.pending().empty());
    }
}

// Descriptors that name no usable set are refused at once, never with endless disk questions.
TEST_F(BackupRestoreTest, BadDescriptorsAreRefusedOnce) {
    const std::vector<std::string> descriptors = {"AppTitle = x\r\nAppVersion = 1\r\n",
                                                  "AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\nBackUpDiskCount\r\n",
                                                  "AppTitle = x\r\nAppVersion = 1\r\nFileType = y\r\nBackUpDiskCount = 99999999\r\n"};
    for (const auto& text : descriptors) {
        testing_support::writeFile(dir.file("usb/Merovin_Mst_Bk.LST"), text);
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("１枚目のディスクではありません！", forms::vbOK);
            w.Command1[2].click();
            w.Command1[3].click();
        });
        w.Disp("復 元", "MST");
        EXPECT_TRUE(ui.pending().empty());
    }
}

// A set cut into three pieces (another program's split) is collected, joined and extracted.
TEST_F(BackupRestoreTest, ThreePieceSetRestores) {
    testing_support::writeFile(dir.file("src/MST_001.MDB"), std::string());
    fs::remove(dir.file("src/MST_001.MDB"));
    makeRegistry(dir.file("src/MST_001.MDB"), 300);
    testing_support::writeFile(dir.file("src/readme.txt"), std::string(5000, 'a'));
    archives::createLzh(dir.file("whole.lzh"), archives::filesOf(dir.file("src"), "*.*"));
    const std::string bytes = testing_support::readFile(dir.file("whole.lzh"));
    const std::size_t third = bytes.size() / 3;
    testing_support::writeFile(dir.file("usb/Merovin_Mst_Bk.000"), bytes.substr(0, third));
    testing_support::writeFile(dir.file("usb/Merovin_Mst_Bk.001"), bytes.substr(third, third));
    testing_support::writeFile(dir.file("usb/Merovin_Mst_Bk.002"), bytes.substr(2 * third));
    core::writeBackupListFile(dir.file("usb/Merovin_Mst_Bk.LST"), "相続税バックアップファイル", 3);
    testing_support::writeFile(dir.file("MST/old.txt"), "old");
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("usb"));
        for (int k = 1; k <= 3; ++k) ui.answerMsgBox(std::to_string(k) + "枚目のディスクをセットして", forms::vbOK);
        ui.answerMsgBox("復元しました！", forms::vbOK);
        w.Command1[2].click();
    });
    w.Disp("復 元", "MST");
    EXPECT_EQ(tablesOf(dir.file("src")), tablesOf(dir.file("MST")));
    EXPECT_EQ(testing_support::readFile(dir.file("MST/readme.txt")), std::string(5000, 'a'));
    EXPECT_FALSE(fs::exists(dir.file("MST/old.txt")));
    EXPECT_TRUE(fs::exists(dir.file("restbak/old.txt")));
}

// The all-masters backup writes five sets that its own restore reads back, set by set; with no set
// in the folder the restore says so instead of reporting success.
TEST_F(BackupRestoreTest, AllMastersRoundTripAndEmptySource) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    makeRegistry(dir.file("MST_KAN/MST_002.MDB"), 4);
    makeRegistry(dir.file("BUN/BUN_001.MDB"), 5);
    testing_support::writeFile(dir.file("CODE/code.txt"), "code");
    // The base-data folder is empty: its set is skipped silently.
    fs::remove_all(dir.file("SOUZO/KIHON"));
    backUpMasters();
    for (const char* n : {"Merovin_Mst_Bk", "Merovin_MSTKAN_Bk", "Merovin_Bun_Bk", "Merovin_CODE_Bk"})
        EXPECT_TRUE(fs::exists(dir.file(std::string("usb/") + n + ".LST"))) << n;
    EXPECT_FALSE(fs::exists(dir.file("usb/Merovin_khn_Bk.LST")));
    const auto mst = tablesOf(dir.file("MST"));
    const auto bun = tablesOf(dir.file("BUN"));
    makeRegistry(dir.file("MST/MST_009.MDB"), 1);
    fs::remove(dir.file("BUN/BUN_001.MDB"));
    // Restored into the office's shared master folders: what comes back is the group's.
    testing_support::SharedDataFolders shared({dir.path() / "MST", dir.path() / "MST_KAN", dir.path() / "BUN", dir.path() / "CODE"},
                                              dir.path());
    {
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            for (const char* n : {"Merovin_Mst_Bk", "Merovin_MSTKAN_Bk", "Merovin_Bun_Bk", "Merovin_CODE_Bk"})
                ui.answerMsgBox(std::string("[") + n + "]1枚目", forms::vbOK);
            ui.answerMsgBox("復元しました！", forms::vbOK);
            w.Command1[2].click();
        });
        w.Disp("復 元", "ALL");
    }
    EXPECT_EQ(tablesOf(dir.file("MST")), mst);
    EXPECT_EQ(tablesOf(dir.file("BUN")), bun);
    EXPECT_EQ(testing_support::readFile(dir.file("CODE/code.txt")), "code");
    EXPECT_EQ(shared.problems(), "");

    fs::create_directories(dir.file("empty"));
    testing_support::writeFile(dir.file("empty/other.txt"), "x");
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("empty"));
        ui.answerMsgBox("１枚目のディスクではありません！", forms::vbOK);
        w.Command1[2].click();
        w.Command1[3].click();
    });
    w.Disp("復 元", "ALL");
    EXPECT_TRUE(ui.pending().empty());
}

// キャンセル at a set's 「継続しますか？」 in the all-masters runs stops the run there: the sets before it
// are backed up (restored), the one asked about and those after it are left as they were and never
// asked for, and the closing message says the run was stopped.
TEST_F(BackupRestoreTest, CancelAtASetsRetryQuestionStopsTheAllMastersRun) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    makeRegistry(dir.file("MST_KAN/MST_002.MDB"), 4);
    makeRegistry(dir.file("BUN/BUN_001.MDB"), 5);
    testing_support::writeFile(dir.file("CODE/code.txt"), "code");
    fs::remove_all(dir.file("SOUZO/KIHON"));
    {
        // The case masters' set cannot be written at the target.
        testing_support::RefusedStep refused(1, EROFS, [](const std::string& path) { return path.find("Merovin_MSTKAN_Bk") != std::string::npos; });
        KAN_BAKREST w;
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            ui.answerMsgBox("継続しますか？", forms::vbCancel);
            ui.answerMsgBox("処理を中止しました。", forms::vbOK);
            w.Command1[0].click();
        });
        w.Disp("バックアップ", "ALL");
    }
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_NE(ui.lastMessage().find("1件のマスタをバックアップしました。"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(fs::exists(dir.file("usb/Merovin_Mst_Bk.LST")));
    for (const char* n : {"Merovin_MSTKAN_Bk", "Merovin_Bun_Bk", "Merovin_CODE_Bk"})
        EXPECT_FALSE(fs::exists(dir.file(std::string("usb/") + n + ".LST"))) << n << " was backed up after the stop";

    backUpMasters();
    const auto mst = tablesOf(dir.file("MST"));
    const auto cases = tablesOf(dir.file("MST_KAN"));
    makeRegistry(dir.file("MST/MST_009.MDB"), 1);
    fs::remove(dir.file("BUN/BUN_001.MDB"));
    // The case masters' piece is not the one its list names.
    {
        std::string piece = testing_support::readFile(dir.file("usb/Merovin_MSTKAN_Bk.000"));
        piece[piece.size() / 2] ^= 1;
        testing_support::writeFile(dir.file("usb/Merovin_MSTKAN_Bk.000"), piece);
    }
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("usb"));
        ui.answerMsgBox("[Merovin_Mst_Bk]1枚目", forms::vbOK);
        ui.answerMsgBox("[Merovin_MSTKAN_Bk]1枚目", forms::vbOK);
        ui.answerMsgBox("継続しますか？", forms::vbCancel);
        ui.answerMsgBox("処理を中止しました。", forms::vbOK);
        w.Command1[2].click();
        w.Command1[3].click();
    });
    w.Disp("復 元", "ALL");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_NE(ui.lastMessage().find("1件のマスタを復元しました。"), std::string::npos) << ui.lastMessage();
    EXPECT_EQ(tablesOf(dir.file("MST")), mst) << "the set before the stop is restored";
    EXPECT_EQ(tablesOf(dir.file("MST_KAN")), cases);
    EXPECT_FALSE(fs::exists(dir.file("BUN/BUN_001.MDB"))) << "the sentence masters were restored after the stop";
    EXPECT_FALSE(fs::exists(dir.file("restnew")));
}

// A set whose databases carry another installation's password is refused; nothing is replaced.
TEST_F(BackupRestoreTest, ForeignPasswordSetIsRefused) {
    fs::create_directories(dir.file("foreign"));
    const std::string own = dao::databasePassword();
    dao::setDatabasePassword("another-installation");
    {
        auto db = dao::Database::create(dir.file("foreign/MST_001.MDB"), dao::CreateOptions{true, false});
        db.execute("CREATE TABLE t (a TEXT)");
    }
    dao::setDatabasePassword(own);
    archives::createLzh(dir.file("usb/Merovin_Mst_Bk.000"), archives::filesOf(dir.file("foreign"), "*.*"));
    core::writeBackupListFile(dir.file("usb/Merovin_Mst_Bk.LST"), "相続税バックアップファイル", 1);
    makeRegistry(dir.file("MST/MST_001.MDB"), 2);
    const auto before = tablesOf(dir.file("MST"));
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("usb"));
        ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
        ui.answerMsgBox("を開けません", forms::vbOK);
        ui.answerMsgBox("復元に失敗しました。", forms::vbOK);
        w.Command1[2].click();
        w.Command1[3].click();
    });
    w.Disp("復 元", "MST");
    EXPECT_EQ(tablesOf(dir.file("MST")), before);
}

// A set of the older generation ("Qv_" names, the box ticked) holds Jet databases: they are
// restored as store databases.
TEST_F(BackupRestoreTest, OlderGenerationSetRestoresAsStoreDatabases) {
    fs::create_directories(dir.file("oldset"));
    fs::copy_file(std::string(MEROVIN_JET_FIXTURES) + "/older_mst.mdb", dir.file("oldset/MST_003_13.MDB"));
    archives::createLzh(dir.file("usb/Qv_SO_Mst_Bk.000"), archives::filesOf(dir.file("oldset"), "*.*"));
    core::writeBackupListFile(dir.file("usb/Qv_SO_Mst_Bk.LST"), "相続税バックアップファイル", 1);
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.CheckKelmar.click();
        EXPECT_EQ(w.LabelBackName.caption(), "Qv_SO_Mst_Bk");
        w.ImTxtDrive[1].setText(dir.file("usb"));
        ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
        ui.answerMsgBox("復元しました！", forms::vbOK);
        w.Command1[2].click();
    });
    w.Disp("復 元", "MST");
    auto db = dao::Database::open(dir.file("MST/MST_003_13.MDB"));
    EXPECT_EQ(db.openRecordset("SELECT 内容 FROM マスタ WHERE 行番号 = 2")["内容"].toText(), "中央区");
}

// Free space below 1/0.9 of the archive: the message names the size, nothing reaches the target.
TEST_F(BackupRestoreTest, ShortTargetSpaceStopsTheBackup) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 50);
    static std::uint64_t freeSpace = 10;
    const auto previous = shell::setFreeBytesHook([](const std::string&) -> std::optional<std::uint64_t> { return freeSpace; });
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[0].setText(dir.file("usb"));
        ui.answerMsgBox("【 1MB 】以上の容量が必要です。", forms::vbOK);
        w.Command1[0].click();
        w.Command1[1].click();
    });
    w.Disp("バックアップ", "MST");
    shell::setFreeBytesHook(previous);
    EXPECT_FALSE(fs::exists(dir.file("usb/Merovin_Mst_Bk.LST")));
    EXPECT_FALSE(fs::exists(dir.file("usb/Merovin_Mst_Bk.000")));
}

namespace {

// An older installation laid out from the Jet fixtures: its file list, old file 2 and its masters.
void makeOlderInstallation(const std::string& root) {
    const std::string jet = MEROVIN_JET_FIXTURES;
    fs::create_directories(root + "/SOUZO/0002");
    fs::create_directories(root + "/MST");
    fs::copy_file(jet + "/older_so_file.mdb", root + "/SOUZO/SO_FILE.MDB");
    fs::copy_file(jet + "/older_so_01.mdb", root + "/SOUZO/0002/SO_01.MDB");
    fs::copy_file(jet + "/older_mst.mdb", root + "/MST/MST_003_13.MDB");
}

}  // namespace

TEST_F(BackupRestoreTest, OlderInstallationMigratesIntoTheSelectedRow) {
    makeOlderInstallation(dir.file("old"));
    // The file open last is another one: its settings are not the migration's business.
    core::openFile().CurrentFileNumber = 2;
    testing_support::writeFile(dir.file("SOUZO/0002/SO_SET01.MDB"), "settings of file 2");
    auto& list = ui.load<SO_FILE>();
    list.Show();
    list.vaSpread1.setActiveCell(1, 6);
    runWindow(list, "ID_旧システム移行ツール", [&](KAN_BAKREST& w) {
        EXPECT_EQ(w.caption(), "移行ツール");
        EXPECT_EQ(w.lblRow[2].caption(), "6");
        w.ImTxtPath.setText(dir.file("old"));
        ASSERT_EQ(w.Combo1[1].ListCount(), 3);
        EXPECT_EQ(w.Combo1[1].List(0), "（ファイルを選択してください）");
        EXPECT_EQ(w.Combo1[1].List(1), "0002 旧の評価書［平成30年］");
        EXPECT_EQ(w.Combo1[1].List(2), "0004 年なし");
        w.Combo1[1].choose(1);
        w.KanDataCheck[0].setValue(1);
        w.KanMstCheck[0].setValue(1);
        ui.answerMsgBox("旧 2行目のデーターを、6行目にデーターを移行しても良いですか？", forms::vbOK);
        ui.onModal("FrmSet01MakeMsg", [](forms::Form& f) { static_cast<FrmSet01MakeMsg&>(f).cmdOK.click(); });
        ui.answerMsgBox("移行処理は終了しました。", forms::vbOK);
        w.Command1[6].click();
        EXPECT_TRUE(w.isLoaded());
        w.Command1[7].click();
    });
    EXPECT_TRUE(ui.pending().empty());
    // The Jet databases became store databases in their new places.
    auto title = dao::Database::open(dir.file("SOUZO/0006/SO_01.MDB"));
    auto rs = title.openRecordset("SELECT タイトル FROM 主テーブル");
    EXPECT_EQ(rs["タイトル"].toText(), "旧の評価書");
    auto master = dao::Database::open(dir.file("MST/MST_003_13.MDB"));
    EXPECT_EQ(master.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toDouble(), 2);
    EXPECT_EQ(list.vaSpread1.GetText(1, 6), "旧の評価書");
    EXPECT_EQ(list.vaSpread1.GetText(2, 6), "平成30年");
    // The settings of the migrated file start afresh there; no other file's settings are touched.
    EXPECT_TRUE(fs::exists(dir.file("SOUZO/0006/SO_SET01.MDB")));
    EXPECT_EQ(testing_support::readFile(dir.file("SOUZO/0002/SO_SET01.MDB")), "settings of file 2");
    EXPECT_EQ(KELMAR::ReadKelmarIni("旧ｼｽﾃﾑﾊﾟｽ", "ImTxtPath"), dir.file("old"));
}

// The migration's refusals change nothing.
TEST_F(BackupRestoreTest, MigrationRefusalsChangeNothing) {
    makeOlderInstallation(dir.file("old"));
    makeFile(3);
    struct Case {
        const char* what;
        int row;
        int entry;
        bool sentences;
        const char* message;
    };
    const Case cases[] = {
        {"first entry chosen", 6, 0, false, "読込元が指定されていないか、正しくありません。"},
        {"row holds a file", 3, 1, false, "復元先には既にデータが入っています。"},
        {"missing master source", 6, 1, true, "読込元が指定されていないか、正しくありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KAN_BAKREST w;
        w.setFileList(c.row, nullptr);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtPath.setText(dir.file("old"));
            w.Combo1[1].choose(c.entry);
            w.KanDataCheck[0].setValue(1);
            w.KanMstCheck[0].setValue(1);
            w.KanMstCheck[1].setValue(c.sentences ? 1 : 0);
            ui.answerMsgBox(c.message, forms::vbOK);
            w.Command1[6].click();
            w.Command1[7].click();
        });
        w.Disp("移行ツール", "SO_FILE");
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/0006/SO_01.MDB")));
        EXPECT_FALSE(fs::exists(dir.file("MST/MST_003_13.MDB")));
    }
}

// A restore whose program is killed part-way: the next start undoes it while the row's folder is
// untouched (the folder it made for the row goes again, the dead program's lock with it) and
// finishes it once the folder was touched, with a message; the row can be restored again.
TEST_F(BackupRestoreTest, ARestoreKilledPartWayIsUndoneOrFinishedByTheNextStart) {
    backedUpFileThree().Unload();
    const auto whole = tablesOf(dir.file("SOUZO/0003"));
    auto restoreRowFive = [&](const std::string& killAt, int nth) {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.vaSpread1.setActiveCell(1, 5);
        int seen = 0;
        KAN_BAKREST::restoreStep = [&](const std::string& step) {
            if (step == killAt && ++seen == nth) ::kill(::getpid(), SIGKILL);
        };
        runWindow(list, "ID_復元", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
            ui.answerMsgBox("復元しました！", forms::vbOK);
            w.Command1[2].click();
        });
        KAN_BAKREST::restoreStep = nullptr;
    };
    struct Point {
        const char* step;
        int nth;
        bool finished;  // the next start finishes it (else undoes it)
    } points[] = {{"staging", 1, false}, {"locked", 1, false}, {"moved", 1, false},
                  {"moved", 2, false},   {"replacing", 1, false}, {"listing", 1, true}};
    for (const Point& p : points) {
        SCOPED_TRACE(std::string(p.step) + " " + std::to_string(p.nth));
        fs::remove_all(dir.file("SOUZO/0005"));
        fs::remove_all(dir.file("SOUZO/restnew"));
        {
            auto db = dao::Database::open(SOU_SOUZO::FileListPath());
            db.execute("DELETE FROM ファイル選択 WHERE 行番号 = 5");
        }
        ASSERT_TRUE(testing_support::RunChild([&] { restoreRowFive(p.step, p.nth); }).killed);
        // Its journal first, then the row's folder and its lock.
        if (std::string(p.step) != "staging")
            ASSERT_TRUE(fs::exists(dir.file("SOUZO/0005/.merovin-lock"))) << "the dead program's lock stays behind";
        // The next start: the journal was there before the folder or its lock.
        ui.answerMsgBox(p.finished ? "完了させました。" : "取り消しました。", forms::vbOK);
        EXPECT_TRUE(KAN_BAKREST_RecoverInterruptedRestore());
        if (p.finished) {
            EXPECT_EQ(tablesOf(dir.file("SOUZO/0005")), whole);
            const auto row = SOU_SOUZO::ReadFileListRow(5);
            ASSERT_TRUE(row) << "the file list's row is put right";
            EXPECT_EQ(row->title, "三番の評価書");
        } else {
            EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005"))) << "the folder the restore made for the row goes again";
            EXPECT_FALSE(SOU_SOUZO::ReadFileListRow(5));
            // The row is not refused as holding data: it restores.
            auto& list = ui.load<SO_FILE>();
            list.Show();
            list.vaSpread1.setActiveCell(1, 5);
            runWindow(list, "ID_復元", [&](KAN_BAKREST& w) {
                w.ImTxtDrive[1].setText(dir.file("usb"));
                ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
                ui.answerMsgBox("復元しました！", forms::vbOK);
                w.Command1[2].click();
            });
            EXPECT_EQ(tablesOf(dir.file("SOUZO/0005")), whole);
            list.Unload();
        }
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005/.merovin-lock")));
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/restnew")));
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/restbak")) && fs::is_empty(dir.file("SOUZO/restbak")))
            << "a restore into an empty row kept nothing: no empty safety folder";
        EXPECT_TRUE(ui.pending().empty());
    }
}

// A restore killed at any of its writes: once the next start has been (as a start runs, nothing
// cleared by hand), the row's folder holds the whole set and nothing else, or is gone as it was
// before the restore made it; no work file and no staged set stay.
TEST_F(BackupRestoreTest, ARestoreKilledAtAnyWriteLeavesTheRowRestoredWholeOrEmpty) {
    backedUpFileThree().Unload();
    const auto whole = tablesOf(dir.file("SOUZO/0003"));
    auto restoreRowFive = [&] {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        restoreIntoRow5(list);
    };
    auto clearRow = [&] {
        fs::remove_all(dir.file("SOUZO/0005"));
        fs::remove_all(dir.file("SOUZO/restnew"));
        auto db = dao::Database::open(SOU_SOUZO::FileListPath());
        db.execute("DELETE FROM ファイル選択 WHERE 行番号 = 5");
    };
    clearRow();
    const long long writes = testing_support::RunChild(restoreRowFive).writes;
    ASSERT_GT(writes, 5);
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        clearRow();
        ASSERT_TRUE(testing_support::RunChild(restoreRowFive, at).killed);
        // The next start, as the program's start runs it.
        {
            auto boxes = testing_support::RuleBoxes::install({});
            shell::recoverNotedReplacements();
            KELMAR::RemoveStaleTemporaries();
            KAN_BAKREST_RecoverInterruptedRestore();
            boxes->uninstall();
        }
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir.file("SOUZO/0005"), ec)) names.push_back(e.path().filename().string());
        for (const auto& n : names) EXPECT_NE(n.rfind(".~", 0), 0u) << "a work file: " << n;
        if (fs::exists(dir.file("SOUZO/0005"))) {
            EXPECT_EQ(tablesOf(dir.file("SOUZO/0005")), whole);
            EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005/.merovin-lock"))) << "the dead program's lock in a row of the set";
        }
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/restnew")));
        for (const auto& e : fs::directory_iterator(dir.file("SOUZO")))
            EXPECT_EQ(e.path().filename().string().find("restnew"), std::string::npos) << e.path();
    }
}

// A set that does not fit on the disk: the restore says so and the row's folder and the file list
// stay as they were.
TEST_F(BackupRestoreTest, ARestoreOnAFullDiskLeavesTheRowAsItWas) {
    auto& list = backedUpFileThree();
    const auto before = tablesOf(dir.file("SOUZO/0003"));
    const std::string piece = testing_support::readFile(dir.file("usb/Merovin_Bk.000"));
    {
        // No room for the databases the set holds (the one piece is read where it lies).
        testing_support::DiskFull limit(2048);
        KAN_BAKREST w;
        w.setFileList(3, &list.vaSpread1);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
            ui.answerMsgBox("バックアップファイルを展開できません。\r\nディスクの空き容量が不足しています。", forms::vbOK);
            ui.answerMsgBox("復元に失敗しました。", forms::vbOK);
            w.Command1[2].click();
            EXPECT_TRUE(w.isLoaded());
            w.Command1[3].click();
        });
        w.Disp("復 元", "SO_FILE");
    }
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(tablesOf(dir.file("SOUZO/0003")), before);
    EXPECT_EQ(testing_support::readFile(dir.file("usb/Merovin_Bk.000")), piece);
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/restnew")));
}

namespace {

// Every entry of a folder with what it is: a file's size and a digest of its bytes, "<folder>",
// "<link>" or "<other>". A list's identity, which no two sets share, is left out.
std::map<std::string, std::string> entriesOf(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (e.is_symlink()) out[n] = "<link>";
        else if (e.is_directory()) out[n] = "<folder>";
        else if (e.is_regular_file()) {
            std::string bytes = testing_support::readFile(e.path());
            if (const auto at = bytes.find("SetIdentity = "); at != std::string::npos && e.path().extension() == ".LST")
                bytes.erase(at, bytes.find('\n', at) + 1 - at);
            out[n] = std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
        } else out[n] = "<other>";
    }
    return out;
}

// The entries a user sees: no work folder, no name moved aside.
std::map<std::string, std::string> visibleEntries(std::map<std::string, std::string> entries) {
    std::erase_if(entries, [](const auto& e) { return e.first.rfind(".~", 0) == 0; });
    return entries;
}

// Files that do not compress: a backup of them is as large as they are, in pieces of several blocks.
void writeNoise(const std::string& path, std::size_t bytes, unsigned seed) {
    std::string s(bytes, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    testing_support::writeFile(path, s);
}

class BackupOverAnOldSetTest : public BackupRestoreTest {
protected:
    void SetUp() override {
        BackupRestoreTest::SetUp();
        makeFile(3);
        // Photos of the file: the set runs to three blocks of its copy.
        writeNoise(dir.file("SOUZO/0003/photo.jpg"), 2'600'000, 3);
        // The good set of yesterday in the target, and the file changed since.
        backUp(dir.file("usb"), {{"バックアップしました。", forms::vbOK}});
        oldSet = entriesOf(dir.file("usb"));
        fs::copy(dir.file("usb"), dir.file("old"));
        makeRegistry(dir.file("SOUZO/0003/SO_05.MDB"), 7);
        writeNoise(dir.file("SOUZO/0003/photo.jpg"), 2'600'000, 4);
    }

    // The backup of row 3 into `target` from its window: `answers` for its messages in order;
    // `during` runs at each moment the run lets the window's events through. The window is closed
    // after the run when it stayed open; `status` receives the status line after the run.
    void backUp(const std::string& target, std::vector<std::pair<std::string, int>> answers,
                std::function<void(KAN_BAKREST&)> during = {}, std::string* status = nullptr, bool* stayed = nullptr) {
        KAN_BAKREST w;
        w.setFileList(3, nullptr);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[0].setText(target);
            for (const auto& [prompt, answer] : answers) ui.answerMsgBox(prompt, answer);
            if (during) ui.onEvents = [&] { during(w); };
            w.Command1[0].click();
            ui.onEvents = nullptr;
            if (status) *status = w.lblMsg.caption();
            if (stayed) *stayed = w.isLoaded();
            if (w.isLoaded()) w.Command1[1].click();
        });
        w.Disp("バックアップ", "SO_FILE");
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    }

    // The set a whole run writes of the file as it is now (into a folder of its own).
    std::map<std::string, std::string> newSet() {
        fs::create_directories(dir.file("reference"));
        backUp(dir.file("reference"), {{"バックアップしました。", forms::vbOK}});
        return entriesOf(dir.file("reference"));
    }

    std::map<std::string, std::string> oldSet;
};

}  // namespace

// The data-set backup writes over yesterday's set in the target only once the new set stands there
// whole and read back: a full disk in the data folder, a target that turns read-only as the copy
// starts or half-way, leave the old set as it was, say why in the last message, and clear the
// status line; the window stays open for another try. (No set goes to the trash before it is
// replaced, and no work file stays once the target can be written again.)
TEST_F(BackupOverAnOldSetTest, AFailureAtAnyWriteLeavesTheOldSetWholeAndSaysWhy) {
    ASSERT_EQ(oldSet.size(), 2u);
    struct Case {
        const char* what;
        std::function<void(std::optional<testing_support::ReadOnlyFolder>&, KAN_BAKREST&, int&)> during;
        rlim_t diskFull;  // 0: none
        const char* cause;
    };
    auto readOnlyAt = [](const char* statusPart, int nth) {
        return [=](std::optional<testing_support::ReadOnlyFolder>& ro, KAN_BAKREST& w, int& seen) {
            if (!ro && w.lblMsg.caption().find(statusPart) != std::string::npos && ++seen == nth) ro.emplace(w.ImTxtDrive[0].text());
        };
    };
    const std::vector<Case> cases = {
        {"a full disk where the archive is made", {}, 64 * 1024, "ディスクの空き容量が不足しています。"},
        {"a target read-only as the copy starts", readOnlyAt("ｺﾋﾟｰしています", 1), 0, "書き込みが禁止されています。"},
        {"a target read-only half-way through the copy", readOnlyAt("ｺﾋﾟｰしています", 3), 0, "書き込みが禁止されています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testing_support::ReadOnlyFolder> readOnly;
        int seen = 0;
        std::string status = "not read";
        bool stayed = false;
        {
            std::optional<testing_support::DiskFull> full;
            if (c.diskFull) full.emplace(c.diskFull);
            backUp(dir.file("usb"), {{"バックアップに失敗しました。", forms::vbOK}},
                   c.during ? std::function<void(KAN_BAKREST&)>([&](KAN_BAKREST& w) { c.during(readOnly, w, seen); })
                            : std::function<void(KAN_BAKREST&)>(),
                   &status, &stayed);
        }
        if (c.during) ASSERT_TRUE(readOnly && readOnly->effective()) << "the target turned read-only during the run";
        readOnly.reset();
        const std::string last = ui.lastMessage();
        EXPECT_NE(last.find(c.cause), std::string::npos) << last;
        EXPECT_NE(last.find("元のまま"), std::string::npos) << last;
        EXPECT_EQ(status, "") << "the status line no longer says it copies";
        EXPECT_TRUE(stayed) << "a failure leaves the window open";
        // The old set as it was; a work file the read-only target kept is the next run's to clear.
        EXPECT_EQ(visibleEntries(entriesOf(dir.file("usb"))), oldSet);
    }
    // Once the target can be written, the backup replaces the old set and leaves no work file.
    const auto expected = newSet();
    backUp(dir.file("usb"), {{"バックアップしました。", forms::vbOK}});
    EXPECT_EQ(entriesOf(dir.file("usb")), expected);
    EXPECT_NE(expected, oldSet);
    EXPECT_TRUE(!fs::exists(dir.file("share/Trash/files")) || fs::is_empty(dir.file("share/Trash/files")))
        << "the old set was replaced, not put in the trash beside the new one";
}

// A target disk that fills up in the middle of the copy (it claimed room enough when asked): at any
// size the old set stays whole and the message says the disk is full; with room for the new set
// beside the old one the backup goes through.
TEST_F(BackupOverAnOldSetTest, ADiskThatFillsDuringTheCopyLeavesTheOldSetWhole) {
    static const std::uint64_t kPlenty = 1ull << 40;
    const auto previous = shell::setFreeBytesHook([](const std::string&) -> std::optional<std::uint64_t> { return kPlenty; });
    const auto expected = newSet();
    const std::uint64_t setBytes = fs::file_size(dir.file("reference/Merovin_Bk.000"));
    auto pagesOf = [](std::uint64_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    const std::uint64_t old = pagesOf(fs::file_size(dir.file("old/Merovin_Bk.000"))) + 4096;
    struct Size {
        const char* what;
        std::uint64_t bytes;
        bool fits;
    };
    const Size sizes[] = {
        {"the old set alone", old, false},
        {"half the new piece beside it", old + pagesOf(setBytes / 2), false},
        {"the new piece but not its list", old + pagesOf(setBytes), false},
        {"the new set beside the old one but not the journal of its taking their names", old + pagesOf(setBytes) + 4096, false},
        {"the new set and that journal beside the old one", old + pagesOf(setBytes) + 2 * 4096, true},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        testing_support::SmallDisk stick(dir.file("stick"), size.bytes);
        if (!stick.ok()) {
            shell::setFreeBytesHook(previous);
            GTEST_SKIP() << "a small disk of its own needs root (tmpfs)";
        }
        for (const auto& name : {"Merovin_Bk.000", "Merovin_Bk.LST"}) fs::copy_file(dir.file("old/") + name, dir.file("stick/") + name);
        backUp(dir.file("stick"), {{size.fits ? "バックアップしました。" : "バックアップに失敗しました。", forms::vbOK}});
        if (size.fits) {
            EXPECT_EQ(entriesOf(dir.file("stick")), expected);
        } else {
            EXPECT_NE(ui.lastMessage().find("ディスクの空き容量が不足しています。"), std::string::npos) << ui.lastMessage();
            EXPECT_EQ(entriesOf(dir.file("stick")), oldSet);
        }
    }
    shell::setFreeBytesHook(previous);
}

// A backup killed (kill -9) at any of its writes leaves in the target, once the next start has
// been, the old set or the new one, whole, and no work file; the start says what it finished or
// undid of it (it used to finish a set in silence); the next run leaves the new set.
TEST_F(BackupOverAnOldSetTest, AKillAtAnyWriteLeavesTheOldSetOrTheNewOneWhole) {
    shell::setOwnFolder(dir.str());
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    const auto expected = newSet();
    auto run = [&] { backUp(dir.file("usb"), {{"バックアップしました。", forms::vbOK}}); };
    const auto usb = dir.file("usb");
    auto putOldSetBack = [&] {
        fs::remove_all(usb);
        fs::copy(dir.file("old"), usb);
    };
    const long long writes = testing_support::RunChild(run).writes;
    ASSERT_GE(writes, 5) << "the archive, three blocks, the list, and the two names taken";
    putOldSetBack();
    int told = 0;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        putOldSetBack();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        bool journaled = false;
        for (const auto& e : fs::directory_iterator(usb))
            journaled = journaled || (e.path().filename().string().rfind(".~filework", 0) == 0 && fs::exists(e.path() / "JOURNAL"));
        // The next start.
        auto boxes = testing_support::RuleBoxes::install({});
        MduMAStartup::RecoverInterruptedWork(false);
        boxes->uninstall();
        const auto now = entriesOf(usb);
        EXPECT_TRUE(now == oldSet || now == expected) << "the old set or the new one, whole, and no work file";
        const std::string said = boxes->prompts.empty() ? std::string() : boxes->prompts.back();
        if (journaled) {
            EXPECT_NE(said.find("バックアップ（Merovin_Bk）"), std::string::npos) << "finished or undone in silence";
            ++told;
        }
        if (said.find("最後まで済ませました") != std::string::npos) EXPECT_EQ(now, expected) << said;
        if (said.find("取り消しました") != std::string::npos) EXPECT_EQ(now, oldSet) << said;
        // The next run.
        ui.clearMessages();
        run();
        EXPECT_EQ(entriesOf(usb), expected);
    }
    EXPECT_GT(told, 0);
}

// Yesterday's set cut into two pieces (.000, .001 and a list saying 2 that names both), in `folder`.
void layOldSetOfTwoPieces(const std::string& whole, const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    testing_support::writeFile(folder + "/Merovin_Bk.000", whole.substr(0, whole.size() / 2));
    testing_support::writeFile(folder + "/Merovin_Bk.001", whole.substr(whole.size() / 2));
    core::writeBackupListFile(folder + "/Merovin_Bk.LST", "相続税バックアップファイル", 2);
}

// The backup over a set of two pieces replaces it as a whole. A failure at any step of the
// replacement in turn (the target refusing it as a read-only disk would) leaves the old set byte for
// byte and says that the target is as it was; past the point where the new set stands, the new set
// is there and the run says it was saved. A kill at any write leaves, once the next start has been,
// the old set or the new one whole and no work file; never the new piece beside the old list.
TEST_F(BackupOverAnOldSetTest, AnOldSetOfTwoPiecesIsReplacedWholeOrNotAtAll) {
    const auto expected = newSet();
    const std::string usb = dir.file("usb");
    layOldSetOfTwoPieces(testing_support::readFile(dir.file("old/Merovin_Bk.000")), dir.file("old2"));
    const auto old2 = entriesOf(dir.file("old2"));
    ASSERT_EQ(old2.size(), 3u);
    auto putOldSetBack = [&] {
        fs::remove_all(usb);
        fs::copy(dir.file("old2"), usb);
    };
    int count = 0;
    struct NoFailure {
        ~NoFailure() { shell::faults::setStepFailure(nullptr); }
    } noFailure;
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count, 0; });
    putOldSetBack();
    backUp(usb, {{"バックアップしました。", forms::vbOK}});
    EXPECT_EQ(entriesOf(usb), expected);
    const int steps = count;
    ASSERT_GE(steps, 8) << "the piece's blocks, flushes and reading back, the list, the names taken, the old piece let go";
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("the target refuses step " + std::to_string(n));
        putOldSetBack();
        count = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count == n ? EROFS : 0; });
        ui.clearMessages();
        backUp(usb, {{"バックアップ", forms::vbOK}});
        shell::faults::setStepFailure(nullptr);
        const std::string last = ui.lastMessage();
        if (last.find("バックアップしました。") == 0) {
            EXPECT_EQ(visibleEntries(entriesOf(usb)), expected);
        } else {
            EXPECT_NE(last.find("書き込みが禁止されています。"), std::string::npos) << last;
            EXPECT_NE(last.find("バックアップ先のファイルは元のままです。"), std::string::npos) << last;
            EXPECT_EQ(entriesOf(usb), old2) << "the old set byte for byte, no work file";
        }
    }

    shell::setOwnFolder(dir.str());
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    auto run = [&] { backUp(usb, {{"バックアップしました。", forms::vbOK}}); };
    putOldSetBack();
    const long long writes = testing_support::RunChild(run).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        putOldSetBack();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        shell::recoverNotedReplacements();
        const auto now = entriesOf(usb);
        EXPECT_TRUE(now == old2 || now == expected) << "the old set or the new one, whole: " << ::testing::PrintToString(now);
    }
}

// A restore takes a set only when every piece is the one its list names. The whole new archive of a
// backup cut short, beside the old set's second piece and its list saying 2, is refused at the first
// disk, naming the piece, and the row stays empty; a list of an older program, which names no piece,
// is said to be one that cannot vouch for its set, and the restore goes on only when the user takes it.
TEST_F(BackupRestoreTest, ARestoreTakesASetOnlyWhenItsListVouchesForEveryPiece) {
    auto& list = backedUpFileThree();
    const std::string whole = testing_support::readFile(dir.file("usb/Merovin_Bk.000"));
    layOldSetOfTwoPieces(whole, dir.file("mixture"));
    testing_support::writeFile(dir.file("mixture/Merovin_Bk.000"), whole);
    fs::create_directories(dir.file("older"));
    testing_support::writeFile(dir.file("older/Merovin_Bk.000"), whole);
    testing_support::writeFile(dir.file("older/Merovin_Bk.LST"),
                               text::toCp932("AppTitle = x\r\nAppVersion = 1.0.0\r\nFileType = 相続税バックアップファイル\r\nBackUpDiskCount = 1\r\n"));
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::pair<std::string, int>> answers;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"the new piece beside the old set's list", "mixture",
         {{"1枚目のディスクをセットして", forms::vbOK},
          {"エラー番号75が発生しました。\r\n\r\nエラー内容：バックアップファイルが、一覧ファイルに記録されたこのバックアップのものではありません（大きさが違います）。\r\n[" +
               dir.file("mixture/Merovin_Bk.000") + "]",
           forms::vbCancel},
          {"復元に失敗しました。\r\n復元先は元のままです。", forms::vbOK}},
         false},
        {"an older program's list, not taken", "older",
         {{"各バックアップファイルの大きさと内容の記録がありません", forms::vbCancel}, {"復元に失敗しました。\r\n復元先は元のままです。", forms::vbOK}},
         false},
        {"an older program's list, taken", "older",
         {{"各バックアップファイルの大きさと内容の記録がありません", forms::vbOK}, {"1枚目のディスクをセットして", forms::vbOK}, {"復元しました！", forms::vbOK}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::OutsideFiles source(dir.file(c.source), {});
        list.vaSpread1.setActiveCell(1, 5);
        runWindow(list, "ID_復元", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[1].setText(dir.file(c.source));
            for (const auto& a : c.answers) ui.answerMsgBox(a.first, a.second);
            w.Command1[2].click();
        });
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(source.changes(), "") << "a source is read, never written";
        EXPECT_EQ(fs::exists(dir.file("SOUZO/0005/SO_02.MDB")), c.restored);
        if (!c.restored) EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005"))) << "no empty folder in the row";
        ui.clearMessages();
    }
}

// キャンセル or the close box while a backup runs (packing, or copying to the target) ask whether to
// stop: いいえ goes on to the end, はい stops it with the old set as it was, says so, and closes.
TEST_F(BackupOverAnOldSetTest, CancelOrTheCloseBoxStopsARunningBackupWithTheOldSetLeft) {
    struct Case {
        const char* what;
        const char* at;  // the status line of the moment
        bool closeBox;
        int answer;
    };
    const Case cases[] = {
        {"キャンセル while it packs, はい", "準備中", false, forms::vbYes},
        {"the close box while it packs, はい", "準備中", true, forms::vbYes},
        {"キャンセル while it copies, はい", "ｺﾋﾟｰしています", false, forms::vbYes},
        {"the close box while it copies, はい", "ｺﾋﾟｰしています", true, forms::vbYes},
        {"the close box while it copies, いいえ", "ｺﾋﾟｰしています", true, forms::vbNo},
    };
    const auto expected = newSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.file("usb"));
        fs::copy(dir.file("old"), dir.file("usb"));
        bool asked = false, stayed = true;
        const bool stop = c.answer == forms::vbYes;
        backUp(dir.file("usb"),
               {{"処理を中止します。よろしいですか？", c.answer}, {stop ? "処理を中止しました。" : "バックアップしました。", forms::vbOK}},
               [&](KAN_BAKREST& w) {
                   if (asked || w.lblMsg.caption().find(c.at) == std::string::npos) return;
                   asked = true;
                   if (c.closeBox) w.close();
                   else w.Command1[1].click();
               },
               nullptr, &stayed);
        EXPECT_TRUE(asked);
        EXPECT_FALSE(stayed) << "the window closes after the run, as it was asked to";
        if (stop) {
            EXPECT_NE(ui.lastMessage().find("バックアップ先のファイルは元のままです。"), std::string::npos) << ui.lastMessage();
            EXPECT_EQ(entriesOf(dir.file("usb")), oldSet);
        } else {
            EXPECT_EQ(entriesOf(dir.file("usb")), expected);
        }
    }
}

// What stands at the set's names and is no backup set of the program (a folder of the user's with
// its files, a named pipe, a link to a file elsewhere, a list that is no descriptor) is named, left
// as it is, and nothing is written; the rest of the target is untouched too.
TEST_F(BackupOverAnOldSetTest, WhatStandsAtTheSetsNamesIsNamedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        const char* named;  // the entry the message names
        const char* why;
    };
    const std::string outside = dir.file("elsewhere.txt");
    testing_support::writeFile(outside, "the user's own file");
    const std::vector<Case> cases = {
        {"a folder of the user's", [](const std::string& t) {
             fs::create_directories(t + "/Merovin_Bk.000/photos");
             testing_support::writeFile(t + "/Merovin_Bk.000/photos/a.jpg", "photo");
         }, "Merovin_Bk.000", "フォルダです"},
        {"a named pipe", [](const std::string& t) { ::mkfifo((t + "/Merovin_Bk.LST").c_str(), 0644); }, "Merovin_Bk.LST", "名前付きパイプです"},
        {"a link to a file elsewhere", [&](const std::string& t) { fs::create_symlink(outside, t + "/merovin_bk.000"); }, "merovin_bk.000", "リンク"},
        {"a list that is no descriptor", [](const std::string& t) { testing_support::writeFile(t + "/Merovin_Bk.LST", "my notes"); },
         "Merovin_Bk.LST", "バックアップの一覧ファイルではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir.file("target");
        fs::remove_all(target);
        fs::create_directories(target);
        testing_support::writeFile(target + "/Merovin_Bk.txt", "the user's note of the same name");
        c.plant(target);
        const testing_support::OutsideFiles before(target, {});
        backUp(target, {{"このプログラムのバックアップではないものが同じ名前であるため", forms::vbOK}});
        const std::string last = ui.lastMessage();
        EXPECT_NE(last.find(target + "/" + c.named + "（"), std::string::npos) << last;
        EXPECT_NE(last.find(c.why), std::string::npos) << last;
        EXPECT_NE(last.find("そのままにしました。"), std::string::npos) << last;
        EXPECT_EQ(before.changes(), "");
        EXPECT_EQ(testing_support::readFile(outside), "the user's own file");
    }
}

// A restore from a folder that lost its piece (a backup cut short by the older program left the list
// alone) or holds a truncated one says what it is, and leaves no folder in the row it was for.
TEST_F(BackupRestoreTest, ARestoreOfASetWithoutItsPieceOrWithATruncatedOneSaysWhyAndMakesNoFolder) {
    auto& list = backedUpFileThree();
    const std::string piece = testing_support::readFile(dir.file("usb/Merovin_Bk.000"));
    struct Case {
        const char* what;
        int row;
        std::function<void()> spoil;
        std::vector<std::pair<std::string, int>> answers;
    };
    const std::vector<Case> cases = {
        {"the list without its piece", 5, [&] { fs::remove(dir.file("usb/Merovin_Bk.000")); },
         {{"1枚目のディスクをセットして", forms::vbOK},
          {"エラー番号53が発生しました。\r\n\r\nエラー内容：バックアップファイルが見つかりません。\r\n[" + dir.file("usb/Merovin_Bk.000") + "]",
           forms::vbCancel},
          {"復元に失敗しました。\r\n復元先は元のままです。", forms::vbOK}}},
        {"a truncated piece", 4, [&] { testing_support::writeFile(dir.file("usb/Merovin_Bk.000"), piece.substr(0, piece.size() / 3)); },
         {{"1枚目のディスクをセットして", forms::vbOK},
          {"エラー番号75が発生しました。\r\n\r\nエラー内容：バックアップファイルが、一覧ファイルに記録されたこのバックアップのものではありません（大きさが違います）。\r\n[" +
               dir.file("usb/Merovin_Bk.000") + "]",
           forms::vbCancel},
          {"復元に失敗しました。\r\n復元先は元のままです。", forms::vbOK}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::writeFile(dir.file("usb/Merovin_Bk.000"), piece);
        c.spoil();
        list.vaSpread1.setActiveCell(1, c.row);
        runWindow(list, "ID_復元", [&](KAN_BAKREST& w) {
            w.ImTxtDrive[1].setText(dir.file("usb"));
            for (const auto& a : c.answers) ui.answerMsgBox(a.first, a.second);
            w.Command1[2].click();
            EXPECT_TRUE(w.isLoaded());
        });
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        for (const auto& m : ui.messages())
            EXPECT_EQ(m.prompt.find("が発生しました。 継続しますか？"), std::string::npos) << "never the bare number: " << m.prompt;
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/000" + std::to_string(c.row)))) << "no empty folder in the row";
        EXPECT_FALSE(SOU_SOUZO::ReadFileListRow(c.row));
        ui.clearMessages();
    }
}

// The all-masters backup saves each set as the one-set backup does and names every set it could not
// save with why (here a folder of the user's under one set's piece, left as it is); the others are
// saved, and nothing says "バックアップしました。" alone.
TEST_F(BackupRestoreTest, TheAllMastersBackupNamesEachSetItCouldNotSave) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    makeRegistry(dir.file("MST_KAN/MST_002.MDB"), 4);
    for (const char* folder : {"SOUZO/KIHON", "BUN", "CODE"}) fs::remove_all(dir.file(folder));
    fs::create_directories(dir.file("usb/Merovin_Mst_Bk.000"));
    testing_support::writeFile(dir.file("usb/Merovin_Mst_Bk.000/mine.txt"), "mine");
    backUpAndClose("ALL", "2件中 1件のマスタをバックアップしました。");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    const std::string last = ui.lastMessage();
    EXPECT_NE(last.find("[Merovin_Mst_Bk]"), std::string::npos) << last;
    EXPECT_NE(last.find(dir.file("usb/Merovin_Mst_Bk.000") + "（フォルダです）"), std::string::npos) << last;
    EXPECT_EQ(testing_support::readFile(dir.file("usb/Merovin_Mst_Bk.000/mine.txt")), "mine");
    EXPECT_FALSE(fs::exists(dir.file("usb/Merovin_Mst_Bk.LST")));
    EXPECT_EQ(core::readBackupDiskCount(dir.file("usb/Merovin_MSTKAN_Bk.LST")), 1);
}

// The base data lie in SOUZO/Kihon as the program installs them: the all-masters backup and the
// base-data backup and restore find that folder whatever the letter case of its name (they once
// looked for "KIHON", never backed it up and said a program holding the folder was in the way),
// and a master folder with no file in it is nothing to back up: no message in the middle of the
// run, the closing message names it, and the set of that name at the target stays as it was.
TEST_F(BackupRestoreTest, TheBaseDataAreBackedUpFromTheirFolderAndAnEmptyFolderIsNothingToBackUp) {
    fs::remove_all(dir.file("SOUZO/KIHON"));
    fs::create_directories(dir.file("SOUZO/Kihon"));
    makeRegistry(dir.file("SOUZO/Kihon/HIJUN.MDB"), 6);
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    makeRegistry(dir.file("MST_KAN/MST_002.MDB"), 4);
    makeRegistry(dir.file("BUN/BUN_001.MDB"), 5);
    testing_support::writeFile(dir.file("CODE/code.txt"), "code");
    const auto kihon = tablesOf(dir.file("SOUZO/Kihon"));
    // The data folders' files by name, bytes and time (their folders' times change with the run's lock).
    auto dataFiles = [&] {
        testing_support::FolderState files;
        for (const char* folder : {"SOUZO", "MST", "MST_KAN", "BUN", "CODE"})
            for (const auto& [name, state] : testing_support::folderState(dir.path() / folder))
                if (!state.folder) files[std::string(folder) + "/" + name] = state;
        return files;
    };
    auto backUpAll = [&](const std::string& said) {
        ui.clearMessages();
        backUpMasters();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        ASSERT_EQ(ui.messages().size(), 1u) << ui.lastMessage();
        EXPECT_EQ(ui.lastMessage(), said);
    };
    {
        SCOPED_TRACE("every folder with its files");
        const auto filesBefore = dataFiles();
        backUpAll("バックアップしました。");
        for (const char* n : {"Merovin_khn_Bk", "Merovin_Mst_Bk", "Merovin_MSTKAN_Bk", "Merovin_Bun_Bk", "Merovin_CODE_Bk"})
            EXPECT_EQ(core::readBackupDiskCount(dir.file(std::string("usb/") + n + ".LST")), 1) << n;
        EXPECT_EQ(testing_support::folderChanges(filesBefore, dataFiles()), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(dir.file("SOUZO/KIHON")));
    }
    {
        SCOPED_TRACE("BUN emptied: its set at the target stays");
        fs::remove(dir.file("BUN/BUN_001.MDB"));
        const testing_support::OutsideFiles earlier(dir.path() / "usb", {"Merovin_khn_Bk.LST", "Merovin_khn_Bk.000", "Merovin_Mst_Bk.LST",
                                                                        "Merovin_Mst_Bk.000", "Merovin_MSTKAN_Bk.LST", "Merovin_MSTKAN_Bk.000",
                                                                        "Merovin_CODE_Bk.LST", "Merovin_CODE_Bk.000"});
        const auto filesBefore = dataFiles();
        backUpAll("バックアップしました。\r\n\r\n次のマスタはフォルダにバックアップするデータがないため、バックアップしていません。\r\n[Merovin_Bun_Bk]");
        EXPECT_EQ(earlier.changes(), "");
        EXPECT_EQ(testing_support::folderChanges(filesBefore, dataFiles()), std::vector<std::string>{});
    }

    // The base data's own set comes back into the same folder, by the single restore.
    makeRegistry(dir.file("SOUZO/Kihon/EXTRA.MDB"), 1);
    ui.clearMessages();
    restoreMasters("KIHON");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(tablesOf(dir.file("SOUZO/Kihon")), kihon);
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/KIHON")));
}

// The base data as a start installs them are the program's record of their version alone in
// SOUZO/Kihon (this version ships no base comparison table), which is nothing to keep: the base-data
// backup says so and the all-masters backup names the set among those it left, and the set at the
// target stays byte for byte (they once packed that record alone as a set and said
// 「1 個のファイルを格納しました」 over it). The base comparison tables the program reads from that
// folder, once the user made them, are backed up with the record and come back whole, every stored field.
TEST_F(BackupRestoreTest, TheBaseDataAreNothingToBackUpUntilTheUserMakesTablesThere) {
    fs::remove_all(dir.file("SOUZO/KIHON"));
    fs::create_directories(dir.file("Kihon/SOUZO/kihon"));
    ASSERT_EQ(MduMAStartup::InstallBaseDataFolder(dir.file("Kihon"), "SOUZO\\kihon", nullptr), -1);
    const fs::path base = dir.path() / "SOUZO/Kihon";
    ASSERT_EQ(testing_support::folderState(base).size(), 1u) << "QvSystem.ini alone";
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);

    // Base comparison tables made there: the set holds them and the record.
    T_sisan::HjnTable t;
    t.key = {"住宅地域", "標準", "街路条件", "幅員"};
    t.resize(2);
    t.titles = {"優る", "普通"};
    t.differentials = {2.5, 0};
    t.setRate(1, 2, -2.5);
    t.setRate(2, 1, 2.5);
    T_sisan::WriteHjnTable((base / T_sisan::kHjnFileName).string(), t);
    const auto tables = tablesOf(base.string());
    const std::string record = testing_support::readFile(base / "QvSystem.ini");
    backUpMasters("KIHON");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_NE(ui.lastMessage().find("2 個のファイルを格納しました。"), std::string::npos) << ui.lastMessage();

    // The tables gone again: only the record is left, and the set at the target stays.
    fs::remove(base / T_sisan::kHjnFileName);
    const testing_support::OutsideFiles target(dir.path() / "usb", {"Merovin_Mst_Bk.LST", "Merovin_Mst_Bk.000"}), folder(base, {});
    ui.clearMessages();
    backUpAndClose("KIHON", "基本マスタのフォルダには、バックアップするデータがありません");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_NE(ui.lastMessage().find(base.string()), std::string::npos) << ui.lastMessage();
    EXPECT_EQ(target.changes(), "");
    EXPECT_EQ(folder.changes(), "");
    ui.clearMessages();
    backUpMasters();
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    const std::string said = ui.lastMessage();
    const auto left = said.find("次のマスタはフォルダにバックアップするデータがないため、バックアップしていません。");
    ASSERT_NE(left, std::string::npos) << said;
    EXPECT_NE(said.find("[Merovin_khn_Bk]", left), std::string::npos) << said;
    EXPECT_EQ(target.changes(), "");
    EXPECT_EQ(core::readBackupDiskCount(dir.file("usb/Merovin_Mst_Bk.LST")), 1);

    // The set comes back whole.
    testing_support::writeFile(base / "QvSystem.ini", "[changed]\r\n");
    restoreMasters("KIHON");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(tablesOf(base.string()), tables);
    EXPECT_EQ(testing_support::readFile(base / "QvSystem.ini"), record);
}

// Every stored row of a master folder and every other file of the user's (the databases are given
// the password whatever a restore came to, which changes their bytes and nothing of what they hold;
// the folder's lock and hidden housekeeping are no masters).
std::map<std::string, std::vector<std::string>> mastersContent(const std::string& folder) {
    auto rows = tablesOf(folder);
    for (const auto& [name, what] : entriesOf(folder))
        if (name.find(".MDB") == std::string::npos && name != "KelmarLock.Ini" && name[0] != '.') rows[name].push_back(what);
    return rows;
}

// The masters backed up into "usb" (a registry of 3 lands), then changed (5 lands, a second
// master, the user's notes) and kept as they are now in "old-MST"; `layOld` lays them again.
void changeMastersAfterTheirBackup(const TempDir& dir) {
    fs::remove(dir.file("MST/MST_001.MDB"));
    makeRegistry(dir.file("MST/MST_001.MDB"), 5);
    makeRegistry(dir.file("MST/MST_002.MDB"), 2);
    testing_support::writeFile(dir.file("MST/notes.txt"), "the user's notes");
    dao::releaseIdleConnections();
    fs::copy(dir.file("MST"), dir.file("old-MST"), fs::copy_options::recursive);
}

void layOldMasters(const TempDir& dir) {
    dao::releaseIdleConnections();
    fs::remove_all(dir.file("MST"));
    fs::remove_all(dir.file("restnew"));
    fs::copy(dir.file("old-MST"), dir.file("MST"), fs::copy_options::recursive);
}

// マスタ復元 from "usb", every box answered OK: the last box's text.
std::string restoreMastersFromUsb(EventUi& ui, const TempDir& dir) {
    auto boxes = testing_support::RuleBoxes::install({});
    KAN_BAKREST w;
    ui.onModal("KAN_BAKREST", [&](forms::Form&) {
        w.ImTxtDrive[1].setText(dir.file("usb"));
        w.Command1[2].click();
        if (w.isLoaded()) w.Command1[3].click();
    });
    w.Disp("復 元", "MST");
    boxes->uninstall();
    dao::releaseIdleConnections();
    return boxes->last();
}

// A restore over the masters replaces their folder's files as one set: refused at any step (the
// folder turning read-only there) it leaves every master file byte for byte and says so; once the
// new set stands, the old files are in the trash and in the safety folder.
TEST_F(BackupRestoreTest, AMasterRestoreRefusedAtAnyStepLeavesTheMastersAsTheyWere) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    backUpMasters("MST");
    changeMastersAfterTheirBackup(dir);
    auto content = mastersContent;
    const auto old = content(dir.file("old-MST"));
    auto layOld = [&] { layOldMasters(dir); };
    auto restore = [&] { return restoreMastersFromUsb(ui, dir); };
    layOld();
    const int steps = testing_support::ReplacementSteps([&] { restore(); });
    ASSERT_GE(steps, 5);
    const auto restored = content(dir.file("MST"));
    ASSERT_NE(restored, old);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layOld();
        std::string last;
        {
            testing_support::RefusedStep refused(n);
            last = restore();
        }
        // An old file the trash refused after the set stood goes there at the next start.
        if (last.find("復元しました！") == 0) shell::recoverReplacements(dir.file("MST"));
        for (const auto& [name, what] : entriesOf(dir.file("MST"))) EXPECT_NE(name.rfind(".~", 0), 0u) << "a work file: " << name;
        if (last.find("復元しました！") == 0) {
            EXPECT_EQ(content(dir.file("MST")), restored);
        } else {
            EXPECT_NE(last.find("復元先は元のままです。"), std::string::npos) << last;
            EXPECT_EQ(content(dir.file("MST")), old);
        }
    }
}

// The safety copies a restore keeps of the files it replaces take the place of the previous
// restore's only once they stand whole and read back: refused at any step of theirs, the previous
// copies are there byte for byte, the masters untouched and the restore refused with words; whole,
// they are the masters as they were, the previous ones in the trash.
TEST_F(BackupRestoreTest, ARestoreKeepsThePreviousSafetyCopiesUntilItsOwnStandWhole) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    backUpMasters("MST");
    changeMastersAfterTheirBackup(dir);
    const auto masters = entriesOf(dir.file("old-MST"));
    const auto oldContent = mastersContent(dir.file("old-MST"));
    const std::map<std::string, std::string> previous = {{"MST_009.MDB", "the previous restore's copy"},
                                                         {"notes.txt", "the previous notes"}};
    auto lay = [&] {
        layOldMasters(dir);
        fs::remove_all(dir.file("restbak"));
        fs::remove_all(dir.file("share/Trash"));
        for (const auto& [name, bytes] : previous) testing_support::writeFile(dir.file("restbak/" + name), bytes);
    };
    lay();
    const auto previousCopies = entriesOf(dir.file("restbak"));
    std::string last;
    auto restore = [&] { last = restoreMastersFromUsb(ui, dir); };
    auto ofTheCopies = [&](const std::string& p) { return p.rfind(dir.file("restbak") + "/", 0) == 0; };
    auto state = [&] {
        shell::recoverReplacements(dir.file("restbak"));  // the next start
        const auto copies = entriesOf(dir.file("restbak"));
        if (copies == previousCopies)
            return std::string("the previous copies") + (mastersContent(dir.file("MST")) == oldContent ? ", the masters as they were" : "") +
                   (last.find("復元前のファイルの控えを作れません") != std::string::npos ? ", said" : ", told: " + last);
        std::map<std::string, std::string> kept = copies;
        // The masters as they were, less the lock file a restore makes for itself.
        auto expected = masters;
        expected.erase("KelmarLock.Ini");
        kept.erase("KelmarLock.Ini");
        if (kept == expected)
            return std::string("the new copies") +
                   (fs::exists(dir.file("share/Trash/files/MST_009.MDB")) ? ", the previous in the trash" : "");
        return std::string("mixed: ") + std::to_string(copies.size()) + " entries";
    };
    const auto refused = testing_support::RefuseEachStep(lay, restore, state, "the previous copies, the masters as they were, said",
                                                         "the new copies, the previous in the trash", ofTheCopies);
    EXPECT_GT(refused.steps, 3) << "the safety copies go through the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    lay();
    restore();
    EXPECT_EQ(state(), "the new copies, the previous in the trash");
    EXPECT_EQ(last.find("復元しました！"), 0u) << last;
}

// 移行 asks its question about the migrated file's settings before they go: while the note stands
// they are there; after OK the preset of the masters takes their place whole and read back (they go
// to the trash only then), or, whichever step of that fails, they stay byte for byte and the user
// is told.
TEST_F(BackupRestoreTest, TheMigrationAsksBeforeTheMigratedSettingsGoAndReplacesThemWhole) {
    makeOlderInstallation(dir.file("old"));
    testing_support::writeFile(dir.file("old/SOUZO/0002/SO_SET01.MDB"), "the migrated settings");
    testing_support::writeFile(dir.file("MST/SO_SET01.MDB"), "the preset of the masters");
    const std::string settings = dir.file("SOUZO/0006/SO_SET01.MDB");
    std::vector<std::string> prompts;
    bool thereAtTheNote = false, answered = false;
    auto lay = [&] {
        answered = false;
        dao::releaseIdleConnections();
        fs::remove_all(dir.file("SOUZO/0006"));
        fs::remove_all(dir.file("share/Trash"));
        SOU_SOUZO::WriteFileListRow(6, {"", "", 0});
    };
    auto migrate = [&] {
        prompts = migrateIntoRowSix(dir.file("old"), [&] {
            thereAtTheNote = fs::exists(settings) && testing_support::readFile(settings) == "the migrated settings";
            answered = true;
        });
    };
    auto state = [&] {
        shell::recoverReplacements(dir.file("SOUZO/0006"));  // the next start
        const std::string now = testing_support::readFile(settings);
        const bool trashed = fs::exists(dir.file("share/Trash/files/SO_SET01.MDB"));
        std::string said;
        for (const auto& p : prompts) said += p + "|";
        std::string s = thereAtTheNote ? "" : "gone at the note, ";
        if (now == "the migrated settings")
            return s + "migrated" + (trashed ? ", trashed" : "") +
                   (said.find("システム設定を初期設定に置き換えられませんでした。") != std::string::npos ? ", said" : "");
        if (now == "the preset of the masters") return s + "preset" + (trashed ? ", the migrated in the trash" : "");
        return s + "other: " + now.substr(0, 40);
    };
    // The steps of what follows the answer: the migration's own copies come before.
    const auto refused = testing_support::RefuseEachStep(lay, migrate, state, "migrated, said", "preset, the migrated in the trash",
                                                         [&](const std::string& p) { return answered && p.find("/SOUZO/0006/") != std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "the preset takes the settings' place through the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    lay();
    migrate();
    EXPECT_EQ(state(), "preset, the migrated in the trash");
    EXPECT_TRUE(ui.pending().empty());
}

// A restore of the master folder protects every database it brings with the database password,
// every stored field kept, also one whose name differs from another's only in its letters (an older
// version's "mst_121.mdb" beside "MST_121.MDB"), which the folder's record, read without regard to
// letter case, let stay plain; what it brings and the safety copies it keeps in "restbak" are their
// owner's alone whatever the umask, where they were left readable by every user.
TEST_F(BackupRestoreTest, AMasterRestoreProtectsEveryDatabaseItBringsAndKeepsThemAndItsSafetyCopiesPrivate) {
    const testing_support::Umask usual(022);
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    makeRegistry(dir.file("MST/MST_121.MDB"), 4);
    fs::copy_file(dir.file("MST/MST_121.MDB"), dir.file("MST/mst_121.mdb"));
    testing_support::writeFile(dir.file("MST/SouzoFile.ini"), "[MST_121.MDB]\r\nVer=20260100\r\n");
    std::map<std::string, std::vector<std::string>> fields;
    for (const char* n : {"MST_001.MDB", "MST_121.MDB", "mst_121.mdb"}) fields[n] = testing_support::dumpDatabase(dir.file("MST/") + n, "x");
    backUpMasters("MST");
    restoreMasters("MST");
    dao::releaseIdleConnections();
    for (const auto& [name, rows] : fields) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dao::isPlainDatabaseFile(dir.file("MST/") + name));
        EXPECT_EQ(testing_support::dumpDatabase(dir.file("MST/") + name, "x"), rows);
    }
    // What came back (the folder's record of protected files is written here, not brought).
    for (const char* n : {"MST_001.MDB", "MST_121.MDB", "mst_121.mdb", "SouzoFile.ini"})
        EXPECT_EQ(static_cast<unsigned>(fs::status(dir.file("MST/") + n).permissions()) & 0777, 0600u) << n;
    ASSERT_TRUE(fs::exists(dir.file("restbak")));
    int copies = 0;
    for (const auto& e : fs::directory_iterator(dir.file("restbak"))) {
        EXPECT_EQ(static_cast<unsigned>(fs::status(e.path()).permissions()) & 0777, 0600u) << e.path();
        ++copies;
    }
    EXPECT_EQ(copies, 4);
}

// A master restore over the masters in place killed at any of its writes: once the next start has
// been, the folder holds the masters as they were or the restored set, whole, no work file stands
// there, the staged set is gone, and what the start said is what it came to.
TEST_F(BackupRestoreTest, AMasterRestoreKilledAtAnyWriteLeavesTheMastersOldOrRestoredWhole) {
    makeRegistry(dir.file("MST/MST_001.MDB"), 3);
    backUpMasters("MST");
    changeMastersAfterTheirBackup(dir);
    auto content = mastersContent;
    const auto old = content(dir.file("old-MST"));
    auto layOld = [&] { layOldMasters(dir); };
    auto restore = [&] { restoreMastersFromUsb(ui, dir); };
    layOld();
    const long long writes = testing_support::RunChild(restore).writes;
    ASSERT_GT(writes, 3);
    const auto restored = content(dir.file("MST"));
    ASSERT_NE(restored, old);
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild(restore, at).killed);
        std::vector<std::string> said;
        {
            auto boxes = testing_support::RuleBoxes::install({});
            shell::recoverNotedReplacements();
            KELMAR::RemoveStaleTemporaries();
            KAN_BAKREST_RecoverInterruptedRestore();
            boxes->uninstall();
            said = boxes->prompts;
            dao::releaseIdleConnections();
        }
        for (const auto& [name, what] : entriesOf(dir.file("MST")))
            EXPECT_NE(name.rfind(".~", 0), 0u) << "a work file: " << name;
        const auto now = content(dir.file("MST"));
        EXPECT_TRUE(now == old || now == restored) << "neither the old masters nor the restored set";
        EXPECT_FALSE(fs::exists(dir.file("restnew")));
        std::string all;
        for (const auto& s : said) all += s + "\n";
        if (all.find("取り消しました") != std::string::npos) EXPECT_EQ(now, old) << all;
        if (all.find("完了させました") != std::string::npos) EXPECT_EQ(now, restored) << all;
    }
}

// キャンセル at the restore's disk question: the row stays as it was (its folder, made for the
// restore, gone again), nothing staged or half-made stays, and the closing 「復元に失敗しました。」 says
// the folder is as it was.
TEST_F(BackupRestoreTest, CancelAtTheDiskQuestionLeavesTheRowAsItWas) {
    backedUpFileThree().Unload();
    auto& list = ui.load<SO_FILE>();
    list.Show();
    restoreIntoRow5(list, forms::vbCancel);
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/0005")));
    EXPECT_FALSE(fs::exists(dir.file("SOUZO/restnew")));
    EXPECT_FALSE(SOU_SOUZO::ReadFileListRow(5));
    for (const auto& e : fs::directory_iterator(dir.file("SOUZO")))
        EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
    EXPECT_NE(ui.lastMessage().find("元のまま"), std::string::npos) << ui.lastMessage();
}

// The preset that takes the migrated settings' place is a file of its own: an identity the masters'
// preset does not carry (a batch's record of the preset never takes it for its file).
TEST_F(BackupRestoreTest, TheMigrationsPresetSettingsAreAFileOfTheirOwn) {
    makeOlderInstallation(dir.file("old"));
    const std::string preset = dir.file("MST/SO_SET01.MDB");
    fs::remove(preset);
    SOU_SOUZO::CreateSettingsTemplate(preset);
    dao::releaseIdleConnections();
    const std::string settings = dir.file("SOUZO/0006/SO_SET01.MDB");
    migrateIntoRowSix(dir.file("old"), [] {});
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_NE(testing_support::identityOf(settings), "");
    EXPECT_NE(testing_support::identityOf(settings), testing_support::identityOf(preset));
    EXPECT_EQ(testing_support::dumpDatabase(settings, "SO_SET01.MDB"), testing_support::dumpDatabase(preset, "SO_SET01.MDB"))
        << "the preset's settings, as they are";
}
