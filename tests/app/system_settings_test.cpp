/*
 * Drives the settings screen on a headless UI against databases in a temporary folder, then checks
 * the controls, the settings in memory, the database rows and the text backup. The tests share one
 * fixture, which points the global folders at its own directory and selects file 2. Answers to
 * message boxes and dialogs are queued before the action that raises them, so the order of those
 * lines matters. The same value is often checked in more than one place, because screen, memory
 * and database can differ at a given moment. Failure cases cover a full disk, a link in the work
 * folder and a refusal at each step of a write.
 */
#include "app/SO_SET_01.h"
#include "app/backup/SO_SET_01_EXP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "store/file_settings_store.h"
#include "support/disk_full.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class SystemSettingsTest : public ::testing::Test {
protected:
    // The context and file settings are shared by the whole process, so both are reset before any
    // of them is assigned; a reset placed after the assignments would undo the setup.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        // The folder name is the file number padded to four digits, here 2 as 0002. No
        // SO_SET01.MDB is put in it or in MST, so a test starts with neither file settings nor
        // saved defaults.
        fs::create_directories(dir.path() / "SOUZO" / "0002");
        fs::create_directories(dir.path() / "MST");
        core::openFile().CurrentFileNumber = 2;
        // The prefecture code decides the mark a new file gets: with 13 the tests expect
        // Option1[15] to be on and Option1[14] off.
        core::openFile().PrefectureCodeSetting = "13";
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }
    // Fixed to file 2: it does not follow CurrentFileNumber when a test switches to another file.
    std::string settingsDb() const { return (dir.path() / "SOUZO" / "0002" / "SO_SET01.MDB").string(); }

    // Adds a screen without dropping the earlier ones. The vector holds pointers, so a reference
    // returned here stays valid when a later call makes the vector grow, and a test can use two
    // screens side by side.
    SO_SET_01& open() {
        screens.push_back(std::make_unique<SO_SET_01>());
        auto& s = *screens.back();
        s.Disp();
        s.activate();
        return s;
    }
    // Queries the database file directly, past the screen and the settings in memory. A missing
    // row gives -1, which cannot be mistaken for a stored 0 or 1. Without a path it reads file 2's
    // settings.
    double stored(int n, const std::string& path = {}) {
        auto db = dao::Database::open(path.empty() ? settingsDb() : path);
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = ?", {dao::Variant(n)});
        return rs.Eof() ? -1 : rs["値"].toDouble();
    }

    // Members are destroyed in reverse order, so the screens go first, then the UI, then the
    // directory. Keep this order, or screens would be destroyed after the UI and files they worked
    // with.
    TempDir dir;
    forms::HeadlessUi ui;
    std::vector<std::unique_ptr<SO_SET_01>> screens;
};

}  // namespace

TEST_F(SystemSettingsTest, NewFileShowsTheLandPricePresetWithThePrefectureMark) {
    auto& s = open();
    EXPECT_TRUE(fs::exists(settingsDb()));
    for (int n : {2, 5, 8, 11, 12, 15, 18, 21, 24, 29, 31, 38, 41, 80, 84}) EXPECT_TRUE(s.Option1[n].value()) << n;
    // 14, 39 and 81 are the counterparts of 15, 38 and 80 in the list above; 69 and 66 come on
    // when the land-price preset is run with price bands.
    for (int n : {14, 39, 69, 66, 81}) EXPECT_FALSE(s.Option1[n].value()) << n;
    // 12632256 is 0xC0C0C0, a grey with 192 in each channel. It marks the chosen option, while an
    // option not chosen keeps the default colour.
    EXPECT_EQ(s.Option1[15].backColor(), 12632256);
    EXPECT_EQ(s.Option1[14].backColor(), forms::kDefaultColor);
    EXPECT_EQ(s.CboMotoKakaku.text(), "標準価格");
    EXPECT_EQ(s.CboHijun.ListCount(), 1);
}

