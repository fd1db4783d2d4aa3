/*
 * Builds the display rows of a pick list from a request, and finds the row that a typed word
 * stands for. The list type picks the table, the filter, the order and the column layout; one
 * switch fills a single vector of rows from the opened database. Fields are mostly read through
 * text and number, which put an empty text or 0 in place of a missing column. rowOfTypedWord goes
 * the other way, comparing a word with what each row would show once picked.
 */
#include "masters/case_master_lists.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "core/db/kelmar_db.h"
#include "masters/codes/code_databases.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/like.h"
#include "store/store_helpers.h"
#include "platform/profile/ini_file.h"

namespace masters {

namespace {

const char* const kTab2 = "\t\t";

// The field is looked up by position first, so a table that lacks the column gives an empty text
// instead of an error.
std::string text(dao::Recordset& rs, const char* field) {
    const int i = rs.fieldIndex(field);
    return i < 0 ? std::string() : KELMAR::NullToText(rs[i].value()).toText();
}

// A column may hold its number as text, in which case the number at its start is taken; a missing
// column counts as 0.
double number(dao::Recordset& rs, const char* field) {
    const int i = rs.fieldIndex(field);
    if (i < 0) return 0;
    const dao::Variant v = KELMAR::NullToZero(rs[i].value());
    return v.isText() ? leadingNumber(v.text()) : v.toDouble();
}

bool blank(const std::string& s) { return trimBlanks(s).empty(); }

// A number of the pattern "##" / "######" (digits only, no leading zeros), right-aligned: 0 gives nothing.
std::string digitsRight(double v, int places) {
    // With 2 places 5 becomes " 5"; with 6 places 0 becomes six blanks, which keeps the columns
    // aligned. A number longer than `places` is kept whole.
    const long long n = std::llround(v);
    std::string s = n == 0 ? std::string() : std::to_string(n);
    if (static_cast<int>(s.size()) < places) s.insert(0, static_cast<std::size_t>(places) - s.size(), ' ');
    return s;
}

// A table in the order of its index IDX1 (table order when it has none).
dao::Recordset indexOrder(dao::Database& db, const char* table) {
    try {
        return db.openTable(table, "IDX1");
    } catch (const dao::DaoError&) {
        // Any database error on the indexed open leads to this second try; if the plain open fails
        // too, its error goes to the caller.
        return db.openTable(table);
    }
}

// The callback gets the recordset standing on the current row and must not move it, since the loop
// does the stepping. A return inside the callback skips just that row.
void walk(dao::Database& db, const char* table, const std::function<void(dao::Recordset&)>& row) {
    for (auto rs = indexOrder(db, table); !rs.Eof(); rs.MoveNext()) row(rs);
}

// The number in a case-master file name ("mst_022.MDB" -> 22), 0 for other names.
int masterNumberOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Four characters of prefix and three of number are cut out below, so a shorter name cannot
    // qualify. The prefix is compared in lower case, which lets "MST_022.MDB" give 22 as well.
    if (name.size() < 7) return 0;
    std::string head = name.substr(0, 4);
    for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head != "mst_") return 0;
    return profile::clampToInt(leadingNumber(name.substr(4, 3)));
}

// `table` and `where` are joined into the SQL text, so they must be fixed words of the program;
// values go through `params`. `where` has to begin with " AND" because it continues a condition.
void distinctFirstKeys(dao::Database& db, const std::string& table, const std::string& where,
                       const std::vector<dao::Variant>& params, std::vector<std::string>& rows) {
    for (auto rs = db.openRecordset("SELECT DISTINCT 管理１ FROM " + table + " WHERE 管理１ IS NOT NULL" + where +
                                        " ORDER BY 管理１",
                                    params);
         !rs.Eof(); rs.MoveNext())
        rows.push_back(text(rs, "管理１"));
}

}  // namespace

