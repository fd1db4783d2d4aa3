// The public-format import: cases delivered by the export of one valuation file come back into
// another one through the import wizard (① first import, ② update), every mapped column intact;
// the conversions of the saver; and the listing's refusals.
#include "import_fixture.h"
#include "core/db/work_files.h"
#include "platform/dao/errors.h"
#include "platform/shell/safe_file.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/planted.h"

#include <sys/stat.h>

using namespace import_test;

// The trip is judged by exporting twice. linesA leave file A, the wizard stores them in file 8,
// and linesB leave file 8 again, so a column that the import or the second export drops or alters
// shows up as a difference between two lines of the same case.
TEST_F(ImportTest, FiveExportedCasesComeBackIntoAnotherFileWithEveryMappedColumn) {
    fillFileA();
    const std::string archive = dir.file("in/DL_SOUZOKU_2025_01.ptf");
    const auto linesA = exportFileA(archive);
    ASSERT_EQ(linesA.size(), 5u);

    openFile(8);
    auto& w = wizard(0, archive);
    ASSERT_EQ(w.currentStep(), 2);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
    EXPECT_EQ(w.vaSpread1.GetText(9, 1), "山田太郎");
    EXPECT_EQ(w.vaSpread1.GetText(16, 1), "商業地（一般高度）");
    w.CmdNext.click();  // STEP 4: the built-in assignment with the first case's values beside it
    ASSERT_EQ(w.currentStep(), 3);
    EXPECT_EQ(w.vaSpread2.GetText(1, 1), "最寄駅路線名");
    EXPECT_EQ(w.vaSpread2.GetText(2, 1), "[交通接近情報][最寄駅路線名]");
    EXPECT_EQ(w.vaSpread2.GetText(3, 1), "銀座線");
    EXPECT_EQ(w.vaSpread2.GetText(2, 6), "") << "バス停社名 has no source";
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 4);
    // Answers are queued before the click because CmdOK runs the whole import, questions included,
    // before it returns. The empty pending() afterwards proves that both expected boxes really
    // came up, not just that none was refused.
    ui.answerMsgBox("完了したら読込元ファイル<" + archive + ">は削除します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "0") << "stored rows are unticked";
    EXPECT_FALSE(fs::exists(archive)) << "a whole first import hands its source to the trash";
    EXPECT_FALSE(w.cmdKeyChange.visible());

    // The cases of B delivered again: every column the trip maps comes back as A delivered it.
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    EXPECT_EQ(text(b, "SELECT 種別 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"港区", 1}), "商業地 (高度)")
        << "the card's own wording of the land kind";
    // Case 3 carries a collection name of its own, C-港区, beside its key 港区. The update test below
    // relies on this pair to find the stored case.
    EXPECT_EQ(text(b, "SELECT 事例名 FROM 主テーブル WHERE 管理番号 = ?", {3}), "C-港区");
    core::openFile().CurrentFileNumber = 8;
    auto& form = ui.load<ImportListForm>();
    // The export list is filled by hand instead of by a search: column 1 holds the tick, columns 2
    // and 3 the key (港区, 1 to 5). markedCount below has to agree with the five ticked rows.
    form.list.setMaxCols(3);
    form.list.setMaxRows(5);
    for (int i = 1; i <= 5; ++i) {
        form.list.SetText(1, i, "1");
        form.list.SetText(2, i, "港区");
        form.list.SetText(3, i, std::to_string(i));
    }
    pf::ExportRun r;
    r.list = &form.list;
    r.markedCount = 5;
    r.uni = &uni;
    r.pub = &pub;
    // An empty failure text means the export succeeded. Its archive lands in the valuation file's
    // own folder, where the next line reads it back.
    ASSERT_EQ(pf::WriteGeneralCases(fileFolder(8), "SO_T01.MDB", r).failure, "");
    const auto linesB = archiveLines(fileFolder(8) + "/SOUZOKU_ZOKUSEI_2025.ptf");
    ASSERT_EQ(linesB.size(), 5u);
    // The factor rows and the price after them are recomputed by the import, not carried.
    const std::set<std::string> recomputed = {"[補正後価格]", "[標準化補正率][街路条件計]", "[標準化補正率][交通接近条件計]",
                                              "[標準化補正率][環境条件計]", "[標準化補正率][画地条件計]",
                                              "[標準化補正率][行政条件計]", "[標準化補正率][その他条件計]"};
    // Two parsers set up with the same arguments give both lines the same column numbering, so
    // index c means the same column in a and bb and the loop can compare them pairwise.
    exchange::clsPubFmt2025 a, bb;
    a.InitClass(0, 3);
    bb.InitClass(0, 3);
    int compared = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(a.ParseLine(linesA[i]), 0);
        ASSERT_EQ(bb.ParseLine(linesB[i]), 0);
        for (int c = 1; c <= a.DataCnt(); ++c) {
            // These columns are skipped by long name rather than by index, so the exclusion
            // follows the record layout if columns move.
            if (recomputed.count(a.LongName(c))) continue;
            EXPECT_EQ(a.COLDATA(c).toText(), bb.COLDATA(c).toText()) << "case " << i + 1 << " " << a.LongName(c);
            ++compared;
        }
    }
    // Guards against a comparison that passes because it hardly ran: with DataCnt() at 0 the inner
    // loop would check nothing. More than 5 x 280 = 1400 compared values means over 280 columns a
    // case on average.
    EXPECT_GT(compared, 5 * 280);
    // Values the saver derives, checked on the card.
    EXPECT_EQ(cardText(b, "港区", 1, 7), "3階建の敷地");
    EXPECT_EQ(cardText(b, "港区", 1, 11), "売急ぎ");
    EXPECT_EQ(cardText(b, "港区", 1, 12), "低い");
    // One card number can hold a word and a figure at once: card 12 of case 1 has the text 低い,
    // checked just above, and the number 10 here.
    EXPECT_EQ(card(b, "港区", 1, 12), 10);
    EXPECT_EQ(cardText(b, "港区", 2, 12), "高い");
    EXPECT_EQ(cardText(b, "港区", 1, 8), "令和");
    EXPECT_EQ(card(b, "港区", 1, 4), 11);
    EXPECT_EQ(card(b, "港区", 1, 62), 35.601);
    EXPECT_EQ(cardText(b, "港区", 1, 88), "港区");
    EXPECT_EQ(cardText(b, "港区", 1, 89), "鈴木一郎") << "the browsing appraiser of a first import";
    EXPECT_EQ(cardText(b, "港区", 1, 46), "市街化");
    EXPECT_EQ(cardText(b, "港区", 1, 53), "整形地");
    EXPECT_EQ(cardText(b, "港区", 1, 54), "二方路地");
    EXPECT_EQ(cardText(b, "港区", 1, 24), "ｍ") << "metres as the card's unit list spells them";
    EXPECT_EQ(card(b, "港区", 1, 17), 1500);
}

TEST_F(ImportTest, AnUpdateFindsCasesByCollectionNumberKeepsBrowsingKeysAndAddsTheUnknown) {
    fillFileA();
    const auto linesA = exportFileA(dir.file("in/DL_SOUZOKU_2025.ptf"));
    openFile(8);
    {
        // The first import only prepares the stored cases. The block ends with Unload, so the
        // update below starts from a freshly opened wizard and not from this one's list and step.
        auto& w = wizard(0, dir.file("in/DL_SOUZOKU_2025.ptf"));
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
    }
    // ②: the attribute data of case 3 (collection number C-港区 30) with a new price and another
    // browsing appraiser, and an unknown collection number; packed by an outside sender.
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    ASSERT_EQ(rec.ParseLine(linesA[2]), 0);
    // The line gets a transaction key (Z, 77) that no stored case has. Only the collection number
    // can now lead to case 3, and a saver that went by the transaction key would create a case
    // under Z, which the COUNT for Z further down would reveal.
    rec.setCOLDATA("[取引事例番号][取引事例番号1]", "Z");
    rec.setCOLDATA("[取引事例番号][取引事例番号2]", 77.0);
    rec.setCOLDATA("[取引価格][土地単価]", 61000.0);
    rec.setCOLDATA("[閲覧情報][評価員番号]", 101.0);
    std::string changed, unknown;
    ASSERT_TRUE(rec.ComposeLine(true, changed));
    // The same record is reused, so the second line differs from the first just in its collection
    // number, 99 instead of 30. It therefore carries the new price 61000 as well, and that price
    // identifies the new case later.
    rec.setCOLDATA("[収集用事例番号][収集用事例番号2]", 99.0);
    ASSERT_TRUE(rec.ComposeLine(true, unknown));
    // ComposeLine ends its text with a two-byte line end. It is cut off here because packWith7z is
    // given bare lines, like those exportFileA returns, and they are turned from code page 932
    // into the program's own text first.
    changed.resize(changed.size() - 2);
    unknown.resize(unknown.size() - 2);
    const std::string archive =
        packWith7z({text::fromCp932(changed), text::fromCp932(unknown)}, dir.file("in2/X_SOUZOKU_ZOKUSEI_2025.ptf"));

    auto& w = wizard(12, archive);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
    w.CmdNext.click();
    w.CmdNext.click();
    // No deletion question is queued, unlike in the first import above: an update leaves its
    // source where it is, so there is nothing to ask before it starts.
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty()) << "an update overwrites without asking";
    EXPECT_TRUE(w.cmdKeyChange.visible());
    EXPECT_NE(ui.messages().back().prompt.find("[管理番号置換]ボタンを押してください。"), std::string::npos);
    EXPECT_TRUE(fs::exists(archive)) << "an update keeps its source";

    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    EXPECT_EQ(number(b, "SELECT 土地単価 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"港区", 3}), 61000);
    // The update line named appraiser 101, yet the stored 102 remains. The price of the same line
    // was taken over, so the browsing keys are held back one by one and the line is not skipped as
    // a whole.
    EXPECT_EQ(card(b, "港区", 3, 70), 102) << "the browsing keys stay as stored";
    EXPECT_EQ(cardText(b, "港区", 3, 91), "LOG3");
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ?", {"Z"}), 0);
    EXPECT_EQ(number(b, "SELECT 土地単価 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"C-港区", 99}), 61000)
        << "an unknown collection number becomes the key of a new case";
    // Five cases from the first import plus the one with the unknown collection number; the
    // changed case 3 was overwritten in place and adds nothing.
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル", {}), 6);
}

TEST_F(ImportTest, OverwriteAnswersDecideCaseByCaseAndACancelStopsTheRun) {
    fillFileA();
    exportFileA(dir.file("in/A_SOUZOKU_2025.ptf"));
    const std::string again = dir.file("in/B_SOUZOKU_2025.ptf");
    // The copy has to be made before the first run, because a complete first import removes its
    // source and the second run needs the same five cases again.
    fs::copy_file(dir.file("in/A_SOUZOKU_2025.ptf"), again);
    openFile(8);
    {
        auto& w = wizard(0, dir.file("in/A_SOUZOKU_2025.ptf"));
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("は削除します。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
    }
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, b));
        // Every stored price is set to 1, a value the archive does not hold. Afterwards 50001
        // marks a case that was written again and 1 a case left alone.
        d.execute("UPDATE 主テーブル SET 土地単価 = 1");
        KELMAR::CloseDatabase(d);
    }
    // 上書き, 無視, then ｷｬﾝｾﾙ: cases 1 and 2 handled, 3 to 5 untouched and still ticked.
    std::vector<std::string> prompts;
    // Indexes into msg1's Command1 buttons: 0 overwrites this case, 1 passes over it, 3 cancels
    // the run. Button 2, overwrite all, is kept for the second run below.
    int answers[] = {0, 1, 3};
    int asked = 0;
    auto& w = wizard(0, again);
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("は削除します。", forms::vbOK);
    // Three handlers are queued, one for each question in turn. They run later, inside
    // CmdOK.click(), when the loop variable is gone, so a is captured by value while prompts and
    // asked are shared by reference.
    for (int a : answers)
        ui.onModal("msg1", [&, a](forms::Form& f) {
            prompts.push_back(core::session().OverwritePromptText);
            ++asked;
            static_cast<msg1&>(f).Command1[a].click();
        });
    ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    // The cancel at case 3 ends the run at once. Cases 4 and 5 exist as well and would have raised
    // two more questions.
    EXPECT_EQ(asked, 3);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0], "港区－1の事例は既に存在しています。上書きしても良いですか？");
    EXPECT_EQ(number(b, "SELECT 土地単価 FROM 主テーブル WHERE 管理番号 = ?", {1}), 50001);
    EXPECT_EQ(number(b, "SELECT 土地単価 FROM 主テーブル WHERE 管理番号 = ?", {2}), 1);
    EXPECT_EQ(number(b, "SELECT 土地単価 FROM 主テーブル WHERE 管理番号 = ?", {3}), 1);
    EXPECT_EQ(w.vaSpread1.GetText(1, 1), "0");
    // Row 2 was answered with 無視 and stays ticked like the rows never reached: a tick is removed
    // when its case has been stored, not when its question has been answered. The next run can
    // therefore pick up what is left.
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1") << "row " << r;
    EXPECT_TRUE(fs::exists(again)) << "a stopped first import keeps its source";

    // すべて上書き once: no further question in the run.
    ui.answerMsgBox("は削除します。", forms::vbOK);
    ui.onModal("msg1", [&](forms::Form& f) {
        ++asked;
        static_cast<msg1&>(f).Command1[2].click();
    });
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    // Rows 2 to 5 are still ticked and all four exist, but the first answer covers the other
    // three: 3 questions from the stopped run plus 1 makes 4.
    EXPECT_EQ(asked, 4);
    // Case 1 was rewritten in the stopped run and cases 2 to 5 in this one, so no price of 1 may
    // be left.
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル WHERE 土地単価 = 1", {}), 0);
    EXPECT_FALSE(fs::exists(again));
}

