// The golf-course report's pages: the cost method (SO_32) and the sales comparison (SO_34) with their
// golf transaction cases copied again from SO_T03.MDB, the income approach (SO_35) with the land's
// area from the registry, and the appraised-value decision (SO_38). Each page is worked out again from
// what it stores and written back; a step that cannot be worked out leaves its figure as it was and
// the page is saved all the same.
#include <cmath>
#include <cstdio>
#include "core/base/paths.h"

#include "cases/case_kinds.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/appraised_value_arithmetic.h"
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

// A figure that cannot be worked out (overflow, division by zero) leaves the target as it was.
void golfSet(SheetValues& r, int v, double x) {
    if (std::isfinite(x)) r.Num1[v] = x;
}
double golfDown(double x) { return x == 0 ? 1.0 : 100.0 / x; }
double golfUp(double x) { return x == 0 ? 1.0 : x / 100.0; }
double golfR(double x) { return CALCLIB::RoundByMode(x, CALCLIB::ModeHalfUp, 0); }
double golfCaseRound(double x) {
    return core::fileSettings().Set01Options[13] == 1 ? CALCLIB::RoundByMode(x, CALCLIB::ModeHalfUp, 0)
                                                     : CALCLIB::RoundByMode(x, CALCLIB::ModeThreeFigures, 0);
}

