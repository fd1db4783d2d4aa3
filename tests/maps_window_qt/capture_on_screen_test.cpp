// The capture windows, the nearest-facility search and the point editor on the real web engine,
// over tiles and location services on 127.0.0.1: a location map captured grey (a picture that is
// not blank), the search's rows and route pane, the editor's point. Pictures are kept in
// MEROVIN_PICTURES when that names a folder (run under xvfb at 1366x768 and 1920x1080 to look).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "cases/case_layouts.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/location_services.h"
#include "maps/ui/FrmMapCapture.h"
#include "maps/ui/FrmPointMap_Z.h"
#include "maps/ui/frmPointMap1.h"
#include "masters/lookups.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"
#include "store/creator.h"
#include "support/temp_dir.h"

using maps::ui::FrmMapCapture;
using testing_support::LocalHttpServer;

namespace {

// The PNG is drawn on the first call and reused, so every tile address gets the same picture. The
// fill, the cross and the border have three different brightnesses, about 224, 142 and 175 by
// qGray, so a map made of these tiles still shows a pattern once its colour is removed.
std::string captureTile() {
    static const std::string png = [] {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(214, 236, 208));
        QPainter p(&tile);
        p.setPen(QColor(120, 140, 200));
        p.drawLine(0, 128, 255, 128);
        p.drawLine(128, 0, 128, 255);
        p.setPen(QColor(170, 180, 170));
        p.drawRect(0, 0, 255, 255);
        // The painter has to let go of the image before the image is encoded below.
        p.end();
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        tile.save(&b, "PNG");
        return bytes.toStdString();
    }();
    return png;
}

// Waits through the view's own waitUntil instead of sleeping the thread. The condition turns true
// at the deadline and the limit lies 100 ms later, so normally the condition ends the wait. The
// result is dropped: this is a settling time, not a check.
void pause(browser::WebView& v, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    v.waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, ms + 100);
}

}  // namespace

// Gives each test its own folder tree, settings and local server, so the windows read nothing from
// a real installation. Members are destroyed in reverse order, so the server goes before the
// temporary folder.
class CaptureOnScreen : public ::testing::Test {
protected:
    // The resets come first, because the folders, settings and file number set afterwards live in
    // shared state that a previous test may have filled.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        auto& f = core::folders();
        f.ValuationRootFolder = dir.str();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.MasterFolder = dir.file("MST");
        // "program" must exist before the copy below, which creates the Map folder itself but not
        // its parent. "0007" is the folder that goes with file number 7.
        for (const char* d : {"0007", "program", "MST_KAN", "MST"}) std::filesystem::create_directories(dir.path() / d);
        std::filesystem::copy(MEROVIN_MAP_DIR, dir.file("program/Map"), std::filesystem::copy_options::recursive);
        core::openFile().CurrentFileNumber = 7;
        KELMAR::WriteKelmarIni("Web", "MapTiles", server.base() + "tiles/{z}/{x}/{y}.png");
        KELMAR::WriteKelmarIni("Web", "MapTilesAttribution", "テスト地図");
        KELMAR::WriteKelmarIni("Web", "Server", server.base());
        MduMap::LocationService().pauseUnitMs = 1;
        const auto screen = QApplication::primaryScreen()->availableGeometry();
        size_ = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    }
    void TearDown() override {
        // LocationService() hands out a shared object, so a fresh one is assigned to keep the
        // pause unit of 1 from reaching later tests.
        MduMap::LocationService() = MduMap::WebService();
        core::resetContext();
    }
    // The cast holds only while the running user interface is the Qt one. A failed ASSERT here
    // leaves this helper alone: the test is marked failed, but its caller carries on.
    void picture(forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
        ASSERT_TRUE(qt.captureForm(f, kept(name + "_" + size_ + ".png")).has_value());
    }
    // An unset or empty variable falls back to the test's temporary folder. Names that carry size_
    // keep runs at different screen sizes from overwriting each other.
    std::string kept(const std::string& name) const {
        const char* keep = std::getenv("MEROVIN_PICTURES");
        return keep && *keep ? std::string(keep) + "/" + name : dir.file(name);
    }
    void fitToScreen(forms::Form& w) {
        const auto screen = QApplication::primaryScreen()->availableGeometry();
        // Form sizes are in twips, 15 to a pixel: 1366 by 768 becomes 20490 by 11520.
        w.setSize(screen.width() * 15, screen.height() * 15);
    }

    testing_support::TempDir dir;
    std::string size_;
    LocalHttpServer server{[](const std::string& path) {
        LocalHttpServer::Reply r;
        // The length test keeps the subtraction from wrapping round on a path shorter than four
        // characters.
        if (path.size() > 4 && path.substr(path.size() - 4) == ".png") r.body = captureTile();
        else if (path.find("ZENRIN_LANDMARK") != std::string::npos)
            r.body = "駅,鉄道,東京駅（ＪＲ山手線）,東京都千代田区丸の内1,35.6812,139.7671,550,780,"
                     "駅,鉄道,大手町駅（東京メトロ丸ノ内線）,東京都千代田区大手町1,35.6846,139.7640,600,900";
        else if (path.find("ZENRIN_DISTANCE") != std::string::npos) r.body = "600,800";
        else r.status = 404;
        return r;
    }};
};

