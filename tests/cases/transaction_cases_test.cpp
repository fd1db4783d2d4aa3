// Loading and saving transaction cases through their cards: the whole card round trip, the missing
// case question, the overwrite question, one transaction per save, and files that cannot be read.
#include <gtest/gtest.h>

#include <map>

#include "case_fixture.h"
#include "cases/card_clear.h"
#include "cases/case_kinds.h"
#include "platform/forms/form_registry.h"
#include "cases/transaction_cases.h"
#include "cases/transaction_databases.h"
#include "cases/store_cards.h"
#include "core/base/frm_msg.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/headless.h"
#include "store/aux_databases.h"
#include "transaction_test_card.h"

namespace {

using cases::SaveResult;

// Every value a card shows that the store keeps, by control, as text.
std::map<std::string, std::string> snapshot(forms::Form& f) {
    std::map<std::string, std::string> out;
    // Labels, pictures, panels and the grids Spd and vaSpread2 match none of the casts, so nothing
    // about them enters the map. A null number box gets its own mark instead of 0, which is why a
    // test that saves an empty box has to patch its expectation.
    for (forms::Control* c : f.controls()) {
        // The keys come out in the form "ImNumber1(60)" or "ImT1(1)", and the tests use them
        // literally to patch single entries.
        const std::string id = c->displayName();
        if (auto* t = dynamic_cast<forms::TextBox*>(c)) out[id] = t->text();
        else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) out[id] = n->isNull() ? "(空)" : std::to_string(n->value());
        else if (auto* b = dynamic_cast<forms::CheckBox*>(c)) out[id] = std::to_string(b->value());
        else if (auto* o = dynamic_cast<forms::OptionButton*>(c)) out[id] = o->value() ? "on" : "off";
        else if (auto* g = dynamic_cast<forms::Grid*>(c); g && c->name() == "vaSpread1")
            for (int r = 1; r <= g->MaxRows(); ++r)
                for (int col = 1; col <= g->MaxCols(); ++col)
                    if (g->cellType(col, r) != forms::CellTypeStaticText)
                        out[id + "[" + std::to_string(r) + "," + std::to_string(col) + "]"] = g->GetText(col, r);
    }
    // This box is dropped here, so no comparison of snapshots sees it.
    out.erase("ImTxtKanriNo");
    return out;
}

// The controls whose values differ between two snapshots, for a readable failure.
std::string differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    // An empty result means that both maps have the same keys and values; the tests compare with
    // "" so that a failure names the controls at fault.
    std::string out;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end()) out += k + " missing; ";
        else if (it->second != v) out += k + ": " + v + " -> " + it->second + "; ";
    }
    // The loop above walks only the keys of a, so keys found only in b need a pass of their own.
    for (const auto& [k, v] : b)
        if (!a.count(k)) out += k + " added; ";
    return out;
}

