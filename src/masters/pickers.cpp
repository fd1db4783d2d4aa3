/*
 * Builds the rows, colour and visibility of pick lists from master and case databases.
 * FillMasterPicker starts from a list number, goes through the shared pick state and may create a
 * missing general master. FillPickerList starts from a path and a kind, leaves that state alone
 * and creates nothing; it hands kinds 21 to 27 to valuesInUse, which lists what a case database
 * already contains. Rows that carry a code end in a five-character field, which is what rowCode
 * reads back after a pick.
 */
#include "masters/pickers.h"

#include <cmath>

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/master_spec.h"
#include "masters/pick_rows.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/message_box.h"

namespace masters {

namespace {

// A table name from a caller goes into SQL only as a quoted identifier.
std::string ident(const std::string& name) {
    // A table name cannot be bound as a parameter, so it is spliced into the SQL text. A double
    // quote would end the quoted identifier early, so such a name is refused, not escaped.
    if (name.empty() || name.find('"') != std::string::npos || name.find('\0') != std::string::npos)
        throw std::invalid_argument("bad table name");
    return "\"" + name + "\"";
}

// A stored value taken as a number as Jet compared it; 0 for a text that is none.
double numberOf(const dao::Variant& v) {
    // Null, empty and non-numeric values all come out as 0, which valuesInUse treats as no code
    // and skips.
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isText()) return v.isNumeric() ? v.toDouble() : 0;
    return v.toDouble();
}

// Takes the last record in the order of the open index and leaves the recordset there; callers
// then position it with Seek. An empty table gives 0, so their loops from 1 do not run.
double lastRowNumber(dao::Recordset& rs) {
    if (rs.Eof() && rs.Bof()) return 0;
    rs.MoveLast();
    return rs.Eof() ? 0 : rs["行番号"].toDouble();
}

// Text made only of half-width or full-width blanks counts as blank too.
bool blank(const dao::FieldRef& f) { return trimBlanks(f.toText()).empty(); }

}  // namespace

}  // namespace masters

namespace KELMAR {

using masters::PickerFill;

PickerFill FillMasterPicker(int number, const std::string& path) {
    using namespace masters;
    PickerFill fill;
    std::string file = path;
    if (file.empty()) file = masterPath(number);
    // Set before the file is looked for, so it names this list's file even when the list ends up
    // hidden.
    core::openFile().CurrentMdbPath = file;
    // Must come before the two reads below, which take their values from the shared state it
    // fills.
    SetMasterSpec(number);
    const int kind = pickState().MasterKind;
    const int length = pickState().MasterTextLength;

    // Kinds 1 to 4 read a master table. Unknown numbers have kind 0 and case-name lists have kinds
    // from 1001, so both pass this block and the next and end as an empty list.
    if (kind >= 1 && kind <= 4) {
        // A general master that does not exist yet is made now rather than shown as missing.
        if (path.empty() && number >= 1 && number <= kMasterCount && !fileExists(file)) {
            // Only the default path leads here; a path given by the caller is never created.
            // Master 1 has its own layout, and its folder has to exist before the file is made.
            if (number == 1) {
                ensureFolder(core::folders().MasterFolder);
                createMasterFile(static_cast<int>(MasterLayout::Appraisers), file);
            } else {
                ensureGeneralMaster(number);
            }
        }
        // Tested again because the file may be a caller's path, a list outside the general
        // masters, or one that could not be created.
        if (!fileExists(file)) {
            fill.visible = false;
            forms::MsgBox("対象のファイルが存在しません！", forms::vbExclamation);
            return fill;
        }
        auto db = openMasterDatabase(file);
        switch (kind) {
        case 1: {
            fill.backColor = kTeal;
            auto rs = db.openTable("主テーブル", "IDX1");
            for (int line = 1; line <= 50; ++line) {
                rs.Seek("=", {static_cast<double>(line)});
                if (!rs.NoMatch() && !blank(rs["評価員名"])) fill.rows.push_back(rs["評価員名"].toText());
            }
            break;
        }
        case 2: {
            fill.backColor = kTeal;
            auto rs = db.openTable("主テーブル", "IDX1");
            const double last = lastRowNumber(rs);
            for (int n = 1; n <= last; ++n) {
                rs.Seek("=", {static_cast<double>(n)});
                if (!rs.NoMatch() && !blank(rs["内容"])) fill.rows.push_back(rs["内容"].toText());
            }
            break;
        }
        case 3: {
            fill.backColor = kNavy;
            // Reads in index order and keeps blank texts as rows of spaces, which is why master
            // 111 is given this kind.
            for (auto rs = db.openTable("主テーブル", "IDX1"); !rs.Eof(); rs.MoveNext())
                fill.rows.push_back(paddedText(rs["内容"].toText(), length));
            break;
        }
        case 4: {
            fill.backColor = kTeal;
            auto rs = db.openTable("マスタ", "IDX1");
            const double last = lastRowNumber(rs);
            for (int n = 1; n <= last; ++n) {
                rs.Seek("=", {static_cast<double>(n)});
                if (rs.NoMatch()) continue;
                // Here a blank text ends the list, while a missing number is only skipped: with
                // rows 1, 3, a blank 4 and 5, only 1 and 3 are listed.
                if (blank(rs["内容"])) break;
                fill.rows.push_back(paddedText(rs["内容"].toText(), length) + codeColumn(rs["コード"].toDouble()));
            }
            break;
        }
        }
        return fill;
    }

    if (kind >= 141 && kind <= 146) {
        // Indexed by kind minus 141, so the order of the entries matters: kind 144 takes the
        // fourth, form SO_T02_1 and control 76.
        static const struct {
            const char* form;
            int control;
        } kSources[] = {{"SO_T01_1", 23}, {"SO_T01_1", 27}, {"SO_T02_1", 23},
                        {"SO_T02_1", 76}, {"SO_T03_1", 23}, {"SO_T03_1", 27}};
        // A missing case file hides the list without a message, unlike a missing master above.
        if (!fileExists(file)) {
            fill.visible = false;
            return fill;
        }
        fill.backColor = kNavy;
        const auto& src = kSources[kind - 141];
        auto db = openMasterDatabase(file);
        // Grouping lists a value once however many cases hold it.
        auto rs = db.openRecordset(
            "SELECT 値 FROM 文字テーブル WHERE フォーム名 = ? AND コントロール番号 = ? GROUP BY 値 ORDER BY 値",
            {std::string(src.form), src.control});
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string v = rs["値"].toText();
            if (!v.empty()) fill.rows.push_back(paddedText(v, length));
        }
        return fill;
    }
    // Any other kind: an empty list, shown.
    return fill;
}

