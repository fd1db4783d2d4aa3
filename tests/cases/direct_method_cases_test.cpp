// The direct-method income cases on the card Qv_SO_S01: every stored control round-trips, stepping
// follows the key order within the card's kind, a key that is not stored copies the previous case or
// clears the card, the linked rental cases are refreshed, and the standard-floor row is found.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_fixture.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_layouts.h"
#include "cases/store_cards.h"
#include "core/base/frm_msg.h"
#include "flat_test_cards.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "support/temp_dir.h"

namespace {

using cases::SaveResult;

// Every stored control of the card with values that differ by control and by salt. Row 2 of the
// breakdown holds the standard floor 3F.
void fill(TestDirectMethodCard& c, int salt) {
    for (int i = 1; i <= 17; ++i) c.ImT_S01_1[i].setText("字" + std::to_string(i + salt));
    c.ImT_S01_1[11].setText(" 地区" + std::to_string(salt));  // stored without its blanks
    for (int i = 1; i <= 22; ++i) c.ImN_S01_1[i].setValue(i * 10 + salt);
    c.SSOption_S01_1[salt % 3].setValue(true);
    c.SSOption_S01_1[3 + salt % 2].setValue(true);
    c.SSCheck_S01_1[0].setValue(salt % 2);
    c.SSCheck_S01_1[1].setValue(1 - salt % 2);
    for (int i = 0; i <= 5; ++i) c.ImT_S01_2[i].setText(i % 2 ? "番" + std::to_string(i + salt) : "");
    for (int i = 0; i <= 47; ++i) c.ImN_S01_2[i].setValue(i + 0.5 + salt);
    for (int i : {0, 14, 28}) c.ImN_S01_2[i].setValue(0);  // no linked rental case
    c.ImN_S01_2[44].setValue(3);
    c.ImN_S01_2[45].setValue(0);
    for (int i = 0; i <= 2; ++i) c.SSCheck_S01_2[i].setValue((i + salt) % 2);
    for (int r = 1; r <= 8; ++r)
        for (int col = 1; col <= 15; ++col) {
            std::string t = std::to_string(r * 100 + col + salt);
            if (col == 1 || col == 8) t = (r + col + salt) % 2 ? "1" : "0";
            else if (col == 2 || col == 5) t = r == 8 ? "" : (col == 2 ? "区" : "用") + std::to_string(r + salt);
            else if (col == 6) t = std::to_string(r + salt) + ".25";
            else if (col == 11 && r == 3) t = "";  // an empty cell
            c.vaSpread_S01_3.SetText(col, r, t);
        }
    c.vaSpread_S01_3.SetText(2, 2, "");
    c.vaSpread_S01_3.SetText(3, 2, "1");
    c.vaSpread_S01_3.SetText(4, 2, "5");
    for (int i = 0; i <= 2; ++i) c.ImT_S01_3[i].setText("収" + std::to_string(i + salt));
    for (int i = 0; i <= 31; ++i) c.ImN_S01_3[i].setValue(i * 3 + salt);
    for (int i = 0; i <= 22; ++i) c.ImN_S01_4[i].setValue(i * 4 + salt);
    for (int i = 0; i <= 2; ++i) c.ImT_S01_5[i].setText("費" + std::to_string(i + salt));
    for (int i = 0; i <= 30; ++i) c.ImN_S01_5[i].setValue(i * 5 + salt);
    c.ImT_S01_6[0].setText(std::string(600, 'b') + std::to_string(salt));
    for (int i = 0; i <= 27; ++i) c.ImN_S01_6[i].setValue(i * 6 + salt);
    for (int n = 1; n <= 17; ++n) cases::caseState().TextCodesS01(n, 1) = n * 100 + salt;
}

void setKey(TestDirectMethodCard& c, const std::string& name, double number) {
    c.ImT_S01_1[0].setText(name);
    c.ImN_S01_1[0].setValue(number);
}

class DirectMethodCasesTest : public CaseStoreTest {
protected:
    void TearDown() override {
        cases::releaseStoreCards();
        CaseStoreTest::TearDown();
    }
    // Saves the card's contents (salt) as the case, kind 0 or 1, outside any load.
    void store(const std::string& name, double number, int kind, int salt = 1) {
        fill(card, salt);
        card.SSOption_S01_1[3 + kind].setValue(true);
        cases::caseState().CurrentCaseS01 = {name, number};
        ASSERT_EQ(Sou_jirei::SaveS01(), SaveResult::Saved);
    }
    long long count(const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        return db.openRecordset(sql, params)[0].toLong();
    }
    // Loads the key the card's key boxes show (no save first), or steps.
    void load(std::optional<int> mode = std::nullopt, int kind = 0) {
        cases::caseState().NoSaveBeforeLoadS01 = 1;
        int notice = -1;
        Sou_jirei::LoadS01(mode, kind, notice);
    }

