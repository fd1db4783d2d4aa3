/*
 * Builds the price-band window with three panels of the same layout, one per series, and moves
 * rounding rules between its controls and the open file's settings database. On showing, the rules
 * are reloaded from storage into core::fileSettings() and copied into check boxes and grids; edits
 * then live only in the controls. OK writes them back in one transaction, reloads the shared rules
 * and closes, while cancel just closes. Both directions depend on the same index arithmetic for
 * series, item and size class, so a change to the layout must be made in building, filling and
 * saving alike.
 */
#include "app/SO_SET_01_KAKAKU.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/file_settings_store.h"

namespace {

constexpr forms::Color kJumpColour = 5010214;
constexpr forms::Color kKakakuWhite = 0xFFFFFF;
// Tab-separated list entries. The chosen word itself is stored, not its position, so rewording an
// entry leaves files saved earlier holding the old word.
const char* const kMethods = "四捨五入\t切り上げ\t切り捨て";
const char* const kPanelCaptions[] = {" 一般 - 価格設定", " 大規模般 - 価格設定", " ゴルフ場 - 価格設定"};
const char* const kJumpCaptions[] = {"一般", "大規模", "ゴルフ場"};
// Same item order as kItemChecks: item i (from 0) is check box i of its series and grid column i +
// 2.
const char* const kHeadings[] = {" 規(比)準額 （円／㎡）", " 鑑定評価額 （円／㎡）", "  積算価格  （円／㎡）",
                                 "  収益価格 （円／㎡）",   "鑑定評価額 総額（円）",  "  収益価格 総額（円）"};
const char* const kItemChecks[] = {
    "規(比)準額（円／㎡）を上３桁表示にする（地価公示仕様）", "鑑定評価額（円／㎡）を上３桁表示にする（地価公示仕様）",
    "積算価格（円／㎡）を上３桁表示にする（地価公示仕様）",   "収益価格（円／㎡）を上３桁表示にする（地価公示仕様）",
    "鑑定評価額総額（円）を整数表示にする（小数点以下四捨五入）", "収益価格総額（円）を1円まで表示する（地価公示・税務署仕様）"};
// Ascending size classes 1 to 11, shown in grid rows 2 to 12; the order must match the class index
// of RoundingRules.Digits.
const char* const kClasses[] = {"100未満",           "1,000未満",          "10,000未満",         "100,000未満",
                                "1,000,000未満",     "10,000,000未満",     "100,000,000未満",    "1,000,000,000未満",
                                "10,000,000,000未満", "100,000,000,000未満", "100,000,000,000以上"};

// Updates the row with this key, or adds it when there is none, so saving again makes no
// duplicates. The key values must follow the order of both the table's index and names; the caller
// selects the index when opening the table.
void upsert(dao::Recordset& rs, std::initializer_list<dao::Variant> key, const char* const* names, const dao::Variant& v) {
    rs.Seek("=", key);
    if (rs.NoMatch()) {
        rs.AddNew();
        int i = 0;
        // A new row needs its key columns filled in; an existing row already has them.
        for (const auto& k : key) rs[names[i++]] = k;
    } else {
        rs.Edit();
    }
    // The key length tells the tables apart: the two-part key belongs to 実数テーブル, the four-part key
    // to the two SS tables, whose value column has another name.
    rs[key.size() == 2 ? "値" : "データ"] = v;
    rs.Update();
}

}  // namespace

SO_SET_01_KAKAKU::SO_SET_01_KAKAKU() : Form("SO_SET_01_KAKAKU", "システム設定 - 価格") {
    setDialog(true);
    // Large enough for a series' table with all its bands; the window is placed and centred by it.
    setSize(17400, 10800);
    for (int s = 0; s < 3; ++s) Command1.add(s).setCaption(kJumpCaptions[s]);
    row({&Command1[0], &Command1[1], &Command1[2], forms::stretch()});
    forms::LayoutItem scroll;
    scroll.control = &SSScroll1;
    row(std::vector<forms::LayoutItem>{scroll}, nullptr, true);
    for (int s = 0; s < 3; ++s) buildSeries(s);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdCancel.setCaption("ｷｬﾝｾﾙ");
    cmdCancel.setCancel(true);
    row({forms::stretch(), &cmdOK, &cmdCancel});

    Command1.onClick([this](int s) { JumpTo(s); });
    cmdDefault.onClick([this](int s) { ResetSeries(s); });
    cmdOK.onClick = [this] { SaveAndClose(); };
    cmdCancel.onClick = [this] { Unload(); };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, false); };
    onUnload = [this] { MduWnd::SaveWindowPos(*this, false); };
}

