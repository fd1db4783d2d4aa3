// The rental cases on the card Qv_SO_S05 with SO_SFKK: every stored control round-trips, stepping
// follows the key order of the file, a key that is not stored copies the previous case or clears the
// card, the long notes are kept whole, and the file is created in its current and older layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_fixture.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "core/base/frm_msg.h"
#include "flat_test_cards.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "support/fault_run.h"
#include "support/store_dump.h"

namespace {

using cases::SaveResult;

// The boxes whose texts the store does not keep (their codes it does).
bool unstoredText(const std::string& array, int i) {
    // Must agree with what the save leaves out: the round-trip test expects these boxes to come
    // back empty and all other differences count as failures.
    return array == "ImT_S05_1" ? (i == 11 || (i >= 24 && i <= 26)) : (i == 6 || i == 7 || i == 17 || i == 18);
}

// Fills the card and the text codes with values that depend on index and salt, so a box restored
// from the wrong place or the wrong save shows up. The key boxes, index 0 of ImT_S05_1 and
// ImN_S05_1, are left alone.
void fill(TestRentalCard& c, int salt) {
    for (int i = 1; i <= 36; ++i) c.ImT_S05_1[i].setText(shortText(i, salt));
    for (int i = 0; i <= 20; ++i) c.ImT_S05_2[i].setText(shortText(i + 20, salt));
    // For a salt of one digit the note is 300 + 2 + 300 + 1 = 603 characters, line break included.
    c.ImT_S05_2[19].setText(std::string(300, 'n') + "\r\n" + std::string(300, 'm') + std::to_string(salt));
    for (int i = 1; i <= 32; ++i) c.ImN_S05_1[i].setValue(i * 11 + salt);
    for (int i = 0; i <= 24; ++i) c.ImN_S05_2[i].setValue(i * 0.5 + salt);
    for (int i = 0; i <= 5; ++i) c.ImN_S05_3[i].setValue(i + 90 + salt);
    // The choice moves among 2, 3 and 4: salt 1 picks 3, salt 2 picks 4 and salt 3 picks 2.
    c.SSOption_S05_1[2 + salt % 3].setValue(true);
    c.extra.SSOption1[salt % 2].setValue(true);
    c.extra.ImText1[0].setText("ｶﾅ" + std::to_string(salt));
    c.extra.ImNumber1[21].setValue(35.5 + salt);
    c.extra.ImNumber1[0].setValue(139.25 + salt);
    c.extra.SSCheck1[0].setValue(salt % 2);
    // The codes live in the shared case state, not on the card, so a snapshot of the card does not
    // cover them.
    auto& codes = cases::caseState().TextCodesS05;
    for (int i = 1; i <= 36; ++i) codes(i, 1) = i + 1000 * salt;
    for (int i = 1; i <= 19; ++i) codes(i, 2) = i + 2000 * salt;
}

class RentalCasesTest : public CaseStoreTest {
protected:
    void TearDown() override {
        cases::releaseStoreCards();
        CaseStoreTest::TearDown();
    }
    // Saves under the key in CurrentCaseS05; the key boxes keep what they had. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    void store(const std::string& name, double number, int salt) {
        fill(card, salt);
        cases::caseState().CurrentCaseS05 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveS05(), SaveResult::Saved);
    }
    // Changes the boxes only. CurrentCaseS05 still names the case before, which is what a load of
    // an unknown key copies from.
    void setKey(const std::string& name, double number) {
        card.ImT_S05_1[0].setText(name);
        card.ImN_S05_1[0].setValue(number);
    }
    // The flag is raised anew for each load. Without a direction the key is read from the boxes.
    void load(std::optional<int> direction = std::nullopt) {
        cases::caseState().NoSaveBeforeLoadS05 = 1;
        Sou_jirei::LoadS05(direction);
    }
    // Reads through a connection of its own, so it counts what has reached the file, not what the
    // card holds.
    long long count(const std::string& sql) {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        return db.openRecordset(sql)[0].toLong();
    }

    // Must stay declared before card, which is initialised from it.
    forms::HeadlessUi ui;
    TestRentalCard& card = ui.load<TestRentalCard>();
};

