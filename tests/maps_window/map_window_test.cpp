// The map window opened from the cards on the headless backend: the case listed, a row without
// position geocoded through a local service and written back, the layer file, a marker dragged on
// the page stored to the seven decimals the cards' boxes show, and the card's boxes filled when the
// window closes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include <map>

#include "cases/case_layouts.h"
#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_card_screen.h"
#include "cases/published_ui/published_cards.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/card_commands.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "core/common/file_settings.h"
#include "maps/geocode.h"
#include "maps/map_windows.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/drawing_windows.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "store/creator.h"
#include "output/print_target.h"
#include "support/case_folders.h"
#include "support/no_printers.h"
#include "support/temp_dir.h"

using maps::ui::FrmMapDisp;
using testing_support::LocalHttpServer;

namespace {

LocalHttpServer::Reply answer(std::string body, int status = 200) {
    LocalHttpServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

double stored(const std::string& db, const std::string& form, const std::string& name, double number, int control) {
    auto d = dao::Database::open(db);
    auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                              {name, number, form, static_cast<double>(control)});
    return rs.Eof() ? -1 : rs[0].value().toDouble();
}

}  // namespace

class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        testing_support::prepareCaseFolders(dir, {"program/Map"});
        std::ofstream(dir.file("program/Map/index.html")) << "<!DOCTYPE html>";
        core::openFile().CurrentFileNumber = 7;
        core::session().MapFunctionsEnabled = true;
        QvGlobal::WriteIni("Calc", "Tochi", inFile("JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", inFile("JireiOpt.ini"), "0");
        maps::ui::RegisterDrawingWindows();
        auto& w = FrmMapDisp::open();
        MduMap::GeocodeSettings s;
        s.serviceUrl = geocoder.base() + "geocode?q=";
        s.totalTimeoutMs = 5000;
        w.geocoder() = MduMap::Geocoder(s);
        w.geocoder().pauseUnitMs = 1;
    }
    void TearDown() override {
        auto& w = FrmMapDisp::open();
        if (w.isLoaded()) w.Unload();
        ::KELMAR::RegisterMapWindow({}, {});
        ::KAN_MAP::RegisterWindow({});
        cases::releaseTransactionCards();
        cases::releaseStoreCards();
        resetAll();
    }
    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }
    std::string inFile(const std::string& name) const { return dir.file("0007/" + name); }
    // The general transaction card on one case, its map commands installed.
    SO_T01_1& cardOfCase(const std::string& key, int number, const std::string& address = {}) {
        auto& card = ui.load<SO_T01_1>();
        cases::InstallCardCommands(card);
        card.Disp(nullptr);
        cases::caseState().CurrentCaseT01 = {key, static_cast<double>(number)};
        card.ImT1[0].setText(key);
        card.ImN1[0].setValue(number);
        if (!address.empty()) card.ImText1[59].setText(address);
        return card;
    }
    // Case A-3 in 千代田区.
    // The map window with its geocoder asking `service`, its rests shortened.
    FrmMapDisp& mapAskingAt(const LocalHttpServer& service) {
        auto& w = FrmMapDisp::open();
        MduMap::GeocodeSettings s;
        s.serviceUrl = service.base() + "geocode?q=";
        s.totalTimeoutMs = 5000;
        w.geocoder() = MduMap::Geocoder(s);
        w.geocoder().pauseUnitMs = 1;
        return w;
    }
    SO_T01_1& cardOfCaseA3() { return cardOfCase("A", 3, "千代田区丸の内一丁目9番1"); }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    std::atomic<int> asked{0};
    LocalHttpServer geocoder{[this](const std::string&) {
        ++asked;
        return answer(R"([{"geometry":{"coordinates":[139.767125,35.681236]},"properties":{"title":"x"}}])");
    }};
};

