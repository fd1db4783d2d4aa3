// The time-adjustment rule on worked cases, the card operation on every kind of card, and the month
// in which a case counts.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/time_adjustment.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "test_cards.h"

namespace {

using Sou_jirei::CalcJitenSyuuseiRitsu;

struct RuleCase {
    double rate;
    double y, m, d;
    const char* bare;
};

// Valuation date 1 January 2021, day rule.
const RuleCase kRule[] = {
    {0.5, 2020, 3, 15, "105.0"},   // counts in March: 10 months
    {0.5, 2020, 3, 16, "104.5"},   // counts in April: 9 months
    {0.5, 2020, 2, 14, "105.5"},   // February up to the 14th stays
    {0.5, 2020, 2, 15, "105.0"},   // from the 15th it is March
    {0.5, 2020, 12, 16, "100.0"},  // counts in January 2021
    {0.5, 2021, 1, 20, "99.5"},    // after the price time: -1 month
    {-0.3, 2020, 3, 15, "97.0"},
    {0.125, 2020, 10, 10, "100.4"},  // 100.375 rounds half up
    {-0.125, 2020, 10, 10, "99.6"},  // and half away from zero below 100
    {100, 2020, 3, 15, "0.0"},       // 1100 is beyond the range
    {-200, 2020, 3, 15, "0.0"},      // -1900 too
    {0.5, 0, 3, 15, "100.0"},        // no year: no months
    {0.5, 2020, 0, 15, "100.0"},     // no month
    {0.5, 2019, 1, 1, "112.0"},
};

TEST(TimeAdjustmentRule, WorkedCases) {
    for (const RuleCase& c : kRule) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.y) + "/" + std::to_string(c.m) + "/" +
                     std::to_string(c.d));
        EXPECT_EQ(CalcJitenSyuuseiRitsu(c.rate, c.y, c.m, c.d, 2021, 1, 1, "一括"), c.bare);
        EXPECT_EQ(CalcJitenSyuuseiRitsu(c.rate, c.y, c.m, c.d, 2021, 1, 1, ""), std::string("(候補= ") + c.bare + " )");
    }
    EXPECT_EQ(CalcJitenSyuuseiRitsu(-104, 2020, 12, 1, 2021, 1, 1, "一括"), "-4.0");
    EXPECT_EQ(CalcJitenSyuuseiRitsu(0.5, 2020, 3, 15, 0, 1, 1, "何か"), "(候補= 100.0 )");
}

class CardTimeAdjustmentTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        core::openFile().PriceTimeYear = 2021;
        card.ImText1[8].setText("令和");  // transaction date 令和2年3月16日
        card.ImNumber1[2].setValue(2);
        card.ImNumber1[3].setValue(3);
        card.ImNumber1[4].setValue(16);
        card.ImNumber1[42].setFormat("##0.000");
        card.ImNumber1[42].setValue(0.456);  // land
        card.ImNumber1[43].setValue(0.5);    // leasehold
        card.ImText1[102].setText("平成");    // price level: 平成31年1月10日
        card.ImNumber1[78].setValue(31);
        card.ImNumber1[79].setValue(1);
        card.ImNumber1[80].setValue(10);
        card.ImNumber1[83].setValue(1);
        card.ImText1[103].setText("");       // no era: 100.0
        card.ImNumber1[92].setValue(1);
        for (int box : {31, 39, 84, 93}) card.ImNumber1[box].setValue(55);
    }
    std::vector<std::string> labels() {
        return {card.Label_Jiten_Syuusei.caption(), card.Label_Jiten_Syuusei2.caption(),
                card.Label_Jiten_Syuusei_1.caption(), card.Label_Jiten_Syuusei2_1.caption()};
    }
    forms::HeadlessUi ui;
    GeneralCardForm& card = ui.load<GeneralCardForm>();
};

TEST_F(CardTimeAdjustmentTest, EverySectionOfTheGeneralCard) {
    Sou_jirei::CalcJitenSyuusei(card, 0, 0);
    // 0.456 x 9 = 4.104; 0.5 x 9; 1 x 24 (平成31年1月 -> 2019/01); no era.
    EXPECT_EQ(labels(), (std::vector<std::string>{"(候補= 104.1 )", "(候補= 104.5 )", "(候補= 124.0 )",
                                                  "(候補= 100.0 )"}));
    for (int box : {31, 39, 84, 93}) EXPECT_EQ(card.ImNumber1[box].value(), 55) << "write flag 0 writes nothing";

    Sou_jirei::CalcJitenSyuusei(card, 1, 2);
    EXPECT_EQ(card.ImNumber1[39].value(), 104.5);
    EXPECT_EQ(card.ImNumber1[31].value(), 55);
    Sou_jirei::CalcJitenSyuusei(card, 1, 0);
    EXPECT_EQ(card.ImNumber1[31].value(), 104.1);
    EXPECT_EQ(card.ImNumber1[84].value(), 124);
    EXPECT_EQ(card.ImNumber1[93].value(), 100);
}

