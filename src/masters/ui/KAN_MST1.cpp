/*
 * Edits the numbered masters 1 to 7 in one grid. Moving to another row of the list grid saves the
 * master on show with kan_mst1_put and loads the chosen one with kan_mst1_get; changing the
 * prefecture of masters 3 to 7 goes through the same two steps. A load records the rows as read
 * and the file, master and prefecture they belong to. A save compares the grid with that record
 * and writes to the recorded file, not to the one the code field names by then. Sorting,
 * inserting, deleting and copying rows change the grid alone until the next save.
 */
#include "masters/ui/KAN_MST1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/import_wizard.h"
#include "masters/personal_data.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/prefecture_masters.h"
#include "masters/take_over.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace masters::ui {

namespace {

forms::FormRegistration<KAN_MST1> registrationOfKAN_MST1("KAN_MST1");

const char* const kKANMST1Title = "県別マスタメンテナンス";
constexpr int kMst1PageLines = 20;
constexpr double kMst1RowHeight = 11.59;
constexpr int kGridTop = 1260;  // twips below the panel's top while the prefecture panel shows
const char* const kSortTools[] = {"ID_並び替え", "ID_評価員番号並び替え", "ID_分科会並び替え", "ID_フリガナ並び替え"};

// Pads with a zero to at least two digits, as the prefecture part of a file name needs: 5 gives
// "05", 13 gives "13".
std::string twoDigitsOfKANMST1(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The master's number as file names carry it: 4 gives "004".
std::string threeDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", v);
    return buf;
}

// A grid column of a master: header, kind, maximum length, width, hidden.
struct ColumnSpec {
    const char* header;
    enum Kind { Text, Digits } kind;
    int length;
    int width;
    bool hidden;
};

// Columns after the code column, in grid order. Where hasCodeColumn holds, entry 0 stands in grid
// column 2, so for master 4 the kana name is column 6 and the prefecture and subcommittee codes
// are columns 7 and 8. sortRows and onCommand use these numbers directly: a column added or moved
// here must be followed there. An unknown number gives no columns.
std::vector<ColumnSpec> columnsOf(int n) {
    switch (n) {
    case 1: return {{"項目", ColumnSpec::Text, 4, 8, false}};
    case 2: return {{"項目", ColumnSpec::Text, 8, 10, false}};
    case 3:
        return {{"項目", ColumnSpec::Text, 20, 20, false},
                {"印刷内容", ColumnSpec::Text, 30, 30, false},
                {"標準地番号", ColumnSpec::Text, 20, 20, false},
                {"基準地番号", ColumnSpec::Text, 20, 20, false}};
    case 4:
        return {{"鑑定評価員", ColumnSpec::Text, 20, 20, false},  {"★自宅TEL", ColumnSpec::Digits, 15, 15, true},
                {"住所", ColumnSpec::Text, 60, 60, true},          {"★自宅住所", ColumnSpec::Text, 60, 60, true},
                {"鑑定士名ｶﾅ", ColumnSpec::Text, 20, 20, false},   {"都道府県コード", ColumnSpec::Digits, 4, 12, false},
                {"分科会コード", ColumnSpec::Digits, 4, 12, false}, {"ＦＡＸ", ColumnSpec::Digits, 15, 15, true}};
    case 5: return {{"項目", ColumnSpec::Text, 16, 16, false}};
    case 6:
    case 7: return {{"項目", ColumnSpec::Text, 20, 20, false}};
    default: return {};
    }
}

// Masters 1 to 5 have a numeric code in grid column 1; in 6 and 7 column 1 is already the item
// text.
bool hasCodeColumn(int n) { return n >= 1 && n <= 5; }
// Masters 3 to 7 have one file per prefecture and need a code other than 0; 1 and 2 are shared by
// all prefectures.
bool perPrefecture(int n) { return n >= 3 && n <= 7; }

// Sort key of a cell: numbers for code columns, texts in the Japanese collation otherwise; empty
// cells after every value.
bool lessByKeys(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::vector<int>& keys,
                const std::vector<bool>& numeric) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Keys are grid columns counted from 1, the vectors count from 0.
        const std::string& x = a[static_cast<std::size_t>(keys[k] - 1)];
        const std::string& y = b[static_cast<std::size_t>(keys[k] - 1)];
        const bool ex = trimBlanks(x).empty(), ey = trimBlanks(y).empty();
        // With just one side empty, a comes first exactly when b is the empty one. Two empty cells
        // are equal here and leave the decision to the next key.
        if (ex != ey) return ey;
        if (ex) continue;
        if (numeric[k]) {
            // Compared as numbers, so that 9 comes before 10; as texts "10" would come first.
            const double dx = leadingNumber(x), dy = leadingNumber(y);
            if (dx != dy) return dx < dy;
        } else {
            const int c = dao::compareJapanese(x, y);
            if (c != 0) return c < 0;
        }
    }
    // Rows equal in each key must give false, as a strict ordering requires; the stable sort then
    // leaves them in their former order.
    return false;
}

}  // namespace

