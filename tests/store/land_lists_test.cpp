// What the land lists read: the lands a calling page lists, their order, and the result prices
// from the page databases of each series.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "store/land_lists.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "support/temp_dir.h"

using namespace store;

namespace {

class LandListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 5;
        std::filesystem::create_directories(dir.path() / "0005");
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }

    void land(const std::string& number, dao::Variant seq, dao::Variant kind, dao::Variant leasehold) {
        dao::Database db = std::filesystem::exists(SOU_SOUZO::RegistryPath())
                               ? dao::Database::open(SOU_SOUZO::RegistryPath())
                               : SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        auto rs = db.openTable("主テーブル");
        rs.AddNew();
        rs["整理番号"] = seq;
        rs["標準地番号"] = number;
        rs["宅地区分"] = kind;
        rs["借地権"] = leasehold;
        rs.Update();
    }

    // A value of a land on a page (頁番号 1 unless given); a null value stores Null.
    void price(const std::string& page, const std::string& number, int valueNumber, dao::Variant value,
               double group = 1) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path)
                                                         : SOU_SOUZO::CreatePageDatabase(page, path);
        auto rs = db.openTable("実数テーブル");
        rs.AddNew();
        rs["標準地番号"] = number;
        rs["頁番号"] = group;
        rs["値番号"] = valueNumber;
        rs["値"] = value;
        rs.Update();
    }

    static std::string numbers(const std::vector<LandListRow>& rows) {
        std::string out;
        for (const auto& r : rows) out += (out.empty() ? "" : " ") + r.number;
        return out;
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(LandListsTest, EachPageListsItsSeriesAndLeaseholdMode) {
    // Residential A and I, commercial without a mode, industrial A, large factory A and I, prospective,
    // golf I, and a land without kind.
    land("R-A", 1, 1, 1);
    land("R-I", 2, 1, 2);
    land("C-0", 3, 2, dao::Null);
    land("K-A", 4, 3, 1);
    land("F-A", 5, 4, 1);
    land("F-I", 6, 4, 2);
    land("M-A", 7, 5, 1);
    land("G-I", 8, 6, 2);
    land("X-A", 9, dao::Null, 1);
    land("Z-0", 10, 2, 0);

    struct Case {
        const char* page;
        double slot79;
        int kind;
        int leasehold;
        const char* want;
    };
    const Case cases[] = {
        {"SO_03", 0, 0, 0, "R-A R-I K-A Z-0"},  // a Null mode meets no condition
        {"SO_08", 0, 0, 2, "R-A R-I K-A Z-0"},  // the page's own table, not the global filter
        {"SO_09", 0, 0, 0, "R-A K-A"},
        {"SO_09", 1, 0, 0, "R-A R-I K-A Z-0"},
        {"SO_10", 0, 0, 0, "R-I"},
        {"SO_11", 0, 0, 0, "R-A K-A"},
        {"SO_16", 0, 0, 0, "R-A K-A"},
        {"SO_17", 0, 0, 0, "F-A F-I"},
        {"SO_24", 0, 0, 0, "F-A"},
        {"SO_24", 1, 0, 0, "F-A F-I"},
        {"SO_25", 0, 0, 0, "F-I"},
        {"SO_31", 0, 0, 0, "F-A"},
        {"SO_32", 0, 0, 0, "M-A G-I"},
        {"SO_39", 0, 0, 0, "M-A G-I"},
        {"SO_OPT_02", 0, 0, 0, "R-A R-I K-A F-A F-I M-A G-I Z-0"},
        {"SO_OPT_02", 0, 4, 0, "F-A F-I"},
        {"SO_OPT_02", 0, 0, 2, "R-I F-I G-I"},
    };
    for (const Case& c : cases) {
        core::fileSettings().Set01Options[79] = c.slot79;
        EXPECT_EQ(numbers(ReadLandList(StandardLandListFilter(c.page, c.kind, c.leasehold))), c.want)
            << c.page << " slot79 " << c.slot79;
    }

    // The residential land list: no leasehold condition; 5 and 6 take the golf lands, other kinds all.
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(4))), "F-A F-I");
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(5))), "M-A G-I");
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(6))), "G-I");
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(2))), "C-0 Z-0");
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(0))), "R-A R-I C-0 K-A F-A F-I M-A G-I X-A Z-0");
}

