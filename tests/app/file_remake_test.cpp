// The database re-creation dialog frmDlgFileRemake: the kinds and their folders, the count, the
// messages of a refused or empty run, a damaged file named, and a disk that fills during a run
// leaving the folder as it was.
#include "app/frmDlgFileRemake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/SO_FILE.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class FileRemakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        f.CaseMasterFolder = dir.str() + "/MST_KAN";
        f.SentenceMasterFolder = dir.str() + "/BUN";
        f.UnifiedCodeFolder = dir.str() + "/CODE";
        for (const char* d : {"SOUZO/0003", "MST", "MST_KAN", "BUN", "CODE"}) fs::create_directories(dir.path() / d);
        SOU_SOUZO::WriteFileListRow(3, {"テスト", "令和", 5});
        SOU_SOUZO::WriteFileListRow(4, {"", "", 0});
        core::openFile().CurrentFileNumber = 3;
        folder = dir.path() / "SOUZO" / "0003";
        for (const char* name : {"SO_02.MDB", "so_page.mdb"}) {
            dao::Database db = dao::Database::create((folder / name).string());
            db.execute("CREATE TABLE 主テーブル (標準地番号 VARCHAR(30) COLLATE JAPANESE)");
            db.execute("INSERT INTO 主テーブル VALUES ('A-1')");
        }
        writeFile(folder / "readme.txt", "text");
    }
    void TearDown() override { core::resetContext(); }

    std::map<std::string, std::string> bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            out[e.path().filename().string()] = e.is_directory() ? "<dir>" : readFile(e.path());
        return out;
    }
    // Opens the dialog, ticks exactly `kinds`, presses 開始 and answers the boxes in order.
    int run(frmDlgFileRemake& d, std::vector<int> kinds, std::vector<std::pair<std::string, int>> boxes) {
        ui.onModal("frmDlgFileRemake", [kinds](forms::Form& f) {
            auto& dlg = static_cast<frmDlgFileRemake&>(f);
            for (int k = 0; k < 7; ++k) dlg.Check1[k].setValue(0);
            for (int k : kinds) dlg.Check1[k].setValue(1);
            dlg.Cmd[0].click();
        });
        for (const auto& [text, answer] : boxes) ui.answerMsgBox(text, answer);
        return d.Disp();
    }

    TempDir dir;
    fs::path folder;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(FileRemakeTest, TheFileListOffersTheFilesWithATitleOrAYear) {
    auto& d = ui.load<frmDlgFileRemake>();
    d.InitDialog();
    ASSERT_EQ(d.Combo1[1].ListCount(), 2);
    EXPECT_EQ(d.Combo1[1].List(0), "（ファイルを選択してください）");
    EXPECT_EQ(d.Combo1[1].List(1), "0003 テスト［令和5年］");
    EXPECT_EQ(d.Combo1[1].ListIndex(), 1) << "the open file is chosen";
    EXPECT_TRUE(d.Check1[0].checked());
    d.Combo1[1].choose(0);
    EXPECT_FALSE(d.Check1[0].checked());
    EXPECT_EQ(d.KindFolder(0), dir.str() + "/SOUZO/0000");
    EXPECT_EQ(d.KindFolder(3), "");
    EXPECT_EQ(d.KindFolder(1), dir.str() + "/MST_KAN");
}

TEST_F(FileRemakeTest, TheDataFolderIsRebuiltAndProtected) {
    auto& d = ui.load<frmDlgFileRemake>();
    const int result = run(d, {0}, {{"再作成します。", forms::vbOK}, {"2個のファイルを再作成しました！", forms::vbOK}});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(d.imTxt[1].text(), folder.string());
    for (const char* name : {"SO_02.MDB", "so_page.mdb"}) {
        EXPECT_FALSE(dao::isPlainDatabaseFile((folder / name).string())) << name;
        dao::Database db = dao::Database::open((folder / name).string());
        EXPECT_EQ(db.openRecordset("SELECT 標準地番号 FROM 主テーブル")["標準地番号"].toText(), "A-1");
    }
    EXPECT_EQ(readFile(folder / "readme.txt"), "text");
}

