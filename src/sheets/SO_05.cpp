/*
 * Runs the cost-method page, where costs typed in or copied from a development case, together with
 * a grid of regional conditions, give the land's price. A case picked in the list passes its key
 * through core::caseHandOver(); GET_QV_SO_Z01 then copies the figures, LockCaseFields decides
 * which boxes may be typed in, and KEISAN_SO_05_1 reads boxes and grid and writes the results
 * back. putExtra and getExtra carry the method choice and the grid to and from the stored page.
 * One pop-up list serves three purposes, and listMode_ says which one is current. That list lives
 * from pageLoad to pageUnload, so code that can run outside that span tests for it.
 */
#include "sheets/SO_05.h"

#include "cases/ui/income_cards.h"

#include <array>
#include <map>

#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/sheet_handover.h"
#include "core/common/file_settings.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "core/common/kelmar_address.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "sheets/case_sources.h"
#include "sheets/cost_arithmetic.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/transaction.h"

namespace sheets {

namespace so05 {

// Taken from the arithmetic's own constant, so the grid and the array passed to KEISAN_SO_05_1
// have the same number of rows.
constexpr int kGridRows = CostGridRows;
constexpr int kGridCols = 5;
// Values of listMode_, which tell pr_fmListBox_KAN_ListEnter what a picked line means; -1 stands
// for no list.
constexpr int kListCases = 1000;
constexpr int kListConditions = 101;
constexpr int kListItems = 102;
constexpr forms::Color kCaseListBack = 0x80FFFF;
constexpr forms::Color kGridListBack = 0x808000;
constexpr forms::Color kBlack = 0x000000;
// Used both to register the adopted key in traits() and to report the lookup in GET_QV_SO_Z01; the
// two have to name the same master.
constexpr const char* kDevelopmentMaster = "造成事例マスタ";

// Boxes reset to 100 by DATA_CLA.
constexpr int kHundredBoxes[] = {3, 4, 7, 8, 11, 12, 16, 18, 27};

// The row number in full-width digits, as the grid's head fields are named ("地域条件１２").
std::string fullWidth(int n) {
    // Strings rather than characters, as a full-width digit takes several bytes: 12 becomes "１２".
    // n must not be negative, because a minus sign would index outside the table.
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string out;
    for (char c : std::to_string(n)) out += digits[c - '0'];
    return out;
}

double cellNumber(forms::Grid& g, int col, int row) { return QvGlobal::LeadingNumber(g.GetText(col, row)); }

// The names have to match those gridLeaveCell offers for column 1. Anything else, an empty cell
// included, gives nullptr, and then no item list is opened.
const char* conditionCodeFile(const std::string& condition) {
    if (condition == "街路") return "CODE_026_010201.MDB";
    if (condition == "交通接近") return "CODE_026_010202.MDB";
    if (condition == "環境") return "CODE_026_010203.MDB";
    if (condition == "行政") return "CODE_026_010206.MDB";
    if (condition == "その他") return "CODE_026_010205.MDB";
    return nullptr;
}

SheetTraits traits(const CostTwin& twin) {
    SheetTraits t;
    t.formName = twin.page;
    t.series = twin.series;
    t.caption = "原　価　法";
    t.numberFirst = 1;
    t.numberLast = 28;
    t.textFirst = 1;
    t.textLast = 4;
    t.memoTexts = {2};
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    t.leaseholdFilter = 2;
    t.tabs = {"原価法"};
    // The case's number, area and location after its key, as the page shows them.
    t.enterMoves = {{{'N', 1}, {'T', 3}},   {{'N', 20}, {'T', 4}},  {{'N', 4}, {'N', 6}},   {{'N', 8}, {'N', 10}},
                    {{'N', 12}, {'N', 27}}, {{'N', 27}, {'N', 16}}, {{'N', 16}, {'N', 18}}, {{'N', 19}, {'N', -1}}};
    t.clipboardTools = twin.clipboardTools;
    // The case key is held in ImText1[1] and ImNumber1[1]; LockCaseFields asks adoptedCaseGone(1)
    // about it.
    t.adoptedKeys = {{1, 1, "造成事例", kDevelopmentMaster}};
    return t;
}

}  // namespace so05

SO_05::SO_05() : SO_05(CostTwin{}) {}

// kanList_ and ime_ do not exist yet at this point; pageLoad creates them. Handlers connected in
// buildLayout therefore have to cope with a null list.
SO_05::SO_05(const CostTwin& twin) : SheetPage(so05::traits(twin)), twin_(twin) {
    buildLayout();
    finishWindow();
}

// Defined here, where frmListBox_KAN is a complete type, which std::unique_ptr needs in order to
// delete it.
SO_05::~SO_05() = default;

void SO_05::buildLayout() {
    using namespace so05;
    auto& page = subPage(0);
    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&page);
    SSOption1.add(0).setCaption("適用可能");
    SSOption1.add(1).setCaption("間接法");
    SSOption1.add(2).setCaption("不適用");
    for (auto& o : SSOption1) o.setParent(&SSFrame1);
    SSOption1[1].setVisible(false);  // never shown, never stored
    SSOption1.onClick([this](int i) { optionClicked(i); });

