// The number replacement's conversion over a whole valuation file: the new key reaches the case
// tables, the report-page slots, the drawing register and its files, the correction and worksheet
// databases and the rental slots of the direct-method master; rows run from top to bottom; every
// refusal is decided before a row changes anything; a failure anywhere leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "caselist/adopted_slots.h"
#include "cases/old_income_files.h"
#include "cases/published_cases.h"
#include "cases/case_kinds.h"
#include "platform/dao/names.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/KAN_JireiKeyChange_run.h"
#include "core/db/file_work.h"
#include "core/db/work_files.h"
#include "platform/dao/database.h"
#include "store/aux_databases.h"
#include "store/page_databases.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"

namespace fs = std::filesystem;
namespace kc = cases::keychange;

namespace {

using Keys = std::vector<std::pair<std::string, double>>;

class KeyChangeRun : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        folder = fileFolder();
    }

    dao::Database open(const std::string& name) { return dao::Database::open(inFile(name)); }
    void exec(const std::string& file, const std::string& sql, const std::vector<dao::Variant>& p = {}) {
        open(file).execute(sql, p);
    }
    long long count(const std::string& file, const std::string& sql, const std::vector<dao::Variant>& p = {}) {
        return open(file).openRecordset(sql, p)[0].toLong();
    }
    std::string text(const std::string& file, const std::string& sql, const std::vector<dao::Variant>& p = {}) {
        auto rs = open(file).openRecordset(sql, p);
        return rs.Eof() ? "<none>" : rs[0].value().isNull() ? "<null>" : rs[0].toText();
    }
    void touch(const std::string& name, const std::string& content) { std::ofstream(inFile(name)) << content; }
    std::string slurp(const std::string& name) {
        std::ifstream in(inFile(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = slurp(fs::relative(e.path(), folder).string());
        return out;
    }

    // A general transaction file: the cases, a page of slots, drawings, corrections, allocation rows.
    void transactionFile() {
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        for (const auto& [n, no] : Keys{{"A", 1}, {"A", 2}, {"B", 1}, {"O'Neil", 3}})
            exec("SO_T01.MDB", "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, '旧', 5)", {n, no});
        exec("SO_T01.MDB", "INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('A', 1, 'SO_T01_1', 46, '市街化区域')");
        {
            auto page = SOU_SOUZO::CreatePageDatabase("SO_03", inFile("SO_03.MDB"));
            auto slot = [&](const char* land, int t, int n, const std::string& name, double number) {
                page.execute("INSERT OR IGNORE INTO 主テーブル (標準地番号) VALUES (?)", {std::string(land)});
                page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {std::string(land), t, name});
                page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {std::string(land), n, number});
            };
            slot("0001", 1, 1, "A", 1);
            slot("0001", 4, 13, "A", 1);   // the same case in a second slot of one land
            slot("0002", 1, 1, "A", 2);    // the old name with another number
            slot("0003", 7, 25, "B", 1);
        }
        SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
        for (const auto& [n, loc, plot] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"A", "A-1_T01位.jpg", ""}, {"B", "B-1_T01位.jpg", "B-1_T01地.png"}}) {
            exec("SO_MAP.MDB", "INSERT INTO 図形１ VALUES ('取引事例(一般の標準地)', ?, 1, 0, ?, ?)", {n, loc, plot});
            touch(loc, n + " location");
            if (!plot.empty()) touch(plot, n + " plot");
        }
        SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", inFile("SO_HOSEI.MDB"));
        exec("SO_HOSEI.MDB", "INSERT INTO 主テーブル (事例種類, 管理番号, 番号１, 番号２, 行番号, 条件, 要因, 内容) VALUES "
                             "('SO_T01', 'A', 1, 0, 1, '街路', '幅員', 'x'), ('SO_T02', 'A', 1, 0, 1, '街路', '幅員', 'y')");
    }

    kc::Result run(const kc::Kind& k, std::vector<kc::Row> rows, const kc::Hooks& hooks = {}, bool files = true) {
        kc::Options o;
        o.folder = folder;
        o.drawingFiles = files;
        return kc::Convert(k, rows, o, hooks);
    }
    static kc::Row move(const std::string& a, double an, const std::string& b, double bn) {
        kc::Row r;
        r.from = {a, an};
        r.to = {b, bn};
        return r;
    }
    std::string folder;
    const kc::Kind& t01 = *kc::kindOfCaller("SO_T01_1");
};

