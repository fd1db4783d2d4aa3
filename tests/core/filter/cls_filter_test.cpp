// The filter object: descriptors, addressing, and the SQL pieces it builds (text and bound values).
#include <gtest/gtest.h>

#include "core/filter/cls_filter.h"

using core::ClsFilter;
using core::SqlParam;
using core::SqlPiece;

namespace {

// ColName with index 0 appends a descriptor, so the calls after each one address it as 1, 2 and
// then 3. No Match is set here, so a test has to set a mode before any builder returns a piece.
ClsFilter postalFilter() {
    ClsFilter f;
    f.StartObject(false);
    f.Clear();
    f.ColName(0, "F_KEN_NAME");
    f.ColType(1, "String");
    f.ColTitle(1, "都道府県");
    f.ColName(0, "郵便番号");
    f.ColType(2, "Long");
    // Coded with a field length of 7 makes GetSQLCaseString treat this Long column as zero-padded
    // text: "123" is bound as "0000123".
    f.Coded(2, true);
    f.FieldLength(2, 7);
    f.ColTitle(2, "郵便番号(-無しで)");
    f.ColName(0, "所在");
    f.ColType(3, "String");
    f.ColTitle(3, "所在");
    return f;
}

// Uses EXPECT because a gtest ASSERT needs a function returning void. A wrong kind is reported and
// the value is still read.
std::string text(const SqlParam& p) {
    EXPECT_TRUE(p.isText());
    return p.text();
}
// The kind is checked before the value, so a number bound as text fails even if its digits are
// right.
double number(const SqlParam& p) {
    EXPECT_EQ(p.kind(), dao::Variant::Kind::Double);
    return p.toDouble();
}

}  // namespace

TEST(ClsFilter, DescriptorsAddressedByIndexNameAndTitle) {
    ClsFilter f = postalFilter();
    EXPECT_EQ(f.ItemCount(), 3);
    EXPECT_EQ(f.ColIndex("郵便番号"), 2);
    // A leading "[" with no closing bracket looks the text up among titles instead of names. The
    // next line proves it, since descriptor 2 has a title that differs from its name.
    EXPECT_EQ(f.ColIndex("[所在"), 3);
    EXPECT_EQ(f.ColIndex("[郵便番号(-無しで)"), 2);
    EXPECT_EQ(f.ColIndex("f_ken_name"), 4);  // exact, case-sensitive: ItemCount + 1
    EXPECT_EQ(f.ColIndex("nothing"), 4);
    // An unknown name resolves to one past the last descriptor. Title reads and Match report that
    // as a range error, while the value and Enable writers drop the call.
    EXPECT_THROW(f.ColTitle("nothing"), core::FilterRangeError);
    EXPECT_THROW(f.Match("nothing", "x"), core::FilterRangeError);
    EXPECT_NO_THROW(f.COLDATA("nothing", 1, "x"));   // the writers that ignore errors
    EXPECT_NO_THROW(f.COLDATA(1, 4, "x"));
    EXPECT_NO_THROW(f.Enable("nothing", 1, false));
    EXPECT_THROW(f.COLDATA(1, 4), core::FilterRangeError);
    // The type decides how many values a descriptor holds: three alternatives for String, two for
    // Long, which serve as the ends of a range.
    EXPECT_EQ(f.ValueCount(1), 3);
    EXPECT_EQ(f.ValueCount(2), 2);
}

TEST(ClsFilter, NewAndSkippedDescriptorsDefaults) {
    ClsFilter f;
    // Writing name 3 into an empty filter grows it to three descriptors, and 1 and 2 exist only as
    // fillers.
    f.ColName(3, "C");
    ASSERT_EQ(f.ItemCount(), 3);
    // the one written gets the defaults, the skipped ones zero values
    EXPECT_TRUE(f.EqualOrFromTo(3));
    EXPECT_TRUE(f.WildCard(3));
    EXPECT_TRUE(f.Comma(3));
    EXPECT_TRUE(f.MatchSelectEnable(3));
    EXPECT_FALSE(f.EqualOrFromTo(1));
    EXPECT_FALSE(f.WildCard(2));
    EXPECT_FALSE(f.Comma(2));
    EXPECT_EQ(f.ColName(1), "");
    // Naming a descriptor gives it no values. ColType allots them, so it has to come before the
    // first COLDATA write.
    EXPECT_EQ(f.ValueCount(3), 0);
    EXPECT_THROW(f.ColName(-1, "x"), core::FilterRangeError);
}

