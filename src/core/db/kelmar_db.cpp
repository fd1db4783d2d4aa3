/*
 * Opens and closes databases, reads fields with Null replaced, and puts the database password on
 * files. Both open routines go through one helper, which sorts errors into a retry, a password
 * message or the fatal-error box. Protection is layered: one routine encrypts a single file and
 * stamps an ini file beside it, and the folder, master and one-time passes call it. Stamps are
 * written after the work they record, so an interrupted pass is taken up again. The set of files
 * already reported for a foreign password is shared by the process and guarded by a mutex.
 */
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/save_failure.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/dao/busy_wait.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace KELMAR {

namespace {

std::mutex g_toldMutex;
std::set<std::string> g_toldOfAnotherPassword;

// True means `db` is open. False means the user has been told, now or earlier; only the second
// open after a format or open error throws to the caller.
bool openWith(dao::Database& db, const std::string& path, const dao::OpenOptions& options) {
    try {
        db = dao::Database::open(path, options);
        return true;
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::UnrecognizedFormat || e.number() == dao::err::CannotOpen) {
            // The call only reads the file, so what follows is a plain second try at the same path
            // and options.
            RepairDatabase(path);
            db = dao::Database::open(path, options);  // a second failure is the caller's
            return true;
        }
        if (e.number() == dao::err::InvalidPassword && dao::looksEncrypted(path)) {
            bool first;
            {
                std::lock_guard<std::mutex> lock(g_toldMutex);
                // The insert reports true only for a path not yet in the set. The lock ends with
                // this block, so it is not held while the message box waits for the user.
                first = g_toldOfAnotherPassword.insert(path).second;
            }
            // Told as every route tells it (OtherPasswordText), so the action it came in tells it once.
            if (first && !forms::toldOtherwise(e)) forms::MsgBox(OtherPasswordText(path), forms::vbExclamation);
            return false;
        }
        QvGlobal::ShowFatalError(e.number(), e.description());
        return false;
    }
}

// "data/SO_02.MDB" gives "data" and a bare "SO_02.MDB" gives ".". A file directly under the root
// gives the empty text, to which callers can still append "/name".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool OpenDatabase(dao::Database& db, const std::string& path) { return openWith(db, path, {}); }

bool OfAnotherPassword(const std::string& path) {
    try {
        dao::Database db = dao::Database::open(path, {.readOnly = true});
        db.close();
        return false;
    } catch (const dao::DaoError& e) {
        // A refused password counts only when the file also looks encrypted; other failures to
        // open answer false.
        return e.number() == dao::err::InvalidPassword && dao::looksEncrypted(path);
    }
}

std::string OtherPasswordText(const std::string& file) {
    return "「" + file +
           "」は、このプログラムに設定されているものとは別のデータベースのパスワードで保護されているため、開けません。\n"
           "事務所で共有しているファイルであれば、事務所のパスワードを、ファイル選択の ﾒﾝﾃﾅﾝｽ(M) →"
           "「データベースのパスワード設定...」で設定してください（パスワードは事務所の管理者にお尋ねください）。";
}

// Without this, a file still refused after a password change would fail to open with no message.
void ForgetOtherPasswordFilesTold() {
    std::lock_guard<std::mutex> lock(g_toldMutex);
    g_toldOfAnotherPassword.clear();
}

void InstallCausesInWords() { forms::setCauseDescriber(core::CauseInWords); }

void InstallWaitingShown() {
    dao::setWaitingHook([](int) { forms::WaitingForOthers(); });
}

bool OpenDatabaseExclusive(dao::Database& db, const std::string& path, bool) {
    return openWith(db, path, {.exclusive = true, .readOnly = true});
}

int CloseDatabase(dao::Database& db) {
    db.close();
    return 0;
}

int CloseDatabase(dao::Recordset& rs) {
    rs.Close();
    return 0;
}

void ReleaseDaoObject(dao::Database& db) { db.close(); }
void ReleaseDaoObject(dao::Recordset& rs) { rs.Close(); }
void CloseAndRelease(dao::Database& db) { db.close(); }
void CloseAndRelease(dao::Recordset& rs) { rs.Close(); }
void CloseQuietly(dao::Database& db) { CloseAndRelease(db); }
void CloseQuietly(dao::Recordset& rs) { CloseAndRelease(rs); }

// The answer is false on every path, so callers learn the state of the file from `problems`: the
// findings of the check, or the single error text when the file cannot be opened. The pointer may
// be null.
bool RepairDatabase(const std::string& path, std::vector<std::string>* problems) {
    try {
        auto db = dao::Database::open(path, {.readOnly = true});
        auto found = db.integrityCheck();
        if (problems) *problems = std::move(found);
    } catch (const dao::DaoError& e) {
        if (problems) *problems = {e.description()};
    }
    return false;
}

bool RepairDatabaseFile(const std::string& path, std::vector<std::string>* problems) {
    return RepairDatabase(path, problems);
}

dao::Variant NullToText(const dao::Variant& v) { return v.isNull() ? dao::Variant("") : v; }

// Text is not parsed: "" becomes 0, but "12" stays text and so does a single blank.
dao::Variant NullToZero(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty() || (v.isText() && v.text().empty())) return dao::Variant(0);
    return v;
}

