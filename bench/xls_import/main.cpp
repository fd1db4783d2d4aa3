// bench_xls_import: the appraisal workbook import beside raw yardsticks in the same run, in
// alternating rounds (medians printed):
//   1. N general .xlsx workbooks (every sheet of the series filled) imported into an empty valuation
//      file, each workbook as one change of the file; beside the same cells read by
//      xlsx::Workbook::text in one pass per workbook and the same rows the import wrote inserted raw
//      through the SQLCipher C API into empty databases, one transaction per database.
//   2. M .xls workbooks (made by the engine beforehand) converted and imported; beside M bare
//      conversions by the engine.
// Usage: bench_xls_import [N=20] [M=20] [rounds=3]
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "exchange/xls_import/import_engine.h"
#include "exchange/xls_import/xls_import.h"
#include "output/mdu_output.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

using Layout = std::map<std::string, std::map<std::string, std::string>>;

// Turns an INI file in CP932 into section, then item, then value, all as UTF-8. A file that cannot
// be opened gives an empty layout, a repeated item keeps its last value, and blanks around names
// and values are kept as written. A section without items gets no entry, so callers must look it
// up with find.
Layout readLayout(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string text = ::text::fromCp932(std::string(std::istreambuf_iterator<char>(f), {}));
    Layout out;
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // When the last line has no newline, end equals the text's size, so pos lands past it and
        // the loop ends.
        pos = end + 1;
        // The stream is binary, so CRLF files still carry the carriage return here; left in place
        // it would become part of the cell address.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[S-3]" the bracket is found at 4, so three characters from position 1 are
            // taken: "S-3".
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        // Splits at the first equals sign, so further ones stay in the value. A line without one
        // is skipped.
        if (eq != std::string::npos) out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// Each name serves both as the sheet's tab and as the section of the layout that lists its cells,
// so the two spellings must agree exactly.
const char* const kSheets[] = {"S-3", "S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-2-3", "S-2-4",
                               "S-4-1", "S-4-2", "S-4-3", "S-4-4", "S-4-5"};

// A general workbook with every value item of its sheets filled.
void makeBook(const std::string& path, const Layout& layout, int i) {
    xlsx::NewWorkbook wb(path);
    for (const char* name : kSheets) {
        wb.addSheet(name);
        const auto sec = layout.find(name);
        // The sheet has already been added, so a section missing from the layout leaves an empty
        // sheet rather than a workbook without it.
        if (sec == layout.end()) continue;
        int k = 0;
        for (const auto& [item, address] : sec->second) {
            // Check-box items and values that are not a cell reference are passed over before k is
            // counted, so k numbers only the cells considered for filling. The map is sorted by
            // item name, which makes the numbers the same in every run.
            if (item.find("ﾁｪｯｸ") != std::string::npos || !xlsx::parseCellRef(address)) continue;
            ++k;
            if (item == "標準地番号") wb.set(name, address, "住-" + std::to_string(i));
            else if (item.rfind("事例番号", 0) == 0) wb.set(name, address, "A-" + std::to_string(i * 10 + k % 5));
            else if (item.rfind("T_事例番号", 0) == 0) wb.set(name, address, "R-" + std::to_string(k));
            else if (item == "造成事例番号1") wb.set(name, address, std::string("Z-") + std::to_string(i));
            else if (item == "鑑定区分") wb.set(name, address, std::string("鑑定評価"));
            else if (item.find("和暦") != std::string::npos) wb.set(name, address, std::string("R"));
            else if (item == "利害関係の有無") wb.set(name, address, std::string("有"));
            else if (item.find("理由") != std::string::npos || item.find("文章") != std::string::npos)
                wb.set(name, address, std::string("標準的な画地であり、近隣地域の地域要因を総合的に勘案した。"));
            else if (item == "収益価格理由" || item == "原価法理由") wb.set(name, address, std::string());
            else wb.set(name, address, 1000.0 + k);
        }
    }
    wb.save();
}

// One row as SELECT * returned it. The values have no column names: insertRaw binds them by
// position, so the target table must have the same columns in the same order, which emptyCopies
// provides.
struct Row {
    std::string table;
    std::vector<dao::Variant> values;
};

// Sorts its own copy, so the caller's rounds keep their order. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3. The list must hold at least one value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The import calls below are given no folder; they work on the valuation file set here. It
// therefore has to be called before each import, with a new root wherever the import should start
// from an empty file.
void setFolders(const fs::path& root) {
    core::folders().ValuationRootFolder = root.string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "0001").string() + "/";
    fs::create_directories(root / "0001");
}

}  // namespace

