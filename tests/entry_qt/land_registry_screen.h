// The standard-land registry opened on the real widgets for entry tests: a valuation file of its
// own, message boxes answered at once, a new land taken for editing.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/ui/SO_02.h"
#include "support/temp_dir.h"
#include "support/valuation_file.h"
#include "support_qt/on_screen.h"

class LandRegistryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openValuationFileTwo(dir);
        std::filesystem::create_directories(dir.path() / "MST");
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        if (screen_ && screen_->isLoaded()) screen_->Unload();
        screen_.reset();
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    // The registry with a new land 住-1 ("このまま編集しますか？" answered OK).
    SO_02& openLand() {
        screen_ = std::make_unique<SO_02>();
        SO_02& s = *screen_;
        s.Load();
        s.Show();
        on_screen::settle();
        qt_->windowOf(s)->activateWindow();
        on_screen::settle();
        s.ImText1[0].setText("住-1");
        s.ImText1[0].pressEnter();
        on_screen::settle();
        return s;
    }
    template <class W>
    W* widget(const forms::Form& f, const forms::Control& c) {
        return qobject_cast<W*>(qt_->widgetOf(f, c));
    }
    // The tool bar button of a command, as the user clicks it.
    QWidget* toolButton(const forms::Form& f, const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(f)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    // What the registry holds of a land (found false when it holds none).
    store::LoadedPage stored(const std::string& land) {
        if (!std::filesystem::exists(SOU_SOUZO::RegistryPath())) return {};
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        return store::loadPage(db, land);
    }

    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    std::unique_ptr<SO_02> screen_;
};
