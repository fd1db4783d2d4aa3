/*
 * Copies a database row by row into a newly created file, reads that file back and, for the folder
 * and KELMAR entry points, swaps it in through a core::FileWorkSet. The file name picks a layout,
 * mergedTable completes it with what the old file has beyond it, and RebuildDatabaseIntoTables
 * does the copying. RebuildError carries a flag that separates trouble with the source, which a
 * folder run notes and passes over, from trouble with the target, which ends the run.
 */
#include "store/rebuild.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/shell/safe_file.h"
#include "store/creator.h"
#include "store/page_entries.h"

namespace fs = std::filesystem;

namespace store {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string stemOf(const std::string& fileName) {
    std::string stem = fs::path(fileName).filename().string();
    if (auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    return stem;
}

bool isDatabaseName(const std::string& name) {
    const std::string u = upper(name);
    return u.size() > 4 && u.compare(u.size() - 4, 4, ".MDB") == 0;
}

// For failures on the source side: the flag true at the end lets RebuildFolderDatabases drop this
// one file and go on with the rest.
[[noreturn]] void unreadable(const std::string& file, const std::exception& e) {
    throw RebuildError{file, "データベースを読み込めません。\n[" + file + "]\n" + e.what(), true};
}

[[noreturn]] void writeFailed(const std::string& file, const std::exception& e) {
    throw RebuildError{file, "データベースを再作成できません。\n[" + file + "]\n" + e.what(), false};
}

// The table as the new file defines it: the layout's fields and indexes, completed by what the old
// file has beyond them, so every value has a place.
dao::TableDef mergedTable(const dao::TableInfo& old, const dao::TableDef* layout) {
    // With a layout, its fields keep their order and the file's extra fields follow behind them,
    // which is why rows are later copied by field name and not by position.
    dao::TableDef def;
    if (!layout) {
        def.name = old.name;
        def.fields = old.fields;
        def.indexes = old.indexes;
    } else {
        def = *layout;
        for (const auto& f : old.fields) {
            auto it = std::find_if(def.fields.begin(), def.fields.end(),
                                   [&](const dao::FieldDef& d) { return dao::sameName(d.name, f.name); });
            if (it == def.fields.end()) {
                def.fields.push_back(f);
            } else if (it->type != f.type) {
                *it = f;  // another type would have to convert the values: the file's own stays
            } else if (f.type == dao::DataType::Text) {
                // Example: 50 characters in the layout and 80 in the file give 80, so no stored
                // text is too long for its new field.
                it->size = std::max(dao::fieldSizeOf(*it), dao::fieldSizeOf(f));
            }
        }
        // Indexes are matched by name alone: where both sides have one of the same name, the
        // layout's definition stands.
        for (const auto& ix : old.indexes) {
            const bool known = std::any_of(def.indexes.begin(), def.indexes.end(),
                                           [&](const dao::IndexDef& d) { return dao::sameName(d.name, ix.name); });
            if (!known) def.indexes.push_back(ix);
        }
    }
    // Old rows may hold empty strings, and a text field that refuses them would make the copy
    // fail, so this is set whatever the layout or the file says.
    for (auto& f : def.fields)
        if (f.type == dao::DataType::Text || f.type == dao::DataType::Memo) f.allowZeroLength = true;
    return def;
}

}  // namespace

// Compares the upper-cased stem, so neither case nor extension counts. `layout` is left untouched
// when no name matches.
bool CurrentLayoutOfFile(const std::string& fileName, DatabaseLayout& layout) {
    const std::string stem = stemOf(fileName);
    const std::string u = upper(stem);
    PageVariant variant;
    if (pageVariantOf(u, variant)) {
        layout = pageDatabase(variant);
        return true;
    }
    if (u == "SO_01") {
        layout = titlePageDatabase();
        return true;
    }
    if (u == "SO_02") {
        layout = registryDatabase();
        return true;
    }
    for (const auto& d : documentNames())
        if (upper(d) == u) return documentDatabase(d, layout);
    if (u == "SO_SET01") {
        layout = settingsDatabase();
        return true;
    }
    if (u == "SO_FILE" || u == "SO_MENU1") return fileListDatabase(u, layout);
    if (u == "SO_T01_DENTAKU" || u == "SO_T02_DENTAKU" || u == "SO_T03_DENTAKU") {
        layout = cardDatabase();
        return true;
    }
    if (u == "SO_JITEN") {
        layout = timeAdjustmentDatabase();
        return true;
    }
    if (u == "SO_CHIN3") {
        layout = rentTableDatabase();
        return true;
    }
    if (u == "SO_TOOL_02") {
        layout = incomeSummaryDatabase();
        return true;
    }
    if (u == "SO_HOSEI") return factorBreakdownDatabase("SO_HOSEI", layout);
    if (u == "SO_S01_H") return factorBreakdownDatabase("SO_S01_H", layout);
    if (u == "QV_SO_S01_H") return factorBreakdownDatabase("Qv_SO_S01_H", layout);
    if (u == "SO_MAP") {
        layout = drawingDatabase();
        return true;
    }
    if (u == "SO_PAGE") {
        layout = pageNumberDatabase();
        return true;
    }
    return false;
}

// `layoutName` chooses the layout when given, otherwise the source's own file name does. A name
// that yields no layout is no error: the null passed on keeps the file's own tables.
void RebuildDatabaseInto(const std::string& source, const std::string& target, const std::string& layoutName,
                         bool protect) {
    const std::string file = fs::path(source).filename().string();
    DatabaseLayout layout;
    if (!CurrentLayoutOfFile(layoutName.empty() ? file : layoutName, layout)) {
        RebuildDatabaseIntoTables(source, target, nullptr, protect);
        return;
    }
    std::vector<dao::TableDef> defs;
    for (const auto& t : layout.tables) defs.push_back(tableDef(t));
    RebuildDatabaseIntoTables(source, target, &defs, protect);
}

// The steps have try blocks of their own, since the block an exception leaves decides whether it
// is reported as an unreadable source or as a failed write. Keep reads and writes apart when
// changing them.
void RebuildDatabaseIntoTables(const std::string& source, const std::string& target,
                               const std::vector<dao::TableDef>* tables, bool protect) {
    const std::string file = fs::path(source).filename().string();
    const bool haveLayout = tables != nullptr;

    dao::Database from;
    std::vector<dao::TableInfo> oldTables;
    try {
        from = dao::Database::open(source, dao::OpenOptions{false, true});
        for (const auto& name : from.tableNames()) oldTables.push_back(from.table(name));
    } catch (const std::exception& e) {
        unreadable(file, e);
    }
    // Protection can be added here but not lost: a source that is encrypted stays so even when
    // `protect` is false.
    const bool encrypted = protect || from.isEncrypted();

    dao::Database to;
    std::vector<std::pair<std::string, long long>> expected;
    try {
        dao::CreateOptions options;
        options.encrypted = encrypted;
        to = dao::Database::create(target, options);
        to.beginTrans();
        // The layout's tables first, in its order; then the file's own tables the layout lacks.
        std::vector<std::string> made;
        if (haveLayout) {
            for (const auto& t : *tables) {
                auto old = std::find_if(oldTables.begin(), oldTables.end(),
                                        [&](const dao::TableInfo& o) { return dao::sameName(o.name, t.name); });
                to.createTable(old == oldTables.end() ? t : mergedTable(*old, &t));
                made.push_back(t.name);
            }
        }
        // A table matched by a layout name was created above and must not be created twice.
        // Without a layout `made` is empty and every old table is made here.
        for (const auto& old : oldTables) {
            const bool done = std::any_of(made.begin(), made.end(), [&](const std::string& m) { return dao::sameName(m, old.name); });
            if (!done) to.createTable(mergedTable(old, nullptr));
        }
    } catch (const std::exception& e) {
        writeFailed(file, e);
    }
    for (const auto& old : oldTables) {
        dao::Recordset rows;
        try {
            rows = from.openRecordset("SELECT * FROM [" + old.name + "]");
        } catch (const std::exception& e) {
            unreadable(file, e);
        }
        dao::Recordset add;
        try {
            add = to.openTable(to.tableName(old.name));
        } catch (const std::exception& e) {
            writeFailed(file, e);
        }
        long long count = 0;
        while (true) {
            // The whole row is read into `values` before AddNew, so that a damaged source row is
            // reported as unreadable and not as a failed write.
            std::vector<dao::Variant> values;
            try {
                if (rows.Eof()) break;
                for (const auto& f : old.fields) values.push_back(rows[f.name].value());
            } catch (const std::exception& e) {
                unreadable(file, e);
            }
            try {
                add.AddNew();
                // By name, as field order can differ between the files. Fields the layout adds are
                // not assigned.
                for (std::size_t i = 0; i < old.fields.size(); ++i) add[old.fields[i].name] = values[i];
                add.Update();
            } catch (const std::exception& e) {
                writeFailed(file, e);
            }
            ++count;
            try {
                rows.MoveNext();
            } catch (const std::exception& e) {
                unreadable(file, e);
            }
        }
        expected.emplace_back(old.name, count);
    }
    // What a page's user typed or chose, kept beside its rows in a table no list shows, goes too.
    try {
        // Still inside the transaction and before the source is closed, so the records are
        // committed together with the rows they belong to.
        for (const auto& [land, record] : LoadEntryRecords(from)) WriteEntryRecord(to, land, record);
    } catch (const std::exception& e) {
        writeFailed(file, e);
    }
    from.close();
    try {
        to.commitTrans();
        to.close();
    } catch (const std::exception& e) {
        writeFailed(file, e);
    }
    // The new file is read back before it may replace the old one.
    try {
        // Opened afresh after commit and close, so the check sees what the file holds. A DaoError
        // thrown below is caught at the end of this block and leaves as a write failure.
        dao::Database check = dao::Database::open(target);
        const auto problems = check.integrityCheck();
        if (!problems.empty()) throw dao::DaoError(dao::err::CannotOpen, problems.front());
        for (const auto& [table, count] : expected) {
            auto rs = check.openRecordset("SELECT Count(*) AS n FROM [" + table + "]");
            if (rs["n"].toLong() != count)
                throw dao::DaoError(dao::err::CannotOpen, "行数が一致しません: " + table);
        }
        check.close();
    } catch (const std::exception& e) {
        writeFailed(file, e);
    }
    dao::releaseIdleConnections();
}

FolderRebuildResult RebuildFolderDatabases(const std::string& folder, bool protectAll,
                                           const std::function<bool(int, int, const std::string&)>& progress) {
    FolderRebuildResult result;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code for the entry: a failed type test passes over that entry, while an
        // error in `ec` ends the listing and fails the whole run.
        std::error_code sec;
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(sec) || it->is_symlink(sec)) continue;
        if (!isDatabaseName(name) || shell::isTemporaryName(name)) continue;
        names.push_back(name);
    }
    if (ec) {
        result.failed = true;
        result.message = "フォルダを読めません。\n[" + folder + "]";
        return result;
    }
    std::sort(names.begin(), names.end());
    try {
        core::FileWorkSet work(folder, "データベース(*.MDB)の再作成");
        std::vector<std::string> protectedFiles;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            // With three files the callback gets 0, 1 and 2 of 3 here, then 3 of 3 with an empty
            // name after the loop, where its answer is no longer looked at.
            if (progress && !progress(static_cast<int>(i), static_cast<int>(names.size()), name)) {
                result.stopped = true;
                return result;  // the work set goes with nothing swapped
            }
            const std::string source = folder + "/" + name;
            try {
                RebuildDatabaseInto(source, work.replacementOf(name), upper(name), protectAll);
                // Looks at the finished replacement, so a file that was already encrypted is noted
                // too. The names are kept because stamping has to wait until the new files are in
                // place.
                if (protectAll || !dao::isPlainDatabaseFile(work.replacementOf(name))) protectedFiles.push_back(name);
            } catch (const RebuildError& e) {
                work.drop(name);
                if (!e.unreadable) {
                    result.failed = true;
                    result.message = e.message + "\nフォルダ内のファイルは元のままです。";
                    return result;
                }
                result.unreadable.push_back({name, e.message});
            }
        }
        if (progress) progress(static_cast<int>(names.size()), static_cast<int>(names.size()), {});
        const int count = static_cast<int>(work.files().size());
        work.commit();
        for (const auto& name : protectedFiles) stampProtected(folder + "/" + name);
        result.rebuilt = count;
    } catch (const core::FileWorkError& e) {
        // Starts from a fresh result, so a list of unreadable files gathered earlier is not
        // reported beside the failure.
        result = FolderRebuildResult{};
        result.failed = true;
        result.message = std::string(e.what()) + "\nフォルダ内のファイルは元のままです。";
    }
    return result;
}

}  // namespace store

namespace KELMAR {

// Unlike the folder run, an unreadable file is a failure here too: both kinds of RebuildError
// become FileWorkError, and the work set is destroyed without a commit.
int RebuildDatabase(const std::string& folder, const std::string& fileName, int flag) {
    if (folder.empty() || fileName.empty()) return 0;
    const std::string path = folder + "/" + fileName;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    core::FileWorkSet work(folder, "データベース(*.MDB)の再作成");
    try {
        // The generic rebuild re-creates the file's own tables, fields and indexes, whatever the
        // store's current layout of that name holds.
        store::RebuildDatabaseIntoTables(path, work.replacementOf(fileName), nullptr, flag == -1);
    } catch (const store::RebuildError& e) {
        throw core::FileWorkError(e.message, e.file);
    }
    // Asked while the replacement still lies at its own path; true for a file encrypted before as
    // well as for flag -1.
    const bool encrypted = !dao::isPlainDatabaseFile(work.replacementOf(fileName));
    work.commit();
    if (encrypted) store::stampProtected(path);
    return -1;
}

}  // namespace KELMAR
