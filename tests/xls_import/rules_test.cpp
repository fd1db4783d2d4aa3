// The conversion rules R3-R11, the store routines and the master lookups.
#include "import_fixture.h"

#include "core/common/kelmar_era.h"
#include "masters/codes/code_databases.h"
#include "masters/general_masters.h"
#include "platform/text/cp932.h"
#include "store/page_databases.h"

using namespace xls_test;
using namespace xls_import;

// These rules are plain functions, so the test needs no fixture or database. Each line fixes one
// input and its result, and neighbouring lines often differ in a single character.
TEST(ImportRules, NumbersAndPatterns) {
    // R3 stops at a thousands separator; a pattern reads it (R4) and rounds half away from zero.
    EXPECT_EQ(R3("1,234"), 1);
    EXPECT_EQ(R4n("1,234", "####"), 1234);
    EXPECT_EQ(R4n("1,234.5", "####"), 1235);
    // Rounding half to even would give -2 here; half away from zero gives -3.
    EXPECT_EQ(R4n("-2.5", "###0"), -3);
    // R3 skips blanks inside the digits, so two groups join into one number.
    EXPECT_EQ(R3(" 12 3"), 123);
    EXPECT_EQ(R3("5%"), 5);
    // R3 reads from the start of the text. A leading character that is no digit ends the reading
    // at once and gives 0, even though 250 follows.
    EXPECT_EQ(R3("約250"), 0);
    EXPECT_EQ(R3(""), 0);
    EXPECT_EQ(R4("", "###0"), "");
    // A zero under a pattern becomes empty text, the same result as an empty input, so R4 cannot
    // tell the two apart.
    EXPECT_EQ(R4("0", "###0"), "");
    EXPECT_EQ(R4("abc", "####"), "abc");
    EXPECT_EQ(R4n("95.27", "0.0"), 95.3);
    EXPECT_EQ(R6("元"), "1");
    EXPECT_EQ(R3(R6("")), 0);
    // The expected era is asked for at run time, since a literal would stop matching when the era
    // changes.
    EXPECT_EQ(R7(""), TodayEraName());
    EXPECT_FALSE(TodayEraName().empty());
    EXPECT_EQ(R7("平成"), "平成");
    EXPECT_EQ(R10(" 有 "), 1);
    EXPECT_EQ(R10("無"), 0);
    EXPECT_EQ(KeepDigits("幅6.5m"), "6.5");
    EXPECT_EQ(KeepDigits("なし"), "");
    EXPECT_EQ(slash(" ／ "), "");
    // Unlike R3, cardNumber reads past the thousands separator. On the next line a percent sign is
    // dropped without dividing by 100.
    EXPECT_EQ(cardNumber("12,000"), 12000);
    EXPECT_EQ(cardNumber("0.5%"), 0.5);
    EXPECT_EQ(cardNumber(""), 0);
}

TEST(ImportRules, TwoFieldSplitKeepsWholeCharacters) {
    // 29 one-byte characters and a two-byte one across bytes 30 and 31: the first field takes 29
    // bytes and the second begins with that character.
    const std::string a29(29, 'a');
    const auto split = R8(a29 + "東京");
    EXPECT_EQ(split.first, a29);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(split.second);
    EXPECT_EQ(*split.second, "東京");
    // 20 bytes: whole into the first field, the second not written.
    EXPECT_FALSE(R8("東京都千代田区丸の内").second);
    // 40 bytes of two-byte characters: 30 bytes (15 characters) and the rest.
    const std::string kanji20 = "一二三四五六七八九十一二三四五六七八九十";
    const auto split40 = R8(kanji20);
    // The limit counts Shift-JIS bytes, so the length is measured with sjisLength and not with
    // size().
    EXPECT_EQ(text::sjisLength(split40.first), 30u);
    EXPECT_EQ(*split40.second, "六七八九十");
    // Beyond 60 bytes is dropped.
    const auto split70 = R8(std::string(70, 'x'));
    // Of 70 bytes the first field takes 30, the second takes the next 30, and the last 10 are
    // lost.
    EXPECT_EQ(split70.second->size(), 30u);
}

TEST(ImportRules, BlankSplit) {
    EXPECT_EQ(R9("評価 第一 課").first, "評価");
    // Only the first two words have a target; the third, 課, is dropped.
    EXPECT_EQ(*R9("評価 第一 課").second, "第一");
    EXPECT_FALSE(R9("評価課").second);
    EXPECT_FALSE(R9("評価　第一").second) << "a full-width blank does not split";
}

class StoreRoutinesTest : public ImportTest {};

