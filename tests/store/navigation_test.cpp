// Series navigation, stepping from land to land and the page menus, with stand-in pages registered
// under the windows' names.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <set>
#include <map>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "platform/forms/toolbar.h"
#include "store/land_steps.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_menu.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "support/temp_dir.h"

using namespace SOU_SOUZO;

namespace {

// A report page or survey sheet as the navigators see it: header boxes, LabelTop, a tool bar with
// every page tool of its series, Disp, the jump tools and an unload handler that navigates on.
class StandInPage : public forms::Form, public SeriesWindow {
public:
    // Tests and navigators address element 0 of both header arrays, so the constructor has to add
    // it before anything reads or writes the land.
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    // The window handed to Disp, not owned. It may already be unloaded, yet its name is still read
    // to find the way back.
    forms::Form* previous = nullptr;
    int shown = 0;

    // The name must belong to one of the series: series_ is dereferenced straight away to fill the
    // tool bar, with no check for null.
    explicit StandInPage(const std::string& name) : Form(name) {
        ImNumber1.add(0);
        ImText1.add(0);
        series_ = SheetSeriesOfWindow(name);
        for (const SheetPage& p : series_->pages) SSActiveToolBars1.addTool(std::string(p.toolId), std::string(p.title));
        for (const char* id : {"ID_戻る", "ID_印刷", "ID_次の宅地", "ID_前の宅地", "ID_リスト表示"})
            SSActiveToolBars1.addTool(id, id);
        // The tool bar reports just the id of the tool; tool() turns it into a jump target and
        // unloads the window.
        SSActiveToolBars1.onCommand = [this](const std::string& id) { tool(id); };
        // Navigation happens on unload rather than in the tool handler, so closing the window by
        // any route that raises onUnload passes through a navigator. The header boxes are read
        // here, while the window still holds its land, and the number and land number travel on to
        // the next window. The series are compared by address, which works because the accessors
        // return references to shared objects.
        onUnload = [this] {
            const int seiri = static_cast<int>(ImNumber1[0].value());
            if (series_ == &GeneralSheetSeries()) NavigateGeneralSeries(seiri, ImText1[0].text(), this);
            if (series_ == &LargeFactorySheetSeries()) NavigateLargeFactorySeries(seiri, ImText1[0].text(), this);
            if (series_ == &GolfSheetSeries()) NavigateGolfSeries(seiri, ImText1[0].text(), this);
        };
    }
    // The previous window is stored before Show, so it is already known when the page becomes
    // visible.
    void Disp(forms::Form* previousWindow) override {
        previous = previousWindow;
        ++shown;
        Show();
    }

private:
    // Works in a fixed order: raise the pending flag, choose the target, then Unload. The unload
    // handler calls the navigator, which reads the flag and the target, so both must be final
    // before Unload is called.
    void tool(const std::string& id) {
        auto& o = core::openFile();
        o.PageJumpPending = 1;
        // A survey sheet with a previous window aims at that window by name; from SO_03 the target
        // becomes 1. A report page, or a sheet without a previous window, clears flag and target,
        // which the navigator takes as a return to the main menu.
        if (id == "ID_戻る") {
            // A survey sheet goes back to the page that opened it.
            if (series_->pageOfWindow(name())->mark == PageMark::SurveySheet && previous)
                SetNavigationTarget(previous->name());
            else
                o.PageJumpPending = o.PageJumpTarget = 0;
            Unload();
            return;
        }
        // Target 20 shows the print window of the series without an immediate preview; 21 would
        // ask for the preview.
        if (id == "ID_印刷") {
            o.PageJumpTarget = 20;
            Unload();
            return;
        }
        for (const SheetPage& p : series_->pages)
            if (id == std::string(p.toolId)) {
                // Page numbers count within one series, so the same target means another page in
                // another series. The navigator picked in onUnload supplies the series.
                o.PageJumpTarget = static_cast<std::int16_t>(p.number);
                Unload();
            }
    }
    // Points at the shared series object and is not owned. It is set once in the constructor and
    // selects both the tools and the navigator.
    const SheetSeries* series_ = nullptr;
};

// Records what the navigator passes to a print window. It has no unload handler, so closing it
// starts no navigation.
class StandInPrint : public forms::Form, public SeriesPrintWindow {
public:
    // A text box here, unlike the number box of the pages, so the tests compare the number as
    // text, such as "12".
    forms::ControlArray<forms::TextBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Form* caller = nullptr;
    bool previewAtOnce = false;
    explicit StandInPrint(const std::string& name) : Form(name) {
        ImNumber1.add(0);
        ImText1.add(0);
    }
    void Disp(forms::Form* c, bool preview) override {
        caller = c;
        previewAtOnce = preview;
        Show();
    }
};

// Gives each test a fresh context, its own temporary folder, scripted message boxes and a main
// menu that merely counts its calls.
class NavigationTest : public ::testing::Test {
protected:
    // The context and settings are reset first, because the folder and file number set afterwards
    // would otherwise be wiped. The directory 0007 is file number 7 padded to four digits.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 7;
        std::filesystem::create_directories(dir.path() / "0007");
        // The callback captures the fixture, so it must be taken out again before the fixture is
        // destroyed; TearDown does that.
        SetMainMenu([this](bool refresh) {
            ++menuShown;
            if (refresh) ++titleRefreshed;
        });
    }
    // Windows are closed while the menu callback and the registrations are still in place, since
    // an unload handler may call a navigator that uses them. The registrations and the context are
    // global and would otherwise leak into the next test.
    void TearDown() override {
        CloseAllWindows();
        SetMainMenu(nullptr);
        for (const auto& name : registered) forms::unregisterForm(name);
        core::resetContext();
        core::resetFileSettings();
    }