// A folder (holding a file) standing at the settings database's name, left there by another member
// of the office: the screen says so once, in words naming it, never as an engine error number, and
// does not show; the folder with what it holds stays.
TEST_F(SystemSettingsTest, AFolderAtTheSettingsDatabasesNameIsSaidInWordsAndStays) {
    // Writing a file below the database's path is what turns that path into a folder.
    writeFile(fs::path(settingsDb()) / "memo.txt", "kept");
    KELMAR::InstallCausesInWords();
    // Three answers are queued although one message is expected, so that a repeated message is
    // answered too and then shows up in the count below.
    ui.answerMsgBox("", forms::vbOK);
    ui.answerMsgBox("", forms::vbOK);
    ui.answerMsgBox("", forms::vbOK);
    // Built by hand because open() activates the screen unconditionally, and here activation must
    // depend on whether Disp() showed it.
    screens.push_back(std::make_unique<SO_SET_01>());
    auto& s = *screens.back();
    s.Disp();
    if (s.isVisible()) s.activate();  // as the window system would
    // The describer is global, so it is cleared here, ahead of the checks: a failing ASSERT leaves
    // the test at once and would carry the describer into later tests.
    forms::setCauseDescriber({});
    EXPECT_FALSE(s.isVisible()) << "a screen of settings it could not read is not shown";
    ASSERT_EQ(ui.messages().size(), 1u) << ui.messages().back().prompt;
    for (const auto& m : ui.messages()) {
        EXPECT_EQ(m.prompt.find("ｴﾗｰ番号"), std::string::npos) << m.prompt;
        EXPECT_EQ(m.prompt.find("3024"), std::string::npos) << m.prompt;
    }
    EXPECT_NE(ui.messages()[0].prompt.find("「" + settingsDb() + "」の場所に、ファイルではなくフォルダがあります。"), std::string::npos)
        << ui.messages()[0].prompt;
    EXPECT_EQ(readFile(fs::path(settingsDb()) / "memo.txt"), "kept");
}

// The choices 39 and 81 last until the next load: closing stores them and reloads, the reload fixes
// the file to 38 and 80, and the screen shows 38 and 80 when it is opened again.
TEST_F(SystemSettingsTest, PrintChoicesLastUntilTheNextLoad) {
    {
        auto& s = open();
        s.Option1[39].click();
        s.Option1[81].click();
        EXPECT_EQ(s.Option1[39].backColor(), 12632256);
        EXPECT_EQ(s.Option1[38].backColor(), forms::kDefaultColor);
        s.ImText1[0].setText("許諾第123号");
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_FALSE(s.isLoaded());
    }
    // These checks must come before the explicit load below. At this point memory has 39 = 1 and
    // 38 = 0 while the rows on disk have the reverse; the load makes the two agree.
    EXPECT_EQ(core::fileSettings().Set01Options[39], 1);
    EXPECT_EQ(core::fileSettings().Set01Options[38], 0);
    EXPECT_EQ(core::fileSettings().Set01Options[81], 1);
    EXPECT_EQ(stored(38), 1);
    EXPECT_EQ(stored(39), 0);
    EXPECT_EQ(stored(80), 1);
    EXPECT_EQ(stored(81), 0);
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});  // the file opened again
    EXPECT_EQ(core::fileSettings().Set01Options[39], 0);
    EXPECT_EQ(core::fileSettings().Set01Options[38], 1);
    auto& again = open();
    EXPECT_TRUE(again.Option1[38].value());
    EXPECT_TRUE(again.Option1[80].value());
    EXPECT_FALSE(again.Option1[39].value());
    EXPECT_FALSE(again.Option1[81].value());
    // The free text survives the load that puts the two print choices back.
    EXPECT_EQ(again.ImText1[0].text(), "許諾第123号");
}

