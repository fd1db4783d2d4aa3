// The public-format export from the main menu: 事例作成 opens the wizard, the user marks cases,
// names the destination and the copies, and receives the password-protected archive there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/SO_MENU1.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "pubformat/pubformat_fixture.h"
#include "support/disk_full.h"

namespace fs = std::filesystem;
using exchange::pubformat::ui::KAN_WizPub01;

class PubFormatExportFlow : public pubformat_test::PubFormatTest {
protected:
    void SetUp() override {
        PubFormatTest::SetUp();
        core::resetFileSettings();
        core::folders().MasterFolder = dir.file("MST");
        core::folders().RootFolder = dir.str();
        fs::create_directories(core::folders().MasterFolder);
        fs::create_directories(dest());
        // The file manager that shows the destination after a copy: a stand-in that notes its argument.
        fs::create_directories(dir.file("bin"));
        const std::string opener = dir.file("bin/xdg-open");
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> " << dir.file("opened.txt") << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (dir.file("bin") + ":" + oldPath_).c_str(), 1);

        auto db = generalCases();
        for (int i = 1; i <= 5; ++i)
            addCase(db, "港区", i, "商業地 (高度)", 1, 0, {{7, 50000.0 + i}, {64, 13}}, {{59, "港区南青山" + std::to_string(i)}});
        db.close();
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        core::resetFileSettings();
        PubFormatTest::TearDown();
    }
    std::string dest() const { return dir.file("USB"); }

    std::string oldPath_;
};

TEST_F(PubFormatExportFlow, ThreeMarkedCasesReachTheDestinationInTwoCopies) {
    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand5[1].enabled());
    EXPECT_TRUE(menu.SSCommand5[2].enabled());

    std::vector<std::string> captions;
    ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub01&>(f);
        captions.push_back(w.caption());
        EXPECT_TRUE(w.SSOption1[0].value());
        for (int k = 1; k < 5; ++k) EXPECT_TRUE(w.SSOption1[k].enabled()) << "kind " << k;
        EXPECT_FALSE(w.CmdBack.enabled());
        w.CmdNext.click();
        captions.push_back(w.caption());
        ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
        // Nothing marked: the step refuses.
        ui.answerMsgBox("事例が選択されていません。", forms::vbOK);
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 1);
        for (int r : {1, 3, 5}) w.vaSpread1.SetText(1, r, "1");
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 2);
        w.ImTxtDrive.setText("");
        ui.answerMsgBox("作成先（フロッピー）の場所が指定されていません。", forms::vbOK);
        w.CmdNext.click();
        w.ImTxtDrive.setText(dir.file("nowhere"));
        ui.answerMsgBox("作成先（フロッピー）の場所が存在しません。", forms::vbOK);
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 2);
        w.ImTxtDrive.setText(dest());
        w.ImNumber1[1].setValue(2.0);
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 3);
        EXPECT_FALSE(w.CmdNext.enabled());
        EXPECT_EQ(w.lblStep[3].caption(), "STEP ４ 準備完了！");
        // The sparse cases come back with boxes the import fills in; the user is asked once for
        // the whole delivery, not for each copy.
        answerChanges("");
        ui.answerMsgBox("1部目のデータを作成します。", forms::vbOK);
        ui.answerMsgBox("に取引事例（一般）を複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("]を複写しました！", forms::vbOK);
        ui.answerMsgBox("2部目のデータを作成します。", forms::vbOK);
        ui.answerMsgBox("に取引事例（一般）を複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
        ui.answerMsgBox("]を複写しました！", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_NE(ui.lastMessage().find("・2部目：取引事例（一般）のファイル["), std::string::npos) << ui.lastMessage();
        EXPECT_TRUE(ui.pending().empty());
        for (int r = 1; r <= 5; ++r) EXPECT_NE(w.vaSpread1.GetText(1, r), "1") << "row " << r;
        EXPECT_EQ(w.Text1.text(), "");
        w.CmdCancel.click();
    });
    menu.SSCommandMenu[4].click();  // JAREA授受
    menu.SSCommand5[1].click();

    EXPECT_EQ(captions[0], "公的評価フォマット作成ウィザード　 Step 1/4");
    EXPECT_EQ(captions[1], "公的評価フォマット作成ウィザード　 Step 2/4");
    int copied = 0;
    for (const auto& m : ui.messages())
        copied += m.prompt == "取引事例（一般）のファイル[SOUZOKU_ZOKUSEI_2025.ptf]を複写しました！";
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(changeQuestions, 1);

    const std::string delivered = dest() + "/SOUZOKU_ZOKUSEI_2025.ptf";
    ASSERT_TRUE(fs::exists(delivered));
    EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf")) << "the work file goes when the wizard closes";
    const auto lines = archiveLines(delivered);
    ASSERT_EQ(lines.size(), 3u);
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    std::vector<double> numbers;
    for (const auto& l : lines) {
        EXPECT_EQ(rec.ParseLine(l), 0);
        EXPECT_EQ(pubformat_test::fieldCount(l), 292);
        numbers.push_back(rec.COLDATA("[取引事例番号][取引事例番号2]").toDouble());
        EXPECT_EQ(rec.COLDATA("[所在及び地番][所在地]").toText(), "港区南青山" + std::to_string(static_cast<int>(numbers.back())));
    }
    EXPECT_EQ(numbers, (std::vector<double>{1, 3, 5}));
    const auto seven = sevenZipLines(delivered, KELMAR::ArchivePassword());
    EXPECT_EQ(seven, lines);
    // The destination is remembered for the next opening.
    EXPECT_EQ(KELMAR::LoadLastDrive(), dest());
    EXPECT_TRUE(fs::exists(dir.file("opened.txt")));
}

