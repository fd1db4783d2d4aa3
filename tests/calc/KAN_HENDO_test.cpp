// The monthly change-rate master: its periods and averages, the region dialog's checks (a region
// name never leads a file out of the folder), and the window driven headless in both modes on a
// valuation folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calc/KAN_HENDO.h"
#include "calc/KAN_HENDO_DLG.h"
#include "calc/KAN_HENDO_window.h"
#include "calc/KAN_JITENCNV.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Works through the step codes 0 yearly, 1 half-yearly, 2 quarterly and 3 monthly. FillPeriods
// steps back from the end date, so row 1 is the newest period and the last row the oldest. From
// 2022/03/01 to 2024/01/01 in yearly steps it gives 2023/01/01-2024/01/01, then
// 2022/03/01-2023/01/01: the oldest row is cut short at the start date, not stretched back to
// 2022/01/01.
TEST(HendoPeriods, NewRegionRowsByInterval) {
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        int interval;
        size_t rows;
        // Start of the newest row, which is first in the result; lastStart and lastEnd belong to
        // the oldest row.
        const char* firstStart;
        const char* lastStart;
        const char* lastEnd;
    } cases[] = {
        {"three years half-yearly", "2021/01/01", "2024/01/01", 1, 6, "2023/07/01", "2021/01/01", "2021/07/01"},
        {"one year quarterly", "2023/03/01", "2024/03/01", 2, 4, "2023/12/01", "2023/03/01", "2023/06/01"},
        {"three years monthly", "2021/01/01", "2024/01/01", 3, 36, "2023/12/01", "2021/01/01", "2021/02/01"},
        {"three years yearly", "2021/01/01", "2024/01/01", 0, 3, "2023/01/01", "2021/01/01", "2022/01/01"},
        {"a start between the steps ends the last row there", "2022/03/01", "2024/01/01", 0, 2, "2023/01/01",
         "2022/03/01", "2023/01/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = KAN_HENDO::FillPeriods(c.start, c.end, c.interval);
        ASSERT_EQ(p.size(), c.rows);
        EXPECT_EQ(p.front().second, c.end);
        EXPECT_EQ(p.front().first, c.firstStart);
        EXPECT_EQ(p.back().first, c.lastStart);
        EXPECT_EQ(p.back().second, c.lastEnd);
        // Newest first, each older row has to end on the day the row before it starts, so the
        // table has neither a gap nor an overlap.
        for (size_t i = 1; i < p.size(); ++i) EXPECT_EQ(p[i].second, p[i - 1].first);
    }
    // An empty start date gives no rows at all, rather than rows counted from some default date.
    EXPECT_TRUE(KAN_HENDO::FillPeriods("", "2024/01/01", 1).empty());
}

// AverageRate divides the month-weighted sum by the months and rounds to two decimals: 3.9 / 9 =
// 0.433 gives 0.43, and the negative sum gives the mirror figure. CaseMonths counts only the
// months of a row that lie inside the case's own period.
TEST(HendoPeriods, AverageAndCaseMonths) {
    EXPECT_DOUBLE_EQ(KAN_HENDO::AverageRate(3.9, 9), 0.43);
    EXPECT_DOUBLE_EQ(KAN_HENDO::AverageRate(-3.9, 9), -0.43);
    EXPECT_DOUBLE_EQ(KAN_HENDO::AverageRate(1.5, 0), 0);  // no months: no division
    // 15 February counts from March, 15 March from March, 16 March from April.
    EXPECT_EQ(KAN_HENDO::CaseMonths("2023/01/01", "2023/07/01", "2023/02/15", "2024/01/01"), 4);
    // Counted from March to the row's end on 1 July: 4 months. One day later the count starts in
    // April and gives 3.
    EXPECT_EQ(KAN_HENDO::CaseMonths("2023/01/01", "2023/07/01", "2023/03/15", "2024/01/01"), 4);
    EXPECT_EQ(KAN_HENDO::CaseMonths("2023/01/01", "2023/07/01", "2023/03/16", "2024/01/01"), 3);
}

// The path is folder, "KAN_HENDO_", the five-digit code, the region name and ".ini". An empty
// string is the refusal, so a caller has to test for it before using the path. Two dots are
// harmless within a name because they only act as a path step next to a separator, and separators
// are refused.
TEST(HendoRegionDialog, RegionNamesThatCannotNameAFileInTheFolder) {
    const std::string folder = "/data/0001/";
    EXPECT_EQ(KAN_HENDO_DLG::RateFilePath(folder, "13101", "住宅地"), "/data/0001/KAN_HENDO_13101住宅地.ini");
    EXPECT_EQ(KAN_HENDO_DLG::RateFilePath(folder, "13101", "..住宅地"), "/data/0001/KAN_HENDO_13101..住宅地.ini");
    // Separators of both kinds, control characters up to 0x7f, characters Windows does not take in
    // file names, and the empty name.
    for (const char* bad : {"../../etc/x", "a/b", "a\\b", "a\tb", "a\nb", "\x7f", "a:b", "a|b", "a*b", "a?b", "a\"b", ""})
        EXPECT_EQ(KAN_HENDO_DLG::RateFilePath(folder, "13101", bad), "") << bad;
    // The code goes into the file name as well, so it is held to five digits: a separator inside
    // it or a missing digit is refused like a bad name.
    EXPECT_EQ(KAN_HENDO_DLG::RateFilePath(folder, "13/01", "住宅地"), "");
    EXPECT_EQ(KAN_HENDO_DLG::RateFilePath(folder, "1310", "住宅地"), "");
}

