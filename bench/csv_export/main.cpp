// bench_csv_export: the CSV exports and the viewing import on generated valuation files, each beside
// a raw yardstick in the same run, in alternating rounds (medians):
//   - the map-information export of 10 files x 300 lands against a raw SQLCipher pass that reads
//     the same values with one open per database per row (a prepared seek per value) and formats
//     the same lines;
//   - the title-items export of 10,000 lands (10 files x 1,000) against writing the same bytes raw,
//     and against a raw value pass like the one above; its writing share (the same records from
//     memory through the field writers) against the raw bytes, plain and flushed as the safe writer
//     leaves a file;
//   - the viewing import of 2,000 cases against raw value updates (INSERT OR REPLACE of the ten
//     values of each case in one transaction).
//
//   bench_csv_export [rounds]            everything
//   bench_csv_export [rounds] writing    the title-items writing share alone
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/viewing_info/SO_WizEturan.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "store/page_databases.h"
#include "store/title_page.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// Takes its argument by value because sorting reorders it. With an even count it returns the upper
// of the two middle values, so four rounds give the third smallest. An empty vector has no element
// to return; main raises the round count to at least 1, so the vectors passed here hold something.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Zero-pads the number to four digits, so file 7 under root gives root/SOUZO/0007/. The closing
// slash is part of the result: callers append a database name directly to it.
std::string folderOf(const fs::path& root, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return (root / "SOUZO" / buf).string() + "/";
}

// The key has to be set before the first statement reads the database, since that read is where
// decryption starts. SQLite looks collations up per connection, so JAPANESE is registered on each
// handle opened here. The comparison is by bytes over the shorter length and then by length: "A-1"
// sorts before "A-12" because the common part ties and 3 - 4 is negative.
sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    const std::string key = dao::rawKeySpec();
    sqlite3_key(db, key.data(), int(key.size()));
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
}

// The values of one land-keyed table: a prepared seek per value.
struct RawSeek {
    // Prepared once in the constructor and bound afresh in each get, so the passes pay for binding
    // and stepping but not for parsing SQL per value. The table name is pasted into the SQL text,
    // since SQLite cannot bind a name as a parameter.
    bench::Stmt stmt;
    RawSeek(sqlite3* db, const char* table)
        : stmt(db, std::string("SELECT 値 FROM ") + table + " WHERE 標準地番号=? AND 頁番号=? AND 値番号=?") {}
    // A missing row and a NULL value both come back as an empty string, so the passes write an
    // empty field for either.
    std::string get(const std::string& land, double page, double value) {
        stmt.text(1, land);
        stmt.number(2, page);
        stmt.number(3, value);
        std::string out;
        if (sqlite3_step(stmt.s) == SQLITE_ROW) {
            // The pointer belongs to the statement and stops being valid at the reset below, so
            // the text is copied into out first.
            const unsigned char* t = sqlite3_column_text(stmt.s, 0);
            if (t) out = reinterpret_cast<const char*>(t);
        }
        // Without the reset, the next get could not bind its parameters: SQLite refuses to bind on
        // a statement that has been stepped and not reset.
        sqlite3_reset(stmt.s);
        return out;
    }
};