// Both orders of a chain of renames: A->B first is refused (B still held), B->C first frees B.
TEST_F(KeyChangeRun, RowsRunTopToBottomAndTheKeyReachesEveryStore) {
    struct Case {
        std::vector<kc::Row> rows;
        int converted;
        Keys present, gone;
    };
    const std::vector<Case> cases = {
        {{move("A", 1, "B", 1), move("B", 1, "C", 1)}, 1, {{"A", 1}, {"C", 1}}, {{"B", 1}}},
        {{move("B", 1, "C", 1), move("A", 1, "B", 1)}, 2, {{"B", 1}, {"C", 1}}, {{"A", 1}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        dao::releaseIdleConnections();
        fs::remove_all(folder);
        fs::create_directories(folder);
        transactionFile();
        std::vector<std::string> refusals;
        kc::Hooks h;
        h.refused = [&](const kc::Row&, const std::string& m) { refusals.push_back(m); };
        const kc::Result r = run(t01, cases[i].rows, h);
        ASSERT_FALSE(r.failed) << r.failure;
        EXPECT_EQ(r.converted, cases[i].converted);
        for (const auto& [n, no] : cases[i].present)
            EXPECT_EQ(count("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {n, no}), 1) << n;
        for (const auto& [n, no] : cases[i].gone)
            EXPECT_EQ(count("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {n, no}), 0) << n;
        // B's drawing followed it to C, its file renamed (its extension kept).
        EXPECT_EQ(text("SO_MAP.MDB", "SELECT 位置図 FROM 図形１ WHERE 管理番号 = 'C'"), "C-1_T01位.jpg");
        EXPECT_EQ(text("SO_MAP.MDB", "SELECT 地形図 FROM 図形１ WHERE 管理番号 = 'C'"), "C-1_T01地.png");
        EXPECT_EQ(slurp("C-1_T01位.jpg"), "B location");
        EXPECT_EQ(text("SO_03.MDB", "SELECT 値 FROM 文字テーブル WHERE 標準地番号 = '0003' AND 値番号 = 7"), "C");
        if (cases[i].converted == 1) {
            EXPECT_EQ(refusals, std::vector<std::string>{"B 1の管理番号は既に存在しているので変換できませんでした。"});
            EXPECT_EQ(slurp("A-1_T01位.jpg"), "A location");
            continue;
        }
        EXPECT_TRUE(refusals.empty());
        // A took the name B's drawing had just left, both slots of land 0001 with it; 0002's other
        // number and the other kind's correction row stay.
        EXPECT_EQ(slurp("B-1_T01位.jpg"), "A location");
        EXPECT_FALSE(fs::exists(inFile("A-1_T01位.jpg")));
        EXPECT_EQ(text("SO_MAP.MDB", "SELECT 地形図 FROM 図形１ WHERE 管理番号 = 'B'"), "");
        EXPECT_EQ(count("SO_03.MDB", "SELECT COUNT(*) FROM 文字テーブル WHERE 標準地番号 = '0001' AND 値 = 'B'"), 2);
        EXPECT_EQ(count("SO_03.MDB", "SELECT COUNT(*) FROM 実数テーブル WHERE 標準地番号 = '0001' AND 値 = 1"), 2);
        EXPECT_EQ(text("SO_03.MDB", "SELECT 値 FROM 文字テーブル WHERE 標準地番号 = '0002'"), "A");
        EXPECT_EQ(text("SO_HOSEI.MDB", "SELECT 管理番号 FROM 主テーブル WHERE 事例種類 = 'SO_T01'"), "B");
        EXPECT_EQ(text("SO_HOSEI.MDB", "SELECT 管理番号 FROM 主テーブル WHERE 事例種類 = 'SO_T02'"), "A");
        EXPECT_EQ(text("SO_T01.MDB", "SELECT 値 FROM 文字テーブル WHERE 管理名 = 'B' AND コントロール番号 = 46"), "市街化区域");
    }
}

TEST_F(KeyChangeRun, QuotesInNamesAndCaseNumbersAreStoredAsTyped) {
    transactionFile();
    kc::Row r = move("O'Neil", 3, "D'Arcy", 7);
    r.newCaseNumber = true;
    r.caseText = "";
    r.caseValue = 12;
    kc::Row same = move("A", 2, "A", 2);  // the same key: only its case number changes
    same.newCaseNumber = true;
    same.caseText = "新'番";
    const kc::Result res = run(t01, {r, same});
    ASSERT_FALSE(res.failed) << res.failure;
    EXPECT_EQ(res.converted, 2);
    EXPECT_EQ(text("SO_T01.MDB", "SELECT 事例名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = 7", {std::string("D'Arcy")}), "");
    EXPECT_EQ(text("SO_T01.MDB", "SELECT 事例番号 FROM 主テーブル WHERE 管理名 = ?", {std::string("D'Arcy")}), "12");
    EXPECT_EQ(text("SO_T01.MDB", "SELECT 事例名 FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = 2"), "新'番");
}

// Each refusal leaves the whole file as it was: nothing of the row moved first.
TEST_F(KeyChangeRun, EveryRefusalIsDecidedBeforeTheRowChangesAnything) {
    transactionFile();
    touch("E-1_T01位.jpg", "another drawing");
    exec("SO_MAP.MDB", "INSERT INTO 図形１ VALUES ('取引事例(一般の標準地)', 'F', 1, 0, '', '')");
    // Another case's record names the file of A's new name: it is no file to replace.
    exec("SO_MAP.MDB", "INSERT INTO 図形１ VALUES ('取引事例(一般の標準地)', 'X', 9, 0, 'e-1_T01位.jpg', '')");
    const std::string fortyFive(45, 'x'), fiftyOne(51, 'y');
    const std::vector<std::pair<kc::Row, std::string>> table = {
        {move("A", 1, fiftyOne, 1), "（50文字まで）"},
        {move("A", 1, fortyFive, 1), "（40文字まで）"},  // the drawing register holds 40
        {move("A", 1, "E", 1), "図面ファイル「E-1_T01位.jpg」が既に存在しているので変換できませんでした。"},
        {move("A", 1, "F", 1), "F 1の管理番号は既に存在しているので変換できませんでした。"},
    };
    const auto before = snapshot();
    for (const auto& [row, message] : table) {
        std::vector<std::string> refusals;
        kc::Hooks h;
        h.refused = [&](const kc::Row&, const std::string& m) { refusals.push_back(m); };
        const kc::Result r = run(t01, {row}, h);
        ASSERT_FALSE(r.failed) << r.failure;
        EXPECT_EQ(r.converted, 0);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find(message), std::string::npos) << refusals[0];
        EXPECT_EQ(snapshot(), before) << message;
    }
    // A name of 45 characters fits a case that nothing else refers to.
    EXPECT_EQ(run(t01, {move("A", 2, fortyFive, 2)}).converted, 1);
}

TEST_F(KeyChangeRun, AFailureAnywhereLeavesEveryFileByteEqual) {
    struct Injection {
        const char* where;
        std::function<void(kc::Hooks&)> arm;
    };
    const std::vector<Injection> injections = {
        {"after the second row", [](kc::Hooks& h) {
             int n = 0;
             h.afterRow = [n](const kc::Row&) mutable {
                 if (++n == 2) throw std::runtime_error("stop");
             };
         }},
        {"half-way through the swaps", [](kc::Hooks& h) {
             h.beforeCommit = [](core::FileWorkSet& w) {
                 w.beforeSwap = [](std::size_t i) {
                     if (i == 1) throw std::runtime_error("disk gone");
                 };
             };
         }},
    };
    transactionFile();
    const auto before = snapshot();
    for (const auto& inj : injections) {
        kc::Hooks h;
        inj.arm(h);
        const kc::Result r = run(t01, {move("B", 1, "C", 1), move("A", 1, "B", 1), move("A", 2, "Z", 2)}, h);
        EXPECT_TRUE(r.failed) << inj.where;
        EXPECT_EQ(snapshot(), before) << inj.where;
    }
}

// The flat kinds: the rental case number (text and value row), the direct-method master's rental
// slots and the rent worksheet; the development page slots of 算定方法 1 only; the direct-method
// worksheet rows.
TEST_F(KeyChangeRun, FlatKindsCarryTheirOwnStores) {
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, inFile("SO_S05.MDB"));
    exec("SO_S05.MDB", "INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号) VALUES ('R', 1, '旧'), ('R', 2, '旧')");
    exec("SO_S05.MDB", "INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('R', 1, 1, 4, 7), ('R', 1, 2, 3, 8)");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, inFile("Qv_SO_S01.MDB"));
    exec("Qv_SO_S01.MDB", "INSERT INTO 直接法１ (管理１, 管理２, 一般大規模区分, ㎡管理番号１, ㎡管理番号２) VALUES ('D', 1, 0, 'R', 'R')");
    exec("Qv_SO_S01.MDB", "INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('D', 1, 2, 0, 1), ('D', 1, 2, 14, 2)");
    SOU_SOUZO::CreateFactorBreakdownDatabase("Qv_SO_S01_H", inFile("Qv_SO_S01_H.MDB"));
    exec("Qv_SO_S01_H.MDB", "INSERT INTO 主テーブル (種類, 対象地番号, 対象地番号１, 対象地番号２, 管理番号, 番号１, 番号２, 条件, 要因) "
                            "VALUES ('賃貸事例', 'D', 1, 0, 'R', 1, 0, '街路', '幅員')");
    const kc::Kind& rental = *kc::kindOfCaller("Qv_SO_S05");
    kc::Row r = move("R", 1, "S", 5);
    r.newCaseNumber = true;
    r.caseText = "新";
    r.caseValue = 9;
    kc::Row onlyNumber = move("R", 2, "", 0);  // no value row at (1, 4): the text alone is stored
    onlyNumber.newCaseNumber = true;
    onlyNumber.caseText = "二";
    onlyNumber.caseValue = 4;
    kc::Result res = run(rental, {r, onlyNumber});
    ASSERT_FALSE(res.failed) << res.failure;
    EXPECT_EQ(res.converted, 2);
    EXPECT_EQ(text("SO_S05.MDB", "SELECT 事例番号 FROM 賃貸事例１ WHERE 管理１ = 'S' AND 管理２ = 5"), "新");
    EXPECT_EQ(text("SO_S05.MDB", "SELECT 値 FROM 賃貸事例２ WHERE 管理１ = 'S' AND 頁番号 = 1 AND 値番号 = 4"), "9");
    EXPECT_EQ(count("SO_S05.MDB", "SELECT COUNT(*) FROM 賃貸事例２ WHERE 管理１ = 'S' AND 管理２ = 5"), 2);
    EXPECT_EQ(text("SO_S05.MDB", "SELECT 事例番号 FROM 賃貸事例１ WHERE 管理２ = 2"), "二");
    EXPECT_EQ(count("SO_S05.MDB", "SELECT COUNT(*) FROM 賃貸事例２ WHERE 管理２ = 2"), 0);
    // Slot 1 held R-1 and moved; slot 2 names R with the number 2 (another case) and stays.
    EXPECT_EQ(text("Qv_SO_S01.MDB", "SELECT ㎡管理番号１ FROM 直接法１"), "S");
    EXPECT_EQ(text("Qv_SO_S01.MDB", "SELECT 値 FROM 直接法２ WHERE 値番号 = 0"), "5");
    EXPECT_EQ(text("Qv_SO_S01.MDB", "SELECT ㎡管理番号２ FROM 直接法１"), "R");
    EXPECT_EQ(text("Qv_SO_S01_H.MDB", "SELECT 管理番号 || '-' || CAST(番号１ AS INTEGER) FROM 主テーブル"), "S-5");

    // The direct-method case itself: its worksheet rows follow.
    res = run(*kc::kindOfCaller("Qv_SO_S01"), {move("D", 1, "E", 2)});
    ASSERT_FALSE(res.failed) << res.failure;
    EXPECT_EQ(text("Qv_SO_S01_H.MDB", "SELECT 対象地番号 || '-' || CAST(対象地番号１ AS INTEGER) FROM 主テーブル"), "E-2");
    EXPECT_EQ(count("Qv_SO_S01.MDB", "SELECT COUNT(*) FROM 直接法２ WHERE 管理１ = 'E' AND 管理２ = 2"), 2);

    // Development: only the pages whose 算定方法 is 1.
    Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, inFile("Qv_SO_Z01.MDB"));
    exec("Qv_SO_Z01.MDB", "INSERT INTO 造成１ (管理１, 管理２, 一般大規模区分) VALUES ('Z', 1, 0)");
    {
        auto page = SOU_SOUZO::CreatePageDatabase("SO_05", inFile("SO_05.MDB"));
        for (const auto& [land, method] : std::vector<std::pair<std::string, int>>{{"0001", 1}, {"0002", 2}}) {
            page.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {land, method});
            page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 'Z')", {land});
            page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 1)", {land});
        }
    }
    res = run(*kc::kindOfCaller("Qv_SO_Z01"), {move("Z", 1, "Y", 1)});
    ASSERT_FALSE(res.failed) << res.failure;
    EXPECT_EQ(text("SO_05.MDB", "SELECT 値 FROM 文字テーブル WHERE 標準地番号 = '0001'"), "Y");
    EXPECT_EQ(text("SO_05.MDB", "SELECT 値 FROM 文字テーブル WHERE 標準地番号 = '0002'"), "Z");
    EXPECT_EQ(text("Qv_SO_Z01.MDB", "SELECT 管理１ FROM 造成１"), "Y");
}

