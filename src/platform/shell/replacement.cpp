#include "platform/shell/replacement.h"

#include "platform/shell/digest.h"
#include "platform/shell/disk.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "platform/shell/read_file.h"
#include "platform/shell/trash.h"
#include "platform/text/whole_number.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace shell {

namespace {

constexpr const char* kIdentity = "MEROVIN-REPLACEMENT";
// A note of a folder a process made work files of its own in (noteWorkFilesIn).
constexpr const char* kWorkFilesIdentity = "MEROVIN-WORKFILES";
constexpr const char* kCommitState = "COMMIT";
constexpr const char* kUndoState = "UNDO";
// Every rename of the commit is done and what remains is the trash of the files moved aside.
constexpr const char* kDoneState = "DONE";
constexpr const char* kNewMarker = ".new.";
constexpr const char* kOldMarker = ".old.";
// The first field of a journal line of a rename (no file name of the folder holds a '/').
constexpr const char* kMoveMark = "/move";
// The first field of a journal line, and the mark of a note's line, of the words a start tells the
// user by (tellAtStart).
constexpr const char* kTellMark = "/tell";
constexpr const char* kNoteTellMark = "TELL";

std::mutex g_recoveredMutex;
std::vector<RecoveredWork> g_recovered;  // told by the start
std::atomic<NotedDiskProbe> g_diskProbe{nullptr};

std::mutex g_liveMutex;
std::set<std::string> g_live;  // the work folders of this process's replacements

std::mutex g_notedMutex;
std::set<std::string> g_clearedAtStart;  // as their paths resolve
std::set<std::string> g_notedFolders;    // noted by this process (noteWorkFilesIn)
std::map<std::string, std::string> g_ownNotes;  // its notes, by the folder each names
thread_local bool t_noting = false;     // a note being written: its own writer notes nothing

bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool regularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string parentFolder(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string leafOfPath(const std::string& path) { return fs::path(path).filename().string(); }

struct JournalLine {
    std::string name, work, old;
};

struct JournalMove {
    std::string from, to;
    bool trash = false;
};

std::string journalText(const std::string& workLeaf, const char* state, const std::vector<JournalLine>& lines,
                        const std::vector<JournalMove>& moves, const std::string& words = {}) {
    std::string text = std::string(kIdentity) + " " + workLeaf + "\n" + state + "\n";
    // Passed over by an older program's recovery, as every line whose name holds a '/'.
    if (!words.empty()) text += std::string(kTellMark) + '\t' + words + "\t-\n";
    for (const auto& l : lines) text += l.name + '\t' + l.work + '\t' + l.old + '\n';
    for (const auto& m : moves)
        text += std::string(kMoveMark) + '\t' + m.from + '\t' + m.to + '\t' + (m.trash ? "T" : "R") + '\n';
    return text;
}

enum class JournalFound { None, Refused, Read };

// The journal of a work folder, only as a file of this user's that names this very work folder (an
// older program's journal begins with its state).
JournalFound readJournal(const FoundFolder& work, const std::string& workLeaf, std::string& state,
                         std::vector<JournalLine>& lines, std::vector<JournalMove>& moves) {
    const FoundFile journal = openFoundFile(work, kWorkJournalName, {FoundOwner::ThisUser, 64u << 20});
    if (journal.missing()) return JournalFound::None;
    if (!journal.ok()) return JournalFound::Refused;
    std::istringstream in(journal.readAll());
    std::string first;
    if (!std::getline(in, first)) return JournalFound::Refused;
    if (first.rfind(std::string(kIdentity) + " ", 0) == 0) {
        if (first.substr(std::strlen(kIdentity) + 1) != workLeaf || !std::getline(in, state)) return JournalFound::Refused;
    } else {
        state = first;
    }
    if (state != kCommitState && state != kUndoState && state != kDoneState) return JournalFound::Refused;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        JournalLine l;
        // A line that does not read is no journal of ours to act on: its files stay as they are.
        if (!std::getline(f, l.name, '\t') || !std::getline(f, l.work, '\t') || !std::getline(f, l.old)) return JournalFound::Refused;
        if (l.name != kMoveMark) {
            lines.push_back(std::move(l));
            continue;
        }
        const auto tab = l.old.rfind('\t');
        if (tab == std::string::npos) return JournalFound::Refused;
        moves.push_back({l.work, l.old.substr(0, tab), l.old.substr(tab + 1) == "T"});
    }
    return JournalFound::Read;
}

// A rename a journal of `work` may carry: both names in one folder, a file moved aside only under a
// name of that work.
bool acceptableMove(const JournalMove& m, const std::string& work) {
    if (m.from.empty() || m.to.empty() || parentFolder(m.from) != parentFolder(m.to)) return false;
    return !m.trash || leafOfPath(m.to).rfind(leafOfPath(work) + ".", 0) == 0;
}

// The renames carried forward (each one not yet made) or back (each one made), as their names on
// the disk tell: a crash can stop the run between any two of them. False when one could not be made.
bool redoMoves(const std::vector<JournalMove>& moves) {
    bool all = true;
    for (const JournalMove& m : moves)
        if (regularFile(m.from) && !present(m.to) && !renameNoReplace(m.from, m.to)) all = false;
    return all;
}
bool undoMoves(const std::vector<JournalMove>& moves) {
    bool all = true;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (regularFile(it->to) && !present(it->from) && !renameNoReplace(it->to, it->from)) all = false;
    return all;
}
// The files moved aside go to the trash under the names they had; the ones it refuses are given back.
std::vector<JournalMove> trashMovedAside(const std::vector<JournalMove>& moves) {
    std::vector<JournalMove> kept;
    for (const JournalMove& m : moves) {
        if (!m.trash || !regularFile(m.to)) continue;
        if (faults::step(faults::Step::LetGo, m.to) != 0 || !moveToTrash(m.to, nullptr, nullptr, m.from)) kept.push_back(m);
    }
    return kept;
}

// A file moved aside that the trash still refuses is put back where the user sees it: under its own
// name when that is free again, else under that name with " (2)", " (3)" ... before the extension.
bool putBackVisibly(const JournalMove& m) {
    const fs::path from(m.from);
    const std::string stem = from.stem().string(), extension = from.extension().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? from.filename().string() : stem + " (" + std::to_string(n) + ")" + extension;
        int err = 0;
        if (renameNoReplace(m.to, joined(parentFolder(m.from), name), &err)) return true;
        if (err != EEXIST) return false;
    }
    return false;
}

void syncMoveFolders(const std::vector<JournalMove>& moves) {
    std::vector<std::string> folders;
    for (const JournalMove& m : moves)
        if (std::find(folders.begin(), folders.end(), parentFolder(m.from)) == folders.end()) folders.push_back(parentFolder(m.from));
    for (const std::string& f : folders) syncFolder(f.empty() ? "." : f);
}

// A link fails so where the disk has none (a memory stick's, a share's): the old file is moved
// aside instead when its turn comes.
bool diskHasNoLinks(int err) { return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS; }

void removeWorkTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Whether a folder holds only what a run of ours makes there: files of the user's, and temporary
// folders of the user's (a set being extracted into the work folder) holding no more than that.
bool holdsOnlyFilesAt(int fd, int depth) {
    const int own = ::dup(fd);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0) ::close(own);
        return false;
    }
    ::rewinddir(dir);
    bool only = true;
    while (only) {
        const dirent* e = ::readdir(dir);
        if (!e) break;
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid()) {
            only = false;
        } else if (S_ISDIR(st.st_mode)) {
            const int sub = depth > 0 && isTemporaryName(e->d_name) ? ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            only = sub >= 0 && holdsOnlyFilesAt(sub, depth - 1);
            if (sub >= 0) ::close(sub);
        } else {
            only = S_ISREG(st.st_mode);
        }
    }
    ::closedir(dir);
    return only;
}

