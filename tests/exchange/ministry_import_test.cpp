// The ministry master-data import: its text files, the wizard KAN_WizMST1 and its place in the
// prefecture-master maintenance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/ministry_masters.h"
#include "exchange/ui/KAN_WizMST1.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/KAN_MST1.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "support/fault_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using exchange::ui::KAN_WizMST1;

namespace {

// Follows the ministry data from Shift-JIS text to rows in one MDB file per prefecture, first by
// calling the read and write functions directly and then by driving the wizard. The fixture packs
// the sample texts into LZH archives, and a script registered for the modal window plays the user
// once the wizard is displayed. Answers to message boxes are queued before the click that raises
// them. The shared context is reset around each test, so a test that needs a registered prefecture
// writes KenCode itself before the wizard opens.
const std::string kSikuchou =
    "\"40\",\"131\",\"x\",\"y\",\"福岡市\",\"東区\",\"福岡東\",\"東\",\"z\"\r\n"
    "40,132,x,y,福岡市,博多区,福岡博多,博多\r\n"
    "40,202,x,y,大牟田市,,大牟田,大牟田,\r\n"
    "40,0,x,y,無効,,a,b\r\n"
    "40,203,x,y\r\n";
// Code 12 stands here twice under different names and code 0 once, so that four records read
// become two rows stored.
const std::string kHyoukain =
    "\"12\",\"40\",\"3\",\"ｽｽﾞｷ\",\"鈴木一郎\",\"\",\"092-111\",\"092-112\",\"福岡市中央区\",\"自宅一\",\"\",\"\",\"\",\"\"\r\n"
    "\"0\",\"40\",\"1\",\"ﾑｺｳ\",\"無効\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"12\",\"40\",\"4\",\"ｽｽﾞｷ\",\"鈴木次郎\",\"\",\"092-221\",\"\",\"北九州市\",\"自宅二\",\"\",\"\",\"\",\"\"\r\n"
    "\"5\",\"40\",\"1\",\"ﾀﾅｶ\",\"田中\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
// The comma inside the quotes of the second record must stay part of the name and not split the
// field.
const std::string kBunkakai = "\"40\",\"1\",\"x\",\"第一分科会\"\r\n\"40\",\"2\",\"x\",\"第二, 分科会\"\r\n";

class MinistryImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.CaseMasterFolder = dir.file("MST_KAN");
        fs::create_directories(f.CaseMasterFolder);
        masters::seedPrefectureMaster();
    }
    void TearDown() override { core::resetContext(); }

    // An LZH archive holding one text file (Shift-JIS), as the deciphered CD gives it.
    void archive(const std::string& folder, const std::string& name, const std::string& textName,
                 const std::string& utf8, const std::string& extraName = {}) {
        fs::create_directories(folder);
        const std::string src = dir.file("src_" + textName);
        // The stream is a temporary, closed at the end of this statement, so the text is
        // completely on disk before the archiver reads it.
        std::ofstream(src, std::ios::binary) << text::toCp932(utf8);
        std::vector<archives::Entry> entries{{src, textName}};
        // The second entry packs the same text under another name.
        if (!extraName.empty()) entries.push_back({src, extraName});
        archives::createLzh(folder + "/" + name, entries);
    }
    // Lays the three archives of one prefecture in a folder. Only the prefecture code is swapped;
    // the city names stay those of Fukuoka whatever code is asked for.
    void fukuokaData(const std::string& folder, const std::string& prefecture = "40") {
        auto swap = [&](std::string t) {
            auto replaceAll = [&](const std::string& from, const std::string& to) {
                // The search goes on behind the inserted text. With the default prefecture "40" is
                // replaced by itself, and searching again from the same place would never end.
                for (std::size_t p = 0; (p = t.find(from, p)) != std::string::npos; p += to.size()) t.replace(p, from.size(), to);
            };
            replaceAll("\"40\"", "\"" + prefecture + "\"");
            // The leading newline ties the match to the first field of a line, so a bare 40
            // elsewhere in a record is left alone.
            replaceAll("\n40,", "\n" + prefecture + ",");
            // The pattern with the newline cannot match the very first line, so a text opening
            // with a bare 40 is handled here.
            if (t.rfind("40,", 0) == 0) t.replace(0, 2, prefecture);
            return t;
        };
        archive(folder, "SIKUCHOU.LZH", "SIKUCHOU.TXT", swap(kSikuchou));
        archive(folder, "Hyoukain.LZH", "Hyoukain.TXT", swap(kHyoukain));
        archive(folder, "Bunkakai.LZH", "Bunkakai.TXT", swap(kBunkakai));
    }
    // Opens the database anew on each call, so the count is taken from the stored file and not
    // from anything the wizard holds. Without a condition it counts all rows, blank ones included.
    long long count(const std::string& file, const std::string& where = "1 = 1") {
        auto db = dao::Database::open(dir.file("MST_KAN/" + file));
        return db.openRecordset("SELECT COUNT(*) AS n FROM マスタ WHERE " + where)["n"].toLong();
    }
    // The script runs inside Disp, when the modal window opens, so it must be registered before
    // that call. Expected answers can be queued within the script, as long as they come before the
    // click that needs them.
    void withWizard(double code, int master, const std::function<void(KAN_WizMST1&)>& script) {
        KAN_WizMST1 w;
        w.Load();
        ui.onModal("KAN_WizMST1", [&](forms::Form& f) {
            auto& s = static_cast<KAN_WizMST1&>(f);
            script(s);
            // A script may already have closed the wizard; Cancel is clicked only while it is
            // still loaded.
            if (s.isLoaded()) s.CmdCancel.click();
        });
        w.Disp(code, master);
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(MinistryImportTest, TextFilesBecomeTheRowsOfTheMasters) {
    const std::string folder = dir.file("cd");
    fs::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& t) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text::toCp932(t);
        return folder + "/" + name;
    };
    const auto cities = exchange::readMinistryFile(3, write("SIKUCHOU.TXT", kSikuchou), "福岡県");
    // Five records give three municipalities: the one with code 0 and the one with only four
    // fields are passed over. The row with code 900 is then added at the end for the prefecture.
    ASSERT_EQ(cities.size(), 4u);  // three municipalities and the prefecture's own row
    // City and ward are joined in the third column, and the last two names change places: the file
    // has 福岡東 before 東, the row 東 before 福岡東.
    EXPECT_EQ(cities[0], (std::vector<std::string>{"131", "東区", "福岡市東区", "東", "福岡東"}));
    // With an empty ward field the city's name fills both the second and the third column.
    EXPECT_EQ(cities[2], (std::vector<std::string>{"202", "大牟田市", "大牟田市", "大牟田", "大牟田"}));
    EXPECT_EQ(cities[3], (std::vector<std::string>{"900", "福岡県", "", "福岡", "福岡"}));
    EXPECT_EQ(exchange::ministryFilePrefecture(3, folder + "/SIKUCHOU.TXT"), 40);
    // Kinds 6 and 7 read the same file as kind 3 but keep a single column: for 博多区 kind 6 takes
    // the eighth field, 博多, and kind 7 the seventh, 福岡博多.
    EXPECT_EQ(exchange::readMinistryFile(6, folder + "/SIKUCHOU.TXT", "福岡県")[1], std::vector<std::string>{"博多"});
    EXPECT_EQ(exchange::readMinistryFile(7, folder + "/SIKUCHOU.TXT", "福岡県")[1], std::vector<std::string>{"福岡博多"});
    EXPECT_EQ(exchange::shortPrefectureName("13", "東京都"), "東京");
    EXPECT_EQ(exchange::shortPrefectureName("40", "福岡県"), "福岡");

    const auto appraisers = exchange::readMinistryFile(4, write("Hyoukain.TXT", kHyoukain), "福岡県");
    // Reading keeps all four records, code 0 and the repeated 12 included; they are sorted out
    // only on writing.
    ASSERT_EQ(appraisers.size(), 4u);
    // The columns follow the master and not the file: the reading of the name, the prefecture 40
    // and the subcommittee code 3 move behind the address, and the second telephone number comes
    // last.
    EXPECT_EQ(appraisers[0], (std::vector<std::string>{"12", "鈴木一郎", "092-111", "福岡市中央区", "自宅一", "ｽｽﾞｷ", "40",
                                                       "3", "092-112"}));
    EXPECT_EQ(exchange::ministryFilePrefecture(4, folder + "/Hyoukain.TXT"), 40);
    const auto subcommittees = exchange::readMinistryFile(5, write("Bunkakai.TXT", kBunkakai), "福岡県");
    ASSERT_EQ(subcommittees.size(), 2u);
    EXPECT_EQ(subcommittees[1], (std::vector<std::string>{"2", "第二, 分科会"}));

    // A record cut short by the end of the file fails the read.
    EXPECT_THROW(exchange::readMinistryFile(5, write("Bunkakai.TXT", "\"40\",\"1\",\"x\"\r\n"), "福岡県"),
                 exchange::MinistryFileError);

    // Writing: appraisers by code (code 0 passed over, the later of two wins), the others row by row.
    exchange::writeMinistryImport(4, 40, appraisers);
    // Codes 12 and 5 remain.
    EXPECT_EQ(count("mst_004_40.MDB"), 2);
    // Name and subcommittee code are tested together, to show that both come from the later record
    // and were not mixed with the first one's 鈴木一郎 and 3.
    EXPECT_EQ(count("mst_004_40.MDB", "コード = 12 AND 評価員 = '鈴木次郎' AND 分科会コード = 4"), 1);
    exchange::writeMinistryImport(3, 40, cities);
    // This master has a fixed length of 200 rows, although only four were passed in. A plain count
    // therefore says nothing about how much was imported.
    EXPECT_EQ(count("mst_003_40.MDB"), 200);
    exchange::writeMinistryImport(3, 40, {cities[0]});  // a shorter import blanks the rows past it
    // Row 2 held 博多区 from the import before. It is emptied and its code set to 0, but the row
    // itself stays.
    EXPECT_EQ(count("mst_003_40.MDB", "行番号 = 2 AND 内容 = '' AND コード = 0"), 1);
}

