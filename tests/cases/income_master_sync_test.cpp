// The direct-method master kept in step with its land's survey sheet, and its 宅地区分 as the
// land-residual pages ask for it.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "case_fixture.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/income_master_sync.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace {

using P = std::pair<double, double>;

// Sets up both sides of a sync in the test folder: page files with a land's survey sheet and its
// adopted master, and the master file itself. A sync changes a master when the land's income page
// names it and the master's own 宅地番号 is that land.
class IncomeMasterSync : public CaseStoreTest {
protected:
    void putDirectMaster(const std::string& name, double number, int landKind, const std::string& landNumber,
                         const std::map<P, double>& values) {
        const std::string file = inFile("Qv_SO_S01.MDB");
        // Created by the first call and reused afterwards, so several masters can share one file
        // within a test.
        if (!std::filesystem::exists(file)) store::createDatabase(file, cases::directMethodLayout().database("Qv_SO_S01"));
        auto db = dao::Database::open(file);
        cases::FlatCase c;
        c.key = {name, number};
        // The names passed to writeFlatCase below repeat these three keys, so a field added here
        // belongs in that list too.
        c.fields = {{"一般大規模区分", 0}, {"宅地区分", landKind}, {"宅地番号", landNumber}};
        for (const auto& [k, v] : values) c.values[k] = v;
        db.beginTrans();
        cases::writeFlatCase(db, cases::directMethodLayout(), c, {"一般大規模区分", "宅地区分", "宅地番号"});
        db.commitTrans();
    }
    // Opens the file afresh for each read, so the tests see what was committed. A missing master
    // records a failure and returns an empty case, which lets the test go on without dereferencing
    // an empty optional.
    cases::FlatCase master(const std::string& name, double number) {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        auto c = cases::readFlatCase(db, cases::directMethodLayout(), cases::CaseKey{name, number});
        EXPECT_TRUE(c);
        return c ? *c : cases::FlatCase{};
    }
    void putPage(const std::string& page, const std::string& land, const store::PageValues& values) {
        const std::string file = inFile(page + ".MDB");
        if (!std::filesystem::exists(file)) SOU_SOUZO::CreatePageDatabase(page, file);
        auto db = dao::Database::open(file);
        store::savePage(db, land, values);
    }
    // Text and number (1,1) of page SO_04 name the master a land has adopted. Calling it again for
    // the same land points that land at another master.
    void adopt(const std::string& land, const std::string& name, double number) {
        store::PageValues income;
        income.texts[{1, 1}] = name;
        income.numbers[{1, 1}] = number;
        putPage("SO_04", land, income);
    }
    void SetUp() override {
        CaseStoreTest::SetUp();
        // The numbers all differ, so a value copied to the wrong place shows up. L-1 adopts master
        // M 1 here, but the master isn't written: each test puts it with the land kind and values
        // it needs.
        store::PageValues sheet;
        sheet.texts[{1, 27}] = "市街化";
        sheet.texts[{1, 28}] = " 第一種住居地域 ";
        sheet.texts[{1, 29}] = "（都）";  // no fire-zone word
        sheet.texts[{1, 6}] = "市道";
        sheet.numbers[{1, 9}] = 120;
        sheet.numbers[{1, 10}] = 10;
        sheet.numbers[{1, 11}] = 12;
        sheet.numbers[{1, 17}] = 60;
        sheet.numbers[{1, 7}] = 200;
        sheet.numbers[{1, 8}] = 160;
        sheet.numbers[{1, 2}] = 6;
        putPage("SO_H1", "L-1", sheet);
        adopt("L-1", "M", 1);
    }
};

TEST_F(IncomeMasterSync, TakuchiKubunOfAMaster) {
    putDirectMaster("M", 1, 2, "L", {});
    EXPECT_EQ(SO_KEISAN::GetChokusetsuTakuchiKubun(fileFolder(), "M", 1), 2);
    // A lookup that finds nothing answers 0 instead of throwing, whether the number is unknown,
    // the folder is empty or the key is blank.
    EXPECT_EQ(SO_KEISAN::GetChokusetsuTakuchiKubun(fileFolder(), "M", 9), 0);
    EXPECT_EQ(SO_KEISAN::GetChokusetsuTakuchiKubun("", "M", 1), 0);
    EXPECT_EQ(SO_KEISAN::GetChokusetsuTakuchiKubun(fileFolder(), "", 0), 0);
    EXPECT_EQ(SO_KEISAN::GetChokusetsuTakuchiKubun(dir.str(), "M", 1), 0);  // no master file there
}

