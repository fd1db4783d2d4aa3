// The golf-course report's pages: the cost method (SO_32) and the sales comparison (SO_34) with their
// golf transaction cases copied again from SO_T03.MDB, the income approach (SO_35) with the land's
// area from the registry, and the appraised-value decision (SO_38). Each page is worked out again from
// what it stores with the pages' own arithmetic (sheets/golf_arithmetic.h) and written back; a figure
// that cannot be worked out is 0 there as on the page.
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>
#include "core/base/paths.h"

#include "cases/case_kinds.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/appraised_value_arithmetic.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/published_points.h"
#include "sheets/sheet_values.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace SO_KEISAN {

namespace {

void golfNote(const std::string& number, const std::string& message) {
    AddCheckMessage(CheckMessages(), number, message);
}

void golfSave(const char* page, const std::string& number, const SheetValues& r, const char* what) {
    if (!SaveSheetValues(SOU_SOUZO::PageDatabasePath(page), number, r))
        golfNote(number, std::string("の") + what + "データを保存できませんでした。");
}

// The page's numbers as the shared arithmetic takes them, and back: only figures that changed are
// written, so values the page never held stay without a row.
std::vector<double> golfNumbers(const SheetValues& r, int last) {
    std::vector<double> n(static_cast<std::size_t>(last) + 1, 0.0);
    for (int v = 1; v <= last; ++v) n[static_cast<std::size_t>(v)] = r.num1(v);
    return n;
}
void golfTakeNumbers(SheetValues& r, const std::vector<double>& n, int last) {
    for (int v = 1; v <= last && static_cast<std::size_t>(v) < n.size(); ++v) {
        const double x = n[static_cast<std::size_t>(v)];
        auto& slot = r.Num1[static_cast<std::size_t>(v)];
        if (slot || x != 0) slot = x;
    }
}
bool golfRoundToYen() { return core::fileSettings().Set01Options[13] == 1; }

// The golf transaction cases of a page, copied again from SO_T03.MDB: `first(k)` gives the first
// value number of case k; `copy` takes the found row.
template <class Copy>
void copyGolfCases(SheetValues& r, const std::string& number, int stride, bool crossCheck, Copy copy) {
    RecopyAdoptedCases(
        r, Sou_jirei::GetYearDataPath() + "/SO_T03.MDB", stride, [&](const std::string& line) { golfNote(number, line); },
        [&](int k, const AdoptedCaseRow& row, dao::Database& db) {
            const int t = 3 * k, n = stride * k;
            row.text(t + 2, "所在");
            if (PrintLocationBlank(row.rs))
                golfNote(number, AdoptedCaseLabel(r.text(t + 1), r.num1(stride * k + 1)) + EmptyPrintLocationNote());
            row.text(t + 3, "取引年号");
            row.num(n + 2, "土地規模");
            row.num(n + 3, "取引年");
            row.num(n + 4, "取引月");
            copy(k, row.rs, [&](int v, const char* field) { row.num(v, field); });
            row.rs.Close();
            const std::string name = r.text(t + 1);
            const double caseNumber = r.num1(n + 1);
            if (crossCheck && !CheckJitenSyuuseiRitsu(db, "SO_T03_1", false, name, caseNumber))
                golfNote(number, AdoptedCaseLabel(name, caseNumber) +
                                     "の取引事例の時点修正率が、システム設定による計算値と違います。確認して下さい！");
        });
}

// --- page 1, cost method ------------------------------------------------------------------------------

void checkGolfCostPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 13, 13, 94, 2, 3, -1, -1, -1);
    if (!LoadCheckedPage("SO_32", number, r, "の原価法データが存在しません。")) return;
    copyGolfCases(r, number, 10, false, [&](int k, dao::Recordset& rs, const auto& num) {
        const int d = 10 * k + 5;
        (void)rs;
        num(d, "土地取引価格");
        num(d + 1, "土地事情補正");
        num(d + 2, "土地時点修正");
        num(d + 3, "土地標準化補正");
    });
    const double area = sheets::ReadPageNumber("SO_02", number, 1);
    std::vector<double> n = golfNumbers(r, 94);
    std::array<bool, 3> noRegional{};
    for (int k = 0; k < 3; ++k) noRegional[static_cast<std::size_t>(k)] = r.num2(k) == 1;
    // A 地域格差 of 0 is kept with its "-" box ticked (the page would make it 100).
    sheets::GolfCostDirect1(n, noRegional, golfRoundToYen(), sheets::GolfNoRegional::Check);
    sheets::GolfCostSummary(n, area);
    golfTakeNumbers(r, n, 94);
    for (int k = 0; k < 3; ++k) r.Num2[static_cast<std::size_t>(k)] = noRegional[static_cast<std::size_t>(k)] ? 1.0 : 0.0;
    // Saved as worked out: the page shows the same figures when it loads the land.
    golfSave("SO_32", number, r, "原価法");
}

