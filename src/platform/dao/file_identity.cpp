// A copy made to be a file of its own takes an identity of its own (see database.h).
#include "platform/dao/database.h"

#include "platform/dao/errors.h"
#include "platform/dao/internal.h"

#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

namespace dao {

bool giveOwnIdentity(const std::string& path) {
    std::shared_ptr<Connection> c;
    try {
        c = openConnection(path, /*readOnly=*/false, /*exclusive=*/true, /*create=*/false, /*encryptNew=*/false);
    } catch (const DaoError& e) {
        // Another program's file, one of another password or a damaged one: nothing this program
        // writes as a database, copied as it is.
        if (e.number() == err::UnrecognizedFormat || e.number() == err::InvalidPassword || e.number() == err::CannotOpen)
            return false;
        throw;
    }
    // The caller flushes the whole copy before it takes its name.
    sqlite3_exec(c->db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // The hidden table goes with the batch's mark it holds: a new file has none.
    const std::string sql = "BEGIN IMMEDIATE; DROP TABLE IF EXISTS \"~merovin\"; " + identityTableSql(newFileIdentity()) + "; COMMIT;";
    const int rc = sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
        try {
            fail(c->db, rc, path);
        } catch (...) {
            c->close();
            throw;
        }
    }
    c->close();
    return true;
}

std::string ownIdentityChange(const std::string& work) {
    try {
        giveOwnIdentity(work);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

int copyAsOwnFile(const std::string& source, const std::string& target, std::string* why) {
    int err = 0;
    const std::string temp = shell::createTemporaryFile(target, &err);
    if (temp.empty()) {
        if (why) *why = "ファイルを作成できません。\n[" + target + "]";
        return err != 0 ? err : EIO;
    }
    auto drop = [&] {
        ::unlink(temp.c_str());  // lets go: the copy's own temporary, made by it, when it cannot take its name
        ::unlink((temp + "-journal").c_str());  // lets go: the copy's own temporary journal, made by it, when it cannot take its name
    };
    // lets go: into the copy's own temporary, made new just above
    if (const int e = shell::copyFileSafely(source, temp, why)) {
        drop();
        return e;
    }
    try {
        giveOwnIdentity(temp);
    } catch (const std::exception& e) {
        drop();
        if (why) *why = e.what();
        return EIO;
    }
    if (const int e = shell::putInPlace(temp, target, /*replace=*/false)) {
        drop();
        if (why) *why = (e == EEXIST ? "同じ名前のファイルが作成されました。\n[" : "ファイルを作成できません。\n[") + target + "]";
        return e;
    }
    return 0;
}

}  // namespace dao
