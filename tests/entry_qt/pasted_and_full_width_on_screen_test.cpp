// Figures typed full width and texts pasted, on the real widgets: number boxes and number cells
// take full-width figures as the figures they are; Ctrl+V and Ctrl+A work in a number box; Ctrl+V
// on a grid cell that is not being typed in pastes into it (rows copied from a sheet go over the
// rows from the active cell on); Enter in the comparison-table grid moves down the grades.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "core/base/context.h"
#include "opinion/opinion_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/file_list.h"
#include "support/temp_dir.h"
#include "support_qt/on_screen.h"
#include "support_qt/user.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_store.h"

#include "land_registry_screen.h"

namespace {

class RegistryFigures : public LandRegistryScreen {
protected:
    on_screen::User user;
};

}  // namespace

// 地積 of the registry: １２３ typed full width is 123; ２５０．５０ pasted with Ctrl+V is 250.5; with the
// caret moved to the end, Ctrl+A and 88 typed replace the whole figure.
TEST_F(RegistryFigures, ANumberBoxTakesFullWidthFiguresPastesAndSelectAll) {
    SO_02& s = openLand();
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_NE(area, nullptr);
    user.clickOn(area);
    user.type("１２３");
    EXPECT_EQ(area->text(), QStringLiteral("123"));
    user.press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 123);

    user.clickOn(area);
    user.paste(QStringLiteral("２５０．５０"));
    user.press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 250.5);

    user.clickOn(area);
    user.press(Qt::Key_End);
    user.selectAll();
    EXPECT_EQ(area->selectedText(), area->text());
    user.type("88");
    user.press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 88);
    EXPECT_TRUE(boxes_->prompts.empty() || boxes_->prompts.size() == 1) << boxes_->prompts.back();
}

// A paste longer than its box, on the registry's 所在及び地番 (255 characters) and the title page's
// タイトル (40 bytes): what fits goes in, and the box says what it left out, once for each paste (a
// second paste into the full box says so again); a paste that fits says nothing.
TEST_F(RegistryFigures, APasteLongerThanItsBoxKeepsWhatFitsAndSaysWhatIsLeftOut) {
    const QString wide = QString(300, QChar(0x5730));  // 地 ×300
    const QString bytes = QStringLiteral("令和三年度相続税評価のための標準地の鑑定評価書ならびに附属資料一式");  // 33 × 2 bytes
    std::unique_ptr<forms::Form> title;
    struct Case {
        std::function<forms::TextBox&()> open;  // shows the window and answers the box
        QString pasted;
        QString kept;
        const char* left;  // the beginning of what the message names
    };
    const Case cases[] = {
        {[&]() -> forms::TextBox& { return openLand().ImText1[1]; }, wide, QString(255, QChar(0x5730)), "地地地"},
        {[&]() -> forms::TextBox& {
             screen_->Unload();
             title = forms::createForm("SO_01");
             title->Load();
             title->Show();
             on_screen::settle();
             qt_->windowOf(*title)->activateWindow();
             on_screen::settle();
             return *static_cast<forms::TextBox*>(title->find("ImText1", 0));
         },
         bytes, bytes.left(20), "評価書ならびに"},
    };
    for (const Case& c : cases) {
        forms::TextBox& box = c.open();
        SCOPED_TRACE(box.form().name() + " " + box.displayName());
        auto* line = widget<QLineEdit>(box.form(), box);
        ASSERT_NE(line, nullptr);
        user.clickOn(line);
        ASSERT_EQ(QApplication::focusWidget(), line);
        user.selectAll();
        const std::size_t said = boxes_->prompts.size();
        user.paste(c.pasted);
        const std::string kept = c.kept.toStdString();
        EXPECT_EQ(box.text(), kept);
        EXPECT_EQ(line->text().toStdString(), kept);
        ASSERT_EQ(boxes_->prompts.size(), said + 1);
        EXPECT_NE(boxes_->prompts.back().find(std::string("「") + c.left), std::string::npos) << boxes_->prompts.back();
        // Pasted again at the end of the full box: all of it left out, and said again.
        user.press(Qt::Key_End);
        user.paste(QStringLiteral("あ"));
        EXPECT_EQ(box.text(), kept);
        EXPECT_EQ(boxes_->prompts.size(), said + 2);
        // A paste that fits goes in whole without a word.
        user.selectAll();
        user.paste(QStringLiteral("世田谷"));
        EXPECT_EQ(box.text(), "世田谷");
        EXPECT_EQ(boxes_->prompts.size(), said + 2);
    }
    title->Unload();
}

