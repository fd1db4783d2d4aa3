// The boilerplate sentence libraries and the sentence window SOU_BUN.
#include <filesystem>

#include "support/print_choice.h"
#include "support_print/print_check.h"
#include "fixture.h"
#include "masters/commands.h"
#include "masters/pick_rows.h"
#include "masters/sentence_print.h"
#include "masters/sentences.h"
#include "masters/ui/SOU_BUN.h"
#include "output/print_engine.h"
#include "platform/forms/controls.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/text/cp932.h"
#include "support/source_data.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;
namespace fs = std::filesystem;

namespace {

// A report sheet with two sentence boxes: 16 holds 90 bytes, 17 holds 300.
class Sheet : public forms::Form {
public:
    // Boxes are added under their own numbers, so this sheet has 16 and 17 and nothing else.
    // Passing *this here works because the Form base is built before its members.
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    Sheet() : Form("SO_03", "評価書") {
        ImText1.add(16).setMaxLength(90);
        ImText1.add(17).setMaxLength(300);
        // ClosingPutsTheSentenceIntoTheTargetBox expects the sentence window to show this width
        // and the font size 10.5 in its own text box, so change them together.
        ImText1[16].setSize(6000, 900);
        ImText1[16].setFont("ＭＳ 明朝", 10.5);
    }
};

// Gives each test its own sentence folder and an empty pick. The pick is state shared between the
// sheet and the window, and it outlives a single test.
class SentencesTest : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // Set after the base SetUp, so that the libraries land in this test's own directory.
        core::folders().SentenceMasterFolder = dir.file("BUN");
        resetSentencePick();
    }
    void TearDown() override {
        // The pick may still hold a pointer to a Sheet that was local to the test body and is gone
        // by now, so it is cleared before the base tears down.
        resetSentencePick();
        MastersTest::TearDown();
    }
    // Opens SOU_BUN for box `index` of the sheet with the library key, runs the script in it.
    void withSentences(Sheet& sheet, int index, const std::string& key, const std::function<void(SOU_BUN&)>& script) {
        // The whole pick is filled before the window opens, since this is how the box's limit,
        // text and size reach it. The limit therefore differs by box: 90 for box 16, 300 for box
        // 17.
        auto& p = sentencePick();
        p.SentencePickKey = key;
        p.SentencePickMaxLength = sheet.ImText1[index].maxLength();
        p.SentencePickForm = &sheet;
        p.SentencePickIndex = index;
        p.SentencePickText = sheet.ImText1[index].text();
        p.SentencePickWidth = sheet.ImText1[index].geometry().width;
        p.SentencePickHeight = sheet.ImText1[index].geometry().height;
        // The script is registered first because showSentences opens the window modally. The
        // script must close the window itself, through leave or a toolbar command.
        ui.onModal("SOU_BUN", [&](forms::Form& f) { script(static_cast<SOU_BUN&>(f)); });
        showSentences();
    }
    // For titles the library does not hold yet. An existing title raises the overwrite question
    // instead, which the answer queued here does not match. The answer is queued before the click
    // because the message appears during it.
    void registerSentence(SOU_BUN& s, const std::string& title, const std::string& text) {
        s.ImText1[0].setText(title);
        s.ImText1[1].setText(text);
        ui.answerMsgBox("新規に文章を登録しました！", forms::vbOK);
        s.CSCmdBtn1[3].click();
    }
    // Reads the stored library and not the grid, so it shows what has really been written, in
    // stored order.
    std::vector<std::string> titles(const std::string& key) {
        std::vector<std::string> out;
        for (const auto& s : readSentences(key)) out.push_back(s.title);
        return out;
    }
    // Closes without putting anything into the target.
    void leave(SOU_BUN& s) {
        // The question comes up only when the sentence box holds more than blanks. Queuing an
        // answer regardless would leave it pending, and tests that check ui.pending() would fail.
        if (!trimBlanks(s.ImText1[1].text()).empty()) ui.answerMsgBox("この文章を評価書に代入しますか？", forms::vbNo);
        s.SSActiveToolBars1.run("ID_戻る");
    }
};

}  // namespace

