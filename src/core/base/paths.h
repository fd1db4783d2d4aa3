// Path texts, existence tests and folder creation of QvGlobal and mdlFileOperaiotn.
// Paths are texts used as the caller passes them, built by concatenation, with "/" as the
// separator; nothing here normalises a path.
#pragma once

#include <string>

namespace QvGlobal {

inline constexpr char kPathSeparator = '/';

// The path followed by "/" unless, with its trailing blanks removed, it already ends in "/"
// (then it is returned unchanged, blanks and all). The empty path gives "/".
std::string AddPathSeparator(const std::string& path);
// The text after the last "/"; the empty text when there is none.
std::string GetLastPathPart(const std::string& path);
// The text after the last "." of the last path part; empty when that part has no ".".
std::string GetExtension(const std::string& path);
// The text before its last "." (searched over the whole text); unchanged when there is none.
std::string RemoveExtension(const std::string& text);

bool FolderExists(const std::string& path);
// Something stands at the path: a file, or a folder (or link, pipe, device) in a file's place, or a
// name that cannot be looked at. Only a name plainly absent gives False, so a caller that takes
// False for "no file yet" (create it, read it as empty) never does so over what stands in the way:
// it goes on to open it, and the open names what is there. Where a folder is a fine answer too,
// ask FolderExists first.
bool FileExists(const std::string& path);
// The folder holds at least one entry.
bool FolderHoldsData(const std::string& folder);
// Creates every missing level; true when the folder exists afterwards.
bool CreateFolderPath(const std::string& path);

}  // namespace QvGlobal

namespace KELMAR {
std::string RemoveExtension(const std::string& text);
}  // namespace KELMAR

namespace mdlFileOperaiotn {

// The path followed by "/" unless its last character is "/" (no trimming); "" gives "/".
std::string EnsureTrailingSeparator(const std::string& path);
// The text before the last "/"; the empty text when there is none.
std::string GetFolderPart(const std::string& path);
// The text after the last "/"; the whole text when there is none.
std::string GetFileNamePart(const std::string& path);
std::string GetLastPathPart(const std::string& path);
// The text after the last "."; the empty text when there is none.
std::string GetExtensionPart(const std::string& name);
std::string RemoveExtension(const std::string& text);
// The mount point that holds the path (the drive root of this platform); "" for the empty text.
std::string GetDriveRoot(const std::string& path);
// False when the text holds any of / : , ; * ? " < > | and the backslash.
bool IsValidFileName(const std::string& name);
// Bytes of the text in Shift-JIS.
long AnsiByteLength(const std::string& text);

bool FolderExists(const std::string& path);
// Exists and is not a folder.
bool IsFile(const std::string& path);
bool HasSubfolders(const std::string& folder);
bool FolderHoldsData(const std::string& folder);
// Creates every missing level; one trailing "/" is removed from the caller's variable first.
bool MakeFolderPath(std::string& path);

}  // namespace mdlFileOperaiotn
