#include "cases/store_cards.h"

#include "cases/case_state.h"

#include <map>
#include <memory>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"

namespace cases {

namespace {

using CardMap = std::map<std::string, std::unique_ptr<forms::Form>>;

CardMap& ownedCards() {
    static auto* cards = new CardMap();  // outlives static destruction
    return *cards;
}

// The cards of the run under way (CardRun), and how deep runs are nested.
CardMap& runCards() {
    static auto* cards = new CardMap();
    return *cards;
}
int g_cardRunDepth = 0;

forms::Form& newHiddenCard(CardMap& into, const std::string& formName, const std::function<bool(forms::Form&)>& fits,
                           const std::string& caption) {
    std::unique_ptr<forms::Form> form = forms::createForm(formName);
    if (!form || !fits(*form)) throw forms::NumberedError(5, caption + "「" + formName + "」がありません。");
    form->Load();
    forms::Form& ref = *form;
    into[formName] = std::move(form);
    return ref;
}

}  // namespace

CardRun::CardRun() : saved_(std::make_unique<CaseState>(caseState())) { ++g_cardRunDepth; }

CardRun::~CardRun() {
    if (--g_cardRunDepth == 0) {
        // Dropped, not unloaded: a record buffer has nothing to save and no window to remember.
        CardMap cards = std::move(runCards());
        runCards().clear();
        cards.clear();
    }
    caseState() = *saved_;
}

bool inCardRun() { return g_cardRunDepth > 0; }

bool isStoreCard(const forms::Form& card) {
    for (const CardMap* cards : {&ownedCards(), &runCards()})
        for (const auto& [name, form] : *cards)
            if (form.get() == &card) return true;
    return false;
}

forms::Form* loadedStoreCard(const std::string& formName, const std::function<bool(forms::Form&)>& fits) {
    if (inCardRun()) {
        auto it = runCards().find(formName);
        return it != runCards().end() && fits(*it->second) ? it->second.get() : nullptr;
    }
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == formName && fits(*f)) return f;
    return nullptr;
}

forms::Form& storeCardForm(const std::string& formName, const std::function<bool(forms::Form&)>& fits,
                           const std::string& caption) {
    if (forms::Form* f = loadedStoreCard(formName, fits)) return *f;
    return newHiddenCard(inCardRun() ? runCards() : ownedCards(), formName, fits, caption);
}

void releaseStoreCards() {
    auto& cards = ownedCards();
    for (auto& [name, form] : cards) {
        try {
            if (form->isLoaded()) form->Unload();
        } catch (...) {
        }
    }
    cards.clear();
}

}  // namespace cases
