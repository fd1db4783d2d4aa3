// The large-factory report's pages through the template kit: every template item is written by some
// branch of its page's readers and is one of the page's items (its workbook sheet's keys and the items
// that only print); every item lies in its cell; the longest texts print whole; the worked figures.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/mdu_output.h"
#include "platform/profile/ini_file.h"
#include "platform/report/page.h"
#include "print_factory_golf/report_data.h"
#include "support_print/case_blocks_cards.h"
#include "support_print/layout_guard.h"

namespace {

using fg_testing::ReportData;
using fg_testing::repeat;
namespace fs = std::filesystem;

// The keys of a sheet of the layout file.
std::set<std::string> sheetItems(const std::string& sheet) {
    std::set<std::string> out;
    const std::string text = QvGlobal::ReadIniSection(sheet, (sourceDataFolder() / "HyokaExcel_H31ALL.ini").string());
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find('\0', p);
        const std::string entry = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (const auto eq = entry.find('='); eq != std::string::npos) out.insert(entry.substr(0, eq));
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return out;
}

class FactoryPages : public ReportData {
protected:
    // Every page here comes from the page routines themselves, not from the screen's print.
    layout_guard::PrintRoutineAlone routinesAlone;
    void TearDown() override {
        SO_PRN_03::SetPageStatusSource(nullptr);
        ReportData::TearDown();
    }
    void SetUp() override {
        ReportData::SetUp();
        setting(38, 1);
        setting(36, 1);
        // Answers yes, no and not applicable in turn, so that every mark of the check lists is reached.
        SO_PRN_03::SetPageStatusSource([](const std::string& number) {
            std::array<std::int16_t, 27> a{};
            for (int n = 1; n <= 24; ++n) a[static_cast<std::size_t>(n)] =
                    static_cast<std::int16_t>((n + (number == "大工場-A" ? 0 : number == "大工場-I" ? 1 : 2)) % 3 + 1);
            return a;
        });
        factoryLandA();
        factoryLandI();
        registry("大工場-X", 3, 4, 1, false);
        factorySurvey("大工場-A", "国道", "その他道路", "有", "中間画地", "中間画地");
        factorySurvey("大工場-I", "林道", "", "無", "角地", "角地");
        factorySurvey("大工場-X", "県道", "私道部分", "", "袋地", "二方路地", 0);
        factorySurvey("大工場-Y", "区道", "", "", "", "");
        factorySurvey("大工場-Z", "私道", "", "", "", "");
    }

