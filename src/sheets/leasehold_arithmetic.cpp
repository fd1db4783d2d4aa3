/*
 * Works out leasehold ratios, prices and averages from figures passed in, keeping no state between
 * calls. Option slots are read through a callback and turned into a rule or a caption; the rule
 * then picks the rounding in the calculation. Results that are not finite are mostly turned into 0
 * before they are rounded or returned, and 0 also stands for "not worked out". The comparison
 * functions differ from the rest in that they write back into the slots they are given, while the
 * others return a fresh result.
 */
#include "sheets/leasehold_arithmetic.h"

#include <cmath>
#include <optional>

#include "core/common/calclib.h"
#include "core/common/correction.h"

namespace sheets {

// Slot 18 is not read, because one decimal is what remains when no flag is set. Slot 19 beats slot
// 27, so the two integer flags are never both true. byHand is independent of them and is tested
// first by the functions that take the rule.
LeaseholdRatioRule LeaseholdRatioRuleOf(const std::function<double(int)>& option) {
    LeaseholdRatioRule r;
    r.byHand = option(20) == 1;
    r.cutInteger = option(19) == 1;
    r.halfInteger = !r.cutInteger && option(27) == 1;
    return r;
}

std::string LeaseholdRatioCaption(const std::function<double(int)>& option) {
    std::string caption = "小１四";
    const struct {
        int slot;
        const char* text;
    } rules[] = {{18, "小１四"}, {19, "整数切"}, {20, "手入力"}, {27, "整数四"}};
    // The loop does not stop at the first hit, so the order of the table decides which caption
    // wins: with slots 18 and 20 both at 1 the answer is "手入力".
    for (const auto& r : rules)
        if (option(r.slot) == 1) caption = r.text;
    return caption;
}

namespace {

// The rule's ratio before it is held to the box; none when either figure is 0 or it is no number.
std::optional<double> ruledRatio(double price, double base, const LeaseholdRatioRule& rule) {
    // Tested before the division, so a missing base cannot give infinity. Returning no value, not
    // 0, lets the callers tell "nothing to work out" from a ratio that rounds to 0.
    if (price == 0 || base == 0) return std::nullopt;
    const double w = price / base * 100;
    if (!std::isfinite(w)) return std::nullopt;
    // The last argument is the place to round to: 0 is the integer, -1 one decimal. A price of
    // 123,456 over 200,000 gives 61.728, which becomes 61 when cut, 62 when rounded to an integer
    // and 61.7 otherwise.
    if (rule.cutInteger) return CALCLIB::RoundByMode(w, CALCLIB::ModeTruncate, 0);
    if (rule.halfInteger) return CALCLIB::RoundByMode(w, CALCLIB::ModeHalfUp, 0);
    return CALCLIB::RoundByMode(w, CALCLIB::ModeHalfUp, -1);
}

}  // namespace

double LeaseholdRatio(double price, double base, const LeaseholdRatioRule& rule, double typed) {
    // A typed ratio goes back as it is, without the range test below.
    if (rule.byHand) return typed;
    const std::optional<double> r = ruledRatio(price, base, rule);
    // A ratio the box (and the printed column, ##0.0) cannot hold is not kept cut: it is not worked out.
    return r && LeaseholdRatioFits(*r) ? *r : 0;
}

// Tells the two zeros of LeaseholdRatio apart: true for a figure out of range, false for a missing
// price or base. Both functions must go on using ruledRatio, or the note and the ratio could
// disagree.
bool LeaseholdRatioBeyondBox(double price, double base, const LeaseholdRatioRule& rule) {
    if (rule.byHand) return false;
    const std::optional<double> r = ruledRatio(price, base, rule);
    return r && !LeaseholdRatioFits(*r);
}

const char* LeaseholdRatioBeyondNote() { return "※借地権割合が999.9％を超えるため算出できません。"; }

// The callers apply this after rounding. With one decimal, 999.94 becomes 999.9 and fits, while
// 999.96 becomes 1000 and does not; cut to an integer, 999.96 is 999 and fits.
bool LeaseholdRatioFits(double ratio) { return std::fabs(ratio) <= 999.9; }

LeaseholdAppraisalResult ComputeLeaseholdAppraisal(const LeaseholdAppraisalInput& in,
                                                   const std::function<double(double, int)>& roundKind) {
    // Works on a copy, since the input is const and totalRule has to be cleared before the call
    // below.
    AppraisedValueInput value = in.value;
    value.totalRule = "";   // the total always follows the file's rule for totals (item kind 5)
    LeaseholdAppraisalResult r;
    r.value = ComputeAppraisedValue(value, roundKind);
    // Both ratios read r.value, so they must come after ComputeAppraisedValue. A total of
    // 30,000,000 against land of 70,000,000 is 42.857..., stored as 42.86; if either is 0 the
    // field keeps its default 0.
    if (r.value.total != 0 && in.landTotalValue != 0) {
        const double share = 100 * r.value.total / in.landTotalValue;
        r.totalsRatio = std::isfinite(share) ? CALCLIB::RoundByMode(share, CALCLIB::ModeHalfUp, -2) : 0;
    }
    r.ratio = LeaseholdRatio(r.value.unit, in.landUnitValue, in.ratioRule, in.typedRatio);
    r.ratioBeyondBox = LeaseholdRatioBeyondBox(r.value.unit, in.landUnitValue, in.ratioRule);
    return r;
}

// The tests run in order and the first slot at 1 decides, so 82 and 85 together give ThreeFigures.
// Slot 84 needs no test, as ByHand is what is left.
SurveyPriceRule SurveyPriceRuleOf(const std::function<double(int)>& option) {
    if (option(82) == 1) return SurveyPriceRule::ThreeFigures;
    if (option(83) == 1) return SurveyPriceRule::CutThousands;
    if (option(85) == 1) return SurveyPriceRule::PriceBand;
    if (option(88) == 1) return SurveyPriceRule::HalfThousands;
    return SurveyPriceRule::ByHand;
}

std::string SurveyPriceCaption(const std::function<double(int)>& option) {
    std::string caption = "上３桁";
    const struct {
        int slot;
        const char* text;
    } rules[] = {{82, "上３桁"}, {83, "千切捨"}, {84, "手入力"}, {85, "価格帯"}, {88, "千四捨"}};
    for (const auto& r : rules)
        if (option(r.slot) == 1) caption = r.text;
    return caption;
}

bool SurveyPriceByHand(const std::function<double(int)>& option) { return option(84) == 1; }

SurveyLeaseholdResult ComputeSurveyLeasehold(const SurveyLeaseholdInput& in, SurveyPriceRule rule,
                                             const std::function<double(double)>& roundKind) {
    SurveyLeaseholdResult r;
    // The unrounded base for both the price and the candidate. For example, a standard price of
    // 123,000 at 61.5 % gives 75,645, from which ThreeFigures makes 75,600, CutThousands 75,000
    // and HalfThousands 76,000.
    double e = (in.baseIsUnitValue ? in.unitValue : in.standardPrice) * in.ratio / 100;
    if (!std::isfinite(e)) e = 0;
    r.priceLocked = rule != SurveyPriceRule::ByHand;
    switch (rule) {
    case SurveyPriceRule::ThreeFigures: r.price = CALCLIB::RoundByMode(e, CALCLIB::ModeThreeFigures, 0); break;
    case SurveyPriceRule::CutThousands: r.price = CALCLIB::RoundByMode(e, CALCLIB::ModeTruncate, 3); break;
    // An empty callback would throw when called, so without one the price stays unrounded.
    case SurveyPriceRule::PriceBand: r.price = roundKind ? roundKind(e) : e; break;
    case SurveyPriceRule::HalfThousands: r.price = CALCLIB::RoundByMode(e, CALCLIB::ModeHalfUp, 3); break;
    case SurveyPriceRule::ByHand: r.price = in.typedPrice; break;
    }
    // Catches what the check on e cannot: a typed price or a callback result that is not finite.
    if (!std::isfinite(r.price)) r.price = 0;
    // The share follows the price worked out here, not the one the box held before.
    if (r.price != 0 && in.appraisedValue != 0) {
        const double share = 100 * r.price / in.appraisedValue;
        r.share = std::isfinite(share) ? CALCLIB::RoundByMode(share, CALCLIB::ModeHalfUp, -2) : 0;
    }
    // Worked out under every rule from e, so a typed price does not influence it.
    r.candidate = CALCLIB::RoundByMode(e, CALCLIB::ModeThreeFigures, 0);
    return r;
}

// Each step starts from the rounded figure of the step before, so the shown lines add up. A base
// of 100,000 at 5 % gives 5,000 net, 6,200 with charges of 1,200, and a difference of 4,200 after
// an actual rent of 2,000.
RentDifferenceResult ComputeRentDifference(const RentDifferenceInput& in, const std::function<double(double)>& roundKind) {
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    RentDifferenceResult r;
    r.netRent = in.yield == 0 ? 0 : CALCLIB::RoundByMode(finite(in.basePrice * (in.yield / 100)), CALCLIB::ModeHalfUp, 0);
    r.total = CALCLIB::RoundByMode(finite(r.netRent + in.charges), CALCLIB::ModeHalfUp, 0);
    r.difference = CALCLIB::RoundByMode(finite(r.total - in.actualRent), CALCLIB::ModeHalfUp, 0);
    // A typed rate is taken unrounded; a rate worked out from r and g is held to one decimal
    // before it is used as divisor.
    r.rate = in.rateTyped ? finite(in.rate) : CALCLIB::RoundByMode(finite(in.r - in.g), CALCLIB::ModeHalfUp, -1);
    // Leaves the price at 0 and avoids dividing by a zero rate. The amount capitalised is an input
    // of its own and is not taken from the difference above. At 5 %, 4,200 gives 84,000.
    if (in.capitalised == 0 || r.rate == 0) return r;
    const double price = finite(in.capitalised / (r.rate / 100));
    r.price = finite(roundKind ? roundKind(price) : price);
    return r;
}

namespace {
// The slot's price through its factors but the regional ones given: a box of 0 is no correction, a
// factor below 0 (a correction beyond -100 %) leaves the slot without a price, as on page 1.
core::CorrectedPrice leaseholdChain(double price, const LeaseholdSlotFactors& f) {
    // The regional factor is left out so that LeaseholdSlotImpliedRegional can solve for it;
    // regionalLease is added by both callers.
    core::CorrectedPrice chain(price);
    chain.divideByBox(f.circumstances).multiplyByBox(f.time).divideByBox(f.individual).divideByBox(f.lease);
    return chain;
}
}  // namespace

double LeaseholdSlotTrialPrice(double price, const LeaseholdSlotFactors& f, bool roundToYen) {
    core::CorrectedPrice chain = leaseholdChain(price, f);
    chain.divideByBox(f.regional).divideByBox(f.regionalLease);
    // Must come before the rounding, so that a slot without a price answers 0 and stays out of the
    // averages.
    if (!chain.defined()) return 0;
    const double v = chain.value();
    // With 200,000, time 98, individual 105, regional 110 and the rest 100, the value is about
    // 169,696.97: 169,697 to the yen, 170,000 to three figures.
    return roundToYen ? CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 0) : CALCLIB::RoundByMode(v, CALCLIB::ModeThreeFigures, 0);
}