// Fills every input of the card and its supplement with values that differ by control and by `salt`.
void fill(TestTransactionCard& card, const std::string& name, double number, int salt) {
    card.ImT1[0].setText(name);
    card.ImN1[0].setValue(number);
    card.ImT1[1].setText("事例" + std::to_string(salt));
    card.ImN1[1].setValue(100 + salt);
    // Quarters are exact in binary, so the values can be compared for equality after the round
    // trip. Box 7 with salt 2 gives 7 x 1000.25 + 2 = 7003.75.
    for (int i : card.ImNumber1.indexes()) card.ImNumber1[i].setValue(i * 1000.25 + salt);
    card.ImNumber1[60].clear();  // an empty box is stored as Null and comes back as 0
    for (int i : card.ImText1.indexes())
        card.ImText1[i].setText("テキスト" + std::to_string(i) + "-" + std::to_string(salt));
    // At 181 characters or more this is longer than the 100 that most text boxes take, but within
    // the 400 of box 50, so it exercises the memo path.
    card.ImText1[50].setText(std::string(180, 'm') + std::to_string(salt));
    // The two check boxes always get opposite values, so a mix-up between them would show up as a
    // difference.
    card.SSCheck1[0].setValue(salt % 2);
    card.Check1[0].setValue(1 - salt % 2);
    // Salt 1 turns on Option1(1), salt 2 Option1(2) and salt 3 Option1(0).
    card.Option1[salt % 3].setValue(true);
    auto& g = card.vaSpread1[0];
    // Column 5 is static text: it is not filled here and snapshot skips it. The float column moves
    // in steps of 1.25, so its two decimal places lose nothing, and the number column is kept
    // negative to cover the sign.
    for (int r = 1; r <= GeneralCardForm::kRows; ++r) {
        g.SetText(1, r, "街路" + std::to_string(r + salt));
        g.SetText(2, r, std::to_string(r * 1.25 + salt));
        g.SetText(3, r, std::to_string(-r - salt));
        g.SetText(4, r, (r + salt) % 2 ? "1" : "0");
    }
    auto& s = card.supplement();
    for (int i : s.ImNumber1.indexes()) s.ImNumber1[i].setValue(i * 7.5 + salt);
    for (int i : s.ImText1.indexes()) s.ImText1[i].setText("借地" + std::to_string(i + salt));
    // The supplement has key and case number boxes of its own; they are set to the card's values
    // so that both forms describe the same case.
    s.ImT1[1].setText(card.ImT1[1].text());
    s.ImN1[1].setValue(card.ImN1[1].value());
    s.ImT1[0].setText(name);
    s.ImN1[0].setValue(number);
}

class TransactionCasesTest : public CaseStoreTest {
protected:
    void TearDown() override {
        // The store holds on to cards it has created by name, so they are released here; otherwise
        // the next test could be handed a card from this one.
        cases::releaseTransactionCards();
        CaseStoreTest::TearDown();
    }
    long long rows(const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        // The file is opened anew for each query, so the result is what a save has left in it and
        // not what the card shows. The statement must return at least one row, and only its first
        // field is read.
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        return db.openRecordset(sql, params)[0].toLong();
    }

    forms::HeadlessUi ui;
    // The card is loaded through ui, and members are initialized in the order of their
    // declaration, so ui has to stay above it.
    TestTransactionCard& card = ui.load<TestTransactionCard>();
};

TEST_F(TransactionCasesTest, EveryControlComesBackAfterSaveClearAndLoad) {
    fill(card, "A", 1, 1);
    auto cardBefore = snapshot(card);
    // Box 60 was emptied by fill and comes back as 0, so the expected snapshot takes the zero text
    // in place of the null mark.
    cardBefore["ImNumber1(60)"] = std::to_string(0.0);
    const auto supplementBefore = snapshot(card.supplement());

    EXPECT_EQ(Sou_jirei::SaveT01("A", 1), SaveResult::Saved);
    // The card notes each save of its allocation sheet as name/number; one save of the case must
    // cause exactly one.
    EXPECT_EQ(card.allocationSaves, (std::vector<std::string>{"A/1"}));
    Sou_jirei::ClearCardForm(card, 1);
    Sou_jirei::ClearCardForm(card.supplement(), 1);
    // Guards the comparison below: if clearing had changed nothing, a load that did nothing would
    // pass as well.
    EXPECT_NE(snapshot(card), cardBefore);

    Sou_jirei::LoadT01("A", 1, "", true);
    EXPECT_EQ(differences(cardBefore, snapshot(card)), "");
    EXPECT_EQ(differences(supplementBefore, snapshot(card.supplement())), "");
    EXPECT_FALSE(card.isVisible());  // a card nobody sees works the same
    EXPECT_FALSE(cases::caseState().CardLoadingT01);
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"A", 1}));
    EXPECT_EQ(card.recalculations, 1);
    // The sheet is looked for beside the case file, under the same name with _DENTAKU added.
    EXPECT_EQ(card.allocationLoads, (std::vector<std::string>{inFile("SO_T01_DENTAKU.MDB")}));
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0FFFF);  // a case number: light yellow

    // The summary row holds the card's values.
    auto db = dao::Database::open(inFile("SO_T01.MDB"));
    auto rs = db.openRecordset("SELECT * FROM 主テーブル");
    EXPECT_EQ(rs["所在"].toText(), card.ImText1[2].text());
    EXPECT_EQ(rs["土地単価"].toDouble(), card.ImNumber1[7].value());
    EXPECT_EQ(rs["借地推定価格"].toDouble(), card.ImNumber1[36].value());
    EXPECT_EQ(rs["土地区分"].toDouble(), 2);  // Option1(1)
    EXPECT_EQ(rs["土地建付ハイホン"].toDouble(), 0);
    // The supplement has number boxes 2 to 91, which makes 90 rows under its own form name.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 実数テーブル WHERE フォーム名 = 'SO_T01_2'"), 90);
}

