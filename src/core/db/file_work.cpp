#include "core/db/file_work.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/db/tool_lock.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/faults.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"

namespace fs = std::filesystem;

namespace core {

namespace {

constexpr const char* kStem = shell::kFileWorkStem;
constexpr const char* kJournal = "JOURNAL";
constexpr const char* kCommitState = "COMMIT";
constexpr const char* kUndoState = "UNDO";
constexpr const char* kNewMarker = ".new.";
// Every rename of the commit is done and what remains is the trash of the files moved aside.
constexpr const char* kDoneState = "DONE";
// The first field of a journal line of a rename (no file name of the folder holds a '/').
constexpr const char* kMoveMark = "/move";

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

struct JournalMove {
    std::string from, to;
    bool trash = false;
};

std::string journalText(const char* state, const std::vector<JournalLine>& lines, const std::vector<JournalMove>& moves) {
    std::string text = std::string(state) + "\n";
    for (const auto& l : lines) text += l.name + '\t' + l.work + '\t' + l.old + '\n';
    for (const auto& m : moves)
        text += std::string(kMoveMark) + '\t' + m.from + '\t' + m.to + '\t' + (m.trash ? "T" : "R") + '\n';
    return text;
}

// The journal of a work folder found in a data folder: only this user's, as a file (a work folder
// and journal of someone else's are no run of ours, and are left to their owner).
bool readJournal(const shell::FoundFolder& work, std::string& state, std::vector<JournalLine>& lines,
                 std::vector<JournalMove>& moves) {
    const shell::FoundFile journal = shell::openFoundFile(work, kJournal, {shell::FoundOwner::ThisUser, 64u << 20});
    if (!journal.ok()) return false;
    std::istringstream in(journal.readAll());
    if (!std::getline(in, state)) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        JournalLine l;
        if (!std::getline(f, l.name, '\t') || !std::getline(f, l.work, '\t') || !std::getline(f, l.old)) continue;
        if (l.name != kMoveMark) {
            lines.push_back(std::move(l));
            continue;
        }
        // A rename: from, to and its kind after the mark.
        const auto tab = l.old.rfind('\t');
        if (tab == std::string::npos) continue;
        moves.push_back({l.work, l.old.substr(0, tab), l.old.substr(tab + 1) == "T"});
    }
    return state == kCommitState || state == kUndoState || state == kDoneState;
}

std::string parentOf(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string leafOf(const std::string& path) { return fs::path(path).filename().string(); }

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A rename the journal of `work` may carry: both names in one folder, a file moved aside only under
// a name of that work set.
bool acceptableMove(const JournalMove& m, const std::string& work) {
    if (m.from.empty() || m.to.empty() || parentOf(m.from) != parentOf(m.to)) return false;
    return !m.trash || leafOf(m.to).rfind(leafOf(work) + ".", 0) == 0;
}

// The renames of a commit carried forward (each one not yet made) or back (each one made), as
// their names on disk tell: a crash can stop the run between any two of them.
void redoMoves(const std::vector<JournalMove>& moves) {
    for (const JournalMove& m : moves)
        if (isRegularFile(m.from) && !exists(m.to)) shell::renameNoReplace(m.from, m.to);
}
void undoMoves(const std::vector<JournalMove>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (isRegularFile(it->to) && !exists(it->from)) shell::renameNoReplace(it->to, it->from);
}
// The files moved aside go to the trash under the names they had; the moves of the ones that
// cannot are answered (they stay under their hidden names).
std::vector<JournalMove> trashMovedAside(const std::vector<JournalMove>& moves) {
    std::vector<JournalMove> kept;
    for (const JournalMove& m : moves)
        if (m.trash && isRegularFile(m.to) && !shell::moveToTrash(m.to, nullptr, nullptr, m.from)) kept.push_back(m);
    return kept;
}

// A file moved aside that the trash still refuses is put back where the user sees it: under its
// own name when that is free again, else under that name with " (2)", " (3)" ... before the extension.
void putBackVisibly(const JournalMove& m) {
    const fs::path from(m.from);
    const std::string stem = from.stem().string(), extension = from.extension().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? from.filename().string() : stem + " (" + std::to_string(n) + ")" + extension;
        int err = 0;
        if (shell::renameNoReplace(m.to, join(parentOf(m.from), name), &err)) return;
        if (err != EEXIST) return;
    }
}
void syncMoveFolders(const std::vector<JournalMove>& moves) {
    std::vector<std::string> folders;
    for (const JournalMove& m : moves)
        if (std::find(folders.begin(), folders.end(), parentOf(m.from)) == folders.end()) folders.push_back(parentOf(m.from));
    for (const std::string& f : folders) shell::syncFolder(f.empty() ? "." : f);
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
        throw FileWorkError(LockRefusedText("他のプログラムがこのフォルダを処理中です。終わってからやり直してください。", holder) +
                                "\n[" + folder + "]",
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

void FileWorkSet::renameWithCommit(const std::string& from, const std::string& to) {
    if (work_.empty()) throw FileWorkError("作業は終了しています。", from);
    if (from.empty() || to.empty() || parentOf(from) != parentOf(to) || leafOf(to).empty() || leafOf(to)[0] == '.')
        throw FileWorkError("ファイル名が正しくありません。\n[" + from + "]", from);
    moves_.push_back({from, to, false});
}

void FileWorkSet::trashWithCommit(const std::string& path) {
    if (work_.empty()) throw FileWorkError("作業は終了しています。", path);
    if (path.empty() || leafOf(path).empty())
        throw FileWorkError("ファイル名が正しくありません。\n[" + path + "]", path);
    // A hidden name of this work set beside the file, which the next start's recovery knows.
    const std::string aside = join(parentOf(path), leafOf(work_) + "." + std::to_string(moves_.size()) + ".aside");
    moves_.push_back({path, aside, true});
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
    moves_.clear();
    removeWorkFolder();
}

void FileWorkSet::undo(std::size_t swapped, std::size_t moved) {
    std::vector<JournalLine> lines;
    for (const auto& e : entries_) lines.push_back({e.name, e.work, e.old});
    std::vector<JournalMove> moves;
    for (const auto& m : moves_) moves.push_back({m.from, m.to, m.trash});
    // Recorded first, so a crash during the undo is undone further, never rolled forward.
    shell::writeFileSafely(join(work_, kJournal), journalText(kUndoState, lines, moves));
    moves.resize(std::min(moved, moves.size()));
    undoMoves(moves);
    syncMoveFolders(moves);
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
    std::vector<JournalMove> moves;
    for (const auto& m : moves_) moves.push_back({m.from, m.to, m.trash});
    std::string why;
    const std::string journal = join(work_, kJournal);
    if (!entries_.empty() || !moves.empty()) {
        dao::faults::noteWrite(journal);
        if (!shell::writeFileSafely(journal, journalText(kCommitState, lines, moves), &why)) {
            discard();
            throw FileWorkError("作業の記録を書き込めません。\n[" + folder_ + "]\n" + why, folder_);
        }
    }
    shell::syncFolder(work_);
    // 3. The swaps.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        int err = 0;
        try {
            dao::faults::noteWrite(target(e));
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
    // 4. The renames, each to a name that must be free.
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const Move& m = moves_[i];
        int err = 0;
        dao::faults::noteWrite(m.from);
        if (!isRegularFile(m.from)) err = ENOENT;
        else if (!shell::renameNoReplace(m.from, m.to, &err) && err == 0) err = EIO;
        if (err != 0) {
            const std::string name = leafOf(m.from);
            undo(entries_.size(), i);
            discard();
            throw FileWorkError("ファイル「" + name + "」の名前を変更できません。ファイルは元のままです。\n" + std::strerror(err),
                                name);
        }
    }
    syncMoveFolders(moves);
    committed_ = true;
    // 5. What was moved aside goes to the trash (a crash now only leaves that to the next start),
    // then the old contents and the journal go. A file the trash refuses keeps the journal, naming
    // it alone, so that the next start tries again.
    std::vector<JournalMove> left;
    if (std::any_of(moves.begin(), moves.end(), [](const JournalMove& m) { return m.trash; })) {
        dao::faults::noteWrite(journal);
        shell::writeFileSafely(journal, journalText(kDoneState, {}, moves));
        left = trashMovedAside(moves);
        for (const JournalMove& m : left) untrashed_.push_back(m.from);
        if (!left.empty()) shell::writeFileSafely(journal, journalText(kDoneState, {}, left));
    }
    entries_.clear();
    moves_.clear();
    if (left.empty()) {
        removeWorkFolder();
        return;
    }
    dao::releaseIdleConnections();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work_, ec))
        if (e.path().filename() != kJournal) fs::remove_all(e.path(), ec);
    dao::removeScratchFolder(work_);
    work_.clear();
    lock_.reset();
}

int RecoverFileWork(const std::string& folder) {
    const shell::FoundFolder data = shell::openChosenFolder(folder.empty() ? "." : folder);
    std::vector<std::string> stale;
    const std::string prefix = std::string(".~") + kStem + ".";
    for (const std::string& name : data.names())
        if (name.rfind(prefix, 0) == 0 && shell::isStaleTemporary(name)) stale.push_back(join(folder, name));
    if (stale.empty()) return 0;
    // A live tool's journal is its own; the lock also keeps two starting programs apart.
    const auto lock = ToolLock::acquire(FolderLockFile(folder.empty() ? "." : folder), "復旧");
    if (!lock) return 0;
    int handled = 0;
    for (const auto& work : stale) {
        std::string state;
        std::vector<JournalLine> lines;
        std::vector<JournalMove> allMoves;
        const shell::FoundFolder found = shell::openFoundFolder(data, leafOf(work), shell::FoundOwner::ThisUser);
        if (!found.ok()) continue;  // another user's, or not a folder: named, and left where it is
        if (readJournal(found, state, lines, allMoves)) {
            dao::releaseIdleConnections();
            std::vector<JournalMove> moves;
            for (const JournalMove& m : allMoves)
                if (acceptableMove(m, work)) moves.push_back(m);
            if (state == kUndoState) undoMoves(moves);
            for (const auto& l : lines) {
                if (l.name.empty() || l.name.find('/') != std::string::npos) continue;
                const std::string file = join(folder, l.name);
                // Only names inside this work folder are ever moved.
                const bool inside = l.work.rfind(work + "/", 0) == 0 && l.old.rfind(work + "/", 0) == 0;
                if (!inside) continue;
                const bool created = fs::path(l.old).filename().string().rfind(kNewMarker, 0) == 0;
                // Only files are put in place: a link put into the work folder would lead the folder's file elsewhere.
                if (state == kCommitState) {
                    if (isRegularFile(l.work)) ::rename(l.work.c_str(), file.c_str());
                } else if (created) {
                    // Only a file this work set put there: its content is still the work file's.
                    struct stat a {}, b {};
                    if (::stat(file.c_str(), &a) == 0 && (::stat(l.work.c_str(), &b) != 0 || a.st_ino == b.st_ino))
                        ::unlink(file.c_str());
                } else if (isRegularFile(l.old)) {
                    ::rename(l.old.c_str(), file.c_str());
                }
            }
            if (state == kCommitState) redoMoves(moves);
            syncMoveFolders(moves);
            shell::syncFolder(folder);
            if (state != kUndoState)
                for (const JournalMove& m : trashMovedAside(moves)) putBackVisibly(m);
            ++handled;
        }
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    return handled;
}

}  // namespace core
