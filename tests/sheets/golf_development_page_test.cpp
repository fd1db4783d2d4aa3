// The golf-course report's page 2, the development approach: its arithmetic on worked figures, and
// the page as a user works it: cases adopted and locked, the regional-difference hint, the checks
// that empty their factor, the published-price card picked by its kind, the clears, and everything
// there again when the page is opened anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_32.h"
#include "sheets/SO_33.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/golf_sheets.h"
#include "store/creator.h"
#include "support/select_script.h"

namespace fs = std::filesystem;
using sheet_testing::GeneralPagesFixture;

namespace {

// --- arithmetic --------------------------------------------------------------------------------------

std::vector<double> boxes(std::initializer_list<std::pair<int, double>> values) {
    std::vector<double> n(78, 0.0);
    for (const auto& [i, v] : values) n[static_cast<std::size_t>(i)] = v;
    return n;
}

TEST(GolfDevelopmentArithmetic, CasesAverageAndIncomeCase) {
    std::array<bool, 9> checks{};
    checks[3] = checks[6] = true;
    // Case a: 50000 x 1 x 1.02 x 1 (no building deduction) x 1 x 100/80; case b unpriced with leftovers.
    auto n = boxes({{5, 50000}, {6, 100}, {7, 102}, {9, 100}, {10, 80}, {17, 99}, {18, 1}, {22, 777}, {43, 0.05}});
    sheets::GolfDevelopmentCases(n, checks);
    EXPECT_EQ(n[11], 63800);
    EXPECT_TRUE(checks[0]) << "no building deduction: its box ticked";
    EXPECT_FALSE(checks[1]);
    for (int i = 16; i <= 22; ++i) EXPECT_EQ(n[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_FALSE(checks[2] || checks[3]);
    EXPECT_EQ(n[34], 63800) << "only priced rows count";
    // No net income: 36-42 and 44 emptied, the rate kept, boxes 6 and 7 cleared.
    EXPECT_EQ(n[44], 0);
    EXPECT_EQ(n[43], 0.05);
    EXPECT_FALSE(checks[6]);

    auto m = boxes({{16, 40000}, {36, 2000}, {37, 100}, {38, 105}, {40, 100}, {41, 125}, {43, 0.05}});
    sheets::GolfDevelopmentCases(m, checks);
    EXPECT_EQ(m[22], 40000);
    EXPECT_EQ(m[34], 40000) << "the average of b alone";
    EXPECT_EQ(m[42], 1680);   // 2000 x 1.05 x 100/125
    EXPECT_EQ(m[44], 33600);  // 1680 / 0.05
    EXPECT_TRUE(checks[6]);
    EXPECT_FALSE(checks[7]);
    auto none = boxes({});
    sheets::GolfDevelopmentCases(none, checks);
    EXPECT_EQ(none[34], 0);

    // The hint: the row's product with its regional factor as it stands (63750) against a typed 70000.
    auto h = boxes({{5, 50000}, {6, 100}, {7, 102}, {9, 100}, {10, 80}, {11, 70000}});
    EXPECT_EQ(sheets::GolfDevelopmentImpliedRegional(h, 11), 91.1);
    h[11] = 0;
    EXPECT_FALSE(sheets::GolfDevelopmentImpliedRegional(h, 11));
    EXPECT_FALSE(sheets::GolfDevelopmentImpliedRegional(h, 12));
}

TEST(GolfDevelopmentArithmetic, TheDevelopmentApproachItems) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> change;
        std::vector<std::pair<int, double>> expect;
    } cases[] = {
        {"the worked example", {},
         {{56, 30000}, {58, 18000}, {61, 5250}, {64, 0}, {66, 1103}, {67, 6353}, {68, 11647}, {71, 10564}, {75, 7937},
          {76, 7940}}},
        {"no first discount period", {{69, 0}}, {{71, 0}, {75, 0}, {76, 11600}}},
        {"no first discount rate", {{70, 0}}, {{71, 0}, {76, 11600}}},
        {"no second period: one period at its rate", {{73, 0}, {74, 0.05}}, {{75, 10061}}},
        {"no second period nor rate", {{73, 0}, {74, 0}}, {{75, 10564}}},
        {"r takes no part", {{72, 0.5}}, {{75, 7937}, {76, 7940}}},
        {"no usable-lot ratio", {{57, 0}}, {{58, 30000}}},
        {"a rate of -1 leaves the item at 0", {{70, -1}}, {{71, 0}}},
        {"a base below zero with a fractional power", {{59, -2}, {60, 0.5}}, {{61, 0}}},
        {"huge periods", {{60, 1e6}, {69, 1e6}}, {{61, 0}, {71, 0}}},
    };
    for (const Case& c : cases) {
        auto n = boxes({{53, 30000}, {57, 60}, {59, 0.05}, {54, 5000}, {60, 1}, {55, 1000}, {65, 2}, {69, 2}, {70, 0.05},
                        {73, 3}, {74, 0.1}});
        for (const auto& [i, v] : c.change) n[static_cast<std::size_t>(i)] = v;
        std::array<bool, 9> checks{};
        sheets::GolfDevelopmentApproach(n, checks);
        for (const auto& [i, v] : c.expect) EXPECT_NEAR(n[static_cast<std::size_t>(i)], v, 1e-9) << c.what << " box " << i;
        for (double v : n) EXPECT_TRUE(std::isfinite(v)) << c.what;
    }
    // The published land's price: 100000 x 1.03 x 100/95 x 100/110, three figures; none without a price.
    auto p = boxes({{48, 100000}, {49, 103}, {50, 95}, {51, 110}});
    std::array<bool, 9> checks{};
    checks[8] = true;
    sheets::GolfDevelopmentApproach(p, checks);
    EXPECT_EQ(p[52], 98600);
    EXPECT_FALSE(checks[8]);
    p[48] = 0;
    p[51] = 0;
    sheets::GolfDevelopmentApproach(p, checks);
    EXPECT_EQ(p[52], 0);
    EXPECT_FALSE(checks[8]) << "without a price the box is left as it was";
}

// --- the page ----------------------------------------------------------------------------------------

class GolfDevelopmentPage : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterGolfSheets();
        addLand(1, "G-1", 5, 0);
        addLand(2, "G-2", 6, 0);
    }
    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }
    void addCase(const std::string& name, double number, double price, double building) {
        const std::string path = folder() + "/SO_T03.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT03Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) VALUES (?,?,1,?,?,6,4,250000,?,100,102,?,0,100)",
            {name, number, std::string("○○町字山林"), std::string("令和"), price, building});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {name, number, std::string("SO_T03_1"), 63.0, std::string("字山林") + name});
    }
    void addCard(const std::string& name, double number, double landClass, double price) {
        const std::string path = store::valuationFilePath("SO_K04.MDB");
        if (!fs::exists(path)) Sou_jirei::CreateK04Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, 個別補正) "
            "VALUES (?,?,?,7,2,?,?,103,95)",
            {name, number, std::string("○○ゴルフ"), landClass, price});
    }
};

