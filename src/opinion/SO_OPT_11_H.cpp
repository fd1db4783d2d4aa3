// The comparison sheet's window, its two grids, loading a principal with its children from the
// worksheet, the factor grid built from the regional-factor format, saving every land and the
// write-back into the worksheet.
#include "opinion/SO_OPT_11_H.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/comparison_store.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/creator.h"
#include "store/factor_items.h"
#include "store/store_helpers.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"
#include "platform/text/whole_number.h"

namespace {

constexpr forms::Color kLightYellow = forms::rgb(255, 255, 217);
constexpr forms::Color kLightCyan = forms::rgb(128, 255, 255);
constexpr forms::Color kGrey = forms::rgb(192, 192, 192);
constexpr forms::Color kSheetWhite = forms::rgb(255, 255, 255);
constexpr forms::Color kSheetDarkRed = forms::rgb(128, 0, 0);
constexpr forms::Color kSheetBlue = forms::rgb(0, 0, 255);
constexpr forms::Color kSheetRed = forms::rgb(255, 0, 0);
constexpr forms::Color kTotalBack = forms::rgb(128, 128, 192);
// Total rows are recognised by this caption in column 2 when blocks are formatted, rows are hidden
// and items are counted, so it must equal the item text the layout gives those rows.
constexpr const char* kTotal = "条件格差";

// Entry c - 1 here and in kTopWidths belongs to column c. The code addresses the columns by number
// (8 to 12 the class grades, 13 the correction, 15 the price, 27 the worksheet row), so a column
// added in between shifts all of these.
const char* const kTopHeads[SO_OPT_11_H::kTopCols] = {
    "印",          "主要・枝の標準地番号　", "枝区分",    "所在地番",   "利用者の氏名", "本年意見価格 （千円）",
    "比準する価格 （千円）", "街路条件",      "交通条件",  "環境条件",   "行政条件",     "その他条件",
    "場所的修正",  "場所的修正比準",         "②意見価格 （千円）", "目標格差", "主要 標準 地区 分", "公示・基準地",
    "区分",        "番号",                   "緯度",      "経度",       "県ｺｰﾄﾞ",       "県名",
    "市区町村ｺｰﾄﾞ", "市区町村名",            "元行番号"};
const double kTopWidths[SO_OPT_11_H::kTopCols] = {3, 14, 5, 24, 14, 10, 10, 7, 7, 7, 7, 7, 7, 7, 10, 6,
                                                   4, 10, 4, 4, 9, 9, 4, 8, 6, 10, 5};

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// The result is also the index of the factor grid and its layout. Any other use gives 0, for which
// BuildFactorGrid loads no format.
int zoneIndexOf(const std::string& use) {
    if (use == "住宅地") return 1;
    if (use == "商業地") return 2;
    if (use == "工業地") return 3;
    return 0;
}

void cellType(forms::Grid& g, int c, int r, long type) { g.setCellProp(c, r, forms::CellProp::CellType, type); }

}  // namespace

SO_OPT_11_H::SO_OPT_11_H(SO_OPT_11& worksheet) : Form("SO_OPT_11_H", "場所的修正　比準計算"), ws_(worksheet) {
    // The factor grids are added before buildLayout runs, because it puts vaSpread2[1] to [3] into
    // the lower panel.
    buildTopGrid();
    for (int k = 1; k <= 3; ++k) buildFactorGrid(k);
    buildLayout();
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        // A land block is three columns wide: the sheet takes most of the screen.
        const int w = forms::ui().screenWidthTwips(), h = forms::ui().screenHeightTwips();
        // Skipped when the screen reports no size, so the form never shrinks to nothing.
        if (w > 0 && h > 0) setSize(w * 92 / 100, h * 88 / 100);
        QvGlobal::CenterForm(*this);
        // Cleared at each load, so that the next activation fills the sheet from the worksheet
        // again.
        Activated = false;
        DispResult = false;
        ime_ = std::make_unique<core::ClsIME>();
        // Enter moves as the user set it for every factor grid of the program.
        for (int k = 1; k <= 3; ++k) SOU_SOUZO::ApplyEnterDirection("地域格差", "ｶｰｿﾙ移動", vaSpread2[k]);
        DATA_GET_INI();
    };
    onActivate = [this] {
        if (!Activated) {
            firstActivation();
            return;
        }
        // Back from an editor opened here: the table may have changed under the active row.
        const int r = grid().ActiveRow();
        if (r > 2 && RowKind(r) == 0) factorCellChanged(5, r);
    };
    // All lands are saved first, whatever closes the form. For mode 0 the unload is then cancelled
    // and closeSequence only hides the form, so Disp can still read DispResult; the other modes
    // unload without its question.
    onQueryUnload = [this](bool& cancel, int mode) {
        const bool saved = SaveAllLands();
        if (mode != 0) return;
        cancel = true;
        // A sheet that could not be kept stays open, so that nothing typed is lost.
        if (saved) closeSequence();
    };
    onUnload = [this] {
        DATA_PUT_INI();
        MduWnd::SaveWindowPos(*this);
        ime_.reset();
    };
}

SO_OPT_11_H::~SO_OPT_11_H() = default;

