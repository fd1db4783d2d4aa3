// Rental cases backed up from the case list (one PDF each in archive mode) and restored on the
// rental card: every stored row, the codes of the text boxes, and files that start with the count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cases/case_state.h"
#include "cases/flat_cards.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/case_records.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "support/case_folders.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "tables/hjn_text.h"

namespace {

// Answers to the form name that Disp looks up for the rental backup. As the tests fill it, column
// 1 is the tick, column 2 the name and column 3 the number.
class RentalListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    RentalListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

class RentalBackup : public ::testing::Test {
protected:
    // The global state is cleared before the folders are prepared, and the card is loaded last,
    // when its folders, the year and the program data are in place.
    void SetUp() override {
        backup::RegisterBackupDialogs();
        reset();
        testing_support::prepareCaseFolders(dir, {"0008", "dest"});
        core::openFile().PriceTimeYear = 2021;
        // The recursive option is needed for the subfolders; without it std::filesystem::copy
        // takes just the files directly inside.
        std::filesystem::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8",
                              std::filesystem::copy_options::recursive);
        card = &ui.load<cases::ui::Qv_SO_S05>();
    }
    // The forms go before the state they work on. The card pointer is still null if SetUp stopped
    // early, hence the test for it.
    void TearDown() override {
        if (list.isLoaded()) list.Unload();
        if (card && card->isLoaded()) {
            // An exception from unloading is swallowed so that the store cards are still released
            // and the state is still reset for the next test.
            try {
                card->Unload();
            } catch (...) {
            }
        }
        cases::releaseStoreCards();
        reset();
    }
    // The context, the file settings and the case state live outside the fixture, so they would
    // carry over from one test to the next. It runs on both sides of a test.
    static void reset() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }

    // Fills the card from the record's box list, then puts the special boxes, the codes and the
    // key over it, calculates and saves. The order matters: the loop also writes a letter into
    // boxes that get their real value further down.
    void storeCase(const std::string& name, double number, int seed, int classOption) {
        Sou_jirei::ClearS05Card();
        for (const auto& [box, index] : backup::transactionRecordBoxes(backup::kRentalKind)) {
            forms::Control* c = card->find(box, index);
            // One letter each: some fields of the file hold a character or two.
            if (auto* t = dynamic_cast<forms::TextBox*>(c)) t->setText(std::string(1, static_cast<char>((seed == 1 ? 'a' : 'A') + index % 26)));
            else if (auto* v = dynamic_cast<forms::NumberBox*>(c)) v->setValue(seed * 10 + index % 7);
        }
        // Boxes 24 to 26 are given 有, 無 and nothing, so that a set, a refused and an empty text
        // all make the trip.
        card->ImT_S05_1[24].setText("有");
        card->ImT_S05_1[25].setText("無");
        card->ImT_S05_1[26].setText("");
        auto& codes = cases::caseState().TextCodesS05;
        // Rows 24-26 (the utilities) hold flags: anything but 0 comes back as 1.
        for (int r = 1; r <= 36; ++r) codes(r, 1) = r >= 24 && r <= 26 ? r % 2 : r % 3;
        for (int r = 0; r <= 19; ++r) codes(r, 2) = r % 4;
        dynamic_cast<forms::OptionButton*>(card->find("SSOption_S05_1", classOption))->setValue(true);
        card->ImT_S05_1[0].setText(name);
        card->ImN_S05_1[0].setValue(number);
        cases::rentalCard().CalcS05Card();
        // The current case in the state must carry the same key as the two key boxes before
        // SaveS05 is called.
        cases::caseState().CurrentCaseS05 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveS05(), cases::SaveResult::Saved);
    }

    // The same text form as for the published cases, taken from SO_S05.MDB: table name first, null
    // kept apart from empty, and sorted, which the set differences below rely on.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        auto db = dao::Database::open(dir.file(folder + "/SO_S05.MDB"));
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

    void backupTicked(const std::vector<std::pair<std::string, double>>& keys, int mode) {
        if (!list.isLoaded()) list.Load();
        list.vaSpread1.setMaxRows(static_cast<int>(keys.size()));
        for (int r = 1; r <= static_cast<int>(keys.size()); ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(2, r, keys[r - 1].first);
            list.vaSpread1.SetText(3, r, std::to_string(static_cast<long>(keys[r - 1].second)));
        }
        core::openFile().CurrentSheetName = "Qv_SO_S05";
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            // A fixed time stamp makes the archive name predictable: the test looks for the twelve
            // digits 202404031405 at its end.
            d.stamp = [] { return std::string("202404031405"); };
            d.imText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, mode);
    }

    void restoreAll(const std::string& archive, int mode, const std::string& answer) {
        // The card shows no case: nothing of file 7 is saved into file 8 before the restore.
        Sou_jirei::ClearS05Card();
        // The key boxes and the current case in the state are emptied together, so neither of them
        // still names a case.
        card->ImT_S05_1[0].setText("");
        card->ImN_S05_1[0].setValue(0.0);
        cases::caseState().CurrentCaseS05 = {};
        core::openFile().CurrentFileNumber = 8;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            // The rows are copied out while the dialog is open, as name, number and columns 4 and
            // 5 of its grid.
            listed.clear();
            for (int r = 1; r <= d.grid().MaxRows(); ++r)
                listed.push_back(d.grid().GetText(2, r) + "|" + d.grid().GetText(3, r) + "|" + d.grid().GetText(4, r) + "|" +
                                 d.grid().GetText(5, r));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        ui.answerFileDialog(archive);
        ui.answerMsgBox(answer, forms::vbOK);
        // Mode 1 reads the archive form, any other mode the plain backup file. The script and the
        // answers above are already queued, because the whole dialog runs inside this call.
        card->SSActiveToolBars1.run(mode == 1 ? "ID_MerovinZip読込" : "ID_FD復元");
    }

    // Members are destroyed in reverse order, so the forms and the headless UI go before the
    // folder object.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    // A plain pointer to the form that the UI loaded; the fixture does not delete it.
    cases::ui::Qv_SO_S05* card = nullptr;
    RentalListStandIn list;
    std::vector<std::string> listed;
};

}  // namespace

