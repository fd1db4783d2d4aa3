// The case list as the transaction cards use it: 開く runs the extraction dialog, the list shows
// what it found, a double-click loads the case into the card and hands the search to the card's
// side list; the side list's own search modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "platform/dao/database.h"
#include "platform/forms/toolbar.h"

namespace {

// The list window by a name of its own: the batch tools name a namespace KAN_JireiIchiran.
using ListWindow = caselist::ui::KAN_JireiIchiran;
using caselist::ui::KAN_JireiSearch;

struct Case {
    const char* name;
    double number, division;
    const char* era;
    double year, month;
    double price, area;
    const char* lot;
};

std::vector<std::string> gridKeys(const forms::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    return out;
}

void addCases(const std::string& path, const char* form, const std::vector<Case>& cases) {
    auto db = dao::Database::open(path);
    for (const Case& c : cases) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 取引年号, 取引年, 取引月, 取引日, 土地取引価格, 土地規模) "
                   "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)",
                   {c.name, c.number, c.division, c.era, c.year, c.month, c.price, c.area});
        for (auto [ctl, v] : {std::pair{59, "北区"}, std::pair{94, c.lot}})
            db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {c.name, c.number, std::string(form), ctl, v});
    }
}

template <class Card>
class ListFlow : public CardFileTest<Card> {
protected:
    using Base = CardFileTest<Card>;
    // 開く with the dialog answered by `dialog` and the list by `list`.
    void openList(std::function<void(KAN_JireiSearch&, forms::Grid&)> dialog, std::function<void(ListWindow&)> list) {
        this->ui.onModal("KAN_JireiSearch", [dialog](forms::Form& f) {
            auto& d = static_cast<KAN_JireiSearch&>(f);
            dialog(d, d.vaSpread2[d.SpdIndex]);
        });
        this->ui.onModal("KAN_JireiIchiran", [list](forms::Form& f) { list(static_cast<ListWindow&>(f)); });
        this->card->SSActiveToolBars1.run("ID_開く");
        EXPECT_TRUE(this->ui.pending().empty());
    }
    std::string programIni(const std::string& file) { return this->dir.file("program/" + file); }
};

using GeneralListFlow = ListFlow<SO_T01_1>;

