// The public-format export from the main menu: 事例作成 opens the wizard, the user marks cases,
// names the destination and the copies, and receives the password-protected archive there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "app/SO_MENU1.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "pubformat/pubformat_fixture.h"
#include "core/db/work_files.h"
#include "support/disk_full.h"
#include "support/small_disk.h"
#include "support/fault_run.h"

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

namespace {

std::string marksOf(const forms::Grid& g) {
    std::string m;
    for (int r = 1; r <= g.MaxRows(); ++r) m += g.GetText(1, r) == "1" ? '1' : '0';
    return m;
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> filesOf(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = pubformat_test::readAll(e.path().string());
    return out;
}

}  // namespace

// The user's marks and the archive of an earlier delivery at the destination, against a failure at
// each write of the run and at each question: the last message says what happened, the earlier
// archive stays as it was, and every mark stays until a file holding its case stands at the
// destination. 開始 again then delivers the same cases and clears those marks alone.
TEST_F(PubFormatExportFlow, AFailedOrStoppedDeliveryLeavesTheMarksAndTheFileAtTheDestination) {
    const std::string target = dest() + "/SOUZOKU_ZOKUSEI_2025.ptf";
    std::optional<testing_support::DiskFull> full;
    std::optional<testing_support::ReadOnlyFolder> locked;
    bool lockable = true;
    KAN_WizPub01* running = nullptr;
    struct Fault {
        const char* what;
        int copies;
        std::function<void()> script;  // the answers of the first start, the fault armed by them
        const char* said;              // in the last message
        std::function<void()> around = {};  // what stands while 開始 runs (from its click to its end)
    };
    const auto copyQuestion = "に取引事例（一般）を複写しても良いですか？";
    const std::vector<Fault> faults = {
        {"the work file on a full disk", 1, [&] { ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK); },
         "テキストファイルに書き込めませんでした。", [&] { full.emplace(16); }},
        {"the work file on a disk that fills half-way", 1, [&] { ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK); },
         "テキストファイルに書き込めませんでした。", [&] { full.emplace(1500); }},
        {"the destination fills up during the copy", 1,
         [&] {
             answerChanges("");
             ui.answerMsgBox(copyQuestion, forms::vbOK, [&] { full.emplace(64); });
             ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
             ui.answerMsgBox("ディスクの空き容量不足が発生しました。", forms::vbOK);
             ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
         },
         "に複写できませんでした。"},
        {"the destination made read-only during the run", 1,
         [&] {
             answerChanges("");
             ui.answerMsgBox(copyQuestion, forms::vbOK, [&] {
                 locked.emplace(dest());
                 lockable = locked->effective();
             });
             ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
             ui.answerMsgBox("書き込みできません。", forms::vbNo);
             ui.answerMsgBox("正常に複写できませんでした。", forms::vbOK);
             ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
         },
         "に複写できませんでした。"},
        {"キャンセル at the copy question", 1,
         [&] {
             answerChanges("");
             ui.answerMsgBox(copyQuestion, forms::vbCancel);
             ui.answerMsgBox("複写しませんでした", forms::vbOK);
         },
         "（複写しませんでした）"},
        {"いいえ at the question whether to overwrite the file there", 1,
         [&] {
             answerChanges("");
             ui.answerMsgBox(copyQuestion, forms::vbOK);
             ui.answerMsgBox("上書きしても良いですか？", forms::vbNo);
             ui.answerMsgBox("処理は中断します。", forms::vbOK);
             ui.answerMsgBox("上書きしませんでした", forms::vbOK);
         },
         "（上書きしませんでした）"},
        {"キャンセル at the first disk", 2,
         [&] {
             answerChanges("");
             ui.answerMsgBox("1部目のデータを作成します。", forms::vbCancel);
             ui.answerMsgBox("処理を中止しました。", forms::vbOK);
         },
         "処理を中止しました。"},
        {"the changes declined", 1,
         [&] {
             answerChanges("", false);
             ui.answerMsgBox("作成を中止しました。", forms::vbOK);
         },
         "作成を中止しました。"},
        {"the close box during the run", 1,
         [&] {
             ui.onModal("FrmPubChanges", [&](forms::Form& f) {
                 running->close();  // ×: a stop the user asks for
                 static_cast<exchange::pubformat::ui::FrmPubChanges&>(f).Command1[0].click();
             });
             ui.answerMsgBox("処理を中止しました。", forms::vbOK);
         },
         "処理を中止しました。"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "the archive delivered last week";
        const auto before = filesOf(dest());
        ui.clearMessages();
        ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
            auto& w = static_cast<KAN_WizPub01&>(f);
            running = &w;
            w.CmdNext.click();
            for (int r : {1, 3, 5}) w.vaSpread1.SetText(1, r, "1");
            w.CmdNext.click();
            w.ImTxtDrive.setText(dest());
            w.ImNumber1[1].setValue(static_cast<double>(fault.copies));
            w.CmdNext.click();
            ASSERT_EQ(w.currentStep(), 3);
            fault.script();
            if (fault.around) fault.around();
            w.CmdOK.click();
            full.reset();
            locked.reset();
            EXPECT_TRUE(ui.pending().empty());
            const std::string last = ui.lastMessage();
            EXPECT_NE(last.find(fault.said), std::string::npos) << last;
            // Never 「完了」: nothing was delivered; where the user chose not to copy, that is what happened.
            const bool kept = std::string(fault.said) == "（複写しませんでした）" || std::string(fault.said) == "（上書きしませんでした）";
            EXPECT_EQ(last.find("完了"), std::string::npos) << last;
            EXPECT_EQ(last.rfind("処理を終えましたが、書き込んだものはありません。", 0) == 0, kept) << last;
            // What the user chose not to write is no failure.
            if (kept) EXPECT_EQ(last.find("できませんでした"), std::string::npos) << last;
            EXPECT_EQ(marksOf(w.vaSpread1), "10101");
            EXPECT_EQ(filesOf(dest()), before);
            // 開始 again, nothing in the way: the same three cases go, and their marks with them.
            w.ImNumber1[1].setValue(1.0);
            answerChanges("");
            ui.answerMsgBox(copyQuestion, forms::vbOK);
            ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
            ui.answerMsgBox("]を複写しました！", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            w.CmdOK.click();
            EXPECT_TRUE(ui.pending().empty());
            EXPECT_EQ(marksOf(w.vaSpread1), "00000");
            w.CmdCancel.click();
        });
        KAN_WizPub01 wizard;
        wizard.Load();
        wizard.Disp(0);
        if (!lockable) {
            ADD_FAILURE() << "the destination could not be made read-only here";
            lockable = true;
        }
        EXPECT_EQ(archiveLines(target).size(), 3u);
        EXPECT_EQ(filesOf(dest()).size(), 1u) << "nothing but the archive at the destination";
    }
}

