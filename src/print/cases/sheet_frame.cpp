/*
 * Fills and prints one case sheet. A fill starts by finding the case in its database and copying
 * its numbers and texts into maps; then a page is opened, or taken from the caller, and its header
 * written. The drawing calls put values, marks and lines on that page until finish() ends it or
 * returnPage() hands it back. The page count, the written item names and the page observer are
 * shared by all sheets in the process. Reads and item writes run through sheetQuietly, so one
 * failing field does not stop the sheet.
 */
#include "print/cases/sheet_frame.h"

#include <functional>
#include <map>

#include "cases/case_kinds.h"
#include "cases/development/case_map_images.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "platform/report/page.h"
#include "print/cases/case_sheets.h"
#include "print/checks/page_checks.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {

// Raised in finish() after the page has ended, so a page handed back through returnPage() is not
// counted here.
int pagesEnded = 0;
std::function<void(report::Page&)>& pageObserver() {
    static std::function<void(report::Page&)> f;
    return f;
}
std::map<std::string, std::set<std::string>>& itemsByTemplate() {
    static std::map<std::string, std::set<std::string>> m;
    return m;
}

// A throw skips the rest of `f` too, so each call should wrap no more than may be lost together.
void sheetQuietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // A value or item a sheet cannot reach leaves that field empty; the sheet goes on.
    }
}

// Strips half-width spaces at both ends; tabs and full-width spaces stay. A text of spaces alone
// becomes empty.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

int SheetPagesPrinted() { return pagesEnded; }
// Measures by difference, so earlier pages do not matter: 7 before and 9 after gives 2.
int SheetPagesAdded(const std::function<void()>& print) {
    const int before = pagesEnded;
    print();
    return pagesEnded - before;
}
// Asking for an unknown template adds an empty set for it. The reference lasts until
// ResetSheetCounters() clears the map.
const std::set<std::string>& SheetItemsWritten(const std::string& templateName) { return itemsByTemplate()[templateName]; }
void SetSheetPageObserver(std::function<void(report::Page&)> observer) { pageObserver() = std::move(observer); }

// The page observer survives a reset.
void ResetSheetCounters() {
    pagesEnded = 0;
    itemsByTemplate().clear();
}

std::string plain(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }
std::string printed(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }
// The cast drops the fraction: 5.9 is formatted as year 5.
std::string eraYear(double v) { return KELMAR::FormatEraYear(std::int32_t(v), "#"); }
std::string rate(double v) { return PRINT_V7::FormatSignedRate(v, 0); }

// Keeps the address of `kind`, not a copy, so the SheetKind must outlive the sheet. The same holds
// for one returned by chooseTemplate.
CaseSheet::CaseSheet(const SheetKind& kind, SheetArgs args) : kind_(&kind), args_(std::move(args)) {}

// Covers a sheet dropped between find() and finish(); open_ prevents a second close.
CaseSheet::~CaseSheet() {
    if (open_) KELMAR::CloseDatabase(tables_.db);
}

std::unique_ptr<report::Page>& CaseSheet::page() { return SheetPage; }

bool CaseSheet::begin() { return begin({}); }

bool CaseSheet::begin(const std::function<const SheetKind&(CaseSheet&)>& chooseTemplate) {
    if (!find()) return false;
    // The switch comes after find(), so the database and the missing-case message belong to the
    // first kind, while the template, header settings and images follow the chosen one.
    if (chooseTemplate) kind_ = &chooseTemplate(*this);
    openPage();
    return true;
}

