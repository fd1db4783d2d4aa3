// How the correction windows turn a card's or a survey sheet's stored values into grid text: the item
// tables of each series list, per item name, where the value lies and how it is shown.
#pragma once

#include <cstddef>

#include "calc/correction/SO_03_H.h"

namespace calc {

// T text a; N number a; N1/N2 number a with one or two decimals; NU number a in metres by the unit
// text b; J text a, then "," and text b when b is not empty; TD text a, then number b and the unit
// text c when the number is not 0.
enum class Conv { T, N, N1, N2, NU, J, TD };

}  // namespace calc

struct SO_03_H::CardItem {
    const char* name;
    calc::Conv conv;
    int a, b = 0, c = 0;
    int row = 0;  // a grid row the value always goes to, whatever row carries the item (0: its own)
};

// Survey-sheet items: text, number (in metres when the unit position holds 1), one or two decimals,
// a memo, or an item the sheet names but that writes nothing.
enum class SheetConv { Text, Number, OneDecimal, TwoDecimals, Memo, Ignored };

struct SO_03_H::SheetItem {
    const char* name;
    SheetConv conv;
    int position;
    int unit = 0;  // page-2 position of the unit choice (1 = kilometres)
    int row = 0;
};
