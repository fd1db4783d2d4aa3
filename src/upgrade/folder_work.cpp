/*
 * Runs the upgrade steps of one folder as a single change that lands at the commit or not at all.
 * A FolderWork lists the folder once and puts a core::FileWorkSet over it; steps ask it for paths,
 * and once a file is in the work, reads go to the work's copy, so later steps see what earlier
 * ones did. An unreadable database is noted as damaged, dropped from the work, and the rest goes
 * on; other failures become UpgradeFailure and end everything. Version stamps wait in memory until
 * the commit. RunAlone wraps this sequence for a single step and shows the failure.
 */
#include "upgrade/folder_work.h"

#include "platform/shell/files.h"
#include "platform/shell/read_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/version.h"
#include "core/db/later_version.h"
#include "core/db/file_work.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/message_box.h"
#include "platform/shell/safe_file.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace upgrade {

namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// the bytes of Japanese names can be.
std::string upperOf(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Separates a file that cannot be read, which is skipped, from a failure of the work, which stops
// it.
bool unreadableError(int number) {
    return number == dao::err::CannotOpen || number == 3343 || number == dao::err::InvalidPassword;
}

}  // namespace

std::string ProgramStamp() { return KELMAR::ProgramDataStamp(); }

// Trailing slashes are cut because paths are built as folder + "/" + name; a lone "/" is kept.
FolderWork::FolderWork(const std::string& folder) : folder_(folder) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    std::error_code ec;
    if (folder_.empty() || !fs::is_directory(folder_, ec))
        throw UpgradeFailure("フォルダが存在しません。\n[" + folder_ + "]", folder_);
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const std::string name = it->path().filename().string();
        // Folders, symbolic links and temporary files stay out of the listing, so the steps treat
        // them as absent.
        if (!it->is_regular_file(sec) || it->is_symlink(sec) || shell::isTemporaryName(name)) continue;
        listing_.push_back(name);
    }
    // A listing broken off halfway must not be used: a file missing from it would look absent, and
    // writePath would start a new one in its place.
    if (ec) throw UpgradeFailure("フォルダを読めません。\n[" + folder_ + "]", folder_);
    try {
        work_ = std::make_unique<core::FileWorkSet>(folder_, "データの更新");
    } catch (const core::FileWorkError& e) {
        // Turned into UpgradeFailure, here and in the methods below, because that is the only type
        // RunAlone catches.
        throw UpgradeFailure(e.what(), e.file());
    }
}

FolderWork::~FolderWork() = default;

// Finds a file whatever its letter case and gives the spelling in use: asked for "SO_OPT_04.MDB"
// in a folder holding "so_opt_04.mdb", it gives the latter. The folder's listing comes before the
// work's files, and an unknown name comes back as given.
std::string FolderWork::nameOf(const std::string& fileName) const {
    const std::string u = upperOf(fileName);
    for (const auto& n : listing_)
        if (upperOf(n) == u) return n;
    for (const auto& n : work_->files())
        if (upperOf(n) == u) return n;
    return fileName;
}

bool FolderWork::exists(const std::string& fileName) const {
    const std::string name = nameOf(fileName);
    if (std::find(listing_.begin(), listing_.end(), name) != listing_.end()) return true;
    // A name can be in the work before anything was created at its path, so a file that is only in
    // the work counts when it really stands there.
    if (!work_->has(name)) return false;
    std::error_code ec;
    return fs::exists(readPath(name), ec);
}

// Runs database work on one file. False means the file is now noted as damaged and out of the
// work, so the caller must neither stamp it nor go on with it. Only DaoError is handled; an
// UpgradeFailure thrown in the body passes through.
bool FolderWork::guarded(const std::string& fileName, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const dao::DaoError& e) {
        if (!unreadableError(e.number()))
            throw UpgradeFailure(std::string(e.what()) + "\n[" + folder_ + "/" + nameOf(fileName) + "]", nameOf(fileName));
        noteDamaged(fileName, e.what());
        return false;
    }
}

std::string FolderWork::readPath(const std::string& fileName) const {
    const std::string name = nameOf(fileName);
    // The cast is there because copyOf is not const; the work already holds the file at this
    // point.
    if (work_->has(name)) return const_cast<core::FileWorkSet&>(*work_).copyOf(name);
    return folder_ + "/" + name;
}

