// A database that does not open with the password in effect was encrypted with another one when it
// begins as an encrypted database does; a damaged file, which the engine refuses the same way, does not.
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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

}  // namespace
