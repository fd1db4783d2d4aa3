// The file exchange SO_WizHijunFDAll: the copy job into "SO_HJN.zip" / "SO_YOU_4.zip" and the
// restore job from them, with their checks, stops and damaged archives.
#include "exchange/comparison_tables/SO_WizHijunFDAll.h"

#include <algorithm>
#include <filesystem>

#include "exchange_fixture.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "platform/shell/replacement.h"

using exchange::comparison::SO_WizHijunFDAll;
namespace fs = std::filesystem;

namespace {

class HijunFilesTest : public ExchangeTablesTest {
protected:
    void SetUp() override {
        ExchangeTablesTest::SetUp();
        // File 1: three tables (one with a blank zone) and two formats.
        put(folder(1), table("住宅地", "標準", "街路条件", "幅員", 1));
        put(folder(1), table("住宅地", "標準", "交通条件", "駅距離", 1, 5, 2.5));
        put(folder(1), table("商業地", "別表", "街路条件", "幅員", 2, 2));
        put(folder(1), table("", "標準", "街路条件", "空き", 0));
        putFormat(folder(1), format("住宅地", "標準", 1));
        putFormat(folder(1), format("商業地", "別表", 2));
    }
    // The wizard on the copy option, the folder box at `to`, run to its end.
    void copyTo(const std::string& to, const std::function<void(SO_WizHijunFDAll&)>& before = {},
                const char* closing = "完了しました。") {
        SO_WizHijunFDAll w;
        w.Prepare(nullptr, -1);
        w.CmdNext.click();
        w.SSOption1[1].click();
        w.ImText1[1].setText(to);
        w.CmdNext.click();
        w.CmdNext.click();
        if (before) before(w);
        if (closing) ui.answerMsgBox(closing, forms::vbOK);
        w.CmdOK.click();
        w.Unload();
    }
    void restoreFrom(const std::string& from, const std::function<void(SO_WizHijunFDAll&)>& before = {},
                     const char* closing = "完了しました。") {
        SO_WizHijunFDAll w;
        w.Prepare(nullptr, -1);
        w.CmdNext.click();
        w.SSOption1[0].click();
        w.ImText1[1].setText(from);
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 3);
        EXPECT_EQ(w.caption(), "比準表・要因項目ファイル授受ウィザード　 Step 3/4");
        if (before) before(w);
        if (closing) ui.answerMsgBox(closing, forms::vbOK);
        w.CmdOK.click();
        if (w.isLoaded()) w.Unload();
    }
    static std::string unzipText(const std::string& archive, const std::string& name, const std::string& into) {
        archives::extract(archive, into, dao::databasePassword());
        return text::fromCp932(testing_support::readFile(fs::path(into) / name));
    }
};

}  // namespace

// File A → folder → file B: every 主, 見出し and 格差 row arrives as it was, 小数２位 included.
TEST_F(HijunFilesTest, ArchiveRoundTripCarriesEveryRow) {
    copyTo(dir.file("out"));
    ASSERT_TRUE(fs::exists(dir.file("out/SO_HJN.zip")));
    ASSERT_TRUE(fs::exists(dir.file("out/SO_YOU_4.zip")));
    // Each archive holds its one text, packed with the database password.
    auto listed = archives::list(dir.file("out/SO_HJN.zip"), dao::databasePassword());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "SO_HJN.TXT");
    EXPECT_TRUE(listed[0].encrypted);
    const std::string hjn = unzipText(dir.file("out/SO_HJN.zip"), "SO_HJN.TXT", dir.file("look"));
    EXPECT_EQ(hjn.substr(0, 11), "\"SO2023\",3\r");  // the blank-zone table is not written
    const std::string you = unzipText(dir.file("out/SO_YOU_4.zip"), "SO_YOU_4.TXT", dir.file("look"));
    EXPECT_EQ(you.substr(0, 11), "\"SO2025\",2\r");

    core::openFile().CurrentFileNumber = 2;
    core::openFile().CurrentFileFolder = folder(2);
    restoreFrom(dir.file("out"));
    const char* kept[] = {"主テーブル", "見出しテーブル", "格差テーブル"};
    auto without = [](std::vector<std::string> v, const std::string& zoneStart) {
        v.erase(std::remove_if(v.begin(), v.end(), [&](const std::string& r) { return r.rfind(zoneStart, 0) == 0; }), v.end());
        return v;
    };
    for (const char* t : kept) {
        SCOPED_TRACE(t);
        EXPECT_EQ(rows(folder(2) + "SO_HJN.MDB", t), without(rows(folder(1) + "SO_HJN.MDB", t), "|"));
    }
    auto b = get(folder(2), "住宅地", "標準", "交通条件", "駅距離");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->digits, 3);
    EXPECT_EQ(b->grades(), 5);
    auto f = T_sisan::ReadYou4Format(folder(2) + T_sisan::kYou4FileName, "商業地", "別表");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rows.at(3).compareMethod, "リニア");
    // Restoring the same archive again gives the same database.
    const auto once = rows(folder(2) + "SO_HJN.MDB", "格差テーブル");
    restoreFrom(dir.file("out"));
    EXPECT_EQ(rows(folder(2) + "SO_HJN.MDB", "格差テーブル"), once);
    // Closing the wizard removed the work folders.
    EXPECT_FALSE(fs::exists(dir.file("program/ZIP")));
    EXPECT_FALSE(fs::exists(dir.file("program/TMP")));
    // The password reached no message.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find(dao::databasePassword()), std::string::npos) << m.prompt;
    EXPECT_TRUE(ui.pending().empty());
}

