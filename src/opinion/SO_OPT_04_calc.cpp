// The row arithmetic of the older worksheet form: the principal land's opinion price from its
// published price, the branch land's from its principal's by the location correction (typed,
// derived from the opinion price, combined from the condition grades, or kept while the
// environment grade is solved back), the published prices from the yearly files, and when each runs.
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_11_1.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/yearly_prices.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "store/creator.h"

namespace op = opinion;

namespace {

// RoundByMode(v, 1, -1), 0 for a value that cannot be formed (a division by zero).
double rate104(double v) { return std::isfinite(v) ? op::Round1(v) : 0; }

std::string numberText04(double v) {
    return text::FixedDecimals(v, 0);
}

}  // namespace

// Row 0 stands for the cursor's row. The three steps run in this order because the third reads the
// correction that the second may have just written to column 21. The cursor's column, whichever
// row is passed, decides which of two linked cells gives way to the other.
void SO_OPT_04::KEISAN(int row) {
    auto& g = vaSpread1;
    const int a = g.ActiveCol();
    if (row == 0) row = g.ActiveRow();
    if (row <= 0) return;
    const bool fromOpinion = Check1[2].checked();
    const int rounding = roundingOption();
    const int mode = locationMode();
    // 1. The principal's opinion price (or, from it, the time adjustment).
    const double p = c(7, row);
    // Without a published price column 10 is emptied, unless the flag in column 55 holds the price
    // in place.
    if (p == 0) {
        if (c(55, row) == 0) g.SetText(10, row, "");
    } else {
        // An empty or zero column 8 leaves the price as it is; 125 gives a factor of 100 / 125 =
        // 0.8.
        const double s = c(8, row) != 0 ? 100 / c(8, row) : 1;
        // Solves the rate back from the opinion price: with p = 200, column 8 empty and column 10
        // = 190, column 9 becomes 95. An empty opinion price gives 100.
        if (fromOpinion) put(9, row, c(10, row) == 0 ? 100 : rate104(c(10, row) / (p * s) * 100));
        // When the rate follows from the price, column 10 is left alone unless the cursor is in
        // it; there it is formed again from the rate just rounded.
        if (!(fromOpinion && a != 10)) {
            const double r = c(9, row) != 0 ? c(9, row) / 100 : 1;
            const double v = op::RoundOpinionPrice(p * s * r, rounding);
            if (c(55, row) == 0) put(10, row, v);
        }
    }
    // 2. The location correction from the typed branch price.
    const double b = c(15, row);
    // A base of 200 and a branch price of 180 give a correction of 90.
    if (mode == 1 && b != 0) put(21, row, c(22, row) == 0 ? 100 : rate104(c(22, row) / b * 100));
    // 3. The branch price.
    if (mode == 1 && a != 21) return;
    // In mode 1 the method has normally returned by now, so this clearing mostly serves the other
    // modes. Rows of kind 鑑 and rows flagged in column 56 keep their price even without a base in
    // column 15.
    if (b == 0) {
        if (trimmed(3, row) != "鑑" && c(56, row) == 0) g.SetText(22, row, "");
        return;
    }
    // The neutral 100 is written into the cell, not just assumed, because the price below reads it
    // from there.
    if (c(21, row) == 0) g.SetText(21, row, "100");
    const double w = op::SecondOpinionPrice(b, c(21, row), rounding);
    if (c(56, row) == 0) put(22, row, w);
}

// Forms column 21 from the grades in columns 16 to 20, in mode 2 alone. It leaves the branch price
// to KEISAN, which callers run afterwards. When the grades yield no correction, column 21 keeps
// what it had.
void SO_OPT_04::Keisan2(int row) {
    if (row < 1 || locationMode() != 2) return;
    if (c(15, row) == 0) {
        vaSpread1.SetText(21, row, "");
        return;
    }
    const double grades[] = {c(16, row), c(17, row), c(18, row), c(19, row), c(20, row)};
    if (auto l = op::LocationCorrection(op::CombinationOf(Combo1[0].text()), grades, 5)) put(21, row, *l);
}

// Works backwards in mode 3: the branch price over its base gives the correction, and column 18 is
// then solved so that the five grades account for it. With no combination method chosen, both
// cells stay untouched.
void SO_OPT_04::Keisan3(int row) {
    if (row < 1 || locationMode() != 3) return;
    const op::Combination method = op::CombinationOf(Combo1[0].text());
    if (method == op::Combination::None) return;
    const double b = c(15, row);
    if (b == 0) {
        vaSpread1.SetText(21, row, "");
        vaSpread1.SetText(18, row, "");
        return;
    }
    double l = 0;
    const double ratio = c(22, row) / b * 100;
    if (std::isfinite(ratio)) l = op::RoundCorrection(method, ratio).value_or(0);
    // A correction that comes out as nothing or 0 counts as 100, meaning no adjustment.
    if (l == 0) l = 100;
    put(21, row, l);
    // Column 18 is left out of the grades passed, being the unknown. The rounded correction is
    // used, so the solved grade matches what column 21 shows.
    const auto env = op::EnvironmentDifferential(method, l, {c(16, row), c(17, row), c(19, row), c(20, row)});
    // Other grades that correct the price away leave nothing to solve for.
    if (env) put(18, row, *env);
    else vaSpread1.SetText(18, row, "");
}