    forms::HeadlessUi ui;
    TestDirectMethodCard& card = ui.load<TestDirectMethodCard>();
};

TEST_F(DirectMethodCasesTest, EveryStoredControlComesBack) {
    store("A", 1, 0, 1);
    auto before = flatSnapshot(card);
    before["ImT_S01_1(11)"] = "地区1";
    before["ImT_S01_1(0)"] = "A";
    before["ImN_S01_1(0)"] = std::to_string(1.0);
    // Not stored; the load derives 48-53 and clears 54.
    before["ImN_S01_2(48)"] = std::to_string(6 * 3 + 1.0);  // ⑰ yield wins over ⑯
    before["ImN_S01_2(49)"] = std::to_string(5 * 3 + 1.0);
    before["ImN_S01_2(50)"] = std::to_string(212 + 1.0);  // standard-floor row 2
    before["ImN_S01_2(51)"] = std::to_string(213 + 1.0);
    before["ImN_S01_2(52)"] = std::to_string(210 + 1.0);
    before["ImN_S01_2(53)"] = std::to_string(0 + 1.0);
    before["ImN_S01_2(54)"] = std::to_string(0.0);
    before["ImText2(0)"] = "A－1（字3）";  // the card's title names the case loaded
    const auto codes = cases::caseState().TextCodesS01;

    Sou_jirei::ClearS01Card(0);
    EXPECT_TRUE(card.SSOption_S01_1[3].value());
    EXPECT_EQ(card.ImN_S01_2[21].value(), 100);
    EXPECT_EQ(cases::caseState().TextCodesS01(5, 1), 0);
    setKey(card, "A", 1);
    card.calculations = 0;
    load();
    EXPECT_EQ(flatDifferences(before, flatSnapshot(card)), "");
    EXPECT_EQ(cases::caseState().TextCodesS01.cells, codes.cells);
    EXPECT_EQ(cases::caseState().KijunkaiRowS01, 2);
    EXPECT_EQ(card.calculations, 1);
    EXPECT_FALSE(card.calculatedWhileLoading);
    EXPECT_FALSE(cases::caseState().CardLoadingS01);

    // Every value row, once; saving again adds none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２"), 304);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法３"), 17);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 頁番号 = 3 AND 値番号 IN (102, 105) AND 値 IS NULL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 頁番号 = 3 AND 値番号 = 815 AND 値 = 816"), 1);
    EXPECT_EQ(Sou_jirei::SaveS01(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２"), 304);
    auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
    auto rs = db.openRecordset("SELECT * FROM 直接法１");
    EXPECT_EQ(rs["用途1"].toText(), "字6");
    EXPECT_EQ(rs["宅地区分"].toLong(), 2);
    EXPECT_EQ(rs["一般大規模区分"].toLong(), 0);
    EXPECT_EQ(rs["算出区分2"].toText(), "");
    EXPECT_EQ(rs["収益用途7"].toText(), "用8");
}

TEST_F(DirectMethodCasesTest, SteppingFollowsTheKeyOrderWithinTheKind) {
    // Kind 0 without cases, then the cases of both kinds.
    store("K", 1, 1);
    setKey(card, "A", 1);
    const auto shown = flatSnapshot(card);
    ui.answerMsgBox("対象データが存在しません。", forms::vbOK);
    load(2, 0);
    EXPECT_EQ(flatSnapshot(card), shown);

    store("B'", 1, 0, 2);
    store("a", 2, 0, 3);
    store("A", 1, 0, 4);
    store("C", 1, 1, 5);
    const struct {
        const char* fromName;
        double fromNumber;
        int mode;
        int kind;
        const char* message;  // "" none
        const char* toName;
        double toNumber;
    } steps[] = {
        {"A", 1, 2, 0, "", "a", 2},                    // letter case and width aside, then 管理２
        {"a", 2, 2, 0, "", "B'", 1},
        {"B'", 1, 2, 0, "最後のデータです。", "B'", 1},
        {"A", 1, 1, 0, "最初のデータです。", "A", 1},
        {"B'", 1, 1, 0, "", "a", 2},
        {"Z", 9, 1, 0, "", "A", 1},                    // a key not stored: previous goes to the first
        {"Z", 9, 2, 0, "", "B'", 1},                   // next to the last
        {"", 0, 2, 0, "", "A", 1},                     // from no key, to the first
        {"C", 1, 1, 1, "最初のデータです。", "C", 1},  // never leaves the kind
        {"K", 1, 1, 1, "", "C", 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.fromName) + " mode " + std::to_string(s.mode));
        setKey(card, s.fromName, s.fromNumber);
        if (*s.message) ui.answerMsgBox(s.message, forms::vbOK);
        load(s.mode, s.kind);
        EXPECT_EQ(cases::caseState().CurrentCaseS01, (cases::CaseKey{s.toName, s.toNumber}));
        EXPECT_EQ(card.ImT_S01_1[0].text(), s.toName);
        EXPECT_TRUE(ui.pending().empty());
    }
    // The case is loaded, not only its key.
    EXPECT_EQ(card.ImT_S01_1[5].text(), "字10");
}

TEST_F(DirectMethodCasesTest, KeyNotStoredCopiesThePreviousCaseOrClears) {
    store("A", 1, 0, 1);
    setKey(card, "A", 1);
    load();
    // Yes: the case shown before is copied under the new key, the card unchanged.
    setKey(card, "N", 7);
    auto shown = flatSnapshot(card);
    ui.answerMsgBox("N－7のデータは存在しません！　このデータを編集しますか？", forms::vbYes);
    load();
    auto after = flatSnapshot(card);
    EXPECT_NE(after["ImText2(0)"], shown["ImText2(0)"]);  // the title follows the key
    after.erase("ImText2(0)");
    shown.erase("ImText2(0)");
    EXPECT_EQ(flatDifferences(shown, after), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 管理１ = 'N' AND 管理２ = 7"), 304);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法１ WHERE 管理１ = 'N' AND 地域地区２ IS NULL AND 用途１ = '字6'"), 1);

    // No: cleared but the key.
    setKey(card, "M", 0);
    ui.answerMsgBox("M－のデータは存在しません！", forms::vbNo);
    load();
    EXPECT_EQ(card.ImT_S01_1[0].text(), "M");
    EXPECT_EQ(card.ImT_S01_1[5].text(), "");
    EXPECT_EQ(card.ImN_S01_3[3].value(), 0);
    EXPECT_EQ(cases::caseState().CurrentCaseS01, (cases::CaseKey{"M", 0}));

    // A new key on a card that showed no case copies nothing.
    cases::caseState().CurrentCaseS01 = {};
    setKey(card, "P", 1);
    ui.answerMsgBox("P－1のデータは存在しません！", forms::vbYes);
    load();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法１ WHERE 管理１ = 'P'"), 0);

    // No key and no mode: nothing at all.
    setKey(card, "", 0);
    card.ImT_S01_1[5].setText("そのまま");
    load();
    EXPECT_EQ(card.ImT_S01_1[5].text(), "そのまま");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCasesTest, OlderBadDebtRowAndLinkedRentalCases) {
    store("A", 1, 0, 1);
    const double stored3 = card.ImN_S01_2[3].value(), stored15 = card.ImN_S01_2[15].value();
    {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        db.execute("DELETE FROM 直接法２ WHERE 頁番号 = 3 AND 値番号 = 18");
        db.execute("UPDATE 直接法２ SET 値 = 777 WHERE 頁番号 = 5 AND 値番号 = 14");
        db.execute("UPDATE 直接法１ SET ㎡管理番号１ = 'R', ㎡管理番号２ = 'gone', ㎡管理番号３ = 'gone2'");
        db.execute("UPDATE 直接法２ SET 値 = 5 WHERE 頁番号 = 2 AND 値番号 IN (0, 14, 28)");
    }
    {
        auto r = store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
    }
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号) VALUES ('r', 5, '賃-')");
        const double rows[][3] = {{1, 2, 11}, {1, 3, 201}, {3, 0, 2500}, {3, 5, 98}};
        for (const auto& row : rows)
            db.execute("INSERT INTO 賃貸事例２ VALUES ('R', 5, ?, ?, ?)", {row[0], row[1], row[2]});
    }
    cases::caseState().CurrentCaseS05 = {"shown", 3};
    setKey(card, "A", 1);
    ui.answerMsgBox("gone－5の賃貸事例のカードが存在しません！採用した後に削除されています。", forms::vbOK);
    ui.answerMsgBox("gone2－5の賃貸事例のカードが存在しません！", forms::vbOK);
    load();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(card.ImN_S01_3[18].value(), 777);  // the bad-debt loss from the older row
    EXPECT_EQ(card.ImT_S01_2[1].text(), "賃-");
    EXPECT_EQ(card.ImN_S01_2[1].value(), 11);
    EXPECT_EQ(card.ImN_S01_2[2].value(), 201);
    EXPECT_EQ(card.ImN_S01_2[3].value(), stored3);  // no row: the stored value stays
    EXPECT_EQ(card.ImN_S01_2[4].value(), 2500);
    EXPECT_EQ(card.ImN_S01_2[8].value(), 98);
    // A case deleted since its adoption keeps its key, shown gone, and its values.
    EXPECT_EQ(card.ImT_S01_2[2].text(), "gone");
    EXPECT_EQ(card.ImN_S01_2[14].value(), 5);
    EXPECT_EQ(card.ImN_S01_2[15].value(), stored15);
    EXPECT_EQ(card.ImT_S01_2[2].foreColor(), 0x0000FF);
    EXPECT_NE(card.ImN_S01_2[14].toolTip().find("賃貸事例マスタにありません"), std::string::npos);
    EXPECT_TRUE(card.ImT_S01_2[0].toolTip().empty());
    EXPECT_EQ(cases::caseState().CurrentCaseS05, (cases::CaseKey{"shown", 3}));
    EXPECT_EQ(Sou_jirei::SaveS01(), SaveResult::Saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法１ WHERE ㎡管理番号２ = 'gone'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 頁番号 = 2 AND 値番号 = 14 AND 値 = 5"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 頁番号 = 3 AND 値番号 = 18 AND 値 = 777"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法２ WHERE 頁番号 = 5 AND 値番号 = 14 AND 値 = 777"), 1);

    // Notice 0: one general message, then silence.
    setKey(card, "A", 1);
    {
        auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
        db.execute("UPDATE 直接法１ SET ㎡管理番号２ = 'gone', ㎡管理番号３ = 'gone2'");
    }
    int notice = 0;
    ui.answerMsgBox("採用した賃貸事例のカードが存在しない事例があります（採用した後に削除されています）。", forms::vbOK);
    cases::caseState().NoSaveBeforeLoadS01 = 1;
    Sou_jirei::LoadS01(std::nullopt, 0, notice);
    EXPECT_EQ(notice, 1);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCasesTest, OverwriteQuestionAndFilesThatCannotBeRead) {
    store("A", 1, 0, 1);
    fill(card, 2);
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
    EXPECT_EQ(Sou_jirei::SaveS01(1), SaveResult::Skipped);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 直接法１ WHERE 用途１ = '字6'"), 1);

    // A file of another kind at the name: told, and the card stays.
    std::filesystem::remove(inFile("Qv_SO_S01.MDB"));
    { dao::Database::create(inFile("Qv_SO_S01.MDB")).execute("CREATE TABLE t (x)"); }
    setKey(card, "A", 1);
    const auto shown = flatSnapshot(card);
    try {
        load();
        FAIL() << "the load went through";
    } catch (const forms::NumberedError& e) {
        EXPECT_NE(std::string(e.what()).find("事例データ「Qv_SO_S01.MDB」を読み込めません。"), std::string::npos);
    }
    EXPECT_EQ(flatSnapshot(card), shown);
    EXPECT_FALSE(cases::caseState().CardLoadingS01);
}

