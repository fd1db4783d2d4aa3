// bench_exchange_tables: 500 comparison tables of 20 grades (20 x 20 matrix each) moved by the
// exchange wizards on the headless forms backend, beside raw yardsticks in the same run, in
// alternating rounds (medians):
//   - SO_WizHijunAll "基本マスタから読込" (base master -> open file) against a loop of
//     T_sisan::ReadHjnTable + T_sisan::WriteHjnTable per table;
//   - SO_WizHijunFDAll "テータ複写" then "データ復元（取込）" into a second file against raw text
//     records + zip, then unzip + text + writes.
//
//   bench_exchange_tables [rounds]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "store/factor_items.h"
#include "exchange/comparison_tables/SO_WizHijunAll.h"
#include "exchange/comparison_tables/SO_WizHijunFDAll.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "support/bench_support.h"
#include "tables/hjn_store.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTables = 500;
constexpr int kGrades = 20;

// Builds the table for one number, the same on each call. With n = 7 the remainder is 1, so the
// key starts with 住宅地, ends its item name in 7 and carries 2.0; n = 8 gives 商業地 and 1.0. The
// number inside the item name keeps the keys distinct, so no two tables share one.
T_sisan::HjnTable benchTable(int n) {
    T_sisan::HjnTable t;
    t.key = {n % 2 ? "住宅地" : "商業地", "標準", "街路条件", "項目" + std::to_string(n), double(1 + n % 2), 1};
    t.category = 2;
    t.digits = 3;
    t.resize(kGrades);
    // Grades count from 1 here while the title and differential arrays start at 0, hence i - 1;
    // setRate takes the 1-based pair as it is. Titles run from 50 to 1000 and differentials from
    // 0.5 to 10.
    for (int i = 1; i <= kGrades; ++i) {
        t.titles[i - 1] = std::to_string(i * 50);
        t.differentials[i - 1] = i * 0.5;
        // The matrix is antisymmetric with zeros on the diagonal: row 1, column 20 gets 19 * 0.25
        // = 4.75, and row 20, column 1 gets -4.75.
        for (int j = 1; j <= kGrades; ++j) t.setRate(i, j, (j - i) * 0.25);
    }
    return t;
}

// Needs at least one value, which main ensures by running one round or more. The vector is taken
// by value, so sorting leaves the caller's order alone. An even count yields the upper middle
// value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Adds up the rows of the three tables that hold comparison tables; main calls it outside the
// timed blocks and uses the sums to check that both sides moved equally much.
long long rowsOf(const std::string& path) {
    auto db = dao::Database::open(path);
    long long n = 0;
    for (const char* t : {"主テーブル", "見出しテーブル", "格差テーブル"}) {
        // COUNT(*) without grouping returns exactly one row, even for an empty table, so the first
        // field can be read without an Eof test.
        auto rs = db.openRecordset(std::string("SELECT COUNT(*) FROM ") + t);
        n += static_cast<long long>(rs[0].toDouble());
    }
    return n;
}

std::vector<tables::HjnKey> keysOf(const std::string& path) {
    std::vector<tables::HjnKey> out;
    for (const auto& r : T_sisan::ListHjnTables(path)) out.push_back(r.key);
    return out;
}

// Reads and writes by path for each table, with no handle held across the loop. The read result is
// dereferenced without a test, which relies on the keys having just been listed from the same
// file.
void rawCopy(const std::string& from, const std::string& to) {
    for (const auto& k : keysOf(from)) T_sisan::WriteHjnTable(to, *T_sisan::ReadHjnTable(from, k));
}

