// Reading and writing the prefecture masters as the maintenance grid shows them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/text/decimal_text.h"

namespace masters {

namespace {

// Every statement and recordset in these functions works on this one table, whichever master is
// open.
const char* const kTable = "マスタ";
// Column order of the appraiser grid after the code: entry i belongs to grid column i + 2. Entries
// 5 and 6 are held as numbers and go through codeText and leadingNumber; the other six are plain
// text. Reordering this list shifts both reading and writing.
const char* const kAppraiserFields[8] = {"評価員", "TEL", "住所", "自宅住所", "鑑定士名カナ", "都道府県コード", "分科会コード", "FAX"};
// Entry i is grid column i + 2 here too. The last three may be absent from a file, which is why
// reading tolerates that and writing adds them first.
const char* const kMunicipalityFields[4] = {"内容", "印刷内容", "標準地番号", "基準地番号"};

// Turns an unknown master number into an exception, so callers can use the reference without a
// null test.
const PrefectureMasterRow& rowOf(int number) {
    const PrefectureMasterRow* row = prefectureMasterRow(number);
    if (!row) throw std::out_of_range("no prefecture master " + std::to_string(number));
    return *row;
}

// "#####": 0 shows as nothing.
std::string codeText(double v) {
    // Rounds before testing for zero, so 0.4 also shows as nothing while 12.4 shows as "12".
    const double r = std::round(v);
    if (r == 0) return {};
    return text::FixedDecimals(r, 0);
}

// A column the table does not have reads as empty text, so a municipality file without the later
// fields can still be shown.
std::string fieldText(dao::Recordset& rs, const char* name) {
    const int i = rs.fieldIndex(name);
    return i < 0 ? std::string() : rs[i].value().toText();
}

// An absent column, Null and Empty all count as 0, which codeText then shows as blank. A code
// stored as text is parsed by leadingNumber instead of being converted directly.
double fieldNumber(dao::Recordset& rs, const char* name) {
    const int i = rs.fieldIndex(name);
    if (i < 0) return 0;
    const dao::Variant v = rs[i].value();
    if (v.isNull() || v.isEmpty()) return 0;
    return v.isText() ? leadingNumber(v.text()) : v.toDouble();
}

// Columns count from 1, as on the grid. A row shorter than the grid answers an empty text for its
// absent columns; that text is static so the returned reference stays valid.
const std::string& cell(const std::vector<std::string>& row, std::size_t col) {
    static const std::string none;
    return col >= 1 && col <= row.size() ? row[col - 1] : none;
}

// Files of older versions or from the sibling product may lack the later municipality fields.
void addMissingMunicipalityFields(dao::Database& db) {
    // The field list is read once and compared by dao::sameName, so only absent fields are added
    // and a second call changes nothing.
    const auto info = db.table(kTable);
    const dao::FieldDef extra[3] = {dao::FieldDef::text("印刷内容", 30), dao::FieldDef::text("標準地番号", 20),
                                    dao::FieldDef::text("基準地番号", 20)};
    for (const auto& f : extra) {
        const bool has = std::any_of(info.fields.begin(), info.fields.end(),
                                     [&](const dao::FieldDef& d) { return dao::sameName(d.name, f.name); });
        if (!has) db.addField(kTable, f);
    }
}

// `from` is a grid column counted from 1, hence the c - 1. Cells holding nothing but blanks count
// as empty.
bool holdsAnything(const std::vector<std::string>& row, std::size_t from) {
    for (std::size_t c = from; c <= row.size(); ++c)
        if (!trimBlanks(row[c - 1]).empty()) return true;
    return false;
}

}  // namespace

// The widths must agree with what the read and write loops index: layout 2 is the code plus eight
// appraiser fields, 9 in all, and layout 5 is the code plus four texts.
int prefectureMasterColumns(int number) {
    switch (rowOf(number).layout) {
    case 5: return 5;
    case 2: return 9;
    case 3: return 1;
    default: return 2;
    }
}

MasterGrid readPrefectureMasterGrid(int number, const std::string& path) {
    const PrefectureMasterRow& def = rowOf(number);
    const std::size_t cols = static_cast<std::size_t>(prefectureMasterColumns(number));
    auto db = openMasterDatabase(path);
    auto rs = db.openTable(kTable);
    const long long count = rs.RecordCount();
    // The grid never shrinks below the catalogue's size: 3 records in a 50-row master give 50
    // rows, 220 municipalities give 220.
    const std::size_t rows = static_cast<std::size_t>(std::max<long long>(def.gridRows, count));
    MasterGrid grid(rows, std::vector<std::string>(cols));
    std::size_t next = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (def.layout == 2) {
            const std::string code = codeText(fieldNumber(rs, "コード"));
            // Appraisers are packed from the top, so a record without a code uses up no grid row.
            // The second test keeps the index inside the grid.
            if (code.empty() || next >= rows) continue;
            auto& r = grid[next++];
            r[0] = code;
            for (int i = 0; i < 8; ++i) {
                if (i == 5 || i == 6) r[i + 1] = codeText(fieldNumber(rs, kAppraiserFields[i]));
                else r[i + 1] = fieldText(rs, kAppraiserFields[i]);
            }
            continue;
        }
        // The other layouts are placed by their stored row number, so gaps stay as blank rows.
        // Null reads as 0 and is passed over, as are fractions and numbers past the end: record
        // 900 does not appear in a 200-row grid.
        const double at = fieldNumber(rs, "行番号");
        if (at < 1 || at > static_cast<double>(rows) || at != std::floor(at)) continue;
        auto& r = grid[static_cast<std::size_t>(at) - 1];
        if (def.layout == 3) {
            r[0] = fieldText(rs, "内容");
        } else if (def.layout == 5) {
            r[0] = codeText(fieldNumber(rs, "コード"));
            for (int i = 0; i < 4; ++i) r[i + 1] = fieldText(rs, kMunicipalityFields[i]);
        } else {
            r[0] = codeText(fieldNumber(rs, "コード"));
            r[1] = fieldText(rs, "内容");
        }
    }
    return grid;
}