TEST_F(SystemSettingsTest, LandPricePresetWithAndWithoutPriceBands) {
    auto& s = open();
    // Moves the group off the preset's choice first, so that finding 21 on afterwards proves the
    // preset set it.
    s.Option1[22].click();
    ui.answerMsgBox("一括で地価公示仕様に設定を行っても良いですか？", forms::vbYes);
    ui.answerMsgBox("に合わせますか？", forms::vbNo);
    s.SSActiveToolBars1.run("ID_一括地価公示仕様");
    EXPECT_TRUE(s.Option1[21].value());
    EXPECT_TRUE(s.Option1[24].value());
    // Values 200 to 217 hold the price-band columns 1 to 18, so column 5 is value 204. They are
    // read from the database while the screen is still open: the preset writes them without
    // waiting for the screen to close.
    for (int k = 0; k < 18; ++k) EXPECT_EQ(stored(200 + k), 1) << k;

    ui.answerMsgBox("一括で地価公示仕様に設定を行っても良いですか？", forms::vbYes);
    ui.answerMsgBox("に合わせますか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_一括地価公示仕様");
    EXPECT_TRUE(s.Option1[69].value());
    EXPECT_TRUE(s.Option1[66].value());
    EXPECT_EQ(stored(200), 0) << "column 1 cleared";
    EXPECT_EQ(stored(204), 1) << "column 5 ticked";

    // Only the first question is queued, since answering no ends the command before it asks about
    // price bands.
    ui.answerMsgBox("一括で地価公示仕様に設定を行っても良いですか？", forms::vbNo);
    s.Option1[22].click();
    s.SSActiveToolBars1.run("ID_一括地価公示仕様");
    EXPECT_TRUE(s.Option1[22].value()) << "no leaves the screen as it was";
}

TEST_F(SystemSettingsTest, ExcelPresets) {
    auto& s = open();
    ui.answerMsgBox("一括でExcel仕様に設定を行っても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_一括Excel仕様");
    for (int n : {27, 69, 66, 37, 47, 63, 65, 67, 71}) EXPECT_TRUE(s.Option1[n].value()) << n;
    ui.answerMsgBox("一括でExcel仕様(東京国税局)に設定を行っても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_一括Excel仕様(東京国税局)");
    // The second preset runs on the screen as the first one left it; 64 and 68 are not among the
    // choices checked for the first.
    for (int n : {64, 68}) EXPECT_TRUE(s.Option1[n].value()) << n;
}

TEST_F(SystemSettingsTest, TextBackupRoundTrip) {
    auto& s = open();
    s.Option1[1].click();
    s.Option1[88].click();
    // The quotes in the text test the escaping: each one is doubled in the file and the field is
    // quoted, so 番号"1" is written as "番号""1""".
    s.ImText1[0].setText("番号\"1\"");
    s.CboMotoKakaku.choose("１㎡価格");
    const std::string out = dir.str() + "/出力";
    fs::create_directories(out);
    s.DATA_PUT_TXT(out);
    const std::string bytes = text::fromCp932(readFile(fs::path(out) / "SO_SET01.TXT"));
    // rfind with position 0 can match only at the very start, so this checks that the file begins
    // with the tag line. The bytes are converted from CP932 first, to compare them with the
    // literals here.
    EXPECT_EQ(bytes.rfind("\"SO2025\",1\r\n", 0), 0u);
    EXPECT_NE(bytes.find("\"番号\"\"1\"\"\",\"\",\"１㎡価格\",0,1,\r\n"), std::string::npos) << bytes;

    auto& t = open();
    // The first screen is still open and has stored nothing, so this one starts from the file's
    // own 2. The changes seen below can therefore have come only from the text file.
    EXPECT_TRUE(t.Option1[2].value());
    t.DATA_GET_TXT(out);
    EXPECT_TRUE(t.Option1[1].value());
    EXPECT_FALSE(t.Option1[2].value());
    EXPECT_TRUE(t.Option1[88].value());
    EXPECT_EQ(t.ImText1[0].text(), "番号\"1\"");
    EXPECT_EQ(t.CboMotoKakaku.text(), "１㎡価格");
}

