// The exchange wizard opened from the general card on another valuation file of this program: the
// steps' checks, the list and its marks, the copy with the overwrite question, drawings and a break.
#include "exchange_fixture.h"

#include <functional>
#include <map>
#include <set>

#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"
#include "store/page_databases.h"
#include "upgrade/data_upgrades.h"

#include "cases/card_clear.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_cards.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_T02_1.h"
#include "core/base/frm_msg.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"

namespace {

int entryOf(const forms::ComboBox& box, long n) { return box.findItemData(n); }

forms::TextBox& textBox(const forms::Form& f, const char* array, int i) { return *dynamic_cast<forms::TextBox*>(f.find(array, i)); }
forms::NumberBox& numberBox(const forms::Form& f, const char* array, int i) {
    return *dynamic_cast<forms::NumberBox*>(f.find(array, i));
}

}  // namespace

class SameKindExchange : public ExchangeTest {
protected:
    // The wizard on its list of the cases in the folder of file `file`.
    exchange::cards::KAN_WizCRD& listRowsOf(long file) {
        auto& w = openWizard();
        w.Combo1.choose(entryOf(w.Combo1, file));
        w.CmdNext.click();
        return w;
    }
};

TEST_F(SameKindExchange, TheCardsCommandCopiesTheMarkedCasesWithTheirDrawings) {
    for (int i = 1; i <= 3; ++i) storeGeneralCase(8, "港区", i, i);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "MAP/s1.png");
    writeText(dir.file("0008/MAP/p1.png"), "site");
    writeText(dir.file("0008/MAP/s1.png"), "shape");
    card->ImT1[0].setText("打ち込み中");  // what the user typed stays on the card (saved first)
    card->ImN1[0].setValue(99);
    ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
        auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
        EXPECT_TRUE(w.SSOption1[1].value());
        EXPECT_FALSE(w.SSOption1[0].enabled());  // the general card has no source 0
        EXPECT_NE(w.Combo1.text().find("★"), std::string::npos);  // the open file chosen first
        w.Combo1.choose(entryOf(w.Combo1, 8));
        EXPECT_EQ(w.Combo1.text(), "0008 隣の評価［令和4年］");
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1") << r;  // a fresh list is marked
        w.vaSpread1.SetText(1, 3, "0");
        w.CmdNext.click();
        ui.answerMsgBox("2件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "0");  // the copied rows lose their marks
        w.CmdCancel.click();
    });
    card->SSActiveToolBars1.run("ID_データ授受ウイザード");
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"打ち込み中-99", "港区-1", "港区-2"}));
    EXPECT_EQ(storedText("港区", 2, 59), "港区南青山2丁目");
    EXPECT_EQ(readText(dir.file("0007/MAP/p1.png")), "site");
    EXPECT_EQ(readText(dir.file("0007/MAP/s1.png")), "shape");
    cases::OpenCaseDatabase maps(dir.file("0007/SO_MAP.MDB"));
    auto rs = maps.db().openRecordset("SELECT 位置図, 地形図 FROM 図形１ WHERE 管理番号 = '港区' AND 管理番号１ = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "MAP/p1.png");
    // The copied case loads on the card.
    Sou_jirei::LoadT01("港区", 1, "", false);
    EXPECT_EQ(card->ImText1[60].text(), "評価員1");
    EXPECT_EQ(card->ImNumber1[7].value(), 10000);
}

// Both valuation files compared field by field before and after a copy: the source stays as it
// was, and the open file gains exactly the copied cases' rows of the case, allocation and drawing
// databases as the source stores them - its own cases, pages and settings unchanged.
TEST_F(SameKindExchange, EveryStoredFieldOfBothFilesChangesOnlyByTheCopiedCases) {
    for (int i = 1; i <= 3; ++i) storeGeneralCase(8, "港区", i, i);
    // The cases as the card leaves them once shown and saved: a case stored before its allocation
    // sheet was ever shown holds the sheet's zeros, which the card shows (and any save stores) as
    // the sheet's defaults and the card's figures it links.
    core::openFile().CurrentFileNumber = 8;
    for (int i = 1; i <= 3; ++i) {
        cases::LoadTransactionCase(1, "港区", i, "", false);
        ASSERT_EQ(cases::SaveTransactionCase(1, "港区", i), cases::SaveResult::Saved);
    }
    core::openFile().CurrentFileNumber = 7;
    cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "MAP/s1.png");
    writeText(dir.file("0008/MAP/p1.png"), "site");
    writeText(dir.file("0008/MAP/s1.png"), "shape");
    storeGeneralCase(7, "自分", 1, 9);
    storeDrawing("0007", "取引事例(一般の標準地)", "自分", 1, "own.png", "");
    {
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("0007/SO_03.MDB"));
        testing_support::fillEveryField(page, "主テーブル", {{"標準地番号", "0001"}}, 1);
        testing_support::fillEveryField(page, "文字テーブル", {{"標準地番号", "0001"}, {"頁番号", 1}, {"値番号", 1}}, 2);
    }
    const std::filesystem::path source = dir.path() / "0008", target = dir.path() / "0007";
    // The file copied from brought up to date first (the wizard does it on its way), then only
    // read: its files and drawings keep their names, bytes and times.
    KELMAR::UpgradeDataFolder(8);
    // Both files in an office's shared data folder: what the copy makes there is the group's.
    testing_support::SharedDataFolders shared({source, target}, dir.path() / "program");
    const auto sourceBefore = testing_support::dumpStore(source), targetBefore = testing_support::dumpStore(target);
    const testing_support::OutsideFiles sourceFiles(source, {});
    ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
        auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
        w.Combo1.choose(entryOf(w.Combo1, 8));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        w.vaSpread1.SetText(1, 3, "0");
        w.CmdNext.click();
        ui.answerMsgBox("2件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.CmdCancel.click();
    });
    card->SSActiveToolBars1.run("ID_データ授受ウイザード");
    EXPECT_TRUE(testing_support::storeChanges(sourceBefore, testing_support::dumpStore(source)).empty());
    EXPECT_EQ(sourceFiles.changes(), "");
    EXPECT_EQ(shared.problems(), "");
    // A line of the source's case databases that belongs to 港区-1 or 港区-2.
    auto copied = [](const std::string& line) {
        const std::string file = line.substr(0, line.find('\t'));
        std::map<std::string, std::string> f;
        for (const auto& [k, v] : testing_support::fieldsOf(line)) f[k] = v;
        auto isCase = [&](const char* name, const char* number) {
            return f[name] == "\"港区\"" && (f[number] == "1" || f[number] == "2");
        };
        if (file == "SO_T01.MDB") return isCase("管理名", "管理番号");
        if (file == "SO_T01_DENTAKU.MDB") return isCase("番号1", "番号2");
        if (file == "SO_MAP.MDB") return isCase("管理番号", "管理番号１");
        return false;
    };
    std::vector<std::string> expectedAdded;
    for (const std::string& l : sourceBefore)
        if (copied(l)) expectedAdded.push_back(l);
    const auto changes = testing_support::storeChanges(targetBefore, testing_support::dumpStore(target));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    // What it gained against the source's lines of those cases: "-" the source has, "+" it gained beside.
    const auto beside = testing_support::storeChanges(expectedAdded, changes.added);
    EXPECT_TRUE(beside.empty()) << testing_support::describe(beside);
    EXPECT_GT(expectedAdded.size(), 10u);
}

