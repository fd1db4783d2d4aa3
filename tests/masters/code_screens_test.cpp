// The maintenance screens of the code databases, KAN_CODE1 (general lists) and KAN_CODE2 (factor
// databases), on the headless forms backend: viewing writes nothing, changed lists are saved with
// their 50 rows and read back by the unified code lists, row commands, the base copies.
#include <filesystem>

#include "fixture.h"
#include "masters/codes/code_databases.h"
#include "masters/codes/uni_code.h"
#include "masters/commands.h"
#include "masters/ui/KAN_CODE1.h"
#include "masters/ui/KAN_CODE2.h"
#include "support/temp_dir.h"

using masters::clsUniCode2011;
using masters_test::MastersTest;
using namespace masters::ui;
namespace codes = masters::codes;
namespace fs = std::filesystem;

namespace {

class CodeScreens : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        core::folders().UnifiedCodeFolder = dir.file("CODE");
        core::folders().UniCodeLoadFolder = dir.file("CODE");
    }
    std::string code(const std::string& name) const { return dir.file("CODE/" + name); }
    bool noDatabases() const {
        return !fs::exists(dir.file("CODE")) || fs::is_empty(dir.file("CODE"));
    }
};

}  // namespace

TEST_F(CodeScreens, OpeningShowsList3AndWritesNothing) {
    auto& s = ui.load<KAN_CODE1>();
    s.Show();
    EXPECT_EQ(s.currentList(), 3);
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 3);
    EXPECT_EQ(s.caption(), "国土交通省　統一コードメンテナンス(一般) [" + code("CODE_003.MDB") + "]");
    // No database yet: the built-in list, code 0 shown as an empty cell.
    EXPECT_EQ(s.vaSpread2.GetText(1, 1), "");
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "住宅地");
    EXPECT_EQ(s.vaSpread2.GetText(1, 8), "20");
    EXPECT_EQ(s.vaSpread2.GetText(2, 8), "林地（都道府県地価調査）");
    EXPECT_EQ(s.vaSpread2.GetText(2, 9), "");
    // The list shows the 41 maintained lists; the others stay hidden.
    EXPECT_EQ(s.vaSpread1.GetText(1, 40), "区域区分(地価公示)");
    EXPECT_FALSE(s.vaSpread1.rowHidden(110));
    EXPECT_TRUE(s.vaSpread1.rowHidden(1));
    EXPECT_TRUE(s.vaSpread1.rowHidden(108));
    int shown = 0;
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r) shown += !s.vaSpread1.rowHidden(r);
    EXPECT_EQ(shown, 41);

    // Moving to another list and closing write nothing either.
    s.vaSpread1.clickCell(1, 6);
    EXPECT_EQ(s.currentList(), 6);
    EXPECT_EQ(s.vaSpread2.GetText(4, 1), "ＳＲＣ");
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(noDatabases());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CodeScreens, AChangedListIsSavedWithItsFiftyRowsAndReadBack) {
    auto& s = ui.load<KAN_CODE1>();
    s.Show();
    ASSERT_TRUE(s.vaSpread2.typeCell(2, 2, "宅地見込地（変更）"));
    ASSERT_TRUE(s.vaSpread2.typeCell(1, 9, "30"));
    ASSERT_TRUE(s.vaSpread2.typeCell(2, 9, "新しい区分"));
    EXPECT_FALSE(s.vaSpread2.typeCell(1, 10, "10000"));  // codes run from 0 to 9999
    s.vaSpread1.clickCell(1, 6);  // leaving the list saves it
    const auto rows = codes::readCodeRows(code("CODE_003.MDB"));
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0], (codes::CodeTableRow{0, "住宅地", "", ""}));
    EXPECT_EQ(rows[1].text, "宅地見込地（変更）");
    EXPECT_EQ(rows[8], (codes::CodeTableRow{30, "新しい区分", "", ""}));
    EXPECT_EQ(rows[49], codes::CodeTableRow{});
    EXPECT_FALSE(fs::exists(code("CODE_006.MDB")));

    clsUniCode2011 u;
    EXPECT_EQ(u.GetUniCodeCnt(3), 9);
    EXPECT_EQ(u.GetCode2Name(3, 30), "新しい区分");
    EXPECT_EQ(u.GetUniCodeCnt(6), 6);  // still built in

    // Back on list 3 the saved rows show; a change made and left by closing is saved too.
    s.vaSpread1.clickCell(1, 3);
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "宅地見込地（変更）");
    s.vaSpread2.typeCell(3, 1, "住宅");
    s.close();
    EXPECT_EQ(codes::readCodeRows(code("CODE_003.MDB"))[0].hyoka, "住宅");
}