TEST_F(SystemSettingsTest, OlderTagRestoresOnlyWhatItHolds) {
    auto& s = open();
    std::string rec = "\"SO2023\",1\r\n";
    // Writes 87 values, numbered 0 to 86 like the Option1 indexes, with 0 and 24 on and the rest
    // off. The record ends there, so it holds nothing for 87 and 88.
    for (int n = 0; n <= 86; ++n) rec += (n == 0 || n == 24 ? "1," : "0,");
    rec += "\"古い番号\",\"\",\"１㎡価格\",1,0,\r\n";
    const std::string in = dir.str() + "/旧";
    writeFile(fs::path(in) / "SO_SET01.TXT", text::toCp932(rec));
    s.DATA_GET_TXT(in);
    EXPECT_TRUE(s.Option1[0].value());
    EXPECT_EQ(s.ImText1[0].text(), "古い番号");
    EXPECT_EQ(s.CboMotoKakaku.text(), "標準価格") << "the base price needs SO2024";
    EXPECT_TRUE(s.Option1[24].value());
    EXPECT_FALSE(s.Option1[87].value()) << "values 87 and 88 need SO2025";

    s.DATA_GET_TXT(dir.str() + "/無い");  // a missing file changes nothing
    EXPECT_TRUE(s.Option1[0].value());
    // Unlike the import, the export reports a missing folder, and it must not create it.
    ui.answerMsgBox("]が存在しません！", forms::vbOK);
    s.DATA_PUT_TXT(dir.str() + "/無い");
    EXPECT_FALSE(fs::exists(dir.path() / "無い"));
}

TEST_F(SystemSettingsTest, InitialSettings) {
    auto& s = open();
    ui.answerMsgBox("初期値として保存した設定を読み込みます。", forms::vbYes);
    // Nothing has been saved to MST yet, so the load finds no defaults and the screen keeps 2.
    ui.answerMsgBox("初期値設定が見つかりませんでした。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_LOAD_DEFAULT");
    EXPECT_TRUE(s.Option1[2].value());

    s.Option1[0].click();
    ui.answerMsgBox("現在の設定を初期値として設定行います。", forms::vbYes);
    s.SSActiveToolBars1.run("ID_SET_DEFAULT");
    const std::string master = dir.str() + "/MST/SO_SET01.MDB";
    EXPECT_EQ(stored(0, master), 1);
    EXPECT_EQ(stored(2, master), 0);

    // Leaves the saved choice 0 first, so that its return shows the defaults were really loaded.
    s.Option1[1].click();
    ui.answerMsgBox("初期値として保存した設定を読み込みます。", forms::vbYes);
    ui.answerMsgBox("初期値設定を読み込みました。", forms::vbOK);  // it says what it did
    s.SSActiveToolBars1.run("ID_LOAD_DEFAULT");
    EXPECT_TRUE(s.Option1[0].value());
    // An empty queue proves that each expected message appeared; an answer left over would mean
    // one was not shown.
    EXPECT_TRUE(ui.pending().empty());
}

// The default settings the program ships leave the 基準地番号 mark to the prefecture: a new file
// made from them shows the mark of its installation (東京 → （都）); loading them into a file
// keeps the mark the file has.
TEST_F(SystemSettingsTest, ShippedDefaultsLeaveTheMarkToThePrefecture) {
    const std::string master = dir.str() + "/MST/SO_SET01.MDB";
    SOU_SOUZO::CreateSettingsTemplate(master);
    // The copy must be in place before the load, which completes it: the load turns on 15 for this
    // prefecture, both in memory and in the file.
    fs::copy_file(master, settingsDb());
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    EXPECT_EQ(core::fileSettings().Set01Options[15], 1);
    EXPECT_EQ(stored(15), 1);
    EXPECT_EQ(stored(14), 0);
    auto& s = open();
    EXPECT_TRUE(s.Option1[15].value());
    EXPECT_TRUE(s.Option1[24].value());  // the land-price set
    // 16 differs from the mark the prefecture gives, so if loading the defaults touched the mark,
    // 16 would be lost.
    s.Option1[16].click();
    ui.answerMsgBox("初期値として保存した設定を読み込みます。", forms::vbYes);
    ui.answerMsgBox("初期値設定を読み込みました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_LOAD_DEFAULT");
    EXPECT_TRUE(s.Option1[16].value());
}