    void build(std::initializer_list<std::string_view> windows) {
        for (std::string_view w : windows) {
            std::string name(w);
            registered.push_back(name);
            if (name.rfind("SO_PRN_", 0) == 0)
                forms::registerForm(name, [name] { return std::make_unique<StandInPrint>(name); });
            else
                forms::registerForm(name, [name] { return std::make_unique<StandInPage>(name); });
        }
    }
    // Finds the first loaded and visible form of that name. Returns null when there is none or
    // when it is not a T, so callers assert before using it.
    template <class T>
    T* openNamed(const std::string& name) {
        for (forms::Form* f : forms::loadedForms())
            if (f->name() == name && f->isVisible()) return dynamic_cast<T*>(f);
        return nullptr;
    }
    // Adds one land to the registry database, creating the database on the first call of a test
    // and opening it on later ones. The texts are keyed by 値番号 and stored on page 1: {3, "甲"}
    // becomes the row (number, 1, 3, "甲"). Values are bound as parameters, so a number with an
    // apostrophe needs no escaping.
    void addLand(const std::string& number, double seq, int kind, int leasehold,
                 std::map<int, std::string> texts = {}) {
        dao::Database db = std::filesystem::exists(RegistryPath()) ? dao::Database::open(RegistryPath())
                                                                   : CreateSO02Database(RegistryPath());
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権, 利害関係) VALUES (?, ?, ?, ?, 0)",
                   {seq, number, double(kind), double(leasehold)});
        for (const auto& [index, text] : texts)
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                       {number, double(index), text});
    }

    // Declared first and therefore destroyed last, after the other members of the fixture.
    testing_support::TempDir dir;
    // Answers message boxes from a queue filled by the test and keeps the messages shown.
    forms::HeadlessUi ui;
    // Names that TearDown has to unregister; a test that registers a form itself must add the name
    // here.
    std::vector<std::string> registered;
    // Counts each return to the main menu; titleRefreshed counts those among them that asked for a
    // new title.
    int menuShown = 0;
    int titleRefreshed = 0;
};

}  // namespace