// Gives each test a valuation folder of its own and a case running from 2023/03/20 to 2024/01/01.
// Handlers and message answers are queued on ui before the call that opens the window, because
// that call does not return until the window is left. The closing check that nothing is pending
// proves that each expected dialog and message really came.
class HendoTest : public ::testing::Test {
protected:
    // The context and the file settings are shared by the whole process, so they are reset before
    // the test's values go in. Folder "0003" has to match CurrentFileNumber 3, since the rate
    // files are looked for there.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ValuationRootFolder = dir.str();
        fs::create_directories(dir.path() / "0003");
        core::openFile().CurrentFileNumber = 3;
        auto& in = core::timeAdjustment();
        in = {};
        in.TransactionYear = 2023;
        in.TransactionMonth = 3;
        in.TransactionDay = 20;
        in.ValuationYear = 2024;
        in.ValuationMonth = 1;
        in.ValuationDay = 1;
    }
    // Keeps this test's folder and dates from reaching the next test in the same process.
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }
    // The key is the region code followed directly by the name, as GetKey returns it: "13101住宅地"
    // stands for 0003/KAN_HENDO_13101住宅地.ini.
    std::string rateFile(const std::string& key) const { return dir.file("0003/KAN_HENDO_" + key + ".ini"); }
    // Lists bare names, folders included, so "0003" itself is part of every expected list. Sorted
    // because directory iteration has no defined order. Comparing the whole list also shows up any
    // temporary file a save leaves behind.
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Two periods: 2023/07/01-2024/01/01 at 0.5 and 2023/01/01-2023/07/01 at 0.3.
    void writeTwoRows(const std::string& key) {
        profile::IniDocument doc;
        doc.set("ROW00", "Ver", "SO2021");
        doc.set("ROW00", "RowCount", "2");
        const char* rows[2][8] = {{"2023", "7", "1", "2024", "1", "1", "6", "0.50"},
                                  {"2023", "1", "1", "2023", "7", "1", "6", "0.30"}};
        static const char* const keys[] = {"開始日（西暦）", "開始日（月）", "開始日（日）", "終了日（西暦）",
                                           "終了日（月）", "終了日（日）", "月数", "変動率"};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c) doc.set("ROW0" + std::to_string(r + 1), keys[c], rows[r][c]);
        ASSERT_TRUE(doc.save(rateFile(key)));
    }
    // The new-region dialog filled for 13101 住宅地, three years half-yearly to 2024/01/01.
    static void fillNewRegion(KAN_HENDO_DLG& d, const std::string& name = "住宅地") {
        EXPECT_EQ(d.caption(), "新規作成");
        EXPECT_TRUE(d.sspKikan.visible());
        EXPECT_DOUBLE_EQ(d.ImNumber1[8].value(), 3);
        EXPECT_TRUE(d.Option1[1].value());
        d.ImNumber1[0].type("13");
        d.ImNumber1[1].type("101");
        d.ImText1[1].type(name);
        EXPECT_DOUBLE_EQ(d.ImNumber1[5].value(), 2024);
        EXPECT_DOUBLE_EQ(d.ImNumber1[6].value(), 1);
        EXPECT_EQ(d.StartDate(), "2021/01/01");
        EXPECT_EQ(d.EndDate(), "2024/01/01");
        d.Command1[0].click();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

// Runs the whole round: an empty folder, the dialog, the table, the save and a second opening that
// has to read the same table back. Disp(0, ...) is the maintenance mode, in which the panel for
// the case stays hidden.
TEST_F(HendoTest, NewRegionHalfYearlySavedAndReopened) {
    EXPECT_TRUE(KAN_HENDO::Available());
    // An empty folder: the new-region dialog opens at once.
    ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) { fillNewRegion(static_cast<KAN_HENDO_DLG&>(f)); });
    // Queued after the dialog's handler but still before Disp, which opens both in turn.
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_EQ(w.caption(), "月率変動率マスタ");
        EXPECT_FALSE(w.sspJirei.visible());
        EXPECT_TRUE(w.vaSpread2.colHidden(9));
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        EXPECT_EQ(w.GetKey(1), "13101住宅地");
        ASSERT_EQ(w.vaSpread2.MaxRows(), 7);  // six periods and the spare row
        // The spare row at the bottom is not data: 7 rows shown, 6 counted, and RowCount in the
        // file is 6 as well.
        EXPECT_EQ(w.LastDataRow(), 6);
        const char* expect[6][6] = {{"2023", "7", "1", "2024", "1", "1"}, {"2023", "1", "1", "2023", "7", "1"},
                                    {"2022", "7", "1", "2023", "1", "1"}, {"2022", "1", "1", "2022", "7", "1"},
                                    {"2021", "7", "1", "2022", "1", "1"}, {"2021", "1", "1", "2021", "7", "1"}};
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 6; ++c) EXPECT_EQ(w.vaSpread2.GetText(c, r), expect[r - 1][c - 1]) << r << "," << c;
            EXPECT_EQ(w.vaSpread2.GetText(7, r), "6");
            EXPECT_EQ(w.vaSpread2.GetText(8, r), "");
        }
        EXPECT_FALSE(w.lblErrMsg.visible());
        // Rates typed; the rate column cannot take the computed months.
        EXPECT_TRUE(w.vaSpread2.typeCell(8, 1, "0.5"));
        EXPECT_TRUE(w.vaSpread2.typeCell(8, 2, "0.3"));
        // typeCell returns whether the cell took the entry. Column 7 is worked out from the dates,
        // so typing there has to be refused.
        EXPECT_FALSE(w.vaSpread2.typeCell(7, 1, "9"));
        EXPECT_EQ(w.vaSpread2.MaxRows(), 7);
        // "ID_戻る" saves and then leaves, which is why the file exists once Disp returns.
        w.SSActiveToolBars1.run("ID_戻る");
    });
    EXPECT_TRUE(KAN_HENDO::Disp(0, "13000", ""));
    const std::string file = rateFile("13101住宅地");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(profile::readString(file, "ROW00", "Ver"), "SO2021");
    EXPECT_EQ(profile::readString(file, "ROW00", "RowCount"), "6");
    // Row 2 is 2023/01/01-2023/07/01 and row 6 is 2021/01/01-2021/07/01, so these two figures show
    // that the rows are written in the order shown.
    EXPECT_EQ(profile::readString(file, "ROW02", "開始日（西暦）"), "2023");
    EXPECT_EQ(profile::readString(file, "ROW06", "終了日（月）"), "7");
    EXPECT_DOUBLE_EQ(profile::readNumber(file, "ROW01", "変動率"), 0.5);
    EXPECT_EQ(folderFiles(), std::vector<std::string>({"0003", "KAN_HENDO_13101住宅地.ini"}));

    // Reopened: the region is current and its table shows again.
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_EQ(w.ChiikiName(), "住宅地");
        EXPECT_EQ(w.vaSpread2.MaxRows(), 7);
        EXPECT_DOUBLE_EQ(w.vaSpread2.GetText(8, 2) == "0.30", true);
        EXPECT_EQ(w.vaSpread2.GetText(1, 6), "2021");
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    // In this mode leaving without saving still returns true; the close box does not.
    EXPECT_TRUE(KAN_HENDO::Disp(0, "13000", ""));
    EXPECT_TRUE(ui.pending().empty());
}

