/*
 * Moves a worksheet grid between the screen and its database, with figures in one table and texts
 * in another, and reads the version stamp kept outside that database. On a plain load and on a
 * save the grid itself says which cells are numbers, so cell types must be set before either and
 * agree between them. Loading expects a cleared grid, since zeros and empty texts are skipped;
 * saving replaces the stored cells as a whole. The length check and the comparison with the loaded
 * state are separate steps that the save does not make itself.
 */
#include "opinion/older_worksheets.h"

#include "platform/shell/read_file.h"

#include <algorithm>
#include <exception>

#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace opinion {

// "1,234,567" is parsed as "1234567"; a text without commas is parsed directly, without the copy.
double CellNumber(const std::string& t) {
    if (t.empty()) return 0;
    if (t.find(',') == std::string::npos) return QvGlobal::LeadingNumber(t);
    std::string s;
    for (char ch : t)
        if (ch != ',') s += ch;
    return QvGlobal::LeadingNumber(s);
}

void ClearGridText(forms::Grid& g, int cols) {
    // Without rows the block below would run from row 1 to row 0.
    if (g.MaxRows() < 1) return;
    g.setReDraw(false);
    const bool block = g.BlockMode();
    g.setBlockMode(true);
    g.setCol(1);
    g.setCol2(cols);
    g.setRow(1);
    g.setRow2(g.MaxRows());
    g.Action(forms::ActionClearText);
    g.setBlockMode(block);
    // Block mode goes back to what the caller had, but redraw ends switched on whatever it was
    // before.
    g.setReDraw(true);
}

// `found` tells a missing head row from one stored with an empty office and 0 rows; null fields
// read as "" and 0.
OlderSheetHead ReadSheetHead(dao::Database& db) {
    OlderSheetHead h;
    auto head = db.openTable("主テーブル", "IDX1");
    head.Seek("=", {1.0});
    if (head.NoMatch()) return h;
    h.found = true;
    h.office = KELMAR::NullToText(head["署"].value()).toText();
    h.maxRow = KELMAR::NullToZero(head["最大行"].value()).toDouble();
    return h;
}

namespace {

// One pass over a grid table rather than one seek per cell.
template <class Fn>
void eachStoredCell(dao::Database& db, const char* table, int rows, int cols, Fn&& fn) {
    // An empty text or a 0 puts nothing into a cleared grid: those records are not fetched.
    const bool numbers = std::string(table) == "SS実数テーブル";
    // The unary plus keeps the key's index out: one pass over the table reads each page once, where
    // the index would read its own pages and then the table's for every cell.
    auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 値 FROM ") + table +
                                   " WHERE +頁番号 = 1 AND +SS番号 = 0 AND +行番号 >= 1 AND +行番号 <= ? AND +列番号 >= 1 AND "
                                   "+列番号 <= ?" +
                                   (numbers ? " AND 値 <> 0" : " AND 値 <> ''"),
                               {static_cast<double>(rows), static_cast<double>(cols)});
    // Fields are read by their position in the SELECT: 0 is 行番号, 1 is 列番号 and 2 is 値. A change to
    // the order there must be made here too.
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto v = rs[2].value();
        if (v.isNull()) continue;
        fn(text::wholeNumber<int>(rs[0].toDouble()).value_or(0), text::wholeNumber<int>(rs[1].toDouble()).value_or(0), v);
    }
}

}  // namespace

void LoadSheetCells(dao::Database& db, forms::Grid& g, int rows, int cols) {
    store::ReadBurst burst(db);
    eachStoredCell(db, "SS実数テーブル", rows, cols, [&](int r, int col, const dao::Variant& v) {
        // The cell's present type decides, not the table: a figure stored for a cell that is now
        // text is left out, and the text pass below does the reverse.
        if (!IsNumberCell(g, col, r)) return;
        const double d = v.toDouble();
        if (d != 0) g.SetText(col, r, NumberText(d));
    });
    eachStoredCell(db, "SS文字テーブル", rows, cols, [&](int r, int col, const dao::Variant& v) {
        // The grid was cleared before the load: an empty text changes nothing.
        std::string t = v.toText();
        if (!t.empty() && !IsNumberCell(g, col, r)) g.SetText(col, r, t);
    });
}

