// The land list windows on the headless backend, called from stand-ins of a report page and of a
// survey sheet (the pages themselves come later): filling, the calling page's row, picking a land,
// the empty and missing cases, the marks and the column layout per survey sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/print_choice.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/database.h"
#include "output/print_engine.h"
#include "platform/forms/headless.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/text/cp932.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/ui/SO_KIN.h"
#include "store/ui/SO_TAKU.h"
#include "store/ui/land_list_host.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A report page or survey sheet as the lists see it: the header boxes and a side list.
class StandInPage : public forms::Form, public SOU_SOUZO::LandListHost {
public:
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Grid vaSpread1{*this, "vaSpreadSide"};
    core::ClaSpread spd;
    // Counts the calls of Pus_LoadDataList, so a test can tell whether a list window made the page
    // reload.
    int listLoads = 0;

    explicit StandInPage(const std::string& name) : Form(name) {
        ImNumber1.add(0);
        for (int i = 20; i <= 24; ++i) ImNumber1.add(i);
        ImText1.add(0);
        spd.StartObject(vaSpread1);
        // A name that starts with "SO_H" is a survey sheet; this decides the list kind, the grid
        // layout and the loader used below.
        survey_ = name.rfind("SO_H", 0) == 0;
        // Loading the page publishes its name and land kind in the shared open-file state, so a
        // page must be loaded before a list window is opened for it. For a survey sheet the kind
        // is the digit at index 4: "SO_H5" gives 5. A report page gives 0.
        onLoad = [this] {
            core::openFile().CurrentSheetName = this->name();
            core::openFile().ListLandKind = survey_ ? this->name()[4] - '0' : 0;
            if (survey_)
                SOU_SOUZO::SetupSurveyLandListGrid(spd);
            else
                SOU_SOUZO::SetupStandardLandListGrid(spd);
        };
    }
    // Fills the side list from the shared land kind, read at the time of the call, so a test that
    // changes ListLandKind after loading changes what is listed.
    void Pus_LoadDataList() override {
        ++listLoads;
        const int kind = core::openFile().ListLandKind;
        if (survey_) {
            SO_TAKU::LOAD_SO_02(kind, spd);
        } else if (SO_KIN::LOAD_SO_02(kind, spd)) {
            // The prices go onto rows that the land loader has just filled, so they are loaded
            // second and skipped when that loader reports false.
            SO_KIN::LOAD_SO_KIN(kind, spd);
        }
    }

private:
    bool survey_ = false;
};