// The 比準表名 box filters both kinds (書式名 for the formats).
TEST_F(HijunFilesTest, TheNameFilterChoosesWhatIsWritten) {
    copyTo(dir.file("out"), [](SO_WizHijunFDAll& w) {
        w.CmdBack.click();
        w.ImText1[3].setText("別表");
        w.CmdNext.click();
    });
    const std::string hjn = unzipText(dir.file("out/SO_HJN.zip"), "SO_HJN.TXT", dir.file("look"));
    EXPECT_EQ(hjn.substr(0, 11), "\"SO2023\",1\r");
    EXPECT_NE(hjn.find("\"商業地\",\"別表\""), std::string::npos);
    const std::string you = unzipText(dir.file("out/SO_YOU_4.zip"), "SO_YOU_4.TXT", dir.file("look2"));
    EXPECT_EQ(you.substr(0, 11), "\"SO2025\",1\r");
}

// A second copy replaces the first archives, which go to the trash; a stop keeps the old archive.
TEST_F(HijunFilesTest, ReplacedArchivesGoToTheTrashAndAStopKeepsThem) {
    copyTo(dir.file("out"));
    const std::string first = testing_support::readFile(dir.file("out/SO_HJN.zip"));
    put(folder(1), table("工業地", "標準", "街路条件", "幅員", 3));
    copyTo(dir.file("out"));
    EXPECT_NE(testing_support::readFile(dir.file("out/SO_HJN.zip")), first);
    EXPECT_TRUE(fs::exists(dir.file("home/Trash/files/SO_HJN.zip")));
    const std::string second = testing_support::readFile(dir.file("out/SO_HJN.zip"));
    const std::string secondFormats = testing_support::readFile(dir.file("out/SO_YOU_4.zip"));
    put(folder(1), table("工業地", "別表", "街路条件", "幅員", 3));
    copyTo(
        dir.file("out"),
        [&](SO_WizHijunFDAll& w) {
            w.onRowDone = [&](int row) {
                if (row != 2) return;
                w.cmdBreak.click();
                ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
                ui.answerMsgBox("処理を中止しました。", forms::vbOK);
            };
        },
        nullptr);
    EXPECT_EQ(testing_support::readFile(dir.file("out/SO_HJN.zip")), second);
    EXPECT_EQ(testing_support::readFile(dir.file("out/SO_YOU_4.zip")), secondFormats);
    EXPECT_TRUE(ui.pending().empty());
}

