// The general transaction-case writer: stored card values of the cases marked in a list become
// PTF lines in the password-protected archive, column by column as the column map converts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "exchange/pubformat/ui/FrmPubChanges.h"
#include "platform/forms/headless.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "maps/e7_degrees.h"
#include "masters/codes/uni_code.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "pubformat_fixture.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pubformat_test;

// The form under test carries just the grid the writer reads. Its columns are those that rows()
// fills: 1 the mark, "1" or "0"; 2 the case name; 3 the case number as text.
class WriterListForm : public forms::Form {
public:
    forms::Grid list{*this, "vaSpread1", 0};
    WriterListForm() : Form("ListForm") {}
};

// Each test first stores its cases and masters and closes the database, then fills the grid with
// rows(), calls run() and looks at the result, the grid and the files left in folder(). The writer
// gets a folder and a file name rather than the test's database object.
class WriterTest : public PubFormatTest {
protected:
    // The list rows: name, number, marked.
    void rows(std::vector<std::tuple<std::string, double, bool>> r) {
        form.list.setMaxCols(3);
        form.list.setMaxRows(static_cast<int>(r.size()));
        // Grid rows count from 1, so the counter is raised before the cells are set.
        int i = 0;
        for (auto& [name, no, marked] : r) {
            ++i;
            form.list.SetText(1, i, marked ? "1" : "0");
            form.list.SetText(2, i, name);
            // The number goes through long because std::to_string of a double would give
            // "1.000000" where the list has to show "1".
            form.list.SetText(3, i, std::to_string(static_cast<long>(no)));
        }
    }
    // Calls the writer the way its caller would: marked rows are counted from the grid itself, the
    // code tables are lent by pointer for the length of the call, and every status text is kept in
    // order. Without an argument, stop is an empty function, so the writer has to cope with having
    // none to ask.
    exchange::pubformat::ExportResult run(std::function<bool()> stop = {}) {
        exchange::pubformat::ExportRun r;
        r.list = &form.list;
        for (int i = 1; i <= form.list.MaxRows(); ++i) r.markedCount += form.list.GetText(1, i) == "1";
        r.uni = &uni;
        r.pub = &pub;
        r.status = [this](const std::string& t) { statuses.push_back(t); };
        r.stop = std::move(stop);
        return exchange::pubformat::WriteGeneralCases(folder(), "SO_T01.MDB", r);
    }

    // Files of the valuation-file folder named by a stamp (yyyymmddhhnnss): the plain PTF texts.
    int plainTexts() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder())) {
            const std::string name = e.path().filename().string();
            // Both conditions are needed: 14 characters and nothing but digits. "20250401093000"
            // would count, while "SO_T01.MDB" and the .ptf archive do not.
            n += name.size() == 14 && name.find_first_not_of("0123456789") == std::string::npos;
        }
        return n;
    }

    WriterListForm& form = ui.load<WriterListForm>();
    masters::clsUniCode2011 uni;
    masters::clsPubCode2013 pub;
    // Status texts in the order they were reported; front() is therefore the first one of the run.
    std::vector<std::string> statuses;
};

namespace {

// The code of a wording as the line carries it: zero-padded to the column's width.
std::string U(const masters::clsUniCode2011& uni, int list, const std::string& name, std::size_t width,
              const std::string& group = {}) {
    // A wording the list does not know becomes 0 and so a field of zeros, the same as the writer
    // gives for an unknown wording. An expectation built here can thus agree with a failed lookup,
    // which is why the main test checks two of these codes against zero first.
    std::string code = std::to_string(uni.FindName2Code(list, name, group).value_or(0));
    // Code 7 at width 2 becomes "07"; a code already as wide as the column, or wider, stays as it
    // is.
    if (code.size() < width) code.insert(0, width - code.size(), '0');
    return code;
}

}  // namespace

