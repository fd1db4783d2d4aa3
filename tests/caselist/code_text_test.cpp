/*
 * Checks the lookup that turns a code into a text, run against two small databases built in the
 * test folder. One holds contents with appraiser names, the other land-use texts with gaps and an
 * empty row. A table of cases sends each database, mode and code text through the same call and
 * compares the answer, so the row data and the expectations must be changed together.
 */
#include "caselist/code_text.h"
#include "caselist_fixture.h"

using namespace caselist_test;

TEST_F(CaseListTest, CodeTextLookupByMode) {
    const std::string master = inFile("MST_004_13.MDB");
    const std::string codes = inFile("CODE_052.MDB");
    {
        auto db = dao::Database::create(master);
        db.createTable(table("マスタ", {Dbl("行番号"), Dbl("コード"), Txt("内容"), Txt("評価員")}, {"行番号"}));
        db.execute("INSERT INTO マスタ VALUES (1, 10, '一', '鑑定 一郎'), (2, 20, '二', '  '), (3, 10, '三', '鑑定 三郎'),"
                   " (4, 30, '', '鑑定 四郎'), (5, 40, '五', '')");
    }
    {
        auto db = dao::Database::create(codes);
        db.createTable(table("コード表", {Dbl("行番号"), Dbl("コード"), Txt("内容"), Txt("評価書"), Txt("官報公示")},
                             {"行番号"}));
        // Row numbers jump from 3 to 6, and row 7 is empty with code 5 behind it. Mode 3 therefore
        // finds code 3 across the gap but not code 5, while mode 7 reaches it.
        db.execute("INSERT INTO コード表 VALUES (1, 0, 'ゼロ', 'z', 'Z'), (2, 1, '宅地', '宅地（評）', '宅地（官）'),"
                   " (3, 2, '田', 'た', 'タ'), (6, 3, '畑', 'は', 'ハ'), (7, 4, '', '', ''), (8, 5, '山林', 'さ', 'サ')");
    }
    struct Case {
        const std::string* path;
        int mode;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {&master, 0, "10", "鑑定 三郎"},  // every row, the last match wins
        {&master, 0, "20", ""},           // a blank appraiser is never returned
        {&master, 2, "20", "二"},
        {&master, 2, "40", ""},           // after the first empty 内容
        {&master, 2, "10 番", "三"},       // leading number of the text
        {&codes, 3, "1", "宅地"},
        {&codes, 4, "1", "宅地（官）"},
        {&codes, 5, "1", "宅地（評）"},
        {&codes, 3, "3", "畑"},            // rows 4 and 5 missing: passed over
        {&codes, 3, "5", ""},              // after the empty row 7
        {&codes, 3, "0", "ゼロ"},
        {&codes, 7, "0", ""},              // code 0 never in mode 7
        {&codes, 7, "5", "山林"},          // mode 7 walks every row
        {&codes, 1, "1", ""},
        {&codes, 6, "1", ""},
        {&codes, 3, "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.code);
        EXPECT_EQ(Sou_jirei::GetCodeContent(*c.path, static_cast<std::int16_t>(c.mode), 20, c.code), c.expected);
    }
    // A database file that does not exist gives an empty text, not an error.
    EXPECT_EQ(Sou_jirei::GetCodeContent(inFile("CODE_999.MDB"), 3, 20, "1"), "");
}
