// What a report page stores of a figure typed into it is what it shows when the land is opened
// again, and the page opened again and left changes no stored field: on every page of the three
// series, survey sheets among them, every number box that takes typing is typed a figure and the
// figure taken, with the keys still in the box, by one command after another (次の宅地, 前の宅地,
// 戻る, the close box, a page tool of the series, the button to the survey sheet). The land is
// then shown again, its box worked out again as Enter works it out, and the land left: every stored
// field of the valuation file stays as the command stored it. The same after the file's rounding
// of prices is changed: the page shown again stores what it then shows, once.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "page_fixture.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "sheets/general_sheets.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "store/navigation.h"
#include "store/sheet_series.h"
#include "store/title_page.h"
#include "core/common/file_settings.h"
#include "support/store_dump.h"
#include "support/careful_answers.h"

namespace {

using testing_support::CarefulAnswers;

forms::Toolbar& toolbarOf(forms::Form& form) {
    for (forms::Control* c : form.controls())
        if (auto* t = dynamic_cast<forms::Toolbar*>(c)) return *t;
    throw std::runtime_error(form.name() + " has no tool bar");
}

forms::TextBox& headerOf(forms::Form& form) { return dynamic_cast<forms::TextBox&>(*form.find("ImText1", 0)); }

enum class Way { Next, Previous, Back, CloseBox, PageTool, SurveyButton };
constexpr Way kWays[] = {Way::Next, Way::Previous, Way::Back, Way::CloseBox, Way::PageTool, Way::SurveyButton};

const char* wayName(Way w) {
    switch (w) {
    case Way::Next: return "次の宅地";
    case Way::Previous: return "前の宅地";
    case Way::Back: return "戻る";
    case Way::CloseBox: return "the close box";
    case Way::PageTool: return "a page tool";
    case Way::SurveyButton: return "標準宅地調書へ";
    }
    return "";
}

class PagesShownIsStored : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        survey::RegisterSurveySheets();
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 8)");
        // Three lands of each class and leasehold mode, so that every page lists lands on both
        // sides of the one typed on.
        int seq = 0;
        for (int kind = 1; kind <= 6; ++kind)
            for (int leasehold = 1; leasehold <= 2; ++leasehold)
                for (int i = 1; i <= 3; ++i)
                    addLand(++seq, "地-" + std::to_string(kind) + std::to_string(leasehold) + "-" + std::to_string(i), kind, leasehold);
        previous_ = forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
    }
    void TearDown() override {
        forms::setMessageBoxBackend(previous_);
        SheetFixture::TearDown();
    }

    static void leaveAll() {
        for (int k = 0; k < 8 && !forms::loadedForms().empty(); ++k) forms::loadedForms().back()->Unload();
    }
    // The page opened from the menu and stepped to the land; nullptr when it cannot be.
    forms::Form* openOn(const std::string& window, const std::string& land) {
        leaveAll();
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu_);
        if (!page || !page->isLoaded()) return nullptr;
        for (int step = 0; step < 40 && headerOf(*page).text() != land && page->isLoaded(); ++step)
            toolbarOf(*page).run("ID_次の宅地");
        return page->isLoaded() && headerOf(*page).text() == land ? page : nullptr;
    }
    std::vector<std::string> stored() {
        dao::releaseIdleConnections();
        return testing_support::dumpStore(folder());
    }
    // The land stored by a step away and back (a page that stands on its list's first or last land
    // says so and stays: it has stored the land all the same).
    static void stepAwayAndBack(forms::Form& page) {
        forms::Toolbar& tools = toolbarOf(page);
        tools.run("ID_次の宅地");
        if (page.isLoaded()) tools.run("ID_前の宅地");
    }

    // Takes the typed figure by `way`; false when the page has no such way.
    bool take(forms::Form& page, const SOU_SOUZO::SheetSeries& series, Way way) {
        forms::Toolbar& tools = toolbarOf(page);
        switch (way) {
        case Way::Next: stepAwayAndBack(page); return true;
        case Way::Previous:
            tools.run("ID_前の宅地");
            if (page.isLoaded()) tools.run("ID_次の宅地");
            return true;
        case Way::Back: tools.run("ID_戻る"); return true;
        case Way::CloseBox: page.close(); return true;
        case Way::PageTool:
            for (const SOU_SOUZO::SheetPage& other : series.pages) {
                const std::string id(other.toolId);
                if (other.window == page.name() || !tools.hasTool(id) || !tools.toolEnabled(id) || !tools.toolVisible(id)) continue;
                tools.run(id);
                return true;
            }
            return false;
        case Way::SurveyButton: {
            auto* button = dynamic_cast<forms::Button*>(page.find("cmdHyotaku"));
            if (!button || !button->visibleOnForm() || !button->enabled()) return false;
            button->click();
            return true;
        }
        }
        return false;
    }

    // Every figure box of every page of the series, typed and taken by the ways in turn; what does
    // not stay stored as the command left it: "<page> <box> by <way>: <changes>".
    std::vector<std::string> typedAndTaken(const SOU_SOUZO::SheetSeries& series) {
        std::vector<std::string> found;
        int typed = 0;
        for (const SOU_SOUZO::SheetPage& p : series.pages) {
            const std::string window(p.window);
            forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu_);
            if (!page || !page->isLoaded()) {
                found.push_back(window + ": not opened");
                continue;
            }
            const std::string land = headerOf(*page).text();
            std::vector<std::pair<std::string, int>> boxes;
            for (forms::Control* c : page->controls())
                if (auto* n = dynamic_cast<forms::NumberBox*>(c); n && !(n->name() == "ImNumber1" && n->index() == 0))
                    boxes.emplace_back(n->name(), n->index());
            std::size_t w = 0;
            for (const auto& [name, index] : boxes) {
                if (!page || !page->isLoaded() || headerOf(*page).text() != land) page = openOn(window, land);
                if (!page) {
                    found.push_back(window + " " + land + ": not shown again");
                    break;
                }
                auto* box = dynamic_cast<forms::NumberBox*>(page->find(name, index));
                // A part of a date (a half-year's period, taken from the title page at every load)
                // is no figure of its own; the land-residual pages take the master key of the income
                // page afresh at every load.
                static const std::set<std::pair<std::string, int>> takenAtLoad{{"SO_12", 1}, {"SO_27", 1}};
                if (!box || !box->enabled() || box->locked() || !box->visibleOnForm() || box->refusesTyping() || box->whole() ||
                    (name == "ImNumber1" && takenAtLoad.count({window, index})))
                    continue;
                const double was = box->value();
                const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
                if (!box->type(figure) || box->heldText()) {
                    box->giveUpHeldTyping();
                    continue;
                }
                Way way = kWays[w++ % std::size(kWays)];
                while (!take(*page, series, way)) way = kWays[w++ % std::size(kWays)];
                ++typed;
                const std::string where = window + " " + box->displayName() + " typed " + figure + ", taken by " + wayName(way);
                if (!page->isLoaded() || headerOf(*page).text() != land) page = openOn(window, land);
                if (!page) {
                    found.push_back(where + ": not shown again");
                    break;
                }
                const auto before = stored();
                // Worked out again as Enter works it out, and the land left.
                box = dynamic_cast<forms::NumberBox*>(page->find(name, index));
                if (box->enabled() && box->visibleOnForm()) {
                    box->setFocus();
                    box->pressEnter();
                }
                stepAwayAndBack(*page);
                const auto changes = testing_support::storeChanges(before, stored());
                if (!changes.empty()) found.push_back(where + ":\n" + testing_support::describe(changes, 6));
            }
            leaveAll();
        }
        EXPECT_GT(typed, 60) << series.name;
        return found;
    }

    // Every figure box of every page of the series on the first land of its list typed a figure of
    // its own and left by Tab, the land stored by 戻る.
    void typeEveryPage(const SOU_SOUZO::SheetSeries& series) {
        int seed = 0;
        for (const SOU_SOUZO::SheetPage& p : series.pages) {
            forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu_);
            if (!page || !page->isLoaded()) continue;
            for (forms::Control* c : page->controls()) {
                auto* box = dynamic_cast<forms::NumberBox*>(c);
                if (!page->isLoaded() || !box || (box->name() == "ImNumber1" && box->index() == 0) || !box->enabled() ||
                    box->locked() || !box->visibleOnForm() || box->refusesTyping() || box->whole())
                    continue;
                // Figures whose products and quotients the roundings cut differently.
                const std::string figure = std::to_string(12345 + 6789 * (++seed % 7));
                if (!box->type(figure) || box->heldText()) {
                    box->giveUpHeldTyping();
                    if (!box->type(std::to_string(seed % 9 + 1)) || box->heldText()) box->giveUpHeldTyping();
                }
                if (box->hasFocus()) box->pressKey(forms::vbKeyTab);
            }
            if (page->isLoaded()) toolbarOf(*page).run("ID_戻る");
            leaveAll();
        }
    }
    // Each page of the series opened from the menu on its first land and left by 戻る.
    void visitEveryPage(const SOU_SOUZO::SheetSeries& series) {
        for (const SOU_SOUZO::SheetPage& p : series.pages) {
            forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu_);
            if (page && page->isLoaded()) toolbarOf(*page).run("ID_戻る");
            leaveAll();
        }
    }

    forms::Form menu_{"SO_MENU1"};
    std::shared_ptr<forms::MessageBoxBackend> previous_;
};

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += s + "\n";
    return out;
}

}  // namespace

