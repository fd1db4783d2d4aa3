#include "core/db/file_work.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/db/tool_lock.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

namespace core {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

FileWorkSet::FileWorkSet(const std::string& folder, const std::string& what) : folder_(folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        throw FileWorkError("フォルダが存在しません。\n[" + folder + "]", folder);
    LockHolder holder;
    lock_ = ToolLock::acquire(FolderLockFile(folder), what, &holder);
    if (!lock_)
        throw FileWorkError(LockRefusedText("他のプログラムがこのフォルダを処理中です。終わってからやり直してください。", holder) +
                                "\n[" + folder + "]",
                            folder);
    // What a killed tool of this folder left is finished or undone before anything is copied.
    dao::releaseIdleConnections();
    replacement_ = std::make_unique<shell::Replacement>(folder);
    if (!replacement_->ok()) {
        const std::string why = replacement_->errorText();
        const int err = replacement_->error();
        replacement_.reset();
        lock_.reset();
        throw FileWorkError(why, folder, err);
    }
    work_ = replacement_->workFolder();
    // A start that finishes or undoes this work after the program died in it says so, by the tool's name.
    replacement_->tellAtStart(what);
    // The copies are flushed once each in commit(), before the journal: no flush per transaction
    // nor per copy or settings write made in the work folder.
    dao::addScratchFolder(work_);
}

FileWorkSet::~FileWorkSet() {
    if (!committed_) discard();
}

std::string FileWorkSet::storedName(const std::string& fileName) const {
    const std::string path = join(folder_, fileName);
    if (fileName.find('/') != std::string::npos || exists(path)) return fileName;
    const fs::path found(shell::resolveCase(path));
    return found.parent_path() == fs::path(path).parent_path() ? found.filename().string() : fileName;
}

bool FileWorkSet::has(const std::string& fileName) const { return replacement_ && replacement_->has(fileName); }

std::vector<std::string> FileWorkSet::files() const { return replacement_ ? replacement_->files() : std::vector<std::string>{}; }

const std::string& FileWorkSet::copyOf(const std::string& asked) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", asked);
    if (replacement_->has(asked)) return replacement_->build(asked);
    if (asked.find_first_of("/\t\n") != std::string::npos)
        throw FileWorkError("ファイル名が正しくありません。\n[" + asked + "]", asked);
    const std::string fileName = storedName(asked);
    const std::string source = join(folder_, fileName);
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FileWorkError("ファイルが存在しません。\n[" + source + "]", fileName);
    // A rollback journal left by a killed writer belongs to the file: opening it once lets the
    // database engine roll it back, so the copy is the file as last committed.
    if (exists(source + "-journal")) {
        try {
            dao::Database::open(source).close();
        } catch (const std::exception&) {
            // The copy below is opened by the caller, who reports what is wrong with it.
        }
    }
    const std::string copy = join(work_, fileName);
    // A database is held against other writers while it is copied: a save that began before is
    // in the copy, one that comes after finds the folder locked (or its file replaced) and is refused.
    std::unique_ptr<dao::WriteHold> hold;
    try {
        hold = std::make_unique<dao::WriteHold>(source);
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::Locked)
            throw FileWorkError("他のプログラムがファイルを更新中です。終わってからやり直してください。\n[" + source + "]",
                                fileName);
        // Not a database this program opens (a settings file, another key): copied as bytes.
    }
    std::string why;
    if (const int err = shell::copyFileSafely(source, copy, &why); err != 0)
        throw FileWorkError("作業用の複写を作成できません。\n[" + source + "]\n" + why, fileName, err);
    return replacement_->build(fileName, shell::Replacement::Presence::Replaces);
}

const std::string& FileWorkSet::replacementOf(const std::string& asked) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", asked);
    if (replacement_->has(asked)) return replacement_->build(asked);
    if (asked.find_first_of("/\t\n") != std::string::npos)
        throw FileWorkError("ファイル名が正しくありません。\n[" + asked + "]", asked);
    const std::string fileName = storedName(asked);
    if (!exists(join(folder_, fileName)))
        throw FileWorkError("ファイルが存在しません。\n[" + join(folder_, fileName) + "]", fileName);
    return replacement_->build(fileName, shell::Replacement::Presence::Replaces);
}