TEST_F(ImportTest, AFolderTreeImportsEveryMatchingArchiveAndIgnoringOneKeepsItsSource) {
    fillFileA();
    // The tree holds one archive with all five cases, a deeper one that repeats case 1, and one
    // with case 2 under a name that does not match. If the last were taken, its existing case
    // would raise a second msg1, for which no handler is queued.
    const auto lines = exportFileA(dir.file("tree/a/1_SOUZOKU_2025.ptf"));
    packWith7z({lines[0]}, dir.file("tree/b/c/2_SOUZOKU_2025.ptf"));
    packWith7z({lines[1]}, dir.file("tree/b/other.ptf"));
    openFile(8);
    auto& w = wizard(0, dir.file("tree"), true);
    // With many archives there is no single list to tick, so the wizard goes from the source
    // straight to the assignment step.
    ASSERT_EQ(w.currentStep(), 3) << "a folder run passes over the list";
    w.CmdNext.click();
    ui.answerMsgBox("【一括取込】\r\n指定した場所の*SOUZOKU_2025*.ptfが全て取り込まれます。\r\nよろしいですか？", forms::vbOK);
    ui.answerMsgBox("完了したら読込元ファイル<*SOUZOKU_2025*.ptf>は削除します。", forms::vbOK);
    // The second file's case exists by then (it is case 1 again): 無視 keeps that archive.
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    // The repeated case 1 was passed over, so the count stays at the five cases of the first
    // archive.
    EXPECT_EQ(number(fileFolder(8) + "/SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル", {}), 5);
    EXPECT_FALSE(fs::exists(dir.file("tree/a/1_SOUZOKU_2025.ptf")));
    EXPECT_TRUE(fs::exists(dir.file("tree/b/c/2_SOUZOKU_2025.ptf")));
    EXPECT_TRUE(fs::exists(dir.file("tree/b/other.ptf"))) << "a name outside the pattern is not taken";
    // The question said the sources would go: the one kept is named with why.
    const std::string said = ui.messages().back().prompt;
    EXPECT_NE(said.find("取り込まなかった事例があるため、読込元ファイル<" + dir.file("tree/b/c/2_SOUZOKU_2025.ptf") + ">は削除していません。"),
              std::string::npos)
        << said;
    // Only a source that was kept may be named. The first archive was imported whole and removed,
    // so its name must not appear in the closing message.
    EXPECT_EQ(said.find("1_SOUZOKU_2025.ptf"), std::string::npos) << said;
}