KAN_MST1::KAN_MST1() : forms::Form("KAN_MST1", kKANMST1Title) {
    setSize(15000, 9600);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_評価員ﾏｽﾀ個人情報ｸﾘｱ", "評価員ﾏｽﾀ個人情報ｸﾘｱ");
    tb.addTool("ID_基本マスタから読込", "基本マスタから読込");
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_基準地番号複写", "基準地番号複写");
    tb.addTool("ID_行挿入", "行挿入");
    tb.addTool("ID_行削除", "行削除");
    tb.addTool("ID_政令都市標準地番号取得", "政令都市標準地番号取得");
    tb.addToggle("ID_範囲指定ﾓｰﾄﾞ", "範囲指定ﾓｰﾄﾞ");
    tb.addTool("ID_評価員番号並び替え", "評価員番号並び替え");
    tb.addTool("ID_分科会並び替え", "分科会並び替え");
    tb.addTool("ID_フリガナ並び替え", "フリガナ並び替え");
    tb.addMenu("ID_ファイル", "ﾌｧｲﾙ(&F)", {"ID_評価員ﾏｽﾀ個人情報ｸﾘｱ", "ID_基本マスタから読込", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)",
               {"ID_基準地番号複写", "ID_行挿入", "ID_行削除", "ID_政令都市標準地番号取得", "", "ID_範囲指定ﾓｰﾄﾞ"});
    tb.addMenu("ID_並び替え", "並び替え(&S)", {"ID_評価員番号並び替え", "ID_分科会並び替え", "ID_フリガナ並び替え"});
    tb.addBand("menu", {"ID_ファイル", "ID_編集", "ID_並び替え"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_行挿入", "ID_行削除", "", "ID_政令都市標準地番号取得", "ID_基準地番号複写"});
    tb.onCommand = [this](const std::string& id) { onCommand(id); };

    Command1.add(0).setCaption("国土交通省ﾃﾞｰﾀ読込");
    Frame2.setCaption(std::string("Brontalより取込み　【") + kBrontalFolderShown + "を指定してください】");
    CsCmdRefer.setCaption("参照(&R)");
    CSCmdBtn1.add(0).setCaption("取込開始");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImTxtPath, &CsCmdRefer, &CSCmdBtn1[0]})
        c->setParent(&Frame2);
    Label1.add(0).setCaption("県コード");
    ImNumber1.add(0).setFormat("#0");
    // 0 means that no prefecture is chosen; the upper limit keeps the code within the two digits
    // used in file names.
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setSize(700, 0);
    ImText1.add(0).setMaxLength(8);
    ImText1[0].setSize(2400, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &ImNumber1[0], &ImText1[0]})
        c->setParent(&SSPanel3);
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setVisible(false);

    vaSpread1.setMaxCols(2);
    vaSpread1.setMaxRows(7);
    vaSpread1.SetText(1, 0, "項　目");
    vaSpread1.SetText(2, 0, "Byte");
    vaSpread1.setColWidth(1, 16);
    vaSpread1.setColWidth(2, 5);
    // The row number is the master's number. onLeaveCell and importMinistryData take the grid row
    // as the master to work on, so the rows must not be reordered.
    for (const auto& r : PrefectureMasterCatalogue()) {
        vaSpread1.SetText(1, r.number, std::string(r.name));
        vaSpread1.SetText(2, r.number, std::to_string(r.bytes));
    }
    vaSpread1.setLocked(true);
    vaSpread1.setOperationMode(3);
    vaSpread2.setFont("ＭＳ ゴシック", 9);

    buildLayout();

    onLoad = [this] {
        for (auto& n : ImNumber1) n.setSpinEnabled(false);
        // The import wizard is part of the full program, not of every build of the masters.
        Command1[0].setEnabled(masterImportWizardAvailable());
        ImTxtPath.setText(brontalFolder());
        // The prefecture master is generated base data: made (with its 47 rows) when missing.
        try {
            // A failure here is swallowed so that the window still opens. While the file is
            // missing, prefectureLookup finds no name and the code field gets no pick list.
            seedPrefectureMaster();
        } catch (const std::exception&) {
        }
    };
    // activated_ turns true at the end of firstActivation, so later activations leave the grid and
    // the typed rows alone.
    onActivate = [this] {
        if (!activated_) firstActivation();
    };
    onQueryUnload = [this](bool& cancel, int) {
        // The rows go into the file they came from; rows that cannot be saved keep the window open.
        if (activated_ && !kan_mst1_put(master_)) cancel = true;
    };
    // Remembers the folder as it stands in the box, for the next time the window loads.
    onUnload = [this] { saveBrontalFolder(ImTxtPath.text()); };

    // Saves first and then loads. If either fails the move is cancelled, so the selected list row
    // keeps matching the master on show. Moves made before the first activation has finished are
    // ignored, as are moves within the same row.
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        if (!activated_ || newRow < 1 || newRow == master_) return;
        if (!kan_mst1_put(master_)) {
            cancel = true;
            return;
        }
        if (!kan_mst1_get(newRow, false)) {
            cancel = true;
            return;
        }
        vaSpread2.setFocus();
    };
    vaSpread1.onGotFocus = [this] { hideList(); };
    vaSpread2.onGotFocus = [this] {
        hideList();
        vaSpread2.setImeOpen(false);
    };
    ImNumber1.onGotFocus([this](int) { codeGotFocus(); });
    ImNumber1.onKeyDown([this](int, int& key, int) { codeKeyDown(key); });
    List1.onDblClick = [this] { listPicked(); };
    CsCmdRefer.onClick = [this] { chooseFolder(); };
    Command1.onClick([this](int i) {
        if (i == 0) importMinistryData();
    });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) takeOver();
    });
}