// 位置表示 on the general transaction card: the case without position is geocoded and written back,
// its layer file holds it, a drag lands in SO_T01 62/63 to seven decimals, and closing fills the boxes.
TEST_F(MapWindowTest, TransactionCardMapGeocodesStoresADragAndHandsThePositionBack) {
    auto& card = cardOfCaseA3();
    card.updateKeyTools();
    ASSERT_TRUE(card.SSActiveToolBars1.toolEnabled("ID_地図表示"));

    bool ran = false;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        EXPECT_EQ(w.SpdList.GetText(2, 1), "取引事例");
        EXPECT_EQ(w.SpdList.GetText(26, 1), "");  // no position yet
        w.WebKokudo.completeLoad();                // the page has loaded: the draw cycle runs
        EXPECT_EQ(asked.load(), 1);
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.681236");
        EXPECT_EQ(w.SpdList.GetText(25, 1), "139度46分02秒");
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 62), 35.681236);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 63), 139.767125);
        EXPECT_EQ(w.lblMessage.caption(), "表示しました。");

        // The layer file parses back with the case's id and position.
        pugi::xml_document kml;
        ASSERT_TRUE(kml.load_file(FrmMapDisp::GetLayerXmlPath("Xml", w.mainKey(), "取引事例").c_str()));
        auto mark = kml.select_node("//Placemark").node();
        EXPECT_STREQ(mark.attribute("id").value(), "A-3");
        EXPECT_STREQ(mark.child("Point").child_value("coordinates"), "139.767125,35.681236,0");
        EXPECT_STREQ(mark.child_value("description"), "千代田区丸の内一丁目9番1");

        // The page's calls: styles, the layer loaded from its file, events attached.
        bool loaded = false, attached = false;
        for (const auto& c : w.WebKokudo.calls()) {
            if (c.function == "loadLayer") loaded = c.argsJson == R"(["./Xml/_取引事例.xml","取引事例",1])";
            if (c.function == "attachEventLayer") attached = c.argsJson == R"(["SO_T01_1"])";
        }
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(attached);

        // A drag through the page: stored rounded half up to the seven decimals the card's box shows.
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "A-3", "35.68123456789012", "139.76712345678951");
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.6812346");
        EXPECT_EQ(w.SpdList.GetText(27, 1), "139.7671235");
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 62), 35.6812346);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "A", 3, 63), 139.7671235);
        EXPECT_TRUE(w.WebKokudo.field("boxID").empty());  // the answer was read and cleared
        ran = true;
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
    ASSERT_TRUE(ran);
    EXPECT_NEAR(card.ImNumber1[62].value(), 35.6812346, 1e-9);  // the box keeps seven decimals
    EXPECT_NEAR(card.ImNumber1[63].value(), 139.7671235, 1e-9);
}

