/*
 * Runs a modal dialog over one row of a grid that belongs to the caller. Disp keeps a pointer to
 * that grid, LoadBreakdown copies the row's grades and items in, and each edit of a class or a
 * grade sends the items through RecalcBreakdown. Nothing reaches the caller's grid until the form
 * unloads: onUnload calls StoreBreakdown only when OK has set result_ to -1. Loading and storing
 * walk the grade boxes in the same order, 19, 0, 1, 2, 3, 4, which must match the caller's six
 * adjoining grade columns.
 */
#include "opinion/SO_OPT_11_1.h"

#include <exception>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/file_settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "opinion/comparison_arithmetic.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"

namespace {
// The class boxes by class, in the order the grades are combined.
struct ClassBox {
    const char* name;
    int box;
};
// The names must equal the entries of the class drop-down set in build(), because RecalcBreakdown
// compares the cell text with them. The box captions cannot serve for this: その他 is shown there as
// 他.
constexpr ClassBox kClasses[] = {{"交通", 0}, {"環境", 1}, {"行政", 2}, {"その他", 3}, {"街路", 19}};
// Each item takes three columns of the caller's row, so ten items fill thirty: with the first at
// 39, item 10 starts at 39 + 27 = 66 and ends at 68.
constexpr int kItemRows = 10;
constexpr int kTotalRow = 11;
}  // namespace

SO_OPT_11_1::SO_OPT_11_1() : SO_OPT_11_1("SO_OPT_11_1", false) {}

// gradesAsText_ is set before the body runs, since build() already chooses the grade column's
// range by it.
SO_OPT_11_1::SO_OPT_11_1(const std::string& name, bool gradesAsText) : Form(name, "場所的修正の格差内訳"),
                                                                         gradesAsText_(gradesAsText) {
    setDialog(true);
    build();
}

SO_OPT_04_1::SO_OPT_04_1() : SO_OPT_11_1("SO_OPT_04_1", true) {}

void SO_OPT_11_1::build() {
    auto& g = vaSpread2.add(1);
    g.setMaxCols(4);
    g.setMaxRows(kTotalRow);
    const char* heads[] = {"", "条件", "和積", "内容", "格差"};
    for (int col = 1; col <= 4; ++col) g.SetText(col, 0, heads[col]);
    g.setCol(1), g.setRow(-1);
    g.setCellType(forms::CellTypeComboBox);
    g.setTypeComboBoxList("街路\t交通\t環境\t行政\tその他");
    // Column 2 stays hidden and is not exchanged with the caller; the method in force is the
    // caption of Label2[2].
    g.setColHiddenAt(2, true);
    g.setCol(3), g.setRow(-1);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(20);
    g.setTypeMaxEditLenChars(true);
    g.setCol(4), g.setRow(-1);
    g.setCellType(forms::CellTypeFloat);
    g.setTypeFloatDecimalPlaces(1);
    g.setTypeFloatMin(gradesAsText_ ? -999.9 : -99999999.99);
    g.setTypeFloatMax(gradesAsText_ ? 999.9 : 99999999.99);
    g.setColWidth(1, 6), g.setColWidth(3, 20), g.setColWidth(4, 7);
    for (int col : {1, 3}) {
        g.setCellProp(col, kTotalRow, forms::CellProp::BackColor, 0xDFDFDFL);
        g.setCellProp(col, kTotalRow, forms::CellProp::Lock, 1L);
    }
    g.setCellProp(4, kTotalRow, forms::CellProp::BackColor, opinion::kRed);
    g.setCellProp(4, kTotalRow, forms::CellProp::ForeColor, opinion::kWhite);
    g.setCellProp(4, kTotalRow, forms::CellProp::Lock, 1L);
    g.SetText(2, kTotalRow, "積");
    const char* const captions[] = {"交通", "環境", "行政", "他"};
    for (int i = 0; i < 4; ++i) {
        ImNumber1.add(i).setFormat("##0.0");
        Label1.add(i).setCaption(captions[i]);
    }
    ImNumber1.add(19).setFormat("##0.0");
    Label1.add(19).setCaption("街路");
    ImNumber1.add(4).setFormat("##0.0");
    Label1.add(4).setCaption("場所的修正");
    for (int i : {19, 0, 1, 2, 3, 4}) {
        ImNumber1[i].setRange(-99999.9, 99999.9);
        ImNumber1[i].setSize(900, 0);
    }
    Label2.add(2).setCaption("和");
    cmdOK.setCaption("OK");
    cmdCancel.setCaption("キャンセル");
    List1.setVisible(false);
    // The list of 内容 comes and goes beside the grid: its room stays, so the grid's cells never
    // move under the pointer and the dialog keeps its size and place.
    List1.setHoldsPlace(true);
    List1.setSize(3000, 0);

    using forms::stretch;
    row({&Label1[19], &ImNumber1[19], &Label1[0], &ImNumber1[0], &Label1[1], &ImNumber1[1], &Label1[2], &ImNumber1[2],
         &Label1[3], &ImNumber1[3], stretch()});
    row({&Label1[4], &ImNumber1[4], &Label2[2], stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&g).item, forms::Cell(&List1).item}, nullptr, true);
    row({stretch(), &cmdOK, &cmdCancel});

    // Only a class or a grade changes the sums. The row test also leaves out the total row, so the
    // total RecalcBreakdown writes there cannot start another calculation.
    g.onCellChange = [this](int col, int row) {
        if (row >= 1 && row <= kItemRows && (col == 1 || col == 4)) RecalcBreakdown();
    };
    g.onLeaveCell = [this](int, int, int col, int row, bool&) { Mst_Disp(col, row); };
    g.onGotFocus = [this] { grid().setImeOpen(false); };
    // The choice goes to the cell Mst_Disp noted last, with the padding blanks at its end cut off.
    List1.onClick = [this] {
        std::string t = List1.text();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (pickCol_ > 0 && pickRow_ > 0) grid().SetText(pickCol_, pickRow_, t);
        List1.setVisible(false);
    };
    cmdOK.onClick = [this] {
        result_ = -1;
        Unload();
    };
    cmdCancel.onClick = [this] {
        result_ = 0;
        Unload();
    };
    // Starting from 0 makes the close box count as Cancel, as only cmdOK sets another value.
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
        result_ = 0;
    };
    // Last chance to write back: the boxes and the item grid are still filled here. A row of 0
    // means no caller row, so nothing is stored.
    onUnload = [this] {
        if (result_ == -1 && caller_ && row_ > 0) StoreBreakdown();
        MduWnd::SaveWindowPos(*this);
    };
}

