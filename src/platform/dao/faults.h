// Faults on demand, for the tests of what a run does when the disk fills up or the program dies:
// the database files are written through a file layer that can run out of room at a set point and
// that calls a hook before every write (a test's child process ends itself there with SIGKILL).
// Nothing changes until a test turns a fault on; files opened before that keep their own layer, so
// a test closes the idle connections first (releaseIdleConnections).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dao::faults {

// From now on the database and journal files written together have `bytes` of room: a write that
// would make them larger than that fails as on a full disk (SQLITE_FULL, nothing of it written);
// shrinking or deleting a file gives its room back. nullopt: as much room as the disk has.
void setFreeSpace(std::optional<long long> bytes);
std::optional<long long> freeSpace();

// Called before each write of a database or journal file with its path and the number of the
// write (from 1, counted from the hook's installation); nullptr removes it.
void setWriteHook(std::function<void(const std::string& path, long long n)> hook);
// The writes made since the hook was last installed (or since the layer was first turned on).
long long writeCount();
// From now on the write numbered `n` (as the hook counts them, from its installation) of a database
// or journal file fails as a disk's failing write does (SQLITE_IOERR_WRITE, nothing of it written);
// nullopt: none fails.
void failWriteAt(std::optional<long long> n);
// A step of the program's own on files beside its databases that a crash can cut (a journal
// written, a file renamed in a commit): counted with the writes and given to the hook the same way,
// so a test can end the program there too.
void noteWrite(const std::string& path);

}  // namespace dao::faults
