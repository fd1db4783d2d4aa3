// The golf-course report's pages through the template kit: item coverage, positions, the worked
// figures of the readers.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/report/template.h"
#include "print_factory_golf/report_data.h"
#include "support_print/case_blocks_cards.h"
#include "support_print/layout_guard.h"

namespace {

using fg_testing::ReportData;
using fg_testing::repeat;
namespace fs = std::filesystem;

std::set<std::string> golfSheetItems(const std::string& sheet) {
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

class GolfPages : public ReportData {
protected:
    // Every page here comes from the page routines themselves, not from the screen's print.
    layout_guard::PrintRoutineAlone routinesAlone;
    void SetUp() override {
        ReportData::SetUp();
        setting(38, 1);
        setting(36, 1);
        SO_PRN_05::SetPageStatusSource([](const std::string& number) {
            std::array<std::int16_t, 27> a{};
            for (int n = 1; n <= 13; ++n) a[static_cast<std::size_t>(n)] = static_cast<std::int16_t>((n + (number == "ゴルフ-1" ? 0 : 1)) % 2 + 1);
            return a;
        });
        golfLand("ゴルフ-1", 1, 6, true);
        golfLand("見込地-1", 2, 5, false);
    }
    void TearDown() override {
        SO_PRN_05::SetPageStatusSource(nullptr);
        ReportData::TearDown();
    }

    void printAll(SO_PRN_05& s, const std::string& pdf) {
        s.PrintMode = 2;
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        for (const char* land : {"ゴルフ-1", "見込地-1"}) {
            s.PRN_G_1_1(land, 0, true);
            s.PRN_G_1_2(land, 0, true);
            s.PRN_G_2_1(land, 0, true);
            s.PRN_G_2_2(land, 0, true);
            s.PRN_G_3("ゴルフ場", land, 0, true);
            s.PRN_G_4(land, 0, true);
        }
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
};

TEST_F(GolfPages, EveryItemIsWrittenAndListed) {
    auto& s = golf();
    s.SSCheck11.setChecked(true);
    s.SSCheck7Value("0");
    collect(s);
    const std::string pdf = dir.file("golf.pdf");
    printAll(s, pdf);
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& f : filled) reached[f.templ].insert(f.reached.begin(), f.reached.end());
    EXPECT_EQ(reached.size(), 6u);
    for (const auto& [templ, items] : reached) {
        SCOPED_TRACE(templ);
        std::set<std::string> listed;
        if (templ == "Qv_G-4") {
            listed.insert("ヘッダ標準地番号");
            for (int n = 1; n <= 13; ++n)
                for (const char* p : {"Yes", "No", "Biko"}) listed.insert(p + std::to_string(n));
        } else {
            listed = golfSheetItems("Ｇ" + templ.substr(4));
            if (templ == "Qv_G-3") listed.insert("Label415");
        }
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(templ + ".crf"), items, listed);
    }
    form_kit::keepPdf(pdf, "golf_pages.pdf");
}

// The income block of G-2-2 names each figure by what it is: the page's その他収入 (売上高1) under its
// own label, beside 売上高.
TEST_F(GolfPages, TheIncomeFiguresStandBesideTheirLabels) {
    auto& s = golf();
    const std::string pdf = dir.file("g22.pdf");
    s.PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    s.PRN_G_2_2("ゴルフ-1", 0, true);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    form_kit::keepPdf(pdf, "golf_g22.pdf");
    const auto words = form_kit::pdfWords(pdf);
    auto at = [&](const std::string& text) {
        for (const auto& w : words)
            if (w.text == text) return w;
        return form_kit::Word{0, 0, 0, 0, 0, ""};
    };
    for (const char* label : {"売上高（円／㎡）", "売上高(円/㎡)"}) EXPECT_TRUE(at(label).text.empty()) << label;
    const struct {
        const char* label;
        const char* figure;
    } pairs[] = {{"売上高（円）", "1,234,567"}, {"その他収入（円）", "2,469,134"}, {"総費用（円）", "3,703,701"}};
    for (const auto& p : pairs) {
        const form_kit::Word label = at(p.label);
        ASSERT_FALSE(label.text.empty()) << p.label;
        // The figure on the label's line, in the cell after it (cells of 36 and 24 mm; page units).
        bool found = false;
        for (const auto& w : words)
            if (w.text == p.figure && std::abs((w.y0 + w.y1) / 2 - (label.y0 + label.y1) / 2) < 50 && w.x0 > label.x1 &&
                w.x1 - label.x0 < 6000)
                found = true;
        EXPECT_TRUE(found) << p.label << " " << p.figure;
    }
}

TEST_F(GolfPages, ItemsLieInTheirCells) {
    for (const char* form : {"Qv_G-1-1.crf", "Qv_G-1-2.crf", "Qv_G-2-1.crf", "Qv_G-2-2.crf", "Qv_G-3.crf", "Qv_G-4.crf"}) {
        SCOPED_TRACE(form);
        form_kit::expectPositions(form, dir.file(std::string(form) + ".pdf"));
    }
}

// The summary page prints its four reasons whole at the most their screens take, every line on a
// line of its own, the blank lines after the market printing nothing (the layout check of the
// page holds every character to its floor and uncut).
TEST_F(GolfPages, TheReasonsPrintWholeAtTheMostTheirScreensTake) {
    const auto lines = reasonsAtTheirScreensLongest("ゴルフ-1", "SO_36", "SO_38");
    auto& s = golf();
    s.PrintMode = 2;
    const std::string pdf = dir.file("reasons.pdf");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    s.PRN_G_1_2("ゴルフ-1", 0, true);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    expectEveryLineWhole(pdf, lines);
    form_kit::keepPdf(pdf, "Qv_G-1-2-reasons.pdf");
}

// The reason a land has no comparative price, at the most its screen takes (378 characters), prints
// at its own size on five lines a line's pitch apart, not made smaller and packed against the rules.
TEST_F(GolfPages, TheReasonForNoComparativePriceKeepsItsSizeAndLeading) {
    std::u32string reason;
    const std::u32string sentence = U"比準価格を求めるに足る適切な取引事例が近隣地域及び同一需給圏内に存在しない。";
    while (reason.size() < 378) reason += sentence[reason.size() % sentence.size()];
    store::PageValues sales;
    const std::string typed = QString::fromStdU32String(reason).toStdString();
    sales.memos[{1, 11}] = typed;
    save("SO_34", "見込地-1", sales);
    auto& s = golf();
    collect(s);
    s.PrintMode = 1;
    s.PRN_G_2_2("見込地-1", 0, true);
    MduPrint_V7::EndPrintJob(1, 1, 1);
    const auto* page = filledOf("Qv_G-2-2");
    ASSERT_NE(page, nullptr);
    const char* const item = "比準価格求めることが出来ない理由";
    ASSERT_EQ(page->texts.at(item), typed);
    report::Page laid(report::cachedTemplate(MduPrint_V7::TemplatePath("Qv_G-2-2.crf")));
    laid.setItemText(item, page->texts.at(item));
    laid.drawLayer("レイヤ1", 0, 0);
    const report::TextCmd* t = nullptr;
    for (const auto& c : laid.commands())
        if (const auto* x = std::get_if<report::TextCmd>(&c); x && x->item == item) t = x;
    ASSERT_NE(t, nullptr);
    const auto lines = report::layoutText(*t);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const auto& g : lines[i]) ASSERT_NEAR(g.h, t->font.height, 0.5) << "line " << i;
        if (i > 0) EXPECT_GE(lines[i][0].y - lines[i - 1][0].y, 1.2 * t->font.height - 1) << "line " << i;
    }
}