TEST_F(ImportTest, ARowKeepsItsOwnLineWhenTheListingLeavesALineOut) {
    fillFileA();
    auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    lines.insert(lines.begin() + 1, "\"broken\",\"line\"");
    const std::string archive = packWith7z(lines, dir.file("in/S_SOUZOKU_2025.ptf"));
    openFile(8);
    auto& w = wizard(0, archive);
    // Six lines give five rows: a line that cannot be read is left out and does not stop the
    // listing.
    ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
    // Only the row of case 2 (on line 3 of the text) is taken.
    for (int r = 1; r <= 5; ++r) w.vaSpread1.SetText(1, r, w.vaSpread1.GetText(6, r) == "2" ? "1" : "0");
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("は削除します。", forms::vbOK);
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル", {}), 1);
    // Had the importer used the row number as the line number, row 2 would have led it to the
    // broken line. The address of case 2 shows that the row remembers where its text came from.
    EXPECT_EQ(cardText(b, "港区", 2, 59), "港区南青山2丁目") << "the case is stored from its own line";
}

TEST_F(ImportTest, TheListingRefusesWhatItCannotReadSafely) {
    fillFileA();
    const auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    const std::string work = dir.file("program/TMP");
    fs::create_directories(dir.file("in"));
    // A wrong password is an error, not an empty list.
    {
        // The string named text hides the function of that name in this block, but text::toCp932
        // below still compiles, because name lookup in front of :: ignores variables.
        const std::string text = dir.file("plain/20250401");
        fs::create_directories(dir.file("plain"));
        // The stream is a temporary, closed and flushed at the end of the statement. That matters
        // because createZip reads the file on the next line.
        std::ofstream(text, std::ios::binary) << text::toCp932(lines[0]) << "\r\n";
        archives::createZip(dir.file("in/W_SOUZOKU_2025.ptf"), {{text, "20250401"}}, "another-password");
        const auto l = pf::ListTransactionArchive(dir.file("in/W_SOUZOKU_2025.ptf"), work, pub);
        EXPECT_FALSE(l.ok);
        EXPECT_NE(l.failure.find("パスワード"), std::string::npos) << l.failure;
        EXPECT_TRUE(l.rows.empty());
    }
    // An entry that would leave the work folder.
    {
        const std::string py = dir.file("evil.py");
        std::ofstream(py) << "import zipfile\nz=zipfile.ZipFile('" << dir.file("in/E_SOUZOKU_2025.ptf")
                          << "','w')\nz.writestr('../../escaped.txt','x')\nz.close()\n";
        // The script's exit status is asserted, so a machine without a working python3 fails here
        // instead of passing the checks below with an archive that was never made.
        ASSERT_EQ(shell::startProgram("python3", {py}, {}, true).exitStatus, 0);
        const auto l = pf::ListTransactionArchive(dir.file("in/E_SOUZOKU_2025.ptf"), work, pub);
        EXPECT_FALSE(l.ok);
        // From program/TMP the entry ../../escaped.txt points to the test folder itself. The next
        // check covers unpacking one folder deeper, where the same name would end up in program.
        EXPECT_FALSE(fs::exists(dir.file("escaped.txt")));
        EXPECT_FALSE(fs::exists(dir.file("program/escaped.txt")));
    }
    // A UTF-8 text sent by mistake.
    {
        const std::string text = dir.file("utf8/20250401");
        fs::create_directories(dir.file("utf8"));
        // The line is written without toCp932 and the archive is packed with the right password,
        // so the encoding is the one thing left for the listing to refuse.
        std::ofstream(text, std::ios::binary) << lines[0] << "\r\n";
        archives::createZip(dir.file("in/U_SOUZOKU_2025.ptf"), {{text, "20250401"}}, KELMAR::ArchivePassword());
        const auto l = pf::ListTransactionArchive(dir.file("in/U_SOUZOKU_2025.ptf"), work, pub);
        EXPECT_FALSE(l.ok);
        EXPECT_NE(l.failure.find("Shift-JIS"), std::string::npos);
    }
}

