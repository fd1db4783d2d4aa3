// What a print would put on paper, learnt before anything goes out: the print check of a document
// runs the document's own print once as a rehearsal, in which the engine opens, fills and ends every
// page as it would but outputs none of them (no PDF file, no printer job, no preview, no question),
// and keeps the finished pages. What the check names is found on those pages, from their templates:
// every text, memo and list item the print wrote and left blank (or, where its template says so,
// wrote a zero for a figure that is not there) is named by what its template calls it, under the
// key it was written for; a template item declared to print blank is left alone.
//
//   std::vector<MduPrint_V7::Finding> found;
//   {
//       MduPrint_V7::Rehearsal rehearsal;
//       makePages(mode);                                 // the print, as it runs for real
//       found = MduPrint_V7::RehearsalFindings(rehearsal, caption());
//   }
//   for (const auto& f : found) list.AddMessage(f.key, f.message);
//   if (!list.ConfirmBeforeOutput(name())) return;      // then the print runs for real
//   makePages(mode);
//
// The findings come from the finders of AddPageFinder, each a function over one rehearsed page; the
// blank items are the first. A further check of what a page would print (how narrow a value is drawn,
// say) adds its finder there and is named on the same list by the same run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"

namespace MduPrint_V7 {

// One finished page of a rehearsal: the page as the print left it (its items' texts and visibility,
// the items written with their keys, its layers) and what it drew.
struct RehearsedPage {
    std::unique_ptr<report::Page> page;
    report::PageImage image;
    std::string templatePath;
};

// The preview's pages as a rehearsal made them (Rehearsal::makePreview), with what the engine's
// page inspector is to see of each page when they are output.
struct RehearsedPreview {
    std::shared_ptr<report::PreviewDocument> document;
    struct Inspected {
        std::string templatePath;
        std::set<std::string> itemsDrawn;
    };
    std::vector<Inspected> inspected;  // one a page, while an inspector is set
    int pageCount = 0;                 // the print globals' page count as the last page left it
};
// The pages of a preview's rehearsal output as the preview's own (under the CheckedOutput of the
// run that took that rehearsal): the job's preview is that document, each page shown to the page
// inspector as an output page is; the job is then ended as every preview job is (EndPrintJob).
void OutputRehearsedPreview(RehearsedPreview preview);
// Whether a rehearsal runs whose pages are to be its preview's own (makePreview): the pages it makes
// are the ones the preview will show, and a print's hooks on its filled pages hear of them then.
bool RehearsingForPreview();

struct Finding {
    std::string key;
    std::string message;
    bool operator==(const Finding&) const = default;
};

// While a Rehearsal lives, print jobs output nothing and each finished page is checked by the
// finders as it comes (what they find kept in page order) and then let go, so that a rehearsal of
// thousands of pages holds no more than one of them; a rehearsal made with `keepPages` (or while a
// watcher is set) keeps them too. The print globals (page count, PDF path) are as they were once it
// ends, so the run that follows starts as if none had gone before. Rehearsals do not nest.
class Rehearsal {
public:
    explicit Rehearsal(bool keepPages = false);
    ~Rehearsal();
    Rehearsal(const Rehearsal&) = delete;
    Rehearsal& operator=(const Rehearsal&) = delete;

    // The pages kept (see above), in the order they were made.
    const std::vector<RehearsedPage>& pages() const { return pages_; }
    // `image`: where the page's image goes once the finders have read it (a copy where it is kept).
    void keep(RehearsedPage page, report::PageImage* image = nullptr);
    // What the finders found on each page, in the order the pages were made.
    const std::vector<std::vector<Finding>>& pageFindings() const { return found_; }
    // What the texts of the pages so far measure, for the finders of the pages still to come.
    report::ReadableShares& readableShares() { return shares_; }
    // The engine's side: a page is opened for output in `mode` (1 the preview).
    void noteMode(int mode);