// Killed at any write of a run - while the cases' text grows, while the archive is copied to the
// destination - the run leaves the archive delivered before as it was, no text of the cases in
// the clear, and the next delivery to the folder leaves only its archive there.
TEST_F(PubFormatExportFlow, AKillAtAnyWriteLeavesTheEarlierArchiveWhole) {
    const std::string target = dest() + "/SOUZOKU_ZOKUSEI_2025.ptf";
    auto deliver = [&](std::function<void()> armAtCopy, std::function<void()> armAtStart) {
        ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
            auto& w = static_cast<KAN_WizPub01&>(f);
            w.CmdNext.click();
            for (int r : {1, 3, 5}) w.vaSpread1.SetText(1, r, "1");
            w.CmdNext.click();
            w.ImTxtDrive.setText(dest());
            w.CmdNext.click();
            answerChanges("");
            ui.answerMsgBox("に取引事例（一般）を複写しても良いですか？", forms::vbOK, armAtCopy);
            ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
            ui.answerMsgBox("]を複写しました！", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            if (armAtStart) armAtStart();
            w.CmdOK.click();
            w.CmdCancel.click();
        });
        KAN_WizPub01 wizard;
        wizard.Load();
        wizard.Disp(0);
    };
    // Every file of the valuation folder but the databases and the archive the run made there (it
    // is encrypted, and goes when a wizard closes), with its bytes.
    auto plainFiles = [&] {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : filesOf(folder()))
            if (fs::path(name).extension() != ".MDB" && name != "SOUZOKU_ZOKUSEI_2025.ptf" && name != ".merovin-workfiles")
                out[name] = bytes;
        return out;
    };
    const auto folderBefore = plainFiles();
    struct Kill {
        const char* what;
        bool atCopy;
        double share;  // of the cases' text (about 2.4 kB), or of the archive at the copy
    };
    for (const Kill& k : std::vector<Kill>{{"in the cases' text", false, 0.3},
                                           {"at the end of the cases' text", false, 0.9},
                                           {"at the start of the copy", true, 0},
                                           {"half-way through the copy", true, 0.5}}) {
        SCOPED_TRACE(k.what);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "the archive delivered last week";
        const auto end = testing_support::RunChild([&] {
            auto arm = [&] {
                const double whole = k.atCopy ? static_cast<double>(fs::file_size(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf")) : 2400;
                testing_support::KillWhenAFileGrowsPast(static_cast<rlim_t>(std::max(1.0, whole * k.share)));
            };
            deliver(k.atCopy ? std::function<void()>(arm) : nullptr, k.atCopy ? nullptr : std::function<void()>(arm));
        });
        EXPECT_TRUE(end.killed);
        EXPECT_EQ(pubformat_test::readAll(target), "the archive delivered last week");
        KELMAR::RemoveStaleTemporaries();  // the next start
        EXPECT_EQ(plainFiles(), folderBefore) << "no text of the cases stays in the valuation folder";
        deliver(nullptr, nullptr);
        EXPECT_EQ(archiveLines(target).size(), 3u);
        EXPECT_EQ(filesOf(dest()).size(), 1u) << "what the killed copy left beside the archive is gone";
    }
}
