// What a tax-office document stores of a figure typed into it is what it shows when it is opened
// again, with what follows from the figure: on every document, every number box that takes typing
// is typed a figure and the figure taken, with the keys still in the box, by one way out after
// another (戻る, the close box, the document menu's switch to another document, a page step of a
// document of pages). The document is then opened again, its box worked out again as Enter works
// it out and the document left: every stored field of the valuation file stays as it was stored.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "store/sheet_series.h"
#include "support/store_dump.h"
#include "tax_documents_fixture.h"
#include "support/careful_answers.h"

namespace {

using testing_support::CarefulAnswers;

enum class Way { Back, CloseBox, OtherDocument, NextPage };
constexpr Way kWays[] = {Way::Back, Way::CloseBox, Way::OtherDocument, Way::NextPage};

const char* wayName(Way w) {
    switch (w) {
    case Way::Back: return "戻る";
    case Way::CloseBox: return "the close box";
    case Way::OtherDocument: return "another document from the menu";
    case Way::NextPage: return "次ページへ";
    }
    return "";
}

forms::Toolbar& toolbarOf(forms::Form& form) {
    for (forms::Control* c : form.controls())
        if (auto* t = dynamic_cast<forms::Toolbar*>(c)) return *t;
    throw std::runtime_error(form.name() + " has no tool bar");
}

bool usable(forms::Toolbar& t, const std::string& id) { return t.hasTool(id) && t.toolEnabled(id) && t.toolVisible(id); }

class DocumentsShownIsStored : public opinion_testing::TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        thirtyLands();
        previous_ = forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
    }
    void TearDown() override {
        leaveAll();
        forms::setMessageBoxBackend(previous_);
        TaxDocumentFixture::TearDown();
    }
    static void leaveAll() {
        for (int k = 0; k < 8 && !forms::loadedForms().empty(); ++k) forms::loadedForms().back()->Unload();
    }
    forms::Form* show(const std::string& window) {
        leaveAll();
        forms::Form* f = SOU_SOUZO::OpenWindow(window);
        if (f) f->Show();
        return f && f->isLoaded() && f->isVisible() ? f : nullptr;
    }
    std::vector<std::string> stored() {
        dao::releaseIdleConnections();
        return testing_support::dumpStore(folder());
    }
    // Takes the typed figure by `way` and leaves the document closed; false when it has no such way.
    static bool take(forms::Form& doc, Way way) {
        forms::Toolbar& tools = toolbarOf(doc);
        switch (way) {
        case Way::Back: tools.run("ID_戻る"); break;
        case Way::CloseBox: doc.close(); break;
        case Way::OtherDocument: {
            bool left = false;
            for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages())
                if (d.window != doc.name() && usable(tools, std::string(d.toolId))) {
                    tools.run(std::string(d.toolId));
                    left = true;
                    break;
                }
            if (!left) return false;
            break;
        }
        case Way::NextPage:
            if (!usable(tools, "ID_次へ")) return false;
            tools.run("ID_次へ");
            if (doc.isLoaded() && usable(tools, "ID_前へ")) tools.run("ID_前へ");
            break;
        }
        leaveAll();
        return true;
    }

    std::shared_ptr<forms::MessageBoxBackend> previous_;
};

}  // namespace

TEST_F(DocumentsShownIsStored, AFigureTakenByAnyWayOutIsStoredWithWhatFollows) {
    std::string found;
    int typed = 0;
    for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages()) {
        const std::string window(d.window);
        if (!forms::isFormRegistered(window)) continue;
        forms::Form* doc = show(window);
        if (!doc) {
            found += window + ": not opened\n";
            continue;
        }
        std::vector<std::pair<std::string, int>> boxes;
        for (forms::Control* c : doc->controls())
            if (auto* n = dynamic_cast<forms::NumberBox*>(c)) boxes.emplace_back(n->name(), n->index());
        std::size_t w = 0;
        for (const auto& [name, index] : boxes) {
            if (!doc || !doc->isLoaded()) doc = show(window);
            if (!doc) break;
            auto* box = dynamic_cast<forms::NumberBox*>(doc->find(name, index));
            if (!box || !box->enabled() || box->locked() || !box->visibleOnForm() || box->refusesTyping() || box->whole()) continue;
            const double was = box->value();
            const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
            if (!box->type(figure) || box->heldText()) {
                box->giveUpHeldTyping();
                continue;
            }
            Way way = kWays[w++ % std::size(kWays)];
            while (!take(*doc, way)) way = kWays[w++ % std::size(kWays)];
            ++typed;
            const std::string where = window + " " + name + "(" + std::to_string(index) + ") typed " + figure + ", taken by " + wayName(way);
            doc = show(window);
            if (!doc) {
                found += where + ": not opened again\n";
                break;
            }
            const auto before = stored();
            box = dynamic_cast<forms::NumberBox*>(doc->find(name, index));
            if (box && box->enabled() && box->visibleOnForm()) {
                box->setFocus();
                box->pressEnter();
            }
            toolbarOf(*doc).run("ID_戻る");
            const auto changes = testing_support::storeChanges(before, stored());
            if (!changes.empty()) found += where + ":\n" + testing_support::describe(changes, 6) + "\n";
            doc = nullptr;
        }
        leaveAll();
    }
    EXPECT_EQ(found, "");
    EXPECT_GT(typed, 30);
}