TEST_F(StoreRoutinesTest, PageRowsAreAddedOnceAndReplaced) {
    SOU_SOUZO::CreatePageDatabase("SO_03", inFile("SO_03.MDB")).close();
    {
        // The inner block ends the lifetime of the database and its tables before the checks below
        // read the file again.
        auto db = dao::Database::open(inFile("SO_03.MDB"));
        auto real = valueTable(db, "実数テーブル");
        auto txt = valueTable(db, "文字テーブル");
        auto grid = valueTable(db, "SS実数テーブル");
        PutPageNumber(real, "住-1", 1, 5, "1,234");
        PutPageNumber(real, "住-1", 1, 5, "77");
        PutPageText(txt, "住-1", 1, 2, "旧");
        PutPageText(txt, "住-1", 1, 2, "新");
        // Grid rows carry two more key numbers, here 16 and 5, which GetPageNumber must be given
        // again to find the row.
        PutPageNumber(grid, "住-1", 2, 1, "3.5", 16, 5);
        EXPECT_EQ(GetPageNumber(real, "住-1", 1, 5), 77);
        // GetPageNumber gives 0 for a row that does not exist, so a caller cannot tell that from a
        // stored 0.
        EXPECT_EQ(GetPageNumber(real, "住-1", 1, 6), 0);
        EXPECT_EQ(GetPageNumber(grid, "住-1", 2, 1, 16, 5), 3.5);
    }
    EXPECT_EQ(field("SO_03.MDB", "SELECT COUNT(*) FROM 実数テーブル").toInt(), 1);
    EXPECT_EQ(text("SO_03.MDB", "住-1", 1, 2), "新");
    EXPECT_EQ(grid("SO_03.MDB", "住-1", 2, 1, 16, 5), 3.5);
}

TEST_F(StoreRoutinesTest, CaseFieldNeedsAKeyAndTakesTextOrNumber) {
    createDatabase("SO_T01.MDB", inFile("SO_T01.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        auto main = db.openTable("主テーブル", "IDX1");
        // With an empty key no row may be added; the count of 1 below would otherwise be 2.
        PutCaseField(main, "", 0, "所在", "どこか");
        PutCaseField(main, "A", 12, "所在", "港区1-2");
        // The field is numeric, so the number at the start of the text is stored and the unit is
        // dropped.
        PutCaseField(main, "A", 12, "土地規模", "250.5㎡");
        // An empty field name is passed over without an error, and the row keeps its other values.
        PutCaseField(main, "A", 12, "", "x");
    }
    EXPECT_EQ(field("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル").toInt(), 1);
    EXPECT_EQ(field("SO_T01.MDB", "SELECT 所在 FROM 主テーブル WHERE 管理名 = 'A'").toText(), "港区1-2");
    EXPECT_EQ(field("SO_T01.MDB", "SELECT 土地規模 FROM 主テーブル WHERE 管理名 = 'A'").toDouble(), 250.5);
}

class LookupTest : public ImportTest {};

TEST_F(LookupTest, MasterHasValueBindsTheText) {
    const std::string path = dir.file("CODE/CODE_052.MDB");
    masters::codes::writeCodeRows(path, {{1, "更地", "", ""}, {2, "建付地", "", ""}, {3, "o'clock 'x'", "", ""}});
    EXPECT_TRUE(MasterHasValue(path, 3, "建付地"));
    EXPECT_FALSE(MasterHasValue(path, 3, "底地"));
    // A quote is part of the text, not of the query.
    EXPECT_TRUE(MasterHasValue(path, 3, "o'clock 'x'"));
    // Pasted into the query text, this value would make the condition true for every row. Bound as
    // a parameter, it is compared as a whole and matches none.
    EXPECT_FALSE(MasterHasValue(path, 3, "x' OR '1'='1"));
    EXPECT_FALSE(MasterHasValue(path, 11, "建付地")) << "an unknown kind";
    EXPECT_FALSE(MasterHasValue(dir.file("CODE/none.MDB"), 3, "建付地"));
}

TEST_F(LookupTest, FindCodeInTextSkipsRowsWithoutTheComparedText) {
    const std::string path = dir.file("CODE/CODE_010.MDB");
    // The first row has no 官報公示 text: an empty text occurs in every text, yet names no road kind.
    masters::codes::writeCodeRows(path, {{1, "国道", "", ""}, {2, "住宅", "", "住宅"}, {3, "住宅地", "", "住宅地"},
                                         {4, "市道", "", "市道"}});
    EXPECT_EQ(FindCodeInText(path, 4, " 市道"), "市道");
    // The text contains the compared texts of rows 2 and 3. Row 2 is returned although row 3
    // matches more characters, so the order of the rows decides.
    EXPECT_EQ(FindCodeInText(path, 4, "住宅地域"), "住宅") << "the first in table order";
    EXPECT_EQ(FindCodeInText(path, 4, "農道"), "");
}

TEST_F(LookupTest, FindMasterEntryInTextReadsMaster90InOrder) {
    masters::ensureGeneralMaster(90);
    masters::writeLinedMaster(90, {"１住居", "１中専", "準住居"});
    EXPECT_EQ(FindMasterEntryInText(90, " １住居 準防"), "１住居");
    // 準住居 contains 住居 but not １住居 with its leading digit, so the first row does not match and the
    // search goes on to the third.
    EXPECT_EQ(FindMasterEntryInText(90, "準住居(60,200)"), "準住居");
    EXPECT_EQ(FindMasterEntryInText(90, "商業"), "");
}