TEST_F(FileRemakeTest, RefusalsAndEmptyRuns) {
    struct Case {
        const char* name;
        std::vector<int> kinds;
        std::vector<std::pair<std::string, int>> boxes;
    };
    const std::vector<Case> cases = {
        {"no kind", {}, {{"対象の種類にチェックをつけてください！", forms::vbOK}}},
        {"declined", {0}, {{"再作成します。", forms::vbCancel}}},
        {"a kind without a folder",
         {3},
         {{"再作成します。", forms::vbOK}, {"フォルダを指定してください。", forms::vbOK},
          {"再作成するファイルはありません！", forms::vbOK}}},
        {"an empty folder", {4}, {{"再作成します。", forms::vbOK}, {"再作成するファイルはありません！", forms::vbOK}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = bytes();
        auto& d = ui.load<frmDlgFileRemake>();
        EXPECT_EQ(run(d, c.kinds, c.boxes), 1);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(bytes(), before);
        d.Unload();
    }
    // The first item of the file list: folder 0000, which does not exist.
    auto& d = ui.load<frmDlgFileRemake>();
    ui.onModal("frmDlgFileRemake", [](forms::Form& f) {
        auto& dlg = static_cast<frmDlgFileRemake&>(f);
        dlg.Combo1[1].choose(0);
        dlg.Check1[0].setValue(1);
        dlg.Cmd[0].click();
    });
    ui.answerMsgBox("再作成します。", forms::vbOK);
    ui.answerMsgBox("/SOUZO/0000が有効ではないか存在しません！", forms::vbOK);
    ui.answerMsgBox("再作成するファイルはありません！", forms::vbOK);
    EXPECT_EQ(d.Disp(), 1);
    // キャンセル and the close box give 2.
    ui.onModal("frmDlgFileRemake", [](forms::Form& f) { static_cast<frmDlgFileRemake&>(f).Cmd[1].click(); });
    EXPECT_EQ(d.Disp(), 2);
    ui.onModal("frmDlgFileRemake", [](forms::Form& f) { f.close(); });
    EXPECT_EQ(d.Disp(), 2);
    EXPECT_TRUE(d.isLoaded());
}

TEST_F(FileRemakeTest, ADamagedFileIsNamed) {
    writeFile(folder / "SO_05.MDB", std::string(5000, 'q'));
    auto& d = ui.load<frmDlgFileRemake>();
    run(d, {0},
        {{"再作成します。", forms::vbOK}, {"SO_05.MDB", forms::vbOK}, {"2個のファイルを再作成しました！", forms::vbOK}});
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(readFile(folder / "SO_05.MDB"), std::string(5000, 'q'));
}

TEST_F(FileRemakeTest, ADiskThatFillsLeavesTheFolderAsItWas) {
    const auto before = bytes();
    auto& d = ui.load<frmDlgFileRemake>();
    {
        testing_support::DiskFull full(1024);
        run(d, {0, 2},
            {{"再作成します。", forms::vbOK}, {"元のまま", forms::vbOK}, {"再作成するファイルはありません！", forms::vbOK}});
    }
    EXPECT_TRUE(ui.pending().empty());
    const auto& boxes = ui.messages();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NE(boxes[1].prompt.find("SO_02.MDB"), std::string::npos) << boxes[1].prompt;
    EXPECT_EQ(bytes(), before);
}

TEST_F(FileRemakeTest, TheFileListCommandOpensIt) {
    KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");  // no instance lock: tests run side by side
    SO_FILE list;
    list.Load();
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_FILEREMAKE"));
    list.vaSpread1.setActiveCell(1, 3);
    ui.onModal("frmDlgFileRemake", [](forms::Form& f) {
        auto& dlg = static_cast<frmDlgFileRemake&>(f);
        EXPECT_EQ(dlg.Combo1[1].List(dlg.Combo1[1].ListIndex()), "0003 テスト［令和5年］");
        dlg.Cmd[1].click();
    });
    list.SSActiveToolBars1.run("ID_FILEREMAKE");
    EXPECT_EQ(core::openFile().CurrentFileNumber, 3);
    EXPECT_TRUE(ui.pending().empty());
}