// Letters pasted into a number box (地積 of the registry) with Ctrl+V, or by the field's menu, are
// refused whole and said each time, the box keeping its figure; a letter key beeps and the first
// says why.
TEST_F(RegistryFigures, LettersPastedIntoANumberBoxAreRefusedAndSaid) {
    SO_02& s = openLand();
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_NE(area, nullptr);
    user.clickOn(area);
    user.type("123");
    user.press(Qt::Key_Tab);
    ASSERT_DOUBLE_EQ(s.ImNumber1[1].value(), 123);
    const std::size_t said = boxes_->prompts.size();
    const char* const pasted = "この欄には数値を入力してください。\r\n貼り付けた「abc」は数値ではないため、貼り付けていません。";
    const QString figure = area->text();
    user.clickOn(area);
    user.paste(QStringLiteral("abc"));
    EXPECT_EQ(area->text(), figure);
    ASSERT_EQ(boxes_->prompts.size(), said + 1);
    EXPECT_EQ(boxes_->prompts.back(), pasted);
    user.paste(QStringLiteral("abc"));
    ASSERT_EQ(boxes_->prompts.size(), said + 2) << "each paste is said";
    EXPECT_EQ(QApplication::focusWidget(), area) << "the keys stay in the box";
    QApplication::clipboard()->setText(QStringLiteral("12x"));
    area->paste();  // as the field's menu pastes
    on_screen::settle();
    ASSERT_EQ(boxes_->prompts.size(), said + 3);
    EXPECT_NE(boxes_->prompts.back().find("「12x」"), std::string::npos) << boxes_->prompts.back();
    user.type("x");
    ASSERT_EQ(boxes_->prompts.size(), said + 4);
    EXPECT_EQ(boxes_->prompts.back(), "この欄には数値を入力してください。\r\n「x」は入力できません。");
    user.type("y");
    EXPECT_EQ(boxes_->prompts.size(), said + 4) << "a key after the first only beeps";
    user.press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 123);
}

// Pastes into the registry's boxes with Ctrl+V, as typing the same text gives or saying what they
// changed: 11番⏎3号 into 所在及び地番 becomes 11番 3号 and says the line break became a space (a tab
// the same); the line end after a copied cell is dropped without a word; a figure with the blanks
// and line end of a copied cell goes into 地積 as typed; －５ into 地積, which takes nothing below 0
// typed, is refused with the words typing it gets, the figure kept.
TEST_F(RegistryFigures, APasteIsWhatTypingGivesOrSaysWhatItChanged) {
    SO_02& s = openLand();
    const struct {
        forms::Control* box;
        const char* pasted;
        const char* held;  // what the box holds after Tab
        const char* said;  // a part of what is said; "" for nothing
    } cases[] = {
        {&s.ImText1[1], "11番\n3号", "11番 3号", "貼り付けた文字の改行（1か所）は、1行の欄には入らないため空白にしました。"},
        {&s.ImText1[1], "11番\t3号", "11番 3号", "タブ（1か所）は"},
        {&s.ImText1[1], "11番3号\r\n", "11番3号", ""},
        {&s.ImNumber1[1], " 250.5\r\n", "250.50", ""},
        {&s.ImNumber1[1], "－５", "123.00", "この欄に入力できるのは0.00から999,999,999.99までです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        s.ImText1[1].setText("");
        s.ImNumber1[1].setValue(123);
        auto* line = widget<QLineEdit>(s, *c.box);
        ASSERT_NE(line, nullptr);
        user.clickOn(line);
        user.selectAll();
        const std::size_t said = boxes_->prompts.size();
        user.paste(QString::fromUtf8(c.pasted));
        user.press(Qt::Key_Tab);
        const std::string held = c.box == &s.ImText1[1] ? s.ImText1[1].text() : s.ImNumber1[1].text();
        EXPECT_EQ(held, c.held);
        if (*c.said) {
            ASSERT_EQ(boxes_->prompts.size(), said + 1);
            EXPECT_NE(boxes_->prompts.back().find(c.said), std::string::npos) << boxes_->prompts.back();
        } else {
            EXPECT_EQ(boxes_->prompts.size(), said) << boxes_->prompts.back();
        }
        for (forms::Control* ctl : s.controls()) ctl->giveUpHeldTyping();
        user.press(Qt::Key_Escape);
    }
}

// The edit menu's 貼り付け (a right click) pastes into 地積 what Ctrl+V does: a figure with the
// blanks and line end of a copied cell goes in as typed, full-width figures as the figures they
// are, letters are refused and said.
TEST_F(RegistryFigures, TheMenusPasteTakesWhatCtrlVTakes) {
    SO_02& s = openLand();
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_NE(area, nullptr);
    const struct {
        const char* pasted;
        const char* held;
        bool said;
    } cases[] = {{" 250.5\r\n", "250.50", false}, {"１２３", "123.00", false}, {"12\t", "12.00", false}, {"abc", "7.00", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        s.ImNumber1[1].setValue(7);
        user.clickOn(area);
        user.selectAll();
        const std::size_t said = boxes_->prompts.size();
        ASSERT_TRUE(user.pasteByMenu(area, QString::fromUtf8(c.pasted)));
        user.press(Qt::Key_Tab);
        EXPECT_EQ(s.ImNumber1[1].text(), c.held);
        EXPECT_EQ(boxes_->prompts.size(), said + (c.said ? 1 : 0)) << (boxes_->prompts.empty() ? "" : boxes_->prompts.back());
    }
}

// A key no figure has, typed among the figures of 地積 (12, a, 3; and a space typed around them), is
// refused with a beep and leaves the figures typed before it where they are: 123 is taken.
TEST_F(RegistryFigures, AKeyRefusedAmongFiguresKeepsTheFiguresTypedBeforeIt) {
    SO_02& s = openLand();
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_NE(area, nullptr);
    for (const char* typed : {"12a3", " 123 ", "1 2 3"}) {
        SCOPED_TRACE(typed);
        s.ImNumber1[1].setValue(7);
        user.clickOn(area);
        user.selectAll();
        user.type(typed);
        EXPECT_EQ(area->text(), QStringLiteral("123"));
        user.press(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 123);
    }
}

// The registry's title box holds the file's title and, on its second line, the price time: both
// lines show whole (the second was cut in half).
TEST_F(RegistryFigures, TheTitleBoxShowsBothItsLines) {
    SOU_SOUZO::WriteFileListRow(2, {"令和３年度　相続税標準地鑑定評価", "令和", 3});
    SO_02& s = openLand();
    auto* box = widget<QPlainTextEdit>(s, s.ImText2[0]);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->document()->blockCount(), 2) << "[" << box->toPlainText().toStdString() << "]";
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    const int lines = box->fontMetrics().lineSpacing() * 2;
    EXPECT_GE(box->viewport()->height(), lines);
}

namespace {

class WorksheetPaste : public opinion_testing::WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
    }
    // The worksheet on screen with row 1 a 鑑 row of 世田谷-1; its grid.
    template <class Sheet>
    QTableView* showRow(Sheet& s) {
        on_screen::settle();
        s.vaSpread1.SetText(2, 1, "世田谷-1");
        s.vaSpread1.SetText(18, 1, "鑑");
        qt_->windowOf(s)->activateWindow();
        on_screen::settle();
        return qobject_cast<QTableView*>(qt_->widgetOf(s, s.vaSpread1));
    }
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::User user;
};

}  // namespace