void checkPrefectureMasterGrid(int number, const MasterGrid& rows) {
    // Only appraisers are keyed by code; in the other masters the row number is the key, so blank
    // or repeated codes are allowed.
    if (rowOf(number).layout != 2) return;
    // Maps each code to the grid row where it was first seen.
    std::map<double, int> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // Rounded the same way as in the write, so two codes that would be stored as one number
        // are caught as duplicates here.
        const double code = std::nearbyint(leadingNumber(cell(rows[i], 1)));
        if (code == 0) {
            // A wholly blank row is fine and is skipped; one with text but no code would be lost
            // on saving, so it is refused.
            if (holdsAnything(rows[i], 2))
                throw GridRefused("コードが入力されていない行があります。（" + std::to_string(r) +
                                      "行目）\r\nコードを入力してから保存してください。",
                                  r);
            continue;
        }
        // emplace leaves an existing entry alone, so it->second is still the first row. With code
        // 12 in rows 3 and 7 the message names both, and the exception carries row 7.
        auto [it, fresh] = seen.emplace(code, r);
        if (!fresh)
            throw GridRefused("コード" + codeText(code) + "が重複しています。（" + std::to_string(it->second) + "行目と" +
                                  std::to_string(r) + "行目）\r\nコードを直してから保存してください。",
                              r);
    }
}

void writePrefectureMasterGrid(int number, const std::string& path, const MasterGrid& rows, bool check) {
    const PrefectureMasterRow& def = rowOf(number);
    // Runs before the file is opened, so a refused save touches nothing.
    if (check) checkPrefectureMasterGrid(number, rows);
    auto db = openMasterDatabase(path);
    // Must come before the row loop, which assigns all of these fields.
    if (def.layout == 5) addMissingMunicipalityFields(db);
    db.beginTrans();
    try {
        if (def.layout == 2) {
            // The appraisers are keyed by code: the file becomes exactly the rows with a code.
            db.execute("DELETE FROM マスタ");
            // Seek works on the current index, so the table is opened with IDX1.
            auto rs = db.openTable(kTable, "IDX1");
            for (const auto& row : rows) {
                const double code = std::nearbyint(leadingNumber(cell(row, 1)));
                if (code == 0) continue;
                // The table was just emptied, so a match can only be a row written earlier in this
                // loop. With checking off, a repeated code therefore overwrites the earlier row
                // instead of adding a second.
                rs.Seek("=", {code});
                if (rs.NoMatch()) rs.AddNew();
                else rs.Edit();
                rs["コード"] = code;
                for (int i = 0; i < 8; ++i) {
                    if (i == 5 || i == 6) rs[kAppraiserFields[i]] = leadingNumber(cell(row, i + 2));
                    else rs[kAppraiserFields[i]] = cell(row, i + 2);
                }
                rs.Update();
            }
        } else {
            auto rs = db.openTable(kTable, "IDX1");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const double at = static_cast<double>(i + 1);
                // Rows are matched by position. Blank rows are written too, so clearing a row on
                // the grid also clears its record.
                rs.Seek("=", {at});
                if (rs.NoMatch()) rs.AddNew();
                else rs.Edit();
                rs["行番号"] = at;
                const auto& row = rows[i];
                if (def.layout == 3) {
                    rs["内容"] = cell(row, 1);
                } else {
                    rs["コード"] = std::nearbyint(leadingNumber(cell(row, 1)));
                    rs["内容"] = cell(row, 2);
                    // Starts at 1 because 内容 is already set above; c = 1 is 印刷内容 in grid column 3.
                    if (def.layout == 5)
                        for (int c = 1; c < 4; ++c) rs[kMunicipalityFields[c]] = cell(row, static_cast<std::size_t>(c) + 2);
                }
                rs.Update();
            }
        }
        db.commitTrans();
    } catch (...) {
        // The commit lies inside the try as well, so a failed commit also ends here. The exception
        // goes on to the caller after the rollback.
        db.rollback();
        throw;
    }
}

}  // namespace masters