// Only ASCII blanks at the end go: " ab  " becomes " ab", and Null becomes "".
std::string NullToTrimmedText(const dao::Variant& v) {
    std::string s = NullToText(v).toText();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

dao::Variant SeekValue(dao::Recordset& rs, std::initializer_list<dao::Variant> keys) {
    // The index has to be chosen before the seek, as the keys are matched against its fields in
    // order.
    rs.Index("IDX1");
    rs.Seek("=", keys);
    if (rs.NoMatch()) {
        // With no row found, the type comes from the field's definition, so callers get a default
        // they can use as they would a stored value.
        auto t = rs["値"].type();
        return (t == dao::DataType::Text || t == dao::DataType::Memo) ? dao::Variant("") : dao::Variant(0);
    }
    return rs["値"].value();
}

// An empty path is a failure, while a file that is not there counts as done. With `lockCheck`
// false the stamp is not consulted and encryption is tried regardless.
bool ApplyDatabasePassword(const std::string& path, bool lockCheck) {
    if (path.empty()) return false;
    if (!mdlFileOperaiotn::IsFile(path)) return true;
    const std::string lockFile = folderOf(path) + "/KelmarLock.Ini";
    const std::string section = nameOf(path);
    try {
        // The record is read without regard to letter case as the older system's was: a plain file
        // beside an encrypted one of the same name in another case is not taken as protected by it.
        if (lockCheck && QvGlobal::ReadIni(section, "Ver", lockFile) >= kProtectionStamp && !dao::isPlainDatabaseFile(path)) return true;
        // A stamped file still gets here when it is plain, for example after an unencrypted copy
        // was put over it; the stamp alone does not prove protection.
        dao::encryptDatabaseFile(path);
    } catch (const std::exception&) {
        return false;
    }
    // What the password protects is the office's data: its owner's alone whatever the umask.
    shell::keepPrivate(path);
    // Written last, so a failed encryption, which returns above, leaves no stamp and a later pass
    // tries the file again.
    return QvGlobal::WriteIni(section, "Ver", lockFile, kProtectionStamp) != 0;
}

// True says that the pass ran, not that each file was encrypted; the results for single files are
// not passed on.
bool ProtectFolderDatabases(const std::string& folder) {
    if (folder.empty() || !mdlFileOperaiotn::FolderExists(folder)) return false;
    // A later version's folder is not this program's to change.
    if (!LaterVersionSection(folder).empty()) return false;
    forms::BusyPointer busy;  // back to what it was however the pass ends
    // The names are gathered first because protecting a file writes into this same folder, which
    // should not change under the iterator.
    std::vector<std::string> files;
    try {
        for (const auto& de : fs::directory_iterator(folder)) {
            std::string ext = mdlFileOperaiotn::GetExtensionPart(de.path().filename().string());
            for (auto& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            if (ext != "MDB") continue;
            struct stat st {};
            // stat follows links, so a link to a database is taken and a dangling one is skipped.
            if (::stat(de.path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
            // A named pipe or a device under a database's name is no database (another member's).
            if (!S_ISREG(st.st_mode)) shell::noteUntrustedFile(de.path().string(), shell::typeRefusal(st.st_mode));
            else files.push_back(de.path().string());
        }
    } catch (const std::exception&) {
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) ApplyDatabasePassword(f, true);
    // Also reaches the files for which ApplyDatabasePassword returned before its own keepPrivate,
    // being stamped already or failing to encrypt.
    KeepFolderDatabasesPrivate(folder);
    return true;
}

void KeepFolderDatabasesPrivate(const std::string& folder) {
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception.
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(folder, ec)) {
        std::string ext = mdlFileOperaiotn::GetExtensionPart(de.path().filename().string());
        for (auto& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (ext == "MDB") shell::keepPrivate(de.path().string());
    }
}

namespace {

std::string upperName(const std::string& path) {
    std::string n = fs::path(path).filename().string();
    for (auto& c : n) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return n;
}

// Compares the directories themselves, so two spellings of one folder match. An unset folder
// setting or a failed lookup gives false.
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// The names alone (the folder is the caller's to judge).
bool personalDataMasterName(const std::string& upper, bool caseMasters) {
    if (!caseMasters) return upper == "MST_001.MDB";
    // The length is tested first so that the indexes are in range: 8 characters of prefix, 2
    // digits and 4 of extension make 14. "MST_004_13.MDB" passes, "MST_004_1.MDB" does not.
    return upper.size() == 14 && upper.rfind("MST_004_", 0) == 0 && std::isdigit(static_cast<unsigned char>(upper[8])) &&
           std::isdigit(static_cast<unsigned char>(upper[9])) && upper.compare(10, 4, ".MDB") == 0;
}

}  // namespace

// Name and folder must both fit; a file called MST_001.MDB elsewhere is not one of these masters.
bool IsPersonalDataMaster(const std::string& path) {
    const auto& f = core::folders();
    const std::string folder = folderOf(path), upper = upperName(path);
    return (personalDataMasterName(upper, false) && sameFolder(folder, f.MasterFolder)) ||
           (personalDataMasterName(upper, true) && sameFolder(folder, f.CaseMasterFolder));
}

bool ProtectPersonalDataMaster(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link under a master's name is refused and its target is
    // left untouched.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A file already encrypted is done without a look at the stamp. The access rights below are
    // tightened even when encryption failed.
    const bool done = !dao::isPlainDatabaseFile(path) || ApplyDatabasePassword(path, true);
    shell::keepPrivate(path);
    return done;
}

std::vector<std::string> ProtectPersonalDataMasters() {
    const auto& f = core::folders();
    std::vector<std::string> encrypted;
    for (const auto& [folder, caseMasters] : {std::pair{f.MasterFolder, false}, std::pair{f.CaseMasterFolder, true}}) {
        // An unset, missing or later version's folder is passed over, and the other one is still
        // handled.
        if (folder.empty() || !mdlFileOperaiotn::FolderExists(folder) || !LaterVersionSection(folder).empty()) continue;
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& de : fs::directory_iterator(folder, ec))
            if (personalDataMasterName(upperName(de.path().string()), caseMasters) && de.is_regular_file(ec) && !de.is_symlink(ec))
                files.push_back(de.path().string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            const bool plain = dao::isPlainDatabaseFile(file);
            // Plain before and no longer plain after: only files that changed in this call are
            // listed, not those protected earlier.
            if (ProtectPersonalDataMaster(file) && plain && !dao::isPlainDatabaseFile(file)) encrypted.push_back(file);
        }
    }
    return encrypted;
}

void ProtectAllFileFoldersOnce() {
    const std::string root = core::folders().ValuationRootFolder;
    const std::string ini = root + "/QvSystem.ini";
    if (QvGlobal::ReadIni("Lock", "Ver", ini) >= kProtectionStamp) return;
    for (int n = 1; n <= 200; ++n) {
        char number[8];
        // Folder names are padded to four digits, 1 giving "0001" and 200 giving "0200". Numbers
        // without a folder cost only the existence check.
        std::snprintf(number, sizeof number, "%04d", n);
        ProtectFolderDatabases(root + "/" + number);
    }
    // Stamped after the last folder. If the program stops half-way, the next call starts again at
    // 0001, and the stamps beside the files let it skip those already protected.
    QvGlobal::WriteIni("Lock", "Ver", ini, kProtectionStamp);
}

}  // namespace KELMAR

namespace MduDBCom {
void CloseObject(dao::Database& db) { db.close(); }
void CloseObject(dao::Recordset& rs) { rs.Close(); }
}  // namespace MduDBCom
