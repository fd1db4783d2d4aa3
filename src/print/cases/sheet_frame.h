// What every case sheet filler shares: the database and the case, the page, the header, the drawing
// operations in page units and the number texts. One CaseSheet fills one page and is then dropped.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/dao/database.h"

namespace report {
class Page;
}

namespace SO_JRI_PRN {

struct SheetKind {
    const char* templateName;   // "AS-1-1"
    const char* database;       // "SO_T01.MDB"
    const char* masterWord;     // the word of the missing-case message; nullptr: a second sheet, silent
    const char* imageKind;      // the drawings' case kind label; nullptr: no images
    long symbolY;               // line of the case symbol
    bool headerLengthTest = true;  // a standard-land number over 30 bytes prints left-aligned
    bool headerAlignment = true;   // false: the header item keeps the template's alignment
};

struct SheetArgs {
    std::string caseName;
    double caseNumber = 0;
    std::string standardLand;
    std::string symbol;
    int printMode = 0;
    int quality = 0;
    int duplex = 0;
    int duplexKind = 0;
};

// An option word of a template: the value that marks it, the word's centre and its width (0: the
// small mark of a one-character word).
struct WordMark {
    const char* value;
    long x, y, w;
};

class CaseSheet {
public:
    CaseSheet(const SheetKind& kind, SheetArgs args);
    ~CaseSheet();
    CaseSheet(const CaseSheet&) = delete;
    CaseSheet& operator=(const CaseSheet&) = delete;

    // The frame up to the filled header: false when there is no page to fill (empty key, no
    // database, no case; a first sheet's missing case is listed).
    bool begin();
    // The same, with the template chosen from the found case (its main row and values are readable).
    bool begin(const std::function<const SheetKind&(CaseSheet&)>& chooseTemplate);
    // Images (when the kind has them), the database closed, the page ended.
    void finish();
    // The steps of begin apart, for sheets that fill a page their caller opened: the case sought
    // (false as begin), the sheet's own page opened with its header, or the caller's page taken over
    // with the header and handed back unended with the database closed.
    bool find();
    void openPage();
    void usePage(std::unique_ptr<report::Page>& callerPage);
    void returnPage(std::unique_ptr<report::Page>& callerPage);

    dao::Variant mainField(const std::string& field);
    double number(const char* screen, int n);
    std::string text(const char* screen, int n);

    // Texts: left-aligned from x, right-aligned ending at x; `narrow` > 0 lowers the first font size
    // to it when the text is longer than `limit` Shift-JIS bytes (the default font comes back after).
    void left(long x, long y, const std::string& s, int narrow = 0, int limit = 0);
    void right(long x, long y, const std::string& s);
    // Right-aligned at x within `width`: a longer text is narrowed to keep clear of what stands left of it.
    void right(long x, long y, const std::string& s, long width);
    // Left-aligned from x within `room` (up to the next value or word of its line), narrowed there,
    // and on the lines `depth` below y leaves it when it is longer still.
    void leftWithin(long x, long y, const std::string& s, long room, long depth = 0);
    // The width a text takes at the page's current font: what a value right of it leaves the one
    // before it on its line.
    long widthOf(const std::string& s);
    void mark(long x, long y, long w);
    void small(long x, long y);
    // The mark of the first word equal to `value`, moved right by dx; nothing when none is (a choice
    // of two words or more left blank is named by the print check).
    void markWord(long dx, const std::string& value, std::initializer_list<WordMark> marks);
    // The same for a choice that may stay unanswered (the side of a circumstance there may be none
    // of, a district plan's provisions a case may have none of): never named.
    void markOptionalWord(long dx, const std::string& value, std::initializer_list<WordMark> marks);
    // A choice of `words` ("a・b・c") left blank in `value`: named by the print check, as its marks print none.
    void noteUnchosen(const std::string& value, const std::string& words);
    // The small mark of the road kind's word on the road line (the words' places `xs`, moved right by
    // dx): 他 for a kind the line does not name; none entered marks no word and the check names it.
    void markRoadKind(const std::string& road, const long (&xs)[5], long y, long dx = 0);
    void line(long x1, long y1, long x2, long y2);
    void tick(long x, long y);
    void item(const std::string& name, const std::string& s);
    void show(const std::string& name, bool on);
    void pen(int style, int width, long colour);
    void lineStyle(int style);
    void font(int width);
    void defaultFont();

    std::unique_ptr<report::Page>& page();
    // The open case database and the sheet's arguments, for sheets that read further tables.
    dao::Database& database() { return tables_.db; }
    const SheetArgs& args() const { return args_; }

private:
    void header();
    const SheetKind* kind_;
    SheetArgs args_;
    // The case's card values, read in one query per table: (screen, value number) -> 値.
    using Values = std::map<std::pair<std::string, int>, dao::Variant>;
    void readValues(const char* table, Values& into);

    // The open case database and what the sheet reads of it, and the page being filled.
    struct CaseSheetTables {
        dao::Database db;
        dao::Recordset main;
        Values numbers, texts;
    } tables_;
    std::unique_ptr<report::Page> SheetPage;
    bool open_ = false;
};

// Number texts: the ordinary pattern (zero under "#" prints nothing, "0.0" prints "0.0"), the print
// pattern (zero under a pattern with "0" prints nothing), the era year ("元" for 1) and the signed rate.
std::string plain(double v, const char* pattern);
std::string printed(double v, const char* pattern);
std::string eraYear(double v);
std::string rate(double v);

// The road kind word a sheet's small mark goes on: 0 国, 1 the prefectural word, 2 the municipal
// word, 3 私, 4 他 (any other value), -1 none (no kind entered marks nothing: a mark on 他 would say
// the road is of another kind); and the text the road-kind line takes for the value (nullptr: the
// template's stays).
int roadKindWord(const std::string& road);
const char* roadKindList(const std::string& road);

}  // namespace SO_JRI_PRN
