// The transaction-case writers of the public-format export: the marked general, large-factory or
// golf-course transaction cases of the case list, read from their stored card values, become PTF lines of a text file that is then
// packed into the password-protected archive "SOUZOKU_ZOKUSEI_2025.ptf" in the valuation-file folder.
//
//   exchange::pubformat::ExportRun run{&wizard.vaSpread1, marked, &uni, &pub, status, progress, stop};
//   auto result = exchange::pubformat::WriteGeneralCases(folder, "SO_T01.MDB", run);
//   if (!result.failure.empty()) MsgBox(result.failure);
//
// Safe forms chosen here:
// - The archive is written beside its final name, checked (it lists back whole with the text's
//   size) and only then renamed into place; a failed pack fails the run and nothing is delivered.
// - The plain text is removed once packed (and after a failure): the cases leave only encrypted.
// - A case whose line cannot be written (a character without a Shift-JIS form, a value that is no
//   number) is named in the failure; the run then delivers nothing, so no archive goes out short
//   of a case the user marked.
// - The appraiser master is queried with a bound parameter, and it and the municipality master are
//   read once per run for each prefecture, appraiser and municipality met.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {
class Grid;
}
namespace masters {
class clsUniCode2011;
class clsPubCode2013;
}  // namespace masters

namespace exchange {
class clsPubFmt2025;
}

namespace exchange::pubformat {

inline constexpr const char* kTransactionArchiveName = "SOUZOKU_ZOKUSEI_2025.ptf";

// What a writer uses of the wizard that runs it.
struct ExportRun {
    forms::Grid* list = nullptr;  // column 1 the mark, 2 管理名, 3 管理番号
    int markedCount = 0;
    const masters::clsUniCode2011* uni = nullptr;
    const masters::clsPubCode2013* pub = nullptr;
    std::function<void(const std::string&)> status;
    std::function<void(int value, int max)> progress;
    std::function<bool()> stop;  // STOP_CHECK: true when the user confirmed a stop
    // Asked before the delivery when a value of a case would come back from an import of its line
    // otherwise than it left (each "管理名－番号：box「stored」→「back」"): a word outside its code
    // list, a word a wording table of the import turns into another, a value the import works out
    // again from other columns. True delivers, false delivers nothing. Unset: deliver.
    std::function<bool(const std::vector<std::string>& changes)> confirmChanges;
};

struct ExportResult {
    bool archived = false;   // the archive was written, checked and put in place
    int lines = 0;           // cases written
    // The list rows whose lines the file holds. The writer leaves every mark as it is: the wizard
    // clears these once the file has reached the destination, so a run that delivers nothing
    // leaves the user's marks for the next.
    std::vector<int> rows;
    std::vector<std::string> missing;  // marked cases the case master does not hold ("管理名－番号")
    bool stopped = false;    // the user stopped the run
    // Stopped with the file of an earlier run in the folder: that file stays as it was, the cases
    // written so far never taking its place (without one they are the file).
    bool keptEarlier = false;
    std::string failure;     // why nothing was delivered (Japanese), empty on success
    std::vector<std::string> changes;  // what comes back otherwise, as confirmChanges got it
    bool declined = false;   // the user would not deliver them (failure says so)
};

inline constexpr const char* kChangesDeclined = "作成を中止しました。事例を直してから、もう一度作成してください。";

// Whether a run that wrote its file may deliver it; where it may not, result says why: nothing
// written, a case that could not be written, or the values that come back otherwise declined.
bool MayDeliver(bool written, const std::vector<std::string>& skipped, const ExportRun& run, ExportResult& result);

// The heading of the question of ExportRun::confirmChanges (FrmPubChanges lists every value below it).
std::string ChangesQuestion(const std::vector<std::string>& changes);
// One value that comes back otherwise: "box「stored」→「back」", an empty text as （空欄）, a value
// the import does not take as （取り込まれません）.
std::string ChangeNote(const std::string& box, const std::string& stored, const std::optional<std::string>& back);

// The writers of the three transaction kinds: general ("SO_T01.MDB"), large factory ("SO_T02.MDB")
// and golf course ("SO_T03.MDB"); each reads its own card's controls.
ExportResult WriteGeneralCases(const std::string& folder, const std::string& databaseName, ExportRun& run);
ExportResult WriteLargeFactoryCases(const std::string& folder, const std::string& databaseName, ExportRun& run);
ExportResult WriteGolfCases(const std::string& folder, const std::string& databaseName, ExportRun& run);

// Packs the text into "SOUZOKU_ZOKUSEI_2025.ptf" of the folder (written beside, checked, renamed);
// the reason in Japanese when it failed, empty when the archive is in place.
std::string PackTransactionArchive(const std::string& folder, const std::string& textPath, const std::string& entryName);

// The code of a picked wording in a unified list, its parentheses compared whatever their width;
// nullopt when no row holds it.
std::optional<std::int32_t> FindWordingCode(const masters::clsUniCode2011& uni, int list, const std::string& text,
                                            const std::string& group = {});

// The conversions of the general writer, for its callers and tests.
// GET_UNI_CODE / GET_PUB_CODE: "" for an empty text, else the code as decimal text ("0" when none).
std::string UniCode(const masters::clsUniCode2011& uni, int list, const std::string& text, const std::string& group = {});
std::string PubCode(const masters::clsPubCode2013& pub, int list, const std::string& text, const std::string& group,
                    bool fromLast);
// An era date (era name, year, month, day) as the number yyyymmdd; 0 when it cannot be told.
double EraDateNumber(const std::string& era, double year, double month, double day);
// An era year as the western year; 0 when it cannot be told.
double EraYearNumber(const std::string& era, double year);
// A distance in metres: times 1000 when the unit is exactly "ｋｍ" or "km".
double Metres(double distance, const std::string& unit);
// The appraiser's number in "MST_004_<pp>.MDB" of the case-master folder; 0 when not found.
double AppraiserCode(double prefectureCode, const std::string& name);

}  // namespace exchange::pubformat
