// The prefecture-specific master maintenance KAN_MST1 and the grid store under it.
#include <filesystem>
#include <fstream>

#include "core/base/settings.h"
#include "fixture.h"
#include "masters/commands.h"
#include "masters/prefecture_masters.h"
#include "masters/take_over.h"
#include "masters/ui/KAN_MST1.h"
#include "platform/forms/controls.h"
#include "store/master_databases.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;
namespace fs = std::filesystem;

namespace {

// Shared helpers for the screen tests: a row count taken straight from a master file, a driver for
// the modal window and a reader for one grid column. Everything a test does with the open window
// has to happen in the script it hands to withScreen.
class PrefectureScreenTest : public MastersTest {
protected:
    // Opens the file anew on each call, so it sees what the screen has stored and not what is
    // merely typed in the grid. The condition is pasted into the SQL as it stands, so pass literal
    // SQL written in the test; without one, each row counts.
    long long count(const std::string& path, const std::string& where = "1 = 1") {
        auto db = dao::Database::open(path);
        return db.openRecordset("SELECT COUNT(*) AS n FROM マスタ WHERE " + where)["n"].toLong();
    }
    // Runs `script` inside the modal window opened by the command, then closes it.
    void withScreen(int master, double code, const std::function<void(KAN_MST1&)>& script, bool close = true) {
        // The handler has to be registered before the command runs, because showPrefectureMasters
        // opens the window modally and the script can only act from inside that call.
        ui.onModal("KAN_MST1", [&, close](forms::Form& f) {
            auto& s = static_cast<KAN_MST1&>(f);
            // An ASSERT that fails in the script returns from the script alone, so the close below
            // still runs and the test carries on after withScreen.
            script(s);
            // Leaving through the toolbar takes the user's way out, which saves the rows and can
            // be refused. Tests that look into a file after withScreen depend on that save.
            if (close) s.SSActiveToolBars1.run("ID_戻る");
        });
        // Code 0 names no prefecture; the screen then falls back on DefaultPrefectureCode, if one
        // is registered.
        showPrefectureMasters(master, code);
    }
    // GetText takes the column before the row, and rows count from 1. Blank grid rows are returned
    // as empty strings, so asking for 4 rows where 3 are filled ends the result with "".
    std::vector<std::string> column(const forms::Grid& g, int col, int rows) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r) out.push_back(g.GetText(col, r));
        return out;
    }
};

}  // namespace

// A prefecture's master only looked at makes no file (the first row saved makes it); its grid
// shows the master's rows, empty.
TEST_F(PrefectureScreenTest, AMissingFileShowsTheMastersRowsEmptyAndIsNotMadeByALook) {
    withScreen(3, 13, [&](KAN_MST1& s) {
        EXPECT_EQ(s.currentMaster(), 3);
        EXPECT_EQ(s.vaSpread2.MaxRows(), 200);
        EXPECT_EQ(s.vaSpread2.MaxCols(), 5);
        EXPECT_TRUE(s.Frame2.visible());
        EXPECT_TRUE(s.SSPanel3.visible());
        EXPECT_EQ(s.ImText1[0].text(), "東京都");
        // Checked while the window is still open, since the point is that loading alone creates
        // nothing. The name is built from master 3 and prefecture 13.
        EXPECT_FALSE(fs::exists(caseMaster("mst_003_13.MDB")));
        EXPECT_NE(s.caption().find("mst_003_13.MDB"), std::string::npos);
        EXPECT_FALSE(s.Command1[0].enabled());  // the import wizard is not linked into this test
        // The row for master 6 is hidden in the list, so the second visit below reaches that
        // master through the command's argument instead of a click.
        EXPECT_TRUE(s.vaSpread1.rowHidden(6));
        EXPECT_FALSE(s.SSActiveToolBars1.toolEnabled("ID_並び替え"));
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_基準地番号複写"));
        EXPECT_FALSE(s.SSActiveToolBars1.toolEnabled("ID_政令都市標準地番号取得"));
        // One click on 所属分科会 and one on 鑑定評価員: the masters shown, no file made.
        s.vaSpread1.clickCell(1, 5);
        EXPECT_EQ(s.currentMaster(), 5);
        s.vaSpread1.clickCell(1, 4);
        EXPECT_EQ(s.currentMaster(), 4);
        EXPECT_FALSE(fs::exists(caseMaster("mst_005_13.MDB")));
        EXPECT_FALSE(fs::exists(caseMaster("mst_004_13.MDB")));

        s.vaSpread1.clickCell(1, 1);
        // Master 1 does not depend on a prefecture, so the frame shown for master 3 disappears.
        EXPECT_FALSE(s.Frame2.visible());
        EXPECT_EQ(s.vaSpread2.MaxRows(), 10);
        s.vaSpread1.clickCell(1, 4);
        // 600 is the size for a master without stored rows; a file holding more makes the grid
        // larger, as the 650 appraisers further down show.
        EXPECT_EQ(s.vaSpread2.MaxRows(), 600);
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_並び替え"));
        EXPECT_TRUE(s.vaSpread2.colHidden(3));  // the home telephone
        EXPECT_FALSE(s.vaSpread2.colHidden(6));
    });
    // Master 6 opens although its row of the master list is hidden.
    withScreen(6, 13, [&](KAN_MST1& s) {
        EXPECT_EQ(s.currentMaster(), 6);
        EXPECT_EQ(s.vaSpread2.MaxCols(), 1);
        EXPECT_EQ(s.vaSpread2.MaxRows(), 150);
    });
}

