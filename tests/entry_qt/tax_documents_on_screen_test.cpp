// The tax-office documents on the real widgets: a document's PDF, its question answered as a user
// answers the real box, and the document window's tool bar clicked while the output is under way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <memory>
#include <string>

#include "opinion/SO_OPT_01.h"
#include "opinion/opinion_fixture.h"
#include "opinion/opinion_windows.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "store/navigation.h"
#include "support_qt/user.h"

namespace {

// The save dialog answered with a file, and a hook run as it closes.
class SavePdfAs : public shell::DialogBackend {
public:
    explicit SavePdfAs(std::string path) : path_(std::move(path)) {}
    std::string chooseFile(const shell::FileDialogRequest&) override {
        if (afterChoosing) QTimer::singleShot(0, afterChoosing);
        return path_;
    }
    std::string chooseFolder(const shell::FolderDialogRequest&) override { return {}; }
    std::function<void()> afterChoosing;

private:
    std::string path_;
};

class TaxDocumentOnScreen : public opinion_testing::WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
        qt_ = &forms::qt::installQtUi();
        dialogs_ = std::make_shared<SavePdfAs>(dir.file("送付書.pdf"));
        shell::setDialogBackend(dialogs_);
    }
    void TearDown() override {
        shell::setDialogBackend(nullptr);
        WorksheetFixture::TearDown();
    }
    // The tool bar button of a command, as the user clicks it.
    QWidget* toolButton(const forms::Form& f, const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(f)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<SavePdfAs> dialogs_;
    on_screen::WindowManager windows_;
    on_screen::RealBoxes boxes_;
    on_screen::User user_;
};

}  // namespace

// 戻る clicked as the PDF of 鑑定評価等送付書 is written (the window lets events through while it
// writes) waits for the output: it is refused, the PDF is written whole, "PDFファイルを開きますか？"
// answered いいえ leaves the document in view, and 戻る clicked then goes back to the menu.
TEST_F(TaxDocumentOnScreen, BackClickedWhileThePdfIsWrittenWaitsForIt) {
    {
        // A letter with nothing blank: the output starts without the check list.
        dao::Database db = dao::Database::open(folder() + "/SO_01.MDB");
        db.execute("UPDATE 主テーブル SET 担当部署1 = '東京国税局', 名称１ = '世田谷不動産鑑定所', 電話番号 = '03-1234-5678'");
    }
    forms::Form* doc = SOU_SOUZO::OpenWindow("SO_OPT_01");
    ASSERT_NE(doc, nullptr);
    doc->Show();
    auto& letter = *static_cast<opinion::SO_OPT_01*>(doc);
    letter.ImText1[0].setText("令和");
    for (int i : {0, 1, 2}) letter.ImNumber1[i].setValue(i == 0 ? 7 : 3);
    letter.Check1[1].setValue(1);
    letter.ImNumber1[3].setValue(2);
    letter.ImNumber1[7].setValue(20);
    on_screen::settle();
    qt_->windowOf(*doc)->activateWindow();
    on_screen::settle();
    QWidget* back = toolButton(*doc, QStringLiteral("戻る"));
    QWidget* pdf = toolButton(*doc, QStringLiteral("PDF出力"));
    ASSERT_TRUE(back && pdf);
    dialogs_->afterChoosing = [&] { user_.clickOn(back); };
    boxes_.answer({QStringLiteral("いいえ")});
    const int menusBefore = menuShown;
    user_.clickOn(pdf);
    on_screen::settle();
    EXPECT_TRUE(std::filesystem::exists(dir.file("送付書.pdf")));
    ASSERT_FALSE(boxes_.prompts.empty());
    EXPECT_NE(boxes_.prompts.back().find("PDFファイルを開きますか"), std::string::npos) << boxes_.prompts.back();
    EXPECT_TRUE(doc->isLoaded());
    EXPECT_TRUE(doc->isVisible());
    EXPECT_TRUE(qt_->windowOf(*doc)->isVisible());
    EXPECT_EQ(menuShown, menusBefore);
    dialogs_->afterChoosing = nullptr;
    user_.clickOn(back);
    EXPECT_FALSE(doc->isLoaded());
    EXPECT_EQ(menuShown, menusBefore + 1);
}