void SO_OPT_11_H::buildLayout() {
    auto& t = SSActiveToolBars1;
    t.addTool("ID_戻る", "戻る");
    t.addTool("ID_カーソルの動き", "カーソルの動き...");
    t.addTool("ID_全クリア", "全クリア...");
    t.addTool("ID_一括主要内容複写", "一括主要内容複写");
    t.addTool("ID_一括比準格差複写", "一括比準格差複写");
    t.addTool("ID_最寄り検索", "最寄り検索...");
    t.addTool("ID_比準表表示", "比準表表示(&H)...");
    t.addTool("ID_クリア", "クリア(&E)...");
    t.addMenu("ID_FILE", "ﾌｧｲﾙ(&F)", {"ID_カーソルの動き", "", "ID_戻る"});
    t.addMenu("ID_DATA", "データ(&D)", {"ID_最寄り検索", "ID_比準表表示", "ID_クリア"});
    t.addBand("MenuBar", {"ID_FILE", "ID_DATA"}, true);
    t.addBand("ToolBar1", {"ID_戻る", "", "ID_全クリア", "", "ID_一括主要内容複写", "ID_一括比準格差複写"});
    t.setToolVisible("ID_最寄り検索", false);
    // The cursor command needs the SO_Cursol screen, so it is greyed where that form is not
    // registered.
    if (!forms::isFormRegistered("SO_Cursol")) t.setToolEnabled("ID_カーソルの動き", false);
    t.onCommand = [this](const std::string& id) { ToolCommand(id); };

    Command1.add(2).setCaption("比準表変更");
    Command1.add(1).setCaption("地域格差比準項目");
    Command1.add(0).setCaption("一括主要内容複写");
    Command1.add(4).setCaption("一括比準格差複写");
    // The indexes are the buttons' own numbers and not their order on the panel; there is no
    // button 3.
    Command1.onClick([this](int i) {
        switch (i) {
        case 0: CopyMainContents(0); break;
        case 1: OpenFactorItems(); break;
        case 2: ChangeComparisonTable(); break;
        case 4: CopyHijunToKakusa(0, true); break;
        default: break;
        }
    });
    Check1.add(0).setCaption("比準格差を自動複写する");
    Check2.add(0).setCaption("環境条件を逆算する");
    Check1.onClick([this](int) { check1Click(); });
    Check2.onClick([this](int) { check2Click(); });
    Label1.add(14).setCaption("注意：このチェックを入れると、\n各条件で「その他」要因項目のみ手入力可能");
    Label1[14].setForeColor(kSheetRed);
    Label1.add(5).setCaption("[地域格差比準項目]が存在ないか、[比準表変更]で選択してください。");
    Label2.add(2);
    Label2.add(0);
    lblHijunName.setBackColor(kSheetWhite);
    lblTakuKubun.setBackColor(kSheetWhite);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Command1[2], &lblHijunName, &lblTakuKubun, &Command1[1], &Command1[0],
                                                                     &Command1[4], &Check1[0], &Check2[0], &Label1[14], &Label2[2],
                                                                     &Label2[0], &Label1[5]})
        c->setParent(&PanBody);
    for (int k = 1; k <= 3; ++k) vaSpread2[k].setParent(&PanBody);
    vaSpread1.setParent(&PanTop);

    row({&SSActiveToolBars1});
    Spt.setVertical(true);
    Spt.addPane(PanTop, 2000);
    Spt.addPane(PanBody, 8000);
    Spt.onMove = [this] {
        if (onResize) onResize();
    };
    row(std::vector<forms::LayoutItem>{forms::grow(Spt)}, nullptr, true);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &PanTop, true);
    row({&Command1[2], "比準表名：", &lblHijunName, "用途区域：", &lblTakuKubun, &Command1[1], &Command1[0], &Command1[4],
         forms::stretch()},
        &PanBody);
    row({&Check1[0], &Check2[0], &Label1[14], forms::stretch(), "合成：", &Label2[2], &Label2[0]}, &PanBody);
    row({&Label1[5], forms::stretch()}, &PanBody);
    std::vector<forms::LayoutItem> grids;
    for (int k = 1; k <= 3; ++k) grids.push_back(forms::grow(vaSpread2[k]));
    row(grids, &PanBody, true);
    row({forms::grow(picBottom)});
}

void SO_OPT_11_H::buildTopGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(kTopCols);
    g.setMaxRows(1);
    for (int c = 1; c <= kTopCols; ++c) {
        g.SetText(c, 0, kTopHeads[c - 1]);
        g.setColWidth(c, kTopWidths[c - 1]);
    }
    // Hidden columns still carry working data: 18 to 20 make up the principal's designation, and
    // 27 tells WriteBackToWorksheet which row to write.
    for (int c : {1, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) g.setColHiddenAt(c, true);
    // The sheet takes no edit here: the grid shows the lands and selects a land's column below.
    g.setCellProp(-1, -1, forms::CellProp::Lock, 1L);
    // Row -1 addresses the whole column, so rows added later for the children get the same format.
    auto number = [&](int c, int places, double min, double max) {
        g.setCellProp(c, -1, forms::CellProp::CellType, long(forms::CellTypeFloat));
        g.setCellProp(c, -1, forms::CellProp::FloatDecimalPlaces, long(places));
        g.setCellProp(c, -1, forms::CellProp::FloatMin, min);
        g.setCellProp(c, -1, forms::CellProp::FloatMax, max);
    };
    for (int c : {6, 7, 15}) number(c, 1, -99999999.9, 99999999.9);
    for (int c = 8; c <= 12; ++c) {
        number(c, 1, -999.0, 999.9);
        g.setCellProp(c, -1, forms::CellProp::ForeColor, long(kSheetBlue));
    }
    for (int c : {13, 14, 16}) number(c, 1, -999.9, 999.9);
    for (int c : {13, 15}) g.setCellProp(c, -1, forms::CellProp::ForeColor, long(kSheetRed));
    // The two grids follow each other: a new row here moves to the land's block below, and the
    // factor grid's onLeaveCell calls FollowLandRow for the way back.
    g.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow != row && newRow > 0) FollowLandColumn(newRow);
    };
}

