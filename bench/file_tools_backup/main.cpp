// bench_file_tools_backup: the file tools of the valuation-file list and the survey backups beside
// their raw floors, in alternating rounds (medians printed):
//   survey backup   SO_H_TXTCOPY of n residential lands          raw: the registry's and the sheets'
//                   rows read by one query per table, written as CP932 text and zipped
//   survey restore  SO_H_TXTREST_Zip of every land into an        raw: the rows it wrote inserted into
//                   empty file                                     empty copies, one transaction each
//                                                                  (first in every other round)
//   merge           SO_import of m lands with SO_H1, SO_02 and    raw: the same rows copied table to
//                   SO_03 .. SO_16 into an empty row               table (one query and one prepared
//                                                                  insert a table), one transaction
//                                                                  per database (first in every other
//                                                                  round); the inserts alone beside
//   row copy        SOU_COPY of a folder of g MB (each file         raw: a plain recursive copy and
//                   copied by the system, flushed and read back     one sync
//                   from the disk against its source)
//   bench_file_tools_backup [lands=500] [merged=300] [MB=1024] [rounds=4]
// An even number of rounds lets each side go first equally often.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_import.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/survey_backup.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "sheets/survey/survey_sheets.h"
#include "store/page_databases.h"
#include "support/bench_support.h"
#include "tables/hjn_text.h"

namespace fs = std::filesystem;

namespace {

class ListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    ListStandIn() : Form("SO_TAKU", "標準宅地一覧表") { vaSpread1.setMaxCols(4); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string quotedName(const std::string& s) { return "\"" + s + "\""; }
std::string landOf(int i) { return "住-" + std::to_string(i); }
std::string rowFolder(const fs::path& root, int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return (root / buf).string();
}

// Every row of every value table of the databases, as text, then zipped.
void rawBackup(const std::vector<std::string>& dbs, const std::string& work) {
    T_sisan::TextRecordWriter out;
    for (const std::string& path : dbs) {
        auto d = dao::Database::open(path);
        for (const std::string& t : d.tableNames()) {
            auto rs = d.openRecordset("SELECT * FROM " + quotedName(t));
            for (; !rs.Eof(); rs.MoveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const dao::Variant v = rs[i].value();
                    if (v.isNumber()) out.number(v.toDouble());
                    else out.text(v.isNull() ? std::string() : v.toText());
                }
                out.endRecord();
            }
        }
    }
    fs::create_directories(work);
    std::ofstream(work + "/raw.TXT", std::ios::binary) << text::toCp932(out.utf8());
    archives::createZip(work + "/../raw.zip", archives::filesOf(work, "*.*"), dao::databasePassword());
}

// The rows of `from` copied table to table into an emptied copy of it, in one transaction: each
// table read whole by one query, its rows handed to one prepared insert as they come; seconds.
double rawTableCopy(const std::string& from, const std::string& emptyCopy) {
    fs::copy_file(from, emptyCopy, fs::copy_options::overwrite_existing);
    {
        auto d = dao::Database::open(emptyCopy);
        // Emptied in one transaction, as the engine lets a whole table go.
        d.beginTrans();
        for (const std::string& t : d.tableNames()) d.execute("DELETE FROM " + quotedName(t));
        d.commitTrans();
    }
    bench::Stopwatch w;
    auto src = dao::Database::open(from);
    auto dst = dao::Database::open(emptyCopy);
    dst.beginTrans();
    for (const std::string& t : src.tableNames()) {
        const int fields = static_cast<int>(src.table(t).fields.size());
        std::string sql = "INSERT INTO " + quotedName(t) + " VALUES (";
        for (int i = 0; i < fields; ++i) sql += i ? ",?" : "?";
        sql += ")";
        dao::Statement rows = src.prepare("SELECT * FROM " + quotedName(t));
        dao::Statement insert = dst.prepare(sql);
        insert.runForEach(rows);
    }
    dst.commitTrans();
    return w.seconds();
}

// The rows of `from` inserted into an emptied copy of it, in one transaction, read before the time
// starts; seconds.
double rawInserts(const std::string& from, const std::string& emptyCopy) {
    fs::copy_file(from, emptyCopy, fs::copy_options::overwrite_existing);
    std::vector<std::pair<std::string, std::vector<std::vector<dao::Variant>>>> tables;
    {
        auto d = dao::Database::open(emptyCopy);
        // Emptied in one transaction, as the engine lets a whole table go.
        d.beginTrans();
        for (const std::string& t : d.tableNames()) d.execute("DELETE FROM " + quotedName(t));
        d.commitTrans();
    }
    {
        auto src = dao::Database::open(from);
        for (const std::string& t : src.tableNames()) {
            auto rs = src.openRecordset("SELECT * FROM " + quotedName(t));
            std::vector<std::vector<dao::Variant>> rows;
            for (; !rs.Eof(); rs.MoveNext()) {
                std::vector<dao::Variant> row;
                for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs[i].value());
                rows.push_back(std::move(row));
            }
            tables.emplace_back(t, std::move(rows));
        }
    }
    bench::Stopwatch w;
    auto dst = dao::Database::open(emptyCopy);
    dst.beginTrans();
    for (const auto& [t, rows] : tables) {
        if (rows.empty()) continue;
        std::string sql = "INSERT INTO " + quotedName(t) + " VALUES (";
        for (std::size_t i = 0; i < rows.front().size(); ++i) sql += i ? ",?" : "?";
        sql += ")";
        for (const auto& row : rows) dst.execute(sql, row);
    }
    dst.commitTrans();
    return w.seconds();
}

}  // namespace

