// The re-valuation navigator: its steps, what it remembers per file, and the standard-land tidy.
#include "app/navigator/SO_WizFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Each test works on its own temporary folder and answers dialogs through ui. The navigator is
// reached through SO_WizFile::open(), so it can outlive a test body, and TearDown has to put it
// away while dir and ui still exist.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        openFile(1);
    }
    // A test may already have unloaded the navigator, as ModeValues does, so isOpen() is asked
    // before open(). This runs before the members are destroyed, which means a form still loaded
    // is unloaded with its UI and folder in place.
    void TearDown() override {
        if (SO_WizFile::isOpen()) SO_WizFile::open().Unload();
        core::resetContext();
    }
    // The number is set first because folder() reads it: openFile(2) creates and selects
    // SOUZO/0002. The navigator itself is not told of the change, so a test shows it again
    // afterwards.
    void openFile(int n) {
        core::openFile().CurrentFileNumber = n;
        fs::create_directories(folder());
    }
    // The number is padded to four digits, so file 1 lies in SOUZO/0001. The path has to stay
    // under the ValuationRootFolder that SetUp gives the program, or the test would lay its
    // databases where the navigator does not look.
    std::string folder() const {
        char num[8];
        std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
        return dir.file(std::string("SOUZO/") + num);
    }
    // Reads the ini of whichever file is current at the time of the call, so after openFile(2) the
    // same key gives the marks of file 2.
    std::string ini(const std::string& key) { return QvGlobal::ReadIni("SO_WizFile", key, folder() + "/SO_Navi.Ini"); }

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(NavigatorTest, StepsFollowTheKindOfPreparationAndResumeFromTheFile) {
    auto& nav = SO_WizFile::open();
    nav.Disp();
    // The caption counts from 1 while currentStep() and the control arrays count from 0, so "Step
    // 1/6" is step 0 and the last step is 5.
    EXPECT_EQ(nav.caption(), "再評価ナビ　 Step 1/6");
    EXPECT_FALSE(nav.CmdBack.enabled());
    nav.CmdNext.click();
    EXPECT_EQ(nav.currentStep(), 1);
    nav.chkStep[0].setValue(1);
    nav.chkStep[1].setValue(1);
    nav.CmdCancel.click();
    EXPECT_EQ(ini("Mode"), "0");
    // The number in the key is the control's own index. Boxes 0 and 1 were ticked, so chkStep(1)
    // holds 1 and chkStep(2), never touched, holds 0.
    EXPECT_EQ(ini("chkStep(1)"), "1");
    EXPECT_EQ(ini("chkStep(2)"), "0");

    // Reopened, it starts at the first open step; a step window keeps the navigator where it is.
    auto& again = SO_WizFile::open();
    again.Disp();
    // Steps 0 and 1 were saved as ticked, so the first one still open is 2.
    EXPECT_EQ(again.currentStep(), 2);
    EXPECT_EQ(again.chkStep[1].value(), 1);

    // Option 1 skips STEP 2 and STEP 5.
    again.ShowStep(0);
    again.Option1[1].click();
    EXPECT_FALSE(again.chkStep[1].enabled());
    EXPECT_FALSE(again.chkStep[4].enabled());
    // From step 0, Next passes over the disabled step 1 and lands on 2. The two clicks after it go
    // to 3 and, over step 4, to 5, where Next has nowhere left to go. Back passes over step 4 in
    // the same way.
    again.CmdNext.click();
    EXPECT_EQ(again.currentStep(), 2);
    again.CmdNext.click();
    again.CmdNext.click();
    EXPECT_EQ(again.currentStep(), 5);
    EXPECT_FALSE(again.CmdNext.enabled());
    again.CmdBack.click();
    EXPECT_EQ(again.currentStep(), 3);
    again.cmdDone[1].click();
    // Box 4 is set to 0 by hand so that its value after cmdDone[0] tells whether that button
    // leaves skipped steps alone. Step 2, which is in force, ends up ticked.
    again.chkStep[4].setValue(0);
    again.cmdDone[0].click();
    EXPECT_EQ(again.chkStep[1].value(), 0) << "a skipped step keeps its mark";
    EXPECT_EQ(again.chkStep[4].value(), 0);
    EXPECT_EQ(again.chkStep[2].value(), 1);
    again.close();
    // close() saves just as CmdCancel did: the 0 stored earlier has become 1.
    EXPECT_EQ(ini("Mode"), "1");

    // Every in-force step ticked: STEP 1. Another file keeps its own marks.
    SO_WizFile::open().Disp();
    // With no open step left the search falls back to the first step instead of running past the
    // last.
    EXPECT_EQ(SO_WizFile::open().currentStep(), 0);
    EXPECT_TRUE(SO_WizFile::open().Option1[1].value());
    SO_WizFile::open().close();
    openFile(2);
    SO_WizFile::open().Disp();
    EXPECT_EQ(SO_WizFile::open().currentStep(), 0);
    EXPECT_TRUE(SO_WizFile::open().Option1[0].value());
    EXPECT_EQ(SO_WizFile::open().chkStep[2].value(), 0);
}

