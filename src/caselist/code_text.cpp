/*
 * Finds the text for a code in one table of a master or code file, read through its index IDX1;
 * modes 0 and 7 walk all rows, the others seek row numbers one by one.
 */
#include "caselist/code_text.h"

#include "caselist/list_support.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/text/whole_number.h"

namespace Sou_jirei {

std::string GetCodeContent(const std::string& dbPath, std::int16_t mode, std::int16_t, const std::string& code) {
    using namespace caselist;
    std::string result;
    if (trimBlanks(code).empty()) return result;
    const double value = leadingNumber(code);
    // Modes 1 and 6, and those outside 0 to 7, give an empty text before any file is opened.
    if (mode != 0 && (mode < 2 || mode > 5) && mode != 7) return result;
    if (!QvGlobal::FileExists(dbPath)) return result;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath)) return result;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    const std::string table = (mode == 0 || mode == 2) ? "マスタ" : "コード表";
    const char* wanted = mode == 0 ? "評価員" : mode == 4 ? "官報公示" : mode == 5 ? "評価書" : "内容";
    auto rs = db.openTable(table, "IDX1");
    if (mode == 0 || mode == 7) {
        // Every row in index order; the last match wins.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const double c = numberOf(rs["コード"].value());
            if (mode == 0 && trimBlanks(textOf(rs["評価員"].value())).empty()) continue;
            if (mode == 7 && c == 0) continue;
            if (c == value) result = textOf(rs[wanted].value());
        }
        return result;
    }
    // Rows 1, 2, ... up to the last 行番号, stopping at the first empty 内容; gaps are passed over.
    long long bound = 0;
    // The last row in index order supplies the bound. An empty table leaves it at 0 and the loop
    // does not run.
    if (!rs.Eof()) {
        rs.MoveLast();
        bound = text::wholeNumber<long long>(numberOf(rs["行番号"].value())).value_or(0);
    }
    for (long long i = 1; i <= bound; ++i) {
        rs.Seek("=", {static_cast<double>(i)});
        if (rs.NoMatch()) continue;
        if (trimBlanks(textOf(rs["内容"].value())).empty()) break;
        // There is no exit on a match: a code at rows 2 and 5 takes its text from row 5, unless an
        // empty 内容 between them ends the loop first.
        if (numberOf(rs["コード"].value()) == value) result = textOf(rs[wanted].value());
    }
    return result;
}

}  // namespace Sou_jirei