TEST_F(TransactionCasesTest, ChangeHandlersStaySilentWhileTheCaseIsFilledIn) {
    fill(card, "A", 1, 2);
    Sou_jirei::SaveT01("A", 1);
    // Both forms are emptied first so that the clearing inside the later load starts from a known
    // state. On a filled card it would change many more boxes and the count could not be
    // predicted.
    Sou_jirei::ClearCardForm(card, 1);
    Sou_jirei::ClearCardForm(card.supplement(), 1);
    // The clearing before a load runs the handlers (the two default months go to 0 and back to 1)...
    card.changesOutsideLoading = 0;
    Sou_jirei::ClearCardForm(card, 1);
    const int clearing = card.changesOutsideLoading;
    // Two boxes change twice each, from 1 to 0 and back to 1, which gives four handler runs.
    EXPECT_EQ(clearing, 4);
    // ...filling the case in runs none.
    card.changesOutsideLoading = 0;
    Sou_jirei::LoadT01("A", 1, "", true);
    // Shows that the case really was filled in, so an unchanged count below means silent handlers
    // and not a load that did nothing.
    EXPECT_EQ(card.ImNumber1[7].value(), 7003.75);
    EXPECT_EQ(card.changesOutsideLoading, clearing);
    // A change made after the load must be counted again, or the handlers would have stayed
    // switched off.
    card.ImNumber1[7].setValue(1);
    EXPECT_EQ(card.changesOutsideLoading, clearing + 1);
}

TEST_F(TransactionCasesTest, LandClassFollowsTheOptions) {
    struct Case {
        int kind;
        int option;  // -1 none
        double stored;
    };
    TestTransactionCard& golfCard = ui.load<TestTransactionCard>("SO_T03_1", false);
    // The form itself creates options 0 to 2 only, while the loops below touch index 3 on both
    // cards.
    golfCard.Option1.add(3);
    card.Option1.add(3);
    // The stored class is the option index plus one. With no option chosen, kind 1 stores 0 but
    // kind 3 stores 4, the same value as its option 3.
    for (const Case& c : {Case{1, -1, 0}, Case{1, 0, 1}, Case{1, 2, 3}, Case{3, -1, 4}, Case{3, 1, 2}, Case{3, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.option));
        // Despite its name, this refers to the card of the kind under test, which for kind 1 is
        // the fixture's card.
        TestTransactionCard& golf = c.kind == 3 ? golfCard : card;
        for (int i = 0; i <= 3; ++i) golf.Option1[i].setValue(false);
        if (c.option >= 0) golf.Option1[c.option].setValue(true);
        ASSERT_EQ(cases::SaveTransactionCase(c.kind, "L", 1), SaveResult::Saved);
        auto db = dao::Database::open(inFile(cases::transactionDatabaseFile(c.kind)));
        EXPECT_EQ(db.openRecordset("SELECT 土地区分 FROM 主テーブル WHERE 管理名 = 'L'")[0].toDouble(), c.stored);
        db.execute("DELETE FROM 実数テーブル WHERE コントロール番号 >= 300");  // the main row alone decides
        db.close();
        // Option 1 is turned on before the load, so in every case except kind 3 with option 1 the
        // expected state can only come from the load.
        for (int i = 0; i <= 3; ++i) golf.Option1[i].setValue(i == 1);
        cases::LoadTransactionCase(c.kind, "L", 1, "", true);
        for (int i = 0; i <= 3; ++i) {
            // For kind 3 the stored 4 selects option 3, even where none was chosen at the save.
            // For kind 1 a stored 0 selects nothing, because the index -1 matches no i.
            const bool expected = c.kind == 3 ? i == int(c.stored) - 1 : i == c.option;
            EXPECT_EQ(golf.Option1[i].value(), expected) << i;
        }
    }
}