TEST_F(PrefectureScreenTest, RowsAreSavedRowByRowAndRenumberedAfterSorting) {
    // Master 1 is stored without a prefecture part in its name, as mst_001.MDB, so code 0 is
    // enough here.
    withScreen(1, 0, [&](KAN_MST1& s) {
        const char* eras[][2] = {{"5", "令和"}, {"4", "平成"}, {"3", "昭和"}, {"2", "大正"}, {"1", "明治"}};
        // The codes go in from 5 down to 1, so that sorting on the next load has to move rows: 明治,
        // code 1, is typed in row 5 and must come back in row 1.
        for (int r = 1; r <= 5; ++r) {
            s.vaSpread2.typeCell(1, r, eras[r - 1][0]);
            s.vaSpread2.typeCell(2, r, eras[r - 1][1]);
        }
    });
    const std::string eras = caseMaster("mst_001.MDB");
    // The whole grid of 10 rows is stored, blank ones included: 5 typed eras and 5 empty rows.
    EXPECT_EQ(count(eras), 10);
    EXPECT_EQ(count(eras, "コード = 0 AND 内容 = ''"), 5);
    // Loading sorts by code; the next save stores the rows under their new numbers.
    withScreen(1, 0, [&](KAN_MST1& s) {
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "明治");
        // A blank row is stored with code 0 but shown with an empty code cell, and it sorts behind
        // the coded rows although 0 is the smallest number.
        EXPECT_EQ(s.vaSpread2.GetText(1, 6), "");
    });
    // Nothing was typed on the second visit; closing it was enough to store 明治, typed in row 5, as
    // row 1.
    EXPECT_EQ(count(eras, "行番号 = 1 AND 内容 = '明治' AND コード = 1"), 1);
    // Still 10, because a save replaces the stored rows and does not append a second set.
    EXPECT_EQ(count(eras), 10);
}

