// The time-adjustment rate table: its arithmetic as a table of worked cases, its rate table kept in
// "SO_JITEN.MDB" (created when missing, saved whole on every close) and what it writes into the
// caller's boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/SO_JITEN.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"

namespace {

TEST(JitenArithmetic, WorkedCases) {
    struct Case {
        const char* what;
        double rate, y1, m1, d1, y2, m2, d2;
        bool taxOffice;
        double months, result;
    } cases[] = {
        {"day 20 counts from the next month", 0.43, 2023, 3, 20, 2024, 1, 1, false, 9, 103.9},
        {"tax-office mode does not look at days", 0.43, 2023, 3, 20, 2024, 1, 1, true, 10, 104.3},
        {"15 February counts from March", 0.5, 2023, 2, 15, 2024, 1, 1, false, 10, 105.0},
        {"15 March stays in March", 0.5, 2023, 3, 15, 2024, 1, 1, false, 10, 105.0},
        {"16 December moves into the next year", 1.0, 2022, 12, 16, 2024, 1, 1, false, 12, 112.0},
        {"tax-office mode rounds the rate to two decimals", 0.256, 2023, 1, 1, 2024, 1, 1, true, 12, 103.1},
        {"without the rounding of the tax office", 0.256, 2023, 1, 1, 2024, 1, 1, false, 12, 103.1},
        {"a falling market", -0.3, 2023, 7, 1, 2024, 1, 1, false, 6, 98.2},
        {"no transaction date counts no months", 0.43, 0, 0, 0, 2024, 1, 1, false, 0, 100.0},
        {"a month outside the calendar counts no months", 0.43, 2023, 13, 1, 2024, 1, 1, false, 0, 100.0},
        {"month 0 is not made usable by day 16", 0.43, 2023, 0, 20, 2024, 1, 1, false, 0, 100.0},
        {"year 0 is not made usable by December 16", 0.43, 0, 12, 20, 2024, 1, 1, false, 0, 100.0},
        {"nor on the valuation side", 0.43, 2023, 1, 1, 2024, 0, 16, false, 0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = SO_JITEN::Compute(c.rate, c.y1, c.m1, c.d1, c.y2, c.m2, c.d2, c.taxOffice);
        EXPECT_DOUBLE_EQ(r.months, c.months);
        EXPECT_DOUBLE_EQ(r.rate, c.result);
    }
    EXPECT_DOUBLE_EQ(SO_JITEN::MonthlyOf(3.0), 0.25);
    EXPECT_DOUBLE_EQ(SO_JITEN::MonthlyOf(1.0), 0.08);
    EXPECT_DOUBLE_EQ(SO_JITEN::MonthlyOf(-2.5), -0.21);
}

// A caller with the boxes of the large-factory card the table writes into.
class FactoryCaller : public forms::Form {
public:
    FactoryCaller() : Form("SO_T02_1", "caller") {
        for (int i : {24, 31, 44, 39}) ImNumber1.add(i).setFormat("##0.00");
    }
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
};

class JitenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ValuationRootFolder = dir.str();
        std::filesystem::create_directories(dir.path() / "0003");
        core::openFile().CurrentFileNumber = 3;
        auto& in = core::timeAdjustment();
        in = {};
        in.MonthlyRate = 0.43;
        in.TransactionYear = 2023;
        in.TransactionMonth = 3;
        in.TransactionDay = 20;
        in.ValuationYear = 2024;
        in.ValuationMonth = 1;
        in.ValuationDay = 1;
        core::openFile().CurrentSheetName = "SO_T02_1-1";
        caller.Load();
        caller.Show();
    }
    void TearDown() override {
        if (caller.isLoaded()) caller.Unload();
        core::resetContext();
        core::resetFileSettings();
    }
    std::string database() const { return dir.file("0003/SO_JITEN.MDB"); }
    int rows() {
        dao::Database db = dao::Database::open(database());
        auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 時点修正率表");
        return static_cast<int>(rs["n"].toDouble());
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    FactoryCaller caller;
};

TEST_F(JitenWindowTest, AdoptingWritesTheRateAndTheResultIntoTheCaller) {
    // Without a title page the window says so and keeps the caller's valuation date.
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_EQ(w.caption(), "時点修正率計算表");
        EXPECT_DOUBLE_EQ(w.ImNumber1[0].value(), 2023);
        EXPECT_DOUBLE_EQ(w.ImNumber1[3].value(), 2024);
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 9);
        EXPECT_DOUBLE_EQ(w.ImNumber1[8].value(), 103.9);
        EXPECT_FALSE(w.SetLabel[0].visible());
        // A rate picked from the table: the annual rate gives the monthly one, a double-click takes it.
        w.vaSpread1.typeCell(1, 1, "東京都区部");
        w.vaSpread1.typeCell(2, 1, "3.0");
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "0.25");
        // The monthly rate of a line with an annual one takes no typing; a line without is typed.
        EXPECT_FALSE(w.vaSpread1.typeCell(3, 1, "12"));
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "0.25");
        EXPECT_TRUE(w.vaSpread1.typeCell(3, 3, "0.5"));
        EXPECT_EQ(w.vaSpread1.GetText(3, 3), "0.50");
        w.vaSpread1.typeCell(3, 3, "");
        w.vaSpread1.dblClickCell(3, 1);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0.25);
        EXPECT_DOUBLE_EQ(w.ImNumber1[8].value(), 102.3);  // 100 + 9 x 0.25, one decimal
        w.CSCmdBtn1[0].click();
    });
    EXPECT_TRUE(SO_JITEN::Disp());
    EXPECT_DOUBLE_EQ(caller.ImNumber1[24].value(), 0.25);
    EXPECT_DOUBLE_EQ(caller.ImNumber1[31].value(), 102.3);
    EXPECT_DOUBLE_EQ(caller.ImNumber1[44].value(), 0);
    EXPECT_DOUBLE_EQ(caller.ImNumber1[39].value(), 0);
    EXPECT_TRUE(ui.pending().empty());

    // The table is kept: the next window shows it again.
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "東京都区部");
        EXPECT_EQ(w.vaSpread1.GetText(2, 1), "3.00");
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "0.25");
        EXPECT_FALSE(w.vaSpread1.takesEntry(3, 1));
        EXPECT_EQ(w.vaSpread1.GetText(2, 2), "");
        w.CSCmdBtn1[1].click();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
}