int main(int argc, char** argv) {
    const int lands = argc > 1 ? std::atoi(argv[1]) : 500;
    const int merged = argc > 2 ? std::atoi(argv[2]) : 300;
    const int megabytes = argc > 3 ? std::atoi(argv[3]) : 1024;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 4;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-filetools-" + std::to_string(::getpid()));
    const fs::path root = base / "root";
    fs::create_directories(root / "0001");
    fs::create_directories(base / "program");
    fs::create_directories(base / "dest");
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = f.RootFolder = (base / "program").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = rowFolder(root, 1);
    SOU_SOUZO::WriteFileListRow(1, {"ベンチ", "令和", 6});
    backup::RegisterBackupDialogs();
    survey::RegisterSurveySheets();
    forms::HeadlessUi ui;

    // File 1: the lands with their registry rows, a full residential sheet and the pages 3 .. 16.
    {
        auto reg = SOU_SOUZO::CreateSO02Database(rowFolder(root, 1) + "/SO_02.MDB");
        reg.beginTrans();
        for (int i = 1; i <= lands; ++i) {
            const std::string land = landOf(i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(i), land});
            for (int k = 1; k <= 13; ++k)
                reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, k, 100.0 + k});
            for (int k = 1; k <= 10; ++k)
                reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, k, "登録" + std::to_string(k)});
        }
        reg.commitTrans();
        std::vector<std::string> pages = {"SO_H1"};
        for (int p = 3; p <= 16; ++p) {
            char name[8];
            std::snprintf(name, sizeof name, "SO_%02d", p);
            pages.push_back(name);
        }
        for (const std::string& page : pages) {
            auto db = SOU_SOUZO::CreatePageDatabase(page, rowFolder(root, 1) + "/" + page + ".MDB");
            db.beginTrans();
            for (int i = 1; i <= lands; ++i) {
                const std::string land = landOf(i);
                db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
                for (int k = 0; k <= 30; ++k)
                    db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, k, k * 1.5});
                for (int k = 1; k <= 11; k += 2)
                    db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 2, ?, 1)", {land, k});
                for (int k = 4; k <= 47; ++k)
                    db.execute(std::string("INSERT INTO ") + (k == 4 || k == 35 || k == 39 ? "メモテーブル" : "文字テーブル") +
                                   " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                               {land, k, "項目" + std::to_string(k)});
            }
            db.commitTrans();
        }
    }

    ListStandIn list;
    list.Load();
    std::vector<double> sbOurs, sbRaw, srOurs, srRaw, mOurs, mRaw, mInserts, cOurs, cRaw;
    for (int round = 0; round < rounds; ++round) {
        // Survey backup.
        list.vaSpread1.setMaxRows(lands);
        for (int r = 1; r <= lands; ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(3, r, landOf(r));
        }
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = rowFolder(root, 1);
        core::openFile().ListLandKind = 1;
        double took = 0;
        ui.onModal("SO_H_TXTCOPY", [&](forms::Form& w) {
            auto& d = static_cast<backup::SO_H_TXTCOPY&>(w);
            d.ImText1[0].setText((base / "dest").string());
            bench::Stopwatch s;
            d.CSCmdBtn1[0].click();
            took = s.seconds();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        {
            auto dialog = forms::createForm("SO_H_TXTCOPY");
            dialog->Load();
            dialog->Show(true);
            if (dialog->isLoaded()) dialog->Unload();
        }
        sbOurs.push_back(took);
        {
            fs::remove_all(base / "raw");
            bench::Stopwatch s;
            rawBackup({rowFolder(root, 1) + "/SO_02.MDB", rowFolder(root, 1) + "/SO_H1.MDB"}, (base / "raw/work").string());
            sbRaw.push_back(s.seconds());
        }

        // Survey restore into an empty file 2, and its raw floor: the rows the restore wrote inserted
        // into empty copies. From the second round on the floor runs first in every other round, on the
        // previous round's restore (the same rows), so each side goes first equally often; each side
        // starts on a settled disk (the backup's files just written are flushed before it, untimed).
        auto rawRestore = [&] {
            fs::create_directories(base / "raw");
            ::sync();
            double raw = 0;
            for (const char* file : {"SO_02.MDB", "SO_H1.MDB"})
                raw += rawInserts(rowFolder(root, 2) + "/" + file, (base / "raw" / file).string());
            srRaw.push_back(raw);
        };
        const bool rawRestoreFirst = round % 2 == 1;
        if (rawRestoreFirst) rawRestore();
        fs::remove_all(rowFolder(root, 2));
        fs::create_directories(rowFolder(root, 2));
        ::sync();
        core::openFile().CurrentFileNumber = 2;
        core::openFile().CurrentFileFolder = rowFolder(root, 2);
        ui.onModal("SO_H_TXTREST_Zip", [&](forms::Form& w) {
            auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(w);
            d.ImText1[0].setText((base / "dest/SO_H1.zip").string());
            d.Disp_Data();
            d.CSCmdBtn1[0].click();
            bench::Stopwatch s;
            d.CSCmdBtn1[3].click();
            took = s.seconds();
            d.CSCmdBtn1[4].click();
        });
        ui.answerMsgBox("件データを復元しました。", forms::vbOK);
        {
            auto dialog = forms::createForm("SO_H_TXTREST_Zip");
            dialog->Load();
            dialog->Show(true);
            if (dialog->isLoaded()) dialog->Unload();
        }
        srOurs.push_back(took);
        if (!rawRestoreFirst) rawRestore();

        // Merge of the first `merged` lands into an empty row 3, and its raw floor: the same rows copied
        // table to table into empty copies, a transaction per database. The floor copies the rows of the
        // row the merge wrote; from the second round on it runs first in every other round, on the
        // previous round's merge (the same rows), so each side goes first equally often.
        // Each side starts on a settled disk, with no write-back of the step before it (the 1 GB row
        // copy of the round before, the other side's files) left to flush inside its time.
        auto rawMerge = [&] {
            fs::remove_all(base / "rawmerge");
            fs::create_directories(base / "rawmerge");
            ::sync();
            double raw = 0, inserts = 0;
            for (const auto& e : fs::directory_iterator(rowFolder(root, 3))) {
                if (e.path().extension() != ".MDB") continue;
                raw += rawTableCopy(e.path().string(), (base / "rawmerge" / e.path().filename()).string());
                inserts += rawInserts(e.path().string(), (base / "rawmerge" / e.path().filename()).string());
            }
            mRaw.push_back(raw);
            mInserts.push_back(inserts);
        };
        const bool rawFirst = round % 2 == 1;
        if (rawFirst) rawMerge();
        fs::remove_all(rowFolder(root, 3));
        ::sync();
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = rowFolder(root, 1);
        ui.onModal("SO_import", [&](forms::Form& w) {
            auto& d = static_cast<SO_import&>(w);
            d.ImNumber1[1].setValue(3);
            d.CSCmdBtn1[9].click();
            for (int r = 1; r <= merged && r <= d.vaSpread1.MaxRows(); ++r) d.vaSpread1.SetText(1, r, "1");
            ui.answerMsgBox("行目に結合しました。", forms::vbOK);
            bench::Stopwatch s;
            d.CSCmdBtn1[2].click();
            took = s.seconds();
            d.CSCmdBtn1[3].click();
        });
        {
            SO_import dialog;
            dialog.Disp(1);
        }
        mOurs.push_back(took);
        if (!rawFirst) rawMerge();

        // Row copy of a folder of large files.
        if (megabytes > 0) {
            const std::string big = rowFolder(root, 5);
            if (!fs::exists(big)) {
                fs::create_directories(big);
                std::mt19937 rnd(5);
                const int files = std::max(1, megabytes / 64);
                std::string block(64 << 20, '\0');
                for (auto& c : block) c = static_cast<char>(rnd());
                for (int i = 0; i < files; ++i) std::ofstream(big + "/F" + std::to_string(i) + ".MDB", std::ios::binary) << block;
            }
            fs::remove_all(rowFolder(root, 6));
            SOU_COPY d;
            d.Load();
            ui.answerMsgBox("行目にデーターを複写しても良いですか？", forms::vbOK);
            bench::Stopwatch s;
            d.DATA_COPY(5, 6);
            cOurs.push_back(s.seconds());
            d.Unload();
            fs::remove_all(base / "rawcopy");
            bench::Stopwatch r;
            fs::copy(big, base / "rawcopy", fs::copy_options::recursive);
            ::sync();
            cRaw.push_back(r.seconds());
            fs::remove_all(base / "rawcopy");
        }
        std::fprintf(stderr, "round %d done\n", round + 1);
    }
    std::printf("lands: %d, merged: %d, rounds: %d (medians)\n", lands, merged, rounds);
    std::printf("survey backup:  ours %.3f s, raw %.3f s (%.2fx, target 2x)\n", median(sbOurs), median(sbRaw), median(sbOurs) / median(sbRaw));
    std::printf("survey restore: ours %.3f s, raw %.3f s (%.2fx, target 2x)\n", median(srOurs), median(srRaw), median(srOurs) / median(srRaw));
    std::printf("merge:          ours %.3f s, raw %.3f s (%.2fx, target 2x)\n", median(mOurs), median(mRaw), median(mOurs) / median(mRaw));
    std::printf("                (the same rows' inserts alone, read before the time starts: %.3f s, %.2fx)\n",
                median(mInserts), median(mOurs) / median(mInserts));
    if (megabytes > 0)
        std::printf("row copy %d MB: ours %.3f s, raw %.3f s (%.2fx, target 1.3x)\n", megabytes, median(cOurs), median(cRaw),
                    median(cOurs) / median(cRaw));
    list.Unload();
    fs::remove_all(base);
    return 0;
}
