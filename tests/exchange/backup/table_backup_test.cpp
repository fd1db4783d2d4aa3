// Comparison tables and factor formats backed up from their lists and restored on their editors:
// from the archive, and from a folder through 旧形式ﾌｧｲﾙ復元.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/base/context.h"
#include "exchange/backup/backup_dialogs.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "support/fault_run.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"

namespace {

// Fixture whose temp folder plays the whole installation: "0001" is the valuation file backed up,
// "0002" the empty one restored into, "dest" takes the archives. The tests switch files with
// useFolder() and then ask HjnPath() or You4Path() again, so the order of those calls decides
// which file is read or written.
class TableBackup : public ::testing::Test {
protected:
    // The context and the table states are global and outlive a test, so they are reset here as
    // well as in TearDown(). The folders are set after the reset, and the dialogs are registered
    // before any toolbar or list command opens one.
    void SetUp() override {
        backup::RegisterBackupDialogs();
        core::resetContext();
        tables::resetHjnState();
        tables::resetYou4State();
        core::folders().ProgramFolder = dir.file("program");
        core::folders().RootFolder = dir.file("program");
        for (const char* d : {"program", "0001", "0002", "dest", "Kihon"}) std::filesystem::create_directories(dir.path() / d);
        useFolder("0001");
        core::openFile().BaseDataFolder = dir.file("Kihon") + "/";
    }
    void TearDown() override {
        core::resetContext();
        tables::resetHjnState();
        tables::resetYou4State();
    }
    // The trailing slash belongs to the value. The folder itself is not made here: it must exist
    // already, from SetUp() or from the test.
    void useFolder(const std::string& f) { core::openFile().CurrentFileFolder = dir.file(f) + "/"; }

