/*
 * Gives SO_16 its large-factory map of boxes, source values and captions, and leaves the decision
 * itself to SO_16.
 */
#include "sheets/SO_31.h"

namespace sheets {

namespace {

LeaseholdDecisionTwin so31Twin() {
    LeaseholdDecisionTwin w;
    w.page = "SO_31";
    w.series = Series::LargeFactory;
    w.lines = {{{8, 2, 3}, {9, 3, 4}, {10, 4, 5}, {11, 5, 6}, {12, 6, 7}, {13, 7, 8}}};
    w.rateBox = 9;
    w.unitBox = 1;
    w.ratioBox = 2;
    w.reasonsBox = 1;
    // No second text: the page has one reasons box, memo 1.
    w.secondBox = 0;
    w.summaryBox = 14;
    // Pairs of page and value number; shown[3] is the standard price reached on SO_30, so this
    // page depends on that one being filled in.
    w.shown[0] = {"SO_26", 35};
    w.shown[1] = {"SO_27", 11};
    w.shown[2] = {"SO_28", 11};
    w.shown[3] = {"SO_30", 1};
    w.shown[4] = {"SO_22", 8};
    w.shown[5] = {"SO_22", 7};
    w.shown[6] = {"SO_02", 1};
    w.reasonSentences = "BUN_020";
    w.itemKindOffset = 6;
    w.landColumn = 1;
    w.lotAfterZero = masters::LotProduct::AfterZero::Restarts;
    w.numberBoxes = {{"ImNumber1", 1, "###,###,##0", 999999999}};
    w.standardCaption = "5万㎡標準価格";
    w.unitCaption = "鑑　定　評　価　額";
    w.ratioCaption = "借　地　権　割　合";
    return w;
}

}  // namespace

SO_31::SO_31() : SO_16(so31Twin()) {}

}  // namespace sheets
