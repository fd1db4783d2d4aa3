/*
 * Edits tables of monthly price-change rates, one INI file per region, and works out the average
 * rate that applies between a transaction date and a valuation date. Disp runs the window once and
 * keeps its rate and region name for HendoRitu and ChiikiName. In the window, the active row of
 * the region list decides which file loadRates reads and SaveRates writes. A typed cell passes
 * through rateCellChanged, chain, recompute, recomputeTotals and Validate. While busy_ is set, the
 * handlers ignore changes the code itself makes, and edited_ marks typed changes not yet saved.
 */
#include "calc/KAN_HENDO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/KAN_HENDO_DLG.h"
#include "calc/KAN_HENDO_window.h"
#include "calc/rate_files/rate_file_dialogs.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "platform/forms/backend.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/profile/ini_file.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"
#include "store/creator.h"

namespace KAN_HENDO {

namespace {

// Background of the rate-table columns the program fills in; the red below it marks the rows that
// count towards the case period.
constexpr forms::Color kHendoGrey = 0xEBEBEB;
constexpr forms::Color kHendoRed = 192;

// Outcome of the latest Disp, kept here because the window object is gone by the time a caller
// asks for it.
double lastRate = 0;
std::string lastRegion;

// A figure of a rate file or a typed cell beyond what a date part or a month count can be (1e300,
// NaN) is no figure: it shows empty, as 0 does.
int hendoWhole(double v) { return text::wholeNumber<int>(v, -999999999, 999999999).value_or(0); }

// The width is a minimum, not a limit: 7 with width 2 gives "07", while 100 gives "100". Rate-file
// sections rely on this, running ROW01 to ROW99 and then ROW100, and loading and saving must build
// them the same way.
std::string hendoDigits(double v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, hendoWhole(v));
    return buf;
}

// Zero itself gives "0", so callers that want an empty cell test for 0 first. A nonzero value
// whose whole number comes out as 0, such as 1e300, gives empty text.
std::string hendoInt(double v) {
    const int n = hendoWhole(v);
    return n == 0 && v != 0 ? std::string() : std::to_string(n);
}

std::string hendoRate(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e12) return {};  // no rate a file can mean
    return text::FixedDecimals(v, 2);
}

// Zero-padded to year/month/day, so that comparing two texts orders them as dates: "2020/09/01"
// sorts before "2020/10/01". A part that is 0 makes the whole date empty, which the callers read
// as "not entered".
std::string hendoDate(int y, int m, int d) {
    if (y == 0 || m == 0 || d == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
    return buf;
}

// The parts may be partly filled even when the answer is false, so callers must not use them then.
bool parseHendoDate(const std::string& text, int& y, int& m, int& d) {
    return std::sscanf(text.c_str(), "%d/%d/%d", &y, &m, &d) == 3 && m >= 1 && m <= 12 && d >= 1;
}

// Steps a date back by whole months, the day kept inside the month it lands in.
void hendoMonthsBack(int& y, int& m, int& d, int months, int day) {
    // Counts months from year 0 so that the division carries the year: 2021/03 less 6 months is
    // 24254 - 6 = 24248, which gives year 2020, remainder 8, hence month 9.
    int total = y * 12 + (m - 1) - months;
    y = total / 12;
    m = total % 12 + 1;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = lengths[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) last = 29;
    // Uses the day first asked for, not the one reached by the previous step. Stepping back
    // monthly from 2021/03/31 gives 02/28 and then 01/31; taking d instead would stay on the 28th.
    d = std::min(day, last);
}

// Row -1 addresses the whole column, so the property can be set while the grid still has no rows.
void colProp(forms::Grid& g, int col, forms::CellProp p, forms::PropValue v) {
    g.setCol(col);
    g.setRow(-1);
    g.setProp(p, std::move(v));
}

bool startsWithNoCase(const std::string& text, const std::string& head) {
    if (text.size() < head.size()) return false;
    // File names may hold bytes above 127, and toupper is undefined for a negative char, hence the
    // casts.
    for (size_t i = 0; i < head.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(head[i])))
            return false;
    return true;
}

}  // namespace

bool Available() { return true; }

// The handlers hide the window instead of unloading it, so its controls can still be read once the
// modal Show returns. Rate and region are stored even when the answer is false; a caller must
// check the answer before using them.
bool Disp(int mode, const std::string& jisCode, const std::string& regionName) {
    auto w = std::make_unique<Window>();
    w->Load();
    w->Prepare(mode, jisCode, regionName);
    w->Show(true);
    const bool taken = w->result();
    lastRate = w->HendoRitu();
    lastRegion = w->ChiikiName();
    if (w->isLoaded()) w->Unload();
    return taken;
}

// Months of a rate row's period s to e that fall inside the case period t to v. The dates are
// compared as text, so they must come from hendoDate. Any missing date, or a row whose start is
// after its end, counts 0.
double CaseMonths(const std::string& s, const std::string& e, const std::string& t, const std::string& v) {
    if (s.empty() || e.empty() || t.empty() || v.empty() || s > e) return 0;
    auto months = [](const std::string& from, const std::string& to) {
        return std::max(0.0, KELMAR::CountAdjustmentMonths(from, to));
    };
    // This test has to come first: a case period lying wholly inside the row also meets the next
    // condition, which would count from s instead of t. For a row 2020/01/01 to 2020/07/01 and a
    // case 2020/04/01 to 2021/01/01 the third line applies and counts from 2020/04/01 to
    // 2020/07/01.
    if (s <= t && t <= v && v <= e) return months(t, v);
    if (s <= v && v <= e) return months(s, v);
    if (s <= t && t <= e) return months(t, e);
    if (t <= s && e <= v) return months(s, e);
    return 0;
}

double HendoRitu() { return lastRate; }
std::string ChiikiName() { return lastRegion; }

