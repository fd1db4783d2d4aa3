/*
 * Finds the card object behind each flat-kind and published-price screen and lets callers run its
 * calculations through plain functions. Each accessor passes a screen name and a caption to
 * storeCard, and the functions below forward to the card it returns, holding no state of their
 * own.
 */
#include "cases/flat_cards.h"

#include <stdexcept>

#include "cases/store_cards.h"
#include "platform/forms/form.h"

namespace cases {

DirectMethodCard& directMethodCard() { return storeCard<DirectMethodCard>("Qv_SO_S01", "収益還元マスタ（直接法）"); }
RentalCard& rentalCard() { return storeCard<RentalCard>("Qv_SO_S05", "賃貸事例カード"); }
DevelopmentCard& developmentCard() { return storeCard<DevelopmentCard>("Qv_SO_Z01", "造成事例カード"); }

PublishedPriceCard& publishedPriceCard(int kind) {
    // The kind becomes part of the screen name, so 2 gives SO_K02_1; anything outside 1 to 4
    // throws before a card is looked up.
    if (kind < 1 || kind > 4) throw std::out_of_range("published price kind " + std::to_string(kind));
    return storeCard<PublishedPriceCard>("SO_K0" + std::to_string(kind) + "_1", "公示地・基準地カード");
}

}  // namespace cases

namespace Sou_jirei {
void SetChokusetsuhouLayout() { cases::directMethodCard().SetChokusetsuhouLayout(); }
// The string argument is ignored here and in the similar functions below; the card is always the
// one its accessor returns.
void CalcChokusetsuhou(const std::string&) { cases::directMethodCard().CalcChokusetsuhou(); }
void CalcZouseiCost(const std::string&) { cases::developmentCard().CalcZouseiCost(); }
}  // namespace Sou_jirei

namespace SO_KEISAN {
void CalcS05Card(const std::string&) { cases::rentalCard().CalcS05Card(); }
void CalcK01Card() { cases::publishedPriceCard(1).recalculate(); }
void CalcK02Card() { cases::publishedPriceCard(2).recalculate(); }
void CalcK03Card() { cases::publishedPriceCard(3).recalculate(); }
void CalcK04Card() { cases::publishedPriceCard(4).recalculate(); }
}  // namespace SO_KEISAN

namespace Qv_SO_S05 {
void CheckTotiShubetu() { cases::rentalCard().CheckTotiShubetu(); }
}