namespace {

using masters::blank;
using masters::codeField;
using masters::paddedText;

// Numbered walk: rows 1 to the last 行番号, a missing number skipped, a blank stop field ending the list.
void numberedWalk(dao::Database& db, const char* table, const char* stopField,
                  const std::function<std::string(dao::Recordset&)>& row, PickerFill& fill) {
    // The table must have a 行番号 column and an index IDX1 that can be sought by it.
    auto rs = db.openTable(table, "IDX1");
    const double last = masters::lastRowNumber(rs);
    for (int n = 1; n <= last; ++n) {
        rs.Seek("=", {static_cast<double>(n)});
        if (rs.NoMatch()) continue;
        // The stop field need not be one the row shows; kinds 4 and 5 lead with another column but
        // still stop on 内容.
        if (blank(rs[stopField])) break;
        fill.rows.push_back(row(rs));
    }
}

// Follows the index to its end: a skipped record never stops the walk, and an empty skip function
// keeps every record.
void indexWalk(dao::Database& db, const char* table, const std::function<bool(dao::Recordset&)>& skip,
               const std::function<std::string(dao::Recordset&)>& row, PickerFill& fill) {
    for (auto rs = db.openTable(table, "IDX1"); !rs.Eof(); rs.MoveNext())
        if (!skip || !skip(rs)) fill.rows.push_back(row(rs));
}

struct CaseFields {
    bool transaction = false;
    std::string form;
    int prefControl = 0;
    int cityControl = 0;
};

// The caption must match exactly. Any other gives transaction = false, and valuesInUse then finds
// values by 頁番号 and 値番号 instead of form and control.
CaseFields caseFieldsOf(const std::string& caption) {
    if (caption == "取引事例(一般の標準地)") return {true, "SO_T01_1", 64, 65};
    if (caption == "取引事例(大規模工場用地)") return {true, "SO_T02_1", 71, 72};
    if (caption == "取引事例(ゴルフ場用地)") return {true, "SO_T03_1", 60, 61};
    return {};
}

PickerFill valuesInUse(const std::string& masterPath, int kind, int length, const masters::CaseSource& src) {
    using masters::ident;
    using masters::numberOf;
    PickerFill fill;
    // Kinds 26 and 27 take their texts from the case database alone, so they do without a master.
    const bool needMaster = kind <= 25;
    if (src.caseDatabase.empty() || !masters::fileExists(src.caseDatabase)) return fill;
    if (needMaster && !masters::fileExists(masterPath)) return fill;
    auto caseDb = masters::openMasterDatabase(src.caseDatabase);
    std::string sql;
    std::vector<dao::Variant> params;
    const CaseFields cf = caseFieldsOf(src.caseKind);
    switch (kind) {
    case 21:
        if (cf.transaction) {
            sql = "SELECT 値 FROM " + ident(src.valueTable) +
                  " WHERE フォーム名 = ? AND コントロール番号 = ? GROUP BY 値 ORDER BY 値";
            params = {cf.form, cf.prefControl};
        } else {
            sql = "SELECT 値 FROM " + ident(src.valueTable) + " WHERE 頁番号 = 1 AND 値番号 = 2 GROUP BY 値";
        }
        break;
    case 22:
        // The value table is joined to itself: a finds the cases whose first value equals the key,
        // b reads the second value of those same cases. Both management columns are needed to
        // identify a case. The cast compares numbers, so a stored 07 counts as 7. The parameters
        // must follow the order of the question marks.
        if (cf.transaction) {
            sql = "SELECT b.値 AS 値 FROM " + ident(src.valueTable) + " a INNER JOIN " + ident(src.valueTable) +
                  " b ON a.管理番号 = b.管理番号 AND a.管理名 = b.管理名"
                  " WHERE a.フォーム名 = ? AND a.コントロール番号 = ? AND CAST(a.値 AS REAL) = ?"
                  " AND b.フォーム名 = ? AND b.コントロール番号 = ? GROUP BY b.値 ORDER BY b.値";
            params = {cf.form, cf.prefControl, src.key, cf.form, cf.cityControl};
        } else {
            sql = "SELECT b.値 AS 値 FROM " + ident(src.valueTable) + " a INNER JOIN " + ident(src.valueTable) +
                  " b ON a.管理２ = b.管理２ AND a.管理１ = b.管理１"
                  " WHERE a.頁番号 = 1 AND a.値番号 = 2 AND CAST(a.値 AS REAL) = ?"
                  " AND b.頁番号 = 1 AND b.値番号 = 3 GROUP BY b.値 ORDER BY b.値";
            params = {src.key};
        }
        break;
    case 23:
        // Kinds 23 and 24 read the codes from columns of their own, so no cast or self-join is
        // needed.
        sql = "SELECT 県コード AS 値 FROM " + ident(src.valueTable) + " GROUP BY 県コード";
        break;
    case 24:
        sql = "SELECT 市区町村コード AS 値 FROM " + ident(src.valueTable) +
              " WHERE 県コード = ? GROUP BY 市区町村コード ORDER BY 市区町村コード";
        params = {src.key};
        break;
    case 25:
        // The names are in the main table but the value to filter by is in the value table, hence
        // the join; a name used in several cases appears once.
        sql = "SELECT m.評価員 AS 値 FROM " + ident(src.mainTable) + " m INNER JOIN " + ident(src.valueTable) +
              " v ON m.管理２ = v.管理２ AND m.管理１ = v.管理１"
              " WHERE v.頁番号 = 1 AND v.値番号 = 2 AND CAST(v.値 AS REAL) = ? GROUP BY m.評価員 ORDER BY m.評価員";
        params = {src.key};
        break;
    case 26:
        sql = "SELECT 最寄り駅 AS 値 FROM " + ident(src.mainTable) + " GROUP BY 最寄り駅 ORDER BY 最寄り駅";
        break;
    case 27:
        sql = "SELECT 最寄りバス停 AS 値 FROM " + ident(src.mainTable) + " GROUP BY 最寄りバス停 ORDER BY 最寄りバス停";
        break;
    }
    auto rs = caseDb.openRecordset(sql, params);
    // No values in use hides the list, and the master is not opened at all.
    if (rs.Eof()) {
        fill.visible = false;
        return fill;
    }
    // Declared outside the loop so one opening serves all codes, and in this order so that the
    // table is destroyed before its database. For kinds 25 to 27 both stay unopened.
    dao::Database master;
    dao::Recordset seekTable;
    if (kind <= 24) master = masters::openMasterDatabase(masterPath);
    if (kind == 21 || kind == 23) seekTable = master.openTable("マスタ", "IDX1");
    for (; !rs.Eof(); rs.MoveNext()) {
        const dao::Variant v = rs["値"].value();
        // These kinds list the stored text itself, without padding or a code, so a pick is read as
        // text.
        if (kind >= 25) {
            std::string t = v.toText();
            if (!t.empty()) fill.rows.push_back(t);
            continue;
        }
        const double code = numberOf(v);
        if (code == 0) continue;
        std::string name;
        // Kinds 21 and 23 reuse one open table and seek each code through IDX1. A code the master
        // does not know is left out, since there is no name to show.
        if (kind == 21 || kind == 23) {
            seekTable.Seek("=", {code});
            if (seekTable.NoMatch()) continue;
            name = seekTable["内容"].toText();
        } else {
            // Searches the コード column itself, so it does not depend on what IDX1 is built on; the
            // first match supplies the name.
            auto m = master.openRecordset("SELECT 内容 FROM マスタ WHERE コード = ? ORDER BY コード", {code});
            if (m.Eof()) continue;
            name = m["内容"].toText();
        }
        // With length 20 and code 13 the row is 20 bytes of name, two tabs and 13 after three
        // spaces.
        fill.rows.push_back(paddedText(name, length) + "\t\t" + codeField(code));
    }
    return fill;
}

}  // namespace

