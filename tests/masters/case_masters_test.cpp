// The case masters 8-89 and their maintenance screen KAN_MST2.
#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "masters/case_masters.h"
#include "masters/commands.h"
#include "masters/reading.h"
#include "masters/ui/KAN_MST2.h"
#include "platform/forms/controls.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;

namespace {

// Readings that do not depend on the dictionary: "ヨミ" + the text's byte count.
struct CaseFixedReadings : ReadingService {
    // size() counts UTF-8 bytes, three for a kana or kanji: 鹿児島本線 gives ヨミ15 and 渡辺通 gives ヨミ9.
    std::string reading(std::string_view t) override { return "ヨミ" + std::to_string(t.size()); }
};

// Replaces the shared reading service for the length of a test, so that proposed and fetched
// readings have values known beforehand.
class CaseMastersTest : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // setReadingService returns the service it replaces. That one is kept so TearDown can put
        // it back.
        previous = setReadingService(std::make_shared<CaseFixedReadings>());
    }
    void TearDown() override {
        // Runs whether the test passed or failed; without it later tests in the same program would
        // get the fixed readings.
        setReadingService(previous);
        MastersTest::TearDown();
    }
    // Reads a grid column from top to bottom. Grid rows count from 1, so vector element 0 is row
    // 1.
    std::vector<std::string> column(const forms::Grid& g, int col) {
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(col, r));
        return out;
    }
    std::shared_ptr<ReadingService> previous;
};

}  // namespace

TEST_F(CaseMastersTest, CatalogueRowsReadingsAndFiles) {
    // Masters 8 to 89 make 82 rows, the unused ones included.
    ASSERT_EQ(CaseMasterCatalogue().size(), 82u);
    EXPECT_EQ(caseMasterRow(8)->name, "建物用途（直接法）");
    EXPECT_EQ(caseMasterRow(89)->bytes, 46);
    for (int n = kFirstCaseMaster; n <= kLastCaseMaster; ++n)
        EXPECT_EQ(isReadingCaseMaster(n), n >= 21 && n <= 26) << n;

    // A missing file is created in the layout the catalogue asks for.
    EXPECT_EQ(ensureCaseMaster(22), 20);
    EXPECT_EQ(ensureCaseMaster(20), 24);
    auto reading = dao::Database::open(caseMaster("mst_022.MDB"));
    // A reading master has a second field for the reading, a plain one has the text alone.
    EXPECT_EQ(reading.table("マスタ").fields.size(), 2u);
    auto plain = dao::Database::open(caseMaster("mst_020.MDB"));
    EXPECT_EQ(plain.table("マスタ").fields.size(), 1u);
    EXPECT_THROW(ensureCaseMaster(85), std::out_of_range);  // an unused row holds no master
}

TEST_F(CaseMastersTest, EntriesAreDistinctAndReadingMastersListUnreadFirst) {
    // Traces the rules for storing: the text is the key, so the second 天神 replaces a reading and
    // adds no row, and a blank text is ignored even with a reading. Five calls leave three
    // entries.
    putCaseMasterText(22, "天神", "テンジン");
    putCaseMasterText(22, "博多", "");
    putCaseMasterText(22, "赤坂", "アカサカ");
    putCaseMasterText(22, "天神", "テンジン２");  // same text: the reading is replaced
    putCaseMasterText(22, "  ", "x");              // blank: nothing stored
    const auto e = readCaseMaster(22);
    ASSERT_EQ(e.size(), 3u);
    // 博多 has no reading and comes first. The others follow by reading, アカサカ before テンジン２.
    EXPECT_EQ(e[0].text, "博多");
    EXPECT_EQ(e[1].text, "赤坂");
    EXPECT_EQ(e[2].reading, "テンジン２");

    // The text has 24 characters but 13 + 11 × 2 = 35 bytes in Shift-JIS. Master 20 takes 24
    // bytes, so the limit is shown to count bytes and not characters.
    EXPECT_THROW(putCaseMasterText(20, std::string(13, 'x') + "あいうえおかきさくけこ", ""), TextTooLong);
    EXPECT_THROW(putCaseMasterText(22, "駅", std::string(101, 'a')), TextTooLong);
    // The refused reading stored nothing: 駅 is not among the entries, not even without its
    // reading.
    EXPECT_EQ(readCaseMaster(22).size(), 3u);
}

