// bench_exchange_cards: the exchange wizard beside its raw baselines, in alternating rounds, medians.
//   python3 tests/data/jet/make_jet.py --older-big /tmp/older 1000
//   bench_exchange_cards /tmp/older [--rounds N] [--parts ABC] [--big-older <folder of 10,000 cases>]
//
// A. Older-layout transaction cases of a year folder copied into the general cases of a valuation file
//    (work copy, list, conversion, one save per case) beside the raw side: the year's KO_T01.MDB read
//    once through dao::JetFile and the value rows that our run wrote (every row of every database it
//    wrote) inserted raw into databases protected like ours, one transaction each. The older floor
//    (the source's own wide rows inserted raw) is printed beside it for reference.
// B. A same-kind copy of those cases from that valuation file into another one, beside copying the
//    source's rows table to table (read, inserted raw into a fresh copy of each table, one transaction).
// C. A source of 10,000 general cases: the time until step 2 shows its first rows (the first screen
//    of the list), and the whole list; with --big-older, the same for an older-layout year of that size
//    (python3 tests/data/jet/make_jet.py --older-big /tmp/older10k 10000), its work copy included.
// --parts: the parts to run (B and C read the valuation file A writes, so A always runs).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "caselist/case_list.h"
#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/cards/KAN_WizCRD.h"
#include "platform/dao/database.h"
#include "platform/dao/jet_file.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "upgrade/data_upgrades.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The process's CPU time: beside the wall time, it tells a side's cost apart from other programs'
// load on the machine.
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string insertSql(const std::string& table, std::size_t columns) {
    std::string sql = "INSERT INTO " + quoted(table) + " VALUES (";
    for (std::size_t i = 0; i < columns; ++i) sql += i ? ",?" : "?";
    return sql + ")";
}

// Every row of every table of the databases in a folder (its sub-folders too), as our store holds them.
struct TableRows {
    dao::TableInfo info;
    std::vector<std::vector<dao::Variant>> rows;
};
struct FileRows {
    std::string name;  // relative to the folder
    bool encrypted = false;
    std::vector<std::string> schema;  // every table, index and trigger as the file holds it (its identity not: a new file has its own)
    std::vector<TableRows> tables;
};

std::vector<std::string> schemaOf(dao::Database& db) {
    std::vector<std::string> out;
    dao::Recordset rs = db.openRecordset(
        "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "AND name <> '~merovin' ORDER BY type <> 'table', rowid");
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].value().toText());
    return out;
}

// A fresh database of the same tables, indexes and triggers, protected alike.
dao::Database sameSchema(const fs::path& p, bool encrypted, const std::vector<std::string>& schema) {
    fs::create_directories(p.parent_path());
    dao::Database db = dao::Database::create(p.string(), {.encrypted = encrypted});
    db.beginTrans();
    for (const std::string& sql : schema) db.execute(sql);
    db.commitTrans();
    return db;
}

std::vector<FileRows> readFolder(const fs::path& folder, long long& count) {
    std::vector<FileRows> out;
    count = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".MDB") continue;
        FileRows f;
        f.name = fs::relative(e.path(), folder).string();
        dao::Database db = dao::Database::open(e.path().string(), {.readOnly = true});
        f.encrypted = db.isEncrypted();
        f.schema = schemaOf(db);
        for (const std::string& t : db.tableNames()) {
            TableRows tr{db.table(t), {}};
            dao::Recordset rs = db.openRecordset("SELECT * FROM " + quoted(t));
            for (; !rs.Eof(); rs.MoveNext()) {
                std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
                for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
                tr.rows.push_back(std::move(row));
            }
            count += static_cast<long long>(tr.rows.size());
            f.tables.push_back(std::move(tr));
        }
        out.push_back(std::move(f));
    }
    return out;
}

// The rows inserted raw into fresh databases of the same schema, one transaction each.
void insertRaw(const std::vector<FileRows>& files, const fs::path& folder) {
    for (const FileRows& f : files) {
        dao::Database db = sameSchema(folder / f.name, f.encrypted, f.schema);
        db.beginTrans();
        for (const TableRows& t : f.tables) {
            const std::string sql = insertSql(t.info.name, t.info.fields.size());
            for (const auto& row : t.rows) db.execute(sql, row);
        }
        db.commitTrans();
    }
}

