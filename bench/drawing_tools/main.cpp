// bench_drawing_tools: the case-drawing window's batch tools beside raw yardsticks in the same run,
// ours and raw alternating round by round, medians printed:
//   - BMP to JPEG of N ticked drawings of 2400 x 1800 (default 200) against a QImage read-write loop;
//   - the size reduction of the same drawings (JPEG at quality 70 in place) against the same loop;
//   - the drawing backup of M images (default 2,000 of 100 KB, about 200 MB) against raw lh5 packing
//     of the same files plus copying the archive, and its restore against raw extraction plus copies.
// Usage: bench_drawing_tools [drawings [images [rounds]]]
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "cases/case_layouts.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "maps/ui/KAN_MAP_rest.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/imaging/image.h"
#include "store/aux_databases.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace {

// Written as the first key of every register row and also set as the window's kind, so both uses
// must carry the identical text.
const char* kKind = "取引事例(一般の標準地)";

// The side that runs first in a round would otherwise restore while the backups' few hundred MB are
// still being written back, so every timed backup or restore side starts from a settled disk.
void settleDisk() { ::sync(); }

// Gives 0 for an empty vector, as when the round count is 0. An even count takes the upper of the
// two middle values: 4 rounds give index 2.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Cases 1..n of one name, each with one drawing named by `drawing`.
void makeCases(const std::string& work, int n, const std::function<std::string(int)>& drawing) {
    // Old databases are deleted first so that each call starts from new ones; removing a file that
    // does not exist is not an error. No window may still be using them at this point.
    fs::remove(work + "/SO_T01.MDB");
    fs::remove(work + "/SO_MAP.MDB");
    store::createDatabase(work + "/SO_T01.MDB", cases::transactionDatabase(1));
    SOU_SOUZO::CreateDrawingDatabase(work + "/SO_MAP.MDB");
    auto db = dao::Database::open(work + "/SO_T01.MDB");
    auto map = dao::Database::open(work + "/SO_MAP.MDB");
    // Each file has its own transaction, and both handles close on return, before a window reads
    // the rows.
    db.beginTrans();
    map.beginTrans();
    for (int i = 1; i <= n; ++i) {
        // All cases share the name 'B' and differ only in the number, which also links a case to
        // its register row.
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('B', ?, '事例', 3)", {double(i)});
        map.execute("INSERT INTO 図形１ VALUES (?, 'B', ?, 0, ?, '')", {kKind, double(i), drawing(i)});
    }
    db.commitTrans();
    map.commitTrans();
}

