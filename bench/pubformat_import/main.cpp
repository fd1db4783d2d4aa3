// bench_pubformat_import: the public-format import beside raw yardsticks in the same run - a
// 10,000-line archive listed (beside the platform's extraction of it plus a raw split of its text
// at line ends and commas) and 2,000 cases imported into an empty general master, beside raw
// inserts, through the SQLCipher C API, of the very main and value rows the import wrote: all in
// one transaction (the floor of one write batch), and one transaction a case. The import and each
// raw side run in alternating rounds (bench::alternating); the medians and the ratios are printed.
//
//   bench_pubformat_import [lines=10000] [cases=2000] [rounds=5] [rounds beside one transaction a case=1]
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// A realistic transaction case: codes, numbers and Japanese texts.
void fill(exchange::clsPubFmt2025& rec, int i) {
    // makeArchive passes the same record in for each line, so it is cleared before the columns are
    // set. Most columns are constant and a few follow i. Case 10 gets 丁目 4 (10 % 7 + 1), contract
    // date 20230411, unit price 50010 and total price 2000000 (10 % 9 + 1 = 2).
    rec.ClearData();
    rec.setCOLDATA("[取引事例番号][取引事例番号1]", "港区");
    // i runs from 1 without gaps, so no two records of an archive share a number. Further down,
    // the imported rows are grouped by case on the strength of that numbering.
    rec.setCOLDATA("[取引事例番号][取引事例番号2]", static_cast<double>(i));
    rec.setCOLDATA("[収集用事例番号][収集用事例番号1]", "C-港区");
    rec.setCOLDATA("[収集用事例番号][収集用事例番号2]", static_cast<double>(i));
    rec.setCOLDATA("[市区町村][都道府県コード]", "13");
    rec.setCOLDATA("[市区町村][市区町村コード]", "103");
    rec.setCOLDATA("[所在及び地番][所在地]", "港区南青山" + std::to_string(i % 7 + 1) + "丁目");
    rec.setCOLDATA("[所在及び地番][地番]", std::to_string(i));
    rec.setCOLDATA("[郵便番号]", "1070062");
    rec.setCOLDATA("[収集者][評価員番号]", "101");
    rec.setCOLDATA("[土地][土地の種別]", "21");
    rec.setCOLDATA("[土地][宅地類型]", "1");
    rec.setCOLDATA("[行政条件][区域区分]", "1");
    rec.setCOLDATA("[行政条件][用途地域]", "10");
    // The remainder runs from 0 to 27, so the date stays between 20230401 and 20230428 and is a
    // real April day for any i.
    rec.setCOLDATA("[取引時点][契約日]", 20230401.0 + i % 28);
    rec.setCOLDATA("[取引価格][土地単価]", 50000.0 + i);
    rec.setCOLDATA("[取引価格][土地総額]", 1000000.0 * (i % 9 + 1));
    rec.setCOLDATA("[取引の事情][事情補正率]", 100.0);
    rec.setCOLDATA("[時点修正率]", 101.5);
    rec.setCOLDATA("[標準化補正率]", 98.5);
    rec.setCOLDATA("[標準化補正率][詳細項目01コード]", "1111");
    rec.setCOLDATA("[標準化補正率][詳細項目01率]", -2.0);
    rec.setCOLDATA("[標準化補正率][詳細項目02コード]", "1144");
    rec.setCOLDATA("[標準化補正率][詳細項目02率]", 3.0);
    rec.setCOLDATA("[交通接近情報][最寄駅路線名]", "銀座線");
    rec.setCOLDATA("[交通接近情報][最寄駅駅名]", "表参道");
    rec.setCOLDATA("[交通接近情報][最寄駅道路距離]", 800.0);
    rec.setCOLDATA("[画地条件][間口]", 12.5);
    rec.setCOLDATA("[画地条件][奥行]", 20.0);
    rec.setCOLDATA("[画地条件][規模・公簿]", 250.0);
    rec.setCOLDATA("[システム識別][識別コード]", "TOVALEN");
}

// The grid registers with its parent through *this. That works because the Form base is
// constructed before the member.
struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1", 0};
    ListForm() : Form("ListForm") {}
};