double RecomputeLeaseholdComparison(std::array<LeaseholdComparisonSlot, 3>& caseSlots, bool roundToYen,
                                    LeaseholdCheckBoxes boxes) {
    double sum = 0;
    int count = 0;
    for (LeaseholdComparisonSlot& s : caseSlots) {
        // Remembers whether the factor was given before it is overwritten with 100 below;
        // afterwards the two cases look alike. A slot without a price counts as set, so its box is
        // cleared.
        bool regionalWasSet = true;
        if (s.price == 0) {
            s.factors = LeaseholdSlotFactors{};
            s.trial = 0;
        } else {
            // A 0 in a地域条件 reads as neutral and is shown as 100.
            regionalWasSet = s.factors.regional != 0;
            // Changes what is shown, not the price, since a box of 0 is already no correction in
            // the chain.
            if (!regionalWasSet) s.factors.regional = 100;
            s.trial = LeaseholdSlotTrialPrice(s.price, s.factors, roundToYen);
            // Only slots with a price are counted: trials of 170,000, 0 and 165,000 average
            // 167,500, not a third of the sum.
            if (s.trial != 0) {
                sum += s.trial;
                ++count;
            }
        }
        if (boxes == LeaseholdCheckBoxes::LargeFactory) {
            // A box that is not cleared keeps its earlier value; this function does not tick it.
            if (regionalWasSet) s.regionalBox = 0;
        } else {
            if (s.factors.regional != 0) s.regionalBox = 0;
        }
        // Both series, and the pre-print check of each: the b借地条件 box shows that factor is 0.
        s.leaseBox = s.price != 0 && s.factors.regionalLease == 0 ? 1 : 0;
    }
    return count == 0 ? 0.0 : CALCLIB::RoundByMode(sum / count, CALCLIB::ModeHalfUp, 0);
}