TEST_F(MinistryImportTest, OpeningTicksTheKindAndKnowsNoPrefectureWhenNoneIsRegistered) {
    // Opened for one master, the wizard skips the first page and ticks that kind alone. Steps
    // count from 0, so step 1 carries the caption Step 2/3.
    withWizard(0, 3, [&](KAN_WizMST1& s) {
        EXPECT_EQ(s.currentStep(), 1);
        EXPECT_EQ(s.caption(), "国土交通省データ読込ウィザード　 Step 2/3");
        EXPECT_TRUE(s.Check1[0].checked());
        EXPECT_FALSE(s.Check1[1].checked());
        EXPECT_EQ(s.ImNumber1[0].value(), 0);
        EXPECT_EQ(s.ImText1[0].text(), "");
        s.CmdNext.click();
        ui.answerMsgBox("県コードが選択されていません。", forms::vbOK);
        s.CmdOK.click();
        // The refusal leads back to the page where the prefecture is chosen.
        EXPECT_EQ(s.currentStep(), 0);
        EXPECT_FALSE(s.CmdBack.enabled());
    });
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    // The path exists but is a plain text file, which Start must refuse as a source.
    const std::string file = dir.file("a_file.txt");
    std::ofstream(file) << "x";
    // Master 0 means no particular kind: the wizard begins on the first page with the first three
    // kinds ticked.
    withWizard(0, 0, [&](KAN_WizMST1& s) {
        EXPECT_EQ(s.currentStep(), 0);
        EXPECT_EQ(s.ImText1[0].text(), "福岡県");
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.Check1[i].checked()) << i;
        EXPECT_FALSE(s.Check1[3].checked());
        s.ImTxtPath.setText(file);
        s.ShowStep(2);
        ui.answerMsgBox("読み込み元のファイルが指定されていません。", forms::vbOK);
        s.CmdOK.click();
        EXPECT_EQ(s.currentStep(), 1);
    });
    // The path is remembered although the run was refused and the wizard cancelled.
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_WizMST1", "Path"), file);
}

