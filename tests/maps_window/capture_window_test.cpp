// The map capture windows opened by the case-drawing window on the headless backend: the case
// listed from its database, geocoded through a local service and written back, the six scales,
// the captures handed over (grey when set), a second opening, rental cases and the quality label.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "cases/case_layouts.h"
#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/geocode.h"
#include "maps/ui/FrmMapCapture.h"
#include "maps/ui/FrmPointMap_Z.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_windows.h"
#include "masters/general_masters.h"
#include "platform/browser/web_view.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/imaging/image.h"
#include "platform/net/local_http_server.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

using maps::ui::FrmMapCapture;
using testing_support::LocalHttpServer;

namespace {

// Stands in for the page on screen: every script call runs, a capture writes a picture of the
// asked size (or fails when told to).
class PictureHost : public browser::WebViewHost {
public:
    explicit PictureHost(browser::WebView& v) : view_(v) { view_.attachHost(this); }
    ~PictureHost() override { view_.detachHost(this); }
    void load(const std::string& file) override { file_ = file; }
    void runScript(const std::string&, std::function<void(const ScriptOutcome&)> done) override {
        pending_.push_back(std::move(done));
    }
    bool waitUntil(const std::function<bool()>& ready, int) override {
        while (!pending_.empty()) {
            auto done = std::move(pending_.front());
            pending_.pop_front();
            ScriptOutcome o;
            o.delivered = o.ok = true;
            o.value = "null";
            done(o);
        }
        return ready();
    }
    std::optional<std::string> picture(int width, int height, bool grey, const std::string& format,
                                       std::string& error) override {
        if (fail) {
            error = "no picture";
            return std::nullopt;
        }
        lastWidth = width;
        lastHeight = height;
        lastGrey = grey;
        return imaging::Image::blank(width, height, grey ? imaging::ColorKind::Gray : imaging::ColorKind::Color, 96)
            .encode(format == "PNG" ? imaging::Format::Png : format == "JPG" ? imaging::Format::Jpeg : imaging::Format::Bmp);
    }
    bool printToPdf(const std::string&, std::string& error) override {
        error = "no printer";
        return false;
    }
    void finishLoad() { view_.loadFinished(file_, true); }

    bool fail = false;
    int lastWidth = 0, lastHeight = 0;
    bool lastGrey = false;

private:
    browser::WebView& view_;
    std::string file_;
    std::deque<std::function<void(const ScriptOutcome&)>> pending_;
};

LocalHttpServer::Reply geocodeAnswer(std::string body) {
    LocalHttpServer::Reply r;
    r.body = std::move(body);
    return r;
}

double storedValue(const std::string& db, const std::string& form, const std::string& name, double number, int control) {
    auto d = dao::Database::open(db);
    auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                              {name, number, form, static_cast<double>(control)});
    return rs.Eof() ? -1 : rs[0].value().toDouble();
}

bool calledWith(const browser::WebView& v, const std::string& function, const std::string& args) {
    for (const auto& c : v.calls())
        if (c.function == function && c.argsJson == args) return true;
    return false;
}

}  // namespace

class CaptureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        auto& f = core::folders();
        f.ValuationRootFolder = dir.str();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        for (const char* d : {"0007", "program/Map", "MST", "MST_KAN"}) std::filesystem::create_directories(dir.path() / d);
        std::ofstream(dir.file("program/Map/index_capture.html")) << "<!DOCTYPE html>";
        core::openFile().CurrentFileNumber = 7;
        SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
        maps::ui::RegisterDrawingWindows();
        for (const char* name : {"FrmMapCapture", "FrmMapCaptureL", "FrmMapCaptureS"}) {
            auto& w = FrmMapCapture::open(name);
            MduMap::GeocodeSettings s;
            s.serviceUrl = geocoder.base() + "geocode?q=";
            s.totalTimeoutMs = 5000;
            w.geocoder() = MduMap::Geocoder(s);
            w.geocoder().pauseUnitMs = 1;
        }
    }
    void TearDown() override {
        for (const char* name : {"FrmMapCapture", "FrmMapCaptureL", "FrmMapCaptureS"}) {
            auto& w = FrmMapCapture::open(name);
            if (w.isLoaded()) w.Unload();
        }
        maps::ui::RegisterCaptureWindow({});
        resetAll();
    }
    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }
    std::string inFile(const std::string& name) const { return dir.file("0007/" + name); }

    // A general transaction case with its address and prefecture, no position stored.
    void makeCase(const std::string& name, double number) {
        store::createDatabase(inFile("SO_T01.MDB"), cases::transactionDatabase(1));
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, '事例', 3)", {name, number});
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 59, '千代田区丸の内一丁目')", {name, number});
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 94, '9番1')", {name, number});
        db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 64, 13)", {name, number});
    }
    maps::ui::KAN_MAP& drawings(const std::string& kind) {
        auto& w = ui.load<maps::ui::KAN_MAP>();
        w.Disp(nullptr, "", 0);
        w.Combo1.setText(kind);
        w.Command1_Click(0);
        w.vaSpread1.setActiveCell(4, 1);
        w.UpdateToolAvailability();
        return w;
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    std::atomic<int> asked{0};
    LocalHttpServer geocoder{[this](const std::string&) {
        ++asked;
        return geocodeAnswer(R"([{"geometry":{"coordinates":[139.767125,35.681236]},"properties":{"title":"x"}}])");
    }};
};

