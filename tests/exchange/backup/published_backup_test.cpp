// Published land-price cases backed up from the case list and restored on their cards: every
// stored row of the four kinds, the files that start with the count, and a file with nothing to list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cases/card_clear.h"
#include "cases/flat_cards.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_fixture.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/case_records.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "tables/hjn_text.h"

namespace {

// Takes the place of the case list under the form name that Disp is given. The tests work with the
// first three of its six grid columns: the tick, the case name and the case number.
class CaseListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    CaseListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

// A round trip for one kind: storeCase saves cases into file 7, backupTicked packs them into
// "dest", restoreAll brings them back as file 8, and dump turns both databases into text that can
// be compared. The parameter is the kind, so kind 3 works on SO_K03 and on record kind 13.
class PublishedBackup : public PublishedCardTest, public ::testing::WithParamInterface<int> {
protected:
    // The dialogs are registered before a command can open them. The two folders come after the
    // base class has set up: "0008" receives the restore and "dest" the archives.
    void SetUp() override {
        backup::RegisterBackupDialogs();
        PublishedCardTest::SetUp();
        for (const char* d : {"0008", "dest"}) std::filesystem::create_directories(dir.path() / d);
    }
    // The list form is unloaded first, while what the base class set up still stands.
    void TearDown() override {
        if (list.isLoaded()) list.Unload();
        PublishedCardTest::TearDown();
    }
    int kind() const { return GetParam(); }
    std::string file() const { return "SO_K0" + std::to_string(kind()); }

    // Walks the record's own box list, so a box added there gets a value here without a change to
    // the test. Two seeds give two cases with different contents. A failed ASSERT in here leaves
    // this helper, not the test that called it.
    void storeCase(cases::published::CardScreen& card, const std::string& name, double number, int seed) {
        Sou_jirei::ClearCardForm(card, 1);
        for (const auto& [box, index] : backup::transactionRecordBoxes(10 + kind())) {
            forms::Control* c = card.find(box, index);
            // As much as the box takes: a text longer than its box is held whole, and said.
            if (auto* t = dynamic_cast<forms::TextBox*>(c))
                t->setText(forms::cutToLength("文" + std::to_string(seed * 100 + index) + ",x", t->maxLength(), t->lengthUnit()));
            else if (auto* v = dynamic_cast<forms::NumberBox*>(c)) v->setValue(seed * 10 + index % 5);
        }
        // This and the next three lines follow the loop so that it cannot overwrite them. Seed 1
        // chooses Option1(1) and seed 2 chooses Option1(0), which the restore list shows as 基準地
        // and 公示地.
        dynamic_cast<forms::OptionButton*>(card.find("Option1", seed % 2))->setValue(true);
        dynamic_cast<forms::TextBox*>(card.find("ImT1", 1))->setText("市" + std::to_string(seed));
        dynamic_cast<forms::NumberBox*>(card.find("ImN1", 1))->setValue(seed);
        dynamic_cast<forms::NumberBox*>(card.find("ImN1", 2))->setValue(seed + 1);
        // The calculated boxes are brought up to date before saving, so the stored rows belong to
        // the values just entered.
        cases::publishedPriceCard(kind()).recalculate();
        ASSERT_EQ(cases::SavePublishedCase(kind(), name, number), cases::SaveResult::Saved);
    }

    // Turns each row of each table into one line that starts with the table name. Null is written
    // as "(null)" to keep it apart from an empty text, and the lines are sorted because the
    // restore may store rows in another order.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        auto db = dao::Database::open(dir.file(folder + "/" + file() + ".MDB"));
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

    void backupTicked(const std::vector<std::pair<std::string, double>>& keys) {
        if (!list.isLoaded()) list.Load();
        list.vaSpread1.setMaxRows(static_cast<int>(keys.size()));
        for (int r = 1; r <= static_cast<int>(keys.size()); ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(2, r, keys[r - 1].first);
            // The cast drops the decimals: 2.0 becomes "2", where std::to_string on the double
            // would give "2.000000".
            list.vaSpread1.SetText(3, r, std::to_string(static_cast<long>(keys[r - 1].second)));
        }
        core::openFile().CurrentSheetName = file() + "_0";
        // The script and the two answers are queued before Disp, which runs them while it is open.
        // The captured references are therefore still alive when the script uses them.
        ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.imText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
    }

    // The restore on the kind's card into file 8, every listed row ticked.
    void restoreAll(cases::published::CardScreen& card, const std::string& archive, const std::string& answer) {
        // Switches the target to file 8, so the restored cases land in "0008" and the originals in
        // "0007" stay as they were for the comparison.
        core::openFile().CurrentFileNumber = 8;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(f);
            d.Command1[0].click();
            if (!d.isLoaded()) return;  // nothing to list: the dialog closed itself
            // Not reached when the dialog closed itself. listed then still holds the rows of an
            // earlier restore, so a test may look at it only where rows are expected.
            listed.clear();
            for (int r = 1; r <= d.grid().MaxRows(); ++r) {
                std::string row;
                // Each cell is followed by "|", so a search for "|13|" matches a whole cell and
                // not a part of a longer one.
                for (int c = 2; c <= 8; ++c) row += d.grid().GetText(c, r) + "|";
                listed.push_back(row);
            }
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        // The file name and the answer must be waiting before the toolbar command runs, since the
        // dialog asks for both inside that call.
        ui.answerFileDialog(archive);
        ui.answerMsgBox(answer, forms::vbOK);
        card.SSActiveToolBars1.run("ID_相続税FD復元");
    }

