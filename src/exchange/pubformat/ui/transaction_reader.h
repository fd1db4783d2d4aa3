// The transaction-case import of the public format: a format archive is unpacked into the work
// folder and its lines listed (PTF_UNZIP, ListTransactionArchive), and the ticked lines of the list
// are stored as general transaction cases of the open valuation file (JIREI_T01, SAVE_SO_T01), in a
// first import (① *SOUZOKU_2025*.ptf, browsing keys stored) or an update (② *SOUZOKU_ZOKUSEI_2025*.ptf,
// cases found again by their collection number, GET_KANRINO).
//
//   auto listing = exchange::pubformat::ListTransactionArchive(archive, workFolder, pub);
//   ... ticks in the wizard's grid ...
//   exchange::pubformat::ImportRun run{&grid, listing.textPath, 0, options, ...};
//   auto r = exchange::pubformat::JIREI_T01(folder, "SO_T01.MDB", run);
//
// Safe forms chosen here:
// - Each list row keeps the line of the file it was listed from (column 17), so a line the listing
//   left out never shifts later rows onto other lines and other keys.
// - The archive is unpacked by the platform, which keeps every entry inside the work folder, bounds
//   what it may write and refuses a wrong password as an error (never as an empty list).
// - A text whose bytes are not Shift-JIS (a UTF-8 file sent by mistake) is refused, not stored garbled.
// - The collection number reaches the case master as a bound value.
// - After a first import the source archive goes to the trash, and only when every ticked row was
//   stored and committed: after 無視, an unreadable line, a stop or a case that could not be stored it
//   stays where it is.
// - A case that cannot be stored stops the run there (ImportResult::error names it and the cause);
//   the cases stored before it stay. The savers write no value of a case outside its transaction.
// - A run's cases go into one write batch, so the run pays one commit and disk flush rather than
//   one a case; it is committed before every question to the user and at the end, and a case
//   counts as stored only once committed (reading::RunBatch: a failed commit stores its cases again
//   one by one, up to the first that cannot be stored).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/db/save_failure.h"

namespace dao {
class Database;
}
namespace forms {
class Grid;
}
namespace masters {
class clsPubCode2013;
}
namespace SO_KEISAN {
struct HoseiRow;
struct HoseiTotals;
}  // namespace SO_KEISAN

namespace exchange {
class clsPubFmt2025;
}