// Each window shows the case over the tiles; the narrow one captures its location map at level 4
// as a grey bitmap of its browser's size on screen that holds the map (not one colour).
TEST_F(CaptureOnScreen, TheWindowsShowTheCaseAndCaptureTheMapGrey) {
    store::createDatabase(dir.file("0007/SO_T01.MDB"), cases::transactionDatabase(1));
    {
        // The block closes the database before a window opens the same file. The key 'A', 3 in
        // each row is the one passed to Disp, and the page later knows the point as "A-3".
        auto db = dao::Database::open(dir.file("0007/SO_T01.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('A', 3, '丸の内', 12)");
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 3, 'SO_T01_1', 59, '千代田区丸の内一丁目9番1')");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 62, 35.681236)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 63, 139.767125)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 64, 13)");
    }
    KELMAR::WriteKelmarIni("スキャナ設定", "グレースケール", "1");
    KELMAR::WriteKelmarIni("スキャナ設定", "圧縮", "1");
    KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", "80");
    // Declared outside the loop so that it outlives each window it is handed to.
    forms::Form drawings("KAN_MAP");
    for (const char* name : {"FrmMapCaptureS", "FrmMapCapture", "FrmMapCaptureL"}) {
        SCOPED_TRACE(name);
        FrmMapCapture& w = FrmMapCapture::open(name);
        fitToScreen(w);
        w.Disp(drawings, "A", 3, "SO_T01.MDB", "主テーブル", "文字テーブル", "実数テーブル", 0, false);
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
        // A loaded page need not hold the case yet, so the point itself is polled for up to 30
        // seconds before anything is checked or pictured.
        ASSERT_TRUE(w.WebKokudo.waitUntil(
            [&] {
                const auto s = w.WebKokudo.call("pointState", {std::string("取引事例"), std::string("A-3")});
                return s.ok && s.value.find("A-3") != std::string::npos;
            },
            30000));
        EXPECT_EQ(w.currentScale(), 7000);
        pause(w.WebKokudo, 600);
        ASSERT_TRUE(w.WebKokudo.waitForPaint());
        picture(w, std::string("capture_") + name);
        if (std::string(name) == "FrmMapCaptureS") {
            // Moves the scale from the 7000 checked above to the 55000 expected after the capture;
            // the pause lets the map settle first.
            w.Command2_Click(4);
            pause(w.WebKokudo, 400);
            ASSERT_TRUE(w.fCapture("ID_位置図Capture"));
            EXPECT_EQ(w.pu_zu1, 1);
            EXPECT_EQ(w.pu_zoom1, 55000);
            const std::string file = dir.file("0007/Tmp_位置図.bmp");
            QImage shot(QString::fromStdString(file));
            ASSERT_FALSE(shot.isNull());
            // W - 320 by H - 240 twips of the browser as it stands on the screen.
            const int w15 = w.WebKokudo.shownWidth(), h15 = w.WebKokudo.shownHeight();
            // Both sides must exceed the margin, or the sizes expected below would not be
            // positive.
            ASSERT_GT(w15, 320);
            ASSERT_GT(h15, 240);
            // Adding 7 before dividing by 15 rounds to the nearest pixel: a width of 9000 twips
            // leaves 8680, and 8687 / 15 gives 579, where plain division would give 578.
            EXPECT_EQ(shot.width(), (w15 - 320 + 7) / 15);
            EXPECT_EQ(shot.height(), (h15 - 240 + 7) / 15);
            std::set<int> greys;
            bool grey = true;
            // Every third pixel in both directions is enough to judge the picture and reads about
            // a ninth of it.
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3) {
                    const QRgb p = shot.pixel(x, y);
                    // Once one sampled pixel has unequal channels, the flag stays false.
                    grey = grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                    greys.insert(qGray(p));
                }
            EXPECT_TRUE(grey);
            // The tile's own colours account for three levels, so a fourth has to come from
            // something more than flat tile colours.
            EXPECT_GT(greys.size(), 3u) << "a blank picture";
            shot.save(QString::fromStdString(kept("capture_location_" + size_ + ".png")));
        }
        w.Unload();
    }
}

