// The leasehold pages of the general report and their large-factory twins: the investigated price
// (SO_10 / SO_25), the rent-difference income price (SO_13 / SO_28), the leasehold ratio of the
// adjustment page (SO_15 / SO_30) and the leasehold decision (SO_16 / SO_31). Each is recomputed
// from its stored inputs and the other pages' current results with the pages' own arithmetic.
#include <cmath>
#include "core/base/paths.h"

#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/leasehold_arithmetic.h"
#include "sheets/sheet_values.h"
#include "store/page_databases.h"

namespace SO_KEISAN {

namespace {

double leaseOption(int slot) { return core::fileSettings().Set01Options.at(static_cast<std::size_t>(slot)); }

void leaseNote(const std::string& number, const std::string& message) {
    AddCheckMessage(CheckMessages(), number, message);
}

// The page database, created empty when missing, and the land's record; false (with the page's
// message) when the land has no row.
bool leaseLoad(const char* page, const std::string& number, SheetValues& r, const char* missing) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(page, path);
    if (LoadSheetValues(path, number, r)) return true;
    leaseNote(number, NoPageData(page, missing));
    return false;
}

void leaseSave(const char* page, const std::string& number, const SheetValues& r, const char* what) {
    if (!SaveSheetValues(SOU_SOUZO::PageDatabasePath(page), number, r))
        leaseNote(number, std::string("の") + what + "データを保存できませんでした。");
}

double leaseFinite(double x) { return std::isfinite(x) ? x : 0.0; }

// A ratio the page's box cannot hold stands at 0, as on the page: the list says so.
void leaseRatioBeyondNote(const std::string& number, const char* what) {
    leaseNote(number, std::string("の") + what + "の借地権割合が999.9％を超えるため算出できず、0 としました。確認して下さい！");
}

// --- investigated leasehold price ------------------------------------------------------------------

struct SurveyTwin {
    const char* page;
    const char* standardPage;   // 標準価格 (1, 1)
    const char* decisionPage;   // １㎡価格 (1, 8), 鑑定評価額 (1, 7)
};
constexpr SurveyTwin kSurveyGeneral{"SO_10", "SO_06", "SO_08"};
constexpr SurveyTwin kSurveyFactory{"SO_25", "SO_20", "SO_22"};

void checkSurveyPage(const SurveyTwin& twin, const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, -1, 1, 2, -1, -1, -1, -1, -1);
    if (!leaseLoad(twin.page, number, r, "の対象標準地の鑑定評価によらなかった査定根拠データが存在しません。")) return;
    sheets::SurveyLeaseholdInput in;
    in.standardPrice = CheckPageNumber(twin.standardPage, number, 1);
    in.unitValue = CheckPageNumber(twin.decisionPage, number, 8);
    in.appraisedValue = CheckPageNumber(twin.decisionPage, number, 7);
    in.baseIsUnitValue = core::fileSettings().Set01Texts[1] == "１㎡価格";
    in.ratio = r.num1(2);
    in.typedPrice = r.num1(1);
    const sheets::SurveyLeaseholdResult out = sheets::ComputeSurveyLeasehold(
        in, sheets::SurveyPriceRuleOf(leaseOption), [](double v) { return CALCLIB::RoundBySettings(v, 8, 1); });
    if (out.priceLocked) r.Num1[1] = out.price;   // by hand the entered price stays
    leaseSave(twin.page, number, r, "対象標準地の鑑定評価によらなかった査定根拠");
}

// --- rent-difference income price ----------------------------------------------------------------

void checkRentDifferencePage(bool factory, const std::string& number) {
    const char* page = factory ? "SO_28" : "SO_13";
    SheetValues r;
    RedimSheetValueArrays(r, 0, 0, factory ? 11 : 13, 0, -1, -1, -1, -1);
    if (!leaseLoad(page, number, r, "の賃料差額により求める収益価格データが存在しません。")) return;
    sheets::RentDifferenceInput in;
    in.basePrice = r.num1(1);
    in.yield = r.num1(2);
    in.charges = r.num1(4);
    in.actualRent = r.num1(6);
    in.capitalised = r.num1(9);
    // The large-factory page has no r and g: its 還元利回り is typed (value 10).
    in.rateTyped = factory;
    if (factory) in.rate = r.num1(10);
    else {
        in.r = r.num1(10);
        in.g = r.num1(11);
    }
    const sheets::RentDifferenceResult out = sheets::ComputeRentDifference(in, [factory](double v) {
        return factory ? CALCLIB::RoundBySettings(v, 10, 1) : CALCLIB::RoundBySettings(v, 4, 0);
    });
    r.Num1[3] = out.netRent;
    r.Num1[5] = out.total;
    r.Num1[7] = out.difference;
    if (!factory) {
        r.Num1[12] = out.rate;
        r.Num1[13] = out.price;
    } else {
        r.Num1[11] = out.price;
    }
    leaseSave(page, number, r, "賃料差額により求める収益価格");
}

// --- leasehold ratio of the adjustment page ---------------------------------------------------------

