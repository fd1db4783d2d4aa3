/*
 * Edits the extraction conditions of one kind of case and tells the caller how to search. Eight
 * condition grids are built from conditionGrid; Disp_INI shows the one at SpdIndex, fills it with
 * the saved conditions and adds the default prefecture. Moving through the cells runs Mst_Disp,
 * which prepares the pick list whose clicked line List1_Click writes into the cell. Commands that
 * choose a search store a mode and end the modal Show, 抽出開始 after copying the conditions to the
 * caller. Unloading saves the conditions, so a caller must unload a dialog that was only hidden.
 */
#include "caselist/ui/KAN_JireiSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "caselist/list_support.h"
#include "caselist/ui/condition_grids.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/file_settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/text/decimal_text.h"

namespace caselist::ui {

namespace {

forms::FormRegistration<KAN_JireiSearch> searchRegistration("KAN_JireiSearch");

struct SearchKind {
    const char* caption;
    int grid;
    const char* tables[4];  // main, text (or table 2), number, memo
};

// Found by exact caption, so the kind handed to Disp must be spelled as here. Several kinds share
// a grid, such as the three rental ones on grid 4, yet save their conditions apart because the ini
// section contains the kind.
const SearchKind kSearchKinds[] = {
    {"取引事例(一般の標準地)", 0, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"取引事例(大規模工場用地)", 1, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"取引事例(ゴルフ場用地)", 2, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"(新書式)純収益算定・直接法", 3, {"直接法１", "直接法２", "直接法３", ""}},
    {"賃貸", 4, {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}},
    {"賃貸事例(公示)", 4, {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}},
    {"賃貸事例(調査)", 4, {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}},
    {"造成", 5, {"造成１", "造成２", "造成３", ""}},
    {"(一般)公示地・基準地カード(住宅地・商業地)", 6, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"(一般)公示地・基準地カード(工業地)", 6, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"(大規模工業用地)公示地・基準地カード", 6, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"(ゴルフ場用地)公示地・基準地カード", 6, {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}},
    {"取引事例(公示)", 7, {"取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正"}},
    {"取引事例(調査)", 7, {"取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正"}},
};

const SearchKind* searchKind(const std::string& caption) {
    for (const auto& k : kSearchKinds)
        if (caption == k.caption) return &k;
    return nullptr;
}

bool isRental(const std::string& caption) {
    return caption == "賃貸" || caption == "賃貸事例(公示)" || caption == "賃貸事例(調査)";
}

constexpr long kHeadingBack = 0x006400;  // dark green band
constexpr long kHeadingFore = 0xFFFFFF;
constexpr long kLabelBack = 0xE0E0E0;

// Builds the prefecture part of a master file name: 5 becomes 05, 13 stays 13. A fraction is cut
// off.
std::string twoDigits(double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", static_cast<int>(v));
    return b;
}

double defaultPrefecture() { return core::fileSettings().Set01Options[0]; }

std::string numberText(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// Saved parts: a part holding "," or starting with a double quote is quoted (inner quotes doubled),
// so that it comes back whole; every other part is written as it stands.
std::string savedPart(const std::string& text) {
    // For example a,b becomes "a,b" and "x becomes """x", while 5"x stays as it is because its
    // quote is not at the start.
    if (text.find(',') == std::string::npos && (text.empty() || text[0] != '"')) return text;
    std::string q = "\"";
    for (char ch : text) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

// Reverses savedPart for a comma-separated row. An empty value gives one empty part and a,,b gives
// three, the middle one empty, so the positions of the cells are kept.
std::vector<std::string> splitSaved(const std::string& value) {
    std::vector<std::string> parts;
    std::string cur;
    std::size_t i = 0;
    bool any = false;
    while (i <= value.size()) {
        // A quote opens a quoted part only where nothing of the part has been read yet; later ones
        // are plain characters. A missing closing quote makes the rest of the value one part.
        if (i < value.size() && value[i] == '"' && cur.empty()) {
            ++i;
            while (i < value.size()) {
                if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"') {
                    cur += '"';
                    i += 2;
                } else if (value[i] == '"') {
                    ++i;
                    break;
                } else {
                    cur += value[i++];
                }
            }
            continue;
        }
        // The end of the value closes the last part as a comma does, which is why the loop also
        // runs with i equal to the size. A value ending in a comma therefore yields a last empty
        // part.
        if (i == value.size() || value[i] == ',') {
            parts.push_back(cur);
            cur.clear();
            any = true;
            ++i;
            continue;
        }
        cur += value[i++];
    }
    if (!any) parts.push_back(cur);
    return parts;
}

KAN_JireiSearch*& shownDialog() {
    static KAN_JireiSearch* d = nullptr;
    return d;
}

bool isStatic(const forms::Grid& g, int col, int row) { return g.cellType(col, row) == forms::CellTypeStaticText; }

}  // namespace

KAN_JireiSearch::KAN_JireiSearch() : Form("KAN_JireiSearch", "抽出条件設定") {
    setDialog(true);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "閉じる");
    tb.addTool("ID_全呼出", "全呼出");
    tb.addTool("ID_採用呼出", "採用呼出");
    tb.addTool("ID_全条件クリア", "全条件クリア");
    tb.addTool("ID_選択行クリア", "選択行クリア");
    tb.addTool("ID_抽出開始", "抽出開始");
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_全呼出", "", "ID_採用呼出", "", "ID_全条件クリア", "", "ID_選択行クリア",
                            "", "ID_抽出開始"});
    tb.onCommand = [this](const std::string& id) { command(id); };
    cmdOK.setCaption("抽出開始 ");
    cmdOK.onClick = [this] { command("ID_抽出開始"); };
    for (int i = 0; i < 8; ++i) buildGrid(i);
    List1.setVisible(false);
    List1.onClick = [this] { List1_Click(List1.ListIndex()); };
    List1.setSize(1800, 0);
    std::vector<forms::LayoutItem> grids;
    for (int i = 0; i < 8; ++i) grids.push_back(forms::grow(vaSpread2[i]));
    grids.push_back(forms::LayoutItem{});
    grids.back().control = &List1;
    row({forms::stretch(), &cmdOK});
    row(grids, nullptr, true);
    setSize(16845, 9600);
    onLoad = [this] {
        MduWnd::RestoreWindowPos(*this, true);
        // Starts as cancelled, so closing the window without a command makes Disp return false.
        cancelled_ = true;
        searchMode_ = 1;
    };
    // Also runs after 閉じる, so edited conditions survive a cancelled dialog.
    onUnload = [this] {
        Jouken_Save();
        MduWnd::SaveWindowPos(*this, true);
    };
}