TEST_F(DirectMethodCasesTest, CreationByPrefix) {
    const struct {
        const char* prefix;
        bool creates;
    } prefixes[] = {{"SO_S01", true}, {"CRD_S01", true}, {"KO_S01", true}, {"CO_S01", true}, {"SO_Z01", false}};
    for (const auto& p : prefixes) {
        SCOPED_TRACE(p.prefix);
        const std::string path = inFile(std::string(p.prefix) + ".MDB");
        dao::Database handle;
        Sou_jirei::CreateChokusetsuhouDatabase(p.prefix, 0, path, handle);
        EXPECT_FALSE(handle.isOpen());
        EXPECT_EQ(std::filesystem::exists(path), p.creates);
    }
    auto db = dao::Database::open(inFile("KO_S01.MDB"));
    {
        auto rs = db.openTable("直接法１");
        rs.AddNew();
        rs["管理1"] = "A";
        rs["管理2"] = 1;
        rs["用途1"] = "x";
        rs.Update();
    }
    EXPECT_EQ(db.openRecordset("SELECT * FROM 直接法１")["用途１"].toText(), "x");
    EXPECT_ANY_THROW(db.execute("INSERT INTO 直接法１ (管理１, 管理２) VALUES ('A', 1)"));
    db.execute("INSERT INTO 直接法１ (管理１, 管理２) VALUES ('A', 2)");
}