void checkRatioPage(bool factory, const std::string& number) {
    const char* page = factory ? "SO_30" : "SO_15";
    SheetValues r;
    RedimSheetValueArrays(r, factory ? 1 : 2, factory ? 1 : 2, 2, -1, -1, -1, -1, -1);
    if (!leaseLoad(page, number, r, "の試算価格の調整と標準価格の査定データが存在しません。")) return;
    const sheets::LeaseholdRatioRule rule = sheets::LeaseholdRatioRuleOf(leaseOption);
    if (!rule.byHand) {
        const double base = CheckPageNumber(factory ? "SO_20" : "SO_06", number, 1);
        r.Num1[2] = sheets::LeaseholdRatio(r.num1(1), base, rule, r.num1(2));
        if (sheets::LeaseholdRatioBeyondBox(r.num1(1), base, rule)) leaseRatioBeyondNote(number, "試算価格の調整と標準価格の査定");
    }
    leaseSave(page, number, r, "試算価格の調整と標準価格の査定");
}

// --- leasehold decision ----------------------------------------------------------------------------

struct DecisionLayout {
    const char* page;
    const char* standardPage;   // standard price after assessment (1, 1)
    const char* decisionPage;   // fee-simple price per ㎡ (1, 8)
    int nameFirst;              // factor row names 文字(1, nameFirst … nameFirst + 5)
    int rates[6];
    int rate, unit, ratio;
    std::int16_t bandKind, bandColumn;
    masters::LotProduct::AfterZero lot;   // as the page combines its 画地 lines
};
constexpr DecisionLayout kLeaseDecisionGeneral{"SO_16", "SO_15", "SO_08", 9, {1, 2, 3, 4, 5, 9}, 6, 7, 8, 0, 0,
                                               masters::LotProduct::AfterZero::Stays};
constexpr DecisionLayout kLeaseDecisionFactory{"SO_31", "SO_30", "SO_22", 8, {3, 4, 5, 6, 7, 8}, 9, 1, 2, 6, 1,
                                               masters::LotProduct::AfterZero::Restarts};

// The unit rule of the check. General: the one the page shows (neither page has 千四捨), 価格帯 before
// 手入力 before 千切捨 before 上３桁. Large factory: 上３桁 before 千切捨 before 価格帯, its 手入力 not
// looked at; none of them keeps the stored value.
std::string leaseDecisionUnitRule(bool factory) {
    if (!factory)
        return sheets::AppraisedValueCaptionsOf([](int slot) { return slot == 87 ? 0.0 : leaseOption(slot); }).unitRule;
    if (leaseOption(24) == 1) return sheets::kRoundThreeFigures;
    if (leaseOption(25) == 1) return sheets::kRoundCutThousands;
    if (leaseOption(66) == 1) return sheets::kRoundPriceBand;
    return sheets::kRoundByHand;
}

void checkLeaseDecisionPage(const DecisionLayout& l, bool factory, const std::string& number) {
    SheetValues r;
    RedimSheetValueArrays(r, factory ? 13 : 14, factory ? 13 : 14, 16, -1, -1, -1, -1, -1);
    if (!leaseLoad(l.page, number, r, "の鑑定評価額及び借地権割合の決定データが存在しません。")) return;
    // A ratio typed by hand leaves the large-factory page as it stands: the record goes back unchanged.
    if (factory && sheets::LeaseholdRatioRuleOf(leaseOption).byHand) {
        leaseSave(l.page, number, r, "鑑定評価額及び借地権割合の決定");
        return;
    }
    // The groups always combine by the product.
    sheets::LeaseholdAppraisalInput in;
    for (int i = 0; i < 6; ++i) in.value.lines[i] = {r.text(l.nameFirst + i), r.num1(l.rates[i])};
    in.value.unitRule = leaseDecisionUnitRule(factory);
    in.value.lotAfterZero = l.lot;
    in.value.standardPrice = CheckPageNumber(l.standardPage, number, 1);
    in.value.typedUnit = r.num1(l.unit);
    in.landUnitValue = CheckPageNumber(l.decisionPage, number, 8);
    in.ratioRule = sheets::LeaseholdRatioRuleOf(leaseOption);
    in.typedRatio = r.num1(l.ratio);
    const sheets::LeaseholdAppraisalResult out = sheets::ComputeLeaseholdAppraisal(in, [&](double v, int item) {
        return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(item + l.bandKind), l.bandColumn);
    });
    for (int g = 0; g < 6; ++g) r.Num1[10 + g] = out.value.groupTotals[g];
    r.Num1[l.rate] = out.value.rate;
    r.Num1[16] = out.value.rateMinus100;
    r.Num1[l.unit] = out.value.unit;
    r.Num1[l.ratio] = out.ratio;
    if (out.ratioBeyondBox) leaseRatioBeyondNote(number, "鑑定評価額及び借地権割合の決定");
    leaseSave(l.page, number, r, "鑑定評価額及び借地権割合の決定");
}

}  // namespace

void CheckPage_SO_10(forms::Form*, const std::string& number) { checkSurveyPage(kSurveyGeneral, number); }
void CheckPage_SO_25(forms::Form*, const std::string& number) { checkSurveyPage(kSurveyFactory, number); }
void CheckPage_SO_13(forms::Form*, const std::string& number) { checkRentDifferencePage(false, number); }
void CheckPage_SO_28(forms::Form*, const std::string& number) { checkRentDifferencePage(true, number); }
void CheckPage_SO_15(forms::Form*, const std::string& number) { checkRatioPage(false, number); }
void CheckPage_SO_30(forms::Form*, const std::string& number) { checkRatioPage(true, number); }
void CheckPage_SO_16(forms::Form*, const std::string& number) {
    checkLeaseDecisionPage(kLeaseDecisionGeneral, false, number);
}
void CheckPage_SO_31(forms::Form*, const std::string& number) {
    checkLeaseDecisionPage(kLeaseDecisionFactory, true, number);
}

}  // namespace SO_KEISAN