// Builds the grid of one use zone from its own layout. All three exist from the start with their
// handlers attached, so each handler first checks that its k is the zone in force.
void SO_OPT_11_H::buildFactorGrid(int k) {
    auto& g = vaSpread2.add(k);
    const auto& lay = tables::You4Layout(k);
    g.setVisible(false);
    g.setMaxRows(lay.rows);
    g.setMaxCols(7);
    g.SetText(2, 0, lay.title);
    g.SetText(3, 0, "比準表項目名");
    g.SetText(4, 0, "比準方法");
    g.SetText(5, 0, "主要");
    g.SetText(6, 0, "格差");
    g.SetText(7, 0, "比準格差");
    g.SetText(1, 0, " ");
    g.setColWidth(1, 8);
    g.setColWidth(2, 24);
    g.setColWidth(3, 14);
    g.setColWidth(4, 8);
    // Hidden, but needed: columns 3 and 4 hold the table item and the comparison method, which
    // HasTableItem and the drop-down lookups read.
    g.setColHiddenAt(3, true);
    g.setColHiddenAt(4, true);
    g.setColsFrozen(5);  // the factors and the principal stay beside every child
    g.SetText(1, 2, "条件");
    g.SetText(2, 2, "要因項目");
    for (int r = 1; r <= lay.rows; ++r) {
        for (int c = 1; c <= 4; ++c) g.setCellProp(c, r, forms::CellProp::Lock, 1L);
        g.setCellProp(1, r, forms::CellProp::BackColor, long(kGrey));
        // Rows 1 and 2 are headings, so the layout is asked for its rows from 3 on.
        if (r < 3) continue;
        const auto& row = lay.row(r);
        // The condition's name stands only on the first row of a group and on its total row. Code
        // that needs the condition of a row in between carries the last name down.
        if (row.groupStart || row.kind == tables::You4RowKind::Separator) g.SetText(1, r, tables::You4GroupName(row.group));
        // Free rows take an item name of the user's own. The others become static text, and that
        // cell type is how ResetFactorGrid and BuildFactorGrid later tell which names they may
        // replace.
        if (row.kind == tables::You4RowKind::Free) {
            g.setCellProp(2, r, forms::CellProp::Lock, 0L);
            g.setCellProp(2, r, forms::CellProp::MaxEditLen, 100L);
        } else {
            cellType(g, 2, r, forms::CellTypeStaticText);
            g.SetText(2, r, row.item);
        }
        if (row.kind == tables::You4RowKind::Separator)
            for (int c = 2; c <= 4; ++c) {
                g.setCellProp(c, r, forms::CellProp::BackColor, long(kTotalBack));
                g.setCellProp(c, r, forms::CellProp::ForeColor, long(kSheetWhite));
            }
    }
    // Must follow the loop above: formatBlock finds the total rows by the item texts just written.
    formatBlock(g, 5, true);
    g.setColHiddenAt(6, true);
    g.setColHiddenAt(7, true);
    // Changes made while the sheet loads or calculates are ignored; otherwise each cell the code
    // fills would start a calculation of its own.
    g.onCellChange = [this, k](int c, int r) {
        if (k == ZoneGridIndex && !isLoading() && !Calculating) factorCellChanged(c, r);
    };
    g.onButtonClicked = [this, k](int c, int r, bool) {
        if (k == ZoneGridIndex && isVisible() && !Calculating) factorButton(c, r);
    };
    g.onLeaveCell = [this, k](int col, int row, int newCol, int newRow, bool&) {
        if (k != ZoneGridIndex) return;
        auto& gr = grid();
        if (newCol != col && newCol > 4) FollowLandRow(newCol);
        // The item name of the row under the cursor turns red and the one left goes back to black.
        // Total rows are passed over, as they have their own white on blue.
        if (newRow != row) {
            if (row > 2 && gr.GetText(2, row) != kTotal) gr.setCellProp(2, row, forms::CellProp::ForeColor, 0L);
            if (newRow > 2 && gr.GetText(2, newRow) != kTotal) gr.setCellProp(2, newRow, forms::CellProp::ForeColor, long(kSheetRed));
            UpdateNearestTool(newCol, newRow);
        }
        // The choices are read again as the cursor enters a drop-down, so a comparison table
        // edited in the meantime shows its present row titles.
        if (newCol > 0 && newRow > 0 && gr.cellType(newCol, newRow) == forms::CellTypeComboBox) Hosei_ComboSet_SaiLoad(newRow, newCol);
    };
    g.onRightClick = [this, k](int c, int r) {
        if (k != ZoneGridIndex || c < 5) return;
        grid().setActiveCell(c, r);
        // The table can be opened only from a row that names a table item; a free row without one
        // leaves the command grey.
        SSActiveToolBars1.setToolEnabled("ID_比準表表示", r > 0 && !grid().GetText(3, r).empty());
        SSActiveToolBars1.popup("ID_DATA");
    };
    g.onGotFocus = [this] {
        if (ime_) ime_->SetIMEMode(false);
    };
}

// The cells of one land's block as the design has them: the content column, then 格差 and 比準格差.
void SO_OPT_11_H::formatBlock(forms::Grid& g, int b, bool principal) {
    // Every cell starts out locked, white and black, and the branches below open only what may be
    // used. b is the content column, b + 1 the 格差 and b + 2 the 比準格差; the principal gets no
    // buttons.
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const bool total = r > 2 && g.GetText(2, r) == kTotal;
        for (int c = b; c <= b + 2; ++c) {
            g.setCellProp(c, r, forms::CellProp::Lock, 1L);
            g.setCellProp(c, r, forms::CellProp::BackColor, long(kSheetWhite));
            g.setCellProp(c, r, forms::CellProp::ForeColor, 0L);
        }
        if (r == 1) {
            for (int c = b; c <= b + 2; ++c) g.setCellProp(c, r, forms::CellProp::BackColor, long(kLightCyan));
            if (!principal) {
                cellType(g, b + 1, 1, forms::CellTypeButton);
                g.setCellProp(b + 1, 1, forms::CellProp::ButtonText, std::string("クリア"));
                cellType(g, b + 2, 1, forms::CellTypeButton);
                g.setCellProp(b + 2, 1, forms::CellProp::ButtonText, std::string("←複写"));
                g.setCellProp(b + 1, 1, forms::CellProp::Lock, 0L);
                g.setCellProp(b + 2, 1, forms::CellProp::Lock, 0L);
            }
            continue;
        }
        // Row 2 holds the two summary figures of a child beside the button that copies the
        // principal's contents. The figures keep the lock from above, and only the button is
        // opened.
        if (r == 2) {
            if (!principal) {
                cellType(g, b, 2, forms::CellTypeButton);
                g.setCellProp(b, 2, forms::CellProp::ButtonText, std::string("主要複写"));
                g.setCellProp(b, 2, forms::CellProp::ButtonColor, long(kGrey));
                g.setCellProp(b, 2, forms::CellProp::Lock, 0L);
            }
            for (int c = b + 1; c <= b + 2; ++c) {
                cellType(g, c, 2, forms::CellTypeFloat);
                g.setCellProp(c, 2, forms::CellProp::FloatDecimalPlaces, 1L);
                g.setCellProp(c, 2, forms::CellProp::FloatMin, -999.9);
                g.setCellProp(c, 2, forms::CellProp::FloatMax, 999.9);
                g.setCellProp(c, 2, forms::CellProp::ForeColor, long(kSheetWhite));
                g.setCellProp(c, 2, forms::CellProp::HAlign, 1L);
            }
            g.setCellProp(b + 1, 2, forms::CellProp::BackColor, long(kSheetDarkRed));
            g.setCellProp(b + 2, 2, forms::CellProp::BackColor, long(kSheetBlue));
            continue;
        }
        cellType(g, b, r, forms::CellTypeEdit);
        g.setCellProp(b, r, forms::CellProp::MaxEditLen, 60L);
        // Contents may be typed in factor rows but not in total rows. The light yellow marks the
        // principal's column apart from the white children.
        g.setCellProp(b, r, forms::CellProp::Lock, total ? 1L : 0L);
        g.setCellProp(b, r, forms::CellProp::BackColor, long(total ? kTotalBack : principal ? kLightYellow : kSheetWhite));
        if (total) g.setCellProp(b, r, forms::CellProp::ForeColor, long(kSheetWhite));
        for (int c = b + 1; c <= b + 2; ++c) {
            cellType(g, c, r, forms::CellTypeFloat);
            g.setCellProp(c, r, forms::CellProp::FloatDecimalPlaces, 1L);
            g.setCellProp(c, r, forms::CellProp::FloatMin, -999.0);
            g.setCellProp(c, r, forms::CellProp::FloatMax, 999.0);
            g.setCellProp(c, r, forms::CellProp::HAlign, 1L);
            if (total) {
                g.setCellProp(c, r, forms::CellProp::BackColor, long(kTotalBack));
                g.setCellProp(c, r, forms::CellProp::ForeColor, long(kSheetWhite));
            }
        }
        // In a factor row the 格差 is the user's to type, while the 比準格差 keeps its lock because code
        // fills it in. Total rows stay locked in all three columns.
        if (!total) {
            g.setCellProp(b + 1, r, forms::CellProp::Lock, 0L);
            g.setCellProp(b + 2, r, forms::CellProp::ForeColor, long(kSheetBlue));
        }
    }
}

