/*
 * Keeps factor formats in a database file and moves them between that file, You4Format values and
 * the editor's zone grids. A format is one header row in 主テーブル plus rows in サブテーブル1 that carry
 * their grid row numbers, with row 0 holding the row count. Zone and name together find it, and
 * the zone picks the grid through GetYotoNo. The current key in you4State names the format whose
 * rows are on screen: SaveYou4 stores them under it, and outside batch mode LoadYou4 calls
 * SaveYou4 before it moves the key on.
 */
#include "tables/you4_store.h"

#include <algorithm>
#include <cstdio>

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
#include "store/factor_items.h"
#include "store/transaction.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/you4_layout.h"
#include "platform/text/whole_number.h"

namespace tables {

// One state for the whole program, made at the first call. References to it stay valid through
// resetYou4State, which assigns a fresh value to the same object.
You4State& you4State() {
    static You4State s;
    return s;
}

void resetYou4State() { you4State() = You4State{}; }

}  // namespace tables

namespace T_sisan {

namespace {

SO_YOU_4* you4EditorOr(SO_YOU_4* editor) {
    if (editor) return editor;
    return dynamic_cast<SO_YOU_4*>(KELMAR::FindLoadedForm("SO_YOU_4"));
}

std::string you4Text(const dao::Variant& v) { return KELMAR::NullToText(v).toText(); }

std::string you4CountText(int n) { return std::to_string(n); }

// An empty text counts as blank too. Only the ASCII space is looked for, so a tab or a full-width
// space makes a text non-blank.
bool you4Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string you4Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The zone grid's cells as a format value (rows 3..MaxRows).
You4Format formatFromGrid(const forms::Grid& g, const tables::You4Key& key) {
    You4Format f;
    f.zone = key.zone;
    f.name = key.name;
    f.zoneNumber = key.zoneNumber;
    f.rowCount = g.MaxRows();
    for (int i = 3; i <= f.rowCount; ++i) {
        You4FormatRow r;
        r.compareItem = g.GetText(3, i);
        r.compareMethod = g.GetText(4, i);
        r.itemName = g.GetText(2, i);
        r.surveyItem = g.GetText(5, i);
        r.transactionItem = g.GetText(6, i);
        r.publishedItem = g.GetText(7, i);
        // A column 9 cell that is no check box gives 0 whatever it contains, so a grid yields only
        // 0 or 1.
        r.expertItem = g.cellType(9, i) == forms::CellTypeCheckBox && QvGlobal::LeadingNumber(g.GetText(9, i)) != 0 ? 1 : 0;
        f.rows[i] = std::move(r);
    }
    return f;
}

void you4Close(dao::Database& db) { KELMAR::CloseDatabase(db); }

}  // namespace

// An unknown or empty zone gives grid 1. Each call also moves You4GridIndex, so merely asking for
// a zone's number changes the shared state.
int GetYotoNo(const std::string& zone) {
    int n = 1;
    if (zone == "商業地") n = 2;
    else if (zone == "工業地") n = 3;
    else if (zone == "大規模工場用地") n = 4;
    else if (zone == "宅地見込地" || zone == "ゴルフ場") n = 6;
    tables::you4State().You4GridIndex = n;
    return n;
}

std::string You4Path() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + kYou4FileName; }

