// The number replacement dialog opened from the general card: the cases listed by key, new keys
// given to ticked rows from top to bottom, a key another case holds refused with its message, and
// each converted case found again under its new key with its values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "card_fixture.h"
#include "cases/case_key_change.h"
#include "cases/case_kinds.h"
#include "cases/transaction_cases.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/card_commands.h"
#include "platform/dao/database.h"
#include "platform/forms/toolbar.h"
#include "store/aux_databases.h"

namespace {

class KeyChangeTest : public CardTest {
protected:
    long long rows(const std::string& name, double number) {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        return db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {name, number})[0]
            .toLong();
    }
    void store(const std::string& name, double number, const std::string& address) {
        cases::ClearCardAndKey(*card);
        card->ImT1[0].setText(name);
        card->ImN1[0].setValue(number);
        card->ImText1[59].setText(address);
        card->ImText1[2].setText(address);  // the location the list shows
        ASSERT_TRUE(cases::SaveShownKey(*card));
    }
};

TEST_F(KeyChangeTest, TickedRowsGetTheirNewKeysAndATakenKeyIsRefused) {
    store("A", 1, "一丁目");
    store("A", 2, "二丁目");
    store("B", 1, "三丁目");
    card->Disp(nullptr);
    card->ImT1[0].setText("A");
    card->ImN1[0].setValue(2);
    card->ImText1[2].setText("二丁目の二");  // typed, not yet saved: the command saves it first
    ASSERT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_管理・事例番号置換"));
    // The first activation lists the default appraiser's cases (none is set: the cases without one).
    ui.answerMsgBox("規定評価員で呼び出しました！", forms::vbOK);

    ui.onModal("KAN_JireiKeyChange", [&](forms::Form& f) {
        auto& d = static_cast<KAN_JireiKeyChange&>(f);
        EXPECT_EQ(d.caption(), "取引事例(一般の標準地) 管理番号置換");
        auto& g = d.vaSpread1[0];
        ASSERT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kName, 1), "A");
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kPlace, 2), "二丁目の二");
        // Row 1 A-1 -> C-1; row 2 A-2 -> B-1 (held by row 3's case until later: refused); row 3 B-1 -> B-9.
        auto give = [&](int r, const char* name, const char* number) {
            g.SetText(KAN_JireiKeyChange::kNewName, r, name);
            g.SetText(KAN_JireiKeyChange::kNewNumber, r, number);
            d.MarkChangedRow(r);
        };
        give(1, "C", "1");
        give(2, "B", "1");
        give(3, "B", "9");
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kMark, 2), "1");
        ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
        ui.answerMsgBox("B 1の管理番号は既に存在しているので変換できませんでした。", forms::vbOK);
        ui.answerMsgBox("2件変換しました。", forms::vbOK);
        d.Command1[0].click();
        // Reloaded with the keys as they are now.
        ASSERT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kName, 2), "B");
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kNumber, 2), "9");
        EXPECT_EQ(g.GetText(KAN_JireiKeyChange::kMark, 1), "0");
        // Nothing ticked: nothing to convert.
        ui.answerMsgBox("変換可能な番号はありませんでした。", forms::vbOK);
        d.Command1[0].click();
        d.Command1[1].click();
    });
    card->SSActiveToolBars1.run("ID_管理・事例番号置換");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(cases::caseState().CurrentCaseT01.isNoKey());
    EXPECT_EQ(rows("A", 1), 0);
    EXPECT_EQ(rows("C", 1), 1);
    EXPECT_EQ(rows("A", 2), 1);
    EXPECT_EQ(rows("B", 1), 0);
    EXPECT_EQ(rows("B", 9), 1);

    // The values went with the key.
    card->ImT1[0].setText("C");
    card->ImN1[0].setValue(1);
    card->SwitchToTypedKey();
    EXPECT_EQ(card->ImText1[59].text(), "一丁目");
    card->ImT1[0].setText("A");
    card->ImN1[0].setValue(2);
    card->SwitchToTypedKey();
    EXPECT_EQ(card->ImText1[2].text(), "二丁目の二");
}

TEST_F(KeyChangeTest, StoreRefusesATakenKeyAndLeavesBothCases) {
    store("X", 1, "一");
    store("Y", 1, "二");
    const std::string path = inFile("SO_T01.MDB");
    EXPECT_EQ(Sou_jirei::ChangeCaseKey(cases::kKindT01, path, {"X", 1}, {"Y", 1}), cases::KeyChange::Taken);
    EXPECT_EQ(Sou_jirei::ChangeCaseKey(cases::kKindT01, path, {"X", 1}, {"X", 1}), cases::KeyChange::Same);
    EXPECT_EQ(Sou_jirei::ChangeCaseKey(cases::kKindT01, path, {"X", 1}, {"it's", 2}), cases::KeyChange::Changed);
    EXPECT_EQ(rows("it's", 2), 1);
    EXPECT_EQ(rows("X", 1), 0);
    EXPECT_EQ(rows("Y", 1), 1);
}

}  // namespace

// A file of the new drawing name that the trash refuses: the run's message says the cases were
// converted and names the file that waits for the next start.
TEST_F(KeyChangeTest, AFileTheTrashRefusesIsNamedToTheUser) {
    store("A", 1, "一丁目");
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ VALUES ('取引事例(一般の標準地)', 'A', 1, 0, 'A-1_T01位.jpg', '')");
    }
    std::ofstream(inFile("A-1_T01位.jpg")) << "A's drawing";
    std::ofstream(inFile("C-1_T01位.jpg")) << "left over";
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldData = old ? old : "";
    std::ofstream(dir.file("blocker")) << "a file where the trash's folder would be";
    ::setenv("XDG_DATA_HOME", dir.file("blocker/data").c_str(), 1);
    card->Disp(nullptr);
    ui.answerMsgBox("規定評価員で呼び出しました！", forms::vbOK);
    ui.onModal("KAN_JireiKeyChange", [&](forms::Form& f) {
        auto& d = static_cast<KAN_JireiKeyChange&>(f);
        auto& g = d.vaSpread1[0];
        ASSERT_EQ(g.MaxRows(), 1);
        g.SetText(KAN_JireiKeyChange::kNewName, 1, "C");
        g.SetText(KAN_JireiKeyChange::kNewNumber, 1, "1");
        d.MarkChangedRow(1);
        ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
        ui.answerMsgBox("1件変換しました。\r\n\r\n次のファイルはごみ箱へ移動できなかったため", forms::vbOK);
        d.Command1[0].click();
        d.Command1[1].click();
    });
    card->SSActiveToolBars1.run("ID_管理・事例番号置換");
    if (old) ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.lastMessage().find(inFile("C-1_T01位.jpg")), std::string::npos) << ui.lastMessage();
    std::ifstream in(inFile("C-1_T01位.jpg"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "A's drawing");
}
