// The viewing-information import SO_WizEturan: the source's cases with viewing information, their
// marks and 採用 ON, and the run that writes the ten values into the open file's matching cases.
#include "exchange/viewing_info/SO_WizEturan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "core/base/settings.h"
#include "store/file_list.h"
#include "store/page_databases.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/temp_dir.h"

using Wizard = exchange::viewing::SO_WizEturan;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGeneral = "取引事例(一般の標準地)";

class ViewingImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        for (const char* d : {"program", "SOUZO/0001", "SOUZO/0002"}) fs::create_directories(dir.file(d));
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = dir.file("SOUZO/0001") + "/";
        SOU_SOUZO::WriteFileListRow(1, {"今年の評価", "令和", 7});
        SOU_SOUZO::WriteFileListRow(2, {"閲覧情報のファイル", "令和", 7});
        Sou_jirei::CreateT01Database(db(1));
        Sou_jirei::CreateT01Database(db(2));
    }
    void TearDown() override { core::resetContext(); }

    std::string db(int file) const { return dir.file(file == 1 ? "SOUZO/0001/SO_T01.MDB" : "SOUZO/0002/SO_T01.MDB"); }
    // A general case with its card values (N: numbers, T: texts of SO_T01_1).
    void store(int file, const std::string& name, double number, const std::string& caseName, double caseNumber,
               const std::map<int, double>& n, const std::map<int, std::string>& t) {
        auto d = dao::Database::open(db(file));
        d.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 所在) VALUES (?, ?, ?, ?, '千代田区')",
                  {name, number, caseName, caseNumber});
        for (auto& [k, v] : n)
            d.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)",
                      {name, number, double(k), v});
        for (auto& [k, v] : t)
            d.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)",
                      {name, number, double(k), v});
    }
    // A viewed source case: appraiser 12, 令和 7年 1月 5日, its log number.
    void viewed(const std::string& name, double number, const std::string& caseName, double caseNumber, const std::string& log) {
        store(2, name, number, caseName, caseNumber, {{70, 12}, {66, 7}, {67, 1}, {68, 5}, {69, 44}},
              {{89, "閲覧一郎"}, {90, "令和"}, {91, log}, {92, "収集"}, {93, "ID-" + log}});
    }
    // Every stored row of the open file's case database, by table.
    std::vector<std::string> everything() {
        std::vector<std::string> out;
        auto d = dao::Database::open(db(1));
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"}) {
            auto rs = d.openRecordset(std::string("SELECT * FROM ") + t);
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string line = t;
                for (int i = 0; i < rs.fieldCount(); ++i) line += "|" + (rs[i].isNull() ? std::string("NULL") : rs[i].toText());
                out.push_back(line);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string text(const std::string& name, double number, int control) {
        auto d = dao::Database::open(db(1));
        auto rs = d.openRecordset("SELECT 値 FROM 文字テーブル WHERE 管理名=? AND 管理番号=? AND フォーム名='SO_T01_1' AND コントロール番号=?",
                                  {name, number, double(control)});
        return rs.Eof() ? std::string("(none)") : rs[0].toText();
    }
    double number(const std::string& name, double number, int control) {
        auto d = dao::Database::open(db(1));
        auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名=? AND 管理番号=? AND フォーム名='SO_T01_1' AND コントロール番号=?",
                                  {name, number, double(control)});
        return rs.Eof() ? -1 : rs[0].toDouble();
    }
    void toList(Wizard& w) {
        w.Combo1[1].choose(w.Combo1[1].findItemData(2));
        w.CmdNext.click();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(ViewingImportTest, ListsTheViewedCasesWithTheirDates) {
    viewed("B", 2, "港区の事例", 7, "L-2");
    viewed("A", 1, "千代田の事例", 3, "L-1");
    store(2, "C", 1, "見ていない", 1, {{70, 0}}, {{91, "L-3"}});
    store(2, "D", 1, "ログなし", 1, {{70, 5}}, {});
    store(2, "E", 1, "平成の日", 1, {{70, 5}, {66, 31}, {67, 4}, {68, 0}}, {{90, "平成"}, {91, "L-5"}});
    store(2, "F", 1, "知らない元号", 1, {{70, 5}, {66, 1}, {67, 1}}, {{90, "大化"}, {91, "L-6"}});
    Wizard w;
    w.Prepare(kGeneral);
    EXPECT_EQ(w.caption(), "閲覧情報取込ウィザード　 Step 1/3");
    EXPECT_EQ(w.lblTitle[0].caption(), "取引事例(一般の標準地)閲覧情報取込ウィザード");
    ASSERT_EQ(w.Combo1[1].ListCount(), 3);
    EXPECT_EQ(w.Combo1[1].List(2), "0002 閲覧情報のファイル［令和7年］");
    ui.answerMsgBox("読込元が指定されていないか、正しくありません。", forms::vbOK);
    w.CmdNext.click();
    toList(w);
    forms::Grid& g = w.grid();
    ASSERT_EQ(g.MaxRows(), 4);
    EXPECT_TRUE(g.colHidden(2));
    EXPECT_EQ(g.GetText(2, 1), "A");
    EXPECT_EQ(g.GetText(4, 1), "千代田の事例");
    EXPECT_EQ(g.GetText(6, 1), "12");
    EXPECT_EQ(g.GetText(7, 1), "閲覧一郎");
    EXPECT_EQ(g.GetText(8, 1), "20250105");
    EXPECT_EQ(g.GetText(9, 1), "L-1");
    EXPECT_EQ(g.GetText(2, 2), "B");
    EXPECT_EQ(g.GetText(8, 3), "20190400");  // a day of 0 ends in "00"
    EXPECT_EQ(g.GetText(8, 4), "0");         // an era the date class does not know
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// A source file a later version wrote is refused at the first step: nothing of it is read, listed
// or upgraded, and the open file stays as it was.
TEST_F(ViewingImportTest, ASourceOfALaterVersionIsNotRead) {
    viewed("A", 1, "千代田の事例", 3, "L-1");
    QvGlobal::WriteIni("SO_T01.MDB", "Ver", dir.file("SOUZO/0002/SouzoFile.ini"), "20990100");
    dao::releaseIdleConnections();
    const std::string source = testing_support::readFile(db(2));
    const auto files = testing_support::folderState(dir.file("SOUZO/0002"));
    const auto own = everything();
    Wizard w;
    w.Prepare(kGeneral);
    ui.answerMsgBox("このファイルは新しいバージョンのプログラムで更新されています。", forms::vbOK);
    toList(w);
    EXPECT_EQ(w.currentStep(), 0);
    EXPECT_EQ(w.grid().MaxRows(), 0);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::readFile(db(2)), source);
    EXPECT_EQ(testing_support::folderChanges(files, testing_support::folderState(dir.file("SOUZO/0002"))), std::vector<std::string>{})
        << "its files keep their names, bytes and times";
    EXPECT_EQ(everything(), own);
}

// The ten values land in every case of the open file with the row's 事例名 and 事例番号 (a name with
// a quote included); nothing else of those cases changes; unmatched rows stay marked.
TEST_F(ViewingImportTest, TheRunWritesOnlyTheTenValues) {
    viewed("S1", 1, "O'Hara の事例", 3, "L-1");
    viewed("S2", 1, "相手なし", 9, "L-2");
    // Two cases share the name and number; one holds old viewing values and other values besides.
    store(1, "T1", 1, "O'Hara の事例", 3, {{7, 1000000}, {70, 99}, {66, 1}}, {{59, "港区"}, {89, "古い名前"}, {91, "旧ログ"}});
    store(1, "T2", 5, "O'Hara の事例", 3, {{10, 200}}, {});
    store(1, "T3", 1, "違う事例", 3, {{70, 1}}, {{91, "そのまま"}});
    const auto before = everything();
    Wizard w;
    w.Prepare(kGeneral);
    toList(w);
    ASSERT_EQ(w.grid().MaxRows(), 2);
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    ui.answerMsgBox("完了しました。\r\n開いている評価ファイルに同じ事例名・番号の事例がないため、1件は取り込んでいません（印を残しています）。",
                    forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(ui.messages().back().prompt.rfind(
                  "完了しました。\r\n開いている評価ファイルに同じ事例名・番号の事例がないため、1件は取り込んでいません（印を残しています）。\n\n"
                  "【書き込んだもの】\n・2件の事例の閲覧情報",
                  0),
              0u)
        << ui.messages().back().prompt;
    EXPECT_EQ(w.writtenCount(), 2);
    EXPECT_EQ(w.grid().GetText(1, 1), "0");
    EXPECT_EQ(w.grid().GetText(1, 2), "1");  // no target: still marked
    for (auto [name, n] : std::vector<std::pair<std::string, double>>{{"T1", 1}, {"T2", 5}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(number(name, n, 70), 12);
        EXPECT_EQ(number(name, n, 66), 7);
        EXPECT_EQ(number(name, n, 68), 5);
        EXPECT_EQ(number(name, n, 69), 44);
        EXPECT_EQ(text(name, n, 89), "閲覧一郎");
        EXPECT_EQ(text(name, n, 90), "令和");
        EXPECT_EQ(text(name, n, 91), "L-1");
        EXPECT_EQ(text(name, n, 93), "ID-L-1");
    }
    // Every row that is not one of the ten values is as it was.
    auto after = everything();
    auto isViewing = [](const std::string& row) {
        for (const char* c : {"|70|", "|66|", "|67|", "|68|", "|69|", "|89|", "|90|", "|91|", "|92|", "|93|"})
            if (row.find(std::string("SO_T01_1") + c) != std::string::npos) return true;
        return false;
    };
    auto strip = [&](std::vector<std::string> v) {
        v.erase(std::remove_if(v.begin(), v.end(), [&](const std::string& r) { return isViewing(r) && r.find("|T3|") == std::string::npos; }),
                v.end());
        return v;
    };
    EXPECT_EQ(strip(after), strip(before));
    EXPECT_EQ(text("T3", 1, 91), "そのまま");
    EXPECT_EQ(text("T1", 1, 59), "港区");
    EXPECT_EQ(number("T1", 1, 7), 1000000);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(ViewingImportTest, ChecksStopAndAdoptedCases) {
    viewed("S1", 1, "事例1", 1, "L-1");
    viewed("S2", 1, "事例2", 2, "L-2");
    viewed("S3", 1, "事例3", 3, "L-3");
    store(1, "T1", 1, "事例1", 1, {}, {});
    store(1, "T2", 1, "事例2", 2, {}, {});
    store(1, "T3", 1, "事例3", 3, {}, {});
    Wizard w;
    w.Prepare(kGeneral);
    // The open file as the source (its cases carry no viewing information).
    w.Combo1[1].choose(w.Combo1[1].findItemData(1));
    ui.answerMsgBox("読込元に閲覧情報の入った事例がありません。", forms::vbOK);
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("コピー先とコピー元が同じです。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.currentStep(), 0);
    toList(w);
    ASSERT_EQ(w.grid().MaxRows(), 3);
    // 採用 ON: T2 is adopted in slot 2 of SO_03 for a registered land.
    ui.answerMsgBox("該当事例はありません。", forms::vbOK);
    w.CSCmdBtn1[3].click();
    {
        auto reg = SOU_SOUZO::CreateSO02Database(dir.file("SOUZO/0001/SO_02.MDB"));
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (1, '千代田-1', 1, 1)");
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("SOUZO/0001/SO_03.MDB"));
        page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('千代田-1', 1, 4, 'T2')");
        page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('千代田-1', 1, 13, 1)");
        page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('未登録', 1, 1, 'T3')");
        page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('未登録', 1, 1, 1)");
    }
    w.CSCmdBtn1[0].click();
    ui.answerMsgBox("1件の該当しました。", forms::vbOK);
    w.CSCmdBtn1[3].click();
    EXPECT_EQ(w.grid().GetText(1, 1), "0");
    EXPECT_EQ(w.grid().GetText(1, 2), "1");
    EXPECT_EQ(w.grid().GetText(1, 3), "0");
    // A stop answered No goes on, one answered Yes leaves the rest marked.
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    w.onRowDone = [&](int row) {
        w.cmdBreak.click();
        ui.answerMsgBox("処理を中止します。よろしいですか？", row == 1 ? forms::vbNo : forms::vbYes);
        if (row == 2) ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    };
    w.CmdOK.click();
    EXPECT_EQ(w.writtenCount(), 2);
    EXPECT_EQ(w.grid().GetText(1, 3), "1");
    EXPECT_EQ(text("T3", 1, 91), "(none)");
    EXPECT_EQ(text("T2", 1, 91), "L-2");
    // Start again with nothing marked.
    w.onRowDone = nullptr;
    w.CmdBack.click();
    w.CSCmdBtn1[1].click();
    w.CmdNext.click();
    ui.answerMsgBox("事例が選択されていません。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.currentStep(), 1);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// An empty list and rows without a case of the open file are explained, never left to be guessed.
TEST_F(ViewingImportTest, AnEmptyListAndUnmatchedRowsAreToldWhy) {
    store(2, "C", 1, "見ていない", 1, {{70, 0}}, {{91, "L-3"}});
    Wizard w;
    w.Prepare(kGeneral);
    ui.answerMsgBox("読込元に閲覧情報の入った事例がありません。\r\n（閲覧の評価員番号と閲覧ログ番号のある事例が表示されます。）",
                    forms::vbOK);
    toList(w);
    EXPECT_EQ(w.grid().MaxRows(), 0);
    EXPECT_EQ(w.currentStep(), 1);
    // A source without the kind's database says that.
    fs::remove(db(2));
    ui.answerMsgBox("読込元にこの種類の取引事例がありません。", forms::vbOK);
    w.cmdLoadList.click();
    EXPECT_NE(ui.messages().back().prompt.find("SO_T01.MDB"), std::string::npos);
    // Viewed, but the open file has no case of that name and number: nothing is written and the
    // message says so.
    Sou_jirei::CreateT01Database(db(2));
    viewed("S2", 1, "相手なし", 9, "L-2");
    store(1, "T1", 1, "別の事例", 9, {}, {});
    w.cmdLoadList.click();
    ASSERT_EQ(w.grid().MaxRows(), 1);
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    const std::string told =
        "取り込んだ事例はありません。\r\n開いている評価ファイルに同じ事例名・番号の事例がないため、1件は取り込んでいません（印を残しています）。";
    ui.answerMsgBox(told, forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(ui.messages().back().prompt, told);
    EXPECT_EQ(w.writtenCount(), 0);
    EXPECT_EQ(w.grid().GetText(1, 1), "1");
    EXPECT_EQ(text("T1", 1, 91), "(none)");
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// A full disk under the write: nothing is written, the rows stay marked, and the last message says
// so without 「完了」.
TEST_F(ViewingImportTest, AFullDiskWritesNothingAndClaimsNoCompletion) {
    viewed("S1", 1, "事例", 3, "L-1");
    store(1, "T1", 1, "事例", 3, {{7, 1000000}}, {{59, "港区"}});
    const auto before = everything();
    Wizard w;
    w.Prepare(kGeneral);
    toList(w);
    ASSERT_EQ(w.grid().MaxRows(), 1);
    w.CSCmdBtn1[0].click();
    w.CmdNext.click();
    ui.answerMsgBox("閲覧情報を書き込めません。何も書き込んでいません。", forms::vbOK);
    {
        testing_support::FullDisk disk(0);
        w.CmdOK.click();
    }
    EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    EXPECT_EQ(w.writtenCount(), 0);
    EXPECT_EQ(w.grid().GetText(1, 1), "1");
    w.Unload();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(ui.pending().empty());
}