bool holdsOnlyFiles(const FoundFolder& work) { return holdsOnlyFilesAt(work.fd(), 4); }

std::string resolvedFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder.empty() ? "." : folder, ec);
    return ec ? std::string() : real.string();
}

// A folder of the program folder's notes (a case restore's): their names are their runs'
// temporaries' on purpose, so that a start knows a dead run's by them; their readers clear them
// once told, never a sweep of dead runs' work files before that.
bool isProgramNotesFolder(const std::string& real) {
    const std::string leaf = leafOfPath(real);
    return (leaf == kCaseRestoreNotesName || leaf == kReplacingNotesName) && resolvedFolder(parentFolder(real)) == resolvedFolder(ownFolder());
}

// The note of a running replacement in the user's own program folder.
std::string notesFolder() {
    const std::string own = ownFolder();
    return own.empty() ? std::string() : joined(own, kReplacingNotesName);
}

// The note tells the disk its folder lay on by an identity drawn for the replacement and written into
// the folder itself as it began (a file of the user's own, kDiskMarkPrefix + the work folder's
// name), before anything else was made there: a folder found at that path later (an empty mount
// point, another stick, a copy of the folder made before the replacement began) that holds no such
// file of the user's holding that identity is not that disk, and the note waits for it. A note of
// an earlier version knew the disk by a few of the folder's files, by name, size and time of change.
constexpr const char* kHoldsMark = "HOLDS";
constexpr const char* kDiskLine = "DISK ";
constexpr const char* kDiskMarkHead = "merovin-disk 1\n";

struct NotedFile {
    std::string name;
    long long size = 0, changedNs = 0;
};

std::string diskMarkName(const std::string& workLeaf) { return std::string(kDiskMarkPrefix) + workLeaf; }