// A file listed in the folder is worked on as a copy, any other name as a new file.
std::string FolderWork::writePath(const std::string& fileName) {
    const std::string name = nameOf(fileName);
    try {
        if (std::find(listing_.begin(), listing_.end(), name) != listing_.end()) return work_->copyOf(name);
        return work_->newFileOf(name);
    } catch (const core::FileWorkError& e) {
        throw UpgradeFailure(e.what(), e.file());
    }
}

std::string FolderWork::replacementPath(const std::string& fileName) {
    const std::string name = nameOf(fileName);
    // A file already in the work may carry changes of earlier steps, which a replacement would
    // lose.
    if (work_->has(name)) throw UpgradeFailure("作業の順序が正しくありません。\n[" + folder_ + "/" + name + "]", name);
    try {
        return work_->replacementOf(name);
    } catch (const core::FileWorkError& e) {
        throw UpgradeFailure(e.what(), e.file());
    }
}

void FolderWork::keepReplacedInTrash(const std::string& fileName) {
    try {
        work_->keepReplacedInTrash(nameOf(fileName));
    } catch (const core::FileWorkError& e) {
        throw UpgradeFailure(e.what(), e.file());
    }
}

void FolderWork::tellAtStart(const std::string& what) {
    try {
        work_->tellAtStart(what);
    } catch (const core::FileWorkError& e) {
        throw UpgradeFailure(e.what(), e.file());
    }
}

bool FolderWork::isDamaged(const std::string& fileName) const {
    const std::string u = upperOf(fileName);
    return std::any_of(damaged_.begin(), damaged_.end(), [&](const DamagedFile& d) { return upperOf(d.file) == u; });
}

// Dropping the file from the work leaves the folder's own as it was. The first message is kept,
// and from then on both open methods refuse the file.
void FolderWork::noteDamaged(const std::string& fileName, const std::string& message) {
    const std::string name = nameOf(fileName);
    work_->drop(name);
    if (!isDamaged(name)) damaged_.push_back({name, message});
}

bool FolderWork::openForRead(const std::string& fileName, dao::Database& db) {
    if (isDamaged(fileName)) return false;
    const std::string path = readPath(fileName);
    try {
        db = dao::Database::open(path, dao::OpenOptions{false, true});
        // Reads the table list at once, so that a file that opens but has an unreadable catalogue
        // fails here, where it can be noted as damaged, and not in the middle of a step.
        db.tableNames();
        return true;
    } catch (const dao::DaoError& e) {
        if (!unreadableError(e.number())) throw UpgradeFailure(std::string(e.what()) + "\n[" + path + "]", nameOf(fileName));
        noteDamaged(fileName, e.what());
        return false;
    }
}

bool FolderWork::openForWrite(const std::string& fileName, dao::Database& db) {
    if (isDamaged(fileName)) return false;
    const std::string path = writePath(fileName);
    try {
        db = dao::Database::open(path);
        db.tableNames();
        return true;
    } catch (const dao::DaoError& e) {
        if (!unreadableError(e.number()))
            throw UpgradeFailure(std::string(e.what()) + "\n[" + folder_ + "/" + nameOf(fileName) + "]", nameOf(fileName));
        noteDamaged(fileName, e.what());
        return false;
    }
}

// A folder without SouzoFile.ini gives an empty stamp, which sorts below any filled one. Stamps
// set during this work are not seen here until commit() writes them.
std::string FolderWork::stamp(const std::string& section) const {
    if (!exists("SouzoFile.ini")) return {};
    // The record of what was brought up to date that stands but cannot be read (a folder in its
    // place, no permission to read it, emptied) says nothing of the data's version: no step is
    // taken on a guess, for a step taken again over current data would change it.
    std::string bytes, why;
    const std::string path = readPath("SouzoFile.ini");
    if (!shell::readWholeFile(shell::resolveCase(path), bytes, &why) || bytes.empty())
        throw UpgradeFailure("データの版の記録「SouzoFile.ini」を読めないため、データを新しい形に直せません（何も変えていません）。\n" +
                                 std::string(why.empty() ? "ファイルが空です。" : "ファイルを読めません。") + "\n[" + folder_ + "/" +
                                 nameOf("SouzoFile.ini") + "]",
                             nameOf("SouzoFile.ini"));
    return QvGlobal::ReadIni(section, "Ver", path);
}

void FolderWork::stampVersion(const std::string& section) { stampValue(section, ProgramStamp()); }

