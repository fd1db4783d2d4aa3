// bench_flat_cases: 1,000 rental cases (Qv_SO_S05 with SO_SFKK: 65 fields, 63 value rows, 55 code
// rows) and 1,000 development cases (Qv_SO_Z01: 115 fields, the correction row, 176 value rows, 81
// code rows) saved and loaded through the case store's cards, beside the raw SQLCipher C API writing
// and reading the same rows. Prints seconds, per-case milliseconds and the ratios.
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/development_cases.h"
#include "cases/flat_cards.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "core/base/context.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

struct Timing {
    // Sums over the whole run, in seconds: the first pair is wall-clock time, the Cpu pair
    // processor time. report() does the division per case.
    double save = 0, load = 0, saveCpu = 0, loadCpu = 0;
};

// Both clocks start at construction and there is no restart, so a new measurement needs a new
// object. std::clock counts the processor time of the whole process; where cpu() falls well below
// seconds(), the rest went on waiting, for example for the disk.
class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    double cpu() const { return double(std::clock() - cpu_) / CLOCKS_PER_SEC; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// The shape of one kind's case: text fields of table 1, value rows, code rows, a side row.
struct Shape {
    const cases::FlatLayout* layout;
    std::vector<std::string> texts;  // fields of table 1 written
    int values;
    int codes;
};

// The number is c * 100 + i, so text(3, 7) gives 値307. Cases stay apart while i is below 100;
// beyond that they meet, as text(0, 101) and text(1, 1) are both 値101.
std::string text(int c, int i) { return "値" + std::to_string(c * 100 + i); }

// --- raw SQLCipher ------------------------------------------------------------------------------------

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}
void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

// Owns one prepared statement until the destructor finalizes it. The loops in runRaw pass it by
// pointer, since a copy would finalize the same handle twice. When prepare fails SQLite leaves s
// null, so the throwing constructor leaves no statement behind.
struct Stmt {
    sqlite3* db;
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* d, const std::string& sql) : db(d) { check(sqlite3_prepare_v2(d, sql.c_str(), -1, &s, nullptr), d); }
    ~Stmt() { sqlite3_finalize(s); }
    void run() {
        check(sqlite3_step(s), db);
        // SQLite refuses new bindings on a statement that has been stepped and not reset. A reset
        // keeps the old bindings, so the callers bind each parameter again for the next row.
        sqlite3_reset(s);
    }
};

