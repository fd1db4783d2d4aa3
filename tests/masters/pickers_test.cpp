#include <filesystem>

#include "fixture.h"
#include "masters/appraisers.h"
#include "masters/general_masters.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/prefecture_masters.h"

using namespace masters;
using masters_test::MastersTest;
using dao::DataType;
using dao::FieldDef;

namespace {

// A database with one table and its primary index IDX1.
dao::Database makeDb(const std::string& path, const std::string& table, std::vector<FieldDef> fields,
                     std::vector<std::string> key) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto db = dao::Database::create(path);
    dao::TableDef t{table, std::move(fields), {}};
    if (!key.empty()) t.indexes.push_back({"IDX1", std::move(key), true, true});
    db.createTable(t);
    return db;
}

FieldDef dbl(const char* n) { return FieldDef::of(n, DataType::Double); }
FieldDef txt(const char* n) { return FieldDef::text(n, 255); }

}  // namespace

TEST_F(MastersTest, MasterPickerByKind) {
    // Kind 1: lines 1-50 only, blank names skipped.
    for (int line : {1, 2, 51}) {
        AppraiserLine a;
        a.name = line == 2 ? " " : "評価員" + std::to_string(line);
        writeAppraiser(line, a);
    }
    auto fill = KELMAR::FillMasterPicker(1);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"評価員1"}));
    EXPECT_EQ(fill.backColor, kTeal);
    EXPECT_EQ(core::openFile().CurrentMdbPath, master("MST_001.MDB"));

    // Kind 2: rows 1, 2, 4 (3 missing), row 2 blank.
    {
        auto db = makeDb(master("MST_005.MDB"), "主テーブル", {dbl("行番号"), txt("内容")}, {"行番号"});
        db.execute("INSERT INTO 主テーブル VALUES (1,'公道'),(2,''),(4,'私道')");
    }
    EXPECT_EQ(KELMAR::FillMasterPicker(5).rows, (std::vector<std::string>{"公道", "私道"}));

    // Kind 3: padded and cut to the master's length, blank rows included, navy.
    putMasterText(14, "工場");
    {
        auto db = dao::Database::open(master("MST_014.MDB"));
        db.execute("INSERT INTO 主テーブル VALUES ('')");
    }
    fill = KELMAR::FillMasterPicker(14);
    ASSERT_EQ(fill.rows.size(), 2u);
    EXPECT_EQ(fill.rows[0], std::string(30, ' '));
    EXPECT_EQ(fill.rows[1], "工場" + std::string(26, ' '));
    EXPECT_EQ(fill.backColor, kNavy);

    // Kind 4 (902): the first blank row ends the list.
    {
        auto db = makeDb(master("MST_902.MDB"), "マスタ", {dbl("行番号"), dbl("コード"), txt("内容")}, {"行番号"});
        db.execute("INSERT INTO マスタ VALUES (1,7,'ab'),(2,123456,'cd'),(3,3,' '),(4,4,'ef')");
    }
    fill = KELMAR::FillMasterPicker(902);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"ab  \t\t    7", "cd  \t\t23456"}));

    // Unknown numbers: an empty list, shown.
    fill = KELMAR::FillMasterPicker(137);
    EXPECT_TRUE(fill.visible);
    EXPECT_TRUE(fill.rows.empty());
}

