#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace dao;
using testing_support::TempDir;

namespace batch_test {

void makeSample(const std::string& path, const std::string& place = "東京都港区") {
    auto db = Database::create(path);
    db.createTable({"主テーブル", {FieldDef::text("標準地番号", 20), FieldDef::text("所在地", 40)},
                    {{"IDX1", {"標準地番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"A-1", place});
}

// Another program on the file: the sqlite3 command-line tool (argument list, no shell, no wait for locks).
std::string otherProgram(const std::string& file, const std::string& sql) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        execlp("sqlite3", "sqlite3", file.c_str(), sql.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) text.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// The keys as another program reads them, in the order written ("A-1,A-2\n").
std::string keysOnDisk(const std::string& file) {
    std::string out = otherProgram(file, "SELECT 標準地番号 || '' FROM 主テーブル NOT INDEXED ORDER BY rowid;");
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '\n') out[i] = ',';
    return out;
}

// One save as the card code does it: open, a transaction, rows, commit, close.
void save(const std::string& path, const std::string& key, bool fail = false) {
    auto db = Database::open(path);
    db.beginTrans();
    try {
        db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {key, "横浜市"});
        db.beginTrans();  // a helper's own transaction inside the save
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {key});
        rs.Edit();
        rs["所在地"] = "川崎市";
        rs.Update();
        db.commitTrans();
        if (fail) throw DaoError(err::FieldTooSmall, "所在地");
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

std::string placeOf(Database& db, const std::string& key) {
    auto rs = db.openRecordset("SELECT 所在地 FROM 主テーブル WHERE 標準地番号 = ?", {key});
    return rs.Eof() ? std::string() : rs[0].value().toText();
}

}  // namespace batch_test

// The saves of a batch share one connection and one transaction of the file: each save is a savepoint
// (a failed one undoes itself alone), nothing reaches the disk before the commit, and this thread's
// reads, read-only ones too, see what the batch wrote. A nested batch leaves the commit to the outer.
TEST(WriteBatch, SavesShareOneTransactionAndAFailedSaveRollsBackAlone) {
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB");
    batch_test::makeSample(p);
    {
        WriteBatch batch;
        batch_test::save(p, "A-2");
        EXPECT_THROW(batch_test::save(p, "A-3", true), DaoError);
        {
            WriteBatch inner;
            batch_test::save(p, "A-4");
            auto a = Database::open(p);
            auto b = Database::open(dir.file("so_t01.mdb"), {.readOnly = true});
            EXPECT_TRUE(a.inWriteBatch());
            EXPECT_FALSE(a.inTransaction());
            EXPECT_EQ(&a.connection(), &b.connection());
            EXPECT_EQ(batch_test::placeOf(b, "A-2"), "川崎市");
            EXPECT_EQ(batch_test::placeOf(b, "A-3"), "");
        }
        EXPECT_EQ(batch_test::keysOnDisk(p), "A-1\n");  // another program reads the file as it was, unhindered
        batch.commit();
        EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2,A-4\n");
        EXPECT_EQ(batch_test::otherProgram(p, "SELECT 所在地 FROM 主テーブル NOT INDEXED WHERE 標準地番号 || '' = 'A-4';"), "川崎市\n");
        batch_test::save(p, "A-5");  // the batch goes on after its commit
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2,A-4,A-5\n");

    // A transaction still open when the batch ends commits the batch's writes of its file with its own.
    Database open;
    {
        WriteBatch late;
        batch_test::save(p, "A-6");
        open = Database::open(p);
        open.beginTrans();
        open.execute("INSERT INTO 主テーブル VALUES ('A-7', '相模原市')");
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2,A-4,A-5\n");
    open.commitTrans();
    EXPECT_FALSE(open.inWriteBatch());
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2,A-4,A-5,A-6,A-7\n");
}

// An error or a break between saves keeps every save before it: the batch that an exception leaves
// commits what it holds, and the files of a batch other than the one written are committed as well.
TEST(WriteBatch, AnErrorLeavingTheBatchKeepsTheSavesBeforeIt) {
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB"), q = dir.file("SO_T01_DENTAKU.MDB");
    batch_test::makeSample(p);
    batch_test::makeSample(q);
    try {
        WriteBatch batch;
        batch_test::save(p, "A-2");
        batch_test::save(q, "B-2");
        batch_test::save(p, "A-3", true);
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::FieldTooSmall);
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2\n");
    EXPECT_EQ(batch_test::keysOnDisk(q), "A-1,B-2\n");
    auto db = Database::open(p);
    EXPECT_FALSE(db.inWriteBatch());
}

// Other programs' writers wait for the batch; a reader on another thread reads the file as it was
// without waiting; a writer of this thread on a connection opened before the batch, and an exclusive
// opener, end the file's batch first (its saves committed) instead of waiting for it.
TEST(WriteBatch, ReadersAndWritersOfTheSameFileDuringABatch) {
    // A wait for a lock would take the whole 5 s; a busy disk's commit takes a fraction of that.
    const BusyWait patient(5000);
    TempDir dir;
    const std::string p = dir.file("SO_T02.MDB");
    batch_test::makeSample(p);
    auto window = Database::open(p);  // a window keeps its file open
    WriteBatch batch;
    batch_test::save(p, "A-2");
    EXPECT_NE(batch_test::otherProgram(p, "UPDATE 主テーブル SET 所在地 = 'x';").find("locked"), std::string::npos);

    std::string seen;
    std::chrono::steady_clock::duration took{};
    std::thread reader([&] {
        const auto t0 = std::chrono::steady_clock::now();
        auto db = Database::open(p, {.readOnly = true});
        seen = batch_test::placeOf(db, "A-2") + "|" + batch_test::placeOf(db, "A-1");
        took = std::chrono::steady_clock::now() - t0;
    });
    reader.join();
    EXPECT_EQ(seen, "|東京都港区");
    EXPECT_LT(took, std::chrono::milliseconds(2000));

    const auto t0 = std::chrono::steady_clock::now();
    window.execute("UPDATE 主テーブル SET 所在地 = '千葉市' WHERE 標準地番号 = 'A-1'");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2\n");  // the batch's save, committed to let the writer in
    EXPECT_TRUE(window.inWriteBatch());      // whose own write now waits for the batch
    EXPECT_EQ(batch_test::otherProgram(p, "SELECT 所在地 FROM 主テーブル NOT INDEXED WHERE 標準地番号 || '' = 'A-1';"), "東京都港区\n");

    batch_test::save(p, "A-3");
    window.close();
    {
        auto exclusive = Database::open(p, {.exclusive = true});
        EXPECT_FALSE(exclusive.inWriteBatch());
        EXPECT_EQ(batch_test::placeOf(exclusive, "A-1"), "千葉市");
        EXPECT_EQ(batch_test::placeOf(exclusive, "A-3"), "川崎市");
        exclusive.execute("UPDATE 主テーブル SET 所在地 = '船橋市' WHERE 標準地番号 = 'A-1'");
    }
    EXPECT_EQ(batch_test::otherProgram(p, "SELECT 所在地 FROM 主テーブル NOT INDEXED WHERE 標準地番号 || '' = 'A-1';"), "船橋市\n");
    batch.commit();
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2,A-3\n");
}

// A file replaced while the batch held writes for it: those writes never reach the file that took its
// place, the next open of the path writes the new file, and the batch's commit says what was lost.
TEST(WriteBatch, AFileReplacedDuringABatchIsNotWrittenAndTheCommitSaysSo) {
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB"), replacement = dir.file("restored.MDB");
    batch_test::makeSample(p);
    batch_test::makeSample(replacement, "復元");
    WriteBatch batch;
    batch_test::save(p, "A-2");
    ASSERT_EQ(std::rename(replacement.c_str(), p.c_str()), 0);
    batch_test::save(p, "A-3");
    try {
        batch.commit();
        ADD_FAILURE() << "the commit of a replaced file succeeded";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::Locked);
        EXPECT_NE(e.description().find("置き換えられた"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(p), std::string::npos) << e.description();
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-3\n");
    EXPECT_EQ(batch_test::otherProgram(p, "SELECT 所在地 FROM 主テーブル NOT INDEXED WHERE 標準地番号 || '' = 'A-1';"), "復元\n");
    batch.commit();  // the failure was told once
}

namespace batch_test {
std::string refuseAll(const std::string&) { return "バックアップ中のため保存できません。"; }
}  // namespace batch_test

// The one commit at the end can fail (here the write guard refuses it): the commit throws with the
// reason, the file stays as it was before the batch, and the batch can be used again afterwards.
TEST(WriteBatch, AFailedFinalCommitIsReportedAndTheFileKeepsItsEarlierState) {
    TempDir dir;
    const std::string p = dir.file("SO_T03.MDB");
    batch_test::makeSample(p);
    WriteBatch batch;
    batch_test::save(p, "A-2");
    batch_test::save(p, "A-3");
    setWriteGuard(&batch_test::refuseAll);
    try {
        batch.commit();
        ADD_FAILURE() << "a refused commit succeeded";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::Locked);
        EXPECT_NE(e.description().find("バックアップ中のため保存できません。"), std::string::npos);
    }
    setWriteGuard(nullptr);
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1\n");
    auto db = Database::open(p);
    EXPECT_FALSE(db.inWriteBatch());
    EXPECT_EQ(batch_test::placeOf(db, "A-2"), "");
    db.close();
    batch_test::save(p, "A-4");
    batch.commit();
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-4\n");
}

namespace batch_test {

// A file with a counter table beside the sample, and every row of both tables with its rowid.
void makeCounted(const std::string& path) {
    makeSample(path);
    auto db = Database::open(path);
    db.createTable({"実数テーブル", {FieldDef::counter("ID"), FieldDef::text("管理名", 20), FieldDef::of("値", DataType::Double)},
                    {{"IDX1", {"管理名", "ID"}, true, true}}});
    db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('A-1', 1)");
}

std::string dump(const std::string& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::string out;
    for (const std::string& t : db.tableNames()) {
        auto rs = db.openRecordset("SELECT rowid, * FROM \"" + t + "\" ORDER BY rowid");
        for (; !rs.Eof(); rs.MoveNext()) {
            out += t;
            for (int i = 0; i < rs.fieldCount(); ++i) out += "|" + rs[i].value().toText();
            out += "\n";
        }
    }
    return out;
}

}  // namespace batch_test

// A save that fails is undone whatever it changed: rows added (undone without a savepoint), counters,
// an edit, a replaced row, rows added from a query, a new table, a nested save; the saves around it
// keep what they wrote and the file ends as if the failed save had never run.
TEST(WriteBatch, AFailedSaveIsUndoneWhateverItChanged) {
    using Step = std::function<void(Database&)>;
    const std::vector<std::pair<const char*, Step>> failures = {
        {"rows added", [](Database& db) {
             db.execute("INSERT INTO 主テーブル VALUES ('B-1', '横浜市')");
             auto rs = db.openTable("主テーブル", "IDX1");
             rs.AddNew();
             rs["標準地番号"] = "B-2";
             rs.Update();
         }},
        {"counter rows", [](Database& db) {
             db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('B-1', 2)");
             db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('B-1', 3)");
         }},
        {"rows added, then an edit", [](Database& db) {
             db.execute("INSERT INTO 主テーブル VALUES ('B-1', '横浜市')");
             db.execute("UPDATE 主テーブル SET 所在地 = '変更' WHERE 標準地番号 = 'A-1'");
             db.execute("INSERT INTO 主テーブル VALUES ('B-2', '横浜市')");
         }},
        {"a row replaced", [](Database& db) {
             db.execute("INSERT OR REPLACE INTO 主テーブル VALUES ('A-1', '置換')");
         }},
        {"a row deleted", [](Database& db) {
             auto rs = db.openTable("主テーブル", "IDX1");
             rs.Seek("=", {"A-1"});
             rs.Delete();
         }},
        {"rows from a query", [](Database& db) {
             db.execute("INSERT INTO 主テーブル SELECT 標準地番号 || '-複', 所在地 FROM 主テーブル");
         }},
        {"a new table", [](Database& db) {
             db.execute("INSERT INTO 主テーブル VALUES ('B-1', '横浜市')");
             db.createTable({"追加", {FieldDef::text("名前", 20)}, {}});
             db.execute("INSERT INTO 追加 VALUES ('x')");
         }},
        {"a nested save kept, its outer one failing", [](Database& db) {
             db.execute("INSERT INTO 主テーブル VALUES ('B-1', '横浜市')");
             db.beginTrans();
             db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('B-1', 2)");
             db.execute("UPDATE 主テーブル SET 所在地 = '変更' WHERE 標準地番号 = 'A-1'");
             db.commitTrans();
             db.beginTrans();
             db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('B-2', 2)");
             db.commitTrans();
         }},
    };
    auto good = [](Database& db, const std::string& key) {
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル VALUES (?, '川崎市')", {key});
        db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES (?, 9)", {key});
        db.commitTrans();
    };
    for (const auto& [what, step] : failures) {
        TempDir dir;
        const std::string expected = dir.file("expected.MDB"), p = dir.file("SO_T01.MDB");
        batch_test::makeCounted(expected);
        batch_test::makeCounted(p);
        {
            auto db = Database::open(expected);
            good(db, "C-1");
            good(db, "C-2");
        }
        {
            WriteBatch batch;
            auto db = Database::open(p);
            good(db, "C-1");
            db.beginTrans();
            try {
                step(db);
                throw DaoError(err::FieldTooSmall, "値");
            } catch (const DaoError&) {
                db.rollback();
            }
            // A failure inside a nested save that its caller catches undoes that save alone.
            db.beginTrans();
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES ('D-1', '捨')");
            db.rollback();
            db.execute("INSERT INTO 主テーブル VALUES ('C-2', '川崎市')");
            db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('C-2', 9)");
            db.commitTrans();
            EXPECT_TRUE(db.inWriteBatch()) << what;
            db.close();
            batch.commit();
        }
        EXPECT_EQ(batch_test::dump(p), batch_test::dump(expected)) << what;
    }
}

// A prepared statement keeps what was bound from run to run, reports the row it added, fails as
// execute fails (the batch's row log included) and is invalid once its database's connection is gone.
TEST(WriteBatch, APreparedStatementKeepsItsBindingsFromRunToRun) {
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB");
    batch_test::makeCounted(p);
    {
        WriteBatch batch;
        auto db = Database::open(p);
        db.beginTrans();
        Statement add = db.prepare("INSERT INTO 実数テーブル (管理名, 値) VALUES (?, ?)");
        add.bind(1, "B-1");  // bound once
        for (double v : {1.5, 2.5}) {
            add.bind(2, v);
            EXPECT_EQ(add.run(), 1);
        }
        EXPECT_EQ(add.lastInsertRowid(), 3);
        add.bind(2, Null);
        add.run();
        db.rollback();  // the rows it added go with the save
        db.beginTrans();
        add.bind(2, 7.0);
        add.run();
        Statement dup = db.prepare("INSERT INTO 主テーブル VALUES (?, ?)");
        dup.bind(1, "A-1");
        dup.bind(2, "重複");
        try {
            dup.run();
            ADD_FAILURE() << "a duplicate key was added";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::DuplicateKey);
        }
        dup.bind(1, "A-2");
        dup.run();  // usable again after a failure
        db.commitTrans();
        batch.commit();
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2\n");
    EXPECT_EQ(batch_test::otherProgram(p, "SELECT ID || ':' || 管理名 || ':' || 値 FROM 実数テーブル NOT INDEXED ORDER BY rowid;"),
              "1:A-1:1.0\n2:B-1:7.0\n");
    Statement orphan;
    {
        auto db = Database::open(p);
        orphan = db.prepare("DELETE FROM 主テーブル");
    }
    releaseIdleConnections();
    try {
        orphan.run();
        ADD_FAILURE() << "a statement ran on a closed connection";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::ObjectInvalid);
    }
    EXPECT_EQ(batch_test::keysOnDisk(p), "A-1,A-2\n");
}

// Rows handed from a query of one file to an insert of another arrive as a recordset read and a bind
// write would bring them, whatever each value is stored as; the query lets its lock go afterwards.
TEST(WriteBatch, RowsRunFromAQueryOfAnotherFileArriveAsReadAndBound) {
    TempDir dir;
    const std::string from = dir.file("SO_03.MDB"), viaValues = dir.file("A.MDB"), direct = dir.file("B.MDB");
    const TableDef table{"実数テーブル",
                         {FieldDef::text("標準地番号", 20), FieldDef::of("可否", DataType::Boolean), FieldDef::of("番号", DataType::Long),
                          FieldDef::of("金額", DataType::Currency), FieldDef::of("値", DataType::Double), FieldDef::of("日付", DataType::Date),
                          FieldDef::of("備考", DataType::Memo)},
                         {}};
    for (const std::string& p : {from, viaValues, direct}) Database::create(p).createTable(table);
    {
        // Stored forms outside SQL may leave: a truth of 5, a fraction in a whole-number field, a
        // currency beyond four places, text and numbers across their fields, a blob, nulls.
        auto src = Database::open(from);
        src.execute("INSERT INTO 実数テーブル VALUES ('A-1', 5, 2.6, 1.234567, 3, 45000.5, 'メモ')");
        src.execute("INSERT INTO 実数テーブル VALUES ('A-1', 0, 7, 12, 'abc', NULL, 12)");
        src.execute("INSERT INTO 実数テーブル VALUES ('A-1', NULL, NULL, 1.5, 2.25, 1, x'00ff')");
        src.execute("INSERT INTO 実数テーブル VALUES ('A-1', 1, -3, NULL, NULL, 'x', NULL)");
        src.execute("INSERT INTO 実数テーブル VALUES ('B-1', 1, 1, 1, 1, 1, '別の地')");
    }
    const std::string cols = "標準地番号, 可否, 番号, 金額, 値, 日付, 備考";
    const std::string select = "SELECT " + cols + " FROM 実数テーブル WHERE 標準地番号 = ?";
    const std::string insert = "INSERT INTO 実数テーブル (" + cols + ") VALUES (?, ?, ?, ?, ?, ?, ?)";
    {
        auto src = Database::open(from);
        auto dst = Database::open(viaValues);
        Statement add = dst.prepare(insert);
        auto rs = src.openRecordset(select, {"A-1"});
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < 7; ++i) add.bind(i + 1, rs[i].value());
            add.run();
        }
    }
    {
        auto src = Database::open(from);
        auto dst = Database::open(direct);
        Statement read = src.prepare(select), add = dst.prepare(insert);
        read.bind(1, "A-1");
        EXPECT_EQ(add.runForEach(read), 4);
        read.bind(1, "該当なし");
        EXPECT_EQ(add.runForEach(read), 0);
        // Its lock is gone: another program writes the source while the statements are kept.
        EXPECT_EQ(batch_test::otherProgram(from, "BEGIN EXCLUSIVE; COMMIT;"), "");
        Statement same = src.prepare(insert);
        try {
            same.runForEach(read);
            ADD_FAILURE() << "rows were run into the file they are read from";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::ObjectInvalid);
        }
    }
    const std::string dump = "SELECT typeof(標準地番号) || quote(標準地番号), typeof(可否) || quote(可否), typeof(番号) || quote(番号), "
                             "typeof(金額) || quote(金額), typeof(値) || quote(値), typeof(日付) || quote(日付), "
                             "typeof(備考) || quote(備考) FROM 実数テーブル ORDER BY rowid";
    auto rowsOf = [&](const std::string& p) {
        std::string out;
        auto db = Database::open(p);
        for (auto rs = db.openRecordset(dump); !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < 7; ++i) out += rs[i].value().toText() + "|";
            out += "\n";
        }
        return out;
    };
    const std::string expected = rowsOf(viaValues);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4);
    EXPECT_EQ(rowsOf(direct), expected);
}

