#include "core/db/database_password.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/db/tool_lock.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/shell/safe_file.h"
#include "core/db/later_version.h"
#include "platform/shell/read_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace KELMAR {

namespace {

bool g_ownPassword = false;

std::string inProgramFolder(const std::string& name) {
    return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + name;
}

constexpr const char* kFolderLine = "#folder\t";

struct JournalEntry {
    std::string database, fresh, old;
};

bool isDatabaseName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".MDB";
}

// Every encrypted database under the folders that opens with the password in effect; one that
// cannot be opened for another reason (in use) ends the search with its path in `blocked`.
std::vector<std::string> protectedDatabases(const std::string& password, std::string& blocked) {
    std::vector<std::string> out;
    for (const std::string& root : DatabasePasswordFolders()) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code sec;
            if (it->is_symlink(sec)) {
                if (it->is_directory(sec)) it.disable_recursion_pending();
                continue;  // a link is not one of our databases, nor a way out of the folder
            }
            if (!it->is_regular_file(sec) || !isDatabaseName(it->path())) continue;
            if (shell::isTemporaryName(it->path().filename().string())) continue;
            const std::string path = it->path().string();
            if (dao::isPlainDatabaseFile(path)) continue;
            // A file keyed with another installation's password (or not a database) is not ours.
            const int e = dao::passwordCheck(path, password);
            if (e == 0) {
                out.push_back(path);
            } else if (e != dao::err::InvalidPassword && e != dao::err::UnrecognizedFormat) {
                blocked = path;
                return {};
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string journalText(const std::vector<JournalEntry>& entries) {
    std::string text;
    for (const auto& e : entries) text += e.database + '\t' + e.fresh + '\t' + e.old + '\n';
    return text;
}

std::vector<JournalEntry> readJournal(const std::string& path) {
    std::vector<JournalEntry> out;
    std::string bytes;
    shell::readWholeFile(path, bytes);
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kFolderLine, 0) == 0) continue;
        std::istringstream fields(line);
        JournalEntry e;
        if (std::getline(fields, e.database, '\t') && std::getline(fields, e.fresh, '\t') && std::getline(fields, e.old))
            out.push_back(std::move(e));
    }
    return out;
}

// The folders where the change makes its temporaries, listed in the journal before the first one.
std::vector<std::string> journalFolders(const std::string& path) {
    std::vector<std::string> out;
    std::string bytes;
    shell::readWholeFile(path, bytes);
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(kFolderLine, 0) == 0) out.push_back(line.substr(std::strlen(kFolderLine)));
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// Keeps the database's current file under `old` as well (a second name of the same file; a copy
// where the file system has no links).
bool keepOld(const std::string& database, std::string& old) {
    old = shell::createTemporaryFile(database);
    if (old.empty()) return false;
    ::unlink(old.c_str());  // lets go: the name just made for the old file's second name (its link follows)
    if (::link(database.c_str(), old.c_str()) == 0) return true;  // lets go: a second name of the database made only where none is
    if (errno == EEXIST) return false;
    // lets go: a copy under the name just made for it, never one that was there
    return shell::copyFileSafely(database, old) == 0;
}

void removeQuietly(const std::string& path) {
    if (path.empty()) return;
    ::unlink(path.c_str());  // lets go: the password change's own copies (old files kept under their second names, fresh copies)
    // lets go: the password change's own copies (old files kept under their second names, fresh copies)
    ::unlink((path + "-journal").c_str());
}

// Puts the old files back where the fresh ones went, and drops what the change made.
void undo(const std::vector<JournalEntry>& entries, std::size_t moved) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // lets go: the password change's undo: each old file back under its name
        if (i < moved && exists(e.old)) ::rename(e.old.c_str(), e.database.c_str());
        else removeQuietly(e.old);
        removeQuietly(e.fresh);
    }
}

}  // namespace

std::string DatabasePasswordFile() { return inProgramFolder("KelmarKey.dat"); }
std::string DatabasePasswordJournal() { return inProgramFolder("KelmarKey.journal"); }
std::string DatabasePasswordLock() { return inProgramFolder("KelmarKey.lock"); }

