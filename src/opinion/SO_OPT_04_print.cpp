// The older worksheet's two prints from its marked rows: the statement of grounds (OPT-04, five or
// two lands a page, on the current worksheet's form) and its list in the older columns
// (OPT-04-1-OLD, 23 lands a page). The form offers the printer and the preview.
#include <cstdio>
#include <exception>

#include "core/base/general.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/document_print.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "platform/report/page.h"
#include "platform/forms/message_box.h"

namespace {

std::string dec104(double v) { return PRINT_V7::FormatPattern(v, "##0.0"); }

constexpr char kStatement04[] = "OPT-04.crf";
constexpr char kList04[] = "OPT-04-1-OLD.crf";
// Each land prints its published-price block (意見価格 of column 10) or its comparison block (22).
constexpr const char* kOpinion04 = "意見価格";

// Names a land for the print check. A blank number falls back on the grid row, so row 7 without a
// number becomes "7行目" and can still be found by the user.
std::string rowKey04(const std::string& land, int row) {
    const std::string t = KELMAR::TrimBlanks(land);
    return t.empty() ? std::to_string(row) + "行目" : t;
}

}  // namespace

// Builds two parallel lists that the pages depend on: printRows_[k - 1] and row k of vaSpread2
// describe the same land. With rows 2, 5 and 9 marked, printRows_ is {2, 5, 9} and the helper grid
// has three rows. False means that nothing is marked and the user has been told.
bool SO_OPT_04::collectPrintRows() {
    printRows_.clear();
    // Both lists are emptied together, otherwise lands from an earlier print would remain and the
    // indexes would no longer match.
    vaSpread2.setMaxRows(0);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (text(1, r) != "1") continue;
        printRows_.push_back(r);
        const int k = static_cast<int>(printRows_.size());
        vaSpread2.setMaxRows(k);
        vaSpread2.SetText(1, k, std::to_string(r));
        // The label is looked up once here and read back by basisPages. It is filled under the
        // same check box that the page tests before printing it.
        if (Check1[4].checked()) vaSpread2.SetText(2, k, Oya_Name_Get(r, text(12, r)));
    }
    if (printRows_.empty()) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return false;
    }
    return true;
}

void SO_OPT_04::PrintBasis(int mode) {
    // The marks are checked, and what the pages would print blank, before a PDF file is asked for.
    if (!collectPrintRows()) return;
    // The pages are handed over as a callback because the check can run them as a rehearsal. The
    // marked rows are gathered beforehand, so each run of the callback works from the same list.
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { basisPages(mode); });
}