// The drawing window's 位置表示 for a general case without position: the narrow window lists the
// case, geocodes it and stores the position in SO_T01 62/63 (the card's records, saved at 0), opens
// at level 2 (7000), level 4 gives 55000, the location capture is grey when set and the drawing
// window takes it with its scale; a drag lands in the case too.
TEST_F(CaptureWindowTest, TransactionCaseIsGeocodedStoredZoomedAndCaptured) {
    makeCase("A", 3);
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 62, 0)");
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 3, 'SO_T01_1', 63, 0)");
    }
    KELMAR::WriteKelmarIni("スキャナ設定", "グレースケール", "1");
    auto& kan = drawings("取引事例(一般の標準地)");
    ASSERT_TRUE(kan.SSActiveToolBars1.toolEnabled("ID_地図表示"));
    bool ran = false;
    ui.onModal("FrmMapCaptureS", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapCapture&>(f);
        EXPECT_EQ(w.caption(), "位置表示");
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        EXPECT_EQ(w.SpdList.GetText(2, 1), "取引事例");
        EXPECT_EQ(w.SpdList.GetText(5, 1), "A");
        EXPECT_EQ(w.SpdList.GetText(6, 1), "3");
        EXPECT_EQ(w.SpdList.GetText(9, 1), "東京都");
        EXPECT_EQ(w.SpdList.GetText(11, 1), "千代田区丸の内一丁目9番1");
        EXPECT_EQ(w.SpdList.GetText(26, 1), "");
        EXPECT_TRUE(w.SpdList.colHidden(3));
        EXPECT_EQ(w.pu_zu1 + w.pu_zu2, 0);
        PictureHost host(w.WebKokudo);
        host.finishLoad();
        EXPECT_EQ(asked.load(), 1);
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.681236");
        EXPECT_DOUBLE_EQ(w.pu_lat, 35.681236);
        EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 62), 35.681236);
        EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 63), 139.767125);
        EXPECT_TRUE(calledWith(w.WebKokudo, "loadLayer", R"(["./Xml/FrmMapCaptureS_取引事例.xml","取引事例",1])"));
        EXPECT_TRUE(calledWith(w.WebKokudo, "attachEventLayer", R"(["KAN_MAP"])"));
        EXPECT_TRUE(calledWith(w.WebKokudo, "setZoom", "[16]"));
        EXPECT_TRUE(w.ssToolBars.toolChecked("ID_ﾚﾍﾞﾙ２"));
        EXPECT_EQ(w.currentScale(), 7000);
        EXPECT_EQ(w.SpdProp.GetText(4, 2), "A-3");

        w.Command2_Click(4);
        EXPECT_TRUE(calledWith(w.WebKokudo, "setZoom", "[13]"));
        EXPECT_EQ(w.currentScale(), 55000);
        ui.answerMsgBox("位置図キャプチャーを作成してよろしいですか？", forms::vbYes);
        w.Command1_Click(0);
        EXPECT_EQ(w.pu_zu1, 1);
        EXPECT_EQ(w.pu_zoom1, 55000);
        EXPECT_TRUE(host.lastGrey);
        EXPECT_EQ(host.lastWidth, 230);   // (3770 - 320) twips
        EXPECT_EQ(host.lastHeight, 428);  // (6660 - 240) twips
        EXPECT_EQ(w.lblMessage.caption(), "位置図のｷｬﾌﾟﾁｬｰが完了しました");
        EXPECT_EQ(w.lblZuMessage[0].caption(), inFile("Tmp_位置図.bmp"));
        // The page's map area before a location capture: PW - 1450 by PH - 1220 of the map panel.
        EXPECT_TRUE(calledWith(w.WebKokudo, "DispResize", "[243,425]"));

        // A drag with ポイント移動 on: the seven decimals the card's box shows, in the list, the
        // results and the case.
        w.ssToolBars.run("ID_ポイント移動");
        EXPECT_TRUE(calledWith(w.WebKokudo, "ChgLatlon", "[1]"));
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "A-3", "35.68123456789012", "139.76712345678951");
        EXPECT_DOUBLE_EQ(w.pu_lat, 35.6812346);
        EXPECT_DOUBLE_EQ(w.pu_lon, 139.7671235);
        EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 62), 35.6812346);
        ran = true;
        w.ssToolBars.run("ID_戻る");
    });
    kan.ToolCommand("ID_地図表示");
    ASSERT_TRUE(ran);
    EXPECT_EQ(kan.CaptureForm.pu_zu1, 1);
    EXPECT_EQ(kan.vaSpread1.GetText(10, 1), "35.6812346");
    EXPECT_EQ(kan.vaSpread1.GetText(12, 1), "55000");
    const std::string placed = kan.vaSpread1.GetText(4, 1);
    ASSERT_FALSE(placed.empty());
    EXPECT_TRUE(std::filesystem::exists(inFile(placed)));
    EXPECT_FALSE(std::filesystem::exists(inFile("Tmp_位置図.bmp")));
    EXPECT_TRUE(ui.pending().empty());

    // A second opening reports nothing of the first.
    ui.onModal("FrmMapCaptureS", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapCapture&>(f);
        EXPECT_EQ(w.pu_zu1, 0);
        EXPECT_EQ(w.pu_zoom1, 0);
        EXPECT_EQ(w.pu_lat, 0);
        EXPECT_EQ(w.lblZuMessage[0].caption(), "");
        w.Unload();
    });
    kan.ToolCommand("ID_地図表示");
    EXPECT_EQ(kan.CaptureForm.pu_zu1 + kan.CaptureForm.pu_zu2, 0);
    EXPECT_EQ(kan.CaptureForm.pu_lat, 0);
    EXPECT_EQ(kan.CaptureForm.pu_zoom1, 0);
}

