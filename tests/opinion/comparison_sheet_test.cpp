// The location-correction comparison sheet opened from the worksheet's 比準 button on the headless
// backend: the comparison table chosen, contents typed, table differentials, totals, the second
// opinion price and the environment back-solve; the results written back into the worksheet, the
// sheet saved and opened again, and what a failed save and a principal that is also a child keep.
#include <gtest/gtest.h>

#include <functional>

#include "opinion/SO_OPT_11_H.h"
#include "opinion/comparison_store.h"
#include "opinion_fixture.h"
#include "platform/forms/message_box.h"
#include "core/base/settings.h"
#include "tables/SO_YOUTOHJN.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

using namespace opinion_testing;

namespace {

// Factor-grid rows of 住宅地 the tests use and the child blocks' columns.
constexpr int kWidth = 3, kStation = 18, kWater = 31, kArea = 48, kOther = 62;
constexpr int kEnvTotal = 47;
constexpr int kChild1 = 8, kChild2 = 11, kChild3 = 14;

class ComparisonSheet : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
        writeFormat();
        writeTables();
    }

    // The format "標準" of 住宅地: five expert items, two of them linear table items.
    void writeFormat() {
        const auto& lay = tables::You4Layout(1);
        T_sisan::You4Format f;
        f.zone = "住宅地";
        f.name = "標準";
        f.zoneNumber = 1;
        f.rowCount = lay.rows;
        for (int r = 3; r <= lay.rows; ++r) f.rows[r] = {"", "", lay.row(r).item, "", "", "", 0};
        f.rows[kWidth] = {"幅員", "リニア差", "道路幅員", "", "", "", 1};
        f.rows[kStation] = {"駅距離", "リニア", "最寄り駅への接近性", "", "", "", 1};
        f.rows[kWater] = {"", "", "上水道", "", "", "", 1};
        f.rows[kArea] = {"", "", "区域", "", "", "", 1};
        f.rows[kOther] = {"", "", "その他要因", "", "", "", 1};
        T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    }

    void writeTables() {
        T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
        for (auto [condition, item] : {std::pair<const char*, const char*>{"街路条件", "幅員"}, {"交通条件", "駅距離"}}) {
            T_sisan::HjnTable t;
            t.key = {"住宅地", "標準", condition, item, 1, double(T_sisan::GetJoukenNo(condition))};
            t.resize(3);
            t.category = 2;
            t.digits = 2;
            t.rounding = 3;
            t.titles = {"10", "20", "30"};
            t.differentials = {0, 5, 8};
            T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
        }
    }

    // A principal 101 (鑑, 250.0) and its children 201-203 in mode 比準計算.
    SO_OPT_11& worksheet() {
        auto& s = open();
        method("相乗小数点1位");
        s.Option4[4].setValue(true);
        type(2, 1, "101");
        type(18, 1, "鑑");
        type(22, 1, "250");
        const char* children[] = {"201", "202", "203"};
        for (int i = 0; i < 3; ++i) {
            type(2, i + 2, children[i]);
            type(27, i + 2, "101");
        }
        type(7, 3, "260");
        s.SetupLocationColumns(0);
        return s;
    }

    // Presses the principal's 比準 button; the sheet runs `script` while shown and must be left by it.
    void openSheet(const std::function<void(SO_OPT_11_H&)>& script, bool chooseTable) {
        if (chooseTable)
            ui.onModal("SO_YOUTOHJN2", [this](forms::Form& f) {
                auto& d = static_cast<SO_YOUTOHJN2&>(f);
                d.setYotoName("住宅地");
                d.setHijunName("標準");
                d.Command1[0].click();
            });
        if (chooseTable) ui.answerMsgBox("に変更します。よろしいですか？", forms::vbYes);
        ui.onModal("SO_OPT_11_H", [&](forms::Form& f) { script(static_cast<SO_OPT_11_H&>(f)); });
        ASSERT_EQ(sheet->vaSpread1.cellType(29, 1), forms::CellTypeButton);
        sheet->vaSpread1.clickCell(29, 1);
    }

    static void put(SO_OPT_11_H& h, int col, int row, const std::string& text) {
        ASSERT_TRUE(h.grid().typeCell(col, row, text)) << col << "," << row;
    }
    static double top(const SO_OPT_11_H& h, int row, int col) { return QvGlobal::LeadingNumber(h.vaSpread1.GetText(col, row)); }
    void leave(SO_OPT_11_H& h, int answer) {
        ui.answerMsgBox("比準した条件格差を代入しますか？", answer);
        h.SSActiveToolBars1.run("ID_戻る");
    }
};

}  // namespace

