// The provisional-value report and the price list shown by the Qt backend with thirty lands: each
// opens in a window of a sensible size and a picture of it can be taken. With MEROVIN_PICTURES set
// to a folder the pictures are kept there for a look by eye (run under xvfb at 1366x768 and
// 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "opinion/tax_documents_fixture.h"
#include "platform/forms/qt/qt_ui.h"

using namespace opinion_testing;

namespace {

class DocumentsOnScreen : public TaxDocumentFixture {};

TEST_F(DocumentsOnScreen, ReportAndPriceListShowWhole) {
    thirtyLands();
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& w, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 450) << name;
    };
    auto& report = general();
    for (int r = 1; r <= report.vaSpread1.MaxRows(); ++r) report.vaSpread1.SetText(4, r, "185.5");
    picture(report, "so_opt_02");
    report.SSActiveToolBars1.run("ID_戻る");
    auto& list = priceList();
    list.reference().SetText(8, 1, "250.0");
    for (int r = 1; r <= list.list().MaxRows(); ++r) list.list().SetText(8, r, "213.3");
    list.KeisanAll();
    picture(list, "so_opt_03");
    list.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace

namespace {

// The cover letter, the statement with its layouts, the surveys and the grounds on screen.
TEST_F(DocumentsOnScreen, LettersAndStatementsShowWhole) {
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& w, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 400) << name;
    };
    for (const char* name : {"SO_OPT_01", "SO_OPT_12", "SO_OPT_06", "SO_OPT_07", "SO_OPT_13"}) {
        auto& w = openDocument<opinion::TaxOfficeDocument>(name);
        for (auto& t : w.ImText1)
            if (t.text().empty()) t.setText(t.multiLine() ? "駅に近い住宅地で、需要は堅調である。" : "世田谷5-1");
        picture(w, std::string(name) == "SO_OPT_01" ? "so_opt_01" : std::string(name));
        if (std::string(name) == "SO_OPT_12") {
            w.SSActiveToolBars1.run("ID_福岡書式");
            picture(*forms::activeForm(), "SO_OPT_09");
            static_cast<opinion::TaxOfficeDocument*>(forms::activeForm())->SSActiveToolBars1.run("ID_戻る");
            w.SSActiveToolBars1.run("ID_旧書式");
            picture(*forms::activeForm(), "SO_OPT_05");
            static_cast<opinion::TaxOfficeDocument*>(forms::activeForm())->SSActiveToolBars1.run("ID_戻る");
        }
        w.SSActiveToolBars1.run("ID_戻る");
    }
}

}  // namespace
