// What the case store needs of the flat-kind cards and the published-price cards beyond their controls.
// A card screen derives from forms::Form and from its interface here; the store works on the loaded
// card of that name, or on one it creates hidden (store_cards.h). The controls the store reads and
// writes are the card's control arrays, found by name and index.
#pragma once

#include <string>

namespace forms { class Form; }

namespace cases {

// Qv_SO_S01, the direct-method income card (収益還元マスタ（直接法）).
class DirectMethodCard {
public:
    virtual ~DirectMethodCard() = default;
    virtual forms::Form& cardForm() = 0;
    // Sou_jirei.SetChokusetsuhouLayout: lays the card out for the district class of ImT_S01_1(2).
    virtual void SetChokusetsuhouLayout() = 0;
    // Sou_jirei.CalcChokusetsuhou: recomputes all arithmetic of the card.
    virtual void CalcChokusetsuhou() = 0;
};

// Qv_SO_S05, the rental case card (収益事例マスタ（賃貸事例カード）), with its regional extra items SO_SFKK.
class RentalCard {
public:
    virtual ~RentalCard() = default;
    virtual forms::Form& cardForm() = 0;
    // SO_SFKK, loaded with the card.
    virtual forms::Form& extraItemsForm() = 0;
    // SO_KEISAN.CalcS05Card: recomputes the derived values of the card.
    virtual void CalcS05Card() = 0;
    // Qv_SO_S05.CheckTotiShubetu: marks a land kind the case cannot use (nothing while loading).
    virtual void CheckTotiShubetu() = 0;
    // Qv_SO_S05.SetChinKoho: fills the rent candidate of the kind ("支払実質候補値代入") into the card
    // and recomputes it; a card without it changes nothing.
    virtual void SetChinKoho(const std::string& kind) { (void)kind; }
};

// Qv_SO_Z01, the development case card (造成事例マスタ).
class DevelopmentCard {
public:
    virtual ~DevelopmentCard() = default;
    virtual forms::Form& cardForm() = 0;
    // Sou_jirei.CalcZouseiCost: recomputes the derived values of the card.
    virtual void CalcZouseiCost() = 0;
    // Qv_SO_Z01.CheckTotiShubetu.
    virtual void CheckTotiShubetu() = 0;
    // After the store fills or clears the card: a cost cell that its row's amount works out takes
    // no typing, one without an amount is the user's.
    virtual void lockWorkedCells() {}
};

// SO_K01_1 .. SO_K04_1, the published land-price cards.
class PublishedPriceCard {
public:
    virtual ~PublishedPriceCard() = default;
    virtual forms::Form& cardForm() = 0;
    // SO_KEISAN.CalcK01Card .. CalcK04Card: the time-adjustment and individual-factor totals and the price.
    virtual void recalculate() = 0;
};

// The cards (store_cards.h): the loaded one, else one created hidden; forms::NumberedError without one.
DirectMethodCard& directMethodCard();
RentalCard& rentalCard();
DevelopmentCard& developmentCard();
// kind 1-4: SO_K01_1 .. SO_K04_1.
PublishedPriceCard& publishedPriceCard(int kind);

}  // namespace cases

// The card routines by their names, run on the store's card.
namespace Sou_jirei {
void SetChokusetsuhouLayout();
void CalcChokusetsuhou(const std::string& tag = {});
void CalcZouseiCost(const std::string& screenName = "Qv_SO_Z01");
}  // namespace Sou_jirei

namespace SO_KEISAN {
void CalcS05Card(const std::string& screenName = "Qv_SO_S05");
void CalcK01Card();
void CalcK02Card();
void CalcK03Card();
void CalcK04Card();
}  // namespace SO_KEISAN

namespace Qv_SO_S05 {
void CheckTotiShubetu();
}
// Qv_SO_Z01.CheckTotiShubetu is the card class's own member (cases::developmentCard().CheckTotiShubetu()).
