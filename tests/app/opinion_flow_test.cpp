// The expert-opinion worksheet as an appraiser reaches it: the main menu's button 25 opens it on an
// open valuation file with a title page and the yearly price files, a 公示地 row with its children
// is entered and computed, sorted and searched, and everything is back after leaving and opening
// it again from the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/flow_frame.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_08.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_dialogs.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "store/title_page.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

SO_OPT_11* worksheet() {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_OPT_11" && f->isLoaded()) return dynamic_cast<SO_OPT_11*>(f);
    return nullptr;
}

void writePriceFile(const fs::path& path, const std::string& name, double use, double serial, double price) {
    dao::Database db = dao::Database::create(path.string());
    dao::TableDef t;
    t.name = "価格テーブル";
    using dao::DataType;
    using dao::FieldDef;
    t.fields = {FieldDef::of("県ｺｰﾄﾞ", DataType::Double), FieldDef::text("宅地番号", 255), FieldDef::of("用途区分", DataType::Double),
                FieldDef::of("連番", DataType::Double), FieldDef::of("価格", DataType::Double), FieldDef::of("緯度", DataType::Double),
                FieldDef::of("経度", DataType::Double)};
    dao::IndexDef idx;
    idx.name = "IDX1";
    idx.fields = {"県ｺｰﾄﾞ", "宅地番号", "用途区分", "連番"};
    idx.primary = true;
    t.indexes = {idx};
    db.createTable(t);
    db.execute("INSERT INTO 価格テーブル VALUES (13, ?, ?, ?, ?, 35.6, 139.6)", {name, use, serial, price});
}

}  // namespace

TEST(OpinionFlow, WorksheetFromTheMenuComputesSortsAndKeepsItsRows) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    forms::HeadlessUi ui;
    ASSERT_TRUE(MduMAStartup::Main(false));
    // The yearly price files of the installation (the start-up's base data replaces older ones).
    fs::create_directories(dir.path() / "Kakaku");
    writePriceFile(dir.path() / "Kakaku" / "令和06地価公示.MDB", "世田谷", 5, 3, 12345);
    writePriceFile(dir.path() / "Kakaku" / "令和06地価調査.MDB", "世田谷", 5, 8, 410000);
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    FlowFrame frame;
    SO_MDI mdi(frame);
    ui.answerMsgBox("サーバーとの接続確認がとれませんでした。", forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    SO_MENU1* menu = mdi.menu();
    ASSERT_NE(menu, nullptr);
    // The title page gives the price year 令和7: the price files of 令和6 are read.
    {
        const std::string title = SOU_SOUZO::TitlePagePath();
        dao::Database db = fs::exists(title) ? dao::Database::open(title) : SOU_SOUZO::CreateSO01Database(title);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
        db.execute("DELETE FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = 0");
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }

    ASSERT_TRUE(menu->SSCommand1[25].enabled());
    menu->SSCommand1[25].click();
    SO_OPT_11* s = worksheet();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(s->caption().find("公示【令和06年】調査【令和06年】参照中"), std::string::npos);
    auto& g = s->vaSpread1;
    auto type = [&](int col, int row, const std::string& t) { ASSERT_TRUE(g.typeCell(col, row, t)) << col << "," << row; };
    // A 公示地 and two lands compared with it.
    type(2, 1, "10");
    type(18, 1, "公");
    type(19, 1, "世田谷");
    type(20, 1, "5");
    type(21, 1, "3");
    EXPECT_EQ(g.GetText(22, 1), "12.3");
    EXPECT_EQ(g.GetText(25, 1), "12.0");
    for (int r : {2, 3}) {
        type(2, r, r == 2 ? "2" : "10-1");
        type(27, r, "10");
        EXPECT_EQ(g.GetText(28, r), "12.0");
    }
    type(30, 2, "5");
    type(32, 2, "-3");
    type(34, 2, "2");
    EXPECT_EQ(g.GetText(35, 2), "103.9");
    EXPECT_EQ(g.GetText(36, 2), "12.0");  // 12 x 1.039, to whole thousands
    type(14, 3, "0");
    // Sorted by number: 2 before 10.
    ui.answerMsgBox("「標準地番号（数字）順」に", forms::vbOK);
    s->SSActiveToolBars1.run("ID_標準地番号(数字)順に並替");
    EXPECT_EQ(g.GetText(2, 1), "2");
    EXPECT_EQ(g.GetText(2, 2), "10");
    // The lands compared with 10, found one after the other.
    g.setActiveCell(2, 2);
    ui.onModal("SO_OPT_11_Search", [&](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_Search&>(f);
        EXPECT_EQ(d.ImTxt.text(), "10");
        d.cmdOK.click();
        EXPECT_EQ(g.ActiveRow(), 3);
        d.cmdOK.click();
        EXPECT_EQ(g.ActiveRow(), 1);
        d.cmdCancel.click();
    });
    s->SSActiveToolBars1.run("ID_主要標準地から比準する標準地へジャンプ");

    // 標準宅地番号置換 lists the worksheet's numbers in the number-change dialog of mode 11.
    ui.onModal("SO_KeyChange", [](forms::Form& f) {
        auto* grid = dynamic_cast<forms::Grid*>(f.find("vaSpread1", 0));
        ASSERT_NE(grid, nullptr);
        bool listed = false;
        for (int r = 1; r <= grid->MaxRows(); ++r)
            for (int c = 1; c <= grid->MaxCols(); ++c) listed = listed || grid->GetText(c, r) == "10-1";
        EXPECT_TRUE(listed);
        f.Hide();
    });
    s->SSActiveToolBars1.run("ID_標準宅地番号置換");
    // Back to the menu (the worksheet is saved), and in again.
    s->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(worksheet(), nullptr);
    menu->SSCommand1[25].click();
    s = worksheet();
    ASSERT_NE(s, nullptr);
    auto& h = s->vaSpread1;
    EXPECT_EQ(h.GetText(2, 1), "2");
    EXPECT_EQ(h.GetText(35, 1), "103.9");
    EXPECT_EQ(h.GetText(22, 2), "12.3");
    EXPECT_EQ(h.GetText(18, 2), "公");
    EXPECT_EQ(h.GetText(27, 3), "10");
    EXPECT_EQ(h.GetText(14, 3), "");  // a stored 0 shows empty
    EXPECT_EQ(h.MaxRows(), 300);
    s->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());
}

