// The comparison-table exchange wizards shown by the Qt backend, every step: each opens in a window
// of a sensible size with its controls in view. With MEROVIN_PICTURES set to a folder the pictures
// are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/comparison_tables/KAN_HI_TXT_REST.h"
#include "exchange/comparison_tables/SO_WizHijun.h"
#include "exchange/comparison_tables/SO_WizHijunAll.h"
#include "exchange/comparison_tables/SO_WizHijunFDAll.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/text/cp932.h"
#include "store/file_list.h"
#include "support/temp_dir.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

// Builds a table of three grades for the given zone and item. The rate is column minus row, so the
// diagonal is 0, row 1 column 3 holds 2 and row 3 column 1 holds -2; the titles come out as "2.0",
// "4.0" and "6.0".
T_sisan::HjnTable sample(const std::string& zone, const std::string& item, double number) {
    T_sisan::HjnTable t;
    t.key = {zone, "標準", "街路条件", item, number, 1};
    t.category = 2;
    // The size is set before titles are written by index. The loops count from 1 for setRate,
    // while titles starts at 0, hence the i - 1.
    t.resize(3);
    for (int i = 1; i <= 3; ++i) {
        t.titles[i - 1] = std::to_string(i * 2) + ".0";
        for (int j = 1; j <= 3; ++j) t.setRate(i, j, j - i);
    }
    return t;
}

class TablesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the settings below, which are written into the same shared
        // context and would otherwise be lost again.
        core::resetContext();
        tables::resetHjnState();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        // The folders have to exist before the list rows and the tables are written into them.
        for (const char* d : {"program", "SOUZO/0001", "SOUZO/0002", "SOUZO/Kihon", "out"}) fs::create_directories(dir.file(d));
        auto& o = core::openFile();
        o.CurrentFileNumber = 1;
        // The folder texts end in a slash because the file name is appended to them directly
        // further down.
        o.CurrentFileFolder = dir.file("SOUZO/0001") + "/";
        o.BaseDataFolder = dir.file("SOUZO/Kihon") + "/";
        o.CurrentSheetName = "SO_HJN_1";
        SOU_SOUZO::WriteFileListRow(1, {"港区南青山（令和7年分）", "令和", 7});
        SOU_SOUZO::WriteFileListRow(2, {"港区南青山（令和6年分）", "令和", 6});
        int n = 1;
        for (const char* zone : {"住宅地", "商業地", "工業地"})
            for (const char* item : {"幅員", "系統・連続性", "舗装"}) {
                T_sisan::WriteHjnTable(o.BaseDataFolder + "SO_HJN.MDB", sample(zone, item, n));
                T_sisan::WriteHjnTable(o.CurrentFileFolder + "SO_HJN.MDB", sample(zone, item, n));
            }
        KELMAR::WriteKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath", MEROVIN_JET_FIXTURES "/sibling");
    }
    void TearDown() override {
        tables::resetHjnState();
        core::resetContext();
    }
    // Pending Qt events are handled before the capture, so that the effect of the last clicks is
    // in the picture. A failed ASSERT_TRUE leaves just this helper and the test goes on with its
    // next step; it stands before the size checks because they read the optional.
    void picture(forms::Form& w, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        // With the variable set to /tmp/p, "hijun_step2" is written to /tmp/p/hijun_step2.png;
        // without it the picture goes into the test's temporary folder.
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt->captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 500) << name;
        EXPECT_GE(size->height, 400) << name;
    }
    testing_support::TempDir dir;
    // The initializer runs while the fixture is constructed, so the Qt backend is installed before
    // SetUp and before a test creates its wizard.
    forms::qt::QtUi* qt = &forms::qt::installQtUi();
};

}  // namespace

TEST_F(TablesOnScreen, AllKindsWizardEveryStep) {
    exchange::comparison::SO_WizHijunAll w;
    w.Prepare(nullptr, -1);
    w.Show(false);
    picture(w, "hijunall_step1");
    w.CmdNext.click();
    w.SSOption1[3].click();
    w.Combo1[1].choose(1);
    picture(w, "hijunall_step2_sibling");
    w.CmdNext.click();
    w.ImText1[3].setText("鑑定");
    w.ImText1[3].focus();
    picture(w, "hijunall_step3");
    w.ImText1[3].setText("鑑定");
    w.CmdNext.click();
    // The cell is filled before the picture, so the mapping step is captured with an entry in it.
    w.Spd.SetText(2, 1, "住宅地");
    picture(w, "hijunall_step4_mapping");
    w.CmdNext.click();
    picture(w, "hijunall_step5_ready");
    w.Unload();
}

// The first wizard has its own block, so it is destroyed before the second one, of the same
// variable name, is built. It is prepared with 0 and its first picture is already step 2, while
// the file wizard gets -1 and begins with step 1.
TEST_F(TablesOnScreen, SingleKindAndFileWizards) {
    {
        exchange::comparison::SO_WizHijun w;
        w.Prepare(nullptr, 0);
        w.Show(false);
        picture(w, "hijun_step2");
        w.CmdNext.click();
        picture(w, "hijun_step3_list");
        w.CmdNext.click();
        picture(w, "hijun_step4_ready");
        w.Unload();
    }
    exchange::comparison::SO_WizHijunFDAll w;
    w.Prepare(nullptr, -1);
    w.Show(false);
    picture(w, "hijunfd_step1");
    w.CmdNext.click();
    w.SSOption1[1].click();
    w.ImText1[1].setText(dir.file("out"));
    picture(w, "hijunfd_step2");
    w.CmdNext.click();
    picture(w, "hijunfd_step3");
    w.CmdNext.click();
    picture(w, "hijunfd_step4_ready");
    w.Unload();
}

TEST_F(TablesOnScreen, SiblingRestoreEveryStep) {
    // The 3 in the first line matches the three records below it. In the first record the 2,4
    // before the quoted cells means two rows of four, which gives the eight cells from "4.0" to
    // "0"; the "x" after them is the additional item.
    const std::string text =
        "\"H11\",3\r\n"
        "\"標準住宅地\",\"鑑定\",\"街路条件\",\"幅員\",1,1,2,3,3,0,2,4,\"4.0\",\"0\",\"0\",\"2.25\",\"6.0\",\"2.5\",\"-2.2\",\"0\",\"x\"\r\n"
        "\"優良住宅地\",\"鑑定\",\"街路条件\",\"幅員\",2,1,2,1,1,0,1,3,\"5.0\",\"0\",\"0\",\"y\"\r\n"
        "\"普通商業地\",\"鑑定\",\"街路条件\",\"角地\",3,1,1,1,1,0,1,3,\"有\",\"0\",\"0\",\"z\"\r\n";
    fs::create_directories(dir.file("src"));
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when the archive is made from it. Binary mode keeps the \r\n as written.
    std::ofstream(dir.file("src/HI_HJN.TXT"), std::ios::binary) << text::toCp932(text);
    archives::createZip(dir.file("out/QvBk_HI00.zip"), {{dir.file("src/HI_HJN.TXT"), "HI_HJN.TXT"}}, dao::databasePassword());
    exchange::comparison::KAN_HI_TXT_REST_Zip w;
    w.Prepare();
    w.Show(false);
    w.ImText1[0].setText(dir.file("out/QvBk_HI00.zip"));
    w.cmdDisp.click();
    picture(w, "hi_txt_rest_step1");
    w.CmdNext.click();
    w.Spd.SetText(2, 1, "住宅地");
    w.ImText1[1].focus();
    picture(w, "hi_txt_rest_step2");
    w.CmdNext.click();
    picture(w, "hi_txt_rest_step3_ready");
    w.Unload();
}