// Makes the whole round trip in one call: tables to text, text to a protected zip, then unzipped
// text back into the database at `to`, which must already exist.
void rawArchive(const std::string& from, const std::string& work, const std::string& out, const std::string& to) {
    T_sisan::TextRecordWriter w;
    const auto keys = keysOf(from);
    // The header record holds a tag and then the table count; the reading half below takes these
    // two fields in the same order before any table.
    w.text("SO2023");
    w.number(double(keys.size()));
    w.endRecord();
    for (const auto& k : keys) T_sisan::WriteHjnTableText(w, *T_sisan::ReadHjnTable(from, k));
    shell::writeFileSafely(work + "/SO_HJN.TXT", text::toCp932(w.utf8()));
    archives::createZip(out + "/raw.zip", {{work + "/SO_HJN.TXT", "SO_HJN.TXT"}}, dao::databasePassword());
    // Clears what an earlier round extracted, so the text read next comes from this round's zip.
    fs::remove_all(work + "/x");
    archives::extract(out + "/raw.zip", work + "/x", dao::databasePassword());
    auto in = T_sisan::TextRecordReader::fromCp932File(work + "/x/SO_HJN.TXT");
    // Steps over the tag so that the next field is the count, which alone decides how many tables
    // are read.
    in.field();
    const int n = int(QvGlobal::LeadingNumber(in.field().text));
    // One open handle serves all the writes here, unlike rawCopy, which passes the path each time.
    auto db = dao::Database::open(to);
    for (int i = 0; i < n; ++i) T_sisan::WriteHjnTable(db, T_sisan::ReadHjnTableText(in));
}