TEST_F(CaseMastersTest, DispOpensTheRowAskedAndRowZeroOpensMaster8) {
    for (int row : {0, 15}) {
        // The row is captured by value because the handler runs later, inside showCaseMasters.
        ui.onModal("KAN_MST2", [row](forms::Form& f) {
            auto& s = static_cast<KAN_MST2&>(f);
            // Grid row r shows master r + 7: row 15 opens 22, and row 0 is taken as row 1, master
            // 8.
            EXPECT_EQ(s.currentMaster(), row == 0 ? 8 : 22);
            EXPECT_EQ(s.vaSpread1.ActiveRow(), row == 0 ? 1 : 15);
            EXPECT_NE(s.caption().find("事例マスタメンテナンス ["), std::string::npos);
            s.Tool_Menu("ID_戻る");
        });
        showCaseMasters(row);
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CaseMastersTest, ScreenStoresEntriesAndMovesBetweenMasters) {
    auto& s = ui.load<KAN_MST2>();
    s.Show();
    EXPECT_EQ(s.currentMaster(), 8);
    // Rows that cannot be chosen are hidden and not removed, which keeps the step of 7 between row
    // and master number intact.
    EXPECT_TRUE(s.vaSpread1.rowHidden(3));    // master 10 is not offered
    EXPECT_TRUE(s.vaSpread1.rowHidden(78));   // an unused row
    EXPECT_FALSE(s.vaSpread1.rowHidden(14));
    EXPECT_FALSE(s.ImText2.visible());
    EXPECT_FALSE(s.SSActiveToolBars1.toolEnabled("ID_所在ｶﾅ取得"));

    // Master 21 (reading): typing proposes a reading, Enter stores both.
    s.vaSpread1.clickCell(1, 14);
    ASSERT_EQ(s.currentMaster(), 21);
    EXPECT_TRUE(s.ImText2.visible());
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_所在ｶﾅ取得"));
    EXPECT_EQ(s.ImText1.maxLength(), 20);
    s.ImText1.type("鹿児島本線");
    // The proposal appears while the text is typed, before anything is stored.
    EXPECT_EQ(s.ImText2.text(), "ヨミ15");
    s.ImText1.pressEnter();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "ヨミ15");
    // Enter empties the box after storing, so that closing or moving on does not store the same
    // text again.
    EXPECT_EQ(s.ImText1.text(), "");

    // The same text with a reading typed by the user: one entry, the new reading.
    s.vaSpread2.clickCell(2, 1);
    // Clicking an entry copies it into the boxes, the starting point for a correction.
    EXPECT_EQ(s.ImText1.text(), "鹿児島本線");
    s.ImText2.type("カゴシマホンセン");
    s.ImText2.pressEnter();
    ASSERT_EQ(readCaseMaster(21).size(), 1u);
    EXPECT_EQ(readCaseMaster(21)[0].reading, "カゴシマホンセン");

    // A corrected text becomes a second entry; the first stays until deleted.
    s.vaSpread2.clickCell(2, 1);
    s.ImText1.type("鹿児島線");
    s.ImText1.pressEnter();
    // The text is the key of an entry, so changing it cannot rename the old one. Changing the
    // reading alone, as above, keeps one entry.
    EXPECT_EQ(readCaseMaster(21).size(), 2u);

    // Leaving master 21 for 22 with 東京 in the box stores 東京 into 21 first.
    s.ImText1.type("東京");
    // The boxes have to be stored before the current master changes; in the other order 東京 would
    // land in master 22.
    s.vaSpread1.clickCell(1, 15);
    EXPECT_EQ(s.currentMaster(), 22);
    // 鹿児島本線, 鹿児島線 and 東京.
    EXPECT_EQ(readCaseMaster(21).size(), 3u);
    EXPECT_TRUE(readCaseMaster(22).empty());

    // Closing stores what is in the boxes into the master on show.
    s.ImText1.type("博多");
    s.close();
    ASSERT_EQ(readCaseMaster(22).size(), 1u);
    EXPECT_EQ(readCaseMaster(22)[0].text, "博多");
}

