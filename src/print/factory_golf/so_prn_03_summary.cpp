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
#include "store/creator.h"
#include "store/page_values.h"

using print::reportText::F;
using print::reportText::FN;
using print::reportText::decimalText;
using print::reportText::signedText;

namespace {

double mainMethod(const store::LoadedPage& lp) {
    const auto it = lp.values.head.find("算定方法");
    return it == lp.values.head.end() ? 0 : KELMAR::NullToZero(it->second).toDouble();
}

}  // namespace

void SO_PRN_03::GET_SO_18(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_18", number, false);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const double method = mainMethod(*lp);
    if (templateName == "Qv_F-1-2") {
        put("収益価格", num(19) < 0 || method == 3 ? std::string("／") : F(num(19), "#,##0"));
        return;
    }
    if (templateName != "Qv_F-2-2") return;
    if (method == 1) {
        put("総収益", FN(num(4), "#,###"));
        put("総費用", FN(num(5), "#,###"));
        put("純収益", FN(num(6), "#,###"));
        put("建物に帰属する純収益", FN(num(7), "#,###"));
        put("土地に帰属する純収益", FN(num(8), "#,###"));
        if (num(20) != 0) {
            if (core::fileSettings().Set01Options[73] == 1) put("未収入率", "  " + FN(num(20) * 100, "##.00") + "%");
            else put("未収入率", FN(num(20), "##.0000"));
        }
        put("未収入円", FN(num(21), "#,###"));
        if (excelKind2()) put("還元利回り", FN(num(18) / 100, "#0.000"));
        else put("還元利回り", FN(num(18), "#0.0"));
        put("収益価格総額", FN(num(24), "#,###"));
        put("収益価格", FN(num(19), "#,###"));
        if (num(19) <= 0) {
            put("還元利回り", "");
            put("収益価格総額", "");
            put("収益価格", "");
        }
    }
    put("収益価格理由", pv.memo({1, 3}));
}

void SO_PRN_03::GET_SO_19(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_19", number, false);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    if (templateName == "Qv_F-1-2") {
        put("積算価格", num(19) < 0 || mainMethod(*lp) == 3 ? std::string("／") : F(num(19), "#,##0"));
        return;
    }
    if (templateName != "Qv_F-2-2") return;
    put("原価法理由", pv.memo({1, 2}));
    if (num(19) == 0) return;
    const std::string option = Option4Value();
    std::string label;
    double caseNo = 0;
    if (option == "1") {
        label = str(3);
        caseNo = num(20);
    } else if (option != "2") {
        label = str(1);
        caseNo = num(1);
    }
    if (ExcelFlag && caseNo != 0) label += " - " + FN(caseNo, "####");
    put("造成事例番号1", label);
    put("造成事例番号2", FN(caseNo, "####"));
    put("造成所在", str(4));
    const std::pair<const char*, std::pair<int, const char*>> costs[] = {
        {"取得価格", {2, "#,###"}},          {"取得価格-事情補正", {3, "0.0"}},       {"取得価格-時点修正", {4, "0.0"}},
        {"取得価格-補修正後", {5, "#,###"}}, {"造成工事費", {6, "#,###"}},            {"造成工事費-標準化補正", {7, "0.0"}},
        {"造成工事費-時点修正", {8, "0.0"}}, {"造成工事費-補修正後", {9, "#,###"}},  {"付帯費用", {10, "#,###"}},
        {"付帯費用-事情補正", {11, "0.0"}},  {"付帯費用-時点修正", {12, "0.0"}},      {"付帯費用-補修正後", {13, "#,###"}}};
    for (const auto& [item, source] : costs) put(item, FN(num(source.first), source.second));
    // A rate in percent goes to the workbook as a fraction.
    put("有効率", ExcelFlag ? decimalText(num(27) / 100) : FN(num(27), "##0.0"));
    put("有効価格", FN(num(28), "#,###"));
    put("地域格差", FN(num(16), "0.0"));
    put("再調達原価", FN(num(17), "#,###"));
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    put("熟成度修正", FN(num(18), "0.0"));
    put("積算価格", FN(num(19), "#,##0"));
    LOAD_Qv_SO_Z01(str(1), num(1));
    const char* regional[] = {"地域要因-街路", "地域要因-交通", "地域要因-環境", "地域要因-行政", "地域要因-その他"};
    for (int k = 0; k < 5; ++k) put(regional[k], signedText(num(21 + k), "0.0"));
}

