// The older opinion list's arithmetic (variation rates by the rate mode, the branch price, the
// predicted sale price and its ratio), the colours of the rate columns, and the list on OPT-08-OLD
// (23 lands a page, to the printer, the preview or a PDF file).
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/base/general.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_08.h"
#include "opinion/document_print.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "platform/report/page.h"
#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"

namespace {

double factor08(double v) { return v != 0 ? v / 100 : 1; }
// RoundByMode(v, 1, -1); a value that cannot be formed is no step.
bool round1Of08(double v, double& out) {
    if (!std::isfinite(v)) return false;
    out = opinion::Round1(v);
    return true;
}
// Three significant figures of a price in thousand yen, in yen.
double sig3Thousands08(double v) { return opinion::Sig3(v * 1000) / 1000; }

std::string dec108(double v) { return PRINT_V7::FormatPattern(v, "##0.0"); }

constexpr char kList08[] = "OPT-08-OLD.crf";

}  // namespace

void SO_OPT_08::KEISAN(int row) {
    if (row == 0) row = vaSpread1.ActiveRow();
    if (row <= 0) return;
    const int mode = rateMode();
    double v = 0;
    const double u = c(7, row), y = c(9, row);
    if (mode == 1 && (u != 0 || y != 0) && round1Of08(factor08(y) / factor08(u) * 100, v)) put(8, row, v);
    if (mode == 2) {
        if (y != 0) {
            if (round1Of08(std::sqrt(y) * 10, v)) put(7, row, v), put(8, row, v);
        } else {
            put(7, row, 0);
            put(8, row, 0);
        }
    }
    const double u2 = c(7, row), d2 = c(8, row);
    if ((u2 != 0 || d2 != 0) && round1Of08(factor08(u2) * factor08(d2) * 100, v)) put(9, row, v);
    const double p = c(5, row), g = c(11, row);
    if (p != 0 && g != 0) put(13, row, sig3Thousands08(p * g / 100));
}

void SO_OPT_08::ratio(int row) {
    const double p = c(5, row), s = c(10, row);
    if (s == 0) {
        vaSpread1.SetText(14, row, "");
        return;
    }
    double v = 0;
    if (p != 0 && round1Of08(s / p * 100, v)) put(14, row, v);
}

void SO_OPT_08::cellChanged(int col, int row) {
    if (row <= 0) return;
    typedCells_.typed(vaSpread1, col, row);
    const std::string from = col == 5 || col == 10 || col == 14 ? "予想売買価格と本年意見価格"
                                                                : forms::TypedCells::captionOf(vaSpread1.GetText(col, 0));
    typedCells_.work(vaSpread1, from + "から求めた", [&] { workOutChange(col, row); });
}

void SO_OPT_08::workOutChange(int col, int row) {
    if (col >= 4 && col <= 13) KEISAN(0);
    // A ratio typed gives the predicted price; the ratio is then the one that price gives.
    if (col == 14) {
        const double p = c(5, row), r = c(14, row);
        if (p != 0 && r != 0) {
            put(10, row, sig3Thousands08(p * r / 100));
            ratio(row);
        }
    } else if (col == 5 || col == 10) {
        ratio(row);
    }
    LockWorkedCells(row);
}

void SO_OPT_08::LockWorkedCells(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    const int mode = rateMode();
    const double u = c(7, row), d = c(8, row), y = c(9, row);
    auto lock = [&](int col, bool worked) { vaSpread1.setCellProp(col, row, forms::CellProp::Lock, worked ? 1L : 0L); };
    // The halves from the year, the second half from the year and the first, the year from the halves.
    lock(7, mode == 2);
    lock(8, mode == 2 || (mode == 1 && (u != 0 || y != 0)));
    lock(9, mode == 0 && (u != 0 || d != 0));
    // The branch price from this year's price and the difference to the principal land.
    lock(13, c(5, row) != 0 && c(11, row) != 0);
    // The ratio of the predicted price to this year's, while both are there.
    lock(14, c(5, row) != 0 && c(10, row) != 0);
}

void SO_OPT_08::PredictedPrices() {
    const double m = ImNumber1[1].value();
    if (m == 0) {
        forms::MsgBox("率を入力してください");
        return;
    }
    if (forms::MsgBox("印のついている標準地の予想売買価格を計算してもよいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    const int rounding = saleRounding();
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (text(1, r) != "1" || c(5, r) == 0) continue;
        const double x = c(5, r) * m;
        put(10, r, rounding == 1 ? opinion::Sig3(x) : rounding == 2 ? opinion::Round0(x) : opinion::Round1(x));
        ratio(r);
        KEISAN(r);
    }
}

void SO_OPT_08::Disp_Color() {
    auto& g = vaSpread1;
    g.setReDraw(false);
    auto colour = [&](int col, long fore) {
        g.setCol(col);
        g.setRow(-1);
        g.setForeColor(fore);
    };
    switch (rateMode()) {
    case 0: colour(7, opinion::kBlack), colour(8, opinion::kBlack), colour(9, opinion::kRed); break;
    case 1: colour(7, opinion::kBlack), colour(8, opinion::kRed), colour(9, opinion::kBlack); break;
    default: colour(7, opinion::kRed), colour(8, opinion::kRed), colour(9, opinion::kBlack); break;
    }
    LockWorkedCells(g.ActiveRow());
    g.setReDraw(true);
}

void SO_OPT_08::PrintList(int mode) {
    std::vector<int> rows;
    vaSpread2.setMaxRows(0);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (text(1, r) != "1") continue;
        rows.push_back(r);
        vaSpread2.setMaxRows(static_cast<int>(rows.size()));
        vaSpread2.SetText(1, static_cast<int>(rows.size()), std::to_string(r));
    }
    if (rows.empty()) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return;
    }
    // The marks are checked, and what the pages would print blank, before a PDF file is asked for.
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { listPages(mode, rows); });
}

