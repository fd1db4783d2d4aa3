// bench_published: the published land-price import on a 3,000-point prefecture text file (CP932):
// listing the points of one city (beside reading, converting and splitting the same file raw), and
// importing 1,000 ticked points into the residential card (beside the raw SQLCipher C API writing
// the same cards' main and value rows, one transaction per case as the import saves them).
// Prints seconds and the ratios.
//
//   bench_published                              timings
//   bench_published --picture <stem> [w] [h]     each card's sections and both import dialogs on the Qt
//                                                backend (1366 x 768 unless given): <stem>_*.png
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/published_ui/SO_KOUKI_1.h"
#include "cases/published_ui/SO_KoukiImport.h"
#include "cases/published_ui/published_cards.h"
#include "core/base/context.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/text/cp932.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::string pointLine(int city, int serial, const std::string& date) {
    std::string line;
    for (int i = 1; i <= 45; ++i) {
        std::string v = "f" + std::to_string(i);
        switch (i) {
        case 3: v = std::to_string(city); break;
        case 4: v = "市区町村" + std::to_string(city); break;
        case 5: v = "地点"; break;
        case 6: v = "5"; break;
        case 7: v = std::to_string(serial); break;
        case 11: v = "165.5"; break;
        case 24: v = "6.0"; break;
        case 25: v = "舗装"; break;
        case 32: v = "東京"; break;
        case 33: v = "800"; break;
        case 36: v = "1住居"; break;
        case 42: v = date; break;
        case 43: v = std::to_string(200000 + serial); break;
        }
        line += (i > 1 ? "," : "") + v;
    }
    return line;
}

// 3,000 points: 20 cities of 150, or one city of 1,000 and the rest spread.
std::string writeFile(const fs::path& path, int bigCityPoints) {
    std::ofstream out(path, std::ios::binary);
    std::string titles;
    for (int i = 1; i <= 45; ++i) titles += (i > 1 ? "," : "") + std::string("項目") + std::to_string(i);
    out << text::toCp932("Kouki_Data,x,2023,公示") << "\r\n" << text::toCp932(titles) << "\r\n";
    int n = 0;
    for (int i = 0; i < bigCityPoints; ++i, ++n) out << text::toCp932(pointLine(101, i + 1, "2023/1/1")) << "\r\n";
    for (; n < 3000; ++n) out << text::toCp932(pointLine(102 + n % 20, n + 1, "2023/1/1")) << "\r\n";
    return path.string();
}

// Raw: read, convert and split every line, keep those of the city.
int rawListing(const std::string& path, int city) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    int kept = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = text::fromCp932(bytes.substr(start, end - start));
        std::vector<std::string> f;
        std::size_t s = 0;
        for (std::size_t c; (c = line.find(',', s)) != std::string::npos; s = c + 1) f.push_back(line.substr(s, c - s));
        f.push_back(line.substr(s));
        if (f.size() > 3 && std::atoi(f[2].c_str()) == city) ++kept;
        start = end + 1;
    }
    return kept;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}
void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

