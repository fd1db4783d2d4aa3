// The map of a whole document on the headless backend: a report page's subject with its adopted
// cases and published points, the registry and a case list page by page, the case selection's
// slots from the list's pop-up menu, a subject dragged back into its survey sheet, the worksheet's
// positions, and the map settings dialog with its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/map_settings.h"
#include "maps/map_windows.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/drawing_windows.h"
#include "maps/ui/frmMapSetting.h"
#include "platform/dao/database.h"
#include "maps/geocode.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"

using maps::ui::FrmMapDisp;

namespace {

// A calling screen as the map sees it: its controls found by name.
class Caller : public forms::Form {
public:
    explicit Caller(const std::string& name) : Form(name, name) {
        Spd.setMaxCols(4);
        vaSpread1.setMaxCols(74);
        for (int k = 0; k < 5; ++k) {
            ImText1.add(k);
            ImNumber1.add(k);
            ImText2.add(k);
            ImNumber2.add(k);
            ImText4.add(k);
        }
        for (int k = 0; k < 4; ++k) Check1.add(k);
    }
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};
    forms::ControlArray<forms::TextBox> ImText4{*this, "ImText4"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    // The page's list with its active land.
    void land(const std::string& number, const std::string& use) {
        Spd.setMaxRows(1);
        Spd.SetText(3, 1, number);
        Spd.SetText(4, 1, use);
        Spd.setActiveCell(1, 1);
    }
};

void value(dao::Database& db, const char* table, const std::string& land, int p, int v, const dao::Variant& x) {
    db.execute(std::string("INSERT INTO ") + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
               {land, static_cast<double>(p), static_cast<double>(v), x});
}

void land(dao::Database& db, const std::string& number) {
    db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {number});
}

double stored(const std::string& path, const std::string& land, int p, int v) {
    auto d = dao::Database::open(path);
    auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                              {land, static_cast<double>(p), static_cast<double>(v)});
    return rs.Eof() ? -1 : rs[0].value().toDouble();
}

}  // namespace

class DocumentMapTest : public ::testing::Test {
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
        std::ofstream(dir.file("program/Map/index.html")) << "<!DOCTYPE html>";
        core::openFile().CurrentFileNumber = 7;
        core::session().MapFunctionsEnabled = true;
        maps::ui::RegisterDrawingWindows();
        // Addresses are looked up locally: the service knows none of them.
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
        ::KELMAR::RegisterMapRefresh({});
        ::frmMapSetting::RegisterDialog({});
        ::KAN_MAP::RegisterWindow({});
        resetAll();
    }
    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }
    std::string inFile(const std::string& name) const { return dir.file("0007/" + name); }
    // Opens the map for the caller and runs the script while it is shown.
    void openMap(forms::Form& caller, int flag, forms::Form* previous, const std::function<void(FrmMapDisp&)>& script) {
        bool ran = false;
        ui.onModal("FrmMapDisp", [&](forms::Form& f) {
            script(static_cast<FrmMapDisp&>(f));
            ran = true;
            f.Unload();
        });
        KELMAR::ShowMapWindow(caller, flag, previous, true);
        ASSERT_TRUE(ran);
    }
    // Transaction cases of SO_T01 with a position.
    void transactionCases(std::initializer_list<std::pair<const char*, double>> keys) {
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (const auto& [name, number] : keys) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, 'T', 1)", {std::string(name), number});
            db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 62, 35.6)", {std::string(name), number});
            db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 63, 139.7)", {std::string(name), number});
        }
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    testing_support::LocalHttpServer geocoder{[](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.body = "[]";
        return r;
    }};
};