// Rows are stacked in the order of the calls. Each expand flag goes to the row added just before
// it, so that the grids take the spare height; a row put in between would get the flag instead.
void KAN_MST1::buildLayout() {
    row({&SSActiveToolBars1});
    SSPanel1.setGeometry(0, 0, 3600, 0);
    vaSpread1.setParent(&SSPanel1);
    row({&vaSpread1}, &SSPanel1);
    layout(&SSPanel1).rows.back().expand = true;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Command1[0], &Frame2, &SSPanel3, &vaSpread2})
        c->setParent(&SSPanel2);
    row({&ImTxtPath, &CsCmdRefer, &CSCmdBtn1[0]}, &Frame2);
    row({&Label1[0], &ImNumber1[0], &ImText1[0], forms::stretch()}, &SSPanel3);
    row({&Command1[0], forms::stretch()}, &SSPanel2);
    row({&Frame2}, &SSPanel2);
    row({&SSPanel3}, &SSPanel2);
    row({&vaSpread2}, &SSPanel2);
    layout(&SSPanel2).rows.back().expand = true;
    row({&SSPanel1, &SSPanel2, &List1});
    layout().rows.back().expand = true;
}

// The master and code are just kept here; firstActivation applies them once the window is active.
// Masters 6 and 7 are hidden in the list, yet can still be opened by passing their number.
void KAN_MST1::Disp(int master, double code) {
    firstMaster_ = master;
    firstCode_ = code;
    vaSpread1.setRowHiddenAt(6, true);
    vaSpread1.setRowHiddenAt(7, true);
    Show(true);
}

int KAN_MST1::prefectureCode() const { return static_cast<int>(std::nearbyint(ImNumber1[0].value())); }

void KAN_MST1::firstActivation() {
    {
        Form::Loading loading(*this);
        double code = firstCode_;
        // No code passed: the registered default prefecture; without one the user chooses.
        if (code == 0) code = leadingNumber(core::openFile().DefaultPrefectureCode);
        // Last source of a code. If this gives 0 as well, the name stays empty and a
        // per-prefecture master comes up blank, without a file to save into.
        if (code == 0) code = leadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
        ImNumber1[0].setValue(code);
        ImText1[0].setText(code != 0 ? prefectureLookup(code) : std::string());
    }
    // Forces a number out of range onto an existing master: 0 opens master 1, 9 opens master 7.
    const int n = std::clamp(firstMaster_, 1, 7);
    kan_mst1_get(n, false);
    // Selected while activated_ is still false. Otherwise onLeaveCell would take this move for a
    // user's choice and could save and load again.
    vaSpread1.setActiveCell(1, n);
    activated_ = true;
    vaSpread2.setFocus();
}

// Looks a code up in the prefecture master and leaves the result in foundRow_ and foundName_ as
// well. Both are cleared first, so that a missing file, an unknown code or a blank name leaves 0
// and an empty text, never the previous hit; listPicked copies them without a further check.
std::string KAN_MST1::prefectureLookup(double number) {
    foundRow_ = 0;
    foundName_.clear();
    const std::string file = findFile(prefectureMasterPath(2));
    if (file.empty()) return {};
    auto db = dao::Database::open(file);
    auto rs = db.openTable("マスタ", "IDX1");
    rs.Seek("=", {number});
    if (rs.NoMatch()) return {};
    const std::string name = trimBlanks(rs["内容"].toText());
    if (name.empty()) return {};
    foundRow_ = rs["行番号"].toDouble();
    foundName_ = name;
    return name;
}

