/*
 * Recalculates a transaction card by copying its boxes into plain values, running RecalculateCard
 * on them and writing the results back. One table maps the three card kinds to their box numbers
 * and rules, so the same code serves them all. Writing a box can fire a change handler that asks
 * for the same recalculation again; a list of forms in progress ends such nested calls at once.
 * The supplement form takes part only for cards whose rules include a leasehold. SumHoseiGrid is a
 * shorter path that refreshes just the correction groups and their product from the grid.
 */
#include "cases/card_recalc.h"

#include <exception>
#include <functional>

#include "cases/transaction_card.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace SO_KEISAN {

namespace {

// The boxes in which the three cards differ (Part of the layout of each card).
struct CardBoxes {
    // Form name, compared by SumHoseiGrid to find the kind.
    const char* screen;
    int other;         // その他 (円)
    int star;          // ★ 更地価格等補正
    // First of kCardGroupCount consecutive ImNumber1 boxes; the groups are written from here
    // upwards.
    int groupFirst;    // 街路 .. その他
    // buildEra is an index of ImText1, the other two are indices of ImNumber1.
    int buildEra, buildYear, buildMonth;  // -1: no construction date mirror
    // The first three are read as input, level and ratio are written as results.
    int route, factor, rate, level, ratio;
    int leaseRoute, leaseFactor, leaseRate, leaseLevel, leaseRatio;  // -1: no leasehold
    CardRules rules;
};

// Position is kind - 1, and the numbers follow the field order of CardBoxes, so a field inserted
// or moved there shifts the meaning of every row.
const CardBoxes kBoxes[3] = {
    {"SO_T01_1", 1, 0, 55, 104, 96, 97, 81, 82, 84, 85, 86, 90, 91, 93, 94, 95, CardRules::General()},
    {"SO_T02_1", 74, 45, 58, 110, 81, 82, 86, 87, 89, 90, 91, 95, 96, 98, 99, 100, CardRules::LargeFactory()},
    {"SO_T03_1", 11, 1, 47, -1, -1, -1, 74, 75, 77, 78, 79, -1, -1, -1, -1, -1, CardRules::GolfCourse()},
};

const CardBoxes* boxesOf(int kind) { return kind >= 1 && kind <= 3 ? &kBoxes[kind - 1] : nullptr; }

// Each read and write stands alone: a box that is missing or cannot be read counts as 0 or empty,
// a write that fails is skipped.
void step(const std::function<void()>& f) {
    // Standard exceptions end here, so one failing box does not keep the later ones from being
    // written.
    try {
        f();
    } catch (const std::exception&) {
    }
}

double num(forms::Form& f, int i) {
    auto* b = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i));
    return b ? b->value() : 0.0;
}
std::string txt(forms::Form& f, int i) {
    auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", i));
    return t ? t->text() : std::string();
}
void setNum(forms::Form& f, int i, double v) {
    step([&] {
        if (auto* b = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i))) b->setValue(v);
    });
}
void setTxt(forms::Form& f, int i, const std::string& v) {
    step([&] {
        if (auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", i))) t->setText(v);
    });
}

forms::Grid* factorGrid(forms::Form& card) { return dynamic_cast<forms::Grid*>(card.find("vaSpread1", 0)); }

// The grid's own marks: "その他" text cells open or locked, and the first faulty row shown.
void markGrid(forms::Form& card, forms::Grid& grid) {
    // Each row has its own step, so a row that fails leaves the rest marked.
    for (int r = 1; r <= grid.MaxRows(); ++r) step([&] { KELMAR::ToggleOtherDetailCell(grid, r); });
    step([&] {
        if (auto* panel = dynamic_cast<forms::Panel*>(card.find("MsgPanelYoin", 4)))
            KELMAR::ShowCorrectionRowWarning(grid, *panel);
    });
}

void writeGroups(forms::Form& card, const CardBoxes& b, const std::array<double, kCardGroupCount>& groups) {
    for (int g = 0; g < kCardGroupCount; ++g) setNum(card, b.groupFirst + g, groups[g]);
}

// Recomputations in progress, per card form: a write of the recomputation fires change handlers
// that ask for it again.
std::vector<const forms::Form*>& running() {
    // Holds bare pointers, which is sound because RunningGuard removes each one before the call
    // that added it returns.
    static std::vector<const forms::Form*> forms;
    return forms;
}

// Registers a form for the length of one recalculation and removes it on every way out, exceptions
// included. pop_back relies on guards ending in reverse order of creation, so create them as local
// variables only. The list is per form: a recalculation of one card may still start that of
// another.
class RunningGuard {
public:
    explicit RunningGuard(const forms::Form& f) : f_(f) { running().push_back(&f); }
    ~RunningGuard() { running().pop_back(); }
    static bool active(const forms::Form& f) {
        for (const forms::Form* r : running())
            if (r == &f) return true;
        return false;
    }

private:
    const forms::Form& f_;
};

void readSupplement(forms::Form& s, SupplementValues& v) {
    v.area = num(s, 7);
    v.totalThousands = num(s, 25);
    v.totalUnit = num(s, 2);
    v.leaseThousands = num(s, 11);
    v.leaseUnit = num(s, 12);
    v.landThousands = num(s, 13);
    v.landUnit = num(s, 14);
    v.buildEra = txt(s, 2);
    v.buildYear = num(s, 5);
    v.buildMonth = num(s, 6);
    v.circumstanceKind = txt(s, 10);
    v.circumstanceSize = num(s, 22);
    // Boxes 70 to 90 hold the 21 conditions, and box 91 right after them holds their sum.
    for (int i = 0; i < 21; ++i) v.conditions[i] = num(s, 70 + i);
    v.conditionSum = num(s, 91);
}

// Writes fewer boxes than readSupplement reads: the thousands in 11 and 13 and the conditions in
// 70 to 90 are pure input and stay as entered.
void writeSupplement(forms::Form& s, const SupplementValues& v) {
    setNum(s, 7, v.area);
    setTxt(s, 2, v.buildEra);
    setNum(s, 5, v.buildYear);
    setNum(s, 6, v.buildMonth);
    setNum(s, 25, v.totalThousands);
    setNum(s, 2, v.totalUnit);
    setNum(s, 12, v.leaseUnit);
    setNum(s, 14, v.landUnit);
    setTxt(s, 10, v.circumstanceKind);
    setNum(s, 22, v.circumstanceSize);
    setNum(s, 91, v.conditionSum);
}

}  // namespace

