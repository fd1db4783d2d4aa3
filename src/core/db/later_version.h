// A valuation folder written by a later version of the program: its "SouzoFile.ini" carries a
// stamp above the one this program writes. Such a folder is refused whole: no path of this program
// opens, upgrades, protects, copies into or merges into it, so that nothing the later version
// stored is read in today's layouts or written back in them.
//
//   if (KELMAR::RefuseLaterVersionFolder(folder)) return;   // the user was told; nothing touched
#pragma once

#include <string>

namespace KELMAR {

// The stamp this program writes: major "0000", minor "00", revision "00".
std::string ProgramDataStamp();
// The section whose "Ver" is above ProgramDataStamp() in the folder's "SouzoFile.ini" (any letter
// case of the name); empty when there is none, or no such file.
std::string LaterVersionSection(const std::string& folder);
// The message of a refusal (Japanese, naming the file and the section); empty when the folder is not refused.
std::string LaterVersionRefusal(const std::string& folder);
// Shows LaterVersionRefusal and answers true when the folder was written by a later version.
bool RefuseLaterVersionFolder(const std::string& folder);

}  // namespace KELMAR
