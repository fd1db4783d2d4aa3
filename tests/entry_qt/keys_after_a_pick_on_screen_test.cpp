// Keys typed right after a pick from a list, on the real widgets, as a user types them (to what
// holds the focus) and clicks (where the point lands): they reach the field the screen moved on
// to, whichever way the line was picked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "masters/general_masters.h"
#include "masters/ui/frmListBox.h"
#include "support_qt/user.h"

#include "land_registry_screen.h"

namespace {

class KeysAfterAPick : public LandRegistryScreen {
protected:
    // The list window shown beside the registry, and its list of lines.
    QListWidget* shownList(SO_02& s) {
        masters::ui::frmListBox* list = s.pickList();
        if (!list || !list->isVisible()) return nullptr;
        return qobject_cast<QListWidget*>(qt_->widgetOf(*list, list->List1));
    }
    QPoint lineAt(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == text) return list->viewport()->mapToGlobal(list->visualItemRect(list->item(i)).center());
        ADD_FAILURE() << "no line " << text.toStdString();
        return {};
    }
    on_screen::User user;
};

}  // namespace

// 鑑定評価日: its era list opens as it is entered; 令和 picked by a double-click, by a click, or by a
// click and OK; then 7, Enter, 12 typed at once fill the year and the month, and nothing else.
TEST_F(KeysAfterAPick, TheYearTypedAfterAnEraIsPickedGoesIntoTheYear) {
    masters::writeLinedMaster(2, {"明治", "大正", "昭和", "平成", "令和"});
    enum class How { DoubleClick, Click, ClickAndOk };
    for (How how : {How::DoubleClick, How::Click, How::ClickAndOk}) {
        SCOPED_TRACE(static_cast<int>(how));
        SO_02& s = openLand();
        boxes_->prompts.clear();
        auto* era = widget<QLineEdit>(s, s.ImText1[4]);
        ASSERT_NE(era, nullptr);
        const std::string other = s.ImText1[8].text();
        user.clickOn(era);
        QListWidget* list = shownList(s);
        ASSERT_NE(list, nullptr) << "the era list opens as 鑑定評価日 is entered";
        const QPoint reiwa = lineAt(list, QStringLiteral("令和"));
        if (how == How::DoubleClick) {
            user.doubleClickAt(reiwa);
        } else {
            user.clickAt(reiwa);
            if (how == How::ClickAndOk && s.pickList()->isVisible())
                user.clickOn(qt_->widgetOf(*s.pickList(), s.pickList()->cmdOK));
        }
        EXPECT_FALSE(s.pickList()->isVisible());
        EXPECT_EQ(s.ImText1[4].text(), "令和");
        user.type("7");
        user.press(Qt::Key_Return);
        user.type("12");
        user.press(Qt::Key_Return);
        EXPECT_EQ(s.ImNumber1[2].value(), 7);
        EXPECT_EQ(s.ImNumber1[3].value(), 12);
        EXPECT_EQ(s.ImText1[8].text(), other) << "「有」の場合その内容 takes nothing typed";
        EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
        screen_->Unload();
        screen_.reset();
    }
}