// 32 hexadecimal digits the system draws; "" without randomness.
std::string drawnIdentity() {
    unsigned char b[16];
    std::size_t got = 0;
    while (got < sizeof b) {
        const ssize_t n = ::getrandom(b + got, sizeof b - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// A note names the disk's mount point and whether that disk can be away (a memory stick, a card, a
// share, a disk of a kind not known) rather than gone, so that a start drops the note of a disk
// never taken out whose work is gone from it.
constexpr const char* kMountMark = "MOUNT";

std::optional<NotedDisk> diskOf(const std::string& folder) {
    if (const NotedDiskProbe probe = g_diskProbe.load()) return probe(folder);
    const auto m = mountOf(folder);
    if (!m) return std::nullopt;
    const int kind = classifyMount(*m);
    return NotedDisk{m->mountPoint, kind != kDriveFixed && kind != kDriveRamDisk};
}

std::string noteText(const std::string& workLeaf, const std::string& folder, const std::string& disk, const std::string& words) {
    std::string text = std::string(kIdentity) + " " + workLeaf + "\n" + folder + "\n" + kDiskLine + disk + "\n";
    if (const auto at = diskOf(folder); at && at->mountPoint.find_first_of("\t\n") == std::string::npos)
        text += std::string(kMountMark) + '\t' + (at->waits ? "1" : "0") + '\t' + at->mountPoint + '\n';
    if (!words.empty()) text += std::string(kNoteTellMark) + "\t-\t" + words + '\n';
    return text;
}

// Whether `folder` holds the mark of the disk `disk` of the replacement `workLeaf`, as a file of the user's own.
bool holdsDiskMark(const std::string& folder, const std::string& workLeaf, const std::string& disk) {
    const FoundFile mark = openFoundFile(folder, diskMarkName(workLeaf), {FoundOwner::ThisUser, 256});
    return mark.ok() && mark.readAll() == kDiskMarkHead + disk + "\n";
}

// The mark goes once the replacement it names is over, where it still holds the identity.
void removeDiskMark(const std::string& folder, const std::string& workLeaf, const std::string& disk) {
    if (disk.empty() || !holdsDiskMark(folder, workLeaf, disk)) return;
    const FoundFolder found = openChosenFolder(folder);
    // The user's own mark of a replacement that is over, while it still holds that identity.
    if (found.ok()) ::unlinkat(found.fd(), diskMarkName(workLeaf).c_str(), 0);
}

struct Note {
    std::string folder;
    std::string mark;    // the identity of the disk's mark in the folder (an earlier version's note has none)
    bool holds = false;  // what the folder held was noted (an earlier version's note)
    std::vector<NotedFile> files;
    std::optional<NotedDisk> disk;
    std::string words;  // what a start tells the user by
};

// A note of a replacement, only as one that names itself; nullopt for anything else (a note cut
// short, another's).
std::optional<Note> readNote(const std::string& text, const std::string& leaf) {
    std::istringstream in(text);
    std::string identity, line;
    Note note;
    if (!std::getline(in, identity) || identity != std::string(kIdentity) + " " + leaf || !std::getline(in, note.folder) ||
        note.folder.empty())
        return std::nullopt;
    while (std::getline(in, line)) {
        if (line.rfind(kDiskLine, 0) == 0) {
            note.mark = line.substr(std::string(kDiskLine).size());
            continue;
        }
        if (line == kHoldsMark) {
            note.holds = true;
            continue;
        }
        std::istringstream f(line);
        std::string name, size, changed;
        if (!std::getline(f, name, '\t') || !std::getline(f, size, '\t') || !std::getline(f, changed)) continue;
        if (name == kMountMark) {
            note.disk = NotedDisk{changed, size == "1"};
            continue;
        }
        if (name == kNoteTellMark) {
            note.words = changed;
            continue;
        }
        const auto s = text::leadingWholeNumber<long long>(size), c = text::leadingWholeNumber<long long>(changed);
        if (!note.holds || !s || !c) continue;
        note.files.push_back({name, *s, *c});
    }
    return note;
}

// Whether a folder holds a file a user sees: one on a disk never taken out holds what the start
// could have worked on.
bool holdsVisibleFiles(const FoundFolder& folder) {
    for (const std::string& n : folder.names()) {
        if (n.empty() || n[0] == '.') continue;
        struct stat st {};
        if (::fstatat(folder.fd(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) return true;
    }
    return false;
}

// Whether the folder at a note's path is the disk the note was written on. A note of an older
// program, which noted nothing of it, takes the folder at the path; one that noted files of it
// finds one of them as it was; one that noted an empty folder cannot tell an empty mount point
// from it and waits for its work folder.
bool noteDiskThere(const Note& note, const std::string& workLeaf) {
    if (!note.mark.empty()) return holdsDiskMark(note.folder, workLeaf, note.mark);
    if (!note.holds) return true;
    const FoundFolder found = openChosenFolder(note.folder);
    if (!found.ok()) return false;
    for (const NotedFile& n : note.files) {
        struct stat st {};
        if (::fstatat(found.fd(), n.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            static_cast<long long>(st.st_size) == n.size &&
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec == n.changedNs)
            return true;
    }
    return false;
}

// Whether the folder at a note's path lies where the note's disk was mounted: a disk that can be
// away is found only there (a copy of its folder, mark, work and all, put at its mount point while
// it is out lies on another). A note without its disk, or of one never taken out, takes the path.
bool onNotedMount(const Note& note) {
    if (!note.disk || !note.disk->waits) return true;
    const auto now = diskOf(note.folder);
    return now && now->mountPoint == note.disk->mountPoint;
}

// Whether nothing of a note's replacement can be anywhere now, its work folder not being at its
// folder: the disk it was written on is mounted where it was and is no disk that is taken out (a
// folder removed from it, its work cleared by another run). A disk that is away, or one that can
// be (another stick at its place), keeps the note for the start after it is back. A note without
// its disk counts its folder gone when that holds files of its own on a disk never taken out.
bool nothingLeftOf(const Note& note) {
    if (note.disk) {
        const auto now = diskOf(note.disk->mountPoint);
        return now && now->mountPoint == note.disk->mountPoint && !note.disk->waits;
    }
    const FoundFolder found = openChosenFolder(note.folder);
    if (!found.ok() || !holdsVisibleFiles(found)) return false;
    const auto now = diskOf(note.folder);
    return now && !now->waits;
}

// The note of a replacement about to begin in `folder`, its disk's mark written into the folder
// first (*disk the identity; "" where it could not be, and then no note either).
std::string writeNote(const std::string& workLeaf, const std::string& folder, std::string* disk) {
    disk->clear();
    const std::string notes = notesFolder();
    if (notes.empty()) return {};
    const std::string identity = drawnIdentity();
    const FoundFolder at = openChosenFolder(folder);
    const std::string mark = kDiskMarkHead + identity + "\n";
    const int fd = identity.empty() || !at.ok() ? -1 : makeOwnFileIn(at.fd(), diskMarkName(workLeaf), O_WRONLY);
    if (fd < 0) return {};
    const bool written = ::write(fd, mark.data(), mark.size()) == static_cast<ssize_t>(mark.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::fsync(at.fd()) != 0) {
        ::unlinkat(at.fd(), diskMarkName(workLeaf).c_str(), 0);  // the mark just made, exclusively, in part
        return {};
    }
    const std::string note = joined(notes, workLeaf);
    if ((!isFolder(notes) && createFolder(notes, 0700) != 0 && !isFolder(notes)) ||
        !writeFileSafely(note, noteText(workLeaf, folder, identity, {}), nullptr, FileAccess::OwnerOnly)) {
        removeDiskMark(folder, workLeaf, identity);
        ::rmdir(notes.c_str());  // only where no other note is there
        return {};
    }
    *disk = identity;
    return note;
}

void removeNote(const std::string& note) {
    if (note.empty()) return;
    ::unlink(note.c_str());
    // The notes' folder goes with its last note.
    ::rmdir(parentFolder(note).c_str());
}

// The note of a dead run's work folder `leaf` in `folder` goes with the work the recovery finished,
// undid or cleared there (else it waited for a folder whose files that run had changed).
void removeNoteOf(const std::string& folder, const std::string& leaf) {
    const std::string notes = notesFolder();
    if (notes.empty()) return;
    const FoundFolder found = openChosenFolder(notes);
    if (!found.ok()) return;
    const FoundFile file = openFoundFile(found, leaf, {FoundOwner::ThisUser});
    if (!file.ok()) return;
    const auto note = readNote(file.readAll(), leaf);
    if (note && resolvedFolder(note->folder) == resolvedFolder(folder) && onNotedMount(*note)) removeNote(joined(notes, leaf));
}

// The words a dead run's replacement carries for the start: its journal's, else (killed before its
// journal) its note's; "" for none. A journal without them has none: a run that ended itself and
// said so, leaving only a file the trash refused, is no run a start finished.
std::string wordsToTell(bool journaled, const std::vector<JournalLine>& lines, const std::string& folder, const std::string& leaf) {
    for (const JournalLine& l : lines)
        if (l.name == kTellMark) return l.work;
    if (journaled) return {};
    const std::string notes = notesFolder();
    if (notes.empty()) return {};
    const FoundFolder found = openChosenFolder(notes);
    if (!found.ok()) return {};
    const FoundFile file = openFoundFile(found, leaf, {FoundOwner::ThisUser});
    if (!file.ok()) return {};
    const auto note = readNote(file.readAll(), leaf);
    return note && resolvedFolder(note->folder) == resolvedFolder(folder) ? note->words : std::string();
}

void noteRecovered(const std::string& words, const std::string& folder, RecoveredWork::End end) {
    if (words.empty()) return;
    std::lock_guard<std::mutex> lock(g_recoveredMutex);
    g_recovered.push_back({words, folder, end});
}

// A program that ends as it should takes back its notes of folders where no work file of its own is
// left: only what a killed one leaves waits for the next start.
void letGoOfOwnWorkFileNotes() {
    std::lock_guard<std::mutex> lock(g_notedMutex);
    for (const auto& [folder, note] : g_ownNotes) {
        bool left = false;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d)) {
                struct stat st {};
                if (isTemporaryOfThisProcess(e->d_name) && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    st.st_uid == ::geteuid()) {
                    left = true;
                    break;
                }
            }
            ::closedir(d);
        }
        if (!left) removeNote(note);
    }
    g_ownNotes.clear();
}

// Said when an undo could not give every old file its name back: where the old files wait.
std::string notPutBack(const std::string& file, int err) {
    return "ファイルを置き換えられず、元のファイルの一部も元の名前に戻せませんでした。元のファイルは作業用のフォルダに残してあり、次回の起動時に元の名前に戻します。\n[" +
           file + "]\n" + std::strerror(err);
}

// The folder held for one replacement's names at a time, where its file system has locks (a lock
// on the folder itself: nothing is made in it). A folder whose disk has none goes without. Another
// program's replacement holds it only while it takes its names, so it is waited for a while (two
// prints at once into one folder, /tmp included), then given up as busy.
class FolderHold {
public:
    explicit FolderHold(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return;
            if (std::chrono::steady_clock::now() >= until) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        held_ = true;
    }
    ~FolderHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;
    bool busy() const { return busy_; }
    // Held by this process now (a disk without such locks holds nothing).
    bool held() const { return held_; }

private:
    int fd_;
    bool busy_ = false;
    bool held_ = false;
};

// What dead runs left in a folder held for this one (`held`: its FolderHold has it), finished or undone.
int recoverHeldFolder(const std::string& folder, bool held);

bool liveHere(const std::string& work) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.count(work) != 0;
}

// One work folder found in `folder`: finished, undone or removed as its journal says. 1 when a
// commit was finished or undone. `takingNamesOnly`: only one whose journal says it was taking its
// names (or putting the old ones back) is touched.
int recoverWorkFolder(const std::string& folder, const FoundFolder& data, const std::string& leaf, bool takingNamesOnly = false) {
    const std::string work = joined(folder, leaf);
    const FoundFolder found = openFoundFolder(data, leaf, FoundOwner::ThisUser);
    if (!found.ok()) return 0;  // another user's, or no folder: named, and left where it is
    std::string state;
    std::vector<JournalLine> lines;
    std::vector<JournalMove> allMoves;
    const JournalFound journal = readJournal(found, leaf, state, lines, allMoves);
    if (journal == JournalFound::Refused) return 0;
    if (takingNamesOnly && (journal == JournalFound::None || state == kDoneState)) return 0;
    const std::string words = wordsToTell(journal == JournalFound::Read, lines, folder, leaf);
    if (journal == JournalFound::None) {
        // Nothing was moved yet: the new files go, the folder was never changed; second names of its
        // files kept for the trash go too (the files keep their names).
        if (!holdsOnlyFiles(found)) return 0;
        for (const std::string& name : data.names()) {
            struct stat st {};
            if (name.rfind(leaf + ".r", 0) == 0 && ::fstatat(data.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink > 1)
                ::unlinkat(data.fd(), name.c_str(), 0);
        }
        removeWorkTree(work);
        if (!present(work)) {
            noteRecovered(words, folder, RecoveredWork::End::Undone);
            removeNoteOf(folder, leaf);
        }
        return 0;
    }
    std::vector<JournalMove> moves;
    for (const JournalMove& m : allMoves)
        if (acceptableMove(m, work)) moves.push_back(m);
    // A rename that cannot be made now (a folder that turned read-only) keeps the work folder whole,
    // an old file moved aside in it among its files, for the next start.
    bool whole = true;
    if (state == kUndoState) whole = undoMoves(moves);
    for (const auto& l : lines) {
        if (l.name.empty() || l.name.find('/') != std::string::npos) continue;
        const std::string file = joined(folder, l.name);
        // Only names inside this work folder are ever moved, or a second name of this work beside the file.
        const bool oldBeside = parentFolder(l.old) == parentFolder(file) && leafOfPath(l.old).rfind(leaf + ".", 0) == 0;
        if (l.work.rfind(work + "/", 0) != 0 || (l.old.rfind(work + "/", 0) != 0 && !oldBeside)) continue;
        if (leafOfPath(l.work).find('/') != std::string::npos || leafOfPath(l.old).find('/') != std::string::npos) continue;
        const bool created = leafOfPath(l.old).rfind(kNewMarker, 0) == 0;
        // Only files are put in place: a link put into the work folder would lead the folder's file elsewhere.
        if (state == kCommitState) {
            if (!regularFile(l.work)) continue;
            // An old file not given its second name yet goes aside first.
            if (!created && regularFile(file) && !present(l.old) && ::rename(file.c_str(), l.old.c_str()) != 0) {
                whole = false;
                continue;
            }
            if (::rename(l.work.c_str(), file.c_str()) != 0) whole = false;
        } else if (created) {
            // Only a file this work put there: its content is still the work file's.
            struct stat a {}, b {};
            if (::stat(file.c_str(), &a) == 0 && (::stat(l.work.c_str(), &b) != 0 || a.st_ino == b.st_ino) && ::unlink(file.c_str()) != 0)
                whole = false;
        } else if (regularFile(l.old) && ::rename(l.old.c_str(), file.c_str()) != 0) {
            whole = false;
        }
    }
    if (state == kCommitState && !redoMoves(moves)) whole = false;
    syncMoveFolders(moves);
    syncFolder(folder);
    if (!whole) return 0;
    std::vector<JournalMove> kept;
    if (state != kUndoState)
        for (const JournalMove& m : trashMovedAside(moves))
            if (!putBackVisibly(m)) kept.push_back(m);
    // A file moved aside that can be neither trashed nor put back keeps a journal that names it
    // alone, without the words: they are told now, not at every start after.
    if (kept.empty()) removeWorkTree(work);
    else writeFileSafely(joined(work, kWorkJournalName), journalText(leaf, kDoneState, {}, kept));
    noteRecovered(words, folder, state == kUndoState ? RecoveredWork::End::Undone : RecoveredWork::End::Finished);
    if (!present(work)) removeNoteOf(folder, leaf);
    return 1;
}

}  // namespace

struct Replacement::Member {
    std::string name;   // in the folder
    std::string work;   // the new content in the work folder
    std::string old;    // the second name of the old content, during the commit
    Presence presence = Presence::Either;
    std::unique_ptr<SafeWriter> writer;
    std::string digest;          // of what was written or taken ("" for a built member and a copy)
    std::string source;          // the file a copy copies: what its read-back must give byte for byte
    bool built = false;          // made by the caller at its work path
    bool created = false;        // the folder had no such file
    bool asideByRename = false;  // the old file is moved aside at its turn (a disk without links)
};

void Replacement::keepReplacedInTrash(const std::string& name) { trashedNames_.insert(storedName(name)); }

bool Replacement::keepsInTrash(const Member& m) const { return keepReplaced_ || trashedNames_.count(m.name) != 0; }

void Replacement::tellAtStart(const std::string& what) {
    if (work_.empty() || what.empty()) return;
    // A line of the journal and of the note: no tab nor line break in it.
    words_ = what;
    std::replace_if(words_.begin(), words_.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    // In the note (the program folder's), so that a start knows it also of work killed before its
    // journal, without a file more on the target's disk.
    if (!note_.empty()) writeFileSafely(note_, noteText(leafOfPath(work_), folder_, disk_, words_), nullptr, FileAccess::OwnerOnly);
}

Replacement::Replacement(const std::string& folder) : folder_(folder.empty() ? "." : folder) {
    if (!isFolder(folder_)) {
        fail(ENOENT, "フォルダが存在しません。\n[" + folder_ + "]", folder_);
        return;
    }
    // The journal and the note name the files by their paths, a line each, fields by tabs.
    if (folder_.find_first_of("\t\n") != std::string::npos) {
        fail(EINVAL, "フォルダの名前にタブまたは改行が含まれているため、このフォルダのファイルは置き換えられません。名前を変えるか、別のフォルダを指定してください。\n[" + folder_ + "]",
             folder_);
        return;
    }
    // Nothing where the folder's locks do not reach another member who uses it, not even a dead run's end.
    present_ = std::make_unique<FolderPresence>(folder_);
    if (!present_->refusal().empty()) {
        fail(EBUSY, present_->refusal() + "\n[" + folder_ + "]", folder_);
        return;
    }
    recoverReplacements(folder_);
    for (int attempt = 0; attempt < 10 && work_.empty(); ++attempt) {
        const std::string leaf = newTemporaryName(kFileWorkStem);
        // Noted before the folder is made: a crash from here on leaves nothing the next start misses.
        // What lies in the process's private temporary folder goes with it: nothing to note.
        if (!inPrivateTemporaryFolder(folder_)) note_ = writeNote(leaf, folder_, &disk_);
        const int err = createFolder(joined(folder_, leaf), 0700);
        if (err == 0) {
            work_ = joined(folder_, leaf);
            break;
        }
        removeNote(note_);
        removeDiskMark(folder_, leaf, disk_);
        note_.clear();
        disk_.clear();
        if (err != EEXIST) {
            fail(err, "フォルダに作業用のフォルダを作成できません。\n[" + folder_ + "]\n" + std::strerror(err), folder_);
            return;
        }
    }
    if (work_.empty()) {
        fail(EEXIST, "フォルダに作業用のフォルダを作成できません。\n[" + folder_ + "]", folder_);
        return;
    }
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.insert(work_);
}

Replacement::~Replacement() {
    if (!committed_) discard();
}

bool Replacement::fail(int err, const std::string& text, const std::string& file) {
    if (error_ == 0) {
        error_ = err == 0 ? EIO : err;
        errorText_ = text;
        failedFile_ = file;
    }
    return false;
}

Replacement::Member* Replacement::find(const std::string& name) {
    return const_cast<Member*>(static_cast<const Replacement&>(*this).find(name));
}

const Replacement::Member* Replacement::find(const std::string& name) const {
    for (const auto& m : members_)
        if (m->name == name) return m.get();
    const std::string stored = storedName(name);
    if (stored != name)
        for (const auto& m : members_)
            if (m->name == stored) return m.get();
    return nullptr;
}

std::string Replacement::storedName(const std::string& name) const {
    const std::string path = joined(folder_, name);
    if (name.find('/') != std::string::npos || present(path)) return name;
    const fs::path found(resolveCase(path));
    return found.parent_path() == fs::path(path).parent_path() ? found.filename().string() : name;
}

std::string Replacement::target(const Member& m) const { return joined(folder_, m.name); }

bool Replacement::has(const std::string& name) const { return find(name) != nullptr; }

std::vector<std::string> Replacement::files() const {
    std::vector<std::string> out;
    for (const auto& m : members_) out.push_back(m->name);
    return out;
}

std::string Replacement::workPathOf(const std::string& name) const {
    const Member* m = find(name);
    return m ? (m->writer ? m->writer->temporaryPath() : m->work) : std::string();
}

Replacement::Member& Replacement::add(const std::string& given, Presence presence) {
    if (Member* m = find(given)) return *m;
    auto m = std::make_unique<Member>();
    m->name = storedName(given);
    m->presence = presence;
    members_.push_back(std::move(m));
    return *members_.back();
}

SafeWriter& Replacement::write(const std::string& name, FileAccess access, Presence presence) {
    Member& m = add(name, presence);
    if (!m.writer) m.writer = std::make_unique<SafeWriter>();
    if (work_.empty() || name.empty() || name.find_first_of("/\t\n") != std::string::npos) {
        m.writer->fail(EINVAL, "ファイル名が正しくありません。\n[" + name + "]");
        fail(EINVAL, m.writer->errorText(), name);
        return *m.writer;
    }
    if (m.writer->openIn(work_, target(m), access)) m.writer->keepDigest();
    return *m.writer;
}

bool Replacement::copy(const std::string& source, const std::string& name, Presence presence, FileAccess access) {
    if (work_.empty() || name.empty() || name.find_first_of("/\t\n") != std::string::npos)
        return fail(EINVAL, "ファイル名が正しくありません。\n[" + name + "]", name);
    Member& m = add(name, presence);
    m.writer = std::make_unique<SafeWriter>();
    std::string why;
    if (const int err = copyIntoWorkFolder(source, target(m), work_, *m.writer, &why, access)) return fail(err, why, m.name);
    m.source = resolveCase(source);
    return true;
}

bool Replacement::take(const std::string& name, const std::string& path, const std::string& written) {
    if (work_.empty() || name.empty() || name.find_first_of("/\t\n") != std::string::npos)
        return fail(EINVAL, "ファイル名が正しくありません。\n[" + name + "]", name);
    if (path.rfind(work_ + "/", 0) != 0 || path.find("/../") != std::string::npos || !regularFile(path))
        return fail(EINVAL, "作業用のフォルダのファイルではありません。\n[" + path + "]", name);
    std::string digest = written;
    if (digest.empty()) {
        const auto sum = fileDigest(path);
        if (!sum) return fail(errno, "作業用のファイルを読めません。\n[" + path + "]\n" + std::strerror(errno), name);
        digest = sum->hex;
    }
    Member& m = add(name, Presence::Either);
    m.writer.reset();
    m.work = path;
    m.built = true;
    m.digest = digest;
    // Made in the private work folder: a new file of a shared folder becomes the group's, as one
    // made there would (a file it replaces gives it its own mode at the commit).
    if (!present(target(m))) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            shareWithFolder(fd, folder_);
            ::close(fd);
        }
    }
    return true;
}

std::string Replacement::digestOf(const std::string& name) const {
    const Member* m = find(name);
    return m ? m->digest : std::string();
}

bool Replacement::copy(const std::string& source, const std::string& name, Presence presence,
                       const std::function<std::string(const std::string& work)>& change) {
    if (!copy(source, name, presence)) return false;
    Member& m = *find(name);
    m.work = m.writer->release();
    if (m.work.empty()) return fail(m.writer->error(), m.writer->errorText(), m.name);
    m.writer.reset();
    if (const std::string why = change(m.work); !why.empty()) return fail(EIO, why, m.name);
    const auto changed = fileDigest(m.work, /*fromDisk=*/false);
    if (!changed) return fail(errno != 0 ? errno : EIO, "作業用のファイルを読めません。\n[" + target(m) + "]", m.name);
    m.digest = changed->hex;
    m.source.clear();  // changed: read back against what it now holds, not its source
    return true;
}

const std::string& Replacement::build(const std::string& name, Presence presence) {
    Member& m = add(name, presence);
    if (m.work.empty() && !work_.empty()) m.work = joined(work_, m.name);
    m.built = true;
    return m.work;
}

void Replacement::remove(const std::string& name) {
    const std::string path = joined(folder_, storedName(name));
    for (const Move& m : moves_)
        if (m.trash && m.from == path) return;
    trashWith(path);
}

void Replacement::renameWith(const std::string& from, const std::string& to) { moves_.push_back({from, to, false}); }

void Replacement::trashWith(const std::string& path) {
    // A hidden name of this work beside the file, which the recovery knows.
    const std::string aside = joined(parentFolder(path), leafOfPath(work_) + "." + std::to_string(moves_.size()) + ".aside");
    moves_.push_back({path, aside, true});
}

void Replacement::drop(const std::string& name) {
    const Member* m = find(name);
    if (!m) return;
    const auto it = members_.begin() + (std::find_if(members_.begin(), members_.end(), [&](const auto& p) { return p.get() == m; }) -
                                        members_.begin());
    if ((*it)->writer) (*it)->writer->discard();
    if (!(*it)->work.empty()) {
        ::unlink((*it)->work.c_str());
        ::unlink(((*it)->work + "-journal").c_str());
    }
    members_.erase(it);
}

void Replacement::removeWorkFolder() {
    for (auto& m : members_)
        if (m->writer) m->writer->discard();
    if (!work_.empty()) {
        // An undo that could not put an old file back leaves it there, with the journal, for the next start.
        if (!keepWork_) removeWorkTree(work_);
        // A folder that turned read-only keeps it: this process's, the next run's to clear.
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.erase(work_);
    }
    if (!work_.empty() && !present(work_)) {
        removeNote(note_);
        removeDiskMark(folder_, leafOfPath(work_), disk_);
    } else if (!work_.empty() && !committed_) {
        leftWork_ = work_;
    }
    work_.clear();
    note_.clear();
    disk_.clear();
}

void Replacement::discard() {
    // Second names kept beside the files for the trash go; an old file moved aside comes back.
    for (const auto& m : committed_ ? std::vector<std::unique_ptr<Member>>{} : std::move(members_)) {
        if (!keepsInTrash(*m) || m->created || m->old.empty() || !present(m->old)) continue;
        struct stat a {}, b {};
        const std::string file = target(*m);
        if (::lstat(file.c_str(), &a) != 0) ::rename(m->old.c_str(), file.c_str());
        else if (::lstat(m->old.c_str(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev) ::unlink(m->old.c_str());
    }
    members_.clear();
    moves_.clear();
    removeWorkFolder();
}

bool Replacement::undo(std::size_t swapped, std::size_t moved) {
    std::vector<JournalLine> lines;
    for (const auto& m : members_) lines.push_back({m->name, m->work, m->old});
    std::vector<JournalMove> moves;
    for (const auto& m : moves_) moves.push_back({m.from, m.to, m.trash});
    // Recorded first, so that a crash during the undo is undone further, never carried forward.
    writeFileSafely(joined(work_, kWorkJournalName), journalText(leafOfPath(work_), kUndoState, lines, moves, words_));
    moves.resize(std::min(moved, moves.size()));
    bool whole = undoMoves(moves);
    syncMoveFolders(moves);
    for (std::size_t i = 0; i <= swapped && i < members_.size(); ++i) {
        const Member& m = *members_[i];
        if (m.created) {
            if (i < swapped && ::unlink(target(m).c_str()) != 0 && errno != ENOENT) whole = false;
        } else if (!m.old.empty() && present(m.old) && ::rename(m.old.c_str(), target(m).c_str()) != 0) {
            whole = false;
        }
    }
    syncFolder(folder_);
    keepWork_ = !whole;
    return whole;
}

bool Replacement::commit() {
    if (committed_) return true;
    if (work_.empty() && error_ == 0) fail(EINVAL, "作業は終了しています。", folder_);
    if (error_ != 0) {
        discard();
        return false;
    }
    auto failed = [&](int err, const std::string& text, const std::string& file) {
        fail(err, text, file);
        discard();
        return false;
    };
    // Another replacement taking its names in the folder now would mix its set with this one.
    const FolderHold hold(folder_);
    if (hold.busy())
        return failed(EBUSY, "他のプログラムがこのフォルダのファイルを置き換えている最中です。しばらくしてからやり直してください。ファイルは元のままです。\n[" + folder_ + "]",
                      folder_);
    // One that died taking its names let go of the folder with its set half in: finished first, so
    // that this set goes over it whole and no later start puts a part of it over this one.
    recoverHeldFolder(folder_, hold.held());
    // 1. Every new content whole on the disk and read back, every old one under a second name.
    members_.erase(std::remove_if(members_.begin(), members_.end(),
                                  [](const auto& m) { return !m->writer && m->presence == Presence::Adds && !present(m->work); }),
                   members_.end());
    for (auto& mp : members_) {
        Member& m = *mp;
        const std::string file = target(m);
        if (m.writer) {
            m.digest = m.writer->digest();
            const std::uint64_t written = m.writer->bytesWritten();
            m.work = m.writer->release();
            if (m.work.empty()) return failed(m.writer->error(), m.writer->errorText(), m.name);
            m.writer.reset();
            // Bytes a library wrote through the descriptor were not digested: they are flushed, not read back.
            struct stat ws {};
            if (::stat(m.work.c_str(), &ws) != 0 || static_cast<std::uint64_t>(ws.st_size) != written) m.digest.clear();
        } else if (const int err = faults::step(faults::Step::Flush, m.work); err != 0 || !regularFile(m.work) || !syncFile(m.work)) {
            return failed(err != 0 ? err : EIO, "作業用のファイルを書き込めません。\n[" + file + "]", m.name);
        }
    }
    // Read back from the disk, the members' files at once (each on a thread of its own: the disk
    // reads one while another's bytes are compared); said in the members' order.
    struct Back {
        bool wanted = false;
        int err = 0;    // the step's, or the read's errno
        bool read = false, same = false;
    };
    std::vector<Back> back(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = *members_[i];
        back[i].wanted = !m.digest.empty() || !m.source.empty();
        if (back[i].wanted) back[i].err = faults::step(faults::Step::ReadBack, m.work);
    }
    auto readBack = [&](std::size_t i) {
        const Member& m = *members_[i];
        Back& b = back[i];
        if (!b.wanted || b.err != 0) return;
        if (!m.digest.empty()) {
            // What was written, against what the disk gives back.
            const auto sum = fileDigest(m.work, /*fromDisk=*/true);
            b.read = sum.has_value();
            b.same = sum && sum->hex == m.digest;
        } else {
            // A copy the system made: what the disk gives back is compared with the source itself.
            const auto same = sameBytes(m.work, m.source, /*fromDisk=*/true);
            b.read = same.has_value();
            b.same = same.value_or(false);
        }
        if (!b.read) b.err = errno != 0 ? errno : EIO;
    };
    {
        std::atomic<std::size_t> next{0};
        auto worker = [&] {
            for (std::size_t i; (i = next++) < back.size();) readBack(i);
        };
        const std::size_t wanted = static_cast<std::size_t>(std::count_if(back.begin(), back.end(), [](const Back& b) { return b.wanted; }));
        const std::size_t threads = std::min<std::size_t>({wanted, std::max(1u, std::thread::hardware_concurrency()), 4});
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
        for (std::thread& t : pool) t.join();
    }
    for (auto& mp : members_) {
        Member& m = *mp;
        const std::string file = target(m);
        const Back& b = back[static_cast<std::size_t>(&mp - members_.data())];
        if (b.wanted && !b.read) return failed(b.err, "書き込んだファイルを読み直せません。\n[" + file + "]", m.name);
        if (b.wanted && !b.same)
            return failed(EIO,
                          m.digest.empty() ? "書き込んだ内容を読み直すと、複写元の内容と違います。\n[" + file + "]"
                                           : "書き込んだ内容を読み直すと、書いた内容と違います。\n[" + file + "]",
                          m.name);
        struct stat st {};
        const bool there = ::lstat(file.c_str(), &st) == 0;
        if (there && m.presence == Presence::Adds)
            return failed(EEXIST, "作業中に同じ名前のファイルが作成されました。\n[" + file + "]", m.name);
        if (!there && m.presence == Presence::Replaces)
            return failed(ENOENT, "作業中にファイルが削除されました。\n[" + file + "]", m.name);
        if (there && !S_ISREG(st.st_mode))
            return failed(EISDIR, "ファイルを置き換えられません（" + typeRefusal(st.st_mode) + "）。\n[" + file + "]", m.name);
        m.created = !there;
        if (m.created) {
            // No old content: the marker tells an undo (and the recovery) to remove the file.
            m.old = joined(work_, std::string(kNewMarker) + m.name);
            continue;
        }
        // A new content the caller made keeps the file's mode, owner and group (a writer's has them).
        if (m.built) keepFileAttributes(file, m.work);
        // An old file kept for the trash has its second name beside it, where the trash takes it from.
        m.old = keepsInTrash(m) ? joined(folder_, leafOfPath(work_) + ".r" + std::to_string(&mp - members_.data()) + ".aside")
                              : joined(work_, std::string(kOldMarker) + m.name);
        int err = faults::step(faults::Step::Aside, m.old);
        if (err == 0 && ::link(file.c_str(), m.old.c_str()) != 0) err = errno;
        if (err != 0) {
            if (!diskHasNoLinks(err)) return failed(err, "ファイルを退避できません。\n[" + file + "]\n" + std::strerror(err), m.name);
            m.asideByRename = true;
        }
    }
    // 2. The journal: from here on a crash is finished by the next run or start.
    std::vector<JournalLine> lines;
    for (const auto& m : members_) lines.push_back({m->name, m->work, m->old});
    std::vector<JournalMove> moves;
    for (const auto& m : moves_) moves.push_back({m.from, m.to, m.trash});
    // The old files kept for the trash go there as the removed ones do.
    for (const auto& m : members_)
        if (keepsInTrash(*m) && !m->created) moves.push_back({target(*m), m->old, true});
    const std::string journal = joined(work_, kWorkJournalName);
    // A replacement a start tells of has its journal whatever its size: without one a start could not
    // tell a change that stood from one that never began.
    if (members_.size() > 1 || !moves.empty() || !words_.empty() ||
        (members_.size() == 1 && (members_[0]->asideByRename || keepsInTrash(*members_[0])))) {
        int err = faults::step(faults::Step::Journal, journal);
        std::string why = err != 0 ? std::strerror(err) : std::string();
        if (err == 0) {
            SafeWriter w(journal);
            w.write(journalText(leafOfPath(work_), kCommitState, lines, moves, words_));
            if (!w.commit()) {
                err = w.error();
                why = w.errorText();
            }
        }
        if (err != 0) return failed(err, "作業の記録を書き込めません。\n[" + folder_ + "]\n" + why, folder_);
        syncFolder(work_);
    }
    // 3. The new files take their names (one alone needs no journal: its rename is the whole change).
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = *members_[i];
        const std::string file = target(m);
        int err = 0;
        try {
            if (beforeSwap) beforeSwap(i);
            if (m.asideByRename) {
                err = faults::step(faults::Step::Aside, file);
                if (err == 0 && ::rename(file.c_str(), m.old.c_str()) != 0) err = errno;
            }
            if (err == 0) err = faults::step(faults::Step::In, file);
            if (err != 0) {
            } else if (m.created) {
                // Never over a file that appeared meanwhile.
                if (::link(m.work.c_str(), file.c_str()) != 0) {
                    err = errno;
                    if (diskHasNoLinks(err)) err = renameNoReplace(m.work, file, &err) ? 0 : err;
                } else {
                    ::unlink(m.work.c_str());
                }
            } else if (::rename(m.work.c_str(), file.c_str()) != 0) {
                err = errno;
            }
        } catch (...) {
            err = EIO;
        }
        if (err != 0) {
            if (!undo(i, 0)) return failed(err, notPutBack(file, err), m.name);
            return failed(err, "ファイルを置き換えられません。ファイルは元のままです。\n[" + file + "]\n" + std::strerror(err), m.name);
        }
    }
    syncFolder(folder_);
    // 4. The renames, each to a name that must be free, and the removed files moved aside.
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const Move& m = moves_[i];
        int err = faults::step(faults::Step::Aside, m.from);
        if (err == 0 && !regularFile(m.from)) err = m.trash ? 0 : ENOENT;
        else if (err == 0 && !renameNoReplace(m.from, m.to, &err) && err == 0) err = EIO;
        if (err != 0) {
            if (!undo(members_.size(), i)) return failed(err, notPutBack(m.from, err), leafOfPath(m.from));
            return failed(err,
                          "ファイル「" + leafOfPath(m.from) + "」の名前を変更できません。ファイルは元のままです。\n[" + m.from + "]\n" +
                              std::strerror(err),
                          leafOfPath(m.from));
        }
    }
    syncMoveFolders(moves);
    committed_ = true;
    // 5. The old let go: what was moved aside to the trash (a crash now leaves only that to the
    // next start), the second names with the work folder. A file the trash refuses keeps the
    // journal, naming it alone, so that the next start tries again.
    std::vector<JournalMove> left;
    if (std::any_of(moves.begin(), moves.end(), [](const JournalMove& m) { return m.trash && regularFile(m.to); })) {
        faults::step(faults::Step::Journal, journal);
        writeFileSafely(journal, journalText(leafOfPath(work_), kDoneState, {}, moves, words_));
        left = trashMovedAside(moves);
        for (const JournalMove& m : left) untrashed_.push_back(m.from);
        if (!left.empty()) writeFileSafely(journal, journalText(leafOfPath(work_), kDoneState, {}, left));
    }
    members_.clear();
    moves_.clear();
    if (left.empty()) {
        removeWorkFolder();
        return true;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work_, ec))
        if (e.path().filename() != kWorkJournalName) fs::remove_all(e.path(), ec);
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.erase(work_);
    }
    // The note (and the disk's mark) stays for the next start, which tries the trash again.
    work_.clear();
    note_.clear();
    disk_.clear();
    return true;
}