void SO_OPT_08::listPages(int mode, const std::vector<int>& rows) {
    opinion::DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const bool numbers = !MduPrint_V7::Rehearsing() &&
                         forms::MsgBox("頁番号を印刷しますか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    PRINT_V7::MarkPrintRunStart();
    const int count = static_cast<int>(rows.size());
    const int pages = (count - 1) / 23 + 1;
    try {
        for (int p = 1; p <= pages; ++p) {
            MduPrint_V7::Page page;
            if (!job.open(page, kList08)) break;
            opinion::PrintSheet s(page, kList08);
            s.key("");
            s.font(360, 360);
            if (numbers) s.right(27800, 2000, "№ " + std::to_string(p), 3000);
            const std::string office = KELMAR::TrimBlanks(ImText1[0].text());
            s.value("署名", 23000, 2000, 4000, 1, office.empty() ? office : office + "署", 4000);
            for (int k = 1; k <= 23; ++k) {
                const int n = 23 * (p - 1) + k;
                if (n > count) break;
                const int r = rows[static_cast<std::size_t>(n - 1)];
                const long base = 700L * (k - 1) + 3700;
                // Every text of the row on one baseline, that of the template's items in the middle of
                // the row (a line's em square sits 4/5 of its height above its baseline).
                auto at = [&](long height) { return base + 428 - height * 4 / 5; };
                long y = at(300);
                const std::string sk = std::to_string(k);
                const std::string land = KELMAR::TrimBlanks(text(2, r));
                s.key(land.empty() ? std::to_string(r) + "行目" : land);
                s.font(280, 300);
                s.text(1000, y, 2000, 2, std::to_string(n), 2000);
                // A short text drawn on the row's baseline, a longer one in the template's item (which
                // the short one leaves hidden): either named by the item's word when it is blank.
                auto shortOrItem = [&](int col, long x, long w, long limit, const char* item, const char* word) {
                    const std::string t = text(col, r);
                    if (QvGlobal::SjisByteLength(t) <= limit) {
                        s.visible(item + sk, false);
                        s.value(word, x, y, w, 1, t);
                    } else {
                        s.visible(item + sk, true);
                        s.item(item + sk, t);
                    }
                };
                shortOrItem(2, 3200, 3000, 17, "B", "標準地番号");
                shortOrItem(3, 5900, 3500, 23, "C", "所在地番");
                shortOrItem(4, 9600, 3500, 23, "D", "利用者の氏名");
                s.font(350, 350);
                y = at(350);
                // The land's own opinion or a branch's by its base: its row stands for one of them.
                constexpr const char* kOpinion08 = "意見価格（本年・枝）";
                if (c(5, r) != 0) s.value(kOpinion08, 0, y, 15100, 2, KELMAR::FormatOneDecimal(c(5, r)), 1850);
                if (c(5, r) == 0 && c(13, r) == 0) s.value(kOpinion08, 0, y, 15100, 2, "", 1850);
                if (c(6, r) != 0) s.right(17000, y, PRINT_V7::FormatNumber(c(6, r), std::string_view("###.#")), 1750);
                const long rateEdges[] = {18300, 19300, 20300};
                for (int i = 0; i < 3; ++i)
                    if (c(7 + i, r) != 0) s.right(rateEdges[i], y, dec108(c(7 + i, r)), i == 0 ? 1150 : 900);
                s.font(300, 350);
                if (c(10, r) != 0) s.right(21700, y, KELMAR::FormatOneDecimal(c(10, r)), 1250);
                s.font(280, 300);
                if (c(14, r) != 0) s.right(22700, at(300), "(" + dec108(c(14, r)) + ")", 900);
                s.font(350, 350);
                if (c(11, r) != 0) s.right(24300, y, dec108(c(11, r)), 1450);
                if (c(12, r) != 0) s.right(25900, y, PRINT_V7::FormatNumber(c(12, r), std::string_view("###.#")), 1450);
                if (c(13, r) != 0) s.value(kOpinion08, 0, y, 28100, 2, KELMAR::FormatOneDecimal(c(13, r)), 2050);
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    job.end();
}
