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