// Unlike RecomputeLeaseholdComparison, this leaves the factors untouched and sets both boxes from
// them. As 0 and 100 are equally neutral in the chain, the two functions give the same average for
// the same slots.
double CheckLeaseholdComparison(std::array<LeaseholdComparisonSlot, 3>& caseSlots, bool roundToYen) {
    double sum = 0;
    int count = 0;
    for (LeaseholdComparisonSlot& s : caseSlots) {
        if (s.price == 0) {
            // Its factors stay as the page holds them (100 where it shows them), so a check between
            // two visits of the page writes nothing over them; only the trial price is cleared.
            s.trial = 0;
            s.regionalBox = s.leaseBox = 0;
            continue;
        }
        s.regionalBox = s.factors.regional == 0 ? 1 : 0;
        s.leaseBox = s.factors.regionalLease == 0 ? 1 : 0;
        s.trial = LeaseholdSlotTrialPrice(s.price, s.factors, roundToYen);
        if (s.trial != 0) {
            sum += s.trial;
            ++count;
        }
    }
    return count == 0 ? 0.0 : CALCLIB::RoundByMode(sum / count, CALCLIB::ModeHalfUp, 0);
}

// Turns the trial formula round: trial = x × 100 ÷ regional, so regional = x ÷ trial × 100. With x
// at 187,000 and a typed 170,000 the answer is 110. Being held to one decimal, it may not give
// back exactly the typed price.
double LeaseholdSlotImpliedRegional(double price, const LeaseholdSlotFactors& f, double typedTrial) {
    core::CorrectedPrice chain = leaseholdChain(price, f);
    chain.divideByBox(f.regionalLease);
    const double x = chain.value();
    if (x == 0 || typedTrial == 0 || !std::isfinite(x)) return 0;
    return CALCLIB::RoundByMode(x / typedTrial * 100, CALCLIB::ModeHalfUp, -1);
}

