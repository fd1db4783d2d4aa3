/*
 * Runs a modal window that sets a standard land beside its cases and published points, factor by
 * factor, and turns the contents into differentials and trial prices. Prepare picks the one factor
 * grid that suits the land's kind and makes a RegionalCorrection for it and the summary grid. That
 * object does the arithmetic: syncIn hands it the screen values and settings before a calculation,
 * and syncOut brings the averages back. Edits in the active grid go through factorCellChanged,
 * which looks up and totals just what the edit touched. Closing saves first, then asks whether the
 * result goes to the valuation page, and Disp returns that answer.
 */
#include "calc/correction/SO_03_H.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "calc/correction/regional_correction.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cls_focus.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "maps/map_windows.h"
#include "store/aux_databases.h"
#include "store/factor_items.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOUTOHJN.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"
#include "platform/text/whole_number.h"

using calc::BLOCK_COL;
using calc::JIREI_COL;
using calc::JIREI_ROW;

namespace {

forms::FormRegistration<SO_03_H> regionalCorrectionRegistration("SO_03_H");

constexpr forms::Color kCardColor = forms::rgb(232, 235, 255);
constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
constexpr forms::Color kSubtotalColor = forms::rgb(240, 240, 240);
// A case slot without a trial price: its cells take no grades and look it.
constexpr forms::Color kLockedSlotColor = forms::rgb(216, 216, 216);
// The position is the slot number less one. Slots 1 to 5 are transaction cases and 6 and 7 the
// published points, and the loaders, the button captions and the breakdown keys all rely on that
// split.
const char* const kSlotHeads[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ", "公示", "基準"};
const char* const kCaseHeads[] = {"ａ事例", "ｂ事例", "ｃ事例", "ｄ事例", "ｅ事例", "公示", "基準"};
// The golf series has three cases; its fourth and fifth blocks stay hidden.
const char* const kThreeCaseHeads[] = {"ａ事例", "ｂ事例", "ｃ事例", "ニ事例", "ホ事例", "公示", "基準"};

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Ten significant digits without trailing zeros: 1.50 becomes "1.5" and 1200 stays "1200". A value
// of more than ten digits before the point would come out in exponent form.
std::string numberCellText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

SO_03_H::SO_03_H()
    : SO_03_H(CorrectionSeries{"SO_03_H", "地域要因一覧補正入力（一般）", {1, 2, 3}, "SO_03", "SO_07", "SO_T01", "SO_K01", 5,
                               &SOU_SOUZO::CreateSO03Database}) {}

// The base class takes the name and caption before series is moved into series_, since bases are
// initialised ahead of members. The constructor only builds and wires the controls; no land is
// known and rc_ is empty until Prepare runs.
SO_03_H::SO_03_H(CorrectionSeries series) : Form(series.formName, series.caption), series_(std::move(series)) {
    setDialog(true);
    // Header of the standard land.
    ImNumber1.add(12).setFormat("##");
    ImNumber1.add(13).setFormat("###");
    ImText1.add(1);
    ImNumber1.add(20).setFormat("#0.0000000");
    ImNumber1.add(21).setFormat("##0.0000000");
    for (int i : {12, 13, 20, 21}) ImNumber1[i].setLocked(true);
    ImText1[1].setLocked(true);
    for (auto* c : {static_cast<forms::Control*>(&ImNumber1[12]), static_cast<forms::Control*>(&ImNumber1[13]),
                    static_cast<forms::Control*>(&ImText1[1]), static_cast<forms::Control*>(&ImNumber1[20]),
                    static_cast<forms::Control*>(&ImNumber1[21])})
        c->setParent(&sspTaku);
    row({"県", &ImNumber1[12], "市区町村", &ImNumber1[13], "所在", forms::grow(ImText1[1]), "緯度", &ImNumber1[20], "経度",
         &ImNumber1[21]},
        &sspTaku);

    // Case summary.
    auto& s = vaSpread1;
    s.setMaxCols(calc::kSumCols);
    s.setMaxRows(calc::kCaseSlots);
    // heads and widths are both indexed by column up to kSumCols, so each needs an entry for every
    // summary column. A new column means a new entry in both.
    const char* const heads[] = {"管理", "番号1", "番号2", "所在", "取引価格", "事情補正", "時点修正", "建付減価", "標準化補", "推定価格",
                                 series_.caseSlots == 5 ? "地域格差" : "地域要因", "/", "試算価格", "目標地域", "相続税路線価", "路／比", "緯度", "経度", "県", "市区町村"};
    const double widths[] = {8, 6, 5, 20, 9, 6, 6, 6, 6, 9, 6, 2, 9, 6, 9, 5, 9, 9, 3, 5};
    for (int c = 1; c <= calc::kSumCols; ++c) {
        s.SetText(c, 0, heads[c - 1]);
        s.setColWidth(c, widths[c - 1]);
        for (int r = 1; r <= calc::kCaseSlots; ++r) {
            s.setCellProp(c, r, forms::CellProp::Lock, 1L);
            if (c >= 5 && c != 12) s.setCellProp(c, r, forms::CellProp::HAlign, 1L);
        }
    }
    for (int r = 1; r <= calc::kCaseSlots; ++r) s.SetText(0, r, kSlotHeads[r - 1]);
    s.setSize(0, 2950);  // the seven slots without scrolling

    // Price panel (page 1 only).
    const std::pair<int, const char*> prices[] = {{3, "評価書試算平均"}, {5, "評価書重視abcde平均"}, {4, "評価書比準価格"},
                                                  {0, "試算価格平均"},   {2, "試算重視abcde平均"},   {1, "比準価格 (円/㎡)"}};
    for (auto [i, caption] : prices) {
        ImNumber1.add(i).setFormat("###,###,###");
        ImNumber1[i].setParent(&picKakaku);
        // Box 1, the comparative price, is the one the user may type in; the other five only show
        // figures.
        if (i != 1) ImNumber1[i].setLocked(true);
        (void)caption;
    }
    Label1.add(7).setCaption("評価書重視abcde平均");
    Label1.add(1).setCaption("試算重視abcde平均");
    Label1[7].setParent(&picKakaku);
    Label1[1].setParent(&picKakaku);
    row({"評価書試算平均", &ImNumber1[3], &Label1[7], &ImNumber1[5], "評価書比準価格", &ImNumber1[4], forms::stretch()}, &picKakaku);
    row({"試算価格平均", &ImNumber1[0], &Label1[1], &ImNumber1[2], "比準価格 (円/㎡)", &ImNumber1[1], forms::stretch()}, &picKakaku);
    // syncIn comes first because Keisan_Mokuhyou works from the price held in rc_, not from the
    // box. The loading test keeps the setValue calls of a page load from starting a calculation on
    // half-filled rows.
    ImNumber1[1].onChange = [this] {
        if (isLoading() || !rc_) return;
        syncIn();
        rc_->Keisan_Mokuhyou(0);
    };

    // Factor grids.
    for (int k : series_.grids) buildFactorGrid(k);

    Label2.add(0);
    Label2.add(2).setCaption("和");
    Command1.add(2).setCaption("比準表変更");
    Command1.onClick([this](int i) {
        if (i == 2) CHANGE_HIJUNHYO();
    });
    for (auto* c : {static_cast<forms::Control*>(&Label2[0])}) c->setParent(&picBottom);
    row({&Label2[0], forms::stretch()}, &picBottom);

    auto& t = SSActiveToolBars1;
    t.addTool("ID_戻る", "戻る");
    t.addTool("ID_カーソルの動き", "カーソルの動き");
    t.addTool("ID_全クリア", "全クリア");
    t.addTool("ID_全再読込", "全事例再読込");
    t.addTool("ID_一括比準格差複写", "一括比準格差複写");
    t.addTool("ID_最寄り検索", "最寄り検索");
    t.addTool("ID_比準表表示", "比準表表示");
    t.addTool("ID_再読込", "再読込");
    t.addTool("ID_クリア", "クリア");
    t.addMenu("ID_DATA", "データ", {"ID_最寄り検索", "ID_比準表表示", "ID_再読込", "ID_クリア"});
    t.addBand("標準", {"ID_戻る", "", "ID_カーソルの動き", "", "ID_全クリア", "ID_全再読込", "", "ID_一括比準格差複写"});
    // Hidden from the start; SET_SEARCH_TOOL shows it when the cursor stands on a row where the
    // search makes sense.
    t.setToolVisible("ID_最寄り検索", false);
    if (!forms::isFormRegistered("SO_Cursol")) t.setToolEnabled("ID_カーソルの動き", false);
    t.onCommand = [this](const std::string& id) { TOOL_COMMAND(id); };

    row({&SSActiveToolBars1});
    row({"宅地区分：", &lblTakuKubun, "比準表名：", &lblHijunName, &Command1[2], "合成：", &Label2[2], "表示モード：", &sspMode,
         forms::stretch()});
    row({forms::grow(sspTaku)});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)});
    row({forms::grow(picKakaku)});
    // The total row shows an index (102), the cells a difference (+2): said where they are typed.
    lblKakusaUnit.setCaption("※格差欄には標準地を基準（±0）とした差を入力します（例：+2、-3）。指数（102 など）ではありません。");
    lblKakusaUnit.setForeColor(forms::rgb(192, 0, 0));
    row({&lblKakusaUnit, forms::stretch()});
    // The grids of all land kinds share one layout row. They are built hidden, and Prepare makes
    // the one for the current land visible.
    std::vector<forms::LayoutItem> grids;
    for (int k : series_.grids) grids.push_back(forms::grow(vaSpread2[k]));
    row(grids, nullptr, true);
    row({forms::grow(picBottom)});

    // The input-method object exists only from here on, which is why Prepare, the focus handler
    // and the unload handler each test ime_ before using it.
    onLoad = [this] { ime_ = std::make_unique<core::ClsIME>(); };
    onUnload = [this] {
        if (ime_) ime_->ReleaseContext();
    };
    onActivate = [this] {
        // The first activation is the opening of the window, when Prepare's figures are still
        // fresh. Later ones mean that another window had the focus, perhaps one that changed a
        // table.
        if (firstActivation_ == 0) {
            firstActivation_ = 1;
            vaSpread1.setActiveCell(0, 0);
            return;
        }
        // Back from the table editor: its edits take effect on the active row.
        if (rc_ && activeRow_ > 2) factorCellChanged(3, activeRow_);
    };
    // Mode 0 is cancelled and turned into the normal closing sequence, which saves, asks and
    // merely hides the window, so the object and its answer_ survive for Disp to read. In the
    // other modes the window does go away, so the figures are saved without a question.
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {
            cancel = true;
            closeSequence();
            return;
        }
        if (!landNumber_.empty()) SAVE_KAKUSA();
    };
}

