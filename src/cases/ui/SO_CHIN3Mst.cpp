/*
 * Edits a ten-row table whose only working copy is the grid. Loading prepares the database, Disp
 * fills the grid and blocks until the window is hidden, and the row commands only move text
 * between cells. Edits reach the database when the form is unloaded, as DATA_PUT writes the ten
 * rows in one transaction. Closing therefore hides and does not unload, and the active cell and
 * result_ carry the choice back to the caller.
 */
#include "cases/ui/SO_CHIN3Mst.h"

#include <cstdlib>
#include <string>

#include "cases/case_kinds.h"
#include "cases/ui/rental_arithmetic.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/common/print_v7_number.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/aux_databases.h"

namespace {
namespace chin3 {

forms::FormRegistration<SO_CHIN3Mst> c3Registration("SO_CHIN3Mst");

const char* const c3KHeads[] = {"", "代入", "地域名", "運用利回り", "償却期間", "保証金月数", "権利金月数", "基本利率"};
// Indexed by grid column, like c3KHeads. Columns 0 and 1 are the row number and the button and
// have no field; the number loops start at 3 because column 2 is text.
const char* const c3KFields[] = {"", "", "地域名", "r", "N", "cm", "dm", "kihon_r"};

// Zero becomes a blank cell and c3CellNumber reads a blank as 0, so an unset figure survives a
// load and a save. The cell holds at most two decimals, and that text is what DATA_PUT stores.
std::string c3NumberText(double v) {
    if (v == 0) return {};
    return PRINT_V7::FormatPattern(v, "###0.##");
}

double c3CellNumber(forms::Grid& g, int col, int row) { return std::atof(g.GetText(col, row).c_str()); }

}  // namespace chin3
}  // namespace

using namespace chin3;

