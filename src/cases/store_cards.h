// The card forms the case store works on. A card is found among the loaded forms by its name; when
// none is loaded, the store creates it hidden through the form registry and keeps it, so tools load
// and save cases on a card nobody sees.
#pragma once

#include <functional>
#include <string>

namespace forms { class Form; }

namespace cases {

// The loaded form of that name that `fits` accepts; else a new one from the registry, loaded hidden
// and kept until releaseStoreCards. Throws forms::NumberedError (the message names the card) when the
// program has no such card.
forms::Form& storeCardForm(const std::string& formName, const std::function<bool(forms::Form&)>& fits,
                           const std::string& caption);
// The loaded form of that name that `fits` accepts, or nullptr.
forms::Form* loadedStoreCard(const std::string& formName, const std::function<bool(forms::Form&)>& fits);
// Unloads and drops the cards the store created itself (end of the program, tests).
void releaseStoreCards();

template <class Card>
Card& storeCard(const std::string& formName, const std::string& caption) {
    forms::Form& f = storeCardForm(formName, [](forms::Form& x) { return dynamic_cast<Card*>(&x) != nullptr; }, caption);
    return dynamic_cast<Card&>(f);
}

}  // namespace cases
