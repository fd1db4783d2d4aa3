// The development cases on the card Qv_SO_Z01: every stored control round-trips (texts, options,
// the cost grids, the standardisation texts, codes), stepping stays within the card's kind, a key
// that is not stored copies the previous case, and copy and deletion leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_fixture.h"
#include "cases/case_delete.h"
#include "cases/development_cases.h"
#include "cases/flat_layouts.h"
#include "cases/store_cards.h"
#include "flat_test_cards.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "store/aux_databases.h"

namespace {

using cases::SaveResult;

// Index 0 of ImT_Z01_1 and ImN_Z01_1 is left out because it holds the case key, which setKey()
// writes. The salt shifts the values so that stored cases can be told apart, and its parity picks
// the options: salt 1 sets options 5 and 3.
void fill(TestDevelopmentCard& c, int salt) {
    for (int i = 1; i <= 31; ++i) c.ImT_Z01_1[i].setText(shortText(i, salt));
    c.ImT_Z01_1[6].setText("  所在" + std::to_string(salt));  // stored as typed, shown without leading blanks
    for (int i = 0; i <= 25; ++i) c.ImT_Z01_2[i].setText(shortText(i + 10, salt));
    for (int i = 0; i <= 24; ++i) c.ImT_Z01_3[i].setText(shortText(i + 20, salt));
    // Replaces the short text just set with 501 characters (salt 1), so a text cut on its way to
    // the file or back fails the round trip.
    c.ImT_Z01_3[24].setText(std::string(500, 'r') + std::to_string(salt));
    for (int i = 0; i <= 5; ++i) c.ImT_Z01_4[i].setText("補" + std::to_string(i + salt));
    for (int i = 1; i <= 45; ++i) c.ImN_Z01_1[i].setValue(i * 2 + salt);
    for (int i = 0; i <= 8; ++i) c.ImN_Z01_2[i].setValue(i + 0.5 + salt);
    for (int i = 0; i <= 16; ++i) c.ImN_Z01_3[i].setValue(i * 3 + salt);
    for (int i = 0; i <= 15; ++i) c.ImN_Z01_4[i].setValue(i * 4 + salt);
    for (int i = 0; i <= 16; ++i) c.ImN_Z01_5[i].setValue(i * 5 + salt);
    // A non-zero figure here takes the place of ImN_Z01_1[31] in the file, as the test with 104
    // shows; 0 lets that box's own 63 (31 × 2 + 1, salt 1) round-trip.
    c.ImN_Z01_5[3].setValue(0);  // no time adjustment on the corrections panel
    c.SSOption_Z01_1[4 + salt % 2].setValue(true);
    c.SSOption_Z01_1[2 + salt % 2].setValue(true);
    c.SSCheck_Z01_2.setValue(salt % 2);
    // Rows past these counts get an empty name but keep their figures, so a save that skipped
    // unnamed rows would be noticed.
    const int named[3] = {12, 9, 7};
    for (int g = 0; g < 3; ++g) {
        auto& grid = c.vaSpread_Z01_4[g];
        for (int r = 1; r <= TestDevelopmentCard::kGridRows[g]; ++r) {
            grid.SetText(1, r, r <= named[g] ? "項" + std::to_string(g * 100 + r + salt) : "");
            grid.SetText(2, r, std::to_string(g * 1000 + r * 10 + salt));
            grid.SetText(3, r, r == 2 ? "" : std::to_string(g * 1000 + r * 10 + salt) + ".5");
        }
    }
    // These are 30 + 26 + 25 = 81 codes, the row count expected in 造成３. The columns start at 101,
    // 200 and 300 for salt 1, so codes read back into the wrong column differ.
    auto& codes = cases::caseState().TextCodesZ01;
    for (int i = 1; i <= 30; ++i) codes(i, 1) = i + 100 * salt;
    for (int i = 0; i <= 25; ++i) codes(i, 2) = i + 200 * salt;
    for (int i = 0; i <= 24; ++i) codes(i, 3) = i + 300 * salt;
}

class DevelopmentCasesTest : public CaseStoreTest {
protected:
    // The cards are released before the base fixture cleans up, while ui and card still exist:
    // members are destroyed only after TearDown().
    void TearDown() override {
        cases::releaseStoreCards();
        CaseStoreTest::TearDown();
    }
    // Saves under CurrentCaseZ01 and leaves the key boxes alone. The kind is set after fill(),
    // which picks one of the same two options by salt. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void store(const std::string& name, double number, int kind, int salt) {
        fill(card, salt);
        card.SSOption_Z01_1[4 + kind].setValue(true);
        cases::caseState().CurrentCaseZ01 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    }
    void setKey(const std::string& name, double number) {
        card.ImT_Z01_1[0].setText(name);
        card.ImN_Z01_1[0].setValue(number);
    }
    // Without a direction the key in the boxes is loaded; 1 steps back and 2 forward within kind.
    // The flag is set again before each load so that the card's contents are not saved first.
    void load(std::optional<int> direction = std::nullopt, int kind = 0) {
        cases::caseState().NoSaveBeforeLoadZ01 = 1;
        int address = 0;
        Sou_jirei::LoadZ01(direction, kind, address);
    }
    long long count(const std::string& sql) {
        auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
        return db.openRecordset(sql)[0].toLong();
    }

