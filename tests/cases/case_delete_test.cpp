// Deleting a case of any kind with its value rows, drawing rows and allocation sheet.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/case_layouts.h"
#include "cases/transaction_databases.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "store/aux_databases.h"
#include "store/creator.h"

namespace {

class CaseDeleteTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    }

    // A key-value database of the kind with two cases of name `name` (numbers 1 and 2), each with rows
    // in every table under the card's and the supplement's form names.
    void makeKeyValue(const std::string& file, const std::string& name) {
        store::DatabaseLayout layout = cases::transactionDatabase(1);
        store::createDatabase(inFile(file), layout);
        auto db = dao::Database::open(inFile(file));
        for (double no : {1.0, 2.0}) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES (?, ?)", {name, no});
            for (const char* form : {"SO_T01_1", "SO_T01_2"}) {
                for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"})
                    db.execute(std::string("INSERT INTO ") + t + " VALUES (?, ?, ?, 1, NULL)", {name, no, form});
                for (const char* t : {"SS実数テーブル", "SS文字テーブル"})
                    db.execute(std::string("INSERT INTO ") + t + " VALUES (?, ?, ?, 0, 1, 1, NULL)", {name, no, form});
            }
        }
    }

    // A flat database with tables 1-4 of the kind, two cases in tables 1-3 and 4.
    void makeFlat(const std::string& kind, const std::string& name) {
        const auto* k = cases::findJireiKind(kind);
        store::DatabaseLayout layout{"flat", {}, true, false};
        for (const char* t : k->tables) {
            if (!*t) continue;
            layout.tables.push_back({t,
                                     {store::Txt("管理１", 40), store::Dbl("管理２"), store::Dbl("頁番号"),
                                      store::Dbl("値番号"), store::Dbl("値")},
                                     {store::Primary({"管理１", "管理２", "頁番号", "値番号"})}});
        }
        store::createDatabase(inFile(k->file), layout);
        auto db = dao::Database::open(inFile(k->file));
        for (double no : {1.0, 2.0})
            for (const auto& t : layout.tables)
                db.execute("INSERT INTO " + t.name + " VALUES (?, ?, 1, 1, 0)", {name, no});
    }

    void addDrawing(const std::string& kind, const std::string& name, double no) {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ VALUES (?, ?, ?, 0, 'a位.jpg', 'a地.jpg')", {kind, name, no});
    }

    void addAllocation(const std::string& file, const std::string& name, double no, double kindNo) {
        if (!std::filesystem::exists(inFile(file))) KELMAR::CreateCardDatabase(inFile(file));
        auto db = dao::Database::open(inFile(file));
        db.execute("INSERT INTO 文字テーブル VALUES ('配分法計算表', ?, ?, ?, 'ImText1', 2, 'x')", {name, no, kindNo});
        db.execute("INSERT INTO 数値テーブル VALUES ('配分法計算表', ?, ?, ?, 'Option1', 0, 1)", {name, no, kindNo});
        db.execute("INSERT INTO SS数値テーブル VALUES ('配分法計算表', ?, ?, ?, 'vaSpread1', 0, 1, 1, 5)",
                   {name, no, kindNo});
    }

    long long rows(const std::string& file, const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        auto db = dao::Database::open(inFile(file));
        return db.openRecordset(sql, params)[0].toLong();
    }
    long long caseRows(const std::string& file, const std::string& table, const char* nameField,
                       const char* numberField, double no) {
        return rows(file, "SELECT COUNT(*) FROM " + table + " WHERE " + nameField + " = ? AND " + numberField + " = ?",
                    {name, no});
    }

    std::string name = "O'Brien*[1]";  // quotes and wildcards delete exactly this case
};