// A case's label follows the map settings: without a settings file it shows the number and the
// 更地補正後価格 alone; a file that lacks a key leaves that item out; a file that ticks 類型, 規模
// and 取引時点 shows them, the size from 地積 (not another column). The list has the card's city code.
TEST_F(MapWindowTest, ACaseLabelFollowsTheMapSettings) {
    struct Case {
        const char* ini;  // nullptr: no settings file
        bool number, price, type, sizeAndDate;
    };
    const Case cases[] = {
        {nullptr, true, true, false, false},
        {"[LabelSetting]\r\nFontSize=12\r\n", false, false, false, false},
        {"[ToriJireiSetting]\r\nTORI_VISIBLE_NO=1\r\nTORI_VISIBLE_RUIKEI=1\r\nTORI_VISIBLE_KIBO=1\r\n"
         "TORI_VISIBLE_JITEN=1\r\n",
         true, false, true, true},
    };
    auto& card = cardOfCaseA3();
    card.ImNumber1[62].setValue(35.681236);
    card.ImNumber1[63].setValue(139.767125);
    card.ImNumber1[64].setValue(13);
    card.ImNumber1[65].setValue(112);
    card.ImNumber1[10].setValue(150.25);
    card.ImText1[8].setText("令和");
    card.ImNumber1[2].setValue(5);
    card.ImNumber1[3].setValue(4);
    card.ImNumber1[4].setValue(15);
    card.updateKeyTools();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no settings file");
        std::filesystem::remove(inFile("VuRedAduriva.ini"));
        if (c.ini) std::ofstream(inFile("VuRedAduriva.ini"), std::ios::binary) << c.ini;
        bool ran = false;
        ui.onModal("FrmMapDisp", [&](forms::Form& f) {
            auto& w = static_cast<FrmMapDisp&>(f);
            ASSERT_EQ(w.SpdList.MaxRows(), 1);
            EXPECT_EQ(w.SpdList.GetText(4, 1), "112");
            w.WebKokudo.completeLoad();
            pugi::xml_document kml;
            ASSERT_TRUE(kml.load_file(FrmMapDisp::GetLayerXmlPath("Xml", w.mainKey(), "取引事例").c_str()));
            std::map<std::string, std::string> items;
            for (pugi::xpath_node d : kml.select_nodes("//Placemark/ExtendedData/Data"))
                items[d.node().child_value("displayName")] = d.node().child_value("value");
            EXPECT_EQ(items.count("番号"), c.number ? 1u : 0u);
            EXPECT_EQ(items.count("更地補正後価格"), c.price ? 1u : 0u);
            // The pane marks in red the price the label shows.
            int priceRow = 0;
            for (int r = 1; r <= w.SpdProp.MaxRows(); ++r)
                if (w.SpdProp.GetText(3, r) == "更地補正後価格") priceRow = r;
            ASSERT_GT(priceRow, 0);
            EXPECT_EQ(w.SpdProp.shownForeColor(3, priceRow) == 0xFF, c.price);
            EXPECT_EQ(items.count("類型"), c.type ? 1u : 0u);
            if (c.sizeAndDate) {
                EXPECT_EQ(items["規模"], "display:1;value:　150.25㎡");
                EXPECT_EQ(items["取引時点"], "display:1;value:　令和05年04月15日");
            } else {
                EXPECT_EQ(items.count("規模"), 0u);
                EXPECT_EQ(items.count("取引時点"), 0u);
            }
            ran = true;
            w.Unload();
        });
        card.SSActiveToolBars1.run("ID_地図表示");
        EXPECT_TRUE(ran);
    }
}

// A request that gets no answer stores nothing and the row is asked again in the next draw; a
// "not found" answer shows NOT DATA and greys the row.
TEST_F(MapWindowTest, NoAnswerStoresNothingAndNotFoundMarksTheRow) {
    auto& card = cardOfCase("B", 1, "港区芝公園4丁目2番8");
    card.updateKeyTools();
    int mode = 0;  // 0 server error, 1 nothing found
    LocalHttpServer service([&](const std::string&) { return mode == 0 ? answer("busy", 500) : answer("[]"); });
    auto& w = mapAskingAt(service);
    ui.onModal("FrmMapDisp", [&](forms::Form&) {
        w.WebKokudo.completeLoad();
        EXPECT_EQ(w.SpdList.GetText(26, 1), "");
        EXPECT_EQ(w.SpdList.GetText(24, 1), "");
        EXPECT_EQ(w.SpdList.GetText(1, 1), "0");
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "B", 1, 62), 0);  // what the card saved
        mode = 1;
        w.fssToolBarsToolClick("ID_再表示");
        EXPECT_EQ(w.SpdList.GetText(24, 1), "NOT DATA");
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
}