void FolderWork::stampValue(const std::string& section, const std::string& value) {
    // A stamp never moves back. Every step of the work judges by the stamps the folder had when
    // the work began: the stamps are written together at the commit.
    if (!(stamp(section) < value)) return;
    // One entry per section, whatever its letter case, holding the highest value: "20081001" and
    // "20241028" leave "20241028" in either order. The comparison is by text, so it follows the
    // numbers only for stamps of equal length ("9" sorts above "10").
    const std::string u = upperOf(section);
    for (auto& [s, v] : stamps_)
        if (upperOf(s) == u) {
            if (v < value) v = value;
            return;
        }
    stamps_.emplace_back(section, value);
}

std::string FolderWork::readIni(const std::string& file, const std::string& section, const std::string& key) const {
    if (!exists(file)) return {};
    return QvGlobal::ReadIni(section, key, readPath(file));
}

// Writes to the work's file, so settings land together with the databases they belong to.
void FolderWork::writeIni(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) {
    const std::string path = writePath(file);
    if (QvGlobal::WriteIni(section, key, path, value) == 0)
        throw UpgradeFailure("設定ファイルに書き込めません。\n[" + folder_ + "/" + nameOf(file) + "]", nameOf(file));
}

// Stamps alone count as a change, so a step that only stamps is still committed.
bool FolderWork::changed() const { return !work_->files().empty() || !stamps_.empty(); }

void FolderWork::commit() {
    // The stamps go in first, so that SouzoFile.ini is among the work's files when the new ones
    // are collected below.
    for (const auto& [section, value] : stamps_) writeIni("SouzoFile.ini", section, "Ver", value);
    stamps_.clear();
    std::set<std::string> before(listing_.begin(), listing_.end());
    std::vector<std::string> made;
    for (const auto& n : work_->files())
        if (!before.count(n)) made.push_back(n);
    // The protection stamps of the new encrypted databases go into the folder's "KelmarLock.Ini"
    // through the work as well, so they land with the files they vouch for (a stop in between
    // would leave a file unstamped, which every protection pass then tried and failed to do).
    for (const auto& n : made) {
        const std::string u = upperOf(n);
        if (u.size() <= 4 || u.compare(u.size() - 4, 4, ".MDB") != 0) continue;
        std::error_code ec;
        const std::string path = readPath(n);
        // A name with no file behind it and a plain, unencrypted database get no protection stamp.
        if (fs::exists(path, ec) && !dao::isPlainDatabaseFile(path))
            writeIni("KelmarLock.Ini", n, "Ver", KELMAR::kProtectionStamp);
    }
    made.clear();
    // Collected again because KelmarLock.Ini may have joined the work since the first pass.
    for (const auto& n : work_->files())
        if (!before.count(n)) made.push_back(n);
    try {
        work_->commit();
    } catch (const core::FileWorkError& e) {
        throw UpgradeFailure(e.what(), e.file());
    }
    // From here on the new files belong to the folder: a later write to one starts from a copy,
    // not from a new file.
    for (const auto& n : made) listing_.push_back(n);
}

// The number is padded to four digits: file 7 is folder "0007", file 12345 is "12345".
std::string valuationFolderOf(int fileNumber) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", fileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + digits;
}

// One hook for the whole program, created at the first call; the reference lets callers set it as
// well as read it.
ProgressHook& progressHook() {
    static ProgressHook hook;
    return hook;
}

// True also covers an empty name or a missing folder, where there is nothing to do and the body is
// not run. False comes without a message for a later version's folder, and after a message for a
// failed work.
bool RunAlone(const std::string& folder, const std::function<void(FolderWork&)>& body) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return true;
    // A later version's folder is not this program's to change: no step of an exchange or a tool
    // brings it into today's layouts (the path that would read it refuses it).
    if (!KELMAR::LaterVersionSection(folder).empty()) return false;
    try {
        // Declared inside the try, so an abandoned work is destroyed before the message box opens
        // and not held while the user reads it.
        FolderWork work(folder);
        body(work);
        if (work.changed()) work.commit();
        return true;
    } catch (const UpgradeFailure& e) {
        forms::MsgBox(std::string("データの更新ができませんでした。\n") + forms::errorWords(e) + "\nフォルダ内のファイルは元のままです。",
                      forms::vbExclamation);
        return false;
    }
}

}  // namespace upgrade