// Reads the whole file into one string, byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int cases = argc > 2 ? std::atoi(argv[2]) : 2000;
    // At least one round is run, since the medians need a sample. The fourth argument may be 0,
    // which leaves out the comparison with one transaction a case.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const int perCaseRounds = argc > 4 ? std::max(0, std::atoi(argv[4])) : 1;
    // The process number in the name keeps two runs at the same time out of each other's files.
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-pubimport-" + std::to_string(::getpid()));
    fs::create_directories(base / "0001");
    fs::create_directories(base / "MST");
    core::folders().ProgramFolder = base.string();
    core::folders().ValuationRootFolder = base.string();
    core::folders().CaseMasterFolder = (base / "MST").string();
    core::folders().MasterFolder = (base / "MST").string();
    core::openFile().CurrentFileNumber = 1;
    forms::HeadlessUi ui;
    MduCode::LoadCodeIni(0);
    const std::string password = KELMAR::ArchivePassword();

    // The archives: `lines` lines for the listing, `cases` lines for the import.
    auto makeArchive = [&](int n, const std::string& name) {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        const std::string text = (base / ("20250401120000-" + name)).string();
        rec.FileWriteOpenText(text, true);
        for (int i = 1; i <= n; ++i) {
            fill(rec, i);
            rec.FileWrite_JireiH23(true);
        }
        // The text is closed before createZip is given its path, so that the archive holds the
        // finished lines.
        rec.FileCloseText();
        const std::string archive = (base / (name + "_SOUZOKU_2025.ptf")).string();
        archives::createZip(archive, {{text, "20250401120000"}}, password);
        return archive;
    };
    const std::string listArchive = makeArchive(lines, "L");
    const std::string importArchive = makeArchive(cases, "I");
    masters::clsPubCode2013 pub;

    // --- 1. listing ---
    double rawList = 1e9, recList = 1e9;
    std::size_t rawFields = 0, listed = 0;
    // The listing part has a fixed three rounds and keeps the fastest of each side, hence the
    // large start values. The rounds argument applies to the import part only.
    for (int round = 0; round < 3; ++round) {
        {
            bench::Stopwatch t;
            const std::string out = (base / "raw").string();
            // The output of the round before is removed, so each extraction writes into a fresh
            // folder.
            fs::remove_all(out);
            const auto r = archives::extract(listArchive, out, password);
            // at(0) throws if the archive gave no file, so an empty extraction ends the run
            // instead of being timed.
            const std::string bytes = readAll(out + "/" + r.extracted.at(0));
            // Counted afresh each round, so the printed number is the fields of one pass and not
            // of three.
            rawFields = 0;
            std::size_t start = 0;
            while (start < bytes.size()) {
                std::size_t end = bytes.find('\n', start);
                // A last line without a line end runs to the end of the text. The start then moves
                // past the size and the loop stops.
                if (end == std::string::npos) end = bytes.size();
                std::vector<std::string> fields;
                std::size_t f = start;
                // The test p < end keeps a comma of the next line out of this one. For "12,ab,"
                // the commas at 2 and 5 give "12" and "ab", and the push after the loop adds the
                // empty text behind the last comma: three fields. Quotes get no special treatment.
                for (std::size_t p; (p = bytes.find(',', f)) != std::string::npos && p < end; f = p + 1) fields.push_back(bytes.substr(f, p - f));
                fields.push_back(bytes.substr(f, end - f));
                rawFields += fields.size();
                start = end + 1;
            }
            rawList = std::min(rawList, t.seconds());
        }
        {
            bench::Stopwatch t;
            const auto l = exchange::pubformat::ListTransactionArchive(listArchive, (base / "TMP").string(), pub);
            recList = std::min(recList, t.seconds());
            listed = l.rows.size();
            if (!l.ok) {
                std::printf("listing failed: %s\n", l.failure.c_str());
                return 1;
            }
        }
    }

    // --- 2. importing ---
    const auto listing = exchange::pubformat::ListTransactionArchive(importArchive, (base / "TMP").string(), pub);
    auto& form = ui.load<ListForm>();
    // The line number goes into the last column used, so its index is also the number of columns
    // needed.
    form.list.setMaxCols(exchange::pubformat::kLineColumn);
    form.list.setMaxRows(static_cast<int>(listing.rows.size()));
    // Fills and ticks the whole list from the listing. Grid rows count from 1 and listing rows
    // from 0, hence r - 1. importInto calls this before each import, so every run starts from the
    // same fully ticked list, and the refill is part of the timed call.
    auto tickAll = [&] {
        for (int r = 1; r <= form.list.MaxRows(); ++r) {
            const auto& c = listing.rows[static_cast<std::size_t>(r - 1)];
            form.list.SetText(1, r, "1");
            form.list.SetText(3, r, c.collection1);
            // The cast to long gives "7", where std::to_string of a floating value would give
            // "7.000000".
            form.list.SetText(4, r, std::to_string(static_cast<long>(c.collection2)));
            form.list.SetText(5, r, c.case1);
            form.list.SetText(6, r, std::to_string(static_cast<long>(c.case2)));
            form.list.SetText(exchange::pubformat::kLineColumn, r, std::to_string(c.line));
        }
    };
    exchange::pubformat::ImportRun run;
    // The run holds a pointer to the grid, so the form has to outlive it. The form is loaded into
    // ui, which lives until main returns.
    run.list = &form.list;
    run.textPath = listing.textPath;
    run.mode = 0;
    // tickAll ticks every row, so the count of ticked rows is the row count.
    run.tickedCount = static_cast<int>(listing.rows.size());
    int progressCalls = 0;
    run.progress = [&](int, int) { ++progressCalls; };
    // Each pair is a name and the format column it stands for. These are the three station columns
    // that fill() sets, so the option has data to work on in each case.
    const char* traffic[][2] = {{"最寄駅路線名", "[交通接近情報][最寄駅路線名]"}, {"最寄駅駅名", "[交通接近情報][最寄駅駅名]"},
                                {"最寄駅距離", "[交通接近情報][最寄駅道路距離]"}};
    for (const auto& t : traffic) run.options.traffic.emplace_back(t[0], t[1]);

    // Every timed run writes into a master of its own, made empty before the rounds (as the raw
    // sides insert into databases made empty before them).
    int masters = 0;
    // Makes a numbered folder with an empty SO_T01.MDB and returns the folder, since JIREI_T01
    // takes folder and file name apart. The counter is shared with emptyRaw, so no name comes
    // twice.
    auto emptyMaster = [&](const std::string& stem) {
        const fs::path folder = base / (stem + std::to_string(++masters));
        fs::create_directories(folder);
        Sou_jirei::CreateT01Database((folder / "SO_T01.MDB").string());
        return folder.string();
    };
    auto importInto = [&](const std::string& folder) {
        tickAll();
        progressCalls = 0;
        const auto imported = exchange::pubformat::JIREI_T01(folder, "SO_T01.MDB", run);
        // A run that stored fewer cases would look fast, so the counts are checked each time. The
        // progress callback has to come once more than there are cases: 2001 calls for 2000 cases.
        if (imported.stored != cases || progressCalls != cases + 1) {
            std::printf("import stored %d of %d (%d progress calls): %s\n", imported.stored, cases, progressCalls,
                        imported.failure.c_str());
            std::exit(1);
        }
    };
    // The first import (not timed) gives the rows the raw sides insert.
    const std::string first = emptyMaster("first");
    importInto(first);
    dao::releaseIdleConnections();

    struct Row {
        std::string table;
        std::vector<dao::Variant> values;
    };
    std::vector<std::vector<Row>> perCase(static_cast<std::size_t>(cases));
    std::size_t valueRows = 0;
    {
        dao::Database d;
        KELMAR::OpenDatabase(d, (fs::path(first) / "SO_T01.MDB").string());
        // The main table is read first, so in each case's list the main row stands before its
        // value rows and the raw side inserts them in that order.
        for (const char* table : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"}) {
            auto rs = d.openRecordset(std::string("SELECT * FROM ") + table);
            for (; !rs.Eof(); rs.MoveNext()) {
                Row row{table, {}};
                for (int f = 0; f < rs.fieldCount(); ++f) row.values.push_back(rs[f].value());
                // Field 1 of each table is taken as the case number. Case 1 goes to index 0. A
                // number 0 would wrap to the largest size_t and be dropped by the range test
                // below.
                const auto no = static_cast<std::size_t>(row.values[1].toDouble()) - 1;
                if (no < perCase.size()) perCase[no].push_back(std::move(row));
                // The comparison adds 1 for a row of a value table and 0 for a main row.
                valueRows += std::string(table) != "主テーブル";
            }
        }
        KELMAR::CloseDatabase(d);
    }

    // Raw: those rows inserted through the SQLCipher C API into an empty master, either in one
    // transaction (what one write batch costs) or in one transaction a case.
    auto rawInsert = [&](const std::string& path, bool transactionPerCase) {
        sqlite3* h = nullptr;
        sqlite3_open(path.c_str(), &h);
        const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
        bench::exec(h, key.c_str());
        // SQLite cannot use an index whose collation the connection does not know, so the name is
        // registered here as plain byte order. The shorter text comes first when the common part
        // is equal: "ab" against "abc" gives 2 - 3 = -1.
        sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
            const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
            return n != 0 ? n : a - b;
        });
        // Set before any BEGIN, because SQLite does not change this setting inside a transaction.
        bench::exec(h, "PRAGMA synchronous=NORMAL");
        std::vector<std::pair<std::string, std::unique_ptr<bench::Stmt>>> stmts;
        // Prepares one insert per table at its first row and finds it by table name afterwards.
        // The statements sit behind unique_ptr, so a returned reference stays valid when the
        // vector grows.
        auto stmtOf = [&](const Row& r) -> bench::Stmt& {
            for (auto& [t, s] : stmts)
                if (t == r.table) return *s;
            // No column names are given, so the values must come in table order. They do: they
            // were read with SELECT * from a master made by the same CreateT01Database. Three
            // values give "VALUES (?,?,?)".
            std::string sql = "INSERT INTO " + r.table + " VALUES (";
            for (std::size_t i = 0; i < r.values.size(); ++i) sql += i ? ",?" : "?";
            stmts.emplace_back(r.table, std::make_unique<bench::Stmt>(h, sql + ")"));
            return *stmts.back().second;
        };
        if (!transactionPerCase) bench::exec(h, "BEGIN");
        for (const auto& rows : perCase) {
            if (transactionPerCase) bench::exec(h, "BEGIN");
            for (const Row& r : rows) {
                bench::Stmt& s = stmtOf(r);
                for (std::size_t i = 0; i < r.values.size(); ++i) {
                    const dao::Variant& v = r.values[i];
                    const int at = static_cast<int>(i + 1);
                    // SQLite keeps bindings across a reset, so an empty value has to be bound as
                    // NULL. Skipped, it would repeat the value of the row before.
                    if (v.isNull() || v.isEmpty()) sqlite3_bind_null(s.s, at);
                    else if (v.isText()) s.text(at, v.text());
                    else s.number(at, v.toDouble());
                }
                s.run();
            }
            if (transactionPerCase) bench::exec(h, "COMMIT");
        }
        if (!transactionPerCase) bench::exec(h, "COMMIT");
        // The statements are finalized before the close, because sqlite3_close refuses a
        // connection that still has open ones.
        stmts.clear();
        sqlite3_close(h);
    };
    auto emptyRaw = [&] {
        const std::string path = (base / ("raw" + std::to_string(++masters) + ".MDB")).string();
        Sou_jirei::CreateT01Database(path);
        dao::releaseIdleConnections();
        return path;
    };

    // All databases are created here, ahead of the clocks, so no round pays for making its own.
    // The imports of both comparisons share one list.
    std::vector<std::string> imports, batches, perCases;
    for (int r = 0; r < rounds; ++r) {
        imports.push_back(emptyMaster("import"));
        batches.push_back(emptyRaw());
    }
    for (int r = 0; r < perCaseRounds; ++r) {
        imports.push_back(emptyMaster("import"));
        perCases.push_back(emptyRaw());
    }
    dao::releaseIdleConnections();
    std::size_t nextImport = 0, nextBatch = 0, nextPerCase = 0;
    const bench::Stopwatch cpuAll;
    // nextImport runs on across both calls. With the defaults the first comparison uses imports 0
    // to 4 and the second uses import 5, so no import meets rows of an earlier one.
    const auto [importMs, batchMs] = bench::alternating(
        rounds, [&] { importInto(imports[nextImport++]); }, [&] { rawInsert(batches[nextBatch++], false); });
    std::pair<double, double> perCaseMs{0, 0};
    if (perCaseRounds > 0)
        perCaseMs = bench::alternating(
            perCaseRounds, [&] { importInto(imports[nextImport++]); }, [&] { rawInsert(perCases[nextPerCase++], true); });
    const double cpuSeconds = cpuAll.cpuSeconds();
    fs::remove_all(base);

    std::printf("list %d lines: listing %.3f s  raw extraction + split %.3f s (%zu fields)  ratio %.2f  (%zu listed)\n", lines,
                recList, rawList, rawFields, recList / rawList, listed);
    // The medians are in milliseconds: divided by 1000 they print as seconds, divided by the cases
    // as milliseconds a case. A ratio above 1 means the import took longer than the raw inserts.
    std::printf("import %d cases (%zu value rows), medians of %d alternating rounds: import %.3f s (%.1f ms a case)  "
                "raw inserts in one transaction %.3f s  ratio %.2f\n",
                cases, valueRows, rounds, importMs / 1000, importMs / cases, batchMs / 1000, importMs / batchMs);
    if (perCaseRounds > 0)
        std::printf("  and of %d rounds: import %.3f s  raw inserts in one transaction a case %.3f s  ratio %.2f\n", perCaseRounds,
                    perCaseMs.first / 1000, perCaseMs.second / 1000, perCaseMs.first / perCaseMs.second);
    std::printf("  processor time of the rounds %.1f s\n", cpuSeconds);
    return 0;
}
