// The batch delete SO_DEL: the check commands, what a ticked kind sends to the trash (and nothing
// else of the folder), a kind that cannot go whole coming back from the trash, and the report.
#include "app/SO_DEL.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/base/context.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Each test works inside one temporary directory: deletes act on SOUZO/0007 below it, and
// XDG_DATA_HOME points at its data folder, so what is trashed lands in data/Trash where trashed()
// can read it and the user's own trash is never touched.
class BatchDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        // The value is copied into a string at once, because the pointer from getenv may stop
        // being valid after setenv. The optional keeps "not set" apart from "set but empty", so
        // TearDown can restore either state.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        core::folders().ValuationRootFolder = dir.str() + "/SOUZO";
        core::openFile().CurrentFileNumber = 7;
        // File number 7 gives the folder name 0007, padded to four digits; the two must stay in
        // step or the form would look at another folder.
        folder = dir.path() / "SOUZO" / "0007";
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (oldData) ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        core::resetContext();
    }
    // Lists every entry, folders and links included, so a test can show that these stayed as well.
    // A set makes the comparison independent of directory order.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }
    // The trash folder may not exist while nothing has been trashed, and iterating a missing
    // directory throws, so that case gives an empty set.
    std::set<std::string> trashed() const {
        std::set<std::string> out;
        const fs::path files = dir.path() / "data" / "Trash" / "files";
        if (fs::exists(files))
            for (const auto& e : fs::directory_iterator(files)) out.insert(e.path().filename().string());
        return out;
    }
    // Rows count from 1 and a tick is the text "1" in column 1. Heading rows hold their title in
    // that same column, so any other text counts as not ticked.
    std::set<int> ticked(SO_DEL& d) const {
        std::set<int> out;
        for (int r = 1; r <= SO_DEL::kRows; ++r)
            if (d.ssHyotaku.GetText(1, r) == "1") out.insert(r);
        return out;
    }

    // Members are destroyed in reverse order: ui goes first, while the directory its forms worked
    // on still exists.
    TempDir dir;
    fs::path folder;
    std::optional<std::string> oldData;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(BatchDeleteTest, TheGridListsTheKindsAndTheirFiles) {
    auto& d = ui.load<SO_DEL>();
    EXPECT_EQ(d.ssHyotaku.MaxRows(), 88);
    struct Case {
        int row;
        const char* kind;
        const char* file3;
        const char* file6;
    };
    // Rows 43 and 58 carry the same label and differ only in their file (SO_10.MDB, SO_25.MDB), so
    // the label alone cannot tell kinds apart. An empty last value expects column 6 to be blank.
    for (Case c : {Case{2, "システム設定", "SO_SET01.MDB", ""}, Case{8, "取引事例マスタ(一般)", "SO_T01.MDB", ""},
                   Case{30, "【一般】　　取引事例比較法", "SO_03.MDB", ""},
                   Case{43, "　　　　　　鑑定評価によらなかった査定根拠", "SO_10.MDB", ""},
                   Case{58, "　　　　　　鑑定評価によらなかった査定根拠", "SO_25.MDB", ""},
                   Case{59, "【ゴルフ場】原価法", "SO_32.MDB", ""}, Case{68, "頁設定", "SO_PAGE.MDB", ""},
                   Case{86, "図面設定", "SO_MAP.MDB", "*.jpeg"}, Case{88, "収益チェックマスタ", "KAN_OPT_002_*.ini", ""}}) {
        EXPECT_EQ(d.ssHyotaku.GetText(2, c.row), c.kind) << c.row;
        EXPECT_EQ(d.ssHyotaku.GetText(3, c.row), c.file3) << c.row;
        EXPECT_EQ(d.ssHyotaku.GetText(6, c.row), c.file6) << c.row;
    }
    for (int heading : {1, 7, 23, 29, 69}) EXPECT_FALSE(SO_DEL::checkRow(heading)) << heading;
    EXPECT_EQ(d.ssHyotaku.GetText(1, 29), "■　評価書作成");
    for (int r = 12; r <= 15; ++r) EXPECT_TRUE(d.ssHyotaku.rowHidden(r));
}

TEST_F(BatchDeleteTest, CheckCommandsTickTheirRows) {
    auto& d = ui.load<SO_DEL>();
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int r = a; r <= b; ++r) s.insert(r);
        return s;
    };
    // 再評価対象ON ignores the range and clears everything else.
    d.CheckCommand(7);
    d.Combo1[0].choose("その他");
    d.CheckCommand(0);
    // Rows 8 to 17 here belong to 事例カード although その他 is chosen, and the ticks set just before give
    // the command something to clear.
    EXPECT_EQ(ticked(d), (std::set<int>{8, 9, 10, 16, 17, 86}));
    // 全ON over 事例カード leaves out the hidden rows 12-15.
    d.CheckCommand(8);
    d.Combo1[0].choose("(全て)");
    d.CheckCommand(8);
    EXPECT_TRUE(ticked(d).empty());
    d.Combo1[0].choose("事例カード");
    d.CheckCommand(7);
    // Both ends of range count: 8-11 and 16-22 make 4 + 7 = 11 ticked rows.
    auto expected = range(8, 11);
    for (int r : range(16, 22)) expected.insert(r);
    EXPECT_EQ(ticked(d), expected);
    // 全OFF over the same range clears rows 8-22, 12-15 included.
    d.ssHyotaku.SetText(1, 13, "1");
    // Row 24 lies outside 8-22 and must keep its tick, which shows that the clearing stops at the
    // range's end.
    d.ssHyotaku.SetText(1, 24, "1");
    d.CheckCommand(8);
    EXPECT_EQ(ticked(d), (std::set<int>{24}));
    // Disp with a mode runs that command first.
    ui.onModal("SO_DEL", [](forms::Form& f) { f.Hide(); });
    // The handler hides the form as soon as it is shown, so this call returns. Only row 24 was
    // ticked before, so the set below can come only from the command.
    d.Disp(0);
    EXPECT_EQ(ticked(d), (std::set<int>{8, 9, 10, 16, 17, 86}));
}