// The cases of a record set lie in the program folder's work folder while they are listed: it and
// every folder the archive brings are the user's alone, and so is each case text, whatever the umask
// and however the folder came to be made.
TEST_F(ImportTest, TheListedCasesLieInFoldersOfTheUsersAloneUnderEveryUmask) {
    fillFileA();
    const auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    // The private folders are registered for the whole process and not for one listing call. The
    // last line of the test sets them back to an empty list so that later tests do not inherit the
    // setting.
    KELMAR::KeepWorkFoldersPrivate();
    const std::string work = dir.file("program/TMP");
    const std::string nested = dir.file("send/20250401/20250401120000");
    fs::create_directories(fs::path(nested).parent_path());
    std::ofstream(nested, std::ios::binary) << text::toCp932(lines[0]) << "\r\n";
    fs::create_directories(dir.file("in"));
    archives::createZip(dir.file("in/N_SOUZOKU_2025.ptf"), {{nested, "20250401/20250401120000"}}, KELMAR::ArchivePassword());
    for (const mode_t mask : testing_support::kUmasks) {
        // Shift binds tighter than &, so each term picks one octal digit of the mask: 022 is
        // printed as 0, 2 and 2.
        SCOPED_TRACE("umask " + std::to_string(mask >> 6 & 7) + std::to_string(mask >> 3 & 7) + std::to_string(mask & 7));
        const testing_support::Umask umask(mask);
        // The work folder is removed so that the listing has to create it under the current umask.
        // A folder left over from the previous round would keep its old mode and hide the effect.
        fs::remove_all(work);
        const auto l = pf::ListTransactionArchive(packWith7z(lines, dir.file("in/P_SOUZOKU_2025.ptf")), work, pub);
        ASSERT_TRUE(l.ok) << l.failure;
        // An archive whose text lies in a folder of its own (the listing finds no text there).
        fs::remove_all(work);
        (void)pf::ListTransactionArchive(dir.file("in/N_SOUZOKU_2025.ptf"), work, pub);
        // The listing's result is ignored for this archive, so this check proves that the nested
        // text really was unpacked. Without it the walk below could pass over an empty folder.
        ASSERT_TRUE(fs::is_regular_file(work + "/20250401/20250401120000"));
        std::vector<std::string> open;
        // Records a path when group or others have any right, or when a folder lacks one of the
        // owner's three: 0755 is reported because of 055, and a folder of 0600 because it cannot
        // be entered. lstat judges a link itself, not its target. The ASSERT leaves just this
        // lambda, which therefore returns nothing.
        auto look = [&](const fs::path& p) {
            struct stat st {};
            ASSERT_EQ(::lstat(p.c_str(), &st), 0);
            if ((st.st_mode & 077) != 0 || (S_ISDIR(st.st_mode) && (st.st_mode & 0700) != 0700)) open.push_back(p.string());
        };
        // The iterator yields what lies inside work but not work itself, so the top folder is
        // looked at separately.
        look(work);
        for (const auto& e : fs::recursive_directory_iterator(work)) look(e.path());
        EXPECT_EQ(open, std::vector<std::string>{}) << "readable by others";
    }
    shell::setPrivateWorkFolders({});
}

TEST_F(ImportTest, TwelveUnregisteredAppraisersAreSummedUpAsTenNumbersOtherAndTheCount) {
    fillFileA();
    const auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    ASSERT_EQ(rec.ParseLine(lines[0]), 0);
    std::vector<std::string> out;
    for (int i = 0; i < 14; ++i) {
        rec.setCOLDATA("[収集者][評価員番号]", i < 12 ? 500.0 + i : i == 12 ? 101.0 : 0.0);
        std::string l;
        ASSERT_TRUE(rec.ComposeLine(true, l));
        out.push_back(text::fromCp932(l.substr(0, l.size() - 2)));
    }
    const auto l = pf::ListTransactionArchive(packWith7z(out, dir.file("in/R_SOUZOKU_2025.ptf")), dir.file("program/TMP"), pub);
    ASSERT_TRUE(l.ok) << l.failure;
    ASSERT_EQ(l.rows.size(), 14u);
    EXPECT_EQ(l.unregisteredCount, 12);
    // Ten numbers and the closing 他 make 11 entries. 510 and 511 disappear behind 他, while
    // unregisteredCount still counts them, so the count must not be taken from the size of this
    // list.
    ASSERT_EQ(l.unregistered.size(), 11u);
    EXPECT_EQ(l.unregistered[0], "500");
    EXPECT_EQ(l.unregistered[9], "509");
    EXPECT_EQ(l.unregistered[10], "他");
    EXPECT_TRUE(l.rows[0].unregistered);
    EXPECT_FALSE(l.rows[12].unregistered);
    EXPECT_FALSE(l.rows[13].unregistered) << "appraiser number 0 is neither named nor marked";
    const std::string m = pf::UnregisteredMessage(l);
    // The message prints the names one to a line and then the full count, so the user sees 12
    // although only ten numbers are written out.
    EXPECT_NE(m.find("509\r\n他\r\n\r\n全12件"), std::string::npos) << m;
}

TEST(ImportConversions, DatesFactorGroupsAndTotals) {
    EXPECT_EQ(pf::PAD_ZERO("2023", 8), "20230000");
    // Zeros are added on the right, so the year stays in the first four places and a missing month
    // or day reads as 00. Text longer than the width is returned whole, never cut, as the
    // nine-digit case below shows.
    EXPECT_EQ(pf::PAD_ZERO("202304", 8), "20230400");
    EXPECT_EQ(pf::PAD_ZERO("", 8), "00000000");
    EXPECT_EQ(pf::PAD_ZERO("202304151", 8), "202304151");
    struct G {
        double code;
        const char* group;
        const char* fileEnd;
    };
    // Neighbouring codes mark the borders between groups: 1160 still belongs to 画地 while 1161 is
    // 行政, and 1210 is その他 while 1211 belongs to no group. A code without a group gives an empty
    // name instead of an error.
    for (const G& g : {G{1160, "画地", "010104.MDB"}, G{1161, "行政", "010107.MDB"}, G{1210, "その他", "010106.MDB"},
                       G{1211, "", ""}, G{2111, "画地", "020101.MDB"}, G{3125, "自然", "030102.MDB"}, G{0, "", ""}}) {
        const auto r = pf::CODE_YOUIN(g.code);
        EXPECT_EQ(r.group, g.group) << g.code;
        // Only the tail of the path is compared, so the folder in front of it does not matter. The
        // length is checked first because the subtraction is unsigned: with a shorter path it
        // would wrap round and compare would throw.
        EXPECT_TRUE(r.codeFile.size() >= std::string(g.fileEnd).size() &&
                    r.codeFile.compare(r.codeFile.size() - std::string(g.fileEnd).size(), std::string::npos, g.fileEnd) == 0)
            << g.code << " " << r.codeFile;
    }
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    rec.ClearData();
    rec.setCOLDATA("[標準化補正率][詳細項目01コード]", "1141");
    rec.setCOLDATA("[標準化補正率][詳細項目01率]", 10.0);
    rec.setCOLDATA("[標準化補正率][詳細項目02コード]", "1145");
    rec.setCOLDATA("[標準化補正率][詳細項目02率]", -10.0);
    rec.setCOLDATA("[標準化補正率][詳細項目03コード]", "1144");
    rec.setCOLDATA("[標準化補正率][詳細項目03率]", -3.0);
    rec.setCOLDATA("[標準化補正率][詳細項目03文言]", "北向き");
    rec.setCOLDATA("[標準化補正率][詳細項目04コード]", "1111");
    rec.setCOLDATA("[標準化補正率][詳細項目04率]", 2.0);
    std::vector<SO_KEISAN::HoseiRow> rows;
    SO_KEISAN::HoseiTotals totals;
    // Factors of one group are multiplied, not added: 1.10 x 0.90 x 0.97 = 0.9603, which is −3.97
    // % and is kept to one decimal as −4.0. Adding them would give −3.
    pf::GET_YOUIN(rec, false, rows, totals);
    EXPECT_DOUBLE_EQ(totals.groups[3], -4.0) << "1.1 x 0.9 x 0.97 with the direction row kept";
    // The same rows and totals are passed in again, so this also shows that the second call
    // replaces the first result instead of adding to it. Without the direction row, 1.10 x 0.90 =
    // 0.99 gives −1.0.
    const double cutTotal = pf::GET_YOUIN(rec, true, rows, totals);
    EXPECT_DOUBLE_EQ(totals.groups[3], -1.0) << "画地 +10 and −10 make −1.0 once the direction row is cut";
    // The cut row is emptied in place and not removed. Item 4 therefore keeps index 3, as the
    // check for 街路 below shows.
    EXPECT_EQ(rows[2].code, 0);
    EXPECT_EQ(rows[2].otherText, "");
    EXPECT_EQ(rows[2].condition, "");
    EXPECT_EQ(rows[3].condition, "街路");
    // The total multiplies the groups as percentages: 102 for 街路 times 0.99 for 画地 is 100.98,
    // which rounds to 101.0 at one decimal.
    EXPECT_DOUBLE_EQ(cutTotal, std::round(102 * 0.99 * 10) / 10);
    EXPECT_EQ(Sou_jirei::NormalizeKakuchiKeijou("ほぼ台形 "), "やや不整形");
    // A word the normaliser does not know comes back unchanged, while the line above shows that a
    // known one is matched in spite of its trailing space.
    EXPECT_EQ(Sou_jirei::NormalizeKakuchiKeijou("三角"), "三角");
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("Ｓ", "x"), "鉄骨造");
    // The import's structure word: an unlisted word gives the other structure's text; the normaliser
    // itself keeps the word.
    EXPECT_EQ(Sou_jirei::StructureWordOrOther("不明", "軽量鉄骨 "), "軽量鉄骨");
    EXPECT_EQ(Sou_jirei::StructureWordOrOther("ＲＣ ", "軽量鉄骨"), "鉄筋コンクリート造");
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("不明", "軽量鉄骨 "), "不明");
}

