/*
 * Keeps the users' own points in database files chosen by kind: it creates a file, checks for
 * duplicates, and stores, deletes and lists rows of the table マスタ. Work on rows goes through
 * RegisterFile, which closes the database whether the operation returns or throws. Both listings
 * share one column list and one row conversion. PointExists and the listings let database errors
 * through to the caller, while NextPointCode, DeletePoint and SavePoint turn them into a return
 * value. SavePoint asks NextPointCode for a code when the point has none and hands it back once
 * the row is written.
 */
#include "maps/point_register.h"

#include <filesystem>

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "masters/lookups.h"
#include "platform/dao/database.h"

namespace mduPointMap {

namespace {

// Null and texts that do not convert become 0, so one bad number does not stop a whole listing.
// Callers cannot tell such a 0 from a stored 0.
double registerNumber(const dao::Variant& v) {
    if (v.isNull()) return 0;
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        return 0;
    }
}

std::string registerText(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }

// Fields are read by name, so a column added here must also be added to kRegisterColumns.
LocalPoint registerRow(dao::Recordset& rs) {
    LocalPoint p;
    p.code = registerNumber(rs["F_CODE"].value());
    p.kind = registerText(rs["大分類"].value());
    p.category = registerText(rs["小分類"].value());
    p.name = registerText(rs["内容"].value());
    p.name2 = registerText(rs["内容2"].value());
    p.address = registerText(rs["所在"].value());
    p.latitude = registerNumber(rs["緯度"].value());
    p.longitude = registerNumber(rs["経度"].value());
    p.prefectureCode = registerNumber(rs["県コード"].value());
    p.cityCode = registerNumber(rs["市区町村コード"].value());
    return p;
}

// Opens the register for one operation; closed however the operation ends.
struct RegisterFile {
    dao::Database db;
    explicit RegisterFile(const std::string& path) {
        // A throw here means the object was never constructed, so the destructor does not run and
        // CloseDatabase is called only for a file that opened.
        if (!KELMAR::OpenDatabase(db, path)) throw std::runtime_error("[" + path + "] を開けません。");
    }
    ~RegisterFile() { KELMAR::CloseDatabase(db); }
};

// 行番号 serves the ORDER BY of the listings; registerRow does not carry it into LocalPoint.
const char* const kRegisterColumns = "F_CODE, 行番号, 大分類, 小分類, 内容, 内容2, 所在, 緯度, 経度, 県コード, 市区町村コード";

}  // namespace

std::string PointDatabaseFile(const std::string& kind) {
    if (kind == "駅") return "PM_001.MDB";
    if (kind == "バス停") return "PM_002.MDB";
    if (kind == "公共施設") return "PM_003.MDB";
    // Four kinds share one file. PointsInBox and PointsOfCity have no condition on 大分類, so a
    // caller that wants one of these kinds has to look at LocalPoint::kind.
    if (kind == "商業施設" || kind == "圏域の中心" || kind == "幹線道路" || kind == "空港") return "PM_004.MDB";
    if (kind == "その他") return "PM_005.MDB";
    return {};
}

std::string PointDatabasePath(const std::string& toolFolder, const std::string& kind) {
    const std::string file = PointDatabaseFile(kind);
    if (file.empty() || toolFolder.empty()) return {};
    return QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(toolFolder) + "DATA") + file;
}

bool CreatePointDatabase(const std::string& path) {
    if (path.empty()) return false;
    // A file that exists is accepted as it stands: neither its table nor its password is looked
    // at.
    if (QvGlobal::FileExists(path)) return true;
    try {
        dao::Database db = dao::Database::create(path);
        dao::TableDef t;
        t.name = "マスタ";
        using dao::DataType;
        using dao::FieldDef;
        t.fields = {FieldDef::of("F_CODE", DataType::Double),  FieldDef::of("行番号", DataType::Double),
                    FieldDef::text("大分類", 255),              FieldDef::text("小分類", 255),
                    FieldDef::text("内容", 255),                FieldDef::text("内容2", 255),
                    FieldDef::text("転送内容", 255),            FieldDef::text("所在", 255),
                    FieldDef::of("緯度", DataType::Double),     FieldDef::of("経度", DataType::Double),
                    FieldDef::of("規定チェック", DataType::Integer), FieldDef::of("県コード", DataType::Double),
                    FieldDef::text("県名", 255),                FieldDef::of("市区町村コード", DataType::Double),
                    FieldDef::text("市区町村名", 255)};
        // SavePoint seeks through IDX1 by name, so the name must stay the same in both places.
        // IDX2 covers the six columns PointExists compares.
        t.indexes = {{"IDX1", {"F_CODE"}, true, true},
                     {"IDX2", {"県コード", "市区町村コード", "大分類", "小分類", "内容", "内容2"}, false, false}};
        db.createTable(t);
        // Closed first, because the password step below works on the file by its path.
        db.close();
    } catch (const std::exception&) {
        KELMAR::ApplyDatabasePassword(path, false);
        return false;
    }
    return KELMAR::ApplyDatabasePassword(path, false) && QvGlobal::FileExists(path);
}