// Page 1 (SO_03) of a 住宅地 land with cases ａ, ｂ, ｃ and page 5 (SO_07) with a 公示 and a 基準
// point: rows subject, ａ, ｂ, ｃ, 公, 基 with the pages' values.
TEST_F(DocumentMapTest, ReportPageListsSubjectAdoptedCasesAndPoints) {
    {
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H1.MDB"));
        land(h1, "1-1");
        value(h1, "実数テーブル", "1-1", 1, 20, 35.6895);
        value(h1, "実数テーブル", "1-1", 1, 21, 139.6917);
        value(h1, "実数テーブル", "1-1", 1, 2, 6.0);
        value(h1, "文字テーブル", "1-1", 1, 10, std::string("中央"));
        value(h1, "文字テーブル", "1-1", 1, 11, std::string("国立 "));
        value(h1, "実数テーブル", "1-1", 1, 3, 0.8);
        value(h1, "実数テーブル", "2", 1, 0, 0.0);  // another land's row is never read
        value(h1, "実数テーブル", "1-1", 2, 1, 1.0);
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        value(reg, "文字テーブル", "1-1", 1, 1, std::string("国立市中一丁目1番"));
        value(reg, "実数テーブル", "1-1", 1, 1, 165.29);
        auto s06 = SOU_SOUZO::CreatePageDatabase("SO_06", inFile("SO_06.MDB"));
        value(s06, "実数テーブル", "1-1", 1, 1, 185000.0);
        value(s06, "実数テーブル", "1-1", 1, 2, 150000.0);
        auto s08 = SOU_SOUZO::CreatePageDatabase("SO_08", inFile("SO_08.MDB"));
        value(s08, "実数テーブル", "1-1", 1, 7, 1234.0);
        auto s04 = SOU_SOUZO::CreatePageDatabase("SO_04", inFile("SO_04.MDB"));
        s04.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES ('1-1', 2)");
        value(s04, "実数テーブル", "1-1", 1, 22, 170000.0);  // method 2: not the page's income price

        auto s03 = SOU_SOUZO::CreatePageDatabase("SO_03", inFile("SO_03.MDB"));
        land(s03, "1-1");
        const char* names[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            value(s03, "文字テーブル", "1-1", 1, 3 * k + 1, std::string(names[k]));
            value(s03, "実数テーブル", "1-1", 1, 12 * k + 1, static_cast<double>(k + 1));
            value(s03, "実数テーブル", "1-1", 1, 12 * k + 11, 100.0 + k);
            value(s03, "実数テーブル", "1-1", 1, 12 * k + 12, 1234.0 * (k + 1));
        }
        // Slot ｄ: a name of blanks only is no case.
        value(s03, "文字テーブル", "1-1", 1, 10, std::string("  "));
        value(s03, "実数テーブル", "1-1", 1, 37, 5.0);

        auto s07 = SOU_SOUZO::CreatePageDatabase("SO_07", inFile("SO_07.MDB"));
        land(s07, "1-1");
        value(s07, "文字テーブル", "1-1", 1, 1, std::string("K"));
        value(s07, "実数テーブル", "1-1", 1, 1, 1.0);
        value(s07, "実数テーブル", "1-1", 1, 7, 102.0);
        value(s07, "実数テーブル", "1-1", 1, 8, 98000.0);
        value(s07, "文字テーブル", "1-1", 1, 19, std::string("K"));
        value(s07, "実数テーブル", "1-1", 1, 26, 2.0);
        value(s07, "実数テーブル", "1-1", 1, 32, 0.0);
        value(s07, "実数テーブル", "1-1", 1, 33, 97000.0);
    }
    transactionCases({{"A", 1}, {"B", 2}, {"C", 3}});
    Sou_jirei::CreateK01Database(inFile("SO_K01.MDB"));
    {
        auto k = dao::Database::open(inFile("SO_K01.MDB"));
        k.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES ('K', 1, 1, '国立', 1)");
        k.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES ('K', 2, 2, '国立', 2)");
    }
    Caller page("SO_03");
    page.land("1-1", "住宅地");
    ASSERT_TRUE(KELMAR::MapWindowAvailable("SO_03"));
    openMap(page, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 6);
        const char* marks[] = {"対", "ａ", "ｂ", "ｃ", "公", "基"};
        const char* layers[] = {"対象地", "取引事例", "取引事例", "取引事例", "公示地", "基準地"};
        for (int r = 1; r <= 6; ++r) {
            EXPECT_EQ(w.SpdList.GetText(3, r), marks[r - 1]) << r;
            EXPECT_EQ(w.SpdList.GetText(2, r), layers[r - 1]) << r;
        }
        EXPECT_EQ(w.mainKey(), "1-1");
        // The subject: survey items, registry, prices.
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.6895");
        EXPECT_EQ(w.SpdList.GetText(24, 1), "35度41分22秒");
        EXPECT_EQ(w.SpdList.GetText(42, 1), "6.0m");
        EXPECT_EQ(w.SpdList.GetText(45, 1), "中央線　国立駅");
        EXPECT_EQ(w.SpdList.GetText(46, 1), "0.8km");
        EXPECT_EQ(w.SpdList.GetText(13, 1), "165㎡");
        EXPECT_EQ(w.SpdList.GetText(21, 1), "185,000円／㎡");
        EXPECT_EQ(w.SpdList.GetText(55, 1), "150,000円/㎡");
        EXPECT_EQ(w.SpdList.GetText(38, 1), "1,234円");
        EXPECT_EQ(w.SpdList.GetText(29, 1), "");
        EXPECT_EQ(w.SpdList.GetText(11, 1), "国立市中一丁目1番");
        // The adopted cases: the page's factor and price, the case's own cells.
        EXPECT_EQ(w.SpdList.GetText(22, 2), "100.0");
        EXPECT_EQ(w.SpdList.GetText(23, 3), "2,468円／㎡");
        EXPECT_EQ(w.SpdList.GetText(5, 4), "C");
        EXPECT_EQ(w.SpdList.GetText(26, 4), "35.6");
        // The points with the standardisation page's difference and price.
        EXPECT_EQ(w.SpdList.GetText(22, 5), "102.0");
        EXPECT_EQ(w.SpdList.GetText(23, 5), "98,000円／㎡");
        EXPECT_EQ(w.SpdList.GetText(22, 6), "");
        EXPECT_EQ(w.SpdList.GetText(23, 6), "97,000円／㎡");
        // The draw cycle writes the subject's layer under the land's number.
        w.WebKokudo.completeLoad();
        pugi::xml_document kml;
        ASSERT_TRUE(kml.load_file(FrmMapDisp::GetLayerXmlPath("Xml", "1-1", "対象地").c_str()));
        EXPECT_STREQ(kml.select_node("//Placemark").node().attribute("id").value(), "1-1");
    });
}