namespace {

// A replacement of the one file: content(r, name) gives it its new content; the commit decides.
template <class Content>
int replaceOne(const std::string& targetGiven, std::string* why, bool trashOld, Content&& content) {
    const std::string target = resolveCase(targetGiven);
    const std::string folder = parentFolder(target);
    const std::string name = leafOfPath(target);
    if (name.empty() || name == "." || name == "..") {
        if (why) *why = "ファイル名が正しくありません。\n[" + targetGiven + "]";
        return EINVAL;
    }
    Replacement r(folder.empty() ? "." : folder);
    if (trashOld) r.keepReplacedInTrash();
    if (r.ok()) content(r, name);
    if (r.commit()) return 0;
    if (why) *why = r.errorText();
    return r.error() != 0 ? r.error() : EIO;
}

}  // namespace

int replaceFile(const std::string& target, std::string_view bytes, std::string* why, FileAccess access, bool trashOld) {
    return replaceOne(target, why, trashOld, [&](Replacement& r, const std::string& name) { r.write(name, access).write(bytes); });
}

int replaceByCopy(const std::string& source, const std::string& target, std::string* why, bool trashOld) {
    return replaceOne(target, why, trashOld, [&](Replacement& r, const std::string& name) { r.copy(source, name); });
}

int putInPlace(const std::string& temporary, const std::string& target, bool replace) {
    if (const int err = faults::step(faults::Step::Flush, temporary)) return err;
    // In a scratch folder its owner flushes what it keeps, once, before that takes its place.
    const bool flush = !inScratchFolder(target);
    if (!regularFile(temporary)) return ENOENT;
    if (flush && !syncFile(temporary)) return errno != 0 ? errno : EIO;
    if (const int err = faults::step(faults::Step::In, target)) return err;
    int err = 0;
    if (replace) {
        if (::rename(temporary.c_str(), target.c_str()) != 0) err = errno;  // lets go for its callers
    } else if (!renameNoReplace(temporary, target, &err) && err == 0) {
        err = EIO;
    }
    if (err == 0 && flush) syncFolder(parentFolder(target).empty() ? "." : parentFolder(target));
    return err;
}