SO_03_H::~SO_03_H() = default;

// Row 1 holds buttons, row 2 the totals and check boxes, and the factors start at row 3. Each case
// takes three columns: its content, the differential the user settles on, and the differential
// looked up in the table. With b as the block's first column these are b, b + 1 and b + 2
// throughout the code.
void SO_03_H::buildFactorGrid(int k) {
    auto& g = vaSpread2.add(k);
    const auto& rows = calc::FactorRowsOf(k);
    g.setMaxCols(calc::kFactorCols);
    g.setMaxRows(2 + static_cast<int>(rows.size()));
    g.setVisible(false);
    g.SetText(1, 0, "条件");
    g.SetText(2, 0, "要因項目");
    g.SetText(3, 0, "対　象　地");
    g.setColWidth(1, 8);
    g.setColWidth(2, 24);
    g.setColsFrozen(3);  // group, item and the standard land stay beside every case
    g.setColWidth(3, 12);
    for (int n = 1; n <= calc::kCaseSlots; ++n) {
        const int b = JIREI_COL(n);
        g.SetText(b, 0, series_.caseSlots == 5 ? kCaseHeads[n - 1] : kThreeCaseHeads[n - 1]);
        g.SetText(b + 1, 0, "格差");
        g.SetText(b + 2, 0, "比準格差");
        g.setColWidth(b, 12);
        g.setColWidth(b + 1, 6);
        g.setColWidth(b + 2, 6);
        // The unused blocks are hidden, not left out, so the published points keep slots 6 and 7
        // and the same column arithmetic serves a series of three cases and one of five.
        if (n > series_.caseSlots && n <= 5)
            for (int c = b; c <= b + 2; ++c) g.setColHiddenAt(c, true);
    }
    g.SetText(calc::kTableItemCol, 0, "比準表項目名");
    g.SetText(calc::kMethodCol, 0, "比準方法");
    g.setColWidth(calc::kTableItemCol, 14);
    g.setColWidth(calc::kMethodCol, 10);
    auto button = [&](int c, const char* caption) {
        g.setCellProp(c, 1, forms::CellProp::CellType, long(forms::CellTypeButton));
        g.setCellProp(c, 1, forms::CellProp::ButtonText, std::string(caption));
    };
    button(3, "標宅取込");
    for (int n = 1; n <= calc::kCaseSlots; ++n) {
        const int b = JIREI_COL(n);
        button(b, n <= 5 ? "事例ｶｰﾄﾞ取込" : "公基ｶｰﾄﾞ取込");
        button(b + 1, "クリア");
        button(b + 2, "←複写");
        g.setCellProp(b, 2, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
        g.SetText(b, 2, "0");
        g.setCellProp(b + 1, 2, forms::CellProp::Lock, 1L);
        g.setCellProp(b + 2, 2, forms::CellProp::Lock, 1L);
    }
    g.SetText(1, 2, "条件");
    g.SetText(2, 2, "要因項目");
    for (int c : {1, 2, calc::kTableItemCol, calc::kMethodCol})
        for (int r = 1; r <= g.MaxRows(); ++r) g.setCellProp(c, r, forms::CellProp::Lock, 1L);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = 3 + static_cast<int>(i);
        g.SetText(1, r, rows[i].group);
        // The static cell type also works as a marker: CLEAR_GRID and LOAD_YOUIN_ITEMS test it and
        // leave the item names of such rows alone.
        if (rows[i].fixedLabel) {
            g.setCellProp(2, r, forms::CellProp::CellType, long(forms::CellTypeStaticText));
            g.SetText(2, r, rows[i].item);
        }
        const bool subtotal = rows[i].item == calc::kSubtotalName;
        for (int c = 3; c <= calc::kLastCaseCol + 2; ++c) {
            // True for the second and third column of a case block, false for column 3 and the
            // content columns. The third column is locked because it takes its figures from the
            // table lookup.
            const bool differential = c > 3 && c != BLOCK_COL(c);
            if (subtotal || c == BLOCK_COL(c) + 2) g.setCellProp(c, r, forms::CellProp::Lock, 1L);
            if (subtotal) g.setCellProp(c, r, forms::CellProp::BackColor, long(kSubtotalColor));
            if (differential) g.setCellProp(c, r, forms::CellProp::HAlign, 1L);
        }
    }
    // Each kind's grid has these handlers, so the first test drops events from grids that are not
    // in use. Bulk edits raise recalculating and total once at their end; without that test every
    // cell they write could start its own recalculation.
    g.onCellChange = [this, k](int c, int r) {
        if (k == takuKubun_ && !isLoading() && rc_ && rc_->recalculating == 0) factorCellChanged(c, r);
    };
    g.onButtonClicked = [this, k](int c, int r, bool) {
        if (k == takuKubun_ && isVisible() && rc_ && rc_->recalculating == 0) factorButton(c, r);
    };
    g.onLeaveCell = [this, k](int, int row, int newCol, int newRow, bool&) {
        if (k != takuKubun_) return;
        auto& gr = grid();
        auto isItemRow = [&](int r) { return r > 2 && gr.GetText(2, r) != calc::kSubtotalName; };
        // The item name of the current row is coloured, and put back when the cursor leaves the
        // row. Moves within one row skip this, and the search tool is left as it was.
        if (newRow != row) {
            if (isItemRow(row)) gr.setCellProp(2, row, forms::CellProp::ForeColor, 0L);
            if (isItemRow(newRow)) gr.setCellProp(2, newRow, forms::CellProp::ForeColor, 255L);
            SET_SEARCH_TOOL(newCol, newRow);
        }
        activeRow_ = newRow;
        // The choices are read again on entering a list cell, so titles changed in the table since
        // the window was loaded appear in the list.
        if (newCol >= 3 && newRow > 2 && gr.cellType(newCol, newRow) == forms::CellTypeComboBox)
            Hosei_ComboSet_SaiLoad(newRow, newCol);
    };
    // Differentials and most contents are figures: typing in the grid starts with the input method closed.
    g.onGotFocus = [this, k] {
        if (k == takuKubun_ && ime_) ime_->SetIMEMode(false);
    };
    g.onRightClick = [this, k](int c, int r) {
        if (k != takuKubun_ || c < 3) return;
        activeRow_ = r;
        // The menu's commands work on the grid's active cell, so the clicked cell must become
        // active before the menu opens.
        grid().setActiveCell(c, r);
        SSActiveToolBars1.setToolEnabled("ID_比準表表示", !grid().GetText(calc::kTableItemCol, r).empty());
        SSActiveToolBars1.popup("ID_DATA");
    };
}