// A land use none of 住宅地, 商業地, 工業地 lists nothing: the window does not open.
TEST_F(DocumentMapTest, OtherLandUseOpensNoMap) {
    Caller page("SO_03");
    page.land("1-1", "大工場");
    bool shown = false;
    ui.onModal("FrmMapDisp", [&](forms::Form&) { shown = true; });
    KELMAR::ShowMapWindow(page, 0, nullptr, true);
    EXPECT_FALSE(shown);
}

// The subject dragged on SO_03 for a 工業地 land is written into SO_H3 実数 (番号, 1, 23/24); a
// position with one coordinate missing stores nothing over the sheet's values.
TEST_F(DocumentMapTest, SubjectDragWritesTheSurveySheetOfItsClass) {
    {
        auto h3 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H3.MDB"));
        land(h3, "3-1");
        value(h3, "実数テーブル", "3-1", 1, 23, 35.5);
        value(h3, "実数テーブル", "3-1", 1, 24, 139.5);
    }
    Caller page("SO_03");
    page.land("3-1", "工業地");
    openMap(page, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        w.WebKokudo.completeLoad();
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "3-1", "35.61", "139.62");
        EXPECT_DOUBLE_EQ(stored(inFile("SO_H3.MDB"), "3-1", 1, 23), 35.61);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_H3.MDB"), "3-1", 1, 24), 139.62);
        EXPECT_FALSE(std::filesystem::exists(inFile("SO_H1.MDB")));  // no other sheet

        w.SpdList.SetText(27, 1, "");
        w.SaveRowLatLon(1);
        EXPECT_DOUBLE_EQ(stored(inFile("SO_H3.MDB"), "3-1", 1, 24), 139.62);
    });
}

// The registry by 整理番号: 31 lands with TORI_COUNT 30 give "2" pages with row 31 hidden; a land of a
// class outside 1-6 gets no row at all. Paging shows the second page and hides the first.
TEST_F(DocumentMapTest, RegistryListsEveryLandPageByPage) {
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H1.MDB"));
        for (int i = 1; i <= 31; ++i) {
            const std::string n = "L" + std::to_string(100 + i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 1)", {32.0 - i, n});
            land(h1, n);
            value(h1, "実数テーブル", n, 1, 20, 35.0 + i / 100.0);
            value(h1, "実数テーブル", n, 1, 21, 139.0);
        }
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (0, 'X', 7)");
    }
    Caller menu("SO_MENU1");
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 31);
        EXPECT_EQ(w.lblMaxPage.caption(), "2");
        EXPECT_EQ(w.SpdList.GetText(5, 1), "L131");  // 整理番号 order
        EXPECT_FALSE(w.SpdList.rowHidden(30));
        EXPECT_TRUE(w.SpdList.rowHidden(31));
        EXPECT_TRUE(w.SpdList.colHidden(6));
        w.WebKokudo.completeLoad();
        w.Command2.click();
        EXPECT_EQ(w.lblPage.caption(), "2");
        EXPECT_TRUE(w.SpdList.rowHidden(1));
        EXPECT_FALSE(w.SpdList.rowHidden(31));
        EXPECT_EQ(w.SpdList.GetText(1, 1), "0");
    });
}

// 全対象地の位置表示: a land dragged on the registry map is kept where its survey sheet keeps its
// position (the sheet of its class), so the next map shows it there without asking the geocoder.
TEST_F(DocumentMapTest, ARegistryLandDraggedIsKeptInTheSurveySheetOfItsClass) {
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (1, '住-1', 1)");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (2, '工-1', 3)");
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H1.MDB"));
        land(h1, "住-1");
        value(h1, "実数テーブル", "住-1", 1, 20, 35.5);
        value(h1, "実数テーブル", "住-1", 1, 21, 139.5);
        auto h3 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H3.MDB"));
        land(h3, "工-1");
        value(h3, "実数テーブル", "工-1", 1, 23, 35.4);
        value(h3, "実数テーブル", "工-1", 1, 24, 139.4);
    }
    Caller menu("SO_MENU1");
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 2);
        w.WebKokudo.completeLoad();
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "住-1", "35.61", "139.62");
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "工-1", "35.41", "139.42");
    });
    EXPECT_DOUBLE_EQ(stored(inFile("SO_H1.MDB"), "住-1", 1, 20), 35.61);
    EXPECT_DOUBLE_EQ(stored(inFile("SO_H1.MDB"), "住-1", 1, 21), 139.62);
    EXPECT_DOUBLE_EQ(stored(inFile("SO_H3.MDB"), "工-1", 1, 23), 35.41);
    EXPECT_DOUBLE_EQ(stored(inFile("SO_H3.MDB"), "工-1", 1, 24), 139.42);
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 2);
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.61");
        EXPECT_EQ(w.SpdList.GetText(27, 2), "139.42");
    });
}

