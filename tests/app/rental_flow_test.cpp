// The rental cases from the main menu to the direct-method master and back: the menu opens the
// rental card, two cases are entered (eras picked, yield from the table, the real-rent worksheet),
// the master adopts them, grades them in the difference table, takes the average and the candidate,
// and goes to the rental card of row b and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/flow_frame.h"
#include "app/startup.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/KAN_CHINTAI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_H.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_CHIN3Mst.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "sheets/general_sheets.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// The first loaded form that matches in both name and type. A form with the right name but another
// class is passed over, and null comes back when none fits, so callers assert on the result before
// using it.
template <class T>
T* loaded(const char* name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name)
            if (auto* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
}

}  // namespace

// Dialogs are scripted ahead: each answer or modal handler is queued before the click that raises
// its dialog, because the dialog runs inside that click.
TEST(RentalFlow, MenuRentalCardMasterAndBack) {
    TempDir dir;
    // The XDG variables point into the temporary directory before the program starts, which keeps
    // the user's own settings out of the run.
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    // Context and case state are process-wide, so both are cleared before the folders are set; a
    // reset afterwards would drop them.
    core::resetContext();
    cases::resetCaseState();
    core::folders().ProgramFolder = dir.str();
    core::folders().ProgramName = "merovin";
    for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"})
        fs::create_directories(dir.path() / "Kihon" / sub);
    // RegistryFlow unregisters the general-series windows when it finishes, so a run in the same
    // process needs them registered again here.
    sheets::RegisterGeneralSheets();
    forms::HeadlessUi ui;
    ASSERT_TRUE(MduMAStartup::Main(false));
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    {
        // The inner block destroys the main window and frame before the shared cards are released
        // and the context is reset below.
        FlowFrame frame;
        SO_MDI mdi(frame);
        ui.answerMsgBox("サーバーとの接続確認がとれませんでした。", forms::vbNo);
        mdi.Disp(0);
        ui.runDeferred();  // the start's checks, run by the event loop once the list is up
        mdi.fileList().vaSpread1.dblClickCell(1, 3);
        SO_MENU1* menu = mdi.menu();
        ASSERT_NE(menu, nullptr);
        menu->SSCommandMenu[1].click();  // 一般の標準地
        ASSERT_TRUE(menu->SSCommand2[25].enabled());
        menu->SSCommand2[25].click();
        auto* card = loaded<cases::ui::Qv_SO_S05>("Qv_SO_S05");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(menu->isVisible());

        // Two cases: eras picked from the list, the yield taken from the table, the real rent from
        // the worksheet.
        for (int n = 1; n <= 2; ++n) {
            card->ImT_S05_1[0].setText("賃貸");
            card->ImN_S05_1[0].setValue(n);
            // The number is not on file yet; Yes to this question starts a new case under it.
            ui.answerMsgBox("のデータは存在しません", forms::vbYes);
            card->ImN_S05_1[0].pressEnter();
            // The list entry carries no target, so the focused box decides where the era goes. Box
            // 17 below works the same way, and its code, 2018, is checked after the worksheet.
            card->ImT_S05_1[1].setFocus();
            card->pr_fmListBox_ListEnter("令和      02018");
            card->ImN_S05_1[1].setValue(3);
            card->ImT_S05_1[17].setFocus();
            card->pr_fmListBox_ListEnter("令和      02018");
            card->ImN_S05_1[11].setValue(2);
            card->ImN_S05_1[12].setValue(4);
            card->ImN_S05_1[13].setValue(1);
            // The only input apart from the number that differs between the cases; it divides the
            // real rent into the unit rent.
            card->ImN_S05_1[10].setValue(n == 1 ? 50 : 40);
            card->ImN_S05_1[17].setValue(100000);
            card->ImN_S05_1[21].setValue(1000000);
            card->ImN_S05_1[23].setValue(500000);
            ui.onModal("SO_CHIN3Mst", [](forms::Form& f) {
                auto& t = static_cast<SO_CHIN3Mst&>(f);
                t.vaSpread1.SetText(3, 1, "5");
                t.vaSpread1.SetText(4, 1, "5");
                t.TakeRow(1);
            });
            card->CSCmdBtn_S05_1[4].click();
            ui.onModal("KAN_CHINTAI", [](forms::Form& f) {
                f.onActivate();
                static_cast<KAN_CHINTAI&>(f).OK();
            });
            card->CSCmdBtn_S05_1[1].click();
            // The figure fits 5 percent over 5 years: 100,000 rent, plus 1,000,000 x 0.05 / 12 =
            // 4,167, plus 500,000 x 0.230975 / 12 = 9,624, gives 113,791.
            EXPECT_EQ(card->ImN_S05_1[19].value(), 113791);
            EXPECT_EQ(cases::caseState().TextCodesS05(17, 1), 2018);
            card->ImN_S05_3[3].setValue(0.5);
            card->SSActiveToolBars1.run("ID_保存");
        }
        // The card still shows case 2 after the loop, hence the divisor 40; 2,844.775 rounds up.
        EXPECT_EQ(card->ImN_S05_1[20].value(), 2845);  // 113,791 / 40
        card->SSActiveToolBars1.run("ID_終了");
        EXPECT_TRUE(menu->isVisible());

        // The master of the large-factory series adopts both, grades a, takes the averages.
        menu->SSCommandMenu[2].click();
        menu->SSCommand3[17].click();
        auto* master = loaded<Qv_SO_S01>("Qv_SO_S01");
        ASSERT_NE(master, nullptr);
        master->ImT_S01_1[0].setText("直接");
        master->ImN_S01_1[0].setValue(1);
        // Enter is not pressed on the key boxes above, so the current case is set directly to the
        // same key.
        cases::caseState().CurrentCaseS01 = {"直接", 1};
        testsupport::adoptRows(ui, {1, 2});
        master->CSCmdBtn_S01_2[11].click();
        // Row a holds case 1, 113,791 / 50 = 2,275.82 rounded to 2,276, and row b holds case 2.
        EXPECT_EQ(master->ImN_S01_2[4].value(), 2276);
        EXPECT_EQ(master->ImN_S01_2[18].value(), 2845);
        ui.onModal("Qv_SO_S01_H", [](forms::Form& f) {
            auto& t = static_cast<Qv_SO_S01_H&>(f);
            f.onActivate();
            t.vaSpread2.SetText(7, 2, "5");
            // The cell change is raised by hand after the text is set, as an edit by the user
            // would raise it.
            t.vaSpread2.onCellChange(7, 2);
            t.Unload();
        });
        ui.answerMsgBox("計算表の結果を事例マスタに転送して閉じますか？", forms::vbYes);
        master->CSCmdBtn_S01_2[7].click();
        // The grade of 5 entered in the table arrives as 100 + 5, which also shows that the Yes on
        // closing transferred the result.
        EXPECT_EQ(master->ImN_S01_2[9].value(), 105);
        const double average = master->ImN_S01_2[46].value();
        // A zero average would let the candidate check below pass on an empty box.
        EXPECT_NE(average, 0);
        ui.answerMsgBox("試算実質賃料の平均値を", forms::vbYes);
        master->CSCmdBtn_S01_2[6].click();
        EXPECT_EQ(master->ImN_S01_2[42].value(), average);

        // マスタ編集 on row b and back: the same record, the large-factory series, row b.
        master->ImN_S01_2[14].setFocus();
        master->CSCmdBtn_S01_2[5].click();
        auto& rental = cases::ui::rentalCardScreen();
        EXPECT_TRUE(rental.isVisible());
        EXPECT_EQ(rental.ImN_S05_1[0].value(), 2);
        rental.SSActiveToolBars1.run("ID_終了");
        EXPECT_TRUE(master->isVisible());
        EXPECT_EQ(master->DaikiboKbn(), 1);
        EXPECT_EQ(master->ImT_S01_1[0].text(), "直接");
        EXPECT_EQ(master->selectedRentalRow(), 2);
        // The candidate taken before the trip to the card is still there on return.
        EXPECT_EQ(master->ImN_S01_2[42].value(), average);
        master->ToolCommand("ID_終了");
        EXPECT_TRUE(menu->isVisible());
    }
    // Anything left here is a scripted dialog that never appeared.
    EXPECT_TRUE(ui.pending().empty());
    cases::releaseStoreCards();
    cases::releaseTransactionCards();
    // Gives up the instance lock so that a later test in this process can start the program.
    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}
