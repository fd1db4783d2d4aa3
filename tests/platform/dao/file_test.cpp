#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/security.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"
#include "support/replace_faults.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <functional>
#include <thread>
#include <vector>

using namespace dao;
using testing_support::TempDir;

namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

void makeSample(const std::string& path, bool encrypted) {
    auto db = Database::create(path, {.encrypted = encrypted});
    db.createTable({"主テーブル", {FieldDef::text("標準地番号", 20), FieldDef::text("所在地", 40)},
                    {{"IDX1", {"標準地番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"A-1", "東京都港区"});
}

// Runs the sqlite3 command-line tool on a file (argument list, no shell) and returns what it printed.
std::string sqliteCli(const std::string& file, const std::string& command) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        execlp("sqlite3", "sqlite3", file.c_str(), command.c_str(), static_cast<char*>(nullptr));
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

}  // namespace

TEST(DaoFile, EncryptedFileShowsNothingWithoutTheKey) {
    TempDir dir;
    std::string plain = dir.file("PLAIN.MDB"), enc = dir.file("SO_01.MDB");
    makeSample(plain, false);
    makeSample(enc, true);
    EXPECT_NE(sqliteCli(plain, ".tables").find("主テーブル"), std::string::npos);  // the tool itself works
    std::string seen = sqliteCli(enc, ".tables");
    EXPECT_EQ(seen.find("主テーブル"), std::string::npos) << seen;
    seen = sqliteCli(enc, "SELECT * FROM sqlite_master;");
    EXPECT_NE(seen.find("not a database"), std::string::npos) << seen;
    // Both kinds open the same way.
    for (const auto& p : {plain, enc}) {
        auto db = Database::open(p);
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {"A-1"});
        EXPECT_EQ(rs["所在地"].toText(), "東京都港区");
    }
}

TEST(DaoFile, ProtectingAPlainFileSwapsItWhole) {
    TempDir dir;
    std::string p = dir.file("SO_02.MDB");
    makeSample(p, false);
    { auto db = Database::open(p); }  // leaves an idle connection to the old file behind
    encryptDatabaseFile(p);
    EXPECT_FALSE(isPlainDatabaseFile(p));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    {
        auto db = Database::open(p);  // must not reuse the handle of the replaced file
        EXPECT_TRUE(db.isEncrypted());
        auto q = db.openRecordset("SELECT 所在地 FROM 主テーブル");
        EXPECT_EQ(q["所在地"].toText(), "東京都港区");
    }
    // A second protection finds the file encrypted and leaves it as it is.
    std::string before = testing_support::readFile(p);
    EXPECT_EQ(errorOf([&] { encryptDatabaseFile(p); }), err::InvalidPassword);
    EXPECT_TRUE(testing_support::readFile(p) == before);
    EXPECT_EQ(errorOf([&] { encryptDatabaseFile(dir.file("none.MDB")); }), err::FileNotFound);
    // A failure while writing the copy (the disk fills) leaves the source untouched, no
    // temporary behind, and a message that names the file itself.
    std::string p2 = dir.file("SO_03.MDB");
    makeSample(p2, false);
    {
        auto db = Database::open(p2);
        for (int i = 0; i < 300; ++i)
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"B-" + std::to_string(i), std::string(30, 'x')});
    }
    releaseIdleConnections();
    std::string plain = testing_support::readFile(p2);
    std::string message;
    int number = 0;
    {
        testing_support::DiskFull full(plain.size() / 2);
        try {
            encryptDatabaseFile(p2);
        } catch (const DaoError& e) {
            number = e.number();
            message = e.description();
        }
    }
    EXPECT_NE(number, 0);
    EXPECT_NE(message.find("SO_03.MDB"), std::string::npos) << message;
    EXPECT_EQ(message.find(".~"), std::string::npos) << message;
    EXPECT_TRUE(testing_support::readFile(p2) == plain);
    EXPECT_TRUE(isPlainDatabaseFile(p2));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(DaoFile, FilesOfOtherFormatsAreNotDatabases) {
    TempDir dir;
    std::string random(10000, '\0');
    unsigned x = 12345;
    for (auto& c : random) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    std::string zip = std::string("PK\x03\x04", 4) + random.substr(0, 4092);
    std::string jet = std::string("\x00\x01\x00\x00Standard Jet DB", 19) + random.substr(0, 4096 - 19);
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"random bytes", random}, {"a zip", zip}, {"a Jet file", jet}, {"a short text", "hello"},
    };
    for (const auto& c : cases) {
        testing_support::writeFile(dir.file("F.MDB"), c.bytes);
        try {
            Database::open(dir.file("F.MDB"));
            ADD_FAILURE() << c.what << " opened";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::UnrecognizedFormat) << c.what;
            EXPECT_NE(e.description().find("F.MDB"), std::string::npos) << c.what;
        }
    }
}

TEST(DaoFile, CreateNeverWritesThroughALink) {
    TempDir dir;
    std::filesystem::create_symlink(dir.file("elsewhere.MDB"), dir.file("SO_01.MDB"));
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("SO_01.MDB")); }), err::DatabaseExists);
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere.MDB")));
    // A copy never replaces what took its name meanwhile.
    makeSample(dir.file("A.MDB"), true);
    testing_support::writeFile(dir.file("B.MDB"), "taken");
    EXPECT_EQ(errorOf([&] { compactDatabase(dir.file("A.MDB"), dir.file("B.MDB")); }), err::DatabaseExists);
    EXPECT_EQ(testing_support::readFile(dir.file("B.MDB")), "taken");
    compactDatabase(dir.file("A.MDB"), dir.file("C.MDB"));
    EXPECT_FALSE(isPlainDatabaseFile(dir.file("C.MDB")));
    // A reserved empty file takes the new database.
    testing_support::writeFile(dir.file("R.MDB"), "");
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("R.MDB")); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("R.MDB"), {.reservedFile = true}); }), 0);
}

