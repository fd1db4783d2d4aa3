/*
 * Runs the window in which opinion prices for residential land are worked out from published
 * prices, and keeps its sheet in a database of the open valuation file. Loading the window makes
 * the database if it is absent; the first activation then reads the sheet and the options and sets
 * FormActivated, without which closing saves nothing. The options decide which columns are typed
 * and which are worked out, and the colours, the locks and the path of the Enter key all follow
 * that decision. Closing writes the sheet first and can be refused, then stores the options and
 * moves on to the next document.
 */
#include "opinion/SO_OPT_04.h"

#include <algorithm>
#include <exception>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/find_dialogs.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "opinion/worksheet_frame.h"
#include "opinion/older_worksheets.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "platform/text/whole_number.h"
#include "output/frm_msg_list.h"

namespace op = opinion;

namespace {

constexpr char kSection04[] = "SO_OPT_04";
constexpr char kFile04[] = "SO_OPT_04.MDB";
// The colour has blue in its high byte, as Windows colours do: blue E1, green FF, red FF.
constexpr long kLightYellow04 = 0xE1FFFF;

std::string worksheetPath04() { return store::valuationFilePath(kFile04); }
// The folder is taken from the open valuation file at each call, so the options are kept with that
// file and not with the program.
std::string settingsFile04() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini"; }

enum class Kind04 { Check, Edit, Float, Integer, Combo, Button };
// Describes one grid column. min, max, decimals and separator are read for Float and Integer
// columns, length for Edit ones. The table below fills the fields by position, so their order
// matters. A width of 0 means none is set.
struct Column04 {
    const char* title;
    Kind04 kind;
    double min = 0, max = 0;
    int decimals = 1;
    int length = 100;
    bool separator = false;
    double width = 0;
    bool hidden = false;
};

// The table is built at the first call and then shared by the grid setup and by the messages of
// DATA_PUT. Entry 0 is left without a title so that an index is the grid's column number.
const Column04* columnTable04() {
    static const Column04* t = [] {
        static Column04 c[SO_OPT_04::kCols + 1];
        constexpr double big = 99999999.9;
        auto f81 = [&](const char* t) { return Column04{t, Kind04::Float, -big, big, 1, 0, true}; };
        auto rate = [&](const char* t) { return Column04{t, Kind04::Float, -999.9, 999.9, 1}; };
        c[1] = {"印", Kind04::Check};
        c[2] = {"(主要・枝)の標準地番号　", Kind04::Edit, 0, 0, 0, 30};
        c[3] = {"種類", Kind04::Combo};
        c[4] = {"公示・基準地", Kind04::Combo};
        c[5] = {"区分", Kind04::Integer, -999, 999, 0};
        c[6] = {"番号", Kind04::Integer, 0, 999, 0};
        c[7] = f81("公示価格等 （千円）");
        c[8] = rate("標準化補正");
        c[9] = rate("時点修正");
        c[10] = f81("意見価格 （千円）");
        c[11] = {"区分", Kind04::Combo};
        // A hidden column keeps its place in the table: taking it out would shift the number of
        // each later column, and the code addresses columns by number.
        c[11].hidden = true;
        c[12] = {"主要標準地番号選択", Kind04::Combo};
        c[13] = {"区分", Kind04::Integer, -999, 999, 0};
        c[14] = {"番号", Kind04::Integer, 0, 999, 0};
        c[13].hidden = c[14].hidden = true;
        c[15] = f81("公示地・基準地の価格 （千円）");
        const char* grades[] = {"街路条件", "交通条件", "環境条件", "行政条件", "その他条件"};
        for (int i = 0; i < 5; ++i) c[16 + i] = {grades[i], Kind04::Float, -999.0, 999.9, 1};
        c[21] = rate("場所的修正");
        c[22] = f81("意見価格 （千円）");
        c[23] = {"その他", Kind04::Edit, 0, 0, 0, 60};
        c[24] = {"", Kind04::Button};
        // These thirty untitled text columns are stored with the row though the user does not see
        // them. When one of their texts is too long, DATA_PUT names it 内訳 with its column number.
        for (int i = 25; i <= 54; ++i) {
            c[i] = {"", Kind04::Edit};
            c[i].hidden = true;
        }
        // Ticks for a price typed by hand: 55 belongs to the price in column 10, 56 to the one in
        // column 22. While set, they keep that price unlocked and black.
        c[55] = {"(主要) 意見価格", Kind04::Check};
        c[56] = {"(枝) 意見価格", Kind04::Check};
        const std::pair<int, double> widths[] = {{1, 3.37},  {2, 8.75},  {3, 4.75},  {4, 9.34},  {5, 3.12},  {6, 4.0},
                                                 {7, 6.87},  {8, 4.37},  {9, 4.37},  {10, 7.25}, {12, 11.6}, {15, 7.75},
                                                 {16, 3.87}, {17, 3.87}, {18, 3.87}, {19, 3.87}, {20, 3.87}, {21, 5.0},
                                                 {22, 7.5},  {23, 17.75}, {24, 5.75}};
        for (const auto& [i, w] : widths) c[i].width = w;
        return c;
    }();
    return t;
}

}  // namespace

