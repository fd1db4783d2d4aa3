/*
 * Moves printed page numbers between the print window's grid and the 主テーブル of their own database,
 * one record per pair of land and form. Saving and loading walk the same block of cells and seek
 * the same two-part key on IDX1, land first and form second, so the grid's land column and header
 * row have to be filled before either runs. Both create the database when it does not exist yet.
 */
#include "store/page_numbers.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/text/decimal_text.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace SOU_SOUZO {

namespace {

// Turns 12.0 into "12" and 2.5 into "2.5". Fifteen significant digits keep 0.1 from showing as
// 0.10000000000000001, and the longest such text still fits the 32 characters.
std::string numberText(double v) {
    if (v == std::floor(v)) return text::FixedDecimals(v, 0);
    // The shortest form that keeps the digits a stored number carries.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

std::string PageNumberPath() { return store::valuationFilePath("SO_Page.MDB"); }

void CreatePageNumberDatabase(const std::string& path) { store::createDatabase(path, store::pageNumberDatabase()); }

void SavePrintPageNumbers(const forms::Grid& grid) {
    // The lands another program deleted meanwhile get no numbers; the others are saved.
    std::vector<std::string> lands;
    for (int row = 1; row <= grid.MaxRows(); ++row) lands.push_back(grid.GetText(PageNumberLandColumn, row));
    const std::set<std::string> gone = RefuseSaveOfGoneLands(lands);
    const std::string path = PageNumberPath();
    if (!QvGlobal::FileExists(path)) CreatePageNumberDatabase(path);
    {
        dao::Database db = dao::Database::open(path);
        store::Transaction t(db);
        {
            // The inner block closes the recordset before the commit, and the outer one ends the
            // database's scope before the message box waits for the user.
            dao::Recordset rs = db.openTable("主テーブル", "IDX1");
            for (int row = 1; row <= grid.MaxRows(); ++row) {
                const std::string land = grid.GetText(PageNumberLandColumn, row);
                if (gone.count(land)) continue;
                for (int col = PageNumberFirstFormColumn; col <= grid.MaxCols(); ++col) {
                    const std::string form = grid.GetText(col, 0);
                    // A pair already stored is edited in place, so saving twice leaves one record
                    // per land and form.
                    rs.Seek("=", {land, form});
                    if (rs.NoMatch()) rs.AddNew();
                    else rs.Edit();
                    rs["標準地番号"] = land;
                    rs["様式名"] = form;
                    rs["頁番号"] = profile::leadingNumber(grid.GetText(col, row));
                    rs.Update();
                }
            }
        }
        t.commit();
    }
    forms::MsgBox("頁番号を保存しました。", forms::vbInformation);
}

void ClearPrintPageNumbers(forms::Grid& grid) {
    for (int row = 1; row <= grid.MaxRows(); ++row)
        for (int col = PageNumberFirstFormColumn; col <= grid.MaxCols(); ++col) grid.SetText(col, row, "");
}

bool LoadPrintPageNumber(forms::Grid& grid) {
    const std::string path = PageNumberPath();
    if (!QvGlobal::FileExists(path)) {
        CreatePageNumberDatabase(path);
        forms::MsgBox("保存している頁番号はありません！", forms::vbExclamation);
        return false;
    }
    // Needed because the loop below writes only the nonzero numbers it finds: without it, a cell
    // with no record would keep its earlier text.
    ClearPrintPageNumbers(grid);
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        const std::string land = grid.GetText(PageNumberLandColumn, row);
        for (int col = PageNumberFirstFormColumn; col <= grid.MaxCols(); ++col) {
            rs.Seek("=", {land, grid.GetText(col, 0)});
            if (rs.NoMatch()) continue;
            const double page = rs["頁番号"].toDouble();
            if (page != 0) grid.SetText(col, row, numberText(page));
        }
    }
    return true;
}

}  // namespace SOU_SOUZO