// A development or direct-method case whose class changed after its adoption (一般 to 大規模 or
// back) keeps its slots on the page of the series it was adopted in: renumbered from a dialog of
// either class, every page of both series that adopts it under 算定方法 1 follows the key.
TEST_F(KeyChangeRun, ACaseWhoseClassChangedAfterAdoptionIsFollowedOnBothSeriesPages) {
    struct Case {
        const char* caller;
        const char* table;
        std::vector<const char*> pages;
    };
    const std::vector<Case> cases = {{"Qv_SO_Z01", "造成１", {"SO_05", "SO_19"}},
                                     {"Qv_SO_S01", "直接法１", {"SO_04", "SO_12", "SO_18", "SO_27"}}};
    for (const Case& c : cases)
        for (const int dialogClass : {0, 1}) {
            SCOPED_TRACE(std::string(c.caller) + " class " + std::to_string(dialogClass));
            dao::releaseIdleConnections();
            fs::remove_all(folder);
            fs::create_directories(folder);
            const kc::Kind& k = *kc::kindOfCaller(c.caller);
            if (std::string(c.caller) == "Qv_SO_Z01") Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, inFile(k.file));
            else Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, inFile(k.file));
            // The case is now of the dialog's class; it was adopted while of the other as well.
            exec(k.file, std::string("INSERT INTO ") + c.table + " (管理１, 管理２, 一般大規模区分) VALUES ('Z', 1, ?)",
                 {dialogClass});
            for (const char* stem : c.pages) {
                auto page = SOU_SOUZO::CreatePageDatabase(stem, inFile(std::string(stem) + ".MDB"));
                for (const auto& [land, method] : std::vector<std::pair<std::string, int>>{{"0001", 1}, {"0002", 2}}) {
                    page.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {land, method});
                    page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 'Z')", {land});
                    page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 1)", {land});
                }
            }
            kc::Options o;
            o.folder = folder;
            o.drawingFiles = false;
            o.largeClass = dialogClass;
            const kc::Result r = kc::Convert(k, {move("Z", 1, "Y", 7)}, o, {});
            ASSERT_FALSE(r.failed) << r.failure;
            EXPECT_EQ(r.converted, 1);
            EXPECT_EQ(r.unchanged, 0);
            for (const char* stem : c.pages) {
                SCOPED_TRACE(stem);
                const std::string file = std::string(stem) + ".MDB";
                auto slot = [&](const char* land) {
                    return text(file, "SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ?", {std::string(land)}) + "-" +
                           text(file, "SELECT CAST(値 AS INTEGER) FROM 実数テーブル WHERE 標準地番号 = ?", {std::string(land)});
                };
                EXPECT_EQ(slot("0001"), "Y-7");
                EXPECT_EQ(slot("0002"), "Z-1") << "a land of 算定方法 2 adopts no such case";
            }
        }
}

