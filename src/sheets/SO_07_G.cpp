/*
 * Lists published land-price points in a grid and passes the double-clicked one on through shared
 * state. PublishedPickKind must be set before the form is activated: the first activation after a
 * load splits it into a card (1 to 4) and a land class, and reads the matching rows. A double
 * click stores the row's case key as the current case of that card, sets PublishedPicked to 1 and
 * unloads. Loading resets PublishedPicked to 0, so closing without a choice leaves it 0.
 */
#include "sheets/SO_07_G.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cases/case_state.h"
#include "core/base/window_pos.h"
#include "platform/forms/message_box.h"
#include "sheets/published_points.h"

namespace sheets {

// One instance for the whole program, built on the first call, so the kind and the picked flag
// outlive the form.
PublishedPickState& publishedPick() {
    static PublishedPickState state;
    return state;
}

SO_07_G::SO_07_G() : SO_07_G("SO_07_G") {}

SO_07_G::SO_07_G(const char* name) : Form(name, "（公）（基）事例データ一覧") {
    SSPanel2.setCaption("　　　　（公）（基）事例データ一覧");
    CSCmdBtn1.add(0).setCaption("閉じる");
    CSCmdBtn1[0].setCancel(true);
    CSCmdBtn1.onClick([this](int) { Unload(); });
    Label1.add(0).setCaption("呼出する場合・・・ダブルクリック");
    vaSpread1.setMaxCols(6);
    vaSpread1.setMaxRows(0);
    vaSpread1.setFont("ＭＳ Ｐゴシック", 9);
    static const char* const headings[] = {"", "標準地・基準地番号", " ", " ", "公示（標準）価格", "管　　理", "番号"};
    static const double widths[] = {0, 14, 5, 5, 14, 20, 7};
    // Columns count from 1 and row 0 carries the headings, so entry 0 of both arrays is padding.
    for (int c = 1; c <= 6; ++c) {
        vaSpread1.SetText(c, 0, headings[c]);
        vaSpread1.setColWidth(c, widths[c]);
    }
    vaSpread1.setOperationMode(2);   // read-only rows, picked by a double click
    vaSpread1.onCellDblClick = [this](int, int row) { pick(row); };
    vaSpread1.onGotFocus = [this] { vaSpread1.setImeMode(forms::ImeMode::Off); };
    setSize(9345, 7290);
    row({&SSPanel2});
    row({&Label1[0], forms::stretch(), &CSCmdBtn1[0]});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    onLoad = [this] {
        // A failed position restore is swallowed; the resets below must still run.
        try {
            MduWnd::RestoreWindowPos(*this);
        } catch (...) {
        }
        publishedPick().PublishedPicked = 0;
        filled_ = false;
    };
    onActivate = [this] { Fill(); };
}

// Reads once per load; later activations only report whether the form is still loaded. The flag is
// set before reading, so an activation during the message box starts no second read. A kind
// without a card leaves the grid empty and returns true.
bool SO_07_G::Fill() {
    if (filled_) return isLoaded();
    filled_ = true;
    const int kind = publishedPick().PublishedPickKind;
    const int landClass = PickKindLandClass(kind);
    if (PickKindCard(kind) == 1) return LOAD_SO_K01(landClass);
    if (PickKindCard(kind) == 2) return LOAD_SO_K02(landClass);
    if (PickKindCard(kind) == 3) return LOAD_SO_K03(landClass);
    if (PickKindCard(kind) == 4) return LOAD_SO_K04(landClass);
    return true;
}

bool SO_07_G::LOAD_SO_K03(int landClass) { return fill(3, landClass); }
bool SO_07_G::LOAD_SO_K04(int landClass) { return fill(4, landClass); }

bool SO_07_G::LOAD_SO_K01(int landClass) { return fill(1, landClass); }
bool SO_07_G::LOAD_SO_K02(int landClass) { return fill(2, landClass); }

// A missing database leaves an empty grid without a message and returns true. Only the two empty
// results warn, unload the form and return false.
bool SO_07_G::fill(int card, int landClass) {
    const PublishedPointList list = ReadPublishedPoints(card, landClass);
    vaSpread1.setMaxRows(0);
    if (list.status == PublishedListStatus::NoDatabase) return true;
    if (list.status == PublishedListStatus::Empty || list.status == PublishedListStatus::NoneOfClass) {
        forms::MsgBox(list.status == PublishedListStatus::Empty ? "公示地基準地データが存在しません！"
                                                                 : "対象事例データが存在しません！",
                      forms::vbExclamation);
        Unload();
        return false;
    }
    vaSpread1.setMaxRows(static_cast<int>(list.rows.size()));
    auto plain = [](double v) {
        char buf[32];
        // A whole number below 10^15 reads as its digits, as "%.15g" writes it, without the scan.
        if (v == std::trunc(v) && std::fabs(v) < 1e15) {
            if (v == 0) return std::string("0");
            return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr);
        }
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return std::string(buf);
    };
    auto withSeparators = [&](double v) {
        std::string digits = plain(v), out;
        const std::size_t dot = digits.find('.');
        const std::string whole = digits.substr(0, dot), rest = dot == std::string::npos ? "" : digits.substr(dot);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // Commas go where a multiple of three digits remains: 1234567.5 gives 1,234,567.5. The
            // sign test keeps -123456 from becoming -,123,456.
            if (i > 0 && (whole.size() - i) % 3 == 0 && whole[i - 1] != '-') out += ',';
            out += whole[i];
        }
        return out + rest;
    };
    int r = 0;
    for (const PublishedPointRow& p : list.rows) {
        ++r;
        vaSpread1.SetText(1, r, p.label);
        vaSpread1.SetText(2, r, plain(p.number));
        vaSpread1.SetText(3, r, plain(p.number2));
        vaSpread1.SetText(4, r, withSeparators(p.price));
        // Columns 5 and 6 form the case key that pick() reads back. The number stays without
        // separators because atof would stop at a comma.
        vaSpread1.SetText(5, r, p.caseName);
        vaSpread1.SetText(6, r, plain(p.caseNumber));
    }
    return true;
}

void SO_07_G::pick(int row) {
    // A double click on the heading row is ignored and the list stays open.
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    const int kind = publishedPick().PublishedPickKind;
    const int card = PickKindCard(kind);
    if (card != 0) {
        cases::CaseKey key{vaSpread1.GetText(5, row), std::atof(vaSpread1.GetText(6, row).c_str())};
        auto& st = cases::caseState();
        (card == 1   ? st.CurrentCaseK01
         : card == 2 ? st.CurrentCaseK02
         : card == 3 ? st.CurrentCaseK03
                     : st.CurrentCaseK04) = key;
        publishedPick().PublishedPicked = 1;
    }
    Unload();
}

}  // namespace sheets
