// The conversion behind the number replacement dialog (KAN_JireiKeyChange): new case keys and case
// numbers for rows of one case kind, carried into everything that refers to a case by its key.
//
//   const auto* k = cases::keychange::kindOfCaller("SO_T01_1");
//   cases::keychange::Options o;  o.folder = Sou_jirei::GetYearDataPath();
//   auto r = cases::keychange::Convert(*k, rows, o, hooks);   // r.converted, r.failed / r.failure
//
// A run is one unit over the valuation file's folder (core::FileWorkSet): the case database, the
// report pages that adopted the cases, the drawing register, the correction and worksheet
// databases, the income summary list and the allocation sheets change in private copies that take their files' places
// together at the end, and the drawing files are renamed by that same commit, in its journal: a
// failure anywhere leaves every file as it was, and a run killed at any point is undone or finished
// whole by the next start. Rows run from top to bottom, each against what the rows above left (a key freed
// above may be taken below). Every reason to refuse a row is checked before anything of it changes:
// a key another case holds (in the case database or the drawing register), a name longer than a
// store takes, a drawing file of the new name that a drawing record names. Values reach SQL as bound
// parameters.
//
// A file of the new drawing name that no record names is moved aside by the commit and goes to the
// trash once the run is committed; the case's file takes its name. A renamed file keeps its own
// extension (a PNG is never named .jpg).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cases/case_state.h"

namespace core {
class FileWorkSet;
}

namespace cases::keychange {

// One kind the dialog serves, chosen by the window that opens it.
struct Kind {
    const char* caller;       // the opening window's name
    const char* caption;      // the dialog's caption for it
    const char* file;         // the case database in the valuation-file folder
    const char* kind;         // the kind caption
    const char* card;         // the card's screen name (文字テーブル lookups of the key-value kinds)
    const char* tables[3];    // first, second, third table
    bool flat;                // 管理１/管理２ tables (rental, development, new direct method)
    bool caseNumbers;         // the case-number columns are shown
    int appraiserControl;     // 文字テーブル control of the appraiser (0: none, or a field of the flat kinds)
    int zoneControl;          // 文字テーブル control of the zoning category
    const char* fileCode;     // drawing file code ("" when the kind has no drawings)
    const char* correctionCode;  // 事例種類 in "SO_HOSEI.MDB" ("" for none)
};

const std::vector<Kind>& kinds();
// The kind of an opening window; nullptr for any other window.
const Kind* kindOfCaller(const std::string& caller);
bool isTransactionKind(const Kind& k);
bool isPublishedKind(const Kind& k);
bool isDirectMethodKind(const Kind& k);
bool isRentalKind(const Kind& k);
bool isDevelopmentKind(const Kind& k);

// The longest 管理名 each store takes: the key-value case databases 50, the flat ones and the
// drawing register, correction and worksheet tables 40; case-number texts 50 (事例名) and 20 (事例番号).
inline constexpr int kKeyValueNameLimit = 50;
inline constexpr int kFlatNameLimit = 40;
inline constexpr int kReferenceNameLimit = 40;
inline constexpr int kCaseNameLimit = 50;
inline constexpr int kFlatCaseNumberLimit = 20;
inline constexpr int kDrawingNameLimit = 60;

// Characters of a UTF-8 text.
int charCount(const std::string& text);

struct Row {
    int gridRow = 0;
    CaseKey from;           // the current key
    CaseKey to;             // the new key; no key (empty, 0) when the row gives none
    bool newCaseNumber = false;
    std::string caseText;   // the new case-number text
    double caseValue = 0;   // and value
};

struct Options {
    std::string folder;         // the valuation file's folder
    bool pages = true;          // 評価書も連動する: the report pages (and the rental slots of the direct-method master)
    bool drawingFiles = true;   // rename the drawing files after the new key
    int largeClass = 0;         // 一般大規模区分 of the dialog's list (both series' pages follow the key whatever it is)
};

struct Hooks {
    // A row that is not converted, with the message for the user.
    std::function<void(const Row&, const std::string& message)> refused;
    std::function<void(int done, int total)> progress;
    // For tests: called after each row has been applied to the copies (a throw fails the run).
    std::function<void(const Row&)> afterRow;
    // For tests: called with the work set before it is committed.
    std::function<void(core::FileWorkSet&)> beforeCommit;
};

struct Result {
    int converted = 0;              // rows whose key or case number changed (refused rows are not)
    int unchanged = 0;              // rows that asked for nothing the file did not hold already
    std::vector<int> refusedRows;   // their grid rows
    std::vector<std::pair<std::string, std::string>> renamedFiles;  // drawing files (from, to), full paths
    std::vector<std::string> trashedFiles;  // files of the new names that went to the trash
    // Files of the new names that the trash refused: kept hidden beside the folder's files until the
    // next start tries the trash again (core::FileWorkSet::untrashed).
    std::vector<std::string> untrashedFiles;
    bool failed = false;
    std::string failure;            // why nothing changed (Japanese)
};

// Henkan / Henkan_Qv with Henkan_HyokaSO, Henkan_Hosei, Henkan_S01H and Henkan_Map: the rows of the
// kind, converted in one unit. The case database must exist.
Result Convert(const Kind& kind, const std::vector<Row>& rows, const Options& options, const Hooks& hooks = {});

// RenameImageFile: renames a file inside its folder. False for an empty path, a missing source or
// a target that exists (another case's drawing is never replaced); true when both paths are equal.
bool RenameImageFile(const std::string& from, const std::string& to);

}  // namespace cases::keychange
