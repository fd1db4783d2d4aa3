// The old direct-method card stores into the flat store and the old expert-opinion documents into
// the combined one: every value where the mapping puts it, the cases and rows already there kept,
// a second run changing nothing.
#include "upgrade/data_upgrades.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"
#include "upgrade/folder_work.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// An old card store: a main row per case and value rows per screen and control.
void createOldCardStore(const std::string& path) {
    auto db = dao::Database::create(path, dao::CreateOptions{true, false});
    // These four columns lead all four value tables, and OldStore inserts by position, so the
    // order here and in its statements must stay the same.
    const std::string key = "管理名 VARCHAR(50) COLLATE JAPANESE, 管理番号 DOUBLE, フォーム名 VARCHAR(50) COLLATE JAPANESE, コントロール番号 DOUBLE";
    db.execute("CREATE TABLE 主テーブル (管理名 VARCHAR(50) COLLATE JAPANESE, 管理番号 DOUBLE, 土地区分 DOUBLE, 事例名 VARCHAR(50) COLLATE JAPANESE)");
    db.execute("CREATE TABLE 実数テーブル (" + key + ", 値 DOUBLE)");
    db.execute("CREATE TABLE 文字テーブル (" + key + ", 値 VARCHAR(100) COLLATE JAPANESE)");
    db.execute("CREATE TABLE SS実数テーブル (" + key + ", 行番号 DOUBLE, 列番号 DOUBLE, 値 DOUBLE)");
    db.execute("CREATE TABLE SS文字テーブル (" + key + ", 行番号 DOUBLE, 列番号 DOUBLE, 値 VARCHAR(100) COLLATE JAPANESE)");
}

// Writes one case's rows into an open old store. Every method puts the case name and number first,
// then screen and control, so a test line states only where on the card a value sat. The handle
// lives as long as the struct, which is why the tests keep it in an inner block.
struct OldStore {
    dao::Database db;
    std::string name;
    double number;
    // The trailing underscore is needed because a method cannot share its name with the field
    // number.
    void number_(const char* form, int control, const dao::Variant& v) {
        db.execute("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?, ?)", {name, number, std::string(form), double(control), v});
    }
    void text(const char* form, int control, const std::string& v) {
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {name, number, std::string(form), double(control), v});
    }
    // A grid is one control on a screen; row and column then pick the cell, each cell being a row
    // of its own.
    void grid(const char* form, int control, int row, int col, double v) {
        db.execute("INSERT INTO SS実数テーブル VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {name, number, std::string(form), double(control), double(row), double(col), v});
    }
    void gridText(const char* form, int control, int row, int col, const std::string& v) {
        db.execute("INSERT INTO SS文字テーブル VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {name, number, std::string(form), double(control), double(row), double(col), v});
    }
};

// Reads the first column of the first row through a connection of its own, so a check sees what is
// stored in the file and not the state of an earlier handle. No row gives an empty Variant, which
// is distinct from a stored Null; has2 depends on that.
dao::Variant one(const std::string& path, const std::string& sql, const std::vector<dao::Variant>& p = {}) {
    auto db = dao::Database::open(path);
    auto rs = db.openRecordset(sql, p);
    if (rs.Eof()) return dao::Variant();
    return rs[0].value();
}

// Here n counts copies, not bytes: repeat("あ", 30) is 30 characters but 90 bytes in UTF-8. Zero or
// less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a temporary
// folder of its own and no stamps or stores carry over.
class ConversionTest : public ::testing::Test {
protected:
    std::string file(const std::string& n) const { return dir.file(n); }
    // The section is the database's file name, so each converted file has its own version entry in
    // the one ini file.
    std::string stamp(const std::string& section) const { return QvGlobal::ReadIni(section, "Ver", file("SouzoFile.ini")); }
    double value2(const std::string& name, double number, int page, int value) {
        return one(file("Qv_SO_S01.MDB"), "SELECT 値 FROM 直接法２ WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
                   {name, number, double(page), double(value)})
            .toDouble();
    }
    // Asks whether the row exists, whatever its value: a stored 0 counts as present. The checks
    // that a value was left out need this instead of value2.
    bool has2(const std::string& name, double number, int page, int value) {
        return !one(file("Qv_SO_S01.MDB"), "SELECT 値 FROM 直接法２ WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
                    {name, number, double(page), double(value)})
                    .isEmpty();
    }
    // A column name cannot be bound as a parameter, so it is put into the statement text in
    // brackets; the key values are still bound.
    std::string field1(const std::string& name, double number, const std::string& field) {
        return one(file("Qv_SO_S01.MDB"), "SELECT [" + field + "] FROM 直接法１ WHERE 管理１ = ? AND 管理２ = ?", {name, number}).toText();
    }
    TempDir dir;
};

}  // namespace

