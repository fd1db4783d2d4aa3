// The worksheet's four prints from its marked rows: the statement of grounds (OPT-04 / OPT-04-2), its
// list (OPT-04-1), the summary of the expert-opinion worksheet (OPT-08) and the expert-opinion list
// (OPT-08-1). Values go to the positions of the official forms; a value too wide for its column is
// drawn narrower rather than over the column's rules or its neighbour.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <set>

#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/document_print.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "output/print_v7_text.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace {

std::string pageNo(int k) { return "№ " + std::to_string(k); }
std::string slot(int j) { return std::to_string(j); }
std::string oneDecimal(double v) { return KELMAR::FormatOneDecimal(v); }
std::string dec1(double v) { return PRINT_V7::FormatPattern(v, "##0.0"); }
std::string plain(double v) { return opinion::NumberText(v); }  // a value in its plain form

using Sheet = opinion::PrintSheet;
using PrintJob = opinion::DocumentPrintJob;

// The statement's block of a land prints its first opinion (of its base) or its second (its own).
constexpr const char* kOpinions = "①意見価格・②意見価格";

}  // namespace

std::set<std::string> SO_OPT_11::ItemsWritten(const std::string& templateName) { return opinion::ItemsWrittenTo(templateName); }

// Gathers the rows whose column 1 holds "1", in sheet order, into printRows_ and, at the same
// index, their base names into printBases_. statementPages reads both vectors by one running line
// number, so a row pushed here needs an entry in both, even an empty one. With statements set,
// rows with a nonzero column 3 are left out. Returns false after a message when no row qualifies,
// and the callers then stop before a print job begins.
bool SO_OPT_11::buildPrintList(bool statements) {
    printRows_.clear();
    printBases_.clear();
    PrnSpread.setMaxRows(0);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (text(1, r) != "1") continue;
        if (statements && c(3, r) != 0) continue;
        printRows_.push_back(r);
        // A base name is looked up only for the statement prints and only with Check1[4] ticked;
        // column 27 of the row names the base.
        printBases_.push_back(statements && Check1[4].checked() ? PRN_Oya_Name_Get(r, text(27, r)) : std::string());
    }
    PrnSpread.setMaxRows(static_cast<int>(printRows_.size()));
    for (std::size_t i = 0; i < printRows_.size(); ++i) {
        // The print grid is filled from row 1 while the vectors count from 0, so vector entry 0
        // lands in grid row 1.
        PrnSpread.SetText(1, static_cast<int>(i + 1), std::to_string(printRows_[i]));
        PrnSpread.SetText(2, static_cast<int>(i + 1), printBases_[i]);
    }
    if (printRows_.empty()) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return false;
    }
    return true;
}

// Names the row whose column 2 equals base, or the row itself when base is blank. Kind 公 or 基
// gives the kind and number, so 公 with 5 and 3 in columns 20 and 21 becomes "公 5－3"; other kinds
// give the name in column 19 followed directly by the number. Row 0, and a base that no row
// carries, give an empty text.
std::string SO_OPT_11::PRN_Oya_Name_Get(long row, const std::string& base) const {
    if (row == 0) return {};
    int r = static_cast<int>(row);
    const std::string b = KELMAR::TrimBlanks(base);
    if (!b.empty()) {
        // Sheet rows start at 1, so 0 can stand for not found; it also ends the search at the
        // first match when two rows carry the same number.
        r = 0;
        const int last = lastDataRow();
        for (int i = 1; i <= last && r == 0; ++i)
            if (trimmed(2, i) == b) r = i;
        if (r == 0) return {};
    }
    std::string n;
    if (c(20, r) != 0) n = plain(c(20, r));
    if (c(21, r) != 0) n += "－" + plain(c(21, r));
    const std::string kind = trimmed(18, r);
    // A kind without a number comes back empty rather than as a lone 公 or 基.
    if (kind == "公" || kind == "基") return n.empty() ? std::string() : kind + " " + n;
    std::string name = text(19, r);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + n;
}

