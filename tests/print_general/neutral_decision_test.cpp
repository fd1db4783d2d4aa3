// A land with no individual difference (the standard lot itself: no line on its decision page) has
// its answer there all the same: 個性率 100.0, each factor and the signed rate 0.0, and the standard
// price as its value. Each series works and prints it so, whether the decision page was left with its
// reason typed after the standard price, or opened and left before the standard price was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "print_factory_golf/fixture.h"
#include "sheets/general_sheets.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "support_print/untyped_pages.h"

namespace {

struct Series {
    const char* printScreen;
    int kind, leasehold;       // 宅地区分 and 借地権 of its lands
    const char* decisionPage;  // 対象標準地の鑑定評価額の決定
    const char* standardPage;  // 標準価格の査定: ImNumber1(1)
    const char* form;          // the summary page the decision prints on
    const char* landName;
    std::function<std::array<std::int16_t, 27>(const std::string&)> answers;
};

const Series kSeries[] = {
    {"SO_PRN_01", 1, 1, "SO_08", "SO_06", "S-1-2", "市原",
     [](const std::string& land) {
         SO_KEISAN::SetPageStatusIppan(land);
         return SO_KEISAN::PageStatusIppan;
     }},
    {"SO_PRN_03", 4, 1, "SO_22", "SO_20", "F-1-2", "大工場",
     [](const std::string& land) {
         SO_KEISAN::SetPageStatusDaikibo(land);
         return SO_KEISAN::PageStatusDaikibo;
     }},
    {"SO_PRN_05", 6, 0, "SO_38", "SO_36", "G-1-2", "ゴルフ",
     [](const std::string& land) {
         SO_KEISAN::SetPageStatusGolf(land);
         return SO_KEISAN::PageStatusGolf;
     }},
};

const char* const kFactors[] = {"個性街路", "個性交通", "個性環境", "個性画地", "個性行政", "個性その他", "個性率"};

class NeutralDecision : public fg_testing::FactoryGolfFixture {
protected:
    void SetUp() override {
        FactoryGolfFixture::SetUp();
        print::RegisterGeneralPrint();
        sheets::RegisterGeneralSheets();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
        setting(24, 1);  // 鑑定評価額の単価: 上３桁表示(四捨五入); the total is 上３桁 by default
    }
    untyped_pages::Picture picture(const Series& s, const std::vector<std::string>& lands) {
        auto* w = SOU_SOUZO::OpenWindow(s.printScreen);
        EXPECT_NE(w, nullptr);
        auto& screen = dynamic_cast<print::SeriesReportScreen&>(*w);
        screen.Disp(nullptr, false);
        return untyped_pages::picture(screen, ui, lands, s.answers);
    }
    // The page opened from the menu, stepped to the land and left by 戻る, nothing typed.
    void visit(const char* window, const std::string& land) {
        forms::Form menu("SO_MENU1");
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        ASSERT_NE(page, nullptr);
        forms::Toolbar* tools = untyped_pages::toolbarOf(*page);
        auto* header = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
        ASSERT_NE(header, nullptr);
        for (int step = 0; step < 8 && header->text() != land; ++step) tools->run("ID_次の宅地");
        ASSERT_EQ(header->text(), land);
        tools->run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string boxOf(const untyped_pages::Picture& p, const std::string& land, const std::string& form, const std::string& item) {
        const std::string head = land + " Qv_" + form + " " + item + "=";
        for (const auto& b : p.boxes)
            if (b.rfind(head, 0) == 0) return b.substr(head.size());
        return "(not on the page)";
    }
    static double stored(const char* page, const std::string& land, int value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        return store::loadPage(db, land, false).values.number({1, double(value)});
    }
};

// Land 1: the standard price 121,000 typed, then the decision page left with its reason typed and no
// line (the page shows 個性率 100.0 and stores 100 / 0 / 121,000); area 400 ㎡. Land 2: the decision
// page opened and left before the standard price 123,456 was typed (stored 100 / 0 / 0). The print's
// check works both out (上３桁: 121,000 and 123,000), prints each factor and the signed rate as 0.0
// (the rate being 100.0), the value and the reason, and names none of them; the second's page is
// there.
TEST_F(NeutralDecision, ALandWithNoIndividualDifferenceIsWorkedAndPrintedInEverySeries) {
    const std::string reason = "標準価格＄Ｈ円／㎡に個性率＄Ｒを乗じ、地積＄Ｍ㎡の標準地の鑑定評価額を＄Ｎ円と決定した。";
    double seq = 0;
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.form);
        const std::string typedLand = std::string(s.landName) + "-1", visitedLand = std::string(s.landName) + "-2";
        for (const std::string& land : {typedLand, visitedLand}) {
            addLand(++seq, land, s.kind, s.leasehold);
            putRow("SO_02", "実数テーブル", land, 1, 1, 400.0);
        }
        untyped_pages::typeOnPage(ui, s.standardPage, typedLand, "ImNumber1", 1, "121000");
        untyped_pages::typeOnPage(ui, s.decisionPage, typedLand, "ImText1", 6, reason);
        EXPECT_EQ(stored(s.decisionPage, typedLand, 6), 100);
        EXPECT_EQ(stored(s.decisionPage, typedLand, 8), 121000);
        // The decision page visited first, nothing typed on it; the standard price typed after.
        visit(s.decisionPage, visitedLand);
        untyped_pages::typeOnPage(ui, s.standardPage, visitedLand, "ImNumber1", 1, "123456");
        EXPECT_EQ(stored(s.decisionPage, visitedLand, 6), 100) << "the visit stored its row";
        EXPECT_EQ(stored(s.decisionPage, visitedLand, 8), 0) << "the visit stored no price";

        const auto p = picture(s, {typedLand, visitedLand});
        for (const auto& [land, unit, total] :
             {std::tuple{typedLand, "121,000", "48,400,000"}, std::tuple{visitedLand, "123,000", "49,200,000"}}) {
            SCOPED_TRACE(land);
            for (const char* f : kFactors) {
                EXPECT_EQ(boxOf(p, land, s.form, f), "0.0") << f;
                EXPECT_FALSE(holds(p.lines, "[" + land + "] " + s.form + "の" + MduPrint_V7::NotEntered(f))) << f;
            }
            EXPECT_EQ(boxOf(p, land, s.form, "鑑定単価"), unit);
            EXPECT_EQ(boxOf(p, land, s.form, "鑑定評価額"), total);
            EXPECT_EQ(stored(s.decisionPage, land, 6), 100);
            EXPECT_EQ(stored(s.decisionPage, land, 16), 0);
            for (const auto& l : p.lines) EXPECT_EQ(l.find("鑑定評価額の決定データが存在しません"), std::string::npos) << l;
        }
        const std::string printed = boxOf(p, typedLand, s.form, "鑑定評価額決定の理由");
        EXPECT_NE(printed.find("標準価格121,000円／㎡に個性率100.0を乗じ、地積400.00㎡の標準地の鑑定評価額を48,400,000円と決定した。"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(stored(s.decisionPage, visitedLand, 8), 123000);
    }
}

}  // namespace