int GroupBoxFirst(int kind) {
    const CardBoxes* b = boxesOf(kind);
    return b ? b->groupFirst : -1;
}

// Adds one entry per grid row even if reading fails, so entry i stands for grid row i + 1. A row
// that fails midway keeps the cells read before the failure and defaults for the rest.
std::vector<HoseiRow> ReadHoseiGrid(forms::Grid& grid) {
    std::vector<HoseiRow> rows;
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        HoseiRow row;
        step([&] {
            row.condition = KELMAR::TrimBlanks(grid.GetText(1, r));
            row.code = QvGlobal::LeadingInt(grid.GetText(2, r));
            row.item = grid.GetText(3, r);
            row.otherText = grid.GetText(4, r);
            row.percent = QvGlobal::LeadingNumber(grid.GetText(5, r));
        });
        rows.push_back(std::move(row));
    }
    return rows;
}

// Results go to the group boxes and box 33; the return value is 0 on every path. The price in box
// 29 is taken as it stands, being the chain price that RecalculateCardForm writes there.
double SumHoseiGrid(const std::string& screenName, forms::Grid& grid) {
    int kind = 0;
    for (int k = 1; k <= 3; ++k)
        if (screenName == kBoxes[k - 1].screen) kind = k;
    if (kind == 0) return 0;
    forms::Form& card = grid.form();
    const CardBoxes& b = kBoxes[kind - 1];
    const GridTotals t = SumGridRows(ReadHoseiGrid(grid), num(card, 29));
    markGrid(card, grid);
    writeGroups(card, b, t.groups);
    setNum(card, 33, t.product);
    return 0;
}