TEST_F(ImportTest, TheSaverTurnsDatesBuildingsAndTheDirectionCutIntoCardValues) {
    openFile(8);
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    // The saver is called directly, without the wizard, so the test has to create the case
    // database itself before opening it.
    Sou_jirei::CreateT01Database(b);
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    rec.ClearData();
    // With a contract date of 0 the saver falls back on the date of the registered cause. 20230415
    // is then split into the era 令和, year 5 (2023 − 2018), month 4 and day 15, as checked below.
    rec.setCOLDATA("[取引時点][契約日]", 0.0);
    rec.setCOLDATA("[取引時点][登記原因日]", 20230415.0);
    rec.setCOLDATA("[建物][構造・区分]", "3");
    rec.setCOLDATA("[建物][階数・地上]", 2.0);
    rec.setCOLDATA("[取引価格][土地単価]", 100000.0);
    // The line's own total of 97 includes the −3 of the direction row. Once that row is cut the
    // saver must not store this figure as it stands, and the expected 100 proves that it works the
    // total out again.
    rec.setCOLDATA("[標準化補正率]", 97.0);
    rec.setCOLDATA("[標準化補正率][詳細項目01コード]", "1144");
    rec.setCOLDATA("[標準化補正率][詳細項目01率]", -3.0);
    rec.setCOLDATA("[位置情報（世界測地系）][緯度]", 0.0);
    pf::ImportOptions options;
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, b));
    // An earlier latitude stays when the line has none.
    db.execute("INSERT INTO 実数テーブル VALUES ('K', 1, 'SO_T01_1', 62, 35.5)");
    // The true turns on the cut of the direction row, which the leasehold test below leaves off. A
    // result of 1 means the case was stored.
    ASSERT_EQ(pf::SAVE_SO_T01(db, rec, "K", 1, 0, true, options), 1);
    // The handle is closed before the checks, whose helpers are given the path of the file and not
    // this open database.
    KELMAR::CloseDatabase(db);
    EXPECT_EQ(text(b, "SELECT 取引年号 FROM 主テーブル WHERE 管理名 = 'K'", {}), "令和");
    EXPECT_EQ(number(b, "SELECT 取引年 FROM 主テーブル WHERE 管理名 = 'K'", {}), 5);
    EXPECT_EQ(number(b, "SELECT 取引月 FROM 主テーブル WHERE 管理名 = 'K'", {}), 4);
    EXPECT_EQ(number(b, "SELECT 取引日 FROM 主テーブル WHERE 管理名 = 'K'", {}), 15);
    // The word for structure code 3 comes from the code table, so the expected text is built from
    // whatever the table returns. For either listed spelling of a steel frame it must be the
    // normalised 鉄骨造, followed by the storeys.
    const std::string structure = MduCode::CodeText(6, "3");
    if (structure == "Ｓ" || structure == "鉄骨造") EXPECT_EQ(cardText(b, "K", 1, 7), "鉄骨造2階建の敷地");
    else EXPECT_EQ(cardText(b, "K", 1, 7), Sou_jirei::StructureWordOrOther(structure, "") + "2階建の敷地");
    // A latitude of 0 in the line means that none was given, so the 35.5 inserted beforehand
    // survives the save.
    EXPECT_EQ(card(b, "K", 1, 62), 35.5);
    // The cut direction row: stored empty, the total and price without it.
    EXPECT_EQ(number(b, "SELECT 土地標準化補正 FROM 主テーブル WHERE 管理名 = 'K'", {}), 100);
    EXPECT_EQ(number(b, "SELECT 土地推定価格 FROM 主テーブル WHERE 管理名 = 'K'", {}), 100000);
    EXPECT_EQ(card(b, "K", 1, 33), 100);
    EXPECT_EQ(number(b, "SELECT 値 FROM SS実数テーブル WHERE 管理名 = 'K' AND 行番号 = 1 AND 列番号 = 5", {}), 0);
}