// Raw: the main row and the value rows of `texts` text and `numbers` number boxes per case.
double rawWrite(const std::string& path, int cases, int texts, int numbers) {
    sqlite3* db = nullptr;
    if (bench::openNewFile(path, &db) != SQLITE_OK) throw std::runtime_error("open");
    exec(db, "PRAGMA key = 'bench-password';");
    exec(db, "PRAGMA synchronous=NORMAL");  // as the store opens its files
    exec(db, "CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 REAL, 土地区分 REAL, 事例名 TEXT, 公示価格 REAL, "
             "PRIMARY KEY (管理名, 管理番号))");
    for (const char* t : {"文字テーブル", "実数テーブル"})
        exec(db, std::string("CREATE TABLE ") + t + " (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値, "
                 "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号))");
    sqlite3_stmt *row = nullptr, *txt = nullptr, *num = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO 主テーブル VALUES (?, ?, 1, '地点', ?)", -1, &row, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO 文字テーブル VALUES (?, ?, 'SO_K01_1', ?, ?)", -1, &txt, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO 実数テーブル VALUES (?, ?, 'SO_K01_1', ?, ?)", -1, &num, nullptr), db);
    const auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < cases; ++c) {
        exec(db, "BEGIN");
        sqlite3_bind_text(row, 1, "(公)地点5", -1, SQLITE_STATIC);
        sqlite3_bind_double(row, 2, c + 1);
        sqlite3_bind_double(row, 3, 200000 + c);
        check(sqlite3_step(row), db);
        sqlite3_reset(row);
        for (int i = 0; i < texts + numbers; ++i) {
            sqlite3_stmt* s = i < texts ? txt : num;
            sqlite3_bind_text(s, 1, "(公)地点5", -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 2, c + 1);
            sqlite3_bind_double(s, 3, i);
            if (i < texts) sqlite3_bind_text(s, 4, "有", -1, SQLITE_STATIC);
            else sqlite3_bind_double(s, 4, i * 1.5);
            check(sqlite3_step(s), db);
            sqlite3_reset(s);
        }
        exec(db, "COMMIT");
    }
    const double t = since(t0);
    sqlite3_finalize(row);
    sqlite3_finalize(txt);
    sqlite3_finalize(num);
    sqlite3_close(db);
    return t;
}

// A point typed into a card, so the pictures show filled boxes.
void fillForPicture(cases::published::CardScreen& c) {
    c.ImT1[0].setText("(公)中央5");
    c.ImN1[0].setValue(12);
    c.ImT1[1].setText("中央");
    c.ImN1[1].setValue(5);
    c.ImN1[2].setValue(12);
    for (int i : c.ImText1.indexes())
        if (c.ImText1[i].visible()) c.ImText1[i].setText(c.ImText1[i].maxLength() <= 4 ? "有" : "東京都中央区銀座");
    for (int i : c.ImNumber1.indexes()) c.ImNumber1[i].setValue(i == 32 ? 250000 : i % 7 + 1);
    c.recalculate();
}

int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-published-picture-" + std::to_string(::getpid()));
    fs::create_directories(root / "0001");
    core::folders().ValuationRootFolder = root.string();
    core::folders().ProgramFolder = root.string();
    core::openFile().CurrentFileNumber = 1;
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(0, 0, width, height);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    struct Shot {
        int kind;      // card 1-4, or 5 / 6 for the two dialogs
        int section;
    };
    std::vector<Shot> shots;
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < (k == 2 ? 3 : k == 3 ? 4 : 2); ++s) shots.push_back({k, s});
    shots.push_back({5, 0});
    shots.push_back({6, 0});
    std::unique_ptr<forms::Form> current;
    std::size_t shot = 0;
    std::function<void()> next = [&] {
        if (shot == shots.size()) {
            if (current) current->Unload();
            current.reset();
            fs::remove_all(root);
            QCoreApplication::exit(0);
            return;
        }
        const Shot& sh = shots[shot];
        if (sh.section == 0) {
            if (current) current->Unload();
            current.reset();
            if (sh.kind <= 4) {
                std::unique_ptr<cases::published::CardScreen> card;
                if (sh.kind == 1) card = std::make_unique<SO_K01_1>();
                else if (sh.kind == 2) card = std::make_unique<SO_K02_1>();
                else if (sh.kind == 3) card = std::make_unique<SO_K03_1>();
                else card = std::make_unique<SO_K04_1>();
                card->Load();
                card->Disp(nullptr);
                fillForPicture(*card);
                current = std::move(card);
            } else {
                std::unique_ptr<forms::Form> dialog;
                if (sh.kind == 5) dialog = std::make_unique<SO_KoukiImport>();
                else dialog = std::make_unique<SO_KOUKI_1>();
                dialog->Load();
                dialog->Show();
                current = std::move(dialog);
            }
            QApplication::processEvents();
            if (QWidget* w = qtUi.windowOf(*current)) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
            }
        }
        if (auto* card = dynamic_cast<cases::published::CardScreen*>(current.get())) card->MenuButton_Click(sh.section);
        QTimer::singleShot(300, [&] {
            const std::string file = stem + "_" + std::to_string(shots[shot].kind) + "_" + std::to_string(shots[shot].section) + ".png";
            QWidget* shown = qtUi.windowOf(*current);
            (shown && shown->isWindow() ? shown->grab() : frame.grab()).save(QString::fromStdString(file));
            std::printf("picture: %s\n", file.c_str());
            ++shot;
            next();
        });
    };
    QTimer::singleShot(500, next);
    return app.exec();
}

}  // namespace