bool CaseSheet::find() {
    // Rejects the key when both parts are empty; a name with number 0 is still sought.
    if (args_.caseName.empty() && args_.caseNumber == 0) return false;
    const std::string path = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + kind_->database;
    if (!QvGlobal::FileExists(path)) return false;
    if (!KELMAR::OpenDatabase(tables_.db, path)) return false;
    // Set before the table is opened, so the destructor closes the database if a later step
    // throws.
    open_ = true;
    tables_.main = tables_.db.openTable("主テーブル", "IDX1");
    tables_.main.Seek("=", {args_.caseName, args_.caseNumber});
    if (tables_.main.NoMatch()) {
        // The message is added quietly so that a failure in it cannot skip the close below.
        if (kind_->masterWord)
            sheetQuietly([&] {
                SO_KEISAN::AddCheckMessage(SO_KEISAN::CheckMessages(), args_.standardLand,
                                           "で採用している、" + trimmed(args_.caseName) + "－" +
                                               PRINT_V7::FormatPattern(args_.caseNumber, "######") + "の事例が、" +
                                               kind_->masterWord + "の中に存在しません。確認をしてください！");
            });
        KELMAR::CloseDatabase(tables_.db);
        open_ = false;
        return false;
    }
    // After these two reads number() and text() work from memory, while mainField() still needs
    // the open recordset.
    readValues("実数テーブル", tables_.numbers);
    readValues("文字テーブル", tables_.texts);
    return true;
}

void CaseSheet::openPage() {
    long bx = 0, by = 0;
    // Values outside 0 to 4 fall back to 0: 4 stays, 5 and -1 become 0.
    int quality = args_.quality < 0 || args_.quality > 4 ? 0 : args_.quality;
    MduPrint_V7::OpenTemplatePage(SheetPage, MduPrint_V7::TemplatePath(std::string(kind_->templateName) + ".crf"),
                                  args_.printMode, bx, by, args_.duplex, 0, true, true, "", quality, args_.duplexKind);
    MduPrint_V7::SetDefaultPageFont(SheetPage);
    header();
}

// Takes ownership: the caller's pointer is empty until returnPage() moves the page back. Without
// that call the page goes with this sheet.
void CaseSheet::usePage(std::unique_ptr<report::Page>& callerPage) {
    SheetPage = std::move(callerPage);
    MduPrint_V7::SetDefaultPageFont(SheetPage);
    header();
}

void CaseSheet::returnPage(std::unique_ptr<report::Page>& callerPage) {
    if (open_) KELMAR::CloseDatabase(tables_.db);
    open_ = false;
    callerPage = std::move(SheetPage);
}

void CaseSheet::header() {
    if (!args_.standardLand.empty()) {
        item("標準地番号1", args_.standardLand);
        // Exactly 30 bytes, or 15 full-width characters, does not pass the length test; 16
        // characters make 32 and do. The option set to 1 forces left alignment whatever the
        // length.
        const bool leftAligned = (kind_->headerLengthTest && QvGlobal::SjisByteLength(args_.standardLand) > 30) ||
                                 core::fileSettings().Set01Options[56] == 1;
        if (kind_->headerAlignment)
            sheetQuietly([&] { MduPrint_V7::CrObjects(SheetPage, "標準地番号1").Alignment(leftAligned ? 0 : 2); });
    }
    if (!args_.symbol.empty()) left(4200, kind_->symbolY, args_.symbol);
}

