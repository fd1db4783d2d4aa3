// Transaction cases backed up from a case list into a password zip and restored on the card into
// an empty valuation file: every stored row comes back; older tags, damaged archives, a wrong
// password and the overwrite question.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cases/allocation_store.h"
#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/frm_msg.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/drawing_dump.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/case_records.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/shell/found_file.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/replacement.h"
#include "output/print_engine.h"
#include "platform/shell/replacement.h"
#include "support/disk_full.h"
#include "support/small_disk.h"
#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"
#include "support/replace_faults.h"
#include "support/source_data.h"
#include "core/db/work_files.h"
#include "store/aux_databases.h"
#include "store/page_databases.h"
#include "tables/hjn_text.h"

namespace {

// The case list the backup reads its ticks from.
class StandInList : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    StandInList() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
    void list(const std::vector<std::tuple<std::string, double, bool>>& rows) {
        vaSpread1.setMaxRows(static_cast<int>(rows.size()));
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            vaSpread1.SetText(1, r, std::get<2>(rows[r - 1]) ? "1" : "0");
            vaSpread1.SetText(2, r, std::get<0>(rows[r - 1]));
            vaSpread1.SetText(3, r, std::to_string(static_cast<long>(std::get<1>(rows[r - 1]))));
        }
    }
};

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

template <class Card>
class BackupTest : public CardFileTest<Card> {
protected:
    void SetUp() override {
        backup::RegisterBackupDialogs();
        CardFileTest<Card>::SetUp();
        std::filesystem::create_directories(this->dir.path() / "0008");
        std::filesystem::create_directories(this->dir.path() / "dest");
        std::filesystem::copy(sourceDataFolder() / "Cor_V8", this->dir.path() / "program" / "Cor_V8",
                              std::filesystem::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        if (list.isLoaded()) list.Unload();
        CardFileTest<Card>::TearDown();
    }
    int kind() const { return std::is_same_v<Card, SO_T01_1> ? 1 : std::is_same_v<Card, SO_T02_1> ? 2 : 3; }
    std::string kindFile() const { return "SO_T0" + std::to_string(kind()); }

    // A case whose every carried box holds a value of its own.
    void storeCase(const std::string& name, double number, int seed) {
        Card& c = *this->card;
        forms::Form* supp = c.supplementForm();
        cases::ClearTransactionCard(kind(), c, supp, 1);
        for (const auto& [box, index] : backup::transactionRecordBoxes(kind())) {
            forms::Form& f = box.back() == '2' ? *supp : static_cast<forms::Form&>(c);
            const std::string n = box.substr(0, box.find('@'));
            forms::Control* ctl = f.find(n, index);
            // As much as the box takes: a text longer than its box is held whole, and said.
            if (auto* t = dynamic_cast<forms::TextBox*>(ctl))
                t->setText(forms::cutToLength("文" + std::to_string(seed * 1000 + index) + ",x", t->maxLength(), t->lengthUnit()));
            else if (auto* v = dynamic_cast<forms::NumberBox*>(ctl)) v->setValue(seed * 10 + index % 7 + (index % 3 ? 0.5 : 0));
        }
        c.Option1[kind() == 3 ? 3 : 2].setValue(true);
        if (kind() != 3) c.Check1[0].setValue(1);
        c.SSCheck1[0].setValue(1);
        c.vaSpread1[0].SetText(1, 2, "街路");
        c.vaSpread1[0].SetText(2, 2, "12");
        c.vaSpread1[0].SetText(3, 2, "幅員");
        c.vaSpread1[0].SetText(5, 2, "3");
        c.ImT1[1].setText("事例" + std::to_string(seed));
        c.ImN1[1].setValue(seed);
        c.recalculate();  // the derived boxes as the card shows them
        ASSERT_EQ(cases::SaveTransactionCase(kind(), name, number), cases::SaveResult::Saved);
    }

    // Every row of every table of the kind's database and of its allocation-sheet companion, sorted.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        for (const std::string& file : {kindFile() + ".MDB", kindFile() + "_DENTAKU.MDB"}) {
            const auto rows = testing_support::dumpDatabase(this->dir.path() / folder / file, file);
            out.insert(out.end(), rows.begin(), rows.end());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The backup of the list's ticked rows in mode 0 into dest/.
    // `whileOpen` looks at the dialog after the run, before it closes.
    void backupTicked(const std::vector<std::tuple<std::string, double, bool>>& rows, int mode = 0,
                      std::function<void(backup::SO_TXT_COPY&)> whileOpen = {}) {
        if (!list.isLoaded()) list.Load();
        list.list(rows);
        core::openFile().CurrentSheetName = kindFile() + "_0";
        this->ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.stamp = [] { return std::string("202404031405"); };
            d.imText1[0].setText(this->dir.file("dest"));
            d.CSCmdBtn1[0].click();
            if (whileOpen) whileOpen(d);
            d.CSCmdBtn1[1].click();
        });
        this->ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        this->ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, mode);
    }

    // The card's restore into file 8: the archive picked, the rows ticked, started.
    void restore(const std::string& archive, const std::vector<int>& tick, int mode = 0,
                 std::function<void(backup::SO_TXT_REST_Zip&)> more = {}, std::function<void()> script = {}) {
        core::openFile().CurrentFileNumber = 8;
        this->ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            listed = {};
            for (int r = 1; r <= d.grid().MaxRows(); ++r) listed.push_back(d.grid().GetText(2, r) + "-" + d.grid().GetText(3, r));
            for (int r : tick) d.grid().SetText(1, r, "1");
            if (more) more(d);
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        this->ui.answerFileDialog(archive);
        if (script) script();
        this->card->SSActiveToolBars1.run(mode == 1 ? "ID_MerovinZip読込" : "ID_相続税FD復元");
    }


    void roundTrip() {
            auto& t = *this;
        t.storeCase("甲", 1, 1);
        t.storeCase("乙", 2, 2);
        t.storeCase("丙", 3, 3);
        const auto before = t.dump("0007");
        t.backupTicked({{"甲", 1, true}, {"乙", 2, true}, {"丙", 3, true}});
        ASSERT_TRUE(std::filesystem::exists(t.zipPath())) << t.ui.lastMessage();
        // The archive opens with the database password and with 7z's own reading of it.
        std::set<std::string> names;
        for (const auto& e : archives::list(t.zipPath(), dao::databasePassword())) {
            names.insert(e.name);
            EXPECT_TRUE(e.encrypted) << e.name;
        }
        EXPECT_TRUE(names.count(t.kindFile() + ".TXT"));
        EXPECT_EQ(names.count(t.kindFile() + "_DENTAKU.TXT"), 1u);
        t.restore(t.zipPath(), {1, 2, 3}, 0, {}, [&] { t.ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
        EXPECT_EQ(t.listed, (std::vector<std::string>{"甲-1", "乙-2", "丙-3"}));
        EXPECT_NE(t.ui.lastMessage().find("3件データを復元しました。"), std::string::npos) << t.ui.lastMessage();
        const auto after = t.dump("0008");
        std::vector<std::string> lost, extra;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
        EXPECT_TRUE(lost.empty() && extra.empty()) << ::testing::PrintToString(lost) << "\n" << ::testing::PrintToString(extra);
        EXPECT_EQ(before.size(), after.size());
    }


    // The text of the kind inside the archive, as bytes.
    std::string textInArchive(const std::string& archive, const std::string& name) {
        const std::string out = this->dir.file("unpacked");
        std::filesystem::remove_all(out);
        archives::extract(archive, out, dao::databasePassword());
        return readFile(out + "/" + name);
    }

    std::string zipPath() const { return this->dir.file("dest/" + kindFile() + ".zip"); }

    StandInList list;
    std::vector<std::string> listed;
};

}  // namespace

using GeneralBackup = BackupTest<SO_T01_1>;
using FactoryBackup = BackupTest<SO_T02_1>;
using GolfBackup = BackupTest<SO_T03_1>;

