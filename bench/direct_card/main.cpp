// bench_direct_card: the direct-method income card on the headless forms backend. Records with the
// breakdown grid and every pane filled are saved through the card; then each is opened on the card
// (the store's load, the link and the whole calculation), and one change is recomputed; beside them
// the same rows of 直接法１-３ are read with the raw SQLCipher C API.
//
//   bench_direct_card [records]                    timings
//   bench_direct_card --picture <stem> [w] [h]     the six panes on the Qt backend in a w x h window
//                                                  (1366 x 768 unless given): <stem>_0.png .. _5.png,
//                                                  the list pane open, then the two worksheets of
//                                                  pane 4 (<stem>_6.png, _7.png) and the public-charges
//                                                  sheet printed to <stem>_7.pdf, the card's
//                                                  print dialog (<stem>_8.png)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/direct_method_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/KAN_Kousokouka.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_P01.h"
#include "output/print_settings.h"
#include "print/checks/direct_method_check.h"
#include "output/frm_msg_list.h"
#include "output/window_picture_print.h"
#include "platform/forms/form_registry.h"
#include "core/base/context.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"

namespace fs = std::filesystem;

namespace {

// Starts when it is constructed and has no restart, so each measurement declares a new one right
// before its work. Reading it does not stop it; the callers store the seconds straight after the
// loop, before other work adds to them.
class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Has to run before the card is loaded, because the card's files are found through these global
// settings. The raw readers later open Qv_SO_S01.MDB in the 0007 folder directly, so the file
// number set at the end and that folder name belong together.
void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    for (const char* d : {"0007", "program", "MST"}) fs::create_directories(root / d);
    core::openFile().CurrentFileNumber = 7;
}

// A record as an appraiser keeps it: three rental cases, five breakdown lines, every pane's inputs.
void fillRecord(Qv_SO_S01& c, int n) {
    c.ImT_S01_1[2].setText("A-" + std::to_string(n));
    c.ImT_S01_1[5].setText("共同住宅");
    c.SSOption_S01_1[2].setValue(true);
    c.ImN_S01_1[16].setValue(300.0);
    // n varies some inputs so that the stored records differ: n = 9 gives 252 here.
    c.ImN_S01_1[17].setValue(250.0 + n % 7);
    for (int s = 0; s < 3; ++s) {
        // The three rental cases lie 14 boxes apart, at 4, 18 and 32. The loop fills eight boxes
        // from each start, up to box 39, so boxes 42 and 44 below are not touched by it. For s = 1
        // and n = 3, box 18 gets 2413.
        const int base = 4 + 14 * s;
        c.ImN_S01_2[base].setValue(2400.0 + 10 * s + n % 5);
        c.ImN_S01_2[base + 1].setValue(2200.0 + 10 * s);
        for (int k = 2; k <= 7; ++k) c.ImN_S01_2[base + k].setValue(100.0 - s);
    }
    c.ImN_S01_2[42].setValue(2450.0);
    c.ImN_S01_2[44].setValue(2.0);
    for (int r = 1; r <= 5; ++r) {
        auto& g = c.vaSpread_S01_3;
        g.SetText(3, r, std::to_string(r));
        g.SetText(4, r, std::to_string(r));
        g.SetText(5, r, "事務所");
        g.SetText(6, r, "150");
        g.SetText(7, r, "80");
        g.SetText(9, r, "120");
        // Gives 2410 in row 1 up to 2450 in row 5, as text like the other cells.
        g.SetText(10, r, std::to_string(2400 + 10 * r));
        g.SetText(12, r, "6");
        g.SetText(13, r, "2");
    }
    // Pairs of box index and value. The index is held as a double beside its value and cast back
    // in the loop, which is exact for such small whole numbers.
    double n3[][2] = {{3, 1.5}, {5, 10}, {6, 1.5}, {13, 200}, {16, 15000}, {17, 4}, {20, 5}, {31, 10}};
    for (auto& [i, v] : n3) c.ImN_S01_3[int(i)].setValue(v);
    double n4[][2] = {{0, 5}, {4, 0.5}, {3, 1}, {1, 40}, {19, 30}, {5, 50}, {20, 30}, {6, 15}, {8, 250000}, {10, 5}};
    for (auto& [i, v] : n4) c.ImN_S01_4[int(i)].setValue(v);
    double n5[][2] = {{1, 1}, {4, 3}, {6, 300000}, {8, 60}, {9, 17}, {12, 0.1}, {19, 0.3}, {21, 50000}, {26, 300}};
    for (auto& [i, v] : n5) c.ImN_S01_5[int(i)].setValue(v);
    c.ImN_S01_6[27].setValue(1.0);
    // Comes last, once the inputs are in, so that the results saved with the record belong to
    // them.
    c.CalcChokusetsuhou();
}

