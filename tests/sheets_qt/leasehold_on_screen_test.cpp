// The leasehold pages 7-14 shown by the Qt backend with a land's figures: each page opens as a
// window of a sensible size with its figures, and a picture of it can be taken (kept in
// MEROVIN_PICTURES when that is set, for a look by eye).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "../sheets/general_pages_fixture.h"
#include "core/common/file_settings.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_09.h"
#include "sheets/SO_10.h"
#include "sheets/SO_11.h"
#include "sheets/SO_13.h"
#include "sheets/SO_14.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"

namespace {

// Opens the leasehold pages one after another, enters figures in some of them, runs their
// calculations by hand and reads the results from the Qt widgets. SetUp switches on the needed
// option slots and stores rows for two lands; rows of sheets that the test does not open, such as
// SO_12, stand for the work of earlier pages. Each page is left through its toolbar before the
// next one opens, and page 13 relies on a figure entered on page 12.
class LeaseholdOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        // Bound by reference so that the assignments reach the shared settings and not a copy.
        auto& o = core::fileSettings().Set01Options;
        for (int slot : {11, 25, 21, 82}) o[slot] = 1;
        addLand(1, "借-1", 1, 1);
        // The last argument separates the lands: page 14 has to open on this one, with 2, and not
        // on 借-1, with 1.
        addLand(2, "調-1", 1, 2);
        putRow("SO_02", "実数テーブル", "借-1", 1, 1, 165.29);
        putRow("SO_06", "実数テーブル", "借-1", 1, 1, 100000.0);
        putRow("SO_06", "実数テーブル", "調-1", 1, 1, 250000.0);
        putRow("SO_08", "実数テーブル", "借-1", 1, 8, 100000.0);
        putRow("SO_08", "実数テーブル", "借-1", 1, 7, 16500000.0);
        putRow("SO_12", "実数テーブル", "借-1", 1, 24, 58000.0);
    }

    void picture(forms::Form& page, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt_->captureForm(page, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 300) << name;
    }

    // Gives the text as displayed, with separators and rounding, or an empty string when the
    // control has no widget or no line edit in it.
    std::string shown(const forms::Form& f, const forms::Control& c) {
        QWidget* w = qt_->widgetOf(f, c);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (w)
            for (auto* e : w->findChildren<QLineEdit*>()) return e->text().toStdString();
        return {};
    }

    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

TEST_F(LeaseholdOnScreen, LeaseholdPagesShowTheirFigures) {
    auto& p7 = open<sheets::SO_09>("SO_09");
    ASSERT_TRUE(p7.isVisible());
    p7.SSOption1[1].setValue(true);
    p7.SSOption1[2].setValue(true);
    p7.ImText1[1].setText("3");
    p7.ImNumber1[1].setValue(1200.0);
    picture(p7, "page7");
    p7.SSActiveToolBars1.run("ID_戻る");

    auto& p8 = open<sheets::SO_11>("SO_11");
    p8.ImNumber1[4].setValue(60000.0);
    // The calculation is called directly after the box is set, so the result does not depend on an
    // event from the box.
    p8.KEISAN_SO_11_1();
    EXPECT_EQ(shown(p8, p8.ImNumber1[11]), "60,000");
    picture(p8, "page8");
    p8.SSActiveToolBars1.run("ID_戻る");

    auto& p10 = open<sheets::SO_13>("SO_13");
    p10.ImNumber1[1].setValue(50000.0);
    p10.ImNumber1[2].setValue(4.0);
    p10.KEISAN_SO_13_1();
    // 50,000 at 4 % is 2,000.
    EXPECT_EQ(shown(p10, p10.ImNumber1[3]), "2,000");
    picture(p10, "page10");
    p10.SSActiveToolBars1.run("ID_戻る");

    auto& p11 = open<sheets::SO_14>("SO_14");
    p11.ImText1[1].setText("＄Ｈ円／㎡　×　＄Ｗ％　＝　＄Ｙ円／㎡");
    picture(p11, "page11");
    p11.SSActiveToolBars1.run("ID_戻る");

    auto& p12 = open<sheets::SO_15>("SO_15");
    // Comes from row 24 of SO_12, stored in SetUp.
    EXPECT_EQ(shown(p12, p12.ImNumber2[1]), "58,000");
    p12.ImNumber1[1].setValue(61250.0);
    p12.KEISAN_SO_15_1();
    // 61,250 against the stored 100,000 is 61.25 %, shown with one decimal as 61.3.
    EXPECT_EQ(shown(p12, p12.ImNumber1[2]), "61.3");
    picture(p12, "page12");
    p12.SSActiveToolBars1.run("ID_戻る");

    auto& p13 = open<sheets::SO_16>("SO_16");
    // No row holds 61,250; it was entered on page 12, so that page has to be filled and left
    // before this one opens.
    EXPECT_EQ(shown(p13, p13.ImNumber2[3]), "61,250");
    picture(p13, "page13");
    p13.SSActiveToolBars1.run("ID_戻る");

    auto& p14 = open<sheets::SO_10>("SO_10");
    // Checked first because the result below depends on the land: 60 % of 250,000 is 150,000,
    // while the 100,000 of 借-1 would give 60,000.
    ASSERT_EQ(p14.ImText1[0].text(), "調-1");
    p14.ImNumber1[2].setValue(60.0);
    p14.KEISAN_SO_10_1();
    EXPECT_EQ(shown(p14, p14.ImNumber1[1]), "150,000");
    picture(p14, "page14");
    p14.SSActiveToolBars1.run("ID_戻る");
}