KAN_JireiSearch::~KAN_JireiSearch() {
    if (shownDialog() == this) shownDialog() = nullptr;
}

KAN_JireiSearch* KAN_JireiSearch::shown() { return shownDialog(); }

void KAN_JireiSearch::buildGrid(int index) {
    const CondGridDef& d = conditionGrid(index);
    forms::Grid& g = vaSpread2.add(index);
    g.setVisible(false);
    g.setMaxCols(d.cols);
    g.setMaxRows(static_cast<int>(d.rows.size()));
    g.SetText(1, 0, d.header);
    for (int c = 2; c <= d.cols; ++c) g.SetText(c, 0, "");  // the conditions' columns have no heading
    g.setColWidth(1, 16);
    for (int c = 2; c <= d.cols; ++c) g.setColWidth(c, 10);
    g.setEditEnterAction(0);
    g.setImeOpen(false);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const CondRowDef& row = d.rows[static_cast<std::size_t>(r - 1)];
        g.setRowHeight(r, 12.27);
        g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeStaticText));
        g.SetText(1, r, row.title);
        g.setCellProp(1, r, forms::CellProp::BackColor, row.heading ? kHeadingBack : kLabelBack);
        if (row.heading) g.setCellProp(1, r, forms::CellProp::ForeColor, kHeadingFore);
        for (int c = 2; c <= d.cols; ++c) {
            // Grid columns count from 1 and column 1 is the title, so column 2 takes cells[0].
            // Heading rows and columns beyond the defined cells get a default CondCellDef.
            const std::size_t k = static_cast<std::size_t>(c - 2);
            const CondCellDef cell = (!row.heading && k < row.cells.size()) ? row.cells[k] : CondCellDef{};
            auto set = [&](forms::CellProp p, forms::PropValue v) { g.setCellProp(c, r, p, std::move(v)); };
            switch (cell.type) {
            case CondCell::Static:
                set(forms::CellProp::CellType, long(forms::CellTypeStaticText));
                g.SetText(c, r, cell.label);
                if (row.heading) {
                    set(forms::CellProp::BackColor, kHeadingBack);
                    set(forms::CellProp::ForeColor, kHeadingFore);
                    set(forms::CellProp::Lock, 1L);
                } else {
                    set(forms::CellProp::BackColor, kLabelBack);
                }
                break;
            case CondCell::Text:
            case CondCell::Ym:
            case CondCell::Ymd:
            case CondCell::Locked:
                set(forms::CellProp::CellType, long(forms::CellTypeEdit));
                set(forms::CellProp::MaxEditLen, long(cell.length));
                set(forms::CellProp::MaxEditLenChars, 1L);
                if (cell.type == CondCell::Locked) set(forms::CellProp::Lock, 1L);
                break;
            case CondCell::Number: {
                // The largest value that fits the digits: 3 whole digits and 2 decimals give 1000
                // - 0.01 = 999.99, and the minimum is its negative.
                const double max = std::pow(10.0, cell.ints) - std::pow(10.0, -cell.decs);
                set(forms::CellProp::CellType, long(forms::CellTypeFloat));
                set(forms::CellProp::FloatDecimalPlaces, long(cell.decs));
                set(forms::CellProp::FloatMax, max);
                set(forms::CellProp::FloatMin, -max);
                set(forms::CellProp::FloatSeparator, cell.group ? 1L : 0L);
                set(forms::CellProp::HAlign, 1L);
                break;
            }
            case CondCell::Combo:
                set(forms::CellProp::CellType, long(forms::CellTypeComboBox));
                set(forms::CellProp::ComboList, cell.label);
                break;
            }
        }
    }
    g.onKeyPress = [this, index](int& key) {
        // Enter is swallowed by setting the key to 0 and moves by EnterWalk instead, which skips
        // static cells. The index test leaves the grids that are not in use alone.
        if (key != 13 || index != SpdIndex) return;
        key = 0;
        EnterWalk();
    };
    g.onLeaveCell = [this, index](int, int, int newCol, int newRow, bool&) {
        if (index == SpdIndex) dispatch([&] { Mst_Disp(newCol, newRow); });
    };
    // Clicking the cell that is already active leaves no cell, so this brings its pick list back,
    // for instance after List1_Click has hidden it.
    g.onCellClick = [this, index](int col, int row) {
        if (index == SpdIndex) Mst_Disp(col, row);
    };
}