// A file of the new drawing name that no record names goes to the trash and the case's file takes
// its name, keeping its own extension; when the run fails afterwards the file comes back.
TEST_F(KeyChangeRun, AnUnnamedFileOfTheNewNameGoesToTheTrash) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldData = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    transactionFile();
    touch("C-1_T01位.jpg", "left over");
    touch("C-1_T01地.png", "left over plot");
    // The run fails after the renames: both files are where they were, with their bytes.
    const auto before = snapshot();
    kc::Hooks failing;
    failing.beforeCommit = [](core::FileWorkSet& w) {
        w.beforeSwap = [](std::size_t) { throw std::runtime_error("disk gone"); };
    };
    EXPECT_TRUE(run(t01, {move("B", 1, "C", 1)}, failing).failed);
    EXPECT_EQ(snapshot(), before);
    // It goes through: the left-overs are in the trash, B's drawings carry C's names.
    const kc::Result r = run(t01, {move("B", 1, "C", 1)});
    ASSERT_FALSE(r.failed) << r.failure;
    EXPECT_EQ(r.converted, 1);
    EXPECT_EQ(slurp("C-1_T01位.jpg"), "B location");
    EXPECT_EQ(slurp("C-1_T01地.png"), "B plot");  // a PNG keeps its extension
    EXPECT_EQ(r.trashedFiles.size(), 2u);
    EXPECT_TRUE(fs::exists(dir.file("data/Trash/files/C-1_T01位.jpg")));
    EXPECT_EQ(text("SO_MAP.MDB", "SELECT 地形図 FROM 図形１ WHERE 管理番号 = 'C'"), "C-1_T01地.png");
    if (oldData) ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// A drawing assigned from a folder outside the data folders was copied into the valuation file's
// folder, and the drawing window remembers that folder as the one its browser starts in: the
// replacement renames the valuation folder's copy, which the register names, and leaves the user's
// own file (name, bytes, time) alone; a drawing whose file is missing keeps its name.
TEST_F(KeyChangeRun, TheValuationFoldersDrawingIsRenamedAndTheUsersOwnFileIsLeftAlone) {
    transactionFile();
    const std::string outside = dir.file("図面 元");
    fs::create_directories(outside);
    std::ofstream(outside + "/位置図 1.bmp") << "the user's own picture";
    const auto outsideTime = fs::last_write_time(outside + "/位置図 1.bmp");
    QvGlobal::WriteIni("KAN_MAP", "イメージ保存パス", inFile("Kelmar.ini"), outside);
    touch("位置図 1.bmp", "the copy in the valuation folder");
    fs::remove(inFile("B-1_T01位.jpg"));
    fs::remove(inFile("B-1_T01地.png"));
    exec("SO_MAP.MDB", "UPDATE 図形１ SET 位置図 = '位置図 1.bmp' WHERE 管理番号 = 'B'");
    const kc::Result r = run(t01, {move("B", 1, "目黒", 11)});
    ASSERT_FALSE(r.failed) << r.failure;
    EXPECT_EQ(r.converted, 1);
    // The stored name and the file on disk agree.
    EXPECT_EQ(text("SO_MAP.MDB", "SELECT 位置図 FROM 図形１ WHERE 管理番号 = '目黒'"), "目黒-11_T01位.bmp");
    EXPECT_EQ(slurp("目黒-11_T01位.bmp"), "the copy in the valuation folder");
    EXPECT_FALSE(fs::exists(inFile("位置図 1.bmp")));
    EXPECT_EQ(text("SO_MAP.MDB", "SELECT 地形図 FROM 図形１ WHERE 管理番号 = '目黒'"), "B-1_T01地.png");
    // Nothing outside the data folders changed.
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside)) there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"位置図 1.bmp"});
    std::ifstream in(outside + "/位置図 1.bmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own picture");
    EXPECT_EQ(fs::last_write_time(outside + "/位置図 1.bmp"), outsideTime);
    // The option off: the register follows the key, the files keep their names.
    const kc::Result off = run(t01, {move("目黒", 11, "G", 1)}, {}, false);
    ASSERT_FALSE(off.failed);
    EXPECT_EQ(text("SO_MAP.MDB", "SELECT 位置図 FROM 図形１ WHERE 管理番号 = 'G'"), "目黒-11_T01位.bmp");
}