int recoverReplacements(const std::string& folderGiven) {
    const std::string folder = folderGiven.empty() ? "." : folderGiven;
    // A replacement taking its names there now may take the very names a dead run left: later.
    const FolderHold hold(folder);
    if (hold.busy()) return 0;
    return recoverHeldFolder(folder, hold.held());
}

namespace {

// A dead run's work gone from `folder`: the mark of its disk goes, and its note with it where the
// mark holds the note's identity (this is the disk the note waits for). A mark whose note was never
// written goes alone; the note of another disk's folder waits.
void letGoOfDiskMark(const std::string& folder, const std::string& leaf) {
    if (present(joined(folder, leaf))) return;
    const std::string notes = notesFolder();
    std::optional<Note> noted;
    if (!notes.empty()) {
        const FoundFile note = openFoundFile(notes, leaf, {FoundOwner::ThisUser});
        if (note.ok()) noted = readNote(note.readAll(), leaf);
    }
    if (noted && !noted->mark.empty()) {
        if (!holdsDiskMark(folder, leaf, noted->mark)) return;
        removeDiskMark(folder, leaf, noted->mark);
        // A copy of the folder on another disk than the one noted (a stick's, at its mount point
        // while it is out) holds the mark as well: the note waits for the disk itself.
        noted->folder = folder;
        if (onNotedMount(*noted)) removeNote(joined(notes, leaf));
        return;
    }
    // Without a note its run was killed as it wrote the mark: what it holds is a mark's beginning.
    const FoundFile mark = openFoundFile(folder, diskMarkName(leaf), {FoundOwner::ThisUser, 256});
    const FoundFolder found = openChosenFolder(folder);
    const std::string held = mark.ok() ? mark.readAll() : std::string();
    const std::string head = std::string(kDiskMarkHead).substr(0, std::min(held.size(), std::string(kDiskMarkHead).size()));
    const bool begun = held.size() <= std::string(kDiskMarkHead).size() + 33 && held.rfind(head, 0) == 0 &&
                       held.find_first_not_of("0123456789abcdef\n", head.size()) == std::string::npos;
    if (mark.ok() && begun && found.ok())
        ::unlinkat(found.fd(), diskMarkName(leaf).c_str(), 0);  // the user's own, of a dead run's replacement that has no note
}

int recoverHeldFolder(const std::string& folder, bool held) {
    const FoundFolder data = openChosenFolder(folder);
    if (!data.ok()) return 0;
    const std::string prefix = std::string(".~") + kFileWorkStem + ".";
    int handled = 0;
    for (const std::string& name : data.names()) {
        if (name.rfind(kDiskMarkPrefix, 0) == 0) {
            // Looked at as a file of the user's own (what is none is named), and let go of once its run is gone.
            const std::string leaf = name.substr(std::string(kDiskMarkPrefix).size());
            if (openFoundFile(data, name, {FoundOwner::ThisUser, 256}).ok() && isStaleTemporary(leaf)) letGoOfDiskMark(folder, leaf);
            continue;
        }
        if (name.rfind(prefix, 0) != 0 || !isTemporaryName(name)) continue;
        // A running process's work is its own, this process's live ones too.
        const bool gone = isStaleTemporary(name) || (isTemporaryOfThisProcess(name) && !liveHere(joined(folder, name)));
        // But a run of this computer takes its names holding the folder: one whose journal says it
        // was taking them while the folder is held here is gone, whatever process has taken its id
        // since (a start after a power cut, the ids counted anew).
        if (!gone && !(held && isTemporaryOfThisMachine(name) && !isTemporaryOfThisProcess(name))) continue;
        handled += recoverWorkFolder(folder, data, name, !gone);
        if (gone) letGoOfDiskMark(folder, name);
    }
    return handled;
}

}  // namespace