// The golf transaction cases of a page, copied again from SO_T03.MDB: `first(k)` gives the first
// value number of case k; `copy` takes the found row.
template <class Copy>
void copyGolfCases(SheetValues& r, const std::string& number, int stride, bool crossCheck, Copy copy) {
    RecopyAdoptedCases(
        r, Sou_jirei::GetYearDataPath() + "/SO_T03.MDB", stride, [&](const std::string& line) { golfNote(number, line); },
        [&](int k, const AdoptedCaseRow& row, dao::Database& db) {
            const int t = 3 * k, n = stride * k;
            row.text(t + 2, "所在");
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
    const auto n = [&](int v) { return r.num1(v); };
    double sum = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const int d = 10 * k + 5;
        if (n(d) == 0) {
            for (int v = d; v <= d + 5; ++v) r.Num1[v] = 0.0;
            r.Num2[k] = 0.0;
            continue;   // its 推定価格 stays as stored
        }
        golfSet(r, 79 + k, n(d) * golfDown(n(d + 1)) * golfUp(n(d + 2)) * golfDown(n(d + 3)));
        const double e = n(79 + k);
        r.Num2[k] = n(d + 4) == 0 ? 1.0 : 0.0;
        golfSet(r, d + 5, golfCaseRound(e * golfDown(n(d + 4))));
        if (n(d + 5) != 0) {
            sum += n(d + 5);
            ++count;
        }
    }
    r.Num1[31] = count == 0 ? 0.0 : golfR(sum / count);
    double works = n(33) + n(34) + n(35);
    for (int v = 82; v <= 91; ++v) works += n(v);
    golfSet(r, 36, works);
    r.Num1[38] = n(32);
    r.Num1[39] = n(36);
    r.Num1[40] = n(37);
    golfSet(r, 41, golfR(n(38) + n(39) + n(40)));
    golfSet(r, 43, CALCLIB::RoundBySettings(n(41) - n(94), 15, 2));
    double priced = 0;
    int prices = 0;
    for (int v : {43, 60, 78})
        if (n(v) != 0) {
            priced += n(v);
            ++prices;
        }
    golfSet(r, 93, prices == 0 ? 0.0 : CALCLIB::RoundBySettings(golfR(priced / prices), 15, 2));
    golfSet(r, 92, golfR(n(93) * area));
    // Saved whatever step above could not be worked out: the recomputation is never lost.
    golfSave("SO_32", number, r, "原価法");
}

// --- page 3, sales comparison --------------------------------------------------------------------------

void checkGolfSalesPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 11, 11, 38, 5, -1, -1, -1, -1);
    if (!LoadCheckedPage("SO_34", number, r, "の取引事例比較法データが存在しません。")) return;
    copyGolfCases(r, number, 11, true, [&](int k, dao::Recordset& rs, const auto& num) {
        const int h = 11 * k + 5;
        num(h, "土地取引価格");
        num(h + 1, "土地事情補正");
        num(h + 2, "土地時点修正");
        num(h + 3, "土地建付減価");
        r.Num2[2 * k] = KELMAR::NullToZero(rs["土地建付ハイホン"].value()).toDouble() == 1 ? 1.0 : 0.0;
        num(h + 4, "土地標準化補正");
    });
    const auto n = [&](int v) { return r.num1(v); };
    double sum = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const int h = 11 * k + 5;
        if (n(h) == 0) {
            for (int v = h; v <= h + 6; ++v) r.Num1[v] = 0.0;
            r.Num2[2 * k] = 0.0;
            r.Num2[2 * k + 1] = 0.0;
            continue;
        }
        r.Num2[2 * k] = n(h + 3) == 0 ? 1.0 : 0.0;
        golfSet(r, 36 + k, n(h) * golfDown(n(h + 1)) * golfUp(n(h + 2)) * golfDown(n(h + 3)) * golfDown(n(h + 4)));
        r.Num2[2 * k + 1] = n(h + 5) == 0 ? 1.0 : 0.0;
        golfSet(r, h + 6, golfCaseRound(n(36 + k) * golfDown(n(h + 5))));
        if (n(h + 6) != 0) {
            sum += n(h + 6);
            ++count;
        }
    }
    r.Num1[34] = count == 0 ? 0.0 : golfR(sum / count);
    golfSave("SO_34", number, r, "取引事例比較法");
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
        } else if (!SOU_SOUZO::LoadStandardLandHeader(number).header.found) {
            golfNote(number, "が標準地登録の中に存在しません。確認をしてください！");
        } else {
            r.Num2[0] = sheets::ReadPageNumber("SO_02", number, 1);
        }
    }
    const auto n = [&](int v) { return r.num1(v); };
    const double area = r.num2(0);
    golfSet(r, 4, golfR(n(1) + n(2) - n(3)));
    golfSet(r, 6, golfR(n(4) - n(5)));
    golfSet(r, 7, area == 0 ? 0.0 : golfR(n(6) / area));
    double total = 0, unit = 0;
    if (n(6) != 0 && area != 0 && n(8) != 0) {
        total = CALCLIB::RoundBySettings(n(6) / (n(8) / 100), 18, 2);
        unit = std::isfinite(total) ? CALCLIB::RoundBySettings(total / area, 16, 2) : 0.0;
    }
    r.Num1[10] = std::isfinite(total) ? total : 0.0;
    r.Num1[9] = std::isfinite(unit) && std::isfinite(total) ? unit : 0.0;
    golfSave("SO_35", number, r, "収益還元法");
}

// --- page 7, appraised-value decision --------------------------------------------------------------------

void checkGolfDecisionPage(const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, 14, 14, 16, -1, -1, -1, -1, -1);
    if (!LoadCheckedPage("SO_38", number, r, "の対象標準地の鑑定評価額の決定データが存在しません。")) return;
    const auto option = [](int slot) { return core::fileSettings().Set01Options.at(static_cast<std::size_t>(slot)); };
    sheets::AppraisedValueInput in;
    for (int k = 1; k <= 6; ++k) in.lines[k - 1] = {r.text(8 + k), r.num1(k == 6 ? 9 : k)};
    in.breakdownRule = "積小";   // the categories always combine by the product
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
    golfSave("SO_38", number, r, "対象標準地の鑑定評価額の決定");
}

}  // namespace

void CheckPage_SO_32(forms::Form*, const std::string& number) { checkGolfCostPage(number); }
void CheckPage_SO_34(forms::Form*, const std::string& number) { checkGolfSalesPage(number); }
void CheckPage_SO_35(forms::Form*, const std::string& number) { checkGolfIncomePage(number); }
void CheckPage_SO_38(forms::Form*, const std::string& number) { checkGolfDecisionPage(number); }

}  // namespace SO_KEISAN