TEST_F(TransactionCasesTest, MissingCaseKeepsOrClearsTheCard) {
    // The file exists but holds no cases, so the load reaches the question about a missing case
    // and does not stop at a missing file.
    Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
    fill(card, "N", 7, 3);
    card.J_Map1.setCaption("a位.jpg");
    const auto before = snapshot(card);

    // Yes: a new case of its own; only the case number goes.
    ui.answerMsgBox("N－7のデータは存在しません！　このデータを編集しますか？\r\n\r\n［はい］", forms::vbYes);
    Sou_jirei::LoadT01("N", 7, "", true);
    auto kept = snapshot(card);
    EXPECT_EQ(kept["ImT1(1)"], "");
    EXPECT_EQ(kept["ImN1(1)"], std::to_string(0.0));
    // The two cleared boxes are checked above and then put back, so one comparison can prove that
    // everything else on the card was kept.
    kept["ImT1(1)"] = before.at("ImT1(1)");
    kept["ImN1(1)"] = before.at("ImN1(1)");
    EXPECT_EQ(kept, before);
    EXPECT_EQ(card.J_Map1.caption(), "");
    EXPECT_EQ(card.supplement().ImT1[1].text(), "");
    // Grey marks a card without a case number; a loaded case that has one turns the box light
    // yellow.
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0C0C0);
    EXPECT_EQ(card.recalculations, 0);
    // The new key becomes the current case at once, although nothing is stored under it yet.
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"N", 7}));
    // The next save creates the case under the new key with what was kept.
    EXPECT_EQ(Sou_jirei::SaveT01("N", 7), SaveResult::Saved);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'N' AND 管理番号 = 7"), 1);

    // No, and every missing case without the question: all but the key boxes cleared.
    fill(card, "M", 0, 4);
    ui.answerMsgBox("M－のデータは存在しません！", forms::vbNo);  // number 0 leaves the number out
    Sou_jirei::LoadT01("M", 0, "", true);
    EXPECT_EQ(card.ImT1[0].text(), "M");
    EXPECT_EQ(card.ImText1[2].text(), "");
    // Clearing does not set every number box to 0: this one returns to its default of 1.
    EXPECT_EQ(card.ImNumber1[80].value(), 1);
    EXPECT_EQ(card.supplement().ImNumber1[5].value(), 0);
    EXPECT_EQ(card.supplement().ImT1[0].text(), "M");

    fill(card, "Q", 2, 5);
    // With the last argument false no question is asked, and a missing case is treated like the
    // answer No.
    Sou_jirei::LoadT01("Q", 2, "", false);
    EXPECT_EQ(card.ImText1[2].text(), "");
    EXPECT_TRUE(ui.pending().empty());

    // No key: nothing changes, not even the current case.
    fill(card, "Q", 2, 6);
    // An empty name together with number 0 counts as no key. A name with number 0, as in the M
    // case above, is still a key.
    Sou_jirei::LoadT01("", 0, "", true);
    EXPECT_EQ(card.ImText1[2].text(), "テキスト2-6");
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"Q", 2}));
}

