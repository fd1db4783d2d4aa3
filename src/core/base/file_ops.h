// Copy, rename, delete, listing, disk questions and the image-kind test of mdlFileOperaiotn,
// QvGlobal and KELMAR. Shell operations answer 0 for success; flags 16 delete permanently,
// 80 send deletions to the trash (a failure to trash is a failure, never a permanent delete).
#pragma once

#include <string>
#include <vector>

namespace mdlFileOperaiotn {

inline constexpr int kShellNoConfirmation = 16;
inline constexpr int kShellToTrash = 80;

int ShellDelete(const std::string& pathOrPattern, int flags);
int ShellCopy(const std::string& from, const std::string& to, int flags);
int ShellRename(const std::string& from, const std::string& to, int flags);
int ShellMove(const std::string& from, const std::string& to, int flags);

// Deletes the file when it exists; true also when there was nothing to delete.
bool DeleteFileIfExists(const std::string& path);
// Whether a file written to `path` can take its place: nothing there, or a file of the user's that
// may be written in a folder that may be written. What is there stays (it is replaced once the new
// file stands whole).
bool CanReplaceFile(const std::string& path);

// Appends folder + name of every plain file matching the pattern in the folder (and, with
// withSubfolders, in the folders CollectSubfolders lists). The folder gets a trailing "/".
void CollectFiles(std::string& folder, std::vector<std::string>& results, bool withSubfolders,
                  const std::string& pattern);
// Appends folder + name of each subfolder; with recurse, each one's own subfolders right after it
// (two levels in all). The folder gets a trailing "/".
void CollectSubfolders(std::string& folder, std::vector<std::string>& results, bool recurse);

// 0 missing or unknown, 1 bitmap, 3 JPEG, 4 PNG (by the first bytes).
int GetImageType(const std::string& path);

// 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk, 1 otherwise.
int GetDriveKind(const std::string& path);

}  // namespace mdlFileOperaiotn

namespace QvGlobal {

// True when the plain copy succeeded (an existing target is replaced).
bool CopyFile(const std::string& source, const std::string& target);
// Deletes the matching files permanently; every error is ignored.
void DeleteFiles(const std::string& pathOrPattern);
// 0 when the target folder's file system has more free bytes than the file's length, else -1.
int HasFreeSpaceFor(const std::string& targetFolder, const std::string& file);

// The run-time error number of a file step that failed with errno `err` in `folder`: 71 when the
// folder is not there (a drive or share not mounted), 61 for a full disk, 70 when access is
// refused, 76 for a missing path, 57 for a device error, 75 for any other failure.
int FileStepErrorNumber(int err, const std::string& folder = "");

// What the question after a failed file step says: its title, and the number's form.
struct FileStepQuestion {
    std::string title;                // "オープンエラー", "複写エラー"
    bool blankBeforeNumber = false;   // "エラー番号 75が発生しました。"
    bool badNameIsNoDisk = false;     // error 52 is asked as a missing disk too
};
// Beeps and asks (OK/Cancel, question icon) "ディスクがセットされていません！" for error 71, else
// "エラー番号" + the number + "が発生しました。" with what failed when it is known (`cause`, after
// "エラー内容："), each followed by " 継続しますか？": true for OK, the step is tried again.
bool AskRetryFileStep(int number, const FileStepQuestion& question, const std::string& cause = {});

}  // namespace QvGlobal

namespace KELMAR {

// Converts an image file beside itself, in process: modes 1 BMP to JPEG, 2 JPEG to BMP, 3 TIFF to
// BMP, 4 TIFF to JPEG, 5 PNG to JPEG. The file name (no folder) of the new ".jpg" or ".bmp" file
// when the conversion wrote it; an empty text for an empty path, a missing file, an unknown mode or
// a failed conversion (an older file of the target name never passes for the result).
std::string ConvertImageFile(const std::string& path, int mode);

// ShellCopy with flags 16; false when either text is empty or on any failure.
bool CopyWithShell(const std::string& from, const std::string& to);
// Replaces the target file by a copy of the source once the copy stands whole; the old target then
// goes to the trash.
bool ReplaceFolder(const std::string& source, const std::string& target);
void DeleteFilesQuietly(const std::string& pathOrPattern);
// The safety copies of `files` take the place of what `keep` held as one set: the earlier copies stay
// until every new one stands whole and read back. False, with the reason in *why, when one cannot be
// made: `keep` is then as it was.
bool ReplaceSafetyCopies(const std::vector<std::string>& files, const std::string& keep, std::string* why = nullptr);

}  // namespace KELMAR
