// What a user types instead of picking, on the real widgets: a source path typed into 外部CSV取込
// is read as 参照 reads a chosen one, a code typed into 県市区町村一括設定 names its prefecture and
// city, and a postal code typed or pasted with its hyphen goes into the card's seven-digit box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>

#include "cases/ui/card_fixture.h"
#include "exchange/opinion/SO_OPT_11_CsvImp.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_exchange.h"
#include "masters/lookups.h"
#include "masters/prefecture_masters.h"
#include "support_qt/on_screen.h"
#include "opinion/KAN_KENCNV.h"
#include "opinion/opinion_fixture.h"
#include "opinion/opinion_windows.h"
#include "output/so_prn_opt.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/text/cp932.h"

namespace {

class TypedEntries : public opinion_testing::WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        core::folders().RootFolder = dir.str();
        opinion::RegisterOpinionWindows();
        opinion_exchange::RegisterWorksheetExchange();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>(forms::vbYes);
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        WorksheetFixture::TearDown();
    }
    QLineEdit* line(const forms::Form& f, const forms::Control& c) const {
        return qobject_cast<QLineEdit*>(qt_->widgetOf(f, c));
    }
    // Clicks into the box, replaces what it holds with the text typed and leaves it with Tab.
    void typeInto(const forms::Form& f, const forms::Control& c, const QString& text) {
        QLineEdit* w = line(f, c);
        ASSERT_NE(w, nullptr) << c.displayName();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        on_screen::settle();
        w->selectAll();
        on_screen::typeText(w, text);
        QTest::keyClick(w, Qt::Key_Tab);
        on_screen::settle();
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
};

}  // namespace

// A path typed into ①取込元ﾌｧｲﾙ (not chosen with 参照) lists the source's fields once the box is left.
TEST_F(TypedEntries, ATypedSourcePathIsReadAsAChosenOneIs) {
    const std::string path = dir.file("lands.csv");
    std::ofstream(path, std::ios::binary) << text::toCp932("番号,所在,価格\r\nA-1,三軒茶屋,520\r\n");
    auto& s = open();
    on_screen::settle();
    s.SSActiveToolBars1.run("ID_外部CSV取込");
    auto* d = dynamic_cast<opinion_exchange::SO_OPT_11_CsvImp*>(s.CompanionScreen.get());
    ASSERT_NE(d, nullptr);
    on_screen::settle();
    qt_->windowOf(*d)->activateWindow();
    on_screen::settle();
    ASSERT_EQ(d->Spd[1].MaxRows(), 0);
    typeInto(*d, d->imTxt[0], QString::fromStdString(path));
    ASSERT_EQ(d->Spd[1].MaxRows(), 3);
    EXPECT_EQ(d->Spd[1].GetText(2, 1), "番号");
    EXPECT_EQ(d->Spd[1].GetText(2, 3), "価格");
    EXPECT_TRUE(boxes_->prompts.empty());
}

// 県 13 typed names 東京都, 市区町村 112 typed names its print name, as a pick from the lists does;
// the list's starting line (the installation's prefecture) is marked, never picked by itself.
TEST_F(TypedEntries, CodesTypedIntoTheBatchSettingNameTheirPrefectureAndCity) {
    masters::seedPrefectureMaster();
    {
        dao::Database db = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
        db.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 112, '世田谷区', '世田谷区')");
    }
    core::openFile().DefaultPrefectureCode = "13";
    core::openFile().DefaultPrefectureName = "";
    KAN_KENCNV d;
    d.Load();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        on_screen::settle();
        qt_->windowOf(d)->activateWindow();
        on_screen::settle();
        d.ImNumber1[0].setValue(0.0);
        d.ImText1[0].setText("");
        d.ImText1[1].setFocus();
        on_screen::settle();
        // Entering the empty code box opens the list at the installation's prefecture: no pick.
        QTest::mouseClick(line(d, d.ImNumber1[0]), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        on_screen::settle();
        EXPECT_TRUE(d.ImNumber1[0].hasFocus());
        EXPECT_EQ(d.ImNumber1[0].value(), 0);
        EXPECT_EQ(d.ImText1[0].text(), "");
        typeInto(d, d.ImNumber1[0], QStringLiteral("13"));
        EXPECT_EQ(d.ImText1[0].text(), "東京都");
        typeInto(d, d.ImNumber1[1], QStringLiteral("112"));
        EXPECT_EQ(d.ImText1[1].text(), "世田谷区");
        d.Command1[1].click();
    });
    d.Disp();
    EXPECT_TRUE(ran);
    d.Unload();
}

namespace {

class PostalCodeCard : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        CardTest::TearDown();
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
};

}  // namespace

// "154-0017" typed, pasted or written with full-width figures fills the card's 郵便番号 with its
// seven digits, without a word; a text that is no postal code keeps the box's own rules.
TEST_F(PostalCodeCard, APostalCodeWithItsHyphenIsTaken) {
    card->Show();
    on_screen::settle();
    qt_->windowOf(*card)->activateWindow();
    on_screen::settle();
    auto& box = card->ImText1[98];
    auto* w = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, box));
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        bool paste;
        const char* kept;
    } cases[] = {
        {"154-0017", false, "1540017"},
        {"154-0017", true, "1540017"},
        {"〒１５４－００１７", true, "1540017"},
        {"1540017", false, "1540017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.setText("");
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        on_screen::settle();
        ASSERT_TRUE(box.hasFocus());
        if (c.paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
            w->paste();
        } else {
            on_screen::typeText(w, QString::fromUtf8(c.typed));
        }
        QTest::keyClick(w, Qt::Key_Tab);
        on_screen::settle();
        EXPECT_EQ(box.text(), c.kept);
        EXPECT_TRUE(boxes_->prompts.empty()) << (boxes_->prompts.empty() ? "" : boxes_->prompts[0]);
    }
    EXPECT_EQ(masters::postalCodeDigits("三軒茶屋"), "三軒茶屋");
}

// エクセル出力条件 keeps the two password boxes hidden (the workbooks take none): their captions are
// hidden with them, never a caption with no value and no field beside it.
TEST(ExcelOutputDialog, TheHiddenPasswordBoxesShowNoCaption) {
    auto& qt = forms::qt::installQtUi();
    SO_PRN_OPT dialog;
    dialog.Load();
    dialog.Show(false);
    on_screen::settle();
    QWidget* window = qt.windowOf(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(qt.widgetOf(dialog, dialog.imTxt[2])->isVisible());
    int captions = 0;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("パスワード"))) {
            ++captions;
            EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
        }
    EXPECT_EQ(captions, 2);
    // Shown again, a box brings its caption back.
    dialog.imTxt[2].setVisible(true);
    on_screen::settle();
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("パスワード(読取り用)"))) EXPECT_TRUE(l->isVisible());
    dialog.Unload();
    forms::qt::installQtUi(nullptr);
}
