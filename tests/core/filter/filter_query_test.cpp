// The filter's pieces run against a small database built through the database layer: each
// condition selects exactly the rows its rules say, and no typed value changes the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/filter/cls_filter.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/temp_dir.h"

using core::ClsFilter;
using core::SqlPiece;

namespace {

// place is a Variant so that one row can hold Null. The code and date are plain strings, empty
// where a row has none.
struct Row {
    int id;
    dao::Variant place;  // 所在
    const char* code;    // 郵便番号
    const char* date;    // 取引時点 (yyyymmdd)
    double price;        // 価格 (Currency)
    double area;         // 面積
};

// Rows 4 to 13 come in pairs that differ where a wildcard could hide the difference: an unescaped
// "A_B" or "a*b" would also find row 5 or 7. Rows 15 and 16 separate Null from the empty string.
// From row 6 on, codes and dates are empty, and only row 4 has price 0.
const Row kRows[] = {
    {1, "東京都港区芝公園", "1050011", "20190401", 1000, 12.5},
    {2, "東京都千代田区", "1000001", "20200331", 2500.5, 30},
    {3, "大阪府50%引き", "5300001", "20200401", 99999, 45},
    {4, "A_B町", "0000123", "20180101", 0, 0},
    {5, "AxB町", "0000124", "", 10, 1},
    {6, "a*b村", "", "", 20, 2},
    {7, "aXb村", "", "", 30, 3},
    {8, "是?番地", "", "", 40, 4},
    {9, "是非番地", "", "", 50, 5},
    {10, "#1ビル", "", "", 60, 6},
    {11, "21ビル", "", "", 70, 7},
    {12, "[注]区域", "", "", 80, 8},
    {13, "注区域", "", "", 90, 9},
    {14, "O'Brien通り", "", "", 100, 10},
    {15, dao::Null, "", "", 110, 11},
    {16, "", "", "", 120, 12},
};

// gtest builds a new fixture object for each test, so every test starts with its own database, the
// same sixteen rows and a filter without modes or values.
class FilterQuery : public ::testing::Test {
protected:
    void SetUp() override {
        db = dao::Database::create(dir.file("MST_POST.MDB"));
        db.createTable({"郵便",
                        {dao::FieldDef::of("ID", dao::DataType::Long), dao::FieldDef::text("所在", 50),
                         dao::FieldDef::text("郵便番号", 7), dao::FieldDef::text("取引時点", 8),
                         dao::FieldDef::of("価格", dao::DataType::Currency),
                         dao::FieldDef::of("面積", dao::DataType::Double)},
                        {{"IDX1", {"ID"}, true, true}}});
        for (const Row& r : kRows)
            db.execute("INSERT INTO 郵便 (ID, 所在, 郵便番号, 取引時点, 価格, 面積) VALUES (?, ?, ?, ?, ?, ?)",
                       {r.id, r.place, r.code, r.date, dao::Variant::currency(r.price), r.area});

        // Each descriptor is appended with index 0 and then addressed by name, so ColName has to
        // come first. The code column is a String here, and Coded with length 7 still applies the
        // padding.
        f.StartObject(false);
        f.ColName(0, "所在");
        f.ColType("所在", "String");
        f.ColName(0, "郵便番号");
        f.ColType("郵便番号", "String");
        f.Coded("郵便番号", true);
        f.FieldLength("郵便番号", 7);
        f.ColName(0, "取引時点");
        f.ColType("取引時点", "Date");
        f.ColName(0, "価格");
        f.ColType("価格", "Currency");
        f.ColName(0, "面積");
        f.ColType("面積", "Double");
    }

    // The ids the piece selects behind a first condition, as a list screen appends it.
    std::set<int> select(const SqlPiece& piece) {
        // Counting markers works because typed values are never placed in the text. A "?" from a
        // value that leaked into the SQL would make the counts differ.
        const size_t marks = static_cast<size_t>(std::count(piece.text.begin(), piece.text.end(), '?'));
        EXPECT_EQ(marks, piece.params.size()) << piece.text;
        // The constant first condition gives the leading " AND " something to attach to, and an
        // empty piece then selects every row.
        auto rs = db.openRecordset("SELECT ID FROM 郵便 WHERE (1 = 1)" + piece.text + " ORDER BY ID", piece.params);
        std::set<int> ids;
        for (; !rs.Eof(); rs.MoveNext()) ids.insert(rs["ID"].toInt());
        return ids;
    }

    std::set<int> all() {
        std::set<int> ids;
        for (const Row& r : kRows) ids.insert(r.id);
        return ids;
    }

    // Members are destroyed in reverse order, so db goes before the directory object that holds
    // its file.
    testing_support::TempDir dir;
    dao::Database db;
    ClsFilter f;
};

}  // namespace