    // Must stay declared before card, whose initialiser uses it.
    forms::HeadlessUi ui;
    TestDevelopmentCard& card = ui.load<TestDevelopmentCard>();
};

TEST_F(DevelopmentCasesTest, EveryStoredControlComesBack) {
    store("A", 1, 0, 1);
    auto before = flatSnapshot(card);
    // store() does not fill the key boxes but the load does, so the expected snapshot is given the
    // key by hand.
    before["ImT_Z01_1(0)"] = "A";
    before["ImN_Z01_1(0)"] = std::to_string(1.0);
    before["ImT_Z01_1(6)"] = "所在1";
    // A copy, so that the codes after the load are not compared with themselves.
    const auto codes = cases::caseState().TextCodesZ01;

    // Clears to kind 1 although A is of kind 0, so option 4 can only come back from the file.
    // Likewise ImN_Z01_5[8] now shows 100 instead of the stored 41.
    Sou_jirei::ClearZ01Card(1);
    EXPECT_TRUE(card.SSOption_Z01_1[5].value());
    EXPECT_TRUE(card.SSOption_Z01_1[2].value());
    EXPECT_EQ(card.ImN_Z01_5[8].value(), 100);
    EXPECT_EQ(card.vaSpread_Z01_4[1].GetText(2, 12), "");
    setKey("A", 1);
    card.landKindChecks = 0;
    load();
    EXPECT_EQ(flatDifferences(before, flatSnapshot(card)), "");
    EXPECT_EQ(cases::caseState().TextCodesZ01.cells, codes.cells);
    EXPECT_TRUE(card.ImN_Z01_1[31].enabled());
    EXPECT_EQ(card.landKindChecks, 1);
    EXPECT_FALSE(cases::caseState().CardLoadingZ01);

    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２"), 176);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成３"), 81);
    // The value number is grid × 1000 + row × 10 + column, with grids counted from 1: 3093 is grid
    // 3, row 9, column 3, filled with 2 × 1000 + 90 + 1 and ".5".
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２ WHERE 頁番号 = 4 AND 値番号 = 3093 AND 値 = 2091.5"), 1);
    // Grid 1, row 2, column 3 was left empty by fill() and is stored as 0, not Null.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２ WHERE 頁番号 = 4 AND 値番号 = 1023 AND 値 = 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成１ WHERE 所在地番 = '  所在1' AND 付帯項目７ = '項208'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成補正 WHERE 付帯標準内容３ = '補6'"), 1);
    // Saving the same case again must replace its rows, not add to them.
    EXPECT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２"), 176);
}

TEST_F(DevelopmentCasesTest, CorrectionsPanelTimeAdjustmentAndUnknownClasses) {
    // store() is not used here because its fill() would set the adjustment back to 0.
    fill(card, 1);
    card.ImN_Z01_5[3].setValue(104);
    cases::caseState().CurrentCaseZ01 = {"A", 1};
    ASSERT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２ WHERE 頁番号 = 1 AND 値番号 = 31 AND 値 = 104"), 1);
    {
        auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
        // Kind 5 matches neither option, so both come up unset after the load, and the next save
        // writes 0.
        db.execute("UPDATE 造成１ SET 一般大規模区分 = 5");
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 造成補正");
    }
    card.ImT_Z01_4[0].setText("前の補正");
    setKey("A", 1);
    load();
    EXPECT_FALSE(card.ImN_Z01_1[31].enabled());
    EXPECT_FALSE(card.SSOption_Z01_1[4].value());
    EXPECT_FALSE(card.SSOption_Z01_1[5].value());
    EXPECT_EQ(card.ImT_Z01_4[0].text(), "前の補正");  // no correction row: the card keeps its texts
    EXPECT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成１ WHERE 一般大規模区分 = 0"), 1);
    // The save creates the missing correction row again from the texts still on the card.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成補正 WHERE 造成標準内容１ = '前の補正'"), 1);
}