    // Builds a table wholly from its arguments, so a test makes the expected table again instead
    // of keeping the written one. For n = 2 and seed = 1 the titles are "11" and "21", the
    // differentials 2.5 and 4, the rates 1 on the diagonal, 2.5 at (1,2) and -0.5 at (2,1). Every
    // number is a multiple of 0.5, which a double holds exactly.
    static T_sisan::HjnTable table(const std::string& item, int n, int seed) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "街路条件", item, 1, 1};
        t.category = 2;
        t.digits = 3;
        t.rounding = 2;
        t.resize(n);
        // Grades count from 1 in setRate(), while the two vectors count from 0.
        for (int i = 1; i <= n; ++i) {
            t.titles[i - 1] = std::to_string(i * 10 + seed);
            t.differentials[i - 1] = i * 1.5 + seed;
            for (int j = 1; j <= n; ++j) t.setRate(i, j, (j - i) * 1.5 + seed);
        }
        return t;
    }
    // Compares numbers without a tolerance, which the values of table() allow. The grade counts
    // are asserted before the loops, so rate() is not asked for a grade that one of the tables
    // lacks.
    static void expectSame(const T_sisan::HjnTable& a, const T_sisan::HjnTable& b) {
        EXPECT_EQ(a.key.item, b.key.item);
        EXPECT_EQ(a.key.zoneNumber, b.key.zoneNumber);
        EXPECT_EQ(a.category, b.category);
        EXPECT_EQ(a.digits, b.digits);
        EXPECT_EQ(a.rounding, b.rounding);
        EXPECT_EQ(a.titles, b.titles);
        EXPECT_EQ(a.differentials, b.differentials);
        ASSERT_EQ(a.grades(), b.grades());
        for (int i = 1; i <= a.grades(); ++i)
            for (int j = 1; j <= a.grades(); ++j) EXPECT_EQ(a.rate(i, j), b.rate(i, j)) << i << "," << j;
    }

    // Three tables of the file backed up into dest/SO_HJN.zip and its text unpacked.
    void backUpThreeTables() {
        const std::string path = T_sisan::HjnPath();
        T_sisan::WriteHjnTable(path, table("道路幅員", 3, 0));
        T_sisan::WriteHjnTable(path, table("歩道", 2, 1));
        T_sisan::WriteHjnTable(path, table("系統", 4, 2));
        backupTables();
        ASSERT_TRUE(std::filesystem::exists(archive()));
        archives::extract(archive(), unpacked(), dao::databasePassword());
    }
    std::string archive() { return dir.file("dest/SO_HJN.zip"); }
    std::string unpacked() { return dir.file("unpacked"); }

    // The list's ticked tables copied into dest/.
    void backupTables() {
        // The editor is a local handed to the list, so the list is unloaded at the end of this
        // function, before the editor goes out of scope.
        SO_HJN_1 editor;
        SO_HJN_0& list = ui.load<SO_HJN_0>(editor);
        list.DATA_LOAD(true);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 3);
        ASSERT_TRUE(list.Command1[8].enabled());
        list.Command1[0].click();  // 全ON
        // The dialog runs inside the click on Command1[8], so its script and both message answers
        // are queued before that click. In the script button 0 starts the copy and button 1 closes
        // the dialog.
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            EXPECT_EQ(d.lblTxtName.caption(), "SO_HJN.zip");
            d.imText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("3件のデータを複写しました。", forms::vbCancel);
        list.Command1[8].click();
        // The written rows are unticked in the list.
        EXPECT_EQ(list.vaSpread1.GetText(1, 2), "0");
        list.Unload();
    }

    // Declared before ui and therefore destroyed after it.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(TableBackup, TicksOfTheListComeBackOnTheEditorFromTheArchiveAndFromAFolder) {
    backUpThreeTables();
    const std::string archive = this->archive();
    const std::string out = unpacked();

    // Each record: 12 head items and R x C cells (3 grades: 3 rows of 5 columns).
    auto in = T_sisan::TextRecordReader::fromCp932File(out + "/SO_HJN.TXT");
    // field() moves on through the text, so these two reads must stay in this order: the tag
    // first, then the number of records.
    EXPECT_EQ(in.field().text, "SO2023");
    EXPECT_EQ(in.field().text, "3");

    // The archive restore on the editor of an empty file: only the ticked second table.
    useFolder("0002");
    // Loaded after the switch to "0002", so the editor starts on the file without tables.
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        // This button asks for the archive; the answer is the one queued by answerFileDialog()
        // before the toolbar command runs.
        d.Command1[0].click();
        ASSERT_EQ(d.grid().MaxRows(), 3);
        // The row is found by its item name in column 5, so the test does not depend on the order
        // in which the tables are listed.
        for (int r = 1; r <= 3; ++r)
            if (d.grid().GetText(5, r) == "歩道") d.grid().SetText(1, r, "1");
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(archive);
    ui.answerMsgBox("1件データを復元しました。", forms::vbOK);
    ed.SSActiveToolBars1.run("ID_データ復元");
    auto second = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "歩道"});
    ASSERT_TRUE(second);
    expectSame(*second, table("歩道", 2, 1));
    EXPECT_FALSE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "道路幅員"}));

    // 旧形式ﾌｧｲﾙ復元: the text where it lies, all three, the stored one overwritten without a question.
    ui.onModal("SO_TXT_REST", [&](forms::Form& f) {
        // Both restore dialogs are the same class under two form names, so this cast holds for
        // "SO_TXT_REST" too.
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        EXPECT_EQ(d.CSCmdBtn1[3].caption(), "復元開始");
        d.ImText1[0].setText(out);
        // Button 2 lists the folder typed above, button 0 ticks every row, and button 3 starts the
        // restore. Listing has to come first, as there are no rows to tick before it.
        d.CSCmdBtn1[2].click();
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerMsgBox("3件データを復元しました。", forms::vbOK);
    ed.SSActiveToolBars1.run("ID_旧形式データ復元");
    // The first element names the tuple type in full because the type of the list cannot be
    // deduced from the bare braces that follow.
    for (auto [item, n, seed] : {std::tuple<const char*, int, int>{"道路幅員", 3, 0}, {"歩道", 2, 1}, {"系統", 4, 2}}) {
        auto t = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", item});
        ASSERT_TRUE(t) << item;
        expectSame(*t, table(item, n, seed));
    }
    // Every queued answer has been used. An overwrite question would have needed an answer of its
    // own, and none was queued.
    EXPECT_TRUE(ui.pending().empty());
}

// Listing the same comparison tables again (一覧) keeps the ticks already set, in both restores.
TEST_F(TableBackup, ListingTheSameTablesAgainKeepsTheTicks) {
    backUpThreeTables();
    const std::string archive = this->archive();
    const std::string out = unpacked();
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    struct Case {
        const char* dialog;
        const char* tool;
    } cases[] = {{"SO_TXT_REST", "ID_旧形式データ復元"}, {"SO_TXT_REST_Zip", "ID_データ復元"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Filled inside the dialog's script and checked after the command returns, when the dialog
        // is already closed. It is new for each case, so ticks of the first dialog do not run into
        // the second.
        std::vector<std::string> ticks;
        ui.onModal(c.dialog, [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            if (std::string(c.dialog) == "SO_TXT_REST") {
                d.ImText1[0].setText(out);
                d.CSCmdBtn1[2].click();
            } else {
                d.Command1[0].click();
            }
            ASSERT_EQ(d.grid().MaxRows(), 3);
            // Only row 2 is ticked before the second listing, so the expected "0", "1", "0" fails
            // both when ticks are lost and when they land on another row.
            d.grid().SetText(1, 2, "1");
            d.CSCmdBtn1[2].click();
            for (int r = 1; r <= d.grid().MaxRows(); ++r) ticks.push_back(d.grid().GetText(1, r));
            d.CSCmdBtn1[4].click();
        });
        // Only the archive dialog asks for a file. An answer queued for the folder dialog would
        // stay unused and fail the check of pending() at the end.
        if (std::string(c.dialog) == "SO_TXT_REST_Zip") ui.answerFileDialog(archive);
        ed.SSActiveToolBars1.run(c.tool);
        EXPECT_EQ(ticks, (std::vector<std::string>{"0", "1", "0"}));
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(TableBackup, FactorFormatsComeBackWithTheCurrentSpelling) {
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    f.rowCount = 72;
    // Row 3 should come back as written, its last value being the expertItem checked below. Row 20
    // carries the spelling 建ぺい率 and is expected back as 建蔽率.
    f.rows[3] = {"道路幅員", "リニア", "道路幅員", "幅員", "", "", 1};
    f.rows[20] = {"建ぺい率", "マトリクス", "", "建ぺい率", "", "", 0};
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    // A format is looked up by zone and name, so changing the name alone gives a second one.
    T_sisan::You4Format g = f;
    g.name = "別表";
    T_sisan::WriteYou4Format(T_sisan::You4Path(), g);
    {
        SO_YOU_0& list = ui.load<SO_YOU_0>();
        list.DATA_LOAD(true);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 2);
        list.CSCmdBtn1[0].click();
        ui.onModal("SO_TXT_COPY", [&](forms::Form& form) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(form);
            EXPECT_EQ(d.lblTxtName.caption(), "SO_YOU_4.zip");
            d.imText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("2件のデータを複写しました。", forms::vbCancel);
        list.CSCmdBtn1[6].click();
        list.Unload();
    }
    const std::string archive = dir.file("dest/SO_YOU_4.zip");
    ASSERT_TRUE(std::filesystem::exists(archive));
    useFolder("0002");
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& form) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(form);
        d.Command1[0].click();
        ASSERT_EQ(d.grid().MaxRows(), 2);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(archive);
    ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    ed.SSActiveToolBars1.run("ID_データ復元");
    for (const char* name : {"標準", "別表"}) {
        auto r = T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", name);
        ASSERT_TRUE(r) << name;
        // Asserted first because at() throws for a row that did not come back.
        ASSERT_TRUE(r->rows.count(3));
        EXPECT_EQ(r->rows.at(3).compareItem, "道路幅員");
        EXPECT_EQ(r->rows.at(3).compareMethod, "リニア");
        EXPECT_EQ(r->rows.at(3).expertItem, 1);
        ASSERT_TRUE(r->rows.count(20));
        EXPECT_EQ(r->rows.at(20).compareItem, "建蔽率");
    }
}

// On a disk that fills up at several points the table restore stops at the table it could not store,
// names it and the cause, counts what it stored (each table whole), and leaves the archive as it was.
TEST_F(TableBackup, AFullDiskStopsTheRestoreAtTheTableItCouldNotStore) {
    const std::string path = T_sisan::HjnPath();
    const std::vector<std::pair<const char*, int>> items = {{"道路幅員", 9}, {"歩道", 8}, {"系統", 9}};
    for (std::size_t i = 0; i < items.size(); ++i) T_sisan::WriteHjnTable(path, table(items[i].first, items[i].second, static_cast<int>(i)));
    backupTables();
    const std::string archive = dir.file("dest/SO_HJN.zip");
    const std::string bytes = testing_support::readFile(archive);
    // Runs one whole restore with every row ticked. `end` is a piece of the closing message, so
    // the same steps serve the complete run and the stopped ones.
    auto restore = [&](const std::string& end) {
        SO_HJN_1& ed = ui.load<SO_HJN_1>();
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            for (int r = 1; r <= d.grid().MaxRows(); ++r) d.grid().SetText(1, r, "1");
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(archive);
        ui.answerMsgBox(end, forms::vbOK);
        ed.SSActiveToolBars1.run("ID_データ復元");
        ed.Unload();
    };
    auto fresh = [&] {
        // Connections still held to the old "0002" are let go before its files are removed.
        dao::releaseIdleConnections();
        std::filesystem::remove_all(dir.path() / "0002");
        std::filesystem::create_directories(dir.path() / "0002");
        useFolder("0002");
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), table("他の表", 2, 9));  // the file exists before the disk fills
    };
    fresh();
    long long taken = 0;
    {
        testing_support::FullDisk disk(1LL << 40);
        restore("3件データを復元しました。");
        // The space one complete restore uses: the budget at the start less what is left. It is
        // read while the disk limit is still in force.
        taken = (1LL << 40) - *dao::faults::freeSpace();
    }
    ASSERT_GT(taken, 0);
    std::set<std::string> messages;
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE(part);
        // Called before the limit is set, so laying out the starting file is not charged to the
        // budget.
        fresh();
        {
            // The budgets are 0, one third and two thirds of a complete run, all too small for it.
            // With taken = 300000 they are 0, 100000 and 200000. The multiplication comes first,
            // since part / 3 alone would be 0 each time.
            testing_support::FullDisk disk(taken * part / 3);
            restore("ディスクの空き容量が不足しています。");
        }
        const std::string message = ui.lastMessage();
        EXPECT_NE(message.find("復元を途中で中止しました。"), std::string::npos) << message;
        EXPECT_NE(message.find("を保存できませんでした。"), std::string::npos) << message;
        int stored = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto t = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", items[i].first});
            // A table may be absent, but one that is present must be whole. The count comes from
            // the file itself and is then looked for in the message.
            if (!t) continue;
            ++stored;
            expectSame(*t, table(items[i].first, items[i].second, static_cast<int>(i)));
        }
        EXPECT_NE(message.find(std::to_string(stored) + "件データを復元しました。"), std::string::npos) << message;
        EXPECT_TRUE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "他の表"})) << "what was there stays";
        EXPECT_EQ(testing_support::readFile(archive), bytes);
        EXPECT_TRUE(ui.pending().empty());
    }
}
