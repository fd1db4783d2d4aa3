// The road to a comparative price, end to end on the headless backend: open a file, register a land,
// enter three transaction cases on the general card, open page 1 from the main menu, adopt the
// three cases, give their regional differentials and check the trial prices and the average
// against the worked figures, leave, close the file, reopen it and find everything again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/SO_MENU1.h"
#include "app/startup.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "sheets/SO_03.h"
#include "sheets/general_sheets.h"
#include "store/navigation.h"
#include "store/ui/SO_02.h"
#include "app/flow_frame.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

template <class T>
T* loadedForm(const char* name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name && f->isLoaded()) return dynamic_cast<T*>(f);
    return nullptr;
}

}  // namespace

TEST(SalesComparisonFlow, CasesEnteredOnCardsAreAdoptedComputedAndFoundAfterReopening) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    fs::create_directories(dir.path() / "run");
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
    FlowFrame frame;
    SO_MDI mdi(frame);
    ui.answerMsgBox("サーバーとの接続確認がとれませんでした。", forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    SO_MENU1* menu = mdi.menu();
    ASSERT_NE(menu, nullptr);

    // A residential land, valued by appraisal.
    menu->SSCommand1[1].click();
    auto* registry = loadedForm<SO_02>("SO_02");
    ASSERT_NE(registry, nullptr);
    ui.answerMsgBox("の標準地は存在しません", forms::vbOK);
    registry->ImText1[0].setText("千代田-1");
    registry->ImText1[0].pressEnter();
    registry->SSOption1[0].click();
    registry->SSOption2[0].click();
    registry->ImText1[1].setText("千代田区一番町");
    registry->SSActiveToolBars1.run("ID_標準地保存");
    registry->SSActiveToolBars1.run("ID_戻る");
    ASSERT_TRUE(menu->isVisible());

    // Three transaction cases on the general card: land price, area, time correction (typed: the
    // file's 事例カード時点修正率 is 手入力; under 自動計算 the card works it out and it takes no typing).
    core::fileSettings().Set01Options[44] = 1;
    core::fileSettings().Set01Options[45] = 0;
    QvGlobal::WriteIni("Calc", "Tochi", core::openFile().CurrentFileFolder + "/JireiOpt.ini", "3");
    QvGlobal::WriteIni("Calc", "Tatemono", core::openFile().CurrentFileFolder + "/JireiOpt.ini", "3");
    menu->SSCommandMenu[1].click();  // 一般の標準地
    menu->SSCommand2[17].click();
    auto* card = loadedForm<SO_T01_1>("SO_T01_1");
    ASSERT_NE(card, nullptr);
    struct Entry {
        int number;
        const char* landPrice;
        const char* area;
        const char* time;
    };
    for (const Entry& e : {Entry{1, "20,000,000", "200", "103.2"}, Entry{2, "16,000,000", "200", "102"},
                           Entry{3, "30,000,000", "250", "101"}}) {
        card->ImT1[0].focus();
        card->ImT1[0].type("一般");
        card->ImT1[0].pressEnter();
        card->ImN1[0].type(std::to_string(e.number));
        ui.answerMsgBox("のデータは存在しません", forms::vbNo);
        card->ImN1[0].pressEnter();
        card->Option1[0].click();  // 更地等
        card->ImText1[59].type(std::string("一番町") + std::to_string(e.number));
        for (auto [box, value] : {std::pair{6, e.landPrice}, std::pair{10, e.area}, std::pair{31, e.time}}) {
            card->ImNumber1[box].focus();
            card->ImNumber1[box].type(value);
            card->ImNumber1[box].pressEnter();
        }
    }
    const double estimate3 = card->ImNumber1[34].value();
    card->SSActiveToolBars1.run("ID_戻る");
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(estimate3, 121200);  // 120,000 x 1.01

    // Page 1 from the main menu shows the land; the three cases are adopted.
    menu->SSCommandMenu[1].click();
    ASSERT_TRUE(menu->SSCommand2[0].enabled());
    menu->SSCommand2[0].click();
    auto* page = loadedForm<SO_03>("SO_03");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(page->ImText1[0].text(), "千代田-1");
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&ui](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSelect&>(f);
        ASSERT_EQ(d.vaSpread1.MaxRows(), 3);
        for (int r = 1; r <= 3; ++r) testsupport::putRowInSlot(ui, d, r, r - 1);
        d.CSCmdBtn1[6].click();
    });
    page->CSCmdBtn2[5].click();
    EXPECT_EQ(page->ImNumber1[5].value(), 100000);
    EXPECT_EQ(page->ImNumber1[7].value(), 103.2);
    EXPECT_TRUE(page->SSCheck1[0].checked());  // no building-on-land correction on the card
    EXPECT_EQ(page->ImText1[17].text(), "一番町1");

    // Regional differentials 105, 100 and 95.
    for (auto [box, value] : {std::pair{11, "105"}, std::pair{23, "100"}, std::pair{35, "95"}}) {
        page->ImNumber1[box].focus();
        page->ImNumber1[box].type(value);
        page->ImNumber1[box].pressEnter();
    }
    // A new file rounds trial prices to three significant figures (上３桁表示):
    // 100,000 x 1.032 = 103,200; x 100/105 = 98,285.7 -> 98,300
    // 80,000 x 1.02 = 81,600; x 1 = 81,600
    // 120,000 x 1.01 = 121,200; x 100/95 = 127,578.9 -> 128,000
    // average (98,300 + 81,600 + 128,000) / 3 = 102,633.3 -> 102,633
    EXPECT_EQ(page->ImNumber1[10].value(), 103200);
    EXPECT_EQ(page->ImNumber1[12].value(), 98300);
    EXPECT_EQ(page->ImNumber1[24].value(), 81600);
    EXPECT_EQ(page->ImNumber1[36].value(), 128000);
    EXPECT_EQ(page->ImNumber1[61].value(), 102633);
    page->ImNumber1[62].type("102,000");
    page->ImText1[16].type("３事例の試算価格の平均＄Ｈ円／㎡を中心に、比準価格を＄Ｊ円／㎡と査定した。");
    page->SSActiveToolBars1.run("ID_戻る");
    ASSERT_TRUE(menu->isVisible());

    // Close the file, open it again, and page 1 shows everything.
    menu->SSActiveToolBars1.run("ID_戻る");
    ASSERT_TRUE(mdi.fileList().isVisible());
    mdi.fileList().vaSpread1.dblClickCell(1, 3);
    menu = mdi.menu();
    ASSERT_NE(menu, nullptr);
    menu->SSCommandMenu[1].click();
    menu->SSCommand2[0].click();
    page = loadedForm<SO_03>("SO_03");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ImText1[1].text(), "一般");
    EXPECT_EQ(page->ImNumber1[25].value(), 3);
    EXPECT_EQ(page->ImNumber1[35].value(), 95);
    EXPECT_EQ(page->ImNumber1[12].value(), 98300);
    EXPECT_EQ(page->ImNumber1[61].value(), 102633);
    EXPECT_EQ(page->ImNumber1[62].value(), 102000);
    EXPECT_EQ(page->ImText1[16].text(), "３事例の試算価格の平均＄Ｈ円／㎡を中心に、比準価格を＄Ｊ円／㎡と査定した。");
    EXPECT_EQ(page->ImNumber2[5].value(), 102633);
    page->SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
    SOU_SOUZO::CloseAllWindows();
    cases::releaseTransactionCards();
    QvGlobal::ReleaseInstanceLock();
    core::resetContext();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}
