/*
 * Exercises the row objects, which hold one record as values addressed by column number or name,
 * and the MduClsTSub routines that convert those values and build SQL from them. The column tests
 * need no database, while the statement tests build a temporary one with the table KEN_ALL. F_CODE
 * ties object and record together: an insert writes the new code back into the object, and later
 * reads, updates and deletes find the record by it. Database failures are expected as return
 * values, not as exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/mdu_cls_tsub.h"
#include "masters/row_objects.h"
#include "platform/dao/database.h"
#include "support/temp_dir.h"

using core::ColumnRangeError;
using dao::Variant;
using masters::ClsTKen;
using masters::ClsTPost;
using masters::ClsTShi;

namespace {

// A postal-code database with table KEN_ALL as the base data ships it (F_CODE unique).
dao::Database postalDatabase(const std::string& path) {
    auto db = dao::Database::create(path);
    dao::TableDef t{"KEN_ALL", {dao::FieldDef::of("F_CODE", dao::DataType::Long), dao::FieldDef::of("フィールド1", dao::DataType::Long)}, {}};
    // With F_CODE in front, フィールドN is column N + 1: columns 1 and 2 are Long, 3 to 10 text and 11
    // to 16 Long. The column numbers in the tests below rest on this layout.
    for (int i = 2; i <= 9; ++i) t.fields.push_back(dao::FieldDef::text("フィールド" + std::to_string(i), 255));
    for (int i = 10; i <= 15; ++i) t.fields.push_back(dao::FieldDef::of("フィールド" + std::to_string(i), dao::DataType::Long));
    // The unique index guards the code, and the transfer test opens the table through it by name.
    t.indexes.push_back(dao::IndexDef{"IDX1", {"F_CODE"}, true, true});
    db.createTable(t);
    return db;
}

// Sorted by code, so that tests can compare the result with a literal list whatever order the
// records were stored in.
std::vector<long> postCodes(dao::Database& db) {
    std::vector<long> out;
    for (auto rs = db.openRecordset("SELECT F_CODE FROM KEN_ALL ORDER BY F_CODE"); !rs.Eof(); rs.MoveNext())
        out.push_back(static_cast<long>(rs["F_CODE"].toLong()));
    return out;
}

}  // namespace

// ----------------------------------------------------------------------------- columns

TEST(RowObjects, ColumnTablesAndReferences) {
    ClsTKen ken;
    EXPECT_EQ(ken.TableName(), "マスタ");
    EXPECT_EQ(ken.ItemCount(), 3);
    EXPECT_EQ(ken.ColTitle("コード"), "県コード");
    // A reference that reads as a number is a column number, so the text 2 is コード too.
    ken.COLDATA("コード", 13);
    EXPECT_EQ(ken.COLDATA("2").toLong(), 13);
    EXPECT_EQ(ken.COLDATA(2).toLong(), 13);

    ClsTShi shi;
    EXPECT_EQ(shi.ItemCount(), 6);
    // A name the table lacks gives the number after the last column, here 6 + 1 = 7, and no error;
    // CheckIndex is the way to tell it from a real column.
    EXPECT_EQ(shi.ColIndex("F_CODE"), 7);
    EXPECT_FALSE(shi.CheckIndex("F_CODE"));
    EXPECT_FALSE(shi.CheckIndex(0));
    EXPECT_TRUE(shi.CheckIndex("基準地番号"));
    EXPECT_EQ(shi.ColTitle(4), "印刷用市区町村名");
    EXPECT_EQ(shi.FieldLength("内容"), 255);
    EXPECT_EQ(shi.FieldLength(1), 0);
    // Reads outside the columns throw, unlike the write below.
    EXPECT_THROW(shi.COLDATA(7), ColumnRangeError);
    EXPECT_THROW(shi.ColName(0), ColumnRangeError);
    shi.COLDATA("F_CODE", 5);  // a write outside the table is dropped, never thrown
    EXPECT_EQ(shi.ItemCount(), 6);

    ClsTPost post;
    EXPECT_EQ(post.TableName(), "KEN_ALL");
    EXPECT_EQ(post.ItemCount(), 16);
    EXPECT_EQ(post.ColTitle(1), "ｺｰﾄﾞ");
    EXPECT_EQ(post.ColTitle(9), "フィールド8");
    // 4 goes with the Long column F_CODE and 10 with the text column フィールド2.
    EXPECT_EQ(post.ColTypeDB(1), 4);
    EXPECT_EQ(post.ColTypeDB(3), 10);
    EXPECT_EQ(post.ColType("フィールド10"), "Long");
}

TEST(RowObjects, ClearGivesEveryColumnItsEmptyValue) {
    ClsTPost post;
    // Text goes into the numeric columns too, so that Clear has to change type as well as value.
    for (long i = 1; i <= post.ItemCount(); ++i) post.COLDATA(i, "x");
    post.Clear();
    for (long i = 1; i <= post.ItemCount(); ++i) {
        const Variant v = post.COLDATA(i);
        // The numeric columns of KEN_ALL: 1 and 2, and from 11 on, which is フィールド10.
        if (i == 1 || i == 2 || i >= 11) {
            // The kind is checked besides the value, since text could also convert to 0.
            EXPECT_EQ(v.kind(), Variant::Kind::Long) << i;
            EXPECT_EQ(v.toLong(), 0) << i;
        } else {
            // A text column is cleared to an empty string, not to Null.
            EXPECT_EQ(v, Variant(std::string())) << i;
        }
    }
}

TEST(RowObjects, ValuesAreStoredAsGivenAndConvertedOnlyFromText) {
    ClsTPost post;
    post.COLDATA("フィールド1", "ABC");  // no conversion on a write
    EXPECT_EQ(post.COLDATA("フィールド1"), Variant("ABC"));

    struct Case {
        long column;
        const char* text;
        Variant expected;
        bool error;
    };
    const Case cases[] = {
        {2, "ABC", Variant(0), true},            // Long
        {2, "40133", Variant(40133), false},
        {2, "2.5", Variant(2), false},           // halves to even
        {2, "3.5", Variant(4), false},
        {2, "9999999999", Variant(0), true},     // beyond 32 bits
        {4, "8100001", Variant("8100001"), false},  // String unchanged
        {4, "", Variant(""), false},
    };
    for (const auto& c : cases) {
        // The routine reports through this reference, so each case starts with a fresh flag. A
        // failed conversion also returns 0, and only the flag tells that from a real 0.
        bool error = false;
        const Variant v = MduClsTSub::ConvertFieldText(post, c.text, c.column, error);
        EXPECT_EQ(v, c.expected) << c.column << " " << c.text;
        EXPECT_EQ(error, c.error) << c.column << " " << c.text;
    }
}

TEST(RowObjects, ModuleValueRoutines) {
    EXPECT_EQ(MduClsTSub::ToNumber(Variant("1,234.5")).toDouble(), 1234.5);
    // Reading stops at the first character that does not belong to the number: "12ab" gives 12,
    // while empty text and Null give 0.
    EXPECT_EQ(MduClsTSub::ToNumber(Variant("12ab")).toDouble(), 12);
    EXPECT_EQ(MduClsTSub::ToNumber(Variant("")).toDouble(), 0);
    EXPECT_EQ(MduClsTSub::ToNumber(Variant(dao::Null)).toDouble(), 0);
    EXPECT_EQ(MduClsTSub::NullToEmpty(Variant(dao::Null)), Variant(""));
    EXPECT_EQ(MduClsTSub::NullToEmpty(Variant(3)), Variant(3));
    EXPECT_TRUE(MduClsTSub::ColumnKind("Currency"));
    EXPECT_FALSE(MduClsTSub::ColumnKind("Boolean"));
    EXPECT_FALSE(MduClsTSub::ColumnKind("Date"));
}

TEST(RowObjects, ChangeEventsAndCopies) {
    ClsTPost post;
    std::vector<std::string> changed;
    post.ChangeData = [&](const std::string& n) { changed.push_back(n); };
    post.COLDATA(9, "博多区");
    // The event passes the column's name even though the write used its number: column 9 is
    // フィールド8.
    ASSERT_EQ(changed, std::vector<std::string>{"フィールド8"});

    ClsTPost source;
    // Each value is ten times its column number, so a value that lands in the wrong column shows
    // up; column 16 must hold 160.
    for (long i = 1; i <= source.ItemCount(); ++i) source.COLDATA(i, static_cast<int>(i * 10));
    changed.clear();
    // CopyData goes by position and raises no change events. It switches them off for the copy and
    // must restore the earlier state, or later edits would go unnoticed.
    post.CopyData(source);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(post.DirtyEvent());  // as it was before the copy
    EXPECT_EQ(post.COLDATA(16).toLong(), 160);

    // By name: a postal row and a municipality row share no column.
    ClsTShi shi;
    shi.COLDATA(3, "早良区");
    shi.CopyDataETC(source);
    EXPECT_EQ(shi.COLDATA(3), Variant("早良区"));
    ClsTPost other;
    other.CopyDataETC(source);
    // Between two rows of the same type each name matches, so copying by name carries over the 16
    // columns.
    for (long i = 1; i <= 16; ++i) EXPECT_EQ(other.COLDATA(i).toLong(), i * 10) << i;

    // A source with fewer columns leaves the destination's extra ones alone.
    ClsTKen ken;
    ken.COLDATA(3, "福岡県");
    post.COLDATA(5, "keep");
    // ClsTKen has 3 columns, so only columns 1 to 3 are overwritten, even though their names
    // differ: 福岡県 lands in フィールド2 and column 5 keeps its text.
    post.CopyData(ken);
    EXPECT_EQ(post.COLDATA(3), Variant("福岡県"));
    EXPECT_EQ(post.COLDATA(5), Variant("keep"));
}

TEST(RowObjects, TextRecordsRoundTrip) {
    testing_support::TempDir dir;
    const std::string path = dir.file("rows.txt");
    ClsTShi row;
    // Gives the columns that are not set below their typed empty values before the record is
    // written.
    row.Clear();
    row.COLDATA(2, 40133);
    row.COLDATA(3, "福岡市中央区");
    row.COLDATA(4, "中央区");
    ASSERT_TRUE(row.WriteOpenText(path, true));
    ASSERT_TRUE(row.FileWrite());
    // Closed before the same path is opened for reading, so the record has been written out by
    // then.
    row.CloseText();

    ClsTShi back;
    ASSERT_TRUE(back.ReadOpenText(path));
    ASSERT_EQ(back.FileRead(), 0);
    // The number returns as a number and not as the text it was in the file.
    EXPECT_EQ(back.COLDATA(2), Variant(40133));
    EXPECT_EQ(back.COLDATA(3), Variant("福岡市中央区"));
    // FileRead gives 0 for a record read and -2 when there are no more, so a reading loop has to
    // test the result and not just count calls.
    EXPECT_EQ(back.FileRead(), -2);
    EXPECT_TRUE(back.EOFText());
    back.CloseText();
}

// -------------------------------------------------------------------------- statements

TEST(RowStatements, CodesStartAtOneAndFollowTheLargest) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_40.mdb"));
    ClsTPost row;
    row.Clear();
    row.COLDATA("フィールド3", "8100001");
    ASSERT_TRUE(row.InsertRec(db));
    // The object was cleared to code 0; the insert gave it the first code of an empty table and
    // wrote it back.
    EXPECT_EQ(row.COLDATA("F_CODE").toLong(), 1);
    db.execute("INSERT INTO KEN_ALL (F_CODE) VALUES (2), (7)");
    ClsTPost next;
    next.Clear();
    ASSERT_TRUE(next.InsertRec(db));
    // The codes 1, 2 and 7 are stored, so the next is 7 + 1 = 8; the gap from 3 to 6 is not
    // filled.
    EXPECT_EQ(next.COLDATA("F_CODE").toLong(), 8);
    // NextCode only looks up the largest code and reserves nothing, so the insert below gets the
    // same 9.
    EXPECT_EQ(MduClsTSub::NextCode(db, next), 9);

    // The whole-row insert takes the next code too.
    ClsTPost whole;
    whole.Clear();
    whole.COLDATA("フィールド9", "天神");
    ASSERT_TRUE(MduClsTSub::InsertRecord(db, whole, true));
    EXPECT_EQ(whole.COLDATA("F_CODE").toLong(), 9);
    // The first row is read back to show that the insert stored its values and not just its code.
    auto rs = db.openRecordset("SELECT フィールド3 FROM KEN_ALL WHERE F_CODE = 1");
    EXPECT_EQ(rs["フィールド3"].toText(), "8100001");
}

TEST(RowStatements, ValuesTravelBoundAndComeBackUnchanged) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_13.mdb"));
    ClsTPost row;
    row.Clear();
    // UpdateRec needs a stored record to change, so an empty one is inserted first; it also
    // supplies the code.
    ASSERT_TRUE(row.InsertRec(db));
    // A quote, SQL punctuation and a numeric column holding text that once went into the SQL as it was.
    row.COLDATA("フィールド9", "O'Hare'); DELETE FROM KEN_ALL; --");
    row.COLDATA("フィールド1", "1,200");
    row.COLDATA("フィールド10", "1); DROP TABLE KEN_ALL; --");
    row.COLDATA("フィールド11", "");
    ASSERT_TRUE(row.UpdateRec(db));

    ClsTPost back;
    // The second object knows nothing but the code, so the other values can only come from the
    // database.
    back.COLDATA("F_CODE", row.COLDATA("F_CODE"));
    ASSERT_TRUE(back.ReadPrimary(db));
    EXPECT_EQ(back.COLDATA("フィールド9"), Variant("O'Hare'); DELETE FROM KEN_ALL; --"));
    // The thousands separator is dropped on the way into the numeric column: "1,200" is stored as
    // 1200.
    EXPECT_EQ(back.COLDATA("フィールド1").toDouble(), 1200);
    EXPECT_EQ(back.COLDATA("フィールド10").toDouble(), 1);  // the leading number of the text
    EXPECT_EQ(back.COLDATA("フィールド11").toDouble(), 0);
    // The record is still there and is the only one, so the SQL inside the values was stored as
    // text and not executed.
    EXPECT_EQ(postCodes(db).size(), 1u);
}

TEST(RowStatements, SetClauseCoversEveryColumnButTheKey) {
    ClsTPost row;
    row.Clear();
    long p = 0;
    const core::SqlPiece set = MduClsTSub::SetClause(row, p);
    // The position ends one past the last of the 16 columns.
    EXPECT_EQ(p, 17);
    // One bound value for each column except the key: 16 - 1 = 15. The key identifies the record
    // and must not be rewritten by an update.
    EXPECT_EQ(set.params.size(), 15u);
    EXPECT_EQ(set.text.find("F_CODE"), std::string::npos);
    EXPECT_EQ(set.text.rfind("SET ", 0), 0u);
}

TEST(RowStatements, ReadPrimaryAnswersOnlyForAStoredRow) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_01.mdb"));
    ClsTPost row;
    row.Clear();
    row.COLDATA("フィールド9", "まだ");
    EXPECT_FALSE(row.ReadPrimary(db));  // code 0: never stored
    // A read that finds nothing must leave the values in the object alone, so unsaved input
    // survives it.
    EXPECT_EQ(row.COLDATA("フィールド9"), Variant("まだ"));
    // An empty text as code counts as no record, just like 0.
    row.COLDATA("F_CODE", "");
    EXPECT_FALSE(row.ReadPrimary(db));

    ClsTKen ken;  // no F_CODE at all
    ken.COLDATA(1, 1);
    // Without a key column no record can be identified, so each of the three calls answers false
    // instead of touching some other row.
    EXPECT_FALSE(ken.ReadPrimary(db));
    EXPECT_FALSE(ken.UpdateRec(db));
    EXPECT_FALSE(ken.DeleteRec(db));
}

TEST(RowStatements, FailuresAreReportedNotSwallowed) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_02.mdb"));
    ClsTPost row;
    row.Clear();
    ASSERT_TRUE(row.InsertRec(db));

    // An update of a record that is not there, or of a table that is not there, is no success.
    ClsTPost ghost;
    ghost.Clear();
    ghost.COLDATA("F_CODE", 99);
    // An update that matches no record would lose the values silently, so it counts as a failure;
    // a delete that matches none has already reached its goal.
    EXPECT_FALSE(ghost.UpdateRec(db));
    EXPECT_TRUE(ghost.DeleteRec(db));  // nothing to delete: accepted, nothing changed
    EXPECT_EQ(postCodes(db), std::vector<long>{1});

    testing_support::TempDir other;
    // A valid database without KEN_ALL makes each statement fail in the engine.
    auto empty = dao::Database::create(other.file("empty.mdb"));
    ClsTPost lost;
    lost.Clear();
    lost.COLDATA("F_CODE", 1);
    EXPECT_FALSE(lost.UpdateRec(empty));
    EXPECT_FALSE(lost.DeleteRec(empty));
    EXPECT_FALSE(lost.InsertRec(empty));
    EXPECT_FALSE(MduClsTSub::InsertRecord(empty, lost, true));
    // 0 is free to mean failure because real codes start at 1.
    EXPECT_EQ(MduClsTSub::NextCode(empty, lost), 0);

    // A value the table refuses leaves no half-made record behind.
    db.execute("CREATE TRIGGER refuse BEFORE UPDATE OF フィールド9 ON KEN_ALL WHEN NEW.フィールド9 = 'x' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ClsTPost refused;
    refused.Clear();
    refused.COLDATA("フィールド9", "x");
    // The trigger fires on updates only, so this insert fails in its second step: InsertRec first
    // stores a record under the new code and then fills it by an update. The record from the first
    // step must be removed again, or code 2 would remain as an empty row.
    EXPECT_FALSE(refused.InsertRec(db));
    EXPECT_EQ(postCodes(db), std::vector<long>{1});
}

TEST(RowStatements, DeleteRemovesTheRecordOfTheCode) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_03.mdb"));
    ClsTPost a, b;
    a.Clear();
    b.Clear();
    ASSERT_TRUE(a.InsertRec(db));
    ASSERT_TRUE(b.InsertRec(db));
    // The code that InsertRec wrote into the object, here 1, selects the record; the cleared
    // values play no part.
    ASSERT_TRUE(a.DeleteRec(db));
    EXPECT_EQ(postCodes(db), std::vector<long>{2});
}

TEST(RowStatements, RecordTransfersUseTheTransferRule) {
    testing_support::TempDir dir;
    auto db = postalDatabase(dir.file("yuu_04.mdb"));
    db.execute("INSERT INTO KEN_ALL (F_CODE, フィールド1, フィールド3) VALUES (5, NULL, NULL)");
    ClsTPost row;
    std::vector<std::string> changed;
    row.ChangeData = [&](const std::string& n) { changed.push_back(n); };
    auto rs = db.openRecordset("SELECT * FROM KEN_ALL");
    ASSERT_TRUE(row.RsToObj(rs));
    // Loading a record is not an edit, so no change event may be raised.
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(row.COLDATA("F_CODE").toDouble(), 5);
    EXPECT_EQ(row.COLDATA("フィールド1").toDouble(), 0);  // Null number: 0
    EXPECT_EQ(row.COLDATA("フィールド3"), Variant(""));   // Null text: ""

    auto t = db.openTable("KEN_ALL", "IDX1");
    // AddNew has to come before ObjToRs, which only fills the fields of the open record; Update
    // then stores it.
    t.AddNew();
    row.COLDATA("F_CODE", 6);
    row.COLDATA("フィールド1", "40,133");
    row.COLDATA("フィールド8", "博多区");
    // The transfer converts by column type: the text "40,133" reaches the Long column as 40133.
    ASSERT_TRUE(row.ObjToRs(t));
    t.Update();
    auto check = db.openRecordset("SELECT フィールド1, フィールド8 FROM KEN_ALL WHERE F_CODE = 6");
    ASSERT_FALSE(check.Eof());
    EXPECT_EQ(check["フィールド1"].toLong(), 40133);
    EXPECT_EQ(check["フィールド8"].toText(), "博多区");
}