bool isReplacementWork(const std::string& name) {
    return name.rfind(std::string(".~") + kFileWorkStem + ".", 0) == 0 && isTemporaryName(name);
}

void setFoldersClearedAtStart(const std::vector<std::string>& folders) {
    std::set<std::string> resolved;
    for (const std::string& f : folders)
        if (const std::string r = resolvedFolder(f); !r.empty()) resolved.insert(r);
    std::lock_guard<std::mutex> lock(g_notedMutex);
    g_clearedAtStart = std::move(resolved);
}

bool isClearedAtStart(const std::string& folder) {
    const std::string real = resolvedFolder(folder);
    std::lock_guard<std::mutex> lock(g_notedMutex);
    return !real.empty() && g_clearedAtStart.count(real) > 0;
}

void noteWorkFilesIn(const std::string& folder) {
    if (t_noting) return;
    const std::string notes = notesFolder();
    // Only in a program folder of the user's own (one refused at the start is left as it is).
    struct stat own {};
    if (notes.empty() || ::stat(ownFolder().c_str(), &own) != 0 || own.st_uid != ::geteuid()) return;
    const std::string real = resolvedFolder(folder);
    if (real.empty() || isReplacementWork(leafOfPath(real)) || real == resolvedFolder(notes)) return;
    if (isProgramNotesFolder(real)) return;
    // What is left in the process's private folder goes with that folder, never waiting for a start.
    if (inPrivateTemporaryFolder(real)) return;
    std::lock_guard<std::mutex> lock(g_notedMutex);
    if (g_clearedAtStart.count(real) || g_notedFolders.count(real)) return;
    // Noted before the first work file is made there: a crash from then on leaves nothing the next
    // start misses.
    t_noting = true;
    const std::string leaf = newTemporaryName("workfiles");
    // With its disk, as a replacement's note: a start drops it once the folder is gone from a disk never taken out.
    std::string text = std::string(kWorkFilesIdentity) + " " + leaf + "\n" + real + "\n";
    if (const auto at = diskOf(real); at && at->mountPoint.find_first_of("\t\n") == std::string::npos)
        text += std::string(kMountMark) + '\t' + (at->waits ? "1" : "0") + '\t' + at->mountPoint + '\n';
    if (isFolder(notes) || createFolder(notes, 0700) == 0 || isFolder(notes))
        if (writeFileSafely(joined(notes, leaf), text, nullptr, FileAccess::OwnerOnly)) {
            g_notedFolders.insert(real);
            g_ownNotes[real] = joined(notes, leaf);
            static const bool letGoAtExit = (std::atexit(letGoOfOwnWorkFileNotes), true);
            (void)letGoAtExit;
        }
    t_noting = false;
}