// Builds files 1 to the given count under root/SOUZO, each with the same land names 千代田-1, 千代田-2
// and so on. A land costs 45 inserts (12 in SO_02, 3 in SO_OPT_03, 22 in SO_H1, 8 across the price
// pages), so 10 files of 1,000 lands make 450,000. The page and value numbers written here are the
// ones rawMapPass and rawTitlePass seek; a number changed on one side alone turns into empty
// fields in the raw output.
void makeFiles(const fs::path& root, int files, int lands) {
    for (int n = 1; n <= files; ++n) {
        const std::string f = folderOf(root, n);
        fs::create_directories(f);
        {
            auto db = SOU_SOUZO::CreateSO01Database(f + "SO_01.MDB");
            // rawTitlePass reads 発行番号 from this row and builds a string from it without testing
            // for NULL, so the row and its value must stay.
            db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 発行番号, 発行和暦) VALUES (1, '令和', '第1', '令和')");
            db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 5)");
        }
        auto reg = SOU_SOUZO::CreateSO02Database(f + "SO_02.MDB");
        auto h1 = SOU_SOUZO::CreatePageDatabase("SO_H1", f + "SO_H1.MDB");
        auto opt = SOU_SOUZO::CreateOpt03Database(f + "SO_OPT_03.MDB");
        std::map<std::string, dao::Database*> pages;
        std::vector<dao::Database> priced;
        for (const char* p : {"SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_08"}) priced.push_back(SOU_SOUZO::CreatePageDatabase(p, f + p + ".MDB"));
        // One transaction per database spans all lands of the file. Without it SQLite would
        // commit, and flush, after each single insert.
        for (dao::Database* d : {&reg, &h1, &opt}) d->beginTrans();
        for (auto& d : priced) d.beginTrans();
        for (int i = 1; i <= lands; ++i) {
            const std::string land = "千代田-" + std::to_string(i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(i), land});
            for (auto [v, x] : std::vector<std::pair<double, std::string>>{{1, "丸の内一丁目" + std::to_string(i) + "番"}, {2, "丸の内1-1"}, {4, "令和"}, {5, "第5"}, {10, "千代田区"}})
                reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, x});
            for (auto [v, x] : std::vector<std::pair<double, double>>{{1, 250.5}, {2, 7}, {3, 1}, {4, 10}, {12, 13}, {13, 1}})
                reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, x});
            for (double v : {8.0, 9.0, 10.0}) opt.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, 1500.0 + v});
            // The stored value is one and a half times its number, for instance 18 under 12 and
            // 31.5 under 21, so columns of the output can be told apart.
            for (double v : {12.0, 13.0, 2.0, 3.0, 6.0, 7.0, 20.0, 21.0}) h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, v * 1.5});
            // The one value on page 2 of SO_H1; rawMapPass fetches it with a page argument of 2,
            // between the page 1 numbers and the texts.
            h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 2, 1, 1)", {land});
            for (auto [v, x] : std::vector<std::pair<double, std::string>>{{36, "長方形"}, {6, "区道"}, {5, "未舗装"}, {37, "側道"}, {19, "有"}, {17, "有"}, {18, "有"}, {11, "東京"}, {28, "１住居"}, {29, "防火"}, {27, "市街化"}})
                h1.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, x});
            for (double v : {35.0, 4.0}) h1.execute("INSERT INTO メモテーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '戸建住宅が建ち並ぶ')", {land, v});
            // One line per database in the order of priced, SO_03 first and SO_08 last. A 0 fills
            // the second place where a page has one value and is skipped below. rawTitlePass has a
            // similar table that starts with SO_08 and ends with SO_H1, so the two cannot be
            // swapped.
            const double priceValues[][2] = {{62, 0}, {22, 0}, {19, 0}, {1, 0}, {8, 33}, {7, 8}};
            for (int p = 0; p < 6; ++p)
                for (double v : priceValues[p])
                    if (v) priced[static_cast<std::size_t>(p)].execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, v, 1000000.0 + i});
        }
        // The commits come after the last land, while the databases are still open; they close at
        // the end of this turn of the outer loop.
        for (dao::Database* d : {&reg, &h1, &opt}) d->commitTrans();
        for (auto& d : priced) d.commitTrans();
    }
}