TEST_F(MastersTest, MasterPickerMissingFiles) {
    // A general master that does not exist yet is created, not reported as missing.
    auto fill = KELMAR::FillMasterPicker(3);
    EXPECT_TRUE(fill.visible);
    EXPECT_TRUE(std::filesystem::exists(master("MST_003.MDB")));
    EXPECT_TRUE(ui.messages().empty());
    // A file outside the masters is reported.
    ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
    fill = KELMAR::FillMasterPicker(902);
    EXPECT_FALSE(fill.visible);
    // Values in use of a missing case database: hidden, no message.
    fill = KELMAR::FillMasterPicker(141, dir.file("DATA/0001/SO_T01.MDB"));
    EXPECT_FALSE(fill.visible);
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(MastersTest, MasterPickerValuesInUse) {
    auto db = makeDb(dir.file("DATA/0001/SO_T01.MDB"), "文字テーブル",
                     {txt("管理名"), dbl("管理番号"), txt("フォーム名"), dbl("コントロール番号"), txt("値")}, {});
    db.execute("INSERT INTO 文字テーブル VALUES ('A',1,'SO_T01_1',23,'宅地'),('A',2,'SO_T01_1',23,'宅地'),"
               "('A',3,'SO_T01_1',23,'農地'),('A',4,'SO_T01_1',23,''),('A',5,'SO_T01_1',27,'他')");
    auto fill = KELMAR::FillMasterPicker(141, dir.file("DATA/0001/SO_T01.MDB"));
    EXPECT_EQ(fill.rows, (std::vector<std::string>{paddedText("宅地", 20), paddedText("農地", 20)}));
}

TEST_F(MastersTest, PickerListKindsOnThePrefectureMaster) {
    // A list looks a master up and never makes it: a missing one hides the list without a word.
    const std::string pref = caseMaster("MST_002.MDB");
    auto fill = KELMAR::FillPickerList(pref, 2, 8);
    EXPECT_FALSE(fill.visible);
    EXPECT_FALSE(std::filesystem::exists(pref));
    EXPECT_FALSE(KELMAR::FillPickerList(caseMaster("MST_003_13.MDB"), 2, 20).visible);
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_003_13.MDB")));
    EXPECT_TRUE(ui.messages().empty());
    // The prefecture master as the start makes it: the 47 prefectures.
    masters::seedPrefectureMaster();
    fill = KELMAR::FillPickerList(pref, 2, 8);
    ASSERT_EQ(fill.rows.size(), 47u);
    EXPECT_EQ(fill.rows[12], "東京都  \t\t   13");
    EXPECT_EQ(rowCode(fill.rows[46]), 47);

    // Rows 1-3, a blank row 4 and row 5: the list stops at the blank row; a missing row is skipped.
    auto db = makeDb(caseMaster("MST_003_13.MDB"), "マスタ", {dbl("行番号"), dbl("コード"), txt("内容"), txt("標準地番号")},
                     {"行番号"});
    db.execute("INSERT INTO マスタ VALUES (1,101,'千代田区','千代田'),(3,102,'中央区','中央'),(4,0,' ',''),"
               "(5,103,'港区','港')");
    db.close();
    fill = KELMAR::FillPickerList(caseMaster("MST_003_13.MDB"), 2, 20);
    ASSERT_EQ(fill.rows.size(), 2u);
    EXPECT_EQ(rowCode(fill.rows[1]), 102);
    fill = KELMAR::FillPickerList(caseMaster("MST_003_13.MDB"), 8, 10);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{paddedText("千代田", 10), paddedText("中央", 10)}));
    // Kind 6: every row in index order, the blank one as blanks.
    fill = KELMAR::FillPickerList(caseMaster("MST_003_13.MDB"), 6, 8);
    ASSERT_EQ(fill.rows.size(), 4u);
    EXPECT_EQ(fill.rows[2], std::string(8, ' '));
    // Unknown kinds: empty and visible.
    fill = KELMAR::FillPickerList(pref, 11, 8);
    EXPECT_TRUE(fill.visible);
    EXPECT_TRUE(fill.rows.empty());
    // A missing file that is no prefecture master hides the list without a message.
    fill = KELMAR::FillPickerList(dir.file("CODE/CODE_001.MDB"), 3, 8);
    EXPECT_FALSE(fill.visible);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MastersTest, PickerListCodeAndAppraiserKinds) {
    {
        auto db = makeDb(dir.file("CODE/CODE_001.MDB"), "コード表",
                         {dbl("行番号"), dbl("コード"), txt("内容"), txt("評価書"), txt("官報公示")}, {"行番号"});
        db.execute("INSERT INTO コード表 VALUES (1,0,'なし','無','-'),(2,5,'住宅','住','住宅地')");
    }
    auto fill = KELMAR::FillPickerList(dir.file("CODE/CODE_001.MDB"), 7, 6);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"住宅  \t\t    5"}));
    fill = KELMAR::FillPickerList(dir.file("CODE/CODE_001.MDB"), 3, 6);
    ASSERT_EQ(fill.rows.size(), 2u);
    EXPECT_EQ(fill.rows[1], "住宅  \t\t住宅地\t    5");

    const std::string appr = ensurePrefectureMaster(4, 13);
    {
        auto db = dao::Database::open(appr);
        db.execute("INSERT INTO マスタ (コード, 評価員, TEL, 自宅住所) VALUES (12,'鑑定花子','03-1234','港区1'),(13,'','','')");
    }
    fill = KELMAR::FillPickerList(appr, 10, 20);
    ASSERT_EQ(fill.rows.size(), 1u);
    EXPECT_EQ(fill.rows[0], paddedText("鑑定花子", 20) + paddedText("03-1234", 15) + paddedText("港区1", 60) +
                                "\t\t   12");
}

