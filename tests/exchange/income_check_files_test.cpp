// The income-check data file exchange wizard on the bar-start step wizard frame.
#include "exchange/ui/KAN_WizOPT_002.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/base/settings.h"
#include "platform/forms/headless.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Wizard = exchange::ui::KAN_WizOPT_002;
using testing_support::TempDir;

namespace {

class IncomeCheckFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        core::openFile().CurrentFileNumber = 1;
        fs::create_directories(dir.file("SOUZO/0001"));
        fs::create_directories(dir.file("out"));
    }
    void TearDown() override { core::resetContext(); }

    void write(const std::string& folder, const std::string& use, const std::string& text) {
        testing_support::writeFile(dir.file(folder + "/KAN_OPT_002_" + use + ".ini"), text);
    }
    std::string read(const std::string& folder, const std::string& use) {
        return testing_support::readFile(dir.file(folder + "/KAN_OPT_002_" + use + ".ini"));
    }
    // Opens the wizard in a mode and runs the script on it.
    void withWizard(int mode, const std::function<void(Wizard&)>& script) {
        Wizard w;
        ui.onModal("KAN_WizOPT_002", [&](forms::Form&) {
            script(w);
            w.CmdCancel.click();
        });
        w.Disp(mode);
    }
    void answerOverwrite(int choice) {
        ui.onModal("msg1", [choice](forms::Form& f) { static_cast<msg1&>(f).Command1[choice].click(); });
    }

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(IncomeCheckFilesTest, CopyWalksTheStepsAndCopiesTheTickedFilesWhole) {
    write("SOUZO/0001", "住宅地", "[A]\r\nx=1\r\n");
    write("SOUZO/0001", "商業地", "[B]\r\ny=2\r\n");
    withWizard(1, [&](Wizard& w) {
        EXPECT_EQ(w.caption(), "収益チェックデータ授受ウィザード 1/3");
        EXPECT_EQ(w.lblTitle[0].caption(), "ファイル複写");
        EXPECT_FALSE(w.CmdBack.enabled());
        EXPECT_FALSE(w.CmdOK.enabled());
        EXPECT_TRUE(w.ImText1[0].locked());
        EXPECT_FALSE(w.cmdBrowse[0].visible());
        w.ImText1[1].setText(dir.file("out"));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(w.GetCheckCount(), 2);
        w.vaSpread1.clickCell(1, 2);  // one row unticked by a click
        EXPECT_EQ(w.GetCheckCount(), 1);
        w.Command1[0].click();
        EXPECT_EQ(w.GetCheckCount(), 2);
        w.CmdNext.click();
        EXPECT_EQ(w.caption(), "収益チェックデータ授受ウィザード 3/3");
        EXPECT_FALSE(w.CmdNext.enabled());
        EXPECT_TRUE(w.CmdOK.enabled());
        ui.answerMsgBox("' に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("2件のデータを複写しました！", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.GetCheckCount(), 0);
        // Nothing left ticked: Start stops at the selection check.
        ui.answerMsgBox("対象のデータを選択してください！", forms::vbOK);
        w.CmdOK.click();
    });
    EXPECT_EQ(read("out", "住宅地"), "[A]\r\nx=1\r\n");
    EXPECT_EQ(read("out", "商業地"), "[B]\r\ny=2\r\n");
    EXPECT_TRUE(ui.pending().empty());
    // Reopened in the same mode, the folder used last time is there; the other mode keeps its own.
    withWizard(1, [&](Wizard& w) { EXPECT_EQ(w.ImText1[1].text(), dir.file("out")); });
    withWizard(0, [&](Wizard& w) { EXPECT_EQ(w.ImText1[1].text(), dir.file("SOUZO/0001")); });
}

// The overwrite answers on a restore into the file's folder where the files already exist. Every
// file kept: nothing was restored, and the last message says so, never 「完了」.
TEST_F(IncomeCheckFilesTest, OverwriteAnswers) {
    struct Case {
        const char* what;
        std::vector<int> answers;  // msg1 answers in order
        std::vector<bool> replaced;  // 住宅地, 商業地, 工業地
        const char* closing;  // the count's box, then 「完了しました。」 (nullptr: none)
        const char* last;
    };
    const Case cases[] = {
        {"すべて上書き on the first", {2}, {true, true, true}, "3件のデータを復元しました！", "完了しました。"},
        {"無視 on the first", {1, 0, 0}, {false, true, true}, "2件のデータを復元しました！", "完了しました。"},
        {"ｷｬﾝｾﾙ on the second", {0, 3}, {true, false, false}, nullptr, "処理を中止しました。"},
        {"無視 on each", {1, 1, 1}, {false, false, false}, nullptr,
         "復元したデータはありません。\n\n【書き込まなかったもの】\n・KAN_OPT_002_住宅地.ini（上書きしませんでした）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* use : {"住宅地", "商業地", "工業地"}) {
            write("src", use, std::string("new ") + use);
            write("SOUZO/0001", use, "old");
        }
        withWizard(0, [&](Wizard& w) {
            w.ImText1[0].setText(dir.file("src"));
            w.CmdNext.click();
            w.CmdNext.click();
            ui.answerMsgBox("復元します。よろしいですか？", forms::vbOK);
            for (int a : c.answers) answerOverwrite(a);
            if (c.closing) ui.answerMsgBox(c.closing, forms::vbOK);
            ui.answerMsgBox(c.last, forms::vbOK);
            w.CmdOK.click();
            if (c.replaced == std::vector<bool>{false, false, false}) {
                EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
                EXPECT_EQ(w.sspMsg.caption(), "") << "no run done shown";
            }
        });
        EXPECT_TRUE(ui.pending().empty());
        const char* uses[] = {"住宅地", "商業地", "工業地"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read("SOUZO/0001", uses[i]), c.replaced[i] ? std::string("new ") + uses[i] : "old") << uses[i];
    }
}

// The source typed in full width and with blanks is narrowed before it is tested; a copy that fails
// keeps its tick and is named.
TEST_F(IncomeCheckFilesTest, NarrowedSourceAndFailedCopy) {
    write("src", "住宅地", "a");
    write("src", "商業地", "b");
    fs::create_directories(dir.file("SOUZO/0001/KAN_OPT_002_商業地.ini"));  // a folder in the way
    withWizard(0, [&](Wizard& w) {
        w.ImText1[0].setText(dir.str() + "／ｓｒｃ ");
        w.CmdNext.click();
        w.Command1[2].click();  // 再表示 with the text as typed lists nothing
        w.ImText1[0].setText(dir.file("src"));
        w.Command1[2].click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        w.ImText1[0].setText(dir.str() + "／ｓｒｃ ");
        w.CmdNext.click();
        ui.answerMsgBox("復元します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("KAN_OPT_002_商業地.iniを複写できませんでした。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.ImText1[0].text(), dir.file("src"));
        EXPECT_EQ(w.GetCheckCount(), 1);
        // One last message: the file that failed, the one written, and no word of completion.
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("【書き込んだもの】\n・1件のデータを復元しました！"), std::string::npos);
    });
    EXPECT_EQ(read("SOUZO/0001", "住宅地"), "a");
    EXPECT_TRUE(ui.pending().empty());
}

