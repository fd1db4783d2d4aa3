// 県・市区町村登録 on the real widgets, typed into and clicked as a user does: a code typed and given
// up with Escape switches nothing and changes no setting; a municipality typed and not yet saved goes
// into the file of the prefecture it was typed for when another is typed into 規定県コード; a typed
// 規定評価員コード shows its name whatever the box is left by, 戻る clicked straight after among them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/lookups.h"
#include "masters/ui/KAN_MST_003.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/master_databases.h"
#include "support/temp_dir.h"
#include "support_qt/user.h"

namespace fs = std::filesystem;

namespace {

using masters::ui::KAN_MST_003;

class DefaultCodesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("DATA");
        fs::create_directories(dir.file("MST_KAN"));
        KELMAR::CreatePrefectureMasterDatabase(2, 0, dir.file("MST_KAN/MST_004_13.MDB"));
        auto db = dao::Database::open(dir.file("MST_KAN/MST_004_13.MDB"));
        db.execute("INSERT INTO マスタ (コード, 評価員) VALUES (1, '鑑定太郎'), (12, '鑑定花子')");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("KenName", "", "東京都");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
        KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定太郎");
        qt_ = &forms::qt::installQtUi();
    }
    void TearDown() override {
        if (screen_ && screen_->isLoaded()) screen_->Unload();
        screen_.reset();
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    KAN_MST_003& open() {
        screen_ = std::make_unique<KAN_MST_003>();
        screen_->Load();
        screen_->Show();
        on_screen::settle();
        qt_->windowOf(*screen_)->activateWindow();
        on_screen::settle();
        return *screen_;
    }
    QWidget* widget(const forms::Control& c) { return qt_->widgetOf(*screen_, c); }
    void clickInto(const forms::Control& c) {
        user.clickOn(widget(c));
        on_screen::settle();
    }
    void clickOnCell(const forms::Control& grid, int row, int col) {
        user.clickOnCell(qobject_cast<QAbstractItemView*>(widget(grid)), row - 1, col - 1);
        on_screen::settle();
    }
    void clickTool(const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(*screen_)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption && bar->widgetForAction(a)) {
                    user.clickOn(bar->widgetForAction(a));
                    on_screen::settle();
                    return;
                }
        ADD_FAILURE() << "no tool " << caption.toStdString();
    }
    std::string kelmarIni() const {
        std::ifstream in(dir.file("Kelmar.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::unique_ptr<KAN_MST_003> screen_;
    on_screen::User user;
};

}  // namespace

// 12 typed into 規定県コード and given up with Escape, then a click on the municipalities: the box
// holds 13 again, the screen stays on 東京都, and 戻る leaves Kelmar.ini byte for byte as it was; the
// same with 12 typed into 規定評価員コード.
TEST_F(DefaultCodesOnScreen, ACodeTypedAndGivenUpWithEscapeSwitchesNothing) {
    const std::string settings = kelmarIni();
    on_screen::RealBoxes boxes;
    auto& s = open();
    const std::string tokyo = dir.file("MST_KAN/MST_003_13.MDB");
    clickInto(s.ImNumber1[0]);
    user.selectAll();
    user.type("12");
    user.press(Qt::Key_Escape);
    clickOnCell(s.vaSpread1, 1, 2);
    EXPECT_EQ(s.ImNumber1[0].value(), 13);
    EXPECT_EQ(s.currentFile(), tokyo);
    EXPECT_EQ(s.vaSpread2.ActiveRow(), 13);
    clickInto(s.ImNumber1[1]);
    user.selectAll();
    user.type("12");
    user.press(Qt::Key_Escape);
    clickOnCell(s.vaSpread1, 1, 2);
    EXPECT_EQ(s.ImNumber1[1].value(), 1);
    EXPECT_EQ(s.ImText1[0].text(), "鑑定太郎");
    clickTool("戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(kelmarIni(), settings);
    EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
}

// A municipality typed into 東京都's grid, then 14 typed into 規定県コード and the grid clicked: the
// typed line is in 東京都's file and not in 神奈川県's, whose (empty) grid is now on show.
TEST_F(DefaultCodesOnScreen, AMunicipalityTypedBeforeThePrefectureIsSwitchedStaysWithItsPrefecture) {
    on_screen::RealBoxes boxes;
    auto& s = open();
    clickOnCell(s.vaSpread1, 1, 1);
    user.type("101");
    user.press(Qt::Key_Tab);
    user.type("千代田区");
    clickInto(s.ImNumber1[0]);
    user.selectAll();
    user.type("14");
    clickOnCell(s.vaSpread1, 2, 2);
    EXPECT_EQ(s.currentFile(), dir.file("MST_KAN/MST_003_14.MDB"));
    EXPECT_EQ(s.vaSpread1.GetText(2, 1), "");
    clickTool("戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(KELMAR::GetMunicipalityField(13, 101, "内容"), "千代田区");
    EXPECT_EQ(KELMAR::GetMunicipalityField(14, 101, "内容"), "");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenCode", ""), "14");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenName", ""), "神奈川県");
}

// 12 typed into 規定評価員コード and the window left by a click on 戻る at once: 鑑定花子 is the default
// appraiser, as after Enter.
TEST_F(DefaultCodesOnScreen, ATypedAppraiserCodeLeftByAClickOnReturnShowsItsName) {
    on_screen::RealBoxes boxes;
    auto& s = open();
    clickInto(s.ImNumber1[1]);
    user.selectAll();
    user.type("12");
    clickTool("戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainCode", ""), "12");
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainName", ""), "鑑定花子");
    EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
}
