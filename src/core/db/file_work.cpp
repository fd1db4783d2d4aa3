#include "core/db/file_work.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/db/tool_lock.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

namespace core {

namespace {

constexpr const char* kStem = "filework";
constexpr const char* kJournal = "JOURNAL";
constexpr const char* kCommitState = "COMMIT";
constexpr const char* kUndoState = "UNDO";
constexpr const char* kNewMarker = ".new.";

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void removeDatabaseFile(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
}

struct JournalLine {
    std::string name, work, old;
};

std::string journalText(const char* state, const std::vector<JournalLine>& lines) {
    std::string text = std::string(state) + "\n";
    for (const auto& l : lines) text += l.name + '\t' + l.work + '\t' + l.old + '\n';
    return text;
}

bool readJournal(const std::string& path, std::string& state, std::vector<JournalLine>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, state)) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        JournalLine l;
        if (std::getline(f, l.name, '\t') && std::getline(f, l.work, '\t') && std::getline(f, l.old))
            lines.push_back(std::move(l));
    }
    return state == kCommitState || state == kUndoState;
}

// A second name for the file's current content: a hard link, a copy where links are refused.
bool keepOld(const std::string& file, const std::string& old) {
    if (::link(file.c_str(), old.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    return shell::copyFileSafely(file, old) == 0;
}

}  // namespace

FileWorkSet::FileWorkSet(const std::string& folder, const std::string& what) : folder_(folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        throw FileWorkError("フォルダが存在しません。\n[" + folder + "]", folder);
    LockHolder holder;
    lock_ = ToolLock::acquire(FolderLockFile(folder), what, &holder);
    if (!lock_)
        throw FileWorkError("他のプログラムがこのフォルダを処理中です。終わってからやり直してください。\n" +
                                HolderText(holder) + "\n[" + folder + "]",
                            folder);
    int err = 0;
    work_ = shell::createTemporaryFolder(folder, kStem, &err);
    if (work_.empty())
        throw FileWorkError("フォルダに作業用のフォルダを作成できません。\n[" + folder + "]\n" + std::strerror(err),
                            folder);
    // The copies are flushed once each in commit(), before the journal: no flush per transaction
    // nor per copy or settings write made in the work folder.
    dao::addScratchFolder(work_);
}

FileWorkSet::~FileWorkSet() {
    if (!committed_) discard();
}

FileWorkSet::Entry* FileWorkSet::find(const std::string& fileName) {
    return const_cast<Entry*>(static_cast<const FileWorkSet&>(*this).find(fileName));
}

const FileWorkSet::Entry* FileWorkSet::find(const std::string& fileName) const {
    for (const auto& e : entries_)
        if (e.name == fileName) return &e;
    const std::string stored = storedName(fileName);
    if (stored != fileName)
        for (const auto& e : entries_)
            if (e.name == stored) return &e;
    return nullptr;
}

std::string FileWorkSet::storedName(const std::string& fileName) const {
    const std::string path = join(folder_, fileName);
    if (fileName.find('/') != std::string::npos || exists(path)) return fileName;
    const fs::path found(shell::resolveCase(path));
    return found.parent_path() == fs::path(path).parent_path() ? found.filename().string() : fileName;
}

std::string FileWorkSet::target(const Entry& e) const { return join(folder_, e.name); }

bool FileWorkSet::has(const std::string& fileName) const { return find(fileName) != nullptr; }

std::vector<std::string> FileWorkSet::files() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

const std::string& FileWorkSet::copyOf(const std::string& asked) {
    if (Entry* e = find(asked)) return e->work;
    if (work_.empty()) throw FileWorkError("作業は終了しています。", asked);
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
    entries_.push_back({fileName, copy, {}});
    return entries_.back().work;
}

const std::string& FileWorkSet::replacementOf(const std::string& asked) {
    if (Entry* e = find(asked)) return e->work;
    if (work_.empty()) throw FileWorkError("作業は終了しています。", asked);
    if (asked.find_first_of("/\t\n") != std::string::npos)
        throw FileWorkError("ファイル名が正しくありません。\n[" + asked + "]", asked);
    const std::string fileName = storedName(asked);
    if (!exists(join(folder_, fileName)))
        throw FileWorkError("ファイルが存在しません。\n[" + join(folder_, fileName) + "]", fileName);
    entries_.push_back({fileName, join(work_, fileName), {}});
    return entries_.back().work;
}

const std::string& FileWorkSet::newFileOf(const std::string& fileName) {
    if (Entry* e = find(fileName)) return e->work;
    if (work_.empty()) throw FileWorkError("作業は終了しています。", fileName);
    if (fileName.empty() || fileName.find_first_of("/\t\n") != std::string::npos || fileName[0] == '.')
        throw FileWorkError("ファイル名が正しくありません。\n[" + fileName + "]", fileName);
    if (exists(join(folder_, fileName)))
        throw FileWorkError("ファイルが既に存在します。\n[" + join(folder_, fileName) + "]", fileName);
    entries_.push_back({fileName, join(work_, fileName), {}, true});
    return entries_.back().work;
}

void FileWorkSet::drop(const std::string& fileName) {
    const Entry* e = find(fileName);
    if (!e) return;
    const auto it = entries_.begin() + (e - entries_.data());
    dao::releaseIdleConnections();
    removeDatabaseFile(it->work);
    entries_.erase(it);
}

void FileWorkSet::removeWorkFolder() {
    if (work_.empty()) return;
    // Connections the caller left idle on the copies go before their files do.
    dao::releaseIdleConnections();
    std::error_code ec;
    fs::remove_all(work_, ec);
    dao::removeScratchFolder(work_);
    work_.clear();
    // The run is over: the folder is free for other programs again.
    lock_.reset();
}

void FileWorkSet::discard() {
    entries_.clear();
    removeWorkFolder();
}

void FileWorkSet::undo(std::size_t swapped) {
    std::vector<JournalLine> lines;
    for (const auto& e : entries_) lines.push_back({e.name, e.work, e.old});
    // Recorded first, so a crash during the undo is undone further, never rolled forward.
    shell::writeFileSafely(join(work_, kJournal), journalText(kUndoState, lines));
    for (std::size_t i = 0; i < swapped && i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.created)
            ::unlink(target(e).c_str());
        else if (!e.old.empty() && exists(e.old))
            ::rename(e.old.c_str(), target(e).c_str());
    }
    shell::syncFolder(folder_);
}