std::string BuildConditionsTemplate() {
    static const char* const lines[] = {
        "",
        "　標準地の属する地域（以下「当該地域」という。）における借地権の取引慣行等の調査から、",
        "以下のイ～ワの条件により、当該地域における土地の標準的使用を前提とした継続状態にある賃貸借",
        "契約等の借地権（借地借家法の施行前に設定された借地権）の調査報告。",
        "",
        "",
        "　イ　借地権の種別当該地域における標準的契約形態　（　　　　　　　　　　）による。",
        "",
        "　ロ　建物は当該地域の標準的な使用建物　（　　　　　　　　の　　　階建　）による。",
        "",
        "　ハ　転借地でないもの。",
        "",
        "　ニ　借地権の存続期間内において、建物の建替の必要のないもの。",
        "",
        "　ホ　借地契約の残存期間が近い将来において更新の必要性が生じていないもの。",
        "",
        "　ヘ　名義書換料の負担区分は当該地域の慣行（　　　　　　　　　　　　　　　　　　　　　　）",
        "　　に基づく。",
        "",
        "　ト　借地権価格の発生要因は当該地域の標準的な実態に基づくもの。",
        "",
        "　チ　当該地域の標準的借地権が賃借権の場合は、無断増改築禁止、無断譲渡転貸禁止等、一般的",
        "　　と認められる特約以外の特約のないもの。",
        "",
        "　リ　借地契約期間及び契約年限は、当該建物の区分に応じて堅固建物の所有を目的とする場合は",
        "　　30年、その他の建物の所有を目的とする場合は20年。",
        "",
        "　ヌ　賃料水準は当該地域の標準的使用の建物の所有を目的とする標準的な支払賃料等〔実際支払",
        "　　賃料のほかに預り金等の一時金の授受がある場合にはその運用益を実際支払賃料に加算して求",
        "　　めたもの。〕であり、",
        "　　　（年額　　　　　円／㎡）。",
        "",
        "　ル　契約の形式は当該地域の標準的な形式に基づくものであり、（　　　　　　）のもの。",
        "",
        "　ヲ　登記の有無",
        "",
        "　　(ｲ)　賃借権の場合は、賃借権の登記はないが、建物の登記はなされているもの。",
        "",
        "　　(ﾛ)　地上権の場合は、地上権の登記がなされていないもの。",
        "",
        "　ワ　賃料改定の実現性とその程度、契約締結の経緯、契約に当たって授受された一時金の額及び",
        "　　これに関する契約条件及び将来見込まれる一時金の額及びこれに関する契約条件については、",
        "　　当該地域の標準的な実態又は当該地域の慣行等に基づくもの。",
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // The separator goes before every line but the first, so the text has no trailing line
        // break. The loop takes its length from the array, so lines can be added without changing
        // a count.
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace sheets
