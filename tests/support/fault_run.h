// The fault runs of the tests of writes that must never claim what they did not store: a disk that
// fills up at a chosen point, and a child process killed (SIGKILL) at a chosen write, after which the
// test plays the next start and checks what is left.
//
//   { testing_support::FullDisk disk(20000); ...run the window...; }   // 20 kB of room for the databases
//
//   const long long writes = testing_support::RunChild([&] { run(); }).writes;    // a whole run's writes
//   for (long long at : testing_support::KillPoints(writes, 6)) {
//       ...fresh fixture...
//       EXPECT_TRUE(testing_support::RunChild([&] { run(); }, at).killed);
//       ...the next start (recovery), then check every case whole or absent...
//   }
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/faults.h"

namespace testing_support {

// While it lives, the database and journal files written have `bytes` of room together (the
// database layer's fault layer; SQLite then sees what a full disk gives it).
class FullDisk {
public:
    explicit FullDisk(long long bytes) {
        dao::releaseIdleConnections();
        dao::faults::setFreeSpace(bytes);
    }
    ~FullDisk() {
        dao::faults::setFreeSpace(std::nullopt);
        dao::releaseIdleConnections();
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

struct ChildEnd {
    bool killed = false;    // ended by SIGKILL at the chosen write
    int exitCode = -1;      // its exit status when it ended by itself (0: the body returned)
    long long writes = 0;   // the database writes it made (when it ended by itself)
};

// Runs `body` in a child process of the test (fork). With `killAtWrite` > 0 the child ends itself
// with SIGKILL just before its killAtWrite-th database write, as a user's kill -9 or a power cut
// would end the program there. An exception out of `body` ends the child with status 3.
ChildEnd RunChild(const std::function<void()>& body, long long killAtWrite = 0);

// `count` write numbers spread over a run of `writes` writes (the first and the last included).
std::vector<long long> KillPoints(long long writes, int count);

// Whether every count of a case's rows (by table) is 0: the case is absent from all its files.
inline bool NoRows(const std::map<std::string, long long>& rowsByTable) {
    for (const auto& [table, n] : rowsByTable)
        if (n != 0) return false;
    return true;
}

}  // namespace testing_support