TEST_F(NavigationTest, LandFiltersAndDocumentsOfTheTables) {
    struct Case {
        const char* window;
        int kindMin, kindMax, leasehold;
    };
    // A leasehold of -1 means no condition, and INT_MAX leaves the kind open upwards. SO_10 thus
    // takes kinds 1 to 3 with leasehold 2, while SO_39 takes kind 5 and above with either
    // leasehold.
    const Case cases[] = {{"SO_03", 1, 3, -1}, {"SO_09", 1, 3, -1}, {"SO_10", 1, 3, 2},  {"SO_16", 1, 3, 1},
                          {"SO_H2", 2, 2, -1}, {"SO_24", 4, 4, -1}, {"SO_25", 4, 4, 2},  {"SO_31", 4, 4, 1},
                          {"SO_H4", 4, 4, -1}, {"SO_39", 5, INT_MAX, -1}, {"SO_H5", 5, INT_MAX, -1}};
    for (const Case& c : cases) {
        LandFilter f;
        // Asserted rather than expected, because the fields checked below mean nothing when the
        // lookup fails.
        ASSERT_TRUE(LandFilterOfWindow(c.window, f)) << c.window;
        EXPECT_EQ(f.kindMin, c.kindMin) << c.window;
        EXPECT_EQ(f.kindMax, c.kindMax) << c.window;
        EXPECT_EQ(f.leasehold, c.leasehold) << c.window;
    }
    LandFilter f;
    EXPECT_FALSE(LandFilterOfWindow("SO_PRN_01", f));
    EXPECT_FALSE(LandFilterOfWindow("SO_02", f));
    // The document number is not the number in the window name: 5 leads to SO_OPT_12. Numbers with
    // gaps, such as 2, give null.
    EXPECT_EQ(TaxOfficeDocumentByNumber(5)->window, "SO_OPT_12");
    EXPECT_EQ(TaxOfficeDocumentByNumber(25)->window, "SO_OPT_11");
    EXPECT_EQ(TaxOfficeDocumentByNumber(2), nullptr);
    EXPECT_EQ(TaxOfficeDocumentPages().size(), 12u);
}

TEST_F(NavigationTest, SetNavigationTargetAimsAtReportPagesOnly) {
    struct Case {
        const char* window;
        int pending;
        int target;
    };
    const Case cases[] = {{"SO_25", 1, 15}, {"SO_03", 1, 1}, {"SO_10", 1, 14}, {"SO_39", 1, 8},
                          {"SO_H4", 0, 0},  {"SO_H1", 0, 0}, {"SO_MENU1", 0, 0}, {"SO_PRN_01", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        core::openFile().PageJumpPending = 1;
        // 99 differs from each expected target, so a call that leaves the old value in place fails
        // the test.
        core::openFile().PageJumpTarget = 99;
        SetNavigationTarget(c.window);
        EXPECT_EQ(core::openFile().PageJumpPending, c.pending) << c.window;
        EXPECT_EQ(core::openFile().PageJumpTarget, c.target) << c.window;
    }
}

// SetUp has just reset the context, so no jump is pending. Three calls show the menu three times,
// and the one from the general series accounts for the single title refresh.
TEST_F(NavigationTest, NothingPendingReturnsToTheMenuRefreshingTheTitleFromTheGeneralSeriesOnly) {
    NavigateGeneralSeries(1, "A-1", nullptr);
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(titleRefreshed, 1);
    NavigateLargeFactorySeries(1, "A-1", nullptr);
    NavigateGolfSeries(1, "A-1", nullptr);
    EXPECT_EQ(menuShown, 3);
    EXPECT_EQ(titleRefreshed, 1);
}

TEST_F(NavigationTest, AJumpOpensTheTargetForTheSameLandWithItsHeader) {
    build({"SO_03", "SO_04"});
    // The caption puts the texts in the order 3, 10, 1, whatever their order in the table: 甲 goes
    // in the brackets, then 北区, then 中町一丁目2番. Kind 2 supplies 商業地.
    addLand("L-2", 4, 2, 1, {{3, "甲"}, {10, "北区"}, {1, "中町一丁目2番"}});
    auto& so04 = *static_cast<StandInPage*>(OpenWindow("SO_04"));
    so04.ImNumber1[0].setValue(4);
    so04.ImText1[0].setText("L-2");
    so04.Show();
    // Runs the whole chain in one call: the tool sets target 1, Unload raises onUnload, and the
    // general navigator opens SO_03 with the header of so04. The so04 reference is still used
    // afterwards, so unloading must not destroy the object at once.
    so04.SSActiveToolBars1.run("ID_1.取引事例");

    auto* so03 = openNamed<StandInPage>("SO_03");
    ASSERT_NE(so03, nullptr);
    EXPECT_FALSE(so04.isLoaded());
    EXPECT_EQ(so03->ImNumber1[0].value(), 4);
    EXPECT_EQ(so03->ImText1[0].text(), "L-2");
    EXPECT_EQ(so03->LabelTop.caption(), "商業地[ 甲 ] 北区中町一丁目2番");
    EXPECT_EQ(so03->previous, &so04);
    // The target clears the flag when it loads the land.
    EXPECT_EQ(core::openFile().PageJumpPending, 1);
    EXPECT_EQ(menuShown, 0);
}

TEST_F(NavigationTest, ASurveySheetReturnsToThePageThatOpenedIt) {
    build({"SO_03", "SO_H1"});
    addLand("L", 1, 1, 1);
    auto& so03 = *static_cast<StandInPage*>(OpenWindow("SO_03"));
    so03.ImNumber1[0].setValue(1);
    so03.ImText1[0].setText("L");
    so03.Show();
    so03.SSActiveToolBars1.run("ID_15.標準宅地調書(住宅地)");
    auto* sheet = openNamed<StandInPage>("SO_H1");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ImText1[0].text(), "L");
    EXPECT_EQ(sheet->previous->name(), "SO_03");

    // The sheet's previous window is SO_03, a report page, so the target becomes 1 and the
    // navigator opens that page again for land L.
    sheet->SSActiveToolBars1.run("ID_戻る");
    auto* back = openNamed<StandInPage>("SO_03");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, &so03);  // a fresh window, as a reloaded form
    EXPECT_EQ(back->ImText1[0].text(), "L");
    EXPECT_EQ(core::openFile().PageJumpTarget, 1);

    // The same sheet opened from the main menu goes back to the menu.
    core::openFile().PageJumpPending = 0;
    // The menu is a previous window too, so the sheet again takes the SetNavigationTarget path.
    // SO_MENU1 is no report page, which clears flag and target, and the unload then ends at the
    // menu.
    forms::Form menu("SO_MENU1");
    auto* fromMenu = static_cast<StandInPage*>(OpenPageFromMenu("SO_H1", menu));
    ASSERT_NE(fromMenu, nullptr);
    EXPECT_EQ(fromMenu->previous, &menu);
    fromMenu->SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(menuShown, 1);
}

