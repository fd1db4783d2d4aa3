// The closing question on the real widgets: いいえ to "Merovinを終了しても良いですか？" leaves every window
// as it was, the window the user worked in back in front with its field focused, not the frame.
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