    // Prints the pages straight through the printers (no pre-print check) to one PDF.
    void printAll(SO_PRN_03& s, const std::string& pdf) {
        s.PrintMode = 2;
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        for (const char* land : {"大工場-A", "大工場-I"}) {
            s.PRN_F_1_1(land, 0, true);
            s.PRN_F_1_2(land, 0, true);
            s.PRN_F_2_1(land, 0, true);
            s.PRN_F_2_2(land, 0, true);
            s.PRN_F_2_3(land, 0, true);
            s.PRN_F_2_4(land, 0, true);
            s.PRN_F_4_1(land, 0, true);
            s.PRN_F_4_2(land, 0, true);
            s.PRN_F_4_3(land, 0, true);
            s.PRN_F_4_4(land, 0, true);
            s.PRN_F_4_5(land, 0, true);
            s.PRN_F_5(land, 0, true);
        }
        for (const char* land : {"大工場-A", "大工場-I", "大工場-X", "大工場-Y", "大工場-Z"}) s.PRN_F_3("大規模", land, 0, true);
        s.PRN_F_5("大工場-X", 0, true);
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
};

TEST_F(FactoryPages, EveryItemIsWrittenAndListed) {
    auto& s = factory();
    s.SSCheck11.setChecked(true);
    s.SSCheck7Value("0");
    collect(s);
    const std::string pdf = dir.file("factory.pdf");
    printAll(s, pdf);
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& f : filled) reached[f.templ].insert(f.reached.begin(), f.reached.end());
    // What a page prints beside its workbook items; what only its workbook gets.
    const std::map<std::string, std::set<std::string>> printOnly{
        {"Qv_F-2-3", {"T_区分1", "T_区分2", "T_区分3", "T_区分4", "T_区分5"}},
        {"Qv_F-2-4", {"Label_評価割合", "Label_公租公課％", "Label_税率", "Label_/1000", "Label_税率％", "Label_修正率％",
                      "Label_償還率％", "Label_躯体％", "Label_仕上％", "Label_設備％"}},
        {"Qv_F-3", {"Label415", "街路-ﾁｪｯｸ-国道", "街路-ﾁｪｯｸ-都道府県道", "街路-ﾁｪｯｸ-市町村道", "街路-ﾁｪｯｸ-私道",
                    "街路-ﾁｪｯｸ-その他", "環境-ﾁｪｯｸ-公害-有", "環境-ﾁｪｯｸ-公害-無", "標準的-ﾁｪｯｸ-中間画地", "標準的-ﾁｪｯｸ-角地",
                    "標準的-ﾁｪｯｸ-その他", "対象地-ﾁｪｯｸ-中間画地", "対象地-ﾁｪｯｸ-角地", "対象地-ﾁｪｯｸ-方路地", "対象地-ﾁｪｯｸ-その他"}},
        {"Qv_F-4-1", {"Line鑑定評価", "Line調査報告"}},
        {"Qv_F-4-2", {"Line土地残-収益価格"}},
        {"Qv_F-4-4", {"登記有無1", "登記有無2"}}};
    const std::map<std::string, std::set<std::string>> workbookOnly{
        {"Qv_F-4-1", {"価格時点", "実地調査日", "鑑定評価日"}}};
    for (const auto& [templ, items] : reached) {
        SCOPED_TRACE(templ);
        std::set<std::string> listed;
        if (templ == "Qv_F-5-1" || templ == "Qv_F-5-2") {
            listed.insert("ヘッダ標準地番号");
            const int first = templ == "Qv_F-5-1" ? 1 : 14, last = templ == "Qv_F-5-1" ? 13 : 24;
            if (first > 1) listed.erase("ヘッダ標準地番号");
            for (int n = first; n <= last; ++n) {
                for (const char* p : {"Yes", "No", "Biko"}) listed.insert(p + std::to_string(n));
                if (first > 1)
                    for (const char* l : {"-1", "-2"}) listed.insert("Line" + std::to_string(n) + l);
            }
        } else {
            listed = sheetItems("Ｆ" + templ.substr(4));
            if (const auto it = printOnly.find(templ); it != printOnly.end()) listed.insert(it->second.begin(), it->second.end());
            if (const auto it = workbookOnly.find(templ); it != workbookOnly.end())
                for (const auto& w : it->second) listed.erase(w);
        }
        if (templ == "Qv_F-2-3" || templ == "Qv_F-2-4") {
            // The templates the direct-method card shares: the card's own items are left alone.
            std::set<std::string> direct;
            for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(templ + ".crf"))) direct.insert(k.name);
            direct.erase("T_所在");
            direct.erase("T_評価員名");
            std::string missing, extra;
            for (const auto& n : direct)
                if (!items.count(n)) missing += " " + n;
            for (const auto& n : items)
                if (!direct.count(n)) extra += " " + n;
            EXPECT_EQ(missing, "");
            EXPECT_EQ(extra, "");
            for (const auto& n : sheetItems("Ｆ" + templ.substr(4)))
                EXPECT_TRUE(direct.count(n)) << n;
            continue;
        }
        const std::set<std::string>& written = items;
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(templ + ".crf"), written, listed);
    }
    std::string templates;
    for (const auto& [t, items] : reached) templates += " " + t;
    EXPECT_EQ(reached.size(), 14u) << templates;

    // The longest texts print whole; the worked figures.
    const auto words = form_kit::pdfWords(pdf);
    std::string all;
    for (const auto& w : words) all += w.text;
    EXPECT_NE(all.find(repeat("所", 20)), std::string::npos);
    EXPECT_NE(all.find("99,999,999"), std::string::npos);
    form_kit::keepPdf(pdf, "factory_pages.pdf");
}

