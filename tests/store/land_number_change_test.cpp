// The batch change of standard-land numbers over a valuation file: the rows run in order against
// what the rows before them left, the whole file changes or nothing does (a damaged database, an
// error or a stop in the middle leaves every byte as it was), and leftovers under a new number are
// deleted only when the user agrees.
#include "store/land_number_change.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The land-keyed files of the fixture (beside the registry) and one file without land numbers.
const char* const kPages[] = {"SO_03", "SO_05", "SO_17", "SO_H1", "SO_TOOL_01"};

class LandNumberChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.path() / "0001";
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            dao::Database db = SOU_SOUZO::CreateSO02Database(path("SO_02.MDB"));
            db.beginTrans();
            double seq = 1;
            for (const char* land : {"A-1", "A-2", "A-3"}) {
                db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 1)", {seq++, land});
                db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)",
                           {land, std::string("所在 ") + land});
            }
            db.commitTrans();
        }
        for (const char* page : kPages) {
            dao::Database db = SOU_SOUZO::CreatePageDatabase(page, path(std::string(page) + ".MDB"));
            fill(db, page);
        }
        // What the user typed on the lands of a page, kept beside their rows.
        {
            dao::Database db = dao::Database::open(path("SO_03.MDB"));
            double n = 1;
            for (const char* land : {"A-1", "A-2", "A-3"}) {
                store::EntryRecord r;
                r.entered[store::BoxKey::number({1, n++})];
                store::WriteEntryRecord(db, land, r);
            }
        }
        {
            dao::Database db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_02", path("SO_OPT_02.MDB"));
            fill(db, "SO_OPT_02", false);
        }
        store::createDatabase(path("SO_PAGE.MDB"), store::pageNumberDatabase());
        {
            dao::Database db = dao::Database::open(path("SO_PAGE.MDB"));
            for (const char* land : {"A-1", "A-2", "A-3"})
                db.execute("INSERT INTO 主テーブル (標準地番号, 様式名, 頁番号) VALUES (?, 'SO_03', 5)", {land});
        }
        SOU_SOUZO::CreateDocumentDatabase("SO_OPT_01", path("SO_OPT_01.MDB"));
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // One head row and one value per land, the value telling the land and the file apart.
    void fill(dao::Database& db, const std::string& page, bool head = true) {
        db.beginTrans();
        double n = 1;
        for (const char* land : {"A-1", "A-2", "A-3"}) {
            if (head) db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {land, n++});
            db.execute("INSERT INTO SS文字テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES (?, 1, 0, 1, 1, ?)",
                       {land, page + " " + land});
        }
        db.commitTrans();
    }

    // file -> every (table, number, value text) of the land-keyed tables, sorted.
    std::map<std::string, std::multiset<std::string>> lands() const {
        std::map<std::string, std::multiset<std::string>> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".MDB") continue;
            dao::Database db = dao::Database::open(e.path().string());
            for (const auto& table : db.tableNames()) {
                const auto info = db.table(table);
                bool keyed = false, valued = false;
                for (const auto& f : info.fields) {
                    keyed |= f.name == "標準地番号";
                    valued |= f.name == "値";
                }
                if (!keyed) continue;
                auto rs = db.openRecordset(std::string("SELECT 標準地番号") + (valued ? ", 値" : "") + " FROM [" + table + "]");
                for (; !rs.Eof(); rs.MoveNext())
                    out[e.path().filename().string()].insert(table + "|" + rs["標準地番号"].toText() +
                                                             (valued ? "|" + rs["値"].toText() : ""));
            }
            for (const auto& [land, record] : store::LoadEntryRecords(db))
                out[e.path().filename().string()].insert(std::string(store::kEntryRecordTable) + "|" + land + "|" +
                                                         store::EntryRecordText(record));
        }
        return out;
    }

    std::map<std::string, std::string> bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            out[e.path().filename().string()] = e.is_directory() ? "<dir>" : readFile(e.path());
        return out;
    }

    // The lands with the numbers renamed (old -> new), as `lands()` reads them.
    static std::map<std::string, std::multiset<std::string>> renamed(
        const std::map<std::string, std::multiset<std::string>>& in, const std::map<std::string, std::string>& to) {
        std::map<std::string, std::multiset<std::string>> out;
        for (const auto& [file, rows] : in)
            for (std::string row : rows) {
                for (const auto& [from, dest] : to) {
                    const std::string key = "|" + from;
                    auto at = row.find(key);
                    if (at != std::string::npos && (at + key.size() == row.size() || row[at + key.size()] == '|')) {
                        row.replace(at + 1, from.size(), dest);
                        break;  // one rename per row: the map gives each old number its final one
                    }
                }
                out[file].insert(row);
            }
        return out;
    }

    TempDir dir;
    fs::path folder;
};

}  // namespace