TEST_F(SameKindExchange, StartChecksEveryStepInTurn) {
    storeGeneralCase(8, "港区", 1, 1);
    // A link to the open file's folder is the same folder under another name.
    std::filesystem::create_directory_symlink(dir.path() / "0007", dir.path() / "0009");
    SOU_SOUZO::WriteFileListRow(9, {"別名", "令和", 3});
    struct Case {
        const char* what;
        long file;        // 0: none chosen
        bool unmarkAll;
        const char* message;
        int stepShown;
    } table[] = {
        {"no file", 0, false, "読込元が指定されていないか、正しくありません。", 0},
        {"the open file", 7, false, "コピー先とコピー元が同じです。", 0},
        {"an alias of the open file", 9, false, "コピー先とコピー元が同じです。", 0},
        {"nothing marked", 8, true, "事例が選択されていません。", 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        auto& w = openWizard();
        w.Combo1.choose(c.file == 0 ? 0 : entryOf(w.Combo1, c.file));
        if (c.file == 8) {
            w.CmdNext.click();
            ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
            if (c.unmarkAll) w.CSCmdBtn1[1].click();
        }
        w.ShowStep(2);
        ui.answerMsgBox(c.message, forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.currentStep(), c.stepShown);
        EXPECT_EQ(storedKeys(), std::vector<std::string>{});
        w.Unload();
    }
}

TEST_F(SameKindExchange, AKeptCaseStaysAsItWasWithItsOwnDrawings) {
    storeGeneralCase(8, "港区", 1, 1);
    storeGeneralCase(7, "港区", 1, 5);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "");
    writeText(dir.file("0008/MAP/p1.png"), "theirs");
    writeText(dir.file("0007/MAP/p1.png"), "mine");
    storeDrawing("0007", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "");
    struct Case {
        int button;  // msg1: 0 上書き, 1 無視
        const char* place;
        const char* drawing;
    } table[] = {{1, "港区南青山5丁目", "mine"}, {0, "港区南青山1丁目", "theirs"}};
    for (const Case& c : table) {
        auto& w = listRowsOf(8);
        w.CmdNext.click();
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[c.button].click(); });
        ui.answerMsgBox("件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(storedText("港区", 1, 59), c.place);
        EXPECT_EQ(readText(dir.file("0007/MAP/p1.png")), c.drawing);
        w.Unload();
    }
}

// A copied case's drawing file of the same name as a drawing another case of the open file holds
// (the one its card shows) does not replace it: the other case keeps its drawing, the copied case
// comes without that drawing, and the closing message says so.
TEST_F(SameKindExchange, ADrawingFileAnotherCaseHoldsIsNotReplaced) {
    storeGeneralCase(8, "港区", 1, 1);
    storeGeneralCase(7, "港区", 2, 5);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "MAP/s1.png");
    writeText(dir.file("0008/MAP/p1.png"), "theirs");
    writeText(dir.file("0008/MAP/s1.png"), "shape");
    storeDrawing("0007", "取引事例(一般の標準地)", "港区", 2, "MAP/p1.png", "");
    writeText(dir.file("0007/MAP/p1.png"), "mine");
    Sou_jirei::LoadT01("港区", 2, "", false);  // the other case open on the card, its drawing shown
    auto& w = listRowsOf(8);
    w.CmdNext.click();
    ui.answerMsgBox("件データを読込しました。", forms::vbOK);
    ui.answerMsgBox("【書き込まなかったもの】\n・図面「MAP/p1.png」（港区－1）", forms::vbOK);
    w.CmdOK.click();
    w.Unload();
    EXPECT_EQ(storedText("港区", 1, 59), "港区南青山1丁目");
    EXPECT_EQ(readText(dir.file("0007/MAP/p1.png")), "mine");
    EXPECT_EQ(readText(dir.file("0007/MAP/s1.png")), "shape");
    cases::OpenCaseDatabase maps(dir.file("0007/SO_MAP.MDB"));
    auto rs = maps.db().openRecordset("SELECT 位置図, 地形図 FROM 図形１ WHERE 管理番号 = '港区' AND 管理番号１ = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "");
    EXPECT_EQ(rs[1].toText(), "MAP/s1.png");
    auto other = maps.db().openRecordset("SELECT 位置図 FROM 図形１ WHERE 管理番号 = '港区' AND 管理番号１ = 2");
    ASSERT_FALSE(other.Eof());
    EXPECT_EQ(other[0].toText(), "MAP/p1.png");
}