TEST_F(FactoryPages, ItemsLieInTheirCells) {
    for (const char* form : {"Qv_F-1-1.crf", "Qv_F-1-2.crf", "Qv_F-2-1.crf", "Qv_F-2-2.crf", "Qv_F-3.crf", "Qv_F-4-1.crf",
                             "Qv_F-4-2.crf", "Qv_F-4-3.crf", "Qv_F-4-4.crf", "Qv_F-4-5.crf", "Qv_F-5-1.crf", "Qv_F-5-2.crf"}) {
        SCOPED_TRACE(form);
        form_kit::expectPositions(form, dir.file(std::string(form) + ".pdf"));
    }
}

// The figures of the readers as the pages hold them.
// The summary page prints its four reasons whole at the most their screens take, every line on a
// line of its own, the blank lines after the market printing nothing (the layout check of the
// page holds every character to its floor and uncut).
TEST_F(FactoryPages, TheReasonsPrintWholeAtTheMostTheirScreensTake) {
    const auto lines = reasonsAtTheirScreensLongest("大工場-A", "SO_20", "SO_22");
    auto& s = factory();
    s.PrintMode = 2;
    const std::string pdf = dir.file("reasons.pdf");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    s.PRN_F_1_2("大工場-A", 0, true);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    expectEveryLineWhole(pdf, lines);
    form_kit::keepPdf(pdf, "Qv_F-1-2-reasons.pdf");
}

TEST_F(FactoryPages, WorkedFigures) {
    core::fileSettings().Set01Options[73] = 1;
    auto& s = factory();
    collect(s);
    s.SSCheck7Value("0");
    s.PrintMode = 1;
    const struct Area {
        const char* option;
        bool about;
        const char* text;
    } areas[] = {{"0", false, "123.46"}, {"1", false, "123"}, {"2", false, "120"}, {"0", true, "約 123.46"}};
    for (const auto& a : areas) {
        filled.clear();
        s.Option2Value(a.option);
        s.SSCheck9.setChecked(a.about);
        s.PRN_F_2_1("大工場-A", 0, true);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].texts.at("取引地積1"), a.text);
    }
    s.SSCheck9.setChecked(false);
    s.Option2Value("0");
    filled.clear();
    s.PRN_F_2_1("大工場-A", 0, true);
    const auto& sales = filled.at(0).texts;
    EXPECT_EQ(sales.at("交通施設1"), "東京駅北方\r\n1,200ｍ\r\nバス");
    EXPECT_EQ(sales.at("事例番号1"), "T1");
    EXPECT_EQ(sales.at("取引和暦1"), "R");
    EXPECT_EQ(sales.at("取引月率1"), "-0.26");
    EXPECT_EQ(sales.at("取引金額1"), "987,654,321");
    EXPECT_EQ(sales.at("地域-街路1"), "-12.5");
    filled.clear();
    s.PRN_F_1_2("大工場-A", 0, true);
    s.PRN_F_2_2("大工場-A", 0, true);
    s.PRN_F_1_2("大工場-I", 0, true);
    const auto& summary = filled.at(0).texts;
    EXPECT_EQ(summary.at("収益価格"), "99,999,999");
    EXPECT_EQ(summary.at("公番号1"), "(林)");
    EXPECT_EQ(summary.at("時点格差1"), "0.0%");
    EXPECT_EQ(summary.at("時点格差2"), "+2.5%");
    EXPECT_EQ(summary.at("地価変動上期"), "0.0");
    EXPECT_EQ(summary.at("地価変動下期"), "-1.2");
    EXPECT_EQ(summary.at("公示等年"), "元");
    const auto& cost = filled.at(1).texts;
    EXPECT_EQ(cost.at("未収入率"), "  5.00%");
    EXPECT_EQ(cost.at("有効率"), "65.0");
    EXPECT_EQ(cost.at("還元利回り"), "4.5");
    const auto& noIncome = filled.at(2).texts;
    EXPECT_EQ(noIncome.at("収益価格"), "／");
    EXPECT_EQ(noIncome.at("積算価格"), "／");
    EXPECT_EQ(noIncome.at("基番号1"), "2");
    filled.clear();
    s.PRN_F_4_4("大工場-A", 0, true);
    s.PRN_F_1_1("大工場-A", 0, true);
    s.PRN_F_4_1("大工場-I", 0, true);
    s.PRN_F_2_4("大工場-A", 0, true);
    EXPECT_EQ(filled.at(0).texts.at("年額"), "不明");
    EXPECT_EQ(filled.at(0).texts.at("契約形態"), "賃借権");
    EXPECT_EQ(filled.at(1).texts.at("価格年"), "元");
    EXPECT_EQ(filled.at(1).texts.at("地積"), "1,234.50");
    EXPECT_EQ(filled.at(1).texts.at("住居表示"), "（一番町１２－３）");
    EXPECT_EQ(filled.at(2).texts.at("鑑定区分"), "調査報告");
    EXPECT_TRUE(filled.at(2).shown.at("Line鑑定評価"));
    EXPECT_FALSE(filled.at(2).shown.at("Line調査報告"));
    EXPECT_EQ(filled.at(3).texts.at("N_内訳_公租公課_建物3"), "14.00");
    EXPECT_EQ(filled.at(3).texts.at("N_未収入期間を考慮した修正率"), "5.2300");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}

