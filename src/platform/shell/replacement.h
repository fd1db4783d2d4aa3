// The one way to replace what a user has: a file, or a set of files that stands or falls whole (a
// backup set and its list, the databases of a valuation file, an export over the one of yesterday).
//
//   shell::Replacement r(folder);
//   shell::SafeWriter& piece = r.write("Merovin_Bk.000", shell::FileAccess::OwnerOnly);
//   piece.write(bytes) ...;                     // every write checked, the bytes digested
//   r.write("Merovin_Bk.LST").write(list);
//   r.remove("Merovin_Bk.001");                 // of the old set, not of the new one
//   if (!r.commit()) ... r.errorText() ...      // every old file as it was
//
// The new files are made in a work folder inside `folder` (".~filework.<host>-<pid>-<random>.tmp",
// the same disk, so each takes its name by a rename). The commit flushes each and reads it back from
// the disk against what was written; gives each old file a second name in the work folder (a hard
// link, or, where the disk has none, the old file is moved there when its turn comes); writes the
// work's journal (the point of no return); moves the new files in and the removed ones aside; and
// only then lets the old go (the second names with the work folder, the removed files to the trash).
// A failure at any step puts every old file back under its name and drops the new ones.
//
// A crash: before the journal only the work folder is left, which the next run in the folder (or
// the next start) removes; after it the next run or start finishes the commit. The journal names its
// work folder, and only a work folder of this user's that holds its own journal, or before it
// nothing but files of the user's, is taken; the others are left as they are. A replacement outside the folders the start
// looks at is found again through the user's own program folder, which keeps a note of each one
// running (".merovin-replacing") until it ends. The note knows the disk it was written for by an
// identity drawn as the replacement began and written into the folder itself first (a file of the
// user's own, ".merovin-disk-" + the work folder's name, gone with the note): a start that finds no
// folder there, or one that holds no such file holding that identity (an empty mount point, another
// stick, a copy of the folder made before the replacement began), keeps the note and leaves that
// folder alone while that disk may be away; a note of a disk never taken out (by its mount point)
// whose work folder is gone from it names nothing and goes, as does the note of a dead run's work
// that a recovery finished or cleared.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/safe_file.h"

namespace shell {

class FolderPresence;

class Replacement {
public:
    // Whether a member's name is taken in the folder when the commit comes.
    enum class Presence {
        Either,    // replaced when there, added when not
        Replaces,  // must be there (the commit fails when it went meanwhile)
        Adds,      // must not be there (a file that appeared meanwhile is never replaced)
    };

    // Makes the work folder inside `folder` (first finishing what a dead run left there); check ok().
    explicit Replacement(const std::string& folder);
    ~Replacement();  // discards what was not committed
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // True while the work folder stands and nothing failed.
    bool ok() const { return !work_.empty() && error_ == 0; }
    const std::string& folder() const { return folder_; }
    const std::string& workFolder() const { return work_; }

