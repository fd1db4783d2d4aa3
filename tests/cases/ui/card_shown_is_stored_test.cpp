// What a case card shows of a case it saved is what the store holds and what the card shows when
// the case is opened again, whatever brought the figures there. On the transaction cards: every
// rounding setting the card offers (each land and building setting chosen in 計算設定 over a case
// saved under 「なし」, the one-off rounding tools of the card and of its leasehold supplement), and a
// figure typed into any box and taken by a command rather than by leaving the box, each saved both
// ways a card saves (保存, and the save as the card is left). On the direct-method, rental and
// development cards, which read a case back as 保存 stores it: a figure typed into any box and
// taken by 保存 leaves nothing that a second 保存 would write. (The published land-price cards:
// tests/cases/published_ui/published_shown_is_stored_test.cpp.)
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "cases/card_transfer.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_2.h"
#include "cases/ui/SO_T01_OPT.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S05.h"
#include "support/store_dump.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "support/careful_answers.h"

namespace {

using testing_support::CarefulAnswers;

// The lines of two listings of shown values that differ ("- was" / "+ now").
std::string differences(const std::string& was, const std::string& now) {
    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at <= s.size()) {
            const std::size_t end = s.find('\n', at);
            out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return out;
    };
    const auto a = lines(was), b = lines(now);
    std::string out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
        if (x != y) out += "- " + x.substr(0, 200) + "\n+ " + y.substr(0, 200) + "\n";
    }
    return out;
}

template <class Card>
class CardShownIsStored : public CardFileTest<Card> {
protected:
    void SetUp() override {
        CardFileTest<Card>::SetUp();
        this->card->Show();
    }
    Card& c() { return *this->card; }
    const char* database() const { return c_kind() == 1 ? "SO_T01.MDB" : c_kind() == 2 ? "SO_T02.MDB" : "SO_T03.MDB"; }
    int c_kind() const { return this->card->spec().kind; }

    // Everything the card and its supplement show (the allocation sheet takes the card's figures
    // as it is opened).
    std::string shown() {
        std::string s = ShownValues(c());
        if (forms::Form* f = c().supplementForm()) s += ShownValues(*f);
        return s;
    }
    // A new case under 「なし」 with a land and a building price, each typed and left by Enter.
    void newCaseUnderNoRounding(const std::string& name) {
        this->setRounding("0", "0");
        startNewCase(this->ui, c(), name, "1");
        for (auto [box, figure] : std::vector<std::pair<int, const char*>>{
                 {10, "123.45"}, {6, "30,000,000"}, {28, "98.76"}, {8, "12,345,678"}}) {
            c().ImNumber1[box].type(figure);
            c().ImNumber1[box].pressEnter();
        }
        c().SSActiveToolBars1.run("ID_保存");
        ASSERT_EQ(c().ImNumber1[7].value(), 0) << "no unit price under 「なし」";
    }
    // Saved by 保存 or as the card is left; then the store holds the figures shown, and the case
    // opened again shows what the card showed.
    void expectSavedAsShown(const std::string& name, bool byCommand, const std::string& how) {
        SCOPED_TRACE(how + (byCommand ? ", saved by 保存" : ", saved as the card is left"));
        if (byCommand) c().SSActiveToolBars1.run("ID_保存");
        else ASSERT_TRUE(c().SaveCurrentCase());
        const std::string before = shown();
        std::map<std::string, double> main;
        std::map<double, double> numbers;
        {
            dao::releaseIdleConnections();
            auto db = dao::Database::open(this->inFile(database()));
            auto rs = db.openRecordset("SELECT 土地単価, 土地取引価格, 土地推定価格 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = 1",
                                       {name});
            ASSERT_FALSE(rs.Eof());
            for (const char* f : {"土地単価", "土地取引価格", "土地推定価格"}) main[f] = rs[f].value().toDouble();
            auto values = db.openRecordset("SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = 1 AND フォーム名 = ?",
                                           {name, c().name()});
            for (; !values.Eof(); values.MoveNext())
                numbers[values[0].value().toDouble()] = values[1].value().isNull() ? 0 : values[1].value().toDouble();
        }
        EXPECT_EQ(main["土地単価"], c().ImNumber1[7].value());
        EXPECT_EQ(main["土地取引価格"], c().ImNumber1[29].value());
        EXPECT_EQ(main["土地推定価格"], c().ImNumber1[34].value());
        for (forms::NumberBox& box : c().ImNumber1)
            EXPECT_EQ(numbers[box.index()], box.value()) << box.displayName();
        c().LoadListCase(name, 1);
        EXPECT_EQ(differences(before, shown()), "") << "the case opened again";
    }

    std::shared_ptr<CarefulAnswers> answers_ = std::make_shared<CarefulAnswers>();
};

using Cards = ::testing::Types<SO_T01_1, SO_T02_1, SO_T03_1>;
TYPED_TEST_SUITE(CardShownIsStored, Cards);

}  // namespace