SO_OPT_04::SO_OPT_04() : Form("SO_OPT_04", "精通者意見価格調書(宅地用)の評定根基等明細書") {
    setSize(15000, 10000);
    buildToolbar();
    buildGrid();
    buildLayout();
    onLoad = [this] {
        // PickerTarget tells which box the pick list serves: 0 is the office box, -1 none.
        PickerTarget = -1;
        // Opened afresh, the sheet names what its prints would leave blank at their first print again.
        frmMsgList::ForgetFindings(name());
        picker_ = std::make_unique<masters::ui::frmListBox>();
        picker_->Load();
        picker_->ListEnter = [this](const std::string& t) { pr_fmListBox_ListEnter(t); };
        KELMAR::DisableNumberSpins(*this);
        vaSpread1.setImeOpen(false);
        try {
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 0);
        } catch (const std::exception&) {
            // A missing file list leaves the title line as it was.
        }
        // A failure here is reported but does not stop the load. DATA_PUT looks for the file again
        // and makes it if it is still absent.
        try {
            if (!QvGlobal::FileExists(worksheetPath04())) SOU_SOUZO::CreateOpt04Database(worksheetPath04()).close();
        } catch (const std::exception& e) {
            forms::MsgBox(std::string(kFile04) + " を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        }
        auto& o = core::openFile();
        o.CurrentSheetName = kSection04;
        o.SheetReturnFlag = 0;
        // Stays false until firstActivation has finished. Until then the window neither saves its
        // sheet or options on closing nor works out rows when the rounding is clicked.
        FormActivated = false;
        SkipSaveOnUnload = false;
        LOAD_MST_003();
    };
    onActivate = [this] {
        if (!FormActivated) firstActivation();
    };
    onQueryUnload = [this](bool& cancel, int) {
        // Written before the window goes: a refused write keeps the window open with what was typed.
        commitEdits();
        // Before the first activation the grid has not been read, and saving it would put an empty
        // sheet over the stored one, hence the test of FormActivated.
        if (!SkipSaveOnUnload && FormActivated && !DATA_PUT()) {
            cancel = true;
            // The window stays open, so the jump that asked for it to close is called off too.
            core::openFile().PageJumpPending = 0;
        }
    };
    onUnload = [this] {
        HidePicker();
        if (picker_) {
            try {
                if (picker_->isLoaded()) picker_->Unload();
            } catch (const std::exception&) {
                // A pick list that will not go is released with the window.
            }
        }
        if (replace_ && replace_->isLoaded()) replace_->Unload();
        // The options are written only once they have been read. Otherwise a window closed early
        // would store the defaults over the user's choice.
        if (FormActivated) writeSettings();
        FormActivated = false;
        // Comes last, when the pick list is gone and the options are stored, because it opens the
        // way to another document.
        SOU_SOUZO::NavigateTaxOfficeDocuments(core::openFile().PageJumpTarget);
    };
}

SO_OPT_04::~SO_OPT_04() = default;

// Applies the column table to a grid. Type, limits and colours are set for the column chosen by
// setCol with row -1, which stands for all its rows, so those two calls must come before the
// others.
void SO_OPT_04::SetupColumns(forms::Grid& g) {
    g.setMaxCols(kCols);
    g.setReDraw(false);
    const Column04* t = columnTable04();
    for (int col = 1; col <= kCols; ++col) {
        const Column04& d = t[col];
        g.SetText(col, 0, d.title ? d.title : "");
        g.setCol(col);
        g.setRow(-1);
        switch (d.kind) {
        case Kind04::Check:
            g.setCellType(forms::CellTypeCheckBox);
            if (col >= 55) g.setTypeCheckText("手入力");
            break;
        case Kind04::Edit:
            g.setCellType(forms::CellTypeEdit);
            g.setTypeMaxEditLen(d.length);
            g.setTypeMaxEditLenChars(true);
            break;
        case Kind04::Float:
        case Kind04::Integer:
            // Both number types use the same limits. An Integer column differs by its cell type
            // and by the 0 decimals given in the table.
            g.setCellType(d.kind == Kind04::Float ? forms::CellTypeFloat : forms::CellTypeInteger);
            g.setTypeFloatMin(d.min);
            g.setTypeFloatMax(d.max);
            g.setTypeFloatDecimalPlaces(d.decimals);
            g.setTypeFloatSeparator(d.separator);
            break;
        case Kind04::Combo:
            g.setCellType(forms::CellTypeComboBox);
            g.setTypeComboBoxEditable(true);
            // Only columns 3 and 11 have a fixed list. Those of columns 4 and 12 depend on the
            // sheet and are filled in when the cell is entered.
            if (col == 3 || col == 11) g.setTypeComboBoxList("公\t基\t鑑\t他");
            break;
        case Kind04::Button:
            g.setCellType(forms::CellTypeButton);
            g.setTypeButtonText("内訳");
            break;
        }
        if (col >= 3 && col <= 10) g.setBackColor(kLightYellow04);
        if (col == 22) g.setForeColor(op::kRed);
        if (d.width > 0) g.setColWidth(col, d.width);
        if (d.hidden) g.setColHiddenAt(col, true);
    }
    g.setColWidth(0, 3.0);
    g.setReDraw(true);
}

void SO_OPT_04::buildGrid() {
    auto& g = vaSpread1;
    SetupColumns(g);
    g.setMaxRows(kMinRows);
    g.onCellChange = [this](int col, int row) { cellChanged(col, row); };
    g.onButtonClicked = [this](int col, int row, bool) { buttonClicked(col, row); };
    g.onLeaveCell = [this](int, int, int newCol, int newRow, bool&) { leaveCell(newCol, newRow); };
    g.onCellDblClick = [this](int, int) { HidePicker(); };
    g.onRightClick = [this](int, int) { SSActiveToolBars1.popup("ID_編集"); };
    g.onGotFocus = [this] {
        HidePicker();
        vaSpread1.setImeOpen(false);
    };
    g.onKeyDown = [this](int& keyCode, int) { keyDown(keyCode); };
    vaSpread2.setMaxCols(2);
    vaSpread2.setMaxRows(0);
    vaSpread2.setVisible(false);
}

// Creates the controls, sets their defaults, lays them out and attaches the handlers. The numbers
// given to add() are the indexes by which the other methods and the stored options refer to the
// controls, so they cannot be renumbered freely.
void SO_OPT_04::buildLayout() {
    Label3.setCaption("精通者意見価格調書(宅地用) の評定根基等明細書");
    Label3.setFont("", 12, true);
    Label1.add(10).setCaption("署");
    Label1.add(0).setCaption("最大行");
    Label1.add(2).setCaption("場所的修正計算端数処理");
    opinion::SetUpHeadBoxes(ImText1.add(0), ImNumber1.add(0));
    CSCmdBtn1.add(3).setCaption("行追加");
    static const char* const frames[] = {"意見価格の端数処理", "場所的修正", "ｶｰｿﾙの移動", "１頁スタイル"};
    for (int i = 0; i < 4; ++i) Frame1.add(i).setCaption(frames[i]);
    static const char* const rounding[] = {"上３桁四捨五入", "小数点2位四捨五入", "千円単位四捨五入"};
    for (int i = 0; i < 3; ++i) Option3.add(i).setCaption(rounding[i]);
    static const char* const modes[] = {"通常入力", "意見価格より計算", "内訳より計算", "環境条件を逆計算"};
    for (int i = 0; i < 4; ++i) Option4.add(i).setCaption(modes[i]);
    auto& combo = Combo1.add(0);
    for (const char* t : {"相乗小数点1位", "相乗整数", "総和小数点1位", "総和整数"}) combo.AddItem(t);
    combo.setStyle(2);
    Option2.add(0).setCaption("右に移動");
    Option2.add(1).setCaption("下に移動");
    Option5.add(0).setCaption("５段印刷");
    Option5.add(1).setCaption("２段印刷");
    for (auto& o : Option3) o.setParent(&Frame1[0]);
    for (auto& o : Option4) o.setParent(&Frame1[1]);
    for (auto& o : Option2) o.setParent(&Frame1[2]);
    for (auto& o : Option5) o.setParent(&Frame1[3]);
    // The defaults are set before the click handlers are attached further down, so none of them
    // runs here.
    Option3[0].setValue(true);
    Option4[0].setValue(true);
    Option2[0].setValue(true);
    Option5[0].setValue(true);
    Combo1[0].setText("相乗小数点1位");
    Check1.add(1).setCaption("印刷物の『３その他』に○を付けない");
    Check1.add(2).setCaption("時点修正率は意見価格より計算する");
    Check1.add(3).setCaption("公示地・基準地番号の列は表示しない");
    Check1.add(4).setCaption("公示地・基準地番号を印刷する");
    Check1.add(5).setCaption("範囲指定モード");
    // The maintainers' notes on the price-file command, never shown.
    SSPanel1.add(0).setVisible(false);
    static const char* const notes[] = {
        "メニューバーに価格作成を隠しています。", "新しい価格ファイルを作成するときにDAO3.6以下で作成するためです。",
        "作成した公基ﾃﾞｰﾀでH??地価公示.mdbファイルをデスクトップに保存をして、デザインで不要なフィールドを削除します。",
        "相続の価格ファイルに全レコードの選択をして貼り付ける。"};
    for (int i = 0; i < 4; ++i) {
        Label2.add(i).setCaption(notes[i]);
        Label2[i].setParent(&SSPanel1[0]);
    }

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Label3, &Label1[10], &ImText1[0], &Label1[0], &ImNumber1[0], &CSCmdBtn1[3], &Check1[5], stretch()});
    row({&Option3[0], &Option3[1], &Option3[2]}, &Frame1[0]);
    row({&Option4[0], &Option4[1], &Option4[2], &Option4[3]}, &Frame1[1]);
    row({&Label1[2], &Combo1[0], stretch()}, &Frame1[1]);
    row({&Option2[0], &Option2[1]}, &Frame1[2]);
    row({&Option5[0], &Option5[1]}, &Frame1[3]);
    row({&Frame1[0], &Frame1[1], &Frame1[2], &Frame1[3], stretch()});
    row({&Check1[1], &Check1[2], &Check1[3], &Check1[4], stretch()});
    for (int i = 0; i < 4; ++i) row({&Label2[i]}, &SSPanel1[0]);
    row({&SSPanel1[0]});
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item}, nullptr, true);

    CSCmdBtn1.onClick([this](int i) {
        HidePicker();
        if (i == 3) RowCountButton();
    });
    CSCmdBtn1.onGotFocus([this](int) { HidePicker(); });
    Option2.onGotFocus([this](int) { HidePicker(); });
    Check1.onClick([this](int i) {
        HidePicker();
        // Box 5 only changes how cells are selected. The others change colours, hidden columns or
        // locks, which Disp_Col sets anew, or just the print.
        if (i == 5) ApplyRangeMode();
        else Disp_Col();
    });
    Option4.onClick([this](int) {
        HidePicker();
        Disp_Color();
    });
    // The rounding of the opinion prices works every row out again however it is chosen: the mouse
    // (also on the button already chosen) or the keys; a rounding that reached no row would be
    // stored beside figures of another.
    Option3.onClick([this](int) {
        // While the window is being opened, the stored rounding is chosen before the rows are
        // read, so there is nothing to work out yet.
        if (!FormActivated) return;
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) KEISAN(r);
    });
    Combo1.onClick([this](int) { comboClicked(); });
    ImText1[0].onGotFocus = [this] {
        // The list is already open for this box. HidePicker sets the target back to -1, after
        // which the next focus opens it again.
        if (PickerTarget == 0) return;
        if (picker_) {
            picker_->SetPos(ImText1[0], false);
            picker_->GET_MST(109);
        }
        PickerTarget = 0;
    };
    opinion::WireHeadBoxes(ImText1[0], ImNumber1[0], CSCmdBtn1[3], vaSpread1, picker_);
}

