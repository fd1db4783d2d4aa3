// The one direct-method page reader of the report series: the adopted case on the building and
// gross-income page (building, rent breakdown, gross income, rental comparison), the expenses and
// land-income page (expenses, return on the building, land income) and the leasehold page, each
// series' differences read from its DirectMethodSeries.
#include "print/series/series_direct_method.h"

#include <vector>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/mdu_output.h"
#include "output/print_v7_text.h"
#include "print/series/report_text.h"
#include "print/series/series_report_screen.h"
#include "store/creator.h"

namespace print {

// Named: the files of a unity batch share one anonymous namespace.
namespace directMethod {

// Strips half-width spaces at both ends and keeps those inside; tabs and full-width spaces stay. A
// text of nothing but spaces gives an empty string.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Field names carry full-width digits ("算出区分１").
std::string wide(const char* base, int n) {
    // Just the last digit of n is used, so 12 would give "２". The callers pass 1 to 5, and n must
    // not be negative.
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return std::string(base) + kDigits[n % 10];
}

}  // namespace directMethod

// Answers null when the file is missing, the database does not open, the case is not found or
// reading it throws. The caller cannot tell these apart.
std::shared_ptr<const cases::FlatCase> ReadDirectMethodCase(const std::string& caseName, double caseNumber) {
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) return nullptr;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return nullptr;
    std::shared_ptr<const cases::FlatCase> c;
    // The exception is caught here so that the close below is still reached; the case then counts
    // as not found.
    try {
        if (auto found = cases::readFlatCase(db, cases::directMethodLayout(), {caseName, caseNumber}))
            c = std::make_shared<const cases::FlatCase>(std::move(*found));
    } catch (const std::exception&) {
        c.reset();
    }
    KELMAR::CloseDatabase(db);
    return c;
}