TEST_F(PagesShownIsStored, GeneralSeriesAFigureTakenByAnyCommandIsStoredWithWhatFollows) {
    EXPECT_EQ(lines(typedAndTaken(SOU_SOUZO::GeneralSheetSeries())), "");
}

TEST_F(PagesShownIsStored, LargeFactorySeriesAFigureTakenByAnyCommandIsStoredWithWhatFollows) {
    EXPECT_EQ(lines(typedAndTaken(SOU_SOUZO::LargeFactorySheetSeries())), "");
}

TEST_F(PagesShownIsStored, GolfSeriesAFigureTakenByAnyCommandIsStoredWithWhatFollows) {
    EXPECT_EQ(lines(typedAndTaken(SOU_SOUZO::GolfSheetSeries())), "");
}

// The file's rounding of prices changed after the pages were stored: each page shown again works its
// figures out by the new rounding and stores them as it is left, so what it shows is what is stored;
// shown and left once more, it changes no stored field.
TEST_F(PagesShownIsStored, EveryPageStoresWhatItShowsOnceTheFilesRoundingChanged) {
    for (const SOU_SOUZO::SheetSeries* series :
         {&SOU_SOUZO::GeneralSheetSeries(), &SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()}) {
        SCOPED_TRACE(std::string(series->name));
        typeEveryPage(*series);
        visitEveryPage(*series);
        const auto typed = stored();
        // Every kind of price cut down to the digit position of its size class instead of three
        // figures (as the settings window's 切り捨て without the fixed rule stores it).
        auto& rules = core::fileSettings().RoundingRules;
        const auto was = rules;
        for (auto& flag : rules.Flags) flag = 0;
        for (auto& column : rules.Method)
            for (auto& method : column) method = "切り捨て";
        visitEveryPage(*series);
        const auto rounded = stored();
        EXPECT_FALSE(testing_support::storeChanges(typed, rounded).empty()) << "the new rounding changed no figure";
        visitEveryPage(*series);
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(rounded, stored())), "");
        rules = was;
    }
}