void KAN_MST1::mst_name(int index) {
    currentPath_ = index == 0 ? prefectureMasterPath(2) : std::string();
}

// Returns the master's byte count, or 0 for an unknown number.
int KAN_MST1::kan_mst1_init(int n) {
    const PrefectureMasterRow* row = prefectureMasterRow(n);
    if (!row) return 0;
    // A prefecture's master gets its file with the first row saved into it (kan_mst1_put): one only
    // looked at makes none. The masters of every prefecture are made with their rows.
    if (!perPrefecture(n)) {
        ensureFolder(core::folders().CaseMasterFolder);
        ensurePrefectureMaster(n, 0);
    }
    return row->bytes;
}

// Sets the grid's columns up for master n and blanks its cells. The row count must be set
// beforehand, because heights and blanks are applied to the rows that exist at this point.
void KAN_MST1::kan_mst1_sp_init(int n) {
    auto& g = vaSpread2;
    const auto cols = columnsOf(n);
    const int first = hasCodeColumn(n) ? 2 : 1;
    g.setReDraw(false);
    // Passing through 0 columns lets the new master start without the columns of the one before.
    g.setMaxCols(0);
    g.setMaxCols(first - 1 + static_cast<int>(cols.size()));
    // Master 4 hides columns 3, 4, 5 and 9; they have to show again when another master uses the
    // same positions.
    for (int c = 1; c <= g.MaxCols(); ++c) g.setColHiddenAt(c, false);
    if (hasCodeColumn(n)) {
        g.SetText(1, 0, "ｺｰﾄﾞ");
        g.setCol(1);
        // With row -1 the settings that follow are made once for the column, not row by row.
        g.setRow(-1);
        g.setCellType(forms::CellTypeFloat);
        g.setTypeFloatDecimalPlaces(0);
        g.setTypeFloatMin(0);
        g.setTypeFloatMax(99999);
        g.setTypeFloatSeparator(false);
        g.setTypeHAlign(1);
        g.setColWidth(1, 6);
    }
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const int c = first + static_cast<int>(i);
        g.SetText(c, 0, cols[i].header);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(forms::CellTypeEdit);
        g.setTypeMaxEditLen(cols[i].length);
        g.setTypeEditMultiLine(false);
        g.setTypeEditCharSet(cols[i].kind == ColumnSpec::Digits ? 3 : 0);
        // A column is at least as wide as its header. size() counts bytes: in UTF-8 都道府県コード has
        // 21, giving 21 / 2 + 2 = 12.
        g.setColWidth(c, std::max(cols[i].width, static_cast<int>(std::string(cols[i].header).size() / 2) + 2));
        g.setColHiddenAt(c, cols[i].hidden);
    }
    for (int r = 1; r <= g.MaxRows(); ++r) {
        g.setRowHeight(r, kMst1RowHeight);
        // kan_mst1_get writes just the cells that hold something. Without this blanking, texts of
        // the former master would show through and be saved into the new one's file.
        for (int c = 1; c <= g.MaxCols(); ++c) g.SetText(c, r, "");
    }
    g.setReDraw(true);
}

// Prefecture and take-over panels show for masters 3 to 7, the sort menu and its tools are enabled
// for master 4, and label copying for master 3.
void KAN_MST1::layoutForMaster(int n) {
    const bool prefPanel = perPrefecture(n);
    Frame2.setVisible(prefPanel);
    SSPanel3.setVisible(prefPanel);
    (void)kGridTop;  // the layout rows put the grid below the panels that show
    const bool appraisers = n == 4;
    for (const char* id : kSortTools) SSActiveToolBars1.setToolEnabled(id, appraisers);
    SSActiveToolBars1.setToolEnabled("ID_基準地番号複写", n == 3);
}