TEST_F(LandListsTest, OrderAndMissingRegistry) {
    EXPECT_TRUE(ReadLandList(ResidentialLandListFilter(1)).empty());  // no registry
    land("B", 2, 1, 1);
    land("A", 2, 1, 1);
    land("C", 1, 1, 1);
    land("D", dao::Null, 1, 1);
    EXPECT_EQ(numbers(ReadLandList(ResidentialLandListFilter(1))), "D C A B");
}

TEST_F(LandListsTest, ResultPricesOfEachSeries) {
    const std::vector<std::string> lands = {"L1", "L2"};
    // Nothing saved anywhere: every cell empty, nothing created.
    for (const auto& p : ReadResultPrices(1, lands))
        for (const auto& v : p) EXPECT_FALSE(v);
    EXPECT_FALSE(std::filesystem::exists(SOU_SOUZO::PageDatabasePath("SO_08")));

    // General: only the comparison page exists, and L2 has a Null there.
    price("SO_03", "L1", 62, 123456.0);
    price("SO_03", "L2", 62, dao::Null);
    auto p = ReadResultPrices(1, lands);
    EXPECT_EQ(p[0][2], 123456.0);
    EXPECT_EQ(p[1][2], 0.0);
    for (int i : {0, 1, 3, 4, 5, 6, 7}) EXPECT_FALSE(p[0][i]) << i;

    price("SO_08", "L1", 8, 250000.0);
    price("SO_08", "L1", 7, 50000000.0);
    price("SO_04", "L1", 22, 240000.0);
    price("SO_05", "L1", 19, 260000.0);
    price("SO_06", "L1", 1, 255000.0);
    price("SO_07", "L1", 8, 251000.0);
    price("SO_07", "L1", 33, 252000.0);
    price("SO_07", "L1", 9, 1.0);  // a neighbour of the value read stays out
    p = ReadResultPrices(1, lands);
    const std::array<double, 8> general = {250000, 50000000, 123456, 240000, 260000, 255000, 251000, 252000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[0][i], general[i]) << i;
    EXPECT_FALSE(p[1][0]);

    // Large factory: the price of 5万㎡ from SO_22 value 8, the appraised value from SO_23 value 1.
    price("SO_22", "L1", 8, 90000.0);
    price("SO_23", "L1", 1, 4500000000.0);
    price("SO_18", "L1", 19, 88000.0);
    p = ReadResultPrices(2, lands);
    EXPECT_EQ(p[0][0], 90000.0);
    EXPECT_EQ(p[0][1], 4500000000.0);
    EXPECT_EQ(p[0][3], 88000.0);
    EXPECT_FALSE(p[0][2]);

    // Golf: the cost price follows the chosen method; 不適用 and no choice leave it empty.
    price("SO_32", "L1", 43, 1000.0);
    price("SO_32", "L1", 60, 2000.0);
    price("SO_32", "L1", 78, 3000.0);
    price("SO_32", "L2", 78, 3000.0);
    struct Choice {
        std::array<double, 4> options;
        std::optional<double> want;
    };
    for (const Choice& c : {Choice{{1, 0, 0, 0}, 1000.0}, Choice{{0, 1, 0, 0}, 2000.0}, Choice{{0, 0, 1, 0}, 3000.0},
                            Choice{{0, 0, 0, 1}, std::nullopt}, Choice{{1, 0, 1, 0}, 3000.0},
                            Choice{{0, 0, 0, 0}, std::nullopt}}) {
        std::filesystem::remove(SOU_SOUZO::PageDatabasePath("SO_32"));
        price("SO_32", "L1", 43, 1000.0);
        price("SO_32", "L1", 60, 2000.0);
        price("SO_32", "L1", 78, 3000.0);
        for (int i = 0; i < 4; ++i) price("SO_32", "L1", i, c.options[i], 3);
        EXPECT_EQ(ReadResultPrices(3, lands)[0][4], c.want);
    }
    EXPECT_TRUE(ReadResultPrices(0, lands)[0][0] == std::nullopt);
}

TEST_F(LandListsTest, SeriesOfTheCallingPage) {
    struct Case {
        const char* page;
        int series;
    };
    for (const Case& c : {Case{"SO_03", 1}, Case{"SO_16", 1}, Case{"SO_H1", 1}, Case{"SO_H3", 1}, Case{"SO_17", 2},
                          Case{"SO_31", 2}, Case{"SO_H4", 2}, Case{"SO_32", 3}, Case{"SO_39", 3}, Case{"SO_H5", 3},
                          Case{"SO_02", 0}, Case{"SO_40", 0}, Case{"SO_OPT_02", 0}, Case{"", 0}})
        EXPECT_EQ(ResultPriceSeries(c.page), c.series) << c.page;
}