TEST_F(NavigationTest, PrintTargetsShowThePrintWindowAndClearThePendingJump) {
    build({"SO_17", "SO_PRN_03"});
    // A plain form with the name of a page is enough as the caller, because the navigator is
    // called directly and just the pointer is compared.
    forms::Form opener("SO_17");
    for (int target : {20, 21}) {
        auto& o = core::openFile();
        o.PageJumpPending = 1;
        o.PageJumpTarget = static_cast<std::int16_t>(target);
        o.DirectPrintPage = 3;
        NavigateLargeFactorySeries(12, "F-1", &opener);
        auto* print = openNamed<StandInPrint>("SO_PRN_03");
        ASSERT_NE(print, nullptr) << target;
        EXPECT_EQ(print->ImNumber1[0].text(), "12");
        EXPECT_EQ(print->ImText1[0].text(), "F-1");
        EXPECT_EQ(print->caller, &opener);
        EXPECT_EQ(print->previewAtOnce, target == 21);
        EXPECT_EQ(o.PageJumpPending, 0);
        // Closed before the next round, so that openNamed finds the window opened for target 21
        // and not this one.
        print->Unload();
    }
}

TEST_F(NavigationTest, AJumpToNothingBuiltOrOutsideTheTableGoesBackToTheMenu) {
    build({"SO_32"});
    struct Case {
        int target;
        // The three series navigators share this signature, so one table can drive them all.
        void (*navigate)(int, const std::string&, forms::Form*);
    };
    // Only SO_32 is built here (not golf page 2); 30 is no page; the golf print window is not built.
    for (Case c : {Case{2, NavigateGolfSeries}, Case{30, NavigateGolfSeries}, Case{20, NavigateGolfSeries},
                   Case{18, NavigateGeneralSeries}}) {
        auto& o = core::openFile();
        o.PageJumpPending = 1;
        o.PageJumpTarget = static_cast<std::int16_t>(c.target);
        // Compared relative to the previous count, so each case must show the menu exactly once.
        const int before = menuShown;
        c.navigate(1, "G", nullptr);
        EXPECT_EQ(menuShown, before + 1) << c.target;
        // Stays 0 for the general series as well: a failed jump returns to the menu without the
        // title refresh that the same navigator asks for when nothing is pending.
        EXPECT_EQ(titleRefreshed, 0);
        EXPECT_EQ(o.PageJumpPending, 0);
        EXPECT_EQ(o.PageJumpTarget, 0);
    }
}

