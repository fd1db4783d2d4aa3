/*
 * Creates the databases of a valuation file by turning a page or document name into a layout and
 * handing that to store::createDatabase. Pages go from name to variant to layout, documents from
 * name straight to layout, and the registry has one layout of its own. The numbered creators only
 * supply a fixed name, while the caller supplies the path. The two OpenOrCreate functions work out
 * the path themselves and create the database only when its file does not exist.
 */
#include "store/page_databases.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "platform/dao/errors.h"
#include "store/creator.h"

namespace SOU_SOUZO {

// The switches are matched to store::valueTables() by position, so that list must keep this order
// and length: real, text, memo, grid real, grid text. With (db, 1, 1, 0, 0, 0) only the first two
// tables are built. Just the value 1 turns a table on; -1 leaves it out.
void CreateValueTables(dao::Database& db, int withReal, int withText, int withMemo, int withGridReal,
                       int withGridText) {
    const int switches[] = {withReal, withText, withMemo, withGridReal, withGridText};
    const auto& tables = store::valueTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (switches[i] == 1) store::createTable(db, tables[i]);
}

// The other page creators all end here, so a page's layout depends on nothing but its variant.
dao::Database CreatePageDatabase(store::PageVariant variant, const std::string& path) {
    return store::createDatabase(path, store::pageDatabase(variant));
}

dao::Database CreatePageDatabase(const std::string& pageName, const std::string& path) {
    store::PageVariant variant;
    // The variant is used only when the lookup succeeds; an unknown name is refused before
    // createDatabase is reached.
    if (!store::pageVariantOf(pageName, variant)) dao::raise(dao::err::ItemNotFound, pageName);
    return CreatePageDatabase(variant, path);
}

// The name chooses the layout and the path only says where the file goes; neither is checked
// against the other. CreateSO03Database(p) looks up the variant of "SO_03" and builds that layout
// at p, whatever p is called.
dao::Database CreateSO03Database(const std::string& path) { return CreatePageDatabase("SO_03", path); }
dao::Database CreateSO04Database(const std::string& path) { return CreatePageDatabase("SO_04", path); }
dao::Database CreateSO05Database(const std::string& path) { return CreatePageDatabase("SO_05", path); }
dao::Database CreateSO06Database(const std::string& path) { return CreatePageDatabase("SO_06", path); }
dao::Database CreateSO07Database(const std::string& path) { return CreatePageDatabase("SO_07", path); }
dao::Database CreateSO08Database(const std::string& path) { return CreatePageDatabase("SO_08", path); }
dao::Database CreateSO09Database(const std::string& path) { return CreatePageDatabase("SO_09", path); }
dao::Database CreateSO10Database(const std::string& path) { return CreatePageDatabase("SO_10", path); }
dao::Database CreateSO11Database(const std::string& path) { return CreatePageDatabase("SO_11", path); }
dao::Database CreateSO12Database(const std::string& path) { return CreatePageDatabase("SO_12", path); }
dao::Database CreateSO13Database(const std::string& path) { return CreatePageDatabase("SO_13", path); }
dao::Database CreateSO14Database(const std::string& path) { return CreatePageDatabase("SO_14", path); }
dao::Database CreateSO15Database(const std::string& path) { return CreatePageDatabase("SO_15", path); }
dao::Database CreateSO16Database(const std::string& path) { return CreatePageDatabase("SO_16", path); }
dao::Database CreateSO17Database(const std::string& path) { return CreatePageDatabase("SO_17", path); }
dao::Database CreateSO18Database(const std::string& path) { return CreatePageDatabase("SO_18", path); }
dao::Database CreateSO19Database(const std::string& path) { return CreatePageDatabase("SO_19", path); }
dao::Database CreateSO20Database(const std::string& path) { return CreatePageDatabase("SO_20", path); }
dao::Database CreateSO21Database(const std::string& path) { return CreatePageDatabase("SO_21", path); }
dao::Database CreateSO22Database(const std::string& path) { return CreatePageDatabase("SO_22", path); }
dao::Database CreateSO23Database(const std::string& path) { return CreatePageDatabase("SO_23", path); }
dao::Database CreateSO24Database(const std::string& path) { return CreatePageDatabase("SO_24", path); }
dao::Database CreateSO25Database(const std::string& path) { return CreatePageDatabase("SO_25", path); }
dao::Database CreateSO26Database(const std::string& path) { return CreatePageDatabase("SO_26", path); }
dao::Database CreateSO27Database(const std::string& path) { return CreatePageDatabase("SO_27", path); }
dao::Database CreateSO28Database(const std::string& path) { return CreatePageDatabase("SO_28", path); }
dao::Database CreateSO29Database(const std::string& path) { return CreatePageDatabase("SO_29", path); }
dao::Database CreateSO30Database(const std::string& path) { return CreatePageDatabase("SO_30", path); }
dao::Database CreateSO31Database(const std::string& path) { return CreatePageDatabase("SO_31", path); }
dao::Database CreateSO32Database(const std::string& path) { return CreatePageDatabase("SO_32", path); }
dao::Database CreateSO33Database(const std::string& path) { return CreatePageDatabase("SO_33", path); }
dao::Database CreateSO34Database(const std::string& path) { return CreatePageDatabase("SO_34", path); }
dao::Database CreateSO35Database(const std::string& path) { return CreatePageDatabase("SO_35", path); }
dao::Database CreateSO36Database(const std::string& path) { return CreatePageDatabase("SO_36", path); }
dao::Database CreateSO37Database(const std::string& path) { return CreatePageDatabase("SO_37", path); }
dao::Database CreateSO38Database(const std::string& path) { return CreatePageDatabase("SO_38", path); }
dao::Database CreateSO39Database(const std::string& path) { return CreatePageDatabase("SO_39", path); }

// Names the variant itself, so no page name is looked up. CreateTool01Database uses the same
// variant, and a change to that layout reaches both.
dao::Database CreateSurveySheetDatabase(const std::string& path) {
    return CreatePageDatabase(store::PageVariant::D, path);
}

dao::Database CreateTool01Database(const std::string& path) {
    return CreatePageDatabase(store::PageVariant::D, path);
}

// Expects the bare page name: the extension is added here, so "SO_03.MDB" would become
// "SO_03.MDB.MDB".
std::string PageDatabasePath(const std::string& pageName) { return store::valuationFilePath(pageName + ".MDB"); }

dao::Database OpenOrCreatePageDatabase(const std::string& pageName) {
    const std::string path = PageDatabasePath(pageName);
    // Set before the file is touched, so the context names this page's database even when creating
    // or opening it fails.
    core::openFile().CurrentMdbPath = path;
    // Only this branch needs a known page name. An existing file is opened under any name, and its
    // tables are not compared with the layout here.
    if (!QvGlobal::FileExists(path)) return CreatePageDatabase(pageName, path);
    return dao::Database::open(path);
}

// The registry has no page variant, so its layout is taken directly and no name can be refused.
dao::Database CreateSO02Database(const std::string& path) {
    return store::createDatabase(path, store::registryDatabase());
}

// Adds tables to a database that is already open and, unlike CreateValueTables, has no switches:
// the whole list is built.
void CreateDocumentValueTables(dao::Database& db) { store::createTables(db, store::documentValueTables()); }

dao::Database CreateDocumentDatabase(const std::string& documentName, const std::string& path) {
    store::DatabaseLayout layout;
    // The layout is filled in by the lookup, so a refused name ends here with no file created.
    if (!store::documentDatabase(documentName, layout)) dao::raise(dao::err::ItemNotFound, documentName);
    return store::createDatabase(path, layout);
}

dao::Database CreateOpt01Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_01", path); }
// The layout follows the fixed name and not the path, so a path ending in SO_OPT_022.MDB still
// gets the SO_OPT_02 layout.
dao::Database CreateOpt02Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_02", path); }
dao::Database CreateOpt03Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_03", path); }
dao::Database CreateOpt04Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_04", path); }
dao::Database CreateOpt05Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_05", path); }
dao::Database CreateOpt06Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_06", path); }
dao::Database CreateOpt07Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_07", path); }
dao::Database CreateOpt08Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_08", path); }
dao::Database CreateOpt09Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_09", path); }
dao::Database CreateOpt11Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_11", path); }
dao::Database CreateOpt12Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_12", path); }
dao::Database CreateOpt13Database(const std::string& path) { return CreateDocumentDatabase("SO_OPT_13", path); }

// The returned Database is dropped at the end of the statement, so the caller gets no handle and
// has to open the file to use it.
void CreateOpt11HDatabase(const std::string& path) { CreateDocumentDatabase("SO_OPT_11_H", path); }

// Unlike OpenOrCreatePageDatabase, this does not set CurrentMdbPath; a caller that relies on it
// must set it.
dao::Database OpenOrCreateDocumentDatabase(const std::string& documentName) {
    const std::string path = store::valuationFilePath(documentName + ".MDB");
    if (!QvGlobal::FileExists(path)) {
        dao::Database db = CreateDocumentDatabase(documentName, path);
        // A new database that comes back open is returned as it is. SO_OPT_11_H comes back closed,
        // so it falls through and is opened below like an existing file; without this check the
        // caller would receive a closed database.
        if (db.isOpen()) return db;
    }
    return dao::Database::open(path);
}

}  // namespace SOU_SOUZO