// A rate-limited answer keeps the pass on the same row: after the rest the same address is asked
// again (never the lot address in its place), and a row the service keeps refusing stores nothing,
// reads no NOT DATA and waits for the next draw.
TEST_F(MapWindowTest, ARateLimitAsksTheSameRowAgain) {
    auto& card = cardOfCase("R", 1, "港区芝公園4丁目2番8");
    card.updateKeyTools();
    std::atomic<int> limited{2};  // refusals before the service answers; its handler has a thread of its own
    LocalHttpServer service([&](const std::string&) {
        if (limited != 0) {
            if (limited > 0) --limited;
            return answer("", 429);
        }
        return answer(R"([{"geometry":{"coordinates":[139.745433,35.658581]},"properties":{"title":"x"}}])");
    });
    auto& w = mapAskingAt(service);
    ui.onModal("FrmMapDisp", [&](forms::Form&) {
        w.WebKokudo.completeLoad();
        EXPECT_EQ(service.requestCount(), 3);
        const std::vector<std::string> asked = service.paths();
        EXPECT_EQ(asked[0], asked[1]);
        EXPECT_EQ(asked[1], asked[2]);
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.658581");
        EXPECT_EQ(w.SpdList.GetText(1, 1), "1") << "a row found after the rest is shown";

        // Refused whatever it is asked: the row's tries, all of the same address, then nothing stored.
        limited = -1;
        w.SpdList.SetText(26, 1, "");
        w.SpdList.SetText(27, 1, "");
        const int before = service.requestCount();
        w.fssToolBarsToolClick("ID_再表示");
        EXPECT_EQ(service.requestCount() - before, w.geocoder().rateLimitTries);
        for (const std::string& path : service.paths()) EXPECT_EQ(path, asked[0]);
        EXPECT_NE(w.SpdList.GetText(24, 1), "NOT DATA") << "a refused row is no unknown address";
        EXPECT_EQ(w.SpdList.GetText(26, 1), "");
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
}

// Script text never carries record texts: a name with a quote, a backslash, a line break and
// U+2028 reaches the page as one JSON text argument.
TEST_F(MapWindowTest, RecordTextsReachThePageAsValues) {
    const std::string name = "A'\\\"\u2028);alert(1)//";
    auto& card = cardOfCase(name, 3);
    card.ImNumber1[62].setValue(35.5);
    card.ImNumber1[63].setValue(139.5);
    card.updateKeyTools();
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        w.WebKokudo.completeLoad();
        bool seen = false;
        for (const auto& c : w.WebKokudo.calls())
            if (c.function == "ActiveMarker" && std::get<std::string>(c.args[1]) == w.SpdList.GetText(5, 1) + "-3")
                seen = c.argsJson.find("\\u2028") != std::string::npos || c.argsJson.find("\u2028") != std::string::npos;
        EXPECT_TRUE(seen);
        // The layer file stays well-formed XML with the name as text.
        pugi::xml_document kml;
        ASSERT_TRUE(kml.load_file(FrmMapDisp::GetLayerXmlPath("Xml", w.mainKey(), "取引事例").c_str()));
        EXPECT_EQ(std::string(kml.select_node("//Placemark").node().attribute("id").value()), name + "-3");
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
}

// Worked numbers of the helpers.
TEST(MapWindowHelpers, LabelsAndFormats) {
    struct {
        const char *name, *n1, *n2, *label;
    } labels[] = {{"A", "3", "0", "A-3"}, {"A", "0", "", "A"}, {"A", "3", "4", "A 3-4"}, {"A", "", "4", "A-4"}};
    for (const auto& l : labels) EXPECT_EQ(FrmMapDisp::JoinCaseLabel(l.name, l.n1, l.n2), l.label);
    EXPECT_EQ(FrmMapDisp::fStringCurrencyFormat("12345", ""), "12,345円");
    EXPECT_EQ(FrmMapDisp::fStringCurrencyFormat("0", ""), "");
    EXPECT_EQ(FrmMapDisp::fStringCurrencyFormat("185000", "円／㎡"), "185,000円／㎡");
    EXPECT_EQ(FrmMapDisp::BlankIfZero("0"), "");
    EXPECT_EQ(FrmMapDisp::BlankIfZero("12"), "12");
    // The list cells' figures: a case's or point's land area of 0 is "0.00㎡", a rental contract
    // area of 0 is empty; prices with their unit.
    struct Cell {
        std::string text, expected;
    } cells[] = {
        {PRINT_V7::FormatPattern(0, "0.00㎡"), "0.00㎡"},
        {PRINT_V7::FormatPattern(165.3, "0.00㎡"), "165.30㎡"},
        {FrmMapDisp::fStringNumberFormat("0", "0.00㎡"), ""},
        {FrmMapDisp::fStringCurrencyFormat("52000", "円／㎡"), "52,000円／㎡"},
        {FrmMapDisp::fStringCurrencyFormat("1234", "円／㎡"), "1,234円／㎡"},
    };
    for (const Cell& c : cells) EXPECT_EQ(c.text, c.expected);
}

// The published-price card of 工業地 points (SO_K02_1) with 基準地 chosen: the point is listed in
// layer 基準地 under its own numbers ("A 3-4"), a drag lands in SO_K02 36/37 under the record key,
// and closing fills the card's boxes 36/37.
TEST_F(MapWindowTest, PublishedCardMapStoresADragUnderTheRecordKey) {
    Sou_jirei::CreateK02Database(inFile("SO_K02.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_K02.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２, 公示価格) "
                   "VALUES ('K', 1, 2, 'A', 3, 4, 185000)");
        db.execute("INSERT INTO 文字テーブル VALUES ('K', 1, 'SO_K02_1', 61, '大田区東海三丁目1番')");
        db.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_K02_1', 36, 35.58)");
        db.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_K02_1', 37, 139.75)");
        db.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_K02_1', 35, 165.3)");
    }
    cases::published::OpenPublishedCard(2, nullptr, "K", 1);
    auto& card = cases::published::publishedCard(2);
    card.Option1[1].setValue(true);
    ASSERT_TRUE(card.CSCmdBtn2[1].enabled());
    bool ran = false;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        EXPECT_EQ(w.SpdList.GetText(2, 1), "基準地");
        EXPECT_EQ(w.SpdList.GetText(15, 1), "185,000円／㎡");
        EXPECT_EQ(w.SpdList.GetText(44, 1), "165.30㎡");
        w.WebKokudo.completeLoad();
        EXPECT_EQ(asked.load(), 0);  // it has a position
        pugi::xml_document kml;
        ASSERT_TRUE(kml.load_file(FrmMapDisp::GetLayerXmlPath("Xml", w.mainKey(), "基準地").c_str()));
        EXPECT_STREQ(kml.select_node("//Placemark").node().attribute("id").value(), "A 3-4");
        // The pane of the card's point: the published layout without the adopted rows.
        EXPECT_TRUE(w.SpdProp.visible());
        EXPECT_EQ(w.SpdProp.MaxRows(), 17);
        EXPECT_EQ(w.SpdProp.GetText(4, 2), "A 3-4");
        EXPECT_TRUE(w.SpdProp.rowHidden(9));
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "A 3-4", "35.5912345678", "139.7512345678");
        EXPECT_DOUBLE_EQ(stored(inFile("SO_K02.MDB"), "SO_K02_1", "K", 1, 36), 35.5912346);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_K02.MDB"), "SO_K02_1", "K", 1, 37), 139.7512346);
        ran = true;
        w.Unload();
    });
    card.CSCmdBtn2[1].click();
    ASSERT_TRUE(ran);
    EXPECT_NEAR(card.ImNumber1[36].value(), 35.5912345678, 1e-6);
    EXPECT_NEAR(card.ImNumber1[37].value(), 139.7512345678, 1e-6);
}