// Draws the statement forms. Each land takes a fixed band on the page and is worked out from its
// grid row, with the published-price block on the left and the comparison block on the right. A
// land with values in both columns 10 and 22 gets both blocks.
void SO_OPT_04::basisPages(int mode) {
    opinion::DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const int perPage = Option5[1].value() ? 2 : 5;
    // The rehearsal must not stop for a question. The test comes first, so during a rehearsal the
    // message box is skipped and numbers is false.
    const bool numbers = !MduPrint_V7::Rehearsing() &&
                         forms::MsgBox("頁番号を印刷しますか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    PRINT_V7::MarkPrintRunStart();
    const bool breakdownMode = locationMode() == 2;
    const std::string method = Combo1[0].text();
    // These two methods give whole-number results, which changes how column 21 is printed further
    // down.
    const bool whole = method == "相乗整数" || method == "総和整数";
    const int count = static_cast<int>(printRows_.size());
    // Rounds up to full pages: 11 lands at five a page give 10 / 5 + 1 = 3, and 10 lands give 9 /
    // 5 + 1 = 2. The count is at least 1, as collectPrintRows has refused an empty list.
    const int pages = (count - 1) / perPage + 1;
    try {
        for (int p = 1; p <= pages; ++p) {
            MduPrint_V7::Page page;
            // When a page cannot be opened the remaining ones are given up, but job.end below
            // still runs.
            if (!job.open(page, kStatement04)) break;
            opinion::PrintSheet s(page, kStatement04);
            // An empty key covers what belongs to the page as a whole. Each land sets its own key
            // before its values are printed.
            s.key("");
            if (numbers) {
                s.font(360, 360);
                s.right(19500, 2800, "№ " + std::to_string(p), 2000);
            }
            const std::string office = ImText1[0].text();
            // Names longer than 10 Shift-JIS bytes, that is five full-width characters, get the
            // smaller width so that they fit the box.
            s.font(QvGlobal::SjisByteLength(office) > 10 ? 220 : 340, 360);
            s.value("署名", 17200, 3700, 2300, 1, office);
            s.font(300, 300);
            for (int j = 1; j <= perPage; ++j) {
                // Position within the whole print, counted from 1. On page 2 with five a page, j =
                // 3 gives k = 8, which is printRows_[7] and row 8 of vaSpread2.
                const int k = perPage * (p - 1) + j;
                if (k > count) break;
                const int r = printRows_[static_cast<std::size_t>(k - 1)];
                // Top of the land's band, to which the vertical positions below are added. The
                // first land starts at 4300, the second at 8900.
                const long h = 4600L * j - 300;
                const std::string number = text(2, r);
                s.key(rowKey04(number, r));
                s.font(QvGlobal::SjisByteLength(number) > 20 ? 220 : 300, 320);
                s.value("標準地番号", 5300, h + 100, 10000, 1, number, 13500);
                if (Check1[4].checked()) {
                    s.font(300, 320);
                    const std::string label = vaSpread2.GetText(2, k);
                    const std::string kind = trimmed(3, r);
                    // The label goes beside the price it explains. Kinds 公 and 基 have it under the
                    // published price of column 7. Other lands have it in the comparison block,
                    // under column 15 if that holds a value, otherwise under column 22. Where the
                    // column concerned is zero no label is printed.
                    if (kind != "公" && kind != "基") {
                        if (c(15, r) != 0) s.text(12800, h + 2300, 10000, 1, label, 2500);
                        else if (c(22, r) != 0) s.text(17400, h + 2300, 10000, 1, label, 2000);
                    } else if (c(7, r) != 0) {
                        s.text(3000, h + 2300, 10000, 1, label, 2500);
                    }
                }
                s.font(300, 320);
                // The square marks which of the two blocks applies, judged by its result column:
                // 10 for the left one, 22 for the right one.
                if (c(10, r) != 0) MduPrint_V7::DrawRectangle(page, 2400, h + 800, 2900, h + 1300);
                if (c(22, r) != 0) MduPrint_V7::DrawRectangle(page, 12200, h + 800, 12700, h + 1300);
                s.font(350, 350);
                if (c(10, r) != 0) {
                    // A zero among the inputs of a printed block is shown as a slanting stroke, so
                    // that it is not mistaken for an entered value.
                    if (c(7, r) == 0) MduPrint_V7::DrawLine(page, 3000, h + 2700, 4500, h + 3300);
                    else s.right(4400, h + 2800, KELMAR::FormatOneDecimal(c(7, r)), 1400);
                    if (c(8, r) == 0) MduPrint_V7::DrawLine(page, 5600, h + 3200, 7100, h + 3800);
                    else s.right(6800, h + 3300, dec104(c(8, r)), 1200);
                    if (c(9, r) == 0) MduPrint_V7::DrawLine(page, 7700, h + 2200, 9200, h + 2800);
                    else s.right(9000, h + 2300, dec104(c(9, r)), 1200);
                    s.value(kOpinion04, 0, h + 2800, 11200, 2, KELMAR::FormatOneDecimal(c(10, r)), 1400);
                }
                if (c(22, r) != 0) {
                    if (c(15, r) == 0) MduPrint_V7::DrawLine(page, 12800, h + 2700, 14300, h + 3300);
                    else s.right(14200, h + 2800, KELMAR::FormatOneDecimal(c(15, r)), 1400);
                    // For the whole-number methods the rate is rounded and printed without
                    // decimals, so 97 appears as "97" where the other methods print "97.0".
                    if (c(21, r) == 0) MduPrint_V7::DrawLine(page, 15400, h + 2200, 16900, h + 2800);
                    else s.right(16700, h + 2300, whole ? PRINT_V7::FormatPattern(opinion::Round0(c(21, r)), "0") : dec104(c(21, r)), 1200);
                    s.value(kOpinion04, 0, h + 2800, 18800, 2, KELMAR::FormatOneDecimal(c(22, r)), 1400);
                }
                // A land with neither result still passes an empty opinion price under its own
                // key, so that the check before printing has a blank to report.
                if (c(10, r) == 0 && c(22, r) == 0) s.value(kOpinion04, 0, h + 2800, 11200, 2, "", 1400);
                // In breakdown mode the five rates of columns 16 to 20 are written out as one
                // sentence, provided there is a comparison result. Otherwise the free text of
                // column 23 is printed. The two use different form fields, AA1 onward and A1
                // onward.
                if (breakdownMode) {
                    if (c(22, r) != 0) {
                        auto rate = [&](int col) { return PRINT_V7::FormatSignedRate(c(col, r), 1); };
                        s.item("AA" + std::to_string(j), "場所的修正の内訳   街路条件 " + rate(16) + "   交通接近条件 " + rate(17) +
                                                            "   環境条件 " + rate(18) + "   行政的条件 " + rate(19) +
                                                            "   その他条件 " + rate(20));
                        if (!Check1[1].checked()) MduPrint_V7::DrawRectangle(page, 2400, h + 3900, 2900, h + 4400);
                    }
                } else {
                    s.item("A" + std::to_string(j), text(23, r));
                    if (!Check1[1].checked() && !trimmed(23, r).empty())
                        MduPrint_V7::DrawRectangle(page, 2400, h + 3900, 2900, h + 4400);
                }
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    // Placed after the catch so that the job is ended after a failed page as well as after the
    // last one.
    job.end();
}

void SO_OPT_04::PrintBasisList(int mode) {
    // The marks are checked, and what the pages would print blank, before a PDF file is asked for.
    if (!collectPrintRows()) return;
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { basisListPages(mode); });
}

// Same paging as the statement, with 23 lands a page. Page numbers are printed without asking, so
// no rehearsal test is needed for them here.
void SO_OPT_04::basisListPages(int mode) {
    opinion::DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    PRINT_V7::MarkPrintRunStart();
    constexpr int perPage = 23;
    const int count = static_cast<int>(printRows_.size());
    const int pages = (count - 1) / perPage + 1;
    auto num = [](double v) { return PRINT_V7::FormatNumber(v, std::string_view("#,##0.0")); };
    try {
        for (int p = 1; p <= pages; ++p) {
            MduPrint_V7::Page page;
            if (!job.open(page, kList04)) break;
            opinion::PrintSheet s(page, kList04);
            s.key("");
            s.font(360, 360);
            s.right(28000, 1900, "№ " + std::to_string(p), 3000);
            const std::string office = ImText1[0].text();
            s.font(QvGlobal::SjisByteLength(office) > 10 ? 220 : 340, 360);
            s.value("署名", 2000, 1900, 2300, 1, office);
            s.font(300, 300);
            for (int j = 1; j <= perPage; ++j) {
                const int k = perPage * (p - 1) + j;
                if (k > count) break;
                const int r = printRows_[static_cast<std::size_t>(k - 1)];
                // Lines are 700 apart: the first land stands at 3800 and the 23rd at 19200.
                const long y = 700L * j + 3100;
                const std::string sj = std::to_string(j);
                s.key(rowKey04(text(2, r), r));
                s.font(280, 300);
                // The running number continues over the pages, so page 2 begins with 24.
                s.right(3000, y, std::to_string(k), 2000);
                s.item("B" + sj, text(2, r));
                s.item("C" + sj, text(3, r));
                std::string d = trimmed(4, r);
                // The two numbers are joined to the place when they are not zero. A place with 12
                // and 3 reads as the place, a space and 12－3, and without the second number the
                // dash goes too.
                if (c(5, r) != 0) d += " " + opinion::NumberText(c(5, r));
                if (c(6, r) != 0) d += "－" + opinion::NumberText(c(6, r));
                s.item("D" + sj, d);
                if (c(7, r) != 0) s.right(10400, y, num(c(7, r)), 1500);
                // The inputs in columns 8, 9 and 15 to 21 print a zero as 0.0, whereas the prices
                // in columns 7, 10 and 22 are left out when they are zero.
                s.right(11400, y, num(c(8, r)), 900);
                s.right(12300, y, num(c(9, r)), 800);
                if (c(10, r) != 0) s.value(kOpinion04, 0, y, 14000, 2, num(c(10, r)), 1600);
                s.right(18200, y, num(c(15, r)), 1600);
                const long edges[] = {19100, 19900, 20700, 21500, 22300};
                // Columns 16 to 20 run along the five right edges, so i = 0 prints column 16 at
                // 19100 and i = 4 prints column 20 at 22300.
                for (int i = 0; i < 5; ++i) s.right(edges[i], y, num(c(16 + i, r)), i == 0 ? 800 : 700);
                s.right(23400, y, num(c(21, r)), 1000);
                if (c(22, r) != 0) s.value(kOpinion04, 0, y, 25200, 2, num(c(22, r)), 1700);
                if (c(10, r) == 0 && c(22, r) == 0) s.value(kOpinion04, 0, y, 14000, 2, "", 1600);
                s.item("主要標準地番号選択" + sj, text(12, r));
                s.item("その他" + sj, text(23, r));
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}
