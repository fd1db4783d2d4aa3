// bench_drawings: the case-drawing window on a valuation file of 5,000 general transaction cases
// (each with its location, author, latitude and longitude values and a register row) and a folder of
// 2,000 images, beside raw yardsticks in the same run:
//   - 全呼出 + DATA_LOAD against the raw C API doing the same ordered read and the same seeks;
//   - DATA_SAVE of 5,000 rows against raw upserts of 5,000 rows in one transaction;
//   - FillFileList and Map_Del over 2,000 images against a raw walk with stat (Map_Del plus one
//     register read);
//   - the preview of a 6000 x 4000 JPEG (against a full decode of it).
// Prints seconds and the ratios.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "cases/case_layouts.h"
#include "core/base/context.h"
#include "maps/ui/KAN_MAP.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/imaging/image.h"
#include "store/aux_databases.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCases = 5000;
// Fewer images than cases, so names repeat: case i takes image i % 2000. Images 0 to 999 are
// registered three times and the rest twice.
constexpr int kImages = 2000;
const char* kKind = "取引事例(一般の標準地)";

// Ten cases in a row share a name and the number tells them apart, so each pair is unique: i = 37
// gives 事例3 with number 8. Sorted as text, 事例10 comes before 事例2, so an ordered read does not
// return the cases in the order they were inserted.
std::string caseName(int i) { return "事例" + std::to_string(i / 10); }
double caseNumber(int i) { return i % 10 + 1; }

void makeFile(const std::string& work) {
    store::createDatabase(work + "/SO_T01.MDB", cases::transactionDatabase(1));
    SOU_SOUZO::CreateDrawingDatabase(work + "/SO_MAP.MDB");
    auto db = dao::Database::open(work + "/SO_T01.MDB");
    // All 25,000 rows, five for each case, go in under one commit.
    db.beginTrans();
    for (int i = 0; i < kCases; ++i) {
        const std::string n = caseName(i);
        const double no = caseNumber(i);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, '事例', 3)", {n, no});
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 59, '東京都新宿区西新宿2-8-1')", {n, no});
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 60, '鈴木')", {n, no});
        db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 62, 35.6895)", {n, no});
        db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 63, 139.6917)", {n, no});
    }
    db.commitTrans();
    // The register lives in a database of its own and gets a separate transaction.
    auto map = dao::Database::open(work + "/SO_MAP.MDB");
    map.beginTrans();
    for (int i = 0; i < kCases; ++i)
        map.execute("INSERT INTO 図形１ VALUES (?, ?, ?, 0, ?, '')", {kKind, caseName(i), caseNumber(i), "img" + std::to_string(i % kImages) + ".jpg"});
    map.commitTrans();
}

// The raw copy: the same rows in plain tables of one SQLCipher file.
void makeRaw(const std::string& path) {
    sqlite3* db = nullptr;
    bench::openNewFile(path, &db);
    // SQLCipher wants the key before anything else touches the database. openRaw has to use the
    // same one, or the file cannot be read.
    bench::exec(db, "PRAGMA key = 'bench-password';");
    // The primary keys of these tables match the later lookups column for column, so the ordered
    // read and every seek run on an index.
    bench::exec(db, "CREATE TABLE main (n TEXT, no REAL, name TEXT, num REAL, PRIMARY KEY (n, no))");
    bench::exec(db, "CREATE TABLE texts (n TEXT, no REAL, f TEXT, c REAL, v TEXT, PRIMARY KEY (n, no, f, c))");
    bench::exec(db, "CREATE TABLE nums (n TEXT, no REAL, f TEXT, c REAL, v REAL, PRIMARY KEY (n, no, f, c))");
    bench::exec(db, "CREATE TABLE map (k TEXT, n TEXT, no REAL, no2 REAL, a TEXT, b TEXT, PRIMARY KEY (k, n, no, no2))");
    bench::exec(db, "BEGIN");
    {
        // The inner block ends the statements before the connection is closed, since sqlite3_close
        // refuses while any statement is still unfinalized.
        bench::Stmt m(db, "INSERT INTO main VALUES (?, ?, '事例', 3)");
        bench::Stmt t(db, "INSERT INTO texts VALUES (?, ?, 'SO_T01_1', ?, ?)");
        bench::Stmt v(db, "INSERT INTO nums VALUES (?, ?, 'SO_T01_1', ?, ?)");
        bench::Stmt p(db, "INSERT INTO map VALUES (?, ?, ?, 0, ?, '')");
        for (int i = 0; i < kCases; ++i) {
            m.text(1, caseName(i)); m.number(2, caseNumber(i)); m.run();
            for (auto [c, s] : {std::pair{59.0, "東京都新宿区西新宿2-8-1"}, std::pair{60.0, "鈴木"}}) {
                t.text(1, caseName(i)); t.number(2, caseNumber(i)); t.number(3, c); t.text(4, s); t.run();
            }
            for (auto [c, x] : {std::pair{62.0, 35.6895}, std::pair{63.0, 139.6917}}) {
                v.text(1, caseName(i)); v.number(2, caseNumber(i)); v.number(3, c); v.number(4, x); v.run();
            }
            // One fixed image name does for every row, because the raw reads fetch the text and
            // never open the picture.
            p.text(1, kKind); p.text(2, caseName(i)); p.number(3, caseNumber(i)); p.text(4, "img.jpg"); p.run();
        }
    }
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    bench::exec(db, "PRAGMA key = 'bench-password';");
    return db;
}