// A file of the new drawing name that the trash refuses: the run stands and names it (it waits,
// hidden beside the drawings, for the next start to try the trash again).
TEST_F(KeyChangeRun, AFileTheTrashRefusesIsNamedInTheResult) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldData = old ? std::optional<std::string>(old) : std::nullopt;
    std::ofstream(dir.file("blocker")) << "a file where the trash's folder would be";
    ::setenv("XDG_DATA_HOME", dir.file("blocker/data").c_str(), 1);
    transactionFile();
    touch("C-1_T01位.jpg", "left over");
    const kc::Result r = run(t01, {move("B", 1, "C", 1)});
    if (oldData) ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(r.failed) << r.failure;
    EXPECT_EQ(r.converted, 1);
    EXPECT_EQ(slurp("C-1_T01位.jpg"), "B location");
    EXPECT_TRUE(r.trashedFiles.empty());
    EXPECT_EQ(r.untrashedFiles, std::vector<std::string>{folder + "/C-1_T01位.jpg"});
}

// A file whose cases have every field filled, compared field by field before and after one key
// replacement: what changes is the key wherever the case's file carries it - the case's rows, its
// allocation sheet, the report-page slots that adopt it, its drawing record (its file's name with
// it) and its correction rows - and nothing else.
TEST_F(KeyChangeRun, EveryStoredFieldChangesOnlyWhereTheCasesKeyIsCarried) {
    transactionFile();
    {
        auto d = open("SO_T01.MDB");
        int seed = 1;
        for (const auto& [n, no] : Keys{{"A", 1}, {"A", 2}, {"B", 1}})
            for (const char* t : {"文字テーブル", "実数テーブル"})
                testing_support::fillEveryField(d, t, {{"管理名", n}, {"管理番号", no}, {"フォーム名", "SO_T01_1"}, {"コントロール番号", 7}},
                                                seed++);
    }
    KELMAR::CreateCardDatabase(inFile("SO_T01_DENTAKU.MDB"));
    {
        auto d = open("SO_T01_DENTAKU.MDB");
        int seed = 20;
        for (const std::string& t : d.tableNames())
            for (const auto& [n, no] : Keys{{"A", 1}, {"B", 1}})
                testing_support::fillEveryField(d, t, {{"項目", "配分法計算表"}, {"番号1", n}, {"番号2", no}, {"番号3", 11}}, seed++);
    }
    const auto before = testing_support::dumpStore(folder);
    // Nothing outside the program and data folders changes.
    // The file in an office's shared data folder: what the replacement makes there is the group's.
    testing_support::SharedDataFolders shared({folder}, dir.path() / "program");
    const testing_support::OutsideFiles outside(dir.path(), {"0007", "program", "MST", "MST_KAN", "CODE", "BUN"});
    const kc::Result r = run(t01, {move("A", 1, "Z", 9)});
    ASSERT_FALSE(r.failed) << r.failure;
    ASSERT_EQ(r.converted, 1);
    EXPECT_EQ(outside.changes(), "");
    EXPECT_EQ(shared.problems(), "");

    // The line with some fields set anew.
    auto with = [](const std::string& line, const std::map<std::string, std::string>& set) {
        std::string out = line.substr(0, line.find('\t', line.find('\t') + 1));
        for (const auto& [f, v] : testing_support::fieldsOf(line)) out += "\t" + f + "=" + (set.count(f) ? set.at(f) : v);
        return out;
    };
    auto field = [](const std::string& line, const std::string& name) {
        for (const auto& [f, v] : testing_support::fieldsOf(line))
            if (f == name) return v;
        return std::string("?");
    };
    std::vector<std::string> expected;
    for (const std::string& l : before) {
        const std::string file = l.substr(0, l.find('\t'));
        std::string e = l;
        if (file == "SO_T01.MDB" && field(l, "管理名") == "\"A\"" && field(l, "管理番号") == "1")
            e = with(l, {{"管理名", "\"Z\""}, {"管理番号", "9"}});
        if (file == "SO_T01_DENTAKU.MDB" && field(l, "番号1") == "\"A\"" && field(l, "番号2") == "1")
            e = with(l, {{"番号1", "\"Z\""}, {"番号2", "9"}});
        if (file == "SO_03.MDB" && field(l, "標準地番号") == "\"0001\"") {
            if (l.find("\t文字テーブル\t") != std::string::npos) e = with(l, {{"値", "\"Z\""}});
            if (l.find("\t実数テーブル\t") != std::string::npos) e = with(l, {{"値", "9"}});
        }
        if (file == "SO_MAP.MDB" && field(l, "管理番号") == "\"A\"")
            e = with(l, {{"管理番号", "\"Z\""}, {"管理番号１", "9"}, {"位置図", "\"Z-9_T01位.jpg\""}});
        if (file == "SO_HOSEI.MDB" && field(l, "事例種類") == "\"SO_T01\"" && field(l, "管理番号") == "\"A\"")
            e = with(l, {{"管理番号", "\"Z\""}, {"番号１", "9"}});
        expected.push_back(e);
    }
    std::sort(expected.begin(), expected.end());
    const auto after = testing_support::dumpStore(folder);
    EXPECT_GT(testing_support::storeChanges(before, after).added.size(), 10u);
    const auto changes = testing_support::storeChanges(expected, after);
    EXPECT_TRUE(changes.empty()) << testing_support::describe(changes);
    EXPECT_EQ(slurp("Z-9_T01位.jpg"), "A location");
}