void LoadSheetColumns(dao::Database& db, forms::Grid& g, int rows, std::span<const StoredColumn> columns) {
    store::ReadBurst burst(db);
    int last = 0;
    // The highest stored column bounds the query: for stored columns 3, 7 and 12 it reads up to
    // 12, and those not listed are dropped in the callback. An empty list leaves 0, which matches
    // no record.
    for (const auto& c : columns) last = std::max(last, c.stored);
    auto place = [&](bool number) {
        // `number` is captured by value because it is a parameter of `place` and is gone once the
        // lambda is returned; the grid and the column list outlive both passes.
        return [&, number](int r, int stored, const dao::Variant& v) {
            // The loop does not stop at a match, so one stored column can fill several grid
            // columns: {3, true, 5} and {3, true, 9} put the same figure into 5 and 9. Here the
            // list's `number` picks the table, and the grid's cell types are not asked.
            for (const auto& c : columns) {
                if (c.stored != stored || c.number != number) continue;
                if (number) {
                    const double d = v.toDouble();
                    if (d != 0) g.SetText(c.gridCol, r, NumberText(d));
                } else {
                    g.SetText(c.gridCol, r, v.toText());
                }
            }
        };
    };
    eachStoredCell(db, "SS実数テーブル", rows, last, place(true));
    eachStoredCell(db, "SS文字テーブル", rows, last, place(false));
}

std::string ShownSheet::shown(const std::string& office, double rows, const forms::Grid& g, int cols) {
    // The separator keeps neighbouring cells apart: "12" and "3" would otherwise join to the same
    // text as "1" and "23". The grid's row count is included, so an added blank row counts as a
    // change.
    std::string out = office + '\x1f' + std::to_string(rows) + '\x1f' + std::to_string(g.MaxRows());
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int col = 1; col <= cols; ++col) (out += '\x1f') += g.GetText(col, r);
    return out;
}

void ShownSheet::take(const std::string& office, double rows, const forms::Grid& g, int cols) {
    taken_ = shown(office, rows, g, cols);
}

bool ShownSheet::same(const std::string& office, double rows, const forms::Grid& g, int cols) const {
    // With nothing taken the answer is false, so a sheet that was never taken, or was forgotten,
    // counts as changed.
    return taken_ && *taken_ == shown(office, rows, g, cols);
}

// Goes row by row from the left and stops at the first text that is too long: 100 characters pass,
// 101 do not. It has to run before SaveSheet, which does not check lengths.
bool TextsFitStore(forms::Grid& g, int rows, int cols, const std::function<std::string(int)>& title) {
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= cols; ++col) {
            if (IsNumberCell(g, col, r) || CharCount(g.GetText(col, r)) <= 100) continue;
            forms::MsgBox(std::to_string(r) + "行目の「" + title(col) + "」が100文字を超えているため保存できません。\n" +
                              "100文字以内にしてください。",
                          forms::vbExclamation);
            g.setActiveCell(col, r);
            return false;
        }
    return true;
}

void SaveSheet(dao::Database& db, const std::string& office, double maxRow, const forms::Grid& g, int rows, int cols) {
    store::Transaction t(db);
    {
        // The inner block destroys this recordset before the statements below run on the same
        // database.
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1.0});
        // Reuses the head row of page 1 when there is one, so repeated saves do not add further
        // rows.
        if (head.NoMatch()) {
            head.AddNew();
            head["頁番号"] = 1.0;
        } else {
            head.Edit();
        }
        head["署"] = office;
        head["最大行"] = maxRow;
        head.Update();
    }
    // No WHERE here: both tables are emptied, and only rows 1..rows and columns 1..cols come back.
    // A caller passing a smaller range drops the stored cells outside it.
    db.execute("DELETE FROM SS実数テーブル");
    db.execute("DELETE FROM SS文字テーブル");
    dao::Statement numbers = db.prepare("INSERT INTO SS実数テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)");
    dao::Statement texts = db.prepare("INSERT INTO SS文字テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)");
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= cols; ++col) {
            const bool number = IsNumberCell(g, col, r);
            // Each cell goes to exactly one table, blanks included: 20 rows of 10 columns make 200
            // inserts over the two statements. The parameters are row, column and value; the page
            // and SS numbers are fixed in the SQL.
            dao::Statement& insert = number ? numbers : texts;
            insert.bind(1, double(r));
            insert.bind(2, double(col));
            const std::string& text = g.GetText(col, r);
            insert.bind(3, number ? dao::Variant(CellNumber(text)) : dao::Variant(text));
            insert.run();
        }
    t.commit();
}

std::optional<std::string> StoredVersionStamp(const std::string& databaseFile) {
    const std::string ini = shell::resolveCase(store::valuationFilePath("SouzoFile.ini"));
    std::string bytes, why;
    // This read settles whether the record exists and can be read, before the key is looked up;
    // `why` stays empty when there is simply no file.
    if (!shell::readWholeFile(ini, bytes, &why)) {
        if (!why.empty()) return std::nullopt;  // there, and not to be read
        return std::string();                   // none: a file of a version before the records
    }
    if (bytes.empty()) return std::nullopt;
    return KELMAR::TrimBlanks(QvGlobal::ReadIni(databaseFile, "Ver", ini));
}

// Compared as text: "20191001" is below "20200101", an equal stamp is not, and "" is below any
// threshold that is not empty.
bool StampBelow(const std::optional<std::string>& stamp, const std::string& threshold) { return stamp && *stamp < threshold; }

}  // namespace opinion