// No case months means no average, which also avoids dividing by zero. The rounding arguments
// match those used for the total in recomputeTotals.
double AverageRate(double totalRate, double months) {
    if (months == 0) return 0;
    return CALCLIB::RoundByMode(totalRate / months, 1, -2);
}

// Cuts the span into periods, newest first, stepping back from the end; the oldest is shortened to
// begin exactly at the start. With 2020/01/01 to 2021/03/01 and interval 1 the starts are
// 2020/09/01, 2020/03/01 and 2020/01/01. Each period ends on the date where the one before it in
// the list starts, as Validate demands. A date that cannot be read gives an empty list.
std::vector<std::pair<std::string, std::string>> FillPeriods(const std::string& start, const std::string& end,
                                                               int interval) {
    std::vector<std::pair<std::string, std::string>> out;
    int y, m, d, sy, sm, sd;
    if (!parseHendoDate(end, y, m, d) || !parseHendoDate(start, sy, sm, sd)) return out;
    // Formats the start again so that a text such as "2020/1/1" is padded and compares correctly
    // below.
    const std::string first = hendoDate(sy, sm, sd);
    static const int steps[] = {12, 6, 3, 1};
    // The interval is an index into the steps, not a number of months; a value outside 0 to 3
    // falls back to six months.
    const int step = steps[interval >= 0 && interval <= 3 ? interval : 1];
    const int day = d;
    // Bounds the list at 1200 periods, a hundred years of monthly steps; a longer span stops
    // there, short of its start.
    while (out.size() < 1200) {
        const std::string e = hendoDate(y, m, d);
        hendoMonthsBack(y, m, d, step, day);
        std::string s = hendoDate(y, m, d);
        const bool last = s <= first;
        if (last) s = first;
        out.emplace_back(s, e);
        if (last) break;
    }
    return out;
}

// --- the window ------------------------------------------------------------------------------

