// The development cases (造成事例, kind "造成") in Qv_SO_Z01.MDB: the file's creation, the card
// Qv_SO_Z01 loaded from it (by key, or stepping to the previous or next case of the card's kind) and
// saved into it, the card's clearing and the copy of a case under a new key.
//
//   int address = 0;
//   Sou_jirei::LoadZ01(std::nullopt, 0, address);   // the key in the card's key boxes
//   if (cases::wasSaved(Sou_jirei::SaveZ01())) ...
#pragma once

#include <optional>
#include <string>

#include "cases/case_state.h"
#include "cases/flat_store.h"

namespace dao { class Database; }
namespace forms { class Form; }

namespace cases {

// The card's text boxes kept in fields of 造成１ (the card fits its boxes to them).
const std::vector<TextBinding>& developmentTextBindings();
// Every text box and item cell of the card takes no more than its field of 造成１ (or of the side
// table) holds: the bound boxes, 所在地番 (stored by a rule of its own), the standard contents and the
// cost grids' item names.
void fitDevelopmentCard(forms::Form& card);

}  // namespace cases

namespace Sou_jirei {

// Builds the file at the path for "SO_Z01", "CRD_Z01", "KO_Z01" or "CO_Z01" (the integer is not
// used); any other prefix creates nothing. The handle comes back closed either way.
void CreateZouseiDatabase(const std::string& prefix, int unused, const std::string& path, dao::Database& handle);
void CreateZouseiDatabase(const std::string& prefix, int unused, const std::string& path);
// The building step: 造成１, 造成補正, 造成２, 造成３, protected with the database password. The path
// must not name an existing file.
void CreateZouseiSchema(dao::Database& handle, const std::string& path);

// Loads onto Qv_SO_Z01. direction: none the key in the key boxes; 0 the same, reporting an empty
// file; 1 the previous, 2 the next case of the kind (一般大規模区分 0 一般, 1 大規模). addressFlag -1
// fills the print address from the location without its lot number. Outside batch runs the card's
// case is saved first (unless NoSaveBeforeLoadZ01 is 1). A file that cannot be read is reported
// naming it, the card as it was.
void LoadZ01(std::optional<int> direction, int kind, int& addressFlag);
// Saves the card under CurrentCaseZ01 into Qv_SO_Z01.MDB of the valuation file (CurrentMdbPath in
// batch runs), creating it when missing, in one transaction; `confirm` given: msg1 before an overwrite.
cases::SaveResult SaveZ01(std::optional<int> confirm = std::nullopt);
// Empties the card (not its key boxes) to a new case of the kind.
void ClearZ01Card(int kind);
// Copies the source case's rows under CurrentCaseZ01 in the open database (一般大規模区分,
// 街路接面道路 and 事例区分公開 left empty); nothing for an empty source name; false when it fails.
bool CopyZ01Case(dao::Database& db, const std::string& sourceName, double sourceNumber);

}  // namespace Sou_jirei
