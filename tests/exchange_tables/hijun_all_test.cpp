// The all-kinds exchange wizard SO_WizHijunAll: its steps, checks and runs from the base master,
// another valuation file and the sibling product's data folders (Jet fixtures of make_jet.py).
#include "exchange/comparison_tables/SO_WizHijunAll.h"

#include <filesystem>

#include "core/base/settings.h"
#include "exchange_fixture.h"
#include "platform/dao/errors.h"
#include "support/folder_state.h"
#include "support/temp_dir.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

using exchange::comparison::SO_WizHijunAll;
#include "support/shared_folder.h"

namespace fs = std::filesystem;

namespace {

class HijunAllTest : public ExchangeTablesTest {
protected:
    void SetUp() override {
        ExchangeTablesTest::SetUp();
        // The base master's use zones in number order, and what it holds.
        put(base(), table("住宅地", "標準", "街路条件", "幅員", 1));
        put(base(), table("住宅地", "標準", "交通条件", "駅距離", 1, 4));
        put(base(), table("商業地", "標準", "街路条件", "幅員", 2, 2));
        put(base(), table("工業地", "O'Neil", "街路条件", "幅員", 3));
        putFormat(base(), format("住宅地", "標準", 1));
        putFormat(base(), format("商業地", "O'Neil", 2));
    }
    // Opens the wizard, runs the script while it is shown, then closes it.
    void withWizard(const std::function<void(SO_WizHijunAll&)>& script) {
        SO_WizHijunAll w;
        ui.onModal("SO_WizHijunAll", [&](forms::Form&) {
            script(w);
            w.CmdCancel.click();
        });
        w.Disp(nullptr, -1);
    }
    void toReady(SO_WizHijunAll& w) {
        w.CmdNext.click();
        w.CmdNext.click();
        w.CmdNext.click();
    }
    std::string sibling() const { return MEROVIN_JET_FIXTURES "/sibling"; }
};

}  // namespace

TEST_F(HijunAllTest, BaseMasterIntoTheOpenFileCopiesEveryTableAndFormat) {
    // The open file in an office's shared data folder: what the copy makes there is the group's.
    testing_support::SharedDataFolders shared({folder(1)}, core::folders().ProgramFolder);
    withWizard([&](SO_WizHijunAll& w) {
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 1/4");
        EXPECT_EQ(w.lblTitle[0].caption(), "比準表・要因項目一括データ授受");
        EXPECT_FALSE(w.Check1[1].visible());
        EXPECT_FALSE(w.CmdBack.enabled());
        EXPECT_TRUE(w.SSOption1[0].value());
        EXPECT_FALSE(w.vaSpread1.visible());
        // The zones of the base master, in number order, for the mapping step.
        EXPECT_EQ(w.zoneChoices(), "住宅地\t商業地\t工業地");
        w.CmdNext.click();
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 2/4");
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 2);
        w.CmdNext.click();
        // An own-system source skips the mapping panel.
        EXPECT_EQ(w.currentStep(), 4);
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 4/4");
        EXPECT_EQ(w.lblStep[4].caption(), "STEP 4 準備完了！");
        w.CmdBack.click();
        EXPECT_EQ(w.currentStep(), 2);
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 3/4");
        w.CmdNext.click();
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.copiedCount(), 6);
    });
    for (auto [zone, set, cond, item] : std::vector<std::array<const char*, 4>>{
             {"住宅地", "標準", "街路条件", "幅員"}, {"住宅地", "標準", "交通条件", "駅距離"},
             {"商業地", "標準", "街路条件", "幅員"}, {"工業地", "O'Neil", "街路条件", "幅員"}}) {
        SCOPED_TRACE(std::string(zone) + item);
        auto copied = get(folder(1), zone, set, cond, item);
        auto original = get(base(), zone, set, cond, item);
        ASSERT_TRUE(copied && original);
        EXPECT_EQ(copied->titles, original->titles);
        EXPECT_EQ(copied->rates, original->rates);
        EXPECT_EQ(copied->key.zoneNumber, original->key.zoneNumber);
        EXPECT_EQ(copied->digits, 3);
    }
    EXPECT_TRUE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "商業地", "O'Neil"));
    // The open file's own folder and database path are as they were.
    EXPECT_EQ(core::openFile().CurrentFileFolder, folder(1));
    EXPECT_EQ(::tables::WizardBatchFlag(), 0);
    // The state keys of the open file's Kelmar.ini.
    EXPECT_EQ(QvGlobal::ReadIni("SO_WizHijunAll", "SSOption1", folder(1) + "Kelmar.ini"), "0");
    EXPECT_EQ(QvGlobal::ReadIni("SO_WizHijunAll", "Check1(3)", folder(1) + "Kelmar.ini"), "1");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(shared.problems(), "");
}

