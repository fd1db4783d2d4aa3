// Direct-method income cases backed up from the case list and restored on their card into an empty
// file: every stored row, and older tags refused with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/settings.h"
#include "cases/flat_cards.h"
#include "cases/store_cards.h"
#include "cases/ui/card_fixture.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/case_records.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "support/source_data.h"
#include "tables/hjn_text.h"

namespace {

class DirectListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    DirectListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

class DirectBackup : public CardFileTest<Qv_SO_S01> {
protected:
    void SetUp() override {
        backup::RegisterBackupDialogs();
        CardFileTest<Qv_SO_S01>::SetUp();
        // Neither folder is expected from the base SetUp: 0008 is where file number 8 keeps its
        // database, dest is where the archives go.
        for (const char* d : {"0008", "dest"}) std::filesystem::create_directories(dir.path() / d);
        std::filesystem::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // The second test never loads the list, so unloading depends on isLoaded().
        if (list.isLoaded()) list.Unload();
        CardFileTest<Qv_SO_S01>::TearDown();
        cases::releaseStoreCards();
    }

    // Saves one case whose box values depend on the seed, while the grid cells, codes, option and
    // checks are the same for both cases. Name and number are written after the fill loop, so the
    // loop cannot leave other values in the key, and CurrentCaseS01 is given the same pair before
    // the save.
    void storeCase(const std::string& name, double number, int seed) {
        auto& c = *card;
        Sou_jirei::ClearS01Card(0);
        for (const auto& [box, index] : backup::transactionRecordBoxes(backup::kDirectKind)) {
            forms::Control* ctl = c.find(box, index);
            // Seed 1 gives small letters and seed 2 capitals: index 6 becomes "g" or "G", the
            // values expected later in the restore list. Number boxes get 10 to 16 for seed 1 and
            // 20 to 26 for seed 2, so mixed-up cases differ in the dump.
            if (auto* t = dynamic_cast<forms::TextBox*>(ctl)) t->setText(std::string(1, static_cast<char>((seed == 1 ? 'a' : 'A') + index % 26)));
            else if (auto* v = dynamic_cast<forms::NumberBox*>(ctl)) v->setValue(seed * 10 + index % 7);
        }
        auto& g = c.vaSpread_S01_3;
        // Arguments are column, row, text: columns 1, 3, 4 and 6 of the first row are filled.
        g.SetText(1, 1, "1");
        g.SetText(3, 1, "1");
        g.SetText(4, 1, "3");
        g.SetText(6, 1, "120");
        auto& codes = cases::caseState().TextCodesS01;
        // Entries 5 and 7 belong to boxes the record does not carry.
        for (int r = 1; r <= 17; ++r) codes(r, 1) = r == 5 || r == 7 ? 0 : r % 3;
        c.SSOption_S01_1[1].setValue(true);
        c.SSCheck_S01_1[0].setValue(1);
        c.SSCheck_S01_2[1].setValue(1);
        c.ImT_S01_1[0].setText(name);
        c.ImN_S01_1[0].setValue(number);
        cases::caseState().CurrentCaseS01 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveS01(), cases::SaveResult::Saved);
    }