TEST_F(GeneralBackup, TickedCasesComeBackIntoAnEmptyFileWithEveryStoredRow) { roundTrip(); }
TEST_F(FactoryBackup, TickedCasesComeBackIntoAnEmptyFileWithEveryStoredRow) { roundTrip(); }
TEST_F(GolfBackup, TickedCasesComeBackIntoAnEmptyFileWithEveryStoredRow) { roundTrip(); }

namespace {

// A stored value of a case, "" when the row is missing, "(null)" for Null.
std::string storedValue(const std::string& db, const char* table, const std::string& name, double number,
                        const std::string& form, double control) {
    auto d = dao::Database::open(db);
    auto rs = d.openRecordset(std::string("SELECT 値 FROM ") + table +
                                  " WHERE 管理名 = ?1 AND 管理番号 = ?2 AND フォーム名 = ?3 AND コントロール番号 = ?4",
                              {name, number, form, control});
    if (rs.Eof()) return "";
    return rs[0].isNull() ? "(null)" : rs[0].toText();
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

}  // namespace

// Both valuation files compared field by field around a backup and its restore: the source stays
// as it was, and the target gains exactly the restored cases' rows of the case and allocation
// databases as the source stores them, and their drawing-register rows - its own case and page
// unchanged.
TEST_F(GeneralBackup, EveryStoredFieldOfBothFilesChangesOnlyByTheRestoredCases) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    storeCase("丙", 3, 3);
    // 甲 shown and saved once more (its allocation sheet then holds the figures it links from the
    // card); 乙 and 丙 as saved, their sheets never opened.
    cases::LoadTransactionCase(kind(), "甲", 1, "", false);
    ASSERT_EQ(cases::SaveTransactionCase(kind(), "甲", 1), cases::SaveResult::Saved);
    core::openFile().CurrentFileNumber = 8;
    for (const char* key : {"Tochi", "Tatemono"}) QvGlobal::WriteIni("Calc", key, dir.file("0008/JireiOpt.ini"), "0");
    storeCase("丁", 4, 4);
    {
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("0008/SO_03.MDB"));
        testing_support::fillEveryField(page, "主テーブル", {{"標準地番号", "0001"}}, 1);
        testing_support::fillEveryField(page, "実数テーブル", {{"標準地番号", "0001"}, {"頁番号", 1}, {"値番号", 1}}, 2);
    }
    core::openFile().CurrentFileNumber = 7;
    const std::filesystem::path source = dir.path() / "0007", target = dir.path() / "0008";
    // Both files in an office's shared data folder: what the backup and the restore make there is the group's.
    testing_support::SharedDataFolders shared({source, target}, dir.path() / "program");
    const auto sourceBefore = testing_support::dumpStore(source);
    // The file backed up is only read: its files keep their names, bytes and times.
    const testing_support::OutsideFiles sourceFiles(source, {});
    backupTicked({{"甲", 1, true}, {"乙", 2, false}, {"丙", 3, true}});
    ASSERT_TRUE(std::filesystem::exists(zipPath())) << ui.lastMessage();
    const auto targetBefore = testing_support::dumpStore(target);
    // The backup handed to the restore too.
    const testing_support::OutsideFiles backupFiles(dir.path() / "dest", {});
    restore(zipPath(), {1, 2}, 0, {}, [&] { ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(listed, (std::vector<std::string>{"甲-1", "丙-3"}));
    EXPECT_TRUE(testing_support::storeChanges(sourceBefore, testing_support::dumpStore(source)).empty());
    EXPECT_EQ(sourceFiles.changes(), "");
    EXPECT_EQ(backupFiles.changes(), "");
    EXPECT_EQ(shared.problems(), "");
    auto restored = [&](const std::string& line) {
        const std::string file = line.substr(0, line.find('\t'));
        std::map<std::string, std::string> f;
        for (const auto& [k, v] : testing_support::fieldsOf(line)) f[k] = v;
        if (file == kindFile() + ".MDB") return f["管理名"] == "\"甲\"" || f["管理名"] == "\"丙\"";
        if (file == kindFile() + "_DENTAKU.MDB") return f["番号1"] == "\"甲\"" || f["番号1"] == "\"丙\"";
        return false;
    };
    std::vector<std::string> expectedAdded;
    for (const std::string& l : sourceBefore)
        if (restored(l)) expectedAdded.push_back(l);
    // The drawing step registers every restored case, one without drawings with empty names.
    for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{{"丙", 3}, {"甲", 1}})
        expectedAdded.push_back("SO_MAP.MDB\t図形１\t事例区分=\"取引事例(一般の標準地)\"\t管理番号=\"" + name + "\"\t管理番号１=" +
                                std::to_string(number) + "\t管理番号２=0\t位置図=\"\"\t地形図=\"\"");
    std::sort(expectedAdded.begin(), expectedAdded.end());
    const auto changes = testing_support::storeChanges(targetBefore, testing_support::dumpStore(target));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    // What it gained against the source's lines of those cases: "-" the source has, "+" it gained beside.
    const auto beside = testing_support::storeChanges(expectedAdded, changes.added);
    EXPECT_TRUE(beside.empty()) << testing_support::describe(beside);
    EXPECT_GT(expectedAdded.size(), 20u);
}

// Cases saved from the card whose allocation sheet was never opened: the backup carries each sheet
// as it is stored, not as the card would fill and work it out now, and restored over the same cases
// with すべて上書き every stored field of the folder is what it was.
TEST_F(GeneralBackup, ARestoreOverTheBackedUpCasesGivesBackExactlyWhatWasStored) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    const std::filesystem::path folder = dir.path() / "0007";
    const auto before = testing_support::dumpStore(folder);
    backupTicked({{"甲", 1, true}, {"乙", 2, true}});
    ASSERT_TRUE(std::filesystem::exists(zipPath())) << ui.lastMessage();
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(folder)).empty());
    core::openFile().CurrentFileNumber = 7;
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        d.Command1[0].click();
        for (int r = 1; r <= d.grid().MaxRows(); ++r) d.grid().SetText(1, r, "1");
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(zipPath());
    ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[2].click(); });  // すべて上書き
    ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_相続税FD復元");
    // Nothing but the drawing register's rows of the two cases, which the drawing step makes with
    // empty names for cases that had none.
    std::vector<std::string> registered;
    for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{{"乙", 2}, {"甲", 1}})
        registered.push_back("SO_MAP.MDB\t図形１\t事例区分=\"取引事例(一般の標準地)\"\t管理番号=\"" + name + "\"\t管理番号１=" +
                             std::to_string(number) + "\t管理番号２=0\t位置図=\"\"\t地形図=\"\"");
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(folder));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    EXPECT_EQ(changes.added, registered) << testing_support::describe(changes);
    EXPECT_TRUE(ui.pending().empty());
}

// The restore given the folder of a backup takes the one archive of the kind in it; a folder
// without one says what to choose. The list names the land class 更地+借地権等 as it is.
TEST_F(GeneralBackup, AFolderOfTheBackupGivesItsArchiveAndTheListNamesTheLandClass) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    ASSERT_TRUE(std::filesystem::exists(zipPath()));
    std::string landClass;
    restore(dir.file("dest"), {1}, 0, [&](backup::SO_TXT_REST_Zip& d) { landClass = d.grid().GetText(6, 1); },
            [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(listed, (std::vector<std::string>{"甲-1"}));
    EXPECT_EQ(landClass, "更地+借地権");
    EXPECT_NE(ui.lastMessage().find("1件データを復元しました。"), std::string::npos) << ui.lastMessage();
    std::filesystem::create_directories(dir.path() / "empty");
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        d.Command1[0].click();
        EXPECT_FALSE(d.grid().visible());
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(dir.file("empty"));
    ui.answerMsgBox("指定されたフォルダには復元する圧縮ファイル（*SO_T01*.zip）がありません。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_相続税FD復元");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GeneralBackup, OnlyTheTickedRowIsRestoredWhileEveryRecordIsReadInOrder) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    storeCase("丙", 3, 3);
    backupTicked({{"甲", 1, true}, {"乙", 2, true}, {"丙", 3, true}});
    // The text: the tag and the count first, each case's record on two lines.
    const std::string text = text::fromCp932(textInArchive(zipPath(), "SO_T01.TXT"));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "\"SO2023\",3");
    restore(zipPath(), {2}, 0, {}, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(ui.lastMessage(), "1件データを復元しました。");
    auto db = dao::Database::open(dir.file("0008/SO_T01.MDB"));
    auto rs = db.openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText() + "-" + rs[1].toText(), "乙-2");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(storedValue(dir.file("0008/SO_T01.MDB"), "文字テーブル", "乙", 2, "SO_T01_1", 30), "文2030,x");
}