// The same, reading each table of the source folder's files and writing it at once (table to table).
void copyTables(const fs::path& from, const fs::path& to, long long& count) {
    count = 0;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        if (!e.is_regular_file() || e.path().extension() != ".MDB") continue;
        dao::Database src = dao::Database::open(e.path().string(), {.readOnly = true});
        dao::Database dst = sameSchema(to / fs::relative(e.path(), from), src.isEncrypted(), schemaOf(src));
        dst.beginTrans();
        for (const std::string& t : src.tableNames()) {
            const dao::TableInfo info = src.table(t);
            const std::string sql = insertSql(info.name, info.fields.size());
            dao::Recordset rs = src.openRecordset("SELECT * FROM " + quoted(t));
            std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
            for (; !rs.Eof(); rs.MoveNext(), ++count) {
                for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
                dst.execute(sql, row);
            }
        }
        dst.commitTrans();
    }
}

const char* const kOlderTables[] = {"取引宅地１", "取引宅地２", "取引宅地補正"};

// The older year read once through dao::JetFile (every row of the three tables the copy reads).
long long readOlderYear(const std::string& year) {
    long long n = 0;
    dao::JetFile jet = dao::JetFile::open(year);
    for (const char* name : kOlderTables) {
        dao::Recordset rs = jet.openTable(name);
        std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
        for (; !rs.Eof(); rs.MoveNext(), ++n)
            for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
    }
    return n;
}

// The older floor: the source's wide rows inserted raw in one transaction.
long long olderFloor(const std::string& year, const fs::path& file) {
    long long rows = 0;
    dao::JetFile jet = dao::JetFile::open(year);
    dao::Database db = dao::Database::create(file.string(), {.encrypted = true});
    db.beginTrans();
    for (const char* name : kOlderTables) {
        dao::TableInfo info = jet.table(name);
        dao::TableDef def{info.name, info.fields, {}};
        for (auto& f : def.fields) {
            f.required = false;
            if (f.type == dao::DataType::Text) f.size = 255;
        }
        db.createTable(def);
        const std::string sql = insertSql(name, def.fields.size());
        dao::Recordset rs = jet.openTable(name);
        std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
        for (; !rs.Eof(); rs.MoveNext(), ++rows) {
            for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
            db.execute(sql, row);
        }
    }
    db.commitTrans();
    return rows;
}

struct Env {
    fs::path base;
};

// A valuation file of the number, listed and with the options the general card reads.
std::string prepareFile(const Env& env, int n) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "%04d", n);
    const fs::path dir = env.base / "root" / folder;
    fs::create_directories(dir);
    QvGlobal::WriteIni("Calc", "Tochi", (dir / "JireiOpt.ini").string(), "0");
    QvGlobal::WriteIni("Calc", "Tatemono", (dir / "JireiOpt.ini").string(), "0");
    SOU_SOUZO::WriteFileListRow(n, {"ベンチ" + std::to_string(n), "令和", 3});
    return dir.string();
}

struct WizardRun {
    double list = 0, firstRows = 0, copy = 0, copyCpu = 0;
    int listed = 0, copied = 0;
    std::string target;
};