// Retyping keeps the values that still fit and sets the per-value flags back to True, so Enable
// and ComboEdit settings must be made after the last ColType call.
TEST(ClsFilter, ColTypeResizesValuesAndResetsFlags) {
    ClsFilter f;
    f.ColName(0, "D");
    f.ColType(1, "String");
    f.COLDATA(1, 1, "a");
    f.COLDATA(1, 2, "b");
    f.COLDATA(1, 3, "c");
    f.Enable(1, 2, false);
    f.ComboEdit(1, 1, false);
    f.ColType(1, "Date");
    // Going from String to Date shrinks three values to two: "a" and "b" survive and "c" is gone.
    EXPECT_EQ(f.ValueCount(1), 2);
    EXPECT_EQ(f.COLDATA(1, 1), "a");
    EXPECT_EQ(f.COLDATA(1, 2), "b");
    EXPECT_THROW(f.COLDATA(1, 3), core::FilterRangeError);
    EXPECT_TRUE(f.Enable(1, 2));
    EXPECT_TRUE(f.ComboEdit(1, 1));
    EXPECT_FALSE(f.Enable(1, 3));  // beyond n reads False
    f.ColType(1, "Boolean");
    EXPECT_EQ(f.ValueCount(1), 1);
    f.ColType(1, "Currency");
    EXPECT_EQ(f.ValueCount(1), 2);
}

TEST(ClsFilter, ChoicesGrowAndJoinWithTabs) {
    ClsFilter f;
    f.ColName(0, "フィールド8");
    EXPECT_EQ(f.SpdCboData(1), "");
    // Writing choice 3 first grows the list to three, and choice 2 stays empty because nothing
    // fills it.
    f.CboData(1, 3, "港区");
    f.CboData(1, 1, "千代田区");
    EXPECT_EQ(f.CboCount(1), 3);
    EXPECT_EQ(f.CboData(1, 2), "");
    // Reading a choice past the end gives an empty string, unlike COLDATA, which throws there.
    EXPECT_EQ(f.CboData(1, 9), "");
    // The empty second choice keeps its place in the joined text, hence the two tabs in a row.
    EXPECT_EQ(f.SpdCboData(1), "千代田区\t\t港区");
    EXPECT_NO_THROW(f.CboData("nothing", 1, "x"));
}

// Values alone never produce a condition here: the fixture leaves the mode empty, and each builder
// returns an empty piece whatever has been typed.
TEST(ClsFilter, EmptyMatchBuildsNoPiece) {
    ClsFilter f = postalFilter();
    f.COLDATA(3, 1, "abc");
    f.COLDATA(2, 1, "123");
    EXPECT_TRUE(f.GetSQLCaseString(3).empty());
    EXPECT_TRUE(f.GetSQLCaseString(2).empty());
    EXPECT_TRUE(f.GetSQLCaseStringPattern01(3, {"abc"}, false).empty());
    f.ColName(0, "日付");
    f.ColType(4, "Date");
    f.COLDATA(4, 1, "2020/01/01");
    EXPECT_TRUE(f.GetSQLCaseDate(4).empty());
    f.ColName(0, "面積");
    f.ColType(5, "Double");
    f.COLDATA(5, 1, "10");
    EXPECT_TRUE(f.GetSQLCaseNumber(5).empty());
    EXPECT_EQ(f.COLDATA(2, 1), "123");  // nothing normalised when no piece is built
}