// Falls back to the first grid of the series when the land's kind has none, so callers always get
// a valid reference. rc_ is empty in that case, and most actions stop on that.
forms::Grid& SO_03_H::grid() {
    for (int k : series_.grids)
        if (k == takuKubun_) return vaSpread2[k];
    return vaSpread2[series_.grids.front()];
}

// In manual mode the contents typed in the grid are kept in SO_HOSEI.MDB and laid over the card
// contents at the next load.
bool SO_03_H::manualMode() const { return core::fileSettings().Set01Options[43] != 0; }

// rc_ must exist. Each calculation needs this first, because the price boxes, the combining rule,
// the rounding option and the table name can change between two calls.
void SO_03_H::syncIn() {
    rc_->comparativePrice = ImNumber1[1].value();
    rc_->reportComparativePrice = ImNumber1[4].value();
    rc_->rule = Label2[2].caption();
    rc_->roundToYen = core::fileSettings().Set01Options[13] == 1;
    rc_->zone = calc::ZoneOfLandKind(landKind_);
    rc_->tableName = core::openFile().CurrentHijunName;
    rc_->hjnPath = T_sisan::HjnPath();
    rc_->landKind = takuKubun_;
    rc_->caseRows = series_.caseSlots;
    rc_->tradePriceTrial = series_.caseSlots != 5;
}

// Null until Prepare has met a land whose kind the series lists; otherwise the object is handed
// out with the current screen values already in it.
calc::RegionalCorrection* SO_03_H::correction() {
    if (rc_) syncIn();
    return rc_.get();
}

// The guard marks the writes as a load, so that handlers testing isLoading() take them for the
// program's own and not for the user's typing.
void SO_03_H::syncOut() {
    Loading quiet(*this);
    ImNumber1[0].setValue(rc_->trialAverage);
    ImNumber1[2].setValue(rc_->emphasisAverage);
}

// Show(true) holds here until closeSequence hides the window. The answer is true only if the save
// went through and the user agreed to carry the result over.
bool SO_03_H::Disp(const std::string& callerForm, const std::string& land, long caseRow) {
    Prepare(callerForm, land, caseRow);
    Show(true);
    return answer_;
}

// SetHijunName comes before the rest because DISP_INIT and syncIn read the table name from the
// open file's context. For a land kind outside the series no calculation object is made; on a
// first opening rc_ then stays empty, and nothing is loaded, totalled or saved.
void SO_03_H::Prepare(const std::string& callerForm, const std::string& land, long caseRow) {
    landNumber_ = land;
    landGone_ = false;
    caller_ = callerForm;
    answer_ = false;
    T_sisan::SetHijunName(land);
    TakeLandKind(land);
    lblTakuKubun.setCaption(SOU_SOUZO::LandKindName(landKind_));
    const auto& gridList = series_.grids;
    if (std::find(gridList.begin(), gridList.end(), takuKubun_) != gridList.end()) {
        rc_ = std::make_unique<calc::RegionalCorrection>(vaSpread1, vaSpread2[takuKubun_]);
        if (ime_) ime_->SetContext(vaSpread2[takuKubun_]);
        for (int k : gridList) vaSpread2[k].setVisible(k == takuKubun_);
        setCaption(caption() + " － " + SOU_SOUZO::LandKindName(landKind_) + " ［" + land + "］");
        DISP_INIT();
        LOAD_KAKUSA();
        if (caseRow > 0 && caseRow <= vaSpread1.MaxRows()) JUMP_JIREI(caseRow);
    }
}

// takuKubun_ selects the factor grid and landKind_ the zone of the comparison tables. Here both
// get the same number, but the code keeps them apart, so use the one that fits the purpose.
void SO_03_H::TakeLandKind(const std::string& land) {
    takuKubun_ = SOU_SOUZO::GetSeriesLandKind(land);
    landKind_ = takuKubun_;
}

void SO_03_H::DISP_INIT() {
    const std::string name = core::openFile().CurrentHijunName;
    lblHijunName.setCaption(name);
    SSActiveToolBars1.setToolVisible("ID_比準表表示", !name.empty());
    SSActiveToolBars1.setToolVisible("ID_一括比準格差複写", !name.empty());
    // Columns 6, 9 and so on to 24 are the third columns of the blocks, the looked-up
    // differentials, which mean nothing without a table name. The test on c - 2 looks at the
    // block's first column: in a series of three cases, column 15 would otherwise reappear alone
    // inside the hidden block 13 to 15.
    for (int k : series_.grids)
        for (int c = 6; c <= 24; c += 3)
            // Blocks a series never fills stay hidden whole.
            if (!vaSpread2[k].colHidden(c - 2)) vaSpread2[k].setColHiddenAt(c, name.empty());
    if (!manualMode()) {
        sspMode.setCaption("事例カード内容");
        sspMode.setBackColor(kCardColor);
    } else {
        sspMode.setCaption("手入力内容");
        sspMode.setBackColor(kWhite);
    }
    const auto& o = core::fileSettings().Set01Options;
    Label2[2].setCaption(calc::CombineRuleOf({o[6], o[7], o[8]}));
}

void SO_03_H::setStatus(const std::string& text) { Label2[0].setCaption(text); }

