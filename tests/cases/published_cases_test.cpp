// The published land-price cases SO_K01-SO_K04 through their cards: the whole card round trip for
// each of the four kinds, the point type and price caption, the missing-case question, the overwrite
// question and saving into the open file whatever file the case came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "case_fixture.h"
#include "cases/card_clear.h"
#include "cases/flat_cards.h"
#include "cases/published_cases.h"
#include "cases/store_cards.h"
#include "core/base/frm_msg.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "support/fault_run.h"

namespace {

using cases::SaveResult;

// The control arrays of a published-price card and its arithmetic, counted.
class TestPublishedCard : public forms::Form, public cases::PublishedPriceCard {
public:
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    explicit TestPublishedCard(std::string name) : Form(std::move(name), "公示地･基準地カード") {
        ImT1.addRange(0, 1);
        ImN1.addRange(0, 2);
        for (int i = 2; i <= 47; ++i) ImText1.add(i).setMaxLength(100);
        for (int i = 0; i <= 32; ++i) ImNumber1.add(i);
        Option1.addRange(0, 1);
        Label1.add(12);
    }
    forms::Form& cardForm() override { return *this; }
    void recalculate() override { ++recalculations; }
    int recalculations = 0;
};

std::map<std::string, std::string> publishedSnapshot(forms::Form& f) {
    std::map<std::string, std::string> out;
    for (forms::Control* c : f.controls()) {
        const std::string id = c->displayName();
        if (auto* t = dynamic_cast<forms::TextBox*>(c)) out[id] = t->text();
        else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) out[id] = n->isNull() ? "(空)" : std::to_string(n->value());
        else if (auto* o = dynamic_cast<forms::OptionButton*>(c)) out[id] = o->value() ? "on" : "off";
        else if (auto* l = dynamic_cast<forms::Label*>(c)) out[id] = l->caption();
    }
    return out;
}

void fill(TestPublishedCard& card, const std::string& name, double number, int salt) {
    card.ImT1[0].setText(name);
    card.ImN1[0].setValue(number);
    card.ImT1[1].setText("公示" + std::to_string(salt));
    card.ImN1[1].setValue(10 + salt);
    card.ImN1[2].setValue(20 + salt);
    for (int i : card.ImText1.indexes()) card.ImText1[i].setText("内訳" + std::to_string(i * 10 + salt));
    for (int i : card.ImNumber1.indexes()) card.ImNumber1[i].setValue(i * 1.5 + salt);
    card.ImNumber1[13].clear();  // an empty box stays empty
    card.Option1[salt % 2].setValue(true);
}

class PublishedCasesTest : public CaseStoreTest {
protected:
    void TearDown() override {
        cases::releaseStoreCards();
        CaseStoreTest::TearDown();
    }
    forms::HeadlessUi ui;
};

TEST_F(PublishedCasesTest, EachKindKeepsEveryControlOfItsCard) {
    using Load = void (*)(const std::string&, double, const std::string&, bool);
    using Save = SaveResult (*)(const std::string&, double, std::optional<int>);
    const struct {
        const char* card;
        const char* file;
        Load load;
        Save save;
        cases::CaseKey& current;
    } kinds[] = {
        {"SO_K01_1", "SO_K01.MDB", Sou_jirei::LoadK01, Sou_jirei::SaveK01, cases::caseState().CurrentCaseK01},
        {"SO_K02_1", "SO_K02.MDB", Sou_jirei::LoadK02, Sou_jirei::SaveK02, cases::caseState().CurrentCaseK02},
        {"SO_K03_1", "SO_K03.MDB", Sou_jirei::LoadK03, Sou_jirei::SaveK03, cases::caseState().CurrentCaseK03},
        {"SO_K04_1", "SO_K04.MDB", Sou_jirei::LoadK04, Sou_jirei::SaveK04, cases::caseState().CurrentCaseK04},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.card);
        auto& card = ui.load<TestPublishedCard>(k.card);
        for (int salt : {1, 2}) {  // 基準地 (2) and 公示地 (1)
            fill(card, "A", 12, salt);
            ASSERT_EQ(k.save("A", 12, std::nullopt), SaveResult::Saved);
            auto before = publishedSnapshot(card);
            before["ImNumber1(13)"] = std::to_string(0.0);  // the value rows bring an empty box back as 0
            before["Label1(12)"] = salt % 2 ? "標 準 価 格" : "公 示 価 格";
            Sou_jirei::ClearCardForm(card, 1);
            k.load("A", 12, "", true);
            EXPECT_EQ(publishedSnapshot(card), before);
            EXPECT_EQ(k.current, (cases::CaseKey{"A", 12}));
        }
        EXPECT_EQ(card.recalculations, 2);

        // The summary row, read with either digit width; the last individual factor is ImNumber1(4).
        auto db = dao::Database::open(inFile(k.file));
        auto rs = db.openRecordset("SELECT * FROM 主テーブル");
        EXPECT_EQ(rs["土地区分"].toDouble(), 1);
        EXPECT_EQ(rs["個別補正5"].toDouble(), 4 * 1.5 + 2);
        EXPECT_EQ(rs["個別補正４"].toDouble(), 16 * 1.5 + 2);
        EXPECT_EQ(rs["時点補正1"].toDouble(), 8 * 1.5 + 2);
        EXPECT_EQ(rs["事例番号2"].toDouble(), 22);
        EXPECT_EQ(rs["時点内訳１"].toText(), "内訳22");
        EXPECT_EQ(rs["公示価格"].toDouble(), 32 * 1.5 + 2);
        EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 実数テーブル WHERE 値 IS NULL")[0].toLong(), 1);
        // The stored names carry full-width digits.
        auto table = db.openTable("主テーブル");
        EXPECT_EQ(table.field(table.fieldIndex("個別補正5")).name, "個別補正５");
        card.Unload();
    }
}

