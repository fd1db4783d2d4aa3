// The store routines of T_sisan that move the table in hand between "SO_HJN.MDB" and the editor.
#include <cstdio>

#include "calc/comparison_table_rules.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_store.h"
#include "platform/text/whole_number.h"

namespace T_sisan {

namespace {

// A form passed in wins over the loaded one. The result is null when neither exists, and the
// callers then return without doing anything.
SO_HJN_1* editorOr(SO_HJN_1* editor) {
    if (editor) return editor;
    return dynamic_cast<SO_HJN_1*>(KELMAR::FindLoadedForm("SO_HJN_1"));
}

// The box indexes do not follow the order of the key: the set name is in box 3, the condition in 1
// and the item in 2. TableToEditor writes by the same mapping, so the two must change together.
tables::HjnKey keyOfBoxes(const SO_HJN_1& ed) {
    tables::HjnKey k;
    k.zone = ed.ImText1[0].text();
    k.setName = ed.ImText1[3].text();
    k.condition = ed.ImText1[1].text();
    k.item = ed.ImText1[2].text();
    k.zoneNumber = ed.ImNumber1[0].value();
    k.conditionNumber = ed.ImNumber1[1].value();
    return k;
}

// Ten significant digits hide binary rounding noise and drop trailing zeros: 0.1 + 0.2 gives "0.3"
// and 5.0 gives "5".
std::string hjnNumberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

// The key comes from the caller and not from the boxes, because the boxes may already name the
// next table while the cells still belong to the previous one.
HjnTable TableFromEditor(const SO_HJN_1& ed, const tables::HjnKey& key) {
    HjnTable t;
    t.key = key;
    t.category = ed.categoryIndex();
    t.digits = ed.digitsIndex();
    t.rounding = ed.roundingIndex();
    const int rows = ed.LastDataRow();
    const int cols = ed.LastDataCol();
    t.titles.resize(static_cast<std::size_t>(rows));
    t.differentials.resize(static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i) {
        t.titles[static_cast<std::size_t>(i) - 1] = ed.SS1.GetText(1, i);
        t.differentials[static_cast<std::size_t>(i) - 1] = ed.cellNumber(2, i);
    }
    t.matrixRows = rows;
    t.matrixColumns = cols;
    // Columns 1 and 2 hold the title and the differential, so rates start at column 3: 5 used
    // columns give a width of 3, and with 4 rows 12 slots. The test keeps a grid with fewer than 2
    // used columns from giving a negative width, which the cast to size_t would turn into a huge
    // one.
    const int width = cols > 2 ? cols - 2 : 0;
    t.rates.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width), std::nullopt);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= width; ++j) t.setRate(i, j, ed.cellNumber(j + 2, i));
    return t;
}

// Writes only the cells the table has values for and clears nothing, so the grid must be emptied
// first, as LoadHjn does; otherwise values of the former table would remain.
void TableToEditor(SO_HJN_1& ed, const HjnTable& t) {
    ed.ImText1[0].setText(t.key.zone);
    ed.ImText1[3].setText(t.key.setName);
    ed.ImText1[1].setText(t.key.condition);
    ed.ImText1[2].setText(t.key.item);
    ed.ImNumber1[0].setValue(t.key.zoneNumber);
    ed.ImNumber1[1].setValue(t.key.conditionNumber);
    ed.selectOptions(t.category, t.digits, t.rounding);
    forms::Grid& g = ed.SS1;
    // The former redraw state is put back at the end instead of plain true, so a caller that has
    // switched drawing off keeps it off.
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    for (int i = 1; i <= t.grades() && i <= g.MaxRows(); ++i) {
        if (!t.hasGrade(i)) continue;  // a grade the store lacks leaves its cells empty
        g.SetText(1, i, t.titles[static_cast<std::size_t>(i) - 1]);
        // A grade's title serves both its row and its column, shifted by the two leading columns:
        // grade 1 heads column 3, grade 3 heads column 5.
        if (i + 2 <= g.MaxCols()) g.SetText(i + 2, 0, t.titles[static_cast<std::size_t>(i) - 1]);
        g.SetText(2, i, hjnNumberText(t.differentials[static_cast<std::size_t>(i) - 1]));
    }
    // matrixColumns includes the two leading columns, so 5 fills grid columns 3 to 5. A rate
    // without a value stays an empty cell, distinct from a stored 0.
    for (int i = 1; i <= t.matrixRows && i <= g.MaxRows(); ++i)
        for (int j = 1; j + 2 <= t.matrixColumns && j + 2 <= g.MaxCols(); ++j)
            if (auto v = t.rate(i, j)) g.SetText(j + 2, i, hjnNumberText(*v));
    g.setReDraw(redraw);
}