// An index outside 1 to 3 falls back to the first grid, so callers always get a grid that exists.
forms::Grid& SO_OPT_11_H::grid() { return vaSpread2[ZoneGridIndex >= 1 && ZoneGridIndex <= 3 ? ZoneGridIndex : 1]; }
const forms::Grid& SO_OPT_11_H::grid() const {
    return vaSpread2[ZoneGridIndex >= 1 && ZoneGridIndex <= 3 ? ZoneGridIndex : 1];
}

// Turns a factor grid column into the land's row in the top grid. Column 9 lies in the block
// starting at 8, and (8 - 5) / 3 + 1 = 2, the first child. The four fixed columns and anything
// past the last block give 0, meaning no land.
int SO_OPT_11_H::LandRowOfColumn(int c) const {
    if (c < 5 || c > grid().MaxCols()) return 0;
    return (BlockStartColumn(c) - 5) / 3 + 1;
}

// Gives 1 for the two heading rows, 2 for a total row and 0 for a factor row. Only kind 0 takes
// contents and drop-downs.
int SO_OPT_11_H::RowKind(int row) const {
    if (row < 3) return 1;
    return grid().GetText(2, row) == kTotal ? 2 : 0;
}

bool SO_OPT_11_H::HasTableItem(int row) const { return !grid().GetText(3, row).empty() && !grid().GetText(4, row).empty(); }

std::string SO_OPT_11_H::HijunName() const { return lblHijunName.caption(); }
// Set the name here and not on the label, since the commands that depend on a chosen table are
// updated with it. The same goes for setYotoName.
void SO_OPT_11_H::setHijunName(const std::string& name) {
    lblHijunName.setCaption(name);
    UpdateTableTools();
}
std::string SO_OPT_11_H::YotoName() const { return lblTakuKubun.caption(); }
void SO_OPT_11_H::setYotoName(const std::string& use) {
    lblTakuKubun.setCaption(use);
    UpdateTableTools();
}

std::string SO_OPT_11_H::storePath() const { return store::valuationFilePath("SO_OPT_11_H.MDB"); }

void SO_OPT_11_H::setStatus(const std::string& text) { Label2[0].setCaption(text); }

// The arguments are row, then column, the reverse of cellNumber below and of the grid's own
// GetText. Commas are removed before the number is read.
double SO_OPT_11_H::topNumber(int row, int col) const {
    std::string t = vaSpread1.GetText(col, row);
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    return QvGlobal::LeadingNumber(t);
}

double SO_OPT_11_H::cellNumber(int col, int row) const { return QvGlobal::LeadingNumber(KELMAR::TrimBlanks(grid().GetText(col, row))); }

// With emptyWhenZero a 0 leaves the cell blank, so that no figure and a figure of 0 look the same.
void SO_OPT_11_H::setTopNumber(int row, int col, double v, bool emptyWhenZero) {
    vaSpread1.SetText(col, row, emptyWhenZero && v == 0 ? std::string() : opinion::NumberText(v));
}

// --- settings ------------------------------------------------------------------------------------

void SO_OPT_11_H::DATA_GET_INI() {
    const std::string file = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
    // A missing or blank entry takes the fallback: a valuation without these settings opens with
    // the automatic copy off and the back-calculation of 環境条件 on.
    auto read = [&](const char* key, int fallback) {
        const std::string v = trimRight(QvGlobal::ReadIni("SO_OPT_11_H", key, file));
        return v.empty() ? fallback : static_cast<int>(std::lround(QvGlobal::LeadingNumber(v)));
    };
    // Marks the form as loading while the boxes are set, so this is not taken for a click by code
    // that asks isLoading().
    Loading quiet(*this);
    Check1[0].setValue(read("Check1(0)", 0) == 1 ? 1 : 0);
    Check2[0].setValue(read("Check2(0)", 1) == 1 ? 1 : 0);
}

void SO_OPT_11_H::DATA_PUT_INI() {
    const std::string file = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
    QvGlobal::WriteIni("SO_OPT_11_H", "Check1(0)", file, std::to_string(Check1[0].value()));
    QvGlobal::WriteIni("SO_OPT_11_H", "Check2(0)", file, std::to_string(Check2[0].value()));
}

// --- opening --------------------------------------------------------------------------------------

void SO_OPT_11_H::Prepare(const std::string& principal, const std::string& land) {
    // The load comes first: onLoad creates ime_, which the loop below needs, and it resets
    // Activated and DispResult.
    if (!isLoaded()) Load();
    szShuHyojunNo = principal;
    szHyojunNo = land;
    ZoneGridIndex = 1;
    if (ime_)
        for (int k = 1; k <= 3; ++k) ime_->SetContext(vaSpread2[k]);
    DISP_INIT();
}

// Shows the sheet modally and returns true only when the user agreed to take the correction into
// the worksheet. The result outlives the closing because the form is hidden, not unloaded.
bool SO_OPT_11_H::Disp(const std::string& principal, const std::string& land) {
    Prepare(principal, land);
    Show(true);
    return DispResult;
}

void SO_OPT_11_H::DISP_INIT() {
    setHijunName("");
    setYotoName("");
    // The way the class grades are combined is the worksheet's choice; it is copied at each
    // opening and shown beside 合成.
    Label2[2].setCaption(ws_.Combo1[0].text());
}

void SO_OPT_11_H::firstActivation() {
    // Set before the load, because the message boxes opened below can activate the form again and
    // would otherwise start a second load.
    Activated = true;
    LoadSheet(true);
    vaSpread1.setActiveCell(0, 0);
    if (!szHyojunNo.empty()) GotoLandColumn(szHyojunNo);
    // LoadSheet has taken the table and use from the stored principal, if there is one. Without
    // them, or when no factor grid could be shown, the user is asked for a table; otherwise the
    // marked items are checked.
    if ((!HijunName().empty() || !YotoName().empty()) && grid().visible()) CheckExpertItems();
    else ChangeComparisonTable();
}

