// The statement of grounds with 500 pages beside the raw work of the same size:
//   bench_statement_pages <work folder>
// the page count as the window opens, the whole opening of the window, and the delete of page 1
// (499 pages renumbered) against the raw DELETE and UPDATE statements in one transaction.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "opinion/SO_OPT_12.h"
#include "opinion/document_pages.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/title_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

constexpr int kPages = 500;
const char* const kTables[] = {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "オプションテーブル"};

void setUp(const std::string& work, const std::string& file) {
    const std::string folder = work + "/SOUZO/0001";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto& f = core::folders();
    f.ProgramFolder = work;
    f.ValuationRootFolder = work + "/SOUZO";
    f.MasterFolder = work + "/MST";
    auto& o = core::openFile();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = folder;
    SOU_SOUZO::CreateSO01Database(folder + "/SO_01.MDB").close();
    dao::Database db = SOU_SOUZO::CreateOpt12Database(file);
    db.beginTrans();
    for (int p = 1; p <= kPages; ++p) {
        const double page = p;
        store::DocumentValues v;
        for (int i = 0; i <= 27; ++i) v.numbers[{page, double(i)}] = 100.0 + i;
        for (int i = 0; i <= 21; ++i) {
            const bool memo = i == 0 || i == 6 || i == 16 || i == 17;
            (memo ? v.memos : v.texts)[{page, double(i)}] = std::string(memo ? 400 : 4, 'x');
        }
        for (int i = 0; i <= 3; ++i) v.options[{page, double(i)}] = double(i % 2);
        store::saveDocumentPage(db, page, v);
    }
    db.commitTrans();
}

// The bare statements: the deletes, then the renumbering through negative numbers (a plain
// "頁番号 - 1" can collide with the unique keys when a row is updated before the one below it).
double rawDelete(const std::string& file) {
    dao::Database db = dao::Database::open(file);
    const auto t = Clock::now();
    db.beginTrans();
    for (const char* table : kTables) db.execute(std::string("DELETE FROM ") + table + " WHERE 頁番号 = 1");
    for (const char* table : kTables) {
        db.execute(std::string("UPDATE ") + table + " SET 頁番号 = -(頁番号 - 1) WHERE 頁番号 > 1");
        db.execute(std::string("UPDATE ") + table + " SET 頁番号 = -頁番号 WHERE 頁番号 < 0");
    }
    db.commitTrans();
    return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_statement_pages <work folder>\n");
        return 2;
    }
    const std::string work = argv[1];
    const std::string file = work + "/SOUZO/0001/SO_OPT_12.MDB";
    const std::string copy = work + "/SO_OPT_12.copy";
    forms::HeadlessUi ui;
    try {
        setUp(work, file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "set-up: %s\n", e.what());
        return 1;
    }
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    {
        auto t = Clock::now();
        dao::Database db = dao::Database::open(file);
        const int n = opinion::HighestDocumentPage(db);
        db.close();
        std::fprintf(stderr, "page count of %d pages: %.2f ms\n", n, ms(t));
        t = Clock::now();
        auto& w = ui.load<opinion::SO_OPT_12>();
        w.Show();
        std::fprintf(stderr, "opening of the window (count %d, page 1 loaded): %.1f ms\n", w.PageCount(), ms(t));
        w.SkipSaveOnUnload = true;
        w.Unload();
    }
    for (int run = 0; run < 3; ++run) {
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
        dao::Database db = dao::Database::open(file);
        auto t = Clock::now();
        opinion::DeleteDocumentPage(db, 1);
        const double ours = ms(t);
        db.close();
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
        const double raw = rawDelete(file);
        std::fprintf(stderr, "delete of page 1 (%d renumbered): %.1f ms; raw statements in one transaction: %.1f ms (%.2fx)\n",
                    kPages - 1, ours, raw, ours / raw);
    }
    return 0;
}