TEST(DaoFile, PasswordFileAndRekeyedCopies) {
    TempDir dir;
    const std::string file = dir.file("KelmarKey.dat");
    EXPECT_FALSE(readPasswordFile(file).has_value());
    ASSERT_TRUE(writePasswordFile(file, "事務所の鍵 2025!"));
    EXPECT_EQ(readPasswordFile(file).value(), "事務所の鍵 2025!");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
    // A key file others could read is replaced by one for its owner only.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    ASSERT_TRUE(writePasswordFile(file, "事務所の鍵 2025!"));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
    EXPECT_EQ(testing_support::readFile(file).find("事務所"), std::string::npos);  // not in the clear
    std::string bytes = testing_support::readFile(file);
    bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == '0' ? '1' : '0';
    testing_support::writeFile(file, bytes);
    EXPECT_EQ(errorOf([&] { readPasswordFile(file); }), err::InvalidPassword);
    EXPECT_FALSE(writePasswordFile(file, ""));

    const std::string db = dir.file("SO_01.MDB");
    makeSample(db, true);
    releaseIdleConnections();
    const std::string copy = prepareRekeyedCopy(db, "new office key");
    EXPECT_TRUE(opensWithPassword(copy, "new office key"));
    EXPECT_FALSE(opensWithPassword(copy, databasePassword()));
    EXPECT_TRUE(opensWithPassword(db, databasePassword()));
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), dir.path());
    // The source is held while it is copied: someone who has it open stops the change.
    {
        auto holder = Database::open(db, {.exclusive = true});
        EXPECT_EQ(errorOf([&] { prepareRekeyedCopy(db, "x"); }), err::FileInUse);
    }
    makeSample(dir.file("PLAIN.MDB"), false);
    EXPECT_EQ(errorOf([&] { prepareRekeyedCopy(dir.file("PLAIN.MDB"), "x"); }), err::UnrecognizedFormat);
}

// The password is sealed under a key of the user's own kept beside it for them alone: the file
// copied anywhere without that key opens nowhere, a key another user put there is never taken,
// and a file an earlier version sealed under the key once built in is read and sealed again.
TEST(DaoFile, PasswordFilesAreSealedUnderTheUsersOwnKey) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string file = dir.file("KelmarKey.dat"), key = dir.file("KelmarSeal.key");
    ASSERT_TRUE(writePasswordFile(file, "事務所の鍵 2025!"));
    ASSERT_TRUE(fs::exists(key));
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::file_size(key), 32u);
    // Copied elsewhere, alone or with a key of someone else's: unreadable.
    fs::create_directories(dir.path() / "copy");
    fs::copy_file(file, dir.path() / "copy/KelmarKey.dat");
    EXPECT_EQ(errorOf([&] { readPasswordFile(dir.file("copy/KelmarKey.dat")); }), err::InvalidPassword);
    ASSERT_TRUE(writePasswordFile(dir.file("copy/other.dat"), "x"));
    EXPECT_EQ(errorOf([&] { readPasswordFile(dir.file("copy/KelmarKey.dat")); }), err::InvalidPassword);
    // A key others could read (or a link in its place) is not the user's own to trust.
    fs::permissions(key, fs::perms(0640));
    EXPECT_EQ(errorOf([&] { readPasswordFile(file); }), err::InvalidPassword);
    EXPECT_FALSE(writePasswordFile(file, "another"));
    fs::permissions(key, fs::perms(0600));
    EXPECT_EQ(readPasswordFile(file).value(), "事務所の鍵 2025!");

    // As an earlier version wrote it: read, and sealed again under the user's key.
    const std::string earlier = "MEROVIN-DATABASE-PASSWORD 1\n000102030405060708090a0b\n"
                                "1fc5d26fbb3d9d0a1116a4a5a60d8f9afe84f419416c226b60d4344ec5545270fa690b5a\n";
    fs::create_directories(dir.path() / "earlier");
    testing_support::writeFile(dir.file("earlier/KelmarKey.dat"), earlier);
    EXPECT_EQ(readPasswordFile(dir.file("earlier/KelmarKey.dat")).value(), "事務所の鍵 2019");
    EXPECT_NE(testing_support::readFile(dir.file("earlier/KelmarKey.dat")), earlier);
    EXPECT_EQ(testing_support::readFile(dir.file("earlier/KelmarKey.dat")).rfind("MEROVIN-DATABASE-PASSWORD 2\n", 0), 0u);
    EXPECT_EQ(fs::status(dir.file("earlier/KelmarKey.dat")).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(readPasswordFile(dir.file("earlier/KelmarKey.dat")).value(), "事務所の鍵 2019");

    // What the office shares beside its files opens for whoever has the office's database password.
    fs::create_directories(dir.path() / "office");
    ASSERT_TRUE(writePasswordFile(dir.file("office/SO_OPT_11.key"), "帳票", nullptr, Sealing::Office));
    EXPECT_FALSE(fs::exists(dir.file("office/KelmarSeal.key")));
    EXPECT_EQ(readPasswordFile(dir.file("office/SO_OPT_11.key"), Sealing::Office).value(), "帳票");
    const std::string installed = databasePassword();
    setDatabasePassword("another office");
    EXPECT_EQ(errorOf([&] { readPasswordFile(dir.file("office/SO_OPT_11.key"), Sealing::Office); }), err::InvalidPassword);
    setDatabasePassword(installed);
    testing_support::writeFile(dir.file("office/old.key"), earlier);
    EXPECT_EQ(readPasswordFile(dir.file("office/old.key"), Sealing::Office).value(), "事務所の鍵 2019");
    EXPECT_EQ(testing_support::readFile(dir.file("office/old.key")), earlier) << "the office's file is sealed as the wizard saves";
}