// "Mode" reads as option 1 only when its value is exactly 1.
TEST_F(NavigatorTest, ModeValues) {
    // The values -1 and 2 rule out a test for "not zero", and the last two cover text that is no
    // number and an empty entry.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"-1", false}, {"2", false}, {"abc", false}, {"", false}};
    for (const auto& [text, option1] : cases) {
        QvGlobal::WriteIni("SO_WizFile", "Mode", folder() + "/SO_Navi.Ini", text);
        auto& nav = SO_WizFile::open();
        nav.Disp();
        EXPECT_EQ(nav.Option1[1].value(), option1) << text;
        // Step 4 is one of the two steps option 1 skips, so it is in force exactly when option 1
        // is off.
        EXPECT_EQ(nav.inForce(4), !option1) << text;
        // Unloaded so that the next case starts with a freshly loaded navigator reading the
        // rewritten ini.
        nav.Unload();
    }
}

namespace {

// One land of the registry. The list shows kind 1 as 住宅地, 2 as 商業地 and a kind outside 1-6 as
// empty; lease 1 shows as Ａ and 2 as Ｉ.
struct nav_Land {
    const char* number;
    double order;
    double kind;
    double lease;
};

void nav_makeLands(const std::string& folder, const std::vector<nav_Land>& lands) {
    auto reg = store::createDatabase(folder + "/SO_02.MDB", store::registryDatabase());
    for (const auto& l : lands) {
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, ?)",
                    {l.order, std::string(l.number), l.kind, l.lease});
        // The list joins two texts into one address, number 10 before number 1: 中央区 and then
        // 銀座四丁目1番.
        reg.execute("INSERT INTO 文字テーブル VALUES (?, 1, 1, ?)", {std::string(l.number), std::string("銀座四丁目1番")});
        reg.execute("INSERT INTO 文字テーブル VALUES (?, 1, 10, ?)", {std::string(l.number), std::string("中央区")});
        reg.execute("INSERT INTO 実数テーブル VALUES (?, 1, 1, 132.5)", {std::string(l.number)});
    }
}

// Lays the same rows whichever sheet the path names, so any difference between SO_03 and SO_11
// after a clearing comes from the navigator. Each kind of value has one entry that is to be
// cleared and one that is to survive: numbers 5 and 62, texts 3 and 16.
void nav_makeSheet(const std::string& path, const std::vector<std::string>& lands) {
    auto db = store::createDatabase(path, store::pageDatabase(store::PageVariant::A));
    for (const auto& l : lands) {
        db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {l});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, 5, 1234)", {l});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, 62, 7)", {l});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, 16, ?)", {l, std::string("残す")});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, 3, ?)", {l, std::string("T01-15")});
        // Columns 4 and 18 are removed from SO_03, while their outer neighbours 3 and 19 stay, so
        // a range one column too wide on either side would show.
        for (int col : {3, 4, 18, 19})
            db.execute("INSERT INTO SS実数テーブル VALUES (?, 2, 1, 1, ?, 9)", {l, static_cast<double>(col)});
        db.execute("INSERT INTO SS文字テーブル VALUES (?, 2, 1, 1, 5, 'x')", {l});
        db.execute("INSERT INTO SS文字テーブル VALUES (?, 1, 1, 1, 5, 'y')", {l});
    }
}

// A missing row gives -1, which no test stores, so a row that was cleared or created with 0 can be
// told from one that does not exist.
double nav_real(const std::string& path, const std::string& land, int page, int n) {
    auto db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                               {land, static_cast<double>(page), static_cast<double>(n)});
    return rs.Eof() ? -1 : rs["値"].toDouble();
}
std::string nav_text(const std::string& path, const std::string& land, int n) {
    auto db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                               {land, static_cast<double>(n)});
    return rs.Eof() ? "<none>" : rs["値"].toText();
}
// Takes the land's rows of all pages, sorted by column, so the result can be compared with a plain
// list whatever order the rows were stored in.
std::vector<double> nav_gridColumns(const std::string& path, const std::string& land) {
    auto db = dao::Database::open(path);
    std::vector<double> out;
    for (auto rs = db.openRecordset("SELECT 列番号 FROM SS実数テーブル WHERE 標準地番号 = ? ORDER BY 列番号", {land}); !rs.Eof();
         rs.MoveNext())
        out.push_back(rs["列番号"].toDouble());
    return out;
}

}  // namespace