SO_CHIN3Mst::SO_CHIN3Mst() : Form("SO_CHIN3Mst", "実質賃料－利回り表") {
    setDialog(true);
    setSize(7600, 5600);
    SSPanelTop.setBackColor(0x800000);
    Label3.setCaption("実質賃料－利回り表");
    Label3.setForeColor(0xFFFFFF);
    Label3.setFont("ＭＳ ゴシック", 10, true);
    cmdRow.add(0).setCaption("行挿入(&I)");
    cmdRow.add(1).setCaption("行削除(&I)");
    cmdOK.setCaption("OK");
    cmdOK.setVisible(false);
    cmdCancel.setCaption("閉じる");
    vaSpread1.setMaxCols(7);
    vaSpread1.setMaxRows(kRows);
    for (int c = 1; c <= 7; ++c) vaSpread1.SetText(c, 0, c3KHeads[c]);
    for (int r = 1; r <= kRows; ++r) {
        vaSpread1.SetText(0, r, std::to_string(r));
        vaSpread1.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(1, r, forms::CellProp::ButtonText, std::string("代入"));
    }
    const double widths[] = {0, 5, 14, 8, 7, 8, 8, 7};
    for (int c = 1; c <= 7; ++c) vaSpread1.setColWidth(c, widths[c]);
    vaSpread1.setSize(7300, 4000);
    row({&Label3}, &SSPanelTop);
    row({&SSPanelTop});
    row({&cmdRow[0], &cmdRow[1], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({forms::stretch(), &cmdOK, &cmdCancel}, &picBottom);
    row({&picBottom});
    vaSpread1.onButtonClicked = [this](int col, int r, bool) {
        if (col == 1) TakeRow(r);
    };
    cmdRow.onClick([this](int i) { i == 0 ? InsertRow() : DeleteRow(); });
    cmdOK.onClick = [this] { TakeRow(vaSpread1.ActiveRow()); };
    cmdCancel.onClick = [this] { Hide(); };
    onLoad = [this] { formLoad(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box hides: the caller still reads and unloads the table.
        if (mode == 0) {
            cancel = true;
            Hide();
        }
    };
    onUnload = [this] {
        // A failed save does not stop the unloading: the exception ends here as a message, and the
        // stored rows stay as they were because DATA_PUT rolls back before it throws on.
        try {
            DATA_PUT();
        } catch (const std::exception& e) {
            forms::MsgBox("利回り表を保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        }
        caller_ = nullptr;
    };
}

std::string SO_CHIN3Mst::path() const { return Sou_jirei::GetSoFilePath("CHIN3.MDB"); }

void SO_CHIN3Mst::formLoad() {
    const std::string p = path();
    try {
        if (QvGlobal::FileExists(p)) KELMAR::AddRentBaseRateField(p);
        else KELMAR::CreateRentTableDatabase(p);
    } catch (const std::exception& e) {
        forms::MsgBox("利回り表を開けませんでした。" + forms::errorWords(e), forms::vbExclamation);
    }
}

// Only TakeRow sets result_, so it is cleared first and a window that is merely closed returns
// false. For Qv_SO_S05 columns 5 to 7 are hidden, yet they are still loaded, shifted and saved.
bool SO_CHIN3Mst::Disp(forms::Form* caller) {
    caller_ = caller;
    result_ = false;
    const bool rental = caller && caller->name() == "Qv_SO_S05";
    for (int c = 5; c <= 7; ++c) vaSpread1.setColHiddenAt(c, rental);
    DATA_GET();
    Show(true);
    return result_;
}

void SO_CHIN3Mst::DATA_GET() {
    const std::string p = path();
    if (!QvGlobal::FileExists(p)) return;
    dao::Database db = dao::Database::open(p);
    auto rs = db.openTable("実質賃料計算表", "IDX1");
    for (int r = 1; r <= kRows; ++r) {
        // The row number is the key. A row without a record is skipped, and its cells keep what
        // they held.
        rs.Seek("=", {r});
        if (rs.NoMatch()) continue;
        vaSpread1.SetText(2, r, KELMAR::NullToText(rs["地域名"].value()).toText());
        for (int c = 3; c <= 7; ++c) vaSpread1.SetText(c, r, c3NumberText(KELMAR::NullToZero(rs[c3KFields[c]].value()).toDouble()));
    }
}

void SO_CHIN3Mst::DATA_PUT() {
    const std::string p = path();
    if (!QvGlobal::FileExists(p)) KELMAR::CreateRentTableDatabase(p);
    dao::Database db = dao::Database::open(p);
    db.beginTrans();
    try {
        auto rs = db.openTable("実質賃料計算表", "IDX1");
        for (int r = 1; r <= kRows; ++r) {
            // Blank rows are written too, so after a save each of the ten numbers has a record.
            rs.Seek("=", {r});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行"] = r;
            // 地域名 holds 20 characters: a longer name is cut there rather than losing the row.
            rs["地域名"] = cases::rental::LeftChars(vaSpread1.GetText(2, r), 20);
            for (int c = 3; c <= 7; ++c) rs[c3KFields[c]] = c3CellNumber(vaSpread1, c, r);
            rs.Update();
        }
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void SO_CHIN3Mst::TakeRow(int r) {
    if (r < 1 || r > kRows) return;
    // The caller reads the active row once the window is hidden, so the taken row has to be active
    // before Hide.
    vaSpread1.setActiveCell(2, r);
    result_ = true;
    Hide();
}

void SO_CHIN3Mst::InsertRow() {
    const int at = vaSpread1.ActiveRow();
    if (at < 1) return;
    bool lastHolds = false;
    for (int c = 2; c <= 7; ++c)
        if (!vaSpread1.GetText(c, kRows).empty()) lastHolds = true;
    if (lastHolds && forms::MsgBox("挿入すると最後の行のデータは欠落します。よろしいですか？",
                                   forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    // Copies from the bottom up, so that each row is read before it is overwritten: inserting at 8
    // moves 9 to 10, then 8 to 9, and blanks 8. Inserting at 10 skips the loop and only blanks
    // that row.
    for (int r = kRows; r > at; --r)
        for (int c = 2; c <= 7; ++c) vaSpread1.SetText(c, r, vaSpread1.GetText(c, r - 1));
    for (int c = 2; c <= 7; ++c) vaSpread1.SetText(c, at, "");
}

void SO_CHIN3Mst::DeleteRow() {
    const int n = vaSpread1.ActiveRow();
    if (n < 1) return;
    if (forms::MsgBox(std::to_string(n) + "行目を削除します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    // Runs downwards for the same reason: deleting 8 copies 9 to 8, then 10 to 9. Row 10 is
    // blanked afterwards, or its data would stand twice.
    for (int r = n; r < kRows; ++r)
        for (int c = 2; c <= 7; ++c) vaSpread1.SetText(c, r, vaSpread1.GetText(c, r + 1));
    for (int c = 2; c <= 7; ++c) vaSpread1.SetText(c, kRows, "");
}
