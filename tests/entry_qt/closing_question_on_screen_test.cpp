// The closing question on the real widgets: いいえ to "Merovinを終了しても良いですか？" leaves every window
// as it was, the window the user worked in back in front with its field focused, not the frame; a
// window holding a typed date that never was stops the close before anything closes, and says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/SO_MDI.h"
#include "core/base/context.h"
#include "core/common/date_boxes.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/temp_dir.h"
#include "support_qt/on_screen.h"

namespace {

class Frame : public QMainWindow, public MdiFrame {
public:
    Frame() {
        mdi = new QMdiArea(this);
        setCentralWidget(mdi);
        resize(900, 600);
    }
    MduWnd::FormPlace place() const override { return {}; }
    void showMaximized() override { QMainWindow::showMaximized(); }
    void showAt(const profile::WindowRect&) override { show(); }
    void closeFrame() override { closed = true; }
    QMdiArea* mdi = nullptr;
    bool closed = false;
};

class Sheet : public forms::Form {
public:
    forms::TextBox Name{*this, "ImText1", 0};
    forms::TextBox Note{*this, "ImText1", 1};
    Sheet() : Form("SO_OPT_11", "精通者意見価格調書") {
        Name.setMaxLength(20);
        Note.setMaxLength(20);
        row({"署", &Name});
        row({"備考", &Note});
    }
};

}  // namespace

TEST(ClosingQuestion, NoLeavesTheWindowTheUserWorkedInInFront) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    Frame frame;
    auto& qt = forms::qt::installQtUi(frame.mdi);
    auto answers = std::make_shared<on_screen::Boxes>(forms::vbNo);
    forms::setMessageBoxBackend(answers);
    frame.show();
    on_screen::settle();
    {
        SO_MDI mdi(frame);
        Sheet sheet;
        sheet.Show();
        on_screen::settle();
        QWidget* window = qt.windowOf(sheet);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        sheet.Note.setFocus();
        on_screen::settle();
        ASSERT_TRUE(window->isActiveWindow());
        // The frame's close box: the window system gives the frame the activation, then it asks.
        frame.activateWindow();
        on_screen::settle();
        ASSERT_FALSE(window->isActiveWindow());
        EXPECT_FALSE(mdi.RequestClose(0));
        on_screen::settle();
        ASSERT_EQ(answers->prompts.size(), 1u);
        EXPECT_EQ(answers->prompts[0],
                  "Merovinを終了しても良いですか？\r\n\r\n"
                  "開いている画面「精通者意見価格調書」は、閉じるときと同じく、入力した内容を保存してから閉じます。");
        EXPECT_FALSE(frame.closed);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), qt.widgetOf(sheet, sheet.Note));
        sheet.Unload();
    }
    forms::setMessageBoxBackend(nullptr);
    forms::qt::installQtUi(nullptr);
    core::resetContext();
}

namespace {

// A page with a date (提出日) and a note.
class DatedSheet : public forms::Form {
public:
    forms::TextBox Era{*this, "ImText1", 3};
    forms::NumberBox Year{*this, "ImNumber1", 1}, Month{*this, "ImNumber1", 2}, Day{*this, "ImNumber1", 3};
    forms::TextBox Note{*this, "ImText1", 0};
    DatedSheet() : Form("SO_01", "表題入力") {
        Era.setMaxLength(4);
        for (forms::NumberBox* n : {&Year, &Month, &Day}) {
            n->setFormat("#0");
            n->setRange(0, 99);
        }
        Note.setMaxLength(20);
        row({"提出日", &Era, &Year, "年", &Month, "月", &Day, "日"});
        row({"タイトル", &Note});
        core::CheckDateBoxes({&Era, &Year, &Month, &Day});
    }
};

}  // namespace

// The frame closed (Alt+F4) while the year of 提出日 holds 1 beside 4月30日 of 令和, the month
// clicked meanwhile: no question that promises to save and close, but the date that stands in the
// way and that nothing was closed or saved; the page stays, the year's 1 has the keys again.
TEST(ClosingQuestion, ATypedDateThatNeverWasSaysItStandsInTheWayAndClosesNothing) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    Frame frame;
    auto& qt = forms::qt::installQtUi(frame.mdi);
    auto answers = std::make_shared<on_screen::Boxes>(forms::vbYes);
    forms::setMessageBoxBackend(answers);
    frame.show();
    on_screen::settle();
    {
        SO_MDI mdi(frame);
        DatedSheet sheet;
        sheet.Show();
        on_screen::settle();
        sheet.Era.setText("令和");
        sheet.Year.setValue(31);
        sheet.Month.setValue(4);
        sheet.Day.setValue(30);
        QWidget* window = qt.windowOf(sheet);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        on_screen::settle();
        auto* year = qobject_cast<QLineEdit*>(qt.widgetOf(sheet, sheet.Year));
        auto* month = qobject_cast<QLineEdit*>(qt.widgetOf(sheet, sheet.Month));
        ASSERT_TRUE(year && month);
        on_screen::clickAndType(year, "1");
        QTest::mouseClick(month, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        on_screen::settle();
        ASSERT_TRUE(answers->prompts.empty()) << answers->prompts.front();
        ASSERT_EQ(QApplication::focusWidget(), month);
        frame.activateWindow();
        on_screen::settle();
        EXPECT_FALSE(mdi.RequestClose(0));
        on_screen::settle();
        ASSERT_EQ(answers->prompts.size(), 1u);
        EXPECT_EQ(answers->prompts[0],
                  "Merovinを終了できません。\r\n\r\n画面「表題入力」に、このままでは保存できない入力があります。\r\n"
                  "令和元年4月30日はありません（令和は元年5月1日からです）。\r\n\r\n"
                  "その欄を直すか、Escキーで入力を取り消してから終了してください。\r\n"
                  "どの画面も閉じていません（保存もしていません）。");
        EXPECT_FALSE(frame.closed);
        EXPECT_TRUE(sheet.isLoaded() && sheet.isVisible());
        EXPECT_TRUE(window->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), year) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " model: " << (sheet.activeControl() ? sheet.activeControl()->displayName() : "none");
        EXPECT_EQ(year->text(), QStringLiteral("1"));
        EXPECT_EQ(sheet.Year.value(), 31) << "nothing of the date was taken";
        sheet.Unload();
    }
    forms::setMessageBoxBackend(nullptr);
    forms::qt::installQtUi(nullptr);
    core::resetContext();
}