// The list and its drawings read raw: the ordered read, four value seeks and a register seek a row.
double rawListAll(const std::string& path) {
    // The watch starts before the database is opened, so every raw run includes opening the file
    // and deriving its key.
    bench::Stopwatch sw;
    sqlite3* db = openRaw(path);
    std::vector<std::string> cells;
    // Room for 13 cells a row is more than the 8 pushed below, so the vector never grows during
    // the timing.
    cells.reserve(kCases * 13);
    {
        bench::Stmt all(db, "SELECT n, no, name, num FROM main WHERE n IS NOT NULL ORDER BY n, no");
        bench::Stmt t(db, "SELECT v FROM texts WHERE n = ? AND no = ? AND f = 'SO_T01_1' AND c = ?");
        bench::Stmt v(db, "SELECT v FROM nums WHERE n = ? AND no = ? AND f = 'SO_T01_1' AND c = ?");
        bench::Stmt m(db, "SELECT a, b FROM map WHERE k = ? AND n = ? AND no = ? AND no2 = 0");
        // The outer statement stays in mid-read through the whole loop, which is why each lookup
        // has a statement of its own.
        while (sqlite3_step(all.s) == SQLITE_ROW) {
            // Copied into a string at once, because SQLite's text pointer stops being valid at the
            // next step.
            const std::string n = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
            const double no = sqlite3_column_double(all.s, 1);
            cells.push_back(n);
            cells.push_back(std::to_string(no));
            cells.push_back(reinterpret_cast<const char*>(sqlite3_column_text(all.s, 2)));
            for (double c : {59.0, 60.0}) {
                t.text(1, n); t.number(2, no); t.number(3, c);
                if (sqlite3_step(t.s) == SQLITE_ROW) cells.push_back(reinterpret_cast<const char*>(sqlite3_column_text(t.s, 0)));
                // A stepped statement must be reset before new values can be bound; otherwise the
                // bind calls fail with a misuse error.
                sqlite3_reset(t.s);
            }
            for (double c : {62.0, 63.0}) {
                v.text(1, n); v.number(2, no); v.number(3, c);
                if (sqlite3_step(v.s) == SQLITE_ROW) cells.push_back(std::to_string(sqlite3_column_double(v.s, 0)));
                sqlite3_reset(v.s);
            }
            m.text(1, kKind); m.text(2, n); m.number(3, no);
            if (sqlite3_step(m.s) == SQLITE_ROW) cells.push_back(reinterpret_cast<const char*>(sqlite3_column_text(m.s, 0)));
            sqlite3_reset(m.s);
        }
    }
    sqlite3_close(db);
    return sw.seconds();
}

double rawSave(const std::string& path) {
    bench::Stopwatch sw;
    sqlite3* db = openRaw(path);
    bench::exec(db, "BEGIN");
    {
        // Every key already exists, so each insert replaces a row and the table stays at 5,000
        // rows however often this runs.
        bench::Stmt up(db, "INSERT OR REPLACE INTO map VALUES (?, ?, ?, 0, ?, ?)");
        for (int i = 0; i < kCases; ++i) {
            up.text(1, kKind); up.text(2, caseName(i)); up.number(3, caseNumber(i));
            up.text(4, "new" + std::to_string(i) + ".jpg"); up.text(5, ""); up.run();
        }
    }
    // The commit is inside the timing, as that is where the changes reach the file.
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
    return sw.seconds();
}

// A walk of the folder with stat of every entry.
double rawWalk(const std::string& folder) {
    bench::Stopwatch sw;
    DIR* d = opendir(folder.c_str());
    long long total = 0;
    // readdir also returns "." and "..", so these two are included in the walk.
    while (dirent* e = readdir(d)) {
        struct stat st;
        if (stat((folder + "/" + e->d_name).c_str(), &st) == 0) total += st.st_size;
    }
    closedir(d);
    // Sizes add up to zero or more, so nothing is added to the time. The test merely uses the
    // total, which keeps the loop from being dropped as dead work.
    return sw.seconds() + (total < 0 ? 1 : 0);
}

}  // namespace