// The worksheet's 公示価格等 of row 1, not being typed in: Ctrl+V puts the figure copied (full width
// too) into it, and Enter takes it as typing does.
TEST_F(WorksheetPaste, CtrlVOnACellNotBeingTypedInPastesIntoIt) {
    auto& s = open();
    auto* grid = showRow(s);
    ASSERT_NE(grid, nullptr);
    for (const char* copied : {"1260", "１２６０"}) {
        SCOPED_TRACE(copied);
        s.vaSpread1.SetText(22, 1, "");
        user.clickOnCell(grid, 0, 21);
        ASSERT_EQ(s.vaSpread1.ActiveCol(), 22);
        ASSERT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "no editor open";
        user.paste(QString::fromUtf8(copied));
        user.press(Qt::Key_Return);
        EXPECT_EQ(at(22, 1), "1260.0");
    }
}

// The edit menu of an open number cell (公示価格等 of the worksheet) pastes a copied cell's figure
// without its line end, as Ctrl+V does.
TEST_F(WorksheetPaste, TheMenusPasteInAnOpenCellTakesWhatCtrlVTakes) {
    auto& s = open();
    auto* grid = showRow(s);
    ASSERT_NE(grid, nullptr);
    auto shown = std::make_shared<on_screen::Boxes>();
    forms::setMessageBoxBackend(shown);
    for (const char* copied : {"1260\r\n", " 1260 "}) {
        SCOPED_TRACE(copied);
        s.vaSpread1.SetText(22, 1, "");
        user.clickOnCell(grid, 0, 21);
        user.type("9");
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(editor, nullptr) << "the cell is open";
        editor->selectAll();
        ASSERT_TRUE(user.pasteByMenu(editor, QString::fromUtf8(copied)));
        user.press(Qt::Key_Return);
        EXPECT_EQ(at(22, 1), "1260.0");
    }
    EXPECT_TRUE(shown->prompts.empty()) << shown->prompts.front();
    forms::setMessageBoxBackend(nullptr);
}

