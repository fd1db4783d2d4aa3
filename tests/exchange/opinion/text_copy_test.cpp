// The worksheet's text copy and restore through its tool bar: ticked rows copied to a folder as
// SO_OPT_11.TXT with SO_OPT_11_H.TXT, listed and restored into another valuation file (cells and
// location-differential data), every version of the copy read, the older worksheet's SO_OPT_04.TXT,
// and the faults a cut copy, a short file and rows without a number must not bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/settings.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_exchange.h"
#include "opinion/older_worksheets_fixture.h"
#include "platform/shell/replacement.h"
#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "platform/forms/message_box.h"
#include "platform/shell/disk.h"
#include "platform/text/cp932.h"
#include "store/page_databases.h"
#include "tables/hjn_text.h"

using namespace opinion_testing;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The items of every line of a copy.
std::vector<std::vector<std::string>> linesOf(const std::string& path) {
    auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(bytesOf(path)));
    std::vector<std::vector<std::string>> out;
    while (!in.atEnd()) {
        std::vector<std::string> items;
        for (;;) {
            const auto f = in.field();
            items.push_back(f.text);
            if (f.endsLine) break;
        }
        out.push_back(items);
    }
    return out;
}

class TextCopy : public OlderFixture {
protected:
    void SetUp() override {
        OlderFixture::SetUp();
        opinion_exchange::RegisterWorksheetExchange();
        target = dir.file("USB");
        fs::create_directories(target);
    }
    void TearDown() override {
        ::SO_OPT_TXTCOPY::RegisterDialog(nullptr);
        ::SO_OPT_TXTREST::RegisterDialog(nullptr);
        OlderFixture::TearDown();
    }