namespace {

// Whether the folder a note of work files names, not there now, is gone for good: its disk is
// mounted where it was and is never taken out; a note of an earlier version, which names no disk,
// of a folder inside the program folder (which is there: the start runs from it). A folder of a
// disk that is away, or can be, keeps its note for the start after it is back.
bool workFilesFolderGone(std::istream& rest, const std::string& folder) {
    std::string line;
    while (std::getline(rest, line)) {
        std::istringstream f(line);
        std::string mark, waits, mountPoint;
        if (std::getline(f, mark, '\t') && mark == kMountMark && std::getline(f, waits, '\t') && std::getline(f, mountPoint)) {
            Note note;
            note.folder = folder;
            note.disk = NotedDisk{mountPoint, waits == "1"};
            return nothingLeftOf(note);
        }
    }
    const std::string own = ownFolder();
    return !own.empty() && folder.rfind(own + "/", 0) == 0 && isFolder(own);
}

// The work files of processes that are gone, cleared from every folder they noted as a start clears
// the data folders'. A folder not there now (a memory stick taken out), or one that still holds
// some, keeps its note for a later start.
int clearNotedWorkFiles(const FoundFolder& found, const std::string& notes) {
    int handled = 0;
    for (const std::string& leaf : found.names()) {
        if (!isStaleTemporary(leaf)) continue;
        const FoundFile note = openFoundFile(found, leaf, {FoundOwner::ThisUser});
        if (!note.ok()) continue;
        std::istringstream in(note.readAll());
        std::string identity, folder;
        if (!std::getline(in, identity) || identity != std::string(kWorkFilesIdentity) + " " + leaf || !std::getline(in, folder) ||
            folder.empty())
            continue;
        if (!isFolder(folder)) {
            if (workFilesFolderGone(in, folder)) removeNote(joined(notes, leaf));
            continue;
        }
        // Noted by an earlier version: the notes there are their readers'.
        if (isProgramNotesFolder(resolvedFolder(folder))) {
            removeNote(joined(notes, leaf));
            continue;
        }
        handled += removeStaleTemporaries(folder);
        // A work file under the id of a process that runs (its own, or another program's that took
        // the id since) keeps the note for a start after it.
        if (leftTemporariesIn(folder) == 0) removeNote(joined(notes, leaf));
    }
    return handled;
}

}  // namespace

