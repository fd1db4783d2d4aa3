// What the user entered on a land's row of a report page: what was typed or chosen there, never
// judged by how a stored value looks. A page keeps, beside the row, the land's EntryRecord (which
// boxes the user typed or chose, and which hold what looks like an entry and is none: a text copied
// in from the registry, a default, a figure worked out) in a table of the page database's own,
// "~merovin entries", that no table list shows, so the file layout the readers and the exchange
// formats know stays as it was. The record goes with the file whatever copies it whole (a copy, a
// backup and its restore); the tools that move rows between files or lands carry it too.
//
// A row without a record (one an earlier version stored, or another writer made) and a box the
// record does not speak for, or whose value another writer changed since, read as earlier versions
// read them: a figure other than empty, 0 or 100 (the neutral factor a page starts from), a text or
// memo not blank, a tick, a choice, a grid cell.
//
//   if (lp->found && !store::HoldsEntries("SO_08", *lp)) ...   // printed and checked as no row
//   if (store::EnteredBox("SO_08", lp->values, store::BoxKey::number({1, 25}))) ...
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/page_values.h"

namespace dao {
class Database;
}

namespace store {

// True when some value of the land's page row is an entry (EnteredBox). A row not found holds none;
// a found row of any other database (the registry, a document) holds some.
bool HoldsEntries(std::string_view page, const LoadedPage& row);
// The same over the values of a row (its head row found).
bool HoldsEntries(std::string_view page, const PageValues& values);

// Whether the stored value of a box is an entry: the user typed or chose it (a typed 0 or 100
// among them) and it holds something; by the record, else by how it looks. On the pages of the
// half-year land-price changes a rate, 0 among them, is an entry and their eras and years (which
// each load takes from the title page) are none; the golf survey sheet's "市街地", ticked as it
// starts, is none.
bool EnteredBox(std::string_view page, const PageValues& values, const BoxKey& box);
// How a value looks to a row without a record (the rule above, box by box).
bool LooksEntered(std::string_view page, const BoxKey& box, const dao::Variant& value);
// Whether a value holds something at all (a figure, 0 among them; a text not blank).
bool HoldsValue(const dao::Variant& value);
// The value a row holds for a box (Null when none); nullopt where the values have no such box.
dao::Variant ValueOf(const PageValues& values, const BoxKey& box);
std::optional<dao::Variant> FindValue(const PageValues& values, const BoxKey& box);

// A figure as the user entered it: empty when its row is missing, when nobody typed one (a box
// nobody typed into is stored empty) or when the record says it is none of the user's, where a
// print or an answer tells a typed 0 from none.
std::optional<double> StoredFigure(const PageValues& values, ValueKey key);

// Whether the page's databases keep records (the report pages and their survey sheets, by their
// window or file stem: "SO_08", "SO_H2").
bool KeepsEntryRecords(std::string_view page);
// The page of a database file ("…/SO_08.MDB" → "SO_08").
std::string PageOfDatabase(const dao::Database& db);

// The record of a land (nullopt: none). A database without the table has none.
std::optional<EntryRecord> LoadEntryRecord(dao::Database& db, const std::string& land);
// Every land's record of the database, by 標準地番号 as stored.
std::vector<std::pair<std::string, EntryRecord>> LoadEntryRecords(dao::Database& db);
// Writes the land's record in place of the one it has (the table made where it is missing). Inside
// the caller's transaction where one is open.
void WriteEntryRecord(dao::Database& db, const std::string& land, const EntryRecord& record);
// What a save tells the record, worked into the land's record (`values` the values it writes,
// `rowWasThere` whether the land had its head row before): the record to store, nullopt to leave
// none (a row of an earlier version that a figure worked out changes stays as it reads).
std::optional<EntryRecord> UpdatedEntryRecord(std::string_view page, const std::optional<EntryRecord>& stored,
                                              const PageValues& values, const EntryUpdate& update, bool rowWasThere);
// Whether what a page's save tells the record of its boxes reads otherwise than the land's record
// (for a land without one: the boxes' look) reads them, `held` their values as the save leaves
// them: a save that says nothing new writes no record.
bool EntriesDiffer(std::string_view page, const std::optional<EntryRecord>& stored, const EntryUpdate& update,
                   const PageValues& held);
// A page's update of the boxes it holds (`held` their values as the save leaves them; `entered`
// whether the user typed or chose a box): each box it covers is entered where the user typed or
// chose it and it holds something, else shown where it looks like an entry.
EntryUpdate PageEntryUpdate(std::string_view page, const PageValues& held, const std::function<bool(const BoxKey&)>& entered);

// The tools that move a land's rows: the record of `from` under `to` (in place of any `to` had),
// and the records of lands removed with their rows. Nothing where the database has no such table.
void RenameEntryRecord(dao::Database& db, const std::string& from, const std::string& to);
void DeleteEntryRecords(dao::Database& db, const std::vector<std::string>& lands);
// The record of a land of one database written into another's (a merge); a land without one
// leaves the target without one too.
void CopyEntryRecord(dao::Database& from, dao::Database& to, const std::string& land);

// The record as text and back (the table keeps one line per box); a line that cannot be read
// (damaged, cut short) is passed over, its box read by its look; nullopt for a text none of whose
// lines can be read.
std::string EntryRecordText(const EntryRecord& record);
std::optional<EntryRecord> EntryRecordOfText(const std::string& text);

// The table's name ("~merovin entries").
extern const char* const kEntryRecordTable;

}  // namespace store