TEST_F(CodeScreens, DeletingAndInsertingRows) {
    codes::writeCodeRows(code("CODE_007.MDB"), {{1, "東", "", ""}, {2, "南", "", ""}, {3, "西", "", ""}});
    auto& s = ui.load<KAN_CODE1>();
    s.Show();
    s.vaSpread1.clickCell(1, 7);
    s.vaSpread2.setActiveCell(2, 2);
    ui.answerMsgBox("2行目を削除しても良いですか？", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "南");
    ui.answerMsgBox("2行目を削除しても良いですか？", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "西");
    s.vaSpread1.clickCell(1, 9);
    auto rows = codes::readCodeRows(code("CODE_007.MDB"));
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0].text, "東");
    EXPECT_EQ(rows[1], (codes::CodeTableRow{3, "西", "", ""}));
    EXPECT_EQ(rows[2], codes::CodeTableRow{});
    EXPECT_EQ(clsUniCode2011().GetUniCodeCnt(7), 2);

    // Inserting moves the rows down; with row 50 in use it is refused, nothing lost.
    s.vaSpread1.clickCell(1, 7);
    s.vaSpread2.setActiveCell(1, 1);
    ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行挿入");
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "東");
    EXPECT_EQ(s.vaSpread2.RowHeight(5), 11.59);
    s.vaSpread2.typeCell(2, 50, "最後");
    s.vaSpread2.setActiveCell(1, 1);
    ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbOK);
    ui.answerMsgBox("50行目が使われているため、行を挿入できません。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行挿入");
    EXPECT_EQ(s.vaSpread2.GetText(2, 50), "最後");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "東");

    // An emptied 内容 ends the list for the readers, though the rows after it are kept.
    s.vaSpread2.typeCell(2, 1, "");
    s.vaSpread1.clickCell(1, 9);
    EXPECT_EQ(codes::readCodeRows(code("CODE_007.MDB"))[1].text, "東");
    EXPECT_EQ(clsUniCode2011().GetUniCodeCnt(7), 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CodeScreens, BaseCopiesAndRangeMode) {
    // A base copy that differs from the built-in list, to see where the rows come from.
    codes::writeCodeRows(dir.file("Kihon/CODE/CODE_009.MDB"), {{1, "駅前広場", "", "駅前"}, {0, "その他", "", ""}});
    codes::writeCodeRows(code("CODE_009.MDB"), {{1, "駅前", "", ""}});
    auto& s = ui.load<KAN_CODE1>();
    s.Show();
    s.vaSpread1.clickCell(1, 9);
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "駅前");
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(4, 1), "");
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(4, 1), "駅前");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "その他");
    EXPECT_EQ(s.caption(), "国土交通省　統一コードメンテナンス(一般) [" + code("CODE_009.MDB") + "]");
    EXPECT_EQ(codes::readCodeRows(code("CODE_009.MDB")).size(), 1u);  // taken at the next save
    s.vaSpread1.clickCell(1, 3);
    EXPECT_EQ(codes::readCodeRows(code("CODE_009.MDB"))[1].text, "その他");
    EXPECT_FALSE(fs::exists(code("CODE_003.MDB")));

    // No base copy: the built-in list.
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(2, 8), "林地（都道府県地価調査）");

    EXPECT_TRUE(s.vaSpread2.EditModePermanent());
    s.SSActiveToolBars1.run("ID_範囲指定ﾓｰﾄﾞ");
    EXPECT_FALSE(s.vaSpread2.EditModePermanent());
    EXPECT_TRUE(s.SSActiveToolBars1.toolChecked("ID_範囲指定ﾓｰﾄﾞ"));
    s.SSActiveToolBars1.run("ID_範囲指定ﾓｰﾄﾞ");
    EXPECT_TRUE(s.vaSpread2.EditModePermanent());
    s.close();
    EXPECT_EQ(codes::readCodeRows(code("CODE_003.MDB"))[7].text, "林地（都道府県地価調査）");
}