TYPED_TEST(CardShownIsStored, EveryRoundingSettingChosenAfterTheCaseWasSaved) {
    int n = 0;
    for (int land = 0; land <= 4; ++land)
        for (int building = 0; building <= 4; ++building) {
            const std::string name = "設定" + std::to_string(land) + std::to_string(building);
            this->newCaseUnderNoRounding(name);
            this->ui.onModal("SO_T01_OPT", [&](forms::Form& f) {
                auto& d = static_cast<SO_T01_OPT&>(f);
                d.Option1[land].click();
                d.Option2[building].click();
                d.Command1[0].click();
            });
            this->c().SSActiveToolBars1.run("ID_計算設定");
            if (land != 0) {
                ASSERT_NE(this->c().ImNumber1[7].value(), 0);
            }
            this->expectSavedAsShown(name, ++n % 2 == 0, "土地 " + std::to_string(land) + ", 建物 " + std::to_string(building));
        }
    EXPECT_TRUE(this->ui.pending().empty());
}

TYPED_TEST(CardShownIsStored, EveryOneOffRoundingOfTheCardAndOfItsSupplement) {
    std::vector<std::pair<bool, std::string>> tools;
    for (const char* part : {"(土地)", "(建物)"})
        for (const char* way : {"上３桁四捨五入", "上３桁切り捨て", "小数点第１位四捨五入", "小数点第１位切り捨て"})
            tools.emplace_back(false, std::string("ID_") + part + way);
    if (this->c().supplementForm())
        for (const char* way : {"上３桁四捨五入", "上３桁切り捨て", "小数点第１位四捨五入", "小数点第１位切り捨て"})
            tools.emplace_back(true, std::string("ID_") + way);
    int n = 0;
    for (const auto& [onSupplement, tool] : tools) {
        const std::string name = "丸め" + std::to_string(n);
        this->newCaseUnderNoRounding(name);
        if (onSupplement) {
            auto* s = dynamic_cast<SO_T01_2*>(this->c().supplementForm());
            ASSERT_NE(s, nullptr);
            s->SSActiveToolBars1.run(tool);
        } else {
            this->c().SSActiveToolBars1.run(tool);
        }
        this->expectSavedAsShown(name, ++n % 2 == 0, tool);
    }
}

// Each figure box of the card that takes typing, typed and taken by the save with the keys still in
// it (保存 from the menu, or the card left by a command or by closing).
TYPED_TEST(CardShownIsStored, AFigureTypedIntoAnyBoxAndTakenByACommand) {
    this->newCaseUnderNoRounding("入力");
    const auto headless = forms::setMessageBoxBackend(this->answers_);
    this->setRounding("1", "3");
    int n = 0;
    for (forms::NumberBox& box : this->c().ImNumber1) {
        if (!box.enabled() || box.locked() || !box.visibleOnForm()) continue;
        const double was = box.value();
        // A figure of the box's own that moves it: one more, or 2 where it held nothing.
        const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
        if (!box.type(figure) || box.heldText()) {
            box.giveUpHeldTyping();
            continue;
        }
        this->expectSavedAsShown("入力", ++n % 2 == 0, box.displayName() + " typed " + figure);
    }
    forms::setMessageBoxBackend(headless);
    EXPECT_GT(n, 20);
}

namespace {

template <class Card>
class FlatCardShownIsStored : public CardFileTest<Card> {
protected:
    void TearDown() override {
        CardFileTest<Card>::TearDown();
        cases::releaseStoreCards();
    }
    // A new case under the key A-1, saved.
    void startCase() {
        auto& c = *this->card;
        if constexpr (std::is_same_v<Card, Qv_SO_Z01>) {
            cases::caseState().CurrentCaseZ01 = {"A", 1};
            c.ImT_Z01_1[0].setText("A");
            c.ImN_Z01_1[0].setValue(1);
        } else if constexpr (std::is_same_v<Card, Qv_SO_S01>) {
            cases::caseState().CurrentCaseS01 = {"A", 1};
            c.ImT_S01_1[0].setText("A");
            c.ImN_S01_1[0].setValue(1);
        } else {
            c.Disp(nullptr, nullptr, 0);
            c.ImT_S05_1[0].setText("A");
            c.ImN_S05_1[0].setValue(1);
            this->ui.answerMsgBox("のデータは存在しません", forms::vbNo);
            c.ImN_S05_1[0].pressEnter();
        }
        c.SSActiveToolBars1.run("ID_保存");
    }
};
using FlatCards = ::testing::Types<Qv_SO_S01, cases::ui::Qv_SO_S05, Qv_SO_Z01>;
TYPED_TEST_SUITE(FlatCardShownIsStored, FlatCards);

}  // namespace

TYPED_TEST(FlatCardShownIsStored, AFigureTypedIntoAnyBoxAndTakenBySave) {
    auto& c = *this->card;
    this->startCase();
    const auto headless = forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
    int n = 0;
    for (forms::Control* control : c.controls()) {
        auto* box = dynamic_cast<forms::NumberBox*>(control);
        // The key's number (index 0 of the first array) names the case, not a figure of it.
        if (!box || box->index() == 0 || !box->enabled() || box->locked() || !box->visibleOnForm()) continue;
        const double was = box->value();
        const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
        if (!box->type(figure) || box->heldText()) {
            box->giveUpHeldTyping();
            continue;
        }
        ++n;
        SCOPED_TRACE(box->displayName() + " typed " + figure);
        c.SSActiveToolBars1.run("ID_保存");
        dao::releaseIdleConnections();
        const auto stored = testing_support::dumpStore(this->fileFolder());
        c.SSActiveToolBars1.run("ID_保存");
        dao::releaseIdleConnections();
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(stored, testing_support::dumpStore(this->fileFolder()))), "");
    }
    forms::setMessageBoxBackend(headless);
    EXPECT_GT(n, 20);
}
