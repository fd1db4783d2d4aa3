#include "store/creator.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/errors.h"
#include "platform/profile/ini_file.h"

namespace fs = std::filesystem;

namespace store {

namespace {

dao::FieldDef toFieldDef(const FieldLayout& f) {
    dao::FieldDef d;
    d.name = f.name;
    switch (f.kind) {
    case FieldKind::Text: d.type = dao::DataType::Text; d.size = f.size; break;
    case FieldKind::Memo: d.type = dao::DataType::Memo; break;
    case FieldKind::Integer: d.type = dao::DataType::Integer; break;
    case FieldKind::Long: d.type = dao::DataType::Long; break;
    case FieldKind::Double: d.type = dao::DataType::Double; break;
    }
    d.allowZeroLength = true;
    if (!f.defaultValue.empty()) {
        double v = 0;
        if (dao::parseNumber(f.defaultValue, v) && f.kind != FieldKind::Text && f.kind != FieldKind::Memo)
            d.defaultValue = v;
        else
            d.defaultValue = f.defaultValue;
    }
    return d;
}

void stampProtected(const std::string& path) {
    const fs::path p(path);
    const std::string lockFile = (p.parent_path() / "KelmarLock.Ini").string();
    // The folder's protection pass skips files stamped so: they already carry the password.
    profile::writeString(lockFile, p.filename().string(), "Ver", KELMAR::kProtectionStamp);
}

std::string temporaryPath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path p(path);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.building", static_cast<long>(::getpid()), counter++);
    std::string name(1, '~');
    name.append(p.filename().string()).append(suffix);
    return (p.parent_path() / name).string();
}

}  // namespace

void createTable(dao::Database& db, const TableLayout& t) {
    dao::TableDef def;
    def.name = t.name;
    for (const auto& f : t.fields) def.fields.push_back(toFieldDef(f));
    for (const auto& i : t.indexes) def.indexes.push_back(dao::IndexDef{i.name, i.fields, i.primary, i.unique});
    db.createTable(def);
}

void createTables(dao::Database& db, const std::vector<TableLayout>& tables) {
    for (const auto& t : tables) createTable(db, t);
}

dao::Database createDatabase(const std::string& path, const DatabaseLayout& layout) {
    if (fs::exists(fs::path(path))) dao::raise(dao::err::DatabaseExists, path);
    const std::string building = temporaryPath(path);
    try {
        dao::CreateOptions options;
        options.encrypted = layout.protect;
        dao::Database db = dao::Database::create(building, options);
        db.beginTrans();  // one write to disk for the whole schema
        createTables(db, layout.tables);
        db.commitTrans();
        db.close();
        std::error_code ec;
        if (fs::exists(fs::path(path))) dao::raise(dao::err::DatabaseExists, path);
        fs::rename(building, path, ec);
        if (ec) dao::raise(dao::err::InvalidPath, path);
    } catch (...) {
        std::error_code ec;
        fs::remove(building, ec);
        fs::remove(building + "-journal", ec);
        throw;
    }
    if (layout.protect) stampProtected(path);
    if (layout.keepOpen) return dao::Database::open(path);
    return dao::Database();
}

dao::Database openOrCreate(const std::string& path, const DatabaseLayout& layout) {
    if (!QvGlobal::FileExists(path)) {
        dao::Database db = createDatabase(path, layout);
        if (db.isOpen()) return db;
    }
    return dao::Database::open(path);
}

std::string valuationFileFolder() {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + number;
}

std::string valuationFilePath(const std::string& fileName) { return valuationFileFolder() + "/" + fileName; }

}  // namespace store