// Fills one page of the adopted case. The template name picks one of three sections, and a
// template the series does not name is left untouched. The income and expense sections each end in
// their own return, and what follows them is the leasehold page.
void SeriesReportScreen::PutDirectMethodCase(const DirectMethodSeries& series, const std::string& templateName,
                                             const std::string& caseName, double caseNumber) {
    using namespace reportText;
    using directMethod::wide;
    // Three entries choose percent display: 71 for the building tax, 73 for the correction rate,
    // 75 for the repayment rates.
    const auto& options = core::fileSettings().Set01Options;
    const bool taxPercent = options[71] == 1, alphaPercent = options[73] == 1, ratePercent = options[75] == 1;
    const bool incomePage = templateName == series.incomePage, expensePage = templateName == series.expensePage;
    if (!incomePage && !expensePage && templateName != series.leaseholdPage) return;
    // The labels are set before the case is read, so a page without a case still shows units that
    // match the options.
    if (expensePage && !ExcelFlag) {
        visible("Label_評価割合", taxPercent);
        visible("Label_公租公課％", !taxPercent);
        visible("Label_税率", taxPercent);
        visible("Label_/1000", !taxPercent);
        visible("Label_税率％", taxPercent);
        visible("Label_修正率％", alphaPercent);
        for (const char* label : {"Label_償還率％", "Label_躯体％", "Label_仕上％", "Label_設備％"}) visible(label, ratePercent);
    }
    const auto found = series.readCase(caseName, caseNumber);
    // Without a case the page keeps its labels and gets no figures.
    if (!found) return;
    const cases::FlatCase& c = *found;
    // A missing value reads as 0, so the tests against 0 below treat "not entered" and "zero"
    // alike.
    auto v = [&](double p, double n) { return c.value(p, n).value_or(0); };
    auto text = [&](const std::string& field) { return c.text(field, false); };
    const bool excel = ExcelFlag;
    const bool formal = excelKind2();
    // A figure that goes to a kind-2 workbook as the fraction of its printed text.
    auto fraction = [&](const char* item, const std::string& printed, bool zeroAsText, double x) {
        // The fraction is made from the printed text, not from x, so the workbook holds the
        // rounded figure: 5.34 printed as "5.3" goes out as 0.053. With zeroAsText a zero keeps
        // its printed form.
        if (formal && !(zeroAsText && x == 0)) put(item, readBack(printed) / 100);
        else put(item, printed);
    };

    if (incomePage) {
        put("T_用途", text("用途２"));
        put("N_建築面積", FN(v(1, 7), "#,##0.00"));
        std::string structure = text("構造２");
        // A workbook gets the floors inside the structure text as well as in the two items below:
        // 5 floors above ground and 1 below add "  5 F  1 B".
        if (excel) {
            if (v(1, 10) != 0) structure += "  " + FN(v(1, 10), "#") + " F";
            if (v(1, 11) != 0) structure += "  " + FN(v(1, 11), "#") + " B";
        }
        put("T_構造", structure);
        if (v(1, 10) != 0) put("T_階層地上", FN(v(1, 10), "#") + " F");
        if (v(1, 11) != 0) put("T_階層地下", FN(v(1, 11), "#") + " B");
        put("N_延床面積", FN(v(1, 13), "#,##0.00"));
        {
            std::vector<std::string> lines;
            auto add = [&](const std::string& s) {
                // Trimming is for the test alone; the line is kept with its spaces.
                if (!directMethod::trimmed(s).empty()) lines.push_back(s);
            };
            // 市街化区域 is left unsaid and just the use district is printed. Any other division goes
            // in front of it, and when both are empty the joining space is dropped by add as
            // blank.
            add(text("区域区分") == "市街化区域" ? text("用途地域") : text("区域区分") + " " + text("用途地域"));
            add(PRINT_V7::OtherOrValue(text("地域地区"), text("その他地域地区")));
            if (series.secondDistrict) add(PRINT_V7::OtherOrValue(text("地域地区２"), text("その他地域地区")));
            add(PRINT_V7::BlankIfNone(c.field("防火区分")));
            std::string zoning;
            for (std::size_t i = 0; i < lines.size(); ++i) zoning += (i ? "\r\n" : "") + lines[i];
            // Four is the most there can be, reached when the series has a second district and all
            // the texts are filled. The smaller type and line pitch are set for that case, before
            // the text is put.
            if (!excel && lines.size() == 4) {
                auto o = object("T_用途地域等");
                o.ZenFontHeight(230);
                o.LinePitch(230);
                o.DefaultPitch(false);
            }
            put("T_用途地域等", zoning);
        }
        put("N_基準建蔽率", FN(v(1, 14), "#"));
        put("N_指定容積率", FN(v(1, 15), "#"));
        put("N_基準容積率", FN(v(1, 16), "#"));
        // Printed pages get these three figures in any case. For a workbook, one group of series
        // writes them to kind 2 alone, the others to any kind but 1.
        if (!excel || (series.areaInKind2BookOnly ? formal : MduOutput::outputGlobals().ExcelOutputKind != 1)) {
            put("N_地積", FN(v(1, 17), "#,###.##"));
            put("N_間口", FN(v(1, 18), "0.0"));
            put("N_奥行", FN(v(1, 19), "0.0"));
        }
        put("T_前面道路", text("道路種類"));
        put("N_前面道路_距離", FN(v(1, 20), "0.0"));
        put("N_特定道路までの距離", FN(v(1, 21), "0.0"));
        put("T_想定建物の概要", text("最有効使用の判定"));
        put("T_有効率の理由", text("有効率の理由"));
        // The stored rate is a percentage: 83.5 prints as "83.5" and goes to a workbook as
        // "0.835".
        put("N_有効率", excel ? FN(v(1, 22) / 100, "0.000") : FN(v(1, 22), "0.0"));

        // Floor groups 1-5 and the totals row 8 (rows 6 and 7 never print).
        for (int k : {1, 2, 3, 4, 5, 8}) {
            const std::string n = std::to_string(k);
            // Each group has a block of 100 value numbers: group 2's floor area, j = 6, is value
            // 206, and the totals' is 806.
            auto g = [&](int j) { return v(3, 100 * k + j); };
            // The totals row has no use, floors, unit rent or months, so the items guarded by this
            // flag are skipped for it.
            const bool row = k <= 5;
            if (row && !excel) put("T_区分" + n, (g(1) == 1 ? "○ " : "") + text(wide("算出区分", k)));
            if (row) {
                put("N_下階" + n, FN(g(3), "#"));
                put("N_上階" + n, FN(g(4), "#"));
                put("T_内訳用途" + n, text(wide("収益用途", k)));
            }
            put("N_内訳床面積" + n, FN(g(6), "#,##0.00"));
            // The totals' rate follows the rule of the rows or one of its own, as the series sets
            // it. Rows go to either kind of workbook as a fraction.
            if (row || series.totalsRateAsRows) put("N_内訳有効率" + n, excel ? decimalText(g(7) / 100) : FN(g(7), "#,##0.0"));
            else put("N_内訳有効率" + n, FN(formal ? g(7) / 100 : g(7), "#,##0.0"));
            put("N_内訳有効面積" + n, FN(g(9), "#,##0.00"));
            if (row) put("N_内訳1㎡当たり月額支払賃料" + n, FN(g(10), "#,###"));
            put("N_内訳月額支払賃料" + n, FN(g(11), "#,###"));
            if (row) {
                put("N_保証金等月数" + n, FN(g(12), "0.0"));
                put("N_権利金等月数" + n, FN(g(13), "0.0"));
            }
            put("N_保証金等" + n, FN(g(14), "#,###"));
            put("N_権利金等" + n, FN(g(15), "#,###"));
        }

        auto v3 = [&](int n) { return v(3, n); };
        put("N_内訳_年額支払賃料", FN(v3(0), "#,###"));
        // The choice between F and FN decides whether a rent of 0 is shown or left empty.
        put("N_年額支払賃料", series.annualRentZeroShown ? F(v3(1), "#,##0") : FN(v3(1), "#,##0"));
        put("N_内訳_ａ共益費1", FN(v3(13), "#,###"));
        // The factor is printed next to an amount or a result, not by itself.
        if (v3(14) != 0 && (v3(13) != 0 || v3(15) != 0)) put("N_内訳_ａ共益費2", FN(v3(14), "0.00"));
        put("N_ａ共益費", F(v3(15), "#,##0"));
        put("T_共益費の算出根拠", text("共益費の算出根拠"));
        put("N_内訳_その他収入1", FN(v3(16), "#,###"));
        put("N_内訳_その他収入2", FN(v3(17), "#,###"));
        put("N_内訳_その他収入3", FN(v3(29), "#,###"));
        put("N_その他収入", F(v3(10), "#,##0"));
        const std::string loss = text("貸倒損失の算出根拠");
        // 40 bytes are 20 full-width characters; a longer reason gets smaller type, set before its
        // text is put.
        if (!excel && QvGlobal::SjisByteLength(loss) > 40) {
            auto o = object("T_貸倒れ損失");
            o.ZenFontWidth(270);
            o.ZenFontHeight(300);
        }
        put("T_貸倒れ損失", loss);
        put("N_貸倒れ損失", F(v3(18), "#,##0"));
        // The base amount appears when either the factor or the result is set, the factor just
        // when it is not 0 itself. The second pair below depends on its own factor, value 31.
        if (v3(20) != 0 || v3(21) != 0) put("N_内訳_損失相当額1", FN(v3(19), "#,###"));
        if (v3(20) != 0) put("N_内訳_損失相当額2", FN(v3(20), "0.0"));
        if (v3(31) != 0) {
            put("N_内訳_損失相当額3", FN(v3(30), "#,###"));
            put("N_内訳_損失相当額4", FN(v3(31), "0.0"));
        }
        put("N_損失相当額", F(v3(21), "#,##0"));
        put("N_以上計", F(v3(22), "#,##0"));
        // The steps of the calculation are put when it gave a result, while the result itself is
        // put even at 0. The key-money block below works the same way.
        if (v3(4) != 0) {
            put("N_内訳_保証金等の運用益1", FN(v3(2), "#,###"));
            put("N_内訳_保証金等の運用益2", FN(v3(3), "0.00"));
            put("N_内訳_保証金等の運用益3", FN(v3(23), "0.0"));
        }
        put("N_保証金等の運用益", F(v3(4), "#,##0"));
        if (v3(9) != 0) {
            put("N_償却年数", FN(v3(5), "#"));
            put("N_運用利回り", excel ? decimalText(v3(6) / 100) : FN(v3(6), "0.00"));
            put("N_内訳_権利金等の運用益1", FN(v3(7), "#,###"));
            put("N_内訳_権利金等の運用益2", FN(v3(8), "0.0000"));
            put("N_内訳_権利金等の運用益3", FN(v3(24), "0.0"));
        }
        put("N_権利金等の運用益", F(v3(9), "#,##0"));
        // Here the base amount is put without a test; the two factors still wait for a result.
        put("N_内訳_その他の収入に係る保証金等の運用益1", FN(v3(25), "#,###"));
        if (v3(28) != 0) {
            put("N_内訳_その他の収入に係る保証金等の運用益2", FN(v3(27), "0.00"));
            put("N_内訳_その他の収入に係る保証金等の運用益3", FN(v3(26), "0.0"));
        }
        put("N_その他の収入に係る保証金等の運用益", F(v3(28), "#,##0"));
        put("N_総収益", FN(v3(11), "#,##0"));
        put("N_総収益_単価", FN(v3(12), "#,##0"));

        // Rental comparison cases a..c, each only when its assessed rents are set.
        const std::string option = Option4Value();
        for (int i = 1; i <= 3; ++i) {
            // Each comparison case takes 14 value numbers, so case 2 starts at 14 and case 3 at
            // 28. The subject's own figures follow from 42.
            const int b = 14 * (i - 1);
            auto r = [&](int n) { return v(2, b + n); };
            // Rents of 0 in both assessed values leave the case's whole column unput, its label
            // included.
            if (r(12) == 0 && r(13) == 0) continue;
            const std::string n = std::to_string(i);
            std::string label;
            double caseNo = 0;
            // Option "1" shows the case number with value 3, "2" leaves the label empty and the
            // number 0, and any other value shows the control number with value 0.
            if (option == "1") {
                label = text(wide("事例番号", i));
                caseNo = r(3);
            } else if (option != "2") {
                label = text(wide("㎡管理番号", i));
                caseNo = r(0);
            }
            put("T_事例番号" + n, excel ? label + " - " + FN(caseNo, "#") : label);
            put("N_事例番号_" + n, FN(caseNo, "#"));
            put("N_事例の実際実質賃料" + n, FN(r(4), "#,###"));
            put("N_事例の実際支払賃料" + n, FN(r(5), "#,###"));
            put("N_事情補正" + n, F(r(6), "0.0"));
            put("N_時点修正" + n, F(r(7), "0.0"));
            put("N_標準化補正" + n, F(r(8), "0.0"));
            put("N_建物格差修正" + n, FN(r(9), "/.0"));
            // A set flag prints a slash in place of the regional factor; a missing field counts as
            // not set.
            const bool slash = KELMAR::NullToZero(c.field(wide("地域スラッシュ", i))).toDouble() != 0;
            put("N_地域要因" + n, slash ? std::string("／") : F(r(10), "0.0"));
            put("N_基準階格差修正" + n, F(r(11), "0.0"));
            put("N_査定実際" + n, FN(r(12), "#,###"));
            put("N_査定実質" + n, FN(r(13), "#,###"));
        }
        put("N_対象基準階の月額実質賃料", FN(v(2, 42), "#,###"));
        put("N_対象基準階の月額支払賃料", FN(v(2, 43), "#,###"));
        put("N_基準階_Ｆ", FN(v(2, 44), "#"));
        put("N_基準階_Ｂ", FN(v(2, 45), "#"));
        return;
    }

    auto v4 = [&](int n) { return v(4, n); };
    auto v5 = [&](int n) { return v(5, n); };
    auto v6 = [&](int n) { return v(6, n); };
    // The capitalisation rate of the land income, on both pages.
    auto capRate = [&](double x) { fraction("N_還元利回り", F(x, "0.0"), false, x); };
    // The expenses come from value page 5, the return on the building from page 4 and the land
    // income from page 6.
    if (expensePage) {
        put("N_修繕費", F(v5(2), "#,##0"));
        put("N_内訳_修繕費1", FN(v5(0), "#,###"));
        put("N_内訳_修繕費2", FN(v5(1), "0.0"));
        put("N_維持管理費", F(v5(5), "#,##0"));
        put("N_内訳_維持管理費1", FN(v5(3), "#,###"));
        put("N_内訳_維持管理費2", FN(v5(4), series.upkeepRatePattern));
        put("N_公租公課_土地", F(v5(6), "#,##0"));
        put("T_公租公課_土地", text("公租公課"));
        put("N_公租公課_建物", F(v5(10), "#,##0"));
        put("N_内訳_公租公課_建物1", FN(v5(7), "#,###"));
        // A workbook gets both tax factors converted whatever the percent option says, and a
        // factor of 0 is not put at all.
        if (excel) {
            if (v5(8) != 0) put("N_内訳_公租公課_建物2", FN(v5(8) / 100, "0.0"));
            if (v5(9) != 0) put("N_内訳_公租公課_建物3", FN(v5(9) / 10, "0.00#"));
        } else {
            // Once a case is found these two labels both show, replacing the either-or setting
            // made at the top for pages without a case.
            visible("Label_評価割合", true);
            visible("Label_公租公課％", true);
            put("N_内訳_公租公課_建物2", FN(v5(8), "0.0"));
            visible("Label_税率", taxPercent);
            visible("Label_/1000", !taxPercent);
            visible("Label_税率％", taxPercent);
            // The tax rate is stored per thousand: 14 prints as "14.00" beside /1000, or divided
            // by ten as "1.40" beside the percent sign.
            if (!taxPercent) put("N_内訳_公租公課_建物3", FN(v5(9), "0.00"));
            else if (v5(9) != 0) put("N_内訳_公租公課_建物3", FN(v5(9) / 10, "0.00#"));
        }
        put("N_損害保険料", F(v5(13), "#,##0"));
        put("N_内訳_損害保険料1", FN(v5(11), "#,###"));
        put("N_内訳_損害保険料2", FN(v5(12), "0.00"));
        put("N_取壊費用の積立金", F(v5(20), "#,##0"));
        put("N_内訳_取壊費用の積立金1", FN(v5(18), "#,###"));
        put("N_内訳_取壊費用の積立金2", FN(v5(19), "0.00"));
        put("N_その他費用", F(v5(21), "#,##0"));
        put("T_その他費用", text("その他費用"));
        put("N_内訳_総費用", F(v5(22), "#,##0"));
        put("N_総費用_単価", FN(v5(23), "#,###"));
        // In a kind-2 workbook a rate of 0 keeps its printed form and is not turned into a numeric
        // 0.
        fraction("N_総費用_経費率", FN(v5(24), "0.0"), true, v5(24));

        // A rate in percent goes to the workbook as a fraction once, in either workbook kind (the
        // general series' design-fee rate twice in a kind-2 workbook).
        auto percent = [&](const char* item, double x, const char* pattern) {
            // The fraction is taken from the stored figure, so no rounding by the pattern enters:
            // 5.25 goes to a workbook as 0.0525. The fraction helper above divides the rounded
            // text.
            put(item, excel ? decimalText(x / 100) : F(x, pattern));
        };
        percent("N_基本利率", v4(0), "0.0");
        percent("N_躯体割合", v4(1), "0");
        percent("N_仕上割合", v4(19), "0");
        fraction("N_設備割合", F(v4(2), "0"), series.equipmentZeroAsText, v4(2));
        put("N_未収入期間", F(v4(3), "0.0"));
        percent("N_賃料の変動率", v4(4), "0.0");
        put("N_躯体の経済的耐用年数", F(v4(5), "0"));
        put("N_仕上の経済的耐用年数", F(v4(20), "0"));
        put("N_設備の経済的耐用年数", F(v4(6), "0"));
        // The rate is stored as a factor: 0.9512 prints as "0.9512", or as "95.1200" under the
        // percent option. A kind-2 workbook keeps the factor even then.
        if (!alphaPercent) put("N_未収入期間を考慮した修正率", F(v4(7), "0.0000"));
        else if (formal) put("N_未収入期間を考慮した修正率", FN(v4(7), "0.0000"));
        else put("N_未収入期間を考慮した修正率", FN(v4(7) * 100, "0.0000"));
        visible("Label_修正率％", alphaPercent);
        put("N_建物等の初期投資額", FN(v4(11), "#,###"));
        put("N_内訳_建物等の初期投資額1", FN(v4(8), "#,###"));
        put("N_内訳_建物等の初期投資額2", FN(v4(9), "#,##0.00"));
        if (excel && formal && series.designFeeTwiceInKind2Book) put("N_内訳_設計管理料率", decimalText(v4(10) / 10000));
    else percent("N_内訳_設計管理料率", v4(10), "0.00");
        auto rate = [&](const char* item, double x, const char* label) {
            visible(label, ratePercent);
            if (!ratePercent) {
                put(item, F(x, "0.0000"));
                return;
            }
            // Rounding comes first, so a kind-2 workbook agrees with the print: 0.071234 becomes
            // "7.12" and is read back as 0.0712.
            const std::string t = F(x * 100, "0.00");
            put(item, formal ? decimalText(readBack(t) / 100) : t);
        };
        // A printed 40 goes to a kind-2 workbook as 0.4, and a zero is converted too.
        auto part = [&](const char* item, double x) { fraction(item, F(x, "#,##0"), false, x); };
        rate("N_元利逓増償還率", v4(16), "Label_償還率％");
        rate("N_内訳_元利逓増償還率1", v4(12), "Label_躯体％");
        // In these series a frame part of 0 is left empty in the workbook as well, because
        // zeroAsText keeps FN's text.
        if (series.framePartZeroEmpty) fraction("N_内訳_元利逓増償還率_躯体部分", FN(v4(13), "#,##0"), true, v4(13));
        else part("N_内訳_元利逓増償還率_躯体部分", v4(13));
        rate("N_内訳_元利逓増償還率2", v4(21), "Label_仕上％");
        part("N_内訳_元利逓増償還率_仕上部分", v4(22));
        rate("N_内訳_元利逓増償還率3", v4(14), "Label_設備％");
        part("N_内訳_元利逓増償還率_設備部分", v4(15));
        put("N_建物等に帰属する純収益", F(v4(17), "#,##0"));
        put("N_建物等に帰属する純収益_単価", F(v4(18), "#,##0"));

        put("N_総収益", F(v6(0), "#,##0"));
        put("N_総費用", F(v6(1), "#,##0"));
        put("N_純収益", F(v6(2), "#,##0"));
        // The land income is worked down in stages. A negative net income ends the page here, and
        // a negative income of the land ends it one stage later; 0 passes both tests. The items
        // not reached are not put.
        if (v6(2) >= 0) {
            put("N_土地_建物に帰属する純収益", F(v6(3), "#,##0"));
            put("N_土地に帰属する純収益", F(v6(4), "#,##0"));
            if (v6(4) >= 0) {
                put("N_未収入期間を考慮した土地に帰属する純収益", F(v6(5), "#,##0"));
                put("N_未収入期間を考慮した土地に帰属する純収益_単価", F(v6(7), "#,##0"));
                capRate(v6(8));
                put("N_土地の収益価格", F(v6(9), "#,##0"));
                put("N_土地の収益価格_単価", F(v6(10), "#,##0"));
            }
        }
        return;
    }

    // The leasehold page: the case's leasehold block, for a case that covers a leasehold.
    if (KELMAR::NullToZero(c.field("宅地区分")).toDouble() == 1) return;
    // The separate expenses are the same values as on the expense page. The land rent, 25 to 27,
    // is added, and the totals come from 28 to 30 in place of 22 to 24.
    put("N_修繕費", F(v5(2), "#,##0"));
    put("N_維持管理費", F(v5(5), "#,##0"));
    put("N_公租公課_建物", F(v5(10), "#,##0"));
    put("N_年額支払地代", F(v5(25), "#,##0"));
    put("N_内訳_年額支払地代1", F(v5(26), "#,###"));
    put("N_内訳_年額支払地代2", F(v5(27), "0.00"));
    put("N_損害保険料", F(v5(13), "#,##0"));
    put("N_取壊費用の積立金", F(v5(20), "#,##0"));
    put("N_その他費用", F(v5(21), "#,##0"));
    put("N_内訳_総費用", F(v5(28), "#,##0"));
    put("N_総費用_単価", FN(v5(29), "#,###"));
    put("N_総費用_経費率", FN(v5(30), "0.0"));
    // These two rates have values of their own on page 6, apart from those of page 4, and go to
    // either kind of workbook as fractions.
    put("N_基本利率", excel ? decimalText(v6(22) / 100) : F(v6(22), "0.0"));
    put("N_賃料の変動率", excel ? decimalText(v6(23) / 100) : F(v6(23), "0.0"));
    put("N_総収益", F(v6(11), "#,##0"));
    put("N_総費用", F(v6(12), "#,##0"));
    put("N_純収益", F(v6(13), "#,##0"));
    // The same stages as on the expense page, over values 11 to 21 in place of 0 to 10.
    if (v6(13) >= 0) {
        put("N_土地_建物に帰属する純収益", F(v6(14), "#,##0"));
        put("N_土地に帰属する純収益", F(v6(15), "#,##0"));
        if (v6(15) >= 0) {
            put("N_未収入期間を考慮した土地に帰属する純収益", F(v6(16), "#,##0"));
            put("N_未収入期間を考慮した土地に帰属する純収益_単価", F(v6(18), "#,##0"));
            capRate(v6(19));
            // One more test than on the expense page: a land price of 0 or less is not put, though
            // the capitalisation rate above it already is.
            if (v6(20) > 0) {
                put("N_土地の収益価格", F(v6(20), "#,##0"));
                put("N_土地の収益価格_単価", F(v6(21), "#,##0"));
            }
        }
    }
}

}  // namespace print
