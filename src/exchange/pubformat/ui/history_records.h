// The history records of the public format: the cases the valuation file's report pages adopt
// (general, large-factory and golf series, page by page and standard land by standard land), each
// with the browsing record (閲覧情報) its case master keeps, listed in the history grid; the viewer
// rule that only the registered appraiser's own browsing (or none) may be reported; and the marked
// rows written as PRF lines into "SOUZOKU_RIREKI.txt".
//
//   exchange::pubformat::LayoutHistoryGrid(grid);
//   exchange::pubformat::LoadAdoptedCases(grid, folder);
//   exchange::pubformat::MarkOwnBrowsedRows(grid, 12, "鈴木一郎");
//
// Safe forms chosen here:
// - The standard-land number reaches every page query as a bound value.
// - A fresh list marks the rows with a browsing log number that the viewer rule allows; a row that
//   another appraiser browsed is never marked by a tool, and the writer refuses to write one.
// - The file is written beside its name and put in place once whole; when it cannot be made, the
//   run says so with the path. The marks are cleared by the wizard, for the rows of a file that
//   reached the destination, never before.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {
class Grid;
}

namespace exchange::pubformat {

inline constexpr const char* kHistoryFileName = "SOUZOKU_RIREKI.txt";

// The empty history grid: 14 columns (印, 閲覧ログ番号, 発行番号, 標準地, 管　理, 番号, 調査区分,
// 事　例, 番号, 閲覧日, 閲覧, 閲覧者, 都道府県コード, 市区町村コード).
void LayoutHistoryGrid(forms::Grid& grid);
// The grid emptied and filled with the adopted cases of the folder (the valuation-file folder):
// the general series, then the large-factory series, then the golf series.
void LoadAdoptedCases(forms::Grid& grid, const std::string& folder);
// The rows of one series appended to the grid; 0 always.
int CollectGeneralCases(forms::Grid& grid, const std::string& folder);
int CollectLargeFactoryCases(forms::Grid& grid, const std::string& folder);
int CollectGolfCases(forms::Grid& grid, const std::string& folder);
// The issue number (発行番号) of a standard land in the folder's registry; empty when none.
std::string GetIssueNumber(const std::string& folder, const std::string& land);
// A browsing date (era name, year, month, day) as the number yyyymmdd; 0 when it cannot be formed.
double BrowsingDateNumber(const std::string& era, double year, double month, double day);

// Whether the viewer rule lets a row be reported: no browsing appraiser, or the given one.
bool OwnBrowsedRow(const forms::Grid& grid, int row, double appraiser);
// Marks the rows the rule allows, unmarks the others; the number of rows unmarked. With any,
// the critical message naming the appraiser ("閲覧者が00012:… 様以外なので、…").
int MarkOwnBrowsedRows(forms::Grid& grid, double appraiser, const std::string& appraiserName);
// ログ番号On: the rows with a browsing log number that the rule allows; the rows left out (and
// the message) as MarkOwnBrowsedRows.
int MarkLoggedRows(forms::Grid& grid, double appraiser, const std::string& appraiserName);
std::string ViewerRuleMessage(double appraiser, const std::string& appraiserName);

struct HistoryRun {
    forms::Grid* list = nullptr;
    int markedCount = 0;
    double appraiser = 0;  // the wizard's appraiser number
    std::string appraiserName;
    std::function<void(const std::string&)> status;
    std::function<void(int value, int max)> progress;
    std::function<bool()> stop;
};

struct HistoryResult {
    int lines = 0;
    // The list rows the file holds; their marks are the wizard's to clear once the file is delivered.
    std::vector<int> rows;
    bool stopped = false;
    bool keptEarlier = false;  // as ExportResult's: a stop left the file of an earlier run as it was
    std::string failure;  // why nothing was delivered (Japanese), empty on success
};

// JIREI_PRF: the marked rows of the history grid into <folder>/SOUZOKU_RIREKI.txt, one PRF line
// each in grid order; the marks stay as they are. The database name is not used.
HistoryResult JIREI_PRF(const std::string& folder, const std::string& databaseName, HistoryRun& run);

}  // namespace exchange::pubformat
