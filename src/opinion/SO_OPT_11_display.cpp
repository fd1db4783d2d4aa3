// What the worksheet shows: the columns of each view, the colours that tell typed, computed and
// published values apart, the current row, the comment line, the lists of the cells being entered,
// and where Enter moves the cursor.
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_columns.h"

using namespace opinion;

namespace {
constexpr long kViewOn = 0xC0E0FF;
constexpr long kViewOff = 0xE0E0E0;
}  // namespace

void SO_OPT_11::Disp_Col() {
    if (SettingsLoading) return;
    auto& g = vaSpread1;
    g.setReDraw(false);
    for (auto& o : Option8) o.setBackColor(kViewOff);
    for (int col = 1; col <= kCols; ++col) g.setColHiddenAt(col, false);
    if (Check1[8].checked()) SSPanelEda.setVisible(true);
    if (g.ActiveRow() >= 1) g.setActiveCell(8, g.ActiveRow());
    const int view = viewIndex();
    Option8[view].setBackColor(kViewOn);
    if (view == 1) {
        for (int col = 4; col <= 17; ++col) g.setColHiddenAt(col, true);
        SSPanelEda.setVisible(false);
        g.setColHiddenAt(3, true);
        g.setColHiddenAt(6, false);
        g.setColHiddenAt(7, false);
    } else if (view == 2) {
        for (int col = 18; col <= 38; ++col) g.setColHiddenAt(col, true);
    }
    SetupLocationColumns(0);
    g.setColHiddenAt(4, !Check1[6].checked());
    g.setColHiddenAt(5, !Check1[0].checked());
    const bool branches = view != 1 && Check1[8].checked();
    for (int col : {3, 15, 16, 17}) g.setColHiddenAt(col, !branches);
    if (!Check1[8].checked()) SSPanelEda.setVisible(false);
    const bool narrow = Check1[9].checked();
    const std::pair<int, double> widths[] = {{12, 7.5},  {13, 5.38}, {14, 5.0},  {15, 5.38}, {16, 5.38}, {17, 7.5},
                                             {18, 5.0},  {19, 8.5},  {20, 2.5},  {21, 4.0},  {22, 7.5},  {23, 4.38},
                                             {24, 4.38}, {25, 8.25}, {26, 3.0},  {38, 17.75}};
    for (const auto& [col, w] : widths) g.setColWidth(col, narrow ? 1.5 : w);
    g.setColHiddenAt(69, !Check1[12].checked());
    g.setColHiddenAt(70, !Check1[12].checked());
    g.setReDraw(true);
}

void SO_OPT_11::Disp_Row() {
    if (SettingsLoading) return;
    auto& g = vaSpread1;
    g.setReDraw(false);
    const int active = g.ActiveRow();
    const bool statement = viewIndex() == 1;
    for (int r = 1; r <= g.MaxRows(); ++r) g.setRowHiddenAt(r, statement && c(3, r) != 0);
    g.setActiveCell(1, active);
    g.setReDraw(true);
}

void SO_OPT_11::Disp_Color() {
    if (SettingsLoading) return;
    auto& g = vaSpread1;
    g.setReDraw(false);
    auto colour = [&](int col, long fore) {
        g.setCol(col);
        g.setRow(-1);
        g.setForeColor(fore);
    };
    colour(12, ImNumber1[1].value() != 0 ? kRed : kBlack);
    switch (locationMode()) {
    case 0: colour(35, kBlack), colour(36, kRed); break;
    case 1: colour(35, kRed), colour(36, kBlack); break;
    case 2:
    case 4: colour(35, kRed), colour(36, kRed), colour(32, kBlack); break;
    case 3:
        colour(35, kRed), colour(36, kBlack), colour(32, kRed);
        for (int col : {30, 31, 33, 34}) colour(col, kBlack);
        break;
    default: break;
    }
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        Disp_Color_Lock(1, r);
        Disp_Color_Lock(2, r);
    }
    LockWorkedCells(g.ActiveRow());
    g.setReDraw(true);
}

std::string SO_OPT_11::Oya_Combo() const {
    std::string list;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (c(25, r) != 0) list += text(2, r) + "\t";
    if (!list.empty()) list.pop_back();
    return list;
}

void SO_OPT_11::EnterCell(int, int oldRow, int newCol, int newRow) {
    baseCursorCol_ = baseCursorRow_ = 0;
    HidePickers();
    auto& g = vaSpread1;
    auto band = [&](int row, long back) {
        for (int col = 2; col <= 7; ++col) g.setCellProp(col, row, forms::CellProp::BackColor, back);
    };
    if (oldRow > 0) band(oldRow, kWhite);
    if (newRow > 0) band(newRow, kCurrentRow);
    if (newRow > 0) LockWorkedCells(newRow);
    zpfComment(newCol, newRow);
    if (newCol == 19) {
        const std::string kind = text(18, newRow);
        std::string list = kind == "公" ? KoujiNumberList : kind == "基" ? KijunNumberList : std::string();
        if (!list.empty() && list.back() == '\t') list.pop_back();
        g.setCellProp(19, newRow, forms::CellProp::ComboList, list);
    } else if (newCol == 27) {
        g.setCellProp(27, newRow, forms::CellProp::ComboList, Oya_Combo());
    }
}

