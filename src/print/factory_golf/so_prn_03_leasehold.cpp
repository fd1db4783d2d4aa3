// The leasehold pages F-4-2 … F-4-5: the leasehold sales comparison (GET_SO_26) and land residual
// (GET_SO_27), the rent difference (GET_SO_28), the methods not applied (GET_SO_29), the leasehold's
// standard price (GET_SO_30) and appraised value (GET_SO_31), the contract (GET_SO_24) and the
// surveyed leasehold price (GET_SO_25).
#include <cstdio>

#include "core/base/general.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "print/SO_Bun_Prev.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_case_blocks.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/store_helpers.h"

namespace {

using print::reportText::decimalText;
using print::reportText::FN;
using print::reportText::leaseholdRatioText;

// At most three lines a box; lines of spaces stay.
const print::CaseBlockSeries kFactoryLeaseholdBoxes{
    .roadKind = 66, .roadWidth = 67, .moreRoads = {{87, 55, 88}, {90, 56, 91}}, .moreRoadCount = 2,
    .widthOther = print::OtherMatch::Trimmed, .roadThreeLines = true, .roadKeepsSpaces = false, .roadNarrowsTrimmed = false,
    .direction = 72, .railLine = 71, .busStop = 76, .busDirection = 77, .busDistance = 47, .busPattern = "#,##0", .busUnit = -1,
    .railLineOther = print::OtherMatch::Trimmed, .railLineKeepsSpaces = true, .distanceKeepsSpaces = true,
    .narrowsWithoutDirection = true,
    .thirdRatio = 48, .districts = {{78, 79, 49, 80, 50}, {81, 82, 51, 83, 52}}, .classMarkAlways = false,
    .suffixPrintedTrimmed = false, .heightText = [](double h) { return PRINT_V7::AppendUnit(h, "m"); },
    .areaStartsText = false, .headKeepsSpaces = true, .fireJoins = true, .legalThreeLines = true,
};

}  // namespace