TEST_F(GolfPages, WorkedFigures) {
    auto& s = golf();
    collect(s);
    s.SSCheck7Value("0");
    s.PrintMode = 1;
    const struct Area {
        const char* option;
        const char* text;
    } areas[] = {{"0", "1,234.57"}, {"1", "1235"}, {"2", "1230"}, {"3", "1200"}, {"4", "1000"}};
    for (const auto& a : areas) {
        filled.clear();
        s.Option2Value(a.option);
        s.PRN_G_2_2("ゴルフ-1", 0, true);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].texts.at("取引地積1"), a.text) << a.option;
    }
    const auto& sales = filled[0].texts;
    EXPECT_EQ(sales.at("取引年1"), "R 元");
    EXPECT_EQ(sales.at("取引月率1"), "+0.46");  // slot 61 off: 0.456 as "0.00"
    EXPECT_EQ(sales.at("地域-街路1"), "0.0");
    EXPECT_EQ(sales.at("還元利回り"), "5.5");
    filled.clear();
    s.PRN_G_1_2("ゴルフ-1", 0, true);
    s.PRN_G_1_2("見込地-1", 0, true);
    s.PRN_G_2_1("見込地-1", 0, true);
    s.PRN_G_3("ゴルフ場", "ゴルフ-1", 0, true);
    s.PRN_G_3("ゴルフ場", "見込地-1", 0, true);
    s.PRN_G_2_2("見込地-1", 0, true);
    const auto& g1 = filled.at(0).texts;
    EXPECT_EQ(g1.at("積算価格"), "12,345");
    EXPECT_EQ(g1.at("公番号1"), "(林)");
    EXPECT_EQ(g1.at("地価変動上期"), "+1.3");
    EXPECT_EQ(g1.at("地価変動下期"), "0.0");
    const auto& g2 = filled.at(1).texts;
    EXPECT_EQ(g2.at("積算価格"), "／");  // 不適用
    EXPECT_EQ(g2.at("比準価格"), "／");  // no price, a reason given
    EXPECT_EQ(g2.at("収益価格"), "／");  // 算定不可能
    EXPECT_EQ(g2.at("基番号1"), "5");
    EXPECT_EQ(filled.at(2).texts.at("直接法1-素地価格"), "－－－　　");
    const auto& survey1 = filled.at(3).texts;
    EXPECT_EQ(survey1.at("幅員1"), "6ｍ(市道)");
    EXPECT_FALSE(filled.at(3).shown.at("Label415"));
    EXPECT_EQ(survey1.at("交通-駅直線距離"), "1.5");
    EXPECT_EQ(survey1.at("交通-バス停直線距離"), "1,200");
    EXPECT_EQ(survey1.at("行政-区域区分"), "非線引都市計画区域");
    const auto& survey2 = filled.at(4).texts;
    EXPECT_EQ(survey2.at("幅員"), "6");
    EXPECT_EQ(survey2.at("交通-駅直線距離"), "1,500");
    EXPECT_EQ(survey2.at("交通-バス停直線距離"), "1.2");
    EXPECT_EQ(filled.at(5).texts.at("比準価格求めることが出来ない理由"), "適切な事例がない。");
    EXPECT_EQ(filled.at(5).texts.at("収益価格理由"), "収益価格を求めることができない。");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}