TEST_F(ComparisonSheet, ComputedFromTheWorksheetRowWrittenBackAndKept) {
    worksheet();
    openSheet(
        [&](SO_OPT_11_H& h) {
            auto& g = h.grid();
            EXPECT_EQ(h.caption(), "場所的修正　比準計算");
            EXPECT_EQ(h.YotoName(), "住宅地");
            EXPECT_EQ(h.HijunName(), "標準");
            EXPECT_EQ(h.Label2[2].caption(), "相乗小数点1位");
            ASSERT_EQ(h.vaSpread1.MaxRows(), 4);
            EXPECT_EQ(h.vaSpread1.GetText(2, 3), "202");
            EXPECT_DOUBLE_EQ(top(h, 1, 7), 250);
            EXPECT_DOUBLE_EQ(top(h, 3, 7), 250);
            EXPECT_DOUBLE_EQ(top(h, 3, 6), 260);
            EXPECT_EQ(g.MaxCols(), 16);
            EXPECT_EQ(g.GetText(kChild3, 0), "子3");
            // Only the expert items show, and the groups' totals.
            EXPECT_FALSE(g.rowHidden(kWidth));
            EXPECT_TRUE(g.rowHidden(4));
            EXPECT_FALSE(g.rowHidden(kEnvTotal));
            EXPECT_EQ(g.GetText(2, kOther), "その他要因");

            // Linear differences against a principal of 0: inside, beyond and below the titles.
            h.Check2[0].setValue(0);
            put(h, 5, kWidth, "0");
            put(h, kChild1, kWidth, "15");
            put(h, kChild2, kWidth, "35");
            put(h, kChild3, kWidth, "5");
            EXPECT_EQ(g.GetText(kChild1 + 2, kWidth), "2.5");
            EXPECT_EQ(g.GetText(kChild2 + 2, kWidth), "9.5");
            EXPECT_EQ(g.GetText(kChild3 + 2, kWidth), "");
            // The principal's change looks every child up again: 15 against 35.
            put(h, 5, kWidth, "15");
            EXPECT_EQ(g.GetText(kChild2 + 2, kWidth), "7.0");
            EXPECT_EQ(g.GetText(kChild1 + 2, kWidth), "");
            put(h, 5, kStation, "15");
            put(h, kChild2, kStation, "35");
            EXPECT_EQ(g.GetText(kChild2 + 2, kStation), "6.8");  // リニア: 6.829…
            EXPECT_EQ(g.GetText(kChild2 + 2, 2), "114.3");      // 100 x 1.07 x 1.068 (table correction)

            // Adopted differentials 2.0, -3.0 and 5.0: 103.9, and 250 x 1.039 to the thousand yen.
            put(h, kChild1 + 1, kWidth, "2");
            put(h, kChild1 + 1, kStation, "-3");
            put(h, kChild1 + 1, kArea, "5");
            EXPECT_DOUBLE_EQ(top(h, 2, 8), 2.0);
            EXPECT_DOUBLE_EQ(top(h, 2, 9), -3.0);
            EXPECT_DOUBLE_EQ(top(h, 2, 11), 5.0);
            EXPECT_DOUBLE_EQ(top(h, 2, 13), 103.9);
            EXPECT_DOUBLE_EQ(top(h, 2, 15), 260);
            EXPECT_EQ(g.GetText(kChild1 + 1, 2), "103.9");

            // The environment solved back for 202: 260 over 250 with 2.0 and -3.0 gives 5.1.
            put(h, kChild2 + 1, kWidth, "2");
            put(h, kChild2 + 1, kStation, "-3");
            h.Check2[0].setValue(1);
            EXPECT_EQ(g.GetText(kChild2 + 1, kWater), "5.1");
            EXPECT_NE(g.cellLong(kChild2 + 1, kWater, forms::CellProp::Lock), 0);
            EXPECT_DOUBLE_EQ(top(h, 3, 10), 5.1);
            EXPECT_DOUBLE_EQ(top(h, 3, 13), 104.0);
            EXPECT_DOUBLE_EQ(top(h, 3, 15), 260.0);
            EXPECT_EQ(g.GetText(kChild2, kEnvTotal), "目標= 5.1");
            leave(h, forms::vbYes);
        },
        true);
    // Columns 30-36 of 202's worksheet row; the principal's row is not written.
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(30, 3)), 2.0);
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(31, 3)), -3.0);
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(32, 3)), 5.1);
    EXPECT_EQ(at(33, 3), "");
    EXPECT_EQ(at(34, 3), "");
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(35, 3)), 104.0);
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(36, 3)), 260.0);
    EXPECT_DOUBLE_EQ(QvGlobal::LeadingNumber(at(33, 2)), 5.0);
    EXPECT_EQ(at(30, 1), "");

    // Opened again: the table, the contents and the adopted differentials come back from the store.
    openSheet(
        [&](SO_OPT_11_H& h) {
            auto& g = h.grid();
            EXPECT_EQ(h.HijunName(), "標準");
            EXPECT_EQ(g.GetText(5, kWidth), "15");
            EXPECT_EQ(g.GetText(kChild2, kWidth), "35");
            EXPECT_EQ(g.GetText(kChild2 + 2, kWidth), "7.0");
            EXPECT_EQ(g.GetText(kChild1 + 1, kArea), "5.0");
            EXPECT_EQ(g.GetText(kChild2, 1), "202");
            EXPECT_EQ(g.GetText(5, 2), "(鑑)");
            // The back-solve was left on: 201 has no opinion price of its own, so its environment
            // makes up the rest to 100.
            EXPECT_TRUE(h.Check2[0].checked());
            EXPECT_EQ(g.GetText(kChild1 + 1, kWater), "-3.7");
            EXPECT_DOUBLE_EQ(top(h, 2, 13), 100.0);
            EXPECT_DOUBLE_EQ(top(h, 3, 13), 104.0);
            leave(h, forms::vbNo);
        },
        false);
    auto stored = opinion::LoadComparisonLand(folder() + "/SO_OPT_11_H.MDB", "202");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->use, "住宅地");
    EXPECT_DOUBLE_EQ(stored->values[7], 104.0);
}