// In mode 1 the window works out a rate for the case in hand and hands it back. The months of each
// row that fall in the case period weight that row's rate: 6 x 0.5 + 3 x 0.3 = 3.9 over 9 months,
// and 3.9 / 9 rounds to 0.43.
TEST_F(HendoTest, PickModeOffersTheMonthWeightedAverage) {
    writeTwoRows("13101住宅地");
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_TRUE(w.sspJirei.visible());
        EXPECT_FALSE(w.vaSpread2.colHidden(10));
        EXPECT_EQ(w.ChiikiName(), "住宅地");
        // 20 March counts from April: row 2 gets 3 months, row 1 gets 6.
        EXPECT_EQ(w.vaSpread2.GetText(9, 1), "6");
        EXPECT_EQ(w.vaSpread2.GetText(9, 2), "3");
        EXPECT_EQ(w.vaSpread2.cellLong(9, 2, forms::CellProp::ForeColor), 192);
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 9);
        EXPECT_DOUBLE_EQ(w.ImNumber1[8].value(), 3.9);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0.43);
        // The day rule on the transaction date: 15 February, 15 March, 16 March.
        struct Day {
            const char* month;
            const char* day;
            double months, average;
        } days[] = {{"2", "15", 10, 0.42}, {"3", "15", 10, 0.42}, {"3", "16", 9, 0.43}};
        // Each entry recalculates at once, with no button pressed. From 15 February or 15 March
        // row 2 counts 4 months: 6 x 0.5 + 4 x 0.3 = 4.2 over 10 months gives 0.42. From 16 March
        // it is back to 3 months and 0.43.
        for (const Day& d : days) {
            w.ImNumber1[1].type(d.month);
            w.ImNumber1[2].type(d.day);
            EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), d.months) << d.month << "/" << d.day;
            EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), d.average) << d.month << "/" << d.day;
        }
        // The month is still 3 from the last pass, so this brings back the case's own date before
        // the average is adopted.
        w.ImNumber1[2].type("20");
        w.CSCmdBtn1[0].click();
    });
    EXPECT_TRUE(KAN_HENDO::Disp(1, "13101", "住宅地"));
    // The adopted rate and region name are read after the window has closed, so they have to
    // outlive it.
    EXPECT_DOUBLE_EQ(KAN_HENDO::HendoRitu(), 0.43);
    EXPECT_EQ(KAN_HENDO::ChiikiName(), "住宅地");
    EXPECT_TRUE(ui.pending().empty());
}