// A drawing name of the source's register that climbs out of the data folder names another file's
// drawing: it is neither read nor written, and the copied register row keeps no such name.
TEST_F(SameKindExchange, ADrawingNameLeavingTheFolderIsNotCopied) {
    std::filesystem::create_directories(dir.path() / "0006");
    storeGeneralCase(8, "港区", 1, 1);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "../0006/p1.png", "MAP/s1.png");
    writeText(dir.file("0006/p1.png"), "another file's");
    writeText(dir.file("0008/MAP/s1.png"), "shape");
    auto& w = listRowsOf(8);
    w.CmdNext.click();
    ui.answerMsgBox("件データを読込しました。", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    w.Unload();
    EXPECT_EQ(storedText("港区", 1, 59), "港区南青山1丁目");
    EXPECT_EQ(readText(dir.file("0006/p1.png")), "another file's");
    EXPECT_EQ(readText(dir.file("0007/MAP/s1.png")), "shape");
    cases::OpenCaseDatabase maps(dir.file("0007/SO_MAP.MDB"));
    auto rs = maps.db().openRecordset("SELECT 位置図, 地形図 FROM 図形１ WHERE 管理番号 = '港区' AND 管理番号１ = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "");
    EXPECT_EQ(rs[1].toText(), "MAP/s1.png");
}

TEST_F(SameKindExchange, ABreakAfterTheThirdRowKeepsThreeCasesAndTheRestMarked) {
    for (int i = 1; i <= 10; ++i) storeGeneralCase(8, "港区", i, i);
    auto& w = listRowsOf(8);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 10);
    w.CmdNext.click();
    int asked = 0;
    w.onRowDone = [&](int row) {
        if (row == 2) {  // 中止 then いいえ: the run goes on
            w.cmdBreak.click();
            ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbNo);
            ++asked;
        }
        if (row == 3) {
            w.cmdBreak.click();
            ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
            ui.answerMsgBox("処理を中止しました。", forms::vbOK);
            ++asked;
        }
    };
    w.CmdOK.click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"港区-1", "港区-2", "港区-3"}));
    for (int r = 4; r <= 10; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1") << r;
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("件データを読込しました"), std::string::npos);
    EXPECT_TRUE(w.CmdOK.visible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SameKindExchange, TheOptionsComeBackPerValuationFile) {
    auto& w = openWizard();
    w.Check1[1].setValue(1);
    w.Check1[2].setValue(1);
    w.Unload();
    auto& again = openWizard();
    EXPECT_EQ(again.Check1[1].value(), 1);
    EXPECT_EQ(again.Check1[2].value(), 1);
    EXPECT_EQ(again.Check1[0].value(), 0);
    again.Unload();
    core::openFile().CurrentFileNumber = 8;
    auto& other = openWizard();
    EXPECT_EQ(other.Check1[1].value(), 0);
}

TEST_F(SameKindExchange, ARentalCaseOfAnotherFileIsCopiedOnTheRentalCardsCommand) {
    auto& rental = ui.load<cases::ui::Qv_SO_S05>();
    core::openFile().CurrentFileNumber = 8;
    Sou_jirei::ClearS05Card();
    rental.ImT_S05_1[0].setText("賃A");
    rental.ImN_S05_1[0].setValue(1);
    cases::caseState().CurrentCaseS05 = {"賃A", 1};
    ASSERT_EQ(Sou_jirei::SaveS05(), cases::SaveResult::Saved);
    core::openFile().CurrentFileNumber = 7;
    Sou_jirei::ClearS05Card();
    rental.ImT_S05_1[0].setText("");
    rental.ImN_S05_1[0].setValue(0);
    cases::caseState().CurrentCaseS05 = {};  // emptied as the card's クリア leaves it
    ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
        auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
        w.Combo1.choose(entryOf(w.Combo1, 8));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        w.CmdNext.click();
        ui.answerMsgBox("1件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.CmdCancel.click();
    });
    rental.SSActiveToolBars1.run("ID_データ授受");
    cases::OpenCaseDatabase db(dir.file("0007/SO_S05.MDB"));
    auto rs = db.db().openRecordset("SELECT COUNT(*) FROM 賃貸事例１ WHERE 管理１ = '賃A' AND 管理２ = 1");
    EXPECT_EQ(rs[0].toDouble(), 1);
    rental.Unload();
    cases::releaseStoreCards();
}

namespace {

bool g_refuseOpenFile = false;
std::string refuseOpenFile(const std::string& path) {
    return g_refuseOpenFile && path.ends_with("0007/SO_T01.MDB") ? "バックアップ中のため保存できません。" : std::string();
}

}  // namespace

// The run's saves are committed once, before its closing message: when that commit fails, the message
// says so, the rows stay marked for another run, and nothing claims the cases were read.
TEST_F(SameKindExchange, AFailedCommitAtTheEndKeepsTheRowsMarkedAndClaimsNoCompletion) {
    for (int i = 1; i <= 3; ++i) storeGeneralCase(8, "港区", i, i);
    auto& w = listRowsOf(8);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
    w.CmdNext.click();
    dao::setWriteGuard(&refuseOpenFile);
    w.onRowDone = [&](int row) {
        g_refuseOpenFile = row == 3;
        EXPECT_TRUE(ui.messages().empty());  // no question or commit before the end
    };
    ui.answerMsgBox("バックアップ中のため保存できません。", forms::vbOK);
    w.CmdOK.click();
    dao::setWriteGuard(nullptr);
    g_refuseOpenFile = false;
    EXPECT_TRUE(ui.pending().empty());
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("件データを読込しました"), std::string::npos) << m.prompt;
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_NE(ui.messages().front().prompt.find("印が残っています"), std::string::npos);
    EXPECT_TRUE(storedKeys().empty());
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1") << r;
    EXPECT_EQ(w.processedCount(), 0);
}