void SO_OPT_11_H::GotoLandColumn(const std::string& number) {
    auto& g = grid();
    // A child never saved has no number over its column yet: its top-grid row names it.
    for (int c = ContentColumn(2); c <= g.MaxCols(); c += 3)
        if (g.GetText(c, 1) == number || vaSpread1.GetText(2, LandRowOfColumn(c)) == number) {
            // Row 3 is the first factor row. The search starts at the first child, so the
            // principal's own number, like an unknown one, leaves the cursor where it is.
            g.setActiveCell(c, 3);
            return;
        }
}

// Fills both grids from the worksheet and the store. With reload false the lands and the table
// name stay as they are and only the lower grid is built again, as after another table has been
// chosen.
void SO_OPT_11_H::LoadSheet(bool reload) {
    if (trimRight(szShuHyojunNo).empty()) return;
    setStatus("ただ今、読込中・・");
    forms::BusyPointer busy(*this);
    Loading quiet(*this);
    if (reload) LoadLandRows();
    // LoadLandRows may just have set these names, so they are tested after it. With both empty the
    // factor grid is left alone.
    if (!HijunName().empty() || !YotoName().empty()) {
        BuildFactorGrid();
        // Fetched only now, because BuildFactorGrid may have switched to the grid of another zone.
        auto& g = grid();
        g.setReDraw(false);
        // Four fixed columns and three for each land: a principal with two children makes 3 rows
        // above and 3 * 3 + 4 = 13 columns here.
        g.setMaxCols(3 * vaSpread1.MaxRows() + 4);
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            // Setting up clears the block and gives it its cell types, so it has to come before
            // the stored values are loaded into it.
            SetupLandColumn(r);
            LoadLandColumn(r);
        }
        check1Click();
        // Every child looked up in one pass over the tables, then totalled.
        Get_Kakusa();
        SumHijunKakusa(0);
        RecalcLand(0);
        g.setReDraw(true);
    }
    setStatus("");
}

void SO_OPT_11_H::LoadLandRows() {
    auto& t = vaSpread1;
    // Shrinking to one row drops the children of the land shown before. Row 1 is reserved for the
    // principal, wherever it stands in the worksheet.
    t.setMaxRows(1);
    for (int c = 1; c <= kTopCols; ++c) t.SetText(c, 1, "");
    t.SetText(0, 1, "主");
    for (int c = 1; c <= kTopCols; ++c) t.setCellProp(c, 1, forms::CellProp::BackColor, long(kLightYellow));
    setHijunName("");
    setYotoName("");
    if (szShuHyojunNo.empty()) return;
    t.setReDraw(false);
    auto& w = ws_;
    const int last = w.lastDataRow();
    for (int i = 1; i <= last; ++i) {
        int target = 0;
        // Worksheet column 2 is the land's own number and column 27 the land it is based on. A row
        // that names the principal there becomes a child, appended in worksheet order; other rows
        // are passed over.
        if (w.text(2, i) == szShuHyojunNo) {
            target = 1;
        } else if (w.text(27, i) == szShuHyojunNo) {
            t.setMaxRows(t.MaxRows() + 1);
            target = t.MaxRows();
            for (int c = 1; c <= kTopCols; ++c) t.setCellProp(c, target, forms::CellProp::BackColor, long(kSheetWhite));
            t.SetText(0, target, std::to_string(target - 1));
        } else {
            continue;
        }
        for (int c = 2; c <= 5; ++c) t.SetText(c, target, w.text(c, i));
        // The principal is its own base: its price from column 25 goes in as both the price
        // compared from and the result, with a correction of 100. A child starts from the price in
        // column 28, and its result is worked out later.
        if (target == 1) {
            setTopNumber(1, 7, w.c(25, i), false);
            setTopNumber(1, 15, w.c(25, i), false);
            setTopNumber(1, 13, 100, false);
            setTopNumber(1, 14, 100, false);
        } else {
            setTopNumber(target, 7, w.c(28, i), false);
        }
        setTopNumber(target, 6, w.c(7, i), false);
        t.SetText(17, target, w.text(18, i));
        t.SetText(18, target, w.text(19, i));
        // Pairs of top-grid column and worksheet column, all numeric: 19 and 20 the kind and
        // number, the others from the location columns.
        const std::pair<int, int> numbers[] = {{19, 20}, {20, 21}, {21, 69}, {22, 70}, {23, 71}, {25, 73}};
        for (auto [to, from] : numbers) setTopNumber(target, to, w.c(from, i), false);
        t.SetText(24, target, w.text(72, i));
        t.SetText(26, target, w.text(74, i));
        // Remembers the worksheet row for the write-back. It holds only as long as no worksheet
        // row is inserted, removed or sorted while this sheet is open.
        t.SetText(27, target, std::to_string(i));
    }
    t.setReDraw(true);
    // The table and use are taken from the principal's stored record and apply to the whole sheet.
    // A principal never saved leaves both empty.
    if (auto head = opinion::LoadComparisonLand(storePath(), szShuHyojunNo)) {
        setHijunName(head->table);
        setYotoName(head->use);
    }
}

// Hides all three grids, shows the notice that no format was found and empties the chosen grid.
// Button cells are skipped, because they hold no land data.
void SO_OPT_11_H::ResetFactorGrid(int index) {
    for (int k = 1; k <= 3; ++k) vaSpread2[k].setVisible(false);
    Label1[5].setVisible(true);
    auto& g = vaSpread2[index];
    for (int r = 1; r <= g.MaxRows(); ++r) {
        for (int c = 5; c <= g.MaxCols(); ++c)
            if (g.cellType(c, r) != forms::CellTypeButton) g.SetText(c, r, "");
        // Free rows lose their item name too, since it came from the format. Fixed names stay, and
        // the next step clears just their table item and method.
        if (r >= 3 && g.cellType(2, r) != forms::CellTypeStaticText)
            for (int c = 2; c <= 4; ++c) g.SetText(c, r, "");
        if (r >= 3 && g.GetText(2, r) != kTotal) {
            g.SetText(3, r, "");
            g.SetText(4, r, "");
        }
    }
}

