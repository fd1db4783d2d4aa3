// The same saves, loads and steps written directly on the SQLCipher C API, as the yardstick for the
// case store: one encrypted file with the summary table and the five value tables, one transaction
// per case's save, prepared statements, one SELECT per table and form on load.
#include <sqlcipher/sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_common.h"

namespace bench {

namespace {

// First half of every case key. The summary INSERT in Writer repeats this name as an SQL literal,
// so a change here has to be made there too.
const std::string kName = "事例";

// One prepared statement per table, so saving a case only binds and runs. The INSERTs list no
// columns: values land by position and must follow the column order of the CREATE TABLE statements
// in runRaw, which have to run before a Writer is built.
struct Writer {
    // In main, ?2 fills both 管理番号 and 事例番号 and the name also appears as a literal, so 27
    // parameters supply 29 columns. The two cell statements fix the control number at 0, which
    // makes row, column and value parameters 4, 5 and 6.
    Stmt main, numbers, texts, memos, cellNumbers, cellTexts;
    explicit Writer(sqlite3* db)
        : main(db, "INSERT OR REPLACE INTO 主テーブル VALUES (?1, ?2, '事例', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                   "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27)"),
          numbers(db, "INSERT OR REPLACE INTO 実数テーブル VALUES (?, ?, ?, ?, ?)"),
          texts(db, "INSERT OR REPLACE INTO 文字テーブル VALUES (?, ?, ?, ?, ?)"),
          memos(db, "INSERT OR REPLACE INTO メモテーブル VALUES (?, ?, ?, ?, ?)"),
          cellNumbers(db, "INSERT OR REPLACE INTO SS実数テーブル VALUES (?, ?, ?, 0, ?, ?, ?)"),
          cellTexts(db, "INSERT OR REPLACE INTO SS文字テーブル VALUES (?, ?, ?, 0, ?, ?, ?)") {}

    // Binds the four leading parameters; the caller still binds the value and runs the statement.
    // For the cell statements parameter 4 is the row, so save binds it again afterwards.
    void value(Stmt& st, double number, const char* form, double control) {
        st.text(1, kName);
        st.number(2, number);
        st.text(3, form);
        st.number(4, control);
    }

    // Writes 552 rows: the summary row and 551 values. It opens no transaction itself; without the
    // caller's BEGIN and COMMIT, SQLite would commit every row separately.
    void save(int c, const Workload& w) {
        const double number = c + 1;
        main.text(1, kName);
        main.number(2, number);
        for (int p = 3; p <= 27; ++p) main.number(p, numberValue(c, p));
        main.run();
        for (int i = 0; i <= 97; ++i) {
            value(numbers, number, "SO_T01_1", i);
            numbers.number(5, numberValue(c, i));
            numbers.run();
        }
        for (int i = 2; i <= 104; ++i) {
            // Controls 50 and 60 go to the memo table, and Card gives the same two the longer text
            // limit. For c = 2, control 50 holds 150 letters followed by 2050.
            const bool memo = i == 50 || i == 60;
            Stmt& st = memo ? memos : texts;
            value(st, number, "SO_T01_1", i);
            st.text(5, memo ? memoValue(c, i) : textValue(c, i));
            st.run();
        }
        // The check box and the options share 実数テーブル with the number boxes, so 200 and 300 to 302
        // must stay clear of 0 to 97. On an equal key, INSERT OR REPLACE would silently drop the
        // earlier row.
        value(numbers, number, "SO_T01_1", 200);
        numbers.number(5, c % 2);
        numbers.run();
        // One of the three rows gets 1: for c = 4, 4 % 3 is 1, so control 301 holds 1 while 300
        // and 302 hold 0.
        for (int i = 0; i <= 2; ++i) {
            value(numbers, number, "SO_T01_1", 300 + i);
            numbers.number(5, i == c % 3 ? 1 : 0);
            numbers.run();
        }
        for (int r = 1; r <= w.gridRows; ++r)
            for (int col = 1; col <= w.gridCols; ++col) {
                Stmt& st = col == 1 ? cellTexts : cellNumbers;
                value(st, number, "SO_T01_1", 0);
                st.number(4, r);
                st.number(5, col);
                if (col == 1) st.text(6, cellText(c, r, col));
                else st.number(6, cellNumber(c, r, col));
                st.run();
            }
        // These control numbers also occur on the card; only the form name in the key separates
        // the rows. Adding 1000 sets the values apart within a case: control 2 of case 0 is 2.25
        // on the card and 1002.25 here.
        for (int i = 2; i <= 91; ++i) {
            value(numbers, number, "SO_T01_2", i);
            numbers.number(5, numberValue(c, 1000 + i));
            numbers.run();
        }
        for (int i = 2; i <= 57; ++i) {
            value(texts, number, "SO_T01_2", i);
            texts.text(5, textValue(c, 1000 + i));
            texts.run();
        }
    }
};

struct Reader {
    sqlite3* db;
    // next compares name and number as a pair, in primary key order, so from number 1 it finds
    // number 2.
    Stmt main, numbers, texts, memos, cellNumbers, cellTexts, next;
    explicit Reader(sqlite3* d)
        : db(d),
          main(d, "SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?"),
          numbers(d, "SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"),
          texts(d, "SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"),
          memos(d, "SELECT コントロール番号, 値 FROM メモテーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"),
          cellNumbers(d, "SELECT コントロール番号, 行番号, 列番号, 値 FROM SS実数テーブル "
                         "WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"),
          cellTexts(d, "SELECT コントロール番号, 行番号, 列番号, 値 FROM SS文字テーブル "
                       "WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"),
          next(d, "SELECT 管理名, 管理番号 FROM 主テーブル WHERE (管理名, 管理番号) > (?1, ?2) "
                  "ORDER BY 管理名, 管理番号 LIMIT 1") {}

