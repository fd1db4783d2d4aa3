// The large-factory provisional-value report on the real widgets: a 備考 stored longer than its
// cell takes (20 characters; brought in from elsewhere) is opened, left and saved as it stands
// without a word, while one typed that long is refused as the cell is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include <memory>
#include <string>

#include "opinion/tax_documents_fixture.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/on_screen.h"
#include "support_qt/user.h"

using namespace opinion_testing;

namespace {

class ProvisionalReportOnScreen : public TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        thirtyLands();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        TaxDocumentFixture::TearDown();
    }
    std::string storedRemark(const std::string& land) {
        dao::Database db = dao::Database::open(path("SO_OPT_022.MDB"));
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 6", {land});
        return rs.Eof() ? "<none>" : rs[0].toText();
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    on_screen::User user;
};

}  // namespace

TEST_F(ProvisionalReportOnScreen, ALongStoredRemarkIsLeftAsItStandsAndATypedOneIsRefused) {
    const std::string longer = "あいうえおかきくけこさしすせそたちつてとな";  // 21 characters
    auto& d = openDocument<opinion::SO_OPT_022>("SO_OPT_022");
    forms::Grid& g = d.vaSpread1;
    const int row = 1;
    const std::string land = g.GetText(2, row);
    ASSERT_FALSE(land.empty());
    g.SetText(6, row, longer);  // as the stored value is loaded
    on_screen::settle();
    qt_->windowOf(d)->activateWindow();
    on_screen::settle();
    auto* grid = qobject_cast<QTableView*>(qt_->widgetOf(d, g));
    ASSERT_NE(grid, nullptr);
    // Opened (a click on the active cell opens its editor), left by Enter and by a click, other
    // cells typed into: the remark stays whole, said once as the screen is shown and quiet.
    user.clickOnCell(grid, row - 1, 5);
    user.clickOnCell(grid, row - 1, 5);
    ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr) << "the editor is open on the remark";
    user.press(Qt::Key_Return);
    user.clickOnCell(grid, row - 1, 5);
    user.clickOnCell(grid, row - 1, 5);
    user.clickOnCell(grid, row, 3);
    user.type("12");
    user.press(Qt::Key_Return);
    user.clickOnCell(grid, row + 1, 3);
    user.type("13");
    user.press(Qt::Key_Return);
    ASSERT_EQ(boxes_->prompts.size(), 1u);
    EXPECT_NE(boxes_->prompts.front().find("・vaSpread1(0)：1行目の「備　考」：21文字（欄に入るのは20文字まで）"), std::string::npos)
        << boxes_->prompts.front();
    EXPECT_EQ(g.GetText(6, row), longer);
    // A remark typed that long is said as it is left, once for each try, and given up with Escape.
    user.clickOnCell(grid, row, 5);
    user.type(QString::fromStdString(longer));
    user.press(Qt::Key_Return);
    ASSERT_EQ(boxes_->prompts.size(), 2u);
    EXPECT_EQ(boxes_->prompts.back(), "この欄に入力できるのは20文字までです。");
    user.press(Qt::Key_Escape);
    user.clickOnCell(grid, row + 2, 3);
    user.type("14");
    user.press(Qt::Key_Return);
    EXPECT_EQ(boxes_->prompts.size(), 2u) << "nothing more is said once it is given up";
    d.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(storedRemark(land), longer) << "the stored remark is saved as it stood";
}