// The order matters. The rounding is chosen before the sheet is read, the other options are
// restored next, and only then are columns, colours and locks set from them. FormActivated comes
// last, so a step that fails part-way leaves the window unable to overwrite the store.
void SO_OPT_04::firstActivation() {
    auto& o = core::openFile();
    const std::string file = settingsFile04();
    const std::string v = QvGlobal::ReadIni(kSection04, "Option3", file);
    // A blank setting, or one that gives no whole number, counts as 0 and so selects the first
    // button.
    const int r = KELMAR::TrimBlanks(v).empty() ? 0 : text::wholeNumber<int>(QvGlobal::LeadingNumber(v)).value_or(0);
    // A stored number without a button, such as 7 among three, is passed over and the default
    // stays.
    if (Option3.exists(r)) Option3[r].setValue(true);
    DATA_GET();
    if (o.PageJumpPending == 1) o.PageJumpPending = 0;
    readSettings();
    ApplyRangeMode();
    Disp_Col();
    Disp_Color();
    Kakaku_FileChck();
    FormActivated = true;
}

void SO_OPT_04::readSettings() {
    const std::string file = settingsFile04();
    auto number = [&](const char* key) {
        const std::string v = QvGlobal::ReadIni(kSection04, key, file);
        return KELMAR::TrimBlanks(v).empty() ? 0 : text::wholeNumber<int>(QvGlobal::LeadingNumber(v)).value_or(0);
    };
    // A missing key reads as 0, so a box that was never stored comes up unticked.
    for (int i : {1, 2, 3}) Check1[i].setValue(number(("Check1-" + std::to_string(i)).c_str()) != 0 ? 1 : 0);
    if (Option4.exists(number("Option4"))) Option4[number("Option4")].setValue(true);
    if (Option5.exists(number("Option5"))) Option5[number("Option5")].setValue(true);
    std::string combo = QvGlobal::ReadIni(kSection04, "Combo1-0", file);
    Combo1[0].setText(combo.empty() ? "相乗小数点1位" : combo);
    for (int i : {4, 5}) Check1[i].setValue(number(("Check1-" + std::to_string(i)).c_str()) != 0 ? 1 : 0);
}