// --- page 3, sales comparison --------------------------------------------------------------------------

void checkGolfSalesPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 11, 11, 39, 5, 2, -1, -1, -1);
    if (!LoadCheckedPage("SO_34", number, r, "の取引事例比較法データが存在しません。")) return;
    copyGolfCases(r, number, 11, true, [&](int k, dao::Recordset& rs, const auto& num) {
        const int h = 11 * k + 5;
        num(h, "土地取引価格");
        // A case without a price counts as no case, as the page says.
        if (r.num1(h) == 0) golfNote(number, AdoptedCaseLabel(r.text(3 * k + 1), r.num1(11 * k + 1)) + UnpricedCaseNote());
        num(h + 1, "土地事情補正");
        num(h + 2, "土地時点修正");
        num(h + 3, "土地建付減価");
        r.Num2[2 * k] = KELMAR::NullToZero(rs["土地建付ハイホン"].value()).toDouble() == 1 ? 1.0 : 0.0;
        num(h + 4, "土地標準化補正");
    });
    std::array<double, 3> trials{};
    std::array<bool, 3> ticked{};
    for (int k = 0; k < 3; ++k) {
        const int h = 11 * k + 5;
        const auto slot = sheets::GolfSalesComparisonSlot(r.num1(h), r.num1(h + 1), r.num1(h + 2), r.num1(h + 3),
                                                          r.num1(h + 4), r.num1(h + 5), golfRoundToYen());
        r.Num2[static_cast<std::size_t>(2 * k + 1)] = 0.0;
        if (slot.empty) {
            for (int v = h + 1; v <= h + 5; ++v) r.Num1[static_cast<std::size_t>(v)] = 100.0;
            r.Num1[static_cast<std::size_t>(h + 6)] = 0.0;
            r.Num2[static_cast<std::size_t>(2 * k)] = 0.0;
            continue;   // its 推定価格 stays as stored
        }
        r.Num2[static_cast<std::size_t>(2 * k)] = slot.hyphen ? 1.0 : 0.0;
        r.Num1[static_cast<std::size_t>(36 + k)] = slot.estimated;
        r.Num1[static_cast<std::size_t>(h + 5)] = slot.regionalShown;
        r.Num1[static_cast<std::size_t>(h + 6)] = slot.trial;
        trials[static_cast<std::size_t>(k)] = slot.trial;
        ticked[static_cast<std::size_t>(k)] = r.Num3.size() > static_cast<std::size_t>(k) && r.Num3[static_cast<std::size_t>(k)].value_or(0) == 1;
    }
    r.Num1[34] = sheets::GolfTrialAverage(trials);
    r.Num1[39] = sheets::GolfTrialAverage(trials, &ticked);
    golfSave("SO_34", number, r, "取引事例比較法");
}

// --- page 2, development method ------------------------------------------------------------------------

