// What the general report prints follows its boxes: every box of every page of the series, survey
// sheets among them, typed a figure, typed 0, given a text, ticked, and typed and cleared again, each
// on a land of its own, over residential (by appraisal and by survey report), commercial and
// industrial lands with their registry's values (what the pages copy in): the check says of each
// item what the paper prints, its check sheet answers as the paper prints, a typed 0 prints and is
// no blank, and the first print writes no stored field (tests/support_print/box_states.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/report/preview.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/general_sheets.h"
#include "sheets/page_fixture.h"
#include "sheets/survey/survey_sheets.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "support_print/box_states.h"

namespace {

// The questions of the general check sheet whether something is entered, by the items that print it.
const std::vector<box_states::EnteredQuestion> kEnteredQuestions = {
    {7, {{"Qv_S-1-2 比準価格"}}},
    {8, {{"Qv_S-1-2 積算価格"}, {"Qv_S-2-2 原価法理由"}}},
    {9, {{"Qv_S-1-2 収益価格"}, {"Qv_S-2-2 収益価格理由"}}},
    {10, {{"Qv_S-1-2 標準価格"}}},
    {11, {{"Qv_S-1-2 規比準価格"}}},
    {12, {{"Qv_S-1-2 鑑定評価額", "Qv_S-1-2 鑑定単価"}}},
    {13, {{"Qv_S-1-2 地価変動上期"}, {"Qv_S-1-2 地価変動下期"}}},
    {15, {{"Qv_S-4-2 比準価格"}, {"Qv_S-4-3 評価できなかった理由"}}},
    {16, {{"Qv_S-4-2 土地残-収益価格単価"}, {"Qv_S-4-3 評価できなかった理由"}}},
    {17, {{"Qv_S-4-3 賃料差額-収益価格単価"}, {"Qv_S-4-3 評価できなかった理由"}}},
    {18, {{"Qv_S-4-3 標準価格", "Qv_S-4-3 標準価格-借地権割合"}}},
    {19, {{"Qv_S-4-3 鑑定評価額", "Qv_S-4-3 鑑定評価額-借地権割合"}}},
    {22, {{"Qv_S-4-5 査定根拠"}}},
    {23, {{"Qv_S-4-5 借地権価格"}}},
    {24, {{"Qv_S-4-5 借地権割合"}}},
};

class GeneralBoxStates : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        MduOutput::outputGlobals() = MduOutput::OutputGlobals{};
        copyPrintTemplatesAndLayouts(dir.path());
        sheets::RegisterGeneralSheets();
        survey::RegisterSurveySheets();
        print::RegisterGeneralPrint();
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 8)");
        const std::pair<int, int> kinds[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}};
        for (const auto& [kind, leasehold] : kinds)
            for (int i = 1; i <= 60; ++i) {
                lands.push_back("市原-" + std::to_string(kind) + std::to_string(leasehold) + "-" + std::to_string(i));
                addLand(double(lands.size()), lands.back(), kind, leasehold);
                untyped_pages::fillRegistry(lands.back(), 165.29);
            }
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    box_states::SeriesRun run() {
        return {SOU_SOUZO::GeneralSheetSeries(), ui, folder(), lands,
                [this] {
                    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
                    auto& s = static_cast<SO_PRN_01&>(*w);
                    s.Disp(nullptr, false);
                    return untyped_pages::picture(s, ui, lands, [](const std::string& land) {
                        SO_KEISAN::SetPageStatusIppan(land);
                        return SO_KEISAN::PageStatusIppan;
                    });
                },
                kEnteredQuestions};
    }
    std::vector<std::string> lands;
};

TEST_F(GeneralBoxStates, EveryFigureBoxTypedOrTyped0PrintsAsTheCheckSays) { box_states::expectFiguresAndTypedZerosPrintAsChecked(run()); }

TEST_F(GeneralBoxStates, EveryTextBoxGivenATextPrintsAsTheCheckSays) { box_states::expectEntriesPrintAsChecked(run(), box_states::Entry::Text); }

TEST_F(GeneralBoxStates, EveryTickAndOptionPrintsAsTheCheckSays) { box_states::expectEntriesPrintAsChecked(run(), box_states::Entry::Tick); }

TEST_F(GeneralBoxStates, EveryFigureBoxTypedOnOneLandPrintsAsTheCheckSays) { box_states::expectEveryBoxOnOneLandPrintsAsChecked(run()); }

TEST_F(GeneralBoxStates, EveryFigureTypedAndClearedPrintsAsNeverTyped) { box_states::expectTypedAndClearedAsNeverTyped(run()); }

}  // namespace