// Where a valuation file keeps a case's key besides the case's own tables, as the program's own
// tables and layouts name the places: every report-page slot of the case's kind (the adoption
// table, whatever reads it), the rental slots of the income cases that use a rental case (the
// direct-method master and the older income cards), the allocation sheet, the drawing register, the
// regional-factor corrections, the rent worksheet and the income summary list. Each kind's file is
// filled with two keys to move and one row that asks for nothing new in every such place, beside
// look-alikes that must stay (the name with another number, another kind's rows, pages of the
// other series, a standard land numbered as the case is named - 「市原-1」 in the price list and
// the provisional report are the land's own number); the expected file is the same file with the
// key set anew in each place by hand. Every stored field of the run's file must equal it, and the
// count is of the rows that changed.
TEST_F(KeyChangeRun, EveryStoredCopyOfAKeyFollowsItInEveryKind) {
    using Key = std::pair<std::string, double>;
    const std::vector<std::pair<Key, Key>> moves = {{{"市原", 1}, {"市原", 11}}, {{"旧", 2}, {"新", 3}}};
    const Key still{"残", 5}, lookAlike{"市原", 2};
    struct Edit {
        std::string file, sql;
        std::vector<dao::Variant> params;
    };
    std::set<std::string> kindsDone;
    for (const kc::Kind& k : kc::kinds()) {
        if (!kindsDone.insert(k.kind).second) continue;  // the menu's caller serves the general kind again
        SCOPED_TRACE(k.kind);
        dao::releaseIdleConnections();
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<Edit> edits;
        auto db = [&](const std::string& file) { return dao::Database::open(inFile(file)); };
        auto all = [&](bool withStill = true) {
            std::vector<Key> keys{lookAlike};
            for (const auto& m : moves) keys.push_back(m.first);
            if (withStill) keys.push_back(still);
            return keys;
        };
        int seed = 1;

        // The case's own database: every table with the key's two fields.
        const std::string path = inFile(k.file);
        const std::string file = k.file;
        if (file == "SO_T01.MDB") Sou_jirei::CreateT01Database(path);
        else if (file == "SO_T02.MDB") Sou_jirei::CreateT02Database(path);
        else if (file == "SO_T03.MDB") Sou_jirei::CreateT03Database(path);
        else if (file == "SO_K01.MDB") Sou_jirei::CreateK01Database(path);
        else if (file == "SO_K02.MDB") Sou_jirei::CreateK02Database(path);
        else if (file == "SO_K03.MDB") Sou_jirei::CreateK03Database(path);
        else if (file == "SO_K04.MDB") Sou_jirei::CreateK04Database(path);
        else if (file == "Qv_SO_S01.MDB") Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
        else if (file == "SO_S05.MDB") Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        else Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, path);
        const char* keyName = k.flat ? "管理１" : "管理名";
        const char* keyNumber = k.flat ? "管理２" : "管理番号";
        {
            auto d = db(file);
            for (const std::string& t : d.tableNames()) {
                bool hasKey = false, hasNumber = false;
                for (const auto& f : d.table(t).fields) {
                    hasKey = hasKey || dao::sameName(f.name, keyName);
                    hasNumber = hasNumber || dao::sameName(f.name, keyNumber);
                }
                if (!hasKey || !hasNumber) continue;
                std::vector<std::pair<std::string, dao::Variant>> given;
                for (const Key& key : all()) {
                    given = {{keyName, key.first}, {keyNumber, key.second}};
                    if (k.flat) given.emplace_back("一般大規模区分", 0.0);
                    testing_support::fillEveryField(d, t, given, seed++);
                }
                for (const auto& [from, to] : moves)
                    edits.push_back({file, "UPDATE [" + t + "] SET " + keyName + " = ?, " + keyNumber + " = ? WHERE " + keyName +
                                               " = ? AND " + keyNumber + " = ?",
                                     {to.first, to.second, from.first, from.second}});
            }
        }

        // Report pages: every slot of every page the adoption table lists for the kind. A kind
        // adopted through income cases (rental) keeps its keys in their slots, below.
        const caselist::AdoptedKind* adopted = caselist::adoptedKind(k.kind);
        ASSERT_NE(adopted, nullptr);
        if (adopted->chains.empty()) {
            std::set<std::string> pagesDone;
            for (const caselist::AdoptionPage& p : adopted->pages) {
                // A page the table names for several readers is one place.
                if (!pagesDone.insert(p.file).second) continue;
                const std::string stem = fs::path(p.file).stem().string();
                if (!fs::exists(inFile(p.file))) SOU_SOUZO::CreatePageDatabase(stem, inFile(p.file));
                // Every page the replacement reads follows the key, the other series' page too: the
                // key is unique over both classes, and a case whose class changed after its adoption
                // stays on the page it was adopted on.
                const bool carried = std::any_of(adopted->pages.begin(), adopted->pages.end(), [&](const caselist::AdoptionPage& q) {
                    return std::string(q.file) == p.file && (q.readers & caselist::ReadsKeyChange);
                });
                auto d = db(p.file);
                int land = 0;
                for (const caselist::AdoptionSlot& slot : p.slots)
                    for (const Key& key : all(false))
                        for (int method : k.flat ? std::vector<int>{1, 2} : std::vector<int>{0}) {
                            const std::string l = std::string(k.caller) + "-" + std::to_string(++land);
                            if (k.flat) d.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {l, method});
                            else d.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {l});
                            d.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                                      {l, slot.text, key.first});
                            d.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                                      {l, slot.number, key.second});
                            // The direct-method and development pages adopt a case under 算定方法 1 only.
                            if (!carried || key == lookAlike || (k.flat && method != 1)) continue;
                            for (const auto& [from, to] : moves)
                                if (from == key) {
                                    edits.push_back({p.file, "UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                                     {to.first, l, slot.text}});
                                    edits.push_back({p.file, "UPDATE 実数テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                                     {to.second, l, slot.number}});
                                }
                        }
            }
        }
        static const char* const digit[] = {"", "１", "２", "３"};
        std::set<std::pair<std::string, bool>> chains;
        for (const caselist::RentalChain& c : adopted->chains) {
            if (!chains.insert({c.file, c.flat}).second) continue;
            if (c.flat) {
                if (!fs::exists(inFile(c.file))) Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, inFile(c.file));
                auto d = db(c.file);
                int owner = 0;
                for (const Key& key : all(false)) {
                    ++owner;
                    d.execute("INSERT INTO 直接法１ (管理１, 管理２, 一般大規模区分) VALUES ('持主', ?, 0)", {owner});
                    for (const caselist::AdoptionSlot& slot : c.slots) {
                        const std::string field = std::string("㎡管理番号") + digit[slot.text];
                        d.execute("UPDATE 直接法１ SET " + field + " = ? WHERE 管理１ = '持主' AND 管理２ = ?", {key.first, owner});
                        d.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('持主', ?, 2, ?, ?)",
                                  {owner, slot.number, key.second});
                        for (const auto& [from, to] : moves)
                            if (from == key) {
                                edits.push_back({c.file, "UPDATE 直接法１ SET " + field + " = ? WHERE 管理１ = '持主' AND 管理２ = ?",
                                                 {to.first, owner}});
                                edits.push_back({c.file, "UPDATE 直接法２ SET 値 = ? WHERE 管理１ = '持主' AND 管理２ = ? AND 頁番号 = 2 AND 値番号 = ?",
                                                 {to.second, owner, slot.number}});
                            }
                    }
                }
            } else {
                Sou_jirei::CreateS01Database(inFile(c.file));
                auto d = db(c.file);
                int owner = 0;
                for (const Key& key : all(false)) {
                    ++owner;
                    for (const caselist::AdoptionSlot& slot : c.slots) {
                        d.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('旧収益', ?, 'SO_S01_2', ?, ?)",
                                  {owner, slot.text, key.first});
                        d.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('旧収益', ?, 'SO_S01_2', ?, ?)",
                                  {owner, slot.number, key.second});
                        for (const auto& [from, to] : moves)
                            if (from == key) {
                                edits.push_back({c.file, "UPDATE 文字テーブル SET 値 = ? WHERE 管理名 = '旧収益' AND 管理番号 = ? AND コントロール番号 = ?",
                                                 {to.first, owner, slot.text}});
                                edits.push_back({c.file, "UPDATE 実数テーブル SET 値 = ? WHERE 管理名 = '旧収益' AND 管理番号 = ? AND コントロール番号 = ?",
                                                 {to.second, owner, slot.number}});
                            }
                    }
                }
            }
        }

        // The allocation sheet of a transaction case, under its kind's number.
        if (const int no = Sou_jirei::GetTorihikiKindNo(k.kind)) {
            const std::string sheet = "SO_T0" + std::to_string(no - 10) + "_DENTAKU.MDB";
            KELMAR::CreateCardDatabase(inFile(sheet));
            auto d = db(sheet);
            for (const std::string& t : d.tableNames()) {
                for (const Key& key : all())
                    for (double kindNo : {static_cast<double>(no), no == 11 ? 12.0 : 11.0})
                        testing_support::fillEveryField(d, t, {{"項目", "配分法計算表"}, {"番号1", key.first}, {"番号2", key.second}, {"番号3", kindNo}},
                                                        seed++);
                for (const auto& [from, to] : moves)
                    edits.push_back({sheet, "UPDATE [" + t + "] SET 番号1 = ?, 番号2 = ? WHERE 番号1 = ? AND 番号2 = ? AND 番号3 = ?",
                                     {to.first, to.second, from.first, from.second, no}});
            }
        }
        // The drawing register (the kinds with drawings) beside another kind's record of the same key.
        if (*k.fileCode) {
            if (!fs::exists(inFile("SO_MAP.MDB"))) SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
            auto d = db("SO_MAP.MDB");
            for (const Key& key : all())
                for (const std::string& kindCaption : {std::string(k.kind), std::string("他の種類")})
                    d.execute("INSERT INTO 図形１ VALUES (?, ?, ?, 0, '', '')", {kindCaption, key.first, key.second});
            for (const auto& [from, to] : moves)
                edits.push_back({"SO_MAP.MDB", "UPDATE 図形１ SET 管理番号 = ?, 管理番号１ = ? WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ?",
                                 {to.first, to.second, std::string(k.kind), from.first, from.second}});
        }
        // The regional-factor corrections, beside another kind's.
        if (*k.correctionCode) {
            SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", inFile("SO_HOSEI.MDB"));
            auto d = db("SO_HOSEI.MDB");
            for (const Key& key : all())
                for (const std::string& code : {std::string(k.correctionCode), std::string("SO_XXX")})
                    d.execute("INSERT INTO 主テーブル (事例種類, 管理番号, 番号１, 番号２, 行番号, 条件, 要因, 内容) VALUES (?, ?, ?, 0, 1, '街路', '幅員', 'x')",
                              {code, key.first, key.second});
            for (const auto& [from, to] : moves)
                edits.push_back({"SO_HOSEI.MDB", "UPDATE 主テーブル SET 管理番号 = ?, 番号１ = ? WHERE 事例種類 = ? AND 管理番号 = ? AND 番号１ = ?",
                                 {to.first, to.second, std::string(k.correctionCode), from.first, from.second}});
        }
        // The rent worksheet: a direct-method record as its 対象地, a rental case as a 賃貸事例 row.
        if (kc::isDirectMethodKind(k) || kc::isRentalKind(k)) {
            SOU_SOUZO::CreateFactorBreakdownDatabase("Qv_SO_S01_H", inFile("Qv_SO_S01_H.MDB"));
            auto d = db("Qv_SO_S01_H.MDB");
            for (const Key& key : all()) {
                d.execute("INSERT INTO 主テーブル (種類, 対象地番号, 対象地番号１, 対象地番号２, 管理番号, 番号１, 番号２, 条件, 要因) "
                          "VALUES ('対象地', ?, ?, 0, '', 0, 0, '街路', '幅員')",
                          {key.first, key.second});
                d.execute("INSERT INTO 主テーブル (種類, 対象地番号, 対象地番号１, 対象地番号２, 管理番号, 番号１, 番号２, 条件, 要因) "
                          "VALUES ('賃貸事例', '持主', 1, 0, ?, ?, 0, '街路', '幅員')",
                          {key.first, key.second});
            }
            for (const auto& [from, to] : moves)
                edits.push_back(kc::isRentalKind(k)
                                    ? Edit{"Qv_SO_S01_H.MDB", "UPDATE 主テーブル SET 管理番号 = ?, 番号１ = ? WHERE 種類 = '賃貸事例' AND 管理番号 = ? AND 番号１ = ?",
                                           {to.first, to.second, from.first, from.second}}
                                    : Edit{"Qv_SO_S01_H.MDB", "UPDATE 主テーブル SET 対象地番号 = ?, 対象地番号１ = ? WHERE 対象地番号 = ? AND 対象地番号１ = ?",
                                           {to.first, to.second, from.first, from.second}});
        }
        // The income summary list keeps the user's figures per direct-method record.
        if (kc::isDirectMethodKind(k)) {
            SOU_SOUZO::CreateIncomeSummaryDatabase(inFile("SO_TOOL_02.MDB"));
            auto d = db("SO_TOOL_02.MDB");
            for (const Key& key : all())
                testing_support::fillEveryField(d, "収益価格算定内訳一覧表２", {{"管理番号１", key.first}, {"管理番号２", key.second}}, seed++);
            for (const auto& [from, to] : moves)
                edits.push_back({"SO_TOOL_02.MDB", "UPDATE 収益価格算定内訳一覧表２ SET 管理番号１ = ?, 管理番号２ = ? WHERE 管理番号１ = ? AND 管理番号２ = ?",
                                 {to.first, to.second, from.first, from.second}});
        }
        // A standard land numbered 「市原-1」: the price list and the provisional report hold its own
        // number (never a case key).
        for (const auto& [doc, column] : std::vector<std::pair<std::string, int>>{{"SO_OPT_022.MDB", 2}, {"SO_OPT_03.MDB", 4}}) {
            if (doc == "SO_OPT_03.MDB") SOU_SOUZO::CreateOpt03Database(inFile(doc));
            else SOU_SOUZO::CreateOpt02Database(inFile(doc));
            db(doc).execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('市原-1', 1, ?, '市原-1')", {column});
        }

        // The expected file: the same file, each place set anew by hand.
        dao::releaseIdleConnections();
        const std::string expected = dir.file("expected");
        fs::remove_all(expected);
        fs::copy(folder, expected, fs::copy_options::recursive);
        for (const Edit& e : edits) dao::Database::open(expected + "/" + e.file).execute(e.sql, e.params);
        dao::releaseIdleConnections();

        std::vector<kc::Row> rows;
        for (const auto& [from, to] : moves) rows.push_back(move(from.first, from.second, to.first, to.second));
        rows.push_back(move(still.first, still.second, "", 0));
        const kc::Result r = run(k, rows, {}, false);
        ASSERT_FALSE(r.failed) << r.failure;
        EXPECT_EQ(r.converted, 2);
        EXPECT_EQ(r.unchanged, 1);
        const auto changes = testing_support::storeChanges(testing_support::dumpStore(expected), testing_support::dumpStore(folder));
        EXPECT_TRUE(changes.empty()) << testing_support::describe(changes);
    }
}

