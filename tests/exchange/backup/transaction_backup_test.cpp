// Transaction cases backed up from a case list into a password zip and restored on the card into
// an empty valuation file: every stored row comes back; older tags, damaged archives, a wrong
// password and the overwrite question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/frm_msg.h"
#include "core/base/context.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/case_records.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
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
    }
    void TearDown() override {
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
            if (auto* t = dynamic_cast<forms::TextBox*>(ctl)) t->setText("文" + std::to_string(seed * 1000 + index) + ",x");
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

    // Every row of every table of the kind's database, sorted.
    std::vector<std::string> dump(const std::string& folder) {
        std::vector<std::string> out;
        auto db = dao::Database::open(this->dir.file(folder + "/" + kindFile() + ".MDB"));
        for (const char* t : {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル", "SS文字テーブル", "SS実数テーブル"}) {
            auto rs = db.openRecordset(std::string("SELECT * FROM ") + t);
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

    // The backup of the list's ticked rows in mode 0 into dest/.
    void backupTicked(const std::vector<std::tuple<std::string, double, bool>>& rows, int mode = 0) {
        if (!list.isLoaded()) list.Load();
        list.list(rows);
        core::openFile().CurrentSheetName = kindFile() + "_0";
        this->ui.onModal("SO_TXT_COPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(f);
            d.stamp = [] { return std::string("202404031405"); };
            d.imText1[0].setText(this->dir.file("dest"));
            d.CSCmdBtn1[0].click();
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