Timing runRaw(const std::string& path, const Shape& shape, int cases) {
    sqlite3* db = nullptr;
    if (bench::openNewFile(path, &db) != SQLITE_OK) throw std::runtime_error("open");
    exec(db, "PRAGMA key = 'bench-password';");
    exec(db, "PRAGMA synchronous=NORMAL");
    const auto& l = *shape.layout;
    std::string sql = "CREATE TABLE " + l.caseTable + " (管理１ TEXT, 管理２ REAL";
    // The insert below names no columns, so its question marks rely on this order: the two key
    // columns, then the fields in the order of shape.texts.
    for (const auto& f : shape.texts) sql += ", " + f + " TEXT";
    exec(db, sql + ", PRIMARY KEY (管理１, 管理２))");
    if (!l.sideTable.empty()) exec(db, "CREATE TABLE " + l.sideTable + " (管理１ TEXT, 管理２ REAL, a TEXT, PRIMARY KEY (管理１, 管理２))");
    for (const auto& t : {l.valueTable, l.codeTable})
        exec(db, "CREATE TABLE " + t + " (管理１ TEXT, 管理２ REAL, 頁番号 REAL, 値番号 REAL, 値 REAL, "
                 "PRIMARY KEY (管理１, 管理２, 頁番号, 値番号))");
    Timing t;
    {
        std::string ins = "INSERT OR REPLACE INTO " + l.caseTable + " VALUES (?, ?";
        for (std::size_t i = 0; i < shape.texts.size(); ++i) ins += ", ?";
        Stmt row(db, ins + ")");
        // This is prepared even when the layout has no side table. It then names the case table
        // and its two key columns, which keeps the SQL valid, and the loop below skips running it.
        Stmt side(db, "INSERT OR REPLACE INTO " + (l.sideTable.empty() ? l.caseTable : l.sideTable) +
                          (l.sideTable.empty() ? " (管理１, 管理２) VALUES (?, ?)" : " VALUES (?, ?, 'x')"));
        Stmt value(db, "INSERT OR REPLACE INTO " + l.valueTable + " VALUES (?, ?, 1, ?, ?)");
        Stmt code(db, "INSERT OR REPLACE INTO " + l.codeTable + " VALUES (?, ?, 1, ?, ?)");
        Stopwatch sw;
        for (int c = 0; c < cases; ++c) {
            // One transaction per case: its inserts share a commit, and the next case pays for its
            // own. For a rental case that covers at least 1 + 63 + 55 rows.
            exec(db, "BEGIN");
            sqlite3_bind_text(row.s, 1, "事例", -1, SQLITE_STATIC);
            sqlite3_bind_double(row.s, 2, c + 1);
            for (std::size_t i = 0; i < shape.texts.size(); ++i) {
                const std::string v = text(c, int(i));
                // SQLITE_TRANSIENT makes SQLite copy the text, because v is gone at the end of
                // this pass while the row runs after the loop. The literal key lives as long as
                // the program and can be SQLITE_STATIC. Parameters 1 and 2 are the key, hence the
                // + 3.
                sqlite3_bind_text(row.s, int(i) + 3, v.c_str(), -1, SQLITE_TRANSIENT);
            }
            row.run();
            if (!l.sideTable.empty()) {
                sqlite3_bind_text(side.s, 1, "事例", -1, SQLITE_STATIC);
                sqlite3_bind_double(side.s, 2, c + 1);
                side.run();
            }
            for (auto [st, n] : {std::pair{&value, shape.values}, std::pair{&code, shape.codes}})
                for (int i = 0; i < n; ++i) {
                    sqlite3_bind_text(st->s, 1, "事例", -1, SQLITE_STATIC);
                    sqlite3_bind_double(st->s, 2, c + 1);
                    sqlite3_bind_double(st->s, 3, i);
                    sqlite3_bind_double(st->s, 4, c + i * 0.5);
                    st->run();
                }
            exec(db, "COMMIT");
        }
        t.save = sw.seconds();
        t.saveCpu = sw.cpu();
    }
    {
        Stmt row(db, "SELECT * FROM " + l.caseTable + " WHERE 管理１ = ? AND 管理２ = ?");
        Stmt values(db, "SELECT 頁番号, 値番号, 値 FROM " + l.valueTable + " WHERE 管理１ = ? AND 管理２ = ?");
        Stmt codes(db, "SELECT 頁番号, 値番号, 値 FROM " + l.codeTable + " WHERE 管理１ = ? AND 管理２ = ?");
        Stopwatch sw;
        double sum = 0;
        // Three lookups by key for a case, each read to its end. Column 2 is 値 in the value and
        // code queries; in the case row it is the first field, whose text begins with 値 and so
        // converts to 0.
        for (int c = 0; c < cases; ++c)
            for (Stmt* st : {&row, &values, &codes}) {
                sqlite3_bind_text(st->s, 1, "事例", -1, SQLITE_STATIC);
                sqlite3_bind_double(st->s, 2, c + 1);
                while (sqlite3_step(st->s) == SQLITE_ROW) sum += sqlite3_column_double(st->s, 2);
                sqlite3_reset(st->s);
            }
        t.load = sw.seconds();
        t.loadCpu = sw.cpu();
        // The values written are c + i * 0.5 and not negative, so this prints nothing. The test
        // gives the sum a use, so that the reads above lead to a result.
        if (sum < 0) std::printf("%f", sum);
    }
    // sqlite3_close refuses while prepared statements are open. The Stmt objects live in the two
    // blocks above, so they are finalized by the time control gets here.
    sqlite3_close(db);
    return t;
}

// --- the store's cards ------------------------------------------------------------------------------

struct Extra : forms::Form {
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    Extra() : Form("SO_SFKK") {
        SSOption1.addRange(0, 1);
        ImText1.add(0);
        ImText1.add(6);
        ImNumber1.add(0);
        ImNumber1.add(21);
        SSCheck1.add(0);
    }
};