// Needs a successful find() and a page, since the close here does not look at open_.
void CaseSheet::finish() {
    if (kind_->imageKind)
        SetMapImages(SheetPage, true, kind_->imageKind, args_.caseName, args_.caseNumber, 0, 0);
    KELMAR::CloseDatabase(tables_.db);
    open_ = false;
    // Runs while the page is still alive, with its images placed but the template layer not yet
    // drawn.
    if (pageObserver() && SheetPage) pageObserver()(*SheetPage);
    // The template's own drawing and items print with the page.
    MduPrint_V7::DrawLayer(SheetPage, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(SheetPage, args_.printMode);
    ++pagesEnded;
}

namespace {

// Screen names compare as the index compares them: ASCII letters without regard to case.
std::string screenKey(std::string s) {
    // Works byte by byte, which suits UTF-8: the bytes of Japanese characters lie outside a to z
    // and stay as they are.
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return s;
}

}  // namespace

// The table name is joined into the SQL, so pass fixed names; the case key goes in as parameters.
void CaseSheet::readValues(const char* table, Values& into) {
    sheetQuietly([&] {
        auto rs = tables_.db.openRecordset(std::string("SELECT フォーム名, コントロール番号, 値 FROM ") + table +
                                        " WHERE 管理名 = ? AND 管理番号 = ?",
                                    {args_.caseName, args_.caseNumber});
        // emplace keeps the first row of a repeated key. A control number that is not a whole
        // number is filed under 0, and a throw midway keeps the rows already read.
        for (; !rs.Eof(); rs.MoveNext())
            into.emplace(std::make_pair(screenKey(rs[0].value().toText()), text::wholeNumber<int>(rs[1].value().toDouble()).value_or(0)), rs[2].value());
    });
}

dao::Variant CaseSheet::mainField(const std::string& field) {
    dao::Variant v;
    sheetQuietly([&] { v = tables_.main[field].value(); });
    return v;
}

// Returns 0 for a missing, null or unreadable value, so callers cannot tell these from an entered
// 0.
double CaseSheet::number(const char* screen, int n) {
    const auto it = tables_.numbers.find({screenKey(screen), n});
    double v = 0;
    if (it != tables_.numbers.end()) sheetQuietly([&] { v = KELMAR::NullToZero(it->second).toDouble(); });
    return v;
}

std::string CaseSheet::text(const char* screen, int n) {
    const auto it = tables_.texts.find({screenKey(screen), n});
    std::string v;
    if (it != tables_.texts.end()) sheetQuietly([&] { v = KELMAR::NullToText(it->second).toText(); });
    return v;
}

// A value keeps inside its column: a text too long for it narrows there, never over a rule of the
// form (MduPrint_V7::DrawTextInColumn).
void CaseSheet::left(long x, long y, const std::string& s, int narrow, int limit) {
    if (s.empty()) return;
    // With limit 20, ten full-width characters keep the font and eleven are narrowed. A limit of 0
    // narrows every non-empty text.
    const bool narrowed = narrow > 0 && QvGlobal::SjisByteLength(s) > limit;
    if (narrowed) font(narrow);
    MduPrint_V7::DrawTextInColumn(SheetPage, x, y, 10000, 1, s);
    // Goes back to the default font, not to one the caller had set with font().
    if (narrowed) defaultFont();
}

void CaseSheet::right(long x, long y, const std::string& s) {
    if (s.empty()) return;
    MduPrint_V7::DrawTextInColumn(SheetPage, 0, y, x, 3, s);  // the engine's code of right alignment
}

void CaseSheet::right(long x, long y, const std::string& s, long width) {
    if (s.empty()) return;
    // The column starts at x - width so that it ends at x: x 10000 and width 3000 span 7000 to
    // 10000.
    MduPrint_V7::DrawTextInColumn(SheetPage, x - width, y, width, 3, s, width);
}

void CaseSheet::leftWithin(long x, long y, const std::string& s, long room, long depth) {
    if (s.empty()) return;
    MduPrint_V7::DrawTextInColumn(SheetPage, x, y, 10000, 1, s, room, depth);
}

long CaseSheet::widthOf(const std::string& s) {
    const auto& f = SheetPage->font();
    // Counts half a font width per Shift-JIS byte: "ABあ" is 4 bytes, so at font width 300 it takes
    // 600.
    return long(QvGlobal::SjisByteLength(s)) * f.width / 2;
}

void CaseSheet::mark(long x, long y, long w) { Sou_jirei::DrawOptionMark(SheetPage, x, y, w); }
void CaseSheet::small(long x, long y) { Sou_jirei::DrawOptionMark(SheetPage, x, y, 0, true); }

void CaseSheet::markOptionalWord(long dx, const std::string& value, std::initializer_list<WordMark> marks) {
    for (const auto& m : marks)
        if (PRINT_V7::SameWord(value, m.value)) {
            // A width of 0 selects the small mark. The return stops at the first match, so at most
            // one word is marked.
            m.w == 0 ? small(m.x + dx, m.y) : mark(m.x + dx, m.y, m.w);
            return;
        }
}

void CaseSheet::markWord(long dx, const std::string& value, std::initializer_list<WordMark> marks) {
    markOptionalWord(dx, value, marks);
    // A lone word is a yes-or-no mark, not a choice, so leaving it blank is not noted.
    if (marks.size() < 2) return;
    std::string words;
    for (const auto& m : marks) words += (words.empty() ? "" : "・") + std::string(m.value);
    noteUnchosen(value, words);
}

void CaseSheet::noteUnchosen(const std::string& value, const std::string& words) {
    // A choice of words with none chosen prints none of its marks: the check names it as a blank.
    if (MduPrint_V7::PrintsBlank(value) && SheetPage) SheetPage->noteValue("「" + words + "」の選択", "", false);
}
void CaseSheet::markRoadKind(const std::string& road, const long (&xs)[5], long y, long dx) {
    // `k` indexes the places directly, so `xs` must follow the order of roadKindWord's results 0
    // to 4.
    if (const int k = roadKindWord(road); k >= 0) small(xs[k] + dx, y);
    else noteUnchosen(road, "国・県・市・私・他");
}
void CaseSheet::line(long x1, long y1, long x2, long y2) { MduPrint_V7::DrawLine(SheetPage, x1, y1, x2, y2); }

void CaseSheet::tick(long x, long y) {
    line(x, y + 100, x + 100, y + 300);
    line(x + 100, y + 300, x + 300, y);
}

void CaseSheet::item(const std::string& name, const std::string& s) {
    // Recorded before the write is tried, so the set also holds names whose write failed.
    itemsByTemplate()[kind_->templateName].insert(name);
    sheetQuietly([&] { MduPrint_V7::SetItemText(SheetPage, name, s); });
}

void CaseSheet::show(const std::string& name, bool on) {
    itemsByTemplate()[kind_->templateName].insert(name);
    sheetQuietly([&] { MduPrint_V7::CrObjects(SheetPage, name).Visible(on); });
}

void CaseSheet::pen(int style, int width, long colour) { MduPrint_V7::SetPen(SheetPage, style, width, colour); }
void CaseSheet::lineStyle(int style) { MduPrint_V7::SetLineStyle(SheetPage, style); }
void CaseSheet::font(int width) { MduPrint_V7::SetPageFont(SheetPage, width, 300); }
void CaseSheet::defaultFont() { MduPrint_V7::SetDefaultPageFont(SheetPage); }

namespace {
bool anyWord(const std::string& v, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (PRINT_V7::SameWord(v, w)) return true;
    return false;
}
}  // namespace

int roadKindWord(const std::string& road) {
    // Only blanks (half- or full-width): no kind given. The bytes of U+3000 are E3 80 80.
    if (road.find_first_not_of(" \t\xE3\x80") == std::string::npos) return -1;
    if (PRINT_V7::SameWord(road, "国道")) return 0;
    if (anyWord(road, {"都道府県道", "都道", "道道", "府道", "県道", "区道"})) return 1;
    if (anyWord(road, {"市町村道", "市道", "町道", "村道"})) return 2;
    if (PRINT_V7::SameWord(road, "私道")) return 3;
    return 4;
}

// Gives nullptr for words outside the table, such as 国道, 私道 or 都道府県道, so test the result before
// use.
const char* roadKindList(const std::string& road) {
    static const std::pair<const char*, const char*> lists[] = {
        {"都道", "国　・　都　・　市　・　私　・　他"}, {"道道", "国　・　道　・　市　・　私　・　他"},
        {"府道", "国　・　府　・　市　・　私　・　他"}, {"県道", "国　・　県　・　市　・　私　・　他"},
        {"市道", "国　・　県　・　市　・　私　・　他"}, {"区道", "国　・　区　・　市　・　私　・　他"},
        {"町道", "国　・　県　・　町　・　私　・　他"}, {"村道", "国　・　県　・　村　・　私　・　他"}};
    for (const auto& [word, text] : lists)
        if (PRINT_V7::SameWord(road, word)) return text;
    return nullptr;
}

}  // namespace SO_JRI_PRN

namespace Sou_jirei {

// `x` is the centre of the word. At x 5000, y 1000 and width 600 the box runs from 4600 to 5400
// and from 800 to 1250; the small mark ignores `width` and spans 4800 to 5200 and 800 to 1200.
void DrawOptionMark(std::unique_ptr<report::Page>& page, long x, long y, long width, bool small) {
    // Around the option word that lies in the box, clear of it and of the words beside it.
    if (small)
        MduPrint_V7::DrawMarkAround(page, x - 200, y - 200, x + 200, y + 200);
    else
        MduPrint_V7::DrawMarkAround(page, x - width / 2 - 100, y - 200, x + width / 2 + 100, y + 250);
}

}  // namespace Sou_jirei
