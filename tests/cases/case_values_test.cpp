// The value tables of a key-value case database, the transaction databases' layouts, and the
// single-value lookups.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/case_values.h"
#include "cases/transaction_databases.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"

namespace {

using Sou_jirei::GetTableValue;

class CaseValuesTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 1, 'SO_T01_1', 2, '  所在 地  ')");
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 1, 'SO_T01_1', 3, NULL)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, 'SO_T01_1', 7, 12.5)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, 'SO_T01_1', 8, NULL)");
        db.execute("INSERT INTO SS実数テーブル VALUES ('A', 1, 'SO_T01_1', 0, 2, 3, 4.25)");
    }
    dao::Database db;
};

TEST_F(CaseValuesTest, TransactionDatabasesHaveTheirFieldsAndTables) {
    struct Kind {
        void (*create)(const std::string&);
        const char* file;
        std::size_t fields;
        bool prospective;  // 種別見込地
        bool leasehold;    // 借地… fields
    };
    for (const Kind& k : {Kind{Sou_jirei::CreateT02Database, "SO_T02.MDB", 28, false, true},
                          Kind{Sou_jirei::CreateT03Database, "SO_T03.MDB", 23, true, false}}) {
        SCOPED_TRACE(k.file);
        k.create(inFile(k.file));
        auto d = dao::Database::open(inFile(k.file));
        EXPECT_TRUE(d.isEncrypted());
        const auto main = d.table("主テーブル");
        ASSERT_EQ(main.fields.size(), k.fields);
        bool prospective = false, leasehold = false;
        for (const auto& f : main.fields) {
            prospective |= f.name == "種別見込地";
            leasehold |= f.name.rfind("借地", 0) == 0;
        }
        EXPECT_EQ(prospective, k.prospective);
        EXPECT_EQ(leasehold, k.leasehold);
        EXPECT_EQ(d.tableNames(), (std::vector<std::string>{"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル",
                                                            "SS文字テーブル", "SS実数テーブル"}));
    }
    const auto main = db.table("主テーブル");
    EXPECT_EQ(main.fields.size(), 29u);
    EXPECT_EQ(main.fields.front().name, "管理名");
    EXPECT_EQ(main.fields.back().name, "借地推定価格");
    // The key is unique: another number under the same name is another case.
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES ('A', 1)");
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES ('A', 2)");
    try {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES ('A', 1)");
        FAIL() << "a second row with the same key was taken";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
    // An existing file is never recreated.
    EXPECT_THROW(Sou_jirei::CreateT01Database(inFile("SO_T01.MDB")), dao::DaoError);
}

TEST_F(CaseValuesTest, CreatingValueTablesTwiceFailsAtTheFirstTable) {
    auto other = dao::Database::create(inFile("other.MDB"));
    CreateEavTables(other);
    EXPECT_EQ(other.tableNames().size(), 5u);
    auto partial = dao::Database::create(inFile("partial.MDB"));
    partial.execute("CREATE TABLE 実数テーブル (x REAL)");
    EXPECT_THROW(CreateEavTables(partial), dao::DaoError);
    EXPECT_EQ(partial.tableNames(), (std::vector<std::string>{"実数テーブル"}));
}

TEST_F(CaseValuesTest, TableValueLookups) {
    auto texts = db.openTable("文字テーブル");
    auto numbers = db.openTable("実数テーブル");
    auto cells = db.openTable("SS実数テーブル");
    struct Case {
        dao::Recordset* rs;
        std::vector<dao::Variant> key;
        dao::Variant expected;
    };
    const Case cases[] = {
        {&texts, {"A", 1, "SO_T01_1", 2}, "所在 地"},     // trimmed both sides
        {&texts, {"A", 1, "SO_T01_1", 3}, ""},            // Null text
        {&texts, {"A", 1, "SO_T01_1", 99}, ""},           // never saved
        {&texts, {"ａ", 1, "so_t01_1", 2}, "所在 地"},    // the index ignores width and case
        {&numbers, {"A", 1, "SO_T01_1", 7}, 12.5},
        {&numbers, {"A", 1, "SO_T01_1", 8}, dao::Null},  // a Null number stays Null
        {&numbers, {"A", 1, "SO_T01_1", 99}, 0},
        {&numbers, {"B", 1, "SO_T01_1", 7}, 0},
        {&cells, {"A", 1, "SO_T01_1", 0, 2, 3}, 4.25},
        {&cells, {"A", 1, "SO_T01_1", 0, 2}, 0},          // five parts: column 0 is never stored
    };
    for (const Case& c : cases) {
        const auto& k = c.key;
        dao::Variant got = k.size() == 4   ? GetTableValue(*c.rs, k[0], k[1], k[2], k[3])
                           : k.size() == 5 ? GetTableValue(*c.rs, k[0], k[1], k[2], k[3], k[4])
                                           : GetTableValue(*c.rs, k[0], k[1], k[2], k[3], k[4], k[5]);
        EXPECT_TRUE(got == c.expected) << k[0].toText() << " " << k.back().toText() << " gave " << got.toText();
    }
    // Fewer parts: the first row of the case, the recordset left on it for other fields.
    EXPECT_TRUE(GetTableValue(numbers, "A", 1) == dao::Variant(12.5));
    EXPECT_EQ(numbers["管理名"].toText(), "A");

    EXPECT_EQ(Sou_jirei::GetCardNumberValue(numbers, "A", 1, "SO_T01_1", 7), 12.5);
    EXPECT_EQ(Sou_jirei::GetCardNumberValue(numbers, "A", 1, "SO_T01_1", 8), 0);
    EXPECT_EQ(Sou_jirei::GetCardNumberValue(numbers, "A", 1, "SO_T01_1", 9), 0);

    // A table without IDX1 is the caller's error.
    db.execute("CREATE TABLE 無索引 (値 REAL)");
    auto bare = db.openTable("無索引");
    EXPECT_THROW(GetTableValue(bare, "A", 1, "SO_T01_1", 7), dao::DaoError);
}

TEST_F(CaseValuesTest, PageValuesOfFlatTables) {
    db.execute("CREATE TABLE 直接法２ (管理１ TEXT(40), 管理２ REAL, 頁番号 REAL, 値番号 REAL, 値 TEXT(100))");
    dao::IndexDef idx{"IDX1", {"管理１", "管理２", "頁番号", "値番号"}, true, true};
    db.createIndex("直接法２", idx);
    db.execute("INSERT INTO 直接法２ VALUES ('M', 2, 1, 5, '  ５階  ')");
    db.execute("INSERT INTO 直接法２ VALUES ('M', 2, 1, 6, NULL)");
    auto rs = db.openTable("直接法２");
    EXPECT_EQ(Sou_jirei::GetPageValue(rs, "M", 2, 1, 5).toText(), "  ５階  ");  // not trimmed
    EXPECT_EQ(Sou_jirei::GetPageValue(rs, "M", 2, 1, 6).toText(), "");
    EXPECT_EQ(Sou_jirei::GetPageValue(rs, "M", 2, 1, 7).toText(), "");
    EXPECT_EQ(Sou_jirei::GetPageValue(rs, "M", 2, 1).toText(), "  ５階  ");  // three parts
    dao::Recordset closed;
    EXPECT_TRUE(Sou_jirei::GetPageValue(closed, "M", 2, 1, 5).isEmpty());

    EXPECT_EQ(Sou_jirei::GetMasterPrintText(1, 13, 101, "新宿区西新宿２－８"), "新宿区西新宿２－８");
    EXPECT_EQ(Sou_jirei::GetMasterPrintText(0, 0, 0, ""), "");
}

}  // namespace