// Fills the sales comparison on F-4-2 from three case slots stored one after another. Slot i holds
// numbers 11*i-10 to 11*i and texts 3*i-2 to 3*i, so slot 2 uses numbers 12 to 22 and texts 4 to
// 6. With no page for the land, or with another template, nothing is written.
void SO_PRN_03::GET_SO_26(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_26", number);
    if (!lp || templateName != "Qv_F-4-2") return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    // num gives the bare value; figure also carries the entered flag, which the test for typed
    // input and the noteFigure calls below need.
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_26", 1, v); };
    // The case master is read when it is there; a print never creates it.
    print::CaseCardReader cards("SO_T02.MDB", "SO_T02_1");
    // Both readers use the same master file but different tables, and both are asked for the same
    // name and number, so card and price describe one case.
    print::CaseCardReader prices("SO_T02.MDB", "SO_T02_2");
    const auto& settings = core::fileSettings().Set01Options;
    // In Excel output a factor of 0 is written as "100.0"; on the printed page the formatter deals
    // with the zero.
    auto factor = [&](double v) {
        if (ExcelFlag && v == 0) return std::string("100.0");
        return PRINT_V7::FormatNumberBlankDot(v, "/.0");
    };
    const bool byDay = landSet01(60) == 1, eraLetter = landSet01(38) == 1;
    for (int i = 1; i <= 3; ++i) {
        // A slot without a trial price prints nothing, but for what the user typed into it.
        bool typed = false;
        // Looks at figures 11*i-7 to 11*i, which for slot 1 are 4 to 11. Numbers 1 to 3, the case
        // number and two parts of the date, do not make an otherwise empty slot print.
        for (int k = 7; k >= 0; --k) typed = typed || figure(11 * i - k).entered;
        if (num(11 * i) == 0 && !typed) continue;
        const std::string n = std::to_string(i);
        const std::string name = str(3 * i - 2);
        const double caseNo = num(11 * i - 10);
        const print::CaseCard card = cards.read(name, caseNo);
        const print::CaseCard price = prices.read(name, caseNo);
        auto tn = [&](int c) { return card.number(c); };
        auto ts = [&](int c) { return card.text(c); };

        putCaseNumber(n, name, caseNo, card.field("事例名"), card.field("事例番号"));
        // A case gone from its master has no card left: neither what its card gave nor what the page
        // copied from it prints (never a 0 for an area it held), and the check names it.
        const bool gone = !card.found;
        // If the master cannot be opened, gone is true but deleted is false, so the values stored
        // on the page itself are not treated as those of a deleted case.
        const bool deleted = gone && cards.isOpen();  // the master is there and holds it not
        putFromCard(deleted, "所在" + n, str(3 * i - 1));
        putTransactionDate(n, byDay, eraLetter, ts(8), tn(2), tn(3), tn(4), str(3 * i), num(11 * i - 9),
                           num(11 * i - 8), deleted);
        if (!gone) {
            put("類型" + n, PRINT_V7::PreferSecond(ts(64), ts(65)));
            put("取引地積" + n, caseArea(tn(10)));
            put("形状" + n, ts(53));
            putCaseBoxes(kFactoryLeaseholdBoxes, card, n);
        }

        // With neither setting at 1, the amount prints when price number 14 is filled and differs
        // from number 12: 5000 against 4800 gives "5,000", 5000 against 5000 gives a blank. The
        // blank is declared only for a case that was found, so a lost case does not pass as one
        // that needs no amount.
        if (settings[68] != 1 && settings[86] != 1) {
            if (price.number(14) != 0 && price.number(14) != price.number(12))
                put("取引金額" + n, FN(price.number(14), "#,###"));
            else if (!gone) leaveBlank({"取引金額" + n});  // printed only where it differs from the land's price
        } else {
            // Number 11 is multiplied by 1000 before printing: 250 becomes "250,000".
            put("取引金額" + n, FN(price.number(11) * 1000, "#,###"));
        }
        putFromCard(deleted, "更地金額" + n, print::reportText::figureText(figure(11 * i - 7), "#,###"));
        // putFromCard receives finished text, which no longer shows whether the user typed the
        // figure, so the flag is passed on separately.
        noteFigure("更地金額" + n, figure(11 * i - 7).entered);
        putFromCard(deleted, "取引事情" + n, factor(num(11 * i - 6)));
        putFromCard(deleted, "取引時点" + n, factor(num(11 * i - 5)));
        putFromCard(deleted, "個別条件" + n, factor(num(11 * i - 4)));
        putFromCard(deleted, "標準化補正-借地条件" + n, factor(num(11 * i - 3)));
        // This factor and the next use put and not putFromCard, so they print even when the case
        // has been deleted from its master.
        put("地域条件" + n, factor(num(11 * i - 2)));
        put("地域要因-借地条件" + n, factor(num(11 * i - 1)));
        putFromCard(deleted, "取引推定" + n, print::reportText::figureText(figure(11 * i), "#,###"));
        noteFigure("取引推定" + n, figure(11 * i).entered);
    }
    // These stand outside the loop and print even if all three slots are empty. Number 35 is also
    // what GET_SO_30 and GET_SO_31 read as the comparative price.
    putFigure("比準価格", pv, "SO_26", 35, "#,###");
    put("比準価格決定", pv.memo({1, 10}));
}

// Fills the land residual part of F-4-2 according to the method chosen on the page. Method 1
// prints the figures and the adopted case, any other chosen method declares the block blank, and 0
// leaves the items unfilled and undeclared.
void SO_PRN_03::GET_SO_27(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_27", number);
    if (!lp || templateName != "Qv_F-4-2") return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    const double method = print::PageMethod(pv.head);
    // Another method than the land residual's first prints no residual block: its boxes do not apply.
    // None chosen, nobody worked them out: each is named.
    if (method != 1 && method != 0)
        leaveBlank({"総収益", "総費用", "純収益", "建物に帰属する純収益", "借地権に帰属する純収益", "未収入率", "未収入円", "還元利回り",
                    "土地残-*", "N_*"});
    // The pairs tie a template item to its value number, and the numbers do not follow the printed
    // order. Number 11, the price per unit, is read again by GET_SO_30 and GET_SO_31 as the
    // residual price.
    if (method == 1) {
        for (const auto& [item, v] : {std::pair{"総収益", 12}, std::pair{"総費用", 13}, std::pair{"純収益", 14},
                                      std::pair{"建物に帰属する純収益", 15}, std::pair{"借地権に帰属する純収益", 16},
                                      std::pair{"未収入円", 18}, std::pair{"土地残-収益価格総額", 22},
                                      std::pair{"土地残-収益価格単価", 11}})
            putFigure(item, pv, "SO_27", v, "#,###");
        putFigure("未収入率", pv, "SO_27", 17, "##.0000");
        // One Excel book takes the rate as a fraction and the other outputs take it as a
        // percentage: 5.5 is written as "0.055" there and as "5.5" elsewhere. A rate of 0 goes
        // through putFigure in either case.
        if (excelKind2() && num(21) != 0) put("還元利回り", FN(num(21) / 100, "#0.000"));
        else putFigure("還元利回り", pv, "SO_27", 21, "#0.0");
        // The case's name and number come from text 1 and number 1 of this page; LOAD_Qv_S01 then
        // fills the case's own items on the same template.
        LOAD_Qv_S01(templateName, pv.text({1, 1}), num(1));
    }
    if (!ExcelFlag && method == 3) visible("Line土地残-収益価格", true);
}

