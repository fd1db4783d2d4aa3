// The frame of every data-version upgrade: one folder, changed all or nothing.
//
//   upgrade::FolderWork work(folder);
//   dao::Database db;
//   if (work.openForWrite("SO_05.MDB", db)) { ... db.close(); work.stampVersion("SO_05.MDB"); }
//   work.commit();          // every changed database and the stamps take their places, or none does
//
// Every database a step changes is a private copy (core::FileWorkSet); the stamps of "SouzoFile.ini"
// and the keys of "Kelmar.ini" are written into copies too, so a stamp can never be ahead of the
// data it vouches for. Until commit the folder is untouched: an error, a full disk or a stop leaves
// it byte for byte as it was. A database that cannot be read (damaged, not a database) is left
// as it is, unstamped, and named in `damaged()`; the other steps go on.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace core { class FileWorkSet; }
namespace dao { class Database; }

namespace upgrade {

// The running program's stamp: major "0000", minor "00", revision "00".
std::string ProgramStamp();

// Ends the pass; the folder stays as it was. what() is Japanese and names the file.
class UpgradeFailure : public std::runtime_error {
public:
    UpgradeFailure(const std::string& message, std::string file)
        : std::runtime_error(message), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

struct DamagedFile {
    std::string file;
    std::string message;
};

class FolderWork {
public:
    // UpgradeFailure when the folder is missing or cannot hold the work.
    explicit FolderWork(const std::string& folder);
    ~FolderWork();
    FolderWork(const FolderWork&) = delete;
    FolderWork& operator=(const FolderWork&) = delete;

    const std::string& folder() const { return folder_; }

    // The plain files of the folder as the listing gives them (no folders, no temporaries).
    const std::vector<std::string>& folderFiles() const { return listing_; }
    // The folder's own spelling of a file name given in any letter case; the name itself when the
    // folder has no such file.
    std::string nameOf(const std::string& fileName) const;
    // True when the file exists, in the folder or as a file the work has made.
    bool exists(const std::string& fileName) const;
    // The file's current content: the work's copy once a step has changed it, else the folder's.
    std::string readPath(const std::string& fileName) const;
    // A private copy to change (made on first use); for a file the folder lacks, the path where
    // the step creates it.
    std::string writePath(const std::string& fileName);
    // A fresh file to be built in place of an existing one that no step has changed yet.
    std::string replacementPath(const std::string& fileName);

    // Opens the file's current content (read-only) or its private copy. False when the file cannot
    // be read as a database: it is then named in damaged() and left as it is. Other failures
    // (disk full on the copy, ...) throw UpgradeFailure.
    bool openForRead(const std::string& fileName, dao::Database& db);
    bool openForWrite(const std::string& fileName, dao::Database& db);
    bool isDamaged(const std::string& fileName) const;
    // Runs one step's work on one file: an unreadable database found on the way is named in
    // damaged() with its copy given up (false); any other database error ends the pass naming the file.
    bool guarded(const std::string& fileName, const std::function<void()>& body);
    const std::vector<DamagedFile>& damaged() const { return damaged_; }
    // Records a file as unreadable; a copy of it already made is given up.
    void noteDamaged(const std::string& fileName, const std::string& message);

    // A value a step had to shorten to fit today's field (what, where), for the closing message.
    void noteCut(const std::string& fileName, const std::string& where) { cuts_.push_back(nameOf(fileName) + " " + where); }
    const std::vector<std::string>& cuts() const { return cuts_; }

    // "Ver" of the file's section in the folder's "SouzoFile.ini" as the work found it (empty when
    // missing); the stamps a step writes land together at the commit.
    std::string stamp(const std::string& section) const;
    void stampVersion(const std::string& section);
    void stampValue(const std::string& section, const std::string& value);
    // A key of an .ini file of the folder ("Kelmar.ini", "QvSystem.ini").
    std::string readIni(const std::string& file, const std::string& section, const std::string& key) const;
    void writeIni(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value);

    // Called with the name of each step before it runs: progress for the screens, faults for the tests
    // (an exception thrown here ends the pass like any failure).
    std::function<void(const std::string& step)> beforeStep;
    void step(const std::string& name) {
        if (beforeStep) beforeStep(name);
    }

    // The file `fileName` replaces (its replacementPath) goes to the trash once the work stands.
    void keepReplacedInTrash(const std::string& fileName);
    // The words a start tells the user by when it finishes or undoes this work after a crash.
    void tellAtStart(const std::string& what);

    // Every change takes its place at once (UpgradeFailure otherwise, with the folder as it was).
    // Databases the work created carrying the database password are recorded as protected.
    void commit();
    bool changed() const;

private:
    std::string folder_;
    std::vector<std::string> listing_;
    std::unique_ptr<core::FileWorkSet> work_;
    std::vector<DamagedFile> damaged_;
    std::vector<std::string> cuts_;
    std::vector<std::pair<std::string, std::string>> stamps_;  // written at the commit
};

// The folder of valuation file n: the valuation root + the number as "0000".
std::string valuationFolderOf(int fileNumber);

// Runs `body` on a work of its own over the folder and commits it: the one-line entries of the
// named steps when they are called alone. A missing folder is nothing to do; a later version's
// folder is left as it is (false); a failure shows its message (the folder as it was) and gives false.
bool RunAlone(const std::string& folder, const std::function<void(FolderWork&)>& body);

// Where the running pass reports its steps (the splash or the file list sets it while it shows).
using ProgressHook = std::function<void(const std::string& step, int done, int total)>;
ProgressHook& progressHook();

// Base data made by this program's own creators carries the stamps of the running version in the
// stamp file of its folder, so that a new installation does not rebuild what is already current.
inline constexpr const char* kStampFile = "SouzoFile.ini";
// True for a name ending in ".MDB" in any letter case.
bool isDatabaseFileName(const std::string& name);
// Stamps each of `made` (databases of the folder, just made with today's layouts) with the running
// version in the folder's stamp file; stamps already there never move back. False when the file
// cannot be written.
bool StampBaseData(const std::string& folder, const std::vector<std::string>& made);
// Takes the base folder's stamps over for the databases just installed from it into the target
// (after they are in place and flushed), in one write of the target's stamp file; a database of the
// target without a stamp that holds the base's bytes (installed by a start whose stamp write
// failed) takes its stamp too. Only when every database of the target then carries a stamp: a file
// of an older installation without one keeps the upgrade steps of its folder running. False only
// when stamps to write could not be written (the next start tries again).
bool TakeOverBaseDataStamps(const std::string& baseFolder, const std::string& target,
                            const std::vector<std::string>& installed);

// Text comparison of a stamp with a threshold: the step runs while stamp < threshold.
inline bool below(const std::string& stamp, const std::string& threshold) { return stamp < threshold; }

}  // namespace upgrade