TEST_F(SentencesTest, RegisteringNewAndExistingTitles) {
    Sheet sheet;
    sheet.Load();
    sheet.ImText1[17].setText("前の文");
    withSentences(sheet, 17, "BUN_001", [&](SOU_BUN& s) {
        EXPECT_TRUE(fs::exists(dir.file("BUN/BUN_001.MDB")));
        EXPECT_EQ(s.ImText1[1].text(), "前の文");
        EXPECT_EQ(s.ImText1[1].maxLength(), 300);
        EXPECT_EQ(s.vaSpread1.MaxRows(), 0);

        // A title of blanks counts as no title. The title is checked before the text, and below a
        // lone full-width blank counts as an empty text.
        s.ImText1[0].setText(" ");
        ui.answerMsgBox("登録する文章のタイトルを入力して下さい！", forms::vbOK);
        s.CSCmdBtn1[3].click();
        s.ImText1[0].setText("地域要因");
        s.ImText1[1].setText("　");
        ui.answerMsgBox("登録する文章が入力されていません！", forms::vbOK);
        s.CSCmdBtn1[3].click();
        EXPECT_TRUE(readSentences("BUN_001").empty());

        registerSentence(s, "地域要因", "住宅地域である。");
        registerSentence(s, "個別要因", "角地である。");
        EXPECT_EQ(s.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(s.vaSpread1.GetText(2, 2), "個別要因");

        // The same title: No writes nothing, Yes replaces the text and keeps the place.
        s.ImText1[0].setText("地域要因");
        s.ImText1[1].setText("別の文");
        // The text part of the answer names the message expected. With No the stored text stays as
        // it was; with Yes a second message confirms the update, so two answers are queued.
        ui.answerMsgBox("すでに同じタイトルの文章が存在します！", forms::vbNo);
        s.CSCmdBtn1[3].click();
        EXPECT_EQ(readSentences("BUN_001")[0].text, "住宅地域である。");
        ui.answerMsgBox("すでに同じタイトルの文章が存在します！", forms::vbYes);
        ui.answerMsgBox("文章を更新しました！", forms::vbOK);
        s.CSCmdBtn1[3].click();
        EXPECT_EQ(titles("BUN_001"), (std::vector<std::string>{"地域要因", "個別要因"}));
        EXPECT_EQ(readSentences("BUN_001")[0].text, "別の文");
        leave(s);
    });
    // The window still held 別の文 when it closed, but leave answers No, so the target keeps its old
    // text.
    EXPECT_EQ(sheet.ImText1[17].text(), "前の文");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SentencesTest, ACutSentenceIsListedCutAndNeverStoredCut) {
    Sheet sheet;
    sheet.Load();
    // Box 17 takes all 106 bytes. Box 16 takes 90, so the cut falls inside the run of b: 60 a and
    // 30 b remain.
    const std::string longText = std::string(60, 'a') + std::string(40, 'b') + "あいう";  // 106 bytes
    withSentences(sheet, 17, "BUN_003", [&](SOU_BUN& s) {
        registerSentence(s, "長文", longText);
        leave(s);
    });
    // The same library is opened from the smaller box, so both the grid and the sentence box show
    // the cut text while the stored one stays whole.
    withSentences(sheet, 16, "BUN_003", [&](SOU_BUN& s) {
        EXPECT_EQ(s.vaSpread1.GetText(3, 1), longText.substr(0, 90));
        s.vaSpread1.dblClickCell(2, 1);
        EXPECT_EQ(s.ImText1[0].text(), "長文");
        EXPECT_EQ(s.ImText1[1].text(), longText.substr(0, 90));
        // Registering it again from here would store the cut text: refused.
        ui.answerMsgBox("この入力欄に入りきらない長さで登録されているため", forms::vbOK);
        EXPECT_FALSE(s.BUN_SAVE());
        leave(s);
    });
    EXPECT_EQ(readSentences("BUN_003")[0].text, longText);
}

// The order runs 一二三, then 三一二 after two moves up, 三一二四 after registering, 三二一四 after 一 goes down,
// 三一四 after the deletion and 三四一 after the last move.
TEST_F(SentencesTest, MovesAreKeptThroughRegisteringDeletingAndClosing) {
    Sheet sheet;
    sheet.Load();
    withSentences(sheet, 17, "BUN_010", [&](SOU_BUN& s) {
        for (const char* t : {"一", "二", "三"}) registerSentence(s, t, std::string(t) + "の文");
        // 三 up to the top: ↑ twice.
        s.vaSpread1.setActiveCell(1, 3);
        s.CSCmdBtn1[7].click();
        s.CSCmdBtn1[7].click();
        EXPECT_EQ(s.vaSpread1.ActiveRow(), 1);
        s.CSCmdBtn1[7].click();  // already at the top
        EXPECT_EQ(s.vaSpread1.GetText(2, 1), "三");
        registerSentence(s, "四", "四の文");
        // Registering writes the moved order too; 四 is not merely appended to the old 一二三.
        EXPECT_EQ(titles("BUN_010"), (std::vector<std::string>{"三", "一", "二", "四"}));

        // ↓ from the last row does nothing; 一 down one, then delete 二.
        s.vaSpread1.setActiveCell(1, 4);
        s.CSCmdBtn1[8].click();
        EXPECT_EQ(s.vaSpread1.GetText(2, 4), "四");
        s.vaSpread1.setActiveCell(1, 2);
        s.CSCmdBtn1[8].click();
        s.vaSpread1.clickCell(1, 2);  // 二
        ui.answerMsgBox("印欄にチェックの入っている文章を削除しても良いですか？", forms::vbYes);
        s.CSCmdBtn1[4].click();
        EXPECT_EQ(titles("BUN_010"), (std::vector<std::string>{"三", "一", "四"}));
        s.vaSpread1.setActiveCell(1, 3);
        // Nothing is registered or deleted after this move, so only closing the window can store
        // it. The check after the window has gone depends on that.
        s.CSCmdBtn1[7].click();
        leave(s);
    });
    EXPECT_EQ(titles("BUN_010"), (std::vector<std::string>{"三", "四", "一"}));
}

TEST_F(SentencesTest, ClosingPutsTheSentenceIntoTheTargetBox) {
    Sheet sheet;
    sheet.Load();
    sheet.ImText1[16].setText("元の文");
    // An empty sentence box never changes the target, whatever the command.
    for (const char* command : {"ID_戻る", "ID_代入して閉じる"}) {
        withSentences(sheet, 16, "BUN_002", [&](SOU_BUN& s) {
            // No answer is queued here, because a blank sentence box closes the window without the
            // question.
            s.ImText1[1].setText("  ");
            s.SSActiveToolBars1.run(command);
        });
        EXPECT_EQ(sheet.ImText1[16].text(), "元の文");
    }
    // 代入して閉じる puts the text in without asking, replacing the old text.
    withSentences(sheet, 16, "BUN_002", [&](SOU_BUN& s) {
        EXPECT_EQ(s.ImText1[1].geometry().width, 6000);
        EXPECT_EQ(s.ImText1[1].fontSize(), 10.5);
        // The two trailing blanks are expected to be dropped on the way into the target.
        s.ImText1[1].setText("新しい文  ");
        s.SSActiveToolBars1.run("ID_代入して閉じる");
    });
    EXPECT_EQ(sheet.ImText1[16].text(), "新しい文");
    // 戻る asks: Cancel keeps the window open, Yes puts the text in.
    withSentences(sheet, 16, "BUN_002", [&](SOU_BUN& s) {
        s.ImText1[1].setText("三度目");
        // Cancel leaves the window open with its text, so the same command can be run again and
        // answered with Yes.
        ui.answerMsgBox("この文章を評価書に代入しますか？", forms::vbCancel);
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(s.isVisible());
        ui.answerMsgBox("この文章を評価書に代入しますか？", forms::vbYes);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    EXPECT_EQ(sheet.ImText1[16].text(), "三度目");
}

TEST_F(SentencesTest, MarkedSentencesPrintThroughThePrintEngine) {
    // The folder has to exist first, since copy_file does not create it.
    fs::create_directories(dir.file("Cor_V8"));
    fs::copy_file(sourceDataFolder() / "Cor_V8" / "A4白紙.crf", dir.file("Cor_V8/A4白紙.crf"));
    std::vector<std::string> printed;
    int pages = 0;
    // Stands in for the preview window and collects the page count and each text drawn. It
    // captures locals by reference, so it is taken out again before the test ends.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& doc, int) {
        pages = doc.pageCount();
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const auto& c : doc.page(p).commands)
                if (const auto* t = std::get_if<report::TextCmd>(&c)) printed.push_back(t->text);
    });
    Sheet sheet;
    sheet.Load();
    // Exactly the 300 bytes box 17 allows, so it is stored uncut and is still too long for one
    // printed line.
    const std::string lengthy(300, 'x');
    withSentences(sheet, 17, "BUN_020", [&](SOU_BUN& s) {
        registerSentence(s, "一", "一行目\r\n二行目");
        registerSentence(s, "二", lengthy);
        registerSentence(s, "三", "印なし");
        // No mark: said before anything is asked.
        ui.answerMsgBox("印欄にチェックを入れてください！", forms::vbOK);
        s.SSActiveToolBars1.run("ID_印刷開始");
        EXPECT_EQ(pages, 0);
        s.vaSpread1.clickCell(1, 1);
        s.vaSpread1.clickCell(1, 2);
        // Backing out of the print choice prints nothing, so pages is still 0 afterwards.
        testsupport::choosePrint(ui, -1, "印欄にチェックの入っている文章を印刷しますか？");
        s.SSActiveToolBars1.run("ID_印刷開始");
        EXPECT_EQ(pages, 0);
        testsupport::choosePrint(ui, 1);
        s.SSActiveToolBars1.run("ID_印刷開始");
        // Only the two ticked sentences are taken over for printing; 三 has no tick.
        EXPECT_EQ(s.vaSpread2.MaxRows(), 2);
        // A PDF's file is asked for once the print check has run.
        {
            print_check::FileAfterCheck order(ui);
            testsupport::choosePrint(ui, 2);
            ui.answerFileDialog(dir.file("文章.pdf"));
            ui.answerMsgBox("", forms::vbNo);
            s.SSActiveToolBars1.run("ID_印刷開始");
            EXPECT_TRUE(order.checked);
            EXPECT_TRUE(order.fileAskedAfter);
            EXPECT_TRUE(fs::exists(dir.file("文章.pdf")));
        }
        leave(s);
    });
    MduPrint_V7::SetPreviewWindow({});
    EXPECT_EQ(pages, 1);
    // Matches whole texts, so 一行目 and 二行目 are found only if the line break split them into
    // separate texts.
    auto has = [&](const std::string& t) { return std::find(printed.begin(), printed.end(), t) != printed.end(); };
    EXPECT_TRUE(has("文章一覧　BUN_020"));
    EXPECT_TRUE(has("【一】"));
    EXPECT_TRUE(has("一行目"));
    EXPECT_TRUE(has("二行目"));
    EXPECT_TRUE(has("【二】"));
    EXPECT_FALSE(has("【三】"));
    // The long sentence is broken into lines that fit the page.
    std::size_t xs = 0;
    // Adds up the printed pieces made of x alone. A total of 300 means that no character was lost
    // or repeated where the lines break.
    for (const auto& t : printed)
        if (!t.empty() && t.find_first_not_of('x') == std::string::npos) xs += t.size();
    EXPECT_EQ(xs, lengthy.size());
}

TEST_F(SentencesTest, LinesWrapBetweenCharactersAndKeepBreaks) {
    EXPECT_EQ(wrapSentenceLines("ab\r\n\r\ncd", 10), (std::vector<std::string>{"ab", "", "cd"}));
    // The width counts bytes, two for each of these characters. Two take 4 of the 5 bytes and a
    // third would need 6, so the line ends early instead of splitting a character.
    EXPECT_EQ(wrapSentenceLines("あいうえ", 5), (std::vector<std::string>{"あい", "うえ"}));
    // An empty text gives one empty line, not an empty list.
    EXPECT_EQ(wrapSentenceLines("", 5), (std::vector<std::string>{""}));
    EXPECT_EQ(sentenceForDisplay("あいう  ", 5), "あい");
    // With the last argument true the limit counts characters: 2 keeps あい, where 2 bytes would
    // keep only あ.
    EXPECT_EQ(sentenceForDisplay("あいう", 2, true), "あい");
}