// A rate no price can take is said beside its candidate, the figure as the rule gives it: −99.9 a
// month over 7 months is −599.3 (below 0: the corrected price is none); 100 a month over 10 months
// is 1100, which the rule gives as 0.0; −14.3 over 7 months is −0.1, and −14.2 leaves 0.6.
TEST_F(CardTimeAdjustmentTest, ARateBelowZeroOrBeyondTheBoundIsSaidBesideItsCandidate) {
    card.ImNumber1[3].setValue(6);   // 令和2年6月16日 counts in July 2020: 6 months to 1 January 2021
    card.ImNumber1[4].setValue(1);   // the 1st: June, 7 months
    const struct {
        double rate;
        const char* candidate;
        const char* note;
        double written;
    } rows[] = {
        {-99.9, "(候補= -599.3 )", "※時点修正率が0未満です。月率変動率と時点を確かめてください。", -599.3},
        {-14.3, "(候補= -0.1 )", "※時点修正率が0未満です。月率変動率と時点を確かめてください。", -0.1},
        {-14.2, "(候補= 0.6 )", "", 0.6},
        {0.5, "(候補= 103.5 )", "", 103.5},
        {130, "(候補= 0.0 )", "※時点修正率が±1000以上のため0.0としました。月率変動率と時点を確かめてください。", 0},
    };
    card.ImNumber1[42].setFormat("##0.00");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rate);
        card.ImNumber1[42].setValue(r.rate);
        Sou_jirei::CalcJitenSyuusei(card, 1, 1);
        EXPECT_EQ(card.Label_Jiten_Syuusei.caption(), std::string(r.candidate) + (*r.note ? std::string("　") + r.note : ""));
        EXPECT_DOUBLE_EQ(card.ImNumber1[31].value(), r.written);
        EXPECT_EQ(Sou_jirei::JitenSyuuseiNote(r.rate, 2020, 6, 1, 2021, 1, 1), r.note);
    }
}

TEST_F(CardTimeAdjustmentTest, MonthsOnlySettingOnTransactionCards) {
    core::fileSettings().Set01Options[61] = 1;
    Sou_jirei::CalcJitenSyuusei(card, 1, 1);
    // The 16th counts in March (10 months) and 0.456 is taken as 0.46; the rate box keeps 0.456.
    EXPECT_EQ(card.Label_Jiten_Syuusei.caption(), "(候補= 104.6 )");
    EXPECT_EQ(card.ImNumber1[31].value(), 104.6);
    EXPECT_DOUBLE_EQ(card.ImNumber1[42].value(), 0.456);
}

TEST_F(CardTimeAdjustmentTest, CardsWithoutSomeSectionsOrPriceTime) {
    core::openFile().PriceTimeYear = 0;  // a file without a price time
    Sou_jirei::CalcJitenSyuusei(card, 1, 0);
    EXPECT_EQ(labels(), std::vector<std::string>(4, "(候補= 100.0 )"));
    EXPECT_EQ(card.ImNumber1[31].value(), 100);

    core::openFile().PriceTimeYear = 2021;
    GeneralCardForm& golf = ui.load<GeneralCardForm>("SO_T03_1");
    golf.ImText1[8].setText("令和");
    golf.ImNumber1[2].setValue(2);
    golf.ImNumber1[3].setValue(3);
    golf.ImNumber1[4].setValue(15);
    golf.ImNumber1[36].setValue(0.5);
    Sou_jirei::CalcJitenSyuusei(golf, 1, 2);  // the golf card has no section 2
    Sou_jirei::CalcJitenSyuusei(golf, 1, 4);
    EXPECT_EQ(golf.Label_Jiten_Syuusei.caption(), "");
    EXPECT_EQ(golf.ImNumber1[31].value(), 0);
    Sou_jirei::CalcJitenSyuusei(golf, 1, 1);
    EXPECT_EQ(golf.ImNumber1[31].value(), 105);

    GeneralCardForm& published = ui.load<GeneralCardForm>("SO_K01_1");
    published.ImText1[8].setText("令和");
    Sou_jirei::CalcJitenSyuusei(published, 1, 0);
    EXPECT_EQ(published.Label_Jiten_Syuusei.caption(), "");
    EXPECT_EQ(published.ImNumber1[31].value(), 0);
}

