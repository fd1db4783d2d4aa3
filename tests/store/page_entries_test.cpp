// Whether a land's row of a report page holds an entry: what a page opened and left without a key
// typed stores (empty boxes, neutral factors, the half-years' periods) holds none; anything a user
// enters, a 0 typed as a half-year's rate among them, does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "store/page_entries.h"

#include <filesystem>

#include "platform/dao/database.h"
#include "store/page_databases.h"
#include "store/rebuild.h"
#include "support/temp_dir.h"

namespace {

TEST(PageEntries, WhatAPageLeftUntouchedStoresHoldsNoEntry) {
    struct Case {
        const char* what;
        const char* page;
        std::function<void(store::PageValues&)> fill;
        bool holds;
    } const cases[] = {
        {"nothing at all", "SO_08", [](store::PageValues&) {}, false},
        {"empty boxes, zeros and neutral factors", "SO_03",
         [](store::PageValues& v) {
             v.numbers[{1, 1}] = std::nullopt;
             v.numbers[{1, 2}] = 0.0;
             v.numbers[{1, 6}] = 100.0;
             v.numbers[{2, 0}] = 0.0;
             v.texts[{1, 1}] = std::string();
             v.memos[{1, 16}] = std::string("\r\n\xE3\x80\x80 ");
             v.head["算定方法"] = dao::Null;
         },
         false},
        {"the half-years' periods from the title page, no rate", "SO_07",
         [](store::PageValues& v) {
             v.texts[{1, 18}] = std::string("令和");
             v.texts[{1, 36}] = std::string("令和");
             v.numbers[{1, 24}] = 7.0;
             v.numbers[{1, 49}] = 7.0;
             v.numbers[{1, 25}] = std::nullopt;
         },
         false},
        {"a half-year's rate typed 0", "SO_21", [](store::PageValues& v) { v.numbers[{1, 50}] = 0.0; }, true},
        {"a figure", "SO_06", [](store::PageValues& v) { v.numbers[{1, 1}] = 998000.0; }, true},
        {"a negative figure", "SO_03", [](store::PageValues& v) { v.numbers[{1, 62}] = -5.0; }, true},
        {"a text", "SO_11", [](store::PageValues& v) { v.texts[{1, 2}] = std::string("千代田区"); }, true},
        {"a memo", "SO_16", [](store::PageValues& v) { v.memos[{1, 6}] = std::string("決定した。"); }, true},
        {"a tick", "SO_09", [](store::PageValues& v) { v.numbers[{2, 3}] = 1.0; }, true},
        {"a method chosen", "SO_04", [](store::PageValues& v) { v.head["算定方法"] = 3.0; }, true},
        {"a grid cell", "SO_05", [](store::PageValues& v) { v.gridTexts[{1, 3, 1, 1}] = std::string("街路"); }, true},
        {"the golf survey sheet's 市街地 as it starts", "SO_H5", [](store::PageValues& v) { v.numbers[{3, 0}] = 1.0; }, false},
        {"its その他 ticked", "SO_H5", [](store::PageValues& v) { v.numbers[{3, 1}] = 1.0; }, true},
        {"a survey sheet's figure", "SO_H1", [](store::PageValues& v) { v.numbers[{1, 20}] = 139.7; }, true},
        {"a year on a page other than the rates' own", "SO_08", [](store::PageValues& v) { v.numbers[{1, 24}] = 7.0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::LoadedPage row;
        row.found = true;
        c.fill(row.values);
        EXPECT_EQ(store::HoldsEntries(c.page, row), c.holds);
        row.found = false;
        EXPECT_FALSE(store::HoldsEntries(c.page, row));
    }
    // A row of another database (the registry, a document) holds entries once found.
    store::LoadedPage other;
    other.found = true;
    EXPECT_TRUE(store::HoldsEntries("SO_02", other));
    EXPECT_TRUE(store::HoldsEntries("SO_OPT_03", other));
}

}  // namespace

// --- the record of what was typed or chosen ---------------------------------------------------------


namespace {

store::BoxKey number(double index, double group = 1) { return store::BoxKey::number({group, index}); }
store::BoxKey text(double index) { return store::BoxKey::text({1, index}); }

// What a page's own save says of its boxes: `entered` typed or chosen, the rest none of the user's.
store::EntryUpdate pageSave(const char* page, const store::PageValues& held, std::set<store::BoxKey> entered) {
    return store::PageEntryUpdate(page, held, [&](const store::BoxKey& k) { return entered.count(k) != 0; });
}

TEST(EntryRecords, WhatWasTypedOrChosenIsEnteredWhateverItHoldsAndACopyIsNone) {
    store::PageValues v;
    v.numbers[{1, 1}] = 0.0;                               // typed 0
    v.numbers[{1, 2}] = 100.0;                             // typed 100
    v.numbers[{1, 3}] = 1052300.0;                         // the registry's area, copied in
    v.numbers[{1, 4}] = std::nullopt;                      // typed and emptied again
    v.texts[{1, 46}] = std::string("市原市");              // the registry's municipality, copied in
    v.numbers[{2, 0}] = 0.0;                               // nobody's 0
    v.head["算定方法"] = 2.0;                              // an option chosen
    const auto u = pageSave("SO_H2", v, {number(1), number(2), number(4), store::BoxKey::head("算定方法")});
    store::PageValues row = v;
    row.entries = store::UpdatedEntryRecord("SO_H2", std::nullopt, v, u, false);
    ASSERT_TRUE(row.entries);
    struct Case {
        const char* what;
        store::BoxKey box;
        bool entered;
    } const cases[] = {
        {"a typed 0", number(1), true},           {"a typed 100", number(2), true},
        {"a copied area", number(3), false},      {"a box typed empty", number(4), false},
        {"a copied text", text(46), false},       {"nobody's 0", number(0, 2), false},
        {"a method chosen", store::BoxKey::head("算定方法"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(store::EnteredBox("SO_H2", row, c.box), c.entered) << c.what;
    EXPECT_EQ(store::StoredFigure(row, {1, 1}), std::optional<double>(0));
    EXPECT_EQ(store::StoredFigure(row, {1, 3}), std::nullopt);
    EXPECT_TRUE(store::HoldsEntries("SO_H2", row));
    // The same row with nothing typed holds no entry, though its copies look like entries.
    row.entries = store::UpdatedEntryRecord("SO_H2", std::nullopt, v, pageSave("SO_H2", v, {}), false);
    EXPECT_FALSE(store::HoldsEntries("SO_H2", row));
    // A value another writer put in place of a copy (an import, a restore) reads by its look; a row
    // without a record as rows of earlier versions read.
    row.texts[{1, 46}] = std::string("千代田区");
    EXPECT_TRUE(store::EnteredBox("SO_H2", row, text(46)));
    row.entries.reset();
    EXPECT_TRUE(store::EnteredBox("SO_H2", row, number(3)));
    EXPECT_FALSE(store::EnteredBox("SO_H2", row, number(1)));
}

// A box the user typed or chose whose value another writer changed since (a tool that clears it to
// 0, a restore, an import) reads by its look; as the user left it, it stays the user's, a 0 among
// them. A record that kept no value of a box (its older form) holds the box the user's whatever it
// holds.
TEST(EntryRecords, AValueTheUserEnteredThatAnotherWriterChangedSinceReadsByItsLook) {
    store::PageValues v;
    v.numbers[{1, 1}] = 0.0;                      // typed 0
    v.numbers[{1, 5}] = 1234.0;                   // an adopted case's number
    v.texts[{1, 3}] = std::string("T01-15");      // its name
    v.memos[{1, 6}] = std::string("市場の特性");  // typed
    store::PageValues row = v;
    row.entries = store::UpdatedEntryRecord("SO_03", std::nullopt, v,
                                            pageSave("SO_03", v, {number(1), number(5), text(3), store::BoxKey::memo({1, 6})}), false);
    ASSERT_TRUE(row.entries);
    // Written again from the text the table keeps.
    row.entries = store::EntryRecordOfText(store::EntryRecordText(*row.entries));
    ASSERT_TRUE(row.entries);
    for (const auto& box : {number(1), number(5), text(3), store::BoxKey::memo({1, 6})})
        EXPECT_TRUE(store::EnteredBox("SO_03", row, box));
    // The cases cleared by another hand: figures 0, names empty; the memo written over.
    row.numbers[{1, 5}] = 0.0;
    row.numbers[{1, 1}] = 0.0;
    row.texts[{1, 3}] = std::string();
    row.memos[{1, 6}] = std::string("別の文");
    EXPECT_FALSE(store::EnteredBox("SO_03", row, number(5)));
    EXPECT_TRUE(store::EnteredBox("SO_03", row, number(1))) << "as typed";
    EXPECT_FALSE(store::EnteredBox("SO_03", row, text(3)));
    EXPECT_TRUE(store::EnteredBox("SO_03", row, store::BoxKey::memo({1, 6}))) << "a text, as it looks";
    EXPECT_EQ(store::StoredFigure(row, {1, 1}), std::optional<double>(0));
    row.numbers[{1, 1}] = std::nullopt;
    row.memos[{1, 6}] = std::string();
    EXPECT_FALSE(store::HoldsEntries("SO_03", row));
    row.memos[{1, 6}] = std::string("市場の特性");
    EXPECT_TRUE(store::HoldsEntries("SO_03", row));
    // An older record keeps no value: the box is the user's while it holds one.
    store::EntryRecord older;
    older.entered[number(5)];
    row.entries = store::EntryRecordOfText(store::EntryRecordText(older));
    row.numbers[{1, 5}] = 0.0;
    EXPECT_TRUE(store::EnteredBox("SO_03", row, number(5)));
}

TEST(EntryRecords, ARecordReadsBackAsWrittenAndAnUnreadableLineIsPassedOver) {
    store::EntryRecord r;
    r.entered = {{number(25), dao::Variant(0.0)},
                 {store::BoxKey::head("地域条件１"), dao::Variant(std::string("普通\t住宅"))},
                 {store::BoxKey::gridText({1, 3, 2, 4}), {}},
                 {store::BoxKey::memo({1, 6}), dao::Variant(std::string("一行目\n二行目"))}};
    r.shown[text(46)] = dao::Variant(std::string("市原市\t五井\n「1\\2」"));
    r.shown[number(0.5, 2)] = dao::Variant(1052300.25);
    EXPECT_EQ(store::EntryRecordOfText(store::EntryRecordText(r)), std::optional(r));
    EXPECT_EQ(store::EntryRecordOfText(""), std::optional(store::EntryRecord{}));
    for (const char* bad : {"+\tN\t1", "+\tN\t1\t2\tn\tx", "*\tN\t1\t2", "-\tN\t1\t2\tn\tx", "+\tT\t1\t2\textra", "-\tT\t1\t2\ts\t\\q",
                            "-\tn\t1\t2\t3\t4\tn\t5\textra", "+\tN\t1\t2\tn\t"})
        EXPECT_EQ(store::EntryRecordOfText(bad), std::nullopt) << bad;
    // A line that cannot be read among lines that can (a record damaged, cut short): the others hold,
    // its box reads by its look.
    const std::string typed0 = store::EntryRecordText(r);
    for (const char* damage : {"+\tN\t1\t99\tn\n", "+\tN\t1\t2\tn\tx\n", "\x01\xFF garbage\n", "-\tT\t1\t2\ts\t\\q\n"}) {
        SCOPED_TRACE(damage);
        EXPECT_EQ(store::EntryRecordOfText(damage + typed0), std::optional(r));
        EXPECT_EQ(store::EntryRecordOfText(typed0 + damage), std::optional(r));
    }
    // Lines in any order, a figure of any length, a box named twice: the last line of it holds.
    const std::string digits = "1" + std::string(70, '0');
    const auto read = store::EntryRecordOfText("-\tT\t1\t9\ts\tb\n+\tN\t1\t" + digits + "\tn\t0.5\n-\tT\t1\t2\ts\ta\n-\tT\t1\t9\ts\tc\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entered, (std::map<store::BoxKey, dao::Variant>{{number(1e70), dao::Variant(0.5)}}));
    EXPECT_EQ(read->shown, (std::map<store::BoxKey, dao::Variant>{{text(2), dao::Variant(std::string("a"))},
                                                                  {text(9), dao::Variant(std::string("c"))}}));
}

class EntryRecordFiles : public ::testing::Test {
protected:
    std::string path(const char* page) const { return (dir.path() / (std::string(page) + ".MDB")).string(); }
    dao::Database make(const char* page) { return SOU_SOUZO::CreatePageDatabase(page, path(page)); }
    testing_support::TempDir dir;
};

// A page's save writes the land's record beside its row in a table no list shows; a load gives it
// back; the figures the check works out stay none of the user's and what was typed stays typed.
TEST_F(EntryRecordFiles, ThePagesSaveKeepsTheRecordBesideTheRowWhereNoListShowsIt) {
    dao::Database db = make("SO_08");
    store::PageValues v;
    v.numbers[{1, 1}] = 0.0;
    v.numbers[{1, 7}] = 5000000.0;
    ASSERT_TRUE(store::savePage(db, "市原-1", v, pageSave("SO_08", v, {number(1)})));
    const auto tables = db.tableNames();
    EXPECT_EQ(std::find(tables.begin(), tables.end(), store::kEntryRecordTable), tables.end());
    EXPECT_FALSE(db.hasTable(store::kEntryRecordTable));
    store::LoadedPage row = store::loadPage(db, "市原-1");
    ASSERT_TRUE(row.values.entries);
    EXPECT_EQ(row.values.entries->entered, (std::map<store::BoxKey, dao::Variant>{{number(1), dao::Variant(0.0)}}));
    EXPECT_EQ(row.values.entries->shown.count(number(7)), 1u);
    EXPECT_TRUE(store::HoldsEntries("SO_08", row));
    // The check writes a figure it worked out over the typed 0 and another beside it.
    store::PageValues worked;
    worked.numbers[{1, 7}] = 6000000.0;
    worked.numbers[{1, 8}] = 30000.0;
    store::savePage(db, "市原-1", worked, store::EntryUpdate{store::EntryUpdate::By::Code, {}, {}});
    row = store::loadPage(db, "市原-1");
    EXPECT_TRUE(store::EnteredBox("SO_08", row.values, number(1)));
    EXPECT_FALSE(store::EnteredBox("SO_08", row.values, number(7)));
    EXPECT_FALSE(store::EnteredBox("SO_08", row.values, number(8)));
    // Loading many lands at once gives each its record; a land of another spelling is the same land.
    const auto pages = store::loadPages(db, {"市原-1", "市原－１"});
    EXPECT_EQ(pages.at("市原-1").values.entries, row.values.entries);
    EXPECT_EQ(pages.at("市原－１").values.entries, row.values.entries);
    // A row an earlier version stored has no record and keeps none when the check writes into it.
    store::savePage(db, "市原-2", v);
    store::savePage(db, "市原-2", worked, store::EntryUpdate{store::EntryUpdate::By::Code, {}, {}});
    EXPECT_EQ(store::loadPage(db, "市原-2").values.entries, std::nullopt);
    // A command of the user's makes what it writes the user's.
    store::PageValues chosen;
    chosen.numbers[{1, 9}] = 0.0;
    store::savePage(db, "市原-2", chosen, store::EntryUpdate{store::EntryUpdate::By::User, {}, {}});
    row = store::loadPage(db, "市原-2");
    EXPECT_TRUE(store::EnteredBox("SO_08", row.values, number(9)));
    EXPECT_TRUE(store::EnteredBox("SO_08", row.values, number(7)));  // as it looks, a row of before
    // A database of no report page keeps none.
    dao::Database registry = SOU_SOUZO::CreateSO02Database(path("SO_02"));
    store::savePage(registry, "市原-1", v, pageSave("SO_02", v, {number(1)}));
    EXPECT_EQ(store::loadPage(registry, "市原-1").values.entries, std::nullopt);
}

// A record written again takes the place of the land's one, whichever spelling it was stored under
// (the key's width or letter case): one row, under the spelling written last, holding the last record.
TEST_F(EntryRecordFiles, ARecordWrittenAgainTakesTheLandsOnePlace) {
    dao::Database db = make("SO_08");
    store::EntryRecord a, b, c;
    a.entered[number(1)] = dao::Variant(1.0);
    b.entered[number(1)] = dao::Variant(2.0);
    b.shown[text(3)] = dao::Variant(std::string("長い") + std::string(1200, 'x'));  // beyond a page of the file
    c.entered[number(2)] = dao::Variant(3.0);
    auto stored = [&] {
        std::vector<std::pair<std::string, std::string>> rows;
        for (auto rs = db.openRecordset(std::string("SELECT 標準地番号, 記録 FROM \"") + store::kEntryRecordTable + "\""); !rs.Eof();
             rs.MoveNext())
            rows.emplace_back(rs[0].toText(), rs[1].toText());
        return rows;
    };
    store::WriteEntryRecord(db, "市原-1", a);
    store::WriteEntryRecord(db, "市原-2", c);
    store::WriteEntryRecord(db, "市原-1", b);
    EXPECT_EQ(store::LoadEntryRecord(db, "市原-1"), std::optional(b));
    store::WriteEntryRecord(db, "市原－１", a);
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair(std::string("市原－１"), store::EntryRecordText(a))), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair(std::string("市原-2"), store::EntryRecordText(c))), 1);
    EXPECT_EQ(store::LoadEntryRecord(db, "市原-1"), std::optional(a));
}

// The tools that move a land's rows carry its record: a new number takes it (in place of a stale
// one), a land deleted loses it, a merge copies it or, from a land without one, leaves none; the
// database rebuilt keeps every record.
TEST_F(EntryRecordFiles, TheRecordGoesWhereTheLandsRowsGo) {
    dao::Database db = make("SO_07");
    store::PageValues v;
    v.numbers[{1, 25}] = 0.0;
    store::savePage(db, "A-1", v, pageSave("SO_07", v, {number(25)}));
    store::savePage(db, "B-1", v, pageSave("SO_07", v, {}));
    store::RenameEntryRecord(db, "A-1", "B-1");
    EXPECT_EQ(store::LoadEntryRecord(db, "A-1"), std::nullopt);
    ASSERT_TRUE(store::LoadEntryRecord(db, "B-1"));
    EXPECT_EQ(store::LoadEntryRecord(db, "B-1")->entered, (std::map<store::BoxKey, dao::Variant>{{number(25), dao::Variant(0.0)}}));
    // The merge's target: the same page of another valuation file.
    std::filesystem::create_directories(dir.path() / "target");
    dao::Database other = SOU_SOUZO::CreatePageDatabase("SO_07", (dir.path() / "target" / "SO_07.MDB").string());
    store::CopyEntryRecord(db, other, "B-1");
    EXPECT_EQ(store::LoadEntryRecord(other, "B-1"), store::LoadEntryRecord(db, "B-1"));
    store::CopyEntryRecord(db, other, "C-1");
    EXPECT_EQ(store::LoadEntryRecord(other, "C-1"), std::nullopt);
    store::savePage(other, "D-1", v, pageSave("SO_07", v, {}));
    ASSERT_TRUE(store::LoadEntryRecord(other, "D-1"));
    store::CopyEntryRecord(db, other, "D-1");
    EXPECT_EQ(store::LoadEntryRecord(other, "D-1"), std::nullopt);
    const auto kept = store::LoadEntryRecords(db);
    db.close();
    const std::string rebuilt = (dir.path() / "rebuilt.MDB").string();
    store::RebuildDatabaseInto(path("SO_07"), rebuilt, "SO_07.MDB", false);
    dao::Database again = dao::Database::open(rebuilt);
    EXPECT_EQ(store::LoadEntryRecords(again), kept);
    store::DeleteEntryRecords(again, {"B-1"});
    EXPECT_EQ(store::LoadEntryRecord(again, "B-1"), std::nullopt);
}

namespace refused_commit {
std::string refuse(const std::string&) { return "バックアップ中のため保存できません。"; }
}  // namespace refused_commit

// The check's figures of several lands written in one transaction of a file that had no record yet,
// its commit refused: the record table the first land made goes with them, and the next load and
// save of the same file (on the connection the check keeps for its run) find none and make it anew.
TEST_F(EntryRecordFiles, RecordsWhoseCommitWasRefusedLeaveTheFileReadableAndWritable) {
    dao::Database db = make("SO_08");
    store::PageValues v;
    v.numbers[{1, 1}] = 5.0;
    db.beginTrans();
    ASSERT_TRUE(store::savePage(db, "市原-1", v, pageSave("SO_08", v, {number(1)})));
    ASSERT_TRUE(store::savePage(db, "市原-2", v, store::EntryUpdate{store::EntryUpdate::By::Code, {}, {}}));
    dao::setWriteGuard(&refused_commit::refuse);
    EXPECT_ANY_THROW(db.commitTrans());
    dao::setWriteGuard(nullptr);
    try {
        db.rollback();  // as the check's run does after a refused commit: nothing is left to take back
    } catch (const std::exception&) {
    }
    try {
        EXPECT_FALSE(store::loadPage(db, "市原-1").found);
        ASSERT_TRUE(store::savePage(db, "市原-1", v, pageSave("SO_08", v, {number(1)})));
        const store::LoadedPage row = store::loadPage(db, "市原-1");
        ASSERT_TRUE(row.values.entries);
        EXPECT_EQ(row.values.entries->entered, (std::map<store::BoxKey, dao::Variant>{{number(1), dao::Variant(5.0)}}));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

}  // namespace
