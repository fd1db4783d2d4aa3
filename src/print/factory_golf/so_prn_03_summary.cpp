// The summary page F-1-2 and the cost and income page F-2-2: the income page (GET_SO_18), the cost
// page with its development case (GET_SO_19, LOAD_Qv_SO_Z01), the reconciliation (GET_SO_20), the
// published-price comparison (GET_SO_21) and the appraised value (GET_SO_22).
#include <cstdio>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/general.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "print/SO_Bun_Prev.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/series/report_text.h"
#include "print/series/series_summary.h"
#include "store/creator.h"
#include "store/page_values.h"


namespace {

// The initializer goes by position and its names are mere comments, so an entry added or dropped
// shifts those behind it. The income price number 19 is also written out in GET_SO_20 and
// GET_SO_22, which read it from SO_18; change them together.
const print::SummarySeries kFactorySummary{
    "Qv_F-1-2", "Qv_F-2-2",
    /*incomePrice=*/19, /*slashMethod=*/3, /*incomeDefaultFont=*/true,
    {{"総収益", 4}, {"総費用", 5}, {"純収益", 6}, {"建物に帰属する純収益", 7}, {"土地に帰属する純収益", 8}},
    /*unpaidRate=*/20, /*unpaidAmount=*/21, /*capRate=*/18, /*incomeTotal=*/24,
    /*capRateFractionInAnyBook=*/false, /*reasonMemo=*/3, /*reasonMethod=*/0,
    [](print::SeriesReportScreen& s, const std::string& name, double number) {
        // The cast holds because this table is passed on by SO_PRN_03 methods alone. Handing it to
        // another screen class would make the call undefined.
        static_cast<SO_PRN_03&>(s).LOAD_Qv_SO_Z01(name, number);
    },
    /*standardLargeFont=*/true, /*fontAfterStandard=*/true,
    "SO_22", /*appraisalDefaultFont=*/false, /*zeroRatioAsHundred=*/false,
    "SO_18", "SO_19", "SO_20",
};

}  // namespace

// The temporary that landPage returns lives until the whole call ends, so the raw pointer is valid
// inside PutIncomePage but must not be kept. It is null when there is no page.
void SO_PRN_03::GET_SO_18(const std::string& templateName, const std::string& number) {
    PutIncomePage(kFactorySummary, templateName, landPage("SO_18", number, false).get());
}

// The development case is not called from here: PutCostPage gets LOAD_Qv_SO_Z01 through the
// callback in kFactorySummary.
void SO_PRN_03::GET_SO_19(const std::string& templateName, const std::string& number) {
    PutCostPage(kFactorySummary, templateName, landPage("SO_19", number, false).get());
}

// Finds the case by name and number in 造成１, then lets putDevelopmentCase fetch the rest through
// two callbacks. A missing file, a database that does not open or an unknown case ends it with
// nothing printed.
void SO_PRN_03::LOAD_Qv_SO_Z01(const std::string& caseName, double caseNumber) {
    const std::string path = store::valuationFilePath("Qv_SO_Z01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    KELMAR::OpenDatabase(db_[2], path);
    if (!db_[2].isOpen()) return;
    // Declared once the database is known to be open, so each return below closes it. The tables
    // go first, as they belong to the database.
    struct Close {
        SO_PRN_03& f;
        ~Close() {
            for (int s : {5, 6, 7}) f.rs_[static_cast<std::size_t>(s)].Close();
            KELMAR::CloseDatabase(f.db_[2]);
        }
    } close{*this};
    rs_[5] = db_[2].openTable("造成１", "IDX1");
    rs_[5].Seek("=", {caseName, caseNumber});
    if (rs_[5].NoMatch()) return;
    // Both tables must be open before putDevelopmentCase runs: GET_JireiData is given index 6, and
    // the second callback seeks in 7.
    rs_[6] = db_[2].openTable("造成２", "IDX1");
    rs_[7] = db_[2].openTable("造成補正", "IDX1");
    const std::string text = KELMAR::NullToText(rs_[5]["事情の内容"].value()).toText();
    const std::string present = KELMAR::NullToText(rs_[5]["事情の有無"].value()).toText();
    putDevelopmentCase(
        PRINT_V7::CircumstanceText(text, "", "", present),
        [&](double page, double value) { return GET_JireiData(6, caseName, caseNumber, page, value); },
        [&](std::string(&contents)[5]) {
            // Without a correction row the callback returns false and leaves contents untouched.
            rs_[7].Seek("=", {caseName, caseNumber});
            if (rs_[7].NoMatch()) return false;
            const char* fields[] = {"造成標準内容1", "造成標準内容2", "造成標準内容3", "付帯標準内容1", "付帯標準内容2"};
            for (int k = 0; k < 5; ++k) contents[k] = KELMAR::NullToText(rs_[7][fields[k]].value()).toText();
            return true;
        });
}

void SO_PRN_03::GET_SO_20(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_F-1-2") return;
    const auto lp = landPage("SO_20", number, false);
    if (!lp) return;
    // The order is sales, income, cost, then the page's own price. Value 62 is the one GET_SO_17
    // prints as 比準価格.
    PutReconciliation(kFactorySummary, lp->values,
                      {landNumber("SO_17", number, 62), landNumber("SO_18", number, 19), landNumber("SO_19", number, 19),
                       lp->values.number({1, 1})});
}

void SO_PRN_03::GET_SO_21(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_21", number, false);
    if (!lp || templateName != "Qv_F-1-2") return;
    // The block is a free function, so it reaches this screen's put, notes, font and blank names
    // through the lambdas.
    print::PutPublishedPriceBlock(
        lp->values, "SO_21", ExcelFlag, false, [this](const std::string& item, const dao::Variant& value) { put(item, value); },
        [this](const std::string& item, bool entered) { noteFigure(item, entered); },
        [this] { MduPrint_V7::SetPageFont(page_, 200, 300, ""); }, [this](const std::string& what) { nameBlank(what); });
}

void SO_PRN_03::GET_SO_22(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_22", number);
    if (!lp || templateName != "Qv_F-1-2") return;
    // Same three approach prices as in GET_SO_20, followed by value 1 of SO_20 and value 1 of
    // SO_02.
    PutAppraisedValue(kFactorySummary, lp->values,
                      {landNumber("SO_17", number, 62), landNumber("SO_18", number, 19), landNumber("SO_19", number, 19),
                       landNumber("SO_20", number, 1), landNumber("SO_02", number, 1)});
}