TEST_F(RentalCasesTest, EveryStoredControlComesBackAndTheNotesStayWhole) {
    store("A", 1, 1);
    auto before = flatSnapshot(card);
    auto extraBefore = flatSnapshot(card.extra);
    // An id looks like ImT_S05_1(11): skipping the array name and the bracket leaves "11)", and
    // stoi stops at the bracket. Boxes whose text is not stored are expected back empty.
    for (auto& [id, value] : before)
        for (const char* array : {"ImT_S05_1", "ImT_S05_2"})
            if (id.rfind(std::string(array) + "(", 0) == 0 &&
                unstoredText(array, std::stoi(id.substr(std::string(array).size() + 1))))
                value = "";
    // store() never wrote the key boxes, but the load fills them, so the expected snapshot gets
    // the key by hand.
    before["ImT_S05_1(0)"] = "A";
    before["ImN_S05_1(0)"] = std::to_string(1.0);
    // A copy, not a reference; otherwise the later comparison would set the state against itself.
    auto codes = cases::caseState().TextCodesS05;

    // Clearing first makes sure that what is compared afterwards came from the file and was not
    // simply left on the card.
    Sou_jirei::ClearS05Card();
    EXPECT_TRUE(card.SSOption_S05_1[2].value());
    EXPECT_EQ(card.ImN_S05_3[4].value(), 100);
    EXPECT_EQ(card.ImN_S05_3[2].value(), 0);
    EXPECT_EQ(card.extra.ImText1[0].text(), "");
    setKey("A", 1);
    card.landKindChecks = 0;
    load();
    EXPECT_EQ(flatDifferences(before, flatSnapshot(card)), "");
    EXPECT_EQ(flatDifferences(extraBefore, flatSnapshot(card.extra)), "");
    EXPECT_EQ(cases::caseState().TextCodesS05.cells, codes.cells);
    EXPECT_EQ(card.calculations, 1 + 1);  // the save's and the load's
    EXPECT_EQ(card.landKindChecks, 1);
    EXPECT_FALSE(cases::caseState().CardLoadingS05);

    // The counts equal what fill() sets: 32 + 25 + 6 = 63 numbers and 36 + 19 = 55 codes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例２"), 63);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例３"), 55);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE LENGTH(特記事項) = 603 AND 付近目標物 IS NULL"), 1);
    // Saving the same key again replaces its rows; if it added them the count would be 126.
    EXPECT_EQ(Sou_jirei::SaveS05(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例２"), 63);
}

// A save that fails (here a disk that fills at each size in turn) leaves the stored case as it was,
// every row of its three tables; the save that goes through changes it.
TEST_F(RentalCasesTest, ASaveThatFailsLeavesTheStoredCaseAsItWas) {
    using testing_support::dumpDatabase;
    store("A", 1, 1);
    const auto before = dumpDatabase(inFile("SO_S05.MDB"), "SO_S05.MDB");
    int failed = 0;
    bool saved = false;
    // Room grows by 2048 bytes a turn from nothing, at most 129 turns, and the loop ends at the
    // first save that succeeds.
    for (long long room = 0; room <= 256 * 1024 && !saved; room += 2048) {
        SCOPED_TRACE(room);
        // Salt 4 differs from the stored salt 1, so a partly written save would show in the dump.
        fill(card, 4);
        cases::caseState().CurrentCaseS05 = {"A", 1};
        {
            // The inner block ends before the dump is taken, so the disk limit is gone when the
            // store is read.
            testing_support::FullDisk disk(room);
            // A failure may come back as a result or as an exception; either way saved stays
            // false.
            try {
                saved = Sou_jirei::SaveS05() == SaveResult::Saved;
            } catch (const std::exception&) {
            }
        }
        const auto now = dumpDatabase(inFile("SO_S05.MDB"), "SO_S05.MDB");
        if (saved) EXPECT_NE(now, before);
        else EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, now)), "");
        if (!saved) ++failed;
    }
    // The loop can also end by running out of sizes, which must not pass as a success.
    EXPECT_TRUE(saved);
    EXPECT_GT(failed, 0);  // the disk did fill before the save went through
}