Window::Window() : Form("KAN_HENDO", "月率変動率マスタ") {
    // The tool ids are plain keys: menus, bands, onTool and updateCommandStates all find a command
    // by the same text, so a changed id must be changed in each of them.
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_新規作成", "新規作成(&N)");
    tb.addTool("ID_保存", "保存(&S)");
    tb.addTool("ID_追加保存", "別の地域へ複写(&A)");
    tb.addTool("ID_地域名の変更", "地域名の変更");
    tb.addTool("ID_保存せずに戻る", "保存せずに戻る");
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_ファイル複写", "ファイル複写");
    tb.addTool("ID_ファイル復元", "ファイル復元");
    tb.addTool("ID_削除", "削除(&D)");
    tb.addMenu("ID_ファイル", "ファイル(&F)",
               {"ID_新規作成", "ID_保存", "ID_追加保存", "", "ID_保存せずに戻る", "ID_戻る"});
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_ファイル複写", "ID_ファイル復元"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_地域名の変更", "ID_削除"});
    tb.addBand("MenuBar", {"ID_ファイル", "ID_ツール", "ID_編集"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "ID_保存せずに戻る", "", "ID_新規作成", "ID_保存", "ID_追加保存", "",
                            "ID_地域名の変更", "ID_削除"});
    tb.onCommand = [this](const std::string& id) { onTool(id); };

    // Case period.
    struct Field {
        // The index fixes the role of each box: 0 to 2 are the transaction date, 3 to 5 the
        // valuation date, 6 the average rate, 7 the case months and 8 the total. panelDate, chain
        // and recomputeTotals address them by these numbers.
        int index;
        const char* format;
        double min, max;
    } fields[] = {{0, "###0", 0, 9999}, {1, "#0", 0, 99}, {2, "#0", 0, 99}, {3, "###0", 0, 9999}, {4, "#0", 0, 99},
                  {5, "#0", 0, 99}, {6, "##0.00", -999.99, 999.99}, {7, "##0", -999, 999}, {8, "##0.00", -999.99, 999.99}};
    for (const Field& f : fields) {
        auto& n = ImNumber1.add(f.index);
        n.setFormat(f.format);
        n.setRange(f.min, f.max);
        n.setImeMode(forms::ImeMode::Off);
        n.setParent(&sspJirei);
    }
    // These three are results written by recomputeTotals, so the user cannot type in them.
    for (int i : {6, 7, 8}) ImNumber1[i].setLocked(true);
    static const char* const labels[] = {"取引時点", "価格時点", "月数", "合計変動率", "平均月率変動率"};
    for (int i = 0; i < 5; ++i) {
        Label1.add(i).setCaption(labels[i]);
        Label1[i].setParent(&sspJirei);
    }
    Command1.add(0).setCaption("全On");
    Command1.add(1).setCaption("全Oｆｆ");
    cmdRow.add(0).setCaption("行挿入");
    cmdRow.add(1).setCaption("行削除");
    CSCmdBtn1.add(0).setCaption("事例カードへ代入");
    lblErrMsg.setForeColor(0x0000FF);
    lblErrMsg.setVisible(false);

    // Region list.
    forms::Grid& g1 = vaSpread1;
    // Columns 2, 3 and 5 together identify a region and make up its file name. Column 1 holds "1"
    // when ticked, and column 4 is for display.
    g1.setMaxCols(5);
    g1.setMaxRows(0);
    static const char* const heads1[] = {"印", "県", "市区町村コード", "市区町村名", "地域名"};
    static const double widths1[] = {2.5, 2.5, 7, 9, 10};
    for (int c = 1; c <= 5; ++c) {
        g1.SetText(c, 0, heads1[c - 1]);
        g1.setColWidth(c, widths1[c - 1]);
        colProp(g1, c, forms::CellProp::CellType, long(c == 1 ? forms::CellTypeCheckBox : forms::CellTypeStaticText));
        if (c == 2 || c == 3) colProp(g1, c, forms::CellProp::HAlign, 2L);
    }
    g1.setColWidth(0, 3);
    g1.setSize(4600, 6000);

    // Rate table.
    forms::Grid& g2 = vaSpread2;
    // Rows run from the newest period to the oldest: row 1 ends at the valuation date and every
    // later row ends where the row above starts. That is why the user types just the start year,
    // start month and rate (columns 1, 2 and 8); chain and recompute fill the rest.
    g2.setMaxCols(10);
    g2.setMaxRows(0);
    static const char* const heads2[] = {"開始日西暦", "月", "日", "終了日西暦", "月", "日", "月数", " 月率　変動率",
                                         "事例月数", " 事例  変動率"};
    static const double widths2[] = {6, 3.5, 3.5, 6, 3.5, 3.5, 5, 8, 5, 8};
    for (int c = 1; c <= 10; ++c) {
        g2.SetText(c, 0, heads2[c - 1]);
        g2.setColWidth(c, widths2[c - 1]);
        colProp(g2, c, forms::CellProp::CellType, long(forms::CellTypeFloat));
        const bool money = c == 8 || c == 10;
        const double max = c == 1 || c == 4 ? 9999 : c == 7 || c == 9 ? 999 : money ? 99999999.99 : 99;
        colProp(g2, c, forms::CellProp::FloatDecimalPlaces, long(money ? 2 : 0));
        colProp(g2, c, forms::CellProp::FloatMin, -max);
        colProp(g2, c, forms::CellProp::FloatMax, max);
        const bool input = c == 1 || c == 2 || c == 8;
        colProp(g2, c, forms::CellProp::Lock, long(input ? 0 : 1));
        colProp(g2, c, forms::CellProp::HAlign, 1L);
        if (!input) colProp(g2, c, forms::CellProp::BackColor, long(kHendoGrey));
    }
    g2.setColWidth(0, 3);
    g2.setImeOpen(false);
    g2.setSize(9800, 6000);

    using forms::stretch;
    row({&Label1[0], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[2], "日", stretch(), &Label1[2],
         &ImNumber1[7], "ヶ月", stretch()},
        &sspJirei);
    row({&Label1[1], &ImNumber1[3], "年", &ImNumber1[4], "月", &ImNumber1[5], "日", stretch(), &Label1[3],
         &ImNumber1[8], "％", stretch()},
        &sspJirei);
    row({&Label1[4], &ImNumber1[6], "％", stretch()}, &sspJirei);
    core::CheckDateBoxes({nullptr, &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    core::CheckDateBoxes({nullptr, &ImNumber1[3], &ImNumber1[4], &ImNumber1[5]});
    for (forms::Control* c : std::initializer_list<forms::Control*>{&vaSpread1, &vaSpread2, &Command1[0], &Command1[1],
                                                                  &cmdRow[0], &cmdRow[1], &lblErrMsg, &sspJirei,
                                                                  &CSCmdBtn1[0]})
        c->setParent(&sspBody);
    row({"地域リスト", &Command1[0], &Command1[1], stretch(), "変動率表", &cmdRow[0], &cmdRow[1], stretch(),
         &CSCmdBtn1[0]},
        &sspBody);
    std::vector<forms::LayoutItem> grids(2);
    grids[0].control = &vaSpread1;
    grids[1].control = &vaSpread2;
    grids[1].grow = true;
    row(grids, &sspBody, true);
    row({&lblErrMsg, stretch()}, &sspBody);
    row({&sspJirei}, &sspBody);
    std::vector<forms::LayoutItem> body(1);
    body[0].control = &sspBody;
    body[0].grow = true;
    row(body, nullptr, true);

    // The default size is set before the saved position is restored; the other way round it would
    // overwrite the restored one.
    onLoad = [this] {
        setSize(15465, 8850);
        MduWnd::RestoreWindowPos(*this, true);
    };
    onActivate = [this] {
        // The flag is set before newRegion opens its dialog, because closing that dialog can
        // activate this window again. A new region is asked for when the list is empty, or in mode
        // 1 when the requested code is not in it.
        if (activated_) return;
        activated_ = true;
        if (vaSpread1.MaxRows() == 0 || (mode_ == 1 && !code_.empty() && findRegionRow(code_, name_) == 0))
            newRegion();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;  // the close box hides the window once the rates are saved
        if (SaveRates(true)) Hide();
    };
    onUnload = [this] { MduWnd::SaveWindowPos(*this, true); };

    Command1.onClick([this](int i) { KELMAR::SetCheckColumn(vaSpread1, i == 0 ? 1 : 2, 1); });
    cmdRow.onClick([this](int i) {
        if (i == 0) insertRateRow();
        else deleteRateRow();
        QvGlobal::FocusControl(*this, vaSpread2);
    });
    // The one command that answers true in mode 1, and it does so after the rates are saved; a
    // failed save keeps the window open.
    CSCmdBtn1.onClick([this](int) {
        if (!SaveRates(true)) return;
        result_ = true;
        Hide();
    });
    ImNumber1.onChange([this](int i) {
        // Boxes 6 to 8 are outputs. A changed date can alter the case months of any row, so all of
        // them are recomputed.
        if (i > 5 || busy_) return;
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r) recompute(r);
        Validate();
    });
    // Moving to another region saves the current one first, since loadRates discards what is in
    // the table. If the save fails the move is cancelled, so the table keeps belonging to the
    // active row.
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        if (busy_ || newRow == row || newRow < 1 || newRow > vaSpread1.MaxRows()) return;
        if (!SaveRates(true)) {
            cancel = true;
            return;
        }
        loadRates(newRow, true);
    };
    vaSpread2.onCellChange = [this](int col, int row) { rateCellChanged(col, row); };
    vaSpread2.onKeyDown = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        const int c = vaSpread2.ActiveCol(), r = vaSpread2.ActiveRow();
        // Takes the key away from the grid, so that Enter moves as set here: from start year to
        // start month, then to the year of the next row, while in the rate column it goes straight
        // down. It does not go past the last row with data.
        key = 0;
        if (c == 1) vaSpread2.setActiveCell(2, r);
        else if ((c == 2 || c == 8) && r < LastDataRow()) vaSpread2.setActiveCell(c == 2 ? 1 : 8, r + 1);
    };
}