// Fills the rent difference on F-4-3. The amounts share one pattern and go through the table; the
// two rates, numbers 2 and 10, are handled apart because their scale depends on the output. Number
// 11 is later read as the rent-based price by GET_SO_30 and GET_SO_31.
void SO_PRN_03::GET_SO_28(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_28", number);
    if (!lp || templateName != "Qv_F-4-3") return;
    auto num = [&](double v) { return lp->values.number({1, v}); };
    for (const auto& [item, v] : {std::pair{"基礎価格", 1}, std::pair{"純賃料", 3}, std::pair{"査定公租公課", 4},
                                  std::pair{"実質賃料計", 5}, std::pair{"標準的支払賃料", 6}, std::pair{"賃料差額", 7},
                                  std::pair{"借地人に帰属する純収益", 8}, std::pair{"調整額", 9}, std::pair{"賃料差額-収益価格単価", 11}})
        putFigure(item, lp->values, "SO_28", v, "#,###");
    // Excel receives a fraction and the printed page a percentage: a stored 6 goes out as 0.06 or
    // as "6.0". The same holds for 還元利回り below.
    if (ExcelFlag) put("期待利回り", decimalText(num(2) / 100));
    else putFigure("期待利回り", lp->values, "SO_28", 2, "##0.0");
    if (ExcelFlag) put("還元利回り", decimalText(num(10) / 100));
    else putFigure("還元利回り", lp->values, "SO_28", 10, "#0.0");
}

void SO_PRN_03::GET_SO_29(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_29", number);
    if (!lp || templateName != "Qv_F-4-3") return;
    put("評価できなかった理由", lp->values.memo({1, 2}));
    // The order matters: SO_29_Bun_Conv works on the stored memo first, and Kosei_Bun_Conv then
    // receives its result.
    put("その他手法", SO_Bun_Prev::Kosei_Bun_Conv(SO_Bun_Prev::SO_29_Bun_Conv(number, lp->values.memo({1, 1})), "SO_29", number));
}

// Prints the leasehold's standard price and ratio, then the text explaining them. That text draws
// on four other pages of the same land, so changing a value number on SO_26, SO_27, SO_28 or SO_20
// must be followed here too.
void SO_PRN_03::GET_SO_30(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_30", number);
    if (!lp || templateName != "Qv_F-4-3") return;
    const store::PageValues& pv = lp->values;
    putFigure("標準価格", pv, "SO_30", 1, "#,###");
    put("標準価格-借地権割合", leaseholdRatioText(pv, "SO_30", 2));
    // The ratio is put as ready-made text, so its entered flag has to be reported on its own,
    // which putFigure is not asked to do here.
    noteFigure("標準価格-借地権割合", print::reportText::figureOf(pv, "SO_30", 1, 2).entered);
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const double comparative = landNumber("SO_26", number, 35);
    const double residual = landNumber("SO_27", number, 11);
    const double rent = landNumber("SO_28", number, 11);
    const double landStandard = landNumber("SO_20", number, 1);
    put("標準価格査定", SO_Bun_Prev::SO_15_Bun_Conv(pv.memo({1, 1}), comparative, residual, rent, landStandard,
                                                   pv.number({1, 1}), pv.number({1, 2})));
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
}

