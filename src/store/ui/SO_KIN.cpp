/*
 * Lists the standard lands with their result prices in a modal window and hands the chosen one
 * back to the page that opened it. Disp drives the work: loading checks that the registry exists,
 * then the columns are laid out, the lands written, and the prices looked up by the land numbers
 * already in the grid, so these steps must keep their order. The layout and fill routines take the
 * grid as an argument, which lets report pages use them for their side lists. The page and the
 * price series are both found through CurrentSheetName in the shared open-file context.
 */
#include "store/ui/SO_KIN.h"

#include <cstdlib>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/cla_spread.h"
#include "output/grid_print.h"
#include "output/print_target.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/land_lists.h"
#include "store/registry.h"
#include "store/ui/land_list_host.h"

namespace {

forms::FormRegistration<SO_KIN> registrationOfSO_KIN("SO_KIN");


// A report page of the three series ("SO_03" ... "SO_39").
bool isReportPage(const std::string& name) {
    // The length test comes first, so the indexing of name[3] and name[4] stays inside the string.
    // A survey sheet name such as "SO_H1" also has five characters and is turned away by the digit
    // test.
    if (name.size() != 5 || name.rfind("SO_", 0) != 0 || name[3] < '0' || name[3] > '9' || name[4] < '0' ||
        name[4] > '9')
        return false;
    // "SO_07" gives 0 * 10 + 7 = 7 and is accepted; "SO_02" and "SO_40" fall just outside the
    // range.
    const int n = (name[3] - '0') * 10 + (name[4] - '0');
    return n >= 3 && n <= 39;
}


// The page that called the list: the loaded window named CurrentSheetName, when it is a page.
forms::Form* callingPage() {
    // Callers must expect nullptr: the name may belong to no page, and a valid page may not be
    // loaded.
    const std::string& name = core::openFile().CurrentSheetName;
    if (!isReportPage(name) && !SOU_SOUZO::IsSurveySheetName(name)) return nullptr;
    return KELMAR::FindLoadedForm(name);
}


const char* emptyLandListMessage(int kind) {
    switch (kind) {
    case 1: return "住宅地のデータが存在しません";
    case 2: return "商業地のデータが存在しません";
    case 3: return "工業地のデータが存在しません";
    case 4: return "大規模工場のデータが存在しません";
    case 5:
    case 6: return "ゴルフ場のデータが存在しません";
    default: return "対象の宅地が存在しません";
    }
}

struct LandListColumn {
    const char* title;
    int width;
};
// Widths in half-width characters, wide enough that no title and no price of up to ten figures is cut.
const LandListColumn kLandListColumns[14] = {
    {"印", 4},        {"整理番号", 8},  {"標準地番号", 12}, {"区分", 6},     {"評価", 4},
    {"利用者名", 20}, {"㎡当価格", 11}, {"鑑定評価額", 14}, {"比準価格", 11}, {"収益価格", 11},
    {"積算価格", 11}, {"標準価格", 11}, {"公示規準", 11},   {"標準比準", 11},
};

// Takes the land numbers from column 3 of the grid, so LOAD_SO_02 must have filled it first. The
// results are matched by position: prices[0] belongs to grid row 1, and its entry 2 goes to column
// 7 + 2 = 9. A price without a value leaves its cell untouched.
void fillPrices(core::ClaSpread& spd, int series) {
    forms::Grid& g = *spd.Spd;
    std::vector<std::string> numbers;
    for (int r = 1; r <= g.MaxRows(); ++r) numbers.push_back(g.GetText(3, r));
    const auto prices = store::ReadResultPrices(series, numbers);
    for (std::size_t r = 0; r < prices.size(); ++r)
        for (int i = 0; i < 8; ++i)
            if (prices[r][i]) spd.CellValue(7 + i, static_cast<long>(r + 1), *prices[r][i]);
}

}  // namespace

SO_KIN::SO_KIN() : Form("SO_KIN", "標準地一覧表"), spd_(std::make_unique<core::ClaSpread>()) {
    setDialog(true);
    setSize(18600, 7275);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_開く", "開く");
    tb.addTool("ID_印刷開始", "印刷開始");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_戻る", "ID_開く", "", "ID_印刷開始"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_開く", "", "ID_印刷開始"});
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    ImText1.add(0).setLocked(true);
    ImText1[0].setTabStop(false);
    Label1.add(0).setCaption("※ 評価　「Ａ」鑑定評価");
    Label1.add(1).setCaption("「Ｉ」調査報告");
    vaSpread1.setFont("ＭＳ Ｐゴシック", 9);
    // Typing in the list never starts kana conversion.
    vaSpread1.setImeMode(forms::ImeMode::Off);
    vaSpread1.setImeOpen(false);
    vaSpread1.onCellDblClick = [this](int col, int row) { PickRow(col, row); };

    row({&SSActiveToolBars1});
    row({&ImText1[0]});
    row({&Label1[0], forms::caption("", 300), &Label1[1], forms::stretch()});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);

    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };
}

