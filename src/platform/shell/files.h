// File and folder operations without a shell: existence tests, folder creation of every level,
// and the shell-style copy, move, rename and delete of files, Windows wildcard patterns
// ("*", "?" in the last path part, letter case ignored) or folders.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Flags of the shell file operations, as the callers pass them.
enum FileOpFlags : int {
    kNoConfirmation = 16,  // ask nothing (no dialog exists here: the operations never ask)
    kAllowUndo = 64,       // deletions go to the trash; a failure to trash is reported, never turned into a real delete
};

// Results: 0 for success, otherwise the errno-style cause of the first failure.
inline constexpr int kNoMatch = 2;  // nothing matched the source (ENOENT)

// `name` inside `folder` ("" or "." for the current folder: the name alone).
std::string joinPath(const std::string& folder, const std::string& name);
// The user's home: HOME when it is a folder of theirs (sudo may pass another user's on), else the
// account's; "" when neither is known.
std::string homeFolder();

bool isFolder(const std::string& path);
// Exists and is not a folder.
bool isFile(const std::string& path);
bool exists(const std::string& path);
// At least one entry in the folder (False for a missing folder).
bool folderHasEntries(const std::string& folder);
// Whether this process may make files in the folder: 0, or the errno that keeps it out (EACCES
// for a folder without the right to write, EROFS on a read-only file system, ENOENT for none).
int folderWriteError(const std::string& folder);
// True when the file or folder exists and belongs to another user.
bool ownedByAnotherUser(const std::string& path);
// The first entry of the folder (not its sub-folders) that is a link of another user's (neither
// this user's nor the system's): one planted while the folder stood open. "" when there is none.
std::string linkOfAnotherUser(const std::string& folder);

// The path of an existing file or folder whose name parts equal those of `path` with letter case
// ignored (the names the program uses were written for a file system that ignores case). Parts
// found are given as they are spelt on disk; from the first part not found on, the rest keeps the
// spelling given, so a new file takes the caller's spelling inside the existing folders. An exact
// match wins over a case-folded one; among several case-folded matches the first by name is taken.
// A folder unchanged for some seconds is listed once for the names missing from it (the listing is
// read again as soon as the folder's change times differ).
std::string resolveCase(const std::string& path);

// A file name made from a user's text (a standard-land number, a management name, a region name)
// for a file with `extension` (".pdf", or empty) inside `folder`: path separators ('/', '\\'),
// control characters and the characters Windows refuses in names (< > : " | ? *) become "_"; a run
// of dots becomes one dot, and leading dots and trailing dots and blanks go, so the name is never
// "." or "..", never hidden and never climbs out of the folder; a reserved device name (CON, NUL,
// COM1 ...) gets a "_" in front, so the file also copies to Windows. The name with its extension
// is cut to the bytes the folder's file system takes for a name (255 where it cannot be asked),
// never inside a character. A text with nothing left gives "_".
std::string fileNameFor(std::string_view text, std::string_view extension = {}, const std::string& folder = {});
// The path of that file: folder + "/" + fileNameFor(text, extension, folder).
std::string pathInFolder(const std::string& folder, std::string_view text, std::string_view extension = {});

// The files of many texts in one folder (one per land of a print run): each text's path is
// pathInFolder(folder, text, tail), and a text whose name another text of the same set already took
// gets " (2)", " (3)" ... before the tail, so different texts never share (and overwrite) one file.
// A text asked for again gets the path it got first.
class DistinctFileNames {
public:
    DistinctFileNames(std::string folder, std::string tail) : folder_(std::move(folder)), tail_(std::move(tail)) {}
    std::string pathFor(const std::string& text);

private:
    std::string folder_, tail_;
    std::map<std::string, std::string> byText_;
    std::set<std::string> taken_;
};

// Creates every missing level; true when the folder exists afterwards (false when a level is a file,
// or with errno EBUSY where createFolder was refused). Each level made is shared with a shared
// folder (shareWithFolder).
bool createFolders(const std::string& path);
// Creates one folder (its parent must exist), shared with a shared parent as createFolders' levels
// are: 0, or errno (EEXIST when something of that name is there; EBUSY, createRefusal() saying why,
// where the parent's locks do not reach another member who uses it, as writeRefusal finds).
int createFolder(const std::string& path, unsigned mode = 0777);

// Plain copy of one file, replacing an existing target only once the copy is whole (a failed
// copy leaves the old target as it was). 0 or errno.
int copyFile(const std::string& source, const std::string& target);

// True when the last path part holds "*" or "?".
bool hasWildcard(const std::string& path);
// Entries matching a path whose last part may hold wildcards ("*.*" matches every name); a path
// without wildcards gives itself when it exists. Sorted by name.
std::vector<std::string> expandPattern(const std::string& pattern);
// Windows wildcard match of one name (letter case ignored).
bool wildcardMatch(const std::string& pattern, const std::string& name);

// Copy of files, patterns or folders (recursively). When the target is an existing folder, or the
// source is a pattern, the items go into the target folder (created when missing); otherwise a
// single item is copied to the target name. Existing files are replaced, each one only once its
// copy is whole.
int fileCopy(const std::string& from, const std::string& to, int flags);
// As fileCopy, with the sources removed afterwards (renamed when on the same file system).
int fileMove(const std::string& from, const std::string& to, int flags);
// Renames one item; an existing target is refused unless it is a file and kNoConfirmation is set.
int fileRename(const std::string& from, const std::string& to, int flags);
// Deletes the matching items: into the trash with kAllowUndo, permanently without it.
int fileDelete(const std::string& pathOrPattern, int flags);

// The last error text of the calling thread's latest failed operation (for messages and tests).
const std::string& lastFileOpError();

}  // namespace shell