TEST_F(NavigatorTest, TidyListAndAdoptedCaseClearing) {
    // Four different situations: in both sheets, in SO_03 alone, in both with a quote that would
    // break SQL pasted together from text, and in neither sheet.
    nav_makeLands(folder(), {{"中央-1", 1, 1, 1}, {"中央-2", 2, 2, 2}, {"O'Brien-3", 3, 3, 0}, {"X-4", 4, 9, 0}});
    nav_makeSheet(folder() + "/SO_03.MDB", {"中央-1", "中央-2", "O'Brien-3"});
    nav_makeSheet(folder() + "/SO_11.MDB", {"中央-1", "O'Brien-3"});
    auto& nav = SO_WizFile::open();
    nav.Disp();
    nav.activate();
    auto& list = nav.vaSpread1;
    ASSERT_EQ(list.MaxRows(), 4);
    EXPECT_EQ(list.GetText(3, 1), "中央-1");
    EXPECT_EQ(list.GetText(4, 1), "住宅地");
    EXPECT_EQ(list.GetText(4, 2), "商業地");
    EXPECT_EQ(list.GetText(4, 4), "") << "a kind outside 1-6";
    EXPECT_EQ(list.GetText(5, 1), "中央区銀座四丁目1番");
    EXPECT_EQ(list.GetText(7, 1), "132.5");
    EXPECT_EQ(list.GetText(9, 1), "Ａ");
    EXPECT_EQ(list.GetText(9, 2), "Ｉ");

    // Nothing ticked.
    ui.answerMsgBox("対象のデータに印を付けてください。", forms::vbOK);
    nav.cmdLand[2].click();
    // Ticks every row. The ticks survive the refusal below, since the later clearing works without
    // ticking again.
    nav.cmdLand[3].click();
    // An open report page of these sheets refuses the clearing.
    {
        // A loaded form with the name SO_03 is enough for the refusal. It is unloaded again so
        // that the next click can go through.
        auto& page = ui.load<forms::Form>("SO_03", "取引事例比較法");
        ui.answerMsgBox("画面を閉じてから実行してください。", forms::vbOK);
        nav.cmdLand[2].click();
        page.Unload();
    }
    ui.answerMsgBox("印の入っているデータの事例選択情報をクリアします。", forms::vbOK);
    ui.answerMsgBox("2件のデータをクリアしました。", forms::vbOK);
    nav.cmdLand[2].click();
    // Nothing pending means that both the question and the count were really shown. The count is 2
    // because only 中央-1 and O'Brien-3 are in both sheets.
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(list.GetText(1, 1), "0");
    EXPECT_EQ(list.GetText(1, 2), "1") << "not in SO_11: stays ticked";
    EXPECT_EQ(list.GetText(1, 3), "0") << "a number with a quote";
    EXPECT_EQ(list.GetText(1, 4), "1");

    const std::string so03 = folder() + "/SO_03.MDB", so11 = folder() + "/SO_11.MDB";
    // 中央-2 is cleared in SO_03 as well, although it was not counted and keeps its tick: those two
    // depend on both sheets, the clearing of one sheet does not.
    for (const char* land : {"中央-1", "中央-2", "O'Brien-3"}) {
        SCOPED_TRACE(land);
        EXPECT_EQ(nav_real(so03, land, 1, 5), 0);
        EXPECT_EQ(nav_real(so03, land, 1, 61), 0) << "created where missing";
        EXPECT_EQ(nav_real(so03, land, 1, 62), 7) << "not listed";
        EXPECT_EQ(nav_real(so03, land, 2, 9), 0);
        EXPECT_EQ(nav_text(so03, land, 3), "");
        EXPECT_EQ(nav_text(so03, land, 16), "残す");
        EXPECT_EQ(nav_gridColumns(so03, land), (std::vector<double>{3, 19}));
    }
    EXPECT_EQ(nav_real(so11, "中央-1", 1, 34), 0);
    EXPECT_EQ(nav_real(so11, "中央-1", 1, 35), -1);
    // A land without rows in SO_11 gets none from the clearing; values are created just for lands
    // the sheet already holds.
    EXPECT_EQ(nav_real(so11, "中央-2", 1, 1), -1);
    EXPECT_EQ(nav_gridColumns(so11, "中央-1"), (std::vector<double>{3, 4, 18, 19})) << "SO_11 keeps its grid rows";
    // Activating the navigator reloads the list and drops the ticks.
    nav.activate();
    EXPECT_EQ(list.GetText(1, 2), "0");
}