// Case 1 gives the values distinct numbers where it can, so a value that lands in the wrong place
// shows up; case 2 has a main row alone and shows what is filled in without any source values.
TEST_F(ConversionTest, GeneralDirectMethodCasesMoveIntoTheFlatStore) {
    createOldCardStore(file("SO_S01.MDB"));
    {
        OldStore s{dao::Database::open(file("SO_S01.MDB")), "一般", 1};
        s.db.execute("INSERT INTO 主テーブル VALUES ('一般', 1, 2, ?)", {repeat("あ", 30)});
        s.db.execute("INSERT INTO 主テーブル VALUES ('一般', 2, 1, '空の事例')");
        s.text("SO_S01_1", 5, "  共同住宅  ");
        s.text("SO_S01_1", 11, "準防火");
        s.text("SO_S01_1", 16, repeat("理", 25));
        // Controls 15 and 16 change places on the way: 7 from control 16 ends at value 15, and 8
        // from control 15 at value 16.
        s.number_("SO_S01_1", 16, 7.0);
        s.number_("SO_S01_1", 15, 8.0);
        s.number_("SO_S01_1", 300, 1.0);
        s.number_("SO_S01_1", 2, 55.0);  // page 1 value 2 is always 0
        s.number_("SO_S01_2", 4, 0.0);
        s.number_("SO_S01_2", 5, 3.0);
        s.number_("SO_S01_2", 43, 4.5);
        s.number_("SO_S01_2", 200, 1.0);
        s.text("SO_S01_2", 0, "M-1");
        s.text("SO_S01_2", 7, "J-2");
        s.number_("SO_S01_3", 3, 21.0);
        s.number_("SO_S01_4", 0, 31.0);
        s.number_("SO_S01_3", 16, 61.0);
        s.number_("SO_S01_5", 27, 71.0);
        s.number_("SO_S01_6", 18, 81.0);
        // Rows 1 and 4 are there to be passed over when values 50 and 51 are chosen: row 1 has 0
        // in column 1, and row 4 comes after row 3, which already qualifies.
        s.grid("SO_S01_3", 1, 1, 1, 0.0);
        s.grid("SO_S01_3", 1, 3, 1, 5.0);
        s.grid("SO_S01_3", 1, 3, 10, 11.0);
        s.grid("SO_S01_3", 1, 3, 11, 12.0);
        s.grid("SO_S01_3", 1, 3, 13, 313.0);
        s.grid("SO_S01_3", 1, 4, 1, 9.0);
        s.grid("SO_S01_3", 1, 4, 10, 99.0);
        s.gridText("SO_S01_3", 4, 1, 2, "住宅");
    }
    // The block above has ended, so its handle is gone and its connection can count as idle.
    // Releasing it lets the upgrade work on files this test no longer holds open.
    dao::releaseIdleConnections();
    const auto r = upgrade::UpgradeValuationFolder(dir.str(), 1);
    dao::releaseIdleConnections();
    ASSERT_FALSE(r.failed) << r.message;

    EXPECT_EQ(field1("一般", 1, "一般大規模区分"), "0");
    EXPECT_EQ(field1("一般", 1, "宅地区分"), "2");
    EXPECT_EQ(field1("一般", 1, "宅地番号"), repeat("あ", 20));  // cut to the field and told
    // The list has one entry, for 宅地番号, although 有効率の理由 is shortened too, from 25 characters to
    // 20.
    ASSERT_EQ(r.cuts.size(), 1u);
    EXPECT_NE(r.cuts[0].find("宅地番号"), std::string::npos);
    // The blanks around the old text are dropped.
    EXPECT_EQ(field1("一般", 1, "用途１"), "共同住宅");
    EXPECT_EQ(field1("一般", 1, "地域地区"), "準防火");
    EXPECT_EQ(field1("一般", 1, "有効率の理由"), repeat("理", 20));
    EXPECT_EQ(field1("一般", 1, "㎡管理番号１"), "M-1");
    EXPECT_EQ(field1("一般", 1, "事例番号２"), "J-2");
    EXPECT_EQ(field1("一般", 1, "地域スラッシュ１"), "1");
    EXPECT_EQ(field1("一般", 1, "算出区分４"), "住宅");

    EXPECT_EQ(value2("一般", 1, 1, 2), 0.0);
    EXPECT_EQ(value2("一般", 1, 1, 300), 1.0);
    EXPECT_EQ(value2("一般", 1, 1, 15), 7.0);
    EXPECT_EQ(value2("一般", 1, 1, 16), 8.0);
    // Controls 4 and 5 held 0 and 3 and give 100; case 2, which has neither, gets 0.
    EXPECT_EQ(value2("一般", 1, 2, 11), 100.0);  // derived flag of 4 and 5
    EXPECT_EQ(value2("一般", 1, 2, 25), 0.0);
    // Control 43 feeds two values, 52 and 43, so a change to one must not drop the other.
    EXPECT_EQ(value2("一般", 1, 2, 52), 4.5);
    EXPECT_EQ(value2("一般", 1, 2, 43), 4.5);
    EXPECT_EQ(value2("一般", 1, 2, 48), 21.0);
    EXPECT_EQ(value2("一般", 1, 2, 53), 31.0);
    EXPECT_EQ(value2("一般", 1, 2, 50), 11.0);  // the first grid row with a column 1
    EXPECT_EQ(value2("一般", 1, 2, 51), 12.0);
    // Grid row 3 goes to the numbers from 301 on, but not by one fixed step: column 1 becomes 301,
    // while column 13 becomes 315.
    EXPECT_EQ(value2("一般", 1, 3, 301), 5.0);
    EXPECT_EQ(value2("一般", 1, 3, 315), 313.0);
    // Unlike the plain values, which are filled with 0, this grid value gets no row when the old
    // grid had no cell for it.
    EXPECT_FALSE(has2("一般", 1, 3, 302));
    EXPECT_EQ(value2("一般", 1, 3, 11), 61.0);
    EXPECT_EQ(value2("一般", 1, 5, 25), 71.0);
    EXPECT_EQ(value2("一般", 1, 6, 11), 81.0);

    // A case with its main row only: empty texts, every value row at 0, no 50 and 51.
    EXPECT_EQ(field1("一般", 2, "用途１"), "");
    EXPECT_EQ(field1("一般", 2, "宅地番号"), "空の事例");
    EXPECT_TRUE(has2("一般", 2, 4, 18));
    EXPECT_EQ(value2("一般", 2, 2, 11), 0.0);
    EXPECT_FALSE(has2("一般", 2, 2, 50));
    EXPECT_EQ(stamp("SO_S01.MDB"), upgrade::ProgramStamp());

    // The old store is read only; a second pass changes nothing.
    const std::string after = readFile(dir.path() / "Qv_SO_S01.MDB");
    const auto again = upgrade::UpgradeValuationFolder(dir.str(), 1);
    EXPECT_FALSE(again.changed);
    // Comparing the bytes also catches a rewrite that leaves equal rows, which the changed flag
    // alone might not report.
    EXPECT_EQ(readFile(dir.path() / "Qv_SO_S01.MDB"), after);
}

