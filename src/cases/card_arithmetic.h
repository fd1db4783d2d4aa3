// The arithmetic of the transaction case cards (module SO_KEISAN) as pure functions over a card's
// values: the correction chains that turn a case's price per ㎡ into its estimated price, the price
// level, the factor-grid totals and the unit prices. The card screens read their boxes into these
// values and write the results back (card_recalc.h); importers, the case exchange and the restores
// call the same functions on values they read from files.
//
//   SO_KEISAN::CardValues v;                       // the worked case of the land chain
//   v.adjustedUnitPrice = 100000;
//   v.circumstanceKind = "売急ぎ"; v.circumstanceSize = 10;
//   v.time = 102; v.grid = {{"街路", 0, "", "", 5}};
//   SO_KEISAN::RecalculateCard(v, nullptr, SO_KEISAN::CardRules::General());
//   // v.circumstance == 90, v.standardisation == 105, v.estimate == 107937
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SO_KEISAN {

// The condition groups of the correction rows, in the order of the totals. The cards count the first
// six; 自然 and 宅地化 only come with imported rows.
enum HoseiGroup : int { Street = 0, Access, Environment, Site, Administrative, OtherGroup, Natural, Residential };
inline constexpr int kCardGroupCount = 6;
inline constexpr int kAllGroupCount = 8;
// masters::kFactorGroups, then "自然" and "宅地化".
extern const char* const kGroupNames[kAllGroupCount];
// The group of a condition text (blanks around it ignored); -1 for any other text.
int GroupOf(const std::string& condition);

// The orientation item (画地, 方位) that callers may leave out.
inline constexpr std::int32_t kOrientationCode = 1144;

// HoseiRow: one correction row handed to the array routines.
struct HoseiRow {
    std::string condition;   // 条件
    std::int32_t code = 0;   // item code
    std::string item;        // 内容
    std::string otherText;   // text for the item "その他"
    double percent = 0;      // 率
};

// HoseiTotals: what SumHoseiByJouken hands back, in this order.
struct HoseiTotals {
    std::array<double, kAllGroupCount> groups{};  // 街路 .. 宅地化, one decimal
    double product = 0;                            // the 100-based factor, one decimal
};

// The six group totals of a card's grid and the factor they make.
struct GridTotals {
    std::array<double, kCardGroupCount> groups{};  // one decimal each
    double product = 0;                            // one decimal; 0 without a price
    // A group of -100 % or beyond made the factor 0 or less: at 0 the card counts it as no
    // correction, below 0 the case's price cannot be standardised (core::CorrectedPrice).
    bool zeroFactor = false;
};

// Group totals of rows (condition, percentage): additive groups sum, 画地 multiplies (1 + v/100), a
// product of 0 (a row of -100) counting as none, so that the next 画地 row starts it afresh; each
// rounded half up to one decimal. Rows of a zero percentage or another condition do not count.
std::array<double, kAllGroupCount> GroupTotals(const std::vector<HoseiRow>& rows);

// 100 × Π(1 + g/100) over the first `groupCount` groups that are not 0 (the six a card counts, or
// all eight of imported rows), rounded half up to one decimal.
double GroupProduct(const std::array<double, kAllGroupCount>& groups, int groupCount);

// The card's grid totals (SumHoseiGrid without the screen): the factor is 0 when the card has no
// price (its (4) 取引価格 is 0).
GridTotals SumGridRows(const std::vector<HoseiRow>& rows, double price);

// SO_KEISAN.SumHoseiByJouken: rows 1..count (rows[0] .. rows[count - 1]). With leaveOutOrientation an
// orientation row with a percentage is emptied in the array and not counted. The record receives the
// eight group totals; the product (also answered) multiplies all eight, 自然 and 宅地化 included,
// which a card's own grid never counts.
double SumHoseiByJouken(std::vector<HoseiRow>& rows, int count, bool leaveOutOrientation, HoseiTotals& totals);
// SO_KEISAN.SumHoseiTotal: the same product of eight groups; an orientation row is only skipped, the
// array is unchanged.
double SumHoseiTotal(const std::vector<HoseiRow>& rows, int count, bool leaveOutOrientation);

// The signed circumstance x of 事情補正: "買進み" +size, "売急ぎ" -size; any other kind hands over to
// the direction: "低い" (blanks around it ignored) -size, anything else +size.
double CircumstanceShift(const std::string& kind, const std::string& direction, double size);

// The unit price of an amount on an area with a rounding setting of "JireiOpt.ini" (0 none,
// 1 three figures half up, 2 three figures cut, 3 half up to yen, 4 cut to yen): nullopt for setting 0
// or an unknown one (the unit price stays as it is), 0 for an area of 0.
std::optional<double> UnitPrice(double amount, double area, int setting);
// The rounding mode of CALCLIB.RoundByMode for a setting 1-4 (3, 4, 1, 2); 0 otherwise.
std::int16_t UnitPriceMode(int setting);

// What differs between the three cards' recomputations.
struct CardRules {
    bool leasehold = true;          // the leasehold chain and its supplement (general, large factory)
    bool mirrorsBuildDate = true;   // construction date kept equal with the supplement
    bool kindSetsDirection = false; // golf course: "買進み"/"売急ぎ" write "高い"/"低い"
    static CardRules General() { return {}; }
    static CardRules LargeFactory() { return {}; }
    static CardRules GolfCourse() { return {false, false, true}; }
};

// A card's values as the recomputation reads and writes them. Names follow the card's captions.
struct CardValues {
    double area = 0;               // 規模 (㎡)
    double siteArea = 0;           // 規模 of the site conditions (out: copy of area)
    double landPrice = 0;          // 取引価格等 土地 (円)
    double buildingPrice = 0;      // 建物 (円)
    double otherPrice = 0;         // その他 (円)
    double total = 0;              // 総額 (out)
    double landUnitPrice = 0;      // 土地 円／㎡
    double adjustedUnitPrice = 0;  // ★ 更地価格等補正 (0 takes the land unit price)
    std::string circumstanceKind;       // 事情補正: 買進み, 売急ぎ or free text
    std::string circumstanceDirection;  // 高い / 低い
    double circumstanceSize = 0;        // ％程度
    std::string buildEra;          // 建築時期
    double buildYear = 0, buildMonth = 0;

    // The land chain (4) × 100/(5) × (6)/100 × 100/(7) × 100/(8) = (Ａ).
    double chainPrice = 0;         // (4) out
    double circumstance = 0;       // (5) out: 100 + x
    double time = 0;               // (6): 0 becomes 100
    double deduction = 0;          // (7) 建付減価: 0 counts as none
    bool deductionDash = false;    // "( － )表示にする" (out: ticked when (7) is 0)
    std::vector<HoseiRow> grid;    // the factor grid
    std::array<double, kCardGroupCount> groups{};  // out
    double standardisation = 0;    // (8) out: 0 becomes 100
    double estimate = 0;           // 推定価格 (Ａ) out

    // The leasehold chain.
    double leasePrice = 0;         // (2) out: the supplement's 借地権価格 円/㎡
    double leaseCircumstance = 0;  // (3) out
    double leaseTime = 0;          // (4): 0 becomes 100
    double leaseIndividual = 0;    // (5) a 個別条件: 0 becomes 100
    double leaseConditions = 0;    // (5) b 借地条件 out: 100 + the supplement's sum
    double leaseEstimate = 0;      // 推定価格 out

    // Price levels: route price × factor × time rate → (Ｂ); (Ａ)/(Ｂ).
    struct PriceLevel {
        double routePrice = 0;     // 相続税路線価
        double factor = 0;         // 補正率
        double timeRate = 0;       // 時点修正率 (percent; 0 counts as 100)
        double level = 0;          // (Ｂ) out
        double ratio = 0;          // (Ａ)／(Ｂ) out
    };
    PriceLevel landLevel, leaseLevel;
};

// The leasehold supplement's values (SO_T01_2, SO_T02_2).
struct SupplementValues {
    double area = 0;               // 地積 (out: the card's area)
    double totalThousands = 0;     // 取引価格 総額 (千円) out
    double totalUnit = 0;          // 取引価格 円/㎡ out
    double leaseThousands = 0;     // 借地権価格 (千円)
    double leaseUnit = 0;          // 借地権価格 円/㎡ (out when computable)
    double landThousands = 0;      // 更地価格 (千円)
    double landUnit = 0;           // 更地価格 円/㎡ (out when computable)
    std::string buildEra;
    double buildYear = 0, buildMonth = 0;
    std::string circumstanceKind;  // out: the card's kind
    double circumstanceSize = 0;   // out: the card's size
    std::array<double, 21> conditions{};  // 借地条件の標準化補正 補正率
    double conditionSum = 0;       // 合計標準化補正率 out
};

// SO_KEISAN.CalcT01Card .. CalcT03Card on values: the whole recomputation, complete and idempotent.
// Without a supplement the leasehold price is 0. A rate formed at exactly 0 (a circumstance or lease
// conditions of -100 %, a standardisation product of 0) shows 0 - the standardisation 100 - and counts
// as no correction, as an empty box does; a rate below 0 would turn the price negative and leaves the
// estimated price 0 (core::CorrectedPrice).
void RecalculateCard(CardValues& card, SupplementValues* supplement, const CardRules& rules);

}  // namespace SO_KEISAN