TEST_F(PrefectureScreenTest, AppraiserRowsWithoutOrWithDuplicateCodesAreRefusedNotDropped) {
    fs::create_directories(dir.file("MST_KAN"));
    KELMAR::CreatePrefectureMasterDatabase(2, 0, caseMaster("mst_004_40.MDB"));
    const std::string file = caseMaster("mst_004_40.MDB");
    {
        auto db = dao::Database::open(file);
        // One transaction spans the 650 inserts, so they are committed together and not one at a
        // time.
        db.beginTrans();
        for (int c = 1; c <= 650; ++c)
            db.execute("INSERT INTO マスタ (コード, 評価員, 分科会コード) VALUES (?, ?, ?)", {c, "評価員" + std::to_string(c), c % 3});
        db.commitTrans();
    }
    withScreen(4, 40, [&](KAN_MST1& s) {
        // More rows than the 600 an empty appraiser master gets: the grid must grow to the stored
        // data, or the last 50 would be missing and could be lost at the next save.
        ASSERT_EQ(s.vaSpread2.MaxRows(), 650);
        EXPECT_EQ(s.vaSpread2.GetText(2, 650), "評価員650");
        // A name without a code: the move to another master is refused, nothing is lost.
        s.vaSpread2.typeCell(1, 3, "");
        // Answers are queued before the step that raises the message, because the box is answered
        // while clickCell is still running. The row number in the text uses a full-width digit.
        ui.answerMsgBox("コードが入力されていない行があります。（3行目）", forms::vbOK);
        s.vaSpread1.clickCell(1, 5);
        EXPECT_EQ(s.currentMaster(), 4);
        // The refusal also moves the cursor to the offending row, so the user lands where the code
        // is missing.
        EXPECT_EQ(s.vaSpread2.ActiveRow(), 3);
        EXPECT_EQ(count(file), 650);
        // Two rows with one code: refused too.
        s.vaSpread2.typeCell(1, 3, "12");
        // The codes 1 to 650 loaded in order, so code 12 sits in row 12 and the 12 typed in row 3
        // collides with it.
        ui.answerMsgBox("コード12が重複しています。（3行目と12行目）", forms::vbOK);
        s.SSActiveToolBars1.run("ID_戻る");
        // The refused close leaves the window open with its rows intact.
        EXPECT_TRUE(s.isVisible());
        // Giving row 3 its own code back makes the codes unique again; otherwise the close that
        // withScreen runs after the script would be refused as well.
        s.vaSpread2.typeCell(1, 3, "3");
    });
    EXPECT_EQ(count(file), 650);
    EXPECT_EQ(count(file, "コード = 3 AND 評価員 = '評価員3'"), 1);
}

TEST_F(PrefectureScreenTest, AppraiserSortsAndPersonalDataClearing) {
    fs::create_directories(dir.file("MST_KAN"));
    KELMAR::CreatePrefectureMasterDatabase(2, 0, caseMaster("mst_004_40.MDB"));
    {
        auto db = dao::Database::open(caseMaster("mst_004_40.MDB"));
        db.execute("INSERT INTO マスタ (コード, 評価員, TEL, 分科会コード, 鑑定士名カナ) VALUES "
                   "(7, '鈴木', '092-1', 2, 'スズキ'), (3, '田中', '092-2', 1, 'タナカ'), (5, '阿部', '092-3', 2, 'アベ')");
    }
    // These two settings identify the user's own row, prefecture 40 and appraiser 5, which is 阿部.
    // They are written before the window opens and decide which row the clearing spares.
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "5");
    withScreen(4, 40, [&](KAN_MST1& s) {
        // The rows were inserted as 7, 3, 5 and load in code order; the fourth entry is the first
        // blank row.
        EXPECT_EQ(column(s.vaSpread2, 1, 4), (std::vector<std::string>{"3", "5", "7", ""}));
        s.SSActiveToolBars1.run("ID_分科会並び替え");
        // Committee 1 holds code 3 and committee 2 holds codes 5 and 7, so this order is the same
        // as the order by code.
        EXPECT_EQ(column(s.vaSpread2, 1, 3), (std::vector<std::string>{"3", "5", "7"}));
        s.SSActiveToolBars1.run("ID_フリガナ並び替え");
        // The order follows the readings アベ, スズキ, タナカ and not the characters of the names.
        EXPECT_EQ(column(s.vaSpread2, 2, 3), (std::vector<std::string>{"阿部", "鈴木", "田中"}));
        ui.answerMsgBox("完了しました！", forms::vbOK);
        s.SSActiveToolBars1.run("ID_評価員ﾏｽﾀ個人情報ｸﾘｱ");
        // Clearing leaves the grid in code order again: 田中 is back in row 1 and 阿部, first in the
        // sort by reading, is in row 2.
        EXPECT_EQ(s.vaSpread2.GetText(3, 1), "");       // 田中, code 3
        EXPECT_EQ(s.vaSpread2.GetText(3, 2), "092-3");  // the user's own row keeps its telephone
    });
}