TEST_F(IncomeMasterSync, SurveySheetReachesTheAdoptedMaster) {
    // The amounts are divided by the sheet's 120: 1,000,000 gives 8,333 and 250,000 gives 2,083.
    // The 50 in (1,14) has no hand-entry mark, so the sheet's 60 replaces it.
    putDirectMaster("M", 1, 3, "L-1",
                    {{P{3, 11}, 1'000'000}, {P{5, 22}, 250'000}, {P{6, 9}, 12'345'678}, {P{6, 5}, 0}, {P{1, 14}, 50}});
    SO_KEISAN::SyncChokusetsuFromH1("L-1");
    const auto m = master("M", 1);
    EXPECT_EQ(m.text("区域区分"), "市街化区域");
    EXPECT_EQ(m.text("用途地域"), "１住居");
    EXPECT_EQ(m.text("防火区分"), "");  // not recognised: left as it was
    EXPECT_EQ(m.text("道路種類"), "市道");
    EXPECT_EQ(m.code(1, 9), 1);
    EXPECT_EQ(m.code(1, 10), 15);
    EXPECT_EQ(m.code(1, 14), 31);
    EXPECT_FALSE(m.code(1, 13));
    EXPECT_EQ(m.value(1, 17), 120);
    EXPECT_EQ(m.value(1, 14), 60);
    EXPECT_EQ(m.value(1, 16), 160);
    EXPECT_EQ(m.value(1, 20), 6);
    EXPECT_EQ(m.value(3, 12), 8'333);
    EXPECT_EQ(m.value(5, 23), 2'083);
    // The share comes from the undivided amounts, 250,000 of 1,000,000. Taken from the rounded
    // results, 2,083 of 8,333, it would be about 24.998 and fail this comparison.
    EXPECT_DOUBLE_EQ(*m.value(5, 24), 25.0);
    // 12,345,678 / 120 is about 102,880.65, and the larger result is rounded to 103,000 rather
    // than to the yen.
    EXPECT_EQ(m.value(6, 10), 103'000);
    EXPECT_EQ(m.value(6, 7), 0);
}

TEST_F(IncomeMasterSync, TypedRatiosAndForeignMastersAreLeftAlone) {
    putDirectMaster("M", 1, 3, "L-1", {{P{1, 14}, 50}, {P{1, 16}, 150}, {P{6, 9}, 100'000}});
    {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        // The statement has no WHERE and marks every master in the table. M is the sole one at
        // this point; N is put later and stays unmarked.
        db.execute("UPDATE 直接法１ SET 基準建ぺい率手入力 = 1, 基準容積率手入力 = 1");
    }
    SO_KEISAN::SyncChokusetsuForLandKind(1, "L-1");
    auto m = master("M", 1);
    // The sheet offers 60 and 160, but both ratios are marked as typed by hand. Value (1,15) has
    // no such mark and takes the sheet's 200.
    EXPECT_EQ(m.value(1, 14), 50);
    EXPECT_EQ(m.value(1, 16), 150);
    EXPECT_EQ(m.value(1, 15), 200);
    EXPECT_EQ(m.value(6, 10), 833);  // 833.33 under 1,000: to the yen

    putDirectMaster("N", 2, 3, "L-2", {{P{1, 17}, 99}});
    // L-1 now names N, while N's own 宅地番号 is L-2. That mismatch must stop the write, or the 99
    // would become 120.
    adopt("L-1", "N", 2);
    SO_KEISAN::SyncChokusetsuFromH1("L-1");
    EXPECT_EQ(master("N", 2).value(1, 17), 99);  // another land's master
    SO_KEISAN::SyncChokusetsuForLandKind(4, "L-1");                 // no sync for other kinds
}

// A run over several lands: a land whose write fails is rolled back alone, the lands before and after
// it are committed; the record the run hands on equals a fresh read of the master.
TEST_F(IncomeMasterSync, RunRollsBackOnlyTheFailingLand) {
    store::PageValues sheet;
    sheet.texts[{1, 27}] = "市街化";
    sheet.numbers[{1, 9}] = 150;
    for (const char* land : {"L-2", "L-3"}) putPage("SO_H1", land, sheet);
    adopt("L-2", "B", 2);
    adopt("L-3", "C", 3);
    // The starting values 1, 2 and 3 in (1,17) tell an untouched master from a synced one, which
    // would hold 120 for L-1 or 150 for the others.
    putDirectMaster("M", 1, 1, "L-1", {{P{3, 11}, 1'000'000}, {P{1, 17}, 1}});
    putDirectMaster("B", 2, 1, "L-2", {{P{1, 17}, 2}});
    putDirectMaster("C", 3, 1, "L-3", {{P{1, 17}, 3}});
    {
        // The triggers come after the masters are put, as they would refuse B's own first insert
        // too. Covering both INSERT and UPDATE makes the refusal independent of how the store
        // rewrites a row.
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        for (const char* when : {"INSERT", "UPDATE"})
            db.execute(std::string("CREATE TRIGGER refuse_b_") + when + " BEFORE " + when +
                       " ON 直接法２ WHEN NEW.管理１ = 'B' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    {
        // The run lives in its own block because its destructor has to finish before the masters
        // are read again below.
        SO_KEISAN::ChokusetsuSyncRun run;
        run.FromSheet(1, "L-1");
        const cases::FlatCase* known = nullptr;
        ASSERT_TRUE(run.Record("M", 1, known));
        ASSERT_NE(known, nullptr);
        // Read through the run's own connection, so the comparison also sees writes that are not
        // committed yet.
        const auto fresh = cases::readFlatCase(*run.Master(), cases::directMethodLayout(), {"M", 1});
        ASSERT_TRUE(fresh);
        EXPECT_EQ(known->fields, fresh->fields);
        EXPECT_EQ(known->values, fresh->values);
        EXPECT_EQ(known->codes, fresh->codes);
        EXPECT_FALSE(run.Record("M", 2, known));

        EXPECT_THROW(run.FromSheet(1, "L-2"), std::exception);
        // A land that was rolled back must leave no record to hand on, or a caller would work with
        // values the file doesn't hold. The run itself stays usable, as the next land shows.
        EXPECT_FALSE(run.Record("B", 2, known));
        run.FromSheet(1, "L-3");
    }  // left without Finish: what the run wrote is committed
    EXPECT_EQ(master("M", 1).value(1, 17), 120);
    EXPECT_EQ(master("M", 1).text("区域区分"), "市街化区域");
    const auto b = master("B", 2);
    EXPECT_EQ(b.value(1, 17), 2);  // its fields were written before the refusal and are undone too
    EXPECT_EQ(b.text("区域区分"), "");
    EXPECT_FALSE(b.code(1, 9));
    EXPECT_EQ(master("C", 3).value(1, 17), 150);
    EXPECT_EQ(master("C", 3).text("区域区分"), "市街化区域");
}

}  // namespace
