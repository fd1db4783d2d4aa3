#include "store/creator.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/profile/ini_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"
#include "store/file_list.h"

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

// A valuation file's folder: four digits under the valuation root.
bool valuationFolder(const fs::path& folder) {
    const std::string root = core::folders().ValuationRootFolder;
    if (root.empty() || folder.empty()) return false;
    const std::string name = folder.filename().string();
    if (name.size() != 4 || name.find_first_not_of("0123456789") != std::string::npos) return false;
    std::error_code ec;
    return fs::equivalent(folder.parent_path(), fs::path(root), ec);
}

}  // namespace

void stampProtected(const std::string& path) {
    const fs::path p(path);
    const std::string lockFile = (p.parent_path() / "KelmarLock.Ini").string();
    // The folder's protection pass skips files stamped so: they already carry the password.
    profile::writeString(lockFile, p.filename().string(), "Ver", KELMAR::kProtectionStamp);
}

dao::TableDef tableDef(const TableLayout& t) {
    dao::TableDef def;
    def.name = t.name;
    for (const auto& f : t.fields) def.fields.push_back(toFieldDef(f));
    for (const auto& i : t.indexes) def.indexes.push_back(dao::IndexDef{i.name, i.fields, i.primary, i.unique});
    return def;
}

void createTable(dao::Database& db, const TableLayout& t) { db.createTable(tableDef(t)); }

void createTables(dao::Database& db, const std::vector<TableLayout>& tables) {
    for (const auto& t : tables) createTable(db, t);
}

namespace {

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// The tables of the database that want a value index, each with the fields it takes, and whether
// the index is there.
struct ValueTable {
    std::string table;
    std::vector<const char*> fields;
    bool indexed;
};

std::vector<ValueTable> valueTables(dao::Database& db) {
    std::vector<ValueTable> out;
    for (const std::string& table : db.tableNames()) {
        const auto info = db.table(table);
        auto has = [&](const char* f) {
            for (const auto& d : info.fields)
                if (dao::sameName(d.name, f)) return true;
            return false;
        };
        std::vector<const char*> fields;
        if (has("フォーム名") && has("コントロール番号") && has("値")) fields = {"フォーム名", "コントロール番号", "値"};
        else if (has("頁番号") && has("値番号") && has("値") && (has("管理１") || has("管理1")))
            fields = {"頁番号", "値番号", "値"};
        if (fields.empty()) continue;
        // An index an earlier build made under this name (or a rebuild's copy of it) serves as well.
        auto rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN (?, ?)",
                                   {table + "_値検索", table + "." + table + "_値検索"});
        out.push_back({table, std::move(fields), !rs.Eof()});
    }
    return out;
}

}  // namespace

bool lacksValueLookupIndexes(dao::Database& db) {
    for (const ValueTable& t : valueTables(db))
        if (!t.indexed) return true;
    return false;
}

void makeValueLookupIndexes(dao::Database& db) {
    for (const ValueTable& t : valueTables(db)) {
        if (t.indexed) continue;
        std::string sql = "CREATE INDEX IF NOT EXISTS " + quotedName(t.table + "_値検索") + " ON " + quotedName(t.table) + " (";
        for (std::size_t i = 0; i < t.fields.size(); ++i) sql += (i ? ", " : "") + quotedName(t.fields[i]);
        // Partial, so that the database layer counts it as the file's own lookup aid rather than a
        // Jet index of the table (a rebuild or an export does not carry it); every lookup names
        // its first field, which is what lets SQLite use it.
        db.execute(sql + ") WHERE " + quotedName(t.fields[0]) + " IS NOT NULL");
    }
}

dao::Database createDatabase(const std::string& path, const DatabaseLayout& layout) {
    if (fs::exists(fs::path(path))) dao::raise(dao::err::DatabaseExists, path);
    const std::string folder = fs::path(path).parent_path().string();
    // What a killed creation left in this folder goes first.
    shell::removeStaleTemporaries(folder.empty() ? "." : folder);
    int err = 0;
    const std::string building = shell::createTemporaryFile(path, &err);
    if (building.empty()) dao::raise(dao::err::InvalidPath, path);
    try {
        dao::CreateOptions options;
        options.encrypted = layout.protect;
        options.reservedFile = true;
        dao::Database db = dao::Database::create(building, options);
        db.beginTrans();  // one write to disk for the whole schema
        createTables(db, layout.tables);
        makeValueLookupIndexes(db);
        db.commitTrans();
        db.close();
        // Never replaces: a file another process made meanwhile keeps its place.
        if ((err = shell::putInPlace(building, path, /*replace=*/false)) != 0)
            dao::raise(err == EEXIST ? dao::err::DatabaseExists : dao::err::InvalidPath, path);
    } catch (const dao::DaoError& e) {
        std::error_code ec;
        fs::remove(building, ec);  // lets go: the database under construction, removed when it fails
        fs::remove(building + "-journal", ec);  // lets go: the database under construction, removed when it fails
        // Messages name the database, never its temporary.
        std::string text = e.description();
        for (std::size_t at; (at = text.find(building)) != std::string::npos;) text.replace(at, building.size(), path);
        throw dao::DaoError(e.number(), text);
    } catch (...) {
        std::error_code ec;
        fs::remove(building, ec);  // lets go: the database under construction, removed when it fails
        fs::remove(building + "-journal", ec);  // lets go: the database under construction, removed when it fails
        throw;
    }
    if (layout.protect) stampProtected(path);
    // Made in today's layout: the folder's upgrade pass at the next open finds it current and leaves it.
    if (const fs::path where = fs::path(path).parent_path(); valuationFolder(where))
        KELMAR::StampFileVersion(0, fs::path(path).filename().string(), where.string());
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