    // The writer of a member's new content (a file name of the folder, in any letter case): its bytes
    // are read back at the commit. The writer stays the replacement's.
    SafeWriter& write(const std::string& name, FileAccess access = FileAccess::Usual, Presence presence = Presence::Either);
    // A member whose new content is a copy of `source`, made by the system without passing through
    // the program (read back at the commit from the disk, byte for byte against the source); false
    // with the reason (errorText) when it cannot be copied.
    // With FileAccess::OwnerOnly the copy is its owner's alone (a safety copy of the user's data),
    // whatever the source's mode.
    bool copy(const std::string& source, const std::string& name, Presence presence = Presence::Either,
              FileAccess access = FileAccess::Usual);
    // The same, the copy then changed where it lies in the work folder by `change` (a database
    // given an identity of its own), which answers "" or why it could not; read back at the commit
    // against what it holds once changed.
    bool copy(const std::string& source, const std::string& name, Presence presence,
              const std::function<std::string(const std::string& work)>& change);
    // A member whose new content the caller makes at the path returned, in the work folder (a
    // database built by its name). A member of Presence::Adds that the caller never made is left out.
    const std::string& build(const std::string& name, Presence presence = Presence::Either);
    // A member whose new content the caller made at `path` inside workFolder() (a set extracted
    // there, each file written once), read back from the disk at the commit against `written`, the
    // SHA-256 of the bytes as the caller wrote them (without it, the bytes as they stand now are
    // digested). False with the reason when it is no file of the work folder or cannot be read.
    bool take(const std::string& name, const std::string& path, const std::string& written = {});
    // The SHA-256 a member is read back against ("" for none yet).
    std::string digestOf(const std::string& name) const;
    // A file of the folder that the new set no longer has: moved aside with the commit, to the trash
    // once the new set stands.
    void remove(const std::string& name);
    // A file of any folder renamed within its folder by the commit (`to` must be free then).
    void renameWith(const std::string& from, const std::string& to);
    // A file of any folder moved aside by the commit (freeing its name for a rename asked after it),
    // and to the trash once the commit stands.
    void trashWith(const std::string& path);

    // The files the members replace go to the trash (under their names) once the new set stands,
    // instead of being let go: a copy over a row of the user's keeps what was there to take back.
    void keepReplacedInTrash() { keepReplaced_ = true; }
    // The same for the file one member replaces alone (the worksheet a conversion rebuilds, beside
    // the settings that go with it).
    void keepReplacedInTrash(const std::string& name);

    // The words a start tells the user by when it must finish or undo this replacement after the
    // program died in it (the tool's name: "旧データコンバート"); kept in the work folder from now on.
    // A replacement without them is left to its tool's own words (or to none, a settings write).
    void tellAtStart(const std::string& what);

    bool has(const std::string& name) const;
    // Leaves a member out (its work file goes).
    void drop(const std::string& name);
    // The members' names in the folder, in the order they joined.
    std::vector<std::string> files() const;
    // A member's work path ("" for none).
    std::string workPathOf(const std::string& name) const;

    // Every member takes its name and every removed file goes aside, or (false) the folder is as it
    // was: errorText() says why, naming the file (failedFile(), a name of the folder or a path).
    bool commit();
    // Drops the new files; the folder stays as it was. Done by the destructor when not committed.
    void discard();
    bool committed() const { return committed_; }

    int error() const { return error_; }
    const std::string& errorText() const { return errorText_; }
    // The work folder a replacement that was not committed could not remove (its folder turned
    // read-only): it stays, noted, for the next start to clear; "" when none did.
    const std::string& leftWork() const { return leftWork_; }
    const std::string& failedFile() const { return failedFile_; }
    // The files moved aside that the trash refused after the commit: they stay beside their folder's
    // files under a hidden name, which the next start tries again (and puts back where the user sees
    // it when the trash still refuses it).
    const std::vector<std::string>& untrashed() const { return untrashed_; }

    // Called before the n-th member takes its name (0-based); an exception fails the commit there.
    std::function<void(std::size_t)> beforeSwap;

private:
    struct Member;
    struct Move {
        std::string from, to;
        bool trash = false;
    };
    Member* find(const std::string& name);
    bool keepsInTrash(const Member& m) const;
    const Member* find(const std::string& name) const;
    std::string storedName(const std::string& name) const;
    std::string target(const Member& m) const;
    Member& add(const std::string& name, Presence presence);
    bool fail(int err, const std::string& text, const std::string& file);
    // False when an old file could not be put back: the work folder then stays for the next start.
    bool undo(std::size_t swapped, std::size_t moved);
    void removeWorkFolder();