Window::~Window() = default;

std::string Window::Folder() { return QvGlobal::AddPathSeparator(store::valuationFileFolder()); }

// The mode and requested region must be set before the list is loaded, as selectInitialRegion and
// onActivate use them. busy_ stops the date boxes from recomputing rows while they are being
// filled.
void Window::Prepare(int mode, const std::string& jisCode, const std::string& regionName) {
    forms::BusyPointer busy;
    result_ = false;
    mode_ = mode;
    code_ = jisCode;
    name_ = regionName;
    const auto& t = core::timeAdjustment();
    busy_ = true;
    // Mode 1 works on a case: it shows the case panel and the two case columns and fills in the
    // transaction date. The valuation date is filled in every mode, because chain takes the end of
    // row 1 from it.
    const bool pick = mode == 1;
    sspJirei.setVisible(pick);
    vaSpread2.setColHiddenAt(9, !pick);
    vaSpread2.setColHiddenAt(10, !pick);
    if (pick) {
        ImNumber1[0].setValue(t.TransactionYear);
        ImNumber1[1].setValue(t.TransactionMonth);
        ImNumber1[2].setValue(t.TransactionDay);
    }
    ImNumber1[3].setValue(t.ValuationYear);
    ImNumber1[4].setValue(t.ValuationMonth);
    ImNumber1[5].setValue(t.ValuationDay);
    busy_ = false;
    loadRegionList();
    selectInitialRegion();
}

// --- regions ---------------------------------------------------------------------------------

void Window::loadRegionList() {
    struct Region {
        std::string pref, city, name;
    };
    std::vector<Region> found;
    // A folder that cannot be opened gives an empty list here instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::string file = entry.path().filename().string();
        // The shortest valid name has 19 characters: the 10 of the prefix, 2 for the prefecture, 3
        // for the municipality and ".ini". This keeps the fixed substr positions below inside the
        // name.
        if (!startsWithNoCase(file, "KAN_HENDO_") || file.size() < 19) continue;
        if (mdlFileOperaiotn::GetExtensionPart(file).size() != 3 ||
            !startsWithNoCase(mdlFileOperaiotn::GetExtensionPart(file), "ini"))
            continue;
        const std::string stem = QvGlobal::RemoveExtension(file);
        // For example, "KAN_HENDO_13101ABC.ini" gives prefecture 13, municipality 101 and region
        // name ABC; the region name may be empty.
        found.push_back({stem.substr(10, 2), stem.substr(12, 3), stem.size() > 15 ? stem.substr(15) : std::string()});
    }
    std::sort(found.begin(), found.end(), [](const Region& a, const Region& b) {
        return std::tie(a.pref, a.city, a.name) < std::tie(b.pref, b.city, b.name);
    });
    busy_ = true;
    vaSpread1.setMaxRows(0);
    vaSpread1.setMaxRows(static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        vaSpread1.SetText(1, r, "0");
        vaSpread1.SetText(2, r, found[i].pref);
        vaSpread1.SetText(3, r, found[i].city);
        vaSpread1.SetText(4, r, KELMAR::GetMunicipalityField(QvGlobal::LeadingNumber(found[i].pref),
                                                            QvGlobal::LeadingNumber(found[i].city), "内容"));
        vaSpread1.SetText(5, r, found[i].name);
    }
    busy_ = false;
    updateCommandStates();
}

// Returns 0 when nothing matches. An empty name accepts the first row with the code, whatever its
// region name.
int Window::findRegionRow(const std::string& code, const std::string& name) const {
    if (code.empty()) return 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (vaSpread1.GetText(2, r) + vaSpread1.GetText(3, r) != code) continue;
        if (name.empty() || name == vaSpread1.GetText(5, r)) return r;
    }
    return 0;
}

void Window::selectInitialRegion() {
    if (vaSpread1.MaxRows() == 0) {
        loadRates(0, false);
        return;
    }
    // A region that is not in the list falls back to the first row; in mode 1, onActivate then
    // offers to create it.
    int r = code_.empty() && name_.empty() ? 0 : findRegionRow(code_, name_);
    if (r == 0) r = 1;
    activateRegion(r);
}

// busy_ keeps the cursor move from triggering the leave handler, which would save the old table
// and load the new one by itself. With fromFile false the region starts with an empty table even
// if its file exists.
void Window::activateRegion(int row, bool fromFile) {
    busy_ = true;
    vaSpread1.setActiveCell(2, row);
    busy_ = false;
    loadRates(row, fromFile);
}

// An empty path stands for "no region": loadRates then shows no rows, and SaveRates has nothing to
// write and reports success.
std::string Window::RateFile(int row) const {
    if (row < 1 || row > vaSpread1.MaxRows()) return {};
    const std::string code = vaSpread1.GetText(2, row) + vaSpread1.GetText(3, row);
    return KAN_HENDO_DLG::RateFilePath(Folder(), code, vaSpread1.GetText(5, row));
}

// The codes are padded to two and three digits, since the file name and findRegionRow are built
// from these cell texts. The row goes to the end; sorting happens when the list is next loaded.
void Window::addRegionRow(double pref, double city, const std::string& cityName, const std::string& name) {
    const int r = vaSpread1.MaxRows() + 1;
    vaSpread1.setMaxRows(r);
    vaSpread1.SetText(1, r, "0");
    vaSpread1.SetText(2, r, hendoDigits(pref, 2));
    vaSpread1.SetText(3, r, hendoDigits(city, 3));
    vaSpread1.SetText(4, r, cityName);
    vaSpread1.SetText(5, r, name);
}

// Shifts the rows below up by one, ticks included, and drops the last. This touches the list
// alone; the rate file is left to the caller.
void Window::removeRegionRow(int row) {
    const int n = vaSpread1.MaxRows();
    if (row < 1 || row > n) return;
    for (int r = row; r < n; ++r)
        for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, r, vaSpread1.GetText(c, r + 1));
    vaSpread1.setMaxRows(n - 1);
}

