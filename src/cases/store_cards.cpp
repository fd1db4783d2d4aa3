#include "cases/store_cards.h"

#include <map>
#include <memory>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"

namespace cases {

namespace {

std::map<std::string, std::unique_ptr<forms::Form>>& ownedCards() {
    static auto* cards = new std::map<std::string, std::unique_ptr<forms::Form>>();  // outlives static destruction
    return *cards;
}

}  // namespace

forms::Form* loadedStoreCard(const std::string& formName, const std::function<bool(forms::Form&)>& fits) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == formName && fits(*f)) return f;
    return nullptr;
}

forms::Form& storeCardForm(const std::string& formName, const std::function<bool(forms::Form&)>& fits,
                           const std::string& caption) {
    if (forms::Form* f = loadedStoreCard(formName, fits)) return *f;
    std::unique_ptr<forms::Form> form = forms::createForm(formName);
    if (!form || !fits(*form)) throw forms::NumberedError(5, caption + "「" + formName + "」がありません。");
    form->Load();
    forms::Form& ref = *form;
    ownedCards()[formName] = std::move(form);
    return ref;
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