TEST(ClsFilter, TextAlternativesBindEveryValue) {
    ClsFilter f = postalFilter();
    f.StartObject(true);
    f.Match("所在", core::kMatchYes);
    f.COLDATA("所在", 1, "abc");
    // An empty alternative is skipped, not bound as "**", which would match any text. Three values
    // therefore give two markers and two parameters.
    f.COLDATA("所在", 2, "");
    f.COLDATA("所在", 3, "x'y");
    SqlPiece p = f.GetSQLCaseString("所在");
    // The piece starts with " AND ", so it can only follow a condition that is already there.
    EXPECT_EQ(p.text, " AND ( (VBLIKE(所在, ?))  OR  (VBLIKE(所在, ?)) )");
    ASSERT_EQ(p.params.size(), 2u);
    EXPECT_EQ(text(p.params[0]), "*abc*");
    EXPECT_EQ(text(p.params[1]), "*x'y*");  // bound: no doubling needed
    EXPECT_EQ(p.text.find('\''), std::string::npos);

    f.StartObject(false);  // the style changes nothing: the pattern is the database layer's Like
    p = f.GetSQLCaseString("所在");
    EXPECT_EQ(text(p.params[0]), "*abc*");

    f.Match("所在", core::kMatchNo);
    p = f.GetSQLCaseString("所在");
    // rfind with position 0 tests only the start of the text, so this is a prefix check.
    EXPECT_EQ(p.text.rfind(" AND NOT (", 0), 0u);

    // Without the wildcard flag the comparison is plain equality, and values are bound as typed,
    // with no asterisks or brackets.
    f.WildCard("所在", false);
    // A mode that is neither empty nor kMatchYes gives the negated form, so a misspelt mode would
    // invert the condition.
    f.Match("所在", "anything else");
    p = f.GetSQLCaseString("所在");
    EXPECT_EQ(p.text, " AND NOT ( (所在 = ?)  OR  (所在 = ?) )");
    EXPECT_EQ(text(p.params[1]), "x'y");

    // With all three alternatives empty the condition becomes a test for the empty string, written
    // as a literal, so there is no parameter.
    f.COLDATA("所在", 1, "");
    f.COLDATA("所在", 3, "");
    p = f.GetSQLCaseString("所在");
    EXPECT_EQ(p.text, " AND NOT ( (所在 = '') )");
    EXPECT_TRUE(p.params.empty());
}

// Typed "[", "*", "?" and "#" are each wrapped in brackets, then the outer asterisks are added.
// "a*b?c#d" becomes "a[*]b[?]c[#]d" and then "*a[*]b[?]c[#]d*". "%", "_" and "]" stay as they are.
TEST(ClsFilter, LikeSpecialsBracketedInThePattern) {
    ClsFilter f = postalFilter();
    f.Match(3, core::kMatchYes);
    struct Case { const char* in; const char* pattern; };
    const Case cases[] = {
        {"50%_[x]", "*50%_[[]x]*"},
        {"a*b?c#d", "*a[*]b[?]c[#]d*"},
        {"東京*都", "*東京[*]都*"},
        {"' OR 1=1 --", "*' OR 1=1 --*"},
    };
    for (const Case& c : cases) {
        f.COLDATA(3, 1, c.in);
        SqlPiece p = f.GetSQLCaseString(3);
        EXPECT_EQ(p.text, " AND ( (VBLIKE(所在, ?)) )") << c.in;
        ASSERT_EQ(p.params.size(), 1u);
        EXPECT_EQ(text(p.params[0]), c.pattern);
    }
}