// On a disk that fills up at any point of the run - the private copies, the journal, the swaps -
// the replacement either says why it changed nothing and every file is as it was, or it went
// through whole; never a file half-converted.
TEST_F(KeyChangeRun, AFullDiskAtAnySizeLeavesEveryFileAsItWasOrConvertsItWhole) {
    auto fresh = [&] {
        dao::releaseIdleConnections();
        fs::remove_all(folder);
        fs::create_directories(folder);
        transactionFile();
    };
    const std::vector<kc::Row> rows = {move("B", 1, "C", 1), move("A", 1, "B", 1)};
    // Every stored field, and the other files with their bytes (a fresh fixture's databases differ
    // in their bytes alone).
    auto state = [&] {
        std::vector<std::string> out = testing_support::dumpStore(folder);
        for (const auto& [name, bytes] : snapshot())
            if (fs::path(name).extension() != ".MDB") out.push_back(name + "\t" + bytes);
        return out;
    };
    fresh();
    const auto before = state();
    ASSERT_FALSE(run(t01, rows).failed);
    dao::releaseIdleConnections();
    const auto whole = state();
    std::uintmax_t largest = 0;
    for (const auto& e : fs::directory_iterator(folder)) largest = std::max(largest, fs::file_size(e.path()));
    int refused = 0;
    for (const double share : {0.0, 0.1, 0.5, 0.9, 1.0, 1.5, 4.0}) {
        SCOPED_TRACE(share);
        fresh();
        kc::Result r;
        {
            testing_support::DiskFull full(static_cast<rlim_t>(std::max(1.0, static_cast<double>(largest) * share)));
            r = run(t01, rows);
        }
        dao::releaseIdleConnections();
        const auto got = state();
        if (r.failed) {
            ++refused;
            EXPECT_NE(r.failure.find("ディスク"), std::string::npos) << r.failure;
            EXPECT_TRUE(got == before) << testing_support::describe(testing_support::storeChanges(before, got), 10);
        } else {
            EXPECT_TRUE(got == whole) << testing_support::describe(testing_support::storeChanges(whole, got), 10);
        }
    }
    EXPECT_GT(refused, 0);
}

