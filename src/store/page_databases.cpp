#include "store/page_databases.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "platform/dao/errors.h"
#include "store/creator.h"

namespace SOU_SOUZO {

void CreateValueTables(dao::Database& db, int withReal, int withText, int withMemo, int withGridReal,
                       int withGridText) {
    const int switches[] = {withReal, withText, withMemo, withGridReal, withGridText};
    const auto& tables = store::valueTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (switches[i] == 1) store::createTable(db, tables[i]);
}

dao::Database CreatePageDatabase(store::PageVariant variant, const std::string& path) {
    return store::createDatabase(path, store::pageDatabase(variant));
}

dao::Database CreatePageDatabase(const std::string& pageName, const std::string& path) {
    store::PageVariant variant;
    if (!store::pageVariantOf(pageName, variant)) dao::raise(dao::err::ItemNotFound, pageName);
    return CreatePageDatabase(variant, path);
}

dao::Database CreateSurveySheetDatabase(const std::string& path) {
    return CreatePageDatabase(store::PageVariant::D, path);
}

dao::Database CreateTool01Database(const std::string& path) {
    return CreatePageDatabase(store::PageVariant::D, path);
}

std::string PageDatabasePath(const std::string& pageName) { return store::valuationFilePath(pageName + ".MDB"); }

dao::Database OpenOrCreatePageDatabase(const std::string& pageName) {
    const std::string path = PageDatabasePath(pageName);
    core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) return CreatePageDatabase(pageName, path);
    return dao::Database::open(path);
}

dao::Database CreateSO02Database(const std::string& path) {
    return store::createDatabase(path, store::registryDatabase());
}

void CreateDocumentValueTables(dao::Database& db) { store::createTables(db, store::documentValueTables()); }

dao::Database CreateDocumentDatabase(const std::string& documentName, const std::string& path) {
    store::DatabaseLayout layout;
    if (!store::documentDatabase(documentName, layout)) dao::raise(dao::err::ItemNotFound, documentName);
    return store::createDatabase(path, layout);
}

void CreateOpt11HDatabase(const std::string& path) { CreateDocumentDatabase("SO_OPT_11_H", path); }

dao::Database OpenOrCreateDocumentDatabase(const std::string& documentName) {
    const std::string path = store::valuationFilePath(documentName + ".MDB");
    if (!QvGlobal::FileExists(path)) {
        dao::Database db = CreateDocumentDatabase(documentName, path);
        if (db.isOpen()) return db;
    }
    return dao::Database::open(path);
}

}  // namespace SOU_SOUZO