    // Three lands: a principal with factor data (two rows of サブテーブル), a branch, and a land
    // without factor data; the first and third carry every kind of cell.
    void threeRows() {
        auto& s = open();
        auto put = [&](int col, int row, const std::string& t) { s.vaSpread1.SetText(col, row, t); };
        put(2, 1, "01-001");
        put(4, 1, "世田谷区太子堂1丁目2番3");
        put(5, 1, "山田　太郎");
        put(6, 1, "300");
        put(7, 1, "310.5");
        put(18, 1, "公");
        put(19, 1, "世田谷");
        put(20, 1, "5");
        put(21, 1, "3");
        put(22, 1, "305");
        put(26, 1, "1");
        put(38, 1, "駅前, 商店街に近い");
        put(39, 1, "街路");
        put(69, 1, "35.6");
        put(71, 1, "13");
        put(72, 1, "東京都");
        put(74, 1, "世田谷区");
        put(2, 2, "01-001-1");
        put(3, 2, "1");
        put(27, 2, "01-001");
        put(35, 2, "98.5");
        put(2, 3, "01-002");
        put(7, 3, "250");
        for (int r = 1; r <= 3; ++r) put(1, r, "1");
        SOU_SOUZO::CreateOpt11HDatabase(folder() + "/SO_OPT_11_H.MDB");
        dao::Database hh = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
        hh.execute("INSERT INTO 主テーブル (標準地番号, 行番号, 比準表名, 用途区域, 本年意見価格, 場所的修正) VALUES ('01-001', 1, '標準', "
                   "'住宅地', 310.5, 98.5)");
        hh.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES ('01-001', 2, '街路', "
                   "'幅員', '6m', -1.5, -1)");
        hh.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES ('01-001', 1, '交通接近', "
                   "'駅距離', '800m', 2, 2)");
    }
    void copy(const std::string& to, std::vector<std::pair<std::string, int>> answers) {
        ui.onModal("SO_OPT_TXTCOPY", [&, answers](forms::Form& f) {
            auto& d = static_cast<opinion_exchange::SO_OPT_TXTCOPY&>(f);
            for (const auto& [prompt, answer] : answers) ui.answerMsgBox(prompt, answer);
            d.ImText1[0].setText(to);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        sheet->SSActiveToolBars1.run("ID_FD複写");
    }
    std::string target;
};

}  // namespace

TEST_F(TextCopy, ThreeRowsCopiedAndRestoredIntoAnotherFile) {
    threeRows();
    ASSERT_TRUE(sheet->SSActiveToolBars1.toolEnabled("ID_FD複写"));
    copy(target, {{"に複写しても良いですか？", forms::vbOK}, {"3件のデータを複写しました。", forms::vbOK}});
    EXPECT_EQ(at(1, 1), "0");  // the copied rows are unticked
    const auto rows = linesOf(target + "/SO_OPT_11.TXT");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"SO2025", "3"}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(rows[r].size(), 73u) << r;  // 72 items and the empty one
        EXPECT_EQ(rows[r].back(), "");
    }
    EXPECT_EQ(rows[1][0], "01-001");
    EXPECT_EQ(rows[1][35], "駅前, 商店街に近い");  // column 38: after the button column that gives no item
    EXPECT_EQ(rows[1][24], "1");                    // the ticked 26
    EXPECT_EQ(rows[3][1], "0");                     // an empty number cell
    const auto factors = linesOf(target + "/SO_OPT_11_H.TXT");
    ASSERT_EQ(factors.size(), 4u);
    EXPECT_EQ(factors[1].size(), 17u + 14u);
    EXPECT_EQ(factors[1][16], "01-001");
    EXPECT_EQ(factors[1][18], "交通接近");  // the サブテーブル rows by 行番号
    EXPECT_EQ(factors[3].size(), 17u);      // no factor data: the default record
    // No copy of them is left among the valuation file's data.
    for (const char* name : {"SO_OPT_11.TXT", "SO_OPT_11_H.TXT"}) EXPECT_FALSE(fs::exists(folder() + "/" + name)) << name;

    // Into valuation file 2.
    sheet->SkipSaveOnUnload = true;
    sheet->Unload();
    auto& o = core::openFile();
    o.CurrentFileNumber = 2;
    o.CurrentFileFolder = (dir.path() / "SOUZO" / "0002").string();
    fs::create_directories(o.CurrentFileFolder);
    auto& s2 = open();
    s2.vaSpread1.SetText(2, 1, "09-999");
    ui.answerMsgBox("現在のデータを保存しますか？", forms::vbNo);
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        EXPECT_EQ(d.ImText1[0].text(), target + "/");  // the folder of the last copy
        d.CSCmdBtn1[0].click();
        ASSERT_EQ(d.list().MaxRows(), 3);
        EXPECT_TRUE(d.list().visible());
        EXPECT_EQ(d.list().GetText(1, 2), "1");
        EXPECT_EQ(d.list().GetText(4, 1), "世田谷区太子堂1丁目2番3");
        ui.answerMsgBox("3件データを復元しました。", forms::vbOK);
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
        ui.answerMsgBox("このまま、再計算を行ってもよいですか？", forms::vbNo);
    });
    s2.SSActiveToolBars1.run("ID_FD復元");
    EXPECT_EQ(at(2, 1), "09-999");
    EXPECT_EQ(at(2, 2), "01-001");
    EXPECT_EQ(at(4, 2), "世田谷区太子堂1丁目2番3");
    EXPECT_EQ(at(7, 2), "310.5");
    EXPECT_EQ(at(26, 2), "1");
    EXPECT_EQ(at(38, 2), "駅前, 商店街に近い");
    EXPECT_EQ(at(39, 2), "街路");
    EXPECT_EQ(at(72, 2), "東京都");
    EXPECT_EQ(at(35, 3), "98.5");
    EXPECT_EQ(at(27, 3), "01-001");
    EXPECT_EQ(at(6, 4), "");  // a zero comes back empty
    dao::Database h = dao::Database::open(o.CurrentFileFolder + "/SO_OPT_11_H.MDB");
    auto main = h.openRecordset("SELECT 比準表名, 場所的修正 FROM 主テーブル WHERE 標準地番号 = '01-001'");
    ASSERT_FALSE(main.Eof());
    EXPECT_EQ(main[0].toText(), "標準");
    EXPECT_DOUBLE_EQ(main[1].toDouble(), 98.5);
    EXPECT_EQ(h.openRecordset("SELECT COUNT(*) FROM サブテーブル WHERE 標準地番号 = '01-001'")[0].toDouble(), 2);
    EXPECT_EQ(h.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toDouble(), 3);
    EXPECT_TRUE(ui.pending().empty());
}