// The nearest-facility search: the services' stations in the grid, the route to the first in the
// pane; and the editor of an own point with its marker.
TEST_F(CaptureOnScreen, TheNearestSearchAndThePointEditorShowWhole) {
    KELMAR::GetPrefectureName(13);
    // The 13 in the file name and the code 101 in the row match the prefecture and city codes
    // given to both windows below.
    auto city = dao::Database::create(dir.file("MST_KAN/MST_003_13.MDB"));
    city.execute("CREATE TABLE マスタ (行番号 DOUBLE, コード DOUBLE, 内容 TEXT, 印刷内容 TEXT)");
    city.execute("INSERT INTO マスタ VALUES (1, 101, '千代田区', '千代田区')");
    city.close();
    maps::ui::frmPointMap1 w;
    w.Load();
    fitToScreen(w);
    w.PrepareSearch("駅", 13, 101, "丸の内一丁目9番1", 35.6795, 139.7650, 0);
    w.Show(false);
    ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
    ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
    // The service sent "東京駅（ＪＲ山手線）"; the grid is expected to show the name without the suffix and
    // the line.
    EXPECT_EQ(w.cell(1, maps::ui::frmPointMap1::kColName), "東京");
    ASSERT_TRUE(w.WebKokudo.waitUntil(
        [&] {
            const auto s = w.WebKokudo.call("pointState", {std::string("ルート"), std::string("goal")});
            return s.ok && s.value.find("東京") != std::string::npos;
        },
        30000));
    // Two stations were found, but only one route may be drawn.
    EXPECT_EQ(w.WebKokudo.call("lineCount").value, "1");
    pause(w.WebKokudo, 600);
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    picture(w, "nearest_search");
    w.Hide();

    maps::ui::FrmPointMap_Z z;
    z.Load();
    fitToScreen(z);
    z.setKenCode(13);
    z.setSikuCode(101);
    z.setBunrui2("ＪＲ山手");
    z.setShisetuName("東京");
    z.setShisetuName2("丸の内北口");
    z.setShozai("丸の内一丁目");
    z.setIdo(35.6820);
    z.setKeido(139.7660);
    // The point's fields are all set before this call, and the window is shown only after it
    // succeeds.
    ASSERT_TRUE(z.PrepareFor("駅"));
    z.Show(false);
    ASSERT_TRUE(z.WebKokudo.waitForLoad(30000));
    const auto at = z.WebKokudo.call("pointState", {std::string("ポイント"), std::string("ポイント")});
    ASSERT_TRUE(at.ok) << at.error;
    // Searching for the text without its last zero accepts the latitude written as 35.682 or as
    // 35.6820.
    EXPECT_NE(at.value.find("35.682"), std::string::npos) << at.value;
    pause(z.WebKokudo, 600);
    ASSERT_TRUE(z.WebKokudo.waitForPaint());
    picture(z, "point_editor");
    z.Unload();
    w.Unload();
}