double Window::HendoRitu() const { return ImNumber1[6].value(); }

std::string Window::ChiikiName() const {
    const int r = vaSpread1.ActiveRow();
    if (r < 1 || r > vaSpread1.MaxRows()) return {};
    return vaSpread1.GetText(5, r);
}

// The counting helper takes a non-const grid, hence the cast in a const method.
long Window::GetCheckCount() const { return KELMAR::CountCheckedRows(const_cast<forms::Grid&>(vaSpread1), 1); }

std::string Window::GetKey(int row) const {
    return vaSpread1.GetText(2, row) + vaSpread1.GetText(3, row) + vaSpread1.GetText(5, row);
}

std::string Window::GetSikuNameByRow(int row) const {
    if (row < 1 || row > vaSpread1.MaxRows()) return {};
    return vaSpread1.GetText(4, row);
}

void Window::updateCommandStates() {
    const bool regions = vaSpread1.MaxRows() > 0;
    Command1[0].setEnabled(regions);
    Command1[1].setEnabled(regions);
    CSCmdBtn1[0].setEnabled(regions);
    for (const char* id : {"ID_保存", "ID_追加保存", "ID_削除", "ID_地域名の変更", "ID_ファイル複写"})
        SSActiveToolBars1.setToolEnabled(id, regions);
    // The bottom row of the table is the blank one for new input, so deleting needs more than one
    // row. Code that changes the number of rows or regions calls this method afterwards.
    cmdRow[0].setEnabled(vaSpread2.MaxRows() >= 1);
    cmdRow[1].setEnabled(vaSpread2.MaxRows() > 1);
}

// --- rates -----------------------------------------------------------------------------------

void Window::setRateRows(int rows) {
    // Clears just the rows that are added; existing ones keep their contents. To start from an
    // empty table, callers go to 0 rows first.
    const int before = vaSpread2.MaxRows();
    vaSpread2.setMaxRows(rows);
    for (int r = before + 1; r <= rows; ++r) clearRateRow(r);
}

void Window::clearRateRow(int row) {
    for (int c = 1; c <= 10; ++c) vaSpread2.SetText(c, row, "");
    // recompute colours these two columns, so the highlight has to be reset together with the
    // text.
    for (int c : {9, 10}) {
        vaSpread2.setCellProp(c, row, forms::CellProp::ForeColor, 0L);
        vaSpread2.setCellProp(c, row, forms::CellProp::FontBold, 0L);
    }
}

// Copies the texts but not the highlight, so callers recompute the moved rows afterwards.
void Window::copyRateRow(int from, int to) {
    for (int c = 1; c <= 10; ++c) vaSpread2.SetText(c, to, vaSpread2.GetText(c, from));
}

// Replaces the table with that of the given region and leaves one blank row below the data for new
// input. edited_ is dropped at once, so a caller that wants to keep changes must save before
// calling.
void Window::loadRates(int row, bool fromFile) {
    busy_ = true;
    edited_ = false;
    setRateRows(0);
    recomputeTotals();
    const std::string file = RateFile(row);
    if (!file.empty()) {
        setRateRows(1);
        if (fromFile && QvGlobal::FileExists(file)) {
            const profile::IniDocument doc = profile::IniDocument::load(file);
            // Limits what a damaged count can do: a negative one gives no data rows and a larger
            // one stops at 9999.
            const int n = std::clamp(profile::leadingInt(doc.value("ROW00", "RowCount").value_or("")), 0, 9999);
            static const char* const keys[] = {"開始日（西暦）", "開始日（月）", "開始日（日）", "終了日（西暦）",
                                               "終了日（月）", "終了日（日）", "月数", "変動率"};
            for (int i = 1; i <= n; ++i) {
                setRateRows(i + 1);
                const std::string section = "ROW" + hendoDigits(i, 2);
                for (int c = 1; c <= 8; ++c) {
                    const std::string text = doc.value(section, keys[c - 1]).value_or("");
                    const double v = profile::leadingNumber(text);
                    // A stored rate of 0 stays visible as "0.00", while an empty one stays empty;
                    // LastDataRow depends on that difference. In the other columns 0 means not
                    // entered.
                    if (c == 8) vaSpread2.SetText(c, i, text.empty() ? "" : hendoRate(v));
                    else vaSpread2.SetText(c, i, v == 0 ? "" : hendoInt(v));
                }
                // Moves the end of the newest period to the valuation date now in the panel,
                // whatever the file says. It needs the spare row that was just added, because
                // chain skips the bottom row.
                if (i == 1) chain(1);
                recompute(i);
            }
        }
    }
    busy_ = false;
    Validate();
    updateCommandStates();
}

// A row has data when its rate cell is not empty, even at "0.00", or when a date part is not 0.
// The calculated columns do not count. Searching from the bottom means blank rows between filled
// ones are included; 0 means the table is empty.
int Window::LastDataRow() const {
    for (int r = vaSpread2.MaxRows(); r >= 1; --r) {
        if (!vaSpread2.GetText(8, r).empty()) return r;
        for (int c = 1; c <= 6; ++c)
            if (QvGlobal::LeadingNumber(vaSpread2.GetText(c, r)) != 0) return r;
    }
    return 0;
}

std::string Window::dateOf(int row, int firstCol) const {
    auto part = [&](int c) { return hendoWhole(QvGlobal::LeadingNumber(vaSpread2.GetText(c, row))); };
    return hendoDate(part(firstCol), part(firstCol + 1), part(firstCol + 2));
}

std::string Window::panelDate(int first) const {
    return hendoDate(hendoWhole(ImNumber1[first].value()), hendoWhole(ImNumber1[first + 1].value()),
                     hendoWhole(ImNumber1[first + 2].value()));
}

