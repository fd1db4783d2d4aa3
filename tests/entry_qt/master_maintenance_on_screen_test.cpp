// The general master maintenance on the real widgets, clicked as a user clicks: a row whose master
// cannot be read says so once, whatever answers the box, and the list stays on the master shown;
// the appraisers' register leaves the list on the master shown as it closes; 行削除 with nothing
// ticked says so without asking; the window keeps its size and place from master to master.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/base/context.h"
#include "masters/base_data.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SO_MST2.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/temp_dir.h"
#include "support_qt/user.h"

namespace fs = std::filesystem;

namespace {

class MasterMaintenanceOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("DATA");
        const std::string kihon = dir.file("Kihon");
        fs::create_directories(kihon);
        masters::writeMasterBaseCopies(kihon);
        fs::create_directories(dir.file("MST"));
        for (const auto& e : fs::directory_iterator(kihon + "/Mst"))
            fs::copy_file(e.path(), dir.file("MST/" + e.path().filename().string()));
        qt_ = &forms::qt::installQtUi();
    }
    void TearDown() override {
        if (screen_ && screen_->isLoaded()) screen_->Unload();
        screen_.reset();
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    masters::ui::SO_MST2& open() {
        screen_ = std::make_unique<masters::ui::SO_MST2>();
        screen_->Load();
        screen_->Show();
        on_screen::settle();
        qt_->windowOf(*screen_)->activateWindow();
        on_screen::settle();
        return *screen_;
    }
    QTableView* catalogue() { return qobject_cast<QTableView*>(qt_->widgetOf(*screen_, screen_->vaSpread1)); }
    QWidget* toolButton(const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(*screen_)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    // The catalogue's row n clicked where it shows.
    void clickRow(int n) {
        user.clickOnCell(catalogue(), n - 1, 0);
        on_screen::settle();
    }
    // The rows of the catalogue the user sees highlighted.
    std::vector<int> highlighted() {
        std::vector<int> rows;
        for (const QModelIndex& i : catalogue()->selectionModel()->selectedIndexes())
            if (std::find(rows.begin(), rows.end(), i.row() + 1) == rows.end()) rows.push_back(i.row() + 1);
        return rows;
    }
    // The screen shows master n: the right side bound to it, the caption naming its file, and the
    // catalogue's active and highlighted row its row.
    void expectShowing(int n, const std::string& step) {
        EXPECT_EQ(screen_->currentMaster(), n) << step;
        EXPECT_EQ(screen_->vaSpread1.ActiveRow(), n) << step;
        EXPECT_EQ(screen_->caption(), "マスタメンテナンス [" + masters::masterPath(n) + "]") << step;
        EXPECT_EQ(catalogue()->currentIndex().row() + 1, n) << step;
        EXPECT_EQ(highlighted(), std::vector<int>{n}) << step;
    }

    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::unique_ptr<masters::ui::SO_MST2> screen_;
    on_screen::User user;
};

}  // namespace

// 道路の種別's file damaged: a click on its row, the box answered by OK and then by Escape, says
// that it cannot be read once each time, and the screen stays on 和暦 (its caption, its lines, its
// row of the list, the only one highlighted); the next row clicked is shown.
TEST_F(MasterMaintenanceOnScreen, AMasterThatCannotBeReadIsSaidOnceAndTheListStaysOnTheMasterShown) {
    {
        std::ofstream broken(masters::findFile(masters::masterPath(5)), std::ios::binary | std::ios::trunc);
        broken << "not a database";
    }
    on_screen::RealBoxes boxes;
    open();
    expectShowing(2, "as it opens");
    for (const bool careful : {false, true}) {
        SCOPED_TRACE(careful ? "answered by Escape" : "answered by OK");
        boxes.carefully(careful);
        boxes.prompts.clear();
        clickRow(5);
        ASSERT_EQ(boxes.prompts.size(), 1u) << "the master that cannot be read is said once";
        EXPECT_EQ(boxes.prompts[0].rfind("マスタ「道路の種別」を読み込めませんでした。", 0), 0u) << boxes.prompts[0];
        expectShowing(2, "after the refusal");
    }
    boxes.prompts.clear();
    clickRow(4);
    EXPECT_TRUE(boxes.prompts.empty());
    expectShowing(4, "有無");
}

// The last master shown, then 鑑定評価員 clicked: its register opens and is closed; the list stays on the
// master shown, the register's row not highlighted.
TEST_F(MasterMaintenanceOnScreen, TheAppraiserRegisterLeavesTheListOnTheMasterShown) {
    on_screen::RealBoxes boxes;
    open();
    clickRow(masters::kMasterCount);
    expectShowing(masters::kMasterCount, "the last master");
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == "MST_001" && f->isVisible()) {
                opened = true;
                static_cast<masters::ui::MST_001*>(f)->SSActiveToolBars1.run("ID_戻る");
            }
    });
    closer.start(20);
    clickRow(1);
    closer.stop();
    EXPECT_TRUE(opened) << "the appraiser register opens from its row";
    expectShowing(masters::kMasterCount, "after the appraiser register");
}

// A free-text master (所在地番) with no line ticked: 行削除 says what to do and asks nothing.
TEST_F(MasterMaintenanceOnScreen, DeletingWithNothingTickedSaysSoWithoutAsking) {
    masters::putMasterText(3, "世田谷区三軒茶屋一丁目", "");
    on_screen::RealBoxes boxes;
    open();
    clickRow(3);
    expectShowing(3, "所在地番");
    QWidget* remove = toolButton(QStringLiteral("行削除"));
    ASSERT_NE(remove, nullptr);
    user.clickOn(remove);
    ASSERT_EQ(boxes.prompts.size(), 1u);
    EXPECT_EQ(boxes.prompts[0], "削除したい行の印をつけて下さい！");
    EXPECT_EQ(masters::readFreeMaster(3).size(), 1u);
}

// Every master clicked in turn: the window keeps its size and place, and each master's content fits
// into it (nothing it shows asks for more room than the window has).
TEST_F(MasterMaintenanceOnScreen, TheWindowKeepsItsSizeAndPlaceFromMasterToMaster) {
    on_screen::RealBoxes boxes;
    open();
    QWidget* window = qt_->windowOf(*screen_);
    const QRect opened = window->frameGeometry();
    const QRect back = QRect(toolButton(QStringLiteral("戻る"))->mapToGlobal(QPoint(0, 0)), toolButton(QStringLiteral("戻る"))->size());
    for (int n = 2; n <= masters::kMasterCount; ++n) {
        SCOPED_TRACE(n);
        clickRow(n);
        ASSERT_EQ(screen_->currentMaster(), n);
        EXPECT_EQ(window->frameGeometry(), opened);
        EXPECT_LE(window->sizeHint().width(), window->width());
    }
    EXPECT_EQ(QRect(toolButton(QStringLiteral("戻る"))->mapToGlobal(QPoint(0, 0)), toolButton(QStringLiteral("戻る"))->size()), back);
    EXPECT_TRUE(boxes.prompts.empty());
}