// Rows count from 1. The row count is taken at the time of the call, so the list has to be filled
// first.
void tickAll(maps::ui::KAN_MAP& w) {
    for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(1, r, "1");
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments go by position, so setting the rounds means giving the two counts before it: "50
    // 500 5" runs 50 drawings, 500 images and 5 rounds.
    const int drawings = argc > 1 ? std::atoi(argv[1]) : 200;
    const int images = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-drawtools-" + std::to_string(::getpid()));
    fs::create_directories(base / "0001");
    fs::create_directories(base / "program");
    fs::create_directories(base / "raw");
    // On the desktop the trash lives under XDG_DATA_HOME. Pointing it into the bench folder keeps
    // trashed files out of the user's own trash and lets the final cleanup remove them.
    setenv("XDG_DATA_HOME", (base / "trash").c_str(), 1);
    core::folders().ValuationRootFolder = base.string();
    core::folders().ProgramFolder = (base / "program").string();
    // File number 1 goes with the folder "0001" created above.
    core::openFile().CurrentFileNumber = 1;
    const std::string work = (base / "0001").string();
    const std::string raw = (base / "raw").string();
    forms::HeadlessUi ui;

    // --- conversions ---
    {
        QImage picture(2400, 1800, QImage::Format_RGB888);
        // Each channel wraps at 256, which gives the encoder changing content instead of a flat
        // area. Pixel (40, 100) becomes red 24 (280 - 256), green 44 (300 - 256) and blue 188 (700
        // - 512).
        for (int y = 0; y < 1800; ++y)
            for (int x = 0; x < 2400; ++x) picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, ((x + y) * 5) & 255));
        auto bmp = [&](int i) { return "d" + std::to_string(i) + ".bmp"; };
        std::vector<double> oursConv, rawConv, oursSize, rawSize, oursConvCpu, rawConvCpu;
        for (int round = 0; round < rounds; ++round) {
            // The sources are written anew in every round because converting uses them up. Each
            // side gets its own copy, and the writing stays outside both timings.
            for (int i = 1; i <= drawings; ++i) {
                picture.save(QString::fromStdString(work + "/" + bmp(i)), "BMP");
                picture.save(QString::fromStdString(raw + "/" + bmp(i)), "BMP");
            }
            makeCases(work, drawings, bmp);
            auto& w = ui.load<maps::ui::KAN_MAP>();
            w.Disp(nullptr, "", 0);
            w.Combo1.setText(kKind);
            w.Command1_Click(0);
            tickAll(w);
            // Even rounds start with the window and odd rounds with the raw loop, so that a warm
            // cache does not always favour the same side.
            const bool oursFirst = round % 2 == 0;
            auto runOurs = [&] {
                // Answers are queued before the command, since the boxes come up while ToolCommand
                // is still running. Each is matched by a piece of its message.
                ui.answerMsgBox("へ変換します。", forms::vbYes);
                ui.answerMsgBox("件変換しました。", forms::vbOK);
                bench::Stopwatch sw;
                w.ToolCommand("ID_BMPをJPGへ");
                oursConv.push_back(sw.seconds());
                // Processor time is kept beside elapsed time because work spread over several
                // threads can shorten the second without lowering the first.
                oursConvCpu.push_back(sw.cpuSeconds());
            };
            auto runRaw = [&] {
                bench::Stopwatch sw;
                for (int i = 1; i <= drawings; ++i) {
                    QImage in(QString::fromStdString(raw + "/" + bmp(i)));
                    in.save(QString::fromStdString(raw + "/d" + std::to_string(i) + ".jpg"), "JPG", 100);
                    // Deleting the source is part of the timed work, and it leaves the raw folder
                    // with just the JPEGs that the size reduction reads next.
                    fs::remove(raw + "/" + bmp(i));
                }
                rawConv.push_back(sw.seconds());
                rawConvCpu.push_back(sw.cpuSeconds());
            };
            if (oursFirst) { runOurs(); runRaw(); } else { runRaw(); runOurs(); }
            // Size reduction of the JPEGs just made, at quality 70.
            KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", "70");
            // Ticked again so that the reduction starts with every drawing selected, whatever the
            // conversion did to the ticks.
            tickAll(w);
            auto sizeOurs = [&] {
                ui.answerMsgBox("％のクオリティーにて", forms::vbYes);
                ui.answerMsgBox("縮小処理が完了しました。", forms::vbOK);
                bench::Stopwatch sw;
                w.ToolCommand("ID_図面ﾌｧｲﾙｻｲｽﾞ縮小");
                oursSize.push_back(sw.seconds());
            };
            auto sizeRaw = [&] {
                bench::Stopwatch sw;
                for (int i = 1; i <= drawings; ++i) {
                    const QString p = QString::fromStdString(raw + "/d" + std::to_string(i) + ".jpg");
                    QImage in(p);
                    // The quality must equal the 70 written to the settings for the window. Saving
                    // onto the same path works because the picture was fully decoded into memory
                    // when it was loaded.
                    in.save(p, "JPG", 70);
                }
                rawSize.push_back(sw.seconds());
            };
            if (oursFirst) { sizeOurs(); sizeRaw(); } else { sizeRaw(); sizeOurs(); }
            // The window goes before its files do; the next round deletes and rebuilds both
            // databases.
            w.Unload();
            // Only pictures are removed here, as makeCases replaces the databases itself. The raw
            // folder is emptied completely.
            for (const auto& e : fs::directory_iterator(work))
                if (e.path().extension() == ".jpg" || e.path().extension() == ".bmp") fs::remove(e.path());
            for (const auto& e : fs::directory_iterator(raw)) fs::remove_all(e.path());
        }
        const double oc = median(oursConv), rc = median(rawConv), os = median(oursSize), rs = median(rawSize);
        std::printf("BMP to JPEG, %d drawings 2400x1800: ours %.2f s  raw QImage loop %.2f s  ratio %.2f (median of %d); "
                    "processor %.2f vs %.2f s  ratio %.2f\n",
                    drawings, oc, rc, oc / rc, rounds, median(oursConvCpu), median(rawConvCpu), median(oursConvCpu) / median(rawConvCpu));
        std::printf("size reduction at 70, %d drawings: ours %.2f s  raw QImage loop %.2f s  ratio %.2f\n", drawings, os, rs, os / rs);
    }

    // --- backup and restore ---
    {
        // The fixed seed gives the same bytes in every run. Random bytes barely compress, so the
        // archive comes out about as large as the images and the copying cost stays realistic in
        // size.
        std::mt19937 gen(11);
        std::string bytes(100 * 1024, '\0');
        auto image = [](int i) { return "img" + std::to_string(i) + ".jpg"; };
        for (int i = 1; i <= images; ++i) {
            // The one buffer is refilled for every image, so no two files share their content.
            for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
            std::FILE* f = std::fopen((work + "/" + image(i)).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        makeCases(work, images, image);
        // An ordinary folder takes the place of the backup drive. The backup learns of it through
        // the setting and the restore through its path field.
        const std::string drive = (base / "drive").string();
        fs::create_directories(drive);
        KELMAR::WriteKelmarIni("FD", "Path", drive);
        std::vector<double> oursBackup, rawBackup, oursRestore, rawRestore;
        for (int round = 0; round < rounds; ++round) {
            const bool oursFirst = round % 2 == 0;
            // Loading, listing and ticking happen before the stopwatch starts, so only the backup
            // command is measured.
            auto backupOurs = [&] {
                auto& w = ui.load<maps::ui::KAN_MAP>();
                w.Disp(nullptr, "", 0);
                w.Combo1.setText(kKind);
                w.Command1_Click(0);
                tickAll(w);
                // The handler has to be registered before the command, because the copy dialog
                // opens inside ToolCommand. It queues its answers first and then presses the
                // button that raises the questions.
                ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
                    ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
                    // The question about clearing is answered No: backupRaw keeps raw.000 in the
                    // same folder, and restoreRaw still needs it.
                    ui.answerMsgBox("以下の中身を消去して", forms::vbNo);
                    ui.answerMsgBox("件のデータを複写しました。", forms::vbOK);
                    static_cast<maps::ui::KAN_MAP_copy&>(f).CSCmdBtn1[0].click();
                });
                settleDisk();
                bench::Stopwatch sw;
                w.ToolCommand("ID_FD複写");
                oursBackup.push_back(sw.seconds());
                w.Unload();
            };
            auto backupRaw = [&] {
                settleDisk();
                bench::Stopwatch sw;
                std::vector<archives::Entry> entries = archives::filesOf(work, "*.jpg");
                archives::createLzh(raw + "/raw.lzh", entries);
                // From the second round on the target already exists, and without
                // overwrite_existing copy_file would throw.
                fs::copy_file(raw + "/raw.lzh", drive + "/raw.000", fs::copy_options::overwrite_existing);
                rawBackup.push_back(sw.seconds());
            };
            if (oursFirst) { backupOurs(); backupRaw(); } else { backupRaw(); backupOurs(); }

            // Restoring goes into a second, empty valuation file, which leaves the images and
            // databases of file 1 untouched for the next backup.
            core::openFile().CurrentFileNumber = 2;
            fs::create_directories(base / "0002");
            auto restoreOurs = [&] {
                auto& r = ui.load<maps::ui::KAN_MAP_rest>();
                r.FD_Path.setText(drive);
                r.Combo1.setText(kKind);
                ui.answerMsgBox("より読み込んでも良いですか？", forms::vbOK);
                ui.answerMsgBox("件のデータを表示しました！", forms::vbOK);
                settleDisk();
                bench::Stopwatch sw;
                r.LOAD_DATA();
                // A split reading of a watch that keeps running. The recorded total therefore
                // holds both parts, and the printed second part is the total less this one.
                const double listing = sw.seconds();
                r.CSCmdBtn1[2].click();
                r.cnv_main();
                oursRestore.push_back(sw.seconds());
                std::printf("  restore round %d: listing (fetch, join, extract) %.2f s, register and copies %.2f s\n", round, listing,
                            sw.seconds() - listing);
                r.Unload();
            };
            auto restoreRaw = [&] {
                fs::create_directories(raw + "/x");
                fs::create_directories(raw + "/to");
                settleDisk();
                bench::Stopwatch sw;
                // Images are unpacked to one folder and then copied to another, so the raw side
                // also writes each of them twice.
                archives::extract(drive + "/raw.000", raw + "/x");
                for (const auto& e : fs::directory_iterator(raw + "/x"))
                    fs::copy_file(e.path(), raw + "/to/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
                rawRestore.push_back(sw.seconds());
                std::printf("  restore round %d: raw %.2f s\n", round, rawRestore.back());
                // Both folders are removed after the time is taken, so the next round again
                // extracts and copies into empty ones.
                fs::remove_all(raw + "/x");
                fs::remove_all(raw + "/to");
            };
            if (oursFirst) { restoreOurs(); restoreRaw(); } else { restoreRaw(); restoreOurs(); }
            fs::remove_all(base / "0002");
            fs::remove_all(base / "trash");
            // Back to file 1, which the next round's backup reads.
            core::openFile().CurrentFileNumber = 1;
        }
        const double ob = median(oursBackup), rb = median(rawBackup), orr = median(oursRestore), rr = median(rawRestore);
        // At 100 KB each, ten images count as one MB, in whole numbers: 2000 gives 200, and fewer
        // than ten gives 0.
        std::printf("backup of %d images (%d MB): ours %.2f s  raw lh5 + copy %.2f s  ratio %.2f\n", images, images / 10, ob, rb, ob / rb);
        std::printf("restore of %d images: ours %.2f s  raw extract + copies %.2f s  ratio %.2f\n", images, orr, rr, orr / rr);
    }
    fs::remove_all(base);
    return 0;
}