const std::string& FileWorkSet::newFileOf(const std::string& fileName) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", fileName);
    if (replacement_->has(fileName)) return replacement_->build(fileName);
    if (fileName.empty() || fileName.find_first_of("/\t\n") != std::string::npos || fileName[0] == '.')
        throw FileWorkError("ファイル名が正しくありません。\n[" + fileName + "]", fileName);
    if (exists(join(folder_, fileName)))
        throw FileWorkError("ファイルが既に存在します。\n[" + join(folder_, fileName) + "]", fileName);
    return replacement_->build(fileName, shell::Replacement::Presence::Adds);
}

void FileWorkSet::copyFrom(const std::string& fileName, const std::string& source) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", fileName);
    if (fileName.empty() || fileName.find_first_of("/\t\n") != std::string::npos || fileName[0] == '.')
        throw FileWorkError("ファイル名が正しくありません。\n[" + fileName + "]", fileName);
    if (!replacement_->copy(source, storedName(fileName)))
        throw FileWorkError(replacement_->errorText(), fileName, replacement_->error());
}

void FileWorkSet::drop(const std::string& fileName) {
    if (!replacement_ || !replacement_->has(fileName)) return;
    dao::releaseIdleConnections();
    replacement_->drop(fileName);
}

void FileWorkSet::renameWithCommit(const std::string& from, const std::string& to) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", from);
    if (from.empty() || to.empty() || fs::path(from).parent_path() != fs::path(to).parent_path() ||
        fs::path(to).filename().empty() || fs::path(to).filename().string()[0] == '.')
        throw FileWorkError("ファイル名が正しくありません。\n[" + from + "]", from);
    replacement_->renameWith(from, to);
}

void FileWorkSet::trashWithCommit(const std::string& path) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", path);
    if (path.empty() || fs::path(path).filename().empty())
        throw FileWorkError("ファイル名が正しくありません。\n[" + path + "]", path);
    replacement_->trashWith(path);
}

void FileWorkSet::keepReplacedInTrash(const std::string& fileName) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", fileName);
    replacement_->keepReplacedInTrash(storedName(fileName));
}

void FileWorkSet::tellAtStart(const std::string& what) {
    if (!replacement_) throw FileWorkError("作業は終了しています。", folder_);
    replacement_->tellAtStart(what);
}

void FileWorkSet::removeWorkFolder() {
    if (!work_.empty()) {
        // Connections the caller left idle on the copies go before their files do.
        dao::releaseIdleConnections();
        dao::removeScratchFolder(work_);
        work_.clear();
    }
    replacement_.reset();
    // The run is over: the folder is free for other programs again.
    lock_.reset();
}

void FileWorkSet::discard() {
    if (replacement_) {
        dao::releaseIdleConnections();
        replacement_->discard();
    }
    removeWorkFolder();
}

void FileWorkSet::commit() {
    if (committed_) return;
    if (!replacement_) throw FileWorkError("作業は終了しています。", folder_);
    dao::releaseIdleConnections();
    // The journal is flushed like any file that must survive a crash: the folder stops being scratch.
    dao::removeScratchFolder(work_);
    replacement_->beforeSwap = beforeSwap;
    if (!replacement_->commit()) {
        const FileWorkError error(replacement_->errorText(), replacement_->failedFile(), replacement_->error());
        discard();
        throw error;
    }
    committed_ = true;
    untrashed_ = replacement_->untrashed();
    work_.clear();
    removeWorkFolder();
}

int RecoverFileWork(const std::string& folder) {
    const shell::FoundFolder data = shell::openChosenFolder(folder.empty() ? "." : folder);
    const std::string prefix = std::string(".~") + shell::kFileWorkStem + ".";
    bool stale = false;
    for (const std::string& name : data.names())
        if (name.rfind(prefix, 0) == 0 && shell::isStaleTemporary(name)) stale = true;
    if (!stale) return 0;
    // A live tool's journal is its own; the lock also keeps two starting programs apart.
    const auto lock = ToolLock::acquire(FolderLockFile(folder.empty() ? "." : folder), "復旧");
    if (!lock) return 0;
    dao::releaseIdleConnections();
    return shell::recoverReplacements(folder);
}

}  // namespace core