TEST_F(GeneralListFlow, AnExtractionPickedInTheListBecomesTheCardsCaseAndSideList) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addCases(path, "SO_T01_1",
             {{"A", 1, 1, "令和", 4, 4, 100000, 100, "1"},   // 2022/04
              {"A", 2, 1, "令和", 5, 3, 150000, 120, "2"},   // 2023/03
              {"B", 1, 1, "令和", 4, 10, 120000, 100, "3"},  // 2022/10
              {"C", 1, 1, "令和", 4, 6, 90000, 100, "4"},    // price below
              {"D", 1, 2, "令和", 4, 6, 200000, 100, "5"},   // 借地権等
              {"E", 1, 1, "令和", 5, 4, 200000, 100, "6"}}); // 2023/04: after the range
    std::vector<std::string> shown;
    openList(
        [](KAN_JireiSearch& d, forms::Grid& g) {
            g.typeCell(2, 1, "更地等");
            g.typeCell(2, 7, "2022/04");
            g.typeCell(4, 7, "2023/03");
            g.typeCell(2, 13, "100000");
            g.typeCell(4, 14, "200000");  // 土地推定価格: an upper bound alone
            d.cmdOK.click();
        },
        [&](ListWindow& w) {
            EXPECT_EQ(gridKeys(w.vaSpread1), (std::vector<std::string>{"A-1", "A-2", "B-1"}));
            EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 3]");
            EXPECT_EQ(w.vaSpread1.MaxCols(), 62);
            w.Combo1.choose("取引時点の降順");
            shown = gridKeys(w.vaSpread1);
            EXPECT_EQ(shown, (std::vector<std::string>{"A-2", "B-1", "A-1"}));
            w.vaSpread1.dblClickCell(1, 2);  // the tick column: nothing
            EXPECT_TRUE(w.isLoaded());
            w.vaSpread1.dblClickCell(4, 2);
        });
    EXPECT_EQ(card->ImT1[0].text(), "B");
    EXPECT_EQ(card->ImN1[0].value(), 1);
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"B", 1}));
    EXPECT_EQ(gridKeys(card->Spd), shown);
    EXPECT_EQ(card->Spd.ActiveRow(), 2);
    EXPECT_EQ(card->imTxtSearch.text(), "取引時点の降順");
    EXPECT_EQ(KELMAR::ReadKelmarIni("取引事例(一般の標準地)_検索", "検索方法"), "2");
    EXPECT_EQ(QvGlobal::ReadIni("事例表示順", "取引事例(一般の標準地)", programIni("QvSystem.ini")), "取引時点の降順");

    // The next opening shows the conditions again and the saved order; leaving the dialog by
    // 閉じる leaves an empty list.
    openList(
        [](KAN_JireiSearch& d, forms::Grid& g) {
            EXPECT_EQ(g.GetText(2, 13), "100000");
            EXPECT_EQ(g.GetText(4, 14), "200000");
            EXPECT_EQ(QvGlobal::ReadIni(d.conditionSection(), "土地推定価格", d.conditionFile()), ",200000");
            d.SSActiveToolBars1.run("ID_戻る");
        },
        [](ListWindow& w) {
            EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
            EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 0]");
            EXPECT_EQ(w.Combo1.text(), "取引時点の降順");
            w.CSCmdBtn1[1].click();  // 全呼出 still fills it
            EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 6]");
            w.vaSpread1.setColWidth(12, 50);  // the user widens 所在及び地番
            w.SSActiveToolBars1.run("ID_閉じる");
        });
    EXPECT_EQ(card->ImT1[0].text(), "B");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_JireiIchiran", "取引事例(一般の標準地)_Col12"), "0,50");
    openList([](KAN_JireiSearch& d, forms::Grid&) { d.SSActiveToolBars1.run("ID_戻る"); },
             [](ListWindow& w) {
                 EXPECT_EQ(w.vaSpread1.ColWidth(12), 50);
                 EXPECT_EQ(w.vaSpread1.ColWidth(1), 3);
                 w.SSActiveToolBars1.run("ID_閉じる");
             });
}

TEST_F(GeneralListFlow, ACaseDeletedSinceTheFillLeavesTheCardAsItWas) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addCases(path, "SO_T01_1", {{"A", 1, 1, "令和", 4, 4, 100000, 100, "1"}, {"B", 1, 1, "令和", 4, 4, 1, 100, "2"}});
    openList([](KAN_JireiSearch& d, forms::Grid&) { d.SSActiveToolBars1.run("ID_全呼出"); },
             [&](ListWindow& w) {
                 ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
                 // Ticks: a Shift-click below the anchor ticks the range, above it nothing.
                 w.vaSpread1.clickCell(1, 2);  // anchor 2, ticked
                 ui.setShift(true);
                 w.vaSpread1.clickCell(1, 1);  // above the anchor: only its own tick
                 ui.setShift(false);
                 EXPECT_EQ(w.vaSpread1.GetText(1, 2), "1");
                 w.SSActiveToolBars1.run("ID_全印Off");
                 w.vaSpread1.clickCell(1, 1);
                 ui.setShift(true);
                 w.vaSpread1.clickCell(1, 2);
                 ui.setShift(false);
                 EXPECT_EQ(w.vaSpread1.GetText(1, 1) + w.vaSpread1.GetText(1, 2), "11");
                 w.SSActiveToolBars1.run("ID_選択の反転");
                 EXPECT_EQ(w.vaSpread1.GetText(1, 1) + w.vaSpread1.GetText(1, 2), "00");
                 dao::Database::open(path).execute("DELETE FROM 主テーブル WHERE 管理名 = 'B'");
                 ui.answerMsgBox("見つかりません", forms::vbOK);
                 w.vaSpread1.dblClickCell(2, 2);
                 EXPECT_TRUE(w.isLoaded());
                 w.SSActiveToolBars1.run("ID_閉じる");
             });
    EXPECT_EQ(card->ImT1[0].text(), "");
    EXPECT_EQ(KELMAR::ReadKelmarIni("取引事例(一般の標準地)_検索", "検索方法"), "");
}