// Every version of the copy: the oldest (the count alone), the older layout ("H21" … "H27": the
// number-type columns 69 to 74 stay empty) and the current one.
TEST_F(TextCopy, EveryVersionOfTheCopyIsListed) {
    auto& s = open();
    auto write = [&](const std::string& head, const std::string& row) {
        std::ofstream out(target + "/SO_OPT_11.TXT", std::ios::binary);
        out << text::toCp932(head + "\r\n" + row + "\r\n");
    };
    // Columns 2 .. 68 without 29 (66 items) in the older layout, then the empty item.
    std::string older = "\"A-1\"";
    for (int col = 3; col <= 68; ++col) {
        if (col == 29) continue;
        const bool text = col == 4 || col == 5 || col == 18 || col == 19 || col == 27 || col == 38 || col >= 39;
        older += text ? ",\"t" + std::to_string(col) + "\"" : "," + std::to_string(col);
    }
    older += ",";
    struct Case {
        std::string head;
        bool current;
    };
    for (const Case& c : {Case{"1", false}, Case{"\"H21\",1", false}, Case{"\"H27\",1", false}}) {
        write(c.head, older);
        opinion_exchange::SO_OPT_TXTREST d;
        d.Load();
        d.ImText1[0].setText(target);
        ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
            auto& r = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
            r.ImText1[0].setText(target);
            r.Disp_Data();
            ASSERT_EQ(r.list().MaxRows(), 1) << c.head;
            EXPECT_EQ(r.list().GetText(2, 1), "A-1");
            EXPECT_EQ(r.list().GetText(68, 1), "t68");
            EXPECT_EQ(r.list().GetText(28, 1), "28.0");
            EXPECT_EQ(r.list().GetText(30, 1), "30.0");
            EXPECT_EQ(r.list().GetText(69, 1), "");
            r.Hide();
        });
        d.Disp(s);
        d.Unload();
    }
    // The current layout reaches column 74.
    std::string current = older.substr(0, older.size() - 1) + ",35.5,139.6,13,\"東京都\",13112,\"世田谷区\",";
    write("\"SO2025\",1", current);
    opinion_exchange::SO_OPT_TXTREST d;
    d.Load();
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& r = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        r.ImText1[0].setText(target);
        r.Disp_Data();
        EXPECT_EQ(r.list().GetText(72, 1), "東京都");
        EXPECT_EQ(r.list().GetText(74, 1), "世田谷区");
        r.Hide();
    });
    d.Disp(s);
    d.Unload();
}

// A cut copy keeps the folder's pair: the factor file that cannot be written leaves the older
// main file in place. A count beyond the records lists what is there. Rows without a number and
// unticked records do not shift the factor data onto other lands.
TEST_F(TextCopy, CutCopiesShortFilesAndRowsWithoutANumber) {
    threeRows();
    {
        std::ofstream old(target + "/SO_OPT_11.TXT", std::ios::binary);
        old << "\"SO2025\",0\r\n";
    }
    fs::create_directories(target + "/SO_OPT_11_H.TXT");  // no file can take its place
    copy(target, {{"に複写しても良いですか？", forms::vbOK}, {"継続しますか？", forms::vbCancel}});
    EXPECT_EQ(bytesOf(target + "/SO_OPT_11.TXT"), "\"SO2025\",0\r\n");
    // Nothing reached the destination: every tick stays, and nothing is left in the valuation folder.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(at(1, r), "1") << r;
    for (const char* name : {"SO_OPT_11.TXT", "SO_OPT_11_H.TXT"}) EXPECT_FALSE(fs::exists(folder() + "/" + name)) << name;
    fs::remove_all(target + "/SO_OPT_11_H.TXT");

    // A copy whose row 2 has no number: its factor file has one record less than its count.
    sheet->vaSpread1.SetText(2, 2, "");
    copy(target, {{"に複写しても良いですか？", forms::vbOK}, {"3件のデータを複写しました。", forms::vbOK}});
    EXPECT_EQ(linesOf(target + "/SO_OPT_11_H.TXT").size(), 3u);
    // Restored with the first land unticked: the third land gets no factor data of the first.
    fs::remove(folder() + "/SO_OPT_11_H.MDB");
    ui.answerMsgBox("現在のデータを保存しますか？", forms::vbNo);
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        d.ImText1[0].setText(target);
        d.CSCmdBtn1[0].click();
        d.list().SetText(1, 1, "0");
        ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
        ui.answerMsgBox("このまま、再計算を行ってもよいですか？", forms::vbNo);
    });
    sheet->SSActiveToolBars1.run("ID_FD復元");
    dao::Database h = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
    EXPECT_EQ(h.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 標準地番号 = '01-001'")[0].toDouble(), 0);
    auto third = h.openRecordset("SELECT 比準表名, 本年意見価格 FROM 主テーブル WHERE 標準地番号 = '01-002'");
    ASSERT_FALSE(third.Eof());
    EXPECT_EQ(third[0].toText(), "");  // its own (default) record, not the first land's
    EXPECT_DOUBLE_EQ(third[1].toDouble(), 0);

    // A count beyond the file: the list holds the records that are there.
    {
        std::ofstream out(target + "/SO_OPT_11.TXT", std::ios::binary | std::ios::trunc);
        out << "\"SO2025\",5\r\n\"X-1\",0,\r\n";
    }
    opinion_exchange::SO_OPT_TXTREST d;
    d.Load();
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& r = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        r.ImText1[0].setText(target);
        ui.answerMsgBox("ある分だけを表示します。", forms::vbOK);
        r.Disp_Data();
        EXPECT_EQ(r.list().MaxRows(), 1);
        EXPECT_EQ(r.list().GetText(2, 1), "X-1");
        r.Hide();
    });
    d.Disp(*sheet);
    d.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// The older worksheet's copy: "H21", 54 items and the empty one; restored with zeros as 0.
