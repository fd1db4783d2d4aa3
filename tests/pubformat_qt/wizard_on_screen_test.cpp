// The export wizard shown by the Qt backend, step by step, with a list of cases: each step opens
// in a window of a sensible size and a picture of it can be taken. With MEROVIN_PICTURES set to a
// folder the pictures are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "exchange/pubformat/ui/FrmPubChanges.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "platform/forms/qt/qt_ui.h"
#include "pubformat/pubformat_fixture.h"

class WizardOnScreen : public pubformat_test::PubFormatTest {};

TEST_F(WizardOnScreen, EveryStepShowsWhole) {
    auto& qt = forms::qt::installQtUi();
    auto db = generalCases();
    for (int i = 1; i <= 12; ++i)
        addCase(db, "港区", i, "商業地 (高度)", 1, 0, {{7, 50000.0 + i}, {10, 120.5}, {13, 6}},
                {{59, "港区南青山" + std::to_string(i) + "丁目"}, {60, "鈴木一郎"}});
    db.close();
    exchange::pubformat::ui::KAN_WizPub01 w;
    w.Prepare(0);
    w.Show(false);
    auto picture = [&](const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 450) << name;
    };
    picture("wizpub01_step1");
    w.CmdNext.click();
    ASSERT_EQ(w.vaSpread1.MaxRows(), 12);
    EXPECT_EQ(w.vaSpread1.cellType(1, 1), forms::CellTypeCheckBox);
    for (int r : {2, 3, 7}) w.vaSpread1.SetText(1, r, "1");
    picture("wizpub01_step2");
    w.CmdNext.click();
    w.ImTxtDrive.setText(dir.str());
    picture("wizpub01_step3");
    w.CmdNext.click();
    EXPECT_EQ(w.currentStep(), 3);
    picture("wizpub01_step4");
    w.Unload();
}

// The question before a delivery, with more values than its list shows at once: the heading whole
// above a list that scrolls, the answer buttons below.
TEST_F(WizardOnScreen, TheChangesQuestionShowsItsHeadingAndAListThatScrolls) {
    auto& qt = forms::qt::installQtUi();
    std::vector<std::string> changes;
    for (int i = 1; i <= 26; ++i) changes.push_back("港区－" + std::to_string(i) + "：道路の系統「良好」→（取り込まれません）");
    exchange::pubformat::ui::FrmPubChanges q;
    q.Load();
    q.Label1.setCaption(exchange::pubformat::ChangesQuestion(changes));
    for (const std::string& c : changes) q.List1.AddItem(c);
    q.Show(false);
    QApplication::processEvents();
    const char* keep = std::getenv("MEROVIN_PICTURES");
    const std::string path = keep ? std::string(keep) + "/pubchanges.png" : dir.file("pubchanges.png");
    const auto size = qt.captureForm(q, path);
    ASSERT_TRUE(size.has_value());
    EXPECT_GE(size->width, 600);
    EXPECT_GE(size->height, 300);
    q.Unload();
}