// Cancelling the dialog must not stop the window: it opens all the same on the region that is
// listed, and leaving it without adopting a rate gives false.
TEST_F(HendoTest, PickModeForACaseRegionWithoutAFileAsksForIt) {
    writeTwoRows("13101住宅地");
    // The case's region is not listed: the dialog opens with its code and name.
    ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
        auto& d = static_cast<KAN_HENDO_DLG&>(f);
        EXPECT_EQ(d.JISCODE(), "13102");
        EXPECT_EQ(d.ChiikiName(), "商業地");
        d.Command1[1].click();
    });
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_EQ(w.ChiikiName(), "住宅地");  // row 1 stays current
        // The case period overlaps no row: 0 months, average 0.
        w.ImNumber1[0].type("2030");
        w.ImNumber1[3].type("2031");
        EXPECT_DOUBLE_EQ(w.ImNumber1[7].value(), 0);
        EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 0);
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    // Here the same command returns false, unlike in mode 0: without an adopted rate the caller
    // has nothing to take over.
    EXPECT_FALSE(KAN_HENDO::Disp(1, "13102", "商業地"));
    EXPECT_TRUE(ui.pending().empty());
}

// One wrong row blocks the save of the whole table. The test then repairs it, deletes and inserts
// rows, and saves, so the file has to stay unchanged up to the last command and change only there.
TEST_F(HendoTest, ValidationRefusesTheSaveAndKeepsTheFile) {
    writeTwoRows("13101住宅地");
    const std::string file = rateFile("13101住宅地");
    ui.onModal("KAN_HENDO", [this, file](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        // Row 2 starting after its end: the error panel names it, every save is refused.
        w.vaSpread2.typeCell(1, 2, "2024");
        EXPECT_TRUE(w.lblErrMsg.visible());
        EXPECT_EQ(w.lblErrMsg.caption(), "[2行目] 開始日が終了日より新しい日付になっています！");
        // An answer has to be queued before the command that raises its message, because the
        // message is answered while the command runs.
        ui.answerMsgBox("入力エラーがあるため保存できません！", forms::vbOK);
        w.SSActiveToolBars1.run("ID_保存");
        // With an error in the table "ID_戻る" cannot save, so it asks whether to leave without
        // saving. Cancel has to keep the window open with the entries in it.
        ui.answerMsgBox("このまま保存せずに終了しますか？", forms::vbCancel);
        w.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(profile::readString(file, "ROW01", "開始日（西暦）"), "2023");
        EXPECT_EQ(profile::readString(file, "ROW02", "開始日（西暦）"), "2023");
        w.vaSpread2.typeCell(1, 2, "2023");
        EXPECT_FALSE(w.lblErrMsg.visible());
        // "行削除" on the spare row, then on row 2.
        w.vaSpread2.setActiveCell(1, 3);
        ui.answerMsgBox("最終行は削除できません!", forms::vbOK);
        w.cmdRow[1].click();
        w.vaSpread2.setActiveCell(1, 2);
        ui.answerMsgBox("行削除します。よろしいですか？", forms::vbOK);
        w.cmdRow[1].click();
        // One period and the spare row are left.
        EXPECT_EQ(w.vaSpread2.MaxRows(), 2);
        EXPECT_TRUE(w.cmdRow[1].enabled());
        // A row inserted at the spare row: its end follows row 1's start, its start is missing.
        w.vaSpread2.setActiveCell(1, 2);
        // The new row takes row 1's start, 2023/07, as its end, which keeps the periods joined.
        // The missing start is reported until it is typed.
        w.cmdRow[0].click();
        EXPECT_EQ(w.vaSpread2.GetText(4, 2), "2023");
        EXPECT_EQ(w.vaSpread2.GetText(5, 2), "7");
        EXPECT_EQ(w.lblErrMsg.caption(), "[2行目] 日付が未入力です！");
        w.vaSpread2.typeCell(1, 2, "2023");
        w.vaSpread2.typeCell(2, 2, "4");
        EXPECT_FALSE(w.lblErrMsg.visible());
        // From April to July: the months follow from the typed dates, without a command.
        EXPECT_EQ(w.vaSpread2.GetText(7, 2), "3");
        w.SSActiveToolBars1.run("ID_戻る");
    });
    // With no code and name given, the window opens on the only region there is.
    EXPECT_TRUE(KAN_HENDO::Disp(0, "", ""));
    EXPECT_EQ(profile::readString(file, "ROW00", "RowCount"), "2");
    EXPECT_EQ(profile::readString(file, "ROW02", "開始日（月）"), "4");
    EXPECT_EQ(profile::readString(file, "ROW02", "終了日（月）"), "7");
    EXPECT_TRUE(ui.pending().empty());
}