    // Gives one sorted line per stored row, led by the table name, so files 7 and 8 can be
    // compared without regard to row order. A null becomes "(null)" and thus stays distinct from
    // an empty string.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        auto db = dao::Database::open(dir.file(folder + "/Qv_SO_S01.MDB"));
        for (const std::string& t : db.tableNames()) {
            auto rs = db.openRecordset("SELECT * FROM " + t);
            while (!rs.Eof()) {
                std::string row = t;
                for (int i = 0; i < rs.fieldCount(); ++i) row += "|" + (rs[i].isNull() ? std::string("(null)") : rs[i].toText());
                out.push_back(row);
                rs.MoveNext();
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    DirectListStandIn list;
};

}  // namespace

TEST_F(DirectBackup, TickedCasesComeBackWithEveryStoredRow) {
    storeCase("直A", 1, 1);
    storeCase("直B", 2, 2);
    const auto before = dump("0007");
    EXPECT_GT(before.size(), 50u);
    list.Load();
    list.vaSpread1.setMaxRows(2);
    // Column 1 is the tick, column 2 the name and column 3 the number; name and number must match
    // those given to storeCase.
    for (int r = 1; r <= 2; ++r) {
        list.vaSpread1.SetText(1, r, "1");
        list.vaSpread1.SetText(2, r, r == 1 ? "直A" : "直B");
        list.vaSpread1.SetText(3, r, std::to_string(r));
    }
    core::openFile().CurrentSheetName = "Qv_SO_S01";
    // An older backup of the same name that others could read.
    std::filesystem::create_directories(dir.file("dest"));
    // The temporary stream closes at the end of this statement, so the permissions are changed on
    // a finished file. An archive that kept the older file's 0644 would fail the 0600 check below.
    std::ofstream(dir.file("dest/SO_S01.zip")) << "older";
    std::filesystem::permissions(dir.file("dest/SO_S01.zip"), std::filesystem::perms(0644));
    ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_COPY&>(f);
        EXPECT_EQ(d.lblTxtName.caption(), "SO_S01.zip");
        d.imText1[0].setText(dir.file("dest"));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
    ui.answerMsgBox("2件のデータを複写しました。", forms::vbCancel);
    ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
    const std::string archive = dir.file("dest/SO_S01.zip");
    ASSERT_TRUE(std::filesystem::exists(archive)) << ui.lastMessage();
    // The backup holds cases: it replaced the older one for its owner only.
    EXPECT_EQ(std::filesystem::status(archive).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));

    // Clearing the card is followed by emptying the name, the number and the current case, so that
    // the card no longer points at 直B when the file number changes.
    Sou_jirei::ClearS01Card(0);
    card->ImT_S01_1[0].setText("");
    card->ImN_S01_1[0].setValue(0.0);
    cases::caseState().CurrentCaseS01 = {};
    core::openFile().CurrentFileNumber = 8;
    std::vector<std::string> listed;
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        d.Command1[0].click();
        for (int r = 1; r <= d.grid().MaxRows(); ++r)
            listed.push_back(d.grid().GetText(2, r) + "|" + d.grid().GetText(3, r) + "|" + d.grid().GetText(4, r));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(archive);
    ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    // The card's side list lists the file's cases: after the restore it names the cases restored.
    KELMAR::WriteKelmarIni("(新書式)純収益算定・直接法_検索", "検索方法", "0");
    // The side list has to be empty here, otherwise the names read from it afterwards would not
    // prove that the restore refreshed it.
    ASSERT_EQ(card->Spd.MaxRows(), 0);
    card->SSActiveToolBars1.run("ID_FD復元");
    EXPECT_EQ(listed, (std::vector<std::string>{"直A|1|g", "直B|2|G"}));
    std::vector<std::string> sideList;
    for (int r = 1; r <= card->Spd.MaxRows(); ++r) sideList.push_back(card->Spd.GetText(2, r) + "|" + card->Spd.GetText(3, r));
    EXPECT_EQ(sideList, (std::vector<std::string>{"直A|1", "直B|2"}));
    const auto after = dump("0008");
    std::vector<std::string> lost, extra;
    // set_difference relies on dump() returning sorted rows. Running it in both directions
    // separates rows that vanished from rows that were added or changed; a changed row appears in
    // both lists.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
    EXPECT_TRUE(lost.empty() && extra.empty()) << ::testing::PrintToString(lost) << "\n" << ::testing::PrintToString(extra);
}