struct Rental : forms::Form, cases::RentalCard {
    forms::ControlArray<forms::TextBox> ImT_S05_1{*this, "ImT_S05_1"};
    forms::ControlArray<forms::NumberBox> ImN_S05_1{*this, "ImN_S05_1"};
    forms::ControlArray<forms::TextBox> ImT_S05_2{*this, "ImT_S05_2"};
    forms::ControlArray<forms::NumberBox> ImN_S05_2{*this, "ImN_S05_2"};
    forms::ControlArray<forms::NumberBox> ImN_S05_3{*this, "ImN_S05_3"};
    forms::ControlArray<forms::OptionButton> SSOption_S05_1{*this, "SSOption_S05_1"};
    Extra extra;
    Rental() : Form("Qv_SO_S05") {
        ImT_S05_1.addRange(0, 36);
        ImN_S05_1.addRange(0, 32);
        ImT_S05_2.addRange(0, 20);
        ImN_S05_2.addRange(0, 24);
        ImN_S05_3.addRange(0, 5);
        SSOption_S05_1.addRange(2, 4);
        // The extra form loads together with the card, so ui.load<Rental>() in main() brings up
        // both.
        onLoad = [this] { extra.Load(); };
    }
    forms::Form& cardForm() override { return *this; }
    forms::Form& extraItemsForm() override { return extra; }
    void CalcS05Card() override {}
    void CheckTotiShubetu() override {}
    // Puts case c into the controls. Index 0 of the first two arrays takes the key, the same 事例
    // and c + 1 that runStore puts into `current`, so the two places must agree. The number loops
    // fill 32 + 25 + 6 = 63 controls besides the key.
    void fill(int c) {
        ImT_S05_1[0].setText("事例");
        ImN_S05_1[0].setValue(c + 1);
        // 値 takes three bytes in UTF-8, so four bytes keep it whole with one digit: text(12, 7),
        // 値1207, becomes 値1. A shorter cut than three would split the character.
        for (int i = 1; i <= 36; ++i) ImT_S05_1[i].setText(text(c, i).substr(0, 4));
        for (int i = 0; i <= 20; ++i) ImT_S05_2[i].setText(text(c, 50 + i).substr(0, 4));
        for (int i = 1; i <= 32; ++i) ImN_S05_1[i].setValue(c + i * 0.5);
        for (int i = 0; i <= 24; ++i) ImN_S05_2[i].setValue(c + i * 0.5);
        for (int i = 0; i <= 5; ++i) ImN_S05_3[i].setValue(c + i * 0.5);
    }
};