// The general saver gives the leasehold circumstance (借地事情補正, card 40) the line's 事情補正率 for a
// leasehold line (土地区分 2) and for any other (3) alike: the card works both circumstances out of
// the one 事情 it shows, so a case the card would show with 95 is not stored with 0.
TEST_F(ImportTest, TheLeaseholdCircumstanceIsTheLinesRateForEveryDivision) {
    openFile(8);
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    Sou_jirei::CreateT01Database(b);
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    // Pairs the land type sent in the line with the division the saver should derive from it: 1
    // becomes 3, and 3 becomes 2, the leasehold. Both sides of the rule are therefore covered by
    // the same checks.
    const struct {
        const char* ruikei;
        double division;
    } lines[] = {{"1", 3}, {"3", 2}};
    double n = 0;
    for (const auto& line : lines) {
        // The record is reused for both passes, so it is cleared first; otherwise values of the
        // previous line could leak into the next case.
        rec.ClearData();
        rec.setCOLDATA("[土地][宅地類型]", line.ruikei);
        rec.setCOLDATA("[取引価格][土地単価]", 100000.0);
        rec.setCOLDATA("[取引の事情][事情補正率]", 95.0);
        pf::ImportOptions options;
        dao::Database db;
        ASSERT_TRUE(KELMAR::OpenDatabase(db, b));
        // n is raised inside the assertion, which is sound because ASSERT_EQ evaluates its
        // arguments once. The passes are stored as K 1 and K 2, and the queries below use the same
        // n.
        ASSERT_EQ(pf::SAVE_SO_T01(db, rec, "K", ++n, 0, false, options), 1);
        KELMAR::CloseDatabase(db);
        SCOPED_TRACE(line.ruikei);
        EXPECT_EQ(number(b, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = 'K' AND 管理番号 = ?", {n}), line.division);
        EXPECT_EQ(number(b, "SELECT 土地事情補正 FROM 主テーブル WHERE 管理名 = 'K' AND 管理番号 = ?", {n}), 95);
        EXPECT_EQ(number(b, "SELECT 借地事情補正 FROM 主テーブル WHERE 管理名 = 'K' AND 管理番号 = ?", {n}), 95);
        EXPECT_EQ(card(b, "K", n, 30), 95);
        EXPECT_EQ(card(b, "K", n, 40), 95);
    }
}

TEST_F(ImportTest, ACollectionNumberReachesTheMasterAsAValue) {
    openFile(8);
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    Sou_jirei::CreateT01Database(b);
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, b));
    // Doubled quotes stand for single ones in SQL, so the stored name is x' OR '1'='1, quotes
    // included. Both cases share the number 5, so only the name can tell them apart.
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('A', 1, 'x'' OR ''1''=''1', 5)");
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('B', 2, 'y', 5)");
    std::string k1 = "keep";
    double k2 = 9;
    // Without a collection number there is nothing to look up: the function returns false and
    // leaves both outputs as the caller set them.
    EXPECT_FALSE(pf::GET_KANRINO(db, "", 0, k1, k2));
    EXPECT_EQ(k1, "keep");
    // True does not mean that a stored case was found. An unknown collection number is returned as
    // the key itself, which is how the update test above gets its new case C-港区 99.
    EXPECT_TRUE(pf::GET_KANRINO(db, "y' OR '1'='1", 5, k1, k2));
    EXPECT_EQ(k1, "y' OR '1'='1") << "a spliced text would have found a stored case";
    // Here the same kind of text is a real stored name, so the lookup has to match it to the
    // letter and return the key of that case, A 1.
    EXPECT_TRUE(pf::GET_KANRINO(db, "x' OR '1'='1", 5, k1, k2));
    EXPECT_EQ(k1, "A");
    EXPECT_EQ(k2, 1);
    KELMAR::CloseDatabase(db);
}

TEST_F(ImportTest, TheCityPickerTicksTheCasesOfTheMarkedCities) {
    fillFileA();
    exportFileA(dir.file("in/A_SOUZOKU_2025.ptf"));
    openFile(8);
    auto& w = wizard(0, dir.file("in/A_SOUZOKU_2025.ptf"));
    ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
    // Rows 4 and 5 in another city; row 2 made by 山田太郎's colleague.
    for (int r : {4, 5}) w.vaSpread1.SetText(14, r, "104");
    w.vaSpread1.SetText(9, 2, "鈴木一郎");
    // Each entry joins the prefecture code to the city code, 13 and 103 making 13103. Five rows in
    // two cities give two entries, so repeated cities are merged.
    EXPECT_EQ(w.GET_KEN_SHI(), (std::vector<std::string>{"13103", "13104"}));
    // Reads column 1 of the five rows as one string, the leftmost digit being row 1: 11100 means
    // that rows 1 to 3 are ticked.
    auto ticks = [&] {
        std::string t;
        for (int r = 1; r <= 5; ++r) t += w.vaSpread1.GetText(1, r);
        return t;
    };
    w.ImText1[0].setText("");
    // The handler runs while the click below is still waiting for the picker. With the appraiser
    // box empty, Command1[1] warns and leaves the window open, so the same window can go on to
    // Command1[0], which ignores who made the case.
    ui.onModal("FrmKenShiSelect", [&](forms::Form& f) {
        auto& p = static_cast<exchange::pubformat::ui::FrmKenShiSelect&>(f);
        ASSERT_EQ(p.Spd.MaxRows(), 2);
        EXPECT_EQ(p.Spd.GetText(2, 1), "13");
        EXPECT_EQ(p.Spd.GetText(3, 1), "東京都");
        EXPECT_EQ(p.Spd.GetText(4, 2), "104");
        p.Spd.SetText(1, 1, "1");
        ui.answerMsgBox("評価員が指定されていません。", forms::vbOK);
        p.Command1[1].click();
        EXPECT_TRUE(p.isVisible());
        p.Command1[0].click();
    });
    w.CSCmdBtn1[5].click();
    // City 13103 was marked, and rows 1 to 3 are still in it; rows 4 and 5 were moved to 104
    // above.
    EXPECT_EQ(ticks(), "11100");
    ui.onModal("FrmKenShiSelect", [&](forms::Form& f) {
        auto& p = static_cast<exchange::pubformat::ui::FrmKenShiSelect&>(f);
        ui.answerMsgBox("市区町村に印をつけてください！", forms::vbOK);
        // The old ticks are cleared before the warning, and the window stays open until
        // Command1[2] closes it. The next picker therefore starts from 00000.
        p.Command1[0].click();
        EXPECT_EQ(ticks(), "00000") << "no city marked unticks every row";
        p.Command1[2].click();
    });
    w.CSCmdBtn1[5].click();
    w.ImText1[0].setText("山田太郎");
    ui.onModal("FrmKenShiSelect", [&](forms::Form& f) {
        auto& p = static_cast<exchange::pubformat::ui::FrmKenShiSelect&>(f);
        p.Spd.SetText(1, 1, "1");
        p.Command1[1].click();
    });
    w.CSCmdBtn1[5].click();
    // Two conditions meet in row 2: it lies in the marked city and its creator is not 山田太郎. Rows 1
    // and 3 fail on the creator, rows 4 and 5 on the city.
    EXPECT_EQ(ticks(), "01000") << "other appraisers' cases of the marked city only";
    // The tools of STEP 3 by the appraiser box.
    w.CSCmdBtn1[2].click();
    // These two buttons pay no attention to the city: the first ticks the cases of the named
    // appraiser in any row, the second exactly the remaining ones, so their results complement
    // each other.
    EXPECT_EQ(ticks(), "10111");
    w.CSCmdBtn1[3].click();
    EXPECT_EQ(ticks(), "01000");
    // With the appraiser box empty, 評価員On ticks exactly the cases without a creator and 他人On
    // every other one.
    w.vaSpread1.SetText(9, 4, "");
    w.ImText1[0].setText("");
    w.CSCmdBtn1[2].click();
    EXPECT_EQ(ticks(), "00010");
    w.CSCmdBtn1[3].click();
    EXPECT_EQ(ticks(), "11101");
}