PickerFill FillPickerList(const std::string& masterPath, int kind, int length, const masters::CaseSource& source) {
    PickerFill fill;
    // Dispatched before the file check below because valuesInUse makes its own checks, and some of
    // its kinds need no master.
    if (kind >= 21 && kind <= 27) return valuesInUse(masterPath, kind, length, source);
    if (kind < 0 || kind > 10) return fill;

    // A list looks a master up and never makes one: a missing file hides it.
    if (!masters::fileExists(masterPath)) {
        fill.visible = false;
        return fill;
    }
    auto db = masters::openMasterDatabase(masterPath);
    auto text = [](dao::Recordset& rs, const char* f) { return rs[f].toText(); };
    // The code goes last in every row that has one, because rowCode reads only the last five
    // characters.
    auto code = [](dao::Recordset& rs) { return codeField(rs["コード"].toDouble()); };
    switch (kind) {
    case 0:
        // Records without an appraiser's name are passed over; those after them are still listed.
        indexWalk(db, "マスタ", [](dao::Recordset& rs) { return blank(rs["評価員"]); },
                  [&](dao::Recordset& rs) { return paddedText(text(rs, "評価員"), length) + "\t\t" + code(rs); }, fill);
        break;
    case 1:
        numberedWalk(db, "マスタ", "内容", [&](dao::Recordset& rs) { return paddedText(text(rs, "内容"), length); }, fill);
        break;
    case 2:
        numberedWalk(db, "マスタ", "内容",
                     [&](dao::Recordset& rs) { return paddedText(text(rs, "内容"), length) + "\t\t" + code(rs); }, fill);
        break;
    case 3:
        // Kinds 3 to 5 walk the same table and differ in the column that comes first: 官報公示 is
        // second here, while kinds 4 and 5 put 内容 second. Only the first column is padded to
        // length.
        numberedWalk(db, "コード表", "内容", [&](dao::Recordset& rs) {
            return paddedText(text(rs, "内容"), length) + "\t\t" + text(rs, "官報公示") + "\t" + code(rs);
        }, fill);
        break;
    case 4:
        numberedWalk(db, "コード表", "内容", [&](dao::Recordset& rs) {
            return paddedText(text(rs, "官報公示"), length) + "\t\t" + text(rs, "内容") + "\t" + code(rs);
        }, fill);
        break;
    case 5:
        numberedWalk(db, "コード表", "内容", [&](dao::Recordset& rs) {
            return paddedText(text(rs, "評価書"), length) + "\t\t" + text(rs, "内容") + "\t" + code(rs);
        }, fill);
        break;
    case 6:
        // With no skip function, blank texts become rows of spaces.
        indexWalk(db, "マスタ", nullptr, [&](dao::Recordset& rs) { return paddedText(text(rs, "内容"), length); }, fill);
        break;
    case 7:
        // Code 0 marks a record to leave out; its text is not looked at.
        indexWalk(db, "コード表", [](dao::Recordset& rs) { return rs["コード"].toDouble() == 0; },
                  [&](dao::Recordset& rs) { return paddedText(text(rs, "内容"), length) + "\t\t" + code(rs); }, fill);
        break;
    case 8:
        // The column shown is also the stop field, so the first blank number ends the list; kind 9
        // works the same way.
        numberedWalk(db, "マスタ", "標準地番号",
                     [&](dao::Recordset& rs) { return paddedText(text(rs, "標準地番号"), length); }, fill);
        break;
    case 9:
        numberedWalk(db, "マスタ", "基準地番号",
                     [&](dao::Recordset& rs) { return paddedText(text(rs, "基準地番号"), length); }, fill);
        break;
    case 10:
        indexWalk(db, "マスタ", [](dao::Recordset& rs) { return blank(rs["評価員"]); },
                  [&](dao::Recordset& rs) {
                      // Telephone and address have fixed widths, so only the name follows length.
                      // With length 20 the telephone starts at byte 21 and the address at byte 36,
                      // and the code follows byte 95 and two tabs.
                      return paddedText(text(rs, "評価員"), length) + paddedText(text(rs, "Tel"), 15) +
                             paddedText(text(rs, "自宅住所"), 60) + "\t\t" + code(rs);
                  }, fill);
        break;
    }
    return fill;
}

}  // namespace KELMAR