// Returns true when a command chose a search and false when the dialog was closed. With show false
// nothing is displayed: the saved conditions go to the caller at once, as if 抽出開始 had been
// pressed.
bool KAN_JireiSearch::Disp(forms::Form* caller, const std::string& kind, const std::string& databasePath, bool show) {
    caller_ = caller;
    kind_ = kind;
    databasePath_ = databasePath;
    Disp_INI();
    currentCellCode_ = 0;
    forms::Grid& g = active();
    g.setActiveCell(2, 1);
    Mst_Disp(2, 1);
    if (show) {
        // Registered only while the modal Show runs, so shown() gives null at other times; the
        // destructor clears the entry if an exception skips the line after Show.
        shownDialog() = this;
        Show(true);
        shownDialog() = nullptr;
    } else {
        command("ID_抽出開始");
    }
    return !cancelled_;
}

void KAN_JireiSearch::Disp_INI() {
    SSActiveToolBars1.setToolVisible("ID_採用呼出", true);
    // An unknown kind leaves SpdIndex as it was, so the grid selected before is shown.
    if (const SearchKind* k = searchKind(kind_)) SpdIndex = k->grid;
    for (int i = 0; i < 8; ++i) vaSpread2[i].setVisible(i == SpdIndex);
    forms::Grid& g = active();
    for (int r = 1; r <= g.MaxRows(); ++r) g.setRowHeight(r, 12.27);
    // Set before Jouken_Load, which fills cells up to this column; the rental kinds have one
    // condition column more than the rest.
    lastCol_ = isRental(kind_) ? 6 : 5;
    Jouken_Load();
    for (int c = 1; c <= g.MaxCols(); ++c) g.setColHiddenAt(c, c > lastCol_);
    if (isRental(kind_)) g.setRowHiddenAt(24, true);
    if (kind_ == "賃貸事例(公示)" || kind_ == "賃貸事例(調査)") SSActiveToolBars1.setToolVisible("ID_採用呼出", false);
    // Runs after Jouken_Load, so a saved prefecture wins over the default.
    Set_KenCode();
}