int runTimings() {
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-published-" + std::to_string(::getpid()));
    fs::create_directories(base / "0001");
    fs::create_directories(base / "raw");
    forms::HeadlessUi ui;
    core::folders().ValuationRootFolder = base.string();
    core::folders().ProgramFolder = base.string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().DefaultPrefectureCode = "13";
    auto& card = ui.load<SO_K01_1>();

    // --- listing by city: 150 of 3,000 points ---
    const std::string spread = writeFile(base / "13KOUJI.TXT", 0);
    double listing = 0, raw = 0;
    int listed = 0;
    ui.onModal("SO_KoukiImport", [&](forms::Form& f) {
        auto& d = static_cast<SO_KoukiImport&>(f);
        d.SSOption1[3].setValue(true);
        d.Label2.setCaption(spread);
        d.ImNumber1[0].setValue(105);
        d.ImText1[1].setText("令和");
        d.ImNumber1[1].setValue(2018);
        d.ImNumber1[2].setValue(5);
        const auto t0 = std::chrono::steady_clock::now();
        d.DISP_KOUKI_CSV(1);
        listing = since(t0);
        listed = d.vaSpread1.MaxRows();
        d.Unload();
    });
    card.RunToolCommand("ID_公基データ取り込み");
    const auto r0 = std::chrono::steady_clock::now();
    const int rawKept = rawListing(spread, 105);
    raw = since(r0);
    std::printf("listing one city of a 3,000-point file: %d points in %.3f s (raw read/convert/split %d in %.3f s, %.1fx)\n",
                listed, listing, rawKept, raw, raw > 0 ? listing / raw : 0);

    // --- importing 1,000 ticked points ---
    const std::string big = writeFile(base / "13KOUJI_big.TXT", 1000);
    double import = 0;
    int imported = 0;
    ui.onModal("SO_KoukiImport", [&](forms::Form& f) {
        auto& d = static_cast<SO_KoukiImport&>(f);
        d.SSOption1[3].setValue(true);
        d.Label2.setCaption(big);
        d.ImNumber1[0].setValue(101);
        d.ImText1[1].setText("令和");
        d.ImNumber1[1].setValue(2018);
        d.ImNumber1[2].setValue(5);
        d.DISP_KOUKI_CSV(1);
        imported = d.vaSpread1.MaxRows();
        d.CSCmdBtn1[0].click();
        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        const auto t0 = std::chrono::steady_clock::now();
        d.DATA_GET_CSV();
        import = since(t0);
        d.Unload();
    });
    card.RunToolCommand("ID_公基データ取り込み");
    // The case store's save alone, for the same number of cases (what the import adds is the rest).
    fs::create_directories(base / "0002");
    core::openFile().CurrentFileNumber = 2;
    const auto s0 = std::chrono::steady_clock::now();
    for (int i = 0; i < imported; ++i) cases::SavePublishedCase(1, "(公)地点5", i + 1);
    const double storeOnly = since(s0);
    core::openFile().CurrentFileNumber = 1;
    std::printf("the case store's save alone, %d cases: %.3f s\n", imported, storeOnly);
    const int texts = card.ImText1.Count(), numbers = card.ImNumber1.Count() + card.Option1.Count();
    const double rawImport = rawWrite((base / "raw" / "SO_K01.MDB").string(), imported, texts, numbers);
    std::printf("importing %d ticked points: %.3f s (raw write of the main row and %d value rows each: %.3f s, %.2fx)\n",
                imported, import, texts + numbers, rawImport, rawImport > 0 ? import / rawImport : 0);
    card.Unload();
    fs::remove_all(base);
    return 0;
}

int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::string(argv[1]) == "--picture")
            return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
        return runTimings();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_published: %s\n", e.what());
        return 1;
    }
}