// The case list's ticked rows, page by page; unticked rows leave no gap.
TEST_F(DocumentMapTest, CaseListTickedRowsPageByPage) {
    transactionCases({});
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (int i = 1; i <= 32; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('N', ?, 'T', 1)", {double(i)});
    }
    Caller list("KAN_JireiIchiran");
    Caller card("SO_T01_1");
    list.vaSpread1.setMaxRows(32);
    for (int i = 1; i <= 32; ++i) {
        list.vaSpread1.SetText(1, i, i == 2 ? "0" : "1");
        list.vaSpread1.SetText(2, i, "N");
        list.vaSpread1.SetText(3, i, std::to_string(i));
    }
    openMap(list, 1, &card, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 31);
        EXPECT_EQ(w.SpdList.GetText(6, 2), "3");
        EXPECT_EQ(w.lblMaxPage.caption(), "2");
        EXPECT_TRUE(w.SpdList.rowHidden(31));
        EXPECT_TRUE(w.SpdList.colHidden(3));
        EXPECT_TRUE(w.ssToolBars.toolEnabled("ID_取引事例"));
    });
}

// The selection dialog: three leading marked rows stay on every page (page 2 shows rows 34-63 and
// 1-3), and "b 事例" on a list row fills slot ｂ and moves the red ｂ in the dialog's grid.
TEST_F(DocumentMapTest, SelectionPagesKeepMarkedRowsAndMenuFillsASlot) {
    {
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H1.MDB"));
        land(h1, "1-1");
    }
    transactionCases({});
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (int i = 1; i <= 70; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('S', ?, 'Z', ?)", {double(i), double(i)});
        db.execute("INSERT INTO 文字テーブル VALUES ('S', 40, 'SO_T01_1', 59, '国立市東')");  // map row 41
    }
    Caller page("SO_03");
    page.land("1-1", "住宅地");
    Caller dialog("KAN_JireiSelect");
    dialog.ImText1[0].setText("S");
    dialog.ImNumber1[0].setValue(1);
    dialog.ImText1[1].setText("S");
    dialog.ImNumber1[1].setValue(2);
    dialog.vaSpread1.setMaxRows(70);
    for (int i = 1; i <= 70; ++i) {
        dialog.vaSpread1.SetText(1, i, i == 1 ? "ａ" : i == 2 ? "ｂ" : "");
        dialog.vaSpread1.SetText(2, i, "S");
        dialog.vaSpread1.SetText(3, i, std::to_string(i));
    }
    openMap(dialog, 0, &page, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 71);  // subject, ａ, ｂ, 68 candidates
        EXPECT_EQ(w.SpdList.GetText(3, 3), "ｂ");
        EXPECT_EQ(w.lblMaxPage.caption(), "3");
        EXPECT_TRUE(w.SpdList.rowHidden(34));
        w.WebKokudo.completeLoad();
        w.Command2.click();
        for (int r = 1; r <= 71; ++r) EXPECT_EQ(w.SpdList.rowHidden(r), !(r <= 3 || (r >= 34 && r <= 63))) << r;

        // "b 事例" on the candidate at row 41 (case S-40).
        ui.answerPopup("Menu01_01(3)");
        w.SpdList.onRightClick(5, 41);
        ASSERT_FALSE(ui.popups().empty());
        EXPECT_EQ(w.SpdList.GetText(3, 41), "ｂ");
        EXPECT_EQ(w.SpdList.GetText(3, 3), "");
        EXPECT_EQ(dialog.ImText1[1].text(), "S");
        EXPECT_EQ(dialog.ImNumber1[1].value(), 40);
        EXPECT_EQ(dialog.ImText2[1].text(), "Z");
        EXPECT_EQ(dialog.ImNumber2[1].value(), 40);
        EXPECT_EQ(dialog.ImText4[1].text(), "国立市東");
        EXPECT_EQ(dialog.vaSpread1.GetText(1, 2), "");
        EXPECT_EQ(dialog.vaSpread1.GetText(1, 40), "ｂ");
        EXPECT_EQ(dialog.vaSpread1.shownForeColor(2, 40), 0xFF);
        // 選択解除 empties the slot again.
        w.Menu01_01[13].choose();
        EXPECT_EQ(dialog.ImText1[1].text(), "");
        EXPECT_EQ(dialog.vaSpread1.GetText(1, 40), "");
    });
}