TEST_F(GeneralBackup, AnExistingCaseIsOverwrittenOnlyWhenTheAnswerSaysSo) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    struct Case {
        int button;          // msg1: 0 上書き, 1 無視
        const char* stored;  // ImText1(30) afterwards
        const char* message;
    } cases[] = {{1, "後で直した", "0件データを復元しました。\r\n1件は既にあるデータをそのまま残しました。"},
                 {0, "文1030,x", "1件データを復元しました。"}};
    const std::string db = dir.file("0007/SO_T01.MDB");
    for (const Case& c : cases) {
        card->ImText1[30].setText("後で直した");
        ASSERT_EQ(cases::SaveTransactionCase(1, "甲", 1), cases::SaveResult::Saved);
        core::openFile().CurrentFileNumber = 7;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            d.grid().SetText(1, 1, "1");
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(zipPath());
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[c.button].click(); });
        ui.answerMsgBox("件データを復元しました。", forms::vbOK);
        card->SSActiveToolBars1.run("ID_相続税FD復元");
        EXPECT_EQ(ui.lastMessage(), c.message);
        EXPECT_EQ(storedValue(db, "文字テーブル", "甲", 1, "SO_T01_1", 30), c.stored);
        // The card showed the case the restore may have replaced: it is empty now.
        EXPECT_EQ(card->ImT1[0].text(), "");
    }
}

TEST_F(GeneralBackup, ADamagedArchiveOrAWrongPasswordIsReportedAndNothingIsListed) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    const std::string good = readFile(zipPath());
    const std::string damaged = dir.file("dest/damaged/SO_T01.zip"), locked = dir.file("dest/locked/SO_T01.zip");
    std::filesystem::create_directories(dir.file("dest/damaged"));
    std::filesystem::create_directories(dir.file("dest/locked"));
    // Bytes of the case text's packed data changed.
    std::string bytes = good;
    const std::size_t at = bytes.find("SO_T01.TXT");
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = at + 40; i < at + 80 && i < bytes.size(); ++i) bytes[i] ^= 0x5a;
    std::ofstream(damaged, std::ios::binary) << bytes;
    textInArchive(zipPath(), "SO_T01.TXT");
    archives::createZip(locked, archives::filesOf(dir.file("unpacked"), "*.*"), "another-password");
    for (const std::string& archive : {damaged, locked}) {
        SCOPED_TRACE(archive);
        core::openFile().CurrentFileNumber = 8;
        bool listedRows = true;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            listedRows = d.grid().visible();
            d.CSCmdBtn1[3].click();  // start without a list
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(archive);
        ui.answerMsgBox("書庫が壊れているか、パスワードが違います。", forms::vbCancel);
        ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
        card->SSActiveToolBars1.run("ID_相続税FD復元");
        EXPECT_FALSE(listedRows);
        EXPECT_FALSE(std::filesystem::exists(dir.file("0008/SO_T01.MDB")));
        // Nothing of the archive was left in the work folder either.
        EXPECT_FALSE(std::filesystem::exists(KELMAR::RunWorkFolder("ZIP") + "/SO_T01.TXT"));
        EXPECT_FALSE(std::filesystem::exists(KELMAR::RunWorkFolder("Zip") + "/SO_T01.TXT"));
    }
}

TEST_F(GeneralBackup, OlderTagsCarryTheirOwnBlocksAndTheOtherBoxesStartEmpty) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    backupTicked({{"甲", 1, true}, {"乙", 2, true}});
    // The current records cut to the blocks of an older tag, packed as such a backup was.
    const std::string current = text::fromCp932(textInArchive(zipPath(), "SO_T01.TXT"));
    struct Case {
        const char* tag;
        bool n0, n44, n62, n97;  // ImNumber1(0) block 2, (44) block 3, (62) block 4, (97) block 5
    } cases[] = {{"H23", false, false, false, false},
                 {"H24", true, false, false, false},
                 {"H25", true, true, false, false},
                 {"H30", true, true, true, false},
                 {"H31", true, true, true, true}};
    const std::string work = dir.file("older");
    std::filesystem::create_directories(work);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromUtf8(current);
        in.field();
        in.field();
        T_sisan::TextRecordWriter out;
        out.text(c.tag);
        out.number(2);
        out.endRecord();
        for (int r = 0; r < 2; ++r) {
            const auto rec = backup::readTransactionRecord(1, in, "SO2023");
            const int n = backup::transactionRecordItems(1, backup::transactionBlocks(c.tag));
            for (int i = 0; i < n; ++i) {
                if (rec.items[i].quoted) out.text(rec.items[i].text);
                else out.number(std::atof(rec.items[i].text.c_str()));
            }
            out.endRecord();
        }
        ASSERT_TRUE(out.saveCp932(work + "/SO_T01.TXT"));
        const std::string archive = dir.file(std::string("dest/") + c.tag + "/SO_T01.zip");
        std::filesystem::create_directories(dir.file(std::string("dest/") + c.tag));
        archives::createZip(archive, archives::filesOf(work, "*.*"), dao::databasePassword());
        std::filesystem::remove_all(dir.file("0008"));
        std::filesystem::create_directories(dir.file("0008"));
        restore(archive, {1, 2}, 0, {}, [&] { ui.answerMsgBox("2件データを復元しました。", forms::vbOK); });
        EXPECT_EQ(listed, (std::vector<std::string>{"甲-1", "乙-2"}));
        const std::string db = dir.file("0008/SO_T01.MDB");
        for (const auto& [name, no] : {std::pair<std::string, double>{"甲", 1}, {"乙", 2}}) {
            auto has = [&, &name = name, no = no](double control) {
                const std::string v = storedValue(db, "実数テーブル", name, no, "SO_T01_1", control);
                return !v.empty() && v != "(null)" && v != "0";
            };
            EXPECT_TRUE(has(42)) << name;  // block 1
            EXPECT_EQ(has(0), c.n0) << name;
            EXPECT_EQ(has(44), c.n44) << name;
            EXPECT_EQ(has(62), c.n62) << name;
            EXPECT_EQ(has(97), c.n97) << name;
        }
    }
}

TEST_F(GeneralBackup, GivingUpAfterAnUnreadableCaseDeliversNothingAndKeepsTheOldArchive) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    const std::string before = readFile(zipPath());
    ASSERT_FALSE(before.empty());
    // The case file is damaged after the list was made.
    cases::releaseTransactionCards();
    std::ofstream(inFile("SO_T01.MDB"), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    if (!list.isLoaded()) list.Load();
    list.list({{"甲", 1, true}});
    ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_COPY&>(f);
        d.imText1[0].setText(dir.file("dest"));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
    ui.answerMsgBox("ｴﾗｰ番号", forms::vbOK);  // the store says why it cannot open the file
    ui.answerMsgBox("複写を中止しました。", forms::vbOK);
    ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(readFile(zipPath()), before);
}