// The groups the workbook presets set otherwise than the land-price preset are marked green, as
// the note at the foot says; the others keep the screen's colour.
TEST_F(SystemSettingsTest, WorkbookGroupsAreMarkedGreen) {
    auto& s = open();
    std::map<std::string, forms::Color> colours;
    for (auto& frame : s.Frame1) colours[frame.caption()] = frame.backColor();
    // at() throws for a caption that no frame has, so renaming a group's caption fails the test
    // rather than skipping the group.
    for (const char* green : {"直接法計算方法", "鑑定評価額の総額", "（Ａ）鑑定評価の場合　借地権割合", "比準の取引価格の印刷"})
        EXPECT_NE(colours.at(green), forms::kDefaultColor) << green;
    for (const char* plain : {"時点修正内訳", "基準地番号", "評価額計算式のフォント"})
        EXPECT_EQ(colours.at(plain), forms::kDefaultColor) << plain;
    EXPECT_EQ(s.Label1[4].backColor(), colours.at("直接法計算方法"));
}

TEST_F(SystemSettingsTest, TextBackupNeverGoesThroughALinkNorLosesTheOldText) {
    auto& s = open();
    const std::string out = dir.str() + "/出力";
    fs::create_directories(out);
    fs::create_directories(dir.path() / "TMP");
    // A link planted in the shared work folder under the work file's name.
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "TMP" / "SO_SET01.TXT");
    // The link was made before its target existed, which symbolic links allow. This content is
    // what a write through the link would destroy.
    writeFile(dir.path() / "victim.txt", "someone else's file");
    writeFile(fs::path(out) / "SO_SET01.TXT", "previous backup");
    {
        // The fault ends with this inner block, so the second export runs with the disk usable
        // again but the link still in place.
        testing_support::DiskFull full(100);
        try {
            s.DATA_PUT_TXT(out);
        } catch (const std::exception&) {
        }
    }
    EXPECT_EQ(readFile(fs::path(out) / "SO_SET01.TXT"), "previous backup");
    s.DATA_PUT_TXT(out);
    EXPECT_EQ(readFile(dir.path() / "victim.txt"), "someone else's file");
    EXPECT_EQ(text::fromCp932(readFile(fs::path(out) / "SO_SET01.TXT")).rfind("\"SO2025\",1\r\n", 0), 0u);
}

