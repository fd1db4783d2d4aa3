// The exchange wizard shown by the Qt backend, step by step, with another valuation file's cases
// listed: each step opens in a window of a sensible size. With MEROVIN_PICTURES set to a folder the
// pictures are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/cards/KAN_WizCRD.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/file_list.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"

// Saves fourteen transaction cases into valuation 0008 through a headless card, then opens the
// exchange wizard in valuation 0007 under the Qt backend and captures its window step by step.
// Both halves work on the same global context, so the card is unloaded and released before the
// current file number changes and the Qt backend is installed. Each capture must succeed and
// measure at least 600 by 450.
TEST(ExchangeWizardOnScreen, EveryStepShowsWhole) {
    testing_support::TempDir dir;
    core::resetContext();
    core::resetFileSettings();
    cases::resetCaseState();
    testing_support::prepareCaseFolders(dir, {"0008"});
    core::openFile().PriceTimeYear = 2021;
    SOU_SOUZO::WriteFileListRow(7, {"開いているファイル", "令和", 3});
    SOU_SOUZO::WriteFileListRow(8, {"隣の評価（港区の事例）", "令和", 4});
    for (const char* n : {"0007", "0008"}) {
        QvGlobal::WriteIni("Calc", "Tochi", dir.file(std::string(n) + "/JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", dir.file(std::string(n) + "/JireiOpt.ini"), "0");
    }
    {
        forms::HeadlessUi headless;
        core::openFile().CurrentFileNumber = 8;
        auto& card = headless.load<SO_T01_1>();
        // The index makes the cases differ: case 3 gets 港区南青山3丁目, 503000 and 123.5.
        for (int i = 1; i <= 14; ++i) {
            cases::ClearTransactionCard(1, card, card.supplementForm(), 1);
            card.ImText1[59].setText("港区南青山" + std::to_string(i) + "丁目");
            card.ImText1[60].setText("鈴木一郎");
            card.ImText1[3].setText("住宅地");
            card.ImNumber1[7].setValue(500000.0 + i * 1000);
            card.ImNumber1[10].setValue(120.5 + i);
            card.recalculate();
            // The grid check further down counts on all fourteen cases, so one failed save ends
            // the test.
            ASSERT_EQ(cases::SaveTransactionCase(1, "港区", i), cases::SaveResult::Saved);
        }
        card.Unload();
        cases::releaseTransactionCards();
    }
    core::openFile().CurrentFileNumber = 7;
    auto& qt = forms::qt::installQtUi();
    exchange::cards::KAN_WizCRD w;
    w.Prepare("SO_T01_1", "取引事例(一般の標準地)", 0, 1);
    w.Show(false);
    // An ASSERT inside this lambda leaves only the lambda, so a failed capture is recorded and the
    // remaining steps still run. Pending events are handled first so that the window is up to date
    // when it is captured.
    auto picture = [&](const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 450) << name;
    };
    // Found by its item data, the file number 8, and not by its position in the list.
    w.Combo1.choose(w.Combo1.findItemData(8));
    picture("wizcrd_step1");
    w.SSOption1[4].click();
    picture("wizcrd_step1_sibling");
    w.SSOption1[1].click();
    w.Combo1.choose(w.Combo1.findItemData(8));
    w.CmdNext.click();
    // The current file is 0007, so these fourteen rows come from the other valuation chosen in the
    // combo.
    ASSERT_EQ(w.vaSpread1.MaxRows(), 14);
    picture("wizcrd_step2");
    w.CmdNext.click();
    picture("wizcrd_step3");
    w.Unload();
    cases::releaseStoreCards();
}