// A case copied over one of the open file whose rows are then not committed keeps the open file's
// drawing of that case too: the drawings replace the target's only once their cases stand. A folder
// at a drawing's name is said, with the cases copied.
TEST_F(SameKindExchange, ACopyNotCommittedKeepsTheTargetsDrawings) {
    storeGeneralCase(8, "港区", 1, 1);
    storeDrawing("0008", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "");
    writeText(dir.file("0008/MAP/p1.png"), "theirs");
    storeGeneralCase(7, "港区", 1, 5);
    storeDrawing("0007", "取引事例(一般の標準地)", "港区", 1, "MAP/p1.png", "");
    writeText(dir.file("0007/MAP/p1.png"), "mine");
    {
        auto& w = listRowsOf(8);
        w.CmdNext.click();
        dao::setWriteGuard(&refuseOpenFile);
        w.onRowDone = [&](int) { g_refuseOpenFile = true; };
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[0].click(); });
        ui.answerMsgBox("バックアップ中のため保存できません。", forms::vbOK);
        w.CmdOK.click();
        dao::setWriteGuard(nullptr);
        g_refuseOpenFile = false;
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(storedText("港区", 1, 59), "港区南青山5丁目");
        EXPECT_EQ(readText(dir.file("0007/MAP/p1.png")), "mine");
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "1");
        w.Unload();
    }
    std::filesystem::remove(dir.file("0007/MAP/p1.png"));
    std::filesystem::create_directories(dir.file("0007/MAP/p1.png/inside"));
    auto& w = listRowsOf(8);
    w.CmdNext.click();
    ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[0].click(); });
    ui.answerMsgBox("事例は複写しましたが、図面を複写できませんでした。複写先の図面は元のままです。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("件データを読込しました"), std::string::npos) << m.prompt;
    EXPECT_EQ(storedText("港区", 1, 59), "港区南青山1丁目");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("0007/MAP/p1.png/inside")));
}

// A row whose save fails stops the run with its error: the rows before it are kept, nothing of the
// failed one is left behind, the rest stay marked.
TEST_F(SameKindExchange, ARowThatCannotBeSavedKeepsTheRowsBeforeItAndNothingOfItself) {
    for (int i = 1; i <= 5; ++i) storeGeneralCase(8, "港区", i, i);
    storeGeneralCase(7, "既存", 1, 9);
    {
        cases::OpenCaseDatabase db(dir.file("0007/SO_T01.MDB"));
        db.db().execute("CREATE TRIGGER 書込拒否 BEFORE INSERT ON 文字テーブル WHEN NEW.管理番号 = 3 "
                        "BEGIN SELECT RAISE(ABORT, '書き込めません'); END");
    }
    auto& w = listRowsOf(8);
    w.CmdNext.click();
    ui.answerMsgBox("保存できません", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"既存-1", "港区-1", "港区-2"}));
    cases::OpenCaseDatabase db(dir.file("0007/SO_T01.MDB"));
    for (const char* table : {"実数テーブル", "文字テーブル", "SS実数テーブル", "SS文字テーブル"}) {
        auto rs = db.db().openRecordset(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理番号 = 3");
        EXPECT_EQ(rs[0].toDouble(), 0) << table;
    }
    for (int r = 3; r <= 5; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1") << r;
}

// The same when the second case fails after its main row and some of its values were written (a text
// too long for the open file's narrower value table: the box keeps 10 of its characters, the table 9): what it wrote goes again, the first case stays.
TEST_F(SameKindExchange, ASaveFailingAfterItsMainRowLeavesNothingOfTheCase) {
    for (int i = 1; i <= 2; ++i) storeGeneralCase(8, "港区", i, i);
    {
        cases::OpenCaseDatabase db(dir.file("0008/SO_T01.MDB"));
        db.db().execute("UPDATE 文字テーブル SET 値 = '評価員二番目の長い名前の人' WHERE 管理番号 = 2 AND コントロール番号 = 60");
    }
    storeGeneralCase(7, "既存", 1, 9);
    {
        cases::OpenCaseDatabase db(dir.file("0007/SO_T01.MDB"));
        dao::TableInfo t = db.db().table("文字テーブル");
        dao::LettingGo go;  // the table made again narrower, as the test makes it
        db.db().dropTable("文字テーブル");
        for (auto& f : t.fields)
            if (f.name == "値") f.size = 9;
        db.db().createTable({t.name, t.fields, t.indexes});
    }
    auto& w = listRowsOf(8);
    w.CmdNext.click();
    ui.answerMsgBox("保存できません", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"既存-1", "港区-1"}));
    cases::OpenCaseDatabase db(dir.file("0007/SO_T01.MDB"));
    for (const char* table : {"実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"}) {
        auto rs = db.db().openRecordset(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理番号 = 2");
        EXPECT_EQ(rs[0].toDouble(), 0) << table;
    }
    EXPECT_EQ(w.vaSpread1.GetText(1, 2), "1");
}

namespace {

// The rows a general case has in the file's case file, its allocation file and its drawings' file.
std::map<std::string, long long> caseRows(const std::string& folder, const std::string& name, double number) {
    std::map<std::string, long long> out;
    auto count = [&](const std::string& file, const std::string& sql) {
        if (!std::filesystem::exists(folder + "/" + file)) return 0LL;
        auto db = dao::Database::open(folder + "/" + file);
        return static_cast<long long>(db.openRecordset(sql, {dao::Variant(name), dao::Variant(number)})[0].value().toLong());
    };
    for (const char* t : {"主テーブル", "文字テーブル", "実数テーブル", "SS文字テーブル", "SS実数テーブル"})
        out[t] = count("SO_T01.MDB", std::string("SELECT COUNT(*) FROM ") + t + " WHERE 管理名 = ? AND 管理番号 = ?");
    for (const char* t : {"文字テーブル", "数値テーブル"})
        out[std::string("配分法") + t] = count("SO_T01_DENTAKU.MDB", std::string("SELECT COUNT(*) FROM ") + t + " WHERE 番号1 = ? AND 番号2 = ?");
    out["図形１"] = count("SO_MAP.MDB", "SELECT COUNT(*) FROM 図形１ WHERE 管理番号 = ? AND 管理番号１ = ?");
    return out;
}

}  // namespace