std::string KAN_JireiSearch::conditionFile() const {
    std::string root = core::folders().ValuationRootFolder;
    if (!root.empty() && root.back() != '/') root += '/';
    char number[16];
    // Pads the file number to four digits: number 7 under the root /data gives
    // /data/0007/Kelmar.ini.
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return root + number + "/Kelmar.ini";
}

std::string KAN_JireiSearch::conditionSection() const { return "KAN_JireiSearch" + kind_; }

namespace {

// The key a row's conditions are saved under: its title; row 4 of the transaction grids continues
// the city codes of row 3.
std::string rowKey(const forms::Grid& g, int row, int gridIndex) {
    if (gridIndex <= 2 && row == 4) return KELMAR::TrimBlanks(g.GetText(1, 3)) + "2";
    return KELMAR::TrimBlanks(g.GetText(1, row));
}

}  // namespace

void KAN_JireiSearch::Jouken_Save() {
    if (kind_.empty() || core::openFile().CurrentFileNumber == 0) return;
    forms::Grid& g = active();
    const std::string file = conditionFile(), section = conditionSection();
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string key = rowKey(g, r, SpdIndex);
        if (key.empty()) continue;
        std::string value;
        // Each editable cell adds its part and a comma, and the trailing commas are then dropped:
        // 5, empty, 7, empty is saved as 5,,7. Static cells take no position, as in Jouken_Load.
        for (int c = 2; c <= lastCol_; ++c)
            if (!isStatic(g, c, r)) value += savedPart(KELMAR::TrimBlanks(g.GetText(c, r))) + ",";
        while (!value.empty() && value.back() == ',') value.pop_back();
        value = KELMAR::TrimBlanks(value);
        // A row without conditions loses its key, or the conditions deleted by the user would come
        // back at the next load.
        if (value.empty()) profile::deleteKey(file, section, key);
        else QvGlobal::WriteIni(section, key, file, value);
    }
}

void KAN_JireiSearch::Jouken_Load() {
    forms::Grid& g = active();
    // The whole section at once: a saved value is read without the single-key length limit.
    const std::string data = QvGlobal::ReadIniSection(conditionSection(), conditionFile());
    std::vector<std::pair<std::string, std::string>> entries;
    // The section is read as key=value items separated by NUL characters; items without an equals
    // sign are dropped. Only the first equals sign splits, so a value may contain others.
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\0', pos);
        if (end == std::string::npos) end = data.size();
        const std::string item = data.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos)
            entries.emplace_back(KELMAR::TrimBlanks(item.substr(0, eq)), item.substr(eq + 1));
    }
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string key = rowKey(g, r, SpdIndex);
        if (key.empty()) continue;
        std::string value;
        // Runs to the end without stopping, so the last of several equal keys wins.
        for (const auto& [k, v] : entries)
            if (k == key) value = v;
        if (KELMAR::TrimBlanks(value).empty()) continue;
        const std::vector<std::string> parts = splitSaved(value);
        std::size_t p = 0;
        // p moves only at editable cells, which keeps parts and cells in step. When the parts run
        // out, the cells behind them keep what they show.
        for (int c = 2; c <= lastCol_ && p < parts.size(); ++c) {
            if (isStatic(g, c, r)) continue;
            const std::string part = KELMAR::TrimBlanks(parts[p++]);
            // Text-like cells take the part as it stands; the others get it through a number, so
            // 012 becomes 12 there.
            const int type = g.cellType(c, r);
            if (type == forms::CellTypeEdit || type == forms::CellTypeDate || type == forms::CellTypeComboBox)
                g.SetText(c, r, part);
            else
                g.SetText(c, r, numberText(QvGlobal::LeadingNumber(part)));
        }
    }
}