// Leaves a newly created database at the path, so rows of an earlier round can't add to the
// counts. The error_code overload keeps the removal from throwing; in the first round there is
// nothing to remove.
void fresh(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    T_sisan::CreateHjnDatabase(path);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that isn't a number, and the clamp turns that and negative values into
    // 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The process id keeps runs started side by side in separate folders.
    const fs::path root = fs::temp_directory_path() / ("bench_exchange_tables_" + std::to_string(::getpid()));
    auto& f = core::folders();
    f.ProgramFolder = (root / "program").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    for (const char* d : {"program", "SOUZO/0001", "SOUZO/0002", "SOUZO/Kihon", "out", "raw", "rawwork"})
        fs::create_directories(root / d);
    auto& o = core::openFile();
    o.BaseDataFolder = (root / "SOUZO/Kihon").string() + "/";
    // The trailing slash matters because file names are appended to these strings directly.
    const std::string file1 = (root / "SOUZO/0001").string() + "/", file2 = (root / "SOUZO/0002").string() + "/";
    {
        // The comma expression creates the database first and then yields its path to open. The
        // enclosing block drops the handle before the rounds open the file by path.
        auto db = dao::Database::open((T_sisan::CreateHjnDatabase(o.BaseDataFolder + "SO_HJN.MDB"), o.BaseDataFolder + "SO_HJN.MDB"));
        for (int n = 1; n <= kTables; ++n) T_sisan::WriteHjnTable(db, benchTable(n));
    }
    T_sisan::CreateYou4Database("SO_YOU", 0, o.BaseDataFolder + "SO_YOU_4.MDB");
    SOU_SOUZO::WriteFileListRow(1, {"bench", "令和", 7});
    SOU_SOUZO::WriteFileListRow(2, {"bench 2", "令和", 7});

    forms::HeadlessUi ui;
    std::vector<double> wizard, raw, filesWizard, filesRaw;
    long long rows = 0, rawRows = 0, restoredRows = 0, rawRestoredRows = 0;
    for (int r = 0; r < rounds; ++r) {
        // Set again in each round, because the restore step further down leaves file 2 as the
        // current one.
        o.CurrentFileNumber = 1;
        o.CurrentFileFolder = file1;
        fresh(file1 + "SO_HJN.MDB");
        {
            // The stopwatch covers the wizard from construction to Unload; recreating the target
            // and counting its rows stay outside.
            bench::Stopwatch w;
            exchange::comparison::SO_WizHijunAll wz;
            wz.Prepare(nullptr, -1);
            for (int i = 0; i < 3; ++i) wz.CmdNext.click();
            ui.answerMsgBox("完了しました。", forms::vbOK);
            wz.CmdOK.click();
            wz.Unload();
            wizard.push_back(w.seconds());
        }
        rows = rowsOf(file1 + "SO_HJN.MDB");
        fresh(file1 + "raw.MDB");
        {
            bench::Stopwatch w;
            rawCopy(o.BaseDataFolder + "SO_HJN.MDB", file1 + "raw.MDB");
            raw.push_back(w.seconds());
        }
        rawRows = rowsOf(file1 + "raw.MDB");

        // File 1 to the folder, then into file 2.
        fresh(file2 + "SO_HJN.MDB");
        {
            // One stopwatch spans both wizards, to match rawArchive, which also does both
            // directions in one call.
            bench::Stopwatch w;
            {
                exchange::comparison::SO_WizHijunFDAll wz;
                wz.Prepare(nullptr, -1);
                wz.Check1[3].setValue(0);
                wz.CmdNext.click();
                wz.SSOption1[1].click();
                wz.ImText1[1].setText((root / "out").string());
                wz.CmdNext.click();
                wz.CmdNext.click();
                ui.answerMsgBox("完了しました。", forms::vbOK);
                wz.CmdOK.click();
                wz.Unload();
            }
            // The switch comes after the first wizard is unloaded and destroyed, and before the
            // second is built, so that one copies out of file 1 and the other restores into file
            // 2.
            o.CurrentFileNumber = 2;
            o.CurrentFileFolder = file2;
            {
                exchange::comparison::SO_WizHijunFDAll wz;
                wz.Prepare(nullptr, -1);
                wz.Check1[3].setValue(0);
                wz.CmdNext.click();
                wz.SSOption1[0].click();
                // Must be the folder the first wizard was given, since its output is the input
                // here.
                wz.ImText1[1].setText((root / "out").string());
                wz.CmdNext.click();
                ui.answerMsgBox("完了しました。", forms::vbOK);
                wz.CmdOK.click();
                wz.Unload();
            }
            filesWizard.push_back(w.seconds());
        }
        restoredRows = rowsOf(file2 + "SO_HJN.MDB");
        fresh(file2 + "raw.MDB");
        {
            bench::Stopwatch w;
            // Starts from the same file 1 database that the wizard copied out, but keeps its zip
            // and text in folders of its own, apart from the wizard's output.
            rawArchive(file1 + "SO_HJN.MDB", (root / "rawwork").string(), (root / "raw").string(), file2 + "raw.MDB");
            filesRaw.push_back(w.seconds());
        }
        rawRestoredRows = rowsOf(file2 + "raw.MDB");
    }
    fs::remove_all(root);
    // Three comparisons are enough to make all four counts equal. They hold the last round's
    // values, as each round overwrites them; a mismatch returns 1 before any timing is printed.
    if (rows != rawRows || restoredRows != rawRestoredRows || rows != restoredRows) {
        std::fprintf(stderr, "rows differ: copy %lld raw %lld, restore %lld raw %lld\n", rows, rawRows, restoredRows, rawRestoredRows);
        return 1;
    }
    std::printf("%d tables of %d grades (%lld rows), %d rounds alternating, medians (seconds)\n", kTables, kGrades, rows, rounds);
    // The factor divides the two medians and is not a median of per-round ratios: 1.2 s against
    // 0.8 s prints 1.50x.
    std::printf("  base -> file   SO_WizHijunAll %.3f   raw Read+WriteHjnTable %.3f   %.2fx\n", median(wizard), median(raw),
                median(wizard) / median(raw));
    std::printf("  file -> folder -> file   SO_WizHijunFDAll copy+restore %.3f   raw text+zip+unzip+text+writes %.3f   %.2fx\n",
                median(filesWizard), median(filesRaw), median(filesWizard) / median(filesRaw));
    return 0;
}
