// The map of a report page on the real web engine: the subject land with its adopted cases and
// published points drawn over tiles of a server on 127.0.0.1, and the map settings dialog. Pictures
// are kept in MEROVIN_PICTURES when that names a folder (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QScreen>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/geocode.h"
#include "maps/map_windows.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/drawing_windows.h"
#include "maps/ui/frmMapSetting.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"

using maps::ui::FrmMapDisp;
using testing_support::LocalHttpServer;

namespace {

// The PNG is encoded once, on the first tile request, and the same bytes answer each later one.
// The painter is ended before the image is saved, so that the border is in the picture; the border
// lets a picture show where one tile meets the next.
std::string plainTile() {
    static const std::string png = [] {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(226, 232, 218));
        QPainter p(&tile);
        p.setPen(QColor(190, 196, 186));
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

// A report page reduced to its grid. Row 1 holds the land's number in column 3 and its class in
// column 4, and it is the active row. The number has to be the 標準地番号 the database rows are stored
// under, 国立-1.
class ReportPage : public forms::Form {
public:
    ReportPage() : Form("SO_03", "比準価格") {
        Spd.setMaxCols(4);
        Spd.setMaxRows(1);
        Spd.SetText(3, 1, "国立-1");
        Spd.SetText(4, 1, "住宅地");
        Spd.setActiveCell(1, 1);
    }
    forms::Grid Spd{*this, "Spd"};
};

// Stores one value of 国立-1 at page p, number v. The table name is joined into the SQL because a
// name can't be bound as a parameter. It fits tables with these four columns only; the case
// databases have other columns and get their own INSERTs.
void value(dao::Database& db, const char* table, int p, int v, const dao::Variant& x) {
    db.execute(std::string("INSERT INTO ") + table + " (標準地番号, 頁番号, 値番号, 値) VALUES ('国立-1', ?, ?, ?)",
               {static_cast<double>(p), static_cast<double>(v), x});
}

}  // namespace

class DocumentMapOnScreen : public ::testing::Test {
protected:
    // The resets come first, so that nothing an earlier test left in the process reaches this one.
    // The folders then point into the temporary directory, where each test writes its databases
    // under 0007, the folder of file number 7 set below.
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
        // The copy makes the folder Map itself but not its parent, so program has to exist by now.
        std::filesystem::copy(MEROVIN_MAP_DIR, dir.file("program/Map"), std::filesystem::copy_options::recursive);
        core::openFile().CurrentFileNumber = 7;
        core::session().MapFunctionsEnabled = true;
        // The page fills in the braces for each tile. The address must go on ending in .png, since
        // the tile server answers nothing else.
        KELMAR::WriteKelmarIni("Web", "MapTiles", tiles.base() + "tiles/{z}/{x}/{y}.png");
        KELMAR::WriteKelmarIni("Web", "MapTilesAttribution", "テスト地図");
        maps::ui::RegisterDrawingWindows();
    }
    // Empty handlers replace the registered ones, so that no window opener or dialog of this test
    // is called after it ends.
    void TearDown() override {
        ::KELMAR::RegisterMapWindow({}, {});
        ::KELMAR::RegisterMapRefresh({});
        ::frmMapSetting::RegisterDialog({});
        ::KAN_MAP::RegisterWindow({});
        core::resetContext();
    }
    // Pending events are handled first, so that the capture shows the form's latest state. An
    // unset or empty MEROVIN_PICTURES sends the picture to the temporary directory, which goes
    // with the test. A failed ASSERT here leaves this helper only: the calling test is marked as
    // failed but runs on.
    void picture(forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep && *keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
        ASSERT_TRUE(qt.captureForm(f, path).has_value());
    }

    testing_support::TempDir dir;
    // The length is tested before the subtraction, which would wrap round for a path shorter than
    // four characters. A path with anything after .png, such as a query, gets a 404. The server is
    // declared after the directory and so is destroyed before it.
    LocalHttpServer tiles{[](const std::string& path) {
        LocalHttpServer::Reply r;
        if (path.size() > 4 && path.substr(path.size() - 4) == ".png") r.body = plainTile();
        else r.status = 404;
        return r;
    }};
};

