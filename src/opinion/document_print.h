// The print frame every tax-office document and worksheet shares: the job of one run (the mode's
// engine mode, the PDF file asked first, every page opened from its template with the start flag,
// the end of the job and "印刷終了しました。" for the printer), and a page writer that keeps a text
// too wide for its column inside it instead of running it over the form's rules, and records the template
// items each print wrote (the template kit's coverage checks read them).
//
//   opinion::DocumentPrintJob job;
//   if (!job.begin(mode, *this)) return;        // PDF path cancelled
//   MduPrint_V7::Page page;
//   if (!job.open(page, "OPT-02.crf")) { job.end(); return; }  // "この様式は印刷出来ません！"
//   opinion::PrintSheet s(page, "OPT-02.crf");
//   s.font(360, 360); s.right(19500, 1900, "1", 2000); s.item("B1", place);
//   job.close(page);
//   job.end();
#pragma once

#include <set>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "output/print_rehearsal.h"

namespace forms {
class Form;
}

namespace opinion {

class TaxOfficeDocument;

// The template items the prints have written since the program started, by template file name.
std::set<std::string>& ItemsWrittenTo(const std::string& templateName);

class PrintSheet {
public:
    PrintSheet(MduPrint_V7::Page& page, std::string templateName);
    // The page font in the file's face, or in the face named ("ＭＳ 明朝").
    void font(int width, int height, const std::string& face = {});
    // Text in the box from x over width w: align 1 left, 2 right (ending at w when x is 0), 4 spread
    // evenly. `room` is the width the column leaves it (0: the box); a wider text is narrowed there
    // down to its readable floor, wraps onto the lines `depth` below y leaves room for, and is cut
    // with a mark beyond them.
    void text(long x, long y, long w, int align, const std::string& t, long room = 0, long depth = 0);
    void right(long edge, long y, const std::string& t, long room = 0) { text(0, y, edge, 2, t, room); }
    void left(long x, long y, long w, const std::string& t) { text(x, y, w, 1, t, w); }
    void spread(long x, long y, long w, const std::string& t) { text(x, y, w, 4, t, w); }
    // A value drawn as text() draws it that the print check names (`name`) when it is blank, or,
    // with `zeroIsBlank`, a zero for a figure that is not there.
    void value(const std::string& name, long x, long y, long w, int align, const std::string& t, long room = 0,
               bool zeroIsBlank = false) {
        value(MduPrint_V7::DrawnValue{name, zeroIsBlank, {}}, x, y, w, align, t, room);
    }
    void value(const MduPrint_V7::DrawnValue& what, long x, long y, long w, int align, const std::string& t, long room = 0);
    void item(const std::string& name, const std::string& t);
    // What the print check names the blanks written next under (a row's land); empty: the document.
    void key(const std::string& k);
    // The depth from y to the foot of a template item's box (the cell a drawn text shares with it).
    long depthTo(const std::string& name, long y) const;
    // Shows or hides a template item (counted among the items the print writes).
    void visible(const std::string& name, bool on);
    MduPrint_V7::Page& page() { return page_; }

private:
    MduPrint_V7::Page& page_;
    std::string template_;
};

// A box a document would print blank, or with a 0 where its figure prints with its zero: the key it
// is named under (the document, a page, the number of the land whose row it is) and what is said of
// it ("提出日が入力されていません（空欄で印刷されます）").
struct BlankBox {
    std::string key;
    std::string message;
};
// What the check list says of a box that is not entered (MduPrint_V7::NotEntered).
using MduPrint_V7::NotEntered;
// What the check list says of a text stored longer than its box takes (`holds` full-width
// characters): the print prints what the box shows of it.
std::string StoredBeyondItsBox(const std::string& what, const std::string& stored, int holds);
// A box of a one-page document that would print blank, or as 0 where its figure is formatted with
// its zero; a date or a period is one box over its parts.
struct PrintedBox {
    std::string name;          // as the list names it
    std::vector<int> texts;    // ImText1 boxes that print blank when empty
    std::vector<int> numbers;  // ImNumber1 boxes that print blank or 0 when 0
    std::string printsAs;      // what prints instead: "0", "0.0"; empty: nothing
};
// The boxes of a document's table that would print so, in the table's order, under the document's
// caption.
void AddBlankBoxes(std::vector<BlankBox>& blanks, const TaxOfficeDocument& document, const std::vector<PrintedBox>& boxes);
// Before a document outputs anything (and before a PDF file is asked for): each box it would print
// blank is named on a line of the print check list (frmMsgList, "印刷チェックメッセージ") that the
// report screens bring before their output, with このまま出力 (true: print) and 中止. No list when
// nothing is blank, nor for the blanks the user went on with at the document's last print.
bool ConfirmBlanks(const forms::Form& document, const std::vector<BlankBox>& blanks);

struct DocumentPrintJob {
    int mode = 0;    // 1 printer, 2 preview, 3 PDF
    int engine = 0;  // PrintMode: 0 printer, 1 preview, 2 PDF
    bool started = false;

    // False when the PDF file was not chosen (nothing happens, no message).
    bool begin(int mode, const forms::Form& owner);
    // False (after "この様式は印刷出来ません！") when the template is missing.
    bool open(MduPrint_V7::Page& page, const std::string& templateFile);
    void close(MduPrint_V7::Page& page);
    // Ends a job that began (the pages so far go out); "印刷終了しました。" after the printer.
    void end();
};

}  // namespace opinion