// Reads every input before the first write, so that handlers fired by the writes cannot mix new
// values into the calculation. An unknown kind, or a card already being recalculated, returns
// without touching a box.
void RecalculateCardForm(int kind, forms::Form& card, forms::Form* supplement) {
    const CardBoxes* pb = boxesOf(kind);
    if (!pb || RunningGuard::active(card)) return;
    RunningGuard guard(card);
    const CardBoxes& b = *pb;
    // Without a leasehold the supplement is neither read nor written, even if the caller passes
    // one.
    if (!b.rules.leasehold) supplement = nullptr;

    CardValues v;
    v.area = num(card, 10);
    v.landPrice = num(card, 6);
    v.buildingPrice = num(card, 8);
    v.otherPrice = num(card, b.other);
    v.landUnitPrice = num(card, 7);
    v.adjustedUnitPrice = num(card, b.star);
    v.circumstanceKind = txt(card, 11);
    v.circumstanceDirection = txt(card, 12);
    v.circumstanceSize = num(card, 12);
    // The third card has -1 here and no date boxes, so the date is neither read nor written back.
    if (b.buildEra >= 0) {
        v.buildEra = txt(card, b.buildEra);
        v.buildYear = num(card, b.buildYear);
        v.buildMonth = num(card, b.buildMonth);
    }
    v.time = num(card, 31);
    v.deduction = num(card, 32);
    forms::Grid* grid = factorGrid(card);
    // Without a grid the rows stay empty; the group boxes are still written below, the row marks
    // are not.
    if (grid) v.grid = ReadHoseiGrid(*grid);
    v.leaseTime = num(card, 39);
    v.leaseIndividual = num(card, 38);
    v.landLevel = {num(card, b.route), num(card, b.factor), num(card, b.rate)};
    if (b.leaseRoute >= 0) v.leaseLevel = {num(card, b.leaseRoute), num(card, b.leaseFactor), num(card, b.leaseRate)};

    SupplementValues s;
    if (supplement) readSupplement(*supplement, s);

    // Works on v and s in place, so fields such as the time factor and the adjusted unit price are
    // both input and result and go back to the box they came from.
    RecalculateCard(v, supplement ? &s : nullptr, b.rules);

    // Written in the order of the steps; the supplement's boxes before the leasehold chain reads them.
    setNum(card, 25, v.siteArea);
    if (supplement) writeSupplement(*supplement, s);
    if (b.buildEra >= 0) {
        setTxt(card, b.buildEra, v.buildEra);
        setNum(card, b.buildYear, v.buildYear);
        setNum(card, b.buildMonth, v.buildMonth);
    }
    setNum(card, 5, v.total);
    setNum(card, b.star, v.adjustedUnitPrice);
    setNum(card, 29, v.chainPrice);
    // Written only when the rules derive the direction from the kind; otherwise the entered text
    // stays.
    if (b.rules.kindSetsDirection) setTxt(card, 12, v.circumstanceDirection);
    setNum(card, 30, v.circumstance);
    setNum(card, 31, v.time);
    step([&] {
        if (auto* c = dynamic_cast<forms::CheckBox*>(card.find("Check1", 0))) c->setValue(v.deductionDash ? 1 : 0);
    });
    if (grid) markGrid(card, *grid);
    writeGroups(card, b, v.groups);
    setNum(card, 33, v.standardisation);
    setNum(card, 34, v.estimate);
    if (b.rules.leasehold) {
        setNum(card, 41, v.leasePrice);
        setNum(card, 40, v.leaseCircumstance);
        setNum(card, 39, v.leaseTime);
        setNum(card, 38, v.leaseIndividual);
        setNum(card, 37, v.leaseConditions);
        setNum(card, 36, v.leaseEstimate);
    }
    setNum(card, b.level, v.landLevel.level);
    setNum(card, b.ratio, v.landLevel.ratio);
    if (b.leaseRoute >= 0) {
        setNum(card, b.leaseLevel, v.leaseLevel.level);
        setNum(card, b.leaseRatio, v.leaseLevel.ratio);
    }
}

namespace {

// Passes the supplement on as it comes; RecalculateCardForm accepts null for it.
void recalculateLoaded(int kind) {
    cases::TransactionCard& card = cases::transactionCard(kind);
    RecalculateCardForm(kind, card.cardForm(), card.supplementForm());
}

}  // namespace

// The numbers are the kinds of the box table, so they must stay in step with its order.
void CalcT01Card() { recalculateLoaded(1); }
void CalcT02Card() { recalculateLoaded(2); }
void CalcT03Card() { recalculateLoaded(3); }

}  // namespace SO_KEISAN