// The general card's wizard opened on the valuation file `target`; `pick` chooses the source on step 1;
// the list's first screen is timed from the step change; `copy` false stops at the list.
WizardRun runWizard(forms::HeadlessUi& ui, int target, const std::function<void(exchange::cards::KAN_WizCRD&)>& pick,
                    bool copy) {
    core::openFile().CurrentFileNumber = target;
    WizardRun out;
    exchange::cards::KAN_WizCRD w;
    w.Prepare("SO_T01_1", "取引事例(一般の標準地)", 0, 1);
    w.Show(false);
    auto t = Clock::now();
    caselist::listState().onFirstScreen = [&](int) { out.firstRows = since(t); };
    pick(w);
    w.CmdNext.click();
    out.list = since(t);
    if (out.firstRows == 0) out.firstRows = out.list;
    caselist::listState().onFirstScreen = nullptr;
    out.listed = w.vaSpread1.MaxRows();
    if (copy) {
        t = Clock::now();
        const double cpu = cpuNow();
        w.CmdNext.click();
        ui.answerMsgBox("件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        out.copy = since(t);
        out.copyCpu = cpuNow() - cpu;
        out.copied = w.processedCount();
        out.target = w.targetFolder();
    }
    w.Unload();
    cases::releaseStoreCards();
    return out;
}

// A valuation file of `times` times the cases of `from` (the same rows under shifted case numbers).
void multiplyCases(const std::string& from, const std::string& to, int times) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& e : fs::recursive_directory_iterator(to)) {
        if (!e.is_regular_file() || e.path().extension() != ".MDB") continue;
        dao::Database db = dao::Database::open(e.path().string());
        db.beginTrans();
        for (const std::string& t : db.tableNames()) {
            const dao::TableInfo info = db.table(t);
            std::string cols, picks;
            bool keyed = false;
            for (const auto& f : info.fields) {
                cols += (cols.empty() ? "" : ", ") + quoted(f.name);
                const bool number = f.name == "管理番号" || f.name == "番号2" || f.name == "管理番号１";
                keyed = keyed || number;
                picks += (picks.empty() ? "" : ", ") + (number ? quoted(f.name) + " + ?" : quoted(f.name));
            }
            if (!keyed) continue;
            const long long last = [&] {
                dao::Recordset rs = db.openRecordset("SELECT max(rowid) FROM " + quoted(t));
                return rs.Eof() || rs[0].isNull() ? 0LL : static_cast<long long>(rs[0].toDouble());
            }();
            const std::string sql = "INSERT INTO " + quoted(t) + " (" + cols + ") SELECT " + picks + " FROM " + quoted(t) +
                                    " WHERE rowid <= " + std::to_string(last);
            for (int k = 1; k < times; ++k) db.execute(sql, {dao::Variant(100000.0 * k)});
        }
        db.commitTrans();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_exchange_cards <older install folder> [--rounds N] [--parts ABC] [--big-older <folder>]\n");
        return 2;
    }
    const fs::path install = fs::absolute(argv[1]);
    int rounds = 3;
    Env env;
    fs::path bigOlder;
    std::string parts = "ABC";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--parts" && i + 1 < argc) parts = argv[++i];
        else if (a == "--big-older" && i + 1 < argc) bigOlder = fs::absolute(argv[++i]);
    }
    auto part = [&](char p) { return parts.find(p) != std::string::npos; };
    const std::string year = (install / "KOUJI" / "2020" / "KO_T01.MDB").string();
    env.base = fs::temp_directory_path() / ("merovin-bench-exchange-" + std::to_string(::getpid()));
    fs::create_directories(env.base);

    auto& f = core::folders();
    f.ValuationRootFolder = (env.base / "root").string();
    f.ProgramFolder = f.RootFolder = (env.base / "program").string();
    fs::create_directories(env.base / "program");
    KELMAR::WriteKelmarIni("Path", "KanteiFolder", install.string());
    forms::HeadlessUi ui;
    ui.load<SO_T01_1>();

    auto olderPick = [](exchange::cards::KAN_WizCRD& w) {
        w.SSOption1[2].click();
        w.Combo1.choose(1);
    };
    auto filePick = [](int n) {
        return [n](exchange::cards::KAN_WizCRD& w) { w.Combo1.choose(w.Combo1.findItemData(n)); };
    };

    // A. older layout
    std::vector<double> oursA, listA, rawA, floorA, oursAcpu, rawAcpu;
    std::vector<FileRows> written;
    long long writtenRows = 0, sourceRows = 0, floorRows = 0;
    int firstFile = 0, listed = 0, copied = 0;
    for (int r = 0; r < rounds; ++r) {
        auto ours = [&] {
            const int n = 10 + r;
            prepareFile(env, n);
            const auto t = Clock::now();
            const double cpu = cpuNow();
            const WizardRun run = runWizard(ui, n, olderPick, true);
            oursA.push_back(since(t));
            oursAcpu.push_back(cpuNow() - cpu);
            listA.push_back(run.list);
            listed = run.listed;
            copied = run.copied;
            if (r == 0) {
                firstFile = n;
                written = readFolder(run.target, writtenRows);
            }
        };
        auto raw = [&] {
            const fs::path folder = env.base / "raw" / ("A" + std::to_string(r));
            fs::create_directories(folder);
            auto t = Clock::now();
            const double cpu = cpuNow();
            sourceRows = readOlderYear(year);
            insertRaw(written, folder);
            rawA.push_back(since(t));
            rawAcpu.push_back(cpuNow() - cpu);
            t = Clock::now();
            floorRows = olderFloor(year, folder / "floor.db");
            floorA.push_back(since(t));
        };
        if (r == 0 || r % 2 == 1) {
            ours();
            raw();
        } else {
            raw();
            ours();
        }
    }
    std::printf("A. older layout: listed %d, copied %d; our run wrote %lld rows (%zu files); source rows %lld\n", listed,
                copied, writtenRows, written.size(), sourceRows);
    std::printf("   wizard (work copy and list %.2f s, convert, save): %.2f s\n", median(listA), median(oursA));
    std::printf("   raw (source read once + the rows we wrote inserted raw): %.2f s  -> %.2fx (target 3x)\n", median(rawA),
                median(oursA) / median(rawA));
    std::printf("   CPU time: ours %.2f s, raw %.2f s  -> %.2fx\n", median(oursAcpu), median(rawAcpu),
                median(oursAcpu) / median(rawAcpu));
    std::printf("   older floor (source's %lld wide rows inserted raw): %.2f s  -> %.2fx\n", floorRows, median(floorA),
                median(oursA) / median(floorA));

    // B. same kind, from the valuation file of A's first round
    char sourceFolder[16];
    std::snprintf(sourceFolder, sizeof sourceFolder, "%04d", firstFile);
    const fs::path sourceDir = env.base / "root" / sourceFolder;
    if (part('B')) {
        std::vector<double> oursB, listB, rawB, oursBcpu, rawBcpu;
        long long tableRows = 0;
        for (int r = 0; r < rounds; ++r) {
            auto ours = [&] {
                const int n = 50 + r;
                prepareFile(env, n);
                const WizardRun run = runWizard(ui, n, filePick(firstFile), true);
                oursB.push_back(run.copy);
                oursBcpu.push_back(run.copyCpu);
                listB.push_back(run.list);
                copied = run.copied;
            };
            auto raw = [&] {
                const fs::path folder = env.base / "raw" / ("B" + std::to_string(r));
                const auto t = Clock::now();
                const double cpu = cpuNow();
                copyTables(sourceDir, folder, tableRows);
                rawB.push_back(since(t));
                rawBcpu.push_back(cpuNow() - cpu);
            };
            if (r % 2 == 0) {
                ours();
                raw();
            } else {
                raw();
                ours();
            }
        }
        std::printf("B. same kind: copied %d (list %.2f s): %.2f s\n", copied, median(listB), median(oursB));
        std::printf("   raw (the source's %lld rows copied table to table): %.2f s  -> %.2fx (target 2x)\n", tableRows,
                    median(rawB), median(oursB) / median(rawB));
        std::printf("   CPU time: ours %.2f s, raw %.2f s  -> %.2fx\n", median(oursBcpu), median(rawBcpu),
                    median(oursBcpu) / median(rawBcpu));
    }

    // C. first rows of a 10,000-case source
    if (part('C')) {
        const int big = 90;
        multiplyCases(sourceDir.string(), prepareFile(env, big), 10);
        KELMAR::UpgradeDataFolder(big);  // as the program left it when the file was last open
        std::vector<double> firstC, listC;
        int bigListed = 0;
        for (int r = 0; r < rounds; ++r) {
            const int n = 91 + r;
            prepareFile(env, n);
            const WizardRun run = runWizard(ui, n, filePick(big), false);
            firstC.push_back(run.firstRows);
            listC.push_back(run.list);
            bigListed = run.listed;
        }
        std::printf("C. a source of %d general cases: first rows after %.3f s (target 0.5 s), whole list %.2f s\n", bigListed,
                    median(firstC), median(listC));
        if (!bigOlder.empty()) {
            KELMAR::WriteKelmarIni("Path", "KanteiFolder", bigOlder.string());
            std::vector<double> firstO, listO;
            for (int r = 0; r < rounds; ++r) {
                const int n = 95 + r;
                prepareFile(env, n);
                const WizardRun run = runWizard(ui, n, olderPick, false);
                firstO.push_back(run.firstRows);
                listO.push_back(run.list);
                bigListed = run.listed;
            }
            std::printf("   an older-layout year of %d cases: first rows after %.3f s (work copy included), whole list %.2f s\n",
                        bigListed, median(firstO), median(listO));
        }
    }
    fs::remove_all(env.base);
    return 0;
}