// The counterpart of readSettings, and of firstActivation for Option3: a key renamed here must be
// renamed there too, or the choice falls back to its default.
void SO_OPT_04::writeSettings() {
    const std::string file = settingsFile04();
    auto w = [&](const std::string& key, const std::string& v) { QvGlobal::WriteIni(kSection04, key, file, v); };
    w("Option3", std::to_string(roundingOption()));
    for (int i = 1; i <= 5; ++i) w("Check1-" + std::to_string(i), Check1[i].checked() ? "1" : "0");
    w("Option4", std::to_string(locationMode()));
    w("Option5", Option5[1].value() ? "1" : "0");
    w("Combo1-0", Combo1[0].text());
}

// --- cells ---

double SO_OPT_04::c(int col, int row) const { return op::CellNumber(vaSpread1.GetText(col, row)); }

std::string SO_OPT_04::trimmed(int col, int row) const { return KELMAR::TrimBlanks(vaSpread1.GetText(col, row)); }

// Numbers are kept in the cells as text, which c() turns back into a number.
void SO_OPT_04::put(int col, int row, double v) { vaSpread1.SetText(col, row, op::NumberText(v)); }

// Searches upwards from the bottom and returns the first row that holds something, or 0 for an
// empty sheet. Empty rows between filled ones are therefore counted.
int SO_OPT_04::lastDataRow() const {
    // A row holds a value when a cell shows something: an unticked check box is none.
    for (int r = vaSpread1.MaxRows(); r >= 1; --r)
        for (int col = 1; col <= kCols; ++col) {
            const std::string* v = vaSpread1.storedValue(col, r);
            // A "0" counts as empty only in a check box. In a price or rate cell it is something
            // the user entered, and it keeps the row.
            if (!v || v->empty() || (*v == "0" && vaSpread1.cellType(col, r) == forms::CellTypeCheckBox)) continue;
            return r;
        }
    return 0;
}

