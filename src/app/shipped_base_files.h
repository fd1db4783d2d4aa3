// The base files that versions of the program shipped in the program folder's "Kihon", each known
// by its SHA-256: how a start tells a base file nobody typed into (it holds exactly what a version
// shipped) from one a user made or changed under the same name.
#pragma once

#include <string>
#include <vector>

namespace MduMAStartup {

struct ShippedBaseFile {
    std::string folder;   // the upper-cased name of its sub-folder of "Kihon" ("MST", "SOUZO\KIHON")
    std::string name;     // its file name, upper-cased
    std::string version;  // the twelve-digit stamp of the version that shipped it first
    std::string sha256;   // 64 lowercase hexadecimal digits
};

// Every base file a version shipped, this one's included: written by
// scripts/check-shipped-base-data.py --record, whose check fails a build that ships a file missing
// here. Entries stay for the versions after. Tests add the files of a version they play.
std::vector<ShippedBaseFile>& ShippedBaseFiles();

// The version that shipped a file of this folder and name holding exactly these bytes (by their
// SHA-256): the earliest such version, "" when no version shipped it.
std::string ShippedVersionOf(const std::string& folder, const std::string& name, const std::string& sha256);

}  // namespace MduMAStartup