TEST_F(TransactionCasesTest, OverwriteQuestionAndItsAnswers) {
    fill(card, "A", 1, 1);
    Sou_jirei::SaveT01("A", 1);
    fill(card, "A", 1, 2);  // new contents for the same key

    auto answer = [&](int button) {
        // Arranges the click for the next overwrite dialog. The cast holds because the handler is
        // registered under the name msg1.
        ui.onModal("msg1", [button](forms::Form& f) { static_cast<msg1&>(f).Command1[button].click(); });
    };
    // Counts a text that only the second filling contains: 0 as long as the first contents stand,
    // 1 once they are overwritten.
    auto stored = [&] { return rows("SELECT COUNT(*) FROM 文字テーブル WHERE 値 = 'テキスト2-2'"); };

    // From the card (no third argument): no question.
    core::session().OverwriteChoice = 0;
    answer(1);  // "無視": nothing written, and "not saved" told
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1, 1), SaveResult::Skipped);
    EXPECT_EQ(core::session().OverwritePromptText, "管理番号 A - 1のﾃﾞｰﾀが既に存在します。上書きしても良いですか？");
    EXPECT_EQ(stored(), 0);
    answer(3);
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1, 1), SaveResult::Cancelled);
    EXPECT_EQ(stored(), 0);
    // Still only the entry of the very first save: neither a skipped nor a cancelled save may
    // touch the allocation sheet.
    EXPECT_EQ(card.allocationSaves.size(), 1u);
    answer(0);
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1, 1), SaveResult::Saved);
    EXPECT_EQ(stored(), 1);
    // "すべて上書き" answers every later save of the series.
    answer(2);
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1, 1), SaveResult::Saved);
    // Only one answer was arranged, so this save must go through without a dialog. The choice
    // stays in the session until OverwriteChoice is set back to 0.
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1, 1), SaveResult::Saved);
    EXPECT_EQ(Sou_jirei::SaveT01("A", 1), SaveResult::Saved);
    // A new case is never asked about.
    core::session().OverwriteChoice = 0;
    EXPECT_EQ(Sou_jirei::SaveT01("B", 1, 1), SaveResult::Saved);
    // Nothing is left pending, so each arranged answer was used.
    EXPECT_TRUE(ui.pending().empty());

    EXPECT_EQ(Sou_jirei::SaveT01("", 0), SaveResult::NoKey);
}