    std::string unpackedText(const std::string& archive) {
        const std::string out = dir.file("unpacked");
        // Emptied first, so a text left by an earlier call cannot be read in place of the new one.
        std::filesystem::remove_all(out);
        archives::extract(archive, out, dao::databasePassword());
        std::ifstream f(out + "/" + file() + ".TXT", std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return text::fromCp932(s.str());
    }

    CaseListStandIn list;
    std::vector<std::string> listed;
};

}  // namespace

TEST_P(PublishedBackup, TickedCasesComeBackWithEveryStoredRowAndTheListTicksAreCleared) {
    auto& card = openFromMenu(kind());
    storeCase(card, "(公)北区", 1, 1);
    storeCase(card, "(基)南区", 2, 2);
    const auto before = dump("0007");
    // Guards the comparison at the end: two nearly empty dumps would be equal as well and prove
    // nothing.
    EXPECT_GT(before.size(), 100u);
    backupTicked({{"(公)北区", 1}, {"(基)南区", 2}});
    // The backup takes the tick away from a row it has copied.
    EXPECT_EQ(list.vaSpread1.GetText(1, 1), "0");
    const std::string archive = dir.file("dest/" + file() + ".zip");
    ASSERT_TRUE(std::filesystem::exists(archive)) << ui.lastMessage();
    restoreAll(card, archive, "2件データを復元しました。");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].substr(0, listed[0].find('|')), "(公)北区");
    EXPECT_NE(listed[0].find("|基準地|"), std::string::npos) << listed[0];  // seed 1: Option1(1)
    EXPECT_NE(listed[1].find("|公示地|"), std::string::npos) << listed[1];
    // Equal dumps mean that no row was lost, changed or added on the way through the archive.
    EXPECT_EQ(dump("0008"), before);
}

TEST_P(PublishedBackup, FilesThatStartWithTheCountCarryNoTailAndAnOldTagListsNothing) {
    auto& card = openFromMenu(kind());
    storeCase(card, "(公)北区", 1, 1);
    backupTicked({{"(公)北区", 1}});
    const std::string current = unpackedText(dir.file("dest/" + file() + ".zip"));
    auto in = T_sisan::TextRecordReader::fromUtf8(current);
    // Two header fields are passed over here and in the next line, which puts the reader on the
    // first record.
    in.field();
    in.field();
    const auto rec = backup::readTransactionRecord(10 + kind(), in, "SO2023");
    const int without = backup::transactionRecordItems(10 + kind(), 1);
    // If the shorter layout were as long as the current one, the files written below would have no
    // missing tail to test.
    ASSERT_LT(without, static_cast<int>(rec.items.size()));
    for (const char* first : {"count", "\"H21\""}) {
        SCOPED_TRACE(first);
        T_sisan::TextRecordWriter out;
        // The header is one field in both rounds: the bare number 1, or the text H21 with no count
        // after it.
        if (std::string(first) == "count") out.number(1);
        else out.text("H21");
        out.endRecord();
        for (int i = 0; i < without; ++i) {
            if (rec.items[i].quoted) out.text(rec.items[i].text);
            else if (i == 4) out.number(12.6);  // the first number of the land-price number
            else out.number(std::atof(rec.items[i].text.c_str()));
        }
        out.endRecord();
        const std::string work = dir.file("older");
        std::filesystem::create_directories(work);
        ASSERT_TRUE(out.saveCp932(work + "/" + file() + ".TXT"));
        const std::string archive = dir.file("dest/older.zip");
        archives::createZip(archive, archives::filesOf(work, "*.*"), dao::databasePassword());
        // Each round starts with an empty file 8, so the check that no database appears in the
        // second round is not met by one from the first.
        std::filesystem::remove_all(dir.file("0008"));
        std::filesystem::create_directories(dir.file("0008"));
        if (std::string(first) == "count") {
            restoreAll(card, archive, "1件データを復元しました。");
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_NE(listed[0].find("|13|"), std::string::npos) << listed[0];
            // The tail's boxes come back empty, the body's as stored.
            auto db = dao::Database::open(dir.file("0008/" + file() + ".MDB"));
            const auto& boxes = backup::transactionRecordBoxes(10 + kind());
            const auto& tail = boxes.back();  // the tail's last number box
            auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE コントロール番号 = ?1 AND フォーム名 = ?2",
                                       {static_cast<double>(tail.second), "SO_K0" + std::to_string(kind()) + "_1"});
            // A missing row, a null and a 0 all count as an empty box.
            EXPECT_TRUE(rs.Eof() || rs[0].isNull() || rs[0].toDouble() == 0) << tail.second;
        } else {
            restoreAll(card, archive, "対象データが存在しません！");
            EXPECT_FALSE(std::filesystem::exists(dir.file("0008/" + file() + ".MDB")));
        }
    }
}

// The four kinds run both tests against SO_K01 to SO_K04, with record kinds 11 to 14.
INSTANTIATE_TEST_SUITE_P(Kinds, PublishedBackup, ::testing::Values(1, 2, 3, 4));
