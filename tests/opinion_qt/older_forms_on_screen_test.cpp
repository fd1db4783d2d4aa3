// The two older worksheet forms shown by the Qt backend with forty rows: each opens in a window of
// a sensible size and a picture of it can be taken. With MEROVIN_PICTURES set to a folder the
// pictures are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "opinion/older_worksheets_fixture.h"
#include "platform/forms/qt/qt_ui.h"

using namespace opinion_testing;

namespace {

class OlderFormsOnScreen : public OlderFixture {};

TEST_F(OlderFormsOnScreen, StatementAndOpinionListShowWhole) {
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
    auto& s = openStatement();
    s.ImText1[0].setText("世田谷");
    for (int r = 1; r <= 40; ++r) {
        auto& g = s.vaSpread1;
        g.SetText(1, r, "1");
        g.SetText(2, r, "世田谷-" + std::to_string(r));
        if (r % 4 == 1) {
            g.SetText(3, r, "公");
            g.SetText(4, r, "世田谷");
            g.SetText(7, r, std::to_string(300 + r));
        } else {
            g.SetText(12, r, "世田谷-" + std::to_string(r - (r - 1) % 4));
            g.SetText(21, r, "97.5");
        }
    }
    s.RecalculateAll();
    picture(s, "so_opt_04");
    s.Option4[2].setValue(true);
    picture(s, "so_opt_04_breakdown");
    auto& l = openList();
    l.ImText1[0].setText("世田谷");
    for (int r = 1; r <= 40; ++r) {
        l.vaSpread1.SetText(2, r, "世田谷-" + std::to_string(r));
        l.vaSpread1.SetText(3, r, "世田谷区三軒茶屋一丁目" + std::to_string(r) + "番");
        l.vaSpread1.SetText(5, r, std::to_string(300 + r));
    }
    picture(l, "so_opt_08");
}

}  // namespace
