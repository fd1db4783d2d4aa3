// The rental cases (賃貸事例, kind "賃貸") in SO_S05.MDB: the file's creation in its current and its
// older layout, the card Qv_SO_S05 with its regional extra items SO_SFKK loaded from it (by key, or
// stepping to the previous or next case of the file) and saved into it, the card's clearing and the
// copy of a case under a new key.
//
//   Sou_jirei::LoadS05();            // the key in the card's key boxes
//   Sou_jirei::LoadS05(2);           // the next case
//   if (cases::wasSaved(Sou_jirei::SaveS05())) ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/flat_store.h"

namespace dao { class Database; }

namespace forms {
class TextBox;
enum class LengthUnit;
}

namespace cases {

// The card's text boxes kept in fields of 賃貸事例１ (the card fits its boxes to them).
const std::vector<TextBinding>& rentalTextBindings();

// While it lives the card's text boxes take a record's texts whole (their fields' limits lifted), so
// that a text longer than its field, read from another system's file, is left out by name
// (Sou_jirei::DropRentalTextsTooLong) rather than cut without a word. The limits come back after, as
// they were (a memo's is what its print holds).
class RentalTextsWhole {
public:
    RentalTextsWhole();
    ~RentalTextsWhole();
    RentalTextsWhole(const RentalTextsWhole&) = delete;
    RentalTextsWhole& operator=(const RentalTextsWhole&) = delete;

private:
    struct Limit {
        forms::TextBox* box;
        int length;
        forms::LengthUnit unit;
    };
    std::vector<Limit> limits_;
};

}  // namespace cases

namespace Sou_jirei {

// Builds the current layout at the path for "SO_S05", "KAN_S05", "CRD_S05", "KO_S05" or "CO_S05"
// (the integer is not used); any other prefix creates nothing. The handle comes back closed.
void CreateS05DatabaseBySchema(const std::string& prefix, int unused, const std::string& path, dao::Database& handle);
void CreateS05DatabaseBySchema(const std::string& prefix, int unused, const std::string& path);
// The older layout (賃貸事例１ without 事例区分 .. ＥＶ) at the path, for the converting upgrade; an
// empty path does nothing.
void CreateS05Database(const std::string& path);

// Loads onto Qv_SO_S05 and SO_SFKK. direction: none the key in the key boxes; 0 CurrentCaseS05 as a
// caller set it, reporting an empty file; 1 the previous, 2 the next case in key order. Outside
// batch runs the card's case is saved first (unless NoSaveBeforeLoadS05 is 1). A file that cannot
// be read is reported naming it, the card as it was.
void LoadS05(std::optional<int> direction = std::nullopt);
// Saves the card under CurrentCaseS05 into SO_S05.MDB of the valuation file (CurrentMdbPath in batch
// runs), creating it when missing, in one transaction; `confirm` given: msg1 before an overwrite.
cases::SaveResult SaveS05(std::optional<int> confirm = std::nullopt);
// The card's texts longer than their fields of 賃貸事例１ in the file at `path` (made when missing):
// each box emptied, so that the rest of the case can be stored, and the fields named.
std::vector<std::string> DropRentalTextsTooLong(const std::string& path);
// Empties the card and SO_SFKK (not the key boxes) to a new case.
void ClearS05Card();
// Copies the source case's rows under CurrentCaseS05 in the open database (備考 and 事例区分公開 ..
// ＥＶ left empty); nothing for an empty source name; false, nothing copied, when the copy fails.
bool CopyS05Case(dao::Database& db, const std::string& sourceName, double sourceNumber);

}  // namespace Sou_jirei