int recoverNotedReplacements() {
    const std::string notes = notesFolder();
    if (notes.empty()) return 0;
    const FoundFolder found = openChosenFolder(notes);
    if (!found.ok()) return 0;
    int handled = clearNotedWorkFiles(found, notes);
    for (const std::string& leaf : found.names()) {
        const bool stale = isStaleTemporary(leaf);
        if (!stale && !isTemporaryOfThisProcess(leaf)) continue;
        const FoundFile file = openFoundFile(found, leaf, {FoundOwner::ThisUser});
        if (!file.ok()) continue;
        const std::string text = file.readAll();
        if (text.rfind(std::string(kWorkFilesIdentity) + " " + leaf + "\n", 0) == 0) continue;  // cleared above
        const auto note = readNote(text, leaf);
        if (!note) {
            // A note a dead run's writer left cut short (under its writer's own name): it names
            // nothing a start could finish.
            if (stale) ::unlinkat(found.fd(), leaf.c_str(), 0);
            continue;
        }
        const std::string work = joined(note->folder, leaf);
        if (liveHere(work)) continue;
        if (isFolder(note->folder) && onNotedMount(*note) && (present(work) || noteDiskThere(*note, leaf))) {
            handled += recoverReplacements(note->folder);
            if (!present(work)) {
                removeDiskMark(note->folder, leaf, note->mark);
                removeNote(joined(notes, leaf));
            }
            continue;
        }
        // A folder that is not there now (a memory stick taken out), or another disk at its place,
        // keeps its note for a later start: only the disk it was written on finishes or drops it;
        // a note of a disk never taken out whose work is gone from it names nothing.
        if (nothingLeftOf(*note)) removeNote(joined(notes, leaf));
    }
    return handled;
}

std::vector<RecoveredWork> takeRecoveredWork() {
    std::lock_guard<std::mutex> lock(g_recoveredMutex);
    return std::exchange(g_recovered, {});
}

NotedDiskProbe setNotedDiskProbe(NotedDiskProbe probe) noexcept { return g_diskProbe.exchange(probe); }

}  // namespace shell