// Returns nullopt when the header row is missing, without looking at サブテーブル1.
std::optional<You4Format> ReadYou4Format(dao::Database& db, const std::string& zone, const std::string& name) {
    auto head = db.openRecordset("SELECT 用途区域番号 FROM 主テーブル WHERE 用途区域=? AND 書式名=?", {zone, name});
    if (head.Eof()) return std::nullopt;
    You4Format f;
    f.zone = zone;
    f.name = name;
    f.zoneNumber = KELMAR::NullToZero(head["用途区域番号"]).toDouble();
    head.Close();
    auto rs = db.openRecordset(
        "SELECT 行番号, 比準項目, 比準方法, 項目名, 標宅項目, 取引項目, 公基項目, 精通者項目 FROM サブテーブル1 "
        "WHERE 用途区域=? AND 書式名=? ORDER BY 行番号",
        {zone, name});
    // Rows wait here and are cut to 3..rowCount once the count is known. With a count of 73, a
    // stored row 80 is not returned.
    std::map<int, You4FormatRow> all;
    for (; !rs.Eof(); rs.MoveNext()) {
        const double n = KELMAR::NullToZero(rs["行番号"]).toDouble();
        // Passing over numbers that are not whole or do not fit an int also keeps the cast to int
        // below exact.
        if (!text::exactWholeNumber<int>(n)) continue;
        if (n == 0) {
            // Row 0 is no grid row: its 比準項目 holds the count as text, where WriteYou4Format puts
            // it. "73" gives 73; a negative count is raised to 0, and then no row is kept.
            f.rowCount = std::max(0, text::wholeNumber<int>(QvGlobal::LeadingNumber(you4Text(rs["比準項目"]))).value_or(0));
            continue;
        }
        You4FormatRow r;
        r.compareItem = you4Text(rs["比準項目"]);
        r.compareMethod = you4Text(rs["比準方法"]);
        r.itemName = you4Text(rs["項目名"]);
        r.surveyItem = you4Text(rs["標宅項目"]);
        r.transactionItem = you4Text(rs["取引項目"]);
        r.publishedItem = you4Text(rs["公基項目"]);
        r.expertItem = text::wholeNumber<int>(KELMAR::NullToZero(rs["精通者項目"]).toDouble()).value_or(0);
        all[static_cast<int>(n)] = std::move(r);
    }
    for (auto& [n, r] : all)
        if (n >= 3 && n <= f.rowCount) f.rows[n] = std::move(r);
    return f;
}

// A missing file, one that does not open and an unknown format all give nullopt, so the caller
// cannot tell them apart. An error while reading is thrown on after the file is closed.
std::optional<You4Format> ReadYou4Format(const std::string& path, const std::string& zone, const std::string& name) {
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
    try {
        auto f = ReadYou4Format(db, zone, name);
        you4Close(db);
        return f;
    } catch (...) {
        you4Close(db);
        throw;
    }
}

// The header, the count row and the grid rows share one transaction, committed after the last of
// them. Rows already stored under numbers that f.rows lacks are left in the file.
void WriteYou4Format(dao::Database& db, const You4Format& f) {
    store::Transaction t(db);
    auto head = db.openTable("主テーブル", "IDX1");
    head.Seek("=", {f.zone, f.name});
    // Editing a header that is found, and adding one only otherwise, keeps a format that is saved
    // twice at a single header row.
    if (head.NoMatch()) head.AddNew();
    else head.Edit();
    head["用途区域"] = f.zone;
    head["書式名"] = f.name;
    head["用途区域番号"] = f.zoneNumber;
    head.Update();
    head.Close();
    const char* sql =
        "INSERT OR REPLACE INTO サブテーブル1 (用途区域, 書式名, 行番号, 比準項目, 比準方法, 項目名, 標宅項目, 取引項目, "
        "公基項目, 精通者項目) VALUES (?,?,?,?,?,?,?,?,?,?)";
    db.execute(sql, {f.zone, f.name, 0.0, you4CountText(f.rowCount), std::string(), dao::Null, dao::Null,
                     dao::Null, dao::Null, dao::Variant()});
    for (const auto& [n, r] : f.rows)
        db.execute(sql, {f.zone, f.name, static_cast<double>(n), r.compareItem, r.compareMethod, r.itemName, r.surveyItem,
                         r.transactionItem, r.publishedItem, static_cast<long>(r.expertItem)});
    t.commit();
}

void WriteYou4Format(const std::string& path, const You4Format& f) {
    // The first save into a folder creates its file.
    if (!QvGlobal::FileExists(path)) CreateYou4Database("SO_YOU", 0, path);
    // A file that cannot be opened (held, unreadable, another key) is a save that failed: its error,
    // which names the file, reaches the caller rather than a box and a quiet return.
    dao::Database db = dao::Database::open(path);
    try {
        WriteYou4Format(db, f);
    } catch (...) {
        you4Close(db);
        throw;
    }
    you4Close(db);
}