SO_KIN::~SO_KIN() = default;

// Only records in opened_ whether the registry exists; Disp reads the flag and does the unloading.
// CurrentMdbPath is shared state and stays on the registry after this. Clearing filled_ makes a
// newly loaded window read its lands again.
void SO_KIN::formLoad() {
    filled_ = false;
    spd_->StartObject(vaSpread1);
    auto& o = core::openFile();
    KELMAR::MakeFileTitleLine(1, o.CurrentFileNumber, 0);
    ImText1[0].setText(o.FileTitleLine);
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    opened_ = QvGlobal::FileExists(o.CurrentMdbPath);
    if (!opened_) forms::MsgBox("標準地登録を先に行ってください。", forms::vbExclamation);
}

void SO_KIN::formUnload() { spd_->EndObject(); }

void SO_KIN::Disp(forms::Form*) {
    if (!isLoaded()) Load();
    if (!opened_) {
        Unload();
        return;
    }
    // Must come before the fill, because it sets the row count to 0 and rewrites the titles.
    ZpfSetupSpd(*spd_);
    QvGlobal::CenterForm(*this);
    // Filled before the window shows, so a list without lands closes without appearing.
    if (!filled_) {
        const int kind = core::openFile().ListLandKind;
        // On false LOAD_SO_02 has already shown the message and unloaded this window, so there is
        // nothing left to close here.
        if (!LOAD_SO_02(kind, *spd_)) return;
        LOAD_SO_KIN(kind, *spd_);
        filled_ = true;
    }
    if (isLoaded()) Show(true);
}

// Static and free of window state, so it can lay out whichever grid the wrapper holds. Row 0 is
// the header, and row -1 addresses a column as a whole, which gives rows added later the same cell
// types.
void SO_KIN::ZpfSetupSpd(core::ClaSpread& spd) {
    forms::Grid& g = *spd.Spd;
    g.setMaxCols(14);
    g.setMaxRows(0);
    for (int c = 1; c <= 14; ++c) {
        // Grid columns count from 1 and the layout table from 0, hence c - 1.
        spd.CellValue(c, 0, kLandListColumns[c - 1].title);
        spd.ColWidth(c, kLandListColumns[c - 1].width);
    }
    spd.SetupCellTypeFloat(2, -1, 1, "999999", "-999999", 0, false, false);
    spd.SetupCellTypeEdit(3, -1, 0, 30, 0, 0, false);
    spd.SetupCellTypeEdit(4, -1, 0, 6, 0, 0, false);
    spd.SetupCellTypeEdit(5, -1, 2, 4, 0, 0, false);
    spd.SetupCellTypeEdit(6, -1, 0, 60, 0, 0, false);
    for (int c = 7; c <= 14; ++c) spd.SetupCellTypeFloat(c, -1, 1, "999999.99", "-999999.99", 0, false, true);
    for (int c = 2; c <= 14; ++c) spd.CellVAlign(c, -1, 2);
    spd.RowHeight(0, 20);
    g.setColsFrozen(3);  // 印, 整理番号 and 標準地番号 stay in view as the list scrolls sideways
    g.setOperationMode(3);  // single selection: a click selects the row, nothing is edited
    spd.CellForeColor(-1, -1, 0);
    spd.CellBackColor(-1, 0, forms::rgb(255, 255, 128));
    spd.CellForeColor(-1, 0, 0);
}

// Writes into the window's own list or into a page's side list, depending on the wrapper passed
// in. The kind goes into the filter together with the sheet name and the leasehold filter from the
// context, so CurrentSheetName must be set before the call.
bool SO_KIN::LOAD_SO_02(int kind, core::ClaSpread& spd) {
    forms::Grid& g = *spd.Spd;
    auto& o = core::openFile();
    const auto rows = store::ReadLandList(store::StandardLandListFilter(o.CurrentSheetName, kind, o.ListLeaseholdFilter));
    int current = 0;
    // Drawing is held back while the rows are written and switched on again on both paths, before
    // any message box appears.
    g.setReDraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    if (rows.empty()) {
        g.setActiveCell(0, 0);
    } else {
        const std::string shown = SOU_SOUZO::CallerLandNumber(callingPage());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const long r = static_cast<long>(i + 1);
            const store::LandListRow& land = rows[i];
            if (land.sequenceNumber) spd.CellValue(2, r, *land.sequenceNumber);
            spd.CellValue(3, r, land.number);
            const std::string word = store::LandListKindWord(land.kind);
            if (!word.empty()) spd.CellValue(4, r, word);
            spd.CellValue(5, r, store::LeaseholdLetter(land.leasehold));
            spd.CellValue(6, r, land.texts[3].value_or(""));
            // Remembers the row of the land the page is showing. Without such a land current stays
            // 0 and no row is preselected; if a number occurred twice, the later row would win.
            if (!shown.empty() && land.number == shown) current = static_cast<int>(r);
        }
    }
    // Only the list window moves its cursor to the current land; a side list sits on another form,
    // so the cast yields null and its position is left alone.
    if (dynamic_cast<SO_KIN*>(&g.form()) && current > 0) {
        g.setActiveCell(1, current);
        g.setCol(1);
        g.setRow(current);
        g.Action(forms::ActionGotoCell);
    }
    g.setReDraw(true);
    if (!rows.empty()) return true;
    forms::MsgBox(emptyLandListMessage(kind));
    if (forms::Form* list = KELMAR::FindLoadedForm("SO_KIN")) list->Unload();
    return false;
}