TEST_F(RentalBackup, TickedCasesComeBackWithTheirCodesAndAPdfEachInArchiveMode) {
    storeCase("R", 1, 1, 3);
    storeCase("S", 2, 2, 4);
    const auto before = dump("0007");
    EXPECT_GT(before.size(), 10u);
    // The third row is ticked but has an empty name and number 0. It must add neither a record nor
    // a PDF.
    backupTicked({{"R", 1}, {"S", 2}, {"", 0}}, 1);
    const std::string archive = dir.file("dest/MerovinZip_賃貸事例202404031405.zip");
    ASSERT_TRUE(std::filesystem::exists(archive)) << ui.lastMessage();
    std::set<std::string> names;
    for (const auto& e : archives::list(archive, dao::databasePassword())) names.insert(e.name);
    EXPECT_TRUE(names.count("SO_S05.TXT"));
    EXPECT_TRUE(names.count("PDF/R-1.PDF")) << ::testing::PrintToString(names);
    EXPECT_TRUE(names.count("PDF/S-2.PDF")) << ::testing::PrintToString(names);
    restoreAll(archive, 1, "2件データを復元しました。");
    ASSERT_EQ(listed.size(), 2u);  // the row without a key was no case
    // Seed 1 wrote small letters by index, so "s" stands for an index that leaves 18 when divided
    // by 26 and "i" for one that leaves 8.
    EXPECT_EQ(listed[0], "R|1|s|i");
    const auto after = dump("0008");
    std::vector<std::string> lost, extra;
    // The difference is taken in both directions, so a failure prints just the rows that were lost
    // or added and not two full dumps. std::set_difference needs sorted input, which dump
    // delivers.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
    EXPECT_TRUE(lost.empty() && extra.empty()) << ::testing::PrintToString(lost) << "\n" << ::testing::PrintToString(extra);
    // The PDFs are unpacked beside the archive, in a folder with the archive's name without its
    // extension.
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_賃貸事例202404031405/R-1.PDF")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/MerovinZip_賃貸事例202404031405/S-2.PDF")));
}