// The count row goes as well, since row 0 lies in サブテーブル1 with the others.
void DeleteYou4Format(dao::Database& db, const std::string& zone, const std::string& name) {
    db.execute("DELETE FROM 主テーブル WHERE 用途区域=? AND 書式名=?", {zone, name});
    db.execute("DELETE FROM サブテーブル1 WHERE 用途区域=? AND 書式名=?", {zone, name});
}

// A filter that is empty or only spaces does not restrict the list, and two filters must both
// match. A missing file, or one that does not open, gives an empty list.
std::vector<You4ListRow> ListYou4Formats(const std::string& path, const std::string& zoneFilter,
                                         const std::string& nameFilter) {
    std::vector<You4ListRow> out;
    if (!QvGlobal::FileExists(path)) return out;
    const std::string zone = you4Trim(zoneFilter), name = you4Trim(nameFilter);
    std::string sql = "SELECT 用途区域, 書式名, 用途区域番号 FROM 主テーブル";
    // The values must stand in the order in which their question marks are added to the statement.
    std::vector<dao::Variant> params;
    if (!zone.empty() && !name.empty()) {
        sql += " WHERE 用途区域=? AND 書式名=?";
        params = {zone, name};
    } else if (!zone.empty()) {
        sql += " WHERE 用途区域=?";
        params = {zone};
    } else if (!name.empty()) {
        sql += " WHERE 書式名=?";
        params = {name};
    }
    sql += " ORDER BY 書式名, 用途区域番号";
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return out;
    try {
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({you4Text(rs["用途区域"]), you4Text(rs["書式名"]), KELMAR::NullToZero(rs["用途区域番号"]).toDouble()});
    } catch (...) {
        you4Close(db);
        throw;
    }
    you4Close(db);
    return out;
}

// A name used in several zones comes back once; empty names are left out.
std::vector<std::string> You4FormatNames(const std::string& path) {
    std::vector<std::string> out;
    if (!QvGlobal::FileExists(path)) return out;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return out;
    try {
        auto rs = db.openRecordset("SELECT DISTINCT 書式名 FROM 主テーブル ORDER BY 書式名");
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string n = you4Text(rs["書式名"]);
            if (!n.empty()) out.push_back(std::move(n));
        }
    } catch (...) {
        you4Close(db);
        throw;
    }
    you4Close(db);
    return out;
}

// --- the editor --------------------------------------------------------------------------------------

void ResetYou4Grid(int index, bool keepNumber, SO_YOU_4* editor) {
    SO_YOU_4* ed = you4EditorOr(editor);
    if (!ed) return;
    for (auto& g : ed->SS1) {
        if (g.index() == index) {
            g.setReDraw(false);
            g.setActiveCell(1, 1);
            g.setReDraw(true);
            g.setVisible(true);
        } else {
            g.setVisible(false);
        }
    }
    if (!keepNumber) {
        forms::Form::Loading loading(*ed);
        ed->ImNumber1[0].setValue(0.0);
    }
    if (index == 0 || !ed->SS1.exists(index)) return;
    forms::Grid& g = ed->SS1[index];
    // Column 8 is left alone, and column 2 is cleared only where it is no fixed label:
    // LoadYou4Factors finds its rows by these names.
    for (int r = 3; r <= g.MaxRows(); ++r) {
        for (int c : {3, 4, 5, 6, 7, 9}) g.SetText(c, r, "");
        if (g.cellType(2, r) != forms::CellTypeStaticText) g.SetText(2, r, "");
    }
}