TEST_F(NavigationTest, TheDocumentNavigatorShowsTheDocumentOfTheTarget) {
    forms::registerForm("SO_OPT_12", [] { return std::make_unique<forms::Form>("SO_OPT_12"); });
    // Registered without build, so the name has to be noted by hand for TearDown.
    registered.push_back("SO_OPT_12");
    auto& o = core::openFile();
    o.PageJumpPending = 1;
    o.PageJumpTarget = 5;
    NavigateTaxOfficeDocuments(0);
    EXPECT_NE(openNamed<forms::Form>("SO_OPT_12"), nullptr);
    EXPECT_EQ(menuShown, 0);
    o.PageJumpTarget = 6;  // SO_OPT_06, not built
    NavigateTaxOfficeDocuments(0);
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(o.PageJumpPending, 0);
    // The flag is already 0 here, so this call tests the return to the menu with nothing pending.
    NavigateTaxOfficeDocuments(0);
    EXPECT_EQ(menuShown, 2);
}

TEST_F(NavigationTest, WindowsLeftBehindAreLetGoWithoutLosingAnOpenWindowsPrevious) {
    build({"SO_03", "SO_04"});
    addLand("L", 1, 1, 1);
    auto* page = static_cast<StandInPage*>(OpenWindow("SO_03"));
    page->ImText1[0].setText("L");
    page->Show();
    // Many round trips between two pages keep two windows loaded at most and every previous valid.
    for (int i = 0; i < 20; ++i) {
        // Even rounds go from SO_03 to SO_04 and odd rounds back, so after round 19 the open page
        // is SO_03 again.
        page->SSActiveToolBars1.run(i % 2 ? "ID_1.取引事例" : "ID_2.収益還元法");
        page = openNamed<StandInPage>(i % 2 ? "SO_03" : "SO_04");
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->previous, nullptr);
        // The previous window is unloaded but its object is still alive, since its name is read
        // next. Letting it go too early would leave the open page with a dangling pointer.
        EXPECT_FALSE(page->previous->isLoaded());
        EXPECT_EQ(page->previous->name(), i % 2 ? "SO_04" : "SO_03");
    }
    EXPECT_EQ(forms::loadedForms().size(), 1u);
    EXPECT_TRUE(CloseAllWindows());
    EXPECT_TRUE(forms::loadedForms().empty());
    EXPECT_EQ(menuShown, 0);  // closing everything navigates nowhere
}

// --- next and previous land ---