TEST_F(PubFormatExportFlow, CancellingTheNextDiskStopsTheCopiesAndSaysSo) {
    ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub01&>(f);
        w.CmdNext.click();
        w.vaSpread1.SetText(1, 2, "1");
        w.CmdNext.click();
        w.ImTxtDrive.setText(dest());
        w.ImNumber1[1].setValue(3.0);
        w.CmdNext.click();
        answerChanges("");
        ui.answerMsgBox("1部目のデータを作成します。", forms::vbCancel);
        ui.answerMsgBox("処理を中止しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_TRUE(w.CmdOK.visible());
        EXPECT_FALSE(w.cmdBreak.visible());
        w.CmdCancel.click();
    });
    KAN_WizPub01 wizard;
    wizard.Load();
    wizard.Disp(0);
    EXPECT_FALSE(fs::exists(dest() + "/SOUZOKU_ZOKUSEI_2025.ptf"));
    EXPECT_EQ(ui.lastMessage(), "処理を中止しました。");
}

TEST_F(PubFormatExportFlow, ListToolsMarkAllNoneInvertAndARangeWithShift) {
    ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub01&>(f);
        w.CmdNext.click();
        auto marks = [&] {
            std::string m;
            for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) m += w.vaSpread1.GetText(1, r) == "1" ? '1' : '0';
            return m;
        };
        w.CSCmdBtn1[0].click();
        EXPECT_EQ(marks(), "11111");
        w.CSCmdBtn1[1].click();
        EXPECT_EQ(marks(), "00000");
        w.vaSpread1.SetText(1, 2, "1");
        w.CSCmdBtn1[9].click();
        EXPECT_EQ(marks(), "10111");
        w.CSCmdBtn1[1].click();
        // A click in column 1 ticks its row and makes it the anchor; a Shift-click below ticks every
        // row down to the clicked one, the clicked one included, whatever it held.
        w.vaSpread1.clickCell(1, 2);
        EXPECT_EQ(marks(), "01000");
        w.vaSpread1.SetText(1, 4, "1");
        ui.setShift(true);
        w.vaSpread1.clickCell(1, 4);
        EXPECT_EQ(marks(), "01110");
        w.vaSpread1.clickCell(1, 1);  // above the anchor: only the clicked row's own tick
        EXPECT_EQ(marks(), "11110");
        ui.setShift(false);
        // Orders: the case number descending, then back.
        w.Combo1.choose("管理番号降順");
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "5");
        w.Combo1.choose("管理番号順");
        EXPECT_EQ(w.vaSpread1.GetText(3, 1), "1");
        // Going back to the list reloads it: the marks are gone.
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 2);
        w.CmdBack.click();
        EXPECT_EQ(marks(), "00000");
        w.CmdCancel.click();
    });
    KAN_WizPub01 wizard;
    wizard.Load();
    wizard.Disp(0);
    // The order chosen last is offered again for the kind.
    EXPECT_EQ(QvGlobal::ReadIni("事例表示順-KAN_WizPub01", "取引事例(一般の標準地)", core::folders().ProgramFolder + "/QvSystem.ini"),
              "管理番号順");
}

TEST_F(PubFormatExportFlow, TheImportOpensFromItsMenuButtonOnStepOne) {
    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand5[0].enabled());
    std::string caption;
    ui.onModal("KAN_WizPub2025", [&](forms::Form& f) {
        auto& w = static_cast<exchange::pubformat::ui::KAN_WizPub2025&>(f);
        caption = w.caption();
        EXPECT_TRUE(w.SSOption1[0].value());
        EXPECT_TRUE(w.SSOption1[12].enabled());
        EXPECT_TRUE(w.SSOption1[4].enabled());
        EXPECT_TRUE(w.SSOption2[1].enabled());
        EXPECT_TRUE(w.SSOption2[2].enabled());
        w.CmdCancel.click();
    });
    menu.SSCommandMenu[4].click();  // JAREA授受
    menu.SSCommand5[0].click();
    EXPECT_EQ(caption, "事例公的評価フォマット読込ウィザード　 Step 1/5");
}

TEST_F(PubFormatExportFlow, TheHistoryWizardOpensFromItsMenuButtonOnItsList) {
    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand5[2].enabled());
    std::string caption;
    ui.onModal("KAN_WizPub03", [&](forms::Form& f) {
        auto& w = static_cast<exchange::pubformat::ui::KAN_WizPub03&>(f);
        caption = w.caption();
        EXPECT_EQ(w.currentStep(), 0);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0) << "no registry: an empty list, no message";
        EXPECT_TRUE(w.cmdPrintSpd.visible());
        w.CmdCancel.click();
    });
    menu.SSCommandMenu[4].click();
    menu.SSCommand5[2].click();
    EXPECT_EQ(caption, "履歴管理情報作成ウィザード　 Step 1/3");
    EXPECT_TRUE(ui.pending().empty());
}

// A full disk under the file the export makes: the last message says what failed, nothing reaches
// the destination, and no 「完了」 is said.
TEST_F(PubFormatExportFlow, AFullDiskEndsTheRunWithoutCompletion) {
    ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub01&>(f);
        w.CmdNext.click();
        w.vaSpread1.SetText(1, 2, "1");
        w.CmdNext.click();
        w.ImTxtDrive.setText(dest());
        w.CmdNext.click();
        ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
        {
            testing_support::DiskFull full(16);
            w.CmdOK.click();
        }
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        w.CmdCancel.click();
    });
    KAN_WizPub01 wizard;
    wizard.Load();
    wizard.Disp(0);
    EXPECT_FALSE(fs::exists(dest() + "/SOUZOKU_ZOKUSEI_2025.ptf"));
}