int SO_OPT_11_1::Disp(forms::Grid& grid, int row, const std::string& mode, int firstItem, int lastItem, int firstGrade) {
    caller_ = &grid;
    row_ = row;
    firstItem_ = firstItem;
    lastItem_ = lastItem;
    firstGrade_ = firstGrade;
    // The method goes in before the load, because every recalculation reads it from this caption.
    Label2[2].setCaption(mode);
    // Show(true) returns once the dialog is closed, so result_ is final when it is handed back.
    if (row != 0) LoadBreakdown();
    Show(true);
    return result_;
}

// The options are tested in turn and the last one set to 1 wins; with none set the caption stays.
// Disp replaces the caption with its own mode.
void SO_OPT_11_1::DISP_INIT() {
    const auto& o = core::fileSettings();
    if (o.Set01Options[6] == 1) Label2[2].setCaption("和");
    if (o.Set01Options[7] == 1) Label2[2].setCaption("積整");
    if (o.Set01Options[8] == 1) Label2[2].setCaption("積小");
}

void SO_OPT_11_1::LoadBreakdown() {
    auto& g = grid();
    for (int r = 1; r <= kTotalRow; ++r)
        for (int col = 1; col <= 4; ++col)
            if (!(r == kTotalRow && col == 2)) g.SetText(col, r, "");
    // Commas are dropped first, so that a cell showing 1,234.5 is read as 1234.5.
    auto number = [&](int col) {
        std::string t;
        for (char ch : caller_->GetText(col, row_))
            if (ch != ',') t += ch;
        return QvGlobal::LeadingNumber(t);
    };
    const int boxes[] = {19, 0, 1, 2, 3, 4};
    // With the first grade at column 30 the boxes take 30 街路, 31 交通, 32 環境, 33 行政, 34 その他 and 35
    // the correction.
    for (int i = 0; i < 6; ++i) ImNumber1[boxes[i]].setValue(number(firstGrade_ + i));
    g.SetText(4, kTotalRow, caller_->GetText(firstGrade_ + 5, row_));
    for (int i = 1; i <= kItemRows; ++i) {
        const int base = firstItem_ + 3 * (i - 1);
        // Stops at the last item column, so a shorter range never reads into the columns behind
        // it. StoreBreakdown has the same stop.
        if (base + 2 > lastItem_) break;
        g.SetText(1, i, caller_->GetText(base, row_));
        g.SetText(3, i, caller_->GetText(base + 1, row_));
        g.SetText(4, i, caller_->GetText(base + 2, row_));
    }
    LockGradesGiven();
}

