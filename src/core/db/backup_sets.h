// Backup sets (SplitArchive): an LZH archive cut into numbered pieces (<name>.000, .001 ...) that travel one per
// disk with the descriptor <name>.LST, as the drawing, case and whole-set backups write them and
// their restores read them.
//
//   core::writeBackupListFile(dest + "/Qv_SO_MAPT01_Bk.LST", "Merovinバックアップファイル", 3);
//   auto n = core::readBackupDiskCount(src + "/Qv_SO_MAPT01_Bk.LST");   // nullopt: no backup here
//   SO_TXT_COPY::PackLzhBackup(work, dest, "Qv_SO_MAPT01_Bk");           // pack, cut, copy disk by disk
//   Sou_jirei::ExtractLzhBackup(src, target, "Qv_SO_MAPT01_Bk", false);  // collect, join, extract
//
// The descriptor is Shift-JIS, four lines ending in CR LF: "AppTitle = ", "AppVersion = ",
// "FileType = ", "BackUpDiskCount = ". A count that is no whole number from 1 to 1000 (the
// three-digit piece names) is no backup: a damaged or foreign descriptor never sends the user
// through endless disk questions.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace core {

inline constexpr int kMaxBackupPieces = 1000;

// The program's version as the descriptor's second line carries it: "2026.1.0", or each part
// formatted "0000" when padded.
std::string BackupAppVersion(bool padded = false);
// Writes the descriptor, for its owner only as the pieces are (replacing an old one only when the
// new one is whole). Throws
// std::runtime_error when it cannot be written.
void writeBackupListFile(const std::string& path, const std::string& fileType, int diskCount, bool paddedVersion = false);
// The whole number after the first "=" of the fourth line; nullopt for a missing file, a fourth
// line without "=" or a count outside 1 ... kMaxBackupPieces.
std::optional<int> readBackupDiskCount(const std::string& path);

// What a long backup step shows while it runs (the calling window's status line and meter).
struct BackupProgress {
    std::function<void(const std::string&)> status;
    std::function<void(int value, int max)> meter;
};

// Runs a file step; a failure asks "ディスクがセットされていません！" (a missing folder or drive)
// or "エラー番号<n>が発生しました。" followed by " 継続しますか？" (OK / Cancel, title
// "オープンエラー"): OK repeats the step, Cancel answers false.
bool RunBackupStep(const std::function<void()>& step);

}  // namespace core

namespace SO_TXT_COPY {

struct PackOptions {
    // The descriptor's third line after "FileType = ".
    std::string fileType = "Brontalバックアップファイル";
    // Asked once the archive is made, before the pieces are cut (the destination's clearing
    // question of the drawing backup); false ends the run.
    std::function<bool(const std::string& destination)> beforeCopy;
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
