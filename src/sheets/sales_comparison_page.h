// The sales-comparison pages of the three series (SO_03, its large-factory twin SO_17, and the golf
// page SO_34): their slots move. 行挿入, 行削除 and 事例入替 carry a slot's boxes to another slot and
// its regional-factor breakdown columns in the page database with it, in one transaction; the
// regional-factor input hands back the average, the comparative price and each slot's differential,
// reset flag and trial price. What the pages differ in is data (`SlotMoveTable`): the boxes a slot
// carries and how each is read, the boxes the input fills, and the small ways the pages answer a
// slot number they do not have.
//
// Slot s (1-based) keeps its texts at ImText1(3(s-1) + offset), its numbers at
// ImNumber1(stride·(s-1) + offset), its flags at SSCheck1(2(s-1) + offset), its card location at
// ImText1(cardLocation + s - 1) and its price check at Chk(s - 1) (the stride and card location of
// the page's `CaseSlotTable`). Breakdown group g holds columns 3g+1 .. 3g+3 of page 2 of the land.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheets/case_slots.h"

class SO_03_H;

namespace sheets {

// A box a slot's move carries, and how its value travels.
struct MovedBox {
    enum Array : char { Text = 'T', Number = 'N', Flag = 'H', CardLocation = 'L', PriceCheck = 'C' };
    // Whole32 / Whole16: the number cut to a whole number of that size; Plain: an empty box arrives
    // as 0; Optional: an empty box arrives empty.
    enum Value : char { Plain, Optional, Whole32, Whole16 };
    Array array;
    int offset = 0;
    Value value = Plain;
};

struct SlotMoveTable {
    std::vector<MovedBox> boxes;
    // The name the refusal of a slot number names when a record goes into a slot.
    const char* putName = "ZpfSetStrToCtl";
    // 事例入替 with a slot the page does not have: refused with the parameter message (true) or
    // quietly (false).
    bool swapSaysBadSlot = false;
    // The breakdown columns are those of the land shown (true) or of the land box ImText1(0).
    bool breakdownOfShownLand = false;
    // The regional-factor input's average and comparative price go to these ImNumber1 boxes.
    int inputAverage = 61;
    int inputPrice = 62;
};

class SalesComparisonPage : public CaseSlotPage {
public:
    // One slot's boxes in the order of the table.
    struct CaseSlotValues {
        struct Value {
            std::string text;
            std::optional<double> number;
            bool own = false;  // typed or chosen by the user (Control::typedOrChosen): goes with the value
        };
        std::vector<Value> values;
    };
    // Slot -> record and record -> slot; a slot the page does not have is refused with a parameter
    // message.
    bool ZpfSetCtlToStr(int slot, CaseSlotValues& record);
    bool ZpfSetStrToCtl(int slot, const CaseSlotValues& record);

    // Empties slot s (1-based): factors 100, flags off, then the arithmetic and the lock pass.
    void ClearCaseSlot(int s);
    // 行挿入 / 行削除 at slot i, after their questions.
    void InsertCaseSlot(int i);
    void DeleteCaseSlot(int i);
    // 事例入替 (SSCommand2(16)): swaps two slots chosen in KAN_JireiSaiyo (SwapCases, ZpfSwapJirei).
    void SwapCases();
    void ZpfSwapJirei() { SwapCases(); }
    // Swaps slots a and b with their breakdown columns (what SwapCases does after the dialog).
    void SwapCaseSlots(int a, int b);
    // The regional-factor input's figures into the page (TakeRegionalFactorResults,
    // ImportRegionalFactors).
    void TakeRegionalFactorResults(SO_03_H& input);
    void ImportRegionalFactors(SO_03_H& input) { TakeRegionalFactorResults(input); }

protected:
    SalesComparisonPage(SheetTraits traits, CaseSlotTable slots, SlotMoveTable moves);

    // Slots moved in the boxes reach the page database together with their breakdown columns: one
    // transaction. A failure shows the land again as stored and says why.
    void storeSlotMove(const std::function<void(dao::Database&)>& moveColumns);
    // Breakdown group a's columns to group b; group g's columns deleted.
    void shiftColumns(dao::Database& db, int a, int b);
    void dropColumns(dao::Database& db, int g);

private:
    bool slotInRange(int slot) const { return slot >= 1 && slot <= slotTable().slotCount; }
    int boxIndex(const MovedBox& box, int slot) const;
    // The control of a slot's box at index i.
    forms::Control& slotControl(const MovedBox& box, int i);
    std::string breakdownLand() const;
    SlotMoveTable moves_;
};

}  // namespace sheets
