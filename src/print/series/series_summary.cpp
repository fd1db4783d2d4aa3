// The summary and income/cost page readers of the report series: the income price and its breakdown,
// the cost price with its development case, the reconciliation and the appraised value, each series'
// differences read from its SummarySeries.
#include "print/series/series_summary.h"

#include <algorithm>

#include <initializer_list>
#include <utility>

#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "print/SO_Bun_Prev.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_report_screen.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"

namespace print {

void SeriesReportScreen::PutIncomePage(const SummarySeries& series, const std::string& templateName,
                                       const store::LoadedPage* lp) {
    using namespace reportText;
    const double method = lp ? PageMethod(lp->values.head) : 0;
    // Another method than the first, or a reason why the approach cannot be applied, prints no
    // breakdown here: its boxes and its price do not apply. With no method chosen and no reason (or no
    // page) nobody worked them out: each is named.
    const bool reasonPrinted = lp && (series.reasonMethod == 0 || method == series.reasonMethod) &&
                               !reportText::blank(lp->values.memo({1, double(series.reasonMemo)}));
    if (templateName == series.detailPage && method != 1 && (method != 0 || reasonPrinted)) {
        for (const PageFigure* f = series.breakdown; f->item; ++f) leaveBlank({f->item});
        leaveBlank({"未収入率", "未収入円", "還元利回り", "収益価格総額", "収益価格"});
    }
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](int v) { return pv.number({1, double(v)}); };
    auto figure = [&](int v) { return figureOf(pv, series.incomeWindow, 1, v); };
    if (series.incomeDefaultFont && !ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const double price = num(series.incomePrice);
    if (templateName == series.summaryPage) {
        put("収益価格", price < 0 || method == series.slashMethod ? std::string("／") : priceText(figure(series.incomePrice), ExcelFlag));
        noteFigure("収益価格", figure(series.incomePrice).entered);
        return;
    }
    if (templateName != series.detailPage) return;
    if (method == 1) {
        if (series.unpaidRate && num(series.unpaidRate) == 0) leaveBlank({"未収入率"});  // no rate: the box stays as the form has it
        for (const PageFigure* f = series.breakdown; f->item; ++f) putFigure(f->item, figure(f->value), "#,###");
        if (series.unpaidRate) {
            if (const double rate = num(series.unpaidRate); rate != 0) {
                if (core::fileSettings().Set01Options[73] == 1) put("未収入率", "  " + FN(rate * 100, "##.00") + "%");
                else put("未収入率", FN(rate, "##.0000"));
            }
            putFigure("未収入円", figure(series.unpaidAmount), "#,###");
        }
        // An income price of 0 or less leaves the rate and both prices empty.
        if (price <= 0) {
            // A rate the user typed prints all the same (a 0 among them).
            put("還元利回り", figure(series.capRate).entered ? std::string(ExcelFlag ? "0" : "0.0") : std::string());
            noteFigure("還元利回り", figure(series.capRate).entered);
            put("収益価格総額", "");
            put("収益価格", "");
        } else {
            const double rate = num(series.capRate);
            if (series.capRateFractionInAnyBook) put("還元利回り", ExcelFlag ? decimalText(rate / 100) : FN(rate, "#0.0"));
            else if (excelKind2()) put("還元利回り", FN(rate / 100, "#0.000"));
            else put("還元利回り", FN(rate, "#0.0"));
            put("収益価格総額", FN(num(series.incomeTotal), "#,###"));
            put("収益価格", FN(price, "#,###"));
        }
    }
    if (series.reasonMethod == 0 || method == series.reasonMethod) put("収益価格理由", pv.memo({1, double(series.reasonMemo)}));
}

void SeriesReportScreen::PutCostPage(const SummarySeries& series, const std::string& templateName,
                                     const store::LoadedPage* lp) {
    using namespace reportText;
    // A cost approach not applied, or a reason why it could not be, prints no breakdown: its boxes and
    // its price do not apply. A price nobody worked out (or no page) leaves each box named.
    const auto leaveTheBreakdown = [&] {
        leaveBlank({"造成事例番号*", "造成所在", "取得価格*", "素地-*", "造成工事費*", "付帯費用*", "有効率", "有効価格", "地域格差",
                    "地域要因-*", "再調達原価", "熟成度修正", "積算価格"});
    };
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return figureOf(pv, series.costWindow, 1, v); };
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    if (templateName == series.summaryPage) {
        put("積算価格", num(19) < 0 || PageMethod(lp->values.head) == 3 ? std::string("／") : priceText(figure(19), ExcelFlag));
        noteFigure("積算価格", figure(19).entered);
        return;
    }
    if (templateName != series.detailPage) return;
    put("原価法理由", pv.memo({1, 2}));
    if (PageMethod(lp->values.head) == 3 || (num(19) == 0 && !blank(pv.memo({1, 2})))) leaveTheBreakdown();
    static const std::pair<const char*, std::pair<int, const char*>> kCosts[] = {
        {"取得価格", {2, "#,###"}},          {"取得価格-事情補正", {3, "0.0"}},       {"取得価格-時点修正", {4, "0.0"}},
        {"取得価格-補修正後", {5, "#,###"}}, {"造成工事費", {6, "#,###"}},            {"造成工事費-標準化補正", {7, "0.0"}},
        {"造成工事費-時点修正", {8, "0.0"}}, {"造成工事費-補修正後", {9, "#,###"}},  {"付帯費用", {10, "#,###"}},
        {"付帯費用-事情補正", {11, "0.0"}},  {"付帯費用-時点修正", {12, "0.0"}},      {"付帯費用-補修正後", {13, "#,###"}}};
    if (num(19) == 0) {
        // No price: the breakdown is not printed, but for what the user typed into it (0 among it).
        for (const auto& [item, source] : kCosts)
            if (figure(source.first).entered) putFigure(item, figure(source.first), source.second);
            else noteFigure(item, false);
        for (const auto& [item, v] : {std::pair{"有効率", 27}, std::pair{"有効価格", 28}, std::pair{"地域格差", 16},
                                      std::pair{"再調達原価", 17}, std::pair{"熟成度修正", 18}, std::pair{"積算価格", 19}})
            if (figure(v).entered) putFigure(item, figure(v), v == 27 || v == 16 || v == 18 ? "0.0" : "#,###");
            else noteFigure(item, false);
        return;
    }
    const std::string option = Option4Value();
    std::string label;
    double caseNo = 0;
    if (option == "0") {
        label = str(1);
        caseNo = num(1);
    } else if (option == "1") {
        label = str(3);
        caseNo = num(20);
    }
    if (ExcelFlag && caseNo != 0) label += " - " + FN(caseNo, "####");
    put("造成事例番号1", label);
    put("造成事例番号2", FN(caseNo, "####"));
    put("造成所在", str(4));
    for (const auto& [item, source] : kCosts) putFigure(item, figure(source.first), source.second);
    // A rate in percent goes to the workbook as a fraction.
    if (ExcelFlag) put("有効率", decimalText(num(27) / 100));
    else putFigure("有効率", figure(27), "##0.0");
    putFigure("有効価格", figure(28), "#,###");
    putFigure("地域格差", figure(16), "0.0");
    putFigure("再調達原価", figure(17), "#,###");
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    putFigure("熟成度修正", figure(18), "0.0");
    putFigure("積算価格", figure(19), "#,##0");
    series.developmentCase(*this, str(1), num(1));
    static const char* const kRegional[] = {"地域要因-街路", "地域要因-交通", "地域要因-環境", "地域要因-行政", "地域要因-その他"};
    for (int k = 0; k < 5; ++k) put(kRegional[k], signedText(num(21 + k), "0.0"));
}