TEST(ClsFilter, CodedFieldPadsAndRanges) {
    ClsFilter f = postalFilter();
    f.Match(2, core::kMatchYes);
    // The value is trimmed, padded to seven digits and written back to the descriptor, so building
    // a piece changes what COLDATA returns afterwards.
    f.COLDATA(2, 1, " 123 ");
    SqlPiece p = f.GetSQLCaseString("郵便番号");
    EXPECT_EQ(p.text, " AND (     (郵便番号 >= ?) )");
    ASSERT_EQ(p.params.size(), 1u);
    EXPECT_EQ(text(p.params[0]), "0000123");
    EXPECT_EQ(f.COLDATA(2, 1), "0000123");

    // EqualOrFromTo matters only while the second value is empty: True gives an open range, False
    // gives equality. The next step fills the second value and gets a range although the flag is
    // still False.
    f.EqualOrFromTo(2, false);
    EXPECT_EQ(f.GetSQLCaseString(2).text, " AND (     (郵便番号 = ?) )");

    f.COLDATA(2, 2, "１２４");  // full-width digits from the input method
    p = f.GetSQLCaseString(2);
    EXPECT_EQ(p.text, " AND (     (郵便番号 >= ?)  AND (郵便番号 <= ?) )");
    EXPECT_EQ(text(p.params[1]), "0000124");

    // A filled second value is enough for a range, and the empty first value is then bound as an
    // empty lower bound.
    f.COLDATA(2, 1, "");
    f.COLDATA(2, 2, "12'3");  // not numeric: kept as typed, still bound
    p = f.GetSQLCaseString(2);
    EXPECT_EQ(text(p.params[0]), "");
    EXPECT_EQ(text(p.params[1]), "12'3");

    f.COLDATA(2, 2, "");
    EXPECT_EQ(f.GetSQLCaseString(2).text, " AND (     (郵便番号 = '' ) )");

    f.COLDATA(2, 1, "12345678");  // not shorter than the length: unchanged
    EXPECT_EQ(text(f.GetSQLCaseString(2).params[0]), "12345678");
    // A fraction is rounded before padding: "12.6" becomes 13 and then "0000013".
    f.COLDATA(2, 1, "12.6");
    EXPECT_EQ(text(f.GetSQLCaseString(2).params[0]), "0000013");
}

// Dates are bound as eight digits without slashes. In that form text order is also date order, so
// >= and <= work on a text column.
TEST(ClsFilter, DateRanges) {
    ClsFilter f;
    f.ColName(0, "取引時点");
    f.ColType(1, "Date");
    f.Match(1, core::kMatchYes);
    f.COLDATA(1, 1, "2019/04/01");
    f.COLDATA(1, 2, "2020/03/31");
    SqlPiece p = f.GetSQLCaseDate(1);
    EXPECT_EQ(p.text, " AND (     (取引時点 >= ?)  AND (取引時点 <= ?) )");
    EXPECT_EQ(text(p.params[0]), "20190401");
    EXPECT_EQ(text(p.params[1]), "20200331");
    EXPECT_EQ(f.COLDATA(1, 1), "2019/04/01");  // not written back

    f.COLDATA(1, 2, "");
    p = f.GetSQLCaseDate(1);
    EXPECT_EQ(p.text, " AND (     (取引時点 >= ?) )");
    f.EqualOrFromTo(1, false);
    EXPECT_EQ(f.GetSQLCaseDate(1).text, " AND (     (取引時点 = ?) )");
    f.COLDATA(1, 1, "");
    EXPECT_EQ(f.GetSQLCaseDate(1).text, " AND (     (取引時点 = '' ) )");
}

TEST(ClsFilter, NumberRangesWriteBackNumbers) {
    ClsFilter f;
    f.ColName(0, "価格");
    f.ColType(1, "Currency");
    f.Match(1, core::kMatchNo);
    // The grouping comma is accepted, and the value is bound as the Double 1000.
    f.COLDATA(1, 1, "1,000");
    SqlPiece p = f.GetSQLCaseNumber(1);
    EXPECT_EQ(p.text, " AND NOT (     (価格 >= ?) )");
    EXPECT_EQ(number(p.params[0]), 1000);
    EXPECT_EQ(f.COLDATA(1, 1), "1000");
    // The empty second value is written back as "0", and zero counts as no upper bound, so the
    // piece above has only the >= part.
    EXPECT_EQ(f.COLDATA(1, 2), "0");

    f.COLDATA(1, 2, "2500.5");
    p = f.GetSQLCaseNumber(1);
    EXPECT_EQ(p.text, " AND NOT (     (価格 >= ?)  AND (価格 <= ?) )");
    EXPECT_EQ(number(p.params[1]), 2500.5);

    f.COLDATA(1, 1, "");
    f.COLDATA(1, 2, "");
    EXPECT_EQ(f.GetSQLCaseNumber(1).text, " AND NOT (     (価格 = 0 ) )");

    // Text that is not a number raises an error instead of being bound as typed, unlike the coded
    // text fields.
    f.COLDATA(1, 1, "1 OR 1=1");
    EXPECT_THROW(f.GetSQLCaseNumber(1), core::FilterTypeError);
}