void KAN_JireiSearch::Set_KenCode() {
    const int row = conditionGrid(SpdIndex).prefRow;
    if (row < 1) return;
    forms::Grid& g = active();
    // Only an empty or zero cell gets the default, so a prefecture entered by the user is kept.
    // Several pick lists choose their master file by this cell.
    if (QvGlobal::LeadingNumber(g.GetText(2, row)) == 0 && defaultPrefecture() != 0)
        g.SetText(2, row, numberText(defaultPrefecture()));
}

void KAN_JireiSearch::Jouken_Copy() {
    // Looks for the caller's grid by name, then as element 0 of an array. Without a caller or such
    // a grid nothing is copied, but the command still goes on.
    forms::Control* found = caller_ ? caller_->find("vaSpread2") : nullptr;
    if (caller_ && !found) found = caller_->find("vaSpread2", 0);
    auto* target = dynamic_cast<forms::Grid*>(found);
    if (!target) return;
    forms::Grid& g = active();
    const bool redraw = target->ReDraw();
    target->setReDraw(false);
    target->setMaxRows(0);
    target->setMaxCols(g.MaxCols());
    target->setMaxRows(g.MaxRows());
    // The title column is copied too, so the copy has the same coordinates as the dialog's grid
    // and Jirei_Kensaku can be given either of them.
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= g.MaxCols(); ++c) target->SetText(c, r, g.GetText(c, r));
    target->setReDraw(redraw);
}

void KAN_JireiSearch::clearCells(int firstRow, int lastRow) {
    forms::Grid& g = active();
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 2; c <= lastCol_; ++c) {
            // Only input cell types are emptied, so labels within the condition columns keep their
            // text.
            const int t = g.cellType(c, r);
            if (t == forms::CellTypeDate || t == forms::CellTypeEdit || t == forms::CellTypeFloat ||
                t == forms::CellTypeComboBox || t == forms::CellTypeNumber)
                g.SetText(c, r, "");
        }
}

