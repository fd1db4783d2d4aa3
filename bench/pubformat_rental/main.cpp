// bench_pubformat_rental: the rental cases of the public format beside raw yardsticks in the same
// run - 5,000 rental cases exported to PCF.TXT (beside the same reads of their 賃貸事例１, 賃貸事例２
// and 賃貸事例３ rows through the SQLCipher C API plus the raw write of the lines) and the file
// imported into an empty store (beside raw inserts of the very rows the import wrote, one
// transaction per case). The sides alternate over five rounds and each keeps its median.
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases/rental_cases.h"
#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/rental_reader.h"
#include "exchange/pubformat/ui/rental_writer.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// The export and the import both take their cases from a grid. This form carries one list that
// serves both, refilled with other columns in between.
struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1", 0};
    ListForm() : Form("ListForm") {}
};

// Sorts its own copy, so the caller's samples keep their order. Five samples give the third
// smallest, and an even count gives the upper of the two middle ones. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Opens a store for the raw sides, past the dao layer. The key goes in first, as SQLCipher needs
// it before anything reads the file. The caller owns the handle and must finalize its statements
// before closing it.
sqlite3* openRaw(const std::string& path) {
    sqlite3* h = nullptr;
    sqlite3_open(path.c_str(), &h);
    const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
    bench::exec(h, key.c_str());
    // The store's text collation, as a plain byte order: the seeks compare equal texts only.
    sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        // The common length is compared first and the lengths decide a tie, so "ab" comes before
        // "abc".
        const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
        return n != 0 ? n : a - b;
    });
    return h;
}