TEST_F(CodeScreens, AFailedSaveKeepsTheEditsOnScreen) {
    auto& s = ui.load<KAN_CODE1>();
    s.Show();
    s.vaSpread2.typeCell(2, 1, "変更");
    testing_support::writeFile(code("CODE_003.MDB"), "not a database");
    ui.answerMsgBox("ｴﾗｰ", forms::vbOK);
    s.vaSpread1.clickCell(1, 6);
    EXPECT_EQ(s.currentList(), 3);  // still on the list, the edit kept
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "変更");
    ui.answerMsgBox("ｴﾗｰ", forms::vbOK);
    ui.answerMsgBox("保存せずに閉じますか？", forms::vbNo);
    s.close();
    EXPECT_TRUE(s.isLoaded());
    fs::remove(code("CODE_003.MDB"));
    s.close();
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(codes::readCodeRows(code("CODE_003.MDB"))[0].text, "変更");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CodeScreens, FactorDatabases) {
    auto& s = ui.load<KAN_CODE2>();
    s.Show();
    EXPECT_EQ(s.vaSpread1.MaxRows(), 31);
    EXPECT_EQ(s.currentList(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(1, 1), "1111");
    EXPECT_EQ(s.vaSpread2.GetText(2, 5), "その他");
    EXPECT_EQ(s.vaSpread2.GetText(2, 6), "");
    s.vaSpread1.clickCell(1, 30);
    EXPECT_EQ(s.vaSpread1.GetText(4, 30), "行政的条件(H30)");
    EXPECT_EQ(s.caption(), "国土交通省　統一コードメンテナンス(要因) [" + code("CODE_026_010107.MDB") + "]");
    EXPECT_EQ(s.vaSpread2.GetText(2, 3), "建蔽率");
    s.vaSpread2.typeCell(2, 3, "建ぺい率");
    s.vaSpread1.clickCell(1, 5);  // the older database of the same rows
    EXPECT_EQ(s.vaSpread2.GetText(2, 3), "建蔽率");
    s.close();
    EXPECT_EQ(codes::readCodeRows(code("CODE_026_010107.MDB"))[2].text, "建ぺい率");
    EXPECT_FALSE(fs::exists(code("CODE_026_010105.MDB")));

    // The list reads the changed database only when all of its databases are there.
    EXPECT_EQ(clsUniCode2011().GetCode2Name(1000, 1163), "建蔽率");
    codes::writeBaseCodeDatabases(dir.file("CODE2"));
    for (const auto& f : codes::factorDatabases())
        if (f.list == 1000 && f.key != "010107")
            fs::copy_file(dir.file("CODE2/" + codes::factorDatabaseName(f.key)), code(codes::factorDatabaseName(f.key)));
    EXPECT_EQ(clsUniCode2011().GetCode2Name(1000, 1163), "建ぺい率");
}

TEST_F(CodeScreens, FactorScreenIsModelessAndOneAtATime) {
    std::unique_ptr<forms::Form> holder;
    masters::showFactorCodeMaintenance(holder);
    ASSERT_TRUE(holder);
    auto* first = holder.get();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->caption(), "国土交通省　統一コードメンテナンス(要因) [" + code("CODE_026_010101.MDB") + "]");
    masters::showFactorCodeMaintenance(holder);
    EXPECT_EQ(holder.get(), first);
    static_cast<KAN_CODE2&>(*holder).vaSpread2.typeCell(2, 1, "道路の系統");
    holder->Unload();
    EXPECT_EQ(codes::readCodeRows(code("CODE_026_010101.MDB"))[0].text, "道路の系統");
    masters::showFactorCodeMaintenance(holder);
    EXPECT_NE(holder.get(), nullptr);
    EXPECT_TRUE(holder->isVisible());
    holder->Unload();

    ui.onModal("KAN_CODE1", [](forms::Form& f) {
        EXPECT_EQ(static_cast<KAN_CODE1&>(f).currentList(), 3);
        static_cast<KAN_CODE1&>(f).SSActiveToolBars1.run("ID_戻る");
    });
    masters::showGeneralCodeMaintenance();
    EXPECT_TRUE(ui.pending().empty());
}
