// The check of an old-format direct-method record before the case sheets print: rental cases
// refreshed or reported, assessed rents and averages recomputed, the record written back.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "cases/old_income_files.h"
#include "output/frm_msg_list.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "print/checks/page_checks.h"
#include "print/income/old_direct_check.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"

namespace {

class OldDirectCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
    }
    std::string s01() const { return folder() + "/SO_S01.MDB"; }
    std::vector<std::string> rows() {
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    // The record "D-1"/5 with slots a (R-A 1), b (R-B 2) and c (R-C 3): a's 建物格差修正 95 and
    // 地域要因 0, c's both 100; stale rents everywhere.
    void putRecord() {
        Sou_jirei::CreateS01Database(s01());
        auto db = dao::Database::open(s01());
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES ('D-1', 5, 1)");
        auto text = [&](int i, const std::string& v) {
            db.execute("INSERT INTO 文字テーブル VALUES ('D-1', 5, 'SO_S01_2', ?, ?)", {double(i), v});
        };
        auto num = [&](int i, double v) {
            db.execute("INSERT INTO 実数テーブル VALUES ('D-1', 5, 'SO_S01_2', ?, ?)", {double(i), v});
        };
        text(0, "R-A");
        num(0, 1);
        text(2, "R-B");
        num(14, 2);
        text(5, "R-C");
        num(28, 3);
        for (int o : {0, 28}) {
            num(o + 4, 999);
            num(o + 5, 888);
        }
        num(14 + 4, 0);  // slot b's stored rents are 0 and stay so while its case is gone
        num(14 + 5, 0);
        num(9, 95);
        num(10, 0);
        num(28 + 9, 100);
        num(28 + 10, 100);
    }
    void putRental(const std::string& name, double number, double real, double paid, double when) {
        case_store_testing::putFlatCase(folder(), "SO_S05.MDB", cases::rentalLayout(), "SO_S05", name, number,
                                        {{"事例番号", name + "番"}, {"所在地番", "本町1-1"}},
                                        {{{1, 2}, 13}, {{1, 3}, 101}, {{1, 4}, 7}, {{3, 0}, real}, {{3, 1}, paid},
                                         {{3, 2}, 100}, {{3, 4}, when}, {{3, 5}, 100}});
    }
    SO_KEISAN::OldChokusetsuRecord stored() {
        SO_KEISAN::OldChokusetsuRecord r;
        SO_KEISAN::RedimOldChokusetsuRecord(r);
        EXPECT_TRUE(SO_KEISAN::ReadOldChokusetsuRecord(s01(), "D-1", 5, "SO_S01_2", r));
        return r;
    }
};

TEST_F(OldDirectCheck, AnEmptyKeyDoesNothingAndAMissingRecordIsReportedOnce) {
    SO_KEISAN::CheckShuekiForPrint(nullptr, "", 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(std::filesystem::exists(s01()));
    // A missing file is a missing record; the print leaves no empty file behind.
    SO_KEISAN::CheckShuekiForPrint(nullptr, "X", 1);
    EXPECT_EQ(rows(), std::vector<std::string>{"[X-1] の収益直接法データが存在しません。"});
    EXPECT_FALSE(std::filesystem::exists(s01()));
    putRecord();
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckShuekiForPrint(nullptr, "X", 1);
    EXPECT_EQ(rows().size(), 1u);
}

// A rental case deleted since its adoption keeps its key and its stored entries, which still enter
// the computation, and is named at every print.
TEST_F(OldDirectCheck, SlotsAreRefreshedRecomputedAndAMissingCaseKeepsItsKey) {
    putRecord();
    putRental("R-A", 1, 2000, 1800, 102);
    putRental("R-C", 3, 2300, 2000, 100);
    SO_KEISAN::CheckShuekiForPrint(nullptr, "D-1", 5);
    EXPECT_EQ(rows(), std::vector<std::string>{"[D-1-5] で採用している、R-B－2の事例が、賃貸事例マスタの中に存在しません。"
                                               "確認をしてください！"});
    auto r = stored();
    // 2,000 x 1.02 x 100/95 = 2,147.37; the paid rent 1,800 gives 1,932.63.
    EXPECT_EQ(r.number(12), 2147);
    EXPECT_EQ(r.number(13), 1933);
    EXPECT_EQ(*r.checks[0], 1);  // 地域要因 0
    EXPECT_EQ(r.text(4), "本町1-1");
    EXPECT_EQ(r.text(6), "R-A番");
    EXPECT_EQ(r.number(3), 7);
    EXPECT_EQ(r.number(9), 95) << "kept from the record";
    EXPECT_EQ(r.text(2), "R-B");
    EXPECT_EQ(r.number(14), 2);
    EXPECT_EQ(*r.checks[1], 0);
    EXPECT_EQ(r.number(28 + 12), 2300);
    EXPECT_EQ(*r.checks[2], 0);
    // Only non-zero assessed rents count: (2,147 + 2,300) / 2 = 2,223.5.
    EXPECT_EQ(r.number(46), 2224);
    EXPECT_EQ(r.number(47), 1967);

    // Named again at the next print.
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckShuekiForPrint(nullptr, "D-1", 5);
    EXPECT_EQ(rows(), std::vector<std::string>{"[D-1-5] で採用している、R-B－2の事例が、賃貸事例マスタの中に存在しません。"
                                               "確認をしてください！"});
}

TEST_F(OldDirectCheck, NumberZeroPrintsNothingAfterTheDashAndAFailedWriteIsReported) {
    putRecord();
    putRental("R-Z", 9, 1000, 900, 100);
    {
        auto db = dao::Database::open(s01());
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE コントロール番号 = 0");
        db.execute("CREATE TRIGGER nowrite BEFORE UPDATE ON 実数テーブル BEGIN SELECT RAISE(ABORT, 'read only'); END");
    }
    SO_KEISAN::CheckShuekiForPrint(nullptr, "D-1", 5);
    const auto got = rows();
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0], "[D-1-5] で採用している、R-A－の事例が、賃貸事例マスタの中に存在しません。確認をしてください！");
    ASSERT_EQ(got.size(), 4u);  // b and c missing too, then the write
    EXPECT_EQ(got[3].rfind("[D-1-5] の収益直接法データを書き込めません。", 0), 0u);
    // Nothing of the check reached the file.
    auto r = stored();
    EXPECT_EQ(r.text(0), "R-A");
    EXPECT_EQ(r.number(12), 0);
}

}  // namespace