int main() {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/bench-drawings-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    core::folders().ValuationRootFolder = root;
    core::folders().ProgramFolder = root + "/program";
    // Number 7 corresponds to the folder "0007" that makeFile fills.
    core::openFile().CurrentFileNumber = 7;
    const std::string work = root + "/0007";
    fs::create_directories(work);
    fs::create_directories(root + "/program");
    // Keeps files sent to the desktop trash under the bench folder, where the last step removes
    // them.
    setenv("XDG_DATA_HOME", (root + "/trash").c_str(), 1);
    makeFile(work);
    makeRaw(root + "/raw.db");
    // 2,000 small JPEG files, every one registered.
    const std::string jpeg = imaging::Image::blank(8, 8).encode(imaging::Format::Jpeg);
    // The picture is encoded once and the same bytes are written under the names img0.jpg to
    // img1999.jpg, the range the register rows refer to.
    for (int i = 0; i < kImages; ++i) {
        FILE* f = std::fopen((work + "/img" + std::to_string(i) + ".jpg").c_str(), "wb");
        std::fwrite(jpeg.data(), 1, jpeg.size(), f);
        std::fclose(f);
    }

    forms::HeadlessUi ui;
    // Loaded only after the folders, databases and images exist. The same window then serves all
    // the measurements, so each part starts from the list the previous one left.
    auto& w = ui.load<maps::ui::KAN_MAP>();
    w.Disp(nullptr, "", 0);
    w.Combo1.setText(kKind);

    double ours = 0, raw = 0;
    {
        // The best of three runs of each: the first pays for opening the files.
        ours = raw = 1e9;
        for (int run = 0; run < 3; ++run) {
            bench::Stopwatch sw;
            w.JIREI_LOAD(kKind, "");  // 全呼出 without the save before it
            w.DATA_LOAD();
            ours = std::min(ours, sw.seconds());
            // Each raw run follows a window run, so both sides meet similar conditions on the
            // machine.
            raw = std::min(raw, rawListAll(root + "/raw.db"));
        }
        std::printf("list all + DATA_LOAD, %d cases: %.3f s  raw %.3f s  ratio %.2f  (rows %d)\n", kCases, ours, raw,
                    ours / raw, w.vaSpread1.MaxRows());

    }
    {
        // Column 4 holds the image name. Every row gets a name the register does not have yet, so
        // the first save has 5,000 real changes to write.
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(4, r, "new" + std::to_string(r) + ".jpg");
        ours = raw = 1e9;
        for (int run = 0; run < 3; ++run) {
            bench::Stopwatch sw;
            w.DATA_SAVE();
            ours = std::min(ours, sw.seconds());
            raw = std::min(raw, rawSave(root + "/raw.db"));
        }
        std::printf("DATA_SAVE, %d rows: %.3f s  raw upserts %.3f s  ratio %.2f\n", kCases, ours, raw, ours / raw);
        // Back to the names the images carry, for Map_Del.
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
            w.vaSpread1.SetText(4, r, "img" + std::to_string((r - 1) % kImages) + ".jpg");
        // Row r was given image (r - 1) % 2000, so row 2001 starts again at img0.jpg. The 5,000
        // rows cover all 2,000 names, and after this save every image counts as registered for
        // Map_Del.
        w.DATA_SAVE();
    }
    {
        w.ListedFolder.clear();
        bench::Stopwatch sw;
        w.FillFileList();
        ours = sw.seconds();
        // Both sides are measured once here, with no best of three.
        raw = rawWalk(work);
        std::printf("FillFileList, %d images: %.3f s  raw walk with stat %.3f s  ratio %.2f  (entries %d)\n", kImages,
                    ours, raw, ours / raw, w.ListView1.count());
        // The answers must be waiting before Map_Del starts, since it asks its questions while it
        // runs.
        ui.answerMsgBox("設定されていない図面ファイルを", forms::vbYes);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        bench::Stopwatch sw2;
        w.Map_Del();
        ours = sw2.seconds();
        bench::Stopwatch sw3;
        // The walk's own result is ignored because sw3 times the walk and the register read
        // together.
        rawWalk(work);
        sqlite3* db = openRaw(root + "/raw.db");
        {
            bench::Stmt all(db, "SELECT a, b FROM map");
            // The body is empty on purpose: stepping is what makes SQLite fetch each row.
            while (sqlite3_step(all.s) == SQLITE_ROW) {
            }
        }
        sqlite3_close(db);
        raw = sw3.seconds();
        std::printf("Map_Del, %d images (all registered, relisting included): %.3f s  raw walk + register read %.3f s  ratio %.2f\n",
                    kImages, ours, raw, ours / raw);
    }
    {
        // A row is 6000 * 3 = 18,000 bytes, already a multiple of 4, so it needs no padding. The
        // whole grey picture takes 72,000,000 bytes, and building and saving it stays outside the
        // timing.
        std::vector<unsigned char> rows(6000 * 3 * 4000, 128);
        imaging::Image::fromRows(rows.data(), 6000, 4000, 24, 6000 * 3, true, 200).save(work + "/large.jpg", imaging::Format::Jpeg, 90);
        w.CsCmdChange_Click(1);
        bench::Stopwatch sw;
        w.DrawScaledPicture(0, work + "/large.jpg");
        ours = sw.seconds();
        bench::Stopwatch sw2;
        // The decoded picture is thrown away; only the time to decode all 6000 x 4000 pixels is
        // wanted.
        imaging::Image::load(work + "/large.jpg");
        raw = sw2.seconds();
        std::printf("preview of a 6000x4000 JPEG: %.3f s (drawn %dx%d)  full decode %.3f s\n", ours, w.drawnSize(0).first,
                    w.drawnSize(0).second, raw);
    }
    // The window is unloaded before the folder holding its databases and images is deleted.
    w.Unload();
    fs::remove_all(root);
    return 0;
}