TEST_F(ImportTest, EachTargetKeepsItsOwnTrafficAssignmentInTheValuationFile) {
    openFile(8);
    auto& w = ui.load<KAN_WizPub2025>();
    w.Prepare();
    ASSERT_EQ(w.vaSpread2.MaxRows(), 20);
    EXPECT_EQ(w.vaSpread2.GetText(2, 8), "[交通接近情報][最寄バス停名]") << "first use: the built-in assignment";
    // The source is moved from row 8 to row 6, which makes this target's assignment differ from
    // the built-in one. Otherwise coming back to it could not show whether it had been kept.
    w.vaSpread2.SetText(2, 8, "");
    w.vaSpread2.SetText(2, 6, "[交通接近情報][最寄バス停名]");
    // Switching the target stores the current assignment and loads that of the other one, whose
    // list has 26 rows instead of 20. Nothing has been confirmed or closed yet, so the switch
    // alone must save it.
    w.SSOption2[1].setValue(true);
    ASSERT_EQ(w.vaSpread2.MaxRows(), 26);
    EXPECT_EQ(w.vaSpread2.GetText(1, 13), "関連産業名");
    EXPECT_EQ(w.vaSpread2.GetText(2, 21), "") << "空港名 starts without a source";
    w.SSOption2[0].setValue(true);
    EXPECT_EQ(w.vaSpread2.GetText(2, 8), "");
    EXPECT_EQ(w.vaSpread2.GetText(2, 6), "[交通接近情報][最寄バス停名]");
    w.ShowStep(3);
    ui.answerMsgBox("初期値へ戻します。よろしいですか？", forms::vbOK);
    w.cmdDefault.click();
    EXPECT_EQ(w.vaSpread2.GetText(2, 8), "[交通接近情報][最寄バス停名]");
    EXPECT_EQ(w.vaSpread2.GetText(2, 6), "");
    w.Unload();
    const std::string ini = fileFolder(8) + "/KAN_WizPub2025.ini";
    // Unload writes the assignment to the valuation file's own folder, in a section named after
    // the target. What is stored is the state after the reset, so the default source is back under
    // its row name.
    EXPECT_EQ(QvGlobal::ReadIni("KAN_WizPub2025一般", "SaveFlg", ini), "OK");
    EXPECT_EQ(QvGlobal::ReadIni("KAN_WizPub2025一般", "バス停停留所", ini), "[交通接近情報][最寄バス停名]");
    // The options are remembered in QvSystem.ini.
    auto& again = ui.load<KAN_WizPub2025>();
    // One instance sets the options and is unloaded, and another reads them after Prepare, so the
    // values must have passed through the stored settings and not through a living form.
    again.Check1[0].setValue(1);
    again.ImNumber1[15].setValue(2.5);
    again.Unload();
    auto& third = ui.load<KAN_WizPub2025>();
    third.Prepare();
    EXPECT_EQ(third.Check1[0].value(), 1);
    EXPECT_EQ(third.ImNumber1[15].value(), 2.5);
}

TEST_F(ImportTest, AConfirmedStopEndsTheWholeFolderRun) {
    fillFileA();
    const auto lines = exportFileA(dir.file("tree/a/1_SOUZOKU_2025.ptf"));
    // The second archive holds case 5, which is not stored yet. If the stop ended just the current
    // archive, this case would be imported without any question and the final count would be 2.
    packWith7z({lines[4]}, dir.file("tree/b/2_SOUZOKU_2025.ptf"));
    openFile(8);
    Sou_jirei::CreateT01Database(fileFolder(8) + "/SO_T01.MDB");
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, fileFolder(8) + "/SO_T01.MDB"));
        // The key of the first case is stored beforehand, so the run halts at its overwrite
        // question, which gives the test a moment at which to press the stop button.
        d.execute("INSERT INTO 主テーブル (管理名, 管理番号, 所在) VALUES ('港区', 1, '')");
        KELMAR::CloseDatabase(d);
    }
    auto& w = wizard(0, dir.file("tree"), true);
    w.CmdNext.click();
    ui.answerMsgBox("【一括取込】", forms::vbOK);
    ui.answerMsgBox("は削除します。", forms::vbOK);
    // The user presses 中止 while the first case's question is open, then confirms.
    ui.onModal("msg1", [&](forms::Form& f) {
        // The stop is requested first and the question is then answered with overwrite. The
        // confirmed stop must win over that answer, and cases 2 to 5 of the same archive must not
        // follow.
        w.cmdBreak.click();
        static_cast<msg1&>(f).Command1[0].click();
    });
    ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
    ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    const std::string b = fileFolder(8) + "/SO_T01.MDB";
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル", {}), 1);
    EXPECT_TRUE(fs::exists(dir.file("tree/a/1_SOUZOKU_2025.ptf")));
    EXPECT_TRUE(fs::exists(dir.file("tree/b/2_SOUZOKU_2025.ptf")));
    EXPECT_TRUE(w.CmdOK.visible()) << "Start is given back";
}

TEST_F(ImportTest, ARefusedSourceOrACancelledDeletionQuestionImportsNothing) {
    fillFileA();
    exportFileA(dir.file("in/A_SOUZOKU_2025.ptf"));
    // The file does exist, so it is the name pattern that refuses it. The later name fits the
    // pattern but has no file, which keeps the two refusals apart.
    std::ofstream(dir.file("in/PCF.TXT")) << "x";
    openFile(8);
    auto& w = ui.load<KAN_WizPub2025>();
    w.Prepare();
    w.CmdNext.click();
    ui.answerMsgBox("読込元ファイルが指定されていません。", forms::vbOK);
    w.CmdNext.click();
    w.ImTxtDrive.setText(dir.file("in/PCF.TXT"));
    ui.answerMsgBox("読込元ファイル名が[*SOUZOKU_2025*.ptf]ではありません。", forms::vbOK);
    w.CmdNext.click();
    w.ImTxtDrive.setText(dir.file("in/nothing_SOUZOKU_2025.ptf"));
    ui.answerMsgBox("読込元ファイルが存在しません。", forms::vbOK);
    w.CmdNext.click();
    // After three refusals, for an empty, a misnamed and an absent source, the wizard is still on
    // the source step and accepts a corrected path without being reopened.
    EXPECT_EQ(w.currentStep(), 1);
    w.ImTxtDrive.setText(dir.file("in/A_SOUZOKU_2025.ptf"));
    w.CmdNext.click();
    ASSERT_EQ(w.vaSpread1.MaxRows(), 5);
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("は削除します。よろしいですか？", forms::vbCancel);
    ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ui.lastMessage(), "処理を中止しました。");
    // Not even an empty database may be left behind, so the deletion question has to be settled
    // before the target file is created.
    EXPECT_FALSE(fs::exists(fileFolder(8) + "/SO_T01.MDB"));
    EXPECT_TRUE(fs::exists(dir.file("in/A_SOUZOKU_2025.ptf")));
    EXPECT_TRUE(w.CmdOK.visible());
    // The source of the kind is remembered for the next opening.
    w.Unload();
    // The folder is remembered, not the archive chosen in it. The key ends in the number of the
    // import kind, here 0, so each kind can keep a place of its own.
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_WizPub2025", "ImTxtDrive-0"), dir.file("in"));
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_WizPub2025", "SSOption4-0"), "0");
}