TEST_F(GolfDevelopmentPage, CasesCardAndApproachAsAUserWorksThePage) {
    addCase("G", 1, 50000, 0);
    addCase("G", 2, 40000, 100);
    addCard("K", 1, 1, 100000);
    addCard("K", 2, 2, 90000);
    EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt("SO_33"));

    auto& p = open<sheets::SO_33>("SO_33");
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImText1[0].text(), "G-1");
    EXPECT_EQ(p.cmdPage[0].caption(), "転換後造成後の更地を想定した価格");

    // Cases a and b from the selection dialog: copied, locked, computed.
    testsupport::adoptRows(ui, {1, 2});
    p.CSCmdBtn2[5].click();
    ASSERT_EQ(p.ImText1[1].text(), "G");
    EXPECT_EQ(p.ImText1[16].text(), "字山林G");
    EXPECT_EQ(p.ImNumber1[5].value(), 50000);
    EXPECT_TRUE(p.ImNumber1[5].locked());
    EXPECT_FALSE(p.SSCheck1[0].enabled());
    EXPECT_FALSE(p.ImNumber1[10].locked()) << "the regional difference is the page's";
    enter(p.ImNumber1[10], "80");
    EXPECT_EQ(p.ImNumber1[11].value(), 63800);
    EXPECT_TRUE(p.SSCheck1[0].checked());
    EXPECT_FALSE(p.SSCheck1[1].checked());
    EXPECT_EQ(p.ImNumber1[22].value(), 40800);
    EXPECT_EQ(p.ImNumber1[34].value(), 52300);   // (63800 + 40800) / 2

    // The hint: a typed result shows the regional difference that gives it (over the present one),
    // and the row's 地域格差 becomes the one that gives it: 80 x 0.911 = 72.9, and 63,800 x 80/72.9
    // = 70,014 is 70,000 to three figures.
    // The 地域格差 typed before is named as the one replaced.
    ui.answerMsgBox("地域格差に入力された 80.0 を、入力された 70,000 から求めた 72.9 に置き換えました。", forms::vbOK);
    enter(p.ImNumber1[11], "70000");
    EXPECT_EQ(p.Label2[0].caption(), "地域格差＝91.1");
    EXPECT_EQ(p.ImNumber1[10].value(), 72.9);
    EXPECT_EQ(p.ImNumber1[11].value(), 70000);
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[10]);

    // Ticking b's regional box empties its factor; clearing slot b empties the row and unlocks it.
    enter(p.ImNumber1[21], "90");
    p.SSCheck1[3].click();
    EXPECT_EQ(p.ImNumber1[21].value(), 0);
    EXPECT_EQ(p.ImNumber1[22].value(), 40800);
    ui.answerMsgBox("Ｙ事例をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[2].click();
    EXPECT_EQ(p.ImText1[4].text(), "");
    EXPECT_EQ(p.ImNumber1[16].value(), 0);
    EXPECT_EQ(p.ImText1[17].text(), "");
    EXPECT_FALSE(p.ImNumber1[16].locked());
    EXPECT_EQ(p.ImNumber1[34].value(), 70000);

    // The published card: refused without a kind, then a 基準地 picked from its list.
    p.cmdPage[1].click();
    ui.answerMsgBox("標準地・基準地の区分を選択してください。！", forms::vbOK);
    p.CSCmdBtn2[0].click();
    p.SSOption1[1].click();
    ui.onModal("SO_33_G2", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_33_G2&>(f);
        EXPECT_EQ(list.vaSpread1.MaxRows(), 1) << "基準地 only";
        list.vaSpread1.dblClickCell(1, 1);
    });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImText1[15].text(), "K");
    EXPECT_EQ(p.ImNumber1[77].value(), 2);
    EXPECT_EQ(p.ImText1[12].text(), "○○ゴルフ");
    EXPECT_EQ(p.ImNumber1[48].value(), 90000);
    EXPECT_TRUE(p.ImNumber1[48].locked());
    EXPECT_TRUE(p.SSCheck1[8].checked());
    EXPECT_EQ(p.ImNumber1[52].value(), 97600);   // 90000 x 1.03 x 100/95

    // The development approach of the worked example.
    const std::pair<int, const char*> typed[] = {{53, "30000"}, {54, "5000"}, {55, "1000"}, {57, "60"}, {59, "0.05"},
                                                 {60, "1"},     {65, "2"},    {69, "2"},    {70, "0.05"}, {73, "3"},
                                                 {74, "0.1"}};
    for (const auto& [box, text] : typed) enter(p.ImNumber1[box], text);
    EXPECT_EQ(p.ImNumber1[56].value(), 30000);
    EXPECT_EQ(p.ImNumber1[66].value(), 1103);
    EXPECT_EQ(p.ImNumber1[71].value(), 10564);
    EXPECT_EQ(p.ImNumber1[76].value(), 7940);

    // Everything there again when the page is opened anew; the copied values come from the stores.
    p.SSActiveToolBars1.run("ID_戻る");
    {
        dao::Database db = dao::Database::open(folder() + "/SO_T03.MDB");
        db.execute("UPDATE 主テーブル SET 土地取引価格 = 60000 WHERE 管理名 = 'G' AND 管理番号 = 1");
    }
    auto& q = open<sheets::SO_33>("SO_33");
    EXPECT_TRUE(q.SSOption1[1].value());
    EXPECT_EQ(q.ImNumber1[5].value(), 60000);
    EXPECT_EQ(q.ImNumber1[11].value(), 84000);   // 60000 x 1.02 x 100/72.9 to three figures
    EXPECT_EQ(q.ImNumber1[48].value(), 90000);
    EXPECT_TRUE(q.ImNumber1[48].locked());
    EXPECT_EQ(q.ImNumber1[76].value(), 7940);
    EXPECT_TRUE(q.SSCheck1[8].checked());

    // Clearing the card leaves the decided price and empties the check.
    ui.answerMsgBox("標準地基準地をクリアしますか？", forms::vbOK);
    q.CSCmdBtn1[7].click();
    EXPECT_EQ(q.ImNumber1[52].value(), 0);
    EXPECT_EQ(q.ImNumber1[53].value(), 30000);
    EXPECT_FALSE(q.ImNumber1[48].locked());
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfDevelopmentPage, NoCaseDatabaseKeepsTheStoredValuesAndTheirLocks) {
    putHead("SO_33", "G-1");
    putRow("SO_33", "文字テーブル", "G-1", 1, 1, std::string("G"));
    putRow("SO_33", "実数テーブル", "G-1", 1, 1, 5.0);
    putRow("SO_33", "実数テーブル", "G-1", 1, 5, 50000.0);
    putRow("SO_33", "実数テーブル", "G-1", 1, 7, 102.0);
    auto& p = open<sheets::SO_33>("SO_33");
    EXPECT_EQ(p.ImNumber1[1].value(), 5);
    EXPECT_EQ(p.ImNumber1[5].value(), 50000);
    EXPECT_EQ(p.ImNumber1[11].value(), 51000);
    EXPECT_TRUE(p.ImNumber1[5].locked());
    // A case whose number is set and name empty still counts as set for its card.
    p.ImText1[1].setText("");
    ui.answerMsgBox("先に事例を代入してください。", forms::vbOK);
    p.cmdOpen[4].click();
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

// The two discount factors of the approach are captioned whole, "（１＋Ｐ）n" and "（１＋ｒ）m", with the
// rate each is worked with typed in its bracket.
TEST_F(GolfDevelopmentPage, TheDiscountFactorsShowTheirWholeCaptions) {
    sheets::SO_33 p;
    std::vector<std::string> captions;
    if (const forms::Layout* l = p.findLayout(&p.sspPage[2]))
        for (const auto& row : l->rows)
            for (const auto& item : row.items)
                if (!item.caption.empty()) captions.push_back(item.caption);
    auto has = [&](const char* c) { return std::find(captions.begin(), captions.end(), std::string(c)) != captions.end(); };
    EXPECT_TRUE(has("(52) (51)×１／（１＋Ｐ）n"));
    EXPECT_TRUE(has("(53) (52)×１／（１＋ｒ）m"));
    EXPECT_FALSE(has("）m"));
    EXPECT_FALSE(has("）n"));
}