TEST_F(TextCopy, TheOlderWorksheetsCopyAndRestore) {
    auto& s = openStatement();
    s.vaSpread1.SetText(1, 1, "1");
    s.vaSpread1.SetText(2, 1, "101");
    s.vaSpread1.SetText(3, 1, "公");
    s.vaSpread1.SetText(7, 1, "100");
    s.vaSpread1.SetText(23, 1, "駅近");
    s.vaSpread1.SetText(55, 1, "1");
    opinion_exchange::SO_OPT_TXTCOPY c;
    c.Load();
    ui.onModal("SO_OPT_TXTCOPY", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTCOPY&>(f);
        d.ImText1[0].setText(target);
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("1件のデータを複写しました。", forms::vbOK);
        d.COPY_START();
        d.Hide();
    });
    c.Disp(s);
    c.Unload();
    const auto rows = linesOf(target + "/SO_OPT_04.TXT");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"H21", "1"}));
    EXPECT_EQ(rows[1].size(), 55u);
    EXPECT_FALSE(fs::exists(target + "/SO_OPT_11_H.TXT"));
    ui.answerMsgBox("全てのデータをクリアします。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_全クリア");
    opinion_exchange::SO_OPT_TXTREST r;
    r.Load();
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        EXPECT_EQ(d.kind(), 0);
        d.ImText1[0].setText(target);
        d.Disp_Data();
        ui.answerMsgBox("1件データを復元しました。", forms::vbOK);
        d.REST_START();
        d.Hide();
    });
    r.Disp(s);
    r.Unload();
    EXPECT_EQ(at4(2, 1), "101");
    EXPECT_EQ(at4(3, 1), "公");
    EXPECT_EQ(at4(7, 1), "100.0");
    EXPECT_EQ(at4(8, 1), "0.0");  // the older worksheet takes a zero as 0
    EXPECT_EQ(at4(23, 1), "駅近");
    EXPECT_EQ(at4(55, 1), "1");
}