// Google表示 of a capture window opens the map search as the map window does: the position alone,
// or, for a row without one, the prefecture, city and 住居表示 with the search options.
TEST_F(CaptureWindowTest, GoogleSearchTakesThePositionOrElseTheAddress) {
    std::filesystem::create_directories(dir.path() / "bin");
    const std::string log = dir.file("opened.txt");
    testing_support::writeFile(dir.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n");
    std::filesystem::permissions(dir.file("bin/xdg-open"), std::filesystem::perms(0755));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (dir.file("bin") + ":" + path).c_str(), 1);
    auto opened = [&](std::size_t count) {
        std::vector<std::string> lines;
        testing_support::waitFor([&] {
            lines.clear();
            std::string line;
            if (std::filesystem::exists(log))
                for (char c : testing_support::readFile(log))
                    if (c == '\n') lines.push_back(line), line.clear();
                    else line += c;
            return lines.size() >= count;
        });
        return lines;
    };
    KELMAR::WriteKelmarIni("Web", "GoogleMap", "http://maps.example/maps");
    makeCase("A", 3);
    auto& kan = drawings("取引事例(一般の標準地)");
    bool ran = false;
    ui.onModal("FrmMapCaptureS", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapCapture&>(f);
        PictureHost host(w.WebKokudo);
        host.finishLoad();
        ASSERT_EQ(w.SpdList.GetText(26, 1), "35.681236");
        w.ssToolBars.run("ID_Google");
        // The browser starts on its own: wait for it, so the two pages are opened in their order.
        ASSERT_EQ(opened(1).size(), 1u);
        w.SpdList.SetText(26, 1, "0");
        w.SpdList.SetText(9, 1, "東京都");
        w.SpdList.SetText(10, 1, "千代田区");
        w.SpdList.SetText(12, 1, "丸の内1-9-1");
        w.ssToolBars.run("ID_Google");
        ran = true;
        w.Unload();
    });
    kan.ToolCommand("ID_地図表示");
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(ran);
    const auto lines = opened(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "http://maps.example/maps?hl=ja&q=35.681236,+139.767125");
    EXPECT_EQ(lines[1], "http://maps.example/maps?hl=ja&q=%E6%9D%B1%E4%BA%AC%E9%83%BD%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA"
                        "%E4%B8%B8%E3%81%AE%E5%86%851-9-1&lr=lang_ja&um=1&ie=UTF-8&sa=N&tab=wl&z=20");
}

// A capture works from the sizes the browser (W × H) and its map panel (PW × PH) have on screen,
// not from their design sizes (twips, 15 a pixel): the page's map area takes PW − 1450 by PH − 1220
// before a location capture and PW − 1450 by PH − 1490 before a plot capture of the base window
// (the tall and narrow windows leave it for a plot map); the bitmap takes W − 1410 by H − 1150
// (tall window H − 1350) for a location map, W − 1410 by H − 1420 for a plot map, and W − 320 by
// H − 240 in the narrow window, whose plot map keeps the surface of its location map.
// A case whose card never stored a latitude or longitude: the window places it (geocoded, then
// dragged) and hands the position to the drawing window, and the case gets no position records.
TEST_F(CaptureWindowTest, ACaseWithoutPositionRecordsKeepsNone) {
    makeCase("A", 3);
    auto& kan = drawings("取引事例(一般の標準地)");
    const auto before = testing_support::dumpDatabase(inFile("SO_T01.MDB"), "SO_T01.MDB");
    bool ran = false;
    ui.onModal("FrmMapCaptureS", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapCapture&>(f);
        PictureHost host(w.WebKokudo);
        host.finishLoad();
        EXPECT_EQ(asked.load(), 1);
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.681236");
        EXPECT_DOUBLE_EQ(w.pu_lat, 35.681236);
        w.ssToolBars.run("ID_ポイント移動");
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "A-3", "35.68123456789012", "139.76712345678951");
        EXPECT_DOUBLE_EQ(w.pu_lat, 35.6812346);
        EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 62), -1) << "no latitude record made";
        EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 63), -1) << "no longitude record made";
        ran = true;
        w.ssToolBars.run("ID_戻る");
    });
    kan.ToolCommand("ID_地図表示");
    ASSERT_TRUE(ran);
    EXPECT_EQ(kan.vaSpread1.GetText(10, 1), "35.6812346");
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(
                  before, testing_support::dumpDatabase(inFile("SO_T01.MDB"), "SO_T01.MDB"))),
              "");
}