TEST_F(JitenWindowTest, AMonthlyRateTypedThatTheAnnualOneWorksOutAgainIsReplacedAloud) {
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [this](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_TRUE(w.vaSpread1.typeCell(3, 2, "0.5"));
        // 3.0 / 12 = 0.25 takes the place of the 0.50 typed, and says so.
        ui.answerMsgBox("月率変動率に入力された 0.50 を、年間変動率から求めた 0.25 に置き換えました。", forms::vbOK);
        w.vaSpread1.typeCell(2, 2, "3.0");
        EXPECT_EQ(w.vaSpread1.GetText(3, 2), "0.25");
        EXPECT_TRUE(ui.pending().empty());
        // The annual rate typed again replaces the rule's own figure: nothing to say.
        w.vaSpread1.typeCell(2, 2, "6.0");
        EXPECT_EQ(w.vaSpread1.GetText(3, 2), "0.50");
        w.CSCmdBtn1[1].click();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(JitenWindowTest, CancelKeepsTheTableEditsAndLeavesTheCallerAlone) {
    ASSERT_FALSE(std::filesystem::exists(database()));
    core::openFile().CurrentSheetName = "Qv_SO_Z01_5_3";  // the caller's own valuation date, no title page
    caller.ImNumber1[24].setValue(0.5);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        // A line with an empty monthly rate sets the rate to 0 and the result to 100.
        w.vaSpread1.typeCell(1, 2, "横浜市");
        w.vaSpread1.dblClickCell(2, 2);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0);
        EXPECT_DOUBLE_EQ(w.ImNumber1[8].value(), 100.0);
        f.close();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
    EXPECT_DOUBLE_EQ(caller.ImNumber1[24].value(), 0.5);
    EXPECT_DOUBLE_EQ(caller.ImNumber1[31].value(), 0);
    // Created when missing, and every line written on the way out.
    ASSERT_TRUE(std::filesystem::exists(database()));
    EXPECT_EQ(rows(), SO_JITEN::kLines);
    dao::Database db = dao::Database::open(database());
    auto rs = db.openRecordset("SELECT 地域名, 年間, 月率 FROM 時点修正率表 WHERE 行 = 2");
    EXPECT_EQ(rs["地域名"].toText(), "横浜市");
    EXPECT_DOUBLE_EQ(rs["月率"].toDouble(), 0);
}

TEST_F(JitenWindowTest, LinesAreInsertedAndDeletedAtTheActiveLine) {
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [this](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        for (int r = 1; r <= SO_JITEN::kLines; ++r) w.vaSpread1.typeCell(1, r, "地域" + std::to_string(r));
        // With every line in use an insert loses the last one, after asking.
        w.vaSpread1.setActiveCell(1, 3);
        ui.answerMsgBox("挿入すると最後の行のデータは欠落します。よろしいですか？", forms::vbCancel);
        w.cmdRow[0].click();
        EXPECT_EQ(w.vaSpread1.GetText(1, 3), "地域3");
        ui.answerMsgBox("挿入すると最後の行のデータは欠落します。よろしいですか？", forms::vbOK);
        w.cmdRow[0].click();
        EXPECT_EQ(w.vaSpread1.GetText(1, 3), "");
        EXPECT_EQ(w.vaSpread1.GetText(1, 4), "地域3");
        EXPECT_EQ(w.vaSpread1.GetText(1, 50), "地域49");
        // A delete asks with the line number and moves the lines below up.
        w.vaSpread1.setActiveCell(1, 1);
        ui.answerMsgBox("1行目を削除します。よろしいですか？", forms::vbOK);
        w.cmdRow[1].click();
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "地域2");
        EXPECT_EQ(w.vaSpread1.GetText(1, 50), "");
        w.CSCmdBtn1[1].click();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(JitenWindowTest, TaxOfficeModeShowsItsNoticesForTheCards) {
    core::fileSettings().Set01Options[61] = 1;
    core::openFile().CurrentSheetName = "Qv_SO_Z01_5_3";  // not a card: no notices
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_FALSE(w.taxOfficeMode());
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 9);
        w.CSCmdBtn1[1].click();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
    core::openFile().CurrentSheetName = "SO_T03_1";
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        EXPECT_TRUE(w.taxOfficeMode());
        EXPECT_TRUE(w.SetLabel[0].visible());
        EXPECT_TRUE(w.SetLabel[1].visible());
        EXPECT_FALSE(w.Label1[15].visible());
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 10);
        EXPECT_DOUBLE_EQ(w.ImNumber1[8].value(), 104.3);
        w.CSCmdBtn1[1].click();
    });
    EXPECT_FALSE(SO_JITEN::Disp());
}

}  // namespace
