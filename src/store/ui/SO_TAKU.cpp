/*
 * Lists the registered lands for a survey sheet, lets the user pick one or mark several, and
 * fetches coordinates for the marked ones. Disp loads the window, lays out and fills the grid and
 * returns 1 after a pick, otherwise 2; its mode decides whether the picked land is also loaded
 * into the sheet. A coordinate run pumps events while it waits, so fetching_ blocks picking,
 * marking, toolbar commands and closing until it ends. CurrentSheetName ties the parts together:
 * it names the calling sheet, the file that receives coordinates and the saved column layout.
 */
#include "store/ui/SO_TAKU.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/cla_spread.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/registry.h"
#include "store/land_lists.h"
#include "store/transaction.h"
#include "store/ui/land_list_host.h"

namespace {

forms::FormRegistration<SO_TAKU> registrationOfSO_TAKU("SO_TAKU");

constexpr int kSheetListColumns = 15;


// Yields nullptr when the current name is no survey sheet or that sheet is not loaded, so each use
// has to allow for a missing sheet.
forms::Form* callingSheet() {
    const std::string& name = core::openFile().CurrentSheetName;
    return SOU_SOUZO::IsSurveySheetName(name) ? KELMAR::FindLoadedForm(name) : nullptr;
}


const char* emptySheetListMessage(int kind) {
    switch (kind) {
    case 1: return "住宅地のデータが存在しません";
    case 2: return "商業地のデータが存在しません";
    case 3: return "工業地のデータが存在しません";
    case 4: return "大工場のデータが存在しません";
    case 5:
    case 6: return "ゴルフ場のデータが存在しません ";
    default: return "対象の宅地が存在しません";
    }
}

struct SheetListColumn {
    const char* title;
    int width;
};
// Widths in half-width characters, wide enough that no title is cut.
const SheetListColumn kSheetListLayout[kSheetListColumns] = {
    {"印", 4},          {"整理番号", 8},         {"標準地番号", 12}, {"区分", 6},        {"標準地の所在及び地番", 24},
    {"(住 居 表 示)", 16}, {"地 積(㎡)", 12},   {"評価", 4},        {"利用者名", 20},   {"鑑定評価", 8},
    {"年", 4},           {"月", 4},               {"日", 4},           {"県名", 10},       {"市区町村名", 14},
};

// Where the survey sheet of each kind keeps latitude and longitude (page 1 value numbers).
struct CoordinateSlots {
    const char* sheet;
    // The same number serves twice: as 値番号 in the sheet's value table and as the index of the
    // ImNumber1 box that shows the value. Both uses must agree when a sheet is renumbered.
    int latitude;
    int longitude;
};
// A sheet missing from this table gets no coordinates: FetchMarkedLatLon returns without a
// message.
const CoordinateSlots kSlots[] = {
    {"SO_H1", 20, 21}, {"SO_H2", 20, 21}, {"SO_H3", 23, 24}, {"SO_H4", 22, 23}, {"SO_H5", 20, 21},
};

// Strips ASCII spaces only; tabs and full-width spaces stay. "  A1 " becomes "A1". For an
// all-blank string the first erase removes everything, and in the second npos + 1 wraps to 0,
// which is a valid position in the empty string.
std::string trimBlanks(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Updates the value if its record exists and adds it otherwise, so repeated runs do not pile up
// records. Seek needs the table opened on the index whose fields are land number, page and value
// number, in that order. The page is fixed at 1.
void storeValue(dao::Recordset& values, const std::string& key, int valueNumber, double value) {
    values.Seek("=", {key, 1.0, static_cast<double>(valueNumber)});
    if (values.NoMatch()) {
        // The key fields are written for a new record only; an existing one was found by them and
        // changes just its value.
        values.AddNew();
        values["標準地番号"] = key;
        values["頁番号"] = 1.0;
        values["値番号"] = static_cast<double>(valueNumber);
    } else {
        values.Edit();
    }
    values["値"] = value;
    values.Update();
}

}  // namespace

SO_TAKU::SO_TAKU() : Form("SO_TAKU", "標準宅地一覧表"), spd_(std::make_unique<core::ClaSpread>()) {
    setSize(18600, 7500);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_開く", "開く");
    tb.addTool("ID_印刷開始", "印刷開始");
    tb.addTool("ID_FD複写", "ﾌｧｲﾙ複写...");
    tb.addTool("ID_全印On", "全印ON");
    tb.addTool("ID_全印Off", "全印OFF");
    tb.addTool("ID_緯度経度取得", "緯度経度取得");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_戻る", "ID_開く", "", "ID_印刷開始"});
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_FD複写", "", "ID_全印On", "ID_全印Off", "", "ID_緯度経度取得"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ツール"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_開く", "", "ID_全印On", "ID_全印Off", "", "ID_緯度経度取得"});
    // The list prints nothing; the file copy belongs to the backup tools, enabled once they exist.
    tb.setToolEnabled("ID_印刷開始", false);
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    ImText1.add(0).setLocked(true);
    ImText1[0].setTabStop(false);
    Label1.add(0).setForeColor(forms::rgb(0, 0, 255));
    lblProgress.setVisible(false);
    cmdStop.setCaption("中止");
    cmdStop.setVisible(false);
    cmdStop.onClick = [this] { StopFetch(); };
    vaSpread1.setImeMode(forms::ImeMode::Off);
    vaSpread1.setImeOpen(false);
    vaSpread1.onCellDblClick = [this](int col, int row) { PickRow(col, row); };
    // Marks react in the first column only, and not in copy mode (mode_ 1) or during a coordinate
    // run. The cells themselves are locked, so this handler is how a click changes a mark.
    vaSpread1.onCellClick = [this](int col, int row) {
        if (col == 1 && row >= 1 && mode_ == 0 && !fetching_) MarkClick(row, forms::ui().shiftPressed());
    };

    row({&SSActiveToolBars1});
    row({&ImText1[0]});
    row({&Label1[0], forms::stretch(), &lblProgress, &cmdStop});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);

