// bench_pubformat: the public-format record and the general export beside raw yardsticks in the same
// run - 10,000 PTF lines written (beside writing the same bytes raw) and read (beside a raw split of
// the same file at line ends and commas; the two sides alternate over nine rounds and each keeps
// its median), 5,000 general cases exported (beside the floor of the export: each case's summary row
// and the export's own four range queries through the SQLCipher C API, every column read by its
// type, the delivered bytes written, zipped with the same password and read back whole; a statement
// counter holds the floor's queries to the program's), and the packing of the archive (beside
// archives::createZip alone). Prints seconds and the ratios.
//   bench_pubformat [lines=10000] [cases=5000]
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/bench_support.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "masters/codes/uni_code.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

namespace fs = std::filesystem;

namespace {

// One realistic case: numbers, codes and Japanese texts in about 140 columns.
void fill(exchange::clsPubFmt2025& rec, int i) {
    rec.ClearData();
    for (int c = 1; c <= rec.DataCnt(); c += 2) {
        const auto* col = rec.column(c);
        if (col->isText())
            rec.setCOLDATA(c, col->CodePad ? dao::Variant(std::to_string(i % 7)) : dao::Variant("東京都港区南青山" + std::to_string(i)));
        else
            rec.setCOLDATA(c, (i % 1000) * 1.5 + c);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr int kRounds = 9;

struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1", 0};
    ListForm() : Form("ListForm") {}
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::SqlTally::install();
    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int cases = argc > 2 ? std::atoi(argv[2]) : 5000;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-pubformat-" + std::to_string(::getpid()));
    fs::create_directories(base / "0001");
    core::folders().ProgramFolder = base.string();
    core::folders().ValuationRootFolder = base.string();
    core::folders().CaseMasterFolder = (base / "MST").string();
    core::openFile().CurrentFileNumber = 1;

    // --- 1. writing lines ---
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    std::vector<std::string> composed;
    composed.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        fill(rec, i);
        std::string l;
        rec.ComposeLine(true, l);
        composed.push_back(std::move(l));
    }
    const std::string recPath = (base / "rec.txt").string(), rawPath = (base / "raw.txt").string();
    // The sides alternate round by round and each keeps its median: on a shared machine one run
    // alone is mostly noise.
    std::vector<double> rawWrites, recWrites, rawWriteCpus, recWriteCpus;
    std::vector<std::vector<dao::Variant>> values(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        fill(rec, i);
        for (int c = 1; c <= rec.DataCnt(); ++c) values[static_cast<std::size_t>(i)].push_back(rec.COLDATA(c));
    }
    for (int round = 0; round < kRounds; ++round) {
        {
            bench::Stopwatch t;
            std::FILE* f = std::fopen(rawPath.c_str(), "wb");
            for (const auto& l : composed) std::fwrite(l.data(), 1, l.size(), f);
            std::fclose(f);
            rawWrites.push_back(t.seconds());
            rawWriteCpus.push_back(t.cpuSeconds());
        }
        // The values are made before the clock starts: the record's own cost is the line's making and writing.
        // Setting the values is the caller's part: the same loop without the writes is taken off.
        auto setAll = [&](int i) {
            for (int c = 1; c <= rec.DataCnt(); ++c) rec.setCOLDATA(c, values[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - 1)]);
        };
        bench::Stopwatch s;
        for (int i = 0; i < lines; ++i) setAll(i);
        const double setting = s.seconds(), settingCpu = s.cpuSeconds();
        rec.FileWriteOpenText(recPath, true);
        bench::Stopwatch t;
        for (int i = 0; i < lines; ++i) {
            setAll(i);
            rec.FileWrite_JireiH23(true);
        }
        rec.FileCloseText();
        recWrites.push_back(t.seconds() - setting);
        recWriteCpus.push_back(t.cpuSeconds() - settingCpu);
    }
    const double rawWrite = median(rawWrites), recWrite = median(recWrites);
    const double rawWriteCpu = median(rawWriteCpus), recWriteCpu = median(recWriteCpus);
    // The record wrote the very bytes of the raw side.
    {
        std::ifstream a(rawPath, std::ios::binary), b(recPath, std::ios::binary);
        const std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
        if (x != y) {
            std::printf("the record wrote other bytes than the raw side\n");
            return 1;
        }
    }

