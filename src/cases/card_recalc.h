// The card arithmetic on the card screens: reads a transaction card's boxes (and its leasehold
// supplement's) into SO_KEISAN::CardValues, recomputes them (card_arithmetic.h) and writes every
// derived figure back into its box. The box numbers of the three cards are data here, so the
// large-factory and golf-course cards use the same routine.
#pragma once

#include <string>
#include <vector>

#include "cases/card_arithmetic.h"

namespace forms {
class Form;
class Grid;
}  // namespace forms

namespace SO_KEISAN {

// SO_KEISAN.CalcT01Card, CalcT02Card, CalcT03Card: recompute the loaded card of the kind (the store
// creates it hidden when none is loaded). A recomputation never stops half-way and shows nothing
// but the factor grid's row check; it does not start again while it runs (its own writes fire the
// boxes' change handlers).
void CalcT01Card();
void CalcT02Card();
void CalcT03Card();

// The same on a given card form of kind 1-3 and its supplement (nullptr when it has none).
void RecalculateCardForm(int kind, forms::Form& card, forms::Form* supplement);

// SO_KEISAN.SumHoseiGrid: the factor grid of the card "SO_T01_1", "SO_T02_1" or "SO_T03_1" into its
// six group boxes and its standardisation box ImNumber1(33), with the grid's row check shown in
// MsgPanelYoin(4) and the "その他" text cells opened or locked. Any other screen name computes
// nothing. Always answers 0.
double SumHoseiGrid(const std::string& screenName, forms::Grid& grid);

// The correction rows of a card's factor grid (rows 1-12): condition, code, item, other text and
// the number at the start of column 5.
std::vector<HoseiRow> ReadHoseiGrid(forms::Grid& grid);

// The first box of the six group boxes of a card (55 general, 58 large factory, 47 golf course).
int GroupBoxFirst(int kind);

}  // namespace SO_KEISAN