    // Steps through the rows; numbers are summed, texts count their bytes.
    double rows(Stmt& st, int valueColumn, bool text, const char* form, double number) {
        st.text(1, kName);
        st.number(2, number);
        if (form) st.text(3, form);
        double s = 0;
        // A query without rows leaves the sum at 0, as the memo and cell tables do for SO_T01_2.
        for (int rc; (rc = sqlite3_step(st.s)) == SQLITE_ROW;) {
            if (text) s += sqlite3_column_bytes(st.s, valueColumn);
            else s += sqlite3_column_double(st.s, valueColumn);
        }
        // SQLite refuses new bindings on a statement that was stepped and not reset, so the next
        // call depends on this.
        sqlite3_reset(st.s);
        return s;
    }

    // Reads a case with eleven queries: the summary row, then five tables for each of the two
    // forms. A missing summary row throws; missing value rows only lower the returned sum.
    double load(double number) {
        main.text(1, kName);
        main.number(2, number);
        if (sqlite3_step(main.s) != SQLITE_ROW) throw std::runtime_error("raw case missing");
        // The summary columns are read but kept out of the sum. Card::sum leaves them out as well,
        // so the two checksums stay comparable.
        std::vector<double> head;
        for (int i = 0; i < sqlite3_column_count(main.s); ++i) head.push_back(sqlite3_column_double(main.s, i));
        sqlite3_reset(main.s);
        double s = 0;
        for (const char* form : {"SO_T01_1", "SO_T01_2"}) {
            s += rows(numbers, 1, false, form, number);
            s += rows(texts, 1, true, form, number);
            s += rows(memos, 1, true, form, number);
            s += rows(cellNumbers, 3, false, form, number);
            s += rows(cellTexts, 3, true, form, number);
        }
        return s;
    }

    double step(double number) {
        next.text(1, kName);
        next.number(2, number);
        if (sqlite3_step(next.s) != SQLITE_ROW) throw std::runtime_error("no next case");
        // The number has to be fetched before the reset, which ends access to the row.
        const double found = sqlite3_column_double(next.s, 1);
        sqlite3_reset(next.s);
        return found;
    }
};

}  // namespace

// Expects a path whose file does not hold these tables yet, since the CREATE statements have no IF
// NOT EXISTS.
Timing runRaw(const std::string& path, const Workload& w) {
    Timing t;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    // SQLCipher needs the key before the first statement that touches the database file.
    exec(db, "PRAGMA key = 'bench-password';");
    exec(db, "PRAGMA synchronous=NORMAL");  // as the database layer opens its files
    std::string mainSql = "CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 REAL, 事例名 TEXT, 事例番号 REAL";
    // The range 3 to 27 matches the parameters of Writer's summary INSERT and the loop that binds
    // them; all three change together.
    for (int p = 3; p <= 27; ++p) mainSql += ", f" + std::to_string(p) + " REAL";
    mainSql += ", PRIMARY KEY (管理名, 管理番号))";
    exec(db, mainSql.c_str());
    // 値 has no declared type, so numbers and texts are stored as bound. The key begins with the
    // three columns Reader filters on, so a load can seek instead of scanning the table.
    for (const char* table : {"実数テーブル", "文字テーブル", "メモテーブル"})
        exec(db, (std::string("CREATE TABLE ") + table +
                  " (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値, "
                  "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号))")
                     .c_str());
    for (const char* table : {"SS実数テーブル", "SS文字テーブル"})
        exec(db, (std::string("CREATE TABLE ") + table +
                  " (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 行番号 REAL, 列番号 REAL, 値, "
                  "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号))")
                     .c_str());
    {
        // The statements are prepared before the stopwatch exists, while BEGIN and COMMIT fall
        // inside the timed loop.
        Writer writer(db);
        Stopwatch sw;
        for (int c = 0; c < w.cases; ++c) {
            exec(db, "BEGIN");
            writer.save(c, w);
            exec(db, "COMMIT");
        }
        t.saveSeconds = sw.seconds();
        t.saveCpu = sw.cpuSeconds();
    }
    {
        Reader reader(db);
        Stopwatch sw;
        for (int c = 0; c < w.cases; ++c) t.checksum += reader.load(c + 1);
        t.loadSeconds = sw.seconds();
        t.loadCpu = sw.cpuSeconds();
        Stopwatch steps;
        double number = 1;
        reader.load(number);
        // With 1,000 cases this makes 999 steps, from 1 up to 1000; one more would throw. The
        // loads' sums are dropped, so the checksum covers the load phase alone.
        for (int c = 1; c < w.cases; ++c) {
            number = reader.step(number);
            reader.load(number);
        }
        t.stepSeconds = steps.seconds();
        t.stepCpu = steps.cpuSeconds();
    }
    // sqlite3_close reports SQLITE_BUSY while statements are unfinalized, so Writer and Reader
    // live in blocks that end before it.
    sqlite3_close(db);
    return t;
}

}  // namespace bench
