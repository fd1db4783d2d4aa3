// The map window on the real web engine: opened for a general transaction case, it draws the case
// on the local page over tiles of a server on 127.0.0.1, a marker dragged with the mouse lands in
// the case database, and closing fills the card's boxes. Pictures of the window (and its print as
// PNG) are kept in MEROVIN_PICTURES when that names a folder (run under xvfb at 1366x768 and
// 1920x1080 to look at them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cases/case_layouts.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/map_page.h"
#include "maps/map_windows.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/drawing_windows.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"
#include "store/creator.h"
#include "output/print_engine.h"
#include "output/print_target.h"
#include "platform/forms/form_registry.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using maps::ui::FrmMapDisp;
using testing_support::LocalHttpServer;

namespace {

std::string tilePng() {
    static const std::string png = [] {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(214, 236, 208));
        QPainter p(&tile);
        p.setPen(QColor(170, 180, 170));
        p.drawRect(0, 0, 255, 255);
        p.end();
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        tile.save(&b, "PNG");
        return bytes.toStdString();
    }();
    return png;
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void settle(browser::WebView& v, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    v.waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, ms + 100);
}

std::string commandText(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

double stored(const std::string& db, int control) {
    auto d = dao::Database::open(db);
    auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = 'A' AND 管理番号 = 3 AND コントロール番号 = ?",
                              {static_cast<double>(control)});
    return rs.Eof() ? 0 : rs[0].value().toDouble();
}

}  // namespace

class MapWindowOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        auto& f = core::folders();
        f.ValuationRootFolder = dir.str();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.CaseMasterFolder = dir.file("MST_KAN");
        for (const char* d : {"0007", "program", "MST_KAN"}) std::filesystem::create_directories(dir.path() / d);
        std::filesystem::copy(MEROVIN_MAP_DIR, dir.file("program/Map"), std::filesystem::copy_options::recursive);
        core::openFile().CurrentFileNumber = 7;
        core::session().MapFunctionsEnabled = true;
        KELMAR::WriteKelmarIni("Web", "MapTiles", tiles.base() + "tiles/{z}/{x}/{y}.png");
        KELMAR::WriteKelmarIni("Web", "MapTilesAttribution", "テスト地図");
        QvGlobal::WriteIni("Calc", "Tochi", dir.file("0007/JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", dir.file("0007/JireiOpt.ini"), "0");
        maps::ui::RegisterDrawingWindows();
    }
    void TearDown() override {
        ::KELMAR::RegisterMapWindow({}, {});
        ::KAN_MAP::RegisterWindow({});
        cases::releaseTransactionCards();
        core::resetContext();
    }
    void picture(forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep && *keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
        ASSERT_TRUE(qt.captureForm(f, path).has_value());
    }

    testing_support::TempDir dir;
    LocalHttpServer tiles{[](const std::string& path) {
        LocalHttpServer::Reply r;
        if (path.size() > 4 && path.substr(path.size() - 4) == ".png") r.body = tilePng();
        else r.status = 404;
        return r;
    }};
};