// The archives replace the ones of the folder only once they stand there whole and read back: a
// step refused at any point (the folder turning read-only there) leaves each archive old or new,
// whole, the refused one old; a kill at any write leaves, once the next start has been, each one old
// or new and nothing else in the folder.
TEST_F(HijunFilesTest, AnArchiveRefusedOrKilledAtAnyStepLeavesTheOldOneOrTheNew) {
    copyTo(dir.file("out"));
    // What an archive holds (its bytes carry the time it was made).
    auto tablesNow = [&] { return archives::readEntry(dir.file("out/SO_HJN.zip"), "SO_HJN.TXT", dao::databasePassword()); };
    auto formatsNow = [&] { return archives::readEntry(dir.file("out/SO_YOU_4.zip"), "SO_YOU_4.TXT", dao::databasePassword()); };
    const std::string oldTables = tablesNow();
    const std::string oldFormats = formatsNow();
    fs::copy(dir.file("out"), dir.file("old"));
    put(folder(1), table("工業地", "標準", "街路条件", "幅員", 3));
    putFormat(folder(1), format("工業地", "標準", 3));
    auto layOld = [&] {
        fs::remove_all(dir.file("out"));
        fs::copy(dir.file("old"), dir.file("out"));
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.file("out"))) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> both{"SO_HJN.zip", "SO_YOU_4.zip"};
    auto quietCopy = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"エラー番号", forms::vbCancel}});
        copyTo(dir.file("out"), {}, nullptr);
        boxes->uninstall();
        return boxes->prompts;
    };
    layOld();
    const int steps = testing_support::ReplacementSteps([&] { quietCopy(); });
    const std::string newTables = tablesNow();
    const std::string newFormats = formatsNow();
    ASSERT_NE(newTables, oldTables);
    ASSERT_GE(steps, 6) << "each archive written, flushed, read back and moved in";
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layOld();
        std::vector<std::string> prompts;
        {
            testing_support::RefusedStep refused(n);
            prompts = quietCopy();
        }
        const std::string tables = tablesNow();
        const std::string formats = formatsNow();
        EXPECT_TRUE(tables == oldTables || tables == newTables);
        EXPECT_TRUE(formats == oldFormats || formats == newFormats);
        const bool refusedOne = std::any_of(prompts.begin(), prompts.end(), [](const std::string& p) { return p.find("エラー番号") != std::string::npos; });
        if (refusedOne) EXPECT_TRUE(tables == oldTables || formats == oldFormats) << "the refused archive stays as it was";
        shell::recoverReplacements(dir.file("out"));
        EXPECT_EQ(names(), both) << "no work file";
    }
    shell::setOwnFolder(dir.file("program"));
    auto run = [&] { quietCopy(); };
    layOld();
    const long long writes = testing_support::RunChild(run).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild(run, at).killed);
        shell::recoverNotedReplacements();
        EXPECT_EQ(names(), both) << "no work file";
        const std::string tables = tablesNow();
        const std::string formats = formatsNow();
        EXPECT_TRUE(tables == oldTables || tables == newTables);
        EXPECT_TRUE(formats == oldFormats || formats == newFormats);
    }
    shell::setOwnFolder("");
}

TEST_F(HijunFilesTest, AnEmptyFolderBoxIsToldOncePerKind) {
    copyTo(
        "",
        {}, "『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。\n『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。\n処理を終えられませんでした。");
    EXPECT_NE(ui.messages().back().prompt.find("書き込んだものはありません。"), std::string::npos);
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.pending().empty());
}

