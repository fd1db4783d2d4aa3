/*
 * Checks the conversions between Japanese era dates and western dates, in both directions,
 * together with date validation and month counting. Tables drive formatting and validation, where
 * one row is one call; the other tests call the functions directly. Era boundaries, first years,
 * missing parts and unreadable texts recur throughout, because each function has its own answer
 * for them.
 */
#include <gtest/gtest.h>

#include "core/common/kelmar_era.h"
#include "platform/dao/variant.h"

using namespace KELMAR;

namespace {

// With gannen at -1 the first year of an era is written 元 by e and ee, with 0 as a number. The
// token eee writes 元 either way.
struct FormatCase {
    const char* date;
    const char* pattern;
    std::int16_t gannen;
    const char* expected;
};

class FormatEraDateTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatEraDateTest, Formats) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatEraDate(c.date, c.pattern, c.gannen), c.expected) << c.date << " " << c.pattern;
}

// Tokens work in either letter case: g gives the era letter, ggg its name, ee pads to two digits.
// An empty pattern returns the date text unchanged and a missing day counts as 1. For a date
// before the known eras the era part is empty but yyyy still works (/1800), and an unreadable date
// leaves just the pattern's literals (//).
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatEraDateTest,
    ::testing::Values(
        FormatCase{"2019/05/01", "gee/mm/dd", 0, "R01/05/01"}, FormatCase{"2019/05/01", "ggge年m月d日", -1, "令和元年5月1日"},
        FormatCase{"2019/05/01", "ggge年m月d日", 0, "令和1年5月1日"}, FormatCase{"2019/05/01", "YYYY/MM", 0, "2019/05"},
        FormatCase{"平成3年4月5日", "yyyy/mm/dd", 0, "1991/04/05"}, FormatCase{"19890108", "ggg", 0, "平成"},
        FormatCase{"19890107", "ggg", 0, "昭和"}, FormatCase{"", "ggg", 0, ""}, FormatCase{"20190501", "", 0, "20190501"},
        FormatCase{"2019/05/01", "ee", 0, "01"}, FormatCase{"2019/05/01", "ee", -1, "元"},
        FormatCase{"2019/05/01", "eee", 0, "元"}, FormatCase{"2019/05/01", "eee", -1, "元"},
        FormatCase{"2019/4/30", "GGGE年M月D日", 0, "平成31年4月30日"}, FormatCase{"2019/04", "yyyymmdd", 0, "20190401"},
        FormatCase{" 20190430 ", "ggge", 0, "平成31"}, FormatCase{"H3/4/5", "yyyy-m-d", 0, "1991-4-5"},
        FormatCase{"18000101", "ggge/yyyy", 0, "/1800"}, FormatCase{"xyz", "yyyy/mm/dd", 0, "//"},
        FormatCase{"平成元年1月8日", "yyyymmdd", 0, "19890108"},
        // a token is written once: its repeats are dropped from the pattern
        FormatCase{"2019/05/01", "yyyy(yyyy)", 0, "2019()"}));

TEST(EraTextToWesternDate, ReadsEraTexts) {
    EXPECT_EQ(EraTextToWesternDate("Ｈ３年４月５日"), "19910405");
    EXPECT_EQ(EraTextToWesternDate("平成03/04/05"), "19910405");
    EXPECT_EQ(EraTextToWesternDate("H3/4/5"), "19910405");
    EXPECT_EQ(EraTextToWesternDate(" 平成 3年 4月 5日 "), "19910405");
    EXPECT_EQ(EraTextToWesternDate("令和元年5月1日"), "20190501");
    // A missing day becomes 00 here, so the result is not a real calendar date;
    // EraDateToWesternDate puts 01 in its place.
    EXPECT_EQ(EraTextToWesternDate("平成3年4月"), "19910400");
    EXPECT_EQ(EraTextToWesternDate("2019/04/30"), "");
    EXPECT_EQ(EraTextToWesternDate(""), "");
    EXPECT_EQ(EraTextToWesternDate("令和123年1月1日"), "");
    // A year this long must be refused without overflowing the number it is read into.
    EXPECT_EQ(EraTextToWesternDate("平成99999999999年"), "");
}