    onLoad = [this] { formLoad(); };
    onQueryUnload = [this](bool& cancel, int) {
        // A coordinate run in progress is stopped first; the window closes once it has ended.
        if (fetching_) {
            StopFetch();
            cancel = true;
        }
    };
    onUnload = [this] { formUnload(); };
}

SO_TAKU::~SO_TAKU() = default;

// Resets the state of the previous showing. result_ starts at 2, so closing the window without a
// pick reports 2 with no further code.
void SO_TAKU::formLoad() {
    MduWnd::RestoreWindowPos(*this, true);
    caller_ = nullptr;
    mode_ = 0;
    result_ = 2;
    anchor_ = 0;
    filled_ = false;
    spd_->StartObject(vaSpread1);
    auto& o = core::openFile();
    KELMAR::MakeFileTitleLine(1, o.CurrentFileNumber, 0);
    ImText1[0].setText(o.FileTitleLine);
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    opened_ = QvGlobal::FileExists(o.CurrentMdbPath);
    if (!opened_) forms::MsgBox("標準地登録を先に行ってください。", forms::vbExclamation);
}

// The layout is read from vaSpread1 itself, not through the wrapper, so it can still be saved
// after EndObject. It is filed under the sheet name current at this moment.
void SO_TAKU::formUnload() {
    spd_->EndObject();
    SaveGridLayout();
    MduWnd::SaveWindowPos(*this, true);
}

// Returns 1 when a row was picked and 2 when the window was closed, had no registry or had no
// lands. Mode 1 chooses the target of a copy, any other mode the land to open.
int SO_TAKU::Disp(forms::Form* caller, int mode) {
    if (!isLoaded()) Load();
    if (!opened_) {
        Unload();
        return 2;
    }
    caller_ = caller;
    mode_ = mode;
    ZpfSetupSpd(*spd_);
    auto& tb = SSActiveToolBars1;
    // Copy mode leaves only going back and double-clicking: marks, file copy and coordinate
    // fetching are switched off together with their menu.
    if (mode == 1) {
        Label1[0].setCaption("※コピー先の宅地をダブルクリックしてください。");
        for (const char* id : {"ID_開く", "ID_FD複写", "ID_全印On", "ID_全印Off", "ID_ツール", "ID_緯度経度取得"})
            tb.setToolEnabled(id, false);
    } else {
        Label1[0].setCaption("※呼び出したい宅地をダブルクリックしてください。");
        // The copy dialog is created by name, so its tool is offered only if a form is registered
        // under that name.
        tb.setToolEnabled("ID_FD複写", forms::isFormRegistered("SO_H_TXTCOPY"));
    }
    if (!filled_) {
        // The window has already been unloaded here, and result_ still holds the 2 set at load.
        if (!LOAD_SO_02(core::openFile().ListLandKind, *spd_)) return result_;
        filled_ = true;
    }
    if (isLoaded()) Show(true);
    return result_;
}