TEST_F(ComparisonSheet, CombinationAndOpinionRounding) {
    auto& s = worksheet();
    openSheet(
        [&](SO_OPT_11_H& h) {
            h.Check2[0].setValue(0);
            const struct {
                const char* method;
                int option3;
                const char* street;
                const char* traffic;
                const char* area;
                double correction, price;
            } cases[] = {
                {"相乗小数点1位", 1, "2", "-3", "5", 103.9, 259.8},
                {"相乗小数点1位", 2, "2", "-3", "5", 103.9, 260},
                {"相乗小数点1位", 0, "2", "-3", "5", 103.9, 260.0},
                {"総和整数", 1, "2", "-3", "5", 104.0, 260.0},
                {"総和整数", 1, "2.5", "-3", "", 99.5, 248.8},  // the sum is not rounded further
                {"相乗整数", 1, "2", "-3", "5", 104.0, 260.0},
            };
            for (const auto& c : cases) {
                h.Label2[2].setCaption(c.method);
                s.Option3[c.option3].setValue(true);
                h.grid().SetText(kChild1 + 1, kArea, c.area);
                h.grid().SetText(kChild1 + 1, kStation, c.traffic);
                h.grid().SetText(kChild1 + 1, kWidth, c.street);
                h.RecalcLand(kChild1 + 1);
                EXPECT_DOUBLE_EQ(top(h, 2, 13), c.correction) << c.method << " " << c.option3;
                EXPECT_DOUBLE_EQ(top(h, 2, 15), c.price) << c.method << " " << c.option3;
            }
            // A child without a comparison price: no table differential, no correction.
            h.vaSpread1.SetText(7, 4, "");
            put(h, 5, kWidth, "15");
            put(h, kChild3, kWidth, "35");
            EXPECT_EQ(h.grid().GetText(kChild3 + 2, kWidth), "");
            EXPECT_EQ(h.vaSpread1.GetText(13, 4), "");
            leave(h, forms::vbNo);
        },
        true);
    EXPECT_EQ(at(30, 2), "");  // No: nothing written back
}