// Loads master n for the prefecture in the code field, or from the basic master when bKihon is
// set. The rows are read completely before the grid or any record of the shown master changes, so
// a false return leaves the old rows on show and still tied to their own file. It does not save:
// callers that must keep typed rows call kan_mst1_put first.
bool KAN_MST1::kan_mst1_get(int n, bool bKihon) {
    const PrefectureMasterRow* def = prefectureMasterRow(n);
    if (!def) return false;
    SSActiveToolBars1.setToolEnabled("ID_政令都市標準地番号取得", false);
    kan_mst1_init(n);
    const int pref = prefectureCode();
    // Without a prefecture there is no file to name. The grid comes up blank and savePath_ ends up
    // empty, so what is typed then is not stored.
    const bool noPrefecture = perPrefecture(n) && pref == 0;
    const std::string path = noPrefecture ? std::string() : prefectureMasterPath(n, pref);
    MasterGrid rows;
    if (!noPrefecture) {
        std::string source = path;
        if (bKihon) {
            std::filesystem::path own(path);
            // The basic copy has the same file name as the prefecture's own file but lies in
            // KIHON\MST_KAN of the program folder. Only the source changes; path still names the
            // own file, where the next save goes.
            source = findFile(joinPath(joinPath(joinPath(core::folders().ProgramFolder, "KIHON"), "MST_KAN"),
                                       own.filename().string()));
            if (source.empty()) {
                forms::MsgBox("基本マスタが見つかりません。\r\n" + own.filename().string(), forms::vbExclamation);
                return false;
            }
            // The shipped copy may carry a read-only attribute.
            std::error_code ec;
            // The error code keeps a failed change of the attribute from throwing; the read is
            // attempted anyway.
            std::filesystem::permissions(source, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
        }
        try {
            // A prefecture without the master's file yet shows it empty.
            if (bKihon || std::filesystem::exists(source)) rows = readPrefectureMasterGrid(n, source);
            else rows.assign(static_cast<std::size_t>(def->gridRows), std::vector<std::string>(static_cast<std::size_t>(prefectureMasterColumns(n))));
        } catch (const dao::DaoError& e) {
            // The rows on show stay, and so does the file they are saved into.
            // The cause in words names the file; another error is told with it.
            const std::string words = forms::causeInWords(e);
            forms::MsgBox("マスタを読み込めませんでした。\r\n" + (words.empty() ? source + "\r\n" + forms::errorWords(e) : words),
                          forms::vbExclamation);
            return false;
        }
    } else {
        rows.assign(static_cast<std::size_t>(def->gridRows),
                    std::vector<std::string>(static_cast<std::size_t>(prefectureMasterColumns(n))));
    }
    // Set before the sort below, which looks at master_ to tell numeric columns from text.
    master_ = n;
    setCaption(std::string(kKANMST1Title) + " [" + (noPrefecture ? std::string("県コード未設定") : path) + "]");
    layoutForMaster(n);
    vaSpread2.setReDraw(false);
    // Must come before kan_mst1_sp_init, which formats and blanks the rows that exist.
    vaSpread2.setMaxRows(static_cast<int>(rows.size()));
    kan_mst1_sp_init(n);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) vaSpread2.SetText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
    // The rows in the file's order: a load that sorts them has them stored sorted at the next save.
    MasterGrid asRead = bKihon ? MasterGrid{} : gridRows();
    // Orders by code, or by item text for masters 6 and 7; empty rows go to the end.
    sortRows({1});
    vaSpread2.setActiveCell(1, 1);
    vaSpread2.setReDraw(true);
    // The rows go back into the master's own file for this prefecture, whatever is typed later.
    savePath_ = path;
    saveMaster_ = n;
    // The prefecture the rows were loaded for. codeKeyDown compares the typed code with it and
    // puts it back when a save is refused.
    savePref_ = perPrefecture(n) ? pref : 0;
    // After a load from the basic master this record is empty, so the grid differs from it and the
    // next kan_mst1_put writes the rows even if nothing was typed.
    shownRows_ = std::move(asRead);
    return true;
}

// Copies the texts of the grid, blank rows and hidden columns included, shifting from the grid's
// count from 1 to indexes from 0. The full size matters: kan_mst1_put compares the result as a
// whole with an earlier copy.
MasterGrid KAN_MST1::gridRows() const {
    MasterGrid rows(static_cast<std::size_t>(vaSpread2.MaxRows()),
                    std::vector<std::string>(static_cast<std::size_t>(vaSpread2.MaxCols())));
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r)
        for (int c = 1; c <= vaSpread2.MaxCols(); ++c)
            rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = vaSpread2.GetText(c, r);
    return rows;
}

