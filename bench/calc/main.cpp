// bench_calc --picture <stem> [width height]: pictures of the monthly change-rate master in
// maintenance (<stem>_mode0.png) and pick mode (<stem>_mode1.png), and its region dialog
// (<stem>_dialog.png), on the Qt backend, the frame
// 1366 x 768 unless given, over a valuation folder with two regions.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "calc/KAN_HENDO_DLG.h"
#include "calc/KAN_HENDO_window.h"
#include "core/base/context.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/profile/ini_file.h"

namespace {

namespace fs = std::filesystem;

// Writes the rows from the newest period backwards, each six months long and ending where the one
// before it starts. Row 1 runs from 2023-07-01 to 2024-01-01 and row 2 from 2023-01-01 to
// 2023-07-01.
void writeRegion(const fs::path& folder, const std::string& key, int rows, double firstRate) {
    profile::IniDocument doc;
    doc.set("ROW00", "Ver", "SO2021");
    doc.set("ROW00", "RowCount", std::to_string(rows));
    int y = 2024, m = 1;
    for (int r = 1; r <= rows; ++r) {
        char section[16], rate[16];
        std::snprintf(section, sizeof section, "ROW%02d", r);
        // The rate drops by 0.05 a row, so six rows from 0.50 end at 0.25 and the rows can be told
        // apart in the picture.
        std::snprintf(rate, sizeof rate, "%.2f", firstRate - 0.05 * (r - 1));
        // Six months back may cross the new year: month 1 gives -5, which becomes month 7 of the
        // year before.
        int sy = y, sm = m - 6;
        if (sm < 1) {
            sm += 12;
            --sy;
        }
        doc.set(section, "開始日（西暦）", std::to_string(sy));
        doc.set(section, "開始日（月）", std::to_string(sm));
        doc.set(section, "開始日（日）", "1");
        doc.set(section, "終了日（西暦）", std::to_string(y));
        doc.set(section, "終了日（月）", std::to_string(m));
        doc.set(section, "終了日（日）", "1");
        doc.set(section, "月数", "6");
        doc.set(section, "変動率", rate);
        // This period's start is the next row's end, which leaves no gap between rows.
        y = sy;
        m = sm;
    }
    doc.save((folder / ("KAN_HENDO_" + key + ".ini")).string());
}

// Returns 1 if the master got no window in either mode. The average is still printed then, with a
// size of 0x0.
int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("merovin-hendo-picture-" + std::to_string(::getpid()));
    // The folder name matches file number 1, set just below.
    fs::create_directories(root / "0001");
    core::folders().ValuationRootFolder = root.string();
    core::openFile().CurrentFileNumber = 1;
    writeRegion(root / "0001", "13101住宅地", 6, 0.50);
    writeRegion(root / "0001", "13101商業地", 4, 0.80);
    writeRegion(root / "0001", "14100住宅地", 2, 0.20);
    // These dates lie within the rows of all three regions; the shortest, with two rows, goes back
    // to 2023-01-01.
    auto& t = core::timeAdjustment();
    t.TransactionYear = 2023;
    t.TransactionMonth = 3;
    t.TransactionDay = 20;
    t.ValuationYear = 2024;
    t.ValuationMonth = 1;
    t.ValuationDay = 1;

    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(0, 0, width, height);
    // Installed once the MDI area exists and before any form is loaded, so the forms can open
    // inside the frame.
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    int status = 0;
    for (int mode : {0, 1}) {
        KAN_HENDO::Window w;
        w.Load();
        w.Prepare(mode, "13101", "住宅地");
        w.Show();
        QApplication::processEvents();
        QWidget* shown = qtUi.windowOf(w);
        // Only a window of its own can outgrow the requested size. One inside the frame is
        // pictured together with the frame.
        if (shown && shown->isWindow() && (shown->width() > width || shown->height() > height))
            shown->setGeometry(0, 0, std::min(width, shown->width()), std::min(height, shown->height()));
        // Handling one event can post others, such as layout and paint, so several passes are made
        // before the grab.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const std::string file = stem + "_mode" + std::to_string(mode) + ".png";
        if (!shown) status = 1;
        else (shown->isWindow() ? shown->grab() : frame.grab()).save(QString::fromStdString(file));
        std::printf("picture: %s (%dx%d) average %.2f\n", file.c_str(), shown ? shown->width() : 0,
                    shown ? shown->height() : 0, w.HendoRitu());
        w.Hide();
        w.Unload();
    }
    {
        // The region dialog as "新規作成" shows it.
        KAN_HENDO_DLG d;
        d.Load();
        d.setJISCODE("13101");
        d.setChiikiName("住宅地");
        d.ImNumber1[5].setValue(2024.0);
        d.ImNumber1[6].setValue(1.0);
        d.ImNumber1[7].setValue(1.0);
        d.ImNumber1[8].setValue(3.0);
        d.Option1[1].setValue(true);
        d.Show();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const std::string file = stem + "_dialog.png";
        // Without a window there is no dialog picture, and the status stays as the two modes left
        // it.
        if (QWidget* shown = qtUi.windowOf(d)) {
            shown->grab().save(QString::fromStdString(file));
            std::printf("picture: %s (%dx%d)\n", file.c_str(), shown->width(), shown->height());
        }
        d.Hide();
        d.Unload();
    }
    fs::remove_all(root);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Width and height are optional one by one: with only a width given, the height stays 768.
    if (argc > 2 && std::string(argv[1]) == "--picture")
        return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
    std::fprintf(stderr, "usage: bench_calc --picture <stem> [width height]\n");
    return 2;
}