// The pair replaces the pair of the folder as one set: a step refused at any point (the folder
// turning read-only there) leaves the old pair or the new one, the old when the run said it could
// not copy; a kill at any write leaves, once the next start has been, the old pair or the new one
// and nothing else in the folder.
TEST_F(TextCopy, ThePairIsReplacedWholeAtARefusalOrAKillOfAnyStep) {
    threeRows();
    const std::string oldMain = "\"SO2025\",0\r\n", oldFactors = "\"SO2025\",0,\r\n";
    auto layOld = [&] {
        fs::remove_all(target);
        fs::create_directories(target);
        std::ofstream(target + "/SO_OPT_11.TXT", std::ios::binary) << oldMain;
        std::ofstream(target + "/SO_OPT_11_H.TXT", std::ios::binary) << oldFactors;
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(target)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> pair{"SO_OPT_11.TXT", "SO_OPT_11_H.TXT"};
    auto run = [&] {
        for (int r = 1; r <= 3; ++r) sheet->vaSpread1.SetText(1, r, "1");
        auto boxes = testing_support::RuleBoxes::install({{"継続しますか？", forms::vbCancel}});
        ui.onModal("SO_OPT_TXTCOPY", [&](forms::Form& f) {
            auto& d = static_cast<opinion_exchange::SO_OPT_TXTCOPY&>(f);
            d.ImText1[0].setText(target);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        sheet->SSActiveToolBars1.run("ID_FD複写");
        boxes->uninstall();
        return boxes->last();
    };
    auto isPair = [&](const std::string& main, const std::string& factors) {
        return bytesOf(target + "/SO_OPT_11.TXT") == main && bytesOf(target + "/SO_OPT_11_H.TXT") == factors;
    };
    layOld();
    const int steps = testing_support::ReplacementSteps([&] { run(); });
    const std::string newMain = bytesOf(target + "/SO_OPT_11.TXT"), newFactors = bytesOf(target + "/SO_OPT_11_H.TXT");
    ASSERT_NE(newMain, oldMain);
    ASSERT_GE(steps, 8);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layOld();
        std::string last;
        {
            testing_support::RefusedStep refused(n);
            last = run();
        }
        EXPECT_TRUE(last.find("件のデータを複写しました。") != std::string::npos ? isPair(newMain, newFactors) : isPair(oldMain, oldFactors))
            << last;
        shell::recoverReplacements(target);
        EXPECT_EQ(names(), pair);
    }
    fs::create_directories(dir.file("own"));
    shell::setOwnFolder(dir.file("own"));
    layOld();
    const long long writes = testing_support::RunChild([&] { run(); }).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild([&] { run(); }, at).killed);
        shell::recoverNotedReplacements();
        EXPECT_EQ(names(), pair) << "no work file";
        EXPECT_TRUE(isPair(oldMain, oldFactors) || isPair(newMain, newFactors));
    }
    shell::setOwnFolder("");
}

// A failed step asks to go on under "オープンエラー": a destination that is not there (a drive or share
// not mounted) as "ディスクがセットされていません！", another failure with its error number. OK tries the
// step again (asked again while it still fails), Cancel ends the copy with the destination as it was.
TEST_F(TextCopy, AFailedStepAsksWithItsNumberAndOkTriesAgain) {
    threeRows();
    const std::string missing = dir.file("NOUSB");
    copy(missing, {{"に複写しても良いですか？", forms::vbOK},
                   {"ディスクがセットされていません！ 継続しますか？", forms::vbOK},
                   {"ディスクがセットされていません！ 継続しますか？", forms::vbCancel}});
    EXPECT_FALSE(fs::exists(missing));
    const auto& asked = ui.messages();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 1].title, "オープンエラー");
    EXPECT_EQ(asked[asked.size() - 1].style, forms::vbOKCancel | forms::vbQuestion);

    // A file the copy cannot replace (a folder of that name): its number, then Cancel.
    fs::create_directories(target + "/SO_OPT_11_H.TXT");
    for (int r = 1; r <= 3; ++r) sheet->vaSpread1.SetText(1, r, "1");
    copy(target, {{"に複写しても良いですか？", forms::vbOK}, {"エラー番号75が発生しました。", forms::vbCancel}});
    EXPECT_NE(ui.messages().back().prompt.find("エラー内容："), std::string::npos) << "the question says what failed";
    EXPECT_FALSE(fs::exists(target + "/SO_OPT_11.TXT")) << "nothing goes to a destination that cannot take both files";
    EXPECT_TRUE(ui.pending().empty());

    // A destination with less room than the copy: said, and the ticks and the folder stay.
    fs::remove_all(target + "/SO_OPT_11_H.TXT");
    const auto before = shell::setFreeBytesHook([](const std::string&) -> std::optional<std::uint64_t> { return 10; });
    copy(target, {{"に複写しても良いですか？", forms::vbOK}, {"ディスクの容量が足りません！別のディスクに複写して下さい。", forms::vbOK}});
    shell::setFreeBytesHook(before);
    EXPECT_TRUE(ui.pending().empty());
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(at(1, r), "1") << r;
    EXPECT_TRUE(fs::is_empty(target));
    for (const char* name : {"SO_OPT_11.TXT", "SO_OPT_11_H.TXT"}) EXPECT_FALSE(fs::exists(folder() + "/" + name)) << name;
}
