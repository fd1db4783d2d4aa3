// The pieces the CSV exports share: the row-range text and the two field styles.
#include <gtest/gtest.h>

#include "core/common/cls_csv_reader.h"
#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/row_range.h"
#include "platform/dao/variant.h"
#include "platform/text/cp932.h"

using exchange::csv::CsvFieldWriter;

TEST(RowRange, TextsAndTheRowsTheyCover) {
    struct Case {
        const char* text;
        const char* normalised;
        std::vector<long> rows;
    };
    const Case cases[] = {
        {"1-3,5", "1-3,5", {1, 2, 3, 5}},
        {"１－３，５", "1-3,5", {1, 2, 3, 5}},
        {"1, 2", "1,2", {1, 2}},
        {"1 ,2", "1,2", {1, 2}},
        {"10-5", "10-5", {}},
        {"-5", "-5", {0, 1, 2, 3, 4, 5}},
        {"7-", "7-", {}},
        {"2,2", "2,2", {2, 2}},
        {"1-5-9", "1-5-9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"abc", "abc", {0}},
        {"   ", "", {}},
        {",", ",", {}},
        {"2.5,3.5", "2.5,3.5", {2, 4}},  // a half goes to the even neighbour
        {"1-10，15，16，20-30", "1-10,15,16,20-30", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string n = exchange::csv::NormaliseRowRangeText(c.text);
        EXPECT_EQ(n, c.normalised);
        std::vector<long> rows;
        for (const auto& item : exchange::csv::ReadRowRanges(n))
            for (long r = item.first; r <= item.last; ++r) rows.push_back(r);
        if (std::string(c.text) == "1-10，15，16，20-30") {
            EXPECT_EQ(rows.size(), 23u);
            EXPECT_EQ(exchange::csv::CoveredRowCount(exchange::csv::ReadRowRanges(n)), 23);
        } else {
            EXPECT_EQ(rows, c.rows);
        }
    }
    // Bounds beyond the last file number are caught before a run.
    EXPECT_TRUE(exchange::csv::OutOfRangeBound("1-99999999"));
    EXPECT_TRUE(exchange::csv::OutOfRangeBound("40000"));
    EXPECT_FALSE(exchange::csv::OutOfRangeBound("1-9999,0"));
}

TEST(CsvFields, QuotedAndPlainStyles) {
    CsvFieldWriter q;
    q.WriteTextField("ａｂ\r\nｃ  ", 0, false);
    q.WriteTextField("   ", 0, false);
    q.WriteTextField("A\"B,C", 0, false);
    q.WriteNumberField(-5, 1, false);
    q.WriteNumberField(-5, 0, false);
    q.WriteNumberField(0, 2, false);
    q.WriteNumberField(25500, 1, false);
    q.WriteNumberField(1.25e-7, 1, false);
    q.WriteCodeField(dao::Variant(1.0), 3, false);
    q.WriteCodeField(dao::Variant(std::string()), 2, true);
    EXPECT_EQ(q.utf8(), "\"ａｂｃ\",,\"A\"\"B,C\",-5,0,,25500,0.000000125,\"001\",\r\n");
    // The reader finds every field whole, the doubled quote as one.
    core::ClsCsvReader r;
    r.OpenBytes(text::toCp932(q.utf8()));
    const auto fields = r.ReadLine().Fields();
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[2], "A\"B,C");

    CsvFieldWriter p;
    p.WritePlainTextField("a\tb", 0, false);
    p.WritePlainTextField("千代田区,丸の内", 0, false);
    p.WritePlainTextField("x\ry\nz", 0, false);
    p.WritePlainNumberField(1200, 1, true);
    EXPECT_EQ(p.utf8(), "ab,千代田区，丸の内,xyz,1200\r\n");

    // The byte cut: 2 x maxChars Shift-JIS bytes of a longer text, never half a character.
    EXPECT_EQ(CsvFieldWriter::CleanText(std::string(300, 'a'), 255), std::string(300, 'a'));
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "漢";
    EXPECT_EQ(text::sjisLength(CsvFieldWriter::CleanText(wide, 255)), 510u);
    EXPECT_EQ(CsvFieldWriter::CleanText("a" + wide, 2), "a漢");  // 4 bytes: "a" + one whole 漢, not a half
}
