/*
 * Configures the general page SO_07 for the golf report by data alone: so37Twin fills the settings
 * and the constructor passes them to the base class.
 */
#include "sheets/SO_37.h"

#include "calc/correction/SO_34_H.h"
#include "sheets/SO_07_G.h"

namespace sheets {

namespace {

StandardisationTwin so37Twin() {
    StandardisationTwin t;
    t.page = "SO_37";
    t.series = Series::Golf;
    t.breakdownPage = "SO_34";
    t.priceKind = 13;
    t.priceColumn = 2;
    // Both factories make a new object on each call.
    t.correctionInput = []() -> SO_03_H* { return new SO_34_H(); };
    t.pickList = []() -> SO_07_G* { return new SO_37_G(); };
    t.bothSlotsFromInput = true;
    t.ratesEditor = "SO_38";
    t.clipboardTools = false;
    return t;
}

}  // namespace

SO_37::SO_37() : SO_07(so37Twin()) {}

}  // namespace sheets