// The adopted cases the navigator clears were the user's choice: cleared to 0 and empty they are no
// longer entries (the page shows them as the empty boxes they are, the print and the check as not
// entered), while what the user typed beside them stays so.
TEST_F(NavigatorTest, AdoptedCasesClearedAreNoLongerTheUsersEntries) {
    nav_makeLands(folder(), {{"中央-1", 1, 1, 0}});
    nav_makeSheet(folder() + "/SO_03.MDB", {"中央-1"});
    nav_makeSheet(folder() + "/SO_11.MDB", {"中央-1"});
    const store::BoxKey caseNumber = store::BoxKey::number({1, 5}), caseName = store::BoxKey::text({1, 3}),
                        typed = store::BoxKey::number({1, 62});
    {
        // As the page saved the land after the user adopted the case and typed beside it.
        dao::Database db = dao::Database::open(folder() + "/SO_03.MDB");
        // held carries the values as loaded, and the predicate names the three boxes that count as
        // typed by the user.
        const store::PageValues held = store::loadPage(db, "中央-1").values;
        store::PageValues none;
        store::savePage(db, "中央-1", none, store::PageEntryUpdate("SO_03", held, [&](const store::BoxKey& k) {
                            return k == caseNumber || k == caseName || k == typed;
                        }));
        const store::LoadedPage row = store::loadPage(db, "中央-1");
        // Without this check the later EXPECT_FALSE lines would also pass if the boxes had never
        // been marked as entries.
        ASSERT_TRUE(store::EnteredBox("SO_03", row.values, caseNumber));
        ASSERT_TRUE(store::EnteredBox("SO_03", row.values, caseName));
    }
    auto& nav = SO_WizFile::open();
    nav.Disp();
    nav.activate();
    nav.cmdLand[3].click();
    ui.answerMsgBox("印の入っているデータの事例選択情報をクリアします。", forms::vbOK);
    ui.answerMsgBox("1件のデータをクリアしました。", forms::vbOK);
    nav.cmdLand[2].click();
    EXPECT_TRUE(ui.pending().empty());
    dao::Database db = dao::Database::open(folder() + "/SO_03.MDB");
    const store::LoadedPage row = store::loadPage(db, "中央-1");
    // The default of -1 shows that the row is still there with 0, so the box lost its entry mark
    // and not its row.
    ASSERT_EQ(row.values.number({1, 5}, -1), 0);
    EXPECT_FALSE(store::EnteredBox("SO_03", row.values, caseNumber));
    EXPECT_FALSE(store::EnteredBox("SO_03", row.values, caseName));
    EXPECT_TRUE(store::EnteredBox("SO_03", row.values, typed));
}

// A failure in the second sheet leaves the first sheet as it was.
TEST_F(NavigatorTest, ClearingIsOneChangeOverBothSheets) {
    nav_makeLands(folder(), {{"中央-1", 1, 1, 0}});
    nav_makeSheet(folder() + "/SO_03.MDB", {"中央-1"});
    nav_makeSheet(folder() + "/SO_11.MDB", {"中央-1"});
    {
        dao::LettingGo go;  // the test lays the file as it wants it
        // With its text table gone, SO_11 cannot be cleared, which makes the second half of the
        // change fail.
        dao::Database::open(folder() + "/SO_11.MDB").execute("DROP TABLE 文字テーブル");
    }
    auto& nav = SO_WizFile::open();
    nav.Disp();
    nav.activate();
    nav.cmdLand[3].click();
    ui.answerMsgBox("印の入っているデータの事例選択情報をクリアします。", forms::vbOK);
    ui.answerMsgBox("クリアできませんでした", forms::vbOK);
    // No land was cleared, so the click ends with the same message as when nothing is ticked.
    ui.answerMsgBox("対象のデータに印を付けてください。", forms::vbOK);
    nav.cmdLand[2].click();
    EXPECT_TRUE(ui.pending().empty());
    // 1234 is the value nav_makeSheet stored, so the change to SO_03 was taken back. The tick
    // stays too, leaving the land selected for another try.
    EXPECT_EQ(nav_real(folder() + "/SO_03.MDB", "中央-1", 1, 5), 1234);
    EXPECT_EQ(nav.vaSpread1.GetText(1, 1), "1");
}

// A step window opened since the last Next keeps the navigator on its step when the menu asks
// for it again; after Next the start step is computed again.
TEST_F(NavigatorTest, StepWindowKeepsTheStep) {
    auto& nav = SO_WizFile::open();
    nav.Disp();
    nav.CmdNext.click();
    // Set before the click, because the step window is modal and the handler has to be there to
    // close it.
    ui.onModal("SO_DEL", [](forms::Form& f) { f.close(); });
    nav.cmdStep[1].click();
    EXPECT_TRUE(nav.stepWindowOpened());
    SO_WizFile::open().Disp();
    // Nothing is ticked, so a newly computed start would be step 0; staying on 1 shows that the
    // opened window was remembered.
    EXPECT_EQ(nav.currentStep(), 1);
    nav.CmdNext.click();
    EXPECT_FALSE(nav.stepWindowOpened());
    SO_WizFile::open().Disp();
    EXPECT_EQ(nav.currentStep(), 0) << "nothing ticked: the first step";
    EXPECT_TRUE(ui.pending().empty());
}