// 公示基準区分: 2 for 基準, 1 otherwise (公示, or neither chosen); a stored 2 shows 基準, any other
// stored value, an empty one included, 公示. An unknown 事例区分公開 shows none of its choices.
TEST_F(RentalCasesTest, ClassesStoredAsUnsetOrUnknown) {
    struct Save {
        bool publicPoint, reference;
        double stored;
    } saves[] = {{false, true, 2}, {true, false, 1}, {false, false, 1}};
    for (const Save& s : saves) {
        // fill() with salt 1 switches 基準 on, so both choices are then set explicitly, or the
        // "neither" row would not be tested.
        fill(card, 1);
        card.extra.SSOption1[0].setValue(s.publicPoint);
        card.extra.SSOption1[1].setValue(s.reference);
        cases::caseState().CurrentCaseS05 = {"A", 1};
        ASSERT_EQ(Sou_jirei::SaveS05(), SaveResult::Saved);
        // The cast gives the SQL a plain 2 instead of 2.000000.
        EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 事例区分 = " + std::to_string(int(s.stored))), 1)
            << s.publicPoint << s.reference;
    }
    struct Load {
        const char* stored;
        bool reference;
    } loads[] = {{"NULL", false}, {"0", false}, {"1", false}, {"2", true}, {"7", false}};
    for (const Load& l : loads) {
        {
            // The block closes this connection before the card loads the changed row. The 5 lies
            // outside choices 2 to 4.
            auto db = dao::Database::open(inFile("SO_S05.MDB"));
            db.execute(std::string("UPDATE 賃貸事例１ SET 事例区分 = ") + l.stored + ", 事例区分公開 = 5");
        }
        setKey("A", 1);
        load();
        EXPECT_EQ(card.extra.SSOption1[0].value(), !l.reference) << l.stored;
        EXPECT_EQ(card.extra.SSOption1[1].value(), l.reference) << l.stored;
        for (int i = 2; i <= 4; ++i) EXPECT_FALSE(card.SSOption_S05_1[i].value()) << i;
    }
    // The last load showed 公示 for a stored 7 and no choice for the 5, so saving it writes 1 and 0:
    // the unknown values do not survive a save.
    EXPECT_EQ(Sou_jirei::SaveS05(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 事例区分 = 1 AND 事例区分公開 = 0"), 1);
}

TEST_F(RentalCasesTest, SteppingFollowsTheKeyOrderOfTheFile) {
    // Creates the file without a case, so the step below has nowhere to go.
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, inFile("SO_S05.MDB"));
    setKey("A", 1);
    ui.answerMsgBox("対象データが存在しません。", forms::vbOK);
    load(2);
    EXPECT_EQ(card.calculations, 1);  // recomputed all the same

    // Saved out of order on purpose. The expected order A, a, B ignores case; a plain byte order
    // would put a after B.
    store("B", 1, 2);
    store("a", 2, 3);
    store("A", 1, 4);
    // Direction 2 goes forward and 1 back. At either end the message appears and the key stays.
    // From Z, which is not stored, 2 lands on the last case and 1 on the first, without a message.
    const struct {
        const char* fromName;
        double fromNumber;
        int direction;
        const char* message;
        const char* toName;
        double toNumber;
    } steps[] = {
        {"", 0, 2, "", "A", 1},       {"A", 1, 2, "", "a", 2}, {"B", 1, 2, "最後のデータです。", "B", 1},
        {"A", 1, 1, "最初のデータです。", "A", 1}, {"Z", 1, 2, "", "B", 1}, {"Z", 1, 1, "", "A", 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.fromName) + " " + std::to_string(s.direction));
        setKey(s.fromName, s.fromNumber);
        // An answer is queued only where a message is due; the check for nothing pending below
        // proves that it was shown.
        if (*s.message) ui.answerMsgBox(s.message, forms::vbOK);
        load(s.direction);
        EXPECT_EQ(cases::caseState().CurrentCaseS05, (cases::CaseKey{s.toName, s.toNumber}));
        EXPECT_TRUE(ui.pending().empty());
    }
    EXPECT_EQ(card.ImT_S05_1[3].text(), shortText(3, 4));  // the case, not only its key

    // Direction 0 loads the key a tool set.
    cases::caseState().CurrentCaseS05 = {"a", 2};
    core::session().BatchRunning = 1;
    core::openFile().CurrentMdbPath = inFile("SO_S05.MDB");
    // The boxes still hold A 1 from the last step, so getting the text of salt 3 shows that the
    // key came from CurrentCaseS05.
    Sou_jirei::LoadS05(0);
    EXPECT_EQ(card.ImT_S05_1[3].text(), shortText(3, 3));
}

