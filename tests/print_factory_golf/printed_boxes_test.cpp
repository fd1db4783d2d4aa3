// What the large-factory report prints of single boxes as a user typed them: the survey sheet's typed
// 0 and its frontage nobody chose, and the first print of a land whose half-year rate was typed on the
// decision page.
#include <gtest/gtest.h>

#include <algorithm>

#include "print/checks/page_status.h"
#include "print_factory_golf/fixture.h"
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
