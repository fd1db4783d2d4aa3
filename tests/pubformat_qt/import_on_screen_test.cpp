// The import wizard shown by the Qt backend, step by step, with a listed archive, and its city
// picker: each opens in a window of a sensible size. With MEROVIN_PICTURES set to a folder the
// pictures are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "exchange/pubformat/ui/FrmKenShiSelect.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "masters/codes/uni_code.h"
#include "platform/forms/qt/qt_ui.h"
#include "pubformat/pubformat_fixture.h"

// The test makes its own input: it stores twelve cases, exports them through the real writer and
// hands a renamed copy of the result to the import wizard. The wizard is then stepped forward in
// order, each step needing the one before it, with row counts and one cell checked along the way.
class ImportOnScreen : public pubformat_test::PubFormatTest {};

TEST_F(ImportOnScreen, EveryStepAndTheCityPickerShowWhole) {
    auto& qt = forms::qt::installQtUi();
    core::folders().MasterFolder = dir.file("MST");
    std::filesystem::create_directories(core::folders().MasterFolder);
    auto db = generalCases();
    // The value under 65 runs 101, 102, 100 and repeats, so the twelve cases hold three distinct
    // values, four cases each; the city picker is later expected to list three rows.
    for (int i = 1; i <= 12; ++i)
        addCase(db, "港区", i, "商業地 (高度)", 1, 0, {{7, 50000.0 + i}, {10, 120.5}, {13, 6}, {64, 13}, {65, 100 + i % 3}},
                {{59, "港区南青山" + std::to_string(i) + "丁目"}, {60, "鈴木一郎"}, {22, "銀座線"}, {23, "表参道"}});
    db.close();
    appraiserMaster(13, {{12, "鈴木一郎"}});
    {
        forms::HeadlessUi headless;
        struct ListForm : forms::Form {
            forms::Grid list{*this, "vaSpread1", 0};
            ListForm() : Form("ListForm") {}
        };
        auto& f = headless.load<ListForm>();
        f.list.setMaxCols(3);
        f.list.setMaxRows(12);
        // Columns 2 and 3 repeat the name and number given to addCase, and column 1 marks every
        // row, which keeps markedCount at 12 in step with the list.
        for (int i = 1; i <= 12; ++i) {
            f.list.SetText(1, i, "1");
            f.list.SetText(2, i, "港区");
            f.list.SetText(3, i, std::to_string(i));
        }
        masters::clsUniCode2011 uni;
        masters::clsPubCode2013 pub;
        exchange::pubformat::ExportRun run;
        // The run holds plain pointers, so the grid and both code objects must outlive the export
        // call.
        run.list = &f.list;
        run.markedCount = 12;
        run.uni = &uni;
        run.pub = &pub;
        ASSERT_EQ(exchange::pubformat::WriteGeneralCases(folder(), "SO_T01.MDB", run).failure, "");
    }
    const std::string archive = dir.file("DL_SOUZOKU_2025.ptf");
    std::filesystem::copy_file(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf", archive);

    exchange::pubformat::ui::KAN_WizPub2025 w;
    w.Prepare();
    w.Show(false);
    auto picture = [&](forms::Form& form, const std::string& name, int minWidth, int minHeight) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(form, path);
        // Inside the lambda a failed ASSERT leaves only the lambda: the missing size is not read,
        // but the test goes on to the next step.
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, minWidth) << name;
        EXPECT_GE(size->height, minHeight) << name;
    };
    picture(w, "wizpub2025_step1", 600, 450);
    w.CmdNext.click();
    w.ImTxtDrive.setText(archive);
    picture(w, "wizpub2025_step2", 600, 450);
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 2);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 12);
    picture(w, "wizpub2025_step3", 600, 450);
    {
        exchange::pubformat::ui::FrmKenShiSelect picker;
        picker.Load();
        picker.LOAD_KEN_SHI(w.GET_KEN_SHI());
        EXPECT_EQ(picker.Spd.MaxRows(), 3);
        picker.Show(false);
        picture(picker, "wizpub2025_cities", 300, 250);
        picker.Unload();
    }
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 3);
    // 銀座線 was stored under 22 in every case, so this holds whichever case comes first.
    EXPECT_EQ(w.vaSpread2.GetText(3, 1), "銀座線");
    picture(w, "wizpub2025_step4", 600, 450);
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 4);
    picture(w, "wizpub2025_step5", 600, 450);
    w.Unload();
}