TEST_F(RentalCasesTest, KeyNotStoredCopiesThePreviousCaseOrClears) {
    store("A", 1, 1);
    setKey("A", 1);
    load();
    setKey("N", 3);
    // Taken after the new key is typed, so it already holds N and 3, and the copy must leave the
    // whole card as it stands.
    const auto shown = flatSnapshot(card);
    ui.answerMsgBox("N－3のデータは存在しません！　このデータを編集しますか？", forms::vbYes);
    load();
    EXPECT_EQ(flatDifferences(shown, flatSnapshot(card)), "");
    // No save was called: answering yes writes the copy to the file at once, under the new key.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例２ WHERE 管理１ = 'N'"), 63);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例３ WHERE 管理１ = 'N'"), 55);
    // The copy is not complete. These three columns stay null, while 構造 carries over the text of
    // case A.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 管理１ = 'N' AND 備考 IS NULL AND ＥＶ IS NULL "
                    "AND 事例区分公開 IS NULL AND 構造 = '" + shortText(22, 1) + "' AND 公開サイン = 1"),
              1);

    // A number of 0 is left out of the question, which reads "M－". Answering no clears the card
    // but keeps the typed name.
    setKey("M", 0);
    ui.answerMsgBox("M－のデータは存在しません！", forms::vbNo);
    load();
    EXPECT_EQ(card.ImT_S05_1[0].text(), "M");
    EXPECT_EQ(card.ImT_S05_1[3].text(), "");
    EXPECT_EQ(card.ImN_S05_3[5].value(), 100);

    // With no current case there is nothing to copy, so even a yes stores no row for P.
    cases::caseState().CurrentCaseS05 = {};
    setKey("P", 1);
    ui.answerMsgBox("P－1のデータは存在しません！", forms::vbYes);
    load();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 管理１ = 'P'"), 0);

    // An empty name makes the load do nothing, without a question, and makes the save answer
    // NoKey.
    setKey("", 0);
    card.ImT_S05_1[3].setText("そのまま");
    load();
    EXPECT_EQ(card.ImT_S05_1[3].text(), "そのまま");
    EXPECT_EQ(Sou_jirei::SaveS05(), SaveResult::NoKey);
}

TEST_F(RentalCasesTest, RestoreOverwriteQuestion) {
    store("A", 1, 1);
    fill(card, 2);
    core::session().BatchRunning = 1;
    core::openFile().CurrentMdbPath = inFile("SO_S05.MDB");
    // The second button of msg1 declines the overwrite, so 評価員 must still hold the text of salt 1.
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
    EXPECT_EQ(Sou_jirei::SaveS05(1), SaveResult::Skipped);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 評価員 = '" + shortText(3, 1) + "'"), 1);
    // With this choice set the same save goes through, and 評価員 changes to the text of salt 2.
    core::session().OverwriteChoice = 2;
    EXPECT_EQ(Sou_jirei::SaveS05(1), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 賃貸事例１ WHERE 評価員 = '" + shortText(3, 2) + "'"), 1);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalCasesTest, CreationInBothLayouts) {
    for (const char* prefix : {"SO_S05", "KAN_S05", "CRD_S05", "KO_S05", "CO_S05", "SO_Z01"}) {
        SCOPED_TRACE(prefix);
        const std::string path = inFile(std::string(prefix) + ".MDB");
        dao::Database handle;
        Sou_jirei::CreateS05DatabaseBySchema(prefix, 0, path, handle);
        // The handle passed in must come back closed, whether or not the prefix led to a file;
        // SO_Z01 creates none.
        EXPECT_FALSE(handle.isOpen());
        EXPECT_EQ(std::filesystem::exists(path), std::string(prefix) != "SO_Z01");
    }
    // An empty path has to pass without an exception.
    Sou_jirei::CreateS05Database("");
    Sou_jirei::CreateS05Database(inFile("OLD.MDB"));
    auto fields = [&](const std::string& file) {
        auto db = dao::Database::open(inFile(file));
        return db.openTable("賃貸事例１").fieldCount();
    };
    // The older layout has 13 fields fewer in this table, 52 against 65.
    EXPECT_EQ(fields("KO_S05.MDB"), 65);
    EXPECT_EQ(fields("OLD.MDB"), 52);

    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    {
        // Written with half-width names and read back below with full-width ones: both must reach
        // the same column.
        auto rs = db.openTable("賃貸事例１");
        rs.AddNew();
        rs["管理1"] = "A";
        rs["管理2"] = 1;
        rs["EV"] = "有";
        rs["OAフロアー"] = "無";
        rs.Update();
    }
    auto rs = db.openRecordset("SELECT * FROM 賃貸事例１");
    EXPECT_EQ(rs["ＥＶ"].toText(), "有");
    EXPECT_EQ(rs["ＯＡフロアー"].toText(), "無");
    db.execute("INSERT INTO 賃貸事例２ VALUES ('A', 1, 1, 1, 5)");
    // The two rows differ only in the fifth column, so the refusal shows that the unique key lies
    // within the first four.
    EXPECT_ANY_THROW(db.execute("INSERT INTO 賃貸事例２ VALUES ('A', 1, 1, 1, 6)"));
}

}  // namespace