void SeriesReportScreen::putDevelopmentCase(const std::string& circumstances,
                                            const std::function<double(double, double)>& value,
                                            const std::function<bool(std::string (&)[5])>& readContents) {
    using reportText::signedText;
    put("素地-事情の内容", circumstances);
    put("素地-月率変動率", signedText(value(5, 2), "0.00"));
    put("造成工事費-月率変動率", signedText(value(5, 7), "0.00"));
    put("付帯費用-月率変動率", signedText(value(5, 12), "0.00"));
    static const char* const kContents[] = {"造成工事費-標準内容1", "造成工事費-標準内容2", "造成工事費-標準内容3",
                                            "付帯費用-標準内容1", "付帯費用-標準内容2"};
    if (std::string contents[5]; readContents(contents))
        for (int k = 0; k < 5; ++k) put(kContents[k], contents[k]);
    static const std::pair<const char*, double> kRates[] = {{"造成工事費-標準率1", 0}, {"造成工事費-標準率2", 1},
                                                            {"造成工事費-標準率3", 2}, {"付帯費用-標準率1", 4},
                                                            {"付帯費用-標準率2", 5}};
    for (const auto& [item, n] : kRates) put(item, signedText(value(4, n), "0.0"));
}

void SeriesReportScreen::PutReconciliation(const SummarySeries& series, const store::PageValues& pv,
                                           const LandPrices& prices) {
    if (!ExcelFlag) {
        if (series.standardLargeFont) MduPrint_V7::SetPageFont(page_, 400, 400);
        else MduPrint_V7::SetDefaultPageFont(page_);
    }
    putFigure("標準価格", {prices.standard, reportText::figureOf(pv, series.standardWindow, 1, 1).entered}, "#,###");
    if (series.fontAfterStandard && !ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    for (const auto& [item, memo] : {std::pair{"標準価格の決定の理由", 1}, std::pair{"市場の特性", 2}})
        put(item, SO_Bun_Prev::SO_06_Bun_Conv(pv.memo({1, double(memo)}), prices.comparative, prices.income, prices.cost,
                                              prices.standard));
}

void SeriesReportScreen::PutAppraisedValue(const SummarySeries& series, const store::PageValues& pv,
                                           const LandPrices& prices) {
    using reportText::F;
    auto num = [&](double v) { return pv.number({1, v}); };
    if (series.appraisalDefaultFont && !ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    // The breakdown rows are on this page, already read.
    put("個性率文章", SO_Bun_Prev::Kosei_Bun_Conv(pv.memo({1, 7}), series.appraisalPage, pv));
    // The factors and the signed rate as the check worked them: a land with no individual difference
    // prints 0.0 in each.
    static const char* const kFactors[] = {"個性街路", "個性交通", "個性環境", "個性画地", "個性行政", "個性その他", "個性率"};
    for (int k = 0; k < 7; ++k) put(kFactors[k], reportText::signedText(num(10 + k), "0.0"));
    for (const auto& [item, v] : {std::pair{"鑑定評価額", 7}, std::pair{"鑑定単価", 8}}) {
        const reportText::Figure f = reportText::figureOf(pv, series.appraisalPage, 1, v);
        put(item, reportText::priceText(f, ExcelFlag));
        noteFigure(item, f.entered);
    }
    const double ratio = series.zeroRatioAsHundred && num(6) == 0 ? 100 : num(6);
    put("鑑定評価額決定の理由", SO_Bun_Prev::SO_08_Bun_Conv(pv.memo({1, 6}), prices.comparative, prices.income, prices.cost,
                                                            prices.standard, prices.area, ratio, num(7), num(8)));
}

void SeriesReportScreen::putSurveyLand(const std::string& number, const std::string& address,
                                       const std::string& residence, double area, const std::string& user) {
    if (SSCheck6.checked()) return leaveBlank({"標準地番号", "所在地番", "住居表示", "地積", "利用者"});  // left out by the screen
    if (!ExcelFlag) object("標準地番号").Alignment(core::fileSettings().Set01Options[56] == 1 ? 0 : 2);
    put("標準地番号", number);
    put("所在地番", address);
    if (!reportText::blank(residence)) put("住居表示", SOU_SOUZO::ResidenceInBrackets(residence, "（ ", " ）"));
    put("地積", reportText::FN(area, SSCheck3.checked() ? "#,##0.00" : "#,###.##"));
    put("利用者", user);
}

void SeriesReportScreen::putDistance(const char* item, double unit, const reportText::Figure& value) {
    if (unit == 0 || unit == 1)
        putFigure(item, {SOU_SOUZO::DistanceInMetres(value.value, unit == 0 ? "ｍ" : "㎞"), value.entered}, "#,###.#");
    else if (unit == 2) put(item, "近接");
    else if (unit == 3) put(item, "接面");
}

}  // namespace print