// True means the caller may go on: the rows were saved, were unchanged, or have no file to go to.
// False means that a message was shown and the rows remain unsaved, so callers about to replace
// them should stop.
bool KAN_MST1::kan_mst1_put(int n) {
    if (n == 0 || saveMaster_ != n || savePath_.empty()) return true;
    const MasterGrid rows = gridRows();
    // Rows as the file gave them are not written again: a master only looked at keeps its file.
    if (rows == shownRows_) return true;
    try {
        ensureFolder(core::folders().CaseMasterFolder);
        // The file is created at the first save that has changes, so browsing through prefectures
        // leaves no empty files behind.
        if (!fileExists(savePath_)) {
            const PrefectureMasterRow* def = prefectureMasterRow(n);
            createPrefectureMasterFile(def->layout, n == 4 ? 0 : def->bytes, savePath_);
        }
        writePrefectureMasterGrid(n, savePath_, rows);
        // Updated only after the write has succeeded. A failed save still counts as changed and is
        // tried again; a second save without edits does nothing.
        shownRows_ = rows;
    } catch (const GridRefused& e) {
        // Caught ahead of the general case because this error knows its row, which is selected and
        // scrolled to for correction.
        forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        vaSpread2.setActiveCell(1, e.row());
        vaSpread2.Action(forms::ActionGotoCell);
        return false;
    } catch (const std::exception& e) {
        showRefusal(e);
        return false;
    }
    return true;
}

void KAN_MST1::showRefusal(const std::exception& e) {
    forms::MsgBox("マスタを保存できませんでした。入力内容を確認してください。\r\n" + forms::errorWords(e),
                  forms::vbExclamation);
}

// Names the control that gets the focus after the given one; null leaves it where it is. From the
// first code field it goes to the name box while the code is 0, otherwise it stays.
forms::Control* KAN_MST1::KAN_SetFocus(const std::string& name, int index, int) {
    if (name == "ImNumber1") {
        if (index == 0) return prefectureCode() == 0 ? static_cast<forms::Control*>(&ImText1[0]) : &ImNumber1[0];
        return ImNumber1.exists(index + 1) ? &ImNumber1[index + 1] : nullptr;
    }
    if (name == "ImText1") {
        if (index == 0) return nullptr;
        return ImText1.exists(index + 1) ? &ImText1[index + 1] : nullptr;
    }
    return nullptr;
}

// Clearing listInUse_ together with the display matters: codeKeyDown pages through the list and
// looks names up only while it is set.
void KAN_MST1::hideList() {
    List1.setVisible(false);
    listInUse_ = false;
}

// Saves the rows on show before another code can be typed, remembers the present code in tag_ to
// notice a change, and opens the pick list of prefectures.
void KAN_MST1::codeGotFocus() {
    if (perPrefecture(master_) && prefectureCode() != 0) kan_mst1_put(master_);
    tag_ = ImNumber1[0].value();
    hideList();
    const std::string file = findFile(prefectureMasterPath(2));
    if (file.empty()) return;
    KELMAR::FillPickerList(List1, file, 2, 8);
    const int nameWidth = ImText1[0].geometry().width;
    // The list's right edge stays at 8000 whatever its width. A name box 2400 wide gives a list of
    // 3200, starting at 4800.
    const int width = nameWidth <= 3200 ? nameWidth + 800 : 3200;
    List1.setGeometry(8000 - width, 500, width, 6000);
    List1.setBackColor(kTeal);
    List1.setForeColor(0xFFFFFF);
    List1.setVisible(true);
    listInUse_ = true;
}

// Handles paging in the open list and Enter on the code. Setting key to 0 consumes the key; others
// pass through unchanged.
void KAN_MST1::codeKeyDown(int& key) {
    if (key == forms::vbKeyPageUp || key == forms::vbKeyPageDown) {
        if (!listInUse_ || List1.ListCount() == 0) return;
        const bool down = key == forms::vbKeyPageUp;
        key = 0;
        // Page Up goes towards the end of the list (a higher line), Page Down towards its start.
        int i = std::max(List1.ListIndex(), 0);
        i = down ? std::min(i + kMst1PageLines, List1.ListCount() - 1) : std::max(i - kMst1PageLines, 0);
        List1.setListIndex(i);
        return;
    }
    if (key != forms::vbKeyReturn) return;
    key = 0;
    const double code = ImNumber1[0].value();
    // Example: rows loaded for 13 and 14 typed. They are saved into the file of 13; if that is
    // refused, the field returns to 13 and the rows stay on show.
    if (perPrefecture(master_) && code != savePref_) {
        // The rows on show belong to the prefecture they were loaded for: saved there first.
        if (!kan_mst1_put(master_)) {
            Form::Loading loading(*this);
            ImNumber1[0].setValue(savePref_);
            return;
        }
    }
    // The name is looked up again only when the code differs from the one held at focus. An
    // unknown code empties the name.
    if (listInUse_ && code != tag_) ImText1[0].setText(prefectureLookup(code));
    tag_ = code;
    if (perPrefecture(master_)) {
        kan_mst1_get(master_, false);
        vaSpread2.setFocus();
    }
    if (forms::Control* next = KAN_SetFocus("ImNumber1", 0, forms::vbKeyReturn)) next->setFocus();
}