// The alternatives come from the argument, while column name, mode and wildcard flag come from the
// descriptor. With the last argument true, values are bound as Doubles and compared with "=".
TEST(ClsFilter, Pattern01UsesCallerValues) {
    ClsFilter f = postalFilter();
    f.Match(3, core::kMatchYes);
    SqlPiece p = f.GetSQLCaseStringPattern01("所在", {"", "a", "b"}, false);
    EXPECT_EQ(p.text, " AND ( (VBLIKE(所在, ?))  OR  (VBLIKE(所在, ?)) )");
    EXPECT_EQ(text(p.params[0]), "*a*");
    p = f.GetSQLCaseStringPattern01("所在", {"12", "3.5"}, true);
    EXPECT_EQ(p.text, " AND ( (所在 = ?)  OR  (所在 = ?) )");
    EXPECT_EQ(number(p.params[1]), 3.5);
    // An empty list acts like a list of empty values and tests for the empty string.
    EXPECT_EQ(f.GetSQLCaseStringPattern01("所在", {}, false).text, " AND ( (所在 = '') )");
    EXPECT_THROW(f.GetSQLCaseStringPattern01("所在", {"1); DROP TABLE t; --"}, true), core::FilterTypeError);
}

// Appending joins the texts and the parameter lists in the same order. Markers are matched by
// position, so parameters 0 and 1 are the code range and 2 is the place pattern.
TEST(ClsFilter, PiecesCombineInOrder) {
    ClsFilter f = postalFilter();
    f.Match(2, core::kMatchYes);
    f.COLDATA(2, 1, "1000000");
    f.COLDATA(2, 2, "1999999");
    f.Match(3, core::kMatchYes);
    f.COLDATA(3, 1, "港");
    SqlPiece where{"(1 = 1)", {}};
    where += f.GetSQLCaseString(2);
    where += f.GetSQLCaseString(1);  // no mode: nothing
    where += f.GetSQLCaseString(3);
    EXPECT_EQ(where.text, "(1 = 1) AND (     (郵便番号 >= ?)  AND (郵便番号 <= ?) ) AND ( (VBLIKE(所在, ?)) )");
    ASSERT_EQ(where.params.size(), 3u);
    EXPECT_EQ(text(where.params[2]), "*港*");
}

// A small table-format row: 所在 (text) and 郵便番号 (number), in that order.
#include "core/common/table_format.h"

namespace {
// The columns stand in a different order from the descriptors of postalFilter, so copying by name
// and copying by position give different results.
class PlaceRow : public core::TableFormatRow {
public:
    PlaceRow()
        : TableFormatRow("T", {core::TextColumn("所在", "所在", 20), core::NumberColumn("郵便番号", "郵便番号")}) {}
};
}  // namespace

TEST(ClsFilter, CopiesTableFormatValuesIntoFirstConditionValues) {
    PlaceRow row;
    row.COLDATA("所在", "天神");
    row.COLDATA("郵便番号", 8100001);

    // By name: each column lands in the descriptor of the same ColName; others are untouched.
    ClsFilter byName = postalFilter();
    // The row has no such column, so this value must survive the copy.
    byName.COLDATA("F_KEN_NAME", 1, "福岡県");
    byName.CopyDataETC(row);
    EXPECT_EQ(byName.COLDATA("所在", 1), "天神");
    EXPECT_EQ(byName.COLDATA("郵便番号", 1), "8100001");
    EXPECT_EQ(byName.COLDATA("F_KEN_NAME", 1), "福岡県");
    EXPECT_EQ(byName.COLDATA("所在", 2), "");

    // By position: descriptor i takes column i; descriptors beyond the row's columns are skipped.
    ClsFilter byPosition = postalFilter();
    byPosition.CopyData(row);
    // Names are not compared here: the descriptor named F_KEN_NAME receives the place text because
    // both come first.
    EXPECT_EQ(byPosition.COLDATA(1, 1), "天神");
    EXPECT_EQ(byPosition.COLDATA(2, 1), "8100001");
    EXPECT_EQ(byPosition.COLDATA(3, 1), "");

    ClsFilter empty;
    empty.CopyData(row);  // nothing to copy into: no error
    EXPECT_EQ(empty.ItemCount(), 0);
}