// A sealing key another user planted (who would then unseal what is sealed under it) is never taken.
TEST(DaoFile, ASealingKeyOfAnotherUsersIsNotTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user's needs root";
    TempDir dir;
    testing_support::writeFile(dir.file("KelmarSeal.key"), std::string(32, 'k'));
    std::filesystem::permissions(dir.file("KelmarSeal.key"), std::filesystem::perms(0600));
    ASSERT_EQ(::chown(dir.file("KelmarSeal.key").c_str(), 4242, 4242), 0);
    std::string why;
    EXPECT_FALSE(writePasswordFile(dir.file("KelmarKey.dat"), "事務所の鍵", &why));
    EXPECT_NE(why.find("KelmarSeal.key"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(dir.file("KelmarKey.dat")));
}

TEST(DaoFile, WrongKeyAndBadFilesGiveJetErrors) {
    TempDir dir;
    std::string enc = dir.file("E.MDB");
    makeSample(enc, true);
    releaseIdleConnections();
    const std::string installed = databasePassword();
    setDatabasePassword("another password");
    EXPECT_EQ(errorOf([&] { Database::open(enc); }), err::InvalidPassword);
    setDatabasePassword(installed);
    EXPECT_EQ(errorOf([&] { Database::open(enc); }), 0);
    testing_support::writeFile(dir.file("junk.MDB"), std::string(4096, 'x'));
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("junk.MDB")); }), err::InvalidPassword);
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("missing.MDB")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("no/such/folder/x.MDB")); }), err::InvalidPath);
    EXPECT_EQ(errorOf([&] { Database::create(enc); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("no/such/x.MDB")); }), err::InvalidPath);
    // A plain file with a damaged header: SQLite's own format check.
    std::string bad = dir.file("bad.MDB");
    makeSample(bad, false);
    releaseIdleConnections();
    std::string bytes = testing_support::readFile(bad);
    for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    testing_support::writeFile(bad, bytes);
    int e = errorOf([&] {
        auto db = Database::open(bad);
        db.openRecordset("SELECT * FROM 主テーブル");
    });
    EXPECT_TRUE(e == err::CannotOpen || e == err::UnrecognizedFormat) << e;
}

TEST(DaoFile, ExclusiveOpenKeepsOthersOut) {
    TempDir dir;
    std::string p = dir.file("X.MDB");
    makeSample(p, true);
    auto ex = Database::open(p, {.exclusive = true});
    EXPECT_EQ(errorOf([&] { Database::open(p); }), err::FileInUse);
    ex.close();
    EXPECT_EQ(errorOf([&] { Database::open(p); }), 0);
    auto ro = Database::open(p, {.readOnly = true});
    EXPECT_EQ(errorOf([&] { ro.execute("DELETE FROM 主テーブル WHERE 標準地番号 = 'A-1'"); }), err::ReadOnly);
    ro.close();
    // Exclusive and read-only: others out, no writes.
    auto exro = Database::open(p, {.exclusive = true, .readOnly = true});
    EXPECT_EQ(errorOf([&] { Database::open(p); }), err::FileInUse);
    EXPECT_EQ(errorOf([&] { exro.execute("DELETE FROM 主テーブル WHERE 標準地番号 = 'A-1'"); }), err::ReadOnly);
    auto rs = exro.openTable("主テーブル", "IDX1");
    rs.Seek("=", {"A-1"});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::ReadOnly);
    exro.close();
    EXPECT_EQ(errorOf([&] { Database::open(p); }), 0);
}

