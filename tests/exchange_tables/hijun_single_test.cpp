// The single-kind exchange SO_WizHijun, opened from the comparison-table editor (mode 0) and the
// factor-format editor (mode 3) through their "データ授受".
#include "exchange/comparison_tables/SO_WizHijun.h"

#include "exchange_fixture.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "exchange/wizard_entries.h"
#include "core/base/settings.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"

using Wizard = exchange::comparison::SO_WizHijun;

namespace {

class HijunSingleTest : public ExchangeTablesTest {
protected:
    void SetUp() override {
        ExchangeTablesTest::SetUp();
        put(base(), table("住宅地", "標準", "街路条件", "幅員", 1));
        put(base(), table("住宅地", "標準", "交通条件", "駅距離", 1, 4));
        put(base(), table("商業地", "標準", "街路条件", "幅員", 2, 2, 3));
        putFormat(base(), format("住宅地", "標準", 1));
        putFormat(base(), format("商業地", "標準", 2));
    }
};

}  // namespace

// From the comparison-table editor: step 2 of 4, every table of the source listed and ticked on
// the way into STEP 3, the checks at Start, and the editor ends holding the last table copied.
TEST_F(HijunSingleTest, FromTheTableEditorCopiesTheTickedTables) {
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    EXPECT_TRUE(ed.SSActiveToolBars1.toolEnabled("ID_データ授受"));
    EXPECT_TRUE(ed.SSActiveToolBars1.toolEnabled("ID_鑑定比準計算ＦＤ復元"));
    EXPECT_TRUE(ed.SSActiveToolBars1.toolEnabled("ID_旧形式鑑定比準計算ＦＤ復元"));
    ui.onModal("SO_WizHijun", [&](forms::Form& f) {
        auto& w = static_cast<Wizard&>(f);
        EXPECT_EQ(w.caption(), "比準表・要因項目データ授受ウィザード　 Step 2/4");
        EXPECT_EQ(w.lblTitle[0].caption(), "比準表データ授受");
        EXPECT_FALSE(w.Check1[0].enabled());
        EXPECT_EQ(w.Check1[3].value(), 0);
        EXPECT_TRUE(w.SSOption1[0].value());
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        EXPECT_EQ(w.vaSpread1.GetText(1, 3), "1");
        // The fixed zone list gives the land use without its number, and 抽出 lists only it.
        w.ImText1[2].focus();
        ASSERT_EQ(w.List1.ListCount(), 6);
        EXPECT_EQ(w.List1.List(1), " 2|商業地");
        w.List1.choose(1);
        EXPECT_EQ(w.ImText1[2].text(), "商業地");
        w.cmdExtract.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        w.cmdList[1].click();
        w.CmdNext.click();
        ui.answerMsgBox("データが選択されていません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.currentStep(), 2);
        w.cmdList[0].click();
        w.CmdNext.click();
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.CmdCancel.click();
    });
    ed.SSActiveToolBars1.run("ID_データ授受");
    auto copied = get(folder(1), "商業地", "標準", "街路条件", "幅員");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->grades(), 2);
    EXPECT_FALSE(get(folder(1), "住宅地", "標準", "街路条件", "幅員"));
    // The editor holds the table copied last.
    EXPECT_EQ(ed.ImText1[0].text(), "商業地");
    EXPECT_EQ(ed.ImText1[2].text(), "幅員");
    EXPECT_EQ(ed.SS1.GetText(1, 2), "20");
    EXPECT_EQ(::tables::hjnState().CurrentHjnKey.zone, "商業地");
    EXPECT_EQ(QvGlobal::ReadIni("SO_WizHijun", "用途区分", folder(1) + "Kelmar.ini"), "商業地");
    EXPECT_EQ(::tables::WizardBatchFlag(), 0);
    ed.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// "別のファイルから読込" without a row lists nothing and stops Start at STEP 2.
TEST_F(HijunSingleTest, AnotherFileWithoutARowStopsAtStepTwo) {
    Wizard w;
    w.Prepare(nullptr, 0);
    w.SSOption1[2].click();
    w.CmdNext.click();
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    w.CmdNext.click();
    ui.answerMsgBox("読み込み元のファイル選択行が指定されていません。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.currentStep(), 1);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// Another file that a later version wrote: refused when its step is left, and neither brought up to
// date nor read on the way (every file of it as it was).
TEST_F(HijunSingleTest, AnotherFileOfALaterVersionIsRefusedUntouched) {
    put(folder(2), table("住宅地", "別", "街路条件", "幅員", 1));
    putFormat(folder(2), format("住宅地", "別", 1));
    QvGlobal::WriteIni("SO_HJN.MDB", "Ver", folder(2) + "SouzoFile.ini", "20990100");
    dao::releaseIdleConnections();
    const auto before = testing_support::folderState(folder(2));
    Wizard w;
    w.Prepare(nullptr, 0);
    w.SSOption1[2].click();
    w.Combo1[1].choose(w.Combo1[1].findItemData(2));
    ui.answerMsgBox("このファイルは新しいバージョンのプログラムで更新されています。", forms::vbOK);
    w.CmdNext.click();
    EXPECT_EQ(w.currentStep(), 1);
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::folderChanges(before, testing_support::folderState(folder(2))), std::vector<std::string>{});
}

// From the format editor: columns 4 and 5 hidden, the source's 精通者項目 flags brought up to date
// before listing, and the editor ends holding the format copied last.
TEST_F(HijunSingleTest, FromTheFormatEditorCopiesFormats) {
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    EXPECT_TRUE(ed.SSActiveToolBars1.toolEnabled("ID_データ授受"));
    ui.onModal("SO_WizHijun", [&](forms::Form& f) {
        auto& w = static_cast<Wizard&>(f);
        EXPECT_EQ(w.lblTitle[0].caption(), "地域格差比準項目データ授受");
        EXPECT_TRUE(w.vaSpread1.colHidden(4));
        EXPECT_TRUE(w.vaSpread1.colHidden(5));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(w.vaSpread1.GetText(2, 1), "住宅地");
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "標準");
        w.vaSpread1.clickCell(1, 1);
        w.CmdNext.click();
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.CmdCancel.click();
    });
    ed.SSActiveToolBars1.run("ID_データ授受");
    EXPECT_TRUE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "商業地", "標準"));
    EXPECT_FALSE(T_sisan::ReadYou4Format(folder(1) + T_sisan::kYou4FileName, "住宅地", "標準"));
    EXPECT_EQ(ed.ImText1[0].text(), "商業地");
    EXPECT_EQ(ed.ImText1[3].text(), "標準");
    EXPECT_EQ(ed.SS1[2].GetText(4, 3), "リニア");
    ed.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// A full disk under the copy: the read-error question given up, the last message says what failed
// and that nothing was written, never 「完了」.
TEST_F(HijunSingleTest, AFullDiskEndsTheCopyWithoutCompletion) {
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    ui.onModal("SO_WizHijun", [&](forms::Form& f) {
        auto& w = static_cast<Wizard&>(f);
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        w.CmdNext.click();
        ui.answerMsgBox("継続しますか？", forms::vbCancel);
        ui.answerMsgBox("処理は中断しました。\n処理を終えられませんでした。", forms::vbOK);
        {
            testing_support::FullDisk disk(0);
            w.CmdOK.click();
        }
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(w.copiedCount(), 0);
        w.CmdCancel.click();
    });
    ed.SSActiveToolBars1.run("ID_データ授受");
    EXPECT_FALSE(get(folder(1), "住宅地", "標準", "街路条件", "幅員"));
    ed.Unload();
    EXPECT_TRUE(ui.pending().empty());
}