// Agreeing to replace a region only gives the window a fresh table. The file on disk is
// overwritten by a save and by nothing earlier, so leaving without saving has to bring the old
// rates through untouched.
TEST_F(HendoTest, ReplacingARegionKeepsItsFileUntilTheNewTableIsSaved) {
    writeTwoRows("13101住宅地");
    const std::string file = rateFile("13101住宅地");
    ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
        auto& d = static_cast<KAN_HENDO_DLG&>(f);
        // A name that would leave the folder is refused before anything is looked up.
        d.ImNumber1[0].type("13");
        d.ImNumber1[1].type("101");
        d.ImText1[1].type("../../x");
        d.ImNumber1[5].type("2024");
        d.ImNumber1[6].type("1");
        d.Command1[0].click();
        // The name is compared without the trailing space. Otherwise a second region that looks
        // the same would be added beside the first.
        d.ImText1[1].type("住宅地 ");  // trailing space: the same region
        d.Command1[0].click();
        EXPECT_TRUE(d.ReplacesExisting());
    });
    // The answers are queued in the order the two clicks raise their messages: first the refused
    // name, then the question about the existing region.
    ui.answerMsgBox("地域名に使用できない文字", forms::vbOK);
    ui.answerMsgBox("住宅地は既に存在します。追加しますか？", forms::vbYes);
    ui.onModal("KAN_HENDO", [file](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_TRUE(std::filesystem::exists(file));  // not deleted by the dialog
        EXPECT_EQ(w.vaSpread1.MaxRows(), 1);
        EXPECT_EQ(w.vaSpread2.MaxRows(), 7);        // a fresh half-yearly table
        EXPECT_EQ(w.vaSpread2.GetText(8, 1), "");
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    // The window is driven directly instead of through Disp, so the test does Disp's work: Load
    // before anything touches the controls, Prepare for mode and region, then Unload and delete,
    // as the test owns the object.
    auto* master = new KAN_HENDO::Window;  // the window's own new-region command
    master->Load();
    master->Prepare(0, "13101", "");
    // Runs before Show, so the dialog's handler is used up here and the window's own handler only
    // at Show(true).
    master->SSActiveToolBars1.run("ID_新規作成");
    master->Show(true);
    master->Unload();
    delete master;
    // Left without saving: the old rates are still there.
    EXPECT_EQ(profile::readString(file, "ROW00", "RowCount"), "2");
    EXPECT_EQ(folderFiles(), std::vector<std::string>({"0003", "KAN_HENDO_13101住宅地.ini"}));
    EXPECT_TRUE(ui.pending().empty());
}

// Takes one region through copy, rename and delete in a single window, each step building on the
// region the step before left current. The dialog serves both copy and rename, told apart by its
// caption, and hides the period panel in both.
TEST_F(HendoTest, CopyRenameAndDeleteRegions) {
    writeTwoRows("13101住宅地");
    ui.onModal("KAN_HENDO", [this](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        // Queued inside the outer handler, since this dialog opens from a command of the window
        // already showing.
        ui.onModal("KAN_HENDO_DLG", [this](forms::Form& f) {
            auto& d = static_cast<KAN_HENDO_DLG&>(f);
            EXPECT_EQ(d.caption(), "地域複写");
            EXPECT_FALSE(d.sspKikan.visible());
            ui.answerMsgBox("複写元と同じです！", forms::vbOK);
            // The dialog stays open after the refusal, so the next name can be typed into the same
            // form.
            d.Command1[0].click();  // unchanged: the source itself
            d.ImText1[1].type("住宅地B");
            d.Command1[0].click();
        });
        w.SSActiveToolBars1.run("ID_追加保存");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(w.ChiikiName(), "住宅地B");
        // The copied region's rows are in the window; this writes them to a file of its own, which
        // the rename below then has something to move.
        EXPECT_TRUE(w.SaveRates(true));  // B gets A's rows
        EXPECT_EQ(profile::readString(rateFile("13101住宅地B"), "ROW00", "RowCount"), "2");
        ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
            auto& d = static_cast<KAN_HENDO_DLG&>(f);
            EXPECT_EQ(d.caption(), "地域名の変更");
            d.ImText1[1].type("住宅地C");
            d.Command1[0].click();
        });
        w.SSActiveToolBars1.run("ID_地域名の変更");
        EXPECT_EQ(w.ChiikiName(), "住宅地C");
        // A rename moves the file: the old name must be gone, or the region would be listed twice
        // at the next opening.
        EXPECT_FALSE(fs::exists(rateFile("13101住宅地B")));
        EXPECT_TRUE(fs::exists(rateFile("13101住宅地C")));
        // A rate file of the new name that appears once the name was checked (another program
        // saving it): that file is never replaced, and the row keeps its name.
        const std::string third = testing_support::readFile(rateFile("13101住宅地C"));
        // The file is written after the click has accepted the name but before the handler returns
        // to the window, so it lands exactly between the check and the rename. The rename itself
        // therefore has to refuse an existing target; the earlier check is not enough.
        ui.onModal("KAN_HENDO_DLG", [&](forms::Form& f) {
            auto& d = static_cast<KAN_HENDO_DLG&>(f);
            d.ImText1[1].type("住宅地D");
            d.Command1[0].click();
            testing_support::writeFile(rateFile("13101住宅地D"), "[ROW00]\r\nRowCount=7\r\n");
        });
        ui.answerMsgBox("が既にあるため、地域名を変更できませんでした。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_地域名の変更");
        EXPECT_EQ(w.ChiikiName(), "住宅地C");
        EXPECT_EQ(testing_support::readFile(rateFile("13101住宅地D")), "[ROW00]\r\nRowCount=7\r\n");
        EXPECT_EQ(testing_support::readFile(rateFile("13101住宅地C")), third);
        // Cleared away so that the folder can be empty at the end of the test.
        fs::remove(rateFile("13101住宅地D"));
        // Delete: nothing ticked, then both ticked and the question cancelled, then confirmed.
        ui.answerMsgBox("地域リストの対象行に印をつけてください！", forms::vbOK);
        w.SSActiveToolBars1.run("ID_削除");
        // Ticks every region in the list, here both.
        w.Command1[0].click();
        EXPECT_EQ(w.GetCheckCount(), 2);
        ui.answerMsgBox("印をつけた地域を削除します。", forms::vbCancel);
        w.SSActiveToolBars1.run("ID_削除");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 2);
        ui.answerMsgBox("印をつけた地域を削除します。", forms::vbOK);
        ui.answerMsgBox("2件のデータを削除しました！", forms::vbOK);
        w.SSActiveToolBars1.run("ID_削除");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
        // With no region left there is nothing to save, adopt or copy, so those commands go off.
        EXPECT_FALSE(w.SSActiveToolBars1.toolEnabled("ID_保存"));
        EXPECT_FALSE(w.CSCmdBtn1[0].enabled());
        EXPECT_FALSE(w.SSActiveToolBars1.toolEnabled("ID_ファイル複写"));
        EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_ファイル復元")) << "regions can be restored into an empty master";
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    EXPECT_TRUE(KAN_HENDO::Disp(0, "13101", "住宅地"));
    EXPECT_EQ(folderFiles(), std::vector<std::string>({"0003"}));
    EXPECT_TRUE(ui.pending().empty());
}