TEST_F(CaseMastersTest, ARefusedEntryKeepsTheScreenAsItWas) {
    auto& s = ui.load<KAN_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 15);
    s.ImText1.type("薬院");
    // A limit of 0 lets the box take more than its field holds, so that the refusal comes from
    // storing and not from the box.
    s.ImText2.setMaxLength(0);  // a reading longer than 内容２ holds
    s.ImText2.type(std::string(120, 'a'));
    ui.answerMsgBox("マスタの登録に失敗しました。", forms::vbOK);
    // Storing fails before master 23 is opened. The screen then has to put the active row back to
    // 15, or grid and current master would disagree.
    s.vaSpread1.clickCell(1, 16);
    EXPECT_EQ(s.currentMaster(), 22);  // the move was refused
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 15);
    EXPECT_EQ(s.ImText1.text(), "薬院");
    EXPECT_TRUE(readCaseMaster(22).empty());
    s.ImText2.setText("ヤクイン");
    // With a reading that fits, the text kept in the box is stored on closing, so the refusal lost
    // nothing.
    s.close();
    EXPECT_EQ(readCaseMaster(22).size(), 1u);
}

TEST_F(CaseMastersTest, MarksRangesAndDeletion) {
    for (const char* t : {"い", "ろ", "は", "に", "ほ"}) putCaseMasterText(20, t);
    auto& s = ui.load<KAN_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 13);
    ASSERT_EQ(s.vaSpread2.MaxRows(), 5);

    // Shift upwards marks nothing; downwards every row in between.
    s.vaSpread2.clickCell(2, 4);
    ui.setShift(true);
    s.vaSpread2.clickCell(1, 2);
    ui.setShift(false);
    // Not even the clicked row 2 is marked when the range runs upwards.
    EXPECT_EQ(column(s.vaSpread2, 1), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    s.vaSpread2.clickCell(2, 2);
    ui.setShift(true);
    s.vaSpread2.clickCell(1, 4);
    ui.setShift(false);
    EXPECT_EQ(column(s.vaSpread2, 1), (std::vector<std::string>{"0", "1", "1", "1", "0"}));

    ui.answerMsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbNo);
    s.Tool_Menu("ID_データ削除");
    // Answering No deletes nothing and leaves the marks, since the next deletion removes the same
    // three rows without marking them again.
    EXPECT_EQ(readCaseMaster(20).size(), 5u);
    ui.answerMsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYes);
    s.Tool_Menu("ID_データ削除");
    // Rows 2, 3 and 4 go, which leaves two of five.
    EXPECT_EQ(readCaseMaster(20).size(), 2u);
    EXPECT_EQ(s.vaSpread2.MaxRows(), 2);

    s.Tool_Menu("ID_全印On");
    EXPECT_EQ(column(s.vaSpread2, 1), (std::vector<std::string>{"1", "1"}));
    s.CSCmdBtn1[1].click();
    EXPECT_EQ(column(s.vaSpread2, 1), (std::vector<std::string>{"0", "0"}));
    s.close();
}

