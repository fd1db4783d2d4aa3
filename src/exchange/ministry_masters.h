// The ministry's master data (the text files inside the LZH archives of its inspection support
// CD) and how they become the prefecture masters of the case-master folder: municipalities (3),
// appraisers (4), subcommittees (5) and the standard-land and base-land labels (6, 7).
#pragma once

#include <stdexcept>
#include <string>

#include "masters/prefecture_masters.h"

namespace exchange {

struct MinistryKind {
    int number;               // master number
    const char* caption;      // check box on STEP 1
    const char* archive;      // archive read
    const char* textFile;     // the text file inside it
    const char* missing;      // message after the folder when the archive is missing
    int capacity;             // rows of the import list
};

// Kinds 3 to 7, in the order a run takes them; nullptr for another number.
const MinistryKind* ministryKind(int number);
extern const MinistryKind kMinistryKinds[5];

// A file that cannot be read as its kind (cut short, not Shift-JIS); the message says which.
class MinistryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The prefecture code a text file says it belongs to: the first item of SIKUCHOU.TXT and
// Bunkakai.TXT, the second item of the first record of Hyoukain.TXT.
double ministryFilePrefecture(int kind, const std::string& textPath);

// The rows of the import list for a kind, read from its text file (at most the kind's capacity;
// for municipalities the prefecture's own row 900 follows the last one). prefectureName is the
// wizard's prefecture. Throws MinistryFileError.
masters::MasterGrid readMinistryFile(int kind, const std::string& textPath, const std::string& prefectureName);

// The short name the prefecture's own row carries as land-number prefix: "北海道", "東京", "京都",
// "大阪" for the codes 1, 13, 26, 27 as the file writes them, else the name without "県".
std::string shortPrefectureName(const std::string& fileCode, const std::string& prefectureName);

// Writes the list into the prefecture's master of that kind (created when missing), row by row up
// to the capacity, in one transaction: appraisers keyed by code (rows without one passed over),
// the others by row number, rows past the imported ones blanked.
void writeMinistryImport(int kind, int prefectureCode, const masters::MasterGrid& rows);

}  // namespace exchange