void SO_TAKU::ZpfSetupSpd(core::ClaSpread& spd) {
    forms::Grid& g = *spd.Spd;
    g.setMaxCols(kSheetListColumns);
    g.setMaxRows(0);
    for (int c = 1; c <= kSheetListColumns; ++c) {
        spd.CellValue(c, 0, kSheetListLayout[c - 1].title);
        spd.ColWidth(c, kSheetListLayout[c - 1].width);
    }
    // The mark column holds "1" for checked, the text that marked() compares with and setMarked()
    // writes.
    spd.SetupCellTypeCheck(1, -1, true, "");
    spd.SetupCellTypeFloat(2, -1, 1, "999999", "-999999", 0, false, false);
    spd.SetupCellTypeEdit(3, -1, 0, 30, 0, 0, false);
    spd.SetupCellTypeEdit(4, -1, 0, 6, 0, 0, false);
    spd.SetupCellTypeEdit(5, -1, 0, 60, 0, 0, false);
    spd.SetupCellTypeEdit(6, -1, 0, 70, 0, 0, false);
    spd.SetupCellTypeFloat(7, -1, 1, "999999.99", "-999999.99", 2, false, false);
    spd.SetupCellTypeEdit(8, -1, 2, 2, 0, 0, false);
    spd.SetupCellTypeEdit(9, -1, 0, 60, 0, 0, false);
    spd.SetupCellTypeEdit(10, -1, 0, 4, 0, 0, false);
    for (int c = 11; c <= 13; ++c) spd.SetupCellTypeFloat(c, -1, 1, "99", "-99", 0, false, false);
    spd.SetupCellTypeEdit(14, -1, 0, 60, 0, 0, false);
    spd.SetupCellTypeEdit(15, -1, 0, 60, 0, 0, false);
    for (int c = 2; c <= kSheetListColumns; ++c) spd.CellVAlign(c, -1, 2);
    spd.RowHeight(0, 28);
    g.setOperationMode(3);
    // The marks change through the list's own click rules only, and nothing else is edited.
    spd.CellLock(-1, -1, true);
    spd.CellForeColor(-1, -1, 0);
    // Saved widths and hidden columns replace the defaults, so this must follow the ColWidth loop.
    // Side lists on other forms fail the cast and keep the default layout.
    if (auto* list = dynamic_cast<SO_TAKU*>(&g.form())) list->RestoreGridLayout();
}

// Unlike the price list, the selection depends on the kind alone. Optional fields are written only
// when present, so a land with gaps shows blank cells and not zeros.
bool SO_TAKU::LOAD_SO_02(int kind, core::ClaSpread& spd) {
    forms::Grid& g = *spd.Spd;
    const auto rows = store::ReadLandList(store::ResidentialLandListFilter(kind));
    int current = 0;
    g.setReDraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    if (rows.empty()) {
        g.setActiveCell(0, 0);
    } else {
        const std::string shown = SOU_SOUZO::CallerLandNumber(callingSheet());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const long r = static_cast<long>(i + 1);
            const store::LandListRow& land = rows[i];
            if (land.sequenceNumber) spd.CellValue(2, r, *land.sequenceNumber);
            spd.CellValue(3, r, land.number);
            const std::string word = store::LandListKindWord(land.kind);
            if (!word.empty()) spd.CellValue(4, r, word);
            if (land.texts[1] || land.texts[10])
                spd.CellValue(5, r, MduMap::AddMissingAddressPart(land.texts[10].value_or(""), land.texts[1].value_or(""), ""));
            if (land.texts[2]) spd.CellValue(6, r, *land.texts[2]);
            if (land.numbers[1]) spd.CellValue(7, r, *land.numbers[1]);
            const std::string letter = store::LeaseholdLetter(land.leasehold);
            if (!letter.empty()) spd.CellValue(8, r, letter);
            if (land.texts[3]) spd.CellValue(9, r, *land.texts[3]);
            if (land.texts[4]) spd.CellValue(10, r, *land.texts[4]);
            // Numbers 2, 3 and 4 land in columns 11, 12 and 13, the year, month and day.
            for (int i2 = 2; i2 <= 4; ++i2)
                if (land.numbers[i2]) spd.CellValue(9 + i2, r, *land.numbers[i2]);
            // The code is cut to a whole number before the name lookup, so 13.7 would be looked up
            // as 13. Columns 14 and 15 are more than display: RowGeocodeAddress builds the search
            // address from them.
            if (land.numbers[12]) spd.CellValue(14, r, MduMap::GetPrefectureName(static_cast<double>(static_cast<long>(*land.numbers[12]))));
            if (land.texts[10]) spd.CellValue(15, r, *land.texts[10]);
            if (!shown.empty() && land.number == shown) current = static_cast<int>(r);
        }
    }
    // Applies to this window's own list only; filling a side list must not move that grid's
    // cursor.
    if (dynamic_cast<SO_TAKU*>(&g.form()) && current > 0) {
        g.setActiveCell(1, current);
        g.setCol(1);
        g.setRow(current);
        g.Action(forms::ActionGotoCell);
    }
    g.setReDraw(true);
    if (!rows.empty()) return true;
    forms::MsgBox(emptySheetListMessage(kind));
    // Closes the list window if it is open, even when the empty fill was for a side list.
    if (forms::Form* list = KELMAR::FindLoadedForm("SO_TAKU")) list->Unload();
    return false;
}