TEST_F(ComparisonSheet, AFailedSaveKeepsTheSheetOpenAndTheStoredOneWhole) {
    worksheet();
    openSheet([&](SO_OPT_11_H& h) { leave(h, forms::vbNo); }, true);
    {
        dao::Database db = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
        db.execute("UPDATE サブテーブル SET 内容 = 'stored' WHERE 標準地番号 = '201' AND 項目名 = '道路幅員'");
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON サブテーブル WHEN NEW.標準地番号 = '203' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    openSheet(
        [&](SO_OPT_11_H& h) {
            put(h, kChild1, kWidth, "12");
            put(h, kChild3, kWidth, "14");
            ui.answerMsgBox("比準計算の内容を保存できませんでした。", forms::vbOK);
            h.SSActiveToolBars1.run("ID_戻る");
            EXPECT_TRUE(h.isVisible());  // nothing typed is lost
            EXPECT_EQ(h.grid().GetText(kChild1, kWidth), "12");
            h.Hide();
            // The worksheet unloads the sheet: it tries once more and says so again.
            ui.answerMsgBox("比準計算の内容を保存できませんでした。", forms::vbOK);
        },
        false);
    // The sheet is kept whole or not at all: 201 was not written although it comes before 203.
    auto stored = opinion::LoadComparisonLand(folder() + "/SO_OPT_11_H.MDB", "201");
    ASSERT_TRUE(stored);
    for (const auto& f : stored->factors)
        if (f.item == "道路幅員") EXPECT_EQ(f.content, "stored");
}

TEST_F(ComparisonSheet, ALandListedUnderTwoPrincipalsIsOneRecord) {
    auto& s = worksheet();
    // The number 201 twice: under 101 and again under the principal 102. The store keeps one
    // record per land number (the worksheet's copy, CSV and renumbering use the same key), so
    // the sheet saved last is what both sheets show.
    type(2, 5, "102");
    type(18, 5, "鑑");
    type(22, 5, "300");
    type(2, 6, "201");
    type(27, 6, "102");
    s.SetupLocationColumns(0);
    openSheet(
        [&](SO_OPT_11_H& h) {
            put(h, kChild1, kWidth, "12");
            leave(h, forms::vbNo);
        },
        true);
    ui.onModal("SO_YOUTOHJN2", [this](forms::Form& f) {
        auto& d = static_cast<SO_YOUTOHJN2&>(f);
        d.setYotoName("住宅地");
        d.setHijunName("標準");
        d.Command1[0].click();
    });
    ui.answerMsgBox("に変更します。よろしいですか？", forms::vbYes);
    ui.onModal("SO_OPT_11_H", [&](forms::Form& f) {
        auto& h = static_cast<SO_OPT_11_H&>(f);
        ASSERT_EQ(h.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(h.vaSpread1.GetText(27, 2), "6");
        EXPECT_EQ(h.grid().GetText(kChild1, kWidth), "12");
        put(h, kChild1, kWidth, "18");
        leave(h, forms::vbNo);
    });
    sheet->vaSpread1.clickCell(29, 5);
    auto stored = opinion::LoadComparisonLand(folder() + "/SO_OPT_11_H.MDB", "201");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->row, 2);
    for (const auto& f : stored->factors)
        if (f.item == "道路幅員") EXPECT_EQ(f.content, "18");
}

TEST_F(ComparisonSheet, APrincipalAloneAsksForATableAndWritesNothing) {
    auto& s = open();
    s.Option4[4].setValue(true);
    type(2, 1, "101");
    type(18, 1, "鑑");
    type(22, 1, "250");
    s.SetupLocationColumns(0);
    ui.onModal("SO_YOUTOHJN2", [](forms::Form& f) { f.Hide(); });  // cancelled
    ui.onModal("SO_OPT_11_H", [&](forms::Form& f) {
        auto& h = static_cast<SO_OPT_11_H&>(f);
        EXPECT_EQ(h.HijunName(), "");
        EXPECT_FALSE(h.grid().visible());
        EXPECT_TRUE(h.Label1[5].visible());
        EXPECT_FALSE(h.SSActiveToolBars1.toolVisible("ID_比準表表示"));
        EXPECT_FALSE(h.Command1[1].enabled());
        ui.answerMsgBox("比準表・用途区域が選択されていません！", forms::vbOK);
        h.SSActiveToolBars1.run("ID_一括主要内容複写");
        h.SSActiveToolBars1.run("ID_戻る");  // no expert items: no question
    });
    sheet->vaSpread1.clickCell(29, 1);
    EXPECT_EQ(at(35, 1), "");
}