// Each test gets its own temp folder with file number 1 opened. The file's folder 0001 starts out
// empty: the registry appears with the first addLand and a page database with the first price for
// that page, so leaving those calls out is how the missing-data cases are set up.
class LandListScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The context outlives a single test, so it is cleared before the folders are set and
        // again in TearDown; otherwise the path of a deleted temp folder would stay behind.
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("SOUZO");
        core::openFile().CurrentFileNumber = 1;
        fs::create_directories(dir.path() / "SOUZO" / "0001");
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }

    // One registry land. The maps are keyed by 値番号, and a key left out means no row at all rather
    // than an empty one. In the tests below text 3 is shown as the owner column, text 10 as the
    // city, and number 12 is the prefecture code.
    struct Land {
        std::string number;
        double seq;
        int kind;
        int leasehold;
        std::map<int, std::string> texts;
        std::map<int, double> numbers;
    };
    // Creates the registry on the first call and opens it afterwards. It writes one header row,
    // then one row per map entry, all on page 1. It does not look for an existing land, so callers
    // give each land its own number and seq.
    void addLand(const Land& l) {
        const std::string path = SOU_SOUZO::RegistryPath();
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO02Database(path);
        auto head = db.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = l.seq;
        head["標準地番号"] = l.number;
        head["宅地区分"] = l.kind;
        head["借地権"] = l.leasehold;
        head.Update();
        auto texts = db.openTable("文字テーブル");
        for (const auto& [i, t] : l.texts) {
            texts.AddNew();
            texts["標準地番号"] = l.number;
            texts["頁番号"] = 1;
            texts["値番号"] = i;
            texts["値"] = t;
            texts.Update();
        }
        auto numbers = db.openTable("実数テーブル");
        for (const auto& [i, v] : l.numbers) {
            numbers.AddNew();
            numbers["標準地番号"] = l.number;
            numbers["頁番号"] = 1;
            numbers["値番号"] = i;
            numbers["値"] = v;
            numbers.Update();
        }
    }
    // Appends one value to the page's database, creating the database on first use. It writes no
    // header row and does not replace an earlier value of the same number.
    void price(const std::string& page, const std::string& number, int valueNumber, double value) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        auto rs = db.openTable("実数テーブル");
        rs.AddNew();
        rs["標準地番号"] = number;
        rs["頁番号"] = 1;
        rs["値番号"] = valueNumber;
        rs["値"] = value;
        rs.Update();
    }
    // Two residential lands, one commercial and one large-factory. 住-2 differs from the rest in
    // its leasehold value 2, and the last two have no owner text, so blank cells can be checked as
    // well.
    void generalLands() {
        addLand({"住-1", 1, 1, 1, {{3, "山田太郎"}}, {}});
        addLand({"住-2", 2, 1, 2, {{3, "鈴木花子"}}, {}});
        addLand({"商-1", 3, 2, 1, {}, {}});
        addLand({"大-1", 4, 4, 1, {}, {}});
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(LandListScreens, TheStandardLandListShowsTheSeriesWithPricesAndPicksALand) {
    generalLands();
    // All three prices belong to 住-2, the second row: value 62 of SO_03 appears in column 9, value
    // 8 of SO_08 in column 7 and value 7 of SO_08 in column 8.
    price("SO_03", "住-2", 62, 123456);
    price("SO_08", "住-2", 8, 130000);
    price("SO_08", "住-2", 7, 26000000);
    auto& page = ui.load<StandInPage>("SO_03");
    page.ImText1[0].setText("住-2");
    // This is the first of the two loads counted at the end; the second comes from the list window
    // when a land is picked.
    page.Pus_LoadDataList();
    ASSERT_EQ(page.vaSpread1.MaxRows(), 3);  // the large-factory land belongs to another series
    EXPECT_EQ(page.vaSpread1.GetText(9, 2), "123456");  // prices fill the hidden columns too
    EXPECT_TRUE(page.vaSpread1.colHidden(9));
    EXPECT_FALSE(page.vaSpread1.colHidden(3));
    EXPECT_TRUE(page.vaSpread1.colHidden(1));

    // An ASSERT inside the script leaves only the script, not the test. The flag is set on the
    // script's last line, so checking it later shows that the window opened and every step was
    // reached.
    bool checked = false;
    ui.onModal("SO_KIN", [&](forms::Form& f) {
        auto& list = static_cast<SO_KIN&>(f);
        const forms::Grid& g = list.vaSpread1;
        ASSERT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(2, 1), "1");
        EXPECT_EQ(g.GetText(3, 2), "住-2");
        EXPECT_EQ(g.GetText(4, 2), "住宅地");
        EXPECT_EQ(g.GetText(4, 3), "商業地");
        // Leasehold 1 is shown as Ａ and 2 as Ｉ.
        EXPECT_EQ(g.GetText(5, 1), "Ａ");
        EXPECT_EQ(g.GetText(5, 2), "Ｉ");
        EXPECT_EQ(g.GetText(6, 1), "山田太郎");
        EXPECT_EQ(g.GetText(6, 3), "");
        EXPECT_EQ(g.GetText(7, 2), "130000");
        // GetText gives the plain figure and displayText the formatted one, so the thousands
        // separators are checked here.
        EXPECT_EQ(g.displayText(8, 2), "26,000,000");
        EXPECT_EQ(g.GetText(9, 2), "123456");
        EXPECT_EQ(g.GetText(10, 2), "");  // the income page was never saved
        EXPECT_EQ(g.GetText(9, 1), "");
        EXPECT_EQ(g.GetText(7, 0), "㎡当価格");
        EXPECT_EQ(g.ActiveRow(), 2);  // the page's land
        EXPECT_EQ(list.ImText1[0].text(), "№ 0001");
        // The header row picks nothing; a land row is handed to the page.
        list.vaSpread1.dblClickCell(3, 0);
        EXPECT_TRUE(list.isLoaded());
        // Column 6 is not the land number column, yet the double click still picks row 3, which is
        // 商-1 with 整理番号 3.
        list.vaSpread1.dblClickCell(6, 3);
        checked = true;
    });
    SO_KIN list;
    // Here the window is loaded before Disp; the other tests call Disp on a fresh object, and both
    // ways must work.
    list.Load();
    list.Disp(nullptr);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(page.ImText1[0].text(), "商-1");
    EXPECT_EQ(page.ImNumber1[0].value(), 3);
    // The flag tells the page that a land was handed over; it stays 0 when the window is closed
    // with Back.
    EXPECT_EQ(core::openFile().SheetReturnFlag, 1);
    EXPECT_EQ(page.listLoads, 2);  // the side list was rebuilt before the window went
    EXPECT_TRUE(ui.pending().empty());
}