// Ignores header clicks and clicks during a coordinate run, which still needs the grid.
void SO_TAKU::PickRow(int, int row) {
    if (row < 1 || fetching_) return;
    if (forms::Form* sheet = callingSheet()) {
        if (auto* seq = dynamic_cast<forms::NumberBox*>(sheet->find("ImNumber1", 0)))
            seq->setValue(std::atof(vaSpread1.GetText(2, row).c_str()));
        if (auto* number = dynamic_cast<forms::TextBox*>(sheet->find("ImText1", 0))) number->setText(vaSpread1.GetText(3, row));
        // In mode 1 the sheet receives the number and sequence but is not told to load that land,
        // so the data it currently shows is not replaced from here.
        if (mode_ == 0) {
            core::openFile().SheetReturnFlag = 1;
            if (auto* host = dynamic_cast<SOU_SOUZO::LandListHost*>(sheet)) host->Pus_LoadDataList();
        }
    }
    // Set before Unload, because Disp returns this value once the modal window has closed. It is 1
    // even if no sheet was loaded to receive the land.
    result_ = 1;
    Unload();
}

// A cell that was not touched yet holds no "1" and therefore counts as unmarked.
bool SO_TAKU::marked(int row) const { return vaSpread1.GetText(1, row) == "1"; }

void SO_TAKU::setMarked(int row, bool on) { vaSpread1.SetText(1, row, on ? "1" : "0"); }

// A plain click toggles the row and makes it the anchor, even when it turns the mark off. A shift
// click sets marks from the anchor down to the row and keeps the anchor: after a click on 3,
// shift-clicking 6 marks 3 to 6, and a further shift click on 8 extends to 8. Shift without an
// anchor acts as a plain click.
void SO_TAKU::MarkClick(int row, bool shift) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (shift && anchor_ >= 1) {
        for (int r = anchor_; r <= row; ++r)
            if (!marked(r)) setMarked(r, true);
        return;
    }
    anchor_ = row;
    setMarked(row, !marked(row));
}

// Stops at the first mark found; only a grid without marks, including one without rows, brings up
// the message.
bool SO_TAKU::needsMark(const char* message, int icon) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (marked(r)) return true;
    forms::MsgBox(message, icon);
    return false;
}

void SO_TAKU::ToolCommand(const std::string& id) {
    // The toolbar can still deliver commands while a run pumps events, so they are dropped here.
    if (fetching_) return;
    static const char* const kNoMark = "『印』にﾁｪｯｸされていません。\n対象の行の印にチェックをして当処理を行ってください。\n";
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_開く") {
        PickRow(2, vaSpread1.ActiveRow());
    } else if (id == "ID_全印On" || id == "ID_全印Off") {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) setMarked(r, id == "ID_全印On");
    } else if (id == "ID_FD複写") {
        if (!needsMark(kNoMark, forms::vbExclamation)) return;
        // The survey-sheet file copy of the backup tools reads the marks of this list itself.
        if (auto dialog = forms::createForm("SO_H_TXTCOPY")) {
            dialog->Load();
            dialog->Show(true);
            // The dialog may have unloaded itself while it was shown, hence the check.
            if (dialog->isLoaded()) dialog->Unload();
        }
        vaSpread1.setFocus();
    } else if (id == "ID_緯度経度取得") {
        if (!needsMark(kNoMark, forms::vbExclamation)) return;
        FetchMarkedLatLon();
    }
}

