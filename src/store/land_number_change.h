// The batch change of standard-land numbers over a whole valuation file: every page database, the
// registry, the land-keyed tax-office documents, the page-number file and, when asked, the
// direct-method income cards. It is one unit: copy-on-write of the touched databases
// (core::FileWorkSet), so the file is changed everywhere or nowhere; a failure, a damaged file
// or a stop leaves every database as it was.
//
// Rows run in the order given, each against the state the earlier rows left (so a swap A->B,
// B->A refuses both rows: each new number is still registered when its row comes). A new number
// already registered refuses its row; rows left under a new number that is not registered (data
// of a land deleted earlier) are deleted only when the caller agrees, else the row is skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace store {

struct LandNumberChangeRow {
    std::string oldNumber;  // as the registry stores it
    std::string newNumber;  // trimmed, as it is stored
};

struct LandNumberChangeHooks {
    // The row's new number is registered already: the row is not converted.
    std::function<void(std::size_t row, const std::string& newNumber)> refused;
    // Rows stored under the unregistered new number exist in these files: true deletes them and
    // converts the row, false skips the row. Without a hook the row is skipped.
    std::function<bool(std::size_t row, const std::string& newNumber, const std::vector<std::string>& files)>
        removeLeftovers;
    // Progress (done, total); answers false to stop (nothing is changed then).
    std::function<bool(int done, int total)> progress;
};

struct LandNumberChangeResult {
    int converted = 0;
    std::vector<std::size_t> convertedRows;  // indexes into the rows given
    bool stopped = false;
    bool failed = false;
    std::string message;  // why it failed (Japanese, names the file); the file is unchanged then
};

// The databases visited, in order, as file names ("SO_02.MDB" ... "SO_OPT_023.MDB", "SO_TOOL_01.MDB",
// "SO_PAGE.MDB"); the direct-method cards "Qv_SO_S01.MDB" come last when asked for.
std::vector<std::string> LandNumberChangeFiles(bool withDirectMethodCards);

// Henkan_SO_02 and ZpfKeyChange_S01 of the batch change: converts the rows in the valuation file's
// folder. Missing databases are passed over; "SO_02.MDB" must exist.
LandNumberChangeResult ChangeLandNumbers(const std::string& folder, const std::vector<LandNumberChangeRow>& rows,
                                         bool withDirectMethodCards, const LandNumberChangeHooks& hooks = {});

// The batch-change dialog SO_KeyChange lives with the program's screens; the screens of the store
// (the registry's tool) open it through this entry, which the dialog registers when it is linked in.
void RegisterLandNumberChangeDialog(std::function<void(int mode)> open);
// Opens SO_KeyChange.Disp(mode) modally; false when no dialog is registered (the caller keeps its
// command disabled).
bool ShowLandNumberChangeDialog(int mode);
bool LandNumberChangeDialogAvailable();

}  // namespace store