TEST_F(NavigationTest, EachWindowStepsThroughItsOwnLandsInPrintOrder) {
    // Inserted out of order on purpose: 整理番号 3, 1, 2, 2 must come out as G1, G2, G2b, G3.
    addLand("G3", 3, 1, 1);
    addLand("G1", 1, 2, 2);
    addLand("G2", 2, 3, 1);
    addLand("G2b", 2, 1, 2);  // same 整理番号 as G2: ordered by number
    addLand("F1", 5, 4, 1);
    addLand("F2", 6, 4, 2);
    addLand("P1", 7, 5, 1);
    addLand("P2", 8, 6, 2);
    addLand("N0", 9, 0, 1);   // no kind: on no page
    struct Case {
        const char* window;
        std::vector<std::string> lands;
    };
    // Each list follows from the window's filter. SO_10 wants kinds 1 to 3 with leasehold 2, which
    // leaves G1 and G2b; SO_H1 wants kind 1 with either leasehold, which leaves G2b and G3.
    const Case cases[] = {
        {"SO_03", {"G1", "G2", "G2b", "G3"}}, {"SO_09", {"G1", "G2", "G2b", "G3"}}, {"SO_10", {"G1", "G2b"}},
        {"SO_11", {"G2", "G3"}},              {"SO_H1", {"G2b", "G3"}},             {"SO_H2", {"G1"}},
        {"SO_17", {"F1", "F2"}},              {"SO_25", {"F2"}},                    {"SO_26", {"F1"}},
        {"SO_H4", {"F1", "F2"}},              {"SO_32", {"P1", "P2"}},              {"SO_H5", {"P1", "P2"}},
    };
    for (const Case& c : cases) {
        // One answer for each end of the walk. The check for an empty queue at the end of the loop
        // proves that each message appeared.
        ui.answerMsgBox("この宅地が最後のデータです", forms::vbOK);
        ui.answerMsgBox("この宅地が最初のデータです", forms::vbOK);
        std::vector<std::string> seen;
        // An empty number starts at the first land, and an empty result ends the walk. The limit
        // of 10 exceeds the nine lands and stops the loop if stepping ever went round in circles.
        for (std::string n = NextStandardLand(c.window, ""); !n.empty() && seen.size() < 10;
             n = NextStandardLand(c.window, n))
            seen.push_back(n);
        EXPECT_EQ(seen, c.lands) << c.window;
        EXPECT_EQ(ui.lastMessage(), "この宅地が最後のデータです") << c.window;
        std::vector<std::string> back;
        // Walks back from the last land and inserts at the front, so the result reads forwards
        // again. The starting land is never returned by the step and is added afterwards; for
        // SO_H2 the loop body does not run and back is just G1.
        for (std::string n = PreviousStandardLand(c.window, c.lands.back()); !n.empty() && back.size() < 10;
             n = PreviousStandardLand(c.window, n))
            back.insert(back.begin(), n);
        back.push_back(c.lands.back());
        EXPECT_EQ(back, c.lands) << c.window;
        EXPECT_EQ(ui.lastMessage(), "この宅地が最初のデータです") << c.window;
        EXPECT_TRUE(ui.pending().empty()) << c.window;
    }
}

TEST_F(NavigationTest, StepsStartAtTheFirstLandAndSayWhenThereIsNone) {
    addLand("it's", 1, 1, 1);
    addLand("B", 2, 1, 1);
    // A land of another kind, an unknown number or none: the first land in both directions.
    EXPECT_EQ(PreviousStandardLand("SO_03", ""), "it's");
    EXPECT_EQ(NextStandardLand("SO_03", "unknown"), "it's");
    EXPECT_EQ(NextStandardLand("SO_03", "it's"), "B");  // an apostrophe is an ordinary character
    EXPECT_EQ(NextStandardLand("SO_MENU1", "B"), "");   // not a page: no message, no file touched
    EXPECT_TRUE(ui.messages().empty());
    // Both lands are of kind 1 and SO_17 wants kind 4, so no land qualifies. The message box needs
    // its answer queued before the step.
    ui.answerMsgBox("対象になる宅地は存在しません！", forms::vbOK);
    EXPECT_EQ(NextStandardLand("SO_17", ""), "");
    EXPECT_EQ(ui.lastMessage(), "対象になる宅地は存在しません！");
}

// --- page menus ---

namespace {

// Collects the ids of the disabled tools as a set, so comparisons ignore the order on the bar.
std::set<std::string> offTools(const forms::Toolbar& bar) {
    std::set<std::string> off;
    for (const std::string& id : bar.toolIds())
        if (!bar.toolEnabled(id)) off.insert(id);
    return off;
}

// Turns page numbers into tool ids. Each number must exist in the series, because the page is
// dereferenced unchecked.
std::set<std::string> toolsOf(const SheetSeries& s, std::initializer_list<int> numbers) {
    std::set<std::string> ids;
    for (int n : numbers) ids.insert(std::string(s.page(n)->toolId));
    return ids;
}

}  // namespace

