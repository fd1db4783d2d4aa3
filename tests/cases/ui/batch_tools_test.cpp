// The case list's batch tools run from the list as a user would: ticked rows, the tools' dialogs
// answered, then what is stored, what the list shows, and the user's card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_fixture.h"
#include "caselist/ui/KAN_JireiBunseki.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/transaction_databases.h"
#include "platform/forms/message_box.h"

namespace {

using GeneralBatch = BatchTest<SO_T01_1>;

// A general transaction case: main fields and SO_T01_1 / SO_T01_2 boxes.
void addT01(const std::string& path, const std::string& name, double number, int division,
            std::vector<std::pair<const char*, double>> main, std::vector<std::pair<int, double>> boxes,
            std::vector<std::pair<int, double>> leaseBoxes = {}) {
    auto db = dao::Database::open(path);
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES (?, ?, ?)", {name, number, division});
    for (const auto& [f, v] : main)
        db.execute(std::string("UPDATE 主テーブル SET ") + f + " = ? WHERE 管理名 = ? AND 管理番号 = ?", {v, name, number});
    for (const auto& [c, v] : boxes) db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', ?, ?)", {name, number, c, v});
    for (const auto& [c, v] : leaseBoxes) db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_2', ?, ?)", {name, number, c, v});
}

}  // namespace

// 事例分析: sums, counts and averages over the ticked cases; leasehold rows only for leasehold cases;
// a case deleted after the listing adds nothing; the ticks stay.
TEST_F(GeneralBatch, CaseAnalysisOfTheTickedCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {{"土地推定価格", 100000}, {"借地推定価格", 5000}}, {{13, 4.0}, {10, 100}}, {{12, 7000}});
    addT01(path, "A", 2, 2, {{"土地推定価格", 0}, {"借地推定価格", 3000}}, {{13, 4.0}, {10, 200}}, {{12, 6000}});
    addT01(path, "B", 1, 3, {}, {{13, 5.0}, {10, 200}, {5, 12000000}});
    addT01(path, "C", 1, 1, {{"土地推定価格", 999999}}, {{13, 9.0}});  // not ticked
    addT01(path, "D", 1, 1, {{"土地推定価格", 500000}}, {{13, 9.0}});  // deleted after the listing
    std::vector<std::string> shown;
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"A", 2}, {"B", 1}, {"D", 1}});
        exec(path, "DELETE FROM 主テーブル WHERE 管理名 = 'D'");
        ui.onModal("KAN_JireiBunseki", [&](forms::Form& f) {
            auto& a = static_cast<caselist::ui::KAN_JireiBunseki&>(f);
            EXPECT_EQ(a.caption(), "事例分析");
            for (int r = 1; r <= 16; ++r)
                shown.push_back(a.vaSpread1.GetText(2, r) + "|" + a.vaSpread1.GetText(3, r) + "|" + a.vaSpread1.GetText(4, r) +
                                "|" + a.vaSpread1.GetText(5, r) + "|" + a.vaSpread1.GetText(6, r));
            a.SSActiveToolBars1.run("ID_戻る");
        });
        w.SSActiveToolBars1.run("ID_事例分析");
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        EXPECT_TRUE(isTicked(w.vaSpread1, "D", 1));
        EXPECT_FALSE(isTicked(w.vaSpread1, "C", 1));
    });
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[0], "土地推定価格|100,000|100,000|円／㎡|1");
    EXPECT_EQ(shown[1], "取引価格||0|円／㎡|");  // no value anywhere: empty sum and count, average 0
    EXPECT_EQ(shown[3], "借地権推定価格|3,000|3,000|円／㎡|1");  // the 更地等 case adds nothing
    EXPECT_EQ(shown[4], "借地権価格|6,000|6,000|円／㎡|1");
    EXPECT_EQ(shown[11], "取引総額|12,000,000|12,000,000|円|1");
    EXPECT_EQ(shown[12], "幅員|13.0|4.3|ｍ|3");
    EXPECT_EQ(shown[13], "規模|500.00|166.67|㎡|3");
    EXPECT_TRUE(ui.pending().empty());
}

// Another kind opens the window with its items and units and no figures.
TEST_F(GeneralBatch, CaseAnalysisOfAnotherKindShowsNoFigures) {
    forms::Form list("KAN_JireiIchiran");
    caselist::ui::KAN_JireiBunseki a;
    a.Load();
    ui.onModal("KAN_JireiBunseki", [](forms::Form& f) { f.Unload(); });
    a.Disp(list, inFile("SO_T01.MDB"), "賃貸");
    EXPECT_EQ(a.vaSpread1.GetText(2, 16), "奥行");
    EXPECT_EQ(a.vaSpread1.GetText(3, 1), "");
    EXPECT_EQ(a.vaSpread1.GetText(4, 1), "");
}

// 法定・実効容積率入替 swaps the two ratios of the ticked cases; twice gives the first values back;
// a case without the rows gets them; the ticks go.
TEST_F(GeneralBatch, FloorAreaRatioSwapIsItsOwnInverse) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {}, {{22, 300}, {23, 240}});
    addT01(path, "B", 1, 1, {}, {{22, 200}});
    addT01(path, "C", 1, 1, {}, {{22, 400}, {23, 400}});
    auto ratios = [&](const char* n) {
        return std::pair{number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 22", {n}),
                         number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 23", {n})};
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        EXPECT_TRUE(w.CSCmdBtn1[5].visible());
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbNo);
        w.CSCmdBtn1[5].click();
        EXPECT_EQ(ratios("A"), std::pair(300.0, 240.0));
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbYes);
        ui.answerMsgBox("処理は修了しました。", forms::vbOK);
        w.CSCmdBtn1[5].click();
        EXPECT_EQ(ratios("A"), std::pair(240.0, 300.0));
        EXPECT_EQ(ratios("B"), std::pair(0.0, 200.0));
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbYes);
        ui.answerMsgBox("処理は修了しました。", forms::vbOK);
        w.CSCmdBtn1[5].click();
    });
    EXPECT_EQ(ratios("A"), std::pair(300.0, 240.0));
    EXPECT_EQ(ratios("B"), std::pair(200.0, 0.0));
    EXPECT_EQ(ratios("C"), std::pair(400.0, 400.0));
    EXPECT_TRUE(ui.pending().empty());
}
