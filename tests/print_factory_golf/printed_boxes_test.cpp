// What the large-factory report prints of single boxes as a user typed them: the survey sheet's typed
// 0 and its frontage nobody chose, and the first print of a land whose half-year rate was typed on the
// decision page.
#include <gtest/gtest.h>

#include <algorithm>

#include "print/checks/page_status.h"
#include "print_factory_golf/fixture.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "support/store_dump.h"
#include "support_print/box_states.h"

namespace {

using untyped_pages::listed;

class FactoryPrintedBoxes : public fg_testing::FactoryGolfFixture {
protected:
    void SetUp() override {
        FactoryGolfFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
    }
    untyped_pages::Picture picture(const std::vector<std::string>& lands) {
        return untyped_pages::picture(open<SO_PRN_03>("SO_PRN_03"), ui, lands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusDaikibo(land);
            return SO_KEISAN::PageStatusDaikibo;
        });
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// 道路幅員 typed 0 on the large-factory sheet prints 0 on F-3, as 100 and 150 typed into it print, and
// is named nowhere; the sheet holding entries but no 接面関係 prints 「その他」 marked for both parcels,
// as its form has it, and the check says so.
TEST_F(FactoryPrintedBoxes, TheSurveySheetPrintsATyped0AndSaysWhatItMarksForAFrontageNobodyChose) {
    const std::pair<const char*, const char*> widths[] = {{"大工場-1", "0"}, {"大工場-2", "100"}, {"大工場-3", "150"}};
    double seq = 0;
    for (const auto& [land, typed] : widths) {
        addLand(++seq, land, 4, 1);
        untyped_pages::fillRegistry(land, 250000);
    }
    for (const auto& [land, typed] : widths) untyped_pages::typeOnPage(ui, "SO_H4", land, "ImNumber1", 2, typed);
    const auto p = picture({"大工場-1", "大工場-2", "大工場-3"});
    for (const auto& [land, typed] : widths) {
        SCOPED_TRACE(land);
        EXPECT_TRUE(holds(p.boxes, std::string(land) + " Qv_F-3 幅員=" + typed)) << listed(p.boxes);
        EXPECT_FALSE(holds(p.lines, "[" + std::string(land) + "] F-3の" + MduPrint_V7::NotEntered("幅員")));
        for (const char* what : {"標準的画地の接面関係", "対象地の接面関係"})
            EXPECT_TRUE(holds(p.lines, "[" + std::string(land) + "] F-3の" + what + "が入力されていません（「その他」の印で印刷されます）"))
                << listed(p.lines);
    }
    EXPECT_EQ(box_states::linesAgainstPaper(p), std::vector<std::string>{});
}

// The leasehold ratios worked out of the prices typed (13頁: 18,000 of the standard price 30,000 is 60
// %; 14頁: 18,600 of the appraised 30,000 is 62 %) print on F-4-3 as on the leasehold cover F-4-1, are
// named nowhere, and the check sheet answers items 18 and 19 ある and item 14 一致 as the paper prints
// them.
TEST_F(FactoryPrintedBoxes, TheLeaseholdRatiosWorkedOutOfThePricesPrintOnF43AsOnTheCover) {
    addLand(1, "大工場-1", 4, 1);
    untyped_pages::fillRegistry("大工場-1", 250000);
    untyped_pages::typeOnPage(ui, "SO_20", "大工場-1", "ImNumber1", 1, "30000");
    untyped_pages::typeOnPage(ui, "SO_22", "大工場-1", "ImNumber1", 8, "30000");
    untyped_pages::typeOnPage(ui, "SO_30", "大工場-1", "ImNumber1", 1, "18000");
    untyped_pages::typeOnPage(ui, "SO_31", "大工場-1", "ImNumber1", 1, "18600");
    const auto p = picture({"大工場-1"});
    EXPECT_TRUE(holds(p.boxes, "大工場-1 Qv_F-4-3 標準価格-借地権割合=60")) << listed(p.boxes);
    EXPECT_TRUE(holds(p.boxes, "大工場-1 Qv_F-4-3 鑑定評価額-借地権割合=62"));
    EXPECT_TRUE(holds(p.boxes, "大工場-1 Qv_F-4-1 借地権割合-鑑定評価=60"));
    for (const std::string& l : p.lines) EXPECT_EQ(l.find("借地権割合が入力されていません"), std::string::npos) << l;
    for (const char* answer : {"大工場-1 14=1", "大工場-1 18=1", "大工場-1 19=1"}) EXPECT_TRUE(holds(p.answers, answer)) << listed(p.answers);
    EXPECT_EQ(box_states::linesAgainstPaper(p), std::vector<std::string>{});
}

// The covers F-1-1 and G-1-1 print the 不動産鑑定士's name only while their screen's
// 「表紙の不動産鑑定士名を印刷する」 is ticked: unticked, and ticked with no 評価員名 on the title page, the check
// says so once for the run, never under each land; ticked with the name, every cover prints it.
TEST_F(FactoryPrintedBoxes, TheCoversAppraiserNamePrintedBlankIsSaidOnceInEachSeries) {
    addLand(1, "大工場-1", 4, 1);
    addLand(2, "大工場-2", 4, 1);
    addLand(3, "ゴルフ-1", 6, 0);
    addLand(4, "ゴルフ-2", 6, 0);
    struct Series {
        const char* window;
        const char* cover;
        std::vector<std::string> lands;
    } const series[] = {{"SO_PRN_03", "F-1-1", {"大工場-1", "大工場-2"}}, {"SO_PRN_05", "G-1-1", {"ゴルフ-1", "ゴルフ-2"}}};
    const auto setName = [&](const char* name) {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 評価員名 = ? WHERE 頁番号 = 1", {std::string(name)});
    };
    for (const Series& x : series) {
        SCOPED_TRACE(x.cover);
        const auto print = [&](bool ticked) {
            const bool factory = std::string(x.window) == "SO_PRN_03";
            print::SeriesReportScreen* s = factory ? static_cast<print::SeriesReportScreen*>(&open<SO_PRN_03>(x.window))
                                                   : &open<SO_PRN_05>(x.window);
            if (s->SSCheck11.checked() != ticked) s->SSCheck11.click();
            return std::pair{"[" + s->caption() + "] 表紙（" + x.cover + "）の不動産鑑定士名は、",
                             untyped_pages::picture(*s, ui, x.lands, [&](const std::string& land) {
                                 if (!factory) {
                                     SO_KEISAN::SetPageStatusGolf(land);
                                     return SO_KEISAN::PageStatusGolf;
                                 }
                                 SO_KEISAN::SetPageStatusDaikibo(land);
                                 return SO_KEISAN::PageStatusDaikibo;
                             })};
        };
        const auto named = [](const untyped_pages::Picture& p) {
            std::vector<std::string> out;
            for (const std::string& l : p.lines)
                if (l.find("不動産鑑定士名") != std::string::npos) out.push_back(l);
            return out;
        };
        setName("鑑定　一郎");
        auto [head, p] = print(false);
        EXPECT_EQ(named(p), std::vector<std::string>{head + "印刷条件「表紙の不動産鑑定士名を印刷する」にチェックがないため、どの地点も空欄で印刷されます"})
            << listed(p.lines);
        for (const std::string& land : x.lands)
            EXPECT_TRUE(holds(p.boxes, land + " Qv_" + x.cover + " 不動産鑑定士名=")) << listed(p.boxes);
        setName("");
        std::tie(head, p) = print(true);
        EXPECT_EQ(named(p), std::vector<std::string>{head + "表題入力の評価員名が入力されていないため、どの地点も空欄で印刷されます"})
            << listed(p.lines);
        setName("鑑定　一郎");
        std::tie(head, p) = print(true);
        EXPECT_EQ(named(p), std::vector<std::string>{}) << listed(p.lines);
        for (const std::string& land : x.lands)
            EXPECT_TRUE(holds(p.boxes, land + " Qv_" + x.cover + " 不動産鑑定士名=鑑定　一郎")) << listed(p.boxes);
    }
}

// A land whose half-year rate was typed on the decision page only (SO_21's row made by the rate
// alone): the first print writes nothing.
TEST_F(FactoryPrintedBoxes, TheFirstPrintWritesNothingOfALandWhoseRateWasTypedOnTheDecisionPage) {
    addLand(1, "大工場-1", 4, 1);
    untyped_pages::fillRegistry("大工場-1", 250000);
    untyped_pages::typeOnPage(ui, "SO_22", "大工場-1", "ImNumber1", 25, "1.5");
    const auto before = testing_support::dumpStore(folder());
    const auto p = picture({"大工場-1"});
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(folder()))), "");
    EXPECT_TRUE(holds(p.boxes, "大工場-1 Qv_F-1-2 地価変動上期=1.5")) << listed(p.boxes);
}

}  // namespace