TEST(LandNumberChange, VisitsThePageDatabasesTheDocumentsAndTheCardsInOrder) {
    const auto files = store::LandNumberChangeFiles(true);
    ASSERT_EQ(files.size(), 38u + 5 + 8 + 2 + 2 + 1);
    EXPECT_EQ(files.front(), "SO_02.MDB");
    EXPECT_EQ(files[37], "SO_39.MDB");
    EXPECT_EQ(files[38], "SO_H1.MDB");
    EXPECT_EQ(files[43], "SO_OPT_01.MDB");
    EXPECT_EQ(files[51], "SO_OPT_022.MDB");
    EXPECT_EQ(files.back(), "Qv_SO_S01.MDB");
    EXPECT_EQ(store::LandNumberChangeFiles(false).size(), files.size() - 1);
}

// Rows run in order: each is checked against the registry as the rows before it left it.
TEST_F(LandNumberChangeTest, RowsRunInOrderAgainstWhatTheEarlierRowsLeft) {
    struct Case {
        const char* name;
        std::vector<store::LandNumberChangeRow> rows;
        std::vector<std::size_t> converted;
        std::vector<std::size_t> refused;
        std::map<std::string, std::string> renames;  // the net effect
    };
    const std::vector<Case> cases = {
        {"one land", {{"A-1", "B-1"}}, {0}, {}, {{"A-1", "B-1"}}},
        {"a swap refuses both rows", {{"A-1", "A-2"}, {"A-2", "A-1"}}, {}, {0, 1}, {}},
        {"a number freed by an earlier row can be taken", {{"A-2", "Z-9"}, {"A-1", "A-2"}}, {0, 1}, {},
         {{"A-2", "Z-9"}, {"A-1", "A-2"}}},
        {"a chain moves the land on to its last number", {{"A-1", "X-1"}, {"X-1", "Y-1"}}, {0, 1}, {},
         {{"A-1", "Y-1"}}},
        {"a number taken by an earlier row is refused", {{"A-1", "X-1"}, {"A-3", "X-1"}}, {0}, {1}, {{"A-1", "X-1"}}},
        {"the registry compares as the database does", {{"A-3", "ａ－１"}}, {}, {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto before = lands();
        const auto beforeBytes = bytes();
        std::vector<std::size_t> refused;
        store::LandNumberChangeHooks hooks;
        hooks.refused = [&](std::size_t row, const std::string&) { refused.push_back(row); };
        const auto r = store::ChangeLandNumbers(folder.string(), c.rows, false, hooks);
        EXPECT_FALSE(r.failed) << r.message;
        EXPECT_EQ(r.convertedRows, c.converted);
        EXPECT_EQ(r.converted, static_cast<int>(c.converted.size()));
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(lands(), renamed(before, c.renames));
        if (c.converted.empty()) EXPECT_EQ(bytes(), beforeBytes) << "nothing converted, nothing written";
        EXPECT_EQ(bytes().size(), beforeBytes.size()) << "no work folder is left behind";
    }
}

// What the user typed on a land goes with its new number, in place of a record of a land deleted long
// ago that was left under it.
TEST_F(LandNumberChangeTest, TheRecordOfWhatWasTypedTakesTheNewNumberOverOneLeftThere) {
    {
        dao::Database db = dao::Database::open(path("SO_03.MDB"));
        store::EntryRecord stale;
        stale.entered[store::BoxKey::text({1, 9})];
        store::WriteEntryRecord(db, "B-1", stale);
    }
    const auto r = store::ChangeLandNumbers(folder.string(), {{"A-1", "B-1"}}, false);
    ASSERT_FALSE(r.failed) << r.message;
    dao::Database db = dao::Database::open(path("SO_03.MDB"));
    EXPECT_EQ(store::LoadEntryRecord(db, "A-1"), std::nullopt);
    ASSERT_TRUE(store::LoadEntryRecord(db, "B-1"));
    EXPECT_EQ(store::LoadEntryRecord(db, "B-1")->entered.size(), 1u);
    EXPECT_EQ(store::LoadEntryRecord(db, "B-1")->entered.count(store::BoxKey::number({1, 1})), 1u);
}

TEST_F(LandNumberChangeTest, LeftoversUnderTheNewNumberGoOnlyWhenTheUserAgrees) {
    {
        dao::Database db = dao::Database::open(path("SO_05.MDB"));
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('O-9', 1, 1, 99)");
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('O-9', 2, 7, 98)");
    }
    const auto before = lands();
    const auto beforeBytes = bytes();
    std::vector<std::string> offered;
    store::LandNumberChangeHooks hooks;
    hooks.removeLeftovers = [&](std::size_t, const std::string& number, const std::vector<std::string>& files) {
        EXPECT_EQ(number, "O-9");
        offered = files;
        return false;
    };
    auto r = store::ChangeLandNumbers(folder.string(), {{"A-3", "O-9"}}, false, hooks);
    EXPECT_EQ(r.converted, 0);
    EXPECT_EQ(offered, std::vector<std::string>{"SO_05.MDB"});
    EXPECT_EQ(bytes(), beforeBytes);

    hooks.removeLeftovers = [](std::size_t, const std::string&, const std::vector<std::string>&) { return true; };
    r = store::ChangeLandNumbers(folder.string(), {{"A-3", "O-9"}}, false, hooks);
    EXPECT_EQ(r.converted, 1);
    auto expected = renamed(before, {{"A-3", "O-9"}});
    expected["SO_05.MDB"].erase("実数テーブル|O-9|99");
    expected["SO_05.MDB"].erase("実数テーブル|O-9|98");
    EXPECT_EQ(lands(), expected);
}

// Fault injection: a damaged database among the pages, an error raised by the progress hook while
// the rows run, and a stop: each leaves every byte of the file as it was.
TEST_F(LandNumberChangeTest, AFailureOrAStopInTheMiddleLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        bool damaged;
        int throwAt;  // progress step at which the hook throws (0: never)
        int stopAt;   // progress step at which the hook stops (0: never)
        const char* messagePart;
    };
    // One progress step per database copied, per row, and per database written: SO_02, the five
    // pages, SO_OPT_02 and SO_PAGE.
    const int copies = 8;
    for (Case c : {Case{"damaged page database", true, 0, 0, "SO_20.MDB"},
                   Case{"error between the second and third row", false, copies + 2, 0, "injected"},
                   Case{"stop after the second row", false, 0, copies + 2, nullptr},
                   Case{"error while the fourth database is written", false, copies + 3 + 4, 0, "injected"},
                   Case{"stop while the databases are written", false, 0, copies + 3 + 6, nullptr}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.damaged) writeFile(folder / "SO_20.MDB", std::string(4096, 'x'));
        const auto beforeBytes = bytes();
        store::LandNumberChangeHooks hooks;
        hooks.progress = [&](int done, int) {
            if (done == c.throwAt) throw std::runtime_error("injected failure");
            return done != c.stopAt;
        };
        const auto r = store::ChangeLandNumbers(folder.string(), {{"A-1", "B-1"}, {"A-2", "B-2"}, {"A-3", "B-3"}},
                                                false, hooks);
        EXPECT_EQ(r.converted, 0);
        EXPECT_TRUE(r.convertedRows.empty());
        if (c.messagePart) {
            EXPECT_TRUE(r.failed);
            EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
        } else {
            EXPECT_TRUE(r.stopped);
            EXPECT_FALSE(r.failed);
        }
        EXPECT_EQ(bytes(), beforeBytes);
    }
}

TEST_F(LandNumberChangeTest, ARegistryThatIsMissingIsReported) {
    fs::remove(folder / "SO_02.MDB");
    const auto r = store::ChangeLandNumbers(folder.string(), {{"A-1", "B-1"}}, false);
    EXPECT_TRUE(r.failed);
    EXPECT_NE(r.message.find("SO_02.MDB"), std::string::npos);
}

// The direct-method cards follow when asked: only cards with a key of their own and a record key
// value (page 1, value 4) move to the new number.
TEST_F(LandNumberChangeTest, DirectMethodCardsFollowWhenAsked) {
    auto makeCards = [&] {
        fs::remove(folder / "Qv_SO_S01.MDB");
        dao::Database db = dao::Database::create(path("Qv_SO_S01.MDB"));
        db.execute("CREATE TABLE 直接法１ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 宅地番号 VARCHAR(30) COLLATE JAPANESE)");
        db.execute("CREATE TABLE 直接法２ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 頁番号 DOUBLE, 値番号 DOUBLE, 値 DOUBLE)");
        struct Card {
            const char* name;
            double number;
            const char* land;
            bool keyValue;
        };
        for (Card c : {Card{"K", 1, "A-1", true}, Card{"K", 2, "A-1", false}, Card{"", 0, "A-1", true},
                       Card{"K", 3, "A-2", true}}) {
            db.execute("INSERT INTO 直接法１ VALUES (?, ?, ?)", {c.name, c.number, c.land});
            if (c.keyValue) db.execute("INSERT INTO 直接法２ VALUES (?, ?, 1, 4, 1)", {c.name, c.number});
        }
    };
    auto cards = [&] {
        std::vector<std::string> out;
        dao::Database db = dao::Database::open(path("Qv_SO_S01.MDB"));
        for (auto rs = db.openRecordset("SELECT * FROM 直接法１ ORDER BY 管理２"); !rs.Eof(); rs.MoveNext())
            out.push_back(rs["宅地番号"].toText());
        return out;
    };
    makeCards();
    ASSERT_EQ(store::ChangeLandNumbers(folder.string(), {{"A-1", "B-1"}}, false).converted, 1);
    EXPECT_EQ(cards(), (std::vector<std::string>{"A-1", "A-1", "A-1", "A-2"})) << "unticked: the cards stay";
    makeCards();
    ASSERT_EQ(store::ChangeLandNumbers(folder.string(), {{"B-1", "C-1"}, {"A-2", "C-2"}}, true).converted, 2);
    // ordered by 管理２: ("",0), (K,1), (K,2), (K,3)
    EXPECT_EQ(cards(), (std::vector<std::string>{"A-1", "A-1", "A-1", "C-2"}));
    makeCards();
    ASSERT_EQ(store::ChangeLandNumbers(folder.string(), {{"C-1", "A-1"}}, false).converted, 1);
    ASSERT_EQ(store::ChangeLandNumbers(folder.string(), {{"A-1", "D-1"}}, true).converted, 1);
    EXPECT_EQ(cards(), (std::vector<std::string>{"A-1", "D-1", "A-1", "A-2"}));
}

namespace {

// Two programs on one valuation file: one saves page values as fast as it can while the other
// changes land numbers back and forth. Every save the first program was told went through must
// be in the file at the end; a save made while the change runs is refused, never lost.
TEST_F(LandNumberChangeTest, SavesOfAnotherProgramDuringTheChangeAreNeverLost) {
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    const std::string pages = path("SO_03.MDB");
    dao::releaseIdleConnections();
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::close(acks[0]);
        // On a crowded machine the tool may hold the folder for the whole run: the saver then goes
        // on after it until one save has gone through (up to 20 s more).
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(4000);
        const auto last = end + std::chrono::seconds(20);
        bool saved = false;
        for (int i = 1; std::chrono::steady_clock::now() < (saved ? end : last); ++i) {
            try {
                dao::Database db = dao::Database::open(pages);
                db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('A-2', 99, ?, ?)",
                           {double(i), double(i)});
                db.close();
                (void)!::write(acks[1], &i, sizeof i);
                saved = true;
            } catch (const std::exception&) {
                // Refused: the program says so and the user saves again later.
            }
        }
        ::close(acks[1]);
        ::_exit(0);
    }
    ::close(acks[1]);
    int changes = 0, refusedChanges = 0;
    // A crowded machine may refuse most changes while the saver holds the file: the changes go on
    // after the four seconds until three have gone through (up to 30 s more).
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(4000);
    const auto last = end + std::chrono::seconds(30);
    for (bool forth = true; std::chrono::steady_clock::now() < (changes > 2 ? end : last); forth = !forth) {
        const auto r = store::ChangeLandNumbers(folder.string(), {forth ? store::LandNumberChangeRow{"A-1", "B-1"}
                                                                        : store::LandNumberChangeRow{"B-1", "A-1"}},
                                                false);
        if (r.failed) {
            ++refusedChanges;
            forth = !forth;  // the same row again
        } else {
            ++changes;
        }
        // The user of the first program gets a moment to save between two runs of the tool.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::set<int> acknowledged;
    for (int i; ::read(acks[0], &i, sizeof i) == sizeof i;) acknowledged.insert(i);
    ::close(acks[0]);
    int status = 0;
    ::waitpid(saver, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_GT(changes, 2);
    ASSERT_FALSE(acknowledged.empty());

    dao::releaseIdleConnections();
    std::set<int> stored;
    dao::Database db = dao::Database::open(pages);
    for (auto rs = db.openRecordset("SELECT 値番号 FROM 実数テーブル WHERE 標準地番号 = 'A-2' AND 頁番号 = 99");
         !rs.Eof(); rs.MoveNext())
        stored.insert(static_cast<int>(rs["値番号"].toDouble()));
    std::vector<int> lost;
    std::set_difference(acknowledged.begin(), acknowledged.end(), stored.begin(), stored.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << acknowledged.size() << " acknowledged saves lost ("
                              << changes << " changes, " << refusedChanges << " refused)";
}

}  // namespace
