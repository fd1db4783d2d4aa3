// The title page file: the published-price reference date derived from its price time.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "store/title_page.h"
#include "support/temp_dir.h"

using SOU_SOUZO::GetValuationDate;

namespace {

class TitlePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 4;
        std::filesystem::create_directories(dir.path() / "0004");
    }
    void TearDown() override { core::resetContext(); }

    // A title page with the price time (no head row when era is null).
    void write(const dao::Variant& era, std::optional<double> year) {
        const std::string path = SOU_SOUZO::TitlePagePath();
        if (std::filesystem::exists(path)) std::filesystem::remove(path);
        dao::Database db = SOU_SOUZO::CreateSO01Database(path);
        if (!era.isNull()) {
            auto head = db.openTable("主テーブル");
            head.AddNew();
            head["頁番号"] = 1;
            head["価格和暦"] = era;
            head.Update();
        }
        if (year) {
            auto values = db.openTable("実数テーブル");
            values.AddNew();
            values["頁番号"] = 1;
            values["値番号"] = 0;
            values["値"] = *year;
            values.Update();
        }
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(TitlePageTest, PublishedPriceDateOfThePriceTime) {
    struct Case {
        const char* era;
        double year;
        int kind;
        const char* format;
        const char* want;
    };
    const Case cases[] = {
        {"令和", 7, 1, "yyyymmdd", "20240101"},
        {"令和", 7, 2, "yyyymmdd", "20240701"},
        {"令和", 7, 1, "gggee", "令和06"},
        // The year before 令和1 lies in 平成 for both dates.
        {"令和", 1, 1, "gggee", "平成30"},
        {"令和", 1, 2, "gggee", "平成30"},
        {"平成", 31, 1, "gggee", "平成30"},
        // 令和2: 1 January 2019 is still 平成31, 1 July 2019 already 令和01.
        {"令和", 2, 1, "gggee", "平成31"},
        {"令和", 2, 2, "gggee", "令和01"},
        {"平成", 31, 2, "yyyymmdd", "20180701"},
        {"令和 ", 7, 1, "yyyymmdd", "20240101"},  // trailing blanks of the stored era
        {"令和", 7, 0, "yyyymmdd", ""},
        {"令和", 7, 3, "yyyymmdd", ""},
        {"", 7, 1, "yyyymmdd", ""},
        {"令和", 0, 1, "yyyymmdd", ""},
    };
    for (const Case& c : cases) {
        write(c.era, c.year);
        EXPECT_EQ(GetValuationDate(c.kind, c.format), c.want) << c.era << c.year << " kind " << c.kind;
    }
}

TEST_F(TitlePageTest, NothingWithoutAPriceTime) {
    EXPECT_EQ(GetValuationDate(1, "yyyymmdd"), "");  // no file
    write(dao::Null, 7);                               // created, never saved: no head row
    EXPECT_EQ(GetValuationDate(1, "yyyymmdd"), "");
    write("令和", std::nullopt);                       // head row without the year
    EXPECT_EQ(GetValuationDate(1, "yyyymmdd"), "");
}