// A land the registry's head table lacks: its cover reads no interests (利害関係の有無 stays empty).
TEST_F(FactoryPages, TheCoverOfAnUnlistedLandReadsNoInterests) {
    auto& s = factory();
    collect(s);
    putRow("SO_02", "文字テーブル", "大工場-Q", 1, 1, dao::Variant("一番町９"));
    s.PrintMode = 1;
    s.PRN_F_1_1("大工場-Q", 0, true);
    MduPrint_V7::EndPrintJob(1, 1, 1);
    const auto* cover = filledOf("Qv_F-1-1");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->texts.at("利害関係の有無"), "");
    EXPECT_EQ(cover->reached.count("利害関係の有無"), 0u);
    EXPECT_EQ(cover->texts.at("所在地番"), "一番町９");
}

// Case 1's road, transport and legal boxes on the sales page and the leasehold page, card by card.
TEST_F(FactoryPages, CaseBoxesOfEachCard) {
    using namespace case_blocks_testing;
    const Boxes sales[] = {
        {"市道  6.5 m未舗装北側\r\n県道 4 m\r\n私道2.5 m未舗装\r\n国道12 m\r\n角地", "新宿三丁目駅\r\n1,200ｍ", "第一種住居地域\r\n(60,200)\r\n準防\r\n高度地区2種31.5m\r\n景観地区最高", 160, 0, 160},
        {"", "バス停前南方\r\n350ｍ", "  地区計画1種10m", 0, 180, 0},
        {"接面道路なし", "東京駅北口方面から方\r\n800ｍ\r\nバス", "商業地域\r\n(600,400)\r\n防火\r\n高度利用地区\r\n特別用途地区南20m", 0, 180, 160},
        {"区道その他\r\n二方路地", "市役所前バス停\r\n90ｍ", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 0, 160},
    };
    const Boxes leases[] = {
        {"市道  6.5 m未舗装北側\r\n県道 4 m\r\n私道2.5 m未舗装", "新宿三丁目駅\r\n1,200ｍ", "第一種住居地域\r\n(60,200) 準防\r\n高度地区2種31.5m", 160, 180, 160},
        {"", "  \r\n   ", "  \r\n地区計画1種10m", 0, 0, 0},
        {"接面道路なし", "東京駅北口方面から方\r\n800ｍ\r\nバス", "商業地域\r\n(600,400) 防火\r\n高度利用地区", 0, 180, 0},
        {"区道その他\r\n二方路地", "市役所前バス停\r\n90ｍ", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 180, 160},
    };
    auto& s = factory();
    s.SSCheck7Value("0");
    expectEachCard(
        s, [&](const Scenario& card) { writeCard(folder() + "/SO_T02.MDB", "SO_T02_1", {"T1", "L1"}, factoryControls(), card); },
        {{"F-2-1", [&] { s.PRN_F_2_1("大工場-A", 0, true); }, sales}, {"F-4-2", [&] { s.PRN_F_4_2("大工場-A", 0, true); }, leases}});
}