// A date that cannot be read leaves the cells as they are.
void Window::setDate(int row, int firstCol, const std::string& date) {
    int y, m, d;
    if (!parseHendoDate(date, y, m, d)) return;
    vaSpread2.SetText(firstCol, row, hendoInt(y));
    vaSpread2.SetText(firstCol + 1, row, hendoInt(m));
    vaSpread2.SetText(firstCol + 2, row, hendoInt(d));
}

// Keeps the periods joined around one row: its end is taken from the start of the row above, and
// its own start becomes the end of the row below. If row 1 starts 2020/10/01 and row 2 is given
// 2020/04, row 2 becomes 2020/04/01 to 2020/10/01, and row 3, if it has data, ends 2020/04/01.
void Window::chain(int row) {
    forms::Grid& g = vaSpread2;
    if (row >= 1 && row < g.MaxRows()) {
        // Periods start on the first of the month; in row 1 the end day is then replaced by the
        // valuation day. Writing a day also makes an otherwise blank row count as data in
        // LastDataRow.
        g.SetText(3, row, "1");
        g.SetText(6, row, "1");
        if (row == 1) {
            for (int i = 0; i < 3; ++i) {
                const double v = ImNumber1[3 + i].value();
                g.SetText(4 + i, 1, v == 0 ? "" : hendoInt(v));
            }
        } else if (!dateOf(row - 1, 1).empty()) {
            for (int i = 0; i < 3; ++i) g.SetText(4 + i, row, g.GetText(1 + i, row - 1));
        }
        recompute(row);
        // Passes the start on only to a row within the data, so the blank input row stays blank.
        if (row < LastDataRow() && !dateOf(row, 1).empty()) {
            for (int i = 0; i < 3; ++i) g.SetText(4 + i, row + 1, g.GetText(1 + i, row));
            recompute(row + 1);
        }
    }
    Validate();
}

// Refills the calculated columns 7, 9 and 10 of one row from its dates, its rate and the panel
// dates, then refreshes the totals. A row below the data gets empty texts. At 0.50 with 6 case
// months, column 10 shows 3.00.
void Window::recompute(int row) {
    forms::Grid& g = vaSpread2;
    if (row < 1 || row > g.MaxRows()) return;
    const bool data = row <= LastDataRow();
    const std::string s = dateOf(row, 1), e = dateOf(row, 4);
    const double months = !s.empty() && !e.empty() ? KELMAR::CountAdjustmentMonths(s, e) : 0;
    const double caseMonths = CaseMonths(s, e, panelDate(0), panelDate(3));
    const double rate = QvGlobal::LeadingNumber(g.GetText(8, row));
    g.SetText(7, row, data ? hendoInt(months) : "");
    g.SetText(9, row, data ? hendoInt(caseMonths) : "");
    g.SetText(10, row, data ? hendoRate(rate * caseMonths) : "");
    for (int c : {9, 10}) {
        g.setCellProp(c, row, forms::CellProp::ForeColor, long(caseMonths != 0 ? kHendoRed : 0));
        g.setCellProp(c, row, forms::CellProp::FontBold, long(caseMonths != 0 ? 1 : 0));
    }
    recomputeTotals();
}

// Sums rate times months from columns 8 and 9 instead of adding up the rounded column 10. Six
// months at 0.50 and three at 0.20 give 3.60 over 9 months, an average of 0.40. The average is
// taken from the total before it is rounded.
void Window::recomputeTotals() {
    double months = 0, total = 0;
    const int last = LastDataRow();
    for (int r = 1; r <= last; ++r) {
        const double m = QvGlobal::LeadingNumber(vaSpread2.GetText(9, r));
        months += m;
        total += QvGlobal::LeadingNumber(vaSpread2.GetText(8, r)) * m;
    }
    // Puts the flag back to its earlier state instead of clearing it, because loadRates calls this
    // while busy_ must stay set.
    const bool was = busy_;
    busy_ = true;
    ImNumber1[7].setValue(months);
    ImNumber1[8].setValue(CALCLIB::RoundByMode(total, 1, -2));
    ImNumber1[6].setValue(AverageRate(total, months));
    busy_ = was;
}

// Shows the first problem found and answers whether the table may be saved. A transaction date
// after the valuation date is shown as a warning too, yet still answers true.
bool Window::Validate() {
    const int last = LastDataRow();
    for (int r = 1; r <= last; ++r) {
        const std::string s = dateOf(r, 1), e = dateOf(r, 4);
        const char* problem = nullptr;
        // The order matters: both dates must be known to be present before they are compared. A
        // row with neither date is skipped, but the row after it is still checked against it and
        // so fails if it has dates.
        if (s.empty() != e.empty()) problem = "行目] 日付が未入力です！";
        else if (s.empty()) continue;
        else if (s > e) problem = "行目] 開始日が終了日より新しい日付になっています！";
        else if (r > 1 && e != dateOf(r - 1, 1)) problem = "行目] 日付がつながっていません！";
        if (problem) {
            lblErrMsg.setCaption("[" + std::to_string(r) + problem);
            lblErrMsg.setVisible(true);
            return false;
        }
    }
    const std::string t = panelDate(0), v = panelDate(3);
    const bool late = !t.empty() && !v.empty() && t > v;
    lblErrMsg.setCaption(late ? "取引時点が価格時点より新しい日付になっています！" : "");
    lblErrMsg.setVisible(late);
    return true;
}