void SO_OPT_11::LockWorkedCells(int row) {
    auto& g = vaSpread1;
    if (row < 1 || row > g.MaxRows()) return;
    auto lock = [&](int col, bool worked) { g.setCellProp(col, row, forms::CellProp::Lock, worked ? 1L : 0L); };
    lock(25, !LOCK_IKENKIN(1, row));
    // A row without a land number is not worked out: all of it is the user's.
    const bool numbered = !trimmed(2, row).empty();
    const std::string kind = Oya_Kubun_Check(row);
    const bool kijun = kind == "基";
    // The half-year rate the row solves for: both of a 基準地 (one is its time correction); of a
    // 公示地 or of a row with both years' prices, the first when the second is preferred, else the second.
    const bool solved = !kind.empty() || (c(6, row) != 0 && c(7, row) != 0);
    const bool lower = Check1[11].checked();
    const double thisYear = c(7, row), sale = c(12, row), base = c(28, row);
    const int mode = locationMode();
    const bool based = baseRow(row) > 0;
    lock(7, numbered && !kind.empty());
    // The rate from last year's price to this year's, while both are there (whether the row has a
    // land number or not: the two prices give it as they change).
    lock(8, c(6, row) != 0 && c(7, row) != 0);
    lock(9, numbered && (kijun || (solved && lower)));
    lock(10, numbered && (kijun || (solved && !lower)));
    lock(11, numbered);
    lock(12, numbered && ImNumber1[1].value() != 0 && thisYear != 0);
    lock(13, numbered && (sale == 0 || thisYear != 0));
    lock(17, numbered);
    lock(28, numbered && based);
    lock(32, numbered && mode == 3);
    // 通常入力 leaves the location correction to typing; 意見価格より計算 derives it while there is a
    // comparison price, the other modes always.
    lock(35, numbered && (mode == 1 ? base != 0 : mode >= 2));
    // ② of the comparison price, or this year's price in the modes that take it over; without a
    // comparison price it is cleared but on an appraised row.
    const bool second = base != 0 ? (mode == 0 || mode == 2 || mode == 4 || thisYear != 0) : trimmed(18, row) != "鑑";
    lock(36, numbered && !LOCK_IKENKIN(2, row) && second);
}

void SO_OPT_11::OpenWorkedCells(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    for (int col : {7, 8, 9, 10, 11, 12, 13, 17, 25, 28, 32, 35, 36})
        vaSpread1.setCellProp(col, row, forms::CellProp::Lock, 0L);
}

void SO_OPT_11::zpfSSKeyPress() {
    auto& g = vaSpread1;
    const int a = g.ActiveCol(), r = g.ActiveRow();
    SheetView = viewIndex();
    int tc = a, tr = r;
    const int mode = locationMode();
    if (Option2[1].value()) {
        tr = r + 1;
    } else {
        auto nextRow = [&] { tc = 2, tr = r + 1; };
        // The cell after column `from` of the row, by the order the worksheet is filled in.
        auto after = [&](int from) {
            tc = from + 1;
            switch (from) {
            case 2: tc = SheetView == 1 ? 18 : Check1[8].checked() ? 3 : 6; break;
            case 3: tc = SheetView == 1 ? 18 : 4; break;
            case 11: tc = ImNumber1[1].value() == 0 ? 12 : 14; break;
            case 12: tc = 14; break;
            case 14:
                if (Check1[8].checked()) tc = 15;
                else nextRow();
                break;
            case 17: nextRow(); break;
            case 25:
                if (c(25, r) == 0) tc = 27;
                else nextRow();
                break;
            case 27: tc = 28; break;
            case 28: tc = (mode >= 2) ? 30 : mode == 1 ? 36 : 35; break;
            case 31: tc = mode == 3 ? 33 : 32; break;
            case 34:
                if (mode == 2 || mode == 4) {
                    if (c(37, r) == 0) nextRow();
                    else tc = 36;
                } else {
                    tc = 36;
                }
                break;
            case 35:
                if (c(36, r) == 0) tc = 36;
                else if (c(37, r) == 0) nextRow();
                else tc = 36;
                break;
            case 36:
            case 38:
                if (SheetView == 0) tc = 4;
                else nextRow();
                break;
            default: break;
            }
            if (tc == 4 && !Check1[6].checked()) tc = 5;
            if (tc == 5 && !Check1[0].checked()) tc = 6;
        };
        after(a);
        // A cell the row works out (① without its tick among them) is passed by as Enter would
        // leave it.
        const auto worked = [&] { return tr == r && tc <= kCols && g.cellLong(tc, r, forms::CellProp::Lock) != 0; };
        for (int guard = 0; guard < kCols && worked(); ++guard) after(tc);
    }
    if (tr > g.MaxRows()) return;
    g.setActiveCell(tc, tr);
    EnterCell(a, r, tc, tr);
}