// The wizard killed at any point of its copy: after the next start every case is whole in all its
// files (case, allocation sheet, drawings) or absent from all of them.
TEST_F(SameKindExchange, AKilledCopyLeavesEveryCaseWholeOrAbsentAfterTheNextStart) {
    for (int i = 1; i <= 4; ++i) {
        storeGeneralCase(8, "港区", i, i);
        storeDrawing("0008", "取引事例(一般の標準地)", "港区", i, "MAP/p" + std::to_string(i) + ".png", "");
        writeText(dir.file("0008/MAP/p" + std::to_string(i) + ".png"), "site");
    }
    std::map<int, std::map<std::string, long long>> whole;
    for (int i = 1; i <= 4; ++i) {
        whole[i] = caseRows(dir.file("0008"), "港区", i);
        ASSERT_GT(whole[i]["配分法文字テーブル"] + whole[i]["配分法数値テーブル"], 0);
        ASSERT_EQ(whole[i]["図形１"], 1);
    }
    auto run = [&] {
        auto& w = listRowsOf(8);
        w.CmdNext.click();
        ui.answerMsgBox("4件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    };
    auto fresh = [&] {
        dao::releaseIdleConnections();
        for (const char* f : {"SO_T01.MDB", "SO_T01_DENTAKU.MDB", "SO_MAP.MDB"}) std::filesystem::remove(dir.file(std::string("0007/") + f));
        std::filesystem::remove_all(dir.file("0007/.merovin-commits"));
    };
    // The first run also brings the source file up to date (once): the second is the one measured.
    fresh();
    ASSERT_EQ(testing_support::RunChild(run).exitCode, 0);
    fresh();
    const auto measured = testing_support::RunChild(run);
    ASSERT_EQ(measured.exitCode, 0);
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(caseRows(dir.file("0007"), "港区", i), whole[i]) << i;
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 8);
    for (long long at = std::max(1LL, measured.writes - 40); at <= measured.writes; ++at) points.push_back(at);
    int rounds[2] = {0, 0};
    std::size_t killed = 0;
    int recorded = 0;  // kills that fell inside the commit of the files
    for (long long at : points) {
        fresh();
        const auto end = testing_support::RunChild(run, at);
        // A round may write a little less than the first (settings it already wrote): at the end,
        // the run that was not killed finished.
        if (!end.killed) EXPECT_EQ(end.exitCode, 0) << "write " << at;
        killed += end.killed ? 1 : 0;
        recorded += std::filesystem::exists(dir.file("0007/.merovin-commits")) ? 1 : 0;
        KELMAR::RemoveStaleTemporaries();  // the next start
        int present = 0;
        for (int i = 1; i <= 4; ++i) {
            const auto got = caseRows(dir.file("0007"), "港区", i);
            EXPECT_TRUE(testing_support::NoRows(got) || got == whole[i]) << "write " << at << ": 港区-" << i << " " << ::testing::PrintToString(got);
            present += testing_support::NoRows(got) ? 0 : 1;
        }
        ++rounds[present == 0 ? 0 : 1];
    }
    EXPECT_GT(rounds[0], 0);
    EXPECT_GT(recorded, 0);
    EXPECT_GT(killed, points.size() * 3 / 4);
}

// On a disk that fills up at several points the copy stops saying why; every case is whole in all its
// files or absent from all, the rows not copied keep their marks and the source file is left as it was.
TEST_F(SameKindExchange, AFullDiskStopsTheCopyWithEveryCaseWholeOrAbsent) {
    for (int i = 1; i <= 4; ++i) storeGeneralCase(8, "港区", i, i);
    std::map<int, std::map<std::string, long long>> whole;
    for (int i = 1; i <= 4; ++i) whole[i] = caseRows(dir.file("0008"), "港区", i);
    auto sourceBytes = [&] { return readText(dir.file("0008/SO_T01.MDB")) + readText(dir.file("0008/SO_T01_DENTAKU.MDB")); };
    auto run = [&](const std::string& end) {
        auto& w = listRowsOf(8);
        w.CmdNext.click();
        ui.answerMsgBox(end, forms::vbOK);
        if (end == "4件データを読込しました。") ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        return &w;
    };
    auto fresh = [&] {
        dao::releaseIdleConnections();
        for (const char* f : {"SO_T01.MDB", "SO_T01_DENTAKU.MDB"}) std::filesystem::remove(dir.file(std::string("0007/") + f));
        ui.clearMessages();
    };
    fresh();
    long long taken = 0;
    {
        testing_support::FullDisk disk(1LL << 40);
        run("4件データを読込しました。");
        taken = (1LL << 40) - *dao::faults::freeSpace();
    }
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(caseRows(dir.file("0007"), "港区", i), whole[i]);
    const std::string before = sourceBytes();
    std::set<int> counts;
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        fresh();
        exchange::cards::KAN_WizCRD* w = nullptr;
        {
            testing_support::FullDisk disk(taken * part / 5);
            w = run("ディスクの空き容量が不足しています。");
        }
        EXPECT_TRUE(ui.pending().empty());
        for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("件データを読込しました"), std::string::npos) << m.prompt;
        for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("完了"), std::string::npos) << m.prompt;
        int present = 0;
        for (int i = 1; i <= 4; ++i) {
            const auto got = caseRows(dir.file("0007"), "港区", i);
            EXPECT_TRUE(testing_support::NoRows(got) || got == whole[i]) << i;
            present += testing_support::NoRows(got) ? 0 : 1;
            EXPECT_EQ(w->vaSpread1.GetText(1, i), testing_support::NoRows(got) ? "1" : "0") << "a row not copied keeps its mark: " << i;
        }
        EXPECT_EQ(w->processedCount(), present);
        counts.insert(present);
        EXPECT_EQ(sourceBytes(), before);
    }
    // The run's rows wait in one batch until its end: the disk fills at that commit, and the batch
    // lands in none of the files.
    EXPECT_EQ(counts, std::set<int>{0});
}

// Another valuation file that a later version wrote is refused at the first step: its cases are
// neither listed nor upgraded nor copied, and both files stay as they were.
TEST_F(SameKindExchange, AFileOfALaterVersionIsNotRead) {
    storeGeneralCase(8, "港区", 1, 1);
    QvGlobal::WriteIni("SO_T01.MDB", "Ver", dir.file("0008/SouzoFile.ini"), "20990100");
    dao::releaseIdleConnections();
    const auto other = testing_support::dumpStore(dir.file("0008"));
    const auto own = testing_support::dumpStore(dir.file("0007"));
    const std::string stamp = readText(dir.file("0008/SouzoFile.ini"));
    const auto files = testing_support::folderState(dir.file("0008"));
    ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
        auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
        w.Combo1.choose(entryOf(w.Combo1, 8));
        ui.answerMsgBox("このファイルは新しいバージョンのプログラムで更新されています。", forms::vbOK);
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 0);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
        w.CmdCancel.click();
    });
    card->SSActiveToolBars1.run("ID_データ授受ウイザード");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(testing_support::dumpStore(dir.file("0008")), other);
    EXPECT_EQ(testing_support::dumpStore(dir.file("0007")), own);
    EXPECT_EQ(readText(dir.file("0008/SouzoFile.ini")), stamp);
    dao::releaseIdleConnections();
    EXPECT_EQ(testing_support::folderChanges(files, testing_support::folderState(dir.file("0008"))), std::vector<std::string>{})
        << "its files keep their names, bytes and times";
}

