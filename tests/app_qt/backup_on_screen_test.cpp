// The backup window, the income-check file wizard, the rate-file dialogs and the re-valuation
// navigator shown by the Qt backend: each opens at a sensible size and a picture of it can be taken.
// With MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye (run under
// xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "app/SO_FILE.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/navigator/SO_WizFile.h"
#include "calc/SO_JITEN.h"
#include "calc/rate_files/rate_file_dialogs.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "core/db/backup_sets.h"
#include "exchange/ui/KAN_WizOPT_002.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support_qt/user.h"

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

// A backup running on the real widgets is stopped by a click on its キャンセル, as the user sees it:
// the status line says what it does while it runs, the question comes up, はい stops it, the last
// message says the set in the target is as it was, and the window closes. Pictures of the running
// window and of each box (of the whole screen too on a display) are kept with MEROVIN_PICTURES.
TEST_F(BackupOnScreen, ARunningBackupStopsAtAClickOnItsCancelAndTheOldSetStays) {
    {
        std::string noise(6'000'000, '\0');
        unsigned seed = 7;
        for (auto& c : noise) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 16);
        }
        std::ofstream(dir.file("SOUZO/0003/photo.jpg"), std::ios::binary) << noise;
        std::ofstream(dir.file("SOUZO/0003/SO_JITEN.ini"), std::ios::binary) << "\"SO2022\",0\r\n";
    }
    std::ofstream(dir.file("usb/Merovin_Bk.000"), std::ios::binary) << "yesterday's set";
    core::writeBackupListFile(dir.file("usb/Merovin_Bk.LST"), "相続税バックアップファイル", 1);
    auto entries = [&] {
        std::map<std::string, std::uintmax_t> out;
        for (const auto& e : fs::directory_iterator(dir.file("usb"))) out[e.path().filename().string()] = e.file_size();
        return out;
    };
    const auto before = entries();
    auto& qt = forms::qt::installQtUi();
    on_screen::User user;
    const char* keep = std::getenv("MEROVIN_PICTURES");
    auto picture = [&](QWidget* w, const std::string& name) {
        if (!keep || !w) return;
        w->grab().save(QString::fromStdString(std::string(keep) + "/" + name + ".png"));
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && QGuiApplication::platformName() != "offscreen")
            screen->grabWindow(0).save(QString::fromStdString(std::string(keep) + "/" + name + "_screen.png"));
    };
    // The boxes as they come up, each answered once it has stood a moment (painted, for a picture):
    // by the button whose caption holds the next answer.
    std::vector<std::string> prompts;
    std::vector<QString> answers;
    QPointer<QMessageBox> seen;
    int ticks = 0;
    auto answerBoxes = [&](const std::string& name) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        if (box != seen) {
            seen = box;
            ticks = 0;
            prompts.push_back(box->text().toStdString());
        }
        if (++ticks < 20) return true;
        picture(box, name + "_box" + std::to_string(prompts.size()));
        const QString want = answers.empty() ? QStringLiteral("OK") : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        for (QAbstractButton* b : box->buttons())
            if (b->text().contains(want)) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        return true;
    };

    // A click on キャンセル while it packs: はい stops it.
    {
        KAN_BAKREST w;
        w.setFileList(3, nullptr);
        answers = {QStringLiteral("はい"), QStringLiteral("OK")};
        std::string statusWhenClicked;
        bool startGrey = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (answerBoxes("kan_bakrest_stopped") || !statusWhenClicked.empty() ||
                w.lblMsg.caption().find("準備中") == std::string::npos)
                return;
            statusWhenClicked = w.lblMsg.caption();
            startGrey = !qt.widgetOf(w, w.Command1[0])->isEnabled();
            picture(qt.windowOf(w), "kan_bakrest_running");
            user.clickOn(qt.widgetOf(w, w.Command1[1]));
        });
        QTimer::singleShot(50, [&] {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            // On a desktop the window is placed a moment after it is shown.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(qt.windowOf(w)));
            on_screen::settle();
            watch.start();
            user.clickOn(qt.widgetOf(w, w.Command1[0]));
        });
        w.Disp("バックアップ", "SO_FILE");
        watch.stop();
        EXPECT_EQ(statusWhenClicked, "ただ今、バックアップの準備中・・・");
        EXPECT_TRUE(startGrey) << "バックアップ開始 is grey while the run is under way";
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[0], "処理を中止します。よろしいですか？");
        EXPECT_NE(prompts[1].find("処理を中止しました。"), std::string::npos) << prompts[1];
        EXPECT_NE(prompts[1].find("バックアップ先のファイルは元のままです。"), std::string::npos) << prompts[1];
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(entries(), before);
    }
    // A target that cannot be written: the message says why, the status line is clear again, and
    // the window stays for another try with its start button usable.
    {
        prompts.clear();
        answers = {QStringLiteral("OK")};
        testing_support::ReadOnlyFolder readOnly(dir.file("usb"));
        KAN_BAKREST w;
        w.setFileList(3, nullptr);
        std::string status = "not read";
        bool startUsable = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
            answerBoxes("kan_bakrest_read_only");
        });
        QTimer::singleShot(50, [&] {
            w.ImTxtDrive[0].setText(dir.file("usb"));
            // On a desktop the window is placed a moment after it is shown.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(qt.windowOf(w)));
            on_screen::settle();
            watch.start();
            user.clickOn(qt.widgetOf(w, w.Command1[0]));
            on_screen::settle();
            status = w.lblMsg.caption();
            startUsable = qt.widgetOf(w, w.Command1[0])->isEnabled();
            picture(qt.windowOf(w), "kan_bakrest_after_failure");
            w.close();
        });
        w.Disp("バックアップ", "SO_FILE");
        watch.stop();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_NE(prompts[0].find("バックアップに失敗しました。"), std::string::npos) << prompts[0];
        EXPECT_NE(prompts[0].find("書き込みが禁止されています。"), std::string::npos) << prompts[0];
        EXPECT_NE(prompts[0].find("バックアップ先のファイルは元のままです。"), std::string::npos) << prompts[0];
        EXPECT_EQ(status, "");
        EXPECT_TRUE(startUsable);
    }
    EXPECT_EQ(entries(), before);
}