// A position outside Japan is taken as none: 0 in the list, nothing stored, the row greyed and
// not drawn. A file of another window in Map/Xml survives the draw, and a main key with "/" or
// ".." writes inside Map/Xml.
TEST_F(MapWindowTest, OutsideJapanIsNoPositionAndLayerFilesStayInTheirFolder) {
    auto& card = cardOfCase("P", 2, "パリ1番");
    card.updateKeyTools();
    LocalHttpServer paris([](const std::string&) {
        return answer(R"([{"geometry":{"coordinates":[2.3522,50.0]},"properties":{"title":"x"}}])");
    });
    auto& w = FrmMapDisp::open();
    MduMap::GeocodeSettings s;
    s.serviceUrl = paris.base() + "geocode?q=";
    w.geocoder() = MduMap::Geocoder(s);
    w.geocoder().pauseUnitMs = 1;
    std::filesystem::create_directories(dir.path() / "program/Map/Xml");
    std::ofstream(dir.file("program/Map/Xml/other_取引事例.xml")) << "<kml/>";
    ui.onModal("FrmMapDisp", [&](forms::Form&) {
        w.WebKokudo.completeLoad();
        EXPECT_EQ(w.SpdList.GetText(26, 1), "0");
        EXPECT_EQ(w.SpdList.GetText(24, 1), "00度00分00秒");
        EXPECT_EQ(w.SpdList.GetText(1, 1), "0");
        EXPECT_EQ(w.SpdList.shownForeColor(2, 1), 0x808080);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_T01.MDB"), "SO_T01_1", "P", 2, 62), 0);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "program/Map/Xml/other_取引事例.xml"));

        w.SpdList.SetText(26, 1, "35.6");
        w.SpdList.SetText(27, 1, "139.7");
        std::string icon = "./Image/取引.png", script;
        ASSERT_TRUE(w.fCreateXml("Xml", "../../x/y..z", "取引事例", icon, script, 0));
        EXPECT_EQ(script, "./Xml/______x_y__z_取引事例.xml");
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "program/Map/Xml/______x_y__z_取引事例.xml"));
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
}