// A replacement killed at any write - the databases' own and the commit's steps: its journal, each
// database swapped in, the file of the new name moved aside, each drawing renamed - is undone or
// finished by the next start as one: every file of the folder as before the run, or as after a run
// that went through, so the drawing register never names a file that is not there.
TEST_F(KeyChangeRun, AKillAtAnyPointLeavesTheKeysAndTheDrawingFilesTogether) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldData = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    auto fresh = [&] {
        dao::releaseIdleConnections();
        fs::remove_all(folder);
        fs::create_directories(folder);
        transactionFile();
        touch("C-1_T01位.jpg", "left over");  // no record names it: it goes to the trash for B's
    };
    const std::vector<kc::Row> rows = {move("B", 1, "C", 1), move("A", 1, "B", 1)};
    auto runIt = [&] {
        const kc::Result r = run(t01, rows);
        if (r.failed || r.converted != 2) throw std::runtime_error(r.failure);
    };
    // Every stored field of the databases, and the other files with their bytes (a fresh fixture's
    // databases differ in their bytes alone).
    auto state = [&] {
        std::vector<std::string> out = testing_support::dumpStore(folder);
        for (const auto& [name, bytes] : snapshot())
            if (fs::path(name).extension() != ".MDB") out.push_back(name + "\t" + bytes);
        return out;
    };
    fresh();
    const auto before = state();
    const auto measured = testing_support::RunChild(runIt);
    ASSERT_EQ(measured.exitCode, 0);
    const auto whole = state();
    ASSERT_NE(whole, before);
    EXPECT_EQ(slurp("C-1_T01位.jpg"), "B location");
    EXPECT_EQ(slurp("B-1_T01位.jpg"), "A location");
    // Points over the whole run, and every one of its last steps (the commit's).
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 6);
    for (long long at = std::max(1LL, measured.writes - 24); at <= measured.writes; ++at) points.push_back(at);
    int undone = 0, finished = 0;
    for (long long at : points) {
        fresh();
        EXPECT_TRUE(testing_support::RunChild(runIt, at).killed) << "write " << at;
        KELMAR::RemoveStaleTemporaries();  // the next start
        const auto got = state();
        EXPECT_TRUE(got == before || got == whole)
            << "write " << at << "\n" << testing_support::describe(testing_support::storeChanges(before, got), 10);
        undone += got == before;
        finished += got == whole;
    }
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
    if (oldData) ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