TEST_F(CaseDeleteTest, TransactionCaseGoesWithEverythingItOwns) {
    makeKeyValue("SO_T01.MDB", name);
    addDrawing(cases::kKindT01, name, 1);
    addDrawing(cases::kKindT01, name, 2);
    addDrawing("賃貸", name, 1);
    addAllocation("SO_T01_DENTAKU.MDB", name, 1, 11);
    addAllocation("SO_T01_DENTAKU.MDB", name, 1, 12);  // the same key of another kind stays
    addAllocation("SO_T01_DENTAKU.MDB", name, 2, 11);

    EXPECT_TRUE(Sou_jirei::DeleteJirei(inFile("SO_T01.MDB"), name, 1, cases::kKindT01));

    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(caseRows("SO_T01.MDB", t, "管理名", "管理番号", 1), 0);
        EXPECT_GT(caseRows("SO_T01.MDB", t, "管理名", "管理番号", 2), 0);
    }
    EXPECT_EQ(rows("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１"), 2);
    EXPECT_EQ(rows("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１ WHERE 管理番号１ = 1 AND 事例区分 = ?", {cases::kKindT01}), 0);
    EXPECT_EQ(rows("SO_T01_DENTAKU.MDB", "SELECT COUNT(*) FROM 数値テーブル WHERE 番号2 = 1 AND 番号3 = 11"), 0);
    EXPECT_EQ(rows("SO_T01_DENTAKU.MDB", "SELECT COUNT(*) FROM 数値テーブル"), 2);
    EXPECT_EQ(rows("SO_T01_DENTAKU.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 2);
}

// Which kinds keep their drawings, by table.
TEST_F(CaseDeleteTest, EveryKindDeletesItsOwnRows) {
    struct Case {
        const char* kind;
        bool drawingsGo;
    };
    const Case kinds[] = {
        {"取引事例(大規模工場用地)", true},
        {"(一般)公示地・基準地カード(住宅地・商業地)", false},
        {"(ゴルフ場用地)公示地・基準地カード", false},
        {"(一般)純収益算定・直接法", false},
        {"(大規模工場用地)収益事例マスタ(間接法)", true},
        {"賃貸", true},
        {"賃貸事例(公示)", true},
        {"(新書式)純収益算定・直接法", false},
        {"直接法(調査)", true},
        {"造成", true},
        {"造成事例(公示)", true},
        {"取引事例(調査)", true},
    };
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.kind);
        const auto* k = cases::findJireiKind(c.kind);
        const bool flat = k->family == cases::KindFamily::Flat;
        if (flat) makeFlat(c.kind, name);
        else makeKeyValue(k->file, name);
        addDrawing(c.kind, name, 1);

        EXPECT_TRUE(Sou_jirei::DeleteJirei(inFile(k->file), name, 1, c.kind));

        for (int t = 0; t < 4; ++t) {
            if (!*k->tables[t]) continue;
            const std::string table = k->tables[t];
            const long long left = caseRows(k->file, table, flat ? "管理１" : "管理名", flat ? "管理２" : "管理番号", 1);
            EXPECT_EQ(left, 0) << table;
            EXPECT_GT(caseRows(k->file, table, flat ? "管理１" : "管理名", flat ? "管理２" : "管理番号", 2), 0) << table;
        }
        EXPECT_EQ(rows("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１ WHERE 事例区分 = ?", {c.kind}), c.drawingsGo ? 0 : 1);
        std::filesystem::remove(inFile(k->file));
        std::filesystem::remove(inFile(k->file) + "-journal");
    }
}

TEST_F(CaseDeleteTest, NothingHappensWithoutAKeyOrFile) {
    makeKeyValue("SO_T01.MDB", "");
    addDrawing(cases::kKindT01, "", 0);
    EXPECT_FALSE(Sou_jirei::DeleteJirei(inFile("SO_T01.MDB"), "", 0, cases::kKindT01));
    EXPECT_FALSE(Sou_jirei::DeleteJirei(inFile("missing.MDB"), "", 1, cases::kKindT01));
    EXPECT_EQ(rows("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１"), 1);
    EXPECT_EQ(rows("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル"), 2);
    // No drawing or allocation database: the case goes without a word.
    std::filesystem::remove(inFile("SO_MAP.MDB"));
    EXPECT_TRUE(Sou_jirei::DeleteJirei(inFile("SO_T01.MDB"), "", 1, cases::kKindT01));
    EXPECT_EQ(rows("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル"), 1);
}