// The 比準表名 filter with a quote in it lists exactly that name; the 用途区分 list follows the name.
TEST_F(HijunAllTest, FiltersBindTheirValues) {
    withWizard([&](SO_WizHijunAll& w) {
        w.CmdNext.click();
        w.CmdNext.click();
        w.ImText1[3].focus();
        ASSERT_TRUE(w.List1.visible());
        ASSERT_EQ(w.List1.ListCount(), 2);
        w.List1.choose("O'Neil");
        EXPECT_EQ(w.ImText1[3].text(), "O'Neil");
        EXPECT_EQ(w.ImText1[0].text(), "O'Neil");
        ASSERT_TRUE(w.List1.visible());  // the focus went to the 用途区分 box, whose list follows the name
        ASSERT_EQ(w.List1.ListCount(), 1);
        EXPECT_EQ(w.List1.List(0), "工業地");
        w.CmdNext.click();
        EXPECT_FALSE(w.List1.visible());
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    EXPECT_TRUE(get(folder(1), "工業地", "O'Neil", "街路条件", "幅員"));
    EXPECT_FALSE(get(folder(1), "住宅地", "標準", "街路条件", "幅員"));
    EXPECT_TRUE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "商業地", "O'Neil"));
    EXPECT_FALSE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "住宅地", "標準"));
}

TEST_F(HijunAllTest, StepChecksKeepTheStep) {
    struct Case {
        const char* what;
        std::function<void(SO_WizHijunAll&)> set;
        int panel;
        const char* message;
    };
    const Case cases[] = {
        {"no kind", [](SO_WizHijunAll& w) { for (int i = 0; i < 4; ++i) w.Check1[i].setValue(0); }, 0,
         "対象データが選択されていません。"},
        {"no file row", [](SO_WizHijunAll& w) { w.SSOption1[2].click(); }, 1, "読み込み元のファイル選択行が指定されていません。"},
        {"own row", [](SO_WizHijunAll& w) {
             w.SSOption1[2].click();
             w.Combo1[1].choose(w.Combo1[1].findItemData(1));
         }, 1, "コピー先とコピー元が同じです。"},
        {"missing row folder", [&](SO_WizHijunAll& w) {
             fs::remove_all(folder(2));
             w.SSOption1[2].click();
             w.Combo1[1].choose(w.Combo1[1].findItemData(2));
         }, 1, "コピー元フォルダが存在しません。"},
        // A file a later version wrote is not read (the copy would take its tables in today's layout).
        {"row of a later version", [&](SO_WizHijunAll& w) {
             QvGlobal::WriteIni("SO_HJN.MDB", "Ver", folder(2) + "SouzoFile.ini", "20990100");
             w.SSOption1[2].click();
             w.Combo1[1].choose(w.Combo1[1].findItemData(2));
         }, 1, "このファイルは新しいバージョンのプログラムで更新されています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FolderState source;
        withWizard([&](SO_WizHijunAll& w) {
            while (w.currentStep() < c.panel) w.CmdNext.click();
            c.set(w);
            dao::releaseIdleConnections();
            source = testing_support::folderState(folder(2));
            ui.answerMsgBox(c.message, forms::vbOK);
            w.CmdNext.click();
            EXPECT_EQ(w.currentStep(), c.panel);
            // The refused source row is neither opened nor written: its files keep bytes and times.
            dao::releaseIdleConnections();
            EXPECT_EQ(testing_support::folderChanges(source, testing_support::folderState(folder(2))), std::vector<std::string>{});
        });
        fs::create_directories(folder(2));
    }
    EXPECT_TRUE(ui.pending().empty());
}

// Opened on the base master itself: the two base-master options are off, another file is preselected.
TEST_F(HijunAllTest, OnTheBaseMasterOnlyAnotherFileCanBeTheSource) {
    core::openFile().CurrentFileFolder = base();
    put(folder(2), table("住宅地", "昨年", "街路条件", "幅員", 4));
    // A zone the base master's list lacks keeps its own number.
    put(folder(2), table("特別地域", "昨年", "街路条件", "幅員", 9));
    withWizard([&](SO_WizHijunAll& w) {
        EXPECT_FALSE(w.SSOption1[0].enabled());
        EXPECT_FALSE(w.SSOption1[1].enabled());
        EXPECT_TRUE(w.SSOption1[2].value());
        w.CmdNext.click();
        EXPECT_TRUE(w.Combo1[1].visible());
        ASSERT_EQ(w.Combo1[1].ListCount(), 3);
        EXPECT_EQ(w.Combo1[1].List(0), "（ファイルを選択してください）");
        EXPECT_EQ(w.Combo1[1].List(2), "0002 昨年の評価令和6");
        w.Combo1[1].choose(2);
        w.CmdNext.click();
        w.CmdNext.click();
        // File 2 has no factor formats: said, and the run goes on to its end.
        ui.answerMsgBox("要因項目ファイルが存在しません。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    auto listed = get(base(), "住宅地", "昨年", "街路条件", "幅員");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->key.zoneNumber, 1);  // the base master's number of 住宅地
    auto own = get(base(), "特別地域", "昨年", "街路条件", "幅員");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->key.zoneNumber, 9);
}

// A stop confirmed during the comparison tables ends the run there: no factor format is copied.
TEST_F(HijunAllTest, StopDuringTablesSkipsTheFormats) {
    withWizard([&](SO_WizHijunAll& w) {
        toReady(w);
        w.onRowDone = [&](int row) {
            if (row == 1) {  // 中止 then いいえ: the run goes on
                w.cmdBreak.click();
                ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbNo);
            }
            if (row == 2) {
                w.cmdBreak.click();
                ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
                ui.answerMsgBox("処理を中止しました。", forms::vbOK);
            }
        };
        w.CmdOK.click();
        EXPECT_EQ(w.copiedCount(), 2);
        EXPECT_EQ(w.sspMsg.caption(), "");
    });
    // The list runs in 比準表名 order: O'Neil, then the first 標準 table; nothing after them.
    EXPECT_TRUE(get(folder(1), "工業地", "O'Neil", "街路条件", "幅員"));
    EXPECT_FALSE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "住宅地", "標準"));
    EXPECT_TRUE(ui.pending().empty());
}