TEST(DaoFile, SchemaChangesAndEnumeration) {
    TempDir dir;
    std::string p = dir.file("S.MDB");
    makeSample(p, true);
    auto db = Database::open(p);
    db.addField("主テーブル", FieldDef::of("面積", DataType::Double));
    db.addField("主テーブル", FieldDef::text("ＦＡＸ", 20));
    EXPECT_EQ(errorOf([&] { db.addField("主テーブル", FieldDef::text("fax", 20)); }), err::FieldDefinedTwice);
    db.createIndex("主テーブル", {"IDX2", {"-面積"}, false, false});
    db.createTable({"副テーブル", {FieldDef::counter("ID"), FieldDef::text("名", 10)}, {{"IDX1", {"ID"}, true, true}}});
    EXPECT_EQ(errorOf([&] { db.createTable({"副テーブル", {FieldDef::text("a", 1)}, {}}); }), err::TableExists);
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"主テーブル", "副テーブル"}));
    EXPECT_EQ(db.tableName("主テーブル"), "主テーブル");
    EXPECT_TRUE(db.hasTable("副テーブル"));
    EXPECT_FALSE(db.hasTable("無い"));
    auto info = db.table("主テーブル");
    ASSERT_EQ(info.fields.size(), 4u);
    EXPECT_EQ(info.fields[1].type, DataType::Text);
    EXPECT_EQ(info.fields[1].size, 40);
    EXPECT_EQ(info.fields[3].name, "ＦＡＸ");
    ASSERT_EQ(info.indexes.size(), 2u);
    EXPECT_EQ(info.indexes[0].name, "IDX1");
    EXPECT_TRUE(info.indexes[0].primary);
    EXPECT_EQ(info.indexes[1].name, "IDX2");
    EXPECT_EQ(info.indexes[1].fields, (std::vector<std::string>{"-面積"}));
    // Dropping a field keeps rows and indexes; a key field is refused as Jet refused it.
    EXPECT_EQ(errorOf([&] { db.dropField("主テーブル", "標準地番号"); }), err::FieldInIndex);
    db.dropIndex("主テーブル", "IDX2");
    db.dropField("主テーブル", "面積");
    info = db.table("主テーブル");
    EXPECT_EQ(info.fields.size(), 3u);
    EXPECT_EQ(info.indexes.size(), 1u);
    auto rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {"A-1"});
    EXPECT_EQ(rs["所在地"].toText(), "東京都港区");
    EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('A-1')"); }), err::DuplicateKey);
    db.renameTable("副テーブル", "旧テーブル");
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"主テーブル", "旧テーブル"}));
    auto r2 = db.openTable("旧テーブル", "IDX1");
    r2.AddNew();
    r2["名"] = "a";
    r2.Update();
    r2.MoveFirst();
    EXPECT_EQ(r2["ID"].toInt(), 1);
    {
        LettingGo go;
        db.dropTable("旧テーブル");
    }
    EXPECT_FALSE(db.hasTable("旧テーブル"));
    EXPECT_TRUE(db.integrityCheck().empty());
}

TEST(DaoFile, ReopenedDatabaseSeesChangesMadeMeanwhile) {
    TempDir dir;
    std::string p = dir.file("R.MDB");
    makeSample(p, true);
    { auto db = Database::open(p); db.openTable("主テーブル"); }  // idle connection with cached schema
    {
        auto other = Database::open(p, {.exclusive = true});
        other.addField("主テーブル", FieldDef::text("備考", 10));
        other.execute("UPDATE 主テーブル SET 備考 = 'new'");
    }
    auto db = Database::open(p);
    auto rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {"A-1"});
    EXPECT_EQ(rs["備考"].toText(), "new");
}

TEST(DaoFile, FileCopiedOverInPlaceIsReadAfresh) {
    TempDir dir;
    std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
    for (const auto& [p, text] : {std::pair{a, "from A"}, std::pair{b, "from B"}}) {
        auto db = Database::create(p);
        db.execute("CREATE TABLE t (v VARCHAR(10))");
        db.execute("INSERT INTO t VALUES (?)", {text});
    }
    { auto db = Database::open(a); EXPECT_EQ(db.openRecordset("SELECT v FROM t")["v"].toText(), "from A"); }
    // Overwrite A's bytes with B's through the same inode, as a plain file copy does.
    std::filesystem::copy_file(b, a, std::filesystem::copy_options::overwrite_existing);
    auto db = Database::open(a);
    EXPECT_EQ(db.openRecordset("SELECT v FROM t")["v"].toText(), "from B");
}

TEST(DaoFile, CompactCopyKeepsContentAndEncryption) {
    TempDir dir;
    std::string p = dir.file("C.MDB"), q = dir.file("C2.MDB");
    makeSample(p, true);
    compactDatabase(p, q);
    EXPECT_FALSE(isPlainDatabaseFile(q));
    auto db = Database::open(q);
    EXPECT_EQ(db.openRecordset("SELECT count(*) AS n FROM 主テーブル")["n"].toInt(), 1);
    EXPECT_EQ(errorOf([&] { compactDatabase(p, q); }), err::DatabaseExists);
}

TEST(DaoFile, RepeatedQueriesFollowSchemaAndDataChanges) {
    TempDir dir;
    std::string p = dir.file("Q.MDB");
    makeSample(p, true);
    const std::string sql = "SELECT * FROM 主テーブル WHERE 標準地番号 = ?";
    { auto db = Database::open(p); EXPECT_EQ(db.openRecordset(sql, {"A-1"}).fieldCount(), 2); }
    {
        // Another opener changes the table under the idle connection's kept statement.
        auto other = Database::open(p, {.exclusive = true});
        other.addField("主テーブル", FieldDef::text("備考", 10));
        other.execute("UPDATE 主テーブル SET 備考 = 'new'");
    }
    auto db = Database::open(p);
    auto rs = db.openRecordset(sql, {"A-1"});
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs["備考"].toText(), "new");
    // A query that failed half way leaves nothing bound for the next use.
    EXPECT_NE(errorOf([&] { db.openRecordset(sql, {}); }), 0);
    EXPECT_EQ(db.openRecordset(sql, {"A-1"})["所在地"].toText(), "東京都港区");
    EXPECT_TRUE(db.openRecordset(sql, {"B-9"}).Eof());
    {
        LettingGo go;
        db.dropTable("主テーブル");
    }
    EXPECT_NE(errorOf([&] { db.openRecordset(sql, {"A-1"}); }), 0);
}