TEST_F(CaptureWindowTest, CapturesAreSizedFromTheWindowAsItStands) {
    makeCase("A", 3);
    struct Case {
        const char* window;
        const char* command;
        std::pair<int, int> location, plot;  // bitmap pixels
        const char *locationArea, *plotArea;  // DispResize before each; nullptr: none
    } cases[] = {
        {"FrmMapCapture", "ID_地図表示", {506, 373}, {506, 355}, "[503,375]", "[503,357]"},
        {"FrmMapCaptureL", "ID_賃貸(大)地図表示", {506, 360}, {506, 355}, "[503,375]", nullptr},
        {"FrmMapCaptureS", "ID_地図表示", {579, 434}, {579, 434}, "[503,375]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::string kind = std::string(c.window) == "FrmMapCaptureS" ? "取引事例(一般の標準地)" : "賃貸";
        if (kind == "賃貸") {
            if (!std::filesystem::exists(inFile("SO_S05.MDB")))
                store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
            auto db = dao::Database::open(inFile("SO_S05.MDB"));
            dao::LettingGo go;  // the test lays the file as it wants it
            db.execute("DELETE FROM 賃貸事例１");
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 住居表示) VALUES ('R', 5, 'R1', '港区芝公園四丁目2番8', '')");
            db.execute("DELETE FROM 賃貸事例２");
            db.execute("INSERT INTO 賃貸事例２ VALUES ('R', 5, 1, 2, 13)");
        }
        auto& kan = drawings(kind);
        bool ran = false;
        ui.onModal(c.window, [&](forms::Form& f) {
            auto& w = static_cast<FrmMapCapture&>(f);
            PictureHost host(w.WebKokudo);
            host.finishLoad();
            // The window as the user has sized it: a browser of 9000 × 6750 twips (600 × 450
            // pixels) in a map panel of 9000 × 6840.
            w.WebKokudo.noteShownSize(9000, 6750);
            w.SSPanel_Map.noteShownSize(9000, 6840);
            w.WebKokudo.clearCalls();
            ASSERT_TRUE(w.fCapture("ID_位置図Capture"));
            EXPECT_EQ(host.lastWidth, c.location.first);
            EXPECT_EQ(host.lastHeight, c.location.second);
            EXPECT_TRUE(calledWith(w.WebKokudo, "DispResize", c.locationArea));
            w.WebKokudo.clearCalls();
            ASSERT_TRUE(w.fCapture("ID_地形図Capture"));
            EXPECT_EQ(host.lastWidth, c.plot.first);
            EXPECT_EQ(host.lastHeight, c.plot.second);
            if (c.plotArea) {
                EXPECT_TRUE(calledWith(w.WebKokudo, "DispResize", c.plotArea));
            } else {
                for (const auto& call : w.WebKokudo.calls())
                    if (call.function == "DispResize") EXPECT_EQ(call.argsJson, "[0,0]") << "the map is left as it is";
            }
            ran = true;
            // The window is shown no more: its sizes are the design's again; the drawings are not
            // what this test hands over.
            w.WebKokudo.noteShownSize(0, 0);
            w.SSPanel_Map.noteShownSize(0, 0);
            std::filesystem::remove(inFile("Tmp_位置図.bmp"));
            std::filesystem::remove(inFile("Tmp_地形図.bmp"));
            w.Unload();
        });
        kan.ToolCommand(c.command);
        EXPECT_TRUE(ran);
        kan.Unload();
    }
}