// Figures an import left Null show as 0 or empty; a save without a change keeps them Null, and a
// figure the user then types is stored.
TEST_F(DevelopmentCasesTest, NullFiguresLeftAsShownStayNull) {
    store("A", 1, 0, 1);
    const std::string nulls = "SELECT COUNT(*) FROM 造成２ WHERE 頁番号 = 1 AND 値番号 IN (12, 16, 20, 24, 28) AND 値 IS NULL";
    {
        auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
        db.execute("UPDATE 造成２ SET 値 = NULL WHERE 頁番号 = 1 AND 値番号 IN (12, 16, 20, 24, 28)");
    }
    setKey("A", 1);
    // Until this load the boxes still show the figures from store(), such as 25 in box 12.
    load();
    ASSERT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    EXPECT_EQ(count(nulls), 5);
    card.ImN_Z01_1[12].setValue(7);
    ASSERT_EQ(Sou_jirei::SaveZ01(), SaveResult::Saved);
    EXPECT_EQ(count(nulls), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２ WHERE 頁番号 = 1 AND 値番号 = 12 AND 値 = 7"), 1);
}

TEST_F(DevelopmentCasesTest, SteppingStaysWithinTheKind) {
    // Stored out of key order, and with A－1 in the other kind: stepping back from A－2 must report
    // the first case rather than reach A－1.
    store("B", 1, 0, 2);
    store("A", 2, 0, 3);
    store("A", 1, 1, 4);
    const struct {
        const char* fromName;
        double fromNumber;
        int direction;
        int kind;
        const char* message;
        const char* toName;
        double toNumber;
    } steps[] = {
        {"", 0, 2, 0, "", "A", 2},
        {"A", 2, 2, 0, "", "B", 1},
        {"B", 1, 2, 0, "最後のデータです。", "B", 1},
        {"A", 2, 1, 0, "最初のデータです。", "A", 2},
        {"A", 1, 2, 1, "最後のデータです。", "A", 1},
        {"Q", 1, 1, 0, "", "A", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.fromName) + " " + std::to_string(s.direction));
        setKey(s.fromName, s.fromNumber);
        // The answer is queued before the load that opens the box; the check for nothing pending
        // then proves that the message appeared.
        if (*s.message) ui.answerMsgBox(s.message, forms::vbOK);
        load(s.direction, s.kind);
        EXPECT_EQ(cases::caseState().CurrentCaseZ01, (cases::CaseKey{s.toName, s.toNumber}));
        EXPECT_TRUE(ui.pending().empty());
    }
    // The last step starts from Q－1, which is not stored, and lands on A－2, filled with salt 3.
    // The text shows that the case was loaded, not just its key.
    EXPECT_EQ(card.ImT_Z01_1[3].text(), shortText(3, 3));
}

TEST_F(DevelopmentCasesTest, CopyUnderANewKeyAndDeletionLeaveNothingBehind) {
    store("A", 1, 0, 1);
    setKey("A", 1);
    load();
    // Only the boxes change; the current case is still A－1, the source of the copy.
    setKey("N", 2);
    const auto shown = flatSnapshot(card);
    ui.answerMsgBox("N－2のデータは存在しません！　このデータを編集しますか？", forms::vbYes);
    load();
    EXPECT_EQ(flatDifferences(shown, flatSnapshot(card)), "");
    // The copied row has its texts but a Null kind, although the card still shows the option.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成１ WHERE 管理１ = 'N' AND 一般大規模区分 IS NULL AND 団体名 = '" + shortText(7, 1) + "'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成補正 WHERE 管理１ = 'N'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成２ WHERE 管理１ = 'N'"), 176);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成３ WHERE 管理１ = 'N'"), 81);

    // The copy and its drawings go with it, and nothing of A.
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２) VALUES ('造成', 'N', 2, 0)");
    }
    EXPECT_TRUE(Sou_jirei::DeleteJirei(inFile("Qv_SO_Z01.MDB"), "N", 2, "造成"));
    for (const char* table : {"造成１", "造成補正", "造成２", "造成３"}) {
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理１ = 'N'"), 0) << table;
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理１ = 'A'"), 0) << table;
    }
    auto map = dao::Database::open(inFile("SO_MAP.MDB"));
    EXPECT_EQ(map.openRecordset("SELECT COUNT(*) FROM 図形１")[0].toLong(), 0);
    EXPECT_TRUE(Sou_jirei::DeleteZouseiCase(inFile("Qv_SO_Z01.MDB"), "A", 1));
    // No key is needed in the query: N is already deleted, so A held the last row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 造成補正"), 0);
}

// The four Z01 prefixes create a file and SO_S01 creates none; the handle is closed on return
// either way.
TEST_F(DevelopmentCasesTest, CreationByPrefix) {
    for (const char* prefix : {"SO_Z01", "CRD_Z01", "KO_Z01", "CO_Z01", "SO_S01"}) {
        SCOPED_TRACE(prefix);
        const std::string path = inFile(std::string(prefix) + ".MDB");
        dao::Database handle;
        Sou_jirei::CreateZouseiDatabase(prefix, 0, path, handle);
        EXPECT_FALSE(handle.isOpen());
        EXPECT_EQ(std::filesystem::exists(path), std::string(prefix) != "SO_S01");
    }
    auto db = dao::Database::open(inFile("CO_Z01.MDB"));
    EXPECT_EQ(db.openTable("造成１").fieldCount(), 115);
    EXPECT_EQ(db.openTable("造成補正").fieldCount(), 8);
    auto rs = db.openTable("造成１");
    rs.AddNew();
    // Field names with half-width digits must find the columns named with full-width ones; the
    // last check reads 付帯項目７ back by its full-width name.
    rs["管理1"] = "A";
    rs["管理2"] = 1;
    rs["付帯項目7"] = "x";
    rs["備考"] = std::string(600, 'b');
    rs.Update();
    EXPECT_EQ(db.openRecordset("SELECT * FROM 造成１")["付帯項目７"].toText(), "x");
}

}  // namespace