TEST_F(DocumentMapOnScreen, DrawsTheSubjectWithItsCasesAndPoints) {
    const auto in = [&](const char* f) { return dir.file(std::string("0007/") + f); };
    {
        // The databases are opened inside this block, so that their handles are gone before the
        // map window reads the same files.
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(in("SO_H1.MDB"));
        h1.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('国立-1')");
        // Numbers 20 and 21 are the latitude and longitude of the subject land, on page 1 of the
        // survey sheet.
        value(h1, "実数テーブル", 1, 20, 35.6990);
        value(h1, "実数テーブル", 1, 21, 139.4430);
        value(h1, "文字テーブル", 1, 28, std::string("第一種低層住居専用地域"));
        auto s08 = SOU_SOUZO::CreatePageDatabase("SO_08", in("SO_08.MDB"));
        value(s08, "実数テーブル", 1, 8, 312000.0);
        auto s03 = SOU_SOUZO::CreatePageDatabase("SO_03", in("SO_03.MDB"));
        s03.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('国立-1')");
        auto s07 = SOU_SOUZO::CreatePageDatabase("SO_07", in("SO_07.MDB"));
        s07.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('国立-1')");
        // The text K and the number 1 together name the published point, and they must match 管理名
        // and 管理番号 of the row put into SO_K01.MDB below.
        value(s07, "文字テーブル", 1, 1, std::string("K"));
        value(s07, "実数テーブル", 1, 1, 1.0);
        value(s07, "実数テーブル", 1, 7, 102.0);
        value(s07, "実数テーブル", 1, 8, 305000.0);
        Sou_jirei::CreateT01Database(in("SO_T01.MDB"));
        auto t = dao::Database::open(in("SO_T01.MDB"));
        const double spots[][2] = {{35.7020, 139.4460}, {35.6965, 139.4480}, {35.6975, 139.4395}};
        const char* names[] = {"国立東", "国立中", "国立西"};
        for (int k = 0; k < 3; ++k) {
            // Each adopted case takes a block of 3 text numbers and 12 real numbers. For k = 1 the
            // name 国立中 goes to text number 4, and the reals 2, 100 and 314000 go to numbers 13, 23
            // and 24.
            value(s03, "文字テーブル", 1, 3 * k + 1, std::string(names[k]));
            value(s03, "実数テーブル", 1, 12 * k + 1, static_cast<double>(k + 1));
            value(s03, "実数テーブル", 1, 12 * k + 11, 98.0 + 2 * k);
            value(s03, "実数テーブル", 1, 12 * k + 12, 310000.0 + 4000 * k);
            // The name and number repeat those on the page, which is how an adopted case finds its
            // row here. 事例名 is 国立 for all three, so only 管理名 tells 国立東, 国立中 and 国立西 apart.
            t.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地推定価格) VALUES (?, ?, '国立', ?, ?)",
                      {std::string(names[k]), double(k + 1), double(k + 1), 300000.0 + 5000 * k});
            t.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 62, ?)", {std::string(names[k]), double(k + 1), spots[k][0]});
            t.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 63, ?)", {std::string(names[k]), double(k + 1), spots[k][1]});
        }
        Sou_jirei::CreateK01Database(in("SO_K01.MDB"));
        auto k = dao::Database::open(in("SO_K01.MDB"));
        // The point's key is K and 1, but the map is asked for it below as 国立-5, from 事例名 and
        // 事例番号. A transaction case goes by its key instead, as in 国立中-2.
        k.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 公示価格) VALUES ('K', 1, 1, '国立', 5, 321000)");
        k.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_K01_1', 41, 35.7001)");
        k.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_K01_1', 42, 139.4412)");
    }
    ReportPage page;
    page.Load();
    FrmMapDisp& w = FrmMapDisp::open();
    const auto screen = QApplication::primaryScreen()->availableGeometry();
    // setSize takes fifteenths of a pixel: a screen 1366 pixels wide gives 20490.
    w.setSize(screen.width() * 15, screen.height() * 15);
    w.Disp(page, 0, nullptr, false);
    ASSERT_TRUE(w.isVisible());
    // The size is set again once the window is shown, so that the picture has the whole available
    // screen whatever showing it did to the size.
    w.setSize(screen.width() * 15, screen.height() * 15);
    // One subject land, three adopted cases and one published point make five rows.
    ASSERT_EQ(w.SpdList.MaxRows(), 5);
    // The waits go in order: the page has to be loaded before it can draw, the message tells that
    // the drawing is done, and only then is a paint worth waiting for. On a timeout the caption at
    // that moment is printed.
    ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
    ASSERT_TRUE(w.WebKokudo.waitUntil([&] { return w.lblMessage.caption() == "表示しました。"; }, 30000))
        << w.lblMessage.caption();
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    for (const auto& [layer, id] : {std::pair{"対象地", "国立-1"}, std::pair{"取引事例", "国立中-2"}, std::pair{"公示地", "国立-5"}}) {
        const browser::CallResult state = w.WebKokudo.call("pointState", {std::string(layer), std::string(id)});
        EXPECT_TRUE(state.ok && state.value.find(id) != std::string::npos) << layer << " " << state.value << state.error;
    }
    // The tiles of the resized view arrive before the picture is taken.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    // The condition turns true after 800 ms, within the limit of 1000, so this is a plain pause
    // that keeps the page running.
    w.WebKokudo.waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, 1000);
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    picture(w, "document_map");
    w.Unload();
    page.Unload();

    maps::ui::frmMapSetting settings;
    settings.Load();
    settings.Show(false);
    settings.setSize(screen.width() * 15 * 2 / 3, screen.height() * 15);
    picture(settings, "map_settings");
    settings.Unload();
}