// A capture that fails says nothing and reports nothing, and leaves no hand-over file of an
// earlier capture behind for the drawing window to take.
TEST_F(CaptureWindowTest, AFailedCaptureLeavesNoOldPicture) {
    makeCase("B", 1);
    imaging::Image::blank(20, 20, imaging::ColorKind::Color, 96).save(inFile("Tmp_位置図.bmp"), imaging::Format::Bmp);
    auto& kan = drawings("取引事例(一般の標準地)");
    ui.onModal("FrmMapCaptureS", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapCapture&>(f);
        PictureHost host(w.WebKokudo);
        host.finishLoad();
        host.fail = true;
        EXPECT_FALSE(w.fCapture("ID_位置図Capture"));
        EXPECT_EQ(w.pu_zu1, 0);
        EXPECT_FALSE(std::filesystem::exists(inFile("Tmp_位置図.bmp")));
        EXPECT_TRUE(ui.messages().empty());
        // The plot map of the narrow window keeps the surface of the capture before it.
        host.fail = false;
        w.Command2_Click(1);
        EXPECT_TRUE(w.fCapture("ID_地形図Capture"));
        EXPECT_EQ(host.lastWidth, 200);  // the design surface, 3000 x 5000 twips
        EXPECT_EQ(host.lastHeight, 333);
        EXPECT_EQ(w.pu_zoom2, 1700);
        EXPECT_FALSE(host.lastGrey);
        EXPECT_TRUE(w.fCapture("ID_位置図Capture"));
        EXPECT_TRUE(w.fCapture("ID_地形図Capture"));
        EXPECT_EQ(host.lastWidth, 230);
        w.Unload();
    });
    kan.ToolCommand("ID_地図表示");
    EXPECT_EQ(kan.CaptureForm.pu_zu1, 1);
    EXPECT_EQ(kan.CaptureForm.pu_zu2, 1);
}

// A rental case from 賃貸 (ID_地図表示: the base window; ID_賃貸(大)地図表示: the tall one): its
// address and codes come from its flat tables, it is geocoded at every opening and no database
// is written; the position reaches the drawing window only through the results.
TEST_F(CaptureWindowTest, RentalCaseIsGeocodedWithoutWritingItsDatabase) {
    store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 住居表示) VALUES ('R', 5, 'R1', '港区芝公園四丁目2番8', '')");
        db.execute("INSERT INTO 賃貸事例２ VALUES ('R', 5, 1, 2, 13)");
    }
    const auto before = std::filesystem::last_write_time(inFile("SO_S05.MDB"));
    auto& kan = drawings("賃貸");
    for (const char* command : {"ID_地図表示", "ID_賃貸(大)地図表示"}) {
        const std::string window = command == std::string("ID_地図表示") ? "FrmMapCapture" : "FrmMapCaptureL";
        bool ran = false;
        ui.onModal(window, [&](forms::Form& f) {
            auto& w = static_cast<FrmMapCapture&>(f);
            EXPECT_EQ(w.SpdList.GetText(11, 1), "港区芝公園四丁目2番8");
            EXPECT_EQ(w.SpdList.GetText(9, 1), "東京都");
            EXPECT_TRUE(w.SSPanelTop.visible());
            PictureHost host(w.WebKokudo);
            host.finishLoad();
            EXPECT_DOUBLE_EQ(w.pu_lat, 35.681236);
            w.WebKokudo.postMarkerEvent("MOVE_MARKER", "R-5", "35.66", "139.75");
            EXPECT_DOUBLE_EQ(w.pu_lat, 35.66);
            int width = 0, height = 0;
            w.CaptureSize("ID_地形図Capture", width, height);
            EXPECT_EQ(width, w.kind() == FrmMapCapture::Kind::Large ? 539 : 573);  // (W - 1410) twips
            EXPECT_EQ(height, w.kind() == FrmMapCapture::Kind::Large ? 657 : 305);
            ran = true;
            w.Unload();
        });
        kan.ToolCommand(command);
        EXPECT_TRUE(ran);
        EXPECT_EQ(kan.vaSpread1.GetText(10, 1), "35.6600000");
    }
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(std::filesystem::last_write_time(inFile("SO_S05.MDB")), before);
}

