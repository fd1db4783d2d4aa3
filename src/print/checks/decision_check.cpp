// The appraised-value decision page of the general report (SO_08) and of the large-factory report
// (SO_22): individuality rate, value per ㎡ and total worked out again from the stored page with the
// page's own arithmetic and rules, so the page and the print never disagree. The row's load and save
// are those of every decision page, the golf one's too (CheckDecisionRow).
#include "core/base/paths.h"

#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/appraised_value_arithmetic.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace SO_KEISAN {

namespace {

struct DecisionTwin {
    const char* page;
    const char* standardPage;  // 標準価格 実数(1, 1)
    std::int16_t kindOffset;   // added to kinds 2 and 5
    std::int16_t column;
    bool withNum2;
};
constexpr DecisionTwin kDecisionGeneral{"SO_08", "SO_06", 0, 0, true};
constexpr DecisionTwin kDecisionFactory{"SO_22", "SO_20", 6, 1, false};

// 実数(1, 1) of a land on another page (a page the chain holds as the chain left it); 0 without the
// file or the row, or when it cannot be read.
double decisionOtherPage(const std::string& page, const std::string& number) {
    try {
        return CheckPageNumber(page, number, 1);
    } catch (const std::exception&) {
        return 0;
    }
}

void checkDecisionPage(const DecisionTwin& twin, const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 14, 14, 16, twin.withNum2 ? 1 : -1, -1, -1, -1, -1);
    CheckDecisionRow(twin.page, number, r, [&] {
        const sheets::AppraisedValueCaptions rules =
            sheets::AppraisedValueCaptionsOf([](int slot) { return core::fileSettings().Set01Options.at(slot); });
        sheets::AppraisedValueInput in;
        for (int i = 1; i <= 6; ++i) in.lines[i - 1] = {r.text(i + 8), r.num1(i == 6 ? 9 : i)};
        in.unitRule = rules.unitRule;
        in.totalRule = rules.totalRule;
        in.standardPrice = decisionOtherPage(twin.standardPage, number);
        in.area = decisionOtherPage("SO_02", number);
        in.typedUnit = r.num1(8);
        in.typedTotal = r.num1(7);
        const sheets::AppraisedValueResult out = sheets::ComputeAppraisedValue(in, [&](double v, int item) {
            return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(item + twin.kindOffset), twin.column);
        });
        for (int g = 0; g < 6; ++g) r.Num1[10 + g] = out.groupTotals[g];
        r.Num1[6] = out.rate;
        r.Num1[16] = out.rateMinus100;
        r.Num1[8] = out.unit;
        r.Num1[7] = out.total;
    });
}

}  // namespace

void CheckDecisionRow(const char* page, const std::string& number, SheetValues& r,
                      const std::function<void()>& work) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(page, path);
    store::LoadedPage row;
    const auto never = [&] {
        AddCheckMessage(CheckMessages(), number, NoPageData(page, "の対象標準地の鑑定評価額の決定データが存在しません。"));
    };
    if (!LoadStoredSheetValues(path, number, r, row)) return never();
    work();
    // The row as it would be saved.
    for (int v = 1; v < static_cast<int>(r.Num1.size()); ++v)
        if (r.Num1[v]) row.values.numbers[{1, double(v)}] = r.Num1[v];
    if (!RowCounts(page, row)) return never();
    if (!SaveSheetValues(path, number, r))
        AddCheckMessage(CheckMessages(), number, "の対象標準地の鑑定評価額の決定データを保存できませんでした。");
}

void CheckPage_SO_08(forms::Form*, const std::string& number) { checkDecisionPage(kDecisionGeneral, number); }
void CheckPage_SO_22(forms::Form*, const std::string& number) { checkDecisionPage(kDecisionFactory, number); }

}  // namespace SO_KEISAN