// Nothing passes the name filter: the wizard says there was nothing to copy, and no archive is made.
TEST_F(HijunFilesTest, ACopyWithNothingToCopySaysSo) {
    copyTo(
        dir.file("out"),
        [](SO_WizHijunFDAll& w) {
            w.CmdBack.click();
            w.ImText1[3].setText("どれにもない名前");
            w.CmdNext.click();
        },
        "複写するデータがありませんでした。ファイルは作成していません。");
    EXPECT_EQ(ui.messages().back().prompt, "複写するデータがありませんでした。ファイルは作成していません。");
    EXPECT_FALSE(fs::exists(dir.file("out/SO_HJN.zip")));
    EXPECT_FALSE(fs::exists(dir.file("out/SO_YOU_4.zip")));
    // One kind copied: the copy is complete.
    copyTo(dir.file("out"), [](SO_WizHijunFDAll& w) {
        w.CmdBack.click();
        w.ImText1[3].setText("別表");
        w.CmdNext.click();
    });
    EXPECT_EQ(ui.messages().back().prompt.rfind("完了しました。\n\n【書き込んだもの】\n・[", 0), 0u) << ui.messages().back().prompt;
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HijunFilesTest, StepsAndChecks) {
    SO_WizHijunFDAll w;
    w.Prepare(nullptr, -1);
    EXPECT_EQ(w.caption(), "比準表・要因項目ファイル授受ウィザード　 Step 1/4");
    EXPECT_EQ(w.lblTitle[0].caption(), "比準表・要因項目一括ファイル授受");
    EXPECT_EQ(w.Check1[0].value(), 1);
    EXPECT_EQ(w.Check1[3].value(), 1);
    w.CmdNext.click();
    EXPECT_EQ(w.lblFolder.caption(), "ファイル名：");
    ui.answerMsgBox("処理が選択されていません。", forms::vbOK);
    w.CmdNext.click();
    w.SSOption1[0].click();
    EXPECT_EQ(w.lblFolder.caption(), "復元元：");
    ui.answerMsgBox("コピー元フォルダが存在しません。", forms::vbOK);
    w.CmdNext.click();
    w.ImText1[1].setText(dir.file("nowhere"));
    ui.answerMsgBox("コピー元フォルダが存在しません。", forms::vbOK);
    w.CmdNext.click();
    EXPECT_EQ(w.currentStep(), 1);
    w.SSOption1[1].click();
    EXPECT_EQ(w.lblFolder.caption(), "複写先：");
    w.CmdNext.click();  // the copy passes whatever the box holds
    EXPECT_EQ(w.currentStep(), 2);
    w.CmdNext.click();
    w.CmdBack.click();
    EXPECT_EQ(w.currentStep(), 2);
    w.Unload();
    // The folder box is remembered in the open file's Kelmar.ini.
    SO_WizHijunFDAll again;
    again.Prepare(nullptr, -1);
    EXPECT_EQ(again.ImText1[1].text(), dir.file("nowhere"));
    EXPECT_EQ(again.option(), -1);
    again.Unload();
    // On the base master itself both options are off.
    core::openFile().CurrentFileFolder = base();
    SO_WizHijunFDAll onBase;
    onBase.Prepare(nullptr, -1);
    EXPECT_FALSE(onBase.SSOption1[0].enabled());
    EXPECT_FALSE(onBase.SSOption1[1].enabled());
    onBase.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// A file without comparison tables or formats: opening the wizard and leaving it stores no
// database; a restore into it creates the two it writes.
TEST_F(HijunFilesTest, OpeningTheWizardStoresNoDatabaseAndARestoreMakesTheOnesItWrites) {
    copyTo(dir.file("out"));
    core::openFile().CurrentFileNumber = 2;
    core::openFile().CurrentFileFolder = folder(2);
    auto databases = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder(2)))
            if (e.path().extension() == ".MDB") out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_TRUE(databases().empty());
    for (int mode : {-1, 0, 3}) {
        SO_WizHijunFDAll w;
        w.Prepare(nullptr, mode);
        w.CmdCancel.click();
        if (w.isLoaded()) w.Unload();
        EXPECT_TRUE(databases().empty()) << mode;
    }
    restoreFrom(dir.file("out"));
    EXPECT_EQ(databases(), (std::vector<std::string>{"SO_HJN.MDB", "SO_YOU_4.MDB"}));
    EXPECT_TRUE(get(folder(2), "住宅地", "標準", "街路条件", "幅員"));
    EXPECT_TRUE(T_sisan::ReadYou4Format(folder(2) + T_sisan::kYou4FileName, "住宅地", "標準"));
    EXPECT_TRUE(ui.pending().empty());
}