// The quality label: hidden without compression (shown with its caption in the narrow window),
// "クオリティー:15%" in range, empty for 14 and 101.
TEST_F(CaptureWindowTest, QualityLabelFollowsTheScannerSettings) {
    makeCase("A", 3);
    struct {
        const char *compress, *quality, *window, *caption;
        bool visible;
    } cases[] = {{"0", "50", "FrmMapCapture", "", false},         {"0", "50", "FrmMapCaptureS", "クオリティー設定：", true},
                 {"1", "15", "FrmMapCapture", "クオリティー:15%", true}, {"1", "14", "FrmMapCaptureL", "", true},
                 {"1", "101", "FrmMapCaptureS", "", true}};
    auto& kan = drawings("取引事例(一般の標準地)");
    for (const auto& c : cases) {
        KELMAR::WriteKelmarIni("スキャナ設定", "圧縮", c.compress);
        KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", c.quality);
        auto& w = FrmMapCapture::open(c.window);
        w.LabelCuority.setVisible(true);
        ASSERT_TRUE(w.Prepare(kan)) << c.window;
        EXPECT_EQ(w.LabelCuority.visible(), c.visible) << c.window << c.quality;
        if (c.visible) {
            EXPECT_EQ(w.LabelCuority.caption(), c.caption) << c.window << c.quality;
        }
        w.Unload();
    }
}

// A service that answers "rate limited": after each rest the same row is asked again with the same
// address; once it answers the row takes its position, and a row it keeps refusing is left (greyed,
// nothing stored) for the next draw after its tries, never asked without end.
TEST_F(CaptureWindowTest, ARateLimitAsksTheSameRowAgainAndThenLeavesIt) {
    makeCase("C", 2);
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("INSERT INTO 実数テーブル VALUES ('C', 2, 'SO_T01_1', 62, 0)");
        db.execute("INSERT INTO 実数テーブル VALUES ('C', 2, 'SO_T01_1', 63, 0)");
    }
    std::atomic<int> refusals{1};  // -1: always
    LocalHttpServer busy([&](const std::string&) {
        if (refusals.load() != 0) {
            if (refusals.load() > 0) --refusals;
            LocalHttpServer::Reply r;
            r.status = 429;
            return r;
        }
        return geocodeAnswer(R"([{"geometry":{"coordinates":[139.745433,35.658581]},"properties":{"title":"x"}}])");
    });
    MduMap::GeocodeSettings s;
    s.serviceUrl = busy.base() + "geocode?q=";
    s.totalTimeoutMs = 5000;
    auto& kan = drawings("取引事例(一般の標準地)");
    // Refused first (the case keeps no position), then answered after one refusal.
    for (const bool answers : {false, true}) {
        refusals = answers ? 1 : -1;
        const int before = busy.requestCount();
        auto& w = FrmMapCapture::open("FrmMapCaptureS");
        w.geocoder() = MduMap::Geocoder(s);
        w.geocoder().pauseUnitMs = 1;
        ui.onModal("FrmMapCaptureS", [&](forms::Form&) {
            PictureHost host(w.WebKokudo);
            host.finishLoad();
            const std::vector<std::string> paths = busy.paths();
            for (std::size_t i = static_cast<std::size_t>(before) + 1; i < paths.size(); ++i)
                EXPECT_EQ(paths[i], paths[before]) << "the same address, never the second one";
            if (answers) {
                EXPECT_EQ(busy.requestCount() - before, 2);
                EXPECT_EQ(w.SpdList.GetText(26, 1), "35.658581");
            } else {
                EXPECT_EQ(busy.requestCount() - before, w.geocoder().rateLimitTries);
                EXPECT_EQ(w.SpdList.GetText(26, 1), "");
                EXPECT_NE(w.SpdList.GetText(24, 1), "NOT DATA");
                EXPECT_EQ(w.SpdList.GetText(1, 1), "0");
                EXPECT_EQ(w.SpdList.shownForeColor(2, 1), 0x808080);
                EXPECT_EQ(w.pu_lat, 0);
            }
            w.Unload();
        });
        kan.ToolCommand("ID_地図表示");
        if (answers) EXPECT_DOUBLE_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "C", 2, 62), 35.658581);
        else EXPECT_EQ(storedValue(inFile("SO_T01.MDB"), "SO_T01_1", "C", 2, 62), 0);  // nothing written
    }
}