// Case 1's road, transport and legal boxes on the sales page, and its legal box on the cost page,
// card by card.
TEST_F(GolfPages, CaseBoxesOfEachCard) {
    using namespace case_blocks_testing;
    const Boxes sales[] = {
        {"市道  6.5 m未舗装北側\r\n県道 4 m\r\n私道2.5 m未舗装\r\n国道12 m\r\n角地", "新宿三丁目駅\r\n1,200ｍ", "第一種住居地域\r\n(60,200)\r\n準防\r\n高度地区2種31.5m\r\n景観地区最高", 160, 0, 160},
        {"", "バス停前南方\r\n350", "地区計画1種10m", 0, 180, 0},
        {"接面道路なし", "東京駅北口方面から方\r\n800ｍ\r\nバス", "商業地域\r\n(600,400)\r\n防火\r\n高度利用地区\r\n特別用途地区南20m", 0, 180, 160},
        {"区道その他\r\n二方路地", "市役所前バス停\r\n90ｍ", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 0, 160},
    };
    const Boxes costs[] = {
        {"", "", "第一種住居地域(60,200) 準防\r\n高度地区2種31.5m\r\n景観地区最高", 0, 0, 0},
        {"", "", "  地区計画1種10m", 0, 0, 0},
        {"", "", "商業地域(600,400) 防火\r\n高度利用地区\r\n特別用途地区南20m", 0, 0, 0},
        {"", "", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 0, 0},
    };
    auto& s = golf();
    s.SSCheck7Value("0");
    expectEachCard(
        s, [&](const Scenario& card) { writeCard(folder() + "/SO_T03.MDB", "SO_T03_1", {"G1"}, golfControls(), card); },
        {{"G-2-2", [&] { s.PRN_G_2_2("ゴルフ-1", 0, true); }, sales}, {"G-2-1", [&] { s.PRN_G_2_1("ゴルフ-1", 0, true); }, costs}});
    MduPrint_V7::EndPrintJob(1, 1, 1);
}


