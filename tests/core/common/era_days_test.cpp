#include <gtest/gtest.h>

#include <string>

#include "core/common/era_days.h"

namespace {

// Every era boundary of the era table: the last day of an era, the first of the next, the day after
// the last (still written in the old era) and the day before the first (written in the new one).
// A day, a month and a year are each taken where some day of them lies in the era.
TEST(EraDays, EveryBoundaryOfTheEraTable) {
    struct Case {
        const char* era;
        int year, month, day;  // 0: not given
        const char* said;      // empty: the date holds a day of its era
    };
    const char* const meiji = "明治は元年9月8日から45年7月29日までです";
    const char* const taisho = "大正は元年7月30日から15年12月24日までです";
    const char* const showa = "昭和は元年12月25日から64年1月7日までです";
    const char* const heisei = "平成は元年1月8日から31年4月30日までです";
    const char* const reiwa = "令和は元年5月1日からです";
    auto no = [](const std::string& date, const char* span) { return date + "はありません（" + span + "）。"; };
    const std::string m1 = no("明治元年9月7日", meiji), m2 = no("明治45年7月30日", meiji), t1 = no("大正元年7月29日", taisho),
                      t2 = no("大正15年12月25日", taisho), s1 = no("昭和元年12月24日", showa), s2 = no("昭和64年1月8日", showa),
                      h1 = no("平成元年1月7日", heisei), h2 = no("平成31年5月1日", heisei), r1 = no("令和元年4月30日", reiwa),
                      r2 = no("令和元年4月1日", reiwa), rm = no("令和元年4月", reiwa), hm = no("平成31年5月", heisei),
                      sm = no("昭和64年2月", showa), mm = no("明治元年8月", meiji), hy = no("平成32年", heisei),
                      sy = no("昭和65年", showa), ty = no("大正16年", taisho), my = no("明治46年", meiji);
    const Case cases[] = {
        {"明治", 1, 9, 8, ""},       {"明治", 1, 9, 7, m1.c_str()},   {"明治", 45, 7, 29, ""},    {"明治", 45, 7, 30, m2.c_str()},
        {"大正", 1, 7, 30, ""},      {"大正", 1, 7, 29, t1.c_str()},  {"大正", 15, 12, 24, ""},   {"大正", 15, 12, 25, t2.c_str()},
        {"昭和", 1, 12, 25, ""},     {"昭和", 1, 12, 24, s1.c_str()}, {"昭和", 64, 1, 7, ""},     {"昭和", 64, 1, 8, s2.c_str()},
        {"平成", 1, 1, 8, ""},       {"平成", 1, 1, 7, h1.c_str()},   {"平成", 31, 4, 30, ""},    {"平成", 31, 5, 1, h2.c_str()},
        {"令和", 1, 5, 1, ""},       {"令和", 1, 4, 30, r1.c_str()},  {"令和", 1, 4, 1, r2.c_str()}, {"令和", 99, 12, 31, ""},
        // A month: some day of it in the era.
        {"明治", 1, 9, 0, ""},       {"明治", 1, 8, 0, mm.c_str()},   {"昭和", 64, 1, 0, ""},     {"昭和", 64, 2, 0, sm.c_str()},
        {"平成", 1, 1, 0, ""},       {"平成", 31, 4, 0, ""},          {"平成", 31, 5, 0, hm.c_str()}, {"令和", 1, 5, 0, ""},
        {"令和", 1, 4, 0, rm.c_str()},
        // A year: some day of it in the era.
        {"明治", 45, 0, 0, ""},      {"明治", 46, 0, 0, my.c_str()},  {"大正", 15, 0, 0, ""},     {"大正", 16, 0, 0, ty.c_str()},
        {"昭和", 64, 0, 0, ""},      {"昭和", 65, 0, 0, sy.c_str()},  {"平成", 31, 0, 0, ""},     {"平成", 32, 0, 0, hy.c_str()},
        {"令和", 1, 0, 0, ""},
        // Not this rule's: no era known, no year, a day of no calendar.
        {"慶応", 1, 1, 1, ""},       {"", 64, 1, 8, ""},              {"平成", 0, 5, 1, ""},      {"平成", 31, 2, 30, ""},
        {"平成", 31, 13, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::DateOutsideItsEra(c.era, c.year, c.month, c.day), c.said) << c.era << c.year << "/" << c.month << "/" << c.day;
}

// The era's days as the messages give them, from the era table.
TEST(EraDays, EachEraRunsFromItsStartToTheDayBeforeTheNext) {
    struct Case {
        const char* era;
        int first, last;
        const char* said;
    };
    const Case cases[] = {
        {"明治", 18680908, 19120729, "明治は元年9月8日から45年7月29日までです。"},
        {"大正", 19120730, 19261224, "大正は元年7月30日から15年12月24日までです。"},
        {"昭和", 19261225, 19890107, "昭和は元年12月25日から64年1月7日までです。"},
        {"平成", 19890108, 20190430, "平成は元年1月8日から31年4月30日までです。"},
        {"令和", 20190501, 0, "令和は元年5月1日からです。"},
    };
    for (const Case& c : cases) {
        const auto days = core::DaysOfEra(c.era);
        ASSERT_TRUE(days) << c.era;
        EXPECT_EQ(days->first, c.first) << c.era;
        EXPECT_EQ(days->last, c.last) << c.era;
        EXPECT_EQ(core::EraDaysText(c.era), c.said);
    }
    EXPECT_FALSE(core::DaysOfEra("慶応"));
    EXPECT_EQ(core::EraDaysText("R"), "");
}

// A stored date: the calendar's faults as well as the era's, each with what the month or era holds.
TEST(EraDays, AStoredDateThatDoesNotExistIsNamed) {
    struct Case {
        const char* era;
        int year, month, day;
        const char* said;
    };
    const Case cases[] = {
        {"令和", 6, 2, 30, "令和6年2月30日はありません（令和6年2月は29日までです）。"},
        {"令和", 5, 2, 29, "令和5年2月29日はありません（令和5年2月は28日までです）。"},
        {"令和", 7, 13, 1, "令和7年13月はありません（12月までです）。"},
        {"平成", 31, 5, 1, "平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"昭和", 64, 1, 8, "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。"},
        {"令和", 6, 2, 29, ""},
        {"令和", 6, 2, 0, ""},
        {"令和", 0, 0, 0, ""},
        {"", 0, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::DateDoesNotExist(c.era, c.year, c.month, c.day), c.said) << c.era << c.year << "/" << c.month << "/" << c.day;
}

}  // namespace
