/*
 * Looks a municipality up in its prefecture's Access master, opening the database twice: once to
 * make sure the print field exists, once to read. Whatever fails on the way, the caller still gets
 * its own text back.
 */
#include "output/print_v7_master.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/common/kelmar_address.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/recordset.h"

namespace PRINT_V7 {

namespace {

// The code is padded to two digits: 5 gives "MST_003_05.MDB".
std::string masterPath(int prefectureCode) {
    char name[32];
    std::snprintf(name, sizeof name, "MST_003_%02d.MDB", prefectureCode);
    return QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + name;
}

// Strips half-width spaces only; a trailing full-width blank stays.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string GetMasterPrintText(int flag, int prefectureCode, long municipalityCode, const std::string& text) {
    std::string result = text;
    if (flag == 0 || prefectureCode == 0 || municipalityCode == 0) return result;
    const std::string path = masterPath(prefectureCode);
    if (!QvGlobal::FileExists(path)) return result;

    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return result;
    try {
        bool hasField = false;
        for (const auto& f : db.table("マスタ").fields)
            if (f.name == "印刷内容") hasField = true;
        // Must come before the reading pass, which takes this field from the row by name.
        if (!hasField) db.addField("マスタ", dao::FieldDef::text("印刷内容", 30, true));
    } catch (const std::exception&) {
        KELMAR::CloseDatabase(db);
        return result;
    }
    KELMAR::CloseDatabase(db);

    if (!KELMAR::OpenDatabase(db, path)) return result;
    try {
        auto rs = db.openTable("マスタ", "IDX1");
        long n = 0;
        if (rs.RecordCount() > 0) {
            rs.MoveLast();
            // The highest 行番号, not the row count, bounds the loop; an empty table leaves n at 0.
            n = long(rs["行番号"].toLong());
        }
        for (long j = 1; j <= n; ++j) {
            rs.Seek("=", {dao::Variant(j)});
            // Gaps are allowed: with rows 1, 2 and 4, n is 4 and number 3 is skipped.
            if (rs.NoMatch()) continue;
            // A row with blank 内容 ends the list, so later rows are not looked at.
            if (KELMAR::NullToTrimmedText(rs["内容"].value()).find_first_not_of(' ') == std::string::npos) break;
            if (rs["コード"].value().toDouble() == double(municipalityCode)) {
                const dao::Variant print = rs["印刷内容"].value();
                result = print.isNull() ? text : KELMAR::JoinMunicipality(rtrim(print.toText()), text);
            }
        }
        KELMAR::CloseDatabase(rs);
    } catch (const std::exception&) {
        // Also drops a match found before the failure.
        result = text;
    }
    KELMAR::CloseDatabase(db);
    return result;
}

}  // namespace PRINT_V7