// A query read forward row by row gives each row as a snapshot recordset of it reads it, whatever
// each value is stored as; at its end it lets its lock go and the next call reads it again; a
// statement that writes is not read so.
TEST(WriteBatch, AQueryReadForwardGivesTheRowsASnapshotGives) {
    TempDir dir;
    const std::string p = dir.file("SO_03.MDB");
    {
        auto db = Database::create(p);
        db.createTable({"実数テーブル",
                        {FieldDef::text("標準地番号", 20), FieldDef::of("可否", DataType::Boolean), FieldDef::of("番号", DataType::Long),
                         FieldDef::of("金額", DataType::Currency), FieldDef::of("値", DataType::Double),
                         FieldDef::of("日付", DataType::Date), FieldDef::of("備考", DataType::Memo)},
                        {}});
        db.execute("INSERT INTO 実数テーブル VALUES ('A-1', 5, 2.6, 1.234567, 3, 45000.5, 'メモ')");
        db.execute("INSERT INTO 実数テーブル VALUES ('A-1', 0, 7, 12, 'abc', NULL, 12)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A-1', NULL, NULL, 1.5, 2.25, 1, x'00ff')");
        db.execute("INSERT INTO 実数テーブル VALUES ('B-1', 1, 1, 1, 1, 1, '別の地')");
    }
    const std::string sql = "SELECT 標準地番号, 可否, 番号, 金額, 値, 日付, 備考, 値 * 2 FROM 実数テーブル WHERE 標準地番号 = ? ORDER BY rowid";
    auto describe = [](const std::vector<Variant>& row) {
        std::string out;
        for (const Variant& v : row) out += std::to_string(static_cast<int>(v.kind())) + ":" + v.toText() + "|";
        return out;
    };
    auto db = Database::open(p);
    std::string snapshot;
    for (auto rs = db.openRecordset(sql, {"A-1"}); !rs.Eof(); rs.MoveNext()) snapshot += describe(rs.row()) + "\n";
    EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '\n'), 3);
    Statement q = db.prepare(sql);
    q.bind(1, "A-1");
    for (int pass = 0; pass < 2; ++pass) {
        std::string forward;
        while (q.next()) forward += describe(q.row()) + "\n";
        EXPECT_EQ(forward, snapshot) << "pass " << pass;
        EXPECT_TRUE(q.row().empty());
        // Its lock is gone: another program writes the file while the statement is kept.
        EXPECT_EQ(batch_test::otherProgram(p, "BEGIN EXCLUSIVE; COMMIT;"), "");
    }
    q.bind(1, "該当なし");
    EXPECT_FALSE(q.next());
    Statement write = db.prepare("DELETE FROM 実数テーブル");
    try {
        write.next();
        ADD_FAILURE() << "a statement that writes was read as a query";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::OperationNotSupported);
    }
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 実数テーブル").row()[0].toInt(), 4);
}

// A wide cache lasts as long as its guard, then the connection has its usual one again; a write
// batch's larger cache is left as it is.
TEST(WriteBatch, AWideCacheLastsWhileItsGuardLivesAndLeavesABatchsCacheAlone) {
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB");
    batch_test::makeCounted(p);
    auto cacheOf = [](Database& db) { return db.openRecordset("PRAGMA cache_size").row()[0].toLong(); };
    {
        auto db = Database::open(p);
        EXPECT_EQ(cacheOf(db), -2000);
        {
            const WideCache wide(db);
            EXPECT_EQ(cacheOf(db), -65536);
        }
        EXPECT_EQ(cacheOf(db), -2000);
    }
    WriteBatch batch;
    auto db = Database::open(p);
    db.execute("INSERT INTO 実数テーブル (管理名, 値) VALUES ('B-1', 1)");
    const long long batched = cacheOf(db);
    EXPECT_LT(batched, -65536);
    {
        const WideCache wide(db);
        EXPECT_EQ(cacheOf(db), batched);
    }
    EXPECT_EQ(cacheOf(db), batched);
    db.close();
    batch.commit();
}