// Precision 0 checks the full date, 1 stops at the month and 2 at the year. The expected value is
// -1 for valid and 0 for invalid.
struct ValidCase {
    const char* era;
    std::int32_t year, month, day, precision;
    std::int16_t expected;
};

class IsValidEraDateTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IsValidEraDateTest, Judges) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(IsValidEraDate(c.era, c.year, c.month, c.day, c.precision), c.expected)
        << c.era << c.year << "/" << c.month << "/" << c.day << " p" << c.precision;
}

// An entry with no era and no numbers is valid at each precision, but a year without an era is
// not. Boundary months belong to both eras at month precision: 昭和64 and 平成1 both accept January.
// At day precision 平成1 starts on January 8, and 平成31 ends on April 30. 平成4 is 1992, a leap year,
// so February 29 passes there and fails in 平成3.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidEraDateTest,
    ::testing::Values(
        ValidCase{"平成", 31, 5, 1, 0, 0}, ValidCase{"平成", 31, 4, 30, 0, -1}, ValidCase{"令和", 1, 4, 0, 1, 0},
        ValidCase{"平成", 1, 1, 0, 1, -1}, ValidCase{"令和", 1, 5, 0, 1, -1}, ValidCase{"昭和", 64, 1, 0, 1, -1},
        ValidCase{"昭和", 64, 2, 0, 1, 0}, ValidCase{"", 0, 0, 0, 1, -1}, ValidCase{"", 0, 0, 0, 2, -1},
        ValidCase{"", 0, 0, 0, 0, -1}, ValidCase{"", 3, 0, 0, 0, 0}, ValidCase{"平成", 0, 4, 1, 0, 0},
        ValidCase{"平成", 3, 0, 1, 0, 0},
        // year precision accepts the first year of an era and refuses years past its end
        ValidCase{"平成", 1, 0, 0, 2, -1}, ValidCase{"令和", 1, 0, 0, 2, -1}, ValidCase{"平成", 31, 0, 0, 2, -1},
        ValidCase{"平成", 32, 0, 0, 2, 0}, ValidCase{"明治", 45, 0, 0, 2, -1}, ValidCase{"明治", 46, 0, 0, 2, 0},
        ValidCase{"西暦", 1, 0, 0, 2, 0}, ValidCase{"令和", 100, 0, 0, 2, 0},
        // month precision: 平成 1 passes at once, whatever month and day
        ValidCase{"平成", 1, 0, 0, 1, -1}, ValidCase{"平成", 1, 1, 5, 1, -1}, ValidCase{"平成", 1, 13, 0, 1, -1},
        ValidCase{"平成", 2, 0, 0, 1, 0}, ValidCase{"昭和", 64, 2, 5, 1, 0},
        // impossible days
        ValidCase{"平成", 3, 2, 30, 0, 0}, ValidCase{"平成", 3, 4, 0, 0, 0}, ValidCase{"平成", 3, 13, 1, 1, 0},
        ValidCase{"平成", 4, 2, 29, 0, -1}, ValidCase{"平成", 3, 2, 29, 0, 0}, ValidCase{"平成", 1, 1, 7, 0, 0},
        ValidCase{"平成", 1, 1, 8, 0, -1}, ValidCase{"令和", 1, 4, 30, 0, 0}, ValidCase{"令和", 1, 5, 1, 0, -1}));