namespace {

// The print check's rehearsal asks nothing: its pages carry no page numbers.
bool askPageNumbers() {
    return !MduPrint_V7::Rehearsing() &&
           forms::MsgBox("頁番号を印刷しますか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
}

// What the check names a row's blanks under: its land, or its row where the land has no number.
std::string rowKey(const std::string& land, int row) {
    const std::string t = KELMAR::TrimBlanks(land);
    return t.empty() ? std::to_string(row) + "行目" : t;
}

}  // namespace

// Settles the row order with the user, then gathers the marks, then hands the page drawing to the
// print check. The message box defaults to its second button, No, so a stray Enter prints nothing.
void SO_OPT_11::PRN_Hyotei(int mode) {
    if (forms::MsgBox("評定根基を出力します。\n印刷する宅地の順番はこのままで良いですか？\n\n標準宅地順に並び替えを行うには、\n"
                      "[メニューバー]－[標準地番号順に並替]を行い\n[比準ON]をしてください。\n\n\n",
                      forms::vbYesNo | forms::vbDefaultButton2) != forms::vbYes)
        return;
    // The marks are checked before a PDF file is asked for, and what the pages would print blank.
    if (!buildPrintList(true)) return;
    const bool withName = Check1[10].checked();
    // The lambda holds mode and withName by reference, so it may run only while this call is still
    // active.
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { statementPages(mode, withName); });
}