// The yardstick for opening a record: the same rows through prepared statements, without forms,
// links or calculation. It owns the connection and the statements, which are prepared once and
// reused for record after record.
class RawReader {
public:
    // The order matters: the key has to be set before the first statement touches the file, and
    // the collation has to exist before a statement that needs it is prepared.
    explicit RawReader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
        const std::string key = dao::rawKeySpec();
        // Stays all zeros when the file cannot be read, which then counts as not plain.
        char head[16] = {};
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            (void)!std::fread(head, 1, sizeof head, f);
            std::fclose(f);
        }
        // A plain SQLite file starts with this 15-character text and a zero byte, and is opened
        // without a key. Any other beginning is taken as encrypted.
        if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db_, key.data(), int(key.size()));
        // SQLite refuses to prepare a statement that needs an unknown collation. This one compares
        // bytes over the shared length and then puts the shorter text first: "ab" against "abc"
        // gives 2 - 3 = -1.
        sqlite3_create_collation(db_, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
            return n != 0 ? n : na - nb;
        });
        for (const char* table : {"直接法１", "直接法２", "直接法３"}) {
            sqlite3_stmt* s = nullptr;
            const std::string sql = std::string("SELECT * FROM ") + table + " WHERE 管理１ = ?1 AND 管理２ = ?2";
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
            statements_.push_back(s);
        }
    }
    // Statements are finalised first; otherwise sqlite3_close_v2 would put off releasing the
    // connection until the last of them is gone.
    ~RawReader() {
        for (auto* s : statements_) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    // Steps through the record's rows in the three tables and returns the number of column values
    // met, so two rows of ten columns count as 20. A record without rows gives 0.
    long load(const std::string& name, double number) {
        long values = 0;
        for (auto* s : statements_) {
            sqlite3_bind_text(s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 2, number);
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    // Text is fetched and dropped, so that its reading cost is part of the time;
                    // other types are counted without being fetched.
                    if (sqlite3_column_type(s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s, c);
                    ++values;
                }
            // Ends the read and makes the statement ready for the next record; new bindings are
            // refused until this is done.
            sqlite3_reset(s);
        }
        return values;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// The raw counterpart of the stored-record check: each record's rows of 直接法１-３ read and every
// value written back in one transaction, the file open throughout.
class RawReadWrite {
public:
    explicit RawReadWrite(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) throw std::runtime_error("open");
        const std::string key = dao::rawKeySpec();
        sqlite3_key(db_, key.data(), int(key.size()));
        sqlite3_create_collation(db_, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
            return n != 0 ? n : na - nb;
        });
        // Prepared first because the column names of its result are used below to build the UPDATE
        // for the same table.
        selectCase_ = prepare("SELECT * FROM 直接法１ WHERE 管理１ = ?1 AND 管理２ = ?2");
        for (const char* t : {"直接法２", "直接法３"}) {
            // The column order is fixed by readAndWrite, which binds these three results in turn
            // to ?3, ?4 and ?5 of the UPDATE.
            selectValues_.push_back(prepare(std::string("SELECT 頁番号, 値番号, 値 FROM ") + t + " WHERE 管理１ = ?1 AND 管理２ = ?2"));
            updateValues_.push_back(prepare(std::string("UPDATE ") + t +
                                            " SET 値 = ?5 WHERE 管理１ = ?1 AND 管理２ = ?2 AND 頁番号 = ?3 AND 値番号 = ?4"));
        }
        std::string sql = "UPDATE 直接法１ SET ";
        // Starts at column 2, as the first two are the record's key and stand in the WHERE clause
        // as ?1 and ?2. Column c gets parameter c + 1, so the list begins with ?3 for column 2.
        for (int c = 2; c < sqlite3_column_count(selectCase_); ++c) {
            if (c > 2) sql += ", ";
            sql += std::string("\"") + sqlite3_column_name(selectCase_, c) + "\" = ?" + std::to_string(c + 1);
        }
        updateCase_ = prepare(sql + " WHERE 管理１ = ?1 AND 管理２ = ?2");
    }
    ~RawReadWrite() {
        // all_ holds each prepared statement once and is the owner. The other members point to the
        // same statements and must not be finalised separately.
        for (auto* s : all_) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    // Copies the record onto itself: the single row of 直接法１ first, then the value rows of the
    // other two tables one by one.
    void readAndWrite(const std::string& name, double number) {
        // One transaction spares a commit per UPDATE. If a step throws, COMMIT is not reached, and
        // closing the connection in the destructor rolls the changes back.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        bind(selectCase_, name, number);
        bind(updateCase_, name, number);
        // Binding the column value directly keeps its stored type, with no conversion to text or
        // double. The value has to be bound while the select still stands on the row, hence the
        // resets further down.
        if (sqlite3_step(selectCase_) == SQLITE_ROW)
            for (int c = 2; c < sqlite3_column_count(selectCase_); ++c)
                sqlite3_bind_value(updateCase_, c + 1, sqlite3_column_value(selectCase_, c));
        // If the record has no row, the UPDATE matches nothing and still ends with SQLITE_DONE.
        if (sqlite3_step(updateCase_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(selectCase_);
        sqlite3_reset(updateCase_);
        for (std::size_t t = 0; t < selectValues_.size(); ++t) {
            sqlite3_stmt* sel = selectValues_[t];
            sqlite3_stmt* upd = updateValues_[t];
            bind(sel, name, number);
            bind(upd, name, number);
            // The UPDATE runs while the select is still stepping through the same table. It writes
            // back the value just read, so the rows ahead of the scan do not change.
            while (sqlite3_step(sel) == SQLITE_ROW) {
                for (int c = 0; c < 3; ++c) sqlite3_bind_value(upd, c + 3, sqlite3_column_value(sel, c));
                if (sqlite3_step(upd) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
                // A statement that has been stepped takes no new bindings until it is reset. The
                // reset keeps the old ones, so name and number in ?1 and ?2 are bound once for the
                // whole loop.
                sqlite3_reset(upd);
            }
            sqlite3_reset(sel);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    // Also enters the statement in all_, through which the destructor finalises it; statements of
    // this class should be created here.
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        all_.push_back(s);
        return s;
    }
    // Relies on the SQL texts above sharing one convention: ?1 is the name and ?2 the number of
    // the record. SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    static void bind(sqlite3_stmt* s, const std::string& name, double number) {
        sqlite3_bind_text(s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 2, number);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectCase_ = nullptr;
    sqlite3_stmt* updateCase_ = nullptr;
    std::vector<sqlite3_stmt*> selectValues_, updateValues_, all_;
};

// Saves the records through the card, times their opening and its parts, then closes the card and
// runs the raw passes and the stored-record check on the same file. The records saved at the start
// feed all later loops. records is a divisor in the report and has to be at least 1.
int runTimings(int records) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-direct-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    forms::HeadlessUi ui;
    auto& card = ui.load<Qv_SO_S01>();
    auto& st = cases::caseState();
    const std::string name = "直接";
    for (int n = 0; n < records; ++n) {
        // Empties the card between records, so that a record does not inherit boxes from the one
        // before.
        Sou_jirei::ClearS01Card(0);
        fillRecord(card, n);
        // Stored numbers run from 1 while n runs from 0; the later loops use n + 1 for the same
        // reason.
        st.CurrentCaseS01 = {name, double(n + 1)};
        if (!cases::wasSaved(Sou_jirei::SaveS01())) throw std::runtime_error("save");
    }
    // Opening a record: the store's load, which fills the card, links it and runs the calculation.
    st.NoSaveBeforeLoadS01 = 1;
    Stopwatch open;
    for (int n = 0; n < records; ++n) {
        // Name and number of the record to open are put into the card before the load is called.
        card.ImT_S01_1[0].setText(name);
        card.ImN_S01_1[0].setValue(double(n + 1));
        int notice = 1;
        Sou_jirei::LoadS01(std::nullopt, 0, notice);
        // A zero here means the calculation gave no price, so the run stops rather than time
        // openings that did not work.
        if (card.ImN_S01_6[9].value() == 0) throw std::runtime_error("no price after loading");
    }
    const double openSeconds = open.seconds();
    // Where an opening goes: the clearing, the survey-sheet link and the calculation alone.
    Stopwatch clearing;
    for (int n = 0; n < records; ++n) Sou_jirei::ClearS01Card(0);
    const double clearSeconds = clearing.seconds();
    // The clearing loop has left the card empty. Record 1 is loaded again so that the link and the
    // calculation below are timed on a filled card.
    card.ImT_S01_1[0].setText(name);
    card.ImN_S01_1[0].setValue(1.0);
    {
        int notice = 1;
        Sou_jirei::LoadS01(std::nullopt, 0, notice);
    }
    Stopwatch reading;
    for (int n = 0; n < records; ++n) {
        // The database is opened inside the loop, so the time per record includes opening the
        // file, whereas the raw reader opens it once for all records.
        cases::OpenCaseDatabase db((root / "0007" / "Qv_SO_S01.MDB").string());
        (void)cases::readFlatCase(db.db(), cases::directMethodLayout(), {name, double(n + 1)});
    }
    const double readSeconds = reading.seconds();
    Stopwatch linking;
    for (int n = 0; n < records; ++n) card.SetChokusetsuhouLayout();
    const double linkSeconds = linking.seconds();
    Stopwatch calculating;
    for (int n = 0; n < records; ++n) card.CalcChokusetsuhou();
    const double calcSeconds = calculating.seconds();
    // One recomputation of the whole card.
    const int recalcs = 2000;
    Stopwatch recalc;
    for (int i = 0; i < recalcs; ++i) {
        // Cycles through 4, 5 and 6, so that each calculation follows a changed input.
        card.ImN_S01_4[0].setValue(4.0 + (i % 3));
        card.CalcChokusetsuhou();
    }
    const double recalcSeconds = recalc.seconds();
    // The card and the store cards are let go before the raw passes open the same file.
    st.CurrentCaseS01 = {};
    card.Unload();
    cases::releaseStoreCards();
    long values = 0;
    Stopwatch raw;
    {
        // Built inside the timed block: opening, key and preparation are counted once and spread
        // over all records.
        RawReader reader((root / "0007" / "Qv_SO_S01.MDB").string());
        for (int n = 0; n < records; ++n) values += reader.load(name, n + 1);
    }
    const double rawSeconds = raw.seconds();
    // The stored-record check of each record (read, rental refresh, recalculation, write-back) beside
    // the raw read and write of the same rows.
    frmMsgList messages;
    Stopwatch checking;
    // Works from the stored data by name and number, after the card has been unloaded. The
    // messages of all records gather in one list, whose row count is printed below.
    for (int n = 0; n < records; ++n) SO_KEISAN::CheckChokusetsuData(messages, name, n + 1);
    const double checkSeconds = checking.seconds();
    Stopwatch rawWrite;
    {
        RawReadWrite writer((root / "0007" / "Qv_SO_S01.MDB").string());
        for (int n = 0; n < records; ++n) writer.readAndWrite(name, n + 1);
    }
    const double rawWriteSeconds = rawWrite.seconds();
    fs::remove_all(root);
    std::printf("%d direct-method records (%ld stored columns read per record raw)\n", records, values / records);
    std::printf("open a record (load, link, calculation) %8.3f ms\n", 1000 * openSeconds / records);
    // Both totals cover the same number of records, so their quotient is also the ratio per
    // record.
    std::printf("raw read of the same rows               %8.3f ms   (ratio %.2f)\n", 1000 * rawSeconds / records,
                openSeconds / rawSeconds);
    // The parts were timed in loops of their own after the openings, so they need not add up to
    // the time of opening a record.
    std::printf("  of which: file opened and record read %.3f ms\n", 1000 * readSeconds / records);
    std::printf("  of which: clearing %.3f ms, link %.3f ms, calculation with checks %.3f ms\n", 1000 * clearSeconds / records,
                1000 * linkSeconds / records, 1000 * calcSeconds / records);
    std::printf("one recalculation of the card           %8.3f ms   [%d runs]\n", 1000 * recalcSeconds / recalcs, recalcs);
    std::printf("check of a stored record (read, recalculation, write) %8.3f ms   [%d messages]\n",
                1000 * checkSeconds / records, messages.SSErr_Mess.MaxRows());
    std::printf("raw read and write of the same rows                   %8.3f ms   (ratio %.2f)\n",
                1000 * rawWriteSeconds / records, checkSeconds / rawWriteSeconds);
    return 0;
}

// Prepares the card and three stored records, then lets timers take the pictures while app.exec()
// runs. The lambdas refer to locals of this function, which stay alive until the event loop has
// ended.
int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-direct-picture-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    // The blank landscape page the printed picture of a sheet is drawn on.
    fs::create_directories(root / "program" / "Cor_V8");
    // With an error code the copy does not throw, so the pictures are still taken when the page is
    // not there. The source is found from the program's own path: /b/bench/prog leads to
    // /b/Merovin/Cor_V8.
    std::error_code ec;
    fs::copy_file(fs::path(argv[0]).parent_path().parent_path() / "Merovin/Cor_V8/A4白紙横.crf",
                  root / "program" / "Cor_V8" / "A4白紙横.crf", ec);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(0, 0, width, height);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    Qv_SO_S01 card;
    card.Load();
    cases::caseState().CurrentCaseS01 = {};
    card.Disp(nullptr, 0, 0);
    fillRecord(card, 1);
    card.ImT_S01_1[0].setText("A-1");
    // Three stored records in the list pane beside the card.
    for (int n = 1; n <= 3; ++n) {
        cases::caseState().CurrentCaseS01 = {"A-1", double(n)};
        Sou_jirei::SaveS01();
    }
    // Selects number 1 in the card before the list of records with its name is called up.
    card.ImN_S01_1[0].setValue(1.0);
    card.CallByName();
    QApplication::processEvents();
    QWidget* w = qtUi.windowOf(card);
    if (w) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
        else if (w->isWindow()) w->setGeometry(0, 0, width, height);  // a window of its own
    }
    QApplication::processEvents();
    int shot = 0;
    auto save = [&](QWidget* w, const std::string& file) {
        if (w) w->grab().save(QString::fromStdString(file));
        std::printf("picture: %s\n", file.c_str());
    };
    // A worksheet is modal: its picture is taken from a timer while its loop runs, then it closes.
    auto pictureOfSheet = [&](const char* formName, const std::string& file, bool print) {
        // formName, file and print are captured by value because the helper has returned by the
        // time the timer fires. The references reach objects of takePictures, which are still
        // there.
        QTimer::singleShot(600, [&, formName, file, print] {
            for (forms::Form* f : forms::loadedForms()) {
                if (f->name() != formName) continue;
                QWidget* w = qtUi.windowOf(*f);
                save(w && w->window() ? w->window() : w, file);
                if (print) try {
                    // Replaces the four characters ".png" at the end, so x_7.png is printed to
                    // x_7.pdf.
                    MduPrint_V7::printGlobals().PdfOutputPath = file.substr(0, file.size() - 4) + ".pdf";
                    // The sheet is first captured to an image file, and the size that comes back
                    // is needed to place it on the page. Without a size nothing is placed.
                    if (const auto size = forms::ui().captureForm(*f, file + ".form.png"))
                        output::PrintWindowPicture(file + ".form.png", size->width, size->height, 2, 1);
                    std::printf("printed: %s\n", MduPrint_V7::printGlobals().PdfOutputPath.c_str());
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "print: %s\n", e.what());
                }
                // Unloading ends the sheet's modal loop, so that the call that opened it returns.
                // The function leaves at once, as the list of loaded forms has just changed.
                f->Unload();
                return;
            }
        });
    };
    // Shots 0 to 5 show a pane, wait for it to be painted, grab it and call this again. Shot 6
    // takes the modal windows in turn, then unloads the card, removes the scratch tree and ends
    // the event loop.
    std::function<void()> next = [&] {
        if (shot == 6) {
            // The timer has to be set before the worksheet opens, because the opening call blocks
            // until the sheet is closed, and it is the timer that closes it. The same pairing
            // holds for the two windows after it.
            pictureOfSheet("Qv_SO_IJIKANRI", stem + "_6.png", false);
            card.OpenMaintenanceWorksheet();
            pictureOfSheet("KAN_Kousokouka", stem + "_7.png", true);
            card.OpenPublicChargesSheet();
            pictureOfSheet("Qv_SO_S01_P01", stem + "_8.png", false);
            cases::ui::ShowDirectMethodCardPrint(card);
            cases::caseState().CurrentCaseS01 = {};
            card.Unload();
            fs::remove_all(root);
            QCoreApplication::exit(0);
            return;
        }
        card.ShowPane(shot);
        QTimer::singleShot(300, [&] {
            QWidget* shown = qtUi.windowOf(card);
            // A card in a window of its own is grabbed alone, otherwise the whole frame with the
            // list pane.
            save(shown && shown->isWindow() ? shown : &frame, stem + "_" + std::to_string(shot) + ".png");
            ++shot;
            next();
        });
    };
    QTimer::singleShot(500, next);
    return app.exec();
}

}  // namespace

// Takes timings with 300 records unless a count or --picture with a stem is given. Exceptions
// thrown by the set-up, the saves or the raw statements end here with exit code 1.
int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::string(argv[1]) == "--picture")
            return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
        return runTimings(argc > 1 ? std::atoi(argv[1]) : 300);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_direct_card: %s\n", e.what());
        return 1;
    }
}
