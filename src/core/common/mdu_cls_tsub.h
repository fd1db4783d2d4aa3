// MduClsTSub: the column, value, copy and statement routines of table-format objects
// (table_format.h). They reach an object only through its members, so every table-format object
// of the program (row objects, the filter, exchange records) gets the same behaviour.
//
// Statements carry every value as a bound parameter, text or not; table and column names come
// from the object (never from a user) and are written as they are, in brackets.
#pragma once

#include <string>

#include "core/common/table_format.h"
#include "core/filter/sql_piece.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace MduClsTSub {

using core::ColumnRef;
using core::TableFormatObject;

// --- columns ---------------------------------------------------------------------------------
// The first column named `name`; ItemCount + 1 when none.
long FindColumnIndex(const TableFormatObject& obj, const std::string& name);
// A number as it is, otherwise FindColumnIndex.
long ResolveColumn(const TableFormatObject& obj, const ColumnRef& ref);
// The column's type text; empty outside 1..ItemCount.
std::string ColumnType(const TableFormatObject& obj, const ColumnRef& ref);
// DAO's field-type number of the column's type: Boolean 1, Byte 2, Integer 3, Long 4, Currency 5,
// Single 6, Double 7, Date 8, String 10, Memo 12; anything else 0.
int DaoFieldType(const TableFormatObject& obj, const ColumnRef& ref);
// True for the numeric types "Byte", "Integer", "Long", "Single", "Double", "Currency".
bool ColumnKind(const std::string& typeText);
// True for "String" and "Memo".
bool IsTextType(const std::string& typeText);

// --- values ----------------------------------------------------------------------------------
// Null gives the empty text; anything else is returned unchanged.
dao::Variant NullToEmpty(const dao::Variant& value);
// 16-bit 0 for Null or an empty text; otherwise the leading number of the value's text with every
// "," removed, as a Double (0 when the text does not start with a number).
dao::Variant ToNumber(const dao::Variant& value);
// The value column n takes for one field text of a text record; `error` tells whether the text
// could not be converted (the column's empty value is given then). Does not write the column.
dao::Variant ConvertFieldText(const TableFormatObject& obj, const std::string& text, long n, bool& error);
// Every column to the empty value of its type (through COLDATA, so change events fire).
void ClearColumns(TableFormatObject& obj);
// Copies by position into destination columns 1..destination.ItemCount, without change events;
// a column that cannot be read or written is skipped.
void CopyColumns(const TableFormatObject& source, TableFormatObject& destination);
// Copies by name: each source column whose name the destination has. No change events.
void CopyColumnsExtra(const TableFormatObject& source, TableFormatObject& destination);

// --- records ---------------------------------------------------------------------------------
// Value transfer both ways: a text column carries its value with Null as "", any other column
// ToNumber of its value.
dao::Variant TransferValue(const TableFormatObject& obj, long column, const dao::Variant& value);
// The current record into the columns (fields of the columns' names; a missing field keeps its
// value), without change events. Always true.
bool RecordToColumns(dao::Recordset& rs, TableFormatObject& obj);
// The columns into the current record of a recordset in edit or add mode; fields that cannot be
// set are passed over. Always true.
bool ColumnsToRecord(const TableFormatObject& obj, dao::Recordset& rs);

// --- statements (the record is the one whose F_CODE equals the object's F_CODE) ---------------
// Reads that record into the object; false when there is none, the object has no F_CODE or
// its code is empty, or the statement fails (the object is then unchanged).
bool ReadPrimary(dao::Database& db, TableFormatObject& obj);
// Largest F_CODE of the object's table + 1 (1 for an empty table); 0 when the query fails.
long NextCode(dao::Database& db, const TableFormatObject& obj);
// Stores the object as a new record with a fresh code. bNewCode false: reserves the code with a
// key-only record (a few attempts, each with a fresh maximum), then fills it by UpdateRecord; a
// failed fill removes the reserved record again. bNewCode true: one whole-row insert. True only
// when the database took every statement; the object's F_CODE holds the new code then.
bool InsertRecord(dao::Database& db, TableFormatObject& obj, bool bNewCode);
// A record holding only a new code; the code goes into the object's F_CODE on success.
bool InsertKeyRow(dao::Database& db, TableFormatObject& obj);
// One record with every column of the object, F_CODE included.
bool InsertAllColumns(dao::Database& db, const TableFormatObject& obj);
// Writes every column but F_CODE into the record, 127 column positions per statement. True
// when every statement was accepted and the record exists.
bool UpdateRecord(dao::Database& db, const TableFormatObject& obj);
// The SET part of one update, from the column after `position` (which it advances) over at most
// 127 positions; F_CODE and columns whose type cannot be read are left out.
core::SqlPiece SetClause(const TableFormatObject& obj, long& position);
// Deletes the record(s) with the object's code; true when the statement was accepted (also when
// no record had that code).
bool DeleteRecord(dao::Database& db, const TableFormatObject& obj);
// Runs a statement; true when the database accepts it, false when it raises (nothing shown).
bool ExecuteSql(dao::Database& db, const core::SqlPiece& statement);

// The maximum number of tries to reserve a code before InsertRecord gives up.
inline constexpr int kInsertAttempts = 10;

}  // namespace MduClsTSub
