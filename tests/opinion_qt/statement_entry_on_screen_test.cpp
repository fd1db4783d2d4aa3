// The statement of grounds (評定理由書) on the real widgets: the rates and the published price typed
// and left by Tab, a click elsewhere or a command give the annual rate and the derived price that
// Enter gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>

#include "opinion/SO_OPT_12.h"
#include "opinion/tax_documents_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/on_screen.h"

using namespace opinion_testing;

namespace {

enum class Leave { Enter, Tab, Click, Command };

class StatementEntry : public TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        forms::setMessageBoxBackend(std::make_shared<on_screen::Boxes>());
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        TaxDocumentFixture::TearDown();
    }
    static void settle() { on_screen::settle(); }
    void typeAndLeave(opinion::SO_OPT_12& s, int i, const char* figure, Leave how) {
        auto* w = qobject_cast<QLineEdit*>(qt_->widgetOf(s, s.ImNumber1[i]));
        ASSERT_NE(w, nullptr) << i;
        qt_->windowOf(s)->activateWindow();
        on_screen::clickAndType(w, figure);
        ASSERT_TRUE(s.ImNumber1[i].hasFocus()) << i;
        switch (how) {
        case Leave::Enter: QTest::keyClick(w, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(w, Qt::Key_Tab); break;
        case Leave::Click:
            QTest::mouseClick(qt_->widgetOf(s, s.ImText1[6]), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            break;
        case Leave::Command:
            // To the page before and back: the page is saved as it goes and read again.
            s.SSActiveToolBars1.run("ID_前へ");
            settle();
            s.SSActiveToolBars1.run("ID_次へ");
            break;
        }
        settle();
    }
    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

TEST_F(StatementEntry, FiguresLeftByTabAClickOrACommandAreWorkedOutAsEnterDoes) {
    auto& s = openDocument<opinion::SO_OPT_12>("SO_OPT_12");
    settle();
    auto run = [&](Leave how) {
        std::map<int, double> out;
        typeAndLeave(s, 1, "101.5", how);   // ①上期
        typeAndLeave(s, 2, "102", how);     // ②下期
        typeAndLeave(s, 12, "350000", how);  // 公示価格等
        typeAndLeave(s, 8, "101", how);     // 時点修正 上期
        for (int i : {6, 10, 11, 13, 17, 23}) out[i] = s.ImNumber1[i].value();
        return out;
    };
    const auto byEnter = run(Leave::Enter);
    EXPECT_NE(byEnter.at(13), 0);  // ③年間
    EXPECT_NE(byEnter.at(23), 0);  // 公示価格等比準額
    for (Leave how : {Leave::Tab, Leave::Click, Leave::Command}) {
        SCOPED_TRACE(static_cast<int>(how));
        s.SSActiveToolBars1.run("ID_新規ページ");
        settle();
        ASSERT_EQ(s.ImNumber1[13].value(), 0);
        EXPECT_EQ(run(how), byEnter);
    }
    s.SSActiveToolBars1.run("ID_戻る");
}