    // --- 2. reading lines ---
    std::vector<double> rawReads, recReads, rawReadCpus, recReadCpus;
    std::size_t rawFields = 0, recLines = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            rawFields = 0;
            bench::Stopwatch t;
            std::ifstream in(rawPath, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                std::vector<std::string> fields;
                std::size_t start = 0;
                for (std::size_t p; (p = line.find(',', start)) != std::string::npos; start = p + 1) fields.push_back(line.substr(start, p - start));
                fields.push_back(line.substr(start));
                rawFields += fields.size();
            }
            rawReads.push_back(t.seconds());
            rawReadCpus.push_back(t.cpuSeconds());
        }
        {
            recLines = 0;
            exchange::clsPubFmt2025 in;
            in.InitClass(0, 3);
            in.FileReadOpenText(rawPath);
            bench::Stopwatch t;
            while (in.FileReadExJIREI(0) != -2) ++recLines;
            recReads.push_back(t.seconds());
            recReadCpus.push_back(t.cpuSeconds());
            in.FileCloseText();
        }
    }

    const double rawRead = median(rawReads), recRead = median(recReads);
    const double rawReadCpu = median(rawReadCpus), recReadCpu = median(recReadCpus);

    // --- 3. exporting general cases ---
    const std::string db = (base / "0001" / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(db);
    {
        dao::Database d;
        KELMAR::OpenDatabase(d, db);
        d.execute("BEGIN");
        for (int i = 1; i <= cases; ++i) {
            d.execute("INSERT INTO 主テーブル (管理名, 管理番号, 種別, 土地区分) VALUES ('港区', ?, '商業地 (高度)', 1)", {i});
            for (int c = 0; c < 110; ++c)
                d.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('港区', ?, 'SO_T01_1', ?, ?)",
                          {i, c, c * 1.5});
            for (int c = 0; c < 105; c += 3)
                d.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('港区', ?, 'SO_T01_1', ?, '南青山')",
                          {i, c});
        }
        d.execute("COMMIT");
    }
    dao::releaseIdleConnections();
    forms::HeadlessUi ui;
    auto& form = ui.load<ListForm>();
    form.list.setMaxCols(3);
    form.list.setMaxRows(cases);
    auto mark = [&] {
        for (int i = 1; i <= cases; ++i) {
            form.list.SetText(1, i, "1");
            form.list.SetText(2, i, "港区");
            form.list.SetText(3, i, std::to_string(i));
        }
    };
    masters::clsUniCode2011 uni;
    masters::clsPubCode2013 pub;
    const std::string folder = (base / "0001").string();
    const std::string password = KELMAR::ArchivePassword();
    const std::string archive = (base / "0001" / exchange::pubformat::kTransactionArchiveName).string();
    auto ours = [&] {
        mark();
        exchange::pubformat::ExportRun run;
        run.list = &form.list;
        run.markedCount = cases;
        run.uni = &uni;
        run.pub = &pub;
        bench::Stopwatch t;
        const auto r = exchange::pubformat::WriteGeneralCases(folder, "SO_T01.MDB", run);
        const std::pair<double, double> took{t.seconds(), t.cpuSeconds()};
        if (!r.archived || r.lines != cases) {
            std::printf("export failed: %s\n", r.failure.c_str());
            std::exit(1);
        }
        return took;
    };
    // The lines the export delivers, as its archive holds them: the bytes the floor writes.
    ours();
    const std::string delivered = archives::list(archive, password).at(0).name;
    const std::string bytes = archives::readEntry(archive, delivered, password);
    std::vector<std::string_view> lineBytes;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        lineBytes.push_back(std::string_view(bytes).substr(at, next - at));
        at = next;
    }
    if (lineBytes.size() != static_cast<std::size_t>(cases)) {
        std::printf("the export delivered %zu lines for %d cases\n", lineBytes.size(), cases);
        return 1;
    }
    // The floor: each case's summary row by its key and its value rows by the same four range
    // queries the export runs, every column read by its type, on a connection opened as the program
    // opens its own; the delivered bytes written; zipped with the same password and read back whole.
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bench::SqlTally::floorConnection(h);
    {
        const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
        bench::exec(h, key.c_str());
    }
    // The store's text collation, as a plain byte order: the seeks compare equal texts only.
    sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
        return n != 0 ? n : a - b;
    });
    auto raw = [&] {
        bench::Stopwatch t;
        double sum = 0;
        {
            bench::Stmt main(h, "SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?");
            bench::Stmt ranges[] = {
                {h, "SELECT フォーム名, コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ?"},
                {h, "SELECT フォーム名, コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ?"},
                {h, "SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 0"},
                {h, "SELECT 行番号, 列番号, 値 FROM SS文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 0"}};
            const std::string text = (base / "raw_export.txt").string();
            std::FILE* f = std::fopen(text.c_str(), "wb");
            for (int i = 1; i <= cases; ++i) {
                for (bench::Stmt* s : {&main, &ranges[0], &ranges[1], &ranges[2], &ranges[3]}) {
                    s->text(1, "港区");
                    s->number(2, i);
                    if (s == &ranges[2] || s == &ranges[3]) s->text(3, "SO_T01_1");
                    while (sqlite3_step(s->s) == SQLITE_ROW) sum += bench::readRow(s->s);
                    sqlite3_reset(s->s);
                }
                const std::string_view l = lineBytes[static_cast<std::size_t>(i - 1)];
                std::fwrite(l.data(), 1, l.size(), f);
            }
            std::fclose(f);
            const std::string zip = (base / "raw_export.zip").string();
            archives::createZip(zip, {{text, delivered}}, password);
            if (archives::readEntry(zip, delivered, password) != bytes) {
                std::printf("the floor's archive does not read back\n");
                std::exit(1);
            }
        }
        if (sum < 0) std::puts("");
        return std::pair<double, double>{t.seconds(), t.cpuSeconds()};
    };
    // Both sides once under the statement counter: the floor runs the export's own queries.
    {
        bench::SqlTally::start();
        ours();
        bench::SqlTally::stop();
        const bench::SqlTally::Side program = bench::SqlTally::program();
        bench::SqlTally::start();
        raw();
        bench::SqlTally::stop();
        const bench::SqlTally::Side floor = bench::SqlTally::floorSide();
        std::printf("export: the program ran %lld statements reading %lld rows, the floor %lld statements reading %lld rows\n",
                    program.statements, program.rows, floor.statements, floor.rows);
        long long same = 0;
        for (const auto& [sql, n] : floor.bySql) {
            const auto it = program.bySql.find(sql);
            if (it != program.bySql.end() && it->second == n) ++same;
            else if (sql.find("主テーブル") == std::string::npos) {
                std::printf("the floor's statement is not the program's (runs and rows): %s\n", sql.c_str());
                bench::SqlTally::list(program, "program", 8);
                return 1;
            }
        }
        std::printf("  the floor's four range queries are the program's own, with the same runs and rows (%lld of %zu)\n", same,
                    floor.bySql.size());
    }
    std::vector<double> exportWalls, exportCpus, rawWalls, rawCpus;
    for (int round = 0; round < 3; ++round) {
        auto side = [&](bool program) {
            const auto [w, c] = program ? ours() : raw();
            (program ? exportWalls : rawWalls).push_back(w);
            (program ? exportCpus : rawCpus).push_back(c);
        };
        side(round % 2 == 0);
        side(round % 2 != 0);
        std::printf("export round %d: %.3f s against %.3f s (%.2fx)\n", round + 1, exportWalls.back(), rawWalls.back(),
                    exportWalls.back() / rawWalls.back());
    }
    const double exportSeconds = median(exportWalls), exportCpu = median(exportCpus), rawExport = median(rawWalls),
                 rawExportCpu = median(rawCpus);
    sqlite3_close(h);

    // --- 4. packing ---
    double zipAlone, packChecked;
    {
        const std::string text = (base / "pack.txt").string();
        fs::copy_file(recPath, text);
        const std::string pw = KELMAR::ArchivePassword();
        bench::Stopwatch t;
        archives::createZip((base / "alone.zip").string(), {{text, "20250401120000"}}, pw);
        zipAlone = t.seconds();
        bench::Stopwatch u;
        const std::string why = exchange::pubformat::PackTransactionArchive((base / "0001").string(), text, "20250401120000");
        packChecked = u.seconds();
        if (!why.empty()) std::printf("pack failed: %s\n", why.c_str());
    }
    fs::remove_all(base);

    std::printf("%d PTF lines (%zu bytes the first)\n", lines, composed[0].size());
    std::printf("write: record %.3f s (cpu %.3f)  raw bytes %.3f s (cpu %.3f)  ratio %.2f\n", recWrite, recWriteCpu, rawWrite,
                rawWriteCpu, recWrite / rawWrite);
    std::printf("read:  record %.3f s (cpu %.3f, %zu lines)  raw split %.3f s (cpu %.3f, %zu fields)  ratio %.2f\n", recRead,
                recReadCpu, recLines, rawRead, rawReadCpu, rawFields, recRead / rawRead);
    std::printf("export %d general cases (packing included): writer %.3f s (cpu %.3f)  the same range reads, bytes, zip and "
                "read-back %.3f s (cpu %.3f)  ratio %.2f (medians of 3 alternating rounds)\n",
                cases, exportSeconds, exportCpu, rawExport, rawExportCpu, exportSeconds / rawExport);
    std::printf("pack: checked %.3f s  createZip alone %.3f s  ratio %.2f\n", packChecked, zipAlone, packChecked / zipAlone);
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    return 0;
}
