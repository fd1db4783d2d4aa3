// The exchange wizards' frame ends every run with one message of its own: its headline, what the
// run wrote and what it left out; a run that failed (its job said so or threw) never says 「完了」.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"

namespace {

class JobWizard : public exchange::ui::StepWizard {
public:
    explicit JobWizard(bool barStart = false) : StepWizard("JobWizard", "テスト", {"準備"}) {
        if (barStart) setBarStart();
        finishLayout();
    }
    std::function<void(JobWizard&)> job;
    using StepWizard::requestStop;

protected:
    void runJob() override { job(*this); }
};

struct Case {
    const char* what;
    std::function<void(JobWizard&)> job;
    const char* message;
    int style;
};

TEST(StepWizardRun, TheLastMessageSaysWhatWasWrittenAndWhatWasNot) {
    const Case cases[] = {
        {"written", [](JobWizard& w) { w.noteWritten("a.csv"); }, "完了しました。\n\n【書き込んだもの】\n・a.csv", forms::vbInformation},
        // A run that wrote nothing never says 「完了」, whether it had nothing to do or left everything out.
        {"nothing to do", [](JobWizard&) {}, "処理を終えましたが、書き込んだものはありません。", forms::vbInformation},
        {"every file left out", [](JobWizard& w) { w.noteNotWritten("b.csv（上書きしませんでした）"); },
         "処理を終えましたが、書き込んだものはありません。\n\n【書き込まなかったもの】\n・b.csv（上書きしませんでした）", forms::vbExclamation},
        {"a file left out",
         [](JobWizard& w) {
             w.noteWritten("a.csv");
             w.noteNotWritten("b.csv（新しいバージョン）");
         },
         "完了しました。\n\n【書き込んだもの】\n・a.csv\n\n【書き込まなかったもの】\n・b.csv（新しいバージョン）", forms::vbExclamation},
        {"a write that failed",
         [](JobWizard& w) {
             w.noteWritten("a.csv");
             w.noteFailure("b.csvを書き込めません。");
         },
         "b.csvを書き込めません。\n処理を終えられませんでした。\n\n【書き込んだもの】\n・a.csv", forms::vbExclamation},
        {"a failure with nothing written", [](JobWizard& w) { w.noteFailure("書き込めません。"); },
         "書き込めません。\n処理を終えられませんでした。\n書き込んだものはありません。", forms::vbExclamation},
        {"a job that throws", [](JobWizard&) { throw forms::NumberedError(61, "ディスクがいっぱいです。"); },
         "ｴﾗｰ番号：61 ディスクがいっぱいです。\n処理を終えられませんでした。\n書き込んだものはありません。", forms::vbExclamation},
        {"a stop",
         [](JobWizard& w) {
             w.noteWritten("a.csv");
             w.requestStop();
         },
         "処理を中止しました。\n\n【書き込んだもの】\n・a.csv", forms::vbExclamation},
        {"a failure after a stop", [](JobWizard& w) {
             w.requestStop();
             w.noteFailure("書き込めません。");
         },
         "書き込めません。\n処理を終えられませんでした。\n書き込んだものはありません。", forms::vbExclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::HeadlessUi ui;
        JobWizard w;
        w.Load();
        w.Show();
        w.ShowStep(0);
        w.job = c.job;
        ui.answerMsgBox(c.message, forms::vbOK);
        w.CmdOK.click();
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].prompt, c.message);
        EXPECT_EQ(ui.messages()[0].style & 0xF0, c.style);
        // A second run starts with nothing noted.
        w.job = [](JobWizard& j) { j.noteWritten("c.csv"); };
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage(), "完了しました。\n\n【書き込んだもの】\n・c.csv");
        w.Unload();
    }
}

// The last message is shown once the run is over on screen: Start is back, Stop is not, and in the
// bar-start layout the status line says the run is done and the bar is full (it fell back to 0 %
// and an empty line, as if nothing had run).
TEST(StepWizardRun, TheLastMessageComesOnceStartIsBack) {
    for (bool bar : {false, true}) {
        SCOPED_TRACE(bar ? "bar-start" : "panel-start");
        forms::HeadlessUi ui;
        JobWizard w(bar);
        w.Load();
        w.Show();
        w.ShowStep(0);
        w.job = [](JobWizard& j) {
            j.SetStatusText("a.csv をコピーしています...");
            j.noteWritten("a.csv");
        };
        bool startBack = false, stopGone = false, barUsable = false;
        std::string status = "not asked";
        ui.answerMsgBox("完了しました。", forms::vbOK, [&] {
            startBack = bar ? w.CmdOK.enabled() : w.CmdOK.visible();
            stopGone = bar ? !w.cmdBreak.enabled() : !w.cmdBreak.visible();
            barUsable = w.PanCtl.enabled();
            status = w.sspMsg.caption();
            if (bar) EXPECT_EQ(w.PBar.value(), w.PBar.max());
        });
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_TRUE(startBack);
        EXPECT_TRUE(stopGone);
        EXPECT_TRUE(barUsable);
        if (bar) EXPECT_EQ(status, "完了しました。");
        w.Unload();
    }
}

}  // namespace