// The flag silences only the message about input errors; a failed write is reported either way. It
// writes whether or not edited_ is set, which also stores the row 1 end date that chain moved on
// loading.
bool Window::SaveRates(bool messages) {
    if (!Validate()) {
        if (messages) forms::MsgBox("入力エラーがあるため保存できません！", forms::vbExclamation);
        return false;
    }
    const std::string file = RateFile(vaSpread1.ActiveRow());
    if (file.empty()) return true;
    // The whole file is written beside the old one and renamed over it: a failure or a crash
    // leaves the region's previous rates in place.
    profile::IniDocument doc;
    const int n = LastDataRow();
    bool ok = doc.set("ROW00", "Ver", "SO2021") && doc.set("ROW00", "RowCount", std::to_string(n));
    static const char* const keys[] = {"開始日（西暦）", "開始日（月）", "開始日（日）", "終了日（西暦）",
                                       "終了日（月）", "終了日（日）", "月数", "変動率"};
    for (int r = 1; r <= n && ok; ++r)
        for (int c = 1; c <= 8 && ok; ++c) ok = doc.set("ROW" + hendoDigits(r, 2), keys[c - 1], vaSpread2.GetText(c, r));
    if (!ok || shell::replaceFile(file, doc.serialize()) != 0) {
        forms::MsgBox("保存できません！\n" + file + "ファイル作成に失敗しました。", forms::vbExclamation);
        return false;
    }
    // Cleared only once the file is in place, so after a failure the changes still count as
    // unsaved.
    edited_ = false;
    return true;
}

void Window::rateCellChanged(int col, int row) {
    if (busy_) return;
    edited_ = true;
    // Keeps a blank row at the bottom: typing in row 3 of 3 adds row 4. This must come before
    // chain, which ignores the bottom row and would leave the typed one without its dates.
    if (LastDataRow() >= vaSpread2.MaxRows()) {
        setRateRows(vaSpread2.MaxRows() + 1);
        updateCommandStates();
    }
    if (col <= 6) chain(row);
    recompute(row);
}

void Window::insertRateRow() {
    const int r = vaSpread2.ActiveRow();
    if (r < 1 || r > vaSpread2.MaxRows()) {
        forms::MsgBox("行挿入できません!", forms::vbExclamation);
        return;
    }
    const int n = vaSpread2.MaxRows();
    setRateRows(n + 1);
    // Copies from the bottom up, so no row is overwritten before it has been moved.
    for (int i = n + 1; i > r; --i) copyRateRow(i - 1, i);
    clearRateRow(r);
    edited_ = true;
    // Gives the new row the end date of its place. Its start is still blank, so with an end date
    // present Validate reports the row, and saving is refused until the start is typed.
    chain(r);
    for (int i = r; i <= vaSpread2.MaxRows(); ++i) recompute(i);
    updateCommandStates();
}