void SO_OPT_11_H::BuildFactorGrid() {
    for (int k = 1; k <= 3; ++k) vaSpread2[k].setVisible(false);
    Label1[5].setVisible(true);
    // This key is shared state: Hosei_ComboSet takes the use zone from it, so it has to be set
    // before the lookups at the end.
    auto& you4 = tables::you4State().CurrentYou4Key;
    you4.zone = YotoName();
    you4.name = HijunName();
    const int index = zoneIndexOf(YotoName());
    // Without a known use there is no layout to fill, so every grid stays hidden and the notice
    // stays up.
    if (index == 0) {
        ZoneGridIndex = 1;
        return;
    }
    ZoneGridIndex = index;
    you4.zoneNumber = index;
    tables::hjnState().CurrentHjnKey.zoneNumber = index;
    KELMAR::LoadFactorItems(YotoName(), HijunName(), "");
    if (YotoName().empty() || HijunName().empty()) return;
    const std::string path = T_sisan::You4Path();
    if (!QvGlobal::FileExists(path)) return;
    std::optional<T_sisan::You4Format> format;
    try {
        format = T_sisan::ReadYou4Format(path, YotoName(), HijunName());
    } catch (const std::exception& e) {
        forms::MsgBox(std::string("地域格差比準項目を読めません。\n") + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    auto& g = grid();
    // The table has no stored format: the grid is emptied and stays hidden, and CountExpertItems
    // then gives 0.
    if (!format) {
        forms::Beep();
        ResetFactorGrid(ZoneGridIndex);
    } else {
        ResetFactorGrid(ZoneGridIndex);
        // The stored format may have more rows than this layout; the surplus is ignored.
        const int n = std::min(format->rowCount, g.MaxRows());
        int experts = 0;
        for (int j = 3; j <= n; ++j) {
            auto it = format->rows.find(j);
            if (it == format->rows.end()) continue;
            const auto& rec = it->second;
            g.SetText(3, j, rec.compareItem);
            g.SetText(4, j, rec.compareMethod);
            if (g.cellType(2, j) != forms::CellTypeStaticText) g.SetText(2, j, rec.itemName);
            const std::string name = g.GetText(2, j);
            if (name.empty()) {
                // Only rows marked as expert items are shown, and a total row only when its group
                // has one. With marks 1, 0, 1 the first and third rows show, experts reaches 2 and
                // the total shows; with no mark the total is hidden too. The count restarts after
                // each total.
                g.setRowHiddenAt(j, true);
            } else if (name == kTotal) {
                if (rec.expertItem == 1) ++experts;
                g.setRowHiddenAt(j, experts == 0);
                experts = 0;
            } else {
                if (rec.expertItem == 1) ++experts;
                g.setRowHiddenAt(j, rec.expertItem != 1);
            }
        }
        g.setVisible(true);
        Label1[5].setVisible(false);
    }
    // Comes last, because the drop-downs are looked up by the table items just written to column
    // 3.
    Hosei_ComboSet(0);
}

void SO_OPT_11_H::SetupLandColumn(int r) {
    auto& g = grid();
    const int c = ContentColumn(r);
    // The principal's block was formatted when the grid was built and has its cell types from
    // Hosei_ComboSet, so its texts are cleared but its format is kept.
    if (r == 1) {
        for (int x = c; x <= c + 2; ++x)
            for (int i = 1; i <= g.MaxRows(); ++i)
                if (g.cellType(x, i) != forms::CellTypeButton) g.SetText(x, i, "");
        g.setColHiddenAt(6, true);
        g.setColHiddenAt(7, true);
        return;
    }
    formatBlock(g, c, false);
    for (int x = c; x <= c + 2; ++x) {
        for (int i = 1; i <= g.MaxRows(); ++i)
            if (g.cellType(x, i) != forms::CellTypeButton) g.SetText(x, i, "");
        g.setColHiddenAt(x, false);
    }
    // The two differential columns as wide as their buttons' captions.
    g.setColWidth(c, 12.0);
    g.setColWidth(c + 1, 7.0);
    g.setColWidth(c + 2, 7.0);
    // The principal is row 1, so row 3 of the top grid is headed 子2, the same number as in its row
    // heading above.
    g.SetText(c, 0, "子" + std::to_string(r - 1));
    g.SetText(c + 1, 0, "格差");
    g.SetText(c + 2, 0, "比準格差");
    // The content cells take the principal's cell types (drop-downs of the table in force).
    for (int i = 3; i <= g.MaxRows(); ++i) {
        if (RowKind(i) != 0) continue;
        // formatBlock has just made these cells plain text, so the type is taken from column 5,
        // which Hosei_ComboSet has set. This also spares a database lookup for each child.
        g.setCellProp(c, i, forms::CellProp::CellType, g.cellProp(5, i, forms::CellProp::CellType));
        g.setCellProp(c, i, forms::CellProp::HAlign, g.cellProp(5, i, forms::CellProp::HAlign));
        g.setCellProp(c, i, forms::CellProp::EditCharSet, g.cellProp(5, i, forms::CellProp::EditCharSet));
        if (g.cellType(5, i) == forms::CellTypeComboBox) {
            g.setCellProp(c, i, forms::CellProp::ComboList, g.cellProp(5, i, forms::CellProp::ComboList));
            g.setCellProp(c, i, forms::CellProp::ComboEditable, 1L);
        }
    }
}

// Puts the designation together from top-grid columns 17 to 20 and leaves out empty or zero parts:
// 北, 公, 5 and 3 give (北)公5-3, and without the last number (北)公5.
std::string SO_OPT_11_H::LandDesignation(int r) const {
    const auto& t = vaSpread1;
    std::string s;
    if (!t.GetText(17, r).empty()) s += "(" + t.GetText(17, r) + ")";
    s += t.GetText(18, r);
    if (topNumber(r, 19) != 0) s += opinion::NumberText(topNumber(r, 19));
    if (topNumber(r, 20) != 0) s += "-" + opinion::NumberText(topNumber(r, 20));
    return s;
}

void SO_OPT_11_H::LoadLandColumn(int r) {
    if (r == 0) return;
    auto& g = grid();
    const int c = ContentColumn(r);
    const std::string number = vaSpread1.GetText(2, r);
    auto land = opinion::LoadComparisonLand(storePath(), number);
    // A land not yet saved keeps the empty block, without its number in row 1; GotoLandColumn
    // therefore looks in the top grid as well.
    if (!land) return;
    g.SetText(c, 1, number);
    // A child's designation cell is its 主要複写 button.
    if (r == 1) g.SetText(c, 2, LandDesignation(r));
    // Stored factors are found by condition and item name, not by row, so they return to the right
    // place when the format's rows have moved. The map points into land->factors and is valid only
    // while land lives.
    std::map<std::pair<std::string, std::string>, const opinion::ComparisonFactor*> byKey;
    for (const auto& f : land->factors) byKey[{f.condition, f.item}] = &f;
    std::string caption;
    for (int i = 3; i <= g.MaxRows(); ++i) {
        // Only some rows carry the condition's name, so the last one seen counts for the rows
        // below it. landRecord does the same, which makes the keys agree.
        if (!g.GetText(1, i).empty()) caption = g.GetText(1, i);
        auto it = byKey.find({caption, g.GetText(2, i)});
        if (it == byKey.end()) continue;
        g.SetText(c, i, it->second->content);
        if (r > 1) {
            // A differential of 0 is left blank, as it cannot be told from one never entered.
            if (it->second->differential != 0) g.SetText(c + 1, i, opinion::NumberText(it->second->differential));
            if (it->second->tableDifferential != 0) g.SetText(c + 2, i, opinion::NumberText(it->second->tableDifferential));
        }
    }
}

// Gives the content cells the input type their comparison table asks for: 0 does every factor row,
// a positive number just that row. Without a readable store, a table name or an item the cells
// become free text.
void SO_OPT_11_H::Hosei_ComboSet(int lnSingleRow) {
    auto& g = grid();
    const std::string path = T_sisan::HjnPath();
    dao::Database db;
    bool open = false;
    try {
        open = QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path);
    } catch (...) {
        open = false;
    }
    const std::string use = tables::you4State().CurrentYou4Key.zone;
    const int first = lnSingleRow > 0 ? lnSingleRow : 3, last = lnSingleRow > 0 ? lnSingleRow : g.MaxRows();
    for (int i = first; i <= last; ++i) {
        long type = forms::CellTypeEdit, align = 0, charset = 0;
        std::string list;
        if (RowKind(i) == 2) continue;
        const std::string item = g.GetText(3, i), condition = T_sisan::GetJoukenOfRow(g, i);
        if (open && !HijunName().empty() && !condition.empty() && !item.empty()) {
            try {
                auto head = db.openRecordset("SELECT カテゴリー FROM 主テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?",
                                             {use, HijunName(), condition, item});
                if (!head.Eof()) {
                    // Category 1 is picked from the table's row titles and gets a drop-down; 2 is
                    // typed, with its own alignment and character set. Anything else is free text.
                    const double category = KELMAR::NullToZero(head[0].value()).toDouble();
                    if (category == 1) {
                        type = forms::CellTypeComboBox;
                        auto titles = db.openRecordset(
                            "SELECT 行タイトル FROM 見出しテーブル WHERE 比準表名 = ? AND 用途区域 = ? AND 条件 = ? AND 項目名 = ? ORDER BY 行番号",
                            {HijunName(), use, condition, item});
                        // Each title is preceded by a tab, so the list begins with an empty entry
                        // and a content can be cleared by choosing it.
                        for (; !titles.Eof(); titles.MoveNext()) list += "\t" + KELMAR::NullToText(titles[0].value()).toText();
                    } else if (category == 2) {
                        align = 1;
                        charset = 2;
                    }
                }
            } catch (const std::exception&) {
                // An unreadable table leaves the cell free text.
            }
        }
        std::vector<int> cols = {5};
        for (int c = ContentColumn(2); c <= g.MaxCols(); c += 3) cols.push_back(c);
        for (int c : cols) {
            // The text is read before the type changes and put back at the end, so the change
            // cannot lose what was entered, even when it is not among the choices.
            const std::string keep = g.GetText(c, i);
            g.setCellProp(c, i, forms::CellProp::CellType, type);
            g.setCellProp(c, i, forms::CellProp::HAlign, align);
            g.setCellProp(c, i, forms::CellProp::MaxEditLen, 60L);
            g.setCellProp(c, i, forms::CellProp::EditCharSet, charset);
            if (type == forms::CellTypeComboBox) {
                g.setCellProp(c, i, forms::CellProp::ComboList, list);
                g.setCellProp(c, i, forms::CellProp::ComboEditable, 1L);
            }
            g.SetText(c, i, keep);
        }
    }
    if (open) KELMAR::CloseDatabase(db);
}

void SO_OPT_11_H::Hosei_ComboSet_SaiLoad(int lnSingleRow, int lnSingleCol) {
    auto& g = grid();
    const int i = lnSingleRow, c = lnSingleCol;
    if (i < 3 || c < 5) return;
    const std::string keep = g.GetText(c, i);
    // Back to plain text first: if the item or its table has gone since, the cell ends up as a
    // text cell instead of offering old choices.
    g.setCellProp(c, i, forms::CellProp::CellType, long(forms::CellTypeEdit));
    g.setCellProp(c, i, forms::CellProp::HAlign, 0L);
    g.setCellProp(c, i, forms::CellProp::MaxEditLen, 60L);
    g.setCellProp(c, i, forms::CellProp::EditCharSet, 0L);
    const std::string path = T_sisan::HjnPath();
    const std::string item = g.GetText(3, i), condition = T_sisan::GetJoukenOfRow(g, i);
    const std::string use = tables::you4State().CurrentYou4Key.zone;
    if (RowKind(i) != 2 && QvGlobal::FileExists(path) && !condition.empty() && !item.empty()) {
        dao::Database db;
        try {
            if (KELMAR::OpenDatabase(db, path)) {
                auto head = db.openRecordset("SELECT カテゴリー FROM 主テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?",
                                             {use, HijunName(), condition, item});
                // Only a table with row titles makes the cell a drop-down again; any other
                // category, or no entry, leaves it as text.
                if (!head.Eof() && KELMAR::NullToZero(head[0].value()).toDouble() == 1) {
                    std::string list;
                    auto titles = db.openRecordset(
                        "SELECT 行タイトル FROM 見出しテーブル WHERE 比準表名 = ? AND 用途区域 = ? AND 条件 = ? AND 項目名 = ? ORDER BY 行番号",
                        {HijunName(), use, condition, item});
                    for (; !titles.Eof(); titles.MoveNext()) list += "\t" + KELMAR::NullToText(titles[0].value()).toText();
                    g.setCellProp(c, i, forms::CellProp::CellType, long(forms::CellTypeComboBox));
                    g.setCellProp(c, i, forms::CellProp::ComboList, list);
                    g.setCellProp(c, i, forms::CellProp::ComboEditable, 1L);
                }
                KELMAR::CloseDatabase(db);
            }
        } catch (const std::exception&) {
        }
    }
    g.SetText(c, i, keep);
}

// --- saving -------------------------------------------------------------------------------------

opinion::ComparisonLand SO_OPT_11_H::landRecord(int r) const {
    const auto& g = grid();
    opinion::ComparisonLand land;
    land.number = vaSpread1.GetText(2, r);
    land.row = r;
    land.table = HijunName();
    land.use = YotoName();
    // values[0] to values[10] are the top-grid columns 6 to 16, from this year's price to the
    // target differential.
    for (int i = 0; i < 11; ++i) land.values[static_cast<std::size_t>(i)] = topNumber(r, 6 + i);
    const int c = ContentColumn(r);
    std::string caption;
    for (int i = 3; i <= g.MaxRows(); ++i) {
        if (!g.GetText(1, i).empty()) caption = g.GetText(1, i);
        const std::string item = g.GetText(2, i);
        // Rows without an item name, such as unused free rows, are not stored. Hidden rows with a
        // name are, so their values survive a change of the marks.
        if (item.empty()) continue;
        opinion::ComparisonFactor f;
        f.row = i;
        f.condition = caption;
        f.item = item;
        f.content = c <= g.MaxCols() ? g.GetText(c, i) : std::string();
        // The principal has no differentials of its own. The column tests keep a land without a
        // block in the grid from being read past the last column.
        if (r > 1 && c + 2 <= g.MaxCols()) {
            f.differential = QvGlobal::LeadingNumber(g.GetText(c + 1, i));
            f.tableDifferential = QvGlobal::LeadingNumber(g.GetText(c + 2, i));
        }
        land.factors.push_back(std::move(f));
    }
    return land;
}

bool SO_OPT_11_H::SaveLand(int r) {
    // Row 0 stands for no land, which counts as success.
    if (r == 0) return true;
    std::string why;
    if (opinion::SaveComparisonLands(storePath(), {landRecord(r)}, why)) return true;
    forms::MsgBox("比準計算の内容を保存できませんでした。\n" + why, forms::vbExclamation);
    return false;
}

bool SO_OPT_11_H::SaveAllLands() {
    // With no principal there is nothing to keep, and true lets the sheet close.
    if (trimRight(szShuHyojunNo).empty()) return true;
    setStatus("ただ今、保存中・・");
    forms::BusyPointer busy(*this);
    std::vector<opinion::ComparisonLand> lands;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) lands.push_back(landRecord(r));
    std::string why;
    // One transaction for the whole sheet: a failure keeps the stored sheet as it was.
    const bool ok = opinion::SaveComparisonLands(storePath(), lands, why);
    setStatus("");
    if (!ok) forms::MsgBox("比準計算の内容を保存できませんでした。\n" + why, forms::vbExclamation);
    return ok;
}

