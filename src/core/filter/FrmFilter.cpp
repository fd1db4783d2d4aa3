/*
 * Shows a dialog in which the user edits a ClsFilter's conditions in a grid, one row per filter
 * column. Disp loads the form if needed, fills the grid through buildGrid and buildRow, and
 * answers 1 when the conditions were taken or 2 when they were not. Edits stay in the grid cells
 * until writeBack copies them into the filter; the prefecture row is the exception and goes there
 * at once, because the caller may reload the filter from it. Hidden name and type columns link a
 * row to its filter column.
 */
#include "core/filter/FrmFilter.h"

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/window_pos.h"
#include "core/filter/cls_filter.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/variant.h"

namespace core {

namespace {

// The match-mode list: an empty item, then the two modes.
const std::string kMatchList = std::string() + "\t" + kMatchYes + "\t" + kMatchNo;

// Text kinds use three separate value cells, the other kinds two; buildRow, autoMatch and
// writeBack all branch on this and must agree.
bool isTextKind(const std::string& t) { return t == "String" || t == "Memo"; }

std::string numberText(double v) {
    return dao::Variant(v).toText();
}

}  // namespace

FrmFilter::FrmFilter() : Form("FrmFilter", "絞込み") {
    setDialog(true);
    setSize(9600, 6000);
    // The seven columns at their widths and about ten rows; the window takes the panel's size.
    PanGrid.setSize(9900, 4200);
    Spd.setParent(&PanGrid);
    CsCmd.add(1).setCaption("ｶｰｿﾙ行条件ｸﾘｱ(&R)");
    CsCmd.add(5).setCaption("条件全てｸﾘｱ(&C)");
    CsCmd.add(3).setCaption("抽出開始(&O)");
    CsCmd.add(4).setCaption("閉じる(&Q)");
    CsCmd[1].setParent(&PanHead);
    CsCmd[5].setParent(&PanHead);
    CsCmd[3].setParent(&PanFoot);
    CsCmd[4].setParent(&PanFoot);
    CsCmd[4].setCancel(true);

    using forms::LayoutItem;
    auto c = [](forms::Control& ctl) {
        LayoutItem it;
        it.control = &ctl;
        return it;
    };
    using Items = std::vector<LayoutItem>;
    row(Items{c(CsCmd[1]), c(CsCmd[5]), forms::stretch()}, &PanHead);
    row(Items{forms::stretch(), c(CsCmd[3]), c(CsCmd[4])}, &PanFoot);
    row({PanHead});
    row(Items{c(Spd)}, &PanGrid, true);
    row(Items{c(PanGrid)}, nullptr, true);
    row({PanFoot});

    CsCmd.onClick([this](int i) {
        switch (i) {
        case 1:
            if (Spd.MaxRows() > 0) clearRow(Spd.ActiveRow());
            break;
        case 5:
            if (forms::MsgBox("条件を全てｸﾘｱします。よろしいですか？",
                              forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
                clearAll();
            break;
        case 3:
            // The filter is filled before Hide, so it is complete by the time Disp returns 1.
            writeBack();
            answer_ = 1;
            Hide();
            break;
        case 4:
            answer_ = 2;
            Hide();
            break;
        }
    });
    Spd.onCellChange = [this](int col, int row) {
        // A change in the match column is left alone: autoMatch would set an emptied mode back to
        // kMatchYes while the row still has values. building_ holds off the cell writes of
        // buildGrid.
        if (building_ || col == ColMatch || row < 1) return;
        autoMatch(col, row);
        if (col == ColValue1 && spd_.CellValue(ColName, row) == kPrefectureField) prefectureChanged(row);
    };

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        spd_.StartObject(Spd);
        spd_.LoadChkPicture("BMP_CHECK_ON", "BMP_CHECK_OFF", true);
        MduWnd::RestoreWindowPos(*this);
    };
    onActivate = [this] {
        if (activated_) return;
        activated_ = true;
        QvGlobal::FocusControl(*this, Spd);
        Spd.Refresh();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        // Hiding keeps the form loaded, so the next Disp skips Load.
        if (mode == 0) {  // the close box only hides; the answer stays as it is
            cancel = true;
            Hide();
        }
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        spd_.ClearChkPicture();
        spd_.EndObject();
        QvGlobal::UnloadForm(this);
    };
}

FrmFilter::~FrmFilter() = default;

// Keeps plain pointers to both arguments and owns neither; the event handlers use them, so both
// must outlive the use of the form.
int FrmFilter::Disp(forms::Form& obFrm, ClsFilter& obFilter) {
    caller_ = &obFrm;
    filter_ = &obFilter;
    // Preset to 2, so closing by the close box counts as not taken; only the 抽出開始 button changes
    // it to 1.
    answer_ = 2;
    if (!isLoaded()) Load();
    clearInputs();
    setCaption("絞込み");
    buildGrid();
    Show(true);
    return answer_;
}

void FrmFilter::clearInputs() {
    BlockEvents quiet(*this);
    for (forms::Control* c : controls()) {
        // The try is inside the loop, so a control that throws is skipped and the rest are still
        // cleared.
        try {
            if (auto* t = dynamic_cast<forms::TextBox*>(c)) t->setText("");
            else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) n->clear();
            else if (auto* l = dynamic_cast<forms::ListControl*>(c); l && l->ListCount() > 0) l->setListIndex(-1);
        } catch (...) {
        }
    }
}

// Finds the first row with that name in the hidden column; rows count from 1, so 0 means not
// found.
long FrmFilter::rowOf(const std::string& colName) {
    for (long r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(ColName, static_cast<int>(r)) == colName) return r;
    return 0;
}

void FrmFilter::labelCell(long col, long row, const std::string& text) {
    spd_.SetupCellTypeLabel(col, row, text, true, 2, 2, false);
    spd_.CellBackColor(col, row, kLabelColor);
}

// The cell type is the only mark of a disabled value: valueOf and clearRow both rely on it.
bool FrmFilter::isLabel(long col, long row) { return spd_.CellType(col, row) == forms::CellTypeStaticText; }

// A label (a disabled value) counts as empty.
std::string FrmFilter::valueOf(long col, long row) { return isLabel(col, row) ? std::string() : spd_.CellValue(col, row); }

void FrmFilter::buildGrid() {
    building_ = true;
    BlockEvents quiet(*this);
    Spd.setReDraw(false);
    // Old rows are dropped first; the loop below then adds them singly, so grid row i shows filter
    // column i. Without a filter the grid stays empty.
    Spd.setMaxRows(0);
    Spd.setMaxCols(7);
    Spd.setEditEnterAction(5);
    Spd.setDisplayRowHeaders(false);
    spd_.ColWidth(ColTitle, 20);
    spd_.ColWidth(ColValue1, 15);
    spd_.ColWidth(ColValue2, 15);
    spd_.ColWidth(ColValue3, 15);
    spd_.ColWidth(ColMatch, 13);
    for (long c = 1; c <= 7; ++c) spd_.CellText(c, 0, " ");
    spd_.RowHeight(0, 10);
    spd_.CellHidden(ColName, -4, true);
    spd_.CellHidden(ColType, -4, true);
    for (long i = 1; filter_ && i <= filter_->ItemCount(); ++i) {
        Spd.setMaxRows(static_cast<int>(i));
        buildRow(i, i);
    }
    Spd.setReDraw(true);
    building_ = false;
}

void FrmFilter::buildRow(long row, long i) {
    ClsFilter& f = *filter_;
    const FilterColumn& d = f.column(i);
    spd_.SetupCellTypeEdit(ColName, row, 0, 255, 6, 1, false);
    spd_.SetupCellTypeEdit(ColType, row, 0, 255, 6, 1, false);
    spd_.CellValue(ColName, row, d.ColName);
    spd_.CellValue(ColType, row, d.ColType);
    spd_.SetupCellTypeLabel(ColTitle, row, d.ColTitle, true, 0, 2, false);
    spd_.CellBackColor(ColTitle, row, kLabelColor);

    const std::string& type = d.ColType;
    const std::string choices = f.SpdCboData(i);
    if (isTextKind(type)) {
        for (long k = 1; k <= 3; ++k) {
            // k = 3 gives ColValue1 + 2, so the three value columns must stay next to each other.
            const long col = ColValue1 + k - 1;
            // A disabled value becomes a label, which writeBack later reads as empty.
            if (!f.Enable(i, k)) {
                labelCell(col, row, " ");
                continue;
            }
            if (type == "String" && !choices.empty()) {
                spd_.SetupCellTypeComboBox(col, row, f.ComboEdit(i, k));
                spd_.CellCboData(col, row, choices);
            } else {
                spd_.SetupCellTypeEdit(col, row, 0, 255, 6, 1, false);
            }
            spd_.CellValue(col, row, f.COLDATA(i, k));
        }
    } else if (type == "Date") {
        for (long col : {static_cast<long>(ColValue1), static_cast<long>(ColValue3)})
            spd_.SetupCellTypeDate(col, row, 1, d.Century, d.DateFormatKbn, d.Separator);
        labelCell(ColValue2, row, "～");
        spd_.CellValue(ColValue1, row, f.COLDATA(i, 1));
        // A range has two values in the filter but three cells in the grid: value 2 goes to the
        // third cell, past the ～ label.
        spd_.CellValue(ColValue3, row, f.COLDATA(i, 2));
    } else if (ColumnKind(type)) {
        for (long col : {static_cast<long>(ColValue1), static_cast<long>(ColValue3)})
            spd_.SetupCellTypeFloat(col, row, 1, numberText(d.MaxValue), numberText(d.MinValue), d.DecimalPlaces,
                                    d.Money, d.Comma);
        labelCell(ColValue2, row, "～");
        spd_.CellValue(ColValue1, row, f.COLDATA(i, 1));
        spd_.CellValue(ColValue3, row, f.COLDATA(i, 2));
    } else {
        // A row of any other type takes no input; autoMatch and writeBack pass over it too.
        for (long col = ColValue1; col <= ColValue3; ++col) labelCell(col, row, "");
    }

    spd_.SetupCellTypeComboBox(ColMatch, row, false);
    // The prefecture row offers kMatchYes alone, with neither the empty item nor kMatchNo.
    spd_.CellCboData(ColMatch, row, d.ColName == kPrefectureField ? std::string(kMatchYes) : kMatchList);
    spd_.CellCboSelValue(ColMatch, row, 0, d.Match);
}

// Keeps the match mode in step with the values after an edit, reading the type from the hidden
// column.
void FrmFilter::autoMatch(long, long row) {
    const std::string type = spd_.CellValue(ColType, row);
    bool empty;
    if (isTextKind(type)) {
        empty = valueOf(ColValue1, row).empty() && valueOf(ColValue2, row).empty() && valueOf(ColValue3, row).empty();
    } else if (type == "Date") {
        empty = valueOf(ColValue1, row).empty() && valueOf(ColValue3, row).empty();
    } else if (ColumnKind(type)) {
        double a = 0, b = 0;
        dao::parseNumber(valueOf(ColValue1, row), a);
        dao::parseNumber(valueOf(ColValue3, row), b);
        // Zero counts as no bound: 0 and 0 make the row empty, 0 and 500 do not.
        empty = a == 0 && b == 0;
    } else {
        return;
    }
    long current = -2;
    const std::string mode = spd_.CellCboSelValue(ColMatch, row, current);
    // An emptied row loses its mode; a filled one gets kMatchYes only if it had none, so a chosen
    // kMatchNo stays.
    if (empty) spd_.CellCboSelValue(ColMatch, row, 0, "");
    else if (mode.empty()) spd_.CellCboSelValue(ColMatch, row, 0, kMatchYes);
}

// Needs no test of filter_, since rows exist only when buildGrid had a filter. A caller that is
// not a FilterShiReloadTarget is simply not told.
void FrmFilter::prefectureChanged(long row) {
    filter_->COLDATA(kPrefectureField, 1, valueOf(ColValue1, row));
    if (auto* host = dynamic_cast<FilterShiReloadTarget*>(caller_)) host->FilterShiReload(*filter_);
    // The caller may have changed the filter, so the rows are made anew; building_ stops the
    // refilled prefecture cell from leading back here.
    buildGrid();
}

void FrmFilter::clearRow(long row) {
    if (row < 1 || row > Spd.MaxRows()) return;
    // The prefecture condition survives both clear buttons, as clearAll also goes through here.
    if (spd_.CellValue(ColName, row) == kPrefectureField) return;
    BlockEvents quiet(*this);
    // The loop runs on to ColMatch because events are blocked and autoMatch will not clear the
    // mode.
    for (long col = ColValue1; col <= ColMatch; ++col) {
        if (isLabel(col, row)) continue;
        if (spd_.CellType(col, row) == forms::CellTypeComboBox) spd_.CellCboSelIndex(col, row, -1);
        spd_.CellValue(col, row, "");
    }
}

void FrmFilter::clearAll() {
    for (long r = 1; r <= Spd.MaxRows(); ++r) clearRow(r);
}

void FrmFilter::writeBack() {
    // Shown without Disp (as every form is opened by the walks) it has no filter to write into.
    if (!filter_) return;
    ClsFilter& f = *filter_;
    for (long r = 1; r <= Spd.MaxRows(); ++r) {
        const std::string name = spd_.CellValue(ColName, r);
        const std::string type = spd_.CellValue(ColType, r);
        long sel = -2;
        const std::string mode = spd_.CellCboSelValue(ColMatch, r, sel);
        if (isTextKind(type)) {
            for (long k = 1; k <= 3; ++k) f.COLDATA(name, k, valueOf(ColValue1 + k - 1, r));
        } else if (type == "Date") {
            f.COLDATA(name, 1, valueOf(ColValue1, r));
            f.COLDATA(name, 2, valueOf(ColValue3, r));
        } else if (ColumnKind(type)) {
            for (long k : {1L, 2L}) {
                const std::string v = valueOf(k == 1 ? ColValue1 : ColValue3, r);
                // A blank number is stored as "0": a blank lower cell with 500 above it gives "0"
                // and "500".
                f.COLDATA(name, k, v.empty() ? "0" : v);
            }
        } else {
            // Skips the Match call below as well, so the filter's mode for such a column stays as
            // it was.
            continue;
        }
        f.Match(name, mode);
    }
}

}  // namespace core
