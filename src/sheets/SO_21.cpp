/*
 * Hands SO_07 a StandardisationTwin filled for the large-factory series. Two factories let the
 * shared page create a new SO_17_H or SO_21_G on each call through base-class pointers.
 */
#include "sheets/SO_21.h"

#include "calc/correction/SO_17_H.h"
#include "sheets/SO_07_G.h"

namespace sheets {

namespace {

StandardisationTwin so21Twin() {
    StandardisationTwin t;
    t.page = "SO_21";
    t.series = Series::LargeFactory;
    t.breakdownPage = "SO_17";
    t.priceKind = 7;
    t.priceColumn = 1;
    t.correctionInput = []() -> SO_03_H* { return new SO_17_H(); };
    t.pickList = []() -> SO_07_G* { return new SO_21_G(); };
    t.bothSlotsFromInput = true;
    t.ratesEditor = "SO_22";
    t.clipboardTools = false;
    return t;
}

}  // namespace

SO_21::SO_21() : SO_07(so21Twin()) {}

}  // namespace sheets
