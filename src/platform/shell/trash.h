// The freedesktop.org trash: the home trash $XDG_DATA_HOME/Trash (default ~/.local/share/Trash)
// for items on the home trash's file system, the top-directory trash ($topdir/.Trash/$uid or
// $topdir/.Trash-$uid) for items on other mounts. Each item lands in files/ with a matching
// info/<name>.trashinfo (the path it came from, the deletion date). An item that cannot be trashed stays where
// it was and the failure is reported; nothing is ever deleted permanently instead.
#pragma once

#include <string>

namespace shell {

// The home trash folder (not created).
std::string homeTrashFolder();

// Moves the file or folder to the trash. On failure returns false, leaves the item in place and
// puts the cause into *error. `formerPath`: the path the item had before it was moved aside under
// another name (the trash entry then carries that name and path).
bool moveToTrash(const std::string& path, std::string* error = nullptr, std::string* trashedAs = nullptr,
                 const std::string& formerPath = {});

// Puts an item that moveToTrash moved (trashedAs) back at `path` and removes its trash entry; false
// (the item left in the trash) when `path` is taken again or the move fails.
bool restoreFromTrash(const std::string& trashedAs, const std::string& path, std::string* error = nullptr);

// The percent-encoding of a path (RFC 3986 unreserved characters and "/" kept), as the "Path=" line
// of a trash entry and file:// addresses write it.
std::string trashPathEncode(const std::string& path);

}  // namespace shell
