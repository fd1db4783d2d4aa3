// bench_whole_sets: a valuation file of 300 lands and 5,000 cases backed up by the file list's
// backup window and restored into an empty row, beside the raw work of the same files (createLzh +
// copy of the archive; copy of the piece + extract), and the navigator's standard-land list filled
// for 1,000 lands. Prints seconds and ratios.
//   bench_whole_sets
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/backup/KAN_BAKREST.h"
#include "app/navigator/SO_WizFile.h"
#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "store/layouts.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void lands(const std::string& folder, int count) {
    auto reg = store::createDatabase(folder + "/SO_02.MDB", store::registryDatabase());
    reg.beginTrans();
    for (int i = 1; i <= count; ++i) {
        const std::string no = "世田谷-" + std::to_string(i);
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, 1)",
                    {static_cast<double>(i), no, static_cast<double>(1 + i % 6)});
        for (int v : {1, 2, 3, 4, 5, 9, 10})
            reg.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {no, static_cast<double>(v), std::string("桜新町二丁目")});
        for (int v = 1; v <= 4; ++v) reg.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, 12.5)", {no, static_cast<double>(v)});
    }
    reg.commitTrans();
}

void cases(const std::string& path, int count) {
    auto db = dao::Database::create(path);
    db.execute("CREATE TABLE 実数テーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 REAL)");
    db.beginTrans();
    for (int c = 1; c <= count; ++c)
        for (int v = 1; v <= 60; ++v)
            db.execute("INSERT INTO 実数テーブル VALUES ('東京', ?, 'SO_T01_1', ?, ?)",
                       {static_cast<double>(c), static_cast<double>(v), c * 1.5 + v});
    db.commitTrans();
}

}  // namespace

int main() {
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-sets-" + std::to_string(::getpid()));
    const std::string root = (base / "SOUZO").string();
    fs::create_directories(root + "/0003");
    fs::create_directories(base / "usb");
    fs::create_directories(base / "raw");
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);  // the trash of the run stays inside it
    auto& f = core::folders();
    f.ProgramFolder = base.string();
    f.ValuationRootFolder = root;
    core::openFile().CurrentFileNumber = 3;
    lands(root + "/0003", 300);
    for (const char* sheet : {"SO_03.MDB", "SO_11.MDB", "SO_05.MDB"}) {
        auto db = store::createDatabase(root + "/0003/" + sheet, store::pageDatabase(store::PageVariant::A));
        db.beginTrans();
        for (int i = 1; i <= 300; ++i)
            for (int v = 1; v <= 60; ++v)
                db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, 1)", {"世田谷-" + std::to_string(i), static_cast<double>(v)});
        db.commitTrans();
    }
    cases(root + "/0003/SO_T01.MDB", 5000);
    // Files of a valuation folder carry the database password, as the list's first pass leaves them.
    KELMAR::ProtectFolderDatabases(root + "/0003");
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(root + "/0003")) bytes += e.file_size();
    std::printf("file: 300 lands, 5000 cases, %.1f MB\n", bytes / 1048576.0);

    forms::HeadlessUi ui;
    // Raw backup: the archive of the same files and its copy to the target.
    auto t = std::chrono::steady_clock::now();
    archives::createLzh((base / "raw/raw.lzh").string(), archives::filesOf(root + "/0003", "*.*"));
    fs::copy_file(base / "raw/raw.lzh", base / "raw/raw.000");
    const double rawBackup = since(t);

    t = std::chrono::steady_clock::now();
    {
        KAN_BAKREST w;
        w.setFileList(3, nullptr);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[0].setText((base / "usb").string());
            ui.answerMsgBox("バックアップしました。", forms::vbOK);
            w.Command1[0].click();
        });
        w.Disp("バックアップ", "SO_FILE");
    }
    const double backup = since(t);

    // Raw restore: the piece copied and extracted (best of three, as the restore below).
    double rawRestore = 1e9, restore = 1e9;
    for (int i = 0; i < 3; ++i) {
        const std::string copy = (base / ("raw/copy" + std::to_string(i) + ".lzh")).string();
        t = std::chrono::steady_clock::now();
        fs::copy_file(base / "raw/raw.000", copy);
        archives::extract(copy, (base / ("raw/out" + std::to_string(i))).string());
        rawRestore = std::min(rawRestore, since(t));
    }
    for (int row = 5; row <= 7; ++row) {
        t = std::chrono::steady_clock::now();
        KAN_BAKREST w;
        w.setFileList(row, nullptr);
        ui.onModal("KAN_BAKREST", [&](forms::Form&) {
            w.ImTxtDrive[1].setText((base / "usb").string());
            ui.answerMsgBox("1枚目のディスクをセットして", forms::vbOK);
            ui.answerMsgBox("復元しました！", forms::vbOK);
            w.Command1[2].click();
        });
        w.Disp("復 元", "SO_FILE");
        restore = std::min(restore, since(t));
    }

    std::printf("raw createLzh + copy: %.2f s\n", rawBackup);
    std::printf("backup (KAN_BAKREST): %.2f s (%.2fx)\n", backup, backup / rawBackup);
    std::printf("raw copy + extract: %.2f s\n", rawRestore);
    std::printf("restore (KAN_BAKREST): %.2f s (%.2fx)\n", restore, restore / rawRestore);

    // The standard-land list of 1,000 lands.
    fs::remove(root + "/0003/SO_02.MDB");
    lands(root + "/0003", 1000);
    auto& nav = SO_WizFile::open();
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        t = std::chrono::steady_clock::now();
        nav.LOAD_LIST("");
        best = std::min(best, since(t));
    }
    std::printf("STEP 5 list of %d lands: %.3f s (best of 5)\n", nav.vaSpread1.MaxRows(), best);
    nav.Unload();
    fs::remove_all(base);
    return 0;
}