TEST_F(TransactionCasesTest, KeysInAnyWidthOrCaseAreTheSameCase) {
    // The key mixes a full-width letter with a quote and the wildcards * and ?, so it has to be
    // matched as plain text and not as part of a statement or pattern.
    fill(card, "Ａ'*?", 1, 1);
    Sou_jirei::SaveT01("Ａ'*?", 1);
    fill(card, "ａ'*?", 1, 2);
    Sou_jirei::SaveT01("ａ'*?", 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 主テーブル"), 1);
    // The card has text boxes 2 to 104, which is 103, less the long boxes 50 and 60, which leaves
    // 101; the supplement has 2 to 57, which is 56. A second save that added rows instead of
    // replacing them would double the sum.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 文字テーブル"), 101 + 56);  // one set of rows: card and supplement
    // A third spelling, with a half-width capital, must find the same case.
    Sou_jirei::LoadT01("A'*?", 1, "", true);
    EXPECT_EQ(card.ImText1[2].text(), "テキスト2-2");
    EXPECT_EQ(card.ImT1[0].text(), "ａ'*?");  // as the file spells it
}

TEST_F(TransactionCasesTest, AFailedSaveLeavesThePreviousCaseIntact) {
    fill(card, "A", 1, 1);
    Sou_jirei::SaveT01("A", 1);
    auto saved = snapshot(card);
    // The load at the end turns the empty box into 0, so the expectation is adjusted beforehand.
    saved["ImNumber1(60)"] = std::to_string(0.0);

    fill(card, "A", 1, 2);
    // A grid text beyond what the file holds fails half way through the value rows.
    card.vaSpread1[0].SetText(1, 5, std::string(120, 'x'));
    try {
        Sou_jirei::SaveT01("A", 1);
        FAIL() << "the save went through";
    } catch (const forms::NumberedError& e) {
        EXPECT_EQ(e.number(), 3163);
        EXPECT_NE(std::string(e.what()).find("事例データ「SO_T01.MDB」に保存できません。"), std::string::npos);
    }
    EXPECT_EQ(card.allocationSaves.size(), 1u);  // the sheet is not saved either

    Sou_jirei::LoadT01("A", 1, "", true);
    // The first contents must come back whole: whatever the failed save had already replaced has
    // to be undone together with the rest.
    EXPECT_EQ(differences(saved, snapshot(card)), "");
}

TEST_F(TransactionCasesTest, FilesThatCannotBeReadAreToldAndTheCardStays) {
    fill(card, "A", 1, 1);
    const auto before = snapshot(card);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool openFails;  // the database layer's open reports it in its own box
    };
    const Case files[] = {
        {"not a database", [&] { testing_support::writeFile(inFile("SO_T01.MDB"), std::string(4096, 'Z')); }, true},
        {"the large-factory file in its place",
         [&] {
             // The wrong file also has a 主テーブル with case A/1, so finding the table and the key is
             // not enough: the load must notice that the file belongs to another kind.
             Sou_jirei::CreateT02Database(inFile("SO_T01.MDB"));
             auto db = dao::Database::open(inFile("SO_T01.MDB"));
             db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES ('A', 1)");
         },
         false},
        {"a file without 主テーブル", [&] { dao::Database::create(inFile("SO_T01.MDB")).execute("CREATE TABLE t (x)"); },
         false},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.what);
        // Each round starts without a file, so the contents made by the previous round cannot
        // decide the result.
        std::filesystem::remove(inFile("SO_T01.MDB"));
        c.make();
        // When the open itself fails, the user has already seen a message box, so the load ends
        // with CancelledError. The other files can be opened, and their trouble arrives as a
        // NumberedError that names the file.
        if (c.openFails) {
            ui.answerMsgBox("ｴﾗｰ番号：", forms::vbOK);
            EXPECT_THROW(Sou_jirei::LoadT01("A", 1, "", true), forms::CancelledError);
            EXPECT_TRUE(ui.pending().empty());
        } else try {
            Sou_jirei::LoadT01("A", 1, "", true);
            FAIL() << "the load went through";
        } catch (const forms::NumberedError& e) {
            EXPECT_NE(std::string(e.what()).find("事例データ「SO_T01.MDB」を読み込めません。"), std::string::npos)
                << e.what();
        }
        // The card must be untouched, so the file has to be checked before the clearing that
        // starts a load.
        EXPECT_EQ(differences(before, snapshot(card)), "");
        EXPECT_FALSE(cases::caseState().CardLoadingT01);
    }
    // A save into a file of the wrong kind writes nothing.
    EXPECT_THROW(Sou_jirei::SaveT01("A", 1), forms::NumberedError);
}

TEST_F(TransactionCasesTest, LoadingFlagIsLoweredWhenTheLoadFails) {
    fill(card, "A", 1, 1);
    Sou_jirei::SaveT01("A", 1);
    card.failRecalculation = true;
    EXPECT_THROW(Sou_jirei::LoadT01("A", 1, "", true), std::runtime_error);
    // If either flag stayed up after a failed load, the card would go on treating the user's own
    // changes as part of loading.
    EXPECT_FALSE(cases::caseState().CardLoadingT01);
    EXPECT_FALSE(card.isLoading());
}