// The order matters. Item names come first, since the cell types depend on them; then the summary
// rows, the stored breakdown and the card contents; then the manual contents on top. Lookups and
// totals run last, once every content is in place.
void SO_03_H::LOAD_KAKUSA() {
    if (trimRight(landNumber_).empty() || !rc_) return;
    Loading quiet(*this);
    setStatus("ただ今、読込中・・");
    syncIn();
    LOAD_YOUIN_ITEMS();
    Hosei_ComboSet(0);
    LOAD_SO_02(landNumber_);
    LoadSalesPage(landNumber_);
    LoadPointsPage(landNumber_);
    // A second time, because LoadSalesPage has just filled the price boxes that syncIn copies.
    syncIn();
    const std::string path = SOU_SOUZO::PageDatabasePath(series_.salesPage);
    if (QvGlobal::FileExists(path)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, path)) {
            LOAD_SS(db);
            KELMAR::CloseDatabase(db);
        }
    }
    // With the flag set RELOAD_COLUMN fetches contents but looks nothing up. Without it column 3
    // would look up all seven cases and each case would then do so again, fourteen rounds in place
    // of the single one below.
    loadingAll_ = true;
    RELOAD_COLUMN(3);
    for (int b = calc::kFirstCaseCol; b <= calc::kLastCaseCol; b += 3) RELOAD_COLUMN(b);
    loadingAll_ = false;
    if (manualMode()) LOAD_SO_HOSEI();
    auto& g = grid();
    // A slot whose price reads as 0 is emptied and locked. This has to follow LOAD_SO_HOSEI, which
    // paints the item cells white and would wipe out the grey of the locked slots.
    for (int b = calc::kFirstCaseCol; b <= calc::kLastCaseCol; b += 3) {
        const bool empty = QvGlobal::LeadingNumber(vaSpread1.GetText(calc::kSumPrice, JIREI_ROW(b))) == 0;
        if (!empty) continue;
        CLEAR_COLUMN(b);
        lockBlock(b, true);
    }
    HIDE_EMPTY_ROWS();
    rc_->Get_Kakusa();  // every case at once: each table is read once
    // With three case slots, slots 4 and 5 are passed over while 6 and 7 are still totalled; with
    // five slots none is skipped.
    for (int b = calc::kFirstCaseCol; b <= calc::kLastCaseCol; b += 3) {
        // Summary rows the series never uses stay empty.
        if (JIREI_ROW(b) > series_.caseSlots && JIREI_ROW(b) <= 5) continue;
        rc_->KEISAN_HIJUN(b);
        rc_->KEISAN_KAKUTEI(b);
    }
    syncOut();
    // Last, so that these locks stand on top of whatever the steps before did to the cells.
    LOCK_CALLER_COLUMNS();
    (void)g;
    setStatus("");
}

// Unlocking does not open the whole block. It frees the three buttons, the check box and the first
// two columns of the item rows; subtotal rows and the looked-up column stay locked, as
// buildFactorGrid set them.
void SO_03_H::lockBlock(int b, bool on) {
    auto& g = grid();
    for (int c = b; c <= b + 2; ++c)
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const bool itemRow = r > 2 && g.GetText(2, r) != calc::kSubtotalName;
            if (on) {
                g.setCellProp(c, r, forms::CellProp::Lock, 1L);
                if (itemRow) g.setCellProp(c, r, forms::CellProp::BackColor, long(kLockedSlotColor));
            } else if (r == 1 || (itemRow && c != b + 2) || (r == 2 && c == b)) g.setCellProp(c, r, forms::CellProp::Lock, 0L);
        }
}

void SO_03_H::LOAD_SS(dao::Database& db) { rc_->LOAD_SS_SO_03(db, landNumber_); }
void SO_03_H::SAVE_SS(dao::Database& db) { rc_->SAVE_SS_SO_03(db, landNumber_); }

void SO_03_H::LOAD_SAIYO_SO_03(const std::string& land) { LoadSalesPage(land); }
void SO_03_H::LOAD_SAIYO_SO_07(const std::string& land) { LoadPointsPage(land); }

// The five case rows are emptied before the page is looked for, so a missing file or a land
// without a page leaves blank rows and not those of the land shown before.
void SO_03_H::LoadSalesPage(const std::string& land) {
    if (trimRight(land).empty()) return;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= calc::kSumCols; ++c) vaSpread1.SetText(c, r, "");
    const std::string path = SOU_SOUZO::PageDatabasePath(series_.salesPage);
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    const auto page = store::loadPage(db, land);
    KELMAR::CloseDatabase(db);
    if (!page.found) return;
    const auto& v = page.values;
    // From here on the boxes are filled by code; the guard stops box 1 from starting a target
    // calculation through its change handler.
    Loading quiet(*this);
    if (series_.caseSlots == 5) {
        ImNumber1[3].setValue(v.number({1, 61}));
        ImNumber1[5].setValue(v.number({1, 63}));
        ImNumber1[1].setValue(v.number({1, 62}));
        ImNumber1[4].setValue(v.number({1, 62}));
        // Twelve numbers and three texts per case. For the second case, k = 1: the name is text 4,
        // the address text 5, the price in column 5 is number 12 + 5 = 17, and the trial price is
        // number 24.
        for (int k = 0; k <= 4; ++k) {
            const int r = k + 1;
            vaSpread1.SetText(1, r, v.text({1, double(3 * k + 1)}));
            vaSpread1.SetText(2, r, numberCellText(v.number({1, double(12 * k + 1)})));
            vaSpread1.SetText(4, r, v.text({1, double(3 * k + 2)}));
            for (int c : {5, 6, 7, 8, 9, 10, 11}) vaSpread1.SetText(c, r, numberCellText(v.number({1, double(12 * k + c)})));
            // The case's 比準価格 is the last of its twelve values, just before the next case's name.
            vaSpread1.SetText(13, r, numberCellText(v.number({1, double(12 * k + 12)})));
        }
    } else {
        // The three-case page keeps eleven values a case and its estimates at 36-38.
        ImNumber1[0].setValue(v.number({1, 34}));
        ImNumber1[3].setValue(v.number({1, 34}));
        ImNumber1[1].setValue(v.number({1, 35}));
        ImNumber1[4].setValue(v.number({1, 35}));
        ImNumber1[5].setValue(v.number({1, 39}));
        // Eleven numbers per case here. For the third case, k = 2: the price is number 22 + 5 =
        // 27, the regional factor 32 and the trial price 33, while the estimate stands apart at 36
        // + 2 = 38.
        for (int k = 0; k < series_.caseSlots; ++k) {
            const int r = k + 1;
            vaSpread1.SetText(1, r, v.text({1, double(3 * k + 1)}));
            vaSpread1.SetText(2, r, numberCellText(v.number({1, double(11 * k + 1)})));
            vaSpread1.SetText(4, r, v.text({1, double(3 * k + 2)}));
            for (int c : {5, 6, 7, 8, 9}) vaSpread1.SetText(c, r, numberCellText(v.number({1, double(11 * k + c)})));
            vaSpread1.SetText(10, r, numberCellText(v.number({1, double(36 + k)})));
            vaSpread1.SetText(11, r, numberCellText(v.number({1, double(11 * k + 10)})));
            vaSpread1.SetText(13, r, numberCellText(v.number({1, double(11 * k + 11)})));
        }
    }
    std::string letters;
    for (int k = 0; k < series_.caseSlots; ++k) {
        // A flag that is no whole number counts as off. Flags on the first and third case give the
        // letters "ac", which go into both captions; with none set the captions say "事例" instead.
        const bool on = text::wholeNumber<int>(v.number({3, double(k)})).value_or(0) != 0;
        if (rc_) rc_->emphasis[k] = on;
        if (on) letters += std::string(1, char('a' + k));
    }
    if (letters.empty()) letters = "事例";
    Label1[7].setCaption("評価書重視" + letters + "平均");
    Label1[1].setCaption("試算重視" + letters + "平均");
}