// A failure in the middle of the copy asks "読込エラー"; Cancel abandons the run, and nothing of the
// open file's shared state points at another folder afterwards.
TEST_F(HijunAllTest, AFailureMidCopyLeavesTheSharedFoldersAlone) {
    // The destination is no database: every write fails.
    fs::create_directories(folder(1));
    testing_support::writeFile(folder(1) + "SO_HJN.MDB", std::string(8192, 'x'));
    core::openFile().CurrentMdbPath = "/nowhere/SO_HJN.MDB";
    withWizard([&](SO_WizHijunAll& w) {
        toReady(w);
        ui.answerMsgBox("が発生しました。 継続しますか？", forms::vbOK);   // OK repeats the failed entry
        ui.answerMsgBox("が発生しました。 継続しますか？", forms::vbCancel);
        ui.answerMsgBox("が発生しました。 処理は中断しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(w.copiedCount(), 0);
    });
    EXPECT_EQ(core::openFile().CurrentFileFolder, folder(1));
    EXPECT_EQ(core::openFile().CurrentMdbPath, "/nowhere/SO_HJN.MDB");
    EXPECT_TRUE(ui.pending().empty());
}

// The sibling's 地価公示 data folder: use zones mapped onto this system's, two zones onto one, a zone
// left blank, a zone typed that the base master lacks, and the table name box.
TEST_F(HijunAllTest, SiblingDataFolderThroughTheMapping) {
    KELMAR::WriteKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath", sibling());
    // The open file already numbers the typed zone.
    put(folder(1), table("準工業地", "既存", "街路条件", "幅員", 7));
    withWizard([&](SO_WizHijunAll& w) {
        EXPECT_EQ(w.ImBrontalTxtPath.text(), sibling());
        EXPECT_TRUE(w.SSOption1[3].enabled());
        EXPECT_TRUE(w.SSOption1[4].enabled());
        w.CmdNext.click();
        w.SSOption1[3].click();
        EXPECT_EQ(w.lblStep[4].caption(), "STEP 5 準備完了！");
        ASSERT_EQ(w.Combo1[1].ListCount(), 2);
        EXPECT_EQ(w.Combo1[1].List(1), "0001 令和5年地価公示令和5");
        ui.answerMsgBox("読み込み元のファイル選択行が指定されていません。", forms::vbOK);
        w.CmdNext.click();
        w.Combo1[1].choose(1);
        w.CmdNext.click();
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 3/5");
        // The sibling's names, read from its Jet file.
        w.ImText1[3].focus();
        ASSERT_EQ(w.List1.ListCount(), 2);
        ui.answerMsgBox("比準表名を選択してください。", forms::vbOK);
        w.CmdNext.click();
        w.ImText1[3].focus();
        w.List1.choose("鑑定");
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 3);
        ASSERT_EQ(w.Spd.MaxRows(), 3);
        EXPECT_EQ(w.Spd.GetText(1, 1), "優良住宅地");
        EXPECT_EQ(w.ImText1[0].text(), "鑑定");
        ui.answerMsgBox("少なくとも1つは「変更する相続の用途区分」を選択してください。", forms::vbOK);
        w.CmdNext.click();
        int row = 0;
        for (int r = 1; r <= 3; ++r)
            if (w.Spd.GetText(1, r) == "普通商業地") row = r;
        // 標準住宅地 and 優良住宅地 both become 住宅地; 普通商業地 becomes a zone the base lacks.
        for (int r = 1; r <= 3; ++r) w.Spd.SetText(2, r, r == row ? "準工業地" : "住宅地");
        w.ImText1[0].setText("相続用");
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 4);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    // Two sibling zones onto one: the table later in the list (優良住宅地, number 2, after 標準住宅地) wins.
    auto width = get(folder(1), "住宅地", "相続用", "街路条件", "幅員");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->grades(), 2);
    EXPECT_EQ(width->titles[1], "7.0");
    EXPECT_EQ(width->key.zoneNumber, 1);  // the base master's number of 住宅地
    auto walk = get(folder(1), "住宅地", "相続用", "交通条件", "駅距離");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->digits, 2);  // 小数１位, as the sibling stored it
    auto typed = get(folder(1), "準工業地", "相続用", "街路条件", "幅員");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->key.zoneNumber, 7);  // the number the open file already gives that zone
    // The sibling's formats, laid over this system's rows; only the mapped ones are saved.
    auto f = T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "住宅地", "鑑定");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rows.at(3).compareMethod, "リニア");
    // The sibling's own folder is only read; its converted copy went with the wizard.
    EXPECT_FALSE(fs::exists(dir.file("program/TMP")));
    EXPECT_TRUE(ui.pending().empty());
}