// Four stored cases differ in type, circumstance, date, unit and price, so that each takes another
// way through the column map. The written lines are read back through the record class and
// compared column by column.
TEST_F(WriterTest, MarkedCasesBecomeLinesByTheColumnMap) {
    auto db = generalCases();
    // A: 更地等, the building reduction shown as "－", a distressed sale.
    addCase(db, "東京A", 1, "商業地 (高度)", 1, 1,
            {{62, 35.68123456}, {63, 139.76712345}, {64, 13}, {65, 101}, {12, 10}, {2, 5}, {3, 4}, {4, 15},
             {17, 1.5}, {6, 10400000}, {7, 52000}, {0, 52000}, {31, 101.5}, {42, 0.25}, {32, 95}, {33, 98.5},
             {55, 1.5}, {34, 51000}},
            {{11, "売急ぎ"}, {8, "令和"}, {24, "ｋｍ"}, {46, "市街化"}, {60, "鈴木一郎"}, {59, "千代田区丸の内１丁目"},
             {53, "整形地"}, {47, "１住居"}, {104, "平成"}, {35, "有"}, {38, "有"}});
    addFactor(db, "東京A", 1, 1, "街路", "道路の幅員", "やや劣る", -2);
    // B: 借地権等 of the type 借地権: its own rows of the map, a buying-up, a contract day of 0.
    addCase(db, "東京A", 2, "工業地 (大工場)", 2, 0,
            {{12, 10}, {2, 5}, {3, 4}, {4, 0}, {39, 102}, {43, 0.3}, {36, 60000}, {32, 95}, {33, 97}, {34, 1}, {64, 13}},
            {{11, "買進み"}, {8, "令和"}, {46, "調整"}, {53, "謎"}, {60, "山田"}, {61, "借地権"}});
    addFactor(db, "東京A", 2, 1, "街路", "道路の幅員", "やや劣る", -2);
    // C: no circumstance, month 0, a distance in metres, a vacant-land price of its own.
    addCase(db, "東京A", 3, "住宅地 (標準)", 1, 0, {{12, 0}, {2, 5}, {3, 0}, {4, 1}, {17, 1200}, {0, 48000}, {7, 50000}, {32, 95}},
            {{11, "事情なし"}, {8, "令和"}, {24, "ｍ"}, {46, "都計外"}});
    // D: nothing in 文字 11, a rate of 5; stored in another era the era table does not know.
    addCase(db, "東京A", 4, "", 3, 0, {{12, 5}, {2, 5}, {3, 4}, {4, 15}, {17, 1.5}}, {{8, "光文"}, {24, "Km"}});
    db.close();
    // The appraisers belong to prefecture 13, the value 64 of cases A and B. 鈴木一郎 has code 12 and
    // gives "00012"; 山田 has code 0 and gives "00000".
    appraiserMaster(13, {{12, "鈴木一郎"}, {0, "山田"}});
    cityMaster(13, {{1, 101, "千代田区", "千代田区"}});

    // Five rows are marked but only four of those cases are stored: number 9 must be reported as
    // missing and must not stop the others. Number 5 is not stored either, but it is unmarked and
    // so must not be reported.
    rows({{"東京A", 1, true}, {"東京A", 2, true}, {"東京A", 3, true}, {"東京A", 4, true}, {"東京A", 5, false}, {"東京A", 9, true}});
    const auto result = run();
    ASSERT_EQ(result.failure, "");
    EXPECT_TRUE(result.archived);
    EXPECT_EQ(result.lines, 4);
    // The writer leaves the marks: they are cleared once the file is delivered (the wizard's part).
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(form.list.GetText(1, r), r == 5 ? "0" : "1") << "row " << r;
    // These are grid rows, counted from 1, of the cases that became lines. Row 6 is marked yet
    // absent, because its case was not found.
    EXPECT_EQ(result.rows, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(result.missing, std::vector<std::string>{"東京A－9"});
    EXPECT_EQ(statuses.front(), "ただいま、取引事例（一般）東京A－1作成中・・");

    const auto lines = archiveLines(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf");
    // Has to be fatal: the table below indexes lines up to 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(plainTexts(), 0) << "the plain text does not stay beside the archive";

    struct Expect {
        // Index into lines, counted from 0; the failure message adds 1 to give the case number.
        int line;
        const char* column;
        std::string value;  // as the record reads it back: numbers plain, texts as written
    };
    const std::string ward = U(uni, 41, "市街化区域", 1);
    // If the lists lacked these wordings, U() would give zeros and the comparisons below could
    // pass without any code having been found.
    ASSERT_NE(ward, "0");
    ASSERT_NE(U(uni, 1000, "道路の幅員", 4, "街路"), "0000");
    // Worked values: latitude 35.68123456 times 10,000,000 rounds to 356812346. A rate of 10 gives
    // 100 - 10 = 90 for 売急ぎ and 100 + 10 = 110 for 買進み; a rate of 5 without a wording gives 105.
    // Case B takes its time correction, monthly rate and corrected price from the values 39, 43
    // and 36, where A uses 31, 42 and 34. B's factor is stored too, but its detail columns must
    // stay empty. In A the values 0 and 7 are both 52000 and the vacant-land price is "0"; in C
    // they differ and 48000 is written.
    const Expect expects[] = {
        {0, "[取引事例番号][取引事例番号1]", "東京A"},
        {0, "[取引事例番号][取引事例番号2]", "1"},
        {0, "[位置情報（世界測地系）][緯度]", "356812346"},
        {0, "[位置情報（世界測地系）][経度]", "1397671235"},
        {0, "[市区町村][都道府県コード]", "13"},
        {0, "[市区町村][市区町村コード]", "101"},
        {0, "[市区町村][郡市区町村名]", "千代田区"},
        {0, "[所在及び地番][所在地]", "千代田区丸の内１丁目"},
        {0, "[土地][土地の種別]", "21"},
        {0, "[画地条件][形状]", U(uni, 4, "ほぼ整形", 2)},
        {0, "[行政条件][用途地域]", U(uni, 17, "第１種住居地域", 2)},
        {0, "[建物][建築時期・年号]", U(uni, 89, "平成", 1)},
        {0, "[環境条件][供給施設・水道]", U(uni, 60, "水道", 1)},
        {0, "[取引の事情][事情の有無]", U(uni, 64, "有", 1)},
        {0, "[取引の事情][事情内容]", U(uni, 54, "売急ぎ", 1)},
        {0, "[取引の事情][事情補正率]", "90"},
        {0, "[取引時点][契約日]", "20230415"},
        {0, "[取引時点][時点修正用]", "20230415"},
        {0, "[更地価格等補正]", "0"},
        {0, "[時点修正率]", "101.5"},
        {0, "[月率変動率]", "0.25"},
        {0, "[建付減価][建付スラッシュ区分]", "0"},
        {0, "[建付減価][補正率]", "100"},
        {0, "[標準化補正率]", "98.5"},
        {0, "[標準化補正率][街路条件計]", "1.5"},
        {0, "[標準化補正率][詳細項目01コード]", U(uni, 1000, "道路の幅員", 4, "街路")},
        {0, "[標準化補正率][詳細項目01文言]", "やや劣る"},
        {0, "[標準化補正率][詳細項目01率]", "-2"},
        {0, "[標準化補正率][詳細項目02コード]", ""},
        {0, "[補正後価格]", "51000"},
        {0, "[行政条件][区域区分]", ward},
        {0, "[交通接近情報][最寄駅道路距離]", "1500"},
        {0, "[収集者][評価員名]", "鈴木一郎"},
        {0, "[収集者][評価員番号]", "00012"},
        {0, "[システム識別][識別コード]", "TOVALEN"},
        {1, "[取引事例番号][取引事例番号2]", "2"},
        {1, "[土地][土地の種別]", "32"},
        {1, "[取引の事情][事情補正率]", "110"},
        {1, "[取引時点][契約日]", "20230400"},
        {1, "[時点修正率]", "102"},
        {1, "[月率変動率]", "0.3"},
        {1, "[標準化補正率]", "100"},
        {1, "[補正後価格]", "60000"},
        {1, "[建付減価][建付スラッシュ区分]", ""},
        {1, "[建付減価][補正率]", "0"},
        {1, "[標準化補正率][詳細項目01コード]", ""},
        {1, "[標準化補正率][詳細項目01率]", "0"},
        {1, "[行政条件][区域区分]", U(uni, 41, "市街化調整区域", 1)},
        {1, "[画地条件][形状]", "00"},  // a wording outside the list
        {1, "[収集者][評価員番号]", "00000"},
        {1, "[市区町村][郡市区町村名]", ""},
        {2, "[土地][土地の種別]", "13"},  // "住宅地 (標準)" found as the list spells it, "住宅地（標準）"
        {2, "[取引の事情][事情補正率]", "100"},
        {2, "[取引時点][契約日]", "0"},
        {2, "[取引時点][時点修正用]", "0"},
        {2, "[交通接近情報][最寄駅道路距離]", "1200"},
        {2, "[行政条件][区域区分]", U(uni, 41, "都市計画区域外", 1)},
        {2, "[建付減価][建付スラッシュ区分]", "1"},
        {2, "[建付減価][補正率]", "95"},
        {2, "[更地価格等補正]", "48000"},
        {3, "[取引の事情][事情の有無]", ""},
        {3, "[取引の事情][事情補正率]", "105"},
        {3, "[取引時点][契約日]", "0"},                  // an era the table does not know
        {3, "[交通接近情報][最寄駅道路距離]", "1.5"},   // "Km" is not a unit of kilometres
        {3, "[土地][土地の種別]", ""},
    };
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    for (const Expect& e : expects) {
        // The line is parsed anew for every expectation, so the entries of the table may stand in
        // any order.
        ASSERT_EQ(rec.ParseLine(lines[static_cast<std::size_t>(e.line)]), 0);
        EXPECT_EQ(rec.COLDATA(e.column).toText(), e.value) << "case " << e.line + 1 << " " << e.column;
    }
    // Two cases in a row: nothing of the first is carried into the second.
    ASSERT_EQ(rec.ParseLine(lines[1]), 0);
    // Case 2 stores neither a distance nor an address, while case 1 wrote 1500 and an address just
    // before it.
    EXPECT_EQ(rec.COLDATA("[交通接近情報][最寄駅道路距離]").toDouble(), 0);
    EXPECT_EQ(rec.COLDATA("[所在及び地番][所在地]").toText(), "");
}

TEST_F(WriterTest, TheArchiveOpensOnlyWithTheArchivePasswordAndReplacesTheLastOne) {
    auto db = generalCases();
    addCase(db, "A", 1, "", 1, 0, {}, {});
    db.close();
    // The temporary stream is closed at the end of the statement, so the old file is complete on
    // disk before the run has to replace it.
    std::ofstream(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf") << "an archive of an earlier run";
    rows({{"A", 1, true}});
    ASSERT_TRUE(run().archived);
    const std::string archive = folder() + "/SOUZOKU_ZOKUSEI_2025.ptf";
    const auto entries = archives::list(archive, KELMAR::ArchivePassword());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name.size(), 14u);  // yyyymmddhhnnss
    EXPECT_TRUE(entries[0].encrypted);
    EXPECT_THROW(archives::extract(archive, dir.file("wrong"), "not the password"), archives::ArchiveError);
    EXPECT_EQ(KELMAR::ArchivePassword().size(), 16u);
    // Read independently of the program, with 7-Zip.
    const auto seven = sevenZipLines(archive, KELMAR::ArchivePassword());
    ASSERT_EQ(seven.size(), 1u);
    // A case with hardly any stored values still yields a line with all 292 fields.
    EXPECT_EQ(fieldCount(seven[0]), 292);
}

// The second case could be written without trouble. It is there to show that one refused case
// holds back the whole delivery, and that the message names the case, the column and the
// character.
TEST_F(WriterTest, ACaseThatCannotBeWrittenStaysMarkedAndNothingIsDelivered) {
    auto db = generalCases();
    addCase(db, "A", 1, "", 1, 0, {}, {{59, "千代田区😀"}});
    addCase(db, "A", 2, "", 1, 0, {}, {});
    db.close();
    rows({{"A", 1, true}, {"A", 2, true}});
    const auto result = run();
    EXPECT_FALSE(result.archived);
    EXPECT_EQ(result.failure, "次の事例を書き出せませんでした。事例を直してから、もう一度作成してください。\r\n"
                              "A－1：「所在地」に Shift-JIS で書けない文字「😀」があります。");
    EXPECT_EQ(form.list.GetText(1, 1), "1");
    EXPECT_EQ(form.list.GetText(1, 2), "1") << "nothing is delivered: every mark stays";
    EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf"));
    EXPECT_EQ(plainTexts(), 0);
}

TEST_F(WriterTest, AStopKeepsTheLinesWrittenAndEveryMark) {
    auto db = generalCases();
    for (int i = 1; i <= 10; ++i) addCase(db, "A", i, "", 1, 0, {}, {});
    db.close();
    std::vector<std::tuple<std::string, double, bool>> r;
    for (int i = 1; i <= 10; ++i) r.emplace_back("A", i, true);
    rows(r);
    int polls = 0;
    // The first three polls answer false and the fourth true. Exactly three lines therefore means
    // that the writer asks once per case, before writing its line.
    const auto result = run([&] { return ++polls > 3; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.lines, 3);
    EXPECT_EQ(archiveLines(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf").size(), 3u);
    int marked = 0;
    for (int i = 1; i <= 10; ++i) marked += form.list.GetText(1, i) == "1";
    EXPECT_EQ(marked, 10);
    EXPECT_EQ(result.rows, (std::vector<int>{1, 2, 3}));
    // The folder held no archive before this run, so the three lines were delivered and there was
    // nothing earlier to keep.
    EXPECT_FALSE(result.keptEarlier);

    // Over the archive of an earlier run: that archive stays as it was, the three lines never take its place.
    std::ofstream(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf", std::ios::binary | std::ios::trunc) << "an archive of an earlier run";
    // The counter stands above 3 after the first run; left so, the second run would stop at its
    // first poll and have no lines that could threaten the earlier archive.
    polls = 0;
    const auto over = run([&] { return ++polls > 3; });
    EXPECT_TRUE(over.stopped);
    EXPECT_TRUE(over.keptEarlier);
    EXPECT_EQ(readAll(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf"), "an archive of an earlier run");
    EXPECT_EQ(plainTexts(), 0) << "no text of the cases stays";
}

TEST_F(WriterTest, AFullDiskWhileWritingDeliversNothing) {
    auto db = generalCases();
    for (int i = 1; i <= 40; ++i) addCase(db, "A", i, "", 1, 0, {}, {{59, std::string(30, 'x')}, {60, "鈴木一郎"}});
    db.close();
    dao::releaseIdleConnections();
    std::vector<std::tuple<std::string, double, bool>> r;
    for (int i = 1; i <= 40; ++i) r.emplace_back("A", i, true);
    rows(r);
    // Declared outside the block so that the result outlives the disk limit, which covers the run
    // alone and not the checks after it.
    exchange::pubformat::ExportResult result;
    {
        // The limit is 20480 bytes, which 40 lines pass once they average more than 512 bytes
        // each; the long address in every case helps to get there.
        testing_support::DiskFull full(20 * 1024);  // the text file grows past it; the database is only read
        result = run();
    }
    EXPECT_FALSE(result.archived);
    EXPECT_EQ(result.failure, "テキストファイルに書き込めませんでした。ディスクの空き容量を確認してください。");
    EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf"));
    EXPECT_EQ(plainTexts(), 0);
}

// generalCases() is not called, so there is no case database. That is no failure: the caller sees
// an empty failure text together with archived being false, and the folder must stay empty,
// without even a new database in it.
TEST_F(WriterTest, NoCaseMasterWritesNothing) {
    rows({{"A", 1, true}});
    const auto result = run();
    EXPECT_EQ(result.failure, "");
    EXPECT_FALSE(result.archived);
    EXPECT_EQ(form.list.GetText(1, 1), "1");
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST(PubFormatConversions, DatesDistancesAndDegrees) {
    using namespace exchange::pubformat;
    // Year 5 of 令和 is 2018 + 5 = 2023, and the number is 2023 * 10000 + 4 * 100 + 15. A missing
    // day stays as 00, whereas a missing month or year, an unknown era or a year of 100 makes the
    // whole date 0.
    EXPECT_EQ(EraDateNumber("令和", 5, 4, 15), 20230415);
    EXPECT_EQ(EraDateNumber("令和", 5, 4, 0), 20230400);
    EXPECT_EQ(EraDateNumber("令和", 5, 0, 15), 0);
    EXPECT_EQ(EraDateNumber("令和", 0, 4, 15), 0);
    EXPECT_EQ(EraDateNumber("光文", 5, 4, 15), 0);
    EXPECT_EQ(EraDateNumber("平成", 100, 4, 15), 0);
    EXPECT_EQ(EraYearNumber("平成", 30), 2018);
    EXPECT_EQ(EraYearNumber("平成", 0), 0);
    EXPECT_EQ(EraYearNumber("平成", 100), 0);
    EXPECT_EQ(EraYearNumber("", 3), 0);
    EXPECT_EQ(Metres(1.2, "km"), 1200);
    EXPECT_EQ(Metres(1.5, "ｋｍ"), 1500);
    EXPECT_EQ(Metres(800, "ｍ"), 800);
    // Units are matched by exact spelling: "km" and full-width "ｋｍ" multiply by 1000, anything
    // else leaves the number as it was.
    EXPECT_EQ(Metres(1.5, "Km"), 1.5);
    EXPECT_EQ(MduMap::DegreesToE7Text("35.68123456"), "356812346");
    EXPECT_EQ(MduMap::DegreesToE7Text("35.68123455"), "356812346");  // a half goes away from zero
    EXPECT_EQ(MduMap::DegreesToE7Text("-35.68123455"), "-356812346");
    EXPECT_EQ(MduMap::DegreesToE7Text("0"), "0");
    EXPECT_EQ(MduMap::DegreesToE7Text(""), "0");
    // Going back divides by 10,000,000. The eighth decimal, lost in the rounding, does not return:
    // 35.68123456 comes back as 35.6812346.
    EXPECT_EQ(MduMap::E7ToDegreesText("356812346"), "35.6812346");
    EXPECT_EQ(MduMap::E7ToDegreesText("0"), "0");
}

// Two stored names contain quotes and must be found by their exact text. The name that reads like
// a condition has to give its own code 8 and not that of some other row, and a text that is no
// stored name gives 0 even if it would make a pasted condition true.
TEST_F(WriterTest, TheAppraiserNameReachesTheMasterAsAValueNotAsSql) {
    appraiserMaster(13, {{12, "鈴木一郎"}, {7, "O'Brien"}, {8, "x' OR '1'='1"}});
    EXPECT_EQ(exchange::pubformat::AppraiserCode(13, "鈴木一郎"), 12);
    EXPECT_EQ(exchange::pubformat::AppraiserCode(13, "O'Brien"), 7);
    EXPECT_EQ(exchange::pubformat::AppraiserCode(13, "' OR 1=1 --"), 0);
    EXPECT_EQ(exchange::pubformat::AppraiserCode(13, "x' OR '1'='1"), 8);
    EXPECT_EQ(exchange::pubformat::AppraiserCode(14, "鈴木一郎"), 0);  // no master for the prefecture
}

// The question before a delivery lists every value that comes back otherwise, however many: no
// count of others the user cannot see. はい delivers; いいえ, Escape and the close box do not.
TEST(PubFormatChangesQuestion, EveryValueIsListedAndOnlyYesDelivers) {
    forms::HeadlessUi ui;
    std::vector<std::string> changes;
    for (int i = 1; i <= 26; ++i) changes.push_back("港区－" + std::to_string(i) + "：形状「長方形」→「整形地」");
    // 0 and 1 click the button of that index; 2 unloads the form without any button, as the close
    // box does.
    for (int answer : {0, 1, 2}) {
        SCOPED_TRACE(answer);
        // Registered before Ask(), which shows the dialog and waits for the handler's answer. The
        // handler holds answer by reference, and that variable lasts one round only, so
        // registration belongs inside the loop.
        ui.onModal("FrmPubChanges", [&](forms::Form& f) {
            auto& d = static_cast<exchange::pubformat::ui::FrmPubChanges&>(f);
            // A failed ASSERT leaves only this handler, not the test. It guards the loop below
            // against reading past the end of the list.
            ASSERT_EQ(d.List1.ListCount(), 26);
            for (int i = 0; i < 26; ++i) EXPECT_EQ(d.List1.List(i), changes[static_cast<std::size_t>(i)]);
            EXPECT_NE(d.Label1.caption().find("（全26件）"), std::string::npos) << d.Label1.caption();
            // ほか ("and others") would mean that the caption sums up entries instead of listing
            // them all.
            EXPECT_EQ(d.Label1.caption().find("ほか"), std::string::npos);
            if (answer == 2) d.Unload();
            else d.Command1[answer].click();
        });
        exchange::pubformat::ui::FrmPubChanges question;
        EXPECT_EQ(question.Ask(changes), answer == 0);
        // After the third answer the form may already be unloaded, so it is unloaded here only if
        // it is still there.
        if (question.isLoaded()) question.Unload();
    }
}
