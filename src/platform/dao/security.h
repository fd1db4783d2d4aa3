// The database password: one secret per installation that encrypts every protected database (and
// packs the case-data zip archives). It is a setting, never logged or shown:
//   - the value given to setDatabasePassword (the program passes its installation setting, read
//     from its password file at start),
//   - else the environment variable MEROVIN_DATABASE_PASSWORD, when set,
//   - else the built-in default of 17 characters, which installations that never set their own
//     share, so their files open on one another.
// Databases are encrypted with a key derived from it once per process (PBKDF2-HMAC-SHA256), and
// every open passes that raw key, so opening a database for one operation stays cheap.
#pragma once

#include <optional>
#include <string>

namespace dao {

void setDatabasePassword(const std::string& password);
// The password in effect when none is set: the environment's, else the built-in default.
std::string defaultDatabasePassword();
// The password in effect (for the zip archives that share it). Never print it.
std::string databasePassword();

// "x'<64 hex digits>'": the raw key of the password in effect, as SQLCipher takes it.
std::string rawKeySpec();

// Puts the database password on a plain database file: its content is exported into a new
// encrypted file beside it, which then replaces the plain one in one rename. On any failure the
// plain file is left as it was and DaoError is thrown (3031 when the file is already encrypted,
// 3024 when it is missing).
void encryptDatabaseFile(const std::string& path);

// The reverse, for exchange with tools that cannot take a key: a plain copy of an encrypted file.
// The copy is written under a temporary name and takes `plainPath` only if nothing else has (3204).
void exportPlainCopy(const std::string& encryptedPath, const std::string& plainPath);

// For a change of the password: a copy of the encrypted database beside it, keyed with
// `newPassword` and checked page by page; returns the copy's (temporary) path. The database is
// held exclusively while it is copied (3045 when someone has it open). Throws DaoError naming `path`.
std::string prepareRekeyedCopy(const std::string& path, const std::string& newPassword);
// True when the encrypted database opens with that password.
bool opensWithPassword(const std::string& path, const std::string& password);
// The same as the error number of the open: 0 when it opens, 3031 for another password, 3045 when
// someone holds it exclusively, ...
int passwordCheck(const std::string& path, const std::string& password);
// Whether the file begins as an encrypted database does: no plain database's header, and a first
// page whose bytes are spread as a cipher spreads them. A file that does not open with the password
// (3031) and looks so was encrypted with another one; one that does not look so is damaged (or no
// database at all), which the engine tells the same way.
bool looksEncrypted(const std::string& path);
// Whether the file is a database encrypted with the password in effect whose pages no longer read:
// its first page's head comes out of the cipher as a database's head does (with another key it
// comes out as noise), yet the engine refuses the page (its bytes changed since it was written).
// Such a file is damaged, not of another password.
bool damagedUnderOwnKey(const std::string& path);

// A password file: the password sealed (AES-256-GCM), out of plain sight and tamper-evident.
//  - Sealing::User, for the user's own files (the installation's password, in the program folder):
//    under a key of the user's own, 32 random bytes made on the first write and kept beside the
//    file in "KelmarSeal.key", 0600, never in a shared folder; the file is 0600 wherever it lies.
//    A copy of the file alone opens nowhere.
//  - Sealing::Office, for what the members of an office share beside their files: under a key
//    derived from the database password in effect, which the office shares; the file is shared as
//    its folder is (0600 elsewhere).
// A file of an earlier version (sealed under a key once built into the program) is still read,
// and a user's own is sealed again under their key as it is read.
// readPasswordFile: nullopt when the file does not exist; throws DaoError (3031) when it exists but
// cannot be read or opened (its key missing or not the user's own among them).
enum class Sealing { User, Office };
std::optional<std::string> readPasswordFile(const std::string& path, Sealing sealing = Sealing::User);
// Why the user's sealing key beside the sealed file `sealed` is not taken although it is there as a
// file: one of the user's that others may read (a home copied without its modes), or another
// user's; said with what to do. "" when there is none, when it is taken, or when it is no key at
// all (damaged, or not a file), for which the sealed file is as unreadable as a copy from elsewhere.
std::string sealingKeyProblem(const std::string& sealed);
// Replaces the file through the safe-write helper; false with the reason in *why.
bool writePasswordFile(const std::string& path, const std::string& password, std::string* why = nullptr,
                       Sealing sealing = Sealing::User);

}  // namespace dao