TEST_F(BatchDeleteTest, TickedKindsGoToTheTrashAndNothingElse) {
    // so_03.mdb and B.JPG differ from their patterns in letter case and must still be found;
    // SO_T02.MDB belongs to row 9, which stays unticked.
    for (const char* n : {"SO_T01.MDB", "SO_T01_DENTAKU.MDB", "SO_MAP.MDB", "a.bmp", "B.JPG", "c.jpeg", "SO_T02.MDB",
                          "notes.doc", "memo.txt", "so_03.mdb"})
        writeFile(folder / n, n);
    fs::create_directories(folder / "sub.bmp");  // a folder is never a file of a kind
    writeFile(dir.path() / "outside.jpg", "outside");
    // The link's name fits a picture pattern, yet it must stay, and the file it points to must
    // keep its content.
    fs::create_symlink(dir.path() / "outside.jpg", folder / "link.jpg");
    auto& d = ui.load<SO_DEL>();
    for (int r : {8, 30, 86}) d.ssHyotaku.SetText(1, r, "1");
    // Answers are queued before the click, since the boxes open while it runs. The empty pending
    // list at the end proves that both were asked.
    ui.answerMsgBox("チェックの入っているファイルを削除しても良いですか？", forms::vbYes);
    ui.answerMsgBox("完了しました！", forms::vbOK);
    d.cmdGetAll.click();
    // Of the twelve entries made above, seven go to the trash and these five stay.
    EXPECT_EQ(names(), (std::set<std::string>{"SO_T02.MDB", "notes.doc", "memo.txt", "sub.bmp", "link.jpg"}));
    EXPECT_EQ(trashed(), (std::set<std::string>{"SO_T01.MDB", "SO_T01_DENTAKU.MDB", "SO_MAP.MDB", "a.bmp", "B.JPG",
                                                "c.jpeg", "so_03.mdb"}));
    EXPECT_EQ(readFile(dir.path() / "outside.jpg"), "outside");
    EXPECT_TRUE(d.failures().empty());
    EXPECT_TRUE(d.cmdGetAll.enabled());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(BatchDeleteTest, NothingTickedOrNoDeletesNothing) {
    writeFile(folder / "SO_T01.MDB", "x");
    auto& d = ui.load<SO_DEL>();
    // A part of the prompt is enough to match a box. The three clicks cover no tick with No, a
    // tick with No, and no tick with Yes; only the last goes on to the completion message.
    ui.answerMsgBox("削除しても良いですか？", forms::vbNo);
    d.cmdGetAll.click();
    d.ssHyotaku.SetText(1, 8, "1");
    ui.answerMsgBox("削除しても良いですか？", forms::vbNo);
    d.cmdGetAll.click();
    d.ssHyotaku.SetText(1, 8, "0");
    ui.answerMsgBox("削除しても良いですか？", forms::vbYes);
    ui.answerMsgBox("完了しました！", forms::vbOK);
    d.cmdGetAll.click();
    EXPECT_EQ(names(), (std::set<std::string>{"SO_T01.MDB"}));
    EXPECT_TRUE(ui.pending().empty());
}

// A kind whose second file cannot go to the trash comes back whole; the failure names the file.
TEST_F(BatchDeleteTest, AKindThatCannotGoWholeComesBackAndIsReported) {
    for (const char* n : {"SO_T01.MDB", "SO_T01_DENTAKU.MDB", "SO_T02.MDB"}) writeFile(folder / n, n);
    auto& d = ui.load<SO_DEL>();
    auto real = d.trashFile;
    d.trashFile = [&](const std::string& path, std::string* why, std::string* as) {
        if (path.find("DENTAKU") != std::string::npos) {
            *why = "使用中です";
            return false;
        }
        return real(path, why, as);
    };
    // Row 8 fails and row 9 follows it, so SO_T02.MDB in the trash shows that one failed kind does
    // not stop the next.
    for (int r : {8, 9}) d.ssHyotaku.SetText(1, r, "1");
    ui.answerMsgBox("削除しても良いですか？", forms::vbYes);
    ui.answerMsgBox("SO_T01_DENTAKU.MDB", forms::vbOK);
    ui.answerMsgBox("完了しました！", forms::vbOK);
    d.cmdGetAll.click();
    EXPECT_EQ(names(), (std::set<std::string>{"SO_T01.MDB", "SO_T01_DENTAKU.MDB"}));
    // Each file was written with its own name as content, so this shows that the restored file is
    // intact.
    EXPECT_EQ(readFile(folder / "SO_T01.MDB"), "SO_T01.MDB");
    EXPECT_EQ(trashed(), (std::set<std::string>{"SO_T02.MDB"}));
    ASSERT_EQ(d.failures().size(), 1u);
    EXPECT_NE(d.failures()[0].reason.find("使用中"), std::string::npos);
    // Index 0 is the question, 1 the failure report and 2 the completion message.
    const auto& box = ui.messages()[1];
    EXPECT_NE(box.prompt.find("使用中"), std::string::npos);
    // The trash keeps a .trashinfo record beside each file; a restored file must not leave its
    // record behind.
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "Trash" / "info" / "SO_T01.MDB.trashinfo"));
}