// The map yardstick: for each row, each database opened once, a seek per value, the lines formatted.
std::size_t rawMapPass(const fs::path& root, int files, const std::string& out) {
    std::string text;
    // Counts on across the files, so with 300 lands a file the first record of file 2 gets 301.
    int id = 0;
    for (int n = 1; n <= files; ++n) {
        const std::string f = folderOf(root, n);
        sqlite3* reg = openRaw(f + "SO_02.MDB");
        sqlite3* h1 = openRaw(f + "SO_H1.MDB");
        sqlite3* opt = openRaw(f + "SO_OPT_03.MDB");
        {
            // These statements live in a block of their own so that they are gone before the
            // handles are closed below: sqlite3_close refuses a connection that still has
            // unfinalized statements.
            RawSeek regN(reg, "実数テーブル"), regT(reg, "文字テーブル"), optN(opt, "実数テーブル"), hN(h1, "実数テーブル"), hT(h1, "文字テーブル"),
                hM(h1, "メモテーブル");
            bench::Stmt lands(reg, "SELECT 標準地番号 FROM 主テーブル ORDER BY 標準地番号");
            while (sqlite3_step(lands.s) == SQLITE_ROW) {
                const std::string land = reinterpret_cast<const char*>(sqlite3_column_text(lands.s, 0));
                // A row takes 30 seeks over three databases, so 10 files of 300 lands come to
                // 90,000. Texts are put in quotes as they are, with no doubling of quotes inside,
                // which suffices for the generated values as none contains one.
                std::string line = std::to_string(++id) + ",2023,\"" + regN.get(land, 1, 12) + "\",\"" + regN.get(land, 1, 13) + "\"";
                line += ",\"" + regT.get(land, 1, 1) + "\",\"" + regT.get(land, 1, 2) + "\"," + regN.get(land, 1, 1);
                for (double v : {8.0, 9.0, 10.0}) line += "," + optN.get(land, 1, v);
                for (double v : {12.0, 13.0, 2.0, 3.0, 6.0, 7.0, 20.0, 21.0}) line += "," + hN.get(land, 1, v);
                line += "," + hN.get(land, 2, 1);
                for (double v : {36.0, 6.0, 5.0, 37.0, 19.0, 17.0, 18.0, 11.0, 28.0, 29.0, 27.0}) line += ",\"" + hT.get(land, 1, v) + "\"";
                for (double v : {35.0, 4.0}) line += ",\"" + hM.get(land, 1, v) + "\"";
                text += line + "\r\n";
            }
        }
        sqlite3_close(reg);
        sqlite3_close(h1);
        sqlite3_close(opt);
    }
    // The whole text is gathered in memory and written in one go. It stays in UTF-8 as SQLite
    // returns it, so this pass has no conversion to Shift-JIS in its time.
    std::ofstream(out, std::ios::binary) << text;
    return text.size();
}

// The title yardstick over the values: registry, title page and the six price pages per row.
std::size_t rawTitlePass(const fs::path& root, int files, const std::string& out) {
    std::string text;
    for (int n = 1; n <= files; ++n) {
        const std::string f = folderOf(root, n);
        sqlite3* reg = openRaw(f + "SO_02.MDB");
        sqlite3* title = openRaw(f + "SO_01.MDB");
        std::vector<sqlite3*> pages;
        // The order here fixes the order of the last columns and must match the rows of values
        // below, since both are walked with the same index.
        for (const char* p : {"SO_08", "SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_H1"}) pages.push_back(openRaw(f + p + ".MDB"));
        {
            RawSeek regN(reg, "実数テーブル"), regT(reg, "文字テーブル");
            // Held through pointers so that the growing vector moves pointers and not the prepared
            // statements themselves.
            std::vector<std::unique_ptr<RawSeek>> seeks;
            for (sqlite3* p : pages) seeks.push_back(std::make_unique<RawSeek>(p, "実数テーブル"));
            bench::Stmt head(title, "SELECT 発行番号 FROM 主テーブル WHERE 頁番号=1");
            sqlite3_step(head.s);
            // Copied at once, as the column text lives no longer than the statement's current row.
            // With the generated data it is 第1.
            const std::string issue = reinterpret_cast<const char*>(sqlite3_column_text(head.s, 0));
            bench::Stmt lands(reg, "SELECT 標準地番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
            // Pairs of value numbers by position in pages: SO_08 gives 8 then 7, SO_03 gives 62,
            // and the last pair is for SO_H1. A 0 means there is no second value, and no field is
            // written for it.
            const double values[][2] = {{8, 7}, {62, 0}, {22, 0}, {19, 0}, {1, 0}, {8, 33}, {20, 21}};
            while (sqlite3_step(lands.s) == SQLITE_ROW) {
                const std::string land = reinterpret_cast<const char*>(sqlite3_column_text(lands.s, 0));
                // For land 千代田-7 of file 3 the line starts 3,,"第1号－千代田-7","第1","千代田-7". The date
                // and the two 1s are written as constants; the 1s equal the 宅地区分 and 借地権 that
                // makeFiles stores for its lands.
                std::string line = std::to_string(n) + ",,\"" + issue + "号－" + land + "\",\"" + issue + "\",\"" + land + "\",\"令和 5年 1月 1日\",,,,1,1,";
                line += "\"" + regT.get(land, 1, 4) + regN.get(land, 1, 2) + "\",\"東京都" + regT.get(land, 1, 10) + regT.get(land, 1, 1) + "\",\"" +
                        regT.get(land, 1, 2) + "\"," + regN.get(land, 1, 1) + ",";
                for (std::size_t p = 0; p < seeks.size(); ++p)
                    for (double v : values[p])
                        if (v) line += seeks[p]->get(land, 1, v) + ",";
                text += line + "\r\n";
            }
        }
        sqlite3_close(reg);
        sqlite3_close(title);
        for (sqlite3* p : pages) sqlite3_close(p);
    }
    std::ofstream(out, std::ios::binary) << text;
    return text.size();
}

// Creates the database and fills it with cases 事例1, 事例2 and so on, where 管理名 and 事例名 hold the same
// text. With viewed set, a case also gets five numbers and five texts, the ten values the import
// carries over. Calls with and without viewed give the same names and numbers, so each source case
// finds its counterpart in a target of the same size.
void makeCases(const std::string& path, int cases, bool viewed) {
    Sou_jirei::CreateT01Database(path);
    auto db = dao::Database::open(path);
    db.beginTrans();
    for (int i = 1; i <= cases; ++i) {
        const std::string name = "事例" + std::to_string(i);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, 1, ?, ?)", {name, name, double(i)});
        if (!viewed) continue;
        for (auto [c, v] : std::vector<std::pair<double, double>>{{70, 12}, {66, 7}, {67, 1}, {68, 5}, {69, double(i)}})
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, ?)", {name, c, v});
        for (auto [c, v] : std::vector<std::pair<double, std::string>>{{89, "閲覧一郎"}, {90, "令和"}, {91, "L-" + std::to_string(i)}, {92, "収集"}, {93, "ID"}})
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, ?)", {name, c, v});
    }
    db.commitTrans();
}