// A folder standing where a region's rate file belongs is listed as its region, but never renamed
// with it: 地域名の変更 is refused and says why, the row and the folder keep their names.
TEST_F(HendoTest, AFolderInARateFilesPlaceIsNotRenamedWithItsRegion) {
    // One proper region and one folder bearing a rate file's name, with a file inside it that
    // would show whether the folder had been moved or emptied.
    writeTwoRows("13101住宅地");
    fs::create_directories(rateFile("13101商業地"));
    testing_support::writeFile(rateFile("13101商業地") + "/memo.txt", "mine");
    ui.onModal("KAN_HENDO", [this](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        // Finds the row by its name, so the test does not depend on the sort order.
        const int row = w.vaSpread1.GetText(5, 1) == "商業地" ? 1 : 2;
        ASSERT_EQ(w.vaSpread1.GetText(5, row), "商業地");
        w.vaSpread1.clickCell(5, row);
        ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
            auto& d = static_cast<KAN_HENDO_DLG&>(f);
            d.ImText1[1].type("商業地B");
            d.Command1[0].click();
        });
        ui.answerMsgBox("に同じ名前のフォルダがあるため、地域名を変更できませんでした。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_地域名の変更");
        // Checked while the window is still open, so the dialog and the refusal are known to come
        // from the rename and not from leaving.
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(w.vaSpread1.GetText(5, w.vaSpread1.ActiveRow()), "商業地");
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    KAN_HENDO::Disp(0, "13101", "住宅地");
    EXPECT_EQ(testing_support::readFile(rateFile("13101商業地") + "/memo.txt"), "mine");
    EXPECT_FALSE(fs::exists(rateFile("13101商業地B")));
}