    auto text = [&](int i, int bytes) -> forms::TextBox& {
        auto& b = ImText1.add(i);
        b.setMaxLength(bytes);
        b.setParent(&page);
        return b;
    };
    // Returns the new box so that a caller can go on setting it, as is done for the hidden boxes
    // 14 and 15.
    auto number = [&](int i, const char* format) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setParent(&page);
        return b;
    };
    text(1, 40);
    number(1, "######");
    text(3, 20);
    number(20, "######");
    text(4, 60);
    text(2, 90);
    for (int i : {2, 6, 10}) number(i, "###,###,###");
    for (int i : {5, 9, 13, 28, 17}) number(i, "###,###,###");
    number(19, "###,###,##0");
    for (int i : {3, 4, 7, 8, 11, 12, 27, 16, 18}) number(i, "##0.0");
    // Boxes 14 and 15 are in no row of the layout, but they exist and KEISAN_SO_05_1 reads them
    // with the rest of 1 to 28.
    number(14, "##0.0").setVisible(false);
    number(15, "##0.000").setVisible(false);
    // Results of the arithmetic, not input. LockCaseFields runs over 5, 9, 13 and 28 again and has
    // to restore their lock.
    for (int i : {5, 9, 13, 28, 16, 17, 19}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    for (int i = 21; i <= 26; ++i) {
        number(i, "##0.0").setLocked(true);
        ImNumber1[i].setTabStop(false);
        // number() has put the box on the page; the six regional factors belong inside the frame
        // with the grid.
        ImNumber1[i].setParent(&frameRegion);
    }
    Label2.add(0).setParent(&page);

    static const char* const kButtons1[] = {"文章メンテナンス", "算定クリア", "理由クリア", "造成事例呼出", "造成事例編集"};
    for (int i = 0; i < 5; ++i) {
        CSCmdBtn1.add(i).setCaption(kButtons1[i]);
        CSCmdBtn1[i].setParent(&page);
    }
    CSCmdBtn1.onClick([this](int i) { RunCostButton(i); });
    CSCmdBtn1[4].setEnabled(cases::ui::DevelopmentCardAvailable());
    static const char* const kButtons2[] = {"行挿入", "行削除", "原価法データクリア"};
    for (int i = 0; i < 3; ++i) {
        CSCmdBtn2.add(i).setCaption(kButtons2[i]);
        // The cast gives both branches of the conditional one type, since a frame and a panel
        // pointer do not match by themselves.
        CSCmdBtn2[i].setParent(i < 2 ? static_cast<forms::Control*>(&frameRegion) : &page);
    }
    CSCmdBtn2.onClick([this](int i) { RunGridButton(i); });

    frameRegion.setCaption("地域要因の比較の内訳");
    frameRegion.setParent(&page);
    vaSpread3.setParent(&frameRegion);
    MsgPanelYoin.add(4).setParent(&frameRegion);
    MsgPanelYoin[4].setCaption("※コードが入っていない行があります！");
    MsgPanelYoin[4].setVisible(false);
    MsgPanelYoin[4].setForeColor(0x0000FF);
    setupGrid();

    SSActiveToolBars1.addTool("ID_一括算定不可能", "一括算定不可能", "表示中の理由で全宅地を不適用にします。");
    SSActiveToolBars1.addBand("ToolBar2", {"ID_一括算定不可能"});

    // Layout of the sub-page.
    row({&SSOption1[0], &SSOption1[2], &SSOption1[1]}, &SSFrame1);
    row({&SSFrame1, forms::stretch()}, &page);
    row({"■原価法が適用できない場合その理由", &CSCmdBtn1[0], &CSCmdBtn1[2]}, &page);
    row({forms::grow(ImText1[2])}, &page);
    row({"管理番号", &ImText1[1], "－", &ImNumber1[1], &CSCmdBtn1[3], &CSCmdBtn1[4], &CSCmdBtn1[1], &CSCmdBtn2[2]}, &page);
    row({"(事例番号)", &ImText1[3], "－", &ImNumber1[20], "所在及び地番", &ImText1[4]}, &page);
    // Box 3 divides and box 4 multiplies: 30,000 with 100 and 102 gives 30,600. The rows for ② and
    // ③ work the same way.
    row({"①素地の取得原価", &ImNumber1[2], "× 100／", &ImNumber1[3], "事情補正 ×", &ImNumber1[4], "／100 時点修正 ＝",
         &ImNumber1[5], "円/㎡"}, &page);
    row({"②造成工事費", &ImNumber1[6], "× 100／", &ImNumber1[7], "事情標準化補正 ×", &ImNumber1[8],
         "／100 時点修正 ＝", &ImNumber1[9], "円/㎡"}, &page);
    row({"③付帯費用", &ImNumber1[10], "× 100／", &ImNumber1[11], "事情標準化補正 ×", &ImNumber1[12],
         "／100 時点修正 ＝", &ImNumber1[13], "円/㎡"}, &page);
    // Dividing by the percentage raises the price: ①＋②＋③ of 40,000 at 80 gives 50,000.
    row({"有効宅地化率で除した価格", "（①＋②＋③）÷", &ImNumber1[27], "％ ＝", &ImNumber1[28], "円/㎡"}, &page);
    // The differential divides box 28, so 50,000 at 125 gives 40,000 in the next row, which box 18
    // then scales to the final price. DISP_INIT sets the label's text.
    row({"地域格差 100／", &ImNumber1[16], &Label2[0]}, &page);
    row({"再調達原価", &ImNumber1[17], "円/㎡ × 熟成度修正", &ImNumber1[18], "／100"}, &page);
    row({"積　算　価　格", &ImNumber1[19], "円/㎡"}, &page);
    row({"街路", &ImNumber1[21], "交通・接近", &ImNumber1[22], "環境", &ImNumber1[23], "行政", &ImNumber1[24],
         "その他", &ImNumber1[25], "地域要因", &ImNumber1[26], "／100（近隣地域は100にする）"}, &frameRegion);
    row({&CSCmdBtn2[0], &CSCmdBtn2[1], &MsgPanelYoin[4], forms::stretch()}, &frameRegion);
    row({&vaSpread3, forms::stretch()}, &frameRegion);
    row({&frameRegion}, &page);

}