// The conversion is called directly and run twice, with edits to the flat store in between. It has
// to update the case in place: deleting and inserting it again would lose the added field text and
// the extra value row.
TEST_F(ConversionTest, LargeFactoryCasesKeepWhatTheFlatStoreHeldBesides) {
    createOldCardStore(file("SO_S03.MDB"));
    {
        OldStore s{dao::Database::open(file("SO_S03.MDB")), "大規模", 4};
        s.db.execute("INSERT INTO 主テーブル VALUES ('大規模', 4, 4, '工場')");
        s.text("SO_S03_1", 0, "工場");
        s.text("SO_S03_4", 2, "修繕");
        s.number_("SO_S03_1", 18, 5.0);
        s.number_("SO_S03_3", 12, 6.0);
        s.number_("SO_S03_4", 43, 7.0);
        s.number_("SO_S03_5", 0, 8.0);
    }
    // The flat store already holds this case with a row of its own and another case.
    KELMAR::ConvertLargeDirectMethodCases(dir.str(), 1, "20120901");  // creates the store
    {
        auto db = dao::Database::open(file("Qv_SO_S01.MDB"));
        // The old card has no source for 評価員, so this text can survive only if the second run
        // leaves unmapped fields alone.
        db.execute("UPDATE 直接法１ SET 評価員 = '残す' WHERE 管理１ = '大規模'");
        db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('大規模', 4, 4, 99, 5)");
        db.execute("INSERT INTO 直接法１ (管理１, 管理２) VALUES ('他', 9)");
    }
    fs::remove(file("SouzoFile.ini"));  // the stamp lost: the conversion runs again
    dao::releaseIdleConnections();
    KELMAR::ConvertLargeDirectMethodCases(dir.str(), 1, "20120901");
    dao::releaseIdleConnections();
    EXPECT_EQ(field1("大規模", 4, "一般大規模区分"), "1");
    EXPECT_EQ(field1("大規模", 4, "用途１"), "工場");
    EXPECT_EQ(field1("大規模", 4, "その他費用"), "修繕");
    EXPECT_EQ(field1("大規模", 4, "評価員"), "残す");
    EXPECT_EQ(value2("大規模", 4, 1, 20), 5.0);
    // Three old screens share page 6 and their control numbers are not kept: control 12 of
    // SO_S03_3 becomes value 0, 43 of SO_S03_4 becomes 12, and 0 of SO_S03_5 becomes 2.
    EXPECT_EQ(value2("大規模", 4, 6, 0), 6.0);
    EXPECT_EQ(value2("大規模", 4, 6, 12), 7.0);
    EXPECT_EQ(value2("大規模", 4, 6, 2), 8.0);
    EXPECT_EQ(value2("大規模", 4, 4, 99), 5.0);
    // Page 4 gets no 0 here, whereas a general case has page 4 rows even without old values; the
    // row numbered 99 is the one added above.
    EXPECT_FALSE(has2("大規模", 4, 4, 0));
    EXPECT_EQ(field1("他", 9, "管理１"), "他");
    EXPECT_EQ(stamp("SO_S03.MDB"), upgrade::ProgramStamp());
}