TEST_F(DirectMethodCasesTest, StandardFloorRow) {
    using Rows = std::array<cases::FloorRow, 5>;
    const struct {
        const char* what;
        double f, b;
        Rows rows;
        int expected;
    } cases_[] = {
        {"classes", 3, 0, {{{"地下", 1, 1}, {"", 1, 2}, {"", 3, 10}}}, 3},
        {"last match wins", 1, 0, {{{}, {"", 1, 1}, {"", 1, 5}}}, 3},
        {"penthouse skipped", 5, 0, {{{"塔屋", 5, 5}}}, 0},
        {"one block counts", 5, 0, {{{"一括", 5, 5}}}, 1},
        {"below ground", 0, 1, {{{"地下", 1, 0}}}, 1},
        {"below ground only underground rows", 0, 1, {{{"", 1, 1}}}, 0},
        {"both floors", 1, 1, {{{"", 1, 1}}}, 0},
        {"no floor", 0, 0, {{{"", 1, 1}}}, 0},
        {"reversed range", 4, 0, {{{"", 5, 3}}}, 0},
        {"halves to even", 2, 0, {{{"", 2.5, 2.5}}}, 1},
    };
    for (const auto& c : cases_) EXPECT_EQ(cases::kijunkaiRow(c.f, c.b, c.rows), c.expected) << c.what;

    EXPECT_EQ(Sou_jirei::FindKijunkaiRow("A", 1), 0);  // no file
    store("A", 1, 0, 1);
    EXPECT_EQ(Sou_jirei::FindKijunkaiRow("A", 1), 2);
    EXPECT_EQ(cases::caseState().KijunkaiRowS01, 2);
    EXPECT_EQ(Sou_jirei::FindKijunkaiRow("B", 1), 0);
}

}  // namespace

// Every per-㎡ figure of the card, the leasehold income per ㎡ included, is 0 without 地積; negative
// incomes round as their mirror image.
TEST(DirectMethodArithmetic, PerSquareMetreGuardsAZeroArea) {
    struct Case { double amount, area, expected; };
    for (const Case& c : {Case{1234567, 300, 4115}, Case{-1234567, 300, -4115}, Case{-2.5, 1, -3},
                          Case{98765, 0, 0}, Case{-98765, 0, 0}, Case{0, 0, 0}, Case{1e308, 1e-10, 0}})
        EXPECT_EQ(cases::PerSquareMetre(c.amount, c.area), c.expected) << c.amount << " / " << c.area;
}