TEST_F(PrefectureScreenTest, InsertingKeepsTheLastRowAndDeletingMovesRowsUp) {
    withScreen(5, 40, [&](KAN_MST1& s) {
        ASSERT_EQ(s.vaSpread2.MaxRows(), 50);
        // The last row is filled on purpose: an insert that kept the grid at 50 rows would push it
        // off the end.
        s.vaSpread2.typeCell(1, 50, "9");
        s.vaSpread2.typeCell(2, 50, "最後");
        s.vaSpread2.typeCell(2, 1, "最初");
        s.vaSpread2.setActiveCell(1, 1);
        // Cancel must leave the rows where they are; the same command is then confirmed to show
        // the difference.
        ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbCancel);
        s.SSActiveToolBars1.run("ID_行挿入");
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "最初");
        ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbOK);
        s.SSActiveToolBars1.run("ID_行挿入");
        // The grid grows from 50 to 51 rows, so 最初 moves from row 1 to 2 and 最後 from row 50 to 51.
        EXPECT_EQ(s.vaSpread2.MaxRows(), 51);
        EXPECT_EQ(s.vaSpread2.GetText(2, 2), "最初");
        EXPECT_EQ(s.vaSpread2.GetText(2, 51), "最後");
        s.vaSpread2.setActiveCell(1, 2);
        ui.answerMsgBox("2行目を削除しても良いですか？", forms::vbOK);
        s.SSActiveToolBars1.run("ID_行削除");
        // Row 2 held 最初; the blank row below has moved up into its place, and 最後 is back in row
        // 50.
        EXPECT_EQ(s.vaSpread2.GetText(2, 2), "");
        EXPECT_EQ(s.vaSpread2.GetText(2, 50), "最後");
        EXPECT_EQ(s.vaSpread2.GetText(2, 51), "");
    });
    // The stored row number follows the final position in the grid, 50, and not the 51 it had in
    // between.
    EXPECT_EQ(count(caseMaster("mst_005_40.MDB"), "内容 = '最後' AND 行番号 = 50"), 1);
}

TEST_F(PrefectureScreenTest, PrefectureListPagesTowardsTheEndWithPageUp) {
    withScreen(3, 40, [&](KAN_MST1& s) {
        s.ImNumber1[0].focus();
        ASSERT_TRUE(s.List1.visible());
        ASSERT_EQ(s.List1.ListCount(), 47);
        // List indexes count from 0, so 9 is the tenth line, while the prefecture codes start at
        // 1.
        s.List1.setListIndex(9);
        s.ImNumber1[0].pressKey(forms::vbKeyPageUp);
        // A page is 20 lines: 9 + 20 = 29. PageUp moves towards the end of the list and PageDown
        // towards its start.
        EXPECT_EQ(s.List1.ListIndex(), 29);
        s.ImNumber1[0].pressKey(forms::vbKeyPageUp);
        // 29 + 20 would be 49, beyond the list, so the selection stops at 46, the last of the 47
        // lines.
        EXPECT_EQ(s.List1.ListIndex(), 46);
        s.ImNumber1[0].pressKey(forms::vbKeyPageDown);
        EXPECT_EQ(s.List1.ListIndex(), 26);
        // A double-click takes the prefecture of the line and loads its master.
        s.List1.setListIndex(12);
        s.List1.dblClick();
        EXPECT_FALSE(s.List1.visible());
        EXPECT_EQ(s.ImNumber1[0].value(), 13);
        EXPECT_EQ(s.ImText1[0].text(), "東京都");
        // The code that saves go to has to change together with the code shown; otherwise the rows
        // of 13 would be stored for 40.
        EXPECT_EQ(s.savePrefecture(), 13);
    });
}

TEST_F(PrefectureScreenTest, ATypedCodeDoesNotRedirectTheSave) {
    KELMAR::InstallCausesInWords();
    withScreen(3, 40, [&](KAN_MST1& s) {
        s.vaSpread2.typeCell(2, 1, "福岡市");
        s.ImNumber1[0].focus();
        // Without Enter the code is only text in the box: the loaded rows still belong to
        // prefecture 40 and have to be saved there.
        s.ImNumber1[0].type("13");
        s.vaSpread2.typeCell(2, 2, "北九州市");  // typed after the code, no Enter
    });
    EXPECT_EQ(count(caseMaster("mst_003_40.MDB"), "内容 = '北九州市'"), 1);
    // A file for 13 would mean that the save took the prefecture from the box instead of the one
    // loaded.
    EXPECT_FALSE(fs::exists(caseMaster("mst_003_13.MDB")));

    // With Enter the rows are saved under the old code and the new prefecture's rows load.
    withScreen(3, 40, [&](KAN_MST1& s) {
        s.ImNumber1[0].focus();
        s.ImNumber1[0].type("13");
        // Enter commits the code. The rows on screen must be saved for 40 before those of 13
        // replace them in the grid.
        s.ImNumber1[0].pressEnter();
        EXPECT_EQ(s.ImText1[0].text(), "東京都");
        EXPECT_EQ(s.savePrefecture(), 13);
        // Row 1 held 福岡市 for prefecture 40; 13 has no file yet, so its first row is blank.
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "");
    });
}