TEST_F(CaseMastersTest, BaseCopyIsShownButChangesGoToTheOwnFile) {
    auto& s = ui.load<KAN_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 11);  // master 18
    // Written straight to the file while the screen shows master 18, so the master has one entry
    // of its own before the base copy is read.
    putCaseMasterText(18, "公園");

    // No shipped copy: a clear message, the master's own entries stay.
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    ui.answerMsgBox("基本マスタが見つかりません。", forms::vbOK);
    s.Tool_Menu("ID_基本マスタから読込");
    EXPECT_FALSE(s.showingBaseCopy());

    const std::string kihon = dir.file("KIHON/MST_KAN");
    std::filesystem::create_directories(kihon);
    // The base copy is built by hand in its own folder, because putCaseMasterText writes to the
    // master's own file.
    INIT_MST(4, 30, kihon + "/MST_018.MDB");
    {
        auto db = dao::Database::open(kihon + "/MST_018.MDB");
        db.execute("INSERT INTO マスタ (内容) VALUES ('市役所'), ('公園')");
    }
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbCancel);
    s.Tool_Menu("ID_基本マスタから読込");
    // Cancel at the first question leaves the master's own entries on show.
    EXPECT_FALSE(s.showingBaseCopy());
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    s.Tool_Menu("ID_基本マスタから読込");
    EXPECT_TRUE(s.showingBaseCopy());
    EXPECT_EQ(s.vaSpread2.MaxRows(), 2);
    EXPECT_NE(s.caption().find(caseMasterPath(18)), std::string::npos);

    // Taking an entry over: click it, press Enter.
    s.vaSpread2.clickCell(2, 2);
    EXPECT_EQ(s.ImText1.text(), "市役所");
    s.ImText1.pressEnter();
    // Enter wrote 市役所 into the master's own file beside 公園. The base copy served only as a source
    // of text.
    EXPECT_EQ(readCaseMaster(18).size(), 2u);

    // Deleting while the base copy is shown deletes from the own file.
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    s.Tool_Menu("ID_基本マスタから読込");
    s.vaSpread2.clickCell(1, 1);  // 公園
    ui.answerMsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYes);
    s.Tool_Menu("ID_データ削除");
    EXPECT_FALSE(s.showingBaseCopy());
    // The mark was set on a row of the base copy, but the deletion goes by its text in the own
    // file: 公園 is gone and 市役所 stays.
    ASSERT_EQ(readCaseMaster(18).size(), 1u);
    EXPECT_EQ(readCaseMaster(18)[0].text, "市役所");
    auto base = dao::Database::open(kihon + "/MST_018.MDB");
    // The base copy still has both rows, which proves that neither taking over nor deleting wrote
    // to it.
    EXPECT_EQ(base.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toLong(), 2);
    s.close();
}

TEST_F(CaseMastersTest, ReadingsFetchedForMarkedRows) {
    putCaseMasterText(23, "天神北", "");
    putCaseMasterText(23, "渡辺通", "");
    putCaseMasterText(20, "国道3号", "");
    auto& s = ui.load<KAN_MST2>();
    s.Show();

    s.vaSpread1.clickCell(1, 13);  // master 20 keeps no readings
    // Two refusals come before the fetch: a master without readings, then a reading master with no
    // row marked.
    ui.answerMsgBox("このマスタでは処理できません！", forms::vbOK);
    s.Tool_Menu("ID_所在ｶﾅ取得");

    s.vaSpread1.clickCell(1, 16);  // master 23
    ui.answerMsgBox("取得したい行の印をつけて下さい！", forms::vbOK);
    s.Tool_Menu("ID_所在ｶﾅ取得");
    // Marks row 2, 渡辺通. Its three characters have 9 bytes, hence the reading ヨミ9.
    s.vaSpread2.clickCell(1, 2);
    ui.answerMsgBox("選択した行のカナを取得します。", forms::vbOK);
    ui.answerMsgBox("1件のデータを取得しました！", forms::vbOK);
    s.Tool_Menu("ID_所在ｶﾅ取得");
    const auto e = readCaseMaster(23);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].reading, "ヨミ9");
    // The unmarked row keeps its blank reading, and for that reason is still listed first.
    EXPECT_EQ(e[0].reading, "");
    EXPECT_TRUE(ui.pending().empty());
    s.close();
}

TEST_F(CaseMastersTest, ADamagedMasterIsReportedAndTheScreenStaysAsItWas) {
    std::filesystem::create_directories(dir.file("MST_KAN"));
    {
        // The stream has to be closed before the screen opens the file, which the end of the block
        // does. Opening it does not create the folder, so that is made first.
        std::ofstream bad(caseMaster("mst_023.MDB"), std::ios::binary);
        bad << "not a database at all";
    }
    putCaseMasterText(22, "天神");
    auto& s = ui.load<KAN_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 15);
    s.ImText1.type("薬院");
    ui.answerMsgBox("マスタを読み込めませんでした。", forms::vbOK);
    // Two steps with different outcomes: 薬院 is stored into master 22, then opening master 23
    // fails. The screen returns to row 15 but the stored entry stays.
    s.vaSpread1.clickCell(1, 16);
    EXPECT_EQ(s.currentMaster(), 22);
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 15);
    EXPECT_EQ(readCaseMaster(22).size(), 2u);  // what was typed went into the master left
    s.close();
}
