// Development cases backed up from the case list with a PDF each (archive mode) and restored on the
// development card into an empty file: every stored row and the codes of the text boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development_cases.h"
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

namespace {

class DevelopmentListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    DevelopmentListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

class DevelopmentBackup : public CardFileTest<Qv_SO_Z01> {
protected:
    void SetUp() override {
        backup::RegisterBackupDialogs();
        CardFileTest<Qv_SO_Z01>::SetUp();
        // Folder 0008 receives the restore and dest the archive; 0008 corresponds to
        // CurrentFileNumber 8 set later in the test.
        for (const char* d : {"0008", "dest"}) std::filesystem::create_directories(dir.path() / d);
        std::filesystem::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // A test that stops before list.Load() leaves the list unloaded, hence the check.
        if (list.isLoaded()) list.Unload();
        CardFileTest<Qv_SO_Z01>::TearDown();
        cases::releaseStoreCards();
    }

    // Fills the boxes that the backup's own record layout names, so a box added to that layout is
    // filled here too if it holds text or a number. ASSERT_EQ returns from the enclosing function,
    // so this helper has to stay void.
    void storeCase(const std::string& name, double number, int seed) {
        Qv_SO_Z01& c = *card;
        Sou_jirei::ClearZ01Card(0);
        for (const auto& [box, index] : backup::transactionRecordBoxes(backup::kDevelopmentKind)) {
            forms::Control* ctl = c.find(box, index);
            // Letter case tells the two cases apart and the modulo keeps the value a letter: index
            // 2 gives "c" for seed 1 and "C" for seed 2, index 28 the same again. Controls of
            // other types fall through both casts and keep their cleared state.
            if (auto* t = dynamic_cast<forms::TextBox*>(ctl)) t->setText(std::string(1, static_cast<char>((seed == 1 ? 'a' : 'A') + index % 26)));
            else if (auto* v = dynamic_cast<forms::NumberBox*>(ctl)) v->setValue(seed * 10 + index % 7);
        }
        c.vaSpread_Z01_4[0].SetText(1, 1, "造成工事");
        c.vaSpread_Z01_4[0].SetText(2, 1, "30000000");
        auto& codes = cases::caseState().TextCodesZ01;
        // The three columns use different moduli, so codes swapped between columns would show up
        // in the dump: row 7 holds 1, 3 and 2. Column 1 starts at row 1, the other two at row 0.
        for (int r = 1; r <= 31; ++r) codes(r, 1) = r % 3;
        for (int r = 0; r <= 25; ++r) codes(r, 2) = r % 4;
        for (int r = 0; r <= 24; ++r) codes(r, 3) = r % 5;
        c.SSOption_Z01_1[seed == 1 ? 2 : 3].setValue(true);
        // Set after the fill loop, so that these two boxes end up with the case's key whatever the
        // loop put in them.
        c.ImT_Z01_1[0].setText(name);
        c.ImN_Z01_1[0].setValue(number);
        // Runs once the boxes, cost row and options are in place and before the save, so its
        // results belong to the finished inputs.
        c.CalcZouseiCost();
        cases::caseState().CurrentCaseZ01 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveZ01(), cases::SaveResult::Saved);
    }

    // Turns each row into "table|field|field" text. Nulls are written as "(null)" so that they
    // differ from empty text, and sorting makes the order of tables and rows irrelevant, which
    // set_difference also requires. An empty table adds nothing.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        auto db = dao::Database::open(dir.file(folder + "/Qv_SO_Z01.MDB"));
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

    DevelopmentListStandIn list;
};

}  // namespace

TEST_F(DevelopmentBackup, TickedCasesComeBackWithTheirCodesAndAPdfEach) {
    storeCase("造成A", 1, 1);
    storeCase("造成B", 2, 2);
    const auto before = dump("0007");
    // Guards the final comparison: two nearly empty dumps would match without proving anything.
    EXPECT_GT(before.size(), 50u);
    list.Load();
    list.vaSpread1.setMaxRows(2);
    for (int r = 1; r <= 2; ++r) {
        list.vaSpread1.SetText(1, r, "1");
        list.vaSpread1.SetText(2, r, r == 1 ? "造成A" : "造成B");
        list.vaSpread1.SetText(3, r, std::to_string(r));
    }
    core::openFile().CurrentSheetName = "Qv_SO_Z01";
    ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_COPY&>(f);
        EXPECT_EQ(d.lblTxtName.caption(), "MerovinZip_造成一般.zip");
        // A fixed stamp makes the archive name predictable: the label's name with 202404031405 put
        // before ".zip".
        d.stamp = [] { return std::string("202404031405"); };
        d.imText1[0].setText(dir.file("dest"));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
    ui.answerMsgBox("2件のデータを複写しました。", forms::vbCancel);
    ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 1);
    const std::string archive = dir.file("dest/MerovinZip_造成一般202404031405.zip");
    ASSERT_TRUE(std::filesystem::exists(archive)) << ui.lastMessage();
    std::set<std::string> names;
    for (const auto& e : archives::list(archive, dao::databasePassword())) names.insert(e.name);
    EXPECT_TRUE(names.count("SO_Z01.TXT"));
    EXPECT_TRUE(names.count("PDF/造成A-1.PDF")) << ::testing::PrintToString(names);

    // The card shows no case: nothing of file 7 goes into file 8 before the restore.
    Sou_jirei::ClearZ01Card(0);
    card->ImT_Z01_1[0].setText("");
    card->ImN_Z01_1[0].setValue(0.0);
    cases::caseState().CurrentCaseZ01 = {};
    core::openFile().CurrentFileNumber = 8;
    std::vector<std::string> listed;
    ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
        d.Command1[0].click();
        // The rows are read while the dialog is still open, before the later clicks; grid rows
        // count from 1.
        for (int r = 1; r <= d.grid().MaxRows(); ++r)
            listed.push_back(d.grid().GetText(2, r) + "|" + d.grid().GetText(3, r) + "|" + d.grid().GetText(4, r));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerFileDialog(archive);
    ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    card->SSActiveToolBars1.run("ID_MerovinZip読込");
    EXPECT_EQ(listed, (std::vector<std::string>{"造成A|1|c", "造成B|2|C"}));
    const auto after = dump("0008");
    std::vector<std::string> lost, extra;
    // Differences are taken both ways, for rows lost and rows added. Duplicates count: a row
    // stored twice but restored once appears once in lost.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
    EXPECT_TRUE(lost.empty() && extra.empty()) << ::testing::PrintToString(lost) << "\n" << ::testing::PrintToString(extra);
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_造成一般202404031405/造成B-2.PDF")));
}
