/*
 * Lists the stored 比準表 tables in a grid with tick boxes, from which one can be loaded into the
 * editor or the ticked ones deleted. Disp creates the window as a local object, DispOn takes the
 * starting filters from the editor, and DATA_LOAD refills the grid whenever the filters or the
 * file change. openRow and DATA_DEL write into the editor's boxes, so the editor must outlive this
 * window.
 */
#include "tables/SO_HJN_0.h"
#include <cstdio>

#include "core/base/context.h"
#include "exchange/SO_TXT_COPY.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_3.h"
#include "tables/SO_HJN_P01.h"
#include "tables/hjn_store.h"

namespace {

std::string listNumberText(double v) {
    return text::FixedDecimals(v, 0);
}

}  // namespace

SO_HJN_0::SO_HJN_0(SO_HJN_1& editor) : Form("SO_HJN_0", "データ一覧"), editor_(editor) {
    setDialog(true);
    setSize(12000, 8400);
    SSPanel1.setCaption("デ ー タ 一 覧");
    static const char* const captions[] = {"全ON", "全OFF", "抽出", "閉じる", "全表示", "印刷", "一括ｺﾋﾟｰ", "データ削除", "ﾌｧｲﾙ複写"};
    for (int i = 0; i < 9; ++i) Command1.add(i).setCaption(captions[i]);
    // Decided once, when the window is built; later changes in availability do not reach the
    // button.
    Command1[8].setEnabled(SO_TXT_COPY::Available());
    Command1[3].setCancel(true);
    static const char* const hints[] = {"抽出する比準表名：", "呼出する場合・・・ダブルクリック", "選択する場合・・・印欄でクリック",
                                        "（印刷・削除対象のもの）"};
    for (int i = 0; i < 4; ++i) Label1.add(i).setCaption(hints[i]);
    Combo1.setFont("ＭＳ ゴシック", 11.25);
    Combo1.setSize(3600, 0);

    forms::Grid& g = vaSpread1;
    g.setMaxCols(7);
    g.setMaxRows(0);
    static const char* const heads[] = {"印", "用途区域", "比準表名", "条　件", "項　目　名", "用途区域番号", "条件番号"};
    static const double widths[] = {4, 12, 14, 10, 26, 11, 8};
    for (int c = 1; c <= 7; ++c) {
        g.SetText(c, 0, heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    g.setColWidth(0, 4);
    // Row -1 addresses the whole column, so the setting also holds for rows added later; the grid
    // has none yet.
    g.setCellProp(1, -1, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
    for (int c = 2; c <= 7; ++c) {
        g.setCellProp(c, -1, forms::CellProp::CellType, long(forms::CellTypeStaticText));
        g.setCellProp(c, -1, forms::CellProp::Lock, 1L);
    }

    row({&SSPanel1, &Command1[0], &Command1[1], forms::stretch(), &Label1[1]});
    row({&Label1[0], &Combo1, &Command1[2], forms::stretch(), &Label1[2]});
    row({forms::stretch(), &Label1[3]});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    row({&Command1[3], &Command1[4], &Command1[5], &Command1[6], &Command1[7], &Command1[8], forms::stretch()});

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    // After the click has toggled the tick: a plain click sets the anchor, a Shift-click ticks every
    // row from the anchor down to this one.
    g.onButtonClicked = [this](int col, int row, bool) {
        if (col != 1 || row < 1) return;
        if (!forms::ShiftPressed()) {
            anchorRow_ = row;
            return;
        }
        // Without an anchor a Shift-click adds nothing. With the anchor at 3, a Shift-click on row
        // 6 ticks rows 3 to 6; on row 2 the loop does not run. The anchor stays where it was.
        if (anchorRow_ < 1) return;
        for (int r = anchorRow_; r <= row; ++r) vaSpread1.SetText(1, r, "1");
    };
    g.onCellDblClick = [this](int, int row) { openRow(row); };
    Command1.onClick([this](int i) {
        forms::Grid& grid = vaSpread1;
        switch (i) {
        case 0:
        case 1:
            for (int r = 1; r <= grid.MaxRows(); ++r) grid.SetText(1, r, i == 0 ? "1" : "0");
            break;
        case 2:
            // Only the table name narrows this search, so the zone, condition and item left from
            // the editor are dropped first.
            FilterZone.clear();
            FilterSetName = Combo1.text();
            FilterCondition.clear();
            FilterItem.clear();
            DATA_LOAD();
            break;
        case 3: Unload(); break;
        case 4:
            FilterZone.clear();
            FilterSetName.clear();
            Combo1.setText("");
            FilterCondition.clear();
            FilterItem.clear();
            DATA_LOAD(true);
            break;
        case 5: SO_HJN_P01::Disp(*this); break;
        case 6:
            SO_HJN_3::Disp(*this, nullptr);
            // The batch copy can add table names, so the combo is read again from the file.
            fillSetNames();
            break;
        case 7:
            forms::Beep();
            if (forms::MsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
                forms::vbYes)
                return;
            DATA_DEL();
            DATA_LOAD();
            fillSetNames();
            break;
        case 8:
            core::openFile().CurrentSheetName = name();
            SO_TXT_COPY::Disp(name(), 0, 0);
            break;
        default: break;
        }
    });
}

void SO_HJN_0::Disp(SO_HJN_1& editor) {
    SO_HJN_0 list(editor);
    list.Load();
    list.DispOn();
    // openRow unloads the window itself when a table is picked; the check keeps it from being
    // unloaded twice.
    if (list.isLoaded()) list.Unload();
}

void SO_HJN_0::fillSetNames() {
    Combo1.Clear();
    for (std::string& n : T_sisan::HjnSetNames(T_sisan::HjnPath())) Combo1.AddItem(std::move(n));
}

void SO_HJN_0::DispOn() {
    auto& o = core::openFile();
    setCaption("データ一覧 [" + o.CurrentFileFolder + "]");
    fillSetNames();
    tables::hjnState().HjnSkipSave = 0;
    FilterZone = editor_.ImText1[0].text();
    // The name in the editor's box wins. When it is empty, the base data folder gets no name
    // filter and any other folder gets the current 比準表 name. Both paths receive a closing
    // separator first, so a folder written with and without one compares equal.
    if (!editor_.ImText1[3].text().empty())
        FilterSetName = editor_.ImText1[3].text();
    else if (QvGlobal::TextEqualsIgnoreCase(QvGlobal::AddPathSeparator(o.CurrentFileFolder),
                                            QvGlobal::AddPathSeparator(o.BaseDataFolder)))
        FilterSetName.clear();
    else
        FilterSetName = o.CurrentHijunName;
    FilterCondition = editor_.ImText1[1].text();
    FilterItem = editor_.ImText1[2].text();
    Combo1.setText(FilterSetName);
    DATA_LOAD();
    Show(true);
}

void SO_HJN_0::DATA_LOAD(bool all) {
    const std::string path = T_sisan::HjnPath();
    // A missing file leaves the grid as it was, whereas an empty result below clears it and beeps.
    if (!QvGlobal::FileExists(path)) return;
    const auto rows = all ? T_sisan::ListHjnTables(path)
                          : T_sisan::ListHjnTables(path, FilterZone, FilterSetName, FilterCondition);
    forms::Grid& g = vaSpread1;
    g.setMaxRows(static_cast<int>(rows.size()));
    if (rows.empty()) {
        forms::Beep();
        return;
    }
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    int remembered = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const auto& k = rows[i].key;
        g.SetText(1, r, "0");
        g.SetText(2, r, k.zone);
        g.SetText(3, r, k.setName);
        g.SetText(4, r, k.condition);
        g.SetText(5, r, k.item);
        g.SetText(6, r, listNumberText(k.zoneNumber));
        g.SetText(7, r, listNumberText(k.conditionNumber));
        // FilterItem does not narrow the list; it serves only to find the row to make active. The
        // condition is not compared, and of several matching rows the last one wins.
        if (k.zone == FilterZone && k.setName == FilterSetName && k.item == FilterItem) remembered = r;
    }
    g.setReDraw(redraw);
    if (remembered) g.setActiveCell(1, remembered);
}

void SO_HJN_0::openRow(int row) {
    forms::Grid& g = vaSpread1;
    // A double-click on the header arrives as row 0 and is ignored here.
    if (row < 1 || row > g.MaxRows()) return;
    {
        // The guard covers just these four assignments and ends before LoadHjn runs. Grid columns
        // 2, 3, 4 and 5 go to boxes 0, 3, 1 and 2, so the orders differ.
        Form::Loading loading(editor_);
        editor_.ImText1[0].setText(g.GetText(2, row));
        editor_.ImText1[3].setText(g.GetText(3, row));
        editor_.ImText1[1].setText(g.GetText(4, row));
        editor_.ImText1[2].setText(g.GetText(5, row));
    }
    auto& st = tables::hjnState();
    st.HjnSkipSave = 1;  // 抽出 saved the table on screen before the list opened
    try {
        T_sisan::LoadHjn(&editor_);
    } catch (...) {
        // The flag is shared state that outlives this window, so it is reset on failure too;
        // otherwise it would stay set after the exception.
        st.HjnSkipSave = 0;
        throw;
    }
    st.HjnSkipSave = 0;
    Unload();
}

void SO_HJN_0::DATA_DEL() {
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) return;
    forms::Grid& g = vaSpread1;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        // One transaction spans all ticked rows, so a failure at any of them undoes the earlier
        // deletions as well.
        db.beginTrans();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
            // Only the four text parts are filled in from the grid; the zone and condition numbers
            // keep the defaults of HjnKey.
            tables::HjnKey key;
            key.zone = g.GetText(2, r);
            key.setName = g.GetText(3, r);
            key.condition = g.GetText(4, r);
            key.item = g.GetText(5, r);
            T_sisan::DeleteHjnTable(db, key);
            g.SetText(1, r, "0");
        }
        db.commitTrans();
    } catch (...) {
        // An error from the rollback is swallowed so that the throw below passes on the original
        // exception.
        try {
            db.rollback();
        } catch (...) {
        }
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    // Runs only after the database has been closed and the deletions committed.
    KELMAR::RepairDatabaseFile(path);
    // The editor may be showing a table that was just deleted, so the current key and its boxes
    // are emptied after every completed run, whichever rows were ticked.
    auto& key = tables::hjnState().CurrentHjnKey;
    key.zone.clear();
    key.setName.clear();
    key.condition.clear();
    key.item.clear();
    key.zoneNumber = 0;
    {
        Form::Loading loading(editor_);
        for (auto& t : editor_.ImText1) t.setText("");
        for (auto& n : editor_.ImNumber1) n.setValue(0.0);
    }
    T_sisan::ClearHjnEditor(false, &editor_);
    editor_.Set_Midasi(0);
}