void SO_PRN_03::LOAD_Qv_SO_Z01(const std::string& caseName, double caseNumber) {
    const std::string path = store::valuationFilePath("Qv_SO_Z01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    KELMAR::OpenDatabase(db_[2], path);
    if (!db_[2].isOpen()) return;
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
    rs_[6] = db_[2].openTable("造成２", "IDX1");
    rs_[7] = db_[2].openTable("造成補正", "IDX1");
    const std::string text = KELMAR::NullToText(rs_[5]["事情の内容"].value()).toText();
    const std::string present = KELMAR::NullToText(rs_[5]["事情の有無"].value()).toText();
    put("素地-事情の内容", PRINT_V7::CircumstanceText(text, "", "", present));
    auto v = [&](double page, double value) { return GET_JireiData(6, caseName, caseNumber, page, value); };
    put("素地-月率変動率", signedText(v(5, 2), "0.00"));
    put("造成工事費-月率変動率", signedText(v(5, 7), "0.00"));
    put("付帯費用-月率変動率", signedText(v(5, 12), "0.00"));
    rs_[7].Seek("=", {caseName, caseNumber});
    if (!rs_[7].NoMatch()) {
        auto side = [&](const char* field) { return KELMAR::NullToText(rs_[7][field].value()).toText(); };
        put("造成工事費-標準内容1", side("造成標準内容1"));
        put("造成工事費-標準内容2", side("造成標準内容2"));
        put("造成工事費-標準内容3", side("造成標準内容3"));
        put("付帯費用-標準内容1", side("付帯標準内容1"));
        put("付帯費用-標準内容2", side("付帯標準内容2"));
    }
    put("造成工事費-標準率1", signedText(v(4, 0), "0.0"));
    put("造成工事費-標準率2", signedText(v(4, 1), "0.0"));
    put("造成工事費-標準率3", signedText(v(4, 2), "0.0"));
    put("付帯費用-標準率1", signedText(v(4, 4), "0.0"));
    put("付帯費用-標準率2", signedText(v(4, 5), "0.0"));
}

void SO_PRN_03::GET_SO_20(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_F-1-2") return;
    const auto lp = landPage("SO_20", number, false);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    const double comparative = landNumber("SO_17", number, 62);
    const double income = landNumber("SO_18", number, 19);
    const double cost = landNumber("SO_19", number, 19);
    const double standard = pv.number({1, 1});
    if (!ExcelFlag) MduPrint_V7::SetPageFont(page_, 400, 400);
    put("標準価格", FN(standard, "#,###"));
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    put("標準価格の決定の理由", SO_Bun_Prev::SO_06_Bun_Conv(pv.memo({1, 1}), comparative, income, cost, standard));
    put("市場の特性", SO_Bun_Prev::SO_06_Bun_Conv(pv.memo({1, 2}), comparative, income, cost, standard));
}

void SO_PRN_03::GET_SO_21(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_21", number, false);
    if (!lp || templateName != "Qv_F-1-2") return;
    print::PutPublishedPriceBlock(
        lp->values, ExcelFlag, false, [this](const std::string& item, const dao::Variant& value) { put(item, value); },
        [this] { MduPrint_V7::SetPageFont(page_, 200, 300, ""); });
}

void SO_PRN_03::GET_SO_22(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_22", number);
    if (!lp || templateName != "Qv_F-1-2") return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    put("個性率文章", SO_Bun_Prev::Kosei_Bun_Conv(pv.memo({1, 7}), "SO_22", pv));
    const char* factors[] = {"個性街路", "個性交通", "個性環境", "個性画地", "個性行政", "個性その他", "個性率"};
    for (int k = 0; k < 7; ++k) put(factors[k], signedText(num(10 + k), "0.0"));
    put("鑑定評価額", F(num(7), "#,##0"));
    put("鑑定単価", F(num(8), "#,##0"));
    const double area = landNumber("SO_02", number, 1);
    const double comparative = landNumber("SO_17", number, 62);
    const double income = landNumber("SO_18", number, 19);
    const double cost = landNumber("SO_19", number, 19);
    const double standard = landNumber("SO_20", number, 1);
    put("鑑定評価額決定の理由", SO_Bun_Prev::SO_08_Bun_Conv(pv.memo({1, 6}), comparative, income, cost, standard, area,
                                                            num(6), num(7), num(8)));
}