void KAN_JireiSearch::Jouken_AllClear() {
    if (forms::MsgBox("抽出条件をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    clearCells(1, active().MaxRows());
    Set_KenCode();
}

void KAN_JireiSearch::Jouken_RowClear() {
    if (forms::MsgBox("現在選択している行の、抽出条件をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    const int r = active().ActiveRow();
    if (r >= 1) clearCells(r, r);
}

void KAN_JireiSearch::command(const std::string& id) {
    List1.setVisible(false);
    // 抽出開始 copies the conditions before hiding, because the caller repeats and hands on its own
    // copy. The other two searches copy nothing, as they do not use the conditions. Hide ends the
    // modal Show but keeps the grid readable, while 閉じる unloads at once.
    if (id == "ID_抽出開始") {
        searchMode_ = 1;
        Jouken_Copy();
        cancelled_ = false;
        Hide();
    } else if (id == "ID_全呼出") {
        searchMode_ = 0;
        cancelled_ = false;
        Hide();
    } else if (id == "ID_採用呼出") {
        searchMode_ = 2;
        cancelled_ = false;
        Hide();
    } else if (id == "ID_戻る") {
        cancelled_ = true;
        Unload();
    } else if (id == "ID_全条件クリア") {
        Jouken_AllClear();
    } else if (id == "ID_選択行クリア") {
        Jouken_RowClear();
    }
}

void KAN_JireiSearch::EnterWalk() {
    forms::Grid& g = active();
    int c = g.ActiveCol(), r = g.ActiveRow();
    if (c < 1 || c > lastCol_) {
        c = 2;
        r = 1;
    } else {
        // With five columns, the walk goes from column 5 of row 3 to column 2 of row 4 if that
        // cell is editable. Past the last row it ends in the last row at column 2. The row test
        // stands before isStatic, so no cell below the grid is asked for its type.
        do {
            ++c;
            if (c > lastCol_) {
                c = 2;
                ++r;
            }
        } while (r <= g.MaxRows() && isStatic(g, c, r));
        if (r > g.MaxRows()) r = g.MaxRows();
    }
    g.setActiveCell(c, r);
    Mst_Disp(c, r);
}

void KAN_JireiSearch::Mst_Disp(int col, int row) {
    if (col < 1 || row < 1) return;
    // Row and column in one number for List1_Click: row 12, column 3 gives 1203, which splits
    // again by division and remainder. This needs columns below 100.
    currentCellCode_ = row * 100 + col;
    List1.setVisible(false);
    // Cleared so that a cut length from the previous cell is not applied to this one.
    pickLength_ = 0;
    switch (SpdIndex) {
    case 0: Mst_Disp_T01(col, row); break;
    case 1: Mst_Disp_T02(col, row); break;
    case 2: Mst_Disp_T03(col, row); break;
    case 3: Mst_Disp_S01(col, row); break;
    case 4: Mst_Disp_S05(col, row); break;
    case 5: Mst_Disp_Z01(col, row); break;
    case 6: Mst_Disp_K01(col, row); break;
    default: Mst_Disp_KO_T01(col, row); break;
    }
}

namespace {
// Lives as long as the program, because the list window creates a new dialog object for each
// extraction and a member would be lost with it.
std::map<std::string, masters::PickerFill>& dataPickCache() {
    static std::map<std::string, masters::PickerFill> cache;
    return cache;
}
}  // namespace

void KAN_JireiSearch::showPickList(int grid, int col, int row) {
    forms::Grid& g = vaSpread2[grid];
    if (row > g.MaxRows() || col < 2 || col > lastCol_) return;
    const PickDef& p = conditionGrid(grid).rows[static_cast<std::size_t>(row - 1)].pick;
    if (p.kind == PickKind::None) return;
    if (!p.cols.empty() && std::find(p.cols.begin(), p.cols.end(), col) == p.cols.end()) return;
    if (p.width > 0) List1.setSize(p.width, List1.geometry().height);
    const auto& f = core::folders();
    const SearchKind* k = searchKind(kind_);
    const std::string main = k ? k->tables[0] : "", second = k ? k->tables[1] : "";
    const bool transaction = grid <= 2;
    const int prefRow = conditionGrid(grid).prefRow;
    const double pref = prefRow ? QvGlobal::LeadingNumber(g.GetText(2, prefRow)) : 0;
    // The lists built from case data need the value table as well: 実数テーブル for the transaction
    // grids, the kind's second table for the rest.
    masters::CaseSource src{databasePath_, transaction ? "実数テーブル" : second, pref, main, kind_};
    masters::PickerFill fill;
    // Set before the cache lookup, because a cached list returns early and List1_Click still needs
    // the length.
    pickLength_ = p.length;
    // The lists built from the case file read every value row of the file: kept for the session
    // while the file is unchanged (its size and time), so that reopening the dialog is quick.
    const bool fromData = p.kind == PickKind::PrefInData || p.kind == PickKind::CityInData ||
                          p.kind == PickKind::AppraisersInData || p.kind == PickKind::DataMaster ||
                          p.kind == PickKind::MainStations || p.kind == PickKind::MainBusStops;
    std::string cacheKey;
    if (fromData) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(databasePath_, ec);
        const auto time = std::filesystem::last_write_time(databasePath_, ec);
        cacheKey = databasePath_ + "|" + kind_ + "|" + std::to_string(static_cast<int>(p.kind)) + "|" +
                   std::to_string(p.number) + "|" + text::FixedDecimals(pref, 0) + "|" +
                   std::to_string(static_cast<unsigned long long>(ec ? 0 : size)) + "|" +
                   std::to_string(static_cast<long long>(ec ? 0 : time.time_since_epoch().count()));
        auto& cache = dataPickCache();
        if (auto it = cache.find(cacheKey); it != cache.end()) {
            masters::apply(it->second, List1);
            return;
        }
    }
    switch (p.kind) {
    case PickKind::Fixed:
        fill.backColor = masters::kTeal;
        fill.rows = p.fixed;
        break;
    case PickKind::PrefInData:
        fill = KELMAR::FillPickerList(f.CaseMasterFolder + "/MST_002.MDB", 21, 0, src);
        break;
    case PickKind::CityInData:
        fill = KELMAR::FillPickerList(f.CaseMasterFolder + "/MST_003_" + twoDigits(pref) + ".MDB", 22, 0, src);
        break;
    case PickKind::AppraisersDefault:
    case PickKind::AppraisersOfPref: {
        // The default list ignores the prefecture typed in the grid and uses the one from the
        // settings.
        const double pp = p.kind == PickKind::AppraisersDefault ? defaultPrefecture() : pref;
        fill = KELMAR::FillPickerList(f.CaseMasterFolder + "/MST_004_" + twoDigits(pp) + ".MDB", 0, 20);
        break;
    }
    case PickKind::AppraisersInData:
        fill = KELMAR::FillPickerList(f.CaseMasterFolder + "/MST_004_" + twoDigits(pref) + ".MDB", 25, 20, src);
        break;
    case PickKind::Master:
        fill = KELMAR::FillMasterPicker(p.number);
        break;
    case PickKind::DataMaster:
        fill = KELMAR::FillMasterPicker(p.number, databasePath_);
        break;
    case PickKind::File: {
        // Files whose name starts with CODE_ are taken from the unified code folder, the others
        // from the case master folder.
        const bool code = p.file.rfind("CODE_", 0) == 0;
        fill = KELMAR::FillPickerList((code ? f.UnifiedCodeFolder : f.CaseMasterFolder) + "/" + p.file, p.number,
                                      p.length);
        break;
    }
    case PickKind::MainStations:
        fill = KELMAR::FillPickerList({}, 26, 20, src);
        break;
    case PickKind::MainBusStops:
        fill = KELMAR::FillPickerList({}, 27, 20, src);
        break;
    case PickKind::None:
        break;
    }
    if (!cacheKey.empty()) dataPickCache()[cacheKey] = fill;
    masters::apply(fill, List1);
}

void KAN_JireiSearch::List1_Click(int index) {
    if (currentCellCode_ == 0 || index < 0 || index >= List1.ListCount()) return;
    const int row = currentCellCode_ / 100, col = currentCellCode_ % 100;
    const CondGridDef& d = conditionGrid(SpdIndex);
    const std::string item = List1.List(index);
    std::string value;
    const bool codeCell = std::find(d.codeRows.begin(), d.codeRows.end(), row) != d.codeRows.end();
    if (codeCell) {
        // Takes the number from the last five bytes of the line, so one ending in 00013 is stored
        // as 13. A code must therefore fit in five bytes at the end.
        const std::string tail = item.size() > 5 ? item.substr(item.size() - 5) : item;
        value = numberText(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)));
    } else if (row == d.appraiserRow) {
        // Cut by Shift_JIS bytes, so a full-width character counts as two and 20 bytes hold ten of
        // them.
        value = QvGlobal::MidSjisBytes(item, 1, 20);
    } else {
        // A length of 0 takes the whole line.
        value = pickLength_ > 0 ? QvGlobal::MidSjisBytes(item, 1, pickLength_) : item;
    }
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (SpdIndex == 6) value = KELMAR::TrimBlanks(value);
    active().SetText(col, row, value);
    List1.setVisible(false);
}

}  // namespace caselist::ui
