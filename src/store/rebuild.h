// Re-creation of databases: each file is built afresh in its current layout (the store's layout
// when the file name is one of the store's, else the file's own tables) with every table, field,
// index and row of the old file, checked, and only then put in the old file's place. Nothing of
// the old file is lost: a table or field that the current layout lacks is kept as the file has
// it, a text field keeps the larger of the two lengths. The file keeps its protection: a file that
// carried the database password carries it afterwards (and with the protect flag every file does).
//
// A folder is rebuilt as one unit (core::FileWorkSet): the old files stay in place until every
// rebuilt file of the folder is checked, then all take their places at once. A file that cannot
// be read (damaged, not a database, another installation's password) is left as it is and
// reported by name; any other failure (disk full, folder gone, read-only) leaves the whole folder
// as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dao/schema.h"
#include "store/layouts.h"

namespace store {

// The current layout of a database file of a valuation or master folder by its file name
// ("SO_03.MDB", "so_02.mdb", "SO_OPT_11_H.MDB" ...); false for a name the store does not lay out.
bool CurrentLayoutOfFile(const std::string& fileName, DatabaseLayout& layout);

// Builds the re-created database of `source` at `target` (which must not exist) and checks it:
// every table of the source with as many rows. Throws RebuildError.
struct RebuildError {
    std::string file;     // the file concerned (the source's name)
    std::string message;  // Japanese
    bool unreadable = false;  // the source could not be read; other failures concern the target side
};
void RebuildDatabaseInto(const std::string& source, const std::string& target, const std::string& layoutName,
                         bool protect);
// The same with the current tables given (a layout kept outside the store, such as the case stores');
// null keeps the file's own tables.
void RebuildDatabaseIntoTables(const std::string& source, const std::string& target,
                               const std::vector<dao::TableDef>* tables, bool protect);

struct RebuildFailure {
    std::string file;
    std::string message;
};

struct FolderRebuildResult {
    int rebuilt = 0;                        // files re-created and in place
    std::vector<RebuildFailure> unreadable; // files left as they were because they cannot be read
    bool stopped = false;                   // stopped by the caller: the folder is as it was
    bool failed = false;                    // the folder is as it was; `message` says why
    std::string message;
};

// Re-creates every "*.MDB" file of the folder (names compared in upper case, temporaries left
// alone). protectAll: every new file gets the database password. progress(done, total, file name)
// is called before each file and answers false to stop.
FolderRebuildResult RebuildFolderDatabases(
    const std::string& folder, bool protectAll,
    const std::function<bool(int done, int total, const std::string& file)>& progress = {});

}  // namespace store

namespace KELMAR {

// The re-creation of one database: 0 when the folder or name is empty or the file is missing,
// -1 when the file was re-created; flag -1 gives the new file the database password. A failure
// throws core::FileWorkError naming the file, and the file stays as it was.
int RebuildDatabase(const std::string& folder, const std::string& fileName, int flag);

}  // namespace KELMAR
