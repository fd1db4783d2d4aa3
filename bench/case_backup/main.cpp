// bench_case_backup: the case backup and restore of the general transaction cases beside their raw
// floors, in alternating rounds (medians printed):
//   backup   SO_TXT_COPY of n ticked cases into SO_T01.zip      raw: every table read by one query,
//            written as CP932 text, zipped with the password by archives::createZip
//   list     the restore's listing of that archive (unpack and list)
//   restore  SO_TXT_REST_Zip of every row into an empty file     raw: the rows it wrote (cases and
//            allocation sheets) inserted into empty copies of the databases, one transaction each
//   drawings the drawing step of a backup (dump, LZH set into the  raw: archives::createLzh of the same
//            work folder)                                          images and one copy of the archive
//   bench_case_backup [cases=5000] [rounds=3] [drawing MB=200]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "store/aux_databases.h"
#include "store/file_list.h"
#include "support/bench_support.h"
#include "tables/hjn_text.h"

namespace fs = std::filesystem;

namespace {

// Carries the same name string that is later handed to SO_TXT_COPY::Disp, so it is loaded before
// the first round and unloaded after the last. Its grid has six columns, of which tickAll fills 1
// to 3, and it gets its rows there too.
class ListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    ListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

// Takes a copy, so sorting leaves the caller's rounds in order. Three values give the middle one;
// four give index 2, the upper of the two middle ones, with no averaging. At least one value must
// be present.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Double quotes make the name an SQL identifier. The name goes in unchanged, so callers pass only
// table and column names read from the database's own schema.
std::string quotedName(const std::string& s) { return "\"" + s + "\""; }

// Every row of every table of the database written as Write # text, then zipped.
void rawBackup(const std::string& db, const std::string& work, const std::string& zip) {
    // Collects the text of all tables in memory; conversion to CP932 and the file write happen
    // once, after the last table.
    T_sisan::TextRecordWriter out;
    auto d = dao::Database::open(db);
    for (const std::string& t : d.tableNames()) {
        auto rs = d.openRecordset("SELECT * FROM " + quotedName(t));
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const dao::Variant v = rs[i].value();
                // A null still writes an empty field, so a record keeps one field per column and
                // later fields don't shift.
                if (v.isNull()) out.text("");
                else if (v.isNumber()) out.number(v.toDouble());
                else out.text(v.toText());
            }
            out.endRecord();
        }
    }
    fs::create_directories(work);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the next one collects the folder's files for the zip.
    std::ofstream(work + "/SO_T01.TXT", std::ios::binary) << text::toCp932(out.utf8());
    archives::createZip(zip, archives::filesOf(work, "*.*"), dao::databasePassword());
}

// The same rows inserted into an empty copy of the database, in one transaction.
void rawRestore(const std::string& from, const std::string& emptyDb) {
    // Reads every table into memory first and writes afterwards, so reading and inserting don't
    // interleave. The caller's stopwatch covers both halves.
    auto src = dao::Database::open(from);
    auto dst = dao::Database::open(emptyDb);
    std::vector<std::pair<std::string, std::vector<std::vector<dao::Variant>>>> tables;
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
    // One transaction spans all tables, so the cost of a commit is paid once and not per row.
    dst.beginTrans();
    for (const auto& [t, rows] : tables) {
        // The first row supplies the column count for the placeholders, so a table without rows
        // has to be passed over here.
        if (rows.empty()) continue;
        // Three columns give VALUES (?,?,?). Without a column list the values go in by position,
        // which fits because the target began as a file copy of the source and has the same column
        // order.
        std::string sql = "INSERT INTO " + quotedName(t) + " VALUES (";
        for (std::size_t i = 0; i < rows.front().size(); ++i) sql += i ? ",?" : "?";
        sql += ")";
        for (const auto& row : rows) dst.execute(sql, row);
    }
    dst.commitTrans();
}

}  // namespace