// --- closing ------------------------------------------------------------------------------------

void SO_OPT_11_H::closeSequence() {
    // The question is asked only when at least one expert item is shown. No is the default button,
    // so Enter alone does not change the worksheet.
    if (CountExpertItems() > 0) {
        if (forms::MsgBox("比準した条件格差を代入しますか？", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) ==
            forms::vbYes) {
            WriteBackToWorksheet();
            DispResult = true;
        } else {
            DispResult = false;
        }
    } else {
        DispResult = false;
    }
    // Hiding ends the modal Show in Disp while the form and DispResult stay in place.
    Hide();
}

void SO_OPT_11_H::WriteBackToWorksheet() {
    // Needs a table, a use and at least one child. The principal in row 1 is not written back, as
    // it is the base of the comparison.
    if (HijunName().empty() || YotoName().empty() || vaSpread1.MaxRows() <= 1) return;
    auto& w = ws_.vaSpread1;
    for (int i = 2; i <= vaSpread1.MaxRows(); ++i) {
        const int row = text::wholeNumber<int>(topNumber(i, 27)).value_or(0);
        // A row number that is missing, not whole or outside the worksheet is skipped, so no other
        // land is overwritten.
        if (row < 1 || row > w.MaxRows()) continue;
        for (int k = 0; k < 5; ++k) {
            // Top columns 8 to 12 go to worksheet columns 30 to 34, and a class grade of 0 is
            // written as blank. The correction (13 to 35) and the price (15 to 36) are written
            // even when 0.
            const double v = topNumber(i, 8 + k);
            w.SetText(30 + k, row, v == 0 ? std::string() : vaSpread1.GetText(8 + k, i));
        }
        w.SetText(35, row, opinion::NumberText(topNumber(i, 13)));
        w.SetText(36, row, opinion::NumberText(topNumber(i, 15)));
    }
}