// A missing file or an unknown type gives an empty list, but an error while a table is read is not
// caught here and reaches the caller.
std::vector<std::string> caseMasterListRows(const CaseMasterListRequest& q) {
    std::vector<std::string> rows;
    const std::string file = findFile(q.path);
    if (q.path.empty() || file.empty()) return rows;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, file)) return rows;
    const int w = q.width;
    switch (q.type) {
    case 0:
    case 10: {
        std::string sql = "SELECT * FROM マスタ";
        std::vector<dao::Variant> params;
        // The placeholder and its parameter are added together, so their numbers agree; with 0 the
        // query runs unfiltered.
        if (q.bunkakai != 0) {
            sql += " WHERE 分科会コード = ?";
            params.emplace_back(q.bunkakai);
        }
        for (auto rs = db.openRecordset(sql + " ORDER BY コード", params); !rs.Eof(); rs.MoveNext()) {
            const std::string name = text(rs, "評価員");
            // A row without a name would show as an empty line, so it is skipped. Types 0 and 10
            // differ only in the address column they show.
            if (blank(name)) continue;
            rows.push_back(paddedText(name, w) + paddedText(text(rs, "TEL"), 15) +
                           paddedText(text(rs, q.type == 0 ? "住所" : "自宅住所"), 60) + codeColumn(number(rs, "コード")));
        }
        break;
    }
    case 1:
    case 2:
        walk(db, "マスタ", [&](dao::Recordset& rs) {
            const std::string t = text(rs, "内容");
            if (blank(t)) return;
            rows.push_back(paddedText(t, w) + (q.type == 2 ? codeColumn(number(rs, "コード")) : std::string()));
        });
        break;
    case 3:
    case 4:
    case 5:
        // The three types show the same rows with a different leading column: the text, 官報 wording
        // (kanpo) or hyoka. Only the text is tested for blanks, so a row with an empty leading
        // column is still listed.
        for (const auto& r : codes::readCodeRows(db)) {
            if (blank(r.text)) continue;
            const std::string code = codeField(r.code);
            if (q.type == 3) rows.push_back(paddedText(r.text, w) + kTab2 + r.kanpo + "\t" + code);
            else if (q.type == 4) rows.push_back(paddedText(r.kanpo, w) + kTab2 + r.text + "\t" + code);
            else rows.push_back(paddedText(r.hyoka, w) + kTab2 + r.text + "\t" + code);
        }
        break;
    case 6:
        // The typed prefix is escaped so that wildcard characters in it match themselves, and the
        // added "*" accepts any ending. Without a prefix, or for a file that is not a reading
        // master, the whole table is listed, blank texts included.
        if (SOU_SOUZO::IsReadingSortedCaseMaster(masterNumberOf(file)) && !q.readingPrefix.empty()) {
            for (auto rs = db.openRecordset("SELECT 内容 FROM マスタ WHERE VBLIKE(内容２, ?) ORDER BY 内容２, 内容",
                                            {dao::likeEscape(q.readingPrefix) + "*"});
                 !rs.Eof(); rs.MoveNext())
                rows.push_back(paddedText(text(rs, "内容"), w));
        } else {
            walk(db, "マスタ", [&](dao::Recordset& rs) { rows.push_back(paddedText(text(rs, "内容"), w)); });
        }
        break;
    case 7:
        for (const auto& r : codes::readCodeRows(db))
            if (r.code != 0) rows.push_back(paddedText(r.text, w) + codeColumn(r.code));
        break;
    case 8:
    case 9: {
        const char* field = q.type == 8 ? "標準地番号" : "基準地番号";
        walk(db, "マスタ", [&](dao::Recordset& rs) {
            const std::string t = text(rs, field);
            if (!blank(t)) rows.push_back(paddedText(t, w));
        });
        break;
    }
    case 11:
        for (const char* g : kFactorGroups) rows.emplace_back(g);
        break;
    case 1000: {
        // Opened once and sought again for each row of 直接法１ in the loop below.
        auto values = db.openTable("直接法２", "IDX1");
        // A missing item or a Null value becomes 0, which digitsRight then shows as blanks.
        auto value = [&](const std::string& k1, double k2, int item) {
            values.Seek("=", {k1, k2, 1.0, static_cast<double>(item)});
            return values.NoMatch() ? 0.0 : KELMAR::NullToZero(values["値"].value()).toDouble();
        };
        for (auto rs = db.openRecordset("SELECT * FROM 直接法１ WHERE 管理１ IS NOT NULL ORDER BY 管理１, 管理２");
             !rs.Eof(); rs.MoveNext()) {
            const std::string k1 = text(rs, "管理１");
            const double k2 = number(rs, "管理２");
            // With item 4 = 5 and item 5 = 1200 the middle of the row reads " 5－  1200（", followed
            // by the management name padded to 40 and its number.
            rows.push_back(paddedText(text(rs, "宅地番号"), 20) + digitsRight(value(k1, k2, 4), 2) + "－" +
                           digitsRight(value(k1, k2, 5), 6) + "（" + paddedText(k1, 40) + "－" + digitsRight(k2, 6) +
                           "）" + text(rs, "用途１"));
        }
        break;
    }
    case 1010: distinctFirstKeys(db, "取引宅地１", "", {}, rows); break;
    case 1020: distinctFirstKeys(db, "取引林地１", "", {}, rows); break;
    case 2010: distinctFirstKeys(db, "直接法１", " AND 一般大規模区分 = ?", {q.largeFactory}, rows); break;
    case 2020: distinctFirstKeys(db, "間接法１", "", {}, rows); break;
    case 2050: distinctFirstKeys(db, "賃貸事例１", "", {}, rows); break;
    case 2060: distinctFirstKeys(db, "利回り事例１", "", {}, rows); break;
    case 3010: distinctFirstKeys(db, "造成１", " AND 一般大規模区分 = ?", {q.largeFactory}, rows); break;
    case 9000: {
        // Any value but 0 selects 宅地区分 4 here, whereas types 2010 and 3010 compare the value
        // itself with 一般大規模区分.
        const std::string where = q.largeFactory != 0 ? "宅地区分 = 4" : "宅地区分 IN (1, 2, 3)";
        for (auto rs = db.openRecordset("SELECT DISTINCT 標準地番号 FROM 主テーブル WHERE " + where +
                                        " AND 標準地番号 IS NOT NULL ORDER BY 標準地番号");
             !rs.Eof(); rs.MoveNext())
            rows.push_back(text(rs, "標準地番号"));
        break;
    }
    default: break;
    }
    // The recordsets live inside their cases and loops, so they are gone before the database is
    // closed.
    KELMAR::CloseDatabase(db);
    return rows;
}

// When several rows show the same text the first one wins, so the order of `rows` decides which
// code the word gets. Apart from the blanks at both ends the match is exact.
std::optional<std::string> rowOfTypedWord(const std::vector<std::string>& rows, const std::string& word,
                                          const PickedText& shown) {
    const std::string wanted = trimBlanks(word);
    if (wanted.empty()) return std::nullopt;
    for (const std::string& row : rows)
        if (trimBlanks(shown(row)) == wanted) return row;
    return std::nullopt;
}

std::optional<std::string> rowOfTypedWord(const CaseMasterListRequest& list, const std::string& word,
                                          const PickedText& shown) {
    // Tested before the list is built so that an empty box does not open the file.
    if (trimBlanks(word).empty()) return std::nullopt;
    // The try covers `shown` as well as the reading of the list, so a standard exception from
    // either counts as no match.
    try {
        return rowOfTypedWord(caseMasterListRows(list), word, shown);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace masters