// The cards and the documents open the map; a screen without a map list keeps its command off.
// 印刷 offers the printer, the preview and a PDF file; with no printer the dialog says so and
// keeps the other two, and a map that cannot be drawn is a plain message, not a fatal error.
TEST_F(MapWindowTest, PrintOffersPreviewAndPdfAndNoPrinterIsNoDeadEnd) {
    auto& card = cardOfCaseA3();
    card.updateKeyTools();
    testing_support::NoPrinters none;
    bool ran = false;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        bool note = false, printer = true;
        ui.onModal("FrmPrintTarget", [&](forms::Form& t) {
            auto& d = static_cast<output::FrmPrintTarget&>(t);
            note = d.LabelNoPrinter.visible();
            printer = d.Command1[0].enabled();
            d.Command1[3].click();
        });
        w.ssToolBars.run("ID_印刷");
        EXPECT_TRUE(note);
        EXPECT_FALSE(printer);
        ui.onModal("FrmPrintTarget", [](forms::Form& t) { static_cast<output::FrmPrintTarget&>(t).Command1[1].click(); });
        ui.answerMsgBox("地図を印刷できませんでした。", forms::vbOK);  // the page was never loaded here
        w.ssToolBars.run("ID_印刷");
        EXPECT_TRUE(ui.pending().empty());
        ran = true;
        w.Unload();
    });
    card.SSActiveToolBars1.run("ID_地図表示");
    ASSERT_TRUE(ran);
}

TEST_F(MapWindowTest, OnlyScreensWithAMapListOpenTheMap) {
    for (const char* caller : {"SO_T01_1", "SO_T02_1", "SO_T03_1", "Qv_SO_S05", "SO_K01_1", "SO_K04_1", "SO_03",
                               "SO_H1", "KAN_JireiSelect", "KAN_JireiIchiran", "SO_OPT_11", "SO_MENU1"})
        EXPECT_TRUE(::KELMAR::MapWindowAvailable(caller)) << caller;
    for (const char* caller : {"SO_04", "SO_T01_2", "SO_MENU2"}) EXPECT_FALSE(::KELMAR::MapWindowAvailable(caller)) << caller;
}

namespace {
// The rental card's boxes the map reads and fills, on a form of the card's name.
class RentalCardBoxes : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImT_S05_1{*this, "ImT_S05_1"};
    forms::ControlArray<forms::NumberBox> ImN_S05_1{*this, "ImN_S05_1"};
    RentalCardBoxes() : forms::Form("Qv_SO_S05", "賃貸事例") {
        ImT_S05_1.add(0);
        for (int i : {0, 31, 32}) ImN_S05_1.add(i).setFormat("##0.0000000");
    }
};
}  // namespace

