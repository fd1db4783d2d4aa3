// The location-correction comparison sheet shown by the Qt backend for a principal with three
// children, contents and differentials filled: it opens in a window of a sensible size and a
// picture of it can be taken. With MEROVIN_PICTURES set to a folder the picture is kept there for
// a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "opinion/SO_OPT_11_H.h"
#include "opinion/comparison_store.h"
#include "opinion/opinion_fixture.h"
#include "platform/forms/qt/qt_ui.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

using namespace opinion_testing;

namespace {

class ComparisonSheetOnScreen : public WorksheetFixture {};

TEST_F(ComparisonSheetOnScreen, SheetShowsWhole) {
    // The format "標準" of 住宅地 with an expert item or two in every group, and two linear tables.
    const auto& lay = tables::You4Layout(1);
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    f.rowCount = lay.rows;
    for (int r = 3; r <= lay.rows; ++r) f.rows[r] = {"", "", lay.row(r).item, "", "", "", 0};
    for (int r : {4, 5, 8, 9, 20, 32, 33, 35, 50, 51})
        f.rows[r] = {"", "", lay.row(r).item, "", "", "", 1};
    f.rows[3] = {"幅員", "リニア差", "道路幅員", "", "", "", 1};
    f.rows[18] = {"駅距離", "リニア", "最寄り駅への接近性", "", "", "", 1};
    f.rows[31] = {"", "", "上水道", "", "", "", 1};
    f.rows[62] = {"", "", "その他要因", "", "", "", 1};
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
    struct Linear {
        const char* condition;
        const char* item;
        std::vector<std::string> titles;
        std::vector<double> differentials;
    };
    const Linear linear[] = {{"街路条件", "幅員", {"4", "6", "8", "12"}, {-4, 0, 2, 4}},
                             {"交通条件", "駅距離", {"500", "1000", "2000"}, {0, -3, -8}}};
    for (const auto& l : linear) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", l.condition, l.item, 1, double(T_sisan::GetJoukenNo(l.condition))};
        t.resize(static_cast<int>(l.titles.size()));
        t.category = 2;
        t.digits = 2;
        t.rounding = 3;
        t.titles = l.titles;
        t.differentials = l.differentials;
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }

    auto& qt = forms::qt::installQtUi();
    auto& s = open();
    method("相乗小数点1位");
    s.Option4[4].setValue(true);
    auto put = [&](int col, int row, const std::string& text) { s.vaSpread1.SetText(col, row, text); };
    put(2, 1, "世田谷-1");
    put(4, 1, "世田谷区三軒茶屋一丁目");
    put(18, 1, "鑑");
    put(22, 1, "520");
    put(7, 1, "520");
    s.ReCALC();
    const char* children[] = {"世田谷-2", "世田谷-3", "世田谷-4"};
    const char* addresses[] = {"世田谷区太子堂二丁目", "世田谷区下馬三丁目", "世田谷区野沢四丁目"};
    for (int i = 0; i < 3; ++i) {
        put(2, i + 2, children[i]);
        put(4, i + 2, addresses[i]);
        put(27, i + 2, "世田谷-1");
        put(7, i + 2, std::to_string(500 + 10 * i));
    }
    s.ReCALC();
    std::string why;
    opinion::ComparisonLand head{"世田谷-1", "住宅地", "標準", 1, {}, {}};
    ASSERT_TRUE(opinion::SaveComparisonLands(folder() + "/SO_OPT_11_H.MDB", {head}, why)) << why;

    SO_OPT_11_H h(s);
    h.Prepare("世田谷-1", "世田谷-3");
    h.Show();
    QApplication::processEvents();
    auto& g = h.grid();
    g.SetText(5, 3, "6");
    g.SetText(5, 18, "800");
    const char* widths[] = {"4", "8", "12"};
    const char* stations[] = {"1200", "500", "2000"};
    for (int i = 0; i < 3; ++i) {
        const int b = h.ContentColumn(i + 2);
        g.SetText(b, 3, widths[i]);
        g.SetText(b, 18, stations[i]);
        g.SetText(b, 4, "無");
        g.SetText(b + 1, 4, i == 1 ? "1.0" : "");
    }
    h.Get_Kakusa();
    h.CopyHijunToKakusa(0, false);
    h.SumHijunKakusa(0);
    h.RecalcLand(0);
    QApplication::processEvents();
    const char* keep = std::getenv("MEROVIN_PICTURES");
    const std::string path = keep ? std::string(keep) + "/so_opt_11_h.png" : dir.file("so_opt_11_h.png");
    const auto size = qt.captureForm(h, path);
    ASSERT_TRUE(size.has_value());
    EXPECT_GE(size->width, 600);
    EXPECT_GE(size->height, 450);
    h.Hide();
    h.Unload();
}

}  // namespace