// A table of the program's own that another opener of the file made while ours stayed open is
// found: the connection's schema answers only for those it knows.
TEST(DaoFile, AnOwnTableAnotherOpenerMadeIsFound) {
    TempDir dir;
    const std::string p = dir.file("O.MDB");
    makeSample(p, true);
    auto db = Database::open(p);
    EXPECT_FALSE(db.hasOwnTable("~merovin entries"));
    {
        auto other = Database::open(p);
        ASSERT_NE(&other.connection(), &db.connection());
        other.execute("CREATE TABLE \"~merovin entries\" (x)");
    }
    EXPECT_TRUE(db.hasOwnTable("~merovin entries"));
    EXPECT_EQ(db.tableNames(), std::vector<std::string>{"主テーブル"});
}

// What a batch's record keeps of a first page (its heads line): the page's SHA-256 and each 512-byte
// sector's (its first 32 hex digits), whatever thread makes it and however often.
TEST(DaoFile, AHeadsLineKeepsTheSha256OfThePageAndOfEachSector) {
    auto sha256 = [](const std::string& bytes) {
        unsigned char d[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
        std::string hex;
        for (unsigned i = 0; i < n; ++i) hex += "0123456789abcdef"[d[i] >> 4], hex += "0123456789abcdef"[d[i] & 15];
        return hex;
    };
    EXPECT_EQ(headDigest("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string page(1024, '\0');
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>(i * 7 + 3);
    const std::string want = "7.journal\t1024\t" + sha256(page) + "\t" + sha256(page.substr(0, 512)).substr(0, 32) + "," +
                             sha256(page.substr(512)).substr(0, 32) + "\n";
    for (int round = 0; round < 3; ++round) EXPECT_EQ(headsLine("7.journal", page.data(), page.size()), want);
    std::string other;
    std::thread([&] { other = headsLine("7.journal", page.data(), page.size()); }).join();
    EXPECT_EQ(other, want);
}

// The connection takes a statement for a schema change by what it did: one that changed nothing
// (CREATE … IF NOT EXISTS of a table there, as every page save ran) keeps the statements it has
// prepared, and every real change, however it is written or run, makes them and the table list
// again.
TEST(DaoFile, OnlyARealSchemaChangeDropsTheKeptStatements) {
    TempDir dir;
    const std::string p = dir.file("S.MDB");
    makeSample(p, true);
    auto db = Database::open(p);
    LettingGo go;  // the tables it drops are its own
    const std::string query = "SELECT * FROM 主テーブル WHERE 標準地番号 = ?";
    auto kept = [&] {
        for (sqlite3_stmt* st = sqlite3_next_stmt(db.connection().db, nullptr); st; st = sqlite3_next_stmt(db.connection().db, st))
            if (query == sqlite3_sql(st)) return true;
        return false;
    };
    auto ask = [&] { EXPECT_FALSE(db.openRecordset(query, {"A-1"}).Eof()); };
    ask();
    ASSERT_TRUE(kept());
    db.execute("CREATE TABLE IF NOT EXISTS 主テーブル (標準地番号 TEXT)");
    db.prepare("CREATE TABLE IF NOT EXISTS 主テーブル (x)").run();
    EXPECT_FALSE(db.openRecordset("PRAGMA data_version").Eof());
    db.execute("PRAGMA user_version = 3");
    EXPECT_TRUE(kept()) << "nothing changed";
    EXPECT_FALSE(db.hasOwnTable("~merovin entries"));
    EXPECT_TRUE(db.hasOwnTable("~merovin")) << "the identity's";
    struct Change {
        const char* what;
        std::function<void()> run;
        const char* table;  // there after it (nullptr: none to look for)
        bool there;
    };
    const std::vector<Change> changes = {
        {"a comment before it", [&] { db.execute("/* made here */ -- and noted\n CREATE TABLE A (x)"); }, "A", true},
        {"through a prepared statement", [&] { db.prepare("DROP TABLE A").run(); }, "A", false},
        {"of a temporary table", [&] { db.execute("CREATE TEMP TABLE T (x)"); }, nullptr, false},
        {"one of several", [&] { db.execute("SELECT 1; CREATE TABLE B (x); SELECT 2"); }, "B", true},
        {"undone by a rollback to a savepoint", [&] {
             db.execute("SAVEPOINT s");
             db.execute("CREATE TABLE C (x)");
             ASSERT_TRUE(db.hasTable("C"));
             ask();
             ASSERT_TRUE(kept());
             db.execute("ROLLBACK TO s");
             db.execute("RELEASE s");
         }, "C", false},
        {"a table of the program's own", [&] { db.execute("CREATE TABLE IF NOT EXISTS \"~merovin entries\" (x)"); }, nullptr, false},
    };
    for (const Change& c : changes) {
        ask();
        ASSERT_TRUE(kept()) << c.what;
        c.run();
        EXPECT_FALSE(kept()) << c.what;
        if (c.table) EXPECT_EQ(db.hasTable(c.table), c.there) << c.what;
    }
    EXPECT_TRUE(db.hasOwnTable("~merovin entries"));
    EXPECT_FALSE(db.hasTable("~merovin entries")) << "no table list shows it";
}

namespace schema_taken_back {
std::string refuse(const std::string&) { return "バックアップ中のため保存できません。"; }
}  // namespace schema_taken_back

// A transaction the engine took back (its commit refused, a write that failed for a full disk) takes
// its schema changes with it: what the connection knows of the tables (the list, the program's own,
// a table's fields) is the file's again, though it read them inside the transaction.
TEST(DaoFile, SchemaChangesTakenBackWithTheirTransactionAreGoneFromWhatTheConnectionKnows) {
    struct Way {
        const char* what;
        std::function<void(Database&)> end;  // ends the open transaction with a failure
    };
    const std::vector<Way> ways = {
        {"a commit refused",
         [](Database& db) {
             setWriteGuard(&schema_taken_back::refuse);
             EXPECT_EQ(errorOf([&] { db.commitTrans(); }), err::Locked);
             setWriteGuard(nullptr);
         }},
        {"a write failed for a full disk",
         [](Database& db) {
             const auto size = std::filesystem::file_size(db.path());
             testing_support::DiskFull full(size + 4096);
             EXPECT_EQ(errorOf([&] {
                           db.execute("INSERT INTO B VALUES (?)", {Variant(std::string(300000, 'x'))});
                           db.commitTrans();
                       }),
                       err::DiskFull);
         }},
    };
    for (const Way& way : ways) {
        TempDir dir;
        const std::string p = dir.file("R.MDB");
        makeSample(p, true);
        auto db = Database::open(p);
        db.beginTrans();
        db.execute("CREATE TABLE \"~merovin entries\" (x)");
        db.execute("CREATE TABLE B (x)");
        db.execute("ALTER TABLE 主テーブル ADD COLUMN 面積 DOUBLE");
        ASSERT_TRUE(db.hasOwnTable("~merovin entries")) << way.what;
        ASSERT_TRUE(db.hasTable("B")) << way.what;
        ASSERT_EQ(db.table("主テーブル").fields.size(), 3u) << way.what;
        way.end(db);
        ASSERT_FALSE(db.inTransaction()) << way.what;
        EXPECT_FALSE(db.hasOwnTable("~merovin entries")) << way.what;
        EXPECT_EQ(db.tableNames(), std::vector<std::string>{"主テーブル"}) << way.what;
        EXPECT_EQ(db.table("主テーブル").fields.size(), 2u) << way.what;
        EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"A-2", "港区"}); }), 0) << way.what;
        EXPECT_EQ(errorOf([&] { db.execute("CREATE TABLE \"~merovin entries\" (x)"); }), 0) << way.what;
        EXPECT_TRUE(db.hasOwnTable("~merovin entries")) << way.what;
    }
}