// The rental selection from the income master finds a 管理名 with a quote (the name is a bound value).
TEST_F(DocumentMapTest, RentalSelectionFindsANameWithAQuote) {
    Sou_jirei::CreateS05Database(inFile("SO_S05.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 所在地番) VALUES ('O''Hara', 4, '国立市北1番')");
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 所在地番) VALUES ('R', 5, '')");
    }
    Caller master("Qv_SO_S01");
    master.Check1[0].setValue(0);
    forms::ControlArray<forms::TextBox> texts{master, "ImT_S01_1"};
    for (int i = 0; i <= 2; ++i) texts.add(i);
    Caller dialog("KAN_JireiSelect");
    dialog.ImText1[0].setText("O'Hara");
    dialog.ImNumber1[0].setValue(4);
    dialog.vaSpread1.setMaxRows(1);
    dialog.vaSpread1.SetText(2, 1, "R");
    dialog.vaSpread1.SetText(3, 1, "5");
    openMap(dialog, 0, &master, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 2);  // the subject and the case; R has no 所在地番
        EXPECT_EQ(w.SpdList.GetText(5, 2), "O'Hara");
        EXPECT_EQ(w.SpdList.GetText(3, 2), "ａ");
        EXPECT_EQ(w.SpdList.GetText(11, 2), "国立市北1番");
    });
}

// A worksheet row moved on the map goes into SO_OPT_11.MDB and the open grid; what the user typed
// into the grid and has not saved stays.
TEST_F(DocumentMapTest, WorksheetDragKeepsUnsavedEdits) {
    {
        auto db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_11", inFile("SO_OPT_11.MDB"));
        (void)db;
    }
    Caller sheet("SO_OPT_11");
    sheet.vaSpread1.setMaxRows(3);
    const struct {
        const char *tick, *number, *lat, *lon, *address, *city;
    } rows[] = {{"1", "A-1", "35.6", "139.7", "", ""}, {"0", "A-2", "35.6", "139.7", "", ""}, {"1", "A-3", "", "", "1番", ""}};
    for (int j = 1; j <= 3; ++j) {
        sheet.vaSpread1.SetText(1, j, rows[j - 1].tick);
        sheet.vaSpread1.SetText(2, j, rows[j - 1].number);
        sheet.vaSpread1.SetText(69, j, rows[j - 1].lat);
        sheet.vaSpread1.SetText(70, j, rows[j - 1].lon);
        sheet.vaSpread1.SetText(4, j, rows[j - 1].address);
        sheet.vaSpread1.SetText(72, j, "東京都");
    }
    sheet.vaSpread1.SetText(7, 1, "0");
    openMap(sheet, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 1);  // row 2 unticked, row 3 without position or city
        EXPECT_EQ(w.SpdList.GetText(41, 1), "");  // 本年意見価格 0: empty, not "0千円"
        EXPECT_EQ(w.SpdList.GetText(64, 1), "1");
        sheet.vaSpread1.SetText(7, 1, "5000");  // typed, not saved
        w.WebKokudo.completeLoad();
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "A-1", "35.65", "139.75");
        EXPECT_EQ(sheet.vaSpread1.GetText(69, 1), "35.65");
        EXPECT_EQ(sheet.vaSpread1.GetText(7, 1), "5000");
        auto d = dao::Database::open(inFile("SO_OPT_11.MDB"));
        auto rs = d.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 行番号 = 1 AND 列番号 = 70");
        ASSERT_FALSE(rs.Eof());
        EXPECT_DOUBLE_EQ(rs[0].value().toDouble(), 139.75);
    });
}