TEST_F(TransactionCasesTest, BatchLoadFromAnotherFileBringsItsSheetAndShowsNoDrawings) {
    // A case in valuation file 8; the open file is 7.
    std::filesystem::create_directories(dir.path() / "0008");
    // The open file is switched to 8 only so that the save below lands in folder 0008, and then
    // set back to 7.
    core::openFile().CurrentFileNumber = 8;
    fill(card, "X", 3, 1);
    Sou_jirei::SaveT01("X", 3);
    SOU_SOUZO::CreateDrawingDatabase((dir.path() / "0008" / "SO_MAP.MDB").string());
    core::openFile().CurrentFileNumber = 7;

    Sou_jirei::ClearCardForm(card, 1);
    core::session().BatchRunning = 1;
    const std::string other = (dir.path() / "0008" / "SO_T01.MDB").string();
    // The third argument gives the full path of the case file and takes the place of the open
    // file's own. The sheet is then taken from that file's folder too.
    Sou_jirei::LoadT01("X", 3, other, false);
    EXPECT_EQ(card.ImText1[2].text(), "テキスト2-1");
    EXPECT_EQ(card.allocationLoads.back(), (dir.path() / "0008" / "SO_T01_DENTAKU.MDB").string());
    EXPECT_EQ(core::openFile().CurrentMdbPath, card.allocationLoads.back());
    // Saving writes into the open file, created on the way.
    EXPECT_EQ(Sou_jirei::SaveT01("X", 3), SaveResult::Saved);
    EXPECT_TRUE(std::filesystem::exists(inFile("SO_T01.MDB")));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 主テーブル"), 1);
}

TEST_F(TransactionCasesTest, DrawingsOfTheCase) {
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ VALUES (?, 'A', 1, 0, 'A-1_位.jpg', 'A-1_地.jpg')", {cases::kKindT01});
    }
    // These four bytes begin a JPEG file, which is enough for the picture to be accepted here; the
    // second file has the right extension but the wrong contents.
    testing_support::writeFile(inFile("A-1_位.jpg"), std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, '\0'));
    testing_support::writeFile(inFile("A-1_地.jpg"), "not an image");
    Sou_jirei::LoadCardMapImages(card, "A", 1);
    EXPECT_EQ(card.J_Map1.caption(), "A-1_位.jpg");
    // The name is shown even when the picture cannot be; the panel checked below takes the place
    // of the image.
    EXPECT_EQ(card.J_Map2.caption(), "A-1_地.jpg");
    EXPECT_EQ(card.Pic[0].imagePath(), inFile("A-1_位.jpg"));
    EXPECT_FALSE(card.SSPanel1[0].visible());
    EXPECT_EQ(card.Pic[1].imagePath(), "");
    EXPECT_TRUE(card.SSPanel1[1].visible());  // "このファイルは表示できません"

    // Another case without drawings clears the pane; a background load shows none.
    Sou_jirei::LoadCardMapImages(card, "B", 1);
    EXPECT_EQ(card.J_Map1.caption(), "");
    EXPECT_EQ(card.Pic[0].imagePath(), "");
    EXPECT_FALSE(card.SSPanel1[1].visible());

    fill(card, "A", 1, 1);
    Sou_jirei::SaveT01("A", 1);
    // The drawings of A/1 are still listed in the file, so the empty caption below comes from this
    // flag alone.
    cases::caseState().BackgroundLoadT01 = 1;
    Sou_jirei::LoadT01("A", 1, "", true);
    EXPECT_EQ(card.J_Map1.caption(), "");
    cases::caseState().BackgroundLoadT01 = 0;
    Sou_jirei::LoadT01("A", 1, "", true);
    EXPECT_EQ(card.J_Map1.caption(), "A-1_位.jpg");
}

