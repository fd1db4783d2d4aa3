// The development case card opened from the cost page (SO_05) and from the main menu, through the
// headless forms: the page's case opened on the card, an edit, the card closed and the page showing
// the new figures; the large-factory series fixing 大規模 on a general case, which the silent save stores.
#include <gtest/gtest.h>

#include "case_store_fixture.h"
#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/store_cards.h"
#include "cases/ui/income_cards.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_05.h"

namespace {

using P = std::pair<double, double>;

class DevelopmentCardFlow : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        addLand(1, "A-1");
        case_store_testing::putDevelopmentCase(folder(), "造成", 5,
                                               {{"一般大規模区分", 0}, {"事例番号", "市"}, {"所在地番", "○○市△△町一丁目12番3"}},
                                               {{P{1, 4}, 8}, {P{1, 30}, 30000}, {P{1, 31}, 100}, {P{5, 3}, 100}, {P{4, 14}, 100}});
    }
    void TearDown() override {
        GeneralPagesFixture::TearDown();
        cases::releaseStoreCards();
    }
    Qv_SO_Z01* card() {
        for (forms::Form* f : forms::loadedForms())
            if (auto* c = dynamic_cast<Qv_SO_Z01*>(f); c && c->isVisible()) return c;
        return nullptr;
    }
    double storedField(const char* field) {
        auto db = dao::Database::open(folder() + "/Qv_SO_Z01.MDB");
        auto rs = db.openRecordset(std::string("SELECT ") + field + " FROM 造成１ WHERE 管理１ = '造成' AND 管理２ = 5");
        return rs.Eof() ? -1 : rs[0].toDouble();
    }
};

TEST_F(DevelopmentCardFlow, ThePageOpensItsCaseOnTheCardAndShowsTheEditedFiguresAfterwards) {
    auto& p = open<sheets::SO_05>("SO_05");
    ASSERT_TRUE(p.CSCmdBtn1[4].enabled());
    // Without a case on the page the card is not opened.
    ui.answerMsgBox("先に管理番号を代入してください。", forms::vbOK);
    p.CSCmdBtn1[4].click();
    EXPECT_EQ(card(), nullptr);

    p.ImText1[1].setText("造成");
    p.ImNumber1[1].setValue(5.0);
    p.CSCmdBtn1[4].click();
    Qv_SO_Z01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(c->ImT_Z01_1[0].text(), "造成");
    EXPECT_EQ(c->ImN_Z01_1[30].value(), 30000);
    EXPECT_TRUE(c->SSOption_Z01_1[4].value());
    EXPECT_FALSE(c->SSOption_Z01_1[5].enabled());

    // 1,000 ㎡ of which 800 saleable: 80 %; the raw land at 36,000.
    c->ImN_Z01_1[8].setValue(1000.0);
    c->ImN_Z01_1[9].setValue(800.0);
    c->ImN_Z01_1[9].pressKey(48);
    c->ImN_Z01_1[30].setValue(36000.0);
    c->CalcZouseiCost();
    EXPECT_EQ(c->ImN_Z01_5[16].value(), 45000);
    EXPECT_EQ(c->ImN_Z01_4[15].value(), 45000);
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_EQ(card(), nullptr);
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImNumber1[2].value(), 36000);
    EXPECT_EQ(p.ImNumber1[27].value(), 80);
    EXPECT_EQ(p.ImNumber1[28].value(), 45000);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentCardFlow, TheLargeFactorySeriesFixesLargeScaleAndTheSilentSaveStoresIt) {
    forms::Form menu("SO_MENU1");
    ASSERT_TRUE(cases::ui::OpenDevelopmentCardFromMenu(&menu, 1));
    Qv_SO_Z01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DaikiboKbn(), 1);
    EXPECT_EQ(c->MenuButton[0].backColor(), forms::Color(0x00C000));
    c->ImT_Z01_1[0].setText("造成");
    c->ImN_Z01_1[0].setValue(5.0);
    c->ImN_Z01_1[0].pressEnter();
    EXPECT_EQ(c->ImN_Z01_1[30].value(), 30000);
    EXPECT_TRUE(c->SSOption_Z01_1[5].value());
    EXPECT_FALSE(c->SSOption_Z01_1[4].enabled());
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_EQ(storedField("一般大規模区分"), 1);
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
