// bench_whole_sets: a valuation file of 300 lands, 5,000 cases and 32 MB of drawings backed up by
// the file list's backup window and restored into an empty row, beside the raw work of the same
// files (createLzh + copy of the archive; the piece extracted where it lies, each file flushed, as
// the restore reads it), and the navigator's standard-land list filled for 1,000 lands. Prints
// seconds and ratios, and the bytes each side read and wrote.
//   bench_whole_sets
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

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

// The bytes this process has read and written so far (the file calls', cached or not).
struct Io {
    double readMb = 0, writtenMb = 0;
};
Io io() {
    Io out;
    std::ifstream in("/proc/self/io");
    std::string key;
    double value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") out.readMb = value / 1048576.0;
        else if (key == "wchar:") out.writtenMb = value / 1048576.0;
    }
    return out;
}
Io since(const Io& before) {
    const Io now = io();
    return {now.readMb - before.readMb, now.writtenMb - before.writtenMb};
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
    // The drawings: pictures that do not pack smaller.
    {
        std::mt19937 rnd(3);
        std::string picture(4 << 20, '\0');
        for (int i = 1; i <= 8; ++i) {
            for (auto& c : picture) c = static_cast<char>(rnd());
            std::ofstream(root + "/0003/ZU" + std::to_string(i) + ".BMP", std::ios::binary) << picture;
        }
    }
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

    // Raw restore: the piece extracted where it lies, every file flushed (best of three, alternating
    // with the restore below; the disk settled before each).
    double rawRestore = 1e9, restore = 1e9;
    Io rawIo, ourIo;
    for (int row = 5; row <= 7; ++row) {
        ::sync();
        Io before = io();
        t = std::chrono::steady_clock::now();
        archives::extract((base / "usb/Merovin_Bk.000").string(), (base / ("raw/out" + std::to_string(row))).string());
        rawRestore = std::min(rawRestore, since(t));
        rawIo = since(before);
        ::sync();
        before = io();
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
        ourIo = since(before);
    }

    std::printf("raw createLzh + copy: %.2f s\n", rawBackup);
    std::printf("backup (KAN_BAKREST): %.2f s (%.2fx)\n", backup, backup / rawBackup);
    std::printf("raw extract where the piece lies: %.2f s (read %.0f MB, wrote %.0f MB)\n", rawRestore, rawIo.readMb, rawIo.writtenMb);
    std::printf("restore (KAN_BAKREST): %.2f s (%.2fx; read %.0f MB, wrote %.0f MB)\n", restore, restore / rawRestore, ourIo.readMb,
                ourIo.writtenMb);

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