TEST_F(GeneralBackup, ArchiveModeNamesTheArchiveByKindAndTimeAndCarriesAPdfPerCase) {
    storeCase("甲", 1, 1);
    storeCase("乙/../x", 2, 2);
    backupTicked({{"甲", 1, true}, {"乙/../x", 2, true}}, 1);
    const std::string archive = dir.file("dest/MerovinZip_取引一般202404031405.zip");
    ASSERT_TRUE(std::filesystem::exists(archive)) << ui.lastMessage();
    std::set<std::string> names;
    for (const auto& e : archives::list(archive, dao::databasePassword())) names.insert(e.name);
    EXPECT_TRUE(names.count("PDF/甲-1.PDF"));
    // A 管理名 with folder parts still names one file inside PDF/.
    EXPECT_TRUE(names.count("PDF/乙_._x-2.PDF")) << ::testing::PrintToString(names);
    // An unrelated file beside the archive's PDF folder survives the restore.
    std::filesystem::create_directories(dir.file("dest/MerovinZip_取引一般202404031405"));
    std::ofstream(dir.file("dest/MerovinZip_取引一般202404031405/memo.txt")) << "keep";
    restore(archive, {1, 2}, 1, {}, [&] { ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
    EXPECT_NE(ui.lastMessage().find("PDFファイルは[" + dir.file("dest/MerovinZip_取引一般202404031405") + "]に復元しました！"),
              std::string::npos)
        << ui.lastMessage();
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_取引一般202404031405/甲-1.PDF")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_取引一般202404031405/乙_._x-2.PDF")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_取引一般202404031405/memo.txt")));
    if (const char* keep = std::getenv("MEROVIN_FORM_PDFS")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(dir.file("dest/MerovinZip_取引一般202404031405/甲-1.PDF"), std::string(keep) + "/backup_case.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(GolfBackup, ArchivesOpenWithSevenZipAndTheirTextsAreCp932) {
    if (run("7z i") != 0) GTEST_SKIP() << "7z is not installed";
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    const std::string out = dir.file("seven");
    ASSERT_EQ(run("7z x -y -p'" + dao::databasePassword() + "' -o'" + out + "' '" + zipPath() + "'"), 0);
    const std::string text = readFile(out + "/SO_T03.TXT");
    EXPECT_EQ(text.substr(0, 12), "\"SO2023\",1\r\n");
    EXPECT_EQ(text::fromCp932(text).find("文1002,x"), text::fromCp932(text).find("\"文1002,x\"") + 1);
    EXPECT_NE(run("7z t -p'wrong' '" + zipPath() + "'"), 0);
}

namespace {

// A register row of the valuation file's drawing store.
void registerDrawings(const std::string& folder, const std::string& kind, const std::string& name, double number,
                      const std::string& location, const std::string& site) {
    const std::string path = folder + "/SO_MAP.MDB";
    if (!std::filesystem::exists(path)) SOU_SOUZO::CreateDrawingDatabase(path);
    auto db = dao::Database::open(path);
    db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, ?, 0, ?, ?)",
               {kind, name, number, location, site});
}

std::vector<std::string> registerRows(const std::string& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder + "/SO_MAP.MDB")) return out;
    auto db = dao::Database::open(folder + "/SO_MAP.MDB");
    auto rs = db.openRecordset("SELECT 事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図 FROM 図形１ ORDER BY 管理番号１");
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (int i = 0; i < 6; ++i) row += (i ? "|" : "") + (rs[i].isNull() ? std::string() : rs[i].toText());
        out.push_back(row);
    }
    return out;
}

}  // namespace

TEST_F(GeneralBackup, DrawingsTravelWithTheirCasesAndComeBackUnderTheirKeys) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    storeCase("丙", 3, 3);
    const std::string from = dir.file("0007");
    const std::string label = "取引事例(一般の標準地)";
    registerDrawings(from, label, "甲", 1, "a.bmp", "b.jpg");
    registerDrawings(from, label, "丙", 3, "c.png", "missing.bmp");
    registerDrawings(from, "賃貸", "甲", 1, "rent.bmp", "");  // another kind's row of the same key
    for (const char* f : {"a.bmp", "b.jpg", "c.png", "rent.bmp"}) std::ofstream(from + "/" + f) << "image " << f;
    backupTicked({{"甲", 1, true}, {"乙", 2, true}, {"丙", 3, true}});
    ASSERT_TRUE(std::filesystem::exists(zipPath())) << ui.lastMessage();
    // The drawing step unticks the rows it carried.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(list.vaSpread1.GetText(1, r), "0");

    // Inside the zip: the drawing set of one piece with its descriptor; the piece is an LZH that
    // lha reads.
    textInArchive(zipPath(), "SO_T01.TXT");
    const std::string unpacked = dir.file("unpacked");
    ASSERT_TRUE(std::filesystem::exists(unpacked + "/Qv_SO_MAPT01_Bk.000"));
    const std::string lst = readFile(unpacked + "/Qv_SO_MAPT01_Bk.LST");
    EXPECT_NE(lst.find("BackUpDiskCount = 1\r\n"), std::string::npos) << lst;
    if (run("lha --version") == 0 || run("which lha") == 0) {
        const std::string lzh = dir.file("set.lzh"), out = dir.file("lha_out");
        std::filesystem::copy_file(unpacked + "/Qv_SO_MAPT01_Bk.000", lzh);
        std::filesystem::create_directories(out);
        ASSERT_EQ(run("cd '" + out + "' && lha xq '" + lzh + "'"), 0);
        for (const char* f : {"SO_MAP.txt", "a.bmp", "b.jpg", "c.png"}) EXPECT_TRUE(std::filesystem::exists(out + "/" + f)) << f;
        EXPECT_FALSE(std::filesystem::exists(out + "/rent.bmp"));
        const std::string dump = text::fromCp932(readFile(out + "/SO_MAP.txt"));
        EXPECT_EQ(dump, "\"SO2023\",3\r\n\"" + label + "\",\"甲\",1,0,\"a.bmp\",\"b.jpg\",\r\n\"" + label +
                            "\",\"乙\",2,0,\"\",\"\",\r\n\"" + label + "\",\"丙\",3,0,\"c.png\",\"missing.bmp\",\r\n");
    }

    // Rows 1 and 3 restored with their drawings; row 2's record is read and not applied.
    restore(zipPath(), {1, 3}, 0, {}, [&] { ui.answerMsgBox("2件データを復元しました。", forms::vbOK); });
    const std::string to = dir.file("0008");
    EXPECT_EQ(registerRows(to), (std::vector<std::string>{label + "|甲|1|0|a.bmp|b.jpg", label + "|丙|3|0|c.png|missing.bmp"}));
    EXPECT_EQ(readFile(to + "/a.bmp"), "image a.bmp");
    EXPECT_TRUE(std::filesystem::exists(to + "/c.png"));
    EXPECT_FALSE(std::filesystem::exists(to + "/missing.bmp"));
    EXPECT_FALSE(std::filesystem::exists(to + "/rent.bmp"));

    // Without 位置図も復元する no drawing is touched, and a case kept by 無視 keeps its own.
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    restore(zipPath(), {1}, 0, [](backup::SO_TXT_REST_Zip& d) { d.Check1[0].setValue(0); },
            [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    EXPECT_TRUE(registerRows(to).empty());
    std::ofstream(to + "/a.bmp") << "mine";
    // The option as the user left it is remembered: ticked again here.
    auto withDrawings = [](backup::SO_TXT_REST_Zip& d) { d.Check1[0].setValue(1); };
    restore(zipPath(), {1}, 0, withDrawings, [&] {
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
        ui.answerMsgBox("件データを復元しました。", forms::vbOK);
    });
    EXPECT_TRUE(registerRows(to).empty());
    EXPECT_EQ(readFile(to + "/a.bmp"), "mine");
    // A card restored without a register row in the archive gets the row with empty names.
    restore(zipPath(), {2}, 0, withDrawings, [&] { ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(registerRows(to), (std::vector<std::string>{label + "|乙|2|0||"}));
}

// The drawings of a restore and their register rows go in as one set: a folder of the user's at
// one drawing's name keeps every register row and every drawing out, the rows ticked, and says so;
// the cases themselves are restored.
TEST_F(GeneralBackup, ADrawingThatCannotBePlacedKeepsTheRegisterAndTheOtherDrawingsOut) {
    storeCase("甲", 1, 1);
    storeCase("丙", 3, 3);
    const std::string from = dir.file("0007");
    const std::string label = "取引事例(一般の標準地)";
    registerDrawings(from, label, "甲", 1, "a.bmp", "b.jpg");
    registerDrawings(from, label, "丙", 3, "c.png", "");
    for (const char* f : {"a.bmp", "b.jpg", "c.png"}) std::ofstream(from + "/" + f) << "image " << f;
    backupTicked({{"甲", 1, true}, {"丙", 3, true}});
    ASSERT_TRUE(std::filesystem::exists(zipPath())) << ui.lastMessage();
    const std::string to = dir.file("0008");
    std::filesystem::create_directories(to + "/a.bmp");
    std::ofstream(to + "/a.bmp/mine.txt") << "kept";
    restore(zipPath(), {1, 2}, 0, {}, [&] {
        ui.answerMsgBox("図面台帳と図面は元のままです。", forms::vbOK);
        ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    });
    EXPECT_TRUE(registerRows(to).empty()) << ::testing::PrintToString(registerRows(to));
    EXPECT_FALSE(std::filesystem::exists(to + "/b.jpg"));
    EXPECT_FALSE(std::filesystem::exists(to + "/c.png"));
    EXPECT_EQ(readFile(to + "/a.bmp/mine.txt"), "kept");
}

// What the backup writes before it packs - the records, the allocation sheets, the drawing dump
// and set - lies in the program's work folders for their owner only, the folders too.
TEST_F(GeneralBackup, EveryFileTheBackupWritesBeforePackingIsForItsOwnerOnly) {
    storeCase("甲", 1, 1);
    registerDrawings(dir.file("0007"), "取引事例(一般の標準地)", "甲", 1, "a.bmp", "");
    std::ofstream(dir.file("0007/a.bmp")) << "image";
    ::umask(022);
    std::vector<std::string> seen;
    std::string runZip;
    backupTicked({{"甲", 1, true}}, 0, [&](backup::SO_TXT_COPY&) {
        namespace fs = std::filesystem;
        const std::string program = core::folders().ProgramFolder;
        runZip = fs::relative(KELMAR::RunWorkFolder("ZIP"), program).string();
        for (const char* sub : {"ZIP", "TMP"}) {
            const fs::path folder = fs::path(program) / sub;
            if (!fs::exists(folder)) continue;
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
            for (const auto& e : fs::recursive_directory_iterator(folder)) {
                const auto mode = e.status().permissions() & fs::perms::all;
                seen.push_back(fs::relative(e.path(), program).string());
                if (e.is_directory()) EXPECT_EQ(mode, fs::perms::owner_all) << e.path();
                else EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write) << e.path();
            }
        }
    });
    std::sort(seen.begin(), seen.end());
    // In the run's own folder of ZIP.
    EXPECT_EQ(std::filesystem::path(runZip).parent_path(), "ZIP");
    EXPECT_NE(std::find(seen.begin(), seen.end(), runZip + "/SO_T01_DENTAKU.TXT"), seen.end()) << ::testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), runZip + "/Qv_SO_MAPT01_Bk.000"), seen.end()) << ::testing::PrintToString(seen);
    // The drawing dump, which the drawing step packs and removes from "TMP" before the run ends.
    const std::string dump = dir.file("SO_MAP.txt");
    ASSERT_TRUE(backup::writeDrawingDump(dump, {{"取引事例(一般の標準地)", "甲", 1, 0, {"a.bmp", ""}}}));
    EXPECT_EQ(std::filesystem::status(dump).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// However the backup dialog is closed, what the run put into the program's work folders (the
// records, the drawings' pieces) is gone with it.
TEST_F(GeneralBackup, ClosingTheDialogLeavesNoWorkFiles) {
    namespace fs = std::filesystem;
    storeCase("甲", 1, 1);
    registerDrawings(dir.file("0007"), "取引事例(一般の標準地)", "甲", 1, "a.bmp", "");
    std::ofstream(dir.file("0007/a.bmp")) << "image";
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "閉じる");
        if (!list.isLoaded()) list.Load();
        list.list({{"甲", 1, true}});
        core::openFile().CurrentSheetName = kindFile() + "_0";
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.stamp = [] { return std::string("202404031405"); };
            d.imText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            EXPECT_TRUE(fs::exists(KELMAR::RunWorkFolder("ZIP") + "/Qv_SO_MAPT01_Bk.000"));
            if (closeBox) d.close();
            else d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
        EXPECT_FALSE(fs::exists(dir.file("program/ZIP")));
        EXPECT_FALSE(fs::exists(dir.file("program/TMP")));
    }
}

