// The grid and row transfer of the public-format record: a layout laid out in a grid, whole files
// moved between a text file and a grid, and values copied to and from a database row.
#include "core/grid/cla_spread.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "platform/dao/recordset.h"
#include "platform/forms/grid.h"

namespace exchange {

// The layout's column i stands at grid column i + startColNo_ - 1, so 130 columns with a start of
// 3 need 132 grid columns and the first one lands at column 3. With bDefSpread, columns 1 and 2
// belong to the row number and the delete box; a start below 3 would then lay data columns over
// them. obSpd.Spd must be set before the call. An exception answers false and may leave the grid
// half set up.
bool clsPubFmt2025::InitSpread(core::ClaSpread& obSpd, bool bDefSpread) {
    try {
        forms::Grid& g = *obSpd.Spd;
        g.setMaxRows(0);
        g.setMaxCols(DataCnt() + startColNo_ - 1);
        if (bDefSpread) {
            obSpd.SetupCellTypeFloat(1, -1, 1, "9999", "0", 0, false, false);
            obSpd.SetupCellTypeButton(1, 0, true, "初期行番号");
            obSpd.CellHidden(1, -4, true);
            obSpd.SetupCellTypeCheck(2, -1, true, "");
            obSpd.SetupCellTypeButton(2, 0, true, "削除");
            obSpd.CellHidden(2, -4, true);
        }
        for (std::int32_t i = 1; i <= DataCnt(); ++i) {
            const UniFmtData& c = mUniFmtData[static_cast<std::size_t>(i - 1)];
            const long col = i + startColNo_ - 1;
            if (c.isText())
                obSpd.SetupCellTypeEdit(col, -1, 0, c.Length, 6, 1, false);
            else
                obSpd.SetupCellTypeFloat(col, -1, 1, c.MaxValue, c.MinValue, c.SmallNum, false, false);
            obSpd.SetupCellTypeButton(col, 0, true, c.ColTitle);
            obSpd.SetupCellMaxWidth(col, 0, -1);
            if (bDefSpread) obSpd.CellBackColor(col, -1, c.NaviNo != 0 ? 0xFDE2E1 : 0xFFFFFF);  // RGB(225, 226, 253)
        }
        obSpd.RowHeight(0, 30);
        return true;
    } catch (...) {
        return false;
    }
}

// Every line passes through the record's own values on its way to the grid, so whatever the record
// held before is gone afterwards.
bool clsPubFmt2025::File2SpreadJIREI(core::ClaSpread& obSpd, const std::string& szFullPath, bool bDefSpread) {
    forms::Grid* g = obSpd.Spd;
    if (!g || !FileReadOpenText(szFullPath)) {
        FileCloseText();
        return false;
    }
    try {
        // Painting is off while rows are added one by one; both ways out below switch it on again,
        // and a new exit must do so too.
        g->setReDraw(false);
        g->setMaxRows(0);
        long row = 0;
        while (!FileEOFText()) {
            FileReadExJIREI(0);
            obSpd.InsertRow(-3, 1);
            ++row;
            // The number is stored as a cell value, so it still tells the line's place in the file
            // if the rows are reordered later.
            if (bDefSpread) obSpd.CellValue(1, row, static_cast<double>(row));
            for (std::int32_t i = 1; i <= DataCnt(); ++i) {
                const dao::Variant& v = mUniFmtData[static_cast<std::size_t>(i - 1)].value;
                const long col = i + startColNo_ - 1;
                if (v.isNumber())
                    obSpd.CellValue(col, row, v.toDouble());
                else
                    obSpd.CellValue(col, row, v.toText());
            }
        }
        FileCloseText();
        g->setReDraw(true);
        return true;
    } catch (...) {
        FileCloseText();
        g->setReDraw(true);
        return false;
    }
}

// The record is the carrier here as well: each row overwrites its values before the line is
// written. The answer comes from FileCloseText, so a failed write to the disk makes it false.
bool clsPubFmt2025::Spread2File_Jirei(core::ClaSpread& obSpd, const std::string& szFullPath) {
    forms::Grid* g = obSpd.Spd;
    if (!g || !FileWriteOpenText(szFullPath, true)) {  // lets go for its callers
        FileCloseText();
        return false;
    }
    try {
        for (long row = 1; row <= g->MaxRows(); ++row) {
            for (std::int32_t i = 1; i <= DataCnt(); ++i) {
                UniFmtData& c = mUniFmtData[static_cast<std::size_t>(i - 1)];
                const std::string t = obSpd.CellValue(i + startColNo_ - 1, row);
                // A numeric column gets a number whatever the cell holds: an empty cell gives 0,
                // and "12 3abc" gives 123 because leadingValue ignores blanks and stops at the
                // first character that is no part of a number.
                if (c.isText())
                    c.value = dao::Variant(t);
                else
                    c.value = t.empty() ? dao::Variant(0.0) : dao::Variant(pubformat::leadingValue(t));
            }
            FileWrite_JireiH23(true);  // a failed line is passed over
        }
        return FileCloseText();
    } catch (...) {
        FileCloseText();
        return false;
    }
}

// Each column has its own try, so one whose field cannot be read keeps its former value and the
// others are still filled; clear the record first if old values must not remain. Null becomes an
// empty text in a text column; Null, Empty and "" become 0 in a numeric one.
bool clsPubFmt2025::RsToObj(dao::Recordset& rs) {
    for (UniFmtData& c : mUniFmtData) {
        try {
            const dao::Variant v = rs[c.FieldName].value();
            if (c.isText())
                c.value = v.isNull() ? dao::Variant(std::string()) : v;
            else
                c.value = v.isNull() || v.isEmpty() || (v.isText() && v.text().empty()) ? dao::Variant(0.0) : v;
        } catch (...) {
        }
    }
    return true;
}

// The way back, with the same replacements, so no Null is handed to the row. Opening the row for
// editing and saving it are left to the caller.
bool clsPubFmt2025::ObjToRs(dao::Recordset& rs) {
    for (const UniFmtData& c : mUniFmtData) {
        try {
            const dao::Variant& v = c.value;
            if (c.isText())
                rs[c.FieldName] = v.isNull() || v.isEmpty() ? dao::Variant(std::string()) : v;
            else
                rs[c.FieldName] = v.isNull() || v.isEmpty() || (v.isText() && v.text().empty()) ? dao::Variant(0.0) : v;
        } catch (...) {
        }
    }
    return true;
}

}  // namespace exchange
