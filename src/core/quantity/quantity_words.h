// What the words beside a figure name, as the program's screens caption their figures: an area
// (㎡, 地積, 面積), an amount of money (円, a price, a rent, a tax, a cost, an income), a code, a
// distance (ｍ, ㎞, 距離, 幅員, 間口, 奥行) or a number that names or counts something (番号, 件数,
// 区画数, 年数), none of which is ever below 0; or anything else, which may be: a rate (％, 率), a
// height (標高, 高低差), and whatever names a difference or what is left over (差額, 差引, 調整額,
// 純収益, 増減, 収支 ...).
//
// The one reading of those words: installed into the forms layer for the whole process
// (forms::setNeverBelowZeroRule) as this library is linked whole into every program that links the
// core, so every form holds its boxes and cells to it, the ones tests make by themselves included.
#pragma once

#include "platform/forms/figure_words.h"

namespace core {

enum class Quantity { Other, Area, Money, Code, Distance, Count };

// What a figure with these words beside it holds. A caption before it or a heading that names a
// difference or what is left over, anywhere in it, makes it none of them; else the unit after it
// says (㎡, 円 ..., and a rate's ％, which makes it none); then a grid's column heading; then the
// label before it. A caption that starts with the unit of the figure before it ("円 ＝ 純収益")
// names this one by what follows the unit; one that ends an expression ("／100 時点修正 ＝") by
// what follows its last "＝" (nothing: its unit says). Blanks inside a caption ("純　収　益") are
// no part of its words. A box its own words do not name is the distance or the number its row's
// label names ("都心への距離").
Quantity QuantityNamed(const forms::FigureWords& words);

}  // namespace core