// A folder with only "SO_YOU_4.zip": the tables are missing and said so, the formats still come in.
TEST_F(HijunFilesTest, OnlyTheFormatsArchive) {
    copyTo(dir.file("out"));
    fs::remove(dir.file("out/SO_HJN.zip"));
    core::openFile().CurrentFileNumber = 2;
    core::openFile().CurrentFileFolder = folder(2);
    restoreFrom(dir.file("out"), {}, "指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して読込元を指定してください。");
    EXPECT_NE(ui.lastMessage().find("【書き込んだもの】\n・2件の要因項目"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(T_sisan::ReadYou4Format(folder(2) + T_sisan::kYou4FileName, "住宅地", "標準"));
    EXPECT_FALSE(get(folder(2), "住宅地", "標準", "街路条件", "幅員"));
    EXPECT_TRUE(ui.pending().empty());
}

// Archives that are not what they claim: counts beyond their records, a grid beyond the editor's,
// no records at all, a wrong password, an entry that would leave the work folder.
TEST_F(HijunFilesTest, DamagedArchivesRestoreWhatReadsAndNothingElse) {
    const std::string good = "\"住宅地\",\"標準\",\"街路条件\",\"幅員\",1,1,2,3,3,1,1,3,\"10\",\"0\",\"0\"\r\n";
    auto pack = [&](const std::string& text, const std::string& password = dao::databasePassword(),
                    const std::string& entry = "SO_HJN.TXT") {
        fs::remove_all(dir.file("bad"));
        fs::create_directories(dir.file("bad"));
        testing_support::writeFile(dir.file("src/" + entry), text::toCp932(text));
        archives::createZip(dir.file("bad/SO_HJN.zip"), {{dir.file("src/" + entry), entry}}, password);
    };
    core::openFile().CurrentFileNumber = 2;
    core::openFile().CurrentFileFolder = folder(2);
    // Three records promised, one there: the one is restored and the rest is told.
    pack("\"SO2023\",3\r\n" + good);
    auto noCompletion = [&] { EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage(); };
    restoreFrom(dir.file("bad"), [&](SO_WizHijunFDAll& w) { w.Check1[3].setValue(0); }, "2件目のデータ");
    noCompletion();
    EXPECT_NE(ui.lastMessage().find("【書き込んだもの】\n・1件の比準表"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(get(folder(2), "住宅地", "標準", "街路条件", "幅員"));
    // A grid of a million cells is refused before anything is read into memory.
    pack("\"SO2023\",1\r\n\"商業地\",\"標準\",\"街路条件\",\"幅員\",1,1,2,3,3,1000,1000,1000\r\n");
    restoreFrom(dir.file("bad"), [&](SO_WizHijunFDAll& w) { w.Check1[3].setValue(0); }, "1件目のデータ");
    noCompletion();
    EXPECT_FALSE(get(folder(2), "商業地", "標準", "街路条件", "幅員"));
    // Another password: the archive does not open; Cancel restores nothing.
    pack("\"SO2023\",1\r\n" + good, "another");
    restoreFrom(
        dir.file("bad"),
        [&](SO_WizHijunFDAll& w) {
            w.Check1[3].setValue(0);
            ui.answerMsgBox("エラー番号 75が発生しました。 継続しますか？", forms::vbCancel);
        },
        "を開けませんでした。");
    noCompletion();
    // An entry that would land outside the work folder is not written anywhere.
    pack("\"SO2023\",1\r\n" + good, dao::databasePassword(), "../escaped.TXT");
    restoreFrom(dir.file("bad"), [&](SO_WizHijunFDAll& w) { w.Check1[3].setValue(0); }, "がバックアップの中にありません。");
    noCompletion();
    EXPECT_FALSE(fs::exists(dir.file("program/escaped.TXT")));
    // No records: said, and the wizard closes without its closing message.
    pack("\"SO2023\",0\r\n");
    restoreFrom(
        dir.file("bad"),
        [&](SO_WizHijunFDAll& w) {
            w.Check1[3].setValue(0);
            ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
        },
        nullptr);
    EXPECT_TRUE(ui.pending().empty());
}

// A copy whose tables cannot be read (a table of the file is missing) asks "読込エラー" with the error number after a blank; Cancel
// ends the run and delivers nothing.
TEST_F(HijunFilesTest, AFailingCopyAsksWithTheErrorNumberAfterABlank) {
    {
        dao::LettingGo go;  // the test lays the file as it wants it
        dao::Database::open(folder(1) + "SO_HJN.MDB").execute("DROP TABLE 見出しテーブル");
    }
    copyTo(
        dir.file("out"),
        [&](SO_WizHijunFDAll& w) {
            w.Check1[3].setValue(0);
            ui.answerMsgBox(" 継続しますか？", forms::vbCancel);
        },
        "処理は中断しました。");
    EXPECT_TRUE(ui.pending().empty());
    const auto& asked = ui.messages();
    const auto question = std::find_if(asked.begin(), asked.end(), [](const forms::MessageBoxRequest& m) {
        return m.prompt.find(" 継続しますか？") != std::string::npos;
    });
    ASSERT_NE(question, asked.end());
    EXPECT_EQ(question->title, "読込エラー");
    EXPECT_EQ(question->prompt.rfind("エラー番号 ", 0), 0u) << question->prompt;
    EXPECT_NE(question->prompt.find("が発生しました。 継続しますか？"), std::string::npos) << question->prompt;
    EXPECT_FALSE(fs::exists(dir.file("out/SO_HJN.zip")));
}

// A full disk under the copy's files: no archive is delivered and the last message says what
// failed, never 「完了」.
TEST_F(HijunFilesTest, AFullDiskDeliversNoArchiveAndClaimsNoCompletion) {
    {
        testing_support::DiskFull full(16);
        copyTo(dir.file("out"), {}, "ファイルを書き込めません。");
    }
    EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    EXPECT_FALSE(fs::exists(dir.file("out/SO_HJN.zip")));
    EXPECT_FALSE(fs::exists(dir.file("out/SO_YOU_4.zip")));
    EXPECT_TRUE(ui.pending().empty());
}
