// What the large-factory and golf-course report pages would print blank is named before anything goes
// out, found on the pages as they print: under the land and the form, every box the pages show
// whether or not their reader wrote it (a page the land has no row on prints blank all the same), a
// memo, the check sheet's every answer it would print "no" to or leave open, a price never worked out
// (blank, not 0, however often its page was opened), the boxes of the method chosen only, and a case
// gone from its master printing none of its card's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "platform/report/template.h"
#include "print/checks/page_status.h"
#include "print_factory_golf/report_data.h"
#include "sheets/large_factory_sheets.h"
#include "store/navigation.h"
#include "support/check_list.h"
#include "support_print/print_check.h"

namespace {

using fg_testing::ReportData;
namespace fs = std::filesystem;

class SeriesBlanks : public ReportData {
protected:
    void TearDown() override {
        SO_PRN_03::SetPageStatusSource(nullptr);
        SO_PRN_05::SetPageStatusSource(nullptr);
        ReportData::TearDown();
    }
    // The lines of the check list a preview of the marked pages brings, gone on from.
    std::vector<std::string> preview(print::SeriesReportScreen& s) {
        testsupport::CheckList list;
        testsupport::answerCheckList(ui, list, s.name());
        s.SSActiveToolBars1.run("ID_プレビュー");
        return list.lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string listed(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += "\n  " + l;
        return out;
    }
    // What the check says of a box of a form left blank (or printed 0), under the land.
    static std::string blank(const std::string& land, const std::string& form, const std::string& what,
                             const std::string& printsAs = {}) {
        return "[" + land + "] " + form + "の" + MduPrint_V7::NotEntered(what, printsAs);
    }
    void mark(print::SeriesReportScreen& s, const std::string& land, std::initializer_list<int> columns) {
        for (int c : columns) s.vaSpread1.SetText(c, rowOf(s, land), "1");
    }
    // The text each template's item held on the pages the last preview made (the first such page).
    std::string printed(const std::string& templ, const std::string& item) const {
        const FilledPage* f = filledOf(templ);
        if (!f) return "(no page)";
        const auto it = f->texts.find(item);
        return it == f->texts.end() ? "(no item)" : it->second;
    }
};

// Every answer of the check sheet that it would print "no" to is named with its item's number, the
// form it asks of and its words, whatever the 不正数 counts (the large factory's item 20, the golf
// items 11 and 13); an item left unanswered is named so; one that does not apply to the land is not.
TEST_F(SeriesBlanks, TheCheckSheetNamesEachItemItWouldAnswerNoOrLeaveOpen) {
    struct Case {
        int kind;
        const char* land;
        std::vector<std::pair<int, int>> answers;  // item, answer (else 1)
        std::vector<std::string> named;
        std::vector<int> notNamed;
    } const cases[] = {
        {4, "大工場-A", {{20, 2}, {9, 2}, {22, 3}},
         {"[大工場-A] のチェックシート項目9（様式Ｆ－１－２）：「３(1)③　収益価格」の表示があるか又は様式F－２－２「４(3)-2　収益還元法が"
          "適用できない場合その理由」の入力があるか（答えは「ない」）。確認して下さい！",
          "[大工場-A] のチェックシート項目20（様式Ｆ－４－４）：イ､ロ､ヘ､ヌ､ルの括弧内についてすべて入力されているか（答えは"
          "「無又は不完全」）。確認して下さい！"},
         {22}},
        {6, "ゴルフ-1", {{11, 2}, {13, 2}, {12, 0}},
         {"[ゴルフ-1] のチェックシート項目11（様式Ｇ－１－２）：「３(4)⑥公示価格等規（比）準額」の入力があるか（答えは「ない」）。確認して下さい！",
          "[ゴルフ-1] のチェックシート項目12（様式Ｇ－１－２）：「３(6)鑑定評価額(単価)」の入力があるか（答えがありません）。確認して下さい！",
          "[ゴルフ-1] のチェックシート項目13（様式Ｇ－１－２）：「３(7)地価変動率」の入力があるか（答えは「ない」）。確認して下さい！"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.land);
        addLand(c.kind == 4 ? 1 : 2, c.land, c.kind, 1);
        auto source = [answers = c.answers](const std::string&) {
            std::array<std::int16_t, 27> a{};
            for (int n = 1; n <= 24; ++n) a[std::size_t(n)] = 1;
            for (const auto& [n, v] : answers) a[std::size_t(n)] = std::int16_t(v);
            return a;
        };
        print::SeriesReportScreen& s = c.kind == 4 ? static_cast<print::SeriesReportScreen&>(factory()) : golf();
        if (c.kind == 4) SO_PRN_03::SetPageStatusSource(source);
        else SO_PRN_05::SetPageStatusSource(source);
        mark(s, c.land, {7});
        const auto lines = preview(s);
        for (const auto& l : c.named) EXPECT_TRUE(has(lines, l)) << l << listed(lines);
        for (const auto& l : lines) {
            for (int n : c.notNamed)
                EXPECT_EQ(l.find("チェックシート項目" + std::to_string(n) + "（"), std::string::npos) << l;
        }
        const auto items = std::count_if(lines.begin(), lines.end(),
                                         [](const std::string& l) { return l.find("のチェックシート項目") != std::string::npos; });
        EXPECT_EQ(std::size_t(items), c.named.size()) << listed(lines);
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

// A memo of the summary page cleared prints an empty box: named by what the form calls it, as the
// market's is (the individual factors of F-1-2 item (5) and G-1-2's).
TEST_F(SeriesBlanks, AMemoClearedOnTheSummaryPageIsNamed) {
    factoryLandA();
    golfLand("ゴルフ-1", 2, 6, true);
    for (const auto& [page, land] : {std::pair{"SO_22", "大工場-A"}, std::pair{"SO_38", "ゴルフ-1"}}) {
        store::PageValues cleared;
        cleared.memos[{1, 7}] = std::string();
        save(page, land, cleared);
    }
    {
        store::PageValues market;
        market.memos[{1, 2}] = std::string();
        save("SO_20", "大工場-A", market);
    }
    auto& f = factory();
    mark(f, "大工場-A", {8});
    auto lines = preview(f);
    EXPECT_TRUE(has(lines, blank("大工場-A", "F-1-2", "個別的要因の比較"))) << listed(lines);
    EXPECT_TRUE(has(lines, blank("大工場-A", "F-1-2", "市場の特性"))) << listed(lines);
    f.SSActiveToolBars1.run("ID_戻る");
    auto& g = golf();
    mark(g, "ゴルフ-1", {8});
    lines = preview(g);
    EXPECT_TRUE(has(lines, blank("ゴルフ-1", "G-1-2", "個別的要因の比較"))) << listed(lines);
}

// A price nobody worked out prints blank on F-1-2 and F-2-2 and is named, before and after its page
// (the income page) was merely opened and left: opening a page changes nothing the report prints.
TEST_F(SeriesBlanks, APriceNeverWorkedOutPrintsBlankWhetherOrNotItsPageWasOpened) {
    registry("大工場-A", 1, 4, 1, false);
    auto run = [&](const char* when) {
        SCOPED_TRACE(when);
        auto& s = factory();
        collect(s);
        filled.clear();
        mark(s, "大工場-A", {8, 10});
        const auto lines = preview(s);
        EXPECT_EQ(printed("Qv_F-1-2", "収益価格"), "");
        EXPECT_EQ(printed("Qv_F-2-2", "収益価格"), "");
        EXPECT_TRUE(has(lines, blank("大工場-A", "F-1-2", "収益価格"))) << listed(lines);
        EXPECT_TRUE(has(lines, blank("大工場-A", "F-2-2", "収益価格"))) << listed(lines);
        for (const auto& l : lines) EXPECT_EQ(l.find("0で印刷されます"), std::string::npos) << l;
        s.SSActiveToolBars1.run("ID_戻る");
    };
    run("never opened");
    sheets::RegisterLargeFactorySheets();
    forms::Form menu("SO_MENU1");
    forms::Form* page = SOU_SOUZO::OpenPageFromMenu("SO_18", menu);
    ASSERT_NE(page, nullptr);
    auto* tools = dynamic_cast<forms::Toolbar*>(page->find("SSActiveToolBars1"));
    ASSERT_NE(tools, nullptr);
    tools->run("ID_戻る");
    ASSERT_TRUE(fs::exists(SOU_SOUZO::PageDatabasePath("SO_18")));
    run("opened and left");
}

// The golf cost page chosen by ②直接法: the boxes of ① and ③ print what they hold (nothing here) and
// are named for nothing; a box of ② left blank is named.
TEST_F(SeriesBlanks, TheGolfCostPageNamesTheBlanksOfTheMethodChosenOnly) {
    golfLand("ゴルフ-1", 1, 6, true);
    store::PageValues cost;
    cost.numbers[{3, 0}] = 0;
    cost.numbers[{3, 1}] = 1;
    for (int v = 1; v <= 43; ++v) cost.numbers[{1, double(v)}] = 0;  // ①: no cases, no costs
    for (int v = 61; v <= 78; ++v) cost.numbers[{1, double(v)}] = 0;  // ③
    cost.numbers[{1, 94}] = 0;
    cost.numbers[{1, 51}] = 0;  // ② without its 造成工事費
    save("SO_32", "ゴルフ-1", cost);
    auto& g = golf();
    mark(g, "ゴルフ-1", {9});
    const auto lines = preview(g);
    EXPECT_TRUE(has(lines, blank("ゴルフ-1", "G-2-1", "直接法・造成工事費"))) << listed(lines);
    for (const auto& l : lines)
        for (const char* notChosen : {"素地価格が", "造成工事費・設計費が", "造成工事費・バンカーが", "間接法・取得価格が", "間接法・積算価格が"})
            EXPECT_EQ(l.find(notChosen), std::string::npos) << l;
}

// G-2-1's columns of the methods ② and ③: a column that holds no amount holds only the factors a
// cleared column starts with (100): they print blank, as its amounts do, named for nothing while
// another method is chosen (③ of the first method prints its dashes) and named where its own method is
// chosen; a column that holds amounts prints its factors as stored; with no method chosen every blank
// box is named.
TEST_F(SeriesBlanks, TheGolfCostPagePrintsNoFactorsForAMethodNobodyChose) {
    const char* const directFactors[] = {"直接法-事情補正", "直接法-時点修正", "直接法-標準化補正", "直接法-時点修正2",
                                         "直接法-事情補正2", "直接法-時点修正3"};
    const char* const indirectFactors[] = {"間接法-事情補正", "間接法-時点修正", "間接法-標準化補正", "間接法-時点修正2",
                                           "間接法-標準化補正1", "間接法-時点修正3", "間接法-地域格差"};
    struct Case {
        const char* what;
        int chosen;            // -1: none
        bool directAmounts, indirectAmounts;
        bool directShown, indirectShown;
        double firstFactor = 100;  // ②'s 事情補正 as stored
    } const cases[] = {
        {"② chosen, ③ cleared", 1, true, false, true, false},
        {"③ chosen, ② cleared", 2, false, true, false, true},
        {"② chosen with nothing in it", 1, false, false, false, false},
        {"② chosen, ③ holding amounts", 1, true, true, true, true},
        {"none chosen, both cleared", -1, false, false, false, false},
        {"② chosen, a factor typed before its amounts", 1, false, false, false, false, 95},
    };
    golfLand("ゴルフ-1", 1, 6, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::PageValues cost;
        for (int i = 0; i <= 3; ++i) cost.numbers[{3, double(i)}] = i == c.chosen ? 1 : 0;
        for (int v : {44, 51, 55, 47, 54, 58, 59, 60}) cost.numbers[{1, double(v)}] = c.directAmounts ? 20000 + v : 0;
        for (int v : {61, 68, 72, 64, 71, 75, 77, 78}) cost.numbers[{1, double(v)}] = c.indirectAmounts ? 30000 + v : 0;
        for (int v : {45, 46, 52, 53, 56, 57, 62, 63, 69, 70, 73, 74, 76}) cost.numbers[{1, double(v)}] = 100;
        cost.numbers[{1, 45}] = c.firstFactor;
        // The first method empty too: its bottom line, worked out again by the check, prints dashes.
        for (int v : {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 94})
            cost.numbers[{1, double(v)}] = 0;
        save("SO_32", "ゴルフ-1", cost);
        auto& g = golf();
        collect(g);
        filled.clear();
        mark(g, "ゴルフ-1", {9});
        const auto lines = preview(g);
        for (const char* item : directFactors) {
            const bool typed = item == directFactors[0] && c.firstFactor != 100;
            EXPECT_EQ(printed("Qv_G-2-1", item), typed ? "95.0" : c.directShown ? "100.0" : "") << item;
            if (typed) continue;
            const bool named = has(lines, blank("ゴルフ-1", "G-2-1", std::string("直接法・") + (std::string(item).find("事情") != std::string::npos ? "事情補正" : std::string(item).find("標準") != std::string::npos ? "標準化補正" : "時点修正")));
            if (c.chosen == -1 || (c.chosen == 1 && !c.directAmounts)) EXPECT_TRUE(named) << item << listed(lines);
        }
        for (const char* item : indirectFactors) EXPECT_EQ(printed("Qv_G-2-1", item), c.indirectShown ? "100.0" : "") << item;
        EXPECT_EQ(printed("Qv_G-2-1", "直接法1-素地価格"), "－－－　　");
        for (const auto& l : lines) {
            if (c.chosen != 2 && c.chosen != -1) EXPECT_EQ(l.find("G-2-1の間接法・"), std::string::npos) << l;
            if (c.chosen != 1 && c.chosen != -1) EXPECT_EQ(l.find("G-2-1の直接法・"), std::string::npos) << l;
        }
        if (c.chosen == -1) EXPECT_TRUE(has(lines, blank("ゴルフ-1", "G-2-1", "間接法・地域格差"))) << listed(lines);
        g.SSActiveToolBars1.run("ID_戻る");
    }
}

// Each line says which form and page it means: the survey sheet's blanks by F-3 (they read as the
// land's price otherwise), and a page the land has no row on by its number in the series, where two
// pages bear one title (page 4 filled, page 13 not).
TEST_F(SeriesBlanks, EachLineNamesItsFormAndPage) {
    registry("大工場-A", 1, 4, 1, false);
    factorySurvey("大工場-A", "市道", "", "無", "中間画地", "中間画地");
    dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H4"))
        .execute("UPDATE 文字テーブル SET 値 = '' WHERE 標準地番号 = '大工場-A' AND 頁番号 = 1 AND 値番号 = 31");  // 用途地域
    {
        store::PageValues standard;
        standard.numbers[{1, 1}] = 98000;
        save("SO_20", "大工場-A", standard);
    }
    auto& s = factory();
    mark(s, "大工場-A", {13, 16});  // F-3, F-4-3
    const auto lines = preview(s);
    EXPECT_TRUE(has(lines, blank("大工場-A", "F-3", "行政・用途地域"))) << listed(lines);
    EXPECT_TRUE(has(lines, "[大工場-A] の試算価格の調整と標準価格の査定データが存在しません（13頁）。")) << listed(lines);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("（4頁）"), std::string::npos) << l;
        // No line of the pages' boxes without its form.
        if (l.find("が入力されていません（") != std::string::npos && l.find("チェックシート") == std::string::npos &&
            l.find("の標準宅地調書") == std::string::npos && l.find("借地権割合が入力") == std::string::npos &&
            l.find("で採用している") == std::string::npos)
            EXPECT_TRUE(l.find("] F-") != std::string::npos) << l;
    }
}

// A case adopted on a page and then deleted from its master: its column prints none of what its card
// gave (no 0.00 for the monthly rate the card held, no key of the page in the row of the cards'
// numbers, blank as the numbers of cards without one) nor what the page copied from the card when it
// adopted it (place, date, area, price, corrections, the card's estimate), only the page's own
// figures; the check names each blank and the gone case. Each case page of both series.
TEST_F(SeriesBlanks, ACaseGoneFromItsMasterPrintsNoneOfItsCardsValues) {
    struct Case {
        const char* page;
        bool golf;
        const char* land;
        const char* master;
        const char* key;
        int column;
        const char* templ;
        const char* form;
        std::vector<const char*> blanks;  // and named
        std::vector<const char*> kept;    // the page's own figures
    } const cases[] = {
        {"F-2-1", false, "大工場-A", "SO_T02.MDB", "T1", 9, "Qv_F-2-1", "F-2-1",
         {"所在1", "取引年1", "取引月1", "取引地積1", "更地金額1", "取引事情1", "取引時点1", "取引建付1", "取引標準1", "取引推定1",
          "取引月率1", "標準-街路1", "類型1"},
         {"取引地域1", "取引試算1"}},
        {"F-4-2", false, "大工場-A", "SO_T02.MDB", "L1", 15, "Qv_F-4-2", "F-4-2",
         {"所在1", "取引年1", "取引月1", "取引地積1", "更地金額1", "取引事情1", "取引時点1", "個別条件1", "標準化補正-借地条件1",
          "取引推定1", "類型1"},
         {"地域条件1", "地域要因-借地条件1"}},
        {"G-2-1", true, "ゴルフ-1", "SO_T03.MDB", "G1", 9, "Qv_G-2-1", "G-2-1",
         {"所在1", "取引年月1", "取引地積1", "更地金額1", "取引事情1", "取引時点1", "個別条件1", "類型1"},
         {"推定価格1", "取引推定1"}},
        {"G-2-2", true, "ゴルフ-1", "SO_T03.MDB", "G1", 10, "Qv_G-2-2", "G-2-2",
         {"所在1", "取引年1", "取引月1", "取引地積1", "更地金額1", "取引事情1", "取引時点1", "取引建付1", "取引標準1", "取引月率1",
          "類型1"},
         {"取引推定1", "取引試算1"}},
    };
    factoryLandA();
    golfLand("ゴルフ-1", 2, 6, true);
    {
        dao::Database db = dao::Database::open(folder() + "/SO_T02.MDB");
        db.execute("UPDATE 実数テーブル SET 値 = 0.3 WHERE 管理名 = 'T1' AND コントロール番号 = 24");
    }
    // The case's page previewed by the cards' own numbers; the check list's lines.
    auto previewPage = [&](const Case& c) {
        auto& s = c.golf ? static_cast<print::SeriesReportScreen&>(golf()) : factory();
        s.SSCheck7Value("1");
        collect(s);
        filled.clear();
        mark(s, c.land, {c.column});
        const auto lines = preview(s);
        s.SSActiveToolBars1.run("ID_戻る");
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        previewPage(c);
        for (const char* item : c.blanks) EXPECT_NE(printed(c.templ, item), "") << "before: " << item;
        if (std::string(c.page) == "F-2-1") {
            EXPECT_EQ(printed("Qv_F-2-1", "事例番号1"), "大規模T1");
            EXPECT_NE(printed("Qv_F-2-1", "取引月率1").find("0.30"), std::string::npos);
        }
    }
    for (const char* master : {"SO_T02.MDB", "SO_T03.MDB"})
        for (const char* table : {"主テーブル", "実数テーブル", "文字テーブル"})
            dao::Database::open(folder() + "/" + master)
                .execute(std::string("DELETE FROM ") + table + " WHERE 管理名 IN ('T1', 'L1', 'G1')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto lines = previewPage(c);
        EXPECT_EQ(printed(c.templ, "事例番号1"), "");
        EXPECT_EQ(printed(c.templ, "番号1"), "");
        EXPECT_NE(printed(c.templ, "事例番号2"), "");
        for (const char* item : c.blanks) {
            EXPECT_EQ(printed(c.templ, item), "") << item;
            const report::Item* it = nullptr;
            if (const auto tpl = report::cachedTemplate(MduPrint_V7::TemplatePath(std::string(c.templ) + ".crf")))
                for (const auto& i : tpl->items)
                    if (i.name == item) it = &i;
            ASSERT_NE(it, nullptr) << item;
            if (!it->blankReason.empty()) continue;
            EXPECT_TRUE(has(lines, blank(c.land, c.form, it->checkName))) << item << listed(lines);
        }
        for (const char* item : c.kept) EXPECT_NE(printed(c.templ, item), "") << item;
        EXPECT_TRUE(has(lines, blank(c.land, c.form, "事例番号"))) << listed(lines);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(std::string(c.key) + "－1の") != std::string::npos && l.find("存在しません") != std::string::npos;
        })) << listed(lines);
    }
}