// Returns the index of the chosen button. With none chosen it gives 0, the same as the first
// button, so callers need no case for "nothing chosen".
static int chosen04(const forms::ControlArray<forms::OptionButton>& a) {
    for (const auto& o : a)
        if (o.value()) return o.index();
    return 0;
}

int SO_OPT_04::roundingOption() const { return chosen04(Option3); }
int SO_OPT_04::locationMode() const { return chosen04(Option4); }

// --- store ---

bool SO_OPT_04::StoredInEarlierLayout() { return op::StampBelow(op::StoredVersionStamp(kFile04), "20041201"); }

// Resets the sheet to an empty one with kMinRows in the row box. openForLoad04 calls it before
// looking for the file, so a missing store shows an empty sheet and not the earlier contents.
void SO_OPT_04::DATA_CLA() {
    ImText1[0].setText("");
    opinion::ClearGridText(vaSpread1, kCols);
    ImNumber1[0].setValue(kMinRows);
}

namespace {

// Opens the worksheet and sizes the grid from its head row; false when there is nothing to read.
bool openForLoad04(SO_OPT_04& s, dao::Database& db) {
    s.DATA_CLA();
    if (!QvGlobal::FileExists(worksheetPath04())) return false;
    KELMAR::OpenDatabase(db, worksheetPath04());
    if (!db.isOpen()) return false;
    const op::OlderSheetHead head = op::ReadSheetHead(db);
    if (head.found) {
        s.ImText1[0].setText(head.office);
        s.ImNumber1[0].setValue(head.maxRow);
    }
    // A save cuts the sheet down to its last filled row, so the stored count can be small. It is
    // raised to kMinRows here, and the grid and the row box get the same number.
    const int n = std::max(SO_OPT_04::kMinRows, static_cast<int>(s.ImNumber1[0].value()));
    s.vaSpread1.setMaxRows(n);
    s.ImNumber1[0].setValue(n);
    return true;
}

// Whether SO_OPT_04.MDB holds a statement (its head row).
bool storedStatementHead() {
    // Opens the database for this one question and closes it before answering, so that the reading
    // that follows can open it for itself.
    if (!QvGlobal::FileExists(worksheetPath04())) return false;
    dao::Database db;
    KELMAR::OpenDatabase(db, worksheetPath04());
    if (!db.isOpen()) return false;
    const bool found = op::ReadSheetHead(db).found;
    db.close();
    return found;
}

}  // namespace

void SO_OPT_04::DATA_GET() {
    // Asked before the sheet is read. An old stamp without a head row means there is no statement
    // to bring into the current layout.
    const bool earlier = StoredInEarlierLayout() && storedStatementHead();
    readStore();
    // Read from the earlier layout, the statement is stored in the current one at its first save.
    if (earlier) asLoaded_.forget();
    else asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
}

