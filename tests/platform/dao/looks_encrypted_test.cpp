// A database that does not open with the password in effect was encrypted with another one when it
// begins as an encrypted database does; a damaged file, which the engine refuses the same way, does not.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

TEST(LooksEncrypted, AFileOfAnotherPasswordFromADamagedOne) {
    TempDir dir;
    auto database = [&](const std::string& name, bool encrypted) {
        {
            auto db = dao::Database::create(dir.file(name), {.encrypted = encrypted});
            db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
            db.execute("INSERT INTO T VALUES ('甲')");
        }
        dao::releaseIdleConnections();
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool encrypted;
    };
    const Case cases[] = {
        {"an encrypted database", [&](const std::string& n) { database(n, true); }, true},
        {"a plain database", [&](const std::string& n) { database(n, false); }, false},
        {"a page of one byte over and over", [&](const std::string& n) { writeFile(dir.file(n), std::string(4096, 'Z')); }, false},
        {"a text", [&](const std::string& n) {
             std::string text;
             for (int i = 0; i < 200; ++i) text += "事例番号,所在地,価格\r\n";
             writeFile(dir.file(n), text);
         },
         false},
        {"a few bytes", [&](const std::string& n) { writeFile(dir.file(n), "\x01\x7f\xfe"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".MDB";
        c.make(name);
        EXPECT_EQ(dao::looksEncrypted(dir.file(name)), c.encrypted);
    }
    EXPECT_FALSE(dao::looksEncrypted(dir.file("missing.MDB")));
}

// An encrypted database whose bytes changed (a disk's fault: 200 bytes at offset 100, on its first
// page and on a later one) is damaged, refused as such (3049), not as a file of another password;
// the same file keyed with another password is one (3031); an emptied database is none (3049).
TEST(LooksEncrypted, ADamagedEncryptedDatabaseIsNoFileOfAnotherPassword) {
    TempDir dir;
    auto make = [&](const std::string& name) {
        {
            auto db = dao::Database::create(dir.file(name), {.encrypted = true});
            db.createTable({"T", {dao::FieldDef::text("v", 200)}, {}});
            for (int i = 0; i < 40; ++i) db.execute("INSERT INTO T VALUES ('" + std::string(150, 'a' + i % 26) + "')");
        }
        dao::releaseIdleConnections();
        return dir.file(name);
    };
    auto numberOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const dao::DaoError& e) {
            return e.number();
        }
        return 0;
    };
    auto readAll = [](const std::string& path) {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset("SELECT * FROM T");
        while (!rs.Eof()) rs.MoveNext();
    };
    for (std::size_t at : {std::size_t(100), std::size_t(3000)}) {
        SCOPED_TRACE(at);
        const std::string path = make("damaged" + std::to_string(at) + ".MDB");
        std::string bytes = testing_support::readFile(path);
        ASSERT_GT(bytes.size(), at + 200);
        for (std::size_t i = at; i < at + 200; ++i) bytes[i] = static_cast<char>((i * 7919) & 0xFF);
        writeFile(path, bytes);
        const int n = numberOf([&] { readAll(path); });
        EXPECT_TRUE(n == dao::err::CannotOpen || n == dao::err::UnrecognizedFormat) << n;
        EXPECT_TRUE(dao::damagedUnderOwnKey(path));
    }
    const std::string other = make("other.MDB");
    const std::string own = dao::databasePassword();
    {
        const std::string copy = dao::prepareRekeyedCopy(other, "another office's password");
        std::filesystem::rename(copy, other);
    }
    dao::releaseIdleConnections();
    EXPECT_EQ(numberOf([&] { readAll(other); }), dao::err::InvalidPassword);
    EXPECT_FALSE(dao::damagedUnderOwnKey(other));
    EXPECT_EQ(dao::databasePassword(), own);
    const std::string emptied = make("emptied.MDB");
    std::filesystem::resize_file(emptied, 0);
    EXPECT_EQ(numberOf([&] { readAll(emptied); }), dao::err::CannotOpen);
}

}  // namespace
