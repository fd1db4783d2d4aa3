/*
 * Fills a SalesComparisonTwin with the large-factory case master, card and correction input, then
 * hands it to the SO_03 constructor; no further behaviour is added here.
 */
#include "sheets/SO_17.h"

#include "calc/correction/SO_17_H.h"

namespace sheets {

namespace {

SalesComparisonTwin so17Twin() {
    SalesComparisonTwin t;
    t.page = "SO_17";
    t.series = Series::LargeFactory;
    t.caseDatabase = "SO_T02.MDB";
    t.cardForm = "SO_T02_1";
    t.cardLocationControl = 37;
    t.cardKind = 2;
    t.caseKind = "取引事例(大規模工場用地)";
    t.correctionInput = []() -> SO_03_H* { return new SO_17_H(); };
    return t;
}

}  // namespace

SO_17::SO_17() : SO_03(so17Twin()) {}

}  // namespace sheets