void SO_OPT_11::keyDown(int& keyCode) {
    auto& g = vaSpread1;
    // Taking a comparison base moved the cursor on to the breakdown: the key that took it is spent.
    const bool placed = baseCursorCol_ == g.ActiveCol() && baseCursorRow_ == g.ActiveRow();
    baseCursorCol_ = baseCursorRow_ = 0;
    if (placed && (keyCode == 13 || keyCode == 9)) {
        keyCode = 0;
        return;
    }
    if (keyCode == 13) {
        zpfSSKeyPress();
        keyCode = 0;
        return;
    }
    if (g.EditMode()) return;
    if (keyCode == 113) {  // F2
        g.setEditMode(true);
        keyCode = 0;
    } else if (keyCode == 46) {  // Delete
        int c1 = g.SelBlockCol(), r1 = g.SelBlockRow(), c2 = g.SelBlockCol2(), r2 = g.SelBlockRow2();
        if (!g.hasSelection()) c1 = c2 = g.ActiveCol(), r1 = r2 = g.ActiveRow();
        if (c1 < 1) c1 = 1, c2 = kCols;
        if (r1 < 1) r1 = 1, r2 = g.MaxRows();
        for (int r = r1; r <= r2; ++r)
            for (int col = c1; col <= c2; ++col) {
                if (g.cellLong(col, r, forms::CellProp::Lock) != 0) continue;
                if (g.cellType(col, r) == forms::CellTypeStaticText) continue;
                g.SetText(col, r, "");
            }
        keyCode = 0;
    }
}

void SO_OPT_11::ApplyRangeMode() {
    vaSpread1.setEditMode(false);
    vaSpread1.setEditModePermanent(!Check1[5].checked());
}

void SO_OPT_11::zpfComment(int col, int row) {
    LabelComment.setCaption("");
    if (col < 1 || row < 1) return;
    const std::string kind = Oya_Kubun_Check(row);
    std::string t;
    switch (col) {
    case 2: t = "主要・枝の番号を入力してください。（枝の標準地がある場合は、□設定事項の枝の列表示にチェック）"; break;
    case 3: t = "枝の標準地の場合のみ『1』を入力。枝の標準地が無い場合は、□設定事項の枝の列表示のチェック解除"; break;
    case 6:
        t = "手入力です。『基準地』の場合は仲値価格です。本年に入っている値を前年に複写したい場合は、ツール－『本年を前年へ複写』してください。";
        break;
    case 7:
        t = kind == "公"   ? "種類が『公示地』の為、本年意見価格＝①意見価格です。"
            : kind == "基" ? "種類が『基準地』の為、本年意見価格＝①意見価格です。"
                           : "比準する標準宅地であれば手入力してください。『公示地・基準地』であれば①意見価格が代入されます。";
        break;
    case 8: t = "比準する標準宅地であれば、前年価格×率により本年価格が計算されます。（入力しなくても良い）"; break;
    case 9:
        t = kind == "公"   ? "種類が『公示地』の為、上期＝手入力です。"
            : kind == "基" ? "種類が『基準地』の為、下期＝時点修正・年間変動率＝本年価格/前年価格・上期＝自動計算です。"
                           : "手入力です。【計算】－変動率代入機能あり";
        break;
    case 10:
        t = kind == "公"   ? "種類が『公示地』の為、上期＝手入力・下期＝自動計算・年間変動率＝時点修正です。"
            : kind == "基" ? "種類が『基準地』の為、下期＝時点修正・年間変動率＝本年価格/前年価格・上期＝自動計算です。"
                           : "手入力です。【計算】－変動率代入機能あり";
        break;
    case 11:
        t = kind == "公"   ? "種類が『公示地』の為、年間変動率＝時点修正です。"
            : kind == "基" ? "種類が『基準地』の為、年間変動率＝本年価格/前年価格・下期＝時点修正・上期＝自動計算です。"
                           : "本年・前年価格が入っていれば、年間変動率＝本年価格/前年価格・上期＝手入力・下期＝自動計算です。";
        break;
    case 12: t = ImNumber1[1].value() == 0 ? "手入力モードです。" : "本年価格に予想売買率を乗じています。"; break;
    case 14: t = "手入力です。"; break;
    case 18: t = "『-』半角ﾊｲﾌﾝを入力すると、1行前の種類が代入されます。"; break;
    case 19: t = "『-』半角ﾊｲﾌﾝを入力すると、1行前の番号が代入されます。"; break;
    case 26: t = "『ﾁｪｯｸ』を入れると、①意見価格は手入力した値に固定されます。"; break;
    case 27: t = "比準する親の番号を入力し、『ｴﾝﾀｰ』にて確定すると、比準価格を取得します。"; break;
    case 29: t = "場所的修正の格差を、直接手入力できますが、明細を入力することも出来ます。"; break;
    case 36:
        if (locationMode() == 1) t = "『-』半角ﾊｲﾌﾝを入力すると、本年価格が代入され、場所的修正を逆算します。";
        break;
    case 37: t = "『ﾁｪｯｸ』を入れると、②意見価格は手入力した値に固定されます。"; break;
    default: break;
    }
    if (!t.empty()) LabelComment.setCaption("※ " + t);
}
