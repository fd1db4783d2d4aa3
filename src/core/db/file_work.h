// One change over several files of a folder, all or nothing (the file-wide tools: the standard-land
// number change, the database re-creation).
//
//   core::FileWorkSet work(folder);
//   auto db = dao::Database::open(work.copyOf("SO_02.MDB"));   // a private copy, made on first use
//   ... change the copies ...
//   work.commit();        // every copy takes its file's place, or none does
//
// Copy-on-write: the copies live in a work folder inside the folder (same file system, so each
// swap is one rename). Until commit nothing the program or the user sees has changed; a failure,
// a stop or a destructor without commit drops the work folder and the folder stays as it was.
//
// The commit is the program's one replacement of files (shell::Replacement): every copy is synced;
// each file's current content gets a second name in the work folder; a journal listing the swaps is
// written whole (the point of no return); the copies are renamed over the files; the work folder
// goes. A rename that fails puts back what was swapped before it, so the folder is as it was. A
// crash after the journal is finished at the next start by RecoverFileWork (before any file is
// opened); a crash before it leaves only a stale work folder, which the next start removes.
//
// Files renamed with the work (drawings named after a key the work changes): renameWithCommit and
// trashWithCommit put them in the journal too, done after the swaps and before the point the work
// counts as committed. A crash after the journal renames them at the next start as it swaps the
// files; an undo puts their names back; a crash before the journal leaves them as they were. So
// a database and the files it names never part.
//
// Other programs on the same folder: the set holds the folder's tool lock (core/db/tool_lock.h)
// from construction to its end, so their saves into the folder are refused with a message, and
// each database is held against writers while it is copied, so no save lands between the copy
// and the swap. A folder another live program's tool holds is refused (FileWorkError naming it).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell {
class Replacement;
}

namespace core {

class ToolLock;

// A failure of the work set; what() is Japanese and names the file concerned.
class FileWorkError : public std::runtime_error {
public:
    // `systemError`: the errno of a copy or write that failed (a full disk is ENOSPC or EFBIG).
    FileWorkError(const std::string& message, std::string file, int systemError = 0)
        : std::runtime_error(message), file_(std::move(file)), systemError_(systemError) {}
    const std::string& file() const { return file_; }
    int systemError() const { return systemError_; }

private:
    std::string file_;
    int systemError_;
};

class FileWorkSet {
public:
    // Takes the folder's tool lock and creates the work folder inside `folder`; FileWorkError when
    // the folder is missing or read-only or another live program's tool holds it. `what` names the
    // tool to other programs and, when a start finishes or undoes the work after a crash, to the user.
    explicit FileWorkSet(const std::string& folder, const std::string& what = "ファイル全体の処理");
    ~FileWorkSet();  // discards what was not committed
    FileWorkSet(const FileWorkSet&) = delete;
    FileWorkSet& operator=(const FileWorkSet&) = delete;

    const std::string& folder() const { return folder_; }
    // The path of the private copy of a file of the folder, copied on the first call. The file must
    // exist (FileWorkError otherwise, or when the copy fails: disk full, unreadable); a name that
    // differs from the stored one in letter case alone is that file, and the commit replaces it.
    const std::string& copyOf(const std::string& fileName);
    // A fresh file the caller builds in the work folder to replace `fileName` (which must exist);
    // the caller creates it at the path returned (nothing is copied).
    const std::string& replacementOf(const std::string& fileName);
    // A file the folder does not hold yet, built by the caller at the path returned. The commit
    // puts it in place (refusing when a file of that name appeared meanwhile); a work path the
    // caller never created is left out of the commit.
    const std::string& newFileOf(const std::string& fileName);
    // A file of the folder, there or not, whose new content is a copy of `source`, read back against
    // it at the commit (FileWorkError when it cannot be copied).
    void copyFrom(const std::string& fileName, const std::string& source);
    bool has(const std::string& fileName) const;
    // Drops one file from the set (its copy is deleted; the folder's file stays as it is).
    void drop(const std::string& fileName);
    // A file of any folder renamed within that folder by the commit, in the order asked: the name
    // `to` must be free then (a commit that finds it taken is undone whole).
    void renameWithCommit(const std::string& from, const std::string& to);
    // A file of any folder that the commit moves out of the way (freeing its name for a rename
    // asked after it) and, once the work is committed, to the trash under its own name.
    void trashWithCommit(const std::string& path);
    // The paths trashWithCommit moved that could not go to the trash after the commit; empty when
    // every one went. They stay beside their folder's files under a hidden name, with the work's
    // journal naming them: the next start's RecoverFileWork tries the trash again and puts back
    // where the user sees it (beside the file that took its name) any the trash still refuses.
    const std::vector<std::string>& untrashed() const { return untrashed_; }
    // The file of the folder that `fileName` (already in the set) replaces goes to the trash once
    // the work stands, instead of being let go.
    void keepReplacedInTrash(const std::string& fileName);
    // The words a start tells the user by when it finishes or undoes this work after the program
    // died in it (the tool's name).
    void tellAtStart(const std::string& what);
    // File names in the set, in the order they joined.
    std::vector<std::string> files() const;

    // Every copy takes its file's place, or (FileWorkError) none does.
    void commit();
    // Drops every copy; the folder stays as it was. Done by the destructor when not committed.
    void discard();
    bool committed() const { return committed_; }

    // Called before the n-th swap of the commit (0-based); for tests that stop a commit half-way.
    std::function<void(std::size_t)> beforeSwap;

private:
    std::string storedName(const std::string& fileName) const;
    void removeWorkFolder();

    std::string folder_;
    std::unique_ptr<ToolLock> lock_;
    std::unique_ptr<shell::Replacement> replacement_;
    std::string work_;
    std::vector<std::string> untrashed_;
    bool committed_ = false;
};

// Finishes the commits in `folder` that a crash interrupted after their journal was written (their
// renames of other files included), and puts back the files of commits that were being undone.
// Files a commit moved aside for the trash go there now; one the trash still refuses is renamed
// back beside its folder's files (its own name, or that name with " (2)" ... when it is taken).
// Work folders of running processes are left alone, and nothing is done while another live
// program's tool holds the folder. Returns the number of work sets finished or undone.
int RecoverFileWork(const std::string& folder);

}  // namespace core
