// Database access of KELMAR: the open routine that passes the database password (with its
// exclusive twin), the close routines, the Null readers that wrap field reads, the seek of a value
// table by IDX1, and the password protection put on every database once.
//
//   dao::Database db;
//   KELMAR::OpenDatabase(db, core::openFile().CurrentMdbPath);
//   auto rs = db.openTable("実数テーブル");
//   double v = KELMAR::NullToZero(KELMAR::SeekValue(rs, {no, 1, 5})).toDouble();
//   KELMAR::CloseDatabase(db);
//
// The database password is the installation setting of platform/dao/security.h (never shown).
#pragma once

#include "platform/dao/database.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace KELMAR {

inline constexpr const char* kProtectionStamp = "20220818";

// Opens shared and read-write; true when open. Jet errors 3343 and 3049 get one more try after
// RepairDatabase, and an error of that try reaches the caller; any other error shows the fatal-error
// box and gives false, the caller's database left as it was. A file encrypted with another database
// password (3031 on a file that looks encrypted) is no fault to report but a setting to make: said
// with OtherPasswordText instead, once for each file until the password is changed.
bool OpenDatabase(dao::Database& db, const std::string& path);
// The same, exclusive and read-only; the flag is accepted and not used.
bool OpenDatabaseExclusive(dao::Database& db, const std::string& path, bool flag = false);

// The database is there and opens only with another database password (an office's file on an
// installation that has not been given the office's password).
bool OfAnotherPassword(const std::string& path);
// That the file is protected with another database password than the one set, and how the office's
// password is set.
std::string OtherPasswordText(const std::string& file);
// The files said to be of another password are said again (the password was changed).
void ForgetOtherPasswordFilesTold();
// Puts in force, for every route an error reaches the user by (the event boundary, the fatal-error
// and error boxes, the start), that a cause the user can put right is said in words
// (core::CauseInWords): a database's refusal of the password (3031) on a file that looks encrypted
// with OtherPasswordText, a folder in a file's place, a file, folder or disk that may not be
// written; a damaged file keeps its box.
void InstallCausesInWords();
// Puts in force that a wait for a file another program holds shows the busy pointer and keeps the
// windows painted once it lasts (dao::setWaitingHook, forms::WaitingForOthers).
void InstallWaitingShown();

// Close and empty the reference, ignoring every error. CloseDatabase always answers 0.
int CloseDatabase(dao::Database& db);
int CloseDatabase(dao::Recordset& rs);
void ReleaseDaoObject(dao::Database& db);
void ReleaseDaoObject(dao::Recordset& rs);
void CloseAndRelease(dao::Database& db);
void CloseAndRelease(dao::Recordset& rs);
// The same, under the name the master registration uses.
void CloseQuietly(dao::Database& db);
void CloseQuietly(dao::Recordset& rs);

// The repair hook: repairs nothing and answers false, as before. It runs SQLite's integrity check
// and hands back what it found, so a caller can report a damaged file honestly.
bool RepairDatabase(const std::string& path, std::vector<std::string>* problems = nullptr);
bool RepairDatabaseFile(const std::string& path, std::vector<std::string>* problems = nullptr);

// Null -> the empty text; anything else unchanged (a number stays a number).
dao::Variant NullToText(const dao::Variant& v);
// Null, Empty and the empty text -> the integer 0; anything else unchanged.
dao::Variant NullToZero(const dao::Variant& v);
// NullToText as a text, trailing blanks removed.
std::string NullToTrimmedText(const dao::Variant& v);

// SO_JRI_PRN.SeekValue: selects "IDX1", seeks "=" on the 1-7 key parts given and answers field
// "値" of the row found; with no row, "" for a Text or Memo 値 and 0 otherwise. Errors reach the caller.
dao::Variant SeekValue(dao::Recordset& rs, std::initializer_list<dao::Variant> keys);

// Puts the database password on one database and stamps "KelmarLock.Ini" beside it; true when done
// or nothing to do, false on failure (already protected, in use, folder read-only: no stamp then).
bool ApplyDatabasePassword(const std::string& path, bool lockCheck);
// ApplyDatabasePassword with the lock check for every .MDB file of the folder, each made its owner's
// alone (the group's as well in an office's shared folder); true when the folder exists. A folder a
// later version wrote (core/db/later_version.h) is left as it is (false).
bool ProtectFolderDatabases(const std::string& folder);
// Every database of a valuation folder its owner's alone (in an office's shared folder the group's
// as well), whatever the umask gave the ones a tool made: the office's data.
void KeepFolderDatabasesPrivate(const std::string& folder);

// The masters that hold the office's personal data, which the database password protects beside
// the valuation files: the appraiser register (MST_001.MDB of the master folder) and the
// prefectures' appraisers with their addresses and telephones (mst_004_<pp>.MDB of the case-master
// folder), by their names in any letter case.
bool IsPersonalDataMaster(const std::string& path);
// One of them encrypted when plain (read back under the key before it takes the file's place),
// recorded as protected, and made its owner's alone; false when it could not be encrypted (in use,
// damaged): it is then as it was, for the next start.
bool ProtectPersonalDataMaster(const std::string& path);
// The pass of every start (and of a restore of masters) over them: the files it encrypted now, a
// plain one of an earlier version or one a restore brought back plain.
std::vector<std::string> ProtectPersonalDataMasters();
// The one-time pass over the valuation-file folders 0001-0200, guarded by QvSystem.ini [Lock] Ver.
void ProtectAllFileFoldersOnce();

}  // namespace KELMAR

namespace MduDBCom {
void CloseObject(dao::Database& db);
void CloseObject(dao::Recordset& rs);
}  // namespace MduDBCom
