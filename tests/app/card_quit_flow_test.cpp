// Quitting the program with a transaction card open: the card's own unload runs (it saves the case
// shown), as a report page's does, and the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/flow_frame.h"
#include "app/startup.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "sheets/general_sheets.h"
#include "store/navigation.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(CardQuitFlow, QuittingWithACardOpenSavesItsCaseAndEnds) {
    TempDir dir;
    // The variables are set before the context is reset and the program starts, so settings, data
    // and runtime files go into the temporary directory.
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    // The XDG rules ask for a runtime directory that only its owner can access, mode 0700.
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    core::resetContext();
    cases::resetCaseState();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    sheets::RegisterGeneralSheets();
    forms::HeadlessUi ui;
    ASSERT_TRUE(MduMAStartup::Main(false));
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    {
        // mdi refers to frame and is declared after it, so it is destroyed first. The block ends
        // both before the cleanup below.
        FlowFrame frame;
        SO_MDI mdi(frame);
        // Queued ahead of Disp and runDeferred, as a box needs its answer ready when it opens.
        ui.answerMsgBox("サーバーとの接続確認がとれませんでした。", forms::vbNo);
        mdi.Disp(0);
        ui.runDeferred();  // the start's checks, run by the event loop once the list is up
        mdi.fileList().vaSpread1.dblClickCell(1, 3);
        SO_MENU1* menu = mdi.menu();
        ASSERT_NE(menu, nullptr);
        // Written only after the double click has opened a file, because CurrentFileFolder is the
        // folder of the open file.
        QvGlobal::WriteIni("Calc", "Tochi", core::openFile().CurrentFileFolder + "/JireiOpt.ini", "3");
        QvGlobal::WriteIni("Calc", "Tatemono", core::openFile().CurrentFileFolder + "/JireiOpt.ini", "3");
        menu->SSCommandMenu[1].click();  // 一般の標準地
        menu->SSCommand2[17].click();
        // The menu click hands back no pointer, so the card is looked up among the loaded forms.
        SO_T01_1* card = nullptr;
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == "SO_T01_1") card = dynamic_cast<SO_T01_1*>(f);
        ASSERT_NE(card, nullptr);
        card->ImT1[0].focus();
        card->ImT1[0].type("一般");
        card->ImT1[0].pressEnter();
        card->ImN1[0].type("1");
        // Number 1 under 一般 has no data yet, so Enter on the number brings up this box. The
        // entries that follow make the new case that quitting has to save.
        ui.answerMsgBox("のデータは存在しません", forms::vbNo);
        card->ImN1[0].pressEnter();
        card->Option1[0].click();
        card->ImText1[59].type("一番町1");
        // The path is copied while the file is open, so the check after quitting does not depend
        // on the program's state.
        const std::string caseFile = core::openFile().CurrentFileFolder + "/SO_T01.MDB";

        // The main window's close box, then はい: the question says the card open saves its input.
        const std::string caption = card->caption();
        // The caption is a copy for the same reason: closing unloads the card, and its pointer
        // must not be used after RequestClose.
        ASSERT_FALSE(caption.empty());
        ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
        EXPECT_TRUE(mdi.RequestClose(0));
        ASSERT_FALSE(ui.messages().empty());
        // The last message is the quit question itself, so this also shows that no further box
        // followed it.
        const std::string asked = ui.messages().back().prompt;
        EXPECT_NE(asked.find("開いている画面「" + caption + "」は、閉じるときと同じく、入力した内容を保存してから閉じます。"),
                  std::string::npos)
            << asked;
        EXPECT_TRUE(frame.closed);
        // Quitting must leave no form loaded; each one left over is reported by name.
        for (forms::Form* f : forms::loadedForms()) ADD_FAILURE() << f->name() << " is still loaded";
        // The new case shown was saved on the way out.
        auto db = dao::Database::open(caseFile);
        // The database is read directly by the key typed above. A count of 0 would mean the case
        // was not saved, and 2 that it was saved twice.
        auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = 1",
                                   {std::string("一般")});
        EXPECT_EQ(rs[0].toLong(), 1);
    }
    EXPECT_TRUE(ui.pending().empty());
    // The cleanup runs while the XDG variables still point into the temporary directory, which
    // exists until the test returns.
    cases::releaseTransactionCards();
    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}
