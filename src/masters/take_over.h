// Taking a prefecture's master file over from the sibling appraisal product's folder: a plain
// file copy from the folder the user chooses. The folder is the setting Kelmar.ini "DravikPath"
// (one key with an empty name); on this platform its default is a folder under the user's home.
#pragma once

#include <string>

namespace masters {

// The default product folder as captions and messages show it.
constexpr const char* kBrontalFolderShown = "~/Tovalen/Brontal";

// The product folder as set, or ~/Tovalen/Brontal when the setting is empty.
std::string brontalFolder();
void saveBrontalFolder(const std::string& folder);

// The file of master `number` for the prefecture in the product folder: <folder>/MST/MST_nnn_pp.mdb
// (found whatever the letter case of its name); empty when there is none.
std::string brontalMasterFile(const std::string& folder, int number, int prefectureCode);

// Copies the source over the target. A target that exists is first copied into the "Backup"
// folder beside it as <name>_<yyyymmdd-hhmmss><extension>; the target is replaced only through a
// temporary file and a rename. Answers the backup's path (empty when there was nothing to back
// up). Throws std::runtime_error with a Japanese message when anything fails; the target is then
// as it was.
std::string takeOverFile(const std::string& source, const std::string& target);

}  // namespace masters