// The window's list keeps 印, 整理番号 and 標準地番号 in view as it scrolls sideways to the prices, and
// its columns are as wide as their titles and figures need; a page's side list, which shows no
// prices, freezes none.
TEST_F(LandListScreens, TheListKeepsTheLandsKeyInViewAndTheSideListFreezesNothing) {
    generalLands();
    auto& page = ui.load<StandInPage>("SO_03");
    page.ImText1[0].setText("住-1");
    page.Pus_LoadDataList();
    EXPECT_EQ(page.vaSpread1.ColsFrozen(), 0);
    bool checked = false;
    ui.onModal("SO_KIN", [&](forms::Form& f) {
        auto& list = static_cast<SO_KIN&>(f);
        const forms::Grid& g = list.vaSpread1;
        EXPECT_EQ(g.ColsFrozen(), 3);
        EXPECT_EQ(g.GetText(3, 0), "標準地番号");
        // Each column is as wide as its title (in half-width characters) and its longest figure: an
        // appraised value of ten figures, a price of nine.
        for (int c = 1; c <= 14; ++c) {
            // The length is counted in half-width units, so a full-width character counts as two:
            // 標準地番号 needs a width of at least 10.
            EXPECT_GE(g.ColWidth(c), double(text::sjisLength(g.GetText(c, 0)))) << c;
            // The separators count too: column 8 must hold 13 characters, the other columns from 7
            // on 11.
            if (c >= 7) EXPECT_GE(g.ColWidth(c), double(std::string(c == 8 ? "9,999,999,999" : "999,999,999").size())) << c;
        }
        checked = true;
        list.SSActiveToolBars1.run("ID_戻る");
    });
    SO_KIN list;
    list.Disp(nullptr);
    EXPECT_TRUE(checked);
    // Opening the window must not carry its frozen columns over to the page's grid.
    EXPECT_EQ(page.vaSpread1.ColsFrozen(), 0);
}

TEST_F(LandListScreens, TheLargeFactoryListTitlesItsFirstPrice) {
    generalLands();
    // On this page column 7 takes value 8 of SO_22 and column 8 value 1 of SO_23, not the SO_08
    // values used for the general lands.
    price("SO_22", "大-1", 8, 70000);
    // Ten digits exceed a signed 32-bit integer, and the cell must still give every digit without
    // an exponent.
    price("SO_23", "大-1", 1, 3500000000.0);
    // SO_17 selects the large-factory series, so of the four lands just 大-1 is listed.
    auto& page = ui.load<StandInPage>("SO_17");
    page.ImText1[0].setText("大-1");
    ui.onModal("SO_KIN", [&](forms::Form& f) {
        auto& list = static_cast<SO_KIN&>(f);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 1);
        EXPECT_EQ(list.vaSpread1.GetText(7, 0), "５万㎡の宅地価格");
        EXPECT_EQ(list.vaSpread1.GetText(8, 0), "鑑定評価額");
        EXPECT_EQ(list.vaSpread1.GetText(7, 1), "70000");
        EXPECT_EQ(list.vaSpread1.GetText(8, 1), "3500000000");
        // Open picks the active row; the land shown is picked again and reloads all the same.
        list.SSActiveToolBars1.run("ID_開く");
    });
    SO_KIN list;
    list.Disp(nullptr);
    EXPECT_EQ(page.ImText1[0].text(), "大-1");
    EXPECT_EQ(page.ImNumber1[0].value(), 4);
    EXPECT_EQ(core::openFile().SheetReturnFlag, 1);
    // The test never loads the side list itself, so the one load comes from the pick, even though
    // the land did not change.
    EXPECT_EQ(page.listLoads, 1);
}

