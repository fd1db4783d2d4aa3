// bench_card: the general transaction card on the headless forms backend. Cases with every box
// filled are saved through the card; then the card is opened on a case (load, show, the first
// activation that loads it) and closed (which saves it), a loaded card is moved to another case,
// and one typed change is recomputed; beside them the same value rows are read with the raw
// SQLCipher C API.
//
//   bench_card [cases]                  timings
//   bench_card --picture <stem> [kind]  pictures of the card's four sections on the Qt backend,
//                                       at the screen's size (<stem>_0.png .. <stem>_3.png); kind 2
//                                       the large-factory card, 3 the golf-course card
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "platform/forms/form_registry.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/codes/code_databases.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"

namespace fs = std::filesystem;

namespace {

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    double cpuSeconds() const { return double(std::clock() - cpu_) / CLOCKS_PER_SEC; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// A valuation file (number 7) under `root` with the factor code lists of the grid.
void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    f.CaseMasterFolder = (root / "MST_KAN").string();
    f.UnifiedCodeFolder = (root / "CODE").string();
    for (const char* d : {"0007", "program", "MST", "MST_KAN", "CODE"}) fs::create_directories(root / d);
    core::openFile().CurrentFileNumber = 7;
    core::openFile().PriceTimeYear = 2021;
    // Unit prices rounded half up to the yen, as most files have it.
    for (const char* key : {"Tochi", "Tatemono"}) QvGlobal::WriteIni("Calc", key, (root / "0007" / "JireiOpt.ini").string(), "3");
    for (const char* key : {"010101", "010104"})
        masters::codes::writeCodeRows((root / "CODE" / (std::string("CODE_026_") + key + ".MDB")).string(),
                                      masters::codes::builtInFactorRows(key));
}

// A realistic case: the worked land chain with one factor row, and every other box filled.
void fillCase(SO_T01_1& card, int c, bool everyBox) {
    if (everyBox) {
        for (int i : card.ImText1.indexes()) {
            auto& t = card.ImText1[i];
            if (t.enabled() && t.text().empty()) t.setText(forms::cutToLength("値" + std::to_string(i), t.maxLength(), t.lengthUnit()));
        }
        // ★ (box 0) is the card's own copy of the land price: a hand types the price, not it.
        for (int i : card.ImNumber1.indexes()) {
            auto& n = card.ImNumber1[i];
            if (i != 0 && n.enabled() && n.value() == 0) n.setValue(i % 9 + 1);
        }
    }
    struct T { int box; const char* text; } texts[] = {
        {59, "渋谷区神南一丁目"}, {94, "１２番３"}, {2, "東京都渋谷区神南一丁目１２番３"}, {3, "住宅地"},
        {7, "戸建住宅"}, {8, "令和"}, {11, "売急ぎ"}, {12, "低い"}, {9, "売買"}, {10, "所有権"},
        {22, "ＪＲ山手線"}, {23, "渋谷"}, {46, "市街化区域"}, {47, "１住居"}, {48, "準防"},
        {53, "長方形"}, {54, "角地"}, {15, "舗装"}, {16, "区道"}, {102, "令和"}, {99, "令和"},
    };
    for (const auto& t : texts) card.ImText1[t.box].setText(t.text);
    struct N { int box; double value; } numbers[] = {
        {64, 13}, {65, 113}, {2, 3}, {3, 4}, {4, 15}, {10, 200}, {28, 120}, {6, 20000000.0 + c * 1000},
        {7, 100000}, {8, 8000000}, {9, 80000}, {1, 500000}, {12, 10}, {13, 6}, {17, 450}, {21, 60}, {45, 60}, {22, 200}, {23, 200},
        {26, 12}, {27, 16.5}, {31, 102}, {72, 3}, {73, 98000}, {78, 3}, {79, 1}, {80, 1}, {81, 98000}, {82, 1},
    };
    for (const auto& n : numbers) card.ImNumber1[n.box].setValue(n.value);
    card.Option1[0].setValue(true);
    forms::Grid& g = card.vaSpread1[0];
    g.SetText(1, 1, "街路");
    g.SetText(2, 1, "1101");
    g.SetText(3, 1, "幅員");
    g.SetText(5, 1, "5");
    g.SetText(1, 2, "画地");
    g.SetText(2, 2, "1141");
    g.SetText(3, 2, "角地");
    g.SetText(5, 2, "3");
    card.recalculate();
}

// The value rows of one case read straight from the file: the summary row and the five value tables.
class RawReader {
public:
    explicit RawReader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
        const std::string key = dao::rawKeySpec();
        char head[16] = {};
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            (void)!std::fread(head, 1, sizeof head, f);
            std::fclose(f);
        }
        if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db_, key.data(), int(key.size()));
        // The key columns' collation: byte order is enough to find a key spelt as stored.
        sqlite3_create_collation(db_, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
            return n != 0 ? n : na - nb;
        });
        for (const char* table : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"}) {
            sqlite3_stmt* s = nullptr;
            const std::string sql = std::string("SELECT * FROM ") + table + " WHERE 管理名 = ?1 AND 管理番号 = ?2";
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db_));
            statements_.push_back(s);
        }
    }
    ~RawReader() {
        for (auto* s : statements_) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    // The number of values read (every column of every row).
    long load(const std::string& name, double number) {
        long values = 0;
        for (auto* s : statements_) {
            sqlite3_bind_text(s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 2, number);
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    if (sqlite3_column_type(s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s, c);
                    ++values;
                }
            sqlite3_reset(s);
        }
        return values;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

int runTimings(int cases) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-card-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    forms::HeadlessUi ui;
    const std::string name = "一般";
    {
        auto& card = ui.load<SO_T01_1>();
        for (int c = 0; c < cases; ++c) {
            fillCase(card, c, true);
            if (!cases::wasSaved(Sou_jirei::SaveT01(name, c + 1))) throw std::runtime_error("save");
        }
        card.Unload();
        cases::releaseTransactionCards();
    }
    const std::string path = (root / "0007" / "SO_T01.MDB").string();

    // Opening the card on a case: load, show, the first activation loads the case; then closed.
    const int opens = std::min(cases, 50);
    double openSeconds = 0, openCpu = 0, closeSeconds = 0, closeCpu = 0;
    for (int c = 0; c < opens; ++c) {
        Stopwatch open;
        auto& card = ui.load<SO_T01_1>();
        cases::caseState().CurrentCaseT01 = {name, double(c + 1)};
        card.Disp(nullptr);
        openSeconds += open.seconds(), openCpu += open.cpuSeconds();
        if (card.ImNumber1[34].value() == 0) throw std::runtime_error("no estimate after opening");
        Stopwatch close;  // closing saves the case
        card.Unload();
        cases::releaseTransactionCards();
        closeSeconds += close.seconds(), closeCpu += close.cpuSeconds();
    }

    auto& card = ui.load<SO_T01_1>();
    cases::caseState().CurrentCaseT01 = {name, 1};
    card.Disp(nullptr);
    // Moving the open card to another case: the store's load (with the recomputation it runs).
    Stopwatch move;
    for (int c = 0; c < cases; ++c) {
        Sou_jirei::LoadT01(name, c + 1, path, false);
        if (card.ImNumber1[6].value() != 20000000.0 + c * 1000) throw std::runtime_error("case not loaded");
    }
    const double moveSeconds = move.seconds(), moveCpu = move.cpuSeconds();

    // One change and its recomputation: the land price typed and the box left, as a user does.
    const int changes = 500;
    Stopwatch change;
    for (int c = 0; c < changes; ++c) {
        card.ImNumber1[6].focus();
        card.ImNumber1[6].type(std::to_string(30000000 + c * 1000));
        card.ImNumber1[10].focus();
    }
    if (card.ImNumber1[5].value() != 30000000.0 + (changes - 1) * 1000 + 8000000 + 500000)
        throw std::runtime_error("not recomputed");
    const double changeSeconds = change.seconds(), changeCpu = change.cpuSeconds();
    card.Unload();
    cases::releaseTransactionCards();

    // The same value rows read raw.
    long values = 0;
    Stopwatch raw;
    {
        RawReader reader(path);
        for (int c = 0; c < cases; ++c) values += reader.load(name, c + 1);
    }
    const double rawSeconds = raw.seconds(), rawCpu = raw.cpuSeconds();
    fs::remove_all(root);

    std::printf("%d cases of the general card, every box filled (%ld stored columns read per case raw)\n", cases,
                values / cases);
    std::printf("open the card on a case  %8.2f ms (processor %.2f ms)   [%d opens]\n", 1000 * openSeconds / opens,
                1000 * openCpu / opens, opens);
    std::printf("close it (saves the case) %7.2f ms (processor %.2f ms)\n", 1000 * closeSeconds / opens,
                1000 * closeCpu / opens);
    std::printf("move to another case     %8.2f ms (processor %.2f ms)\n", 1000 * moveSeconds / cases,
                1000 * moveCpu / cases);
    std::printf("one change, recomputed   %8.3f ms (processor %.3f ms)   [%d changes]\n", 1000 * changeSeconds / changes,
                1000 * changeCpu / changes, changes);
    std::printf("raw read of the same rows %7.2f ms (processor %.2f ms)\n", 1000 * rawSeconds / cases,
                1000 * rawCpu / cases);
    return 0;
}

// Sample values in every typed box of a card other than the general one.
void fillOtherCard(cases::TransactionCardScreen& card) {
    for (forms::Control* c : card.controls()) {
        if (c->locked()) continue;
        if (c->name() == "ImText1") {
            auto* t = static_cast<forms::TextBox*>(c);
            t->setText(forms::cutToLength(t->maxLength() >= 8 ? "サンプル" : "令和", t->maxLength(), t->lengthUnit()));
        } else if (c->name() == "ImNumber1") {
            static_cast<forms::NumberBox*>(c)->setValue(double(c->index() % 9 + 1));
        }
    }
    card.recalculate();
}

int takePictures(int argc, char** argv, const std::string& stem, int kind) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-card-picture-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);

    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();

    std::unique_ptr<forms::Form> created;
    SO_T01_1 general;
    cases::TransactionCardScreen* shown = &general;
    if (kind == 2 || kind == 3) {
        created = forms::createForm(kind == 2 ? "SO_T02_1" : "SO_T03_1");
        shown = dynamic_cast<cases::TransactionCardScreen*>(created.get());
    }
    cases::TransactionCardScreen& card = *shown;
    card.Load();
    card.Disp(nullptr);
    card.ImT1[0].setText("一般");
    card.ImN1[0].setValue(1);
    card.ImT1[1].setText("渋谷");
    card.ImN1[1].setValue(12);
    if (kind == 2 || kind == 3) fillOtherCard(card);
    else fillCase(general, 0, false);
    if (QWidget* w = qtUi.windowOf(card))
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
    QApplication::processEvents();
    int shot = 0;
    std::function<void()> next = [&] {
        if (shot == 4) {
            card.Unload();
            fs::remove_all(root);
            QCoreApplication::exit(0);
            return;
        }
        card.MenuButton_Click(shot);
        QTimer::singleShot(300, [&] {
            const std::string file = stem + "_" + std::to_string(shot) + ".png";
            frame.grab().save(QString::fromStdString(file));
            std::printf("picture: %s\n", file.c_str());
            ++shot;
            next();
        });
    };
    QTimer::singleShot(500, next);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::string(argv[1]) == "--picture") return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1);
        return runTimings(argc > 1 ? std::atoi(argv[1]) : 200);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_card: %s\n", e.what());
        return 1;
    }
}