// Choosing another region first saves the one being left, and only a successful save lets the
// choice through. The test edits 商業地, is held back by an error, corrects it, moves, and finds the
// edit in the file.
TEST_F(HendoTest, MovingToAnotherRegionSavesTheCurrentOne) {
    writeTwoRows("13101住宅地");
    writeTwoRows("13101商業地");
    ui.onModal("KAN_HENDO", [this](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(w.GetKey(1), "13101住宅地");  // sorted by code, then name
        EXPECT_EQ(w.GetKey(2), "13101商業地");
        EXPECT_EQ(w.ChiikiName(), "商業地");    // the region given to Disp
        w.vaSpread2.typeCell(8, 1, "0.9");
        // A table with an error keeps its region current.
        w.vaSpread2.typeCell(1, 2, "2024");
        ui.answerMsgBox("入力エラーがあるため保存できません！", forms::vbOK);
        // The click is answered by the refused save, and the current region and its table stay as
        // they are.
        w.vaSpread1.clickCell(5, 1);
        EXPECT_EQ(w.ChiikiName(), "商業地");
        w.vaSpread2.typeCell(1, 2, "2023");
        w.vaSpread1.clickCell(5, 1);
        EXPECT_EQ(w.ChiikiName(), "住宅地");
        // 住宅地 shows its own 0.50, not the 0.9 typed for the region just left.
        EXPECT_EQ(w.vaSpread2.GetText(8, 1), "0.50");
        EXPECT_DOUBLE_EQ(profile::readNumber(rateFile("13101商業地"), "ROW01", "変動率"), 0.9);
        // The close box saves and hides.
        w.vaSpread2.typeCell(8, 2, "0.1");
        // Unlike "ID_保存せずに戻る", the close box keeps the edit, although Disp then returns false.
        w.close();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(KAN_HENDO::Disp(0, "13101", "商業地"));  // the close box gives no result
    EXPECT_DOUBLE_EQ(profile::readNumber(rateFile("13101住宅地"), "ROW02", "変動率"), 0.1);
    EXPECT_TRUE(ui.pending().empty());
}

// The dialog only collects the price time and the choice between keeping the existing rates and
// setting a new one, then asks for confirmation. Its result is read from its controls after Disp,
// so the form has to stay loaded until the test unloads it.
TEST_F(HendoTest, BatchConversionQuestion) {
    KAN_JITENCNV dlg;
    dlg.Load();
    ui.onModal("KAN_JITENCNV", [this](forms::Form& f) {
        auto& d = static_cast<KAN_JITENCNV&>(f);
        EXPECT_EQ(d.caption(), "取引事例(一般の標準地)時点修正率一括変換");
        EXPECT_TRUE(d.Option1[0].value());
        // The rate box is off while the existing rates are kept; picking the other option opens
        // it.
        EXPECT_FALSE(d.ImNumber1[1].enabled());
        ui.answerMsgBox("価格時点の入力は省略できません。", forms::vbOK);
        d.Command1[0].click();
        d.ImText1[0].type("令和");
        d.ImNumber1[0].type("6");
        d.Option1[1].click();
        d.ImNumber1[1].type("0.3");
        EXPECT_EQ(d.QuestionText(),
                  "価格時点を ＝令和6年\n\n月率変動率を ＝『0.3』\n\nの設定で再計算します。\nよろしいですか？");
        // The answer is matched by a part of the message: 『0.3』 is found inside the longer
        // question. No returns to the dialog with its entries kept, and the same button asks
        // again.
        ui.answerMsgBox("『0.3』", forms::vbNo);
        d.Command1[0].click();
        EXPECT_TRUE(d.isVisible());
        ui.answerMsgBox("『0.3』", forms::vbYes);
        d.Command1[0].click();
    });
    EXPECT_TRUE(dlg.Disp("取引事例(一般の標準地)"));
    EXPECT_TRUE(dlg.Option1[1].value());
    EXPECT_DOUBLE_EQ(dlg.ImNumber1[1].value(), 0.3);
    // The box still holds 0.3, but with this option chosen the question must not mention it.
    dlg.Option1[0].setValue(true);
    EXPECT_EQ(dlg.QuestionText(), "価格時点を ＝令和6年\n\n月率変動率を ＝既存のままで再計算します。\nよろしいですか？");
    dlg.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace

// Opened from the menu no case gives a transaction date: the start comes from the price time and
// the years shown, and a missing part is named where it is typed.
TEST_F(HendoTest, OpenedFromTheMenuTheNewRegionStartsFromThePriceTimeShown) {
    // Years and months are set to 0, which stands for not given, so the dialog has nothing to fill
    // its price time from.
    auto& in = core::timeAdjustment();
    in.TransactionYear = 0;
    in.TransactionMonth = 0;
    in.ValuationYear = 0;
    in.ValuationMonth = 0;
    ui.onModal("KAN_HENDO_DLG", [](forms::Form& f) {
        auto& d = static_cast<KAN_HENDO_DLG&>(f);
        d.ImNumber1[0].type("13");
        d.ImNumber1[1].type("101");
        d.ImText1[1].type("住宅地");
        // The refusal leaves the dialog open with the code and name kept, so only the year and
        // month have to be added.
        d.Command1[0].click();  // refused: the price time is missing
        EXPECT_TRUE(d.isVisible());
        d.ImNumber1[5].type("2024");
        d.ImNumber1[6].type("1");
        d.Command1[0].click();
    });
    ui.answerMsgBox("価格時点の年と月を入力してください！（この画面の「価格時点」欄）", forms::vbOK);
    ui.onModal("KAN_HENDO", [](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        ASSERT_EQ(w.vaSpread2.MaxRows(), 7);
        EXPECT_EQ(w.vaSpread2.GetText(1, 6), "2021");  // three years back from 2024/01
        w.SSActiveToolBars1.run("ID_保存せずに戻る");
    });
    KAN_HENDO::Disp(0, "13000", "");
    EXPECT_TRUE(ui.pending().empty());
}

// A damaged rate file: figures no date part or rate can be (1e300) show empty rather than an
// undefined conversion's number.
TEST_F(HendoTest, FiguresBeyondAnyDateOrRateShowEmpty) {
    // Starts from a valid file and spoils three figures of row 1 only, so row 2 shows whether the
    // damage stays within its cells.
    writeTwoRows("13101住宅地");
    profile::IniDocument doc = profile::IniDocument::load(rateFile("13101住宅地"));
    doc.set("ROW01", "開始日（西暦）", "1e300");
    doc.set("ROW01", "開始日（月）", "-1e300");
    doc.set("ROW01", "変動率", "1e300");
    ASSERT_TRUE(doc.save(rateFile("13101住宅地")));
    // Without this flag the test would pass even if the window never opened, as the checks sit
    // inside the handler.
    bool shown = false;
    ui.onModal("KAN_HENDO", [&](forms::Form& f) {
        shown = true;
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        EXPECT_EQ(w.vaSpread2.GetText(1, 1), "");
        EXPECT_EQ(w.vaSpread2.GetText(2, 1), "");
        EXPECT_EQ(w.vaSpread2.GetText(8, 1), "");
        EXPECT_EQ(w.vaSpread2.GetText(1, 2), "2023");  // the whole row as it was
        // Nothing in the window is pressed, so the form is unloaded here to end the modal call.
        if (f.isLoaded()) f.Unload();
    });
    KAN_HENDO::Disp(1, "13101", "住宅地");
    EXPECT_TRUE(shown);
}

// The rates saved over the region's file: it takes them whole and read back, or keeps the rates it
// held byte for byte and says it could not save, whichever step of the write fails.
TEST_F(HendoTest, RatesSavedOverTheRegionsFileStandWholeOrLeaveItAsItWas) {
    const std::string file = rateFile("13101住宅地");
    std::string before;
    std::vector<std::string> prompts;
    // Run before each attempt, so that a file changed by one attempt cannot pass for the old one
    // in the next.
    auto lay = [&] {
        fs::remove(file);
        writeTwoRows("13101住宅地");
        before = testing_support::readFile(file);
    };
    auto run = [&] {
        ui.onModal("KAN_HENDO", [&](forms::Form& f) {
            auto& w = static_cast<KAN_HENDO::Window&>(f);
            w.vaSpread2.typeCell(8, 1, "0.75");
            // Collects the messages during the save instead of having answers queued, because
            // which message comes depends on the step that fails. It is taken off again before the
            // window is left, and the prompts are copied out as boxes ends with the handler.
            auto boxes = testing_support::RuleBoxes::install({});
            w.SaveRates(true);
            boxes->uninstall();
            prompts = boxes->prompts;
            w.SSActiveToolBars1.run("ID_保存せずに戻る");
        });
        KAN_HENDO::Disp(0, "13101", "住宅地");
    };
    // "old" means equal byte for byte, with ", said" added if the last message was the refusal.
    // "new" needs the typed 0.75 and row 2's untouched 0.30, so a half-written table comes out as
    // "other". The folder's names are appended, so a leftover temporary file fails the comparison
    // too.
    auto state = [&] {
        std::vector<std::string> names = folderFiles();
        std::string listed;
        for (const auto& n : names) listed += " " + n;
        if (testing_support::readFile(file) == before)
            return std::string("old") + (!prompts.empty() && prompts.back().find("保存できません！") != std::string::npos ? ", said" : "") +
                   listed;
        return (profile::readString(file, "ROW01", "変動率") == "0.75" && profile::readString(file, "ROW02", "変動率") == "0.30"
                    ? std::string("new")
                    : std::string("other")) +
               listed;
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, said 0003 KAN_HENDO_13101住宅地.ini",
                                                         "new 0003 KAN_HENDO_13101住宅地.ini");
    // Guards against an empty pass: if the save went round the routine whose steps are refused, no
    // step would be counted and nothing would have been tested.
    EXPECT_GT(refused.steps, 3) << "the save goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(ui.pending().empty());
}
