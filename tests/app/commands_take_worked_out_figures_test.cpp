// A command sees a typed figure worked out: on every form the program registers (the report pages
// and survey sheets on a land of their list, the tax-office documents, the cards, the worksheets
// and dialogs), every number box that takes typing is typed a figure and, with the keys still in
// it, taken as every command, button click, close and unload takes it first (Form::commitEdits);
// every figure, text and caption of every window then stands as leaving the box by Tab leaves it.
// What a screen works out of a figure as its box is left is there before a command stores,
// prints or hands it on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "store/file_settings_store.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "store/title_page.h"
#include "support/temp_dir.h"
#include "support/careful_answers.h"

namespace fs = std::filesystem;

namespace {

using testing_support::CarefulAnswers;

// What every window but the pick lists shows: figures, texts, captions and cells.
std::map<std::string, std::string> shown() {
    std::map<std::string, std::string> out;
    for (forms::Form* f : forms::loadedForms()) {
        if (f->isToolWindow()) continue;
        for (forms::Control* c : f->controls()) {
            const std::string k = f->name() + "." + c->displayName();
            if (auto* n = dynamic_cast<forms::NumberBox*>(c)) out[k] = n->text();
            else if (auto* t = dynamic_cast<forms::TextBox*>(c)) out[k] = t->text();
            else if (auto* l = dynamic_cast<forms::Label*>(c)) out[k] = l->caption();
            else if (auto* g = dynamic_cast<forms::Grid*>(c))
                for (int r = 1; r <= g->MaxRows() && r <= 40; ++r)
                    for (int col = 1; col <= g->MaxCols(); ++col) out[k + "[" + std::to_string(col) + "," + std::to_string(r) + "]"] = g->GetText(col, r);
        }
    }
    return out;
}

class CommandsTakeWorkedOutFigures : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.SentenceMasterFolder = dir.file("BUN");
        f.UnifiedCodeFolder = dir.file("CODE");
        for (const char* d : {"SOUZO/0001", "MST", "MST_KAN", "BUN", "CODE"}) fs::create_directories(dir.path() / d);
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = dir.file("SOUZO/0001");
        {
            dao::Database title = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
            title.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
            title.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 8)");
        }
        SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
        dao::Database registry = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        int seq = 0;
        for (int kind = 1; kind <= 6; ++kind)
            for (int leasehold = 1; leasehold <= 2; ++leasehold) {
                auto head = registry.openTable("主テーブル");
                head.AddNew();
                head["整理番号"] = double(++seq);
                head["標準地番号"] = "地-" + std::to_string(kind) + std::to_string(leasehold);
                head["宅地区分"] = kind;
                head["借地権"] = leasehold;
                head.Update();
            }
        previous_ = forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
    }
    void TearDown() override {
        leaveAll();
        SOU_SOUZO::CloseAllWindows();
        forms::setMessageBoxBackend(previous_);
        core::resetContext();
        core::resetFileSettings();
    }
    static void leaveAll() {
        for (int k = 0; k < 20 && !forms::loadedForms().empty(); ++k) {
            try {
                forms::loadedForms().back()->Abandon();
            } catch (const std::exception&) {
            }
        }
    }
    // The form shown as a user reaches it: a page of a series from the menu on its list's first
    // land, a tax-office document through the navigation, any other form by its name.
    forms::Form* open(const std::string& name, std::unique_ptr<forms::Form>& own) {
        if (SOU_SOUZO::SheetSeriesOfWindow(name)) return SOU_SOUZO::OpenPageFromMenu(name, menu_);
        for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages())
            if (d.window == name) {
                forms::Form* f = SOU_SOUZO::OpenWindow(name);
                if (f) f->Show();
                return f;
            }
        own = forms::createForm(name);
        if (!own) return nullptr;
        own->Load();
        if (own->isLoaded()) own->Show();
        return own.get();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    forms::Form menu_{"SO_MENU1"};
    std::shared_ptr<forms::MessageBoxBackend> previous_;
};

}  // namespace

TEST_F(CommandsTakeWorkedOutFigures, OnEveryFormEveryFigureBoxLeftByACommandAsByTab) {
    std::string found;
    int forms = 0, boxes = 0;
    for (const std::string& name : forms::registeredFormNames()) {
        if (const char* only = std::getenv("MEROVIN_COMMAND_ONLY"); only && std::string(only).find(name) == std::string::npos) continue;
        std::unique_ptr<forms::Form> own;
        forms::Form* form = nullptr;
        try {
            form = open(name, own);
        } catch (const std::exception&) {
            form = nullptr;  // a form that asks for what only its caller gives (a modal answer)
        }
        if (form && form->isLoaded() && form->isVisible()) {
            ++forms;
            try {
                for (forms::Control* c : form->controls()) {
                    if (!form->isLoaded() || !form->isVisible()) break;
                    auto* box = dynamic_cast<forms::NumberBox*>(c);
                    if (!box || !box->enabled() || box->locked() || !box->visibleOnForm() || box->refusesTyping()) continue;
                    const double was = box->value();
                    const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
                    if (!box->type(figure) || box->heldText()) {
                        box->giveUpHeldTyping();
                        continue;
                    }
                    ++boxes;
                    form->commitEdits();
                    const auto byCommand = shown();
                    if (box->hasFocus() && form->isLoaded()) box->pressKey(forms::vbKeyTab);
                    const auto byTab = shown();
                    std::string differ;
                    for (const auto& [key, text] : byTab) {
                        const auto it = byCommand.find(key);
                        if (it == byCommand.end() || it->second == text) continue;
                        differ += "  " + key + ": '" + it->second + "' (Tab: '" + text + "')\n";
                    }
                    if (!differ.empty()) found += name + " " + box->displayName() + " typed " + figure + "\n" + differ;
                }
            } catch (const std::exception& e) {
                found += name + ": " + e.what() + "\n";
            }
        }
        leaveAll();
    }
    EXPECT_EQ(found, "");
    // The forms a user reaches without a caller: the report pages, the documents, the cards, the
    // masters' windows and the dialogs of the menu.
    EXPECT_GT(forms, 130);
    EXPECT_GT(boxes, 1200);
}