// The settings dialog: defaults without a file, a saved file read back, values the dialog does not
// show kept through a save, and cancel writing nothing.
TEST_F(DocumentMapTest, SettingsDialogDefaultsSaveAndReadBack) {
    using maps::ui::frmMapSetting;
    const std::string file = frmMapSetting::SettingsPath();
    {
        frmMapSetting d;
        d.Load();
        EXPECT_EQ(d.cmbLabelName.text(), "ＭＳ ゴシック");
        EXPECT_EQ(d.imnLabelSize.value(), 12);
        EXPECT_EQ(d.sscLabelL.value(), 1);
        EXPECT_EQ(d.sscTL.value(), 0);
        EXPECT_EQ(d.picLabelColor.backColor(), 0x8000FF);
        EXPECT_EQ(d.picTColor.backColor(), 0x8000FF);
        EXPECT_EQ(d.picTLColor.backColor(), 0x8000);
        EXPECT_EQ(d.imNum[1].value(), 30);
        for (int i : {0, 1, 2, 5, 6, 7, 9}) EXPECT_EQ(d.SSCheck1[i].value(), 1) << i;
        EXPECT_EQ(d.SSCheck1[4].value(), 0);
        // The subject's label shows the price per ㎡, as the map draws it without the file.
        for (int i = 1; i <= 15; ++i) EXPECT_EQ(d.Option1[i].value(), i == 2 || i == 6 || i == 10 || i == 13) << i;
        d.Unload();
    }
    QvGlobal::WriteIni("LabelSetting", "FontSize", file, "24");
    QvGlobal::WriteIni("ToriJireiSetting", "TORI_COUNT", file, "45");
    QvGlobal::WriteIni("ToriJireiSetting", "TORI_VISIBLE_KAKAKU", file, "5");
    QvGlobal::WriteIni("TaisyouchiSetting", "TAISYOU_VISIBLE_HANI", file, "1");
    QvGlobal::WriteIni("KoukichiSetting", "KOUKI_VISIBLE_NO", file, "1");
    {
        frmMapSetting d;
        d.Load();
        EXPECT_EQ(d.imnLabelSize.value(), 12);  // 24 lies outside 8-20
        EXPECT_EQ(d.imNum[1].value(), 45);
        for (int i = 6; i <= 9; ++i) EXPECT_FALSE(d.Option1[i].value());
        EXPECT_EQ(d.SSCheck1[2].value(), 1);
        d.cmbLabelName.setListIndex(2);
        d.imnLabelSize.setValue(14.0);
        d.sscTL.setValue(1);
        d.SSCheck1[1].setValue(0);
        d.Option1[3].setValue(true);
        d.CsCmdOK.click();
        EXPECT_FALSE(d.blnCancel);
        EXPECT_FALSE(d.isLoaded());
    }
    EXPECT_EQ(QvGlobal::ReadIni("LabelSetting", "FontName", file), "ＭＳ 明朝");
    EXPECT_EQ(QvGlobal::ReadIni("LabelSetting", "FontSize", file), "14");
    EXPECT_EQ(QvGlobal::ReadIni("LineSetting", "FontBold", file), "-1");
    EXPECT_EQ(QvGlobal::ReadIni("ToriJireiSetting", "TORI_VISIBLE_NO", file), "0");
    EXPECT_EQ(QvGlobal::ReadIni("ToriJireiSetting", "TORI_VISIBLE_KAKAKU", file), "5");
    EXPECT_EQ(QvGlobal::ReadIni("TaisyouchiSetting", "TAISYOU_VISIBLE_KAKAKU", file), "3");
    EXPECT_EQ(QvGlobal::ReadIni("TaisyouchiSetting", "TAISYOU_VISIBLE_HANI", file), "1");
    EXPECT_EQ(QvGlobal::ReadIni("ToriJireiSetting", "TORI_COUNT", file), "45");
    EXPECT_EQ(::frmMapSetting::GetLineProperty().bold, -1);
    {
        frmMapSetting d;
        d.Load();
        EXPECT_EQ(d.cmbLabelName.text(), "ＭＳ 明朝");
        EXPECT_TRUE(d.Option1[3].value());
        ui.answerMsgBox("標準に戻します", forms::vbOK);
        d.SSCla[0].click();
        EXPECT_EQ(d.cmbLabelName.text(), "ＭＳ ゴシック");
        EXPECT_EQ(d.picTColor.backColor(), 0xFF0000);
        d.CsCmdCancel.click();
        EXPECT_TRUE(d.blnCancel);
    }
    EXPECT_EQ(QvGlobal::ReadIni("LabelSetting", "FontName", file), "ＭＳ 明朝");
}

// A file whose settings were never saved: the dialog marks 1㎡当たり価格 for the subject's label (the
// price the map draws without the file; メモ標準価格, option 1, is not on the dialog), so an OK that
// changes nothing keeps that label: the file then holds 2, not the hidden 1 that would drop it.
TEST_F(DocumentMapTest, AFirstOkKeepsTheSubjectsPriceLabel) {
    using maps::ui::frmMapSetting;
    const std::string file = frmMapSetting::SettingsPath();
    ASSERT_FALSE(std::filesystem::exists(file));
    frmMapSetting d;
    d.Load();
    EXPECT_TRUE(d.Option1[2].value());
    EXPECT_FALSE(d.Option1[1].value());
    d.CsCmdOK.click();
    EXPECT_FALSE(d.blnCancel);
    EXPECT_EQ(QvGlobal::ReadIni("TaisyouchiSetting", "TAISYOU_VISIBLE_KAKAKU", file), "2");
}

// The label style read from the map's settings file: a size that is no number is 12, a size with a
// fraction stays, a missing colour is 8388863 (0x8000FF).
TEST_F(DocumentMapTest, LabelStyleFiguresAsTheFileHoldsThem) {
    const std::string file = ::frmMapSetting::SettingsPath();
    struct Row {
        const char* size;
        double fontSize;
    } rows[] = {{"abc", 12}, {"10.5", 10.5}, {"", 12}, {"16", 16}};
    for (const Row& r : rows) {
        QvGlobal::WriteIni("LabelSetting", "FontSize", file, r.size);
        EXPECT_EQ(::frmMapSetting::GetLabelProperty().fontSize, r.fontSize) << r.size;
    }
    QvGlobal::WriteIni("LabelSetting", "FontColor", file, "");
    EXPECT_EQ(::frmMapSetting::GetLabelProperty().color, 8388863);
}