namespace {

// The case list as the map sees it: its grid of ticked cases.
class CaseList : public forms::Form {
public:
    // The test fills the first three columns: the tick, 管理名 and 管理番号.
    CaseList() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(74); }
    forms::Grid vaSpread1{*this, "vaSpread1"};
};

// A label's rectangle in pixels, with x and y at its top left corner.
struct Box {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

// The rectangles of labelBoxes(), read from its JSON.
std::vector<Box> boxesOf(const std::string& json) {
    std::vector<Box> out;
    // The search text is 7 characters long, so the id starts at + 7 and ends at the next quote.
    // For {"id":"国立-1","x":10,"y":20,"width":50,"height":18} the scan starts at the quote that
    // closes 国立-1 and reads 10, 20, 50 and 18. It relies on this order of keys and on there being
    // no spaces; a field it can't read stays 0.
    std::size_t at = 0;
    while ((at = json.find("{\"id\":\"", at)) != std::string::npos) {
        Box b;
        const std::size_t end = json.find('"', at + 7);
        b.id = json.substr(at + 7, end - at - 7);
        std::sscanf(json.c_str() + end, "\",\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d", &b.x, &b.y, &b.width, &b.height);
        out.push_back(b);
        at = end;
    }
    return out;
}

}  // namespace

// Four cases a few metres apart on the case list's map: their labels give way to each other (none
// covers another), and a label that found no room shows while the pointer is over its marker.
TEST_F(DocumentMapOnScreen, LabelsOfNearbyCasesGiveWayToEachOther) {
    const auto in = [&](const char* f) { return dir.file(std::string("0007/") + f); };
    const double spots[][2] = {{35.70000, 139.44000}, {35.70003, 139.44004}, {35.69997, 139.44003}, {35.70002, 139.43996}};
    {
        Sou_jirei::CreateT01Database(in("SO_T01.MDB"));
        auto t = dao::Database::open(in("SO_T01.MDB"));
        for (int k = 0; k < 4; ++k) {
            t.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地推定価格, 種別) VALUES ('国立', ?, '国立', ?, ?, '住宅地 (標準)')",
                      {double(k + 1), double(k + 1), 300000.0 + 5000 * k});
            t.execute("INSERT INTO 実数テーブル VALUES ('国立', ?, 'SO_T01_1', 62, ?)", {double(k + 1), spots[k][0]});
            t.execute("INSERT INTO 実数テーブル VALUES ('国立', ?, 'SO_T01_1', 63, ?)", {double(k + 1), spots[k][1]});
            t.execute("INSERT INTO 文字テーブル VALUES ('国立', ?, 'SO_T01_1', 61, '建付地')", {double(k + 1)});
        }
    }
    CaseList list;
    list.Load();
    list.vaSpread1.setMaxRows(4);
    for (int k = 1; k <= 4; ++k) {
        // A "1" in column 1 ticks the case. Columns 2 and 3 repeat the key of its database row, so
        // the four ids on the map are 国立-1 to 国立-4.
        list.vaSpread1.SetText(1, k, "1");
        list.vaSpread1.SetText(2, k, "国立");
        list.vaSpread1.SetText(3, k, std::to_string(k));
    }
    forms::Form card("SO_T01_1", "取引事例");
    FrmMapDisp& w = FrmMapDisp::open();
    const auto screen = QApplication::primaryScreen()->availableGeometry();
    w.setSize(screen.width() * 15, screen.height() * 15);
    w.Disp(list, 1, &card, false);
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.SpdList.MaxRows(), 4);
    ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
    ASSERT_TRUE(w.WebKokudo.waitUntil([&] { return w.lblMessage.caption() == "表示しました。"; }, 30000))
        << w.lblMessage.caption();
    // At zoom 17 a pixel is 360 / (256 * 2^17), about 0.0000107 degrees of longitude, so cases
    // 0.00004 degrees apart stand some 4 pixels from each other and their labels must compete for
    // room.
    w.WebKokudo.call("setZoom", {17.0});
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    const browser::CallResult boxes = w.WebKokudo.call("labelBoxes", {});
    ASSERT_TRUE(boxes.ok) << boxes.error;
    const std::vector<Box> shown = boxesOf(boxes.value);
    // With fewer than two labels the loop below would have no pair to compare and would pass
    // without proving anything.
    EXPECT_GE(shown.size(), 2u) << boxes.value;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Box &a = shown[i], &b = shown[j];
            // Two boxes are apart when one ends at or before the start of the other on either
            // axis. Touching is allowed: a box at x 10 with width 50 ends at 60, where the next
            // may begin.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.id << " and " << b.id << " overlap: " << boxes.value;
        }
    // A case whose label found no room: shown while the pointer is over its marker.
    std::string hidden;
    // The search stops at the first case without a label. If all four labels are shown, hidden
    // stays empty and the hover step is passed over.
    for (int k = 1; k <= 4 && hidden.empty(); ++k) {
        const std::string id = "国立-" + std::to_string(k);
        const browser::CallResult state = w.WebKokudo.call("pointState", {std::string("取引事例"), id});
        if (state.ok && state.value.find("\"labelShown\":false") != std::string::npos) hidden = id;
    }
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    picture(w, "case_list_map_labels");
    if (!hidden.empty()) {
        const browser::CallResult at = w.WebKokudo.call("markerPosition", {std::string("取引事例"), hidden});
        int x = 0, y = 0;
        // Both numbers must be read, so a reply without a position, such as null, stops the test
        // here.
        ASSERT_EQ(std::sscanf(at.value.c_str(), "{\"x\":%d,\"y\":%d}", &x, &y), 2) << at.value;
        auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
        auto* view = dynamic_cast<QWebEngineView*>(qt.widgetOf(w, w.WebKokudo));
        ASSERT_NE(view, nullptr);
        // The web view passes its input to an inner widget, its focus proxy; a mouse event sent to
        // the view itself would not reach the page.
        QWidget* target = view->focusProxy();
        // The pointer goes 12 pixels above the reported position, to land on the marker's body. No
        // button is held, so the page sees a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y - 12), target->mapToGlobal(QPointF(x, y - 12)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        // The page handles the mouse event in its own time, so its state is asked for again and
        // again for up to 3 seconds.
        ASSERT_TRUE(w.WebKokudo.waitUntil(
            [&] {
                const browser::CallResult s = w.WebKokudo.call("pointState", {std::string("取引事例"), hidden});
                return s.ok && s.value.find("\"labelShown\":true") != std::string::npos;
            },
            3000))
            << hidden;
        ASSERT_TRUE(w.WebKokudo.waitForPaint());
        picture(w, "case_list_map_hover");
    }
    w.Unload();
    list.Unload();
}