// A rental case: listed from 賃貸事例１/２/３, geocoded, its position stored as 賃貸事例２ (1, 31/32),
// handed back into the card's boxes 31/32; the layer file saved with ID_XML保存 gives its position
// back when the list is loaded again, and the pane's ticks go to Map/FrmMapDisp.ini.
TEST_F(MapWindowTest, RentalCaseRoundTripsThroughTheSavedLayerAndTheStateFile) {
    store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 建物用途) VALUES ('R', 5, 'R-01', '新宿区西新宿二丁目8番1', '共同住宅')");
        db.execute("INSERT INTO 賃貸事例３ VALUES ('R', 5, 3, 0, 2500)");
    }
    auto& card = ui.load<RentalCardBoxes>();
    card.ImT_S05_1[0].setText("R");
    card.ImN_S05_1[0].setValue(5);
    ASSERT_TRUE(::KELMAR::MapWindowAvailable("Qv_SO_S05"));
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        EXPECT_EQ(w.SpdList.GetText(2, 1), "賃貸事例");
        EXPECT_EQ(w.SpdList.GetText(50, 1), "2,500円／㎡");
        EXPECT_EQ(w.SpdList.GetText(71, 1), "R-01");
        w.WebKokudo.completeLoad();
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.681236");
        {
            auto db = dao::Database::open(inFile("SO_S05.MDB"));
            auto rs = db.openRecordset("SELECT 値 FROM 賃貸事例２ WHERE 管理１='R' AND 管理２=5 AND 頁番号=1 AND 値番号=32");
            ASSERT_FALSE(rs.Eof());
            EXPECT_DOUBLE_EQ(rs[0].value().toDouble(), 139.767125);
        }
        // The rental pane: 31 rows, the rent row red, the master's rows hidden for the card.
        EXPECT_EQ(w.SpdProp.MaxRows(), 31);
        EXPECT_TRUE(w.SpdProp.rowHidden(17));
        EXPECT_EQ(w.SpdProp.GetText(4, 11), "2,500円／㎡");
        // The saved layer: a moved position comes back on the next loading.
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "R-5", "35.7", "139.7");
        ASSERT_TRUE(w.fssToolBarsToolClick("ID_XML保存"));
        EXPECT_EQ(w.lblMessage.caption(), "保存しました。");
        EXPECT_TRUE(w.LoadMapList());
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.7");
        EXPECT_EQ(w.SpdList.GetText(25, 1), "139度42分00秒");
        w.Unload();
    });
    ::KELMAR::ShowMapWindow(card, 0, nullptr, true);
    EXPECT_NEAR(card.ImN_S05_1[31].value(), 35.7, 1e-9);
    EXPECT_NEAR(card.ImN_S05_1[32].value(), 139.7, 1e-9);
    // The state file: made with its defaults on the first opening.
    const std::string ini = dir.file("program/Map/FrmMapDisp.ini");
    EXPECT_EQ(QvGlobal::ReadIni("対象地", "017", ini), "1");
    EXPECT_EQ(QvGlobal::ReadIni("取引事例", "022", ini), "1");
    EXPECT_EQ(QvGlobal::ReadIni("取引事例", "004", ini), "");
}

