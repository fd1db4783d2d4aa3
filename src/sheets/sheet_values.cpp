/*
 * Looks up one stored value in a page's own database by land number, group and value number. Two
 * of the readers share a helper that turns an empty number, a missing file or a missing table into
 * an empty Variant, which they then flatten to 0 or to an empty text. The third seeks the row
 * itself, so its caller can tell a missing row from a stored 0.
 */
#include "sheets/sheet_values.h"

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"

namespace sheets {

namespace {

dao::Variant readSheetValue(const std::string& table, const std::string& page, const std::string& number,
                            double value, double group) {
    const std::string path = store::valuationFilePath(page + ".MDB");
    if (number.empty() || !QvGlobal::FileExists(path)) return {};
    dao::Database db = dao::Database::open(path);
    if (!db.hasTable(table)) return {};
    auto rs = db.openTable(table, "IDX1");
    // The key parts follow the order number, group, value, although the parameters arrive with
    // value before group.
    return KELMAR::SeekValue(rs, {number, group, value});
}

}  // namespace

double ReadPageNumber(const std::string& page, const std::string& number, double value, double group) {
    return KELMAR::NullToZero(readSheetValue("実数テーブル", page, number, value, group)).toDouble();
}

std::optional<double> FindPageNumber(const std::string& page, const std::string& number, double value, double group) {
    const std::string path = store::valuationFilePath(page + ".MDB");
    if (number.empty() || !QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db = dao::Database::open(path);
    if (!db.hasTable("実数テーブル")) return std::nullopt;
    auto rs = db.openTable("実数テーブル", "IDX1");
    rs.Seek("=", {number, group, value});
    if (rs.NoMatch()) return std::nullopt;
    return KELMAR::NullToZero(rs["値"].value()).toDouble();
}

std::string ReadPageText(const std::string& page, const std::string& number, double value, double group) {
    return KELMAR::NullToText(readSheetValue("文字テーブル", page, number, value, group)).toText();
}

}  // namespace sheets
