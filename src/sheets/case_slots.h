// The transaction-case slots of the report pages (general and large-factory sales comparison and
// leasehold comparison, and the golf cost, development and sales-comparison pages): a slot holds a
// case key and the figures copied afresh from the case master, its copied boxes are read-only while
// it is adopted, a slot is cleared to its defaults, and the selection dialog adopts cases into the
// slots. What the pages differ in is data (`CaseSlotTable`): the number of slots, where each slot's
// boxes stand, the case master and the fields it copies, the defaults of a cleared slot and the
// rules of the selection.
//
// Slot k (0-based) keeps its key at ImText1(3k + 1) (管理名) and ImNumber1(stride·k + 1) (管理番号),
// its other copied boxes at offsets from 3k and stride·k, and its card location (the card's location
// text) at ImText1(cardLocation + k).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sheets/sheet_page.h"

namespace caselist::ui {
class KAN_JireiSelect;
}
namespace dao {
class Database;
}

namespace sheets {

// How a number field the case master holds empty comes into its box.
enum class EmptyField {
    Empty,   // the box is left empty
    Zero,    // 0 (a text that is no number is an error, as for any field)
    Blank,   // 0, also for an empty text
};

// A field of the case master's 主テーブル copied into a slot: ImText1(3k + box) ('T', trailing blanks
// removed), ImNumber1(stride·k + box) ('N') or the "－" check SSCheck1(2k) ('H', ticked when the
// field is 1).
struct SlotField {
    const char* field;
    char array;
    int box;
    EmptyField empty = EmptyField::Blank;
};

struct CaseSlotTable {
    int slotCount = 3;
    int numberStride = 11;
    int cardLocation = 12;                 // ImText1 of slot 0's card location
    const char* caseDatabase = "SO_T03.MDB";
    const char* masterWord = "取引事例マスタ";  // the case master as the page names it
    const char* caseKind = "取引事例(ゴルフ場用地)";  // what the selection dialog offers
    const char* condition = "";            // its SQL condition
    const char* cardForm = "SO_T03_1";     // the card whose 文字テーブル row holds the card location
    int cardLocationControl = 63;
    std::vector<SlotField> fields;
    // The case database's path goes into CurrentMdbPath also when the file is missing.
    bool pathWhenMissing = false;
    // The lock pass: ImText1 3k+2, 3k+3 and ImNumber1 offsets 2 .. lockedLast, and the "－" check.
    int lockedLast = 9;
    bool lockHyphen = true;
    // A cleared slot: ImNumber1 offsets 1 .. slotNumbers, 100 at the factor offsets and 0 elsewhere;
    // SSCheck1 clearedChecks·k .. clearedChecks·k + clearedChecks - 1 off; Chk(k) off; Label2(k) empty.
    int slotNumbers = 11;
    std::vector<int> factors;
    int clearedChecks = 2;
    bool clearsChk = true;
    bool clearsHint = true;
    // The selection dialog: the slot letters (Label1), whether it shows the card locations (ImText4),
    // how a slot's key is compared with the key picked for it, and whether the dialog is hidden also
    // when it was cancelled.
    const char* const* letters = nullptr;
    bool showsCardLocations = true;
    enum class Compare { Always, Raw, Trimmed } compare = Compare::Raw;
    bool hideAlways = true;
};

// The slots of a golf page (three, from "SO_T03.MDB", the card SO_T03_1): location, area, era, year
// and month, price and the situation and time factors at boxes 2-7, then the building-on-land factor
// (with its "－" flag where the page keeps one) where the page has it, then the standardisation factor.
CaseSlotTable GolfCaseSlots(int numberStride, int cardLocation, bool buildingOnLand, bool hyphen);

class CaseSlotPage : public SheetPage {
public:
    ~CaseSlotPage() override;

    caselist::ui::KAN_JireiSelect* selectionDialog() const { return select_.get(); }
    const CaseSlotTable& slotTable() const { return slots_; }
    // Slot k names a case that the case master no longer holds (deleted since it was adopted): the
    // slot keeps its key and its figures, and the page shows it gone (adoptedCaseGone).
    bool caseGone(int k) const;

protected:
    CaseSlotPage(SheetTraits traits, CaseSlotTable slots);

    // The selection dialog lives as long as the page.
    void pageLoad() override;
    void pageUnload() override;

    // "<case folder>/<case database>".
    std::string caseDatabasePath() const;
    // Slot k names a case (its 管理名, trailing blanks removed when `trimmed`, or its 管理番号).
    bool slotHasKey(int k, bool trimmed = true) const;
    bool anySlotHasKey(bool trimmed) const;
    // Case (name, number) of the open case database into slot k. A case no longer there keeps the
    // slot's key, its figures and its card location and is marked gone; an empty key empties the
    // card location.
    void copyCase(dao::Database& db, int k, const std::string& caseName, double caseNumber);
    // The same from the case database (GET_SO_T0n): nothing when the slot is out of range or the
    // database is missing.
    void copyCaseFromMaster(int k, const std::string& caseName, double caseNumber);
    // Opens the case database (its path into CurrentMdbPath) and runs `work` on it; false when the
    // file is missing or does not open.
    bool withCaseDatabase(const std::function<void(dao::Database&)>& work);
    void clearCardLocations();
    // The slot boxes of adopted slots read-only (and their "－" check disabled), the gone cases shown.
    void lockSlots();
    // The slots' keys, named by the slot letters.
    std::vector<AdoptedKey> adoptedKeys() const override;
    // Slot k's boxes to the defaults of a cleared slot (the page works itself out afterwards).
    void clearSlotBoxes(int k);
    // Shows the selection dialog on the slots' keys; after "採用", `changed` runs for each slot whose
    // picked key differs from its own (every slot when the table says Always), with the picked key,
    // and then `afterChanges`. False (nothing shown) while the page has no dialog.
    bool selectCases(const std::function<void(int k, const std::string& name, double number)>& changed,
                     const std::function<void()>& afterChanges = {});

private:
    CaseSlotTable slots_;
    std::unique_ptr<caselist::ui::KAN_JireiSelect> select_;
};

}  // namespace sheets