TEST_F(PrefectureScreenTest, TheDefaultPrefectureIsTheRegisteredOne) {
    // The open settings are shared by the program and read when the window opens, so the default
    // is set before withScreen.
    core::openFile().DefaultPrefectureCode = "27";
    withScreen(1, 0, [&](KAN_MST1& s) {
        EXPECT_EQ(s.ImNumber1[0].value(), 27);
        EXPECT_EQ(s.ImText1[0].text(), "大阪府");
    });
    // None registered: no prefecture is assumed, and no file is made for code 0.
    core::openFile().DefaultPrefectureCode = "";
    withScreen(3, 0, [&](KAN_MST1& s) {
        EXPECT_EQ(s.ImNumber1[0].value(), 0);
        EXPECT_EQ(s.ImText1[0].text(), "");
        // A row is typed so that there is something to save; closing with it must still not create
        // a file when the prefecture is unknown.
        s.vaSpread2.typeCell(2, 1, "どこか");
        ui.answerMsgBox("県コードを入力してください。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_基準地番号複写");
    });
    // A save for code 0 would leave a name such as mst_003_00.MDB. The iterator throws if the
    // folder does not exist, so MST_KAN has to be there by this point.
    for (auto& e : fs::directory_iterator(dir.file("MST_KAN")))
        EXPECT_EQ(e.path().filename().string().find("_00."), std::string::npos) << e.path();
}

TEST_F(PrefectureScreenTest, BaseLandLabelsCopyIntoStandardLandLabels) {
    withScreen(3, 40, [&](KAN_MST1& s) {
        s.vaSpread2.typeCell(1, 1, "131");
        // Grid column 5 is the 基準地番号 that is copied, and column 4 the 標準地番号 that receives it.
        s.vaSpread2.typeCell(5, 1, "東");
        s.vaSpread2.typeCell(1, 2, "132");
        s.vaSpread2.typeCell(5, 2, "博多");
        ui.answerMsgBox("[基準地番号]を[標準地番号]へコピーします。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_基準地番号複写");
        EXPECT_EQ(s.vaSpread2.GetText(4, 2), "博多");
    });
    // Row 2 was checked in the grid and row 1 is checked in the file, so the copied labels are
    // shown to be saved too.
    EXPECT_EQ(count(caseMaster("mst_003_40.MDB"), "標準地番号 = '東' AND 行番号 = 1"), 1);
}

TEST_F(PrefectureScreenTest, TakingOverBacksUpWhatItReplaces) {
    const std::string brontal = dir.file("Brontal");
    fs::create_directories(brontal + "/MST");
    // The source program keeps its masters in a MST folder below the path typed on the screen, so
    // the path handed over is the parent folder.
    KELMAR::CreatePrefectureMasterDatabase(1, 16, brontal + "/MST/MST_005_40.mdb");
    {
        auto db = dao::Database::open(brontal + "/MST/MST_005_40.mdb");
        db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (1, 1, '第一分科会')");
    }
    withScreen(5, 40, [&](KAN_MST1& s) {
        s.vaSpread2.typeCell(2, 1, "手入力");
        // Without this save there would be no mst_005_40.MDB yet, and the take-over would have
        // nothing to back up.
        s.vaSpread1.clickCell(1, 3);  // saved on leaving
        s.vaSpread1.clickCell(1, 5);
        s.ImTxtPath.setText(brontal);
        // Answering No must leave the rows as they are; the second click, answered with Yes,
        // replaces them and reloads the grid.
        ui.answerMsgBox("県ｺｰﾄﾞ40番の県別データを取込んでも良いですか", forms::vbNo);
        s.CSCmdBtn1[0].click();
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "手入力");
        ui.answerMsgBox("県ｺｰﾄﾞ40番の県別データを取込んでも良いですか", forms::vbYes);
        s.CSCmdBtn1[0].click();
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "第一分科会");
        s.vaSpread1.clickCell(1, 4);
        // The source has no file for master 4, so the click reports that at once, without the
        // question.
        ui.answerMsgBox("県ｺｰﾄﾞ40番の県別データは存在しませんでした。", forms::vbOK);
        s.CSCmdBtn1[0].click();
    });
    // The replaced file went to the backup folder first.
    std::vector<fs::path> backups;
    for (auto& e : fs::directory_iterator(dir.file("MST_KAN/Backup"))) backups.push_back(e.path());
    // Exactly one backup: neither the declined attempt nor the one without a source file may add
    // another.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(count(backups[0].string(), "内容 = '手入力'"), 1);
    // The path used for the take-over is remembered in the settings.
    EXPECT_EQ(KELMAR::ReadKelmarIni("DravikPath", ""), brontal);

    // Without a prefecture nothing is copied.
    core::openFile().DefaultPrefectureCode = "";
    withScreen(5, 0, [&](KAN_MST1& s) {
        s.ImTxtPath.setText(brontal);
        ui.answerMsgBox("県コードを入力してください。", forms::vbOK);
        s.CSCmdBtn1[0].click();
    });
}