// Writes one group of keys per sheet, for example "SO_H1_Col3", so each sheet keeps its own
// layout. Column 0, the row header, is included, which is why the loop runs from 0 to MaxCols.
void SO_TAKU::SaveGridLayout() {
    const std::string prefix = core::openFile().CurrentSheetName;
    const std::string file = KELMAR::KelmarIniPath();
    profile::IniDocument doc = profile::IniDocument::load(file);
    doc.set("SO_TAKU", prefix + "_MaxCols", std::to_string(vaSpread1.MaxCols()));
    for (int i = 0; i <= vaSpread1.MaxCols(); ++i) {
        char width[32];
        std::snprintf(width, sizeof width, "%g", vaSpread1.ColWidth(i));
        // The value is the hidden flag, a comma and the width; %g drops trailing zeros, so a
        // visible column 8.5 wide is stored as "0,8.5" and one 12 wide as "0,12".
        // RestoreGridLayout depends on this form.
        doc.set("SO_TAKU", prefix + "_Col" + std::to_string(i), std::string(vaSpread1.colHidden(i) ? "1" : "0") + "," + width);
    }
    // lets go: a grid's columns written into the settings file as it stands (its other keys kept): an edit of values
    doc.save(file);
}

void SO_TAKU::RestoreGridLayout() {
    const std::string prefix = core::openFile().CurrentSheetName;
    const profile::IniDocument doc = profile::IniDocument::load(KELMAR::KelmarIniPath());
    const auto count = doc.value("SO_TAKU", prefix + "_MaxCols");
    // A layout saved with a different number of columns is ignored as a whole, since its widths
    // would fall on the wrong columns. After adding a column the defaults apply until the next
    // save.
    if (!count || QvGlobal::LeadingNumber(*count) != vaSpread1.MaxCols()) return;
    for (int i = 0; i <= vaSpread1.MaxCols(); ++i) {
        const auto v = doc.value("SO_TAKU", prefix + "_Col" + std::to_string(i));
        if (!v || v->empty()) continue;
        // "1,8" hides the column and sets its width to 8. Without a comma, substr takes the whole
        // text as the flag and the present width is kept.
        const auto comma = v->find(',');
        vaSpread1.setColHiddenAt(i, v->substr(0, comma) == "1");
        if (comma != std::string::npos) vaSpread1.setColWidth(i, QvGlobal::LeadingNumber(v->substr(comma + 1)));
    }
}

// Needs both prefecture and city; an empty result tells the coordinate run to make no lookup for
// the row.
std::string SO_TAKU::RowGeocodeAddress(int row) const {
    const std::string prefecture = vaSpread1.GetText(14, row);
    const std::string city = vaSpread1.GetText(15, row);
    if (prefecture.empty() || city.empty()) return {};
    return MduMap::BuildGeocodeAddress(prefecture, city, vaSpread1.GetText(6, row), vaSpread1.GetText(5, row));
}