TEST(CountAdjustmentMonths, CountsMonthKeys) {
    // The results fit moving each date to the nearer month start, split at half of its own month's
    // length. January 16 counts as February and July 15 as July, which gives 5. February 15 is
    // past half of 28 days and counts as March, March 16 as April, which gives 1.
    EXPECT_EQ(CountAdjustmentMonths("2023/01/16", "2023/07/15"), 5);
    EXPECT_EQ(CountAdjustmentMonths("2023/02/15", "2023/03/16"), 1);
    EXPECT_EQ(CountAdjustmentMonths("2023/07/15", "2023/01/16"), -5);
    EXPECT_EQ(CountAdjustmentMonths("2023/02/14", "2024/02/14"), 12);
    EXPECT_EQ(CountAdjustmentMonths("2022/12/31", "2023/01/01"), 0);
    EXPECT_EQ(CountAdjustmentMonths("令和5年1月16日", "20230715"), 5);
    // An empty, unreadable or impossible date gives 0, which a caller cannot tell from two dates
    // in the same month.
    EXPECT_EQ(CountAdjustmentMonths("", "2023/07/15"), 0);
    EXPECT_EQ(CountAdjustmentMonths("2023/07/15", ""), 0);
    EXPECT_EQ(CountAdjustmentMonths("abc", "2023/07/15"), 0);
    EXPECT_EQ(CountAdjustmentMonths("2023/02/30", "2023/07/15"), 0);
}

TEST(EraTexts, YearsAndParts) {
    // Numbers are padded with a blank to two places. With a last argument of 0 a missing day is
    // dropped; with -1 its place stays blank before 日.
    EXPECT_EQ(FormatEraYmdText("平成", 3, 4, 0, 0), "平成 3年 4月");
    EXPECT_EQ(FormatEraYmdText("平成", 3, 4, 0, -1), "平成 3年 4月  日");
    EXPECT_EQ(FormatEraYmdText(" 令和 ", 12, 10, 31, 0), "令和12年10月31日");
    EXPECT_EQ(FormatEraYmdText("", 0, 0, 0, -1), "");
    // Null, empty and non-numeric variants count as missing parts, while numeric text such as "4"
    // is read as a number.
    EXPECT_EQ(FormatEraYmdText(dao::Variant(dao::Null), dao::Variant(dao::Null), dao::Variant(), dao::Variant("x"), 0), "");
    EXPECT_EQ(FormatEraYmdText(dao::Variant("平成"), dao::Variant(3.0), dao::Variant("4"), dao::Variant(dao::Null), 0),
              "平成 3年 4月");
    EXPECT_EQ(FormatEraYear(1, "00"), "元");
    EXPECT_EQ(FormatEraYear(3, "00"), "03");
    EXPECT_EQ(FormatEraYear(3, ""), "3");
    // The base is the year before the era's first, so adding the era year gives the western year:
    // 1988 + 9 = 1997.
    EXPECT_EQ(EraBaseYear("平成"), 1988);
    EXPECT_EQ(EraBaseYear("昭和"), 1925);
    EXPECT_EQ(EraBaseYear("大正"), 1911);
    EXPECT_EQ(EraBaseYear("令和"), 2018);
    EXPECT_EQ(EraBaseYear("西暦"), 0);
    EXPECT_EQ(EraYearToWesternYear("平成", 9), "1997");
    EXPECT_EQ(EraYearToWesternYear("令和", 6), "2024");
    EXPECT_EQ(EraYearToWesternYear("X", 6), "");
    EXPECT_EQ(EraYearToWesternYear("令和", 100), "");
    EXPECT_EQ(EraDateToWesternDate("平成", 3, 4, 5), "19910405");
    EXPECT_EQ(EraDateToWesternDate("平成", 3, 4, 0), "19910401");
    // Without a month the result shortens to the bare year, so callers must expect four or eight
    // characters.
    EXPECT_EQ(EraDateToWesternDate("平成", 3, 0, 0), "1991");
    EXPECT_EQ(WesternDateToEraText("20190501"), "令和元年 5月 1日");
    EXPECT_EQ(WesternDateToEraText("bad"), "");
}

}  // namespace