// Stores the grid under the key in hand, not under what the boxes now say, so a zone or name just
// typed cannot relabel the rows on screen. Nothing is saved while the key lacks a zone or a name.
void SaveYou4(SO_YOU_4* editor) {
    SO_YOU_4* ed = you4EditorOr(editor);
    if (!ed) return;
    auto& st = tables::you4State();
    const auto key = st.CurrentYou4Key;
    if (key.zone.empty() || key.name.empty()) return;
    auto& o = core::openFile();
    // In batch mode CurrentMdbPath is used as it was set beforehand; otherwise it is pointed at
    // the current folder's file.
    if (tables::hjnState().BatchMode != 1) {
        if (you4Blank(key.zone) && you4Blank(key.name)) return;
        o.CurrentMdbPath = You4Path();
    }
    const int index = GetYotoNo(key.zone);
    if (!ed->SS1.exists(index)) return;
    WriteYou4Format(o.CurrentMdbPath, formatFromGrid(ed->SS1[index], key));
}

void LoadYou4(SO_YOU_4* editor) {
    SO_YOU_4* ed = you4EditorOr(editor);
    if (!ed) return;
    auto& st = tables::you4State();
    auto& o = core::openFile();
    // Batch mode loads the key in hand. Otherwise the rows on screen are saved under that key
    // first, and only then do the zone and name come from the boxes.
    tables::You4Key key = st.CurrentYou4Key;
    if (tables::hjnState().BatchMode != 1) {
        SaveYou4(ed);
        key.zone = ed->ImText1[0].text();
        key.name = ed->ImText1[3].text();
        // The key in hand keeps naming the rows on screen until another format is shown.
        if (key.zone.empty() || key.name.empty()) return;
        o.CurrentMdbPath = You4Path();
        if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    }
    const int index = GetYotoNo(key.zone);
    for (auto& g : ed->SS1) g.setVisible(g.index() == index);
    KELMAR::LoadFactorItems(key.zone, key.name, o.CurrentFileFolder);
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;

    // The database is opened, read and closed inside the block below, so it is not held open while
    // the message box waits for an answer.
    std::optional<You4Format> f;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
        try {
            f = ReadYou4Format(db, key.zone, key.name);
        } catch (...) {
            you4Close(db);
            throw;
        }
        you4Close(db);
    }
    forms::Grid& g = ed->SS1[index];
    if (!f) {
        forms::Beep();
        const int answer = forms::MsgBox("'" + key.zone + "-" + key.name + "' のデータは存在しません！　このデータを編集しますか？",
                                         forms::vbYesNo | forms::vbQuestion);
        // After Yes the grid's cells stay and belong to the new key, so the next save writes them
        // as a new format. Any other answer empties the grid and sets the defaults. Either way the
        // zone number comes from its box.
        st.CurrentYou4Key = key;
        if (answer != forms::vbYes) {
            ResetYou4Grid(index, true, ed);
            ed->SetDefault();
        }
        st.CurrentYou4Key.zoneNumber = ed->ImNumber1[0].value();
        return;
    }
    // Only stored rows are written below, so without this reset the rows missing from the file
    // would go on showing the previous format.
    ResetYou4Grid(index, true, ed);
    st.CurrentYou4Key = key;
    {
        forms::Form::Loading loading(*ed);
        ed->ImText1[0].setText(key.zone);
        ed->ImText1[3].setText(key.name);
        ed->ImNumber1[0].setValue(f->zoneNumber);
    }
    st.CurrentYou4Key.zoneNumber = f->zoneNumber;
    for (const auto& [i, r] : f->rows) {
        if (i > g.MaxRows()) continue;
        g.SetText(3, i, r.compareItem);
        g.SetText(4, i, r.compareMethod);
        g.SetText(5, i, r.surveyItem);
        g.SetText(6, i, r.transactionItem);
        g.SetText(7, i, r.publishedItem);
        // Fixed labels keep their text whatever item name the file holds, and the flag is written
        // only to cells that are check boxes.
        if (g.cellType(2, i) != forms::CellTypeStaticText) g.SetText(2, i, r.itemName);
        if (g.cellType(9, i) == forms::CellTypeCheckBox) g.SetText(9, i, r.expertItem ? "1" : "0");
    }
}