void SO_TAKU::FetchMarkedLatLon() {
    const std::string& sheetName = core::openFile().CurrentSheetName;
    const CoordinateSlots* slots = nullptr;
    for (const CoordinateSlots& s : kSlots)
        if (sheetName == s.sheet) slots = &s;
    if (!slots) return;
    if (!needsMark("印をつけて下さい！", forms::vbInformation)) return;
    if (forms::MsgBox("印をつけた宅地の緯度経度を取得します。よろしいですか？", forms::vbOKCancel | forms::vbInformation) ==
        forms::vbCancel)
        return;
    // The values go into the file named after the sheet, "SO_H3.MDB" for SO_H3, not into the
    // registry the list was read from. If it does not exist the run ends here silently.
    const std::string path = store::valuationFilePath(std::string(slots->sheet) + ".MDB");
    if (!QvGlobal::FileExists(path)) return;

    // Ties the running state to the scope, so each way out of the function, an exception included,
    // clears fetching_ and hides the progress controls. Being declared before the run guard, it is
    // destroyed after it; the closing message is still shown with fetching_ set.
    struct Running {
        SO_TAKU& list;
        explicit Running(SO_TAKU& l) : list(l) {
            list.fetching_ = true;
            list.stopRequested_ = false;
            list.lblProgress.setVisible(true);
            list.cmdStop.setVisible(true);
            list.cmdStop.setEnabled(true);
        }
        ~Running() {
            list.fetching_ = false;
            list.lblProgress.setVisible(false);
            list.cmdStop.setVisible(false);
        }
    } running(*this);
    // Events go through while the run waits for replies: only the stop button is taken.
    forms::Form::RunGuard run(*this, {&cmdStop});

    MduMap::Geocoder geocoder;
    geocoder.pauseUnitMs = geocodePauseUnitMs;
    geocoder.stopRequested = [this] { return stopRequested_; };
    // The pumpEvents member, when set, takes the place of the normal event processing during
    // waits.
    geocoder.pumpEvents = [this] {
        if (pumpEvents) pumpEvents(); else forms::DoEvents();
    };
    forms::Form* sheet = KELMAR::FindLoadedForm(sheetName);
    int marks = 0, done = 0, failures = 0;
    std::vector<std::string> keys;
    // A first pass counts the marks for the progress text and gathers the land numbers, so deleted
    // lands are found in one call before the value file is opened.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (marked(r)) ++marks, keys.push_back(trimBlanks(vaSpread1.GetText(3, r)));
    // A land another program deleted meanwhile is not given a position (its mark stays).
    const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(keys);

    dao::Database db = dao::Database::open(path);
    auto values = db.openTable("実数テーブル", "IDX1");
    for (int r = 1; r <= vaSpread1.MaxRows() && !stopRequested_; ++r) {
        if (!marked(r)) continue;
        // Counts each marked row, also those skipped just below, so the display can reach its
        // total: the second of five shows 2 / 5.
        lblProgress.setCaption("緯度経度取得中　" + std::to_string(++done) + " / " + std::to_string(marks));
        const std::string key = trimBlanks(vaSpread1.GetText(3, r));
        // Skipping here bypasses the setMarked call at the end of the loop, so the row stays
        // marked.
        if (key.empty() || gone.count(key)) continue;
        const std::string address = RowGeocodeAddress(r);
        if (!address.empty()) {
            const MduMap::GeocodeResult found = geocoder.lookup(address);
            // A stop during the lookup leaves this row marked and without new values; lands
            // finished earlier are already committed.
            if (found.outcome == MduMap::GeocodeOutcome::Stopped) break;
            if (found.outcome == MduMap::GeocodeOutcome::Failed) {
                // Nothing is known of this land: nothing is stored and the mark stays for another run.
                ++failures;
                continue;
            }
            const double latitude = std::atof(found.latitude.c_str());
            const double longitude = std::atof(found.longitude.c_str());
            {
                // One transaction per land commits latitude and longitude together, and a later
                // stop does not touch the lands before it.
                store::Transaction t(db);
                storeValue(values, key, slots->latitude, latitude);
                storeValue(values, key, slots->longitude, longitude);
                t.commit();
            }
            // If the open sheet is showing this land, its boxes are updated too; otherwise it
            // would go on displaying the old position. For SO_H3 these are ImNumber1 boxes 23 and
            // 24.
            if (sheet && SOU_SOUZO::CallerLandNumber(sheet) == key) {
                if (auto* box = dynamic_cast<forms::NumberBox*>(sheet->find("ImNumber1", slots->latitude))) box->setValue(latitude);
                if (auto* box = dynamic_cast<forms::NumberBox*>(sheet->find("ImNumber1", slots->longitude))) box->setValue(longitude);
            }
        }
        // Marks are cleared row by row, so a run started after a stop takes only the rows still
        // marked.
        setMarked(r, false);
    }
    // Table and database are closed before the message box, so the file is not held open while the
    // user reads it.
    values.Close();
    db.close();
    std::string message = stopRequested_ ? "中止しました。" : "終了しました。";
    if (failures > 0)
        message += "\n緯度経度を取得できなかった宅地：" + std::to_string(failures) + "件（印を残しています。）";
    forms::MsgBox(message, forms::vbInformation);
}

namespace SOU_SOUZO {

// Builds on the full layout and then narrows it, so ZpfSetupSpd must come first: it sets operation
// mode 3, which is changed to 2 here.
void SetupSurveyLandListGrid(core::ClaSpread& spd) {
    SO_TAKU::ZpfSetupSpd(spd);
    forms::Grid& g = *spd.Spd;
    spd.ColWidth(0, 3);
    spd.RowHeight(-1, 16);
    g.setOperationMode(2);
    // Shows sequence number, land number, kind, leasehold letter and user name; the other columns,
    // the marks among them, are hidden but still filled by LOAD_SO_02.
    for (int c = 1; c <= kSheetListColumns; ++c) spd.CellHidden(c, -4, !(c == 2 || c == 3 || c == 4 || c == 8 || c == 9));
    spd.CellLock(-1, -1, true);
    spd.CellBackColor(-1, 0, forms::rgb(128, 128, 128));
    spd.CellForeColor(-1, 0, forms::rgb(255, 255, 255));
}

}  // namespace SOU_SOUZO