int main(int argc, char** argv) {
    const int books = argc > 1 ? std::atoi(argv[1]) : 20;
    const int oldBooks = argc > 2 ? std::atoi(argv[2]) : 20;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-xlsimport-" + std::to_string(::getpid()));
    fs::create_directories(base / "books");
    fs::create_directories(base / "program");
    for (const char* name : {"HyokaExcel_H31ALL.ini", "HyokaExcel_H31.ini"})
        fs::copy_file(std::string(MEROVIN_BENCH_DATA_DIR) + "/" + name, base / "program" / name);
    core::folders().ProgramFolder = (base / "program").string();
    core::folders().MasterFolder = (base / "MST").string();
    core::folders().UnifiedCodeFolder = (base / "CODE").string();
    MduOutput::outputGlobals().ExcelOutputKind = 2;
    forms::HeadlessUi ui;
    const Layout layout = readLayout((base / "program" / "HyokaExcel_H31ALL.ini").string());
    std::vector<std::string> paths;
    // Workbooks count from 1 and paths from 0: paths[0] is b1.xlsx and holds land 住-1. That is why
    // the imports below pass i + 1 as the land's number.
    for (int i = 1; i <= books; ++i) {
        paths.push_back((base / "books" / ("b" + std::to_string(i) + ".xlsx")).string());
        makeBook(paths.back(), layout, i);
    }

    // What the import reads (section, item -> address) and writes (rows per database), from one run.
    std::set<std::string> reads;
    // Keyed by database file name, then in the order the rows were read. Filled once by the probe
    // and afterwards only read, by emptyCopies and the raw inserts.
    std::map<std::string, std::vector<Row>> written;
    {
        setFolders(base / "probe");
        xls_import::WorkbookCache cache;
        // While this pointer is set the import notes what it reads, as sheet, tab, item. It is
        // cleared after the probe so that the timed runs do not pay for the recording.
        xls_import::run().reads = &reads;
        for (const auto& p : paths) {
            MduOutput::Workbook book;
            std::string error;
            if (!cache.open(p, book, error)) return std::printf("open failed: %s\n", error.c_str()), 1;
            // The loop variable is a reference into paths, so its distance from the start is the
            // index: the third workbook gives 2 + 1, land 住-3. A copy in the loop would break
            // this.
            xls_import::ImportWorkbookWhole(book, "住-" + std::to_string(&p - paths.data() + 1), "住宅地", nullptr);
        }
        xls_import::run().reads = nullptr;
        dao::releaseIdleConnections();
        for (const auto& e : fs::directory_iterator(base / "probe" / "0001")) {
            if (e.path().extension() != ".MDB") continue;
            auto db = dao::Database::open(e.path().string());
            for (const auto& table : db.tableNames()) {
                auto rs = db.openRecordset("SELECT * FROM " + table);
                for (; !rs.Eof(); rs.MoveNext()) {
                    Row row{table, {}};
                    for (int f = 0; f < rs.fieldCount(); ++f) row.values.push_back(rs[f].value());
                    written[e.path().filename().string()].push_back(std::move(row));
                }
            }
        }
    }
    // The rows of each workbook alone (each imported into a folder of its own).
    std::vector<std::map<std::string, std::vector<Row>>> perBook(paths.size());
    // perBook[i] belongs to paths[i]. A separate folder for each workbook shows all the rows it
    // writes by itself, including those that in the probe coincide with rows of another workbook.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const fs::path root = base / ("single" + std::to_string(i));
        setFolders(root);
        xls_import::WorkbookCache cache;
        MduOutput::Workbook book;
        std::string error;
        cache.open(paths[i], book, error);
        xls_import::ImportWorkbookWhole(book, "住-" + std::to_string(i + 1), "住宅地", nullptr);
        dao::releaseIdleConnections();
        for (const auto& e : fs::directory_iterator(root / "0001")) {
            if (e.path().extension() != ".MDB") continue;
            auto db = dao::Database::open(e.path().string());
            for (const auto& table : db.tableNames()) {
                auto rs = db.openRecordset("SELECT * FROM " + table);
                for (; !rs.Eof(); rs.MoveNext()) {
                    Row row{table, {}};
                    for (int f = 0; f < rs.fieldCount(); ++f) row.values.push_back(rs[f].value());
                    perBook[i][e.path().filename().string()].push_back(std::move(row));
                }
            }
        }
    }
    // Resolves the recorded reads to addresses, so that the raw side reads the cells the import
    // asked for and no others. The set holds each item once however many workbooks were read;
    // items that the layout does not place in a cell drop out.
    std::vector<std::pair<std::string, std::string>> cells;  // sheet, address
    for (const auto& r : reads) {
        const auto tab = r.find('\t');
        const auto sec = layout.find(r.substr(0, tab));
        if (sec == layout.end()) continue;
        const auto at = sec->second.find(r.substr(tab + 1));
        if (at != sec->second.end() && xlsx::parseCellRef(at->second)) cells.emplace_back(r.substr(0, tab), at->second);
    }
    std::size_t rowCount = 0;
    for (const auto& [file, rows] : written) rowCount += rows.size();

    // Inserts rows into an empty database, in one transaction.
    auto insertRaw = [](const std::string& path, const std::vector<Row>& rows) {
        sqlite3* h = nullptr;
        sqlite3_open(path.c_str(), &h);
        // SQLCipher needs the key before the first access to the database's contents, so this
        // comes before everything else on the connection.
        const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
        bench::exec(h, key.c_str());
        // Collations belong to a connection, not to the file: an insert that has to maintain an
        // index using JAPANESE fails where it is not registered. Compares bytes, and on an equal
        // start the shorter text comes first: "ab" against "abc" gives 2 - 3 = -1.
        sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
            const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
            return n != 0 ? n : a - b;
        });
        // Without this each insert would be a transaction of its own, and the yardstick would
        // measure commits instead of inserts.
        bench::exec(h, "BEGIN");
        std::map<std::string, bench::Stmt*> stmts;
        for (const Row& r : rows) {
            // A reference into the map: the first row of a table finds a null pointer and stores
            // the statement prepared below, later rows reuse it.
            auto& s = stmts[r.table];
            if (!s) {
                // The first row decides the number of placeholders, three values giving (?,?,?).
                // REPLACE lets rows with the same key come again, as they can when several
                // workbooks go in one after another.
                std::string sql = "INSERT OR REPLACE INTO \"" + r.table + "\" VALUES (";
                for (std::size_t i = 0; i < r.values.size(); ++i) sql += i ? ",?" : "?";
                s = new bench::Stmt(h, sql + ")");
            }
            // A statement that has been stepped refuses new bindings until it is reset; on a newly
            // prepared one this does nothing.
            sqlite3_reset(s->s);
            for (std::size_t i = 0; i < r.values.size(); ++i) {
                const dao::Variant& v = r.values[i];
                // SQLite numbers its parameters from 1.
                const int at = static_cast<int>(i + 1);
                if (v.isNull() || v.isEmpty()) sqlite3_bind_null(s->s, at);
                else if (v.isText()) sqlite3_bind_text(s->s, at, v.text().c_str(), -1, SQLITE_TRANSIENT);
                else sqlite3_bind_double(s->s, at, v.toDouble());
            }
            bench::check(sqlite3_step(s->s), h, "insert");
        }
        bench::exec(h, "COMMIT");
        // sqlite3_close refuses to close a connection that still has prepared statements, so they
        // go first.
        for (auto& [name, s] : stmts) delete s;
        sqlite3_close(h);
    };
    // Empty databases of the probe's layouts in a folder (before the clock starts).
    auto emptyCopies = [&](const fs::path& root) {
        // Needs the probe's folder still on disk, since the table definitions come from there.
        // Only databases in which the probe found rows are made, which are the ones the raw side
        // fills.
        fs::create_directories(root);
        for (const auto& [file, rows] : written) {
            auto src = dao::Database::open((base / "probe" / "0001" / file).string());
            auto dst = dao::Database::create((root / file).string(), {true});
            for (const auto& table : src.tableNames()) {
                const auto info = src.table(table);
                dst.createTable(dao::TableDef{info.name, info.fields, info.indexes});
            }
        }
        dao::releaseIdleConnections();
    };
    std::vector<double> ours, raw, rawPerBook, oursCpu, rawCpu, oursExisting;
    for (int round = 0; round < rounds; ++round) {
        {
            // A new folder for each round, so the import also has to create its databases within
            // the measured time.
            const fs::path root = base / ("ours" + std::to_string(round));
            setFolders(root);
            bench::Stopwatch t;
            // Made anew inside the clock: opening the workbooks counts, and nothing cached in an
            // earlier round helps this one.
            xls_import::WorkbookCache cache;
            xls_import::run().BeginRun();
            for (std::size_t i = 0; i < paths.size(); ++i) {
                MduOutput::Workbook book;
                std::string error;
                cache.open(paths[i], book, error);
                xls_import::ImportWorkbookWhole(book, "住-" + std::to_string(i + 1), "住宅地", nullptr);
            }
            // Ends the run before the clock is read, so that its closing work is counted, as the
            // raw side's commits are.
            xls_import::run().EndRun();
            ours.push_back(t.seconds());
            oursCpu.push_back(t.cpuSeconds());
            dao::releaseIdleConnections();
        }
        {
            // The same into a valuation file whose databases exist already (empty, as the raw side's).
            const fs::path root = base / ("existing" + std::to_string(round));
            // Done before the clock starts, so unlike the block above this one leaves out the cost
            // of creating databases and tables.
            emptyCopies(root / "0001");
            setFolders(root);
            bench::Stopwatch t;
            xls_import::WorkbookCache cache;
            xls_import::run().BeginRun();
            for (std::size_t i = 0; i < paths.size(); ++i) {
                MduOutput::Workbook book;
                std::string error;
                cache.open(paths[i], book, error);
                xls_import::ImportWorkbookWhole(book, "住-" + std::to_string(i + 1), "住宅地", nullptr);
            }
            xls_import::run().EndRun();
            oursExisting.push_back(t.seconds());
            dao::releaseIdleConnections();
        }
        {
            const fs::path root = base / ("raw" + std::to_string(round));
            emptyCopies(root);
            bench::Stopwatch t;
            std::size_t seen = 0;
            for (const auto& p : paths) {
                auto wb = xlsx::Workbook::open(p);
                // The sum of lengths gives the reads a use; a total of zero is reported, since the
                // raw time would then mean nothing.
                for (const auto& [sheet, address] : cells) seen += wb->text(sheet, address).size();
            }
            // One call per database with the rows of all workbooks together, hence one commit per
            // database.
            for (const auto& [file, rows] : written) insertRaw((root / file).string(), rows);
            raw.push_back(t.seconds());
            rawCpu.push_back(t.cpuSeconds());
            if (seen == 0) std::printf("(no cell read)\n");
        }
        {
            // The same with one transaction per workbook and database.
            const fs::path root = base / ("rawbook" + std::to_string(round));
            emptyCopies(root);
            bench::Stopwatch t;
            std::size_t seen = 0;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                auto wb = xlsx::Workbook::open(paths[i]);
                for (const auto& [sheet, address] : cells) seen += wb->text(sheet, address).size();
                // Commits once per workbook and database: 3 workbooks that each touch 4 databases
                // make 12 commits, against 4 in the block above.
                for (const auto& [file, rows] : perBook[i]) insertRaw((root / file).string(), rows);
            }
            rawPerBook.push_back(t.seconds());
            if (seen == 0) std::printf("(no cell read)\n");
        }
    }
    // The ratio is taken between the two medians, not as a median of the rounds' ratios: 1.2 s
    // against 0.6 s prints 2.00. The cells are counted once per workbook.
    std::printf("import %d general .xlsx (%zu cells read, %zu rows written): import %.3f s  raw %.3f s  ratio %.2f (target 2.0)\n",
                books, cells.size() * paths.size(), rowCount, median(ours), median(raw), median(ours) / median(raw));
    std::printf("  into existing empty databases: import %.3f s  ratio %.2f\n", median(oursExisting),
                median(oursExisting) / median(raw));
    std::printf("  processor time: import %.3f s  raw %.3f s  ratio %.2f\n", median(oursCpu), median(rawCpu),
                median(oursCpu) / median(rawCpu));
    // Divides the import that creates its own databases, not the one into existing databases, by
    // this slower yardstick.
    std::printf("  raw with one transaction per workbook and database %.3f s  ratio %.2f\n", median(rawPerBook),
                median(ours) / median(rawPerBook));

    if (oldBooks > 0 && xlsx::officeAvailable()) {
        fs::create_directories(base / "xls");
        std::vector<std::string> olds;
        for (int i = 1; i <= oldBooks; ++i) {
            olds.push_back((base / "xls" / ("o" + std::to_string(i) + ".xls")).string());
            // Starts over when more .xls files are wanted than there are workbooks: with 5
            // workbooks, o6.xls is made from b1.xlsx again. These conversions are preparation and
            // are not timed.
            xlsx::convertWorkbook(paths[static_cast<std::size_t>((i - 1) % books)], "", olds.back(), "");
        }
        std::vector<double> oursOld, rawOld;
        for (int round = 0; round < rounds; ++round) {
            {
                setFolders(base / ("oldours" + std::to_string(round)));
                bench::Stopwatch t;
                xls_import::WorkbookCache cache;
                xls_import::run().BeginRun();
                for (std::size_t i = 0; i < olds.size(); ++i) {
                    MduOutput::Workbook book;
                    std::string error;
                    // Opening lies inside the clock, so the conversion of the .xls is part of the
                    // import's time.
                    if (!cache.open(olds[i], book, error)) return std::printf("open failed: %s\n", error.c_str()), 1;
                    xls_import::ImportWorkbookWhole(book, "住-" + std::to_string(i + 1), "住宅地", nullptr);
                }
                xls_import::run().EndRun();
                oursOld.push_back(t.seconds());
                dao::releaseIdleConnections();
            }
            {
                const fs::path out = base / ("oldraw" + std::to_string(round));
                fs::create_directories(out);
                bench::Stopwatch t;
                // The yardstick: the same files converted one by one, with neither reading of
                // cells nor database work.
                for (std::size_t i = 0; i < olds.size(); ++i)
                    xlsx::convertWorkbook(olds[i], "", (out / ("c" + std::to_string(i) + ".xlsx")).string(), "");
                rawOld.push_back(t.seconds());
            }
        }
        std::printf("import %d .xls: conversion + import %.3f s  bare conversions %.3f s  ratio %.2f (target 1.2)\n", oldBooks,
                    median(oursOld), median(rawOld), median(oursOld) / median(rawOld));
    }
    fs::remove_all(base);
    return 0;
}