namespace {

// Writes one cell on page 1, grid 0, the same place the num and txt lookups read. The table is
// chosen by the caller because numbers and texts are stored apart.
void setCell(dao::Database& db, const char* table, int row, int col, const dao::Variant& v) {
    db.execute(std::string("INSERT INTO ") + table + " (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)",
               {double(row), double(col), v});
}

}  // namespace

// Statement rows come first and survey rows are merged into them by the text in column 2; a survey
// key with no statement row gets a new row at the end.
TEST_F(ConversionTest, TheOldExpertOpinionDocumentsBecomeTheCombinedOne) {
    {
        auto db = SOU_SOUZO::CreateOpt04Database(file("SO_OPT_04.MDB"));
        // The creating call may return a handle that is not open; the file is then opened by its
        // path.
        if (!db.isOpen()) db = dao::Database::open(file("SO_OPT_04.MDB"));
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, '麹町', 2)");
        setCell(db, "SS文字テーブル", 1, 2, std::string("1-1"));
        setCell(db, "SS実数テーブル", 1, 10, 100.0);
        setCell(db, "SS実数テーブル", 1, 22, 0.0);
        setCell(db, "SS文字テーブル", 1, 28, std::string("k1"));
        setCell(db, "SS文字テーブル", 1, 54, std::string("k10"));
        // The quote would break a lookup that pasted the key into its SQL text, so this row also
        // checks how the key is matched.
        setCell(db, "SS文字テーブル", 2, 2, std::string("O'Neil"));
        setCell(db, "SS実数テーブル", 2, 10, 100.0);
        setCell(db, "SS実数テーブル", 2, 22, 220.0);
        setCell(db, "SS実数テーブル", 2, 55, 55.0);
    }
    {
        auto db = SOU_SOUZO::CreateOpt08Database(file("SO_OPT_08.MDB"));
        if (!db.isOpen()) db = dao::Database::open(file("SO_OPT_08.MDB"));
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, '神田', 3)");
        setCell(db, "SS文字テーブル", 1, 2, std::string("O'Neil"));
        setCell(db, "SS実数テーブル", 1, 5, 5.0);
        setCell(db, "SS実数テーブル", 1, 11, 2.0);
        setCell(db, "SS実数テーブル", 1, 12, 12.0);
        setCell(db, "SS文字テーブル", 2, 2, std::string("新しい地点"));
        setCell(db, "SS実数テーブル", 2, 6, 6.0);
        setCell(db, "SS文字テーブル", 3, 2, std::string("O'Neil"));
        setCell(db, "SS実数テーブル", 3, 7, 77.0);
    }
    // WriteIni takes the file before the value, while ReadIni takes the file last.
    QvGlobal::WriteIni("SO_OPT_04", "Option4", file("Kelmar.ini"), "1");
    QvGlobal::WriteIni("SO_OPT_08", "Option3", file("Kelmar.ini"), "2");
    dao::releaseIdleConnections();
    const auto r = upgrade::UpgradeValuationFolder(dir.str(), 1);
    dao::releaseIdleConnections();
    ASSERT_FALSE(r.failed) << r.message;
    const std::string c = file("SO_OPT_11.MDB");
    auto num = [&](int row, int col) {
        return one(c, "SELECT 値 FROM SS実数テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 行番号 = ? AND 列番号 = ?", {double(row), double(col)});
    };
    auto txt = [&](int row, int col) {
        return one(c, "SELECT 値 FROM SS文字テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 行番号 = ? AND 列番号 = ?", {double(row), double(col)})
            .toText();
    };
    // Both documents have a 署; the statement's 麹町 is kept, not the survey's 神田.
    EXPECT_EQ(one(c, "SELECT 署 FROM 主テーブル WHERE 頁番号 = 1").toText(), "麹町");
    // Two statement rows and one appended survey key make 3.
    EXPECT_EQ(one(c, "SELECT 最大行 FROM 主テーブル WHERE 頁番号 = 1").toDouble(), 3.0);
    EXPECT_EQ(num(1, 7).toDouble(), 100.0);  // column 22 is 0: column 10
    EXPECT_EQ(txt(1, 42), "k1");             // statement column 28 = 25 + 3 -> 39 + 3: the items keep their columns
    EXPECT_EQ(txt(1, 48), "");
    // Column 54 is 25 + 29 and goes to 39 + 29 = 68, the same shift of 14 that takes 28 to 42.
    EXPECT_EQ(txt(1, 68), "k10");  // the tenth item's grade, in the worksheet's last item column
    EXPECT_EQ(num(2, 26).toDouble(), 55.0);
    // Survey rows 1 and 3 share the key of statement row 2 (quote and all); the later one's values stay.
    EXPECT_EQ(num(2, 7).toDouble(), 0.0);    // survey row 3's column 5 (missing) replaced 220
    EXPECT_EQ(num(2, 9).toDouble(), 77.0);
    // Survey row 1 had 2 and 12 in columns 11 and 12, but row 3 has neither, nor a column 6, so
    // the later row leaves 0.
    EXPECT_EQ(num(2, 14).toDouble(), 0.0);
    // The new key is appended after the last used row.
    EXPECT_EQ(txt(3, 2), "新しい地点");
    // Survey row 2 has a column 6 and no columns 11 and 12; its 6 arrives in column 14.
    EXPECT_EQ(num(3, 14).toDouble(), 6.0);
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_11", "Option4", file("Kelmar.ini")), "1");
    // The survey's Option3 becomes Option7 of the combined document, while the statement's Option4
    // keeps its name. Option9 was set in neither and is written as 0.
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_11", "Option7", file("Kelmar.ini")), "2");
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_11", "Option9", file("Kelmar.ini")), "0");
    EXPECT_EQ(stamp("SO_OPT_11.MDB"), upgrade::ProgramStamp());

    // Done once: a later pass leaves the combined document alone.
    const std::string after = readFile(dir.path() / "SO_OPT_11.MDB");
    EXPECT_FALSE(upgrade::UpgradeValuationFolder(dir.str(), 1).changed);
    EXPECT_EQ(readFile(dir.path() / "SO_OPT_11.MDB"), after);
}