// Fills the grid of the given zone with the factors stored under the current key, whose zone may
// be another. CurrentMdbPath must already name the file, and unlike LoadYou4 this saves nothing
// first.
void LoadYou4Factors(const std::string& zone, SO_YOU_4* editor) {
    SO_YOU_4* ed = you4EditorOr(editor);
    if (!ed) return;
    auto& st = tables::you4State();
    auto& o = core::openFile();
    // A copy, because the key's zone is changed for a moment below while the queries need the
    // original one.
    const tables::You4Key brontal = st.CurrentYou4Key;
    const int index = GetYotoNo(zone);
    if (!ed->SS1.exists(index)) return;
    forms::Grid& g = ed->SS1[index];
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    try {
        // The sibling's formats are named by 比準表名; files that call it 書式名 are read as well.
        std::string nameField = "書式名";
        for (const auto& fd : db.table("主テーブル").fields)
            if (fd.name == "比準表名") nameField = "比準表名";
        // A placeholder cannot stand for a column, so the column name, one of two fixed texts, is
        // joined into the statement while the values are bound.
        auto head = db.openRecordset("SELECT 用途区域番号 FROM 主テーブル WHERE 用途区域=? AND " + nameField + "=?",
                                     {brontal.zone, brontal.name});
        if (head.Eof()) {
            head.Close();
            forms::Beep();
            if (forms::MsgBox("'" + brontal.zone + "-" + brontal.name +
                                  "' のデータは存在しません！　このデータを編集しますか？",
                              forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
                ResetYou4Grid(index, false, ed);
            // After a refusal the reset has set the number box to 0, and the key follows it; after
            // Yes it takes the number shown.
            st.CurrentYou4Key.zoneNumber = ed->ImNumber1[0].value();
            you4Close(db);
            return;
        }
        const double zoneNumber = KELMAR::NullToZero(head["用途区域番号"]).toDouble();
        head.Close();
        ResetYou4Grid(index, false, ed);
        {
            forms::Form::Loading loading(*ed);
            // SetDefault runs while the key and the box both hold the given zone; afterwards both
            // get the key's own zone back.
            st.CurrentYou4Key.zone = zone;
            ed->ImText1[0].setText(zone);
            ed->SetDefault();
            st.CurrentYou4Key.zone = brontal.zone;
            ed->ImText1[0].setText(brontal.zone);
            ed->ImText1[3].setText(brontal.name);
            ed->ImNumber1[0].setValue(zoneNumber);
        }
        st.CurrentYou4Key.zoneNumber = zoneNumber;
        auto rs = db.openRecordset(
            "SELECT 要因条件名, 要因項目, 比準方法 FROM サブテーブル WHERE 用途区域=? AND 比準表名=? ORDER BY 要因行",
            {brontal.zone, brontal.name});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string c = you4Text(rs["要因条件名"]);
            const std::string f = you4Text(rs["要因項目"]);
            if (c.empty() || f.empty()) continue;
            const std::string method = you4Text(rs["比準方法"]);
            // The scan covers the whole grid, so a row that already bears the item's name wins
            // even when an unnamed row of the same condition comes before it.
            int named = 0, free = 0;
            std::string heading;
            for (int i = 1; i <= g.MaxRows(); ++i) {
                // A condition's name stands in the first row of its block and is carried down: one
                // found in row 3 holds for the rows after it until the next name.
                if (!g.GetText(1, i).empty()) heading = g.GetText(1, i);
                if (heading != c) continue;
                // Column 8 is compared where it has a text, and column 2 only where it has none. A
                // row counts as free when both are empty.
                std::string n = g.GetText(8, i);
                if (n.empty()) n = g.GetText(2, i);
                if (n == f && !named) named = i;
                if (n.empty() && !free) free = i;
            }
            const int at = named ? named : free;
            // A factor is left out when its condition has neither a row of its name nor a free
            // one.
            if (!at) continue;
            // Naming the free row at once takes it out of the search, so two unknown items of one
            // condition land in two rows.
            if (g.GetText(2, at).empty()) g.SetText(2, at, f);
            // Without a method column 3 keeps its text, while column 4 is emptied.
            if (!method.empty()) g.SetText(3, at, f);
            g.SetText(4, at, method);
        }
    } catch (...) {
        you4Close(db);
        throw;
    }
    you4Close(db);
}

}  // namespace T_sisan