// Pulls the price of the principal named in column 12 into column 15. The first row bearing that
// name in column 2 wins. On false, column 15 is unchanged; the branch price is not worked out
// here.
bool SO_OPT_04::Oya_Kakaku_Get(int row) {
    const std::string n = trimmed(12, row);
    if (n.empty()) return false;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (trimmed(2, r) == n) {
            put(15, row, c(10, r));
            return true;
        }
    return false;
}

// The opposite direction to Oya_Kakaku_Get: pushes this row's column 10 to each branch row naming
// it and works those rows out at once. It goes one level deep, so rows depending on those branches
// are not followed.
void SO_OPT_04::Oya_Kakaku_Chenge(int row) {
    const std::string n = trimmed(2, row);
    if (n.empty()) return;
    const double x = c(10, row);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (trimmed(12, r) != n) continue;
        put(15, r, x);
        KEISAN(r);
    }
}

// An empty principal means the row itself; otherwise the name is looked up in column 2, and an
// unknown one gives an empty string.
std::string SO_OPT_04::Oya_Name_Get(int row, const std::string& principal) const {
    if (row == 0) return {};
    int r = row;
    const std::string n = KELMAR::TrimBlanks(principal);
    if (!n.empty()) {
        r = 0;
        const int last = lastDataRow();
        for (int i = 1; i <= last && r == 0; ++i)
            if (trimmed(2, i) == n) r = i;
        if (r == 0) return {};
    }
    const double d = c(5, r), e = c(6, r);
    std::string number;
    if (d != 0) number = numberText04(d);
    if (e != 0) number += "－" + numberText04(e);
    // Kinds 公 and 基 are shown by kind and number, so 5 and 2 give "公 5－2"; other kinds put the
    // name from column 4 before the number.
    const std::string kind = trimmed(3, r);
    if (kind == "公" || kind == "基") return number.empty() ? std::string() : kind + " " + number;
    std::string name = text(4, r);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + number;
}

void SO_OPT_04::Kakaku_FileChck() {
    // Cleared first, so that an early return leaves no paths from a previous check.
    PriceFiles = {};
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) {
        forms::MsgBox("表題入力にて価格時点を入力してください。", forms::vbInformation);
        return;
    }
    PriceFiles = op::LocateYearlyPriceFiles();
    if (PriceFiles.koujiYear.empty()) forms::MsgBox("表題入力にて価格時点が未入力です。", forms::vbInformation);
}

// True means the point was found, even if its price is 0, in which case column 7 keeps its figure.
// False leaves the row as it was.
bool SO_OPT_04::Kakaku_Get(int row, const std::string& kind, double prefecture, const std::string& name,
                           double division, double serial) {
    HidePicker();
    if (KELMAR::TrimBlanks(kind).empty() || KELMAR::TrimBlanks(name).empty()) return false;
    if (PriceFiles.pathOf(kind).empty()) return false;
    std::optional<double> price;
    // Uses the reader Kakaku_ReCalc holds open, if there is one; a single lookup opens its own.
    if (prices_) {
        price = prices_->price(kind, prefecture, name, division, serial);
    } else {
        op::PublishedPriceReader reader(PriceFiles);
        price = reader.price(kind, prefecture, name, division, serial);
    }
    if (!price) return false;
    // Column 7 is in thousands with one decimal: 123400 becomes 123.4.
    if (*price != 0) put(7, row, CALCLIB::RoundByMode(*price / 1000, 1, -1));
    return true;
}

