// The archive password of the public-format transaction archives ("*.ptf"): one 16-character
// secret shared by the export that packs them and the import that unpacks them. It is a setting
// of the installation kept like the database password: sealed in the program folder's
// "KelmarZipKey.dat" (never shown nor logged), else the environment variable
// MEROVIN_ARCHIVE_PASSWORD, else the built-in value that every installation shares, so archives
// move between them. Callers hand it to platform/archive directly, never inside a command text.
#pragma once

#include <string>

namespace KELMAR {

// Program folder + "KelmarZipKey.dat".
std::string ArchivePasswordFile();
// The password in effect. Throws std::runtime_error (Japanese text) when the file exists but
// cannot be read: packing with another password would deliver archives nobody opens.
std::string ArchivePassword();
// Stores the installation's own password (an empty one returns to the built-in value); false with
// the reason in *why.
bool SetArchivePassword(const std::string& password, std::string* why = nullptr);

}  // namespace KELMAR
