// What the general report prints follows its boxes: every box of every page of the series, survey
// sheets among them, typed, typed 0, given a text, ticked and typed and cleared, each on a land of its
// own; the report's check says of each item what the paper prints, a typed 0 prints and answers as a
// figure, and the first print writes no stored field.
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
#include "support/store_dump.h"
#include "support_print/box_states.h"

namespace fs = std::filesystem;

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
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    untyped_pages::Picture picture(const std::vector<std::string>& lands) {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return untyped_pages::picture(s, ui, lands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusIppan(land);
            return SO_KEISAN::PageStatusIppan;
        });
    }
};

TEST_F(GeneralBoxStates, EveryBoxInEachStatePrintsAsTheCheckSaysAndTheFirstPrintWritesNothing) {
    std::vector<std::string> lands;
    const std::pair<int, int> kinds[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}};
    for (const auto& [kind, leasehold] : kinds)
        for (int i = 1; i <= 60; ++i) {
            lands.push_back("市原-" + std::to_string(kind) + std::to_string(leasehold) + "-" + std::to_string(i));
            addLand(double(lands.size()), lands.back(), kind, leasehold);
            untyped_pages::fillRegistry(lands.back(), 165.29);
        }
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    const fs::path kept = dir.path() / "kept";
    untyped_pages::restart();
    fs::copy(folder(), kept, fs::copy_options::recursive);
    const auto restore = [&] {
        untyped_pages::restart();
        fs::remove_all(folder());
        fs::copy(kept, folder(), fs::copy_options::recursive);
    };
    const auto printed = [&](const char* what) {
        const auto before = testing_support::dumpStore(folder());
        auto p = picture(lands);
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(folder())), 60), "")
            << what << ": the first print wrote";
        for (const std::string& l : box_states::linesAgainstPaper(p)) ADD_FAILURE() << what << ": " << l;
        for (const std::string& l : box_states::answersAgainstPaper(p, lands, kEnteredQuestions)) ADD_FAILURE() << what << ": " << l;
        return p;
    };
    const auto none = printed("nothing entered");
    box_states::Plan figures, texts, ticks;
    std::vector<box_states::Typed> figureTyped, zeroTyped, other;
    box_states::enterEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, box_states::Entry::Figure, figures, figureTyped);
    const auto withFigures = printed("figures");
    restore();
    box_states::enterEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, box_states::Entry::Zero, figures, zeroTyped);
    const auto withZeros = printed("typed 0");
    for (const auto& [land, typed] : box_states::byLand(zeroTyped))
        for (const std::string& f : box_states::zeroAgainstFigure(withFigures, withZeros, none, land, box_states::describe(typed), 7))
            ADD_FAILURE() << f;
    restore();
    box_states::enterEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, box_states::Entry::Text, texts, other);
    printed("texts");
    restore();
    box_states::enterEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, box_states::Entry::Tick, ticks, other);
    printed("ticks");
    restore();
    box_states::enterEachBoxAlone(SOU_SOUZO::GeneralSheetSeries(), ui, box_states::Entry::TypedAndCleared, figures, other);
    untyped_pages::expectSame(none, printed("typed and cleared"));
}

}  // namespace