// Adds one series' controls at fixed offsets in the shared control arrays. For s = 2 the check
// boxes are 12 to 17, the labels 20 to 25 and the grid is 2.
void SO_SET_01_KAKAKU::buildSeries(int s) {
    auto& panel = SSPanel1.add(s);
    panel.setCaption(kPanelCaptions[s]);
    panel.setParent(&SSScroll1);
    row({&panel}, &SSScroll1);
    for (int i = 0; i < 6; ++i) {
        auto& c = SSCheck1.add(s * 6 + i);
        c.setCaption(kItemChecks[i]);
        c.setParent(&panel);
        row({&c, forms::stretch()}, &panel);
    }
    const int base = s * 10;
    static const char* const notes[] = {
        "★上記ﾁｪｯｸが未ﾁｪｯｸの場合は、下記の各詳細設定が有効になります。",
        "★上記表は、何桁目を四捨五入するかを設定します。(下から)",
        "（例） 桁数に２を指定の四捨五入の場合　123,568->123,600となります。",
        "※税務署・東京国税局の（円/㎡)の作成要領は、",
        "100千円未満の場合は、百円未満の端数を四捨五入。",
        "100千円以上の場合は、千円未満の端数を四捨五入。",
    };
    for (int n = 0; n < 6; ++n) {
        auto& l = Label1.add(base + n);
        l.setCaption(notes[n]);
        l.setParent(&panel);
    }
    // The first note refers to the check boxes above it, so it stands before the grid; the other
    // five follow the grid.
    row({&Label1[base], forms::stretch()}, &panel);
    auto& grid = vaSpread1.add(s);
    grid.setParent(&panel);
    forms::LayoutItem g;
    g.control = &grid;
    row(std::vector<forms::LayoutItem>{g}, &panel);
    for (int n = 1; n < 6; ++n) row({&Label1[base + n], forms::stretch()}, &panel);
    auto& reset = cmdDefault.add(s);
    reset.setCaption("[ 標準設定に戻す ]");
    reset.setParent(&panel);
    row({&reset, forms::stretch()}, &panel);

    // Each column's heading names the price its digit positions round, which may be below 0.
    grid.setHeadingsDescribeFigures(false);
    core::ClaSpread spd;
    spd.StartObject(grid);
    grid.setMaxCols(kCols);
    grid.setMaxRows(kRows);
    spd.ColWidth(0, 0);
    spd.ColWidth(1, 22);
    for (int c = 2; c <= kCols; ++c) {
        spd.ColWidth(c, 16);
        spd.CellValue(c, 0, kHeadings[c - 2]);
    }
    spd.SetupCellTypeLabel(1, -1, "", false, 0, 2, false);
    spd.CellValue(1, 0, "　");  // the column of row captions has no heading of its own
    spd.CellValue(1, 1, "端数処理方法");
    for (int r = 2; r <= kRows; ++r) spd.CellValue(1, r, kClasses[r - 2]);
    for (int c = 2; c <= kCols; ++c) {
        spd.SetupCellTypeComboBox(c, 1, false);
        spd.CellCboData(c, 1, kMethods);
        for (int r = 2; r <= kRows; ++r) spd.SetupCellTypeFloat(c, r, 1, "99", "-99", 0, false, false);
    }
    spd.EndObject();
}

// Clears what an earlier showing may have left, including the scroll position, before the rules
// are filled in.
void SO_SET_01_KAKAKU::clearAll() {
    for (auto& c : SSCheck1) c.setValue(0);
    for (auto& grid : vaSpread1) {
        core::ClaSpread spd;
        spd.StartObject(grid);
        for (int c = 2; c <= kCols; ++c) {
            spd.CellCboSelValue(c, 1, -1, "");
            for (int r = 2; r <= kRows; ++r) spd.CellValue(c, r, 0.0);
        }
        spd.EndObject();
    }
    SSScroll1.setVPosition(0);
}