// Every value typed into a text condition matches itself, wherever a Like or an SQL string would
// have read it as something else.
TEST_F(FilterQuery, TypedTextMatchesItselfLiterally) {
    struct Case {
        const char* value;
        std::set<int> ids;
    };
    // Each value must find only rows that contain it literally. "?" finds row 8 and not the whole
    // table, and "#1" finds "#1ビル" but not "21ビル", which "#" as a digit wildcard would also
    // accept.
    const Case cases[] = {
        {"港区", {1}},
        {"東京都", {1, 2}},
        {"50%", {3}},
        {"%", {3}},
        {"_", {4}},
        {"A_B", {4}},
        {"*", {6}},
        {"a*b", {6}},
        {"?", {8}},
        {"是?", {8}},
        {"#", {10}},
        {"#1", {10}},
        {"[", {12}},
        {"[注]", {12}},
        {"]", {12}},
        {"'", {14}},
        {"O'Brien", {14}},
        {"' OR '1'='1", {}},
        {"') OR ('1'='1", {}},
        {"x'); DROP TABLE 郵便; --", {}},
        {"ab", {}},
    };
    // StartObject switches the style, and both styles have to give the same text and the same
    // rows.
    for (bool ado : {false, true}) {
        f.StartObject(ado);
        for (const Case& c : cases) {
            f.COLDATA("所在", 1, c.value);
            f.Match("所在", core::kMatchYes);
            SqlPiece p = f.GetSQLCaseString("所在");
            EXPECT_EQ(p.text, " AND ( (VBLIKE(所在, ?)) )") << c.value;
            EXPECT_EQ(select(p), c.ids) << c.value << (ado ? " (ADO)" : " (DAO)");
        }
    }
    // One of the values above contains a DROP TABLE statement, so the table and its row count are
    // checked once all of them have been run.
    EXPECT_TRUE(db.hasTable("郵便"));
    EXPECT_EQ(select({}).size(), std::size(kRows));
}

TEST_F(FilterQuery, AlternativesNegationAndEquality) {
    f.Match("所在", core::kMatchYes);
    f.COLDATA("所在", 1, "港区");
    // The empty second alternative must be skipped, as a pattern made from it would match every
    // place that is not Null.
    f.COLDATA("所在", 2, "");
    f.COLDATA("所在", 3, "千代田");
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), (std::set<int>{1, 2}));

    // Not matching: every row with a value that holds neither (a Null place is no match either way).
    f.Match("所在", core::kMatchNo);
    std::set<int> expected = all();
    // Rows 1 and 2 contain a searched word. Row 15 drops out because NOT applied to a Null
    // comparison is still not true in SQL.
    for (int id : {1, 2, 15}) expected.erase(id);
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), expected);

    // No values: the rows whose place is empty.
    f.Match("所在", core::kMatchYes);
    for (int k = 1; k <= 3; ++k) f.COLDATA("所在", k, "");
    // Only row 16 qualifies, as Null in row 15 is not equal to an empty string.
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), (std::set<int>{16}));

    // Equality instead of containment: wildcard characters are plain characters there too.
    f.WildCard("所在", false);
    f.COLDATA("所在", 1, "a*b村");
    f.COLDATA("所在", 2, "A_B町");
    f.COLDATA("所在", 3, "O'Brien通り");
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), (std::set<int>{4, 6, 14}));
    // No place is exactly "a%", so the result is empty. Read as a pattern, it could have matched
    // the places of rows 6 and 7, which begin with "a".
    f.COLDATA("所在", 1, "a%");
    f.COLDATA("所在", 2, "");
    f.COLDATA("所在", 3, "");
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), (std::set<int>{}));
}

TEST_F(FilterQuery, EmptyModeSelectsNothingExtra) {
    f.COLDATA("所在", 1, "港区");
    // With no mode the typed value has no effect, and even the row with the Null place is
    // returned.
    EXPECT_EQ(select(f.GetSQLCaseString("所在")), all());
    // The caller-supplied alternatives with no mode no longer turn the selection upside down.
    EXPECT_EQ(select(f.GetSQLCaseStringPattern01("所在", {"港区"}, false)), all());
    f.Match("所在", core::kMatchYes);
    EXPECT_EQ(select(f.GetSQLCaseStringPattern01("所在", {"港区", "大阪"}, false)), (std::set<int>{1, 3}));
    f.Match("面積", core::kMatchYes);
    // The empty entry is skipped and the full-width "３０" is read as 30, so the areas 12.5 and 30
    // select rows 1 and 2.
    EXPECT_EQ(select(f.GetSQLCaseStringPattern01("面積", {"12.5", "", "３０"}, true)), (std::set<int>{1, 2}));
    EXPECT_THROW(f.GetSQLCaseStringPattern01("面積", {"1 OR 1=1"}, true), core::FilterTypeError);
}