// The readers' edge figures: the income page without a price, the vacancy rate by its setting and at
// 0, the department printed as stored, the rent of 0 without 不明, and the residual page not computable.
TEST_F(FactoryPages, EdgeFigures) {
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    auto print = [&](const std::function<void()>& page) -> const FilledPage& {
        filled.clear();
        page();
        EXPECT_EQ(filled.size(), 1u);
        return filled.at(0);
    };
    // 未収入率 0.05 without the ％ setting, then 0 (the item left as the template has it).
    core::fileSettings().Set01Options[73] = 0;
    EXPECT_EQ(print([&] { s.PRN_F_2_2("大工場-A", 0, true); }).texts.at("未収入率"), "0.0500");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_18"));
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = '大工場-A' AND 頁番号 = 1 AND 値番号 IN (19, 20)");
    }
    // An income price of 0 under 直接法: 還元利回り, 収益価格総額 and 収益価格 blank, the rest printed.
    const FilledPage& noPrice = print([&] { s.PRN_F_2_2("大工場-A", 0, true); });
    EXPECT_EQ(noPrice.reached.count("未収入率"), 0u);
    for (const char* item : {"還元利回り", "収益価格総額", "収益価格"})
        EXPECT_TRUE(noPrice.reached.count(item) == 0 || noPrice.texts.at(item).empty()) << item;
    EXPECT_EQ(noPrice.texts.at("総収益"), "123,456,789");
    // 担当部署2 empty: 担当部署1 as stored, blanks included.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 担当部署1 = '  資産評価課 ', 担当部署2 = '' WHERE 頁番号 = 1");
    }
    EXPECT_EQ(print([&] { s.PRN_F_1_1("大工場-A", 0, true); }).texts.at("担当部署"), "  資産評価課 ");
    // A rent of 0 without 不明: 年額 empty.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_24"));
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = '大工場-A' AND 頁番号 = 2 AND 値番号 = 10");
    }
    const FilledPage& contract = print([&] { s.PRN_F_4_4("大工場-A", 0, true); });
    EXPECT_TRUE(contract.reached.count("年額") == 0 || contract.texts.at("年額").empty());
    // The residual page with 算定方法 3: the strike line and none of the amounts.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_27"));
        db.execute("UPDATE 主テーブル SET 算定方法 = 3 WHERE 標準地番号 = '大工場-A'");
    }
    const FilledPage& residual = print([&] { s.PRN_F_4_2("大工場-A", 0, true); });
    EXPECT_TRUE(residual.shown.at("Line土地残-収益価格"));
    for (const char* item : {"土地残-収益価格総額", "土地残-収益価格単価"})
        EXPECT_TRUE(residual.reached.count(item) == 0 || residual.texts.at(item).empty()) << item;
    MduPrint_V7::EndPrintJob(1, 1, 1);
}