void Window::deleteRateRow() {
    const int r = vaSpread2.ActiveRow();
    // Rows below the data, including the blank input row, cannot be deleted.
    if (r < 1 || r > LastDataRow()) {
        forms::MsgBox("最終行は削除できません!", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("行削除します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) !=
        forms::vbOK)
        return;
    edited_ = true;
    const int n = vaSpread2.MaxRows();
    for (int i = r; i < n; ++i) copyRateRow(i + 1, i);
    setRateRows(n - 1);
    // The row that moved up takes its end from the row now above it, which closes the gap: after
    // deleting row 2, the old row 3 ends where row 1 starts.
    if (r <= vaSpread2.MaxRows()) chain(r);
    for (int i = 1; i <= vaSpread2.MaxRows(); ++i) recompute(i);
    updateCommandStates();
}

// Lays out the periods chosen for a new region with empty rates, plus the blank input row. With no
// periods the table stays as loadRates left it.
void Window::fillNewRegionDates(const std::string& start, const std::string& end, int interval) {
    const auto periods = FillPeriods(start, end, interval);
    if (periods.empty()) return;
    busy_ = true;
    setRateRows(0);
    setRateRows(static_cast<int>(periods.size()) + 1);
    for (size_t i = 0; i < periods.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        setDate(r, 4, periods[i].second);
        setDate(r, 1, periods[i].first);
        recompute(r);
    }
    busy_ = false;
    Validate();
    updateCommandStates();
}

// --- commands --------------------------------------------------------------------------------

void Window::onTool(const std::string& id) {
    if (id == "ID_新規作成") newRegion();
    else if (id == "ID_保存") SaveRates(true);
    else if (id == "ID_追加保存") copyToRegion();
    else if (id == "ID_地域名の変更") renameRegion();
    else if (id == "ID_削除") deleteRegions();
    else if (id == "ID_戻る") leave();
    else if (id == "ID_ファイル複写") {
        rate_files::KAN_HENDO_EXP dialog(*this);
        dialog.Disp();
    } else if (id == "ID_ファイル復元") {
        // A restore may replace the current region's file: its edits are saved first.
        if (edited_ && !SaveRates(true)) return;
        // Remembers the region by code and name, since restored files may shift the row numbers
        // when the list is read again.
        const int current = vaSpread1.ActiveRow();
        const std::string code = current >= 1 && current <= vaSpread1.MaxRows()
                                     ? vaSpread1.GetText(2, current) + vaSpread1.GetText(3, current)
                                     : std::string();
        const std::string name = code.empty() ? std::string() : vaSpread1.GetText(5, current);
        rate_files::KAN_HENDO_IMP dialog;
        dialog.Disp();
        // Regions restored from the folder join the list; the current one is read again.
        loadRegionList();
        const int row = findRegionRow(code, name);
        if (row > 0) activateRegion(row);
        else if (vaSpread1.MaxRows() > 0) activateRegion(1);
        else loadRates(0, false);
        updateCommandStates();
    }
    else if (id == "ID_保存せずに戻る") {
        // Leaves without saving. In mode 0 the answer is true all the same; in other modes result_
        // stays false, so Disp tells the caller that nothing was taken.
        if (mode_ == 0) result_ = true;
        Hide();
    }
}

void Window::newRegion() {
    // Edits of the current region would be dropped when the new one becomes current.
    if (edited_ && !SaveRates(true)) return;
    KAN_HENDO_DLG dlg;
    if (dlg.Disp(0, code_, name_)) {
        const std::string name = KELMAR::TrimBlanks(dlg.ChiikiName());
        // A region with the same code and name is taken out of the list first, so that one file
        // never stands behind two rows.
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (vaSpread1.GetText(2, r) + vaSpread1.GetText(3, r) == dlg.JISCODE() && vaSpread1.GetText(5, r) == name) {
                removeRegionRow(r);
                break;
            }
        addRegionRow(dlg.ImNumber1[0].value(), dlg.ImNumber1[1].value(), KELMAR::TrimBlanks(dlg.ImText1[0].text()), name);
        // A new table: an older file of the same region is replaced when this one is saved.
        activateRegion(vaSpread1.MaxRows(), false);
        fillNewRegionDates(dlg.StartDate(), dlg.EndDate(), dlg.DateInterval());
    } else {
        updateCommandStates();
    }
    if (dlg.isLoaded()) dlg.Unload();
}

// Saves the table under its current region first, then asks for the new one.
void Window::copyToRegion() {
    if (!SaveRates(true)) {
        forms::MsgBox("保存できません！", forms::vbExclamation);
        return;
    }
    const int cur = vaSpread1.ActiveRow();
    KAN_HENDO_DLG dlg;
    if (dlg.Disp(1, vaSpread1.GetText(2, cur) + vaSpread1.GetText(3, cur), vaSpread1.GetText(5, cur))) {
        const std::string code = dlg.JISCODE(), name = dlg.ChiikiName();
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (vaSpread1.GetText(2, r) + vaSpread1.GetText(3, r) == code && vaSpread1.GetText(5, r) == name) {
                removeRegionRow(r);
                break;
            }
        addRegionRow(dlg.ImNumber1[0].value(), dlg.ImNumber1[1].value(), dlg.ImText1[0].text(), name);
        // The cursor moves to the copy without loading anything: the rates on screen stay and now
        // belong to the new region, whose file is written by the next SaveRates.
        busy_ = true;
        vaSpread1.setActiveCell(2, vaSpread1.MaxRows());
        busy_ = false;
    }
    if (dlg.isLoaded()) dlg.Unload();
    updateCommandStates();
}

void Window::renameRegion() {
    const int cur = vaSpread1.ActiveRow();
    const std::string oldFile = RateFile(cur);
    if (oldFile.empty()) return;
    KAN_HENDO_DLG dlg;
    if (dlg.Disp(2, vaSpread1.GetText(2, cur) + vaSpread1.GetText(3, cur), vaSpread1.GetText(5, cur))) {
        // Keeps columns 2 to 5 so the row can be put back. The row has to change before the
        // rename, because RateFile builds the new path from its cells. A region without a file yet
        // just gets the new texts.
        std::vector<std::string> before;
        for (int col = 2; col <= 5; ++col) before.push_back(vaSpread1.GetText(col, cur));
        vaSpread1.SetText(2, cur, hendoDigits(dlg.ImNumber1[0].value(), 2));
        vaSpread1.SetText(3, cur, hendoDigits(dlg.ImNumber1[1].value(), 3));
        vaSpread1.SetText(4, cur, dlg.ImText1[0].text());
        vaSpread1.SetText(5, cur, dlg.ChiikiName());
        const std::string newFile = RateFile(cur);
        // The rate file of another region under the new name is never replaced, nor a folder standing
        // in the rate file's place renamed: the row keeps its name.
        if (!newFile.empty() && newFile != oldFile && QvGlobal::FileExists(oldFile)) {
            const bool folder = QvGlobal::FolderExists(oldFile);
            if (folder || !shell::renameNoReplace(oldFile, newFile)) {
                for (int col = 2; col <= 5; ++col) vaSpread1.SetText(col, cur, before[static_cast<std::size_t>(col - 2)]);
                forms::MsgBox(folder ? "変動率ファイルの場所[" + oldFile + "]に同じ名前のフォルダがあるため、地域名を変更できませんでした。\n"
                                       "フォルダを移動するか名前を変えてから、もう一度変更してください。"
                                     : "変動率ファイル[" + newFile + "]が既にあるため、地域名を変更できませんでした。\n[" + oldFile + "]はそのままです。",
                              forms::vbExclamation);
            }
        }
    }
    if (dlg.isLoaded()) dlg.Unload();
    updateCommandStates();
}

void Window::deleteRegions() {
    if (GetCheckCount() == 0) {
        forms::MsgBox("地域リストの対象行に印をつけてください！", forms::vbExclamation);
        return;
    }
    int removed = 0;
    bool asked = false;
    // Goes from the bottom up because removeRegionRow shifts later rows; going down would skip the
    // row after each deletion. The question is asked once, at the first ticked row, and declining
    // leaves everything in place.
    for (int r = vaSpread1.MaxRows(); r >= 1; --r) {
        if (vaSpread1.GetText(1, r) != "1") continue;
        const std::string file = RateFile(r);
        if (file.empty()) continue;
        if (!asked) {
            if (forms::MsgBox("印をつけた地域を削除します。\nよろしいですか？",
                              forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
                return;
            asked = true;
        }
        // The error code keeps a failed removal from throwing in the middle of the loop; a region
        // that was never saved has no file, which is not an error here.
        std::error_code ec;
        std::filesystem::remove(file, ec);  // lets go: the rate files of the regions the user ticked and confirmed to delete
        removeRegionRow(r);
        ++removed;
    }
    if (removed > 0) {
        // The rows have moved, so the table on screen may no longer belong to the active row; a
        // region is chosen and read again.
        selectInitialRegion();
        forms::MsgBox(std::to_string(removed) + "件のデータを削除しました！", forms::vbInformation);
    }
    updateCommandStates();
}

void Window::leave() {
    // Saves without the input-error message, since the question here already says why saving
    // failed. Choosing OK leaves with the changes unsaved; anything else returns to the window.
    if (!SaveRates(false) &&
        forms::MsgBox("入力エラーがあるため保存できません。\n\nこのまま保存せずに終了しますか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    if (mode_ == 0) result_ = true;
    Hide();
}

}  // namespace KAN_HENDO