namespace exchange::pubformat {
namespace reading {
class MasterLookups;
}

inline constexpr const char* kFirstImportPattern = "*SOUZOKU_2025*.ptf";
inline constexpr const char* kUpdateImportPattern = "*SOUZOKU_ZOKUSEI_2025*.ptf";
// The list column that keeps the line of the text each row was listed from.
inline constexpr int kLineColumn = 17;

// --- listing ---

struct ListedCase {
    long line = 0;               // line of the text, from 1
    std::string collection1;     // [収集用事例番号][収集用事例番号1]
    double collection2 = 0;
    std::string case1;           // [取引事例番号][取引事例番号1]
    double case2 = 0;
    std::string postal, place, creator, area;
    double appraiser = 0, prefecture = 0, city = 0;
    std::string landCode, landName;
    bool unregistered = false;
};

struct Listing {
    bool ok = false;
    std::string failure;                // the message when nothing could be listed
    bool failureIsStop = false;         // the failure is shown with the stop icon (unpacking given up)
    std::string textPath;               // the unpacked text in the work folder
    std::vector<ListedCase> rows;
    std::vector<std::string> unregistered;  // at most ten numbers, then "他"
    int unregisteredCount = 0;
    std::shared_ptr<clsPubFmt2025> sample;  // the first listed record (nullptr when none)
};

// The record's collector (評価員番号 with its prefecture and municipality) put on the listed case with
// the name the prefecture's appraiser master gives; a number the master lacks marks the case and is
// counted once in the listing (the first ten named, then "他").
void takeCollector(const clsPubFmt2025& rec, ListedCase& c, reading::MasterLookups& appraisers,
                   std::set<double>& unregistered, Listing& out);

// What a listing tells its window while it runs, and asks when a step fails.
struct ListingHooks {
    // After each listed row, with the number of rows listed so far.
    std::function<void(long rows)> row;
    // A step failed with a run-time error number and its cause (Japanese, naming the file; unpacking:
    // true while the archive is unpacked, false while its lines are read): true tries the step
    // again. Without it a failed step gives up.
    std::function<bool(int number, bool unpacking, const std::string& cause)> retry;
};

// The status line while the listing runs: "ただ今、　" + rows + "　件　呼出中・・・".
std::string ListingStatusText(long rows);

// Lists one row (the listing's own step for a line already read), then tells the hooks; a failure
// is asked about and tried again, or given up: false, and the listing stops with the rows so far.
bool ListOneRow(const std::function<void()>& list, const ListingHooks& hooks, Listing& out);

// Unpacks the archive into the folder (emptied first) with the archive password; "" when done,
// else the message to show. A failed unpacking is asked about through the hooks; given up, it is
// "復元に失敗しました。" and *stop is set.
std::string PTF_UNZIP(const std::string& archive, const std::string& folder, const ListingHooks& hooks = {},
                      bool* stop = nullptr);
// The first file of the folder (in name order) that does not end in ".zip"; "" when none.
std::string GET_PTF_NAME(const std::string& folder);
// PTF_UNZIP, then every line that reads with the layout's column count listed with its appraiser
// looked up in the prefecture's appraiser master.
Listing ListTransactionArchive(const std::string& archive, const std::string& workFolder,
                               const masters::clsPubCode2013& pub, const ListingHooks& hooks = {});
// The run-time error number of a failed step of a listing (a database's own, else 75 for a file).
int ListingErrorNumber(const std::exception& e);
// The summary of unregistered appraisers (ten numbers, "他", the count).
std::string UnregisteredMessage(const Listing& listing);

// --- conversions ---

// Appends "0" up to the length.
std::string PAD_ZERO(const std::string& text, int length);

struct FactorGroup {
    std::string group;     // "街路", "交通接近", ... or ""
    std::string codeFile;  // full path of the group's code file, or ""
};
FactorGroup CODE_YOUIN(double code);
// The twelve factor rows of the record, totalled (with the direction item cut when asked); the
// overall total is returned.
double GET_YOUIN(const clsPubFmt2025& obTFormat, bool bHouiCut, std::vector<SO_KEISAN::HoseiRow>& rows, SO_KEISAN::HoseiTotals& totals);

// --- storing ---

// The card items of STEP 4 and the columns they are taken from by default (target 0 general, 1
// large factory, 2 golf course): the columns the export writes them into.
std::vector<std::pair<std::string, std::string>> DefaultTrafficAssignment(int target);

struct ImportOptions {
    bool directionCut = false;       // 標準化補正の方位補正はカットする
    bool chomeDigits = false;        // 所在の丁目の漢数字は数字へ変換する
    bool routePriceToLevel = false;  // 相続税路線価①を価格水準へ複写
    bool levelRate = false;          // 価格水準補正率
    double rate = 1.25;
    // STEP 4: card item label -> long name of the traffic-access column ("" = not imported).
    std::vector<std::pair<std::string, std::string>> traffic;
};

// One general case into the open master, in one transaction of its own (in a run, a part of the
// run's write batch, committed with it; before asking whether to overwrite, what the run holds is
// committed): 1 written, 0 left alone (無視 or ｷｬﾝｾﾙ). A case that cannot be stored (a full disk, a
// file that may not be written ...) is undone and passes up as core::SaveError naming it; a value
// the store refuses for its own sake (a text longer than its field) is passed over and the case
// noted (reading::passedOver).
int SAVE_SO_T01(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options);
// One large-factory case into SO_T02.MDB and one golf-course case into SO_T03.MDB: the main row,
// then the number pass and the text pass of the card; both ask before overwriting in either mode.
int SAVE_SO_T02(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options);
int SAVE_SO_T03(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options);
// GET_CARD_VALUE: a number stored for the case on the form (0 without a row or for an empty value).
double GET_CARD_VALUE(dao::Database& db, const std::string& table, const std::string& JName1, double JName2,
                      const std::string& form, int control);
// The case a collection number belongs to: false (key unchanged) when both parts are empty.
bool GET_KANRINO(dao::Database& db, const std::string& JName1, double JName2, std::string& key1, double& key2);

struct ImportRun {
    forms::Grid* list = nullptr;  // 1 tick, 3/4 collection number, 5/6 case number, 17 line
    std::string textPath;
    std::string sourcePath;       // the archive of the run (trashed after a whole first import)
    int mode = 0;                 // 0 first import, 1 update
    ImportOptions options;
    int tickedCount = 0;
    std::function<void(const std::string&)> status;
    std::function<void(int value, int max)> progress;
    std::function<bool()> stop;   // BREAK_CHECK: true when the user confirmed a stop
};

struct ImportResult {
    int stored = 0;
    bool stopped = false;         // a confirmed stop, ｷｬﾝｾﾙ or 中止, or a case that could not be stored
    bool cancelled = false;       // ｷｬﾝｾﾙ or 中止 in a question (the wizard's last message says so)
    bool sourceTrashed = false;
    bool everyTickedStored = false;  // every ticked case went into the master (a 無視 is one that did not)
    std::string failure;          // nothing could be read (the master or the text would not open)
    std::optional<core::SaveError> error;  // the case that could not be stored: the run ended there
};

// szPath: the valuation-file folder; szDBName: the master's file name ("SO_T01.MDB", "SO_T02.MDB",
// "SO_T03.MDB"); the master is made when missing.
ImportResult JIREI_T01(const std::string& szPath, const std::string& szDBName, ImportRun& run);
ImportResult JIREI_T02(const std::string& szPath, const std::string& szDBName, ImportRun& run);
ImportResult JIREI_T03(const std::string& szPath, const std::string& szDBName, ImportRun& run);

}  // namespace exchange::pubformat
