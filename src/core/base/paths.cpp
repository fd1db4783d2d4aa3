/*
 * Cuts and joins path texts at the separator and asks the disk about files and folders. The
 * cutting functions work on the text alone, so they give the same answer whether or not the path
 * exists. Questions about folders and their creation go to the shell layer, whose exceptions on
 * creation are turned into false. Several names exist in more than one namespace, and near twins
 * differ on blanks or on a path without a separator, so check which one a caller uses before
 * swapping them.
 */
#include "core/base/paths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"

namespace QvGlobal {

std::string AddPathSeparator(const std::string& path) {
    // Trailing blanks are looked past: "a/ " comes back unchanged, "a" becomes "a/", and an empty
    // text becomes "/".
    std::size_t end = path.find_last_not_of(' ');
    if (end != std::string::npos && path[end] == kPathSeparator) return path;
    return path + kPathSeparator;
}

std::string GetLastPathPart(const std::string& path) { return mdlFileOperaiotn::GetLastPathPart(path); }

std::string GetExtension(const std::string& path) {
    // The folder is cut off first, so a dot in a folder name is not taken for an extension:
    // "v1.2/readme" gives the empty text.
    std::string last = mdlFileOperaiotn::GetFileNamePart(path);
    std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

std::string RemoveExtension(const std::string& text) {
    // Cuts at the last dot only: "a.tar.gz" becomes "a.tar".
    std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

bool FolderExists(const std::string& path) { return shell::isFolder(path); }
bool FileExists(const std::string& path) {
    // A name ending in "/" names a folder only.
    if (path.empty() || path.back() == kPathSeparator) return false;
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as present. So does
    // a folder named without the final "/".
    if (::lstat(path.c_str(), &st) == 0) return true;
    // errno must be read before any other call can change it.
    if (errno == ENOENT || errno == ENOTDIR) {
        // The exact spelling is not there, so the name is looked up again without regard to letter
        // case. Getting the same text back means that no other spelling was found.
        const std::string found = shell::resolveCase(path);
        if (found == path) return false;
        if (::lstat(found.c_str(), &st) == 0) return true;
        if (errno == ENOENT || errno == ENOTDIR) return false;
    }
    // A name that cannot even be looked at (no right to its folder) is no file missing either.
    return errno != ENAMETOOLONG;
}

bool FolderHoldsData(const std::string& folder) { return shell::folderHasEntries(folder); }

bool CreateFolderPath(const std::string& path) {
    try {
        return shell::createFolders(path);
    } catch (...) {
        return false;
    }
}

}  // namespace QvGlobal

namespace KELMAR {
std::string RemoveExtension(const std::string& text) { return QvGlobal::RemoveExtension(text); }
}  // namespace KELMAR

namespace mdlFileOperaiotn {

std::string EnsureTrailingSeparator(const std::string& path) {
    // Unlike AddPathSeparator, this looks at the very last character, so "a/ " becomes "a/ /".
    if (!path.empty() && path.back() == QvGlobal::kPathSeparator) return path;
    return path + QvGlobal::kPathSeparator;
}

std::string GetFolderPart(const std::string& path) {
    std::size_t s = path.rfind(QvGlobal::kPathSeparator);
    // "a/b/" gives "a/b". Both "/a" and a bare "a" give the empty text, so the result does not
    // tell the root from no folder.
    return s == std::string::npos ? std::string() : path.substr(0, s);
}

std::string GetFileNamePart(const std::string& path) {
    std::size_t s = path.rfind(QvGlobal::kPathSeparator);
    // Without a separator the whole text is the file name, where GetLastPathPart answers with the
    // empty text. Both give the empty text for "a/b/".
    return s == std::string::npos ? path : path.substr(s + 1);
}

std::string GetLastPathPart(const std::string& path) {
    std::size_t s = path.rfind(QvGlobal::kPathSeparator);
    return s == std::string::npos ? std::string() : path.substr(s + 1);
}

std::string GetExtensionPart(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string RemoveExtension(const std::string& text) { return QvGlobal::RemoveExtension(text); }

std::string GetDriveRoot(const std::string& path) {
    if (path.empty()) return {};
    auto m = shell::mountOf(path);
    // The root is the mount point that holds the path; the empty text means that none was found.
    return m ? m->mountPoint : std::string();
}

// Refuses any name holding one of these characters, so a path with a folder part fails too.
bool IsValidFileName(const std::string& name) { return name.find_first_of("/:,;*?\"<>|\\") == std::string::npos; }

long AnsiByteLength(const std::string& text) { return static_cast<long>(text::sjisLength(text)); }

bool FolderExists(const std::string& path) { return shell::isFolder(path); }
bool IsFile(const std::string& path) { return shell::isFile(path); }
bool HasSubfolders(const std::string& folder) { return shell::folderHasEntries(folder); }
bool FolderHoldsData(const std::string& folder) { return shell::folderHasEntries(folder); }

bool MakeFolderPath(std::string& path) {
    // Changes the caller's variable: one final separator is removed, while a lone "/" is kept
    // because it is the root.
    if (path.size() > 1 && path.back() == QvGlobal::kPathSeparator) path.pop_back();
    try {
        return shell::createFolders(path);
    } catch (...) {
        return false;
    }
}

}  // namespace mdlFileOperaiotn
