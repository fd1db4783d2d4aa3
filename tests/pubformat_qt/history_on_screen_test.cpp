// The history wizard shown by the Qt backend with the ten adopted cases of the history fixture:
// each step opens in a window of a sensible size and a picture of it can be taken (MEROVIN_PICTURES
// keeps them; run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "platform/forms/qt/qt_ui.h"
#include "pubformat/history_fixture.h"

class HistoryOnScreen : public history_test::HistoryTest {};

TEST_F(HistoryOnScreen, EveryStepShowsWhole) {
    // No other appraiser's browsing, so that the list opens without the viewer rule's message.
    {
        dao::Database db;
        ASSERT_TRUE(KELMAR::OpenDatabase(db, folder() + "/SO_T01.MDB"));
        db.execute("UPDATE 実数テーブル SET 値 = 12 WHERE コントロール番号 = 70 AND 値 = 15");
        KELMAR::CloseDatabase(db);
    }
    auto& qt = forms::qt::installQtUi();
    exchange::pubformat::ui::KAN_WizPub03 w;
    w.Prepare();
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
    ASSERT_EQ(w.vaSpread1.MaxRows(), 10);
    picture("wizpub03_step1");
    w.CmdNext.click();
    w.ImTxtDrive.setText(dir.str());
    picture("wizpub03_step2");
    w.CmdNext.click();
    EXPECT_EQ(w.currentStep(), 2);
    picture("wizpub03_step3");
    w.Unload();
}