void SO_03_H::LoadPointsPage(const std::string& land) {
    if (trimRight(land).empty()) return;
    for (int r = 6; r <= vaSpread1.MaxRows(); ++r)
        for (int c = 1; c <= calc::kSumCols; ++c) vaSpread1.SetText(c, r, "");
    const std::string path = SOU_SOUZO::PageDatabasePath(series_.pointsPage);
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    const auto page = store::loadPage(db, land);
    KELMAR::CloseDatabase(db);
    if (!page.found) return;
    const auto& v = page.values;
    struct Slot {
        int row, keyText, keyNumber, price, time, standardise, regional, trial;
    };
    // The second point's numbers lie 25 further on than the first's, so price 4 becomes 29 and
    // trial price 8 becomes 33. Its name is the exception, 18 further, at text 19.
    for (const Slot& s : {Slot{6, 1, 1, 4, 5, 6, 7, 8}, Slot{7, 19, 26, 29, 30, 31, 32, 33}}) {
        vaSpread1.SetText(1, s.row, v.text({1, double(s.keyText)}));
        vaSpread1.SetText(2, s.row, numberCellText(v.number({1, double(s.keyNumber)})));
        vaSpread1.SetText(5, s.row, numberCellText(v.number({1, double(s.price)})));
        vaSpread1.SetText(7, s.row, numberCellText(v.number({1, double(s.time)})));
        vaSpread1.SetText(9, s.row, numberCellText(v.number({1, double(s.standardise)})));
        vaSpread1.SetText(11, s.row, numberCellText(v.number({1, double(s.regional)})));
        vaSpread1.SetText(13, s.row, numberCellText(v.number({1, double(s.trial)})));
    }
}

// Fills the item names, table items and methods of the table in force. Without a zone, a name or
// the file the grid keeps its built-in rows. A file that cannot be read leaves the grid untouched,
// while a name the file does not hold beeps and empties it.
void SO_03_H::LOAD_YOUIN_ITEMS() {
    const std::string zone = calc::ZoneOfLandKind(landKind_);
    const std::string name = core::openFile().CurrentHijunName;
    // Every series refills the item table first: with no table name in force the zone's built-in items
    // stand, never those of the land loaded before.
    KELMAR::LoadFactorItems(zone, name, "");
    if (zone.empty() || name.empty() || !QvGlobal::FileExists(T_sisan::You4Path())) return;
    std::optional<T_sisan::You4Format> format;
    try {
        format = T_sisan::ReadYou4Format(T_sisan::You4Path(), zone, name);
    } catch (...) {
        return;
    }
    if (!format) {
        forms::Beep();
        CLEAR_GRID(takuKubun_);
        return;
    }
    CLEAR_GRID(takuKubun_);
    auto& g = grid();
    // A format with more rows than the grid is cut off at the grid's last row, so no write goes
    // past it.
    const int last = std::min(format->rowCount, g.MaxRows());
    for (int i = 3; i <= last; ++i) {
        auto it = format->rows.find(i);
        if (it == format->rows.end()) continue;
        g.SetText(calc::kTableItemCol, i, it->second.compareItem);
        g.SetText(calc::kMethodCol, i, it->second.compareMethod);
        if (g.cellType(2, i) != forms::CellTypeStaticText) g.SetText(2, i, it->second.itemName);
    }
}

void SO_03_H::CLEAR_GRID(int kind) {
    if (std::find(series_.grids.begin(), series_.grids.end(), kind) == series_.grids.end()) return;
    auto& g = vaSpread2[kind];
    for (int r = 3; r <= g.MaxRows(); ++r) {
        for (int c = 3; c <= calc::kLastCaseCol + 2; ++c) g.SetText(c, r, "");
        if (g.cellType(2, r) != forms::CellTypeStaticText) g.SetText(2, r, "");
    }
}

// Row 0 means all item rows. The kind of table decides the cell: kind 1 becomes a list of its
// titles that also takes free text, kind 2 a right-aligned number cell, and anything else plain
// text. A table that fails to read makes its own row plain text and does not stop the others.
void SO_03_H::Hosei_ComboSet(int row) {
    auto& g = grid();
    dao::Database db;
    const std::string path = T_sisan::HjnPath();
    const bool open = QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path);
    const std::string zone = calc::ZoneOfLandKind(landKind_), name = core::openFile().CurrentHijunName;
    const int first = row > 0 ? row : 3, last = row > 0 ? row : g.MaxRows();
    for (int r = first; r <= last; ++r) {
        if (g.GetText(2, r) == calc::kSubtotalName) continue;
        long type = forms::CellTypeEdit, align = 0;
        std::string list;
        const std::string condition = T_sisan::GetJoukenOfRow(g, r), item = g.GetText(calc::kTableItemCol, r);
        if (open && !name.empty() && !condition.empty() && !item.empty()) {
            std::optional<std::pair<int, std::vector<std::string>>> t;
            try {
                t = calc::TableGrades(db, zone, name, condition, item);
            } catch (...) {
            }
            if (t && t->first == 1) {
                type = forms::CellTypeComboBox;
                for (auto& title : t->second) list += "\t" + title;
            } else if (t && t->first == 2) {
                align = 1;
            }
        }
        // Steps 3, 4, 7, 10 and so on: the standard land's column, then the content column of each
        // case. The differential columns are not touched.
        for (int c = 3; c <= calc::kLastCaseCol; c = c == 3 ? 4 : c + 3) {
            // The text is kept and written back after the type change, so that what the cell
            // showed is not lost with its old type.
            const std::string keep = g.GetText(c, r);
            g.setCellProp(c, r, forms::CellProp::CellType, type);
            // The alignment carries meaning as well: NEAREST_SEARCH reads it back to decide
            // whether the item takes a distance or a name.
            g.setCellProp(c, r, forms::CellProp::HAlign, align);
            g.setCellProp(c, r, forms::CellProp::MaxEditLen, 60L);
            if (type == forms::CellTypeComboBox) {
                g.setCellProp(c, r, forms::CellProp::ComboList, list);
                g.setCellProp(c, r, forms::CellProp::ComboEditable, 1L);
            }
            // Numeric items take digits, the point and the sign only.
            g.setCellProp(c, r, forms::CellProp::EditCharSet, align == 1 ? 2L : 0L);
            g.SetText(c, r, keep);
        }
    }
    if (open) KELMAR::CloseDatabase(db);
}

// Reads the choices for a single cell. If the file, the names or a list table is lacking, the cell
// stays as it is; the database is closed before the result is judged, so a failed read does not
// leave it open.
void SO_03_H::Hosei_ComboSet_SaiLoad(int row, int column) {
    auto& g = grid();
    const std::string path = T_sisan::HjnPath();
    const std::string condition = T_sisan::GetJoukenOfRow(g, row), item = g.GetText(calc::kTableItemCol, row);
    const std::string name = core::openFile().CurrentHijunName;
    if (!QvGlobal::FileExists(path) || name.empty() || condition.empty() || item.empty()) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    std::optional<std::pair<int, std::vector<std::string>>> t;
    try {
        t = calc::TableGrades(db, calc::ZoneOfLandKind(landKind_), name, condition, item);
    } catch (...) {
    }
    KELMAR::CloseDatabase(db);
    if (!t || t->first != 1) return;
    std::string list;
    for (auto& title : t->second) list += "\t" + title;
    const std::string keep = g.GetText(column, row);
    g.setCellProp(column, row, forms::CellProp::CellType, long(forms::CellTypeComboBox));
    g.setCellProp(column, row, forms::CellProp::ComboList, list);
    g.setCellProp(column, row, forms::CellProp::ComboEditable, 1L);
    g.SetText(column, row, keep);
}

void SO_03_H::HIDE_EMPTY_ROWS() {
    auto& g = grid();
    // The flag is set both ways, so a row that gains an item name after a change of table comes
    // back into view.
    for (int r = 3; r <= g.MaxRows(); ++r) g.setRowHiddenAt(r, g.GetText(2, r).empty());
}

// Each calling page may edit its own part: the sales page columns 4 to 18, the points page columns
// 19 to 24. The other part is locked, column 3 is left to both, and the price panel and the
// commands for the whole grid go with the sales page. IS_LOCKED_COLUMN applies the same split to
// the menu commands, so change both together.
void SO_03_H::LOCK_CALLER_COLUMNS() {
    auto& g = grid();
    const bool page1 = caller_ == series_.salesPage;
    const int from = page1 ? 19 : 4, to = page1 ? 24 : 18;
    for (int c = from; c <= to; ++c)
        for (int r = 1; r <= g.MaxRows(); ++r) g.setCellProp(c, r, forms::CellProp::Lock, 1L);
    picKakaku.setVisible(page1);
    for (const char* id : {"ID_一括比準格差複写", "ID_全再読込", "ID_全クリア"}) SSActiveToolBars1.setToolEnabled(id, page1);
}