TEST_F(TransactionCasesTest, NoCardInThisProgramIsAClearError) {
    try {
        Sou_jirei::SaveT02("A", 1);
        FAIL();
    } catch (const forms::NumberedError& e) {
        EXPECT_NE(std::string(e.what()).find("SO_T02_1"), std::string::npos);
    }
    // A card registered by name is created hidden and kept for the tools.
    forms::registerForm("SO_T02_1", [] { return std::make_unique<TestTransactionCard>("SO_T02_1"); });
    // The same call that failed above now succeeds, because the store can build the missing card
    // from the registered form.
    EXPECT_EQ(Sou_jirei::SaveT02("A", 1), SaveResult::Saved);
    cases::TransactionCard* made = cases::loadedTransactionCard(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&cases::transactionCard(2), made);
    EXPECT_FALSE(made->cardForm().isVisible());
    cases::releaseTransactionCards();
    EXPECT_EQ(cases::loadedTransactionCard(2), nullptr);
    // The registration outlives the test, so it is taken back here; otherwise later tests would
    // find a card where they expect none.
    forms::registerForm("SO_T02_1", nullptr);
}


TEST_F(TransactionCasesTest, ARunLoadsCasesIntoAHiddenCardOfItsOwnNeverTheUsersCard) {
    fill(card, "A", 1, 1);
    ASSERT_EQ(Sou_jirei::SaveT01("A", 1), SaveResult::Saved);
    fill(card, "B", 2, 2);
    ASSERT_EQ(Sou_jirei::SaveT01("B", 2), SaveResult::Saved);
    // The user has the card open on a case of their own, typed and not saved yet.
    card.Show();
    fill(card, "U", 9, 3);
    // Set by hand, as a case that is only typed in has been neither loaded nor saved. The end of
    // the run must bring this key back.
    cases::caseState().CurrentCaseT01 = {"U", 9};
    const auto usersCard = snapshot(card);
    const auto usersSupplement = snapshot(card.supplement());

    // The run needs a way to build a second card under the same form name, since the one already
    // loaded belongs to the user.
    forms::registerForm("SO_T01_1", [] { return std::make_unique<TestTransactionCard>("SO_T01_1"); });
    {
        // While this object lives, the store hands out the run's own cards; leaving the block ends
        // the run.
        cases::CardRun run;
        cases::TransactionCard& buffer = cases::transactionCard(1);
        ASSERT_NE(&buffer.cardForm(), static_cast<forms::Form*>(&card));
        EXPECT_FALSE(buffer.cardForm().isVisible());
        EXPECT_EQ(cases::loadedTransactionCard(1), &buffer);
        auto& hidden = dynamic_cast<TestTransactionCard&>(buffer);
        for (const auto& [name, number] : {std::pair<std::string, double>{"A", 1}, {"B", 2}}) {
            Sou_jirei::LoadT01(name, number, "", true);
            EXPECT_EQ(hidden.ImT1[0].text(), name);
            EXPECT_EQ(hidden.ImT1[1].text(), "事例" + std::to_string(static_cast<int>(number)));
        }
        {
            cases::CardRun inner;  // a run inside a run shares its cards
            EXPECT_EQ(&cases::transactionCard(1), &buffer);
        }
        // The end of the inner run must not release the card, which belongs to the outer one.
        EXPECT_EQ(&cases::transactionCard(1), &buffer);
        EXPECT_EQ(differences(usersCard, snapshot(card)), "");
        EXPECT_EQ(differences(usersSupplement, snapshot(card.supplement())), "");
    }
    forms::registerForm("SO_T01_1", nullptr);

    // Afterwards the run's card is gone, unsaved; the store's state is the user's again.
    int cardsOfThatName = 0;
    for (forms::Form* f : forms::loadedForms()) cardsOfThatName += f->name() == "SO_T01_1";
    // Only the user's card is left under that name; a second one would mean that the run had not
    // unloaded its own.
    EXPECT_EQ(cardsOfThatName, 1);
    EXPECT_EQ(&cases::transactionCard(1).cardForm(), static_cast<forms::Form*>(&card));
    // The last load in the run was B/2, so this key can only be here because the run put it back.
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"U", 9}));
    // The user's typed case must not have reached the file through the run.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'U'"), 0);
    EXPECT_EQ(differences(usersCard, snapshot(card)), "");
}

}  // namespace