namespace {

// A save killed mid-transaction leaves a hot rollback journal: a read-only open sees the whole
// earlier save (before, it failed with 3027), encrypted or not; and errors about a file name it.
TEST(HotJournal, AReadOnlyOpenRollsBackWhatAKilledSaveLeft) {
    for (bool encrypted : {false, true}) {
        TempDir dir;
        const std::string p = dir.file("SO_T01.MDB");
        {
            auto db = Database::create(p, {.encrypted = encrypted});
            db.createTable({"T", {FieldDef::text("v", 255)}, {}});
            db.execute("INSERT INTO T VALUES ('saved')");
        }
        releaseIdleConnections();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto db = Database::open(p);
            db.execute("PRAGMA cache_size=1");
            db.beginTrans();
            for (int i = 0; i < 300; ++i) db.execute("INSERT INTO T VALUES (?)", {std::string(200, 'x')});
            ::_exit(0);  // killed before the commit
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(std::filesystem::exists(p + "-journal")) << encrypted;
        auto ro = Database::open(p, {.readOnly = true});
        EXPECT_EQ(ro.openRecordset("SELECT count(*) AS n FROM T")["n"].toDouble(), 1) << encrypted;
        ro.close();
        releaseIdleConnections();
    }
    // A file that is no database: the message names it.
    TempDir dir;
    const std::string bad = dir.file("壊れた.MDB");
    { std::FILE* f = std::fopen(bad.c_str(), "wb"); std::fputs(std::string(4096, 'x').c_str(), f); std::fclose(f); }
    try {
        Database::open(bad, {.readOnly = true});
        ADD_FAILURE();
    } catch (const DaoError& e) {
        EXPECT_NE(e.description().find(bad), std::string::npos) << e.description();
    }
}

}  // namespace

namespace {
int countRows(const std::string& path) {
    auto db = Database::open(path);
    auto rs = db.openRecordset("SELECT count(*) FROM 主テーブル");
    return static_cast<int>(rs[0].toDouble());
}
std::vector<std::string> g_opened;
void recordOpen(const std::string& path) { g_opened.push_back(path); }
}  // namespace

// Transactions nest as workspace transactions do: an inner commit leaves its writes to the outer one,
// an inner rollback undoes only its own, and nothing reaches other connections before the outer commit.
TEST(DaoFile, TransactionsNest) {
    TempDir dir;
    std::string p = dir.file("N.MDB");
    makeSample(p, true);
    auto db = Database::open(p);
    auto other = Database::open(p);
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-2', '外側')");
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-3', '内側、取消')");
    db.rollback();
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-4', '内側、確定')");
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-5', '二段目')");
    db.commitTrans();
    db.commitTrans();
    EXPECT_EQ(static_cast<int>(other.openRecordset("SELECT count(*) FROM 主テーブル")[0].toDouble()), 1);
    db.commitTrans();
    EXPECT_EQ(countRows(p), 4);
    EXPECT_NE(errorOf([&] { db.commitTrans(); }), 0);  // nothing left open

    // An outer rollback undoes what inner ones committed into it.
    db.beginTrans();
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-6', '取消')");
    db.commitTrans();
    db.rollback();
    EXPECT_EQ(countRows(p), 4);

    // Closed with transactions open: nothing of them stays, and the next opener is not locked out.
    db.beginTrans();
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('A-7', '閉じる')");
    db.close();
    auto again = Database::open(p);
    again.execute("INSERT INTO 主テーブル VALUES ('A-8', '次')");
    EXPECT_EQ(countRows(p), 5);
}