// A card the user has open on a case the run would write (its key shown, or its key open with other
// boxes typed) refuses Start before anything is written: the wizard stays on its step, the open file
// keeps every stored field and the card what was typed. Showing another key the run goes through and
// the card keeps its typing; with no card open it goes through as before and the open key goes.
TEST_F(SameKindExchange, ACardOpenOnACaseTheRunWouldWriteRefusesTheRun) {
    struct Case {
        const char* name;
        std::function<forms::Form&()> open;
        std::function<void(int file, const std::string& text)> store;  // the case 甲-1 of a file, left on the card
        const char* kind;
        std::function<std::string()> stored;  // the open file's text of 甲-1
        const char *keyText, *keyNumber, *typedArray;
        int typedBox;
        std::function<cases::CaseKey&()> current;  // the kind's open key
        std::function<forms::Form&()> hidden;       // the card the store keeps hidden when none is open
        bool fromResidentialCards = false;         // the run converts residential published-price cards
        std::string copied = "隣の内容";           // what the copy stores for file 8's text
    };
    Qv_SO_S01* direct = nullptr;
    SO_K01_1* published = nullptr;
    SO_K02_1* industrial = nullptr;
    cases::ui::Qv_SO_S05* rental = nullptr;
    auto storedPublished = [&](int kind, int box) {
        const std::string k = std::to_string(kind);
        cases::OpenCaseDatabase db(dir.file("0007/SO_K0" + k + ".MDB"));
        auto rs = db.db().openRecordset("SELECT 値 FROM 文字テーブル WHERE 管理名 = '甲' AND 管理番号 = 1 AND フォーム名 = 'SO_K0" + k +
                                        "_1' AND コントロール番号 = ?",
                                        {dao::Variant(box)});
        return rs.Eof() || rs[0].isNull() ? std::string() : rs[0].toText();
    };
    auto& st = cases::caseState();
    const Case table[] = {
        {"direct-method card", [&]() -> forms::Form& { return *(direct = &ui.load<Qv_SO_S01>()); },
         [&](int file, const std::string& text) {
             core::openFile().CurrentFileNumber = file;
             Sou_jirei::ClearS01Card(0);
             direct->ImT_S01_1[0].setText("甲");
             direct->ImN_S01_1[0].setValue(1);
             direct->ImT_S01_1[6].setText(text);
             cases::caseState().CurrentCaseS01 = {"甲", 1};
             ASSERT_EQ(Sou_jirei::SaveS01(), cases::SaveResult::Saved);
         },
         "(新書式)純収益算定・直接法",
         [&] {
             cases::OpenCaseDatabase db(dir.file("0007/Qv_SO_S01.MDB"));
             auto rs = db.db().openRecordset("SELECT 用途２ FROM 直接法１ WHERE 管理１ = '甲' AND 管理２ = 1");
             return rs.Eof() || rs[0].isNull() ? std::string() : rs[0].toText();
         },
         "ImT_S01_1", "ImN_S01_1", "ImT_S01_1", 6, [&]() -> cases::CaseKey& { return st.CurrentCaseS01; },
         [&]() -> forms::Form& { return cases::directMethodCard().cardForm(); }},
        {"published-price card", [&]() -> forms::Form& { return *(published = &ui.load<SO_K01_1>()); },
         [&](int file, const std::string& text) {
             core::openFile().CurrentFileNumber = file;
             published->ClearCardAndKey();
             published->ImT1[0].setText("甲");
             published->ImN1[0].setValue(1);
             published->ImText1[32].setText(text);
             ASSERT_TRUE(published->SaveTypedKey());
             published->LoadListCase("甲", 1);
         },
         "(一般)公示地・基準地カード(住宅地・商業地)", [&] { return storedPublished(1, 32); }, "ImT1", "ImN1", "ImText1", 32,
         [&]() -> cases::CaseKey& { return st.CurrentCaseK01; },
         [&]() -> forms::Form& { return cases::publishedPriceCard(1).cardForm(); }},
        {"industrial card over residential cards", [&]() -> forms::Form& { return *(industrial = &ui.load<SO_K02_1>()); },
         [&](int file, const std::string& text) {
             core::openFile().CurrentFileNumber = file;
             if (file == 8) {
                 forms::Form& k1 = cases::publishedPriceCard(1).cardForm();
                 Sou_jirei::ClearCardForm(k1, 1);
                 dynamic_cast<forms::TextBox*>(k1.find("ImText1", 32))->setText(text);
                 dynamic_cast<forms::NumberBox*>(k1.find("ImNumber1", 35))->setValue(150);
                 dynamic_cast<forms::TextBox*>(k1.find("ImText1", 21))->setText("ｍ");
                 ASSERT_EQ(cases::SavePublishedCase(1, "甲", 1), cases::SaveResult::Saved);
                 cases::releaseStoreCards();
                 return;
             }
             industrial->ClearCardAndKey();
             industrial->ImT1[0].setText("甲");
             industrial->ImN1[0].setValue(1);
             industrial->ImText1[27].setText(text);
             ASSERT_TRUE(industrial->SaveTypedKey());
             industrial->LoadListCase("甲", 1);
         },
         "(一般)公示地・基準地カード(工業地)", [&] { return storedPublished(2, 27); }, "ImT1", "ImN1", "ImText1", 27,
         [&]() -> cases::CaseKey& { return st.CurrentCaseK02; },
         [&]() -> forms::Form& { return cases::publishedPriceCard(2).cardForm(); }, true, "隣の内容150ｍ"},
        {"rental card", [&]() -> forms::Form& { return *(rental = &ui.load<cases::ui::Qv_SO_S05>()); },
         [&](int file, const std::string& text) {
             core::openFile().CurrentFileNumber = file;
             Sou_jirei::ClearS05Card();
             rental->ImT_S05_1[0].setText("甲");
             rental->ImN_S05_1[0].setValue(1);
             rental->ImT_S05_1[10].setText(text);
             cases::caseState().CurrentCaseS05 = {"甲", 1};
             ASSERT_EQ(Sou_jirei::SaveS05(), cases::SaveResult::Saved);
         },
         "賃貸",
         [&] {
             cases::OpenCaseDatabase db(dir.file("0007/SO_S05.MDB"));
             auto rs = db.db().openRecordset("SELECT ビルアパート名 FROM 賃貸事例１ WHERE 管理１ = '甲' AND 管理２ = 1");
             return rs.Eof() || rs[0].isNull() ? std::string() : rs[0].toText();
         },
         "ImT_S05_1", "ImN_S05_1", "ImT_S05_1", 10, [&]() -> cases::CaseKey& { return st.CurrentCaseS05; },
         [&]() -> forms::Form& { return cases::rentalCard().cardForm(); }},
        // Last: the fixture's own card closes at the end of its row.
        {"general transaction card", [&]() -> forms::Form& { return *card; },
         [&](int file, const std::string& text) {
             core::openFile().CurrentFileNumber = file;
             cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
             card->ImT1[0].setText("甲");
             card->ImN1[0].setValue(1);
             card->ImText1[60].setText(text);
             ASSERT_EQ(cases::SaveTransactionCase(1, "甲", 1), cases::SaveResult::Saved);
             cases::caseState().CurrentCaseT01 = {"甲", 1};
         },
         "取引事例(一般の標準地)", [&] { return storedText("甲", 1, 60); }, "ImT1", "ImN1", "ImText1", 60,
         [&]() -> cases::CaseKey& { return st.CurrentCaseT01; },
         [&]() -> forms::Form& { return cases::transactionCard(1).cardForm(); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        forms::Form& form = c.open();
        const std::string caller = form.name();
        c.store(8, "隣の内容");
        c.store(7, "画面の内容");
        ASSERT_EQ(c.stored(), "画面の内容");
        textBox(form, c.typedArray, c.typedBox).setText("打ち込み中");  // typed, not saved
        const auto shown = [&] {
            return textBox(form, c.keyText, 0).text() + "-" + std::to_string(static_cast<int>(numberBox(form, c.keyNumber, 0).value())) +
                   " " + textBox(form, c.typedArray, c.typedBox).text();
        };
        // The wizard at its last step with file 8's 甲-1 marked; `answer` takes the messages of Start.
        const auto start = [&](const std::function<void()>& answer) {
            wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
            wizard->Prepare(caller, c.kind, 0, 1);
            wizard->Show(false);
            auto& w = *wizard;
            if (c.fromResidentialCards) w.SSOption1[0].click();
            w.Combo1.choose(entryOf(w.Combo1, 8));
            w.CmdNext.click();
            ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
            w.CmdNext.click();
            answer();
            w.CmdOK.click();
            EXPECT_EQ(w.CurrentStep(), 2);
        };
        const auto copied = [&] {
            ui.onModal("msg1", [&](forms::Form& m) { static_cast<msg1&>(m).Command1[0].click(); });
            ui.answerMsgBox("件データを読込しました。", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
        };
        const auto target = testing_support::dumpStore(dir.file("0007"));
        // Shown: refused, nothing written.
        start([&] { ui.answerMsgBox("に複写する事例（甲－1）が表示されています。何も複写していません。", forms::vbOK); });
        EXPECT_EQ(shown(), "甲-1 打ち込み中");
        EXPECT_TRUE(testing_support::storeChanges(target, testing_support::dumpStore(dir.file("0007"))).empty())
            << testing_support::describe(testing_support::storeChanges(target, testing_support::dumpStore(dir.file("0007"))));
        wizard->Unload();
        // Open under its key while the boxes were typed over with another: refused too.
        textBox(form, c.keyText, 0).setText("乙");
        numberBox(form, c.keyNumber, 0).setValue(2);
        c.current() = {"甲", 1};
        start([&] { ui.answerMsgBox("に複写する事例（甲－1）が開かれています。", forms::vbOK); });
        EXPECT_EQ(shown(), "乙-2 打ち込み中");
        EXPECT_EQ(c.stored(), "画面の内容");
        wizard->Unload();
        // Another key: copied, and the card keeps its typing.
        c.current() = {"乙", 2};
        start(copied);
        EXPECT_EQ(c.stored(), c.copied);
        EXPECT_EQ(shown(), "乙-2 打ち込み中");
        wizard->Unload();
        form.Unload();
        EXPECT_EQ(c.stored(), c.copied) << "after the card closed";
        cases::releaseStoreCards();
        // No card: copied as before, and the key left open goes with the case it named.
        c.current() = {"甲", 1};
        start(copied);
        EXPECT_EQ(c.stored(), c.copied);
        EXPECT_TRUE(c.current().isNoKey());
        wizard->Unload();
        // The store's hidden card, which nobody types on, refuses nothing and loses the copied case's key.
        forms::Form& hidden = c.hidden();
        ASSERT_TRUE(cases::isStoreCard(hidden));
        textBox(hidden, c.keyText, 0).setText("甲");
        numberBox(hidden, c.keyNumber, 0).setValue(1);
        start(copied);
        EXPECT_EQ(c.stored(), c.copied);
        EXPECT_EQ(textBox(hidden, c.keyText, 0).text(), "");
        wizard->Unload();
        cases::releaseStoreCards();
    }
}

// A second card of the kind, and a key typed in another width or case of the letters: the key is
// the store's one case, so the run is refused with both cards as they were.
TEST_F(SameKindExchange, ASecondCardOnTheCaseInAnotherWidthRefusesTheRun) {
    storeGeneralCase(8, "Ａ区コウ", 1, 1);
    auto& second = ui.load<SO_T01_1>();
    second.ImT1[0].setText("ａ区ｺｳ");  // half-width kana, lower-case letter
    second.ImN1[0].setValue(1);
    second.ImText1[60].setText("打ち込み中");
    card->ImText1[60].setText("もう一枚");
    auto& w = listRowsOf(8);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    w.CmdNext.click();
    ui.answerMsgBox("（ａ区ｺｳ－1）が表示されています。何も複写していません。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.CurrentStep(), 2);
    w.Unload();
    EXPECT_EQ(second.ImText1[60].text(), "打ち込み中");
    EXPECT_EQ(card->ImText1[60].text(), "もう一枚");
    EXPECT_EQ(storedKeys(), std::vector<std::string>{});
    second.Unload();
}

// A run empties no card it did not write into, nor one that shows no key: an open card of another
// kind, or one typed without a key, keeps what the user typed after a successful run and after a
// refused one.
TEST_F(SameKindExchange, ACardTheRunDidNotWriteUnderItsKeyKeepsWhatWasTyped) {
    { SO_K02_1 a; SO_T02_1 b; }  // registered with their code, so the store finds them
    SOU_SOUZO::WriteFileListRow(9, {"表のない評価", "令和", 5});
    std::filesystem::create_directories(dir.path() / "0009");
    // The residential card 甲-1 of file 8 and of file 9, whose card values table goes once it is listed.
    for (int file : {8, 9}) {
        core::openFile().CurrentFileNumber = file;
        forms::Form& k1 = cases::publishedPriceCard(1).cardForm();
        Sou_jirei::ClearCardForm(k1, 1);
        textBox(k1, "ImText1", 32).setText("隣の内容");
        ASSERT_EQ(cases::SavePublishedCase(1, "甲", 1), cases::SaveResult::Saved);
        cases::releaseStoreCards();
    }
    core::openFile().CurrentFileNumber = 8;
    Sou_jirei::ClearS01Card(0);
    textBox(cases::directMethodCard().cardForm(), "ImT_S01_1", 0).setText("甲");
    numberBox(cases::directMethodCard().cardForm(), "ImN_S01_1", 0).setValue(1);
    cases::caseState().CurrentCaseS01 = {"甲", 1};
    ASSERT_EQ(Sou_jirei::SaveS01(), cases::SaveResult::Saved);
    cases::caseState().CurrentCaseS01 = {};
    cases::releaseStoreCards();
    storeGeneralCase(8, "甲", 1, 1);
    core::openFile().CurrentFileNumber = 7;

    struct Case {
        const char* name;
        std::function<forms::Form&()> open;  // the watched card, typed and not saved
        const char *keyText, *keyNumber, *typedArray;
        int typedBox;
        const char* caller;
        const char* kind;
        bool crossKind;  // source 0: cases of another kind converted
        int file;
        const char* lastMessage;
    };
    const auto typeOn = [](forms::Form& f, const char* keyText, const char* keyNumber, const char* array, int box,
                          const std::string& name) -> forms::Form& {
        textBox(f, keyText, 0).setText(name);
        numberBox(f, keyNumber, 0).setValue(name.empty() ? 0 : 1);
        textBox(f, array, box).setText("打ち込み中");
        return f;
    };
    const Case table[] = {
        {"residential card beside a conversion into industrial cards",
         [&]() -> forms::Form& { return typeOn(ui.load<SO_K01_1>(), "ImT1", "ImN1", "ImText1", 32, "甲"); }, "ImT1", "ImN1",
         "ImText1", 32, "SO_K02_1", "(一般)公示地・基準地カード(工業地)", true, 8, "1件データを読込しました。"},
        {"residential card beside a refused conversion",
         [&]() -> forms::Form& { return typeOn(ui.load<SO_K01_1>(), "ImT1", "ImN1", "ImText1", 32, "甲"); }, "ImT1", "ImN1",
         "ImText1", 32, "SO_K02_1", "(一般)公示地・基準地カード(工業地)", true, 9, "「文字テーブル」がありません。"},
        {"general card beside a conversion into large-factory cases",
         [&]() -> forms::Form& { return typeOn(*card, "ImT1", "ImN1", "ImText1", 60, "甲"); }, "ImT1", "ImN1", "ImText1", 60,
         "SO_T02_1", "取引事例(大規模工場用地)", true, 8, "1件データを読込しました。"},
        {"residential card without a key",
         [&]() -> forms::Form& { return typeOn(ui.load<SO_K01_1>(), "ImT1", "ImN1", "ImText1", 32, ""); }, "ImT1", "ImN1",
         "ImText1", 32, "SO_K01_1", "(一般)公示地・基準地カード(住宅地・商業地)", false, 8, "1件データを読込しました。"},
        {"direct-method card without a key",
         [&]() -> forms::Form& { return typeOn(ui.load<Qv_SO_S01>(), "ImT_S01_1", "ImN_S01_1", "ImT_S01_1", 6, ""); },
         "ImT_S01_1", "ImN_S01_1", "ImT_S01_1", 6, "Qv_SO_S01", "(新書式)純収益算定・直接法", false, 8,
         "1件データを読込しました。"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        forms::Form& watched = c.open();
        const auto shown = [&] {
            return textBox(watched, c.keyText, 0).text() + "-" + std::to_string(numberBox(watched, c.keyNumber, 0).value()) +
                   " " + textBox(watched, c.typedArray, c.typedBox).text();
        };
        const std::string before = shown();
        wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
        wizard->Prepare(c.caller, c.kind, 0, 1);
        wizard->Show(false);
        auto& w = *wizard;
        if (c.crossKind) w.SSOption1[0].click();
        w.Combo1.choose(entryOf(w.Combo1, c.file));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        if (c.file == 9) {
            cases::OpenCaseDatabase db(dir.file("0009/SO_K01.MDB"));
            dao::LettingGo go;  // the test lays the file as it wants it
            db.db().execute("DROP TABLE 文字テーブル");
        }
        w.CmdNext.click();
        ui.answerMsgBox(c.lastMessage, forms::vbOK);
        if (c.file == 8) ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
        EXPECT_EQ(shown(), before);
        if (&watched != card) watched.Unload();
        cases::releaseStoreCards();
    }
}
