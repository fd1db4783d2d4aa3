// Jet databases of older installations, of older-generation ("Qv_") backup sets and of the sibling
// product's data folders, brought into the store's format so every open of this program reads
// them: each Jet file is rewritten in place (the new file takes the old one's place only when
// whole). Callers convert work copies (a folder copied into TMP, a set just extracted), never the
// other product's own folders.
#pragma once

#include <string>
#include <vector>

namespace KELMAR {

struct JetFolderResult {
    std::vector<std::string> converted;  // file names rewritten
    std::vector<std::string> failed;     // file names left as they were (damaged, unreadable)
    std::vector<std::string> widened;    // "file: table.field" widened to hold longer texts
};

// Every "*.mdb" of the folder (any letter case; sub-folders too when asked) that is a Jet file.
JetFolderResult ConvertJetFolder(const std::string& folder, bool withSubfolders = false);

}  // namespace KELMAR