struct Development : forms::Form, cases::DevelopmentCard {
    forms::ControlArray<forms::TextBox> ImT_Z01_1{*this, "ImT_Z01_1"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_1{*this, "ImN_Z01_1"};
    forms::ControlArray<forms::OptionButton> SSOption_Z01_1{*this, "SSOption_Z01_1"};
    forms::ControlArray<forms::TextBox> ImT_Z01_2{*this, "ImT_Z01_2"};
    forms::CheckBox SSCheck_Z01_2{*this, "SSCheck_Z01_2"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_2{*this, "ImN_Z01_2"};
    forms::ControlArray<forms::TextBox> ImT_Z01_3{*this, "ImT_Z01_3"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_3{*this, "ImN_Z01_3"};
    forms::ControlArray<forms::Grid> vaSpread_Z01_4{*this, "vaSpread_Z01_4"};
    forms::ControlArray<forms::TextBox> ImT_Z01_4{*this, "ImT_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_4{*this, "ImN_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_5{*this, "ImN_Z01_5"};
    Development() : Form("Qv_SO_Z01") {
        ImT_Z01_1.addRange(0, 31);
        ImN_Z01_1.addRange(0, 45);
        SSOption_Z01_1.addRange(2, 5);
        ImT_Z01_2.addRange(0, 25);
        ImN_Z01_2.addRange(0, 8);
        ImT_Z01_3.addRange(0, 24);
        ImN_Z01_3.addRange(0, 16);
        // The grids have 14, 13 and 9 rows, 36 together. fill() takes its limit from MaxRows(), so
        // a change here needs no change there.
        const int rows[] = {14, 13, 9};
        for (int g = 0; g < 3; ++g) {
            vaSpread_Z01_4.add(g).setMaxCols(3);
            vaSpread_Z01_4[g].setMaxRows(rows[g]);
        }
        ImT_Z01_4.addRange(0, 5);
        ImN_Z01_4.addRange(0, 15);
        ImN_Z01_5.addRange(0, 16);
    }
    forms::Form& cardForm() override { return *this; }
    void CalcZouseiCost() override {}
    void CheckTotiShubetu() override {}
    void fill(int c) {
        ImT_Z01_1[0].setText("事例");
        ImN_Z01_1[0].setValue(c + 1);
        for (int i = 1; i <= 31; ++i) ImT_Z01_1[i].setText(text(c, i).substr(0, 4));
        for (int i = 0; i <= 25; ++i) ImT_Z01_2[i].setText(text(c, 40 + i).substr(0, 4));
        for (int i = 0; i <= 24; ++i) ImT_Z01_3[i].setText(text(c, 70 + i).substr(0, 4));
        for (int i = 0; i <= 5; ++i) ImT_Z01_4[i].setText(text(c, 100 + i));
        for (int i = 1; i <= 45; ++i) ImN_Z01_1[i].setValue(c + i * 0.5);
        for (int i = 0; i <= 16; ++i) ImN_Z01_5[i].setValue(c + i * 0.5);
        for (int g = 0; g < 3; ++g)
            for (int r = 1; r <= vaSpread_Z01_4[g].MaxRows(); ++r) {
                // Rows count from 1. The numbers go in as text, and std::to_string writes a double
                // with six decimals: c = 4 and r = 2 give 6 in column 2 and 6.500000 in column 3.
                vaSpread_Z01_4[g].SetText(1, r, "項目");
                vaSpread_Z01_4[g].SetText(2, r, std::to_string(c + r));
                vaSpread_Z01_4[g].SetText(3, r, std::to_string(c + r + 0.5));
            }
    }
};

// Saves the whole set first and loads it in a second pass. `current` refers to the store's own
// state, so assigning it picks the case for the call that follows. The stopwatch starts after
// fill(), which keeps the setting of controls out of the save time.
template <class Card, class Save, class Load>
Timing runStore(Card& card, int cases, Save save, Load load, cases::CaseKey& current) {
    Timing t;
    core::session().BatchRunning = 0;
    for (int c = 0; c < cases; ++c) {
        card.fill(c);
        current = {"事例", double(c + 1)};
        Stopwatch sw;
        // A save that stored nothing would pass for a very quick one, so any other result ends the
        // run.
        if (save() != cases::SaveResult::Saved) throw std::runtime_error("not saved");
        t.save += sw.seconds();
        t.saveCpu += sw.cpu();
    }
    for (int c = 0; c < cases; ++c) {
        current = {"事例", double(c + 1)};
        Stopwatch sw;
        load();
        t.load += sw.seconds();
        t.loadCpu += sw.cpu();
    }
    return t;
}

void report(const char* kind, int cases, const Timing& raw, const Timing& st) {
    std::printf("%s, %d cases\n", kind, cases);
    auto line = [&](const char* what, const Timing& t) {
        std::printf("  %-20s save %6.2f s (%5.2f ms/case)  load %6.2f s (%5.2f ms/case)\n", what, t.save,
                    1000 * t.save / cases, t.load, 1000 * t.load / cases);
    };
    line("raw SQLCipher C API", raw);
    line("case store (card)", st);
    std::printf("  ratio store/raw: wall clock save %.2f load %.2f; processor save %.2f load %.2f\n", st.save / raw.save,
                st.load / raw.load, st.saveCpu / raw.saveCpu, st.loadCpu / raw.loadCpu);
}

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 1000;
    // The process id keeps runs side by side apart. The raw side gets a folder of its own because
    // both sides use the same file names, SO_S05.MDB and Qv_SO_Z01.MDB.
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-flat-" + std::to_string(::getpid()));
    fs::create_directories(base / "raw");
    fs::create_directories(base / "0001");
    forms::HeadlessUi ui;
    core::folders().ValuationRootFolder = base.string();
    core::openFile().CurrentFileNumber = 1;
    auto& st = cases::caseState();
    st.NoSaveBeforeLoadS05 = 1;
    st.NoSaveBeforeLoadZ01 = 1;

    std::vector<std::string> rentalTexts, developmentTexts;
    // Taking the names from the layouts gives the raw tables the same field names as the store's
    // layout. runRaw declares them TEXT and fills each one.
    for (const auto& f : cases::rentalLayout().caseFields) rentalTexts.push_back(f.name);
    for (const auto& f : cases::developmentLayout().caseFields) developmentTexts.push_back(f.name);

    const Timing rawRental = runRaw((base / "raw" / "SO_S05.MDB").string(), {&cases::rentalLayout(), rentalTexts, 63, 55}, cases);
    Rental& rental = ui.load<Rental>();
    const Timing storeRental = runStore(
        rental, cases, [] { return Sou_jirei::SaveS05(); },
        [&] {
            // BatchRunning is 1 for the load and returns to 0 after it, the value runStore sets
            // before the saves. The path points into the folder that goes with file number 1.
            core::session().BatchRunning = 1;
            core::openFile().CurrentMdbPath = (base / "0001" / "SO_S05.MDB").string();
            Sou_jirei::LoadS05(0);
            core::session().BatchRunning = 0;
        },
        st.CurrentCaseS05);
    report("rental cases", cases, rawRental, storeRental);

    const Timing rawDev = runRaw((base / "raw" / "Qv_SO_Z01.MDB").string(),
                                 {&cases::developmentLayout(), developmentTexts, 176, 81}, cases);
    Development& dev = ui.load<Development>();
    const Timing storeDev = runStore(
        dev, cases, [] { return Sou_jirei::SaveZ01(); },
        [&] {
            core::session().BatchRunning = 1;
            core::openFile().CurrentMdbPath = (base / "0001" / "Qv_SO_Z01.MDB").string();
            int address = 0;
            Sou_jirei::LoadZ01(0, 0, address);
            core::session().BatchRunning = 0;
        },
        st.CurrentCaseZ01);
    report("development cases", cases, rawDev, storeDev);
    fs::remove_all(base);
    return 0;
}