// Works like GET_SO_30 but for the appraised value: its text also takes the standard price from
// SO_30, number 8 of SO_22, the land's area from SO_02, a rate and a total.
void SO_PRN_03::GET_SO_31(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_31", number);
    if (!lp || templateName != "Qv_F-4-3") return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    putFigure("鑑定評価額", pv, "SO_31", 1, "#,###");
    put("鑑定評価額-借地権割合", leaseholdRatioText(pv, "SO_31", 2));
    noteFigure("鑑定評価額-借地権割合", print::reportText::figureOf(pv, "SO_31", 1, 2).entered);
    const double comparative = landNumber("SO_26", number, 35);
    const double residual = landNumber("SO_27", number, 11);
    const double rent = landNumber("SO_28", number, 11);
    const double standard = landNumber("SO_30", number, 1);
    const double appraised = landNumber("SO_22", number, 8);
    // A rate of 0 counts as not filled in and becomes 100, so the text receives the full
    // percentage and not zero.
    const double rate = num(9) == 0 ? 100 : num(9);
    const double area = landNumber("SO_02", number, 1);
    // The total is unit price times area, rounded as the settings ask: 50,000 for 1,200 square
    // metres gives 60,000,000 before rounding. An area of 0 gives a total of 0 without calling the
    // rounding.
    const double total = area == 0 ? 0 : CALCLIB::RoundBySettings(num(1) * area, 11, 1);
    // The arguments after the memo are all numbers, so two of them swapped would still compile and
    // would put the wrong amounts into the sentence.
    const std::string text = SO_Bun_Prev::SO_31_Bun_Conv(pv.memo({1, 1}), comparative, residual, rent, standard, appraised,
                                                         rate, num(1), num(2), area, total);
    put("鑑定評価額決定文章", SO_Bun_Prev::Kosei_Bun_Conv(text, "SO_31", number));
}

// Fills the contract page F-4-4. Options are stored as numbers of group 2, where 1 means chosen,
// and become words through pick; texts and amounts come from group 1.
void SO_PRN_03::GET_SO_24(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_24", number);
    if (!lp || templateName != "Qv_F-4-4") return;
    const store::PageValues& pv = lp->values;
    auto chosen = [&](double v) { return pv.number({2, v}) == 1; };
    // The last chosen option of a group wins.
    auto pick = [&](std::initializer_list<std::pair<double, const char*>> group) {
        // Starting empty means that a group with nothing chosen prints empty text. If both 4 and 6
        // are chosen, the result is "その他", because the later entry overwrites the earlier one.
        std::string out;
        for (const auto& [v, word] : group)
            if (chosen(v)) out = word;
        return out;
    };
    put("契約形態", pick({{0, "地上権"}, {1, "賃借権"}}));
    put("使用建物", pick({{2, "堅固"}, {3, "非堅固"}}));
    put("階数", pv.text({1, 1}));
    put("負担区分", pick({{4, "売主負担"}, {5, "買主負担"}, {6, "その他"}, {7, "地上権で名義書換料の負担なし"}}));
    putFigure("年額", pv, "SO_24", 1, "#,###");
    // This must follow putFigure, since it replaces what was just put. An amount of 0 becomes "不明"
    // only if option 10 is chosen, and an amount other than 0 is kept even then.
    if (pv.number({1, 1}) == 0 && chosen(10)) put("年額", "不明");
    put("契約形式", pick({{8, "書面"}, {9, "口頭"}}));
    if (!ExcelFlag) {
        // Both marks are hidden first and then shown as chosen, so the result does not depend on
        // how the template or an earlier land left them. Both can show at once.
        visible("登記有無1", false);
        visible("登記有無2", false);
        if (pv.number({3, 0}) == 1) visible("登記有無1", true);
        if (pv.number({3, 1}) == 1) visible("登記有無2", true);
    }
}

// Fills the surveyed leasehold price on F-4-5: price, ratio and the text giving the grounds.
void SO_PRN_03::GET_SO_25(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_25", number);
    if (!lp || templateName != "Qv_F-4-5") return;
    const store::PageValues& pv = lp->values;
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    putFigure("借地権価格", pv, "SO_25", 1, "#,###");
    put("借地権割合", leaseholdRatioText(pv, "SO_25", 2));
    noteFigure("借地権割合", print::reportText::figureOf(pv, "SO_25", 1, 2).entered);
    // The prices quoted in the text are looked up by land number, while the price and ratio at the
    // end of the call come from this page, the same values as printed above.
    const auto prices = LookupLeaseholdTextPrices(number);
    put("査定根拠", SO_Bun_Prev::SO_10_Bun_Conv(pv.memo({1, 1}), prices.standardPrice, prices.perSquareMetre, prices.total,
                                               pv.number({1, 1}), pv.number({1, 2})));
}
