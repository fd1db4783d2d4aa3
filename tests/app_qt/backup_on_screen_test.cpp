// The backup window, the income-check file wizard, the rate-file dialogs and the re-valuation
// navigator shown by the Qt backend: each opens at a sensible size and a picture of it can be taken.
// With MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye (run under
// xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/SO_FILE.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/navigator/SO_WizFile.h"
#include "calc/SO_JITEN.h"
#include "calc/rate_files/rate_file_dialogs.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "exchange/ui/KAN_WizOPT_002.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class BackupOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        core::openFile().CurrentFileNumber = 3;
        fs::create_directories(dir.file("SOUZO/0003"));
        fs::create_directories(dir.file("usb"));
    }
    void TearDown() override { core::resetContext(); }

    // Takes the picture of a window while its modal loop runs, then closes it with `close`.
    void pictureModal(forms::Form& w, const std::string& name, const std::function<void()>& show,
                      const std::function<void()>& prepare = {}) {
        auto& qt = forms::qt::installQtUi();
        QTimer::singleShot(50, [&] {
            if (prepare) prepare();
            QApplication::processEvents();
            take(qt, w, name);
            w.close();
        });
        show();
    }
    void take(forms::qt::QtUi& qt, forms::Form& w, const std::string& name) {
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 110) << name;
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(BackupOnScreen, BackupRestoreAndMigrationWindows) {
    const std::pair<const char*, const char*> modes[] = {{"バックアップ", "kan_bakrest_backup"},
                                                         {"復 元", "kan_bakrest_restore"},
                                                         {"移行ツール", "kan_bakrest_migration"}};
    for (const auto& [mode, name] : modes) {
        KAN_BAKREST w;
        w.setFileList(3, nullptr);
        pictureModal(w, name, [&w, mode = mode] { w.Disp(mode, "SO_FILE"); });
    }
    KAN_BAKREST all;
    pictureModal(all, "kan_bakrest_all_masters", [&] { all.Disp("バックアップ", "ALL"); });
}

TEST_F(BackupOnScreen, IncomeCheckWizardSteps) {
    for (const char* use : {"住宅地", "商業地", "工業地"})
        std::ofstream(dir.file(std::string("SOUZO/0003/KAN_OPT_002_") + use + ".ini")) << "[x]\n";
    exchange::ui::KAN_WizOPT_002 w;
    pictureModal(w, "kan_wizopt_002_step1", [&] { w.Disp(1); });
    exchange::ui::KAN_WizOPT_002 w2;
    pictureModal(w2, "kan_wizopt_002_step2", [&] { w2.Disp(1); }, [&] { w2.CmdNext.click(); });
}

TEST_F(BackupOnScreen, NavigatorStepsAndTidyList) {
    {
        auto reg = store::createDatabase(dir.file("SOUZO/0003/SO_02.MDB"), store::registryDatabase());
        for (int i = 1; i <= 30; ++i) {
            const std::string no = "世田谷-" + std::to_string(i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, ?)",
                        {static_cast<double>(i), no, static_cast<double>(1 + i % 6), static_cast<double>(1 + i % 2)});
            reg.execute("INSERT INTO 文字テーブル VALUES (?, 1, 1, ?)", {no, std::string("桜新町二丁目" + std::to_string(i) + "番")});
            reg.execute("INSERT INTO 文字テーブル VALUES (?, 1, 10, ?)", {no, std::string("世田谷区")});
            reg.execute("INSERT INTO 実数テーブル VALUES (?, 1, 1, ?)", {no, 120.5 + i});
        }
    }
    auto& qt = forms::qt::installQtUi();
    auto& nav = SO_WizFile::open();
    nav.Disp();
    QApplication::processEvents();
    take(qt, nav, "so_wizfile_step1");
    nav.ShowStep(4);
    nav.activate();
    QApplication::processEvents();
    take(qt, nav, "so_wizfile_step5");
    nav.ShowStep(5);
    QApplication::processEvents();
    take(qt, nav, "so_wizfile_step6");
    nav.close();
}

TEST_F(BackupOnScreen, RateFileDialogs) {
    SO_JITEN editor;
    editor.Load();
    rate_files::KAN_JITEN_IMP imp(editor);
    pictureModal(imp, "kan_jiten_imp", [&] { imp.Disp(); });
    rate_files::KAN_JITEN_EXP exp(editor);
    pictureModal(exp, "kan_jiten_exp", [&] { exp.Disp(); });
    editor.Unload();
}
