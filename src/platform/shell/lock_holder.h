// Who holds a lock on a file: the process of this computer whose byte-range lock (a database
// engine's, a tool's) keeps us out, for messages that name the holder rather than only the file.
#pragma once

#include <string>

namespace shell {

// The process id of another process holding a lock on any part of the file; 0 when none is known
// (no lock, the file missing, or a lock of another computer on a network share).
long fileLockHolder(const std::string& path);
// "プロセス番号 1234、merovin" (the program's name when this computer shows it).
std::string processDescription(long pid);

}  // namespace shell
