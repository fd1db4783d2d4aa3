// bench_exchange_cards: the exchange wizard copying every older-layout transaction case of a year
// folder into the general cases of a valuation file (work copy, list, conversion, one save per case)
// beside the raw floor: the year's KO_T01.MDB read once through dao::JetFile and the same rows
// inserted raw into a store database in one transaction. Prints seconds for each and the ratio.
//   python3 tests/data/jet/make_jet.py --older-big /tmp/older 1000
//   bench_exchange_cards /tmp/older [--no-flush]   (--no-flush: the valuation folder as a scratch
//   folder, commits without disk flushes, to tell the flushes' share)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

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

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_exchange_cards <older install folder>\n");
        return 2;
    }
    const fs::path install = fs::absolute(argv[1]);
    const std::string year = (install / "KOUJI" / "2020" / "KO_T01.MDB").string();
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-exchange-" + std::to_string(::getpid()));
    fs::create_directories(base);

    // Raw floor: the rows read once, inserted raw in one transaction.
    auto t = std::chrono::steady_clock::now();
    long long rows = 0;
    {
        dao::JetFile jet = dao::JetFile::open(year);
        dao::Database db = dao::Database::create((base / "raw.db").string());
        db.beginTrans();
        for (const char* name : {"取引宅地１", "取引宅地２", "取引宅地補正"}) {
            dao::TableInfo info = jet.table(name);
            dao::TableDef def{info.name, info.fields, {}};
            for (auto& f : def.fields) {
                f.required = false;
                if (f.type == dao::DataType::Text) f.size = 255;
            }
            db.createTable(def);
            std::string sql = "INSERT INTO " + quoted(name) + " VALUES (";
            for (std::size_t i = 0; i < def.fields.size(); ++i) sql += i ? ",?" : "?";
            sql += ")";
            dao::Recordset rs = jet.openTable(name);
            std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
            for (; !rs.Eof(); rs.MoveNext(), ++rows) {
                for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
                db.execute(sql, row);
            }
        }
        db.commitTrans();
    }
    const double raw = since(t);

    // The wizard: source 2 on year 2020, every listed case marked, Start.
    auto& f = core::folders();
    f.ValuationRootFolder = (base / "root").string();
    f.ProgramFolder = f.RootFolder = (base / "program").string();
    for (const char* d : {"root/0007", "program"}) fs::create_directories(base / d);
    if (argc > 2 && std::string(argv[2]) == "--no-flush") dao::addScratchFolder((base / "root").string());
    core::openFile().CurrentFileNumber = 7;
    QvGlobal::WriteIni("Calc", "Tochi", (base / "root/0007/JireiOpt.ini").string(), "0");
    QvGlobal::WriteIni("Calc", "Tatemono", (base / "root/0007/JireiOpt.ini").string(), "0");
    SOU_SOUZO::WriteFileListRow(7, {"ベンチ", "令和", 3});
    KELMAR::WriteKelmarIni("Path", "KanteiFolder", install.string());
    forms::HeadlessUi ui;
    ui.load<SO_T01_1>();
    exchange::cards::KAN_WizCRD w;
    w.Prepare("SO_T01_1", "取引事例(一般の標準地)", 0, 1);
    w.Show(false);
    t = std::chrono::steady_clock::now();
    w.SSOption1[2].click();
    w.Combo1.choose(1);
    w.CmdNext.click();
    const double listed = since(t);
    const int count = w.vaSpread1.MaxRows();
    w.CmdNext.click();
    ui.answerMsgBox("件データを読込しました。", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    const double wizard = since(t);
    w.Unload();
    cases::releaseStoreCards();

    std::printf("source rows: %lld; listed cases: %d; copied: %d\n", rows, count, w.processedCount());
    std::printf("raw read + inserts: %.2f s\n", raw);
    std::printf("wizard (work copy, list %.2f s, convert, save): %.2f s (%.2fx)\n", listed, wizard, wizard / raw);
    fs::remove_all(base);
    return 0;
}