TEST_F(GeneralBackup, DrawingNamesThatLeaveTheValuationFolderAreNeitherPackedNorRestored) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    const std::string from = dir.file("0007");
    const std::string label = "取引事例(一般の標準地)";
    std::ofstream(dir.file("outside.bmp")) << "not a case's drawing";
    registerDrawings(from, label, "甲", 1, "../outside.bmp", "");
    registerDrawings(from, label, "乙", 2, "ok.bmp", "");
    std::ofstream(from + "/ok.bmp") << "ok";
    backupTicked({{"甲", 1, true}, {"乙", 2, true}});
    textInArchive(zipPath(), "SO_T01.TXT");
    archives::extract(dir.file("unpacked/Qv_SO_MAPT01_Bk.000"), dir.file("set"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("set/outside.bmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("set/ok.bmp")));
    // Restored elsewhere, the outside name is refused and said so; the other row comes back.
    std::filesystem::create_directories(dir.file("deep/0008"));
    restore(zipPath(), {1, 2}, 0, {}, [&] {
        ui.answerMsgBox("フォルダの外を指しているため", forms::vbOK);
        ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    });
    EXPECT_EQ(registerRows(dir.file("0008")), (std::vector<std::string>{label + "|乙|2|0|ok.bmp|"}));
}

TEST_F(GeneralBackup, OlderCompanionsFillTheAllocationSheetsByTheirOwnLayout) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    // The case's text re-tagged "H31"; its companion written in the layout before "SO2020".
    const std::string current = text::fromCp932(textInArchive(zipPath(), "SO_T01.TXT"));
    const std::string work = dir.file("older");
    std::filesystem::create_directories(work);
    {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromUtf8(current);
        in.field();
        in.field();
        const auto rec = backup::readTransactionRecord(1, in, "SO2023");
        T_sisan::TextRecordWriter out;
        out.text("H31");
        out.number(1);
        out.endRecord();
        for (const auto& item : rec.items) {
            if (item.quoted) out.text(item.text);
            else out.number(std::atof(item.text.c_str()));
        }
        out.endRecord();
        ASSERT_TRUE(out.saveCp932(work + "/SO_T01.TXT"));
    }
    namespace A = cases::allocation;
    int numberRow = 0;
    for (int row = 1; row <= A::kRows && !numberRow; ++row)
        if (row != 7 && A::CellType(3, row) == A::kNumber) numberRow = row;
    ASSERT_GT(numberRow, 0);
    T_sisan::TextRecordWriter old;
    old.text("H31");
    old.number(1);
    old.endRecord();
    old.text("甲");
    old.number(1);
    old.number(0);
    old.text("古い備考,あり");
    old.number(2);
    old.number(0);
    for (int row = 1; row <= A::kRows; ++row) {
        if (row == 7) {
            old.number(70);
            old.number(75);
            old.number(76);
            old.text("旧建物");
            continue;
        }
        for (int col = 1; col <= 6; ++col) {
            const int t = A::CellType(col, row);
            if (t == A::kLabel || t == A::kButton) continue;
            if (t == A::kCombo) old.text(A::ComboItems(col, row).empty() ? "" : A::ComboItems(col, row).front());
            else old.number(col == 3 && row == numberRow ? 123456 : 0);
        }
    }
    old.text("小数点1桁");
    old.text("千円");
    old.text("");
    old.endRecord();
    ASSERT_TRUE(old.saveCp932(work + "/SO_T01_DENTAKU.TXT"));
    const std::string archive = dir.file("dest/old/SO_T01.zip");
    std::filesystem::create_directories(dir.file("dest/old"));
    archives::createZip(archive, archives::filesOf(work, "*.*"), dao::databasePassword());
    restore(archive, {1}, 0, {}, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(ui.lastMessage(), "1件データを復元しました。");
    A::Sheet sheet;
    ASSERT_TRUE(A::DATA_GET(sheet, dir.file("0008/SO_T01_DENTAKU.MDB"), {"甲", 1}, 11));
    EXPECT_EQ(sheet.remark, "古い備考,あり");
    EXPECT_EQ(sheet.option, 2);
    EXPECT_EQ(sheet.check, 0);
    EXPECT_EQ(sheet.digits, "小数点1桁");
    EXPECT_EQ(sheet.unit, "千円");
    EXPECT_EQ(sheet.number(numberRow), 123456);
    EXPECT_EQ(sheet.number(7), 70);
}

TEST_F(GeneralBackup, ADrawingSetThatDoesNotExtractIsSaidSoAndTheCasesStay) {
    storeCase("甲", 1, 1);
    registerDrawings(dir.file("0007"), "取引事例(一般の標準地)", "甲", 1, "a.bmp", "");
    std::ofstream(dir.file("0007/a.bmp")) << "image";
    backupTicked({{"甲", 1, true}});
    // The drawing piece inside the archive damaged, the archive packed again.
    textInArchive(zipPath(), "SO_T01.TXT");
    const std::string piece = dir.file("unpacked/Qv_SO_MAPT01_Bk.000");
    std::string bytes = readFile(piece);
    ASSERT_GT(bytes.size(), 40u);
    bytes.resize(bytes.size() / 2);
    std::ofstream(piece, std::ios::binary | std::ios::trunc) << bytes;
    const std::string damaged = dir.file("dest/damaged/SO_T01.zip");
    std::filesystem::create_directories(dir.file("dest/damaged"));
    archives::createZip(damaged, archives::filesOf(dir.file("unpacked"), "*.*"), dao::databasePassword());
    // The piece is not the one its list names: named so, and the drawings are not taken.
    restore(damaged, {1}, 0, [](backup::SO_TXT_REST_Zip& d) { d.Check1[0].setValue(1); }, [&] {
        ui.answerMsgBox("一覧ファイルに記録されたこのバックアップのものではありません（大きさが違います）。", forms::vbCancel);
        ui.answerMsgBox("1件データを復元しました。", forms::vbOK);
    });
    EXPECT_EQ(storedValue(dir.file("0008/SO_T01.MDB"), "文字テーブル", "甲", 1, "SO_T01_1", 30), "文1030,x");
    EXPECT_TRUE(registerRows(dir.file("0008")).empty());
    EXPECT_TRUE(ui.pending().empty());
}

namespace {

// The rows a case has in the kind's file and in its allocation file, per table.
std::map<std::string, long long> caseRows(const std::string& folder, int kind, const std::string& name, double number) {
    std::map<std::string, long long> out;
    const std::string file = folder + "/SO_T0" + std::to_string(kind) + ".MDB";
    const std::string sheet = folder + "/SO_T0" + std::to_string(kind) + "_DENTAKU.MDB";
    if (std::filesystem::exists(file)) {
        auto db = dao::Database::open(file);
        for (const char* t : {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル", "SS文字テーブル", "SS実数テーブル"})
            out[t] = db.openRecordset(std::string("SELECT COUNT(*) FROM ") + t + " WHERE 管理名 = ? AND 管理番号 = ?", {name, number})[0]
                         .value()
                         .toLong();
    }
    if (std::filesystem::exists(sheet)) {
        auto db = dao::Database::open(sheet);
        for (const char* t : {"文字テーブル", "数値テーブル"})
            out[std::string("配分法") + t] =
                db.openRecordset(std::string("SELECT COUNT(*) FROM ") + t + " WHERE 番号1 = ? AND 番号2 = ?", {name, number})[0]
                    .value()
                    .toLong();
    }
    return out;
}

}  // namespace

// The restore killed at any point of its run: after the next start every case is whole in both
// its files or absent from both.
TEST_F(GeneralBackup, AKilledRestoreLeavesEveryCaseWholeOrAbsentAfterTheNextStart) {
    const std::vector<std::pair<std::string, double>> keys = {{"甲", 1}, {"乙", 2}, {"丙", 3}, {"丁", 4}, {"戊", 5}};
    for (std::size_t i = 0; i < keys.size(); ++i) storeCase(keys[i].first, keys[i].second, static_cast<int>(i) + 1);
    std::vector<std::tuple<std::string, double, bool>> rows;
    for (const auto& [n, no] : keys) rows.emplace_back(n, no, true);
    backupTicked(rows);
    std::map<std::string, std::map<std::string, long long>> whole;
    for (const auto& [n, no] : keys) {
        whole[n] = caseRows(dir.file("0007"), 1, n, no);
        ASSERT_GT(whole[n]["配分法文字テーブル"] + whole[n]["配分法数値テーブル"], 0) << "the case has companion rows";
    }
    auto run = [&] {
        restore(zipPath(), {1, 2, 3, 4, 5}, 0, {}, [&] { ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
    };
    auto fresh = [&] {
        dao::releaseIdleConnections();
        std::filesystem::remove_all(dir.path() / "0008");
        std::filesystem::create_directories(dir.path() / "0008");
    };
    fresh();
    const auto measured = testing_support::RunChild(run);
    ASSERT_EQ(measured.exitCode, 0);
    for (const auto& [n, no] : keys) ASSERT_EQ(caseRows(dir.file("0008"), 1, n, no), whole[n]) << n;
    int wholeRounds = 0, emptyRounds = 0;
    // Points over the whole run, and every write of its last part, where the files commit.
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 8);
    for (long long at = std::max(1LL, measured.writes - 40); at <= measured.writes; ++at) points.push_back(at);
    for (long long at : points) {
        fresh();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed) << "write " << at;
        KELMAR::RemoveStaleTemporaries();  // the next start
        int present = 0;
        for (const auto& [n, no] : keys) {
            const auto got = caseRows(dir.file("0008"), 1, n, no);
            EXPECT_TRUE(testing_support::NoRows(got) || got == whole[n]) << "write " << at << ": " << n << " " << ::testing::PrintToString(got);
            present += testing_support::NoRows(got) ? 0 : 1;
        }
        (present == 0 ? emptyRounds : wholeRounds) += 1;
        EXPECT_FALSE(std::filesystem::exists(dir.file("0008/.merovin-commits")));
    }
    EXPECT_GT(emptyRounds, 0);
    EXPECT_GT(wholeRounds, 0) << "the last writes come after the batch's commit point";
}

// ﾌｧｲﾙ復元 with the drawings killed at any point of its run, the drawings' register of the file in
// place: after the next start the cards and sheets never stand restored beside the old register
// and drawings without a word: the start says what the restore left, or the register and drawings
// came in with the cases.
TEST_F(GeneralBackup, ACaseRestoreKilledBeforeItsDrawingsStandIsToldAtTheNextStart) {
    // As the program runs: the program folder the user's own, where the notes of work files and
    // of the restore are kept.
    shell::setOwnFolder(core::folders().ProgramFolder);
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    const std::string label = "取引事例(一般の標準地)";
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    registerDrawings(dir.file("0007"), label, "甲", 1, "a.bmp", "b.jpg");
    registerDrawings(dir.file("0007"), label, "乙", 2, "c.bmp", "");
    for (const char* f : {"a.bmp", "b.jpg", "c.bmp"}) std::ofstream(dir.file(std::string("0007/") + f)) << "image " << f;
    backupTicked({{"甲", 1, true}, {"乙", 2, true}});
    const auto whole = caseRows(dir.file("0007"), 1, "甲", 1);
    auto run = [&] {
        restore(zipPath(), {1, 2}, 0, [](backup::SO_TXT_REST_Zip& d) { d.Check1[0].setValue(1); },
                [&] { ui.answerMsgBox("件データを復元しました。", forms::vbOK); });
    };
    auto fresh = [&] {
        dao::releaseIdleConnections();
        std::filesystem::remove_all(dir.path() / "0008");
        std::filesystem::create_directories(dir.path() / "0008");
        // The file's own register, with a drawing of another case.
        registerDrawings(dir.file("0008"), label, "丙", 3, "own.bmp", "");
        std::ofstream(dir.file("0008/own.bmp")) << "the file's own drawing";
    };
    fresh();
    const std::vector<std::string> ownRegister = registerRows(dir.file("0008"));
    const auto measured = testing_support::RunChild(run);
    ASSERT_EQ(measured.exitCode, 0);
    ASSERT_EQ(registerRows(dir.file("0008")).size(), 3u) << "the whole run brings both register rows";
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 6);
    for (long long at = std::max(1LL, measured.writes - 60); at <= measured.writes; ++at) points.push_back(at);
    int told = 0, withoutDrawings = 0;
    for (long long at : points) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        fresh();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        // The next start.
        auto boxes = testing_support::RuleBoxes::install({});
        shell::recoverNotedReplacements();
        KELMAR::RemoveStaleTemporaries();
        backup::TellInterruptedCaseRestores();
        boxes->uninstall();
        const bool casesIn = caseRows(dir.file("0008"), 1, "甲", 1) == whole;
        const bool registerIn = registerRows(dir.file("0008")).size() == 3u;
        EXPECT_TRUE(registerIn || registerRows(dir.file("0008")) == ownRegister) << "the register whole, old or new";
        bool said = false;
        for (const std::string& p : boxes->prompts) said = said || p.find("図面台帳と図面は元のままです。") != std::string::npos;
        if (casesIn && !registerIn) {
            ++withoutDrawings;
            EXPECT_TRUE(said) << "the cases stand without their drawings and nothing says so";
        }
        told += said ? 1 : 0;
        if (registerIn) EXPECT_FALSE(said) << "the drawings came in: nothing was left";
        EXPECT_FALSE(std::filesystem::exists(dir.file("program/.merovin-case-restore"))) << "the note goes once told";
    }
    EXPECT_GT(withoutDrawings, 0) << "some kill falls between the cases and their drawings";
    EXPECT_GE(told, withoutDrawings);
}

// On a disk that fills up at several points the restore stores whole cases or none, says so, and the
// archive is left as it was.
TEST_F(GeneralBackup, AFullDiskStopsTheRestoreWithEveryCaseWholeOrAbsent) {
    const std::vector<std::pair<std::string, double>> keys = {{"甲", 1}, {"乙", 2}, {"丙", 3}, {"丁", 4}};
    for (std::size_t i = 0; i < keys.size(); ++i) storeCase(keys[i].first, keys[i].second, static_cast<int>(i) + 1);
    std::vector<std::tuple<std::string, double, bool>> rows;
    for (const auto& [n, no] : keys) rows.emplace_back(n, no, true);
    backupTicked(rows);
    const std::string archiveBytes = readFile(zipPath());
    std::map<std::string, std::map<std::string, long long>> whole;
    for (const auto& [n, no] : keys) whole[n] = caseRows(dir.file("0007"), 1, n, no);
    long long taken = 0;
    {
        testing_support::FullDisk disk(1LL << 40);
        restore(zipPath(), {1, 2, 3, 4}, 0, {}, [&] { ui.answerMsgBox("4件データを復元しました。", forms::vbOK); });
        taken = (1LL << 40) - *dao::faults::freeSpace();
    }
    ASSERT_GT(taken, 0);
    for (int part = 1; part <= 4; ++part) {
        dao::releaseIdleConnections();
        std::filesystem::remove_all(dir.path() / "0008");
        std::filesystem::create_directories(dir.path() / "0008");
        ui.clearMessages();
        {
            testing_support::FullDisk disk(taken * part / 5);
            restore(zipPath(), {1, 2, 3, 4}, 0, {}, [&] { ui.answerMsgBox("", forms::vbOK); });
        }
        const std::string message = ui.lastMessage();
        SCOPED_TRACE(message);
        EXPECT_NE(message.find("復元を途中で中止しました。"), std::string::npos);
        EXPECT_NE(message.find("ディスクの空き容量が不足しています。"), std::string::npos);
        int present = 0;
        for (const auto& [n, no] : keys) {
            const auto got = caseRows(dir.file("0008"), 1, n, no);
            EXPECT_TRUE(testing_support::NoRows(got) || got == whole[n]) << n;
            present += testing_support::NoRows(got) ? 0 : 1;
        }
        EXPECT_NE(message.find(std::to_string(present) + "件データを復元しました。"), std::string::npos) << "the count said is the count stored";
        EXPECT_EQ(readFile(zipPath()), archiveBytes);
    }
}

// A count the case file's first record cannot hold stops the listing with the file's name.
TEST_F(GeneralBackup, ACountItCannotHoldIsRefusedNamingTheFile) {
    storeCase("甲", 1, 1);
    backupTicked({{"甲", 1, true}});
    const std::string text = text::fromCp932(textInArchive(zipPath(), "SO_T01.TXT"));
    const auto comma = text.find(',');
    const auto lineEnd = text.find("\r\n");
    ASSERT_NE(comma, std::string::npos);
    for (const std::string count : {"1e30", "-1", "1.5", "x"}) {
        SCOPED_TRACE(count);
        testing_support::writeFile(dir.file("unpacked/SO_T01.TXT"), text::toCp932(text.substr(0, comma + 1) + count + text.substr(lineEnd)));
        const std::string bad = dir.file("dest/bad/SO_T01.zip");
        std::filesystem::remove_all(dir.file("dest/bad"));
        std::filesystem::create_directories(dir.file("dest/bad"));
        archives::createZip(bad, archives::filesOf(dir.file("unpacked"), "*.*"), dao::databasePassword());
        core::openFile().CurrentFileNumber = 8;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            ui.answerMsgBox("「SO_T01.TXT」の件数（" + count + "）が正しくありません。", forms::vbOK);
            d.Command1[0].click();
            EXPECT_FALSE(d.grid().visible());
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(bad);
        card->SSActiveToolBars1.run("ID_相続税FD復元");
        EXPECT_TRUE(ui.pending().empty());
    }
}

// ﾌｧｲﾙ複写 of the case list with the archive of an earlier backup at the destination: a run that
// cannot deliver - the destination read-only during the run, a full disk, キャンセル at a
// question - leaves every tick of the list and the earlier archive as they were, the ticks while
// its question 「複写先に書き込めません…継続しますか？」 stands too, and ends with a message that
// says nothing was written there. The run that delivers clears the ticks the drawing step carried.
TEST_F(GeneralBackup, TheTicksGoOnlyWithADeliveredArchive) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    registerDrawings(dir.file("0007"), "取引事例(一般の標準地)", "甲", 1, "a.bmp", "");
    std::ofstream(dir.file("0007/a.bmp")) << "image a";
    const std::string dest = dir.file("dest");
    auto ticks = [&] {
        std::string t;
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) t += list.vaSpread1.GetText(1, r) == "1" ? '1' : '0';
        return t;
    };
    std::optional<testing_support::ReadOnlyFolder> locked;
    std::optional<testing_support::DiskFull> full;
    bool lockable = true;
    backup::SO_TXT_COPY* running = nullptr;
    const std::string nothing = "複写を中止しました。複写先には何も書き込んでいません。";
    struct Fault {
        const char* what;
        std::function<void()> script;
        const char* said;
    };
    const std::vector<Fault> faults = {
        {"the destination made read-only during the run, then キャンセル",
         [&] {
             ui.answerMsgBox("に複写しても良いですか", forms::vbOK, [&] {
                 locked.emplace(dest);
                 lockable = locked->effective();
             });
             ui.answerMsgBox("複写先に書き込めません。", forms::vbCancel, [&] { EXPECT_EQ(ticks(), "11"); });
             ui.answerMsgBox(nothing, forms::vbOK);
         },
         nothing.c_str()},
        {"a full disk under the work files",
         [&] {
             ui.answerMsgBox("に複写しても良いですか", forms::vbOK, [&] { full.emplace(16); });
             ui.answerMsgBox("書き込めません。", forms::vbCancel);
             ui.answerMsgBox("複写を中止しました。", forms::vbOK);
         },
         "複写を中止しました。"},
        {"キャンセル at the question",
         [&] { ui.answerMsgBox("に複写しても良いですか", forms::vbCancel); }, "に複写しても良いですか"},
        {"キャンセル and the close box while the run's question stands",
         [&] {
             ui.answerMsgBox("に複写しても良いですか", forms::vbOK, [&] { locked.emplace(dest); });
             ui.answerMsgBox("複写先に書き込めません。", forms::vbCancel, [&] {
                 running->CSCmdBtn1[1].click();
                 running->close();
                 EXPECT_TRUE(running->isLoaded()) << "the run goes on to its end";
             });
             ui.answerMsgBox(nothing, forms::vbOK);
         },
         nothing.c_str()},
    };
    if (!list.isLoaded()) list.Load();
    core::openFile().CurrentSheetName = "SO_T01_0";
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        std::ofstream(zipPath(), std::ios::binary | std::ios::trunc) << "the backup of last week";
        list.list({{"甲", 1, true}, {"乙", 2, true}});
        ui.clearMessages();
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            running = &d;
            d.imText1[0].setText(dest);
            fault.script();
            d.CSCmdBtn1[0].click();
            full.reset();
            locked.reset();
            d.CSCmdBtn1[1].click();
        });
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_NE(ui.lastMessage().find(fault.said), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(ticks(), "11");
        EXPECT_EQ(readFile(zipPath()), "the backup of last week");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dest), {}), 1);
    }
    EXPECT_TRUE(lockable) << "the destination could not be made read-only here";
    // Read-only at the first try, writable again at the second: delivered, and the ticks go.
    ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_COPY&>(f);
        d.imText1[0].setText(dest);
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK, [&] { locked.emplace(dest); });
        ui.answerMsgBox("複写先に書き込めません。", forms::vbOK, [&] {
            EXPECT_EQ(ticks(), "11");
            locked.reset();
        });
        ui.answerMsgBox("2件のデータを複写しました。", forms::vbCancel);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ticks(), "00");
    EXPECT_NE(readFile(zipPath()), "the backup of last week");
}