// Takes over the double-clicked prefecture. The rows on show are saved first; a refusal closes the
// list and leaves code and rows as they are.
void KAN_MST1::listPicked() {
    if (perPrefecture(master_) && !kan_mst1_put(master_)) {
        hideList();
        return;
    }
    const int line = List1.ListIndex();
    hideList();
    if (line < 0) return;
    prefectureLookup(line + 1);
    {
        Form::Loading loading(*this);
        ImNumber1[0].setValue(foundRow_);
        ImText1[0].setText(foundName_);
    }
    // Keeps tag_ in step with the field, so that a following Enter does not take the picked code
    // for a change.
    tag_ = foundRow_;
    if (perPrefecture(master_)) {
        kan_mst1_get(master_, false);
        vaSpread2.setFocus();
    }
}

void KAN_MST1::onCommand(const std::string& id) {
    hideList();
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_行挿入" || id == "ID_行削除") {
        insertOrDeleteRow(id == "ID_行挿入");
    } else if (id == "ID_範囲指定ﾓｰﾄﾞ") {
        // Permanent edit mode and block selection take turns.
        const bool blocks = SSActiveToolBars1.toolChecked("ID_範囲指定ﾓｰﾄﾞ");
        vaSpread2.setEditModePermanent(!blocks);
        if (blocks) vaSpread2.setEditMode(false);
    } else if (id == "ID_基本マスタから読込") {
        if (master_ == 0) return;
        if (forms::MsgBox("基本マスタから読み込みます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbCancel)
            return;
        // Replaces the rows on show, including unsaved typing. The master's own file changes only
        // at the next save.
        kan_mst1_get(master_, true);
    } else if (id == "ID_評価員ﾏｽﾀ個人情報ｸﾘｱ") {
        clearPersonalData();
    } else if (id == "ID_基準地番号複写") {
        copyBaseLandLabels();
    } else if (id == "ID_評価員番号並び替え") {
        if (master_ == 4) sortRows({1});
    } else if (id == "ID_分科会並び替え") {
        // Subcommittee first, then the appraiser's number within it.
        if (master_ == 4) sortRows({8, 1});
    } else if (id == "ID_フリガナ並び替え") {
        if (master_ == 4) sortRows({6});
    }
}

// Shifts cell texts from the active row on, after a confirmation. Nothing is written to the file
// here.
void KAN_MST1::insertOrDeleteRow(bool insert) {
    auto& g = vaSpread2;
    const int r = g.ActiveRow();
    if (r < 1 || r > g.MaxRows()) return;
    char n[16];
    std::snprintf(n, sizeof n, "%d", r);
    const std::string prompt = std::string(n) + (insert ? "行目に行を挿入しても良いですか？" : "行目を削除しても良いですか？");
    if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    const int cols = g.MaxCols();
    g.setReDraw(false);
    if (insert) {
        // A last row that holds something gets a row of its own rather than dropping off.
        bool lastHolds = false;
        for (int c = 1; c <= cols; ++c) lastHolds = lastHolds || !g.GetText(c, g.MaxRows()).empty();
        if (lastHolds) g.setMaxRows(g.MaxRows() + 1);
        // Runs from the bottom up, so that each row is copied before it is overwritten; from the
        // top down, row r would be repeated to the end. Inserting at 3 of 10 moves 9 to 10, then 8
        // to 9, down to 3 to 4.
        for (int i = g.MaxRows(); i > r; --i)
            for (int c = 1; c <= cols; ++c) g.SetText(c, i, g.GetText(c, i - 1));
        for (int c = 1; c <= cols; ++c) g.SetText(c, r, "");
    } else {
        // Here the order is top down for the same reason. The row count stays, and the last row,
        // now a duplicate, is blanked below.
        for (int i = r; i < g.MaxRows(); ++i)
            for (int c = 1; c <= cols; ++c) g.SetText(c, i, g.GetText(c, i + 1));
        for (int c = 1; c <= cols; ++c) g.SetText(c, g.MaxRows(), "");
    }
    // Covers the row that an insertion may have added, which has not had its height set yet.
    for (int i = 1; i <= g.MaxRows(); ++i) g.setRowHeight(i, kMst1RowHeight);
    g.setReDraw(true);
}

// Sorts whole rows by the given grid columns, the first key deciding first. The texts are copied
// out, sorted and written back, so cell formats stay in place.
void KAN_MST1::sortRows(const std::vector<int>& keys) {
    auto& g = vaSpread2;
    const int cols = g.MaxCols();
    if (cols == 0 || g.MaxRows() == 0) return;
    std::vector<bool> numeric;
    // One flag per key: column 1 where it is a code, and for master 4 the prefecture and
    // subcommittee codes in columns 7 and 8. Other keys compare as Japanese text.
    for (int k : keys) numeric.push_back(hasCodeColumn(master_) && (k == 1 || (master_ == 4 && (k == 7 || k == 8))));
    MasterGrid rows(static_cast<std::size_t>(g.MaxRows()), std::vector<std::string>(static_cast<std::size_t>(cols)));
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= cols; ++c) rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = g.GetText(c, r);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto& a, const auto& b) { return lessByKeys(a, b, keys, numeric); });
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= cols; ++c) g.SetText(c, r, rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
}

