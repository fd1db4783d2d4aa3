// The print run the report print screens share (general, large factory, golf course): the marked
// pages of the land list, land by land and column by column, to the preview, one PDF file for the
// run or one per land, the printer (a new document after a land of odd page count when duplex is on)
// or one workbook per land. The screen says what its columns print and how a land is checked; the
// run owns the order, the blank backs, the file names, the jobs and the closing messages.
//
//   print::ReportRun run{...};            // filled from the screen's state
//   run.printPage = [&](int col, int row, const std::string& number, int duplex) { return PRN_x(...); };
//   bool ok = run.run();
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/mdu_output.h"
#include "output/print_rehearsal.h"
#include "platform/shell/files.h"

class frmMsgList;
namespace forms {
class Form;
class Grid;
class Label;
class ProgressMeter;
}  // namespace forms

namespace print {

struct ReportRunColumn {
    int col;             // the page column of the land list
    std::string status;  // " 【Ｆ-１-１】 ": shown in the status line while the page prints
};

class ReportRun {
public:
    ReportRun(forms::Form& screen, forms::Grid& lands, int numberColumn, forms::Label& status,
              forms::ProgressMeter& meter, frmMsgList& messages);

    // What the screen set before the run.
    std::vector<ReportRunColumn> columns;
    int printMode = 0;       // 0 printer (and every workbook run), 1 preview, 2 PDF
    bool workbook = false;   // the pages go into one workbook per land
    short pdfKind = 1;       // 1 one file "評価書.pdf", 0 one file per land
    std::string pdfFolder;
    int duplex = 0;          // 提出様式: every land starts on the front of a sheet
    std::string baseWorkbook, readPassword;
    bool updateOnly = false;  // open the land's own workbook in the output folder when it is there
    int noMarkIcon = 0;       // icon of "印刷したい様式に印をつけて下さい。" (forms::vbExclamation by default)

    // The screen's side.
    std::function<bool(int col, int row)> marked;
    std::function<void(int col, int row)> clearMark;
    // The pre-print check of the marked lands, in the list's order, before anything is output.
    std::function<void(const std::vector<std::string>& numbers)> checkLands;
    // Prints the page of a column for a land; answers the pages it output (0 in a workbook run).
    std::function<int(int col, int row, const std::string& number, int duplex)> printPage;
    // The pages a column counts toward the duplex parity of its land (unset: the pages it output).
    std::function<int(int col, int pagesOut)> parityPages;
    std::function<void(int duplex)> blankPage;
    // Around each land's pages (after its blank back).
    std::function<void(const std::string& number)> landStarts;
    std::function<void()> landEnds;
    // Once no land is left to read (after the last, or on a failure): before the job's end and the
    // run's closing messages, so no file stays locked while a message waits for the user.
    std::function<void()> landsDone;
    // The land's workbook: opened into `book` before its pages, closed after them. `workbookDone`
    // (when set) runs after a land's last page, while the workbook is still open.
    MduOutput::Workbook* book = nullptr;
    std::function<void(const std::string& number)> workbookDone;
    std::function<std::string(const std::string& number)> workbookPathOf;
    // A workbook run's check rehearses the pages the paper print would make of the same values:
    // called with true before that rehearsal, false after it (unset: a workbook run has no check of its pages).
    std::function<void(bool asPages)> rehearseAsPages;
    // Called after every page column (tests act between pages).
    std::function<void()> betweenPages;
    // Called once the print check (the lands' checks and the rehearsal of their pages) is done,
    // before its findings are put (benches time it).
    std::function<void()> printChecked;
    // Once the user went on at the check, where the PDF files go as the screen now has it (its folder
    // may have been asked for then).
    std::function<void(short& pdfKind, std::string& pdfFolder)> pdfTarget;

    // False when the run stopped before printing (no mark, the user stopped at the checks' findings,
    // a PDF file that cannot be replaced, a workbook that cannot be opened) or failed on the way.
    bool run();

    // A page printer of the land being printed could not save its workbook: the run names the land
    // at the end instead of reporting a clean finish.
    void workbookNotSaved(const std::string& number);

private:
    bool rowHasMark(int row) const;
    bool deleteTargets();
    // output: something was printed or written.
    void finish(bool output);
    // The marked pages of the first `rows` lands made without output: what they would print blank
    // joins the checks' findings before anything goes out.
    void rehearse(int rows);

    forms::Form& screen_;
    forms::Grid& lands_;
    int numberColumn_;
    forms::Label& status_;
    forms::ProgressMeter& meter_;
    frmMsgList& messages_;
    std::vector<std::string> notSaved_;
    // A preview's pages as its check's rehearsal made them, and how many its printers output.
    std::optional<MduPrint_V7::RehearsedPreview> keptPreview_;
    int keptPages_ = 0;
    bool findingsShown_ = false;  // the checks' findings came up before this run's output
};

}  // namespace print