TEST_F(FilterQuery, CodedRangesAfterPadding) {
    f.Match("郵便番号", core::kMatchYes);
    f.COLDATA("郵便番号", 1, "123");
    // Equality is needed to isolate row 4, because its padded code is the lowest one in the table
    // and an open range would take in all five codes.
    f.EqualOrFromTo("郵便番号", false);
    EXPECT_EQ(select(f.GetSQLCaseString("郵便番号")), (std::set<int>{4}));
    EXPECT_EQ(f.COLDATA("郵便番号", 1), "0000123");

    f.EqualOrFromTo("郵便番号", true);
    // The stored value is already "0000123" from the previous build. The open range includes that
    // bound, and rows 6 to 16 stay out because their empty codes sort below it.
    EXPECT_EQ(select(f.GetSQLCaseString("郵便番号")), (std::set<int>{1, 2, 3, 4, 5}));

    f.COLDATA("郵便番号", 1, "1000000");
    f.COLDATA("郵便番号", 2, "1999999");
    EXPECT_EQ(select(f.GetSQLCaseString("郵便番号")), (std::set<int>{1, 2}));

    // Clearing both ends turns the range into a test for the empty string, which selects the
    // eleven rows without a code.
    f.COLDATA("郵便番号", 1, "");
    f.COLDATA("郵便番号", 2, "");
    std::set<int> empty = all();
    for (int id : {1, 2, 3, 4, 5}) empty.erase(id);
    EXPECT_EQ(select(f.GetSQLCaseString("郵便番号")), empty);

    // A code that is not a number is compared as typed, still as a value.
    f.COLDATA("郵便番号", 1, "' OR ''='");
    // The first value is the lower bound of an open range. The apostrophe sorts before the digits,
    // so all five real codes lie above it and the empty codes below.
    EXPECT_EQ(select(f.GetSQLCaseString("郵便番号")), (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(FilterQuery, DateAndNumberRanges) {
    f.Match("取引時点", core::kMatchYes);
    f.COLDATA("取引時点", 1, "2019/04/01");
    f.COLDATA("取引時点", 2, "2020/03/31");
    // Both ends are inclusive: rows 1 and 2 carry exactly the two bound dates. Without the upper
    // bound, row 3 with 20200401 joins them.
    EXPECT_EQ(select(f.GetSQLCaseDate("取引時点")), (std::set<int>{1, 2}));
    f.COLDATA("取引時点", 2, "");
    EXPECT_EQ(select(f.GetSQLCaseDate("取引時点")), (std::set<int>{1, 2, 3}));
    f.Match("取引時点", core::kMatchNo);
    // The negated open range leaves dates before 20190401, such as 20180101 in row 4. Only that
    // row is checked, not the ones with empty dates.
    EXPECT_EQ(select(f.GetSQLCaseDate("取引時点")).count(4), 1u);

    f.Match("価格", core::kMatchYes);
    f.COLDATA("価格", 1, "1,000");
    EXPECT_EQ(select(f.GetSQLCaseNumber("価格")), (std::set<int>{1, 2, 3}));
    f.COLDATA("価格", 2, "2500.5");
    // 2500.5 is the exact price of row 2, so this shows the upper bound is inclusive and keeps its
    // fraction.
    EXPECT_EQ(select(f.GetSQLCaseNumber("価格")), (std::set<int>{1, 2}));
    f.COLDATA("価格", 1, "");
    f.COLDATA("価格", 2, "");
    // For numbers, two empty values mean equal to zero, which only the price of row 4 is.
    EXPECT_EQ(select(f.GetSQLCaseNumber("価格")), (std::set<int>{4}));
    f.COLDATA("価格", 1, "0 OR 1=1");
    EXPECT_THROW(f.GetSQLCaseNumber("価格"), core::FilterTypeError);

    f.Match("面積", core::kMatchYes);
    f.EqualOrFromTo("面積", false);
    f.COLDATA("面積", 1, "12.5");
    f.COLDATA("面積", 2, "");
    EXPECT_EQ(select(f.GetSQLCaseNumber("面積")), (std::set<int>{1}));
}

// The place condition alone gives rows 1 and 2, and a price of at least 2000 gives 2 and 3, so
// only row 2 meets both. The date piece is empty and adds neither text nor parameters.
TEST_F(FilterQuery, PiecesCombineIntoOneQuery) {
    f.Match("所在", core::kMatchYes);
    f.COLDATA("所在", 1, "東京");
    f.Match("価格", core::kMatchYes);
    f.COLDATA("価格", 1, "2000");
    SqlPiece where = f.GetSQLCaseString("所在");
    where += f.GetSQLCaseNumber("価格");
    where += f.GetSQLCaseDate("取引時点");  // no mode: nothing
    EXPECT_EQ(select(where), (std::set<int>{2}));
}
