// The same page save and reload written directly on the SQLCipher C API, as the yardstick for the
// store: one encrypted file, the land-keyed value tables, one transaction per land's save, prepared
// statements, one SELECT per table and land on reload.
#include "bench_common.h"

#include <sqlcipher/sqlite3.h>

#include <stdexcept>
#include <string>

namespace bench {

Timing runRaw(const std::string& path, const Workload& w) {
    Timing t;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    const std::string key = "PRAGMA key = 'bench-password';";
    exec(db, key.c_str());
    exec(db, "PRAGMA synchronous=NORMAL");  // as the database layer opens its files
    exec(db, "CREATE TABLE 主テーブル (整理番号 REAL, 標準地番号 TEXT PRIMARY KEY)");
    exec(db, "CREATE TABLE 実数テーブル (標準地番号 TEXT, 頁番号 REAL, 値番号 REAL, 値 REAL, "
             "PRIMARY KEY (標準地番号, 頁番号, 値番号))");
    exec(db, "CREATE TABLE 文字テーブル (標準地番号 TEXT, 頁番号 REAL, 値番号 REAL, 値 TEXT, "
             "PRIMARY KEY (標準地番号, 頁番号, 値番号))");
    exec(db, "CREATE TABLE メモテーブル (標準地番号 TEXT, 頁番号 REAL, 値番号 REAL, 値 TEXT, "
             "PRIMARY KEY (標準地番号, 頁番号, 値番号))");

    {
        Stopwatch sw;
        Stmt head(db, "INSERT OR REPLACE INTO 主テーブル (標準地番号) VALUES (?)");
        Stmt num(db, "INSERT OR REPLACE INTO 実数テーブル VALUES (?, ?, ?, ?)");
        Stmt txt(db, "INSERT OR REPLACE INTO 文字テーブル VALUES (?, ?, ?, ?)");
        Stmt memo(db, "INSERT OR REPLACE INTO メモテーブル VALUES (?, ?, ?, ?)");
        for (int land = 0; land < w.lands; ++land) {
            const std::string number = landNumber(land);
            exec(db, "BEGIN");
            sqlite3_bind_text(head.s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(head.s), db, "head");
            sqlite3_reset(head.s);
            for (int i = 0; i < w.numbers; ++i) {
                sqlite3_bind_text(num.s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(num.s, 2, 1.0);
                sqlite3_bind_double(num.s, 3, i);
                sqlite3_bind_double(num.s, 4, numberValue(land, i));
                check(sqlite3_step(num.s), db, "num");
                sqlite3_reset(num.s);
            }
            for (int i = 0; i < w.texts; ++i) {
                const std::string v = textValue(land, i);
                sqlite3_bind_text(txt.s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(txt.s, 2, 1.0);
                sqlite3_bind_double(txt.s, 3, i);
                sqlite3_bind_text(txt.s, 4, v.c_str(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(txt.s), db, "txt");
                sqlite3_reset(txt.s);
            }
            for (int i = 0; i < w.memos; ++i) {
                const std::string v = memoValue(land, i);
                sqlite3_bind_text(memo.s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(memo.s, 2, 1.0);
                sqlite3_bind_double(memo.s, 3, i);
                sqlite3_bind_text(memo.s, 4, v.c_str(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(memo.s), db, "memo");
                sqlite3_reset(memo.s);
            }
            exec(db, "COMMIT");
        }
        t.saveSeconds = sw.seconds();
    }
    {
        Stopwatch sw;
        Stmt head(db, "SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = ?");
        Stmt num(db, "SELECT 頁番号, 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ?");
        Stmt txt(db, "SELECT 頁番号, 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ?");
        Stmt memo(db, "SELECT 頁番号, 値番号, 値 FROM メモテーブル WHERE 標準地番号 = ?");
        double sum = 0;
        for (int land = 0; land < w.lands; ++land) {
            const std::string number = landNumber(land);
            long rows = 0;
            for (sqlite3_stmt* s : {head.s, num.s, txt.s, memo.s}) {
                sqlite3_bind_text(s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    ++rows;
                    if (s == num.s) sum += sqlite3_column_double(s, 2);
                    else if (s != head.s) sum += sqlite3_column_bytes(s, 2);
                }
                sqlite3_reset(s);
            }
            if (rows != 1 + w.numbers + w.texts + w.memos) throw std::runtime_error("raw reload lost rows");
        }
        t.loadSeconds = sw.seconds();
        t.checksum = sum;
    }
    sqlite3_close(db);
    return t;
}

}  // namespace bench