// Draws the statement from printRows_ and printBases_ as buildPrintList left them, two or five
// blocks a page. The printed or struck-out figures of columns 22 to 25 are read from the base's
// row, those of columns 28, 35 and 36 from the land's own row.
void SO_OPT_11::statementPages(int mode, bool withName) {
    PrintJob job;
    if (!job.begin(mode, *this)) return;
    const bool numbers = askPageNumbers();
    PRINT_V7::MarkPrintRunStart();
    const int perPage = Option5[1].value() ? 2 : 5;
    const std::string tmpl = withName ? "OPT-04-2.crf" : "OPT-04.crf";
    const int mode4 = locationMode();
    // These two choices make column 35 print as a whole number instead of with one decimal.
    const bool wholeCombo = Combo1[0].text() == "相乗整数" || Combo1[0].text() == "総和整数";
    // Rounds up to whole pages: 11 rows at 5 a page give (11 + 4) / 5 = 3 pages, the last with one
    // block.
    const int pages = (static_cast<int>(printRows_.size()) + perPage - 1) / perPage;
    try {
        for (int k = 1; k <= pages; ++k) {
            MduPrint_V7::Page page;
            // Leaving the loop rather than the method lets job.end below still run.
            if (!job.open(page, tmpl)) break;
            Sheet s(page, tmpl);
            // The head of the page belongs to no land, so its key is empty; the block loop sets
            // the key of the land before that land's values are written.
            s.key("");
            if (numbers) {
                s.font(360, 360);
                s.right(19500, 2800, pageNo(k), 2000);
            }
            const std::string office = ImText1[0].text();
            // An office name over 10 Shift-JIS bytes, that is more than five full-width
            // characters, takes 220 instead of 340 as its first font figure.
            s.font(QvGlobal::SjisByteLength(office) > 10 ? 220 : 340, 360);
            s.value("署名", 17200, 3700, 2300, 1, office);
            if (withName) {
                s.font(340, 340);
                s.value("評価員名（表題入力）", 0, 2300, 18000, 2, AppraiserName, 8000);
            }
            s.font(300, 300);
            for (int j = 1; j <= perPage; ++j) {
                // Index of the block in printRows_: page 2, block 3 at 5 a page gives (2 - 1) * 5
                // + 3 - 1 = 7, the eighth marked row.
                const std::size_t line = static_cast<std::size_t>((k - 1) * perPage + j - 1);
                if (line >= printRows_.size()) break;
                const int r = printRows_[line];
                // The height from which the rest of the block is offset: 4300 for the first block,
                // 8900 for the second. Changing it moves the whole block together.
                const long m = static_cast<long>(j) * 4600 - 300;
                long pr = GetOyaRow(text(27, r), false);
                // When GetOyaRow gives 0 the land stands as its own base, so p is never 0 in the
                // cell reads below.
                const int p = pr == 0 ? r : static_cast<int>(pr);
                const std::string number = text(2, r);
                s.key(rowKey(number, r));
                s.font(QvGlobal::SjisByteLength(number) > 20 ? 220 : 300, 320);
                s.value("標準地番号", 5300, m + 100, 10000, 1, number, 13500);
                if (Check1[4].checked()) {
                    s.font(300, 320);
                    const std::string kind = trimmed(18, p);
                    const std::string& base = printBases_[line];
                    // The base name goes above the figure it belongs to. For kinds other than 公
                    // and 基 that is the place of column 28, or of column 36 when column 28 is
                    // zero; for 公 and 基 it is the place of column 22. With those figures at zero
                    // no name is drawn.
                    if (kind != "公" && kind != "基") {
                        if (c(28, r) != 0) s.text(12800, m + 2300, 10000, 1, base, 2500);
                        else if (c(36, r) != 0) s.text(17400, m + 2300, 10000, 1, base, 2000);
                    } else if (c(22, p) != 0) {
                        s.text(3000, m + 2300, 10000, 1, base, 2500);
                    }
                }
                s.font(300, 320);
                if (c(25, r) != 0) MduPrint_V7::DrawRectangle(page, 2400, m + 800, 2900, m + 1300);
                if (c(36, r) != 0) MduPrint_V7::DrawRectangle(page, 12200, m + 800, 12700, m + 1300);
                s.font(350, 350);
                if (c(25, p) != 0) {
                    // A zero is struck out with a slanting line instead of being printed: in the
                    // first block, with m at 4300, from 3000, 7000 to 4500, 7600. Columns 23, 24,
                    // 28 and 35 follow the same rule.
                    if (c(22, p) == 0) MduPrint_V7::DrawLine(page, 3000, m + 2700, 4500, m + 3300);
                    else s.right(4400, m + 2800, oneDecimal(c(22, p)), 1400);
                    if (c(23, p) == 0) MduPrint_V7::DrawLine(page, 5600, m + 3200, 7100, m + 3800);
                    else s.right(6800, m + 3300, dec1(c(23, p)), 1200);
                    if (c(24, p) == 0) MduPrint_V7::DrawLine(page, 7700, m + 2200, 9200, m + 2800);
                    else s.right(9000, m + 2300, dec1(c(24, p)), 1200);
                    s.value(kOpinions, 0, m + 2800, 11200, 2, oneDecimal(c(25, p)), 1400);
                }
                if (c(36, r) != 0) {
                    if (c(28, r) == 0) MduPrint_V7::DrawLine(page, 12800, m + 2700, 14300, m + 3300);
                    else s.right(14200, m + 2800, oneDecimal(c(28, r)), 1400);
                    if (c(35, r) == 0) MduPrint_V7::DrawLine(page, 15400, m + 2200, 16900, m + 2800);
                    else s.right(16700, m + 2300, wholeCombo ? PRINT_V7::FormatPattern(opinion::Round0(c(35, r)), "0") : dec1(c(35, r)), 1200);
                    s.value(kOpinions, 0, m + 2800, 18800, 2, oneDecimal(c(36, r)), 1400);
                }
                // The statement prints the first opinion of the land's base, the second of the land:
                // with neither, the land's block says nothing.
                if (c(25, p) == 0 && c(36, r) == 0) s.value(kOpinions, 0, m + 2800, 11200, 2, "", 1400);
                // In these three location modes the remark is composed from the rates in columns
                // 30 to 34, and a land with zero in column 36 gets no remark. In the other modes
                // the free text of column 38 prints. Either way the small box is drawn only when
                // there is a remark and Check1[1] is off.
                const bool breakdown = mode4 == 2 || mode4 == 3 || mode4 == 4;
                if (breakdown) {
                    if (c(36, r) != 0) {
                        auto rate = [&](int col) { return PRINT_V7::FormatSignedRate(c(col, r), 1); };
                        s.item("AA" + slot(j), "場所的修正の内訳   街路条件 " + rate(30) + "   交通接近条件 " + rate(31) +
                                                  "   環境条件 " + rate(32) + "   行政的条件 " + rate(33) + "   その他条件 " +
                                                  rate(34));
                        if (!Check1[1].checked()) MduPrint_V7::DrawRectangle(page, 2400, m + 3900, 2900, m + 4400);
                    }
                } else {
                    s.item("A" + slot(j), text(38, r));
                    if (!Check1[1].checked() && !trimmed(38, r).empty())
                        MduPrint_V7::DrawRectangle(page, 2400, m + 3900, 2900, m + 4400);
                }
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        // The failure is reported and not passed on, so job.end still runs after a page that could
        // not be drawn.
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}

// Uses the same selection as the statement, so rows with a nonzero column 3 do not appear in its
// list either.
void SO_OPT_11::PRN_HyoteiList(int mode) {
    // The marks are checked before a PDF file is asked for, and what the pages would print blank.
    if (!buildPrintList(true)) return;
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { statementListPages(mode); });
}

// Prints one line per marked row, partly by position and partly through numbered items of the
// form, such as "B3" for the third line. Unlike the other three prints it puts a page number on
// its pages without asking.
void SO_OPT_11::statementListPages(int mode) {
    PrintJob job;
    if (!job.begin(mode, *this)) return;
    PRINT_V7::MarkPrintRunStart();
    const int perPage = 23;
    const int pages = (static_cast<int>(printRows_.size()) + perPage - 1) / perPage;
    auto num = [](double v) { return PRINT_V7::FormatNumber(v, std::string_view("#,##0.0")); };
    try {
        for (int k = 1; k <= pages; ++k) {
            MduPrint_V7::Page page;
            if (!job.open(page, "OPT-04-1.crf")) break;
            Sheet s(page, "OPT-04-1.crf");
            s.key("");
            s.font(360, 360);
            s.right(28000, 1900, pageNo(k), 3000);
            const std::string office = ImText1[0].text();
            s.font(QvGlobal::SjisByteLength(office) > 10 ? 220 : 340, 360);
            s.value("署名", 2000, 1900, 2300, 1, office);
            s.font(280, 300);
            for (int j = 1; j <= perPage; ++j) {
                const std::size_t line = static_cast<std::size_t>((k - 1) * perPage + j - 1);
                if (line >= printRows_.size()) break;
                const int r = printRows_[line];
                // Lines are 700 apart: the first stands at 3800, the twenty-third at 19200.
                const long g = static_cast<long>(j) * 700 + 3000 + 100;
                s.key(rowKey(text(2, r), r));
                // The running number continues across pages, so the first line of page 2 is 24.
                s.text(1000, g, 700, 2, std::to_string(line + 1), 700);
                s.item("B" + slot(j), text(2, r));
                if (c(6, r) != 0) s.right(5000, g, num(c(6, r)), 1200);
                if (c(7, r) != 0) s.right(6500, g, num(c(7, r)), 1400);
                if (c(11, r) != 0) s.right(7500, g, num(c(11, r)), 900);
                s.item("C" + slot(j), text(18, r));
                // A blank separates name and number here, where PRN_Oya_Name_Get joins a name and
                // its number directly.
                std::string d = trimmed(19, r);
                if (c(20, r) != 0) d += " " + plain(c(20, r));
                if (c(21, r) != 0) d += "－" + plain(c(21, r));
                s.item("D" + slot(j), d);
                if (c(22, r) != 0) s.right(11900, g, num(c(22, r)), 1500);
                // Columns 23, 24, 28 and 30 to 35 print a zero as 0.0, while a zero in columns 6,
                // 7, 11, 22, 25 or 36 leaves its place without a figure.
                s.right(12900, g, num(c(23, r)), 900);
                s.right(13800, g, num(c(24, r)), 800);
                if (c(25, r) != 0) s.value(kOpinions, 0, g, 15300, 2, num(c(25, r)), 1400);
                s.item("主要標準地番号選択" + slot(j), text(27, r));
                s.right(18700, g, num(c(28, r)), 1300);
                const long edges[] = {19600, 20400, 21200, 22000, 22800, 23900};
                // Edge i belongs to column 30 + i: 19600 is column 30 and 23900 is column 35,
                // which has the wider limit of 1000.
                for (int i = 0; i < 6; ++i) s.right(edges[i], g, num(c(30 + i, r)), i == 5 ? 1000 : 750);
                if (c(36, r) != 0) s.value(kOpinions, 0, g, 25500, 2, num(c(36, r)), 1500);
                // The list prints the land's own opinions: with neither, its row says nothing of one.
                const long base = GetOyaRow(text(27, r), false);
                if (c(25, base == 0 ? r : static_cast<int>(base)) == 0 && c(36, r) == 0)
                    s.value(kOpinions, 0, g, 15300, 2, "", 1400);
                std::string other = text(38, r);
                // With Check1[7] ticked, columns 9 to 11 replace the text of column 38: 1.5, 2 and
                // 3.5 print as "1.5-2.0(3.5)". The text is dropped even when all three are zero.
                if (Check1[7].checked()) {
                    other.clear();
                    if (c(9, r) != 0) other += dec1(c(9, r)) + "-";
                    if (c(10, r) != 0) other += dec1(c(10, r));
                    if (c(11, r) != 0) other += "(" + dec1(c(11, r)) + ")";
                }
                s.item("その他" + slot(j), other);
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}

// Rows with a nonzero column 3 stay in this print, and no base names are looked up because its
// pages do not use them.
void SO_OPT_11::PRN_3(int mode) {
    // The marks are checked before a PDF file is asked for, and what the pages would print blank.
    if (!buildPrintList(false)) return;
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { summaryPages(mode); });
}

// Draws one line per marked row, 23 a page. Lands and branches share a line layout but not all
// places: column 14 ends at 17000 for a land and at 25900 for a branch.
void SO_OPT_11::summaryPages(int mode) {
    PrintJob job;
    if (!job.begin(mode, *this)) return;
    const bool numbers = askPageNumbers();
    PRINT_V7::MarkPrintRunStart();
    const int perPage = 23;
    const int pages = (static_cast<int>(printRows_.size()) + perPage - 1) / perPage;
    try {
        for (int k = 1; k <= pages; ++k) {
            MduPrint_V7::Page page;
            if (!job.open(page, "OPT-08.crf")) break;
            Sheet s(page, "OPT-08.crf");
            s.key("");
            s.font(360, 360);
            if (numbers) s.right(27800, 2000, pageNo(k), 3000);
            const std::string office = KELMAR::TrimBlanks(ImText1[0].text());
            // The suffix is added only to a name that is there; otherwise an office left blank
            // would print as a lone 署 and no longer count as empty.
            s.value("署名", 23000, 2000, 4000, 1, office.empty() ? office : office + " 署", 4000);
            s.font(300, 300);
            for (int j = 1; j <= perPage; ++j) {
                const std::size_t line = static_cast<std::size_t>((k - 1) * perPage + j - 1);
                if (line >= printRows_.size()) break;
                const int r = printRows_[line];
                // g carries the main figures, while the bracketed columns 13 and 15 stand at y +
                // 150, slightly lower. On the first line y is 3700 and g is 3800.
                const long y = static_cast<long>(j) * 700 + 3000, g = y + 100;
                const bool branch = c(3, r) != 0;
                s.key(rowKey(text(2, r), r));
                s.font(280, 300);
                s.text(1000, g, 2000, 2, std::to_string(line + 1), 900);
                s.item("B" + slot(j), text(2, r));
                s.item("C" + slot(j), text(4, r));
                s.item("D" + slot(j), text(5, r));
                s.font(350, 350);
                if (c(6, r) != 0) s.right(14200, g, "(" + oneDecimal(c(6, r)) + ")", 1700);
                // A land's own opinion, a branch's opinion by its base: the one its row stands for.
                if (c(7, r) != 0 || !branch) s.value("本年意見価格", 0, g, 15100, 2, c(7, r) != 0 ? oneDecimal(c(7, r)) : "", 850);
                if (!branch && c(14, r) != 0) s.right(17000, g, PRINT_V7::FormatNumber(c(14, r), std::string_view("###.#")), 1700);
                const long rateEdges[] = {18300, 19300, 20300};
                for (int i = 0; i < 3; ++i)
                    if (c(9 + i, r) != 0) s.right(rateEdges[i], g, dec1(c(9 + i, r)), 900);
                s.font(300, 350);
                if (c(12, r) != 0) s.right(21700, g, oneDecimal(c(12, r)), 1300);
                s.font(280, 300);
                if (c(13, r) != 0) s.right(22700, y + 150, "(" + dec1(c(13, r)) + ")", 900);
                if (c(15, r) != 0) s.right(23700, y + 150, "(" + dec1(c(15, r)) + ")", 900);
                s.font(350, 350);
                if (c(16, r) != 0) s.right(24500, g, dec1(c(16, r)), 700);
                if (branch && c(14, r) != 0) s.right(25900, g, PRINT_V7::FormatNumber(c(14, r), std::string_view("###.#")), 1300);
                // A branch without a figure in column 17 still passes an empty value, which lets
                // the print check name the gap. A land with zero there passes nothing.
                if (c(17, r) != 0 || branch)
                    s.value("枝の意見価格", 0, g, 28100, 2, c(17, r) != 0 ? oneDecimal(c(17, r)) : "", 2100);
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}

void SO_OPT_11::PRN_4(int mode) {
    // The marks are checked before a PDF file is asked for, and what the pages would print blank.
    if (!buildPrintList(false)) return;
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { opinionListPages(mode); });
}

// Fills its lines through named items, a column letter followed by the line number on the page, so
// the positions come from the template and the letters must match its item names. A page takes 24
// lines, one more than the summary.
void SO_OPT_11::opinionListPages(int mode) {
    PrintJob job;
    if (!job.begin(mode, *this)) return;
    const bool numbers = askPageNumbers();
    PRINT_V7::MarkPrintRunStart();
    const int perPage = 24;
    const int pages = (static_cast<int>(printRows_.size()) + perPage - 1) / perPage;
    try {
        for (int k = 1; k <= pages; ++k) {
            MduPrint_V7::Page page;
            if (!job.open(page, "OPT-08-1.crf")) break;
            Sheet s(page, "OPT-08-1.crf");
            s.key("");
            s.font(360, 360);
            if (numbers) s.right(27800, 1300, pageNo(k), 3000);
            const std::string office = KELMAR::TrimBlanks(ImText1[0].text());
            s.value("署名", 23000, 1300, 4000, 1, office.empty() ? office : office + " 署", 4000);
            for (int j = 1; j <= perPage; ++j) {
                const std::size_t line = static_cast<std::size_t>((k - 1) * perPage + j - 1);
                if (line >= printRows_.size()) break;
                const int r = printRows_[line];
                const std::string sj = slot(j);
                const bool branch = c(3, r) == 1;
                s.key(rowKey(text(2, r), r));
                auto item = [&](const char* name, const std::string& v) { s.item(name + sj, v); };
                item("A", std::to_string(line + 1));
                item("B", text(2, r));
                item("C", text(18, r));
                // Both parts print as soon as either is nonzero, padded to two and three digits: 5
                // and 3 give "05－003".
                item("D", c(20, r) != 0 || c(21, r) != 0 ? PRINT_V7::FormatPattern(c(20, r), "00") + "－" + PRINT_V7::FormatPattern(c(21, r), "000") : "");
                item("E", text(27, r));
                item("F", text(4, r));
                item("G", text(5, r));
                item("H", c(6, r) != 0 ? oneDecimal(c(6, r)) : "");
                item("I", c(7, r) != 0 ? oneDecimal(c(7, r)) : "");
                const char* rates[] = {"J", "K", "L", "M"};
                // Items J to M take columns 8 to 11 in turn; a zero is written as an empty text,
                // not as 0.0.
                for (int i = 0; i < 4; ++i) item(rates[i], c(8 + i, r) != 0 ? dec1(c(8 + i, r)) : "");
                item("N", c(14, r) != 0 ? PRINT_V7::FormatNumber(c(14, r), std::string_view("###.#")) : "");
                item("O", c(12, r) != 0 ? oneDecimal(c(12, r)) : "");
                // Items P, Q and R hold figures of a branch; on the line of a land they are
                // written empty.
                item("P", branch && c(17, r) != 0 ? oneDecimal(c(17, r)) : "");
                // A branch's row stands for its opinion by its base: without it the row says nothing.
                if (branch && c(17, r) == 0) s.value("枝の意見価格", 0, 0, 0, 2, "");
                item("Q", branch && c(16, r) != 0 ? dec1(c(16, r)) : "");
                item("R", branch && c(15, r) != 0 ? dec1(c(15, r)) : "");
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}
