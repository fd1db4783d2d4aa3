/*
 * Lists the given city codes with their names and turns the cities the user ticks into ticks in
 * the calling wizard's case list. Disp clears the grid, fills it and shows the form modally. It
 * returns no selection: APPLY_SELECTION writes straight into the caller's vaSpread1 while the
 * picker is still open, and a refused selection keeps it open. Cities and cases are matched by the
 * numeric values of their prefecture and city codes.
 */
#include "exchange/pubformat/ui/FrmKenShiSelect.h"

#include <algorithm>
#include <cstdio>

#include "core/grid/kelmar_controls.h"
#include "core/base/context.h"
#include "core/base/window_pos.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "masters/codes/mdu_code.h"
#include "masters/db_access.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace exchange::pubformat::ui {

namespace {

forms::FormRegistration<FrmKenShiSelect> registrationOfFrmKenShiSelect("FrmKenShiSelect");

// Strips half-width blanks and tabs at both ends; a full-width space stays and counts in
// comparisons.
std::string trimmedText(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The city's name in the prefecture's city master of the master folder; "" when it is missing.
class CityMaster {
public:
    // One prefecture's database is kept open between calls, so codes that come sorted open each
    // file once. pref_ is set before the attempt, so a file that is missing or fails to open is
    // not tried again for the next city of that prefecture.
    std::string name(const std::string& pref, double city) {
        if (pref != pref_) {
            KELMAR::CloseDatabase(db_);
            pref_ = pref;
            open_ = false;
            const std::string path = masters::findFile(masters::joinPath(core::folders().MasterFolder, "mst_003_" + pref + ".MDB"));
            try {
                open_ = !path.empty() && KELMAR::OpenDatabase(db_, path);
            } catch (const std::exception&) {
                open_ = false;
            }
        }
        if (!open_) return {};
        try {
            auto rs = db_.openRecordset("SELECT 内容 FROM マスタ WHERE コード = ? ORDER BY コード", {city});
            if (rs.Eof()) return {};
            const dao::Variant v = rs[0].value();
            return v.isNull() || v.isEmpty() ? std::string() : v.toText();
        } catch (const std::exception&) {
            return {};
        }
    }
    ~CityMaster() { KELMAR::CloseDatabase(db_); }

private:
    dao::Database db_;
    std::string pref_;
    bool open_ = false;
};

}  // namespace

FrmKenShiSelect::FrmKenShiSelect() : Form("FrmKenShiSelect", "国土交通省統一フォーマットで作成された事例をマスタに読込") {
    setDialog(true);
    setSize(7600, 6400);
    Label1.setCaption("STEP 4-1 読込みたい市区町村を選択します。");
    Label1.setForeColor(0xC00000);
    const char* buttons[] = {"全事例適用", "他人事例適用", "キャンセル"};
    for (int i = 0; i < 3; ++i) Command1.add(i).setCaption(buttons[i]);
    Spd.setMaxCols(5);
    Spd.setMaxRows(0);
    const char* heads[] = {" ", "県コード", "県名", "市区町村コード", "市区町村名"};
    for (int c = 1; c <= 5; ++c) Spd.SetText(c, 0, heads[c - 1]);
    Spd.setCol(1);
    // Row -1 addresses the whole column, so the rows added later have the check box too.
    Spd.setRow(-1);
    Spd.setCellType(forms::CellTypeCheckBox);
    Spd.setTypeCheckCenter(true);
    const double widths[] = {3, 7, 10, 10, 20};
    for (int c = 1; c <= 5; ++c) Spd.setColWidth(c, widths[c - 1]);
    row({&Label1});
    row({&Spd});
    layout().rows.back().expand = true;
    row({&Command1[0], &Command1[1], forms::stretch(), &Command1[2]});
    Command1.onClick([this](int i) {
        // Cancel always closes; the other two close only when the selection was applied.
        if (i == 2 || APPLY_SELECTION(i == 0)) Hide();
    });
    Spd.onCellClick = [this](int col, int row) { gridClick(col, row); };
    // Remembers the row just left as the start of a Shift-click range; moves within a row or to
    // and from the heading do not count.
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (row >= 1 && newRow >= 1 && row != newRow) anchorRow_ = row;
    };
    // While the form is visible, closing it only hides it, which ends the modal Show in Disp; once
    // hidden, an unload goes through.
    onQueryUnload = [this](bool& cancel, int) {
        if (isVisible()) {
            cancel = true;
            Hide();
        }
    };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this); };
    onUnload = [this] { MduWnd::SaveWindowPos(*this); };
}

// The caller is kept as a plain pointer, not owned, and must outlive the modal Show.
void FrmKenShiSelect::Disp(KAN_WizPub2025* caller, std::vector<std::string> codes) {
    caller_ = caller;
    SPREAD_CLEAR();
    LOAD_KEN_SHI(std::move(codes));
    Show(true);
}

void FrmKenShiSelect::SPREAD_CLEAR() { Spd.setMaxRows(0); }

// Sorting brings the codes of a prefecture together, which CityMaster relies on to open each file
// once. Duplicates are not removed, so each code should come once. "13101" splits into "13" and
// "101"; anything shorter than 5 characters is passed over.
void FrmKenShiSelect::LOAD_KEN_SHI(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    MduCode::LoadPrefectureNames();
    CityMaster cities;
    for (const std::string& code : codes) {
        if (code.size() < 5) continue;
        const std::string pref = code.substr(0, 2), city = code.substr(2, 3);
        const int r = Spd.MaxRows() + 1;
        Spd.setMaxRows(r);
        Spd.SetText(1, r, "0");
        Spd.SetText(2, r, pref);
        Spd.SetText(3, r, MduCode::PrefectureName(pref));
        Spd.SetText(4, r, city);
        Spd.SetText(5, r, cities.name(pref, dao::vbVal(city)));
    }
}

// Ticks set earlier do not survive: each row is put back to "0" before the marked cities are
// applied. The appraiser's name is needed only when all is false, to leave that person's own cases
// out.
bool FrmKenShiSelect::APPLY_SELECTION(bool all) {
    if (!caller_) return false;
    const std::string me = trimmedText(caller_->ImText1[0].text());
    if (!all && me.empty()) {
        forms::MsgBox("評価員が指定されていません。", forms::vbExclamation);
        return false;
    }
    // Codes are compared as numbers, so "01" and "1" are the same prefecture.
    std::vector<std::pair<double, double>> marked;
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (dao::vbVal(Spd.GetText(1, r)) != 0) marked.emplace_back(dao::vbVal(Spd.GetText(2, r)), dao::vbVal(Spd.GetText(4, r)));
    forms::Grid& list = caller_->vaSpread1;
    for (int r = 1; r <= list.MaxRows(); ++r) {
        list.SetText(1, r, "0");
        // Columns 13 and 14 of the wizard's list are read as prefecture and city, column 9 as the
        // appraiser; these numbers must follow that list's layout.
        const double pref = dao::vbVal(list.GetText(13, r)), city = dao::vbVal(list.GetText(14, r));
        for (const auto& [p, c] : marked) {
            if (pref != p || city != c) continue;
            if (all || trimmedText(list.GetText(9, r)) != me) list.SetText(1, r, "1");
        }
    }
    if (marked.empty()) {
        forms::MsgBox("市区町村に印をつけてください！", forms::vbExclamation);
        return false;
    }
    return true;
}

void FrmKenShiSelect::gridClick(int col, int row) {
    KELMAR::ShiftClickTicks(Spd, anchorRow_, col, row);
}

}  // namespace exchange::pubformat::ui