// The answer goes by the block, not the single column. Called from the sales page, column 5
// belongs to block 4 and is free, while column 20 belongs to block 19 and is locked; from any
// other caller it is the reverse.
bool SO_03_H::IS_LOCKED_COLUMN(int c) const {
    if (c <= 2) return true;
    const int b = BLOCK_COL(c);
    if (b == 3) return false;
    if (b > calc::kLastCaseCol) return true;
    if (caller_ == series_.salesPage) return !(b < 19);
    return !(b >= 19 && b <= 24);
}

// 0 stands for "all" in either argument and is passed on as an empty optional.
void SO_03_H::Get_Kakusa(int column, int row) {
    if (!rc_) return;
    syncIn();
    rc_->Get_Kakusa(column == 0 ? std::nullopt : std::optional<int>(column),
                    row == 0 ? std::nullopt : std::optional<int>(row));
}
void SO_03_H::KEISAN_HIJUN(int column) {
    if (!rc_) return;
    syncIn();
    rc_->KEISAN_HIJUN(column);
}
// Followed by syncOut, unlike the calculation of the looked-up rates, because the settled
// differentials feed the averages shown in the price panel.
void SO_03_H::KEISAN_KAKUTEI(int column) {
    if (!rc_) return;
    syncIn();
    rc_->KEISAN_KAKUTEI(column);
    syncOut();
}
void SO_03_H::Keisan_Mokuhyou(double n) {
    if (!rc_) return;
    syncIn();
    rc_->Keisan_Mokuhyou(n);
}
void SO_03_H::KEISAN_SO_07(long n) {
    if (!rc_) return;
    syncIn();
    rc_->KEISAN_SO_07(n);
}
// Both lists are emptied first, so without a calculation object the caller gets 0 and no leftovers
// from an earlier call.
long SO_03_H::GetJokenUtiwake(int n, std::vector<std::string>& names, std::vector<double>& differentials) const {
    names.clear();
    differentials.clear();
    return rc_ ? rc_->GetJokenUtiwake(n, names, differentials) : 0;
}

// Works out how far an edit reaches. A typed differential changes the totals of its own case; a
// content in column 3 changes the lookup of that row for each case; a case's content changes the
// lookup for that case alone. Edits in the looked-up column, and in rows 1 and 2, lead to nothing.
void SO_03_H::factorCellChanged(int c, int r) {
    if (r < 3) return;
    const int b = BLOCK_COL(c);
    if (b >= calc::kFirstCaseCol && c == b + 1) {
        if (!differentialAccepted(c, r)) return;
        KEISAN_KAKUTEI(b);
    } else if (c == 3) {
        for (int blk = calc::kFirstCaseCol; blk <= calc::kLastCaseCol; blk += 3) {
            Get_Kakusa(blk, r);
            KEISAN_HIJUN(blk);
        }
    } else if (b >= calc::kFirstCaseCol && c == b) {
        Get_Kakusa(b, r);
        KEISAN_HIJUN(b);
    }
}

bool SO_03_H::differentialAccepted(int c, int r) {
    auto& g = grid();
    const std::string typed = g.GetText(c, r);
    const double d = QvGlobal::LeadingNumber(typed);
    // The limits themselves are questioned: 99.9 passes without a word, 100 and -100 bring up the
    // prompt.
    if (d > -100 && d < 100) return true;
    // An index typed as a difference (103 for +3) doubles the factor and halves the trial price.
    const std::string prompt = "格差に「" + typed + "」が入力されました。\r\n" +
                               "格差は標準地を基準（±0）とした差で入力します（例：+3、-2）。\r\n" +
                               "このまま確定しますか？（いいえ：入力を取り消します）";
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes) return true;
    // The refused figure may already be in the totals, so the case is totalled again with the cell
    // empty.
    g.SetText(c, r, "");
    KEISAN_KAKUTEI(BLOCK_COL(c));
    return false;
}

// Reads the grid of the current land kind directly, without the fallback of grid(). The callers
// test rc_ before they come here.
std::string SO_03_H::caseHeader(int block) const { return vaSpread2[takuKubun_].GetText(block, 0); }

// The column offset within the block selects the action of the row 1 buttons: 0 reloads the
// content, 1 clears the settled differentials, 2 copies the looked-up ones. Column 3 has the
// reload button alone.
void SO_03_H::factorButton(int c, int r) {
    auto& g = grid();
    const int b = BLOCK_COL(c);
    if (r == 1 && (c == 3 || (b >= calc::kFirstCaseCol && c == b))) {
        if (forms::MsgBox("内容を再読み込みしても良いですか？", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) ==
            forms::vbYes)
            RELOAD_COLUMN(c);
    } else if (r == 2 && b >= calc::kFirstCaseCol && c == b) {
        if (g.GetText(c, r) == "1") g.SetText(c, r, "");
    } else if (r == 1 && b >= calc::kFirstCaseCol && c == b + 2) {
        COPY_HIJUN_KAKUTEI(c);
    } else if (r == 1 && b >= calc::kFirstCaseCol && c == b + 1) {
        CLEAR_KAKUTEI(c);
    }
}