void SO_OPT_11_1::LockGradesGiven() {
    // The class grades and the 場所的修正 are the items' while there are items: grey then, and the
    // user's to type where the breakdown holds none.
    auto& g = grid();
    bool given = false;
    // A class without a grade, or a grade without a class, already counts as an item; a 内容 alone
    // does not lock the boxes.
    for (int r = 1; r <= kItemRows && !given; ++r) given = !g.GetText(1, r).empty() || !g.GetText(4, r).empty();
    for (int box : {19, 0, 1, 2, 3, 4}) ImNumber1[box].setLocked(given);
}

// Adds the grades by class, combines the five sums and puts the results into the boxes and the
// total row. Two 交通 items of 1.5 and 2.0 give sums[0] = 3.5, which goes to box 0. Once the last
// item is cleared, the boxes are unlocked and handed sums of 0.
void SO_OPT_11_1::RecalcBreakdown() {
    LockGradesGiven();
    auto& g = grid();
    double sums[5] = {0, 0, 0, 0, 0};
    for (int r = 1; r < g.MaxRows(); ++r) {
        try {
            const std::string cls = g.GetText(1, r);
            int k = -1;
            for (int i = 0; i < 5; ++i)
                if (cls == kClasses[i].name) k = i;
            const double grade = QvGlobal::LeadingNumber(g.GetText(4, r));
            // A grade whose class is empty or unknown adds nothing.
            if (k >= 0 && grade != 0) sums[k] += grade;
        } catch (const std::exception&) {
        }
    }
    for (double& s : sums) s = opinion::Round1(s);
    const auto method = opinion::CombinationOf(Label2[2].caption());
    // The dialog's own total leaves a sum as it stands; the row rounds it when it takes it over.
    const double total = opinion::GroupCorrection(method, {sums, sums + 5});
    // The items' sums take the place of grades typed before the items came: said, grade by grade.
    constexpr const char* kFrom = "内訳の格差率から求めた";
    for (int i = 0; i < 5; ++i) ImNumber1[kClasses[i].box].replaceTyped(sums[i], kClasses[i].name, kFrom);
    ImNumber1[4].replaceTyped(total, Label1[4].caption(), kFrom);
    g.SetText(4, kTotalRow, opinion::NumberText(total));
}

void SO_OPT_11_1::StoreBreakdown() {
    const int boxes[] = {19, 0, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) caller_->SetText(firstGrade_ + i, row_, ImNumber1[boxes[i]].text());
    auto& g = grid();
    for (int i = 1; i <= kItemRows; ++i) {
        const int base = firstItem_ + 3 * (i - 1);
        if (base + 2 > lastItem_) break;
        caller_->SetText(base, row_, g.GetText(1, i));
        caller_->SetText(base + 1, row_, g.GetText(3, i));
        // The worksheet keeps the grade as a number, the older form as the text shown.
        const std::string grade = g.GetText(4, i);
        // An empty grade stays empty in both forms, so an unused item does not come back as 0.
        caller_->SetText(base + 2, row_, gradesAsText_ || grade.empty()
                                             ? grade
                                             : opinion::NumberText(QvGlobal::LeadingNumber(grade)));
    }
}

void SO_OPT_11_1::Mst_Disp(int col, int row) {
    if (col < 1 || row < 1) return;
    // The cell is noted before the column test, but the list shows only for 内容 in an item row, so
    // a pick can only land there.
    pickCol_ = col;
    pickRow_ = row;
    List1.setVisible(false);
    List1.Clear();
    if (col != 3 || row >= grid().MaxRows()) return;
    List1.setBackColor(0x800000);
    try {
        // Shown only with something to pick: an empty master opens no empty box.
        KELMAR::FillMasterPicker(48, List1);
    } catch (const std::exception&) {
        // A missing master leaves the list empty and hidden.
        List1.setVisible(false);
    }
}