void SO_SET_01_KAKAKU::fillFromRules() {
    const auto& rules = core::fileSettings().RoundingRules;
    // Flags count from 1 and check boxes from 0: flag 7 is box 6, the first item of series 1.
    for (int k = 1; k <= 18; ++k) SSCheck1[k - 1].setValue(rules.Flags[k] == 1 ? 1 : 0);
    for (int s = 0; s < 3; ++s) {
        core::ClaSpread spd;
        spd.StartObject(vaSpread1[s]);
        for (int item = 1; item <= 6; ++item) {
            spd.CellCboSelValue(item + 1, 1, -1, rules.Method[s][item]);
            // Column 1 holds captions and row 1 the methods, hence the shift by one: item 2, class
            // 3 goes to column 3, row 4, the row captioned 10,000未満.
            for (int cls = 1; cls <= 11; ++cls) spd.CellValue(item + 1, cls + 1, rules.Digits[s][item][cls]);
        }
        spd.EndObject();
    }
}

// The stored rules are read again before filling, so edits cancelled earlier do not reappear.
void SO_SET_01_KAKAKU::Disp(forms::Form*) {
    Load();
    clearAll();
    SOU_SOUZO::LoadRoundingSettings();
    fillFromRules();
    Show(true);
}

// Marks the chosen button and resets the other two, then scrolls; the other panels stay in place
// and can still be edited.
void SO_SET_01_KAKAKU::JumpTo(int series) {
    for (int s = 0; s < 3; ++s) {
        Command1[s].setBackColor(s == series ? kJumpColour : forms::kDefaultColor);
        Command1[s].setForeColor(s == series ? kKakakuWhite : 0);
    }
    SSScroll1.ScrollIntoView(SSPanel1[series]);
}

// After confirmation, ticks the first five check boxes of the series. The sixth box and the grid
// keep their values, and nothing is stored until OK.
void SO_SET_01_KAKAKU::ResetSeries(int series) {
    if (forms::MsgBox("標準に戻します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    for (int i = 0; i < 5; ++i) SSCheck1[series * 6 + i].setValue(1);
}

// Saves all three series together. If the database cannot be opened, it returns with the window
// still open and the edits intact.
void SO_SET_01_KAKAKU::SaveAndClose() {
    auto& o = core::openFile();
    char num[16];
    // The file's folder is its number padded to four digits: 7 gives "0007/SO_SET01.MDB".
    std::snprintf(num, sizeof num, "%04d", o.CurrentFileNumber);
    o.CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num + "/SO_SET01.MDB";
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    // Must come before the tables are opened below, since a settings file may lack some of them.
    SOU_SOUZO::AddMissingSettingsTables(db);
    static const char* const valueKey[] = {"頁番号", "値番号"};
    static const char* const cellKey[] = {"頁番号", "インデックス番号", "行番号", "列番号"};
    db.beginTrans();
    try {
        auto values = db.openTable("実数テーブル", "IDX1");
        // Check boxes take value numbers 200 to 217 on page 1: series 2, item 3 is box 14, stored
        // as 214. The 1.0 matches the test for 1 in fillFromRules.
        for (int i = 0; i < 18; ++i)
            upsert(values, {1, 200 + i}, valueKey, SSCheck1[i].checked() ? 1.0 : 0.0);
        auto texts = db.openTable("SS文字テーブル", "IDX1");
        auto numbers = db.openTable("SS数値テーブル", "IDX1");
        for (int s = 0; s < 3; ++s) {
            core::ClaSpread spd;
            spd.StartObject(vaSpread1[s]);
            for (int r = 1; r <= kRows; ++r) {
                for (int c = 1; c <= kCols; ++c) {
                    // The cell type decides the table: method words go to the text table, digit
                    // positions to the number table. Caption cells are labels and match neither
                    // branch, so they are not stored.
                    const int type = vaSpread1[s].cellType(c, r);
                    if (type == forms::CellTypeComboBox || type == forms::CellTypeEdit) {
                        long sel = -2;
                        const std::string text =
                            type == forms::CellTypeComboBox ? spd.CellCboSelValue(c, r, sel) : spd.CellValue(c, r);
                        upsert(texts, {1, s, r, c}, cellKey, text);
                    } else if (type == forms::CellTypeFloat || type == forms::CellTypeCheckBox) {
                        upsert(numbers, {1, s, r, c}, cellKey, QvGlobal::LeadingNumber(spd.CellValue(c, r)));
                    }
                }
            }
            spd.EndObject();
        }
        db.commitTrans();
    } catch (...) {
        // Undoes the checks and grids of every series written so far, so the file never holds half
        // a save. The exception then goes on to the caller, skipping the reload and the closing of
        // the window.
        db.rollback();
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    // Runs after the commit, so the rules in memory are taken from what was just stored.
    SOU_SOUZO::LoadRoundingSettings();
    Unload();
}
