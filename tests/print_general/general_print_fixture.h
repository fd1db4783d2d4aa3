// A valuation file set for the general report: the print engine, its templates, the series' pages,
// the survey sheets and the print screen registered, the preview shown nowhere, and the title page
// as a new file has it (the price date 令和8年).
#pragma once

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
#include "support_print/untyped_pages.h"

namespace general_print_testing {

class GeneralPrintFixture : public sheet_testing::SheetFixture {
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
    SO_PRN_01& screen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        EXPECT_NE(w, nullptr);
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return s;
    }
    // What the print screen prints of the lands and says before it prints.
    untyped_pages::Picture picture(const std::vector<std::string>& lands) {
        return untyped_pages::picture(screen(), ui, lands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusIppan(land);
            return SO_KEISAN::PageStatusIppan;
        });
    }
};

}  // namespace general_print_testing
