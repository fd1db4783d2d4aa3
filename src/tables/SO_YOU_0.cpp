/*
 * Lists the stored formats in a grid and passes the user's choices back to the editor. Disp makes
 * a temporary form, DispOn takes the filters from the editor's boxes, and DATA_LOAD fills the grid
 * from the database. A double-click writes zone and name into the editor, loads the format there
 * and closes the list, while the tick buttons and the deletion work on column 1. The editor is
 * found through caller(), so opening and deleting do nothing when that returns null.
 */
#include "tables/SO_YOU_0.h"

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
#include "store/transaction.h"
#include "tables/SO_HJN_3.h"
#include "tables/SO_YOU_4.h"
#include "tables/SO_YOU_P01.h"
#include "tables/hjn_state.h"
#include "tables/you4_store.h"

SO_YOU_0::SO_YOU_0() : Form("SO_YOU_0", "データ一覧") {
    setDialog(true);
    setSize(11000, 8400);
    SSPanel1.add(0);
    SSPanel1.add(10).setCaption("デ ー タ 一 覧");
    SSPanel1.add(1);
    static const char* const captions[] = {"全ON", "全OFF", "閉じる", "印刷", "全表示", "データ削除", "ﾌｧｲﾙ複写", "一括ｺﾋﾟｰ", "抽出"};
    for (int i = 0; i < 9; ++i) CSCmdBtn1.add(i).setCaption(captions[i]);
    CSCmdBtn1[6].setEnabled(SO_TXT_COPY::Available());
    CSCmdBtn1[2].setCancel(true);
    Label1.add(2).setCaption("抽出する比準表名：");
    Label1.add(1).setCaption("選択する場合・・・印欄でクリック");
    Label1.add(0).setCaption("呼出する場合・・・ダブルクリック");
    Label1.add(4).setCaption("（印刷・削除対象のもの）");
    Combo1.setSize(3600, 0);

    forms::Grid& g = vaSpread1;
    g.setMaxCols(5);
    g.setMaxRows(0);
    static const char* const heads[] = {"印", "用途地区", "比準表名", "用途地区番号", "様式名"};
    static const double widths[] = {4, 18, 24, 12, 14};
    for (int c = 1; c <= 5; ++c) {
        g.SetText(c, 0, heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    g.setColWidth(0, 4);
    g.setCellProp(1, -1, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
    for (int c = 2; c <= 5; ++c) {
        g.setCellProp(c, -1, forms::CellProp::CellType, long(forms::CellTypeStaticText));
        g.setCellProp(c, -1, forms::CellProp::Lock, 1L);
    }
    g.setCellProp(4, -1, forms::CellProp::HAlign, 1L);

    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSPanel1[10], &Label1[2], &Combo1, &CSCmdBtn1[8],
                                                                    &CSCmdBtn1[0], &CSCmdBtn1[1], &Label1[1], &Label1[0],
                                                                    &Label1[4]})
        c->setParent(&SSPanel1[0]);
    row({&SSPanel1[10], forms::stretch(), &Label1[1]}, &SSPanel1[0]);
    row({&Label1[2], &Combo1, &CSCmdBtn1[8], forms::stretch(), &Label1[0]}, &SSPanel1[0]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], forms::stretch(), &Label1[4]}, &SSPanel1[0]);
    for (int i = 2; i <= 7; ++i) CSCmdBtn1[i].setParent(&SSPanel1[1]);
    row({&CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[4], &CSCmdBtn1[5], &CSCmdBtn1[6], &CSCmdBtn1[7], forms::stretch()},
        &SSPanel1[1]);
    row({&SSPanel1[0]});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    row({&SSPanel1[1]});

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
        // anchorRow_ is 0 until a first plain click, and Shift then adds nothing. The range runs
        // downwards: with the anchor at 3, a Shift-click on row 6 ticks rows 3 to 6, while one on
        // row 2 adds no ticks.
        if (anchorRow_ < 1) return;
        for (int r = anchorRow_; r <= row; ++r) vaSpread1.SetText(1, r, "1");
    };
    g.onCellDblClick = [this](int, int row) { openRow(row); };
    CSCmdBtn1.onClick([this](int i) {
        forms::Grid& grid = vaSpread1;
        switch (i) {
        case 0:
        case 1:
            for (int r = 1; r <= grid.MaxRows(); ++r) grid.SetText(1, r, i == 0 ? "1" : "0");
            break;
        case 2: Unload(); break;
        case 3: SO_YOU_P01::Disp(*this); break;
        case 4:
            // Both filters are cleared as well, so a later reload without the all flag does not
            // bring the old ones back.
            FilterZone.clear();
            FilterName.clear();
            Combo1.setText("");
            DATA_LOAD(true);
            break;
        case 5:
            forms::Beep();
            if (forms::MsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
                forms::vbYes)
                return;
            DATA_DEL();
            // Reloads with the filters still in force; the name list is rebuilt after it because a
            // name may have lost its last format.
            DATA_LOAD();
            FillNameCombo();
            break;
        case 6:
            core::openFile().CurrentSheetName = name();
            SO_TXT_COPY::Disp("SO_YOU_4", 0, 0);
            break;
        case 7:
            SO_HJN_3::Disp(*this, tables::you4State().ListCallerForm);
            FillNameCombo();
            break;
        case 8:
            // 抽出 goes by the name in the combo box; the zone taken over from the editor is
            // dropped.
            FilterZone.clear();
            FilterName = Combo1.text();
            DATA_LOAD();
            break;
        default: break;
        }
    });
}

