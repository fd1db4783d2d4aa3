// The check of a stored direct-method record before printing: read, rental cases refreshed, the
// calculation run, the record written back at once; problems as rows of the message list.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "output/frm_msg_list.h"
#include "print/checks/direct_method_check.h"
#include "print/checks/page_checks.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"

namespace {

using P = std::pair<double, double>;

class DirectMethodCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
    }
    std::vector<std::string> rows() {
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    // A record of 200 ㎡ with one breakdown line and the rates that give it a land price.
    void putRecord(const std::string& name, double number, std::map<P, double> extra = {}, int large = 0) {
        std::map<P, double> v = {{{1, 17}, 200}, {{3, 106}, 120}, {{3, 109}, 100}, {{3, 110}, 2000},
                                 {{4, 0}, 5},    {{4, 5}, 50},    {{6, 8}, 5}};
        for (auto& [k, x] : extra) v[k] = x;
        case_store_testing::putDirectMaster(folder(), name, number, 1, "A-1", v, large);
    }
    std::optional<cases::FlatCase> stored(const std::string& name, double number) {
        auto db = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
        return cases::readFlatCase(db, cases::directMethodLayout(), {name, number});
    }
    void putRental(const std::string& name, double number) {
        case_store_testing::putFlatCase(folder(), "SO_S05.MDB", cases::rentalLayout(), "SO_S05", name, number,
                                        {{"事例番号", "R番"}},
                                        {{{1, 2}, 13}, {{1, 3}, 101}, {{1, 4}, 7}, {{3, 0}, 2600}, {{3, 1}, 2400},
                                         {{3, 2}, 100}, {{3, 4}, 101}, {{3, 5}, 99}});
    }
};

TEST_F(DirectMethodCheck, NoFileNoMessageAndAMissingRecordOneMessage) {
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(std::filesystem::exists(folder() + "/Qv_SO_S01.MDB"));
    putRecord("B", 1);
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[A01-3] の収益直接法データが存在しません。");
    SO_KEISAN::CheckChokusetsuDataIfKey("", 0);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(DirectMethodCheck, TheRecordIsRecomputedAndWrittenAndASecondCheckChangesNothing) {
    putRecord("A01", 3, {{{5, 14}, 777}});  // the older place of page 3 value 18
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    EXPECT_TRUE(rows().empty());
    auto first = stored("A01", 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(3, 111), 200'000);   // ⑥ of the line
    EXPECT_NE(first->value(6, 9).value_or(0), 0);
    EXPECT_EQ(first->value(3, 18), 777);
    EXPECT_EQ(first->value(3, 801), 0);  // row 8's check cells
    EXPECT_EQ(first->code(1, 16), 0);    // codes written even when missing
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    auto second = stored("A01", 3);
    EXPECT_EQ(first->values, second->values);
    EXPECT_EQ(first->fields, second->fields);
    EXPECT_TRUE(rows().empty());
}

// A rental case deleted since the card adopted it keeps its key and its figures on the card, and is
// named at every print, not only the first.
TEST_F(DirectMethodCheck, AGoneRentalCaseKeepsItsKeyAndIsNamedAtEveryPrint) {
    putRental("R12", 46);
    putRecord("A01", 3, {{{2, 0}, 45}, {{2, 4}, 2500}, {{2, 5}, 2300}, {{2, 14}, 46}});
    case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", "A01", 3,
                                    {{"㎡管理番号１", "R12"}, {"㎡管理番号２", "R12"}}, {});
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[A01-3] で採用している、R12－45の事例が、賃貸事例マスタの中に存在しません。確認をしてください！");
    auto c = stored("A01", 3);
    EXPECT_EQ(c->text("㎡管理番号１"), "R12");
    EXPECT_EQ(c->value(2, 0), 45);
    EXPECT_EQ(c->value(2, 4), 2500);  // its rents stay
    EXPECT_EQ(c->text("事例番号２"), "R番");
    EXPECT_EQ(c->value(2, 18), 2600);
    // Named again at the next print's run; within one run, once.
    const std::vector<std::string> first = rows();
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    EXPECT_EQ(rows(), first);
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    EXPECT_EQ(rows(), first);
}

TEST_F(DirectMethodCheck, AReadErrorIsReportedAndNothingIsWritten) {
    putRental("R12", 46);
    // The rental case lacks its value rows: the read fails; the user learns which record.
    {
        auto db = dao::Database::open(folder() + "/SO_S05.MDB");
        db.execute("DELETE FROM 賃貸事例２ WHERE 頁番号 = 3");
    }
    putRecord("A01", 3, {{{2, 14}, 46}});
    case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", "A01", 3,
                                    {{"㎡管理番号２", "R12"}}, {});
    SO_KEISAN::CheckChokusetsuData("A01", 3);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].rfind("[A01-3] の収益直接法データを読み込めません。", 0), 0u);
    EXPECT_FALSE(stored("A01", 3)->value(3, 11));
}

}  // namespace