// A land with nothing entered but its registry, of each series: every box each page shows is named
// before anything goes out (F-2-2's and G-2-2's breakdowns among them: nobody chose a method that
// would make them not apply), a page the land has no sheet for is named whole, and no box is left
// blank without a word.
TEST_F(SeriesBlanks, ALandWithNothingEnteredHasEveryBoxNamed) {
    struct Series {
        const char* land;
        int kind;
        std::vector<std::pair<const char*, const char*>> named;  // form, box
        std::vector<const char*> methodPages;
        const char* range;  // 実地調査を行った範囲, part of the land; the reason why part was left out blank
        const char* cover;
    } const series[] = {
        {"大工場-A", 4,
         {{"F-2-2", "造成事例番号"}, {"F-2-2", "造成所在"}, {"F-2-2", "取得価格"}, {"F-2-2", "造成工事費"}, {"F-2-2", "付帯費用"},
          {"F-2-2", "有効率"}, {"F-2-2", "再調達原価"}, {"F-2-2", "熟成度修正"}, {"F-2-2", "総収益"}, {"F-2-2", "還元利回り"},
          {"F-2-2", "収益価格総額"}, {"F-2-2", "収益価格"}, {"F-4-2", "総収益"}},
         {"SO_18", "SO_19", "SO_27"}, "対象地及び近隣地域", "F-1-1"},
        {"ゴルフ-1", 6,
         {{"G-2-2", "売上高"}, {"G-2-2", "総費用"}, {"G-2-2", "純収益"}, {"G-2-2", "建物に帰属する純収益"},
          {"G-2-2", "土地に帰属する純収益"}, {"G-2-2", "還元利回り"}, {"G-2-2", "収益価格総額"}, {"G-2-2", "収益価格"},
          {"G-2-2", "比準価格"}, {"G-2-1", "間接法・地域格差"}},
         {"SO_32", "SO_34", "SO_35"}, "対象地の一部", "G-1-1"},
    };
    for (const Series& c : series) {
        SCOPED_TRACE(c.land);
        registry(c.land, 1, c.kind, 1, false);
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            for (const auto& [v, t] : {std::pair{12, c.range}, std::pair{13, ""}})
                db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                           {std::string(t), std::string(c.land), double(v)});
        }
        auto& s = c.kind == 4 ? static_cast<print::SeriesReportScreen&>(factory()) : golf();
        s.SSCheck11.setChecked(true);  // the appraiser's name on the cover
        s.CSCmdBtn1[2].click();        // 全On
        testsupport::CheckList list;
        const auto unnamed = print_check::blanksLeftUnnamed([&] {
            testsupport::answerCheckList(ui, list, s.name(), true);
            s.SSActiveToolBars1.run("ID_プレビュー");
        });
        EXPECT_EQ(unnamed, std::vector<std::string>{});
        for (const auto& [form, what] : c.named) EXPECT_TRUE(has(list.lines, blank(c.land, form, what))) << form << " " << what << list.listed();
        EXPECT_TRUE(has(list.lines, blank(c.land, c.cover, "実地調査の一部を実施"))) << list.listed();
        EXPECT_TRUE(std::any_of(list.lines.begin(), list.lines.end(), [](const std::string& l) {
            return l.find("の標準宅地調書が入力されていません（") != std::string::npos;
        })) << list.listed();
        // The check sheet circles no 「一致」 for figures nobody entered (G-4's 2(4) 総額 and 単価 among
        // them): those items are named unanswered.
        for (int item : c.kind == 4 ? std::vector<int>{5, 6, 14} : std::vector<int>{5, 6}) {
            const std::string start = "[" + std::string(c.land) + "] のチェックシート項目" + std::to_string(item) + "（";
            EXPECT_TRUE(std::any_of(list.lines.begin(), list.lines.end(), [&](const std::string& l) {
                return l.rfind(start, 0) == 0 && l.find("（答えがありません）") != std::string::npos;
            })) << item << list.listed();
        }
        // The same with the method pages holding the land's row and nothing chosen on them.
        for (const char* page : c.methodPages) putHead(page, c.land);
        const auto stillUnnamed = print_check::blanksLeftUnnamed([&] {
            testsupport::answerCheckList(ui, list, s.name(), true);
            s.SSActiveToolBars1.run("ID_プレビュー");
        });
        EXPECT_EQ(stillUnnamed, std::vector<std::string>{});
        for (const auto& [form, what] : c.named) EXPECT_TRUE(has(list.lines, blank(c.land, form, what))) << form << " " << what << list.listed();
        EXPECT_TRUE(ui.pending().empty());
        s.SSActiveToolBars1.run("ID_戻る");
        std::filesystem::remove(SOU_SOUZO::RegistryPath());
    }
}