void ClearHjnEditor(bool keepOptions, SO_HJN_1* editor) {
    SO_HJN_1* ed = editorOr(editor);
    if (!ed) return;
    if (!keepOptions) ed->selectOptions(1, 1, 1);
    forms::Grid& g = ed->SS1;
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    // The block starts at row 1, so it leaves the headings in row 0 alone; these are reset one by
    // one below, with column 2 blanked first and then given its fixed heading.
    g.setBlockMode(true);
    g.setCol(1);
    g.setRow(1);
    g.setCol2(g.MaxCols());
    g.setRow2(g.MaxRows());
    g.Action(forms::ActionClearText);
    g.setBlockMode(false);
    // Column 1 has no heading: a blank keeps the grid from showing a column letter there.
    g.SetText(1, 0, " ");
    for (int c = 2; c <= g.MaxCols(); ++c) g.SetText(c, 0, "");
    g.SetText(2, 0, "格差");
    g.setReDraw(redraw);
}

// Saves under CurrentHjnKey, whatever the boxes show. In batch mode the caller must have set both
// the key and CurrentMdbPath; otherwise the path is set here and an incomplete key saves nothing.
void SaveHjn(SO_HJN_1* editor) {
    SO_HJN_1* ed = editorOr(editor);
    if (!ed) return;
    auto& st = tables::hjnState();
    auto& o = core::openFile();
    if (st.BatchMode != 1) {
        if (!st.CurrentHjnKey.complete()) return;
        o.CurrentMdbPath = HjnPath();
    }
    WriteHjnTable(o.CurrentMdbPath, TableFromEditor(*ed, st.CurrentHjnKey));
}

void LoadHjn(SO_HJN_1* editor) {
    SO_HJN_1* ed = editorOr(editor);
    if (!ed) return;
    auto& st = tables::hjnState();
    auto& o = core::openFile();
    if (st.BatchMode != 1) {
        // This has to run before the next line replaces the key, or the cells in hand would be
        // stored under the newly entered name. HjnSkipSave 1 drops them instead.
        if (st.HjnSkipSave != 1 && st.CurrentHjnKey.complete()) SaveHjn(ed);
        st.CurrentHjnKey = keyOfBoxes(*ed);
        if (!st.CurrentHjnKey.complete()) return;
        o.CurrentMdbPath = HjnPath();
        if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    }
    const tables::HjnKey key = st.CurrentHjnKey;
    auto table = ReadHjnTable(o.CurrentMdbPath, key);
    if (!table) {
        forms::Beep();
        const int answer = forms::MsgBox("'" + key.zone + " " + key.setName + " " + key.condition + " " + key.item +
                                             "' の比準表は存在しません！　この比準表を編集しますか？",
                                         forms::vbYesNo | forms::vbQuestion);
        // Answering yes keeps the cells on screen, so they become the starting point of the new
        // table under the new key.
        if (answer == forms::vbNo) ClearHjnEditor(false, ed);
        st.CurrentHjnKey.zoneNumber = ed->ImNumber1[0].value();
        st.CurrentHjnKey.conditionNumber = ed->ImNumber1[1].value();
    } else {
        ClearHjnEditor(false, ed);
        TableToEditor(*ed, *table);
        // The numbers of a stored table replace those typed in the boxes; for a table that was not
        // found, the boxes supply them.
        st.CurrentHjnKey.zoneNumber = table->key.zoneNumber;
        st.CurrentHjnKey.conditionNumber = table->key.conditionNumber;
    }
    ed->Set_Midasi(0);
}