TEST_F(RentalBackup, AFileThatStartsWithTheCountIsReadAsShortRecords) {
    const std::string work = dir.file("older");
    std::filesystem::create_directories(work);
    T_sisan::TextRecordWriter out;
    // The count stands alone in the first line, with no tag before it, and this is what marks the
    // short layout.
    out.number(2);
    out.endRecord();
    for (int i = 1; i <= 2; ++i) {
        out.text("旧" + std::to_string(i));
        out.number(i);
        out.text("北区" + std::to_string(i));
        // A short record has 13 items: name, number, place, these seven numbers, the text "0" and
        // two more numbers. Record 2 carries 2000 and 100 here, followed by the same five values.
        for (double v : {1000.0 * i, 50.0 * i, 103.0, 98.0, 99.0, 100.0, 100.0}) out.number(v);
        out.text("0");
        out.number(1);
        out.number(2);
        out.endRecord();
    }
    ASSERT_TRUE(out.saveCp932(work + "/SO_S05.TXT"));
    const std::string archive = dir.file("dest/SO_S05.zip");
    archives::createZip(archive, archives::filesOf(work, "*.*"), dao::databasePassword());
    restoreAll(archive, 0, "2件データを復元しました。");
    // The third part is empty because the short record brings nothing for column 4 of the list.
    EXPECT_EQ(listed, (std::vector<std::string>{"旧1|1||北区1", "旧2|2||北区2"}));
    auto db = dao::Database::open(dir.file("0008/SO_S05.MDB"));
    EXPECT_FALSE(db.tableNames().empty());
}

// The MerovinZip form names the paper the rental cards print on, as the rental print screen keeps
// it; the other kinds and a setting the print screen never writes show A4.
TEST_F(RentalBackup, ArchiveModeShowsThePaperOfTheRentalPrint) {
    // One row is a sheet, the stored paper setting, the mode and what the dialog must show. An
    // unknown setting such as "7" and a sheet other than the rental one both fall back to A4; in
    // mode 0 the label is hidden.
    struct Case {
        const char* sheet;
        const char* stored;  // "Qv_SO_S05_P01" / "SSOptPaperSize"
        int mode;
        const char* shown;
        bool visible;
    } cases[] = {
        {"Qv_SO_S05", "", 1, "A4", true},
        {"Qv_SO_S05", "0", 1, "A4", true},
        {"Qv_SO_S05", "1", 1, "B4(ｶｰﾄﾞ・位置図を1頁)", true},
        {"Qv_SO_S05", "2", 1, "A3(ｶｰﾄﾞ・位置図を1頁)", true},
        {"Qv_SO_S05", "3", 1, "A4(ｶｰﾄﾞ・位置図を1頁)", true},
        {"Qv_SO_S05", "7", 1, "A4", true},
        {"Qv_SO_Z01", "1", 1, "A4", true},
        {"Qv_SO_S05", "1", 0, "", false},
    };
    if (!list.isLoaded()) list.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.stored + " mode " + std::to_string(c.mode));
        // Written before the dialog opens, so that each row sees its own setting and not that of
        // the row before.
        KELMAR::WriteKelmarIni("Qv_SO_S05_P01", "SSOptPaperSize", c.stored);
        core::openFile().CurrentSheetName = c.sheet;
        std::string shown;
        bool visible = false;
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            // Caption and visibility are copied into locals, as the form is closed by the click at
            // the end of this script.
            shown = d.lblYoshi[4].caption();
            visible = d.lblYoshi[4].visible() && d.Label4[4].visible();
            // No message answer is queued in this test: the dialog is left without a copy.
            d.CSCmdBtn1[1].click();
        });
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, c.mode);
        EXPECT_EQ(visible, c.visible);
        // The caption is compared just for the rows that show the label; what a hidden label holds
        // does not matter.
        if (c.visible) EXPECT_EQ(shown, c.shown);
    }
    // Nothing may be left over in the queue, which would mean that a dialog expected above never
    // opened.
    EXPECT_TRUE(ui.pending().empty());
}
