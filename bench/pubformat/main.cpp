// bench_pubformat: the public-format record and the general export beside raw yardsticks in the same
// run - 10,000 PTF lines written (beside writing the same bytes raw) and read (beside a raw split of
// the same file at line ends and commas; the two sides alternate over nine rounds and each keeps
// its median), 5,000 general cases exported (beside the same seeks on the SQLCipher C API plus the
// raw write of their lines), and the packing of the archive (beside archives::createZip alone).
// Prints seconds and the ratios.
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
    double rawExport, exportSeconds, rawExportCpu, exportCpu;
    {
        // Raw: the same seeks - 主テーブル once, about 140 values per case - and the write of the lines.
        bench::Stopwatch t;
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
        bench::exec(h, key.c_str());
        // The store's text collation, as a plain byte order: the seeks compare equal texts only.
        sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
            const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
            return n != 0 ? n : a - b;
        });
        double sum = 0;
        {
        bench::Stmt main(h, "SELECT 種別, 土地区分, 土地建付ハイホン FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?");
        bench::Stmt num(h, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?");
        bench::Stmt txt(h, "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?");
        std::FILE* f = std::fopen((base / "raw_export.txt").string().c_str(), "wb");
        for (int i = 1; i <= cases; ++i) {
            sqlite3_reset(main.s);
            sqlite3_bind_text(main.s, 1, "港区", -1, SQLITE_STATIC);
            sqlite3_bind_int(main.s, 2, i);
            if (sqlite3_step(main.s) == SQLITE_ROW) sum += sqlite3_column_double(main.s, 1);
            for (int c = 0; c < 140; ++c) {
                bench::Stmt& s = c % 3 == 0 ? txt : num;
                sqlite3_reset(s.s);
                sqlite3_bind_text(s.s, 1, "港区", -1, SQLITE_STATIC);
                sqlite3_bind_int(s.s, 2, i);
                sqlite3_bind_text(s.s, 3, "SO_T01_1", -1, SQLITE_STATIC);
                sqlite3_bind_int(s.s, 4, c);
                if (sqlite3_step(s.s) == SQLITE_ROW) sum += sqlite3_column_bytes(s.s, 0);
            }
            const std::string& l = composed[static_cast<std::size_t>(i % lines)];
            std::fwrite(l.data(), 1, l.size(), f);
        }
        std::fclose(f);
        }
        sqlite3_close(h);
        rawExport = t.seconds();
        rawExportCpu = t.cpuSeconds();
        if (sum < 0) std::puts("");
    }
    {
        mark();
        exchange::pubformat::ExportRun run;
        run.list = &form.list;
        run.markedCount = cases;
        run.uni = &uni;
        run.pub = &pub;
        bench::Stopwatch t;
        const auto r = exchange::pubformat::WriteGeneralCases((base / "0001").string(), "SO_T01.MDB", run);
        exportSeconds = t.seconds();
        exportCpu = t.cpuSeconds();
        if (!r.archived || r.lines != cases) {
            std::printf("export failed: %s\n", r.failure.c_str());
            return 1;
        }
    }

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
    std::printf("export %d general cases (packing included): writer %.3f s (cpu %.3f)  raw seeks + write %.3f s (cpu %.3f)  "
                "ratio %.2f\n",
                cases, exportSeconds, exportCpu, rawExport, rawExportCpu, exportSeconds / rawExport);
    std::printf("pack: checked %.3f s  createZip alone %.3f s  ratio %.2f\n", packChecked, zipAlone, packChecked / zipAlone);
    return 0;
}