// Letters pasted into a number cell (公示価格等 of the worksheet): into a cell not being typed in, into
// its open editor, and as part of rows copied from a sheet; each is said, and the cell keeps its
// figure.
TEST_F(WorksheetPaste, LettersPastedIntoANumberCellAreRefusedAndSaid) {
    auto& s = open();
    auto* grid = showRow(s);
    s.vaSpread1.SetText(22, 1, "1260");
    ASSERT_NE(grid, nullptr);
    auto shown = std::make_shared<on_screen::Boxes>();
    forms::setMessageBoxBackend(shown);
    on_screen::Boxes& boxes = *shown;
    const std::size_t said = boxes.prompts.size();
    const char* const pasted = "この欄には数値を入力してください。\r\n貼り付けた「abc」は数値ではないため、貼り付けていません。";
    user.clickOnCell(grid, 0, 21);
    ASSERT_EQ(s.vaSpread1.ActiveCol(), 22);
    user.paste(QStringLiteral("abc"));
    ASSERT_EQ(boxes.prompts.size(), said + 1);
    EXPECT_EQ(boxes.prompts.back(), pasted);
    user.press(Qt::Key_Escape);
    EXPECT_EQ(at(22, 1), "1260.0");
    user.clickOnCell(grid, 0, 21);
    user.type("7");
    user.paste(QStringLiteral("abc"));
    ASSERT_EQ(boxes.prompts.size(), said + 2);
    EXPECT_EQ(boxes.prompts.back(), pasted);
    user.press(Qt::Key_Escape);
    EXPECT_EQ(at(22, 1), "1260.0");
    // Two cells of a row copied from a sheet: the figure goes in, the word is named and left out.
    s.vaSpread1.SetText(23, 1, "");
    ASSERT_EQ(s.vaSpread1.cellType(23, 1), forms::CellTypeFloat);
    user.clickOnCell(grid, 0, 22);
    user.press(Qt::Key_Escape);
    user.clickOnCell(grid, 0, 21);
    ASSERT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "no editor open";
    user.paste(QStringLiteral("1300\tabc"));
    ASSERT_EQ(boxes.prompts.size(), said + 3);
    EXPECT_NE(boxes.prompts.back().find("「abc（1行23列）」"), std::string::npos) << boxes.prompts.back();
    EXPECT_EQ(at(22, 1), "1300.0");
    forms::setMessageBoxBackend(nullptr);
}

namespace {

class ComparisonTableEntry : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        auto& o = core::openFile();
        o.CurrentFileFolder = dir.str() + "/";
        o.BaseDataFolder = dir.str() + "/Kihon/";
        core::folders().MasterFolder = dir.str() + "/MST";
        qt_ = &forms::qt::installQtUi();
        forms::setMessageBoxBackend(std::make_shared<on_screen::Boxes>(forms::vbNo));
        ed.Load();
        ed.Show(false);
        on_screen::settle();
        qt_->windowOf(ed)->activateWindow();
        on_screen::settle();
    }
    void TearDown() override {
        if (ed.isLoaded()) {
            tables::hjnState().CurrentHjnKey = {};  // nothing left to save
            ed.Unload();
        }
        forms::setMessageBoxBackend(nullptr);
        tables::resetHjnState();
        core::resetContext();
    }
    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    SO_HJN_1 ed;
    on_screen::User user;
};

}  // namespace

// The grades' titles: 普通, Enter, then two rows copied from a sheet (優る with its differential, 劣る
// with its own) pasted with Ctrl+V on the cell below: all three grades stand in the grid.
TEST_F(ComparisonTableEntry, EnterMovesDownAndPastedRowsAllLand) {
    auto* grid = qobject_cast<QTableView*>(qt_->widgetOf(ed, ed.SS1));
    ASSERT_NE(grid, nullptr);
    user.clickOnCell(grid, 0, 0);
    ASSERT_EQ(ed.SS1.ActiveCol(), 1);
    ASSERT_EQ(ed.SS1.ActiveRow(), 1);
    user.type("普通");
    user.press(Qt::Key_Return);
    EXPECT_EQ(ed.SS1.GetText(1, 1), "普通");
    EXPECT_EQ(ed.SS1.ActiveRow(), 2) << "Enter moves down the grades";
    EXPECT_EQ(ed.SS1.ActiveCol(), 1);
    user.paste(QStringLiteral("優る\t5\r\n劣る\t-5\r\n"));
    EXPECT_EQ(ed.SS1.GetText(1, 2), "優る");
    EXPECT_EQ(ed.SS1.GetText(2, 2), "5");
    EXPECT_EQ(ed.SS1.GetText(1, 3), "劣る");
    EXPECT_EQ(ed.SS1.GetText(2, 3), "-5");
    EXPECT_EQ(ed.SS1.GetText(1, 1), "普通");
}
