// The comparison sheet's arithmetic without its grids: the linear, matrix and range lookups in a
// comparison table written by the test, the group totals combined into the location correction,
// the second opinion price by the three roundings and the environment target.
#include <gtest/gtest.h>

#include "opinion/comparison_arithmetic.h"
#include "opinion/comparison_store.h"
#include "platform/dao/database.h"
#include "support/temp_dir.h"
#include "tables/hjn_store.h"

using namespace opinion;

namespace {

T_sisan::HjnTable table(const std::string& item, int category, std::vector<std::string> titles,
                        std::vector<double> differentials, int digits = 2, int rounding = 3) {
    T_sisan::HjnTable t;
    t.key = {"住宅地", "標準", "街路条件", item, 1, 1};
    t.resize(static_cast<int>(titles.size()));
    t.category = category;
    t.digits = digits;
    t.rounding = rounding;
    t.titles = std::move(titles);
    t.differentials = std::move(differentials);
    return t;
}

}  // namespace

TEST(ComparisonArithmetic, LinearInterpolationInsideBeyondAndBelowTheTitles) {
    const std::vector<LinearRow> rows = {{10, 0}, {20, 5}, {30, 8}};
    EXPECT_DOUBLE_EQ(InterpolateDifferential(rows, 15), 2.5);
    EXPECT_DOUBLE_EQ(InterpolateDifferential(rows, 35), 9.5);
    EXPECT_DOUBLE_EQ(InterpolateDifferential(rows, 5), 0);
    EXPECT_DOUBLE_EQ(LinearDifference(rows, 15, 35), 7.0);
    EXPECT_NEAR(LinearRatio(rows, 15, 35), 6.829268, 1e-6);
    // No rows, equal titles, or 100 + y1 = 0: 0, never a division fault.
    EXPECT_EQ(InterpolateDifferential({}, 3), 0);
    EXPECT_EQ(InterpolateDifferential({{10, 1}, {10, 4}}, 12), 0);
    EXPECT_EQ(LinearRatio({{10, -100}, {20, -100}}, 15, 15), 0);
}