// The kind is ignored: the series follows from CurrentSheetName. A sheet outside the three series
// leaves columns 7-14 blank.
void SO_KIN::LOAD_SO_KIN(int, core::ClaSpread& spd) {
    switch (store::ResultPriceSeries(core::openFile().CurrentSheetName)) {
    case 1: LOAD_SO_KIN1(spd); break;
    case 2: LOAD_SO_KIN2(spd); break;
    case 3: LOAD_SO_KIN3(spd); break;
    default: break;
    }
}

void SO_KIN::LOAD_SO_KIN1(core::ClaSpread& spd) { fillPrices(spd, 1); }

void SO_KIN::LOAD_SO_KIN2(core::ClaSpread& spd) {
    // Replaces the "㎡当価格" title for this series. ZpfSetupSpd writes the ordinary title back, so it
    // has to run before this and not after.
    spd.CellValue(7, 0, "５万㎡の宅地価格");
    fillPrices(spd, 2);
}

void SO_KIN::LOAD_SO_KIN3(core::ClaSpread& spd) { fillPrices(spd, 3); }

// The column does not matter. The window closes for a valid row even when no report page is
// loaded; the land is then simply not handed over.
void SO_KIN::PickRow(int, int row) {
    if (row < 1) return;
    const std::string& name = core::openFile().CurrentSheetName;
    forms::Form* page = callingPage();
    if (page && isReportPage(name)) {
        // These controls are looked up on the calling page, not on this window, although ImText1
        // exists here too. A page lacking one of them skips that assignment. An empty sequence
        // cell becomes 0 through atof.
        if (auto* seq = dynamic_cast<forms::NumberBox*>(page->find("ImNumber1", 0)))
            seq->setValue(std::atof(vaSpread1.GetText(2, row).c_str()));
        if (auto* number = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0))) number->setText(vaSpread1.GetText(3, row));
        // The number boxes are filled before the flag is set and the page is told to reload, so
        // the page already holds the new land at that point.
        core::openFile().SheetReturnFlag = 1;
        if (auto* host = dynamic_cast<SOU_SOUZO::LandListHost*>(page)) host->Pus_LoadDataList();
    }
    Unload();
}

void SO_KIN::ToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_開く") {
        // The 2 is a filler, since PickRow ignores the column; with no row active, its row < 1
        // test leaves the window open.
        PickRow(2, vaSpread1.ActiveRow());
    } else if (id == "ID_印刷開始") {
        // A PDF's file is asked for after the list's print check.
        output::ChooseCheckedPrintTarget("価格一覧表を印刷しても良いですか？", "価格一覧表.pdf", [this](int mode) { PrintList(mode); });
    }
}

void SO_KIN::PrintList(int mode) {
    output::GridPrintOptions o;
    o.jobName = "価格一覧表";
    o.header = "価 格 一 覧 表";
    output::PrintGridSheet(vaSpread1, o, mode);
}

namespace SOU_SOUZO {

// Starts from the full layout and then overrides frozen columns, operation mode and header
// colours, so ZpfSetupSpd must stay first. The hidden columns still exist, which lets LOAD_SO_KIN
// write prices to 7-14 as usual.
void SetupStandardLandListGrid(core::ClaSpread& spd) {
    SO_KIN::ZpfSetupSpd(spd);
    forms::Grid& g = *spd.Spd;
    g.setColsFrozen(0);
    spd.ColWidth(0, 3);
    spd.RowHeight(-1, 16);
    g.setOperationMode(2);
    // Sets the state of each column explicitly: 1 and 7 are hidden, 2 through 6 are shown.
    for (int c = 1; c <= 14; ++c) spd.CellHidden(c, -4, c < 2 || c > 6);
    spd.CellLock(-1, -1, true);
    spd.CellBackColor(-1, 0, forms::rgb(128, 128, 128));
    spd.CellForeColor(-1, 0, forms::rgb(255, 255, 255));
}

}  // namespace SOU_SOUZO