void SO_OPT_04::Kakaku_ReCalc() {
    if (!PriceFiles.koujiExists || !PriceFiles.chousaExists) {
        forms::MsgBox("価格時点に対応する価格情報ファイルが不足しています。\nこの機能を使うには、バージョアップが必要です。\n"
                      "処理を中断します。",
                      forms::vbInformation);
        return;
    }
    if (forms::MsgBox(PriceFiles.koujiYear + "年の公示・" + PriceFiles.chousaYear + "年の調査価格を取得します。\n" +
                          "処理を開始しても良いですか？",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    if (Check1[2].checked() &&
        forms::MsgBox("「□時点修正率は意見価格より計算する」モードになっています。\n"
                      "価格は更新されても、意見価格はそのままで、時点修正率が逆算されますが\n処理を開始しても良いですか？\n\n"
                      "※正常モードに戻す為には、一時的に\n「□時点修正率は意見価格より計算する」の印を解除してください。",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    if (locationMode() == 1 &&
        forms::MsgBox("場所的修正が「□意見価格より計算」モードになっています。\n"
                      "価格は更新されても、意見価格はそのままで、場所的修正が逆算されますが\n処理を開始しても良いですか？\n\n"
                      "※正常モードに戻す為には、一時的に\n「●通常入力」に印をつけてください。",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    {
        op::PublishedPriceReader reader(PriceFiles);
        // Points at a local object, so it must be reset before this block ends, or later lookups
        // would use a destroyed reader.
        prices_ = &reader;
        const double prefecture = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
        const int last = lastDataRow();
        for (int r = 1; r <= last; ++r) {
            if (trimmed(2, r).empty()) continue;
            // Rows whose point is not found keep their old price and are not worked out again.
            if (Kakaku_Get(r, trimmed(3, r), prefecture, text(4, r), c(5, r), c(6, r))) KEISAN(r);
        }
        prices_ = nullptr;
    }
    // A second pass, once the principals have their new prices, carries them to the branches
    // wherever those stand in the grid.
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (!trimmed(2, r).empty()) Oya_Kakaku_Chenge(r);
    forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

void SO_OPT_04::LOAD_MST_003() { op::ReadPointNameLists(KoujiNumberList, KijunNumberList); }

// Works from the figures already in the grid and fetches nothing. A row without a published price
// still hands its column 10 to its branches.
void SO_OPT_04::RecalculateAll() {
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (c(7, r) != 0) KEISAN(r);
        if (!trimmed(2, r).empty()) Oya_Kakaku_Chenge(r);
    }
}

// The order matters: fetched price and principal's price first, then the correction, then the
// row's prices, then the branches that depend on them, and last the locks, which depend on the
// finished figures.
void SO_OPT_04::cellChanged(int col, int row) {
    if (row <= 0) return;
    const int mode = locationMode();
    // Columns 3 to 6 form the lookup key, so a change to one of them fetches the price again.
    if (col >= 3 && col <= 6)
        Kakaku_Get(row, trimmed(3, row), QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode), text(4, row),
                   c(5, row), c(6, row));
    // The principal's price is fetched in every case; the later conditions just govern the cursor,
    // which goes to the next cell to fill in for the mode and stays put during a paste.
    if (col == 12 && Oya_Kakaku_Get(row) && !PasteInProgress && mode != 3)
        vaSpread1.setActiveCell(mode == 0 ? 21 : mode == 1 ? 22 : 16, row);
    if (col >= 15 && col <= 22) {
        if (mode == 2) Keisan2(row);
        else if (mode == 3) Keisan3(row);
    }
    KEISAN(row);
    if (col >= 3 && col <= 10) Oya_Kakaku_Chenge(row);
    LockWorkedCells(row);
}

void SO_OPT_04::buttonClicked(int col, int row) {
    if (row < 1) return;
    if (col == 24) {
        SO_OPT_04_1 dialog;
        dialog.Load();
        dialog.Disp(vaSpread1, row, Combo1[0].text());
        if (dialog.isLoaded()) dialog.Unload();
        // The grades it wrote make the row's correction by the row's own rounding (the dialog leaves a
        // sum as it stands), so that the price and the printed correction agree.
        if (locationMode() == 2) Keisan2(row);
        KEISAN(row);
    } else if (col == 55) {
        ColorPrincipalPrice(row);
        // Clearing the flag brings back the calculated price and passes it on to the branches.
        // When the rate is derived from the opinion price, the typed price has to stand, so
        // nothing is worked out.
        if (c(55, row) == 0 && !Check1[2].checked()) {
            KEISAN(row);
            Oya_Kakaku_Chenge(row);
        }
    } else if (col == 56) {
        ColorBranchPrice(row);
        KEISAN(row);
    }
    LockWorkedCells(row);
}

void SO_OPT_04::comboClicked() {
    HidePicker();
    // A selection made while the form is still being set up must not raise the question.
    if (!FormActivated) return;
    const int mode = locationMode();
    if (mode != 2 && mode != 3) return;
    const bool env = mode == 3;
    if (forms::MsgBox(env ? "環境条件逆算を再計算しますか？" : "場所的修正を内訳より再計算しますか？",
                      forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
        const int last = lastDataRow();
        for (int r = 1; r <= last; ++r) {
            // The correction comes before KEISAN, which takes the branch price from column 21.
            if (env) Keisan3(r);
            else Keisan2(r);
            KEISAN(r);
        }
    }
    vaSpread1.setFocus();
}