// Each series' check is found on its own pages: every page of the series printed for a land whose
// pages are all filled (and one whose are not), each box of each of its templates that the pages
// show, left blank in its turn, is named before anything goes out, under the land and the form.
TEST_F(SeriesBlanks, EachBoxOfEachTemplateOfTheSeriesLeftBlankIsNamed) {
    struct Series {
        const char* name;
        std::function<void()> lands;
        std::function<print::SeriesReportScreen&()> screen;
    };
    const Series series[] = {
        {"large factory", [this] { factoryLandA(), factoryLandI(), factorySurvey("大工場-A", "市道", "", "無", "中間画地", "中間画地"); },
         [this]() -> print::SeriesReportScreen& { return factory(); }},
        {"golf", [this] { golfLand("ゴルフ-1", 1, 6, true), golfLand("見込地-1", 2, 5, false); },
         [this]() -> print::SeriesReportScreen& { return golf(); }},
    };
    for (const Series& c : series) {
        SCOPED_TRACE(c.name);
        c.lands();
        auto& s = c.screen();
        s.SSCheck11.setChecked(true);  // the appraiser's name on the cover
        s.CSCmdBtn1[2].click();        // 全On
        std::set<std::string> templates;
        print_check::expectEveryWrittenBlankNamed([&] {
            testsupport::CheckList list;
            testsupport::answerCheckList(ui, list, s.name(), true);
            s.SSActiveToolBars1.run("ID_プレビュー");
            return list.lines;
        });
        // Every page of the series was among them.
        MduPrint_V7::SetRehearsalWatcher([&](const std::vector<MduPrint_V7::RehearsedPage>& pages) {
            for (const auto& p : pages) templates.insert(MduPrint_V7::TemplateFileOf(*p.page));
        });
        testsupport::CheckList list;
        testsupport::answerCheckList(ui, list, s.name(), true);
        s.SSActiveToolBars1.run("ID_プレビュー");
        MduPrint_V7::SetRehearsalWatcher(nullptr);
        for (const auto& p : s.config().pages) {
            bool printed = false;
            for (const auto& t : templates) printed = printed || t.rfind(std::string("Qv_") + p.code, 0) == 0;
            EXPECT_TRUE(printed) << p.code;
        }
        EXPECT_TRUE(ui.pending().empty());
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

}  // namespace