// The older worksheet forms from the main menu's tools: a statement row and its branch, the number
// change of mode 2 over column 2 and the references in column 12, saved when the form closes; the
// opinion list of mode 8 likewise.
TEST(OpinionFlow, OlderFormsFromTheMenuChangeTheirNumbers) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    forms::HeadlessUi ui;
    ASSERT_TRUE(MduMAStartup::Main(false));
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    FlowFrame frame;
    SO_MDI mdi(frame);
    ui.answerMsgBox("サーバーとの接続確認がとれませんでした。", forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    SO_MENU1* menu = mdi.menu();
    ASSERT_NE(menu, nullptr);
    {
        const std::string title = SOU_SOUZO::TitlePagePath();
        dao::Database db = fs::exists(title) ? dao::Database::open(title) : SOU_SOUZO::CreateSO01Database(title);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT OR REPLACE INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    auto loaded = [](const char* name) -> forms::Form* {
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == name && f->isLoaded()) return f;
        return nullptr;
    };
    auto changeNumbers = [&](const char* tool, int rows) {
        ui.onModal("SO_KeyChange", [rows](forms::Form& f) {
            auto* grid = dynamic_cast<forms::Grid*>(f.find("vaSpread1", 0));
            ASSERT_NE(grid, nullptr);
            ASSERT_GE(grid->MaxRows(), rows);
            EXPECT_EQ(grid->GetText(2, 1), "101");
            grid->SetText(1, 1, "1");
            grid->SetText(5, 1, "A-101");
            dynamic_cast<forms::Button*>(f.find("Command1", 0))->click();
            f.Hide();
        });
        ui.answerMsgBox("変換しても良いですか", forms::vbYes);
        ui.answerMsgBox("1件変換しました。", forms::vbOK);
        static_cast<forms::Toolbar*>(loaded(tool)->find("SSActiveToolBars1", -1))->run("ID_標準宅地番号置換");
    };

    ASSERT_TRUE(menu->SSActiveToolBars1.toolEnabled("ID_旧評定根基等明細書"));
    menu->SSActiveToolBars1.run("ID_旧評定根基等明細書");
    auto* s = dynamic_cast<SO_OPT_04*>(loaded("SO_OPT_04"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(core::openFile().SheetMenuCode, 19);
    auto& g = s->vaSpread1;
    ASSERT_TRUE(g.typeCell(2, 1, "101"));
    ASSERT_TRUE(g.typeCell(7, 1, "100"));
    ASSERT_TRUE(g.typeCell(2, 2, "201"));
    ASSERT_TRUE(g.typeCell(12, 2, "101"));
    EXPECT_EQ(g.GetText(22, 2), "100.0");
    changeNumbers("SO_OPT_04", 2);
    EXPECT_EQ(g.GetText(2, 1), "A-101");
    EXPECT_EQ(g.GetText(12, 2), "A-101");
    s->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());
    menu->SSActiveToolBars1.run("ID_旧評定根基等明細書");
    s = dynamic_cast<SO_OPT_04*>(loaded("SO_OPT_04"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vaSpread1.GetText(12, 2), "A-101");
    s->SSActiveToolBars1.run("ID_戻る");

    menu->SSActiveToolBars1.run("ID_旧意見価格調書");
    auto* l = dynamic_cast<SO_OPT_08*>(loaded("SO_OPT_08"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(core::openFile().SheetMenuCode, 23);
    ASSERT_TRUE(l->vaSpread1.typeCell(2, 1, "101"));
    changeNumbers("SO_OPT_08", 1);
    EXPECT_EQ(l->vaSpread1.GetText(2, 1), "A-101");
    l->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());
}