TEST_F(PrefectureScreenTest, BaseCopyRowsBecomeTheContentAtTheNextSave) {
    // The base folder is not created yet, so the first attempt below finds no master there.
    const std::string kihon = dir.file("KIHON/MST_KAN");
    withScreen(1, 0, [&](KAN_MST1& s) {
        ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
        // Two messages for one command: the confirmation first, then the report that the base
        // master is missing.
        ui.answerMsgBox("基本マスタが見つかりません。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_基本マスタから読込");
        s.vaSpread2.typeCell(2, 1, "自分の");
        fs::create_directories(kihon);
        KELMAR::CreatePrefectureMasterDatabase(1, 4, kihon + "/mst_001.MDB");
        {
            auto db = dao::Database::open(kihon + "/mst_001.MDB");
            db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (1, 5, '令和')");
        }
        ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_基本マスタから読込");
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "令和");
        // The caption still names the file in MST_KAN: the base master is only read from, and the
        // rows it gave are saved into the user's own file.
        EXPECT_NE(s.caption().find(dir.file("MST_KAN")), std::string::npos);
    });
    EXPECT_EQ(count(caseMaster("mst_001.MDB"), "内容 = '令和' AND 行番号 = 1"), 1);
}

TEST_F(PrefectureScreenTest, ADamagedMasterIsReportedAndTheScreenStaysAsItWas) {
    fs::create_directories(dir.file("MST_KAN"));
    {
        // The file exists but is no database, which is different from a missing file: that would
        // simply show empty rows. The block closes the stream before the screen reads the file.
        std::ofstream bad(caseMaster("mst_005_40.MDB"), std::ios::binary);
        bad << "not a database at all";
    }
    KELMAR::InstallCausesInWords();
    withScreen(3, 40, [&](KAN_MST1& s) {
        s.vaSpread2.typeCell(2, 1, "福岡市");
        ui.answerMsgBox("マスタを読み込めませんでした。", forms::vbOK);
        s.vaSpread1.clickCell(1, 5);
        ASSERT_FALSE(ui.messages().empty());
        const std::string said = ui.messages().back().prompt;
        // The cause must name the damaged file and point to the restore command in words, without
        // the error number.
        EXPECT_NE(said.find("mst_005_40.MDB」は壊れているため"), std::string::npos) << said;
        EXPECT_NE(said.find("「事例マスタ復元...」"), std::string::npos) << said;
        EXPECT_EQ(said.find("3343"), std::string::npos) << said;
        // A failed load must not half-switch the screen: if it showed master 5 while holding the
        // rows of master 3, the next save would put them in the wrong file.
        EXPECT_EQ(s.currentMaster(), 3);
        EXPECT_EQ(s.vaSpread2.GetText(2, 1), "福岡市");
    });
    // The describer is global, so it is taken out again before other tests run.
    forms::setCauseDescriber({});
    EXPECT_EQ(count(caseMaster("mst_003_40.MDB"), "内容 = '福岡市'"), 1);
}