void SO_03_H::COPY_HIJUN_KAKUTEI(int c) {
    // A window without its land's breakdown (a land of no kind it lists) has no rates to copy.
    if (!rc_) return;
    std::vector<int> blocks;
    if (c == 0) {
        if (forms::MsgBox("取引事例の比準率を確定率に代入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        // Copying for all covers the transaction cases only: columns 4 to 16 with five slots, 4 to
        // 10 with three. The published points have to be copied one by one from their own buttons.
        for (int b = 4; b <= JIREI_COL(series_.caseSlots); b += 3) blocks.push_back(b);
    } else {
        const int b = BLOCK_COL(c);
        if (forms::MsgBox(caseHeader(b) + "の比準率を確定率に代入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
            forms::vbOK)
            return;
        blocks.push_back(b);
    }
    auto& g = grid();
    // While the counter is up, the change handler ignores the cells written here, so neither a
    // recalculation nor the range question interrupts the copy. Each block is totalled once
    // afterwards.
    rc_->recalculating++;
    for (int b : blocks) {
        for (int r = 3; r <= g.MaxRows(); ++r) {
            std::string method = g.GetText(calc::kMethodCol, r);
            // A row without a comparison method has no looked-up rate, so a differential typed
            // there by hand is left alone.
            if (trimRight(method).find_first_not_of(' ') == std::string::npos) continue;
            g.SetText(b + 1, r, calc::DifferentialText(QvGlobal::LeadingNumber(g.GetText(b + 2, r))));
        }
    }
    rc_->recalculating--;
    for (int b : blocks) KEISAN_KAKUTEI(b);
}

// Empties only the settled differentials. The contents and the looked-up rates stay, so the
// figures can be brought back with the copy button.
void SO_03_H::CLEAR_KAKUTEI(int c) {
    if (!rc_) return;
    const int b = BLOCK_COL(c);
    if (forms::MsgBox(caseHeader(b) + "の確定率をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    auto& g = grid();
    rc_->recalculating++;
    for (int r = 3; r <= g.MaxRows(); ++r) g.SetText(b + 1, r, "");
    rc_->recalculating--;
    KEISAN_KAKUTEI(b);
}

// For column 3 just the contents go, and the cases are looked up again against an empty standard
// land; their settled differentials stay, which is why KEISAN_KAKUTEI is not needed there. For a
// case all three columns go, so both totals are redone.
void SO_03_H::CLEAR_COLUMN(int c) {
    if (c < 3 || !rc_) return;
    auto& g = grid();
    const int b = BLOCK_COL(c);
    rc_->recalculating++;
    for (int r = 3; r <= g.MaxRows(); ++r) {
        if (b == 3) g.SetText(3, r, "");
        else
            for (int x = b; x <= b + 2; ++x) g.SetText(x, r, "");
    }
    rc_->recalculating--;
    if (b == 3) {
        for (int blk = calc::kFirstCaseCol; blk <= calc::kLastCaseCol; blk += 3) {
            Get_Kakusa(blk);
            KEISAN_HIJUN(blk);
        }
    } else if (JIREI_ROW(b) > series_.caseSlots && JIREI_ROW(b) <= 5) {
        // A block the series never uses: nothing to total, its summary row stays empty.
    } else {
        KEISAN_HIJUN(b);
        KEISAN_KAKUTEI(b);
    }
}

// Fetches the contents again and refreshes the looked-up rates. The settled differentials are not
// totalled here, so new rates reach the trial price only once they are copied across.
void SO_03_H::RELOAD_COLUMN(int c) {
    if (c < 3 || !rc_) return;
    const int b = BLOCK_COL(c);
    if (b == 3) {
        LoadStandardColumn();
        if (loadingAll_) return;  // the load looks every case up once at its end
        for (int blk = calc::kFirstCaseCol; blk <= calc::kLastCaseCol; blk += 3) {
            Get_Kakusa(blk);
            KEISAN_HIJUN(blk);
        }
    } else {
        LoadCaseColumn(b);
        if (loadingAll_) return;
        Get_Kakusa(b);
        KEISAN_HIJUN(b);
    }
}

// Row 3 is the first factor row; case 2, for example, puts the cursor at column 7, row 3.
void SO_03_H::JUMP_JIREI(long caseRow) { grid().setActiveCell(JIREI_COL(int(caseRow)), 3); }

void SO_03_H::SET_SEARCH_TOOL(int c, int r) {
    auto& g = grid();
    auto& t = SSActiveToolBars1;
    // Hidden first, so that each early return below leaves the tool out of sight.
    t.setToolVisible("ID_最寄り検索", false);
    if (c < 3 || c >= calc::kTableItemCol || r <= 2) return;
    const std::string item = g.GetText(2, r);
    if (T_sisan::GetJoukenOfRow(g, r) != "交通条件" || item.empty() || item == calc::kSubtotalName) return;
    t.setToolVisible("ID_最寄り検索", true);
    // The search runs in the map window; until it exists the tool stays disabled.
    t.setToolEnabled("ID_最寄り検索", frmPointMap1::Available() && !g.cellLong(BLOCK_COL(c), r, forms::CellProp::Lock));
}

void SO_03_H::NEAREST_SEARCH() {
    auto& g = grid();
    const int c = g.ActiveCol(), r = g.ActiveRow();
    if (c >= calc::kTableItemCol || c <= 2 || r <= 2) return;
    const std::string item = g.GetText(2, r);
    if (T_sisan::GetJoukenOfRow(g, r).empty() || item.empty() || !frmPointMap1::Available()) return;
    const std::string kind = SOU_SOUZO::ClassifyDestination(item);
    const int b = BLOCK_COL(c);
    bool taken = false;
    // The search starts from the land whose column is active: the standard land's position comes
    // from the header boxes, a case's from its row in the summary.
    if (b == 3) {
        taken = frmPointMap1::ShowNearestSearch(kind, ImNumber1[12].value(), ImNumber1[13].value(), ImText1[1].text(),
                                                ImNumber1[20].value(), ImNumber1[21].value(), 2);
    } else {
        const int n = JIREI_ROW(b);
        auto num = [&](int col) { return QvGlobal::LeadingNumber(vaSpread1.GetText(col, n)); };
        taken = frmPointMap1::ShowNearestSearch(kind, num(calc::kSumPrefecture), num(calc::kSumCity),
                                                vaSpread1.GetText(calc::kSumAddress, n), num(calc::kSumLatitude),
                                                num(calc::kSumLongitude), 2);
    }
    if (taken) {
        // Number items take the distance found, the others the name of the place. The new content
        // then goes through factorCellChanged, as if it had been typed.
        const bool numeric = g.cellLong(b, r, forms::CellProp::HAlign) == 1;
        g.SetText(b, r, numeric ? numberCellText(frmPointMap1::SelectDKyori()) : frmPointMap1::SelectName());
        factorCellChanged(b, r);
    }
    // After a search that took nothing, column 0 is passed on purpose: it fails the first test in
    // SET_SEARCH_TOOL and so hides the tool.
    SET_SEARCH_TOOL(taken ? b : 0, r);
}

void SO_03_H::DISP_HJN() {
    auto& g = grid();
    const int c = g.ActiveCol(), r = g.ActiveRow();
    const std::string zone = calc::ZoneOfLandKind(landKind_), name = core::openFile().CurrentHijunName;
    const std::string condition = T_sisan::GetJoukenOfRow(g, r), item = g.GetText(calc::kTableItemCol, r);
    if (zone.empty() || name.empty() || condition.empty() || item.empty()) return;
    // The table editor is told through this shared key which table to open, so all its parts are
    // set before Disp is called.
    auto& key = tables::hjnState().CurrentHjnKey;
    key.zone = zone;
    key.setName = name;
    key.condition = condition;
    key.item = item;
    key.zoneNumber = takuKubun_;
    key.conditionNumber = T_sisan::GetJoukenNo(condition);
    const std::string standard = g.GetText(3, r);
    const std::string subject = c > 2 ? g.GetText(BLOCK_COL(c), r) : std::string();
    // Remembered for the way back: the activation handler recalculates this row for all cases once
    // the editor closes.
    activeRow_ = r;
    SO_HJN_1::Disp(this, standard, subject, "", "");
}

void SO_03_H::TOOL_COMMAND(const std::string& id) {
    auto& g = grid();
    if (id == "ID_戻る") {
        closeSequence();
    } else if (id == "ID_カーソルの動き") {
        if (auto f = forms::createForm("SO_Cursol")) {
            f->Show(true);
            SOU_SOUZO::ApplyEnterDirection("地域格差", "ｶｰｿﾙ移動", g);
        }
    } else if (id == "ID_全再読込") {
        if (forms::MsgBox("全ての内容を再読込しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // The published points' contents are not fetched again, but their rates are still
        // refreshed, because reloading column 3 looks up every block.
        RELOAD_COLUMN(3);
        for (int b = 4; b <= JIREI_COL(series_.caseSlots); b += 3) RELOAD_COLUMN(b);
    } else if (id == "ID_全クリア") {
        if (forms::MsgBox("全ての内容をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        CLEAR_COLUMN(3);
        for (int b = 4; b <= JIREI_COL(series_.caseSlots); b += 3) CLEAR_COLUMN(b);
    } else if (id == "ID_再読込" || id == "ID_クリア") {
        const int c = g.ActiveCol();
        // The menu acts on whichever column is active, and cell locks do not hold back writes made
        // by code, so columns of the other page have to be turned away here.
        if (IS_LOCKED_COLUMN(c)) {
            forms::MsgBox("有効な列が選択されていません。", forms::vbExclamation);
            return;
        }
        const int b = BLOCK_COL(c);
        const bool reload = id == "ID_再読込";
        const std::string q = "[" + g.GetText(b, 0) + (reload ? "]の内容を読み込みます。" : "]の内容をクリアします。") + "\nよろしいですか？";
        // Clearing has Cancel as its default button, so that a stray Enter does not wipe a column;
        // reloading has OK.
        if (forms::MsgBox(q, forms::vbOKCancel | forms::vbQuestion | (reload ? 0 : forms::vbDefaultButton2)) != forms::vbOK)
            return;
        if (reload) RELOAD_COLUMN(b);
        else CLEAR_COLUMN(b);
    } else if (id == "ID_比準表表示") {
        DISP_HJN();
    } else if (id == "ID_一括比準格差複写") {
        COPY_HIJUN_KAKUTEI(0);
    } else if (id == "ID_最寄り検索") {
        NEAREST_SEARCH();
    }
}

void SO_03_H::closeSequence() {
    // A land deleted meanwhile keeps nothing: the page is given nothing back either.
    answer_ = SAVE_KAKUSA() &&
              forms::MsgBox("地域格差を評価書へ代入しますか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    Hide();
}

// False means that the land no longer exists; having nothing to save counts as success. landGone_
// remembers the refusal, so the second save attempt when the window is unloaded ends at once and
// does not check the land again.
bool SO_03_H::SAVE_KAKUSA() {
    if (trimRight(landNumber_).empty() || !rc_) return true;
    if (landGone_) return false;
    if (SOU_SOUZO::RefuseSaveOfGoneLand(landNumber_)) {
        landGone_ = true;
        return false;
    }
    setStatus("ただ今、保存中・・");
    const std::string path = SOU_SOUZO::PageDatabasePath(series_.salesPage);
    // A file created here comes back open, while for an existing one db starts out closed and the
    // next line opens it.
    dao::Database db = QvGlobal::FileExists(path) ? dao::Database() : series_.createSalesPage(path);
    if (!db.isOpen()) KELMAR::OpenDatabase(db, path);
    syncIn();
    SAVE_SS(db);
    KELMAR::CloseDatabase(db);
    if (manualMode()) SAVE_SO_HOSEI();
    setStatus("");
    return true;
}

void SO_03_H::SAVE_HIJUN_NAME(const std::string& land, const std::string& name) {
    if (trimRight(land).empty()) return;
    const std::string path = SOU_SOUZO::PageDatabasePath(series_.salesPage);
    dao::Database db = QvGlobal::FileExists(path) ? dao::Database() : series_.createSalesPage(path);
    if (!db.isOpen()) KELMAR::OpenDatabase(db, path);
    store::PageValues v;
    v.texts[{2, 0}] = name;
    store::saveLandValues(db, land, v);
    KELMAR::CloseDatabase(db);
}

// The name is taken before the dialog is unloaded. The present figures are saved under the old
// table first, then the new name is stored and put in force, and only then is the window filled
// again, since LOAD_KAKUSA replaces what the grid holds. Cancelling, or a land that is gone,
// changes nothing.
void SO_03_H::CHANGE_HIJUNHYO() {
    SO_YOUTOHJN dialog;
    dialog.Load();
    if (!dialog.Disp(core::openFile().CurrentHijunName)) {
        dialog.Unload();
        return;
    }
    const std::string name = dialog.HijunName();
    dialog.Unload();
    if (!SAVE_KAKUSA()) return;
    SAVE_HIJUN_NAME(landNumber_, name);
    T_sisan::SetHijunName(landNumber_);
    DISP_INIT();
    LOAD_KAKUSA();
}

// --- the breakdown store --------------------------------------------------------------------

namespace {

// Names one content column and the record it belongs to. kind, key and the two numbers together
// identify the land or case in the store, whichever slot it sits in.
struct HoseiSlot {
    int column;
    std::string kind, key;
    double number1 = 0, number2 = 0;
};

// The standard land always comes first, with column 3 and its own number as key. A slot with
// neither a key nor numbers is left out, since all empty slots of a kind would share one record.
std::vector<HoseiSlot> hoseiSlots(const forms::Grid& summary, const std::string& land, const CorrectionSeries& series) {
    std::vector<HoseiSlot> slots{{3, "SO_02", land, 0, 0}};
    for (int n = 1; n <= calc::kCaseSlots; ++n) {
        HoseiSlot s{JIREI_COL(n), n <= 5 ? series.transactionKind : series.publishedKind, summary.GetText(calc::kSumKey, n),
                    QvGlobal::LeadingNumber(summary.GetText(calc::kSumNumber1, n)),
                    QvGlobal::LeadingNumber(summary.GetText(calc::kSumNumber2, n))};
        if (s.key.empty() && s.number1 == 0 && s.number2 == 0) continue;
        slots.push_back(s);
    }
    return slots;
}

std::string hoseiPath() { return (std::filesystem::path(core::openFile().CurrentFileFolder) / "SO_HOSEI.MDB").string(); }

}  // namespace

// Stores the content column of each slot, replacing row by row: the DELETE removes the old record
// with the same key before the INSERT. All slots share one transaction, so a failure halfway rolls
// everything back, closes the file and passes the exception on.
void SO_03_H::SAVE_SO_HOSEI() {
    if (trimRight(landNumber_).empty()) return;
    const std::string path = hoseiPath();
    if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", path);
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    auto& g = grid();
    db.beginTrans();
    try {
        for (const auto& s : hoseiSlots(vaSpread1, landNumber_, series_)) {
            std::string current;
            for (int i = 2; i <= g.MaxRows(); ++i) {
                std::string condition, factor;
                // Row 2 has no group of its own and is stored under a fixed factor name with an
                // empty condition.
                if (i == 2) {
                    factor = "合計格差";
                } else {
                    const std::string word = g.GetText(1, i);
                    // Where the group column is blank the last word seen still applies, so each
                    // record carries its condition. current starts afresh for every slot.
                    if (!word.empty() && word != current) current = word;
                    condition = current;
                    factor = g.GetText(2, i);
                    // Rows without an item name are hidden and hold nothing; written, they would
                    // share one key per group and overwrite each other's row number.
                    if (factor.empty()) continue;
                }
                const std::vector<dao::Variant> key = {s.kind, s.key, s.number1, s.number2, condition, factor};
                db.execute("DELETE FROM 主テーブル WHERE 事例種類 = ? AND 管理番号 = ? AND 番号１ = ? AND 番号２ = ? AND 条件 = ? AND 要因 = ?",
                           key);
                db.execute("INSERT INTO 主テーブル (事例種類, 管理番号, 番号１, 番号２, 行番号, 条件, 要因, 内容) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           {s.kind, s.key, s.number1, s.number2, double(i), condition, factor, g.GetText(s.column, i)});
            }
        }
        db.commitTrans();
    } catch (...) {
        db.rollback();
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

// Contents come back by row number, not by factor name. The cells are painted white even if
// nothing has been stored yet, to match the manual mode shown at the top of the window.
void SO_03_H::LOAD_SO_HOSEI() {
    if (trimRight(landNumber_).empty()) return;
    auto& g = grid();
    for (int r = 3; r <= g.MaxRows(); ++r)
        if (g.GetText(2, r) != calc::kSubtotalName)
            for (int c = 3; c <= calc::kLastCaseCol + 2; ++c) g.setCellProp(c, r, forms::CellProp::BackColor, long(kWhite));
    const std::string path = hoseiPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    for (const auto& s : hoseiSlots(vaSpread1, landNumber_, series_)) {
        auto rs = db.openRecordset(
            "SELECT 行番号, 内容 FROM 主テーブル WHERE 事例種類 = ? AND 管理番号 = ? AND 番号１ = ? AND 番号２ = ? AND 行番号 >= 3 ORDER BY 行番号",
            {s.kind, s.key, s.number1, s.number2});
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = text::wholeNumber<int>(rs["行番号"].toDouble()).value_or(0);
            // The row number comes from the file and may stem from a longer item table, so it is
            // checked against the present grid before use. Rows that have since become subtotals
            // or lost their item name are passed over.
            if (r < 3 || r > g.MaxRows()) continue;
            const std::string item = g.GetText(2, r);
            if (item.empty() || item == calc::kSubtotalName) continue;
            g.SetText(s.column, r, rs["内容"].isNull() ? std::string() : rs["内容"].toText());
        }
    }
    KELMAR::CloseDatabase(db);
}