TEST_F(CaseDeleteTest, AFailureLeavesTheCaseWholeAndIsReported) {
    makeKeyValue("SO_T01.MDB", name);
    addDrawing(cases::kKindT01, name, 1);
    // An old file without one of the value tables: the deletion stops and nothing is gone.
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        dao::LettingGo go;  // the old file, as the test makes it
        db.dropTable("SS文字テーブル");
    }
    EXPECT_THROW(Sou_jirei::DeleteJirei(inFile("SO_T01.MDB"), name, 1, cases::kKindT01), dao::DaoError);
    EXPECT_EQ(caseRows("SO_T01.MDB", "主テーブル", "管理名", "管理番号", 1), 1);
    EXPECT_EQ(caseRows("SO_T01.MDB", "実数テーブル", "管理名", "管理番号", 1), 2);
    EXPECT_EQ(rows("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１"), 1);

    // A drawing database that cannot be changed: the case stays too.
    std::filesystem::remove(inFile("SO_T01.MDB"));
    makeKeyValue("SO_T01.MDB", name);
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        dao::LettingGo go;  // the file that cannot be changed, as the test makes it
        db.dropTable("図形１");
    }
    EXPECT_THROW(Sou_jirei::DeleteJirei(inFile("SO_T01.MDB"), name, 1, cases::kKindT01), dao::DaoError);
    EXPECT_EQ(caseRows("SO_T01.MDB", "主テーブル", "管理名", "管理番号", 1), 1);
}

TEST_F(CaseDeleteTest, FlatDeletesAnswerWhetherTheyRan) {
    makeFlat("賃貸", name);
    makeFlat("(新書式)純収益算定・直接法", name);
    EXPECT_FALSE(Sou_jirei::DeleteChintaiCase(inFile("SO_S05.MDB"), "", 0));
    EXPECT_FALSE(Sou_jirei::DeleteZouseiCase(inFile("Qv_SO_Z01.MDB"), name, 1));  // no file
    EXPECT_TRUE(Sou_jirei::DeleteChintaiCase(inFile("SO_S05.MDB"), name, 1));
    EXPECT_EQ(caseRows("SO_S05.MDB", "賃貸事例２", "管理１", "管理２", 1), 0);
    EXPECT_EQ(caseRows("SO_S05.MDB", "賃貸事例２", "管理１", "管理２", 2), 1);
    {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        dao::LettingGo go;  // the file a table is missing from, as the test makes it
        db.dropTable("直接法３");
    }
    // A failure is told, not answered as "nothing to delete".
    EXPECT_THROW(Sou_jirei::DeleteChokusetsuCase(inFile("Qv_SO_S01.MDB"), name, 1), dao::DaoError);
    EXPECT_EQ(caseRows("Qv_SO_S01.MDB", "直接法１", "管理１", "管理２", 1), 1);  // all or nothing
}

TEST_F(CaseDeleteTest, AllocationSheetAlone) {
    addAllocation("SO_T03_DENTAKU.MDB", name, 4, 13);
    Sou_jirei::DeleteCaseAllocationSheet(name, 4, "賃貸");  // no sheet for other kinds
    EXPECT_EQ(rows("SO_T03_DENTAKU.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 1);
    Sou_jirei::DeleteCaseAllocationSheet(name, 4, cases::kKindT03);
    EXPECT_EQ(rows("SO_T03_DENTAKU.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 0);
    EXPECT_EQ(rows("SO_T03_DENTAKU.MDB", "SELECT COUNT(*) FROM SS数値テーブル"), 0);
    EXPECT_NO_THROW(Sou_jirei::DeleteAllocationRows(inFile("none.MDB"), "配分法計算表", name, 4, 13));
}

}  // namespace