TEST(ComparisonArithmetic, TableDifferentialsFromTheStore) {
    testing_support::TempDir dir;
    const std::string path = dir.file("SO_HJN.MDB");
    T_sisan::CreateHjnDatabase(path);
    dao::Database db = dao::Database::open(path);
    T_sisan::WriteHjnTable(db, table("幅員", 1, {"10", "20", "30"}, {0, 5, 8}));
    auto matrix = table("種別", 1, {"市道", "県道", "私道'"}, {0, 0, 0}, 2, 3);
    matrix.setRate(1, 2, 3.5);  // principal 市道, child 県道
    matrix.setRate(3, 1, -2.0);
    T_sisan::WriteHjnTable(db, matrix);
    auto ranges = table("距離", 2, {"500", "1000", "2000"}, {0, 0, 0});
    ranges.setRate(1, 2, -1.0);
    ranges.setRate(2, 3, -4.0);
    ranges.setRate(2, 2, -2.5);
    T_sisan::WriteHjnTable(db, ranges);
    ComparisonTables t(db);
    const struct {
        const char* item;
        const char* method;
        const char* x1;
        const char* x2;
        double want;
    } cases[] = {
        {"幅員", "リニア差", "15", "35", 7.0},
        {"幅員", "リニア", "15", "35", 6.8},  // 6.829… with one decimal, half up
        {"種別", "マトリクス", "市道", "県道", 3.5},
        {"種別", "マトリクス", "私道'", "市道", -2.0},  // a quote in a title is a value like any other
        {"種別", "マトリクス", "", "県道", 0},         // no principal content
        {"種別", "マトリクス", "市道", "国道", 0},     // no such title
        {"距離", "マトリクス", "400", "800", -1.0},    // rows below 500, columns below 1000
        {"距離", "マトリクス", "700", "1500", -4.0},
        {"距離", "マトリクス", "3000", "100", 0},      // beyond every range
        {"幅員", "その他", "15", "35", 0},
        {"無い項目", "リニア", "15", "35", 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t.Differential("住宅地", "標準", "街路条件", c.item, c.method, c.x1, c.x2), c.want, 1e-9)
            << c.item << " " << c.method << " " << c.x1 << "/" << c.x2;
    EXPECT_EQ(t.Differential("", "標準", "街路条件", "幅員", "リニア差", "15", "35"), 0);
}

TEST(ComparisonArithmetic, CorrectionPriceAndEnvironmentTarget) {
    EXPECT_DOUBLE_EQ(GroupCorrection(Combination::Product1, {2.0, -3.0, 5.0, 0, 0}), 103.9);
    EXPECT_DOUBLE_EQ(GroupCorrection(Combination::SumInt, {2.0, -3.0, 5.0, 0, 0}), 104.0);
    EXPECT_DOUBLE_EQ(GroupCorrection(Combination::SumInt, {2.5, -3.0, 0, 0, 0}), 99.5);
    EXPECT_DOUBLE_EQ(GroupCorrection(Combination::ProductInt, {2.0, -3.0, 5.0, 0, 0}), 104);
    EXPECT_DOUBLE_EQ(ComparisonOpinionPrice(250.0, 103.9, 1), 259.8);
    EXPECT_DOUBLE_EQ(ComparisonOpinionPrice(250.0, 103.9, 2), 260);
    EXPECT_DOUBLE_EQ(ComparisonOpinionPrice(250.0, 103.9, 0), 260.0);
    EXPECT_DOUBLE_EQ(ComparisonOpinionPrice(250.0, 0, 1), 250.0);
    EXPECT_DOUBLE_EQ(EnvironmentTarget(Combination::Product1, 260, 250, {2.0, -3.0, 0, 0}), 5.1);
    EXPECT_DOUBLE_EQ(EnvironmentTarget(Combination::Sum1, 260, 250, {2.0, -3.0, 0, 0}), 5.0);
    EXPECT_EQ(EnvironmentTarget(Combination::Product1, 260, 0, {2.0, 0, 0, 0}), 0);
    EXPECT_EQ(EnvironmentTarget(Combination::Product1, 260, 250, {-100, 0, 0, 0}), 0);
}

TEST(ComparisonStore, LandsAreSavedWholeOrNotAtAll) {
    testing_support::TempDir dir;
    const std::string path = dir.file("SO_OPT_11_H.MDB");
    ComparisonLand principal{"101", "住宅地", "標準", 1, {}, {}};
    principal.values = {250, 250, 0, 0, 0, 0, 0, 100, 100, 250, 0};
    principal.factors = {{3, "街路", "道路幅員", "6", 0, 0}, {10, "街路", "", "名前のない行", 0, 0}};
    ComparisonLand child{"102", "住宅地", "標準", 2, {}, {}};
    child.values = {260, 250, 2, -3, 5.1, 0, 0, 103.9, 104.0, 259.8, 0};
    child.factors = {{3, "街路", "道路幅員", "8", 1.5, 1.5}};
    std::string why;
    ASSERT_TRUE(SaveComparisonLands(path, {principal, child}, why)) << why;
    auto back = LoadComparisonLand(path, "102");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->table, "標準");
    EXPECT_DOUBLE_EQ(back->values[7], 103.9);
    ASSERT_EQ(back->factors.size(), 1u);
    EXPECT_EQ(back->factors[0].content, "8");
    EXPECT_DOUBLE_EQ(back->factors[0].differential, 1.5);
    EXPECT_EQ(LoadComparisonLand(path, "101")->factors.size(), 1u);  // the factor without a name is not kept

    // A save that fails part way keeps the lands as they were.
    {
        dao::Database db = dao::Database::open(path);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DROP TABLE サブテーブル");
    }
    child.values[7] = 99.0;
    EXPECT_FALSE(SaveComparisonLands(path, {principal, child}, why));
    EXPECT_FALSE(why.empty());
    dao::Database db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT 場所的修正 FROM 主テーブル WHERE 標準地番号 = ?", {std::string("102")});
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs[0].value().toDouble(), 103.9);
}