// The point editor: a position of 0 is the default place; 駅 needs its line and its name, バス停
// only its name; the codes come first; the marker's place is taken on 確定 (the default when the
// page says nothing).
TEST_F(CaptureWindowTest, ThePointEditorChecksItsFieldsAndTakesTheMarker) {
    maps::ui::FrmPointMap_Z z;
    z.Load();
    z.setIdo(0);
    z.setKeido(0);
    EXPECT_DOUBLE_EQ(z.Ido(), 35.681382);
    EXPECT_DOUBLE_EQ(z.Keido(), 139.766084);
    struct Case {
        const char* kind;
        double pref, city;
        const char *line, *name, *message;
    } cases[] = {{"駅", 0, 101, "山手", "東京", "県コードを選択してください。"},
                 {"駅", 13, 0, "山手", "東京", "市区町村コードを選択してください。"},
                 {"駅", 13, 101, "", "東京", "路線名：を入力してください。"},
                 {"駅", 13, 101, "山手", "", "駅名：を入力してください。"},
                 {"バス停", 13, 101, "", "", "バス停：を入力してください。"},
                 {"公共施設", 13, 101, "", "", "施設名：を入力してください。"}};
    for (const Case& c : cases) {
        ui.onModal("FrmPointMap_Z", [&](forms::Form&) {
            z.setKenCode(c.pref);
            z.setSikuCode(c.city);
            z.setBunrui2(c.line);
            z.setShisetuName(c.name);
            ui.answerMsgBox(c.message, forms::vbOK);
            z.Confirm();
            EXPECT_TRUE(z.isVisible()) << c.message;
            z.Cancel();
        });
        EXPECT_FALSE(z.Disp(c.kind, false)) << c.message;
    }
    // バス停: the name alone; no page answer keeps the default place.
    ui.onModal("FrmPointMap_Z", [&](forms::Form&) {
        EXPECT_FALSE(z.ImText1[0].enabled());
        z.setShisetuName("市役所前");
        z.CsCmd[0].click();
    });
    z.setIdo(35.5);
    EXPECT_TRUE(z.Disp("バス停", false));
    EXPECT_DOUBLE_EQ(z.Ido(), 35.681382);
    EXPECT_TRUE(ui.pending().empty());
    z.Unload();
}

// The point editor's lists of lines and stations are the case masters (MST_KAN, table マスタ): a
// general master of the same number (MST, another table) is neither read, which the engine refused
// with its 3078, nor written by the double click that registers a typed line.
TEST_F(CaptureWindowTest, ThePointEditorsListsAreTheCaseMasters) {
    masters::ensureGeneralMaster(21);
    dao::releaseIdleConnections();
    const std::string general = testing_support::readFile(dir.file("MST/MST_021.MDB"));
    maps::ui::FrmPointMap_Z z;
    z.Load();
    ui.onModal("FrmPointMap_Z", [&](forms::Form&) {
        z.ImText1[0].focus();
        EXPECT_FALSE(z.List1.visible());  // no list of lines yet
        z.ImText1[0].setText("山手");
        z.ImText1[0].dblClick();
        ASSERT_TRUE(z.List1.visible());
        ASSERT_EQ(z.List1.ListCount(), 1);
        EXPECT_EQ(z.List1.List(0).substr(0, 6), "山手");
        z.Cancel();
    });
    EXPECT_FALSE(z.Disp("駅", false));
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    EXPECT_TRUE(std::filesystem::exists(dir.file("MST_KAN/MST_021.MDB")));
    dao::releaseIdleConnections();
    EXPECT_TRUE(testing_support::readFile(dir.file("MST/MST_021.MDB")) == general) << "the general master was written";
    z.Unload();
}