TEST_F(MastersTest, PickerListValuesInUseOfCases) {
    const std::string pref = ensurePrefectureMaster(2);
    const std::string caseDb = dir.file("DATA/0001/SO_T01.MDB");
    {
        auto db = makeDb(caseDb, "文字テーブル",
                         {txt("管理名"), dbl("管理番号"), txt("フォーム名"), dbl("コントロール番号"), txt("値")}, {});
        db.execute("INSERT INTO 文字テーブル VALUES ('A',1,'SO_T01_1',64,'13'),('A',1,'SO_T01_1',65,'101'),"
                   "('A',2,'SO_T01_1',64,'13'),('A',2,'SO_T01_1',65,'102'),"
                   "('A',3,'SO_T01_1',64,'14'),('A',3,'SO_T01_1',65,'201'),('A',4,'SO_T01_1',64,'99')");
    }
    CaseSource src{caseDb, "文字テーブル", 0, {}, "取引事例(一般の標準地)"};
    auto fill = KELMAR::FillPickerList(pref, 21, 8, src);
    ASSERT_EQ(fill.rows.size(), 2u);
    EXPECT_EQ(fill.rows[0], "東京都  \t\t   13");
    EXPECT_EQ(fill.rows[1], "神奈川県\t\t   14");

    {
        auto db = makeDb(caseMaster("MST_003_13.MDB"), "マスタ", {dbl("行番号"), dbl("コード"), txt("内容")}, {"行番号"});
        db.execute("INSERT INTO マスタ VALUES (1,101,'千代田区'),(2,102,'中央区'),(3,201,'他県の市')");
    }
    src.key = 13;
    fill = KELMAR::FillPickerList(caseMaster("MST_003_13.MDB"), 22, 10, src);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"千代田区  \t\t  101", "中央区    \t\t  102"}));

    // Flat case tables: appraisers of a prefecture once each; stations and bus stops.
    const std::string rent = dir.file("DATA/0001/SO_S05.MDB");
    {
        auto db = makeDb(rent, "賃貸事例１", {txt("管理１"), dbl("管理２"), txt("評価員"), txt("最寄り駅"), txt("最寄りバス停")},
                         {});
        db.createTable({"賃貸事例２", {txt("管理１"), dbl("管理２"), dbl("頁番号"), dbl("値番号"), txt("値")}, {}});
        db.execute("INSERT INTO 賃貸事例１ VALUES ('R',1,'乙','',''),('R',2,'甲','',''),('R',3,'乙','',''),('R',4,'丙','','')");
        db.execute("INSERT INTO 賃貸事例２ VALUES ('R',1,1,2,'13'),('R',2,1,2,'13'),('R',3,1,2,'13'),('R',4,1,2,'14')");
    }
    CaseSource flat{rent, "賃貸事例２", 13, "賃貸事例１", "賃貸事例"};
    fill = KELMAR::FillPickerList(pref, 25, 20, flat);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"乙", "甲"}));
    flat.key = 40;
    EXPECT_FALSE(KELMAR::FillPickerList(pref, 25, 20, flat).visible);
    // Cases without a station: visible and empty.
    fill = KELMAR::FillPickerList(pref, 26, 20, flat);
    EXPECT_TRUE(fill.visible);
    EXPECT_TRUE(fill.rows.empty());
}