    std::string folder_;
    // This program present in the folder while the replacement lives: its locks reach every member.
    std::unique_ptr<FolderPresence> present_;
    std::string work_;
    std::string note_;  // the note in the user's own program folder
    std::string disk_;  // the identity of the disk the note knows, written into the folder
    std::vector<std::unique_ptr<Member>> members_;
    std::vector<Move> moves_;
    std::vector<std::string> untrashed_;
    bool committed_ = false;
    bool keepReplaced_ = false;
    std::set<std::string> trashedNames_;  // members whose old files go to the trash
    std::string words_;                   // what a start tells the user by
    bool keepWork_ = false;
    int error_ = 0;
    std::string errorText_, failedFile_;
    std::string leftWork_;
};

// The one-file forms: `target` takes the bytes (or a copy of `source`) whole and read back, or stays
// as it was (an errno, with the reason in *why). With `trashOld` the file replaced goes to the trash
// once the new one stands. 0 or errno.
int replaceFile(const std::string& target, std::string_view bytes, std::string* why = nullptr,
                FileAccess access = FileAccess::Usual, bool trashOld = false);
int replaceByCopy(const std::string& source, const std::string& target, std::string* why = nullptr, bool trashOld = false);

// A file an engine built whole by its name under a temporary's name beside `target`
// (createTemporaryFile, found again by the start's clean-up) takes the target's name: the one-file
// form of a replacement. It is flushed first; without `replace` an existing name is never taken
// (EEXIST). The temporary stays where it is on a failure. 0 or errno.
int putInPlace(const std::string& temporary, const std::string& target, bool replace = true);

// Finishes the replacements in `folder` that a crash cut short after their journal was written, puts
// back the files of those that were being undone, and removes the work folders of those that had not
// come that far. Work folders of running processes are left alone. The number finished or undone.
int recoverReplacements(const std::string& folder);
// The same for every folder the user's own program folder notes a replacement of a process that no
// longer runs in (a backup's target, an export's folder), and the work files of processes that no
// longer run cleared from every folder noted by noteWorkFilesIn; a note goes once its folder holds
// nothing of that replacement or process. Called at start.
int recoverNotedReplacements();

// What the recoveries of this process finished or undid of replacements that carried words for a
// start (tellAtStart), in the order met; taken once (the start tells them).
struct RecoveredWork {
    enum class End { Finished, Undone };
    std::string what;    // the tool's words
    std::string folder;  // where its files are
    End end = End::Finished;
};
std::vector<RecoveredWork> takeRecoveredWork();

// Where a folder's disk is mounted and whether a note of it waits while that disk is away (a memory
// stick, a card, a share, a disk whose kind is not known); nullopt when no mount holds it.
struct NotedDisk {
    std::string mountPoint;
    bool waits = true;
    // The file system mounted there (shell::fileSystemIdentity; "" in a note of an earlier version):
    // another disk at the same mount point is not the one noted.
    std::string fileSystem;
};
// Answers in place of the mount table for the notes (tests lay a disk that is taken out); nullptr
// for the mount table. Returns the previous one.
using NotedDiskProbe = std::optional<NotedDisk> (*)(const std::string& folder);
NotedDiskProbe setNotedDiskProbe(NotedDiskProbe probe) noexcept;
// Whether a name of a folder's entry is a replacement's work folder: the recovery's alone to finish,
// undo or leave (one it could not finish holds old files).
bool isReplacementWork(const std::string& name);

// The folders a start clears of the work files dead runs left (shell::removeStaleTemporaries): the
// program and data folders. Work files made anywhere else (a temporary beside a file written into
// a folder the user chose) are noted first.
void setFoldersClearedAtStart(const std::vector<std::string>& folders);
// Whether `folder` is one of those (as its path resolves).
bool isClearedAtStart(const std::string& folder);
// Notes, in the user's own program folder, that this process makes work files of its own in
// `folder` (once a folder; nothing for a folder a start clears anyway, nor inside a replacement's
// work folder): recoverNotedReplacements clears them there once the process is gone.
void noteWorkFilesIn(const std::string& folder);

}  // namespace shell