// A realistic rental case.
void addCase(dao::Database& db, int i) {
    // The case number i is the second key part and also shapes the case text and the address. The
    // remark contains a line break on purpose of the data: it is a text of two lines.
    db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 評価員, 調査和暦, 郵便番号, 所在地番, 住居表示, ビルアパート名, 土地の種別, "
               "階層１, 階層２, 方位, 間取り, 賃貸和暦, 契約用途, 最寄り駅線, 最寄り駅, 最寄り駅方位, 事情の有無, 建築和暦, 特記事項, "
               "ＯＡフロアー, 区域区分, 用途地域) VALUES ('渋谷', ?, ?, '山田太郎', '令和', '1500001', ?, '神宮前1-2-3', '青山ビル', "
               "'住宅地(戸建)', '地上', '地上', '南', '1LDK', '平成', '住宅', '銀座線', '表参道', '北', '無', '昭和', ?, '有', "
               "'市街化区域', '商業')",
               {i, "R-" + std::to_string(i), "渋谷区神宮前" + std::to_string(i % 6 + 1) + "丁目", "南向き。駅から徒歩五分。\r\n角部屋"});
    // Each pair is a 頁番号 and a 値番号. There are 27 on page 1, 9 on page 2 and 5 on page 3, so a case
    // has 41 rows in 賃貸事例２.
    const int two[][2] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13},
                          {1, 14}, {1, 15}, {1, 16}, {1, 17}, {1, 18}, {1, 19}, {1, 20}, {1, 21}, {1, 22}, {1, 23}, {1, 24},
                          {1, 25}, {1, 28}, {1, 29}, {1, 30}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 9}, {2, 10}, {2, 11},
                          {2, 13}, {3, 0}, {3, 2}, {3, 3}, {3, 4}, {3, 5}};
    // The value follows the case and its place: case 100 with pair {2, 9} stores 100 % 90 + 9 +
    // 1.5 = 20.5. The smallest possible is 1.5, so no value is zero.
    for (const auto& k : two)
        db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', ?, ?, ?, ?)", {i, k[0], k[1], (i % 90) + k[1] + 1.5});
    for (int v : {3, 5, 12, 15, 17})
        db.execute("INSERT INTO 賃貸事例３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', ?, 1, ?, ?)", {i, v, v});
}

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-rental-" + std::to_string(::getpid()));
    // 0001 holds the store that is exported and the PCF.TXT made from it. 0002 takes the imported
    // store and the raw copy, so the import never writes into its own source.
    fs::create_directories(base / "0001");
    fs::create_directories(base / "0002");
    core::folders().ProgramFolder = base.string();
    core::folders().ValuationRootFolder = base.string();
    core::folders().CaseMasterFolder = (base / "MST").string();
    core::folders().UnifiedCodeFolder = (base / "UNI").string();
    core::openFile().CurrentFileNumber = 1;
    MduCode::LoadCodeIni(0);

    const std::string store = (base / "0001" / "SO_S05.MDB").string();
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, store);
    {
        dao::Database d;
        KELMAR::OpenDatabase(d, store);
        // One transaction around all cases. Without it each of the 47 inserts of a case would
        // commit on its own and the setup would take far longer.
        d.execute("BEGIN");
        for (int i = 1; i <= cases; ++i) addCase(d, i);
        d.execute("COMMIT");
        KELMAR::CloseDatabase(d);
    }
    dao::releaseIdleConnections();
    forms::HeadlessUi ui;
    auto& form = ui.load<ListForm>();
    // Column 17, which the import needs for the line number, is the highest one written in either
    // part.
    form.list.setMaxCols(17);
    form.list.setMaxRows(cases);
    masters::clsUniCode2011 uni;
    masters::clsPubCode2013 pub;

    // --- 1. export ---
    std::vector<double> rawExports, exports;
    // Holds the exported text once the writer has run. The raw side writes these same lines, so
    // both sides put equal bytes on disk.
    std::string lines;
    for (int round = 0; round < rounds; ++round) {
        {
            bench::Stopwatch t;
            sqlite3* h = openRaw(store);
            double sum = 0;
            {
                // The statements are prepared once and reused for all cases. Their block ends
                // before sqlite3_close, which would refuse to close over open statements.
                bench::Stmt one(h, "SELECT * FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?");
                bench::Stmt two(h, "SELECT 頁番号, 値番号, 値 FROM 賃貸事例２ WHERE 管理１ = ? AND 管理２ = ?");
                bench::Stmt three(h, "SELECT 頁番号, 値番号, 値 FROM 賃貸事例３ WHERE 管理１ = ? AND 管理２ = ?");
                std::FILE* f = std::fopen((base / "raw.txt").string().c_str(), "wb");
                std::size_t at = 0;
                for (int i = 1; i <= cases; ++i) {
                    for (bench::Stmt* s : {&one, &two, &three}) {
                        s->text(1, "渋谷");
                        s->number(2, i);
                        // Steps through all rows and asks for the size of each column, so every
                        // value is really fetched. For a number this makes SQLite turn it into
                        // text.
                        while (sqlite3_step(s->s) == SQLITE_ROW)
                            for (int c = 0; c < sqlite3_column_count(s->s); ++c) sum += sqlite3_column_bytes(s->s, c);
                        // A statement that has been stepped must be reset before new values can be
                        // bound for the next case.
                        sqlite3_reset(s->s);
                    }
                    // The line of the case as the record wrote it.
                    const std::size_t end = lines.empty() ? 0 : lines.find('\n', at);
                    if (!lines.empty()) {
                        // Writes one line with its line end: from 0 to a line end at 120 that is
                        // 121 bytes, and the next line starts at 121. This counts on one line per
                        // case, which the check of r.lines below confirms.
                        std::fwrite(lines.data() + at, 1, end + 1 - at, f);
                        at = end + 1;
                    }
                }
                std::fclose(f);
            }
            sqlite3_close(h);
            // The sum of sizes cannot be negative, so nothing is printed. The test gives the sum a
            // use, so the reads cannot be dropped as having no effect.
            if (sum < 0) std::puts("");
            rawExports.push_back(t.seconds());
        }
        // The list is filled between the two clocks and counts for neither side. Column 1 is the
        // mark, and columns 2 and 3 are the two key parts of the case.
        for (int i = 1; i <= cases; ++i) {
            form.list.SetText(1, i, "1");
            form.list.SetText(2, i, "渋谷");
            form.list.SetText(3, i, std::to_string(i));
        }
        exchange::pubformat::ExportRun run;
        run.list = &form.list;
        run.markedCount = cases;
        run.uni = &uni;
        run.pub = &pub;
        bench::Stopwatch t;
        const auto r = exchange::pubformat::WriteRentalCases((base / "0001").string(), "SO_S05.MDB", run);
        exports.push_back(t.seconds());
        if (!r.failure.empty() || r.lines != cases) {
            std::printf("export failed: %s\n", r.failure.c_str());
            return 1;
        }
        // Only the first pass comes here. It fetches the lines and discards the samples of both
        // sides, and stepping round back repeats the count. Five rounds therefore take six passes
        // and leave five samples a side.
        if (lines.empty()) {
            std::ifstream in((base / "0001" / "PCF.TXT").string(), std::ios::binary);
            lines.assign((std::istreambuf_iterator<char>(in)), {});
            rawExports.clear();  // the first raw round wrote no lines: it does not count
            exports.clear();
            --round;
        }
    }

    // --- 2. import ---
    const std::string pcf = (base / "0001" / "PCF.TXT").string();
    std::vector<double> rawImports, imports;
    std::size_t valueRows = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string target = (base / "0002" / "SO_S05.MDB").string();
        // Without this the second round would import into a store that already has the cases.
        fs::remove(target);
        // The import reads the key from columns 5 and 6 and the line number from 17. Case i was
        // exported as row i, so its line number is also i.
        for (int i = 1; i <= cases; ++i) {
            form.list.SetText(1, i, "1");
            form.list.SetText(5, i, "渋谷");
            form.list.SetText(6, i, std::to_string(i));
            form.list.SetText(17, i, std::to_string(i));
        }
        exchange::pubformat::ImportRun run;
        run.list = &form.list;
        run.textPath = pcf;
        run.tickedCount = cases;
        // This is session state shared with the import, so it is set again before each round.
        core::session().OverwriteChoice = 0;
        bench::Stopwatch t;
        const auto r = exchange::pubformat::JIREI_S05((base / "0002").string(), "SO_S05.MDB", run);
        imports.push_back(t.seconds());
        if (r.stored != cases) {
            std::printf("import stored %d: %s\n", r.stored, r.failure.c_str());
            return 1;
        }
        // Idle connections are let go before the raw side opens the same file through its own
        // handle.
        dao::releaseIdleConnections();
        // Raw: the rows the import wrote, inserted into an empty store one case at a time.
        struct Row {
            std::vector<std::string> main;
            // Each entry is 頁番号, 値番号 and 値, in the order they are bound later.
            std::vector<std::array<double, 3>> two, three;
        };
        std::vector<std::string> columns;
        std::vector<Row> rows(static_cast<std::size_t>(cases));
        {
            sqlite3* h = openRaw(target);
            {
                // The order matters: row i of the result has to be case i + 1, because the value
                // rows below are put in by that number.
                bench::Stmt one(h, "SELECT * FROM 賃貸事例１ ORDER BY 管理２");
                int i = 0;
                while (sqlite3_step(one.s) == SQLITE_ROW && i < cases) {
                    if (columns.empty())
                        for (int c = 0; c < sqlite3_column_count(one.s); ++c) columns.push_back(sqlite3_column_name(one.s, c));
                    for (int c = 0; c < sqlite3_column_count(one.s); ++c) {
                        // SQLite gives a null pointer for a NULL, from which no std::string can be
                        // built, so it becomes an empty text.
                        const unsigned char* v = sqlite3_column_text(one.s, c);
                        rows[static_cast<std::size_t>(i)].main.push_back(v ? reinterpret_cast<const char*>(v) : "");
                    }
                    ++i;
                }
                for (const char* table : {"賃貸事例２", "賃貸事例３"}) {
                    bench::Stmt vs(h, std::string("SELECT 管理２, 頁番号, 値番号, 値 FROM ") + table);
                    while (sqlite3_step(vs.s) == SQLITE_ROW) {
                        // Case numbers start at 1 and the vector at 0. Rows with a number outside
                        // 1 to cases are passed over.
                        const int k = static_cast<int>(sqlite3_column_double(vs.s, 0)) - 1;
                        if (k < 0 || k >= cases) continue;
                        auto& into = std::strcmp(table, "賃貸事例２") == 0 ? rows[static_cast<std::size_t>(k)].two : rows[static_cast<std::size_t>(k)].three;
                        into.push_back({sqlite3_column_double(vs.s, 1), sqlite3_column_double(vs.s, 2), sqlite3_column_double(vs.s, 3)});
                    }
                }
            }
            sqlite3_close(h);
        }
        const std::string rawDb = (base / "0002" / "raw.MDB").string();
        fs::remove(rawDb);
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rawDb);
        dao::releaseIdleConnections();
        {
            std::string cols, marks;
            // Builds the column list and as many marks: columns a and b give "a", "b" and ?, ?.
            // This is done before the clock starts.
            for (const auto& c : columns) {
                cols += (cols.empty() ? "\"" : ", \"") + c + "\"";
                marks += marks.empty() ? "?" : ", ?";
            }
            bench::Stopwatch rt;
            sqlite3* h = openRaw(rawDb);
            {
                bench::Stmt main(h, "INSERT INTO 賃貸事例１ (" + cols + ") VALUES (" + marks + ")");
                bench::Stmt two(h, "INSERT OR REPLACE INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', ?, ?, ?, ?)");
                bench::Stmt three(h, "INSERT OR REPLACE INTO 賃貸事例３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', ?, ?, ?, ?)");
                // Reset in each round, so the printed count is that of one import and not the sum
                // of all rounds.
                valueRows = 0;
                for (int i = 0; i < cases; ++i) {
                    bench::exec(h, "BEGIN");
                    const Row& row = rows[static_cast<std::size_t>(i)];
                    for (std::size_t c = 0; c < row.main.size(); ++c) main.text(static_cast<int>(c + 1), row.main[c]);
                    main.run();
                    // Both value tables go through one body, each list paired with its own
                    // statement. 管理１ is fixed in the SQL, so the four parameters are the case
                    // number, page, value number and value.
                    for (const auto& [values, stmt] : {std::pair{&row.two, &two}, std::pair{&row.three, &three}})
                        for (const auto& v : *values) {
                            stmt->number(1, i + 1);
                            stmt->number(2, v[0]);
                            stmt->number(3, v[1]);
                            stmt->number(4, v[2]);
                            stmt->run();
                            ++valueRows;
                        }
                    // One commit a case, so 5,000 cases pay for 5,000 commits, as the yardstick
                    // asks.
                    bench::exec(h, "COMMIT");
                }
            }
            sqlite3_close(h);
            // Taken after the close, so the raw time covers opening, keying, preparing, inserting
            // and closing.
            rawImports.push_back(rt.seconds());
        }
    }
    fs::remove_all(base);

    // The ratio is the median of one side over the median of the other, not a median of the ratios
    // of single rounds. Above 1 the writer took longer than the raw side.
    std::printf("export %d rental cases: writer %.3f s  raw reads + write %.3f s  ratio %.2f\n", cases, median(exports),
                median(rawExports), median(exports) / median(rawExports));
    std::printf("import %d rental cases (%zu value rows): import %.3f s  raw inserts %.3f s  ratio %.2f\n", cases, valueRows / static_cast<std::size_t>(rounds > 0 ? 1 : 1),
                median(imports), median(rawImports), median(imports) / median(rawImports));
    return 0;
}