bool LoadDatabasePassword() {
    try {
        auto pw = dao::readPasswordFile(DatabasePasswordFile());
        g_ownPassword = pw.has_value();
        dao::setDatabasePassword(pw ? *pw : dao::defaultDatabasePassword());
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

bool HasOwnDatabasePassword() { return g_ownPassword; }

std::string SetAsideUnreadablePasswordFile() {
    if (exists(DatabasePasswordJournal())) return {};
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1; n < 100; ++n) {
        const std::string aside =
            inProgramFolder(std::string("KelmarKey-") + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".unreadable");
        int e = 0;
        if (shell::renameNoReplace(DatabasePasswordFile(), aside, &e)) {
            shell::syncFolder(core::folders().ProgramFolder);
            g_ownPassword = false;
            dao::setDatabasePassword(dao::defaultDatabasePassword());
            return aside;
        }
        if (e != EEXIST) return {};
    }
    return {};
}

void RecoverDatabasePasswordChange() {
    const std::string journal = DatabasePasswordJournal();
    if (!exists(journal)) return;
    // A change still running in another program is its own to finish.
    const auto lock = core::ToolLock::acquire(DatabasePasswordLock(), "パスワード変更の復旧");
    if (!lock) return;
    for (const std::string& folder : journalFolders(journal)) shell::removeStaleTemporaries(folder);
    const auto entries = readJournal(journal);
    const std::string current = dao::databasePassword();
    for (const auto& e : entries) {
        if (exists(e.old) && dao::opensWithPassword(e.old, current)) {
            // The new password was never stored: the old file goes back.
            // lets go: the password change's recovery at the start, under its journal, before any database opens
            ::rename(e.old.c_str(), e.database.c_str());
            removeQuietly(e.fresh);
        } else {
            // Stored: the fresh copy takes its place if it had not yet.
            // lets go: the password change's recovery at the start, under its journal, before any database opens
            if (exists(e.fresh)) ::rename(e.fresh.c_str(), e.database.c_str());
            removeQuietly(e.old);
        }
    }
    dao::releaseIdleConnections();
    ::unlink(journal.c_str());  // lets go: the password change's journal, once it is played
}

std::vector<std::string> DatabasePasswordFolders() {
    const auto& f = core::folders();
    std::vector<fs::path> roots;
    for (const std::string& folder : {f.ValuationRootFolder, f.MasterFolder, f.SentenceMasterFolder,
                                      f.UnifiedCodeFolder, f.CaseMasterFolder, f.RootFolder}) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) continue;
        roots.push_back(fs::weakly_canonical(folder, ec));
    }
    // A folder inside another is walked with it.
    std::vector<std::string> out;
    for (const auto& r : roots) {
        bool inside = false;
        for (const auto& other : roots) {
            if (other == r) continue;
            auto rel = r.lexically_relative(other);
            if (!rel.empty() && *rel.begin() != "..") inside = true;
        }
        std::string s = r.string();
        if (!inside && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

PasswordChangeResult ChangeDatabasePassword(const std::string& newPasswordIn,
                                            const std::function<void(int, int)>& progress) {
    PasswordChangeResult result;
    const bool toDefault = newPasswordIn.empty();
    const std::string newPassword = toDefault ? dao::defaultDatabasePassword() : newPasswordIn;
    const std::string current = dao::databasePassword();
    core::LockHolder holder;
    const auto changeLock = core::ToolLock::acquire(DatabasePasswordLock(), "パスワード変更", &holder);
    if (!changeLock) {
        result.message = core::LockRefusedText("他のプログラムがパスワードを変更中です:", holder, " ");
        return result;
    }
    if (exists(DatabasePasswordJournal())) {
        result.message = "前回のパスワード変更が終わっていません。プログラムを起動し直してください。";
        return result;
    }
    dao::releaseIdleConnections();
    std::string blocked;
    const std::vector<std::string> databases = newPassword == current ? std::vector<std::string>{}
                                                                      : protectedDatabases(current, blocked);
    if (!blocked.empty()) {
        result.message = "使用中のデータベースがあります。閉じてからやり直してください: " + blocked;
        return result;
    }
    // Every folder of a database is locked for the whole change (saves there are refused), and the
    // journal lists them before the first temporary is made, so a stop leaves nothing behind.
    std::vector<std::string> folders;
    for (const auto& db : databases) {
        const std::string folder = fs::path(db).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    // A later version's file is not this program's to write: with one among them nothing changes,
    // so that no file is left on a password the others no longer have.
    for (const auto& folder : folders)
        if (!LaterVersionSection(folder).empty()) {
            result.message = "新しいバージョンのプログラムで更新されたファイルがあるため、パスワードを変更できません。"
                             "このバージョンでは開けないため、ファイルには手を加えません: " + folder;
            return result;
        }
    std::vector<std::unique_ptr<core::ToolLock>> folderLocks;
    for (const auto& folder : folders) {
        folderLocks.push_back(core::ToolLock::acquire(core::FolderLockFile(folder), "パスワード変更", &holder));
        if (!folderLocks.back()) {
            result.message = core::LockRefusedText("他のプログラムがフォルダを処理中です: " + folder, holder, " ");
            return result;
        }
    }
    // A file another program has open would be replaced under it: that program could neither read
    // nor save it any more, and what its user typed since the last save would be lost.
    for (const auto& folder : folders)
        if (const auto others = core::OthersWithValuationFileOpen(folder); !others.empty()) {
            result.message = "他のプログラムが評価ファイルを開いているため、パスワードを変更できません。"
                             "そのプログラムを終了してからやり直してください: " + folder + "\n" + core::OpenByOthersText(others);
            return result;
        }
    std::string folderLines;
    for (const auto& folder : folders) folderLines += kFolderLine + folder + '\n';
    std::string why;
    // lets go: the password change's journal
    if (!databases.empty() && !shell::writeFileSafely(DatabasePasswordJournal(), folderLines, &why)) {
        result.message = "変更の記録を書き込めません: " + why;
        return result;
    }
    auto dropJournal = [] { ::unlink(DatabasePasswordJournal().c_str()); };  // lets go: the password change's journal
    // 1. Fresh copies with the new key, each checked; nothing has changed yet.
    std::vector<JournalEntry> entries;
    int done = 0;
    for (const auto& db : databases) {
        if (db.find_first_of("\t\n") != std::string::npos) {
            undo(entries, 0);
            dropJournal();
            result.message = "ファイル名にタブや改行を含むため変更できません: " + db;
            return result;
        }
        try {
            entries.push_back({db, dao::prepareRekeyedCopy(db, newPassword), {}});
            shell::keepFileAttributes(db, entries.back().fresh);
        } catch (const dao::DaoError& e) {
            undo(entries, 0);
            dropJournal();
            result.message = e.number() == dao::err::FileInUse
                                 ? "使用中のデータベースがあります。閉じてからやり直してください: " + db
                                 : e.description();
            return result;
        }
        if (!keepOld(db, entries.back().old)) {
            undo(entries, 0);
            dropJournal();
            result.message = "データベースを退避できません: " + db;
            return result;
        }
        if (progress) progress(++done, static_cast<int>(databases.size()));
    }
    // 2. The journal, then the fresh copies into place, then the password itself.
    // lets go: the password change's journal
    if (!entries.empty() && !shell::writeFileSafely(DatabasePasswordJournal(), folderLines + journalText(entries), &why)) {
        undo(entries, 0);
        dropJournal();
        result.message = "変更の記録を書き込めません: " + why;
        return result;
    }
    std::size_t moved = 0;
    for (; moved < entries.size(); ++moved) {
        // lets go: every database re-keyed under the password change's own journal across the data folders (finished or undone at the next start)
        if (::rename(entries[moved].fresh.c_str(), entries[moved].database.c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            undo(entries, moved);
            ::unlink(DatabasePasswordJournal().c_str());  // lets go: the password change's journal
            result.message = "データベースを置き換えられません: " + entries[moved].database + " (" + reason + ")";
            return result;
        }
    }
    for (const auto& e : entries) shell::syncFolder(fs::path(e.database).parent_path().string());
    bool stored;
    if (toDefault) {
        // lets go: the stored password, which the user set back to the default
        stored = ::unlink(DatabasePasswordFile().c_str()) == 0 || errno == ENOENT;
        if (!stored) why = std::strerror(errno);
        else shell::syncFolder(core::folders().ProgramFolder);
    } else {
        stored = dao::writePasswordFile(DatabasePasswordFile(), newPassword, &why);
    }
    if (!stored) {
        undo(entries, moved);
        ::unlink(DatabasePasswordJournal().c_str());  // lets go: the password change's journal
        dao::releaseIdleConnections();
        result.message = "パスワードを保存できません: " + why;
        return result;
    }
    dao::setDatabasePassword(newPassword);
    g_ownPassword = !toDefault;
    ForgetOtherPasswordFilesTold();
    dao::releaseIdleConnections();
    // 3. The old files and the journal go.
    for (const auto& e : entries) removeQuietly(e.old);
    ::unlink(DatabasePasswordJournal().c_str());  // lets go: the password change's journal
    result.done = true;
    result.databases = static_cast<int>(entries.size());
    return result;
}

}  // namespace KELMAR