TEST_F(NavigationTest, PageMenusOfferThePagesThatFitTheLand) {
    // Every window of the three series is built here, the print windows too.
    for (const SheetSeries* s : {&GeneralSheetSeries(), &LargeFactorySheetSeries(), &GolfSheetSeries()}) {
        // With each window registered, a tool can be off only because of the land, the settings or
        // the page itself, not for want of a window.
        for (const SheetPage& p : s->pages) build({p.window});
        build({s->printWindow});
    }
    addLand("A2", 1, 2, 1);
    addLand("I1", 2, 1, 2);
    addLand("F", 3, 4, 2);
    addLand("P", 4, 6, 2);
    struct Case {
        const char* window;
        const char* land;
        bool annexAlways;
        std::set<std::string> off;
    };
    const auto& g = GeneralSheetSeries();
    const auto& f = LargeFactorySheetSeries();
    auto both = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // The page already open is off in each row: tool 1 on SO_03. Page 14 is SO_10, which needs
    // leasehold 2, so it is off for A2 with leasehold 1 and on for I1. Setting annexAlways turns
    // on tool 7 for I1. A land that is not in the registry switches off just the current page.
    const Case cases[] = {
        {"SO_03", "A2", false, toolsOf(g, {1, 14, 15, 17})},
        {"SO_03", "I1", false, toolsOf(g, {1, 7, 8, 9, 10, 11, 12, 13, 16, 17})},
        {"SO_03", "I1", true, toolsOf(g, {1, 8, 9, 10, 11, 12, 13, 16, 17})},
        {"SO_09", "I1", true, toolsOf(g, {7, 8, 9, 10, 11, 12, 13, 16, 17})},
        {"SO_H2", "A2", false, toolsOf(g, {14, 15, 16, 17})},
        {"SO_03", "missing", false, toolsOf(g, {1})},
        {"SO_20", "F", true, both(toolsOf(f, {4}), toolsOf(f, {9, 10, 11, 12, 13, 14}))},
        {"SO_32", "P", false, toolsOf(GolfSheetSeries(), {1})},
    };
    for (const Case& c : cases) {
        // Option 79 is the setting behind annexAlways. It is written for each row, so no row
        // inherits the value of the one before.
        core::fileSettings().Set01Options[79] = c.annexAlways ? 1 : 0;
        StandInPage page(c.window);
        page.ImText1[0].setText(c.land);
        // Tools start enabled, so they are switched off first. A tool that is on at the end was
        // then turned on by the menu function, and one it failed to touch shows up in the
        // comparison.
        for (const std::string& id : page.SSActiveToolBars1.toolIds()) page.SSActiveToolBars1.setToolEnabled(id, false);
        const SheetSeries* s = SheetSeriesOfWindow(c.window);
        if (s == &GeneralSheetSeries()) EnablePageMenuGeneral(page);
        if (s == &LargeFactorySheetSeries()) EnablePageMenuLargeFactory(page);
        if (s == &GolfSheetSeries()) EnablePageMenuGolf(page);
        EXPECT_EQ(offTools(page.SSActiveToolBars1), c.off) << c.window << " " << c.land;
    }
}

TEST_F(NavigationTest, PageMenusKeepToolsOfWindowsNotBuiltOff) {
    build({"SO_03", "SO_05"});
    addLand("A", 1, 1, 0);
    StandInPage page("SO_03");
    EnablePageMenuGeneral(page);  // an empty land number changes nothing
    EXPECT_TRUE(offTools(page.SSActiveToolBars1).empty());
    page.ImText1[0].setText("A");
    EnablePageMenuGeneral(page);
    std::set<std::string> on;
    for (const std::string& id : page.SSActiveToolBars1.toolIds())
        if (page.SSActiveToolBars1.toolEnabled(id)) on.insert(id);
    // SO_05 brings ID_3.原価法. SO_03 is the open page and stays off, and ID_印刷 is off because no
    // print window is registered; going back, stepping and the list need no other window of the
    // series.
    EXPECT_EQ(on, (std::set<std::string>{"ID_3.原価法", "ID_戻る", "ID_次の宅地", "ID_前の宅地", "ID_リスト表示"}));
}