// While the cases are listed the status line counts them ("ただ今、　n　件　呼出中・・・"), one count per
// listed line.
TEST_F(ImportTest, TheListingCountsItsRowsAsItGoes) {
    fillFileA();
    const auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    std::vector<long> counted;
    pf::ListingHooks hooks;
    hooks.row = [&](long n) { counted.push_back(n); };
    const auto l = pf::ListTransactionArchive(packWith7z(lines, dir.file("in/C_SOUZOKU_2025.ptf")), dir.file("program/TMP"), pub, hooks);
    ASSERT_TRUE(l.ok) << l.failure;
    ASSERT_EQ(l.rows.size(), lines.size());
    // The expected list is 1, 2, 3 and so on up to the number of lines. Comparing whole lists also
    // catches a count that is skipped, repeated or out of order.
    std::vector<long> want;
    for (long n = 1; n <= static_cast<long>(lines.size()); ++n) want.push_back(n);
    EXPECT_EQ(counted, want);
    EXPECT_EQ(pf::ListingStatusText(12), "ただ今、　12　件　呼出中・・・");
}

// A step of the listing that fails is asked about with its number: OK tries it again, Cancel ends the
// listing with the rows listed so far.
TEST_F(ImportTest, AFailedListingStepIsTriedAgainOrEndsTheListing) {
    pf::Listing out;
    std::vector<std::pair<int, bool>> asked;
    pf::ListingHooks hooks;
    bool again = true;
    std::string cause;
    hooks.retry = [&](int number, bool unpacking, const std::string& why) {
        asked.emplace_back(number, unpacking);
        cause = why;
        return again;
    };
    // The step fails on its first try and adds a row on the second. It throws before it touches
    // out, so a failed try leaves no half-made row behind.
    int tries = 0;
    auto list = [&] {
        if (++tries == 1) throw dao::DaoError(3049, "データベースが壊れています。");
        out.rows.emplace_back();
    };
    EXPECT_TRUE(pf::ListOneRow(list, hooks, out));
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(out.rows.size(), 1u);
    ASSERT_EQ(asked.size(), 1u);
    // The number handed to the question is the error's own, 3049, and false tells it that a row
    // was being listed, not an archive unpacked.
    EXPECT_EQ(asked[0], std::make_pair(3049, false));
    EXPECT_NE(cause.find("データベースが壊れています。"), std::string::npos) << "the question names what failed";
    again = false;
    // Setting tries back makes the step fail again, this time with retry answering no. The result
    // is false, and the row listed earlier is still there.
    tries = 0;
    EXPECT_FALSE(pf::ListOneRow(list, hooks, out));
    EXPECT_EQ(out.rows.size(), 1u);
}

// The window asks about an archive it cannot unpack under "オープンエラー" ("エラー番号 n が発生しました。",
// what failed, "継続しますか？"); OK tries again, Cancel ends with "復元に失敗しました。" and the stop
// icon. The question itself names the cause: never the bare number first.
TEST_F(ImportTest, AnArchiveThatCannotBeUnpackedIsAskedAboutThenGivenUp) {
    fillFileA();
    const auto lines = exportFileA(dir.file("x/A_SOUZOKU_2025.ptf"));
    const std::string text = dir.file("plain/20250401");
    fs::create_directories(dir.file("plain"));
    std::ofstream(text, std::ios::binary) << text::toCp932(lines[0]) << "\r\n";
    fs::create_directories(dir.file("in"));
    archives::createZip(dir.file("in/W_SOUZOKU_2025.ptf"), {{text, "20250401"}}, "another-password");
    openFile(8);
    const std::string cause = "エラー内容：書庫が壊れているか、パスワードが違います。\r\n[" + dir.file("in/W_SOUZOKU_2025.ptf") + "]";
    // The same question is expected twice: OK leads to another attempt, which fails for the same
    // cause, and Cancel then gives up. A single answer would not show that the retry really
    // happens.
    ui.answerMsgBox("エラー番号 75が発生しました。\r\n\r\n" + cause, forms::vbOK);
    ui.answerMsgBox("エラー番号 75が発生しました。\r\n\r\n" + cause, forms::vbCancel);
    ui.answerMsgBox("復元に失敗しました。\r\n書庫が壊れているか、パスワードが違います。", forms::vbOK);
    auto& w = wizard(0, dir.file("in/W_SOUZOKU_2025.ptf"));
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    const auto& m = ui.messages();
    ASSERT_GE(m.size(), 3u);
    // Counted from the end, the messages are the first question, its repetition and the closing
    // box, so size() − 3 is the first question and size() − 1 the closing one.
    EXPECT_EQ(m[m.size() - 3].title, "オープンエラー");
    EXPECT_NE(m[m.size() - 3].prompt.find(" 継続しますか？"), std::string::npos) << m[m.size() - 3].prompt;
    EXPECT_EQ(m[m.size() - 3].style, forms::vbOKCancel | forms::vbQuestion);
    // The low four bits of a message box style hold the buttons and the next four the icon. The
    // mask 0xF0 leaves the icon, so the check does not depend on the buttons.
    EXPECT_EQ(m[m.size() - 1].style & 0xF0, forms::vbCritical);
    EXPECT_TRUE(ui.pending().empty());
}

// An archive that does not fit where it is unpacked is asked about as the full disk it is (never as
// a damaged archive), and given up with the same words.
TEST_F(ImportTest, AnArchiveThatDoesNotFitWhereItIsUnpackedIsToldAsAFullDisk) {
    fillFileA();
    const std::string archive = dir.file("in/A_SOUZOKU_2025.ptf");
    exportFileA(archive);
    openFile(8);
    ui.answerMsgBox("エラー番号 61が発生しました。\r\n\r\nエラー内容：ディスクの空き容量が不足しています。", forms::vbCancel);
    ui.answerMsgBox("復元に失敗しました。\r\nディスクの空き容量が不足しています。", forms::vbOK);
    {
        // The shortage covers just this block, in which the wizard helper lists the archive. The
        // export before it and the checks after it work on a normal disk.
        testing_support::DiskFull full(16);
        auto& w = wizard(0, archive);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    }
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    // Looks through every message and not just the last, because the wrong wording could also have
    // appeared in the question.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("壊れている"), std::string::npos) << m.prompt;
    EXPECT_TRUE(fs::exists(archive));
}

// A full disk under the master: the case that cannot be stored ends the run, the source stays, and
// the last message names it without 「完了」.
TEST_F(ImportTest, AFullDiskEndsTheRunWithoutCompletion) {
    fillFileA();
    const std::string archive = dir.file("in/A_SOUZOKU_2025.ptf");
    exportFileA(archive);
    openFile(8);
    auto& w = wizard(0, archive);
    ASSERT_EQ(w.currentStep(), 2);
    w.CmdNext.click();
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 4);
    ui.answerMsgBox("完了したら読込元ファイル<" + archive + ">は削除します。よろしいですか？", forms::vbOK);
    ui.answerMsgBox("ディスクの空き容量が不足しているため、書き込めません。", forms::vbOK);
    {
        // The disk is full only while the import runs. The listing has to succeed first, since it
        // unpacks to disk too and would otherwise fail before any case could be stored.
        testing_support::FullDisk disk(0);
        w.CmdOK.click();
    }
    EXPECT_TRUE(ui.pending().empty());
    // The queued box already matched the cause. This adds that the same final message does not
    // also claim completion.
    EXPECT_EQ(ui.lastMessage().find("完了しました"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(fs::exists(archive)) << "the source stays when the run fails";
}
