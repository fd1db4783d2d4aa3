// An appraiser's first steps in a commission, end to end on the headless backend: open a file,
// register three lands of different kinds and leasehold modes in the registry, give them issue
// numbers and bulk dates, step next and previous within a series, see the page menu offer only a
// land's pages, delete one land from the whole file, and find the rest intact after reopening.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/forms/toolbar.h"
#include "store/creator.h"
#include "store/land_steps.h"
#include "store/page_databases.h"
#include "store/page_menu.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "store/ui/FrmNo.h"
#include "store/ui/SO_02.h"
#include "store/ui/SO_DATE.h"
#include "store/ui/land_deletion.h"
#include "app/flow_frame.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// A general-series page as the page menu sees it: the page tools and the land in ImText1(0).
class PageStandIn : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    PageStandIn() : Form("SO_03") {
        ImText1.add(0);
        for (const auto& p : SOU_SOUZO::GeneralSheetSeries().pages)
            SSActiveToolBars1.addTool(std::string(p.toolId), std::string(p.title));
    }
    std::set<std::string> offered() const {
        std::set<std::string> on;
        for (const auto& p : SOU_SOUZO::GeneralSheetSeries().pages)
            if (SSActiveToolBars1.toolEnabled(std::string(p.toolId))) on.insert(std::string(p.window));
        return on;
    }
};

class ListForm : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    ListForm() : Form("ListForm") {}
};

SO_02* registryScreen() {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_02" && f->isLoaded()) return dynamic_cast<SO_02*>(f);
    return nullptr;
}

int rowOf(SO_02& s, const std::string& land) {
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
        if (s.vaSpread1.GetText(3, r) == land) return r;
    return 0;
}

}  // namespace

TEST(RegistryFlow, LandsAreRegisteredNumberedSteppedAndDeletedEverywhere) {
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

    // The registry from the main menu.
    ASSERT_TRUE(menu->SSCommand1[1].enabled());
    menu->SSCommand1[1].click();
    EXPECT_FALSE(menu->isVisible());
    SO_02* s = registryScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());

    struct Land {
        const char* number;
        int kind;   // option index
        int lease;  // 0 Ａ, 1 Ｉ
    };
    for (const Land& l : {Land{"101", 0, 0}, Land{"102", 1, 1}, Land{"201", 3, 1}}) {
        ui.answerMsgBox("の標準地は存在しません", forms::vbOK);
        s->ImText1[0].setText(l.number);
        s->ImText1[0].pressEnter();
        s->SSOption1[l.kind].click();
        s->SSOption2[l.lease].click();
        s->ImText1[1].setText(std::string("所在 ") + l.number);
    }
    s->SSActiveToolBars1.run("ID_標準地保存");
    ASSERT_EQ(s->vaSpread1.MaxRows(), 3);

    // Issue numbers for all three.
    s->SSActiveToolBars1.run("ID_全ON");
    ui.onModal("FrmNo", [](forms::Form& f) {
        auto& d = static_cast<store::ui::FrmNo&>(f);
        d.ImText1[0].setText("東");
        d.ImNumber1[0].setValue(10);
        d.CmdOK.click();
    });
    ui.answerMsgBox("番号を作成しても良いですか", forms::vbOK);
    s->SSCommand1[12].click();
    EXPECT_EQ(s->vaSpread1.GetText(19, rowOf(*s, "101")), "10");
    EXPECT_EQ(s->vaSpread1.GetText(19, rowOf(*s, "201")), "12");

    // The appraisal date for the first two.
    s->vaSpread1.clickCell(1, rowOf(*s, "101"));
    s->vaSpread1.clickCell(1, rowOf(*s, "102"));
    ui.onModal("SO_DATE", [&ui](forms::Form& f) {
        auto& d = static_cast<store::ui::SO_DATE&>(f);
        d.ImText1[4].setText("令和");
        d.ImNumber1[2].setValue(7);
        d.ImNumber1[3].setValue(1);
        d.ImNumber1[4].setValue(1);
        ui.answerMsgBox("鑑定評価日 = 令和7年1月1日", forms::vbYes);
        d.Command1[0].click();
    });
    s->SSActiveToolBars1.run("ID_日付一括変換");
    EXPECT_EQ(s->vaSpread1.GetText(14, rowOf(*s, "102")), "令和");
    EXPECT_EQ(s->vaSpread1.GetText(14, rowOf(*s, "201")), "");

    // Back to the menu through the navigation.
    s->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(menu->isVisible());

    // Next and previous within the general series skip the large-factory land.
    EXPECT_EQ(SOU_SOUZO::NextStandardLand("SO_03", "101"), "102");
    EXPECT_EQ(SOU_SOUZO::PreviousStandardLand("SO_03", "102"), "101");
    EXPECT_EQ(SOU_SOUZO::NextStandardLand("SO_17", ""), "201");

    // The page menu offers a land the pages of its leasehold mode.
    for (const auto& p : SOU_SOUZO::GeneralSheetSeries().pages)
        forms::registerForm(std::string(p.window), [] { return std::unique_ptr<forms::Form>(new PageStandIn()); });
    PageStandIn page;
    page.ImText1[0].setText("101");
    SOU_SOUZO::EnablePageMenuGeneral(page);
    const auto appraisal = page.offered();
    page.ImText1[0].setText("102");
    SOU_SOUZO::EnablePageMenuGeneral(page);
    const auto survey = page.offered();
    EXPECT_NE(appraisal, survey);
    EXPECT_FALSE(appraisal.empty());
    for (const auto& p : SOU_SOUZO::GeneralSheetSeries().pages) forms::unregisterForm(std::string(p.window));

    // 102 goes from every database of the file.
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", store::valuationFilePath("SO_03.MDB"));
        for (const char* l : {"101", "102"})
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号) VALUES (1, ?)", {std::string(l)});
    }
    // The caller's list (as the re-valuation navigator keeps one): mark in column 1, land in column 3.
    {
        ListForm list;
        list.vaSpread1.setMaxCols(3);
        list.vaSpread1.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) list.vaSpread1.SetText(3, r, std::vector<std::string>{"101", "102", "201"}[r - 1]);
        list.vaSpread1.SetText(1, 2, "1");
        ui.answerMsgBox("印欄にチェックの入っている標準地を削除しても良いですか？", forms::vbOK);
        ui.answerMsgBox("処理を完了しました。", forms::vbOK);
        EXPECT_TRUE(SOU_SOUZO::DeleteLandFromAllFiles(list.vaSpread1));
    }

    // Close the file and open it again: the rest is intact.
    menu->SSActiveToolBars1.run("ID_戻る");
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    menu = mdi.menu();
    ASSERT_NE(menu, nullptr);
    menu->SSCommand1[1].click();
    s = registryScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->vaSpread1.MaxRows(), 2);
    EXPECT_EQ(s->vaSpread1.GetText(3, 1), "101");
    EXPECT_EQ(s->vaSpread1.GetText(3, 2), "201");
    EXPECT_EQ(s->vaSpread1.GetText(4, 2), "大工場");
    EXPECT_EQ(s->vaSpread1.GetText(9, 1), "Ａ");
    EXPECT_EQ(s->vaSpread1.GetText(19, 1), "10");
    EXPECT_EQ(s->vaSpread1.GetText(15, 1), "7");
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_03.MDB"));
        auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 標準地番号 = '102'");
        EXPECT_EQ(rs[0].toDouble(), 0);
    }
    s->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());

    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}