TEST_F(PublishedCasesTest, MissingCaseOrFileAsksOrClearsKeepingTheKey) {
    auto& card = ui.load<TestPublishedCard>("SO_K01_1");
    // No file, no question: cleared but the key boxes, and no file made.
    fill(card, "A", 12, 1);
    Sou_jirei::LoadK01("A", 12, "", false);
    EXPECT_EQ(card.ImT1[0].text(), "A");
    EXPECT_EQ(card.ImN1[0].value(), 12);
    EXPECT_EQ(card.ImText1[2].text(), "");
    EXPECT_TRUE(card.Option1[0].value());
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_K01.MDB")));

    fill(card, "B", 1, 1);
    Sou_jirei::SaveK01("B", 1);
    fill(card, "A", 12, 3);
    const auto before = publishedSnapshot(card);
    ui.answerMsgBox("管理番号 A－12 のが存在しません。\r\nこのまま編集しますか？", forms::vbYes);
    Sou_jirei::LoadK01("A", 12, "", true);
    EXPECT_EQ(publishedSnapshot(card), before);
    EXPECT_EQ(card.recalculations, 0);
    ui.answerMsgBox("管理番号 A－12 のが存在しません。", forms::vbNo);
    Sou_jirei::LoadK01("A", 12, "", true);
    EXPECT_EQ(card.ImT1[0].text(), "A");
    EXPECT_EQ(card.ImNumber1[32].value(), 0);
    EXPECT_TRUE(ui.pending().empty());

    // No key: nothing changes, not even the current case.
    fill(card, "C", 3, 5);
    Sou_jirei::LoadK01("", 0, "", true);
    EXPECT_EQ(card.ImText1[2].text(), "内訳25");
    EXPECT_EQ(cases::caseState().CurrentCaseK01, (cases::CaseKey{"A", 12}));
}

TEST_F(PublishedCasesTest, OverwriteQuestionAndSavingIntoTheOpenFile) {
    auto& card = ui.load<TestPublishedCard>("SO_K02_1");
    fill(card, "A", 12, 1);
    Sou_jirei::SaveK02("A", 12);
    fill(card, "A", 12, 3);
    auto answer = [&](int button) {
        ui.onModal("msg1", [button](forms::Form& f) { static_cast<msg1&>(f).Command1[button].click(); });
    };
    auto price = [&] {
        auto db = dao::Database::open(inFile("SO_K02.MDB"));
        return db.openRecordset("SELECT 公示価格 FROM 主テーブル")[0].toDouble();
    };
    EXPECT_EQ(Sou_jirei::SaveK02("A", 12), SaveResult::Saved);  // from the card: no question
    fill(card, "A", 12, 5);
    answer(1);
    EXPECT_EQ(Sou_jirei::SaveK02("A", 12, 1), SaveResult::Skipped);
    EXPECT_EQ(core::session().OverwritePromptText, "管理番号 A - 12のﾃﾞｰﾀが既に存在します。上書きしても良いですか？");
    EXPECT_EQ(price(), 32 * 1.5 + 3);
    answer(2);
    EXPECT_EQ(Sou_jirei::SaveK02("A", 12, 1), SaveResult::Saved);
    EXPECT_EQ(Sou_jirei::SaveK02("A", 12, 1), SaveResult::Saved);  // すべて上書き keeps answering
    EXPECT_EQ(price(), 32 * 1.5 + 5);
    EXPECT_TRUE(ui.pending().empty());

    // A case read from another valuation file's database is saved into the open file's own.
    std::filesystem::create_directories(dir.path() / "0008");
    const std::string other = (dir.path() / "0008" / "SO_K02.MDB").string();
    std::filesystem::copy_file(inFile("SO_K02.MDB"), other);
    std::filesystem::remove(inFile("SO_K02.MDB"));
    Sou_jirei::LoadK02("A", 12, other, false);
    EXPECT_EQ(card.ImNumber1[32].value(), 32 * 1.5 + 5);
    EXPECT_EQ(Sou_jirei::SaveK02("A", 12), SaveResult::Saved);
    EXPECT_EQ(price(), 32 * 1.5 + 5);
}

// A save that fails (here a disk that fills at each size in turn) leaves the case as it was stored:
// never its main row rewritten without its values, nor some of its values without the others.
TEST_F(PublishedCasesTest, ASaveThatFailsLeavesTheStoredCaseAsItWas) {
    auto& card = ui.load<TestPublishedCard>("SO_K01_1");
    auto fillAll = [&](int salt) {
        fill(card, "A", 12, salt);
        card.ImNumber1[13].setValue(salt);  // every box with a value, as a load gives them back
    };
    // What the card holds of the case (the price caption follows the point type on a load).
    auto values = [&] {
        auto v = publishedSnapshot(card);
        v.erase("Label1(12)");
        return v;
    };
    fillAll(1);
    ASSERT_EQ(Sou_jirei::SaveK01("A", 12), SaveResult::Saved);
    const auto before = values();
    fillAll(4);
    const auto after = values();
    ASSERT_NE(before, after);
    int failed = 0;
    bool saved = false;
    for (long long room = 0; room <= 256 * 1024 && !saved; room += 2048) {
        SCOPED_TRACE(room);
        fillAll(4);
        {
            testing_support::FullDisk disk(room);
            try {
                saved = Sou_jirei::SaveK01("A", 12) == SaveResult::Saved;
            } catch (const std::exception&) {
            }
        }
        Sou_jirei::LoadK01("A", 12, "", false);
        EXPECT_EQ(values(), saved ? after : before);
        if (!saved) ++failed;
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(failed, 0);  // the disk did fill before the save went through
}

}  // namespace