TEST_F(GeneralListFlow, TheSideListRunsTheSearchModesOfTheList) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addCases(path, "SO_T01_1",
             {{"A", 1, 1, "令和", 4, 4, 100000, 100, "1"}, {"A", 2, 1, "令和", 4, 4, 100000, 100, "1"},
              {"B", 1, 1, "令和", 4, 5, 100000, 100, "9"}, {"C", 1, 1, "令和", 4, 5, 5, 70, "8"}});
    struct Mode {
        const char* mode;
        const char* kanri;
        std::vector<std::string> expected;
    };
    for (const Mode& m : std::vector<Mode>{{"0", "A", {"A-1", "A-2"}},
                                          {"1", "", {"A-1", "A-2", "B-1", "C-1"}},
                                          {"5", "", {"A-1", "A-2"}},
                                          {"6", "", {"A-1", "A-2", "B-1"}}}) {
        SCOPED_TRACE(m.mode);
        card->ImTxtKanriNo.setText(m.kanri);
        card->imTxtSearch.setText("管理番号順");
        card->ZpfSearchReDisp(false, m.mode);
        EXPECT_EQ(gridKeys(card->Spd), m.expected);
    }
    // 最新表示 repeats the saved mode.
    KELMAR::WriteKelmarIni("取引事例(一般の標準地)_検索", "検索方法", "1");
    card->PanSearchDisp_Click(2);
    EXPECT_EQ(card->Spd.MaxRows(), 4);
}

using FactoryListFlow = ListFlow<SO_T02_1>;
using GolfListFlow = ListFlow<SO_T03_1>;

TEST_F(FactoryListFlow, TheLargeFactoryListHasItsOwnColumnsAndOrders) {
    const std::string path = inFile("SO_T02.MDB");
    Sou_jirei::CreateT02Database(path);
    addCases(path, "SO_T02_1", {{"F", 1, 1, "令和", 4, 4, 100000, 100, "1"}});
    openList([](KAN_JireiSearch& d, forms::Grid& g) {
                 EXPECT_EQ(d.SpdIndex, 1);
                 EXPECT_EQ(g.MaxRows(), 46);
                 d.SSActiveToolBars1.run("ID_全呼出");
             },
             [](ListWindow& w) {
                 EXPECT_EQ(w.vaSpread1.MaxCols(), 65);
                 EXPECT_EQ(w.Combo1.ListCount(), 26);
                 EXPECT_EQ(w.vaSpread1.MaxRows(), 1);
                 w.vaSpread1.dblClickCell(2, 1);
             });
    EXPECT_EQ(card->ImT1[0].text(), "F");
    EXPECT_EQ(KELMAR::ReadKelmarIni("取引事例(大規模工場用地)_検索", "検索方法"), "1");
    EXPECT_EQ(card->Spd.MaxRows(), 1);
}

TEST_F(GolfListFlow, TheGolfListHasItsOwnColumnsAndOrders) {
    const std::string path = inFile("SO_T03.MDB");
    Sou_jirei::CreateT03Database(path);
    addCases(path, "SO_T03_1", {{"G", 1, 4, "令和", 4, 4, 100000, 100, "1"}});
    openList([](KAN_JireiSearch& d, forms::Grid& g) {
                 EXPECT_EQ(d.SpdIndex, 2);
                 EXPECT_EQ(g.MaxRows(), 36);
                 g.typeCell(2, 1, "ゴルフ場用地等");
                 d.cmdOK.click();
             },
             [](ListWindow& w) {
                 EXPECT_EQ(w.vaSpread1.MaxCols(), 52);
                 EXPECT_EQ(w.Combo1.ListCount(), 22);
                 EXPECT_EQ(w.vaSpread1.GetText(6, 1), "ゴルフ場用地等");
                 w.SSActiveToolBars1.run("ID_閉じる");
             });
}

}  // namespace