    // A rehearsal of a preview's pages, made exactly as the preview's output would make them, keeps
    // them as the preview's pages (made from now on): the preview the check lets go on shows these
    // (OutputRehearsedPreview) and lays out none again.
    void makePreview();
    // The preview made, taken once (nullopt when none was asked for or its pages were let go).
    std::optional<RehearsedPreview> takePreview();
    // The engine's side: the preview the pages of `mode` go into while they are rehearsed (null: none).
    RehearsedPreview* previewOf(int mode) { return mode == 1 && preview_ ? &*preview_ : nullptr; }

private:
    bool keepPages_;
    std::optional<RehearsedPreview> preview_;
    std::vector<RehearsedPage> pages_;
    std::vector<std::vector<Finding>> found_;
    std::set<std::string> templates_;  // of every page made, kept or let go
    report::ReadableShares shares_;
    bool previewOnly_ = true, anyPage_ = false;
    PrintGlobals globals_;
    bool controlLoaded_;
};
// Whether the rehearsal that ended last made its pages for the preview alone, asked once (false then
// until another ends, and false after a rehearsal that made no page): the check list puts its findings
// before every output to a file, the printer or a workbook, and before a preview only where they are
// not those the user went on with last (frmMsgList::ConfirmBeforeOutput).
bool TakeRehearsalForPreview();
// Whether a rehearsal runs: the engine outputs nothing, and what a print asks of the user before
// its pages (a PDF file) it does not ask.
bool Rehearsing();

// The key the print check names what is written next under (a land's number, a case's, a row's
// land): the page's own and that of the pages opened after it. Empty: the document's.
void SetPrintKey(Page& page, const std::string& key);
void SetPrintKey(const std::string& key);  // for the pages opened next

// The form a page prints, as the check's lines name it before what would print blank ("F-1-2の
// 収益価格が…"); where the pages opened next are the print's for one place of its own (a case slot:
// "ａ事例"), the form is named under it ("ａ事例（AF-1-1）の…"). A page whose form is named counts
// every item it shows, whether its print wrote it or not (report::Page::setChecksEveryItem).
void SetPrintForm(Page& page, const std::string& form);
void SetPrintPlace(const std::string& place);  // for the pages opened next; empty: none
const std::string& NextPrintPlace();
// What the check says of an item or value of the page that would print blank (NotEntered, under the
// page's form).
std::string BlankLine(const report::Page& page, const std::string& what, const std::string& printsAs = {},
                      const std::string& hint = {});

// A value drawn at page positions rather than into a template item, which the check names as it
// names a blank item: `name` is what the check calls it; `zeroIsBlank`: a zero drawn for it stands
// for a figure that is not there.
struct DrawnValue {
    std::string name;
    bool zeroIsBlank = false;
    std::string hint;  // how the value is filled where its screen does not show it
    // Its field holds more than the place the print fixes for it shows readably: printed whole all
    // the same, narrowed as far as it must (the check names it when that is below its floor).
    bool beyond = false;
};
// DrawTextInColumn, the value noted on the page for the check (an empty one too).
void DrawValueInColumn(Page& page, const DrawnValue& value, long x, long y, long width, int alignment,
                       const std::string& text, long room = 0, long depth = 0);

// What the check says of a box that would print blank: `printsAs` is what prints instead ("0",
// "0.0"; empty: nothing), `hint` how the box is filled where its screen does not show it.
std::string NotEntered(const std::string& what, const std::string& printsAs = {}, const std::string& hint = {});
// Whether a printed text says nothing: blanks and line breaks only.
bool PrintsBlank(const std::string& text);
// Whether a printed text is a zero and nothing else ("0", "0.0", "0.00", "０").
bool PrintsZero(const std::string& text);

// A check of one rehearsed page: adds what it finds, keyed as the page's items were written (a key
// left empty stands for the document's).
using PageFinder = std::function<void(const RehearsedPage& page, std::vector<Finding>& found)>;
void AddPageFinder(PageFinder finder);
// Every finder over every page of the rehearsal, in page order, each finding once; empty keys
// become `documentKey`.
std::vector<Finding> RehearsalFindings(const Rehearsal& rehearsal, const std::string& documentKey);
// The finder of blank items (the first of the finders; the second names what would print too
// narrow to read, output/print_readable.h).
void FindBlankItems(const RehearsedPage& page, std::vector<Finding>& found);

// The print check of a print screen (`screen`, its name) whose run names nothing itself: the run made
// once without output (`makePages`), and what its pages would print blank (under `documentKey` where a
// page names no land or case) put to the user on the print check list, with このまま出力 and 中止,
// before anything is output or a file asked for. True: go on (also when nothing would print blank).
bool ConfirmBeforeOutput(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages);

// The output file of a print that has a print check is asked for once its check lets it go on, never
// before: the command that prints leaves its question (the PDF file, the folder of the PDF files) while
// one of these lives, and the check asks it when the user goes on at the list (or nothing is named);
// a check that stops drops it. `ask` answers false when the user chose no file: no output then.
class OutputFileAfterCheck {
public:
    explicit OutputFileAfterCheck(std::function<bool()> ask);
    ~OutputFileAfterCheck();
    OutputFileAfterCheck(const OutputFileAfterCheck&) = delete;
    OutputFileAfterCheck& operator=(const OutputFileAfterCheck&) = delete;
};
// The check's side: the question left asked now, once (true when none is left or a file was chosen).
bool AskPendingOutputFile();
void DropPendingOutputFile();

// The print check, then the print: `makePages` run once as the rehearsal and, when the user goes on
// (or nothing is named), once more for real under a CheckedOutput. True when it printed.
bool PrintAfterCheck(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages);

// The run for real of a print whose rehearsal has just ended (and whose check list the user went on
// from): while one lives, the pages the engine outputs are those of a checked print. A page of a
// document (its template has items, or the print draws a value the check names on it) output while
// none lives, or of a template its rehearsal made no page of, goes out unchecked: the handler of
// SetUncheckedOutput hears of it (the tests fail on it). Each takes the rehearsal before it; one
// with no rehearsal ended since the last is no checked run.
class CheckedOutput {
public:
    CheckedOutput();
    ~CheckedOutput();
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;
};
// A print that shows nothing and has no one to put a list to (the backup's PDF of each case it copies,
// the card as it is stored), or the check list's own print. While one lives, its pages go out as they are.
class QuietCopy {
public:
    QuietCopy();
    ~QuietCopy();
    QuietCopy(const QuietCopy&) = delete;
    QuietCopy& operator=(const QuietCopy&) = delete;
};
// The engine's side: whether a page goes out as a checked print's (or a quiet copy's); else the
// handler hears of it.
void NoteOutputPage(const report::Page& page);
using UncheckedOutput = std::function<void(const std::string& templatePath, const std::string& why)>;
UncheckedOutput SetUncheckedOutput(UncheckedOutput handler);  // answers the handler it replaces

// For the tests of the check: while set, every text a rehearsal writes into an item the function
// picks (template file name, item, the text the print writes) is written blank, as if its source held
// nothing.
using RehearsalBlanking =
    std::function<bool(const std::string& templateFile, const std::string& item, const std::string& text)>;
void SetRehearsalBlanking(RehearsalBlanking blanking);
const RehearsalBlanking& rehearsalBlanking();
// For the same tests: called with a rehearsal's pages as it ends.
using RehearsalWatcher = std::function<void(const std::vector<RehearsedPage>& pages)>;
void SetRehearsalWatcher(RehearsalWatcher watcher);

// The engine's side: the rehearsal running (nullptr when none), the key pages opened next take, the
// file name of a page's template.
Rehearsal* ActiveRehearsal();
const std::string& NextPrintKey();
std::string TemplateFileOf(const report::Page& page);
// A job a rehearsal began and did not end leaves the report control as the rehearsal found it.
void SetReportControlLoaded(bool loaded);

}  // namespace MduPrint_V7