void KAN_MST1::copyBaseLandLabels() {
    if (master_ != 3) return;
    if (prefectureCode() == 0) {
        forms::MsgBox("県コードを入力してください。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("[基準地番号]を[標準地番号]へコピーします。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
        return;
    const int last = vaSpread2.DataRowCnt();
    // Column 5 is 基準地番号 and column 4 標準地番号, as column 1 holds the code. An empty source cell
    // empties its target too.
    for (int r = 1; r <= last; ++r) vaSpread2.SetText(4, r, vaSpread2.GetText(5, r));
}

// Typed rows are saved first, since the reload afterwards would drop them. Any result but -1 ends
// here without the reload and the closing message.
void KAN_MST1::clearPersonalData() {
    if (!kan_mst1_put(master_)) return;
    if (KELMAR::ClearAppraiserPersonalData(false) != -1) return;
    // Without the reload the grid would go on showing the rows from before the clearing, and a
    // later edit would save them back.
    kan_mst1_get(master_, false);
    forms::MsgBox("完了しました！", forms::vbInformation);
}

// Replaces the prefecture's file of the master on show with the one found in the chosen folder.
// Folder, code and source file are checked before the question, so a refusal or a missing item
// leaves the present file untouched.
void KAN_MST1::takeOver() {
    const std::string folder = trimBlanks(ImTxtPath.text());
    if (folder.empty()) {
        forms::MsgBox(std::string("Brontalのフォルダ【") + kBrontalFolderShown + "】を指定してください。");
        return;
    }
    const int pref = prefectureCode();
    if (pref == 0) {
        forms::MsgBox("県コードを入力してください。", forms::vbExclamation);
        return;
    }
    const std::string pp = twoDigitsOfKANMST1(pref);
    const std::string source = brontalMasterFile(folder, master_, pref);
    if (source.empty()) {
        forms::MsgBox("県ｺｰﾄﾞ" + pp + "番の県別データは存在しませんでした。");
        return;
    }
    if (forms::MsgBox("県ｺｰﾄﾞ" + pp + "番の県別データを取込んでも良いですか", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    ensureFolder(core::folders().CaseMasterFolder);
    // Master 3 of prefecture 5 gives MST_003_05.mdb. If findFile already finds such a file, the
    // path it returns is used as the target instead.
    const std::string named = joinPath(core::folders().CaseMasterFolder, "MST_" + threeDigits(master_) + "_" + pp + ".mdb");
    const std::string existing = findFile(named);
    try {
        takeOverFile(source, existing.empty() ? named : existing);
    } catch (const std::exception& e) {
        forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        return;
    }
    // What was typed and not saved gives way to the file taken over.
    savePath_.clear();
    kan_mst1_get(master_, false);
}

void KAN_MST1::importMinistryData() {
    // The list row is the master's number; the import works for masters 3 to 5 and does nothing on
    // other rows.
    const int n = vaSpread1.ActiveRow();
    if (n < 3 || n > 5) return;
    if (!kan_mst1_put(master_)) return;
    vaSpread1.setActiveCell(1, n);
    showMasterImportWizard(0, n);
    savePath_.clear();  // saved above; the wizard's rows are what shows now
    kan_mst1_get(n, false);
}

void KAN_MST1::chooseFolder() {
    const std::string current = trimBlanks(ImTxtPath.text());
    std::error_code ec;
    // The dialog starts from the typed folder only if that exists. The error code makes an
    // unreadable path count as no folder instead of throwing.
    const std::string chosen = !current.empty() && std::filesystem::is_directory(current, ec)
                                   ? QvGlobal::BrowseFolderFrom(this, {}, current, 0)
                                   : QvGlobal::ChooseFolder(this);
    // An empty answer keeps the folder already in the box.
    if (!chosen.empty()) ImTxtPath.setText(chosen);
}

}  // namespace masters::ui