// Figures beyond any integer in the map's settings file read as the setting's default, and a
// choice beyond them chooses nothing, as a figure that is no number does.
TEST_F(DocumentMapTest, SettingsBeyondAnyIntegerReadAsTheirDefaults) {
    const std::string file = ::frmMapSetting::SettingsPath();
    for (const char* figure : {"1e30", "-1e30", "99999999999999999999", "9223372036854775808"}) {
        QvGlobal::WriteIni("LabelSetting", "FontBold", file, figure);
        QvGlobal::WriteIni("LabelSetting", "FontColor", file, figure);
        QvGlobal::WriteIni("LineSetting", "LineColor", file, figure);
        QvGlobal::WriteIni("ToriJireiSetting", "TORI_VISIBLE_KAKAKU", file, figure);
        EXPECT_EQ(::frmMapSetting::GetLabelProperty().bold, -1) << figure;
        EXPECT_EQ(::frmMapSetting::GetLabelProperty().color, 0x8000FF) << figure;
        EXPECT_EQ(::frmMapSetting::GetLineProperty().lineColor, 0x8000) << figure;
        maps::ui::frmMapSetting d;
        d.Load();
        for (int i = 6; i <= 9; ++i) EXPECT_FALSE(d.Option1[i].value()) << figure << " " << i;
        d.Unload();
    }
}

// ID_設定 of the map window: a new page size reloads the list from page 1.
TEST_F(DocumentMapTest, SettingsCommandAppliesThePageSize) {
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        for (int i = 1; i <= 12; ++i)
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 2)", {double(i), "L" + std::to_string(i)});
    }
    Caller menu("SO_MENU1");
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        EXPECT_EQ(w.lblMaxPage.caption(), "1");
        w.WebKokudo.completeLoad();
        ASSERT_TRUE(w.ssToolBars.toolEnabled("ID_設定"));
        ui.onModal("frmMapSetting", [](forms::Form& f) {
            auto& d = static_cast<maps::ui::frmMapSetting&>(f);
            d.imNum[1].setValue(5.0);
            d.ssToolBars.run("ID_登録して戻る");
        });
        w.ssToolBars.run("ID_設定");
        EXPECT_EQ(w.rowsPerPage(), 5);
        EXPECT_EQ(w.lblMaxPage.caption(), "3");
        EXPECT_TRUE(w.SpdList.rowHidden(6));
        bool styled = false;
        for (const auto& c : w.WebKokudo.calls()) styled = styled || c.function == "refreshProperty";
        EXPECT_TRUE(styled);
    });
}

// ID_設定 compares the stored page size before 30 stands in for it: a 0 or an empty key reloads the
// list from page 1 at 30 rows, while an unchanged 30 keeps the page and the active row.
TEST_F(DocumentMapTest, SettingsCommandReloadsForAPageSizeBelowOne) {
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        for (int i = 1; i <= 35; ++i)
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 2)", {double(i), "L" + std::to_string(i)});
    }
    struct Row {
        const char* stored;
        const char* page;
        int activeRow;
    } rows[] = {{"0", "1", 1}, {"", "1", 1}, {"30", "2", 33}};
    for (const auto& r : rows) {
        Caller menu("SO_MENU1");
        openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
            ASSERT_EQ(w.rowsPerPage(), 30);
            w.WebKokudo.completeLoad();
            w.Command2.click();
            ASSERT_EQ(w.lblPage.caption(), "2");
            w.WebKokudo.completeLoad();  // the page of the second list page
            w.SpdList.setActiveCell(1, 33);
            ui.onModal("frmMapSetting", [&](forms::Form& f) {
                auto& d = static_cast<maps::ui::frmMapSetting&>(f);
                d.ssToolBars.run("ID_登録して戻る");
                QvGlobal::WriteIni("ToriJireiSetting", "TORI_COUNT", ::frmMapSetting::SettingsPath(), r.stored);
            });
            w.ssToolBars.run("ID_設定");
            EXPECT_EQ(w.rowsPerPage(), 30) << r.stored;
            EXPECT_EQ(w.lblPage.caption(), r.page) << r.stored;
            EXPECT_EQ(w.SpdList.ActiveRow(), r.activeRow) << r.stored;
            EXPECT_EQ(w.SpdList.rowHidden(31), r.page == std::string("1")) << r.stored;
        });
    }
}

// Without registered lands the registry map tells the user where to enter them and opens nothing.
TEST_F(DocumentMapTest, RegistryMapWithoutLandsSaysSo) {
    Caller menu("SO_MENU1");
    ui.answerMsgBox("標準地のデータが存在しません！", forms::vbOK);
    KELMAR::ShowMapWindow(menu, 0, nullptr, true);
    EXPECT_FALSE(FrmMapDisp::open().isVisible());
    SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
    ui.answerMsgBox("標準地のデータが存在しません！", forms::vbOK);
    KELMAR::ShowMapWindow(menu, 0, nullptr, true);
    EXPECT_FALSE(FrmMapDisp::open().isVisible());
    EXPECT_EQ(ui.messages().size(), 2u);
}

