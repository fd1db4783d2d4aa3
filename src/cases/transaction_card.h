// What the transaction case store needs of a transaction card beyond its controls. A card screen
// (SO_T01_1, SO_T02_1, SO_T03_1) derives from forms::Form and from this interface; the store finds
// the loaded card by its form name, or creates it hidden through the form registry, so batch tools
// load and save cases on a card nobody sees.
#pragma once

#include <string>

namespace forms { class Form; }

namespace cases {

class TransactionCard {
public:
    virtual ~TransactionCard() = default;

    // The card and its leasehold supplement (SO_T01_2, SO_T02_2; none for the golf-course card). The
    // supplement is loaded hidden with the card and unloaded only with it.
    virtual forms::Form& cardForm() = 0;
    virtual forms::Form* supplementForm() = 0;

    // SO_KEISAN.CalcT01Card .. CalcT03Card: recomputes the whole card from its controls.
    virtual void recalculate() = 0;
    // After prices were set from outside with the card's events held (the allocation sheet's
    // 代入): the card worked out again, with what it shows beside the prices.
    virtual void pricesSet() { recalculate(); }

    // The allocation-method sheet (Qv_SO_T01_SAR): DATA_GET from the allocation database at the path
    // for the card's current case, then GET_KAN (the card's values into the sheet).
    virtual void loadAllocationSheet(const std::string& databasePath) = 0;
    // DATA_PUT: saves the sheet under the key into the open valuation file's allocation database.
    virtual void saveAllocationSheet(const std::string& caseName, double caseNumber) = 0;
    // Clears the sheet with the card (Qv_SO_T01_SAR.ClearData).
    virtual void clearAllocationSheet() = 0;
    // The sheet's form, when the card has one.
    virtual forms::Form* allocationForm() { return nullptr; }

    // The card commands the batch tools of the case list run on a loaded case; a card without them
    // changes nothing.
    // DeleteHoseiRow: removes a filled row of the factor grid without asking.
    virtual void DeleteHoseiRow(long row) { (void)row; }
    // CopySoroKakaku: road price ① into the land (1) or leasehold (2) price level, then recomputes.
    virtual void CopySoroKakaku(int kind) { (void)kind; }
    // ShozaiBunkatu: the print address rebuilt without the lot number (2) or without the small
    // district and the lot number (1).
    virtual void ShozaiBunkatu(int mode) { (void)mode; }
};

// The transaction card of kind 1 (general), 2 (large factory) or 3 (golf course): the loaded form of
// that name, else one the store creates hidden from the form registry and keeps. Throws
// forms::NumberedError when no such card exists in this program.
TransactionCard& transactionCard(int kind);
// The loaded card of that kind, or nullptr (no card is created).
TransactionCard* loadedTransactionCard(int kind);
// Unloads and drops the cards the store created itself (end of the program, tests).
void releaseTransactionCards();

}  // namespace cases
