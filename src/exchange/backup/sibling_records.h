// The case records of the sibling appraisal product's backups: "T01.TXT" (transaction cases, read
// onto the general or the large-factory card) and "S05.TXT" (rental cases). Each record is read
// whole and checked (its length by its tag, the record ending its line, whole numbers where the
// layout has them) before any box of a card changes; a record that fails throws
// T_sisan::TextRecordError and leaves the card as it was.
//
//   auto items = backup::readSiblingRecord(in, backup::siblingTransactionItems(tag));
//   backup::applySiblingTransaction(1, items, tag, card, supplement);   // clears, fills, recomputes
#pragma once

#include <string>
#include <vector>

#include "tables/hjn_text.h"

namespace forms {
class Form;
}

namespace backup {

// The tag of a "T01.TXT": the first item when it sorts at or above "H11", else "H10" (the item is
// then the count).
bool siblingTransactionTagged(const std::string& firstItem);

// Items of a record of the tag: 385 "H10", 390 "H11", 393 "H16", 415 "H20", 463 later, 464 from "H30KO".
int siblingTransactionItems(const std::string& tag);
// Items of an "S05.TXT" record of the tag (154 "H10"/"H11"/"H16", 155 "H20", 175 "H23"/"H23KO",
// 176 other tags "H10".."H19", 177 later, 178 from "H30KO", 180 from "KO2022").
int siblingRentalItems(const std::string& tag);

// The next `count` items, the last of which must end its line.
std::vector<T_sisan::TextField> readSiblingRecord(T_sisan::TextRecordReader& in, int count);

// What the restore lists show of a record.
struct SiblingListRow {
    std::string caseName;   // 管理名
    double caseNumber = 0;  // 管理番号
    std::string caseText;   // 事例 (transaction: the national number's text part; rental: 事例番号)
    double caseTextNo = 0;  // the national number's numeric part (transaction), 番号 (rental)
    std::string location;   // 所在及び地番 (transaction)
    std::string use;        // 用途 (rental)
    std::string postalCode, appraiser;
    double appraiserCode = 0;
};
SiblingListRow siblingTransactionRow(const std::vector<T_sisan::TextField>& items, const std::string& tag);
SiblingListRow siblingRentalRow(const std::vector<T_sisan::TextField>& items, const std::string& tag);

// A transaction record onto the card of kind 1 (general) or 2 (large factory) and its supplement:
// the card cleared first, then filled, then recomputed. Throws before any change for an item that
// must be a whole number and is not.
void applySiblingTransaction(int kind, const std::vector<T_sisan::TextField>& items, const std::string& tag, forms::Form& card,
                             forms::Form* supplement);
// A rental record onto the rental card (cleared first, so an older record takes nothing of the
// case before it); cutLotNumber strips the parcel number from 所在地番.
void applySiblingRental(const std::vector<T_sisan::TextField>& items, const std::string& tag, forms::Form& card,
                        bool cutLotNumber);

}  // namespace backup