// A rental case's three dates in the map list, each from its own era, year, month and day: shown
// when its year (the construction date: its month) is there, whatever else the case holds, and
// empty otherwise. A rent date stands beside a monthly paid rent or without one.
TEST_F(MapWindowTest, RentalCaseDatesStandWhenTheirYearIsThere) {
    store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
    struct Case {
        const char* what;
        double surveyYear, rentYear, paidRent, builtMonth;
        const char *survey, *rent, *built;
    } cases[] = {
        {"a rent date without a monthly paid rent", 2, 5, 0, 5, "2020/03/04", "2023/04/01", "1998/05"},
        {"a rent date beside a monthly paid rent", 2, 5, 80000, 5, "2020/03/04", "2023/04/01", "1998/05"},
        {"a paid rent without a rent date", 0, 0, 80000, 0, "", "", ""},
    };
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            const double key = i + 1;
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 所在地番, 調査和暦, 賃貸和暦, 建築和暦) VALUES ('R', ?, '国立市', '令和', '令和', '平成')",
                       {key});
            const std::pair<std::pair<double, double>, double> values[] = {
                {{1, 5}, c.surveyYear}, {{1, 6}, 3}, {{1, 7}, 4},  {{1, 11}, c.rentYear}, {{1, 12}, 4},
                {{1, 13}, 1},           {{1, 17}, c.paidRent},      {{2, 3}, 10},          {{2, 4}, c.builtMonth}};
            for (const auto& [at, v] : values)
                db.execute("INSERT INTO 賃貸事例２ VALUES ('R', ?, ?, ?, ?)", {key, at.first, at.second, v});
        }
    }
    auto& w = FrmMapDisp::open();
    if (!w.isLoaded()) w.Load();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        w.SpdList.setMaxRows(0);
        ASSERT_TRUE(w.ReadRentalCase("R", std::to_string(i + 1), 0));
        EXPECT_EQ(w.SpdList.GetText(48, 1), cases[i].survey);
        EXPECT_EQ(w.SpdList.GetText(49, 1), cases[i].rent);
        EXPECT_EQ(w.SpdList.GetText(70, 1), cases[i].built);
    }
}

// The window stays loaded for the run while its callers come and go: a caller that closes (or is
// gone altogether) while the map is open is let go, so closing the map writes into no card.
TEST_F(MapWindowTest, ACallerThatClosesFirstIsLetGo) {
    store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 建物用途) VALUES ('R', 5, 'R-01', '新宿区西新宿二丁目8番1', '共同住宅')");
    }
    for (const bool destroyed : {false, true}) {
        auto card = std::make_unique<RentalCardBoxes>();
        card->Load();
        card->ImT_S05_1[0].setText("R");
        card->ImN_S05_1[0].setValue(5);
        ::KELMAR::ShowMapWindow(*card, 0, nullptr, false);
        auto& w = FrmMapDisp::open();
        ASSERT_TRUE(w.isVisible()) << destroyed;
        w.WebKokudo.completeLoad();
        ASSERT_EQ(w.SpdList.GetText(26, 1), "35.681236") << destroyed;
        if (destroyed) {
            card.reset();
        } else {
            ASSERT_TRUE(card->Unload());
        }
        w.WebKokudo.postMarkerEvent("SELECT_MARKER", "R-5", "", "");
        EXPECT_TRUE(w.Unload()) << destroyed;
        if (card) {
            EXPECT_EQ(card->ImN_S05_1[31].value(), 0.0);
            EXPECT_EQ(card->ImN_S05_1[32].value(), 0.0);
        }
    }
}

// A pane tick on a case row is kept in the state file and sent to the page; the next opening shows it.
TEST_F(MapWindowTest, APaneTickIsKeptAndSentToThePage) {
    auto& card = cardOfCase("T", 1);
    card.ImNumber1[62].setValue(35.5);
    card.ImNumber1[63].setValue(139.5);
    card.updateKeyTools();
    int opened = 0;
    auto script = [&](forms::Form& f) {
        auto& w = static_cast<FrmMapDisp&>(f);
        w.WebKokudo.completeLoad();
        if (opened++ == 0) {
            EXPECT_EQ(w.SpdProp.GetText(1, 9), "0");
            w.SpdProp.SetText(1, 9, "1");
            ASSERT_TRUE(w.SavePaneLabelItem(9, 1));
            EXPECT_EQ(w.WebKokudo.calls().back().argsJson, R"(["取引事例","ID_009",1])");
        } else {
            EXPECT_EQ(w.SpdProp.GetText(1, 9), "1");
        }
        w.Unload();
    };
    ui.onModal("FrmMapDisp", script);
    card.SSActiveToolBars1.run("ID_地図表示");
    ui.onModal("FrmMapDisp", script);
    card.SSActiveToolBars1.run("ID_地図表示");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(QvGlobal::ReadIni("取引事例", "009", dir.file("program/Map/FrmMapDisp.ini")), "1");
}
