// The old-format income files SO_S01-SO_S04: each layout is recognised from a file built here, the
// oldest is created for the income check, the prices are found with either digit width, and their
// load and save tell the tools that they move nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_fixture.h"
#include "cases/case_kinds.h"
#include "cases/case_layouts.h"
#include "cases/old_income_files.h"
#include "cases/transaction_databases.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "support/temp_dir.h"

namespace {

class OldIncomeFilesTest : public CaseStoreTest {};

TEST_F(OldIncomeFilesTest, EachLayoutIsRecognisedAndNamedByItsKind) {
    const struct {
        int kind;
        const char* label;
        const char* file;
        int fields;
    } kinds[] = {{1, "(一般)純収益算定・直接法", "SO_S01.MDB", 18},
                 {2, "(一般)収益事例マスタ(間接法)", "SO_S02.MDB", 14},
                 {3, "(大規模工業用地)純収益算定・直接法", "SO_S03.MDB", 11},
                 {4, "(大規模工場用地)収益事例マスタ(間接法)", "SO_S04.MDB", 6}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(Sou_jirei::GetJireiFileName(k.label), k.file);
        const std::string path = inFile(k.file);
        store::createDatabase(path, cases::oldIncomeDatabase(k.kind));
        EXPECT_EQ(cases::oldIncomeKindOf(path), k.kind);
        auto db = dao::Database::open(path);
        EXPECT_EQ(db.openTable("主テーブル").fieldCount(), k.fields);
        for (const char* table : {"実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
            EXPECT_NO_THROW(db.openTable(table)) << table;
    }
    // Not an old income file: a transaction file, a file that is no database, no file.
    Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
    EXPECT_EQ(cases::oldIncomeKindOf(inFile("SO_T01.MDB")), 0);
    testing_support::writeFile(inFile("BAD.MDB"), std::string(4096, 'x'));
    EXPECT_EQ(cases::oldIncomeKindOf(inFile("BAD.MDB")), 0);
    EXPECT_EQ(cases::oldIncomeKindOf(inFile("NONE.MDB")), 0);
}

TEST_F(OldIncomeFilesTest, TheIncomeCheckCreatesTheOldestFile) {
    const std::string path = inFile("SO_S01.MDB");
    Sou_jirei::CreateS01Database(path);
    EXPECT_EQ(cases::oldIncomeKindOf(path), 1);
    auto db = dao::Database::open(path);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toLong(), 0);
    {
        auto rs = db.openTable("主テーブル");
        rs.AddNew();
        rs["管理名"] = "A";
        rs["管理番号"] = 1;
        rs["収益価格1"] = 1234;  // the pick lists' spelling
        rs.Update();
    }
    EXPECT_EQ(db.openRecordset("SELECT * FROM 主テーブル")["収益価格１"].toDouble(), 1234);
    EXPECT_ANY_THROW(Sou_jirei::CreateS01Database(path));  // an existing file is refused
}

TEST_F(OldIncomeFilesTest, LoadAndSaveMoveNothingAndSaySo) {
    Sou_jirei::CreateS01Database(inFile("SO_S01.MDB"));
    EXPECT_FALSE(Sou_jirei::LoadOldS01("A", 1, "", true));
    EXPECT_FALSE(Sou_jirei::LoadOldS02("A", 1, "", false));
    EXPECT_FALSE(Sou_jirei::LoadOldS03("A", 1, "", false));
    EXPECT_FALSE(Sou_jirei::LoadOldS04("A", 1, "", false));
    EXPECT_FALSE(Sou_jirei::SaveOldS01("A", 1));
    EXPECT_FALSE(Sou_jirei::SaveOldS02("A", 1));
    EXPECT_FALSE(Sou_jirei::SaveOldS03("A", 1));
    EXPECT_FALSE(Sou_jirei::SaveOldS04("A", 1));
    auto db = dao::Database::open(inFile("SO_S01.MDB"));
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toLong(), 0);
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_S02.MDB")));
}

}  // namespace
