// A valuation file reopened after a restart, and a form opened then, write nothing the user did not
// change: the file's pages, survey sheet and registry as this version made them are current, so the
// data-folder pass at the open finds nothing to join, rebuild or stamp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <tuple>

#include "app/SO_FILE.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/toolbar.h"
#include "sheets/general_sheets.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "store/title_page.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class Reopen : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        start();
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("KenName", "", "東京都");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定　太郎");
        SOU_SOUZO::SetMainMenu([](bool) {});
        // The program's pages, whatever an earlier test put in their place.
        sheets::RegisterGeneralSheets();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
    }
    void TearDown() override {
        SOU_SOUZO::CloseAllWindows();
        SOU_SOUZO::SetMainMenu(nullptr);
        core::resetContext();
        core::resetFileSettings();
    }

    // The program's state as a new start has it: nothing of the last run kept in memory.
    void start() {
        SOU_SOUZO::CloseAllWindows();
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        fs::create_directories(f.MasterFolder);
    }
    // File 1 opened from the file list.
    void openFile() {
        auto& list = ui.load<SO_FILE>();
        list.Show();
        list.vaSpread1.setActiveCell(1, 1);
        list.SSActiveToolBars1.run("ID_開く");
        ASSERT_EQ(core::openFile().CurrentFileNumber, 1);
        EXPECT_TRUE(ui.pending().empty());
    }
    // A page opened from the menu over the first land of its list and left by 戻る.
    void visit(const char* window) {
        SCOPED_TRACE(window);
        forms::Form menu("SO_MENU1");
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isLoaded());
        forms::Toolbar* tools = nullptr;
        for (forms::Control* c : page->controls())
            if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool("ID_戻る")) tools = t;
        ASSERT_NE(tools, nullptr);
        tools->run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    }
    std::string folder() const { return dir.file("SOUZO/0001"); }
    // The registry visited after the pages, the program started anew and the file reopened, then the
    // survey sheets opened: neither step changes a field or a stamp.
    void expectReopeningWritesNothing(std::initializer_list<const char*> surveys) {
        visit("SO_02");
        const auto made = state();
        ASSERT_FALSE(made.empty());

        start();
        openFile();
        const auto reopened = state();
        EXPECT_TRUE(testing_support::storeChanges(made, reopened).empty())
            << testing_support::describe(testing_support::storeChanges(made, reopened));

        for (const char* survey : surveys) visit(survey);
        const auto surveyed = state();
        EXPECT_TRUE(testing_support::storeChanges(reopened, surveyed).empty())
            << testing_support::describe(testing_support::storeChanges(reopened, surveyed));
    }
    // Every stored field of the file's databases and every line of its SouzoFile.ini.
    std::vector<std::string> state() const {
        dao::releaseIdleConnections();
        std::vector<std::string> lines = testing_support::dumpStore(folder());
        std::ifstream in(fs::path(folder()) / "SouzoFile.ini", std::ios::binary);
        std::string line, section;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') section = line;
            else if (!line.empty()) lines.push_back("SouzoFile.ini " + section + " " + line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

// A land of each leasehold mode registered on a new file, every page of its series, its survey sheet and the registry
// visited; the program started anew and the file reopened: not a field nor a stamp changes, and
// opening the survey sheet then changes none either.
TEST_F(Reopen, AFileReopenedAfterARestartAndItsFormsOpenedThenWriteNothing) {
    openFile();
    {
        dao::Database registry = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        for (int leasehold : {1, 2}) {
            auto head = registry.openTable("主テーブル");
            head.AddNew();
            head["整理番号"] = double(leasehold);
            head["標準地番号"] = "市原-" + std::to_string(leasehold);
            head["宅地区分"] = 1;
            head["借地権"] = leasehold;
            head.Update();
        }
    }
    for (const SOU_SOUZO::SheetPage& p : SOU_SOUZO::GeneralSheetSeries().pages)
        if (p.surveyKind == 0 || p.surveyKind == 1) visit(std::string(p.window).c_str());
    expectReopeningWritesNothing({"SO_H1"});
}

// The same for the large-factory and golf series: a land of each leasehold mode of the large-factory
// series and a golf-course land, every page of their series and the registry visited, the program
// started anew and the file reopened; their survey sheets opened then change nothing either.
TEST_F(Reopen, TheLargeFactoryAndGolfPagesReopenedAfterARestartWriteNothing) {
    openFile();
    {
        dao::Database registry = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        const std::tuple<const char*, int, int> lands[] = {{"大工場-1", 4, 1}, {"大工場-2", 4, 2}, {"ゴルフ-1", 6, 0}};
        double seq = 0;
        for (const auto& [number, kind, leasehold] : lands) {
            auto head = registry.openTable("主テーブル");
            head.AddNew();
            head["整理番号"] = ++seq;
            head["標準地番号"] = number;
            head["宅地区分"] = kind;
            head["借地権"] = leasehold;
            head.Update();
        }
    }
    // Their survey sheets among them (SO_H4 lists the large-factory lands, SO_H5 the golf-course lands).
    for (const SOU_SOUZO::SheetSeries* series : {&SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()})
        for (const SOU_SOUZO::SheetPage& p : series->pages)
            if (p.surveyKind == 0 || p.surveyKind == 4 || p.surveyKind == 5) visit(std::string(p.window).c_str());
    expectReopeningWritesNothing({"SO_H4", "SO_H5"});
}

}  // namespace
