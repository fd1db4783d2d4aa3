// What the worksheet tests share: an open valuation file 1 in a fresh folder with a title page of
// price year 令和7 (so the yearly price files are 令和06地価公示.MDB and 令和06地価調査.MDB), the
// price files written by the test, the templates of the program folder, and the worksheet itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_1.h"
#include "opinion/opinion_windows.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/navigation.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace opinion_testing {

namespace fs = std::filesystem;

// The headless screen with a hook where a long loop lets events through.
class LoopUi : public forms::HeadlessUi {
public:
    std::function<void()> onEvents;
    void doEvents() override {
        if (onEvents) onEvents();
    }
};

// The location-correction breakdown dialog (SO_OPT_11_1, or its twin SO_OPT_04_1) answered as a user
// fills it: 街路 +2.5 "幅員が広い" and 環境 −3, then OK; `shown` receives the total it showed.
inline void answerBreakdownDialog(LoopUi& ui, const char* form, double& shown) {
    ui.onModal(form, [&shown](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_1&>(f);
        auto& g = d.vaSpread2[1];
        g.typeCell(1, 1, "街路");
        g.typeCell(3, 1, "幅員が広い");
        g.typeCell(4, 1, "2.5");
        g.typeCell(1, 2, "環境");
        g.typeCell(4, 2, "-3");
        shown = d.ImNumber1[4].value();
        d.cmdOK.click();
    });
}

struct Point {
    double pref;
    std::string name;
    double use, serial, price, lat, lng;
};

// A cell of a worksheet's grid in a table of what the row works out: `typed` nullptr where it does
// (a key typed there is refused, no entry is taken and its figure stays), else what is typed;
// `holds` what it reads afterwards (nullptr: not looked at).
struct WorkedCell {
    int col, row;
    const char* typed;
    const char* holds;
};

inline void expectWorkedCells(forms::Grid& g, const char* state, std::initializer_list<WorkedCell> cells) {
    for (const WorkedCell& k : cells) {
        SCOPED_TRACE(std::string(state) + " [" + std::to_string(k.col) + "," + std::to_string(k.row) + "]");
        if (k.typed) {
            EXPECT_TRUE(g.typeCell(k.col, k.row, k.typed));
        } else {
            const std::string before = g.GetText(k.col, k.row);
            EXPECT_FALSE(g.typeCell(k.col, k.row, "12"));
            EXPECT_FALSE(g.takesEntry(k.col, k.row));
            EXPECT_EQ(g.GetText(k.col, k.row), before);
        }
        if (k.holds) EXPECT_EQ(g.GetText(k.col, k.row), k.holds);
    }
}

class WorksheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("SOUZO");
        auto& o = core::openFile();
        o.CurrentFileNumber = 1;
        o.CurrentFileFolder = (dir.path() / "SOUZO" / "0001").string();
        o.DefaultPrefectureCode = "13";
        o.DefaultPrefectureName = "東京都";
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        fs::create_directories(dir.path() / "MST");
        fs::create_directories(dir.path() / "KAKAKU");
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        SOU_SOUZO::SetMainMenu([this](bool) { ++menuShown; });
        MduPrint_V7::ResetPrintEngine();
        titlePage("令和", 7);
        pricesFile("令和06地価公示.MDB", {{13, "世田谷", 5, 3, 12345, 35.6, 139.6}, {13, "目黒", 5, 1, 350000, 35.63, 139.7}});
        pricesFile("令和06地価調査.MDB", {{13, "世田谷", 5, 8, 410000, 35.61, 139.61}});
    }
    void TearDown() override {
        if (sheet && sheet->isLoaded()) {
            sheet->SkipSaveOnUnload = true;
            sheet->Unload();
        }
        SOU_SOUZO::CloseAllWindows();
        SOU_SOUZO::SetMainMenu(nullptr);
        MduPrint_V7::ResetPrintEngine();
        core::resetContext();
        core::resetFileSettings();
    }

    std::string folder() const { return (dir.path() / "SOUZO" / "0001").string(); }

    void titlePage(const std::string& era, double year) {
        dao::Database db = SOU_SOUZO::CreateSO01Database(folder() + "/SO_01.MDB");
        auto head = db.openTable("主テーブル");
        head.AddNew();
        head["頁番号"] = 1.0;
        head["価格和暦"] = era;
        head["評価員名"] = std::string("鑑定　太郎");
        head["評価員番号"] = std::string("12345");
        head.Update();
        auto values = db.openTable("実数テーブル");
        values.AddNew();
        values["頁番号"] = 1.0;
        values["値番号"] = 0.0;
        values["値"] = year;
        values.Update();
    }

    void pricesFile(const std::string& name, const std::vector<Point>& points) {
        dao::Database db = dao::Database::create((dir.path() / "KAKAKU" / name).string());
        dao::TableDef t;
        t.name = "価格テーブル";
        using dao::DataType;
        using dao::FieldDef;
        t.fields = {FieldDef::of("県ｺｰﾄﾞ", DataType::Double), FieldDef::text("宅地番号", 255), FieldDef::of("用途区分", DataType::Double),
                    FieldDef::of("連番", DataType::Double),    FieldDef::of("価格", DataType::Double),   FieldDef::of("緯度", DataType::Double),
                    FieldDef::of("経度", DataType::Double),    FieldDef::of("前面道路の幅員", DataType::Double),
                    FieldDef::text("前面道路区分", 20),       FieldDef::text("前面道路の舗装状況", 20), FieldDef::text("最寄駅名", 40),
                    FieldDef::of("最寄駅迄の道路距離", DataType::Double), FieldDef::text("水道", 10), FieldDef::text("下水", 10),
                    FieldDef::text("ガス", 10), FieldDef::text("法規制用途区分", 20), FieldDef::of("建ぺい率", DataType::Double),
                    FieldDef::of("容積率", DataType::Double), FieldDef::text("防火・準防火", 10), FieldDef::text("区域区分", 20)};
        dao::IndexDef idx;
        idx.name = "IDX1";
        idx.fields = {"県ｺｰﾄﾞ", "宅地番号", "用途区分", "連番"};
        idx.primary = true;
        t.indexes = {idx};
        db.createTable(t);
        auto rs = db.openTable("価格テーブル");
        for (const auto& p : points) {
            rs.AddNew();
            rs["県ｺｰﾄﾞ"] = p.pref;
            rs["宅地番号"] = p.name;
            rs["用途区分"] = p.use;
            rs["連番"] = p.serial;
            rs["価格"] = p.price;
            rs["緯度"] = p.lat;
            rs["経度"] = p.lng;
            rs["前面道路の幅員"] = 6.0;
            rs["前面道路区分"] = std::string("市道");
            rs["前面道路の舗装状況"] = std::string("未舗装");
            rs["最寄駅名"] = std::string("三軒茶屋");
            rs["最寄駅迄の道路距離"] = 800.0;
            rs["水道"] = std::string("水道");
            rs["下水"] = std::string("下水");
            rs["ガス"] = std::string("ガス");
            rs["法規制用途区分"] = std::string("1低専");
            rs["建ぺい率"] = 50.0;
            rs["容積率"] = 100.0;
            rs["防火・準防火"] = std::string("準防");
            rs["区域区分"] = std::string("(都)");
            rs.Update();
        }
    }

    SO_OPT_11& open() {
        sheet = &ui.load<SO_OPT_11>();
        sheet->Show();
        return *sheet;
    }
    // Leaves through 戻る (the worksheet is saved) and opens it again.
    SO_OPT_11& reopen() {
        sheet->SSActiveToolBars1.run("ID_戻る");
        return open();
    }
    void type(int col, int row, const std::string& text) { ASSERT_TRUE(sheet->vaSpread1.typeCell(col, row, text)) << col << "," << row; }
    void mark(int row) { sheet->vaSpread1.SetText(1, row, "1"); }
    void tick(int col, int row) { sheet->vaSpread1.clickCell(col, row); }
    // The combination method as the settings page sets it (without the recalculation question).
    void method(const std::string& text) {
        sheet->SettingsLoading = true;
        sheet->Combo1[0].setText(text);
        sheet->SettingsLoading = false;
    }
    std::string at(int col, int row) const { return sheet->vaSpread1.GetText(col, row); }
    // Row 1 an appraised land priced 200, the base "102" of the rows that name it.
    void appraisedBase() {
        type(2, 1, "102");
        type(18, 1, "鑑");
        type(22, 1, "200");
    }
    // Row `row` a land of its own number based on row 1.
    void branchOfBase(int row) {
        type(2, row, "20" + std::to_string(row));
        type(27, row, "102");
    }

    // The next print check list (what a print would leave blank, before anything goes out) is
    // answered as a user who goes on (このまま出力) or stops (中止); its lines are kept in `blanks`.
    void answerBlanks(bool stop = false) {
        ui.onModal("frmMsgList", [this, stop](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            ++blankLists;
            blanks.clear();
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) blanks.push_back(l.SSErr_Mess.GetText(1, r));
            if (stop) l.cmdCancel.click();
            else l.cmdGoOn.click();
        });
    }
    bool named(const std::string& line) const { return std::find(blanks.begin(), blanks.end(), line) != blanks.end(); }
    std::string blankList() const {
        std::string out;
        for (const auto& l : blanks) out += "\n  " + l;
        return out;
    }
    std::vector<std::string> blanks;
    int blankLists = 0;

    testing_support::TempDir dir;
    LoopUi ui;
    SO_OPT_11* sheet = nullptr;
    int menuShown = 0;
};

}  // namespace opinion_testing