// Looks each case up in the target by 事例名 and 事例番号, then copies its ten values under the 管理名 and
// 管理番号 found there. For 2,000 cases that makes 20,000 writes in one transaction. The source is
// read by the case name as 管理名, which works because makeCases sets the two equal.
void rawViewingUpdates(const std::string& source, const std::string& target, int cases) {
    sqlite3* src = openRaw(source);
    sqlite3* dst = openRaw(target);
    {
        bench::Stmt readN(src, "SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名=? AND 管理番号=1 AND フォーム名='SO_T01_1'");
        bench::Stmt readT(src, "SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名=? AND 管理番号=1 AND フォーム名='SO_T01_1'");
        bench::Stmt find(dst, "SELECT 管理名, 管理番号 FROM 主テーブル WHERE 事例名=? AND 事例番号=?");
        // REPLACE takes effect when a row with the same unique key exists. The targets from
        // makeCases have no such values yet, so in this benchmark the statements insert.
        bench::Stmt putN(dst, "INSERT OR REPLACE INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)");
        bench::Stmt putT(dst, "INSERT OR REPLACE INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)");
        bench::exec(dst, "BEGIN");
        for (int i = 1; i <= cases; ++i) {
            const std::string name = "事例" + std::to_string(i);
            find.text(1, name);
            find.number(2, i);
            if (sqlite3_step(find.s) != SQLITE_ROW) {
                // The lookup must be reset on this path too, or the next case could not bind its
                // name.
                sqlite3_reset(find.s);
                continue;
            }
            // Key and number are taken out before the reset, because the column text is released
            // by it.
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(find.s, 0));
            const double number = sqlite3_column_double(find.s, 1);
            sqlite3_reset(find.s);
            // One loop serves both tables. The tuple pairs each reading statement with its writing
            // statement, and the flag chooses whether the value travels as text or as a number.
            for (auto [read, put, text] : {std::tuple{&readN, &putN, false}, std::tuple{&readT, &putT, true}}) {
                read->text(1, name);
                while (sqlite3_step(read->s) == SQLITE_ROW) {
                    put->text(1, key);
                    put->number(2, number);
                    put->number(3, sqlite3_column_double(read->s, 0));
                    // The text pointer comes from the current row of the reading statement. It
                    // stays valid through the write because that statement is not stepped again
                    // until the next turn, and the write uses another statement on another
                    // connection.
                    if (text) put->text(4, reinterpret_cast<const char*>(sqlite3_column_text(read->s, 1)));
                    else put->number(4, sqlite3_column_double(read->s, 1));
                    put->run();
                }
                sqlite3_reset(read->s);
            }
        }
        bench::exec(dst, "COMMIT");
    }
    sqlite3_close(src);
    sqlite3_close(dst);
}

}  // namespace