// The archive delivered over last week's takes its place whole and read back, or leaves it byte for
// byte with nothing beside it, the ticks kept and the words saying nothing was written, whichever
// step of the delivery fails.
TEST_F(GeneralBackup, TheArchiveDeliveredOverAnOlderOneStandsWholeOrLeavesItAsItWas) {
    storeCase("甲", 1, 1);
    storeCase("乙", 2, 2);
    const std::string dest = dir.file("dest");
    auto ticks = [&] {
        std::string t;
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) t += list.vaSpread1.GetText(1, r) == "1" ? '1' : '0';
        return t;
    };
    if (!list.isLoaded()) list.Load();
    core::openFile().CurrentSheetName = "SO_T01_0";
    std::string last;
    auto lay = [&] {
        std::filesystem::remove_all(dest);
        std::filesystem::create_directories(dest);
        std::ofstream(zipPath(), std::ios::binary | std::ios::trunc) << "the backup of last week";
        list.list({{"甲", 1, true}, {"乙", 2, true}});
    };
    auto run = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"に複写しても良いですか", forms::vbOK}, {"複写先に書き込めません。", forms::vbCancel}});
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.imText1[0].setText(dest);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
        boxes->uninstall();
        last = boxes->last();
    };
    auto state = [&] {
        shell::recoverReplacements(dest);  // the next start
        const std::string now = readFile(zipPath());
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dest)) names += " " + e.path().filename().string();
        if (now == "the backup of last week")
            return "old, ticks " + ticks() + (last.find("複写先には何も書き込んでいません") != std::string::npos ? ", said" : ", told: " + last) + names;
        return std::string(archives::list(zipPath(), dao::databasePassword()).empty() ? "broken" : "new") + ", ticks " + ticks() +
               (last.find("2件のデータを複写しました。") != std::string::npos ? ", said" : ", told: " + last) + names;
    };
    const std::string name = " " + std::filesystem::path(zipPath()).filename().string();
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, ticks 11, said" + name, "new, ticks 00, said" + name,
                                                         [&](const std::string& p) { return p.rfind(dest + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the delivery goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}

// ﾌｧｲﾙ複写 of the case list over last week's archive in a folder of the user's, killed at each of its
// writes: once the next start has been (a copy into a folder the start does not look at notes its
// work in the program folder), the destination holds the old archive or the new one, whole, and
// nothing else. With the destination made immutable as the copy takes its name, the last message
// says the archive stayed and names the work folder that stands there (never that nothing was
// written), and the next start once the folder can be written again clears it.
TEST_F(GeneralBackup, ACopyKilledOrRefusedAtItsLastRenameLeavesNoWorkFileAfterTheNextStart) {
    storeCase("甲", 1, 1);
    const std::string dest = dir.file("dest");
    shell::setOwnFolder(core::folders().ProgramFolder);
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    const std::string old = "the backup of last week";
    auto layOld = [&] {
        std::filesystem::remove_all(dest);
        std::filesystem::create_directories(dest);
        std::ofstream(zipPath(), std::ios::binary) << old;
    };
    auto copyRun = [&](std::function<void()> script) {
        if (!list.isLoaded()) list.Load();
        list.list({{"甲", 1, true}});
        core::openFile().CurrentSheetName = "SO_T01_0";
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.imText1[0].setText(dest);
            script();
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
    };
    auto delivered = [&] {
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
    };
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dest)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto nextStart = [] {
        shell::recoverNotedReplacements();
        KELMAR::RemoveStaleTemporaries();
    };
    layOld();
    const long long writes = testing_support::RunChild([&] { copyRun(delivered); }).writes;
    ASSERT_GT(writes, 2);
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild([&] { copyRun(delivered); }, at).killed);
        nextStart();
        EXPECT_EQ(entries(), std::vector<std::string>{"SO_T01.zip"});
        const std::string now = readFile(zipPath());
        if (now != old) {
            const auto listed = archives::list(zipPath(), dao::databasePassword());
            EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const auto& e) { return e.name == "SO_T01.TXT"; }))
                << "the new archive whole";
        }
    }

    layOld();
    std::optional<testing_support::ReadOnlyFolder> locked;
    shell::faults::setStepFailure([&](shell::faults::Step step, const std::string& path) {
        if (step == shell::faults::Step::In && path == zipPath() && !locked) locked.emplace(dest);
        return 0;
    });
    copyRun([&] {
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("複写先に書き込めません。", forms::vbCancel);
        ui.answerMsgBox("複写を中止しました。", forms::vbOK);
    });
    shell::faults::setStepFailure(nullptr);
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_TRUE(locked && locked->effective()) << "the destination could not be made immutable here";
    const std::string last = ui.lastMessage();
    EXPECT_EQ(last.find("複写先には何も書き込んでいません"), std::string::npos) << last;
    EXPECT_NE(last.find("複写先のファイルは元のままです。"), std::string::npos) << last;
    // The work folder and the old file (the mark of the disk the work's note knows stays with them).
    std::vector<std::string> standing;
    for (const std::string& e : entries())
        if (e.rfind(shell::kDiskMarkPrefix, 0) != 0) standing.push_back(e);
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_NE(last.find(dest + "/" + standing.front()), std::string::npos) << "the work folder named: " << last;
    EXPECT_EQ(readFile(zipPath()), old);
    locked.reset();
    nextStart();
    EXPECT_EQ(entries(), std::vector<std::string>{"SO_T01.zip"});
    EXPECT_EQ(readFile(zipPath()), old);
}

// The restore list names each land class by its own word: a 更地+借地権等 case is not passed off as a
// leasehold one.
TEST(TransactionListWords, EachLandClassCodeHasTheListsWord) {
    struct Case {
        int kind, code;
        const char* word;
    } cases[] = {{1, 1, "更地"},   {1, 2, "借地権"},   {1, 3, "更地+借地権"}, {2, 3, "更地+借地権"}, {1, 4, ""},
                 {3, 1, "原価法"}, {3, 2, "転換後"}, {3, 3, "見込地"},     {3, 4, "ｺﾞﾙﾌ場"},     {3, 5, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(backup::landClassWord(c.kind, c.code), c.word) << c.kind << " " << c.code;
}