// The stamp, not the presence of the file, decides whether the combined document is finished:
// without it the document is built from the old ones, with it the document is left alone.
TEST_F(ConversionTest, ACombinedDocumentThatNoConversionFinishedIsBuiltAgain) {
    {
        auto db = SOU_SOUZO::CreateOpt04Database(file("SO_OPT_04.MDB"));
        if (!db.isOpen()) db = dao::Database::open(file("SO_OPT_04.MDB"));
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, '麹町', 1)");
        setCell(db, "SS実数テーブル", 1, 1, 3.0);
    }
    // Left half-built by an earlier version: no rows, no stamp.
    SOU_SOUZO::CreateOpt11Database(file("SO_OPT_11.MDB"));
    dao::releaseIdleConnections();
    ASSERT_FALSE(upgrade::UpgradeValuationFolder(dir.str(), 1).failed);
    dao::releaseIdleConnections();
    EXPECT_EQ(one(file("SO_OPT_11.MDB"), "SELECT 値 FROM SS実数テーブル WHERE 行番号 = 1 AND 列番号 = 1").toDouble(), 3.0);
    // A stamped one is the user's and stays.
    {
        auto db = dao::Database::open(file("SO_OPT_11.MDB"));
        // The old statement still holds 3, so reading 9 after the next pass shows that the
        // document was not built again.
        db.execute("UPDATE SS実数テーブル SET 値 = 9 WHERE 行番号 = 1 AND 列番号 = 1");
    }
    dao::releaseIdleConnections();
    upgrade::UpgradeValuationFolder(dir.str(), 1);
    dao::releaseIdleConnections();
    EXPECT_EQ(one(file("SO_OPT_11.MDB"), "SELECT 値 FROM SS実数テーブル WHERE 行番号 = 1 AND 列番号 = 1").toDouble(), 9.0);
}

// The field helpers work on an open database and need no folder pass or stamp; calling
// AddOpt03Fields twice shows that it checks for the field itself.
TEST(DocumentFields, MissingHeadFieldsAreAppendedOnce) {
    TempDir dir;
    auto db = dao::Database::create(dir.file("SO_OPT_03.MDB"));
    db.execute("CREATE TABLE 主テーブル (頁番号 DOUBLE, 鑑定評価員名 VARCHAR(10) COLLATE JAPANESE)");
    KELMAR::AddOpt03Fields(db);
    KELMAR::AddOpt03Fields(db);
    const auto fields = db.table("主テーブル").fields;
    // Two fields to begin with and one added; the second call adds none.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[2].name, "欄外記載事項");
    EXPECT_EQ(dao::fieldSizeOf(fields[2]), 120);
    KELMAR::AddPriceKindFields(db);
    KELMAR::AddNumberField(db);
    // The two calls above add seven fields between them, 3 + 7 = 10.
    EXPECT_EQ(db.table("主テーブル").fields.size(), 10u);
}