// A write the disk refuses inside nested transactions: both rollbacks go through, the outer one undoes
// what came before the inner, and the connection then works as before.
TEST(DaoFile, NestedTransactionsUnwindAfterAFullDisk) {
    TempDir dir;
    std::string p = dir.file("F.MDB");
    makeSample(p, false);
    const auto size = std::filesystem::file_size(p);
    auto db = Database::open(p);
    db.execute("PRAGMA cache_size = 5");  // pages go to the file mid-transaction, where the disk is full
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('B-1', '外側')");
    db.beginTrans();
    int error = 0;
    {
        testing_support::DiskFull full(size + 4096);
        try {
            for (int i = 0; i < 2000; ++i)
                db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"C-" + std::to_string(i), std::string(400, 'x')});
        } catch (const DaoError& e) {
            error = e.number();
        }
    }
    EXPECT_NE(error, 0);
    EXPECT_EQ(errorOf([&] { db.rollback(); }), 0);
    EXPECT_EQ(errorOf([&] { db.rollback(); }), 0);
    EXPECT_FALSE(db.inTransaction());
    db.beginTrans();
    db.execute("INSERT INTO 主テーブル VALUES ('D-1', 'あと')");
    db.commitTrans();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(countRows(p), 2);
}

// The hook sees each opening on its own thread, with the file's own spelling, before the open; the
// previous hook comes back when it is replaced.
TEST(DaoFile, BeforeOpenHookSeesOpeningsOnItsThread) {
    TempDir dir;
    std::string p = dir.file("Hook.MDB");
    makeSample(p, false);
    g_opened.clear();
    EXPECT_EQ(setBeforeOpen(&recordOpen), nullptr);
    { auto db = Database::open(dir.file("hook.mdb")); }
    { auto db = Database::open(p, {.readOnly = true}); }
    std::thread([&] { auto db = Database::open(p); }).join();
    EXPECT_EQ(setBeforeOpen(nullptr), &recordOpen);
    { auto db = Database::open(p); }
    ASSERT_EQ(g_opened.size(), 2u);
    EXPECT_EQ(g_opened[0], p);
    EXPECT_EQ(g_opened[1], p);
}

// A database is made whole or not at all: where the disk has no room for its first page the
// create fails as a full disk and leaves no file, rather than a file of no tables that is told made.
TEST(DaoFile, ADatabaseTheDiskHasNoRoomForIsNotMade) {
    TempDir dir;
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const std::string p = dir.file(encrypted ? "E.MDB" : "P.MDB");
        int error = 0;
        {
            testing_support::DiskFull full(0);
            error = errorOf([&] { Database::create(p, {.encrypted = encrypted}); });
        }
        EXPECT_EQ(error, err::DiskFull);
        EXPECT_FALSE(std::filesystem::exists(p));
        EXPECT_FALSE(std::filesystem::exists(p + "-journal"));
        makeSample(p, encrypted);  // with room, as ever
        EXPECT_EQ(countRows(p), 1);
    }
}

// Each database carries an identity written inside it when it is made, which copies keep and a
// file made anew does not share; a file of an older program, which has none, gets one with its
// first save of several files. Nothing a user sees of the file shows it or changes by it: its
// tables as listed, its rows.
TEST(DaoFile, ADatabaseCarriesAnIdentityNoListingShows) {
    TempDir dir;
    auto identityOf = [](const std::string& path) {
        auto db = Database::open(path);
        auto rs = db.openRecordset("SELECT sql FROM sqlite_master WHERE name = '~merovin'");
        return rs.Eof() ? std::string() : rs[0].toText();
    };
    const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB"), copy = dir.file("COPY.MDB");
    makeSample(a, true);
    makeSample(b, true);
    releaseIdleConnections();
    EXPECT_NE(identityOf(a), "");
    EXPECT_NE(identityOf(a), identityOf(b)) << "each file made has its own";
    testing_support::writeFile(copy, testing_support::readFile(a));
    EXPECT_EQ(identityOf(copy), identityOf(a)) << "a copy holds what the file holds";
    {
        auto db = Database::open(a);
        EXPECT_EQ(db.tableNames(), std::vector<std::string>{"主テーブル"});
        EXPECT_FALSE(db.hasTable("~merovin"));
        // As an older program made it.
        LettingGo go;
        db.execute("DROP TABLE \"~merovin\"");
    }
    releaseIdleConnections();
    EXPECT_EQ(identityOf(a), "");
    {
        WriteBatch batch;
        for (const std::string& f : {a, b}) Database::open(f).execute("INSERT INTO 主テーブル VALUES ('B-1', '大阪市')");
        batch.commit();
    }
    releaseIdleConnections();
    EXPECT_NE(identityOf(a), "") << "given with its first save of several files";
    EXPECT_NE(identityOf(a), identityOf(copy));
    for (const std::string& f : {a, b}) {
        auto db = Database::open(f);
        EXPECT_EQ(db.tableNames(), std::vector<std::string>{"主テーブル"});
        EXPECT_EQ(countRows(f), 2);
        EXPECT_TRUE(db.integrityCheck().empty());
    }
}

