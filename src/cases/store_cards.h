// The card forms the case store works on. A card is found among the loaded forms by its name; when
// none is loaded, the store creates it hidden through the form registry and keeps it, so tools load
// and save cases on a card nobody sees.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace forms { class Form; }

namespace cases {

struct CaseState;

// Every print or batch run that loads cases into cards holds a CardRun. While one is alive, the
// cards the store hands out (storeCardForm, transactionCard, the flat and published-price cards) are
// hidden instances of the run's own, never the card the user has open nor the one the store keeps
// for the user: a run neither shows its cases on the user's screen nor overwrites what is typed
// there. The run's cards are record buffers: when the outermost run ends they are dropped unsaved,
// without their unload handlers (which would save and write window settings), and the store's shared
// state (the keys of the cases on the cards, loading flags, picked codes) is put back as it was.
class CardRun {
public:
    CardRun();
    ~CardRun();
    CardRun(const CardRun&) = delete;
    CardRun& operator=(const CardRun&) = delete;

private:
    std::unique_ptr<CaseState> saved_;
};
// True while a CardRun is alive.
bool inCardRun();
// True for a card the store made itself (kept hidden, or a run's): nobody types on it.
bool isStoreCard(const forms::Form& card);

// The loaded form of that name that `fits` accepts; else a new one from the registry, loaded hidden
// and kept until releaseStoreCards. Throws forms::NumberedError (the message names the card) when the
// program has no such card.
forms::Form& storeCardForm(const std::string& formName, const std::function<bool(forms::Form&)>& fits,
                           const std::string& caption);
// The loaded form of that name that `fits` accepts, or nullptr. In a run: the run's own card, or nullptr.
forms::Form* loadedStoreCard(const std::string& formName, const std::function<bool(forms::Form&)>& fits);
// Unloads and drops the cards the store created itself (end of the program, tests).
void releaseStoreCards();

template <class Card>
Card& storeCard(const std::string& formName, const std::string& caption) {
    forms::Form& f = storeCardForm(formName, [](forms::Form& x) { return dynamic_cast<Card*>(&x) != nullptr; }, caption);
    return dynamic_cast<Card&>(f);
}

}  // namespace cases
