#include "core/base/file_ops.h"

#include "core/base/paths.h"
#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/read_file.h"

#include <cerrno>

#include <algorithm>
#include <set>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mdlFileOperaiotn {

// lets go for its callers
int ShellDelete(const std::string& pathOrPattern, int flags) { return shell::fileDelete(pathOrPattern, flags); }
// lets go for its callers
int ShellCopy(const std::string& from, const std::string& to, int flags) { return shell::fileCopy(from, to, flags); }
// lets go for its callers
int ShellRename(const std::string& from, const std::string& to, int flags) { return shell::fileRename(from, to, flags); }
// lets go for its callers
int ShellMove(const std::string& from, const std::string& to, int flags) { return shell::fileMove(from, to, flags); }

bool CanReplaceFile(const std::string& path) {
    const std::string file = shell::resolveCase(path);
    struct stat st {};
    // Nothing there to keep: the write itself finds out whether the place can take a file.
    if (::lstat(file.c_str(), &st) != 0) return true;
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    return S_ISREG(st.st_mode) && ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

bool DeleteFileIfExists(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return true;
    // A folder standing at the name is not the file to delete.
    if (QvGlobal::FolderExists(path)) return false;
    std::error_code ec;
    return fs::remove(path, ec) && !ec;  // lets go for its callers
}

namespace {

std::vector<std::string> sortedEntries(const std::string& folder, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        bool isDir = it->is_directory(sec);
        if (isDir == folders && (folders || it->is_regular_file(sec)))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void CollectSubfolders(std::string& folder, std::vector<std::string>& results, bool recurse) {
    folder = EnsureTrailingSeparator(folder);
    for (const std::string& name : sortedEntries(folder, true)) {
        std::string sub = folder + name;
        results.push_back(sub);
        if (recurse) CollectSubfolders(sub, results, false);
    }
}

void CollectFiles(std::string& folder, std::vector<std::string>& results, bool withSubfolders,
                  const std::string& pattern) {
    folder = EnsureTrailingSeparator(folder);
    std::vector<std::string> folders{folder};
    if (withSubfolders) {
        std::string f = folder;
        CollectSubfolders(f, folders, true);
    }
    for (std::string f : folders) {
        f = EnsureTrailingSeparator(f);
        for (const std::string& name : sortedEntries(f, false))
            if (shell::wildcardMatch(pattern.empty() ? "*" : pattern, name)) results.push_back(f + name);
    }
}

int GetImageType(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return 0;
    const std::string head = shell::readFileHead(path, 4);
    unsigned char b[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < head.size(); ++i) b[i] = static_cast<unsigned char>(head[i]);
    const std::size_t n = head.size();
    if (n >= 2 && b[0] == 'B' && b[1] == 'M') return 1;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return 3;
    if (n >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return 4;
    return 0;
}

int GetDriveKind(const std::string& path) {
    if (path.empty()) return shell::kDriveUnknown;
    return shell::driveKind(path);
}

}  // namespace mdlFileOperaiotn

namespace QvGlobal {

// lets go for its callers
bool CopyFile(const std::string& source, const std::string& target) { return shell::copyFile(source, target) == 0; }

void DeleteFiles(const std::string& pathOrPattern) {
    for (const std::string& item : shell::expandPattern(pathOrPattern)) {
        if (!shell::isFile(item)) continue;
        std::error_code ec;
        fs::remove(item, ec);  // lets go for its callers
    }
}

int HasFreeSpaceFor(const std::string& targetFolder, const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return -1;
    auto free = shell::freeBytes(targetFolder);
    if (!free) return -1;
    return *free > static_cast<std::uint64_t>(st.st_size) ? 0 : -1;
}

int FileStepErrorNumber(int err, const std::string& folder) {
    if (!folder.empty() && !shell::isFolder(folder)) return 71;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case ENOENT:
    case ENOTDIR: return 76;
    case EIO: return 57;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return 71;
    default: return 75;
    }
}

bool AskRetryFileStep(int number, const FileStepQuestion& question, const std::string& cause) {
    forms::Beep();
    const bool noDisk = number == 71 || (question.badNameIsNoDisk && number == 52);
    const std::string prompt = noDisk ? std::string("ディスクがセットされていません！")
                                      : "エラー番号" + std::string(question.blankBeforeNumber ? " " : "") +
                                            std::to_string(number) + "が発生しました。" +
                                            (cause.empty() ? std::string() : "\r\n\r\nエラー内容：" + cause + "\r\n\r\n");
    return forms::MsgBox(prompt + " 継続しますか？", forms::vbOKCancel | forms::vbQuestion, question.title) == forms::vbOK;
}

}  // namespace QvGlobal

namespace KELMAR {

bool CopyWithShell(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    try {
        return mdlFileOperaiotn::ShellCopy(from, to, mdlFileOperaiotn::kShellNoConfirmation) == 0;  // lets go for its callers
    } catch (...) {
        return false;
    }
}

bool ReplaceFolder(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty() || source == target) return false;
    if (!mdlFileOperaiotn::IsFile(source)) return false;
    // The copy stands whole and read back beside the old target before it takes its name; the old
    // one then goes to the trash.
    return shell::replaceByCopy(source, target, nullptr, /*trashOld=*/true) == 0;
}

bool ReplaceSafetyCopies(const std::vector<std::string>& files, const std::string& keep, std::string* why) {
    shell::Replacement safety(keep);
    std::set<std::string> names;
    bool copied = safety.ok();
    for (const std::string& f : files) {
        if (!copied) break;
        const std::string name = fs::path(f).filename().string();
        names.insert(name);
        // The user's data kept aside: their owner's alone, whatever the umask.
        copied = safety.copy(f, name, shell::Replacement::Presence::Either, shell::FileAccess::OwnerOnly);
    }
    std::error_code ec;
    for (fs::directory_iterator it(keep, ec), end; copied && !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code tec;
        if (name[0] != '.' && it->is_regular_file(tec) && !names.count(name)) safety.remove(name);
    }
    if (copied && safety.commit()) return true;
    if (why) *why = safety.errorText();
    return false;
}

void DeleteFilesQuietly(const std::string& pathOrPattern) { QvGlobal::DeleteFiles(pathOrPattern); }  // lets go for its callers

}  // namespace KELMAR