// Runs the same restore over four layouts. Each pass builds a text file with two records, zips it,
// and expects both cases in the list, one refusal message and no stored row.
TEST_F(DirectBackup, OlderFilesAreListedButTheirRecordsAreNotRestored) {
    // Records of the older tags as they were written: the listed items where every layout has
    // them, the rest filled.
    struct Case {
        const char* tag;  // nullptr: the count first (the old layout)
        // Number of items in each record. The value 289 also selects the old item positions below,
        // and those are the entries that carry a note.
        int items;
        const char* note;  // the word after the list, if any
    } cases[] = {{"H22", 296, nullptr}, {"H22CO", 301, nullptr}, {nullptr, 289, "旧書式のデータです"}, {"H11", 289, "旧書式のデータです"}};
    const std::string work = dir.file("older");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag ? c.tag : "count first");
        // The work folder is emptied for each pass, because everything found in it goes into the
        // archive. Removing a folder that does not exist yet is no error, so the first pass works
        // too.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        const bool old = c.items == 289;
        T_sisan::TextRecordWriter out;
        // With a tag the first record is tag and count, such as H22 and 2; without one it is the
        // count alone.
        if (c.tag) out.text(c.tag);
        out.number(2);
        out.endRecord();
        for (int r = 1; r <= 2; ++r) {
            for (int i = 1; i <= c.items; ++i) {
                const std::string n = std::to_string(r);
                // The order of the branches matters: in the newer layouts items 6 and 9 must be
                // caught before the 5 to 27 range blanks them. For record 1 of H22, item 6 is
                // "宅地1", item 7 is empty and item 28 is the number 28. In the 289-item layouts the
                // 宅地 text sits at item 5 instead, and items without a text of their own hold their
                // position as a number.
                if (i == 1) out.text("旧" + n);
                else if (i == 2) out.number(r * 10);
                else if (old && i == 5) out.text("宅地" + n);
                else if (old && i == 9) out.text("用途" + n);
                else if (!old && i == 6) out.text("宅地" + n);
                else if (!old && i == 9) out.text("用途" + n);
                else if (!old && i >= 5 && i <= 27) out.text("");
                else out.number(i);
            }
            out.endRecord();
        }
        ASSERT_TRUE(out.saveCp932(work + "/SO_S01.TXT"));
        const std::string archive = dir.file("dest/SO_S01.zip");
        // Deletes the archive of the previous pass, so that createZip starts without one; on the
        // first pass there is nothing to remove, which is no error.
        std::filesystem::remove(archive);
        archives::createZip(archive, archives::filesOf(work, "*.*"), dao::databasePassword());
        core::openFile().CurrentFileNumber = 8;
        std::vector<std::string> listed;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            // Columns 2 to 5 come out as name, number, 用途 and 宅地. The same two lines are expected
            // for each layout although 宅地 is written at item 5 or 6, so this checks that the item
            // position follows the layout.
            for (int r = 1; r <= d.grid().MaxRows(); ++r)
                listed.push_back(d.grid().GetText(2, r) + "|" + d.grid().GetText(3, r) + "|" + d.grid().GetText(4, r) + "|" +
                                 d.grid().GetText(5, r));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(archive);
        if (c.note) ui.answerMsgBox(c.note, forms::vbOK);
        // One refusal for the run, then what was and was not restored.
        ui.answerMsgBox("古いバージョンのファイルは読み込めません。", forms::vbOK);
        ui.answerMsgBox("0件データを復元しました。\r\n2件は古いバージョンのデータのため復元していません。", forms::vbOK);
        card->SSActiveToolBars1.run("ID_FD復元");
        // Checked inside the loop, so that an answer left unused is reported under its own
        // layout's trace.
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(listed, (std::vector<std::string>{"旧1|10|用途1|宅地1", "旧2|20|用途2|宅地2"}));
        // A refused restore may leave no database at all, which is accepted; if one was created,
        // its 直接法１ table must be at Eof as soon as it is opened.
        if (std::filesystem::exists(dir.file("0008/Qv_SO_S01.MDB")))
            EXPECT_TRUE(dao::Database::open(dir.file("0008/Qv_SO_S01.MDB")).openRecordset("SELECT * FROM 直接法１").Eof());
    }
}