TEST_F(MapWindowOnScreen, DrawsTheCaseAndStoresAMarkerDraggedWithTheMouse) {
    auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
    store::createDatabase(dir.file("0007/SO_T01.MDB"), cases::transactionDatabase(1));
    {
        auto db = dao::Database::open(dir.file("0007/SO_T01.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地単価) VALUES ('A', 3, '丸の内', 12, 1850000)");
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 3, 'SO_T01_1', 59, '千代田区丸の内一丁目9番1')");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 62, 35.681236)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 63, 139.767125)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 0, 1650000)");
    }
    SO_T01_1 card;
    card.Load();
    card.ImT1[0].setText("A");
    card.ImN1[0].setValue(3);

    FrmMapDisp& w = FrmMapDisp::open();
    const auto screen = QApplication::primaryScreen()->availableGeometry();
    w.setSize(screen.width() * 15, screen.height() * 15);
    w.Disp(card, 0, nullptr, false);
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
    ASSERT_TRUE(w.WebKokudo.waitUntil([&] { return w.lblMessage.caption() == "表示しました。"; }, 30000))
        << w.lblMessage.caption();
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    picture(w, "map_window");
    // The page holds the case, active, with its label.
    const browser::CallResult state = w.WebKokudo.call("pointState", {std::string("取引事例"), std::string("A-3")});
    ASSERT_TRUE(state.ok) << state.error;
    EXPECT_NE(state.value.find("\"active\":true"), std::string::npos) << state.value;
    EXPECT_NE(state.value.find("A-3"), std::string::npos) << state.value;

    // Point move on, then a drag with the mouse.
    w.ssToolBars.run("ID_ポイント移動");
    const browser::CallResult at = w.WebKokudo.call("markerPosition", {std::string("取引事例"), std::string("A-3")});
    ASSERT_TRUE(at.ok) << at.error;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(at.value.c_str(), "{\"x\":%d,\"y\":%d}", &x, &y), 2) << at.value;
    auto* view = dynamic_cast<QWebEngineView*>(qt.widgetOf(w, w.WebKokudo));
    ASSERT_NE(view, nullptr);
    QWidget* target = view->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint start(x, y - 12), by(80, 60);
    mouse(target, QEvent::MouseMove, start, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    settle(w.WebKokudo, 30);
    for (int i = 1; i <= 10; ++i) {
        mouse(target, QEvent::MouseMove, start + by * i / 10, Qt::LeftButton);
        settle(w.WebKokudo, 15);
    }
    settle(w.WebKokudo, 120);
    mouse(target, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
    const std::string db = dir.file("0007/SO_T01.MDB");
    // Right and down: east and south of where it stood.
    ASSERT_TRUE(w.WebKokudo.waitUntil([&] { return stored(db, 62) < 35.68122; }, 5000)) << stored(db, 62);
    EXPECT_GT(stored(db, 63), 139.76714);
    // The marker moved under the pointer and the map stayed where it was: the marker is 100 px
    // from where it stood, and the stored position is where it is now (80 px east at the zoom).
    {
        const browser::CallResult now = w.WebKokudo.call("markerPosition", {std::string("取引事例"), std::string("A-3")});
        ASSERT_TRUE(now.ok) << now.error;
        int nx = 0, ny = 0;
        ASSERT_EQ(std::sscanf(now.value.c_str(), "{\"x\":%d,\"y\":%d}", &nx, &ny), 2) << now.value;
        EXPECT_NEAR(nx, x + by.x(), 3) << now.value;
        EXPECT_NEAR(ny, y + by.y(), 3) << now.value;
        const browser::CallResult zoom = w.WebKokudo.call("getMapScale", {});
        ASSERT_TRUE(zoom.ok) << zoom.error;
        const double degreesPerPixel = 360.0 / (256.0 * std::pow(2.0, std::stod(zoom.value)));
        EXPECT_NEAR(stored(db, 63) - 139.767125, by.x() * degreesPerPixel, 3 * degreesPerPixel) << stored(db, 63);
    }
    EXPECT_EQ(w.SpdList.GetText(26, 1), [&] {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.10f", stored(db, 62));
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        return s;
    }());
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    picture(w, "map_window_moved");

    // The print of the page, as a PDF: the map on the whole page, the view on screen as it was.
    const char* keep = std::getenv("MEROVIN_PICTURES");
    const std::string pdf = keep && *keep ? std::string(keep) + "/map_window_print.pdf" : dir.file("print.pdf");
    ASSERT_TRUE(MduMap::PrintMap(w.WebKokudo, "位置表示", pdf)) << w.WebKokudo.lastError();
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // An upright A4 page, so that a printer puts the map on its paper as it is.
    {
        const std::string info = commandText("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("594.96 x 841.92 pts (A4)"), std::string::npos) << info;
    }
    // The map fills the page inside its 10 mm margins, with no blank strip at the right or the
    // bottom: at 96 dots an inch, the drawn part starts 38 px from each edge and ends 38 px before.
    {
        const std::string png = dir.file("print_page");
        commandText("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + png + "'");
        const std::string trim = commandText("convert '" + png + ".png' -fuzz 2% -trim info:");
        int w0 = 0, h0 = 0, pw = 0, ph = 0, left = 0, top = 0;
        ASSERT_EQ(std::sscanf(trim.c_str(), "%*s PNG %dx%d %dx%d+%d+%d", &w0, &h0, &pw, &ph, &left, &top), 6) << trim;
        EXPECT_NEAR(left, 38, 3) << trim;
        EXPECT_NEAR(top, 38, 3) << trim;
        EXPECT_NEAR(pw - left - w0, 38, 3) << trim << " (the blank at the right)";
        EXPECT_NEAR(ph - top - h0, 38, 3) << trim << " (the blank at the bottom)";
    }
    const browser::CallResult after = w.WebKokudo.call("markerPosition", {std::string("取引事例"), std::string("A-3")});
    EXPECT_TRUE(after.ok && after.value != "null") << after.value;

    // 印刷 to the preview (chosen in the dialog it offers): the map as a picture on one landscape page.
    std::filesystem::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8",
                          std::filesystem::copy_options::recursive);
    int previewPages = 0;
    bool drawn = false;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& d, int) {
        previewPages = d.pageCount();
        for (const auto& c : d.page(1).commands)
            if (const auto* p = std::get_if<report::PictureCmd>(&c))
                drawn = std::filesystem::exists(p->file) && std::filesystem::file_size(p->file) > 1000;
    });
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == "FrmPrintTarget" && f->isVisible()) {
                chooser.stop();
                static_cast<output::FrmPrintTarget*>(f)->Command1[1].click();
                return;
            }
    });
    chooser.start();
    w.ssToolBars.run("ID_印刷");
    chooser.stop();
    MduPrint_V7::SetPreviewWindow({});
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(drawn);

    w.ssToolBars.run("ID_戻る");
    EXPECT_FALSE(w.isLoaded());
    EXPECT_NEAR(card.ImNumber1[62].value(), stored(db, 62), 1e-7);
    EXPECT_NEAR(card.ImNumber1[63].value(), stored(db, 63), 1e-7);
    card.Unload();
}
