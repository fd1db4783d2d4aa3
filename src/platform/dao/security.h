// The database password: one secret per installation that encrypts every protected database (and
// packs the case-data zip archives). It is a setting, never logged or shown:
//   - the value given to setDatabasePassword (the program passes its installation setting at start),
//   - else the environment variable MEROVIN_DATABASE_PASSWORD, when set,
//   - else the built-in default of 17 characters.
// Databases are encrypted with a key derived from it once per process (PBKDF2-HMAC-SHA256), and
// every open passes that raw key, so opening a database for one operation stays cheap.
#pragma once

#include <string>

namespace dao {

void setDatabasePassword(const std::string& password);
// The password in effect (for the zip archives that share it). Never print it.
std::string databasePassword();

// "x'<64 hex digits>'": the raw key of the password in effect, as SQLCipher takes it.
std::string rawKeySpec();

// Puts the database password on a plain database file: its content is exported into a new
// encrypted file beside it, which then replaces the original in one rename. On any failure the
// original file is left as it was and DaoError is thrown (3031 when the file is already encrypted,
// 3024 when it is missing).
void encryptDatabaseFile(const std::string& path);

// The reverse, for exchange with tools that cannot take a key: a plain copy of an encrypted file.
void exportPlainCopy(const std::string& encryptedPath, const std::string& plainPath);

}  // namespace dao
