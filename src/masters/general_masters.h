// The general masters of the master folder (MST_nnn.MDB, table 主テーブル): creating a missing
// master with its catalogue layout, reading and writing lined, free-text and reading masters.
// Every routine opens its database for one operation and closes it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace masters {

// Thrown when a text is longer than its master accepts; nothing has been stored.
class TextTooLong : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message the program shows for a text that a master refuses.
std::string registrationFailedMessage();

struct MasterEntry {
    std::string text;     // 内容
    std::string reading;  // 内容２ (reading masters only)
};

// The master folder and master n's file exist afterwards (created with the layout the catalogue
// gives; an existing file is never changed). Returns the master's length in bytes.
// Throws when the folder or the file cannot be created.
int ensureGeneralMaster(int n);

// The path of master n's shipped base copy: the program folder's KIHON/MST/mst_nnn.MDB.
std::string baseCopyPath(int n);
// Whether the program folder holds master n's base copy.
bool hasBaseCopy(int n);

// A lined master's lines 1 to 行数; a missing row reads as "". fromBaseCopy reads the shipped copy
// (nothing when it is missing).
std::vector<std::string> readLinedMaster(int n, bool fromBaseCopy = false);

// A free-text or reading master's rows: reading masters by 内容２ then 内容, others in 内容 order.
// A non-empty readingPrefix keeps the rows whose reading starts with it (taken literally).
std::vector<MasterEntry> readFreeMaster(int n, const std::string& readingPrefix = {});

// Writes lines 1 to 行数 of a lined master (missing lines from `lines` are written empty).
// Throws TextTooLong, before anything is written, when a line exceeds the master's length.
void writeLinedMaster(int n, const std::vector<std::string>& lines);

// Adds the text to a free-text or reading master, or updates its reading when it is there.
// A blank text does nothing. Throws TextTooLong when the text exceeds the master's length.
void putMasterText(int n, const std::string& text, const std::string& reading = {});

// Deletes the rows with these texts; answers the texts that were found and deleted.
std::vector<std::string> deleteMasterTexts(int n, const std::vector<std::string>& texts);

}  // namespace masters