// The cover's and G-2-2's edge figures: the area by its option and at 0, an empty 住居表示, no issue
// era, and an income page by 間接法 writing only its reason.
TEST_F(GolfPages, EdgeFigures) {
    auto& s = golf();
    collect(s);
    s.PrintMode = 1;
    auto cover = [&](const std::string& land) -> const FilledPage& {
        filled.clear();
        s.PRN_G_1_1(land, 0, true);
        EXPECT_EQ(filled.size(), 1u);
        return filled.at(0);
    };
    auto setRegistry = [](const char* table, int value, const dao::Variant& x) {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute(std::string("UPDATE ") + table + " SET 値 = ? WHERE 標準地番号 = 'ゴルフ-1' AND 頁番号 = 1 AND 値番号 = ?",
                   {x, double(value)});
    };
    struct Area {
        double area;
        bool twoDecimals;
        const char* text;
    } areas[] = {{1234.5, true, "1,234.50"}, {1234.5, false, "1,234.5"}, {0, true, ""}, {0, false, ""}};
    for (const Area& a : areas) {
        setRegistry("実数テーブル", 1, a.area);
        s.SSCheck3.setChecked(a.twoDecimals);
        EXPECT_EQ(cover("ゴルフ-1").texts.at("地積"), a.text) << a.area << " " << a.twoDecimals;
    }
    s.SSCheck3.setChecked(false);
    // An empty 住居表示 prints without brackets; a blank issue era prints none of the four 発行 items.
    setRegistry("文字テーブル", 2, std::string(""));
    setRegistry("文字テーブル", 6, std::string("  "));
    const FilledPage& c = cover("ゴルフ-1");
    EXPECT_EQ(c.texts.at("住居表示"), "");
    for (const char* item : {"発行和暦", "発行年", "発行月", "発行日"}) EXPECT_EQ(c.reached.count(item), 0u) << item;
    EXPECT_EQ(c.texts.at("発行番号1"), "東鑑");
    // G-2-2 of a land whose income page says 間接法: its income block writes 収益価格理由 only.
    filled.clear();
    s.PRN_G_2_2("見込地-1", 0, true);
    ASSERT_EQ(filled.size(), 1u);
    for (const char* item : {"売上高", "純収益", "土地に帰属する純収益", "還元利回り", "収益価格総額"})
        EXPECT_EQ(filled[0].reached.count(item), 0u) << item;
    EXPECT_EQ(filled[0].texts.at("収益価格理由"), "収益価格を求めることができない。");
    MduPrint_V7::EndPrintJob(1, 1, 1);
}

}  // namespace
