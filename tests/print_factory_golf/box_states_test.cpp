// What the large-factory and golf-course reports print follows their boxes: every box of every page of
// each series, survey sheets among them, typed a figure, typed 0, given a text, ticked, and typed and
// cleared again, each on a land of its own, over lands with their registry's values: the check says of
// each item what the paper prints, the check sheet answers as the paper prints, a typed 0 prints and is
// no blank, and the first print writes no stored field (tests/support_print/box_states.h).
#include <gtest/gtest.h>

#include "print/checks/page_status.h"
#include "print_factory_golf/fixture.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "store/title_page.h"
#include "support_print/box_states.h"

namespace {

// The questions of the large-factory check sheet whether something is entered, by what prints it.
const std::vector<box_states::EnteredQuestion> kFactoryQuestions = {
    {7, {{"Qv_F-1-2 比準価格"}}},
    {8, {{"Qv_F-1-2 積算価格"}, {"Qv_F-2-2 原価法理由"}}},
    {9, {{"Qv_F-1-2 収益価格"}, {"Qv_F-2-2 収益価格理由"}}},
    {10, {{"Qv_F-1-2 標準価格"}}},
    {11, {{"Qv_F-1-2 規比準価格"}}},
    {12, {{"Qv_F-1-2 鑑定評価額", "Qv_F-1-2 鑑定単価"}}},
    {13, {{"Qv_F-1-2 地価変動上期"}, {"Qv_F-1-2 地価変動下期"}}},
    {15, {{"Qv_F-4-2 比準価格"}, {"Qv_F-4-3 評価できなかった理由"}}},
    {16, {{"Qv_F-4-2 土地残-収益価格単価"}, {"Qv_F-4-3 評価できなかった理由"}}},
    {17, {{"Qv_F-4-3 賃料差額-収益価格単価"}, {"Qv_F-4-3 評価できなかった理由"}}},
    {18, {{"Qv_F-4-3 標準価格", "Qv_F-4-3 標準価格-借地権割合"}}},
    {19, {{"Qv_F-4-3 鑑定評価額", "Qv_F-4-3 鑑定評価額-借地権割合"}}},
    {22, {{"Qv_F-4-5 査定根拠"}}},
    {23, {{"Qv_F-4-5 借地権価格"}}},
    {24, {{"Qv_F-4-5 借地権割合"}}},
};
// The golf-course sheet's.
const std::vector<box_states::EnteredQuestion> kGolfQuestions = {
    {7, {{"Qv_G-1-2 積算価格"}, {"Qv_G-2-1 積算価格理由"}}},
    {8, {{"Qv_G-1-2 比準価格"}, {"Qv_G-2-2 比準価格求めることが出来ない理由"}}},
    {9, {{"Qv_G-1-2 収益価格"}, {"Qv_G-2-2 収益価格理由"}}},
    {10, {{"Qv_G-1-2 標準価格"}}},
    {11, {{"Qv_G-1-2 規比準価格"}}},
    {12, {{"Qv_G-1-2 鑑定単価"}}},
    {13, {{"Qv_G-1-2 地価変動上期"}, {"Qv_G-1-2 地価変動下期"}}},
};

class SeriesBoxStates : public fg_testing::FactoryGolfFixture {
protected:
    void SetUp() override {
        FactoryGolfFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
        const std::tuple<const char*, int, int> kinds[] = {{"大工場", 4, 1}, {"大工場", 4, 2}, {"ゴルフ", 6, 0}, {"見込地", 5, 0}};
        for (const auto& [name, kind, leasehold] : kinds)
            for (int i = 1; i <= 70; ++i) {
                std::string land = std::string(name) + std::to_string(leasehold) + "-" + std::to_string(i);
                addLand(double(factoryLands.size() + golfLands.size() + 1), land, kind, leasehold);
                untyped_pages::fillRegistry(land, kind == 4 ? 250000 : 1052300);
                (kind == 4 ? factoryLands : golfLands).push_back(std::move(land));
            }
    }
    box_states::SeriesRun factory() {
        return {SOU_SOUZO::LargeFactorySheetSeries(), ui, folder(), factoryLands,
                [this] {
                    return untyped_pages::picture(open<SO_PRN_03>("SO_PRN_03"), ui, factoryLands, [](const std::string& land) {
                        SO_KEISAN::SetPageStatusDaikibo(land);
                        return SO_KEISAN::PageStatusDaikibo;
                    });
                },
                kFactoryQuestions};
    }
    box_states::SeriesRun golf() {
        return {SOU_SOUZO::GolfSheetSeries(), ui, folder(), golfLands,
                [this] {
                    return untyped_pages::picture(open<SO_PRN_05>("SO_PRN_05"), ui, golfLands, [](const std::string& land) {
                        SO_KEISAN::SetPageStatusGolf(land);
                        return SO_KEISAN::PageStatusGolf;
                    });
                },
                kGolfQuestions};
    }
    std::vector<std::string> factoryLands, golfLands;
};

TEST_F(SeriesBoxStates, EveryLargeFactoryFigureBoxTypedOrTyped0PrintsAsTheCheckSays) {
    box_states::expectFiguresAndTypedZerosPrintAsChecked(factory());
}
TEST_F(SeriesBoxStates, EveryLargeFactoryTextBoxGivenATextPrintsAsTheCheckSays) {
    box_states::expectEntriesPrintAsChecked(factory(), box_states::Entry::Text);
}
TEST_F(SeriesBoxStates, EveryLargeFactoryTickAndOptionPrintsAsTheCheckSays) {
    box_states::expectEntriesPrintAsChecked(factory(), box_states::Entry::Tick);
}
TEST_F(SeriesBoxStates, EveryLargeFactoryFigureBoxTypedOnOneLandPrintsAsTheCheckSays) {
    box_states::expectEveryBoxOnOneLandPrintsAsChecked(factory());
}
TEST_F(SeriesBoxStates, EveryGolfFigureBoxTypedOnOneLandPrintsAsTheCheckSays) { box_states::expectEveryBoxOnOneLandPrintsAsChecked(golf()); }
TEST_F(SeriesBoxStates, EveryLargeFactoryFigureTypedAndClearedPrintsAsNeverTyped) {
    box_states::expectTypedAndClearedAsNeverTyped(factory());
}
TEST_F(SeriesBoxStates, EveryGolfFigureBoxTypedOrTyped0PrintsAsTheCheckSays) {
    box_states::expectFiguresAndTypedZerosPrintAsChecked(golf());
}
TEST_F(SeriesBoxStates, EveryGolfTextBoxGivenATextPrintsAsTheCheckSays) {
    box_states::expectEntriesPrintAsChecked(golf(), box_states::Entry::Text);
}
TEST_F(SeriesBoxStates, EveryGolfTickAndOptionPrintsAsTheCheckSays) {
    box_states::expectEntriesPrintAsChecked(golf(), box_states::Entry::Tick);
}
TEST_F(SeriesBoxStates, EveryGolfFigureTypedAndClearedPrintsAsNeverTyped) {
    box_states::expectTypedAndClearedAsNeverTyped(golf());
}

}  // namespace