// The page has no check of its own and is left as stored; a case or card it adopted that its master
// no longer holds is named, as on every page that adopts one, before the output.
void nameGoneCasesOfDevelopmentPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 15, 15, 77, -1, -1, -1, -1, -1);
    const std::string path = SOU_SOUZO::PageDatabasePath("SO_33");
    if (!PageFileThere(path) || !LoadSheetValues(path, number, r)) return;
    const std::string cases = Sou_jirei::GetYearDataPath() + "/SO_T03.MDB";
    for (int k = 0; k < 3; ++k)
        NameCaseIfGone(cases, number, r.text(3 * k + 1), r.num1(11 * k + 1),
                       "の事例が、取引事例マスタの中に存在しません。確認をしてください！");
    const std::string name = r.text(15);
    const double card = r.num1(77);
    if (name.empty() && card == 0) return;
    try {
        if (sheets::ReadPublishedPointOfCard(4, name, card).lookup == sheets::PointLookup::NotFound)
            NoteGoneCase(number, name, card, "の事例が、公示地・基準地マスタの中に存在しません。確認をしてください！");
    } catch (const std::exception&) {
        // An unreadable card database: nothing to name.
    }
}

// --- page 4, income approach ----------------------------------------------------------------------------

void checkGolfIncomePage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 1, -1, 10, 0, -1, 0, -1, -1);
    if (!LoadCheckedPage("SO_35", number, r, "の収益還元法データが存在しません。")) return;
    if (!number.empty()) {
        if (!QvGlobal::FileExists(SOU_SOUZO::RegistryPath())) {
            r.Num2[0] = 0.0;
            golfNote(number, "標準地登録のファイルが存在しません。");
        } else if (const std::optional<double> area = sheets::FindPageNumber("SO_02", number, 1)) {
            r.Num2[0] = *area;
        } else {
            // Without the registry's area the page keeps its own, as the page does when it loads.
            golfNote(number, "が標準地登録の中に存在しません。確認をしてください！");
        }
    }
    std::vector<double> n = golfNumbers(r, 10);
    sheets::GolfIncome(n, r.num2(0));
    golfTakeNumbers(r, n, 10);
    golfSave("SO_35", number, r, "収益還元法");
}

// --- page 7, appraised-value decision --------------------------------------------------------------------

void checkGolfDecisionPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 14, 14, 16, -1, -1, -1, -1, -1);
    CheckDecisionRow("SO_38", number, r, [&] {
        const auto option = [](int slot) { return core::fileSettings().Set01Options.at(static_cast<std::size_t>(slot)); };
        sheets::AppraisedValueInput in;
        for (int k = 1; k <= 6; ++k) in.lines[k - 1] = {r.text(8 + k), r.num1(k == 6 ? 9 : k)};
        in.unitRule = sheets::AppraisedValueCaptionsOf(option).unitRule;
        in.totalRule = option(23) == 1 ? sheets::kRoundByHand : sheets::kRoundThreeFigures;
        in.standardPrice = CheckPageNumber("SO_36", number, 1);
        in.area = sheets::ReadPageNumber("SO_02", number, 1);
        in.typedUnit = r.num1(8);
        in.typedTotal = r.num1(7);
        const sheets::AppraisedValueResult out = sheets::ComputeAppraisedValue(in, [](double v, int item) {
            return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(item == 2 ? 14 : 17), 2);
        });
        for (int g = 0; g < 6; ++g) r.Num1[10 + g] = out.groupTotals[g];
        r.Num1[6] = out.rate;
        r.Num1[16] = out.rateMinus100;
        r.Num1[8] = out.unit;
        r.Num1[7] = out.total;
    });
}

}  // namespace

void CheckPage_SO_32(forms::Form*, const std::string& number) { checkGolfCostPage(number); }
void NameGoneCases_SO_33(forms::Form*, const std::string& number) { nameGoneCasesOfDevelopmentPage(number); }
void CheckPage_SO_34(forms::Form*, const std::string& number) { checkGolfSalesPage(number); }
void CheckPage_SO_35(forms::Form*, const std::string& number) { checkGolfIncomePage(number); }
void CheckPage_SO_38(forms::Form*, const std::string& number) { checkGolfDecisionPage(number); }

}  // namespace SO_KEISAN