// dynamic_cast yields null both when no caller is set and when the caller is a form of another
// class.
SO_YOU_4* SO_YOU_0::caller() const { return dynamic_cast<SO_YOU_4*>(tables::you4State().ListCallerForm); }

void SO_YOU_0::Disp() {
    SO_YOU_0 list;
    list.Load();
    list.DispOn();
    // 閉じる and a double-click have already unloaded the form by now, hence the test.
    if (list.isLoaded()) list.Unload();
}

void SO_YOU_0::FillNameCombo() {
    Combo1.Clear();
    for (std::string& n : T_sisan::You4FormatNames(T_sisan::You4Path())) Combo1.AddItem(std::move(n));
}

void SO_YOU_0::DispOn() {
    auto& o = core::openFile();
    FillNameCombo();
    SO_YOU_4* ed = caller();
    FilterZone = ed ? ed->ImText1[0].text() : std::string();
    FilterName = ed ? ed->ImText1[3].text() : std::string();
    if (FilterName.empty()) {
        // With no name in the editor, the set name in force becomes the filter, except when the
        // current folder is the base data folder. Separators are added to both paths so that a
        // trailing one makes no difference to the comparison.
        if (QvGlobal::TextEqualsIgnoreCase(QvGlobal::AddPathSeparator(o.CurrentFileFolder),
                                           QvGlobal::AddPathSeparator(o.BaseDataFolder)))
            FilterName.clear();
        else
            FilterName = o.CurrentHijunName;
    }
    Combo1.setText(FilterName);
    DATA_LOAD();
    Show(true);
}

void SO_YOU_0::DATA_LOAD(bool all) {
    auto& o = core::openFile();
    o.CurrentMdbPath = T_sisan::You4Path();
    // Without the file the grid keeps the rows it had.
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    const auto rows = all ? T_sisan::ListYou4Formats(o.CurrentMdbPath)
                          : T_sisan::ListYou4Formats(o.CurrentMdbPath, FilterZone, FilterName);
    forms::Grid& g = vaSpread1;
    g.setMaxRows(static_cast<int>(rows.size()));
    // No match empties the grid and beeps; the caption is set just when there are rows.
    if (rows.empty()) {
        forms::Beep();
        return;
    }
    // Row 0 holds the headings, so record i goes to row i + 1, and 0 can stand for "no match". If
    // a row equals both filters, the cursor is put on it.
    int remembered = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const std::string num = text::FixedDecimals(rows[i].zoneNumber, 0);
        g.SetText(1, r, "0");
        g.SetText(2, r, rows[i].zone);
        g.SetText(3, r, rows[i].name);
        g.SetText(4, r, num);
        if (rows[i].zone == FilterZone && rows[i].name == FilterName) remembered = r;
    }
    if (remembered) {
        g.setActiveCell(1, remembered);
        g.setCol(1);
        g.setRow(remembered);
        g.Action(forms::ActionGotoCell);
    }
    setCaption("データ一覧 [" + o.CurrentFileFolder + "]");
}

void SO_YOU_0::openRow(int row) {
    forms::Grid& g = vaSpread1;
    SO_YOU_4* ed = caller();
    if (!ed || row < 1 || row > g.MaxRows()) return;
    {
        // The guard ends before LoadYou4, and both boxes must be filled by then because the editor
        // is all that call is given.
        Form::Loading loading(*ed);
        ed->ImText1[0].setText(g.GetText(2, row));
        ed->ImText1[3].setText(g.GetText(3, row));
    }
    T_sisan::LoadYou4(ed);
    Unload();
}

void SO_YOU_0::DATA_DEL() {
    SO_YOU_4* ed = caller();
    if (!ed) return;
    const std::string path = T_sisan::You4Path();
    forms::Grid& g = vaSpread1;
    if (QvGlobal::FileExists(path)) {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return;
        try {
            // One transaction covers all ticked rows, so an error part-way skips the commit for
            // the whole batch. Being local to the try block, it is destroyed before CloseDatabase
            // runs on either path.
            store::Transaction t(db);
            for (int r = 1; r <= g.MaxRows(); ++r) {
                // A row whose tick reads as 0 is skipped.
                if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
                T_sisan::DeleteYou4Format(db, g.GetText(2, r), g.GetText(3, r));
                g.SetText(1, r, "0");
            }
            t.commit();
        } catch (...) {
            KELMAR::CloseDatabase(db);
            throw;
        }
        KELMAR::CloseDatabase(db);
    }
    {
        // The editor may be showing a format that was just deleted, so its header, the remembered
        // key and the grid are cleared together; the grid index is passed on unchanged.
        Form::Loading loading(*ed);
        ed->ImText1[0].setText("");
        ed->ImText1[3].setText("");
        ed->ImNumber1[0].setValue(0.0);
    }
    tables::you4State().CurrentYou4Key = {};
    T_sisan::ResetYou4Grid(tables::you4State().You4GridIndex, false, ed);
}