TEST_F(LandListScreens, TheStandardLandListRefusesWithoutRegistryOrLands) {
    auto& page = ui.load<StandInPage>("SO_10");
    {
        // No land has been added, so the registry file does not exist. The message is answered in
        // advance because Disp asks while it runs; no window script is registered, as the list is
        // not meant to open.
        ui.answerMsgBox("標準地登録を先に行ってください。", forms::vbOK);
        SO_KIN list;
        list.Disp(nullptr);
        EXPECT_FALSE(list.isLoaded());
    }
    // Only appraisal-mode lands: the survey-report page lists nothing.
    addLand({"住-1", 1, 1, 1, {}, {}});
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    SO_KIN list;
    list.Disp(nullptr);
    EXPECT_FALSE(list.isLoaded());
    // Back closes without handing anything over.
    addLand({"住-2", 2, 1, 2, {}, {}});
    // 住-2 has leasehold 2, which this page does list, so this time the window opens.
    ui.onModal("SO_KIN", [](forms::Form& f) { static_cast<SO_KIN&>(f).SSActiveToolBars1.run("ID_戻る"); });
    SO_KIN again;
    again.Disp(nullptr);
    EXPECT_EQ(page.ImText1[0].text(), "");
    EXPECT_EQ(core::openFile().SheetReturnFlag, 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(LandListScreens, TheResidentialListShowsTheSurveyData) {
    // Number 12 is 11 here, which the prefecture column shows as 埼玉県; the two lands below carry 0
    // and 99 to cover codes without a name.
    addLand({"見-1", 1, 5, 1, {{1, "山田町123番"}, {2, "山田町1-2-3"}, {3, "佐藤"}, {4, "令和"}, {10, "川越市"}},
             {{1, 245.5}, {2, 7}, {3, 1}, {4, 1}, {12, 11}}});
    addLand({"ゴ-1", 2, 6, 2, {{1, "川越市大字東字西ノ内12番"}, {10, "川越市"}}, {{12, 0}}});
    addLand({"ゴ-2", 3, 6, 0, {{1, "北町5"}}, {{12, 99}}});
    addLand({"住-1", 4, 1, 1, {}, {}});
    // The sheet's digit gives list kind 5, which covers kinds 5 and 6; the kind 1 land must stay
    // out.
    auto& sheet = ui.load<StandInPage>("SO_H5");
    sheet.ImText1[0].setText("ゴ-1");
    bool checked = false;
    ui.onModal("SO_TAKU", [&](forms::Form& f) {
        auto& list = static_cast<SO_TAKU&>(f);
        const forms::Grid& g = list.vaSpread1;
        ASSERT_EQ(g.MaxRows(), 3);  // kinds 5 and 6, every leasehold mode
        EXPECT_EQ(list.Label1[0].caption(), "※呼び出したい宅地をダブルクリックしてください。");
        EXPECT_EQ(g.GetText(4, 1), "見込地");
        EXPECT_EQ(g.GetText(4, 2), "ゴルフ");
        // The city (text 10) is put before the address unless the address already begins with it,
        // so row 2 does not show 川越市 twice.
        EXPECT_EQ(g.GetText(5, 1), "川越市山田町123番");  // the city in front
        EXPECT_EQ(g.GetText(5, 2), "川越市大字東字西ノ内12番");  // already there
        EXPECT_EQ(g.GetText(5, 3), "北町5");             // no city row
        EXPECT_EQ(g.GetText(6, 1), "山田町1-2-3");
        EXPECT_EQ(g.displayText(7, 1), "245.50");
        EXPECT_EQ(g.GetText(8, 1), "Ａ");
        // Leasehold 0 has no letter, and the land is listed all the same.
        EXPECT_EQ(g.GetText(8, 3), "");
        EXPECT_EQ(g.GetText(9, 1), "佐藤");
        EXPECT_EQ(g.GetText(10, 1), "令和");
        EXPECT_EQ(g.GetText(11, 1), "7");
        EXPECT_EQ(g.GetText(13, 1), "1");
        EXPECT_EQ(g.GetText(14, 1), "埼玉県");
        EXPECT_EQ(g.GetText(14, 2), "");  // code 0
        EXPECT_EQ(g.GetText(14, 3), "");  // a code the master lacks
        EXPECT_EQ(g.GetText(15, 1), "川越市");
        EXPECT_EQ(g.ActiveRow(), 2);
        list.vaSpread1.dblClickCell(3, 1);
        checked = true;
    });
    SO_TAKU list;
    // Disp answers 1 when a land was picked; closing without a pick or having nothing to list
    // gives 2.
    EXPECT_EQ(list.Disp(nullptr, 0), 1);
    ASSERT_TRUE(checked);
    EXPECT_EQ(sheet.ImText1[0].text(), "見-1");
    EXPECT_EQ(sheet.ImNumber1[0].value(), 1);
    EXPECT_EQ(core::openFile().SheetReturnFlag, 1);
    EXPECT_EQ(sheet.listLoads, 1);
}

// With mode 1 the picked number goes into the text box of the form passed in, while the return
// flag and the side list stay untouched. The sheet therefore keeps its own data and just learns
// where to copy to.
TEST_F(LandListScreens, CopyTargetModeOnlyNamesTheLand) {
    addLand({"住-1", 1, 1, 1, {}, {}});
    addLand({"住-2", 2, 1, 1, {}, {}});
    auto& sheet = ui.load<StandInPage>("SO_H1");
    sheet.ImText1[0].setText("住-1");
    ui.onModal("SO_TAKU", [](forms::Form& f) {
        auto& list = static_cast<SO_TAKU&>(f);
        EXPECT_EQ(list.Label1[0].caption(), "※コピー先の宅地をダブルクリックしてください。");
        for (const char* id : {"ID_開く", "ID_FD複写", "ID_全印On", "ID_全印Off", "ID_ツール"})
            EXPECT_FALSE(list.SSActiveToolBars1.toolEnabled(id)) << id;
        list.vaSpread1.clickCell(1, 2);  // no marking in this mode
        EXPECT_FALSE(list.marked(2));
        list.vaSpread1.dblClickCell(2, 2);
    });
    SO_TAKU list;
    EXPECT_EQ(list.Disp(&sheet, 1), 1);
    EXPECT_EQ(sheet.ImText1[0].text(), "住-2");
    EXPECT_EQ(core::openFile().SheetReturnFlag, 0);
    EXPECT_EQ(sheet.listLoads, 0);

    // Closing without a pick answers 2; so does a kind without lands.
    ui.onModal("SO_TAKU", [](forms::Form& f) { f.close(); });
    SO_TAKU closed;
    EXPECT_EQ(closed.Disp(nullptr, 0), 2);
    // The sheet set the kind to 1 when it loaded; overriding the shared value is enough, since
    // Disp reads it without reloading the sheet. No kind 4 land exists, so the message comes up
    // instead of the window.
    core::openFile().ListLandKind = 4;
    ui.answerMsgBox("大工場のデータが存在しません", forms::vbOK);
    SO_TAKU empty;
    EXPECT_EQ(empty.Disp(nullptr, 0), 2);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(LandListScreens, MarksByClickRangeAndTools) {
    for (int i = 1; i <= 10; ++i) addLand({"住-" + std::to_string(i), double(i), 1, 1, {}, {}});
    ui.load<StandInPage>("SO_H1");
    ui.onModal("SO_TAKU", [&](forms::Form& f) {
        auto& list = static_cast<SO_TAKU&>(f);
        // One character per row, so "0010000000" means that row 3 alone is marked.
        auto marks = [&] {
            std::string s;
            for (int r = 1; r <= 10; ++r) s += list.marked(r) ? '1' : '0';
            return s;
        };
        list.vaSpread1.clickCell(1, 3);
        list.vaSpread1.clickCell(2, 4);  // other columns do not mark
        EXPECT_EQ(marks(), "0010000000");
        // A plain click on a marked row takes the mark off again.
        list.vaSpread1.clickCell(1, 3);
        EXPECT_EQ(marks(), "0000000000");
        // Anchor at 5, Shift at 9: rows 5 to 9 marked, a marked one stays marked.
        list.vaSpread1.clickCell(1, 7);
        list.vaSpread1.clickCell(1, 5);
        // The shift state stays set in the headless backend until it is turned off, so it must be
        // cleared before the next plain click or that click would count as a range.
        ui.setShift(true);
        list.vaSpread1.clickCell(1, 9);
        EXPECT_EQ(marks(), "0000111110");
        ui.setShift(false);
        // Anchor at 9, Shift at 5: nothing more.
        list.SSActiveToolBars1.run("ID_全印Off");
        list.vaSpread1.clickCell(1, 9);
        ui.setShift(true);
        list.vaSpread1.clickCell(1, 5);
        // Shift is released before the comparison. Row 5 was clicked but stays unmarked: an upward
        // Shift click neither marks a range nor toggles the row clicked.
        ui.setShift(false);
        EXPECT_EQ(marks(), "0000000010");
        list.SSActiveToolBars1.run("ID_全印On");
        EXPECT_EQ(marks(), "1111111111");
        list.SSActiveToolBars1.run("ID_全印Off");
        // The batch tools need a mark; the file copy waits for the backup tools.
        EXPECT_FALSE(list.SSActiveToolBars1.toolEnabled("ID_FD複写"));
        ui.answerMsgBox("『印』にﾁｪｯｸされていません。", forms::vbOK);
        // With no mark left, the tool stops at this message and does not ask whether to start the
        // fetch.
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        list.SSActiveToolBars1.run("ID_戻る");
    });
    SO_TAKU list;
    EXPECT_EQ(list.Disp(nullptr, 0), 2);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(LandListScreens, ColumnLayoutIsKeptPerSurveySheet) {
    addLand({"住-1", 1, 1, 1, {}, {}});
    addLand({"商-1", 2, 2, 1, {}, {}});
    // Opens the list once for the named sheet, runs the script on it and closes it. Loading the
    // sheet sets the name under which the layout is kept, and the changes are in the ini file once
    // the window has closed, so the reads after this call see them.
    auto open = [&](const char* sheetName, std::function<void(SO_TAKU&)> script) {
        StandInPage sheet(sheetName);
        sheet.Load();
        ui.onModal("SO_TAKU", [&](forms::Form& f) {
            script(static_cast<SO_TAKU&>(f));
            f.close();
        });
        SO_TAKU list;
        list.Disp(nullptr, 0);
        sheet.Unload();
    };
    open("SO_H2", [](SO_TAKU& l) {
        EXPECT_EQ(l.vaSpread1.ColWidth(5), 24);
        l.vaSpread1.setColWidth(5, 33);
        l.vaSpread1.setColHiddenAt(6, true);
    });
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_TAKU", "SO_H2_MaxCols"), "15");
    // Each column is stored as its hidden flag and its width: column 5 is visible at 33, column 6
    // hidden at an unchanged 16.
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_TAKU", "SO_H2_Col5"), "0,33");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_TAKU", "SO_H2_Col6"), "1,16");
    // The changes made for SO_H2 must not show here, since the keys carry the sheet's name.
    open("SO_H1", [](SO_TAKU& l) {
        EXPECT_EQ(l.vaSpread1.ColWidth(5), 24);
        EXPECT_FALSE(l.vaSpread1.colHidden(6));
    });
    open("SO_H2", [](SO_TAKU& l) {
        EXPECT_EQ(l.vaSpread1.ColWidth(5), 33);
        EXPECT_TRUE(l.vaSpread1.colHidden(6));
    });
    // A layout of another column count is ignored.
    KELMAR::WriteKelmarIni("SO_TAKU", "SO_H2_MaxCols", "14");
    // The stored count 14 does not match the list's 15 columns, so the saved width 33 is passed
    // over and column 5 is back at its default 24.
    open("SO_H2", [](SO_TAKU& l) { EXPECT_EQ(l.vaSpread1.ColWidth(5), 24); });
}

TEST_F(LandListScreens, ThePriceListPrintsAfterAsking) {
    // The copy goes under the temp dir, which SetUp made the program folder, before the print
    // engine is reset and used.
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    MduPrint_V7::ResetPrintEngine();
    generalLands();
    ui.load<StandInPage>("SO_04");
    int previews = 0;
    std::string header;
    // The callback stands in for the preview window. It counts the documents and keeps the first
    // text of page 1 as the header; the check for an empty header stops later texts from replacing
    // it.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        ++previews;
        for (const auto& c : pv.page(1).commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && header.empty()) header = t->text;
    });
    ui.onModal("SO_KIN", [&](forms::Form& f) {
        auto& list = static_cast<SO_KIN&>(f);
        // The first choice declines, so the count must still be 0 afterwards; the second accepts,
        // and exactly one preview follows.
        testsupport::choosePrint(ui, -1, "価格一覧表を印刷しても良いですか？");
        list.SSActiveToolBars1.run("ID_印刷開始");
        EXPECT_EQ(previews, 0);
        testsupport::choosePrint(ui, 1);
        list.SSActiveToolBars1.run("ID_印刷開始");
        list.SSActiveToolBars1.run("ID_戻る");
    });
    SO_KIN list;
    list.Disp(nullptr);
    // The callback holds references to this test's local variables, so it must be taken out before
    // they go out of scope.
    MduPrint_V7::SetPreviewWindow({});
    MduPrint_V7::ResetPrintEngine();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(header, "価 格 一 覧 表");
    EXPECT_TRUE(ui.pending().empty());
}