void SO_OPT_04::readStore() {
    if (StoredInEarlierLayout()) {
        DATA_GET_OLD();
        return;
    }
    dao::Database db;
    try {
        if (!openForLoad04(*this, db)) return;
        vaSpread1.setReDraw(false);
        op::LoadSheetCells(db, vaSpread1, vaSpread1.MaxRows(), kCols);
    } catch (const std::exception& e) {
        forms::MsgBox(std::string(kFile04) + " を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    // Stands after the handler, so drawing is switched on again when the reading fails too. The
    // early return above comes before it was switched off.
    vaSpread1.setReDraw(true);
    if (db.isOpen()) db.close();
}

void SO_OPT_04::DATA_GET_OLD() {
    // Maps the ten columns of the earlier layout to the present grid: 3 goes to 7, 7 to 15 and 10
    // to 23. The flag is false for the two that land in text columns. Grid columns not named here
    // stay empty, as openForLoad04 left them.
    static constexpr op::StoredColumn kEarlier[] = {{1, true, 1},  {2, false, 2}, {3, true, 7},  {4, true, 8},
                                                {5, true, 9},  {6, true, 10}, {7, true, 15}, {8, true, 21},
                                                {9, true, 22}, {10, false, 23}};
    dao::Database db;
    try {
        if (!openForLoad04(*this, db)) return;
        vaSpread1.setReDraw(false);
        op::LoadSheetColumns(db, vaSpread1, vaSpread1.MaxRows(), kEarlier);
    } catch (const std::exception& e) {
        forms::MsgBox(std::string(kFile04) + " を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    vaSpread1.setReDraw(true);
    if (db.isOpen()) db.close();
}

// Saves the sheet if it differs from what was loaded. True means that nothing was left to save or
// that the save succeeded; on false the window stays open with its contents.
bool SO_OPT_04::DATA_PUT() {
    // The cell still being typed in must reach the grid first, or the comparison below could find
    // no change and lose it.
    commitEdits();
    if (asLoaded_.same(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols)) return true;
    const int n = lastDataRow();
    // A text the store cannot hold whole is refused before anything changes.
    if (!op::TextsFitStore(vaSpread1, n, kCols, [](int col) {
            const char* t = columnTable04()[col].title;
            return std::string(t && *t ? t : "内訳") + "(" + std::to_string(col) + "列)";
        }))
        return false;
    // Drops the empty rows below the last filled one, so that the grid, the row box and the stored
    // count agree.
    vaSpread1.setMaxRows(n);
    ImNumber1[0].setValue(n);
    dao::Database db;
    try {
        if (!QvGlobal::FileExists(worksheetPath04())) SOU_SOUZO::CreateOpt04Database(worksheetPath04()).close();
        KELMAR::OpenDatabase(db, worksheetPath04());
        if (!db.isOpen()) return false;
        op::SaveSheet(db, ImText1[0].text(), n, vaSpread1, n, kCols);
        db.close();
        // The new state is noted only after the save. A save that failed still counts as a change
        // and is tried again next time.
        asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
    } catch (const std::exception& e) {
        if (db.isOpen()) db.close();
        forms::MsgBox(std::string(kFile04) + " に保存できません。保存済みの内容はそのままです。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    try {
        KELMAR::StampFileVersion(core::openFile().CurrentFileNumber, kFile04, "");
    } catch (const std::exception&) {
        // The stamp only records the program version of the last save.
    }
    return true;
}

// --- display ---

void SO_OPT_04::ColorPrincipalPrice(int row) {
    // Black marks a price that is typed, red one that is worked out. It is typed when the row's
    // 手入力 box is ticked, or when the time adjustment is derived from the opinion price.
    const long fore = c(55, row) != 0 ? op::kBlack : Check1[2].checked() ? op::kBlack : op::kRed;
    vaSpread1.setCellProp(10, row, forms::CellProp::ForeColor, fore);
}

void SO_OPT_04::ColorBranchPrice(int row) {
    const int mode = locationMode();
    // In modes 1 and 3 the branch price is what the calculation starts from, so it is shown as
    // typed even without the row's 手入力 tick.
    const long fore = c(56, row) != 0 ? op::kBlack : (mode == 1 || mode == 3) ? op::kBlack : op::kRed;
    vaSpread1.setCellProp(22, row, forms::CellProp::ForeColor, fore);
}

void SO_OPT_04::LockWorkedCells(int row) {
    // Callers pass the active row or the row being entered, which may lie outside the data rows.
    // Such a row is passed over.
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    const bool fromOpinion = Check1[2].checked();
    const int mode = locationMode();
    const bool priced = c(7, row) != 0, based = c(15, row) != 0;
    auto lock = [&](int col, bool worked) { vaSpread1.setCellProp(col, row, forms::CellProp::Lock, worked ? 1L : 0L); };
    // The time adjustment comes of a typed opinion price; else the opinion price of the published
    // one (and without one it is cleared), unless 手入力 keeps it.
    lock(9, fromOpinion && priced);
    // With Check1[2] ticked, a price of 120 in column 7 and no 手入力, column 9 is locked and this
    // one open. Clear column 7 and it turns round: 9 is open and 10 locked.
    lock(10, c(55, row) == 0 && (!fromOpinion || !priced));
    // The environment grade solved back, the location correction by the mode (typed in 通常入力,
    // and in 意見価格より計算 while there is no principal's price to derive it from).
    lock(18, mode == 3);
    lock(21, mode == 2 || mode == 3 || (mode == 1 && based));
    // The branch price from the principal's in 通常入力 and 内訳より計算; an appraised row without
    // a principal keeps the one typed.
    lock(22, c(56, row) == 0 && (mode == 0 || mode == 2) && (based || trimmed(3, row) != "鑑"));
}

void SO_OPT_04::OpenWorkedCells(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    // The same five columns that LockWorkedCells sets. A column added to one of the two must be
    // added to the other, or it could stay locked.
    for (int col : {9, 10, 18, 21, 22}) vaSpread1.setCellProp(col, row, forms::CellProp::Lock, 0L);
}

namespace {
void columnColour04(forms::Grid& g, int col, long fore) {
    g.setCol(col);
    g.setRow(-1);
    g.setForeColor(fore);
}
}  // namespace

// Colours whole columns first and single rows after that, because a row with a 手入力 tick differs
// from its column. In the other order the column's colour would cover the rows'.
void SO_OPT_04::Disp_Col() {
    auto& g = vaSpread1;
    g.setReDraw(false);
    const bool fromOpinion = Check1[2].checked();
    columnColour04(g, 9, fromOpinion ? op::kRed : op::kBlack);
    columnColour04(g, 10, fromOpinion ? op::kBlack : op::kRed);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        ColorPrincipalPrice(r);
        ColorBranchPrice(r);
    }
    for (int col = 3; col <= 6; ++col) g.setColHiddenAt(col, Check1[3].checked());
    // Only the active row is done here. Another row gets its locks from leaveCell when the cursor
    // enters it.
    LockWorkedCells(g.ActiveRow());
    g.setReDraw(true);
}

void SO_OPT_04::Disp_Color() {
    auto& g = vaSpread1;
    g.setReDraw(false);
    const int mode = locationMode();
    // Modes 0 and 1 leave column 18 alone, since the five condition columns 16 to 20 are hidden in
    // them.
    switch (mode) {
    case 0: columnColour04(g, 21, op::kBlack), columnColour04(g, 22, op::kRed); break;
    case 1: columnColour04(g, 21, op::kRed), columnColour04(g, 22, op::kBlack); break;
    case 2: columnColour04(g, 21, op::kRed), columnColour04(g, 22, op::kRed), columnColour04(g, 18, op::kBlack); break;
    case 3: columnColour04(g, 21, op::kRed), columnColour04(g, 22, op::kBlack), columnColour04(g, 18, op::kRed); break;
    default: break;
    }
    for (int col = 16; col <= 20; ++col) g.setColHiddenAt(col, mode != 2 && mode != 3);
    g.setColHiddenAt(24, mode != 2);
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        ColorPrincipalPrice(r);
        ColorBranchPrice(r);
    }
    LockWorkedCells(g.ActiveRow());
    g.setReDraw(true);
}

void SO_OPT_04::ApplyRangeMode() {
    // Leaves the cell being edited before the mode changes. With lasting edit mode off a block can
    // be cleared with Delete, which keyDown ignores while a cell is being edited.
    vaSpread1.setEditMode(false);
    vaSpread1.setEditModePermanent(!Check1[5].checked());
}

// Lists the numbers of the rows that have a price in column 10, as choices for column 12. The
// entries are separated by tabs, and the last tab is dropped so that the list does not end in an
// empty choice.
std::string SO_OPT_04::Oya_Combo() const {
    std::string list;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (c(10, r) != 0) list += text(2, r) + "\t";
    if (!list.empty()) list.pop_back();
    return list;
}

void SO_OPT_04::leaveCell(int newCol, int newRow) {
    HidePicker();
    // A column or row below 1 is no data cell, so there is nothing to prepare.
    if (newCol < 1 || newRow < 1) return;
    auto& g = vaSpread1;
    // The values that decide the locks may have changed since the row was last entered, so they
    // are worked out again before the user can type.
    LockWorkedCells(newRow);
    if (newCol == 4) {
        const std::string kind = trimmed(3, newRow);
        // The choices follow the kind in column 3: 公 and 基 each have their own list, and another
        // kind or none clears the list.
        std::string list = kind == "公" ? KoujiNumberList : kind == "基" ? KijunNumberList : std::string();
        if (!list.empty() && list.back() == '\t') list.pop_back();
        g.setCellProp(4, newRow, forms::CellProp::ComboList, list);
    } else if (newCol == 12) {
        // Built anew at each entry, because a price typed or removed in another row changes which
        // rows can be chosen.
        g.setCellProp(12, newRow, forms::CellProp::ComboList, Oya_Combo());
    }
}

// Moves the cursor for the Enter key: one row down, or to the next cell to be filled in. That path
// skips hidden and worked-out columns and ends at column 2 of the next row.
void SO_OPT_04::enterKey() {
    auto& g = vaSpread1;
    const int a = g.ActiveCol(), r = g.ActiveRow();
    int tc = a, tr = r;
    if (Option2[1].value()) {
        tr = r + 1;
    } else {
        const int mode = locationMode();
        // The cell after column `from` of the row, by the order the sheet is filled in.
        auto after = [&](int from) {
            bool nextRow = false;
            tc = from + 1;
            switch (from) {
            // A row that already has a principal in column 12 is a branch, so the published-price
            // columns are skipped. Otherwise the path goes to column 3, or to 7 when 3 to 6 are
            // hidden.
            case 2: tc = !trimmed(12, r).empty() ? 12 : Check1[3].checked() ? 7 : 3; break;
            case 8: tc = Check1[2].checked() ? 10 : 9; break;
            case 9:
                // A row that has its opinion price is finished as a principal, so the cursor goes
                // to the next one. Without a price it goes on towards the branch columns.
                if (c(10, r) == 0) tc = 10;
                else nextRow = true;
                break;
            case 10:
                if (c(10, r) == 0) tc = 12;
                else nextRow = true;
                break;
            case 12: tc = 15; break;
            // The next cell depends on the mode: the location correction in mode 0, the branch
            // price in mode 1, and the first of the five conditions in modes 2 and 3.
            case 15: tc = mode == 0 ? 21 : mode == 1 ? 22 : 16; break;
            // Mode 3 solves column 18 back from the price, so the path steps over it.
            case 17: tc = mode == 3 ? 19 : 18; break;
            case 20:
                if (mode == 2 && c(56, r) == 0) nextRow = true;
                else tc = 22;
                break;
            case 21:
                // With a price present and no 手入力 tick there is nothing left to type in the row.
                if (c(22, r) != 0 && c(56, r) == 0) nextRow = true;
                else tc = 22;
                break;
            case 22:
            case 23: nextRow = true; break;
            default: break;
            }
            if (nextRow) tc = 2, tr = r + 1;
        };
        after(a);
        // A cell the row works out is passed by as Enter would leave it.
        const auto worked = [&] { return tr == r && tc <= kCols && g.cellLong(tc, r, forms::CellProp::Lock) != 0; };
        // Example in mode 0 with a principal's price but no branch price: Enter in column 21 leads
        // to 22, which is locked, so the path is asked again and goes to column 2 of the next row.
        // The guard limits this to kCols steps.
        for (int guard = 0; guard < kCols && worked(); ++guard) after(tc);
    }
    // Below the last row, or past the last column, the cursor stays where it is. Enter does not
    // add rows.
    if (tr > g.MaxRows() || tc > kCols) return;
    g.setActiveCell(tc, tr);
    // Prepares the cell just entered, its row's locks and its list, in the same way as a move made
    // with the mouse.
    leaveCell(tc, tr);
}

void SO_OPT_04::keyDown(int& keyCode) {
    auto& g = vaSpread1;
    if (keyCode == 13) {
        enterKey();
        // Setting the code to 0 uses the key up, so the grid does not act on it a second time.
        keyCode = 0;
        return;
    }
    // While a cell is being edited F2 and Delete belong to its text. Enter has been dealt with
    // above and works in both states.
    if (g.EditMode()) return;
    if (keyCode == 113) {  // F2
        g.setEditMode(true);
        keyCode = 0;
    } else if (keyCode == 46) {  // Delete
        int c1, r1, c2, r2;
        selectedBlock(c1, r1, c2, r2);
        for (int r = r1; r <= r2; ++r)
            for (int col = c1; col <= c2; ++col) {
                // Locked cells hold worked-out figures, so Delete passes over them and clears the
                // rest of the block.
                if (g.cellLong(col, r, forms::CellProp::Lock) != 0) continue;
                if (g.cellType(col, r) == forms::CellTypeStaticText) continue;
                g.SetText(col, r, "");
            }
        keyCode = 0;
    }
}

// Gives the selected block with c1 <= c2 and r1 <= r2, or the active cell when nothing is
// selected.
void SO_OPT_04::selectedBlock(int& c1, int& r1, int& c2, int& r2) const {
    const auto& g = vaSpread1;
    if (!g.hasSelection()) {
        c1 = c2 = g.ActiveCol(), r1 = r2 = g.ActiveRow();
        return;
    }
    c1 = g.SelBlockCol(), r1 = g.SelBlockRow(), c2 = g.SelBlockCol2(), r2 = g.SelBlockRow2();
    // A start below 1 means whole rows were selected: row 4 alone becomes columns 1 to kCols of
    // row 4. Whole columns are widened to all rows in the same way. This must precede the swaps,
    // which would otherwise move the low value to the end.
    if (c1 < 1) c1 = 1, c2 = kCols;
    if (r1 < 1) r1 = 1, r2 = g.MaxRows();
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
}

// --- pick list of the office box ---

void SO_OPT_04::pr_fmListBox_ListEnter(const std::string& t) {
    // The target is tested before HidePicker is called, because that call sets it back to -1. A
    // choice that arrives with no box waiting only closes the list.
    if (PickerTarget == 0) {
        ImText1[0].setText(KELMAR::TrimBlanks(t));
        HidePicker();
        vaSpread1.setFocus();
        return;
    }
    HidePicker();
}

void SO_OPT_04::HidePicker() {
    // Reset even when no list is loaded, since the office box opens its list only while the target
    // is not 0.
    PickerTarget = -1;
    if (picker_ && picker_->isLoaded()) picker_->Hide();
}