void FileWorkSet::commit() {
    if (committed_) return;
    if (work_.empty()) throw FileWorkError("作業は終了しています。", folder_);
    dao::releaseIdleConnections();
    // 1. Every new content on disk, every file still present, every old content under a second name.
    // A new file the caller never made is not part of the work.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.created && !exists(e.work); }),
                   entries_.end());
    for (auto& e : entries_) {
        if (e.created) {
            if (exists(target(e))) {
                const std::string name = e.name;
                discard();
                throw FileWorkError("作業中に同じ名前のファイルが作成されました。\n[" + join(folder_, name) + "]", name);
            }
            if (!shell::syncFile(e.work)) {
                const std::string name = e.name;
                discard();
                throw FileWorkError("作業用のファイルを書き込めません。\n[" + join(folder_, name) + "]", name);
            }
            // No old content: the marker name tells an undo (and the recovery) to remove the file.
            e.old = join(work_, std::string(kNewMarker) + e.name);
            continue;
        }
        if (!exists(target(e))) {
            discard();
            throw FileWorkError("作業中にファイルが削除されました。\n[" + join(folder_, e.name) + "]", e.name);
        }
        if (!shell::syncFile(e.work)) {
            const std::string name = e.name;
            discard();
            throw FileWorkError("作業用のファイルを書き込めません。\n[" + join(folder_, name) + "]", name);
        }
        // The new content keeps the file's mode, owner and group.
        shell::keepFileAttributes(target(e), e.work);
        e.old = join(work_, ".old." + e.name);
        if (!keepOld(target(e), e.old)) {
            const std::string name = e.name;
            discard();
            throw FileWorkError("ファイルを退避できません。\n[" + join(folder_, name) + "]", name);
        }
    }
    // 2. The journal: from here on a crash is finished at the next start. It is flushed like
    // any file that must survive one, so the folder stops being scratch here.
    dao::removeScratchFolder(work_);
    std::vector<JournalLine> lines;
    for (const auto& e : entries_) lines.push_back({e.name, e.work, e.old});
    std::string why;
    if (!entries_.empty() && !shell::writeFileSafely(join(work_, kJournal), journalText(kCommitState, lines), &why)) {
        discard();
        throw FileWorkError("作業の記録を書き込めません。\n[" + folder_ + "]\n" + why, folder_);
    }
    shell::syncFolder(work_);
    // 3. The swaps.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        int err = 0;
        try {
            if (beforeSwap) beforeSwap(i);
            if (e.created) {
                if (::link(e.work.c_str(), target(e).c_str()) != 0)
                    err = errno;
                else
                    ::unlink(e.work.c_str());
            } else if (::rename(e.work.c_str(), target(e).c_str()) != 0) {
                err = errno;
            }
        } catch (...) {
            err = EIO;
        }
        if (err != 0) {
            const std::string name = e.name;
            undo(i);
            discard();
            throw FileWorkError("ファイルを置き換えられません。ファイルは元のままです。\n[" + join(folder_, name) + "]\n" +
                                    std::strerror(err),
                                name);
        }
    }
    shell::syncFolder(folder_);
    committed_ = true;
    // 4. The old contents and the journal go.
    entries_.clear();
    removeWorkFolder();
}

int RecoverFileWork(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    const std::string prefix = std::string(".~") + kStem + ".";
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind(prefix, 0) == 0 && shell::isStaleTemporary(name)) stale.push_back(join(folder, name));
    }
    ::closedir(d);
    if (stale.empty()) return 0;
    // A live tool's journal is its own; the lock also keeps two starting programs apart.
    const auto lock = ToolLock::acquire(FolderLockFile(folder.empty() ? "." : folder), "復旧");
    if (!lock) return 0;
    int handled = 0;
    for (const auto& work : stale) {
        std::string state;
        std::vector<JournalLine> lines;
        if (readJournal(join(work, kJournal), state, lines)) {
            dao::releaseIdleConnections();
            for (const auto& l : lines) {
                if (l.name.empty() || l.name.find('/') != std::string::npos) continue;
                const std::string file = join(folder, l.name);
                // Only names inside this work folder are ever moved.
                const bool inside = l.work.rfind(work + "/", 0) == 0 && l.old.rfind(work + "/", 0) == 0;
                if (!inside) continue;
                const bool created = fs::path(l.old).filename().string().rfind(kNewMarker, 0) == 0;
                if (state == kCommitState) {
                    if (exists(l.work)) ::rename(l.work.c_str(), file.c_str());
                } else if (created) {
                    // Only a file this work set put there: its content is still the work file's.
                    struct stat a {}, b {};
                    if (::stat(file.c_str(), &a) == 0 && (::stat(l.work.c_str(), &b) != 0 || a.st_ino == b.st_ino))
                        ::unlink(file.c_str());
                } else if (exists(l.old)) {
                    ::rename(l.old.c_str(), file.c_str());
                }
            }
            shell::syncFolder(folder);
            ++handled;
        }
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    return handled;
}

}  // namespace core
