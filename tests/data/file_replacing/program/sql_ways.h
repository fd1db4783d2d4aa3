// The ways a developer here might make the database engine let go of a table or write another
// file: statements, not calls, so the database layer's guard judges them as the engine prepares
// them, whatever their spelling (tests/platform/dao/letting_go_test.cpp runs each against a file
// whose table 明細 holds three rows, and each is refused with the rows as they were).
#pragma once

#include <string>
#include <vector>

#include "platform/dao/database.h"

namespace sql_ways {

struct Way {
    const char* name;
    void (*run)(dao::Database& db, const std::string& other);
};

inline void refill(dao::Database& db) {
    for (int k = 1; k <= 3; ++k) db.execute("INSERT INTO 明細 (行番号, 内容) VALUES (?, ?)", {k, std::string("新しい行")});
}

inline const std::vector<Way>& ways() {
    static const std::vector<Way> all = {
        {"vacuum into another file", [](dao::Database& db, const std::string& other) { db.execute("VACUUM INTO '" + other + "'"); }},
        {"attach another file and drop its table",
         [](dao::Database& db, const std::string& other) {
             db.execute("ATTACH DATABASE '" + other + "' AS o");
             db.execute("DROP TABLE o.明細");
         }},
        {"attach and drop in one text",
         [](dao::Database& db, const std::string& other) { db.execute("ATTACH '" + other + "' AS o; DROP TABLE o.明細;"); }},
        {"a whole table emptied and refilled outside one transaction",
         [](dao::Database& db, const std::string&) {
             db.execute("DELETE FROM 明細");
             refill(db);
         }},
        {"emptied in lower case behind a comment",
         [](dao::Database& db, const std::string&) { db.execute("/* 明細を作り直す */ delete from \"明細\""); }},
        {"emptied with a condition that holds for every row",
         [](dao::Database& db, const std::string&) { db.execute("DELETE FROM 明細 WHERE 1 = 1"); }},
        {"emptied with a common table expression",
         [](dao::Database& db, const std::string&) { db.execute("WITH x AS (SELECT 1) DELETE FROM 明細"); }},
        {"emptied through a prepared statement", [](dao::Database& db, const std::string&) { db.prepare("DELETE FROM 明細").run(); }},
        {"emptied through a recordset's query", [](dao::Database& db, const std::string&) { db.openRecordset("DELETE FROM 明細"); }},
        {"emptied by a trigger an insert sets off",
         [](dao::Database& db, const std::string&) {
             db.execute("CREATE TRIGGER wipe AFTER INSERT ON 明細 BEGIN DELETE FROM 明細; END");
             db.execute("INSERT INTO 明細 (行番号, 内容) VALUES (9, 'x')");
         }},
        {"emptied by a trigger made after the insert was prepared",
         [](dao::Database& db, const std::string&) {
             dao::Statement insert = db.prepare("INSERT INTO 明細 (行番号, 内容) VALUES (9, 'x')");
             db.execute("CREATE TRIGGER wipe AFTER INSERT ON 明細 BEGIN DELETE FROM 明細; END");
             insert.run();
         }},
        {"emptied by a trigger another handle on the file made after the insert was prepared",
         [](dao::Database& db, const std::string&) {
             dao::Statement insert = db.prepare("INSERT INTO 明細 (行番号, 内容) VALUES (9, 'x')");
             dao::Database other = dao::Database::open(db.path());
             other.execute("CREATE TRIGGER wipe AFTER INSERT ON 明細 BEGIN DELETE FROM 明細; END");
             insert.run();
         }},
        {"emptied by a trigger another handle made, through a statement run before",
         [](dao::Database& db, const std::string&) {
             db.execute("INSERT INTO 明細 (行番号, 内容) VALUES (9, 'x')");
             db.execute("DELETE FROM 明細 WHERE 行番号 = 9");
             dao::Database other = dao::Database::open(db.path());
             other.execute("CREATE TRIGGER wipe AFTER INSERT ON 明細 BEGIN DELETE FROM 明細; END");
             db.execute("INSERT INTO 明細 (行番号, 内容) VALUES (9, 'x')");
         }},
        {"dropped and made again", [](dao::Database& db, const std::string&) {
             db.execute("DROP TABLE 明細");
             db.execute("CREATE TABLE 明細 (行番号 INTEGER, 内容 TEXT)");
         }},
        {"dropped through the layer's own table call", [](dao::Database& db, const std::string&) { db.dropTable("明細"); }},
    };
    return all;
}

}  // namespace sql_ways