// F-2-4's rates by the file's settings (slot 71 the tax rate in per cent, slot 75 the redemption rates
// in per cent), and F-4-2's leasehold rent rate and expense ratio at 0.
TEST_F(FactoryPages, DirectMethodRatesBySettings) {
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    struct Row {
        int slot71, slot75;
        const char* taxRate;      // 14 (per thousand)
        const char* ratio;        // 評価割合 50
        const char* redemption;   // 0.0523
        bool perCentLabels;
    } rows[] = {{0, 0, "14.00", "50.0", "0.0523", false}, {1, 1, "1.40", "50.0", "5.23", true}};
    for (const Row& r : rows) {
        core::fileSettings().Set01Options[71] = static_cast<std::int16_t>(r.slot71);
        core::fileSettings().Set01Options[75] = static_cast<std::int16_t>(r.slot75);
        filled.clear();
        s.PRN_F_2_4("大工場-A", 0, true);
        ASSERT_EQ(filled.size(), 1u);
        const FilledPage& f = filled[0];
        EXPECT_EQ(f.texts.at("N_内訳_公租公課_建物3"), r.taxRate) << r.slot71;
        EXPECT_EQ(f.texts.at("N_内訳_公租公課_建物2"), r.ratio) << r.slot71;
        EXPECT_EQ(f.texts.at("N_元利逓増償還率"), r.redemption) << r.slot75;
        EXPECT_TRUE(f.shown.at("Label_評価割合"));
        EXPECT_TRUE(f.shown.at("Label_公租公課％"));
        EXPECT_EQ(f.shown.at("Label_/1000"), !r.perCentLabels);
        EXPECT_EQ(f.shown.at("Label_税率"), r.perCentLabels);
        EXPECT_EQ(f.shown.at("Label_税率％"), r.perCentLabels);
        EXPECT_EQ(f.shown.at("Label_償還率％"), r.perCentLabels);
        // an expense ratio of 0 prints nothing
        EXPECT_TRUE(f.reached.count("N_総費用_経費率") == 0 || f.texts.at("N_総費用_経費率").empty());
    }
    core::fileSettings().Set01Options[71] = core::fileSettings().Set01Options[75] = 0;
    filled.clear();
    s.PRN_F_4_2("大工場-A", 0, true);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].texts.at("N_内訳_年額支払地代2"), "0.00");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}


// F-2-3's ratios print to one decimal (有効率 85 as 85.0, a floor group's 85 as 85.0).
TEST_F(FactoryPages, DirectMethodRatiosToOneDecimal) {
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    s.PRN_F_2_3("大工場-A", 0, true);
    const auto* page = filledOf("Qv_F-2-3");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->texts.at("N_有効率"), "85.0");
    EXPECT_EQ(page->texts.at("N_内訳有効率1"), "85.0");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}


// A case of the sales page without a price and a 比準価格 of 0: the case's items are not written and it
// gives 0 to the reasons; the 比準価格, never worked out, prints nothing on F-1-2 nor on F-2-1.
TEST_F(FactoryPages, ASalesCaseWithoutAPriceAndNoComparisonPrice) {
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = '大工場-A' AND 頁番号 = 1 AND 値番号 IN (12, 62)");
    }
    auto& s = factory();
    collect(s);
    s.PrintMode = 1;
    s.PRN_F_2_1("大工場-A", 0, true);
    s.PRN_F_1_2("大工場-A", 0, true);
    const auto* sales = filledOf("Qv_F-2-1");
    const auto* summary = filledOf("Qv_F-1-2");
    ASSERT_TRUE(sales && summary);
    for (const char* item : {"所在1", "取引試算1", "取引推定1"}) EXPECT_EQ(sales->reached.count(item), 0u) << item;
    EXPECT_EQ(sales->texts.at("所在2"), repeat("所", 20));
    EXPECT_EQ(sales->texts.at("比準価格決定"), repeat("0", 150));
    EXPECT_EQ(sales->texts.at("比準価格"), "");
    EXPECT_EQ(summary->texts.at("比準価格"), "");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}

}  // namespace