// A published point listed from the case list of the 工業地 cards is dragged into SO_K02 36/37
// under its record key (columns 71/72), not under its own numbers.
TEST_F(DocumentMapTest, CaseListPointDragLandsUnderTheRecordKey) {
    Sou_jirei::CreateK02Database(inFile("SO_K02.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_K02.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES ('K', 7, 2, '大田', 3)");
        db.execute("INSERT INTO 実数テーブル VALUES ('K', 7, 'SO_K02_1', 36, 35.58)");
        db.execute("INSERT INTO 実数テーブル VALUES ('K', 7, 'SO_K02_1', 37, 139.75)");
    }
    Caller list("KAN_JireiIchiran");
    Caller card("SO_K02_1");
    list.vaSpread1.setMaxRows(1);
    list.vaSpread1.SetText(1, 1, "1");
    list.vaSpread1.SetText(2, 1, "K");
    list.vaSpread1.SetText(3, 1, "7");
    openMap(list, 3, &card, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        EXPECT_EQ(w.SpdList.GetText(2, 1), "基準地");
        EXPECT_TRUE(w.SpdList.colHidden(16));
        w.WebKokudo.completeLoad();
        w.WebKokudo.postMarkerEvent("MOVE_MARKER", "大田-3", "35.59", "139.76");
        auto d = dao::Database::open(inFile("SO_K02.MDB"));
        auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = 'K' AND 管理番号 = 7 AND コントロール番号 = 36");
        ASSERT_FALSE(rs.Eof());
        EXPECT_DOUBLE_EQ(rs[0].value().toDouble(), 35.59);
    });
}

namespace {

// The municipality master of Tokyo with 世田谷区, whose print name may hold the prefecture.
void tokyoCities(const std::string& folder, const std::string& print) {
    auto db = dao::Database::create(folder + "/MST_003_13.MDB");
    db.createTable({"マスタ",
                    {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                     dao::FieldDef::text("内容", 40), dao::FieldDef::text("印刷内容", 30)},
                    {{"IDX1", {"行番号"}, true, true}}});
    db.execute("INSERT INTO マスタ VALUES (1, 112, '世田谷区', ?)", {print});
}

}  // namespace

// 全対象地の位置表示 with a survey sheet that holds one land only: the other land is read from the
// registry (its address, looked up by the geocoder once) and its position, kept in the sheet of
// its class, is read back the next time without asking again; the map opens on the lands.
TEST_F(DocumentMapTest, EveryRegistryLandIsShownWhereverItsPositionIsKept) {
    int requests = 0;
    testing_support::LocalHttpServer located{[&](const std::string&) {
        ++requests;
        testing_support::LocalHttpServer::Reply r;
        r.body = R"([{"geometry":{"coordinates":[139.6532678604,35.6436123456]}}])";
        return r;
    }};
    tokyoCities(dir.file("MST_KAN"), "世田谷区");
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (1, '住-1', 1)");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (2, '住-2', 1)");
        for (const char* n : {"住-1", "住-2"}) {
            value(reg, "文字テーブル", n, 1, 1, std::string("世田谷区世田谷四丁目21番3"));
            value(reg, "実数テーブル", n, 1, 12, 13.0);
            value(reg, "実数テーブル", n, 1, 13, 112.0);
        }
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(inFile("SO_H1.MDB"));
        land(h1, "住-1");
        value(h1, "実数テーブル", "住-1", 1, 20, 35.64);
        value(h1, "実数テーブル", "住-1", 1, 21, 139.66);
    }
    Caller menu("SO_MENU1");
    auto& window = FrmMapDisp::open();
    MduMap::GeocodeSettings s;
    s.serviceUrl = located.base() + "geocode?q=";
    s.totalTimeoutMs = 5000;
    window.geocoder() = MduMap::Geocoder(s);
    window.geocoder().pauseUnitMs = 1;
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 2);
        EXPECT_EQ(w.SpdList.GetText(11, 2), "世田谷区世田谷四丁目21番3");
        w.WebKokudo.completeLoad();
        EXPECT_EQ(requests, 1) << "the land the sheet does not hold is looked up";
        EXPECT_EQ(w.SpdList.GetText(26, 2), "35.6436123");
        EXPECT_EQ(w.SpdList.GetText(27, 2), "139.6532679");
        // The map shows the lands, not the place it starts at.
        bool shown = false;
        for (const auto& c : w.WebKokudo.calls()) shown = shown || c.function == "AllMaerkerZoom";
        EXPECT_TRUE(shown);
        // The pane's address holds the municipality once.
        w.ShowRowProperties(2);
        bool address = false;
        for (int r = 1; r <= w.SpdProp.MaxRows(); ++r)
            if (w.SpdProp.GetText(3, r) == "所在及び地番") {
                EXPECT_EQ(w.SpdProp.GetText(4, r), "世田谷区世田谷四丁目21番3");
                address = true;
            }
        EXPECT_TRUE(address);
    });
    openMap(menu, 0, nullptr, [&](FrmMapDisp& w) {
        ASSERT_EQ(w.SpdList.MaxRows(), 2);
        EXPECT_EQ(w.SpdList.GetText(26, 2), "35.6436123") << "kept in the sheet of its class";
        w.WebKokudo.completeLoad();
        EXPECT_EQ(requests, 1) << "a kept position is not looked up again";
    });
}