bool PointExists(const std::string& path, const LocalPoint& p, double excludedCode) {
    if (p.kind.empty() || path.empty() || !QvGlobal::FileExists(path)) return false;
    RegisterFile f(path);
    std::string sql =
        "SELECT F_CODE FROM マスタ WHERE 県コード = ? AND 市区町村コード = ? AND 大分類 = ? AND 小分類 = ? AND 内容 = ? "
        "AND 内容2 = ?";
    std::vector<dao::Variant> params = {p.prefectureCode, p.cityCode, p.kind, p.category, p.name, p.name2};
    // Lets a point under edit keep its own values: with code 7 the row 7 is left out and only
    // another row counts as a duplicate. The parameters are positional, so the code must be
    // appended after the six above.
    if (excludedCode != 0) {
        sql += " AND F_CODE <> ?";
        params.emplace_back(excludedCode);
    }
    auto rs = f.db.openRecordset(sql, params);
    return !rs.Eof();
}

double NextPointCode(const std::string& path) {
    if (path.empty() || !QvGlobal::FileExists(path)) return 1;
    try {
        RegisterFile f(path);
        auto rs = f.db.openRecordset("SELECT MAX(F_CODE) AS AF_MAX FROM マスタ");
        // MAX over an empty table gives one row holding null, which registerNumber reads as 0, so
        // the first code is 1. With 41 as the largest code the result is 42; gaps below the
        // maximum are not filled.
        return rs.Eof() ? 1 : registerNumber(rs["AF_MAX"].value()) + 1;
    } catch (const std::exception&) {
        return 1;
    }
}

bool DeletePoint(const std::string& path, double code) {
    if (code == 0 || path.empty() || !QvGlobal::FileExists(path)) return true;
    try {
        RegisterFile f(path);
        // The number of rows removed is not checked, so a code that matches no row also ends in
        // true.
        f.db.execute("DELETE FROM マスタ WHERE F_CODE = ?", {code});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SavePoint(const std::string& path, LocalPoint& p) {
    try {
        // NextPointCode opens and closes the file itself, so it has to run before this function
        // opens it.
        const double code = p.code != 0 ? p.code : NextPointCode(path);
        RegisterFile f(path);
        auto rs = f.db.openTable("マスタ", "IDX1");
        rs.Seek("=", {code});
        // A code that is given but not found is not an error: the row is added under that code.
        if (rs.NoMatch()) {
            rs.AddNew();
            // Set for new rows only, so a changed row keeps its place in the listings.
            rs["行番号"] = 0.0;
        } else {
            rs.Edit();
        }
        rs["F_CODE"] = code;
        rs["県コード"] = p.prefectureCode;
        rs["市区町村コード"] = p.cityCode;
        // The names are copies taken at the time of saving; a later change in the masters reaches
        // the row only when it is saved again.
        rs["県名"] = KELMAR::GetPrefectureName(p.prefectureCode);
        rs["市区町村名"] = KELMAR::GetMunicipalityField(p.prefectureCode, p.cityCode, "印刷内容");
        rs["所在"] = p.address;
        rs["大分類"] = p.kind;
        rs["小分類"] = p.category;
        rs["内容"] = p.name;
        rs["内容2"] = p.name2;
        rs["転送内容"] = p.name;
        rs["緯度"] = p.latitude;
        rs["経度"] = p.longitude;
        rs["規定チェック"] = 0;
        rs.Update();
        // Assigned after Update, so a failed save leaves a new point with code 0 and a retry still
        // counts as new.
        p.code = code;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<LocalPoint> PointsInBox(const std::string& path, double south, double north, double west, double east,
                                    double prefectureCode, double cityCode) {
    std::vector<LocalPoint> out;
    if (path.empty() || !QvGlobal::FileExists(path)) return out;
    RegisterFile f(path);
    // The name condition also drops rows whose 内容 is null, since a comparison with null is not
    // true in SQL.
    std::string sql = std::string("SELECT ") + kRegisterColumns +
                      " FROM マスタ WHERE 内容 <> '' AND 緯度 BETWEEN ? AND ? AND 経度 BETWEEN ? AND ?";
    std::vector<dao::Variant> params = {south, north, west, east};
    // Both codes are needed; when either is 0 the other is ignored and the whole box is searched.
    if (prefectureCode != 0 && cityCode != 0) {
        sql += " AND 県コード = ? AND 市区町村コード = ?";
        params.emplace_back(prefectureCode);
        params.emplace_back(cityCode);
    }
    sql += " ORDER BY 行番号";
    // The recordset lives inside the loop, so it is gone before RegisterFile closes the database.
    for (auto rs = f.db.openRecordset(sql, params); !rs.Eof(); rs.MoveNext()) out.push_back(registerRow(rs));
    return out;
}

// The codes are part of the condition in every call here: 0 matches rows stored with 0 and does
// not mean "any", unlike in PointsInBox.
std::vector<LocalPoint> PointsOfCity(const std::string& path, double prefectureCode, double cityCode) {
    std::vector<LocalPoint> out;
    if (path.empty() || !QvGlobal::FileExists(path)) return out;
    RegisterFile f(path);
    auto rs = f.db.openRecordset(std::string("SELECT ") + kRegisterColumns +
                                     " FROM マスタ WHERE 内容 <> '' AND 県コード = ? AND 市区町村コード = ? ORDER BY 行番号",
                                 {prefectureCode, cityCode});
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(registerRow(rs));
    return out;
}

}  // namespace mduPointMap