// A copy the program makes a file of its own takes an identity of its own and loses the mark of the
// last batch that wrote its source, keeping every table and row; a file that is no database of the
// program's is left as it is; the copy made beside its name takes it only once whole, never over a
// file that is there.
TEST(DaoFile, ACopyMadeAFileOfItsOwnTakesAnIdentityOfItsOwn) {
    TempDir dir;
    auto identityOf = [](const std::string& path) {
        auto db = Database::open(path);
        auto rs = db.openRecordset("SELECT sql FROM sqlite_master WHERE name = '~merovin'");
        return rs.Eof() ? std::string() : rs[0].toText();
    };
    auto markOf = [](const std::string& path) {
        auto db = Database::open(path);
        auto rs = db.openRecordset("SELECT count(*) FROM \"~merovin\"");
        return rs[0].toText();
    };
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const std::string a = dir.file(std::string(encrypted ? "e" : "p") + "A.MDB"), b = dir.file(std::string(encrypted ? "e" : "p") + "B.MDB");
        makeSample(a, encrypted);
        makeSample(b, encrypted);
        {
            WriteBatch batch;  // the batch's mark in both
            for (const std::string& f : {a, b}) Database::open(f).execute("INSERT INTO 主テーブル VALUES ('B-1', '大阪市')");
            batch.commit();
        }
        releaseIdleConnections();
        ASSERT_EQ(markOf(a), "1");
        const std::string copy = a + ".copy";
        testing_support::writeFile(copy, testing_support::readFile(a));
        EXPECT_TRUE(giveOwnIdentity(copy));
        releaseIdleConnections();
        EXPECT_NE(identityOf(copy), "");
        EXPECT_NE(identityOf(copy), identityOf(a));
        EXPECT_EQ(markOf(copy), "0") << "a new file carries no batch's mark";
        EXPECT_EQ(countRows(copy), countRows(a));
        EXPECT_EQ(Database::open(copy).tableNames(), Database::open(a).tableNames());
        EXPECT_TRUE(Database::open(copy).integrityCheck().empty());
        EXPECT_EQ(Database::open(copy).isEncrypted(), encrypted);

        const std::string own = a + ".own";
        std::string why;
        EXPECT_EQ(copyAsOwnFile(a, own, &why), 0) << why;
        releaseIdleConnections();
        EXPECT_NE(identityOf(own), identityOf(a));
        EXPECT_NE(identityOf(own), identityOf(copy));
        EXPECT_EQ(countRows(own), countRows(a));
        const std::string there = testing_support::readFile(b);
        EXPECT_EQ(copyAsOwnFile(a, b, &why), EEXIST);
        EXPECT_EQ(testing_support::readFile(b), there) << "never over a file that is there";
    }
    testing_support::writeFile(dir.file("text.MDB"), "not a database at all");
    EXPECT_FALSE(giveOwnIdentity(dir.file("text.MDB")));
    EXPECT_EQ(testing_support::readFile(dir.file("text.MDB")), "not a database at all");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    for (const std::string& n : left) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

// The build's tools make the shipped base data with identities of the build's seed, so that two
// builds give the same files; once the seed is taken away, files are made with random ones again.
TEST(DaoFile, TheBuildsFilesTakeTheIdentitiesOfItsSeed) {
    TempDir dir;
    auto identityOf = [](const std::string& path) {
        auto db = Database::open(path);
        auto rs = db.openRecordset("SELECT sql FROM sqlite_master WHERE name = '~merovin'");
        return rs.Eof() ? std::string() : rs[0].toText();
    };
    struct NoSeed {
        ~NoSeed() { setBuildIdentitySeed(""); }
    } noSeed;
    std::vector<std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        setBuildIdentitySeed("base data");
        for (const char* name : {"A.MDB", "B.MDB"}) {
            const std::string p = dir.file(std::to_string(run) + name);
            makeSample(p, false);
            releaseIdleConnections();
            runs[run].push_back(identityOf(p));
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]) << "each file of one build has its own";
    setBuildIdentitySeed("");
    makeSample(dir.file("C.MDB"), false);
    makeSample(dir.file("D.MDB"), false);
    releaseIdleConnections();
    EXPECT_NE(identityOf(dir.file("C.MDB")), identityOf(dir.file("D.MDB")));
    EXPECT_NE(identityOf(dir.file("C.MDB")), runs[0][0]);
}

// The stored password replaced by a new one: the file takes it whole and read back, or keeps the
// old one readable byte for byte, whichever step of the write fails.
TEST(DaoFile, AStoredPasswordReplacedStandsWholeOrKeepsTheOldOne) {
    TempDir dir;
    const std::string file = dir.file("KelmarKey.dat");
    ASSERT_TRUE(writePasswordFile(file, "昨日の鍵"));
    const std::string before = testing_support::readFile(file);
    auto state = [&] {
        std::set<std::string> entries;  // in name order, whatever the disk's listing
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries.insert(e.path().filename().string());
        std::string names;
        for (const auto& n : entries) names += " " + n;
        const auto now = readPasswordFile(file);
        if (testing_support::readFile(file) == before) return "old" + names;
        return (now && *now == "今日の鍵" ? std::string("new") : std::string("other")) + names;
    };
    bool refusedSaid = true;
    const auto refused = testing_support::RefuseEachStep(
        [&] { testing_support::writeFile(file, before); },
        [&] {
            std::string why;
            if (!writePasswordFile(file, "今日の鍵", &why)) refusedSaid = refusedSaid && !why.empty();
        },
        state, "old KelmarKey.dat KelmarSeal.key", "new KelmarKey.dat KelmarSeal.key",
        [&](const std::string& p) { return p.find("KelmarSeal") == std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "written, read back and put in place as steps of the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(refusedSaid);
}