void SO_05::setupGrid() {
    forms::Grid& g = vaSpread3;
    g.setMaxCols(so05::kGridCols);
    g.setMaxRows(so05::kGridRows);
    static const char* const headings[] = {"", "条件", "ｺｰﾄﾞ", "内　　容", "その他を選択した時の内容", "格差(%)"};
    static const double widths[] = {2.75, 7.25, 5.5, 23.5, 22.12, 6.5};
    // Starts at 0 to cover the row-number column, so headings and widths each hold kGridCols + 1
    // entries and have to grow with it.
    for (int c = 0; c <= so05::kGridCols; ++c) {
        g.SetText(c, 0, headings[c]);
        g.setColWidth(c, widths[c]);
    }
    for (int r = 1; r <= so05::kGridRows; ++r) {
        g.SetText(0, r, std::to_string(r));
        g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(1, r, forms::CellProp::MaxEditLen, 8L);
        // Columns 1 to 3 are locked because their text comes from the pick lists, through
        // pr_fmListBox_KAN_ListEnter; columns 4 and 5 are not locked here.
        g.setCellProp(1, r, forms::CellProp::Lock, 1L);
        g.setCellProp(2, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
        g.setCellProp(2, r, forms::CellProp::FloatDecimalPlaces, 0L);
        g.setCellProp(2, r, forms::CellProp::FloatMin, -99999.0);
        g.setCellProp(2, r, forms::CellProp::FloatMax, 99999.0);
        g.setCellProp(2, r, forms::CellProp::Lock, 1L);
        g.setCellProp(3, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(3, r, forms::CellProp::MaxEditLen, 30L);
        g.setCellProp(3, r, forms::CellProp::Lock, 1L);
        g.setCellProp(4, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(4, r, forms::CellProp::MaxEditLen, 28L);
        g.setCellProp(5, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
        g.setCellProp(5, r, forms::CellProp::FloatDecimalPlaces, 1L);
        g.setCellProp(5, r, forms::CellProp::FloatMin, -999.9);
        g.setCellProp(5, r, forms::CellProp::FloatMax, 999.9);
        // Sets the starting state of the row's free-text cell. KEISAN_SO_05_1 repeats this for
        // each row, as the row's contents may have changed by then.
        KELMAR::ToggleOtherDetailCell(g, r);
    }
    g.setEditEnterAction(5);
    g.onGotFocus = [this] {
        hideKanList();
        if (ime_) ime_->SetIMEMode(false);
    };
    // Passes on only the cell being entered, since the list to offer depends on that cell and not
    // on the one being left.
    g.onLeaveCell = [this](int, int, int newCol, int newRow, bool&) { gridLeaveCell(newCol, newRow); };
    g.onCellChange = [this](int, int) {
        // Loading fills the grid cell by cell; without this test a half-filled grid could be
        // calculated.
        if (!isLoading()) KEISAN_SO_05_1();
    };
}

// Creates the pop-up list once for the page's lifetime. Its callback captures this, so the list
// must not outlive the page; pageUnload destroys it.
void SO_05::pageLoad() {
    kanList_ = std::make_unique<masters::ui::frmListBox_KAN>();
    kanList_->Load();
    kanList_->setOwner(this);
    kanList_->ListEnter = [this](const std::string& text) { pr_fmListBox_KAN_ListEnter(text); };
    ime_ = std::make_unique<core::ClsIME>();
    ime_->SetContext(vaSpread3);
    DISP_INIT();
}

void SO_05::pageUnload() {
    if (kanList_) {
        // An exception from unloading the list is swallowed so that the list is still destroyed
        // and the IME context released below.
        try {
            KELMAR::UnloadQuietly(*kanList_);
        } catch (...) {
        }
        kanList_.reset();
    }
    listMode_ = -1;
    if (ime_) ime_->ReleaseContext();
    ime_.reset();
}

void SO_05::hideKanList() {
    // Reset even when no list is visible, so that a pick arriving afterwards finds no mode and is
    // ignored.
    listMode_ = -1;
    if (kanList_ && kanList_->isVisible()) kanList_->Hide();
}

void SO_05::DISP_INIT() {
    // Tests the same option that KEISAN_SO_05_1 passes to the arithmetic, so the caption names the
    // way the price is really worked out.
    Label2[0].setCaption(core::fileSettings().Set01Options[62] == 1 ? "⑮有効宅地化率で除した価格×地域格差"
                                                                    : "③素地の取得価格からフリー計算");
}

// Empties the text only; cell types, lengths and locks from setupGrid stay.
void SO_05::clearGrid() {
    for (int r = 1; r <= so05::kGridRows; ++r)
        for (int c = 1; c <= so05::kGridCols; ++c) vaSpread3.SetText(c, r, "");
    vaSpread3.setActiveCell(1, 1);
}

void SO_05::setDefaults() {
    for (auto& o : SSOption1) o.setValue(false);
    // These factors are read over 100, so 100 is the neutral value: a cost × 100／100 stays as it
    // is.
    for (int i : so05::kHundredBoxes) ImNumber1[i].setValue(100.0);
    clearGrid();
    MsgPanelYoin[4].setVisible(false);
}

// --- values ---------------------------------------------------------------------------------------

void SO_05::putExtra(store::PageValues& v) {
    // Stored as 1 or 3. With neither option chosen nothing is put, and getExtra then shows both as
    // off.
    if (SSOption1[0].value()) putHead(v, "算定方法", 1, SSOption1[0]);
    else if (SSOption1[2].value()) putHead(v, "算定方法", 3, SSOption1[2]);
    for (int r = 1; r <= so05::kGridRows; ++r) {
        const std::string n = so05::fullWidth(r);
        putHead(v, "地域条件" + n, vaSpread3.GetText(1, r), vaSpread3, 1, r);
        putHead(v, "地域内容" + n, vaSpread3.GetText(3, r), vaSpread3, 3, r);
        putHead(v, "地域その他内容" + n, vaSpread3.GetText(4, r), vaSpread3, 4, r);
        for (int c = 1; c <= so05::kGridCols; ++c) {
            // Row and column make up the key: row 3, column 5 is 1305 and row 12, column 2 is
            // 2202. getExtra builds the same number, so both have to change together.
            const store::ValueKey key{1, double(1000 + 100 * r + c)};
            if (c == 2 || c == 5) put(v, key, so05::cellNumber(vaSpread3, c, r), vaSpread3, c, r);
            else v.numbers[key] = std::nullopt;  // the row exists with its key only
        }
    }
}

void SO_05::getExtra(const store::LoadedPage& page) {
    const auto& head = page.values.head;
    // A field that is absent and one that is Null both read as empty text.
    auto headText = [&](const std::string& f) -> std::string {
        auto it = head.find(f);
        return it == head.end() || it->second.isNull() ? std::string() : it->second.toText();
    };
    // Cleared first, since a land without a stored method would otherwise keep the choice of the
    // land shown before.
    for (auto& o : SSOption1) o.setValue(false);
    const std::string method = headText("算定方法");
    if (method == "1") SSOption1[0].setValue(true);
    else if (method == "3") SSOption1[2].setValue(true);
    for (int r = 1; r <= so05::kGridRows; ++r) {
        const std::string n = so05::fullWidth(r);
        // Written even when empty, so that text from the land shown before does not remain in the
        // row.
        vaSpread3.SetText(1, r, headText("地域条件" + n));
        vaSpread3.SetText(3, r, headText("地域内容" + n));
        vaSpread3.SetText(4, r, headText("地域その他内容" + n));
        for (int c : {2, 5}) {
            const store::ValueKey key{1, double(1000 + 100 * r + c)};
            if (!page.values.hasNumber(key)) continue;
            vaSpread3.SetText(c, r, cases::cellTextOf(page.values.number(key)));
        }
    }
}

void SO_05::copyAdoptedCases() {
    const std::string name = KELMAR::TrimBlanks(ImText1[1].text());
    // Returns only if name and number are both empty; either one alone counts as a key.
    if (name.empty() && ImNumber1[1].value() == 0) return;
    // GET_QV_SO_Z01 takes its key from the hand-over and not from the boxes, so this has to come
    // first.
    core::caseHandOver().DevelopmentCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    GET_QV_SO_Z01();
}

// --- arithmetic -----------------------------------------------------------------------------------

void SO_05::KEISAN_SO_05_1() {
    // The array is indexed by box number, so v.n[19] is the final price.
    CostNumbers v;
    for (int i = 1; i <= 28; ++i)
        if (ImNumber1.exists(i)) v.n[i] = ImNumber1[i].value();
    std::array<CostGridRow, CostGridRows> grid{};
    // Only the condition, the content and the percentage take part in the arithmetic; the code in
    // column 2 and the free text in column 4 do not.
    for (int r = 1; r <= so05::kGridRows; ++r)
        grid[r - 1] = {vaSpread3.GetText(1, r), vaSpread3.GetText(3, r), so05::cellNumber(vaSpread3, 5, r)};
    // The results come back in v.n itself; the returned value is used here for the state of the
    // regional factor.
    const CostResult result = sheets::KEISAN_SO_05_1(v, grid, core::fileSettings().Set01Options[62] == 1,
                                                      twin_.priceKind, twin_.landColumn);
    {
        // Without this, writing the results could raise change events and start the arithmetic
        // again from inside itself.
        forms::Form::BlockEvents quiet(*this);
        // Only computed boxes are written back, so typed or copied input stays as it was.
        for (int i : {5, 9, 13, 28, 21, 22, 23, 24, 25, 26, 16, 17, 19}) ImNumber1[i].setValue(v.n[i]);
        for (int r = 1; r <= so05::kGridRows; ++r) KELMAR::ToggleOtherDetailCell(vaSpread3, r);
    }
    // A price that cannot be worked out outweighs the grid's own problems.
    regionalWarning_ = result.regionalFactorUnusable;
    if (regionalWarning_) {
        MsgPanelYoin[4].setCaption(CostRegionalFactorWarning);
        MsgPanelYoin[4].setVisible(true);
    } else {
        // Reached when the regional factor is usable; the same panel then serves for warnings
        // about single rows.
        KELMAR::ShowCorrectionRowWarning(vaSpread3, MsgPanelYoin[4]);
    }
}

// --- events ---------------------------------------------------------------------------------------

void SO_05::optionClicked(int index) {
    if (isLoading()) return;
    HidePickList();
    hideKanList();
    // The indirect option is hidden and has no stored value, so choosing it is undone at once.
    if (index == 1) {
        SSOption1[1].setValue(false);
        return;
    }
    // Asks only when both parts of a case key are present. Cancel puts 適用可能 back and leaves the
    // case's figures in place.
    if (index == 2 && SSOption1[2].value() && ImNumber1[1].value() != 0 &&
        !KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        if (forms::MsgBox("不適用に設定されましたので、造成事例ﾃﾞｰﾀｸﾘｱします。\nよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) {
            SSOption1[0].setValue(true);
            return;
        }
        ClearCostData();
    }
    // Has to follow the clearing: with the key gone the case no longer counts as adopted, and its
    // cost boxes open for typing.
    LockCaseFields();
    KEISAN_SO_05_1();
}

void SO_05::RunCostButton(int index) {
    HidePickList();
    hideKanList();
    switch (index) {
    case 0: OpenSentenceEditor("BUN_003", 2); break;
    case 1:
        if (forms::MsgBox("算定をクリアしますか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) return;
        ImText1[1].setText("");
        for (int i = 1; i <= 19; ++i) ImNumber1[i].setValue(0.0);
        // Name and number are now both empty, so this reopens the boxes that the adopted case had
        // locked.
        LockCaseFields();
        KEISAN_SO_05_1();
        break;
    case 2:
        if (forms::MsgBox("求めることが出来ない理由をクリアしますか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK)
            return;
        ImText1[2].setText("");
        break;
    case 3: {
        // Set before the list is filled, because LOAD_Qv_SO_Z01 may take it back.
        listMode_ = so05::kListCases;
        auto& l = *kanList_;
        int col = 0, row = 0;
        l.SetPos(ImText1[1], false, col, row, 0, 0, false);
        l.ScreenWidth(7900);
        l.ScreenHeight(4500);
        l.List1.Clear();
        l.List1.setBackColor(so05::kCaseListBack);
        l.List1.setForeColor(so05::kBlack);
        l.List1.setFont("ＭＳ ゴシック", 9);  // the lines are laid out in fixed byte columns
        l.Label1.setVisible(false);
        LOAD_Qv_SO_Z01(twin_.developmentKind);
        // With no cases to show, LOAD_Qv_SO_Z01 has given its message and hideKanList has set the
        // mode to -1, so the empty list is not opened.
        if (listMode_ == so05::kListCases) l.ShowForm(false, 0);
        break;
    }
    case 4: openCaseMaster(); break;
    default: break;
    }
}

void SO_05::openCaseMaster() {
    // The shown land is saved before the card opens, and a save that does not succeed ends the
    // command here.
    if (!SaveShownLand()) return;
    if (KELMAR::TrimBlanks(ImText1[1].text()).empty() && ImNumber1[1].value() == 0) {
        forms::MsgBox("先に管理番号を代入してください。", forms::vbExclamation);
        return;
    }
    core::caseHandOver().DevelopmentCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    // The flag is set only when the card was really opened.
    if (cases::ui::OpenDevelopmentCard(*this)) core::openFile().SheetReturnFlag = 1;
}

void SO_05::RunGridButton(int index) {
    HidePickList();
    hideKanList();
    const int r = vaSpread3.ActiveRow();
    if (index == 0 || index == 1) {
        // Row 0 holds the headings, so an active row outside 1 to kGridRows is not shifted.
        if (r >= 1 && r <= so05::kGridRows) {
            const std::string question =
                std::to_string(r) + (index == 0 ? "行目に行を挿入しても良いですか？" : "行目を削除しても良いですか？");
            if (forms::MsgBox(question, forms::vbQuestion | forms::vbOKCancel) == forms::vbOK) shiftRows(r, index == 0);
        }
    } else if (index == 2) {
        if (forms::MsgBox("原価法のデータをクリアしても良いですか？", forms::vbQuestion | forms::vbOKCancel) == forms::vbOK)
            ClearCostData();
        LockCaseFields();
    }
    // shiftRows and ClearCostData block events while they write, so the results have to be brought
    // up to date here.
    KEISAN_SO_05_1();
}

// Makes room at a row or closes it up, keeping the number of rows fixed: inserting drops the
// contents of the last row, deleting leaves the last row empty.
void SO_05::shiftRows(int from, bool insert) {
    forms::Form::BlockEvents quiet(*this);
    forms::Grid& g = vaSpread3;
    auto copyRow = [&g](int src, int dst) {
        for (int c = 1; c <= so05::kGridCols; ++c) {
            const std::string t = g.GetText(c, src);
            const bool number = c == 2 || c == 5;
            // Zero in a number column is written as empty text, so an unused row does not turn
            // into one showing zeros.
            g.SetText(c, dst, number && QvGlobal::LeadingNumber(t) == 0 ? std::string() : t);
        }
    };
    if (insert) {
        // Runs from the bottom up so that each row is read before it is overwritten; from the top
        // down, row from would be repeated all the way. Inserting at row 3 moves 3 to 4 last and
        // then empties 3. With from at the last row the loop does nothing.
        for (int k = so05::kGridRows - 1; k >= from; --k) copyRow(k, k + 1);
        for (int c = 1; c <= so05::kGridCols; ++c) g.SetText(c, from, "");
    } else {
        // Here the order is reversed for the same reason: each row takes the one below it before
        // that one is replaced.
        for (int k = from; k <= so05::kGridRows - 1; ++k) copyRow(k + 1, k);
        for (int c = 1; c <= so05::kGridCols; ++c) g.SetText(c, so05::kGridRows, "");
    }
}

void SO_05::gridLeaveCell(int newCol, int newRow) {
    // With no data column entered, this returns before anything is hidden, so an open list stays
    // open.
    if (newCol < 1) return;
    HidePickList();
    hideKanList();
    if (!kanList_) return;
    auto& l = *kanList_;
    // The list is shared with the case list, which sets black text, so the colour is set again for
    // the grid's lists.
    l.List1.setForeColor(0xFFFFFF);
    if (newCol == 1) {
        listMode_ = so05::kListConditions;
        l.ScreenHeight(1300);
        l.ScreenWidth(1000);
        l.List1.Clear();
        l.List1.setBackColor(so05::kGridListBack);
        for (const char* c : {"街路", "交通接近", "環境", "行政", "その他"}) l.AddItem(c);
        int col = 1, r = newRow;
        l.SetPos(vaSpread3, false, col, r, 0, 0, false);
        l.ShowForm(false, 0);
    } else if (newCol == 2) {
        // The items depend on the condition already chosen in column 1 of the same row. Without
        // one there is no list, and listMode_ keeps the -1 that hideKanList gave it.
        const char* file = so05::conditionCodeFile(KELMAR::TrimBlanks(vaSpread3.GetText(1, newRow)));
        if (!file) return;
        listMode_ = so05::kListItems;
        l.ScreenHeight(1800);
        l.ScreenWidth(2500);
        l.List1.Clear();
        l.List1.setBackColor(so05::kGridListBack);
        int col = 2, r = newRow;
        l.SetPos(vaSpread3, false, col, r, 2500, 1800, false);
        l.GET_MST(QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + file, 7, 30, twin_.page, false, 0, 0);
    }
}

void SO_05::pr_fmListBox_KAN_ListEnter(const std::string& text) {
    // Copied first, since hideKanList, also called by adoptCase, resets listMode_.
    const int mode = listMode_;
    forms::Grid& g = vaSpread3;
    if (mode == so05::kListCases) {
        adoptCase(text);
        return;
    }
    if (mode == so05::kListConditions) {
        g.SetText(1, g.ActiveRow(), KELMAR::TrimBlanks(text));
    } else if (mode == so05::kListItems) {
        // The content is the first 30 bytes of the line, counted in Shift_JIS, which agrees with
        // the edit length of 30 that setupGrid gives column 3.
        g.SetText(3, g.ActiveRow(), KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(text, 1, 30)));
        // The code stands in the last five characters: a line ending in "   12" gives 12. A
        // shorter line is read whole.
        const std::string tail = text.size() >= 5 ? text.substr(text.size() - 5) : text;
        g.SetText(2, g.ActiveRow(), cases::cellTextOf(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail))));
    } else {
        hideKanList();
        return;
    }
    KEISAN_SO_05_1();
    QvGlobal::FocusControl(*this, g);
}

// Takes over the case of a picked list line. The key goes into the hand-over before GET_QV_SO_Z01
// reads it, and the calculation is run explicitly at the end because that method blocks events
// while it fills the boxes.
void SO_05::adoptCase(const std::string& line) {
    const PickedKey key = developmentLineKey(line);
    core::caseHandOver().DevelopmentCaseKey = {key.name, key.number};
    hideKanList();
    GET_QV_SO_Z01();
    SSOption1[0].setValue(true);
    // The case supplies no figure for box 18, so the maturity correction starts at the neutral
    // 100.
    ImNumber1[18].setValue(100.0);
    KEISAN_SO_05_1();
}

// --- the development case -------------------------------------------------------------------------

void SO_05::LOAD_Qv_SO_Z01(int kind) {
    const auto lines = developmentListLines(kind);
    if (!lines) return;  // no development case file: the list stays empty
    if (lines->empty()) {
        forms::MsgBox("造成事例マスタデータが存在しません！", forms::vbExclamation);
        // Also sets listMode_ to -1, which RunCostButton checks before it shows the list.
        hideKanList();
        return;
    }
    for (const auto& line : *lines) kanList_->AddItem(line);
}

void SO_05::GET_QV_SO_Z01() {
    // A reference into the hand-over, not a copy, so it shows whatever key is there at the moment
    // of use.
    const auto& key = core::caseHandOver().DevelopmentCaseKey;
    const FlatSource src = readDevelopmentCase(key.name, key.number);
    // Without the file it is not known whether the case still exists, so figures, locks and the
    // gone mark all stay as they are.
    if (src.state == SourceState::NoFile) return;
    // A case deleted since it was adopted keeps its key and its figures, shown gone.
    caseLookedUp(so05::kDevelopmentMaster, key.name, key.number, src.state == SourceState::Found);
    if (src.state == SourceState::Found) {
        const auto& c = src.c;
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText(c.key.name);
        ImNumber1[1].setValue(c.key.number);
        ImText1[3].setText(c.text("事例番号"));
        const std::string printed = c.text("印刷用所在");
        // The location meant for printing has priority; without one, the registered location is
        // used with its lot number removed.
        ImText1[4].setText(printed.empty() ? KELMAR::StripLotNumber(c.text("所在地番")) : printed);
        // A value absent from the case becomes 0.
        auto value = [&](double p, double n) { return c.value(p, n).value_or(0.0); };
        ImNumber1[20].setValue(value(1, 4));
        // Pairs of the case's number and the box it fills: {3, 4} puts value (5, 3) into box 4.
        // Boxes 5, 9, 13 and 28 are filled too, but the next KEISAN_SO_05_1 replaces them with its
        // own results.
        static const std::pair<int, int> kMap[] = {{0, 2},  {1, 3},  {3, 4},   {4, 5},   {5, 6},   {6, 7},  {8, 8},
                                                   {9, 9},  {10, 10}, {11, 11}, {13, 12}, {14, 13}, {15, 27}, {16, 28}};
        for (const auto& [from, box] : kMap) ImNumber1[box].setValue(value(5, from));
    }
    LockCaseFields();
}

// Empties the key, the case's texts, the costs and the grid, but leaves the reason in ImText1[2],
// which 不適用 still needs. It neither adjusts locks nor calculates, so its callers do both
// afterwards.
void SO_05::ClearCostData() {
    forms::Form::BlockEvents quiet(*this);
    for (int i = 1; i <= 13; ++i) ImNumber1[i].setValue(0.0);
    // Comes after the loop that zeroes 1 to 13, since these factors lie in that range and have to
    // end at 100.
    for (int i : {3, 4, 7, 8, 11, 12}) ImNumber1[i].setValue(100.0);
    ImNumber1[20].setValue(0.0);
    ImNumber1[27].setValue(100.0);
    ImNumber1[28].setValue(0.0);
    for (int i : {1, 3, 4}) ImText1[i].setText("");
    clearGrid();
}

void SO_05::LockCaseFields() {
    // Name or number alone is enough to count as adopted. A case that has since been deleted does
    // not lock the boxes, so its remaining figures can be edited by hand.
    const bool adopted = (ImNumber1[1].value() != 0 || !ImText1[1].text().empty()) && !adoptedCaseGone(1);
    for (int i = 2; i <= 15; ++i) KELMAR::SetControlReadOnly(ImNumber1[i], adopted);
    for (int i : {27, 28}) KELMAR::SetControlReadOnly(ImNumber1[i], adopted);
    for (int i : {3, 4}) KELMAR::SetControlReadOnly(ImText1[i], adopted);
    // The computed boxes stay read-only whatever the case.
    for (int i : {5, 9, 13, 28}) ImNumber1[i].setLocked(true);
    showGoneCases();
}

// Handles the page's single toolbar command; any other id is answered with false.
bool SO_05::pageCommand(const std::string& id) {
    if (id != "ID_一括算定不可能") return false;
    MarkAllLandsNotApplicable();
    return true;
}

void SO_05::MarkAllLandsNotApplicable() {
    hideKanList();
    // Copied before the run, because the box will show other lands' reasons while MarkEveryLand
    // works through them.
    const std::string reason = ImText1[2].text();
    if (reason.empty()) {
        forms::MsgBox("算定不可能理由が入力されていません。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("現在表示されている標準地の算定不可能理由で、　\n全宅地を一括算定不可能にします。\n\nよろしいですか？",
                      forms::vbQuestion | forms::vbOKCancel) != forms::vbOK)
        return;
    // The function passed in sets the option and the common reason on the page for the land being
    // marked.
    const bool stored = MarkEveryLand([&] {
        {
            // Without this, setting 不適用 could run optionClicked, which asks about clearing the
            // data whenever a land has an adopted case.
            forms::Form::BlockEvents quietEvents(*this);
            SSOption1[2].setValue(true);
        }
        ImText1[2].setText(reason);
    });
    // The closing message appears only when MarkEveryLand reports success.
    if (stored) forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

}  // namespace sheets
