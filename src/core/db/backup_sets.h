// Backup sets (SplitArchive): an LZH archive cut into numbered pieces (<name>.000, .001 ...) that travel one per
// disk with the descriptor <name>.LST, as the drawing, case and whole-set backups write them and
// their restores read them.
//
//   core::writeBackupListFile(dest + "/Qv_SO_MAPT01_Bk.LST", "Merovinバックアップファイル", 3);
//   auto n = core::readBackupDiskCount(src + "/Qv_SO_MAPT01_Bk.LST");   // nullopt: no backup here
//   SO_TXT_COPY::PackLzhBackup(work, dest, "Qv_SO_MAPT01_Bk");           // pack, cut, copy disk by disk
//   Sou_jirei::ExtractLzhBackup(src, target, "Qv_SO_MAPT01_Bk", false);  // collect, join, extract
//
// The descriptor is Shift-JIS, four lines ending in CR LF: "AppTitle = ", "AppVersion = ", "FileType = ",
// "BackUpDiskCount = ". A count that is no whole number from 1 to 1000 (the three-digit piece names)
// is no backup: a damaged or foreign descriptor never sends the user through endless disk
// questions. After them this program writes the set's own identity ("SetIdentity = ") and each
// piece's size and SHA-256 ("Piece000 = <size> <digest>"), which the older programs skip as they
// read only the fourth line: a restore takes a set only when every piece is the one its list names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace core {

inline constexpr int kMaxBackupPieces = 1000;

// The program's version as the descriptor's second line carries it: "2026.1.0", or each part
// formatted "0000" when padded.
std::string BackupAppVersion(bool padded = false);
// Writes the descriptor, for its owner only as the pieces are (replacing an old one only when the
// new one is whole), naming each of `pieces` (their paths, in order) by size and digest. Throws
// std::runtime_error when it cannot be written or a piece cannot be read.
void writeBackupListFile(const std::string& path, const std::string& fileType, const std::vector<std::string>& pieces,
                         bool paddedVersion = false);
// The same for the `diskCount` pieces beside the descriptor (<name>.000 ...): they are named when every
// one is there, else the descriptor has the four lines alone, as the older programs wrote it.
void writeBackupListFile(const std::string& path, const std::string& fileType, int diskCount, bool paddedVersion = false);
// The whole number after the first "=" of the fourth line; nullopt for a missing file, a fourth
// line without "=" or a count outside 1 ... kMaxBackupPieces.
std::optional<int> readBackupDiskCount(const std::string& path);

// What a descriptor says of its set: the count, and (when this program wrote it) the set's identity
// and each piece's size and digest.
struct BackupPieceCheck {
    std::uint64_t size = 0;
    std::string digest;
};
struct BackupSetList {
    int pieces = 0;
    std::string identity;
    std::vector<BackupPieceCheck> checks;
    // Whether the list names every piece: a set of an older program's cannot be vouched for.
    bool vouches() const { return !identity.empty() && static_cast<int>(checks.size()) == pieces; }
};
// nullopt where readBackupDiskCount gives nullopt.
std::optional<BackupSetList> readBackupSetList(const std::string& path);
// "" when the file at `path` is piece `index` (0-based) of the list, else why, naming the file (a
// list that does not vouch for its pieces passes every one).
std::string BackupPieceMismatch(const BackupSetList& list, int index, const std::string& path);
// For a set whose list cannot vouch for its pieces: says so and asks whether to take it all the
// same (OK / Cancel); true for OK. A list that vouches asks nothing.
bool TakeSetItsListCannotVouchFor(const BackupSetList& list, const std::string& listPath);

// What delivering a backup set came to: delivered, stopped by the user, refused because something
// that is no backup set of the program stands at its names, or failed; `message` says why (in
// Japanese, naming the file) when it was not delivered.
struct SetDelivery {
    enum class End { Delivered, Stopped, Blocked, Failed };
    End end = End::Failed;
    std::string message;
    int systemError = 0;  // the errno of a failure (QvGlobal::FileStepErrorNumber makes its number)
    bool delivered() const { return end == End::Delivered; }
};

struct DeliveryOptions {
    std::string fileType;        // the descriptor's third line after "FileType = "
    bool paddedVersion = false;  // its version parts each as "0000"
    // Asked between blocks of the copy and before the set takes its names: false stops the run.
    std::function<bool()> keepGoing;
    // After each block: the bytes of the piece written so far, and all of them.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// What stands at a set's names in the folder (<name>.000 and <name>.LST, in any letter case) and is
// no backup set of the program: a folder, a link, a named pipe, another user's file, a list that is
// no descriptor. One "path（why）" each; empty when the set may go there.
std::vector<std::string> BackupSetObstacles(const std::string& folder, const std::string& name);

// Puts a set of one piece (`piece`, the whole archive) into the folder as <name>.000 with its
// descriptor <name>.LST, replacing the old set there as a whole (shell::Replacement): both are
// written beside it and read back from the disk, and only then take the set's names, the old set's
// further pieces going to the trash with the same step. What stands in the way
// (BackupSetObstacles) is named and left as it is, and nothing is written; a stop, a failure (a full
// disk, a folder that became read-only) or a crash at any step leaves the old set or the new one
// whole, and no work file once the next run or start has been.
SetDelivery DeliverBackupSet(const std::string& piece, const std::string& folder, const std::string& name,
                             const DeliveryOptions& options);

// What a long backup step shows while it runs (the calling window's status line and meter).
struct BackupProgress {
    std::function<void(const std::string&)> status;
    std::function<void(int value, int max)> meter;
};

// A file step that failed, with the error number the retry question shows and what failed
// (Japanese, naming the file).
class BackupStepError : public std::runtime_error {
public:
    BackupStepError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Runs a file step; a failure asks "ディスクがセットされていません！" (a missing folder or drive)
// or "エラー番号<n>が発生しました。" with what failed ("エラー内容：" and the cause naming the file),
// followed by " 継続しますか？" (OK / Cancel, title "オープンエラー"): OK repeats the step, Cancel
// answers false.
bool RunBackupStep(const std::function<void()>& step);

}  // namespace core

namespace SO_TXT_COPY {

struct PackOptions {
    // The descriptor's third line after "FileType = ".
    std::string fileType = "Brontalバックアップファイル";
    // Asked once the archive is made, before the pieces are cut (the destination's clearing
    // question of the drawing backup); false ends the run.
    std::function<bool(const std::string& destination)> beforeCopy;
    // Asked between the blocks of the copy, before the set takes its names and before each further
    // disk: false stops the run there (said, the destination as it was or with the disks before).
    std::function<bool()> keepGoing;
};

// Packs everything in sourceFolder into <name>.lzh there (an empty name: "Qv_KAN_MAP_Bk"), cuts
// it into pieces of 90 % of the destination's free space and copies them disk by disk with the
// descriptor on the first; asks for each further disk. Shows its own messages. True when every
// piece reached the destination.
bool PackLzhBackup(const std::string& sourceFolder, const std::string& destinationFolder, const std::string& name,
                   const core::BackupProgress& progress = {}, const PackOptions& options = {});

}  // namespace SO_TXT_COPY

namespace Sou_jirei {

// Reads the descriptor (<name>.LST, else "Qv_KAN_MAP_Bk.LST"), keeps the target's content in the
// program folder's "restbak", collects every piece disk by disk into the target, joins them and
// extracts the archive there. True when an archive was found and extraction was run; with report
// false the missing-source and missing-descriptor messages are not shown.
bool ExtractLzhBackup(const std::string& sourceFolder, const std::string& targetFolder, const std::string& name,
                      bool report);

}  // namespace Sou_jirei