TEST_F(SystemSettingsTest, SettingsTravelThroughTheExportAndImportDialogs) {
    auto& s = open();
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_ファイル複写"));
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_ファイル復元"));
    s.Option1[1].click();
    s.ImText1[0].setText("持ち出し");
    const std::string out = dir.str() + "/usb";
    fs::create_directories(out);
    // The dialog's handler and the answers are set up before run(), because the dialog is worked
    // through inside that call. The panel must be hidden again after the copy click whatever the
    // outcome: refused, copied, skipped or cancelled.
    auto exportTo = [&](const std::string& folder, std::function<void()> answers) {
        ui.onModal("SO_SET_01_EXP", [&](forms::Form& f) {
            auto& d = static_cast<SO_SET_01_EXP&>(f);
            d.ImText1[0].setText(folder);
            d.CSCmdBtn1[0].click();
            EXPECT_FALSE(d.SSPanel1[0].visible());
            d.CSCmdBtn1[1].click();
        });
        answers();
        s.SSActiveToolBars1.run("ID_ファイル複写");
    };
    // A folder that does not exist is refused.
    exportTo(dir.str() + "/無い", [&] { ui.answerMsgBox("複写先が存在しないか無効です！", forms::vbOK); });
    EXPECT_FALSE(fs::exists(dir.path() / "無い"));
    exportTo(out, [&] {
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("複写しました！", forms::vbOK);
    });
    const std::string file = out + "/SO_SET01.TXT";
    ASSERT_TRUE(fs::exists(file));
    const std::string first = readFile(file);
    // The file is there: 無視 keeps it and says nothing was copied; ｷｬﾝｾﾙ stops; 上書き replaces.
    s.ImText1[0].setText("変えた");
    // The text was changed just above, so a file replaced by mistake would no longer equal first.
    exportTo(out, [&] {
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
        ui.answerMsgBox("複写しませんでした。既にあるファイルはそのままです。", forms::vbOK);
    });
    EXPECT_EQ(readFile(file), first);
    exportTo(out, [&] {
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[3].click(); });
        ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    });
    EXPECT_EQ(readFile(file), first);
    s.ImText1[0].setText("持ち出し");

    // Imported into another file's settings screen: the values come back on the screen.
    fs::create_directories(dir.path() / "SOUZO" / "0003");
    // From here on, a new screen belongs to file 3, which has no settings yet; hence the blank
    // text checked below.
    core::openFile().CurrentFileNumber = 3;
    auto& t = open();
    EXPECT_EQ(t.ImText1[0].text(), "");
    ui.onModal("SO_SET_01_IMP", [&](forms::Form& f) {
        auto& d = static_cast<SO_SET_01_IMP&>(f);
        // Two attempts in one dialog: this folder was not created, so the first try is refused,
        // and the second uses the folder exported to. The answers below are queued in that order.
        d.ImText1[0].setText(dir.str() + "/空");
        d.CSCmdBtn1[0].click();
        d.ImText1[0].setText(out);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("復元するファイルが存在しません！", forms::vbOK);
    ui.answerMsgBox("復元します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("復元しました！", forms::vbOK);
    t.SSActiveToolBars1.run("ID_ファイル復元");
    EXPECT_TRUE(t.Option1[1].value());
    EXPECT_EQ(t.ImText1[0].text(), "持ち出し");
    EXPECT_TRUE(ui.pending().empty());
}

// The settings' text written over an earlier one takes its place whole and read back, or leaves it
// byte for byte and says so, whichever step of the write fails.
TEST_F(SystemSettingsTest, ATextBackupOverAnEarlierOneStandsWholeOrLeavesItAsItWas) {
    auto& s = open();
    s.Option1[1].click();
    const std::string out = dir.str() + "/出力";
    const fs::path text = fs::path(out) / "SO_SET01.TXT";
    std::string after;
    bool said = true;
    auto put = [&] {
        try {
            s.DATA_PUT_TXT(out);
        } catch (const forms::NumberedError& e) {
            // Once an error with a number other than 75 is caught, this stays false for the
            // remaining steps. Exceptions of other types are not caught here.
            said = said && e.number() == 75;
        }
    };
    fs::create_directories(out);
    // A first export without faults supplies the reference text; state() needs it to recognise a
    // complete new file.
    put();
    after = readFile(text);
    // Sums up the folder as one string: old, new or mixed for the content, then the file names.
    // The set sorts them, since directory iteration has no fixed order. A work file left behind
    // adds a name, so the result matches neither accepted string.
    auto state = [&] {
        std::set<std::string> entries;
        for (const auto& e : fs::directory_iterator(out)) entries.insert(e.path().filename().string());
        std::string names;
        for (const auto& n : entries) names += " " + n;
        const std::string now = readFile(text);
        return (now == "\"SO2025\",1\r\nthe earlier backup\r\n" ? std::string("old") : now == after ? std::string("new") : "mixed") + names;
    };
    const auto refused = testing_support::RefuseEachStep(
        [&] { testing_support::writeFile(text, "\"SO2025\",1\r\nthe earlier backup\r\n"); }, put, state, "old SO_SET01.TXT",
        "new SO_SET01.TXT", [&](const std::string& p) { return p.rfind(out + "/", 0) == 0; });
    // Guards against an empty pass: if the write did not go through the steps that can be refused,
    // there would be no failures to report either.
    EXPECT_GT(refused.steps, 3) << "the text goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(said);
}