// The rental and development cards: an era box, era year, month and day; the era's base year.
class FlatCard : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> T;
    forms::ControlArray<forms::NumberBox> N;
    forms::ControlArray<forms::NumberBox> N5;
    forms::ControlArray<forms::Label> L;
    forms::Label single{*this, "Label_Jiten_Syuusei_S05_3"};
    explicit FlatCard(const std::string& name)
        : Form(name),
          T(*this, name == "Qv_SO_S05" ? "ImT_S05_1" : "ImT_Z01_1"),
          N(*this, name == "Qv_SO_S05" ? "ImN_S05_1" : "ImN_Z01_1"),
          N5(*this, name == "Qv_SO_S05" ? "ImN_S05_3" : "ImN_Z01_5"),
          L(*this, "Label_Jiten_Syuusei_Z01_5") {
        T.addRange(0, 31);
        N.addRange(0, 45);
        for (int i = 0; i <= 16; ++i) N5.add(i).setFormat("##0.000");
        L.addRange(0, 2);
    }
};

TEST_F(CaseStoreTest, RentalAndDevelopmentCards) {
    forms::HeadlessUi ui;
    core::fileSettings().Set01Options[61] = 1;  // no effect on these cards
    FlatCard& rental = ui.load<FlatCard>("Qv_SO_S05");
    rental.T[1].setText("令和");  // price time 令和3年 = 2021
    rental.N[1].setValue(3);
    rental.T[17].setText("令和");  // rental date 令和2年3月16日
    rental.N[11].setValue(2);
    rental.N[12].setValue(3);
    rental.N[13].setValue(16);
    rental.N5[3].setValue(0.456);
    Sou_jirei::CalcJitenSyuusei(rental, 1, 3);  // its one section, whatever the number
    EXPECT_EQ(rental.single.caption(), "(候補= 104.1 )");  // day rule and the rate as entered
    EXPECT_EQ(rental.N5[4].value(), 104.1);

    FlatCard& development = ui.load<FlatCard>("Qv_SO_Z01");
    development.T[1].setText("令和");
    development.N[1].setValue(3);
    development.T[19].setText("平成");  // acquisition 平成31年4月1日 = 2019/04
    development.N[27].setValue(31);
    development.N[28].setValue(4);
    development.N[29].setValue(1);
    development.N5[2].setValue(1);
    development.T[26].setText("令和");  // construction end 令和2年12月20日 -> 2021/01
    development.N[37].setValue(2);
    development.N[38].setValue(12);
    development.N[39].setValue(20);
    development.N5[7].setValue(2);
    Sou_jirei::CalcJitenSyuusei(development, 0, 1);
    EXPECT_EQ(development.L[0].caption(), "(候補= 121.0 )");
    EXPECT_EQ(development.L[1].caption(), "");
    EXPECT_EQ(development.N5[3].value(), 0);  // write flag 0
    Sou_jirei::CalcJitenSyuusei(development, 1, 0);
    EXPECT_EQ(development.L[1].caption(), "(候補= 100.0 )");
    EXPECT_EQ(development.L[2].caption(), "(候補= 100.0 )");  // section 3 has no date
    EXPECT_EQ(development.N5[3].value(), 121);
}

TEST(CountedMonth, EraDatesToTheMonthTheyCountIn) {
    struct Case {
        const char* era;
        double y, m, d;
        const char* text;
    };
    const Case cases[] = {
        {"令和", 2, 3, 16, "2020/04"}, {"令和", 2, 2, 15, "2020/03"}, {"令和", 2, 3, 15, "2020/03"},
        {"令和", 2, 12, 20, "2021/01"}, {"令和", 2, 3, 0, ""},        {"", 2, 3, 16, ""},
        {"平成", 31, 4, 30, "2019/05"}, {"令和  ", 1, 5, 1, "2019/05"}, {"大化", 1, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sou_jirei::WarekiToSeirekiText(c.era, c.y, c.m, c.d), c.text) << c.era << c.y << "/" << c.m << "/" << c.d;
}

}  // namespace