// A restore over the file of the same name takes its place whole and read back, or leaves it byte
// for byte and names it, whichever step of the copy fails; no work file stays beside it.
TEST_F(IncomeCheckFilesTest, ARestoreOverAFileStandsWholeOrLeavesItAsItWas) {
    std::vector<std::string> prompts;
    auto lay = [&] {
        fs::remove_all(dir.file("src"));
        fs::remove_all(dir.file("SOUZO/0001"));
        write("src", "住宅地", "[A]\r\nx=new\r\n");
        write("SOUZO/0001", "住宅地", "[A]\r\nx=old\r\n");
    };
    auto run = [&] {
        withWizard(0, [&](Wizard& w) {
            w.ImText1[0].setText(dir.file("src"));
            w.CmdNext.click();
            w.CmdNext.click();
            answerOverwrite(0);  // 上書き
            auto boxes = testing_support::RuleBoxes::install({});
            w.CmdOK.click();
            boxes->uninstall();
            prompts = boxes->prompts;
        });
    };
    auto state = [&] {
        const std::string now = read("SOUZO/0001", "住宅地");
        std::string said;
        for (const auto& p : prompts) said += p + "|";
        std::string hidden;
        for (const auto& e : fs::directory_iterator(dir.file("SOUZO/0001")))
            if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
        if (now == "[A]\r\nx=old\r\n")
            return std::string(said.find("KAN_OPT_002_住宅地.iniを複写できませんでした。") != std::string::npos ? "old, named" : "old: " + said) + hidden;
        if (now == "[A]\r\nx=new\r\n")
            return std::string(said.find("1件のデータを復元しました！") != std::string::npos ? "new, counted" : "new: " + said) + hidden;
        return "mixed" + hidden;
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, named", "new, counted", [&](const std::string& p) {
        return p.find("/SOUZO/0001/") != std::string::npos;
    });
    EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(ui.pending().empty());
}