// Moves the grid's active cell to the stored position that matches the given titles or values. The
// table is looked up by the four texts in the boxes, not by CurrentHjnKey, and nothing in the grid
// or the file is changed.
void LocateHjnCell(const std::string& rowTitle, const std::string& columnTitle, const std::string& rowValue,
                   const std::string& columnValue, SO_HJN_1* editor) {
    SO_HJN_1* ed = editorOr(editor);
    if (!ed) return;
    const tables::HjnKey key = keyOfBoxes(*ed);
    if (key.zone.empty() || key.setName.empty() || key.condition.empty() || key.item.empty()) return;
    auto& o = core::openFile();
    o.CurrentMdbPath = HjnPath();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    int col = 0, row = 0;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    try {
        // The order must follow the question marks in the condition, since parameters are matched
        // by position; the category 1 query appends its two titles after these four.
        const std::vector<dao::Variant> params{key.zone, key.setName, key.condition, key.item};
        const char* where = " WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?";
        auto head = db.openRecordset(std::string("SELECT カテゴリー FROM 主テーブル") + where, params);
        if (!head.Eof()) {
            const double category = KELMAR::NullToZero(head["カテゴリー"]).toDouble();
            if (category == 1) {
                auto p = params;
                p.emplace_back(rowTitle);
                p.emplace_back(columnTitle);
                auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号 FROM 格差テーブル") + where +
                                               " AND 行タイトル=? AND 列タイトル=? ORDER BY 行番号, 列番号",
                                           p);
                if (!rs.Eof()) {
                    // A number that wholeNumber does not accept becomes 0, the same value row and
                    // col keep when no record matches.
                    row = text::wholeNumber<int>(rs["行番号"].toDouble()).value_or(0);
                    col = text::wholeNumber<int>(rs["列番号"].toDouble()).value_or(0);
                }
            } else if (category == 2) {
                std::string xs = KELMAR::TrimBlanks(rowValue), ys = KELMAR::TrimBlanks(columnValue);
                // If either value is empty, both are replaced by the titles, so a value is never
                // paired with a title: "12" with an empty column value searches by the two titles.
                if (rowValue.empty() || columnValue.empty()) {
                    xs = KELMAR::TrimBlanks(rowTitle);
                    ys = KELMAR::TrimBlanks(columnTitle);
                }
                std::vector<calc::HjnCell> cells;
                auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 行タイトル, 列タイトル FROM 格差テーブル") + where +
                                               " ORDER BY 行番号, 列番号",
                                           params);
                for (; !rs.Eof(); rs.MoveNext())
                    cells.push_back({rs["行番号"].toDouble(), rs["列番号"].toDouble(),
                                     KELMAR::NullToText(rs["行タイトル"]).toText(),
                                     KELMAR::NullToText(rs["列タイトル"]).toText(), 0});
                // The result is an index into cells, whose row and column numbers are then used
                // unchanged as grid coordinates.
                if (auto i = calc::FindNumericCell(cells, QvGlobal::LeadingNumber(xs), QvGlobal::LeadingNumber(ys))) {
                    row = static_cast<int>(cells[*i].rowNumber);
                    col = static_cast<int>(cells[*i].columnNumber);
                }
            }
        }
    } catch (...) {
        // Closes the database on the error path before passing the exception on; the recordsets
        // opened inside the try block are already destroyed by then.
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    ed->SS1.setFocus();
    ed->List1.setVisible(false);
    ed->SS1.setActiveCell(col, row);
}

}  // namespace T_sisan