TEST_F(MinistryImportTest, ARunImportsEveryTickedKind) {
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    const std::string cd = dir.file("DATA/DATA40");
    fukuokaData(cd);
    withWizard(0, 0, [&](KAN_WizMST1& s) {
        s.ImTxtPath.setText(cd);
        // Goes straight to the last page, where the run is started.
        s.ShowStep(2);
        ui.answerMsgBox("読込を開始します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        s.CmdOK.click();
        EXPECT_EQ(s.Text1.text(), "終了しました！");
        EXPECT_TRUE(s.CmdOK.visible());
    });
    EXPECT_EQ(count("mst_003_40.MDB", "コード = 132 AND 印刷内容 = '福岡市博多区'"), 1);
    EXPECT_EQ(count("mst_004_40.MDB"), 2);
    EXPECT_EQ(count("mst_005_40.MDB", "行番号 = 1 AND 内容 = '第一分科会'"), 1);
    EXPECT_TRUE(ui.pending().empty());
}

// A full disk under the masters: every kind not stored is said in the last message, never 「完了」.
TEST_F(MinistryImportTest, AFullDiskEndsTheRunWithoutCompletion) {
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    const std::string cd = dir.file("DATA/DATA40");
    fukuokaData(cd);
    withWizard(0, 0, [&](KAN_WizMST1& s) {
        s.ImTxtPath.setText(cd);
        s.ShowStep(2);
        ui.answerMsgBox("読込を開始します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
        {
            // The disk is full only for the length of the click, so the wizard closes and the
            // checks below run with normal writes again.
            testing_support::FullDisk disk(0);
            s.CmdOK.click();
        }
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
    });
    // The master may have been created before the disk gave out, but it must hold no rows. The
    // existence test comes first so that a missing file is not opened.
    EXPECT_FALSE(fs::exists(dir.file("MST_KAN/mst_004_40.MDB")) && count("mst_004_40.MDB") > 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MinistryImportTest, AnotherPrefecturesDataOrAMissingArchiveChangesNothing) {
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    const std::string cd = dir.file("DATA13");
    // Data of prefecture 13 while 40 is registered, and one archive removed below: a single run
    // meets both kinds of refusal.
    fukuokaData(cd, "13");
    fs::remove(cd + "/Bunkakai.LZH");
    withWizard(0, 0, [&](KAN_WizMST1& s) {
        s.ImTxtPath.setText(cd);
        s.CmdNext.click();
        s.CmdNext.click();
        ui.answerMsgBox("読込を開始します。よろしいですか？", forms::vbOK);
        // One last message names each kind not read; no word of completion.
        ui.answerMsgBox("このFD・CDは、福岡県ではありません！\nこのFD・CDは、福岡県ではありません！\n", forms::vbOK);
        s.CmdOK.click();
        // The two archives that are present give the two lines about the wrong prefecture; the
        // third kind is reported as missing in the same box.
        EXPECT_NE(ui.lastMessage().find("に分科会データが存在しません！"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos);
    });
    // The prefecture is compared before the master is created, so a refused kind leaves no file
    // behind.
    EXPECT_FALSE(fs::exists(dir.file("MST_KAN/mst_003_40.MDB")));
    EXPECT_FALSE(fs::exists(dir.file("MST_KAN/mst_004_40.MDB")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MinistryImportTest, ArchivesUnpackAwayFromTheMasters) {
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    const std::string cd = dir.file("cd");
    // An archive that also carries a file named like a master.
    archive(cd, "Bunkakai.LZH", "Bunkakai.TXT", kBunkakai, "mst_002.MDB");
    // Taken before the run. Unpacking the extra entry into the master folder would put the short
    // subcommittee text in place of this database and change its size.
    const auto before = fs::file_size(dir.file("MST_KAN/mst_002.MDB"));
    withWizard(0, 5, [&](KAN_WizMST1& s) {
        s.ImTxtPath.setText(cd);
        s.CmdNext.click();
        ui.answerMsgBox("読込を開始します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        s.CmdOK.click();
    });
    EXPECT_EQ(fs::file_size(dir.file("MST_KAN/mst_002.MDB")), before);
    EXPECT_EQ(count("mst_005_40.MDB", "内容 = '第二, 分科会'"), 1);
}

TEST_F(MinistryImportTest, TheNationwideRunTakesThePrefecturesThatHaveData) {
    const std::string base = dir.file("CDROM");
    fukuokaData(base + "/DATA13", "13");
    // Written Data27, unlike DATA13, so the folders must be found whatever the case of their
    // letters.
    fukuokaData(base + "/Data27", "27");
    withWizard(0, 3, [&](KAN_WizMST1& s) {
        s.ImTxtPath.setText(base);
        s.ShowStep(2);
        // No answer is queued, as the nationwide run is expected to ask nothing, not even about
        // the prefectures without a folder.
        s.CmdAll.click();
        EXPECT_EQ(s.Text1.text(), "終了しました！");
        // The code has run through to the last prefecture, 47, though only 13 and 27 had data.
        EXPECT_EQ(s.ImNumber1[0].value(), 47);
    });
    EXPECT_EQ(count("mst_003_13.MDB", "コード = 131"), 1);
    // The added row 900 takes its name from the prefecture being imported: 大阪 for 27, although the
    // municipalities in the file are those of Fukuoka.
    EXPECT_EQ(count("mst_003_27.MDB", "コード = 900 AND 標準地番号 = '大阪'"), 1);
    EXPECT_FALSE(fs::exists(dir.file("MST_KAN/mst_003_14.MDB")));
    // The remembered path is that of the last prefecture tried, not of the last one that had data.
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_WizMST1", "Path"), base + "/DATA47");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MinistryImportTest, ThePrefectureMasterScreenOpensTheWizardOnItsMaster) {
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    const std::string cd = dir.file("cd40");
    fukuokaData(cd);
    masters::ui::KAN_MST1 screen;
    ui.onModal("KAN_MST1", [&](forms::Form& f) {
        auto& s = static_cast<masters::ui::KAN_MST1&>(f);
        EXPECT_TRUE(s.Command1[0].enabled());
        // Choosing row 4 selects the master the wizard must open on; there it is the second check
        // box that is ticked.
        s.vaSpread1.clickCell(1, 4);
        // Registered inside the outer script and before the button is clicked, because the wizard
        // opens while the master screen is still showing.
        ui.onModal("KAN_WizMST1", [&](forms::Form& w) {
            auto& wiz = static_cast<KAN_WizMST1&>(w);
            EXPECT_EQ(wiz.currentStep(), 1);
            EXPECT_TRUE(wiz.Check1[1].checked());
            EXPECT_FALSE(wiz.Check1[0].checked());
            wiz.ImTxtPath.setText(cd);
            wiz.CmdNext.click();
            ui.answerMsgBox("読込を開始します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            wiz.CmdOK.click();
            wiz.CmdCancel.click();
        });
        s.Command1[0].click();
        // Column 2 of row 2 shows the later of the two records with code 12.
        EXPECT_EQ(s.vaSpread2.GetText(2, 2), "鈴木次郎");  // the rows come back from the file
        // Leaves the master screen so that Disp can return.
        s.SSActiveToolBars1.run("ID_戻る");
    });
    screen.Disp(4, 40);
    EXPECT_EQ(count("mst_004_40.MDB"), 2);
}