// --- the expert-item check ---------------------------------------------------------------------

int SO_OPT_11_H::CountExpertItems() const {
    const auto& g = grid();
    // A hidden grid means no format is loaded, so whatever rows it still holds do not count.
    if (!g.visible() || (HijunName().empty() && YotoName().empty())) return 0;
    int n = 0;
    for (int r = 3; r <= g.MaxRows(); ++r)
        if (!g.rowHidden(r) && g.GetText(2, r) != kTotal) ++n;
    return n;
}

std::string SO_OPT_11_H::GroupsWithoutItems() const {
    const auto& g = grid();
    std::string list, current;
    int shown = 0;
    for (int r = 3; r <= g.MaxRows(); ++r) {
        const std::string caption = g.GetText(1, r);
        // A total row repeats its group's caption, so only a different caption starts a new group.
        // The group before it is judged at that moment and listed when none of its factor rows was
        // visible.
        if (!caption.empty() && caption != current) {
            if (!current.empty() && shown == 0) list += (list.empty() ? "" : ",") + current;
            current = caption;
            shown = 0;
        }
        if (!g.rowHidden(r) && g.GetText(2, r) != kTotal) ++shown;
    }
    return list;
}

void SO_OPT_11_H::CheckExpertItems() {
    if (HijunName().empty() && YotoName().empty()) return;
    std::string message;
    // No item at all and single conditions without one get different messages; when the list of
    // conditions is empty there is nothing to ask. In both cases OK leads straight to the factor
    // item screen, where the marks are set.
    if (CountExpertItems() == 0) {
        message = "精通者項目がありません。\r\n\r\n［地域格差比準項目］の［精通者比準］列に\r\n[" + HijunName() + "]－[" + YotoName() +
                  "]のデータシートを呼び出し\r\n最終列にある［精通者比準］で、比準する要因項目に\r\n"
                  "各条件最低１行はチェックを入れてください。\r\n\r\nこのまま[地域格差比準項目]を開きますか？";
    } else {
        const std::string list = GroupsWithoutItems();
        if (list.empty()) return;
        message = list + "条件の精通者項目がありません。\r\n［地域格差比準項目］の［精通者比準］列に各条件最低１行はチェックを入れてください。"
                         "\r\n\r\nこのまま[地域格差比準項目]を開きますか？";
    }
    if (forms::MsgBox(message, forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) OpenFactorItems();
}