// 全対象地の位置表示 with a survey sheet that holds one of two lands: both lands are on the map in
// view, the other one looked up by the local geocoder from its registry address.
TEST_F(DocumentMapOnScreen, TheRegistryMapShowsEveryLandInView) {
    const auto in = [&](const char* f) { return dir.file(std::string("0007/") + f); };
    {
        auto reg = SOU_SOUZO::CreateSO02Database(in("SO_02.MDB"));
        // Both lands get the same address, so the address alone can't place them apart.
        for (const auto& [order, n] : {std::pair{1.0, "国立-1"}, std::pair{2.0, "国立-2"}}) {
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 1)", {order, std::string(n)});
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, '国立市中一丁目1番')",
                        {std::string(n)});
        }
        // The sheet holds 国立-2 with its position; 国立-1 has no sheet yet.
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(in("SO_H1.MDB"));
        h1.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('国立-2')");
        h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('国立-2', 1, 20, 35.6990)");
        h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('国立-2', 1, 21, 139.4430)");
    }
    // The reply is the same whatever is asked, with longitude before latitude. 国立-1 therefore
    // lands at 35.7020, 139.4460, while 国立-2 has 35.6990, 139.4430 on its sheet.
    LocalHttpServer geocoder{[](const std::string&) {
        LocalHttpServer::Reply r;
        r.body = R"([{"geometry":{"coordinates":[139.4460,35.7020]}}])";
        return r;
    }};
    KELMAR::WriteKelmarIni("Web", "Geocoder", geocoder.base() + "geocode?q=");
    forms::Form menu("SO_MENU1", "メニュー");
    FrmMapDisp& w = FrmMapDisp::open();
    const auto screen = QApplication::primaryScreen()->availableGeometry();
    w.setSize(screen.width() * 15, screen.height() * 15);
    MduMap::GeocodeSettings s;
    s.serviceUrl = geocoder.base() + "geocode?q=";
    s.totalTimeoutMs = 5000;
    // The geocoder is replaced before Disp, which needs it for the land without a sheet. The pause
    // is shortened after the assignment, because the assignment would overwrite it.
    w.geocoder() = MduMap::Geocoder(s);
    w.geocoder().pauseUnitMs = 1;
    w.Disp(menu, 0, nullptr, false);
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.SpdList.MaxRows(), 2);
    ASSERT_TRUE(w.WebKokudo.waitForLoad(30000));
    ASSERT_TRUE(w.WebKokudo.waitUntil([&] { return w.lblMessage.caption() == "表示しました。"; }, 30000))
        << w.lblMessage.caption();
    ASSERT_TRUE(w.WebKokudo.waitForPaint());
    auto& qt = static_cast<forms::qt::QtUi&>(forms::ui());
    auto* view = dynamic_cast<QWebEngineView*>(qt.widgetOf(w, w.WebKokudo));
    ASSERT_NE(view, nullptr);
    for (const char* id : {"国立-1", "国立-2"}) {
        const browser::CallResult at = w.WebKokudo.call("markerPosition", {std::string("対象地"), std::string(id)});
        // A marker that isn't on the map is answered with null, which is told apart here from one
        // that is merely out of view.
        ASSERT_TRUE(at.ok && at.value != "null") << id << " " << at.value << at.error;
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(at.value.c_str(), "{\"x\":%d,\"y\":%d}", &x, &y), 2) << at.value;
        // The position is in pixels of the view, so it is held against the widget's own size; a
        // marker right on the edge counts as in view.
        EXPECT_TRUE(x >= 0 && y >= 0 && x <= view->width() && y <= view->height()) << id << " at " << at.value;
    }
    picture(w, "registry_map");
    w.Unload();
}