// The fields of a quoted-style file's records: (text, quoted) per field, a record per line.
using Field = std::pair<std::string, bool>;
// Works on UTF-8, where the bytes for quote, comma, CR and LF do not occur inside multi-byte
// characters, so going byte by byte is enough. The input "a""b",,5, yields a"b quoted, an empty
// unquoted field and 5 unquoted. A field is stored when its comma comes, so this expects a comma
// after the last field of a record as well, and a line feed after the last record.
static std::vector<std::vector<Field>> recordsOf(const std::string& utf8) {
    std::vector<std::vector<Field>> records;
    std::vector<Field> record;
    std::string field;
    // inQuotes says whether the current byte lies between quotes; quoted remembers until the comma
    // that the field had them. That is how "" (an empty text) stays different from a field with
    // nothing in it.
    bool quoted = false, inQuotes = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (inQuotes) {
            // A doubled quote inside quotes stands for one quote character. The extra increment
            // skips the second, which would otherwise end the quoted part.
            if (c == '"' && i + 1 < utf8.size() && utf8[i + 1] == '"') field += '"', ++i;
            else if (c == '"') inQuotes = false;
            else field += c;
        } else if (c == '"') {
            inQuotes = quoted = true;
        } else if (c == ',') {
            record.emplace_back(field, quoted);
            field.clear();
            quoted = false;
        } else if (c == '\r') {
        } else if (c == '\n') {
            // The record is moved out to spare a copy; the clear that follows puts the moved-from
            // vector into a known empty state before it is filled again.
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    return records;
}

// A record's values as the export holds them once read: texts, numbers and empty fields.
struct Value {
    // text is filled for Text and number for Number; the other member keeps its empty or zero
    // default, which WritingShare::round relies on when it touches both for each value.
    enum { Text, Number, Empty } kind;
    std::string text;
    double number = 0;
};
static std::vector<std::vector<Value>> valuesOf(const std::vector<std::vector<Field>>& records) {
    std::vector<std::vector<Value>> out;
    for (const auto& record : records) {
        auto& values = out.emplace_back();
        for (const auto& [text, quoted] : record) {
            // Quoting is tested before emptiness, so "" becomes an empty Text and goes back
            // through WriteTextField, not through WriteEmptyField.
            if (quoted) values.push_back({Value::Text, text});
            else if (text.empty()) values.push_back({Value::Empty, {}});
            else values.push_back({Value::Number, {}, std::strtod(text.c_str(), nullptr)});
        }
    }
    return out;
}

// The writing share of the title-items export: its records, already in memory, written through the
// export's own field writers into a Shift-JIS file (as the export writes it, through the safe writer).
static void writeRecords(const std::vector<std::vector<Value>>& records, const std::string& path) {
    exchange::csv::CsvFieldWriter out;
    for (const auto& record : records) {
        for (const Value& v : record) {
            if (v.kind == Value::Text) out.WriteTextField(v.text, 255, false);
            else if (v.kind == Value::Empty) out.WriteEmptyField(false);
            else out.WriteNumberField(v.number, 1, false);
        }
        // Ends the line once per record, matching the one record per line feed that recordsOf
        // collects.
        out.EndLine();
    }
    // A failed save is reported and the run goes on. If it happens in the first alternation, the
    // comparison in WritingShare::round sees the missing or differing file and clears same.
    if (!out.saveCp932(path)) std::fprintf(stderr, "writing %s failed\n", path.c_str());
}

// The same bytes written raw and left as the safe writer leaves a file: a temporary beside it,
// flushed, renamed over it, the folder flushed.
static void writeFlushed(const fs::path& target, const std::string& bytes) {
    // The temporary sits in the target's own folder because rename works only within one file
    // system, where it replaces the target in a single step.
    const std::string temp = (target.parent_path() / ".flushed.tmp").string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::size_t at = 0; fd >= 0 && at < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from the count reached so
        // far; an error or a zero result ends it.
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    // The contents are flushed before the rename, so that after a crash the target's name does not
    // lead to data that had not reached the disk.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    ::rename(temp.c_str(), target.c_str());
    // A rename changes the folder, not the file, so the folder needs its own flush to make the new
    // name last.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The writing share beside the raw writes of its bytes, side by side in alternation: wall and
// processor seconds of each.
struct WritingShare {
    // Each round adds one measurement to each of the seven lists, so they stay the same length.
    // print takes medians of them and therefore needs at least one round before it.
    std::vector<double> writers, writersCpu, raw, rawCpu, flushed, flushedCpu, reading;
    std::size_t readingSum = 0;  // kept, so the reading is not left out
    bool same = true;

    // Times the four jobs one after another, so that a slow spell of the machine tends to touch
    // them all. bytes must be the file that records were parsed from, or the comparison at the end
    // means nothing. The folder has to exist already.
    void round(const std::vector<std::vector<Value>>& records, const std::string& bytes, const fs::path& folder) {
        {
            bench::Stopwatch w;
            writeRecords(records, (folder / "writers.csv").string());
            writers.push_back(w.seconds());
            writersCpu.push_back(w.cpuSeconds());
        }
        {
            // Only reading the records: each value and the first byte of each text touched once.
            bench::Stopwatch w;
            std::size_t sum = 0;
            // Indexing an empty text at 0 is allowed for std::string and gives the terminating
            // zero, so number and empty values need no test here.
            for (const auto& record : records)
                for (const Value& v : record) sum += v.text.size() + static_cast<unsigned char>(v.text[0]) + (v.number != 0);
            reading.push_back(w.seconds());
            readingSum += sum;
        }
        {
            bench::Stopwatch w;
            // The stream is a temporary that is destroyed at the end of this statement, so the
            // file is written out and closed before the stopwatch is read. Nothing is flushed to
            // disk, unlike in writeFlushed.
            std::ofstream((folder / "bytes.csv"), std::ios::binary) << bytes;
            raw.push_back(w.seconds());
            rawCpu.push_back(w.cpuSeconds());
        }
        {
            bench::Stopwatch w;
            writeFlushed(folder / "flushed.csv", bytes);
            flushed.push_back(w.seconds());
            flushedCpu.push_back(w.cpuSeconds());
        }
        // Compares once, after the first alternation and outside the stopwatches. Later rounds
        // write the same records again and are not compared.
        if (writers.size() == 1) {
            std::ifstream in(folder / "writers.csv", std::ios::binary);
            same = std::string((std::istreambuf_iterator<char>(in)), {}) == bytes;
        }
    }

    // The ratios are quotients of two medians, not medians of per-round ratios: medians of 0.012
    // and 0.004 print as 3.00x, whichever rounds they came from.
    void print() const {
        std::printf("    its writing share: the same records from memory through the field writers %.4f   raw bytes %.4f   %.2fx%s\n",
                    median(writers), median(raw), median(writers) / median(raw), same ? "" : "   (THE BYTES DIFFER)");
        std::printf("      processor seconds: the field writers %.4f   raw bytes %.4f   %.2fx (%zu alternations)\n", median(writersCpu),
                    median(rawCpu), median(writersCpu) / median(rawCpu), writers.size());
        std::printf("      raw bytes left as the safe writer leaves a file (flushed, renamed, folder flushed) %.4f (processor %.4f)"
                    "   the field writers %.2fx of it\n",
                    median(flushed), median(flushedCpu), median(writers) / median(flushed));
        std::printf("      of the writers' time, only reading the records from memory takes %.4f (sum %zu)\n", median(reading),
                    readingSum % 1000);
    }
};

// The records of the title-items file the export wrote, as the export held them.
static std::vector<std::vector<Value>> titleRecords(const std::string& bytes) { return valuesOf(recordsOf(text::fromCp932(bytes))); }

// The writing share alone, over many rounds: the title-items export is run once for its records.
static int writingShareOnly(const fs::path& root, int rounds) {
    const fs::path big = root / "big";
    std::printf("generating ...\n");
    // The export finds the files through this setting, while makeFiles uses the path it is given;
    // both have to name the same SOUZO folder.
    core::folders().ValuationRootFolder = (big / "SOUZO").string();
    makeFiles(big, 10, 1000);
    forms::HeadlessUi ui;
    exchange::csv::FrmWizExportHeader wz;
    wz.Prepare("", "1-10");
    wz.ImText1[1].setText((root / "title").string());
    // Both answers are lined up before the clicks, because the message boxes come up while CmdOK
    // is being handled and nobody is there to answer.
    ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    for (int i = 0; i < 2; ++i) wz.CmdNext.click();
    wz.CmdOK.click();
    wz.Unload();
    std::ifstream in(root / "title" / "SoCsv.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto records = titleRecords(bytes);
    WritingShare share;
    for (int r = 0; r < rounds; ++r) share.round(records, bytes, root / "raw");
    // The measurements are in memory by now, so the folder can go before anything is printed.
    fs::remove_all(root);
    std::printf("%d rounds alternating, medians (seconds)\n", rounds);
    std::printf("  title items, 10,000 lands (%zu bytes)\n", bytes.size());
    share.print();
    // Differing bytes give exit code 1 in this mode. The full run prints the notice and still
    // returns 0.
    return share.same ? 0 : 1;
}

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and max lifts that and negative counts to 1.
    // Calling the program with writing as its first argument therefore does one round of
    // everything, as the word is looked for in second place.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool writingOnly = argc > 2 && std::string(argv[2]) == "writing";
    // The process number in the name keeps runs going on at the same time out of each other's
    // folders.
    const fs::path root = fs::temp_directory_path() / ("bench_csv_export_" + std::to_string(::getpid()));
    auto& f = core::folders();
    f.ProgramFolder = (root / "program").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    f.CaseMasterFolder = (root / "MST_KAN").string();
    for (const char* d : {"program", "SOUZO", "MST_KAN", "out", "raw", "title"}) fs::create_directories(root / d);
    // The same 東京都 is written as a constant before the address in rawTitlePass, so the two belong
    // together.
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    if (writingOnly) return writingShareOnly(root, rounds);
    const fs::path big = root / "big";
    std::printf("generating ...\n");
    // Two sets are made: 10 x 300 lands under root for the map export and 10 x 1,000 under big for
    // the title items. The root folder setting follows the set being generated and is put back to
    // the small one for the first map export.
    makeFiles(root, 10, 300);
    core::folders().ValuationRootFolder = (big / "SOUZO").string();
    makeFiles(big, 10, 1000);
    core::folders().ValuationRootFolder = (root / "SOUZO").string();
    forms::HeadlessUi ui;
    std::vector<double> map, mapRaw, title, titleBytes, titleRaw;
    // The writing share takes milliseconds: several alternations a round give its medians.
    constexpr int kShareAlternations = 5;
    WritingShare share;
    std::size_t mapLines = 0, titleSize = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            // The stopwatch starts before the wizard is built, so the time covers preparing,
            // clicking through and unloading it as well as the export.
            bench::Stopwatch w;
            exchange::csv::SO_WizExportMap wz;
            wz.Prepare("", "1-10");
            wz.ImText1[1].setText((root / "out").string());
            wz.ImText1[5].setText("123");
            // An emptied folder makes each round create its output afresh instead of meeting the
            // files of the round before.
            fs::remove_all(root / "out");
            fs::create_directories(root / "out");
            ui.answerMsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            for (int i = 0; i < 3; ++i) wz.CmdNext.click();
            wz.CmdOK.click();
            // Taken while the wizard is still loaded, before Unload.
            mapLines = static_cast<std::size_t>(wz.recordCount());
            wz.Unload();
            map.push_back(w.seconds());
        }
        {
            bench::Stopwatch w;
            rawMapPass(root, 10, (root / "raw" / "map.csv").string());
            mapRaw.push_back(w.seconds());
        }
        // The title export needs the big set. rawTitlePass is given its folder directly and does
        // not depend on this setting.
        core::folders().ValuationRootFolder = (big / "SOUZO").string();
        {
            bench::Stopwatch w;
            exchange::csv::FrmWizExportHeader wz;
            wz.Prepare("", "1-10");
            wz.ImText1[1].setText((root / "title").string());
            // With the old file gone, the block that reads SoCsv.csv afterwards cannot pick up the
            // result of an earlier round.
            fs::remove(root / "title" / "SoCsv.csv");
            ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            for (int i = 0; i < 2; ++i) wz.CmdNext.click();
            wz.CmdOK.click();
            wz.Unload();
            title.push_back(w.seconds());
        }
        {
            std::ifstream in(root / "title" / "SoCsv.csv", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            titleSize = bytes.size();
            // Starts after the file has been read, so the raw time holds the writing alone.
            bench::Stopwatch w;
            std::ofstream((root / "raw" / "bytes.csv"), std::ios::binary) << bytes;
            titleBytes.push_back(w.seconds());
            const auto records = titleRecords(bytes);
            // With the default 3 rounds this gives 15 measurements for the share's medians.
            for (int k = 0; k < kShareAlternations; ++k) share.round(records, bytes, root / "raw");
        }
        {
            bench::Stopwatch w;
            rawTitlePass(big, 10, (root / "raw" / "title.csv").string());
            titleRaw.push_back(w.seconds());
        }
        // Back to the small set, which the next round's map export needs, as does the viewing
        // import below, whose files 11 and 12 lie under root.
        core::folders().ValuationRootFolder = (root / "SOUZO").string();
    }
    // The viewing import: 2,000 viewed cases of file 12 into file 11.
    std::vector<double> viewing, viewingRaw;
    SOU_SOUZO::WriteFileListRow(11, {"今年", "令和", 7});
    SOU_SOUZO::WriteFileListRow(12, {"閲覧", "令和", 7});
    // File 11 is made the open one and is the target; file 12 is picked as the source in the
    // wizard's list.
    core::openFile().CurrentFileNumber = 11;
    core::openFile().CurrentFileFolder = folderOf(root, 11);
    fs::create_directories(folderOf(root, 12));
    // The source is only read by both contenders, so it is built once for all rounds.
    makeCases(folderOf(root, 12) + "SO_T01.MDB", 2000, true);
    int written = 0;
    for (int r = 0; r < rounds; ++r) {
        // In the first round neither the file nor its folder exists; remove then returns false
        // without throwing, and the folder is made by the next line.
        fs::remove(folderOf(root, 11) + "SO_T01.MDB");
        fs::create_directories(folderOf(root, 11));
        makeCases(folderOf(root, 11) + "SO_T01.MDB", 2000, false);
        {
            bench::Stopwatch w;
            exchange::viewing::SO_WizEturan wz;
            wz.Prepare("取引事例(一般の標準地)");
            // The entry is looked up by its file number, 12, and not by its position in the list.
            wz.Combo1[1].choose(wz.Combo1[1].findItemData(12));
            wz.CmdNext.click();
            wz.CSCmdBtn1[0].click();
            wz.CmdNext.click();
            ui.answerMsgBox("完了しました。", forms::vbOK);
            wz.CmdOK.click();
            written = wz.writtenCount();
            wz.Unload();
            viewing.push_back(w.seconds());
        }
        // The target is built anew, outside the stopwatch, so that the raw updates also start from
        // cases without values instead of replacing those the wizard has just written.
        fs::remove(folderOf(root, 11) + "SO_T01.MDB");
        makeCases(folderOf(root, 11) + "SO_T01.MDB", 2000, false);
        {
            bench::Stopwatch w;
            rawViewingUpdates(folderOf(root, 12) + "SO_T01.MDB", folderOf(root, 11) + "SO_T01.MDB", 2000);
            viewingRaw.push_back(w.seconds());
        }
    }
    fs::remove_all(root);
    std::printf("%d rounds alternating, medians (seconds)\n", rounds);
    std::printf("  map information, 10 files x 300 lands (%zu records): SO_WizExportMap %.3f   raw seek per value %.3f   %.2fx\n",
                mapLines, median(map), median(mapRaw), median(map) / median(mapRaw));
    std::printf("  title items, 10,000 lands (%zu bytes): FrmWizExportHeader %.3f   raw bytes %.4f (%.0fx)   raw values %.3f (%.2fx)\n",
                titleSize, median(title), median(titleBytes), median(title) / median(titleBytes), median(titleRaw),
                median(title) / median(titleRaw));
    share.print();
    std::printf("  viewing import, 2,000 cases (%d written): SO_WizEturan %.3f   raw updates %.3f   %.2fx\n", written, median(viewing),
                median(viewingRaw), median(viewing) / median(viewingRaw));
    return 0;
}