// A sibling folder without KOUJI / COUSA disables its option until "参照(&R)" picks one that has them.
TEST_F(HijunAllTest, SiblingOptionsFollowTheFolder) {
    KELMAR::WriteKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath", dir.file("out"));
    withWizard([&](SO_WizHijunAll& w) {
        EXPECT_FALSE(w.SSOption1[3].enabled());
        EXPECT_FALSE(w.SSOption1[4].enabled());
        w.CmdNext.click();
        ui.answerFolderDialog(std::nullopt);
        w.cmdBrontal.click();
        EXPECT_FALSE(w.SSOption1[3].enabled());
        ui.answerFolderDialog(sibling());
        w.cmdBrontal.click();
        EXPECT_TRUE(w.SSOption1[3].enabled());
        EXPECT_TRUE(w.SSOption1[4].enabled());
    });
    EXPECT_EQ(KELMAR::ReadKelmarIni("Brontalｼｽﾃﾑﾊﾟｽ", "ImBrontalTxtPath"), sibling());
}

// The 要因項目 group's pop-up: only the hidden kinds ticked passes STEP 1 and copies nothing.
TEST_F(HijunAllTest, HiddenKindsAloneCopyNothing) {
    withWizard([&](SO_WizHijunAll& w) {
        ui.answerPopup("チェックOFF");
        w.Command2[0].click();
        EXPECT_EQ(w.Check1[0].value(), 0);
        ui.answerPopup("チェックON");
        w.Command2[1].click();
        w.Check1[3].setValue(0);
        EXPECT_EQ(w.Check1[1].value(), 1);
        toReady(w);
        ui.answerMsgBox("処理を終えましたが、書き込んだものはありません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.copiedCount(), 0);
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    });
    EXPECT_FALSE(get(folder(1), "住宅地", "標準", "街路条件", "幅員"));
}
