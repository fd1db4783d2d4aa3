// The case backup and restore dialogs shown by the Qt backend: the backup in both modes and the
// restore with an archive listed open at a sensible size. With MEROVIN_PICTURES set to a folder the
// pictures are kept there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_SET_01_EXP.h"
#include "app/backup/SO_import.h"
#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/sibling_restore.h"
#include "platform/forms/form_registry.h"
#include "store/page_databases.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/file_list.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"

namespace {

// Disp is handed this form's name and no rows, so the copy dialogs take a list only by name.
// Column 1 holds the mark, and columns 2 and 3 hold a case's name and number.
class ListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    ListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(6); }
};

}  // namespace

// Works in two stages: the cases and the archive are made under the headless UI, then the real Qt
// dialogs are shown over the same folder. The restore at the end reads the archive made by the
// headless copy, so the stages cannot change places.
TEST(BackupDialogsOnScreen, BackupAndRestoreShowWhole) {
    // Declared first and so destroyed last: the forms, the databases and the pictures below all
    // use paths inside it.
    testing_support::TempDir dir;
    // Context, settings and case state outlive a single test, so both tests reset them before they
    // set any folder or file number.
    core::resetContext();
    core::resetFileSettings();
    cases::resetCaseState();
    backup::RegisterBackupDialogs();
    testing_support::prepareCaseFolders(dir, {"usb"});
    SOU_SOUZO::WriteFileListRow(7, {"開いているファイル", "令和", 3});
    QvGlobal::WriteIni("Calc", "Tochi", dir.file("0007/JireiOpt.ini"), "0");
    QvGlobal::WriteIni("Calc", "Tatemono", dir.file("0007/JireiOpt.ini"), "0");
    // Has to agree with the list row written for file 7 and with the folder 0007 that holds its
    // ini file.
    core::openFile().CurrentFileNumber = 7;
    ListStandIn list;
    {
        // Kept to its own block so that the headless UI is gone before installQtUi puts the real
        // one in place.
        forms::HeadlessUi headless;
        auto& card = headless.load<SO_T01_1>();
        // All fourteen cases share one name and differ by number. For i = 3 the amount box holds
        // 103, the place reads 港区南青山3丁目9番 and the case is saved as number 3.
        for (int i = 1; i <= 14; ++i) {
            cases::ClearTransactionCard(1, card, card.supplementForm(), 1);
            card.ImT1[1].setText("売買");
            card.ImN1[1].setValue(100 + i);
            card.ImText1[2].setText("港区南青山" + std::to_string(i) + "丁目" + std::to_string(i * 3) + "番");
            card.Option1[0].setValue(true);
            card.recalculate();
            ASSERT_EQ(cases::SaveTransactionCase(1, "港区南青山取引", i), cases::SaveResult::Saved);
        }
        list.Load();
        list.vaSpread1.setMaxRows(14);
        // Rows count from 1. Each is marked, and its name and number repeat the key its case was
        // saved under; a different spelling here would name a case that is not stored.
        for (int r = 1; r <= 14; ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(2, r, "港区南青山取引");
            list.vaSpread1.SetText(3, r, std::to_string(r));
        }
        core::openFile().CurrentSheetName = "SO_T01_0";
        // The handler and both message answers are registered before Disp, because the dialog runs
        // modally inside that call. The folder is filled in before the buttons are clicked.
        headless.onModal("SO_TXT_COPY", [&](forms::Form& w) {
            auto& d = static_cast<backup::SO_TXT_COPY&>(w);
            d.imText1[0].setText(dir.file("usb"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        // Both texts begin in mid-sentence, so the number of cases copied is not pinned here; the
        // restore's count of 14 rows does that later.
        headless.answerMsgBox("に複写しても良いですか", forms::vbOK);
        headless.answerMsgBox("件のデータを複写しました。", forms::vbCancel);
        ::SO_TXT_COPY::Disp("KAN_JireiIchiran", 0, 0);
        card.Unload();
        cases::releaseTransactionCards();
    }
    // Stops the test here, since the restore dialog below has nothing to list without this
    // archive.
    ASSERT_TRUE(std::filesystem::exists(dir.file("usb/SO_T01.zip")));

    auto& qt = forms::qt::installQtUi();
    // Pending events are processed first so that the form is laid out before it is captured. The
    // ASSERT inside leaves only this lambda, so after a failed capture the caller still reaches
    // close().
    auto picture = [&](forms::Form& w, const std::string& name, int minWidth, int minHeight) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, minWidth) << name;
        EXPECT_GE(size->height, minHeight) << name;
    };
    // The same dialog is shown in both modes, each time as a fresh object and under its own
    // picture name.
    for (int mode : {0, 1}) {
        backup::SO_TXT_COPY d;
        d.Load();
        // The timer is set before Disp because Disp does not return while the dialog is open. The
        // callback runs in the dialog's event loop, and its close() is what lets Disp return; the
        // locals captured by reference are still alive then.
        QTimer::singleShot(50, [&] {
            d.imText1[0].setText(dir.file("usb"));
            picture(d, mode ? "so_txt_copy_zip" : "so_txt_copy", 420, 240);
            d.close();
        });
        d.Disp("KAN_JireiIchiran", 0, mode);
        // Closing may already have unloaded the form, so Unload is called only when it is still
        // loaded.
        if (d.isLoaded()) d.Unload();
    }
    core::openFile().CurrentSheetName = "SO_T01_1";
    {
        backup::SO_TXT_REST_Zip d;
        d.Load();
        QTimer::singleShot(50, [&] {
            // The path must be in the box before Disp_Data lists the archive.
            d.ImText1[0].setText(dir.file("usb/SO_T01.zip"));
            d.Disp_Data();
            // Fourteen rows for the fourteen cases saved above. An ASSERT here would return before
            // close() and leave the modal dialog open, hence EXPECT.
            EXPECT_EQ(d.grid().MaxRows(), 14);
            d.grid().SetText(1, 2, "1");
            picture(d, "so_txt_rest_zip", 600, 400);
            d.close();
        });
        d.Disp(0, 0);
        if (d.isLoaded()) d.Unload();
    }
    list.Unload();
    cases::releaseStoreCards();
}

// Shows each remaining dialog once and checks its smallest acceptable size; no backup or restore
// is run. Every round has the same order: load, set the timer, show modally, then unload if still
// loaded.
TEST(BackupDialogsOnScreen, SiblingSurveyMergeCopyAndSettingsDialogsShowWhole) {
    testing_support::TempDir dir;
    core::resetContext();
    core::resetFileSettings();
    cases::resetCaseState();
    backup::RegisterBackupDialogs();
    auto& f = core::folders();
    f.ValuationRootFolder = dir.str();
    f.ProgramFolder = dir.file("program");
    f.RootFolder = dir.file("program");
    // 0003 is the four-digit folder of valuation file 3, which is made the open file next.
    for (const char* d : {"0003", "program", "usb"}) std::filesystem::create_directories(dir.path() / d);
    core::openFile().CurrentFileNumber = 3;
    {
        // Two lands of the source row for the merge's list.
        auto db = SOU_SOUZO::CreateSO02Database(dir.file("0003/SO_02.MDB"));
        // Each land needs a row in both tables under the same 標準地番号: for i = 2 that is 港区2 in the
        // main table and again in the text table.
        for (int i = 1; i <= 2; ++i) {
            const std::string n = "港区" + std::to_string(i);
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {i, n});
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, '港区南青山一丁目')", {n});
        }
    }
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& w, const std::string& name, int minWidth, int minHeight) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, minWidth) << name;
        EXPECT_GE(size->height, minHeight) << name;
    };
    core::openFile().CurrentSheetName = "SO_T01_1";
    {
        backup::SO_KAN_REST_Zip d;
        d.Load();
        QTimer::singleShot(50, [&] {
            picture(d, "so_kan_rest_zip", 500, 300);
            d.close();
        });
        d.Disp("SO_T01_1", 1);
        if (d.isLoaded()) d.Unload();
    }
    core::openFile().ListLandKind = 1;
    // These three are created by name and held through the common form type, so they are shown
    // with Show(true) instead of a Disp of their own.
    for (const char* name : {"SO_H_TXTCOPY", "SO_H_TXTREST_Zip", "SO_H_TXTREST"}) {
        auto d = forms::createForm(name);
        d->Load();
        QTimer::singleShot(50, [&] {
            picture(*d, std::string("survey_") + name, 420, 200);
            d->close();
        });
        d->Show(true);
        if (d->isLoaded()) d->Unload();
    }
    {
        SO_import d;
        d.Load();
        QTimer::singleShot(50, [&] {
            // Pictured twice in one showing: the required height rises from 60 to 200 after number
            // 7 is entered and button 9 clicked, so a dialog that stays small fails the second
            // check.
            picture(d, "so_import_rows", 400, 60);
            d.ImNumber1[1].setValue(7);
            d.CSCmdBtn1[9].click();
            picture(d, "so_import_list", 500, 200);
            d.close();
        });
        d.Disp(3);
        if (d.isLoaded()) d.Unload();
    }
    {
        SOU_COPY d;
        d.Load();
        QTimer::singleShot(50, [&] {
            picture(d, "sou_copy", 250, 80);
            d.close();
        });
        d.Disp("相続税評価", 3, 0);
        if (d.isLoaded()) d.Unload();
    }
    // Export and import share a base class, so one body drives both; only the object made and the
    // picture name differ.
    for (bool exporting : {true, false}) {
        std::unique_ptr<SettingsTransferDialog> d;
        if (exporting) d = std::make_unique<SO_SET_01_EXP>();
        else d = std::make_unique<SO_SET_01_IMP>();
        d->Load();
        QTimer::singleShot(50, [&] {
            picture(*d, exporting ? "so_set_01_exp" : "so_set_01_imp", 350, 120);
            d->close();
        });
        d->Disp();
        if (d->isLoaded()) d->Unload();
    }
    cases::releaseStoreCards();
}