// Sets up a private folder tree, stores one case through the real card, clones it by SQL and adds
// drawings. Each round then runs backup, listing, restore and drawings in that order, as the
// restore reads the archive in dest and the raw restore reads what the restore wrote.
int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int drawingMb = argc > 3 ? std::atoi(argv[3]) : 200;
    // The process id keeps two runs at the same time out of each other's folder, which is deleted
    // whole at the end.
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-backup-" + std::to_string(::getpid()));
    fs::create_directories(base);
    // A reference to the shared folder settings. They are filled before any file list, card or
    // dialog call, since those calls get a file number or nothing at all, not a path.
    auto& f = core::folders();
    f.ValuationRootFolder = (base / "root").string();
    f.ProgramFolder = f.RootFolder = (base / "program").string();
    for (const char* d : {"root/0007", "root/0008", "program", "dest", "raw"}) fs::create_directories(base / d);
    for (const char* file : {"0007", "0008"}) {
        QvGlobal::WriteIni("Calc", "Tochi", (base / "root" / file / "JireiOpt.ini").string(), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", (base / "root" / file / "JireiOpt.ini").string(), "0");
    }
    // File 7 is the source of the backups and file 8 the target of the restores; their folders are
    // root/0007 and root/0008.
    SOU_SOUZO::WriteFileListRow(7, {"ベンチ", "令和", 3});
    SOU_SOUZO::WriteFileListRow(8, {"復元先", "令和", 3});
    backup::RegisterBackupDialogs();
    core::openFile().CurrentFileNumber = 7;
    forms::HeadlessUi ui;
    auto& card = ui.load<SO_T01_1>();

    // One case stored through the card, its rows copied under n keys.
    cases::ClearTransactionCard(1, card, card.supplementForm(), 1);
    for (int i = 2; i <= 58; ++i) card.ImText1[i].setText("文字" + std::to_string(i));
    // Half units give the numbers a fraction to store: 1002.5 for index 2, up to 1043.5 for index
    // 43.
    for (int i = 2; i <= 43; ++i) card.ImNumber1[i].setValue(1000.5 + i);
    // Has to follow the loop above, which would otherwise overwrite it with 文字2.
    card.ImText1[2].setText("港区南青山一丁目");
    card.Option1[0].setValue(true);
    card.recalculate();
    // Stores the case under 取引 and number 1, the key that the copying below selects by.
    cases::SaveTransactionCase(1, "取引", 1);
    const std::string db = (base / "root/0007/SO_T01.MDB").string();
    {
        auto d = dao::Database::open(db);
        d.beginTrans();
        for (const std::string& t : d.tableNames()) {
            // By the key's whole prefix, so each copy reads the one case through the key's index.
            auto rs = d.openRecordset("SELECT * FROM " + quotedName(t) + " WHERE 管理名 = '取引' AND 管理番号 = 1");
            std::vector<std::string> cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols.push_back(rs[i].name());
            if (std::find(cols.begin(), cols.end(), "管理番号") == cols.end()) continue;
            std::string list, select;
            for (const auto& c : cols) {
                // For the columns 管理名, 管理番号, 値 the insert list names all three, while the select
                // list becomes "管理名",?,"値". Only the number is replaced, so each copy equals the
                // stored case except for its key.
                list += (list.empty() ? "" : ",") + quotedName(c);
                select += (select.empty() ? "" : ",") + (c == "管理番号" ? std::string("?") : quotedName(c));
            }
            const std::string sql = "INSERT INTO " + quotedName(t) + " (" + list + ") SELECT " + select + " FROM " + quotedName(t) +
                                    " WHERE 管理名 = '取引' AND 管理番号 = 1";
            // Starts at 2 because number 1 is the stored case itself; the file ends with the
            // numbers 1 to n.
            for (int k = 2; k <= n; ++k) d.execute(sql, {static_cast<double>(k)});
        }
        d.commitTrans();
    }
    // Drawings: two images per case up to the size asked, about half of them compressible.
    const std::string folder = (base / "root/0007").string();
    SOU_SOUZO::CreateDrawingDatabase(folder + "/SO_MAP.MDB");
    // Two images of 512 KB make one megabyte, so 200 MB gives 400 images. The minimum of 2 keeps
    // one full pair even when 0 is asked.
    const int images = std::max(2, drawingMb * 2);  // 512 KB each
    {
        // The fixed seed gives the same image bytes in every run, so compression times can be
        // compared between runs.
        std::mt19937 rnd(7);
        auto d = dao::Database::open(folder + "/SO_MAP.MDB");
        d.beginTrans();
        for (int i = 0; i < images; ++i) {
            std::string bytes(512 * 1024, '\0');
            // Odd images are random bytes, which hardly compress. Even ones are runs of 64 equal
            // bytes counting 0 to 6 and starting again at byte 448, which compress well.
            for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(i % 2 ? rnd() & 0xff : (b / 64) % 7);
            std::ofstream(folder + "/img" + std::to_string(i) + ".bmp", std::ios::binary) << bytes;
            // A row is written once the second image of a pair exists: i = 3 gives case number 2
            // with img2.bmp and img3.bmp.
            if (i % 2 == 1)
                d.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, ?, 0, ?, ?)",
                          {std::string("取引事例(一般の標準地)"), std::string("取引"), static_cast<double>(i / 2 + 1),
                           "img" + std::to_string(i - 1) + ".bmp", "img" + std::to_string(i) + ".bmp"});
        }
        d.commitTrans();
    }

    ListStandIn list;
    list.Load();
    // Rebuilds the grid before each backup, so that every one starts from the same n ticked rows.
    // Row 5 holds 1, 取引 and 5.
    auto tickAll = [&] {
        list.vaSpread1.setMaxRows(n);
        for (int r = 1; r <= n; ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(2, r, "取引");
            list.vaSpread1.SetText(3, r, std::to_string(r));
        }
    };
    std::vector<double> ours, raw, listing, restoreOurs, restoreRaw, drawOurs, drawRaw;
    const std::string zip = (base / "dest/SO_T01.zip").string();
    for (int round = 0; round < rounds; ++round) {
        // Backup (texts only, as the raw side).
        tickAll();
        core::openFile().CurrentFileNumber = 7;
        core::openFile().CurrentSheetName = "SO_T01_0";
        double took = 0;
        // The handler and both message answers are queued before Disp, which runs the dialog. The
        // handler writes its time into took, which is read only after Disp has returned.
        ui.onModal("SO_TXT_COPY", [&](forms::Form& w) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(w);
            d.imText1[0].setText((base / "dest").string());
            d.Check1[0].setValue(0);
            d.Check1[1].setValue(0);
            // Started after the fields are set and read before the closing click, so just the copy
            // button is timed.
            bench::Stopwatch s;
            d.CSCmdBtn1[0].click();
            took = s.seconds();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
        ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
        ours.push_back(took);
        {
            // Clears the last round's work folder, since rawBackup zips every file it finds there.
            fs::remove_all(base / "raw");
            bench::Stopwatch s;
            rawBackup(db, (base / "raw/work").string(), (base / "raw/raw.zip").string());
            raw.push_back(s.seconds());
        }

        // Listing and restore of every row into an empty file.
        fs::remove_all(base / "root/0008");
        // The folder was just deleted, so no rows of an earlier round remain in the target. Its
        // option file went with it and is written again below.
        fs::create_directories(base / "root/0008");
        QvGlobal::WriteIni("Calc", "Tochi", (base / "root/0008/JireiOpt.ini").string(), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", (base / "root/0008/JireiOpt.ini").string(), "0");
        core::openFile().CurrentFileNumber = 8;
        core::openFile().CurrentSheetName = "SO_T01_1";
        double listed = 0, restored = 0;
        ui.onModal("SO_TXT_REST_Zip", [&](forms::Form& w) {
            auto& d = static_cast<backup::SO_TXT_REST_Zip&>(w);
            d.Check1[0].setValue(0);
            d.Check1[1].setValue(0);
            d.ImText1[0].setText(zip);
            bench::Stopwatch s;
            d.Disp_Data();
            listed = s.seconds();
            // This click lies between the two timings: listed is already taken, and the second
            // stopwatch starts after it.
            d.CSCmdBtn1[0].click();
            bench::Stopwatch r;
            d.CSCmdBtn1[3].click();
            restored = r.seconds();
            d.CSCmdBtn1[4].click();
        });
        ui.answerMsgBox("件データを復元しました。", forms::vbOK);
        ::SO_TXT_REST_Zip::Disp(0, 0);
        listing.push_back(listed);
        restoreOurs.push_back(restored);
        {
            // The same rows the restore wrote (the cases and their allocation sheets), inserted into
            // empty copies of the two databases.
            double took = 0;
            for (const char* file : {"SO_T01.MDB", "SO_T01_DENTAKU.MDB"}) {
                const std::string written = (base / "root/0008" / file).string();
                // The allocation sheet database may not have been written; then only the case
                // database counts towards the raw time.
                if (!fs::exists(written)) continue;
                const std::string empty = (base / "raw" / file).string();
                fs::create_directories(base / "raw");
                // Copying the written file and deleting its rows keeps the exact tables and
                // indexes, so both sides insert into the same schema.
                fs::copy_file(written, empty, fs::copy_options::overwrite_existing);
                {
                    auto d = dao::Database::open(empty);
                    // Emptied in one transaction, as the engine lets a whole table go.
                    d.beginTrans();
                    for (const std::string& t : d.tableNames()) d.execute("DELETE FROM " + quotedName(t));
                    d.commitTrans();
                }
                // Starts after the copying and emptying, so neither counts; the times of the two
                // databases are added up.
                bench::Stopwatch s;
                rawRestore(written, empty);
                took += s.seconds();
            }
            restoreRaw.push_back(took);
        }

        // Drawings of every case.
        if (drawingMb > 0) {
            // The restore left file 8 and another sheet name selected, so the grid, file number
            // and sheet name are all set again for the backup.
            tickAll();
            core::openFile().CurrentFileNumber = 7;
            core::openFile().CurrentSheetName = "SO_T01_0";
            double drew = 0;
            ui.onModal("SO_TXT_COPY", [&](forms::Form& w) {
                auto& d = static_cast<backup::SO_TXT_COPY&>(w);
                d.imText1[0].setText((base / "dest").string());
                d.Check1[0].setValue(1);
                d.Check1[1].setValue(0);
                d.CSCmdBtn1[0].click();
                // The dialog's own measure of its drawing step, not of the whole click, and read
                // before the dialog is closed.
                drew = d.drawingSeconds();
                d.CSCmdBtn1[1].click();
            });
            ui.answerMsgBox("に複写しても良いですか", forms::vbOK);
            ui.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
            ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
            drawOurs.push_back(drew);
            {
                fs::remove_all(base / "raw");
                fs::create_directories(base / "raw/out");
                bench::Stopwatch s;
                std::vector<archives::Entry> entries;
                for (int i = 0; i < images; ++i)
                    entries.push_back({folder + "/img" + std::to_string(i) + ".bmp", "img" + std::to_string(i) + ".bmp"});
                archives::createLzh((base / "raw/set.lzh").string(), entries);
                // Timed together with the compression, as the counterpart of the archive the
                // backup sets into its work folder.
                fs::copy_file(base / "raw/set.lzh", base / "raw/out/set.000");
                drawRaw.push_back(s.seconds());
            }
        }
        // Progress goes to stderr, which leaves stdout with the results alone.
        std::fprintf(stderr, "round %d done\n", round + 1);
    }
    std::printf("cases: %d, rounds: %d (medians)\n", n, rounds);
    // The factor is the quotient of the two medians, not a median of the factors per round: 3 s
    // beside 2 s prints 1.50x.
    std::printf("backup:   ours %.3f s, raw %.3f s (%.2fx, target 2x)\n", median(ours), median(raw), median(ours) / median(raw));
    std::printf("list:     %.3f s (target 1 s)\n", median(listing));
    std::printf("restore:  ours %.3f s, raw inserts %.3f s (%.2fx, target 2x)\n", median(restoreOurs), median(restoreRaw),
                median(restoreOurs) / median(restoreRaw));
    // The same condition as in the rounds; without drawings both lists are empty and have no
    // median.
    if (drawingMb > 0)
        std::printf("drawings: %d MB, ours %.3f s, raw createLzh + copy %.3f s (%.2fx, target 1.5x)\n", drawingMb, median(drawOurs),
                    median(drawRaw), median(drawOurs) / median(drawRaw));
    list.Unload();
    cases::releaseStoreCards();
    fs::remove_all(base);
    return 0;
}
